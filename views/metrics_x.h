// Document views: font metrics of core X fonts for markup rendering and text
// layout, over the font catalogue (fonts chosen with SelectFont, loaded with
// GetFont on first use). Relies on Xlib and views/fontcat.h.
#ifndef XT_VIEWS_METRICS_X_H
#define XT_VIEWS_METRICS_X_H

#include <X11/Xlib.h>

#include "views/metrics.h"

struct tagFontEntry;

class XFontMetrics : public TextMetrics {
 public:
  explicit XFontMetrics(Display* display) : display_(display) {}
  Display* display() const { return display_; }
  // Handles are tagFontEntry pointers of the catalogue.
  const void* select(const char* family, int size, int zoom, int bold, int italic) override;
  int ascent(const void* font) override;
  int descent(const void* font) override;
  int width(const void* font, const char* text, int len) override;
  int capaccent(const void* font) override;
  // The loaded X font of a handle (null for an entry without a name).
  XFontStruct* xfont(const void* font);

 private:
  Display* display_;
};

#endif
