// Centre files opened as lists: visible rows by depth and their texts, item
// types, file arguments, opening the items, expand and collapse,
// descendants, the database-list centre with its DEMO items and own-database
// group, bad centre files, and the subtitle expand and collapse of a text.
// Centre files come from the fixture writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_centre.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_workfiles.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

// Two top sections with numbers up to three parts deep, so depths 1, 2 and 3 each show a different
// set of rows. The tests use positions in this list, so adding or moving a line changes the
// expected counts and row indexes below.
const std::vector<std::string> kTree = {
    "1 FEJLEC # @G4~Els\xC5\x91 fejezet",
    "1.1 SZOVEG 1, A10T0002.TV # Második törvény",
    "1.2 FEJLEC # Alfejezet",
    "1.2.1 CIMMUTATO 1, 01cimmut.mn1 # Címmutató",
    "1.2.2 WORD 1, level.doc # Levél FEJLEC minta",
    "2 FEJLEC # Második",
    "2.1 WWW 1, http://example.invalid/ # Honlap",
};

// Holds one installed fixture with database number 1. The tests call start() before dt() or
// open(), because dt() asks the running engine to turn that number into its own index.
struct Env {
  xtopen::Installed in;
  explicit Env(xtfix::Installation inst = make_inst()) : in(inst) {}
  static xtfix::Installation make_inst() {
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(4));
    return inst;
  }
  // The short circuit keeps the engine from being started on an installation that could not be
  // written; the error text then comes from in.error().
  bool start() { return in.ok() && in.start() == 0; }
  std::string dir() const { return in.db().dir; }
  int dt() const { return xl_dbase_no2dt(1); }
  // Writes the lines as a centre file and opens it with the first `depth` levels visible. The
  // result is the list slot, or -100 if the fixture file could not be written, which stands apart
  // from the -1 and -2 the tests expect from the engine. Repeated calls with the default name
  // replace the same file.
  int open(const std::vector<std::string>& lines, int depth, const std::string& name = "01center.mn1") {
    std::string error;
    if (!xtfix::write_centre_file(dir() + name, lines, &error)) return -100;
    return xl_center_openfile(dt(), depth, (dir() + name).c_str(), "Kozpont");
  }
};

// Reduces each visible row to its section number by cutting at the first space, so "1.2 FEJLEC #
// Alfejezet" becomes "1.2". A row without a space is kept whole, since find then gives npos.
std::vector<std::string> rows(int list) {
  std::vector<std::string> out;
  long n = xl_center_paracount(list);
  for (long r = 0; r < n; r++) {
    const char* t = xl_center_para(list, r);
    // A std::string must not be built from a null pointer, so a null row turns into a marker that
    // fails the comparison instead of crashing the test.
    std::string s = t ? t : "<null>";
    out.push_back(s.substr(0, s.find(' ')));
  }
  return out;
}

// Counts the slots in use. Taken before and after a failing open, the two counts must match, which
// shows that the failure did not keep a slot.
int open_lists() {
  int n = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++)
    if (xl_list_rec(s)->kind != XL_LIST_FREE) n++;
  return n;
}

// Depth limits what is visible, not what is loaded: the record's paracount stays 7 for every case,
// while rows() follows the visible count. Depths 3 and 4 agree because the deepest number, 1.2.1,
// has three parts.
TEST(CentreOpen, VisibleRowsByDepth) {
  struct Case {
    int depth;
    std::vector<std::string> want;
  } cases[] = {
      {0, {}},
      {1, {"1", "2"}},
      {2, {"1", "1.1", "1.2", "2", "2.1"}},
      {3, {"1", "1.1", "1.2", "1.2.1", "1.2.2", "2", "2.1"}},
      {4, {"1", "1.1", "1.2", "1.2.1", "1.2.2", "2", "2.1"}},
  };
  Env e;
  ASSERT_TRUE(e.start()) << e.in.error();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    int list = e.open(kTree, c.depth);
    ASSERT_GE(list, 0);
    EXPECT_EQ(xl_list_rec(list)->kind, XL_LIST_CENTER);
    EXPECT_EQ(xl_list_rec(list)->paracount, 7);
    EXPECT_EQ(rows(list), c.want);
    EXPECT_STREQ(xl_list_rec(list)->name, "Kozpont");
    EXPECT_STREQ(xl_list_rec(list)->title2, "Kozpont");
    xl_center_close(list);
  }
}

// xl_center_para gives the whole line in CWI-2 bytes. xl_center_str gives just the part after the
// # sign, with the @G4~ code dropped but the leading space kept.
TEST(CentreOpen, LineTextsAndPlainTitles) {
  Env e;
  ASSERT_TRUE(e.start()) << e.in.error();
  int list = e.open(kTree, 2);
  ASSERT_GE(list, 0);
  EXPECT_EQ(std::string(xl_center_para(list, 1)), xtfix::to_cwi2(kTree[1]));
  EXPECT_EQ(std::string(xl_center_str(list, 0)), xtfix::to_cwi2(" Első fejezet"));
  // A row past the end gives an empty string, not null.
  EXPECT_STREQ(xl_center_str(list, 99), "");
  // Every line end form is read: LF alone, CR LF, none at the end.
  std::string path = e.dir() + "mixed.mn1";
  ASSERT_TRUE(xttest::write_file(path, "1 FEJLEC # a\n2 FEJLEC # b\r\n3 FEJLEC # c"));
  int m = xl_center_openfile(e.dt(), 1, path.c_str(), "");
  ASSERT_GE(m, 0);
  EXPECT_EQ(rows(m), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_STREQ(xl_center_para(m, 2), "3 FEJLEC # c");
  // With an empty caption the title falls back to JOG, where the other opens in this group show
  // the caption they were given.
  EXPECT_STREQ(xl_list_rec(m)->title2, "JOG");
}

// An unreadable path is a failure, but an existing file with useless content still opens as a
// list. Its lines are counted, yet none is visible even at depth 4, because no line starts with a
// section number.
TEST(CentreOpen, BadFiles) {
  struct Case {
    const char* what;
    std::string bytes;  // "-": no file
    int rc;             // -2 failure, else the line count
  } cases[] = {
      {"missing", "-", -2},
      {"empty", "", 0},
      {"no numbers", "FEJLEC # cim\r\n\r\n\x01\x02\xFF", 3},
      {"binary without line ends", std::string(5000, '\x80'), 1},
  };
  Env e;
  ASSERT_TRUE(e.start()) << e.in.error();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = e.dir() + "bad.mn1";
    ::remove(path.c_str());
    // The "-" mark is needed because an empty string already means a file of zero bytes, which
    // must open with 0 lines.
    if (c.bytes != "-") {
      ASSERT_TRUE(xttest::write_file(path, c.bytes));
    }
    int before = open_lists();
    int list = xl_center_openfile(e.dt(), 4, path.c_str(), "x");
    if (c.rc == -2) {
      EXPECT_EQ(list, -2);
      EXPECT_EQ(open_lists(), before);
      continue;
    }
    ASSERT_GE(list, 0);
    // For the "no numbers" case the three lines are the title, the empty line and the last bytes,
    // which have no line end of their own.
    EXPECT_EQ(xl_list_rec(list)->paracount, c.rc);
    EXPECT_EQ(xl_center_paracount(list), 0);
    EXPECT_EQ(xl_center_type(list, 0, nullptr), -1);
    EXPECT_EQ(xl_center_bontogat(list, 0), -1);
    xl_center_close(list);
  }
  // The two entry points report a bad database index differently: -1 here and -2 from
  // xl_center_openfile.
  EXPECT_EQ(xl_center_open(-5, 1), -1);
  EXPECT_EQ(xl_center_openfile(-5, 1, "x", "x"), -2);
}

// The keyword is matched without regard to case, as "excel" shows, and FEJLEC wins even when it
// stands in the title after another keyword. An unknown keyword gives 0, which differs from the -1
// for a row that does not exist.
TEST(CentreItems, TypesOfLines) {
  struct Case {
    const char* line;
    int type;
  } cases[] = {
      {"1 FEJLEC # a", 1},
      {"1 CIMMUTATO 1, x # a", 2},
      {"1 SZUKITES 1,x,y # a", 3},
      {"1 SZOVEG 1, x # a", 4},
      {"1 SZOUPG 1, x # a", 5},  // no second title file
      {"1 DEMO 1, x # a", 5},
      {"1 excel 1, x # a", 6},
      {"1 WORD 1, x # a", 7},
      {"1 WWW 1, x # a", 8},
      {"1 POWERPOINT 1, x # a", 9},
      {"1 PROGRAM x # a", 10},
      {"1 MAIL x # a", 11},
      {"1 CENTER 1, x # a", 12},
      {"1 HELP 1, x # a", 13},
      {"1 PDF 1, x # a", 14},
      {"1 BITMAP 1, x # a", 15},
      {"1 WMF 1, x # a", 16},
      {"1 WORD 1, x # a FEJLEC b", 1},
      {"1 VALAMI 1, x # a", 0},
  };
  Env e;
  ASSERT_TRUE(e.start()) << e.in.error();
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  // Every line is numbered "1", so all are visible at depth 1 and row k is line k.
  int list = e.open(lines, 1);
  ASSERT_GE(list, 0);
  for (size_t k = 0; k < lines.size(); k++) {
    SCOPED_TRACE(cases[k].line);
    EXPECT_EQ(xl_center_type(list, (long)k, nullptr), cases[k].type);
  }
}

// Covers how the database number and file name are taken from a line. Of a list such as "1;2" the
// first number counts, and a suffix such as ":1a" stays in the name. PROGRAM and MAIL give a name
// without a database, and a heading succeeds with neither.
TEST(CentreItems, FileArguments) {
  struct Case {
    const char* line;
    int rc;
    int dbno;          // -1: not set
    const char* name;  // "" not set
  } cases[] = {
      {"1 WORD 1, level.doc # a", 0, 1, "level.doc"},
      {"1 PDF 1,kezikonyv.pdf # a", 0, 1, "kezikonyv.pdf"},
      {"1 SZOVEG 1;2,A10T0001.TV:1a # a", 0, 1, "A10T0001.TV:1a"},
      {"1 WWW 13, lap.htm # a", 0, 61, "lap.htm"},
      {"1 EXCEL 14, tabla.xls # a", -1, -1, ""},
      {"1 WORD 9, level.doc # a", -1, -1, ""},
      {"1 PROGRAM notepad # a", 0, -1, "notepad"},
      {"1 MAIL , info@example.invalid # a", 0, -1, "info@example.invalid"},
      {"1 MAIL # a", -1, -1, ""},
      {"1 FEJLEC # a", 0, -1, ""},
      {"1 WORD nincs # a", -1, -1, ""},
  };
  xtfix::Installation inst = Env::make_inst();
  // The line with number 13 is expected to resolve to database 61, so a database with that number
  // has to be installed.
  xtfix::Database d61 = xtopen::laws_db(2);
  d61.number = 61;
  d61.name = "Hatvanegy";
  d61.short_name = "H61";
  inst.databases.push_back(d61);
  Env e(inst);
  ASSERT_TRUE(e.start()) << e.in.error();
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  int list = e.open(lines, 1);
  ASSERT_GE(list, 0);
  for (size_t k = 0; k < lines.size(); k++) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.line);
    // Both outputs start with values that mean "not set", so a call that should leave them alone
    // can be told from one that fills them.
    int db = -1;
    char name[64] = "";
    EXPECT_EQ(xl_center_filename(list, (long)k, &db, name, sizeof name), c.rc);
    // The table holds database numbers as users write them, while the engine returns its own
    // index, so the expected number is converted first.
    EXPECT_EQ(db, c.dbno < 0 ? -1 : xl_dbase_no2dt(c.dbno));
    EXPECT_STREQ(name, c.name);
  }
  // Five bytes hold four characters and the terminator, so "level.doc" is cut to "leve" and the
  // call still succeeds. The null pointer shows that the database output is optional.
  char small[5];
  ASSERT_EQ(xl_center_filename(list, 0, nullptr, small, sizeof small), 0);
  EXPECT_STREQ(small, "leve");
}

// Opens each kind of line and checks the slot, or the error code and that no slot was kept. Row 4
// pairs databases "9;1" with two names: 9 is not installed, so the second pair opens A10T0004.TV.
// Row 3 names a chaining number that is not in the text, which opens all the same with chain 0.
TEST(CentreItems, OpeningItems) {
  Env e;
  ASSERT_TRUE(e.start()) << e.in.error();
  std::string error;
  xtfix::SavedSelection sel;
  sel.title = "Szukites";
  // One byte per title: documents 1 and 3, counted from zero, are selected, which is why row 5
  // expects {1, 3}.
  sel.bytes = {0, 1, 0, 1};
  char yymm[8];
  xl_dbase_cddate(e.dt(), yymm);
  // The engine's yymm text goes in front of the name on disk, while the centre line says just
  // szuk.s01.
  ASSERT_TRUE(xtfix::write_saved_selection(e.dir() + yymm + "szuk", 1, sel, false, &error));
  const std::vector<std::string> lines = {
      "1 FEJLEC # Fejezet",
      "1.1 CIMMUTATO 1, 01cimmut.mn1 # Cimmutato",
      "1.2 SZOVEG 1, A10T0002.TV # Szoveg",
      "1.3 SZOVEG 1, A10T0003.TV:7f # Lanc nelkul",
      "1.4 SZOVEG 9;1, A10T0099.TV;A10T0004.TV # Masodik adatbazis",
      "1.5 SZUKITES 1,01cimmut.mn1,szuk.s01 # Szukites",
      "1.6 WWW 1, lap.htm # Honlap",
      "1.7 DEMO 9, x # Demo",
      "1.8 SZOVEG 1, A10T0099.TV # Nincs",
      "1.9 SZUKITES 1,01cimmut.mn1,..\\..\\szuk.s01 # Kifele",
  };
  struct Case {
    long row;
    int rc;              // >= 0: a slot of `kind`
    int kind;
    const char* textname;
    std::vector<int> visible;  // title lists
  } cases[] = {
      {1, 0, XL_LIST_CIMMUT, "", {0, 1, 2, 3}},
      {2, 0, XL_LIST_TEXT, "A10T0002.TV", {}},
      {3, 0, XL_LIST_TEXT, "A10T0003.TV", {}},
      {4, 0, XL_LIST_TEXT, "A10T0004.TV", {}},
      {5, 0, XL_LIST_CIMMUT, "", {1, 3}},
      {6, -1, 0, "", {}},
      {7, -2, 0, "", {}},
      {0, -2, 0, "", {}},
      {8, -2, 0, "", {}},
      {9, -2, 0, "", {}},
  };
  int list = e.open(lines, 2);
  ASSERT_GE(list, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(lines[(size_t)c.row]);
    int before = open_lists();
    // Starts from a value no case expects, so the check for 0 proves that the call resets it, on
    // failure too.
    long chain = 123;
    int slot = xl_center_openline(list, c.row, &chain);
    EXPECT_EQ(chain, 0);
    if (c.rc < 0) {
      EXPECT_EQ(slot, c.rc);
      EXPECT_EQ(open_lists(), before);
      continue;
    }
    ASSERT_GE(slot, 0);
    // A successful open also makes the new slot the current list.
    EXPECT_EQ(xl_list_get_mt(), slot);
    EXPECT_EQ(xl_list_rec(slot)->kind, c.kind);
    if (c.kind == XL_LIST_CIMMUT) {
      std::vector<int> vis;
      for (long v = 0; v < xl_cimmut_paracount(slot); v++) {
        char name[64];
        xl_cimmut_textname(slot, v, name);
        // Skips the four characters "A10T"; atoi then stops at the dot, so "A10T0002.TV" gives 2
        // and, less one, document index 1.
        vis.push_back(atoi(name + 4) - 1);
      }
      EXPECT_EQ(vis, c.visible);
    } else {
      EXPECT_STREQ(xl_list_rec(slot)->textname, c.textname);
    }
    xl_list_close(slot);
  }
}

TEST(CentreItems, ChainingNumberFindsItsParagraph) {
  xtfix::Installation inst = Env::make_inst();
  // Appended to the document opened as A10T0002.TV, so the suffix ":2a" must lead to its last
  // paragraph, at index paracount - 1.
  inst.databases[0].documents[1].paragraphs.push_back({"@12a~Lancolt bekezdes"});
  Env e(inst);
  ASSERT_TRUE(e.start()) << e.in.error();
  int list = e.open({"1 SZOVEG 1, A10T0002.TV:2a # Szoveg"}, 1);
  ASSERT_GE(list, 0);
  long chain = 0;
  int slot = xl_center_openline(list, 0, &chain);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(chain, xl_text_paracount(slot) - 1);
}

// The steps run on one list and build on each other. A row is a position among the currently
// visible lines, so row 1 means 1.1 in the third step but 2 in the fifth, after section 1 was
// collapsed.
TEST(CentreTree, ExpandCollapseAndDescendants) {
  Env e;
  ASSERT_TRUE(e.start()) << e.in.error();
  int list = e.open(kTree, 1);
  ASSERT_GE(list, 0);
  struct Step {
    long row;
    int rc;
    std::vector<std::string> want;
  } steps[] = {
      {0, 0, {"1", "1.1", "1.2", "2"}},                   // expand 1: children only
      {2, 0, {"1", "1.1", "1.2", "1.2.1", "1.2.2", "2"}},  // expand 1.2
      {1, 0, {"1", "1.1", "1.2", "1.2.1", "1.2.2", "2"}},  // next line a sibling: nothing
      {0, 0, {"1", "2"}},                                  // collapse 1: every descendant
      {1, 0, {"1", "2", "2.1"}},
      {9, -1, {"1", "2", "2.1"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.row);
    EXPECT_EQ(xl_center_bontogat(list, s.row), s.rc);
    EXPECT_EQ(rows(list), s.want);
  }
  // After the steps section 1 is collapsed and section 2 is expanded, so the same output must
  // change from 0 to 1.
  int expanded = -1;
  EXPECT_EQ(xl_center_type(list, 0, &expanded), XL_CENTER_FEJLEC);
  EXPECT_EQ(expanded, 0);
  EXPECT_EQ(xl_center_type(list, 1, &expanded), XL_CENTER_FEJLEC);
  EXPECT_EQ(expanded, 1);

  // Descendants are counted at every level whether visible or not: section 1 is collapsed here and
  // still has 1.1, 1.2, 1.2.1 and 1.2.2.
  EXPECT_EQ(xl_center_parachildnum(list, 0), 4);
  EXPECT_EQ(xl_center_parachildnum(list, 1), 1);
  EXPECT_EQ(xl_center_parachildnum(list, 2), 0);
  // Descendants are numbered from 1 and indented five spaces for each level below the parent, so
  // 1.2.1, the third one, gets ten. Numbers outside 1 to 4 give an empty string.
  EXPECT_EQ(std::string(xl_center_parachildstr(list, 0, 1)), "     " + xtfix::to_cwi2("Második törvény"));
  EXPECT_EQ(std::string(xl_center_parachildstr(list, 0, 3)), "          " + xtfix::to_cwi2("Címmutató"));
  EXPECT_EQ(std::string(xl_center_parachildstr(list, 0, 2)), "     Alfejezet");
  EXPECT_EQ(std::string(xl_center_parachildstr(list, 0, 5)), "");
  EXPECT_EQ(std::string(xl_center_parachildstr(list, 0, 0)), "");
}

// The malformed number "1.x" makes the whole expansion fail, so even the well-formed 1.1 stays
// hidden and the descendant count is 0. No half-expanded section may be left behind.
TEST(CentreTree, BrokenDescendantLeavesBitsAlone) {
  Env e;
  ASSERT_TRUE(e.start()) << e.in.error();
  int list = e.open({"1 FEJLEC # a", "1.1 FEJLEC # b", "1.x FEJLEC # c", "10 FEJLEC # d"}, 1);
  ASSERT_GE(list, 0);
  EXPECT_EQ(rows(list), (std::vector<std::string>{"1", "10"}));
  EXPECT_EQ(xl_center_bontogat(list, 0), -1);
  EXPECT_EQ(rows(list), (std::vector<std::string>{"1", "10"}));
  EXPECT_EQ(xl_center_parachildnum(list, 0), 0);
  // "10" is no descendant of "1": expanding 10 touches nothing.
  EXPECT_EQ(xl_center_bontogat(list, 1), 0);
  EXPECT_EQ(rows(list), (std::vector<std::string>{"1", "10"}));
}

TEST(CentreOpen, OwnCentreAndNamedCentres) {
  Env e;
  ASSERT_TRUE(e.start()) << e.in.error();
  std::string error;
  ASSERT_TRUE(xtfix::write_centre_file(e.dir() + "01center.mn1", kTree, &error));
  ASSERT_TRUE(xtfix::write_centre_file(e.dir() + "01cent3.mn1", {"1 FEJLEC # x"}, &error));
  // Opens the database's own centre without a file name; it finds 01center.mn1, written above.
  int own = xl_center_open(e.dt(), 1);
  ASSERT_GE(own, 0);
  EXPECT_EQ(rows(own), (std::vector<std::string>{"1", "2"}));
  EXPECT_STREQ(xl_list_rec(own)->title2, "JOG");
  struct Case {
    const char* name;
    int ok;
    const char* caption;
  } cases[] = {
      {"01cent3.mn1", 1, "JOG"},
      {"nincsszam.mn1", 0, ""},
      {"77center.mn1", 0, ""},
      {"01/../01cent3.mn1", 0, ""},
      {"01hianyzik.mn1", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The leading digits of the name choose the database, so a name without digits or with an
    // uninstalled number fails. The path form fails although 01cent3.mn1 itself exists.
    int s = xl_center_opencenter(1, c.name);
    if (!c.ok) {
      EXPECT_LT(s, 0);
      continue;
    }
    ASSERT_GE(s, 0);
    EXPECT_STREQ(xl_list_rec(s)->title2, c.caption);
    xl_center_close(s);
  }
}

// Opening a database list writes a changed copy of the source and opens that copy. Lines for
// databases that are not installed become DEMO items, and a group listing the user's own
// databases, here number 81, is added at the end under a heading in the current language.
TEST(CentreOpen, DatabaseListCentre) {
  struct Case {
    int language;
    const char* heading;
  } cases[] = {
      {1, "100 FEJLEC # @G4~Saj\xA0t adatb\xA0zisok:"},
      {2, "100 FEJLEC # @G4~Own databases"},
      {3, "100 FEJLEC # @G4~Eigene Datenbank"},
  };
  xtfix::Installation inst = Env::make_inst();
  xtfix::Database own = xtopen::laws_db(2);
  own.number = 81;
  own.name = "Sajat";
  own.short_name = "SAJ";
  inst.databases.push_back(own);
  Env e(inst);
  ASSERT_TRUE(e.start()) << e.in.error();
  std::string src = e.in.written().root + "dblist.mn1";
  std::string error;
  ASSERT_TRUE(xtfix::write_centre_file(src, {"1 FEJLEC # Adatbazisok", "1.1 CIMMUTATO 1, 01cimmut.mn1 # Jog",
                                             "1.2 SZOVEG 9, A10T0001.TV # Hianyzo"},
                                       &error));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // This is a global of the engine, so it must be put back after the loop or later tests would
    // run in German.
    xl_language = c.language;
    char name[XL_PATHMAX + 1] = "";
    int s = xl_center_opendatabase(4, src.c_str(), name, "Adatbazisok");
    ASSERT_GE(s, 0);
    EXPECT_NE(std::string(name).find("$$$"), std::string::npos);
    // The record keeps the path of the source file, although the list was read from the generated
    // one returned in `name`.
    EXPECT_EQ(std::string(xl_list_rec(s)->centersrc), src);
    EXPECT_EQ(xl_list_rec(s)->dbase, 0);
    std::string text = xttest::file_text(name);
    char k[16];
    // The subsection number after "100." is the engine's index for database 81, not the number 81,
    // so it is looked up instead of written as a constant.
    snprintf(k, sizeof k, "%d", xl_dbase_no2dt(81));
    // In the DEMO line the first five characters of SZOVEG have given way to "DEMO ", which leaves
    // the G and keeps the line length. The installed 1.1 line is unchanged.
    std::string want = "1 FEJLEC # Adatbazisok\r\n1.1 CIMMUTATO 1, 01cimmut.mn1 # Jog\r\n"
                       "1.2 DEMO G 9, A10T0001.TV # Hianyzo\r\n" +
                       std::string(c.heading) + "\r\n100." + k +
                       " CIMMUTATO 81, 81cimmut.mn1 # @l150~Sajat\r\n";
    EXPECT_EQ(text, want);
    EXPECT_EQ(xl_center_type(s, 2, nullptr), XL_CENTER_DEMO);
    xl_center_close(s);
    ::remove(name);
  }
  xl_language = 1;
  char name[XL_PATHMAX + 1];
  // A missing source file gives -1 and no list.
  EXPECT_EQ(xl_center_opendatabase(1, (e.dir() + "nincs.mn1").c_str(), name, "x"), -1);
}

// The digit in @A1~ to @A3~ is the heading level. Collapsing a heading hides the deeper ones that
// follow, up to the next heading of the same or a higher level: for Elso that is Otodik, which
// leaves Elso, Otodik and Hatodik, so 3.
TEST(CentreSubtitles, CollapseAndExpandHeadings) {
  xtfix::Installation inst = Env::make_inst();
  xtfix::Document& d = inst.databases[0].documents[0];
  d.paragraphs = {{"@A1~Elso"}, {"@A2~Masodik"}, {"@A3~Harmadik"}, {"@A2~Negyedik"},
                  {"@A1~Otodik"}, {"@A2~Hatodik"}};
  Env e(inst);
  ASSERT_TRUE(e.start()) << e.in.error();
  int cim = xl_cimmut_open(e.dt(), 0);
  ASSERT_GE(cim, 0);
  int text = xl_text_opencimmut(cim, 0, 0xFFF2, 0xFFF2);
  ASSERT_GE(text, 0);
  // Counts visible headings by asking for position 0, 1, 2 and so on until the engine returns a
  // negative number.
  auto shown = [&]() {
    long n = 0;
    while (xl_text_alcimshow2num(text, n) >= 0) n++;
    return n;
  };
  long all = shown();
  ASSERT_EQ(all, 6);
  // Each collapse is undone before another heading is used, so a position among the visible
  // headings equals the position among all six. Reordering the steps would break that.
  struct Step {
    long n;
    long shown;
  } steps[] = {
      {0, 3},  // collapse Elso: its three deeper headings hidden
      {0, 6},  // expand it again
      {2, 6},  // Harmadik has no deeper successor: unchanged
      {1, 5},  // collapse Masodik: Harmadik hidden
      {1, 6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.n);
    EXPECT_EQ(xl_text_alcimkibont(text, s.n), 0);
    EXPECT_EQ(shown(), s.shown);
  }
  EXPECT_EQ(xl_text_alcimkibont(text, 99), -1);
  // A title list is not a text, so its slot is rejected as well as a heading number past the end.
  EXPECT_EQ(xl_text_alcimkibont(cim, 0), -1);
}

}  // namespace
