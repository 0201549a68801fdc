// "Close every window" (command 1077) in process on the test display with
// real windows: a title index and two law texts are open, the command runs
// (from inside an event's handling, as a menu choice runs it, and outside
// one); then no MDI child is left, every window's close was heard (its
// window-menu entry gone, its engine list closed), the menus are those of no
// window, and the program goes on: a window opened afterwards works.
#include <gtest/gtest.h>
#include <Xm/Xm.h>

#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/menurefresh.h"
#include "app/startup.h"
#include "app/winproc.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/mdi.h"
#include "views/forward.h"

namespace {

using mrtest::enabled;
using mrtest::item;

// The command run while an X event is being handled, as a menu choice runs it.
bool run_in_event() {
  return xttest::run_inside_event([] { fgv_wintrel(273, 1077, 0); }, "the command's event");
}

int open_lists() {
  int n = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) n += xl_list_rec(s) && xl_list_rec(s)->kind != XL_LIST_FREE;
  return n;
}

class CloseAll : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_closeall_gui_test");
    ASSERT_NE(FirstWin, nullptr);
    FuncReg.progtype = 100;
    FuncReg.dvd = 0;
    quickview_handle = -1;
  }

  // A title index and two law texts; their handles.
  std::vector<int> open_three(xtenv::TextEnv& env) {
    std::vector<int> handles;
    int titles = xl_cimmut_open(env.dbase(1), 0);
    EXPECT_GE(titles, 0);
    if (titles < 0) return handles;
    int ht = mt_to_handle(titles, HK_CIMMUTATO);
    EXPECT_EQ(EngineCreateCimmutWindow(env.dbase(1), titles, ht, "test"), ht);
    handles.push_back(ht);
    for (int doc : {0, 1}) {
      int slot = env.open(0, doc);
      EXPECT_GE(slot, 0);
      if (slot < 0) return handles;
      int h = mt_to_handle(slot, HK_JOGSZAB);
      EXPECT_GE(EngineCreateJogszabWindow(slot, h, -1, "test", 0, 0, 0), 0);
      handles.push_back(h);
    }
    xttest::settle();
    return handles;
  }
};

TEST_F(CloseAll, EveryChildWindowCloses) {
  for (bool inside : {true, false}) {
    SCOPED_TRACE(inside ? "run inside an event" : "run outside an event");
    xtenv::TextEnv env(xtenv::one_db(mrtest::laws()));
    ASSERT_TRUE(env.ok) << env.error;
    std::vector<int> handles = open_three(env);
    ASSERT_EQ(handles.size(), 3u);
    ASSERT_EQ(MDIChildNum(FirstWin), 3);
    ASSERT_EQ(open_lists(), 3);
    for (int h : handles) ASSERT_NE(item(h + 2000), nullptr) << "window-menu entry of " << h;
    // The first text (with footnotes) active, its menus set as its activation
    // sets them.
    fgv_jogszab(WM_LST_ACTIVATE, (unsigned)handles[1], 0);
    xttest::settle();
    ASSERT_TRUE(enabled(1031)) << "a law text is active";

    if (inside) {
      ASSERT_TRUE(run_in_event());
    } else {
      ASSERT_EQ(fgv_wintrel(273, 1077, 0), 1);
    }
    EXPECT_TRUE(xttest::pump_until([] { return MDIChildNum(FirstWin) == 0 && open_lists() == 0; },
                                   "every child closed and its list with it"));
    xttest::settle();
    for (int h : handles) {
      EXPECT_FALSE(IsCreated(h)) << h;
      EXPECT_EQ(item(h + 2000), nullptr) << "window-menu entry of " << h;
    }
    EXPECT_EQ(GetActiveChild(), -1);
    EXPECT_FALSE(enabled(1031));
    EXPECT_FALSE(enabled(1070));
    EXPECT_TRUE(enabled(1009));

    // Nothing is left to close: the command does nothing more.
    EXPECT_EQ(fgv_wintrel(273, 1077, 0), 1);
    xttest::settle();
    EXPECT_EQ(MDIChildNum(FirstWin), 0);

    // The program goes on: a window opens and closes as before.
    int slot = env.open(0, 0);
    ASSERT_GE(slot, 0);
    int h = mt_to_handle(slot, HK_JOGSZAB);
    ASSERT_GE(EngineCreateJogszabWindow(slot, h, -1, "test", 0, 0, 0), 0);
    xttest::settle();
    EXPECT_EQ(GetActiveChild(), h);
    EXPECT_TRUE(enabled(1031));
    MyDestroyWindow(h);
    EXPECT_TRUE(xttest::pump_until([] { return open_lists() == 0; }, "the last text's list closed"));
  }
}

}  // namespace
