// GUI tests of the mouse wheel (the program under X, the display in
// $DISPLAY, else a private Xvfb; the wheel's buttons 4 and 5 through the X
// server with the pointer over the window's area): a turn down over the long
// law of the sample or over the 100,000-row title index of database 3 moves
// the view; a turn back up brings it back as it was. Screenshots of the
// area are compared; the blinking caret of the text (a few dozen pixels)
// does not count as a change.
// The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::Image;
using xttest::LogArea;
using xttest::output_of;

class GuiWheel : public xttest::ProgramTest {
 protected:
  // The pixels of area a.
  static std::vector<std::uint32_t> view_of(const Image& img, const LogArea& a) {
    std::vector<std::uint32_t> px;
    for (int y = a.y; y < a.y + a.h; y++)
      for (int x = a.x; x < a.x + a.w; x++) px.push_back(img.at(x, y));
    return px;
  }
  // Whether two views differ by more than the caret.
  static bool moved(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return true;
    long n = 0;
    for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
    return n > 200;
  }
  // Turns the wheel `clicks` times (button 4 up, 5 down) over area a until
  // the view differs from `from` (differs = true) or equals it again; the
  // view then, empty when it never came.
  std::vector<std::uint32_t> turn(Window frame, const LogArea& a, int button, int clicks,
                                  const std::vector<std::uint32_t>& from, bool differs,
                                  const std::string& keep) {
    output_of("xdotool mousemove " + std::to_string(a.x + a.w / 2) + " " +
              std::to_string(a.y + a.h / 2) + " click --repeat " + std::to_string(clicks) +
              " --delay 50 " + std::to_string(button));
    Image img = screenshot_until(frame, keep, [&](const Image& i) {
      return moved(view_of(i, a), from) == differs;
    });
    std::vector<std::uint32_t> view = img.ok() ? view_of(img, a) : std::vector<std::uint32_t>();
    return !view.empty() && moved(view, from) == differs ? view : std::vector<std::uint32_t>();
  }
  void down_and_back(Window frame, const LogArea& a) {
    Image first = screenshot_until(frame, "", [](const Image& i) { return i.ok(); });
    ASSERT_TRUE(first.ok());
    std::vector<std::uint32_t> top = view_of(first, a);
    EXPECT_FALSE(turn(frame, a, 5, 2, top, true, "down").empty())
        << "the wheel turned down moved nothing";
    EXPECT_FALSE(turn(frame, a, 4, 2, top, false, "up").empty())
        << "the wheel turned back up did not come back";
  }
};

TEST_F(GuiWheel, TurnsTheLongLaw) {
  Window frame = 0;
  int slot = -1;
  LogArea a = open_title_row(22, &frame, &slot);
  ASSERT_NE(a.window, 0u) << log_text();
  // The window is up once it reports its caret.
  ASSERT_FALSE(wait_line("jogszab 1036 " + std::to_string(4000 + slot) + " 0").empty());
  down_and_back(frame, a);
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

TEST_F(GuiWheel, TurnsALongTitleIndex) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u);
  LogArea first = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(first.window, 0u) << log_text();
  // Database 3 from Címmutató > "Címmutató újra" (its third item).
  int index = -1, x = 0, y = 0, w = 0, h = 0;
  std::string menu = wait_line("menu 3 ");
  ASSERT_EQ(sscanf(menu.c_str(), "menu %d %d %d %d %d", &index, &x, &y, &w, &h), 5) << menu;
  bool picked = xttest::menu_until(
      dpy_,
      [&] {
        raise(frame);
        click(frame, x + w / 2, y + h / 2);
      },
      [&] {
        xttest::keys_through_cascade(
            dpy_, [&] { output_of("xdotool key --delay 150 Up Up Right"); },
            [&] { output_of("xdotool key --delay 150 Down Down Return"); }, [&] { return quiet(); });
      },
      [&] { output_of("xdotool key Escape Escape Escape"); },
      [&] { return log_has("273 1503", 0); }, "the command reopening database 3",
      [&] { return quiet(); });
  ASSERT_TRUE(picked) << output();
  LogArea a;
  xttest::poll_until(
      [&] {
        for (const std::string& l : log()) {
          LogArea b = xttest::parse_area(l, "listarea");
          if (b.window && b.handle != first.handle) a = b;
        }
        return a.window != 0;
      },
      "the list area of database 3's title index");
  ASSERT_NE(a.window, 0u) << log_text();
  size_t before = log().size();
  down_and_back(frame, a);
  // The wheel moves the rows shown, never the current row.
  EXPECT_EQ(logged("cimmutato 1027 " + std::to_string(a.handle) + " ", before), "");
}

}  // namespace
