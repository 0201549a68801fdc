// GUI tests of the menus and of input that outlives its moment, with keys
// and clicks through the X server (xdotool, to the window under the
// pointer: the test display has no window manager): the menu bar's letters
// post their menus in Hungarian, in English and in German, each chosen in
// the system options with real keys; a quick click of the third button
// leaves the title index's popup menu posted for the keys; a law text
// closed while its windows keep receiving events (exposures, motion) lets
// the program answer the next key; an auto-scroll in the title index ends
// with its button, also one released while a law text opens, and a menu
// then opens with the mouse. The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::output_of;
using xttest::poll_until;
using xttest::resend_until;

class GuiMenuInput : public xttest::ProgramTest {
 protected:
  void real_key(const std::string& keys) { output_of("xdotool key --delay 80 " + keys); }
  // Alt+letter as a user types it: Alt held down, the letter, Alt let go.
  void alt_key(char letter) {
    output_of(std::string("xdotool keydown Alt_L key ") + letter + " keyup Alt_L");
  }
  void point_at(int x, int y) {
    output_of("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
  }
  // Starts /S with the given settings file and waits for the frame and the
  // title index; the pointer is put over the index so that keys reach the
  // frame.
  ::testing::AssertionResult start_at_index(Window* frame, xttest::LogArea* list) {
    start({"/S"});
    *frame = find_frame();
    if (!*frame) return ::testing::AssertionFailure() << "no frame\n" << output();
    *list = xttest::parse_area(wait_line("listarea "), "listarea");
    if (!list->window) return ::testing::AssertionFailure() << "no title index\n" << log_text();
    raise(*frame);
    point_at(list->x + list->w / 2, list->y + list->h / 2);
    return ::testing::AssertionSuccess();
  }
  // Alt+letter through the X server posts a menu of the bar (a pull-down
  // logs its items once it is on the screen); Escape takes it down again.
  bool letter_posts(const xttest::LogArea& list, char letter) {
    size_t from = log().size();
    std::string key = std::string("alt+") + letter;
    bool posted = resend_until(
        [&] {
          point_at(list.x + list.w / 2, list.y + list.h / 2);
          alt_key(letter);
        },
        [&] { return !logged("menupost ", from).empty(); }, "a menu posted by " + key,
        [&] { return quiet(); });
    resend_until([&] { real_key("Escape Escape"); },
                 [&] { return xttest::popups(dpy_).empty() || quiet(); }, "the menu taken down",
                 [&] { return quiet(); });
    poll_until([&] { return quiet(); }, "the program quiet after " + key);
    return posted;
  }
  // A shown dialog of the frame (transient for it), 0 when none.
  Window transient_of(Window frame) {
    for (const std::string& id :
         xttest::lines_of(output_of("xdotool search --onlyvisible --name '.'"))) {
      Window w = (Window)strtoul(id.c_str(), nullptr, 10), of = 0;
      XErrorHandler old = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
      Status got = w ? XGetTransientForHint(dpy_, w, &of) : 0;
      XSync(dpy_, False);
      XSetErrorHandler(old);
      if (got && of == frame) return w;
    }
    return 0;
  }
  // The system options (the fourth item of the menu under Alt+`menu`, all
  // through the X server), the language moved with `keys` in its list, OK.
  bool choose_language(Window frame, const xttest::LogArea& list, char menu,
                       const std::string& keys) {
    size_t from = log().size();
    if (!xttest::menu_until(
            dpy_,
            [&] {
              point_at(list.x + list.w / 2, list.y + list.h / 2);
              alt_key(menu);
            },
            [&] { real_key("Down Down Down Return"); }, [&] { real_key("Escape Escape"); },
            [&] { return !logged("273 1064", from).empty(); }, "the system options from the menu",
            [&] { return quiet(); }))
      return false;
    Window dlg = 0;
    if (!poll_until([&] { return (dlg = transient_of(frame)) != 0 && shown(dlg) && quiet(); },
                    "the system options shown"))
      return false;
    // The language box (232 at 70,129, 100 x 12 of 250 x 190): its list,
    // the language, then the dialog's OK with Return.
    click_units(dlg, 120, 135, 250, 190);
    if (!poll_until([&] { return quiet(); }, "the language list posted")) return false;
    real_key(keys + " Return");
    if (!poll_until([&] { return quiet(); }, "the language chosen")) return false;
    bool gone = resend_until_gone(
        dlg,
        [&] {
          int x = 0, y = 0;
          if (!shown(dlg)) return;
          raise(dlg);
          screen_pos(dlg, &x, &y);
          point_at(x + 20, y + 20);
          real_key("Return");
        },
        "the system options answered");
    raise(frame);
    return gone && poll_until([&] { return quiet(); }, "the options applied");
  }
};

// Each language's menu-bar letters post their menus, also after a switch:
// the new bar's keys used to go with the old bar (English lost F, E and S,
// German all but D and B, Hungarian back again S).
TEST_F(GuiMenuInput, MenuBarLettersPostTheirMenusInEveryLanguage) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  Window frame = 0;
  xttest::LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  struct Language {
    const char* name;
    const char* letters;  // the bar's, as the menu file gives them
    char options;         // the letter of the menu holding the system options
    const char* to_next;  // the keys moving the language list to the next one
  };
  const std::vector<Language> languages = {
      {"Hungarian", "fbczkas", 'b', "Down"},
      {"English", "feotxswh", 'o', "Down"},
      {"German", "dbotxsfh", 'o', "Up Up"},
      {"Hungarian again", "fbczkas", 'b', ""},
  };
  for (size_t i = 0; i < languages.size(); i++) {
    const Language& l = languages[i];
    for (const char* p = l.letters; *p; p++)
      EXPECT_TRUE(letter_posts(list, *p)) << l.name << ": Alt+" << *p << "\n" << log_text();
    if (i + 1 < languages.size()) {
      ASSERT_TRUE(choose_language(frame, list, l.options, l.to_next))
          << "from " << l.name << "\n" << log_text();
    }
  }
}

// A click of the third button (press and release at once) posts the title
// index's popup menu and leaves it posted, its first item highlighted for
// the keys: Return then chooses it.
TEST_F(GuiMenuInput, AQuickRightClickLeavesThePopupMenuPosted) {
  Window frame = 0;
  xttest::LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  const std::set<Window> base = xttest::popups(dpy_);
  Window menu = 0;
  ASSERT_TRUE(resend_until(
      [&] {
        output_of("xdotool mousemove " + std::to_string(list.x + 100) + " " +
                  std::to_string(list.y + 40) + " click 3");
        xttest::popup_or_quiet(dpy_, base, [&] { return quiet(); });
      },
      [&] { return quiet() && (menu = xttest::new_popup(dpy_, base)) != 0; },
      "the popup menu posted by a click, once the program is quiet", [&] { return quiet(); }))
      << log_text();
  screenshot(0, "clicked");
  // Still there once the release has long been handled.
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the program quiet"));
  EXPECT_NE(xttest::new_popup(dpy_, base), 0u) << "the popup stays posted";
  size_t from = log().size();
  real_key("Return");
  EXPECT_TRUE(poll_until([&] { return !logged("273 ", from).empty(); },
                         "the popup's first item chosen with Return"))
      << log_text();
  EXPECT_TRUE(xttest::wait_popups_gone(dpy_, base));
}

// A law text closed (Ctrl+F4) while another client keeps sending its
// windows exposures and pointer motion, and a burst of events for the title
// index arrives meanwhile: the close returns and the program answers the
// next key in the title index. Reading the child's events until none came
// any more never ended while they kept coming (each look went through all
// that was queued).
TEST_F(GuiMenuInput, AChildClosedWhileItsWindowsKeepReceivingEventsLetsTheProgramGoOn) {
  Window frame = 0;
  int slot = 0;
  xttest::LogArea text = open_title_row(1, &frame, &slot);
  ASSERT_NE(text.window, 0u) << log_text();
  xttest::LogArea list = xttest::parse_area(logged("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the law text shown"));

  XErrorHandler old = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  std::atomic<bool> flooding{true};
  std::atomic<long> sent{0};
  std::vector<std::thread> floods;
  // Two streams, as fast as they go one event at a time: exposures and
  // pointer motion.
  for (int k = 0; k < 2; k++)
    floods.emplace_back([&, k] {
      ::Display* d = XOpenDisplay(xttest::program_display().name().c_str());
      if (!d) return;
      while (flooding) {
        XEvent ev = {};
        if (k == 1) {
          ev.xmotion.type = MotionNotify;
          ev.xmotion.window = text.window;
          ev.xmotion.root = DefaultRootWindow(d);
          ev.xmotion.x = 10;
          ev.xmotion.y = 10;
          ev.xmotion.same_screen = True;
          XSendEvent(d, text.window, False, PointerMotionMask, &ev);
        } else {
          ev.xexpose.type = Expose;
          ev.xexpose.window = text.window;
          ev.xexpose.width = 20;
          ev.xexpose.height = 20;
          XSendEvent(d, text.window, False, ExposureMask, &ev);
        }
        ++sent;
        XSync(d, False);
      }
      XSync(d, False);
      XCloseDisplay(d);
    });
  poll_until([&] { return sent > 200; }, "the events flowing");
  size_t from = log().size();
  send_key(frame, XK_F4, ControlMask);
  XSync(dpy_, False);
  // Events for the title index land while the close is handled: the
  // program has them queued when it lets go of the law text's events.
  ::Display* other = XOpenDisplay(xttest::program_display().name().c_str());
  ASSERT_NE(other, nullptr);
  Atom nothing = XInternAtom(other, "XT_TEST_NOTHING", False);
  for (int i = 0; i < 30000; i++) {
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = list.window;
    ev.xclient.message_type = nothing;
    ev.xclient.format = 32;
    XSendEvent(other, list.window, False, NoEventMask, &ev);
  }
  XSync(other, False);
  XCloseDisplay(other);
  bool closed = poll_until([&] { return !logged("273 1073", from).empty(); }, "the close chosen");
  // The next key in the title index is answered while the events go on.
  std::string moved = "cimmutato 1027 " + std::to_string(list.handle) + " ";
  bool answered = poll_until(
      [&] {
        send_key(list.window, XK_Down);
        return !logged(moved, from).empty();
      },
      "the title index answering Down after the close");
  flooding = false;
  for (std::thread& t : floods) t.join();
  XSetErrorHandler(old);
  EXPECT_TRUE(closed) << log_text();
  EXPECT_TRUE(answered) << log_text();
  EXPECT_TRUE(poll_until([&] { return quiet(); }, "the program quiet once the events stop"));
  EXPECT_EQ(output().find("ERROR: AddressSanitizer"), std::string::npos) << output();
}

// An auto-scroll (a row dragged below the title index, its 10 ms timer
// moving the rows) ends with its button's release: the program falls quiet
// and a menu then opens with the mouse.
TEST_F(GuiMenuInput, AnAutoScrollEndsWithItsButtonAndAMenuThenOpensWithTheMouse) {
  Window frame = 0;
  xttest::LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the title index shown"));
  std::string moved = "cimmutato 1027 " + std::to_string(list.handle) + " ";
  size_t from = log().size();
  // Press on the second row, out below the list: the list scrolls.
  output_of("xdotool mousemove " + std::to_string(list.x + 60) + " " + std::to_string(list.y + 30) +
            " mousedown 1 mousemove " + std::to_string(list.x + 60) + " " +
            std::to_string(list.y + list.h + 20));
  bool scrolling = poll_until([&] { return !logged(moved, from).empty(); }, "the list scrolling");
  // The release, and the program must stop scrolling and go quiet.
  output_of("xdotool mouseup 1");
  EXPECT_TRUE(scrolling) << log_text();
  EXPECT_TRUE(poll_until([&] { return quiet(); }, "the program quiet after the release"));
  // A menu of the bar opens with a click on its entry.
  std::string entry = logged("menu 0 ");
  int index = -1, x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(sscanf(entry.c_str(), "menu %d %d %d %d %d", &index, &x, &y, &w, &h), 5) << log_text();
  const std::set<Window> base = xttest::popups(dpy_);
  size_t before = log().size();
  EXPECT_TRUE(resend_until([&] { click(0, x + w / 2, y + h / 2); },
                           [&] { return !logged("menupost ", before).empty(); },
                           "the file menu posted by a click", [&] { return quiet(); }))
      << log_text();
  real_key("Escape");
  EXPECT_TRUE(xttest::wait_popups_gone(dpy_, base));
}

// The button of an auto-scroll goes up while a law text opens (Return on
// the current row, the engine's waits reading the events meanwhile): the
// release is not lost there, the scrolling ends and the program falls
// quiet; a menu then opens with the mouse.
TEST_F(GuiMenuInput, AnAutoScrollReleasedWhileALawTextOpensEnds) {
  Window frame = 0;
  xttest::LogArea list;
  ASSERT_TRUE(start_at_index(&frame, &list));
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the title index shown"));
  std::string moved = "cimmutato 1027 " + std::to_string(list.handle) + " ";
  size_t from = log().size();
  output_of("xdotool mousemove " + std::to_string(list.x + 60) + " " + std::to_string(list.y + 30) +
            " mousedown 1 mousemove " + std::to_string(list.x + 60) + " " +
            std::to_string(list.y + list.h + 20));
  ASSERT_TRUE(poll_until([&] { return !logged(moved, from).empty(); }, "the list scrolling"))
      << log_text();
  // Return and the release at once: the release arrives while the text
  // opens.
  size_t opening = log().size();
  output_of("xdotool key Return mouseup 1");
  EXPECT_FALSE(wait_line_from("opentext ", opening).empty()) << log_text();
  EXPECT_TRUE(poll_until([&] { return quiet(); }, "the program quiet after the release"));
  std::string entry = logged("menu 0 ");
  int index = -1, x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(sscanf(entry.c_str(), "menu %d %d %d %d %d", &index, &x, &y, &w, &h), 5) << log_text();
  const std::set<Window> base = xttest::popups(dpy_);
  size_t before = log().size();
  EXPECT_TRUE(resend_until([&] { click(0, x + w / 2, y + h / 2); },
                           [&] { return !logged("menupost ", before).empty(); },
                           "the file menu posted by a click", [&] { return quiet(); }))
      << log_text();
  real_key("Escape");
  EXPECT_TRUE(xttest::wait_popups_gone(dpy_, base));
}

}  // namespace
