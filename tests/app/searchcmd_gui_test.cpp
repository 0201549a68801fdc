// GUI test of the full-text search in the whole program (the display in
// $DISPLAY, else a private Xvfb): xtavorin /S on the sample installation
// as mksample writes it, word indexes included, shows the title index of
// its 23 titles, eight of them decrees ("rendelet"); Ctrl+T opens the
// search dialog, Return adds a main-title condition in the words dialog,
// the word is typed and accepted, and the search within the title index
// narrows it: the status line shows the new row count.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>

#include "common/apptext.h"
#include "tests/support/program.h"

namespace {

using xttest::output_of;
using xttest::poll_until;
using xttest::resend_until;
using xttest::iso;

class GuiFullText : public xttest::ProgramTest {};

TEST_F(GuiFullText, TitleWordNarrowsTheTitleIndex) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 23"))) << log_text();
  ASSERT_TRUE(key_until(frame, XK_t, ControlMask, "273 1052")) << log_text();
  // The dialog's caption "Keresés" is shown in ISO-8859-2.
  Window dlg = find("Keres[^ ]*s");
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the search dialog shown"));
  // "Hozzáad" (button 1 at 5,110, 58 x 18): a main-title condition, the
  // first kind.
  Window words = open_words_dialog(dlg);
  ASSERT_NE(words, 0u) << log_text() << output();
  // The word goes to the dialog's field once it has the keyboard. xdotool
  // has had its keys turned into events when it ends (its connection
  // closes with a round trip), so Return sent then comes after the word.
  output_of("xdotool windowfocus --sync " + std::to_string(words) + " type --delay 30 rendelet");
  send_key(words, XK_Return);
  ASSERT_TRUE(poll_until([&] { return !shown(words); }, "the words dialog closed by Return"));
  // "Keresés a címmutatóban" (button 103 at 5,195, 80 x 18 of 330 x 220).
  EXPECT_TRUE(resend_until(
      [&] {
        raise(dlg);
        click_units(dlg, 45, 204, 330, 220);
      },
      [&] { return log_has("statusbar 1 " + iso("Sorok száma: 8"), 0); },
      "the title index narrowed to 8 rows", [&] { return quiet(); }))
      << log_text() << output();
  EXPECT_TRUE(poll_until([&] { return !shown(dlg); }, "the search dialog closed"));
}

}  // namespace
