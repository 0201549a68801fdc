// Layout of the paragraphs of a fixture law as the engine delivers them in
// display markup (every markup field the writer knows): each paragraph lays
// out, the heading, the picture, the court-decision note and the footnote
// marks come out as their codes ask.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_workfiles.h"
#include "tests/fixture/fixture_texts2.h"
#include "tests/support/textenv.h"
#include "tests/views/layout_testutil.h"

namespace {

class LayoutFixtureTest : public ::testing::Test {
 protected:
  LayoutFixtureTest() : env(xtenv::one_db(xtfix::markup_database(1))) {}
  void SetUp() override {
    ASSERT_TRUE(env.ok) << env.error;
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
    xl_text_showbirhat(1);
    slot = env.open(0, xtfix::kMarkupLaw);
    ASSERT_GE(slot, 0);
  }
  void TearDown() override {
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
  }
  // Display text of every visible paragraph, by its stored ordinal.
  std::map<long, std::string> texts() {
    std::map<long, std::string> out;
    liststru* l = xl_list_rec(slot);
    for (long v = 0; v < l->paracount; v++) {
      char rec[XL_PARASIZE];
      if (xl_text_paradata(slot, v, rec) != 0) break;
      parastru p;
      xl_para_decode(rec, &p);
      char* t = xl_text_para(slot, v);
      if (t) out[p.ordinal] = t;
    }
    return out;
  }
  xtenv::TextEnv env;
  int slot = -1;
};

TEST_F(LayoutFixtureTest, EveryParagraphLaysOutByItsKind) {
  std::map<long, std::string> all = texts();
  ASSERT_GE(all.size(), 10u);
  for (const auto& kv : all) {
    SCOPED_TRACE(kv.first);
    xtlay::View view(400, HK_JOGSZAB);
    view.host.bitmaps["/res/nincskep.bmp"] = {32, 32};
    view.set(kv.second);
    view.fresh_ring();
    int rows = 0;
    switch (scanres.kind) {
      case PARA_TEXT:
        EXPECT_GT(process_text(kv.first, 1, 0, 400, 1, 1, 0, &rows), 0);
        EXPECT_GE(rows, 1);
        break;
      case PARA_PICT: EXPECT_GE(process_pict(kv.first, 1, 0, 1, 0), 10); break;
      case PARA_ZARO: EXPECT_EQ(process_zaro(kv.first, 1, 0, 1, 0), 40); break;
      default: EXPECT_EQ(process_table(scanres.kind, kv.first, 1, 0, 1, 0), 0); break;
    }
    EXPECT_EQ(view.ring[0].para, kv.first);
    // Rows of text cover the paragraph from its start to its end.
    if (scanres.kind == PARA_TEXT) {
      std::vector<tagSorKezdet> r = view.rows_of(kv.first);
      ASSERT_FALSE(r.empty());
      EXPECT_EQ(r.front().textstart, 0);
      int end = -1;
      for (const tagSorKezdet& s : r)
        if (s.textstart >= 0) end = s.textend;
      EXPECT_EQ(end, static_cast<int>(kv.second.size()));
    }
  }
}

TEST_F(LayoutFixtureTest, HeadingPictureNoteAndFootnoteMarks) {
  std::map<long, std::string> all = texts();
  {
    xtlay::View view(400, HK_JOGSZAB);
    view.set(all[xtfix::kLawHeading]);
    EXPECT_EQ(scanres.level, 1);
    EXPECT_EQ(scanres.align, 2);
    view.text_rows(all[xtfix::kLawHeading], 1);
    EXPECT_EQ(view.rows_of(1)[0].statesize, 14);
    EXPECT_EQ(view.rows_of(1)[0].stateflags, CSTOR_BOLD);
  }
  {
    xtlay::View view(400, HK_JOGSZAB);
    view.host.pictures["abra1.bmp"] = "/w/abra1.bmp";
    view.host.bitmaps["/w/abra1.bmp"] = {40, 30};
    view.set(all[xtfix::kLawPicture]);
    ASSERT_EQ(scanres.kind, PARA_PICT);
    view.fresh_ring();
    EXPECT_EQ(process_pict(5, 0, 0, 1, 0), 30);
    EXPECT_EQ(view.host.loaded.at(0), "/w/abra1.bmp");
  }
  {
    // The court decision is shown only in the newest time state: its
    // stored line carries the same code.
    xtlay::View view(400, HK_JOGSZAB);
    view.set(env.doc(0, xtfix::kMarkupLaw).paragraph_text.at(xtfix::kLawBirhat));
    EXPECT_EQ(scanres.note, 1);
    view.fresh_ring();
    int rows = 0;
    process_text(8, 0, 0, 400, 1, 1, 0, &rows);
    EXPECT_EQ(view.ring[0].x, 30);
    EXPECT_EQ(view.ring[0].stateflags, CSTOR_ITALIC);
  }
  {
    // Two footnote marks: the row is two stars wider than its plain text.
    xtlay::View view(2000, HK_LBJ);
    std::string t = all[xtfix::kLawFootnotes];
    view.set(t);
    std::string plain;
    for (size_t i = 0; i < t.size();) {
      if (t[i] == '@' && t.find('~', i) != std::string::npos) {
        i = EndEmbeddedControls(&t[i]) - t.c_str();
        continue;
      }
      plain += t[i++];
    }
    tag_CStor st;
    InitSData(&st, &view.v, &scanres);
    SetSData(&st, 1);
    int h, tw, base, sp;
    char last, hard;
    GetRowSizes(&t[0], 2000, &h, &tw, &base, &sp, &last, &hard);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(tw, 6 * static_cast<int>(plain.size() + 2));
  }
}

}  // namespace
