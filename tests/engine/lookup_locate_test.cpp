// Title look-ups by file name (strict and loose, four- and five-digit
// numbers, issuers missing from the areas-of-law list), by year and number
// with the title's extra text, by identifier, the file-name parts of title
// lines and open texts, and the source and identifier fields of a text.
// Each case builds its installation with the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_kibo.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/textenv.h"

namespace {

xtfix::Document doc(const std::string& name, const std::string& extra,
                    const std::string& ident = "") {
  xtfix::Document d;
  d.file_name = name;
  d.title = "Cim " + name + " ";
  d.extra = extra;
  d.kind = 1;
  d.identifier = ident;
  d.paragraphs.push_back({"@0a~Szoveg"});
  return d;
}

// Database 1 with the issuers TV (kind T and no letter) and KR (kind K).
xtfix::Database numbers_db(int number = 1) {
  xtfix::Database db;
  db.number = number;
  db.name = "Jog";
  db.short_name = "J";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  db.areas.push_back({2, 0, "KR", "Kormányrendelet", "Rendeletek"});
  db.areas.push_back({3, 0, "TV", "0", "Számozott"});
  db.documents = {doc("A10T0001.TV", "elso"),        doc("A05T9999.TV", "kilencezer"),
                  doc("A0510000.TV", "tizezer"),     doc("A05K0012.KR", "rendelet", "32005l0044"),
                  doc("A05X0003.ZZ", "ismeretlen"),  doc("998T0004.TV", "regi")};
  return db;
}

TEST(Locate, ByFileNameStrictAndLoose) {
  xtenv::TextEnv env(xtenv::one_db(numbers_db()));
  ASSERT_TRUE(env.ok) << env.error;
  int d = env.dbase(1);
  struct Case {
    const char* name;
    int strict;
    int want;
  } cases[] = {
      {"A10T0001.TV", 1, 0},
      {"a05t9999.tv", 1, 1},   // upper-cased first
      {"A05T9999.TV", 0, 1},
      {"A0510000.TV", 1, 2},   // five digits: year, number and issuer alone
      {"A05K0012.KR", 1, 3},
      {"A05X0003.ZZ", 1, -1},  // issuer not in the areas list: not found when strict
      {"A05X0003.ZZ", 0, 4},   // loose: compared by file name
      {"998T0004.TV", 1, 5},
      {"A05T0404.TV", 1, -1},
      {"A05K9999.TV", 1, -1},  // number and year agree, kind letter does not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char name[32];
    snprintf(name, sizeof name, "%s", c.name);
    char line[512] = "unchanged";
    int file = 0;
    int t = xl_cimmut_locate(d, name, line, sizeof line, &file, c.strict);
    EXPECT_EQ(t, c.want);
    if (c.want >= 0) {
      EXPECT_EQ(std::string(line), env.doc(0, c.want).title_line);
      EXPECT_EQ(file, 1);
    }
    for (char* p = name; *p; p++) EXPECT_FALSE(*p >= 'a' && *p <= 'z');
  }
  // A name in the shared line buffer is not overwritten by the scan.
  strcpy(para_puff, "A05X0003.ZZ");
  EXPECT_EQ(xl_cimmut_locate(d, para_puff, nullptr, 0, nullptr, 0), 4);
  // The work files of the look-up are gone.
  EXPECT_EQ(xl_cimmut_locate(d, "A10T0001.TV", nullptr, 0, nullptr, 1), 0);
  EXPECT_EQ(xl_cimmut_locate(-1, "A10T0001.TV", nullptr, 0, nullptr, 1), -1);
}

TEST(Locate, TypesAboveSeventyThreeReadBlocks) {
  xtfix::Database db = numbers_db();
  for (int k = 0; k < 20; k++) {
    char name[32];
    snprintf(name, sizeof name, "A09T%04d.TV", 100 + k);
    db.documents.push_back(doc(name, "tobb"));
  }
  xtfix::Installation inst;
  inst.databases.push_back(db);
  xtopen::Installed installed(inst);
  ASSERT_TRUE(installed.ok()) << installed.error();
  // The same titles as a type-80 title index: lines in DEFLATE blocks of 16.
  db.type = 80;
  std::vector<xtfix::ExpectedTitleRecord> recs;
  std::string error;
  ASSERT_TRUE(xtfix::write_title_index(db, installed.db().dir, &recs, &error)) << error;
  ASSERT_EQ(installed.start(), 0);
  int d = xl_dbase_no2dt(1);
  ASSERT_EQ(xl_dbase_type(d), 80);
  char line[512];
  EXPECT_EQ(xl_cimmut_locate(d, "A09T0119.TV", line, sizeof line, nullptr, 1), 25);
  EXPECT_EQ(std::string(line).substr(0, recs[25].line.size()), recs[25].line);
  EXPECT_EQ(xl_cimmut_locate(d, "A0510000.TV", nullptr, 0, nullptr, 1), 2);
  EXPECT_EQ(xl_cimmut_locate(d, "A05X0003.ZZ", nullptr, 0, nullptr, 0), 4);
  // No temporary block file is left behind.
  for (const std::string& n : xtopen::leftovers(installed.written().write_dir))
    EXPECT_EQ(n.find("$$$"), std::string::npos) << n;
}

TEST(Locate, TitleByYearAndNumberInScope) {
  xtfix::Installation inst;
  inst.databases.push_back(numbers_db(1));
  xtfix::Database second = xtfix::companion_db(8, {"A07T0070.TV"});
  second.references = {1};
  inst.databases.push_back(second);
  xtenv::TextEnv env(inst);
  ASSERT_TRUE(env.ok) << env.error;
  int list1 = xl_cimmut_open(env.dbase(1), 0);
  int list8 = xl_cimmut_open(env.dbase(8), 0);
  ASSERT_GE(list1, 0);
  ASSERT_GE(list8, 0);
  struct Case {
    const char* what;
    int list;
    int year;
    long number;
    const char* ext;
    int kind;
    int scope;
    const char* want;
  } cases[] = {
      {"own database", list1, 2005, 9999, "TV", 'T', 0, "kilencezer"},
      {"own database, scope 2", list1, 2005, 10000, "TV", 0, 2, "tizezer"},
      {"not in the own database", list8, 2005, 9999, "TV", 'T', 0, ""},
      {"reference databases", list8, 2005, 12, "KR", 'K', 3, "rendelet"},
      {"databases 1, 8 and 2", list1, 2007, 70, "TV", 'T', 1, "kivonat 1"},
      {"nowhere", list1, 2007, 71, "TV", 'T', 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char ext[8], out[64] = "x";
    snprintf(ext, sizeof ext, "%s", c.ext);
    EXPECT_EQ(xl_cimmut_locatetitle(c.list, c.year, c.number, ext, c.kind, out, sizeof out, c.scope), 0);
    EXPECT_STREQ(out, c.want);
  }
  char ext[] = "TV", small[5];
  xl_cimmut_locatetitle(list1, 2005, 9999, ext, 'T', small, sizeof small, 0);
  EXPECT_STREQ(small, "kile");  // cut to the size
}

TEST(Locate, IdentifierAndTitleLineNames) {
  xtenv::TextEnv env(xtenv::one_db(numbers_db()));
  ASSERT_TRUE(env.ok) << env.error;
  char name[XL_FNAMELEN] = "x";
  int row = -5;
  EXPECT_EQ(xl_celex2fname(env.dbase(1), "32005L0044", name, &row), 0);
  EXPECT_STREQ(name, "A05K0012.KR");
  EXPECT_EQ(row, env.doc(0, 3).area_row);
  EXPECT_EQ(xl_celex2fname(env.dbase(1), "32099L0001", name, &row), -1);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(row, -1);

  int list = xl_cimmut_open(env.dbase(1), 0);
  ASSERT_GE(list, 0);
  char out[XL_FNAMELEN];
  EXPECT_STREQ(xl_cimmut_textname(list, 1, out), "A05T9999.TV");
  EXPECT_STREQ(xl_cimmut_textname(list, 99, out), "");
  int year, kind, order;
  long number;
  char ext[XL_EXTLEN];
  ASSERT_EQ(xl_cimmut_nummer(list, 2, &year, &number, ext, &kind, &order), 0);
  EXPECT_EQ(year, 2005);
  EXPECT_EQ(number, 10000);
  EXPECT_STREQ(ext, "TV");
  EXPECT_EQ(order, 2);  // the TV line without a kind letter
  ASSERT_EQ(xl_cimmut_nummer(list, 3, &year, &number, ext, &kind, &order), 0);
  EXPECT_EQ(kind, 'K');
  EXPECT_EQ(order, 1);

  int text = env.open(0, 1);
  ASSERT_GE(text, 0);
  ASSERT_EQ(xl_text_nummer(text, &year, &number, ext, &kind, &order), 0);
  EXPECT_EQ(number, 9999);
  EXPECT_EQ(order, 0);
  EXPECT_EQ(xl_text_nummer(list, &year, &number, ext, &kind, &order), -1);
}

// Issuer rows by abbreviation and kind letter, and by the issuer code of an
// extension; "X" is no letter and is looked up as "0".
TEST(Issuers, RowsByAbbreviationAndKindLetter) {
  xtenv::TextEnv env(xtenv::one_db(numbers_db()));
  ASSERT_TRUE(env.ok) << env.error;
  int list = xl_cimmut_open(env.dbase(1), 0);
  ASSERT_GE(list, 0);
  ASSERT_EQ(xl_DT, env.dbase(1));
  struct Case {
    const char* abbr;
    int kind;
    int row;
    const char* name;  // UTF-8, of the row found
  } cases[] = {
      {"TV", 'T', 0, "Törvények"},  {"tv", 'T', 0, "Törvények"}, {"TV", '0', 2, "Számozott"},
      {"TV", 'X', 2, "Számozott"},  {"TV", 0, 2, "Számozott"},    {"KR", 'K', 1, "Rendeletek"},
      {"KR", 'X', -1, ""},          {"ZZ", 'T', -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.abbr) + " " + (char)(c.kind ? c.kind : '-'));
    char abbr[8];
    std::strcpy(abbr, c.abbr);
    EXPECT_EQ(xl_kibo2sorrend(abbr, c.kind), c.row);
    EXPECT_STREQ(abbr, std::string(c.abbr) == "tv" ? "TV" : c.abbr);  // upper-cased in place
    char name[64] = "x", out[64] = "x", letter = 'x';
    EXPECT_EQ(xl_kibo_keres(c.abbr, c.kind, name, out, &letter, 63), c.row);
    EXPECT_STREQ(name, xtfix::to_cwi2(c.name).c_str());
    EXPECT_STREQ(out, c.row < 0 ? "" : c.abbr[0] == 'K' ? "KR" : "TV");
    EXPECT_EQ(letter, c.row < 0 ? 0 : c.row == 2 ? '0' : c.abbr[0] == 'K' ? 'K' : 'T');
  }
  // The names are cut to the length.
  char name[8], out[8], letter;
  EXPECT_EQ(xl_kibo_keres("KR", 'K', name, out, &letter, 4), 1);
  EXPECT_STREQ(name, "Rend");

  // The issuer order of a file name uses the same rule.
  struct Name {
    const char* name;
    int order;
  } names[] = {{"A05T0001.TV", 0}, {"A05X0001.TV", 2}, {"A0510000.TV", 2}, {"A05K0001.KR", 1},
               {"A05X0001.KR", -1}};
  for (const Name& n : names) {
    int year, kind, order = -5;
    long number;
    char ext[XL_EXTLEN];
    EXPECT_EQ(xl_fname2nummer(n.name, &year, &number, ext, &kind, &order), 0);
    EXPECT_EQ(order, n.order) << n.name;
  }

  // A list the caller keeps open stays open; one opened for the look-up is
  // closed again.
  char tv[] = "TV";
  EXPECT_EQ(xl_kibo2sorrend(tv, 'T'), 0);
  EXPECT_EQ(xl_jogter_isopen(), 0);
  ASSERT_EQ(xl_jogter_openfgv(env.dbase(1)), 3);
  EXPECT_EQ(xl_kibo2sorrend(tv, 'K'), -1);
  EXPECT_EQ(xl_jogter_isopen(), 1);
  xl_jogter_close();
}

// The areas-of-law list as its lines are described, bytes written here:
// "#" comments and empty lines (CR LF or a bare LF) are skipped and not
// counted; an issuer extension is a word of the code page, accented letters
// too (looked up upper-cased, as the callers give it); a line without its
// extension and kind word does not parse, and only that is reported.
TEST(Issuers, ListLinesAsTheFormatHasThem) {
  xtfix::Installation i;
  i.databases.push_back(xtopen::laws_db(1));
  xtopen::Installed inst(i);
  ASSERT_TRUE(inst.ok()) << inst.error();
  ASSERT_TRUE(xttest::write_file(inst.db().dir + "01jogter.dat",
                                 "# ter\xA7letek\r\n"
                                 "1.0 TV T\x94rv\x82ny T\x94rv\x82nyek\r\n"
                                 "\r\n"
                                 "2.0 \xA0" "BC K \x8Fllami\r\n"
                                 "\n"
                                 "KR K Rendeletek\n"
                                 "4.0 ZZ\r\n"
                                 "5.0 UT U Ut\xA0na\r\n"));
  AppDouble app;
  ASSERT_EQ(inst.start(), 0);
  int dbase = xl_dbase_no2dt(1);
  ASSERT_GE(dbase, 0);
  struct Case {
    const char* ext;
    int kind;
    int row;
  } cases[] = {
      {"TV", 'T', 0}, {"\x8F" "BC", 'K', 1}, {"\x8F" "BC", 0, 1}, {"KR", 'K', 2}, {"TV", 'K', -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    EXPECT_EQ(xl_kibo_row(dbase, c.ext, c.kind), c.row);
  }
  // Only the line that does not parse was reported, once, by its number
  // among the file's lines.
  EXPECT_EQ(app.calls.size(), 1u);
  EXPECT_EQ(app.count_text("a(z) 7. sora hib"), 1);
}

TEST(HeaderFields, SourceNoteAndIdentifier) {
  xtfix::Installation inst;
  inst.databases.push_back(xtfix::click_db(50));
  xtfix::Database q = xtfix::click_db(61);
  q.documents[0].paragraphs[0].markup = "@0a0~@30,Magyar#English#Deutsch~Fejlec";
  inst.databases.push_back(q);
  xtenv::TextEnv env(inst);
  ASSERT_TRUE(env.ok) << env.error;
  int t50 = env.open(0, 0);
  ASSERT_GE(t50, 0);
  char out[64];
  EXPECT_STREQ(xl_text_forrasstr(t50, out, sizeof out), "Forras\r\nmasodik sor");
  EXPECT_STREQ(xl_text_forrasstr(t50, out, 7), "Forras");
  EXPECT_STREQ(xl_text_celexstr(t50, out, sizeof out), "32005L0044");
  EXPECT_STREQ(xl_text_celexstr(t50, out, 4), "320");
  int plain = env.open(0, 1);
  ASSERT_GE(plain, 0);
  EXPECT_STREQ(xl_text_forrasstr(plain, out, sizeof out), "");
  EXPECT_STREQ(xl_text_celexstr(plain, out, sizeof out), "");

  int t61 = env.open(1, 0);
  ASSERT_GE(t61, 0);
  const char* want[] = {"Magyar", "English", "Deutsch"};
  for (int lang = 1; lang <= 3; lang++) {
    xl_language = lang;
    EXPECT_STREQ(xl_text_forrasstr(t61, out, sizeof out), want[lang - 1]);
  }
  xl_language = 1;
  EXPECT_STREQ(xl_text_celexstr(t61, out, sizeof out), "");  // database 61 has none
}

}  // namespace
