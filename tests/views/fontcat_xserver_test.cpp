// Tests of the font catalogue against a real X server (the one in $DISPLAY
// or an Xvfb of our own) with the transcoded 75/100 dpi ISO-8859-2 fonts:
// listing, the cache file written and reused, a corrupt cache rebuilt, a
// usable Hungarian font chosen and loaded, and the fatal stale-cache case.
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include "views/fontcat.h"

#include <string.h>

#include <string>

#include "tests/views/fontcat_test_util.h"

namespace {

class FontServerTest : public ::testing::Test {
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
  }
  void TearDown() override {
    if (dpy_) {
      ResetFontServer(dpy_);
      XCloseDisplay(dpy_);
    }
    fontcat_clear();
    fontcat_set_tmpdir(nullptr);
  }
  std::string cache() const { return dir_.path() + "/.fstavorin"; }

  static TestDisplay* display_;
  Display* dpy_ = nullptr;
  FontTempDir dir_;
};
TestDisplay* FontServerTest::display_ = nullptr;

// Whether the font has a drawable glyph for the byte (ISO-8859-2 0xF5 is ő).
bool has_glyph(XFontStruct* f, unsigned char c) {
  if (c < f->min_char_or_byte2 || c > f->max_char_or_byte2) return false;
  if (!f->per_char) return true;
  const XCharStruct& cs = f->per_char[c - f->min_char_or_byte2];
  return cs.width > 0;
}

TEST_F(FontServerTest, ListsLatin2FontsAndWritesTheCache) {
  InitFontServer(dpy_);
  ASSERT_NE(DefaultFont.name, nullptr);
  EXPECT_GT(DefaultFont.height, 0);
  // The transcoded fonts give every family a Latin-2 regular list.
  const int latin2_regular[] = {2, 8, 16, 24};
  for (int l : latin2_regular) {
    const tagFontEntry* list = fontcat_list(l);
    ASSERT_NE(list[0].height, -1) << fontcat_patterns[l];
    EXPECT_NE(strstr(list[0].name, "iso8859-2"), nullptr) << list[0].name;
  }
  for (int l = 0; l < FONTCAT_LISTS; l++) {
    const tagFontEntry* list = fontcat_list(l);
    for (int e = 0; e < FONTCAT_LIST_MAX && list[e].height != -1; e++) {
      EXPECT_EQ(strstr(list[e].name, "-0-"), nullptr) << list[e].name;
      EXPECT_EQ(list[e].font, nullptr);
      if (e > 0) {
        EXPECT_LE(list[e - 1].height, list[e].height) << fontcat_patterns[l];
      }
    }
  }
  // The cache file holds what was listed.
  int npath = 0;
  char** fp = XGetFontPath(dpy_, &npath);
  std::string first_name = fontcat_list(16)[0].name;
  EXPECT_EQ(fontcat_read_cache(cache().c_str(), fp, npath), 1);
  EXPECT_EQ(first_name, fontcat_list(16)[0].name);
  XFreeFontPath(fp);
}

TEST_F(FontServerTest, ChoosesAndLoadsAUsableHungarianFont) {
  InitFontServer(dpy_);
  const char* families[] = {"Helvetica", "Times", "Courier", "fixed"};
  for (const char* fam : families) {
    tagFontEntry* e = SelectFont(fam, 14, 100, 0, 0);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->name, nullptr) << fam;
    EXPECT_NE(strstr(e->name, "iso8859-2"), nullptr) << fam << ": " << e->name;
    XFontStruct* f = GetFont(dpy_, e);
    ASSERT_NE(f, nullptr) << e->name;
    EXPECT_EQ(GetFont(dpy_, e), f);  // loaded once, then kept
    EXPECT_EQ(f->ascent + f->descent, e->height);
    EXPECT_TRUE(has_glyph(f, 0xF5)) << e->name;  // ő
    EXPECT_TRUE(has_glyph(f, 0xFB)) << e->name;  // ű
  }
  ResetFontServer(dpy_);
  EXPECT_EQ(SelectFont("Helvetica", 14, 100, 0, 0)->font, nullptr);
}

// With an unchanged font path the second start reads the cache file: a
// height changed in the file shows up in the catalogue.
TEST_F(FontServerTest, SecondStartReadsTheCache) {
  InitFontServer(dpy_);
  int npath = 0;
  char** fp = XGetFontPath(dpy_, &npath);
  tagFontEntry* list = fontcat_list(24);
  ASSERT_NE(list[0].height, -1);
  int marked = list[0].height;
  list[0].height = 1;  // smaller than anything the server has
  ASSERT_EQ(fontcat_write_cache(cache().c_str(), fp, npath), 1);
  XFreeFontPath(fp);
  fontcat_clear();
  InitFontServer(dpy_);
  EXPECT_EQ(fontcat_list(24)[0].height, 1);
  EXPECT_NE(marked, 1);
}

TEST_F(FontServerTest, CorruptCacheFallsBackToListing) {
  FILE* f = fopen(cache().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("TavoRIN X Window font storage file\n garbage", f);
  fclose(f);
  InitFontServer(dpy_);
  EXPECT_NE(fontcat_list(16)[0].height, -1);
  // The file was rewritten whole.
  int npath = 0;
  char** fp = XGetFontPath(dpy_, &npath);
  fontcat_clear();
  EXPECT_EQ(fontcat_read_cache(cache().c_str(), fp, npath), 1);
  XFreeFontPath(fp);
}

TEST_F(FontServerTest, FontTheServerLacksIsFatal) {
  // The dying child starts afresh: a forked copy of a process whose earlier
  // tests made frames, servers and directories would end them as it exits.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  char bogus[] = "-xt-nosuch-medium-r-normal--13-120-75-75-p-70-iso8859-2";
  tagFontEntry e = {bogus, 13, nullptr};
  EXPECT_EXIT(
      {
        Display* d = display_->open_display();
        GetFont(d, &e);
      },
      ::testing::ExitedWithCode(1), "GetFont: nem letezo font");
}

}  // namespace
