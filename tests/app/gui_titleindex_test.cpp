// GUI tests of the title index under X (the display in $DISPLAY, else a
// private Xvfb): xtavorin /S on a sample installation opens the title index
// of database 1 in an MDI child; its rows show the accented titles (test
// log and screenshot of the list area) and the status line its row count;
// Down, Up, the keypad's Down and a click move the current row and notify
// the owner; Return opens the law text of the current row in a window of
// its own. The settings file's language gives English and German menus and
// status texts. A record head counting fewer records than the file holds
// keeps every row.
// Windows are found by a caption unique to each test.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "tests/support/program.h"

namespace {

// The display form (ISO-8859-2) in which the log holds texts.
using xttest::iso;

struct ListArea {
  unsigned long window = 0;
  int handle = 0, x = 0, y = 0, w = 0, h = 0, rowheight = 0;
};

class GuiTitleIndex : public xttest::ProgramTest {
 protected:
  ListArea area() {
    ListArea a;
    std::string l = wait_line("listarea ");
    sscanf(l.c_str(), "listarea %d %lu %d %d %d %d %d", &a.handle, &a.window, &a.x, &a.y, &a.w,
           &a.h, &a.rowheight);
    return a;
  }
  // Number of pixels in the rectangle of the screen that differ from its
  // most common colour; -1 when no shot was taken.
  long foreground_pixels(int x, int y, int w, int h) {
    xttest::Image img = screenshot(0, "list");
    return img.ok() ? img.foreground(x, y, w, h) : -1;
  }
};

TEST_F(GuiTitleIndex, StartSwitchShowsTheTitleIndexOfDatabase1) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ListArea a = area();
  ASSERT_NE(a.window, 0u) << log_text();
  EXPECT_EQ(a.handle / 1000, 2) << "a title-index handle";
  EXPECT_GT(a.w, 200);
  EXPECT_GT(a.rowheight, 0);
  // The rows' texts, accented letters included, and the row count.
  EXPECT_TRUE(log_has("rowtext " + std::to_string(a.handle) + " 0 " +
                      iso("2010. évi XLIII. törvény|a közösségi kertekről")))
      << log_text();
  EXPECT_TRUE(log_has("rowtext " + std::to_string(a.handle) + " 4 " +
                      iso("2006. évi V. törvény|a kerékpáros turizmus fejlesztéséről")));
  EXPECT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 23")));
  EXPECT_TRUE(log_has("statusbar 2 " + iso("2010. december 1.")));
  // The first rows carry text: many pixels differ from the background in
  // the top of the list area; below the last row the area is plain.
  long text = -1, empty = -1;
  for (int attempt = 0; attempt < 10 && text < 500; attempt++) {
    raise(frame);
    text = foreground_pixels(a.x + 2, a.y + 2, a.w - 40, a.rowheight * 5);
    empty = foreground_pixels(a.x + 220, a.y + a.rowheight * 24, a.w - 260, a.rowheight * 3);
  }
  EXPECT_GT(text, 500) << "text in the first rows";
  EXPECT_EQ(empty, 0) << "nothing below the last row";
}

TEST_F(GuiTitleIndex, KeysAndClicksMoveTheRowAndReturnOpensTheLawText) {
  start({"/S"});
  Window frame = find_frame();
  ASSERT_NE(frame, 0u) << output();
  ListArea a = area();
  ASSERT_NE(a.window, 0u) << log_text();
  std::string h = "cimmutato 1027 " + std::to_string(a.handle) + " ";
  struct Step {
    KeySym key;
    const char* row;
  };
  // Home, End and Next move the first shown row and keep the current
  // row's place on the screen: the sample's 23 rows all fit the window, so
  // they are not among these steps.
  const Step steps[] = {{XK_Down, "1"}, {XK_Down, "2"}, {XK_Up, "1"}, {XK_KP_2, "2"}};
  for (const Step& s : steps)
    EXPECT_TRUE(key_until(a.window, s.key, 0, h + s.row)) << s.key << "\n" << log_text();
  // A click on the fourth row makes it current.
  EXPECT_TRUE(xttest::resend_until(
      [&] {
        raise(frame);
        click(0, a.x + 300, a.y + a.rowheight * 3 + a.rowheight / 2);
      },
      [&] { return log_has(h + "3", 0); }, "the fourth row current after a click",
      [&] { return quiet(); }))
      << log_text();
  // Return opens the law text of that row in its own window.
  EXPECT_TRUE(key_until(a.window, XK_Return, 0,
                        "cimmutato 1025 " + std::to_string(a.handle) + " 3"));
  std::string opened = wait_line("opentext " + std::to_string(a.handle) + " 3 ");
  ASSERT_FALSE(opened.empty()) << log_text();
  int row = -1, slot = -1, paras = -1, hd = 0;
  sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &row, &slot, &paras);
  EXPECT_GE(slot, 0);
  EXPECT_GT(paras, 0);
  int text = 4000 + slot;
  EXPECT_TRUE(log_has("window " + std::to_string(text) + " " + std::to_string(slot)))
      << log_text();
  EXPECT_TRUE(log_has("jogszab 1033 " + std::to_string(text) + " 0"));
  // Activated, it shows its dates.
  EXPECT_TRUE(log_has("jogszab 1026 " + std::to_string(text) + " 0"));
  EXPECT_TRUE(log_has("statusbar 1 " + iso("2010. december 1.")));
}

// A record file whose head counts fewer records than it holds: 0, as the
// writer leaves it that stopped before writing its head, or one short. The
// records are counted by the file's size, so the title index opens with all
// 23 rows, the last one opens its law, and no box comes. The head's u32 is
// written here.
TEST_F(GuiTitleIndex, RecordHeadCountingFewerStillShowsEveryRow) {
  const std::string lq1 = inst_.root() + "db/01/01cimmut.lq1", whole = xttest::file_text(lq1);
  ASSERT_EQ(whole.size(), 6u + 23u * 13u);
  int run = 0;
  for (unsigned head : {0u, 22u}) {
    SCOPED_TRACE("head " + std::to_string(head));
    std::string bytes = whole;
    for (int i = 0; i < 4; i++) bytes[(size_t)i] = static_cast<char>((head >> (8 * i)) & 0xFF);
    ASSERT_TRUE(xttest::write_file(lq1, bytes));
    // A run of its own: its own caption and log.
    title_ += " " + std::to_string(++run);
    ASSERT_TRUE(inst_.set_title(title_));
    unlink(logpath_.c_str());
    // The last row is there: Down to it and Return open its law.
    Window frame = 0;
    int slot = -1, paras = 0;
    xttest::LogArea text = open_title_row(22, &frame, &slot, &paras);
    ASSERT_NE(text.window, 0u) << log_text() << output();
    EXPECT_GT(paras, 0);
    EXPECT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 23"))) << log_text();
    ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the program quiet"));
    EXPECT_EQ(transient_named("Figyelem", frame), 0u) << output();
    stop();
  }
}

// The menu bar and the user texts in the language of the settings file.
struct LanguageCase {
  const char* name;
  int language;
  std::vector<const char*> first_menus;
  const char* row_count;  // the status line's row count of the title index
  const char* tool;       // the first toolbar button's text
  const char* system_key; // mnemonic of Options > System...
  const char* system;     // the system dialog's title
};

TEST_F(GuiTitleIndex, MenusAndTextsFollowTheLanguageSetting) {
  const std::vector<LanguageCase> cases = {
      {"English", 1, {"File", "Edit"}, "Number of rows: 23", "Open database", "s",
       "System settings"},
      {"German", 2, {"Datei", "Bearbeiten"}, "Anzahl der Zeilen: 23", "Datenbank öffnen", "y",
       "Systemeinstellungen"},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.name);
    xttest::write_file(inst_.root() + "wintrel2.ini",
               "[Rendszer]\r\nNyelv=" + std::to_string(c.language) + "\r\n");
    stop();
    xttest::write_file(logpath_, "");
    start({"/S"});
    ASSERT_TRUE(wait_started()) << output();
    std::vector<std::string> labels;
    for (const std::string& l : log()) {
      int idx, x, y, w, hh, used = 0;
      if (sscanf(l.c_str(), "menu %d %d %d %d %d %n", &idx, &x, &y, &w, &hh, &used) >= 5) {
        std::string label = l.substr(used);
        label.erase(0, label.find_first_not_of(' '));
        label.erase(label.find_last_not_of(' ') + 1);
        labels.push_back(label);
      }
    }
    ASSERT_GE(labels.size(), c.first_menus.size());
    for (size_t i = 0; i < c.first_menus.size(); i++)
      EXPECT_EQ(labels[i], iso(c.first_menus[i])) << i;
    EXPECT_FALSE(wait_line("statusbar 1 " + iso(c.row_count)).empty()) << output();
    EXPECT_TRUE(log_has(std::string("tool 0 ") + iso(c.tool))) << log_text();
    Window frame = find_frame();
    ASSERT_NE(frame, 0u);
    ListArea a = area();
    ASSERT_NE(a.window, 0u) << log_text();
    raise(frame);
    screenshot(0, std::string("language_") + c.name);

    // A menu: the first one posted by a click on the menu bar; kept as a
    // screenshot, closed with Escape.
    std::vector<std::pair<int, int>> at;  // menu-bar entries' centres
    for (const std::string& l : log()) {
      int idx, x, y, w, hh;
      if (sscanf(l.c_str(), "menu %d %d %d %d %d", &idx, &x, &y, &w, &hh) == 5)
        at.push_back({x + w / 2, y + hh / 2});
    }
    ASSERT_GE(at.size(), 3u);
    // Posted, the menu is a mapped override-redirect window of its own;
    // such windows already on the screen before the click (another
    // client's, e.g. a frame an earlier case of this process left up) are
    // not it.
    auto popups = [&] {
      std::set<Window> up;
      Window root = DefaultRootWindow(dpy_), parent = 0, *kids = nullptr;
      unsigned n = 0;
      if (!XQueryTree(dpy_, root, &root, &parent, &kids, &n)) return up;
      for (unsigned i = 0; i < n; i++) {
        XWindowAttributes wa = {};
        if (XGetWindowAttributes(dpy_, kids[i], &wa) && wa.map_state == IsViewable &&
            wa.override_redirect && wa.width > 50 && wa.height > 50)
          up.insert(kids[i]);
      }
      if (kids) XFree(kids);
      return up;
    };
    const std::set<Window> before = popups();
    auto posted = [&] {
      for (Window w : popups())
        if (!before.count(w)) return true;
      return false;
    };
    auto quiet = [&] { return this->quiet(); };
    EXPECT_TRUE(xttest::resend_until(
        [&] {
          raise(frame);
          click(frame, at[0].first, at[0].second);
        },
        posted, "the first menu posted", quiet));
    screenshot(0, std::string("menu_") + c.name);
    xttest::output_of("xdotool key Escape");
    EXPECT_TRUE(xttest::poll_until([&] { return !posted(); }, "the first menu taken down"));

    // A dialog: Options > System..., found by its translated title; its
    // mnemonic goes once the pull-down is posted.
    Window dialog = 0;
    EXPECT_TRUE(xttest::resend_until(
        [&] {
          if (posted()) {
            xttest::output_of("xdotool key Escape");
            xttest::poll_until([&] { return !posted(); }, "a pull-down taken down");
          }
          raise(frame);
          click(frame, at[2].first, at[2].second);
          if (xttest::poll_until(posted, "the Options menu posted"))
            xttest::output_of(std::string("xdotool key ") + c.system_key);
        },
        [&] { return (dialog = window_named(iso(c.system))) != 0; },
        std::string("the system dialog titled ") + c.system, quiet));
    ASSERT_NE(dialog, 0u) << "the system dialog titled " << c.system;
    ASSERT_TRUE(xttest::poll_until([&] { return shown(dialog) && quiet(); }, "the dialog shown"));
    screenshot(dialog, std::string("dialog_") + c.name);
    EXPECT_TRUE(xttest::resend_until(
        [&] {
          int x = 0, y = 0;
          screen_pos(dialog, &x, &y);
          xttest::output_of("xdotool mousemove " + std::to_string(x + 20) + " " +
                            std::to_string(y + 20) + " key Escape");
        },
        [&] { return !shown(dialog); }, "Escape to close the dialog", quiet));

    // A law text: the first title opened with Return.
    std::string h = "cimmutato 1025 " + std::to_string(a.handle) + " 0";
    ASSERT_TRUE(key_until(a.window, XK_Return, 0, h)) << log_text();
    xttest::LogArea t = xttest::parse_area(wait_line("textarea "), "textarea");
    ASSERT_NE(t.window, 0u) << log_text();
    // Shots until the text is painted in the top of its area.
    xttest::Image img =
        screenshot_until(frame, std::string("lawtext_") + c.name, [&](const xttest::Image& i) {
          return i.foreground(t.x, t.y, t.w, t.h / 4) > 500;
        });
    EXPECT_GT(img.foreground(t.x, t.y, t.w, t.h / 4), 500) << "the law text painted";
  }
}

}  // namespace
