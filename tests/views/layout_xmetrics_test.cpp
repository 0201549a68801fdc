// Layout with the metrics of real core X fonts (an X server: $DISPLAY or an
// Xvfb of our own): the provider hands out the catalogue's entries, measures
// as Xlib does, and a row broken with it ends where the X widths say.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/views/fontcat_test_util.h"
#include "tests/views/layout_testutil.h"
#include "views/fontcat.h"
#include "views/metrics_x.h"

namespace {

class XMetricsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = new TestDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(display_->name().empty()) << "no X server";
    dpy_ = display_->open_display();
    ASSERT_NE(dpy_, nullptr) << display_->name();
    fontcat_set_tmpdir(dir_.path().c_str());
    InitFontServer(dpy_);
  }
  void TearDown() override {
    if (dpy_) {
      ResetFontServer(dpy_);
      XCloseDisplay(dpy_);
    }
    fontcat_clear();
    fontcat_set_tmpdir(nullptr);
  }
  static TestDisplay* display_;
  Display* dpy_ = nullptr;
  FontTempDir dir_;
};
TestDisplay* XMetricsTest::display_ = nullptr;

TEST_F(XMetricsTest, MeasuresWithTheCataloguesFonts) {
  XFontMetrics m(dpy_);
  struct Case {
    const char* family;
    int size, zoom, bold, italic;
  } cases[] = {{"times", 12, 100, 0, 0}, {"helvetica", 14, 100, 1, 0}, {"courier", 10, 150, 0, 1},
               {"fixed", 12, 100, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const void* f = m.select(c.family, c.size, c.zoom, c.bold, c.italic);
    EXPECT_EQ(f, SelectFont(c.family, c.size, c.zoom, c.bold, c.italic));
    XFontStruct* xf = m.xfont(f);
    ASSERT_NE(xf, nullptr);
    EXPECT_EQ(m.ascent(f), xf->ascent);
    EXPECT_EQ(m.descent(f), xf->descent);
    const char* s = "T\xF5rv\xE9ny";  // "törvény" in ISO-8859-2
    EXPECT_EQ(m.width(f, s, 7), XTextWidth(xf, s, 7));
    EXPECT_GT(m.width(f, s, 7), 0);
    EXPECT_EQ(m.width(f, s, 0), 0);
  }
}

TEST_F(XMetricsTest, RowsBreakWhereTheXWidthsSay) {
  XFontMetrics m(dpy_);
  xtlay::View view(400, HK_LBJ);
  view.v.metrics = &m;
  view.use();
  std::string t = "aaa bbbb cc ddddd eee";
  view.set(t);
  tag_CStor st;
  InitSData(&st, &view.v, &scanres);
  SetSData(&st, 1);
  XFontStruct* xf = m.xfont(curfont);
  ASSERT_NE(xf, nullptr);
  // Room for "aaa bbbb cc" but not for " ddddd".
  int want = XTextWidth(xf, "aaa bbbb cc", 11);
  int width = XTextWidth(xf, "aaa bbbb cc ddd", 15);
  int h, tw, base, sp;
  char last, hard;
  char* next = GetRowSizes(&view.text[0], width, &h, &tw, &base, &sp, &last, &hard);
  EXPECT_STREQ(next, "ddddd eee");
  EXPECT_EQ(tw, want);
  EXPECT_EQ(sp, 3);
  EXPECT_EQ(h, xf->ascent + xf->descent);
  EXPECT_EQ(base, xf->ascent);
}

}  // namespace
