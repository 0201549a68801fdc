// GUI tests of the title index under X (the display in $DISPLAY, else a
// private Xvfb): xtavorin /S on a sample installation opens the title index
// of database 1 in an MDI child; its rows show the accented titles (test
// log and screenshot of the list area) and the status line its row count;
// Down, Up, the keypad's Down and a click move the current row and notify
// the owner; Return opens the law text of the current row in a window of
// its own. The settings file's language gives English and German menus
// (disabled until the settings file is read).
// Windows are found by a caption unique to each test.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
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

// The display form (ISO-8859-2) in which the log holds texts.
std::string shown(const char* utf8) {
  char buf[512];
  apptext_display(utf8, buf, sizeof buf);
  return buf;
}

struct ListArea {
  unsigned long window = 0;
  int handle = 0, x = 0, y = 0, w = 0, h = 0, rowheight = 0;
};

class GuiTitleIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display().name().empty()) << "no X display";
    ASSERT_TRUE(inst_.ok());
    title_ = "Tavorin TI " + std::to_string(getpid()) + " " +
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
  Window find(const std::string& name, int ms = 15000) {
    for (int t = 0; t < ms; t += 100) {
      std::string out = output_of("xdotool search --name '^" + name + "$'");
      if (!out.empty()) return (Window)strtoul(out.c_str(), nullptr, 10);
      sleep_ms(100);
    }
    return 0;
  }
  std::vector<std::string> log() { return lines_of(read_file(logpath_)); }
  // Waits for a log line starting with prefix; the line, or "".
  std::string wait_line(const std::string& prefix, int ms = 8000) {
    for (int t = 0; t < ms; t += 50) {
      for (const std::string& l : log())
        if (l.rfind(prefix, 0) == 0) return l;
      sleep_ms(50);
    }
    return "";
  }
  bool log_has(const std::string& line, int ms = 3000) {
    for (int t = 0; t < ms; t += 50) {
      for (const std::string& l : log())
        if (l == line) return true;
      sleep_ms(50);
    }
    return false;
  }
  ListArea area() {
    ListArea a;
    std::string l = wait_line("listarea ");
    sscanf(l.c_str(), "listarea %d %lu %d %d %d %d %d", &a.handle, &a.window, &a.x, &a.y, &a.w,
           &a.h, &a.rowheight);
    return a;
  }
  // A key press and release sent straight to the list's window (never
  // through the pointer or the focus), until the log holds `line`.
  bool key_until(Window w, KeySym sym, const std::string& line) {
    for (int attempt = 0; attempt < 5; attempt++) {
      send_key(w, sym);
      if (log_has(line, 2000)) return true;
    }
    return false;
  }
  void send_key(Window w, KeySym sym) {
    {
      for (unsigned type : {KeyPress, KeyRelease}) {
        XEvent ev = {};
        ev.xkey.type = (int)type;
        ev.xkey.display = dpy_;
        ev.xkey.window = w;
        ev.xkey.root = DefaultRootWindow(dpy_);
        ev.xkey.time = CurrentTime;
        ev.xkey.same_screen = True;
        ev.xkey.keycode = XKeysymToKeycode(dpy_, sym);
        XSendEvent(dpy_, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &ev);
      }
      XFlush(dpy_);
    }
  }
  // Number of pixels in the rectangle that differ from its most common
  // colour, from a screenshot of the screen; -1 when no shot was taken.
  long foreground_pixels(int x, int y, int w, int h) {
    std::string ppm = tmp_.file("shot.ppm");
    std::string cmd = "xwd -silent -root -display " + display().name() + " | convert xwd:- -crop " +
                      std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) +
                      "+" + std::to_string(y) + " +repage -compress none -depth 8 ppm:" + ppm;
    if (system(cmd.c_str()) != 0) return -1;
    std::string img = read_file(ppm);
    // Plain PPM: "P3", width, height, maximum, then decimal samples.
    std::vector<long> nums;
    size_t i = 2;
    while (i < img.size()) {
      while (i < img.size() && (isspace((unsigned char)img[i]) || img[i] == '#')) {
        if (img[i] == '#') i = img.find('\n', i);
        if (i == std::string::npos) break;
        i++;
      }
      if (i >= img.size()) break;
      nums.push_back(strtol(img.c_str() + i, nullptr, 10));
      while (i < img.size() && isdigit((unsigned char)img[i])) i++;
    }
    if (img.compare(0, 2, "P3") != 0 || nums.size() < 3) return -1;
    long pw = nums[0], ph = nums[1];
    if ((long)nums.size() < 3 + pw * ph * 3) return -1;
    std::map<long, long> count;
    for (long p = 0; p < pw * ph; p++)
      count[nums[3 + p * 3] * 65536 + nums[4 + p * 3] * 256 + nums[5 + p * 3]]++;
    long most = 0;
    for (auto& [c, n] : count) most = std::max(most, n);
    return pw * ph - most;
  }
  void raise(Window w) {
    output_of("xdotool windowraise " + std::to_string(w));
    sleep_ms(200);
  }
  void click(int x, int y) {
    output_of("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }

  xtinst::Install inst_{true};
  TempDir tmp_;
  std::string title_, logpath_, outpath_;
  Display* dpy_ = nullptr;
  pid_t pid_ = -1;
};

TEST_F(GuiTitleIndex, StartSwitchShowsTheTitleIndexOfDatabase1) {
  start({"/S"});
  Window frame = find(title_);
  ASSERT_NE(frame, 0u) << read_file(outpath_);
  ListArea a = area();
  ASSERT_NE(a.window, 0u) << read_file(logpath_);
  EXPECT_EQ(a.handle / 1000, 2) << "a title-index handle";
  EXPECT_GT(a.w, 200);
  EXPECT_GT(a.rowheight, 0);
  // The rows' texts, accented letters included, and the row count.
  EXPECT_TRUE(log_has("rowtext " + std::to_string(a.handle) + " 0 " +
                      shown("2010. évi XLIII. törvény|a közösségi kertekről")))
      << read_file(logpath_);
  EXPECT_TRUE(log_has("rowtext " + std::to_string(a.handle) + " 4 " +
                      shown("2006. évi V. törvény|a kerékpáros turizmus fejlesztéséről")));
  EXPECT_TRUE(log_has("statusbar 1 " + shown("Sorok száma: 22")));
  EXPECT_TRUE(log_has("statusbar 2 " + shown("2010. december 1.")));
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
  Window frame = find(title_);
  ASSERT_NE(frame, 0u) << read_file(outpath_);
  ListArea a = area();
  ASSERT_NE(a.window, 0u) << read_file(logpath_);
  std::string h = "cimmutato 1027 " + std::to_string(a.handle) + " ";
  struct Step {
    KeySym key;
    const char* row;
  };
  // Home, End and Next move the first shown row and keep the current
  // row's place on the screen: the sample's 22 rows all fit the window, so
  // they are not among these steps.
  const Step steps[] = {{XK_Down, "1"}, {XK_Down, "2"}, {XK_Up, "1"}, {XK_KP_2, "2"}};
  for (const Step& s : steps)
    EXPECT_TRUE(key_until(a.window, s.key, h + s.row)) << s.key << "\n" << read_file(logpath_);
  // A click on the fourth row makes it current.
  bool clicked = false;
  for (int attempt = 0; attempt < 5 && !clicked; attempt++) {
    raise(frame);
    click(a.x + 300, a.y + a.rowheight * 3 + a.rowheight / 2);
    clicked = log_has(h + "3", 1500);
  }
  EXPECT_TRUE(clicked) << read_file(logpath_);
  // Return opens the law text of that row in its own window.
  EXPECT_TRUE(key_until(a.window, XK_Return,
                        "cimmutato 1025 " + std::to_string(a.handle) + " 3"));
  std::string opened = wait_line("opentext " + std::to_string(a.handle) + " 3 ");
  ASSERT_FALSE(opened.empty()) << read_file(logpath_);
  int row = -1, slot = -1, paras = -1, hd = 0;
  sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &row, &slot, &paras);
  EXPECT_GE(slot, 0);
  EXPECT_GT(paras, 0);
  int text = 4000 + slot;
  EXPECT_TRUE(log_has("window " + std::to_string(text) + " " + std::to_string(slot)))
      << read_file(logpath_);
  EXPECT_TRUE(log_has("jogszab 1033 " + std::to_string(text) + " 0"));
  // Activated, it shows its dates.
  EXPECT_TRUE(log_has("jogszab 1026 " + std::to_string(text) + " 0"));
  EXPECT_TRUE(log_has("statusbar 1 " + shown("2010. december 1.")));
}

// The menu bar in the language of the settings file. The settings file is
// read by the options module; until it is in the program the menus stay
// Hungarian, so these cases are disabled.
struct LanguageCase {
  const char* name;
  int language;
  std::vector<const char*> first_menus;
};

TEST_F(GuiTitleIndex, DISABLED_MenusFollowTheLanguageSetting) {
  const std::vector<LanguageCase> cases = {
      {"English", 1, {"File", "Edit"}},
      {"German", 2, {"Datei", "Bearbeiten"}},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(inst_.root() + "wintrel2.ini",
               "[Rendszer]\r\nNyelv=" + std::to_string(c.language) + "\r\n");
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    write_file(logpath_, "");
    start({"/S"});
    ASSERT_FALSE(wait_line("status ", 15000).empty()) << read_file(outpath_);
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
      EXPECT_EQ(labels[i], shown(c.first_menus[i])) << i;
  }
}

}  // namespace
