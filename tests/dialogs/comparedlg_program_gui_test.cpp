// GUI test of the comparison wizard in the whole program (the display in
// $DISPLAY, else a private Xvfb): xtavorin /S opens database 1's title
// index; Címmutató > Címmutatók összehasonlítása starts the wizard (command
// 10202, which opens page 1 through command 10204); Return takes page 1 on
// to page 2 (10205) and Escape on page 2 ends the wizard without another
// page. Checked through the test log and the pages' windows.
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
  Window frame_ = 0;
};

TEST_F(GuiCompareWizard, MenuStartsTheWizardAndItsPagesFollowEachOther) {
  start({"/S"});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  ASSERT_FALSE(wait_line("cimmut_open ", 15000).empty()) << log_text();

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

}  // namespace
