// Document views: drawing of the text windows from their stored rows, the
// row and character under the pointer, and the caret. One walk over a row's
// text serves drawing and hit-testing, so a click finds the character drawn
// under it. The window's host answers the layout's engine questions (margin
// icons, changed paragraphs, pictures) and does its X drawing. Relies on
// the text windows' ring and fetch (textwin.h), markup rendering, layout,
// metrics, the engine's paragraph predicates and pictures, the list-window
// icons, Xlib and, on the Xft road, views/metrics_xft.h.
#include "views/textdraw.h"

#include <Xm/Xm.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "common/bookmark.h"
#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "toolkit/bitmap.h"
#include "views/metrics.h"
#include "views/metrics_x.h"
#include "views/metrics_xft.h"

XRectangle RCT = {0, 0, 0, 0};

namespace {

// ---- The host of the window being laid out or drawn ----

class JogHost : public TextHost {
 public:
  tagListWinData* w = nullptr;
  bool draw = false;  // X drawing allowed
  // While a paint draws on the band it cleared: fills in the background
  // the band was cleared to are left out.
  bool cleared = false;
  unsigned long clearedbg = 0;
  Pixmap pict = 0;
  int pictw = 0, picth = 0;

  int icon_query(int index, int slot, long para) override;
  int paragraph_icon(int index, int slot, long para);
  int modified_query(int slot, long para) override { return xl_text_paraismodify(slot, para); }
  int picture_file(int slot, const char* name, char* path, int room) override;
  int picture_load(const char* path, int* width, int* height) override;
  void picture_unlink(const char* path) override { unlink(path); }
  void gc(int link, int colour) override;
  void font(const void* f) override;
  void fill(int x, int y, int width, int height) override;
  void mark(int x, int y) override;
  void icon(int index, int x, int y) override;
  void clip(int x, int y, int width, int height) override;
  void row(const tagSorKezdet& r, int x, int y) override;
  void picture(int x, int y, int width, int height) override;
  void line(int x1, int y1, int x2, int y2) override;
};

JogHost host;

int either(int a, int b) {
  if (a == 1 || b == 1) return 1;
  if (a < 0 && b < 0) return -1;
  return 0;
}

// Document-level icons (2-8, 11) ask about companion documents; the engine
// answers -1 when the companion's database is not installed, which only
// means there is no companion, not that the paragraph cannot be read.
int document_icon(int v) { return v < 0 ? 0 : v; }

int JogHost::icon_query(int index, int slot, long para) {
  int v = paragraph_icon(index, slot, para);
  if ((index >= 2 && index <= 8) || index == 11) return document_icon(v);
  return v;
}

int JogHost::paragraph_icon(int index, int slot, long para) {
  switch (index) {
    case 0: return xl_text_paraistszo(slot, para);
    case 1: return xl_text_paraiscomment(slot, para);
    case 2: return xl_text_isindokol(slot);
    case 3: return xl_text_isforras(slot);
    case 4: return xl_text_iscelex(slot);
    case 5: return either(xl_text_isqora(slot), xl_text_iseua(slot));
    case 6: return either(xl_text_isqorn(slot), xl_text_iseun(slot));
    case 7: return either(xl_text_isqorm(slot), xl_text_iseum(slot));
    case 8: return xl_text_iseuf(slot);
    case 9: return w ? isbookmark(w->handle, para) : 0;
    case 10: return xl_text_paraiskapocs(slot, para);
    case 11: return xl_text_iskelmotar(slot);
    case 12: return xl_text_paraispelda(slot, para);
    case 13: return xl_text_paraisbirhaticon(slot, para);
    case 14: return xl_text_paraisebhicon(slot, para);
    case 15: return xl_text_paraisbhicon(slot, para);
    case 16: return xl_text_paraisversenyicon(slot, para);
    case 17: return xl_text_paraisapehicon(slot, para);
    case 18: return xl_text_paraisszamvitelicon(slot, para);
    case 19: return xl_text_paraiskommentaricon(slot, para, nullptr);
    case 20: return xl_text_paraisindokolicon(slot, para, nullptr);
    default: return 0;
  }
}

int JogHost::picture_file(int slot, const char* name, char* path, int room) {
  char p[XL_PATHMAX + 1];
  p[0] = 0;
  if (xl_text_graf(slot, name, p) != 0 && xl_dbase_graf(xl_list_get_dbaseno(slot), name, p) != 0)
    return -1;
  if (room < 1 || (int)strlen(p) >= room) return -1;
  strcpy(path, p);
  return 0;
}

int JogHost::picture_load(const char* path, int* width, int* height) {
  if (pict && w && w->display) XFreePixmap(w->display, pict);
  pict = 0;
  if (!w || !w->display || !w->mdichild || !w->mdichild->draw) return -1;
  Pixmap p = LoadBmpPixmap(w->mdichild->draw, path);
  if (!p) return -1;
  Window root;
  int x, y;
  unsigned pw = 0, ph = 0, bw, depth;
  if (!XGetGeometry(w->display, p, &root, &x, &y, &pw, &ph, &bw, &depth)) {
    XFreePixmap(w->display, p);
    return -1;
  }
  pict = p;
  pictw = (int)pw;
  picth = (int)ph;
  *width = pictw;
  *height = picth;
  return 0;
}

void apply(tagListWinData* w, const XGCValues* v) {
  if (!v) return;
  XGCValues g = *v;
  XChangeGC(w->display, w->gc, w->gcvmask, &g);
}

void JogHost::gc(int link, int colour) {
  if (!draw) return;
  apply(w, colour ? &w->colourgcv : link ? &w->linkgcv : GCVAL_NORMAL);
}

void JogHost::font(const void* f) {
  // Xft runs are drawn with the state's face directly (draw_run).
  if (!draw || !f || !jogwin_metrics || dynamic_cast<XftMetrics*>(jogwin_metrics)) return;
  XFontMetrics* xm = dynamic_cast<XFontMetrics*>(jogwin_metrics);
  XFontStruct* xf = xm ? xm->xfont(f) : nullptr;
  if (!xf) return;
  XSetFont(w->display, w->gc, xf->fid);
  w->font = xf;
}

// Draws a run in the current font with the context's colours; `image`
// fills its cell with the background first.
void draw_run(tagListWinData* w, int x, int y, const char* text, int len, bool image) {
  XftMetrics* xm = LWIN ? dynamic_cast<XftMetrics*>(LWIN->metrics) : nullptr;
  if (!xm) {
    if (image)
      XDrawImageString(w->display, w->window, w->gc, x, y, text, len);
    else
      XDrawString(w->display, w->window, w->gc, x, y, text, len);
    return;
  }
  XGCValues g;
  XGetGCValues(w->display, w->gc, GCForeground | GCBackground, &g);
  xft_draw_text(w->display, w->window, xm->face(curfont), g.foreground, g.background, image, x, y,
                text, len);
}

// The words of a run on the Xft road, drawn together (see XftRuns).
XftRuns words;

// Draws a word of a run with its cell filled: held with the words before it
// on the Xft road, at once otherwise.
void draw_word(tagListWinData* w, int x, int y, const char* text, int len) {
  XftMetrics* xm = LWIN ? dynamic_cast<XftMetrics*>(LWIN->metrics) : nullptr;
  if (!xm) {
    draw_run(w, x, y, text, len, true);
    return;
  }
  XGCValues g;
  XGetGCValues(w->display, w->gc, GCForeground | GCBackground, &g);
  words.bind(w->display, w->window);
  words.add(xm->face(curfont), g.foreground, g.background, true, x, y, text, len);
}

// Draws the words held; before anything else is drawn.
void flush_words() { words.flush(); }

// Clips the window's context, and its Xft drawing alike (null: no clip).
void clip_to(tagListWinData* w, const XRectangle* r) {
  if (r)
    XSetClipRectangles(w->display, w->gc, 0, 0, const_cast<XRectangle*>(r), 1, Unsorted);
  else
    XSetClipMask(w->display, w->gc, None);
  if (LWIN && dynamic_cast<XftMetrics*>(LWIN->metrics)) xft_clip(w->display, w->window, r);
}

// Fills with the background of the paragraph's drawing values.
void fill_bg(tagListWinData* w, const XGCValues* v, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  XGCValues g;
  XGetGCValues(w->display, w->gc, GCForeground, &g);
  XSetForeground(w->display, w->gc, v ? v->background : w->normalgcv.background);
  XFillRectangle(w->display, w->window, w->gc, x, y, (unsigned)width, (unsigned)height);
  XSetForeground(w->display, w->gc, g.foreground);
}

void JogHost::fill(int x, int y, int width, int height) {
  if (!draw) return;
  unsigned long bg = GCVAL_NORMAL ? GCVAL_NORMAL->background : w->normalgcv.background;
  if (cleared && bg == clearedbg) return;
  fill_bg(w, GCVAL_NORMAL, x, y, width, height);
}

void JogHost::mark(int x, int y) {
  if (draw && modifyPixmap)
    XCopyArea(w->display, modifyPixmap, w->window, w->gc, 0, 0, (unsigned)modifyWidth,
              (unsigned)modifyHeight, x, y);
}

void JogHost::icon(int index, int x, int y) {
  if (!draw || index < 0 || index >= LISTWIN_MARGINICONS || !rowPixmap[index]) return;
  XCopyArea(w->display, rowPixmap[index], w->window, w->gc, 0, 0,
            (unsigned)rowPixmapWidth[index], (unsigned)rowPixmapHeight[index], x, y);
}

// Clips the window's drawing to the rectangle intersected with the clip of
// a partial repaint; width 0 goes back to the repaint's clip.
void set_clip(tagListWinData* w, int x, int y, int width, int height) {
  if (width <= 0) {
    clip_to(w, RCT.width > 0 ? &RCT : nullptr);
    return;
  }
  int x2 = x + width, y2 = y + height;
  if (RCT.width > 0) {
    if (x < RCT.x) x = RCT.x;
    if (y < RCT.y) y = RCT.y;
    if (x2 > RCT.x + RCT.width) x2 = RCT.x + RCT.width;
    if (y2 > RCT.y + RCT.height) y2 = RCT.y + RCT.height;
  }
  XRectangle r;
  r.x = (short)x;
  r.y = (short)y;
  r.width = (unsigned short)(x2 > x ? x2 - x : 0);
  r.height = (unsigned short)(y2 > y ? y2 - y : 0);
  clip_to(w, &r);
}

void JogHost::clip(int x, int y, int width, int height) {
  if (draw) set_clip(w, x, y, width, height);
}

void JogHost::picture(int x, int y, int width, int height) {
  if (!draw || !pict) return;
  if (width > pictw) width = pictw;
  if (height > picth) height = picth;
  if (width > 0 && height > 0)
    XCopyArea(w->display, pict, w->window, w->gc, 0, 0, (unsigned)width, (unsigned)height, x, y);
}

void JogHost::line(int x1, int y1, int x2, int y2) {
  if (!draw) return;
  XGCValues g;
  XGetGCValues(w->display, w->gc, GCForeground, &g);
  XSetForeground(w->display, w->gc, GCVAL_NORMAL ? GCVAL_NORMAL->foreground : w->normalgcv.foreground);
  XDrawLine(w->display, w->window, w->gc, x1, y1, x2, y2);
  XSetForeground(w->display, w->gc, g.foreground);
}

// ---- Walking a row's text ----

bool hiton = false;  // search-hit colours in force

bool shows_hits(tagListWinData* w) { return docwindow_of(w).shows_hits(); }

// Loads the values for the hit state and the state's link and colour.
void load_text_values(tagListWinData* w) {
  if (!host.draw) return;
  if (hiton)
    apply(w, &w->hitgcv);
  else
    apply(w, stor.colour ? &w->colourgcv : stor.link ? &w->linkgcv : GCVAL_NORMAL);
}

int width_of(const char* s, int len) {
  if (len <= 0 || !LWIN || !LWIN->metrics || !curfont) return 0;
  return LWIN->metrics->width(curfont, s, len);
}

// What a walk looks for: nothing (drawing) or the offset under x.
struct Walk {
  bool hit = false;  // hit-testing instead of drawing
  int tx = 0;        // the x looked for
  int found = -1;    // the offset found
  bool done = false;
};

// One run without fields: drawn or searched piece by piece (a word and its
// blank). Returns the pen after it.
int text_run(Walk* k, int x, int y, char* text, int len) {
  tagListWinData* w = JWIN;
  int pen = x;
  int i = 0;
  while (i < len && !k->done) {
    int j = i;
    while (j < len && text[j] != ' ') j++;
    if (j < len) j++;  // the blank goes with its word
    int n = j - i;
    if (shows_hits(w) && paracolor) {
      long off = (long)(text + i - paratext);
      bool bit = off >= 0 && off < JOG_PARATEXT && (paracolor[off] & ATTR_HIT);
      bool before = hiton;
      if (text[i] != ' ')
        hiton = bit;
      else if (bit)
        hiton = true;
      if (hiton != before) load_text_values(w);
    }
    int pw = width_of(text + i, n);
    if (k->hit) {
      if (k->tx >= pen && k->tx < pen + pw) {
        for (int c = 1; c <= n; c++) {
          if (pen + width_of(text + i, c) > k->tx) {
            k->found = (int)(text + i + c - 1 - paratext);
            break;
          }
        }
        k->done = true;
        return pen + pw;
      }
    } else if (host.draw) {
      draw_word(w, pen, y, text + i, n);
      bool under = (stor.flags & CSTOR_UNDERLINE) || stor.link || stor.colour;
      if (under || (stor.flags & (CSTOR_STRIKE | CSTOR_DUNDERLINE))) flush_words();
      if (under) XDrawLine(w->display, w->window, w->gc, pen, y + 2, pen + pw - 1, y + 2);
      tagJogWinData* jd = jogwin_data(w);
      if ((stor.flags & CSTOR_STRIKE) && jd->strikegc) {
        int a = LWIN->metrics ? LWIN->metrics->ascent(curfont) : 0;
        XDrawLine(w->display, w->window, jd->strikegc, pen, y - a / 2, pen + pw - 1, y - a / 2);
      }
      if ((stor.flags & CSTOR_DUNDERLINE) && jd->dashgc) {
        XDrawLine(w->display, w->window, jd->dashgc, pen, y + 2, pen + pw - 1, y + 2);
        XDrawLine(w->display, w->window, jd->dashgc, pen + 3, y + 4, pen + pw - 1, y + 4);
      }
    }
    pen += pw;
    if (Padding && text[j - 1] == ' ' && Delimiters > 0) {
      if (k->hit && k->tx >= pen && k->tx < pen + AddSpace) {
        k->found = (int)(text + j - 1 - paratext);
        k->done = true;
        return pen + AddSpace;
      }
      if (!k->hit && host.draw && AddSpace > 0) {
        const XGCValues* v = hiton ? &w->hitgcv
                             : stor.colour ? &w->colourgcv
                             : stor.link ? &w->linkgcv
                                         : nullptr;
        if (v) flush_words();
        if (v) fill_bg(w, v, pen, y - (LWIN->metrics ? LWIN->metrics->ascent(curfont) : 0), AddSpace,
                       LWIN->metrics ? LWIN->metrics->ascent(curfont) + LWIN->metrics->descent(curfont) : 0);
      }
      pen += AddSpace;
      Delimiters--;
      if (Delimiters == AddSpaceMod && AddSpace > 0) AddSpace--;
    }
    i = j;
  }
  flush_words();
  return pen;
}

bool has_include_bar() { return strstr(paratext, "@j6,") || strstr(paratext, "@j9,"); }

// Walks the text from start to end as DisplayRow draws it.
void walk_row(Walk* k, char* start, char* end, int x, int y) {
  tagListWinData* w = JWIN;
  if (!k->hit && host.draw && has_include_bar()) {
    XGCValues g;
    XGetGCValues(w->display, w->gc, GCForeground, &g);
    XSetForeground(w->display, w->gc, GCVAL_NORMAL ? GCVAL_NORMAL->foreground : w->normalgcv.foreground);
    XDrawLine(w->display, w->window, w->gc, x - 32, y - 15, x - 32, y + 10);
    XSetForeground(w->display, w->gc, g.foreground);
  }
  char* p = start;
  char* run = start;
  int pen = x;
  while (p < end && *p && !k->done) {
    if (*p != '@' || !IsControlString(p)) {
      p++;
      continue;
    }
    pen = text_run(k, pen, y, run, (int)(p - run));
    if (k->done) return;
    int oldshift = stor.shift;
    char changed, footmark, linebreak, gap;
    int cp;
    char fontname[40];
    char* q = DoControl(p, &changed, &footmark, &linebreak, &gap, &cp, fontname);
    if (!hiton && !k->hit) load_text_values(w);
    if (linebreak) {
      if (k->hit) k->done = true;
      return;
    }
    int add = 0;
    if (footmark) {
      add = width_of("*", 1);
      if (!k->hit && host.draw) {
        XGCValues g;
        XGetGCValues(w->display, w->gc, GCForeground, &g);
        XSetForeground(w->display, w->gc, w->linkgcv.foreground);
        draw_run(w, pen, y, "*", 1, false);
        XSetForeground(w->display, w->gc, g.foreground);
      }
    } else if (gap) {
      add = 30;
    } else if (cp >= 0) {
      if (fontname[0]) {
        tag_CStor keep;
        GetSData(&keep);
        tag_CStor st = keep;
        strncpy(st.font, fontname, sizeof st.font - 1);
        st.font[sizeof st.font - 1] = 0;
        SetSData(&st, 0);
        add = width_of("#", 1);
        if (!k->hit && host.draw) draw_run(w, pen, y, "#", 1, false);
        SetSData(&keep, 0);
      } else {
        char c = codepoint_char(cp);
        add = width_of(&c, 1);
        if (!k->hit && host.draw) draw_run(w, pen, y, &c, 1, true);
      }
    }
    if (k->hit && add > 0 && k->tx >= pen && k->tx < pen + add) {
      k->found = (int)(p - paratext);
      k->done = true;
      return;
    }
    pen += add;
    if (stor.shift != oldshift) y -= stor.shift - oldshift;
    run = p = q;
  }
  if (k->done) return;
  int len = (int)(end - run);
  if (len > 0 && (run[len - 1] == ' ' || run[len - 1] == 0)) len--;
  if (len > 0) text_run(k, pen, y, run, len);
  if (k->hit) k->done = true;
}

// Restores what a stored row needs before its text is walked: link and
// colour off with the paragraph's values, hit off, the note flag, the state
// at the row's start and its justification.
void begin_row(const tagSorKezdet* r) {
  tag_CStor st;
  row_state(r, &st);
  tag_CStor off;
  GetSData(&off);
  off.link = 0;
  off.colour = 0;
  SetSData(&off, 0);
  hiton = false;
  if (host.draw && GCVAL_NORMAL) apply(JWIN, GCVAL_NORMAL);
  scanres.note = r->note;
  SetSData(&st, curfont ? 0 : 1);
  set_justify(r->justextra, r->justspaces);
}

void draw_icons(const tagSorKezdet* r, int top) {
  if (r->iconx < 0) return;
  int ix = r->iconx - JWIN->hoffset;
  for (int i = 0; i < TEXT_ICONS; i++) {
    if (!r->icons[i]) continue;
    host.icon(i, ix, top);
    ix += LWIN->iconwidth[i];
  }
}

int icon_at(const tagSorKezdet* r, int x) {
  if (r->iconx < 0) return -1;
  int ix = r->iconx - JWIN->hoffset;
  for (int i = 0; i < TEXT_ICONS; i++) {
    if (!r->icons[i]) continue;
    int iw = LWIN->iconwidth[i];
    if (x >= ix && x < ix + iw) return margin_icon_code[i];
    ix += iw;
  }
  return -1;
}

// The icon whose right edge first lies beyond x (pictures, tables).
int icon_beyond(const tagSorKezdet* r, int x) {
  if (r->iconx < 0) return -1;
  int ix = r->iconx - JWIN->hoffset;
  for (int i = 0; i < TEXT_ICONS; i++) {
    if (!r->icons[i]) continue;
    ix += LWIN->iconwidth[i];
    if (ix > x) return margin_icon_code[i];
  }
  return -1;
}

// Fetches the paragraph of a row and makes it the one laid out.
int load_para(tagListWinData* w, int para) {
  if (get_para(w, para) != 0) return -1;
  jogwin_bind(w);
  jogwin_choose_values(w, para);
  init_scanres(&scanres);
  scan_para(&scanres, paratext);
  return 0;
}

}  // namespace

TextHost* jogwin_host(tagListWinData* w) {
  host.w = w;
  host.draw = jogwin_candraw(w) != 0;
  return &host;
}

int jogwin_TextOut(int x, int y, char* text, int len) {
  Walk k;
  return text_run(&k, x, y, text, len);
}

void DisplayRow(char* start, char* end, int x, int y) {
  Walk k;
  walk_row(&k, start, end, x, y);
}

void JogHost::row(const tagSorKezdet& r, int x, int y) {
  if (!draw || r.textstart < 0) return;
  tag_CStor keep;
  GetSData(&keep);
  int d = Delimiters, a = AddSpace, m = AddSpaceMod, p = Padding;
  begin_row(&r);
  DisplayRow(paratext + r.textstart, paratext + r.textend, x, y);
  SetSData(&keep, 1);
  Delimiters = d;
  AddSpace = a;
  AddSpaceMod = m;
  Padding = p;
  hiton = false;
  gc(stor.link, stor.colour);
}

int row_charindex(tagSorKezdet* r, int x) {
  if (r->textstart < 0 || !JWIN) return -1;
  bool keep = host.draw;
  host.draw = false;
  begin_row(r);
  Walk k;
  k.hit = true;
  k.tx = x;
  walk_row(&k, paratext + r->textstart, paratext + r->textend, r->x - JWIN->hoffset, 0);
  host.draw = keep;
  return k.found;
}

void display_text_row(tagSorKezdet* r, int y) {
  tagListWinData* w = JWIN;
  if (r->modified) host.mark(-w->hoffset, y);
  bool clipped = r->clipwidth >= 0;
  if (clipped) {
    int cx = (r->textstart < 0 && r->iconx >= 0 ? r->iconx : r->x) - w->hoffset;
    host.clip(cx, y, r->clipwidth > 0 ? r->clipwidth : 1, r->height);
    if (r->clipwidth == 0) clipped = true;
  }
  if (r->textstart >= 0 && r->clipwidth != 0) {
    begin_row(r);
    DisplayRow(paratext + r->textstart, paratext + r->textend, r->x - w->hoffset, y + r->baseline);
  }
  draw_icons(r, y);
  if (clipped) host.clip(0, 0, 0, 0);
}

void display_pict(tagSorKezdet* r, int y) {
  // The picture is fetched and copied again exactly as it was laid out.
  process_pict(r->para, 1, y, 0, -1);
}

void display_table(tagSorKezdet* r, int y) {
  process_table(r->kind, r->para, 1, y, 0, -1);
}

void display_zaro(tagSorKezdet* r, int y) {
  if (r->clipwidth > 0) host.line(r->x - JWIN->hoffset, y + 20, r->x - JWIN->hoffset + r->clipwidth, y + 20);
}

JogwinPaints jogwin_paints;
int jogwin_exposing = 0;

void jogwin_ReDraw(tagListWinData* w, int x1, int y1, int x2, int y2, char whole) {
  bool exposed = jogwin_exposing != 0;
  jogwin_exposing = 0;
  if (!w || !w->active) return;
  if (w->firstexpose) {
    w->firstexpose = 0;
    jogwin_notify(w, docwindow_of(w).show_message(), 0);
    jogwin_notify(w, WM_LST_ACTIVATE, 0);
    if (!w->active) return;
  }
  // The paragraphs this paint fetches are kept for the next exposure; a
  // paint that does not answer one drops those kept before.
  struct Keeping {
    Keeping(tagListWinData* w, bool exposed) { jogwin_paint_begin(w, exposed); }
    ~Keeping() { jogwin_paint_end(); }
  } keeping(w, exposed);
  if (whole || (x1 <= 0 && y1 <= 0 && x2 >= w->width - 1 && y2 >= w->height - 1)) {
    jogwin_paints.whole++;
    w->wholepaints++;
  } else {
    jogwin_paints.part++;
    w->partpaints++;
  }
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = jogwin_bind(w);
  curfont = nullptr;  // the next state made current loads its font again
  stor.font[0] = 0;
  bool draws = jogwin_candraw(w) != 0;
  if (w->caretshown) jogwin_CaretHide(w);
  // The band is cleared to the area's background first, unless nothing has
  // been drawn on the area since it was mapped.
  bool clear = draws && !jd->blank;
  if (whole) {
    if (clear) XClearWindow(w->display, w->window);
    y1 = 0;
    y2 = w->height - 1;
    RCT.width = 0;
    if (draws) clip_to(w, nullptr);
  } else {
    if (x1 > x2 || y1 > y2) return;
    RCT.x = (short)x1;
    RCT.y = (short)y1;
    RCT.width = (unsigned short)(x2 - x1 + 1);
    RCT.height = (unsigned short)(y2 - y1 + 1);
    if (clear) XClearArea(w->display, w->window, x1, y1, RCT.width, RCT.height, False);
    if (draws) clip_to(w, &RCT);
  }
  if (draws) jd->blank = 0;
  if (draws && w->mdichild && w->mdichild->draw) {
    Pixel areabg = 0;
    XtVaGetValues(w->mdichild->draw, XmNbackground, &areabg, NULL);
    host.cleared = true;
    host.clearedbg = areabg;
  }
  bool placecaret = whole || v->ringstate == 0 || v->rowhead < 0;
  if (w->count > 0 && jogwin_fill_ring(w) == 0) {
    int y = -jd->topoffset;
    int r = jd->toprow;
    bool ok = true;
    while (ok && y + row_total(&v->rows[r]) <= y1) {
      if (r == v->rowtail && pull_para(w, 1, 0, 0, 1) < 0) ok = false;
      if (!ok) break;
      y += row_total(&v->rows[r]);
      r = ring_next(r);
    }
    int curpara = -1;
    while (ok && y <= y2) {
      tagSorKezdet* row = &v->rows[r];
      if (row->para != curpara && row->kind != PARA_ZARO) {
        if (load_para(w, row->para) != 0) break;
      }
      if (row->para != curpara) {
        curpara = row->para;
        if (row->kind == PARA_ZARO) jogwin_choose_values(w, curpara);
      }
      jogwin_host(w);
      host.fill(v->stripwidth - w->hoffset, y, w->width - 2 * v->stripwidth, row_total(row));
      int top = y + row->before;
      switch (row->kind) {
        case PARA_PICT: display_pict(row, top); break;
        case PARA_TABLE_L:
        case PARA_TABLE_U: display_table(row, top); break;
        case PARA_ZARO: display_zaro(row, top); break;
        default: display_text_row(row, top); break;
      }
      y += row_total(row);
      if (r == v->rowtail) {
        while (y <= y2) {
          int f = pull_para(w, 1, 1, y, 1);
          if (f < 0) break;
          for (int k = f;; k = ring_next(k)) {
            y += row_total(&v->rows[k]);
            if (k == v->rowtail) break;
          }
        }
        break;
      }
      r = ring_next(r);
    }
  }
  host.cleared = false;
  RCT.width = 0;
  if (draws) clip_to(w, nullptr);
  if (docwindow_of(w).has_caret() && placecaret && w->count > 0) {
    int t = TopRow(w, nullptr);
    if (t >= 0) jogwin_SetCaretRow(w, t);
    w->current = w->toppara;
    jogwin_notify(w, WM_TXT_CARETPARA, (unsigned long)w->current);
  }
}

int rowindex(tagListWinData* w, int y, char* onrow, int* yinrow) {
  if (onrow) *onrow = 0;
  if (yinrow) *yinrow = 0;
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  if (!v->rows || v->ringstate == 0 || v->rowhead < 0) return -1;
  int top = -jd->topoffset;
  for (int r = jd->toprow;; r = ring_next(r)) {
    tagSorKezdet* row = &v->rows[r];
    int bottom = top + row_total(row);
    if (bottom > y) {
      int ry = y - (top + row->before);
      if (onrow) *onrow = ry >= 0 && ry < row->height;
      if (yinrow) *yinrow = ry;
      return r;
    }
    if (r == v->rowtail) break;
    top = bottom;
  }
  return -1;
}

int charindex(tagListWinData* w, int row, int x, int yinrow) {
  tagJogWinData* jd = jogwin_data(w);
  tagTextView* v = &jd->view;
  if (!v->rows || row < 0 || row >= JOG_RING) return -1;
  tagSorKezdet r = v->rows[row];
  if (load_para(w, r.para) != 0) return -1;
  jogwin_host(w);
  bool keep = host.draw;
  host.draw = false;
  int result = -1;
  int px = r.x - w->hoffset;
  switch (r.kind) {
    case PARA_PICT:
      if (x < px) break;
      if (x < px + (r.clipwidth > 0 ? r.clipwidth : 0)) {
        result = r.textstart >= 2 ? r.textstart - 2 : -1;
        break;
      }
      result = icon_beyond(&r, x);
      break;
    case PARA_ZARO: {
      if (x >= px && x < px + r.clipwidth) {
        char* z = strstr(paratext, "@N%~");
        result = z ? (int)(z - paratext) : -1;
      }
      break;
    }
    case PARA_TABLE_L:
    case PARA_TABLE_U: {
      // Cells from the row's x, each as wide as its code says; a click in
      // a cell finds the cell row at that height and the character in it.
      tag_CStor st;
      row_state(&r, &st);
      SetSData(&st, 1);
      int form = r.kind;
      char* cell = paratext + (r.textstart >= 0 ? r.textstart : 0);
      int cx = r.x;
      int maxcols = r.kind == PARA_TABLE_U ? r.tablecols : TEXT_MAXCOLS;
      for (int c = 0; cell && c < maxcols && c < TEXT_MAXCOLS; c++) {
        if (cx - w->hoffset > w->width) break;
        tag_CStor cs;
        GetSData(&cs);
        int cw = 0, ch = 0, cb = 0;
        char* next = draw_cell(form, cell, &cs, cx, 0, &cw, &ch, &cb, 0, w->height, r.cellalign);
        if (cw < 0) cw = -cw;
        int left = cx + 2 - w->hoffset;
        if (x >= left && x < left + cw) {
          // The cell's text: from after its code to the next cell code.
          char* t = EndEmbeddedControls(cell);
          char* tend = next ? next : paratext + strlen(paratext);
          int ty = cell_text_top();
          char* p = t;
          while (p < tend && *p) {
            int hgt, tw, base, sp;
            char last, hard;
            tag_CStor rs;
            GetSData(&rs);
            char* q = GetRowSizesTo(p, tend, cw, &hgt, &tw, &base, &sp, &last, &hard);
            if (yinrow < ty + hgt || last || q <= p) {
              tagSorKezdet cr = r;
              cr.textstart = (int)(p - paratext);
              cr.textend = (int)(q - paratext);
              cr.x = cx + 2;
              cr.justextra = 0;
              cr.justspaces = 0;
              cr.stateflags = rs.flags;
              cr.statesize = rs.size;
              memcpy(cr.statefont, rs.font, sizeof cr.statefont);
              cr.stateshift = rs.shift;
              cr.statelink = rs.link;
              cr.statecolour = rs.colour;
              result = row_charindex(&cr, x);
              break;
            }
            ty += hgt;
            p = q;
          }
          cell = nullptr;
          break;
        }
        cx += cw + 3 + (form == PARA_TABLE_U ? r.colspace : 0);
        cell = next;
      }
      if (result < 0 && cell == nullptr) break;
      if (result < 0) result = icon_beyond(&r, x);
      break;
    }
    default:
      result = icon_at(&r, x);
      if (result >= 0) break;
      if (r.textstart < 0) break;
      if (x < px) break;
      result = row_charindex(&r, x);
      break;
  }
  host.draw = keep;
  return result;
}

void jogwin_CaretDraw(tagListWinData* w) {
  if (!jogwin_candraw(w)) return;
  tagJogWinData* jd = jogwin_data(w);
  if (!jd->caretgc) return;
  // A 2-pixel line is centred between its two columns: drawn one column
  // left of caretx it fills the two columns just before the position and
  // leaves the first glyph there untouched (the XOR would turn '3' into 'B').
  int x = jd->caretx - 1;
  XDrawLine(w->display, w->window, jd->caretgc, x, jd->carety - 10, x, jd->carety);
  w->caretshown = !w->caretshown;
}

void jogwin_CaretHide(tagListWinData* w) {
  if (w->caretshown) jogwin_CaretDraw(w);
  w->caretshown = 0;
}

void jogwin_SetCaretRow(tagListWinData* w, int row) {
  jogwin_CaretHide(w);
  tagJogWinData* jd = jogwin_data(w);
  int top = row_top(w, row);
  if (top == INT_MIN) {
    w->caretrow = -1;
    return;
  }
  tagSorKezdet* r = &jd->view.rows[row];
  w->caretrow = row;
  int y = top + r->before;
  int x;
  switch (r->kind) {
    case PARA_PICT:
    case PARA_ZARO:
      x = r->x - 1;
      jd->carety = y + r->height;
      break;
    case PARA_TABLE_L:
    case PARA_TABLE_U:
      x = r->x - 1;
      jd->carety = y + 10;
      break;
    default:
      x = r->x;
      jd->carety = y + r->baseline;
      break;
  }
  jd->caretx = x - w->hoffset;
  jogwin_CaretDraw(w);
}

void jogwin_CaretChanger(void* window) {
  tagListWinData* w = static_cast<tagListWinData*>(window);
  if (!w || w->winindex < 0 || !w->active || !docwindow_of(w).has_caret() || w->caretrow < 0)
    return;
  jogwin_CaretDraw(w);
}

void para_Redraw(tagListWinData* w, int para) {
  jogwin_forget_paints();
  int r = ring_find_para(w, para);
  if (r < 0 || !jogwin_candraw(w)) return;
  int top = row_top(w, r);
  if (top == INT_MIN) return;
  int last = ring_para_last(w, r);
  int bottom = row_top(w, last);
  if (bottom == INT_MIN) return;
  bottom += row_total(&jogwin_data(w)->view.rows[last]);
  if (bottom <= 0 || top >= w->height) return;
  if (top < 0) top = 0;
  if (bottom > w->height) bottom = w->height;
  bool caret = w->caretshown;
  jogwin_ReDraw(w, 0, top, w->width - 1, bottom - 1, 0);
  if (caret && w->caretrow >= 0 && !w->caretshown) jogwin_CaretDraw(w);
}

void paracursor(tagListWinData* w, int para) {
  int old = w->current;
  w->current = para;
  if (old != para) para_Redraw(w, old);
  para_Redraw(w, para);
}
