// Windowing toolkit: MDI placement, border, band, icon, tile and cascade
// arithmetic. Relies on nothing; toolkit/mdi.cpp applies the results.
#include "toolkit/mdilayout.h"

// Computes child-window rectangles from sizes the caller passes in and hands them back through
// pointers or return values. Nothing is kept between calls, so the placement counter and the
// current band belong to the caller. The zone codes from the border test are the modes the resize
// band switches on, and tiling places icons first because their top limits the window grid.
void mdi_place_next(int* n, int clipw, int cliph, MdiRect* r) {
  int i = *n;
  // Groups of five step diagonally, each group starting 30 further right: i = 4 gives (120, 120),
  // i = 6 gives (60, 30).
  int x = (i % 5) * 30 + (i / 5) * 30;
  int y = (i % 5) * 30;
  if (x > clipw * 2 / 3 || y > cliph * 2 / 3) {
    i = 0;
    x = y = 0;
  }
  *n = i + 1;
  int w = clipw < 100 ? 100 : clipw;
  int h = cliph < 100 ? 100 : cliph;
  r->x = x;
  r->y = y;
  r->w = w * 3 / 5;
  r->h = h * 3 / 5;
}

int mdi_sizer_mode(int x, int y, int W, int H) {
  if (x <= 14) return y < 15 ? 1 : y < H - 15 ? 5 : 3;
  if (x >= W - 15) return y < 15 ? 2 : y < H - 15 ? 6 : 4;
  return y < 15 ? 8 : 7;
}

void mdi_resize_band(int mode, int dx, int dy, const MdiRect& s, MdiRect* cur, int minw,
                     int minh) {
  int x = s.x, y = s.y, w = s.w, h = s.h;
  switch (mode) {
    case 1: x += dx; y += dy; w -= dx; h -= dy; break;
    case 2: y += dy; h -= dy; w += dx; break;
    case 3: x += dx; w -= dx; h += dy; break;
    case 4: w += dx; h += dy; break;
    case 5: x += dx; w -= dx; break;
    case 6: w += dx; break;
    case 7: h += dy; break;
    case 8: y += dy; h -= dy; break;
    default: return;
  }
  // x < 70 - w means the right edge would fall left of 70, so part of the window stays reachable.
  // Each axis is judged alone: a refused width still lets the height follow the pointer.
  bool keepx = w < minw || x < 70 - w;
  bool keepy = h < minh || y < 0;
  if (!keepx) {
    cur->x = x;
    cur->w = w;
  }
  if (!keepy) {
    cur->y = y;
    cur->h = h;
  }
}

void mdi_move_band(int nx, int ny, MdiRect* cur) {
  if (nx >= 70 - cur->w) cur->x = nx;
  if (ny >= 0) cur->y = ny;
}

static bool touches(const MdiRect& a, const MdiRect& b) {
  // Shared edges count as touching, so icons need a gap.
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

void mdi_icon_place(int clipw, int cliph, int bw, int bh, const MdiRect* others, int nothers,
                    int* px, int* py) {
  *px = *py = 0;
  if (bh > cliph) return;
  // Row 0 is never tried, so (0, 0) can only mean that no place was found.
  for (int y = cliph - bh; y > 0; y -= 30)
    for (int x = 0; x < clipw - bw; x += 30) {
      MdiRect me{x, y, bw, bh};
      bool free = true;
      for (int i = 0; i < nothers && free; i++)
        if (touches(me, others[i])) free = false;
      if (free) {
        *px = x;
        *py = y;
        return;
      }
    }
}

int mdi_place_icons(int W, int H, MdiRect* icons, int ni) {
  int T = H;
  int x = 0, bottom = H, rowmax = 0;
  for (int i = 0; i < ni; i++) {
    MdiRect& b = icons[i];
    if (x > 0 && x + b.w > W) {
      bottom -= rowmax;
      x = 0;
      rowmax = 0;
    }
    // Keeps b.y from going negative when the rows outgrow the height; rows may then overlap.
    if (bottom < b.h) bottom = b.h;
    b.x = x;
    b.y = bottom - b.h;
    x += b.w + 20;
    if (b.h > rowmax) rowmax = b.h;
    if (b.y < T) T = b.y;
  }
  return T;
}

int mdi_tile_layout(int W, int H, MdiRect* icons, int ni, int k, MdiRect* win) {
  int T = mdi_place_icons(W, H, icons, ni);
  mdi_tile_windows(W, H, T, k, win);
  return T;
}

void mdi_tile_windows(int W, int H, int T, int k, MdiRect* win) {
  if (k <= 0) return;  // no window (or only icons): no grid to divide
  if (W < 1) W = 1;
  // Columns are dropped while narrower than 150: k = 7 and W = 400 start at 3 (133 wide) and end
  // at 2.
  int m = k < 2 ? 1 : k < 7 ? 2 : k < 12 ? 3 : 4;
  while (m > 1 && W / m <= 149) m--;
  int colw = W / m;
  if (T <= 129) T = H;
  int rows = (k + m - 1) / m;
  int rowh = (T - 4) / rows;
  if (rowh < 100) rowh = 100;
  int col = 0, y = 0;
  bool extra = false;
  for (int i = 0; i < k; i++) {
    if (extra) {
      win[i] = MdiRect{m * colw, y, colw, rowh};
      y += rowh;
      continue;
    }
    int x = col * colw;
    // The last window takes the rest of its row.
    int w = (m > 1 && i == k - 1) ? W - x : colw;
    win[i] = MdiRect{x, y, w, rowh};
    if (++col == m) {
      col = 0;
      y += rowh;
      // With T = 250 and six windows in two columns, rowh is raised from 82 to 100, so the last
      // two stack in an extra column at m * colw.
      if (y + rowh > T) {
        extra = true;
        y = 0;
      }
    }
  }
}

int mdi_cascade_layout(int W, int T, int titleh, int k, MdiRect* win) {
  if (k <= 0) return -1;
  int e = W > 337 ? 4 * W / 9 : 150;
  int h = 2 * e / 3;
  int s = titleh + 5;
  if (s < 1) s = 1;
  int left = 0, limit = W, bandy = 0, x = 0, y = 0, focus = -1;
  for (int i = 0; i < k; i++) {
    if (i > 0) {
      int nx = x + 2 * s, ny = y + s;
      if (nx + e > limit || ny + h > T) {
        // Starts the next band below the previous one's first window, leaving room for its
        // staircase; if that is too low, the cascade moves one area width right.
        int newy = bandy + h + (e / (2 * s) + 1) * s;
        if (newy + h > T) {
          left += W;
          limit += W;
          newy = 0;
        }
        nx = left;
        ny = newy;
        bandy = newy;
        if (focus < 0) focus = i - 1;
      }
      x = nx;
      y = ny;
    }
    win[i] = MdiRect{x, y, e, h};
  }
  return focus >= 0 ? focus : k - 1;
}
