// List windows without X: row layout for window heights, the first row and
// current row after Home, End, Next and Prior, Down and Up steps at the
// edges, the row under the pointer, the double-click rule, the rows a drag
// step toggles, code-point fields of row texts and the key table.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>
#include <vector>

#include "views/listwin_rules.h"

namespace {

// Checks the list window's arithmetic with plain numbers set out in tables, so a new case is
// usually one more table line. Rows count from 0, and the values first, visible and count describe
// the page in most of the calls. Results feed on each other as they do for a key press: the new
// first row from listwin_page_first goes into listwin_keep_place to find the new current row. No
// test leaves state behind for another, so their order does not matter.
struct LayoutCase {
  const char* name;
  int height, rowheight, count, first;
  int page, visible, wantfirst, maximum;
};

// The page sizes fit (height - 4) / rowheight rounded down: 204 gives 200 / 20 = 10, and 10 gives
// 6 / 20 = 0, where visible is still raised to 1. first is lowered to count - visible, so 995 in
// 1000 rows becomes 990.
TEST(ListWinRules, LayoutTable) {
  const std::vector<LayoutCase> cases = {
      {"full page of a long list", 204, 20, 1000, 0, 10, 10, 0, 1000},
      {"first kept inside the list", 204, 20, 1000, 500, 10, 10, 500, 1000},
      {"first lowered so the last page is full", 204, 20, 1000, 995, 10, 10, 990, 1000},
      {"list shorter than the window", 204, 20, 3, 2, 10, 3, 0, 3},
      {"window lower than a row shows one row", 10, 20, 50, 7, 0, 1, 7, 50},
      {"empty list", 204, 20, 0, 5, 10, 10, 0, 10},
      {"100,000 rows, last page", 404, 16, 100000, 100000, 25, 25, 99975, 100000},
  };
  for (const LayoutCase& c : cases) {
    LwLayout l;
    listwin_layout(c.height, c.rowheight, c.count, c.first, &l);
    EXPECT_EQ(c.page, l.page) << c.name;
    EXPECT_EQ(c.visible, l.visible) << c.name;
    EXPECT_EQ(c.wantfirst, l.first) << c.name;
    EXPECT_EQ(c.maximum, l.maximum) << c.name;
    EXPECT_EQ(l.visible, l.slider) << c.name;
    EXPECT_GE(l.pageinc, 1) << c.name;
    // The empty list is the edge case: its maximum is 10 and not 0, so first 0 plus slider 10
    // still fits.
    EXPECT_LE(l.first + l.slider, l.maximum) << c.name;  // a valid scroll bar
  }
}

struct PageCase {
  const char* name;
  int key, first, visible, count, current;
  int newfirst, newcurrent;  // -1: the current row does not move
};

TEST(ListWinRules, PageKeysKeepTheCurrentRowsPlace) {
  const std::vector<PageCase> cases = {
      {"Next moves a page", LWK_NEXT, 0, 10, 100, 3, 10, 13},
      {"Next stops at the last page", LWK_NEXT, 85, 10, 100, 87, 90, 92},
      {"Prior moves a page back", LWK_PRIOR, 50, 10, 100, 55, 40, 45},
      {"Prior stops at 0", LWK_PRIOR, 4, 10, 100, 9, 0, 5},
      {"Home", LWK_HOME, 40, 10, 100, 42, 0, 2},
      {"End", LWK_END, 0, 10, 100, 0, 90, 90},
      {"current row off the screen stays", LWK_NEXT, 20, 10, 100, 3, 30, -1},
      {"short list: End only scrolls", LWK_END, 0, 5, 5, 2, 0, 2},
      {"short list: Next keeps first 0", LWK_NEXT, 0, 5, 5, 4, 0, 4},
      {"current below the screen stays on Home", LWK_HOME, 10, 10, 100, 60, 0, -1},
  };
  for (const PageCase& c : cases) {
    int nf = listwin_page_first(c.key, c.first, c.visible, c.count);
    EXPECT_EQ(c.newfirst, nf) << c.name;
    // The current row keeps its distance from the top of the page. Next from first 85 stops at 100
    // - 10 = 90, so row 87, two below the top, becomes 92. A current row outside the old page
    // gives -1.
    EXPECT_EQ(c.newcurrent, listwin_keep_place(c.current, c.first, nf, c.visible)) << c.name;
  }
}

// scrollto is the new first row and newcurrent the new current row; -1 in either means that it
// stays as it is.
struct StepCase {
  const char* name;
  bool down;
  int current, count, first, visible, maximum;
  int scrollto, newcurrent;
};

// Down scrolls just far enough to make the new row the last one shown: from row 50 the new row is
// 51, and 51 - 10 + 1 = 42. Up makes the new row the first one shown.
TEST(ListWinRules, DownAndUpSteps) {
  const std::vector<StepCase> cases = {
      {"down inside the page", true, 3, 100, 0, 10, 100, -1, 4},
      {"down off the bottom scrolls one row", true, 9, 100, 0, 10, 100, 1, 10},
      {"down on the last row does nothing", true, 99, 100, 90, 10, 100, -1, -1},
      {"down from a row scrolled away brings it back", true, 50, 100, 0, 10, 100, 42, 51},
      {"down near the end never passes the last page", true, 98, 100, 80, 10, 100, 90, 99},
      {"up inside the page", false, 5, 100, 0, 10, 100, -1, 4},
      {"up off the top scrolls one row", false, 20, 100, 20, 10, 100, 19, 19},
      {"up on the first row does nothing", false, 0, 100, 0, 10, 100, -1, -1},
      {"empty list", true, 0, 0, 0, 1, 1, -1, -1},
  };
  for (const StepCase& c : cases) {
    LwStep s = c.down ? listwin_down_step(c.current, c.count, c.first, c.visible, c.maximum)
                      : listwin_up_step(c.current, c.count, c.first, c.visible, c.maximum);
    EXPECT_EQ(c.scrollto, s.scrollto) << c.name;
    EXPECT_EQ(c.newcurrent, s.current) << c.name;
  }
}

// Rows start 2 pixels below the top edge: y 50 gives 48 / 20 = 2, plus first 40 is row 42. y 1
// needs its own check, because (1 - 2) / 20 truncates to 0 and would pass for the first row.
TEST(ListWinRules, RowUnderThePointer) {
  struct C {
    int y, first, rh, visible, count, row;
  };
  const std::vector<C> cases = {
      {2, 0, 20, 10, 100, 0},    {21, 0, 20, 10, 100, 0},  {22, 0, 20, 10, 100, 1},
      {1, 0, 20, 10, 100, -1},   {201, 0, 20, 10, 100, 9}, {202, 0, 20, 10, 100, -1},
      {50, 40, 20, 10, 100, 42}, {70, 0, 20, 10, 3, -1},   {-30, 5, 20, 10, 100, -1},
  };
  for (const C& c : cases)
    EXPECT_EQ(c.row, listwin_row_at(c.y, c.first, c.rh, c.visible, c.count)) << "y " << c.y;
}

TEST(ListWinRules, BandOfAPartialRedraw) {
  int from, to;
  // The first two arguments are the top and bottom y of the band, not a top and a height: 21 still
  // falls in the first row shown.
  listwin_rows_of_band(2, 21, 10, 20, 10, 100, &from, &to);
  EXPECT_EQ(10, from);
  EXPECT_EQ(10, to);
  listwin_rows_of_band(0, 1000, 10, 20, 10, 100, &from, &to);  // not beyond the visible rows
  EXPECT_EQ(10, from);
  EXPECT_EQ(19, to);
  listwin_rows_of_band(30, 70, 0, 20, 10, 2, &from, &to);  // not beyond the list
  EXPECT_EQ(1, from);
  EXPECT_EQ(1, to);
}

// The first click is at time 1000, position 10, 10. A distance of 4 passes and 5 fails on either
// axis; 499 ms passes and 500 fails. A time before the first click, 999, is no double click.
TEST(ListWinRules, DoubleClickNeedsLessThan500msAndAtMost4Pixels) {
  struct C {
    unsigned long t;
    int x, y;
    bool dbl;
  };
  const std::vector<C> cases = {
      {1499, 14, 14, true},  {1500, 10, 10, false}, {1499, 15, 10, false},
      {1499, 10, 5, false},  {1499, 6, 6, true},    {999, 10, 10, false},
  };
  for (const C& c : cases)
    EXPECT_EQ(c.dbl, listwin_is_double(c.t, c.x, c.y, 1000, 10, 10))
        << c.t << " " << c.x << " " << c.y;
}

// Spells out the count, start and step from listwin_drag_range as the rows in the order they are
// toggled.
std::vector<int> toggled(int anchor, int direction, int row) {
  int start, step;
  int n = listwin_drag_range(anchor, direction, row, &start, &step);
  std::vector<int> rows;
  for (int i = 0, r = start; i < n; i++, r += step) rows.push_back(r);
  return rows;
}

// The row under the pointer is left out, so the next step can begin with it: 5 to 8 toggles 5, 6,
// 7, and going on to 9 toggles 8. After a reversal the anchor is left out too, so 8 back to 6
// toggles only 7.
TEST(ListWinRules, DragStepsToggleTheRowsPassed) {
  EXPECT_EQ((std::vector<int>{5, 6, 7}), toggled(5, 0, 8));    // after a press
  EXPECT_EQ((std::vector<int>{8}), toggled(8, 1, 9));          // on in the same direction
  EXPECT_EQ((std::vector<int>{7}), toggled(8, 1, 6));          // reversed: one past the anchor
  EXPECT_EQ((std::vector<int>{5, 4}), toggled(5, 0, 3));       // upwards
  EXPECT_EQ((std::vector<int>{}), toggled(5, -1, 5));          // on the anchor itself
  EXPECT_EQ((std::vector<int>{}), toggled(8, 1, 7));           // reversed by one row
}

TEST(ListWinRules, HorizontalKeysStayInRange) {
  EXPECT_EQ(0, listwin_left_value(30, 50));
  EXPECT_EQ(50, listwin_left_value(100, 50));
  // 2480 + 50 would be 2530, but the value may not pass 3000 - 500 = 2500, where the slider
  // touches the end.
  EXPECT_EQ(2500, listwin_right_value(2480, 50, 3000, 500));
  EXPECT_EQ(150, listwin_right_value(100, 50, 3000, 500));
  EXPECT_EQ(1, listwin_column_width(8));
  EXPECT_EQ(1, listwin_column_width(3));
  EXPECT_EQ(192, listwin_column_width(200));
}

TEST(ListWinRules, CodePointFieldsBecomeOneCharacter) {
  struct C {
    const char* in;
    const char* out;
  };
  const std::vector<C> cases = {
      {"a@#Y337~b", "a_b"},                // o double acute has no Latin-1 form
      {"@#Y8222~x@#Y8221~", "\"x\""},
      {"@#Y233~t", "\xe9t"},
      {"plain", "plain"},
      {"@#Y12", "@#Y12"},                  // no closing mark: left alone
      {"@#Yx~", "@#Yx~"},
  };
  for (const C& c : cases) {
    char buf[64];
    // YConv gets a writable copy, so a conversion in place cannot touch a string literal.
    snprintf(buf, sizeof buf, "%s", c.in);
    EXPECT_STREQ(c.out, YConv(buf)) << c.in;
  }
}

TEST(ListWinRules, RowTextsAreCutTo374Characters) {
  std::string long_text(1000, 'x');
  // The extra byte holds the closing zero, which is not counted in LW_ROWTEXT.
  char buf[LW_ROWTEXT + 1];
  listwin_cut(buf, long_text.c_str());
  EXPECT_EQ((size_t)LW_ROWTEXT, strlen(buf));
  listwin_cut(buf, nullptr);
  EXPECT_STREQ("", buf);
}

// Keypad keys send digit or cursor symbols depending on Num Lock, so both XK_KP_2 and XK_KP_Down
// must mean down. An unlisted key such as XK_a gives LWK_NONE.
TEST(ListWinRules, KeypadKeysActLikeTheirCursorTwins) {
  struct C {
    unsigned long sym;
    int key;
  };
  const std::vector<C> cases = {
      {XK_Return, LWK_OPEN}, {XK_KP_Enter, LWK_OPEN}, {XK_Down, LWK_DOWN}, {XK_KP_2, LWK_DOWN},
      {XK_KP_Down, LWK_DOWN}, {XK_Up, LWK_UP},        {XK_KP_8, LWK_UP},   {XK_Left, LWK_LEFT},
      {XK_KP_4, LWK_LEFT},   {XK_Right, LWK_RIGHT},   {XK_KP_6, LWK_RIGHT}, {XK_Home, LWK_HOME},
      {XK_KP_7, LWK_HOME},   {XK_End, LWK_END},       {XK_KP_1, LWK_END},  {XK_Next, LWK_NEXT},
      {XK_KP_3, LWK_NEXT},   {XK_Prior, LWK_PRIOR},   {XK_KP_9, LWK_PRIOR}, {XK_a, LWK_NONE},
  };
  for (const C& c : cases) EXPECT_EQ(c.key, listwin_key_of(c.sym)) << c.sym;
}

}  // namespace
