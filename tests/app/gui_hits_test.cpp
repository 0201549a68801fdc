// Whole-program GUI test of the road from a search to the text: xtavorin /S
// on the sample installation, Ctrl+T, a text-word condition on
// "gondoskodik" (every law of database 1 has it twice: in the definition of
// the keeper and in the closing section), the title index narrowed; Return
// on the first row opens the law at its first hit, drawn in the hit colour
// (the registry's yellow background); F3 walks on to the next hit and says
// "Nincs több találat!" after the last one, Shift+F3 walks back; a link
// followed from the text and "Vissza a hivatkozásról" bring the text back
// with its hits still to be walked. Checked through the test log and
// screenshots (tests/support/program.h).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "common/apptext.h"
#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::Image;
using xttest::output_of;
using xttest::parse_area;
using xttest::poll_until;
using xttest::resend_until;
using Area = xttest::LogArea;

// The hit colours of the registry's colour table (entries 14 and 15).
constexpr std::uint32_t kHitBackground = 0xFFFF00;

using xttest::iso;

class GuiHits : public xttest::ProgramTest {
 protected:
  // Clicks the point (x, y), in dialog units, of a dialog whose template is
  // w x h units.
  // Waits until window w is gone from the screen; false, with a failure
  // naming what, when it stays.
  bool gone(Window w, const std::string& what) {
    return poll_until([&] { return !shown(w); }, what + " gone from the screen");
  }
  // Screenshots until the area shows pixels of colour c; their number.
  long colour_in(const Area& a, std::uint32_t c, const std::string& keep) {
    Image img = screenshot_until(frame_, keep, [&](const Image& i) {
      return i.count(c, a.x, a.y, a.w, a.h) > 0;
    });
    return img.ok() ? img.count(c, a.x, a.y, a.w, a.h) : 0;
  }
  // The middle of the longest run of a colour other than the background,
  // the body text's and the hit colour: a link's underline; the glyphs just
  // above it.
  bool find_link(const Image& img, const Area& a, int* x, int* y) {
    std::uint32_t bg = img.background(a.x, a.y, a.w, a.h);
    std::map<std::uint32_t, long> n;
    for (int j = a.y; j < a.y + a.h; j++)
      for (int i = a.x; i < a.x + a.w - 30; i++)
        if (img.at(i, j) != bg) n[img.at(i, j)]++;
    std::uint32_t text = 0;
    long most = 0;
    for (auto& [c, k] : n)
      if (k > most && c != kHitBackground) most = k, text = c;
    std::uint32_t link = 0;
    int best = 0, bx = 0, by = 0;
    for (int j = a.y; j < a.y + a.h; j++) {
      int run = 0;
      for (int i = a.x; i < a.x + a.w - 30; i++) {
        std::uint32_t c = img.at(i, j);
        bool other = c != bg && c != text && c != kHitBackground;
        run = other && (run == 0 || img.at(i - 1, j) == c) ? run + 1 : other ? 1 : 0;
        if (run > best) best = run, link = c, bx = i - run / 2, by = j;
      }
    }
    if (best < 20) return false;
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
  // Sends a key to the frame and waits for its command in the log; the
  // log's size before the key, or 0 when the command never came.
  size_t command(KeySym sym, unsigned state, const std::string& cmd) {
    size_t before = log().size();
    if (!resend_until([&] { send_key(frame_, sym, state); },
                      [&] { return !logged(cmd, before).empty(); },
                      "the command '" + cmd + "' after key " + std::to_string(sym),
                      [&] { return quiet(); }))
      return 0;
    return before == 0 ? 1 : before;
  }

  Window frame_ = 0;
};

TEST_F(GuiHits, SearchOpensTheTextAtItsFirstHitAndFindNextWalksTheHits) {
  start({"/S"});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  Area list = parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 23"))) << log_text();

  // Ctrl+T; in the condition list the third kind (words of the text), then
  // its words dialog.
  Window dlg = open_search_on_text_words(frame_);
  ASSERT_NE(dlg, 0u) << log_text() << output();
  Window words = open_words_dialog(dlg);
  ASSERT_NE(words, 0u) << log_text() << output();
  output_of("xdotool windowfocus --sync " + std::to_string(words) + " type --delay 30 gondoskodik");
  send_key(words, XK_Return);
  ASSERT_TRUE(gone(words, "the words dialog"));

  // "Keresés a címmutatóban" (button 103 at 5,195, 80 x 18 of 330 x 220):
  // every law, none of the court decisions' titles, stays.
  const std::string count = "statusbar 1 " + iso("Sorok száma: ");
  size_t sent_at = log().size();
  resend_until_gone(dlg, [&] {
    raise(dlg);
    click_units(dlg, 45, 204, 330, 220);
  }, "the search dialog after a click on its search button");
  ASSERT_TRUE(gone(dlg, "the search dialog"));
  // The row count of the narrowed index (the index reports its old count
  // as well, when the dialog gives it back the focus).
  int rows = 23;
  poll_until(
      [&] {
        std::vector<std::string> l = log();
        for (size_t i = sent_at; i < l.size(); i++)
          if (l[i].rfind(count, 0) == 0 && atoi(l[i].c_str() + count.size()) != 23)
            rows = atoi(l[i].c_str() + count.size());
        return rows != 23;
      },
      "the row count of the narrowed index");
  EXPECT_GE(rows, 20) << log_text();
  EXPECT_LT(rows, 23) << log_text();

  // Return on the first row: the law opens at its first hit.
  size_t before = log().size();
  ASSERT_TRUE(key_until(list.window, XK_Return, 0,
                        "cimmutato 1025 " + std::to_string(list.handle) + " 0"))
      << log_text();
  std::string opened = wait_line_from("opentext " + std::to_string(list.handle) + " 0 ", before);
  int hd = 0, row = 0, slot = -1, paras = 0;
  ASSERT_EQ(4, sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &row, &slot, &paras))
      << log_text();
  const std::string text = std::to_string(4000 + slot);
  std::string first = wait_line_from("firsthit " + text + " ", before);
  ASSERT_FALSE(first.empty()) << "the text got the title index's topic\n" << log_text();
  long hit1 = atol(first.c_str() + std::string("firsthit " + text + " ").size());
  EXPECT_GT(hit1, 1) << "the first hit lies in the body, not in the head";
  EXPECT_FALSE(wait_line_from("gotoline " + text + " " + std::to_string(hit1), before).empty())
      << log_text();
  Area area = parse_area(wait_line_from("textarea " + text + " ", before), "textarea");
  ASSERT_NE(area.window, 0u) << log_text();
  EXPECT_GT(colour_in(area, kHitBackground, "firsthit"), 20) << "the hit in the hit colour";

  // F3: the next hit further on; after the last, the box and no move.
  size_t sent = command(XK_F3, 0, "273 1057");
  ASSERT_NE(sent, 0u) << log_text();
  std::string next = wait_line_from("gotoline " + text + " ", sent);
  ASSERT_FALSE(next.empty()) << log_text();
  long hit2 = atol(next.c_str() + std::string("gotoline " + text + " ").size());
  EXPECT_GT(hit2, hit1);
  EXPECT_LT(hit2, paras);
  ASSERT_FALSE(wait_line_from("jogszab 1036 " + text + " " + std::to_string(hit2), sent).empty())
      << "the caret on the second hit\n" << log_text();
  sent = command(XK_F3, 0, "273 1057");
  ASSERT_NE(sent, 0u);
  Window box = find("Figyelem");
  ASSERT_NE(box, 0u) << "Nincs több találat!\n" << log_text();
  // Once the program has nothing left to do, no move came.
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the program quiet with the box up"));
  EXPECT_TRUE(logged("gotoline " + text + " ", sent).empty()) << log_text();
  resend_until_gone(box, [&] { send_key(box, XK_Return); }, "the box closed by Return");
  ASSERT_FALSE(shown(box));
  // Shift+F3: back to the first hit.
  sent = command(XK_F3, ShiftMask, "273 1058");
  ASSERT_NE(sent, 0u);
  EXPECT_FALSE(wait_line_from("gotoline " + text + " " + std::to_string(hit1), sent).empty())
      << log_text();

  // A link of the text followed, then back: the text again, whose hits
  // find-previous still walks.
  int x = 0, y = 0;
  Image img = screenshot_until(frame_, "link", [&](const Image& i) {
    return find_link(i, area, &x, &y);
  });
  bool link = img.ok() && find_link(img, area, &x, &y);
  ASSERT_TRUE(link) << "a link on the screen";
  before = log().size();
  resend_until(
      [&] {
        raise(frame_);
        click(0, x, y, 2);
      },
      [&] { return !logged("window 40", before).empty(); },
      "the linked law's window after a double click on the link", [&] { return quiet(); });
  std::string clicked = logged("click " + text + " ", before);
  std::string target = logged("window 40", before);
  ASSERT_FALSE(target.empty()) << "the linked law's window\n" << log_text();
  int para = -1;
  sscanf(clicked.c_str() + std::string("click " + text + " ").size(), "%d", &para);
  ASSERT_GT(para, hit1) << clicked;
  before = log().size();
  bool back = menu_key_until(frame_, XK_k, XK_v, "273 10591", before);  // Keresés > Vissza
  ASSERT_TRUE(back) << log_text();
  ASSERT_FALSE(wait_line_from("jogszab 1036 " + text + " " + std::to_string(para), before).empty())
      << log_text();
  sent = command(XK_F3, ShiftMask, "273 1058");
  ASSERT_NE(sent, 0u);
  EXPECT_FALSE(wait_line_from("gotoline " + text + " " + std::to_string(hit1), sent).empty())
      << "the text's hits after coming back\n" << log_text();
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

}  // namespace
