// Document views: the list windows' arithmetic without X (see
// listwin_rules.h). Relies on the X keysym values only.
#include "views/listwin_rules.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace {
// Works out rows, scroll values, clicks and row texts from its arguments alone, keeping no state
// between calls. Rows are list indexes from 0. listwin_layout fills the same kind of first,
// visible and maximum values that the paging, stepping and hit-test functions take. Nothing
// scrolls or draws here: the results are numbers for the caller to apply.
int clamp0(int v) { return v < 0 ? 0 : v; }
int min_i(int a, int b) { return a < b ? a : b; }
}  // namespace

// Height 204 with 20-pixel rows gives page 10; with 25 rows and first 20, first drops to 15. An
// empty list gets maximum equal to visible, so the slider fills the bar.
void listwin_layout(int height, int rowheight, int count, int first, LwLayout* o) {
  if (rowheight < 1) rowheight = 1;
  o->page = (height - 4) / rowheight;
  if (o->page < 0) o->page = 0;
  o->visible = o->page < 1 ? 1 : o->page;
  if (count > 0 && o->visible > count) o->visible = count;
  o->first = first;
  if (count > 0 && o->first > count - o->visible) o->first = count - o->visible;
  if (o->first < 0 || count <= 0) o->first = 0;
  o->slider = o->visible;
  // A scroll bar takes no page increment below 1.
  o->pageinc = o->page < 1 ? 1 : o->page;
  o->maximum = count > 0 ? count : o->visible;
}

int listwin_key_of(unsigned long s) {
  switch (s) {
    case XK_Return: case XK_KP_Enter: return LWK_OPEN;
    case XK_Down: case XK_KP_Down: case XK_KP_2: return LWK_DOWN;
    case XK_Up: case XK_KP_Up: case XK_KP_8: return LWK_UP;
    case XK_Left: case XK_KP_Left: case XK_KP_4: return LWK_LEFT;
    case XK_Right: case XK_KP_Right: case XK_KP_6: return LWK_RIGHT;
    case XK_Home: case XK_KP_Home: case XK_KP_7: case XK_Begin: return LWK_HOME;
    case XK_End: case XK_KP_End: case XK_KP_1: return LWK_END;
    case XK_Next: case XK_KP_Next: case XK_KP_3: return LWK_NEXT;
    case XK_Prior: case XK_KP_Prior: case XK_KP_9: return LWK_PRIOR;
    default: return LWK_NONE;
  }
}

int listwin_page_first(int key, int first, int visible, int count) {
  switch (key) {
    case LWK_HOME: return 0;
    case LWK_END: return clamp0(count - visible);
    // With first 15, 10 visible and 30 rows this gives 20, not 25; clamp0 covers lists shorter
    // than a page.
    case LWK_NEXT: return clamp0(min_i(first + visible, count - visible));
    case LWK_PRIOR: return clamp0(first - visible);
    default: return first;
  }
}

int listwin_keep_place(int current, int oldfirst, int newfirst, int visible) {
  int o = current - oldfirst;
  if (o < 0 || o >= visible) return -1;
  return newfirst + o;
}

LwStep listwin_down_step(int current, int count, int first, int visible, int maximum) {
  LwStep s = {-1, -1};
  if (count <= 0 || current >= count - 1) return s;
  int next = current + 1;
  // Scrolls just far enough to put next on the bottom row: leaving row 9 with 10 visible makes row
  // 1 the first.
  if (next < first || next > first + visible - 1)
    s.scrollto = clamp0(min_i(maximum - visible, current - visible + 2));
  s.current = next;
  return s;
}

LwStep listwin_up_step(int current, int count, int first, int visible, int maximum) {
  LwStep s = {-1, -1};
  if (count <= 0 || current <= 0) return s;
  int next = current - 1;
  // Here the new row goes to the top of the window instead.
  if (next < first || next > first + visible - 1)
    s.scrollto = clamp0(min_i(maximum - visible, current - 1));
  s.current = next;
  return s;
}

int listwin_left_value(int value, int increment) { return clamp0(value - increment); }

int listwin_right_value(int value, int increment, int maximum, int slider) {
  int v = value + increment;
  // A scroll bar's value can reach at most maximum - slider.
  int top = clamp0(maximum - slider);
  return v > top ? top : v;
}

int listwin_row_at(int y, int first, int rowheight, int visible, int count) {
  // Without the first test, y 1 would divide to 0 and hit the first row.
  if (y < LW_TOP || rowheight < 1) return -1;
  int row = first + (y - LW_TOP) / rowheight;
  if (row < first || row > first + visible - 1 || row >= count) return -1;
  return row;
}

void listwin_rows_of_band(int y0, int y1, int first, int rowheight, int visible, int count,
                          int* from, int* to) {
  if (rowheight < 1) rowheight = 1;
  int a = y0 < LW_TOP ? 0 : (y0 - LW_TOP) / rowheight;
  // A band wholly above the rows gets -1, so *to falls before *from and the range is empty.
  int b = y1 < LW_TOP ? -1 : (y1 - LW_TOP) / rowheight;
  int last = min_i(first + visible - 1, count - 1);
  *from = first + a;
  *to = first + b;
  if (*to > last) *to = last;
}

int listwin_row_top(int k, int first, int rowheight) { return (k - first) * rowheight + LW_TOP; }

bool listwin_is_double(unsigned long t, int x, int y, unsigned long lastt, int lastx, int lasty) {
  // Tested before the unsigned subtraction below, which would wrap.
  if (t < lastt) return false;
  return t - lastt < (unsigned long)LW_DOUBLECLICK_MS && abs(x - lastx) <= LW_DOUBLECLICK_PX &&
         abs(y - lasty) <= LW_DOUBLECLICK_PX;
}

int listwin_drag_range(int anchor, int direction, int row, int* start, int* step) {
  *step = row >= anchor ? 1 : -1;
  *start = anchor;
  if (row == anchor) return 0;
  // A step against direction leaves the anchor out: from anchor 5 to row 8, direction 1 toggles 5,
  // 6 and 7, direction -1 only 6 and 7.
  if (direction == -*step) *start = anchor + *step;
  int n = (row - *start) * *step;
  return n > 0 ? n : 0;
}

int listwin_column_width(int separator) {
  int w = separator - 8;
  return w < 1 ? 1 : w;
}

char UnicodeToLatin1Char(long n) {
  if (n >= 0 && n < 256) return (char)n;
  if (n == 8221 || n == 8222) return '"';
  return '_';
}

// Can work in place because a field of at least five characters shrinks to one, so o never passes
// p. A field without digits or the closing '~' is copied unchanged.
char* YConv(char* text) {
  if (!text) return text;
  char* o = text;
  const char* p = text;
  while (*p) {
    if (p[0] == '@' && p[1] == '#' && p[2] == 'Y') {
      const char* q = p + 3;
      long n = 0;
      bool digits = false;
      while (*q >= '0' && *q <= '9') {
        // Keeps a long run of digits from overflowing n; a value this large becomes '_' anyway.
        if (n < 1000000) n = n * 10 + (*q - '0');
        q++;
        digits = true;
      }
      if (digits && *q == '~') {
        *o++ = UnicodeToLatin1Char(n);
        p = q + 1;
        continue;
      }
    }
    *o++ = *p++;
  }
  *o = 0;
  return text;
}

void listwin_cut(char* dst, const char* src) {
  size_t n = src ? strlen(src) : 0;
  if (n > LW_ROWTEXT) n = LW_ROWTEXT;
  // Skipped for length 0 because src may be null, which memcpy must not be given.
  if (n) memcpy(dst, src, n);
  dst[n] = 0;
}
