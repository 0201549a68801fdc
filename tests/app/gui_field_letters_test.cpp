// Whole-program GUI tests of the letters a user types and picks, read back
// from screenshots (tests/support/program.h): every accented letter typed
// into the full-text words field, and shown in the condition list once
// added, stands as tall as its plain letter with its accent above it, and
// descenders are not cut; the dialogs' titles reach the window manager's
// classic WM_NAME in an encoding it can read.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/text_property.h"
#include "toolkit/conv.h"

namespace {

using xttest::Image;
using xttest::output_of;
using xttest::poll_until;

// One glyph of a line of text: the columns it takes and the rows of its ink.
struct Glyph {
  int left = 0, right = 0;
  int top = 0, bottom = 0;
  int body_top = 0;  // top of the run of ink rows that ends at the bottom
  int body() const { return bottom - body_top + 1; }
  int height() const { return bottom - top + 1; }
};

// The glyphs of the rectangle, left to right: runs of columns holding
// pixels other than bg (the letters are typed with blanks between them, so
// each run is one letter with its accent).
std::vector<Glyph> glyphs_in(const Image& img, int x, int y, int w, int h, std::uint32_t bg) {
  std::vector<Glyph> out;
  auto ink_col = [&](int i) {
    for (int j = y; j < y + h; j++)
      if (img.at(i, j) != bg) return true;
    return false;
  };
  for (int i = x; i < x + w;) {
    if (!ink_col(i)) {
      i++;
      continue;
    }
    Glyph g;
    g.left = i;
    while (i < x + w && ink_col(i)) i++;
    g.right = i - 1;
    std::vector<bool> rows((size_t)h, false);
    for (int j = y; j < y + h; j++)
      for (int c = g.left; c <= g.right; c++)
        if (img.at(c, j) != bg) rows[(size_t)(j - y)] = true;
    g.top = -1;
    for (int r = 0; r < h; r++)
      if (rows[(size_t)r]) {
        if (g.top < 0) g.top = y + r;
        g.bottom = y + r;
      }
    g.body_top = g.bottom;
    while (g.body_top - 1 >= y && rows[(size_t)(g.body_top - 1 - y)]) g.body_top--;
    out.push_back(g);
  }
  return out;
}

// The bounding box of the pixels of colour c in the rectangle; false when
// it has none.
bool box_of(const Image& img, std::uint32_t c, int* x, int* y, int* w, int* h) {
  int l = *x + *w, t = *y + *h, r = -1, b = -1;
  for (int j = *y; j < *y + *h; j++)
    for (int i = *x; i < *x + *w; i++)
      if (img.at(i, j) == c) l = std::min(l, i), t = std::min(t, j), r = std::max(r, i), b = std::max(b, j);
  if (r < 0) return false;
  *x = l, *y = t, *w = r - l + 1, *h = b - t + 1;
  return true;
}

// Rows from the top to the bottom of "p" as the font draws it.
int p_rows(Display* dpy, const char* font) {
  XFontStruct* f = XLoadQueryFont(dpy, font);
  if (!f) return 0;
  XCharStruct* cs = f->per_char && 'p' >= f->min_char_or_byte2 && 'p' <= f->max_char_or_byte2
                        ? &f->per_char['p' - f->min_char_or_byte2]
                        : &f->max_bounds;
  int rows = cs->ascent + cs->descent;
  XFreeFont(dpy, f);
  return rows;
}

// The letters typed: each accented letter after its plain one, the blanks
// keeping them apart, and a "p" for the descender, a blank keeping the
// field's caret off it. In UTF-8 for xdotool.
struct Line {
  const char* what;
  const char* typed;
  int pairs;  // glyphs before the "p", as (plain, accented...) groups
};
// The groups: a plain letter, then its accented forms.
const std::vector<std::vector<int>> kGroups = {{0, 1}, {2, 3}, {4, 5}, {6, 7, 8, 9}, {10, 11, 12, 13}};
const Line kLines[] = {
    {"capitals", "A Á E É I Í O Ó Ö Ő U Ú Ü Ű p ", 14},
    {"small letters", "a á e é i í o ó ö ő u ú ü ű p ", 14},
};

// A failure for each accented letter that does not stand as tall as its
// plain letter on the same baseline with a mark above it, and for a cut "p".
void expect_full_height(const std::vector<Glyph>& g, const Line& line, int p_height,
                        const std::string& where) {
  ASSERT_GE(g.size(), (size_t)line.pairs + 1)
      << where << ": " << line.what << ": " << g.size() << " glyphs found";
  for (const std::vector<int>& group : kGroups) {
    const Glyph& plain = g[(size_t)group[0]];
    for (size_t k = 1; k < group.size(); k++) {
      const Glyph& acc = g[(size_t)group[k]];
      SCOPED_TRACE(where + ": " + line.what + ", glyph " + std::to_string(group[k]));
      EXPECT_EQ(acc.bottom, plain.bottom) << "on the plain letter's baseline";
      EXPECT_GE(acc.body(), plain.body()) << "the letter as tall as the plain one";
      EXPECT_GT(acc.height(), plain.body()) << "its accent above it";
    }
  }
  const Glyph& p = g[(size_t)line.pairs];
  EXPECT_GT(p.bottom, g[0].bottom) << where << ": " << line.what << ": the p goes below the line";
  EXPECT_EQ(p.height(), p_height) << where << ": " << line.what << ": the p whole";
}

class FieldLetters : public xttest::ProgramTest {
 protected:
  // The screen rectangle of a dialog's control (x, y, w, h in the units of
  // its template of tw x th units).
  void unit_rect(Window dlg, int tw, int th, int* x, int* y, int* w, int* h) {
    XWindowAttributes a = {};
    XGetWindowAttributes(dpy_, dlg, &a);
    int sx = 0, sy = 0;
    screen_pos(dlg, &sx, &sy);
    *x = sx + *x * a.width / tw, *y = sy + *y * a.height / th;
    *w = *w * a.width / tw, *h = *h * a.height / th;
  }
};

TEST_F(FieldLetters, AccentedLettersStandFullHeightInTheFieldAndTheConditionList) {
  // The keys of a Hungarian keyboard: capitals with Shift.
  ASSERT_TRUE(keyboard_layout("hu"));
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_NE(xttest::parse_area(wait_line("listarea "), "listarea").window, 0u) << log_text();
  const int p_height = p_rows(dpy_, TK_FIELD_FONT);
  ASSERT_GT(p_height, 0) << "the field font is installed";
  // The third kind (words of the text); it stays chosen for every line.
  Window dlg = open_search_on_text_words(frame);
  ASSERT_NE(dlg, 0u) << log_text() << output();
  std::string encoding;
  EXPECT_EQ(xttest::text_property(dpy_, dlg, XA_WM_NAME, &encoding), "Keresés");
  EXPECT_EQ(encoding, "STRING");
  for (const Line& line : kLines) {
    SCOPED_TRACE(line.what);
    Window words = open_words_dialog(dlg);
    ASSERT_NE(words, 0u) << log_text();
    EXPECT_EQ(xttest::text_property(dpy_, words, XA_WM_NAME, &encoding), "Keresés szavakra");
    output_of("xdotool windowfocus --sync " + std::to_string(words) + " type --delay 30 '" +
              line.typed + "'");
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the letters typed"));
    // The words field (combo box 230 at 5,17, 193 x 12 of 323 x 230): its
    // white inside, where the text is drawn.
    int fx = 5, fy = 17, fw = 193, fh = 12;
    unit_rect(words, 323, 230, &fx, &fy, &fw, &fh);
    std::vector<Glyph> field;
    screenshot_until(words, std::string("field-") + line.what, [&](const Image& img) {
      int x = fx, y = fy, w = fw, h = fh;
      if (!box_of(img, 0xFFFFFF, &x, &y, &w, &h)) return false;
      field = glyphs_in(img, x, y, w, h, 0xFFFFFF);
      return field.size() >= (size_t)line.pairs + 1;
    });
    expect_full_height(field, line, p_height, "the field");
    send_key(words, XK_Return);
    ASSERT_TRUE(poll_until([&] { return !shown(words); }, "the words dialog gone"));
    // The condition list (204 at 135,17, 190 x 135 of 330 x 220): the
    // kind's heading in its first row, the condition in the second; rows go
    // by the font's full glyph height from 2 pixels below the top.
    int lx = 135, ly = 17, lw = 190, lh = 135;
    unit_rect(dlg, 330, 220, &lx, &ly, &lw, &lh);
    XFontStruct* f = XLoadQueryFont(dpy_, TK_FIELD_FONT);
    ASSERT_NE(f, nullptr);
    int row = f->max_bounds.ascent + f->max_bounds.descent;
    XFreeFont(dpy_, f);
    std::vector<Glyph> list;
    screenshot_until(dlg, std::string("list-") + line.what, [&](const Image& img) {
      // The drawing area is the white inside of the list's frame.
      int x = lx, y = ly, w = lw, h = lh;
      if (!box_of(img, 0xFFFFFF, &x, &y, &w, &h)) return false;
      int band = y + 2 + row;
      list = glyphs_in(img, x, band, w, row, img.background(x, band, w, row));
      return list.size() >= (size_t)line.pairs + 1;
    });
    expect_full_height(list, line, p_height, "the condition list");
    // "Mindet töröl" (107 at 67,132, 58 x 18) for the next line.
    raise(dlg);
    click_units(dlg, 96, 141, 330, 220);
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the conditions cleared"));
  }
  send_key(dlg, XK_Escape);
  EXPECT_TRUE(poll_until([&] { return !shown(dlg); }, "the full-text dialog gone"));
}

}  // namespace
