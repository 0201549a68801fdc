// A window opened and closed gives back the command records of its items
// (the program's own popup menu of a title index). In process on the test
// display, the window made through the engine windows' own creation call,
// activated and closed with Ablak > Ablak bezárása through the dispatcher,
// as the user closes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/startup.h"
#include "common/cmdids.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/resource.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/menu.h"
#include "views/forward.h"

namespace {

class WindowRecords : public testing::Test, protected apptest::KeptWindows {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_window_records_gui_test");
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(2));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    ASSERT_EQ(in_->start(), 0);
    FuncReg.progtype = 100;
    FuncReg.opendno = -1;
    // The title index's popup menu from the program's menu file, as the
    // start loads it.
    snprintf(saved_mfn_, sizeof saved_mfn_, "%s", mfn);
    snprintf(mfn, sizeof mfn, "%s/program/source/def.mnu", XT_BINARY_DIR);
    MenuCimmutHun = LoadOwnMenuFromFile((char*)"HUNMENUCIMMUT");
    ASSERT_NE(nullptr, MenuCimmutHun);
  }
  void TearDown() override {
    close_kept();
    DestroyOwnMenu(MenuCimmutHun);
    MenuCimmutHun = nullptr;
    snprintf(mfn, sizeof mfn, "%s", saved_mfn_);
    in_.reset();
  }

  // Closes window h as the user does: active, then Ablak > Ablak bezárása.
  void close_by_menu(int h) {
    activate(h);
    fgv_wintrel(273, IDM_WINDOW_CLOSE, 0);
    xttest::settle();
    EXPECT_FALSE(IsCreated(h)) << "window " << h << " stayed";
    windows_.clear();
  }

  std::unique_ptr<xtopen::Installed> in_;
  char saved_mfn_[RESNAME_LEN] = "";
};

// Title indexes opened and closed one after another take their popup
// menus' records again from those the closed ones gave back.
TEST_F(WindowRecords, TitleIndexesOpenedAndClosedTakeNoNewRecords) {
  // The first time the frame's menus may grow with the window's kind.
  int h = open_index();
  ASSERT_GT(h, 0);
  close_by_menu(h);
  long records = tk_command_records();
  for (int i = 0; i < 3; i++) {
    h = open_index();
    ASSERT_GT(h, 0);
    close_by_menu(h);
    EXPECT_EQ(records, tk_command_records()) << "after title index " << i + 2;
  }
}

}  // namespace
