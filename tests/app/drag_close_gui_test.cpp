// Whole-program GUI test (tests/support/program.h): a drag of the title
// index's column divider, which holds the server while its line is drawn,
// ended while the window closes. The press, a motion, Ctrl+F4 (close the
// window) and the release reach the server as one burst of XTest requests,
// sent before the program answers any of them: once the motion has made
// the program hold the server, no input of another client would reach it,
// so all of it is in the server's hands before. The program reads the close
// while the drag holds the server and finds the release queued behind it.
// The window closes, the server is free again (another client's round trip
// is answered) and a menu opened with the mouse posts.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/program.h"

namespace {

using xttest::LogArea;
using xttest::output_of;
using xttest::poll_until;

class DragClose : public xttest::ProgramTest {};

TEST_F(DragClose, DragEndedWhileItsWindowClosesLeavesTheServerAndMenusFree) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start done"));
  // The menu bar's first entry, for the mouse afterwards.
  int bx = 0, by = 0, bw = 0, bh = 0, index = -1;
  ASSERT_EQ(sscanf(logged("menu 0 ").c_str(), "menu %d %d %d %d %d", &index, &bx, &by, &bw, &bh),
            5)
      << log_text();

  // The keys go to the frame; the pointer comes to the divider (200 pixels
  // into the area) from the title column, so the size cursor is up.
  output_of("xdotool windowfocus --sync " + std::to_string(frame));
  int x = list.x + 200, y = list.y + list.h / 2;
  output_of("xdotool mousemove " + std::to_string(x + 60) + " " + std::to_string(y));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the pointer over the titles"));
  output_of("xdotool mousemove " + std::to_string(x + 2) + " " + std::to_string(y));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the pointer over the divider"));
  // Looked up before the burst: a look-up is a round trip.
  KeyCode ctrl = XKeysymToKeycode(dpy_, XK_Control_L), f4 = XKeysymToKeycode(dpy_, XK_F4);
  ASSERT_TRUE(ctrl && f4);
  XSync(dpy_, False);

  size_t from = log().size();
  XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
  XTestFakeRelativeMotionEvent(dpy_, 30, 0, CurrentTime);
  XTestFakeKeyEvent(dpy_, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, f4, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, f4, False, CurrentTime);
  XTestFakeKeyEvent(dpy_, ctrl, False, CurrentTime);
  XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
  XFlush(dpy_);

  // No X call of this process until the probe has answered: under a grab it
  // would wait for ever. The log is a file.
  bool closed = poll_until(
      [&] { return !logged("cimmutato 1028 " + std::to_string(list.handle), from).empty(); },
      "the title index closed by Ctrl+F4");
  if (!another_client_answers()) FAIL() << "the server stayed held after the drag\n" << log_text();
  EXPECT_TRUE(closed) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the close done"));
  EXPECT_EQ(output().find("ERROR: AddressSanitizer"), std::string::npos) << output();
  EXPECT_EQ(output().find("runtime error:"), std::string::npos) << output();

  // A click on the menu bar's first entry posts its menu.
  size_t before = log().size();
  bool posted = xttest::resend_until(
      [&] {
        raise(frame);
        click(frame, bx + bw / 2, by + bh / 2);
      },
      [&] { return !logged("menupost ", before).empty(); }, "a menu posted by a click",
      [&] { return quiet(); });
  EXPECT_TRUE(posted) << log_text();
  output_of("xdotool key Escape");
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs\n" << output();
}

}  // namespace
