// Tests of the side lists of a law text reaching their targets, on the
// sample installation with the engine started here: a row of the keyword
// window opens the paragraph of that keyword occurrence, a row of the
// subtitle window its heading, a footnote-list row the footnote's
// paragraph; the picture window's anchor message (1064) moves the text to
// the paragraph with that identifier. The window calls are recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "app/cmdhandlers.h"
#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_select.h"
#include "app/windowcmds.h"
#include "app/linkfollow.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "search/xl_findpara.h"
#include "search/xl_hitmatch.h"
#include "app/searchcmd.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/support/open_env.h"

namespace {

using ewtest::Env;
using ewtest::rec;

using apptest::win;

class SideLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env_.ok());
    retstru_dlg_dbase_open = xl_dbase_no2dt(1);
    ASSERT_EQ(fgv_idm_dbase_open(), 0);
    int ti = rec().created.back();
    rec().active = ti;
    fgv_cimmutato(WM_LST_OPENROW, (unsigned)ti, 0);
    law_ = rec().active;
    ASSERT_NE(law_, ti);
    slot_ = handle_to_mt(law_);
    win().gotos.clear();
  }
  apptest::Doubles doubles_;

  // The first paragraph whose plain text starts with `start`, or -1.
  long para_of(const char* start) const {
    std::string want = ewtest::cwi(start);
    for (long p = 0; p < xl_text_paracount(slot_); p++)
      if (std::string(xl_text_str(slot_, p)).compare(0, want.size(), want) == 0) return p;
    return -1;
  }
  // Activates row `row` of the side window (kind, its procedure); the
  // paragraph the law text was sent to, or -1.
  long open_row(int kind, WndProcType proc, long row) {
    win().gotos.clear();
    proc(WM_LST_OPENROW, (unsigned)mt_to_handle(slot_, kind), (unsigned long)row);
    if (win().gotos.size() != 1 || win().gotos[0].first != law_) return -1;
    return win().gotos[0].second;
  }

  Env env_;
  int law_ = -1, slot_ = -1;
};

TEST_F(SideLists, KeywordRowsGoToTheirOccurrence) {
  ASSERT_GT(xl_text_tszcount(slot_), 0) << "the sample law carries a keyword";
  ASSERT_GE(EngineCreateTargyszoWindow(slot_, mt_to_handle(slot_, HK_TARGYSZO), ""), 0);
  // The keyword stands in the closing section ("@y" field of 4. §): its own
  // line and its occurrence line lead there.
  long closing = para_of("4. ");
  ASSERT_GT(closing, 0);
  for (long row = 0; row < xl_text_tszcount(slot_); row++) {
    SCOPED_TRACE(row);
    EXPECT_EQ(open_row(HK_TARGYSZO, fgv_targyszo, row), closing);
    EXPECT_EQ(rec().active, law_) << "the law text is activated";
  }
  // A row beyond the list moves nothing.
  EXPECT_EQ(open_row(HK_TARGYSZO, fgv_targyszo, xl_text_tszcount(slot_) + 5), -1);
}

// Find next in the keyword window walks the keyword rows that hold the
// search word (the engine's keyword scan).
TEST_F(SideLists, FindNextInTheKeywordWindowGoesToTheKeywordsRow) {
  long n = xl_text_tszcount(slot_);
  ASSERT_GT(n, 0) << "the sample law carries a keyword";
  int tszo = mt_to_handle(slot_, HK_TARGYSZO);
  ASSERT_GE(EngineCreateTargyszoWindow(slot_, tszo, ""), 0);
  wchar_t w[3][XL_HITWORDLEN] = {{0}};
  wcscpy(w[0], L"kertek");
  ASSERT_EQ(xl_find_setword(slot_, w), 0);
  long first = xl_find_nextxtsz(slot_, 0, n, 0, 0);
  ASSERT_GE(first, 0) << "a keyword row holds the word";
  rec().active = tszo;
  win().current = -1;
  win().gotos.clear();
  EXPECT_EQ(fgv_idm_keres_kovetkezo(), 0);
  ASSERT_EQ(win().gotos.size(), 1u);
  EXPECT_EQ(win().gotos[0], std::make_pair(tszo, first));
}

TEST_F(SideLists, SubtitleAndFootnoteRowsGoToTheirParagraphs) {
  ASSERT_GE(EngineCreateLbjLstWindow(slot_, mt_to_handle(slot_, HK_LBJLST), ""), 0);
  if (rec().windows.count(mt_to_handle(slot_, HK_ALCIM)) == 0) {
    ASSERT_GE(EngineCreateAlcimWindow(slot_, mt_to_handle(slot_, HK_ALCIM), ""), 0);
  }
  ASSERT_GT(xl_text_alcimcount(slot_), 1);
  struct Case {
    const char* what;
    int kind;
    WndProcType proc;
    long row;
    const char* start;
  } cases[] = {
      {"a heading of the text (row 0 is its title)", HK_ALCIM, fgv_alcim, 2,
       "Általános rendelkezések"},
      {"first footnote", HK_LBJLST, fgv_lbjlst, 0, "1. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long want = para_of(c.start);
    ASSERT_GT(want, 0);
    EXPECT_EQ(open_row(c.kind, c.proc, c.row), want);
  }
}

}  // namespace

namespace {

// The picture window's anchor message (1064): the law text of the same slot
// goes to the paragraph carrying the identifier; an identifier no
// paragraph carries, or text that is none, moves nothing.
TEST(PictureAnchor, AnchorMovesTheLawTextToItsParagraph) {
  xtfix::Database db = xtopen::laws_db(1);
  db.documents[0].paragraphs.push_back({"@-1a2~Horgony bekezdése"});
  db.documents[0].paragraphs.push_back({"Utolsó bekezdés"});
  xtfix::Installation inst;
  inst.databases.push_back(db);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ewtest::install_recorders();
  apptest::Doubles doubles;
  FuncReg.progtype = 100;
  ASSERT_EQ(in.start(), 0);
  retstru_dlg_dbase_open = xl_dbase_no2dt(1);
  ASSERT_EQ(fgv_idm_dbase_open(), 0);
  int ti = rec().created.back();
  int law = winproc_open_row(ti, 0);
  ASSERT_GT(law, 0);
  int slot = handle_to_mt(law);
  int pic = mt_to_handle(slot, HK_WMF);
  ASSERT_GE(EngineCreateWMFWindow(slot, pic, 0, "Kép", ""), 0);
  long anchor = -1;
  for (long p = 0; p < xl_text_paracount(slot); p++)
    if (std::string(xl_text_str(slot, p)).compare(0, 7, "Horgony") == 0) anchor = p;
  ASSERT_GT(anchor, 0);
  struct Case {
    const char* what;
    const char* text;
    long to;  // -1: no move
  } cases[] = {
      {"the paragraph's identifier", "1a2", anchor},
      {"an identifier no paragraph has", "fff", -1},
      {"no identifier at all", "zz", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win().gotos.clear();
    EXPECT_EQ(fgv_wmf(WM_PIC_ANCHOR, (unsigned)pic, (unsigned long)c.text), 1);
    if (c.to < 0) {
      EXPECT_TRUE(win().gotos.empty());
    } else {
      ASSERT_EQ(win().gotos.size(), 1u);
      EXPECT_EQ(win().gotos[0], std::make_pair(law, c.to));
    }
  }
  ewtest::fake_destroy_all();
  ewtest::remove_recorders();
}

}  // namespace

namespace {

// A cross reference inside the open footnote: a click on it in the
// footnote window opens the referred law; a click elsewhere in the footnote
// or on the window's own marks opens nothing.
TEST(FootnoteWindow, CrossReferenceInTheFootnoteOpensItsTarget) {
  xtfix::Database db = xtopen::laws_db(2);
  db.documents[0].paragraphs[1].markup = "Szöveg@B1. l @Cy~@DA10T0002.TV~@d9~ itt~ vége";
  xtfix::Installation inst;
  inst.databases.push_back(db);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ewtest::install_recorders();
  // The footnote window stands on line 1; references are found for real.
  apptest::Doubles doubles;
  doubles.windows.current = 1;
  doubles.windows.find_fn = xl_find_paragraf;
  FuncReg.progtype = 100;
  ASSERT_EQ(in.start(), 0);
  retstru_dlg_dbase_open = xl_dbase_no2dt(1);
  ASSERT_EQ(fgv_idm_dbase_open(), 0);
  int ti = rec().created.back();
  int law = winproc_open_row(ti, 0);
  ASSERT_GT(law, 0);
  int slot = handle_to_mt(law);
  ASSERT_STREQ(xl_text_textname(slot), "A10T0001.TV");
  // The footnote of paragraph 1 is the open one, in its window.
  liststru* l = xl_list_rec(slot);
  l->lbjpara = 1;
  l->lbjno = 1;
  int lbj = mt_to_handle(slot, HK_LBJ);
  ASSERT_GE(EngineCreateLbjWindow(slot, lbj, ""), 0);
  std::vector<char> map(XL_CLICKMAP);
  std::string shown = xl_text_kerhiv(slot, 1, 1, map.data());
  size_t at = shown.find("@C");
  ASSERT_NE(at, std::string::npos) << shown;
  auto opened = [] {
    for (auto& [h, w] : rec().windows)
      if (w.kind == HK_JOGSZAB && std::string(xl_text_textname(w.slot)) == "A10T0002.TV") return h;
    return -1;
  };
  struct Case {
    const char* what;
    int index;
    bool opens;
  } cases[] = {
      {"the window's own mark", 0xFFF0, false},
      {"plain footnote text", 0, false},
      {"the cross reference", (int)at + 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec().active = lbj;
    int click[3] = {1, c.index, 1};
    EXPECT_EQ(fgv_lbj(WM_TXT_CLICK, (unsigned)lbj, (unsigned long)click), 1);
    EXPECT_EQ(opened() != -1, c.opens);
  }
  EXPECT_EQ(rec().active, opened()) << "the referred law is the active window";
  ewtest::fake_destroy_all();
  ewtest::remove_recorders();
}

}  // namespace

namespace {

// A reloaded title index (1030) renews its caption and, with a quick view
// open, shows the text of its current row there, as a row change does.
TEST(TitleIndexReload, QuickViewFollowsTheCurrentRow) {
  Env env;
  ASSERT_TRUE(env.ok());
  apptest::Doubles doubles;
  retstru_dlg_dbase_open = xl_dbase_no2dt(1);
  ASSERT_EQ(fgv_idm_dbase_open(), 0);
  int ti = rec().created.back();
  int slot = handle_to_mt(ti);
  ASSERT_GE(xl_cimmut_paracount(slot), 3);
  auto name_of_row = [slot](long row) {
    char name[64] = "";
    xl_cimmut_textname(slot, row, name);
    return std::string(name);
  };
  int text = xl_text_opencimmut(slot, 0, 0, 0);
  ASSERT_GE(text, 0);
  quickview_handle = mt_to_handle(text, HK_JOGSZAB);
  ASSERT_GE(EngineCreateQuickViewWindow(text, quickview_handle, ti, "IDM_CIMMUTATO_PREVIEW"), 0);
  rec().windows[ti].caption = "";
  for (long row : {2L, 1L}) {
    SCOPED_TRACE(row);
    doubles.windows.current = row;
    EXPECT_EQ(fgv_cimmutato(WM_LST_RELOAD, (unsigned)ti, 0), 1);
    ASSERT_NE(quickview_handle, -1);
    EXPECT_EQ(std::string(xl_text_textname(handle_to_mt(quickview_handle))), name_of_row(row));
    EXPECT_NE(rec().windows[ti].caption.find(" - "), std::string::npos)
        << rec().windows[ti].caption;
  }
  ewtest::fake_destroy_all();
  quickview_handle = -1;
}

}  // namespace

namespace {

// Find next and previous in the subtitle and footnote-list windows walk the
// subtitles and footnotes that hold the search word (the engine's subtitle
// and footnote scans), and stay put past the last one.
TEST(SideListFind, NextAndPreviousWalkTheMatchingRows) {
  xtfix::Database db = xtopen::laws_db(1);
  db.documents[0].paragraphs = {{"@A1~Kertek törvénye"},   {"@A2~Első kert"},
                                {"Szöveg@B1. kert jegyzet~."}, {"@A2~Második rész"},
                                {"Más@B2. másik jegyzet~."},   {"@A2~Harmadik kert"},
                                {"Vége@B3. kert vége~."}};
  xtfix::Installation inst;
  inst.databases.push_back(db);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ewtest::install_recorders();
  apptest::Doubles doubles;
  FuncReg.progtype = 100;
  ASSERT_EQ(in.start(), 0);
  retstru_dlg_dbase_open = xl_dbase_no2dt(1);
  ASSERT_EQ(fgv_idm_dbase_open(), 0);
  int law = winproc_open_row(rec().created.back(), 0);
  ASSERT_GT(law, 0);
  int slot = handle_to_mt(law);
  int alcim = mt_to_handle(slot, HK_ALCIM), lbjlst = mt_to_handle(slot, HK_LBJLST);
  if (!rec().windows.count(alcim)) {
    ASSERT_GE(EngineCreateAlcimWindow(slot, alcim, ""), 0);
  }
  ASSERT_GE(EngineCreateLbjLstWindow(slot, lbjlst, ""), 0);
  wchar_t w[3][XL_HITWORDLEN] = {{0}};
  wcscpy(w[0], L"kert");
  ASSERT_EQ(xl_find_setword(slot, w), 0);
  ASSERT_EQ(xl_text_alcimcount(slot), 4);
  ASSERT_EQ(xl_text_lbjcount(slot), 3);
  struct Case {
    const char* what;
    int window;
    bool forward;
    long from, to;  // to -1: no move
  } cases[] = {
      {"subtitles: next from the title", alcim, true, 0, 1},
      {"subtitles: next skips the subtitle without the word", alcim, true, 1, 3},
      {"subtitles: nothing after the last", alcim, true, 3, -1},
      {"subtitles: previous", alcim, false, 3, 1},
      {"footnotes: next skips the footnote without the word", lbjlst, true, 0, 2},
      {"footnotes: previous", lbjlst, false, 2, 0},
      {"footnotes: nothing before the first", lbjlst, false, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec().active = c.window;
    doubles.windows.current = c.from;
    doubles.windows.gotos.clear();
    EXPECT_EQ(c.forward ? fgv_idm_keres_kovetkezo() : fgv_idm_keres_elozo(), 0);
    if (c.to < 0) {
      EXPECT_TRUE(doubles.windows.gotos.empty());
    } else {
      ASSERT_EQ(doubles.windows.gotos.size(), 1u);
      EXPECT_EQ(doubles.windows.gotos[0], std::make_pair(c.window, c.to));
    }
  }
  ewtest::fake_destroy_all();
  ewtest::remove_recorders();
}

}  // namespace
