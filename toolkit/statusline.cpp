// Windowing toolkit: status line, progress indicator, abort box, logo and
// cursor (see statusline.h). Relies on Motif, Xlib, the frame record and
// globals (toolkit/tkwin.h), toolkit/conv, toolkit/bitmap and FatalErr.
#include "toolkit/statusline.h"

#include <Xm/Xm.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <X11/cursorfont.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/conv.h"
#include "toolkit/tkerr.h"
#include "toolkit/xmtext.h"

namespace {
StatusLineTexts plain_texts;
}  // namespace
ServiceSlot<StatusLineTexts> statusline_texts(&plain_texts);

void StatusLineTexts::display(const char* text, char* out, int size) {
  snprintf(out, (size_t)size, "%s", text);
  ConvStr(out);
}
Widget LogoWindow = nullptr;
Pixmap LogoPixmap = 0;
int LogoWidth = 0, LogoHeight = 0;
int LastCurID = 0;

// Abort box state.
static unsigned char MegszakitON = 0;
static unsigned char MegszakitMegnyomva = 0;
static Widget MegszakitDialog = nullptr;
static Widget MegszakitButton = nullptr;
static unsigned char abort_timer_on = 0;

namespace {

const int kFieldWidth1 = 144;  // field 1 and the progress area
const int kFieldWidth2 = 144;
const int kFieldWidth3 = 200;
const int kShownMax = 159;
const int kAbortTextMax = 699;
const int kAbortLines = 10;

long label_writes = 0;
// What each field label shows (" " + text, display code page).
std::map<Widget, std::string> shown_text;

XtIntervalId logo_timer = 0;

std::string display_form(const char* text) {
  const char* t = text ? text : "";
  std::vector<char> out(strlen(t) * 2 + 8);
  statusline_texts->display(t, out.data(), (int)out.size());
  return out.data();
}

const char* translated(const char* text) {
  if (!text) return "";
  const char* t = statusline_texts->translate(text);
  return t ? t : "";
}

void set_label(Widget label, const std::string& text) {
  XmString s = tk_xmstring((char*)text.c_str());
  XtVaSetValues(label, XmNlabelString, s, NULL);
  XmStringFree(s);
}

Widget field_label(Widget frame) {
  XmString blank = tk_xmstring((char*)" ");
  Widget l = XtVaCreateManagedWidget("status_text", xmLabelWidgetClass, frame, XmNalignment,
                                     XmALIGNMENT_BEGINNING, XmNrecomputeSize, False,
                                     XmNlabelString, blank, NULL);
  XmStringFree(blank);
  shown_text[l] = " ";
  return l;
}

// A field frame at the form's right edge, `right` pixels in from it.
Widget field_frame(Widget form, int right, int width) {
  Widget f = XtVaCreateManagedWidget(
      "statusframe", xmFrameWidgetClass, form, XmNshadowType, XmSHADOW_IN, XmNtopAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, right, NULL);
  return f;
}

// The frame keeps its width whatever its label asks for.
Widget sized(Widget label, int width) {
  if (width > 0) XtVaSetValues(XtParent(label), XmNwidth, width, NULL);
  return label;
}

bool four_fields(WindowData_tag* f) {
  return f && f->statusexists && f->statuskind != 1 && f->w[FW_PROGRESS];
}

// The progress area and field 1 share their place on the line; both stay
// managed and the mode maps one of them, so that a switch costs the form no
// new layout (a long operation switches twice).
bool progress_shown() {
  if (!four_fields(FirstWin)) return false;
  Boolean mapped = False;
  XtVaGetValues(FirstWin->w[FW_PROGRESS], XmNmappedWhenManaged, &mapped, NULL);
  return mapped;
}

void draw_progress(WindowData_tag* f) {
  Widget area = f->w[FW_PROGRESS];
  if (!area || !XtIsRealized(area)) return;
  Display* d = XtDisplay(area);
  Window win = XtWindow(area);
  Dimension w = 0, h = 0;
  Pixel fg = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, XmNforeground, &fg, NULL);
  XClearWindow(d, win);
  int xs[4];
  int n = statusline_blocks(f->progresssteps, w, xs);
  if (n == 0 || h <= 8) return;
  GC gc = XCreateGC(d, win, 0, nullptr);
  Screen* s = XtScreen(area);
  int top = 4, bottom = h - 4;
  for (int i = 0; i < n; i++) {
    int x = xs[i];
    XSetForeground(d, gc, fg);
    XFillRectangle(d, win, gc, x, top, 6, bottom - top);
    XSetForeground(d, gc, WhitePixelOfScreen(s));
    XDrawLine(d, win, gc, x, top, x + 5, top);
    XDrawLine(d, win, gc, x, top, x, bottom - 1);
    XSetForeground(d, gc, BlackPixelOfScreen(s));
    XDrawLine(d, win, gc, x, bottom - 1, x + 5, bottom - 1);
    XDrawLine(d, win, gc, x + 5, top, x + 5, bottom - 1);
  }
  XFreeGC(d, gc);
}

void progress_expose(Widget w, XtPointer client, XtPointer) {
  WindowData_tag* f = (WindowData_tag*)client;
  if (f->progressfirstexpose && XtIsRealized(w)) {
    // A resized area is redrawn whole.
    XSetWindowAttributes a;
    a.bit_gravity = ForgetGravity;
    XChangeWindowAttributes(XtDisplay(w), XtWindow(w), CWBitGravity, &a);
    f->progressfirstexpose = 0;
  }
  draw_progress(f);
}

// --- the modal wait of an engine pass --------------------------------------

long now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

bool inside(Widget w, Widget root) {
  for (; w && root; w = XtParent(w))
    if (w == root) return true;
  return false;
}

// Events of the status line and the abort box are handled.
bool allowed(XEvent* ev) {
  Widget w = XtWindowToWidget(ev->xany.display, ev->xany.window);
  if (!w) return false;
  if (FirstWin && FirstWin->statusexists && inside(w, FirstWin->w[FW_STATUSFORM])) return true;
  return MegszakitON && MegszakitDialog && inside(w, XtParent(MegszakitDialog));
}

// Keys, clicks and pointer motion meant for other windows are dropped, as a
// modal box drops them.
bool user_input(const XEvent* ev) {
  switch (ev->type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      return true;
    default:
      return false;
  }
}

// --- abort box ---------------------------------------------------------------

void abort_pressed(Widget w, XtPointer, XtPointer) {
  if (!MegszakitON) return;
  MegszakitMegnyomva = 1;
  std::string label = display_form(translated("Megszak\xA1tva"));
  set_label(w, label);
  XtSetSensitive(w, False);
}

// --- logo --------------------------------------------------------------------

void logo_timeout(XtPointer, XtIntervalId*) {
  logo_timer = 0;
  DestroyLogoWindow();
}

void logo_click(Widget, XtPointer, XEvent*, Boolean*) { DestroyLogoWindow(); }

const unsigned kShapes[] = {XC_top_left_arrow, XC_xterm,    XC_watch,     XC_crosshair,
                            XC_center_ptr,     XC_fleur,    XC_icon,      XC_left_ptr,
                            XC_right_ptr,      XC_sb_h_double_arrow, XC_sb_v_double_arrow};

}  // namespace

// --- status line -------------------------------------------------------------

void CreateStatusLine(WindowData_tag* f, int kind, const char* name) {
  if (!f || !f->w[FW_MAIN] || f->statusexists) return;
  f->statuskind = kind;
  f->progresssteps = 0;
  f->progressfirstexpose = 1;
  if (kind == 1) {
    Widget frame = XtVaCreateManagedWidget(name && name[0] ? name : "statusline",
                                           xmFrameWidgetClass, f->w[FW_MAIN], XmNshadowType,
                                           XmSHADOW_IN, NULL);
    XmString blank = tk_xmstring((char*)" ");
    Widget l = XtVaCreateManagedWidget("status_text0", xmLabelWidgetClass, frame, XmNalignment,
                                       XmALIGNMENT_BEGINNING, XmNrecomputeSize, False,
                                       XmNlabelString, blank, NULL);
    XmStringFree(blank);
    shown_text[l] = " ";
    f->w[FW_STATUSFORM] = frame;
    f->w[FW_STATUS0] = l;
  } else {
    Widget form = XtVaCreateManagedWidget("statusline", xmFormWidgetClass, f->w[FW_MAIN], NULL);
    f->w[FW_STATUSFORM] = form;
    // Right to left: field 1 (or the progress area in its place), 3, 2;
    // field 0 takes the rest.
    f->w[FW_STATUS1] = sized(field_label(field_frame(form, 0, kFieldWidth1)), kFieldWidth1);
    f->w[FW_PROGRESS] = XtVaCreateManagedWidget(
        "statusdraw", xmDrawingAreaWidgetClass, form, XmNwidth, kFieldWidth1, XmNtopAttachment,
        XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
        XmNmarginWidth, 0, XmNmarginHeight, 0, XmNmappedWhenManaged, False, NULL);
    XtAddCallback(f->w[FW_PROGRESS], XmNexposeCallback, progress_expose, (XtPointer)f);
    f->w[FW_STATUS3] = sized(field_label(field_frame(form, kFieldWidth1, kFieldWidth3)), kFieldWidth3);
    f->w[FW_STATUS2] =
        sized(field_label(field_frame(form, kFieldWidth1 + kFieldWidth3, kFieldWidth2)), kFieldWidth2);
    Widget f0 = field_frame(form, kFieldWidth1 + kFieldWidth3 + kFieldWidth2, 0);
    XtVaSetValues(f0, XmNleftAttachment, XmATTACH_FORM, NULL);
    f->w[FW_STATUS0] = field_label(f0);
  }
  if (XmIsMainWindow(f->w[FW_MAIN]))
    XtVaSetValues(f->w[FW_MAIN], XmNmessageWindow, f->w[FW_STATUSFORM], NULL);
  f->statusexists = 1;
}

void SetStatusText(WindowData_tag* f, const char* text, int field) {
  if (!f || !f->statusexists) return;
  if (field > 3) field = 3;
  if (field < 0) field = 0;
  Widget label = f->w[FW_STATUS0 + field];
  if (!label) return;
  std::string s = std::string(" ") + (text ? text : "");
  auto it = shown_text.find(label);
  if (it != shown_text.end() && it->second == s) return;
  shown_text[label] = s;
  set_label(label, s);
  label_writes++;
}

static void main_field(const char* text, int field) {
  std::string s = display_form(text);
  if (s.size() > (size_t)kShownMax) s.resize(kShownMax);
  SetStatusText(FirstWin, s.c_str(), field);
}

namespace {

bool main_held = false;
Display* held_display = nullptr;
XtEventDispatchProc before_key = nullptr, before_button = nullptr;
Time held_since = 0;

void release_main_field() {
  if (!main_held) return;
  main_held = false;
  XtSetEventDispatcher(held_display, KeyPress, before_key);
  XtSetEventDispatcher(held_display, ButtonPress, before_button);
}

Boolean release_then_dispatch(XEvent* ev) {
  XtEventDispatchProc next = ev->type == KeyPress ? before_key : before_button;
  // The press that ran the command may come round again (a menu replays
  // it); only a later one, or one sent without a time, is a next action.
  Time t = ev->type == KeyPress ? ev->xkey.time : ev->xbutton.time;
  if (t == CurrentTime || t > held_since) release_main_field();
  return next ? next(ev) : False;
}

}  // namespace

void SetStatusBarText(const char* text) {
  if (!main_held) main_field(text, 0);
}

void SetStatusBarTextHeld(const char* text) {
  main_field(text, 0);
  // The result of a command, noted for the tests that read the test log.
  if (const char* log = getenv("XT_TESTLOG")) {
    FILE* f = log[0] ? fopen(log, "a") : nullptr;
    if (f) {
      std::string s = display_form(text);
      if (s.size() > (size_t)kShownMax) s.resize(kShownMax);
      fprintf(f, "statusheld %s\n", s.c_str());
      fclose(f);
    }
  }
  if (main_held || !FirstWin || !FirstWin->statusexists || !FirstWin->w[FW_MAIN]) return;
  held_display = XtDisplay(FirstWin->w[FW_MAIN]);
  held_since = XtLastTimestampProcessed(held_display);
  before_key = XtSetEventDispatcher(held_display, KeyPress, release_then_dispatch);
  before_button = XtSetEventDispatcher(held_display, ButtonPress, release_then_dispatch);
  main_held = true;
}
void SetStatusBarWaitText(const char* text) { main_field(text, 1); }
void SetStatusBarText2(const char* text) { main_field(text, 2); }
void SetStatusBarText3(const char* text) { main_field(text, 3); }

void SetStatusBarTextMode(int mode) {
  WindowData_tag* f = FirstWin;
  if (!four_fields(f)) return;
  Widget field1 = XtParent(f->w[FW_STATUS1]);
  XtSetMappedWhenManaged(mode == 1 ? f->w[FW_PROGRESS] : field1, False);
  XtSetMappedWhenManaged(mode == 1 ? field1 : f->w[FW_PROGRESS], True);
  XSync(XtDisplay(f->w[FW_MAIN]), False);
}

void SetStatusBarInc(int step) { SetStatusBarIncBy(step ? 1 : 0); }

void SetStatusBarIncBy(int steps) {
  WindowData_tag* f = FirstWin;
  if (!four_fields(f)) return;
  f->progresssteps = steps > 0 ? f->progresssteps + steps : 0;
  draw_progress(f);
  if (progress_shown() || MegszakitON) statusline_modal_wait(50);
}

int statusline_blocks(int steps, int width, int xs[4]) {
  if (steps <= 0) return 0;
  if (steps <= 4) {
    for (int i = 0; i < steps; i++) xs[i] = 6 + 12 * i;
    return steps;
  }
  int places = (width - 12) / 12;
  if (places < 1) places = 1;  // an area too narrow for a second place
  int x = ((steps - 4) % places) * 12 + 6;
  for (int i = 0; i < 4; i++) {
    if (x >= width - 6) x = 6;
    xs[i] = x;
    x += 12;
  }
  return 4;
}

int statusline_steps() { return FirstWin && FirstWin->statusexists ? FirstWin->progresssteps : 0; }
long statusline_label_writes() { return label_writes; }

void statusline_modal_wait(int ms) {
  Display* d = GlobalDisplay;
  if (!d) return;
  XSync(d, False);
  std::vector<XEvent> deferred;
  long end = now_ms() + ms;
  for (;;) {
    // Only what has arrived by now: events that keep coming (a window
    // exposed again and again, the pointer moving) cannot keep it here.
    // (A dispatched event may take others along: the queue is looked at
    // again before each.)
    for (int n = XEventsQueued(d, QueuedAfterReading); n > 0 && XEventsQueued(d, QueuedAlready) > 0;
         n--) {
      XEvent ev;
      XNextEvent(d, &ev);
      // A button's release is kept for the main loop: what its press began
      // (a drag, a grab, an auto-scroll) ends with it.
      if (allowed(&ev))
        XtDispatchEvent(&ev);
      else if (!user_input(&ev) || ev.type == ButtonRelease)
        deferred.push_back(ev);
    }
    // Caught up once nothing is queued after a round trip: the indicator
    // shows and a click on the abort box has arrived.
    XSync(d, False);
    if (!XPending(d) || now_ms() >= end) break;
  }
  // Back at the head of the queue in their order, for the main loop.
  for (size_t i = deferred.size(); i-- > 0;) XPutBackEvent(d, &deferred[i]);
  XFlush(d);
}

// --- abort box -----------------------------------------------------------------

namespace {

// The last abort box, unmanaged between operations: the next operation with
// the same text and button label shows it again instead of building it.
Widget kept_box = nullptr, kept_button = nullptr;
std::string kept_key;

void kept_box_gone(Widget, XtPointer, XtPointer) {
  kept_box = kept_button = nullptr;
  kept_key.clear();
}

// Builds the box: its lines of text centred over the button.
void build_abort_box(const std::string& all, const std::string& label) {
  Pixel white = WhitePixelOfScreen(XtScreen(FirstWin->w[FW_MAIN]));
  XmString title = tk_xmstring((char*)" ");
  Arg args[12];
  int n = 0;
  XtSetArg(args[n], XmNwidth, 10); n++;
  XtSetArg(args[n], XmNheight, 10); n++;
  XtSetArg(args[n], XmNdialogTitle, title); n++;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_MODELESS); n++;
  XtSetArg(args[n], XmNautoUnmanage, False); n++;
  XtSetArg(args[n], XmNnoResize, True); n++;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_GROW); n++;
  XtSetArg(args[n], XmNallowOverlap, True); n++;
  XtSetArg(args[n], XmNbackground, white); n++;
  XtSetArg(args[n], XmNmarginWidth, 0); n++;
  XtSetArg(args[n], XmNmarginHeight, 0); n++;
  Widget board = XmCreateBulletinBoardDialog(FirstWin->w[FW_MAIN], (char*)"board", args, n);
  XmStringFree(title);
  XtVaSetValues(XtParent(board), XmNdeleteResponse, XmDO_NOTHING, NULL);

  std::vector<Widget> parts;
  std::vector<Dimension> widths;
  int y = 20, lastheight = 0, widest = 0;
  size_t at = 0;
  for (int line = 0; line < kAbortLines && at <= all.size(); line++) {
    size_t nl = all.find('\n', at);
    std::string one = all.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!one.empty() && one.back() == '\r') one.pop_back();
    XmString s = tk_xmstring((char*)(one.empty() ? " " : one.c_str()));
    Widget l = XtVaCreateManagedWidget("megszakitlabel", xmLabelWidgetClass, board,
                                       XmNlabelString, s, XmNalignment, XmALIGNMENT_CENTER,
                                       XmNmarginTop, 0, XmNmarginBottom, 0, XmNbackground, white,
                                       XmNy, y, NULL);
    XmStringFree(s);
    Dimension w = 0, h = 0;
    XtVaGetValues(l, XmNwidth, &w, XmNheight, &h, NULL);
    parts.push_back(l);
    widths.push_back(w);
    if (w > widest) widest = w;
    y += h;
    lastheight = h;
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  XmString ls = tk_xmstring((char*)label.c_str());
  int by = y + 2 * lastheight;
  Widget button = XtVaCreateManagedWidget("megszakitbutton", xmPushButtonWidgetClass, board,
                                          XmNlabelString, ls, XmNalignment, XmALIGNMENT_CENTER,
                                          XmNtraversalOn, False, XmNy, by, NULL);
  XmStringFree(ls);
  XtAddCallback(button, XmNactivateCallback, abort_pressed, nullptr);
  Dimension bw = 0, bh = 0;
  XtVaGetValues(button, XmNwidth, &bw, XmNheight, &bh, NULL);
  parts.push_back(button);
  widths.push_back(bw);
  if (bw > widest) widest = bw;
  for (size_t i = 0; i < parts.size(); i++)
    XtVaSetValues(parts[i], XmNx, (widest - widths[i] + 40) / 2, NULL);
  XtVaSetValues(board, XmNwidth, widest + 40, XmNheight, by + bh + 20, NULL);
  XtAddCallback(XtParent(board), XmNdestroyCallback, kept_box_gone, nullptr);
  kept_box = board;
  kept_button = button;
}

}  // namespace

void AbortDialog(const char* text) {
  if (MegszakitON) return;
  if (!FirstWin || !FirstWin->w[FW_MAIN]) FatalErr("AbortDialog: mainwindow does not exist");
  std::string all = display_form(translated(text));
  if (all.size() > (size_t)kAbortTextMax) all.resize(kAbortTextMax);
  std::string label = display_form(translated("Megszak\xA1t\xA0s"));
  std::string key = all + '\0' + label;
  if (kept_box && kept_key == key) {
    // A press of the last operation left the button saying so, greyed.
    set_label(kept_button, label);
    XtSetSensitive(kept_button, True);
  } else {
    if (kept_box) XtDestroyWidget(XtParent(kept_box));
    build_abort_box(all, label);
    kept_key = key;
  }
  Widget board = kept_box;
  MegszakitMegnyomva = 0;
  MegszakitDialog = board;
  MegszakitButton = kept_button;
  MegszakitON = 1;
  XtManageChild(board);
  Display* d = XtDisplay(board);
  XSync(d, False);
  // Drawn before the operation starts; meanwhile nothing else runs.
  abort_timer_on = 1;
  statusline_modal_wait(100);
  abort_timer_on = 0;
  XSync(d, False);
}

int GetAbortButtonState() { return MegszakitON && MegszakitMegnyomva ? 1 : 0; }

void DestroyAbortDialog() {
  if (!MegszakitON) return;
  // Unmanaged, not destroyed: the next operation shows it again.
  XtUnmanageChild(MegszakitDialog);
  MegszakitDialog = nullptr;
  MegszakitButton = nullptr;
  MegszakitON = 0;
}

Widget statusline_abort_box() { return MegszakitON ? MegszakitDialog : nullptr; }
Widget statusline_abort_button() { return MegszakitON ? MegszakitButton : nullptr; }

// --- logo ----------------------------------------------------------------------

int CreateLogoWindow(const char* file) {
  DestroyLogoWindow();
  if (!GlobalDisplay) return 0;
  Widget shell = XtVaAppCreateShell("Logo", "DalmiroX", topLevelShellWidgetClass, GlobalDisplay,
                                    XmNx, 100, XmNy, 140, XmNallowShellResize, True, XmNiconic,
                                    False, XmNoverrideRedirect, True, NULL);
  Widget frame = XtVaCreateManagedWidget("logoframe", xmFrameWidgetClass, shell, XmNmarginWidth,
                                         4, XmNmarginHeight, 4, XmNshadowType, XmSHADOW_OUT,
                                         NULL);
  Widget draw = XtVaCreateManagedWidget("logodraw", xmDrawingAreaWidgetClass, frame, XmNwidth,
                                        250, XmNheight, 200, XmNmarginWidth, 0, XmNmarginHeight,
                                        0, XmNborderWidth, 2, NULL);
  LogoWindow = shell;
  std::string path = std::string(tk_srcdir()) + (file ? file : "");
  Pixmap pix = 0;
  if (file && file[0] && access(path.c_str(), R_OK) == 0) pix = LoadBmpPixmap(draw, path.c_str());
  if (!pix) {
    DestroyLogoWindow();
    return 0;
  }
  Window root;
  int x, y;
  unsigned w, h, border, depth;
  XGetGeometry(GlobalDisplay, pix, &root, &x, &y, &w, &h, &border, &depth);
  LogoPixmap = pix;
  LogoWidth = (int)w;
  LogoHeight = (int)h;
  XtVaSetValues(draw, XmNwidth, w, XmNheight, h, XmNbackgroundPixmap, pix, NULL);
  Screen* s = XtScreen(shell);
  XtVaSetValues(shell, XmNx, (WidthOfScreen(s) - (int)w) / 2, XmNy, (HeightOfScreen(s) - (int)h) / 2,
                NULL);
  XtAddEventHandler(draw, ButtonPressMask, False, logo_click, nullptr);
  XtRealizeWidget(shell);
  if (GlobalAppContext) logo_timer = XtAppAddTimeOut(GlobalAppContext, 2000, logo_timeout, nullptr);
  XSync(GlobalDisplay, False);
  return 33;
}

void DestroyLogoWindow() {
  if (!LogoWindow) return;
  if (logo_timer) XtRemoveTimeOut(logo_timer);
  logo_timer = 0;
  XtDestroyWidget(LogoWindow);
  LogoWindow = nullptr;
  if (LogoPixmap) XFreePixmap(GlobalDisplay, LogoPixmap);
  LogoPixmap = 0;
  LogoWidth = LogoHeight = 0;
}

// --- cursor --------------------------------------------------------------------

unsigned statusline_cursor_shape(int id) {
  if (id < 0 || id >= (int)(sizeof kShapes / sizeof kShapes[0])) return XC_top_left_arrow;
  return kShapes[id];
}

void MySetCursor(int id) {
  LastCurID = id;
  WindowData_tag* f = FirstWin;
  if (!f || !f->w[FW_SHELL] || !XtIsRealized(f->w[FW_SHELL])) return;
  Display* d = XtDisplay(f->w[FW_SHELL]);
  unsigned shape = statusline_cursor_shape(id);
  // Nobody sees the cursor of a frame that is not up yet, and making a shape
  // loads the cursor theme from disk: a shape not made yet waits until the
  // frame goes up (tk_frame_going_up), and is never made if by then the
  // start has put the cursor back.
  if (!tk_frame_put_up && !tk_made_font_cursor(d, shape)) return;
  Cursor c = tk_font_cursor(d, shape);
  XDefineCursor(d, XtWindow(f->w[FW_SHELL]), c);
  f->cursor = c;
  f->cursorid = id;
  XFlush(d);
}

int GetLastCursor() { return LastCurID; }
