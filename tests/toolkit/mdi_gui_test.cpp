// GUI tests of the MDI children under X, through the frame test program:
// tiling and cascading real children, with no child and with only icons,
// start-up children whose focus never arrives (and so no active child),
// and tiling and side by side refusing a size below a child's minimum in
// either dimension once the frame is made small.
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/toolkit/frameapp_fixture.h"

namespace {

using MdiGui = gui::FrameApp;

struct Geom {
  int state = -1, x = 0, y = 0, w = 0, h = 0;
};

// The last reported geometry of every child, and the area; usable, when
// given, gets whether each child last took input.
std::map<int, Geom> children_of(const std::string& log, int* W, int* H,
                                std::map<int, int>* usable = nullptr) {
  std::map<int, Geom> m;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    Geom g;
    int slot, on;
    if (sscanf(line.c_str(), "child %d state %d geom %d %d %d %d", &slot, &g.state, &g.x, &g.y,
               &g.w, &g.h) == 6)
      m[slot] = g;
    if (usable && sscanf(line.c_str(), "usable %d %d", &slot, &on) == 2) (*usable)[slot] = on;
    sscanf(line.c_str(), "area %d %d", W, H);
  }
  return m;
}

// The last reported active child (-1 none), and the minimum size of every
// child.
int active_of(const std::string& log) {
  std::istringstream in(log);
  std::string line;
  int active = -2;
  while (std::getline(in, line)) sscanf(line.c_str(), "active %d", &active);
  return active;
}
std::map<int, std::pair<int, int>> minimums_of(const std::string& log) {
  std::map<int, std::pair<int, int>> m;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    int slot, w, h;
    if (sscanf(line.c_str(), "minimum %d %d %d", &slot, &w, &h) == 3) m[slot] = {w, h};
  }
  return m;
}

// Waits until the test program has nothing left to do: a command's focus
// steps have run (outside the maximised mode they do not wait).
bool calm(MdiGui* t) {
  return xttest::poll_until([&] { return t->quiet(); }, "the test program quiet");
}

// Asks for the n-th report and waits until all of it is in the log.
bool report(MdiGui* t, unsigned long w, int n) {
  t->ctrl_key(w, XK_r);
  return gui::wait_log(t->log, "reported", n);
}

// Whether n start-up children have settled: exactly one child is maximised
// and the others are back at their size.
bool one_maximised(const std::map<int, Geom>& c, int W, size_t n) {
  int maximised = 0, normal = 0;
  for (auto& [slot, g] : c) {
    maximised += g.state == 2;
    normal += g.state == 0 && g.w < W;
  }
  return c.size() == n && maximised == 1 && normal + 1 == (int)n;
}

// Asks for reports until n start-up children have settled and the last
// focus step is done: one child maximised, the others back at their size,
// and only the maximised one taking input (a focus step makes the others
// insensitive once its wait for the focus is over). The next report is
// asked for once the program is quiet. Returns the number of reports asked
// for.
int settle(MdiGui* t, unsigned long w, size_t n) {
  int reports = 0;
  xttest::poll_until(
      [&] {
        if (!report(t, w, ++reports)) return true;  // the failure is out
        int W = 0, H = 0;
        std::map<int, int> usable;
        std::map<int, Geom> c = children_of(t->text(), &W, &H, &usable);
        bool done = one_maximised(c, W, n);
        for (auto& [slot, g] : c) done = done && usable[slot] == (g.state == 2 ? 1 : 0);
        if (!done) calm(t);
        return done;
      },
      std::to_string(n) + " start-up children settled with their focus step done");
  return reports;
}

TEST_F(MdiGui, TileAndCascadeWithNoChildKeepRunning) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1));
  ctrl_key(w, XK_t);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1)) << text();
  ctrl_key(w, XK_k);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 303 0", 1)) << text();
  EXPECT_TRUE(report(this, w, 1)) << text() << gui::read_file(out);
  int status;
  EXPECT_EQ(0, waitpid(app, &status, WNOHANG));  // still running
}

TEST_F(MdiGui, TileAndCascadeWithOnlyIcons) {
  unsigned long w = start({"--children", "2"});
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1));
  int reports = settle(this, w, 2);
  // Tiling ends the maximised mode, so minimising the focused child does not
  // bring the previous one back as a maximised window.
  ctrl_key(w, XK_t);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1)) << text();
  ASSERT_TRUE(calm(this));
  ctrl_key(w, XK_i);  // iconise all
  ASSERT_TRUE(gui::wait_log(log, "msg 273 308 0", 1)) << text();
  ASSERT_TRUE(calm(this));
  ctrl_key(w, XK_t);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 2)) << text();
  ctrl_key(w, XK_k);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 303 0", 1)) << text();
  ASSERT_TRUE(report(this, w, reports + 1)) << text() << gui::read_file(out);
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
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1));
  int reports = settle(this, w, 7);
  ctrl_key(w, XK_t);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1)) << text();
  ASSERT_TRUE(calm(this));
  ASSERT_TRUE(report(this, w, reports + 1)) << text();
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
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1));
  int reports = settle(this, w, 3);
  ctrl_key(w, XK_k);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 303 0", 1)) << text();
  ASSERT_TRUE(calm(this));
  ASSERT_TRUE(report(this, w, reports + 1)) << text();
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
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1));
  int reports = settle(this, w, 3);
  ctrl_key(w, XK_t);  // tiled, maximised mode off
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1)) << text();
  ASSERT_TRUE(calm(this));
  ASSERT_TRUE(report(this, w, reports + 1)) << text();
  int W = 0, H = 0;
  Geom tiled = children_of(text(), &W, &H)[0];
  ASSERT_TRUE(calm(this));
  ctrl_key(w, XK_m);
  ASSERT_TRUE(gui::wait_log(log, "msg 273 309 0", 1)) << text();
  ASSERT_TRUE(gui::wait_log(log, "sensitive 2 0", 1)) << text();
  std::map<int, Geom> c = children_of(text(), &W, &H);
  EXPECT_EQ(2, c[0].state);
  EXPECT_EQ(0, c[0].x);
  EXPECT_EQ(0, c[0].y);
  EXPECT_EQ(W, c[0].w);
  EXPECT_EQ(H, c[0].h);
  EXPECT_EQ(1, gui::count_lines(text(), "sensitive 0 1"));
  EXPECT_EQ(1, gui::count_lines(text(), "sensitive 1 0"));
  ASSERT_TRUE(calm(this));
  ctrl_key(w, XK_m);  // again: back to the saved geometry, all usable
  ASSERT_TRUE(gui::wait_log(log, "msg 273 309 0", 2)) << text();
  ASSERT_TRUE(gui::wait_log(log, "sensitive 2 1", 1)) << text();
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
  unsigned long w = gui::wait_window(title, false);
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1));
  // Each wait runs the event loop, so commands are served meanwhile; the
  // waits must also end: then exactly one child stays maximised and the
  // others are back at their own size.
  bool settled = false;
  int reports = 0;
  xttest::poll_until(
      [&] {
        if (!report(this, w, ++reports)) return true;  // the failure is out
        int W = 0, H = 0;
        std::map<int, Geom> c = children_of(text(), &W, &H);
        settled = one_maximised(c, W, 3);
        if (!settled) calm(this);
        return settled;
      },
      "one child maximised and the others back at their size");
  EXPECT_TRUE(settled) << text();
}

// The X keyboard focus on a small window of the test's own for the
// object's life, so that no child of a frame gets it; then given back to
// the pointer, as the display had it.
class KeyboardElsewhere {
 public:
  KeyboardElsewhere() : d_(XOpenDisplay(nullptr)) {
    EXPECT_NE(nullptr, d_);
    if (!d_) return;
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(d_, w_, StructureNotifyMask | FocusChangeMask);
    XMapRaised(d_, w_);
    XEvent ev;
    do XWindowEvent(d_, w_, StructureNotifyMask, &ev);
    while (ev.type != MapNotify);
    XSetInputFocus(d_, w_, RevertToPointerRoot, CurrentTime);
    do XWindowEvent(d_, w_, FocusChangeMask, &ev);
    while (ev.type != FocusIn);
  }
  ~KeyboardElsewhere() {
    if (!d_) return;
    XSetInputFocus(d_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XDestroyWindow(d_, w_);
    XCloseDisplay(d_);
  }
 private:
  ::Display* d_;
  Window w_ = 0;
};

// The active child is the one with the keyboard focus, or the only child;
// with several open and none focused (the keyboard is on another client's
// window, so no focus step of the frame ends with a focus-in) there is
// none.
TEST_F(MdiGui, NoActiveChildAmongSeveralWithoutTheFocus) {
  struct Case {
    const char* what;
    int children;
    bool keyboard;  // the keyboard follows the pointer, which rests on the frame
    int active;
  } cases[] = {
      {"three children, the last made focused", 3, true, 2},
      {"three children, none focused", 3, false, -1},
      {"one child, not focused", 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gui::PointerLock lock;
    std::unique_ptr<KeyboardElsewhere> elsewhere;
    if (c.keyboard)
      gui::sh("xdotool mousemove 300 300");  // where the frame will be
    else
      elsewhere.reset(new KeyboardElsewhere);
    unsigned long w = start({"--children", std::to_string(c.children)});
    ASSERT_NE(0u, w) << read_file_out();
    ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1));
    int reports = settle(this, w, c.children);
    // A focus-in may come after the focus step stopped waiting for it.
    if (c.keyboard)
      xttest::poll_until(
          [&] {
            if (active_of(text()) == c.active) return true;
            calm(this);
            return !report(this, w, ++reports);  // the failure is out
          },
          "the focused child active");
    EXPECT_EQ(c.active, active_of(text())) << text();
    gui::stop(app);
    app = 0;
    std::remove(log.c_str());
  }
}

// A child is never made smaller than its minimum size: tiling in a frame
// narrower than a child's minimum width, and side by side in a frame too
// narrow or too short, leave every child as it was.
TEST_F(MdiGui, SizeBelowTheMinimumInOneDimensionIsRefused) {
  unsigned long w = start({"--children", "2"});
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(gui::wait_log(log, "msg 1051 0 0", 1));
  int reports = settle(this, w, 2);
  ctrl_key(w, XK_t);  // tiled in the whole frame, maximised mode off
  ASSERT_TRUE(gui::wait_log(log, "msg 273 302 0", 1)) << text();
  ASSERT_TRUE(calm(this));
  ASSERT_TRUE(report(this, w, ++reports)) << text();
  int W = 0, H = 0;
  std::map<int, Geom> tiled = children_of(text(), &W, &H);
  ASSERT_EQ(2u, tiled.size()) << text();
  std::map<int, std::pair<int, int>> min = minimums_of(text());
  ASSERT_EQ(2u, min.size()) << text();
  int minw = std::max(min[0].first, min[1].first), minh = std::max(min[0].second, min[1].second);
  // What the frame takes around its client area.
  XWindowAttributes fa = {};
  {
    ::Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, d);
    XGetWindowAttributes(d, (Window)w, &fa);
    XCloseDisplay(d);
  }
  int framew = fa.width - W, frameh = fa.height - H;
  ASSERT_GT(W, 2 * minw + 40) << "the screen is too small for this test";
  ASSERT_GT(H, minh + 120) << "the screen is too small for this test";

  struct Case {
    const char* what;
    int width, height;  // of the client area asked for
    KeySym command;     // Ctrl+T tile, Ctrl+S side by side
    const char* line;
    bool narrow;        // the area's width below what the command needs
  } cases[] = {
      {"tiled in a frame narrower than a child", minw - 20, H, XK_t, "msg 273 302 0", true},
      {"side by side in a frame narrower than two children", 2 * minw - 20, H, XK_s,
       "msg 273 314 0", true},
      {"side by side in a frame shorter than a child", W, minh - 20, XK_s, "msg 273 314 0",
       false},
  };
  int tiles = 1, sides = 0, aw = W, ah = H;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame resized through the server, as a window manager does; the
    // client area (less the frame's scroll bars, a menu bar wrapped) then
    // changes and, for the case to mean anything, is below the minimum in
    // the one dimension only.
    gui::sh("xdotool windowsize " + std::to_string(w) + " " + std::to_string(c.width + framew) +
            " " + std::to_string(c.height + frameh));
    int need = c.command == XK_t ? minw : 2 * minw;
    auto fits = [&] { return c.narrow ? aw < need && ah >= minh : ah < minh && aw >= 2 * minw; };
    int was_w = aw, was_h = ah;
    xttest::poll_until(
        [&] {
          calm(this);
          if (!report(this, w, ++reports)) return true;  // the failure is out
          children_of(text(), &aw, &ah);
          return (aw != was_w || ah != was_h) && fits();
        },
        "the client area resized");
    ASSERT_TRUE(fits()) << "area " << aw << "x" << ah << ", minimum " << minw << "x" << minh;
    ctrl_key(w, c.command);
    ASSERT_TRUE(gui::wait_log(log, c.line, c.command == XK_t ? ++tiles : ++sides)) << text();
    ASSERT_TRUE(calm(this));
    ASSERT_TRUE(report(this, w, ++reports)) << text();
    int W2 = 0, H2 = 0;
    std::map<int, Geom> now = children_of(text(), &W2, &H2);
    for (int slot : {0, 1}) {
      EXPECT_EQ(tiled[slot].x, now[slot].x) << slot;
      EXPECT_EQ(tiled[slot].y, now[slot].y) << slot;
      EXPECT_EQ(tiled[slot].w, now[slot].w) << slot;
      EXPECT_EQ(tiled[slot].h, now[slot].h) << slot;
    }
  }
}

}  // namespace
