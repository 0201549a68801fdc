// Tests of the option records: colour packing, the setters' conversions
// (footnote zoom, margins x 10, name limits), the picture window's copy of
// the title-index record, and colour allocation with and without a display,
// including a colormap that has no free cell (own Xvfb at depth 8).
// gtest before Xlib: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include "toolkit/options.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string.h>

#include <string>

#include "tests/support/xserver.h"
#include "toolkit/tkwin.h"

namespace {

// Each test gets fresh records from color_init and gives them up in color_done, so values set
// through the Global_ pointers do not reach the next test.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { color_init(); }
  void TearDown() override { color_done(); }
};

TEST_F(OptionsTest, RgbPacking) {
  struct Case { int r, g, b; long packed; };
  // Red is the lowest byte and blue the highest: 0x56, 0x34, 0x12 pack to 0x123456.
  const Case cases[] = {
      {255, 0, 0, 0x0000FF}, {0, 255, 0, 0x00FF00}, {0, 0, 255, 0xFF0000},
      {0x56, 0x34, 0x12, 0x123456}, {0, 0, 0, 0}, {255, 255, 255, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetRGB(c.r, c.g, c.b), c.packed);
    // The -1 start values cannot occur in a colour, so a component left unwritten fails the
    // comparison.
    int r = -1, g = -1, b = -1;
    GetRGB(&r, &g, &b, c.packed);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
}

TEST_F(OptionsTest, FootnoteTextStoresNinetyPercentOfTheZoom) {
  const long colors[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case { long given, stored; };
  // The product is cut, not rounded: 15 gives 13.5 and is stored as 13, 11 gives 9.9 and is stored
  // as 9.
  const Case cases[] = {{100, 90}, {15, 13}, {0, 0}, {11, 9}, {250, 225}};
  for (const Case& c : cases) {
    SetGlobalLbjColor(colors, c.given, 1, "Times");
    EXPECT_EQ(Global_Lbj_Color->zoom, c.stored) << c.given;
    long zoom = -1, sw = -1;
    char name[30];
    // The getter returns the stored zoom and does not undo the 90 percent: 100 set comes back as
    // 90. The null for the colours skips that output.
    GetGlobalLbjColor(nullptr, &zoom, &sw, name);
    EXPECT_EQ(zoom, c.stored);
    EXPECT_EQ(sw, 1);
    EXPECT_STREQ(name, "Times");
  }
  // The other text kinds keep the zoom as given.
  SetGlobalJogszabColor(colors, 100, 1, "Times");
  EXPECT_EQ(Global_Jogszab_Color->zoom, 100);
}

TEST_F(OptionsTest, TitleIndexRecordIsCopiedToThePictureWindow) {
  const long colors[10] = {0x111111, 0x222222, 3, 4, 5, 6, 7, 8, 9, 0xABCDEF};
  // The fill pattern makes the records differ beforehand, so equality over the whole size can only
  // come from the copy made by the setter.
  memset(Global_WMF_Color, 0x5A, sizeof *Global_WMF_Color);
  SetGlobalCimmutColor(colors, 120, "Helvetica", 1);
  EXPECT_EQ(memcmp(Global_WMF_Color, Global_Cimmut_Color, sizeof *Global_WMF_Color), 0);
  EXPECT_EQ(Global_Cimmut_Color->colors[9], 0xABCDEF);
  EXPECT_EQ(Global_Cimmut_Color->zoom, 120);
  // The other list kinds leave the picture window alone.
  const long other[10] = {};
  SetGlobalAlcimColor(other, 80, "Courier", 1);
  // 120 is still the zoom from the title-index call; the 80 just set has not reached this record.
  EXPECT_EQ(Global_WMF_Color->zoom, 120);
  long got[10] = {};
  long zoom = 0, sw = 0;
  char name[30];
  GetGlobalCimmutColor(got, &zoom, name, &sw);
  EXPECT_EQ(memcmp(got, colors, sizeof got), 0);
  EXPECT_STREQ(name, "Helvetica");
}

TEST_F(OptionsTest, LawTextAndCentreClearTheReservedLong) {
  const long colors[10] = {};
  // 77 is a marker: the setters of the first two records must overwrite it with 0, while the
  // printer's setter must leave it as it is.
  Global_Jogszab_Color->reserved = 77;
  Global_Center_Color->reserved = 77;
  Global_Printer_Color->reserved = 77;
  SetGlobalJogszabColor(colors, 100, 1, "Times");
  SetGlobalCenterColor(colors, 100, 1, "Times");
  SetGlobalPrinterColor(colors, 100, 1, "Courier");
  EXPECT_EQ(Global_Jogszab_Color->reserved, 0);
  EXPECT_EQ(Global_Center_Color->reserved, 0);
  EXPECT_EQ(Global_Printer_Color->reserved, 77);
  char name[30];
  GetGlobalPrinterColor(nullptr, nullptr, nullptr, name);
  EXPECT_STREQ(name, "Courier");
}

TEST_F(OptionsTest, FontNamesAreCutTo29Characters) {
  const long colors[10] = {};
  std::string longname(40, 'x');
  SetGlobalTargyszoColor(colors, 100, longname.c_str(), 1);
  // 29 characters and the closing zero fill the 30-byte name buffers used by the callers here. A
  // null name is stored as an empty string.
  EXPECT_EQ(strlen(Global_Targyszo_Color->fontname), 29u);
  SetGlobalLbjLstColor(colors, 100, nullptr, 1);
  EXPECT_STREQ(Global_LbjLst_Color->fontname, "");
}

TEST_F(OptionsTest, PrinterMarginsAreStoredTimesTen) {
  // The last six numbers are left, right, header, footer, binding and font size. The five margins
  // are multiplied by ten, but the font size 90 is stored as given.
  SetGlobalPrinterSettings("Kovács", 1, 0, 1, 1, 0, 1, 0, 1, 1, 25, 15, 7, 8, 3, 90);
  const tag_PrinterSettingsStr* p = Global_Printer_Settings;
  EXPECT_EQ(p->left, 250);
  EXPECT_EQ(p->right, 150);
  EXPECT_EQ(p->header, 70);
  EXPECT_EQ(p->footer, 80);
  EXPECT_EQ(p->binding, 30);
  EXPECT_EQ(p->fontsize, 90);
  EXPECT_EQ(p->changedmark, 1);
  EXPECT_STREQ(p->username, "Kovács");
  // The dialog stores page sizes x 10 itself; a stored odd value is cut.
  Global_Printer_Settings->left = 255;
  char user[32];
  int v[16];
  GetGlobalPrinterSettings(user, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                           &v[9], &v[10], &v[11], &v[12], &v[13], &v[14]);
  EXPECT_STREQ(user, "Kovács");
  // The getter fills its outputs in the argument order of the setter, so this list repeats the
  // numbers of the call above.
  const int expected[15] = {1, 0, 1, 1, 0, 1, 0, 1, 1, 25, 15, 7, 8, 3, 90};
  for (int i = 0; i < 15; i++) EXPECT_EQ(v[i], expected[i]) << i;
}

TEST_F(OptionsTest, LongUserNameStaysInsideTheRecord) {
  std::string name(100, 'u');
  SetGlobalPrinterSettings(name.c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 100);
  // 31 characters plus the closing zero make 32 bytes, the size of the user buffer in the margin
  // test.
  EXPECT_EQ(strlen(Global_Printer_Settings->username), 31u);
  EXPECT_EQ(Global_Printer_Settings->twocolumns, 0);
}

TEST_F(OptionsTest, StyleRecords) {
  SetGlobalJogszabStyle(1, 0, 1, 0, 1);
  int a = -1, b = -1, c = -1, d = -1, e = -1;
  GetGlobalJogszabStyle(&a, &b, &c, &d, &e);
  // The flags are read as decimal digits, so one comparison checks all five: 1, 0, 1, 0, 1 gives
  // 10101.
  EXPECT_EQ(a * 10000 + b * 1000 + c * 100 + d * 10 + e, 10101);
  // Never filled by the application: pictures on, markings off.
  GetGlobalLbjStyle(&a, &b, &c, &d);
  EXPECT_EQ(a * 1000 + b * 100 + c * 10 + d, 1000);
  SetGlobalLbjStyle(0, 1, 1, 1);
  GetGlobalLbjStyle(&a, &b, &c, &d);
  // 0, 1, 1, 1 gives 111, since the leading zero disappears.
  EXPECT_EQ(a * 1000 + b * 100 + c * 10 + d, 111);
  EXPECT_EQ(Global_Lbj_Style->flags, 0);
}

TEST(OptionsLifeTest, SettersBeforeInitAndAfterDoneDoNothing) {
  // This test does not use the fixture, so it drops the records itself. The call must also work
  // when there are none, as after an earlier color_done.
  color_done();
  const long colors[10] = {};
  SetGlobalCimmutColor(colors, 100, "Times", 1);
  SetGlobalLbjColor(colors, 100, 1, "Times");
  SetGlobalJogszabStyle(1, 1, 1, 1, 1);
  SetGlobalPrinterSettings("x", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 100);
  long zoom = -5;
  GetGlobalCimmutColor(nullptr, &zoom, nullptr, nullptr);
  // With no record the getter leaves its outputs alone, so the caller's -5 survives.
  EXPECT_EQ(zoom, -5);
  color_init();
  color_init();  // again: the old records are freed, not leaked
  EXPECT_NE(Global_Printer_Settings, nullptr);
  color_done();
  EXPECT_EQ(Global_Cimmut_Color, nullptr);
  EXPECT_EQ(Global_Printer_Settings, nullptr);
}

TEST(OptionsColorTest, BeforeTheDisplayIsOpen) {
  Display* saved = GlobalDisplay;
  GlobalDisplay = nullptr;
  // Without a display the answers are fixed pixels, 0 for background and 1 for foreground,
  // whatever colour is asked for.
  EXPECT_EQ(AllocBackColor(0x123456), 0ul);
  EXPECT_EQ(AllocForeColor(0x123456), 1ul);
  GlobalDisplay = saved;
}

// The display globals on d for the object's life; those of a frame an
// earlier test set up come back when it goes.
struct DisplayScope {
  // The initialisers save the old globals before the body replaces them. GlobalScreen must be set
  // before GlobalColormap, which is looked up by it.
  explicit DisplayScope(Display* d)
      : display_(GlobalDisplay), screen_(GlobalScreen), colormap_(GlobalColormap) {
    GlobalDisplay = d;
    GlobalScreen = DefaultScreen(d);
    GlobalColormap = DefaultColormap(d, GlobalScreen);
  }
  ~DisplayScope() {
    GlobalDisplay = display_;
    GlobalScreen = screen_;
    GlobalColormap = colormap_;
  }
  // A copy would write the saved globals back a second time, so copying is ruled out.
  DisplayScope(const DisplayScope&) = delete;
  DisplayScope& operator=(const DisplayScope&) = delete;

 private:
  Display* display_;
  int screen_;
  Colormap colormap_;
};

TEST(OptionsColorTest, TrueColourDisplayGivesTheColour) {
  xttest::Xvfb xvfb("320x240x24");
  ASSERT_FALSE(xvfb.name().empty()) << "Xvfb did not start";
  Display* d = xvfb.open_display();
  ASSERT_NE(d, nullptr);
  {
    // The scope ends before XCloseDisplay, so the globals never keep pointing at a closed
    // connection. Its destructor also restores them when an ASSERT leaves the test early.
    DisplayScope scope(d);
    XVisualInfo tmpl;
    // VisualIDMask makes Xlib compare only this field, so the rest of tmpl may stay unset.
    tmpl.visualid = XVisualIDFromVisual(DefaultVisual(d, GlobalScreen));
    int n = 0;
    XVisualInfo* vi = XGetVisualInfo(d, VisualIDMask, &tmpl, &n);
    ASSERT_NE(vi, nullptr);
    // The masks are copied out because vi is released before they are compared.
    unsigned long red_mask = vi->red_mask, blue_mask = vi->blue_mask;
    XFree(vi);
    unsigned long red = AllocBackColor(SetRGB(255, 0, 0));
    unsigned long blue = AllocForeColor(SetRGB(0, 0, 255));
    // A component of 255 sets every bit of its channel and the other two are 0, so the pixel
    // equals the channel's mask.
    EXPECT_EQ(red, red_mask);
    EXPECT_EQ(blue, blue_mask);
  }
  XCloseDisplay(d);
}

TEST(OptionsColorTest, FullColormapFallsBackToWhiteAndBlack) {
  xttest::Xvfb xvfb("320x240x8");
  ASSERT_FALSE(xvfb.name().empty()) << "Xvfb did not start";
  Display* d = xvfb.open_display();
  ASSERT_NE(d, nullptr);
  {
    DisplayScope scope(d);
    Visual* visual = DefaultVisual(d, GlobalScreen);
    // AllocAll needs a visual with writable cells; on a fixed one such as TrueColor
    // XCreateColormap fails with an X error.
    ASSERT_EQ(visual->c_class, PseudoColor);
    // Every cell of a private colormap taken read-write: nothing is left to share.
    GlobalColormap = XCreateColormap(d, RootWindow(d, GlobalScreen), visual, AllocAll);
    // The colour is neither white nor black, so these pixels can only be the fallbacks: white for
    // background, black for foreground.
    EXPECT_EQ(AllocBackColor(SetRGB(12, 34, 56)), WhitePixel(d, GlobalScreen));
    EXPECT_EQ(AllocForeColor(SetRGB(12, 34, 56)), BlackPixel(d, GlobalScreen));
    // GlobalColormap names the freed map until the scope restores the saved one, so no colour may
    // be allocated in between.
    XFreeColormap(d, GlobalColormap);
  }
  XCloseDisplay(d);
}

}  // namespace
