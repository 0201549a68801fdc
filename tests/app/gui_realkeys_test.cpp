// GUI tests of the keyboard with keys as a user presses them: xdotool key
// without --window, through the X server to the window that has the
// keyboard (the pointer is put over it: the test display has no window
// manager, so the keyboard follows the pointer). Letters typed into the
// title index neither open its popup menu nor run any of its items; the
// third mouse button, the menu key and Shift+F10 open it (not Shift+F10
// with Ctrl or Alt), Escape closes it. The paging
// keys of the editing block page the law text. Escape
// closes the "Figyelem" question box of the exit command ("Igen", "Nem") as
// the window manager's close does: the program goes on.
// The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace {

using xttest::output_of;
using xttest::poll_until;
using xttest::resend_until;

class GuiRealKeys : public xttest::ProgramTest {
 protected:
  // Mapped override-redirect windows at the top of the screen: the posted
  // popup menus (the test display has no other such windows of ours).
  int popups() {
    Window root = DefaultRootWindow(dpy_), parent = 0, *kids = nullptr;
    unsigned n = 0;
    int count = 0;
    if (!XQueryTree(dpy_, root, &root, &parent, &kids, &n)) return -1;
    for (unsigned i = 0; i < n; i++) {
      XWindowAttributes a = {};
      if (XGetWindowAttributes(dpy_, kids[i], &a) && a.map_state == IsViewable &&
          a.override_redirect && a.width > 50 && a.height > 50)
        count++;
    }
    if (kids) XFree(kids);
    return count;
  }
  bool popups_become(int n) {
    return poll_until([&] { return popups() == n; },
                      std::to_string(n) + " popup menus on the screen");
  }
  // Sends the keys to the window under the pointer until the log holds
  // `line` (resend_until).
  bool real_key_until(const std::string& keys, const std::string& line) {
    return resend_until([&] { real_key(keys); }, [&] { return log_has(line, 0); },
                        "the log line '" + line + "' after " + keys, [&] { return quiet(); });
  }
  // A key through the X server to whatever window is under the pointer.
  void real_key(const std::string& keys) { output_of("xdotool key --delay 80 " + keys); }
  void point_at(int x, int y) {
    output_of("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
  }
  // Escape, typed with the pointer over window w (raised), until w has gone.
  bool escape_until_gone(Window w) {
    return resend_until(
        [&] {
          int x = 0, y = 0;
          raise(w);
          screen_pos(w, &x, &y);
          point_at(x + 20, y + 20);
          real_key("Escape");
        },
        [&] { return !shown(w); }, "Escape to close window " + std::to_string(w),
        [&] { return quiet(); });
  }
  // Log lines from line `from` on that start with prefix.
  std::vector<std::string> lines_from(size_t from, const std::string& prefix) {
    std::vector<std::string> out, l = log();
    for (size_t i = from; i < l.size(); i++)
      if (l[i].rfind(prefix, 0) == 0) out.push_back(l[i]);
    return out;
  }
};

TEST_F(GuiRealKeys, LettersInTheTitleIndexOpenNoMenuAndRunNothing) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  xttest::LogArea a = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(a.window, 0u) << log_text();
  raise(frame);
  point_at(a.x + a.w / 2, a.y + a.h / 2);
  // The keys reach the list: Down moves its row.
  std::string moved = "cimmutato 1027 " + std::to_string(a.handle) + " 1";
  ASSERT_TRUE(real_key_until("Down", moved)) << log_text();
  int base = popups();
  ASSERT_GE(base, 0);
  // The letters that were the popup items' mnemonics ("e" "i" a gazette
  // message, "m" "n" printing, "s" "t" the full-text search, "x" the export).
  size_t before = log().size();
  real_key("e i m n s t x k");
  // Down after the letters: once its answer is in, the letters were seen.
  std::string again = "cimmutato 1027 " + std::to_string(a.handle) + " 2";
  real_key("Down");
  ASSERT_TRUE(log_has(again)) << log_text();
  EXPECT_EQ(popups(), base) << "no popup menu from letters";
  EXPECT_TRUE(lines_from(before, "273 ").empty()) << log_text();
  xttest::Image shot = screenshot(0, "letters");
  EXPECT_TRUE(shot.ok());

  // The third button opens the popup menu, Escape closes it; so does the
  // menu key.
  ASSERT_TRUE(resend_until(
      [&] {
        output_of("xdotool mousemove " + std::to_string(a.x + 100) + " " +
                  std::to_string(a.y + 40) + " click 3");
      },
      [&] { return popups() == base + 1; }, "the popup menu from the third button",
      [&] { return quiet(); }));
  screenshot(0, "popup");
  real_key("Escape");
  EXPECT_TRUE(popups_become(base));
  // The menu key and Shift+F10 open it; F10 with Shift and Ctrl or Alt
  // held as well does not. After a key that should open nothing, a Down
  // moves the row once the key has been seen, unless a menu opened and
  // took it.
  struct MenuKey {
    const char* keys;
    bool opens;
  } menu_keys[] = {
      {"Menu", true},
      {"shift+F10", true},
      {"ctrl+shift+F10", false},
      {"alt+shift+F10", false},
  };
  int row = 2;
  for (const MenuKey& k : menu_keys) {
    SCOPED_TRACE(k.keys);
    point_at(a.x + a.w / 2, a.y + a.h / 2);
    real_key(k.keys);
    std::string moved =
        "cimmutato 1027 " + std::to_string(a.handle) + " " + std::to_string(row + 1);
    if (!k.opens) real_key("Down");
    ASSERT_TRUE(poll_until([&] { return popups() > base || (!k.opens && log_has(moved, 0)); },
                           k.opens ? "a popup menu" : "a popup menu, or the row moved"))
        << log_text();
    EXPECT_EQ(k.opens, popups() > base) << "a popup menu";
    if (popups() > base) {
      real_key("Escape");
      EXPECT_TRUE(popups_become(base));
    }
    if (log_has(moved, 0)) row++;
  }
  EXPECT_TRUE(lines_from(before, "273 ").empty()) << "nothing ran\n" << log_text();
}

// The editing block's Page Down, Page Up, End and Home page the law text
// (the frame's client area took them for itself), as the keypad's do.
TEST_F(GuiRealKeys, PagingKeysReachTheLawText) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  raise(frame);
  point_at(list.x + list.w / 2, list.y + list.h / 2);
  // Row 22 of the sample's title index is the law of 3,000 paragraphs.
  std::string h = "cimmutato 1027 " + std::to_string(list.handle) + " ";
  for (int r = 1; r <= 22; r++) ASSERT_TRUE(real_key_until("Down", h + std::to_string(r))) << log_text();
  real_key("Return");
  std::string opened = wait_line("opentext " + std::to_string(list.handle) + " 22 ");
  int hd = 0, row = 0, slot = -1, paras = 0;
  ASSERT_EQ(sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &row, &slot, &paras), 4)
      << log_text();
  ASSERT_EQ(paras, 3000);
  xttest::LogArea a =
      xttest::parse_area(wait_line("textarea " + std::to_string(4000 + slot) + " "), "textarea");
  ASSERT_NE(a.window, 0u) << log_text();
  std::string caret = "jogszab 1036 " + std::to_string(4000 + slot) + " ";
  ASSERT_FALSE(wait_line(caret + "0").empty()) << log_text();
  point_at(a.x + a.w / 2, a.y + a.h / 2);
  // Every key below moves the caret, so its answer is the first report
  // that differs from the last one.
  long at = 0;
  auto page = [&](const char* key) {
    size_t before = log().size();
    real_key(key);
    long v = wait_number_change(caret, at, xttest::kGuiWaitMs, before);
    if (v >= 0) at = v;
    return (int)v;
  };
  int first = page("Next");
  EXPECT_GT(first, 0) << log_text();
  int second = page("Next");
  EXPECT_GT(second, first);
  EXPECT_EQ(page("Prior"), first);
  EXPECT_EQ(page("KP_Next"), second) << "the keypad's Page Down";
  EXPECT_EQ(page("End"), paras - 1);
  EXPECT_EQ(page("Home"), 0);
  screenshot(0, "lawtext");
}

TEST_F(GuiRealKeys, EscapeClosesTheExitQuestionAndTheProgramGoesOn) {
  // A plain start (the exit command asks only then) opens the database
  // dialog; Escape closes it. Tips are off.
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  start({});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  Window db = find("Adatb.*megnyit.*");
  ASSERT_NE(db, 0u) << "the database dialog of the start";
  ASSERT_TRUE(poll_until([&] { return shown(db) && quiet(); }, "the database dialog shown"));
  ASSERT_TRUE(escape_until_gone(db)) << "the database dialog of the start";
  ASSERT_TRUE(wait_started());
  // The exit command asks in a "Figyelem" box with "Igen" and "Nem".
  ASSERT_TRUE(key_until(frame, XK_F4, Mod1Mask, "273 1009"));
  Window box = message_box(frame);
  ASSERT_NE(box, 0u) << "the question box of the exit command";
  ASSERT_TRUE(poll_until([&] { return shown(box) && quiet(); }, "the question box shown"));
  screenshot(0, "box");
  EXPECT_TRUE(escape_until_gone(box)) << "Escape closed the box";
  EXPECT_EQ(wait_exit(500), -1) << "the program keeps running";
}

}  // namespace
