// In-process GUI tests of the widgets' fonts: whatever font lists the X
// resources name, a menu label and a text field get an ISO-8859-2 font, so
// that ő, ű, Ő and Ű (the bytes 0xF5, 0xFB, 0xD5, 0xDB the widgets are
// given) show as themselves and not as õ, û, Õ and Û. The font is read back
// from the widget (its charset properties) and the label's pixels are
// compared with the glyphs of both charsets.
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <Xm/TextF.h>
#include <X11/Xatom.h>

#include <string>
#include <vector>

#include "tests/support/frame_in_process.h"
#include "tests/support/menu_items.h"
#include "tests/support/motif_leaks.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/conv.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"

namespace {

using xttest::run_events;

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

struct ResourceCase {
  const char* name;
  const char* user_value;  // what the user's or the server's resources say
  const char* expect_font;  // the font list the widgets end with
};

class Latin2Fonts : public testing::TestWithParam<ResourceCase> {};

TEST_P(Latin2Fonts, MenuLabelAndTypedFieldGetALatin2Font) {
  if (!gui::Display::get().ok()) GTEST_SKIP() << "no X display and no Xvfb";
  const ResourceCase& c = GetParam();
  xttest::frame_xt_init("xttk_latin2_fonts_gui_test");
  XrmDatabase db = XtDatabase(GlobalDisplay);
  if (c.user_value)
    for (const char* r : {"*fontList", "*buttonFontList", "*labelFontList", "*textFontList"})
      XrmPutStringResource(&db, r, c.user_value);
  tk_force_latin2_fonts(GlobalDisplay);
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
                                         FirstWin->w[FW_CLIENT], XmNcolumns, 20, NULL);
  char typed[] = "\xf5\xfb\xd5\xdb";  // ő ű Ő Ű as the widgets take them
  XmTextFieldSetString(field, typed);
  XtMapWidget(FirstWin->w[FW_SHELL]);
  run_events(300);

  EXPECT_EQ("ISO8859-2", charset_of(cascade, XmNfontList)) << c.name;
  EXPECT_EQ("ISO8859-2", charset_of(field, XmNfontList)) << c.name;
  char* back = XmTextFieldGetString(field);
  EXPECT_STREQ(typed, back);
  XtFree(back);
  // The menu label's pixels: "ű" as the Latin-2 font draws it, not "û".
  std::string label = "Sz\xfbk\xedt\xe9s";
  int w2 = 0, h2 = 0, w1 = 0, h1 = 0;
  std::vector<int> l2 = glyph_bits(GlobalDisplay, c.expect_font, label, &w2, &h2);
  std::vector<int> l1 = glyph_bits(GlobalDisplay, "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1", label, &w1, &h1);
  ASSERT_FALSE(l2.empty());
  bool seen = false;
  for (int i = 0; i < 40 && !seen; i++) {
    run_events(50);
    seen = shows(cascade, l2, w2, h2);
  }
  EXPECT_TRUE(seen) << c.name << ": the label drawn in the Latin-2 font";
  if (!l1.empty()) {
    EXPECT_FALSE(shows(cascade, l1, w1, h1)) << c.name << ": no Latin-1 glyphs";
  }
  WindowData_tag* f = FirstWin;
  XtDestroyWidget(f->w[FW_SHELL]);
  FirstWin = nullptr;
  XtFree((char*)f);
}

INSTANTIATE_TEST_SUITE_P(
    Resources, Latin2Fonts,
    testing::Values(
        ResourceCase{"built-in fallbacks", nullptr, TK_LATIN2_FONT},
        ResourceCase{"the server's fixed (ISO-8859-1)", "fixed", TK_LATIN2_FONT},
        ResourceCase{"a Latin-1 font named by the user",
                     "-misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-1", TK_LATIN2_FONT},
        ResourceCase{"a Latin-2 font of the user's choice is kept",
                     "-misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-2",
                     "-misc-fixed-medium-r-normal--13-120-75-75-c-80-iso8859-2"}),
    [](const testing::TestParamInfo<ResourceCase>& i) { return "case" + std::to_string(i.index); });

}  // namespace
