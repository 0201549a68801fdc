// Progress indicator arithmetic of the status line and the cursor-id table,
// without a display: block places for step counts and area widths, the wrap
// at the right edge, and areas too narrow for the moving group.
#include <gtest/gtest.h>
#include <X11/cursorfont.h>

#include <vector>

#include "toolkit/statusline.h"

namespace {

struct BlocksCase {
  int steps, width;
  std::vector<int> xs;
};

TEST(StatusLineBlocks, PlacesByStepsAndWidth) {
  const std::vector<BlocksCase> cases = {
      {0, 144, {}},                   // nothing drawn
      {-3, 144, {}},                  // no negative count either
      {1, 144, {6}},                  // one block per step up to four
      {3, 144, {6, 18, 30}},
      {4, 144, {6, 18, 30, 42}},
      {5, 144, {18, 30, 42, 54}},     // the group moves one place per step
      {6, 144, {30, 42, 54, 66}},     // 11 places in 144 pixels
      {12, 144, {102, 114, 126, 6}},  // the last block reaches 138 and wraps
      {13, 144, {114, 126, 6, 18}},
      {14, 144, {126, 6, 18, 30}},
      {15, 144, {6, 18, 30, 42}},     // 11 places on: back at the left
      {16, 144, {18, 30, 42, 54}},
      {6, 60, {30, 42, 6, 18}},       // 4 places: 54 reaches 54 and wraps
  };
  for (const BlocksCase& c : cases) {
    int xs[4] = {-1, -1, -1, -1};
    int n = statusline_blocks(c.steps, c.width, xs);
    ASSERT_EQ((int)c.xs.size(), n) << c.steps << " steps, width " << c.width;
    for (int i = 0; i < n; i++) EXPECT_EQ(c.xs[i], xs[i]) << c.steps << " steps, block " << i;
  }
}

TEST(StatusLineBlocks, NarrowAreasDoNotDivideByZero) {
  for (int width : {0, 1, 12, 23}) {
    int xs[4];
    EXPECT_EQ(4, statusline_blocks(9, width, xs)) << width;
    for (int x : xs) EXPECT_EQ(6, x) << width;  // every block wraps to the left
  }
}

TEST(StatusLineBlocks, StepsCountOnlyWithAStatusLine) {
  EXPECT_EQ(0, statusline_steps());
  SetStatusBarInc(1);  // no frame: nothing happens, nothing crashes
  SetStatusBarTextMode(0);
  SetStatusBarText("x");
  EXPECT_EQ(0, statusline_steps());
  EXPECT_EQ(0, GetAbortButtonState());
  DestroyAbortDialog();
}

TEST(StatusLineCursor, IdsGiveTheirShapes) {
  const unsigned shapes[] = {XC_top_left_arrow, XC_xterm,    XC_watch,     XC_crosshair,
                             XC_center_ptr,     XC_fleur,    XC_icon,      XC_left_ptr,
                             XC_right_ptr,      XC_sb_h_double_arrow, XC_sb_v_double_arrow};
  for (int id = 0; id <= 10; id++) EXPECT_EQ(shapes[id], statusline_cursor_shape(id)) << id;
  EXPECT_EQ((unsigned)XC_top_left_arrow, statusline_cursor_shape(11));
  EXPECT_EQ((unsigned)XC_top_left_arrow, statusline_cursor_shape(-1));
  EXPECT_EQ(0, GetLastCursor());
  MySetCursor(2);  // recorded even before a frame exists
  EXPECT_EQ(2, GetLastCursor());
}

}  // namespace
