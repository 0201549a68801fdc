// Tests of the configuration-file reader of the catalogue: the database.ini
// line rules (keys, values, comments, directories, flags, number lists), the
// reader's arguments, and the disc's database.ini.
#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <functional>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/support/app_double.h"
#include "tests/support/engine_env.h"

using xtenv::crlf;
using xtenv::Engine;
using xttest::TempDir;

namespace {

// Arguments of the reader, in the order it takes them. The defaults stand for an ordinary read
// that accepts numbers from 1 up, so a case names just what it changes.
struct Args {
  int minimum = 1, forcedisc = 0, additional = 0, nocddrive = 0, noselect = 0;
};

struct Case {
  const char* name;
  std::vector<std::string> lines;
  Args args;
  // Runs while the case's engine and directory still exist, because the checks look at global
  // catalogue state that belongs to that engine.
  std::function<void(const TempDir&)> check;
};

dbasestru* entry(int i) { return dbaset[i]; }

// Each case read from the file and from its bytes read before (the start's
// main file, which takes part twice): the same lines, the same catalogue.
void run(const Case& c) {
  // A fresh directory and engine for each way of reading keep entries of the first pass from being
  // counted in the second.
  for (bool from_text : {false, true}) {
    SCOPED_TRACE(std::string(c.name) + (from_text ? " (bytes read before)" : " (file)"));
    TempDir t;
    Engine e;
    // A failed ASSERT leaves just this function, so the cases after this one are still run by the
    // caller's loop.
    ASSERT_TRUE(e.ok);
    std::string path = t / "database.ini";
    xtenv::write_file(path, crlf(c.lines));
    // Started at a value the reader does not give, so the check for 0 below also proves that it
    // was set.
    int missing = -1;
    char* file = const_cast<char*>(path.c_str());
    if (from_text) {
      std::string text;
      ASSERT_EQ(xl_dbase_read_ini(file, &text, &missing), 0);
      // The text form has no argument for a missing file; that was already settled when
      // xl_dbase_read_ini fetched the bytes.
      ASSERT_EQ(xl_dbase_scan_ini_text(text, c.args.minimum, c.args.forcedisc, c.args.additional,
                                       c.args.nocddrive, c.args.noselect),
                0);
    } else {
      ASSERT_EQ(xl_dbase_scan_ini(file, c.args.minimum, c.args.forcedisc, c.args.additional,
                                  c.args.nocddrive, c.args.noselect, 0, &missing),
                0);
    }
    EXPECT_EQ(missing, 0);
    c.check(t);
  }
}

}  // namespace

// Each case is a small configuration file with a check of the records it leaves. Completion does
// not run here, so the directories named need not exist, and the records are seen as the reader
// left them.
TEST(CatalogIni, LineRules) {
  // Two of the cases expand this variable between dollar signs, so it must be set before any file
  // is read.
  setenv("XT_CATALOG_HOME", "/home/user", 1);
  const Case cases[] = {
      {"entries in order, values keep their case",
       {"DATABASENO = 1", "DATABASENAME = Hatályos Jogszabályok", "DatabaseShortName=Hjt",
        "DATABASENO=3", "DATABASESORTNAME = Rövid"},
       {},
       [](const TempDir&) {
         // Last index, not a count: 1 means two entries, at records 0 and 1.
         EXPECT_EQ(dbasecount, 1);
         EXPECT_EQ(entry(0)->no, 1);
         EXPECT_STREQ(entry(0)->name, "Hatályos Jogszabályok");
         EXPECT_STREQ(entry(0)->shortname, "Hjt");
         EXPECT_EQ(entry(1)->no, 3);
         // DATABASESORTNAME is accepted beside DATABASESHORTNAME and fills the same field. Keys
         // match in any case, as the mixed-case line above shows.
         EXPECT_STREQ(entry(1)->shortname, "Rövid");
         // Defaults for an entry that has no SELECT or MORVELA line: selectable, and no other
         // database named.
         EXPECT_EQ(entry(1)->select, 1);
         EXPECT_EQ(entry(1)->morvela, -1);
       }},
      {"comment lines, even holding a key",
       {"; DATABASENO = 9", "#DATABASENO = 8", "DATABASENO = 2", ";DATABASENAME = no"},
       {},
       [](const TempDir&) {
         EXPECT_EQ(dbasecount, 0);
         EXPECT_EQ(entry(0)->no, 2);
         // The commented-out name must leave the field empty, not holding "no".
         EXPECT_STREQ(entry(0)->name, "");
       }},
      {"a key word inside a value is no key",
       {"DATABASENO = 4", "DATABASENAME = CIMDIR es DATABASENO = 7", "IDXDIR = /x/LINK/"},
       {},
       [](const TempDir&) {
         EXPECT_EQ(dbasecount, 0);
         EXPECT_STREQ(entry(0)->name, "CIMDIR es DATABASENO = 7");
         // The directory stays null, not empty, when its key never came; the word CIMDIR inside
         // the name's value must not set it.
         EXPECT_EQ(entry(0)->cimdir, nullptr);
         EXPECT_STREQ(entry(0)->idxdir, "/x/LINK/");
         EXPECT_EQ(entry(0)->linkcount, 0);
       }},
      {"a key must be the whole text before '='",
       {"DATABASENO = 4", "MYCIMDIR = /a/", "CIMDIR2 = /b/", "NOTE CDROM = YES"},
       {},
       [](const TempDir&) {
         EXPECT_EQ(entry(0)->cimdir, nullptr);
         // "NOTE CDROM" ends in a valid key, so a search for the key anywhere before "=" would
         // wrongly set the flag.
         EXPECT_EQ(entry(0)->cdrom, 0);
       }},
      {"names are cut at 31 characters",
       {"DATABASENO = 5", "DATABASENAME = " + std::string(40, 'N')},
       {},
       [](const TempDir&) { EXPECT_EQ(strlen(entry(0)->name), 31u); }},
      {"directories: environment expanded, separator added, first one counts",
       {"DATABASENO = 1", "CIMDIR = $XT_CATALOG_HOME$/adat/01/", "CIMDIR = /other/",
        "DATDIR = /d", "BITMAPDIR = D:\\kepek"},
       {},
       [](const TempDir&) {
         // The second CIMDIR line is ignored. The value already ends in "/", so no separator is
         // added.
         EXPECT_STREQ(entry(0)->cimdir, "/home/user/adat/01/");
         // A value without a closing separator gets a backslash even after a path written with
         // "/": "/d" becomes "/d\".
         EXPECT_STREQ(entry(0)->datdir, "/d\\");
         EXPECT_STREQ(entry(0)->pictdir, "D:\\kepek\\");
       }},
      {"engine directories",
       {"PROGDIR = $XT_CATALOG_HOME$/prog", "TMPDIR = /w", "INIDIR = /i", "BITMAPDIR0 = /b0",
        "BITMAPDIR1 = /b1", "BITMAPDIR3 = /b3", "BITMAPDIR4 = /b4"},
       {},
       [](const TempDir&) {
         EXPECT_STREQ(PROGRAMPATH, "/home/user/prog\\");
         EXPECT_STREQ(WRITEPATH, "/w");   // separator added later
         EXPECT_STREQ(INIPATH, "/i");
         EXPECT_STREQ(BITMAP0PATH, "/b0\\");
         EXPECT_STREQ(BITMAP1PATH, "/b1\\");
         EXPECT_STREQ(BITMAP3PATH, "/b3\\");
         EXPECT_STREQ(BITMAP4PATH, "/b4\\");
         // Engine directories belong to no database, so they open no entry and the catalogue stays
         // empty.
         EXPECT_EQ(dbasecount, -1);
       }},
      {"keys before the first entry go to record 0",
       {"DATABASENAME = elso", "DATABASENO = 6"},
       {},
       [](const TempDir&) {
         // The first DATABASENO line takes over record 0 without clearing it, so a name given
         // before it survives.
         EXPECT_EQ(entry(0)->no, 6);
         EXPECT_STREQ(entry(0)->name, "elso");
       }},
      {"no entry at all: record 0 is database 0, open",
       {"CDDRIVE = /mnt/cd"},
       {},
       [](const TempDir&) {
         // The last index stays at -1 although record 0 is already filled in as database 0. A
         // caller that goes by dbasecount alone sees no entry.
         EXPECT_EQ(dbasecount, -1);
         EXPECT_EQ(entry(0)->no, 0);
         EXPECT_EQ(entry(0)->closedat, 0xFFF2u);
         EXPECT_EQ(entry(0)->morvela, -1);
       }},
      {"CDROM: first word, exactly YES or NO",
       {"DATABASENO = 1", "CDROM = yes", "DATABASENO = 2", "CDROM = YESS",
        "DATABASENO = 3", "CDROM = YES", "CDROM = no please", "DATABASENO = 4", "CDROM = YES, NO"},
       {},
       [](const TempDir&) {
         // Case does not matter, so "yes" counts, but "YESS" leaves the flag at its default of 0.
         // Entry 3 has two lines and the later one wins: the first word of "no please" is a plain
         // NO and clears the flag.
         EXPECT_EQ(entry(0)->cdrom, 1);
         EXPECT_EQ(entry(1)->cdrom, 0);
         EXPECT_EQ(entry(2)->cdrom, 0);
         EXPECT_EQ(entry(3)->cdrom, 0);  // "YES," is not exactly YES
       }},
      {"SELECT",
       {"DATABASENO = 1", "SELECT = NO", "DATABASENO = 2", "SELECT = maybe"},
       {},
       [](const TempDir&) {
         EXPECT_EQ(entry(0)->select, 0);
         // A word that is neither YES nor NO leaves the default of 1.
         EXPECT_EQ(entry(1)->select, 1);
       }},
      {"ONLINE",
       {"DATABASENO = 16", "ONLINE = NO", "DATABASENO = 17", "ONLINE = YES, 5",
        "DATABASENO = 18", "ONLINE = yes", "DATABASENO = 19"},
       {},
       [](const TempDir&) {
         // A parent number is set even when the answer is NO. It is 1 unless a number follows the
         // comma, as in "YES, 5"; with no ONLINE line at all it stays 0.
         EXPECT_EQ(entry(0)->online, 0);
         EXPECT_EQ(entry(0)->onlineapa, 1);
         EXPECT_EQ(entry(1)->online, 1);
         EXPECT_EQ(entry(1)->onlineapa, 5);
         EXPECT_EQ(entry(2)->online, 1);
         EXPECT_EQ(entry(2)->onlineapa, 1);
         EXPECT_EQ(entry(3)->online, 0);
         EXPECT_EQ(entry(3)->onlineapa, 0);
       }},
      {"REFERENCE and LINK lists",
       {"DATABASENO = 1", "REFERENCE = 1, 3,5", "LINK = 7", "LINK = 8,9", "MORVELA = 12"},
       {},
       [](const TempDir&) {
         // The length is asserted first, since the elements below mean nothing in a shorter list.
         // Blanks after a comma are skipped.
         ASSERT_EQ(entry(0)->referencecount, 3);
         EXPECT_EQ(entry(0)->reference[0], 1);
         EXPECT_EQ(entry(0)->reference[1], 3);
         EXPECT_EQ(entry(0)->reference[2], 5);
         ASSERT_EQ(entry(0)->linkcount, 2);  // the later list replaces
         // The second LINK line starts the list afresh, so 8 is at position 0 and the 7 of the
         // earlier line is gone.
         EXPECT_EQ(entry(0)->link[0], 8);
         EXPECT_EQ(entry(0)->morvela, 12);
       }},
      {"a list of 300 numbers keeps 255",
       {"DATABASENO = 1",
        [] {
          // Building the line in a lambda called on the spot lets the long list stand in the
          // table. The values repeat from 0 to 89, so a stored element can be checked against its
          // position.
          std::string s = "REFERENCE = ";
          for (int k = 0; k < 300; k++) s += std::to_string(k % 90) + ",";
          return s;
        }()},
       {},
       [](const TempDir&) {
         // The 45 numbers past the limit are dropped without an error. The last one kept, at
         // position 254, is 254 % 90 = 74.
         EXPECT_EQ(entry(0)->referencecount, 255);
         EXPECT_EQ(entry(0)->reference[254], 254 % 90);
       }},
      {"CLOSEDAT: hexadecimal day; absent means open",
       {"DATABASENO = 1", "CLOSEDAT = 5a3c", "DATABASENO = 2", "DATABASENO = 3", "CLOSEDAT = zz"},
       {},
       [](const TempDir&) {
         // The value is hexadecimal without a prefix: "5a3c" is 0x5A3C. Text that is no number,
         // like "zz", counts as an absent line and leaves the database open.
         EXPECT_EQ(entry(0)->closedat, 0x5A3Cu);
         EXPECT_EQ(entry(1)->closedat, 0xFFF2u);
         EXPECT_EQ(entry(2)->closedat, 0xFFF2u);
       }},
      {"an own number ends a file read without additional",
       {"DATABASENO = 1", "DATABASENO = 85", "DATABASENAME = own", "DATABASENO = 2"},
       {},
       [](const TempDir&) {
         // Number 85 is not stored and reading ends there, so database 2 after it is not seen
         // either. Entries read before it stay.
         EXPECT_EQ(dbasecount, 0);
         EXPECT_EQ(xl_dbase_count(), 1);
         EXPECT_EQ(entry(0)->no, 1);
         EXPECT_EQ(xl_dbase_no2dt(2), -1);
       }},
      {"own numbers with additional",
       {"DATABASENO = 85", "DATABASENO = 1000", "DATABASENO = 100"},
       [] { Args a; a.additional = 1; a.minimum = 80; return a; }(),
       [](const TempDir&) {
         // 85 and 1000 are own numbers but 100 is not, although it too came from an additional
         // file. The two marks are therefore independent.
         EXPECT_EQ(entry(0)->own, 1);
         EXPECT_EQ(entry(0)->additional, 1);
         EXPECT_EQ(entry(1)->own, 1);
         EXPECT_EQ(entry(2)->own, 0);
         EXPECT_EQ(entry(2)->additional, 1);
       }},
      {"below the minimum: an empty record",
       {"DATABASENO = 12", "DATABASENAME = kicsi", "DATABASENO = 30"},
       [] { Args a; a.minimum = 26; return a; }(),
       [](const TempDir&) {
         // The refused entry still takes up a record, marked by the number -1, so 30 lands at
         // index 1. That is why the last index is 1 while xl_dbase_count, which skips empty
         // records, also gives 1. Completion closes the gap later.
         EXPECT_EQ(dbasecount, 1);
         EXPECT_EQ(entry(0)->no, -1);
         EXPECT_EQ(entry(1)->no, 30);
         EXPECT_EQ(xl_dbase_count(), 1);
         EXPECT_EQ(xl_dbase_no2dt(30), 1);
       }},
      {"force disc and no select",
       {"DATABASENO = 1", "CDROM = NO", "SELECT = YES"},
       [] { Args a; a.forcedisc = 1; a.noselect = 1; return a; }(),
       [](const TempDir&) {
         // The arguments override the file, whose lines say the opposite in both places.
         EXPECT_EQ(entry(0)->cdrom, 1);
         EXPECT_EQ(entry(0)->select, 0);
       }},
      {"no CDDRIVE",
       {"CDDRIVE = /mnt/cd"},
       [] { Args a; a.nocddrive = 1; return a; }(),
       [](const TempDir&) { EXPECT_STREQ(CDDRIVE, ""); }},
      {"the tail of an over-long line is not a line of its own",
       {"DATABASENO = 1", "DATABASENAME = " + std::string(4200, 'a') + "CIMDIR = /tail/"},
       {},
       [](const TempDir&) { EXPECT_EQ(entry(0)->cimdir, nullptr); }},
      {"numbers out of range are clamped, not overflowed",
       {"DATABASENO = 99999999999999999999", "DATABASENO = 7", "MORVELA = 99999999999",
        "REFERENCE = -99999999999, 2", "ONLINE = YES, 88888888888"},
       {},
       [](const TempDir&) {
         // The entry is opened but holds no valid number, so the lines after the next DATABASENO
         // go to record 1.
         EXPECT_EQ(entry(0)->no, -1);  // no such database number
         EXPECT_EQ(entry(1)->no, 7);
         EXPECT_EQ(entry(1)->morvela, 0x7FFFFFFF);
         ASSERT_EQ(entry(1)->referencecount, 2);
         // The limits are symmetric: the lowest value is -2147483647, one above the smallest
         // 32-bit int.
         EXPECT_EQ(entry(1)->reference[0], -0x7FFFFFFF);
         EXPECT_EQ(entry(1)->onlineapa, 0x7FFFFFFF);
       }},
      {"bare LF line ends and blanks around the key",
       {"  DATABASENO\t=  7\n  CIMDIR =/x/"},
       {},
       [](const TempDir&) {
         // Here the file has a line end in the middle that is a bare line feed, and a tab before
         // "=". Neither may become part of the key or the value.
         EXPECT_EQ(entry(0)->no, 7);
         EXPECT_STREQ(entry(0)->cimdir, "/x/");
       }},
  };
  for (const Case& c : cases) run(c);
}

// A bare drive letter is completed step by step: "D" gets a colon and a backslash, "D:" the
// backslash alone. A longer path gets a backslash unless it already ends in a separator of either
// kind.
TEST(CatalogIni, DiscDriveNormalised) {
  struct Case {
    const char* value;
    const char* drive;
  };
  const Case cases[] = {
      {"D", "D:\\"}, {"D:", "D:\\"}, {"D:\\", "D:\\"}, {"/mnt/cd", "/mnt/cd\\"},
      {"/mnt/cd/", "/mnt/cd/"},
      {"", ""},  // no disc, never the current directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TempDir t;
    Engine e;
    std::string path = t / "a.ini";
    xtenv::write_file(path, crlf({std::string("CDDRIVE = ") + c.value}));
    ASSERT_EQ(xl_dbase_scan_ini(const_cast<char*>(path.c_str()), 1, 0, 0, 0, 0, 0, nullptr), 0);
    EXPECT_STREQ(CDDRIVE, c.drive);
  }
}

TEST(CatalogIni, MissingAndUnreadableFiles) {
  TempDir t;
  Engine e;
  std::string path = t / "none.ini";
  int missing = 0;
  // A missing file is not an error. The result is 0, and the missing flag is the one way to tell
  // it from an empty file.
  EXPECT_EQ(xl_dbase_scan_ini(const_cast<char*>(path.c_str()), 1, 0, 0, 0, 0, 0, &missing), 0);
  EXPECT_EQ(missing, 1);
  // The flag is optional; a caller that does not care passes null.
  EXPECT_EQ(xl_dbase_scan_ini(const_cast<char*>(path.c_str()), 1, 0, 0, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(xl_dbase_scan_home(const_cast<char*>(path.c_str())), 0);
  // Filled beforehand to prove that the reader clears the text; otherwise lines of an earlier file
  // would be read again.
  std::string text = "left over";
  missing = 0;
  EXPECT_EQ(xl_dbase_read_ini(const_cast<char*>(path.c_str()), &text, &missing), 0);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(text, "");

  // A file that exists but cannot be opened: -1.
  std::string there = t / "there.ini";
  xtenv::write_file(there, "DATABASENO = 1\r\n");
  // The fault stays in force over the three calls that follow, so each way of reading is tested
  // against the same refused open.
  io_fault_set(IO_OP_OPEN, -1, EACCES);
  EXPECT_EQ(xl_dbase_scan_ini(const_cast<char*>(there.c_str()), 1, 0, 0, 0, 0, 0, &missing), -1);
  // The flag was 1 from the call before, so 0 shows that it is reset: the file is there, it just
  // cannot be opened.
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(xl_dbase_scan_home(const_cast<char*>(there.c_str())), -1);
  EXPECT_EQ(xl_dbase_read_ini(const_cast<char*>(there.c_str()), &text, &missing), -1);
  EXPECT_EQ(missing, 0);
  // One that opens but cannot be read: -1 too, never a short text taken
  // for the whole.
  io_fault_set(IO_OP_READ, -1, EIO);
  EXPECT_EQ(xl_dbase_read_ini(const_cast<char*>(there.c_str()), &text, &missing), -1);
  // Faults are global state; left in place, this one would make reads fail in later tests.
  io_fault_clear();
}

// In low memory the catalogue has 18 records. Of 25 numbers the first 18 are kept and the rest
// ignored, with the result still 0.
TEST(CatalogIni, FullCatalogueStopsReading) {
  TempDir t;
  Engine e(1);  // low memory: 18 entries
  ASSERT_TRUE(e.ok);
  std::vector<std::string> lines;
  for (int n = 1; n <= 25; n++) lines.push_back("DATABASENO = " + std::to_string(n));
  std::string path = t / "a.ini";
  xtenv::write_file(path, crlf(lines));
  ASSERT_EQ(xl_dbase_scan_ini(const_cast<char*>(path.c_str()), 1, 0, 0, 0, 0, 0, nullptr), 0);
  // The last index is one less than the number of records, here 17. Going further would write past
  // the table.
  EXPECT_EQ(dbasecount, DBASEMAX - 1);
  EXPECT_EQ(xl_dbase_count(), 18);
  EXPECT_EQ(xl_dbase_add_ini(const_cast<char*>("x"), 55), 0);  // full: nothing added
  EXPECT_EQ(xl_dbase_no2dt(55), -1);
}

// The disc's own file adds no databases; it supplies disc directories to entries that are already
// there. So database 9 is passed over, and a disc directory set earlier is kept.
TEST(CatalogIni, DiscDatabaseIni) {
  TempDir t;
  Engine e;
  // The drive must be known before the disc's file is read, because the directories in it are
  // joined to this path.
  snprintf(CDDRIVE, XL_PATHMAX, "%s", (t / "cd/").c_str());
  std::string ini = t / "a.ini";
  xtenv::write_file(ini, crlf({"DATABASENO = 1", "DATABASENO = 2", "DATABASENO = 3"}));
  ASSERT_EQ(xl_dbase_scan_ini(const_cast<char*>(ini.c_str()), 1, 0, 0, 0, 0, 0, nullptr), 0);
  // Set after the main file and before the disc's, to stand for a directory that was already
  // known.
  xl_dbase_setdir(&dbaset[2]->cddir, "/already/");
  std::string disc = t / "cd/database.ini";
  // Directories are given from the disc's root with a leading backslash. One without it, as for
  // database 2, is ignored, and that entry's disc directory stays null.
  xtenv::write_file(disc, crlf({"DATABASENO = 1", "CIMDIR = \\Tavorin\\Adat01", "DATABASENO = 2",
                                "CIMDIR = relative/ignored", "DATABASENO = 3", "CIMDIR = \\x",
                                "; DATABASENO = 9", "DATABASENO = 9", "CIMDIR = \\nine"}));
  ASSERT_EQ(xl_dbase_scan_home(const_cast<char*>(disc.c_str())), 0);
  // No such directory on the disc in any case: the lower-case form.
  EXPECT_EQ(std::string(dbaset[0]->cddir), t / "cd/tavorin\\adat01\\");
  EXPECT_EQ(dbaset[1]->cddir, nullptr);
  EXPECT_STREQ(dbaset[2]->cddir, "/already/");
  EXPECT_EQ(xl_dbase_no2dt(9), -1);
}

// The disc's directory names need not have the case of its database.ini:
// the directory as written wins, then its lower-case form, then a match of
// each path component regardless of case.
TEST(CatalogIni, DiscDirectoryResolvedByCase) {
  struct Case {
    const char* name;
    std::vector<std::string> on_disc;  // directories made under the disc root
    const char* value;                 // CIMDIR value
    // The separators tell which step matched. The first two steps keep the backslashes of the
    // value, while the component match returns the names found on the disc, joined with "/".
    const char* want;                  // disc directory, relative to the disc root
  };
  const Case cases[] = {
      {"as written", {"Tavorin/Adat01"}, "\\Tavorin\\Adat01", "Tavorin\\Adat01\\"},
      {"upper-case value, lower-case disc", {"tavorin/adat01"}, "\\TAVORIN\\ADAT01",
       "tavorin\\adat01\\"},
      {"mixed-case disc", {"Tavorin/Adat01"}, "\\TAVORIN\\ADAT01", "Tavorin/Adat01/"},
      {"as written before lower case", {"TAVORIN/ADAT01", "tavorin/adat01"}, "\\TAVORIN\\ADAT01",
       "TAVORIN\\ADAT01\\"},
      {"lower case before a component match", {"Tavorin/Adat01", "tavorin/adat01"},
       "\\TaVoRiN\\AdAt01", "tavorin\\adat01\\"},
      {"only a file of that name: lower case", {}, "\\TAVORIN\\ADAT01", "tavorin\\adat01\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    snprintf(CDDRIVE, XL_PATHMAX, "%s", (t / "cd/").c_str());
    for (const std::string& d : c.on_disc) xtenv::mkdirs(t / "cd/" + d);
    // A plain file stands where the first directory would be. It must not count as a match, so the
    // lower-case form is the result, just as if nothing were there.
    if (c.on_disc.empty()) xtenv::write_file(t / "cd/tavorin", "not a directory");
    std::string ini = t / "a.ini";
    xtenv::write_file(ini, crlf({"DATABASENO = 1"}));
    ASSERT_EQ(xl_dbase_scan_ini(const_cast<char*>(ini.c_str()), 1, 0, 0, 0, 0, 0, nullptr), 0);
    std::string disc = t / "cd/database.ini";
    xtenv::write_file(disc, crlf({"DATABASENO = 1", std::string("CIMDIR = ") + c.value}));
    ASSERT_EQ(xl_dbase_scan_home(const_cast<char*>(disc.c_str())), 0);
    // Checked first because building a std::string from a null pointer in the next line is
    // undefined.
    ASSERT_NE(dbaset[0]->cddir, nullptr);
    EXPECT_EQ(std::string(dbaset[0]->cddir), t / "cd/" + c.want);
  }
}

// A disc whose database.ini names its directories in upper case while the
// disc is mounted with lower-case names keeps its database.
TEST(CatalogIni, UpperCaseDiscIniOverLowerCaseDisc) {
  TempDir t;
  Engine e;
  MAX_TIK = 166;
  snprintf(CDDRIVE, XL_PATHMAX, "%s", (t / "cd/").c_str());
  xtenv::Db d;
  d.number = 1;
  d.type = 60;
  xtenv::write_db(t / "cd/tavorin/adat01/", d);
  std::string ini = t / "a.ini";
  // The entry has no CIMDIR of its own, so the disc directory is the one place where completion
  // can find the files.
  xtenv::write_file(ini, crlf({"DATABASENO = 1", "CDROM = YES"}));
  ASSERT_EQ(xl_dbase_scan_ini(const_cast<char*>(ini.c_str()), 1, 0, 0, 0, 0, 0, nullptr), 0);
  std::string disc = t / "cd/database.ini";
  xtenv::write_file(disc, crlf({"DATABASENO = 1", "CIMDIR = \\TAVORIN\\ADAT01"}));
  ASSERT_EQ(xl_dbase_scan_home(const_cast<char*>(disc.c_str())), 0);
  ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
  ASSERT_EQ(xl_dbase_count(), 1);
  // The title directory now answers with the disc directory. It holds backslashes below the drive
  // path, and the files are still found through it.
  EXPECT_EQ(std::string(xl_dbase_cimdir(0)), t / "cd/tavorin\\adat01\\");
  // The type comes from the title file's header, so this value proves that the file was opened and
  // not just that a path was put together.
  EXPECT_EQ(xl_dbase_type(0), 60);
}

// A disc not yet mounted when its database.ini is read: the directory keeps
// its lower-case form, and the disc mounted later is found there.
TEST(CatalogIni, DiscMountedAfterItsIniIsRead) {
  TempDir t;
  Engine e;
  MAX_TIK = 166;
  snprintf(CDDRIVE, XL_PATHMAX, "%s", (t / "cd/").c_str());
  std::string ini = t / "a.ini";
  xtenv::write_file(ini, crlf({"DATABASENO = 1", "CDROM = YES"}));
  ASSERT_EQ(xl_dbase_scan_ini(const_cast<char*>(ini.c_str()), 1, 0, 0, 0, 0, 0, nullptr), 0);
  // This file lies beside the drive path instead of on it, because the path must not exist yet
  // when the file is read.
  std::string disc = t / "disc.ini";
  xtenv::write_file(disc, crlf({"DATABASENO = 1", "CIMDIR = \\TAVORIN\\ADAT01"}));
  ASSERT_EQ(xl_dbase_scan_home(const_cast<char*>(disc.c_str())), 0);
  xtenv::Db d;
  d.number = 1;
  d.type = 60;
  // The database is written only now, after xl_dbase_scan_home. Moving this up would let the
  // directory be found at once and the case would no longer be tested.
  xtenv::write_db(t / "cd/tavorin/adat01/", d);
  ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
  ASSERT_EQ(xl_dbase_count(), 1);
  EXPECT_EQ(std::string(xl_dbase_cimdir(0)), t / "cd/tavorin\\adat01\\");
}

// Bytes the format allows and no report: a last line without its line end
// is read to the end of the file; a file of comments and lines without a
// key word sets nothing.
TEST(CatalogIni, FormsTheFormatAllowsAreNotReported) {
  struct Form {
    const char* name;
    std::string bytes;
    int entries;   // records filled
    const char* last_name;
  } forms[] = {
      {"last line without its end", "DATABASENO = 1\r\nDATABASENAME = Utolso", 1, "Utolso"},
      {"only comments", "; nothing here\r\n# nor here\r\n", 0, nullptr},
      {"lines without a key word", "xyz\r\n\x01\x02\r\n", 0, nullptr},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    TempDir t;
    Engine e;
    ASSERT_TRUE(e.ok);
    std::string path = t / "database.ini";
    xtenv::write_file(path, f.bytes);
    // Made before the read so that a box raised during it would be counted.
    AppDouble app;
    ASSERT_EQ(xl_dbase_scan_ini(const_cast<char*>(path.c_str()), 1, 0, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(app.count_caption("Figyelem"), 0);
    // Just the first form opens an entry; for the others there is no record to look at.
    if (f.entries) {
      EXPECT_EQ(entry(0)->no, 1);
      EXPECT_STREQ(entry(0)->name, f.last_name);
    }
  }
}

// A placeholder is added by name and number, without any file. The number decides how it is
// marked: 55 gets a text in place of the date and missing state 1, while 11 gets an empty date and
// state 2.
TEST(CatalogIni, Placeholder) {
  Engine e;
  ASSERT_EQ(xl_dbase_add_ini(const_cast<char*>("Adó kiadás"), 55), 0);
  ASSERT_EQ(xl_dbase_add_ini(const_cast<char*>("Tizenegy"), 11), 0);
  int i = xl_dbase_no2dt(55);
  ASSERT_GE(i, 0);
  // The date field carries the message in CWI-2, where \xA1 is the accented i, so that it can be
  // shown where a date would stand.
  EXPECT_STREQ(dbaset[i]->date, "Nincs telep\xA1tve");
  EXPECT_EQ(xl_dbase_ismissingdbase(i), 1);
  // A placeholder is selectable although nothing is installed; callers must ask
  // xl_dbase_ismissingdbase before they treat it as a real database.
  EXPECT_EQ(xl_dbase_isselect(i), 1);
  int j = xl_dbase_no2dt(11);
  EXPECT_STREQ(dbaset[j]->date, "");
  EXPECT_EQ(xl_dbase_ismissingdbase(j), 2);
}
