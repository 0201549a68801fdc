// GUI test of an installation with many selected databases (the program
// under X, the display in $DISPLAY, else a private Xvfb): the sample's three
// and 40, or 105, more (tests/support/many_databases.h) give the database
// menus three items each beside the main menu's own. The program starts,
// and the last database's item of Címmutató > "Címmutató újra" (a click on
// the menu-bar entry, then keys through the X server) opens that database's
// title index.
// The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/cmdids.h"
#include "tests/support/many_databases.h"
#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::output_of;

class GuiManyDatabases : public xttest::ProgramTest {
 protected:
  // Adds `more` databases to the sample's three, starts the program and
  // chooses the last item of Címmutató > "Címmutató újra" (a click on the
  // menu-bar entry, then keys through the X server): its command must
  // arrive and open a title index of the last database added. Answers that
  // item's command id (0 when it could not be read from the log).
  int reopen_last_through_the_menu(int more) {
    std::string error;
    std::vector<int> numbers;
    // The sample's own database (the catalogue's tail) would take the menu's
    // last item; this test is about main databases, so it goes.
    std::string ini = xttest::file_text(inst_.root() + "database.ini");
    size_t own = xtinst::own_database_entry(ini);
    if (own != std::string::npos) {
      EXPECT_TRUE(xttest::write_file(inst_.root() + "database.ini", ini.substr(0, own)));
    }
    EXPECT_TRUE(xtinst::add_many_databases(inst_.root(), more, &error, &numbers)) << error;
    EXPECT_EQ((int)numbers.size(), more);
    if ((int)numbers.size() != more) return 0;

    start({"/S"});
    Window frame = find_frame();
    EXPECT_NE(frame, 0u) << output();
    if (!frame || !wait_started()) return 0;

    int index = -1, x = 0, y = 0, w = 0, h = 0;
    std::string menu = wait_line("menu 3 ");
    EXPECT_EQ(sscanf(menu.c_str(), "menu %d %d %d %d %d", &index, &x, &y, &w, &h), 5) << menu;
    size_t before = log().size();
    // A reopen item's command, from line `from` of the log on; 0 for none.
    auto reopened = [&](size_t from) {
      std::vector<std::string> l = log();
      for (size_t i = from; i < l.size(); i++) {
        DbMenuFamily family;
        int k = 0;
        if (l[i].rfind("273 ", 0) == 0 && dbmenu_item(atoi(l[i].c_str() + 4), &family, &k) &&
            family == DBMENU_REOPEN)
          return atoi(l[i].c_str() + 4);
      }
      return 0;
    };
    bool picked = xttest::menu_until(
        dpy_,
        [&] {
          raise(frame);
          click(frame, x + w / 2, y + h / 2);
        },
        [&] {
          xttest::keys_through_cascade(
              dpy_, [&] { output_of("xdotool key --delay 150 Up Up Right"); },
              [&] { output_of("xdotool key --delay 150 Up Return"); }, [&] { return quiet(); });
        },
        [&] { output_of("xdotool key Escape Escape Escape"); },
        [&] { return reopened(before) != 0; }, "a reopen item's command",
        [&] { return quiet(); });
    EXPECT_TRUE(picked) << output();
    // The reopen items as the frame posted them ("menupost <window> <n>
    // id,x,y,w,h,sensitive,checked ..."): the cascade that starts with the first
    // database's item; its last id is the last database's.
    int last = 0;
    const std::string first = std::to_string(dbmenu_id(DBMENU_REOPEN, 0)) + ",";
    for (const std::string& l : log()) {
      size_t items =
          l.rfind("menupost ", 0) == 0 ? l.find(' ', l.find(' ', 9) + 1) : std::string::npos;
      if (items != std::string::npos && l.compare(items + 1, first.size(), first) == 0)
        last = atoi(l.c_str() + l.rfind(' ') + 1);
    }
    int command = reopened(before);
    EXPECT_EQ(command, last) << log_text();
    // The new title index's caption names the database of that item.
    std::string caption = wait_line_from("caption 2", before);
    EXPECT_NE(caption.find("AB " + std::to_string(numbers.back()) + " "), std::string::npos)
        << caption << "\n" << log_text();
    EXPECT_EQ(output().find("Error:"), std::string::npos) << output();
    return command;
  }
};

TEST_F(GuiManyDatabases, FortyMoreSelectedDatabasesStartAndTheLastOneOpensFromTheMenu) {
  // Among the first databases: the item keeps its classic id.
  int command = reopen_last_through_the_menu(40);
  EXPECT_GT(command, dbmenu_id(DBMENU_REOPEN, 0));
  EXPECT_LT(command, dbmenu_id(DBMENU_REOPEN, DBMENU_CLASSIC_COUNT - 1) + 1);
}

// With 60 more databases the reopen menu (Címmutató > "Címmutató újra") is
// taller than the screen: it is laid out in columns, every item on the
// screen, and an item near its end chosen with a click of the mouse runs.
TEST_F(GuiManyDatabases, ALongDatabaseMenuIsLaidOutInColumnsAndItsLastItemsTakeAClick) {
  std::string error;
  std::vector<int> numbers;
  ASSERT_TRUE(xtinst::add_many_databases(inst_.root(), 60, &error, &numbers)) << error;
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(wait_started());
  int index = -1, x = 0, y = 0, w = 0, h = 0;
  std::string menu = wait_line("menu 3 ");
  ASSERT_EQ(sscanf(menu.c_str(), "menu %d %d %d %d %d", &index, &x, &y, &w, &h), 5) << menu;
  // The reopen items as the frame posts them: the pull-down whose items
  // start with the first database's.
  const std::string first = " " + std::to_string(dbmenu_id(DBMENU_REOPEN, 0)) + ",";
  size_t before = log().size();
  auto reopen_menu = [&]() -> std::string {
    std::vector<std::string> l = log();
    for (size_t i = before; i < l.size(); i++) {
      if (l[i].rfind("menupost ", 0) != 0) continue;
      size_t items = l[i].find(' ', l[i].find(' ', 9) + 1);
      if (items != std::string::npos && l[i].compare(items, first.size(), first) == 0) return l[i];
    }
    return "";
  };
  ASSERT_TRUE(xttest::menu_until(
      dpy_,
      [&] {
        raise(frame);
        click(frame, x + w / 2, y + h / 2);
      },
      [&] { output_of("xdotool key --delay 150 Up Up Right"); },
      [&] { output_of("xdotool key Escape Escape Escape"); },
      [&] { return !reopen_menu().empty(); }, "the reopen menu posted", [&] { return quiet(); }))
      << log_text();
  std::vector<xttest::PostedItem> items = xttest::parse_menupost(reopen_menu());
  ASSERT_GE(items.size(), 63u) << reopen_menu();
  const int screen_w = DisplayWidth(dpy_, DefaultScreen(dpy_));
  const int screen_h = DisplayHeight(dpy_, DefaultScreen(dpy_));
  std::set<int> columns;
  for (const xttest::PostedItem& it : items) {
    EXPECT_TRUE(it.x >= 0 && it.y >= 0 && it.x + it.w <= screen_w && it.y + it.h <= screen_h)
        << "item " << it.command << " at " << it.x << "," << it.y << " " << it.w << "x" << it.h;
    columns.insert(it.x);
  }
  EXPECT_GE(columns.size(), 2u) << reopen_menu();
  // The last but one item, with the pointer.
  const xttest::PostedItem& pick = items[items.size() - 2];
  size_t from = log().size();
  output_of("xdotool mousemove " + std::to_string(pick.x + pick.w / 2) + " " +
            std::to_string(pick.y + pick.h / 2) + " click 1");
  EXPECT_TRUE(log_has("273 " + std::to_string(pick.command))) << log_text();
  EXPECT_EQ(logged("273 ", from), "273 " + std::to_string(pick.command)) << log_text();
}

TEST_F(GuiManyDatabases, PastTheHundredthDatabaseEveryItemHasAnIdOfItsOwn) {
  // Three items per database for more than a hundred of them, more than
  // the ids below the jump items' could hold: the last one's item has an
  // id of the later range and still opens its own database.
  EXPECT_GE(reopen_last_through_the_menu(105), (int)DBMENU_MORE_FIRST);
}

}  // namespace
