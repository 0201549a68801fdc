// Closing law-text windows under X: a window closed through the list-window
// interface releases what the text windows made for it (its contexts, the
// row ring, the window being drawn), and a window opened again in the same
// record starts afresh and draws. Relies on a toolkit frame on the test
// display, an engine started on a fixture installation, the list-window
// helpers and the text windows' record.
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
#include "views/textwin.h"

namespace {

using lwenv::pump_until;

xtfix::Database law_db() {
  std::vector<std::string> p = {"@A1~Első fejezet",
                                "@M1~Bekezdés @G1~aláhúzva@G0~, benne lábjegyzet@Bláb~ is."};
  for (int k = 0; k < 10; k++) p.push_back("@M1~" + std::to_string(k + 3) + ". bekezdés, néhány szóval.");
  return lwenv::one_law(p);
}

int ink(tagListWinData* w) {
  XRaiseWindow(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]));
  lwenv::settle();
  XImage* img = XGetImage(GlobalDisplay, XtWindow(w->mdichild->draw), 0, 0, w->width, w->height,
                          AllPlanes, ZPixmap);
  if (!img) return -1;
  int n = 0;
  for (int y = 0; y < w->height; y++)
    for (int x = 0; x < w->width; x++) n += XGetPixel(img, x, y) != w->normalgcv.background;
  XDestroyImage(img);
  return n;
}

TEST(TextWinClose, ClosingReleasesTheTextStateAndReopeningStartsAfresh) {
  lwenv::TextGui env;
  if (!env.start(law_db())) return;
  const int text = env.texts[0];

  tagListWinData* first = nullptr;
  for (int life = 0; life < 2; life++) {
    SCOPED_TRACE("life " + std::to_string(life));
    int id = 6100 + life;
    CreateListWindow(id, text, (char*)"T\xf6rv\xe9ny", lwenv::owner, nullptr, 4);
    tagListWinData* w = get_child(id);
    ASSERT_NE(nullptr, w);
    if (life == 0) first = w;
    EXPECT_EQ(first, w) << "the closed record is used again";
    tagJogWinData* jd = &JogWinArr[w - ListWinArr];
    ASSERT_TRUE(pump_until([&] { return w->active && w->rowhead >= 0; }));
    lwenv::settle();
    EXPECT_NE(nullptr, jd->view.rows);
    EXPECT_NE(nullptr, jd->caretgc);
    EXPECT_NE(nullptr, jd->strikegc);
    EXPECT_NE(nullptr, jd->dashgc);
    EXPECT_EQ(0, w->toppara);
    EXPECT_GE(w->caretrow, 0);
    EXPECT_GT(ink(w), 200) << "no text drawn";

    M_DestroyWindow(id);
    ASSERT_TRUE(pump_until([] { return listwin_count() == 0; }));
    EXPECT_EQ(-1, w->winindex);
    EXPECT_EQ(0, w->active);
    EXPECT_EQ(nullptr, jd->view.rows) << "ring kept after closing";
    EXPECT_EQ(nullptr, jd->caretgc) << "caret context kept after closing";
    EXPECT_EQ(nullptr, jd->strikegc);
    EXPECT_EQ(nullptr, jd->dashgc);
    EXPECT_EQ(nullptr, w->gc);
    EXPECT_NE(w, JWIN) << "the closed window is still the one being drawn";
  }
}

}  // namespace
