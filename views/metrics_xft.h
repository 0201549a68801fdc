// Document views: font metrics and drawing of anti-aliased scalable fonts
// (Xft over fontconfig) for markup rendering, text layout and the list
// windows. The fonts the databases name are drawn with their
// metric-compatible free faces (toolkit/fontroad.h), so a text breaks as it
// would with the fonts it was written for; layout measures with the very
// faces drawing uses. Texts are ISO-8859-2 bytes, converted to code points
// here. Relies on Xlib, Xft and the toolkit's font road.
#ifndef XT_VIEWS_METRICS_XFT_H
#define XT_VIEWS_METRICS_XFT_H

#include <X11/Xlib.h>
#include <X11/Xft/Xft.h>

#include <climits>
#include <vector>

#include "views/metrics.h"

class XftMetrics : public TextMetrics {
 public:
  // The provider of a display, made on first call; null while the road is
  // switched off (TK_XFT_ENV, asked on every call), or when the server lacks
  // RENDER or fontconfig finds no face. Lives as long as its display: when
  // the connection closes, the provider, its faces and the drawing states
  // of its windows go with it.
  static XftMetrics* of(Display* display);

  // Nominal sizes are points (as the databases give them), shown at the
  // resource Xft.dpi, else 96 dots per inch.
  const void* select(const char* family, int size, int zoom, int bold, int italic) override;
  int ascent(const void* font) override;
  int descent(const void* font) override;
  int width(const void* font, const char* text, int len) override;
  int capaccent(const void* font) override;
  // The Xft font of a handle.
  XftFont* face(const void* font) const;

 private:
  explicit XftMetrics(Display* display);
  ~XftMetrics() override;
  static void display_closing(Display* display);
  struct Face;
  Display* display_;
  int dpi_;
  Face* faces_ = nullptr;
};

// Draws len ISO-8859-2 bytes in font f at pen x on baseline y of window win
// with the foreground pixel fg; with `image`, first fills the text's cell
// (the font's ascent and descent over the advance) with bg, as
// XDrawImageString does. Returns the advance.
int xft_draw_text(Display* display, Window win, XftFont* f, unsigned long fg, unsigned long bg,
                  bool image, int x, int y, const char* text, int len);
// Runs of text drawn as xft_draw_text draws them one after another, but
// together: the cells of the runs held in one fill and their glyphs in one
// request, with the same pixels. A run joins the held ones when it has their
// face and colours and neither its cell nor its ink meets their ink;
// otherwise they are drawn first. Whatever else is drawn into the window
// meanwhile must wait for flush().
class XftRuns {
 public:
  // The window drawn into; held runs of another are drawn first.
  void bind(Display* display, Window window);
  // Adds a run as xft_draw_text would draw it; returns its advance.
  int add(XftFont* f, unsigned long fg, unsigned long bg, bool image, int x, int y,
          const char* text, int len);
  // Draws the runs held.
  void flush();
  // The drawings made so far (each a fill and a glyph request at most).
  long drawings() const { return requests_; }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  XftFont* font_ = nullptr;
  unsigned long fg_ = 0, bg_ = 0;
  std::vector<XftGlyphSpec> glyphs_;
  std::vector<XRectangle> rects_;
  int inkl_ = INT_MAX, inkr_ = INT_MIN;  // the held ink's horizontal span
  long requests_ = 0;
};

// Clips the Xft drawing into window win to rect (null: no clip).
void xft_clip(Display* display, Window win, const XRectangle* rect);
// Forgets the drawing state of a window that is about to go.
void xft_release(Display* display, Window win);

#endif
