// Text-window tests without a display: the display text built from the
// engine's text (0xF1 widened with its attributes in step, the size limits),
// clicks found in rows exactly where drawing puts the characters (plain,
// justified, right-aligned rows, footnote marks, gaps, code points, line
// breaks, margin icons), the row under a y, the caret's place and moves,
// drag selection, double clicks and the plain-text export.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/xl_appservices.h"
#include "engine/xl_click.h"
#include "engine/xl_markup.h"
#include "tests/support/files.h"
#include "tests/views/textwin_test_util.h"
#include "toolkit/conv.h"

using twtest::TextWin;

namespace {

// The ring row of paragraph para, row number rowno (-1 when absent).
int ring_row(TextWin& t, int para, int rowno = 0) {
  int r = ring_find_para(t.w, para);
  while (r >= 0 && t.rows()[r].rowno != rowno) {
    if (r == t.jd()->view.rowtail || t.rows()[ring_next(r)].para != para) return -1;
    r = ring_next(r);
  }
  return r;
}

// Window y of the row proper of a ring row.
int row_y(TextWin& t, int r) { return row_top(t.w, r) + t.rows()[r].before; }

// Character under window x in paragraph para's row rowno.
int char_at(TextWin& t, int para, int rowno, int x) {
  int r = ring_row(t, para, rowno);
  if (r < 0) return -100;
  return charindex(t.w, r, x, 1);
}

}  // namespace

TEST(TextDrawDisplay, F1WidensWithItsAttributesInStep) {
  char out[64], clr[64];
  const char text[] = {'a', (char)0xF1, 'b', ' ', 'c', 0};
  const char attrs[] = {1, 0x40, 2, 0x40, 0x40, 0};
  ASSERT_EQ(jogwin_build_display(text, attrs, out, clr, sizeof out), 0);
  EXPECT_STREQ(out, "a+\\-b c");
  const char want[] = {1, 0x40, 0x40, 0x40, 2, 0x40, 0x40};
  for (int i = 0; i < 7; i++) EXPECT_EQ(clr[i], want[i]) << i;
}

TEST(TextDrawDisplay, LineFeedsBecomeBlanksAndCodePageIsConverted) {
  char out[64], clr[64];
  const char text[] = {'x', '\n', (char)0xA0, 0};
  ASSERT_EQ(jogwin_build_display(text, nullptr, out, clr, sizeof out), 0);
  EXPECT_EQ(out[1], ' ');
  EXPECT_EQ((unsigned char)out[2], tk_conv_byte(0xA0));
}

TEST(TextDrawDisplay, SizeLimits) {
  static char out[JOG_PARATEXT], clr[JOG_PARATEXT];
  struct Case {
    int before;  // plain bytes before one 0xF1
    bool f1;
    int after;
    int result;
    size_t length;
  } cases[] = {
      {14986, true, 0, 0, 14989},      // the widened sign ends exactly at the limit
      {14987, true, 0, -1, 0},         // one more: refused
      {20000, false, 0, 0, 14999},     // plain text is cut
      {100, true, 20000, 0, 14999},    // widened early, cut later
  };
  for (const Case& c : cases) {
    std::string s(c.before, 'a');
    if (c.f1) s += (char)0xF1;
    s += std::string(c.after, 'b');
    int rc = jogwin_build_display(s.c_str(), nullptr, out, clr, JOG_PARATEXT);
    EXPECT_EQ(rc, c.result) << c.before;
    if (rc == 0) {
      EXPECT_EQ(strlen(out), c.length) << c.before;
    }
  }
}

TEST(TextDrawHit, PlainRowCharactersAndEnds) {
  TextWin t({"@M1~abc def ghi", "@M0~xyz"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  struct Case {
    int para, x, want;
  } cases[] = {
      {0, 0, 4},   {0, 7, 4},    {0, 8, 5},    {0, 31, 7},  // the blank
      {0, 33, 8},  {0, 87, 14},  {0, 88, -1},  {0, 300, -1},
      // right-aligned "xyz": starts at 400 - 24
      {1, 375, -1}, {1, 376, 4}, {1, 399, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(char_at(t, c.para, 0, c.x), c.want) << c.para << " x " << c.x;
}

TEST(TextDrawHit, FieldsUnderThePointer) {
  // "ab", a footnote mark, "cd", a gap, "e", a code point, "f".
  TextWin t({"@M1~ab@Bnote~cd@W~e@#Y337~f"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  ASSERT_EQ(get_para(t.w, 0), 0);
  const std::string text = paratext;
  int at_b = (int)text.find("@B"), at_w = (int)text.find("@W"), at_y = (int)text.find("@#Y");
  struct Case {
    int x, want;
  } cases[] = {
      {9, 5},            // b
      {17, at_b},        // the "*" of the footnote mark
      {24, at_b + 7},    // c
      {40, at_w},        // inside the 30-pixel gap
      {70, at_w + 3},    // e, after the gap
      {79, at_y},        // the code point's character
      {85, at_y},
      {86, at_y + 7},    // f
      {94, -1},          // right of the last character
  };
  for (const Case& c : cases) EXPECT_EQ(char_at(t, 0, 0, c.x), c.want) << "x " << c.x;
}

TEST(TextDrawHit, JustifiedRowSpreadsItsBlank) {
  // Width 100: "aaaa bbbb" (72 pixels) on the first row, two blanks with the
  // break blank, 28 free pixels: the drawn blank grows by 14.
  TextWin t({"@M3~aaaa bbbb cccc"}, 100, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  int r = ring_row(t, 0, 0);
  ASSERT_GE(r, 0);
  EXPECT_EQ(t.rows()[r].justextra, 28);
  EXPECT_EQ(t.rows()[r].justspaces, 2);
  EXPECT_EQ(char_at(t, 0, 0, 31), 7);   // last a
  EXPECT_EQ(char_at(t, 0, 0, 39), 8);   // the blank
  EXPECT_EQ(char_at(t, 0, 0, 45), 8);   // the blank with its extra pixels
  EXPECT_EQ(char_at(t, 0, 0, 53), 8);
  EXPECT_EQ(char_at(t, 0, 0, 54), 9);   // first b
  // The last row is not spread.
  EXPECT_EQ(char_at(t, 0, 1, 8), 15);
}

TEST(TextDrawHit, LineBreakEndsTheRow) {
  TextWin t({"@M1~ab@F~cd"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  EXPECT_EQ(char_at(t, 0, 0, 9), 5);
  EXPECT_EQ(char_at(t, 0, 0, 20), -1);
  EXPECT_EQ(char_at(t, 0, 1, 1), 9);
}

TEST(TextDrawHit, ClickOnMarginIcons) {
  TextWin t({"@M1~abc"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  // Three icons after the text, 16 pixels each.
  Pixmap keep[3] = {rowPixmap[0], rowPixmap[1], rowPixmap[5]};
  int keepw[3] = {rowPixmapWidth[0], rowPixmapWidth[1], rowPixmapWidth[5]};
  rowPixmap[0] = rowPixmap[1] = rowPixmap[5] = 1;
  rowPixmapWidth[0] = rowPixmapWidth[1] = rowPixmapWidth[5] = 16;
  int r = ring_row(t, 0, 0);
  tagSorKezdet& row = t.rows()[r];
  row.iconx = 100;
  row.icons[0] = row.icons[1] = row.icons[5] = 1;
  EXPECT_EQ(charindex(t.w, r, 99, 1), -1);
  EXPECT_EQ(charindex(t.w, r, 100, 1), margin_icon_code[0]);
  EXPECT_EQ(charindex(t.w, r, 120, 1), margin_icon_code[1]);
  EXPECT_EQ(charindex(t.w, r, 140, 1), margin_icon_code[5]);
  EXPECT_EQ(charindex(t.w, r, 148, 1), -1);
  rowPixmap[0] = keep[0];
  rowPixmap[1] = keep[1];
  rowPixmap[5] = keep[2];
  rowPixmapWidth[0] = keepw[0];
  rowPixmapWidth[1] = keepw[1];
  rowPixmapWidth[5] = keepw[2];
}

TEST(TextDrawHit, RowIndexSeparatesSpaceBeforeFromTheRow) {
  TextWin t({"@M1~first", "@b100~@a50~@M1~second", "@M1~third"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  int r0 = ring_row(t, 0), r1 = ring_row(t, 1), r2 = ring_row(t, 2);
  int top1 = row_top(t.w, r1);
  ASSERT_EQ(t.rows()[r1].before, 10);
  ASSERT_EQ(t.rows()[r1].after, 5);
  char on;
  int yin;
  EXPECT_EQ(rowindex(t.w, 0, &on, &yin), r0);
  EXPECT_TRUE(on);
  EXPECT_EQ(rowindex(t.w, top1 + 3, &on, &yin), r1);
  EXPECT_FALSE(on) << "space before";
  EXPECT_EQ(rowindex(t.w, top1 + 12, &on, &yin), r1);
  EXPECT_TRUE(on);
  EXPECT_EQ(yin, 2);
  int after = top1 + 10 + t.rows()[r1].height + 2;
  EXPECT_EQ(rowindex(t.w, after, &on, &yin), r1);
  EXPECT_FALSE(on) << "space after";
  EXPECT_EQ(rowindex(t.w, top1 + row_total(&t.rows()[r1]), &on, &yin), r2);
  EXPECT_EQ(rowindex(t.w, 10000, &on, &yin), -1);
}

TEST(TextDrawCaret, PlacedAtRowTextAndKeptAfterHorizontalScroll) {
  TextWin t({"@M1~@l100~abc def", "@M1~ghi"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  int r = ring_row(t, 0);
  ASSERT_EQ(t.w->caretrow, r);
  EXPECT_EQ(t.jd()->caretx, t.rows()[r].x);
  EXPECT_EQ(t.jd()->carety, row_y(t, r) + t.rows()[r].baseline);
  jogwin_HvalueCB(t.w, 40);
  EXPECT_EQ(t.w->hoffset, 40);
  EXPECT_EQ(t.jd()->caretx, t.rows()[r].x - 40);
}

TEST(TextDrawCaret, DownAndUpFollowRowsAndScroll) {
  TextWin t(twtest::plain_paras(20), 120, 60);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  twtest::messages().clear();
  int steps = 0;
  int lastpara = 0;
  for (; steps < 40; steps++) {
    int before = t.w->caretrow;
    ASSERT_EQ(caret_Le(t.w, 0), 0) << steps;
    ASSERT_GE(t.w->caretrow, 0);
    EXPECT_NE(t.w->caretrow, before);
    const tagSorKezdet& row = t.rows()[t.w->caretrow];
    EXPECT_EQ(t.w->current, row.para);
    EXPECT_GE(row.para, lastpara);
    lastpara = row.para;
    // The caret's row stays inside the window.
    int y = row_y(t, t.w->caretrow);
    EXPECT_GE(y, 0);
    EXPECT_LE(y + row.height, t.w->height);
  }
  EXPECT_GT(t.w->toppara, 0) << "the window scrolled with the caret";
  EXPECT_EQ(t.last_of(1036), (unsigned long)t.w->current);
  for (int i = 0; i < 40; i++) ASSERT_EQ(caret_Fel(t.w, 0), 0) << i;
  EXPECT_EQ(t.w->current, 0);
  EXPECT_EQ(caret_Fel(t.w, 0), -1);
}

TEST(TextDrawCaret, ShiftDownTogglesTheCaretParagraphAndPassesIt) {
  TextWin t(twtest::plain_paras(10), 120, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  ASSERT_EQ(caret_Le(t.w, 1), 0);
  EXPECT_GT(xl_text_parasele(t.slot, 0), 0);
  EXPECT_EQ(t.rows()[t.w->caretrow].para, 1);
  EXPECT_EQ(t.rows()[t.w->caretrow].rowno, 0);
  ASSERT_EQ(caret_Fel(t.w, 1), 0);
  EXPECT_GT(xl_text_parasele(t.slot, 1), 0);
  EXPECT_EQ(t.rows()[t.w->caretrow].para, 0);
}

TEST(TextDrawSelection, DragTogglesParagraphsByDirection) {
  TextWin t(twtest::plain_paras(8, "@M1~"), 600, 400);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  auto y_of = [&](int para) { return row_y(t, ring_row(t, para)) + 1; };
  auto selected = [&]() {
    std::string s;
    for (int p = 0; p < 8; p++) s += xl_text_parasele(t.slot, p) > 0 ? '1' : '0';
    return s;
  };
  jogwin_Press(t.w, 5, y_of(1), 1000);
  jogwin_Drag(t.w, 5, y_of(1));
  EXPECT_EQ(selected(), "01000000");
  jogwin_Drag(t.w, 5, y_of(3));
  EXPECT_EQ(selected(), "01110000");
  jogwin_Drag(t.w, 5, y_of(4));
  EXPECT_EQ(selected(), "01111000");
  // Reversing includes the last toggled one.
  jogwin_Drag(t.w, 5, y_of(3));
  EXPECT_EQ(selected(), "01100000");
}

TEST(TextDrawClick, DoubleClickReportsParagraphAndCharacter) {
  TextWin t({"@M1~abc def", "@M1~ghi jkl"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  t.redraw();
  int y1 = row_y(t, ring_row(t, 1)) + 2;
  struct Case {
    unsigned long dt;
    int dx, dy;
    bool dbl;
  } cases[] = {{100, 0, 0, true}, {499, 4, 4, true}, {500, 0, 0, false}, {100, 5, 0, false},
               {100, 0, -5, false}};
  unsigned long t0 = 10000;
  for (const Case& c : cases) {
    twtest::click_para() = twtest::click_char() = -1;
    t0 += 5000;
    jogwin_Press(t.w, 33, y1, t0);
    EXPECT_EQ(t.last_of(1036), 1u);
    jogwin_Press(t.w, 33 + c.dx, y1 + c.dy, t0 + c.dt);
    if (c.dbl) {
      EXPECT_EQ(twtest::click_para(), 1) << c.dt;
      EXPECT_EQ(twtest::click_char(), 8) << c.dt;  // "d"
    } else {
      EXPECT_EQ(twtest::click_para(), -1) << c.dt << " " << c.dx;
    }
  }
}

TEST(TextDrawExport, ParagraphToPrintHasCodePointsDecoded) {
  TextWin t({"@M1~k@#Y252~z"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  char* text = nullptr;
  char* attrs = nullptr;
  ASSERT_EQ(jogwin_GetParaToPrint(t.w, 0, &text, &attrs), 0);
  EXPECT_STREQ(text, "@M1~k\xfcz");
  EXPECT_NE(attrs, nullptr);
  EXPECT_NE(jogwin_GetParaToPrint(t.w, 5, &text, &attrs), 0) << "no such paragraph";
}

TEST(TextDrawExport, FieldsLeftOutAndSelectionHonoured) {
  TextWin t({"@M1~ab@Bnote@G1~x~cd", "@M1~k@#Y337~z", "plain"}, 400, 200);
  ASSERT_TRUE(t.ok) << t.env.error;
  std::string path = std::string(gettmpdir()) + "tavorin.exp";
  EXPECT_EQ(jogwin_Clipboard(t.w, 1, 0), 0);
  std::string all = xttest::file_text(path);
  // The code point 337 has no one-byte form: "_"; the closing line is an
  // empty line.
  std::string expect = "abcd\nk_z\nplain\n\n";
  EXPECT_EQ(all, expect);
  xl_text_paraseleset(t.slot, 2, 1);
  EXPECT_EQ(jogwin_Clipboard(t.w, 2, 1), 0);
  EXPECT_EQ(xttest::file_text(path), expect + "plain\n");

  // A link planted under the fixed name is refused, for a new text and an
  // appended one alike; the file it names is left alone.
  std::string victim = std::string(gettmpdir()) + "victim.txt";
  std::ofstream(victim) << "keep";
  unlink(path.c_str());
  ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
  jogwin_Clipboard(t.w, 1, 0);
  jogwin_Clipboard(t.w, 1, 1);
  EXPECT_EQ(xttest::file_text(victim), "keep");
  unlink(path.c_str());
  unlink(victim.c_str());
}

TEST(TextDrawFootnote, OneFootnoteWindowScrollsByRowsAndReportsClicks) {
  std::string longnote;
  for (int k = 0; k < 40; k++) longnote += "szo ";
  TextWin t({"@M1~ab@B" + longnote + "~cd"}, 120, 40, HK_LBJ);
  ASSERT_TRUE(t.ok) << t.env.error;
  // Open the paragraph's footnote in the engine, as a click on its mark does.
  const char* para = xl_text_para(t.slot, 0);
  ASSERT_NE(nullptr, para);
  ASSERT_NE(nullptr, strstr(para, "@B"));
  long mark = (long)(strstr(para, "@B") - para);
  char target[XL_CLICKTARGET], section[XL_CLICKTARGET];
  int item = 0;
  ASSERT_EQ(1, xl_text_kattintas(t.slot, 0, 0, mark, target, section, &item));
  t.redraw();
  EXPECT_EQ(t.count_of(1037), 1);
  EXPECT_EQ(t.count_of(1036), 0) << "no caret in a footnote window";
  EXPECT_EQ(t.w->caretrow, -1);
  ASSERT_GT(ring_used(t.w), 3) << "the footnote breaks into rows";
  // Down scrolls one row.
  std::pair<int, int> before = t.top();
  jogwin_Key(t.w, XK_Down, 0);
  EXPECT_EQ(t.top().second, before.second + 1);
  // A single press does nothing more; a double click on a character reports it.
  twtest::click_para() = twtest::click_char() = -1;
  jogwin_Press(t.w, 2, 5, 1000);
  EXPECT_EQ(t.count_of(1036), 0);
  jogwin_Press(t.w, 2, 5, 1100);
  EXPECT_EQ(twtest::click_para(), 0);
  EXPECT_GE(twtest::click_char(), 0);
}
