// GUI test of the comparison wizard in the whole program (the display in
// $DISPLAY, else a private Xvfb): xtavorin /S opens database 1's title
// index; Címmutató > Címmutatók összehasonlítása starts the wizard (command
// 10202, which opens page 1 through command 10204); Return takes page 1 on
// to page 2 (10205) and Escape on page 2 ends the wizard without another
// page; and the wizard walked to its end with the result in a new window.
// Checked through the test log and the pages' windows.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace {

class GuiCompareWizard : public xttest::ProgramTest {
 protected:
  // This program's page n of the wizard (transient for its frame; other
  // tests' programs on the display may show the same caption).
  // 0 when it is not shown.
  Window page(int n) {
    // The caption is ISO-8859-2 on the screen: ".*" stands for the accents.
    std::string pattern = "C.*mmutat.*sszehasonl.*" + std::to_string(n) + "/5.";
    Window w = transient_named(pattern, frame_);
    return w && shown(w) ? w : 0;
  }
  // Waits for page n; 0, with a failure, when it does not show.
  Window find_page(int n) {
    Window w = 0;
    xttest::poll_until([&] { return (w = page(n)) != 0; },
                       "page " + std::to_string(n) + " of the wizard");
    return w;
  }
  // A key through the X server to the focused control of dialog w, again
  // until the log holds `line` (or, with an empty line, until w is gone).
  // A key is sent again only once the program is quiet (resend_until).
  bool key_to_dialog(Window w, const std::string& key, const std::string& line, size_t from) {
    return xttest::resend_until(
        [&] {
          raise(w);
          xttest::output_of("xdotool windowfocus --sync " + std::to_string(w) + " key " + key);
        },
        [&] { return line.empty() ? !shown(w) : !wait_line(line, 1, from).empty(); },
        "key " + key + (line.empty() ? " closing the page" : " logging '" + line + "'"),
        [&] { return quiet(); });
  }
  // Címmutató (Alt+C) and the item of mnemonic `item` (through the server:
  // the open menu has grabbed the keyboard) until the log holds `line`
  // after line `from`.
  bool title_menu(const char* item, const std::string& line, size_t from) {
    return xttest::menu_until(
        dpy_,
        [&] {
          raise(frame_);
          send_key(frame_, XK_c, Mod1Mask);
        },
        [&] { xttest::output_of(std::string("xdotool key ") + item); },
        [&] { send_key(frame_, XK_Escape); },
        [&] { return !wait_line(line, 1, from).empty(); }, "the command of '" + line + "'",
        [&] { return quiet(); });
  }
  // Clicks the point (x, y) of page w's template (280 x 150 units) until
  // the log holds `line` after line `from`.
  bool click_until(Window w, int x, int y, const std::string& line, size_t from) {
    return xttest::resend_until(
        [&] {
          if (!shown(w)) return;
          raise(w);
          click_units(w, x, y, 280, 150);
        },
        [&] { return !wait_line(line, 1, from).empty(); }, "a click logging '" + line + "'",
        [&] { return quiet(); });
  }
  // The text of a "rowtext" line of the title index `handle`, row `row`,
  // after line `from`; "" when there is none.
  std::string row_text(int handle, int row, size_t from) {
    std::string prefix = "rowtext " + std::to_string(handle) + " " + std::to_string(row) + " ";
    std::string line = logged(prefix, from);
    return line.empty() ? "" : line.substr(prefix.size());
  }
  Window frame_ = 0;
};

TEST_F(GuiCompareWizard, MenuStartsTheWizardAndItsPagesFollowEachOther) {
  start({"/S"});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  ASSERT_FALSE(wait_line("cimmut_open ").empty()) << log_text();

  // Címmutató (Alt+C) > Címmutatók ö&sszehasonlítása.
  size_t before = log().size();
  // The open menu has grabbed the keyboard: the item's key goes through
  // the server, once the menu is up (the program quiet).
  bool started = xttest::menu_until(
      dpy_,
      [&] {
        raise(frame_);
        send_key(frame_, XK_c, Mod1Mask);
      },
      [&] { xttest::output_of("xdotool key s"); }, [&] { send_key(frame_, XK_Escape); },
      [&] { return !wait_line("273 10202", 1, before).empty(); }, "the wizard's command 10202",
      [&] { return quiet(); });
  ASSERT_TRUE(started) << log_text();
  EXPECT_FALSE(wait_line("273 10204", 3000, before).empty()) << log_text();
  Window page1 = find_page(1);
  ASSERT_NE(page1, 0u) << log_text();

  // Return presses Next, the default button: page 1 goes, page 2 comes.
  ASSERT_TRUE(key_to_dialog(page1, "Return", "273 10205", before)) << log_text();
  Window page2 = find_page(2);
  ASSERT_NE(page2, 0u) << log_text();
  EXPECT_TRUE(xttest::poll_until([&] { return !shown(page1); }, "page 1 gone under page 2"))
      << "page 1 stays open under page 2";

  // Escape is Cancel: the wizard ends, no other page is opened.
  ASSERT_TRUE(key_to_dialog(page2, "Escape", "", before));
  // Whatever the Escape set going has been done once the program is quiet.
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the program quiet after Escape"));
  EXPECT_TRUE(wait_line("273 10206", 1, before).empty()) << log_text();
  int firsts = 0;
  std::vector<std::string> lines = log();
  for (size_t i = before; i < lines.size(); i++) firsts += lines[i] == "273 10204";
  EXPECT_EQ(1, firsts) << log_text();
  EXPECT_EQ(page(1), 0u);
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

// The wizard to its end with the result in a new window. Rows 0 and 2 of
// database 1's title index are saved as a topic first (Sor kijelölése on
// each, then Kijelölt sorok mentése with the name typed). The wizard keeps
// the current title index as the first operand, takes the saved topic as
// the second (its picker over page 3 confirmed with Return), the preset
// operation (the titles in both) and, on the last page, "Új címmutató
// ablak": a new title-index window shows those two titles, and the first
// window stays.
TEST_F(GuiCompareWizard, ResultGoesToANewWindow) {
  start({"/S"});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  const int h = list.handle;
  const std::string hs = std::to_string(h);
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the start done"));
  const std::string first = row_text(h, 0, 0), third = row_text(h, 2, 0);
  ASSERT_FALSE(first.empty() || third.empty()) << log_text();

  // Címmutató (Alt+C) > Sor kijelölése (k) on rows 0 and 2.
  size_t from = log().size();
  ASSERT_TRUE(title_menu("k", "273 1025", from)) << log_text();
  ASSERT_TRUE(key_until(list.window, XK_Down, 0, "cimmutato 1027 " + hs + " 1")) << log_text();
  ASSERT_TRUE(key_until(list.window, XK_Down, 0, "cimmutato 1027 " + hs + " 2")) << log_text();
  from = log().size();
  ASSERT_TRUE(title_menu("k", "273 1025", from)) << log_text();
  // Kijelölt sorok mentése (j): the name typed, Return saves.
  from = log().size();
  ASSERT_TRUE(title_menu("j", "273 1021", from)) << log_text();
  Window save = 0;
  ASSERT_TRUE(xttest::poll_until(
      [&] { return (save = transient_named("Sz.*k.*t.*s ment.*se", frame_)) != 0 && shown(save); },
      "the save dialog"));
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the save dialog settled"));
  xttest::output_of("xdotool windowfocus --sync " + std::to_string(save) +
                    " type --delay 30 Kedvenc");
  ASSERT_TRUE(key_to_dialog(save, "Return", "", from));
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the topic saved"));

  // The wizard: page 1 and page 2 go on with Return (the current title
  // index is the preset first operand).
  from = log().size();
  ASSERT_TRUE(title_menu("s", "273 10202", from)) << log_text();
  Window page1 = find_page(1);
  ASSERT_NE(page1, 0u) << log_text();
  ASSERT_TRUE(key_to_dialog(page1, "Return", "273 10205", from)) << log_text();
  Window page2 = find_page(2);
  ASSERT_NE(page2, 0u) << log_text();
  // "Tovább >" (101 at 74,127, 62 x 18 units).
  ASSERT_TRUE(click_until(page2, 105, 136, "273 10206", from)) << log_text();
  Window page3 = find_page(3);
  ASSERT_NE(page3, 0u) << log_text();
  // "Az adatbázis mentett szűkítése" (1114 at 15,44, 250 x 14): the saved
  // topics over page 3; Return on the list takes the first, "Kedvenc".
  Window picker = 0;
  ASSERT_TRUE(xttest::resend_until(
      [&] {
        raise(page3);
        click_units(page3, 40, 51, 280, 150);
      },
      [&] { return (picker = window_named("Sz.*k.*t.*s bet.*lt.*se")) != 0 && shown(picker); },
      "the saved topics over page 3", [&] { return quiet(); }));
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the saved topics settled"));
  ASSERT_TRUE(key_to_dialog(picker, "Return", "", from));
  ASSERT_TRUE(click_until(page3, 105, 136, "273 10207", from)) << log_text();
  Window page4 = find_page(4);
  ASSERT_NE(page4, 0u) << log_text();
  ASSERT_TRUE(click_until(page4, 105, 136, "273 10208", from)) << log_text();
  Window page5 = find_page(5);
  ASSERT_NE(page5, 0u) << log_text();
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "page 5 settled"));
  // "Új címmutató ablak" (1113 at 15,22), then "Befejezés" (101).
  raise(page5);
  click_units(page5, 40, 29, 280, 150);
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the target chosen"));
  size_t finish = log().size();
  ASSERT_TRUE(resend_until_gone(page5, [&] {
    raise(page5);
    click_units(page5, 105, 136, 280, 150);
  }, "page 5 finished")) << log_text();

  std::string made = wait_line_from("window ", finish);
  int nh = 0, slot = -1;
  ASSERT_EQ(sscanf(made.c_str(), "window %d %d", &nh, &slot), 2) << log_text();
  EXPECT_NE(nh, h);
  std::string a, b;
  ASSERT_TRUE(xttest::poll_until(
      [&] { return !(a = row_text(nh, 0, finish)).empty() && !(b = row_text(nh, 1, finish)).empty(); },
      "the new window's rows"))
      << log_text();
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, third);
  EXPECT_EQ(row_text(nh, 2, finish), "") << "a third row in the new window";
  EXPECT_FALSE(wait_line("statusbar 1 " + xttest::iso("Sorok száma: 2"), 1, finish).empty())
      << log_text();
  EXPECT_EQ(wait_line("cimmutato 1028 " + hs, 1, finish), "") << "the first window closed";
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

}  // namespace
