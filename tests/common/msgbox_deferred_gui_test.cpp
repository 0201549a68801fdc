// A notice given before the frame exists (a damaged menu file is found while
// the menus load, before the frame is made) is shown in its box once the
// frame exists, and only once; a question cannot wait and is not kept. In
// process under X (a private Xvfb unless DISPLAY is set): the frame built
// with create_window, the box's text read from its label and its button
// pressed from within the box's own event loop; a frame an earlier test of
// the process made is set aside meanwhile.
#include <gtest/gtest.h>
#include <Xm/Xm.h>

#include <string>
#include <vector>

#include "common/msgbox.h"
#include "tests/support/frame_in_process.h"
#include "tests/support/need_display.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/frame.h"
#include "toolkit/tkwin.h"

namespace {

std::vector<std::string>& shown_texts() {
  static std::vector<std::string> v;
  return v;
}

long frame_proc(unsigned, unsigned, unsigned long) { return 0; }

// Runs inside the box's loop: notes the box's text and presses its button;
// until the box is there it looks again at the next turn of the loop.
void answer_box(XtPointer, XtIntervalId*) {
  Widget text = XtNameToWidget(FirstWin->w[FW_MAIN], "msgbox.msgboxboard.msgboxtext");
  Widget button = XtNameToWidget(FirstWin->w[FW_MAIN], "msgbox.msgboxboard.msgboxbutton");
  if (!text || !button) {
    XtAppAddTimeOut(GlobalAppContext, 0, answer_box, nullptr);
    return;
  }
  shown_texts().push_back(xttest::label_of(text));
  XtCallCallbacks(button, XmNactivateCallback, nullptr);
}

TEST(DeferredBoxes, NoticeBeforeTheFrameIsShownOnceTheFrameExists) {
  if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
  // A frame an earlier test made is set aside: this one starts before any.
  xttest::FrameSetAside aside;
  ASSERT_EQ(FirstWin, nullptr);
  // Before the frame: answered at once, as the box's "Rendben" would be.
  EXPECT_EQ(app_messagebox("Figyelem", "Serult fajl: def.mnu (hibas)", 1), 10);
  EXPECT_EQ(app_messagebox("Figyelem", "Folytassam?", 2), 10);

  xttest::frame_xt_init("common_msgbox_deferred_gui_test");
  GlobalColormap = DefaultColormap(GlobalDisplay, GlobalScreen);
  create_window(nullptr, frame_proc, nullptr, nullptr, 0, nullptr, 0, 0, 600, 400, 0, 0,
                "deferred boxes");
  ASSERT_NE(FirstWin, nullptr);
  Show(FirstWin, 1);

  XtAppAddTimeOut(GlobalAppContext, 0, answer_box, nullptr);
  app_show_deferred_boxes();
  EXPECT_EQ(shown_texts(), std::vector<std::string>{"Serult fajl: def.mnu (hibas)"});

  // Shown once: a second call has nothing left to show.
  shown_texts().clear();
  app_show_deferred_boxes();
  EXPECT_TRUE(shown_texts().empty());
}

}  // namespace
