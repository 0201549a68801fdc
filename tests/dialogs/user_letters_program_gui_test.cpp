// Whole-program GUI test of the user's own texts in a list, read back from
// a screenshot (tests/support/program.h; keys through xdotool and the X
// server): two notes, one with the nine accented capitals and one with the
// nine small letters, listed by Szöveg > Összes megjegyzés (the menu file's
// command 1039) show eighteen letters that all differ from each other in
// their line: Ő is not drawn as Ö, nor Ű as Ü, as when a list cut the
// accents above its rows.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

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
// three blank rows or more come (an accent stands one or two rows above
// its letter).
std::vector<std::pair<int, int>> lines_in(const Image& img, int x, int y, int w, int h,
                                          std::uint32_t bg) {
  std::vector<std::pair<int, int>> out;
  int blank = 3;
  for (int j = y; j < y + h; j++) {
    bool any = false;
    for (int i = x; i < x + w && !any; i++) any = ink(img, i, j, bg);
    if (!any) {
      blank++;
      continue;
    }
    if (blank >= 3) out.push_back({j, j});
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

class UserLetters : public xttest::ProgramTest {};

TEST_F(UserLetters, NotesListShowsEveryAccentedLetterAsItsOwn) {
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
  KeySym menu = NoSymbol, item = NoSymbol;
  ASSERT_TRUE(xttest::menu_keys(1039, &menu, &item)) << "command 1039 in the menu file";
  ASSERT_TRUE(menu_key_until(frame, menu, item, "273 1039", log().size())) << log_text();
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

}  // namespace
