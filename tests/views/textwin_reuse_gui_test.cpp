// Closing and reopening law-text windows under X: closing a window (its
// child kept, or a title index's child destroyed) sets the MDI client area's
// size once at most, and leaves it as large as its view and as what it
// still holds; a law text opened again in the kept child takes the closed
// window's graphics contexts and paints the very pixels of its first
// opening. Relies on a toolkit frame on the test display, an engine started
// on a fixture installation and the list-window helpers.
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"
#include "views/textwin.h"

namespace {

using lwenv::pump_until;

xtfix::Database laws() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  for (int n = 1; n <= 2; n++) {
    xtfix::Document d;
    d.file_name = xtfix::make_file_name(2001, 'T', n, "TV");
    d.title = "2001. évi " + std::to_string(n) + ". törvény";
    d.kind = 1;
    d.paragraphs.push_back({"@A1~" + std::to_string(n) + ". fejezet"});
    for (int k = 0; k < 40; k++)
      d.paragraphs.push_back({"@M1~" + std::to_string(k + 2) + ". § A bekezdés @G4~kiemelt@G0~ " +
                              "szövege, hogy a sor törjön és a sorkizárás dolgozzon."});
    db.documents.push_back(d);
  }
  return db;
}

int resizes = 0;
void count_resize(Widget, XtPointer, XtPointer) { resizes++; }

class TextWinReuse : public testing::Test {
 protected:
  void SetUp() override {
    if (!env_.start(laws(), {0, 1})) return;
    XtAddCallback(FirstWin->w[FW_CLIENT], XmNresizeCallback, count_resize, nullptr);
  }
  void TearDown() override {
    if (GlobalDisplay && FirstWin)
      XtRemoveCallback(FirstWin->w[FW_CLIENT], XmNresizeCallback, count_resize, nullptr);
    env_.down();
  }

  // Opens text k in window id and waits for its first paint and focus step.
  tagListWinData* open(int id, int k) { return env_.open_window(id, k); }
  // Closes window id; the client area's resizes meanwhile.
  static int close(int id) {
    lwenv::settle();
    resizes = 0;
    lwenv::TextGui::close_window(id);
    return resizes;
  }
  static void client_holds_its_view() {
    Dimension cw = 0, ch = 0, w = 0, h = 0;
    XtVaGetValues(FirstWin->w[FW_CLIP], XmNwidth, &cw, XmNheight, &ch, NULL);
    XtVaGetValues(FirstWin->w[FW_CLIENT], XmNwidth, &w, XmNheight, &h, NULL);
    EXPECT_GE(w, cw);
    EXPECT_GE(h, ch);
    mdiframeRecalcBox(FirstWin);
    EXPECT_GE(w, FirstWin->extentwidth);
    EXPECT_GE(h, FirstWin->extentheight);
  }
  static std::vector<unsigned long> pixels(tagListWinData* w) {
    XRaiseWindow(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]));
    lwenv::settle();
    std::vector<unsigned long> p;
    XImage* img = XGetImage(GlobalDisplay, XtWindow(w->mdichild->draw), 0, 0, w->width, w->height,
                            AllPlanes, ZPixmap);
    if (!img) return p;
    for (int y = 0; y < w->height; y++)
      for (int x = 0; x < w->width; x++) p.push_back(XGetPixel(img, x, y));
    XDestroyImage(img);
    return p;
  }

  lwenv::TextGui env_;
};

// The child's column leaves the client area with the area's size kept, and
// the size is then set once if it must change: the area does not shrink
// round what is left and grow back to its view.
TEST_F(TextWinReuse, ClosingSetsTheClientAreaOnceAtMost) {
  struct Step {
    const char* what;
    bool title;  // a title index (its child destroyed), else a law text (kept)
  };
  const Step steps[] = {{"a maximised law text", false},
                        {"a title index", true},
                        {"a law text again, into the kept child", false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    int id = 6400;
    if (s.title) {
      id = lwenv::open_title_window(env_.cim, "Címek");
      ASSERT_GT(id, 0);
      lwenv::settle();
    } else {
      ASSERT_NE(open(id, 0), nullptr);
    }
    EXPECT_LE(close(id), 1);
    client_holds_its_view();
  }
}

TEST_F(TextWinReuse, AReopenedTextTakesTheClosedWindowsContextsAndPaintsTheSame) {
  tagListWinData* w = open(6410, 1);
  ASSERT_NE(w, nullptr);
  std::vector<unsigned long> first = pixels(w);
  GContext gc = XGContextFromGC(w->gc);
  MDIChild_tag* child = w->mdichild;
  close(6410);

  w = open(6411, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mdichild, child) << "the kept child taken";
  EXPECT_EQ(XGContextFromGC(w->gc), gc) << "the closed window's context taken";
  std::vector<unsigned long> again = pixels(w);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == again) << "the reopened text paints as its first opening did";

  // Another text painted through the same contexts, then the first again.
  close(6411);
  w = open(6412, 0);
  ASSERT_NE(w, nullptr);
  close(6412);
  w = open(6413, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(first == pixels(w));
}

}  // namespace
