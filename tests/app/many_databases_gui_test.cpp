// GUI test of an installation with many selected databases (the program
// under X, the display in $DISPLAY, else a private Xvfb): the sample's three
// and 40 more (tests/support/many_databases.h) give the database menus three
// items each beside the main menu's own. The program starts, and the last
// database's item of Címmutató > "Címmutató újra" (a click on the menu-bar
// entry, then keys through the X server) opens that database's title index.
// The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/many_databases.h"
#include "tests/support/program.h"

namespace {

using xttest::output_of;

class GuiManyDatabases : public xttest::ProgramTest {};

TEST_F(GuiManyDatabases, FortyMoreSelectedDatabasesStartAndTheLastOneOpensFromTheMenu) {
  std::string error;
  std::vector<int> numbers;
  ASSERT_TRUE(xtinst::add_many_databases(inst_.root(), 40, &error, &numbers)) << error;
  ASSERT_EQ(numbers.size(), 40u);

  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(wait_started()) << output();

  // The reopen cascade is the last but one item of the title-index menu;
  // its last item is the last database's (catalogue index 3 + 39).
  int index = -1, x = 0, y = 0, w = 0, h = 0;
  std::string menu = wait_line("menu 3 ");
  ASSERT_EQ(sscanf(menu.c_str(), "menu %d %d %d %d %d", &index, &x, &y, &w, &h), 5) << menu;
  const std::string command = "273 " + std::to_string(1501 + 3 + 39);
  size_t before = log().size();
  bool picked = xttest::menu_until(
      dpy_,
      [&] {
        raise(frame);
        click(frame, x + w / 2, y + h / 2);
      },
      [&] { output_of("xdotool key --delay 150 Up Up Right Up Return"); },
      [&] { output_of("xdotool key Escape Escape Escape"); },
      [&] { return !logged(command, before).empty(); }, "the command '" + command + "'",
      [&] { return quiet(); });
  ASSERT_TRUE(picked) << output();
  EXPECT_FALSE(wait_line_from("window 2", before).empty()) << log_text();
  EXPECT_EQ(output().find("Error:"), std::string::npos) << output();
}

}  // namespace
