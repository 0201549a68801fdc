// GUI tests of the program's start under X (the display in $DISPLAY, else a
// private Xvfb): xtavorin /S on a sample installation shows its frame 50
// pixels smaller than the screen with the registry's caption, the Hungarian
// menu bar, the toolbar and the status line; a click on a menu item and an
// accelerator each reach the dispatcher as message 273 with the item's
// command id; the exit command's question box answers with its buttons; the
// window manager's close request ends the program with status 0 after the
// close messages; without a registry the program stops with a message.
// Windows are found by a caption unique to each test, so tests may share
// the display with others.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/apptext.h"
#include "tests/app/app_test_util.h"
#include "tests/support/app_install.h"
#include "tests/support/xserver.h"

namespace {

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

xttest::TestDisplay& display() {
  static xttest::TestDisplay d("1280x1024x24");
  return d;
}

std::string output_of(const std::string& cmd) {
  std::string out;
  FILE* p = popen(("DISPLAY=" + display().name() + " " + cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find('\n', i);
    if (j == std::string::npos) j = s.size();
    v.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return v;
}

class GuiStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display().name().empty()) << "no X display";
    ASSERT_TRUE(inst_.ok());
    title_ = "Tavorin GUI " + std::to_string(getpid()) + " " +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(inst_.set_title(title_));
    logpath_ = tmp_.file("testlog");
    outpath_ = tmp_.file("out");
    dpy_ = XOpenDisplay(display().name().c_str());
    ASSERT_NE(dpy_, nullptr);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (dpy_) XCloseDisplay(dpy_);
  }

  void start(const std::vector<std::string>& args) {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(inst_.root().c_str()) != 0) _exit(126);
      setenv("DISPLAY", display().name().c_str(), 1);
      setenv("XT_TESTLOG", logpath_.c_str(), 1);
      int fd = open(outpath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      std::vector<char*> argv = {(char*)"./xtavorin"};
      for (const std::string& a : args) argv.push_back((char*)a.c_str());
      argv.push_back(nullptr);
      execv("./xtavorin", argv.data());
      _exit(127);
    }
  }
  // Waits for the program to end; its exit status, or -1 on time-out.
  int wait_exit(int ms) {
    for (int t = 0; t < ms; t += 50) {
      int st;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
      sleep_ms(50);
    }
    return -1;
  }
  Window find(const std::string& name, int ms = 15000) {
    for (int t = 0; t < ms; t += 100) {
      std::string out = output_of("xdotool search --name '^" + name + "$'");
      if (!out.empty()) return (Window)strtoul(out.c_str(), nullptr, 10);
      sleep_ms(100);
    }
    return 0;
  }
  std::vector<std::string> log() { return lines_of(read_file(logpath_)); }
  bool log_has(const std::string& line, int ms = 5000) {
    for (int t = 0; t < ms; t += 50) {
      for (const std::string& l : log())
        if (l == line) return true;
      sleep_ms(50);
    }
    return false;
  }
  // Waits until the frame's state is in the log (written after 1051).
  bool wait_started(int ms = 15000) {
    for (int t = 0; t < ms; t += 100) {
      for (const std::string& l : log())
        if (l.rfind("status ", 0) == 0) return true;
      sleep_ms(100);
    }
    return false;
  }
  struct Menu {
    int x = 0, y = 0, w = 0, h = 0;
    std::string label;
  };
  std::vector<Menu> menus() {
    std::vector<Menu> v;
    for (const std::string& l : log()) {
      Menu m;
      int idx, used = 0;
      if (sscanf(l.c_str(), "menu %d %d %d %d %d %n", &idx, &m.x, &m.y, &m.w, &m.h, &used) >= 5) {
        m.label = l.substr(used);
        v.push_back(m);
      }
    }
    return v;
  }
  void click(Window w, int x, int y) {
    output_of("xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(x) +
              " " + std::to_string(y) + " click 1");
  }
  // Takes a screenshot of window w and checks the frame's look; "" when it
  // holds, else what is wrong.
  std::string check_screenshot(Window w, int width, int height, int bary, int barh, int sy,
                               int sh) {
    std::string ppm = tmp_.file("f.ppm");
    std::string cmd = "xwd -silent -display " + display().name() + " -id " +
                      std::to_string(w) + " | convert xwd:- " + ppm;
    if (system(cmd.c_str()) != 0) return "xwd failed";
    std::string img = read_file(ppm);
    // PPM header: "P6", width, height, maximum, each after blanks or
    // comment lines, then one blank before the pixels.
    if (img.compare(0, 2, "P6") != 0) return "not a PPM image";
    std::vector<int> head;
    size_t off = 2;
    while (head.size() < 3 && off < img.size()) {
      if (img[off] == '#') {
        off = img.find('\n', off);
      } else if (isspace((unsigned char)img[off])) {
        off++;
      } else {
        size_t end = off;
        while (end < img.size() && isdigit((unsigned char)img[end])) end++;
        head.push_back(atoi(img.substr(off, end - off).c_str()));
        off = end;
      }
    }
    off += 1;
    if (head.size() != 3 || head[2] != 255) return "bad PPM header";
    int pw = head[0], ph = head[1];
    if (pw != width || ph != height) return "screenshot size differs from the frame's";
    if (img.size() < off + (size_t)pw * ph * 3) return "short image";
    auto pixel = [&](int x, int y) {
      size_t p = off + ((size_t)y * pw + x) * 3;
      return (unsigned char)img[p] + 256 * (unsigned char)img[p + 1] +
             65536 * (unsigned char)img[p + 2];
    };
    auto colours_in_rows = [&](int y0, int y1, int margin) {
      std::vector<int> seen;
      for (int y = y0; y < y1; y++)
        for (int x = margin; x < pw - margin; x += 2) {
          int c = pixel(x, y);
          if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
      return seen.size();
    };
    if (colours_in_rows(bary, bary + barh, 0) < 2) return "no menu bar labels";
    int toolbar_top = bary + barh + 2;
    if (colours_in_rows(toolbar_top, toolbar_top + 20, 0) < 2) return "no toolbar buttons";
    // /S opens database 1: its title index fills part of the work area.
    if (colours_in_rows(ph / 2, ph / 2 + 20, 20) < 2) return "no title index in the work area";
    if (colours_in_rows(sy, sy + sh, 0) < 2) return "no status line fields";
    return "";
  }
  // True while window w exists and is mapped.
  bool shown(Window w) {
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes a = {};
    Status ok = XGetWindowAttributes(dpy_, w, &a);
    XSync(dpy_, False);
    XSetErrorHandler(old);
    return ok && a.map_state == IsViewable;
  }
  // Sends a key press and release straight to window w (never through the
  // pointer or the keyboard focus, which other tests move), until the
  // dispatcher logs `line`.
  bool key_until(Window w, KeySym sym, unsigned state, const std::string& line) {
    for (int attempt = 0; attempt < 5; attempt++) {
      send_key(w, sym, state);
      if (log_has(line, 2000)) return true;
    }
    return false;
  }
  void send_key(Window w, KeySym sym, unsigned state) {
    XEvent ev = {};
    ev.xkey.type = KeyPress;
    ev.xkey.display = dpy_;
    ev.xkey.window = w;
    ev.xkey.root = DefaultRootWindow(dpy_);
    ev.xkey.time = CurrentTime;
    ev.xkey.same_screen = True;
    ev.xkey.state = state;
    ev.xkey.keycode = XKeysymToKeycode(dpy_, sym);
    XSendEvent(dpy_, w, True, KeyPressMask, &ev);
    ev.xkey.type = KeyRelease;
    XSendEvent(dpy_, w, True, KeyReleaseMask, &ev);
    XFlush(dpy_);
  }
  void raise(Window w) {
    output_of("xdotool windowraise " + std::to_string(w));
    sleep_ms(200);
  }
  void send_delete(Window w) {
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &ev);
    XFlush(dpy_);
  }

  xtinst::Install inst_{true};
  TempDir tmp_;
  std::string title_, logpath_, outpath_;
  Display* dpy_ = nullptr;
  pid_t pid_ = -1;
};

TEST_F(GuiStart, FrameShowsMenusToolbarAndStatusLine) {
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << read_file(outpath_);
  ASSERT_TRUE(wait_started());
  int sw = DisplayWidth(dpy_, DefaultScreen(dpy_));
  int sh = DisplayHeight(dpy_, DefaultScreen(dpy_));
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(dpy_, w, &a));
  EXPECT_EQ(a.width, sw - 50);
  EXPECT_EQ(a.height, sh - 50);
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(dpy_, w, &name));
  EXPECT_EQ(std::string(name), title_);
  XFree(name);

  // The start of /S: the frame's messages in order, the title index of
  // database 1 opened between the start actions and the init.
  std::vector<std::string> l = log();
  std::vector<std::string> frame;
  for (const std::string& s : l)
    if (s == "1052 0" || s == "1056 0" || s == "1051 0") frame.push_back(s);
  EXPECT_EQ(frame, (std::vector<std::string>{"1052 0", "1056 0", "1051 0"}));
  EXPECT_TRUE(log_has("cimmut_open 0 0")) << "database 1's title index opened";
  EXPECT_TRUE(log_has("frame " + std::to_string(sw - 50) + " " + std::to_string(sh - 50)));

  // The Hungarian menu bar (labels in ISO-8859-2, two spaces before).
  std::vector<std::string> want = {"Fájl", "Szerkesztés", "Beállítások", "Címmutató",
                                   "Szöveg", "Keresés", "Ablak", "Súgó"};
  std::vector<Menu> m = menus();
  ASSERT_EQ(m.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    char iso[64];
    apptext_display(want[i].c_str(), iso, sizeof iso);
    std::string label = m[i].label;
    label.erase(0, label.find_first_not_of(' '));
    label.erase(label.find_last_not_of(' ') + 1);
    EXPECT_EQ(label, iso) << i;
    EXPECT_GT(m[i].w, 0);
    if (i) {
      EXPECT_GT(m[i].x, m[i - 1].x) << "entries side by side";
    }
  }

  int tools = 0, status = 0, sy = 0, shh = 0;
  for (const std::string& s : l) {
    sscanf(s.c_str(), "toolbar %d", &tools);
    sscanf(s.c_str(), "status %d %d %d", &status, &sy, &shh);
  }
  EXPECT_GE(tools, 17) << "the registry's buttons and spacers";
  EXPECT_EQ(status, 1);
  EXPECT_GT(shh, 0);
  EXPECT_GT(sy, a.height / 2) << "the status line lies at the bottom";
  EXPECT_LE(sy + shh, a.height);

  // Screenshot of the frame: rows of the menu bar and toolbar carry text,
  // the work area shows the opened title index, the status line its fields. On a
  // shared display another test's window may cover ours while the shot is
  // taken: raise it and take another.
  std::string problem = "no screenshot";
  for (int attempt = 0; attempt < 10 && !problem.empty(); attempt++) {
    raise(w);
    problem = check_screenshot(w, a.width, a.height, m[0].y, m[0].h, sy, shh);
  }
  EXPECT_EQ(problem, "");
}

TEST_F(GuiStart, MenuClickAndAcceleratorSendTheirCommands) {
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << read_file(outpath_);
  ASSERT_TRUE(wait_started());
  std::vector<Menu> m = menus();
  ASSERT_EQ(m.size(), 8u);
  // "Súgó", then its first item "Tartalom" (command 1080).
  // Other tests' frames may cover ours on a shared display: raise it and
  // try again while the click went elsewhere.
  const Menu& help = m[7];
  bool sent = false;
  for (int attempt = 0; attempt < 10 && !sent; attempt++) {
    raise(w);
    click(w, help.x + help.w / 2, help.y + help.h / 2);
    sleep_ms(500);
    click(w, help.x + 25, help.y + help.h + 12);
    sent = log_has("273 1080", 1500);
  }
  EXPECT_TRUE(sent) << read_file(logpath_);
  // Ctrl+F6: next window (command 1074).
  EXPECT_TRUE(key_until(w, XK_F6, ControlMask, "273 1074")) << read_file(logpath_);
}

TEST_F(GuiStart, WindowManagerCloseEndsWithStatusZero) {
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << read_file(outpath_);
  ASSERT_TRUE(wait_started());
  send_delete(w);
  EXPECT_EQ(wait_exit(15000), 0) << read_file(outpath_);
  std::vector<std::string> l = log();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "1053 0");
  EXPECT_EQ(l.back(), "1054 0");
}

TEST_F(GuiStart, ExitQuestionBoxAnswersWithItsButtons) {
  start({});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << read_file(outpath_);
  ASSERT_TRUE(wait_started());
  std::vector<Menu> m = menus();
  ASSERT_EQ(m.size(), 8u);
  // Alt+F4 is the exit command; its box asks, "Nem" and the window
  // manager's close keep the program, "Igen" ends it.
  // The box is the "Figyelem" window that belongs to our frame.
  auto find_box_now = [&]() -> Window {
    for (const std::string& id : lines_of(output_of("xdotool search --name '^Figyelem$'"))) {
      Window b = (Window)strtoul(id.c_str(), nullptr, 10);
      Window owner = 0;
      if (b && XGetTransientForHint(dpy_, b, &owner) && owner == w) return b;
    }
    return 0;
  };
  auto find_box = [&]() -> Window {
    for (int t = 0; t < 10000; t += 100) {
      if (Window b = find_box_now()) return b;
      sleep_ms(100);
    }
    return 0;
  };
  ASSERT_TRUE(key_until(w, XK_F4, Mod1Mask, "273 1009"));
  Window b = find_box();
  ASSERT_NE(b, 0u) << "the question box of the exit command";
  // A click may land on another test's window covering the box: raise the
  // box and click again while it is still there.
  auto press = [&](Window box, int x) {
    for (int attempt = 0; attempt < 10 && shown(box); attempt++) {
      raise(box);
      click(box, x, 65 * 2 + 15);
      for (int t = 0; t < 1500 && shown(box); t += 100) sleep_ms(100);
    }
  };
  press(b, 115 * 2 + 45);  // "Nem"
  EXPECT_FALSE(shown(b));
  EXPECT_EQ(wait_exit(500), -1) << "No keeps the program running";
  // The window manager's close answers "Vissza", which keeps it too.
  auto ask_again = [&]() {
    size_t before = log().size();
    for (int attempt = 0; attempt < 5 && log().size() == before; attempt++) {
      send_key(w, XK_F4, Mod1Mask);
      for (int t = 0; t < 2000 && log().size() == before; t += 100) sleep_ms(100);
    }
    return find_box();
  };
  b = ask_again();
  ASSERT_NE(b, 0u);
  send_delete(b);
  for (int t = 0; t < 5000 && shown(b); t += 100) sleep_ms(100);
  EXPECT_FALSE(shown(b));
  EXPECT_EQ(wait_exit(500), -1) << "the close keeps the program running";
  b = ask_again();
  ASSERT_NE(b, 0u);
  press(b, 40 * 2 + 45);  // "Igen"
  EXPECT_EQ(wait_exit(15000), 0) << read_file(outpath_);
  std::vector<std::string> l = log();
  EXPECT_EQ(l.back(), "1054 0");
}

// The password of /A stays in the program's memory: neither the process's
// command line nor the window's WM_COMMAND property nor the test log shows it.
TEST_F(GuiStart, PasswordStaysOutOfCommandLineAndWindowProperties) {
  start({"/A", "anna@Titok-42"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << read_file(outpath_);
  ASSERT_TRUE(wait_started());
  std::string cmdline = read_file("/proc/" + std::to_string(pid_) + "/cmdline");
  EXPECT_NE(cmdline.find("anna@"), std::string::npos);
  EXPECT_EQ(cmdline.find("Titok-42"), std::string::npos);
  std::string prop = output_of("xprop -id " + std::to_string(w) + " WM_COMMAND");
  EXPECT_NE(prop.find("/A"), std::string::npos) << prop;
  EXPECT_EQ(prop.find("Titok-42"), std::string::npos) << prop;
  EXPECT_EQ(read_file(logpath_).find("Titok"), std::string::npos);
  send_delete(w);
  EXPECT_EQ(wait_exit(15000), 0);
}

TEST_F(GuiStart, SelfTestRunsTheStartAndCloses) {
  start({"/TEST"});
  EXPECT_EQ(wait_exit(20000), 0) << read_file(outpath_);
  const std::vector<std::string> want = {"1052 0", "1056 0", "273 1082", "273 1013",
                                         "1053 0", "1054 0"};
  EXPECT_EQ(log(), want);
}

TEST_F(GuiStart, WithoutRegistryTheProgramStopsWithAMessage) {
  inst_.remove_registry();
  start({"/TEST"});
  EXPECT_EQ(wait_exit(20000), 0);
  std::string out = read_file(outpath_);
  EXPECT_NE(out.find("Figyelem A program"), std::string::npos) << out;
  EXPECT_NE(out.find("xtavorin.rg"), std::string::npos) << out;
  EXPECT_EQ(log(), std::vector<std::string>{"1052 0"});
}

}  // namespace
