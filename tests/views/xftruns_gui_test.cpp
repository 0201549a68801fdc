// Runs of text drawn together on the Xft road (XftRuns) against the same
// runs drawn one by one (xft_draw_text, as the law-text window drew each
// word): a justified row, tight italic words whose ink runs into the next
// word's cell, colour changes inside a row, runs without a cell and a
// clipped drawing must give the very same pixels; the plain justified row
// takes one drawing instead of one per word. Needs an X server with RENDER
// (an Xvfb of its own when DISPLAY is unset).
#include <gtest/gtest.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/need_display.h"
#include "tests/support/xserver.h"
#include "views/metrics_xft.h"

namespace {

// One run of a test row. The same list feeds both the run-by-run drawing and XftRuns, so the two
// sides cannot differ in their input.
struct Piece {
  const char* text;
  int gap;  // pixels added after the run (a justified row's extra space)
  int font; // index into the faces
  unsigned long fg, bg;
  bool image;
};

struct Case {
  const char* what;
  std::vector<Piece> runs;
  bool clip;
  // Upper limit on how far drawings() may grow for this row. Equal pixels alone would not show
  // that runs were joined, so the justified row sets 1 for its ten runs.
  long most_drawings;  // -1: not checked
};

class XftRunsTest : public ::testing::Test {
 protected:
  // The suite shares one connection. If it cannot be opened, d stays null and SetUp takes the
  // no-display exit for each test.
  static void SetUpTestSuite() {
    xdisplay = new xttest::TestDisplay("640x480x24");
    d = xdisplay->open_display();
  }
  static void TearDownTestSuite() {
    // The connection closes before the display object that supplied it is deleted.
    if (d) XCloseDisplay(d);
    d = nullptr;
    delete xdisplay;
  }
  void SetUp() override {
    if (!d) XT_NO_DISPLAY("no X display");
    m = XftMetrics::of(d);
    if (!m) XT_NO_DISPLAY("no Xft road on this display (RENDER or faces missing)");
    // The order of the faces matters: the cases pick them by index, and the advances test rebuilds
    // these select() arguments from the index. Change both places together.
    faces[0] = m->face(m->select("Times New Roman", 12, 100, 0, 0));
    faces[1] = m->face(m->select("Times New Roman", 12, 100, 0, 1));
    faces[2] = m->face(m->select("Arial", 14, 100, 1, 0));
    faces[3] = m->face(m->select("Times New Roman", 26, 100, 0, 1));
    for (XftFont* f : faces) ASSERT_NE(nullptr, f);
  }

  // A pixmap with a background that every fill and glyph changes: stripes.
  Pixmap canvas() {
    int s = DefaultScreen(d);
    Pixmap p = XCreatePixmap(d, DefaultRootWindow(d), kW, kH, (unsigned)DefaultDepth(d, s));
    GC gc = XCreateGC(d, p, 0, nullptr);
    for (int y = 0; y < kH; y++) {
      // Rows 0, 3, 6 and so on are grey and the two between them light blue. A new pixmap has
      // undefined contents, so each row must be painted before two canvases can be compared.
      XSetForeground(d, gc, y % 3 ? 0xD0E0F0 : 0x808080);
      XDrawLine(d, p, gc, 0, y, kW - 1, y);
    }
    XFreeGC(d, gc);
    return p;
  }

  std::vector<unsigned char> pixels(Pixmap p) {
    // The XGetImage round trip also makes the server carry out the drawing requested before it. On
    // failure the result is an empty vector, which the caller must reject, since two empty ones
    // compare equal.
    XImage* img = XGetImage(d, p, 0, 0, kW, kH, AllPlanes, ZPixmap);
    std::vector<unsigned char> v;
    if (!img) return v;
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) {
        unsigned long px = XGetPixel(img, x, y);
        // Three bytes per pixel, so 0xD0E0F0 gives D0, E0, F0 and a canvas gives 620 * 60 * 3 =
        // 111600 bytes. Bits above the low 24 are left out.
        v.push_back((unsigned char)(px >> 16));
        v.push_back((unsigned char)(px >> 8));
        v.push_back((unsigned char)px);
      }
    XDestroyImage(img);
    return v;
  }

  static const int kW = 620, kH = 60;
  static xttest::TestDisplay* xdisplay;
  static Display* d;
  XftMetrics* m = nullptr;
  XftFont* faces[4] = {};
};

xttest::TestDisplay* XftRunsTest::xdisplay = nullptr;
Display* XftRunsTest::d = nullptr;

const unsigned long kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0x0000FF, kYellow = 0xFFFF00;

TEST_F(XftRunsTest, RunsDrawnTogetherGiveThePixelsOfRunsDrawnOneByOne) {
  // The texts hold one byte per character. A hex escape takes in all hex digits after it, so a
  // letter from a to f must not directly follow one unless the literal is split.
  const std::vector<Case> cases = {
      {"a justified row of plain words",
       {{"A ", 3, 0, kBlack, kWhite, true},
        {"bekezd\xE9s ", 3, 0, kBlack, kWhite, true},
        {"sz\xF6vege, ", 2, 0, kBlack, kWhite, true},
        {"hogy ", 2, 0, kBlack, kWhite, true},
        {"a ", 2, 0, kBlack, kWhite, true},
        {"sor ", 2, 0, kBlack, kWhite, true},
        {"t\xF6rj\xF6n ", 2, 0, kBlack, kWhite, true},
        {"\xE9s ", 2, 0, kBlack, kWhite, true},
        {"\xD5r\xFClt ", 2, 0, kBlack, kWhite, true},
        {"sorkiz\xE1r\xE1s.", 0, 0, kBlack, kWhite, true}},
       false,
       1},
      {"tight italic words whose ink runs into the next cell",
       {{"staff", 0, 1, kBlack, kWhite, true},
        {"fjord", 0, 1, kBlack, kWhite, true},
        {"ff", 0, 3, kBlack, kWhite, true},
        {"jf", 0, 3, kBlack, kWhite, true},
        {"Wf ", 0, 3, kBlack, kWhite, true},
        {"f\xFBj", 0, 3, kBlack, kWhite, true}},
       false,
       -1},
      {"colour changes inside a row (a search hit, a link)",
       {{"Az ", 4, 0, kBlack, kWhite, true},
        {"tal\xE1lat ", 4, 0, kBlack, kYellow, true},
        {"\xE9s ", 4, 0, kBlack, kWhite, true},
        {"hivatkoz\xE1s ", 4, 0, kBlue, kWhite, true},
        {"v\xE9ge", 0, 0, kBlack, kWhite, true}},
       false,
       -1},
      {"runs without a cell and in another face",
       {{"F\xE9lk\xF6v\xE9r ", 1, 2, kBlack, kWhite, false},
        {"c\xEDm ", 1, 2, kBlack, kWhite, true},
        {"\xE9s ", 1, 0, kBlack, kWhite, false},
        {"sz\xF6veg", 0, 0, kBlack, kWhite, false}},
       false,
       -1},
      {"a clipped drawing",
       {{"Lev\xE1gott ", 5, 0, kBlack, kWhite, true},
        {"sor ", 5, 1, kBlack, kWhite, true},
        {"sz\xE9le", 0, 0, kBlack, kWhite, true}},
       true,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pixmap one = canvas(), together = canvas();
    // Covers x 40 to 199 and y 5 to 34. The row starts at x 4 and is placed at y 36, so the clip
    // cuts it at the left and at the bottom.
    XRectangle clip = {40, 5, 160, 30};
    if (c.clip) {
      xft_clip(d, one, &clip);
      xft_clip(d, together, &clip);
    }
    const int y = 36;
    int x = 4;
    for (const Piece& r : c.runs) {
      // The returned advance plus the gap gives the next run's x, the same sum as in the XftRuns
      // loop below.
      x += xft_draw_text(d, one, faces[r.font], r.fg, r.bg, r.image, x, y, r.text,
                         (int)strlen(r.text));
      x += r.gap;
    }
    XftRuns runs;
    runs.bind(d, together);
    long before = runs.drawings();
    x = 4;
    for (const Piece& r : c.runs) {
      x += runs.add(faces[r.font], r.fg, r.bg, r.image, x, y, r.text, (int)strlen(r.text));
      x += r.gap;
    }
    // Runs may still be held back here; without the flush they could be missing from the pixels
    // and from the count.
    runs.flush();
    std::vector<unsigned char> a = pixels(one), b = pixels(together);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    size_t diff = 0;
    // Counts bytes, not pixels: one pixel wrong in all three channels adds 3.
    for (size_t i = 0; i < a.size(); i++) diff += a[i] != b[i];
    EXPECT_EQ(0u, diff) << "bytes differing";
    if (c.most_drawings >= 0) {
      EXPECT_LE(runs.drawings() - before, c.most_drawings);
    }
    // Released while the pixmap still exists, because the server may give a freed id to a later
    // pixmap.
    xft_release(d, one);
    xft_release(d, together);
    XFreePixmap(d, one);
    XFreePixmap(d, together);
  }
}

// All runs go to the same spot, since only the advance returned by add() is compared with the
// width measured without drawing.
TEST_F(XftRunsTest, AdvancesAreThoseOfTheRunsDrawnOneByOne) {
  Pixmap p = canvas();
  XftRuns runs;
  runs.bind(d, p);
  for (const char* t : {"bekezd\xE9s ", "\xD5r\xFClt ", "ff", "\xFB"})
    for (int f = 0; f < 4; f++)
      EXPECT_EQ(m->width(m->select(f == 2 ? "Arial" : "Times New Roman", f == 2 ? 14 : f == 3 ? 26 : 12, 100,
                                   f == 2, f == 1 || f == 3),
                         t, (int)strlen(t)),
                runs.add(faces[f], kBlack, kWhite, true, 0, 30, t, (int)strlen(t)))
          << t << " in face " << f;
  runs.flush();
  xft_release(d, p);
  XFreePixmap(d, p);
}

}  // namespace
