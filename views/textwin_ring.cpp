// Document views: the ring of laid-out rows of a text window and everything
// that moves the window over it: pulling paragraphs in at either end,
// scrolling by rows, paragraphs and pages, the caret's row moves, the
// vertical scroll value and paragraph selection. The window side (moving
// pixels, repainting strips, notifying the owner) is reached through the
// few calls of textwin.h that do nothing for a window that cannot draw, so
// all of this runs without a display. Relies on layout, markup rendering,
// drawing (textdraw.h) and the engine's selection accessors.
#include <climits>
#include <cstring>

#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_click.h"
#include "views/layout.h"
#include "views/textdraw.h"
#include "views/textwin.h"

// Keeps a window's position as three values that must change together: toppara, toprow (the ring
// slot of that paragraph's first row) and topoffset (its pixels already scrolled off). Tops of
// rows are not stored; row_top and TopRow sum them from these values. A scroll makes sure the ring
// is filled, pulls a neighbouring paragraph when the wanted row lies beyond an end, sets the new
// position, and only then moves or repaints pixels and brings the caret or cursor along. Pulling
// goes through the shared display text and scan result, so one window is laid out at a time. Ring
// indexes wrap at JOG_RING, so rows are compared by their distance from rowhead, not by index.
tagJogWinData JogWinArr[LISTWIN_MAX];

tagJogWinData* jogwin_data(tagListWinData* w) {
  int i = w ? w->winindex : -1;
  // A record whose winindex is out of range is found by its place in ListWinArr instead.
  if (i < 0 || i >= LISTWIN_MAX) i = (int)(w - ListWinArr);
  if (i < 0 || i >= LISTWIN_MAX) i = 0;
  return &JogWinArr[i];
}

int ring_next(int i) { return i + 1 >= JOG_RING ? 0 : i + 1; }
int ring_prev(int i) { return i <= 0 ? JOG_RING - 1 : i - 1; }

int row_total(const tagSorKezdet* r) { return r->before + r->height + r->after; }

namespace {

tagTextView* V(tagListWinData* w) { return &jogwin_data(w)->view; }
tagSorKezdet* R(tagListWinData* w) { return V(w)->rows; }

// Head and tail alone cannot express an empty ring, since any pair of slots stands for at least
// one row. So ringstate 0 or a negative rowhead marks it, and rowtail means nothing then.
bool ring_empty(tagListWinData* w) {
  tagTextView* v = V(w);
  return !v->rows || v->ringstate == 0 || v->rowhead < 0;
}

// To be called after head or tail of a ring with rows has changed: 1 means full, 2 partly filled.
// An empty ring would wrongly come out as 2, so emptying goes through jogwin_empty_ring.
void set_ringstate(tagListWinData* w) {
  tagTextView* v = V(w);
  v->ringstate = ring_used(w) >= JOG_RING ? 1 : 2;
  w->rowhead = v->rowhead;
}

// Height of the rows of the paragraph that starts at ring row first.
int para_height(tagListWinData* w, int first) {
  tagSorKezdet* rows = R(w);
  int para = rows[first].para, h = 0;
  for (int r = first;; r = ring_next(r)) {
    if (rows[r].para != para) break;
    h += row_total(&rows[r]);
    // Dropped rows are not cleared, so the slot after the tail can still hold an old row with the
    // same paragraph number; the walk must end here.
    if (r == V(w)->rowtail) break;
  }
  return h;
}

// The caret follows the content: after the content moved up by d (negative:
// down), the caret line moves with it; a caret pushed out of the window goes
// to the top row (moving up) or the last whole row (moving down).
void caret_follow(tagListWinData* w, int d) {
  if (!docwindow_of(w).has_caret() || w->caretrow < 0) return;
  tagJogWinData* jd = jogwin_data(w);
  if (w->caretshown) jogwin_CaretHide(w);
  // The callers have already set the new toprow and topoffset, so row_top below gives the row's
  // place after the move; carety is still the old one and is shifted by hand.
  jd->carety -= d;
  int r = w->caretrow;
  int top = row_top(w, r);
  // INT_MIN means that the row lies before toprow or has left the ring, and both count as above
  // the window.
  bool above = top == INT_MIN || top + row_total(&R(w)[r]) <= 0;
  bool below = top != INT_MIN && top + R(w)[r].before + R(w)[r].height > w->height;
  if (d > 0 && above) {
    int t = TopRow(w, nullptr);
    if (t >= 0) {
      jogwin_SetCaretRow(w, t);
      w->current = R(w)[t].para;
      jogwin_notify(w, WM_TXT_CARETPARA, (unsigned long)w->current);
    }
  } else if (d < 0 && below) {
    int b = BottomRow(w);
    if (b < 0) b = TopRow(w, nullptr);
    if (b >= 0) {
      jogwin_SetCaretRow(w, b);
      w->current = R(w)[b].para;
      jogwin_notify(w, WM_TXT_CARETPARA, (unsigned long)w->current);
    }
  } else {
    jogwin_SetCaretRow(w, r);
  }
}

// Moves the window content up by d pixels (down for negative d) and
// repaints the strip uncovered; a move of a window height or more repaints
// everything.
void move_content(tagListWinData* w, int d) {
  if (!jogwin_candraw(w) || d == 0) return;
  // The caret is drawn by XOR: it is taken off before its pixels move.
  jogwin_CaretHide(w);
  int h = w->height;
  if (d >= h || -d >= h) {
    jogwin_redraw_all(w);
    return;
  }
  jogwin_ScrollV(w, d);
  // With a height of 100, d = 30 uncovers the band 70..99 at the bottom, and d = -30 the band
  // 0..29 at the top.
  if (d > 0)
    jogwin_redraw_band(w, h - d, h - 1);
  else
    jogwin_redraw_band(w, 0, -d - 1);
}

// Kind 6: the cursor goes to toppara when the current line left the window.
void cursor_follow(tagListWinData* w) {
  if (!docwindow_of(w).has_current_line()) return;
  if (isparadisp(w, w->current, nullptr)) return;
  paracursor(w, w->toppara);
  jogwin_notify(w, WM_LST_CURCHANGE, (unsigned long)w->current);
}

// Makes ring row r the first visible row: toppara its paragraph, toprow
// that paragraph's first row, topoffset the rows of it above r.
void make_top(tagListWinData* w, int r) {
  tagJogWinData* jd = jogwin_data(w);
  int first = ring_para_first(w, r);
  int off = 0;
  // If r is the third row of a paragraph with rows of 20 pixels, off becomes 40, which puts the
  // top of r exactly on the window's top edge.
  for (int k = first; k != r; k = ring_next(k)) off += row_total(&R(w)[k]);
  w->toppara = R(w)[r].para;
  jd->toprow = first;
  jd->topoffset = off;
}

// After a page move: the caret goes to the top row (kind 4) or the cursor to
// toppara (kind 6), with their notifications.
void page_done(tagListWinData* w) {
  jogwin_set_vbar(w);
  DocWindow& kind = docwindow_of(w);
  if (kind.has_caret()) {
    int t = TopRow(w, nullptr);
    if (t >= 0) jogwin_SetCaretRow(w, t);
    w->current = w->toppara;
    jogwin_notify(w, WM_TXT_CARETPARA, (unsigned long)w->current);
  } else if (kind.has_current_line()) {
    paracursor(w, w->toppara);
    jogwin_notify(w, WM_LST_CURCHANGE, (unsigned long)w->current);
  }
}

}  // namespace

int ring_used(tagListWinData* w) {
  if (ring_empty(w)) return 0;
  tagTextView* v = V(w);
  // Adding JOG_RING keeps the difference positive across the wrap: head 398 and tail 2 give (2 -
  // 398 + 400) % 400 + 1 = 5 rows, in slots 398, 399, 0, 1 and 2.
  return (v->rowtail - v->rowhead + JOG_RING) % JOG_RING + 1;
}

int ring_holds(tagListWinData* w, int i) {
  if (ring_empty(w) || i < 0 || i >= JOG_RING) return 0;
  tagTextView* v = V(w);
  // With head 398 and five rows, slot 1 is at distance 3 and is held; slot 3 is at distance 5 and
  // is not.
  return (i - v->rowhead + JOG_RING) % JOG_RING < ring_used(w);
}

int ring_para_first(tagListWinData* w, int r) {
  tagTextView* v = V(w);
  int para = v->rows[r].para;
  while (r != v->rowhead && v->rows[ring_prev(r)].para == para) r = ring_prev(r);
  return r;
}

int ring_para_last(tagListWinData* w, int r) {
  tagTextView* v = V(w);
  int para = v->rows[r].para;
  while (r != v->rowtail && v->rows[ring_next(r)].para == para) r = ring_next(r);
  return r;
}

int ring_find_para(tagListWinData* w, int para) {
  if (ring_empty(w)) return -1;
  tagTextView* v = V(w);
  // Paragraphs are pulled in one by one at either end, so their numbers rise from head to tail and
  // the two end rows bound the search.
  if (para < v->rows[v->rowhead].para || para > v->rows[v->rowtail].para) return -1;
  for (int r = v->rowhead;; r = ring_next(r)) {
    if (v->rows[r].para == para) return r;
    if (r == v->rowtail) break;
  }
  return -1;
}

void ring_drop_head(tagListWinData* w) {
  if (ring_empty(w)) return;
  tagTextView* v = V(w);
  int last = ring_para_last(w, v->rowhead);
  // A single paragraph fills the ring, and moving the head past the tail would look like a full
  // ring, so the ring is emptied instead.
  if (last == v->rowtail) {
    jogwin_empty_ring(w);
    return;
  }
  for (int r = v->rowhead;; r = ring_next(r)) {
    // A caret row left pointing at a dropped slot would later name a row of some other paragraph.
    if (r == w->caretrow) w->caretrow = -1;
    if (r == last) break;
  }
  v->rowhead = ring_next(last);
  set_ringstate(w);
}

void ring_drop_tail(tagListWinData* w) {
  if (ring_empty(w)) return;
  tagTextView* v = V(w);
  int first = ring_para_first(w, v->rowtail);
  if (first == v->rowhead) {
    jogwin_empty_ring(w);
    return;
  }
  for (int r = first;; r = ring_next(r)) {
    if (r == w->caretrow) w->caretrow = -1;
    if (r == v->rowtail) break;
  }
  v->rowtail = ring_prev(first);
  set_ringstate(w);
}

void jogwin_empty_ring(tagListWinData* w) {
  jogwin_forget_paints();
  tagTextView* v = V(w);
  // toprow and topoffset keep their old values here and mean nothing until jogwin_fill_ring sets
  // them again; toppara is what survives and says where to refill from.
  v->ringstate = 0;
  v->rowhead = -1;
  w->rowhead = -1;
  if (w->caretshown) jogwin_CaretHide(w);
  w->caretrow = -1;
}

int pull_para(tagListWinData* w, int forward, int draw, int y, int force) {
  tagTextView* v = jogwin_bind(w);
  if (!v->rows) return -1;
  bool empty = ring_empty(w);
  int para;
  // An empty ring has no end to extend, so the pull starts from toppara and runs forward whatever
  // the caller asked for.
  if (empty) {
    para = w->toppara;
    forward = 1;
  } else {
    para = forward ? v->rows[v->rowtail].para + 1 : v->rows[v->rowhead].para - 1;
  }
  if (para < 0 || para >= w->count) return -1;
  if (get_para(w, para) != 0) return -1;
  jogwin_bind(w);  // the display text may have moved to a new fetch
  jogwin_choose_values(w, para);
  init_scanres(&scanres);
  scan_para(&scanres, paratext);
  if (empty) {
    // The tail is put on the last slot so that the slot after it, where the first row goes, is 0.
    v->rowhead = 0;
    v->rowtail = JOG_RING - 1;
    v->ringstate = 0;
  }
  if (!forward && !force && ring_used(w) >= JOG_RING) return -2;

  TextHost* host = v->host;
  int stripw = v->stripwidth;
  // The space before is painted here and layout starts below it, at ytext; the rows get the two
  // spaces only after layout.
  int before = scanres.before;
  if (draw && before > 0 && host) host->fill(stripw - w->hoffset, y, w->width - 2 * stripw, before);
  int ytext = y + before;
  int ymax = w->height;

  if (forward) {
    // Room for one more row at least; text drops what it needs itself.
    if (!empty && ring_used(w) >= JOG_RING) {
      if (!force && scanres.kind == PARA_TEXT) return -2;
      ring_drop_head(w);
      if (ring_empty(w)) return pull_para(w, 1, draw, y, force);
    }
    int oldtail = empty ? JOG_RING - 1 : v->rowtail;
    int slot = ring_next(oldtail);
    int rc = 0, rowcount = 0;
    if (empty) v->ringstate = 0;
    switch (scanres.kind) {
      case PARA_PICT: rc = process_pict(para, draw, ytext, 1, slot); break;
      case PARA_TABLE_L:
      case PARA_TABLE_U: rc = process_table(scanres.kind, para, draw, ytext, 1, slot); break;
      case PARA_ZARO: rc = process_zaro(para, draw, ytext, 1, slot); break;
      default: rc = process_text(para, draw, ytext, ymax, 1, force, slot, &rowcount); break;
    }
    if (rc < 0) {
      // Takes back the head and tail prepared above for the empty ring.
      if (empty) jogwin_empty_ring(w);
      return -1;
    }
    // The other kinds fill just the one slot, so the tail is set here; for text, process_text has
    // to leave rowtail on its last row.
    if (scanres.kind != PARA_TEXT) v->rowtail = slot;
    if (empty) v->rowhead = slot;
    if (v->ringstate == 0) v->ringstate = 2;
    if (v->rowhead < 0 || !ring_holds(w, v->rowtail)) {
      jogwin_empty_ring(w);
      return -1;
    }
    int first = slot;
    // The paragraph's first row may no longer be in its starting slot after a long text has gone
    // round the ring; the earliest of its rows still held then counts as the first.
    if (!ring_holds(w, first) || v->rows[first].para != para) first = ring_para_first(w, v->rowtail);
    // Only the first row carries the space before and only the last the space after, so summing
    // row_total over a paragraph counts each space once.
    v->rows[first].before = before;
    v->rows[v->rowtail].after = scanres.after;
    set_ringstate(w);
    if (draw && scanres.after > 0 && host) {
      int yend = ytext;
      for (int r = first;; r = ring_next(r)) {
        // ytext already lies below the first row's space before, so that space is left out of the
        // sum.
        yend += v->rows[r].height + (r == first ? 0 : v->rows[r].before);
        if (r == v->rowtail) break;
      }
      host->fill(stripw - w->hoffset, yend, w->width - 2 * stripw, scanres.after);
    }
    return first;
  }

  // Backward: lay out into the spare rows, then copy in front of the head.
  int rowcount = 1, rc = 0;
  // Slot -1 sends the rows to SOROK, and nothing is drawn. The kinds of one row do not report a
  // count, so rowcount starts at 1.
  switch (scanres.kind) {
    case PARA_PICT: rc = process_pict(para, 0, 0, 1, -1); break;
    case PARA_TABLE_L:
    case PARA_TABLE_U: rc = process_table(scanres.kind, para, 0, 0, 1, -1); break;
    case PARA_ZARO: rc = process_zaro(para, 0, 0, 1, -1); break;
    default: rc = process_text(para, 0, 0, ymax, 1, force, -1, &rowcount); break;
  }
  if (rc < 0 || rowcount < 1) return -1;
  if (rowcount > JOG_RING) return -1;
  // With 390 rows held and 15 to add, 10 slots are free: without force the pull is refused, with
  // force whole paragraphs leave at the tail until 15 fit.
  if (!force && JOG_RING - ring_used(w) < rowcount) return -2;
  while (!ring_empty(w) && JOG_RING - ring_used(w) < rowcount) ring_drop_tail(w);
  if (ring_empty(w)) {
    // Everything was dropped: the paragraph starts a new ring.
    int keep = w->toppara;
    // A pull into an empty ring takes its paragraph from toppara, so the wanted number is lent to
    // it for the call and the window's own value put back afterwards.
    w->toppara = para;
    int r = pull_para(w, 1, 0, 0, force);
    w->toppara = keep;
    return r;
  }
  // Head 5 and 10 rows give (5 - 10 + 400) % 400 = 395, so the new rows take 395..399 and 0..4,
  // ending just before the old head.
  int newhead = (v->rowhead - rowcount + JOG_RING) % JOG_RING;
  if (rowcount <= JOG_SPARE) {
    for (int k = 0; k < rowcount; k++) v->rows[(newhead + k) % JOG_RING] = SOROK[k];
  } else {
    // Too long for the spare rows: laid out again straight into the ring,
    // in the free slots in front of the head.
    int oldhead = v->rowhead, oldtail = v->rowtail;
    int n = 0;
    process_text(para, 0, 0, ymax, 1, 0, newhead, &n);
    // The layout into the ring must not count as an addition at the tail; the old ends are
    // restored and the head is then moved by hand.
    v->rowhead = oldhead;
    v->rowtail = oldtail;
  }
  v->rowhead = newhead;
  v->rows[newhead].before = before;
  v->rows[(newhead + rowcount - 1) % JOG_RING].after = scanres.after;
  set_ringstate(w);
  return newhead;
}

int jogwin_fill_ring(tagListWinData* w) {
  if (!ring_empty(w)) return 0;
  if (w->count <= 0) return -1;
  // The count may have shrunk since toppara was set, so it is brought back into 0..count - 1
  // before the fetch, which refuses other numbers.
  if (w->toppara >= w->count) w->toppara = w->count - 1;
  if (w->toppara < 0) w->toppara = 0;
  int r = pull_para(w, 1, 0, 0, 1);
  if (r < 0) return -1;
  tagJogWinData* jd = jogwin_data(w);
  jd->toprow = r;
  jd->topoffset = 0;
  return 0;
}

int row_top(tagListWinData* w, int r) {
  if (ring_empty(w) || !ring_holds(w, r)) return INT_MIN;
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  // Rows of the ring that lie before toprow are never met on this walk, so they yield INT_MIN
  // although the ring holds them.
  int y = -jd->topoffset;
  for (int k = jd->toprow;; k = ring_next(k)) {
    if (k == r) return y;
    y += row_total(&v->rows[k]);
    if (k == v->rowtail) break;
  }
  return INT_MIN;
}

int TopRow(tagListWinData* w, int* top) {
  if (jogwin_fill_ring(w) != 0) return -1;
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  int y = -jd->topoffset;
  int r = jd->toprow;
  for (;;) {
    int t = row_total(&v->rows[r]);
    // With topoffset 50 and rows of 20, the tops run -50, -30, -10; the third row ends at 10,
    // below the edge, and is returned with top -10.
    if (y + t > 0) break;
    // When no paragraph follows, the tail row is returned even though it lies above the edge.
    if (r == v->rowtail && pull_para(w, 1, 0, 0, 1) < 0) break;
    y += t;
    r = ring_next(r);
  }
  if (top) *top = y;
  return r;
}

int BottomRow(tagListWinData* w) {
  int y;
  int r = TopRow(w, &y);
  if (r < 0) return -1;
  tagTextView* v = V(w);
  int last = -1;
  for (;;) {
    int t = row_total(&v->rows[r]);
    // The space after a row may hang over the edge. With a height of 100 and rows of 30 from top
    // 0, the fourth would end at 120, so the third is the answer; a first row that does not fit
    // leaves -1. Nothing is pulled at the tail here.
    if (y + v->rows[r].before + v->rows[r].height > w->height) break;
    last = r;
    y += t;
    if (y >= w->height || r == v->rowtail) break;
    r = ring_next(r);
  }
  return last;
}

int BottomRow2(tagListWinData* w) {
  int y;
  int r = TopRow(w, &y);
  if (r < 0) return -1;
  tagTextView* v = V(w);
  for (;;) {
    y += row_total(&v->rows[r]);
    if (y >= w->height || r == v->rowtail) return r;
    r = ring_next(r);
  }
}

int isparadisp(tagListWinData* w, int para, int* top) {
  int r = ring_find_para(w, para);
  if (r < 0) return 0;
  int y = row_top(w, r);
  // The space before the first row counts as part of the paragraph at the top edge, while the
  // space after the last row is ignored at the bottom.
  if (y == INT_MIN || y < 0) return 0;
  int last = ring_para_last(w, r);
  int bottom = row_top(w, last);
  if (bottom == INT_MIN) return 0;
  tagSorKezdet* l = &R(w)[last];
  if (bottom + l->before + l->height > w->height) return 0;
  if (top) *top = y;
  return 1;
}

int sor_Fel(tagListWinData* w) {
  if (w->count <= 0) return -1;
  int y;
  int r = TopRow(w, &y);
  if (r < 0) return -1;
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  // The row after the top one must be in the ring before it can become the top; a failed pull
  // means the last row is already at the top.
  if (r == v->rowtail && pull_para(w, 1, 0, 0, 1) < 0) {
    jogwin_set_vbar(w);
    return -1;
  }
  // Only the part still visible is scrolled: a row of 20 with top -10 gives 10, which brings the
  // next row exactly to the edge.
  int h = y + row_total(&v->rows[r]);
  int next = ring_next(r);
  if (v->rows[next].para != v->rows[r].para) {
    w->toppara = v->rows[next].para;
    jd->toprow = next;
    jd->topoffset = 0;
  } else {
    jd->topoffset += h;
  }
  move_content(w, h);
  caret_follow(w, h);
  jogwin_set_vbar(w);
  return 0;
}

int sor_Le(tagListWinData* w) {
  if (w->count <= 0 || jogwin_fill_ring(w) != 0) return -1;
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  int h;
  if (jd->topoffset <= 0) {
    if (w->toppara <= 0) {
      jogwin_set_vbar(w);
      return -1;
    }
    if (jd->toprow == v->rowhead && pull_para(w, 0, 0, 0, 1) < 0) {
      jogwin_set_vbar(w);
      return -1;
    }
    int last = ring_prev(jd->toprow);
    int first = ring_para_first(w, last);
    h = row_total(&v->rows[last]);
    w->toppara = v->rows[last].para;
    jd->toprow = first;
    // The whole paragraph above is hidden except its last row: three rows of 20 give 60 - 20 = 40.
    jd->topoffset = para_height(w, first) - h;
  } else {
    // The row just above the edge comes back.
    int y = 0, r = jd->toprow;
    // Finds the row that crosses or ends at the edge. With topoffset 50 and rows of 20 it stops at
    // y = 40, so 10 pixels come back; with topoffset 40 it stops at y = 20, and a whole row does.
    while (y + row_total(&v->rows[r]) < jd->topoffset && r != v->rowtail) {
      y += row_total(&v->rows[r]);
      r = ring_next(r);
    }
    h = jd->topoffset - y;
    jd->topoffset = y;
  }
  move_content(w, -h);
  caret_follow(w, -h);
  jogwin_set_vbar(w);
  return 0;
}

int para_Fel(tagListWinData* w) {
  if (w->count <= 0 || jogwin_fill_ring(w) != 0) return -1;
  if (w->toppara >= w->count - 1) {
    jogwin_set_vbar(w);
    return -1;
  }
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  int last = ring_para_last(w, jd->toprow);
  if (last == v->rowtail && pull_para(w, 1, 0, 0, 1) < 0) {
    jogwin_set_vbar(w);
    return -1;
  }
  last = ring_para_last(w, jd->toprow);
  // The part already scrolled off does not move again: a paragraph of 60 with 20 hidden moves the
  // content by 40.
  int d = para_height(w, jd->toprow) - jd->topoffset;
  jd->toprow = ring_next(last);
  w->toppara = v->rows[jd->toprow].para;
  jd->topoffset = 0;
  move_content(w, d);
  caret_follow(w, d);
  cursor_follow(w);
  jogwin_set_vbar(w);
  return 0;
}

int para_Le(tagListWinData* w) {
  if (w->count <= 0 || jogwin_fill_ring(w) != 0) return -1;
  if (w->toppara <= 0) {
    jogwin_set_vbar(w);
    return -1;
  }
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  if (jd->toprow == v->rowhead && pull_para(w, 0, 0, 0, 1) < 0) {
    jogwin_set_vbar(w);
    return -1;
  }
  int first = ring_para_first(w, ring_prev(jd->toprow));
  // Goes to the start of the paragraph before toppara even when toppara is itself partly hidden:
  // 60 pixels above and 20 hidden make a move of 80.
  int d = para_height(w, first) + jd->topoffset;
  jd->toprow = first;
  w->toppara = v->rows[first].para;
  jd->topoffset = 0;
  move_content(w, -d);
  caret_follow(w, -d);
  cursor_follow(w);
  jogwin_set_vbar(w);
  return 0;
}

int lap_Fel(tagListWinData* w, int shift) {
  if (w->count <= 0) return -1;
  int y;
  int r = TopRow(w, &y);
  if (r < 0) return -1;
  tagTextView* v = V(w);
  int rows = 0;
  for (;;) {
    // The row crossing the bottom edge becomes the new top row, so no text is skipped: at height
    // 100 with rows of 30 that is the fourth, with top 90. The test on rows guarantees progress
    // past a row taller than the window.
    int t = row_total(&v->rows[r]);
    if (rows > 0 && y + t > w->height) break;  // r crosses the bottom edge
    if (r == v->rowtail && pull_para(w, 1, 0, 0, 1) < 0) {
      // The rest of the text fits the window: nothing to page to.
      jogwin_set_vbar(w);
      return -1;
    }
    y += t;
    rows++;
    r = ring_next(r);
    if (y >= w->height) break;  // r starts at or below the bottom edge
  }
  int old = w->toppara;
  make_top(w, r);
  // Toggles the paragraphs from the old top up to, but not including, the new one: 3 to 7 toggles
  // 3, 4, 5 and 6. Paging back from 7 to 3 toggles the same four again.
  if (shift)
    for (int p = old; p < w->toppara; p++) SelectPara(w, p);
  jogwin_redraw_all(w);
  page_done(w);
  return 0;
}

int lap_Le(tagListWinData* w, int shift) {
  if (w->count <= 0) return -1;
  int y;
  int r = TopRow(w, &y);
  if (r < 0) return -1;
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  if (w->toppara == 0 && jd->topoffset == 0) {
    jogwin_set_vbar(w);
    return -1;
  }
  // Back by one window height: the earliest row whose rows up to the old
  // first visible row still fit the window (at least one row).
  int acc = y < 0 ? -y : 0;
  // acc starts with the hidden part of the top row and so measures from the old top edge. With 10
  // hidden, rows of 30 and height 100 it runs 40, 70, 100, and the next row would make 130. The
  // first step is taken even when the row is taller than the window.
  int steps = 0;
  for (;;) {
    if (r == v->rowhead) {
      if (v->rows[r].para == 0 || pull_para(w, 0, 0, 0, 1) < 0) break;
    }
    int p = ring_prev(r);
    int t = row_total(&v->rows[p]);
    if (steps > 0 && acc + t > w->height) break;
    acc += t;
    r = p;
    steps++;
  }
  int old = w->toppara;
  make_top(w, r);
  if (shift)
    for (int p = old - 1; p >= w->toppara; p--) SelectPara(w, p);
  jogwin_redraw_all(w);
  page_done(w);
  return 0;
}

int caret_Le(tagListWinData* w, int shift) {
  if (w->count <= 0) return -1;
  if (!docwindow_of(w).has_caret()) return sor_Fel(w);
  tagTextView* v = V(w);
  // The caret row is lost when its paragraph leaves the ring or the ring is emptied; the move then
  // starts from the top row.
  if (w->caretrow < 0 || !ring_holds(w, w->caretrow)) {
    int t = TopRow(w, nullptr);
    if (t < 0) return -1;
    jogwin_SetCaretRow(w, t);
    if (w->caretrow < 0) return -1;
  }
  int r = w->caretrow;
  int target;
  // With Shift the caret's own paragraph is toggled and the caret jumps to the first row of the
  // next one; at the end of the text the toggle still happens, but the caret stays.
  if (shift) {
    int last = ring_para_last(w, r);
    SelectPara(w, v->rows[r].para);
    if (last == v->rowtail && pull_para(w, 1, 0, 0, 1) < 0) {
      jogwin_SetCaretRow(w, r);
      return -1;
    }
    target = ring_next(ring_para_last(w, r));
  } else {
    if (r == v->rowtail && pull_para(w, 1, 0, 0, 1) < 0) return -1;
    target = ring_next(r);
  }
  jogwin_SetCaretRow(w, target);
  // Set directly, so that caret_follow inside the sor_Fel calls below tracks the target row.
  w->caretrow = target;
  w->current = v->rows[target].para;
  jogwin_notify(w, WM_TXT_CARETPARA, (unsigned long)w->current);
  // Scrolls row by row until the target fits, at most once for each slot of the ring.
  for (int guard = 0; guard < JOG_RING; guard++) {
    int top = row_top(w, target);
    if (top == INT_MIN) break;
    if (top + v->rows[target].before + v->rows[target].height <= w->height) break;
    if (TopRow(w, nullptr) == target) break;  // taller than the window
    if (sor_Fel(w) != 0) break;
    if (!ring_holds(w, target)) break;
    w->caretrow = target;
  }
  if (ring_holds(w, target)) jogwin_SetCaretRow(w, target);
  return 0;
}

int caret_Fel(tagListWinData* w, int shift) {
  if (w->count <= 0) return -1;
  if (!docwindow_of(w).has_caret()) return sor_Le(w);
  tagTextView* v = V(w);
  if (w->caretrow < 0 || !ring_holds(w, w->caretrow)) {
    int t = TopRow(w, nullptr);
    if (t < 0) return -1;
    jogwin_SetCaretRow(w, t);
    if (w->caretrow < 0) return -1;
  }
  int r = w->caretrow;
  // With Shift the move starts from the paragraph's first row, so the target is the last row of
  // the paragraph before.
  int start = shift ? ring_para_first(w, r) : r;
  if (shift) SelectPara(w, v->rows[r].para);
  if (start == v->rowhead) {
    if (v->rows[start].para == 0 || pull_para(w, 0, 0, 0, 1) < 0) {
      jogwin_SetCaretRow(w, r);
      return -1;
    }
  }
  int target = ring_prev(start);
  w->current = v->rows[target].para;
  jogwin_notify(w, WM_TXT_CARETPARA, (unsigned long)w->current);
  for (int guard = 0; guard < JOG_RING; guard++) {
    int top = row_top(w, target);
    // A target before toprow gives INT_MIN, so scrolling goes on until its paragraph is toppara
    // and the row's text, though not necessarily its space before, is below the edge.
    if (top != INT_MIN && top + v->rows[target].before >= 0) break;
    if (sor_Le(w) != 0) break;
  }
  if (ring_holds(w, target)) jogwin_SetCaretRow(w, target);
  return 0;
}

int jogwin_vvalue_of(int toppara, int count, int height) {
  int slider = height / 10;
  if (slider < 1) slider = 1;
  if (count <= 0) return 0;
  // At height 400 the slider is 40, so paragraph 50 of 200 gives 400 * 50 / 200 = 100. Long long
  // keeps the product from overflowing for long texts.
  long long v = 10LL * slider * toppara / count;
  return (int)v;
}

int jogwin_para_of_vvalue(int value, int count, int height) {
  int slider = height / 10;
  if (slider < 1) slider = 1;
  if (count <= 0 || value <= 0) return 0;
  // The reverse of the above: 200 * 100 / 400 = 50. Both divisions round down, so in a text with
  // more paragraphs than scroll values the round trip can land on an earlier paragraph.
  long long p = (long long)count * value / (10LL * slider);
  // The largest value, 400 in that example, would give 200, one past the last paragraph.
  if (p > count - 1) p = count - 1;
  return (int)p;
}

void SelectPara(tagListWinData* w, int para) {
  if (para < 0 || para >= w->count) return;
  DocWindow& kind = docwindow_of(w);
  if (!kind.has_caret()) return;
  int s = kind.para_selected(w, para);
  // A negative answer means there is no selection state to flip, so nothing is written.
  if (s < 0) return;
  kind.set_para_selected(w, para, s ? 0 : 1);
  // A paragraph outside the ring has no rows to repaint; its new state is picked up when it is
  // next drawn.
  if (ring_find_para(w, para) >= 0) para_Redraw(w, para);
}

void SelectRange(tagListWinData* w, int a, int b) {
  // The end test comes after the toggle, so b is included and a == b toggles once; from 5 to 3 the
  // order is 5, 4, 3. Running the same range twice restores the selection.
  int step = a <= b ? 1 : -1;
  for (int p = a;; p += step) {
    SelectPara(w, p);
    if (p == b) break;
  }
}
