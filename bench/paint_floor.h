// Benchmark support: the paint floor, shared by every benchmark that times a
// first paint. The floor is the text a first paint drew (its cells and
// glyphs, with their faces, colours and positions, recorded from a real
// paint) drawn again with bare Xft into a plain window of the text area's
// size, no toolkit, until the server has drawn it all, the window cleared
// first as a newly shown area is. What no change in the program can take
// from a first paint. The recording is made in-process (textwin_bench) or
// by bench/paint_record.cpp loaded into the program (program_bench).
// Header-only; Xlib, Xft and XRender.
#ifndef XT_BENCH_PAINT_FLOOR_H
#define XT_BENCH_PAINT_FLOOR_H

#include <stdlib.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

namespace paintfloor {

// One request of a paint: cells filled (PictOpSrc) or glyphs drawn.
struct Op {
  bool glyphs = false;
  Picture pict = 0;
  Drawable drawable = 0;  // glyphs only
  XRenderColor colour{};
  XftFont* font = nullptr;
  std::vector<XftGlyphSpec> specs;
  std::vector<XRectangle> rects;
};

// The requests drawn into the text area: the drawable that received the
// most glyphs (the text of a first screen outweighs any title or status
// line drawn meanwhile) and the cells filled in its picture.
inline std::vector<Op> text_area(const std::vector<Op>& all, Drawable* area = nullptr) {
  std::map<Drawable, size_t> glyphs;
  std::map<Drawable, Picture> pict;
  Drawable best = 0;
  for (const Op& o : all)
    if (o.glyphs) {
      glyphs[o.drawable] += o.specs.size();
      pict[o.drawable] = o.pict;
      if (!best || glyphs[o.drawable] > glyphs[best]) best = o.drawable;
    }
  std::vector<Op> kept;
  for (const Op& o : all)
    if (best && o.pict == pict[best]) kept.push_back(o);
  if (area) *area = best;
  return kept;
}

// What a paint drew: glyphs, cells and the text lines (distinct baselines).
struct Count {
  long glyphs = 0, cells = 0, lines = 0;
};

inline Count count(const std::vector<Op>& ops) {
  Count c;
  std::map<int, bool> baselines;
  for (const Op& o : ops) {
    c.glyphs += (long)o.specs.size();
    c.cells += (long)o.rects.size();
    for (const XftGlyphSpec& g : o.specs) baselines[g.y] = true;
  }
  c.lines = (long)baselines.size();
  return c;
}

// The faces a recording names, opened on one display by the pattern the
// program drew with (the same face file and size, so the same glyph
// numbers), each once; closed with this object, before its display.
struct Faces {
  Display* d;
  std::map<std::string, XftFont*> open;
  explicit Faces(Display* dpy) : d(dpy) {}
  ~Faces() {
    for (auto& f : open) XftFontClose(d, f.second);
  }
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;
  XftFont* get(const std::string& name) {
    auto at = open.find(name);
    if (at != open.end()) return at->second;
    FcPattern* p = XftNameParse(name.c_str());
    XftFont* f = p ? XftFontOpenPattern(d, p) : nullptr;  // owns p when it opens
    if (!f) {
      if (p) FcPatternDestroy(p);
      return nullptr;
    }
    open[name] = f;
    return f;
  }
};

// Reads the lines bench/paint_record.cpp writes, keeping the requests of
// the lines from byte `from` of `text` on (the faces named before are read
// too). False when a line does not read or a face does not open.
inline bool parse(Faces* opened, const std::string& text, size_t from, std::vector<Op>* ops) {
  std::map<unsigned, XftFont*> faces;
  for (size_t at = 0, nl; at < text.size(); at = nl + 1) {
    nl = text.find('\n', at);
    if (nl == std::string::npos) break;  // a line still being written
    std::string line = text.substr(at, nl - at);
    if (line.size() < 2 || (line[0] != 'F' && at < from)) continue;
    if (line[0] == 'F') {
      size_t sp = line.find(' ', 2);
      if (sp == std::string::npos) return false;
      unsigned n = (unsigned)atoi(line.c_str() + 2);
      XftFont* f = opened->get(line.substr(sp + 1));
      if (!f) return false;
      faces[n] = f;
      continue;
    }
    std::istringstream f(line.substr(2));
    Op o;
    unsigned long pict = 0, drawable = 0;
    unsigned face = 0, r, g, b, a;
    int n = 0;
    if (line[0] == 'G') {
      o.glyphs = true;
      if (!(f >> drawable >> pict >> face >> r >> g >> b >> a >> n) || !faces.count(face))
        return false;
      o.font = faces[face];
      for (int i = 0; i < n; i++) {
        XftGlyphSpec s;
        int x, y;
        unsigned glyph;
        if (!(f >> x >> y >> glyph)) return false;
        s.x = (short)x;
        s.y = (short)y;
        s.glyph = glyph;
        o.specs.push_back(s);
      }
    } else if (line[0] == 'R') {
      if (!(f >> pict >> r >> g >> b >> a >> n)) return false;
      for (int i = 0; i < n; i++) {
        int x, y;
        unsigned w, h;
        if (!(f >> x >> y >> w >> h)) return false;
        o.rects.push_back(XRectangle{(short)x, (short)y, (unsigned short)w, (unsigned short)h});
      }
    } else {
      continue;
    }
    o.pict = (Picture)pict;
    o.drawable = (Drawable)drawable;
    o.colour = XRenderColor{(unsigned short)r, (unsigned short)g, (unsigned short)b,
                            (unsigned short)a};
    ops->push_back(o);
  }
  return true;
}

// A plain window of the area's size, mapped and exposed once, with its
// XftDraw; `x`, `y` place it on the screen.
struct PlainWindow {
  Display* d = nullptr;
  Window win = 0;
  XftDraw* draw = nullptr;
  PlainWindow(Display* dpy, int x, int y, int width, int height) : d(dpy) {
    int s = DefaultScreen(d);
    XSetWindowAttributes a{};
    a.override_redirect = True;  // placed where asked, no frame around it
    a.background_pixel = WhitePixel(d, s);
    win = XCreateWindow(d, RootWindow(d, s), x, y, (unsigned)width, (unsigned)height, 0,
                        CopyFromParent, InputOutput, CopyFromParent,
                        CWOverrideRedirect | CWBackPixel, &a);
    XSelectInput(d, win, ExposureMask);
    XMapRaised(d, win);
    XEvent ev;
    XWindowEvent(d, win, ExposureMask, &ev);
    draw = XftDrawCreate(d, win, DefaultVisual(d, s), DefaultColormap(d, s));
  }
  ~PlainWindow() {
    if (draw) XftDrawDestroy(draw);
    XSelectInput(d, win, 0);
    XDestroyWindow(d, win);
    XSync(d, False);
  }
  PlainWindow(const PlainWindow&) = delete;
  PlainWindow& operator=(const PlainWindow&) = delete;

  // Clears the window and draws ops until the server has drawn them; what
  // was drawn.
  Count paint(const std::vector<Op>& ops) {
    XClearWindow(d, win);
    Picture dst = XftDrawPicture(draw);
    Count c;
    for (const Op& o : ops) {
      if (o.glyphs) {
        XftColor colour{};
        colour.color = o.colour;
        XftDrawGlyphSpec(draw, &colour, o.font, o.specs.data(), (int)o.specs.size());
        c.glyphs += (long)o.specs.size();
      } else {
        XRenderFillRectangles(d, PictOpSrc, dst, &o.colour, o.rects.data(), (int)o.rects.size());
        c.cells += (long)o.rects.size();
      }
    }
    XSync(d, False);
    return c;
  }
};

}  // namespace paintfloor

#endif
