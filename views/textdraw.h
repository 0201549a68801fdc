// Document views: drawing of the text windows from their stored rows (text
// runs with attributes, links, colours and search hits, underlines,
// strike-through, double underline, justified spaces, pictures, tables,
// closing lines, the changed-paragraph mark and margin icons), finding the
// row and the character under the pointer, and the caret. The walk over a
// row's text is shared by drawing and hit-testing, so a click finds exactly
// the character that was drawn there; hit-testing needs no display. Relies
// on the text windows (textwin.h), markup rendering, layout and metrics.
#ifndef XT_VIEWS_TEXTDRAW_H
#define XT_VIEWS_TEXTDRAW_H

#include <X11/Xlib.h>

#include "views/layout.h"
#include "views/markup.h"
#include "views/textwin.h"

// Clip rectangle of a partial repaint (width 0: none).
extern XRectangle RCT;

// Repaints of the text windows that reached the drawing, whole windows and
// parts apart (a part as large as the window counts as whole); read by tests
// and benchmarks.
struct JogwinPaints {
  long whole;
  long part;
};
extern JogwinPaints jogwin_paints;

// Set by the expose handler just before the repaint that answers an
// exposure (cleared by that repaint).
extern int jogwin_exposing;

// Repaints (x1, y1)-(x2, y2), or the whole window when whole is set.
void jogwin_ReDraw(tagListWinData* w, int x1, int y1, int x2, int y2, char whole);

// Draw one stored row whose space before ends at y (the row's own top).
void display_text_row(tagSorKezdet* r, int y);
void display_pict(tagSorKezdet* r, int y);
void display_table(tagSorKezdet* r, int y);
void display_zaro(tagSorKezdet* r, int y);

// Draws the display text from start to end with its fields at pen x on
// baseline y (window coordinates).
void DisplayRow(char* start, char* end, int x, int y);
// Draws one run without fields; returns the pen x after it.
int jogwin_TextOut(int x, int y, char* text, int len);

// Ring index of the row at window y, -1 below the last row; *onrow whether y
// hits the row proper, *yinrow y within the row proper.
int rowindex(tagListWinData* w, int y, char* onrow, int* yinrow);
// What lies at window x in ring row `row`: an offset in the paragraph's
// display text, a margin-icon code (0xFFxx), or -1.
int charindex(tagListWinData* w, int row, int x, int yinrow);
// The character offset under x in the text row r of the current display
// text (the row walked as drawing walks it); -1 none. x in window
// coordinates.
int row_charindex(tagSorKezdet* r, int x);

// Caret (law-text windows).
void jogwin_SetCaretRow(tagListWinData* w, int row);
void jogwin_CaretDraw(tagListWinData* w);
// Erases the caret when it is shown.
void jogwin_CaretHide(tagListWinData* w);

// Repaints the visible rows of paragraph para (after a selection toggle).
void para_Redraw(tagListWinData* w, int para);
// Centre lines: makes para current, repainting the old and the new one.
void paracursor(tagListWinData* w, int para);

// The host through which layout and drawing reach the engine and X for a
// window: engine questions always, X drawing only while the window can draw.
TextHost* jogwin_host(tagListWinData* w);

#endif
