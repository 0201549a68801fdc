// In-process GUI tests of the status line, the abort box, the logo and the
// cursor: a frame with a menu, an accelerator and the status line is built
// with create_window on the test display (no main loop); events come from a
// second connection through the server, as a user's would, and are read by
// the progress step's own event handling.
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/menu_items.h"
#include "tests/support/need_display.h"
#include "tests/support/toolkit_double.h"
#include "tests/toolkit/bmp_writer.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/frame.h"
#include "toolkit/statusline.h"
#include "toolkit/tkerr.h"

namespace {

// Whether the server shows the widget's window (mapped, ancestors too).
bool viewable(Widget w) {
  XWindowAttributes a;
  return XtIsRealized(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) &&
         a.map_state == IsViewable;
}

using xttest::label_of;
using xttest::pixel_at;

std::vector<long> commands;
long proc(unsigned msg, unsigned w, unsigned long) {
  if (msg == 273) commands.push_back(w);
  return 0;
}

constexpr auto M = xttest::menu_item;

// A button press and release in the middle of w, sent through the server
// from another connection.
void click(Widget w) {
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, NULL);
  ::Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, d);
  static Time stamp = 5000;
  XButtonEvent b;
  memset(&b, 0, sizeof b);
  b.display = d;
  b.window = XtWindow(w);
  b.root = DefaultRootWindow(d);
  b.x = width / 2;
  b.y = height / 2;
  b.button = Button1;
  b.same_screen = True;
  b.type = ButtonPress;
  b.time = ++stamp;
  XSendEvent(d, b.window, True, ButtonPressMask, (XEvent*)&b);
  b.type = ButtonRelease;
  b.state = Button1Mask;
  b.time = ++stamp;
  XSendEvent(d, b.window, True, ButtonReleaseMask, (XEvent*)&b);
  XCloseDisplay(d);
}

class StatusGui : public testing::Test {
 protected:
  void SetUp() override {
    build();
    if (HasFatalFailure() || IsSkipped()) return;
    XtMapWidget(FirstWin->w[FW_SHELL]);
    xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); }, "the frame mapped");
    commands.clear();
  }
  // The frame built, not yet on the screen.
  void build() {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    xttest::frame_xt_init("xttk_statusline_gui_test");
    menu = {M("&File", -1, 0, 1), M("&Open\tCtrl+O", 101, 0, 0), M("", -1, -1, 0)};
    acc = {{0x000F, 101}, {-1, -1}};
    xttest::ScriptedToolkit toolkit;
    create_window(nullptr, proc, menu.data(), nullptr, 1, acc.data(), 0, 0, 600, 400, 0xCF0000,
                  0, "status test");
  }
  void TearDown() override {
    DestroyAbortDialog();
    aside_.reset();
  }
  std::optional<xttest::FrameSetAside> aside_;

  // The accelerator Ctrl+O as the user types it into the frame.
  void type_accelerator() {
    ASSERT_TRUE(gui::send_key(XtWindow(FirstWin->w[FW_SHELL]), XK_o, ControlMask));
  }

  std::vector<tag_MenuStr> menu;
  std::vector<tag_AccTableStr> acc;
};

TEST_F(StatusGui, FourFieldsInTextMode) {
  ASSERT_EQ(1, FirstWin->statusexists);
  EXPECT_EQ(2, FirstWin->statuskind);
  for (int i = 0; i < 4; i++) ASSERT_NE(nullptr, FirstWin->w[FW_STATUS0 + i]) << i;
  EXPECT_STREQ("statusline", XtName(FirstWin->w[FW_STATUSFORM]));
  EXPECT_STREQ("status_text", XtName(FirstWin->w[FW_STATUS2]));
  EXPECT_TRUE(viewable(XtParent(FirstWin->w[FW_STATUS1])));
  EXPECT_FALSE(viewable(FirstWin->w[FW_PROGRESS]));
  Dimension w1 = 0, w2 = 0, w3 = 0, wp = 0;
  XtVaGetValues(XtParent(FirstWin->w[FW_STATUS1]), XmNwidth, &w1, NULL);
  XtVaGetValues(XtParent(FirstWin->w[FW_STATUS2]), XmNwidth, &w2, NULL);
  XtVaGetValues(XtParent(FirstWin->w[FW_STATUS3]), XmNwidth, &w3, NULL);
  XtVaGetValues(FirstWin->w[FW_PROGRESS], XmNwidth, &wp, NULL);
  EXPECT_EQ(144, w1);
  EXPECT_EQ(144, w2);
  EXPECT_EQ(200, w3);
  EXPECT_EQ(144, wp);
  // Field order on the line: 0, 2, 3, 1 from the left.
  Position x0, x1, x2, x3, y;
  XtTranslateCoords(FirstWin->w[FW_STATUS0], 0, 0, &x0, &y);
  XtTranslateCoords(FirstWin->w[FW_STATUS1], 0, 0, &x1, &y);
  XtTranslateCoords(FirstWin->w[FW_STATUS2], 0, 0, &x2, &y);
  XtTranslateCoords(FirstWin->w[FW_STATUS3], 0, 0, &x3, &y);
  EXPECT_LT(x0, x2);
  EXPECT_LT(x2, x3);
  EXPECT_LT(x3, x1);
  // A second call builds nothing new.
  Widget form = FirstWin->w[FW_STATUSFORM];
  CreateStatusLine(FirstWin, 2, "statusbar");
  EXPECT_EQ(form, FirstWin->w[FW_STATUSFORM]);
}

TEST_F(StatusGui, FieldTextsAreConvertedCutAndWrittenOnce) {
  struct Case {
    void (*set)(const char*);
    int field;
  };
  const Case cases[] = {{SetStatusBarText, 0}, {SetStatusBarWaitText, 1},
                        {SetStatusBarText2, 2}, {SetStatusBarText3, 3}};
  for (const Case& c : cases) {
    c.set("\x90rt\x82k");  // CWI-2 "Érték"
    EXPECT_EQ(" \xC9rt\xE9k", label_of(FirstWin->w[FW_STATUS0 + c.field])) << c.field;
  }
  long writes = statusline_label_writes();
  SetStatusBarText("\x90rt\x82k");
  EXPECT_EQ(writes, statusline_label_writes()) << "the same text is not written again";
  SetStatusBarText(nullptr);
  EXPECT_EQ(" ", label_of(FirstWin->w[FW_STATUS0]));
  EXPECT_EQ(writes + 1, statusline_label_writes());

  std::string long_text(300, 'a');
  SetStatusBarText(long_text.c_str());
  EXPECT_EQ(" " + std::string(159, 'a'), label_of(FirstWin->w[FW_STATUS0]));

  SetStatusText(FirstWin, "seven", 7);  // anything above 3 is field 3
  EXPECT_EQ(" seven", label_of(FirstWin->w[FW_STATUS3]));
  SetStatusText(nullptr, "x", 0);  // no frame: nothing
}

TEST_F(StatusGui, ProgressModeShowsBlocksAndIncZeroClears) {
  SetStatusBarTextMode(0);
  EXPECT_TRUE(viewable(FirstWin->w[FW_PROGRESS]));
  EXPECT_FALSE(viewable(XtParent(FirstWin->w[FW_STATUS1])));
  Widget area = FirstWin->w[FW_PROGRESS];
  Pixel fg = 0, bg = 0;
  XtVaGetValues(area, XmNforeground, &fg, XmNbackground, &bg, NULL);
  XColor c;
  c.pixel = fg;
  XQueryColor(GlobalDisplay, DefaultColormap(GlobalDisplay, GlobalScreen), &c);
  EXPECT_EQ(0xf0, c.blue >> 8) << "the resource's #0000f0";

  for (int i = 0; i < 6; i++) SetStatusBarInc(1);
  EXPECT_EQ(6, statusline_steps());
  Dimension h = 0;
  XtVaGetValues(area, XmNheight, &h, NULL);
  int mid = h / 2;
  // Six steps: blocks at 30, 42, 54, 66 with light left and dark right edges.
  for (int x : {30, 42, 54, 66}) {
    EXPECT_EQ(fg, pixel_at(area, x + 2, mid)) << x;
    EXPECT_EQ(WhitePixel(GlobalDisplay, GlobalScreen), pixel_at(area, x, mid)) << x;
    EXPECT_EQ(BlackPixel(GlobalDisplay, GlobalScreen), pixel_at(area, x + 5, mid)) << x;
  }
  for (int x : {8, 20, 80, 100}) EXPECT_EQ(bg, pixel_at(area, x, mid)) << x;

  SetStatusBarInc(0);
  EXPECT_EQ(0, statusline_steps());
  for (int x : {32, 44, 56, 68}) EXPECT_EQ(bg, pixel_at(area, x, mid)) << x;

  // Several steps at once draw what as many single steps draw; 0 clears.
  SetStatusBarIncBy(4);
  SetStatusBarIncBy(2);
  EXPECT_EQ(6, statusline_steps());
  for (int x : {30, 42, 54, 66}) {
    EXPECT_EQ(fg, pixel_at(area, x + 2, mid)) << x;
    EXPECT_EQ(WhitePixel(GlobalDisplay, GlobalScreen), pixel_at(area, x, mid)) << x;
  }
  for (int x : {8, 20, 80, 100}) EXPECT_EQ(bg, pixel_at(area, x, mid)) << x;
  SetStatusBarIncBy(0);
  EXPECT_EQ(0, statusline_steps());
  for (int x : {32, 44, 56, 68}) EXPECT_EQ(bg, pixel_at(area, x, mid)) << x;

  SetStatusBarTextMode(1);
  EXPECT_FALSE(viewable(area));
  EXPECT_TRUE(viewable(XtParent(FirstWin->w[FW_STATUS1])));
}

// A step waits for the indicator to show, not for a fixed time: the wait
// ends once nothing is queued and the server has answered, well before a
// bound of a minute.
TEST_F(StatusGui, StepWaitEndsOnceTheIndicatorShows) {
  SetStatusBarTextMode(0);
  SetStatusBarInc(1);
  auto t0 = std::chrono::steady_clock::now();
  statusline_modal_wait(60 * 1000);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60));
  SetStatusBarTextMode(1);
  SetStatusBarInc(1);  // text mode and no abort box: a step only counts
  EXPECT_EQ(2, statusline_steps());
}

TEST_F(StatusGui, CommandsWaitOutTheProgressStepsAndInputIsDropped) {
  // Control: outside a pass the accelerator and a posted message reach the
  // frame's procedure.
  type_accelerator();
  xttest::settle();
  ASSERT_EQ(std::vector<long>{101}, commands) << "the accelerator must work outside a pass";
  commands.clear();

  SetStatusBarTextMode(0);
  type_accelerator();
  PostWndMessage(273, 77, 0);
  XSync(GlobalDisplay, False);
  for (int i = 0; i < 6; i++) SetStatusBarInc(1);
  EXPECT_TRUE(commands.empty()) << "no command may run inside an engine pass";
  // The status line itself was served meanwhile.
  EXPECT_EQ(6, statusline_steps());
  SetStatusBarTextMode(1);
  xttest::settle();
  // The posted message comes after the pass; the keystroke was dropped.
  EXPECT_EQ(std::vector<long>{77}, commands);
}

// A click meant for another window during the steps: its press is dropped
// as a modal box drops it, its release is kept for the main loop, which ends
// with it what a press before the steps began (a drag, a grab).
TEST_F(StatusGui, AReleaseDuringTheStepsIsKeptForTheMainLoop) {
  Widget area = FirstWin->w[FW_CLIENT];
  ASSERT_NE(nullptr, area);
  std::vector<int> seen;
  auto note = [](Widget, XtPointer client, XEvent* ev, Boolean*) {
    ((std::vector<int>*)client)->push_back(ev->type);
  };
  XtAddEventHandler(area, ButtonPressMask | ButtonReleaseMask, False, note, &seen);
  SetStatusBarTextMode(0);
  click(area);
  XSync(GlobalDisplay, False);
  for (int i = 0; i < 3; i++) SetStatusBarInc(1);
  EXPECT_TRUE(seen.empty()) << "nothing reaches the window inside the pass";
  SetStatusBarTextMode(1);
  xttest::settle();
  EXPECT_EQ(std::vector<int>{ButtonRelease}, seen);
  XtRemoveEventHandler(area, ButtonPressMask | ButtonReleaseMask, False, note, &seen);
}

TEST_F(StatusGui, AbortButtonPressIsSeenByTheProgressStep) {
  EXPECT_EQ(0, GetAbortButtonState());
  SetStatusBarTextMode(0);
  AbortDialog("Tal\xA0lat hely\x82nek keres\x82se");
  Widget button = statusline_abort_button();
  ASSERT_NE(nullptr, button);
  EXPECT_TRUE(XtIsRealized(button));
  EXPECT_EQ("Megszak\xEDt\xE1s", label_of(button));
  EXPECT_EQ(0, GetAbortButtonState());

  // The user's click, by the pointer, while the steps run.
  gui::PointerLock lock;
  Widget shell = XtParent(statusline_abort_box());
  XRaiseWindow(GlobalDisplay, XtWindow(shell));
  XSync(GlobalDisplay, False);
  Position bx, by;
  Dimension bw = 0, bh = 0;
  XtVaGetValues(button, XmNwidth, &bw, XmNheight, &bh, NULL);
  XtTranslateCoords(button, bw / 2, bh / 2, &bx, &by);
  pid_t pointer = gui::spawn({"xdotool", "mousemove", "--sync", std::to_string(bx),
                              std::to_string(by), "click", "1"});
  type_accelerator();  // a command typed at the same time stays out
  gui::step_until_input_seen(pointer, [] { SetStatusBarInc(1); },
                             [] { return GetAbortButtonState() != 0; });
  EXPECT_EQ(1, GetAbortButtonState());
  EXPECT_EQ("Megszak\xEDtva", label_of(button));
  EXPECT_FALSE(XtIsSensitive(button)) << "a second press is impossible";
  EXPECT_TRUE(commands.empty());

  // A second box while one is shown keeps the first and its state.
  AbortDialog("other");
  EXPECT_EQ(button, statusline_abort_button());
  EXPECT_EQ(1, GetAbortButtonState());

  DestroyAbortDialog();
  EXPECT_EQ(nullptr, statusline_abort_box());
  EXPECT_EQ(0, GetAbortButtonState());
  SetStatusBarTextMode(1);
}

TEST_F(StatusGui, AbortBoxLinesAndButtonPlaces) {
  AbortDialog("first line\nsecond, longer line");
  Widget box = statusline_abort_box();
  ASSERT_NE(nullptr, box);
  WidgetList kids;
  Cardinal n = 0;
  XtVaGetValues(box, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  ASSERT_EQ(3u, n);
  EXPECT_EQ("first line", label_of(kids[0]));
  EXPECT_EQ("second, longer line", label_of(kids[1]));
  Position y0, y1, yb, x1, xb;
  Dimension h0, h1, w1, wb, hb, boxw, boxh;
  XtVaGetValues(kids[0], XmNy, &y0, XmNheight, &h0, NULL);
  XtVaGetValues(kids[1], XmNy, &y1, XmNheight, &h1, XmNx, &x1, XmNwidth, &w1, NULL);
  XtVaGetValues(kids[2], XmNy, &yb, XmNx, &xb, XmNwidth, &wb, XmNheight, &hb, NULL);
  XtVaGetValues(box, XmNwidth, &boxw, XmNheight, &boxh, NULL);
  EXPECT_EQ(20, y0);
  EXPECT_EQ(y0 + h0, y1);
  EXPECT_EQ(y1 + h1 + 2 * h1, yb) << "two line heights below the last line";
  EXPECT_EQ(yb + hb + 20, boxh);
  int widest = std::max<int>(w1, wb);
  EXPECT_EQ(widest + 40, boxw);
  EXPECT_EQ((widest - w1 + 40) / 2, x1);
  EXPECT_EQ((widest - wb + 40) / 2, xb);
  DestroyAbortDialog();

  std::string twelve;
  for (int i = 1; i <= 12; i++) twelve += "line " + std::to_string(i) + (i < 12 ? "\n" : "");
  AbortDialog(twelve.c_str());
  XtVaGetValues(statusline_abort_box(), XmNchildren, &kids, XmNnumChildren, &n, NULL);
  ASSERT_EQ(11u, n) << "ten lines and the button";
  EXPECT_EQ("line 10", label_of(kids[9]));
}

// A frame being built: the cursors asked for before it goes up.
class StatusGuiBuilding : public StatusGui {
 protected:
  void SetUp() override { build(); }
};

// The wait cursor asked for while the frame is not up yet is recorded but
// not made; the frame takes the cursor asked for last when it goes up,
// whether Show or another map puts it there.
TEST_F(StatusGuiBuilding, CursorAskedBeforeTheFrameIsUpComesWithIt) {
  Display* d = XtDisplay(FirstWin->w[FW_SHELL]);
  Cursor arrow = FirstWin->cursor;
  ASSERT_NE(arrow, 0u);
  MySetCursor(2);
  EXPECT_EQ(2, GetLastCursor());
  EXPECT_EQ(0, FirstWin->cursorid) << "the frame keeps its cursor until it is up";
  EXPECT_EQ(arrow, FirstWin->cursor);
  EXPECT_EQ(0u, tk_made_font_cursor(d, XC_watch)) << "the wait cursor is not made";
  MySetCursor(0);  // the start put it back before the frame went up
  MySetCursor(1);
  EXPECT_EQ(0, FirstWin->cursorid);
  Show(FirstWin, 1);
  EXPECT_EQ(1, FirstWin->cursorid) << "taken as the frame goes up";
  EXPECT_EQ(tk_font_cursor(d, XC_xterm), FirstWin->cursor);
  EXPECT_EQ(0u, tk_made_font_cursor(d, XC_watch)) << "never shown, never made";
  xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); }, "the frame mapped");
  MySetCursor(2);
  EXPECT_EQ(2, FirstWin->cursorid);
  EXPECT_EQ(tk_font_cursor(d, XC_watch), FirstWin->cursor);
  MySetCursor(0);
}

TEST_F(StatusGui, CursorByIdOnTheFrame) {
  Cursor before = FirstWin->cursor;
  MySetCursor(2);
  EXPECT_EQ(2, GetLastCursor());
  EXPECT_EQ(2, FirstWin->cursorid);
  EXPECT_NE(before, FirstWin->cursor);
  {
    WaitCursor busy;  // already the wait cursor: stays
    EXPECT_EQ(2, GetLastCursor());
  }
  EXPECT_EQ(2, GetLastCursor());
  MySetCursor(0);
  {
    WaitCursor busy;
    EXPECT_EQ(2, GetLastCursor());
  }
  EXPECT_EQ(0, GetLastCursor());
}

TEST_F(StatusGui, LogoShowsAPictureAndClosesOnAClick) {
  xttest::TempDir dir{"xttk_gui_"};
  std::string root = dir.path() + "/";
  xttest::ScriptedToolkit toolkit;
  toolkit.srcdir = root;
  Bmp bmp;
  bmp.width = 40;
  bmp.height = 30;
  bmp.palette.assign(16, 0x0000FF);
  bmp.rows.assign(30, std::vector<int>(40, 1));
  std::vector<unsigned char> bytes = bmp.bytes();
  std::ofstream(root + "logo.bmp", std::ios::binary).write((const char*)bytes.data(), bytes.size());
  Bmp deep = bmp;
  deep.bits = 24;
  deep.palette.clear();
  bytes = deep.bytes();
  std::ofstream(root + "deep.bmp", std::ios::binary).write((const char*)bytes.data(), bytes.size());
  std::ofstream(root + "text.bmp") << "not a picture";

  EXPECT_EQ(0, CreateLogoWindow("missing.bmp"));
  EXPECT_EQ(nullptr, LogoWindow);
  EXPECT_EQ(0, CreateLogoWindow("text.bmp"));
  EXPECT_EQ(nullptr, LogoWindow);

  ASSERT_EQ(33, CreateLogoWindow("logo.bmp"));
  ASSERT_NE(nullptr, LogoWindow);
  EXPECT_EQ(40, LogoWidth);
  EXPECT_EQ(30, LogoHeight);
  Position x, y;
  XtVaGetValues(LogoWindow, XmNx, &x, XmNy, &y, NULL);
  EXPECT_EQ((WidthOfScreen(GlobalSCREEN) - 40) / 2, x);
  EXPECT_EQ((HeightOfScreen(GlobalSCREEN) - 30) / 2, y);
  Widget draw = XtNameToWidget(LogoWindow, "*logodraw");
  ASSERT_NE(nullptr, draw);
  click(draw);
  xttest::pump_until([] { return LogoWindow == nullptr; }, "the click to close the logo");
  EXPECT_EQ(nullptr, LogoWindow) << "a click closes the logo";

  ASSERT_EQ(33, CreateLogoWindow("deep.bmp"));
  EXPECT_EQ(32, LogoWidth) << "a 24-bit picture shows the no-picture image";
  xttest::pump_until([] { return LogoWindow == nullptr; }, "the logo's timer to close it");
  EXPECT_EQ(nullptr, LogoWindow) << "the timer closes it in any case";
  DestroyLogoWindow();  // nothing left: nothing happens
}

}  // namespace
