// Windowing toolkit: owner-drawn lists and colour boxes (see dlgodlb.h).
// Only visible rows are asked of the provider; a small scroll copies the
// still visible rows through a back-buffer pixmap and draws only the rows
// that came into view. Relies on Xlib/Motif, toolkit/dialog, toolkit/conv.
#include "toolkit/dlgodlb.h"

#include <Xm/Xm.h>
#include <Xm/DrawingA.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/tkerr.h"

namespace {

// Horizontal scroll range in pixels; it also serves as the right edge of the last column, which
// has no separator to end it.
const int kHMax = 2000;
const int kDoubleClickMs = 499;

[[noreturn]] void fatal2(const char* fn, const char* what) {
  FatalErr((std::string(fn) + ": " + what).c_str());
}

// Looks the control up by linear search and returns a pointer into the dialog's own array, so
// callers change the live entry. No match ends the program through fatal2, so callers need no null
// test.
ODListRegister_tag* od_or_die(int dlg, int id, const char* fn) {
  DialogData_tag* d = dlg_find_or_die(dlg, fn, "dialog cannot found for specified ID");
  for (int i = 0; i < d->nodlists; i++)
    if (d->odlists[i].id == id) return &d->odlists[i];
  fatal2(fn, "ODListBox-control cannot found for specified CID");
}

// Packs the code into the high 16 bits and low into the low 16: DLG_N_CHAR (6) with character 65
// gives 0x00060041. A selection change first sends a parent-notify message as if the mouse button
// had gone down. Nothing is sent once the client has no dialog or when the list has no procedure.
void notify(ODListRegister_tag* o, int code, int low) {
  DlgClient* c = o->client;
  if (!c || !c->dialog || !o->procedure) return;
  if (code == DLG_N_SELCHANGE)
    o->procedure(DLG_MSG_PARENTNOTIFY, DLG_MSG_LBUTTONDOWN, (unsigned long)(long)o->id);
  o->procedure(DLG_MSG_COMMAND, (unsigned)(int)o->id,
               ((unsigned long)(code & 0xFFFF) << 16) | (unsigned long)(low & 0xFFFF));
}

// The rows go by the glyphs' full height: the field font's accents stand
// above its nominal ascent, and a row drawn later would wipe them.
int ink_ascent(ODListRegister_tag* o) {
  // Takes the larger of the nominal ascent and the tallest glyph. The 11 here and the 13 in
  // line_height stand in while no font is loaded.
  return o->font ? std::max<int>(o->font->ascent, o->font->max_bounds.ascent) : 11;
}

// Row pitch in pixels, used for drawing, hit testing and scrolling alike. It is at least 1 because
// callers divide by it.
int line_height(ODListRegister_tag* o) {
  int h = o->font ? ink_ascent(o) + std::max<int>(o->font->descent, o->font->max_bounds.descent) : 13;
  return h > 0 ? h : 1;
}

// The vertical bar counts in rows, so its value is the index of the top row and its slider size is
// the number of rows in view.
int vvalue(ODListRegister_tag* o) {
  int v = 0;
  XtVaGetValues(o->vbar, XmNvalue, &v, NULL);
  return v;
}
int vslider(ODListRegister_tag* o) {
  int s = 1;
  XtVaGetValues(o->vbar, XmNsliderSize, &s, NULL);
  return s;
}
int hvalue(ODListRegister_tag* o) {
  int v = 0;
  XtVaGetValues(o->hbar, XmNvalue, &v, NULL);
  return v;
}

// Marks are a bitmap, one bit per row: row 10 is bit 2 of byte 1. Without a bitmap, or for a row
// outside it, the answer is false.
bool marked(ODListRegister_tag* o, int row) {
  return o->marks && row >= 0 && row / 8 < o->markbytes && (o->marks[row / 8] >> (row % 8)) & 1;
}
void toggle_mark(ODListRegister_tag* o, int row) {
  if (o->marks && row >= 0 && row / 8 < o->markbytes) o->marks[row / 8] ^= (1 << (row % 8));
}

Pixel fg_of(ODListRegister_tag* o) {
  Pixel p = 0;
  XtVaGetValues(o->draw, XmNforeground, &p, NULL);
  return p;
}
Pixel bg_of(ODListRegister_tag* o) {
  Pixel p = 0;
  XtVaGetValues(o->draw, XmNbackground, &p, NULL);
  return p;
}

int area_width(ODListRegister_tag* o) {
  Dimension w = 0;
  XtVaGetValues(o->draw, XmNwidth, &w, NULL);
  return w;
}
int area_height(ODListRegister_tag* o) {
  Dimension h = 0;
  XtVaGetValues(o->draw, XmNheight, &h, NULL);
  return h;
}

// Column k's left edge and clip right edge for horizontal value h.
void column_edges(ODListRegister_tag* o, int k, int h, int* left, int* right) {
  *left = k == 0 ? -h : o->sep[k - 1] - h + 4;
  *right = k < o->nsep ? o->sep[k] - h - 4 : kHMax - h;
}

// Paints one column of one row, asking the provider for the row again for each column. The
// baseline is ink ascent + 2 + (row - top) * line height: with ascent 11, line height 13, top 3
// and row 5 it is 39, and the row covers pixels 28 to 40. A null row draws nothing, a null column
// draws as empty text.
void draw_cell(ODListRegister_tag* o, int row, int k, int top) {
  if (!o->provider) return;
  char** cols = o->provider(row);
  if (!cols) return;
  const char* text = cols[k] ? cols[k] : "";
  std::string s = dlg_shown_text(text, 399);
  int h = hvalue(o);
  int left, right;
  column_edges(o, k, h, &left, &right);
  int lh = line_height(o);
  int base = ink_ascent(o) + 2 + (row - top) * lh;
  // With style bit 8 the highlight shows the marked rows and the current row gets a dashed frame
  // instead; without it the highlight is the current row.
  bool hl = (o->style & 8) ? marked(o, row) : row == o->current;
  Pixel fg = fg_of(o), bg = bg_of(o);
  // A column scrolled or squeezed to nothing can have right below left; the width is held at 0
  // because a negative one would wrap to a huge unsigned value.
  XRectangle clip = {(short)left, 0, (unsigned short)std::max(0, right - left),
                     (unsigned short)area_height(o)};
  XSetClipRectangles(o->display, o->gc, 0, 0, &clip, 1, Unsorted);
  XSetForeground(o->display, o->gc, hl ? fg : bg);
  // The rectangle spans the whole area, but the clip set above limits it to this column.
  XFillRectangle(o->display, o->window_id, o->gc, 0, base - ink_ascent(o), area_width(o), lh);
  XSetForeground(o->display, o->gc, hl ? bg : fg);
  // Pieces between tabs start 20 pixels apart.
  int x = left;
  size_t start = 0;
  // The test allows start to equal the length, so text ending in a tab yields one last empty piece
  // and leaves through the npos break. For "a\tb" the a is drawn at left and the b at left + 20,
  // whatever the width of a.
  while (start <= s.size()) {
    size_t tab = s.find('\t', start);
    std::string piece = s.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    if (!piece.empty())
      XDrawString(o->display, o->window_id, o->gc, x, base, piece.c_str(), (int)piece.size());
    if (tab == std::string::npos) break;
    x += 20;
    start = tab + 1;
  }
  // The frame below crosses the column borders, and later drawing shares this GC, so the column
  // clip must go.
  XSetClipMask(o->display, o->gc, None);
  // The frame is drawn again with each column, since filling the next column wipes the part of it
  // that lies there. A solid line in the background colour comes first so that the dashes show on
  // a highlighted row too.
  if ((o->style & 8) && row == o->current) {
    int y = base - ink_ascent(o);
    XSetForeground(o->display, o->gc, bg);
    XSetLineAttributes(o->display, o->gc, 1, LineSolid, CapButt, JoinMiter);
    XDrawRectangle(o->display, o->window_id, o->gc, 0, y, area_width(o) - 1, lh - 1);
    static const char dash[] = {2, 5};
    XSetForeground(o->display, o->gc, fg);
    XSetDashes(o->display, o->gc, 0, dash, 2);
    XSetLineAttributes(o->display, o->gc, 1, LineOnOffDash, CapButt, JoinMiter);
    XDrawRectangle(o->display, o->window_id, o->gc, 0, y, area_width(o) - 1, lh - 1);
    // Back to solid lines, or the separators would come out dashed.
    XSetLineAttributes(o->display, o->gc, 1, LineSolid, CapButt, JoinMiter);
  }
}

// Cells are clipped 4 pixels short of a separator on both sides, so the lines run in gaps that the
// cell fills don't touch.
void draw_separators(ODListRegister_tag* o) {
  int h = hvalue(o);
  XSetForeground(o->display, o->gc, fg_of(o));
  for (int k = 1; k <= o->nsep; k++)
    XDrawLine(o->display, o->window_id, o->gc, o->sep[k - 1] - h, 0, o->sep[k - 1] - h,
              area_height(o));
}

// Repaints a single row in place and ignores rows that are out of range or out of view, so callers
// may pass an old selection that has scrolled away.
void draw_row(ODListRegister_tag* o, int row) {
  if (!o->initialised || row < 0 || row >= o->rows) return;
  int top = vvalue(o);
  if (row < top || row >= top + vslider(o)) return;
  for (int k = 0; k <= o->nsep; k++) draw_cell(o, row, k, top);
  draw_separators(o);
}

void draw_all(ODListRegister_tag* o) {
  if (!o->initialised || !o->window_id) return;
  XClearWindow(o->display, o->window_id);
  if (o->rows <= 0) return;
  int top = vvalue(o), n = vslider(o);
  for (int k = 0; k <= o->nsep; k++)
    for (int r = top; r < top + n && r < o->rows; r++) draw_cell(o, r, k, top);
  draw_separators(o);
  // vscroll_cb measures its scroll distance from this value, so it has to match the top row that
  // is really on the screen.
  o->lastvalue = top;
}

// Setting the resource doesn't run the bar's value-changed callback, so the caller has to redraw.
void set_vbar(ODListRegister_tag* o, int value) {
  XtVaSetValues(o->vbar, XmNvalue, value, NULL);
}

// Scrolls so that row is visible: a row above the top becomes the top; a
// row below comes in at the bottom when stepped to (scrolling by one row),
// at the top when jumped to.
void scroll_to(ODListRegister_tag* o, int row, bool step) {
  int top = vvalue(o), n = vslider(o);
  if (row >= top && row < top + n) return;
  int max = 0;
  XtVaGetValues(o->vbar, XmNmaximum, &max, NULL);
  // With top 0 and 10 rows in view, going to row 10 gives value 1 when stepped to and 10 when
  // jumped to. The limit max - n then keeps the last page full: with 15 rows the jump ends at 5.
  int value = row < top || !step ? row : row - n + 1;
  set_vbar(o, std::max(0, std::min(max - n, value)));
  draw_all(o);
}

// Frees what odlb_init made and clears initialised, so that odlb_init can build it again. The
// marks are lost with it; rows, provider and separators stay.
void odlb_release(ODListRegister_tag* o) {
  free(o->marks);
  o->marks = nullptr;
  o->markbytes = 0;
  if (o->pixmap) XFreePixmap(o->display, o->pixmap), o->pixmap = 0;
  if (o->gc) XFreeGC(o->display, o->gc), o->gc = nullptr;
  if (o->font) XFreeFont(o->display, o->font), o->font = nullptr;
  o->initialised = 0;
}

// Builds the X resources once the drawing area has a window, and does nothing if they exist or the
// dialog is unmapped. The order matters: the font gives the line height, that gives the visible
// row count, and that sizes the scroll bar. It runs from dlg_odlb_map, from the expose callback
// and from ODLB_ReFill, whichever comes first.
void odlb_init(ODListRegister_tag* o) {
  if (o->initialised || o->released || !XtIsRealized(o->draw)) return;
  o->display = XtDisplay(o->draw);
  o->window_id = XtWindow(o->draw);
  o->screen = XScreenNumberOfScreen(XtScreen(o->draw));
  o->gc = XCreateGC(o->display, o->window_id, 0, nullptr);
  o->font = tk_load_field_font(o->display);
  if (!o->font) FatalErr("dialogCB: 'fixed' font not found");
  XSetFont(o->display, o->gc, o->font->fid);
  XSetLineAttributes(o->display, o->gc, 1, LineSolid, CapButt, JoinMiter);
  int lh = line_height(o);
  int h = area_height(o), w = area_width(o);
  // Partly visible rows don't count: a height of 100 with 13-pixel lines gives 96 / 13 = 7 rows.
  int visible = (h - 4) / lh;
  if (visible < 1) visible = 1;
  // The slider may not exceed the bar's range, so a short list gets a slider of all its rows. An
  // empty list gets a slider that fills the range, which leaves nothing to scroll.
  if (o->rows > 0)
    XtVaSetValues(o->vbar, XmNminimum, 0, XmNmaximum, o->rows, XmNsliderSize,
                  std::max(1, std::min(o->rows, visible)), XmNpageIncrement, visible, XmNvalue, 0,
                  NULL);
  else
    XtVaSetValues(o->vbar, XmNminimum, 0, XmNmaximum, std::max(1, h), XmNsliderSize,
                  std::max(1, h), XmNpageIncrement, visible, XmNvalue, 0, NULL);
  o->current = 0;
  o->lastvalue = 0;
  // Applies a selection made before the list had its resources. A row count that has shrunk since
  // then can leave it out of range, and then row 0 stays current.
  if (o->pending >= 0 && o->pending < o->rows) {
    o->current = o->pending;
    // Scrolled in the way ODLB_SetSelIndex scrolls a list on the screen.
    int n = std::max(1, std::min(o->rows, visible));
    if (o->current >= n) {
      // With 50 rows and 7 in view, row 10 becomes the top, while row 48 gives top 43 so that the
      // last page is full.
      int top = std::min(o->rows - n, o->current);
      XtVaSetValues(o->vbar, XmNvalue, top, NULL);
      o->lastvalue = top;
    }
  }
  // The stored selection is used once; a later rebuild starts at row 0 again.
  o->pending = -1;
  XtVaSetValues(o->hbar, XmNminimum, 0, XmNmaximum, kHMax, XmNsliderSize, std::max(1, w),
                XmNpageIncrement, std::max(1, w), XmNincrement, w < 8 ? 1 : w / 8, XmNvalue, 0,
                NULL);
  int depth = DefaultDepth(o->display, o->screen);
  // As large as the drawing area, because vscroll_cb copies the whole area into it.
  o->pixmap = XCreatePixmap(o->display, o->window_id, std::max(1, w), std::max(1, h), depth);
  if (!o->pixmap) FatalErr("odlist_Init: cannot create pixmap");
  o->depth = depth;
  if ((o->style & 8) && o->rows > 0) {
    // The extra byte covers the rows left over after whole groups of eight: 10 rows need 2 bytes.
    // calloc leaves every row unmarked.
    o->markbytes = o->rows / 8 + 1;
    o->marks = (unsigned char*)calloc(1, (size_t)o->markbytes);
  }
  o->initialised = 1;
}

// Common entry of the callbacks: gives the list behind the client, or null when the client no
// longer has a dialog, in which case the callback returns at once.
ODListRegister_tag* from_client(XtPointer client) {
  DlgClient* c = (DlgClient*)client;
  return c && c->dialog ? (ODListRegister_tag*)c->entry : nullptr;
}

// The first expose may arrive before any other call has built the resources, so it tries to build
// them here and then repaints the whole list.
void expose_cb(Widget, XtPointer client, XtPointer) {
  ODListRegister_tag* o = from_client(client);
  if (!o) return;
  odlb_init(o);
  if (!o->initialised) return;
  if (o->firstexpose) {
    o->firstexpose = 0;
    XSetForeground(o->display, o->gc, BlackPixel(o->display, o->screen));
    XSetWindowAttributes at;
    // With this gravity the server drops the contents on a resize and sends an expose, which is
    // why resize_cb adjusts the bars and the pixmap but draws nothing.
    at.bit_gravity = ForgetGravity;
    XChangeWindowAttributes(o->display, o->window_id, CWBitGravity, &at);
  }
  draw_all(o);
}

void resize_cb(Widget, XtPointer client, XtPointer) {
  ODListRegister_tag* o = from_client(client);
  if (!o || !o->initialised) return;
  int lh = line_height(o), h = area_height(o), w = area_width(o);
  if (o->rows > 0) {
    int visible = std::max(1, std::min(o->rows, (h - 4) / lh));
    // Keeps the top row unless the larger view would run past the end: 20 rows, 12 now visible and
    // top 15 gives 8.
    int v = std::min(vvalue(o), o->rows - visible);
    XtVaSetValues(o->vbar, XmNmaximum, o->rows, XmNsliderSize, visible, XmNpageIncrement, visible,
                  XmNvalue, std::max(0, v), NULL);
  }
  int hv = std::min(hvalue(o), kHMax - std::max(1, w));
  XtVaSetValues(o->hbar, XmNsliderSize, std::max(1, std::min(w, kHMax)), XmNpageIncrement,
                std::max(1, w), XmNvalue, std::max(0, hv), NULL);
  // The back buffer must follow the new size, or the next small scroll would copy from a pixmap of
  // the old size.
  if (o->pixmap) XFreePixmap(o->display, o->pixmap);
  o->pixmap = XCreatePixmap(o->display, o->window_id, std::max(1, w), std::max(1, h), o->depth);
  if (!o->pixmap) FatalErr("odlist_Resize: cannot create pixmap");
}

// Every column shifts sideways, so the visible rows are all redrawn, both during a drag and at its
// end.
void hscroll_cb(Widget, XtPointer client, XtPointer) {
  ODListRegister_tag* o = from_client(client);
  if (o) draw_all(o);
}

// Serves both the drag and the value-changed callback. It compares the bar with lastvalue, so a
// final callback that brings no further movement ends at the zero distance test.
void vscroll_cb(Widget, XtPointer client, XtPointer) {
  ODListRegister_tag* o = from_client(client);
  if (!o || !o->initialised || o->rows <= 0) return;
  int v = vvalue(o), n = vslider(o), dist = v - o->lastvalue;
  // A move by a full page or more leaves no row on the screen to reuse: with 7 rows in view, a
  // distance of 7 redraws everything.
  if (abs(dist) > n - 1) {
    draw_all(o);
    return;
  }
  if (dist == 0) return;
  int lh = line_height(o), w = area_width(o), h = area_height(o);
  int shift = abs(dist) * lh;
  XSetClipMask(o->display, o->gc, None);
  // The old picture goes to the pixmap first and comes back shifted; the strip it no longer covers
  // is cleared for the new rows.
  XCopyArea(o->display, o->window_id, o->pixmap, o->gc, 0, 0, w, h, 0, 0);
  if (dist > 0) {
    XCopyArea(o->display, o->pixmap, o->window_id, o->gc, 0, shift, w, h - shift, 0, 0);
    XClearArea(o->display, o->window_id, 0, h - shift, w, shift, False);
  } else {
    XCopyArea(o->display, o->pixmap, o->window_id, o->gc, 0, 0, w, h - shift, 0, shift);
    XClearArea(o->display, o->window_id, 0, 0, w, shift, False);
  }
  o->lastvalue = v;
  // Rows that came into view, with to exclusive. Scrolling from top 3 to 5 with 10 rows in view
  // gives 13 to 15, widened below to start at 12; scrolling from 5 back to 3 gives 3 to 5.
  int from = dist > 0 ? v + n - dist : v, to = dist > 0 ? v + n : v - dist;
  // The last partly visible row is redrawn with the new ones.
  if (dist > 0) from = std::max(v, from - 1);
  for (int k = 0; k <= o->nsep; k++)
    for (int r = from; r < to && r < o->rows; r++) draw_cell(o, r, k, v);
  // The cleared strip lost its piece of the separator lines.
  draw_separators(o);
}

// The new row becomes current before scrolling, so a full redraw already shows it. If nothing
// scrolled, the two draw_row calls move the highlight; a row out of view is skipped there.
void move_current(ODListRegister_tag* o, int row, bool step) {
  int old = o->current;
  o->current = row;
  scroll_to(o, row, step);
  draw_row(o, old);
  draw_row(o, row);
}

// Handles mouse presses and keys of the drawing area. Style bit 1 turns on the selection and
// double-click notifications; character and key codes are sent without it.
void input_cb(Widget, XtPointer client, XtPointer call) {
  ODListRegister_tag* o = from_client(client);
  XmDrawingAreaCallbackStruct* cs = (XmDrawingAreaCallbackStruct*)call;
  if (!o || !cs || !cs->event) return;
  XEvent* ev = cs->event;
  bool notifying = o->style & 1;
  if (ev->type == ButtonPress) {
    Time t = ev->xbutton.time;
    // A second press within 499 ms is a double click and leaves the selection alone. It doesn't
    // update lastpress, so a third press is timed from the first: presses at 1000, 1300 and 1600
    // ms give single, double, single.
    if (o->lastpress && (unsigned)(t - o->lastpress) <= (unsigned)kDoubleClickMs) {
      if (notifying) notify(o, DLG_N_DBLCLK, 0);
      return;
    }
    o->lastpress = t;
    // Takes the keyboard focus, so that the arrow keys reach the list that was clicked.
    XmProcessTraversal(o->draw, XmTRAVERSE_CURRENT);
    if (!o->initialised || o->rows <= 0) return;
    int top = vvalue(o);
    // Inverse of the position in draw_cell: y 28 with 13-pixel lines and top 3 gives 26 / 13 + 3 =
    // 5. The two pixels above the first row divide to 0 and count as that row.
    int row = (ev->xbutton.y - 2) / line_height(o) + top;
    if (row < top || row >= top + vslider(o) || row >= o->rows) return;
    if (o->style & 8) toggle_mark(o, row);
    int old = o->current;
    o->current = row;
    draw_row(o, old);
    draw_row(o, row);
    if (notifying) notify(o, DLG_N_SELCHANGE, 0);
    return;
  }
  if (ev->type != KeyPress) return;
  KeySym sym = XLookupKeysym(&ev->xkey, 0);
  int vk = xkey_to_vk(&ev->xkey);
  bool ready = o->initialised && o->rows > 0;
  switch (sym) {
    case XK_Shift_L:
    case XK_Shift_R:
    case XK_space:
      // Space or Shift toggles the mark of the current row, provided that row is in view.
      if (ready && (o->style & 8)) {
        int top = vvalue(o);
        if (o->current >= top && o->current < top + vslider(o)) {
          toggle_mark(o, o->current);
          draw_row(o, o->current);
          if (notifying) notify(o, DLG_N_SELCHANGE, 0);
        }
      }
      break;
    case XK_Down:
    case XK_KP_2:
      // Stops at the last row without a notification, as Up does at the first.
      if (ready && o->current < o->rows - 1) {
        move_current(o, o->current + 1, true);
        if (notifying) notify(o, DLG_N_SELCHANGE, 0);
      }
      break;
    case XK_Up:
    case XK_KP_8:
      if (ready && o->current > 0) {
        move_current(o, o->current - 1, true);
        if (notifying) notify(o, DLG_N_SELCHANGE, 0);
      }
      break;
    case XK_Left:
    case XK_KP_4:
    case XK_Right:
    case XK_KP_6: {
      int v = hvalue(o), inc = 1, max = kHMax, slider = 1;
      XtVaGetValues(o->hbar, XmNincrement, &inc, XmNmaximum, &max, XmNsliderSize, &slider, NULL);
      bool left = sym == XK_Left || sym == XK_KP_4;
      // A bar's largest value is its maximum less the slider: with a range of 2000 and a slider of
      // 300 it stops at 1700.
      v = left ? std::max(0, v - inc) : std::min(max - slider, v + inc);
      XtVaSetValues(o->hbar, XmNvalue, v, NULL);
      draw_all(o);
      break;
    }
    default: {
      int ch = xkey_to_ascii(&ev->xkey);
      if (ch >= 0) notify(o, DLG_N_CHAR, ch);
      break;
    }
  }
  // Sent after the key has been handled, so the procedure hears of a selection change or a
  // character before the key code. A negative code means there is nothing to report.
  if (vk >= 0) notify(o, DLG_N_VKEY, vk);
}

// Reads positions in dialog units up to the closing -1 and stores them as pixels. n separators
// make n + 1 columns; a null array makes a single column.
void set_separators(ODListRegister_tag* o, DialogData_tag* d, const int* sep, const char* fn) {
  o->nsep = 0;
  for (int i = 0; sep && sep[i] != -1; i++) {
    if (o->nsep >= DLG_MAX_SEPARATORS) fatal2(fn, "too many item in array 'sep'");
    o->sep[o->nsep++] = (int)(d->hscale * sep[i]);
  }
  // column_edges takes neighbouring entries as the two sides of a column, so they must be in
  // ascending order.
  std::sort(o->sep, o->sep + o->nsep);
}

// ---- colour boxes ----

XFontStruct* times_font(Display* dpy, int size) {
  char name[128];
  snprintf(name, sizeof name, "-*-times-medium-r-normal--%d-*-*-*-*-*-iso8859-2", size);
  XFontStruct* f = XLoadQueryFont(dpy, name);
  // Without an ISO-8859-2 face of this pixel size, one of any other encoding is accepted; the
  // result is null if that fails too.
  if (!f) {
    snprintf(name, sizeof name, "-*-times-medium-r-normal--%d-*-*-*-*-*-*-*", size);
    f = XLoadQueryFont(dpy, name);
  }
  return f;
}

// Picks the caption's font: it starts from the size the height allows and goes down a pixel at a
// time until the caption is narrower than the box, but not below 6. A start size of 5 or less is
// taken as it is.
void colorbox_init(ColorBoxRegister_tag* c) {
  if (c->initialised || c->released || !XtIsRealized(c->draw)) return;
  c->display = XtDisplay(c->draw);
  c->window_id = XtWindow(c->draw);
  c->screen = XScreenNumberOfScreen(XtScreen(c->draw));
  c->gc = XCreateGC(c->display, c->window_id, 0, nullptr);
  int n = dlg_colorbox_start_size(c->height);
  bool small_start = n <= 5;
  XFontStruct* f = times_font(c->display, n);
  while (f && n > 5 &&
         XTextWidth(f, c->caption, (int)strlen(c->caption)) >= c->width) {
    if (!small_start && n - 1 < 6) break;
    // The smaller font is loaded before the larger one is freed, so a missing size leaves the last
    // good font in use.
    XFontStruct* g = times_font(c->display, n - 1);
    if (!g) break;
    XFreeFont(c->display, f);
    f = g;
    n--;
  }
  // No Times at the start size: the fixed font takes over without any fitting to the width.
  if (!f) f = tk_load_latin2_fixed(c->display);
  c->font = f;
  c->fontsize = n;
  if (f) XSetFont(c->display, c->gc, f->fid);
  c->initialised = 1;
}

void colorbox_release(ColorBoxRegister_tag* c) {
  if (c->gc) XFreeGC(c->display, c->gc), c->gc = nullptr;
  if (c->font) XFreeFont(c->display, c->font), c->font = nullptr;
  if (c->allocated) {
    Colormap cm = DefaultColormap(c->display, c->screen);
    unsigned long px[2] = {c->background, c->foreground};
    XFreeColors(c->display, cm, px, 2, 0);
    c->allocated = 0;
  }
  c->initialised = 0;
}

// Fills the box with as many copies of the caption as fit, one below the other. With height 60 and
// a line height of 25 there are 2 lines, and the 10 spare pixels are split above and below.
void colorbox_draw(ColorBoxRegister_tag* c) {
  if (!c->initialised || !c->font) return;
  // XClearWindow paints with the window's background, so the colour has to be set before it.
  XSetWindowBackground(c->display, c->window_id, c->background);
  XClearWindow(c->display, c->window_id);
  int lh = c->font->ascent + c->font->descent;
  if (lh <= 0) return;
  int lines = c->height / lh;
  int tw = XTextWidth(c->font, c->caption, (int)strlen(c->caption));
  // Centres the caption; one wider than the box starts at the left edge.
  int x = (c->width - std::min(c->width, tw)) / 2;
  int y = c->font->ascent + (c->height % lh) / 2;
  XSetForeground(c->display, c->gc, c->foreground);
  for (int i = 0; i < lines; i++, y += lh)
    XDrawString(c->display, c->window_id, c->gc, x, y, c->caption, (int)strlen(c->caption));
}

void colorbox_expose_cb(Widget, XtPointer client, XtPointer) {
  DlgClient* cl = (DlgClient*)client;
  ColorBoxRegister_tag* c = cl && cl->dialog ? (ColorBoxRegister_tag*)cl->entry : nullptr;
  if (!c) return;
  colorbox_init(c);
  if (c->firstexpose && c->initialised) {
    c->firstexpose = 0;
    XSetWindowAttributes at;
    at.bit_gravity = ForgetGravity;
    XChangeWindowAttributes(c->display, c->window_id, CWBitGravity, &at);
  }
  colorbox_draw(c);
}

// Red is in the lowest byte and blue in the third. Multiplying by 257 stretches 8 bits to X's 16,
// so that 255 becomes 65535. A colour that cannot be allocated becomes black.
unsigned long alloc_color(Display* dpy, int screen, long bgr) {
  XColor x;
  x.red = (unsigned short)((bgr & 0xFF) * 257);
  x.green = (unsigned short)(((bgr >> 8) & 0xFF) * 257);
  x.blue = (unsigned short)(((bgr >> 16) & 0xFF) * 257);
  x.flags = DoRed | DoGreen | DoBlue;
  if (!XAllocColor(dpy, DefaultColormap(dpy, screen), &x)) return BlackPixel(dpy, screen);
  return x.pixel;
}

}  // namespace

// Integer division: a height of 60 gives 27, and heights up to 17 give 5 or less, where
// colorbox_init does no shrinking.
int dlg_colorbox_start_size(int height) { return (height - 6) / 2; }

void dlg_odlb_map(DialogData_tag* d) {
  for (int i = 0; i < d->nodlists; i++) {
    // Must be cleared first, because odlb_init returns at once while it is set; the same goes for
    // the colour boxes.
    d->odlists[i].released = 0;
    odlb_init(&d->odlists[i]);
  }
  for (int i = 0; i < d->ncolorboxes; i++) {
    d->colorboxes[i].released = 0;
    colorbox_init(&d->colorboxes[i]);
  }
}

// Until the dialog is mapped again, a late expose leaves the areas alone.
void dlg_odlb_unmap(DialogData_tag* d) {
  for (int i = 0; i < d->nodlists; i++) {
    odlb_release(&d->odlists[i]);
    d->odlists[i].released = 1;
  }
  for (int i = 0; i < d->ncolorboxes; i++) {
    colorbox_release(&d->colorboxes[i]);
    d->colorboxes[i].released = 1;
  }
}

// Creates the widgets and the list's entry, but no font, GC or pixmap: those wait for odlb_init,
// as the drawing area may not have a window yet. Position, size and separators are scaled from
// dialog units.
void AddODListBox(int dlg, int id, int x, int y, int width, int height, int style, const int* sep,
                  long rows, ODLBRowProc provider) {
  DialogData_tag* d = dlg_find_or_die(dlg, "AddODListBox", "dialog cannot found for specified DID");
  if (d->nodlists >= DLG_MAX_ODLISTS) FatalErr("AddODListBox: too many ODListBoxes");
  int ax = (int)(d->hscale * x), ay = (int)(d->vscale * y);
  int aw = (int)(d->hscale * width), ah = (int)(d->vscale * height);
  // With application-defined scrolling Motif only lays the parts out; moving the rows is left to
  // the scroll callbacks here.
  Widget sw = XtVaCreateManagedWidget(
      "odwindow", xmScrolledWindowWidgetClass, d->board, XmNx, ax, XmNy, ay, XmNwidth,
      std::max(1, aw), XmNheight, std::max(1, ah), XmNscrollingPolicy, XmAPPLICATION_DEFINED,
      XmNscrollBarDisplayPolicy, XmSTATIC, XmNscrollBarPlacement, XmBOTTOM_RIGHT,
      XmNscrolledWindowMarginWidth, 0, XmNscrolledWindowMarginHeight, 0, XmNspacing, 2, NULL);
  Widget hbar = XtVaCreateManagedWidget("odhbar", xmScrollBarWidgetClass, sw, XmNorientation,
                                        XmHORIZONTAL, XmNheight, 14, NULL);
  Widget vbar = XtVaCreateManagedWidget("odvbar", xmScrollBarWidgetClass, sw, XmNorientation,
                                        XmVERTICAL, XmNwidth, 14, NULL);
  // Leaves 16 pixels on each axis for a 14-pixel scroll bar and the spacing of 2.
  Widget draw = XtVaCreateManagedWidget(
      "oddraw", xmDrawingAreaWidgetClass, sw, XmNwidth, std::max(1, aw - 16), XmNheight,
      std::max(1, ah - 16), XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE,
      XmNborderWidth, 1, XmNbackground, WhitePixelOfScreen(XtScreen(d->board)),
      XmNtraversalOn, True, NULL);
  XmScrolledWindowSetAreas(sw, hbar, vbar, draw);
  // The client keeps this entry's address for the callbacks, so the entry must stay where it is.
  ODListRegister_tag& o = d->odlists[d->nodlists++];
  // Zero is the state odlb_init and odlb_release expect of a new list: no font, GC, pixmap or
  // marks. It has to come before the fields are filled in.
  memset(&o, 0, sizeof o);
  o.window = sw, o.hbar = hbar, o.vbar = vbar, o.draw = draw;
  o.id = (short)id;
  set_separators(&o, d, sep, "AddODListBox");
  o.rows = (int)std::max(0L, rows);
  o.style = style;
  o.provider = provider;
  o.procedure = d->procedure;
  o.firstexpose = 1;
  // Row 0 is a valid selection, so -1 stands for none.
  o.pending = -1;
  o.client = dlg_new_client(d, d->procedure, (short)id, style, &o);
  dlg_claim_focus(d, sw);
  XtAddCallback(draw, XmNexposeCallback, expose_cb, (XtPointer)o.client);
  XtAddCallback(draw, XmNresizeCallback, resize_cb, (XtPointer)o.client);
  XtAddCallback(draw, XmNinputCallback, input_cb, (XtPointer)o.client);
  XtAddCallback(hbar, XmNvalueChangedCallback, hscroll_cb, (XtPointer)o.client);
  XtAddCallback(vbar, XmNvalueChangedCallback, vscroll_cb, (XtPointer)o.client);
  XtAddCallback(hbar, XmNdragCallback, hscroll_cb, (XtPointer)o.client);
  XtAddCallback(vbar, XmNdragCallback, vscroll_cb, (XtPointer)o.client);
}

// Replaces columns, row count and provider without touching the scroll bars or marks. Those are
// sized in odlb_init, so a list already drawn needs ODLB_ReFill to take on a new row count.
void ODLB_Init(int dlg, int id, const int* sep, long rows, ODLBRowProc provider) {
  ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_Init");
  set_separators(o, dlg_find(dlg), sep, "ODLB_Init");
  o->rows = (int)std::max(0L, rows);
  o->provider = provider;
  o->selcount = o->rows;
}

// Rebuilds a drawn list for the new row count, which returns it to row 0 and clears its marks. A
// list not yet drawn merely stores the count for odlb_init.
void ODLB_ReFill(int dlg, int id, long rows) {
  ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_ReFill");
  o->rows = (int)std::max(0L, rows);
  if (!o->initialised) return;
  odlb_release(o);
  odlb_init(o);
  draw_all(o);
}

// An empty list answers -1, although current itself stays at 0 or above.
int ODLB_GetSelIndex(int dlg, int id) {
  ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_GetSelIndex");
  return o->rows > 0 ? o->current : -1;
}

void ODLB_SetSelIndex(int dlg, int id, int row) {
  ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_SetSelIndex");
  if (row < 0 || row >= o->rows) return;
  // There is no sized scroll bar to move yet, so the row is kept for odlb_init, which resets
  // current but honours pending. Setting current as well lets ODLB_GetSelIndex answer correctly in
  // the meantime.
  if (!o->initialised) {
    o->current = row;
    o->pending = row;
    return;
  }
  move_current(o, row, false);
}

// Counts the marks themselves and doesn't consult selcount. A list without a bitmap, such as one
// not yet drawn, gives 0.
int ODLB_GetSelItemCount(int dlg, int id) {
  ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_GetSelItemCount");
  if (!o->marks) return 0;
  int n = 0;
  for (int r = 0; r < o->rows; r++) n += marked(o, r);
  return n;
}

// Returns the marked rows in ascending order and stops at maximum, so a result equal to maximum
// may leave some out.
int ODLB_GetSelIndexes(int dlg, int id, int* array, int maximum) {
  ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_GetSelIndexes");
  int n = 0;
  for (int r = 0; r < o->rows && n < maximum; r++)
    if (marked(o, r)) array[n++] = r;
  return n;
}

// Sets or clears marks, for every row when count is negative. The bitmap exists only after
// odlb_init, so earlier calls have no effect; ODLB_WhenDrawn lets a caller wait for it. Only the
// bits change here, nothing is drawn.
void ODLB_SetSelIndexes(int dlg, int id, const int* array, int count, int mark) {
  ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_SetSelIndexes");
  if (!o->marks) return;
  auto set = [&](int r) {
    if (r < 0 || r / 8 >= o->markbytes) return;
    if (mark)
      o->marks[r / 8] |= (unsigned char)(1 << (r % 8));
    else
      o->marks[r / 8] &= (unsigned char)~(1 << (r % 8));
  };
  if (count < 0) {
    for (int r = 0; r < o->rows; r++) set(r);
    return;
  }
  for (int i = 0; array && i < count; i++) set(array[i]);
}

void ODLB_SetSelItemCount(int dlg, int id, int count) {
  ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_Init");
  o->selcount = count;
}

// Starts black on white; the font is chosen when the box is first mapped or exposed.
void AddColorBox(int dlg, int id, const char* caption, int x, int y, int width, int height) {
  DialogData_tag* d = dlg_find_or_die(dlg, "AddColorBox", "dialog cannot found for specified DID");
  if (d->ncolorboxes >= DLG_MAX_COLORBOXES) FatalErr("AddColorBox: too many ColorBoxes");
  int aw = std::max(1, (int)(d->hscale * width)), ah = std::max(1, (int)(d->vscale * height));
  Widget draw = XtVaCreateManagedWidget(
      "oddraw", xmDrawingAreaWidgetClass, d->board, XmNx, (int)(d->hscale * x), XmNy,
      (int)(d->vscale * y), XmNwidth, aw, XmNheight, ah, XmNmarginWidth, 0, XmNmarginHeight, 0,
      XmNresizePolicy, XmRESIZE_NONE, XmNborderWidth, 1, NULL);
  ColorBoxRegister_tag& c = d->colorboxes[d->ncolorboxes++];
  memset(&c, 0, sizeof c);
  c.draw = draw;
  c.id = (short)id;
  // Fitting and centring the caption use this stored size, not the widget's current one.
  c.width = aw, c.height = ah;
  c.firstexpose = 1;
  std::string s = dlg_shown_text(caption, 79);
  snprintf(c.caption, sizeof c.caption, "%s", s.c_str());
  c.background = WhitePixelOfScreen(XtScreen(d->board));
  c.foreground = BlackPixelOfScreen(XtScreen(d->board));
  DlgClient* cl = dlg_new_client(d, d->procedure, (short)id, 0, &c);
  XtAddCallback(draw, XmNexposeCallback, colorbox_expose_cb, (XtPointer)cl);
}

// May be called before the box is drawn: colorbox_draw then does nothing, and the stored pixels
// are used at the first expose.
void CLB_SetColor(int dlg, int id, long background, long foreground) {
  DialogData_tag* d = dlg_find_or_die(dlg, "CLB_SetColor", "dialog cannot found for specified DID");
  ColorBoxRegister_tag* c = nullptr;
  for (int i = 0; i < d->ncolorboxes && !c; i++)
    if (d->colorboxes[i].id == id) c = &d->colorboxes[i];
  if (!c) FatalErr("CLB_SetColor: color box-control cannot found for specified CID");
  Display* dpy = XtDisplay(c->draw);
  int screen = XScreenNumberOfScreen(XtScreen(c->draw));
  if (c->allocated) {
    unsigned long px[2] = {c->background, c->foreground};
    XFreeColors(dpy, DefaultColormap(dpy, screen), px, 2, 0);
  }
  c->background = alloc_color(dpy, screen, background);
  c->foreground = alloc_color(dpy, screen, foreground);
  c->allocated = 1;
  colorbox_draw(c);
}

namespace {

// What waits for lists to be drawn, one entry per dialog.
struct WhenDrawn {
  // Callbacks carry this number instead of a pointer, because entries move when the vector grows
  // or is erased from.
  unsigned run;
  int dlg;
  std::vector<int> ids;
  std::function<void()> done;
};
std::vector<WhenDrawn> g_when;
unsigned g_when_run = 0;

// Returns null instead of ending the program, since a waiting entry can outlive its dialog or
// list.
ODListRegister_tag* od_find(DialogData_tag* d, int id) {
  for (int i = 0; d && i < d->nodlists; i++)
    if (d->odlists[i].id == id) return &d->odlists[i];
  return nullptr;
}

void when_drawn_expose(Widget, XtPointer run, XtPointer);

// Called from the expose callbacks and the timer; runs done once no listed control is still
// without its resources. The entry is erased at that point, so later calls with the same run find
// nothing and done runs once.
void when_drawn_check(unsigned run) {
  auto it = std::find_if(g_when.begin(), g_when.end(), [&](const WhenDrawn& w) { return w.run == run; });
  if (it == g_when.end()) return;
  DialogData_tag* d = dlg_find(it->dlg);
  // The dialog has gone, so the entry is dropped and done is never called.
  if (!d) {
    g_when.erase(it);
    return;
  }
  for (int id : it->ids) {
    ODListRegister_tag* o = od_find(d, id);
    if (o && !o->initialised) return;
  }
  // Xt removes a callback only when both the function and its data match what was added, hence the
  // same run value.
  for (int id : it->ids)
    if (ODListRegister_tag* o = od_find(d, id))
      XtRemoveCallback(o->draw, XmNexposeCallback, when_drawn_expose, (XtPointer)(unsigned long)run);
  // Moved out and erased before the call, because done may call ODLB_WhenDrawn itself, and that
  // changes g_when and invalidates the iterator.
  std::function<void()> done = std::move(it->done);
  g_when.erase(it);
  done();
}

// After the list's own expose callback, which builds its X resources.
void when_drawn_expose(Widget, XtPointer run, XtPointer) {
  when_drawn_check((unsigned)(unsigned long)run);
}
void when_drawn_now(XtPointer run, XtIntervalId*) { when_drawn_check((unsigned)(unsigned long)run); }

}  // namespace

// Keeps one waiting entry per dialog: a new call replaces the earlier one, whose done is then not
// called. Entries of vanished dialogs are cleared away here too.
void ODLB_WhenDrawn(int dlg, const std::vector<int>& ids, std::function<void()> done) {
  g_when.erase(std::remove_if(g_when.begin(), g_when.end(),
                              [&](const WhenDrawn& w) { return w.dlg == dlg || !dlg_find(w.dlg); }),
               g_when.end());
  unsigned run = ++g_when_run;
  for (int id : ids) {
    ODListRegister_tag* o = od_or_die(dlg, id, "ODLB_WhenDrawn");
    // Xt runs callbacks in the order they were added, so this one comes after expose_cb has built
    // the list's resources.
    XtAddCallback(o->draw, XmNexposeCallback, when_drawn_expose, (XtPointer)(unsigned long)run);
  }
  g_when.push_back(WhenDrawn{run, dlg, ids, std::move(done)});
  // Lists that are already drawn may get no further expose, so a zero timeout checks once from the
  // event loop. This also means done doesn't run inside this call, even when ids is empty.
  XtAppAddTimeOut(GlobalAppContext, 0, when_drawn_now, (XtPointer)(unsigned long)run);
}
