// List windows under X: a toolkit frame built in this process, an engine
// started on a fixture installation, and title-index windows over it. Keys
// (xdotool --window) and mouse clicks (xdotool) move the current row as the
// window promises, the owner procedure's log shows the notifications, the
// window's pixels show the rows and the current row, a screenshot is kept
// (xwd + convert), and a 100,000-title index scrolls to its end.
#include <gtest/gtest.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "engine/xl_access.h"
#include "engine/xl_cache.h"
#include "engine/xl_codepage.h"
#include "engine/xl_select.h"
#include "tests/fixture/fixture_big.h"
#include "tests/support/need_display.h"
#include "tests/toolkit/gui_support.h"
#include "tests/views/listwin_gui_env.h"
#include "toolkit/conv.h"

namespace {

using lwenv::count;
using lwenv::owner_log;
using lwenv::pump_until;

xtfix::Database accented_db(int n) {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  for (int k = 0; k < n; k++) {
    xtfix::Document d;
    d.file_name = xtfix::make_file_name(2001, 'T', k + 1, "TV");
    d.title = std::to_string(k + 1) + ". törvény a tűzvédelemről és az őrzésről";
    d.extra = "kivonat " + std::to_string(k + 1);
    d.kind = 1;
    d.paragraphs.push_back({"Első bekezdés"});
    db.documents.push_back(d);
  }
  return db;
}

class ListWinGui : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    // Tests on one display share it: the lock keeps other tests' pointer
    // moves, screenshots and window manager away while this one runs.
    lock_ = std::make_unique<gui::PointerLock>();
    std::string why;
    if (!lwenv::start_gui(&why)) GTEST_SKIP() << why;
    lwenv::focus_frame(true);
    owner_log().clear();
    lwenv::frame_log().clear();
    lwenv::create_reply() = 0;
  }
  void TearDown() override {
    if (GlobalDisplay) lwenv::close_all();
    lwenv::focus_frame(false);
    inst_.reset();
    lock_.reset();
  }
  // Writes and starts an installation with db; the title index's slot.
  // titles: a description whose title index replaces the written one (its
  // title lines may carry what the text store cannot).
  int open_db(const xtfix::Database& db, const xtfix::Database* titles = nullptr) {
    xtfix::Installation in;
    in.databases.push_back(db);
    inst_ = std::make_unique<xtopen::Installed>(in);
    EXPECT_TRUE(inst_->ok()) << inst_->error();
    std::string err;
    if (titles) {
      EXPECT_TRUE(xtfix::write_title_index(*titles, inst_->db().dir, nullptr, &err)) << err;
    }
    EXPECT_EQ(0, inst_->start());
    int slot = xl_cimmut_open(lwenv::first_dbase(), 0);
    EXPECT_GE(slot, 0);
    return slot;
  }
  static void key(int id, const char* keys) {
    lwenv::sh("xdotool key --window " + std::to_string(lwenv::draw_window(id)) + " " + keys);
  }
  // Pixel of the drawing area, read while this test's frame is on top (a
  // frame another test maps meanwhile sends the read round again).
  static unsigned long pixel(int id, int x, int y) {
    unsigned long p = ~0UL;
    for (int i = 0; i < 5; i++) {
      on_top();
      Window win = lwenv::draw_window(id);
      XImage* img = XGetImage(GlobalDisplay, win, x, y, 1, 1, AllPlanes, ZPixmap);
      if (!img) return ~0UL;
      p = XGetPixel(img, 0, 0);
      XDestroyImage(img);
      if (topmost(XtWindow(FirstWin->w[FW_SHELL]))) break;
    }
    return p;
  }
  // Number of pixels of the band of row k (in window rows) that are not
  // the background bg.
  static int ink(int id, int k, unsigned long bg) {
    on_top();
    tagListWinData* w = get_child(id);
    int y = 2 + k * w->rowheight;
    XImage* img = XGetImage(GlobalDisplay, lwenv::draw_window(id), 0, y, w->width,
                            (unsigned)w->rowheight, AllPlanes, ZPixmap);
    if (!img) return -1;
    int n = 0;
    for (int yy = 0; yy < w->rowheight; yy++)
      for (int xx = 0; xx < w->width; xx++) n += XGetPixel(img, xx, yy) != bg;
    XDestroyImage(img);
    return n;
  }
  // Frames of tests running at once on one display overlap: the pixels
  // are read with this test's frame on top.
  static void on_top() {
    Window shell = XtWindow(FirstWin->w[FW_SHELL]);
    lwenv::settle();
    pump_until([&] {
      if (topmost(shell)) return true;
      XRaiseWindow(GlobalDisplay, shell);
      return false;
    });
  }
  static int ignore_error(::Display*, XErrorEvent*) { return 0; }
  // Whether no mapped top-level window lies above the shell. Windows of
  // other tests come and go meanwhile: errors about them are ignored.
  static bool topmost(Window shell) {
    XSync(GlobalDisplay, False);
    XErrorHandler old = XSetErrorHandler(ignore_error);
    bool r = topmost_unguarded(shell);
    XSync(GlobalDisplay, False);
    XSetErrorHandler(old);
    return r;
  }
  static bool topmost_unguarded(Window shell) {
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(GlobalDisplay, DefaultRootWindow(GlobalDisplay), &root, &parent, &kids, &n))
      return false;
    bool above = false, seen = false;
    for (unsigned i = 0; i < n; i++) {
      if (kids[i] == shell) {
        seen = true;
        continue;
      }
      XWindowAttributes a;
      memset(&a, 0, sizeof a);
      if (seen && XGetWindowAttributes(GlobalDisplay, kids[i], &a) && a.map_state == IsViewable)
        above = true;
    }
    if (kids) XFree(kids);
    return seen && !above;
  }
  // Moves the pointer over (x, y) of the drawing area; false when another
  // window is on top there.
  static bool point_at(int id, int x, int y) {
    lwenv::sh("xdotool mousemove --window " + std::to_string(lwenv::draw_window(id)) + " " +
              std::to_string(x) + " " + std::to_string(y));
    lwenv::settle();
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask;
    XQueryPointer(GlobalDisplay, DefaultRootWindow(GlobalDisplay), &root, &child, &rx, &ry, &wx,
                  &wy, &mask);
    return child == XtWindow(FirstWin->w[FW_SHELL]);
  }
  static std::string screenshot(int id, const std::string& name) {
    std::string out = std::string(XT_BINARY_DIR) + "/" + name;
    for (int i = 0; i < 5; i++) {
      on_top();
      lwenv::sh("xwd -silent -id " + std::to_string(lwenv::draw_window(id)) +
                " | convert xwd:- png:" + out);
      if (topmost(XtWindow(FirstWin->w[FW_SHELL]))) break;
    }
    return out;
  }

  std::unique_ptr<xtopen::Installed> inst_;
  std::unique_ptr<gui::PointerLock> lock_;
};

int index_of(unsigned msg) {
  for (size_t i = 0; i < owner_log().size(); i++)
    if (owner_log()[i].msg == msg) return (int)i;
  return -1;
}

TEST_F(ListWinGui, TitleIndexShowsAccentedTitlesAfterCreateShowActivate) {
  int slot = open_db(accented_db(40));
  int id = lwenv::open_title_window(slot, "C\xa1mmutat\xa2");  // CWI-2 "Címmutató"
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  EXPECT_EQ(40, w->count);
  EXPECT_EQ(200, w->separator);
  // The owner was asked first, then told of the first showing and focus.
  int ask = index_of(1029), shown = index_of(1031), active = index_of(1026);
  ASSERT_GE(ask, 0);
  EXPECT_LT(ask, shown);
  EXPECT_LT(shown, active);
  EXPECT_EQ((unsigned)id, owner_log()[ask].w);
  // A Latin-2 font, and titles that carry o and u with double acute in it.
  ASSERT_NE(nullptr, w->fontentry);
  ASSERT_NE(nullptr, w->fontentry->name);
  EXPECT_NE(nullptr, strstr(w->fontentry->name, "iso8859-2")) << w->fontentry->name;
  char* title = nullptr;
  char* extra = nullptr;
  ASSERT_EQ(0, xl_cimmut_text(slot, 0, &title, &extra, nullptr, nullptr));
  std::string shown_title = title;
  ConvStr(&shown_title[0]);
  EXPECT_NE(std::string::npos, shown_title.find('\xfb'));  // u double acute in ISO-8859-2
  EXPECT_NE(std::string::npos, shown_title.find('\xf5'));  // o double acute
  // Row 0 is current: its band has the current background to the right
  // edge; row 1 is plain and has ink (its text) on the normal background.
  on_top();
  int mid = 2 + w->rowheight / 2;
  EXPECT_EQ(w->currentgcv.background, pixel(id, w->width - 3, mid));
  EXPECT_EQ(w->normalgcv.background, pixel(id, w->width - 3, mid + w->rowheight));
  EXPECT_GT(ink(id, 1, w->normalgcv.background), 50);
  // The screenshot shows the rows: background, text and the current row.
  std::string png = screenshot(id, "listwin_accented.png");
  EXPECT_GE(atoi(lwenv::sh("convert " + png + " -format %k info:").c_str()), 3) << png;
}

TEST_F(ListWinGui, KeysMoveTheCurrentRowAndNotifyTheOwner) {
  int slot = open_db(accented_db(400));
  int id = lwenv::open_title_window(slot, "keys");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  int v = w->visible;
  ASSERT_GT(v, 3);
  ASSERT_LT(2 * v, 400);

  key(id, "Down");
  ASSERT_TRUE(pump_until([&] { return count(1027, 1) == 1; }));
  EXPECT_EQ(1, w->current);

  key(id, "Next");  // a page on; the current row keeps its place
  int nf = std::min(v, 400 - v);
  ASSERT_TRUE(pump_until([&] { return count(1027, nf + 1) == 1; }));
  EXPECT_EQ(nf, w->first);
  EXPECT_EQ(nf + 1, w->current);

  key(id, "Home");
  ASSERT_TRUE(pump_until([&] { return count(1027, 1) == 2; }));
  EXPECT_EQ(0, w->first);
  EXPECT_EQ(1, w->current);

  key(id, "End");
  ASSERT_TRUE(pump_until([&] { return count(1027, 400 - v + 1) == 1; }));
  EXPECT_EQ(400 - v, w->first);

  key(id, "Return");
  ASSERT_TRUE(pump_until([&] { return count(1025, w->current) == 1; }));

  // Down off the bottom of the page scrolls one row.
  ASSERT_EQ(0, M_gotoline(id, 0));
  EXPECT_EQ(0, w->first);
  ASSERT_EQ(0, M_gotoline(id, v - 1));
  lwenv::settle();
  key(id, "Down");
  ASSERT_TRUE(pump_until([&] { return w->current == v; }));
  EXPECT_EQ(1, w->first);
  EXPECT_EQ(1, count(1027, v));

  // Shift+Down on the last row still toggles its mark; the row stays.
  ASSERT_EQ(0, M_gotoline(id, 399));
  lwenv::settle();
  EXPECT_EQ(0, xl_cimmut_parasele(slot, 399));
  size_t n1027 = (size_t)count(1027);
  key(id, "shift+Down");
  ASSERT_TRUE(pump_until([&] { return xl_cimmut_parasele(slot, 399) == 1; }));
  EXPECT_EQ(399, w->current);
  EXPECT_EQ(n1027, (size_t)count(1027));
  // A marked current row has the current-and-marked background.
  {
    on_top();
    int y = 2 + (399 - w->first) * w->rowheight + w->rowheight / 2;
    EXPECT_EQ(w->curmarkedgcv.background, pixel(id, w->width - 3, y));
  }

  // Up on the first row does nothing.
  ASSERT_EQ(0, M_gotoline(id, 0));
  lwenv::settle();
  n1027 = (size_t)count(1027);
  key(id, "Up");
  lwenv::settle();
  EXPECT_EQ(0, w->current);
  EXPECT_EQ(n1027, (size_t)count(1027));
}

TEST_F(ListWinGui, ClickSelectsTheRowAndDoubleClickOpensIt) {
  int slot = open_db(accented_db(40));
  int id = lwenv::open_title_window(slot, "mouse");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  if (gui::window_manager_running()) GTEST_SKIP() << "a window manager runs: no pointer test";
  on_top();
  int y = 2 + 3 * w->rowheight + w->rowheight / 2;
  ASSERT_TRUE(point_at(id, 120, y)) << "another window lies over the list";
  lwenv::sh("xdotool click 1");
  ASSERT_TRUE(pump_until([&] { return count(1027, 3) == 1; }))
      << "current " << w->current;
  EXPECT_EQ(3, w->current);
  EXPECT_EQ(3, w->anchor);
  xttest::run_timeouts_for(600);  // the next press is no double click of this one
  // The second press at once: a pause of ours on a loaded machine could
  // part the double click into two single ones.
  lwenv::sh("xdotool click --repeat 2 --delay 0 1");
  ASSERT_TRUE(pump_until([&] { return count(1025, 3) == 1; }));
  EXPECT_EQ(1, count(1027, 3));  // the row was current already
  // A press below the last row changes nothing.
  xttest::run_timeouts_for(600);
  ASSERT_TRUE(point_at(id, 120, 1));
  lwenv::sh("xdotool click 1");
  lwenv::settle();
  EXPECT_EQ(3, w->current);
}

TEST_F(ListWinGui, RefusedWindowNeverShowsAndTheLastCloseTellsTheFrame) {
  int slot = open_db(accented_db(5));
  lwenv::create_reply() = -2;
  EXPECT_EQ(2000 + slot, CreateListWindow(2000 + slot, slot, (char*)"no", lwenv::owner, nullptr,
                                          0));
  EXPECT_EQ(0, M_IsCreated(2000 + slot));
  EXPECT_EQ(0, listwin_count());
  EXPECT_EQ(1, count(1029));
  lwenv::create_reply() = 0;
  int id = lwenv::open_title_window(slot, "yes");
  ASSERT_GT(id, 0);
  EXPECT_EQ(1, M_IsCreated(id));
  EXPECT_EQ(id, M_GetActiveChild());
  M_DestroyWindow(id);
  ASSERT_TRUE(pump_until([] { return listwin_count() == 0; }));
  EXPECT_EQ(1, count(1028));
  bool told = false;
  for (const lwenv::Msg& m : lwenv::frame_log()) told |= m.msg == 1051 && m.w == 0 && m.l == 0;
  EXPECT_TRUE(told);
  // Every operation on a missing id does nothing and says so.
  int a = 7, b = 7;
  EXPECT_EQ(-1, M_gotoline(id, 0));
  EXPECT_EQ(-1, M_SetActiveChild(id));
  EXPECT_EQ(1, M_CommonSetColor(id, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(1, M_Show2Window(id, id));
  EXPECT_EQ(1, M_change_mt(id, 1, 2));
  M_GetWindowPos(id, &a, &b, &a, &b);
  EXPECT_EQ(0, a);
  EXPECT_EQ(0, b);
  char caption[16] = "x";
  M_GetChildCaption(id, caption, sizeof caption);
  EXPECT_STREQ("", caption);
}

TEST_F(ListWinGui, FreedSlotIsReusedBeforeANewOne) {
  int slot = open_db(accented_db(5));
  int a = 2000 + slot;
  CreateListWindow(a, slot, (char*)"a", lwenv::owner, nullptr, 0);
  CreateListWindow(a + 1000, slot, (char*)"b", lwenv::owner, nullptr, 0);
  tagListWinData* wa = get_child(a);
  ASSERT_NE(nullptr, wa);
  int slot_a = wa->winindex;
  int used = mdiindex;
  M_DestroyWindow(a);
  ASSERT_TRUE(pump_until([&] { return !M_IsCreated(a); }));
  CreateListWindow(a + 2000, slot, (char*)"c", lwenv::owner, nullptr, 0);
  ASSERT_NE(nullptr, get_child(a + 2000));
  EXPECT_EQ(slot_a, get_child(a + 2000)->winindex);
  EXPECT_EQ(used, mdiindex);
}

TEST_F(ListWinGui, HundredThousandTitlesScrollToTheirEnd) {
  auto t0 = std::chrono::steady_clock::now();
  int slot = open_db(xtfix::big_title_database(1, 100000));
  auto t1 = std::chrono::steady_clock::now();
  RecordProperty("fixture_ms",
                 (int)std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count());
  int id = lwenv::open_title_window(slot, "nagy");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  ASSERT_EQ(100000, w->count);
  int v = w->visible;
  key(id, "End");
  ASSERT_TRUE(pump_until([&] { return w->first == 100000 - v; })) << w->first;
  ASSERT_TRUE(pump_until([&] { return count(1027, 100000 - v) == 1; }));
  int first = -1, last = -1;
  M_kerdezlathato(id, &first, &last);
  EXPECT_EQ(100000 - v, first);
  EXPECT_EQ(99999, last);
  ASSERT_EQ(0, M_gotoline(id, 99999));
  EXPECT_EQ(99999, w->current);
  EXPECT_EQ(1, count(1027, 99999));
  size_t n = owner_log().size();
  key(id, "Down");  // the last row: nothing more
  lwenv::settle();
  EXPECT_EQ(n, owner_log().size());
  on_top();
  int y = 2 + (v - 1) * w->rowheight + w->rowheight / 2;
  EXPECT_EQ(w->currentgcv.background, pixel(id, w->width - 3, y));
  EXPECT_GT(ink(id, v - 2, w->normalgcv.background), 50);
  std::string png = screenshot(id, "listwin_end.png");
  EXPECT_GE(atoi(lwenv::sh("convert " + png + " -format %k info:").c_str()), 3) << png;
  // The title of the last row is the writer's.
  char* title = nullptr;
  char* extra = nullptr;
  ASSERT_EQ(0, xl_cimmut_text(slot, 99999, &title, &extra, nullptr, nullptr));
  EXPECT_EQ(xtfix::to_cwi2(xtfix::big_title(99999)), std::string(title));
  // Back to the top with Home: the current row was on the screen.
  key(id, "Home");
  ASSERT_TRUE(pump_until([&] { return w->first == 0; }));
  EXPECT_EQ(v - 1, w->current);
}

}  // namespace

namespace {

// Synthetic events handed to the list window's own event handler.
void send(tagListWinData* w, XEvent ev) {
  ev.xany.display = GlobalDisplay;
  ev.xany.window = w->window;
  Boolean cont = True;
  listwin_EventHandler(w->mdichild->draw, w, &ev, &cont);
}
XEvent button(int type, int x, int y, unsigned state, Time t) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.type = type;
  ev.xbutton.button = Button1;
  ev.xbutton.x = x;
  ev.xbutton.y = y;
  ev.xbutton.state = state;
  ev.xbutton.time = t;
  return ev;
}
XEvent moved(int x, int y, unsigned state) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.type = MotionNotify;
  ev.xmotion.x = x;
  ev.xmotion.y = y;
  ev.xmotion.state = state;
  return ev;
}
XEvent crossing(int type, int x, int y, unsigned state) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.type = type;
  ev.xcrossing.x = x;
  ev.xcrossing.y = y;
  ev.xcrossing.state = state;
  ev.xcrossing.mode = NotifyNormal;
  ev.xcrossing.detail = NotifyAncestor;
  return ev;
}
int row_y(tagListWinData* w, int row) { return 2 + (row - w->first) * w->rowheight + w->rowheight / 2; }

TEST_F(ListWinGui, DraggingMarksTheRowsPassedAndShiftReleaseTogglesOne) {
  int slot = open_db(accented_db(30));
  int id = lwenv::open_title_window(slot, "drag");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  send(w, button(ButtonPress, 300, row_y(w, 2), 0, 10000));
  EXPECT_EQ(2, w->current);
  EXPECT_EQ(1, count(1027, 2));
  send(w, moved(300, row_y(w, 5), Button1Mask));
  EXPECT_EQ(5, w->current);
  EXPECT_EQ(1, count(1027, 5));
  for (int r = 0; r < 8; r++)
    EXPECT_EQ(r >= 2 && r <= 4 ? 1 : 0, xl_cimmut_parasele(slot, r)) << "row " << r;
  // Back up by one: the reversed step un-marks the row just passed.
  send(w, moved(300, row_y(w, 4), Button1Mask));
  EXPECT_EQ(4, w->current);
  EXPECT_EQ(1, xl_cimmut_parasele(slot, 4));
  send(w, button(ButtonRelease, 300, row_y(w, 4), Button1Mask, 10100));
  // Shift and release over a row toggles it and makes it current, silently.
  size_t n = owner_log().size();
  send(w, button(ButtonPress, 300, row_y(w, 9), 0, 20000));
  send(w, button(ButtonRelease, 300, row_y(w, 9), ShiftMask | Button1Mask, 20050));
  EXPECT_EQ(1, xl_cimmut_parasele(slot, 9));
  EXPECT_EQ(9, w->current);
  EXPECT_EQ(n + 1, owner_log().size());  // only the press's 1027
}

TEST_F(ListWinGui, SeparatorDragMovesTheColumnAndKeepsTheLastPositionInside) {
  int slot = open_db(accented_db(10));
  int id = lwenv::open_title_window(slot, "separator");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  send(w, moved(150, 20, 0));
  EXPECT_EQ(0, w->sizecursorshown);
  send(w, moved(205, 20, 0));  // within 7 pixels of the line at 200
  EXPECT_EQ(1, w->sizecursorshown);
  send(w, button(ButtonPress, 205, 20, 0, 5000));
  EXPECT_EQ(1, w->dragging);
  send(w, moved(265, 20, Button1Mask));
  send(w, moved(w->width + 40, 20, Button1Mask));  // outside: the last x stays
  send(w, button(ButtonRelease, w->width + 40, 20, Button1Mask, 5200));
  EXPECT_EQ(0, w->dragging);
  EXPECT_EQ(260, w->separator);
  EXPECT_EQ(0, count(1027));
}

TEST_F(ListWinGui, LeavingBelowWithTheButtonHeldScrollsUntilReentry) {
  int slot = open_db(accented_db(400));
  int id = lwenv::open_title_window(slot, "autoscroll");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  send(w, button(ButtonPress, 300, row_y(w, 1), 0, 1000));
  send(w, crossing(LeaveNotify, 300, w->height + 5, Button1Mask));
  EXPECT_EQ(1, w->autoscrolling);
  ASSERT_TRUE(pump_until([&] { return w->current > w->visible + 5; })) << w->current;
  EXPECT_GT(w->first, 0);
  send(w, crossing(EnterNotify, 300, 10, Button1Mask));
  EXPECT_EQ(0, w->autoscrolling);
  int at = w->current;
  xttest::run_timeouts_for(200);  // an autoscroll step would have come
  EXPECT_EQ(at, w->current);
}

TEST_F(ListWinGui, LeftAndRightScrollSidewaysWithinTheRange) {
  int slot = open_db(accented_db(10));
  int id = lwenv::open_title_window(slot, "sideways");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  int inc = 0;
  XtVaGetValues(w->mdichild->hbar, XmNincrement, &inc, NULL);
  EXPECT_EQ(w->width / 8 < 1 ? 1 : w->width / 8, inc);
  key(id, "Right");
  ASSERT_TRUE(pump_until([&] { return w->hoffset == inc; })) << w->hoffset;
  key(id, "Left");
  key(id, "Left");
  ASSERT_TRUE(pump_until([&] { return w->hoffset == 0; })) << w->hoffset;
  EXPECT_EQ(0, count(1027));
}

TEST_F(ListWinGui, EmptyTitleIndexIsClearedAndIgnoresKeys) {
  int slot = open_db(accented_db(0));
  int id = lwenv::open_title_window(slot, "empty");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  EXPECT_EQ(0, w->count);
  key(id, "Down");
  key(id, "End");
  lwenv::settle();
  EXPECT_EQ(0, count(1027));
  EXPECT_EQ(0, w->current);
  EXPECT_EQ(0, ink(id, 0, w->normalgcv.background));
}

TEST_F(ListWinGui, ReloadStartsAtTheTopAndNotifiesTheOwner) {
  int slot = open_db(accented_db(400));
  int id = lwenv::open_title_window(slot, "reload");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  ASSERT_EQ(0, M_gotoline(id, 300));
  EXPECT_EQ(1, count(1027, 300));
  int current = -1, first = -1, last = -1;
  M_kerdezaktiv(id, &current);
  EXPECT_EQ(300, current);
  M_kerdezelsosor(id, &first);
  EXPECT_EQ(w->first, first);
  EXPECT_EQ(-1, M_gotoline(id, 400));
  EXPECT_EQ(-1, M_gotoline(id, -1));
  EXPECT_EQ(0, M_frissit(id));  // a refresh keeps the place
  EXPECT_EQ(300, w->current);
  EXPECT_EQ(0, M_ujratolt(id));
  EXPECT_EQ(1, count(1030));
  EXPECT_EQ(0, w->current);
  EXPECT_EQ(0, w->first);
  M_kerdezlathato(id, &first, &last);
  EXPECT_EQ(0, first);
  EXPECT_EQ(w->visible - 1, last);
  // New ids are taken over; the old one names nothing any more.
  EXPECT_EQ(0, M_change_mt(id, slot, id + 500));
  EXPECT_EQ(0, M_IsCreated(id));
  EXPECT_EQ(1, M_IsCreated(id + 500));
}

TEST_F(ListWinGui, GreyTitlesAreGreyForTheirOwnRowOnly) {
  xtfix::Database db = accented_db(6);
  xtfix::Database titles = db;
  // Kind 9 of a generation above 114 is a later state: status class 4.
  titles.documents[2].kind = 9;
  titles.documents[2].generation = 120;
  int slot = open_db(db, &titles);
  int style = 0;
  ASSERT_EQ(0, xl_cimmut_text(slot, 2, nullptr, nullptr, &style, nullptr));
  ASSERT_EQ(4, style);
  int id = lwenv::open_title_window(slot, "grey");
  ASSERT_GT(id, 0);
  tagListWinData* w = get_child(id);
  on_top();
  auto inks = [&](int row) {
    std::set<unsigned long> seen;
    XImage* img = XGetImage(GlobalDisplay, lwenv::draw_window(id), 0, 2 + row * w->rowheight,
                            190, (unsigned)w->rowheight, AllPlanes, ZPixmap);
    for (int y = 0; img && y < w->rowheight; y++)
      for (int x = 0; x < 190; x++) seen.insert(XGetPixel(img, x, y));
    if (img) XDestroyImage(img);
    return seen;
  };
  // Anti-aliased glyphs have edge shades between ink and background: a row
  // is told by its darkest pixel.
  auto darkest = [&](const std::set<unsigned long>& pixels) {
    unsigned long best = 0;
    long least = -1;
    for (unsigned long p : pixels) {
      XColor c;
      c.pixel = p;
      XQueryColor(GlobalDisplay, DefaultColormap(GlobalDisplay, GlobalScreen), &c);
      long v = (long)c.red + c.green + c.blue;
      if (least < 0 || v < least) least = v, best = p;
    }
    return best;
  };
  std::set<unsigned long> grey = inks(2), next = inks(3);
  EXPECT_TRUE(grey.count(w->greygcv.foreground)) << "grey row";
  EXPECT_EQ(w->greygcv.foreground, darkest(grey)) << "grey row";
  EXPECT_EQ(w->normalgcv.foreground, darkest(next)) << "next row";
}

// An opened law text with headings and footnotes.
xtfix::Database law_with_headings() {
  xtfix::Database db = accented_db(1);
  db.documents[0].paragraphs = {
      {"@A1~I. fejezet: Általános rendelkezések"},
      {"Első bekezdés@Blábjegyzet az őrzésről~ folytatás"},
      {"@A2~1. cím: Fűtés"},
      {"Második bekezdés@Bmásodik lábjegyzet~"},
  };
  return db;
}

TEST_F(ListWinGui, SubtitleAndFootnoteListsShowTheOpenTextsRows) {
  int cim = open_db(law_with_headings());
  int text = xl_text_opencimmut(cim, 0, 0xFFF2, 0xFFF2);
  ASSERT_GE(text, 0);
  int level = -1;
  std::string h0 = xl_text_alcimstr(text, 0, &level, 1);
  EXPECT_EQ(1, level);
  EXPECT_NE(std::string::npos, h0.find("fejezet")) << h0;
  CreateListWindow(4100 + text, text, (char*)"Alc\xa1mek", lwenv::owner, nullptr, 1);
  tagListWinData* w = get_child(4100 + text);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(pump_until([&] { return w->active != 0; }));
  EXPECT_EQ(2, w->count);
  EXPECT_EQ(1, count(1031));
  key(4100 + text, "Down");
  ASSERT_TRUE(pump_until([&] { return count(1027, 1) == 1; }));
  key(4100 + text, "Return");
  ASSERT_TRUE(pump_until([&] { return count(1025, 1) == 1; }));
  EXPECT_GT(ink(4100 + text, 0, w->currentgcv.background), 0);

  CreateListWindow(4300 + text, text, (char*)"L\xa0" "bjegyzetek", lwenv::owner, nullptr, 3);
  tagListWinData* f = get_child(4300 + text);
  ASSERT_NE(nullptr, f);
  ASSERT_TRUE(pump_until([&] { return f->active != 0; }));
  EXPECT_EQ(2, f->count);
  xl_text_lbjstrW(text, 0, bigconvbuf);
  int wide[375];
  int n = 0;
  for (; n < 374 && bigconvbuf[n]; n++) wide[n] = (int)bigconvbuf[n];
  wide[n] = 0;
  char ansi[400];
  xl_convert_unicode2ansi(wide, ansi, 0);
  EXPECT_NE(nullptr, strstr(ansi, "bjegyzet az")) << ansi;
  EXPECT_GT(ink(4300 + text, 1, f->normalgcv.background), 20);
  lwenv::close_all();
  xl_text_close(text);
}

}  // namespace
