// Windowing toolkit: the application frame, its start sequence and the main
// loop. Relies on Xt/Motif, toolkit/menu (menu bar, toolbar), toolkit/mdi
// (client area upkeep, caret blinking), toolkit/conv (captions) and the
// toolkit services (tk_services) that other subsystems supply.
#include "toolkit/frame.h"
#include "toolkit/endsignals.h"

#include <Xm/Xm.h>
#include <Xm/DrawingA.h>
#include <Xm/MainW.h>
#include <Xm/MwmUtil.h>
#include <Xm/Protocols.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Display.h>
#include <X11/Shell.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <stdint.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <strings.h>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/conv.h"
#include "toolkit/mdi.h"
#include "toolkit/menu.h"
#include "toolkit/statusline.h"
#include "toolkit/tkerr.h"
#include "toolkit/xmtext.h"

namespace {

// A context's entries go with the connection that XCloseDisplay ends, so a
// later connection never finds a cursor id of an earlier one.
XContext made_cursors() {
  static XContext cursors = XUniqueContext();
  return cursors;
}

}  // namespace

Cursor tk_made_font_cursor(Display* d, unsigned shape) {
  XPointer found = nullptr;
  if (XFindContext(d, (XID)shape + 1, made_cursors(), &found) == 0) return (Cursor)(uintptr_t)found;
  return 0;
}

Cursor tk_font_cursor(Display* d, unsigned shape) {
  if (Cursor c = tk_made_font_cursor(d, shape)) return c;
  Cursor c = XCreateFontCursor(d, shape);
  XSaveContext(d, (XID)shape + 1, made_cursors(), (XPointer)(uintptr_t)c);
  return c;
}

int tk_frame_put_up = 0;

void tk_frame_going_up(WindowData_tag* f) {
  if (f != FirstWin || tk_frame_put_up) return;
  tk_frame_put_up = 1;
  // The cursor asked for while the frame was not up yet.
  if (f->cursorid != LastCurID) MySetCursor(LastCurID);
}

namespace {

void frame_mapped(Widget, XtPointer client, XEvent* ev, Boolean*) {
  if (ev->type == MapNotify) tk_frame_going_up((WindowData_tag*)client);
}

}  // namespace

WindowData_tag* FirstWin = nullptr;
Display* GlobalDisplay = nullptr;
int tk_start_over = 0;
int GlobalScreen = 0;
Screen* GlobalSCREEN = nullptr;
XtAppContext GlobalAppContext = nullptr;
Colormap GlobalColormap = 0;
Widget GlobalXmDisplay = nullptr;
Widget mainparent = nullptr;
int glob_argc = 0;
char** glob_argv = nullptr;
int applx = 0, apply = 0, applwidth = 700, applheight = 500;
long applstyle = 0xCF0000;
int chx = 50, chy = 50, chwidth = 150, chheight = 150;
long chstyle = 0xCF0000;
DialogData_tag* FirstDialog = nullptr;
int DialogOnList[50];
namespace {
ToolkitServices no_services;
}  // namespace
ServiceSlot<ToolkitServices> tk_services(&no_services);

void ToolkitServices::menu_text_convert(char* text, int) { ConvStr(text); }

const char* tk_fallback_resources[] = {
    "*background: lightgray",
    "*drawingarea.background: white",
    "*fontList: " TK_LATIN2_FONT,
    "*buttonFontList: " TK_LATIN2_FONT,
    "*labelFontList: " TK_LATIN2_FONT,
    "*textFontList: " TK_LATIN2_FONT,
    "*uidev.title: X Developer's Test",
    "*mdichild.borderColor: black",
    "*mdichild.background: DarkBlue",
    "*mdirow.background: lightgray",
    "*closebut.background: lightgray",
    "*logoframe.background: lightgray",
    "*statusdraw.foreground: #0000f0",
    "*helplabel.background: #c8ffc8",
    nullptr,
};

namespace {

int frame_counter = 0;
bool close_sent = false;

// Command records come in blocks that live until the process ends; every
// block stays listed so that it is never taken for lost memory. The records
// of destroyed items serve the next ones, so that windows opened and closed
// all day take no more blocks than the most ever open at once.
struct Block {
  Block* next;
};
Block* all_blocks = nullptr;
ButtonClientData* button_block = nullptr;
int button_used = 500;
long buttons_taken = 0;
// Never destroyed: items may still go while the process ends.
std::vector<ButtonClientData*>& spare_buttons() {
  static auto* spare = new std::vector<ButtonClientData*>;
  return *spare;
}
ControlClientData* control_block = nullptr;
int control_used = 1000;

void* new_block(size_t records, size_t size) {
  // The list link sits in front of the records, aligned for them.
  const size_t head = alignof(std::max_align_t) > sizeof(Block) ? alignof(std::max_align_t) : sizeof(Block);
  char* p = (char*)calloc(1, head + records * size);
  if (!p) return nullptr;
  ((Block*)p)->next = all_blocks;
  all_blocks = (Block*)p;
  return p + head;
}

struct Posted {
  unsigned msg;
  unsigned wParam;
  unsigned long lParam;
};

// Posted messages wait in one queue served by a single zero time-out: Xt
// runs back-to-back time-outs of the same instant in no promised order, so a
// time-out per message could deliver two posts in reverse.
std::deque<Posted> posted_queue;
XtAppContext posted_armed = nullptr;

void deliver_posted(XtPointer, XtIntervalId*) {
  posted_armed = nullptr;
  if (posted_queue.empty()) return;
  Posted m = posted_queue.front();
  posted_queue.pop_front();
  // Re-arm before delivering, so that X events still interleave with a long
  // queue and a handler's own posts line up behind the waiting ones.
  if (!posted_queue.empty() && GlobalAppContext) {
    posted_armed = GlobalAppContext;
    XtAppAddTimeOut(GlobalAppContext, 0, deliver_posted, nullptr);
  }
  if (FirstWin && FirstWin->procedure) FirstWin->procedure(m.msg, m.wParam, m.lParam);
}

void send_close_once(WindowData_tag* f) {
  if (close_sent || !f || !f->procedure) return;
  close_sent = true;
  f->procedure(TK_MSG_CLOSE, 0, 0);
}

}  // namespace

namespace {

bool names_latin2(const char* value) {
  if (!value) return false;
  size_t n = strlen(value);
  // A font list entry may end in "=tag" or ":" (a font set); look at the name.
  while (n > 0 && (value[n - 1] == ':' || value[n - 1] == ' ')) n--;
  const char* end = value + n;
  const char* eq = (const char*)memchr(value, '=', n);
  if (eq) end = eq;
  static const char kSuffix[] = "iso8859-2";
  size_t len = (size_t)(end - value), sl = sizeof kSuffix - 1;
  return len >= sl && strncasecmp(end - sl, kSuffix, sl) == 0;
}

}  // namespace

int tk_font_is_latin2(const char* value) { return names_latin2(value) ? 1 : 0; }

void tk_force_latin2_fonts(Display* dpy) {
  XrmDatabase db = XtDatabase(dpy);
  if (!db) return;
  // The widgets get ISO-8859-2 bytes: a font list from the user's or the
  // server's resources that names another charset (the server's "fixed" is
  // ISO-8859-1) would draw ű as û and ő as õ.
  static const char* const kResources[][2] = {
      {"XTavorin.fontList", "XTavorin.FontList"},
      {"XTavorin.buttonFontList", "XTavorin.ButtonFontList"},
      {"XTavorin.labelFontList", "XTavorin.LabelFontList"},
      {"XTavorin.textFontList", "XTavorin.TextFontList"},
  };
  for (const auto& r : kResources) {
    char* type = nullptr;
    XrmValue v = {0, nullptr};
    bool found = XrmGetResource(db, r[0], r[1], &type, &v) && v.addr;
    std::string value = found ? std::string((const char*)v.addr, v.size ? v.size - 1 : 0) : "";
    if (found && names_latin2(value.c_str())) continue;
    std::string resource = std::string("*") + (strchr(r[0], '.') + 1);
    XrmPutStringResource(&db, resource.c_str(), TK_LATIN2_FONT);
  }
}

const char* tk_srcdir() {
  const char* d = tk_services->getsrcdir();
  return d ? d : "";
}

void tk_main_frame_size(int screenw, int screenh, int* w, int* h) {
  *w = screenw - 50;
  *h = screenh - 50;
}

int tk_style_decorations(long style) {
  int d = MWM_DECOR_RESIZEH;
  if (style & 0x80000) d |= MWM_DECOR_MENU;
  if (style & 0xC00000) d |= MWM_DECOR_TITLE;
  if (style & 0x40000) d |= MWM_DECOR_BORDER;
  if (style & 0x20000) d |= MWM_DECOR_MINIMIZE;
  if (style & 0x10000) d |= MWM_DECOR_MAXIMIZE;
  return d;
}

ButtonClientData* CreateButtonClient() {
  if (!spare_buttons().empty()) {
    ButtonClientData* cd = spare_buttons().back();
    spare_buttons().pop_back();
    *cd = ButtonClientData{};
    return cd;
  }
  if (button_used >= 500) {
    button_block = (ButtonClientData*)new_block(500, sizeof(ButtonClientData));
    if (!button_block) FatalErr("malloc was not successful");
    button_used = 0;
  }
  buttons_taken++;
  return &button_block[button_used++];
}

void ReleaseButtonClient(ButtonClientData* cd) {
  if (!cd) return;
  spare_buttons().push_back(cd);
}

long tk_command_records() { return buttons_taken; }

ControlClientData* CreateControlClient() {
  if (control_used >= 1000) {
    control_block = (ControlClientData*)new_block(1000, sizeof(ControlClientData));
    if (!control_block) FatalErr("CreateControlClient: malloc was not successful");
    control_used = 0;
  }
  return &control_block[control_used++];
}

void buttonCB(Widget, XtPointer client, XtPointer) {
  ButtonClientData* cd = (ButtonClientData*)client;
  if (cd && cd->procedure) cd->procedure(TK_MSG_COMMAND, (unsigned)(unsigned short)cd->command, 0);
}

void PostWndMessage(unsigned msg, unsigned wParam, unsigned long lParam) {
  if (!GlobalAppContext) return;
  posted_queue.push_back(Posted{msg, wParam, lParam});
  if (posted_armed != GlobalAppContext) {
    posted_armed = GlobalAppContext;
    XtAppAddTimeOut(GlobalAppContext, 0, deliver_posted, nullptr);
  }
}

WindowData_tag* create_window(WindowData_tag* parent, WndProcType procedure, tag_MenuStr* menu,
                              tag_ToolBarStr* toolbar, int status, tag_AccTableStr* acc, int x,
                              int y, int width, int height, long style, int parameter,
                              const char* caption) {
  char title[256];
  snprintf(title, sizeof title, "%s", caption ? caption : "");
  ConvStr(title);

  Widget shell;
  if (parent) {
    shell = XtVaAppCreateShell("Child", "DalmiroX", topLevelShellWidgetClass, GlobalDisplay,
                               NULL);
  } else {
    shell = mainparent;
    char iconname[64] = "TavoRIN CD-kodrix";
    ConvStr(iconname);
    XtVaSetValues(shell, XmNiconName, iconname, NULL);
    char iconpath[4096];
    snprintf(iconpath, sizeof iconpath, "%skonyvek.xpm", tk_srcdir());
    if (access(iconpath, R_OK) == 0) {
      Pixmap icon = LoadXpmPixmap(shell, iconpath);
      if (icon) XtVaSetValues(shell, XmNiconPixmap, icon, NULL);
    }
  }
  XtVaSetValues(shell, XmNallowShellResize, True, XmNmappedWhenManaged, False, XmNiconic, False,
                XmNtitle, title, NULL);
  if (x >= 0) XtVaSetValues(shell, XmNx, x, NULL);
  if (y >= 0) XtVaSetValues(shell, XmNy, y, NULL);

  Widget mainw = XtVaCreateManagedWidget("main_window", xmMainWindowWidgetClass, shell, XmNwidth,
                                         width, XmNheight, height, NULL);

  WindowData_tag* f = (WindowData_tag*)XtMalloc(sizeof(WindowData_tag));
  memset(f, 0, offsetof(WindowData_tag, children));  // child slots beyond the count stay unset
  f->childcount = 0;
  f->next = nullptr;
  f->tiptimer = 0;
  f->tipbutton = nullptr;
  f->id = frame_counter++;
  f->parameter = parameter;
  f->procedure = procedure;
  f->acctable = acc;
  f->shown = 1;
  f->maxchild = -1;
  f->w[FW_SHELL] = shell;
  f->w[FW_MAIN] = mainw;
  if (!parent) {
    FirstWin = f;
    tk_frame_put_up = 0;
    XtAddEventHandler(shell, StructureNotifyMask, False, frame_mapped, (XtPointer)f);
  } else {
    parent->next = f;
  }

  if (menu) make_menu(f, menu);
  if (toolbar) make_toolbar(f, toolbar);
  if (status) tk_services->CreateStatusLine(f, 2, "statusbar");

  if (width < 50) width = 50;
  if (height < 50) height = 50;

  Widget sw = XtVaCreateManagedWidget(
      "mainscrollwindow", xmScrolledWindowWidgetClass, mainw, XmNscrollingPolicy, XmAUTOMATIC,
      XmNscrollBarPlacement, XmBOTTOM_RIGHT, XmNscrolledWindowMarginWidth, 0,
      XmNscrolledWindowMarginHeight, 0, XmNspacing, 2, XmNborderWidth, 1, NULL);
  f->w[FW_SCROLLED] = sw;
  XtVaGetValues(sw, XmNclipWindow, &f->w[FW_CLIP], XmNhorizontalScrollBar, &f->w[FW_HBAR],
                XmNverticalScrollBar, &f->w[FW_VBAR], NULL);
  if (f->w[FW_HBAR])
    XtVaSetValues(f->w[FW_HBAR], XmNheight, 20, XmNtraversalOn, False, NULL);
  if (f->w[FW_VBAR])
    XtVaSetValues(f->w[FW_VBAR], XmNwidth, 20, XmNtraversalOn, False, NULL);

  Dimension cw = 0, ch = 0;
  if (f->w[FW_CLIP]) XtVaGetValues(f->w[FW_CLIP], XmNwidth, &cw, XmNheight, &ch, NULL);
  Widget client = XtVaCreateManagedWidget("mdiframe", xmDrawingAreaWidgetClass, sw, XmNwidth,
                                          cw > 0 ? cw : 1, XmNheight, ch > 0 ? ch : 1,
                                          XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy,
                                          XmRESIZE_ANY, XmNborderWidth, 0, NULL);
  XtOverrideTranslations(client, XtParseTranslationTable(mdi_client_translations));
  f->w[FW_CLIENT] = client;

  XmMainWindowSetAreas(mainw, f->w[FW_MENUBAR], f->w[FW_TOOLBAR], nullptr, nullptr, sw);
  if (f->w[FW_STATUSFORM]) XtVaSetValues(mainw, XmNmessageWindow, f->w[FW_STATUSFORM], NULL);

  if (XmIsMotifWMRunning(shell))
    XtVaSetValues(shell, XmNmwmDecorations, tk_style_decorations(style), NULL);
  else if (style == 0)
    XtVaSetValues(shell, XmNoverrideRedirect, True, NULL);

  XtRealizeWidget(shell);
  if (!parent) {
    char iconname[64] = "TavoRIN CD-kodrix";
    ConvStr(iconname);
    tk_set_utf8_names(shell, title, iconname);
  } else {
    tk_set_utf8_names(shell, title, nullptr);
  }
  f->clientdisplay = XtDisplay(client);
  f->clientwindow = XtWindow(client);
  if (!parent) XtVaSetValues(shell, XmNallowShellResize, False, NULL);
  if (f->w[FW_CLIP]) XtVaGetValues(f->w[FW_CLIP], XmNwidth, &cw, XmNheight, &ch, NULL);
  f->fmcwidth = (unsigned short)(width > cw ? width - cw : 0);
  f->fmcheight = (unsigned short)(height > ch ? height - ch : 0);
  XtVaSetValues(client, XmNwidth, cw > 0 ? cw : 1, XmNheight, ch > 0 ? ch : 1, NULL);

  f->cursor = tk_font_cursor(XtDisplay(shell), XC_top_left_arrow);
  f->cursorid = 0;
  XDefineCursor(XtDisplay(shell), XtWindow(shell), f->cursor);

  mdi_install_frame_handlers(f);
  Atom del = XmInternAtom(XtDisplay(shell), (char*)"WM_DELETE_WINDOW", False);
  XmAddWMProtocolCallback(shell, del, wxCloseFrameCallback, (XtPointer)f);
  return f;
}

int CreateToplevelChildWindow(int parameter, const char* caption, WndProcType procedure) {
  if (!FirstWin) FatalErr("CreateChildWindow: missing main window");
  WindowData_tag* last = FirstWin;
  while (last->next) last = last->next;
  WindowData_tag* f = create_window(last, procedure, nullptr, nullptr, 0, nullptr, chx, chy,
                                    chwidth, chheight, chstyle, parameter, caption);
  Show(f, 1);
  return 0;
}

int Show(WindowData_tag* f, int on) {
  if (!f) return 1;
  f->shown = on;
  Widget sh = f->w[FW_SHELL];
  if (on) {
    XtMapWidget(sh);
    tk_frame_going_up(f);
    if (XtIsRealized(sh)) XRaiseWindow(XtDisplay(sh), XtWindow(sh));
  } else {
    XtUnmapWidget(sh);
  }
  return 1;
}

void SetCaptionText(const char* text) {
  if (!FirstWin) return;
  char title[255];
  snprintf(title, sizeof title, "%s", text ? text : "");
  ConvStr(title);
  XtVaSetValues(FirstWin->w[FW_SHELL], XmNtitle, title, NULL);
  tk_set_utf8_names(FirstWin->w[FW_SHELL], title, nullptr);
}

void free_resources() {
  tk_services->ResetFontServer();
  tk_services->color_done();
}

// The application's close handling runs while everything it may use still
// exists; the toolkit's resources go afterwards.
int CloseAppl_status = 0;

void CloseAppl() {
  if (FirstWin) send_close_once(FirstWin);
  free_resources();
  exit(CloseAppl_status);
}

void wxCloseFrameCallback(Widget, XtPointer client, XtPointer) {
  WindowData_tag* f = (WindowData_tag*)client;
  bool main = f == FirstWin;
  if (main) {
    send_close_once(f);
    free_resources();
  }
  WindowData_tag* prev = nullptr;
  WindowData_tag* p = FirstWin;
  while (p && p->id != f->id) {
    prev = p;
    p = p->next;
  }
  if (!p) FatalErr("CloseFrameCallback: window not found in chain");
  if (prev)
    prev->next = p->next;
  else
    FirstWin = nullptr;  // the main frame's removal ends the chain
  if (p->blinking) MDIFrameStopCursorBlinking(p);
  // No timer may reach the record once it is gone.
  if (p->tippending && p->tiptimer) XtRemoveTimeOut(p->tiptimer);
  XtFree((char*)p->menuindex);
  XtFree((char*)p);
  // The shell's default delete response destroys it; for the application
  // shell Motif then ends the process with status 0.
}

// The start is over once the main loop has handled everything the start
// queued, the first paint of its windows included (a round trip brings in
// what the server still owes).
static Boolean start_over(XtPointer) {
  XSync(GlobalDisplay, False);
  if (XtAppPending(GlobalAppContext)) return False;
  tk_start_over = 1;
  return True;
}

int CreateAppl(WndProcType procedure, tag_MenuStr* menu, tag_ToolBarStr* toolbar, int status,
               tag_AccTableStr* acc, const char* caption, const char*, int) {
  fprintf(stderr, "Application init ... ");
  fflush(stderr);
  tk_services->color_init();
  FirstWin = nullptr;
  FirstDialog = nullptr;
  for (int i = 0; i < 50; i++) DialogOnList[i] = -1;

  mainparent = XtVaAppInitialize(&GlobalAppContext, "XTavorin", nullptr, 0, &glob_argc,
                                 glob_argv, (String*)tk_fallback_resources, NULL);
  GlobalDisplay = XtDisplay(mainparent);
  tk_drop_draw_states_with_widgets(GlobalDisplay);
  tk_share_widget_fonts(mainparent);
  tk_install_end_signals(GlobalAppContext);
  tk_force_latin2_fonts(GlobalDisplay);
  tk_widget_fonts(GlobalDisplay);
  GlobalScreen = DefaultScreen(GlobalDisplay);
  GlobalSCREEN = ScreenOfDisplay(GlobalDisplay, GlobalScreen);
  XtVaGetValues(mainparent, XmNcolormap, &GlobalColormap, NULL);

  tk_main_frame_size(WidthOfScreen(GlobalSCREEN), HeightOfScreen(GlobalSCREEN), &applwidth,
                     &applheight);
  create_window(nullptr, procedure, menu, toolbar, status, acc, applx, apply, applwidth,
                applheight, applstyle, 0, caption);
  if (procedure(TK_MSG_CREATE, 0, 0) == -2) return -2;

  tk_services->InitClipboard();
  tk_services->InitPrinting();
  tk_services->InitExternalApplications();
  fprintf(stderr, "Done\nFontSelector setup ... ");
  fflush(stderr);
  tk_services->InitFontServer();
  fprintf(stderr, "Done\n");
  fflush(stderr);

  Show(FirstWin, 1);
  procedure(TK_MSG_STARTED, 0, 0);
  if (FirstWin) procedure(TK_MSG_INIT, 0, 0);
  if (FirstWin) MDIFrameStartCursorBlinking(FirstWin);

  GlobalXmDisplay = XmGetXmDisplay(GlobalDisplay);
  if (GlobalXmDisplay)
    XtVaSetValues(GlobalXmDisplay, XmNdefaultButtonEmphasis, XmINTERNAL_HIGHLIGHT, NULL);
  XtAppAddWorkProc(GlobalAppContext, start_over, nullptr);
  XtAppMainLoop(GlobalAppContext);
  return 0;
}
