// Closed law-text windows under X keep their MDI child for the next one: the
// kept child is hidden and out of every list of children (count, active
// child, cascade, tile, next and previous), the next law-text window takes
// its widgets whole, shows its own text with one whole paint, and nothing
// of the closed window (its record's hooks, events still queued for it)
// reaches the new one; a few children are kept at most, and the frame lets
// go of them on request. Relies on a toolkit
// frame on the test display, an engine started on a fixture installation,
// the list-window helpers and the text windows' record.
#include <gtest/gtest.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "tests/views/textwin_gui_env.h"
#include "views/textdraw.h"
#include "views/textwin.h"

namespace {

using lwenv::pump_until;

xtfix::Document law(int number, const std::string& word, int paras) {
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2001, 'T', number, "TV");
  d.title = "2001. évi " + std::to_string(number) + ". törvény";
  d.kind = 1;
  d.paragraphs.push_back({"@A1~" + word + " fejezet"});
  for (int k = 0; k < paras; k++)
    d.paragraphs.push_back({"@M1~" + std::to_string(k + 2) + ". " + word + " bekezdése, " +
                            std::string(k % 3 + 1, 'x') + " néhány szóval."});
  return d;
}

xtfix::Database laws() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  db.documents.push_back(law(1, "Első", 12));
  db.documents.push_back(law(2, "Második", 80));
  db.documents.push_back(law(3, "Harmadik", 80));
  return db;
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned long> px;
  bool operator==(const Pixels& o) const {
    return width == o.width && height == o.height && px == o.px;
  }
};

class TextWinPark : public testing::Test {
 protected:
  void SetUp() override { env_.start(laws(), {0, 1, 2}); }
  void TearDown() override { env_.down(); }

  // Opens text k (0-2) in window id and waits for its first paint.
  tagListWinData* open(int id, int k) {
    return env_.open_window(id, k, "Törvény " + std::to_string(k));
  }
  static void close(int id) { lwenv::TextGui::close_window(id); }
  static int kept() {
    int n = 0;
    for (int i = 0; i < FirstWin->childcount; i++) n += FirstWin->children[i].parked == 2;
    return n;
  }
  static bool mapped(Widget w) {
    XWindowAttributes a = {};
    return XtWindow(w) && XGetWindowAttributes(GlobalDisplay, XtWindow(w), &a) &&
           a.map_state != IsUnmapped;
  }
  static Pixels pixels(tagListWinData* w) {
    XRaiseWindow(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]));
    lwenv::settle();
    Pixels p;
    XImage* img = XGetImage(GlobalDisplay, XtWindow(w->mdichild->draw), 0, 0, w->width, w->height,
                            AllPlanes, ZPixmap);
    if (!img) return p;
    p.width = w->width;
    p.height = w->height;
    for (int y = 0; y < w->height; y++)
      for (int x = 0; x < w->width; x++) p.px.push_back(XGetPixel(img, x, y));
    XDestroyImage(img);
    return p;
  }
  // Notifications for window id logged from entry `from` on (message msg
  // only, when given).
  static int heard(unsigned id, size_t from, unsigned msg = 0) {
    int n = 0;
    for (size_t i = from; i < lwenv::owner_log().size(); i++) {
      const lwenv::Msg& m = lwenv::owner_log()[i];
      n += m.w == id && (!msg || m.msg == msg);
    }
    return n;
  }

  lwenv::TextGui env_;
};

// A closed law-text window's child is kept hidden, outside the children's
// count and the active child; the next law-text window takes it (another
// record, another text) and paints its own text once, whole; the closed
// window's record hears nothing more, and an exposure or a key reaches only
// the new window.
TEST_F(TextWinPark, NextWindowTakesTheKeptChildAndOnlyItHearsOfIt) {
  // A title index first, so that the law text's record is not the one the
  // next window gets.
  int title = lwenv::open_title_window(env_.cim, "Címek");
  ASSERT_GT(title, 0);
  tagListWinData* first = open(6300, 0);
  ASSERT_NE(first, nullptr);
  MDIChild_tag* c = first->mdichild;
  Widget column = c->column, draw = c->draw;
  Pixels firstshot = pixels(first);
  int kept0 = kept();

  size_t at_close = lwenv::owner_log().size();
  close(6300);
  EXPECT_EQ(heard(6300, at_close, 1028), 1) << "the window's close was told";
  size_t after_close = lwenv::owner_log().size();
  EXPECT_EQ(kept(), kept0 + 1);
  EXPECT_EQ(c->parked, 2);
  EXPECT_LT(c->slot, 0);
  EXPECT_FALSE(XtIsManaged(column));
  EXPECT_FALSE(mapped(column));
  EXPECT_EQ(MDIChildNum(FirstWin), 1) << "the title index only";
  EXPECT_NE(GetActiveMDIChild(FirstWin), c);
  close(title);
  EXPECT_EQ(kept(), kept0 + 1) << "a title index's child is not kept";
  EXPECT_EQ(MDIChildNum(FirstWin), 0);
  EXPECT_EQ(GetActiveMDIChild(FirstWin), nullptr);

  JogwinPaints before = jogwin_paints;
  long steps = mdi_focus_steps;
  tagListWinData* second = open(6301, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "another record";
  EXPECT_EQ(second->mdichild, c) << "the kept child taken";
  EXPECT_EQ(c->column, column);
  EXPECT_EQ(c->draw, draw);
  EXPECT_EQ(c->parked, 0);
  EXPECT_EQ(kept(), kept0);
  EXPECT_TRUE(mapped(column));
  EXPECT_EQ(GetActiveMDIChild(FirstWin), c);
  EXPECT_EQ(jogwin_paints.whole - before.whole, 1) << "whole paints of the opening";
  EXPECT_EQ(jogwin_paints.part - before.part, 0) << "partial paints of the opening";
  EXPECT_EQ(mdi_focus_steps - steps, 1) << "focus steps of the opening";
  EXPECT_EQ(second->count, xl_text_paracount(env_.texts[1]));
  char caption[100] = "";
  MDIChildGetCaption(c, caption, sizeof caption);
  EXPECT_STREQ(caption, "Törvény 1");
  // What shows is the new text, as a repaint draws it.
  Pixels shown = pixels(second);
  EXPECT_FALSE(shown == firstshot) << "the closed window's text still shows";
  jogwin_ReDraw(second, 0, 0, 0, 0, 1);
  XSync(GlobalDisplay, False);
  EXPECT_TRUE(shown == pixels(second)) << "the first paint differs from a repaint";

  // A third window takes the closed window's record. An exposure of the
  // kept child's area paints the window that took it, once, and a key pages
  // that window only: nothing of the closed window's hooks is left.
  tagListWinData* third = open(6302, 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third, first) << "the closed window's record taken again";
  EXPECT_NE(third->mdichild, c);
  M_SetActiveChild(6301);
  pump_until([&] { return FirstWin->maxchild == c->slot; });
  lwenv::settle();
  before = jogwin_paints;
  XEvent ev = {};
  ev.xexpose.type = Expose;
  ev.xexpose.display = GlobalDisplay;
  ev.xexpose.window = XtWindow(draw);
  ev.xexpose.width = second->width;
  ev.xexpose.height = second->height;
  XSendEvent(GlobalDisplay, XtWindow(draw), False, ExposureMask, &ev);
  lwenv::settle();
  EXPECT_EQ(jogwin_paints.whole - before.whole + jogwin_paints.part - before.part, 1)
      << "paints of one exposure";
  int top = second->toppara, othertop = third->toppara;
  lwenv::sh("xdotool key --window " + std::to_string(XtWindow(draw)) + " Next");
  ASSERT_TRUE(pump_until([&] { return second->toppara != top; })) << "waited for Next to page";
  lwenv::settle();
  EXPECT_EQ(third->toppara, othertop) << "the key paged the closed window's record";
  EXPECT_EQ(heard(6300, after_close), 0) << "the closed window was told something after its close";
}

// A kept child is in no arrangement: cascading, tiling and stepping the
// focus leave it hidden where it was and work on the open children only.
TEST_F(TextWinPark, KeptChildStaysOutOfCascadeTileAndFocusSteps) {
  ASSERT_NE(open(6310, 0), nullptr);
  tagListWinData* b = open(6311, 1);
  ASSERT_NE(b, nullptr);
  MDIChild_tag* c = get_child(6310)->mdichild;
  close(6310);
  ASSERT_EQ(c->parked, 2);
  const short x = c->x, y = c->y;
  const unsigned short width = c->width, height = c->height;
  struct Step {
    const char* what;
    int (*run)();
  } steps[] = {
      {"cascade", M_CascadeChildren},
      {"tile", M_TileChildren},
      {"next child", M_NextMDIChild},
      {"previous child", M_PrevMDIChild},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    lwenv::settle();
    EXPECT_EQ(c->parked, 2);
    EXPECT_FALSE(XtIsManaged(c->column));
    EXPECT_FALSE(mapped(c->column));
    EXPECT_EQ(c->x, x);
    EXPECT_EQ(c->y, y);
    EXPECT_EQ(c->width, width);
    EXPECT_EQ(c->height, height);
    EXPECT_EQ(MDIChildNum(FirstWin), 1);
    EXPECT_EQ(GetActiveMDIChild(FirstWin), b->mdichild);
    EXPECT_EQ(M_GetActiveChild(), 6311);
  }
}

// Events the server still had for the closed window when it closed (here a
// partial exposure) are not handed to the window that takes its child, even
// when it opens before the events are handled.
TEST_F(TextWinPark, EventsQueuedForTheClosedWindowDoNotReachTheNext) {
  tagListWinData* a = open(6320, 0);
  ASSERT_NE(a, nullptr);
  MDIChild_tag* c = a->mdichild;
  XClearArea(GlobalDisplay, XtWindow(c->draw), 5, 5, 40, 20, True);
  XSync(GlobalDisplay, False);
  ASSERT_GT(XPending(GlobalDisplay), 0) << "the exposure is queued";
  JogwinPaints before = jogwin_paints;
  M_DestroyWindow(6320);
  CreateListWindow(6321, env_.texts[2], const_cast<char*>("Harmadik"), lwenv::owner, nullptr,
                   4);
  tagListWinData* w = get_child(6321);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mdichild, c) << "the kept child taken";
  ASSERT_TRUE(pump_until([&] { return w->active && w->rowhead >= 0; }));
  pump_until([&] { return FirstWin->maxchild == c->slot; });
  lwenv::settle();
  EXPECT_EQ(jogwin_paints.whole - before.whole, 1);
  EXPECT_EQ(jogwin_paints.part - before.part, 0) << "the old exposure was painted";
  EXPECT_EQ(w->active, 1) << "the old unmapping reached the new window";
}

// A window closed while an icon is kept too; the next window shows whole,
// its icon hidden.
TEST_F(TextWinPark, WindowClosedAsAnIconComesBackWhole) {
  ASSERT_NE(open(6350, 0), nullptr);
  tagListWinData* b = open(6351, 1);
  ASSERT_NE(b, nullptr);
  MDIChild_tag* c = b->mdichild;
  XtCallCallbacks(c->minbut, XmNactivateCallback, nullptr);
  lwenv::settle();
  ASSERT_EQ(c->state, 1);
  ASSERT_TRUE(XtIsManaged(c->iconpict));
  close(6351);
  ASSERT_EQ(c->parked, 2);
  EXPECT_FALSE(XtIsManaged(c->iconpict));
  EXPECT_FALSE(XtIsManaged(c->icontext));
  tagListWinData* w = open(6352, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->mdichild, c);
  EXPECT_EQ(c->state, 2) << "maximised as a new child is";
  EXPECT_FALSE(XtIsManaged(c->iconpict));
  EXPECT_TRUE(mapped(c->column));
  int W = 0, H = 0;
  mdi_available(FirstWin, &W, &H);
  EXPECT_EQ(c->width, W);
  EXPECT_EQ(c->height, H);
  EXPECT_EQ(w->count, xl_text_paracount(env_.texts[2]));
}

// At most two children are kept: of three closed windows the third's child
// goes; three new windows take the two kept ones and make one.
TEST_F(TextWinPark, AtMostTwoChildrenAreKept) {
  std::vector<Window> made;
  for (int k = 0; k < 3; k++) {
    tagListWinData* w = open(6330 + k, k);
    ASSERT_NE(w, nullptr);
    made.push_back(XtWindow(w->mdichild->column));
  }
  for (int k = 0; k < 3; k++) close(6330 + k);
  EXPECT_EQ(kept(), 2);
  int taken = 0;
  for (int k = 0; k < 3; k++) {
    tagListWinData* w = open(6340 + k, k);
    ASSERT_NE(w, nullptr);
    taken += std::count(made.begin(), made.end(), XtWindow(w->mdichild->column));
    EXPECT_EQ(w->count, xl_text_paracount(env_.texts[k]));
  }
  EXPECT_EQ(taken, 2) << "children taken again";
  EXPECT_EQ(kept(), 0);
  EXPECT_EQ(MDIChildNum(FirstWin), 3);
}

// The frame lets go of its kept children on request: their widgets go, the
// open window stays as it was, and the next window of the kind gets a child
// made afresh.
TEST_F(TextWinPark, DroppedKeptChildrenGoAndTheNextWindowIsMadeAfresh) {
  std::vector<Window> closed;
  for (int k = 0; k < 2; k++) {
    tagListWinData* w = open(6360 + k, k);
    ASSERT_NE(w, nullptr);
    closed.push_back(XtWindow(w->mdichild->column));
  }
  tagListWinData* stays = open(6362, 2);
  ASSERT_NE(stays, nullptr);
  MDIChild_tag* open_child = stays->mdichild;
  close(6360);
  close(6361);
  ASSERT_EQ(kept(), 2);

  MDIFrameDropKeptChildren(FirstWin);
  lwenv::settle();
  EXPECT_EQ(kept(), 0);
  for (Window w : closed)
    EXPECT_EQ(XtWindowToWidget(GlobalDisplay, w), nullptr) << "a kept child's widgets are left";
  EXPECT_EQ(MDIChildNum(FirstWin), 1);
  EXPECT_EQ(stays->mdichild, open_child);
  EXPECT_EQ(open_child->parked, 0);
  EXPECT_TRUE(mapped(open_child->column));
  EXPECT_EQ(GetActiveMDIChild(FirstWin), open_child);

  tagListWinData* next = open(6363, 0);
  ASSERT_NE(next, nullptr);
  Window made = XtWindow(next->mdichild->column);
  EXPECT_EQ(std::count(closed.begin(), closed.end(), made), 0) << "a dropped child taken again";
  EXPECT_TRUE(mapped(next->mdichild->column));
  EXPECT_EQ(next->count, xl_text_paracount(env_.texts[0]));
  EXPECT_EQ(MDIChildNum(FirstWin), 2);
}

}  // namespace
