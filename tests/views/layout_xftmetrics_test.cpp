// Layout with Xft faces (an X server: $DISPLAY or an Xvfb of our own): the
// databases' fonts open their metric-compatible free faces at the size in
// points at 96 dots per inch, Latin-2 bytes are measured as their letters,
// and a row broken with the faces ends where their widths say.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/views/fontcat_test_util.h"
#include "tests/views/layout_testutil.h"
#include "toolkit/fontroad.h"
#include "views/metrics_xft.h"

namespace {

class XftMetricsTest : public ::testing::Test {
 protected:
  // One display for the program: the provider is made once per display.
  static void SetUpTestSuite() {
    if (display_) return;  // a repeated run keeps it
    display_ = new TestDisplay();
    if (!display_->name().empty()) dpy_ = display_->open_display();
  }
  void SetUp() override {
    ASSERT_NE(dpy_, nullptr) << "no X server";
    unsetenv(TK_XFT_ENV);
    m_ = XftMetrics::of(dpy_);
    if (!m_) GTEST_SKIP() << "no RENDER extension or no scalable faces";
  }
  static std::string family(XftFont* f) {
    FcChar8* s = nullptr;
    FcPatternGetString(f->pattern, FC_FAMILY, 0, &s);
    return s ? (const char*)s : "";
  }
  static int advance(XftFont* f, std::basic_string<FcChar32> u) {
    XGlyphInfo g;
    XftTextExtents32(dpy_, f, u.data(), (int)u.size(), &g);
    return g.xOff;
  }
  static TestDisplay* display_;
  static Display* dpy_;
  XftMetrics* m_ = nullptr;
};
TestDisplay* XftMetricsTest::display_ = nullptr;
Display* XftMetricsTest::dpy_ = nullptr;

TEST_F(XftMetricsTest, DatabaseFontsOpenTheirFreeFacesAtTheirPointSize) {
  struct Case {
    const char* named;
    int size, zoom, bold, italic;
    const char* face;
    int px;  // size x zoom / 100 points at 96 dpi
  } cases[] = {
      {"Times New Roman", 9, 100, 0, 0, "Liberation Serif", 12},
      {"Arial", 10, 120, 1, 0, "Liberation Sans", 16},
      {"Courier New", 12, 100, 0, 1, "Liberation Mono", 16},
      {"", 9, 150, 0, 0, "Liberation Serif", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const void* h = m_->select(c.named, c.size, c.zoom, c.bold, c.italic);
    XftFont* f = m_->face(h);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(h, m_->select(c.named, c.size, c.zoom, c.bold, c.italic)) << "opened once";
    EXPECT_EQ(c.face, family(f));
    double px = 0;
    FcPatternGetDouble(f->pattern, FC_PIXEL_SIZE, 0, &px);
    EXPECT_EQ(c.px, (int)(px + 0.5));
    int weight = 0, slant = 0;
    FcPatternGetInteger(f->pattern, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(f->pattern, FC_SLANT, 0, &slant);
    EXPECT_EQ(c.bold != 0, weight >= FC_WEIGHT_BOLD);
    EXPECT_EQ(c.italic != 0, slant != FC_SLANT_ROMAN);
    EXPECT_EQ(m_->ascent(h), f->ascent);
    EXPECT_EQ(m_->descent(h), f->descent);
  }
}

TEST_F(XftMetricsTest, Latin2BytesAreMeasuredAsTheirLetters) {
  const void* h = m_->select("Times New Roman", 40, 100, 1, 0);
  XftFont* f = m_->face(h);
  ASSERT_NE(nullptr, f);
  // ő ű Ő Ű against their code points; "Ű" and "Û" differ in Liberation
  // Serif Bold only by the accent, so the whole word is compared as well.
  const char* s = "\xF5\xFB\xD5\xDBl";
  EXPECT_EQ(advance(f, {0x151, 0x171, 0x150, 0x170, 'l'}), m_->width(h, s, 5));
  EXPECT_EQ(advance(f, {0x151}), m_->width(h, s, 1));
  EXPECT_EQ(0, m_->width(h, s, 0));
  EXPECT_GE(m_->capaccent(h), m_->ascent(h) - f->descent) << "accented capitals reach up";
}

// Runs are measured from each face's glyph advances: every run must come
// out as Xft measures it whole, in each face, whichever face measured the
// same letters before.
TEST_F(XftMetricsTest, RunsMeasureAsXftMeasuresThemWhole) {
  struct Face {
    const char* named;
    int size, zoom, bold, italic;
  } faces[] = {
      {"Times New Roman", 10, 100, 0, 0},
      {"Times New Roman", 10, 100, 1, 0},
      {"Arial", 12, 150, 0, 1},
      {"Courier New", 9, 100, 0, 0},
  };
  std::string every;
  for (int b = 0x20; b <= 0xFF; b++) every += (char)b;
  const std::string texts[] = {
      "A bekezd\xE9s sz\xF6vege, \xF5 \xFB \xD5 \xDB.",
      "WAV.Tj ffi fl AVAVAV",
      every,
      "x",
  };
  for (const std::string& t : texts) {
    for (const Face& fc : faces) {
      SCOPED_TRACE(std::string(fc.named) + " bold " + std::to_string(fc.bold) + " / " + t);
      const void* h = m_->select(fc.named, fc.size, fc.zoom, fc.bold, fc.italic);
      XftFont* f = m_->face(h);
      ASSERT_NE(nullptr, f);
      std::basic_string<FcChar32> u;
      for (char c : t) u += tk_latin2_ucs4((unsigned char)c);
      EXPECT_EQ(advance(f, u), m_->width(h, t.data(), (int)t.size()));
    }
  }
}

TEST_F(XftMetricsTest, RowsBreakWhereTheFacesWidthsSay) {
  xtlay::View view(400, HK_LBJ);
  view.v.metrics = m_;
  view.use();
  std::string t = "aaa bbbb cc ddddd eee";
  view.set(t);
  tag_CStor st;
  InitSData(&st, &view.v, &scanres);
  SetSData(&st, 1);
  XftFont* f = m_->face(curfont);
  ASSERT_NE(f, nullptr);
  int want = m_->width(curfont, "aaa bbbb cc", 11);
  int width = m_->width(curfont, "aaa bbbb cc ddd", 15);
  int h, tw, base, sp;
  char last, hard;
  char* next = GetRowSizes(&view.text[0], width, &h, &tw, &base, &sp, &last, &hard);
  EXPECT_STREQ(next, "ddddd eee");
  EXPECT_EQ(tw, want);
  EXPECT_EQ(h, f->ascent + f->descent);
  EXPECT_EQ(base, f->ascent);
}

}  // namespace

namespace {

int x_errors = 0;
int count_x_error(Display*, XErrorEvent*) {
  x_errors++;
  return 0;
}

// A provider lives as long as its connection: after a close, a connection
// opened anew (Xlib often gives it the closed one's address) gets faces of
// its own, which draw without an X error; two connections open at once
// each draw with their own.
TEST(XftMetricsConnections, FacesGoWithTheirConnection) {
  TestDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no X server";
  unsetenv(TK_XFT_ENV);
  // Draws a word with the provider's face into a pixmap of d; its width.
  auto draw_word = [](Display* d, XftMetrics* m) {
    XftFont* f = m->face(m->select("Arial", 12, 100, 0, 0));
    if (!f) return -1;
    Pixmap p = XCreatePixmap(d, DefaultRootWindow(d), 100, 40, (unsigned)DefaultDepth(d, DefaultScreen(d)));
    int w = xft_draw_text(d, p, f, BlackPixel(d, DefaultScreen(d)), WhitePixel(d, DefaultScreen(d)),
                          true, 2, 30, "\xF5rz\xF5", 4);
    xft_release(d, p);
    XFreePixmap(d, p);
    XSync(d, False);
    return w;
  };
  XErrorHandler was = XSetErrorHandler(count_x_error);
  x_errors = 0;
  Display* first = display.open_display();
  ASSERT_NE(first, nullptr);
  XftMetrics* m = XftMetrics::of(first);
  if (!m) {
    XCloseDisplay(first);
    XSetErrorHandler(was);
    GTEST_SKIP() << "no RENDER extension or no scalable faces";
  }
  EXPECT_GT(draw_word(first, m), 0);
  XCloseDisplay(first);
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    Display* again = display.open_display();
    Display* other = display.open_display();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(other, nullptr);
    XftMetrics* a = XftMetrics::of(again);
    XftMetrics* o = XftMetrics::of(other);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(a, o) << "one provider for each connection";
    EXPECT_GT(draw_word(again, a), 0);
    EXPECT_GT(draw_word(other, o), 0);
    EXPECT_EQ(draw_word(again, a), draw_word(other, o));
    XCloseDisplay(other);
    XCloseDisplay(again);
  }
  XSetErrorHandler(was);
  EXPECT_EQ(0, x_errors) << "X errors drawing with the faces";
}

}  // namespace
