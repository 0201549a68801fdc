// Fixture of the toolkit's GUI tests: starts the frame test program
// (xttk_frameapp) with a unique title and a message log in a temporary
// directory, and drives it with pointer clicks and keys sent to its window.
#ifndef XT_TESTS_TOOLKIT_FRAMEAPP_FIXTURE_H
#define XT_TESTS_TOOLKIT_FRAMEAPP_FIXTURE_H

#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/need_display.h"
#include "tests/support/poll_wait.h"
#include "tests/support/popups.h"
#include "tests/toolkit/gui_support.h"

namespace gui {

const std::string kFrameApp = std::string(XT_BINARY_DIR) + "/toolkit/xttk_frameapp";

class FrameApp : public testing::Test {
 public:
  void SetUp() override {
    if (!Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    ASSERT_FALSE(dir.path().empty());
    log = dir.path() + "/messages.log";
    out = dir.path() + "/app.out";
    title = "xttk-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(getpid());
  }
  void TearDown() override {
    stop(app);
    if (dpy_) XCloseDisplay(dpy_);
    dpy_ = nullptr;
  }

  // Starts the test program and waits for its frame to show.
  unsigned long start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{kFrameApp, log, title};
    args.insert(args.end(), extra.begin(), extra.end());
    app = spawn(args, out);
    unsigned long w = wait_window(title);
    if (w) sh("xdotool windowraise " + std::to_string(w));
    return w;
  }
  void key(unsigned long w, const std::string& k) {
    sh("xdotool key --window " + std::to_string(w) + " " + k);
  }
  void ctrl_key(unsigned long w, KeySym sym) { send_key(w, sym, ControlMask); }
  void click(unsigned long w, int x, int y) {
    sh("xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(x) + " " +
       std::to_string(y) + " click 1");
  }
  std::string text() { return read_file(log); }
  std::string read_file_out() { return read_file(out); }

  // True when the test program has nothing left to do (see xttest::Idle)
  // and the server has answered a round trip of ours: a click it has not
  // answered by then was lost, not slow.
  bool quiet() {
    if (quiet_display()) XSync(dpy_, False);
    return idle_(app, read_file(log).size());
  }

  // Raises the frame and clicks at (x, y) in it until done() holds, holding
  // the pointer lock until the outcome is known; a click is sent again only
  // once the program is quiet (resend_until).
  template <class Done>
  bool click_until(unsigned long w, int x, int y, Done done) {
    PointerLock lock;
    return xttest::resend_until(
        [&] {
          sh("xdotool windowraise " + std::to_string(w));
          click(w, x, y);
        },
        done,
        "what a click at " + std::to_string(x) + "," + std::to_string(y) + " of the frame does",
        [&] { return quiet(); });
  }

  // Opens a pull-down by the pointer and clicks one of its items until done()
  // holds (a click can land while the frame is still settling). The pointer
  // lock is held until the outcome is known, and a menu left open is closed
  // by a click into the empty client area, so no other test clicks into it.
  template <class Done>
  bool menu_pick_until(unsigned long w, int mx, int my, int ix, int iy, Done done) {
    if (!quiet_display()) return false;
    PointerLock lock;
    std::set<Window> base = xttest::popups(dpy_);
    bool ok = xttest::menu_until(
        dpy_,
        [&] {
          sh("xdotool windowraise " + std::to_string(w));
          click(w, mx, my);
        },
        [&] { click(w, ix, iy); }, [&] { click(w, 600, 600); }, done,
        "what the item at " + std::to_string(ix) + "," + std::to_string(iy) + " does",
        [&] { return quiet(); });
    if (!ok && xttest::new_popup(dpy_, base)) click(w, 600, 600);
    // The menu lets go of its grab once it is down.
    return xttest::wait_popups_gone(dpy_, base) && ok;
  }
  bool menu_pick(unsigned long w, int mx, int my, int ix, int iy, const std::string& line,
                 int times) {
    return menu_pick_until(w, mx, my, ix, iy,
                           [&] { return count_lines(read_file(log), line) >= times; });
  }

  xttest::TempDir dir{"xttk_gui_"};
  std::string log, out, title;
  pid_t app = 0;

 private:
  bool quiet_display() {
    if (!dpy_) dpy_ = XOpenDisplay(nullptr);
    return dpy_ != nullptr;
  }
  ::Display* dpy_ = nullptr;
  xttest::Idle idle_;
};

}  // namespace gui

#endif
