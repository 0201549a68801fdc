// Document views: the text windows (law text, one footnote, centre lines).
// Fetches paragraphs from the engine into the shared display text, keeps
// the ring of laid-out rows of each window, scrolls by rows, paragraphs
// and pages, moves the caret, toggles paragraph selection by keys and by
// dragging (with the auto-scroll timer), reports to the owner procedure and
// writes the plain-text export. Markup reading and layout are markup.h and
// layout.h; drawing, hit-testing and the caret are textdraw.h. Relies on the
// list-window record (listwin.h), the engine's paragraph, attribute and
// selection accessors, the toolkit's conversions and the application's
// message numbers.
#ifndef XT_VIEWS_TEXTWIN_H
#define XT_VIEWS_TEXTWIN_H

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include "views/listwin.h"

#include "views/markup.h"

struct tagSorKezdet;  // one laid-out row (views/layout.h)
class TextMetrics;

enum {
  JOG_RING = 400,        // rows in a window's ring
  JOG_SPARE = 50,        // spare rows for a paragraph added at the head
  JOG_PARATEXT = 15000,  // display text of one paragraph, terminator included
  JOG_AUTOSCROLL_MS = 10,
};

// What the text kinds add to the window record. The list-window record
// keeps toppara, rowhead, caretshown and caretrow; the rest lives here, one
// entry per ListWinArr slot (found by winindex). The ring itself (rows,
// rowhead, rowtail, ringstate) is kept in `view`, the record that layout
// and markup rendering read; w->rowhead mirrors view.rowhead.
struct tagJogWinData {
  tagTextView view;     // what layout sees of the window, ring included
  int topoffset;        // pixels of toppara above the top edge
  int toprow;           // ring index of the first row of toppara
  int caretx, carety;   // caret line: x and lower end, window coordinates
  int blank;            // nothing drawn since the area was (re)mapped: all background
  GC caretgc;
  GC strikegc;
  GC dashgc;
};
extern tagJogWinData JogWinArr[LISTWIN_MAX];
// The text part of a window record; never null for a record of ListWinArr.
tagJogWinData* jogwin_data(tagListWinData* w);

// ---- Module state shared by all text windows (one at a time) ----
extern char paratext[JOG_PARATEXT];  // display text of the last fetched paragraph
extern char* paracolor;              // its attribute bytes (0x40 hit, 0x20 colour)
extern char urescolor[JOG_PARATEXT]; // all-zero attributes
extern tagListWinData* JWIN;         // window being laid out or drawn
// Font metrics of the text windows: the fonts of the display of the window
// laid out last (chosen anew for another display connection, and dropped
// when theirs closes); tests and benchmarks may put a stand-in here before
// the first layout, which is then kept.
extern TextMetrics* jogwin_metrics;
// Makes w the window being laid out or drawn: fills its view from the
// window record and points markup's LWIN at it. Returns the view.
tagTextView* jogwin_bind(tagListWinData* w);
// Drawing values of the paragraph being laid out or drawn.
extern XGCValues* GCVAL_NORMAL;

// ---- Fetching ----
// Puts paragraph `para` of the window into paratext/paracolor (cached by
// paragraph and engine slot; kind 5 is fetched every time). 0, or -1 when
// the engine gives nothing or the display text would not fit.
int get_para(tagListWinData* w, int para);
// The text of paragraph `para` of each text kind from the engine and its
// colour codes (the engine's buffers, good until its next call; null when
// it has none): the law text (its empty first paragraph as a blank line),
// the centre lines, the one footnote. The kind's object chooses one.
void jogwin_law_para(int slot, int para, const char** text, const char** attrs);
void jogwin_centre_para(int slot, int para, const char** text, const char** attrs);
void jogwin_footnote_para(int slot, const char** text, const char** attrs);
// Forgets the cached paragraph (after the engine's text changed), and the
// paragraphs kept for exposures.
void jogwin_forget_para();
// A paint of w begins (exposed: it answers an exposure) and ends. The
// paragraphs a paint fetches are kept; only a paint that answers an
// exposure of the same window reads them, any other paint drops them first.
void jogwin_paint_begin(tagListWinData* w, bool exposed);
void jogwin_paint_end();
// Drops the paragraphs kept for exposures (what the window shows changes).
void jogwin_forget_paints();
// Builds the display text from engine text and attributes into out/outclr
// (room bytes each): 0xF1 becomes "+\-", code page converted, line feeds
// become blanks. 0, or -1 when the text does not fit.
int jogwin_build_display(const char* text, const char* attrs, char* out, char* outclr, int room);
// Chooses the paragraph's drawing values (GCVAL_NORMAL) for `para`.
void jogwin_choose_values(tagListWinData* w, int para);

// ---- The row ring ----
int ring_next(int i);
int ring_prev(int i);
// Rows in the ring (0 when empty) and free slots.
int ring_used(tagListWinData* w);
// Whether ring index i lies between rowhead and rowtail.
int ring_holds(tagListWinData* w, int i);
// Drops the first / last paragraph of the ring (the caret goes with it).
void ring_drop_head(tagListWinData* w);
void ring_drop_tail(tagListWinData* w);
// Top of ring row r in window coordinates (its space before included),
// summing from toprow; INT_MIN when r is not at or after toprow.
int row_top(tagListWinData* w, int r);
// Whole height of a ring row (space before + height + space after).
int row_total(const tagSorKezdet* r);
// Lays out the next paragraph after the tail (forward) or before the head
// and adds its rows. Ring index of its first row; -1 no such paragraph or
// a failed fetch; -2 the ring is full and force is 0.
int pull_para(tagListWinData* w, int forward, int draw, int y, int force);
// Empties the ring (refilled from toppara by the next redraw).
void jogwin_empty_ring(tagListWinData* w);
// Makes sure the ring holds toppara (filling it without drawing). 0 or -1.
int jogwin_fill_ring(tagListWinData* w);
// Ring index of the first row of paragraph para, -1 when not in the ring.
int ring_find_para(tagListWinData* w, int para);
// Ring index of the first row of the paragraph of ring row r.
int ring_para_first(tagListWinData* w, int r);
// Ring index of the last row of the paragraph of ring row r.
int ring_para_last(tagListWinData* w, int r);

// First row not wholly above the top edge (pulling at the tail when needed)
// and its top; -1 when the window has no rows.
int TopRow(tagListWinData* w, int* top);
// Last row wholly inside the window; BottomRow2 the row crossing the
// bottom edge, or the tail. -1 none.
int BottomRow(tagListWinData* w);
int BottomRow2(tagListWinData* w);
// 1 when every row of paragraph para lies inside the window (*top its top).
int isparadisp(tagListWinData* w, int para, int* top);

// ---- Scrolling (0, or -1 when nothing moved) ----
int sor_Fel(tagListWinData* w);   // one row forward
int sor_Le(tagListWinData* w);    // one row back
int para_Fel(tagListWinData* w);  // one paragraph forward
int para_Le(tagListWinData* w);   // one paragraph back
int lap_Fel(tagListWinData* w, int shift);  // page forward
int lap_Le(tagListWinData* w, int shift);   // page back
int caret_Le(tagListWinData* w, int shift); // caret one row down
int caret_Fel(tagListWinData* w, int shift);// caret one row up
// Moves the window content vertically by d pixels (positive: up).
void jogwin_ScrollV(tagListWinData* w, int d);
void jogwin_ReSize(tagListWinData* w);
// The vertical scroll value standing for toppara, and the paragraph a value
// stands for (slider = max(1, height / 10)).
int jogwin_vvalue_of(int toppara, int count, int height);
int jogwin_para_of_vvalue(int value, int count, int height);
// Sets the vertical scroll bar (value from toppara) without notifying.
void jogwin_set_vbar(tagListWinData* w);

// ---- Selection ----
void SelectPara(tagListWinData* w, int para);
// Toggles every paragraph from a to b (both included, either order).
void SelectRange(tagListWinData* w, int a, int b);

// ---- Notifications and the window's side of scrolling ----
long jogwin_notify(tagListWinData* w, unsigned msg, unsigned long lparam);
// Whether drawing is possible now (initialised, with a window).
int jogwin_candraw(tagListWinData* w);
// Repaints the band y0..y1 of the window (nothing when it cannot draw).
void jogwin_redraw_band(tagListWinData* w, int y0, int y1);
void jogwin_redraw_all(tagListWinData* w);

// ---- Operations reached through the list-window interface ----
void jogwin_Init(tagListWinData* w);
void jogwin_Destroy(tagListWinData* w);
void jogwin_UjraTolt(tagListWinData* w);
void jogwin_Frissit(tagListWinData* w);
int jogwin_KerdezAktiv(tagListWinData* w, long* para);
int jogwin_GotoLine(tagListWinData* w, long para);
int jogwin_Clipboard(tagListWinData* w, int which, int append);
// A copy of paragraph para's display text with code points decoded (valid
// until the next call) and its attribute bytes. 0, non-zero on failure.
int jogwin_GetParaToPrint(tagListWinData* w, int para, char** text, char** attrs);
// Caret blink step (installed in kind 4 children).
void jogwin_CaretChanger(void* window);

// ---- Input (the toolkit's callbacks hand their events here) ----
void jogwinCB(tagListWinData* w, XEvent* ev);          // expose
void jogwin_ResizeCB(tagListWinData* w);               // resize
void jogwinInputCB(tagListWinData* w, XEvent* ev);     // keys, buttons, motion, crossing
void jogwin_VvalueCB(tagListWinData* w, int reason, int value);
void jogwin_HvalueCB(tagListWinData* w, int value);
// One key of the table of keys; shift 1 with Shift held.
void jogwin_Key(tagListWinData* w, unsigned long keysym, int shift);
// Button-1 press at (x, y) at server time t (ms).
void jogwin_Press(tagListWinData* w, int x, int y, unsigned long t);
// Button-1 motion inside the window.
void jogwin_Drag(tagListWinData* w, int x, int y);
// Stops the auto-scroll timer of the window, if it runs.
void jogwin_StopAutoScroll(tagListWinData* w);

#endif
