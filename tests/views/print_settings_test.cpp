// Print settings: the ".psprint.ini" file (layout, defaults when missing or
// short, round trip), the active target, the paper size in the printer
// record and the sorting of the command table. Relies on views/printset.h,
// the option records and the platform layer's temporary directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "toolkit/extprog.h"
#include "toolkit/options.h"
#include "views/printdlg.h"
#include "views/printset.h"

namespace {

// Points the temporary directory at a test's own folder. The returned pointer belongs to dir, so
// dir has to stay alive and unchanged while a caller uses it.
class TmpServices : public XlHeadlessServices {
 public:
  const char* gettmpdir() override { return dir.c_str(); }
  std::string dir;
};

// Converts a UTF-8 literal to the encoding in which the print tables hold their names, so that
// accented names can be compared byte for byte. The buffer has the size of a name field.
std::string cwi(const char* utf8) {
  char b[PRINT_NAMELEN];
  apptext_cwi(utf8, b, sizeof b);
  return b;
}

// Reads four bytes, lowest first. The step through unsigned char keeps a byte above 127 from being
// sign extended and spoiling the higher bits.
int32_t i32(const std::string& s, size_t at) {
  return (int32_t)((uint32_t)(unsigned char)s[at] | (uint32_t)(unsigned char)s[at + 1] << 8 |
                   (uint32_t)(unsigned char)s[at + 2] << 16 | (uint32_t)(unsigned char)s[at + 3] << 24);
}

// Reads up to the first zero byte, so what follows the terminator inside a fixed field is not
// compared.
std::string cstr(const std::string& s, size_t at) { return std::string(s.c_str() + at); }

class PrintSettings : public ::testing::Test {
 protected:
  // Held in an optional because the service can be installed only once SetUp has given it a
  // directory.
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    services.dir = tmp.slashed();
    use_services_.emplace(xl_app_services, services);
    color_init();
    path = tmp.slashed() + ".psprint.ini";
  }
  void TearDown() override {
    color_done();
    // Released here, not left to the destructor: services is declared later and so destroyed
    // earlier, and the registration must not outlive it.
    use_services_.reset();
  }
  TmpServices services;
  xttest::TempDir tmp{"xtprintset_"};
  std::string path;
};

TEST_F(PrintSettings, DefaultsWhenMissingOrShort) {
  // -1 stands for no file, 0 for an empty one, and the last size is a single byte short of a full
  // file.
  for (int size : {-1, 0, PRINTSET_FILESIZE - 1}) {
    SCOPED_TRACE(size);
    if (size >= 0) {
      ASSERT_TRUE(xttest::write_file(path, std::string((size_t)size, '\x01')));
    }
    // Values that differ from the defaults, so that a failed load which touched them, and a start
    // which did not restore them, would both show.
    printmode = 1;
    std::strcpy(active_lapmegnev, "A3");
    EXPECT_EQ(1, load_printsettings());
    EXPECT_EQ(1, printmode);  // nothing changed by a failed load
    InitExternalApplications();
    InitPrinting();
    EXPECT_EQ(0, PrintMode);
    EXPECT_STREQ("tavorin.ps", PrintFileName);
    EXPECT_EQ(cwi("Előnézet"), active_megnev);
    EXPECT_STREQ("A4", active_lapmegnev);
    EXPECT_EQ(2100, Global_Printer_Settings->pagewidth);
    EXPECT_EQ(2970, Global_Printer_Settings->pageheight);
    // The start does not search the path for the PostScript viewer: the
    // command table that names it is built when the settings dialog opens.
    EXPECT_STREQ("", ExtApps[1]);
    // From the second pass on the table still has the entries of the previous pass, so the start
    // has to empty it, not merely leave it alone.
    EXPECT_STREQ("", printentry[0].name);
    default_printsettings();
    EXPECT_EQ(cwi("Előnézet"), printentry[0].name);
    // The expected command is put together from the same directory and viewer name the program
    // uses, so the test holds whichever viewer is installed. The null checks are needed because a
    // std::string cannot be built from a null pointer.
    std::string preview = std::string("cat >") + std::string(xl_dbase_tmpdir() ? xl_dbase_tmpdir() : "") + "tmp.ps;" + ExtApps[1] +
                          " -a4 " + std::string(xl_dbase_tmpdir() ? xl_dbase_tmpdir() : "") + "tmp.ps";
    EXPECT_EQ(preview, printentry[0].command);
    EXPECT_STREQ("Default printer", printentry[1].name);
    EXPECT_STREQ("lpr", printentry[1].command);
    EXPECT_STREQ("", printentry[2].name);
    EXPECT_EQ(cwi("Előnézet"), active_megnev);
    std::remove(path.c_str());
  }
}

TEST_F(PrintSettings, FileLayoutAndRoundTrip) {
  default_printsettings();
  printmode = 1;
  std::string longname(300, 'n');
  // Cuts the 300 letters to what the field holds, 255 and a terminator.
  std::snprintf(temp_printfilename, sizeof temp_printfilename, "%s", longname.c_str());
  std::strcpy(active_megnev, "Default printer");
  // Entry 3 leaves entry 2 free, which shows that the file keeps each entry's position and does
  // not close gaps.
  std::strcpy(printentry[3].name, "Masik");
  std::strcpy(printentry[3].command, "lp -d masik");
  std::strcpy(active_lapmegnev, "Egyedi");
  egyedi_wmeret = 100;
  egyedi_hmeret = 150;
  ASSERT_EQ(0, save_printsettings());
  std::string f = xttest::file_text(path);
  // An ASSERT, since the reads below use fixed offsets and would run past the end of a shorter
  // file.
  ASSERT_EQ((size_t)PRINTSET_FILESIZE, f.size());
  EXPECT_EQ(1, i32(f, 0));
  EXPECT_EQ(std::string(255, 'n'), cstr(f, 4));
  EXPECT_EQ("Default printer", cstr(f, 260));
  // The file is a fixed sequence: mode at 0, file name at 4 (256 bytes), active name at 260 (300
  // bytes), then entries of 4397 bytes from 560, each a 300 byte name and a 4097 byte command.
  // Fifty entries end at 560 + 50 * 4397 = 220410, where the paper name starts.
  EXPECT_EQ(cwi("Előnézet"), cstr(f, 560));
  EXPECT_EQ("Default printer", cstr(f, 560 + 4397));
  EXPECT_EQ("lpr", cstr(f, 560 + 4397 + 300));
  EXPECT_EQ("Masik", cstr(f, 560 + 3 * 4397));
  EXPECT_EQ("Egyedi", cstr(f, 220410));
  EXPECT_EQ(100, i32(f, 220710));
  EXPECT_EQ(150, i32(f, 220714));

  // Overwrites the settings in memory, so the values checked next must come from the file.
  default_printsettings();
  ASSERT_EQ(0, load_printsettings());
  EXPECT_EQ(1, printmode);
  EXPECT_EQ(std::string(255, 'n'), temp_printfilename);
  EXPECT_STREQ("lp -d masik", printentry[3].command);
  InitPrinting();
  EXPECT_EQ(1, PrintMode);
  EXPECT_STREQ("lpr", PrintFileName);
  // The custom size is in millimetres and the printer record in tenths, hence 100 becomes 1000.
  EXPECT_EQ(1000, Global_Printer_Settings->pagewidth);
  EXPECT_EQ(1500, Global_Printer_Settings->pageheight);
}

TEST_F(PrintSettings, UnterminatedFieldsAreCut) {
  // A file of the right length with no zero byte in it. Loading has to end each text in the last
  // byte of its field, so the lengths below are one less than the field sizes.
  ASSERT_TRUE(xttest::write_file(path, std::string(PRINTSET_FILESIZE, 'x')));
  ASSERT_EQ(0, load_printsettings());
  EXPECT_EQ(255u, std::strlen(temp_printfilename));
  EXPECT_EQ(299u, std::strlen(active_megnev));
  EXPECT_EQ(299u, std::strlen(printentry[49].name));
  EXPECT_EQ(4096u, std::strlen(printentry[49].command));
  EXPECT_EQ(299u, std::strlen(active_lapmegnev));
  InitPrinting();  // an unknown mode opens nothing; no crash
}

TEST_F(PrintSettings, ActiveTarget) {
  struct Case {
    const char* what;
    int mode;
    const char* active;
    const char* want;
  } cases[] = {
      {"the file", 0, "Default printer", "tavorin.ps"},
      {"a named command", 1, "Default printer", "lpr"},
      {"the first entry of that name", 1, "Dup", "first"},
      {"no such command", 1, "Nincs", ""},
      {"an empty name matches no free entry", 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is rebuilt for each case. Entries 5 and 6 share a name to show that the search
    // stops at the first, and entry 7 has a command but no name, which an active name of "" must
    // not pick up.
    default_printsettings();
    std::strcpy(printentry[5].name, "Dup");
    std::strcpy(printentry[5].command, "first");
    std::strcpy(printentry[6].name, "Dup");
    std::strcpy(printentry[6].command, "second");
    std::strcpy(printentry[7].command, "free entry");
    printmode = c.mode;
    std::strcpy(active_megnev, c.active);
    printset_apply_target();
    EXPECT_EQ(c.mode, PrintMode);
    EXPECT_STREQ(c.want, PrintFileName);
    // Compares addresses, not text: PrintFileName has to refer to the buffer printfilename.
    EXPECT_EQ(printfilename, PrintFileName);
  }
}

TEST_F(PrintSettings, PaperSize) {
  struct Case {
    const char* what;
    std::string paper;
    int w, h;            // custom size
    int want_w, want_h;  // tenths of a millimetre
  } cases[] = {
      {"A3", "A3", 0, 0, 2970, 4200},
      {"A5 is 149 wide", "A5", 0, 0, 1490, 2100},
      {"letter", cwi("Levél"), 0, 0, 2160, 2790},
      {"B4 of the table", "B4", 0, 0, 2570, 3640},
      {"B5 of the table", "B5", 0, 0, 1820, 2570},
      {"custom", "Egyedi", 100, 200, 1000, 2000},
      {"custom with a zero side is A4", "Egyedi", 0, 200, 2100, 2970},
      {"unknown paper leaves the size", "Folio", 100, 200, 1234, 5678},
  };
  // Fills the paper table that the B4 and B5 cases are looked up in, so it has to run before the
  // loop.
  default_lapsizes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sizes that no paper has; the unknown paper must leave them as they are.
    Global_Printer_Settings->pagewidth = 1234;
    Global_Printer_Settings->pageheight = 5678;
    std::snprintf(active_lapmegnev, sizeof active_lapmegnev, "%s", c.paper.c_str());
    egyedi_wmeret = c.w;
    egyedi_hmeret = c.h;
    printset_apply_paper();
    EXPECT_EQ(c.want_w, Global_Printer_Settings->pagewidth);
    EXPECT_EQ(c.want_h, Global_Printer_Settings->pageheight);
  }
}

TEST_F(PrintSettings, SortingPutsFreeEntriesLast) {
  default_printsettings();
  // Clears the names alone, which is enough to make an entry free.
  for (PrintEntry& e : printentry) e.name[0] = 0;
  std::strcpy(printentry[1].name, "b");
  std::strcpy(printentry[3].name, "B");
  std::strcpy(printentry[4].name, "a");
  std::strcpy(printentry[4].command, "cmd a");
  printset_sort_entries();
  // The order is by byte value, so the capital B comes before a and b. Empty names would sort
  // first in such a comparison and need their own rule to end up last. The command has to move
  // with its name.
  EXPECT_STREQ("B", printentry[0].name);
  EXPECT_STREQ("a", printentry[1].name);
  EXPECT_STREQ("cmd a", printentry[1].command);
  EXPECT_STREQ("b", printentry[2].name);
  EXPECT_STREQ("", printentry[3].name);
}

}  // namespace

namespace {

// The command table edits of the settings dialog.
TEST(PrintCommandTable, AddModifyDelete) {
  default_printsettings();
  // A copy, because sorting moves the entries and slot 0 will hold another name.
  const std::string preview = printentry[0].name;
  // Add: into the first free entry, then sorted; byte-equal names refused,
  // names differing in case are two entries; empty names change nothing.
  EXPECT_EQ(PRINTSET_DONE, printset_add("lp", "lp -d x"));
  EXPECT_EQ(PRINTSET_EXISTS, printset_add("lp", "other"));
  EXPECT_EQ(PRINTSET_DONE, printset_add("LP", "big"));
  EXPECT_EQ(PRINTSET_NONAME, printset_add("", "none"));
  std::vector<std::string> names;
  for (const PrintEntry& e : printentry)
    if (e.name[0]) names.push_back(e.name);
  EXPECT_EQ((std::vector<std::string>{"Default printer", preview, "LP", "lp"}), names);
  EXPECT_STREQ("lp -d x", printentry[3].command);

  // Modify in place, no sorting; another entry's name is refused.
  EXPECT_EQ(PRINTSET_EXISTS, printset_modify("lp", "LP", "x"));
  EXPECT_EQ(PRINTSET_DONE, printset_modify("lp", "aaa", "new"));
  EXPECT_STREQ("aaa", printentry[3].name);
  EXPECT_STREQ("new", printentry[3].command);
  // Keeping the name is allowed: an entry does not clash with itself, just with the others.
  EXPECT_EQ(PRINTSET_DONE, printset_modify("aaa", "aaa", "same name"));
  EXPECT_EQ(PRINTSET_NOTFOUND, printset_modify("nincs", "x", "y"));
  EXPECT_EQ(PRINTSET_NONAME, printset_modify("aaa", "", "y"));

  // Delete leaves a gap (the command stays) that the next add fills first.
  EXPECT_EQ(PRINTSET_DONE, printset_delete("LP"));
  EXPECT_STREQ("", printentry[2].name);
  EXPECT_STREQ("big", printentry[2].command);
  EXPECT_EQ(2, printset_free_entry());
  EXPECT_EQ(PRINTSET_NOTFOUND, printset_delete("LP"));
  EXPECT_EQ(PRINTSET_DONE, printset_add("zz", "z"));
  // The new entry went into the gap at 2, and the sort then put "aaa" before it, which leaves "zz"
  // at 3.
  EXPECT_STREQ("zz", printentry[3].name);
  EXPECT_STREQ("", printentry[4].name);

  // A full table takes nothing.
  for (int i = 0; i < PRINT_ENTRIES; i++)
    if (!printentry[i].name[0]) std::snprintf(printentry[i].name, PRINT_NAMELEN, "n%02d", i);
  EXPECT_EQ(-1, printset_free_entry());
  // The whole table is compared byte for byte, commands and leftover bytes included, so a refused
  // add may neither write nor sort.
  PrintEntry before[PRINT_ENTRIES];
  std::memcpy(before, printentry, sizeof before);
  EXPECT_EQ(PRINTSET_FULL, printset_add("new", "x"));
  EXPECT_EQ(0, std::memcmp(before, printentry, sizeof before));
}

}  // namespace
