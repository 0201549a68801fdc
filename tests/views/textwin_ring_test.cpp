// Text-window tests without a display: the ring of laid-out rows, scrolling
// by rows, paragraphs and pages across paragraph boundaries, Home and End,
// the scroll value, reload and go-to keeping the place, and the ring's
// limits (a full ring drops whole paragraphs, a paragraph longer than the
// spare rows added at the head), and the margin icons of the law text's
// view only. A fixture document is opened in the engine
// and laid out with the fixed-width stand-in font.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <Xm/Xm.h>

#include <climits>

#include "tests/views/textwin_test_util.h"

using twtest::TextWin;

namespace {

// Checks that the ring's rows are contiguous: paragraphs ascending by one,
// row numbers counting from 0 within each paragraph.
void expect_ring_sound(TextWin& t) {
  tagTextView* v = &t.jd()->view;
  ASSERT_GE(v->rowhead, 0);
  int prevpara = v->rows[v->rowhead].para, prevrow = -1;
  EXPECT_EQ(v->rows[v->rowhead].rowno, 0) << "the head row starts a paragraph";
  for (int r = v->rowhead;; r = ring_next(r)) {
    const tagSorKezdet& row = v->rows[r];
    if (row.para == prevpara) {
      EXPECT_EQ(row.rowno, prevrow + 1) << "row " << r;
    } else {
      EXPECT_EQ(row.para, prevpara + 1) << "row " << r;
      EXPECT_EQ(row.rowno, 0) << "row " << r;
    }
    prevpara = row.para;
    prevrow = row.rowno;
    if (r == v->rowtail) break;
  }
}

// Position of the window: first visible paragraph and pixels of it above.
std::pair<int, int> place(TextWin& t) { return {t.w->toppara, t.jd()->topoffset}; }

}  // namespace

TEST(TextWinRing, FirstRedrawFillsFromTopParaAndPutsCaretOnTopRow) {
  TextWin t(twtest::plain_paras(30), 200, 120);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  expect_ring_sound(t);
  EXPECT_EQ(t.w->toppara, 0);
  EXPECT_EQ(t.w->caretrow, t.jd()->toprow);
  EXPECT_EQ(t.count_of(1037), 1) << "first expose reported once";
  EXPECT_EQ(t.count_of(1026), 1);
  EXPECT_EQ(t.last_of(1036), 0u);
  t.redraw();
  EXPECT_EQ(t.count_of(1037), 1);
  // The ring reaches below the window's bottom edge.
  int bottom = row_top(t.w, t.jd()->view.rowtail) + row_total(&t.rows()[t.jd()->view.rowtail]);
  EXPECT_GE(bottom, t.w->height);
}

TEST(TextWinRing, RowStepsForwardThenBackReturnAcrossParagraphs) {
  TextWin t(twtest::plain_paras(40), 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  std::vector<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> tops;
  for (int i = 0; i < 60; i++) {
    seen.push_back(place(t));
    tops.push_back(t.top());
    int y;
    int r = TopRow(t.w, &y);
    int h = row_total(&t.rows()[r]);
    int para = t.rows()[r].para;
    ASSERT_EQ(sor_Fel(t.w), 0) << "step " << i;
    // One row went away: either the offset grew by its height or the next
    // paragraph starts at the top edge.
    if (t.w->toppara == para) {
      EXPECT_EQ(t.jd()->topoffset, seen.back().second + h) << "step " << i;
    } else {
      EXPECT_EQ(t.w->toppara, para + 1);
      EXPECT_EQ(t.jd()->topoffset, 0);
    }
    expect_ring_sound(t);
  }
  for (int i = 59; i >= 0; i--) {
    ASSERT_EQ(sor_Le(t.w), 0) << "step " << i;
    EXPECT_EQ(place(t), seen[i]) << "step " << i;
    EXPECT_EQ(t.top(), tops[i]) << "step " << i;
  }
  EXPECT_EQ(sor_Le(t.w), -1) << "nothing before the first row";
  EXPECT_EQ(place(t), std::make_pair(0, 0));
}

TEST(TextWinRing, ParagraphStepsStopAtBothEnds) {
  TextWin t(twtest::plain_paras(5), 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  EXPECT_EQ(para_Le(t.w), -1);
  for (int i = 1; i <= 5; i++) {
    ASSERT_EQ(para_Fel(t.w), 0);
    EXPECT_EQ(place(t), std::make_pair(i, 0));
    EXPECT_EQ(t.rows()[t.jd()->toprow].para, i);
    EXPECT_EQ(t.rows()[t.jd()->toprow].rowno, 0);
  }
  EXPECT_EQ(para_Fel(t.w), -1) << "not past the last paragraph (the closing line)";
  EXPECT_EQ(place(t), std::make_pair(5, 0));
  for (int i = 4; i >= 0; i--) {
    ASSERT_EQ(para_Le(t.w), 0);
    EXPECT_EQ(place(t), std::make_pair(i, 0));
  }
}

TEST(TextWinRing, PageForwardStartsAtTheRowThatCrossedTheBottom) {
  TextWin t(twtest::plain_paras(60), 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  for (int page = 0; page < 6; page++) {
    // The row under the bottom edge before the step...
    int y;
    int r = TopRow(t.w, &y);
    while (y + row_total(&t.rows()[r]) <= t.w->height) {
      if (r == t.jd()->view.rowtail) {
        ASSERT_GE(pull_para(t.w, 1, 0, 0, 1), 0);
      }
      y += row_total(&t.rows()[r]);
      r = ring_next(r);
    }
    std::pair<int, int> expect = {t.rows()[r].para, t.rows()[r].rowno};
    ASSERT_EQ(lap_Fel(t.w, 0), 0) << "page " << page;
    // ...is the first visible row after it.
    EXPECT_EQ(t.top(), expect) << "page " << page;
    EXPECT_EQ(t.w->current, t.w->toppara);
    EXPECT_EQ(t.last_of(1036), (unsigned long)t.w->toppara);
    expect_ring_sound(t);
  }
  // Paging back never shows less than the previous page's first row and
  // reaches the start again.
  for (int i = 0; i < 40 && place(t) != std::make_pair(0, 0); i++) ASSERT_EQ(lap_Le(t.w, 0), 0);
  EXPECT_EQ(place(t), std::make_pair(0, 0));
  EXPECT_EQ(lap_Le(t.w, 0), -1);
}

TEST(TextWinRing, PageBackShowsTheRowsAboveTheOldTopWithoutGap) {
  TextWin t(twtest::plain_paras(60), 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  for (int i = 0; i < 5; i++) ASSERT_EQ(lap_Fel(t.w, 0), 0);
  std::pair<int, int> oldtop = t.top();
  ASSERT_EQ(lap_Le(t.w, 0), 0);
  // The old first row is now inside the window, wholly, and nothing above
  // it would still fit: the rows from the new top to it fill at most a
  // window height.
  int r = ring_find_para(t.w, oldtop.first);
  ASSERT_GE(r, 0);
  while (t.rows()[r].rowno != oldtop.second) r = ring_next(r);
  int y = row_top(t.w, r);
  ASSERT_NE(y, INT_MIN);
  EXPECT_LE(y, t.w->height);
  EXPECT_GT(y, 0);
}

TEST(TextWinRing, ShiftPageTogglesEveryParagraphPassed) {
  TextWin t(twtest::plain_paras(30), 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  ASSERT_EQ(lap_Fel(t.w, 1), 0);
  int newtop = t.w->toppara;
  ASSERT_GT(newtop, 0);
  for (int p = 0; p < 30; p++)
    EXPECT_EQ(xl_text_parasele(t.slot, p) > 0, p < newtop) << "paragraph " << p;
  ASSERT_EQ(lap_Le(t.w, 1), 0);
  for (int p = 0; p < 30; p++)
    EXPECT_EQ(xl_text_parasele(t.slot, p) > 0, p < t.w->toppara) << "paragraph " << p;
}

TEST(TextWinRing, HomeAndEndKeys) {
  TextWin t(twtest::plain_paras(25), 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  jogwin_Key(t.w, XK_End, 0);
  EXPECT_EQ(place(t), std::make_pair(25, 0));
  jogwin_Key(t.w, XK_Home, 0);
  EXPECT_EQ(place(t), std::make_pair(0, 0));
  jogwin_Key(t.w, XK_KP_1, 0);
  EXPECT_EQ(t.w->toppara, 25);
  jogwin_Key(t.w, XK_KP_7, 0);
  EXPECT_EQ(t.w->toppara, 0);
  // Keypad keys without NumLock arrive as their cursor names.
  jogwin_Key(t.w, XK_KP_End, 0);
  EXPECT_EQ(t.w->toppara, 25);
  jogwin_Key(t.w, XK_KP_Home, 0);
  EXPECT_EQ(t.w->toppara, 0);
  jogwin_Key(t.w, XK_KP_Next, 0);
  EXPECT_GT(t.w->toppara, 0);
  jogwin_Key(t.w, XK_KP_Prior, 0);
  EXPECT_EQ(t.w->toppara, 0);
  // Shift+End selects from the caret's paragraph to the last.
  jogwin_Key(t.w, XK_End, 1);
  for (int p = 0; p < 26; p++) EXPECT_GT(xl_text_parasele(t.slot, p), 0) << p;
}

TEST(TextWinRing, ScrollValueCountsParagraphs) {
  struct Case {
    int toppara, count, height, value;
  } cases[] = {
      {0, 100, 200, 0},    {50, 100, 200, 100}, {99, 100, 200, 198},
      {3, 7, 5, 4},        {0, 1, 300, 0},      {1, 3, 0, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jogwin_vvalue_of(c.toppara, c.count, c.height), c.value)
        << c.toppara << "/" << c.count << " h " << c.height;
    EXPECT_LE(jogwin_para_of_vvalue(c.value, c.count, c.height), c.toppara);
  }
  // A drag to the maximum minus the slider shows the last paragraph.
  EXPECT_EQ(jogwin_para_of_vvalue(200, 100, 200), 99);
  EXPECT_EQ(jogwin_para_of_vvalue(10000, 100, 200), 99);
  EXPECT_EQ(jogwin_para_of_vvalue(-5, 100, 200), 0);
  EXPECT_EQ(jogwin_para_of_vvalue(20, 0, 200), 0);
}

TEST(TextWinRing, ScrollBarDragShowsParagraphFromItsFirstRow) {
  TextWin t(twtest::plain_paras(50), 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  ASSERT_EQ(sor_Fel(t.w), 0);
  jogwin_VvalueCB(t.w, XmCR_VALUE_CHANGED, 50);  // slider 10: 50 of 100
  EXPECT_EQ(place(t), std::make_pair(25, 0));
  EXPECT_EQ(t.w->first, 50);
}

TEST(TextWinRing, EmptyWindowIgnoresScrolling) {
  TextWin t({}, 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.w->count = 0;
  t.redraw();
  EXPECT_EQ(sor_Fel(t.w), -1);
  EXPECT_EQ(sor_Le(t.w), -1);
  EXPECT_EQ(para_Fel(t.w), -1);
  EXPECT_EQ(lap_Fel(t.w, 0), -1);
  jogwin_VvalueCB(t.w, XmCR_VALUE_CHANGED, 10);
  jogwin_Key(t.w, XK_Next, 0);
  EXPECT_EQ(t.w->toppara, 0);
  EXPECT_EQ(jogwin_GotoLine(t.w, 0), -1);
}

TEST(TextWinRing, GotoLineAndReloadKeepTheParagraph) {
  TextWin t(twtest::plain_paras(40), 200, 100);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  EXPECT_EQ(jogwin_GotoLine(t.w, 41), -1);
  EXPECT_EQ(jogwin_GotoLine(t.w, -1), -1);
  ASSERT_EQ(jogwin_GotoLine(t.w, 17), 0);
  EXPECT_EQ(place(t), std::make_pair(17, 0));
  EXPECT_EQ(t.w->first, jogwin_vvalue_of(17, 41, 100));
  t.redraw();
  EXPECT_EQ(t.top(), std::make_pair(17, 0));
  // Reload: the scroll bar goes to 0, the place stays, the next full
  // redraw reports toppara as the caret's paragraph.
  jogwin_UjraTolt(t.w);
  EXPECT_EQ(t.w->first, 0);
  EXPECT_EQ(t.w->toppara, 17);
  t.redraw();
  EXPECT_EQ(t.last_of(1036), 17u);
  // A resize keeps the paragraph at the top.
  ASSERT_EQ(sor_Fel(t.w), 0);
  int para = t.w->toppara;
  t.w->height = 160;
  jogwin_ReSize(t.w);
  t.redraw();
  EXPECT_EQ(t.w->toppara, para);
}

TEST(TextWinRing, FullRingDropsWholeParagraphsAtTheOtherEnd) {
  // 120 paragraphs of 3 to 27 words in a narrow window: far more than 400
  // rows in all.
  TextWin t(twtest::plain_paras(120), 80, 60);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  bool wasfull = false;
  for (int i = 0; i < 5000 && sor_Fel(t.w) == 0; i++) {
    wasfull |= ring_used(t.w) > JOG_RING - 30;
    expect_ring_sound(t);
    ASSERT_TRUE(ring_holds(t.w, t.jd()->toprow));
    ASSERT_EQ(t.rows()[t.jd()->toprow].para, t.w->toppara);
  }
  EXPECT_TRUE(wasfull);
  EXPECT_EQ(t.w->toppara, 120) << "the closing line reached";
  // And all the way back through the head.
  for (int i = 0; i < 5000 && sor_Le(t.w) == 0; i++) {
    expect_ring_sound(t);
    ASSERT_EQ(t.rows()[t.jd()->toprow].para, t.w->toppara);
  }
  EXPECT_EQ(place(t), std::make_pair(0, 0));
}

TEST(TextWinRing, LongParagraphAddedAtTheHeadIsWhole) {
  // Paragraph 1 breaks into far more than 50 rows in a narrow window.
  std::vector<std::string> paras = twtest::plain_paras(4);
  std::string longp = "@M1~";
  for (int k = 0; k < 130; k++) longp += "wxyz ";
  paras[1] = longp;
  TextWin t(paras, 60, 60);
  ASSERT_TRUE(t.ok) << t.env.error;
  ASSERT_EQ(jogwin_GotoLine(t.w, 3), 0);
  t.redraw();
  ASSERT_EQ(para_Le(t.w), 0);
  ASSERT_EQ(para_Le(t.w), 0);
  EXPECT_EQ(place(t), std::make_pair(1, 0));
  expect_ring_sound(t);
  int first = ring_find_para(t.w, 1);
  int last = ring_para_last(t.w, first);
  EXPECT_GT(t.rows()[last].rowno, 60);
  EXPECT_EQ(t.rows()[first].rowno, 0);
  // Seen from its last row when stepping back a row from paragraph 2.
  ASSERT_EQ(para_Fel(t.w), 0);
  ASSERT_EQ(sor_Le(t.w), 0);
  EXPECT_EQ(t.top(), std::make_pair(1, t.rows()[last].rowno));
}

// The view a text window lays out asks for margin icons and changed marks
// only when the window's kind has them (the law text).
TEST(TextWinRing, OnlyALawTextsViewCarriesMarginIcons) {
  const struct {
    int kind;
    int icons;
  } cases[] = {{HK_JOGSZAB, 1}, {HK_LBJ, 0}, {HK_CENTER, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TextWin t(twtest::plain_paras(3), 200, 100, c.kind);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(c.icons, jogwin_bind(t.w)->paraicons);
  }
}
