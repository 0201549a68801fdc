// Test support: X servers for the tests. A private Xvfb of given screen size
// and depth, ended with its object, and the test display ($DISPLAY when set,
// otherwise such an Xvfb). Header-only; relies on Xlib and the Xvfb program.
#ifndef XT_TESTS_SUPPORT_XSERVER_H
#define XT_TESTS_SUPPORT_XSERVER_H

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>

namespace xttest {

// Connects to `name`; a server that has just announced itself may not take
// clients yet, so this tries for about five seconds. Null when it never does.
inline ::Display* open_display_retry(const std::string& name) {
  for (int i = 0; i < 100 && !name.empty(); i++) {
    if (::Display* d = XOpenDisplay(name.c_str())) return d;
    usleep(50000);
  }
  return nullptr;
}

// Ends a server this process started and gives its wait status. The
// server may take a SIGTERM that comes just before it goes to sleep and
// then sleep until its next timer, minutes away: the signal is sent again
// every second until it ends, and after ten seconds it is killed.
inline int stop_server(pid_t pid) {
  int st = 0;
  for (int tick = 0; tick < 1000; tick++) {
    if (tick % 100 == 0) kill(pid, SIGTERM);
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) return st;
    if (r < 0 && errno != EINTR) return -1;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  return waitpid(pid, &st, 0) == pid ? st : -1;
}

// An Xvfb of our own with one screen of `screen` ("WxHxD"); name() is empty
// when none could be started. The server ends with this object, and with
// the process that started it however that ends (an object never destroyed,
// _exit, a crash): it is told to end when its parent does.
class Xvfb {
 public:
  explicit Xvfb(const std::string& screen, bool noreset = false) {
    // A display number of our own choosing, far from the usual ones: tests
    // start and end servers in parallel, and a number just given up by one
    // server must not be taken over while that server is still cleaning up.
    for (int attempt = 0; attempt < 20 && name_.empty(); attempt++) {
      int number = 300 + (int)((getpid() * 7919L + attempt * 104729L) % 3000);
      int fds[2];
      if (pipe(fds) != 0) return;
      pid_t parent = getpid();
      pid_ = fork();
      if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);  // the parent ended before the line above
        close(fds[0]);
        char fd[16], disp[16];
        snprintf(fd, sizeof fd, "%d", fds[1]);
        snprintf(disp, sizeof disp, ":%d", number);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", disp, "-displayfd", fd, "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", noreset ? "-noreset" : (char*)nullptr, (char*)nullptr);
        _exit(127);
      }
      close(fds[1]);
      // The server writes the number and then a line feed; it gives up if
      // the pipe closes in between, so read the whole line.
      char buf[32] = {};
      ssize_t n = 0;
      while (n < (ssize_t)sizeof buf - 1 && !strchr(buf, '\n')) {
        ssize_t r = read(fds[0], buf + n, sizeof buf - 1 - n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        n += r;
      }
      if (!strchr(buf, '\n')) n = 0;
      close(fds[0]);
      if (n > 0) {
        name_ = std::string(":") + std::to_string(atoi(buf));
      } else if (pid_ > 0) {
        waitpid(pid_, nullptr, 0);  // that number was taken: try another
        pid_ = -1;
      }
    }
  }
  ~Xvfb() {
    // A forked copy of the process (a death test's child) leaves the server
    // to the process that started it.
    if (pid_ > 0 && getpid() == owner_) stop_server(pid_);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& name() const { return name_; }
  ::Display* open_display() const { return open_display_retry(name_); }

 private:
  pid_t pid_ = -1;
  pid_t owner_ = getpid();
  std::string name_;
};

// The display to test on: $DISPLAY when set, otherwise an Xvfb started here
// with `screen` and ended with this object.
class TestDisplay {
 public:
  explicit TestDisplay(const std::string& screen = "640x480x24") {
    const char* d = getenv("DISPLAY");
    if (d && *d) {
      name_ = d;
      return;
    }
    own_.reset(new Xvfb(screen));
    name_ = own_->name();
  }
  const std::string& name() const { return name_; }
  ::Display* open_display() const { return open_display_retry(name_); }

 private:
  std::unique_ptr<Xvfb> own_;
  std::string name_;
};

// Where the pointer stands on a display, to put it back there: a case that
// moves it (xdotool, XTest) leaves it where the cases after it found it (a
// frame in the test process, with no window manager, has the keyboard only
// while the pointer is over it).
struct PointerPlace {
  int x = -1, y = -1;
  void save(::Display* d) {
    ::Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask)) x = y = -1;
  }
  void restore(::Display* d) const {
    if (x < 0 || y < 0) return;
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    XSync(d, False);
  }
};

// One error the X server answered a request of the test with.
struct XErrorSeen {
  unsigned long serial = 0;  // the request's
  int code = 0, request = 0;
  unsigned long resource = 0;
};

namespace detail {
inline std::vector<XErrorSeen>& x_errors_seen() {
  static std::vector<XErrorSeen> seen;
  return seen;
}
inline int note_x_error(::Display*, XErrorEvent* e) {
  x_errors_seen().push_back({e->serial, e->error_code, e->request_code, e->resourceid});
  return 0;
}
}  // namespace detail

// Catches the errors of the requests made on display d while it lives.
// Xlib's own handler ends the process at the first error, and the windows
// of the program under test come and go at its pace: a dialog closed by a
// key press is gone when the key's release is sent, and a window found by
// name may have gone by the time it is asked about.
class XErrorTrap {
 public:
  explicit XErrorTrap(::Display* d) : d_(d) {
    XSync(d_, False);
    first_ = detail::x_errors_seen().size();
    old_ = XSetErrorHandler(detail::note_x_error);
  }
  ~XErrorTrap() {
    XSync(d_, False);
    XSetErrorHandler(old_);
    detail::x_errors_seen().resize(first_);
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  // Whether the request of that serial failed (after a round trip, so
  // that every error of the requests sent so far has come).
  bool failed(unsigned long serial) {
    XSync(d_, False);
    const std::vector<XErrorSeen>& seen = detail::x_errors_seen();
    for (size_t i = first_; i < seen.size(); i++)
      if (seen[i].serial == serial) return true;
    return false;
  }
  // Whether any request since the trap was set failed.
  bool any() {
    XSync(d_, False);
    return detail::x_errors_seen().size() > first_;
  }

 private:
  ::Display* d_;
  size_t first_ = 0;
  XErrorHandler old_ = nullptr;
};

// Sends a key press and release of sym (with modifier state) to window w
// of display d as events of the server (XSendEvent), and waits until the
// server has taken both. False when window w was gone before the press
// reached it (the key never arrived); a window that went in answer to the
// press, before its release, has had its key.
inline bool send_key_event(Display* d, Window w, KeySym sym, unsigned state = 0) {
  const KeyCode code = XKeysymToKeycode(d, sym);
  XErrorTrap trap(d);
  unsigned long press = 0;
  for (int type : {KeyPress, KeyRelease}) {
    XEvent ev = {};
    ev.xkey.type = type;
    ev.xkey.display = d;
    ev.xkey.window = w;
    ev.xkey.root = DefaultRootWindow(d);
    ev.xkey.time = CurrentTime;
    ev.xkey.same_screen = True;
    ev.xkey.state = state;
    ev.xkey.keycode = code;
    if (type == KeyPress) press = NextRequest(d);
    XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &ev);
  }
  return !trap.failed(press);
}

}  // namespace xttest

#endif
