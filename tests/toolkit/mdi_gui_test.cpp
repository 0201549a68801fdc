// GUI tests of the MDI children under X, through the frame test program:
// tiling and cascading real children, with no child and with only icons,
// and start-up children whose focus never arrives.
#include <X11/keysym.h>

#include <map>
#include <sstream>
#include <string>

#include "tests/toolkit/frameapp_fixture.h"

namespace {

using MdiGui = gui::FrameApp;

struct Geom {
  int state = -1, x = 0, y = 0, w = 0, h = 0;
};

// The last reported geometry of every child, and the area.
std::map<int, Geom> children_of(const std::string& log, int* W, int* H) {
  std::map<int, Geom> m;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    Geom g;
    int slot;
    if (sscanf(line.c_str(), "child %d state %d geom %d %d %d %d", &slot, &g.state, &g.x, &g.y,
               &g.w, &g.h) == 6)
      m[slot] = g;
    sscanf(line.c_str(), "area %d %d", W, H);
  }
  return m;
}

// Asks for reports until n start-up children have settled: exactly one
// child is maximised and the others are back at their size; then waits out
// any focus request still pending (the test program waits 500 ms at most).
// Returns the number of reports asked for.
int settle(MdiGui* t, unsigned long w, size_t n) {
  for (int i = 1; i <= 40; i++) {
    t->ctrl_key(w, XK_r);
    if (!gui::wait_log(t->log, "msg 273 305 0", i, 10000)) return i;
    gui::sleep_ms(100);
    int W = 0, H = 0;
    std::map<int, Geom> c = children_of(t->text(), &W, &H);
    int maximised = 0, normal = 0;
    for (auto& [slot, g] : c) {
      maximised += g.state == 2;
      normal += g.state == 0 && g.w < W;
    }
    if (c.size() == n && maximised == 1 && normal + 1 == (int)n) {
      gui::sleep_ms(1200);
      return i;
    }
    gui::sleep_ms(400);
  }
  return 40;
}

TEST_F(MdiGui, TileAndCascadeWithNoChildKeepRunning) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1, 5000));
  ctrl_key(w, XK_t);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1, 5000)) << text();
  ctrl_key(w, XK_k);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 303 0", 1, 5000)) << text();
  ctrl_key(w, XK_r);
  EXPECT_TRUE(gui::wait_log(log, "msg 273 305 0", 1, 5000)) << text() << gui::read_file(out);
  int status;
  EXPECT_EQ(0, waitpid(app, &status, WNOHANG));  // still running
}

TEST_F(MdiGui, TileAndCascadeWithOnlyIcons) {
  unsigned long w = start({"--children", "2"});
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1, 5000));
  int reports = settle(this, w, 2);
  // Tiling ends the maximised mode, so minimising the focused child does not
  // bring the previous one back as a maximised window.
  ctrl_key(w, XK_t);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1, 5000)) << text();
  gui::sleep_ms(200);
  ctrl_key(w, XK_i);  // iconise all
  ASSERT_TRUE(gui::wait_log(log, "msg 273 308 0", 1, 5000)) << text();
  gui::sleep_ms(200);
  ctrl_key(w, XK_t);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 2, 5000)) << text();
  ctrl_key(w, XK_k);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 303 0", 1, 5000)) << text();
  ctrl_key(w, XK_r);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 305 0", reports + 1, 5000)) << text() << gui::read_file(out);
  int W = 0, H = 0;
  std::map<int, Geom> c = children_of(text(), &W, &H);
  ASSERT_EQ(2u, c.size());
  for (auto& [slot, g] : c) {
    EXPECT_EQ(1, g.state) << slot;
    EXPECT_EQ(H, g.y + g.h) << slot;  // icons sit on the bottom row
  }
  EXPECT_EQ(0, c[0].x);
  EXPECT_EQ(c[0].w + 20, c[1].x);
}

TEST_F(MdiGui, TileSevenChildren) {
  unsigned long w = start({"--children", "7"});
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1, 5000));
  int reports = settle(this, w, 7);
  ctrl_key(w, XK_t);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1, 5000)) << text();
  gui::sleep_ms(300);
  ctrl_key(w, XK_r);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 305 0", reports + 1, 10000)) << text();
  int W = 0, H = 0;
  std::map<int, Geom> c = children_of(text(), &W, &H);
  ASSERT_EQ(7u, c.size()) << text();
  ASSERT_GT(W, 450);
  int colw = W / 3, rowh = (H - 4) / 3;
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(0, c[i].state) << i;
    EXPECT_EQ((i % 3) * colw, c[i].x) << i;
    EXPECT_EQ((i / 3) * rowh, c[i].y) << i;
    EXPECT_EQ(colw, c[i].w) << i;
    EXPECT_EQ(rowh, c[i].h) << i;
  }
  EXPECT_EQ(0, c[6].x);
  EXPECT_EQ(W, c[6].w);  // alone in the last row: the whole width
}

TEST_F(MdiGui, CascadeStepsRightTwiceAsFarAsDown) {
  unsigned long w = start({"--children", "3"});
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1, 5000));
  int reports = settle(this, w, 3);
  ctrl_key(w, XK_k);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 303 0", 1, 5000)) << text();
  gui::sleep_ms(300);
  ctrl_key(w, XK_r);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 305 0", reports + 1, 10000)) << text();
  int W = 0, H = 0;
  std::map<int, Geom> c = children_of(text(), &W, &H);
  ASSERT_EQ(3u, c.size());
  EXPECT_EQ(0, c[0].x);
  EXPECT_EQ(0, c[0].y);
  int s = c[1].y;
  EXPECT_GT(s, 5);
  EXPECT_EQ(2 * s, c[1].x);
  EXPECT_EQ(4 * s, c[2].x);
  EXPECT_EQ(2 * s, c[2].y);
  EXPECT_EQ(W > 337 ? 4 * W / 9 : 150, c[0].w);
}

TEST_F(MdiGui, MaximiseButtonFillsTheAreaAndRestores) {
  unsigned long w = start({"--children", "3"});
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1, 5000));
  int reports = settle(this, w, 3);
  ctrl_key(w, XK_t);  // tiled, maximised mode off
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1, 5000)) << text();
  gui::sleep_ms(300);
  ctrl_key(w, XK_r);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 305 0", reports + 1, 5000)) << text();
  gui::sleep_ms(200);
  int W = 0, H = 0;
  Geom tiled = children_of(text(), &W, &H)[0];
  gui::sleep_ms(300);
  ctrl_key(w, XK_m);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 309 0", 1, 5000)) << text();
  ASSERT_TRUE(gui::wait_log(log, "sensitive 2 0", 1, 5000)) << text();
  std::map<int, Geom> c = children_of(text(), &W, &H);
  EXPECT_EQ(2, c[0].state);
  EXPECT_EQ(0, c[0].x);
  EXPECT_EQ(0, c[0].y);
  EXPECT_EQ(W, c[0].w);
  EXPECT_EQ(H, c[0].h);
  EXPECT_EQ(1, gui::count_lines(text(), "sensitive 0 1"));
  EXPECT_EQ(1, gui::count_lines(text(), "sensitive 1 0"));
  gui::sleep_ms(300);
  ctrl_key(w, XK_m);  // again: back to the saved geometry, all usable
  ASSERT_TRUE(gui::wait_log(log, "msg 273 309 0", 2, 5000)) << text();
  ASSERT_TRUE(gui::wait_log(log, "sensitive 2 1", 1, 5000)) << text();
  c = children_of(text(), &W, &H);
  EXPECT_EQ(0, c[0].state);
  EXPECT_EQ(tiled.x, c[0].x);
  EXPECT_EQ(tiled.y, c[0].y);
  EXPECT_EQ(tiled.w, c[0].w);
  EXPECT_EQ(tiled.h, c[0].h);
}

TEST_F(MdiGui, FocusThatNeverArrivesDoesNotHang) {
  // The frame is unmapped while three children ask for the focus: no focus
  // can arrive, and the program must still answer.
  app = gui::spawn({gui::kFrameApp, log, title, "--hidden", "--children", "3"}, out);
  unsigned long w = gui::wait_window(title, 20000, false);
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1, 5000));
  // Each wait runs the event loop, so commands are served meanwhile; the
  // waits must also end: then exactly one child stays maximised and the
  // others are back at their own size.
  bool settled = false;
  for (int i = 1; i <= 30 && !settled; i++) {
    ctrl_key(w, XK_r);
    ASSERT_TRUE(gui::wait_log(log, "msg 273 305 0", i, 10000)) << text();
    gui::sleep_ms(100);
    int W = 0, H = 0;
    std::map<int, Geom> c = children_of(text(), &W, &H);
    int maximised = 0, normal = 0;
    for (auto& [slot, g] : c) {
      maximised += g.state == 2;
      normal += g.state == 0 && g.w < W;
    }
    settled = c.size() == 3 && maximised == 1 && normal == 2;
    if (!settled) gui::sleep_ms(500);
  }
  EXPECT_TRUE(settled) << text();
}

}  // namespace
