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
#include <string>
#include <vector>

#include "common/cmdids.h"
#include "tests/support/many_databases.h"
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
        [&] { output_of("xdotool key --delay 150 Up Up Right Up Return"); },
        [&] { output_of("xdotool key Escape Escape Escape"); },
        [&] { return reopened(before) != 0; }, "a reopen item's command",
        [&] { return quiet(); });
    EXPECT_TRUE(picked) << output();
    // The reopen items as the frame posted them ("menupost <window> <n>
    // id,x,y,w,h,sensitive ..."): the cascade that starts with the first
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

TEST_F(GuiManyDatabases, PastTheHundredthDatabaseEveryItemHasAnIdOfItsOwn) {
  // Three items per database for more than a hundred of them, more than
  // the ids below the jump items' could hold: the last one's item has an
  // id of the later range and still opens its own database.
  EXPECT_GE(reopen_last_through_the_menu(105), (int)DBMENU_MORE_FIRST);
}

}  // namespace
