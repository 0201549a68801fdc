// GUI tests of the database-open dialog in the whole program (the display
// in $DISPLAY, else a private Xvfb): xtavorin /S on the sample installation
// opens database 1; Ctrl+O shows the dialog with the installed databases;
// moving to database 2 and accepting opens its title index, Cancel and the
// window manager's close open nothing. Checked through the test log
// ("cimmut_open <catalogue index> <slot>") and the dialog's window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>

#include "tests/support/program.h"

namespace {

using xttest::sleep_ms;

class GuiDbaseOpen : public xttest::ProgramTest {
 protected:
  // Starts /S, waits for database 1's title index and opens the dialog with
  // Ctrl+O; the dialog's window, 0 when it did not show.
  Window open_dialog() {
    start({"/S"});
    frame_ = find_frame();
    if (!frame_) return 0;
    if (wait_line("cimmut_open ", 15000).empty()) return 0;
    if (!key_until(frame_, XK_o, ControlMask, "273 1013")) return 0;
    // The caption is ISO-8859-2 on the screen: dots stand for the accents.
    return find("Adatb.*megnyit.*", 10000);
  }
  int opened() {
    int n = 0;
    for (const std::string& l : log()) n += l.rfind("cimmut_open ", 0) == 0;
    return n;
  }
  // Keys through the X server to the dialog, which then hands them to its
  // focused control (the list).
  void keys(Window dlg, const std::string& names) {
    xttest::output_of("xdotool windowfocus --sync " + std::to_string(dlg) + " key --delay 150 " +
                      names);
  }
  Window frame_ = 0;
};

TEST_F(GuiDbaseOpen, ChoosingDatabase2OpensItsTitleIndex) {
  Window dlg = open_dialog();
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_EQ(1, opened()) << log_text();
  // Rows: the product heading, then databases 1, 2 and 3 indented under
  // it. Home, then two Downs, make database 2 (catalogue index 1) current.
  // The list shows text rows: its top area differs from a blank list.
  sleep_ms(300);
  xttest::Image img = screenshot(dlg, "dialog");
  ASSERT_TRUE(img.ok());
  int text_rows = 0;
  for (int y = 10; y < img.height / 2; y++)
    text_rows += img.foreground(20, y, img.width / 2, 1) > 0 &&
                 img.foreground(20, y, img.width / 2, 1) < img.width / 2 - 10;
  EXPECT_GT(text_rows, 20) << "pixel lines with text in the list";
  keys(dlg, "Home Down Down Return");
  std::string line;
  for (int t = 0; t < 10000 && opened() < 2; t += 100) sleep_ms(100);
  ASSERT_EQ(2, opened()) << log_text();
  for (const std::string& l : log())
    if (l.rfind("cimmut_open ", 0) == 0) line = l;
  int dt = -1, slot = -1;
  ASSERT_EQ(2, sscanf(line.c_str(), "cimmut_open %d %d", &dt, &slot)) << line;
  EXPECT_EQ(1, dt) << "the catalogue index of database 2";
  EXPECT_GE(slot, 0);
  for (int t = 0; t < 5000 && shown(dlg); t += 100) sleep_ms(100);
  EXPECT_FALSE(shown(dlg));
}

TEST_F(GuiDbaseOpen, AcceptingTheHeadingRowKeepsTheDialogOpen) {
  Window dlg = open_dialog();
  ASSERT_NE(dlg, 0u) << log_text() << output();
  keys(dlg, "Home Return");
  sleep_ms(1000);
  EXPECT_TRUE(shown(dlg));
  EXPECT_EQ(1, opened()) << log_text();
  keys(dlg, "Escape");
  for (int t = 0; t < 5000 && shown(dlg); t += 100) sleep_ms(100);
  EXPECT_FALSE(shown(dlg));
  EXPECT_EQ(1, opened()) << log_text();
}

TEST_F(GuiDbaseOpen, CancelAndCloseOpenNothing) {
  struct Case {
    const char* what;
    bool escape;
  } cases[] = {{"Escape (Cancel)", true}, {"window manager's close", false}};
  Window dlg = open_dialog();
  ASSERT_NE(dlg, 0u) << log_text() << output();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!dlg) {
      ASSERT_TRUE(key_until(frame_, XK_o, ControlMask, "273 1013"));
      dlg = find("Adatb.*megnyit.*", 10000);
      ASSERT_NE(dlg, 0u);
    }
    if (c.escape)
      keys(dlg, "Down Escape");
    else
      send_delete(dlg);
    for (int t = 0; t < 5000 && shown(dlg); t += 100) sleep_ms(100);
    EXPECT_FALSE(shown(dlg));
    sleep_ms(500);
    EXPECT_EQ(1, opened()) << log_text();
    dlg = 0;
  }
}

}  // namespace
