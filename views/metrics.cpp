// Document views: the fixed-width stand-in font of views/metrics.h. Fonts are
// kept in a small list so that handles stay valid while the provider lives.
#include "views/metrics.h"

#include <cctype>
#include <cstring>

// Supplies made-up font measures computed from the height alone, without a display. select builds
// a description, looks it up in a linked list and returns a pointer into the matching node, which
// the measuring methods cast back. Those pointers hold until the destructor frees the list.
struct FixedMetrics::Node {
  FixedFont font;
  Node* next;
};

FixedMetrics::~FixedMetrics() {
  while (fonts_) {
    Node* n = fonts_->next;
    delete fonts_;
    fonts_ = n;
  }
}

const void* FixedMetrics::select(const char* family, int size, int zoom, int bold, int italic) {
  selects_++;
  FixedFont f;
  std::memset(&f, 0, sizeof f);
  int i = 0;
  for (; family && family[i] && i < 39; i++)
    f.family[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(family[i])));
  f.family[i] = 0;
  f.height = size * zoom / 100;
  // Keeps very small sizes or zooms from giving a font of no height.
  if (f.height < 1) f.height = 1;
  f.bold = bold ? 1 : 0;
  f.italic = italic && !std::strstr(f.family, "fixed") ? 1 : 0;
  // Taking the quarter off the height makes ascent and descent add up to it exactly: height 10
  // gives 8 and 2.
  f.ascent = f.height - f.height / 4;
  f.descent = f.height / 4;
  f.charwidth = charwidth_ > 0 ? charwidth_ : (f.height + 1) / 2;
  if (f.charwidth < 1) f.charwidth = 1;
  // charwidth needs no comparison, as it follows from the height and the provider's fixed setting.
  for (Node* n = fonts_; n; n = n->next)
    if (std::strcmp(n->font.family, f.family) == 0 && n->font.height == f.height &&
        n->font.bold == f.bold && n->font.italic == f.italic)
      return &n->font;
  Node* n = new Node{f, fonts_};
  fonts_ = n;
  return &n->font;
}

int FixedMetrics::ascent(const void* font) {
  return font ? static_cast<const FixedFont*>(font)->ascent : 0;
}

int FixedMetrics::descent(const void* font) {
  return font ? static_cast<const FixedFont*>(font)->descent : 0;
}

int FixedMetrics::width(const void* font, const char*, int len) {
  if (!font || len <= 0) return 0;
  return static_cast<const FixedFont*>(font)->charwidth * len;
}
