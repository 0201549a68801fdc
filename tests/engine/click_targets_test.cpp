// Click targets of a law text: the click map of every kind with its
// ordinals, clicks on footnote marks, cross references (with and without a
// section) and multi-target links, the open footnote, footnote fields,
// masking, footnote contents for hit marking and the small text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_click.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/textenv.h"

namespace {

struct Env : xtenv::OpenedText {
  Env() : OpenedText(xtfix::click_db()) {}
};

std::vector<char> map_of(int text, int lbj, long para, std::string* shown) {
  std::vector<char> map(XL_CLICKMAP, 9);
  *shown = xl_text_kerhiv(text, lbj, para, map.data());
  return map;
}

TEST(ClickMap, KindsAndOrdinalsPerByte) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  struct Case {
    const char* what;
    long para;
    const char* at;  // the byte checked: start of this text in the paragraph
    int nth;         // its occurrence (1 first)
    int offset;      // from the start of that text
    int kind;
    int ordinal;
  } cases[] = {
      {"first footnote mark", 2, "@B", 1, 0, 1, 1},
      {"the B after the mark is no target", 2, "@B", 1, 1, 0, 0},
      {"second footnote mark", 2, "@B", 2, 0, 1, 2},
      {"plain text", 2, "Sz", 1, 0, 0, 0},
      {"first cross reference starts at its @C", 3, "@C", 1, 0, 2, 1},
      {"inside the first cross reference", 3, "@C", 1, 4, 2, 1},
      {"second cross reference", 3, "@C", 2, 3, 2, 2},
      {"the bytes after @D are no target", 3, "@D", 1, 2, 0, 0},
      {"multi-target link", 4, "@g", 1, 2, 6, 1},
      {"the bytes after @h are no target", 4, "@h", 1, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string shown;
    std::vector<char> map = map_of(e.text, 0, c.para, &shown);
    size_t pos = std::string::npos, from = 0;
    for (int k = 0; k < c.nth; k++) {
      pos = shown.find(c.at, from);
      ASSERT_NE(pos, std::string::npos);
      from = pos + 1;
    }
    pos += static_cast<size_t>(c.offset);
    EXPECT_EQ(map[2 * pos], c.kind);
    EXPECT_EQ(map[2 * pos + 1], c.ordinal);
    // Bytes past the text are not touched.
    EXPECT_EQ(map[2 * shown.size()], 9);
  }
}

TEST(Click, FootnoteReferenceAndLink) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  struct Case {
    const char* what;
    long para;
    const char* at;
    int nth;
    int kind;
    const char* target;
    const char* section;
    int item;
  } cases[] = {
      {"reference with a section", 3, "@C", 1, 2, "A10T0002.TV", "3", 0},
      {"reference without a section", 3, "@C", 2, 2, "A10T0003.TV", "", 0},
      {"link", 4, "@g", 1, 6, "", "", 1},
      {"plain text", 6, "Egy", 1, 0, "", "", 0},
      {"footnote", 2, "@B", 2, 1, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string shown;
    map_of(e.text, 0, c.para, &shown);
    size_t pos = std::string::npos, from = 0;
    for (int k = 0; k < c.nth; k++) {
      pos = shown.find(c.at, from);
      ASSERT_NE(pos, std::string::npos);
      from = pos + 1;
    }
    char target[XL_CLICKTARGET] = "x", section[XL_CLICKTARGET] = "x";
    int item = 0;
    EXPECT_EQ(xl_text_kattintas(e.text, 0, c.para, (long)pos, target, section, &item), c.kind);
    EXPECT_STREQ(target, c.target);
    EXPECT_STREQ(section, c.section);
    EXPECT_EQ(item, c.item);
  }
  // The last click opened the second footnote of paragraph 2.
  EXPECT_EQ(xl_list_rec(e.text)->lbjpara, 2);
  EXPECT_EQ(xl_list_rec(e.text)->lbjno, 2);
  EXPECT_EQ(std::string(xl_text_1lbj(e.text)), " 2. l\xA0" "bjegyzet ");
  // Out of range and bad lists give nothing.
  EXPECT_EQ(xl_text_kattintas(e.text, 0, 6, 100000, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(xl_text_kattintas(-1, 0, 6, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(xl_text_kerhiv(63, 0, 0, nullptr), "");
}

TEST(Click, FootnoteWithNestedFields) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  std::string shown;
  map_of(e.text, 0, 2, &shown);
  EXPECT_EQ(xl_text_kattintas(e.text, 0, 2, (long)shown.find("@B"), nullptr, nullptr, nullptr), 1);
  // The open footnote keeps its fields; the field reader only its own level.
  EXPECT_EQ(std::string(xl_text_1lbj(e.text)), " 1. l\xA0" "bjegyzet@F~sor ");
  EXPECT_EQ(std::string(xl_text_paraxlbj(e.text, 2, 0)), " 1. l\xA0" "bjegyzetsor ");
  EXPECT_EQ(std::string(xl_text_paraxlbj(e.text, 2, 1)), " 2. l\xA0" "bjegyzet ");
  std::string none = xl_text_paraxlbj(e.text, 2, 2);
  ASSERT_EQ(none.size(), 2u);  // no such footnote: its third character is the end
  // A text without an open footnote.
  xl_list_rec(e.text)->lbjpara = -1;
  EXPECT_STREQ(xl_text_1lbj(e.text), "");
}

TEST(Footnotes161, RewritingOnlyForTheType) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  const char* lbj = " egy ketto harom ";
  EXPECT_EQ(xl_text_lbj_pecs161(e.text, lbj), lbj);  // type 60: unchanged
  int dbase = xl_list_rec(e.text)->dbase;
  int keep = dbaset[dbase]->type;
  dbaset[dbase]->type = 161;
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {" egy ketto harom ", "egy ketto harom "},
      {" Lasd@Bx~ itt ", "Lasd@Bx~ itt "},
      // A numbered word whose leading part does not come again: the
      // footnote is given unchanged.
      {" Bekezdes12. vege ", " Bekezdes12. vege "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(xl_text_lbj_pecs161(e.text, c.in), c.want) << c.in;
  dbaset[dbase]->type = keep;
}

TEST(SubjectWords, ParagraphAndDatabaseCounts) {
  xtfix::Database db = xtfix::click_db();
  db.documents[0].paragraphs[6].markup = "@0a6~Szoveg@y5~ es @y7~ meg @y40~";
  xtenv::TextEnv env(xtenv::one_db(db));
  ASSERT_TRUE(env.ok) << env.error;
  int text = env.open(0, 0);
  ASSERT_GE(text, 0);
  std::vector<char> map(8, 9);
  ASSERT_EQ(xl_tszo_paratszo(text, 6, map.data(), 8), 0);
  EXPECT_EQ(map, (std::vector<char>{0, 0, 0, 0, 0, 1, 0, 1}));  // 40 is beyond the map
  ASSERT_EQ(xl_tszo_paratszo(text, 2, map.data(), 8), 0);
  EXPECT_EQ(map, std::vector<char>(8, 0));
  EXPECT_EQ(xl_tszo_paratszo(text, 99, map.data(), 8), -1);
  EXPECT_EQ(xl_tszo_paratszo(-1, 6, map.data(), 8), -1);
  // The database's number of subject words: records of its pointer file.
  EXPECT_EQ(xl_tszo_numall2(text), -1);
  xtenv::write_file(env.w.databases[0].dir + "01mutato.ptr", std::string(12, '\0'));
  EXPECT_EQ(xl_tszo_numall2(text), 3);
}

TEST(TextHelpers, MaskingCountsAndBlanks) {
  struct Mask {
    const char* in;
    const char* out;
  } masks[] = {
      {"ab@Cx~cd", "ab@@@@cd@@ "},
      {"@B1@F~2~z", "@@@@@@@@z@@ "},
      {"", "@@ "},
  };
  for (const Mask& m : masks) {
    char out[64];
    EXPECT_STREQ(xl_boritektakar(m.in, out), m.out) << m.in;
    EXPECT_EQ(strlen(out), strlen(m.in) + 3);
  }
  EXPECT_EQ(xl_boricount("123abc"), 123);
  EXPECT_EQ(xl_boricount("abc"), 0);
  EXPECT_EQ(xl_boricount(""), 0);
  char blanks[200];
  EXPECT_STREQ(xl_space(3, blanks), "   ");
  EXPECT_EQ(strlen(xl_space(127, blanks)), 127u);
  EXPECT_STREQ(xl_space(128, blanks), "");
  EXPECT_STREQ(xl_space(-1, blanks), "");
}

TEST(TextHelpers, NextFootnoteContent) {
  const char* text = "x@Babc@F~d~y@Bdef~";
  char out[64];
  long at = xl_kivagegypara(text, 0, out);
  EXPECT_EQ(at, 3);
  EXPECT_STREQ(out, "ABC@F~D");
  at = xl_kivagegypara(text, at, out);
  EXPECT_EQ(at, 14);
  EXPECT_STREQ(out, "DEF");
  EXPECT_EQ(xl_kivagegypara(text, at, out), -1);
  EXPECT_EQ(xl_kivagegypara(text, 1000, out), -1);
}

TEST(Automatic, DownloadHooksDoNothing) {
  char out[8] = "x";
  EXPECT_EQ(xl_qiro_figyel("kérés", out), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(xl_qiro_isautodl(1), 0);
}

}  // namespace
