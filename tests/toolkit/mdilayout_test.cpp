// Tests of the MDI arithmetic: placement of new children, border zones,
// rubber-band limits, icon places, tiling and cascading (no display).
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/mdilayout.h"

namespace {

TEST(MdiPlacement, SeriesOfChildren) {
  const struct {
    int x, y;
  } expect[] = {{0, 0}, {30, 30}, {60, 60}, {90, 90}, {120, 120}, {30, 0}, {60, 30}};
  int n = 0;
  for (const auto& e : expect) {
    MdiRect r;
    mdi_place_next(&n, 1000, 800, &r);
    EXPECT_EQ(e.x, r.x);
    EXPECT_EQ(e.y, r.y);
    EXPECT_EQ(600, r.w);
    EXPECT_EQ(480, r.h);
  }
  EXPECT_EQ(7, n);
}

TEST(MdiPlacement, FifteenthChildAndRestart) {
  int n = 14;
  MdiRect r;
  mdi_place_next(&n, 600, 450, &r);
  EXPECT_EQ(180, r.x);
  EXPECT_EQ(120, r.y);
  EXPECT_EQ(360, r.w);
  EXPECT_EQ(270, r.h);
  // n = 24: x = 120 + 120 = 240 fine; n = 69: x = 120 + 390 > 400 -> restart
  n = 69;
  mdi_place_next(&n, 600, 450, &r);
  EXPECT_EQ(0, r.x);
  EXPECT_EQ(0, r.y);
  EXPECT_EQ(1, n);
}

TEST(MdiPlacement, TinyClipGivesAtLeastSixty) {
  int n = 0;
  MdiRect r;
  mdi_place_next(&n, 20, 10, &r);
  EXPECT_EQ(60, r.w);
  EXPECT_EQ(60, r.h);
}

TEST(MdiSizer, ZonesOfA200By100Column) {
  const struct {
    int x, y, mode;
  } cases[] = {{0, 0, 1},    {14, 14, 1}, {5, 50, 5},   {5, 85, 3},  {199, 0, 2},
               {185, 50, 6}, {190, 99, 4}, {100, 5, 8}, {100, 50, 7}, {100, 99, 7}};
  for (const auto& c : cases) EXPECT_EQ(c.mode, mdi_sizer_mode(c.x, c.y, 200, 100)) << c.x << "," << c.y;
}

TEST(MdiBand, ResizeKeepsOldValuesBelowLimits) {
  const MdiRect start{100, 100, 300, 200};
  const struct {
    int mode, dx, dy;
    MdiRect expect;
  } cases[] = {
      {4, 10, 20, {100, 100, 310, 220}},
      {1, -10, -10, {90, 90, 310, 210}},
      {6, -250, 0, {100, 100, 300, 200}},   // width below the minimum keeps x and width
      {7, 0, -150, {100, 100, 300, 200}},   // height below the minimum
      {8, 0, -150, {100, 100, 300, 200}},   // y below 0 keeps y and height
      {5, -400, 0, {-300, 100, 700, 200}},  // growing to the left is allowed
      {3, 20, 30, {120, 100, 280, 230}},
      {2, 15, -5, {100, 95, 315, 205}},
  };
  for (const auto& c : cases) {
    MdiRect cur = start;
    mdi_resize_band(c.mode, c.dx, c.dy, start, &cur, 100, 80);
    EXPECT_EQ(c.expect.x, cur.x) << "mode " << c.mode;
    EXPECT_EQ(c.expect.y, cur.y) << "mode " << c.mode;
    EXPECT_EQ(c.expect.w, cur.w) << "mode " << c.mode;
    EXPECT_EQ(c.expect.h, cur.h) << "mode " << c.mode;
  }
}

TEST(MdiBand, ResizeKeepsSeventyPixelsInside) {
  // a child hanging out to the left that narrows would show less than 70
  const MdiRect start{-200, 100, 300, 200};
  MdiRect cur = start;
  mdi_resize_band(6, -50, 0, start, &cur, 100, 80);
  EXPECT_EQ(-200, cur.x);
  EXPECT_EQ(300, cur.w);
  mdi_resize_band(6, 20, 0, start, &cur, 100, 80);
  EXPECT_EQ(320, cur.w);
}

TEST(MdiBand, MoveKeepsSeventyPixelsAndTopInside) {
  MdiRect cur{10, 10, 200, 100};
  mdi_move_band(-100, 50, &cur);
  EXPECT_EQ(-100, cur.x);
  EXPECT_EQ(50, cur.y);
  mdi_move_band(-131, -1, &cur);  // 70 - 200 = -130
  EXPECT_EQ(-100, cur.x);
  EXPECT_EQ(50, cur.y);
}

TEST(MdiTile, SevenChildrenOnAThousandPixels) {
  std::vector<MdiRect> w(7);
  int T = mdi_tile_layout(1000, 700, nullptr, 0, 7, w.data());
  EXPECT_EQ(700, T);
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(333, w[i].w);
    EXPECT_EQ((i % 3) * 333, w[i].x);
    EXPECT_EQ((i / 3) * 232, w[i].y);  // (700 - 4) / 3
  }
  EXPECT_EQ(0, w[6].x);
  EXPECT_EQ(1000, w[6].w);
  EXPECT_EQ(464, w[6].y);
}

TEST(MdiTile, NarrowAreaFallsBackToOneColumn) {
  std::vector<MdiRect> w(4);
  mdi_tile_layout(250, 900, nullptr, 0, 4, w.data());
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(0, w[i].x);
    EXPECT_EQ(250, w[i].w);
    EXPECT_EQ(i * 224, w[i].y);
  }
}

TEST(MdiTile, RowsTooLowGoToAnExtraColumn) {
  // 5 children, 2 columns, rows of at least 100 on an area 250 high: the
  // third row would reach T, so child 4 goes right of the grid.
  std::vector<MdiRect> w(5);
  mdi_tile_layout(600, 250, nullptr, 0, 5, w.data());
  EXPECT_EQ(100, w[0].h);
  EXPECT_EQ(0, w[2].x);
  EXPECT_EQ(100, w[2].y);
  EXPECT_EQ(600, w[4].x);
  EXPECT_EQ(0, w[4].y);
}

TEST(MdiTile, NoWindowOrOnlyIconsDividesNothing) {
  int T = mdi_tile_layout(800, 600, nullptr, 0, 0, nullptr);
  EXPECT_EQ(600, T);
  std::vector<MdiRect> icons{{0, 0, 60, 40}, {0, 0, 60, 40}};
  T = mdi_tile_layout(800, 600, icons.data(), 2, 0, nullptr);
  EXPECT_EQ(560, T);
  EXPECT_EQ(0, icons[0].x);
  EXPECT_EQ(80, icons[1].x);
  EXPECT_EQ(560, icons[1].y);
  // a zero-sized area with no window must not divide either
  EXPECT_EQ(0, mdi_tile_layout(0, 0, nullptr, 0, 0, nullptr));
}

TEST(MdiTile, IconRowsWrapUpwards) {
  std::vector<MdiRect> icons{{0, 0, 100, 40}, {0, 0, 100, 50}, {0, 0, 100, 40}};
  int T = mdi_place_icons(250, 600, icons.data(), 3);
  EXPECT_EQ(0, icons[0].x);
  EXPECT_EQ(560, icons[0].y);
  EXPECT_EQ(120, icons[1].x);
  EXPECT_EQ(550, icons[1].y);
  EXPECT_EQ(0, icons[2].x);       // 240 + 100 > 250: new row
  EXPECT_EQ(600 - 50 - 40, icons[2].y);
  EXPECT_EQ(510, T);
}

TEST(MdiTile, LowIconTopUsesWholeHeight) {
  std::vector<MdiRect> icons{{0, 0, 50, 500}};
  std::vector<MdiRect> w(1);
  int T = mdi_tile_layout(800, 600, icons.data(), 1, 1, w.data());
  EXPECT_EQ(100, T);
  EXPECT_EQ((600 - 4), w[0].h);  // T <= 129 counts as no icons
}

TEST(MdiCascade, SizesStepsAndFocus) {
  std::vector<MdiRect> w(3);
  int focus = mdi_cascade_layout(900, 700, 20, 3, w.data());
  EXPECT_EQ(400, w[0].w);  // 4 * 900 / 9
  EXPECT_EQ(266, w[0].h);
  EXPECT_EQ(50, w[1].x);   // 2 * (20 + 5)
  EXPECT_EQ(25, w[1].y);
  EXPECT_EQ(100, w[2].x);
  EXPECT_EQ(2, focus);
}

TEST(MdiCascade, NarrowAreaUsesFixedWidthAndStartsBands) {
  std::vector<MdiRect> w(6);
  int focus = mdi_cascade_layout(300, 2000, 15, 6, w.data());
  EXPECT_EQ(150, w[0].w);
  EXPECT_EQ(100, w[0].h);
  // s = 20: windows at x 0, 40, 80, 120; the fifth would reach 300 -> new band
  EXPECT_EQ(120, w[3].x);
  EXPECT_EQ(0, w[4].x);
  EXPECT_EQ(100 + (150 / 40 + 1) * 20, w[4].y);
  EXPECT_EQ(3, focus);
}

TEST(MdiCascade, NoWindow) { EXPECT_EQ(-1, mdi_cascade_layout(800, 600, 20, 0, nullptr)); }

TEST(MdiIcons, FirstFreePlaceFromTheBottom) {
  int x, y;
  mdi_icon_place(300, 200, 40, 50, nullptr, 0, &x, &y);
  EXPECT_EQ(0, x);
  EXPECT_EQ(150, y);
  MdiRect taken[] = {{0, 150, 40, 50}};
  mdi_icon_place(300, 200, 40, 50, taken, 1, &x, &y);
  EXPECT_EQ(60, x);  // 30 still touches the box ending at 40
  EXPECT_EQ(150, y);
  mdi_icon_place(300, 40, 40, 50, nullptr, 0, &x, &y);  // taller than the area
  EXPECT_EQ(0, x);
  EXPECT_EQ(0, y);
}

}  // namespace
