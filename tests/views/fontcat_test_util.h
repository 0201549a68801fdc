// Helpers of the font-catalogue tests: a private temporary directory and an
// X display (the one in $DISPLAY, or an Xvfb of our own). Header-only.
#ifndef XT_TESTS_VIEWS_FONTCAT_TEST_UTIL_H
#define XT_TESTS_VIEWS_FONTCAT_TEST_UTIL_H

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <X11/Xlib.h>

#include "tests/support/tempdir.h"

class FontTempDir : public xttest::TempDir {
 public:
  FontTempDir() : xttest::TempDir("xtfontcat_") {}
};

// The display to test on: $DISPLAY when set, otherwise an Xvfb started here
// (the server picks a free display number) and ended with this object.
class TestDisplay {
 public:
  TestDisplay() {
    const char* d = getenv("DISPLAY");
    if (d && *d) {
      name_ = d;
      return;
    }
    // A display number of our own choosing, far from the usual ones: tests
    // start and end servers in parallel, and a number just given up by one
    // server must not be taken over while that server is still cleaning up.
    for (int attempt = 0; attempt < 20 && name_.empty(); attempt++) {
      int number = 300 + (int)((getpid() * 7919L + attempt * 104729L) % 3000);
      int fds[2];
      if (pipe(fds) != 0) return;
      pid_ = fork();
      if (pid_ == 0) {
        close(fds[0]);
        char fd[16], disp[16];
        snprintf(fd, sizeof fd, "%d", fds[1]);
        snprintf(disp, sizeof disp, ":%d", number);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", disp, "-displayfd", fd, "-screen", "0", "640x480x24", "-nolisten",
               "tcp", (char*)nullptr);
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
  ~TestDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return name_; }
  // Opens a connection; a server that has just announced itself may not
  // take clients yet, so this tries for a few seconds.
  Display* open_display() const {
    for (int i = 0; i < 100 && !name_.empty(); i++) {
      if (Display* d = XOpenDisplay(name_.c_str())) return d;
      usleep(50000);
    }
    return nullptr;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

#endif
