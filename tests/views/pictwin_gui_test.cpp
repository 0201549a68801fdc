// The picture window (view kind 7) under X: it comes up with both scroll
// bars, reports its first expose and activation once, clears whatever is
// drawn on it at every repaint, follows resizes with its scroll bars and
// ignores scrolling, reload, refresh and export. Relies on a toolkit frame
// on the test display and the list-window helpers; no database is needed.
#include <gtest/gtest.h>
#include <Xm/ScrollBar.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.h"
#include "engine/platform/xl_appservices.h"
#include "tests/support/need_display.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "views/pictwin.h"

namespace {

using lwenv::count;
using lwenv::owner_log;
using lwenv::pump_until;

class AskedServices : public XlHeadlessServices {
 public:
  int HMessageBox(void*, const char*, const char*, int) override {
    asked++;
    return HMB_IDYES;
  }
  const char* gettmpdir() override { return dir.c_str(); }
  int asked = 0;
  std::string dir;
};

class PictWinGui : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    lock_ = std::make_unique<gui::PointerLock>();
    std::string why;
    if (!lwenv::start_gui(&why)) GTEST_SKIP() << why;
    lwenv::focus_frame(true);
    owner_log().clear();
  }
  void TearDown() override {
    if (GlobalDisplay) lwenv::close_all();
    lwenv::focus_frame(false);
    lock_.reset();
  }
  // Pixels of the drawing area that differ from bg.
  static int ink(int id, unsigned long bg) {
    tagListWinData* w = get_child(id);
    XSync(GlobalDisplay, False);
    XImage* img = XGetImage(GlobalDisplay, lwenv::draw_window(id), 0, 0, w->width, w->height,
                            AllPlanes, ZPixmap);
    if (!img) return -1;
    int n = 0;
    for (int y = 0; y < w->height; y++)
      for (int x = 0; x < w->width; x++) n += XGetPixel(img, x, y) != bg;
    XDestroyImage(img);
    return n;
  }
  // Messages other than focus activations received since mark.
  static std::vector<unsigned> since(size_t mark) {
    std::vector<unsigned> out;
    for (size_t i = mark; i < owner_log().size(); i++)
      if (owner_log()[i].msg != WM_LST_ACTIVATE) out.push_back(owner_log()[i].msg);
    return out;
  }
  std::unique_ptr<gui::PointerLock> lock_;
};

TEST_F(PictWinGui, ComesUpEmptyAndReportsItsFirstExposeOnce) {
  const int id = 4601;
  CreateListWindow(id, 1, (char*)"K\xe9p", lwenv::owner, nullptr, 7);
  tagListWinData* w = get_child(id);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active != 0; }));
  lwenv::settle();
  EXPECT_EQ(1, count(WM_PIC_CREATE));
  EXPECT_EQ(1, count(WM_PIC_SHOW, 0));
  EXPECT_GE(count(WM_LST_ACTIVATE), 1);
  // The first expose comes before its activation.
  size_t show = 0, act = 0;
  for (size_t i = 0; i < owner_log().size(); i++) {
    if (owner_log()[i].msg == WM_PIC_SHOW && !show) show = i + 1;
    if (owner_log()[i].msg == WM_LST_ACTIVATE && show && !act) act = i + 1;
  }
  EXPECT_GT(act, show);
  EXPECT_EQ(0, w->firstexpose);
  EXPECT_NE(nullptr, (void*)w->gc);
  EXPECT_EQ(0, ink(id, w->normalgcv.background));
}

TEST_F(PictWinGui, ExposeResizeScrollAndCommandsLeaveItEmptyAndQuiet) {
  const int id = 4602;
  CreateListWindow(id, 2, (char*)"K\xe9p", lwenv::owner, nullptr, 7);
  tagListWinData* w = get_child(id);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active != 0; }));
  lwenv::settle();
  const unsigned long bg = w->normalgcv.background;
  Window win = lwenv::draw_window(id);
  xttest::TempDir dir("xtpictexp_");
  AskedServices services;
  services.dir = dir.path() + "/";
  std::optional<ScopedService<XlAppServices>> use_services;
  use_services.emplace(xl_app_services, services);

  struct Step {
    const char* what;
    void (*act)(tagListWinData* w, int id);
  };
  const std::vector<Step> steps = {
      {"part exposed", [](tagListWinData*, int i) {
         XClearArea(GlobalDisplay, lwenv::draw_window(i), 5, 5, 40, 30, True);
       }},
      {"whole exposed", [](tagListWinData*, int i) {
         XClearArea(GlobalDisplay, lwenv::draw_window(i), 0, 0, 0, 0, True);
       }},
      {"resized", [](tagListWinData*, int i) { M_SetWindowPos(i, 10, 10, 420, 330); }},
      {"scrolled down", [](tagListWinData* w, int) {
         int mx = 0, sl = 0;
         XtVaGetValues(w->mdichild->vbar, XmNmaximum, &mx, XmNsliderSize, &sl, NULL);
         XmScrollBarSetValues(w->mdichild->vbar, mx - sl, sl, 1, 1, True);
       }},
      {"scrolled right", [](tagListWinData* w, int) {
         int v = 0, sl = 0, inc = 0, page = 0;
         XmScrollBarGetValues(w->mdichild->hbar, &v, &sl, &inc, &page);
         XmScrollBarSetValues(w->mdichild->hbar, 200, sl, inc, page, True);
       }},
      {"refreshed", [](tagListWinData*, int i) { M_frissit(i); }},
      {"exported", [](tagListWinData*, int i) { M_clipboard(i, 1); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    size_t mark = owner_log().size();
    s.act(w, id);
    lwenv::settle();
    // Something drawn on the window is gone after a repaint of its place:
    // the expose is sent without the server clearing anything.
    XSetForeground(GlobalDisplay, w->gc, w->normalgcv.foreground);
    XFillRectangle(GlobalDisplay, win, w->gc, 0, 0, 60, 40);
    XSync(GlobalDisplay, False);
    ASSERT_GT(ink(id, bg), 0);
    XEvent ev = {};
    ev.xexpose.type = Expose;
    ev.xexpose.display = GlobalDisplay;
    ev.xexpose.window = win;
    ev.xexpose.width = 60;
    ev.xexpose.height = 40;
    XSendEvent(GlobalDisplay, win, False, ExposureMask, &ev);
    lwenv::settle();
    EXPECT_EQ(0, ink(id, bg));
    EXPECT_TRUE(since(mark).empty()) << since(mark)[0];
  }
  // The resize reached the record and the scroll bars.
  EXPECT_EQ(0, M_SetWindowPos(id, 20, 20, 500, 380));
  lwenv::settle();
  Dimension dw = 0, dh = 0;
  XtVaGetValues(w->mdichild->draw, XmNwidth, &dw, XmNheight, &dh, NULL);
  EXPECT_EQ(dw, w->width);
  EXPECT_EQ(dh, w->height);
  int mx = 0, sl = 0, hsl = 0, hinc = 0;
  XtVaGetValues(w->mdichild->vbar, XmNmaximum, &mx, XmNsliderSize, &sl, NULL);
  XtVaGetValues(w->mdichild->hbar, XmNsliderSize, &hsl, XmNincrement, &hinc, NULL);
  const int s = w->height / 10 > 1 ? w->height / 10 : 1;
  EXPECT_EQ(s, sl);
  EXPECT_EQ(11 * s, mx);
  EXPECT_EQ(w->width, hsl);
  EXPECT_EQ(w->width / 8 > 1 ? w->width / 8 : 1, hinc);
  // Export asked its question and wrote nothing.
  EXPECT_EQ(1, services.asked);
  struct stat st;
  EXPECT_NE(0, stat((services.dir + "tavorin.exp").c_str(), &st));
  wmfwin_Clipboard(w, 1, 1);
  EXPECT_NE(0, stat((services.dir + "tavorin.exp").c_str(), &st));
  use_services.reset();

  // Closing reports it and releases the context.
  size_t mark = owner_log().size();
  M_DestroyWindow(id);
  ASSERT_TRUE(pump_until([&] { return get_child(id) == nullptr; }));
  std::vector<unsigned> after = since(mark);
  ASSERT_EQ(1u, after.size());
  EXPECT_EQ((unsigned)WM_PIC_CLOSE, after[0]);
}

}  // namespace
