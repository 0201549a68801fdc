// In-process GUI tests of the frame's view of its MDI children: a child
// reaching a few pixels past the view brings the scroll bars it needs and
// the events then stop (the client area fitted to the view used to chase
// the bars coming and going for ever). The frame is built with
// create_window on the test display; events run through the toolkit's own
// handlers.
#include <gtest/gtest.h>
#include <Xm/Xm.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/menu_items.h"
#include "tests/support/need_display.h"
#include "tests/support/toolkit_double.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/frame.h"
#include "toolkit/mdi.h"

namespace {

constexpr auto M = xttest::menu_item;

long proc(unsigned, unsigned, unsigned long) { return 0; }

class MdiViewGui : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    xttest::frame_xt_init("xttk_mdi_view_gui_test");
    menu_ = {M("&File", -1, 0, 1), M("&Open", 101, 0, 0), M("", -1, -1, 0)};
    acc_ = {{-1, -1}};
    xttest::ScriptedToolkit toolkit;
    create_window(nullptr, proc, menu_.data(), nullptr, 1, acc_.data(), 0, 0, 700, 500, 0xCF0000,
                  0, "view test");
    frame_ = FirstWin;
    XtMapWidget(frame_->w[FW_SHELL]);
    ASSERT_TRUE(xttest::pump_until([&] { return xttest::viewable(frame_->w[FW_SHELL]); },
                                   "the frame mapped"));
  }
  void TearDown() override {
    for (int i = 0; frame_ && i < frame_->childcount; i++)
      if (MDIChild_tag* c = MDIChildOfSlot(frame_, i)) CloseMDIChild(c);
    if (aside_) xttest::settle();
    aside_.reset();
  }
  std::optional<xttest::FrameSetAside> aside_;

  // Whether the frame's scroll bar is in sight: one not needed is moved
  // out of the scrolled window rather than unmapped.
  bool bar_shown(int which) const {
    Widget bar = frame_->w[which];
    Position x = 0, y = 0;
    Dimension w = 0, h = 0;
    XtVaGetValues(bar, XmNx, &x, XmNy, &y, NULL);
    XtVaGetValues(frame_->w[FW_SCROLLED], XmNwidth, &w, XmNheight, &h, NULL);
    return xttest::viewable(bar) && x < (int)w && y < (int)h;
  }

  WindowData_tag* frame_ = nullptr;
  std::vector<tag_MenuStr> menu_;
  std::vector<tag_AccTableStr> acc_;
};

TEST_F(MdiViewGui, ChildJustPastTheViewBringsItsBarsAndTheEventsStop) {
  int W = 0, H = 0;
  mdi_available(frame_, &W, &H);
  ASSERT_GT(W, 300);
  ASSERT_GT(H, 300);
  struct Case {
    const char* what;
    int right, bottom;  // how far the child's edges reach past the view
  } cases[] = {
      {"two pixels too wide", 2, -100},
      {"one pixel too wide", 1, -100},
      {"two pixels too tall", -100, 2},
      {"one pixel too tall", -100, 1},
      {"two pixels too wide and too tall", 2, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int w = 300, h = 200;
    // The child's column has a border of one pixel on each side.
    int x = W + k.right - w, y = H + k.bottom - h;
    int slot = CreateMDIChildByPos(frame_, "child", MDI_HSCROLL | MDI_VSCROLL, x, y, w, h, 0);
    ASSERT_GE(slot, 0);
    // The first child of the program is maximised; tiling ends that mode.
    ASSERT_TRUE(xttest::settle());
    TileMDIChildren(frame_);
    ASSERT_TRUE(xttest::settle());
    ConfigureMDIChild(MDIChildOfSlot(frame_, slot), x, y, w, h);
    EXPECT_TRUE(xttest::settle()) << "the events stop";
    Dimension cw = 0, ch = 0;
    XtVaGetValues(frame_->w[FW_CLIENT], XmNwidth, &cw, XmNheight, &ch, NULL);
    EXPECT_GE((int)cw, x + w) << "the whole child can be scrolled to";
    EXPECT_GE((int)ch, y + h) << "the whole child can be scrolled to";
    EXPECT_EQ(bar_shown(FW_HBAR), k.right > 0) << "the bars it needs, no more";
    EXPECT_EQ(bar_shown(FW_VBAR), k.bottom > 0) << "the bars it needs, no more";
    CloseMDIChild(MDIChildOfSlot(frame_, slot));
    ASSERT_TRUE(xttest::settle());
  }
}

}  // namespace
