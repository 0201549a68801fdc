// The program's engine services under X, in process: the engine's progress
// step (xl_waitfv) moves the status line's indicator two steps a call, its
// abort poll (xl_breakfv) answers 1 once the abort box's button was clicked
// with the pointer, and while the steps run neither a menu accelerator nor a
// key meant for another window is handled; outside a pass both are.
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/engresult.h"
#include "engine/platform/xl_appservices.h"
#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/menu_items.h"
#include "tests/support/need_display.h"
#include "tests/support/toolkit_double.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/frame.h"
#include "toolkit/statusline.h"

namespace {

using xttest::label_of;
using xttest::pixel_at;

std::vector<long> commands;
int client_keys = 0;

long proc(unsigned msg, unsigned w, unsigned long) {
  if (msg == 273) commands.push_back(w);
  return 0;
}

void count_key(Widget, XtPointer, XEvent*, Boolean*) { client_keys++; }

constexpr auto M = xttest::menu_item;

class EngineServicesGui : public testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    xttest::frame_xt_init("common_engresult_services_gui_test");
    menu = {M("&File", -1, 0, 1), M("&Open\tCtrl+O", 101, 0, 0), M("", -1, -1, 0)};
    acc = {{0x000F, 101}, {-1, -1}};
    xttest::ScriptedToolkit toolkit;
    create_window(nullptr, proc, menu.data(), nullptr, 1, acc.data(), 0, 0, 600, 400, 0xCF0000,
                  0, "engine services test");
    XtAddEventHandler(FirstWin->w[FW_CLIENT], KeyPressMask, False, count_key, nullptr);
    XtMapWidget(FirstWin->w[FW_SHELL]);
    xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); }, "the frame mapped");
    commands.clear();
    client_keys = 0;
    use_services_.emplace(xl_app_services, app_engine_services);
  }
  void TearDown() override {
    DestroyAbortDialog();
    use_services_.reset();
    aside_.reset();
  }
  // The frame and its status line (with the abort box it keeps) go with
  // the case.
  std::optional<xttest::FrameSetAside> aside_;

  std::vector<tag_MenuStr> menu;
  std::vector<tag_AccTableStr> acc;
};

TEST_F(EngineServicesGui, ProgressStepMovesTwoBlocks) {
  SetStatusBarTextMode(0);
  EXPECT_EQ(0, xl_waitfv(100, 5, 1));
  EXPECT_EQ(2, statusline_steps());
  EXPECT_EQ(0, xl_waitfv(0, 0, 0));
  EXPECT_EQ(4, statusline_steps());
  SetStatusBarInc(0);
  SetStatusBarTextMode(1);
  EXPECT_EQ(0, xl_breakfv()) << "no abort box: nothing to abort";
}

TEST_F(EngineServicesGui, AbortClickStopsThePassAndCommandsStayOut) {
  // Control: outside a pass the accelerator and the key reach their targets.
  ASSERT_TRUE(gui::send_key(XtWindow(FirstWin->w[FW_SHELL]), XK_o, ControlMask));
  ASSERT_TRUE(gui::send_key(FirstWin->clientwindow, XK_a, 0));
  xttest::settle();
  ASSERT_EQ(std::vector<long>{101}, commands);
  ASSERT_EQ(1, client_keys);
  commands.clear();
  client_keys = 0;

  SetStatusBarTextMode(0);
  AbortDialog("Keres\x82s folyamatban");
  Widget button = statusline_abort_button();
  ASSERT_NE(nullptr, button);
  EXPECT_EQ(0, xl_breakfv());

  gui::PointerLock lock;
  XRaiseWindow(GlobalDisplay, XtWindow(XtParent(statusline_abort_box())));
  XSync(GlobalDisplay, False);
  Position bx, by;
  Dimension bw = 0, bh = 0;
  XtVaGetValues(button, XmNwidth, &bw, XmNheight, &bh, NULL);
  XtTranslateCoords(button, bw / 2, bh / 2, &bx, &by);
  ASSERT_TRUE(gui::send_key(XtWindow(FirstWin->w[FW_SHELL]), XK_o, ControlMask));
  ASSERT_TRUE(gui::send_key(FirstWin->clientwindow, XK_a, 0));
  pid_t pointer = gui::spawn({"xdotool", "mousemove", "--sync", std::to_string(bx),
                              std::to_string(by), "click", "1"});
  // The engine's scan: a step, then the poll, until the poll says stop.
  gui::step_until_input_seen(pointer, [] { xl_waitfv(0, 0, 0); },
                             [] { return xl_breakfv() == 1; });
  EXPECT_EQ(1, xl_breakfv()) << "the click must stop the pass";
  EXPECT_TRUE(commands.empty()) << "a menu command ran inside the pass";
  EXPECT_EQ(0, client_keys) << "a key reached another window inside the pass";

  DestroyAbortDialog();
  SetStatusBarTextMode(1);
  EXPECT_EQ(0, xl_breakfv()) << "no box, nothing to abort";
  xttest::settle();
  EXPECT_TRUE(commands.empty()) << "input of the pass is dropped, not replayed";
  EXPECT_EQ(0, client_keys);
}

}  // namespace
