// Document views: the array of document windows, their creation as MDI
// children, colours, fonts and icons, closing, and the M_ interface that the
// rest of the program reaches every document window through; what differs
// by kind is asked of the kind's DocWindow. Drawing and
// input of the list kinds are in listwin_draw.cpp. Relies on the toolkit
// (MDI children, option records, conversions, bitmaps, errors), the font
// catalogue, the engine's list accessors and code pages, the application's
// translation table, function registry and source directory.
#include "views/listwin.h"

#include <Xm/DrawingA.h>
#include <Xm/ScrollBar.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/appdirs.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_codepage.h"
#include "toolkit/bitmap.h"
#include "toolkit/closewatch.h"
#include "toolkit/conv.h"
#include "toolkit/mdi.h"
#include "toolkit/options.h"
#include "toolkit/tkerr.h"
#include "views/fontcat.h"
#include "views/listwin_icons.h"
#include "views/listwin_rules.h"

tagListWinData ListWinArr[LISTWIN_MAX];
int mdiindex = 0;

Pixmap ScrollPixmap = 0;
char convbuf[LISTWIN_CONVBUF];
char convbuf0[LISTWIN_CONVBUF];
wchar_t bigconvbuf[64000];

Pixmap KindIconPixmap[HK_RESERVED + 1];
Pixmap IdogepPixmap = 0, EuvaltPixmap = 0, KzlcdPixmap = 0;
Pixmap rowPixmap[LISTWIN_MARGINICONS];
int rowPixmapWidth[LISTWIN_MARGINICONS], rowPixmapHeight[LISTWIN_MARGINICONS];
Pixmap footerPixmap = 0, modifyPixmap = 0, modify2Pixmap = 0;
int footerWidth, footerHeight, modifyWidth, modifyHeight, modify2Width, modify2Height;

const long listwin_default_colors[10] = {0xFFFFFF, 0x000000, 0x800000, 0xFFFFFF, 0xC0C0C0,
                                         0x000000, 0x808000, 0xFFFFFF, 0x00FFFF, 0x000000};

// Defined in listwin_draw.cpp.
void listwin_hook_list_kind(tagListWinData* w);
void listwin_stop_autoscroll(tagListWinData* w);

namespace {

// The icons are read for one display connection from one source directory,
// and read again for another of either (the pixmaps of a connection go
// with it).
Display* icons_display = nullptr;
std::string icons_srcdir;

const char* translate(char* text) { return szotar_fgv(text); }
const FuncRegStruct* registry() { return &FuncReg; }
int registry_dvd() { return registry() ? registry()->dvd : 0; }

long notify(tagListWinData* w, unsigned msg, unsigned long lparam) {
  return w->ownerproc ? w->ownerproc(msg, (unsigned)w->handle, lparam) : 0;
}

bool iconised(tagListWinData* w) { return w->mdichild && w->mdichild->state == 1; }

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

void set_area_colours(tagListWinData* w) { listwin_SetAreaColours(w); }

// A file of the source directory when it is readable, else "".
bool src_file(const char* name, char* out, size_t size) {
  if (!name || !*name) return false;
  snprintf(out, size, "%s%s", listwin_srcdir(), name);
  return access(out, R_OK) == 0;
}

// Entry i of the registry's icon-name table, terminated within its field.
void registry_icon(int i, char* out, size_t size) {
  out[0] = 0;
  const FuncRegStruct* r = registry();
  if (!r || i < 0 || i >= FUNCREG_ICONS) return;
  size_t n = strnlen(r->icons[i], sizeof r->icons[i]);
  if (n >= size) n = size - 1;
  memcpy(out, r->icons[i], n);
  out[n] = 0;
}

Pixmap load_bmp_if_readable(Widget w, const char* name) {
  char path[APPDIR_LEN + 256];
  return src_file(name, path, sizeof path) ? LoadBmpPixmap(w, path) : 0;
}

bool pixmap_size(Display* d, Pixmap p, int* width, int* height) {
  if (!p) return false;
  Window root;
  int x, y;
  unsigned pw = 0, ph = 0, bw, depth;
  if (!XGetGeometry(d, p, &root, &x, &y, &pw, &ph, &bw, &depth)) return false;
  *width = (int)pw;
  *height = (int)ph;
  return pw > 0 && ph > 0;
}

// A BMP of the registry's icon table, else the built-in image.
Pixmap icon_or_builtin(Widget w, int entry, const char* const* builtin) {
  char name[FUNCREG_PATH_LEN > 256 ? 256 : FUNCREG_PATH_LEN];
  registry_icon(entry, name, sizeof name);
  Pixmap p = load_bmp_if_readable(w, name);
  return p ? p : CreateXpmPixmap(w, const_cast<char**>(builtin));
}

void icons_display_closing(Display* d) {
  if (d != icons_display) return;
  icons_display = nullptr;
  for (Pixmap& p : KindIconPixmap) p = 0;
  IdogepPixmap = EuvaltPixmap = KzlcdPixmap = 0;
  for (Pixmap& p : rowPixmap) p = 0;
  footerPixmap = modifyPixmap = modify2Pixmap = 0;
}

// The scroll tile lives on the connection of the window that made it and
// goes with it.
Display* scroll_display = nullptr;

void scroll_display_closing(Display* d) {
  if (d != scroll_display) return;
  scroll_display = nullptr;
  ScrollPixmap = 0;
}

// The pixmaps read before are left to their connection: windows may still
// show them.
void load_icons(Widget draw) {
  Display* d = XtDisplay(draw);
  if (d == icons_display && icons_srcdir == listwin_srcdir()) return;
  if (d != icons_display) tk_on_display_close(d, icons_display_closing);
  icons_display = d;
  icons_srcdir = listwin_srcdir();
  for (int k = 0; k <= HK_RESERVED; k++) {
    DocWindow* kind = docwindow_of_kind(k);
    const char* file = kind && kind->kind() == k ? kind->icon_file() : nullptr;
    char path[APPDIR_LEN + 64];
    KindIconPixmap[k] = src_file(file, path, sizeof path) ? LoadXpmPixmap(draw, path) : 0;
  }
  char name[256];
  registry_icon(49, name, sizeof name);
  IdogepPixmap = load_bmp_if_readable(draw, name);
  EuvaltPixmap = load_bmp_if_readable(draw, registry_dvd() == 1 ? "dvdeubmp_16.bmp" : "eubmp_16.bmp");
  registry_icon(55, name, sizeof name);
  KzlcdPixmap = load_bmp_if_readable(draw, name);

  static const int kEntry[LISTWIN_MARGINICONS] = {0,  1,  5,  15, 23, 6,  7,  9,  8,  10, 12,
                                                  11, 13, 37, 38, 39, 40, 41, 42, 43, 44};
  for (int i = 0; i < LISTWIN_MARGINICONS; i++) {
    rowPixmap[i] = icon_or_builtin(draw, kEntry[i], listwin_margin_xpm(i));
    if (!pixmap_size(d, rowPixmap[i], &rowPixmapWidth[i], &rowPixmapHeight[i])) {
      char msg[80];
      snprintf(msg, sizeof msg, "CreateListWindow: pixmap(%d) creation failed", i);
      FatalErr(msg);
    }
  }
  footerPixmap = load_bmp_if_readable(draw, registry_dvd() == 1 ? "dvdfooter.bmp" : "footer.bmp");
  if (!footerPixmap) footerPixmap = CreateXpmPixmap(draw, const_cast<char**>(listwin_footer_xpm));
  if (!pixmap_size(d, footerPixmap, &footerWidth, &footerHeight))
    FatalErr("CreateListWindow: 'footer' pixmap creation failed");
  modifyPixmap = icon_or_builtin(draw, 3, listwin_modify_xpm);
  modify2Pixmap = icon_or_builtin(draw, 4, listwin_modify_xpm);
  if (!pixmap_size(d, modifyPixmap, &modifyWidth, &modifyHeight) ||
      !pixmap_size(d, modify2Pixmap, &modify2Width, &modify2Height))
    FatalErr("CreateListWindow: 'modify' pixmap creation failed");
}

// The caption as the MDI child shows it: code-point fields decoded, in the
// program code page, translated, converted for display; at most 255 bytes.
void display_caption(const char* caption, char* out, size_t size) {
  static char cut[256];
  static int wide[256];
  snprintf(cut, sizeof cut, "%s", caption ? caption : "");
  xl_convert_bori2unicode(cut, wide);
  char ansi[256];
  xl_convert_unicode2ansi(wide, ansi, 0);
  ReConvStr(ansi);
  const char* t = translate(ansi);
  snprintf(out, size, "%s", t ? t : "");
  ConvStr(out);
}

void destroy_cb(Widget, XtPointer client, XtPointer) {
  tagListWinData* w = (tagListWinData*)client;
  if (w->winindex < 0) return;
  notify(w, docwindow_of(w).close_message(), 0);
  listwin_stop_autoscroll(w);
  if (w->active) listwin_Destroy(w);
  listwin_FreeColors(w);
  // The widgets go when the event being handled is over: the MDI place may
  // by then hold a new window, whose record stays.
  if (w->mdichild && w->mdichild->windata == w) w->mdichild->windata = nullptr;
  w->mdichild = nullptr;
  w->winindex = -1;
  w->active = 0;
  if (listwin_count() == 0 && FirstWin && FirstWin->procedure)
    FirstWin->procedure(WM_APPL_INIT, 0, 0);
}

void unmap_handler(Widget, XtPointer client, XEvent* ev, Boolean*) {
  tagListWinData* w = (tagListWinData*)client;
  if (ev->type != UnmapNotify || w->winindex < 0) return;
  if (w->active) listwin_Destroy(w);
  w->active = 0;
  w->needinit = 1;
}

void focus_visibility(Widget, XtPointer client, XEvent* ev, Boolean*) {
  tagListWinData* w = (tagListWinData*)client;
  if (w->winindex < 0) return;
  if (ev->type == VisibilityNotify) {
    w->unobscured = ev->xvisibility.state == VisibilityUnobscured;
  } else if (ev->type == FocusIn && ev->xfocus.detail == NotifyAncestor &&
             ev->xfocus.mode == NotifyNormal && !w->firstexpose) {
    // Before its first showing the owner hears nothing: the showing itself
    // tells of it and of the activation, in that order.
    notify(w, WM_LST_ACTIVATE, 0);
  }
}

// Text kinds and the picture: their modules draw and take the input.
void text_expose(Widget, XtPointer client, XtPointer call) {
  tagListWinData* w = (tagListWinData*)client;
  XmDrawingAreaCallbackStruct* cbs = (XmDrawingAreaCallbackStruct*)call;
  docwindow_of(w).expose(w, cbs ? cbs->event : nullptr);
}
void text_resize(Widget, XtPointer client, XtPointer) {
  tagListWinData* w = (tagListWinData*)client;
  docwindow_of(w).resize(w);
}
void text_input(Widget, XtPointer client, XEvent* ev, Boolean*) {
  tagListWinData* w = (tagListWinData*)client;
  DocWindow& kind = docwindow_of(w);
  // The mouse wheel (buttons 4 and 5) moves the text as the scroll bar's
  // arrows do.
  if (ev->type == ButtonPress &&
      (ev->xbutton.button == Button4 || ev->xbutton.button == Button5)) {
    int reason = ev->xbutton.button == Button5 ? XmCR_INCREMENT : XmCR_DECREMENT;
    for (int i = 0; i < LISTWIN_WHEEL_STEPS; i++) kind.vscroll(w, reason, 0);
    return;
  }
  kind.input(w, ev);
}
void text_vscroll(Widget, XtPointer client, XtPointer call) {
  tagListWinData* w = (tagListWinData*)client;
  XmScrollBarCallbackStruct* cbs = (XmScrollBarCallbackStruct*)call;
  if (cbs) docwindow_of(w).vscroll(w, cbs->reason, cbs->value);
}
void text_hscroll(Widget, XtPointer client, XtPointer call) {
  tagListWinData* w = (tagListWinData*)client;
  XmScrollBarCallbackStruct* cbs = (XmScrollBarCallbackStruct*)call;
  if (cbs) docwindow_of(w).hscroll(w, cbs->value);
}

// What a window hangs on its child's widgets (on), and takes back again
// (off) when the child is kept for a later window.
void window_hooks(tagListWinData* w, bool on) {
  MDIChild_tag* c = w->mdichild;
  auto callback = on ? XtAddCallback : XtRemoveCallback;
  auto handler = on ? XtAddEventHandler : XtRemoveEventHandler;
  callback(c->draw, XmNdestroyCallback, destroy_cb, w);
  handler(c->draw, FocusChangeMask | VisibilityChangeMask, False, focus_visibility, w);
  handler(c->column, StructureNotifyMask, False, unmap_handler, w);
}

void text_hooks(tagListWinData* w, bool on) {
  MDIChild_tag* c = w->mdichild;
  auto callback = on ? XtAddCallback : XtRemoveCallback;
  auto handler = on ? XtAddEventHandler : XtRemoveEventHandler;
  callback(c->draw, XmNexposeCallback, text_expose, w);
  callback(c->draw, XmNresizeCallback, text_resize, w);
  handler(c->draw,
          KeyPressMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
              PointerMotionMask | Button1MotionMask,
          False, text_input, w);
  if (c->vbar) {
    const char* reasons[] = {XmNvalueChangedCallback, XmNdecrementCallback,
                             XmNincrementCallback, XmNpageDecrementCallback,
                             XmNpageIncrementCallback};
    for (const char* r : reasons) callback(c->vbar, r, text_vscroll, w);
  }
  if (c->hbar) callback(c->hbar, XmNvalueChangedCallback, text_hscroll, w);
}

// A law-text window's child is kept when the window closes: at the moment
// its widgets would have gone, the window lets go of them and closes as on
// their destruction.
void child_kept(void* data) {
  tagListWinData* w = (tagListWinData*)data;
  if (!w->mdichild) return;
  window_hooks(w, false);
  text_hooks(w, false);
  destroy_cb(nullptr, w, nullptr);
}

}  // namespace

// The toolkit keeps one pixel per colour for every window: none is the
// window's to free.
void listwin_pair(tagListWinData*, XGCValues* g, long bg, long fg) {
  g->background = AllocBackColor(bg);
  g->foreground = AllocForeColor(fg);
}

void listwin_list_pairs(tagListWinData* w, const long* c) {
  listwin_pair(w, &w->normalgcv, c[0], c[1]);
  listwin_pair(w, &w->markedgcv, c[4], c[5]);
  listwin_pair(w, &w->hitgcv, c[8], c[9]);
  listwin_pair(w, &w->currentgcv, c[2], c[3]);
  listwin_pair(w, &w->curmarkedgcv, c[6], c[7]);
  listwin_pair(w, &w->greygcv, c[0], SetRGB(100, 100, 100));
}

const char* listwin_srcdir() {
  const char* d = getsrcdir();
  return d && *d ? d : tk_srcdir();
}

int listwin_count() {
  int n = 0;
  for (int i = 0; i < mdiindex; i++) n += ListWinArr[i].winindex != -1;
  return n;
}

tagListWinData* get_child(int id) {
  for (int i = 0; i < mdiindex; i++)
    if (ListWinArr[i].winindex != -1 && ListWinArr[i].handle == id) return &ListWinArr[i];
  return nullptr;
}

void listwin_FreeColors(tagListWinData* w) {
  if (w->npixels > 0 && GlobalDisplay && GlobalColormap) {
    // A pixel the colormap could not give is the screen's black or white,
    // which is not ours to free: the server's refusal is ignored.
    XSync(GlobalDisplay, False);
    XErrorHandler old = XSetErrorHandler(ignore_x_error);
    XFreeColors(GlobalDisplay, GlobalColormap, w->pixels, w->npixels, 0);
    XSync(GlobalDisplay, False);
    XSetErrorHandler(old);
  }
  w->npixels = 0;
}

void listwin_GetGlobalColors(tagListWinData* w, int freeold) {
  if (freeold) listwin_FreeColors(w);
  w->npixels = 0;
  docwindow_of(w).colours(w);
}

void listwin_GetGlobalSettings(tagListWinData* w) {
  tag_ListColorStr* lr = nullptr;
  tag_TextColorStr* tr = nullptr;
  tag_TextStyleStr* st = nullptr;
  DocWindow& kind = docwindow_of(w);
  if (!kind.settings(&lr, &tr, &st)) return;
  const char* name = lr ? lr->fontname : tr ? tr->fontname : "";
  long zoom = lr ? lr->zoom : tr ? tr->zoom : 100;
  // A record the options never filled has zoom 0: show the plain size.
  w->zoom = zoom > 0 ? (int)zoom : 100;
  size_t n = strnlen(name, 30);
  if (n > 39) n = 39;
  memcpy(w->fontname, name, n);
  w->fontname[n] = 0;
  if (tr) {
    if (st) {
      w->showpictures = st->pictures;
      w->showmodified = st->changed;
      w->showkeywords = st->keywords;
      w->showflags = st->flags;
    }
    return;
  }
  w->fontentry = SelectFont(w->fontname, 10, w->zoom, 0, 0);
  w->rowheight = w->fontentry ? w->fontentry->height : 0;
  if (kind.styled_rows()) {
    w->boldfontentry = SelectFont(w->fontname, 10, w->zoom, 1, 0);
    w->italicfontentry = SelectFont(w->fontname, 10, w->zoom, 0, 1);
    if (w->boldfontentry && w->boldfontentry->height > w->rowheight)
      w->rowheight = w->boldfontentry->height;
    if (w->italicfontentry && w->italicfontentry->height > w->rowheight)
      w->rowheight = w->italicfontentry->height;
  }
  // A catalogue without fonts gives no height; rows still need one.
  if (w->rowheight < 1) w->rowheight = 14;
}

namespace {
void focus_wait_over(XtPointer client, XtIntervalId*) { *(bool*)client = true; }
}  // namespace

int CreateListWindow(int id, int slot, char* caption, WndProcType proc, tag_MenuStr* menu,
                     int kind) {
  // Created by the number its creation call passes; the record carries the
  // handle kind.
  DocWindow* doc = docwindow_of_view_kind(kind);
  if (!doc || !FirstWin) return id;
  kind = doc->kind();
  int idx = -1;
  for (int i = 0; i < mdiindex; i++)
    if (ListWinArr[i].winindex == -1) {
      idx = i;
      break;
    }
  if (idx < 0) {
    if (mdiindex >= LISTWIN_MAX) {
      warn("Too many LIST WINDOW children");
      return id;
    }
    idx = mdiindex++;
    ListWinArr[idx].winindex = -1;
  }
  tagListWinData* w = &ListWinArr[idx];
  if (proc && proc(doc->create_message(), (unsigned)id, 0) == -2) return id;

  char title[300];
  display_caption(caption, title, sizeof title);
  int cs = CreateMDIChildOfKind(FirstWin, title, MDI_HSCROLL | MDI_VSCROLL, doc->toolrow(),
                                doc->kept_child_key());
  MDIChild_tag* c = MDIChildOfSlot(FirstWin, cs);
  if (cs < 0 || !c) return id;

  memset(w, 0, sizeof *w);
  w->active = 0;
  w->handle = id;
  w->mt = slot;
  w->winindex = idx;
  w->mdichild = c;
  c->windata = w;
  if (doc->kept_child_key()) c->closed = child_kept;
  w->ownerproc = proc;
  w->kind = kind;
  w->needinit = 1;
  w->current = 0;
  Dimension dw = 0, dh = 0;
  int depth = 0;
  XtVaGetValues(c->draw, XmNwidth, &dw, XmNheight, &dh, XmNdepth, &depth, NULL);
  w->width = dw;
  w->height = dh;
  w->depth = depth;
  w->unobscured = 1;
  w->gcvmask = GCForeground | GCBackground;
  w->clickx = w->clicky = -20;
  w->firstexpose = 1;
  w->anchor = -1;
  w->fontstyle = 3;
  if (menu || c->popup) MDIChild_MakePopupMenu(c, menu);

  w->count = doc->row_count(w, true);

  load_icons(c->draw);
  if (KindIconPixmap[kind] && c->iconpict)
    XtVaSetValues(c->iconpict, XmNlabelPixmap, KindIconPixmap[kind], NULL);
  w->first = 0;
  doc->set_up(w);
  if (c->hbar) {
    int width = w->width ? w->width : 1;
    if (width > LW_HMAX) width = LW_HMAX;
    XtVaSetValues(c->hbar, XmNminimum, 0, XmNmaximum, LW_HMAX, XmNsliderSize, width,
                  XmNpageIncrement, width, XmNincrement, width < 8 ? 1 : width / 8, XmNvalue, 0,
                  NULL);
  }
  w->hoffset = 0;

  listwin_GetGlobalColors(w, 0);
  listwin_GetGlobalSettings(w);
  set_area_colours(w);

  if (!ScrollPixmap) {
    Display* d = XtDisplay(c->draw);
    ScrollPixmap = XCreatePixmap(d, RootWindowOfScreen(XtScreen(c->draw)), LISTWIN_SCROLLTILE_W,
                                 LISTWIN_SCROLLTILE_H, depth);
    if (!ScrollPixmap) FatalErr("CreateListWindow: cannot create pixmap");
    scroll_display = d;
    tk_on_display_close(d, scroll_display_closing);
  }

  window_hooks(w, true);
  if (doc->is_list())
    listwin_hook_list_kind(w);
  else
    text_hooks(w, true);

  // The new child takes the focus through the event loop; a focus that
  // never arrives must not hold the caller for ever.
  // The wait ends with the focus event itself, not at the next 100 ms step.
  bool over = false;
  XtIntervalId t = XtAppAddTimeOut(GlobalAppContext, (unsigned long)mdi_focus_wait_ms,
                                   focus_wait_over, &over);
  while (!over && w->winindex == idx && GetActiveMDIChild(FirstWin) != c)
    XtAppProcessEvent(GlobalAppContext, XtIMAll);
  if (!over) XtRemoveTimeOut(t);
  return id;
}

void listwin_SetAreaColours(tagListWinData* w) {
  if (!w->mdichild || !w->mdichild->draw) return;
  Widget area = w->mdichild->draw;
  // Setting a resource of the drawing area, which can take the keyboard,
  // makes Motif ask the server where the focus could go (several round
  // trips while the new window has no focus yet): colours it already has
  // are not set again.
  Pixel bg = 0, fg = 0;
  XtVaGetValues(area, XmNbackground, &bg, XmNforeground, &fg, NULL);
  if (bg == w->normalgcv.background && fg == w->normalgcv.foreground) return;
  XtVaSetValues(area, XmNbackground, w->normalgcv.background, XmNforeground,
                w->normalgcv.foreground, NULL);
}

int M_IsCreated(int id) { return get_child(id) ? 1 : 0; }

int M_DestroyWindow(int id) {
  tagListWinData* w = get_child(id);
  if (!w || !w->mdichild) return 0;
  CloseMDIChild(w->mdichild);
  return 0;
}

int M_SetActiveChild(int id) {
  tagListWinData* w = get_child(id);
  if (!w || !w->mdichild) return -1;
  SetActiveMDIChild(w->mdichild);
  return 0;
}

int M_GetActiveChild() {
  MDIChild_tag* c = GetActiveMDIChild(FirstWin);
  if (!c || !c->windata) return -1;
  tagListWinData* w = (tagListWinData*)c->windata;
  return w->winindex >= 0 ? w->handle : -1;
}

int M_TileChildren() {
  if (FirstWin) TileMDIChildren(FirstWin);
  return 0;
}

int M_CascadeChildren() {
  if (FirstWin) CascadeMDIChildren(FirstWin);
  return 0;
}

int M_Show2Window(int id1, int id2) {
  tagListWinData* a = get_child(id1);
  tagListWinData* b = get_child(id2);
  if (!a || !b) return 1;
  Show2MDIChildren(FirstWin, a->mdichild, b->mdichild);
  return 0;
}

int M_GetWindowPos(int id, int* x, int* y, int* width, int* height) {
  tagListWinData* w = get_child(id);
  int vx = 0, vy = 0, vw = 0, vh = 0;
  if (w && w->mdichild) {
    vx = w->mdichild->x;
    vy = w->mdichild->y;
    vw = w->mdichild->width;
    vh = w->mdichild->height;
  }
  if (x) *x = vx;
  if (y) *y = vy;
  if (width) *width = vw;
  if (height) *height = vh;
  return 0;
}

int M_SetWindowPos(int id, int x, int y, int width, int height) {
  tagListWinData* w = get_child(id);
  if (w && w->mdichild) ConfigureMDIChild(w->mdichild, x, y, width, height);
  return 0;
}

int M_GetFramePos(int* x, int* y, int* width, int* height) {
  Position px = 0, py = 0;
  Dimension pw = 0, ph = 0;
  if (FirstWin && FirstWin->w[FW_SHELL])
    XtVaGetValues(FirstWin->w[FW_SHELL], XmNx, &px, XmNy, &py, XmNwidth, &pw, XmNheight, &ph,
                  NULL);
  if (x) *x = px;
  if (y) *y = py;
  if (width) *width = pw;
  if (height) *height = ph;
  return 0;
}

int M_SetChildCaption(int id, char* text) {
  tagListWinData* w = get_child(id);
  if (!w || !w->mdichild) return 0;
  const char* t = text ? translate(text) : "";
  char buf[255];
  snprintf(buf, sizeof buf, "%s", t ? t : "");
  ConvStr(buf);
  MDIChildSetCaption(w->mdichild, buf);
  return 0;
}

int M_GetChildCaption(int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  tagListWinData* w = get_child(id);
  if (!w || !w->mdichild) return 0;
  MDIChildGetCaption(w->mdichild, buffer, size);
  ReConvStr(buffer);
  return 0;
}

int M_NextMDIChild() {
  if (FirstWin) MDIChildNextFocus(FirstWin);
  return 0;
}

int M_PrevMDIChild() {
  if (FirstWin) MDIChildPreviousFocus(FirstWin);
  return 0;
}

namespace {
void recolour(tagListWinData* w) {
  set_area_colours(w);
  docwindow_of(w).recolour(w);
}
}  // namespace

int M_ListWinSetColor(int id, int freeold, long c1, long c2, long c3, long c4, long c5, long c6,
                      long c7, long c8, long c9, long c10) {
  tagListWinData* w = get_child(id);
  if (!w) return 1;
  if (freeold) listwin_FreeColors(w);
  w->npixels = 0;
  const long c[10] = {c1, c2, c3, c4, c5, c6, c7, c8, c9, c10};
  listwin_list_pairs(w, c);
  recolour(w);
  return 0;
}

int M_CommonSetColor(int id, int freeold, long c1, long c2, long c3, long c4, long c5, long c6) {
  tagListWinData* w = get_child(id);
  if (!w) return 1;
  if (freeold) listwin_FreeColors(w);
  w->npixels = 0;
  listwin_pair(w, &w->normalgcv, c1, c2);
  listwin_pair(w, &w->markedgcv, c3, c4);
  listwin_pair(w, &w->hitgcv, c5, c6);
  listwin_pair(w, &w->greygcv, c1, SetRGB(100, 100, 100));
  recolour(w);
  return 0;
}

int M_frissit(int id) {
  tagListWinData* w = get_child(id);
  if (!w) return 0;
  listwin_GetGlobalColors(w, 1);
  set_area_colours(w);
  docwindow_of(w).refresh(w);
  return 0;
}

int M_ujratolt(int id) {
  tagListWinData* w = get_child(id);
  if (!w) return 0;
  DocWindow& kind = docwindow_of(w);
  notify(w, kind.reload_message(), 0);
  if (w->winindex < 0) return 0;
  listwin_GetGlobalColors(w, 1);
  set_area_colours(w);
  kind.reload(w);
  return 0;
}

int M_frissit_mind(int first, int last) {
  for (int id = first; id <= last; id++) M_frissit(id);
  return 0;
}

int M_ujratolt_mind(int first, int last) {
  for (int id = first; id <= last; id++) M_ujratolt(id);
  return 0;
}

int M_kerdezlathato(int id, int* first, int* last) {
  tagListWinData* w = get_child(id);
  if (!w) return 0;
  int l = w->first + w->visible - 1;
  if (first) *first = w->first;
  if (last) *last = w->count < l ? w->count : l;
  return 0;
}

int M_kerdezelsosor(int id, int* first) {
  tagListWinData* w = get_child(id);
  if (w && first) *first = docwindow_of(w).first_shown(w);
  return 0;
}

int M_kerdezaktiv(int id, int* current) {
  tagListWinData* w = get_child(id);
  if (!w || !current) return 0;
  *current = docwindow_of(w).current(w);
  return 0;
}

int M_gotoline(int id, int row) {
  tagListWinData* w = get_child(id);
  if (!w) return -1;
  // The window becomes active at its first expose; a window that is never
  // shown must not hold the caller for ever.
  for (int i = 0; !iconised(w) && !w->active && i < 300 && w->winindex >= 0; i++)
    szinkron_full(10);
  if (w->winindex < 0 || w->handle != id) return -1;
  return docwindow_of(w).go_to(w, row);
}

int M_change_mt(int id, int slot, int newid) {
  tagListWinData* w = get_child(id);
  if (!w) return 1;
  if (docwindow_of(w).follows_slot()) {
    w->mt = slot;
    M_ujratolt(id);
    if (w->winindex < 0) return 0;
  }
  w->handle = newid;
  return 0;
}

int M_nyomtat(int id, int range, int parity, int from, int to, int startnum) {
  tagListWinData* w = get_child(id);
  if (!w) return 0;
  return docwindow_of(w).print(w, range, parity, from, to, startnum);
}

int M_clipboard(int id, int mode) {
  tagListWinData* w = get_child(id);
  if (!w || !w->active || w->count <= 0) return 0;
  // The picture asks too, and writes nothing.
  // Asked at every export, also before the file's first one.
  int append = HMessageBox(nullptr, "Export beállítása", "Hozzáfűzi az előző exporthoz?",
                           HMB_YESNO) == HMB_IDYES;
  docwindow_of(w).export_text(w, mode, append);
  return 0;
}
