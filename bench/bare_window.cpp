// The bare reference of program_bench's start: a Motif main window with a
// menu bar, its labels drawn with Xft in the program's widget face
// (fontconfig's start and the face's opening are work the same window
// needs), a program of its own so that it carries nothing of the
// benchmark's or the program's code. With XT_BENCH_BARE naming a file it
// appends "painted" there once its first paint is over, found as the
// program finds its own (the shell viewable, then nothing left to handle
// after a round trip), and runs until killed.
#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <Xm/CascadeB.h>
#include <Xm/MainW.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>

#include "toolkit/xmtext.h"

namespace {

#define BARE_STR2(x) #x
#define BARE_STR(x) BARE_STR2(x)

const char* log_path = nullptr;

Boolean painted(XtPointer shell) {
  Widget w = (Widget)shell;
  XSync(XtDisplay(w), False);
  if (XtAppPending(XtWidgetToApplicationContext(w))) return False;
  if (FILE* f = log_path ? fopen(log_path, "a") : nullptr) {
    fputs("painted\n", f);
    fclose(f);
  }
  return True;
}

void visible(Widget w, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type != VisibilityNotify) return;
  XtRemoveEventHandler(w, VisibilityChangeMask, False, visible, nullptr);
  XtAppAddWorkProc(XtWidgetToApplicationContext(w), painted, (XtPointer)w);
}

}  // namespace

int main(int argc, char** argv) {
  log_path = getenv("XT_BENCH_BARE");
  static String fallback[] = {
      (String) "*renderTable: xtwidget",
      (String) "*xtwidget.fontType: FONT_IS_XFT",
      (String) "*xtwidget.fontName: " TK_WIDGET_FAMILY,
      (String) "*xtwidget.fontSize: " BARE_STR(TK_WIDGET_POINTS),
      (String) "Xft.dpi: 96",
      nullptr,
  };
  XtAppContext app;
  Widget top = XtVaAppInitialize(&app, "Bare", nullptr, 0, &argc, argv, fallback, XmNwidth, 800,
                                 XmNheight, 600, NULL);
  Widget main = XmCreateMainWindow(top, (char*)"main", nullptr, 0);
  Widget bar = XmCreateMenuBar(main, (char*)"bar", nullptr, 0);
  for (const char* label : {"File", "Edit", "Settings", "Titles", "Text", "Search", "Window",
                            "Help"})
    XtVaCreateManagedWidget(label, xmCascadeButtonWidgetClass, bar, NULL);
  XtManageChild(bar);
  XtManageChild(main);
  XtAddEventHandler(top, VisibilityChangeMask, False, visible, nullptr);
  XtRealizeWidget(top);
  XtAppMainLoop(app);
  return 0;
}
