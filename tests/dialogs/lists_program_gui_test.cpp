// Whole-program GUI tests of the dialogs' lists as a user sees them, read
// back from screenshots (tests/support/program.h; keys and clicks through
// xdotool and the X server, commands by the menu file's ids):
// - two notes, one with the nine accented capitals and one with the nine
//   small letters, listed by Szöveg > Összes megjegyzés (command 1039) show
//   eighteen letters that all differ from each other in their line: Ő is
//   not drawn as Ö, nor Ű as Ü, as when a list cut the accents above its
//   rows;
// - Beállítások > Eszköztár (command 1062) > Egyedi eszköztár: the palette
//   shows its first row, and after each "Beszúrás >>" the custom list shows
//   every button while they fit, the dialog keeping its width.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/menu_keys.h"
#include "tests/support/program.h"

namespace {

using xttest::Image;
using xttest::poll_until;

// A UTF-8 text as CWI-2, as the notes are stored.
std::string cwi(const char* utf8) {
  char out[256];
  apptext_cwi(utf8, out, sizeof out);
  return out;
}

// Whether a pixel is ink: well darker than the background (the letters'
// smoothed edges are not).
bool ink(const Image& img, int x, int y, std::uint32_t bg) {
  auto lum = [](std::uint32_t p) { return (int)((p >> 16) & 255) + (int)((p >> 8) & 255) + (int)(p & 255); };
  return lum(bg) - lum(img.at(x, y)) > 3 * 96;
}

// The lines of text in a rectangle: runs of rows holding ink, split where
// `gap` blank rows or more come (an accent stands a row above its letter).
std::vector<std::pair<int, int>> lines_in(const Image& img, int x, int y, int w, int h,
                                          std::uint32_t bg, int gap = 3) {
  std::vector<std::pair<int, int>> out;
  int blank = gap;
  for (int j = y; j < y + h; j++) {
    bool any = false;
    for (int i = x; i < x + w && !any; i++) any = ink(img, i, j, bg);
    if (!any) {
      blank++;
      continue;
    }
    if (blank >= gap) out.push_back({j, j});
    out.back().second = j;
    blank = 0;
  }
  return out;
}

// The glyphs of one line, left to right: runs of columns holding ink (the
// letters stand with blanks between them), each as its rows of ink marks
// over the whole line's height.
std::vector<std::string> glyphs_in(const Image& img, int x, int w, std::pair<int, int> line,
                                   std::uint32_t bg) {
  std::vector<std::string> out;
  auto ink_col = [&](int i) {
    for (int j = line.first; j <= line.second; j++)
      if (ink(img, i, j, bg)) return true;
    return false;
  };
  for (int i = x; i < x + w;) {
    if (!ink_col(i)) {
      i++;
      continue;
    }
    int left = i;
    while (i < x + w && ink_col(i)) i++;
    std::string g;
    for (int j = line.first; j <= line.second; j++) {
      for (int c = left; c < i; c++) g += ink(img, c, j, bg) ? '#' : '.';
      g += '\n';
    }
    out.push_back(g);
  }
  return out;
}

class ProgramLists : public xttest::ProgramTest {
 protected:
  // Runs command `id` from the main menu with its menu-file mnemonics.
  bool menu_command(Window frame, int id) {
    KeySym menu = NoSymbol, item = NoSymbol;
    if (!xttest::menu_keys(id, &menu, &item)) {
      ADD_FAILURE() << "command " << id << " has no mnemonics in the menu file";
      return false;
    }
    return menu_key_until(frame, menu, item, "273 " + std::to_string(id), log().size());
  }
  int width_of(Window w) {
    XWindowAttributes a = {};
    XGetWindowAttributes(dpy_, w, &a);
    return a.width;
  }
};

TEST_F(ProgramLists, NotesListShowsEveryAccentedLetterAsItsOwn) {
  struct Note {
    const char* what;
    const char* text;  // UTF-8: nine letters apart
    const char* letters[9];
  } notes[] = {
      {"capitals", "Á É Í Ó Ö Ő Ú Ü Ű", {"Á", "É", "Í", "Ó", "Ö", "Ő", "Ú", "Ü", "Ű"}},
      {"small letters", "á é í ó ö ő ú ü ű", {"á", "é", "í", "ó", "ö", "ő", "ú", "ü", "ű"}},
  };
  std::vector<xtfix::CommentRecord> recs;
  std::int32_t para = 0xa3;
  for (const Note& n : notes) recs.push_back({1, "A10T0001.TV", para += 2, cwi(n.text)});
  std::string error;
  ASSERT_TRUE(xtfix::write_comments(inst_.root() + "kuka/comment/", recs, &error)) << error;

  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(menu_command(frame, 1039)) << log_text();
  Window dlg = find("Megjegyz[^ ]*sek");
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the notes list shown"));
  Image img = screenshot(dlg, "notes_list");
  ASSERT_TRUE(img.ok());

  // The list: 5,5 and 290 x 155 units of the 300 x 190 of ALLCOMMENT; its
  // frame left out.
  int x = 5 * img.width / 300 + 4, y = 5 * img.height / 190 + 4;
  int w = 280 * img.width / 300 - 8, h = 155 * img.height / 190 - 8;
  std::uint32_t bg = img.background(x, y, w, h);
  std::vector<std::pair<int, int>> lines = lines_in(img, x, y, w, h, bg);
  ASSERT_EQ(2u, lines.size()) << "one line for each note";
  for (size_t n = 0; n < 2; n++) {
    const Note& note = notes[n];
    std::vector<std::string> g = glyphs_in(img, x, w, lines[n], bg);
    ASSERT_EQ(9u, g.size()) << note.what;
    for (size_t a = 0; a < 9; a++)
      for (size_t b = a + 1; b < 9; b++)
        EXPECT_NE(g[a], g[b]) << note.what << ": " << note.letters[b] << " drawn as "
                              << note.letters[a] << ":\n"
                              << g[b];
  }
}

TEST_F(ProgramLists, CustomToolbarListKeepsEveryButtonInSight) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(menu_command(frame, 1062)) << log_text();
  Window options = find("Eszk[^ ]*zt[^ ]*r");
  ASSERT_NE(options, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(options) && quiet(); }, "the toolbar options shown"));
  // "Egyedi eszköztár..." (button 118 at 70,25, 150 x 16 of 230 x 80).
  Window dlg = 0;
  ASSERT_TRUE(xttest::resend_until(
      [&] {
        raise(options);
        click_units(options, 145, 33, 230, 80);
      },
      [&] { return (dlg = window_named("Egyedi eszk[^ ]*zt[^ ]*r")) != 0; },
      "the custom toolbar after a click on its button", [&] { return quiet(); }));
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the custom toolbar shown"));
  const int width = width_of(dlg);

  // The lists of TOOLBARSET (260 x 170 units): the palette at 5,17 and the
  // buttons at 155,17, each 100 x 100; their frames left out. Lines apart
  // where two blank rows come.
  auto lines = [&](const Image& img, int ux) {
    int x = ux * img.width / 260 + 4, y = 17 * img.height / 170 + 4;
    int w = 80 * img.width / 260, h = 100 * img.height / 170 - 8;
    return lines_in(img, x, y, w, h, img.background(x, y, w, h), 2);
  };
  Image img = screenshot(dlg, "toolbar_palette");
  ASSERT_TRUE(img.ok());
  std::vector<std::pair<int, int>> palette = lines(img, 5);
  ASSERT_GE(palette.size(), 2u);
  EXPECT_LE(palette[0].second - palette[0].first, 1) << "the palette's top row is \"--------\"";

  // Each insert adds a row after the selected one, the new row selected.
  const int inserts = 13, fit = 10;  // at least ten rows fit in 100 units
  for (int k = 1; k <= inserts; k++) {
    SCOPED_TRACE("insert " + std::to_string(k));
    // "Beszúrás >>" (button 109 at 110,40, 40 x 16).
    raise(dlg);
    click_units(dlg, 130, 48, 260, 170);
    size_t seen = 0;
    EXPECT_TRUE(poll_until(
        [&] {
          img = screenshot(dlg);
          seen = img.ok() ? lines(img, 155).size() : 0;
          return seen >= (size_t)std::min(k, fit);
        },
        "the buttons inserted so far in sight"))
        << seen << " rows shown";
    EXPECT_EQ(width, width_of(dlg)) << "the dialog's width";
  }
  screenshot(dlg, "toolbar_buttons");
}

}  // namespace
