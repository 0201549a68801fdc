// In-process GUI test of the toolbar's tips on the test display: a press on
// a button takes its tip away, and a button greyed meanwhile shows none (a
// greyed button hears no leaving, so such a tip once stayed on the screen
// until another button was crossed).
#include <gtest/gtest.h>
#include <Xm/Xm.h>

#include <cstring>
#include <optional>
#include <vector>

#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"

namespace {


long proc(unsigned, unsigned, unsigned long) { return 0; }

Widget tool(int command) {
  for (int i = 0; i < FirstWin->toolregcount; i++)
    if (FirstWin->toolreg[i].command == command) return FirstWin->toolreg[i].button;
  return nullptr;
}

// Delivers a pointer event to a toolbar button as the server would.
void send(Widget w, int type, Time time) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.type = type;
  if (type == ButtonPress) {
    ev.xbutton.display = XtDisplay(w);
    ev.xbutton.window = XtWindow(w);
    ev.xbutton.time = time;
    ev.xbutton.button = Button1;
  } else {
    ev.xcrossing.display = XtDisplay(w);
    ev.xcrossing.window = XtWindow(w);
    ev.xcrossing.time = time;
    ev.xcrossing.mode = NotifyNormal;
    ev.xcrossing.detail = NotifyAncestor;
  }
  XtDispatchEvent(&ev);
}

class ToolTips : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    xttest::frame_xt_init("xttk_tooltip_gui_test");
    toolbar = {{empty, tip_a, 101, 0}, {empty, tip_b, 202, 0}, {empty, empty, 0, -1}};
    create_window(nullptr, proc, nullptr, toolbar.data(), 0, nullptr, 0, 0, 500, 400, 0xCF0000, 0,
                  "tip test");
  }
  void TearDown() override { aside_.reset(); }
  std::optional<xttest::FrameSetAside> aside_;
  std::vector<tag_ToolBarStr> toolbar;
  char empty[1] = "", tip_a[16] = "Alpha", tip_b[16] = "Beta";
};

TEST_F(ToolTips, PressHidesAndGreyedButtonShowsNone) {
  Widget a = tool(101), b = tool(202);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  struct Case {
    const char* what;
    bool press_after_shown;  // press once the tip shows, else grey before
  } cases[] = {{"press on a shown tip", true}, {"greyed while waiting", false}};
  Time t = 10000;
  for (const Case& c : cases) {
    Widget w = c.press_after_shown ? a : b;
    send(w, EnterNotify, t += 5000);
    EXPECT_EQ(1, FirstWin->tippending) << c.what;
    if (c.press_after_shown) {
      ASSERT_TRUE(xttest::pump_until([] { return FirstWin->tipshown == 1; }, "the tip to show"))
          << c.what;
      send(w, ButtonPress, t += 100);
    } else {
      XtSetSensitive(w, False);
      xttest::run_timeouts_for(1300);  // the tip's time-out would have run
    }
    EXPECT_EQ(0, FirstWin->tipshown) << c.what;
    EXPECT_EQ(0, FirstWin->tippending) << c.what;
    xttest::run_timeouts_for(1300);
    EXPECT_EQ(0, FirstWin->tipshown) << c.what << ": nothing comes back";
    XtSetSensitive(w, True);
    send(w, LeaveNotify, t += 100);
  }
}

}  // namespace
