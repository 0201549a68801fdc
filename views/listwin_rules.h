// Document views: the arithmetic of the list windows kept apart from X, so
// that row layout, keys, clicks and drags can be checked without a display:
// rows per page, the first row after a key, the row under the pointer, the
// double-click rule, the rows a drag step toggles, the code-point fields of
// row texts. Relies on nothing.
#ifndef XT_VIEWS_LISTWIN_RULES_H
#define XT_VIEWS_LISTWIN_RULES_H

#include <cstddef>

enum {
  LW_TOP = 2,            // rows start 2 pixels below the window's top
  LW_ROWTEXT = 374,      // row texts are cut to this many characters
  LW_DOUBLECLICK_MS = 500,
  LW_DOUBLECLICK_PX = 4,
  LW_HMAX = 3000,        // horizontal scroll range in pixels
  LW_INDENT = 15,        // pixels per subtitle or keyword level
};

// Vertical layout of the rows for a window height: rows per page, rows
// shown, the first row (lowered so the last page is full) and the vertical
// scroll bar's slider size, page increment and maximum.
struct LwLayout {
  int page;
  int visible;
  int first;
  int slider;
  int pageinc;
  int maximum;
};
void listwin_layout(int height, int rowheight, int count, int first, LwLayout* out);

// Keys of the list kinds.
enum {
  LWK_NONE = 0,
  LWK_OPEN,    // Return, KP_Enter
  LWK_DOWN,    // Down, KP_2
  LWK_UP,      // Up, KP_8
  LWK_LEFT,    // Left, KP_4
  LWK_RIGHT,   // Right, KP_6
  LWK_HOME,    // Home, KP_7
  LWK_END,     // End, KP_1
  LWK_NEXT,    // Next, KP_3
  LWK_PRIOR,   // Prior, KP_9
};
// The key of a keysym (keypad keys as their cursor twins), LWK_NONE else.
int listwin_key_of(unsigned long keysym);

// First row after Home, End, Next or Prior (never below 0).
int listwin_page_first(int key, int first, int visible, int count);
// The row that becomes current when the first row moves from oldfirst to
// newfirst and the current row keeps its place on the screen; -1 when the
// current row was not on the screen (nothing changes then).
int listwin_keep_place(int current, int oldfirst, int newfirst, int visible);

// One Down or Up step: the scroll bar value to set first (-1: none) and the
// new current row (-1: the step does nothing).
struct LwStep {
  int scrollto;
  int current;
};
LwStep listwin_down_step(int current, int count, int first, int visible, int maximum);
LwStep listwin_up_step(int current, int count, int first, int visible, int maximum);

// Horizontal scroll value after Left or Right.
int listwin_left_value(int value, int increment);
int listwin_right_value(int value, int increment, int maximum, int slider);

// The row under window y, -1 when it is not one of the visible rows.
int listwin_row_at(int y, int first, int rowheight, int visible, int count);
// Rows a partial redraw of y0..y1 covers: *from..*to (empty when *to < *from).
void listwin_rows_of_band(int y0, int y1, int first, int rowheight, int visible, int count,
                          int* from, int* to);
// Top of row k.
int listwin_row_top(int k, int first, int rowheight);

// Whether a press at (t, x, y) after the last one at (lastt, lastx, lasty)
// is a double click: less than 500 ms and at most 4 pixels apart.
bool listwin_is_double(unsigned long t, int x, int y, unsigned long lastt, int lastx, int lasty);

// A drag step from anchor to row: *start is the first row toggled and *step
// the direction; the rows start, start+step, ... up to but not including row
// are toggled. The count of rows toggled is returned (0 when none).
int listwin_drag_range(int anchor, int direction, int row, int* start, int* step);

// Row state: 0 plain, 1 current, 2 marked, 3 current and marked.
inline int listwin_row_state(bool current, bool marked) { return (current ? 1 : 0) + (marked ? 2 : 0); }

// The clip width of the title column for a separator position.
int listwin_column_width(int separator);

// Replaces every "@#Y<n>~" field of text (in place) by one character: n
// below 256 that character, 8221 and 8222 '"', anything else '_'.
char* YConv(char* text);
// The character a code point stands for in a row text.
char UnicodeToLatin1Char(long n);

// Copies at most LW_ROWTEXT characters of src into dst (room for
// LW_ROWTEXT + 1 bytes); null src gives "".
void listwin_cut(char* dst, const char* src);

#endif
