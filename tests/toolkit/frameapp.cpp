// Test program of the windowing toolkit's frame: builds the main frame with
// a small menu, accelerators and a toolbar; its window procedure appends
// every message to a log file. Commands open, tile, cascade, iconise and
// close MDI children, put two side by side, and log their geometry, their
// minimum sizes and the active child. Used by the GUI tests.
//   xttk_frameapp LOG TITLE [--veto] [--children N] [--hidden]
// --hidden unmaps the frame before the start children are made, so their
// focus requests can never be met.
// On standard error it names where its menu bar entries and toolbar buttons
// are in the frame's window ("menubar LABEL X Y W H", "toolbar LABEL X Y W
// H") once started, where a pull-down's items are on the screen each time it
// maps ("posted MENU ITEM X Y W H") and when it goes ("unposted MENU"),
// blanks in labels as '_': the tests click them where they are, whatever
// face the labels draw with.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Xm/Xm.h>
#include <Xm/CascadeB.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>

#include <string>

#include "tests/support/menu_items.h"
#include "toolkit/frame.h"
#include "toolkit/mdi.h"
#include "toolkit/menu.h"
#include "toolkit/tkwin.h"
#include "toolkit/xmtext.h"

static FILE* logf;
static bool veto = false;
static int start_children = 0;
static bool hidden = false;

static void logline(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static void logline(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vfprintf(logf, fmt, ap);
  va_end(ap);
  fflush(logf);
}

static void log_children() {
  if (!FirstWin) return;
  for (int i = 0; i < FirstWin->childcount; i++) {
    MDIChild_tag* c = MDIChildOfSlot(FirstWin, i);
    if (c)
      logline("child %d state %d geom %d %d %d %d\n", c->slot, c->state, c->x, c->y, c->width,
              c->height);
  }
  int W, H;
  mdi_available(FirstWin, &W, &H);
  logline("area %d %d\n", W, H);
}

// A label as one word: no blanks around it, '_' for those inside.
static std::string word(Widget w) {
  std::string t = XtIsSubclass(w, xmLabelWidgetClass) ? tk_label_text(w) : "";
  size_t b = t.find_first_not_of(' '), e = t.find_last_not_of(' ');
  t = b == std::string::npos ? "" : t.substr(b, e - b + 1);
  for (char& ch : t)
    if (ch == ' ' || ch == '\n' || ch == '\t') ch = '_';
  return t;
}

// The managed, labelled children of a row of widgets, each as one line;
// (dx, dy) are subtracted from the screen positions.
static void report_row(const char* what, const char* menu, Widget row, Position dx, Position dy) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(row, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  for (Cardinal i = 0; i < n; i++) {
    std::string label = word(kids[i]);
    if (!XtIsManaged(kids[i]) || label.empty()) continue;
    Position x = 0, y = 0;
    Dimension w = 0, h = 0;
    XtTranslateCoords(kids[i], 0, 0, &x, &y);
    XtVaGetValues(kids[i], XmNwidth, &w, XmNheight, &h, NULL);
    fprintf(stderr, "%s %s%s%s %d %d %d %d\n", what, menu ? menu : "", menu ? " " : "",
            label.c_str(), x - dx, y - dy, w, h);
  }
}

static void pulldown_mapped(Widget pulldown, XtPointer cascade, XtPointer) {
  report_row("posted", word((Widget)cascade).c_str(), pulldown, 0, 0);
}

static void pulldown_unmapped(Widget, XtPointer cascade, XtPointer) {
  fprintf(stderr, "unposted %s\n", word((Widget)cascade).c_str());
}

static void report_geometry() {
  if (!FirstWin) return;
  Position sx = 0, sy = 0;
  XtTranslateCoords(FirstWin->w[FW_SHELL], 0, 0, &sx, &sy);
  report_row("menubar", nullptr, FirstWin->w[FW_MENUBAR], sx, sy);
  if (FirstWin->w[FW_TOOLBAR]) report_row("toolbar", nullptr, FirstWin->w[FW_TOOLBAR], sx, sy);
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(FirstWin->w[FW_MENUBAR], XmNchildren, &kids, XmNnumChildren, &n, NULL);
  for (Cardinal i = 0; i < n; i++) {
    Widget sub = nullptr;
    if (XtIsSubclass(kids[i], xmCascadeButtonWidgetClass))
      XtVaGetValues(kids[i], XmNsubMenuId, &sub, NULL);
    if (!sub) continue;
    XtAddCallback(sub, XmNmapCallback, pulldown_mapped, kids[i]);
    XtAddCallback(sub, XmNunmapCallback, pulldown_unmapped, kids[i]);
  }
}

static long proc(unsigned msg, unsigned wParam, unsigned long lParam) {
  logline("msg %u %u %lu\n", msg, wParam, lParam);
  if (msg == 1052 && veto) return -2;
  if (msg == 1051) report_geometry();
  if (msg == 1056) {
    if (hidden) Show(FirstWin, 0);
    for (int i = 0; i < start_children; i++) {
      char title[32];
      snprintf(title, sizeof title, "child %d", i);
      CreateMDIChild(FirstWin, title, MDI_HSCROLL | MDI_VSCROLL, 0);
    }
  }
  if (msg == 273) {
    switch (wParam) {
      case 102: CloseAppl();
      case 301: {
        int n = MDIChildNum(FirstWin);
        char title[32];
        snprintf(title, sizeof title, "child %d", n);
        CreateMDIChild(FirstWin, title, MDI_HSCROLL | MDI_VSCROLL, 0);
        break;
      }
      case 302: TileMDIChildren(FirstWin); log_children(); break;
      case 303: CascadeMDIChildren(FirstWin); log_children(); break;
      case 304: {
        MDIChild_tag* c = GetActiveMDIChild(FirstWin);
        if (!c && FirstWin) c = MDIChildOfSlot(FirstWin, 0);
        if (c) CloseMDIChild(c);
        break;
      }
      case 305: {  // the geometry, whether each child takes input, the
                   // minimum sizes, the active child (-1 none), then the end
        log_children();
        for (int i = 0; FirstWin && i < FirstWin->childcount; i++) {
          MDIChild_tag* c = MDIChildOfSlot(FirstWin, i);
          if (c) logline("usable %d %d\n", c->slot, XtIsSensitive(c->column) ? 1 : 0);
          if (c) logline("minimum %d %d %d\n", c->slot, c->minwidth, c->minheight);
        }
        MDIChild_tag* active = GetActiveMDIChild(FirstWin);
        logline("active %d\n", active ? active->slot : -1);
        logline("reported\n");
        break;
      }
      case 306: MyEnableMenuItem(101, 1); break;
      case 307: MyCheckMenuItem(101, 8); logline("state %d\n", MyGetMenuState(101)); break;
      case 308:  // iconise every child as its minimise button does
        for (int i = 0; FirstWin && i < FirstWin->childcount; i++) {
          MDIChild_tag* c = MDIChildOfSlot(FirstWin, i);
          if (c && c->state != 1) XtCallCallbacks(c->minbut, XmNactivateCallback, nullptr);
        }
        log_children();
        break;
      case 309: {  // the maximise button of the first child
        MDIChild_tag* c = MDIChildOfSlot(FirstWin, 0);
        if (c) XtCallCallbacks(c->maxbut, XmNactivateCallback, nullptr);
        log_children();
        for (int i = 0; FirstWin && i < FirstWin->childcount; i++) {
          MDIChild_tag* o = MDIChildOfSlot(FirstWin, i);
          if (o) logline("sensitive %d %d\n", i, XtIsSensitive(o->column) ? 1 : 0);
        }
        break;
      }
      case 310:
        PostWndMessage(273, 311, 0);
        logline("posted\n");
        break;
      case 312: {  // an item added to File, which may never have been posted
        int file[] = {0, -1};
        Append_Menu(file, "&Added", 0, 313);
        break;
      }
      case 314: {  // the first two children side by side
        MDIChild_tag* left = MDIChildOfSlot(FirstWin, 0);
        MDIChild_tag* right = MDIChildOfSlot(FirstWin, 1);
        if (left && right) Show2MDIChildren(FirstWin, left, right);
        log_children();
        break;
      }
    }
  }
  return 0;
}

constexpr auto M = xttest::menu_item;

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s LOG TITLE [--veto] [--children N]\n", argv[0]);
    return 2;
  }
  logf = fopen(argv[1], "a");
  if (!logf) return 2;
  for (int i = 3; i < argc; i++) {
    if (!strcmp(argv[i], "--veto")) veto = true;
    if (!strcmp(argv[i], "--hidden")) hidden = true;
    if (!strcmp(argv[i], "--children") && i + 1 < argc) start_children = atoi(argv[++i]);
  }
  static tag_MenuStr menu[] = {
      M("&File", -1, 0, 4),
      M("&Open\tCtrl+O", 101, 0, 0),
      M("", -1, 0x800, 0),
      M("&Tile", 302, 0, 0),
      M("E&xit", 102, 0, 0),
      M("&Window", -1, 0, 11),
      M("&Maximise first", 309, 0, 0),
      M("&New child\tCtrl+N", 301, 0, 0),
      M("&Cascade", 303, 0, 0),
      M("&Side by side", 314, 0, 0),
      M("&Iconise all", 308, 0, 0),
      M("&Post", 310, 0, 0),
      M("Check open", 307, 0, 0),
      M("C&lose child", 304, 0, 0),
      M("&Report", 305, 0, 0),
      M("&Grey open", 306, 0, 0),
      M("&Add to File", 312, 0, 0),
      M("&Help", 103, 0, 0),
      M("", -1, -1, 0),
  };
  static tag_AccTableStr acc[] = {{0x000F, 101}, {0x000E, 301}, {0x0014, 302}, {0x0012, 305},
                                  {0x000B, 303}, {0x0009, 308}, {0x0010, 310}, {0x0017, 304}, {0x000D, 309},
                                  {0x0013, 314}, {-1, -1}};
  static char ta[] = "Tool A", tb[] = "Tool B", empty[] = "", missing[] = "nosuch.bmp";
  static tag_ToolBarStr tools[] = {
      {empty, ta, 201, 0}, {empty, empty, 0, -2}, {empty, tb, 202, 0},
      {missing, empty, 203, 0}, {empty, empty, 0, -1}};
  // The start and end services of the other subsystems only log here.
  struct LoggedServices : ToolkitServices {
    void color_init() override { logline("color_init\n"); }
    void color_done() override { logline("color_done\n"); }
    void InitClipboard() override { logline("InitClipboard\n"); }
    void InitPrinting() override { logline("InitPrinting\n"); }
    void InitExternalApplications() override { logline("InitExternalApplications\n"); }
    void InitFontServer() override { logline("InitFontServer\n"); }
    void ResetFontServer() override { logline("ResetFontServer\n"); }
  } logged;
  ScopedService<ToolkitServices> use_logged(tk_services, logged);
  // Short focus waits keep the tests quick on a display that never gives
  // the frame the keyboard.
  mdi_focus_wait_ms = 500;
  glob_argc = 1;
  glob_argv = argv;
  int rc = CreateAppl(proc, menu, tools, 0, acc, argv[2], "XTavorin", 0);
  logline("CreateAppl %d\n", rc);
  return rc == -2 ? 3 : 0;
}
