// Test support for GUI tests that build the toolkit's frame inside the test
// process (create_window, no main loop): Xt opened with the program's
// fallback resources, the display globals set, and a widget's label and
// pixels read back. Header-only; relies on Xt, Motif and toolkit/frame.h.
#ifndef XT_TESTS_SUPPORT_FRAME_IN_PROCESS_H
#define XT_TESTS_SUPPORT_FRAME_IN_PROCESS_H

#include <Xm/Xm.h>
#include <X11/Xutil.h>

#include <string>

#include "toolkit/frame.h"
#include "toolkit/xmtext.h"

namespace xttest {

// Opens Xt on $DISPLAY as the program does, under the program name `name`
// (kept for the life of the process), and sets the display globals.
inline void frame_xt_init(const char* name) {
  static std::string keep;
  keep = name;
  static char* argv[2];
  argv[0] = &keep[0];
  argv[1] = nullptr;
  glob_argc = 1;
  glob_argv = argv;
  mainparent = XtVaAppInitialize(&GlobalAppContext, "XTavorin", nullptr, 0, &glob_argc,
                                 glob_argv, (String*)tk_fallback_resources, NULL);
  GlobalDisplay = XtDisplay(mainparent);
  GlobalScreen = DefaultScreen(GlobalDisplay);
  GlobalSCREEN = ScreenOfDisplay(GlobalDisplay, GlobalScreen);
}

// The ISO-8859-2 text of a label or button (its XmString holds UTF-8 on the
// widgets' Xft road).
inline std::string label_of(Widget w) {
  XmString xs = nullptr;
  XtVaGetValues(w, XmNlabelString, &xs, NULL);
  if (!xs) return "";
  std::string s = tk_xmstring_text(xs);
  XmStringFree(xs);
  return s;
}

// One pixel of w's window; ~0 when it cannot be read.
inline unsigned long pixel_at(Widget w, int x, int y) {
  XImage* img = XGetImage(XtDisplay(w), XtWindow(w), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return ~0ul;
  unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  return p;
}

}  // namespace xttest

#endif
