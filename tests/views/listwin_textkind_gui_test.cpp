// Law-text windows opened the way the program opens them: through
// CreateListWindow only. This test names nothing of the text windows' own
// modules, so it links only what the list windows pull in from the views
// library, as the program does; a law-text window that never gets its
// drawing would show an empty area. Relies on a toolkit frame on the test
// display, an engine started on a fixture installation and the list-window
// helpers.
#include <gtest/gtest.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"

namespace {

using lwenv::pump_until;

xtfix::Database law_db() {
  std::vector<std::string> p;
  for (int k = 0; k < 12; k++)
    p.push_back("@M1~" + std::to_string(k + 1) + ". bekezdés: egyszerű sor néhány szóval.");
  return lwenv::one_law(p);
}

class ListWinTextKind : public testing::Test {
 protected:
  void SetUp() override {
    if (env_.start(law_db())) text_ = env_.texts[0];
  }
  void TearDown() override { env_.down(); }
  // Opens a law-text window and waits for its first drawing; its record.
  tagListWinData* open_law(int id) {
    CreateListWindow(id, text_, (char*)"T\xf6rv\xe9ny", lwenv::owner, nullptr, 4);
    tagListWinData* w = get_child(id);
    if (!w) return nullptr;
    pump_until([&] { return w->active && w->rowhead >= 0; });
    lwenv::settle();
    return w;
  }
  // Pixels of the drawing area that differ from the background, read with
  // this test's frame raised.
  static int ink(tagListWinData* w) {
    XRaiseWindow(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]));
    lwenv::settle();
    XImage* img = XGetImage(GlobalDisplay, XtWindow(w->mdichild->draw), 0, 0, w->width,
                            w->height, AllPlanes, ZPixmap);
    if (!img) return -1;
    int n = 0;
    for (int y = 0; y < w->height; y++)
      for (int x = 0; x < w->width; x++) n += XGetPixel(img, x, y) != w->normalgcv.background;
    XDestroyImage(img);
    return n;
  }

  lwenv::TextGui env_;
  int text_ = -1;
};

TEST_F(ListWinTextKind, LawTextWindowDrawsItsParagraphs) {
  tagListWinData* w = open_law(6001);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(12, w->count);
  ASSERT_TRUE(w->active) << "the window never drew";
  EXPECT_NE(nullptr, w->mdichild->caret) << "no caret step";
  EXPECT_GT(ink(w), 200) << "no text drawn";
  EXPECT_GE(w->caretrow, 0);
}

}  // namespace
