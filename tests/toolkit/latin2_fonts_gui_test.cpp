// In-process GUI tests of the widgets' fonts on both roads. Off the Xft road
// (XTAVORIN_XFT=0, or XTAVORIN_XFT_WIDGETS=0 for the widgets alone),
// whatever font lists the X resources name, a menu label and a text field
// get an ISO-8859-2 font, so that ő, ű, Ő and Ű (the bytes 0xF5, 0xFB, 0xD5,
// 0xDB the program holds) show as themselves and not as õ, û, Õ and Û: the
// font is read back from the widget (its charset properties) and the pixels
// are compared with the glyphs of both charsets. On the Xft road (the
// default) the menu label and a dialog button draw anti-aliased Liberation
// Sans from UTF-8 XmStrings (compared pixel for pixel with the widget's own
// face drawing "Szűkítés", and not "Szûkítés"), their texts read back as
// ISO-8859-2, and the typed field keeps the core ISO-8859-2 font on both
// roads. A label whose window has the id of a destroyed label's window
// draws in its own window too.
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/TextF.h>
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/frame_in_process.h"
#include "tests/support/menu_items.h"
#include "tests/support/need_display.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/conv.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/fontroad.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/xmtext.h"

namespace {

long proc(unsigned, unsigned, unsigned long) { return 0; }

// "CHARSET_REGISTRY-CHARSET_ENCODING" of the first font of a widget's font
// list resource; "" when it has none.
std::string charset_of(Widget w, const char* resource) {
  XmFontList fl = nullptr;
  XtVaGetValues(w, resource, &fl, NULL);
  if (!fl) return "";
  XmFontContext ctx;
  if (!XmFontListInitFontContext(&ctx, fl)) return "";
  XmStringCharSet cs = nullptr;
  XFontStruct* fs = nullptr;
  std::string out;
  if (XmFontListGetNextFont(ctx, &cs, &fs) && fs) {
    Display* d = XtDisplay(w);
    unsigned long reg = 0, enc = 0;
    if (XGetFontProperty(fs, XInternAtom(d, "CHARSET_REGISTRY", False), &reg) &&
        XGetFontProperty(fs, XInternAtom(d, "CHARSET_ENCODING", False), &enc)) {
      char* r = XGetAtomName(d, (Atom)reg);
      char* e = XGetAtomName(d, (Atom)enc);
      out = std::string(r ? r : "") + "-" + (e ? e : "");
      if (r) XFree(r);
      if (e) XFree(e);
    }
  }
  if (cs) XtFree(cs);
  XmFontListFreeFontContext(ctx);
  return out;
}

// The pixels (1 = ink) of text drawn in font `name` into a pixmap.
std::vector<int> glyph_bits(Display* d, const char* name, const std::string& text, int* w, int* h) {
  XFontStruct* f = XLoadQueryFont(d, name);
  if (!f) return {};
  *w = XTextWidth(f, text.data(), (int)text.size());
  *h = f->ascent + f->descent;
  Window root = DefaultRootWindow(d);
  Pixmap pm = XCreatePixmap(d, root, *w, *h, DefaultDepth(d, DefaultScreen(d)));
  GC gc = XCreateGC(d, pm, 0, nullptr);
  XSetForeground(d, gc, WhitePixel(d, DefaultScreen(d)));
  XFillRectangle(d, pm, gc, 0, 0, *w, *h);
  XSetForeground(d, gc, BlackPixel(d, DefaultScreen(d)));
  XSetFont(d, gc, f->fid);
  XDrawString(d, pm, gc, 0, f->ascent, text.data(), (int)text.size());
  XImage* img = XGetImage(d, pm, 0, 0, *w, *h, AllPlanes, ZPixmap);
  std::vector<int> bits((size_t)*w * *h);
  for (int y = 0; img && y < *h; y++)
    for (int x = 0; x < *w; x++)
      bits[(size_t)y * *w + x] = XGetPixel(img, x, y) != WhitePixel(d, DefaultScreen(d));
  if (img) XDestroyImage(img);
  XFreeGC(d, gc);
  XFreePixmap(d, pm);
  XFreeFont(d, f);
  return bits;
}

// True when the ink pattern occurs in window w (foreground: any pixel that
// is not the widget's background).
bool shows(Widget w, const std::vector<int>& bits, int bw, int bh) {
  Dimension ww = 0, wh = 0;
  Pixel bg = 0;
  XtVaGetValues(w, XmNwidth, &ww, XmNheight, &wh, XmNbackground, &bg, NULL);
  XImage* img = XGetImage(XtDisplay(w), XtWindow(w), 0, 0, ww, wh, AllPlanes, ZPixmap);
  if (!img || bits.empty()) return false;
  bool found = false;
  for (int oy = 0; oy + bh <= wh && !found; oy++)
    for (int ox = 0; ox + bw <= ww && !found; ox++) {
      bool all = true;
      for (int y = 0; y < bh && all; y++)
        for (int x = 0; x < bw && all; x++)
          all = (XGetPixel(img, ox + x, oy + y) != bg) == (bits[(size_t)y * bw + x] != 0);
      found = all;
    }
  XDestroyImage(img);
  return found;
}

// The Xft face of a widget's render table; null when it draws with core
// fonts only.
XftFont* xft_face_of(Widget w) {
  XmRenderTable rt = nullptr;
  XtVaGetValues(w, XmNrenderTable, &rt, NULL);
  if (!rt) return nullptr;
  XmStringTag* tags = nullptr;
  int n = XmRenderTableGetTags(rt, &tags);
  XftFont* face = nullptr;
  for (int i = 0; i < n; i++) {
    XmRendition r = XmRenderTableGetRendition(rt, tags[i]);
    XmFontType type = XmFONT_IS_FONT;
    XftFont* xf = nullptr;
    Arg a[2];
    XtSetArg(a[0], XmNfontType, &type);
    XtSetArg(a[1], XmNxftFont, &xf);
    if (r) XmRenditionRetrieve(r, a, 2);
    if (r && type == XmFONT_IS_XFT && !face) face = xf;
    if (r) XmRenditionFree(r);
    XtFree(tags[i]);
  }
  XtFree((char*)tags);
  return face;
}

// Pixels of a window or pixmap area, row by row.
struct Pixels {
  int w = 0, h = 0;
  std::vector<unsigned long> px;
  unsigned long at(int x, int y) const { return px[(size_t)y * w + x]; }
};

Pixels grab(Display* d, Drawable dr, int w, int h) {
  Pixels p;
  XImage* img = w > 0 && h > 0 ? XGetImage(d, dr, 0, 0, w, h, AllPlanes, ZPixmap) : nullptr;
  if (!img) return p;
  p.w = w;
  p.h = h;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) p.px.push_back(XGetPixel(img, x, y));
  XDestroyImage(img);
  return p;
}

// A UTF-8 text drawn above its baseline as the widget draws it: its own Xft
// face, its colours.
Pixels xft_text(Widget w, XftFont* f, const std::string& utf8) {
  Display* d = XtDisplay(w);
  Pixel fg = 0, bg = 0;
  XtVaGetValues(w, XmNforeground, &fg, XmNbackground, &bg, NULL);
  XGlyphInfo g = {};
  XftTextExtentsUtf8(d, f, (const FcChar8*)utf8.data(), (int)utf8.size(), &g);
  int scr = DefaultScreen(d);
  Pixmap pm = XCreatePixmap(d, XtWindow(w), g.xOff, f->ascent + f->descent, DefaultDepth(d, scr));
  GC gc = XCreateGC(d, pm, 0, nullptr);
  XSetForeground(d, gc, bg);
  XFillRectangle(d, pm, gc, 0, 0, g.xOff, f->ascent + f->descent);
  Colormap cmap = DefaultColormap(d, scr);
  XColor xc = {};
  xc.pixel = fg;
  XQueryColor(d, cmap, &xc);
  XRenderColor rc = {xc.red, xc.green, xc.blue, 0xffff};
  XftColor colour;
  XftColorAllocValue(d, DefaultVisual(d, scr), cmap, &rc, &colour);
  XftDraw* xd = XftDrawCreate(d, pm, DefaultVisual(d, scr), cmap);
  XftDrawStringUtf8(xd, &colour, f, 0, f->ascent, (const FcChar8*)utf8.data(), (int)utf8.size());
  XftDrawDestroy(xd);
  XftColorFree(d, DefaultVisual(d, scr), cmap, &colour);
  // The rows above the baseline: a mnemonic's underline is drawn below it.
  Pixels p = grab(d, pm, g.xOff, f->ascent);
  XFreeGC(d, gc);
  XFreePixmap(d, pm);
  return p;
}

// True when the pixels occur, exactly, in widget w's window.
bool shows_exactly(Widget w, const Pixels& ref) {
  Dimension ww = 0, wh = 0;
  XtVaGetValues(w, XmNwidth, &ww, XmNheight, &wh, NULL);
  Pixels img = grab(XtDisplay(w), XtWindow(w), ww, wh);
  if (img.px.empty() || ref.px.empty()) return false;
  for (int oy = 0; oy + ref.h <= img.h; oy++)
    for (int ox = 0; ox + ref.w <= img.w; ox++) {
      bool all = true;
      for (int y = 0; y < ref.h && all; y++)
        for (int x = 0; x < ref.w && all; x++) all = img.at(ox + x, oy + y) == ref.at(x, y);
      if (all) return true;
    }
  return false;
}

// Anti-aliased ink: pixels that are neither the widget's foreground nor its
// background.
int blended_pixels(Widget w, const Pixels& p) {
  Pixel fg = 0, bg = 0;
  XtVaGetValues(w, XmNforeground, &fg, XmNbackground, &bg, NULL);
  int n = 0;
  for (unsigned long v : p.px) n += v != fg && v != bg;
  return n;
}

// Handles events until the check holds; false, with a failure, when it
// never does.
bool becomes(const std::function<bool()>& check) {
  return xttest::pump_until(check, "the expected drawing");
}

// "Szűkítés" as UTF-8, and the same with Latin-1's û in place of ű.
const char kSzukitesUtf8[] = "Sz\xc5\xb1k\xc3\xadt\xc3\xa9s";
const char kSzukitesLatin1Utf8[] = "Sz\xc3\xbbk\xc3\xadt\xc3\xa9s";

struct ResourceCase {
  const char* name;
  const char* user_value;  // what the user's or the server's resources say
  const char* expect_font;  // the core font list the widgets end with off the Xft road
  const char* field_font;   // the core font list the text field ends with on every road
};

// The roads: the core fonts everywhere (XTAVORIN_XFT=0), the Xft road with
// the widgets switched off (XTAVORIN_XFT_WIDGETS=0), the default.
enum Road { kCore, kWidgetsOff, kXft };
const char* const kRoadNames[] = {"core", "widgetsoff", "xft"};

struct FontsCase {
  ResourceCase resources;
  Road road;
};

class Latin2Fonts : public testing::TestWithParam<FontsCase> {
 protected:
  void TearDown() override {
    unsetenv(TK_XFT_ENV);
    unsetenv(TK_XFT_WIDGETS_ENV);
    tk_widget_fonts_reset();
  }
};

void menu_label_and_typed_field(const FontsCase& param) {
  const ResourceCase& c = param.resources;
  const Road road = param.road;
  const bool xft = road == kXft;
  const std::string name = std::string(c.name) + " (" + kRoadNames[road] + ")";
  if (road == kWidgetsOff)
    setenv(TK_XFT_WIDGETS_ENV, "0", 1);
  else
    unsetenv(TK_XFT_WIDGETS_ENV);  // the widgets follow the road by default
  if (road == kCore)
    setenv(TK_XFT_ENV, "0", 1);
  else
    unsetenv(TK_XFT_ENV);
  xttest::FrameSetAside aside;
  xttest::frame_xt_init("xttk_latin2_fonts_gui_test");
  XrmDatabase db = XtDatabase(GlobalDisplay);
  if (c.user_value)
    for (const char* r : {"*fontList", "*buttonFontList", "*labelFontList", "*textFontList"})
      XrmPutStringResource(&db, r, c.user_value);
  tk_force_latin2_fonts(GlobalDisplay);
  ASSERT_EQ(xft ? 1 : 0, tk_widget_fonts(GlobalDisplay)) << name << ": RENDER and Liberation Sans are there";
  ASSERT_EQ(xft ? 1 : 0, tk_widgets_utf8());
  // CWI-2 "Szűkítés" and "Őrző Ű": 0x96 ű, 0x93 ő, 0xA7 Ő, 0x98 Ű.
  std::vector<tag_MenuStr> menu = {
      xttest::menu_item("Sz\x96k\xa1t\x82s", -1, 0, 1),
      xttest::menu_item("\xa7rz\x93 \x98", 201, 0, 0),
      xttest::menu_item("", -1, -1, 0),
  };
  std::vector<tag_AccTableStr> acc = {{-1, -1}};
  create_window(nullptr, proc, menu.data(), nullptr, 0, acc.data(), 0, 0, 400, 300, 0xCF0000, 0,
                "latin2");
  ASSERT_NE(nullptr, FirstWin);
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(FirstWin->w[FW_MENUBAR], XmNchildren, &kids, XmNnumChildren, &n, NULL);
  ASSERT_GT(n, 0u);
  Widget cascade = kids[0];
  Widget field = XtVaCreateManagedWidget("dialogedit", xmTextFieldWidgetClass,
                                         FirstWin->w[FW_CLIENT], XmNcolumns, 20,
                                         XmNcursorPositionVisible, False, NULL);
  char typed[] = "\xf5\xfb\xd5\xdb";  // ő ű Ő Ű as the widgets take them
  XmTextFieldSetString(field, typed);
  XtMapWidget(FirstWin->w[FW_SHELL]);
  xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); },
                     "the frame on the screen");

  // The program reads its own texts back in ISO-8859-2 on both roads.
  EXPECT_EQ("  Sz\xfbk\xedt\xe9s ", xttest::label_of(cascade)) << name;
  // The field keeps its core ISO-8859-2 font and the bytes typed into it.
  EXPECT_EQ(nullptr, xft_face_of(field)) << name;
  EXPECT_EQ("ISO8859-2", charset_of(field, XmNfontList)) << name;
  char* back = XmTextFieldGetString(field);
  EXPECT_STREQ(typed, back);
  XtFree(back);
  int fw = 0, fh = 0;
  std::vector<int> fbits = glyph_bits(GlobalDisplay, c.field_font, typed, &fw, &fh);
  ASSERT_FALSE(fbits.empty());
  EXPECT_TRUE(becomes([&] { return shows(field, fbits, fw, fh); }))
      << name << ": the field drawn in its Latin-2 font";

  if (xft) {
    XftFont* face = xft_face_of(cascade);
    ASSERT_NE(nullptr, face) << name << ": the menu label has an Xft face";
    Pixels good = xft_text(cascade, face, kSzukitesUtf8);
    Pixels wrong = xft_text(cascade, face, kSzukitesLatin1Utf8);
    ASSERT_GT(blended_pixels(cascade, good), 0) << "the reference is anti-aliased";
    EXPECT_TRUE(becomes([&] { return shows_exactly(cascade, good); }))
        << name << ": the label drawn anti-aliased as Sz\xc5\xb1k\xc3\xadt\xc3\xa9s";
    EXPECT_FALSE(shows_exactly(cascade, wrong)) << name << ": no \xc3\xbb in place of \xc5\xb1";
  } else {
    EXPECT_EQ(nullptr, xft_face_of(cascade)) << name;
    EXPECT_EQ("ISO8859-2", charset_of(cascade, XmNfontList)) << name;
    // The menu label's pixels: "ű" as the Latin-2 font draws it, not "û".
    std::string label = "Sz\xfbk\xedt\xe9s";
    int w2 = 0, h2 = 0, w1 = 0, h1 = 0;
    std::vector<int> l2 = glyph_bits(GlobalDisplay, c.expect_font, label, &w2, &h2);
    std::vector<int> l1 = glyph_bits(GlobalDisplay, "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1", label, &w1, &h1);
    ASSERT_FALSE(l2.empty());
    EXPECT_TRUE(becomes([&] { return shows(cascade, l2, w2, h2); }))
        << name << ": the label drawn in the Latin-2 font";
    if (!l1.empty()) {
      EXPECT_FALSE(shows(cascade, l1, w1, h1)) << name << ": no Latin-1 glyphs";
    }
  }
}

TEST_P(Latin2Fonts, MenuLabelAndTypedFieldShowTheHungarianLetters) {
  if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
  const FontsCase& param = GetParam();
  gui::run_case(param.road == kXft, [&] { menu_label_and_typed_field(param); });
}

const ResourceCase kResourceCases[] = {
    {"built-in fallbacks", nullptr, TK_LATIN2_FONT, TK_FIELD_FONT},
    {"the server's fixed (ISO-8859-1)", "fixed", TK_LATIN2_FONT, TK_FIELD_FONT},
    {"a Latin-1 font named by the user", "-misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-1",
     TK_LATIN2_FONT, TK_FIELD_FONT},
    {"a Latin-2 font of the user's choice is kept",
     "-misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-2",
     "-misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-2",
     "-misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-2"},
};

std::vector<FontsCase> fonts_cases() {
  std::vector<FontsCase> out;
  for (Road road : {kCore, kWidgetsOff, kXft})
    for (const ResourceCase& r : kResourceCases) out.push_back({r, road});
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Resources, Latin2Fonts, testing::ValuesIn(fonts_cases()),
    [](const testing::TestParamInfo<FontsCase>& i) {
      return std::string(kRoadNames[i.param.road]) + std::to_string(i.index % 4);
    });

// The widgets take the Xft road by default wherever the Xft road is on; their
// own switch turns only them off, the road's switch both.
TEST(Latin2FontsXft, WidgetsFollowTheXftRoadUnlessSwitchedOff) {
  if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
  struct Case {
    const char* xft;      // XTAVORIN_XFT, null for unset
    const char* widgets;  // XTAVORIN_XFT_WIDGETS, null for unset
    int utf8;
  } cases[] = {
      {nullptr, nullptr, 1}, {nullptr, "1", 1},    {nullptr, "0", 0}, {nullptr, "Off", 0},
      {nullptr, "no", 0},    {"0", nullptr, 0},    {"0", "1", 0},     {"1", nullptr, 1},
  };
  xttest::FrameSetAside aside;
  xttest::frame_xt_init("xttk_latin2_fonts_gui_test");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XTAVORIN_XFT=") + (c.xft ? c.xft : "(unset)") +
                 " XTAVORIN_XFT_WIDGETS=" + (c.widgets ? c.widgets : "(unset)"));
    if (c.xft)
      setenv(TK_XFT_ENV, c.xft, 1);
    else
      unsetenv(TK_XFT_ENV);
    if (c.widgets)
      setenv(TK_XFT_WIDGETS_ENV, c.widgets, 1);
    else
      unsetenv(TK_XFT_WIDGETS_ENV);
    tk_force_latin2_fonts(GlobalDisplay);
    EXPECT_EQ(c.utf8, tk_widget_fonts(GlobalDisplay));
    EXPECT_EQ(c.utf8, tk_widgets_utf8());
  }
  unsetenv(TK_XFT_ENV);
  unsetenv(TK_XFT_WIDGETS_ENV);
  tk_widget_fonts_reset();
}

// A frame of the case's own on the screen, its widgets on the Xft road (the
// caller's FrameSetAside ends it).
void xft_frame_on_screen(const char* caption) {
  unsetenv(TK_XFT_ENV);
  unsetenv(TK_XFT_WIDGETS_ENV);
  xttest::frame_xt_init("xttk_latin2_fonts_gui_test");
  tk_force_latin2_fonts(GlobalDisplay);
  ASSERT_EQ(1, tk_widget_fonts(GlobalDisplay));
  std::vector<tag_MenuStr> menu = {xttest::menu_item("", -1, -1, 0)};
  std::vector<tag_AccTableStr> acc = {{-1, -1}};
  create_window(nullptr, proc, menu.data(), nullptr, 0, acc.data(), 0, 0, 400, 300, 0xCF0000, 0,
                caption);
  ASSERT_NE(nullptr, FirstWin);
  XtMapWidget(FirstWin->w[FW_SHELL]);
  xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); },
                     "the frame on the screen");
}

// A dialog's push button on the Xft road: anti-aliased, the right letters,
// and its text read back in the program's code page.
void dialog_button_draws_anti_aliased_letters() {
  xttest::FrameSetAside aside;
  ASSERT_NO_FATAL_FAILURE(xft_frame_on_screen("latin2 dialog"));
  for (int& slot : DialogOnList) slot = -1;
  CreateDialogInd(10, 10, 160, 60, dlgtest::proc<760>, "Teszt", 0x80, "BorDlg", 14, "Arial", 0, 760);
  AddButton(760, 1, "&Sz\x96k\xa1t\x82s", 10, 20, 80, 14, 1);
  DialogData_tag* d = dlg_find(760);
  ASSERT_NE(nullptr, d);
  Widget button = d->buttons[0].w;
  bool drawn = false, latin1 = true;
  std::string text;
  int blended = 0;
  dlgtest::Script script;
  script
      .when(
          [&] {
            XftFont* face = XtIsRealized(button) ? xft_face_of(button) : nullptr;
            return face && shows_exactly(button, xft_text(button, face, kSzukitesUtf8));
          },
            "the button drawn anti-aliased as Sz\xc5\xb1k\xc3\xadt\xc3\xa9s",
            [&] {
              XftFont* face = xft_face_of(button);
              ASSERT_NE(nullptr, face);
              Pixels good = xft_text(button, face, kSzukitesUtf8);
              blended = blended_pixels(button, good);
              drawn = shows_exactly(button, good);
              latin1 = shows_exactly(button, xft_text(button, face, kSzukitesLatin1Utf8));
              text = xttest::label_of(button);
            })
      .then([] { DestroyDialog(760, 1); });
  script.start();
  EXPECT_EQ(1, ExecDialog(760));
  EXPECT_TRUE(drawn);
  EXPECT_GT(blended, 0);
  EXPECT_FALSE(latin1) << "no \xc3\xbb in place of \xc5\xb1";
  EXPECT_EQ("Sz\xfbk\xedt\xe9s", text);
  tk_widget_fonts_reset();
}

TEST(Latin2FontsXft, DialogButtonDrawsAntiAliasedLetters) {
  if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
  gui::run_case(true, dialog_button_draws_anti_aliased_letters);
}

// The display's own allocator of resource ids, and an id it hands out
// once in its place (0: none).
XID (*own_ids)(Display*) = nullptr;
XID id_once = 0;
XID hand_out_id(Display* d) {
  XID id = id_once;
  id_once = 0;
  return id ? id : own_ids(d);
}

// A label whose window is given the id of a destroyed label's window, as
// a later connection at a closed one's address gives its windows the ids
// of that connection's: anti-aliased letters, drawn in its own window.
void label_in_a_destroyed_labels_window_draws() {
  xttest::FrameSetAside aside;
  ASSERT_NO_FATAL_FAILURE(xft_frame_on_screen("latin2 labels"));
  XmString text = tk_xmstring("Sz\xfbk\xedt\xe9s");
  Widget first = XtVaCreateManagedWidget("first", xmLabelWidgetClass, FirstWin->w[FW_CLIENT],
                                         XmNlabelString, text, NULL);
  XftFont* face = xft_face_of(first);
  ASSERT_NE(nullptr, face);
  Pixels good = xft_text(first, face, kSzukitesUtf8);
  ASSERT_GT(blended_pixels(first, good), 0) << "the reference is anti-aliased";
  ASSERT_TRUE(becomes([&] { return shows_exactly(first, good); })) << "the first label drawn";
  Window old_window = XtWindow(first);
  XtDestroyWidget(first);
  Widget second = XtVaCreateWidget("second", xmLabelWidgetClass, FirstWin->w[FW_CLIENT],
                                   XmNlabelString, text, NULL);
  XmStringFree(text);
  _XPrivDisplay d = (_XPrivDisplay)GlobalDisplay;
  own_ids = d->resource_alloc;
  id_once = old_window;
  d->resource_alloc = hand_out_id;
  XtManageChild(second);
  d->resource_alloc = own_ids;
  ASSERT_EQ(old_window, XtWindow(second)) << "the second label has the first one's window id";
  EXPECT_TRUE(becomes([&] { return shows_exactly(second, good); }))
      << "the second label drawn anti-aliased as Sz\xc5\xb1k\xc3\xadt\xc3\xa9s";
}

TEST(Latin2FontsXft, LabelGivenADestroyedLabelsWindowIdDraws) {
  if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
  gui::run_case(true, label_in_a_destroyed_labels_window_draws);
}

}  // namespace
