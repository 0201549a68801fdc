// Document views: the picture window (view kind 7). It clears its area on
// every repaint and takes no input; the window family creates and closes it.
// Relies on the list windows' record and kind entries, the font catalogue,
// the application's message numbers and Motif.
#include "views/pictwin.h"

#include <Xm/DrawingA.h>
#include <Xm/ScrollBar.h>
#include <Xm/Xm.h>

#include "common/messages.h"
#include "views/fontcat.h"
#include "views/listwin.h"
#include "views/listwin_rules.h"

namespace {

// Keeps a window that shows nothing but its background, with all state in the tagListWinData
// record. wmfwinDrawCB is where events enter: while needinit is set it runs wmfwin_Init, then
// either gathers Expose rectangles and hands their union to wmfwin_ReDraw, or passes other events
// to wmfwin_ReSize. Both of those do nothing until active is set. The first repaint also tells the
// owner, whose handler may close the window before the call returns.
long notify(tagListWinData* w, unsigned msg, unsigned long lparam) {
  return w->ownerproc ? w->ownerproc(msg, (unsigned)w->handle, lparam) : 0;
}

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Grows the pending rectangle kept as edges, not sizes. For example, 20x20 at (10,10) followed by
// 10x5 at (50,0) gives (10,0) to (60,30). The caller clears exposing to start a new union.
void expose_union(tagListWinData* w, const XExposeEvent& e) {
  int x0 = e.x, y0 = e.y, x1 = e.x + e.width, y1 = e.y + e.height;
  if (!w->exposing) {
    w->ex0 = x0, w->ey0 = y0, w->ex1 = x1, w->ey1 = y1;
    w->exposing = 1;
    return;
  }
  if (x0 < w->ex0) w->ex0 = x0;
  if (y0 < w->ey0) w->ey0 = y0;
  if (x1 > w->ex1) w->ex1 = x1;
  if (y1 > w->ey1) w->ey1 = y1;
}

}  // namespace

void wmfwin_Init(tagListWinData* w) {
  w->active = 1;
  Widget area = w->mdichild ? w->mdichild->draw : nullptr;
  if (!area || !XtIsRealized(area)) return;
  Display* d = XtDisplay(area);
  // A context left by an earlier life of this record goes first.
  if (w->gc) XFreeGC(d, w->gc);
  w->gc = nullptr;
  w->display = d;
  w->window = XtWindow(area);
  w->screen = DefaultScreen(d);
  XSetWindowAttributes a;
  // With ForgetGravity the server drops the contents on a resize and exposes the window again, so
  // shrinking brings a repaint too.
  a.bit_gravity = ForgetGravity;
  XChangeWindowAttributes(d, w->window, CWBitGravity, &a);
  w->fontentry = SelectFont("fixed", 14, 100, 0, 0);
  w->font = w->fontentry ? GetFont(d, w->fontentry) : nullptr;
  XGCValues g = w->normalgcv;
  g.graphics_exposures = False;
  unsigned long mask = GCForeground | GCBackground | GCGraphicsExposures;
  // Without a font the mask leaves out GCFont and the context keeps the server's default font.
  if (w->font) {
    g.font = w->font->fid;
    mask |= GCFont;
  }
  w->gc = XCreateGC(d, w->window, mask, &g);
  XtVaSetValues(area, XmNbackground, w->normalgcv.background, XmNforeground,
                w->normalgcv.foreground, NULL);
}

void wmfwin_Destroy(tagListWinData* w) {
  // Nulling gc afterwards keeps a later wmfwin_Init on the same record from freeing it a second
  // time.
  if (w->gc && w->display) XFreeGC(w->display, w->gc);
  w->gc = nullptr;
  w->active = 0;
}

void wmfwin_ReDraw(tagListWinData* w, int x1, int y1, int x2, int y2, char whole) {
  if (!w->active) return;
  if (w->firstexpose) {
    // Cleared before the owner is told, so a repaint started from its handler does not report
    // again.
    w->firstexpose = 0;
    int h = w->handle;
    notify(w, WM_PIC_SHOW, 0);
    notify(w, WM_LST_ACTIVATE, 0);
    // The owner may have closed the window in between.
    if (w->winindex < 0 || w->handle != h || !w->active) return;
  }
  if (!w->display || !w->window) return;
  if (whole) {
    XClearWindow(w->display, w->window);
    return;
  }
  // An empty rectangle must stop here: XClearArea takes a zero width or height as "up to the
  // window's edge".
  if (x2 <= x1 || y2 <= y1) return;
  XRectangle r = {(short)x1, (short)y1, (unsigned short)(x2 - x1), (unsigned short)(y2 - y1)};
  if (w->gc) XSetClipRectangles(w->display, w->gc, 0, 0, &r, 1, Unsorted);
  XClearArea(w->display, w->window, x1, y1, (unsigned)(x2 - x1), (unsigned)(y2 - y1), False);
  if (w->gc) XSetClipMask(w->display, w->gc, None);
}

void wmfwin_ReSize(tagListWinData* w) {
  if (!w->active) return;
  int oldh = w->height;
  Widget area = w->mdichild ? w->mdichild->draw : nullptr;
  if (area) {
    Dimension dw = 0, dh = 0;
    XtVaGetValues(area, XmNwidth, &dw, XmNheight, &dh, NULL);
    w->width = dw;
    w->height = dh;
  }
  // Scales the position with the height: first 30 at height 200 becomes 60 at height 400. The
  // product is formed in 64 bits.
  if (oldh > 0) w->first = (int)((long long)w->first * w->height / oldh);
  // The slider is a tenth of the height, at least 1, and the range is 11 sliders long. At height
  // 400 that is 40 of 440, so first runs from 0 to 400.
  int s = w->height / 10;
  if (s < 1) s = 1;
  w->first = clampi(w->first, 0, 10 * s);
  int width = w->width ? w->width : 1;
  if (width > LW_HMAX) width = LW_HMAX;
  // Keeps offset plus slider within LW_HMAX, as the scroll bar requires.
  w->hoffset = clampi(w->hoffset, 0, LW_HMAX - width);
  if (Widget b = w->mdichild ? w->mdichild->vbar : nullptr)
    XtVaSetValues(b, XmNminimum, 0, XmNmaximum, 11 * s, XmNsliderSize, s, XmNvalue, w->first,
                  NULL);
  if (Widget b = w->mdichild ? w->mdichild->hbar : nullptr)
    XtVaSetValues(b, XmNminimum, 0, XmNmaximum, LW_HMAX, XmNsliderSize, width, XmNpageIncrement,
                  width, XmNincrement, width / 8 < 1 ? 1 : width / 8, XmNvalue, w->hoffset,
                  NULL);
}

void wmfwinDrawCB(tagListWinData* w, XEvent* ev) {
  if (!w || w->winindex < 0) return;
  if (w->needinit) {
    wmfwin_Init(w);
    w->needinit = 0;
  }
  if (ev && ev->type == Expose) {
    expose_union(w, ev->xexpose);
    // A count above zero announces further Expose events of the same series; the last one repaints
    // the whole union.
    if (ev->xexpose.count > 0) return;
    w->exposing = 0;
    wmfwin_ReDraw(w, w->ex0, w->ey0, w->ex1, w->ey1, 0);
    return;
  }
  wmfwin_ReSize(w);
}

void wmfwin_UjraTolt(tagListWinData*) {}
void wmfwin_Frissit(tagListWinData*) {}
void wmfwin_Clipboard(tagListWinData*, int, int) {}
void wmfwin_VvalueCB(tagListWinData*, int, int) {}
void wmfwin_HvalueCB(tagListWinData*, int) {}
void wmfwinInputCB(tagListWinData*, XEvent*) {}
