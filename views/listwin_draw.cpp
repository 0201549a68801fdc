// Document views: drawing and input of the list windows (title index,
// subtitles, keywords, footnote list): initialisation at the first expose,
// row layout, full and partial redraws, pixel-moving scroll steps through a
// shared scratch pixmap, the current row, marks, keys, clicks, drags,
// separator dragging and drag auto-scroll. Relies on listwin.cpp for the
// records, on the arithmetic of listwin_rules.h, the engine's list
// accessors, the font catalogue or the Xft faces (metrics_xft.h) and the
// toolkit's conversions and bitmaps.
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <Xm/DrawingA.h>
#include <Xm/ScrollBar.h>
#include <Xm/Xm.h>

#include <cstring>

#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_codepage.h"
#include "toolkit/bitmap.h"
#include "toolkit/conv.h"
#include "toolkit/mdi.h"
#include "views/docwindow.h"
#include "views/fontcat.h"
#include "views/listwin.h"
#include "views/listwin_rules.h"
#include "views/metrics_xft.h"

// Draws the rows of the list windows and turns X events into scrolling, selection and marks. The
// first expose or resize after the widget is realized runs listwin_Init, which makes the contexts,
// fonts and layout and sets active; before that, redraws and input return at once. Paging,
// stepping and the wheel set the vertical bar, whose callback stores first and then shifts pixels
// or repaints. listwin_ReDraw clears, clips and colours, then hands the row to its DocWindow. The
// text buffers, clips and auto-scroll timer are shared between windows, so drawing relies on one
// row being finished before the next starts.
void listwin_lay_out(tagListWinData* w, int value);
void listwin_load_fonts(tagListWinData* w);
void listwin_scale_icons(tagListWinData* w);
void listwin_stop_autoscroll(tagListWinData* w);
void listwin_apply(tagListWinData* w, GC gc, const XGCValues* v);
void listwin_hook_list_kind(tagListWinData* w);

namespace {

// The one auto-scroll timer of all list windows and the window it serves.
struct AutoScroll {
  // Zero means no timer is pending; start_autoscroll relies on this to avoid adding a second one.
  XtIntervalId id = 0;
  tagListWinData* window = nullptr;
  int down = 0;
  int shift = 0;
} autoscroll;

// Set by listwin_Draw1Row when it drew a grey title row.
bool row_greyed = false;

// The clips of a redraw for the Xft road, which has one clip per window
// where the core road has one per context: the band redrawn (width 0: the
// whole window) and the title column of the title index.
XRectangle band_clip = {0, 0, 0, 0};
// listwin_ReDraw zeroes both widths when it ends, so a clip from one window does not reach the
// next one drawn.
XRectangle column_clip = {0, 0, 0, 0};

// The owner gets the handle, not the record, and may do anything in reply. A caller that uses w
// afterwards saves the handle first and tests alive(); with no owner procedure the answer is 0.
long notify(tagListWinData* w, unsigned msg, unsigned long lparam) {
  return w->ownerproc ? w->ownerproc(msg, (unsigned)w->handle, lparam) : 0;
}

// A negative winindex means the record no longer belongs to a window, and a changed handle means
// that it now belongs to another one. Both are tested, because a record can be taken again.
bool alive(tagListWinData* w, int handle) { return w->winindex >= 0 && w->handle == handle; }

Widget vbar_of(tagListWinData* w) { return w->mdichild ? w->mdichild->vbar : nullptr; }
Widget hbar_of(tagListWinData* w) { return w->mdichild ? w->mdichild->hbar : nullptr; }

int bar_value(Widget bar) {
  int v = 0;
  if (bar) XtVaGetValues(bar, XmNvalue, &v, NULL);
  return v;
}

}  // namespace

// Holds v within minimum to maximum - slider: with maximum 50 and slider 10, 45 becomes 40. The
// lower limit is applied last, so it wins when the slider fills the range. The final True makes
// the bar run its value-changed callback, so the scrolling has been done by the time this returns.
void listwin_set_bar(Widget bar, int v) {
  if (!bar) return;
  int old = 0, slider = 1, inc = 1, page = 1;
  XmScrollBarGetValues(bar, &old, &slider, &inc, &page);
  int mn = 0, mx = 0;
  XtVaGetValues(bar, XmNminimum, &mn, XmNmaximum, &mx, NULL);
  if (v > mx - slider) v = mx - slider;
  if (v < mn) v = mn;
  XmScrollBarSetValues(bar, v, slider, inc, page, True);
}

namespace {

XFontStruct* load(Display* d, tagFontEntry* e) {
  XFontStruct* f = e ? GetFont(d, e) : nullptr;
  return f;
}

// fontstyle caches what both contexts hold, so a repeated style costs no request. A missing bold
// or italic font falls back to the regular one. Code that sets a font in the contexts by another
// way must bring fontstyle into line, or the next call may skip a needed change.
void set_font(tagListWinData* w, int style) {
  if (style == w->fontstyle) return;
  XFontStruct* f = style == 1 ? w->boldfont : style == 2 ? w->italicfont : w->font;
  if (!f) f = w->font;
  if (f) {
    XSetFont(w->display, w->gc, f->fid);
    if (w->columngc) XSetFont(w->display, w->columngc, f->fid);
  }
  w->fontstyle = style;
}

// The Xft face of a style (1 bold, 2 italic, else regular); null on the
// core road.
XftFont* xft_face(tagListWinData* w, int style) {
  XftMetrics* xm = w->display ? XftMetrics::of(w->display) : nullptr;
  if (!xm) return nullptr;
  return xm->face(xm->select(w->fontname, 10, w->zoom, style == 1, style == 2));
}

// Common part of two rectangles. Sides that do not overlap give 0, because a negative size would
// wrap in the unsigned fields. Example: x 0 width 100 met with x -20 width 80 gives x 0 width 60.
XRectangle meet(const XRectangle& a, const XRectangle& b) {
  int x1 = a.x > b.x ? a.x : b.x, y1 = a.y > b.y ? a.y : b.y;
  int x2 = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
  int y2 = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
  XRectangle r = {(short)x1, (short)y1, (unsigned short)(x2 > x1 ? x2 - x1 : 0),
                  (unsigned short)(y2 > y1 ? y2 - y1 : 0)};
  return r;
}

// Must choose as set_font does, fallback included, since its ascent places the baseline for the
// font that the context holds.
XFontStruct* font_of(tagListWinData* w) {
  XFontStruct* f = w->fontstyle == 1 ? w->boldfont : w->fontstyle == 2 ? w->italicfont : w->font;
  return f ? f : w->font;
}

// Draws a text of at most LW_ROWTEXT bytes as an image string.
void draw_text(tagListWinData* w, GC gc, int x, int y, const char* text) {
  if (XftFont* xf = xft_face(w, w->fontstyle)) {
    if (!*text) return;
    XRectangle all = {0, 0, (unsigned short)w->width, (unsigned short)w->height};
    XRectangle c = band_clip.width ? band_clip : all;
    // The title text alone uses columngc, so it alone is held to the title column as well as to
    // the band.
    if (gc == w->columngc && column_clip.width) c = meet(c, column_clip);
    xft_clip(w->display, w->window, &c);
    // The colours are read back from the context, so the pair that listwin_ReDraw applied, or the
    // grey of a title row, holds on the Xft road too.
    XGCValues g;
    XGetGCValues(w->display, gc, GCForeground | GCBackground, &g);
    xft_draw_text(w->display, w->window, xf, g.foreground, g.background, true, x, y + xf->ascent, text,
                  (int)strlen(text));
    return;
  }
  XFontStruct* f = font_of(w);
  if (!f || !*text) return;
  XDrawImageString(w->display, w->window, gc, x, y + f->ascent, text, (int)strlen(text));
}

// Rows off the screen or past the end are skipped, so callers may pass a row that has just
// scrolled away. The band ends at rowheight - 1 because listwin_ReDraw takes inclusive corners.
void redraw_row(tagListWinData* w, int row) {
  if (row < w->first || row > w->first + w->visible - 1 || row >= w->count) return;
  int y = listwin_row_top(row, w->first, w->rowheight);
  listwin_ReDraw(w, 0, y, w->width, y + w->rowheight - 1, 0);
}

// A negative answer from row_mark leaves the row alone. Nothing is drawn here; the caller redraws
// the row.
void toggle_mark(tagListWinData* w, int row) {
  DocWindow& kind = docwindow_of(w);
  int v = kind.row_mark(w, row);
  if (v < 0) return;
  kind.set_row_mark(w, row, v ? 0 : 1);
}

// Moves the pixels of src (sx, sy, width, height) to (dx, dy) through the
// scratch pixmap, in tiles; `backwards` starts at the far end so a tile is
// never overwritten before it is read.
void move_block(tagListWinData* w, int sx, int sy, int dx, int dy, int width, int height,
                bool backwards_x, bool backwards_y) {
  if (width <= 0 || height <= 0 || !ScrollPixmap) return;
  const int TW = LISTWIN_SCROLLTILE_W, TH = LISTWIN_SCROLLTILE_H;
  // Rounds up so that the last tile may be partial: a height of 120 with tiles of 50 gives 3 rows
  // of tiles, the last one 20 high.
  int rows = (height + TH - 1) / TH, cols = (width + TW - 1) / TW;
  for (int ri = 0; ri < rows; ri++) {
    int r = backwards_y ? rows - 1 - ri : ri;
    int ty = r * TH, th = height - ty < TH ? height - ty : TH;
    for (int ci = 0; ci < cols; ci++) {
      int c = backwards_x ? cols - 1 - ci : ci;
      int tx = c * TW, tw = width - tx < TW ? width - tx : TW;
      // The source is the window itself, so covered parts would copy as rubbish; the scroll
      // callbacks come here only when unobscured is set.
      XCopyArea(w->display, w->window, ScrollPixmap, w->gc, sx + tx, sy + ty, tw, th, 0, 0);
      XCopyArea(w->display, ScrollPixmap, w->window, w->gc, 0, 0, tw, th, dx + tx, dy + ty);
    }
    XSync(w->display, False);
  }
}

// Requires a step smaller than visible, so that keep is at least 1. With 10 visible rows and first
// going from 0 to 3, keep is 7: rows 3 to 9 move to the top and the 3 rows below them are redrawn.
// Moving down copies from the bottom tile up, since source and target overlap.
void listwin_ScrollV(tagListWinData* w, int oldfirst, int newfirst) {
  int d = newfirst - oldfirst;
  int rh = w->rowheight;
  int keep = w->visible - (d < 0 ? -d : d);
  if (d > 0) {
    move_block(w, 0, LW_TOP + d * rh, 0, LW_TOP, w->width, keep * rh, false, false);
    int y0 = LW_TOP + keep * rh;
    listwin_ReDraw(w, 0, y0, w->width, LW_TOP + w->visible * rh - 1, 0);
  } else if (d < 0) {
    move_block(w, 0, LW_TOP, 0, LW_TOP - d * rh, w->width, keep * rh, false, true);
    listwin_ReDraw(w, 0, LW_TOP, w->width, LW_TOP - d * rh - 1, 0);
  }
}

// A positive d moves the picture left. With width 800 and d 100, the pixels from 100 on move to 0
// and the strip from 700 is redrawn. hoffset must already hold the new value, because the strip is
// drawn with it.
void listwin_ScrollH(tagListWinData* w, int d) {
  int keep = w->width - (d < 0 ? -d : d);
  if (d > 0) {
    move_block(w, d, 0, 0, 0, keep, w->height, false, false);
    listwin_ReDraw(w, w->width - d, 0, w->width, w->height, 0);
  } else if (d < 0) {
    move_block(w, 0, 0, -d, 0, keep, w->height, true, false);
    listwin_ReDraw(w, 0, 0, -d, w->height, 0);
  }
}

void timer_cb(XtPointer, XtIntervalId*) {
  // Xt drops a timeout once it fires, so the id is stale and must not be passed to XtRemoveTimeOut
  // by a stop during the step below.
  autoscroll.id = 0;
  tagListWinData* w = autoscroll.window;
  if (!w || w->winindex < 0 || !w->autoscrolling) return;
  int h = w->handle;
  if (autoscroll.down)
    listwin_DownKey(w, autoscroll.shift);
  else
    listwin_UpKey(w, autoscroll.shift);
  // The step notifies the owner, which may close the window or end the scrolling. The timer is set
  // again, 10 ms ahead, only if the same window is still there and still served.
  if (alive(w, h) && w->autoscrolling && autoscroll.window == w)
    autoscroll.id = XtAppAddTimeOut(XtWidgetToApplicationContext(w->mdichild->draw), 10,
                                    timer_cb, nullptr);
}

// Takes the timer over from another window if need be. When one is already pending for this
// window, the new direction and Shift state simply apply from its next tick.
void start_autoscroll(tagListWinData* w, int down, int shift) {
  if (autoscroll.window && autoscroll.window != w) listwin_stop_autoscroll(autoscroll.window);
  autoscroll.window = w;
  autoscroll.down = down;
  autoscroll.shift = shift;
  w->autoscrolling = 1;
  if (!autoscroll.id)
    autoscroll.id = XtAppAddTimeOut(XtWidgetToApplicationContext(w->mdichild->draw), 10,
                                    timer_cb, nullptr);
}

void update_size_cursor(tagListWinData* w, int x) {
  // The separator is kept in unscrolled coordinates, so the offset is taken off to get the
  // window's x. With separator 200 and hoffset 50 the line is at 150 and the cursor shows from 143
  // to 157.
  int line = w->separator - w->hoffset;
  bool near = x >= line - 7 && x <= line + 7;
  if (near && !w->sizecursorshown) {
    if (!w->sizecursor) w->sizecursor = XCreateFontCursor(w->display, XC_sb_h_double_arrow);
    XDefineCursor(w->display, w->window, w->sizecursor);
    // button_press starts a divider drag on this flag, not on its own test of the position, so the
    // zone for the cursor and the zone for the drag are the same.
    w->sizecursorshown = 1;
  } else if (!near && w->sizecursorshown) {
    XUndefineCursor(w->display, w->window);
    if (w->sizecursor) XFreeCursor(w->display, w->sizecursor);
    w->sizecursor = 0;
    w->sizecursorshown = 0;
  }
}

// Drawing the line a second time at the same x restores the pixels, provided nothing else drew
// there in between; the server grab sees to that for other clients.
void xor_line(tagListWinData* w, int x) {
  XDrawLine(w->display, w->window, w->xorgc, x, 0, x, w->height);
}

// The divider's line moved to x; it shows, and the server is held while it
// is drawn, from the drag's first motion. Holding it from the press kept
// every other client out until the release, and a release that reached the
// server as a request (XTest) then waited behind the grab for ever.
void drag_line_move(tagListWinData* w, int x) {
  if (w->dragging == LISTWIN_DRAG_PRESSED) {
    w->dragging = LISTWIN_DRAG_SHOWN;
    XGrabServer(w->display);
  } else {
    xor_line(w, w->draglastx);
  }
  // A pointer outside the window leaves the line at its last place inside, so draglastx stays a
  // position that can be drawn and erased.
  if (x > 0 && x < w->width) w->draglastx = x;
  xor_line(w, w->draglastx);
}

// The divider's drag ends with the line at x: the server is let go and the
// divider moves there.
void end_line_drag(tagListWinData* w, int x) {
  // A press without motion drew no line and took no grab, so there is neither to undo.
  if (w->dragging == LISTWIN_DRAG_SHOWN) {
    xor_line(w, w->draglastx);
    XUngrabServer(w->display);
  }
  XFreeGC(w->display, w->xorgc);
  w->xorgc = nullptr;
  w->dragging = 0;
  // A release outside the window counts as one at the last position inside.
  if (x <= 0 || x >= w->width) x = w->draglastx;
  // The divider moves by the distance dragged, not to the pointer, so a press beside the line
  // causes no jump: pressed at 203 with the line at 200 and released at 253, it goes to 250.
  w->separator += x - w->dragstartx;
  update_size_cursor(w, x);
  listwin_ReDraw(w, 0, 0, w->width, w->height, 1);
}

// The mouse wheel (buttons 4 and 5) moves the rows as the scroll bar does,
// through the bar, so the bar and the rows stay together.
void wheel(tagListWinData* w, bool down) {
  Widget bar = w->mdichild ? w->mdichild->vbar : nullptr;
  if (!bar) return;
  int value = 0, slider = 1, inc = 1, page = 1, min = 0, max = 0;
  XmScrollBarGetValues(bar, &value, &slider, &inc, &page);
  XtVaGetValues(bar, XmNminimum, &min, XmNmaximum, &max, NULL);
  // Three increments a turn, with an increment below 1 counted as 1. From value 5 with increment
  // 1, a turn up gives 2 and the next one is held at the minimum.
  int to = value + (down ? 1 : -1) * LISTWIN_WHEEL_STEPS * (inc > 0 ? inc : 1);
  if (to > max - slider) to = max - slider;
  if (to < min) to = min;
  if (to != value) XmScrollBarSetValues(bar, to, slider, inc, page, True);
}

void button_press(tagListWinData* w, XButtonEvent* e) {
  if (e->button == Button4 || e->button == Button5) {
    wheel(w, e->button == Button5);
    return;
  }
  if (e->button != Button1) return;
  if (w->dragging) end_line_drag(w, w->draglastx);  // its release was never seen
  if (docwindow_of(w).has_columns() && w->sizecursorshown) {
    XGCValues v;
    v.function = GXxor;
    // XOR with this value turns the normal background into the normal foreground and back, so the
    // line shows on plain rows and can be erased by redrawing.
    v.foreground = w->normalgcv.foreground ^ w->normalgcv.background;
    v.subwindow_mode = IncludeInferiors;
    w->xorgc = XCreateGC(w->display, w->window, GCFunction | GCForeground | GCSubwindowMode, &v);
    // The line shows, and the server is held for its drawing, only once the
    // pointer moves: a click grabs nothing (see drag_line_move).
    w->dragstartx = w->draglastx = e->x;
    w->dragging = LISTWIN_DRAG_PRESSED;
    return;
  }
  // This test comes before the selection code. The first click has already made its row current,
  // so the second press opens current without looking up a row again.
  if (listwin_is_double(e->time, e->x, e->y, w->clicktime, w->clickx, w->clicky)) {
    w->clicktime = e->time;
    notify(w, WM_LST_OPENROW, (unsigned long)w->current);
    return;
  }
  w->clicktime = e->time;
  w->clickx = e->x;
  w->clicky = e->y;
  // Cleared before the row is looked up, so a press below the last row leaves no anchor; a drag
  // from there selects the first row it reaches without marking it.
  w->anchor = -1;
  w->direction = 0;
  int row = listwin_row_at(e->y, w->first, w->rowheight, w->visible, w->count);
  if (row < 0) return;
  w->anchor = row;
  if (row != w->current) {
    listwin_SelectRow(w, row);
    notify(w, WM_LST_CURCHANGE, (unsigned long)row);
  }
}

void button_release(tagListWinData* w, XButtonEvent* e) {
  // Any button's release ends a drag and the auto-scroll: neither may
  // outlive the buttons.
  if (w->dragging) {
    end_line_drag(w, e->x);
    return;
  }
  if (w->autoscrolling) {
    listwin_stop_autoscroll(w);
    return;
  }
  if (e->button != Button1) return;
  // Marking by click happens at the release and needs Shift; the selection and its notice to the
  // owner belong to the press.
  if (docwindow_of(w).marks_rows() && (e->state & ShiftMask)) {
    int row = listwin_row_at(e->y, w->first, w->rowheight, w->visible, w->count);
    if (row < 0) return;
    toggle_mark(w, row);
    int old = w->current;
    listwin_SelectRow(w, row);
    if (old == row) redraw_row(w, row);
  }
}

void motion(tagListWinData* w, XMotionEvent* e) {
  if (!(e->state & Button1Mask)) {
    // The button is up and its release was never seen here: what it held
    // ends now.
    if (w->dragging) end_line_drag(w, w->draglastx);
    if (w->autoscrolling) listwin_stop_autoscroll(w);
    // With no button held, motion serves only to show or hide the divider cursor.
    if (docwindow_of(w).has_columns() && !w->dragging) update_size_cursor(w, e->x);
    return;
  }
  if (w->dragging) {
    drag_line_move(w, e->x);
    return;
  }
  if (w->autoscrolling) {
    // While the timer runs, motion selects nothing. A pointer that goes round to the side of the
    // window, level with the rows, ends the scrolling; one that comes back in is handled by
    // EnterNotify.
    if (e->y >= 0 && e->y <= w->height - 2 && (e->x < 0 || e->x >= w->width))
      listwin_stop_autoscroll(w);
    return;
  }
  int row = listwin_row_at(e->y, w->first, w->rowheight, w->visible, w->count);
  if (row < 0 || row == w->current) return;
  if (docwindow_of(w).marks_rows() && w->anchor >= 0) {
    int start, step;
    // A quick drag can pass several rows between two motion events, so the whole run of rows is
    // flipped, not just the one under the pointer. The last direction goes in so that a turn of
    // the drag can be told from going on.
    int n = listwin_drag_range(w->anchor, w->direction, row, &start, &step);
    for (int i = 0, r = start; i < n; i++, r += step) {
      toggle_mark(w, r);
      // The current row is left out because listwin_SelectRow below redraws it as the previous
      // row.
      if (r != w->current) redraw_row(w, r);
    }
    w->direction = step;
  }
  listwin_SelectRow(w, row);
  notify(w, WM_LST_CURCHANGE, (unsigned long)row);
  // The anchor follows the pointer, so the next motion deals with the rows from here on and not
  // with the whole drag again.
  w->anchor = row;
}

void key_press(tagListWinData* w, XKeyEvent* e) {
  // XLookupKeysym takes the keysym by index and ignores the modifiers, so an arrow pressed with
  // Shift is still found as an arrow and Shift is passed on separately. Index 1 is tried for keys
  // whose useful meaning is the shifted one.
  int key = listwin_key_of(XLookupKeysym(e, 0));
  if (key == LWK_NONE) key = listwin_key_of(XLookupKeysym(e, 1));
  int shift = (e->state & ShiftMask) ? 1 : 0;
  switch (key) {
    case LWK_OPEN: notify(w, WM_LST_OPENROW, (unsigned long)w->current); break;
    case LWK_DOWN: listwin_DownKey(w, shift); break;
    case LWK_UP: listwin_UpKey(w, shift); break;
    case LWK_LEFT:
    case LWK_RIGHT: {
      Widget h = hbar_of(w);
      if (!h) break;
      int v = 0, slider = 1, inc = 1, page = 1, mx = 0;
      XmScrollBarGetValues(h, &v, &slider, &inc, &page);
      XtVaGetValues(h, XmNmaximum, &mx, NULL);
      // Only the bar is set; its callback changes hoffset and moves the picture.
      listwin_set_bar(h, key == LWK_LEFT ? listwin_left_value(v, inc)
                                   : listwin_right_value(v, inc, mx, slider));
      break;
    }
    case LWK_HOME:
    case LWK_END:
    case LWK_NEXT:
    case LWK_PRIOR: {
      int h = w->handle;
      int oldfirst = w->first;
      int nf = listwin_page_first(key, w->first, w->visible, w->count);
      // The new current row is worked out from the old and new first rows, so oldfirst has to be
      // saved before the bar's callback overwrites first.
      int nc = listwin_keep_place(w->current, oldfirst, nf, w->visible);
      // The bar goes before the selection: redraw_row skips rows outside the range that starts at
      // first, so the new row must already be on screen.
      listwin_set_bar(vbar_of(w), nf);
      if (!alive(w, h) || nc < 0 || nc >= w->count) break;
      listwin_SelectRow(w, nc);
      notify(w, WM_LST_CURCHANGE, (unsigned long)nc);
      break;
    }
    default: break;
  }
}

void expose_cb(Widget, XtPointer client, XtPointer call) {
  tagListWinData* w = (tagListWinData*)client;
  if (w->winindex < 0) return;
  if (w->needinit) listwin_Init(w);
  XmDrawingAreaCallbackStruct* cbs = (XmDrawingAreaCallbackStruct*)call;
  XEvent* ev = cbs ? cbs->event : nullptr;
  // A call without an Expose event carries no rectangle, so the whole window is drawn.
  if (!ev || ev->type != Expose) {
    listwin_ReDraw(w, 0, 0, w->width, w->height, 1);
    return;
  }
  XExposeEvent* e = &ev->xexpose;
  // Corners are inclusive, and the rectangles of a run are joined into one box. 100 by 20 at (0,0)
  // and 100 by 20 at (50,40) give (0,0) to (149,59), which is drawn once when count reaches 0.
  int x1 = e->x + e->width - 1, y1 = e->y + e->height - 1;
  if (!w->exposing) {
    w->ex0 = e->x;
    w->ey0 = e->y;
    w->ex1 = x1;
    w->ey1 = y1;
    w->exposing = 1;
  } else {
    if (e->x < w->ex0) w->ex0 = e->x;
    if (e->y < w->ey0) w->ey0 = e->y;
    if (x1 > w->ex1) w->ex1 = x1;
    if (y1 > w->ey1) w->ey1 = y1;
  }
  if (e->count == 0) {
    w->exposing = 0;
    listwin_ReDraw(w, w->ex0, w->ey0, w->ex1, w->ey1, 0);
  }
}

void resize_cb(Widget, XtPointer client, XtPointer) {
  tagListWinData* w = (tagListWinData*)client;
  if (w->winindex < 0) return;
  // The first resize also sets the horizontal bar for the size it brings.
  if (w->needinit) listwin_Init(w);
  // needinit is still set if the widget was not realized; there is then no layout to adjust.
  if (!w->needinit) listwin_ReSize(w);
}

}  // namespace

// gcvmask decides which fields of the pair are taken, so the pairs need valid values in those
// fields only.
void listwin_apply(tagListWinData* w, GC gc, const XGCValues* v) {
  if (gc && w->display) XChangeGC(w->display, gc, (unsigned long)w->gcvmask, const_cast<XGCValues*>(v));
}

// Clears the window's own flag in any case, but touches the timer only if it serves this window,
// so closing one window does not stop the scrolling of another.
void listwin_stop_autoscroll(tagListWinData* w) {
  w->autoscrolling = 0;
  if (autoscroll.window == w) {
    if (autoscroll.id) XtRemoveTimeOut(autoscroll.id);
    autoscroll.id = 0;
    autoscroll.window = nullptr;
  }
}

// Has to run before listwin_scale_icons and listwin_lay_out, since both use the row height that
// may be set here.
void listwin_load_fonts(tagListWinData* w) {
  w->font = load(w->display, w->fontentry);
  if (!w->font) w->font = tk_load_latin2_fixed(w->display);
  bool styled = docwindow_of(w).styled_rows();
  if (styled) {
    w->boldfont = load(w->display, w->boldfontentry);
    w->italicfont = load(w->display, w->italicfontentry);
  }
  // On the Xft road the rows are as high as its faces.
  if (XftFont* f = xft_face(w, 0)) {
    // The tallest face in use decides, so changing style does not cut letters: regular 13 + 4 and
    // bold 14 + 4 give rows of 18.
    int h = f->ascent + f->descent;
    for (int style = 1; styled && style <= 2; style++)
      if (XftFont* o = xft_face(w, style))
        if (o->ascent + o->descent > h) h = o->ascent + o->descent;
    w->rowheight = h;
  }
}

// Frees the previous copies first, so it can be repeated when the row height changes. iconwidth
// ends as the widest icon, or 0 when none could be made.
void listwin_scale_icons(tagListWinData* w) {
  if (!docwindow_of(w).has_columns() || !w->display) return;
  Pixmap* dst[3] = {&w->datedicon, &w->euicon, &w->gazetteicon};
  Pixmap src[3] = {IdogepPixmap, EuvaltPixmap, KzlcdPixmap};
  w->iconwidth = 0;
  for (int i = 0; i < 3; i++) {
    if (*dst[i]) XFreePixmap(w->display, *dst[i]);
    *dst[i] = 0;
    int width = 0;
    if (src[i]) *dst[i] = StretchBlt(w->display, src[i], -1, w->rowheight, &width);
    if (*dst[i] && width > w->iconwidth) w->iconwidth = width;
  }
}

void listwin_lay_out(tagListWinData* w, int value) {
  LwLayout l;
  listwin_layout(w->height, w->rowheight, w->count, value, &l);
  w->visible = l.visible;
  // Setting resources on a Motif scroll bar does not run its value-changed callback, so first is
  // stored here directly. Range, slider and value go in one call because Motif checks them against
  // each other.
  w->first = l.first;
  if (Widget v = vbar_of(w))
    XtVaSetValues(v, XmNminimum, 0, XmNmaximum, l.maximum, XmNsliderSize, l.slider,
                  XmNpageIncrement, l.pageinc, XmNincrement, 1, XmNvalue, l.first, NULL);
}

void listwin_Init(tagListWinData* w) {
  Widget draw = w->mdichild ? w->mdichild->draw : nullptr;
  // Leaving needinit set makes the next expose or resize try again.
  if (!draw || !XtIsRealized(draw)) return;
  w->needinit = 0;
  w->display = XtDisplay(draw);
  w->window = XtWindow(draw);
  w->screen = DefaultScreen(w->display);
  XSetWindowAttributes a;
  // With ForgetGravity the server discards the contents at a resize and exposes the window again,
  // so listwin_ReSize need not draw.
  a.bit_gravity = ForgetGravity;
  XChangeWindowAttributes(w->display, w->window, CWBitGravity, &a);
  Dimension dw = 0, dh = 0;
  XtVaGetValues(draw, XmNwidth, &dw, XmNheight, &dh, NULL);
  w->width = dw;
  w->height = dh;
  listwin_load_fonts(w);
  XGCValues v = w->normalgcv;
  // Without this, each XCopyArea of a scroll step or an icon would send back a GraphicsExpose or
  // NoExpose event.
  v.graphics_exposures = False;
  unsigned long mask = GCForeground | GCBackground | GCGraphicsExposures;
  if (w->font) {
    v.font = w->font->fid;
    mask |= GCFont;
  }
  w->gc = XCreateGC(w->display, w->window, mask, &v);
  if (docwindow_of(w).has_columns()) {
    w->columngc = XCreateGC(w->display, w->window, mask, &v);
    // Style 3 means the regular font, which both contexts have just been made with, so set_font
    // has nothing to do for a first regular row.
    w->fontstyle = 3;
    listwin_scale_icons(w);
  }
  // Normal rows are not filled when drawn; they rely on the cleared window already having the
  // normal background.
  XtVaSetValues(draw, XmNbackground, w->normalgcv.background, XmNforeground,
                w->normalgcv.foreground, NULL);
  listwin_lay_out(w, w->first);
  w->active = 1;
  // The owner hears of the window once it can be drawn and asked about.
  if (w->firstexpose) {
    w->firstexpose = 0;
    int h = w->handle;
    notify(w, WM_LST_SHOW, 0);
    if (alive(w, h)) notify(w, WM_LST_ACTIVATE, 0);
  }
}

void listwin_ReSize(tagListWinData* w) {
  if (w->count == 0 || !w->mdichild) return;
  Dimension dw = 0, dh = 0;
  XtVaGetValues(w->mdichild->draw, XmNwidth, &dw, XmNheight, &dh, NULL);
  w->width = dw;
  w->height = dh;
  listwin_lay_out(w, w->first);
  // Widening the window may leave the old offset too far right, so it is pulled back to LW_HMAX -
  // width, or to 0 if the window is wider than that.
  int top = LW_HMAX - w->width;
  if (top < 0) top = 0;
  if (w->hoffset > top) w->hoffset = top;
  if (Widget h = hbar_of(w)) {
    // The slider size must be at least 1 and no more than the range, whatever the window's width.
    int width = w->width ? w->width : 1;
    if (width > LW_HMAX) width = LW_HMAX;
    // One arrow step is an eighth of the width, at least 1: a width of 800 gives 100.
    XtVaSetValues(h, XmNmaximum, LW_HMAX, XmNsliderSize, width, XmNpageIncrement, width,
                  XmNincrement, width / 8 < 1 ? 1 : width / 8, XmNvalue, w->hoffset, NULL);
  }
}

void listwin_ReDraw(tagListWinData* w, int x0, int y0, int x1, int y1, int full) {
  if (!w->active || !w->gc) return;
  if (w->count == 0) {
    XClearWindow(w->display, w->window);
    return;
  }
  // The row at the top comes from the bar when there is one; w->first serves windows without a
  // bar.
  int first = vbar_of(w) ? bar_value(vbar_of(w)) : w->first;
  int from, to;
  if (full) {
    XClearWindow(w->display, w->window);
    from = first;
    to = first + w->visible - 1;
    if (to > w->count - 1) to = w->count - 1;
  } else {
    // An empty band must stop here, because XClearArea reads a width or height of 0 as reaching to
    // the window's edge.
    if (x1 < x0 || y1 < y0) return;
    XClearArea(w->display, w->window, x0, y0, (unsigned)(x1 - x0 + 1), (unsigned)(y1 - y0 + 1),
               False);
    XRectangle r = {(short)x0, (short)y0, (unsigned short)(x1 - x0 + 1),
                    (unsigned short)(y1 - y0 + 1)};
    // Rows that merely touch the band are drawn whole, so the clip must match the area just
    // cleared; otherwise text would be drawn over uncleared pixels.
    XSetClipRectangles(w->display, w->gc, 0, 0, &r, 1, Unsorted);
    band_clip = r;
    listwin_rows_of_band(y0, y1, first, w->rowheight, w->visible, w->count, &from, &to);
  }
  DocWindow& kind = docwindow_of(w);
  if (kind.has_columns() && w->columngc) {
    // Starts at -hoffset so that it scrolls with the rows, and stops a long title from running
    // into the second column.
    XRectangle r = {(short)-w->hoffset, 0, (unsigned short)listwin_column_width(w->separator),
                    (unsigned short)w->height};
    XSetClipRectangles(w->display, w->columngc, 0, 0, &r, 1, Unsorted);
    column_clip = r;
  }
  // The order matters: listwin_row_state returns an index into this array, with 0 for a plain row.
  const XGCValues* pairs[4] = {&w->normalgcv, &w->currentgcv, &w->markedgcv, &w->curmarkedgcv};
  // Holds the state that the contexts were last set for, so runs of like rows need no new colours;
  // -1 matches no state and forces them to be set.
  int prev = -1;
  for (int k = from; k <= to; k++) {
    int y = listwin_row_top(k, first, w->rowheight);
    bool marked = kind.row_mark(w, k) > 0;
    int s = listwin_row_state(k == w->current, marked);
    if (s != prev) {
      if (w->columngc) listwin_apply(w, w->columngc, pairs[s]);
      if (s == 0) listwin_apply(w, w->gc, pairs[0]);
    }
    if (s != 0) {
      // Filling uses the foreground, so the pair's background is put there for the bar and the
      // whole pair is applied afterwards for the text.
      XSetForeground(w->display, w->gc, pairs[s]->background);
      XFillRectangle(w->display, w->window, w->gc, 0, y, w->width, (unsigned)w->rowheight);
      listwin_apply(w, w->gc, pairs[s]);
    }
    prev = s;
    row_greyed = false;
    listwin_Draw1Row(w, k, y, -w->hoffset);
    // A grey title changed the foregrounds for its own row only.
    if (row_greyed) prev = -1;
  }
  // The context goes back to the normal pair, and further down to no clip, because move_block
  // copies with it and a leftover clip would cut the copy.
  listwin_apply(w, w->gc, &w->normalgcv);
  if (w->columngc) {
    listwin_apply(w, w->columngc, &w->normalgcv);
    XSetClipMask(w->display, w->columngc, None);
  }
  if (kind.has_columns()) {
    // Drawn after the rows, whose fills would cover it, and before the clip is dropped, so a
    // partial redraw leaves the rest of the line alone.
    int x = w->separator - w->hoffset;
    XDrawLine(w->display, w->window, w->gc, x, 0, x, w->height);
  }
  XSetClipMask(w->display, w->gc, None);
  if (band_clip.width || column_clip.width) xft_clip(w->display, w->window, nullptr);
  band_clip.width = column_clip.width = 0;
}

void listwin_Draw1Row(tagListWinData* w, int row, int y, int x) {
  docwindow_of(w).draw_row(w, row, y, x);
}

void listwin_draw_title_row(tagListWinData* w, int row, int y, int x) {
  char* title = nullptr;
  char* extra = nullptr;
  int style = 3, dated = 0;
  // A failed call or a missing second text leaves the row blank apart from its background.
  if (xl_cimmut_text(w->mt, row, &title, &extra, &style, &dated) != 0 || !extra) return;
  // The engine's buffers last until its next call: copy before asking more.
  listwin_cut(convbuf, title);
  listwin_cut(convbuf0, extra);
  set_font(w, style == 1 ? 1 : style == 2 ? 2 : 3);
  if (style == 4 || style == 5) {
    XSetForeground(w->display, w->gc, w->greygcv.foreground);
    XSetForeground(w->display, w->columngc, w->greygcv.foreground);
    // Tells listwin_ReDraw that the contexts no longer match the row's state, so it applies the
    // pair again for the next row.
    row_greyed = true;
  }
  Pixmap icon = 0;
  // One icon fits in a row, so the first test that holds wins; a dated row that is also flagged by
  // either call shows that call's icon.
  if (xl_cimmut_iseuchng(w->mt, row) == 1)
    icon = w->euicon;
  else if (xl_cimmut_iskzlcd(w->mt, row) == 1)
    icon = w->gazetteicon;
  else if (dated)
    icon = w->datedicon;
  if (icon && w->iconwidth > 0)
    XCopyArea(w->display, icon, w->window, w->gc, 0, 0, (unsigned)w->iconwidth,
              (unsigned)w->rowheight, x, y);
  YConv(ConvStr(convbuf));
  YConv(ConvStr(convbuf0));
  // The icon's width is left free in rows without an icon too, so titles line up: with iconwidth
  // 16 they start at x + 17.
  draw_text(w, w->columngc, x + w->iconwidth + 1, y, convbuf);
  draw_text(w, w->gc, x + w->separator + 8, y, convbuf0);
}

void listwin_draw_subtitle_row(tagListWinData* w, int row, int y, int x) {
  int level = 0;
  // The text is copied out, shortened to fit, because the conversions below change it in place and
  // the pointer belongs to the engine.
  listwin_cut(convbuf, xl_text_alcimstr(w->mt, row, &level, 1));
  YConv(ConvStr(convbuf));
  draw_text(w, w->gc, x + level * LW_INDENT, y, convbuf);
}

void listwin_draw_keyword_row(tagListWinData* w, int row, int y, int x) {
  int level = 0;
  listwin_cut(convbuf, xl_text_tszstr(w->mt, row, &level));
  ConvStr(convbuf);
  draw_text(w, w->gc, x + level * LW_INDENT, y, convbuf);
}

void listwin_draw_footnote_row(tagListWinData* w, int row, int y, int x) {
  // The first 374 characters, as code points for the engine's converter.
  static int wide[LW_ROWTEXT + 1];
  // Emptied first, so a call that writes nothing gives an empty row and not the text of the row
  // before.
  bigconvbuf[0] = 0;
  xl_text_lbjstrW(w->mt, row, bigconvbuf);
  int n = 0;
  for (; n < LW_ROWTEXT && bigconvbuf[n]; n++) wide[n] = (int)bigconvbuf[n];
  wide[n] = 0;
  xl_convert_unicode2ansi(wide, convbuf, 0);
  draw_text(w, w->gc, x, y, convbuf);
}

// Changes current before drawing, so both the new and the old row are drawn in their new state. It
// neither checks the row's range nor tells the owner; callers do both where needed.
void listwin_SelectRow(tagListWinData* w, int row) {
  if (w->count == 0) return;
  int prev = w->current;
  w->current = row;
  redraw_row(w, row);
  if (prev != row) redraw_row(w, prev);
}

void listwin_DownKey(tagListWinData* w, int shift) {
  int h = w->handle;
  if (shift && docwindow_of(w).marks_rows() && w->count > 0) {
    // Shift marks the row being left, not the one moved to, so holding it while stepping marks the
    // rows passed over.
    toggle_mark(w, w->current);
    redraw_row(w, w->current);
  }
  int mx = w->count;
  if (Widget v = vbar_of(w)) XtVaGetValues(v, XmNmaximum, &mx, NULL);
  LwStep s = listwin_down_step(w->current, w->count, w->first, w->visible, mx);
  if (s.current < 0) return;
  // Scrolling comes first so that the new row is on screen when selected. A negative scrollto
  // means the row is already visible.
  if (s.scrollto >= 0) listwin_set_bar(vbar_of(w), s.scrollto);
  if (!alive(w, h)) return;
  listwin_SelectRow(w, s.current);
  notify(w, WM_LST_CURCHANGE, (unsigned long)s.current);
  if (!alive(w, h)) return;
  // Kept up here as in a mouse drag, so that keys and mouse share one anchor: a step from anchor 4
  // to row 5 sets direction 1.
  w->direction = s.current > w->anchor ? 1 : -1;
  w->anchor = s.current;
}

// Mirrors listwin_DownKey in its order of steps and its alive tests; a change to one is likely to
// be needed in the other.
void listwin_UpKey(tagListWinData* w, int shift) {
  int h = w->handle;
  if (shift && docwindow_of(w).marks_rows() && w->count > 0) {
    toggle_mark(w, w->current);
    redraw_row(w, w->current);
  }
  int mx = w->count;
  if (Widget v = vbar_of(w)) XtVaGetValues(v, XmNmaximum, &mx, NULL);
  LwStep s = listwin_up_step(w->current, w->count, w->first, w->visible, mx);
  if (s.current < 0) return;
  if (s.scrollto >= 0) listwin_set_bar(vbar_of(w), s.scrollto);
  if (!alive(w, h)) return;
  listwin_SelectRow(w, s.current);
  notify(w, WM_LST_CURCHANGE, (unsigned long)s.current);
  if (!alive(w, h)) return;
  w->direction = s.current > w->anchor ? 1 : -1;
  w->anchor = s.current;
}

void listwin_Destroy(tagListWinData* w) {
  // The text kinds and the picture release what their own modules made
  // (contexts, the row ring, timers) first.
  docwindow_of(w).destroy(w);
  // The grab exists only in the shown state. Left in place, it would keep other clients locked out
  // after the window has gone.
  if (w->dragging == LISTWIN_DRAG_SHOWN && w->display) XUngrabServer(w->display);
  w->dragging = 0;
  if (w->xorgc) XFreeGC(w->display, w->xorgc);
  w->xorgc = nullptr;
  // Must come while the display and window id are still in the record, as both are needed to find
  // what Xft holds for this window.
  if (w->display && w->window) xft_release(w->display, w->window);
  if (w->gc) XFreeGC(w->display, w->gc);
  if (w->columngc) XFreeGC(w->display, w->columngc);
  w->gc = w->columngc = nullptr;
  Pixmap* icons[3] = {&w->datedicon, &w->euicon, &w->gazetteicon};
  for (Pixmap* p : icons) {
    if (*p && w->display) XFreePixmap(w->display, *p);
    *p = 0;
  }
  if (w->sizecursor && w->display) XFreeCursor(w->display, w->sizecursor);
  w->sizecursor = 0;
  w->sizecursorshown = 0;
  // Stops the shared timer from keeping a pointer to this record.
  listwin_stop_autoscroll(w);
  w->active = 0;
}

void listwin_VvalueCB(Widget, XtPointer client, XtPointer call) {
  tagListWinData* w = (tagListWinData*)client;
  XmScrollBarCallbackStruct* cbs = (XmScrollBarCallbackStruct*)call;
  if (w->winindex < 0 || w->count == 0 || !cbs) return;
  int old = w->first;
  int value = cbs->value;
  // Stored even while the window is inactive, since listwin_Init lays the rows out from first.
  w->first = value;
  if (!w->active) return;
  int d = value - old;
  if (d == 0) return;
  // Shifting needs an uncovered window and at least one row that stays: with 10 visible rows,
  // steps up to 9 shift pixels and a step of 10 repaints.
  if (w->unobscured && (d < 0 ? -d : d) <= w->visible - 1)
    listwin_ScrollV(w, old, value);
  else
    listwin_ReDraw(w, 0, 0, w->width, w->height, 1);
}

void listwin_HvalueCB(Widget bar, XtPointer client, XtPointer call) {
  tagListWinData* w = (tagListWinData*)client;
  XmScrollBarCallbackStruct* cbs = (XmScrollBarCallbackStruct*)call;
  if (w->winindex < 0 || w->count == 0 || !cbs) return;
  int slider = 1;
  XtVaGetValues(bar, XmNsliderSize, &slider, NULL);
  int d = cbs->value - w->hoffset;
  w->hoffset = cbs->value;
  if (!w->active || d == 0) return;
  // The slider is as long as the window is wide, up to LW_HMAX, so this asks for at least one
  // column of pixels that stays on screen.
  if (w->unobscured && (d < 0 ? -d : d) <= slider - 1)
    listwin_ScrollH(w, d);
  else
    listwin_ReDraw(w, 0, 0, w->width, w->height, 1);
}

void listwin_EventHandler(Widget, XtPointer client, XEvent* ev, Boolean*) {
  tagListWinData* w = (tagListWinData*)client;
  if (w->winindex < 0 || !w->active) return;
  switch (ev->type) {
    case KeyPress: key_press(w, &ev->xkey); break;
    case ButtonPress: button_press(w, &ev->xbutton); break;
    case ButtonRelease: button_release(w, &ev->xbutton); break;
    case MotionNotify: motion(w, &ev->xmotion); break;
    case LeaveNotify: {
      XCrossingEvent* e = &ev->xcrossing;
      // Crossings caused by grabs have another mode and are ignored, and so is leaving during a
      // divider drag, where the pointer may go outside.
      if (e->mode != NotifyNormal || !(e->state & Button1Mask) || w->dragging) break;
      if (e->detail != NotifyAncestor && e->detail != NotifyInferior &&
          e->detail != NotifyNonlinear)
        break;
      int shift = (e->state & ShiftMask) ? 1 : 0;
      // Leaving by the bottom scrolls down and by the top scrolls up; leaving by a side in between
      // starts nothing.
      if (e->y > w->height - 2)
        start_autoscroll(w, 1, shift);
      else if (e->y < 2)
        start_autoscroll(w, 0, shift);
      break;
    }
    case EnterNotify: {
      XCrossingEvent* e = &ev->xcrossing;
      if (e->mode == NotifyNormal &&
          (e->detail == NotifyAncestor || e->detail == NotifyInferior ||
           e->detail == NotifyNonlinear))
        listwin_stop_autoscroll(w);
      break;
    }
    default: break;
  }
}

// Needs the child's drawing area to exist but not to be realized, as the X side waits for
// listwin_Init. The record itself is the client data, so the handlers test winindex before using
// it.
void listwin_hook_list_kind(tagListWinData* w) {
  MDIChild_tag* c = w->mdichild;
  XtAddCallback(c->draw, XmNexposeCallback, expose_cb, w);
  XtAddCallback(c->draw, XmNresizeCallback, resize_cb, w);
  // Motion is asked for without a button as well, because the divider cursor follows the bare
  // pointer and a release that was missed is noticed from it.
  XtAddEventHandler(c->draw,
                    KeyPressMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                        LeaveWindowMask | PointerMotionMask | Button1MotionMask,
                    False, listwin_EventHandler, w);
  // Motif calls this list in place of the separate increment and page callbacks when those are not
  // set, so arrows and page clicks arrive here too.
  if (c->vbar) XtAddCallback(c->vbar, XmNvalueChangedCallback, listwin_VvalueCB, w);
  if (c->hbar) XtAddCallback(c->hbar, XmNvalueChangedCallback, listwin_HvalueCB, w);
}
