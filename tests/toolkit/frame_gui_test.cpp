// GUI tests of the toolkit's frame under X: the test program xttk_frameapp
// builds a frame with a small menu, accelerators and a toolbar and logs every
// message its window procedure receives. The tests drive it with xdotool,
// send it the window manager's close request and look at it with xwininfo
// and a root screenshot. Windows are found by unique titles; keys go to the
// window itself (xdotool key --window), so other GUI tests on the same
// display do not disturb these. Menu entries, their items and the toolbar's
// buttons are clicked where the program reports them, whatever width the
// face gives their labels.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "tests/support/poll_wait.h"
#include "tests/toolkit/frameapp_fixture.h"

namespace {

const std::string kApp = gui::kFrameApp;

// A rectangle the test program reported on its standard error.
struct Place {
  bool ok = false;
  int x = 0, y = 0, w = 0, h = 0;
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

class FrameGui : public gui::FrameApp {
 protected:
  // The last "<what> X Y W H" line of the program's output.
  Place reported(const std::string& what) {
    Place p;
    std::istringstream in(read_file_out());
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(what + " ", 0) == 0)
        p.ok = sscanf(line.c_str() + what.size(), "%d %d %d %d", &p.x, &p.y, &p.w, &p.h) == 4;
    return p;
  }
  int count_out(const std::string& prefix) {
    int n = 0;
    std::istringstream in(read_file_out());
    std::string line;
    while (std::getline(in, line)) n += line.rfind(prefix, 0) == 0;
    return n;
  }
  // Waits until check holds; false, with a failure saying what, when it
  // never does.
  bool out_becomes(const std::function<bool()>& check, const std::string& what) {
    return xttest::poll_until(check, what);
  }
  // Waits until the message log holds line at least `times` times.
  bool logged(const std::string& line, int times = 1) {
    return xttest::poll_until([&] { return gui::count_lines(text(), line) >= times; },
                              "the log line '" + line + "' " + std::to_string(times) + " times");
  }
  // A step of a retry loop: looks at check for up to ms, no failure.
  static bool within(const std::function<bool()>& check, int ms) {
    return xttest::detail::poll(check, ms);
  }
  // Opens pull-down `menu` by a click on its menu bar entry and clicks its
  // item `item`, each where the program says it is, until done() holds; the
  // pointer lock is held until the pull-down has gone again.
  template <class Done>
  bool pick(unsigned long w, const std::string& menu, const std::string& item, Done done) {
    std::string msg;
    Place entry;
    if (!out_becomes([&] { return (entry = reported("menubar " + menu)).ok; },
                     "the place of menu " + menu)) {
      ADD_FAILURE() << "no place reported for " << menu << "\n" << read_file_out();
      return false;
    }
    const std::string posted = "posted " + menu + " " + item + " ";
    const std::string unposted = "unposted " + menu;
    // A try waits twice as long as the one before: a click resent only
    // because the machine was slow would take the pull-down down again.
    for (int attempt = 0, ms = 3000; attempt < 5; attempt++, ms *= 2) {
      gui::PointerLock lock;
      if (done()) return true;  // what an earlier try's click did, late
      int maps = count_out(posted), unmaps = count_out(unposted);
      gui::sh("xdotool windowraise " + std::to_string(w));
      click(w, entry.cx(), entry.cy());
      if (!within([&] { return count_out(posted) > maps; }, ms)) {
        msg += "the pull-down " + menu + " did not map; ";
        continue;
      }
      Place p = reported(posted.substr(0, posted.size() - 1));
      gui::sh("xdotool mousemove " + std::to_string(p.cx()) + " " + std::to_string(p.cy()) +
              " click 1");
      // The pull-down goes down once the item's click is taken; what the
      // item does follows at the machine's pace.
      bool ok = false;
      bool taken = within([&] { return (ok = done()) || count_out(unposted) > unmaps; }, ms);
      if (ok) return true;
      if (taken) {
        if (within(done, xttest::kGuiWaitMs)) return true;
        msg += "the item " + item + " did nothing; ";
        continue;
      }
      msg += "the item " + item + " was not taken; ";
      click(w, 600, 600);  // a menu left open goes with a click beside it
      // Once the menu has let go of its grab, other tests may use the pointer.
      if (!within([&] { return (ok = done()) || count_out(unposted) > unmaps || done_exited(); },
                  xttest::kGuiWaitMs))
        msg += "the pull-down stayed; ";
      if (ok) return true;
    }
    ADD_FAILURE() << msg;
    return false;
  }
  bool pick_line(unsigned long w, const std::string& menu, const std::string& item,
                 const std::string& line, int times) {
    return pick(w, menu, item, [&] { return gui::count_lines(text(), line) >= times; });
  }
  // Window w is no longer a child of the root window.
  static bool reparented(unsigned long w) {
    std::unique_ptr<::Display, int (*)(::Display*)> d(XOpenDisplay(nullptr), XCloseDisplay);
    if (!d) return false;
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d.get(), w, &root, &parent, &kids, &n)) return false;
    if (kids) XFree(kids);
    return parent != root;
  }
  // The program has ended (its menus with it).
  bool done_exited() { return app > 0 && kill(app, 0) != 0; }
};

TEST_F(FrameGui, StartSequenceSendsCreateStartedInit) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << gui::read_file(out);
  ASSERT_TRUE(logged("msg 1051 0 0"));
  EXPECT_EQ("color_init\nmsg 1052 0 0\nInitClipboard\nInitPrinting\nInitExternalApplications\n"
            "InitFontServer\nmsg 1056 0 0\nmsg 1051 0 0\n",
            text());
  std::string o = gui::read_file(out);
  EXPECT_NE(std::string::npos, o.find("Application init ... Done\nFontSelector setup ... Done\n"));
}

TEST_F(FrameGui, MenuItemAndAcceleratorSendCommand) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  // File > Open by the pointer: the pull-down opens under "File".
  EXPECT_TRUE(pick_line(w, "File", "Open", "msg 273 101 0", 1)) << text();
  // Its accelerator Ctrl+O, sent to the frame's window.
  ctrl_key(w, XK_o);
  EXPECT_TRUE(logged("msg 273 101 0", 2)) << text();
  ctrl_key(w, XK_n);
  EXPECT_TRUE(logged("msg 273 301 0")) << text();
}

// A pull-down's items are made when it is first posted; until then its
// accelerators work as they do after (and not while their item is grey),
// and an item the program adds to it shows when it is posted.
TEST_F(FrameGui, MenuNeverPostedKeepsItsAcceleratorsAndTakesNewItems) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  ctrl_key(w, XK_o);
  EXPECT_TRUE(logged("msg 273 101 0")) << text();
  ASSERT_TRUE(pick_line(w, "Window", "Grey_open", "msg 273 306 0", 1)) << text();
  ctrl_key(w, XK_o);
  ctrl_key(w, XK_n);  // keys arrive in order: once this one ran, Ctrl+O was taken
  ASSERT_TRUE(logged("msg 273 301 0")) << text();
  EXPECT_EQ(1, gui::count_lines(text(), "msg 273 101 0")) << "the grey item's accelerator ran";
  ASSERT_TRUE(pick_line(w, "Window", "Add_to_File", "msg 273 312 0", 1)) << text();
  EXPECT_TRUE(pick_line(w, "File", "Added", "msg 273 313 0", 1)) << text();
}

TEST_F(FrameGui, TopLevelLeafIsAOneItemMenu) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  // "Help", a leaf of the menu bar, opens a menu holding itself.
  EXPECT_TRUE(pick_line(w, "Help", "Help", "msg 273 103 0", 1)) << text();
}

// Alt with a menu bar entry's underlined letter, as a user types it through
// the X server (the pointer over the frame gives it the keyboard: no window
// manager here), posts the entry's pull-down; the item's letter then runs
// it. Motif posts on the letter's release while Alt is still down, so the
// letter is let go before Alt (xdotool's "key alt+f" lets go of Alt first
// and posts nothing).
TEST_F(FrameGui, AltWithTheUnderlinedLetterPostsThePullDown) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  gui::PointerLock lock;
  gui::sh("xdotool windowraise " + std::to_string(w));
  gui::sh("xdotool mousemove --window " + std::to_string(w) + " 300 300");
  const std::string posted = "posted File Open ";
  bool shown = false;
  for (int attempt = 0, ms = 3000; attempt < 5 && !shown; attempt++, ms *= 2) {
    int maps = count_out(posted);
    gui::sh("xdotool keydown Alt_L keydown f keyup f keyup Alt_L");
    shown = within([&] { return count_out(posted) > maps; }, ms);
  }
  ASSERT_TRUE(shown) << "the pull-down File mapped\n" << read_file_out();
  int unmaps = count_out("unposted File");
  gui::sh("xdotool key o");
  EXPECT_TRUE(logged("msg 273 101 0")) << text();
  EXPECT_TRUE(out_becomes([&] { return count_out("unposted File") > unmaps; }, "File unposted"))
      << "the pull-down went\n" << read_file_out();
}

TEST_F(FrameGui, ToolbarButtonSendsCommand) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  // "Tool A", first in the toolbar under the menu bar
  Place tool;
  ASSERT_TRUE(out_becomes([&] { return (tool = reported("toolbar Tool_A")).ok; },
                          "the place of Tool_A"))
      << read_file_out();
  bool done = click_until(w, tool.cx(), tool.cy(),
                          [&] { return gui::count_lines(text(), "msg 273 201 0") >= 1; });
  EXPECT_TRUE(done) << text();
}

TEST_F(FrameGui, PostedMessageArrivesAfterTheHandler) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  ctrl_key(w, XK_p);
  ASSERT_TRUE(logged("msg 273 311 0")) << text();
  std::string t = text();
  EXPECT_LT(t.find("posted\n"), t.find("msg 273 311 0"));
}

TEST_F(FrameGui, CreateAnsweredMinusTwoAbandonsTheStart) {
  std::vector<std::string> args{kApp, log, title, "--veto"};
  app = gui::spawn(args, out);
  int status = 0;
  ASSERT_TRUE(gui::wait_exit(app, xttest::kGuiWaitMs, &status));
  app = 0;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(3, WEXITSTATUS(status));  // CreateAppl returned -2
  EXPECT_EQ("color_init\nmsg 1052 0 0\nCreateAppl -2\n", text());
}

TEST_F(FrameGui, FrameIsFiftyPixelsSmallerThanTheScreen) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  int sw, sh;
  gui::screen_size(&sw, &sh);
  EXPECT_EQ(sw - 50, gui::wininfo(w, "Width"));
  EXPECT_EQ(sh - 50, gui::wininfo(w, "Height"));
  std::string png = dir.path() + "/screen.png";
  int fx = gui::wininfo(w, "Absolute upper-left X"), fy = gui::wininfo(w, "Absolute upper-left Y");
  auto pixel = [&](int x, int y) {
    return gui::sh("convert " + png + " -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                   " -colorspace sRGB -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:");
  };
  {
    gui::PointerLock lock;  // no other test's frame raised over ours meanwhile
    gui::sh("xdotool windowraise " + std::to_string(w));
    // Shots until the raised frame has repainted its menu bar.
    xttest::poll_until(
        [&] {
          gui::sh("xwd -root | convert xwd:- png:" + png);
          return pixel(fx + sw - 50 - 6, fy + 10) == "211,211,211";
        },
        "the raised frame's menu bar painted");
  }
  EXPECT_EQ(std::to_string(sw) + " " + std::to_string(sh),
            gui::sh("convert " + png + " -format '%w %h' info:"));
  // The menu bar runs to the frame's right edge in the fallback grey.
  EXPECT_EQ("211,211,211", pixel(fx + sw - 50 - 6, fy + 10));
  EXPECT_EQ("211,211,211", pixel(fx + (sw - 50) / 2, fy + 10));
}

TEST_F(FrameGui, CloseRequestUnderMwmEndsWithStatusZero) {
  // A window manager started here reparents every frame on the display; no
  // pointer test of ours runs meanwhile.
  gui::PointerLock lock;
  pid_t wm = 0;
  if (!gui::window_manager_running()) wm = gui::spawn({"mwm"}, dir.path() + "/mwm.out");
  struct StopWm {
    pid_t pid;
    ~StopWm() { gui::stop_window_manager(pid); }
  } stop_wm{wm};
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  // The close request comes from the window manager once it has taken the
  // frame in (reparented it into its decoration). Probing for a window
  // manager by taking the root window's redirect would race mwm's own.
  ASSERT_TRUE(xttest::poll_until([&] { return reparented(w); }, "mwm to reparent the frame"))
      << gui::read_file(dir.path() + "/mwm.out");
  ASSERT_TRUE(gui::send_delete_window(w));
  int status = -1;
  bool ended = gui::wait_exit(app, xttest::kGuiWaitMs, &status);
  if (ended) app = 0;
  ASSERT_TRUE(ended) << text();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(0, WEXITSTATUS(status)) << gui::read_file(out);
  EXPECT_EQ(1, gui::count_lines(text(), "msg 1053 0 0"));
  std::string t = text();
  EXPECT_LT(t.find("msg 1053 0 0"), t.find("ResetFontServer\ncolor_done\n"));
}

TEST_F(FrameGui, ExitCommandClosesOnceAndEndsWithStatusZero) {
  unsigned long w = start();
  ASSERT_NE(0u, w) << read_file_out();
  ASSERT_TRUE(logged("msg 1051 0 0"));
  // File > Exit: CloseAppl
  int status = -1;
  bool ended = pick(w, "File", "Exit", [&] { return gui::wait_exit(app, 0, &status); });
  ASSERT_TRUE(ended) << text();
  app = 0;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << gui::read_file(out);
  EXPECT_EQ(1, gui::count_lines(text(), "msg 1053 0 0"));
  // The application's close handling runs before the resources go.
  std::string t = text();
  ASSERT_NE(std::string::npos, t.find("ResetFontServer\ncolor_done\n")) << t;
  EXPECT_LT(t.find("msg 1053 0 0"), t.find("ResetFontServer\ncolor_done\n"));
}

}  // namespace
