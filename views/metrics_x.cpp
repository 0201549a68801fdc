// Document views: core X font metrics over the font catalogue. Relies on
// Xlib and views/fontcat.h.
#include "views/metrics_x.h"

#include "views/fontcat.h"

const void* XFontMetrics::select(const char* family, int size, int zoom, int bold, int italic) {
  return SelectFont(family ? family : "", size, zoom, bold ? 1 : 0, italic ? 1 : 0);
}

XFontStruct* XFontMetrics::xfont(const void* font) {
  if (!font) return nullptr;
  return GetFont(display_, const_cast<tagFontEntry*>(static_cast<const tagFontEntry*>(font)));
}

int XFontMetrics::ascent(const void* font) {
  XFontStruct* f = xfont(font);
  return f ? f->ascent : 0;
}

int XFontMetrics::descent(const void* font) {
  XFontStruct* f = xfont(font);
  return f ? f->descent : 0;
}

int XFontMetrics::capaccent(const void* font) {
  XFontStruct* f = xfont(font);
  if (!f) return 0;
  // The display texts are Latin-2: É, Á, Ő, Ú.
  static const char caps[] = "\xC9\xC1\xD5\xDA";
  int dir, asc, desc;
  XCharStruct all;
  XTextExtents(f, caps, 4, &dir, &asc, &desc, &all);
  return all.ascent > f->ascent ? all.ascent : f->ascent;
}

int XFontMetrics::width(const void* font, const char* text, int len) {
  XFontStruct* f = xfont(font);
  if (!f || !text || len <= 0) return 0;
  return XTextWidth(f, text, len);
}
