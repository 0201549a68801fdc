// GUI test of the command handlers on a real title-index window (the toolkit
// frame the application's in-process tests share, built on $DISPLAY, else a
// private Xvfb; the engine on the sample installation): the zoomed-title command moves the window's
// current row, toggling the selection acts on the row the window reports as
// current and twice leaves it unselected, and select-all then clear leaves
// nothing selected. The handlers reach the window through their default
// calls (the toolkit's forwarders by window kind).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/cmdhandlers.h"
#include "app/engwin.h"
#include "dialogs/dlgresults.h"
#include "engine/xl_access.h"
#include "engine/xl_select.h"
#include "engine/xl_switch.h"
#include "tests/app/engwin_test_util.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/need_display.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "views/forward.h"

// Declared with the dispatcher's handlers.
int fgv_idm_cimmutato_szovegcim();
int fgv_idm_cimmutato_aktsele();
int fgv_idm_cimmutato_fullsele();
int fgv_idm_tavorin_killsele();

namespace {

class CmdHandlersGui : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    lock_ = std::make_unique<gui::PointerLock>();
    // The frame the other in-process cases of this program use: a frame of
    // its own would replace theirs for every case after it.
    mrtest::build_frame("app_cmdhandlers_gui_test");
    lwenv::focus_frame(true);
    env_ = std::make_unique<ewtest::Env>();
    ASSERT_TRUE(env_->ok());
    // The real windows, not the recorders the sample's set-up installs.
    ewtest::remove_recorders();
    slot_ = xl_cimmut_open(lwenv::first_dbase(), 0);
    ASSERT_GE(slot_, 0);
    id_ = lwenv::open_title_window(slot_, "parancsok");
    ASSERT_NE(id_, -1);
    SetActiveChild(id_);
    ASSERT_TRUE(lwenv::pump_until([&] { return GetActiveChild() == id_; }));
  }
  void TearDown() override {
    if (GlobalDisplay) lwenv::close_all();
    lwenv::focus_frame(false);
    env_.reset();
    lock_.reset();
  }
  int current() {
    int row = -1;
    st_cimmut_kerdezaktiv(id_, &row);
    return row;
  }

  std::unique_ptr<gui::PointerLock> lock_;
  std::unique_ptr<ewtest::Env> env_;
  int slot_ = -1, id_ = -1;
};

TEST_F(CmdHandlersGui, ZoomedTitleAndSelectionsWorkOnTheWindowsCurrentRow) {
  retstru_dlg_cimmutato_szovegcim = 5;
  EXPECT_EQ(0, fgv_idm_cimmutato_szovegcim());
  lwenv::settle();
  ASSERT_EQ(5, current());

  // A title index opens with every line selected.
  ASSERT_EQ(0, xl_cimmut_paraseleall(slot_, 0));
  EXPECT_EQ(0, fgv_idm_cimmutato_aktsele());
  EXPECT_NE(0, xl_cimmut_parasele(slot_, 5));
  EXPECT_EQ(1, xl_cimmut_selecount(slot_));
  EXPECT_EQ(0, fgv_idm_cimmutato_aktsele());
  EXPECT_EQ(0, xl_cimmut_parasele(slot_, 5));
  EXPECT_EQ(0, xl_cimmut_selecount(slot_));

  EXPECT_EQ(0, fgv_idm_cimmutato_fullsele());
  EXPECT_EQ(xl_cimmut_paracount(slot_), xl_cimmut_selecount(slot_));
  EXPECT_EQ(0, fgv_idm_tavorin_killsele());
  EXPECT_EQ(0, xl_cimmut_selecount(slot_));
  lwenv::settle();
  EXPECT_EQ(5, current()) << "the window stays where it was";
}

}  // namespace
