// Test support for GUI tests that build the toolkit's frame inside the test
// process (create_window, no main loop): Xt opened with the program's
// fallback resources, the display globals set, a frame set up earlier in
// the process set aside while a test makes its own (which goes with its
// connection when the test ends), and a widget's label and pixels read
// back. Header-only; relies on Xt, Motif, toolkit/frame.h
// and the dialog stack's globals.
#ifndef XT_TESTS_SUPPORT_FRAME_IN_PROCESS_H
#define XT_TESTS_SUPPORT_FRAME_IN_PROCESS_H

#include <Xm/Xm.h>
#include <Xm/Screen.h>
#include <X11/Xft/Xft.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "toolkit/dialog.h"
#include "toolkit/frame.h"
#include "toolkit/tkwin.h"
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
  // A later connection at a closed one's address hands out the same window
  // ids: a window's Motif drawing state goes with its widget, as in the
  // program.
  tk_drop_draw_states_with_widgets(GlobalDisplay);
  tk_share_widget_fonts(mainparent);
}

// The toolkit's globals of a frame set up earlier in the process, kept
// aside while a test sets up a frame of its own and put back after it, so
// that the tests after it find their frame as they left it.
struct FrameGlobals {
  WindowData_tag* first_win = nullptr;
  Display* display = nullptr;
  int screen = 0;
  Screen* screen_rec = nullptr;
  XtAppContext app = nullptr;
  Colormap colormap = 0;
  Widget xm_display = nullptr, parent = nullptr;
  int argc = 0;
  char** argv = nullptr;
  int put_up = 0;
  DialogData_tag* first_dialog = nullptr;
  int on_list[DLG_STACK_SLOTS] = {};
  void save() {
    first_win = FirstWin;
    display = GlobalDisplay;
    screen = GlobalScreen;
    screen_rec = GlobalSCREEN;
    app = GlobalAppContext;
    colormap = GlobalColormap;
    xm_display = GlobalXmDisplay;
    parent = mainparent;
    argc = glob_argc;
    argv = glob_argv;
    put_up = tk_frame_put_up;
    first_dialog = FirstDialog;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) on_list[i] = DialogOnList[i];
  }
  void restore() const {
    FirstWin = first_win;
    GlobalDisplay = display;
    GlobalScreen = screen;
    GlobalSCREEN = screen_rec;
    GlobalAppContext = app;
    GlobalColormap = colormap;
    GlobalXmDisplay = xm_display;
    mainparent = parent;
    glob_argc = argc;
    glob_argv = argv;
    tk_frame_put_up = put_up;
    FirstDialog = first_dialog;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = on_list[i];
  }
};

// Ends what a test made on the connection it opened (frame_xt_init): every
// frame of the chain with its dialogs and pop-ups is destroyed, then the
// application context with its connection, so that the server's clients
// do not grow from case to case. The caches the toolkit and the views keep
// for a connection go as it closes (toolkit/closewatch.h). The display
// globals are left to the caller.
inline void close_frame_connection() {
  if (!GlobalAppContext) return;
  // Motif hands every widget the screen's grey stipple from its pixmap cache
  // and gives back fewer references than it takes, so the entry would outlive
  // the connection, keyed by the screen record's address: a later connection
  // whose record lands there would be handed this connection's pixmap.
  Screen* screen = ScreenOfDisplay(GlobalDisplay, GlobalScreen);
  Pixmap stipple = XmUNSPECIFIED_PIXMAP;
  XtVaGetValues(XmGetXmScreen(screen), XmNinsensitiveStippleBitmap, &stipple, NULL);
  // Further top-level frames are shells of their own; the main frame's is
  // the application shell, which goes last.
  std::vector<Widget> shells;
  for (WindowData_tag* f = FirstWin; f; f = f->next)
    if (f->w[FW_SHELL] && f->w[FW_SHELL] != mainparent) shells.push_back(f->w[FW_SHELL]);
  for (Widget s : shells) XtDestroyWidget(s);
  if (mainparent) XtDestroyWidget(mainparent);
  // The records go as the window manager's close takes a frame.
  for (WindowData_tag* f = FirstWin; f;) {
    WindowData_tag* next = f->next;
    XtFree((char*)f->menuindex);
    XtFree((char*)f);
    f = next;
  }
  while (stipple != XmUNSPECIFIED_PIXMAP && XmDestroyPixmap(screen, stipple)) {
  }
  XtDestroyApplicationContext(GlobalAppContext);
  GlobalAppContext = nullptr;
  GlobalDisplay = nullptr;
  mainparent = nullptr;
  FirstWin = nullptr;
}

// For a test that makes its frame its own way (its own menu, or none until
// the test makes it): for the object's life the process is as before any
// frame (no frame, no connection, an empty dialog stack); when it goes, the
// frame the test made is destroyed and its connection closed
// (close_frame_connection), and what the process had comes back.
class FrameSetAside {
 public:
  FrameSetAside() {
    before_.save();
    FrameGlobals none;
    for (int& slot : none.on_list) slot = -1;
    none.restore();
  }
  ~FrameSetAside() {
    close_frame_connection();
    before_.restore();
  }
  FrameSetAside(const FrameSetAside&) = delete;
  FrameSetAside& operator=(const FrameSetAside&) = delete;

 private:
  FrameGlobals before_;
};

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
