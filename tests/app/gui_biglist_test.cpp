// GUI tests of a long title index under X (the display in $DISPLAY, else a
// private Xvfb; keys through xdotool and XSendEvent): database 3 of the
// sample, 100,000 titles, opened through the menus ("Címmutató", its
// reopen cascade, the database's item) from a program started with /S. In
// its window End shows the last rows, Home the first, Next and Prior move
// by a window's rows, the current row keeping its place on the screen
// (checked through the owner's notifications in the test log and a
// screenshot of the list area). The program is run by
// tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::LogArea;
using xttest::output_of;

constexpr long kTitles = 100000;

using xttest::iso;

class GuiBigList : public xttest::ProgramTest {
 protected:
  // Opens database 3 from the title-index menu of the frame: a click on
  // the menu-bar entry, then the keyboard (the posted menu holds it): the
  // last but one item is the reopen cascade, the database's item its third.
  // The list area of the new window (window 0 when it did not open).
  LogArea open_database3(Window frame, int menu_x, int menu_y) {
    bool picked = xttest::menu_until(
        dpy_,
        [&] {
          raise(frame);
          click(frame, menu_x, menu_y);
        },
        [&] {
          xttest::keys_through_cascade(
              dpy_, [&] { output_of("xdotool key --delay 150 Up Up Right"); },
              [&] { output_of("xdotool key --delay 150 Down Down Return"); }, [&] { return quiet(); });
        },
        [&] { output_of("xdotool key Escape Escape Escape"); },
        [&] { return log_has("273 1503", 0); }, "the command reopening database 3",
        [&] { return quiet(); });
    if (!picked || wait_line("cimmut_open 2 ").empty()) return LogArea();
    LogArea a;
    xttest::poll_until(
        [&] {
          for (const std::string& l : log()) {
            LogArea b = xttest::parse_area(l, "listarea");
            if (b.window && b.handle != first_list_) a = b;
          }
          return a.window != 0;
        },
        "the list area of database 3's title index");
    return a;
  }
  // Sends key and answers the current row the owner is told of next; -1
  // when nothing is told.
  long current_after(Window w, KeySym key, int handle) {
    std::string prefix = "cimmutato 1027 " + std::to_string(handle) + " ";
    std::string l = key_then_line(w, key, prefix);
    return l.empty() ? -1 : atol(l.c_str() + prefix.size());
  }

  int first_list_ = 0;
};

TEST_F(GuiBigList, EndHomeAndNextOnAHundredThousandRows) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(wait_started());
  LogArea first = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(first.window, 0u) << log_text();
  first_list_ = first.handle;
  int mx = 0, my = 0, mw = 0, mh = 0;
  ASSERT_EQ(sscanf(wait_line("menu 3 ").c_str(), "menu 3 %d %d %d %d", &mx, &my, &mw, &mh), 4);

  LogArea a = open_database3(frame, mx + mw / 2, my + mh / 2);
  ASSERT_NE(a.window, 0u) << log_text();
  EXPECT_EQ(a.handle / 1000, 2) << "a title-index handle";
  EXPECT_TRUE(log_has("rowtext " + std::to_string(a.handle) + " 0 " +
                      iso("1. törvény ő ű adóról|kivonat 1")))
      << log_text();
  EXPECT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 100000")));

  // Next: the current row (the first shown) moves by the rows of a window;
  // End: the first shown row is the last window's first, the last row
  // shown at the bottom; Home and Prior back.
  long page = current_after(a.window, XK_Next, a.handle);
  ASSERT_GT(page, 10) << log_text();
  EXPECT_LE(page * a.n, a.h) << "a window's rows";
  EXPECT_EQ(current_after(a.window, XK_Next, a.handle), 2 * page);
  EXPECT_EQ(current_after(a.window, XK_Prior, a.handle), page);
  EXPECT_EQ(current_after(a.window, XK_End, a.handle), kTitles - page);
  // The last window's rows fill the area down to its last row.
  auto last_row = [&](const xttest::Image& i) {
    return i.foreground(a.x + 2, a.y + (int)(page - 1) * a.n, a.w - 40, a.n);
  };
  xttest::Image img = screenshot_until(frame, "end", [&](const xttest::Image& i) {
    return last_row(i) > 100;
  });
  EXPECT_GT(img.ok() ? last_row(img) : 0, 100) << "text in the last row";
  EXPECT_EQ(current_after(a.window, XK_Down, a.handle), kTitles - page + 1);
  EXPECT_EQ(current_after(a.window, XK_Home, a.handle), 1) << "the row keeps its place";
  EXPECT_EQ(current_after(a.window, XK_Up, a.handle), 0);
  // The first window again: text in the first rows.
  auto first_rows = [&](const xttest::Image& i) {
    return i.foreground(a.x + 2, a.y + 2, a.w - 40, a.n * 5);
  };
  img = screenshot_until(frame, "home", [&](const xttest::Image& i) {
    return first_rows(i) > 500;
  });
  EXPECT_GT(img.ok() ? first_rows(img) : 0, 500) << "text in the first rows";
}

}  // namespace
