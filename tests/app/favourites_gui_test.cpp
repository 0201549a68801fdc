// GUI tests of the favourites as a user keeps them (the program under X, the
// display in $DISPLAY, else a private Xvfb; menu keys sent to the frame): a
// law text opened from the title index is added with Ablak > Kedvencek >
// "Kedvencekhez ad" (command 1200); the program goes on, its favourite's item
// (the last of that cascade) opens the text again, the favourite is written to the
// settings file at the close and its item is back after a restart.
// The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <string>

#include "tests/support/program.h"

namespace {

using xttest::LogArea;
using xttest::output_of;

class GuiFavourites : public xttest::ProgramTest {
 protected:
  // Ablak (a click on its menu-bar entry) > Kedvencek (V), then the keys
  // `pick` (xdotool key names), until the log holds a line starting with
  // `line` after line `from`. The keys go through the X server to the
  // posted menu, as a cascade takes them.
  bool in_favourites(Window frame, const std::string& pick, const std::string& line,
                     size_t from) {
    int x = 0, y = 0, w = 0, h = 0, index = -1;
    std::string menu = wait_line("menu 6 ");
    if (sscanf(menu.c_str(), "menu %d %d %d %d %d", &index, &x, &y, &w, &h) != 5) return false;
    return xttest::menu_until(
        dpy_,
        [&] {
          raise(frame);
          click(frame, x + w / 2, y + h / 2);
        },
        [&] { output_of("xdotool key --delay 80 v " + pick); },
        [&] { output_of("xdotool key Escape Escape Escape"); },
        [&] { return !logged(line, from).empty(); }, "the command '" + line + "'",
        [&] { return quiet(); });
  }
  // The settings file the program wrote into its installation.
  std::string settings() {
    std::string path = output_of("find '" + inst_.root() + "' -name wintrel2.ini");
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path.empty() ? "" : xttest::file_text(path);
  }
};

TEST_F(GuiFavourites, AddedFavouriteOpensItsTextAndComesBackAfterARestart) {
  Window frame = 0;
  int slot = -1;
  LogArea text = open_title_row(1, &frame, &slot);
  ASSERT_NE(text.window, 0u) << log_text();

  size_t before = log().size();
  ASSERT_TRUE(in_favourites(frame, "Return", "273 1200", before)) << output() << log_text();
  EXPECT_EQ(wait_exit(200), -1) << "the program ended: " << output();

  // The favourite's item opens its text in a window of its own.
  before = log().size();
  ASSERT_TRUE(in_favourites(frame, "Up Return", "273 1212", before)) << output();
  std::string opened = wait_line_from("window 4", before);
  EXPECT_NE(opened, "window " + std::to_string(4000 + slot) + " " + std::to_string(slot));

  send_delete(frame);
  ASSERT_EQ(wait_end(), 0) << output();
  EXPECT_NE(settings().find("Kedvenc00=1 $ "), std::string::npos) << settings();

  // After a restart the item is there again and still opens the text.
  before = log().size();
  start({"/S"});
  frame = find_frame();
  ASSERT_NE(frame, 0u);
  ASSERT_FALSE(wait_line_from("status ", before).empty());
  before = log().size();
  ASSERT_TRUE(in_favourites(frame, "Up Return", "273 1212", before)) << output();
  EXPECT_FALSE(wait_line_from("window 4", before).empty()) << log_text();
}

}  // namespace
