// GUI test of following a cross reference and going back: xtavorin /S on
// the sample installation, the first law of database 1 opened from the
// title index by keys, its link (drawn in the link colour) double-clicked,
// the linked law's window expected in the test log, then "Vissza a
// hivatkozásról" from the Keresés menu (by its mnemonics) moves the caret
// of the first law back to the link's paragraph. The program is run by
// tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace {

using xttest::Image;
using xttest::sleep_ms;
using Area = xttest::LogArea;
using xttest::parse_area;

class GuiLink : public xttest::ProgramTest {
 protected:
  // Starts /S and opens title row `row` of database 1 with Down and Return;
  // the law text's area (window 0 when it failed).
  Area open_row(int row) { return open_title_row(row, &frame_, &slot_, nullptr); }

  // The screen point in the middle of the first run of link-coloured
  // pixels: the colour, other than the background and the body text's,
  // that forms the longest horizontal runs (the link's text and underline).
  bool find_link(const Image& img, const Area& a, int* x, int* y) {
    std::uint32_t bg = img.background(a.x, a.y, a.w, a.h);
    std::map<std::uint32_t, long> n;
    for (int j = a.y; j < a.y + a.h; j++)
      for (int i = a.x; i < a.x + a.w - 30; i++)
        if (img.at(i, j) != bg) n[img.at(i, j)]++;
    std::uint32_t text = 0;
    long most = 0;
    for (auto& [c, k] : n)
      if (k > most) most = k, text = c;
    // Longest run per other colour.
    std::uint32_t link = 0;
    int best = 0, bx = 0, by = 0;
    for (int j = a.y; j < a.y + a.h; j++) {
      int run = 0;
      for (int i = a.x; i < a.x + a.w - 30; i++) {
        std::uint32_t c = img.at(i, j);
        bool other = c != bg && c != text;
        run = other && (run == 0 || img.at(i - 1, j) == c) ? run + 1 : other ? 1 : 0;
        if (run > best) best = run, link = c, bx = i - run / 2, by = j;
      }
    }
    if (best < 20) return false;
    // Click on the glyphs just above the underline.
    for (int j = by - 1; j > by - 12; j--)
      if (img.at(bx, j) == link || img.at(bx + 1, j) == link || img.at(bx - 1, j) == link) {
        *x = bx;
        *y = j;
        return true;
      }
    *x = bx;
    *y = by - 3;
    return true;
  }

  Window frame_ = 0;
  int slot_ = -1;
};

TEST_F(GuiLink, DoubleClickFollowsTheLinkAndTheMenuGoesBack) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  std::string source = std::to_string(4000 + slot_);
  ASSERT_FALSE(wait_line("jogszab 1036 " + source + " 0").empty()) << log_text();

  Image img;
  for (int attempt = 0; attempt < 10; attempt++) {
    raise(frame_);
    img = screenshot(0, "link");
    if (img.ok() && img.foreground(a.x, a.y, a.w, a.h / 4) > 500) break;
    sleep_ms(300);
  }
  ASSERT_TRUE(img.ok());
  int x = 0, y = 0;
  ASSERT_TRUE(find_link(img, a, &x, &y)) << "a link on the first page";

  // Double click on the link: the click's paragraph, then a new law-text
  // window of another slot.
  std::string clicked = "click " + source + " ";
  std::string line, opened;
  size_t before = log().size();
  for (int attempt = 0; attempt < 5 && opened.empty(); attempt++) {
    raise(frame_);
    click(0, x, y, 2);
    line = wait_line(clicked, 2000, before);
    opened = wait_line("window 40", 3000, before);
  }
  ASSERT_FALSE(line.empty()) << log_text();
  int para = -1, index = -1;
  sscanf(line.c_str() + clicked.size(), "%d %d", &para, &index);
  EXPECT_GT(para, 0);
  ASSERT_FALSE(opened.empty()) << "the linked law's window\n" << log_text();
  int target = 0, tslot = -1;
  ASSERT_EQ(2, sscanf(opened.c_str(), "window %d %d", &target, &tslot));
  EXPECT_NE(target, 4000 + slot_);
  EXPECT_EQ(target, 4000 + tslot);

  // Keresés > Vissza a hivatkozásról: command 10591, the first law's caret
  // back on the link's paragraph.
  before = log().size();
  bool sent = false;
  for (int attempt = 0; attempt < 5 && !sent; attempt++) {
    raise(frame_);
    send_key(frame_, XK_k, Mod1Mask);
    sleep_ms(400);
    send_key(frame_, XK_v);
    sent = !wait_line("273 10591", 2000, before).empty();
  }
  ASSERT_TRUE(sent) << log_text();
  EXPECT_FALSE(wait_line("jogszab 1036 " + source + " " + std::to_string(para), 5000, before)
                   .empty())
      << log_text();
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

}  // namespace
