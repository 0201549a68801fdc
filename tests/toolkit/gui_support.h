// Helpers of the toolkit's GUI tests: a display to run on (the one in
// $DISPLAY, else a private Xvfb), starting and waiting for test programs,
// finding a window by its title, reading a test log, and running the X
// command-line tools (xdotool, xwininfo, xwd, convert), and running a case
// whose widgets take the Xft road in a process of its own. Header-only.
#ifndef XT_TESTS_TOOLKIT_GUI_SUPPORT_H
#define XT_TESTS_TOOLKIT_GUI_SUPPORT_H

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/poll_wait.h"
#include "tests/support/process.h"
#include "tests/support/tempdir.h"
#include "tests/support/xserver.h"

namespace gui {

// Starts argv[0] with argv; the child's output goes to outfile when given.
using xttest::spawn;

// Waits for pid to end; true with its wait status, false on time-out.
inline bool wait_exit(pid_t pid, int timeout_ms, int* status) {
  return xttest::detail::poll([&] { return waitpid(pid, status, WNOHANG) == pid; }, timeout_ms);
}

// Runs step() until done() holds, or until a step has run after process
// pid (a sender of input, xdotool) ended: its input then lies with the
// server, and a step that waits for the server sees it. Reaps pid; true
// when done() held. A wait on the input's outcome, not on time.
template <class Step, class Done>
bool step_until_input_seen(pid_t pid, Step step, Done done) {
  bool ended = false;
  int st;
  for (;;) {
    ended = ended || waitpid(pid, &st, WNOHANG) == pid;
    step();
    if (done()) {
      if (!ended) wait_exit(pid, 5000, &st);
      return true;
    }
    if (ended) return false;
  }
}

inline void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int st;
  if (!wait_exit(pid, 3000, &st)) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
  }
}

// Ends a window manager a test started (pid 0: none was) and gives the
// keyboard focus back to the pointer, as the display had it before: the
// focus the window manager set last stays when it ends, and the keys of the
// tests after would go to that window, or nowhere once it is gone.
inline void stop_window_manager(pid_t pid) {
  if (pid <= 0) return;
  stop(pid);
  if (::Display* d = XOpenDisplay(nullptr)) {
    XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
  }
}

// Output of a shell command line built by the test itself.
inline std::string sh(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// A display for the tests: $DISPLAY when set, else a private Xvfb, which
// the programs the tests start then find in $DISPLAY.
class Display {
 public:
  static Display& get() {
    static Display d;
    return d;
  }
  bool ok() const { return ok_; }

 private:
  Display() {
    const char* d = getenv("DISPLAY");
    if (d && *d) {
      ok_ = true;
      return;
    }
    // A server is used only once a client could connect to it.
    for (int attempt = 0; attempt < 5 && !ok_; attempt++) {
      std::unique_ptr<xttest::Xvfb> xvfb(new xttest::Xvfb("1280x1024x24", true));
      if (xvfb->name().empty()) continue;
      if (::Display* probe = xvfb->open_display()) {
        XCloseDisplay(probe);
        setenv("DISPLAY", xvfb->name().c_str(), 1);
        xvfb_ = std::move(xvfb);
        ok_ = true;
      }
    }
  }
  bool ok_ = false;
  std::unique_ptr<xttest::Xvfb> xvfb_;
};

// The window whose title is exactly title (a visible one unless visible is
// false), waited for; 0, with a failure naming it, when none shows.
inline unsigned long wait_window(const std::string& title, bool visible = true) {
  unsigned long id = 0;
  xttest::poll_until(
      [&] {
        std::string out = sh(std::string("xdotool search ") + (visible ? "--onlyvisible " : "") +
                             "--name '^" + title + "$'");
        return (id = strtoul(out.c_str(), nullptr, 10)) != 0;
      },
      std::string(visible ? "a visible" : "a") + " window titled '" + title + "'");
  return id;
}

inline std::string read_file(const std::string& path) { return xttest::file_text(path); }

inline int count_lines(const std::string& text, const std::string& line) {
  int n = 0;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l))
    if (l == line) n++;
  return n;
}

// Waits until the log holds line at least times times; false, with a
// failure naming the line, when it does not.
inline bool wait_log(const std::string& path, const std::string& line, int times) {
  return xttest::poll_until([&] { return count_lines(read_file(path), line) >= times; },
                            "the line '" + line + "' " + std::to_string(times) +
                                " time(s) in the log " + path);
}

// Serialises pointer use and screenshots between the GUI tests running at
// once on one display: every frame opens at (0, 0), so a click meant for one
// test's frame would land on another's.
class PointerLock {
 public:
  PointerLock() {
    const char* d = getenv("DISPLAY");
    std::string name = std::string("/tmp/xttk-pointer-") + (d ? d : "") + ".lock";
    for (char& c : name)
      if (c == ':') c = '_';
    fd_ = open(name.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~PointerLock() {
    if (fd_ >= 0) {
      flock(fd_, LOCK_UN);
      close(fd_);
    }
  }
  PointerLock(const PointerLock&) = delete;
  PointerLock& operator=(const PointerLock&) = delete;

 private:
  int fd_ = -1;
};

// Sends the window manager's close request (WM_DELETE_WINDOW) to window.
inline bool send_delete_window(unsigned long window) {
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  ev.xclient.data.l[1] = CurrentTime;
  Status s = XSendEvent(d, window, False, NoEventMask, &ev);
  XCloseDisplay(d);
  return s != 0;
}

// Sends a key press and release straight to window (no keyboard focus
// needed). Each event gets its own time stamp: Motif takes two events with
// the same time and serial for one and acts on the first only.
inline bool send_key(unsigned long window, KeySym sym, unsigned state) {
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  static Time stamp = 1000;
  XKeyEvent k;
  memset(&k, 0, sizeof k);
  k.display = d;
  k.window = window;
  k.root = DefaultRootWindow(d);
  k.subwindow = None;
  k.x = k.y = k.x_root = k.y_root = 1;
  k.state = state;
  k.keycode = XKeysymToKeycode(d, sym);
  k.same_screen = True;
  k.type = KeyPress;
  k.time = ++stamp;
  Status s1 = XSendEvent(d, window, True, KeyPressMask, (XEvent*)&k);
  k.type = KeyRelease;
  k.time = ++stamp;
  Status s2 = XSendEvent(d, window, True, KeyReleaseMask, (XEvent*)&k);
  XCloseDisplay(d);
  return s1 && s2;
}

static bool wm_probe_failed;
inline int wm_probe_handler(::Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess) wm_probe_failed = true;
  return 0;
}

// True when some client (a window manager) holds the root's redirect.
inline bool window_manager_running() {
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  wm_probe_failed = false;
  XErrorHandler old = XSetErrorHandler(wm_probe_handler);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureRedirectMask);
  XSync(d, False);
  if (!wm_probe_failed) XSelectInput(d, root, NoEventMask);
  XSync(d, False);
  XSetErrorHandler(old);
  XCloseDisplay(d);
  return wm_probe_failed;
}

inline void screen_size(int* w, int* h) {
  ::Display* d = XOpenDisplay(nullptr);
  *w = *h = 0;
  if (!d) return;
  *w = DisplayWidth(d, DefaultScreen(d));
  *h = DisplayHeight(d, DefaultScreen(d));
  XCloseDisplay(d);
}

// A field of `xwininfo -id` output ("Width", "Height", ...), -1 when absent.
inline int wininfo(unsigned long window, const std::string& field) {
  std::string out = sh("xwininfo -id " + std::to_string(window));
  size_t at = out.find("  " + field + ": ");
  if (at == std::string::npos) return -1;
  return atoi(out.c_str() + at + field.size() + 4);
}

// Runs a case here or, when its widgets take the Xft road, in a child
// process of its own, whose failures are reported as they happen. Motif
// keeps every Xft font it loads for the rest of the process and gives it to
// a rendition of the same face on any later connection (its rendition
// cache): once this case's connection had closed, a later case's widgets
// would draw with a font the server has freed.
inline void run_case(bool xft_widgets, const std::function<void()>& body) {
  if (!xft_widgets) {
    body();
    return;
  }
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    fflush(stdout);
    fflush(stderr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the case failed in its own process (its failures are above); wait status " << status;
}

}  // namespace gui

#endif
