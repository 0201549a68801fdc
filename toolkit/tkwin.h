// Windowing toolkit: the records of the Windows-style layer on Motif (frame,
// MDI child, menu and toolbar tables, window procedures) and the globals of
// the frame layer. Relies on Xt/Motif types only; the application sees these
// records through the calls declared in toolkit/frame.h, menu.h and mdi.h.
#ifndef XT_TOOLKIT_TKWIN_H
#define XT_TOOLKIT_TKWIN_H

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include "engine/platform/service_slot.h"
#include "toolkit/tkrecords.h"

// A window procedure: (message, wParam, lParam) -> answer.
typedef long (*WndProcType)(unsigned msg, unsigned wParam, unsigned long lParam);

// Messages the toolkit itself sends.
enum {
  TK_MSG_CLOSE_DLG = 2,
  TK_MSG_INITDIALOG = 272,
  TK_MSG_COMMAND = 273,
  TK_MSG_INIT = 1051,
  TK_MSG_CREATE = 1052,
  TK_MSG_CLOSE = 1053,
  TK_MSG_STARTED = 1056,
};

// Menu item flags (tag_MenuStr.flags and the registered flags word).
enum {
  MF_TK_GRAYED = 1,
  MF_TK_DISABLED = 2,
  MF_TK_CHECKED = 8,
  MF_TK_BYPOSITION = 0x400,
  MF_TK_SEPARATOR = 0x800,
  MF_TK_END = -1,
};

enum {
  TK_MAX_MENUREG = 180,  // a child's popup menu; the frame's table grows
  TK_MAX_TOOLREG = 50,
  TK_MAX_CHILDREN = 60,
  TK_MAX_ACC = 40,
};

struct MenuRegistration {
  Widget item;
  short command;
  int flags;
  // An item with an accelerator takes its state at once (Motif runs an
  // accelerator only for a sensitive item); the others take it when their
  // menu is posted.
  unsigned char live;
  // What the item's label is known to show, so that a refresh asking for
  // the same again leaves the widget alone: its check mark (0 unknown, 1
  // none, 2 checked) and a hash of the whole label last set (0 unknown).
  unsigned char mark;
  unsigned long long labelhash;
  // Set while the item's widget is not made yet (its pull-down was never
  // posted): the item as data (toolkit/menu.cpp).
  void* unmade;
};

struct ToolRegistration {
  Widget button;
  short command;
  char tip[54];
};

struct WindowData_tag;

// One MDI child inside a frame's client area.
struct MDIChild_tag {
  int slot;  // -1 free
  int serial;
  unsigned char focused;
  void (*caret)(void*);
  void* windata;
  Widget popup;
  MenuRegistration popupreg[TK_MAX_MENUREG];
  int popupregcount;
  unsigned short minwidth, minheight;
  unsigned short closewidth, minbwidth, maxbwidth;
  unsigned char state;  // 0 normal, 1 iconised, 2 maximised
  short x, y;
  unsigned short width, height;
  short savex, savey;
  unsigned short savewidth, saveheight;
  int decowidth, decoheight;
  WindowData_tag* frame;
  Time lasticonpress;
  unsigned char iconguard;
  unsigned char premax;  // made at the maximised size; its placement is the saved one
  Cursor sizercursor;
  unsigned char sizermode;
  XtIntervalId focustimer;  // a focus step asked for and not yet run
  // A child made for a park kind is kept hidden when it closes and taken
  // whole by the next child of that kind: 0 open or free, 1 closing (its
  // widgets' would-be end not yet come), 2 parked.
  int parkkind;
  long style;
  int hastoolrow;
  unsigned char parked;
  // Runs (with windata) when a parked child's widgets would have gone: the
  // owner takes back there what it hung on them.
  void (*closed)(void*);
  tag_MenuStr* popuptable;  // the table the popup was built from
  unsigned char popuphooked;
  Widget column, row, toolrow, label, closebut, minbut, maxbut, draw, hbar, vbar, iconpict,
      icontext;
};

struct BlinkTimer {
  XtAppContext app;
  int interval;
  XtIntervalId id;
  WindowData_tag* frame;
};

// Frame widgets, indexes into WindowData_tag::w.
enum {
  FW_SHELL, FW_MAIN, FW_MENUBAR, FW_TOOLBAR, FW_CLIENT, FW_SCROLLED, FW_CLIP, FW_HBAR, FW_VBAR,
  FW_STATUSFORM, FW_STATUS0, FW_STATUS1, FW_STATUS2, FW_STATUS3, FW_PROGRESS, FW_COUNT
};

// One frame (the main frame or a further top-level frame).
struct WindowData_tag {
  int id;
  int parameter;
  WndProcType procedure;
  // The frame's items grow with the databases, favourites and windows the
  // program adds at run time: the table grows with them (XtRealloc).
  MenuRegistration* menureg;
  int menuregcount;
  int menuregcap;
  // The registrations by command (toolkit/menu.cpp): an open-addressed
  // table of registration indexes + 1, kept up as items are added and made
  // again after one is removed (menuindexok 0).
  int* menuindex;
  int menuindexcap;
  unsigned char menuindexok;
  ToolRegistration toolreg[TK_MAX_TOOLREG];
  int toolregcount;
  Widget tipshell, tiplabel;
  unsigned char tipshown, tippending;
  Time tiphiddenat;
  BlinkTimer blink;
  unsigned char blinking;
  int shown;
  unsigned char statusexists;
  int progressfirstexpose;
  int progresssteps;
  int statuskind;
  tag_AccTableStr* acctable;
  Cursor cursor;
  int cursorid;
  Display* clientdisplay;
  Window clientwindow;
  short extentwidth, extentheight;
  unsigned short fmcwidth, fmcheight;  // frame minus clip
  int nextchildpos;
  int maxchild;
  unsigned char maxmode;
  unsigned char menuposted;
  // Some item widget's sensitivity lags behind its registration's flags.
  unsigned char menustale;
  Widget w[FW_COUNT];
  MDIChild_tag children[TK_MAX_CHILDREN];
  int childcount;  // highest slot ever used + 1
  WindowData_tag* next;
  // toolkit-internal: pending tip timer and the button it is for
  XtIntervalId tiptimer;
  Widget tipbutton;
};

// Callback record of a menu item or toolbar button.
struct ButtonClientData {
  WndProcType procedure;
  short command;
};

// Callback record of a dialog control (three words).
struct ControlClientData {
  long a, b, c;
};

extern WindowData_tag* FirstWin;
extern Display* GlobalDisplay;
extern int GlobalScreen;
extern Screen* GlobalSCREEN;
extern XtAppContext GlobalAppContext;
extern Colormap GlobalColormap;
extern Widget GlobalXmDisplay;
extern Widget mainparent;
extern int glob_argc;
extern char** glob_argv;
extern int applx, apply, applwidth, applheight;
extern long applstyle;
extern int chx, chy, chwidth, chheight;
extern long chstyle;

// Dialog chain head and the stack of dialogs on screen (dialog engine).
struct DialogData_tag;
extern DialogData_tag* FirstDialog;
extern int DialogOnList[50];

// Services the frame's start and end need from other parts of the program
// (option records, clipboard export, printing, viewers, font catalogue,
// status line, menu texts added at run time, resource directory). Each one
// of this base does nothing unless said otherwise; the application installs
// its own object before CreateAppl, a test a double with ScopedService.
class ToolkitServices {
 public:
  virtual ~ToolkitServices() = default;
  virtual void color_init() {}
  virtual void color_done() {}
  virtual void InitClipboard() {}
  virtual void InitPrinting() {}
  virtual void InitExternalApplications() {}
  virtual void InitFontServer() {}
  virtual void ResetFontServer() {}
  virtual void CreateStatusLine(WindowData_tag* frame, int kind, const char* name) {}
  // Converts a run-time menu text (CWI-2) in place to the display code
  // page: ConvStr here.
  virtual void menu_text_convert(char* text, int size);
  // The resource directory with a trailing "/"; null here (none).
  virtual const char* getsrcdir() { return nullptr; }
  // The X server is gone: saves what the close saves, without the display.
  virtual void EndWithoutDisplay() {}
  // A fatal error during the start: shows its text in a box the user
  // closes (FatalErr then ends the process).
  virtual void FatalBox(const char* text) {}
};
// The installed services: the base's until the application installs its own.
extern ServiceSlot<ToolkitServices> tk_services;
// Set once the main loop has handled all the start queued (the first paint
// of its windows included): the start is over.
extern int tk_start_over;

// Resource directory as the services give it ("" without one).
const char* tk_srcdir();

// The standard cursor of `shape` (X11/cursorfont.h) on d, made once per
// connection and kept until it closes: making one loads the cursor theme
// from disk. Never freed by the caller.
Cursor tk_font_cursor(Display* d, unsigned shape);
// The same cursor when it was made already on d, else 0 (nothing loaded).
Cursor tk_made_font_cursor(Display* d, unsigned shape);

// 1 once the main frame is on the screen or asked to be (Show, or its shell
// mapped otherwise); 0 while it is being built.
extern int tk_frame_put_up;
// Notes that frame f is going on the screen: the main frame then takes the
// cursor that MySetCursor recorded while it was not up.
void tk_frame_going_up(WindowData_tag* f);

#endif
