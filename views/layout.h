// Document views: text layout of the text windows. Turns one paragraph of
// display text into rows: breaks text into rows of the window's width,
// places them by the paragraph's alignment, spreads the free space of
// justified rows, adds the changed-paragraph mark and the margin icons, lays
// out tables cell by cell, centres pictures and lays out the closing line.
// Rows go to the window's ring (or the spare rows) and are drawn at once
// when asked, through the window's TextHost. Relies on views/markup.h for
// the paragraph codes and the character state and on views/metrics.h for
// widths; no display is needed.
#ifndef XT_VIEWS_LAYOUT_H
#define XT_VIEWS_LAYOUT_H

#include "views/markup.h"

enum {
  TEXT_RINGSIZE = 400,   // rows of a window's ring
  TEXT_SPAREROWS = 50,   // rows laid out ahead of the head
  TEXT_ICONS = 21,       // margin icons
  TEXT_MAXCOLS = 200,    // table columns
};

// One laid-out row, in this order.
struct tagSorKezdet {
  int para;
  int rowno;
  int before;       // space before (first row only)
  int after;        // space after (last row only; set by the window)
  int height;
  int kind;         // as tagScanResults.kind
  int note;
  int textstart;    // -1: icons only; picture: its name; table: first cell code
  int textend;      // picture: the name's "~"
  int baseline;
  int x;            // content coordinates (drawn at x - horizontal scroll)
  int clipwidth;    // -1 none
  int iconx;        // -1 none
  char modified;
  char icons[TEXT_ICONS];
  int justextra;    // free pixels spread over justspaces spaces, 0 none
  int justspaces;
  int tableheight;  // always 0
  int tablecols;    // "@u" form: columns (200 otherwise)
  int colspace;     // "@u" form: gap after each column
  int cellalign;    // "@u" form: cell alignment (default 3)
  int stateflags, statesize;
  char statefont[40];
  int stateshift;
  char statelink, statecolour;
};

// Click codes of the margin icons, by index.
extern const int margin_icon_code[TEXT_ICONS];

// Justification of the row being drawn: spaces counted on the row, pixels
// added per space, how many of the last spaces get one pixel less, whether
// justification is on.
extern int Delimiters, AddSpace, AddSpaceMod, Padding;
// Column tables of the table being laid out: left edges (or left and right
// edges in pairs for the "@u" form), border bits and text height per column.
extern int oszlopok[2 * TEXT_MAXCOLS];
extern int oszlopattr[TEXT_MAXCOLS];
extern int oszlopheight[TEXT_MAXCOLS];
// Rows of a paragraph laid out ahead of the ring's head.
extern tagSorKezdet SOROK[TEXT_SPAREROWS];

// Sets the justification values for `extra` free pixels over `spaces`
// spaces (Padding off when there is nothing to spread).
void set_justify(int extra, int spaces);

// Finds where the row starting at `text` ends within `width` pixels,
// starting from the current character state; leaves the state of the break
// current. Returns the start of the next row; *height, *textwidth,
// *baseline, *spaces (the break space included), *last (no further row) and
// *hardbreak (ended by a line-break field).
char* GetRowSizes(char* text, int width, int* height, int* textwidth, int* baseline, int* spaces,
                  char* last, char* hardbreak);
// The same for text that ends at `end` (a table cell) rather than at NUL.
char* GetRowSizesTo(char* text, const char* end, int width, int* height, int* textwidth,
                    int* baseline, int* spaces, char* last, char* hardbreak);

// Lay out the paragraph `para` whose display text is LWIN->text and whose
// codes are in scanres, from pixel y (after its space before), into the
// ring from `slot` on (negative: the spare rows), drawing while `draw` is
// set and until y passes ymax; store 0 measures only.
// process_text: the height used and *rowcount (all rows, also those not
// stored); -1 when an icon or mark query failed (nothing laid out).
int process_text(long para, int draw, int y, int ymax, int store, int force, int slot,
                 int* rowcount);
// The picture's row height, or -1 when a query failed.
int process_pict(long para, int draw, int y, int store, int slot);
// 0 (the row carries the height), or -1 when a query failed.
int process_table(int kind, long para, int draw, int y, int store, int slot);
// 40, or 0 when the margins leave no room.
int process_zaro(long para, int draw, int y, int store, int slot);

// Lays out one table cell at `cell` (its code) with the current state, in
// content x; *width the cell width, *height its text height, *borders its
// border bits as given. Draws when `draw` is set (rows clipped at ymax).
// Returns the next cell code, or null at the end of the text.
// Offset from the row's top of the first text row of the cell last laid out
// by draw_cell (below the border, with room for capital accents).
int cell_text_top();
char* draw_cell(int form, char* cell, tag_CStor* state, int x, int y, int* width, int* height,
                int* borders, char draw, int ymax, int align);

// The state recorded in a row.
void row_state(const tagSorKezdet* r, tag_CStor* st);

#endif
