// Document views: text layout of the text windows (row breaking, placement,
// justification, margin icons, pictures, tables, closing lines). Relies on
// views/markup.h for the paragraph codes and the character state, on the
// window's metrics provider for widths and on its TextHost for engine
// questions, pictures and drawing; no Xlib here.
#include "views/layout.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "views/metrics.h"

// The array is sized by TEXT_ICONS, so raising that constant without adding codes here leaves zero
// entries at the end without any compiler error.
const int margin_icon_code[TEXT_ICONS] = {
    0xFFF0, 0xFFF1, 0xFFF3, 0xFFFC, 0xFFE6, 0xFFF4, 0xFFF5, 0xFFF6, 0xFFED, 0xFFF7, 0xFFF9,
    0xFFF8, 0xFFFA, 0xFFE2, 0xFFE1, 0xFFE0, 0xFFDF, 0xFFDE, 0xFFDC, 0xFFDD, 0xFFDB};

// Justification of the row being drawn, shared as globals. set_justify is the one place here that
// computes them; draw_row saves and restores them around the host call.
int Delimiters = 0, AddSpace = 0, AddSpaceMod = 0, Padding = 0;
// Scratch space of process_table, overwritten by the next table. For PARA_TABLE_U it holds a left
// and right edge per column, at 2*i and 2*i+1; for other kinds it holds just the left edge, at i.
int oszlopok[2 * TEXT_MAXCOLS];
int oszlopattr[TEXT_MAXCOLS];
int oszlopheight[TEXT_MAXCOLS];
// Receives rows when a RowSink has a negative slot. Each such sink starts again at index 0, so the
// rows must be used before the next layout of that sort.
tagSorKezdet SOROK[TEXT_SPAREROWS];

// Splits extra pixels over the spaces so that spaces * AddSpace - AddSpaceMod equals extra. With
// extra 10 and 4 spaces, 10 / 4 is 2 with a remainder, so AddSpace becomes 3 and AddSpaceMod 4 - 2
// = 2: two gaps get one pixel less, and 12 - 2 = 10. With nothing to spread, Padding stays 0.
void set_justify(int extra, int spaces) {
  Delimiters = spaces;
  AddSpace = AddSpaceMod = 0;
  Padding = 0;
  if (extra <= 0 || spaces <= 0) return;
  AddSpace = extra / spaces;
  if (extra % spaces) {
    AddSpace++;
    AddSpaceMod = spaces - extra % spaces;
  }
  Padding = 1;
}

// Reverse of store_state. The memset leaves any state member the row does not carry at zero, so a
// member added to tag_CStor must be added to the row and to both functions to survive a redraw.
void row_state(const tagSorKezdet* r, tag_CStor* st) {
  std::memset(st, 0, sizeof *st);
  st->flags = r->stateflags;
  st->size = r->statesize;
  std::memcpy(st->font, r->statefont, sizeof st->font);
  st->shift = r->stateshift;
  st->link = r->statelink;
  st->colour = r->statecolour;
}

namespace {

// Metrics of the current font with the current shift.
struct RowMetrics {
  // Ascent plus descent gives the row height. Baseline is kept apart from ascent because
  // GetRowSizesTo starts it with the size of a negative shift added.
  int ascent, descent, baseline;
};

// A shift enlarges the row on one side only. Ascent 12 with shift 4 counts as 16, and descent 3
// with shift -2 counts as 5.
void font_metrics(int* asc, int* desc) {
  TextMetrics* m = LWIN->metrics;
  *asc = m->ascent(curfont) + (stor.shift > 0 ? stor.shift : 0);
  *desc = m->descent(curfont) + (stor.shift < 0 ? -stor.shift : 0);
}

// Grows the row's maxima by the current font; a taller ascent moves the
// baseline down by the growth.
void grow(RowMetrics* rm) {
  int a, d;
  font_metrics(&a, &d);
  if (a > rm->ascent) {
    rm->baseline += a - rm->ascent;
    rm->ascent = a;
  }
  if (d > rm->descent) rm->descent = d;
}

// An empty run is answered here without asking the metrics provider, which happens whenever a
// field or a blank directly follows another.
int text_width(const char* s, int len) {
  return len > 0 ? LWIN->metrics->width(curfont, s, len) : 0;
}

void store_state(tagSorKezdet* r, const tag_CStor* st) {
  r->stateflags = st->flags;
  r->statesize = st->size;
  std::memcpy(r->statefont, st->font, sizeof r->statefont);
  r->stateshift = st->shift;
  r->statelink = st->link;
  r->statecolour = st->colour;
}

// Clears the whole row, then sets -1 where 0 would be a real value: a clipwidth of 0 means no
// visible width, and -1 means no clipping. The note flag comes from scanres, so scanres must
// already describe this paragraph.
void new_row(tagSorKezdet* r, long para, int rowno, int kind) {
  std::memset(r, 0, sizeof *r);
  r->para = static_cast<int>(para);
  r->rowno = rowno;
  r->kind = kind;
  r->note = scanres.note;
  r->clipwidth = -1;
  r->iconx = -1;
  r->tablecols = TEXT_MAXCOLS;
  r->cellalign = 3;
}

// Where the rows of one paragraph go: the ring from `slot` on, wrapping,
// or the spare rows for a negative slot.
struct RowSink {
  int slot;
  int store;
  // When nonzero, a full ring gives up its oldest paragraph to make room; when zero, storing ends
  // at the first collision.
  int force;
  int count = 0;      // rows offered
  int stored = 0;     // rows kept
  int last = -1;      // ring index of the last kept row
  // Once set, later rows of the paragraph are still counted but no longer kept.
  bool stopped = false;

  void put(const tagSorKezdet& r) {
    // Counted before the store test, so process_text can report the number of rows even on a pure
    // measuring pass.
    count++;
    if (!store || stopped) return;
    if (slot < 0) {
      // Rows beyond TEXT_SPAREROWS are dropped silently; comparing count with stored shows whether
      // that happened.
      if (stored < TEXT_SPAREROWS) SOROK[stored++] = r;
      return;
    }
    tagTextView* w = LWIN;
    if (!w->rows) return;
    // The index wraps: with slot at TEXT_RINGSIZE - 1, the first row goes there and the second
    // goes to index 0.
    int p = (slot + stored) % TEXT_RINGSIZE;
    // An empty ring starts at its head; otherwise meeting the head means
    // the ring is full.
    if (p == w->rowhead && (stored > 0 || w->ringstate == 1)) {
      // The paragraph number is copied first because rowhead moves while its rows are skipped. The
      // loop below is also limited to TEXT_RINGSIZE steps, so it ends even if the whole ring
      // belongs to one paragraph.
      int headpara = w->rows[w->rowhead].para;
      // Even with force, a paragraph longer than the ring stops when it meets its own first rows.
      // Otherwise it would drop its own beginning to store its end.
      if (!force || (stored > 0 && headpara == r.para)) {
        stopped = true;
        w->ringstate = 1;
        return;
      }
      // Drop the whole head paragraph.
      for (int i = 0; i < TEXT_RINGSIZE && w->rows[w->rowhead].para == headpara; i++)
        w->rowhead = (w->rowhead + 1) % TEXT_RINGSIZE;
      w->ringstate = 2;
    }
    w->rows[p] = r;
    last = p;
    stored++;
  }
  void finish() {
    // The tail moves only after the last row and only if a row was kept, so a layout that stores
    // nothing leaves the ring's end as it was. Call finish after the final put.
    if (slot >= 0 && last >= 0) LWIN->rowtail = last;
  }
};

// Margin icons of paragraph para and its changed-paragraph mark; only the
// paragraph-0 document icons with docicons. -1 when a query failed.
int query_para(long para, bool docicons, char icons[TEXT_ICONS], int* modified) {
  std::memset(icons, 0, TEXT_ICONS);
  *modified = 0;
  tagTextView* w = LWIN;
  // Without paraicons the answer is no icons and no mark, whatever showmodified says; this counts
  // as success.
  if (!w->paraicons) return 0;
  for (int i = 0; i < TEXT_ICONS; i++) {
    // Icons 2 to 8 and 11 belong to the document as a whole. The test goes by position, so
    // reordering the icon list means changing it too.
    bool doc = (i >= 2 && i <= 8) || i == 11;
    if (docicons && !doc) continue;
    if (doc && (para != 0 || !w->showflags)) continue;
    if (i == 0 && !w->showkeywords) continue;
    // The host answers -1 for failure, 0 for absent and anything else for present. A failure ends
    // the query at once, and the callers return -1 before drawing or storing a row.
    int a = w->host->icon_query(i, w->slot, para);
    if (a == -1) return -1;
    icons[i] = a != 0;
  }
  if (w->showmodified) {
    int m = w->host->modified_query(w->slot, para);
    if (m == -1) return -1;
    *modified = m == 1;
  }
  return 0;
}

// Total is the width of the shown icons side by side and tallest their greatest height; both are 0
// when none is shown. draw_icons steps by the same widths, so the total is the room it fills.
void icon_sizes(const char icons[TEXT_ICONS], int* total, int* tallest) {
  *total = *tallest = 0;
  for (int i = 0; i < TEXT_ICONS; i++) {
    if (!icons[i]) continue;
    *total += LWIN->iconwidth[i];
    if (LWIN->iconheight[i] > *tallest) *tallest = LWIN->iconheight[i];
  }
}

bool any_icon(const char icons[TEXT_ICONS]) {
  for (int i = 0; i < TEXT_ICONS; i++)
    if (icons[i]) return true;
  return false;
}

void draw_icons(const char icons[TEXT_ICONS], int x, int y) {
  for (int i = 0; i < TEXT_ICONS; i++) {
    if (!icons[i]) continue;
    LWIN->host->icon(i, x, y);
    x += LWIN->iconwidth[i];
  }
}

// Start of a paragraph: its initial state made current with the
// paragraph's own drawing values.
void start_state(int draw) {
  tag_CStor st;
  InitSData(&st, LWIN, &scanres);
  stor.link = stor.colour = 0;
  if (draw) LWIN->host->gc(0, 0);
  SetSData(&st, 1);
}

bool is_cell_code(const char* p) {
  // The letter is compared first, so the fuller IsControlString test runs just for possible cell
  // codes.
  return (p[1] == 'L' || p[1] == 'v' || p[1] == 'm') && IsControlString(p);
}

// The next cell code at or after p, skipping other fields whole; null at
// the end of the text.
char* next_cell(char* p) {
  while (*p) {
    if (*p == '@' && IsControlString(p)) {
      // Any other field is jumped over whole, so an "@" inside it is not mistaken for the start of
      // a cell. An "@" that starts no field is passed as ordinary text.
      if (is_cell_code(p)) return p;
      p = EndEmbeddedControls(p);
    } else {
      p++;
    }
  }
  return nullptr;
}

// Hexadecimal borders of a "@u" cell; 0 unless wholly hexadecimal and
// within 32 bits.
int hex_borders(const char* s, const char* end) {
  unsigned long v = 0;
  if (s >= end) return 0;
  for (const char* p = s; p < end; p++) {
    int d;
    if (*p >= '0' && *p <= '9') d = *p - '0';
    else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
    else return 0;
    v = v * 16 + d;
    if (v > 0xFFFFFFFFUL) return 0;
  }
  // The top bit is dropped so the result is never negative. The sides are read from the low 16
  // bits: "0303" gives 0x303, which process_table draws as a right and a left border.
  return static_cast<int>(v & 0x7FFFFFFF);
}

// Reads blanks, an optional sign and digits, and stops at the first other character: " -12a" gives
// -12 and an empty range gives 0. The value is held at INT_MAX after each digit, so long input
// does not overflow.
int read_int(const char* p, const char* end) {
  bool neg = false;
  while (p < end && *p == ' ') p++;
  if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
  long long v = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    if (v > INT_MAX) v = INT_MAX;
  }
  return static_cast<int>(neg ? -v : v);
}

// Draws a laid-out row through the host. The drawing walks the row's fields
// again from the row's own state; layout goes on from the state at the
// break, whatever the walk left behind.
void draw_row(const tagSorKezdet& r, int x, int y) {
  tag_CStor keep = stor;
  const void* keepfont = curfont;
  int d = Delimiters, a = AddSpace, m = AddSpaceMod, pad = Padding;
  LWIN->host->row(r, x, y);
  stor = keep;
  curfont = keepfont;
  Delimiters = d, AddSpace = a, AddSpaceMod = m, Padding = pad;
}

// The product is formed in 64 bits so a large width cannot overflow before the division. The
// result is cut toward zero: 15 pixels at zoom 150 become 22.
int scale_zoom(int px) { return static_cast<int>(static_cast<long long>(px) * LWIN->zoom / 100); }

}  // namespace

char* GetRowSizes(char* text, int width, int* height, int* textwidth, int* baseline, int* spaces,
                  char* last, char* hardbreak) {
  return GetRowSizesTo(text, nullptr, width, height, textwidth, baseline, spaces, last, hardbreak);
}

// Finds one row and returns where the next begins. It also leaves stor and curfont as they are at
// that point, so callers save the state first if they need the row's own. With 10-pixel characters
// and width 30, "ab cd" breaks at the blank: the second word would make 50, so the result points
// at "c" with width 20 and one space.
char* GetRowSizesTo(char* text, const char* end, int width, int* height, int* textwidth,
                    int* baseline, int* spaces, char* last, char* hardbreak) {
  RowMetrics rm;
  font_metrics(&rm.ascent, &rm.descent);
  rm.baseline = rm.ascent + (stor.shift < 0 ? -stor.shift : 0);

  // The latest break point and what the row is at it.
  char* brk = nullptr;
  int brkw = 0, brkspaces = 0;
  RowMetrics brkm = rm;
  // Scanning runs ahead of the last break and may pass fields that change font or flags.
  // take_break puts this copy back so the next row does not start with changes that lie further
  // on.
  tag_CStor brkstate;
  char brklast = 0;

  char* p = text;
  // Text from run to p has not been measured yet. It is measured as one string, and run moves past
  // each field so that field characters never add width.
  char* run = text;
  int before = 0;   // width of the row before `run`
  int count = 0;    // spaces passed on the row
  char* next = nullptr;
  int tw = 0, nsp = 0;
  char islast = 0, hard = 0;
  RowMetrics endm = rm;

  auto at_end = [end](const char* q) { return *q == 0 || (end && q >= end); };
  auto take_break = [&]() {
    next = brk;
    tw = brkw;
    nsp = brkspaces;
    endm = brkm;
    islast = brklast;
    SetSData(&brkstate, 0);
  };
  auto remember = [&](char* at, int w, int sp, char lastrow) {
    brk = at;
    brkw = w;
    brkspaces = sp;
    brkm = rm;
    brklast = lastrow;
    GetSData(&brkstate);
  };
  // Nothing on the row fits before `at`: the row ends there, width 0.
  auto alone = [&](char* at, int sp, char lastrow) {
    // Width 0 is the signal callers use to clip the row to the available width. An empty text also
    // reports width 0.
    next = at;
    tw = 0;
    nsp = sp;
    endm = rm;
    islast = lastrow;
  };

  for (;;) {
    bool stop = at_end(p);
    if (stop || *p == ' ') {
      // The blank itself is left out of this test, so a word that just fits stays on the row even
      // when the blank after it would not.
      int w = before + text_width(run, static_cast<int>(p - run));
      if (w <= width) {
        if (!stop) count++;
        // The break lies after the blank, so the next row starts with a word. At the end of the
        // text it is remembered in the same way and taken at once.
        remember(stop ? p : p + 1, w, count, stop ? 1 : 0);
        if (stop) {
          take_break();
          break;
        }
        before = w + text_width(p, 1);
        run = p + 1;
        p++;
        continue;
      }
      // The first word is wider than the row: alone, width 0.
      if (brk)
        take_break();
      else
        alone(stop ? p : p + 1, stop ? 0 : 1, stop ? 1 : 0);
      break;
    }
    // A field that would reach past `end` is not executed; its characters are measured as plain
    // text.
    if (*p == '@' && IsControlString(p) && !(end && EndEmbeddedControls(p) > end)) {
      int w = before + text_width(run, static_cast<int>(p - run));
      char changed, footmark, linebreak, gap, font[40];
      int code;
      const void* oldfont = curfont;
      tag_CStor oldstate;
      GetSData(&oldstate);
      char* q = DoControl(p, &changed, &footmark, &linebreak, &gap, &code, font);
      // A forced break ends the row after the field if the text before it fits. If not, the
      // earlier break is used and the field is met again on the next row. The hard flag keeps
      // process_text and draw_cell from stretching such a row.
      if (linebreak) {
        if (w <= width) {
          next = q;
          tw = w;
          nsp = count;
          endm = rm;
          hard = 1;
          islast = at_end(q) ? 1 : 0;
        } else if (brk) {
          SetSData(&oldstate, 0);
          take_break();
        } else {
          alone(q, 0, at_end(q) ? 1 : 0);
        }
        break;
      }
      if (footmark || gap) {
        if (w > width) {
          if (brk)
            take_break();
          else
            alone(q, count, at_end(q) ? 1 : 0);
          break;
        }
        // A row may also break in front of a mark or gap, except when it is the first thing on the
        // row, where breaking would make no progress.
        if (p > text) remember(p, w, count, 0);
        // A gap has a fixed width of 30; a foot mark takes the width of "*" instead and may raise
        // the row.
        int add = 30;
        if (footmark) {
          add = text_width("*", 1);
          grow(&rm);
        }
        if (w + add <= width) {
          remember(q, w + add, count, at_end(q) ? 1 : 0);
        } else {
          // With no earlier break the mark or gap is accepted although it is too wide. With width
          // 20, a gap at the row start gives a row of width 30, and the scan still moves past it.
          if (!brk) remember(q, w + add, count, at_end(q) ? 1 : 0);
          take_break();
          break;
        }
        before = w + add;
      } else if (code >= 0) {
        int cw;
        // A character field that names a font is measured there with "#" as the sample glyph.
        // Otherwise its code is mapped to one character of the current font.
        if (font[0]) {
          const void* f = LWIN->metrics->select(font, stor.size, LWIN->zoom,
                                                (stor.flags & CSTOR_BOLD) != 0,
                                                (stor.flags & CSTOR_ITALIC) != 0);
          cw = LWIN->metrics->width(f, "#", 1);
        } else {
          char c = codepoint_char(code);
          cw = text_width(&c, 1);
        }
        before = w + cw;
      } else {
        // The row grows here, not at the row start, because a larger font may begin halfway.
        // Fields that change neither state nor font leave the height alone.
        if (changed || curfont != oldfont) grow(&rm);
        before = w;
      }
      run = q;
      p = q;
      continue;
    }
    p++;
  }
  // Guarantees progress: a caller looping over rows would never end if the same position came
  // back.
  if (next == text && !at_end(text)) next = text + 1;  // always advance
  *height = endm.ascent + endm.descent;
  *textwidth = tw;
  *baseline = endm.baseline;
  *spaces = nsp;
  *last = islast;
  *hardbreak = hard;
  return next;
}

// Lays out a paragraph row by row, optionally drawing and storing each, and returns the height in
// pixels or -1 if an icon or change query fails. The height covers the rows alone; the space
// before the paragraph is recorded in the first row but not added.
int process_text(long para, int draw, int y, int ymax, int store, int force, int slot,
                 int* rowcount) {
  tagTextView* w = LWIN;
  TextHost* h = w->host;
  if (rowcount) *rowcount = 0;
  // Notes override the scanned margins and alignment. This changes scanres itself, so it must
  // happen before start_state and the width calculation read it.
  if (scanres.note) {
    scanres.left = scanres.right = 30;
    scanres.align = 3;
  }
  char icons[TEXT_ICONS];
  int modified;
  if (query_para(para, false, icons, &modified) < 0) return -1;
  start_state(draw);

  const int strip = w->stripwidth;
  const int area = w->width - 2 * strip - scanres.left - scanres.right;
  const int align = scanres.align;
  char* text = const_cast<char*>(w->text ? w->text : "");
  char* p = text;
  RowSink sink{slot, store, force};
  const int y0 = y;
  bool drawing = draw != 0;
  int rowno = 0;
  for (;;) {
    // Only the first row is indented, and not when the text is right-aligned (0) or centred (2).
    int indent = (rowno == 0 && align != 0 && align != 2) ? scanres.indent : 0;
    int width = area - indent;
    tag_CStor rowst;
    // Must precede GetRowSizes, which moves the state on to the next row; the stored row needs the
    // state at its own start.
    GetSData(&rowst);
    int hgt, tw, base, spaces;
    char last, hard;
    char* next = GetRowSizes(p, width, &hgt, &tw, &base, &spaces, &last, &hard);
    // A row that ended at the text's last blank leaves nothing further.
    if (!next || *next == 0) last = 1;

    tagSorKezdet r;
    new_row(&r, para, rowno, PARA_TEXT);
    // The first row is made tall enough for the change mark, with the extra placed above the text.
    // Height 12 and baseline 10 with a mark of 16 become 16 and 14.
    if (rowno == 0 && modified) {
      r.modified = 1;
      if (hgt < w->markheight) {
        base += w->markheight - hgt;
        hgt = w->markheight;
      }
      if (drawing && width > 0) h->mark(-w->hoffset, y);
    }
    bool icons_here = last && any_icon(icons);
    int itotal = 0, itall = 0;
    if (icons_here) icon_sizes(icons, &itotal, &itall);
    // Icons go after the text of the last row if the free width holds them all; otherwise they get
    // a row of their own below. A clipped or empty row never takes them.
    bool fits = icons_here && tw > 0 && itotal <= width - tw;
    int x;
    set_justify(0, 0);
    if (tw == 0) {
      x = strip + scanres.left + ((align == 0 || align == 2) ? 0 : indent);
    } else if (align == 0) {
      x = w->width - strip - scanres.right - tw;
      if (fits) x -= itotal;
    } else if (align == 2) {
      // Text and icons are centred as one block. With width 200, text 100 and icons 20, the text
      // starts at 50 - 10 = 40 and the block ends at 160, leaving 40 on each side.
      x = strip + scanres.left + (width - tw) / 2;
      if (fits) x -= itotal / 2;
    } else {
      // Left, justified, and anything unknown: from the left margin.
      x = strip + scanres.left + indent;
      // The last row and rows ended by a forced break keep their natural spacing, since a few
      // words would otherwise be spread over the full width.
      if ((align == 3 || align == 4) && spaces > 0 && !last && !hard) {
        int extra = width - tw;
        set_justify(extra, spaces);
        if (Padding) {
          // Kept in the row because the globals are reset for the next one.
          r.justextra = extra;
          r.justspaces = spaces;
        }
      }
    }
    if (fits) {
      if (hgt < itall) {
        base += itall - hgt;
        hgt = itall;
      }
      r.iconx = x + tw;
      std::memcpy(r.icons, icons, TEXT_ICONS);
    }
    r.before = rowno == 0 ? scanres.before : 0;
    r.height = hgt;
    r.baseline = base;
    // Offsets from the start of the window's text, not pointers, so they have meaning only
    // together with the text that was laid out.
    r.textstart = static_cast<int>(p - text);
    r.textend = static_cast<int>(next - text);
    r.x = x;
    if (tw == 0) r.clipwidth = width > 0 ? width : 0;
    store_state(&r, &rowst);

    if (drawing) {
      // Clears the band between the two strips first; icons and text are drawn over it, so this
      // has to stay ahead of them.
      h->fill(strip - w->hoffset, y, w->width - 2 * strip, hgt);
      if (fits) draw_icons(icons, r.iconx - w->hoffset, y);
      if (tw == 0) {
        if (width > 0) {
          h->clip(x - w->hoffset, y, width, hgt);
          draw_row(r, x - w->hoffset, y + base);
          h->clip(0, 0, 0, 0);
        }
      } else {
        draw_row(r, x - w->hoffset, y + base);
      }
    }
    sink.put(r);
    y += hgt;
    // Past ymax only drawing ends. Layout and storing continue, so the returned height and the row
    // count cover the whole paragraph.
    if (drawing && y > ymax) drawing = false;

    if (icons_here && !fits) {
      tagSorKezdet ir;
      new_row(&ir, para, ++rowno, PARA_TEXT);
      // Offsets of -1 mark a row without text, holding icons alone.
      ir.textstart = -1;
      ir.textend = -1;
      ir.height = itall;
      ir.baseline = 0;
      int ix;
      // Icons wider than the text area start at the left margin and are clipped there, whatever
      // the alignment.
      if (itotal > area && area > 0) {
        ix = strip + scanres.left;
        ir.clipwidth = area;
      } else if (align == 0) {
        ix = w->width - strip - scanres.right - itotal;
      } else if (align == 1 || align == 3 || align == 4) {
        ix = strip + scanres.left;
      } else {
        ix = strip + scanres.left + (area - itotal) / 2;
      }
      ir.x = ix;
      ir.iconx = ix;
      std::memcpy(ir.icons, icons, TEXT_ICONS);
      tag_CStor now;
      GetSData(&now);
      store_state(&ir, &now);
      if (drawing) {
        h->fill(strip - w->hoffset, y, w->width - 2 * strip, itall);
        if (ir.clipwidth > 0) h->clip(ix - w->hoffset, y, ir.clipwidth, itall);
        draw_icons(icons, ix - w->hoffset, y);
        if (ir.clipwidth > 0) h->clip(0, 0, 0, 0);
      }
      sink.put(ir);
      y += itall;
      if (drawing && y > ymax) drawing = false;
    }
    if (last) break;
    p = next;
    rowno++;
  }
  sink.finish();
  if (rowcount) *rowcount = sink.count;
  return y - y0;
}

// Lays out a picture paragraph as exactly one row and returns its height, or -1 if a query fails.
// A picture that cannot be loaded still gets a row, at least 10 pixels high.
int process_pict(long para, int draw, int y, int store, int slot) {
  tagTextView* w = LWIN;
  TextHost* h = w->host;
  char icons[TEXT_ICONS];
  int modified;
  if (query_para(para, true, icons, &modified) < 0) return -1;
  start_state(draw);
  const int strip = w->stripwidth;
  const char* text = w->text ? w->text : "";
  int tlen = static_cast<int>(std::strlen(text));

  // The picture's name, without surrounding blanks.
  char name[512];
  // The scanned range is forced inside the text before it is read, then trimmed. Names longer than
  // 511 characters are cut to fit the buffer.
  int s = scanres.pictstart, e = scanres.pictend;
  if (s < 0) s = 0;
  if (e > tlen) e = tlen;
  while (s < e && text[s] == ' ') s++;
  while (e > s && text[e - 1] == ' ') e--;
  int n = e - s < static_cast<int>(sizeof name) - 1 ? e - s : static_cast<int>(sizeof name) - 1;
  if (n < 0) n = 0;
  std::memcpy(name, text + s, n);
  name[n] = 0;

  char path[4096];
  bool unpacked = false;
  // Names containing .wmf are not requested from the host. If the file delivered turns out to be
  // one, it is removed at once and the substitute picture is used.
  if (w->showpictures && name[0] && !std::strstr(name, ".wmf") && !std::strstr(name, ".WMF") &&
      h->picture_file(w->slot, name, path, sizeof path) == 0) {
    unpacked = true;
    if (std::strstr(path, ".wmf") || std::strstr(path, ".WMF")) {
      h->picture_unlink(path);
      unpacked = false;
    }
  }
  if (!unpacked) {
    const char* dir = w->srcdir ? w->srcdir : "";
    size_t dl = std::strlen(dir);
    // The substitute is taken from the source directory. A slash is added unless the directory is
    // empty or already ends in one.
    std::snprintf(path, sizeof path, "%s%snincskep.bmp", dir,
                  dl && dir[dl - 1] != '/' && dir[dl - 1] != '\\' ? "/" : "");
  }
  // Paths from the engine may carry back-slashes; their case is kept.
  for (char* c = path; *c; c++)
    if (*c == '\\') *c = '/';
  int pw = 0, ph = 0;
  bool loaded = h->picture_load(path, &pw, &ph) == 0 && pw >= 0 && ph >= 0;
  // The unpacked file is removed after the load attempt, whether or not it succeeded. The
  // substitute was not unpacked, so it must not be deleted; that is what the flag distinguishes.
  if (unpacked) h->picture_unlink(path);

  int a = strip + scanres.left;
  int b = w->width - strip - scanres.right;
  int space = b - a;
  // The width is limited to the space between the margins and the rest is split evenly. In a space
  // of 300, a picture 100 wide starts 100 from the left edge, and one 500 wide gets 300 and starts
  // at the edge.
  int cw = loaded && space > 0 ? (pw < space ? pw : space) : 0;
  int x = space > 0 ? a + (space - cw) / 2 : a;
  int hgt = loaded && ph > 10 ? ph : 10;
  if (modified && hgt < w->markheight) hgt = w->markheight;
  int itotal, itall;
  icon_sizes(icons, &itotal, &itall);
  if (hgt < itall) hgt = itall;

  tagSorKezdet r;
  new_row(&r, para, 0, PARA_PICT);
  r.before = scanres.before;
  r.height = hgt;
  r.baseline = hgt;
  r.textstart = scanres.pictstart;
  r.textend = scanres.pictend;
  r.x = x;
  r.clipwidth = cw;
  r.modified = static_cast<char>(modified);
  std::memcpy(r.icons, icons, TEXT_ICONS);
  r.iconx = x + cw;
  tag_CStor st;
  GetSData(&st);
  store_state(&r, &st);
  if (draw) {
    h->fill(strip - w->hoffset, y, w->width - 2 * strip, hgt);
    if (modified) h->mark(-w->hoffset, y);
    if (loaded && cw > 0) h->picture(x - w->hoffset, y, cw, ph < hgt ? ph : hgt);
    if (any_icon(icons)) draw_icons(icons, r.iconx - w->hoffset, y);
  }
  // Force is on here, so in a full ring the row pushes out the oldest paragraph.
  RowSink sink{slot, store, 1};
  sink.put(r);
  sink.finish();
  return hgt;
}

// Draws a short centred line as a row 40 high. With left edge 30 and right edge 430 the line is 50
// long and starts at 230 - 25 = 205. If the margins leave no width, a row of height 0 is still
// stored and 0 is returned.
int process_zaro(long para, int draw, int y, int store, int slot) {
  tagTextView* w = LWIN;
  start_state(draw);
  int a = scanres.left;
  int b = w->width - scanres.right;
  tagSorKezdet r;
  new_row(&r, para, 0, PARA_ZARO);
  r.before = scanres.before;
  r.textstart = 0;
  r.textend = 0;
  int result = 0;
  if (a < b) {
    int l = b - a < 50 ? b - a : 50;
    r.height = 40;
    r.baseline = 20;
    r.x = (a + b) / 2 - l / 2;
    r.clipwidth = l;
    result = 40;
    if (draw) {
      w->host->fill(w->stripwidth - w->hoffset, y, w->width - 2 * w->stripwidth, 40);
      w->host->line(r.x - w->hoffset, y + 20, r.x - w->hoffset + l, y + 20);
    }
  } else {
    r.clipwidth = 0;
  }
  tag_CStor st;
  GetSData(&st);
  store_state(&r, &st);
  RowSink sink{slot, store, 1};
  sink.put(r);
  sink.finish();
  return result;
}

// Distance from a cell's top to its text, as set by the latest draw_cell; it is 1 until the first
// call and is overwritten by each later cell.
static int celltop = 1;

int cell_text_top() { return celltop; }

// Lays out one cell, reports its width, text height and border bits, and returns the next cell
// code or null after the last. Without a "~" the outputs are 0 and the result is null. A null
// state lets the cell go on with whatever the previous one left, as process_table does.
char* draw_cell(int form, char* cell, tag_CStor* state, int x, int y, int* width, int* height,
                int* borders, char draw, int ymax, int align) {
  tagTextView* w = LWIN;
  *width = *height = *borders = 0;
  if (state) SetSData(state, 0);
  char* tilde = std::strchr(cell + 1, '~');
  if (!tilde) return nullptr;
  // The cell code: width, alignment (or an unused value) and borders.
  const char* arg = cell + 2;
  // Commas are searched only up to the "~", so those in the cell's own text are not taken for
  // separators.
  const char* c1 = static_cast<const char*>(std::memchr(arg, ',', tilde - arg));
  const char* c2 = c1 ? static_cast<const char*>(std::memchr(c1 + 1, ',', tilde - c1 - 1)) : nullptr;
  int cw = read_int(arg, c1 ? c1 : tilde);
  if (cw < 0) cw = cw == INT_MIN ? INT_MAX : -cw;
  int calign;
  if (form == PARA_TABLE_L) {
    cw = scale_zoom(twips_to_pixel(cw));
    // For PARA_TABLE_L each cell carries its own alignment: 2 is right, 3 centred, 4 justified,
    // anything else left. "@L1440,3,5~" is thus centred, and its borders 5 = 1 + 4 are top and
    // bottom.
    int k = c1 ? read_int(c1 + 1, c2 ? c2 : tilde) : 0;
    calign = k == 2 ? 0 : k == 3 ? 2 : k == 4 ? 3 : 1;
    *borders = c2 ? read_int(c2 + 1, tilde) : 0;
  } else {
    cw = scale_zoom(tp_to_pixel(cw));
    // For the other kinds the alignment comes from the caller, and unknown values count as
    // justified.
    calign = align == 1 ? 1 : align == 0 ? 0 : align == 2 ? 2 : 3;
    *borders = c2 ? hex_borders(c2 + 1, tilde) : 0;
  }
  *width = cw;
  char* text = tilde + 1;
  char* next = next_cell(text);
  const char* end = next ? next : text + std::strlen(text);

  bool drawing = draw != 0;
  // The top border lies on the row's first line: room under it for the
  // accents of capitals taller than the font's ascent, or "Éves" shows as
  // "Eves".
  int room = w->metrics->capaccent(curfont) - w->metrics->ascent(curfont);
  if (room < 0) room = 0;
  celltop = 1 + room;
  int cy = y + celltop;
  // Height counts the accent room but not the border line. With capital accents at 15 and ascent
  // 12, room is 3, the text starts 4 below the top and the total starts at 3.
  int total = room;
  char* p = text;
  const char* base_text = w->text ? w->text : text;
  for (;;) {
    tag_CStor rowst;
    GetSData(&rowst);
    int hgt, tw, base, spaces;
    char last, hard;
    char* nx = GetRowSizesTo(p, end, cw, &hgt, &tw, &base, &spaces, &last, &hard);
    // Text is inset 2 pixels from the left border; with one more on the right this makes the cw +
    // 3 process_table reserves.
    int cx = x + 2;
    set_justify(0, 0);
    tagSorKezdet r;
    // This row serves only to draw the cell text. It is never put in a sink, so -1 stands in for
    // the paragraph number.
    new_row(&r, -1, 0, PARA_TEXT);
    if (tw > 0) {
      if (calign == 0) cx += cw - tw;
      else if (calign == 2) cx += (cw - tw) / 2;
      else if (calign == 3 && spaces > 0 && !last && !hard) {
        set_justify(cw - tw, spaces);
        if (Padding) {
          r.justextra = cw - tw;
          r.justspaces = spaces;
        }
      }
    }
    r.height = hgt;
    r.baseline = base;
    r.textstart = static_cast<int>(p - base_text);
    r.textend = static_cast<int>(nx - base_text);
    r.x = cx;
    if (tw == 0) r.clipwidth = cw;
    store_state(&r, &rowst);
    if (drawing) {
      // A row crossing the lower limit is clipped to what remains, and drawing ends after it.
      // Measuring continues, so the cell reports its full height.
      bool cut = cy + hgt > ymax;
      if (tw == 0 || cut) {
        int ch = cut ? ymax - cy : hgt;
        if (ch > 0 && cw > 0) {
          // The clip begins above the row by the accent room, or tall accents would be cut off.
          w->host->clip(x + 2 - w->hoffset, cy - room, tw == 0 ? cw : cw + 1, ch + room);
          draw_row(r, cx - w->hoffset, cy + base);
          w->host->clip(0, 0, 0, 0);
        }
      } else {
        draw_row(r, cx - w->hoffset, cy + base);
      }
      if (cut) drawing = false;
    }
    total += hgt;
    cy += hgt;
    if (last || !nx || nx >= end || *nx == 0) break;
    p = nx;
  }
  *height = total;
  return next;
}

// Lays out a table as one row with its cells side by side. It returns 0 on success and -1 when a
// query fails; unlike process_text, the height is found only in the row, not in the result.
int process_table(int kind, long para, int draw, int y, int store, int slot) {
  tagTextView* w = LWIN;
  TextHost* h = w->host;
  char icons[TEXT_ICONS];
  int modified;
  if (query_para(para, true, icons, &modified) < 0) return -1;
  start_state(draw);
  char* text = const_cast<char*>(w->text ? w->text : "");
  int tlen = static_cast<int>(std::strlen(text));
  int ts = scanres.tablestart < 0 ? 0 : scanres.tablestart > tlen ? tlen : scanres.tablestart;
  char* tstart = text + ts;
  // Fields ahead of the table set the state its cells start with.
  for (char* p = text; p < tstart && *p;) {
    if (*p == '@' && IsControlString(p))
      p = DoControl(p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    else
      p++;
  }
  const int strip = w->stripwidth;
  int ncols = TEXT_MAXCOLS, gap = 0, cellalign = 3;
  char* cell = nullptr;
  if (kind == PARA_TABLE_U) {
    char* tilde = std::strchr(tstart + 1, '~');
    const char* c1 = tilde ? static_cast<const char*>(std::memchr(tstart + 2, ',', tilde - tstart - 2)) : nullptr;
    const char* c2 = c1 ? static_cast<const char*>(std::memchr(c1 + 1, ',', tilde - c1 - 1)) : nullptr;
    // A "@u" table needs three values: the second is the column count and the third the gap; the
    // first is not used. The fields up to the first cell are applied to the state, except "@M",
    // which sets the alignment for all cells. If a value or the first cell is missing, the table
    // becomes an empty row.
    if (c2) {
      ncols = read_int(c1 + 1, c2);
      gap = scale_zoom(tp_to_pixel(read_int(c2 + 1, tilde)));
      char* p = tilde + 1;
      while (*p) {
        if (*p == '@' && IsControlString(p)) {
          if (p[1] == 'v' || p[1] == 'm') {
            cell = p;
            break;
          }
          if (p[1] == 'M') {
            cellalign = read_int(p + 2, std::strchr(p, '~'));
            p = EndEmbeddedControls(p);
          } else {
            p = DoControl(p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
          }
        } else {
          p++;
        }
      }
    }
  } else if (is_cell_code(tstart)) {
    cell = tstart;
  }

  tagSorKezdet r;
  new_row(&r, para, 0, kind);
  r.before = scanres.before;
  r.x = strip + scanres.left;
  r.tablecols = kind == PARA_TABLE_U ? ncols : TEXT_MAXCOLS;
  r.colspace = gap;
  r.cellalign = cellalign;
  r.modified = static_cast<char>(modified);
  tag_CStor st;
  // Taken before any cell is laid out, so the row holds the state valid at its first cell, which
  // is also where textstart points.
  GetSData(&st);
  store_state(&r, &st);
  RowSink sink{slot, store, 1};
  if (!cell) {
    // A table code without its parts: an empty row.
    r.height = 10;
    r.textstart = ts;
    r.textend = ts;
    if (draw) h->fill(strip - w->hoffset, y, w->width - 2 * strip, 10);
    sink.put(r);
    sink.finish();
    return 0;
  }
  r.textstart = static_cast<int>(cell - text);
  r.textend = tlen;

  int x = strip + scanres.left;
  int col = 0, tallest = 0, right = x;
  int widths[TEXT_MAXCOLS];
  // Cells past the column limit or starting beyond the window's width are not laid out and do not
  // affect the row height.
  while (cell && col < TEXT_MAXCOLS && (kind != PARA_TABLE_U || col < ncols) && x <= w->width) {
    int cw, ch, borders;
    char* next = draw_cell(kind, cell, nullptr, x, y, &cw, &ch, &borders, draw != 0, w->height,
                           cellalign);
    if (kind == PARA_TABLE_U) {
      // A cell at 50 with width 100 has its right edge at 50 + 100 + 3 = 153. Without a gap the
      // next cell starts at 153 too, so neighbours share one border line.
      oszlopok[2 * col] = x;
      oszlopok[2 * col + 1] = x + cw + 3;
    } else {
      oszlopok[col] = x;
    }
    oszlopattr[col] = borders;
    oszlopheight[col] = ch;
    widths[col] = cw;
    if (ch > tallest) tallest = ch;
    right = x + cw + 3;
    x = right + (kind == PARA_TABLE_U ? gap : 0);
    col++;
    cell = next;
  }
  // The added pixel is the top border line; the one added to r.height below is the bottom line. A
  // tallest cell of 20 gives lines at y and y + 21 and a row height of 22.
  int hgt = (tallest > 10 ? tallest : 10) + 1;
  if (modified && hgt < w->markheight) hgt = w->markheight;
  if (any_icon(icons) && right < w->width) {
    int itotal, itall;
    icon_sizes(icons, &itotal, &itall);
    if (hgt < itall) hgt = itall;
    r.iconx = right;
    std::memcpy(r.icons, icons, TEXT_ICONS);
  }
  r.height = hgt + 1;
  r.baseline = 0;
  if (draw) {
    if (modified) h->mark(-w->hoffset, y);
    for (int i = 0; i < col; i++) {
      int cx = kind == PARA_TABLE_U ? oszlopok[2 * i] : oszlopok[i];
      // Cells are erased by their own text rows only, so the area under a shorter cell is cleared
      // here, down to the bottom border.
      int below = y + 1 + oszlopheight[i];
      if (below < y + hgt) h->fill(cx - w->hoffset, below, widths[i] + 3, y + hgt - below);
    }
    if (r.iconx >= 0) draw_icons(icons, r.iconx - w->hoffset, y);
    // Borders come last, since their lower end depends on the tallest cell and the fills above
    // would paint over them.
    for (int i = 0; i < col; i++) {
      int l = (kind == PARA_TABLE_U ? oszlopok[2 * i] : oszlopok[i]) - w->hoffset;
      int rr = l + widths[i] + 3;
      int b = oszlopattr[i];
      bool top, rt, bot, lt;
      // In this form each side has two bits, and any nonzero value draws the same line. The other
      // kind uses one bit per side: 1 top, 2 right, 4 bottom, 8 left.
      if (kind == PARA_TABLE_U) {
        top = b & 0x3000;
        rt = b & 0x300;
        bot = b & 0x30;
        lt = b & 0x3;
      } else {
        top = b & 1;
        rt = b & 2;
        bot = b & 4;
        lt = b & 8;
      }
      if (top) h->line(l, y, rr, y);
      if (bot) h->line(l, y + hgt, rr, y + hgt);
      if (lt) h->line(l, y, l, y + hgt);
      if (rt) h->line(rr, y, rr, y + hgt);
    }
  }
  sink.put(r);
  sink.finish();
  return 0;
}
