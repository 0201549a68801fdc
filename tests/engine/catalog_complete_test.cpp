// Tests of catalogue completion: disc versus installed copy, title header,
// dates file, second title file, the rules by which databases exist only
// together, packing, and the accessors' answers and fallbacks.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>

#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "tests/support/app_double.h"
#include "tests/support/engine_env.h"

using xtenv::Db;
using xtenv::Engine;
using xttest::TempDir;

namespace {

// Adds a catalogue entry as the reader would leave it.
dbasestru* add(int n, const std::string& cimdir, const std::string& cddir = std::string(),
               int cdrom = 0) {
  // dbasecount is the index of the last filled record, not a number of records. It stands at -1 in
  // an empty catalogue, so the first entry goes to record 0 and the tests can address entries in
  // the order they were added.
  int i = ++dbasecount;
  dbasestru* d = dbaset[i];
  d->no = n;
  d->select = 1;
  d->morvela = -1;
  // This is the value the ini reader leaves in an entry with no CLOSEDAT line; the select and
  // morvela values above match its defaults too. Entries made here must start out like entries
  // read from a file.
  d->closedat = 0xFFF2;
  d->cdrom = cdrom;
  if (!cimdir.empty()) {
    // The four directories of an installed copy get the same value here, although an ini file has
    // a key for each. pictdir is left out, so a test that needs it sets it itself. With an empty
    // cimdir none of the four is set, which the fallback tests depend on.
    char** dirs[] = {&d->cimdir, &d->datdir, &d->idxdir, &d->dicdir};
    for (char** p : dirs) xl_dbase_setdir(p, cimdir.c_str());
  }
  if (!cddir.empty()) xl_dbase_setdir(&d->cddir, cddir.c_str());
  return d;
}

Db db(int n, int type) {
  Db d;
  d.number = n;
  d.type = type;
  return d;
}

}  // namespace

// A disc database has its two title files compared. Equal sizes select the installed copy, while a
// difference or a missing installed file selects the disc. Without the disc file the entry is
// dropped, even if an installed copy exists.
TEST(CatalogComplete, DiscOrInstalledCopy) {
  struct Case {
    const char* name;
    bool disc_copy, installed_copy;
    long installed_pad;  // bytes added to the installed title file
    bool kept;
    // Read only when kept is true; for a dropped entry there is no directory left to compare.
    bool uses_disc;
  };
  const Case cases[] = {
      {"same size: installed directories", true, true, 0, true, false},
      {"sizes differ: disc directories", true, true, 10, true, true},
      {"installed copy missing: disc directories", true, false, 0, true, true},
      {"disc copy missing: dropped", false, true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    // MAX_TIK is the newest database type the engine accepts without complaint. 166 lies above
    // type 60, so the generation check cannot decide these cases.
    MAX_TIK = 166;
    std::string disc = t / "cd/01/", inst = t / "hd/01/";
    Db d = db(1, 60);
    if (c.disc_copy) xtenv::write_db(disc, d);
    // The padding is set after the disc copy has been written, so it lengthens the installed title
    // file alone. With 10 the two sizes differ by ten bytes; with 0 they are equal.
    d.pad = c.installed_pad;
    if (c.installed_copy) xtenv::write_db(inst, d);
    dbasestru* r = add(1, inst, disc, 1);
    // The picture directory is no part of the choice between copies. It must come through
    // unchanged even when the other four directories are switched to the disc.
    xl_dbase_setdir(&r->pictdir, "/pictures/");
    ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
    // Dropping an entry is not a failure: xl_dbase_setname has already returned 0 above, and the
    // catalogue is merely empty. There is then no record 0 to ask about.
    if (!c.kept) {
      EXPECT_EQ(xl_dbase_count(), 0);
      continue;
    }
    ASSERT_EQ(xl_dbase_count(), 1);
    std::string want = c.uses_disc ? disc : inst;
    EXPECT_EQ(xl_dbase_cimdir(0), want);
    EXPECT_EQ(xl_dbase_datdir(0), want);
    EXPECT_EQ(xl_dbase_idxdir(0), want);
    EXPECT_EQ(xl_dbase_dicdir(0), want);
    EXPECT_STREQ(xl_dbase_pictdir(0), "/pictures/");
    EXPECT_EQ(xl_dbase_type(0), 60);
  }
}

// An entry marked as a disc database but without a disc directory is completed from its installed
// files, and loses the mark.
TEST(CatalogComplete, DiscDirectoryDefaultsAndDiscFlag) {
  TempDir t;
  Engine e;
  // CDPATH is emptied explicitly, so that the empty disc directory expected at the end does not
  // depend on what the engine had there before.
  snprintf(CDPATH, XL_PATHMAX, "%s", "");
  xtenv::write_db(t / "01/", db(1, 60));
  add(1, t / "01/", "", 1);  // disc flag, but no disc directory at all
  ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
  ASSERT_EQ(xl_dbase_count(), 1);
  EXPECT_EQ(xl_dbase_iscdrom(0), 0);  // an empty disc directory clears it
  EXPECT_STREQ(xl_dbase_cddir(0), "");
}

// Completion reads the type and a second field from the title file's header. With type 70, a
// second field of 19 leaves exthead at 0, while 20 and 2147483647 set it to 1. A type above
// MAX_TIK, here 120 against 110, makes completion return 1, unless the entry is marked additional.
TEST(CatalogComplete, TitleHeaderAndGeneration) {
  struct Case {
    const char* name;
    int type, header_second, additional, maxtik;
    int result;
    int exthead;
  };
  const Case cases[] = {
      {"plain", 60, 0, 0, 166, 0, 0},
      {"extended header", 70, 20, 0, 166, 0, 1},
      {"second field 19", 70, 19, 0, 166, 0, 0},
      {"huge second field", 70, 2147483647, 0, 166, 0, 1},
      {"newer than the engine", 120, 0, 0, 110, 1, 0},
      {"newer but additional", 120, 0, 1, 110, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    MAX_TIK = c.maxtik;
    Db d = db(5, c.type);
    d.header_second = c.header_second;
    xtenv::write_db(t / "05/", d);
    // The mark must be on the entry before completion, because the generation check in
    // xl_dbase_setname looks at it.
    add(5, t / "05/")->additional = c.additional;
    ASSERT_EQ(xl_dbase_setname(0, 0, 0), c.result);
    // When completion stops with 1, the state of the record is not part of what is tested.
    if (c.result == 0) {
      EXPECT_EQ(xl_dbase_type(0), c.type);
      EXPECT_EQ(dbaset[0]->exthead, c.exthead);
    }
  }
}

// The database's date text comes from the first line of its dates file. An online database also
// gets a short date, from the version file if there is one and otherwise from the second line of
// the dates file. A database without a dates file is dropped.
TEST(CatalogComplete, DatesFile) {
  struct Case {
    const char* name;
    std::string date;        // UTF-8
    std::string online_line;
    bool online;
    // Null and the empty string are different cases. With no version file the second line "0312"
    // would be used, but an existing empty file still takes precedence and gives an empty online
    // date.
    const char* version;     // contents of NNdatum.ver; null: none
    bool dates;
    bool kept;
    // At most 31 characters are kept. The last case writes 4 + 46 = 50 characters and expects 4 +
    // 27 = 31 back.
    std::string text;        // expected date text (CWI-2)
    // Four characters are expected: "0312xx" gives "0312", and the line end after "0401" is not
    // taken over. For a database that is not online it stays empty.
    const char* onlinedate;
  };
  const std::string marc = xtfix::to_cwi2("2004. március 1.");
  const Case cases[] = {
      {"first line", "2004. március 1.", "", false, nullptr, true, true, marc, ""},
      {"cut at #", "2004. március 1.#comment", "", false, nullptr, true, true, marc, ""},
      {"no dates file: dropped", "", "", false, nullptr, false, false, "", ""},
      {"online: second line", "2004. március 1.", "0312xx", true, nullptr, true, true, marc, "0312"},
      {"online: version file wins", "2004. március 1.", "0312", true, "0401\r\n", true, true, marc,
       "0401"},
      {"online: empty version file", "2004. március 1.", "0312", true, "", true, true, marc, ""},
      {"long first line cut to 31", "2004" + std::string(46, 'x'), "", false, nullptr, true, true,
       "2004" + std::string(27, 'x'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    Db d = db(8, 60);
    d.date = c.date;
    d.online_line = c.online_line;
    d.dates = c.dates;
    xtenv::write_db(t / "08/", d);
    if (c.version) xtenv::write_file(t / "08/08datum.ver", c.version);
    add(8, t / "08/")->online = c.online ? 1 : 0;
    add(1, t / "01/");  // keeps a usable database beside it
    xtenv::write_db(t / "01/", db(1, 60));
    ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
    // The index has to be looked up after completion, because packing moves entries. Database 8 is
    // added first, so when it is dropped database 1 moves from index 1 to 0.
    int i = xl_dbase_no2dt(8);
    if (!c.kept) {
      EXPECT_EQ(i, -1);
      EXPECT_EQ(xl_dbase_count(), 1);
      continue;
    }
    ASSERT_GE(i, 0);
    EXPECT_EQ(std::string(dbaset[i]->date), c.text);
    EXPECT_STREQ(dbaset[i]->onlinedate, c.onlinedate);
  }
}

// The dates file's first line, cut at the first "#", is the date text,
// whatever it holds: a season's name without a digit is a date text like any
// other. Bytes as the dates file is described (CWI-2 text lines), written
// here. Only a zeroed line or a blank one is reported; no line of text
// there gives no date.
TEST(CatalogComplete, DatesFileFirstLineIsTheDateText) {
  struct Case {
    const char* name;
    // A std::string is needed because the zeroed case consists of twelve NUL bytes, which a plain
    // C string would end at once.
    std::string bytes;   // the whole dates file
    std::string text;    // expected date text
    bool reported;       // a damage box names the file
  };
  // In these literals a hexadecimal escape runs on over any hexadecimal digits that follow it.
  // "\xA0llapot" works because "l" is not one; a letter from a to f right after the escape would
  // be swallowed and would need a split literal.
  const Case cases[] = {
      {"text without digits", "Tavaszi \xA0llapot\r\n", "Tavaszi \xA0llapot", false},
      {"without digits, cut at #", "Tavaszi \xA0llapot#2004\r\n", "Tavaszi \xA0llapot", false},
      {"bare line feed", "\x8Bsz\n", "\x8Bsz", false},
      {"no line end", "Kiad\xA0s n\x82lk\xA7l", "Kiad\xA0s n\x82lk\xA7l", false},
      {"a comment alone: no date, said on purpose", "#nincs\r\n", "", false},
      {"zeroed", std::string(12, '\0'), "", true},
      {"blank first line", "  \r\n2004\r\n", "", true},
      {"empty file", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    // The double has to exist before completion runs, since the boxes counted at the end of the
    // case are raised during it.
    AppDouble app;
    xtenv::write_db(t / "08/", db(8, 60));
    // Written after write_db, so these raw bytes replace the dates file which that helper made.
    xtenv::write_file(t / "08/08datum.dat", c.bytes);
    add(8, t / "08/");
    add(1, t / "01/");
    xtenv::write_db(t / "01/", db(1, 60));
    ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
    int i = xl_dbase_no2dt(8);
    // Even an empty or zeroed dates file keeps the database. It is a missing file that drops it,
    // as the DatesFile test shows.
    ASSERT_GE(i, 0);
    EXPECT_EQ(std::string(dbaset[i]->date), c.text);
    // One box is expected for a damaged file, not several, and none at all for the forms the
    // format allows.
    EXPECT_EQ(app.count_text("08datum.dat"), c.reported ? 1 : 0);
  }
}

// A catalogue without any DATABASENO line describes database 0. Its name is not read from anywhere
// but made up of "CD-lemez" and the start of the date text.
TEST(CatalogComplete, DiscOnlyDatabaseName) {
  TempDir t;
  Engine e;
  Db d = db(0, 60);
  d.date = "2005. szeptember 15. kiadás";
  // Database 0 names its files without digits.
  std::string dir = t / "torvtar/";
  xtenv::write_db(dir, d);
  // The helper may put the number's two digits in front of the title file's name, while database 0
  // is looked up without them. The rename is skipped if the file already has the plain name.
  if (xtenv::exists(dir + "00cimmut.mn1"))
    ::rename((dir + "00cimmut.mn1").c_str(), (dir + "cimmut.mn1").c_str());
  // Record 0 is filled by hand, without add(). Setting dbasecount to 0 declares one entry, because
  // it holds the last index.
  dbaset[0]->no = 0;
  dbasecount = 0;
  xl_dbase_setdir(&dbaset[0]->cimdir, dir.c_str());
  ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
  ASSERT_EQ(xl_dbase_count(), 1);
  // The name takes the first twelve characters of the date text: "2005. szeptember 15. kiadás" is
  // cut to "2005. szepte". The short name has no date.
  EXPECT_EQ(std::string(xl_dbase_name(0)), "CD-lemez " + xtfix::to_cwi2("2005. szepte"));
  EXPECT_STREQ(xl_dbase_shortname(0), "CD-lemez");
}

// A database may have a second title file in the same directory, numbered 21 for database 1.
// Whether it is used depends on both types: 125 beside 120 is used and 161 beside 150 is used, but
// 150 beside 150 is not.
TEST(CatalogComplete, SecondTitleFile) {
  struct Case {
    const char* name;
    int type, type2;
    bool second;      // the second title file exists
    // upgno is the number whose title file is in use: 21 when the second one is taken, otherwise
    // the database's own number, 1.
    int upg, upgno;
  };
  const Case cases[] = {
      {"none", 120, 0, false, 0, 1},
      {"in use", 120, 125, true, 1, 21},
      {"new first, old second: not used", 150, 150, true, 0, 1},
      {"new first, newer second: used", 150, 161, true, 1, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    MAX_TIK = 166;
    xtenv::write_db(t / "01/", db(1, c.type));
    // File names begin with the number, so the files of 21 can lie beside those of 1 without
    // overwriting them. The second set is written without a dates file; the one of database 1
    // serves for both.
    if (c.second) xtenv::write_db(t / "01/", [&] { Db d = db(21, c.type2); d.dates = false; return d; }());
    add(1, t / "01/");
    ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
    EXPECT_EQ(xl_dbase_isupg(0), c.upg);
    EXPECT_EQ(dbaset[0]->upgno, c.upgno);
    if (c.second) {
      // The second file's type is recorded whenever the file exists, even in the 150 and 150 case
      // where it is not used.
      EXPECT_EQ(dbaset[0]->upgtype, c.type2);
    }
  }
  // A second title file newer than the engine stops completion.
  TempDir t;
  Engine e;
  // 130 lies between the two types. The first title file, 120, passes, so the result 1 can come
  // only from the second one, 140.
  MAX_TIK = 130;
  xtenv::write_db(t / "01/", db(1, 120));
  xtenv::write_db(t / "01/", [] { Db d = db(21, 140); d.dates = false; return d; }());
  add(1, t / "01/");
  EXPECT_EQ(xl_dbase_setname(0, 0, 0), 1);
}

// The file NNdata4.dat in a database's directory marks that database alone, and a single byte in
// it is enough. Its neighbour without the file stays unmarked.
TEST(CatalogComplete, SupplementaryDataFile) {
  TempDir t;
  Engine e;
  xtenv::write_db(t / "01/", db(1, 60));
  xtenv::write_db(t / "02/", db(2, 60));
  xtenv::write_file(t / "01/01data4.dat", "x");
  add(1, t / "01/");
  add(2, t / "02/");
  ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
  EXPECT_EQ(xl_dbase_iskiegcd(0), 1);
  EXPECT_EQ(xl_dbase_iskiegcd(1), 0);
  EXPECT_EQ(xl_dbase_iskiegcd(7), 1);  // invalid index
}

// Some databases are dropped when their partner is absent or unsuitable. 3 needs 1 of the same
// type, 16, 32 and 66 need 1, 18 needs 57, and 30 needs a 1 that is not older than itself. 61 and
// 62 push out 13 and 14. Number 5 depends on nothing and shows that the rest of the catalogue is
// left alone.
TEST(CatalogComplete, DatabasesThatExistOnlyTogether) {
  struct Entry {
    int number, type;
    const char* name;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    // Passed as the second argument of xl_dbase_setname; 1 lets database 66 stay without database
    // 1.
    int keep66;
    std::vector<int> kept;  // numbers, in catalogue order
  };
  // The bytes are CWI-2 and are turned into UTF-8 here because the loop converts every name back.
  // The string must outlive the table, which keeps a pointer into it.
  const std::string morla = xtfix::cwi2_to_utf8("\x99nkorm\xA0nyzati kiad\xA0s");
  const Case cases[] = {
      {"3 with 1 of the same type", {{1, 60, ""}, {3, 60, ""}}, 0, {1, 3}},
      {"3 with 1 of another type", {{1, 60, ""}, {3, 70, ""}}, 0, {1}},
      {"3 without 1", {{3, 60, ""}, {5, 60, ""}}, 0, {5}},
      {"16 without 1", {{16, 60, ""}, {5, 60, ""}}, 0, {5}},
      {"16 with 1", {{1, 60, ""}, {16, 60, ""}}, 0, {1, 16}},
      {"18 needs 57", {{18, 60, ""}, {5, 60, ""}}, 0, {5}},
      {"18 with 57", {{57, 60, ""}, {18, 60, ""}}, 0, {57, 18}},
      {"30 newer than 1", {{1, 140, ""}, {30, 150, ""}}, 0, {1}},
      {"30 as new as 1", {{1, 150, ""}, {30, 150, ""}}, 0, {1, 30}},
      {"32 older than 1", {{1, 150, ""}, {32, 140, ""}}, 0, {1, 32}},
      {"32 without 1", {{32, 60, ""}, {5, 60, ""}}, 0, {5}},
      {"98 named as the local-government placeholder", {{98, 60, morla.c_str()}, {5, 60, ""}}, 0, {5}},
      {"98 with its own name", {{98, 60, "Saját"}, {5, 60, ""}}, 0, {98, 5}},
      {"61 and 62 replace 13 and 14",
       {{13, 60, ""}, {14, 60, ""}, {61, 60, ""}, {62, 60, ""}}, 0, {61, 62}},
      {"13 and 14 alone stay", {{13, 60, ""}, {14, 60, ""}}, 0, {13, 14}},
      {"66 without 1", {{66, 60, ""}, {5, 60, ""}}, 0, {5}},
      {"66 without 1, kept", {{66, 60, ""}, {5, 60, ""}}, 1, {66, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    // 166 is above the highest type in the table, 150, so no entry can be stopped by the
    // generation check instead of the rule under test.
    MAX_TIK = 166;
    for (const Entry& en : c.entries) {
      std::string dir = t / (std::to_string(en.number) + "/");
      xtenv::write_db(dir, db(en.number, en.type));
      dbasestru* d = add(en.number, dir);
      if (en.name[0]) snprintf(d->name, sizeof d->name, "%s", xtfix::to_cwi2(en.name).c_str());
    }
    ASSERT_EQ(xl_dbase_setname(0, c.keep66, 0), 0);
    ASSERT_EQ(xl_dbase_count(), static_cast<int>(c.kept.size()));
    // Comparing index by index also checks the order: {57, 18} would fail if the survivors were
    // sorted by number.
    for (size_t k = 0; k < c.kept.size(); k++) EXPECT_EQ(xl_dbase_dt2no(static_cast<int>(k)), c.kept[k]);
  }
}

// Two kinds of gap are closed at once. 12 is below the minimum of 26, so the reader leaves an
// empty record at index 0, and 27 at index 2 is dropped for want of a dates file. 40 and 41 then
// move from 1 and 3 to 0 and 1.
TEST(CatalogComplete, PackingKeepsOrderAndFreesTheRest) {
  TempDir t;
  Engine e;
  std::string ini = t / "a.ini";
  xtenv::write_file(ini, xtenv::crlf({"DATABASENO = 12", "CIMDIR = " + (t / "12/"), "DATABASENO = 40",
                                      "CIMDIR = " + (t / "40/"), "DATABASENO = 27",
                                      "CIMDIR = " + (t / "27/"), "DATABASENO = 41",
                                      "CIMDIR = " + (t / "41/")}));
  xtenv::write_db(t / "12/", db(12, 60));
  xtenv::write_db(t / "40/", db(40, 60));
  xtenv::write_db(t / "27/", [] { Db d = db(27, 60); d.dates = false; return d; }());
  xtenv::write_db(t / "41/", db(41, 60));
  ASSERT_EQ(xl_dbase_scan_ini(const_cast<char*>(ini.c_str()), 26, 0, 0, 0, 0, 0, nullptr), 0);
  ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
  ASSERT_EQ(xl_dbase_count(), 2);
  EXPECT_EQ(xl_dbase_dt2no(0), 40);
  EXPECT_EQ(xl_dbase_dt2no(1), 41);
  // The directory has to move together with the number; otherwise 41 would answer with the path of
  // another database.
  EXPECT_EQ(xl_dbase_cimdir(1), t / "41/");
  // Records past the last entry must be reset, with their directory pointers null, so that no two
  // records share a string after the move.
  for (int i = 2; i < DBASEMAX; i++) {
    EXPECT_EQ(dbaset[i]->no, -1);
    EXPECT_EQ(dbaset[i]->cimdir, nullptr);
  }
  // Empty records carry the number -1, so a search for -1 must be refused rather than answered
  // with the first empty one.
  EXPECT_EQ(xl_dbase_no2dt(-1), -1);
  EXPECT_EQ(xl_dbase_no2dt(12), -1);
}

// A placeholder stands for a database that is not installed. It has no directories or files, yet
// completion neither drops it nor gives it a type.
TEST(CatalogComplete, PlaceholdersAreLeftAlone) {
  TempDir t;
  Engine e;
  xl_dbase_add_ini(const_cast<char*>("Ad\xA2"), 55);
  ASSERT_EQ(xl_dbase_setname(0, 0, 0), 0);
  ASSERT_EQ(xl_dbase_count(), 1);
  EXPECT_EQ(xl_dbase_dt2no(0), 55);
  EXPECT_EQ(xl_dbase_type(0), -1);
}

// A date on the 1st counts as the state at the end of the month before: 1 March 2004 gives 0402,
// and 1 January 2004 goes back over the year to 0312. The 10th, 15th and 31st give their own
// month. Text without a known month name gives 0000.
TEST(CatalogDates, DataStateAsYearMonth) {
  struct Case {
    const char* date;  // UTF-8
    const char* yymm;
  };
  const Case cases[] = {
      {"2004. március 1.", "0402"},
      {"2004. március 15.", "0403"},
      {"2004. január 1.", "0312"},
      {"1999. december 31.", "9912"},
      {"2010. május 10.", "1005"},
      {"nincs dátum", "0000"},
      {"2004. Marc 3.", "0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Engine e;
    add(1, "/x/");
    // The converted string is gone at the end of this statement, so the next check works only if
    // the entry keeps a copy of the text.
    xl_dbase_setdate(0, const_cast<char*>(xtfix::to_cwi2(c.date).c_str()));
    char out[8];
    EXPECT_STREQ(xl_dbase_cddate(0, out), c.yymm);
  }
  Engine e;
  char out[8];
  EXPECT_STREQ(xl_dbase_cddate(3, out), "0000");
}

// Language 1 gives the stored text, 2 an English date and 3 a German one. Text that cannot be read
// as a date, such as one with the unknown month "Marc", comes back unchanged in any case tried
// here.
TEST(CatalogDates, DateTextByLanguage) {
  struct Case {
    int language;
    const char* date;  // UTF-8
    const char* want;  // UTF-8
  };
  const Case cases[] = {
      {1, "2004. március 1.", "2004. március 1."},
      {2, "2004. március 1.", "1 March 2004"},
      {3, "2004. március 1.", "1 März 2004"},
      {2, "Nincs telepítve", "Nincs telepítve"},
      {2, "2004. Marc 1.", "2004. Marc 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    Engine e;
    add(1, "/x/");
    xl_language = c.language;
    xl_dbase_setdate(0, const_cast<char*>(xtfix::to_cwi2(c.date).c_str()));
    char buf[32];
    EXPECT_EQ(xtfix::cwi2_to_utf8(xl_dbase_date(0, buf)), c.want);
  }
  Engine e;
  // The buffer is filled beforehand, so that handing it back untouched for a missing entry would
  // show up as "junk".
  char buf[32] = "junk";
  EXPECT_STREQ(xl_dbase_date(0, buf), "");
  add(1, "/x/");
  // The setter returns the text as stored, and it is cut at the line end, so "more" is lost.
  EXPECT_STREQ(xl_dbase_setdate(0, const_cast<char*>("2001. m\xA0jus 2.\r\nmore")), "2001. m\xA0jus 2.");
}

// The class follows from the database number, and for some numbers from the DVD flag as well: 47
// is class 2 normally but 1 on a DVD. An index without an entry gives 0.
TEST(CatalogAccess, OriginClass) {
  struct Case {
    int number, dvd, creator;
  };
  // The numbers sit on both sides of the limits: 25 and 26, 79 and 80, 99 and 100, 999 and 1000. A
  // changed comparison at one of these shows up here.
  const Case cases[] = {{0, 0, 1},   {25, 0, 1},  {26, 0, 2},   {47, 0, 2},  {47, 1, 1},
                        {54, 1, 1},  {55, 1, 2},  {57, 1, 1},   {59, 1, 1},  {77, 0, 3},
                        {79, 0, 3},  {80, 0, 4},  {99, 0, 4},   {100, 0, 2}, {999, 0, 2},
                        {1000, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Engine e;
    xl_isdvd = c.dvd;
    add(c.number, "/x/");
    EXPECT_EQ(xl_dbase_creator(0), c.creator);
    // This call takes no index. The catalogue holds a single entry, so the answer must be 1
    // exactly when that entry is of class 4.
    EXPECT_EQ(xl_dbase_isSdbase(), c.creator == 4 ? 1 : 0);
  }
  Engine e;
  EXPECT_EQ(xl_dbase_creator(5), 0);
}

TEST(CatalogAccess, InvalidIndexFallbacks) {
  Engine e;
  add(1, "/one/");
  // With one entry, index 1 is the first invalid one. It matters most, since its record exists but
  // is unfilled, and reading it would not fail by itself.
  const int bad[] = {-1, 1, 254, 255, 10000};
  for (int i : bad) {
    SCOPED_TRACE(i);
    EXPECT_EQ(xl_dbase_checkdbasecount(i), -1);
    EXPECT_EQ(xl_dbase_dt2no(i), -1);
    EXPECT_EQ(xl_dbase_type(i), -1);
    EXPECT_STREQ(xl_dbase_name(i), "");
    EXPECT_STREQ(xl_dbase_shortname(i), "");
    EXPECT_STREQ(xl_dbase_cddir(i), "");
    EXPECT_STREQ(xl_dbase_cimdir(i), "");
    EXPECT_STREQ(xl_dbase_pictdir(i), "");
    // Here and for iscdrom the fallback is 1, not 0. A caller cannot take a 1 from these two as a
    // sign that the index was valid.
    EXPECT_EQ(xl_dbase_isselect(i), 1);
    EXPECT_EQ(xl_dbase_iscdrom(i), 1);
    EXPECT_EQ(xl_dbase_isupg(i), 0);
    EXPECT_EQ(xl_dbase_ismissingdbase(i), 0);
    EXPECT_EQ(xl_dbase_linkcount(i), -1);
    EXPECT_EQ(xl_dbase_link(i, 0), -1);
    EXPECT_EQ(xl_dbase_onlineapadbase(i), -1);
    EXPECT_EQ(xl_dbase_iscenter(i), 0);
  }
  EXPECT_EQ(xl_dbase_checkdbasecount(0), 0);
  EXPECT_EQ(xl_dbase_count(), 1);
}

// A directory that is not set is answered with the disc directory, by the accessor itself: no
// completion runs in this test. One that is set, like idxdir, takes precedence.
TEST(CatalogAccess, DirectoriesFallBackToTheDisc) {
  Engine e;
  dbasestru* d = add(1, "", "/cd/01/");
  xl_dbase_setdir(&d->idxdir, "/idx/");
  EXPECT_STREQ(xl_dbase_cimdir(0), "/cd/01/");
  EXPECT_STREQ(xl_dbase_datdir(0), "/cd/01/");
  EXPECT_STREQ(xl_dbase_idxdir(0), "/idx/");
  EXPECT_STREQ(xl_dbase_dicdir(0), "/cd/01/");
  EXPECT_STREQ(xl_dbase_pictdir(0), "/cd/01/");
  EXPECT_STREQ(xl_dbase_cddir(0), "/cd/01/");
}

TEST(CatalogAccess, LinksReferencesAndOnlineParent) {
  Engine e;
  dbasestru* a = add(1, "/1/");
  add(4, "/4/");
  dbasestru* c = add(16, "/16/");
  // Links, references and the online parent are stored as database numbers, while the accessors
  // answer with catalogue indexes. Number 4 is the second entry, so link 0 gives 1.
  a->link[0] = 4;
  a->link[1] = 99;
  a->linkcount = 2;
  a->reference[0] = 16;
  a->referencecount = 1;
  c->onlineapa = 1;
  EXPECT_EQ(xl_dbase_linkcount(0), 2);
  EXPECT_EQ(xl_dbase_link(0, 0), 1);
  EXPECT_EQ(xl_dbase_link(0, 1), -1);  // not in the catalogue
  // Position 2 is past linkcount, so it gives -1 without a look at the array's content.
  EXPECT_EQ(xl_dbase_link(0, 2), -1);
  EXPECT_EQ(xl_dbase_onlineapadbase(2), 0);
  EXPECT_EQ(xl_dbase_onlineapadbase(0), -1);

  // From here on the argument is a list slot, not a catalogue index. Slot 3 points to entry 0, so
  // the answers are those of database 1.
  liststru* l = xl_list_rec(3);
  l->dbase = 0;
  EXPECT_EQ(xl_dbase_no(3), 1);
  EXPECT_EQ(xl_dbase_referencecount(3), 1);
  EXPECT_EQ(xl_dbase_reference(3, 0), 2);
  EXPECT_EQ(xl_dbase_reference(3, 1), -1);
  EXPECT_EQ(xl_dbase_closedate(3), 0xFFF2u);
  EXPECT_EQ(xl_dbase_morveladbase(3), -1);
}

TEST(CatalogAccess, BySlotFallbacks) {
  Engine e;
  add(1, "/1/");
  xl_list_rec(2)->dbase = 7;  // no such catalogue entry
  // Two slots are outside the range of lists. Slot 2 is a proper slot, but it points to catalogue
  // entry 7, which does not exist; both kinds of error must end in the same answers.
  const int slots[] = {-1, 64, 2};
  for (int s : slots) {
    SCOPED_TRACE(s);
    EXPECT_EQ(xl_dbase_no(s), -1);
    // 0xFFFF differs from the 0xFFF2 of an open database, so the two can be told apart.
    EXPECT_EQ(xl_dbase_closedate(s), 0xFFFFu);
    EXPECT_EQ(xl_dbase_morveladbase(s), -1);
    EXPECT_STREQ(xl_dbase_onlinedate(s), "");
    EXPECT_EQ(xl_dbase_referencecount(s), -1);
    EXPECT_EQ(xl_dbase_reference(s, 0), -1);
    EXPECT_EQ(xl_dbase_kozlonyno(s), -1);
    EXPECT_EQ(xl_dbase_iskiadvanytopic(s), 0);
    // The fallbacks are not uniform: this one and the HTML export answer -1, while the
    // neighbouring file questions answer 0. Code that tests for non-zero would take -1 as a yes.
    EXPECT_EQ(xl_dbase_isnaptar(s), -1);
    EXPECT_EQ(xl_dbase_istszo(s), 0);
    EXPECT_EQ(xl_text_ishtmlexport(s), -1);
    EXPECT_EQ(xl_dbase_isbhincl(s), 0);
  }
  EXPECT_EQ(xl_dbase_isonline(-1), 0);  // invalid slot
  EXPECT_EQ(xl_dbase_isonline(2), 1);   // invalid database
}

TEST(CatalogAccess, GazetteDatabaseAndFilesOfTheList) {
  TempDir t;
  Engine e;
  std::string d57 = t / "57/";
  add(57, d57);
  add(58, t / "58/");
  add(3, t / "3/");
  dbasestru* own = add(85, t / "85/");
  // The type is set by hand because completion does not run here. This entry, own and of type 14,
  // is the one that allows HTML export; database 57 does not.
  own->own = 1;
  own->type = 14;
  // Slots and entries are numbered differently on purpose: slots 0, 1 and 2 show databases 57, 3
  // and 85, which are entries 0, 2 and 3.
  xl_list_rec(0)->dbase = 0;
  xl_list_rec(1)->dbase = 2;
  xl_list_rec(2)->dbase = 3;
  EXPECT_EQ(xl_dbase_kozlonyno(0), 1);  // 57 goes with 58
  EXPECT_EQ(xl_dbase_kozlonyno(1), 2);  // any other with 3
  EXPECT_EQ(xl_text_ishtmlexport(2), 1);
  EXPECT_EQ(xl_text_ishtmlexport(0), 0);

  struct FileCase {
    const char* file;
    std::function<int(int)> ask;
  };
  const FileCase files[] = {
      {"57naptar.dat", xl_dbase_isnaptar},     {"57mutato.ptr", xl_dbase_istszo},
      {"5701.inc", xl_dbase_isbhincl},         {"5702.inc", xl_dbase_isapehincl},
      {"5703.inc", xl_dbase_isversenyincl},    {"5704.inc", xl_dbase_isabincl},
      {"5705.inc", xl_dbase_isszamvitelincl},  {"5706.inc", xl_dbase_iskommentarincl},
      {"57kiado.dat", xl_dbase_iskiadvanytopic},
  };
  for (const FileCase& f : files) {
    SCOPED_TRACE(f.file);
    // Asked before and after the file is made, so an answer remembered from the first call would
    // fail the second check.
    EXPECT_EQ(f.ask(0), 0);
    xtenv::write_file(d57 + f.file, "x");
    EXPECT_EQ(f.ask(0), 1);
  }
  // This question takes a catalogue index instead of a slot; 57 is at 0 in both.
  EXPECT_EQ(xl_dbase_iscenter(0), 0);
  xtenv::write_file(d57 + "57center.mn1", "x");
  EXPECT_EQ(xl_dbase_iscenter(0), 1);
}

// The text is looked for in the title directory first, then in the program's "info" directory or,
// with the DVD flag, in "dvdinfo". Language 2 reads the file ending in .da2. If nothing is found
// the text is empty.
TEST(CatalogAccess, InformationText) {
  struct Case {
    const char* name;
    bool in_db, in_prog;
    int dvd, language, size;
    const char* want;
  };
  const Case cases[] = {
      {"title directory first", true, true, 0, 1, 100, "db info"},
      {"program info directory", false, true, 0, 1, 100, "prog info"},
      {"dvd info directory", false, true, 1, 1, 100, "dvd info"},
      {"cut at size", true, false, 0, 1, 2, "db"},
      {"english name", false, true, 0, 2, 100, "english"},
      {"none", false, false, 0, 1, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Engine e;
    xl_isdvd = c.dvd;
    xl_language = c.language;
    snprintf(PROGRAMPATH, XL_PATHMAX, "%s", t.slashed().c_str());
    add(7, t / "07/");
    if (c.in_db) xtenv::write_file(t / "07/07info.dat", "db info");
    // The three program files are written together, so the flag and the language decide which one
    // is read, not mere presence.
    if (c.in_prog) {
      xtenv::write_file(t / "info/07info.dat", "prog info");
      xtenv::write_file(t / "dvdinfo/07info.dat", "dvd info");
      xtenv::write_file(t / "info/07info.da2", "english");
    }
    char buf[128];
    // The first argument is the database number, 7, not its index, 0. The size counts characters
    // without the terminator: 2 gives "db", so the buffer needs one byte more than the size
    // passed.
    EXPECT_STREQ(xl_dbase_dbinfo(7, buf, c.size), c.want);
  }
}

TEST(CatalogAccess, EngineDirectories) {
  Engine e;
  snprintf(WRITEPATH, XL_PATHMAX, "/w/");
  snprintf(BITMAP3PATH, XL_PATHMAX, "/b3/");
  snprintf(DATABASEINI, XL_PATHMAX, "/p/database.ini");
  EXPECT_STREQ(xl_dbase_tmpdir(), "/w/");
  EXPECT_STREQ(xl_dbase_pict3dir(), "/b3/");
  EXPECT_STREQ(xl_dbase_databasename(), "/p/database.ini");
}
