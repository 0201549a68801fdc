// The first showing of a law-text window, in process on the test display:
// the registry's document notices for that text are shown (not those of
// another database, nor one naming a library), and a text that opens in an
// older time state offers the time-state dialog, whose choice reopens the
// text in that state; no dialog with the time option off, for a window
// opened to show the state in force, or for a text already in its newest
// state.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/startup.h"
#include "app/winproc.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/infodlg.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "search/xl_lists.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/tkwin.h"
#include "views/forward.h"
#include "views/listwin.h"

namespace {

bool dialog_open(int id) {
  for (int i = 0; i < DLG_STACK_SLOTS; i++)
    if (DialogOnList[i] == id) return true;
  return false;
}

// Handles events until the window is realised and the queue stays empty
// (bounded, so a fault cannot hang the test).
void settle(int handle) {
  for (int i = 0; i < 4000; i++) {
    XSync(GlobalDisplay, False);
    if (XtAppPending(GlobalAppContext)) {
      XtAppProcessEvent(GlobalAppContext, XtIMAll);
      continue;
    }
    tagListWinData* w = get_child(handle);
    if (w && w->mdichild && w->mdichild->draw && XtIsRealized(w->mdichild->draw)) return;
    XtAppProcessEvent(GlobalAppContext, XtIMAll);
  }
}

// Picks the given row of the time-state dialog once it is up.
struct StatePicker {
  int row = 1;
  int rows = -1;
  int ticks = 0;
  XtIntervalId pending = 0;
  void start() { pending = XtAppAddTimeOut(GlobalAppContext, 50, tick, this); }
  ~StatePicker() {
    if (pending) XtRemoveTimeOut(pending);
  }
  static void tick(XtPointer p, XtIntervalId*) {
    StatePicker* s = (StatePicker*)p;
    s->pending = 0;
    if (dialog_open(DLG_TIMEINT)) {
      s->rows = LB_GetCount(DLG_TIMEINT, 200);
      LB_SetSelIndex(DLG_TIMEINT, 200, s->row);
      fgv_idogep_szovegvaltozas(DLG_MSG_COMMAND, 1, 0);
      return;
    }
    if (++s->ticks > 400) return;
    s->pending = XtAppAddTimeOut(GlobalAppContext, 50, tick, p);
  }
};

xtfix::Database laws(bool old_close) {
  xtfix::Database db = mrtest::laws();
  if (old_close) {
    db.write_close_date = true;
    db.close_date = xtfix::day(2006, 1, 1);  // the timed law opens in its older state
  }
  return db;
}

void notice(int k, int dno, const char* file, const char* text) {
  FuncRegNotice& n = FuncReg.notices[k];
  memset(&n, 0, sizeof n);
  n.dno = (int16_t)dno;
  snprintf(n.filename, sizeof n.filename, "%s", file);
  snprintf(n.text, sizeof n.text, "%s", text);
}

class FirstShow : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_lawtext_firstshow_gui_test");
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    saved_ = FuncReg;
    FuncReg.lastnotice = -1;
    FuncReg.progtype = 100;
    opciorendszer_ido = 1;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
  }
  void TearDown() override {
    FuncReg = saved_;
    if (saved_rfn_[0]) snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
  }

  // Opens document i in a law-text window with the tag; its slot.
  int show(xtenv::TextEnv& env, int i, const char* tag) {
    int slot = env.open(0, i);
    if (slot < 0) return -1;
    handle_ = mt_to_handle(slot, HK_JOGSZAB);
    if (EngineCreateJogszabWindow(slot, handle_, -1, tag, 0, 0, 0) < 0) return -1;
    return slot;
  }
  // The view reports its first drawing to the window procedure; a window
  // the test display has not exposed yet gets that report here, once.
  void first_show() {
    settle(handle_);
    tagListWinData* w = get_child(handle_);
    if (w && w->firstexpose) {
      w->firstexpose = 0;
      fgv_jogszab(WM_TXT_SHOW, (unsigned)handle_, 0);
    }
    settle(handle_);
  }
  void close() {
    if (handle_ > 0) MyDestroyWindow(handle_);
    handle_ = -1;
    xttest::settle();
  }

  FuncRegStruct saved_;
  char saved_rfn_[RESNAME_LEN] = "";
  int handle_ = -1;
};

TEST_F(FirstShow, NoticesOfTheText) {
  xtenv::TextEnv env{xtenv::one_db(laws(false))};
  ASSERT_TRUE(env.ok) << env.error;
  notice(0, 1, "a10t0003.tv", "Figyeljen a \xE1llapotra");  // ANSI "á"
  notice(1, 1, "A10T0003.TV", "telepites.dll");
  notice(2, 2, "A10T0003.TV", "Masik adatbazis");
  notice(3, 1, "A10T0002.TV", "Masik szoveg");
  FuncReg.lastnotice = 3;

  testing::internal::CaptureStdout();
  argv_test = 1;  // the boxes print instead of waiting
  int slot = show(env, 2, "test");
  ASSERT_GE(slot, 0);
  first_show();
  argv_test = 0;
  std::string out = testing::internal::GetCapturedStdout();
  // The notice's "á" reaches the box in the controls' code page.
  EXPECT_NE(out.find("Figyelem Figyeljen a \xA0llapotra"), std::string::npos) << out;
  EXPECT_EQ(out.find(".dll"), std::string::npos) << out;
  EXPECT_EQ(out.find("Masik"), std::string::npos) << out;
  close();
}

TEST_F(FirstShow, OlderStateOffersTheTimeStateDialog) {
  xtenv::TextEnv env{xtenv::one_db(laws(true))};
  ASSERT_TRUE(env.ok) << env.error;
  StatePicker pick;
  pick.start();
  int slot = show(env, 2, "test");
  ASSERT_GE(slot, 0);
  ASSERT_EQ(0, xl_list_get_idogepcount(slot));
  first_show();
  EXPECT_EQ(2, pick.rows) << "the time-state dialog was offered";
  EXPECT_EQ(1, xl_list_get_idogepcount(slot)) << "the chosen state is shown";
  close();
}

TEST_F(FirstShow, NoTimeStateDialogWhereItIsNotDue) {
  struct Case {
    const char* what;
    bool old_close;
    int ido;
    const char* tag;
  } cases[] = {
      {"newest state", false, 1, "test"},
      {"time option off", true, 0, "test"},
      {"state in force asked for", true, 1, "XL_HATALYOSIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xtenv::TextEnv env{xtenv::one_db(laws(c.old_close))};
    ASSERT_TRUE(env.ok) << env.error;
    opciorendszer_ido = c.ido;
    StatePicker pick;
    pick.start();
    int slot = show(env, 2, c.tag);
    ASSERT_GE(slot, 0);
    int before = xl_list_get_idogepcount(slot);
    first_show();
    EXPECT_EQ(-1, pick.rows);
    EXPECT_FALSE(dialog_open(DLG_TIMEINT));
    EXPECT_EQ(before, xl_list_get_idogepcount(slot));
    close();
  }
}

}  // namespace
