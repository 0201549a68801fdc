// Windowing toolkit: the arithmetic of MDI child windows (placement of new
// children, border zones, rubber-band limits, icon places, tiling and
// cascading) kept apart from X so it can be checked on its own.
// Relies on nothing.
#ifndef XT_TOOLKIT_MDILAYOUT_H
#define XT_TOOLKIT_MDILAYOUT_H

struct MdiRect {
  int x, y, w, h;
};

// Place of the next child on a clip window of clipw x cliph; advances *n.
void mdi_place_next(int* n, int clipw, int cliph, MdiRect* r);

// Border zone under (x, y) in a column of W x H: 1 top-left, 2 top-right,
// 3 bottom-left, 4 bottom-right, 5 left, 6 right, 7 bottom, 8 top.
int mdi_sizer_mode(int x, int y, int W, int H);

// Rubber band of a border drag: start is the rectangle at the press, *cur the
// band so far (kept on an axis whose new value breaks a limit).
void mdi_resize_band(int mode, int dx, int dy, const MdiRect& start, MdiRect* cur, int minw,
                     int minh);
// Rubber band of a title drag: a new (x, y) outside the limits keeps *cur on
// that axis.
void mdi_move_band(int nx, int ny, MdiRect* cur);

// First free icon place for a box of bw x bh on a clip window, scanning rows
// from the bottom; (0, 0) when none. others: the other icons' boxes.
void mdi_icon_place(int clipw, int cliph, int bw, int bh, const MdiRect* others, int nothers,
                    int* x, int* y);

// Tiles: icons[ni] (their w, h given) are placed along the bottom, then k
// windows into win[k]. Returns the top of the icon rows (T). With no window
// nothing is divided: only the icons move.
int mdi_tile_layout(int W, int H, MdiRect* icons, int ni, int k, MdiRect* win);
// The window grid of a tile above the icon rows' top T (steps after the
// icons); nothing for k = 0.
void mdi_tile_windows(int W, int H, int T, int k, MdiRect* win);
// Icon rows only; returns T.
int mdi_place_icons(int W, int H, MdiRect* icons, int ni);

// Cascades k windows on an area of width W above T with title-row height
// titleh; returns the index of the window to focus (-1 for k = 0).
int mdi_cascade_layout(int W, int T, int titleh, int k, MdiRect* win);

#endif
