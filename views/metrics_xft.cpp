// Document views: Xft faces for layout and drawing. Relies on Xlib, Xft,
// fontconfig and toolkit/fontroad.h.
#include "views/metrics_xft.h"

#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "toolkit/closewatch.h"
#include "toolkit/fontroad.h"

struct XftMetrics::Face {
  char family[40];
  int px, bold, italic;
  XftFont* font;
  Face* next;
};

namespace {

// A run as code points; short runs (nearly all) stay on the stack.
class Ucs4 {
 public:
  Ucs4(const char* text, int len) : len_(len > 0 ? len : 0) {
    if (len_ > (int)(sizeof small_ / sizeof small_[0])) big_.resize((size_t)len_);
    FcChar32* out = data();
    for (int i = 0; i < len_; i++) out[i] = tk_latin2_ucs4((unsigned char)text[i]);
  }
  FcChar32* data() { return big_.empty() ? small_ : big_.data(); }
  int size() const { return len_; }

 private:
  int len_;
  FcChar32 small_[256];
  std::vector<FcChar32> big_;
};

int display_dpi(Display* d) {
  const char* v = XGetDefault(d, "Xft", "dpi");
  int dpi = v ? atoi(v) : 0;
  return dpi >= 30 && dpi <= 600 ? dpi : 96;
}

XftFont* open_face(Display* d, const char* family, int px, int bold, int italic) {
  // A paragraph without a named font is drawn as the catalogue draws it: Times.
  const char* named = family && *family ? family : "Times New Roman";
  const char* free_face = tk_free_family(named);
  FcPattern* p = FcPatternCreate();
  if (!p) return nullptr;
  FcPatternAddString(p, FC_FAMILY, (const FcChar8*)free_face);
  if (strcasecmp(free_face, named) != 0) FcPatternAddString(p, FC_FAMILY, (const FcChar8*)named);
  FcPatternAddDouble(p, FC_PIXEL_SIZE, px);
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_ANTIALIAS, FcTrue);
  XftResult r;
  FcPattern* m = XftFontMatch(d, DefaultScreen(d), p, &r);
  FcPatternDestroy(p);
  if (!m) return nullptr;
  XftFont* f = XftFontOpenPattern(d, m);  // owns m when it succeeds
  if (!f) FcPatternDestroy(m);
  return f;
}

// ---- Drawing state per window, colours per pixel ----

struct WinDraw {
  Display* display;
  Window window;
  XftDraw* draw;
};
std::vector<WinDraw> draws;

XftDraw* draw_of(Display* d, Window win) {
  for (WinDraw& w : draws)
    if (w.display == d && w.window == win) return w.draw;
  int s = DefaultScreen(d);
  XftDraw* x = XftDrawCreate(d, win, DefaultVisual(d, s), DefaultColormap(d, s));
  if (x) draws.push_back({d, win, x});
  return x;
}

std::unordered_map<unsigned long, XRenderColor> colours;

XftColor colour_of(Display* d, unsigned long pixel) {
  XftColor c;
  c.pixel = pixel;
  auto it = colours.find(pixel);
  if (it == colours.end()) {
    XColor q;
    q.pixel = pixel;
    XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &q);
    XRenderColor rc = {q.red, q.green, q.blue, 0xFFFF};
    it = colours.emplace(pixel, rc).first;
  }
  c.color = it->second;
  return c;
}

// ---- Advances ----

// The advance of each of the 256 bytes in a face, asked of Xft once: Xft's
// advance of a run is the sum of its glyphs' (it does not kern), and a
// page of text measures the same few dozen glyphs thousands of times.
// Beside it, for drawing runs together, the glyph and its ink from the pen
// (left and right edges), asked when first drawn.
struct Advances {
  XftFont* font;
  int adv[256];
  bool drawn[256];
  FT_UInt glyph[256];
  int inkl[256], inkr[256];
};
std::vector<std::unique_ptr<Advances>> advance_tables;
Advances* last_table = nullptr;
const int kUnknown = INT_MIN;

Advances* table_of(XftFont* f) {
  Advances*& last = last_table;
  if (last && last->font == f) return last;
  last = nullptr;
  for (auto& a : advance_tables)
    if (a->font == f) last = a.get();
  if (!last) {
    advance_tables.push_back(std::make_unique<Advances>());
    last = advance_tables.back().get();
    last->font = f;
    for (int& v : last->adv) v = kUnknown;
    for (bool& v : last->drawn) v = false;
  }
  return last;
}

int advance(Display* d, XftFont* f, const char* text, int len) {
  Advances* t = table_of(f);
  int sum = 0;
  for (int i = 0; i < len; i++) {
    int& v = t->adv[(unsigned char)text[i]];
    if (v == kUnknown) {
      FcChar32 u = tk_latin2_ucs4((unsigned char)text[i]);
      XGlyphInfo g;
      XftTextExtents32(d, f, &u, 1, &g);
      v = g.xOff;
    }
    sum += v;
  }
  return sum;
}

// Makes byte b's glyph and ink known in table t of font f.
void know_glyph(Display* d, XftFont* f, Advances* t, unsigned char b) {
  if (t->drawn[b]) return;
  FcChar32 u = tk_latin2_ucs4(b);
  XGlyphInfo g;
  XftTextExtents32(d, f, &u, 1, &g);
  t->adv[b] = g.xOff;
  t->glyph[b] = XftCharIndex(d, f, u);
  t->inkl[b] = -g.x;
  t->inkr[b] = g.width - g.x;
  t->drawn[b] = true;
}

// The provider of each display asked for (null: the display cannot have
// one), until the display closes. Never destroyed: a display still open
// at the exit keeps its provider.
struct Provider {
  Display* display;
  XftMetrics* metrics;
};
std::vector<Provider>& providers = *new std::vector<Provider>;

}  // namespace

XftMetrics::XftMetrics(Display* display) : display_(display), dpi_(display_dpi(display)) {}

XftMetrics::~XftMetrics() {
  while (Face* f = faces_) {
    faces_ = f->next;
    // A later face may reuse the address: its advances are asked anew.
    for (size_t i = advance_tables.size(); i-- > 0;)
      if (advance_tables[i]->font == f->font) advance_tables.erase(advance_tables.begin() + (long)i);
    XftFontClose(display_, f->font);
    delete f;
  }
  last_table = nullptr;
}

void XftMetrics::display_closing(Display* display) {
  for (size_t i = providers.size(); i-- > 0;)
    if (providers[i].display == display) {
      delete providers[i].metrics;
      providers.erase(providers.begin() + (long)i);
    }
  // A drawing state its window did not release is only forgotten: the
  // window may be gone, and freeing its picture would then be an X error;
  // its server side goes with the connection.
  for (size_t i = draws.size(); i-- > 0;)
    if (draws[i].display == display) draws.erase(draws.begin() + (long)i);
  // Colours were asked of this connection's server.
  colours.clear();
}

XftMetrics* XftMetrics::of(Display* display) {
  if (!display || !tk_xft_wanted()) return nullptr;
  for (const Provider& p : providers)
    if (p.display == display) return p.metrics;
  XftMetrics* made = nullptr;
  // Xft's own state of the display comes first, so its close hook runs
  // after ours, which closes the faces.
  tk_render_before_xft(display);
  if (XftDefaultHasRender(display)) {
    made = new XftMetrics(display);
    if (!made->face(made->select("Times New Roman", 10, 100, 0, 0))) {
      delete made;
      made = nullptr;
    }
  }
  providers.push_back({display, made});
  tk_on_display_close(display, display_closing);
  return made;
}

const void* XftMetrics::select(const char* family, int size, int zoom, int bold, int italic) {
  char low[40];
  size_t n = family ? strnlen(family, sizeof low - 1) : 0;
  for (size_t i = 0; i < n; i++) low[i] = (char)((family[i] >= 'A' && family[i] <= 'Z') ? family[i] + 32 : family[i]);
  low[n] = 0;
  long pt100 = (long)size * zoom;  // points x 100
  int px = (int)((pt100 * dpi_ + 3600) / 7200);
  if (px < 4) px = 4;
  bold = bold ? 1 : 0;
  italic = italic ? 1 : 0;
  for (Face* f = faces_; f; f = f->next)
    if (f->px == px && f->bold == bold && f->italic == italic && strcmp(f->family, low) == 0) return f;
  XftFont* x = open_face(display_, low, px, bold, italic);
  // A face fontconfig cannot give at all falls back to the first one made.
  if (!x) return faces_;
  Face* f = new Face;
  memcpy(f->family, low, sizeof f->family);
  f->px = px;
  f->bold = bold;
  f->italic = italic;
  f->font = x;
  f->next = faces_;
  faces_ = f;
  return f;
}

XftFont* XftMetrics::face(const void* font) const {
  return font ? static_cast<const Face*>(font)->font : nullptr;
}

int XftMetrics::ascent(const void* font) {
  XftFont* f = face(font);
  return f ? f->ascent : 0;
}

int XftMetrics::descent(const void* font) {
  XftFont* f = face(font);
  return f ? f->descent : 0;
}

int XftMetrics::width(const void* font, const char* text, int len) {
  XftFont* f = face(font);
  if (!f || !text || len <= 0) return 0;
  return advance(display_, f, text, len);
}

int XftMetrics::capaccent(const void* font) {
  XftFont* f = face(font);
  if (!f) return 0;
  static const char caps[] = "\xC9\xC1\xD5\xDA";  // É Á Ő Ú
  Ucs4 u(caps, 4);
  XGlyphInfo g;
  XftTextExtents32(display_, f, u.data(), u.size(), &g);
  return g.y > f->ascent ? g.y : f->ascent;
}

int xft_draw_text(Display* display, Window win, XftFont* f, unsigned long fg, unsigned long bg,
                  bool image, int x, int y, const char* text, int len) {
  if (!f || !text || len <= 0) return 0;
  XftDraw* d = draw_of(display, win);
  if (!d) return 0;
  Ucs4 u(text, len);
  int width = advance(display, f, text, len);
  if (image) {
    XftColor b = colour_of(display, bg);
    XftDrawRect(d, &b, x, y - f->ascent, (unsigned)(width > 0 ? width : 0),
                (unsigned)(f->ascent + f->descent));
  }
  XftColor c = colour_of(display, fg);
  XftDrawString32(d, &c, f, x, y, u.data(), u.size());
  return width;
}

void xft_clip(Display* display, Window win, const XRectangle* rect) {
  XftDraw* d = draw_of(display, win);
  if (!d) return;
  if (rect)
    XftDrawSetClipRectangles(d, 0, 0, rect, 1);
  else
    XftDrawSetClip(d, nullptr);
}

void xft_release(Display* display, Window win) {
  for (size_t i = 0; i < draws.size(); i++)
    if (draws[i].display == display && draws[i].window == win) {
      XftDrawDestroy(draws[i].draw);
      draws.erase(draws.begin() + (long)i);
      return;
    }
}

// ---- Runs drawn together ----

void XftRuns::bind(Display* display, Window window) {
  if (display != display_ || window != window_) flush();
  display_ = display;
  window_ = window;
}

int XftRuns::add(XftFont* f, unsigned long fg, unsigned long bg, bool image, int x, int y,
                 const char* text, int len) {
  if (!f || !text || len <= 0 || !display_) return 0;
  Advances* t = table_of(f);
  // The run's glyphs, and the span of its ink from the pen.
  size_t first = glyphs_.size();
  int pen = x, il = INT_MAX, ir = INT_MIN;
  for (int i = 0; i < len; i++) {
    unsigned char b = (unsigned char)text[i];
    know_glyph(display_, f, t, b);
    if (t->inkr[b] > t->inkl[b]) {
      if (pen + t->inkl[b] < il) il = pen + t->inkl[b];
      if (pen + t->inkr[b] > ir) ir = pen + t->inkr[b];
    }
    glyphs_.push_back(XftGlyphSpec{t->glyph[b], (short)pen, (short)y});
    pen += t->adv[b];
  }
  int width = pen - x;
  bool cell = image && width > 0;
  int lo = cell && x < il ? x : il, hi = cell && pen > ir ? pen : ir;
  // Held runs are drawn first when this one cannot join them: another face
  // or colour, or a cell or ink that meets ink held (drawn apart, the later
  // run's cell would cover it, and glyphs that meet blend otherwise in one
  // request). A cell that covers nothing drawn changes nothing when filled
  // before the glyphs.
  bool meets = lo < hi && inkl_ < inkr_ && lo < inkr_ && hi > inkl_;
  if (first > 0 && (f != font_ || fg != fg_ || (cell && !rects_.empty() && bg != bg_) || meets)) {
    std::vector<XftGlyphSpec> mine(glyphs_.begin() + (long)first, glyphs_.end());
    glyphs_.resize(first);
    flush();
    glyphs_ = std::move(mine);
  }
  font_ = f;
  fg_ = fg;
  if (cell) {
    bg_ = bg;
    rects_.push_back(XRectangle{(short)x, (short)(y - f->ascent), (unsigned short)width,
                                (unsigned short)(f->ascent + f->descent)});
  }
  if (il < inkl_) inkl_ = il;
  if (ir > inkr_) inkr_ = ir;
  return width;
}

void XftRuns::flush() {
  if (!display_ || (glyphs_.empty() && rects_.empty())) return;
  XftDraw* d = draw_of(display_, window_);
  if (d) {
    if (!rects_.empty()) {
      XftColor b = colour_of(display_, bg_);
      Picture pict = XftDrawPicture(d);
      if (pict) {
        XRenderFillRectangles(display_, PictOpSrc, pict, &b.color, rects_.data(), (int)rects_.size());
      } else {
        for (const XRectangle& r : rects_) XftDrawRect(d, &b, r.x, r.y, r.width, r.height);
      }
    }
    if (!glyphs_.empty()) {
      XftColor c = colour_of(display_, fg_);
      XftDrawGlyphSpec(d, &c, font_, glyphs_.data(), (int)glyphs_.size());
    }
    requests_++;
  }
  glyphs_.clear();
  rects_.clear();
  inkl_ = INT_MAX;
  inkr_ = INT_MIN;
}
