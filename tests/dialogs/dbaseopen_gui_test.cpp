// GUI tests of the database-open dialog in the whole program (the display
// in $DISPLAY, else a private Xvfb): xtavorin /S on the sample installation
// opens database 1; Ctrl+O shows the dialog with the installed databases;
// moving to database 2 and accepting opens its title index, Cancel and the
// window manager's close open nothing. Checked through the test log
// ("cimmut_open <catalogue index> <slot>") and the dialog's window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "tests/support/dialog_list.h"
#include "tests/support/program.h"

namespace {

using xttest::poll_until;
using xttest::resend_until;

class GuiDbaseOpen : public xttest::ProgramTest {
 protected:
  // Starts /S, waits for database 1's title index and opens the dialog with
  // Ctrl+O; the dialog's window, 0 when it did not show.
  Window open_dialog() {
    start({"/S"});
    frame_ = find_frame();
    if (!frame_) return 0;
    if (wait_line("cimmut_open ").empty()) return 0;
    if (!key_until(frame_, XK_o, ControlMask, "273 1013")) return 0;
    // The caption is ISO-8859-2 on the screen: dots stand for the accents.
    Window dlg = find_dialog();
    if (!dlg || !poll_until([&] { return shown(dlg) && quiet(); }, "the dialog shown and settled"))
      return 0;
    // Other tests' windows may cover it on the shared display.
    raise(dlg);
    return dlg;
  }
  int opened() {
    int n = 0;
    for (const std::string& l : log()) n += l.rfind("cimmut_open ", 0) == 0;
    return n;
  }
  // This program's dialog: other tests' programs on the display show the
  // same caption, so the dialog must be transient for this frame.
  Window find_dialog() {
    Window dlg = 0;
    poll_until([&] { return (dlg = transient_named("Adatb.*megnyit.*", frame_)) != 0; },
               "the database-open dialog of this frame");
    return dlg;
  }
  Window list_window(Window dlg) { return xttest::dialog_list_window(dpy_, dlg); }
  // Keys sent straight to the list, one after the other, each once the
  // program is done with the one before.
  void keys(Window dlg, const std::vector<KeySym>& syms) {
    Window list = list_window(dlg);
    for (KeySym k : syms) {
      send_key(list ? list : dlg, k);
      poll_until([&] { return quiet(); }, "the program quiet after key " + std::to_string(k));
    }
  }
  // Escape through the X server (the dialog's cancel button takes it from
  // the focused control), again while the dialog stays once the program is
  // quiet.
  void escape(Window dlg) {
    resend_until_gone(dlg, [&] {
      xttest::output_of("xdotool windowfocus --sync " + std::to_string(dlg) + " key Escape");
    }, "the dialog closed by Escape");
  }
  // Waits until the dialog is off the screen.
  bool gone(Window dlg) {
    return poll_until([&] { return !shown(dlg); }, "the dialog gone from the screen");
  }
  // Sends keys to the dialog until it has opened a second title index,
  // again only once the program is quiet and while the dialog shows.
  bool keys_until_opened(Window dlg, const std::vector<KeySym>& syms) {
    return resend_until(
        [&] {
          if (shown(dlg)) keys(dlg, syms);
        },
        [&] { return opened() >= 2; }, "a second title index opened from the dialog",
        [&] { return quiet(); });
  }
  Window frame_ = 0;
};

TEST_F(GuiDbaseOpen, ChoosingDatabase2OpensItsTitleIndex) {
  Window dlg = open_dialog();
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_EQ(1, opened()) << log_text();
  // Rows: the product heading, then databases 1, 2 and 3 indented under
  // it. The list has no Home key: Ups up to the heading, then two Downs,
  // make database 2 (catalogue index 1) current.
  // The list shows text rows: its top area differs from a blank list.
  // Another test's window may cover the dialog: raise it and shoot again.
  int text_rows = 0;
  for (int attempt = 0; attempt < 5 && text_rows <= 20; attempt++) {
    raise(dlg);
    xttest::Image img = screenshot(dlg, "dialog");
    ASSERT_TRUE(img.ok());
    text_rows = 0;
    for (int y = 10; y < img.height / 2; y++)
      text_rows += img.foreground(20, y, img.width / 2, 1) > 0 &&
                   img.foreground(20, y, img.width / 2, 1) < img.width / 2 - 10;
  }
  EXPECT_GT(text_rows, 20) << "pixel lines with text in the list";
  // Up to the heading, Down, Down, Return lands on database 2 from any row,
  // so the keys are sent again while a busy display loses them.
  keys_until_opened(dlg, {XK_Up, XK_Up, XK_Up, XK_Up, XK_Down, XK_Down, XK_Return});
  std::string line;
  ASSERT_EQ(2, opened()) << log_text();
  for (const std::string& l : log())
    if (l.rfind("cimmut_open ", 0) == 0) line = l;
  int dt = -1, slot = -1;
  ASSERT_EQ(2, sscanf(line.c_str(), "cimmut_open %d %d", &dt, &slot)) << line;
  EXPECT_EQ(1, dt) << "the catalogue index of database 2";
  EXPECT_GE(slot, 0);
  gone(dlg);
  EXPECT_FALSE(shown(dlg));
}

// The dialog starts on the first database, not on the heading above it:
// Return at once opens database 1.
TEST_F(GuiDbaseOpen, ReturnAtOnceOpensTheFirstDatabase) {
  Window dlg = open_dialog();
  ASSERT_NE(dlg, 0u) << log_text() << output();
  keys_until_opened(dlg, {XK_Return});
  ASSERT_EQ(2, opened()) << log_text();
  std::string line;
  for (const std::string& l : log())
    if (l.rfind("cimmut_open ", 0) == 0) line = l;
  int dt = -1, slot = -1;
  ASSERT_EQ(2, sscanf(line.c_str(), "cimmut_open %d %d", &dt, &slot)) << line;
  EXPECT_EQ(0, dt) << "the catalogue index of database 1";
}

// Down past the last row leaves the last database current: the list ends
// with the own databases' heading and database 80 ("Saját"). Thirty Downs,
// far more than the list has rows, then Return open database 80's title
// index.
TEST_F(GuiDbaseOpen, DownOnTheLastRowKeepsItAndReturnOpensIt) {
  Window dlg = open_dialog();
  ASSERT_NE(dlg, 0u) << log_text() << output();
  std::vector<KeySym> syms(30, XK_Down);
  syms.push_back(XK_Return);
  ASSERT_TRUE(keys_until_opened(dlg, syms)) << log_text();
  ASSERT_EQ(2, opened()) << log_text();
  // The caption of the window opened last (ISO-8859-2 in the log).
  std::string caption;
  poll_until(
      [&] {
        for (const std::string& l : log())
          if (l.rfind("caption ", 0) == 0) caption = l.substr(l.find(' ', 8) + 1);
        return caption.rfind("Saj\xE1t - ", 0) == 0;
      },
      "the title index of database 80 shown");
  EXPECT_EQ(caption.rfind("Saj\xE1t - ", 0), 0u) << caption;
}

TEST_F(GuiDbaseOpen, AcceptingTheHeadingRowKeepsTheDialogOpen) {
  Window dlg = open_dialog();
  ASSERT_NE(dlg, 0u) << log_text() << output();
  // keys() returns once the program is done with the Return.
  keys(dlg, {XK_Up, XK_Up, XK_Up, XK_Up, XK_Return});
  EXPECT_TRUE(shown(dlg));
  EXPECT_EQ(1, opened()) << log_text();
  escape(dlg);
  gone(dlg);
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
      dlg = find_dialog();
      ASSERT_NE(dlg, 0u);
    }
    keys(dlg, {XK_Down});
    if (c.escape)
      escape(dlg);
    else
      send_delete(dlg);
    gone(dlg);
    EXPECT_FALSE(shown(dlg));
    // Once the program has nothing left to do, it has opened nothing.
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the program quiet after the dialog"));
    EXPECT_EQ(1, opened()) << log_text();
    dlg = 0;
  }
}

}  // namespace
