// Fixture of the toolkit's GUI tests: starts the frame test program
// (xttk_frameapp) with a unique title and a message log in a temporary
// directory, and drives it with pointer clicks and keys sent to its window.
#ifndef XT_TESTS_TOOLKIT_FRAMEAPP_FIXTURE_H
#define XT_TESTS_TOOLKIT_FRAMEAPP_FIXTURE_H

#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/support/poll_wait.h"
#include "tests/support/popups.h"
#include "tests/toolkit/gui_support.h"

namespace gui {

const std::string kFrameApp = std::string(XT_BINARY_DIR) + "/toolkit/xttk_frameapp";

class FrameApp : public testing::Test {
 public:
  void SetUp() override {
    if (!Display::get().ok()) GTEST_SKIP() << "no X display and no Xvfb";
    ASSERT_FALSE(dir.path.empty());
    log = dir.path + "/messages.log";
    out = dir.path + "/app.out";
    title = "xttk-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(getpid());
  }
  void TearDown() override { stop(app); }

  // Starts the test program and waits for its frame to show.
  unsigned long start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{kFrameApp, log, title};
    args.insert(args.end(), extra.begin(), extra.end());
    app = spawn(args, out);
    unsigned long w = wait_window(title, 40000);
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

  // Raises the frame and clicks at (x, y) in it until done() holds, holding
  // the pointer lock until the outcome is known. A try waits twice as long
  // as the one before: a click resent only because the machine was slow
  // would be a second click.
  template <class Done>
  bool click_until(unsigned long w, int x, int y, Done done) {
    for (int attempt = 0, ms = 2000; attempt < 5; attempt++, ms *= 2) {
      PointerLock lock;
      sh("xdotool windowraise " + std::to_string(w));
      click(w, x, y);
      if (xttest::detail::poll(done, ms)) return true;
    }
    return false;
  }

  // Opens a pull-down by the pointer and clicks one of its items until done()
  // holds (a click can land while the frame is still settling). The pointer
  // lock is held until the outcome is known, and a menu left open is closed
  // by a click into the empty client area, so no other test clicks into it.
  template <class Done>
  bool menu_pick_until(unsigned long w, int mx, int my, int ix, int iy, Done done) {
    std::unique_ptr<::Display, int (*)(::Display*)> d(XOpenDisplay(nullptr), XCloseDisplay);
    if (!d) return false;
    for (int attempt = 0; attempt < 4; attempt++) {
      PointerLock lock;
      std::set<Window> up = xttest::popups(d.get());
      sh("xdotool windowraise " + std::to_string(w));
      click(w, mx, my);
      if (xttest::wait_new_popup(d.get(), up)) {  // the pull-down posted
        click(w, ix, iy);
        for (int waited = 0; waited < 20000; waited += 50) {
          if (done()) {
            // The menu lets go of its grab once it is down.
            return xttest::wait_popups_gone(d.get(), up);
          }
          sleep_ms(50);
        }
      }
      click(w, 600, 600);
      xttest::wait_popups_gone(d.get(), up);
    }
    return false;
  }
  bool menu_pick(unsigned long w, int mx, int my, int ix, int iy, const std::string& line,
                 int times) {
    return menu_pick_until(w, mx, my, ix, iy,
                           [&] { return count_lines(read_file(log), line) >= times; });
  }

  TempDir dir;
  std::string log, out, title;
  pid_t app = 0;
};

}  // namespace gui

#endif
