// Tests of the display form of paragraphs of a text opened from a fixture
// installation: expanded styles, include text with and without the cut mark,
// the short last paragraph, field extraction from a paragraph, failures and
// the cache.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "tests/fixture/fixture_texts2.h"
#include "tests/support/textenv.h"

namespace {

class MarkupParaTest : public ::testing::Test {
 protected:
  MarkupParaTest() : env(xtenv::one_db(xtfix::markup_database(1))) {}
  void SetUp() override {
    ASSERT_TRUE(env.ok) << env.error;
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
    xl_text_showallinclude(1);
    xl_text_showbirhat(1);
    slot = env.open(0, xtfix::kMarkupLaw);
    ASSERT_GE(slot, 0);
  }
  void TearDown() override {
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
  }
  // Display form of every visible paragraph, by the ordinal of its base record.
  std::map<long, std::string> shown() {
    std::map<long, std::string> out;
    liststru* l = xl_list_rec(slot);
    for (long v = 0; v < l->paracount; v++) {
      char rec[XL_PARASIZE];
      if (xl_text_paradata(slot, v, rec) != 0) break;
      parastru p;
      xl_para_decode(rec, &p);
      char* t = xl_text_para(slot, v);
      out[p.ordinal] = t ? t : "<null>";
    }
    return out;
  }
  std::string cwi(const std::string& s) { return xtfix::to_cwi2(s); }
  xtenv::TextEnv env;
  int slot = -1;
};

TEST_F(MarkupParaTest, DisplayFormsOfTheLaw) {
  xl_text_showbhinclude(2, 0, 0);  // kind-1 includes on, no cut
  ASSERT_EQ(xl_text_reopen(slot), 0);
  std::map<long, std::string> s = shown();
  std::vector<std::string> inc = xtfix::markup_include_lines();
  struct Want {
    long para;
    std::string text;
  } wants[] = {
      {xtfix::kLawHeading, "@Zfejezetcim~@M2~@G6~@b120~@a120~@A2~@A1~I. Fejezet"},
      {xtfix::kLawInclude, "@j1,2005,1,0~" + cwi(inc[0])},
      {xtfix::kLawStyle99, "@Zvonal~Vonal"},
      {xtfix::kLawStyle10b, cwi("@Ztablazat~@M1~@Zfocim~@M2~@G4~@b120~@a120~Táblázat címe")},
      {xtfix::kLawLast, "@2fff2fff2~@N%~"},
      {xtfix::kLawVersion3, "@2dd25fff1~" + cwi("@1a1~@0b3~1. § harmadik változat")},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.para);
    ASSERT_TRUE(s.count(w.para));
    EXPECT_EQ(s[w.para], w.text);
  }
  EXPECT_EQ(s.count(xtfix::kLawVersion1), 0u) << "an old version is not in the newest state";
  EXPECT_EQ(s.count(xtfix::kLawMarker), 0u) << "markers hide when every include is in line";
  EXPECT_NE(s[xtfix::kLawTitle].find("@Zfocim~@M2~@G4~@b120~@a120~@A1~"), std::string::npos);
}

TEST_F(MarkupParaTest, CutMarkWhileTheKindOneSwitchIsOne) {
  xl_text_showbhinclude(1, 0, 0);
  ASSERT_EQ(xl_text_reopen(slot), 0);
  std::map<long, std::string> s = shown();
  std::string line0 = cwi(xtfix::markup_include_lines()[0]);
  ASSERT_TRUE(s.count(xtfix::kLawInclude));
  EXPECT_EQ(s[xtfix::kLawInclude], "@j1,2005,1,0~" + line0.substr(0, line0.find("@!~")));
}

TEST_F(MarkupParaTest, FieldsFromTheDisplayForm) {
  ASSERT_EQ(xl_text_reopen(slot), 0);
  std::map<long, std::string> s = shown();
  // Visible index of the footnote paragraph: nothing before it is hidden.
  long v = xtfix::kLawFootnotes;
  EXPECT_STREQ(xl_get_bori(slot, nullptr, v, 1, 'B', 0, 0), (" " + cwi("lábjegyzet egy") + " ").c_str());
  EXPECT_STREQ(xl_get_bori(slot, nullptr, v, 2, 'B', 0, 1),
               (" " + cwi("kettő @G4~vastag@G0~ lábjegyzet") + " ").c_str());
  EXPECT_STREQ(xl_get_bori(slot, nullptr, v, 3, 'B', 0, 0), "  ");
  EXPECT_EQ(xl_text_lancolasiname(slot, xl_list_rec(slot)->paracount - 4), 0xa1);
}

TEST_F(MarkupParaTest, FailuresAndCache) {
  liststru* l = xl_list_rec(slot);
  EXPECT_EQ(xl_text_para(slot, l->paracount), nullptr);
  EXPECT_EQ(xl_parapos, -1);
  EXPECT_EQ(xl_text_para(slot, -1), nullptr);
  char* a = xl_text_para(slot, 1);
  ASSERT_NE(a, nullptr);
  std::string first = a;
  EXPECT_EQ(xl_parapos, 1);
  // Served from the cache: the same text even after the buffer is overwritten.
  memset(para_puff, 'Z', 100);
  EXPECT_EQ(std::string(xl_text_para(slot, 1)), first);
  EXPECT_EQ(xl_text_para(XL_LISTMAX_HARD + 1, 0), nullptr);
}

TEST_F(MarkupParaTest, MissingIncludeFileFailsTheParagraph) {
  xl_text_showbhinclude(2, 0, 0);
  ASSERT_EQ(xl_text_reopen(slot), 0);
  std::map<long, std::string> before = shown();
  ASSERT_TRUE(before.count(xtfix::kLawInclude));
  xl_list_clearbuffers(slot);
  IO_FILE* saved = xl_inclfile[XL_INCL_1];
  xl_inclfile[XL_INCL_1] = nullptr;
  std::map<long, std::string> after = shown();
  xl_inclfile[XL_INCL_1] = saved;
  EXPECT_EQ(after[xtfix::kLawInclude], "<null>");
  EXPECT_EQ(after[xtfix::kLawHeading], before[xtfix::kLawHeading]);
}

TEST_F(MarkupParaTest, DeflatedIncludeTextOfNewerDatabases) {
  // The same include line, kept as a DEFLATE stream as databases of types
  // above 80 keep them; the database is taken as such a one.
  xl_text_showbhinclude(2, 0, 0);
  ASSERT_EQ(xl_text_reopen(slot), 0);
  std::vector<std::string> lines = xtfix::markup_include_lines();
  std::vector<long> offsets;
  std::string inc = xtfix::deflated_include_file(lines, &offsets);
  ASSERT_EQ(offsets[0], 0);
  xtenv::write_file(env.w.databases[0].data_dir + xtfix::include_name(1, 1), inc);
  int db = env.dbase(1);
  int type = dbaset[db]->type;
  dbaset[db]->type = 81;
  xl_list_clearbuffers(slot);
  std::map<long, std::string> s = shown();
  dbaset[db]->type = type;
  EXPECT_EQ(s[xtfix::kLawInclude], "@j1,2005,1,0~" + cwi(lines[0]));
}

}  // namespace
