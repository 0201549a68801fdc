// The drawing states Motif keeps for the windows its labels draw in on the
// widgets' Xft road, counted as Xft makes and frees them, while dialogs run
// and close as a command runs them. A program of its own: it puts counting
// XftDrawCreate and XftDrawDestroy in front of Xft's.
#include <gtest/gtest.h>
#include <Xm/PushB.h>
#include <X11/Shell.h>
#include <X11/Xft/Xft.h>
#include <dlfcn.h>

#include <set>

#include "tests/toolkit/dialog_gui_env.h"

namespace {

// The drawing states made on windows and not yet freed.
std::set<XftDraw*>& live_draws() {
  static std::set<XftDraw*> s;
  return s;
}

}  // namespace

extern "C" XftDraw* XftDrawCreate(Display* dpy, Drawable drawable, Visual* visual,
                                  Colormap colormap) {
  using Create = XftDraw* (*)(Display*, Drawable, Visual*, Colormap);
  static Create xft = (Create)dlsym(RTLD_NEXT, "XftDrawCreate");
  XftDraw* draw = xft(dpy, drawable, visual, colormap);
  if (draw) live_draws().insert(draw);
  return draw;
}

extern "C" void XftDrawDestroy(XftDraw* draw) {
  using Destroy = void (*)(XftDraw*);
  static Destroy xft = (Destroy)dlsym(RTLD_NEXT, "XftDrawDestroy");
  live_draws().erase(draw);
  xft(draw);
}

namespace dlgtest {
namespace {

// Dialogs a command runs one after another from within the click that chose
// it, the first taken with Return: their windows stay until the click has
// been handled, and the default button the Return pressed draws itself
// released a moment later, while the next dialog runs. Each time the
// dialogs' windows leave no drawing state behind.
TEST(DialogXftStates, DialogsACommandRunsLeaveNoDrawingState) {
  if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
  gui::run_case(true, [] {
    xttest::FrameSetAside aside;
    if (!xft_frame_up("xttk_xft_states_gui_test")) return;
    Widget shell = XtVaCreatePopupShell("command", topLevelShellWidgetClass, FirstWin->w[FW_SHELL],
                                        XmNx, 700, XmNy, 10, NULL);
    Widget button = XtVaCreateManagedWidget("compare", xmPushButtonWidgetClass, shell, XmNwidth,
                                            120, XmNheight, 40, NULL);
    int runs = 0;
    XtAddCallback(
        button, XmNactivateCallback,
        [](Widget, XtPointer p, XtPointer) {
          EXPECT_EQ(1, run_closed_with<708>("Return"));
          EXPECT_EQ(2, run_closed_with<709>("Escape"));
          ++*(int*)p;
        },
        &runs);
    XtPopup(shell, XtGrabNone);
    xttest::pump_until([&] { return xttest::viewable(button); }, "the command's button");
    auto run = [&] {
      int before = runs;
      click(button);
      EXPECT_EQ(before + 1, runs) << "the click ran no command";
    };
    // The first time draws the frame's and the button's windows.
    run();
    size_t live = live_draws().size();
    for (int i = 0; i < 5; i++) {
      run();
      EXPECT_EQ(live, live_draws().size()) << "drawing states after command " << i + 2;
    }
    XtDestroyWidget(shell);
    tk_widget_fonts_reset();
  });
}

}  // namespace
}  // namespace dlgtest
