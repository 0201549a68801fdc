// Test support of the program-level GUI tests: a gtest fixture that runs
// the built xtavorin in a private sample installation on the test display
// (a private Xvfb unless $DISPLAY is set), with a caption unique to the test
// and the test log in XT_TESTLOG. It finds the frame by its caption, waits
// for and reads log lines, sends keys and window-manager requests straight
// to windows, clicks through xdotool, ends and reaps the program, and takes
// screenshots (kept as PNG in the build directory, read back as pixels).
// Header-only; relies on gtest, Xlib, xdotool, xwd and ImageMagick's
// convert, on the common module's display code page (common/apptext.h),
// and on app_install.h, files.h, tempdir.h and xserver.h.
#ifndef XT_TESTS_SUPPORT_PROGRAM_H
#define XT_TESTS_SUPPORT_PROGRAM_H

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/apptext.h"
#include "tests/support/app_install.h"
#include "tests/support/files.h"
#include "tests/support/poll_wait.h"
#include "tests/support/popups.h"
#include "tests/support/process.h"
#include "tests/support/tempdir.h"
#include "tests/support/xserver.h"

namespace xttest {

// The display the program tests share within one test program: a screen
// large enough for the frame (50 pixels smaller than the screen).
inline TestDisplay& program_display() {
  static TestDisplay d("1280x1024x24");
  return d;
}

// What a shell command writes to its standard output, run with DISPLAY set
// to the test display (standard error dropped).
inline std::string output_of(const std::string& cmd) {
  std::string out;
  FILE* p = popen(("DISPLAY=" + program_display().name() + " " + cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// A screenshot as 24-bit pixels (0xRRGGBB); empty (width 0) when none was
// taken.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> px;

  bool ok() const { return width > 0 && height > 0; }
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    return px[(size_t)y * width + x];
  }
  // Clips a rectangle to the image; false when nothing is left.
  bool clip(int* x, int* y, int* w, int* h) const {
    int x1 = std::min(width, *x + *w), y1 = std::min(height, *y + *h);
    *x = std::max(0, *x);
    *y = std::max(0, *y);
    *w = x1 - *x;
    *h = y1 - *y;
    return *w > 0 && *h > 0;
  }
  // The most common colour of a rectangle (its background).
  std::uint32_t background(int x, int y, int w, int h) const {
    std::map<std::uint32_t, long> count;
    if (!clip(&x, &y, &w, &h)) return 0;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) count[at(i, j)]++;
    std::uint32_t best = 0;
    long most = -1;
    for (auto& [c, n] : count)
      if (n > most) most = n, best = c;
    return best;
  }
  // Pixels of the rectangle that differ from its most common colour.
  long foreground(int x, int y, int w, int h) const {
    if (!clip(&x, &y, &w, &h)) return 0;
    std::uint32_t bg = background(x, y, w, h);
    long n = 0;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) n += at(i, j) != bg;
    return n;
  }
  // Pixels of the rectangle that have colour c.
  long count(std::uint32_t c, int x, int y, int w, int h) const {
    if (!clip(&x, &y, &w, &h)) return 0;
    long n = 0;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) n += at(i, j) == c;
    return n;
  }
  // Distinct colours of the rectangle.
  std::vector<std::uint32_t> colours(int x, int y, int w, int h) const {
    std::vector<std::uint32_t> seen;
    if (!clip(&x, &y, &w, &h)) return seen;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++)
        if (std::find(seen.begin(), seen.end(), at(i, j)) == seen.end()) seen.push_back(at(i, j));
    return seen;
  }
  // The longest run of pixels other than bg in row y between x and x + w.
  int longest_run(int y, int x, int w, std::uint32_t bg) const {
    int best = 0, run = 0;
    for (int i = std::max(0, x); i < std::min(width, x + w); i++) {
      run = at(i, y) != bg ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  }
};

// Parses a binary PPM ("P6", maximum 255); an empty image on any fault.
inline Image parse_ppm(const std::string& img) {
  Image out;
  if (img.compare(0, 2, "P6") != 0) return out;
  std::vector<long> head;
  size_t off = 2;
  while (head.size() < 3 && off < img.size()) {
    if (img[off] == '#') {
      off = img.find('\n', off);
      if (off == std::string::npos) return out;
    } else if (isspace((unsigned char)img[off])) {
      off++;
    } else if (isdigit((unsigned char)img[off])) {
      size_t end = off;
      while (end < img.size() && isdigit((unsigned char)img[end])) end++;
      head.push_back(atol(img.substr(off, end - off).c_str()));
      off = end;
    } else {
      return out;
    }
  }
  off += 1;  // the one blank before the samples
  if (head.size() != 3 || head[2] != 255 || head[0] <= 0 || head[1] <= 0 ||
      head[0] > 100000 || head[1] > 100000)
    return out;
  size_t n = (size_t)head[0] * head[1];
  if (img.size() < off + n * 3) return out;
  out.width = (int)head[0];
  out.height = (int)head[1];
  out.px.resize(n);
  for (size_t p = 0; p < n; p++) {
    const unsigned char* s = (const unsigned char*)img.data() + off + p * 3;
    out.px[p] = (std::uint32_t)s[0] << 16 | (std::uint32_t)s[1] << 8 | s[2];
  }
  return out;
}

// A list or text area as the test log gives it: "<kind> handle window x y
// width height n" (screen position; n the row height of a list, the first
// paragraph of a text). Window 0 when the line does not parse.
struct LogArea {
  unsigned long window = 0;
  int handle = 0, x = 0, y = 0, w = 0, h = 0, n = 0;
};

inline LogArea parse_area(const std::string& line, const std::string& kind) {
  LogArea a;
  std::string fmt = kind + " %d %lu %d %d %d %d %d";
  if (sscanf(line.c_str(), fmt.c_str(), &a.handle, &a.window, &a.x, &a.y, &a.w, &a.h, &a.n) != 7)
    return LogArea();
  return a;
}

// One item of a posted menu as the test log gives it: "menupost <window>
// <count>" followed by "command,x,y,w,h,on,checked" per item (command -1
// for a cascade; screen position; on 1 when enabled; checked 1 when the
// item bears its check mark).
struct PostedItem {
  long command = 0;
  int x = 0, y = 0, w = 0, h = 0;
  bool on = false, checked = false;
};

inline std::vector<PostedItem> parse_menupost(const std::string& line) {
  std::vector<PostedItem> v;
  std::istringstream in(line);
  std::string word;
  in >> word >> word >> word;  // "menupost", window, count
  while (in >> word) {
    PostedItem p;
    int on = 0, checked = 0;
    if (sscanf(word.c_str(), "%ld,%d,%d,%d,%d,%d,%d", &p.command, &p.x, &p.y, &p.w, &p.h, &on,
               &checked) == 7) {
      p.on = on != 0;
      p.checked = checked != 0;
      v.push_back(p);
    }
  }
  return v;
}

// A UTF-8 text as the program shows it (ISO-8859-2), to compare with what
// its windows hold.
inline std::string iso(const char* utf8) {
  char buf[512];
  apptext_display(utf8, buf, sizeof buf);
  return buf;
}

// Where the screenshots of a test go: <build>/gui_shots/.
inline std::string shot_dir() {
  std::string dir = xtinst::binary_dir() + "/gui_shots";
  mkdir(dir.c_str(), 0777);
  return dir + "/";
}

// The program under test, as the fixture of a test: every test gets its
// own sample installation (with the program) and its own caption.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(program_display().name().empty()) << "no X display";
    ASSERT_TRUE(inst_.ok());
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    test_name_ = std::string(info->test_suite_name()) + "." + info->name();
    title_ = "Tavorin " + std::to_string(getpid()) + " " + info->name();
    ASSERT_TRUE(inst_.set_title(title_));
    logpath_ = tmp_.file("testlog");
    outpath_ = tmp_.file("out");
    dpy_ = XOpenDisplay(program_display().name().c_str());
    ASSERT_NE(dpy_, nullptr);
    // An X error of a request of the case fails the case, and the cases
    // after it still run (Xlib's own handler would end the test program).
    x_handler_ = XSetErrorHandler(report_x_error);
    pointer_.save(dpy_);
  }
  void TearDown() override {
    stop();
    // The layout goes back while this connection is open: the server
    // resets once its last client has gone, and a client that comes
    // during the reset is turned away.
    if (!saved_layout_.empty() &&
        system(("setxkbmap -display " + program_display().name() + " " + saved_layout_).c_str()))
      ADD_FAILURE() << "the keyboard layout " << saved_layout_ << " not given back";
    saved_layout_.clear();
    if (dpy_) pointer_.restore(dpy_);
    // A case that gave the frame the keyboard focus (xdotool windowfocus)
    // leaves it fallen back to the root window once the program has ended;
    // the next case of the process finds the keyboard following the pointer
    // again.
    if (dpy_) XSetInputFocus(dpy_, PointerRoot, RevertToPointerRoot, CurrentTime);
    if (dpy_) XCloseDisplay(dpy_);
    if (dpy_) XSetErrorHandler(x_handler_);
    dpy_ = nullptr;
  }

  // Gives the display the keyboard layout for this case; the layout it had
  // comes back when the case ends.
  bool keyboard_layout(const std::string& layout) {
    if (saved_layout_.empty()) {
      std::istringstream query(output_of("setxkbmap -query"));
      std::string line;
      while (std::getline(query, line))
        if (line.compare(0, 7, "layout:") == 0) std::istringstream(line.substr(7)) >> saved_layout_;
      if (saved_layout_.empty()) return false;
    }
    return system(("setxkbmap -display " + program_display().name() + " " + layout).c_str()) == 0;
  }

  // Starts ./xtavorin with args in the installation directory (root_ when
  // a case set it, else the sample's copy), its output going to outpath_;
  // on another display than the shared one when given.
  void start(const std::vector<std::string>& args, const std::string& display = "") {
    const std::string root = root_.empty() ? inst_.root() : root_;
    SpawnOptions o;
    o.dir = root;
    o.set = {{"DISPLAY", display.empty() ? program_display().name() : display},
             {"XT_TESTLOG", logpath_}};
    o.outfile = outpath_;
    o.truncate = true;
    std::vector<std::string> argv = {"./xtavorin"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = spawn(argv, o);
  }
  // Kills the program if it runs and reaps it.
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  // Whether another client's round trip is answered, i.e. the program does
  // not hold the server. A client of this process must make no X call
  // before: under a grab it would wait for ever. When no answer comes the
  // program is ended (which lets the probe go) and false returned.
  bool another_client_answers() {
    std::string name = program_display().name();
    pid_t probe = fork();
    if (probe == 0) {
      Display* d = XOpenDisplay(name.c_str());
      if (!d) _exit(2);
      XSync(d, False);
      _exit(0);
    }
    if (probe < 0) {
      ADD_FAILURE() << "fork";
      return false;
    }
    int st = -1;
    bool answered =
        poll_until([&] { return waitpid(probe, &st, WNOHANG) == probe; }, "another client answered");
    if (!answered) {
      kill(probe, SIGKILL);
      stop();
      waitpid(probe, nullptr, 0);
      return false;
    }
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the probe's connection";
    return true;
  }
  // Waits for the program to end: its exit status (128 + signal when
  // killed), or -1 when it still runs after ms (a check that it goes on).
  int wait_exit(int ms) {
    int st = 0;
    bool ended = detail::poll([&] { return waitpid(pid_, &st, WNOHANG) == pid_; }, ms);
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  // Waits for the program to end: its exit status as wait_exit gives it,
  // or -1 with a failure.
  int wait_end() {
    int st = wait_exit(kGuiWaitMs);
    if (st == -1) detail::wait_failed(kGuiWaitMs, "the program to end");
    return st;
  }
  // The first window named exactly `name` (a regular expression) now; 0
  // when there is none.
  Window window_named(const std::string& name) {
    std::string out = output_of("xdotool search --name '^" + name + "$'");
    return (Window)strtoul(out.c_str(), nullptr, 10);
  }
  // Waits for a window named `name`; 0, with a failure, when none shows.
  Window find(const std::string& name) {
    Window w = 0;
    poll_until([&] { return (w = window_named(name)) != 0; }, "a window named '" + name + "'");
    return w;
  }
  // Waits for a window named `name` that is mapped: a dialog has its name
  // before it shows, and the focus cannot go to it until then. 0, with a
  // failure, when none shows.
  Window find_shown(const std::string& name) {
    Window w = 0;
    poll_until([&] { return (w = window_named(name)) != 0 && shown(w); },
               "a window named '" + name + "' shown");
    return w;
  }
  // Looks for such a window for up to ms, as a step of a retry loop: no
  // failure when none shows.
  Window find(const std::string& name, int ms) {
    Window w = 0;
    detail::poll([&] { return (w = window_named(name)) != 0; }, ms);
    return w;
  }
  // A window named `name` (a regular expression) that is transient for
  // window `owner`, now; 0 when there is none. Other tests' programs on the
  // display show the same captions, and their windows may be gone by now.
  Window transient_named(const std::string& name, Window owner) {
    for (const std::string& id : lines_of(output_of("xdotool search --name '^" + name + "$'"))) {
      Window w = (Window)strtoul(id.c_str(), nullptr, 10), of = 0;
      XErrorTrap trap(dpy_);
      Status got = w ? XGetTransientForHint(dpy_, w, &of) : 0;
      if (got && !trap.any() && of == owner) return w;
    }
    return 0;
  }
  // The "Figyelem" box that belongs to frame w, waited for; 0, with a
  // failure, when none shows.
  Window message_box(Window w) {
    Window box = 0;
    poll_until([&] { return (box = transient_named("Figyelem", w)) != 0; },
               "a Figyelem box of the frame");
    return box;
  }
  // The frame of the program (found by the test's caption).
  Window find_frame() { return find(title_); }

  std::string output() const { return file_text(outpath_); }
  std::string log_text() const { return file_text(logpath_); }
  std::vector<std::string> log() const { return lines_of(log_text()); }
  // The first log line from line `from` on that starts with prefix (equals
  // it when whole); "" when there is none.
  std::string logged(const std::string& prefix, size_t from = 0, bool whole = false) const {
    std::vector<std::string> l = log();
    for (size_t i = from; i < l.size(); i++)
      if (whole ? l[i] == prefix : l[i].rfind(prefix, 0) == 0) return l[i];
    return "";
  }
  // Waits for a log line equal to `line`; false, with a failure, when none
  // comes.
  bool log_has(const std::string& line) {
    return poll_until([&] { return !logged(line, 0, true).empty(); },
                      "the log line '" + line + "'");
  }
  // Looks for such a line for up to ms, as a step of a retry loop or to
  // check that none comes: no failure when none does.
  bool log_has(const std::string& line, int ms) {
    return detail::poll([&] { return !logged(line, 0, true).empty(); }, ms);
  }
  // Waits for a log line starting with prefix, from line `from` of the log
  // on; the line, or "" with a failure.
  std::string wait_line(const std::string& prefix) { return wait_line_from(prefix, 0); }
  std::string wait_line_from(const std::string& prefix, size_t from) {
    std::string got;
    poll_until([&] { return !(got = logged(prefix, from)).empty(); },
               "a log line starting '" + prefix + "' after line " + std::to_string(from));
    return got;
  }
  // Looks for such a line for up to ms, as a step of a retry loop or to
  // check that none comes: "" without a failure when none does.
  std::string wait_line(const std::string& prefix, int ms, size_t from = 0) {
    std::string got;
    detail::poll([&] { return !(got = logged(prefix, from)).empty(); }, ms);
    return got;
  }
  // Waits for a line starting with prefix, after index from, whose number
  // after the prefix differs from prev: a key's own answer rather than a
  // late repeat of the previous key's (a repaint reports the caret again).
  // The number, or -1 with a failure.
  long wait_number_change(const std::string& prefix, long prev, int ms = kGuiWaitMs,
                          size_t from = 0) {
    long got = -1;
    poll_until(
        [&] {
          std::vector<std::string> l = log();
          for (size_t i = from; i < l.size(); i++)
            if (l[i].rfind(prefix, 0) == 0 && atol(l[i].c_str() + prefix.size()) != prev)
              return (got = atol(l[i].c_str() + prefix.size())), true;
          return false;
        },
        "a log line '" + prefix + "<n>' with n other than " + std::to_string(prev), ms);
    return got;
  }
  // Waits until the frame's state is in the log (written after the init).
  bool wait_started() { return !wait_line("status ").empty(); }

  // True when the program has nothing left to do: it sleeps, has used no
  // processor time and written no log line since the last look at least
  // 100 ms before, and the server has answered a round trip of ours (so it
  // has handled what the program asked before). A key or click it has not
  // answered by then was lost, not slow.
  bool quiet() {
    XSync(dpy_, False);
    return idle_(pid_, log_text().size());
  }

  // A key press and release sent straight to window w (never through the
  // pointer or the keyboard focus). False when w had gone before the key
  // reached it: the step's own wait then sees that the key had no answer.
  bool send_key(Window w, KeySym sym, unsigned state = 0) {
    return send_key_event(dpy_, w, sym, state);
  }
  // Sends the key until the log holds `line`; a key the program has not
  // answered is sent again only once the program is quiet (resend_until).
  bool key_until(Window w, KeySym sym, unsigned state, const std::string& line) {
    return resend_until([&] { send_key(w, sym, state); },
                        [&] { return !logged(line, 0, true).empty(); },
                        "the log line '" + line + "' after key " + std::to_string(sym),
                        [&] { return quiet(); });
  }
  // Sends input until window w has gone, again only once the program is
  // quiet (resend_until).
  bool resend_until_gone(Window w, const std::function<void()>& send, const std::string& what) {
    return resend_until(send, [&] { return !shown(w); }, what, [&] { return quiet(); });
  }
  // Picks the item of mnemonic `item` from the menu Alt+`menu` posts in
  // frame w, until a log line starting with `line` comes after line `from`
  // of the log (menu_until: a menu a lost key left posted is taken down with
  // Escape, and a try is sent again only once the program is quiet).
  bool menu_key_until(Window w, KeySym menu, KeySym item, const std::string& line, size_t from) {
    return menu_until(
        dpy_,
        [&] {
          raise(w);
          send_key(w, menu, Mod1Mask);
        },
        [&] { send_key(w, item); }, [&] { send_key(w, XK_Escape); },
        [&] { return !logged(line, from).empty(); },
        "the log line '" + line + "' after menu key " + std::to_string(menu) + ", item key " +
            std::to_string(item),
        [&] { return quiet(); });
  }
  // Picks command `id` from the menu Alt+`menu` posts in frame w with a
  // click where the log places its item, until a log line starting with
  // `line` comes after line `from` of the log (menu_until, as above).
  bool menu_click_until(Window w, KeySym menu, int id, const std::string& line, size_t from) {
    return menu_until(
        dpy_,
        [&] {
          raise(w);
          send_key(w, menu, Mod1Mask);
        },
        [&] {
          // Posting one pulldown of the bar logs the others too: the last
          // post that holds the item is its menu's.
          PostedItem at;
          std::vector<std::string> l = log();
          for (size_t i = from; i < l.size(); i++)
            if (l[i].rfind("menupost ", 0) == 0)
              for (const PostedItem& it : parse_menupost(l[i]))
                if (it.command == id) at = it;
          if (at.on) click(0, at.x + at.w / 2, at.y + at.h / 2);
        },
        [&] { send_key(w, XK_Escape); }, [&] { return !logged(line, from).empty(); },
        "the log line '" + line + "' after command " + std::to_string(id) + " from its menu",
        [&] { return quiet(); });
  }
  // Starts /S and opens title row `row` of database 1's title index with
  // Down and Return; the law text's area (window 0 when it failed). The
  // frame, the text's slot and its paragraph count go where asked.
  LogArea open_title_row(int row, Window* frame, int* slot, int* paras = nullptr) {
    start({"/S"});
    *frame = find_frame();
    if (!*frame) return LogArea();
    LogArea list = parse_area(wait_line("listarea "), "listarea");
    if (!list.window) return LogArea();
    std::string h = "cimmutato 1027 " + std::to_string(list.handle) + " ";
    for (int r = 1; r <= row; r++)
      if (!key_until(list.window, XK_Down, 0, h + std::to_string(r))) return LogArea();
    if (!key_until(list.window, XK_Return, 0,
                   "cimmutato 1025 " + std::to_string(list.handle) + " " + std::to_string(row)))
      return LogArea();
    std::string opened = wait_line("opentext " + std::to_string(list.handle) + " " +
                                   std::to_string(row) + " ");
    int hd = 0, r = 0, n = 0;
    if (sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &r, slot, &n) != 4) return LogArea();
    if (paras) *paras = n;
    return parse_area(wait_line("textarea " + std::to_string(4000 + *slot) + " "), "textarea");
  }
  // Sends the key once and waits for a line starting with prefix that
  // comes after the lines logged so far; the line, or "".
  std::string key_then_line(Window w, KeySym sym, const std::string& prefix) {
    size_t before = log().size();
    send_key(w, sym);
    return wait_line_from(prefix, before);
  }
  // Clicks button 1 at (x, y) of window w, or of the screen when w is 0.
  // The clicks of a double click follow each other at once: the server
  // stamps each press when it takes it, and a pause of ours on a loaded
  // machine would otherwise part them into two single clicks.
  void click(Window w, int x, int y, int clicks = 1) {
    std::string where = w ? "--window " + std::to_string(w) + " " : "";
    output_of("xdotool mousemove " + where + std::to_string(x) + " " + std::to_string(y) +
              " click --repeat " + std::to_string(clicks) + " --delay " +
              (clicks > 1 ? "0" : "60") + " 1");
  }
  // Clicks the point (x, y), in the dialog's units, of a dialog whose
  // template is w x h units.
  void click_units(Window dlg, int x, int y, int w, int h) {
    XWindowAttributes a = {};
    XGetWindowAttributes(dpy_, dlg, &a);
    click(dlg, (int)((double)x * a.width / w), (int)((double)y * a.height / h));
  }
  void raise(Window w) {
    // xdotool's last round trip has the raise done when it ends.
    output_of("xdotool windowraise " + std::to_string(w));
  }
  // The search dialog (Ctrl+T on the frame) with its third condition kind,
  // words of the text, chosen; 0 when it did not come.
  Window open_search_on_text_words(Window frame) {
    if (!key_until(frame, XK_t, ControlMask, "273 1052")) return 0;
    Window dlg = find_shown("Keres[^ ]*s");
    if (!dlg || !poll_until([&] { return quiet(); }, "the search dialog ready")) return 0;
    // The condition kinds' list has the focus: two rows down.
    output_of("xdotool windowfocus --sync " + std::to_string(dlg));
    send_key(dlg, XK_Down);
    send_key(dlg, XK_Down);
    return poll_until([&] { return quiet(); }, "the kind chosen") ? dlg : 0;
  }
  // The words dialog of that search dialog, opened by a click on "Hozzáad"
  // (button 1 at 5,110, 58 x 18 of 330 x 220); 0 when it did not come. It
  // has its name before it is mapped: the keyboard focus cannot go to it
  // until it shows, and keys typed then would be lost.
  Window open_words_dialog(Window dlg) {
    Window words = 0;
    bool came = xttest::resend_until(
        [&] {
          raise(dlg);
          click_units(dlg, 34, 119, 330, 220);
        },
        [&] { return (words = window_named("Keres[^ ]*s szavakra")) != 0; },
        "the words dialog after a click on Hozzáad", [&] { return quiet(); });
    if (!came) return 0;
    return poll_until([&] { return shown(words) && quiet(); }, "the words dialog shown") ? words : 0;
  }
  // True while window w exists and is mapped.
  bool shown(Window w) {
    XErrorTrap trap(dpy_);
    XWindowAttributes a = {};
    Status ok = XGetWindowAttributes(dpy_, w, &a);
    return ok && !trap.any() && a.map_state == IsViewable;
  }
  // Place of window w's top-left corner on the screen.
  void screen_pos(Window w, int* x, int* y) {
    Window child;
    *x = *y = 0;
    XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, x, y, &child);
  }
  // The window manager's close request to window w; false when w had gone
  // before it.
  bool send_delete(Window w) {
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    XErrorTrap trap(dpy_);
    XSendEvent(dpy_, w, False, NoEventMask, &ev);
    return !trap.any();
  }

  // A screenshot of window w (the whole screen when w is 0). When `keep`
  // is given, the shot is also kept as <build>/gui_shots/<test>-<keep>.png
  // for a look. An empty image when xwd or convert failed.
  Image screenshot(Window w = 0, const std::string& keep = "") {
    std::string xwd = tmp_.file("shot.xwd"), ppm = tmp_.file("shot.ppm");
    std::string src = w ? "-id " + std::to_string(w) : std::string("-root");
    // A window that went before xwd read it is an empty image, not an X
    // error's report among the test's output.
    std::string cmd = "xwd -silent -display " + program_display().name() + " " + src +
                      " 2>/dev/null > '" + xwd + "' && convert 'xwd:" + xwd +
                      "' -depth 8 'ppm:" + ppm + "'";
    if (system(cmd.c_str()) != 0) return Image();
    if (!keep.empty()) {
      std::string png = shot_dir() + test_name_ + "-" + keep + ".png";
      if (system(("convert 'xwd:" + xwd + "' 'png:" + png + "'").c_str()) != 0) {
      }
    }
    return parse_ppm(file_text(ppm));
  }

  // Screenshots of the screen, window `top` raised before each (none when
  // 0), until good(image) holds (the program repaints at the machine's
  // pace): the first good one, or after ms the last one taken, which the
  // caller's checks then show wanting.
  template <class Good>
  Image screenshot_until(Window top, const std::string& keep, Good good, int ms = kGuiWaitMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Image img;
    for (;;) {
      if (top) raise(top);
      img = screenshot(0, keep);
      if ((img.ok() && good(img)) || std::chrono::steady_clock::now() >= end) return img;
    }
  }

  xtinst::Install inst_{true};
  std::string root_;  // an installation of the case's own, with the program beside it
  TempDir tmp_;
  std::string test_name_, title_, logpath_, outpath_;
  Display* dpy_ = nullptr;
  PointerPlace pointer_;
  std::string saved_layout_;  // the display's, while a case has its own
  pid_t pid_ = -1;
  Idle idle_;  // what quiet() saw last
  XErrorHandler x_handler_ = nullptr;  // the process's before the case

 private:
  static int report_x_error(Display* d, XErrorEvent* e) {
    char text[256] = "";
    XGetErrorText(d, e->error_code, text, sizeof text);
    ADD_FAILURE() << "X error: " << text << " (request " << (int)e->request_code << ", resource "
                  << e->resourceid << ")";
    return 0;
  }
};

}  // namespace xttest

#endif
