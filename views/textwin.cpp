// Document views: the text windows' side of the list-window interface and
// of the toolkit: initialisation and release of their graphics contexts,
// reload and refresh, go-to, keys, mouse presses and drags with the
// auto-scroll timer, the scroll bars, resizing, moving pixels, the owner's
// notifications, the plain-text export and the hand-over of paragraphs to
// printing. A record without a drawing area (tests, benchmarks) is handled
// the same way without any X call. Relies on the list-window record and
// its shared icons and scratch pixmap, the ring and drawing of the text
// windows, the font catalogue and metrics, the engine's counts and
// selection, the platform's files and the application's directories.
#include <Xm/DrawingA.h>
#include <Xm/ScrollBar.h>
#include <Xm/Xm.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/messages.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_click.h"
#include "engine/xl_state.h"
#include "toolkit/closewatch.h"
#include "toolkit/tkerr.h"
#include "views/docwindow.h"
#include "views/fontcat.h"
#include "views/layout.h"
#include "views/listwin_rules.h"
#include "views/metrics.h"
#include "views/metrics_x.h"
#include "views/metrics_xft.h"
#include "views/textdraw.h"
#include "views/textwin.h"
#include "views/textexport.h"

TextMetrics* jogwin_metrics = nullptr;

namespace {

// Metrics used while no display is open and no stand-in was given.
FixedMetrics fallback_metrics;
XFontMetrics* x_metrics = nullptr;
// The metrics jogwin_bind chose itself and their display (a stand-in a test
// put in is kept).
TextMetrics* picked_metrics = nullptr;
Display* picked_display = nullptr;

void picked_display_closing(Display* d) {
  if (d != picked_display) return;
  if (jogwin_metrics == picked_metrics) jogwin_metrics = nullptr;
  picked_metrics = nullptr;
  picked_display = nullptr;
  if (x_metrics && x_metrics->display() == d) {
    delete x_metrics;
    x_metrics = nullptr;
  }
}

// The metrics of a display: anti-aliased scalable faces where the display
// and the user allow them, the catalogue's bitmap fonts otherwise. Chosen
// once for each display connection, and again for another one: faces
// belong to the connection that opened them.
void pick_metrics(Display* d) {
  if (jogwin_metrics && (jogwin_metrics != picked_metrics || picked_display == d)) return;
  if (XftMetrics* xm = XftMetrics::of(d)) {
    picked_metrics = xm;
  } else {
    if (!x_metrics || x_metrics->display() != d) {
      delete x_metrics;
      x_metrics = new XFontMetrics(d);
    }
    picked_metrics = x_metrics;
  }
  if (picked_display != d) tk_on_display_close(d, picked_display_closing);
  picked_display = d;
  jogwin_metrics = picked_metrics;
}

// Drag selection: the last paragraph toggled and the direction of the drag.
int drag_last = -1;
int drag_dir = 0;

// The auto-scroll timer (one for all text windows).
struct JogTimer {
  XtAppContext app = nullptr;
  int period = JOG_AUTOSCROLL_MS;
  XtIntervalId id = 0;
  int direction = 0;  // 1 down, -1 up
  int last = -1;      // last paragraph toggled
  tagListWinData* w = nullptr;
} jogtimer;

bool iconised(tagListWinData* w) { return w->mdichild && w->mdichild->state == 1; }

Widget vbar_of(tagListWinData* w) { return w->mdichild ? w->mdichild->vbar : nullptr; }
Widget hbar_of(tagListWinData* w) { return w->mdichild ? w->mdichild->hbar : nullptr; }

int vslider(tagListWinData* w) {
  int s = w->height / 10;
  return s < 1 ? 1 : s;
}

int hmax_value(tagListWinData* w) {
  int m = LW_HMAX - w->width;
  return m < 0 ? 0 : m;
}

const unsigned long kCaretMask = GCFunction | GCForeground | GCBackground | GCLineWidth | GCSubwindowMode;

void caret_values(tagListWinData* w, XGCValues* g) {
  g->function = GXxor;
  g->foreground = w->normalgcv.foreground ^ w->normalgcv.background;
  g->background = 0;
  g->line_width = 2;
  g->subwindow_mode = IncludeInferiors;
}

void make_caretgc(tagListWinData* w) {
  if (!jogwin_candraw(w)) return;
  tagJogWinData* jd = jogwin_data(w);
  if (jd->caretgc) XFreeGC(w->display, jd->caretgc);
  XGCValues g;
  caret_values(w, &g);
  jd->caretgc = XCreateGC(w->display, w->window, kCaretMask, &g);
}

// The contexts of closed windows, kept for the next ones (as the toolkit
// keeps their closed children): a context belongs to the screen, not to
// the window it was made for, and is set anew whole when taken again.
struct KeptContexts {
  Display* display;
  GC gc, caret, strike, dash;
};
const size_t kKeptContexts = 2;
std::vector<KeptContexts> kept_contexts;

bool take_contexts(Display* d, KeptContexts* out) {
  for (size_t i = kept_contexts.size(); i-- > 0;)
    if (kept_contexts[i].display == d) {
      *out = kept_contexts[i];
      kept_contexts.erase(kept_contexts.begin() + (long)i);
      return true;
    }
  return false;
}

// Count of paragraphs by kind; -1 when the engine cannot tell.
long count_paras(tagListWinData* w) {
  return docwindow_of(w).paragraphs(w);
}

int clampi(long v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : (int)v; }

// Shows paragraph para from its first row (scroll-bar drags and go-to).
void show_para(tagListWinData* w, int para) {
  tagJogWinData* jd = jogwin_data(w);
  w->toppara = para;
  jd->topoffset = 0;
  int r = ring_find_para(w, para);
  if (r >= 0)
    jd->toprow = r;
  else
    jogwin_empty_ring(w);
}

// The paragraph under window y, -1 none.
int para_at(tagListWinData* w, int y) {
  char on;
  int yin;
  int r = rowindex(w, y, &on, &yin);
  return r < 0 ? -1 : jogwin_data(w)->view.rows[r].para;
}

// A drag reached paragraph para: toggles from the last one toggled
// (exclusive while moving on, inclusive when the direction reverses).
void drag_to(tagListWinData* w, int para) {
  if (para < 0 || !docwindow_of(w).has_caret()) return;
  if (drag_last < 0) {
    SelectPara(w, para);
    drag_last = para;
    drag_dir = 0;
    return;
  }
  if (para == drag_last) return;
  int dir = para > drag_last ? 1 : -1;
  int from = (drag_dir == 0 || dir == drag_dir) ? drag_last + dir : drag_last;
  SelectRange(w, from, para);
  drag_last = para;
  drag_dir = dir;
}

void jogtimerCB(XtPointer client, XtIntervalId*) {
  JogTimer* t = static_cast<JogTimer*>(client);
  t->id = 0;
  tagListWinData* w = t->w;
  if (!w || w->winindex < 0 || !w->autoscrolling) return;
  if (t->direction > 0)
    para_Fel(w);
  else
    para_Le(w);
  int edge = t->direction > 0 ? BottomRow2(w) : TopRow(w, nullptr);
  if (edge >= 0) drag_to(w, jogwin_data(w)->view.rows[edge].para);
  t->last = drag_last;
  if (t->app) t->id = XtAppAddTimeOut(t->app, (unsigned long)t->period, jogtimerCB, t);
}

void start_autoscroll(tagListWinData* w, int direction) {
  if (w->autoscrolling || !w->mdichild || !w->mdichild->draw) return;
  jogtimer.app = XtWidgetToApplicationContext(w->mdichild->draw);
  jogtimer.direction = direction;
  jogtimer.w = w;
  jogtimer.last = drag_last;
  w->autoscrolling = 1;
  jogtimer.id = XtAppAddTimeOut(jogtimer.app, (unsigned long)jogtimer.period, jogtimerCB, &jogtimer);
}

// Moves the content sideways by d pixels (positive: scrolled right).
void scroll_h(tagListWinData* w, int d) {
  int width = w->width, h = w->height;
  if (d > 0)
    XCopyArea(w->display, w->window, w->window, w->gc, d, 0, (unsigned)(width - d), (unsigned)h, 0, 0);
  else
    XCopyArea(w->display, w->window, w->window, w->gc, 0, 0, (unsigned)(width + d), (unsigned)h, -d, 0);
}

void expose_union(tagListWinData* w, const XExposeEvent& e) {
  int x0 = e.x, y0 = e.y, x1 = e.x + e.width - 1, y1 = e.y + e.height - 1;
  if (!w->exposing) {
    w->ex0 = x0;
    w->ey0 = y0;
    w->ex1 = x1;
    w->ey1 = y1;
    w->exposing = 1;
  } else {
    if (x0 < w->ex0) w->ex0 = x0;
    if (y0 < w->ey0) w->ey0 = y0;
    if (x1 > w->ex1) w->ex1 = x1;
    if (y1 > w->ey1) w->ey1 = y1;
  }
}

}  // namespace

tagTextView* jogwin_bind(tagListWinData* w) {
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  v->paraicons = docwindow_of(w).has_footnotes();
  v->handle = w->handle;
  v->slot = w->mt;
  v->width = w->width;
  v->height = w->height;
  v->hoffset = w->hoffset;
  v->zoom = w->zoom > 0 ? w->zoom : 100;
  memcpy(v->fontname, w->fontname, sizeof v->fontname);
  v->fontname[sizeof v->fontname - 1] = 0;
  v->showpictures = w->showpictures;
  v->showmodified = w->showmodified;
  v->showkeywords = w->showkeywords;
  v->showflags = w->showflags;
  if (w->display) {
    v->screenpx = DisplayWidth(w->display, w->screen);
    v->screenmm = DisplayWidthMM(w->display, w->screen);
  } else {
    v->screenpx = v->screenmm = 0;
  }
  v->stripwidth = modifyPixmap ? modifyWidth : 0;
  v->markheight = modifyPixmap ? modifyHeight : 0;
  for (int i = 0; i < TEXT_ICONS && i < LISTWIN_MARGINICONS; i++) {
    v->iconwidth[i] = rowPixmap[i] ? rowPixmapWidth[i] : 0;
    v->iconheight[i] = rowPixmap[i] ? rowPixmapHeight[i] : 0;
  }
  v->srcdir = listwin_srcdir();
  v->text = paratext;
  v->attrs = paracolor;
  if (w->display) pick_metrics(w->display);
  v->metrics = jogwin_metrics ? jogwin_metrics : &fallback_metrics;
  v->host = jogwin_host(w);
  w->rowhead = v->rowhead;
  JWIN = w;
  LWIN = v;
  return v;
}

int jogwin_candraw(tagListWinData* w) {
  return w && w->active && w->display && w->window && w->gc ? 1 : 0;
}

long jogwin_notify(tagListWinData* w, unsigned msg, unsigned long lparam) {
  return w && w->ownerproc ? w->ownerproc(msg, (unsigned)w->handle, lparam) : 0;
}

void jogwin_redraw_band(tagListWinData* w, int y0, int y1) {
  jogwin_forget_paints();
  if (!jogwin_candraw(w)) return;
  if (y0 < 0) y0 = 0;
  if (y1 >= w->height) y1 = w->height - 1;
  if (y1 < y0) return;
  bool caret = w->caretshown;
  jogwin_ReDraw(w, 0, y0, w->width - 1, y1, 0);
  if (caret && w->caretrow >= 0 && !w->caretshown) jogwin_SetCaretRow(w, w->caretrow);
}

void jogwin_redraw_all(tagListWinData* w) {
  jogwin_forget_paints();
  if (w->active && !iconised(w)) jogwin_ReDraw(w, 0, 0, 0, 0, 1);
}

void jogwin_set_vbar(tagListWinData* w) {
  w->first = jogwin_vvalue_of(w->toppara, w->count, w->height);
  if (Widget b = vbar_of(w)) {
    int s = vslider(w);
    XtVaSetValues(b, XmNvalue, clampi(w->first, 0, 10 * s), NULL);
  }
}

void jogwin_ScrollV(tagListWinData* w, int d) {
  if (!jogwin_candraw(w) || d == 0) return;
  int h = w->height, width = w->width;
  int n = h - (d > 0 ? d : -d);  // rows that stay visible
  if (n <= 0) return;
  if (!ScrollPixmap) {
    if (d > 0)
      XCopyArea(w->display, w->window, w->window, w->gc, 0, d, (unsigned)width, (unsigned)n, 0, 0);
    else
      XCopyArea(w->display, w->window, w->window, w->gc, 0, 0, (unsigned)width, (unsigned)n, 0, -d);
    return;
  }
  // Through the shared scratch pixmap, in bands; moving down copies the
  // bottom band first so nothing is overwritten before it is read.
  int bands = (n + LISTWIN_SCROLLTILE_H - 1) / LISTWIN_SCROLLTILE_H;
  for (int b = 0; b < bands; b++) {
    int k = d > 0 ? b : bands - 1 - b;
    int dy = k * LISTWIN_SCROLLTILE_H;
    int bh = n - dy < LISTWIN_SCROLLTILE_H ? n - dy : LISTWIN_SCROLLTILE_H;
    int srcy = d > 0 ? dy + d : dy;
    int dsty = d > 0 ? dy : dy - d;
    for (int x = 0; x < width; x += LISTWIN_SCROLLTILE_W) {
      int bw = width - x < LISTWIN_SCROLLTILE_W ? width - x : LISTWIN_SCROLLTILE_W;
      XCopyArea(w->display, w->window, ScrollPixmap, w->gc, x, srcy, (unsigned)bw, (unsigned)bh, 0, 0);
      XCopyArea(w->display, ScrollPixmap, w->window, w->gc, 0, 0, (unsigned)bw, (unsigned)bh, x, dsty);
    }
    XSync(w->display, False);
  }
}

void jogwin_ReSize(tagListWinData* w) {
  jogwin_empty_ring(w);
  int oldh = w->height;
  if (w->mdichild && w->mdichild->draw) {
    Dimension dw = 0, dh = 0;
    XtVaGetValues(w->mdichild->draw, XmNwidth, &dw, XmNheight, &dh, NULL);
    w->width = dw;
    w->height = dh;
  }
  if (oldh > 0) w->first = (int)((long long)w->first * w->height / oldh);
  int s = vslider(w);
  w->first = clampi(w->first, 0, 10 * s);
  if (w->hoffset > hmax_value(w)) w->hoffset = hmax_value(w);
  if (w->hoffset < 0) w->hoffset = 0;
  if (Widget b = vbar_of(w))
    XtVaSetValues(b, XmNminimum, 0, XmNmaximum, 11 * s, XmNsliderSize, s, XmNvalue, w->first, NULL);
  if (Widget b = hbar_of(w)) {
    int width = w->width ? w->width : 1;
    if (width > LW_HMAX) width = LW_HMAX;
    XtVaSetValues(b, XmNminimum, 0, XmNmaximum, LW_HMAX, XmNsliderSize, width, XmNpageIncrement,
                  width, XmNincrement, width / 8 < 1 ? 1 : width / 8, XmNvalue,
                  clampi(w->hoffset, 0, LW_HMAX - width), NULL);
  }
}

void jogwin_Init(tagListWinData* w) {
  tagJogWinData* jd = jogwin_data(w);
  jogwin_forget_paints();
  w->active = 1;
  Widget area = w->mdichild ? w->mdichild->draw : nullptr;
  if (area && XtIsRealized(area)) {
    // Contexts left by an earlier life of this record (a window closed or
    // unmapped without our release) are freed before new ones are made.
    Display* d = XtDisplay(area);
    GC* own[3] = {&jd->caretgc, &jd->strikegc, &jd->dashgc};
    for (GC* g : own) {
      if (*g) XFreeGC(d, *g);
      *g = nullptr;
    }
    if (w->gc) XFreeGC(d, w->gc);
    w->gc = nullptr;
    w->display = XtDisplay(area);
    w->window = XtWindow(area);
    w->screen = DefaultScreen(w->display);
    // No backing store: once mapped, the area shows its background until
    // the first paint, which need not clear it again. Backing store would
    // spare the repaints after a box closes over the text, but a server
    // doing it by compositing (Xvfb) then keeps every such window in a
    // pixmap of its own, which costs it far more than the repaints cost us.
    XSetWindowAttributes a;
    a.bit_gravity = ForgetGravity;
    a.backing_store = NotUseful;
    XChangeWindowAttributes(w->display, w->window, CWBitGravity | CWBackingStore, &a);
    jd->blank = 1;
    tagFontEntry* fe = SelectFont("fixed", 14, 100, 0, 0);
    w->fontentry = fe;
    w->font = GetFont(w->display, fe);
    XGCValues g = w->normalgcv;
    g.graphics_exposures = False;
    unsigned long mask = GCForeground | GCBackground | GCGraphicsExposures;
    if (w->font) {
      g.font = w->font->fid;
      mask |= GCFont;
    }
    XGCValues s;
    s.foreground = w->strikegcv.foreground;
    s.line_width = 2;
    s.line_style = LineSolid;
    s.cap_style = CapRound;
    s.join_style = JoinRound;
    unsigned long lm = GCForeground | GCLineWidth | GCLineStyle | GCCapStyle | GCJoinStyle;
    XGCValues c;
    caret_values(w, &c);
    KeptContexts k;
    // Kept contexts get every value a new one is made with; the paints
    // change only the colours, the clip and (core fonts) the font of the
    // first, and leave the dashes alone.
    if (w->font && take_contexts(w->display, &k)) {
      w->gc = k.gc;
      g.clip_mask = None;
      g.clip_x_origin = g.clip_y_origin = 0;
      XChangeGC(w->display, w->gc, mask | GCClipMask | GCClipXOrigin | GCClipYOrigin, &g);
      jd->caretgc = k.caret;
      XChangeGC(w->display, jd->caretgc, kCaretMask, &c);
      jd->strikegc = k.strike;
      XChangeGC(w->display, jd->strikegc, lm, &s);
      jd->dashgc = k.dash;
      s.foreground = w->dashgcv.foreground;
      s.line_style = LineOnOffDash;
      XChangeGC(w->display, jd->dashgc, lm, &s);
      listwin_SetAreaColours(w);
    } else {
      w->gc = XCreateGC(w->display, w->window, mask, &g);
      listwin_SetAreaColours(w);
      jd->caretgc = XCreateGC(w->display, w->window, kCaretMask, &c);
      jd->strikegc = XCreateGC(w->display, w->window, lm, &s);
      s.foreground = w->dashgcv.foreground;
      s.line_style = LineOnOffDash;
      jd->dashgc = XCreateGC(w->display, w->window, lm, &s);
      char dashes[2] = {2, 5};
      XSetDashes(w->display, jd->dashgc, 0, dashes, 2);
    }
    if (docwindow_of(w).has_caret() && !w->mdichild->caret)
      w->mdichild->caret = jogwin_CaretChanger;
  }
  if (!jd->view.rows) jd->view.rows = new tagSorKezdet[JOG_RING]();
  jd->view.ringstate = 0;
  jd->view.rowhead = -1;
  w->rowhead = -1;
  w->caretrow = -1;
  w->caretshown = 0;
  w->current = 0;
  jd->topoffset = 0;
  jd->toprow = 0;
}

void jogwin_Destroy(tagListWinData* w) {
  tagJogWinData* jd = jogwin_data(w);
  jogwin_forget_paints();
  if (jogtimer.w == w) jogwin_StopAutoScroll(w);
  delete[] jd->view.rows;
  jd->view.rows = nullptr;
  jd->view.ringstate = 0;
  jd->view.rowhead = -1;
  w->rowhead = -1;
  if (w->display) {
    if (w->gc && jd->caretgc && jd->strikegc && jd->dashgc && kept_contexts.size() < kKeptContexts) {
      kept_contexts.push_back(KeptContexts{w->display, w->gc, jd->caretgc, jd->strikegc, jd->dashgc});
    } else {
      if (w->gc) XFreeGC(w->display, w->gc);
      if (jd->caretgc) XFreeGC(w->display, jd->caretgc);
      if (jd->strikegc) XFreeGC(w->display, jd->strikegc);
      if (jd->dashgc) XFreeGC(w->display, jd->dashgc);
    }
  }
  w->gc = nullptr;
  jd->caretgc = jd->strikegc = jd->dashgc = nullptr;
  w->caretrow = -1;
  w->caretshown = 0;
  w->active = 0;
  if (JWIN == w) {
    JWIN = nullptr;
    LWIN = nullptr;
  }
}

void jogwin_UjraTolt(tagListWinData* w) {
  listwin_GetGlobalSettings(w);
  long n = count_paras(w);
  // A list the engine lost empties this one window; the program and the
  // other windows go on.
  if (n == -1) warn("jogwin_UjraTolt/failed call: engine_xl_text_paracount/xl_center_paracount");
  w->count = n < 0 ? 0 : (int)n;
  jogwin_forget_para();
  w->current = 0;
  jogwin_notify(w, docwindow_of(w).current_message(), 0);
  w->first = 0;
  w->hoffset = 0;
  if (Widget b = vbar_of(w)) XtVaSetValues(b, XmNvalue, 0, NULL);
  if (Widget b = hbar_of(w)) XtVaSetValues(b, XmNvalue, 0, NULL);
  jogwin_empty_ring(w);
  w->caretrow = -1;
  w->caretshown = 0;
  make_caretgc(w);
  if (!iconised(w)) jogwin_redraw_all(w);
}

void jogwin_Frissit(tagListWinData* w) {
  listwin_GetGlobalSettings(w);
  // The centre lines opened or closed since.
  if (docwindow_of(w).has_current_line()) {
    long n = docwindow_of(w).paragraphs(w);
    if (n == -1) warn("jogwin_Frissit/failed call: xl_center_paracount");
    w->count = n < 0 ? 0 : (int)n;
  }
  jogwin_forget_para();
  jogwin_empty_ring(w);
  w->caretrow = -1;
  w->caretshown = 0;
  make_caretgc(w);
  if (!iconised(w)) jogwin_redraw_all(w);
}

int jogwin_KerdezAktiv(tagListWinData* w, long* para) {
  if (para) *para = w->current;
  return 0;
}

int jogwin_GotoLine(tagListWinData* w, long para) {
  if (para < 0 || para >= w->count) return -1;
  if (Widget b = hbar_of(w)) {
    if (iconised(w)) {
      XtVaSetValues(b, XmNvalue, 0, NULL);
      w->hoffset = 0;
    } else {
      int value = 0, slider = 0, inc = 0, page = 0;
      XmScrollBarGetValues(b, &value, &slider, &inc, &page);
      if (value != 0) XmScrollBarSetValues(b, 0, slider, inc, page, True);
      w->hoffset = 0;
    }
  } else {
    w->hoffset = 0;
  }
  DocWindow& kind = docwindow_of(w);
  if (kind.has_caret() || kind.has_current_line()) {
    if (w->rowhead != -1) {
      show_para(w, (int)para);
      if (!iconised(w)) jogwin_redraw_all(w);
    } else {
      // Not drawn yet: the first drawing starts at the paragraph.
      w->toppara = (int)para;
      jogwin_data(w)->topoffset = 0;
    }
    jogwin_set_vbar(w);
    if (kind.has_current_line()) {
      paracursor(w, (int)para);
      jogwin_notify(w, WM_LST_CURCHANGE, (unsigned long)para);
    }
  }
  return 0;
}

int jogwin_Clipboard(tagListWinData* w, int which, int append) {
  char path[XL_PATHMAX + 32];
  snprintf(path, sizeof path, "%stavorin.exp", gettmpdir());
  // The name is fixed (other programs take the text from it), so a link
  // planted under it is refused rather than followed.
  int fd = open(dosptounix(path, nullptr), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC),
                0600);
  FILE* f = fd >= 0 ? fdopen(fd, append ? "ab" : "wb") : nullptr;
  if (!f) {
    if (fd >= 0) close(fd);
    return 0;
  }
  static char copy[JOG_PARATEXT];
  static char out[JOG_PARATEXT + 1];
  DocWindow& kind = docwindow_of(w);
  for (int p = 0; p < w->count; p++) {
    if (get_para(w, p) != 0) break;
    if (which == 2 && kind.has_caret() && kind.para_selected(w, p) <= 0) continue;
    strcpy(copy, paratext);
    YConv(copy);
    int o = 0;
    for (char* s = copy; *s;) {
      if (*s == '@' && IsControlString(s)) {
        s = EndEmbeddedControls(s);
        continue;
      }
      out[o++] = *s++;
    }
    out[o++] = '\n';
    if (fwrite(out, 1, (size_t)o, f) != (size_t)o) break;
  }
  bool ok = !ferror(f);
  if (fclose(f) != 0) ok = false;
  textexport_announce(path, ok);
  return ok ? 0 : -1;
}

int jogwin_GetParaToPrint(tagListWinData* w, int para, char** text, char** attrs) {
  static char copy[JOG_PARATEXT];
  if (get_para(w, para) != 0) return 1;
  strcpy(copy, paratext);
  YConv(copy);
  if (text) *text = copy;
  if (attrs) *attrs = paracolor;
  return 0;
}

void jogwinCB(tagListWinData* w, XEvent* ev) {
  if (!w || w->winindex < 0) return;
  if (w->needinit) {
    jogwin_Init(w);
    w->needinit = 0;
  }
  if (ev && ev->type == Expose) {
    expose_union(w, ev->xexpose);
    if (ev->xexpose.count > 0) return;
    w->exposing = 0;
    jogwin_exposing = 1;
    jogwin_ReDraw(w, w->ex0, w->ey0, w->ex1, w->ey1, 0);
    jogwin_exposing = 0;
    return;
  }
  jogwin_ReDraw(w, 0, 0, 0, 0, 1);
}

void jogwin_ResizeCB(tagListWinData* w) {
  if (!w || w->winindex < 0) return;
  if (w->needinit) {
    jogwin_Init(w);
    w->needinit = 0;
  }
  jogwin_ReSize(w);
}

void jogwin_VvalueCB(tagListWinData* w, int reason, int value) {
  if (!w || w->count <= 0 || !w->active) return;
  switch (reason) {
    case XmCR_INCREMENT:
      if (docwindow_of(w).has_caret())
        sor_Fel(w);
      else
        para_Fel(w);
      break;
    case XmCR_DECREMENT:
      if (docwindow_of(w).has_caret())
        sor_Le(w);
      else
        para_Le(w);
      break;
    case XmCR_PAGE_INCREMENT: para_Fel(w); break;
    case XmCR_PAGE_DECREMENT: para_Le(w); break;
    default:
      show_para(w, jogwin_para_of_vvalue(value, w->count, w->height));
      w->first = value;
      jogwin_redraw_all(w);
      break;
  }
}

void jogwin_HvalueCB(tagListWinData* w, int value) {
  if (!w || w->count <= 0) return;
  jogwin_CaretHide(w);
  value = clampi(value, 0, hmax_value(w));
  int d = value - w->hoffset;
  if (d == 0) return;
  int slider = w->width ? w->width : 1;
  w->hoffset = value;
  if (jogwin_candraw(w) && w->unobscured && (d < 0 ? -d : d) < slider) {
    scroll_h(w, d);
    if (d > 0)
      jogwin_ReDraw(w, w->width - d, 0, w->width - 1, w->height - 1, 0);
    else
      jogwin_ReDraw(w, 0, 0, -d - 1, w->height - 1, 0);
    if (w->caretrow >= 0) jogwin_SetCaretRow(w, w->caretrow);
  } else {
    int caret = w->caretrow;
    jogwin_redraw_all(w);
    if (docwindow_of(w).has_caret() && caret >= 0 && ring_holds(w, caret))
      jogwin_SetCaretRow(w, caret);
  }
}

void jogwin_Key(tagListWinData* w, unsigned long sym, int shift) {
  if (!w || w->count <= 0) return;
  bool centre = docwindow_of(w).has_current_line();
  // Keypad keys act as their cursor twins; Motif's line-start and line-end
  // keys as Home and End.
  int key = listwin_key_of(sym);
  if (sym == osfXK_BeginLine) key = LWK_HOME;
  if (sym == osfXK_EndLine) key = LWK_END;
  switch (key) {
    case LWK_OPEN:
      if (centre) jogwin_notify(w, WM_LST_OPENROW, (unsigned long)w->current);
      break;
    case LWK_DOWN:
      if (centre) {
        if (w->current + 1 >= w->count) break;
        int next = w->current + 1;
        if (isparadisp(w, next, nullptr)) {
          paracursor(w, next);
          jogwin_notify(w, WM_LST_CURCHANGE, (unsigned long)next);
        } else {
          jogwin_GotoLine(w, next);
        }
      } else {
        caret_Le(w, shift);
      }
      break;
    case LWK_UP:
      if (centre) {
        if (w->current <= 0) break;
        int prev = w->current - 1;
        if (!isparadisp(w, prev, nullptr)) para_Le(w);
        paracursor(w, prev);
        jogwin_notify(w, WM_LST_CURCHANGE, (unsigned long)prev);
      } else {
        caret_Fel(w, shift);
      }
      break;
    case LWK_LEFT:
    case LWK_RIGHT: {
      int inc = w->width / 8 < 1 ? 1 : w->width / 8;
      int slider = w->width ? w->width : 1;
      bool left = key == LWK_LEFT;
      int v = left ? listwin_left_value(w->hoffset, inc)
                   : listwin_right_value(w->hoffset, inc, LW_HMAX, slider);
      if (Widget b = hbar_of(w)) {
        int value = 0, sl = 0, in = 0, pg = 0;
        XmScrollBarGetValues(b, &value, &sl, &in, &pg);
        XmScrollBarSetValues(b, v, sl, in, pg, True);
      } else {
        jogwin_HvalueCB(w, v);
      }
      break;
    }
    case LWK_HOME: {
      if (shift && !centre) SelectRange(w, w->current, 0);
      if (Widget b = vbar_of(w)) {
        int value = 0, sl = 0, in = 0, pg = 0;
        XmScrollBarGetValues(b, &value, &sl, &in, &pg);
        XmScrollBarSetValues(b, 0, sl, in, pg, True);
        if (value == 0) jogwin_VvalueCB(w, XmCR_VALUE_CHANGED, 0);
      } else {
        jogwin_VvalueCB(w, XmCR_VALUE_CHANGED, 0);
      }
      break;
    }
    case LWK_END: {
      if (shift && !centre) SelectRange(w, w->current, w->count - 1);
      int s = vslider(w);
      int top = 10 * s;
      if (Widget b = vbar_of(w)) {
        int value = 0, sl = 0, in = 0, pg = 0;
        XmScrollBarGetValues(b, &value, &sl, &in, &pg);
        XmScrollBarSetValues(b, top, sl, in, pg, True);
        if (value == top) jogwin_VvalueCB(w, XmCR_VALUE_CHANGED, top);
      } else {
        jogwin_VvalueCB(w, XmCR_VALUE_CHANGED, top);
      }
      break;
    }
    case LWK_NEXT: lap_Fel(w, shift); break;
    case LWK_PRIOR: lap_Le(w, shift); break;
    default: break;
  }
}

void jogwin_Press(tagListWinData* w, int x, int y, unsigned long t) {
  if (!w) return;
  bool dbl = listwin_is_double(t, x, y, w->clicktime, w->clickx, w->clicky);
  if (dbl) {
    char on;
    int yin;
    int r = rowindex(w, y, &on, &yin);
    if (r >= 0 && on) {
      int para = jogwin_data(w)->view.rows[r].para;
      if (docwindow_of(w).has_current_line()) {
        paracursor(w, para);
        w->clicktime = t;
        jogwin_notify(w, WM_LST_OPENROW, (unsigned long)w->current);
        return;
      }
      w->current = para;
      int idx = charindex(w, r, x, yin);
      if (idx >= 0) {
        // Two ints (paragraph, character), the paragraph once more after
        // them: the owner reads the pair as ints.
        static int click[3];
        click[0] = para;
        click[1] = idx;
        click[2] = para;
        w->clicktime = t;
        jogwin_notify(w, WM_TXT_CLICK, (unsigned long)click);
        return;
      }
    }
  }
  // A single press.
  w->clicktime = t;
  w->clickx = x;
  w->clicky = y;
  drag_last = -1;
  drag_dir = 0;
  DocWindow& kind = docwindow_of(w);
  if (!kind.has_caret() && !kind.has_current_line()) return;
  char on;
  int yin;
  int r = rowindex(w, y, &on, &yin);
  if (r < 0) return;
  int para = jogwin_data(w)->view.rows[r].para;
  if (kind.has_caret()) {
    jogwin_SetCaretRow(w, r);
    w->current = para;
    jogwin_notify(w, WM_TXT_CARETPARA, (unsigned long)para);
  } else if (kind.has_current_line()) {
    paracursor(w, para);
    jogwin_notify(w, WM_LST_CURCHANGE, (unsigned long)para);
  }
}

void jogwin_Drag(tagListWinData* w, int x, int y) {
  if (!w) return;
  drag_to(w, para_at(w, y));
}

void jogwin_StopAutoScroll(tagListWinData* w) {
  if (jogtimer.id) XtRemoveTimeOut(jogtimer.id);
  jogtimer.id = 0;
  if (jogtimer.w) jogtimer.w->autoscrolling = 0;
  if (w) w->autoscrolling = 0;
  jogtimer.w = nullptr;
}

void jogwinInputCB(tagListWinData* w, XEvent* ev) {
  if (!w || w->winindex < 0 || !ev) return;
  switch (ev->type) {
    case KeyPress: {
      KeySym sym = XLookupKeysym(&ev->xkey, 0);
      jogwin_Key(w, sym, (ev->xkey.state & ShiftMask) ? 1 : 0);
      break;
    }
    case ButtonPress:
      if (ev->xbutton.button == Button1)
        jogwin_Press(w, ev->xbutton.x, ev->xbutton.y, ev->xbutton.time);
      break;
    case ButtonRelease:
      if (ev->xbutton.button == Button1 && w->autoscrolling) jogwin_StopAutoScroll(w);
      break;
    case MotionNotify: {
      if (!(ev->xmotion.state & Button1Mask)) break;
      int x = ev->xmotion.x, y = ev->xmotion.y;
      bool inside = x >= 0 && x < w->width && y >= 0 && y < w->height;
      if (w->autoscrolling) {
        if (!inside && y >= 0 && y < w->height) jogwin_StopAutoScroll(w);
        break;
      }
      if (inside) jogwin_Drag(w, x, y);
      break;
    }
    case LeaveNotify:
      if (ev->xcrossing.mode == NotifyNormal && (ev->xcrossing.state & Button1Mask)) {
        if (ev->xcrossing.y >= w->height)
          start_autoscroll(w, 1);
        else if (ev->xcrossing.y < 0)
          start_autoscroll(w, -1);
      }
      break;
    case EnterNotify:
      if (w->autoscrolling) jogwin_StopAutoScroll(w);
      break;
    default: break;
  }
}
