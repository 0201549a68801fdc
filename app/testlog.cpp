// Application core: the test log (see testlog.h). Relies on the frame
// record (toolkit/tkwin.h) and Motif for the widgets' geometry and labels,
// and on the document windows' records (views/listwin.h) for their paints.
#include "app/testlog.h"

#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>

#include "toolkit/tkwin.h"
#include "toolkit/xmtext.h"
#include "views/listwin.h"

namespace {

FILE* open_log() {
  const char* path = getenv("XT_TESTLOG");
  if (!path || !path[0]) return nullptr;
  return fopen(path, "a");
}

// Position of w relative to the frame's shell.
void shell_pos(Widget w, Widget shell, int* x, int* y) {
  *x = *y = 0;
  for (Widget p = w; p && p != shell; p = XtParent(p)) {
    Position px = 0, py = 0;
    XtVaGetValues(p, XmNx, &px, XmNy, &py, NULL);
    *x += px;
    *y += py;
  }
}

void append_line(const char* line) {
  FILE* f = open_log();
  if (!f) return;
  fprintf(f, "%s\n", line);
  fclose(f);
}

// Runs when the program has nothing to handle: after a round trip brings in
// what the server still owes (the exposures of the frame just shown), the
// first paint is over once nothing more came.
Boolean frame_painted(XtPointer shell) {
  Widget w = (Widget)shell;
  XSync(XtDisplay(w), False);
  if (XtAppPending(XtWidgetToApplicationContext(w))) return False;
  append_line("painted");
  return True;
}

// The shell became viewable (under a window manager: its frame mapped too);
// its exposures follow.
void frame_visible(Widget w, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type != VisibilityNotify) return;
  XtRemoveEventHandler(w, VisibilityChangeMask, False, frame_visible, nullptr);
  XtAppAddWorkProc(XtWidgetToApplicationContext(w), frame_painted, (XtPointer)w);
}

// Waits for the frame's first paint, to write "painted". The handler is in
// place before the shell's state is asked: a window manager may show the
// frame at any moment.
void watch_first_paint(Widget shell) {
  XtAddEventHandler(shell, VisibilityChangeMask, False, frame_visible, nullptr);
  XWindowAttributes a = {};
  if (XtIsRealized(shell) && XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a) &&
      a.map_state == IsViewable) {
    XtRemoveEventHandler(shell, VisibilityChangeMask, False, frame_visible, nullptr);
    XtAppAddWorkProc(XtWidgetToApplicationContext(shell), frame_painted, (XtPointer)shell);
  }
}

}  // namespace

void dispatch_testlog(unsigned message, unsigned wParam) {
  FILE* f = open_log();
  if (!f) return;
  fprintf(f, "%u %u\n", message, wParam);
  fclose(f);
}

void testlog_done(unsigned command) {
  FILE* f = open_log();
  if (!f) return;
  // What the command drew has reached the server before the line says so.
  if (FirstWin && FirstWin->w[FW_SHELL]) XSync(XtDisplay(FirstWin->w[FW_SHELL]), False);
  fprintf(f, "done %u\n", command);
  fclose(f);
}

void testlog_paints(int handle) {
  tagListWinData* w = handle >= 0 ? get_child(handle) : nullptr;
  if (!w || !w->active) return;
  FILE* f = open_log();
  if (!f) return;
  fprintf(f, "paints %d %ld %ld\n", handle, w->wholepaints, w->partpaints);
  fclose(f);
}

void testlog_frame() {
  if (!FirstWin) return;
  FILE* f = open_log();
  if (!f) return;
  Widget shell = FirstWin->w[FW_SHELL];
  Dimension sw = 0, sh = 0;
  XtVaGetValues(shell, XmNwidth, &sw, XmNheight, &sh, NULL);
  fprintf(f, "frame %d %d\n", sw, sh);
  if (Widget bar = FirstWin->w[FW_MENUBAR]) {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(bar, XmNchildren, &kids, XmNnumChildren, &n, NULL);
    for (Cardinal i = 0; i < n; i++) {
      XmString s = nullptr;
      Dimension w = 0, h = 0;
      XtVaGetValues(kids[i], XmNlabelString, &s, XmNwidth, &w, XmNheight, &h, NULL);
      std::string text = tk_xmstring_text(s);
      int x, y;
      shell_pos(kids[i], shell, &x, &y);
      fprintf(f, "menu %u %d %d %d %d %s\n", i, x, y, w, h, text.c_str());
      if (s) XmStringFree(s);
    }
  }
  Cardinal tools = 0;
  if (FirstWin->w[FW_TOOLBAR]) XtVaGetValues(FirstWin->w[FW_TOOLBAR], XmNnumChildren, &tools, NULL);
  fprintf(f, "toolbar %u\n", tools);
  // The toolbar's text buttons (a button without its picture shows its tip).
  WidgetList toolkids = nullptr;
  if (tools) XtVaGetValues(FirstWin->w[FW_TOOLBAR], XmNchildren, &toolkids, NULL);
  for (Cardinal i = 0; i < tools; i++) {
    XmString s = nullptr;
    unsigned char type = XmPIXMAP;
    XtVaGetValues(toolkids[i], XmNlabelType, &type, NULL);
    if (type == XmSTRING) XtVaGetValues(toolkids[i], XmNlabelString, &s, NULL);
    std::string text = tk_xmstring_text(s);
    if (!text.empty()) fprintf(f, "tool %u %s\n", i, text.c_str());
    if (s) XmStringFree(s);
  }
  // Where each button lies (as the menu bar's entries) and its command, so a
  // test can click it.
  for (int t = 0; t < FirstWin->toolregcount; t++) {
    const ToolRegistration& r = FirstWin->toolreg[t];
    int bx, by;
    Dimension bw = 0, bh = 0;
    shell_pos(r.button, shell, &bx, &by);
    XtVaGetValues(r.button, XmNwidth, &bw, XmNheight, &bh, NULL);
    fprintf(f, "toolbutton %d %d %d %d %d\n", r.command, bx, by, bw, bh);
  }
  int x = 0, y = 0;
  Dimension h = 0;
  Widget status = FirstWin->statusexists ? FirstWin->w[FW_STATUSFORM] : nullptr;
  if (status) {
    shell_pos(status, shell, &x, &y);
    XtVaGetValues(status, XmNheight, &h, NULL);
  }
  fprintf(f, "status %d %d %d\n", status ? 1 : 0, y, h);
  fclose(f);
  watch_first_paint(shell);
}

void testlog_planted_crash() {
  const char* plant = getenv("XT_PLANT_CRASH");
  if (!plant || !plant[0]) return;
  int* volatile nowhere = nullptr;
  *nowhere = 1;
}
