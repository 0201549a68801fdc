// Document views: the document windows of every kind (title index,
// subtitles, keywords, footnote list, law text, one footnote, centre list,
// picture) as MDI children with one tagListWinData record each, the M_
// interface through which the rest of the program reaches them, and the
// drawing, scrolling, current row, marks, keys and mouse of the list kinds.
// What differs by kind is asked of the kind's DocWindow (views/docwindow.h).
// Relies on the toolkit (MDI children, option
// records, conversions, bitmaps, error reporting), the font catalogue, the
// engine's list accessors and the application's translation table and
// function registry.
#ifndef XT_VIEWS_LISTWIN_H
#define XT_VIEWS_LISTWIN_H

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>
#include <wchar.h>

#include "views/docwindow.h"
#include "views/forward.h"
#include "toolkit/tkwin.h"

struct tagFontEntry;

enum {
  LISTWIN_MAX = 100,
  LISTWIN_CONVBUF = 375,
  LISTWIN_MARGINICONS = 21,
  LISTWIN_SCROLLTILE_W = 640,
  LISTWIN_SCROLLTILE_H = 50,
  LISTWIN_WHEEL_STEPS = 3,  // rows or lines one turn of the mouse wheel moves
};

// The title index's column-divider drag: pressed on the divider, then its
// line shown (and the server held) from the first motion.
enum { LISTWIN_DRAG_PRESSED = 1, LISTWIN_DRAG_SHOWN = 2 };

struct tagListWinData {
  unsigned char active;
  int handle;
  int mt;
  int winindex;
  MDIChild_tag* mdichild;
  WndProcType ownerproc;
  int kind;  // HK_*: the kind's object is docwindow_of(w)
  unsigned char needinit;
  Display* display;
  Window window;
  int screen;
  GC gc;
  int depth;
  unsigned char unobscured;
  int zoom;
  XGCValues normalgcv;
  XGCValues markedgcv;
  XGCValues hitgcv;
  XGCValues greygcv;
  int gcvmask;
  unsigned long clicktime;
  int clickx, clicky;
  unsigned short width, height;
  int firstexpose;
  // Repaints of this window that reached the drawing, whole and partial
  // (counted as in jogwin_paints); read by the test log.
  long wholepaints, partpaints;
  GC columngc;
  int first;
  int hoffset;
  int visible;
  int count;
  int separator;
  int current;
  char fontname[40];
  XGCValues currentgcv;
  XGCValues curmarkedgcv;
  Cursor sizecursor;
  unsigned char sizecursorshown;
  unsigned char autoscrolling;
  int anchor;
  int direction;
  Pixmap datedicon, euicon, gazetteicon;
  int iconwidth;
  int rowheight;
  XFontStruct* font;
  XFontStruct* boldfont;
  XFontStruct* italicfont;
  tagFontEntry* fontentry;
  tagFontEntry* boldfontentry;
  tagFontEntry* italicfontentry;
  int fontstyle;
  XGCValues linkgcv, colourgcv;
  XGCValues strikegcv, dashgcv;
  int showpictures, showmodified, showkeywords, showflags;
  // Law-text fields that creation sets; the text window owns the rest.
  int toppara;
  int rowhead;
  int caretshown;
  int caretrow;
  // Our own: the expose rectangle gathered until the last expose of a run,
  // and the separator drag.
  int exposing;
  int ex0, ey0, ex1, ey1;
  GC xorgc;
  int dragstartx, draglastx;
  unsigned char dragging;  // 0, or a LISTWIN_DRAG_ state
  // Pixels allocated for the colour pairs (freed at closing or refresh).
  unsigned long pixels[18];
  int npixels;
};

extern tagListWinData ListWinArr[LISTWIN_MAX];
extern int mdiindex;

// Scratch data shared by all list windows.
extern Pixmap ScrollPixmap;
extern char convbuf[LISTWIN_CONVBUF];
extern char convbuf0[LISTWIN_CONVBUF];
extern wchar_t bigconvbuf[64000];

// Icons loaded once for all windows (0 when not available).
// By handle kind.
extern Pixmap KindIconPixmap[HK_RESERVED + 1];
extern Pixmap IdogepPixmap, EuvaltPixmap, KzlcdPixmap;
extern Pixmap rowPixmap[LISTWIN_MARGINICONS];
extern int rowPixmapWidth[LISTWIN_MARGINICONS], rowPixmapHeight[LISTWIN_MARGINICONS];
extern Pixmap footerPixmap, modifyPixmap, modify2Pixmap;
extern int footerWidth, footerHeight, modifyWidth, modifyHeight, modify2Width, modify2Height;

// Colours used before the application has filled the option records.
extern const long listwin_default_colors[10];
// A colour pair (background, foreground) of a window.
void listwin_pair(tagListWinData* w, XGCValues* g, long bg, long fg);
// The pairs of the list kinds (and the picture) from ten colours.
void listwin_list_pairs(tagListWinData* w, const long* c);
// The list kinds' drawing steps (listwin_draw.cpp) that refresh and reload
// repeat.
void listwin_lay_out(tagListWinData* w, int value);
void listwin_load_fonts(tagListWinData* w);
void listwin_scale_icons(tagListWinData* w);
void listwin_apply(tagListWinData* w, GC gc, const XGCValues* v);
// One row of each list kind (listwin_draw.cpp), at (x, y).
void listwin_draw_title_row(tagListWinData* w, int row, int y, int x);
void listwin_draw_subtitle_row(tagListWinData* w, int row, int y, int x);
void listwin_draw_keyword_row(tagListWinData* w, int row, int y, int x);
void listwin_draw_footnote_row(tagListWinData* w, int row, int y, int x);

// The record of a window id; null when no window has it.
tagListWinData* get_child(int id);
// Number of slots in use.
int listwin_count();
// The resource directory the windows read icons and pictures from: the
// application's source directory, else (while it is unset) the toolkit's.
const char* listwin_srcdir();

// The operations the Parts name; each takes the record.
void listwin_GetGlobalColors(tagListWinData* w, int freeold);
void listwin_GetGlobalSettings(tagListWinData* w);
void listwin_FreeColors(tagListWinData* w);
// The drawing area's background and foreground become the normal pair.
void listwin_SetAreaColours(tagListWinData* w);
void listwin_Init(tagListWinData* w);
void listwin_ReSize(tagListWinData* w);
void listwin_ReDraw(tagListWinData* w, int x0, int y0, int x1, int y1, int full);
void listwin_Draw1Row(tagListWinData* w, int row, int y, int x);
void listwin_SelectRow(tagListWinData* w, int row);
void listwin_DownKey(tagListWinData* w, int shift);
void listwin_UpKey(tagListWinData* w, int shift);
void listwin_Destroy(tagListWinData* w);
// Sets a scroll bar's value within its range, notifying its callback.
void listwin_set_bar(Widget bar, int value);
// Scroll-bar callbacks as the bars call them.
void listwin_VvalueCB(Widget bar, XtPointer client, XtPointer call);
void listwin_HvalueCB(Widget bar, XtPointer client, XtPointer call);
// The event handler of the drawing area (keys, buttons, motion, crossing).
void listwin_EventHandler(Widget w, XtPointer client, XEvent* ev, Boolean* cont);

#endif
