// GUI test of sixty windows (the program under X, the display in $DISPLAY,
// else a private Xvfb): the title index of /S and 59 law texts opened from
// it with Return (Ctrl+F6 brings the title index back after each). The Ablak menu then still fits on the screen: it lists the
// first windows and "További ablakok..." (command 1078), whose dialog lists
// every window and activates the chosen one. A 61st window is refused with
// the "Figyelem" box, and the program goes on.
// The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::LogArea;
using xttest::output_of;

class GuiManyWindows : public xttest::ProgramTest {
 protected:
  int opened_texts() {
    int n = 0;
    for (const std::string& l : log()) n += l.rfind("window 4", 0) == 0;
    return n;
  }
};

TEST_F(GuiManyWindows, SixtyWindowsKeepTheWindowMenuOnTheScreenAndTheNextIsRefusedWithABox) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u);
  LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  int index = -1, x = 0, y = 0, w = 0, h = 0;
  std::string menu = wait_line("menu 6 ");
  ASSERT_EQ(sscanf(menu.c_str(), "menu %d %d %d %d %d", &index, &x, &y, &w, &h), 5) << menu;
  for (int i = 0; i < 59; i++) {
    int before = opened_texts();
    ASSERT_TRUE(xttest::resend_until([&] { send_key(list.window, XK_Return); },
                                     [&] { return opened_texts() > before; },
                                     "law text " + std::to_string(i + 1),
                                     [&] { return quiet(); }))
        << output() << log_text();
    // The new text lies maximised over the title index: Ctrl+F6 (the next
    // window, round to the first) brings the title index back.
    size_t from = log().size();
    ASSERT_TRUE(xttest::resend_until(
        [&] { send_key(frame, XK_F6, ControlMask); },
        [&] { return !logged("cimmutato 1026 " + std::to_string(list.handle), from).empty(); },
        "the title index back after law text " + std::to_string(i + 1),
        [&] { return quiet(); }))
        << log_text();
  }

  // The 61st window: a box says why it does not open.
  size_t before = log().size();
  ASSERT_TRUE(xttest::resend_until(
      [&] { send_key(list.window, XK_Return); },
      [&] { return !logged("cimmutato 1025 " + std::to_string(list.handle), before).empty(); },
      "the 61st window asked for", [&] { return quiet(); }));
  Window box = message_box(frame);
  ASSERT_NE(box, 0u) << output();
  EXPECT_FALSE(wait_line_from("nowindow ", before).empty());
  ASSERT_TRUE(resend_until_gone(box, [&] { send_key(box, XK_Return); }, "the box to close"));
  EXPECT_EQ(wait_exit(200), -1) << "the program ended: " << output();

  // A law text active (Ctrl+F6 from the title index), the Ablak menu,
  // posted by a click on its menu-bar entry, fits on the screen; its
  // "További ablakok..." item (T) opens the window dialog.
  before = log().size();
  ASSERT_TRUE(xttest::resend_until([&] { send_key(frame, XK_F6, ControlMask); },
                                   [&] { return !logged("jogszab 1026 ", before).empty(); },
                                   "a law text active", [&] { return quiet(); }));
  std::set<Window> base = xttest::popups(dpy_);
  raise(frame);
  click(frame, x + w / 2, y + h / 2);
  Window posted = xttest::wait_new_popup(dpy_, base);
  ASSERT_NE(posted, 0u);
  XWindowAttributes a = {};
  ASSERT_TRUE(XGetWindowAttributes(dpy_, posted, &a));
  int sx = 0, sy = 0;
  screen_pos(posted, &sx, &sy);
  EXPECT_LE(sy + a.height, DisplayHeight(dpy_, DefaultScreen(dpy_)))
      << "the Ablak menu is " << a.height << " pixels high";
  before = log().size();
  output_of("xdotool key t");
  ASSERT_TRUE(log_has("273 1078")) << log_text();
  Window dialog = 0;
  xttest::poll_until([&] { return (dialog = transient_named("Ablakok", frame)) != 0; },
                     "the window dialog");
  ASSERT_NE(dialog, 0u);
  // Its first row is the title index: OK activates it.
  int dx = 0, dy = 0;
  screen_pos(dialog, &dx, &dy);
  output_of("xdotool mousemove " + std::to_string(dx + 40) + " " + std::to_string(dy + 40) +
            " key Return");
  EXPECT_FALSE(wait_line_from("cimmutato 1026 " + std::to_string(list.handle), before).empty())
      << log_text();
}

}  // namespace
