// Fixture of the toolkit's GUI tests: starts the frame test program
// (xttk_frameapp) with a unique title and a message log in a temporary
// directory, and drives it with pointer clicks and keys sent to its window.
#ifndef XT_TESTS_TOOLKIT_FRAMEAPP_FIXTURE_H
#define XT_TESTS_TOOLKIT_FRAMEAPP_FIXTURE_H

#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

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
  // Raises the frame and clicks at (x, y) in it, holding the pointer lock.
  void raise_and_click(unsigned long w, int x, int y) {
    PointerLock lock;
    sh("xdotool windowraise " + std::to_string(w));
    sleep_ms(200);
    click(w, x, y);
    sleep_ms(200);
  }
  void click(unsigned long w, int x, int y) {
    sh("xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(x) + " " +
            std::to_string(y) + " click 1");
  }
  std::string text() { return read_file(log); }
  std::string read_file_out() { return read_file(out); }
  // Opens a pull-down by the pointer and clicks one of its items until the
  // log shows line `times` times (a click can land while the frame is still
  // settling, or on another test's window moving over ours).
  bool menu_pick(unsigned long w, int mx, int my, int ix, int iy, const std::string& line,
                 int times) {
    for (int attempt = 0; attempt < 4; attempt++) {
      PointerLock lock;
      sh("xdotool windowraise " + std::to_string(w));
      sleep_ms(200);
      click(w, mx, my);
      sleep_ms(400);
      click(w, ix, iy);
      if (wait_log(log, line, times, 2000)) {
        sleep_ms(500);  // let the menu let go of its grab
        return true;
      }
      key(w, "Escape");
    }
    return false;
  }

  TempDir dir;
  std::string log, out, title;
  pid_t app = 0;
};

}  // namespace gui

#endif
