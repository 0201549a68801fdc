// Document views: font metrics behind a small interface, so that markup
// rendering and text layout run the same with X fonts on screen and with a
// fixed-width stand-in font in tests and benchmarks. The X provider lives in
// metrics_x.cpp over the font catalogue (views/fontcat.h); the fixed-width
// one here needs nothing.
#ifndef XT_VIEWS_METRICS_H
#define XT_VIEWS_METRICS_H

// A font is an opaque handle owned by its provider; it stays valid as long
// as the provider lives.
class TextMetrics {
 public:
  virtual ~TextMetrics() {}
  // The font for a family, nominal size, zoom percent and style, chosen as
  // the catalogue chooses (nearest height of size x zoom / 100). Never null.
  virtual const void* select(const char* family, int size, int zoom, int bold, int italic) = 0;
  virtual int ascent(const void* font) = 0;
  virtual int descent(const void* font) = 0;
  // Width in pixels of len bytes of text (a run at a time).
  virtual int width(const void* font, const char* text, int len) = 0;
  // Height above the baseline of the accented capitals (É, Á, Ő, Ú), which
  // may reach past the font's ascent; the stand-in's accents stay inside it.
  virtual int capaccent(const void* font) { return ascent(font); }
};

// Fixed-width stand-in: height h = max(1, size x zoom / 100), every byte is
// max(1, (h + 1) / 2) pixels wide (or charwidth when that is set above 0),
// ascent h - h / 4, descent h / 4. The family is kept lower-cased; "fixed"
// families are never italic, as in the catalogue.
struct FixedFont {
  char family[40];
  int height;
  int bold, italic;
  int ascent, descent, charwidth;
};

class FixedMetrics : public TextMetrics {
 public:
  explicit FixedMetrics(int charwidth = 0) : charwidth_(charwidth) {}
  ~FixedMetrics() override;
  const void* select(const char* family, int size, int zoom, int bold, int italic) override;
  int ascent(const void* font) override;
  int descent(const void* font) override;
  int width(const void* font, const char* text, int len) override;
  // Number of select calls so far (tests check that fonts are not chosen
  // again for an unchanged state).
  int selects() const { return selects_; }

 private:
  struct Node;
  Node* fonts_ = nullptr;
  int charwidth_;
  int selects_ = 0;
};

#endif
