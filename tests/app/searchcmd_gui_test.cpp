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
using xttest::sleep_ms;

std::string iso(const char* utf8) {
  char buf[512];
  apptext_display(utf8, buf, sizeof buf);
  return buf;
}

class GuiFullText : public xttest::ProgramTest {
 protected:
  // Clicks the point (x, y), in the dialog's units, of a dialog whose
  // template is w x h units.
  void click_units(Window dlg, int x, int y, int w, int h) {
    XWindowAttributes a = {};
    XGetWindowAttributes(dpy_, dlg, &a);
    int px = (int)((double)x * a.width / w), py = (int)((double)y * a.height / h);
    click(dlg, px, py);
  }
};

TEST_F(GuiFullText, TitleWordNarrowsTheTitleIndex) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 23"), 15000)) << log_text();
  ASSERT_TRUE(key_until(frame, XK_t, ControlMask, "273 1052")) << log_text();
  // The dialog's caption "Keresés" is shown in ISO-8859-2.
  Window dlg = find("Keres[^ ]*s", 10000);
  ASSERT_NE(dlg, 0u) << log_text() << output();
  // "Hozzáad" (button 1 at 5,110, 58 x 18): a main-title condition, the
  // first kind.
  Window words = 0;
  for (int attempt = 0; attempt < 5 && !words; attempt++) {
    sleep_ms(300);
    raise(dlg);
    click_units(dlg, 34, 119, 330, 220);
    words = find("Keres[^ ]*s szavakra", 3000);
  }
  ASSERT_NE(words, 0u) << log_text() << output();
  sleep_ms(300);
  output_of("xdotool windowfocus --sync " + std::to_string(words) + " type --delay 30 rendelet");
  sleep_ms(300);
  send_key(words, XK_Return);
  for (int t = 0; t < 5000 && shown(words); t += 100) sleep_ms(100);
  ASSERT_FALSE(shown(words));
  // "Keresés a címmutatóban" (button 103 at 5,195, 80 x 18 of 330 x 220).
  bool narrowed = false;
  for (int attempt = 0; attempt < 5 && !narrowed; attempt++) {
    raise(dlg);
    click_units(dlg, 45, 204, 330, 220);
    narrowed = log_has("statusbar 1 " + iso("Sorok száma: 8"), 3000);
  }
  EXPECT_TRUE(narrowed) << log_text() << output();
  for (int t = 0; t < 5000 && shown(dlg); t += 100) sleep_ms(100);
  EXPECT_FALSE(shown(dlg));
}

}  // namespace
