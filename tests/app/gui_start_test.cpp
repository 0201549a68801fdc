// GUI tests of the program's start under X (the display in $DISPLAY, else a
// private Xvfb): xtavorin /S on a sample installation shows its frame 50
// pixels smaller than the screen with the registry's caption, the Hungarian
// menu bar, the toolbar and the status line; a click on a menu item and an
// accelerator each reach the dispatcher as message 273 with the item's
// command id; the exit command's question box answers with its buttons; the
// window manager's close request ends the program with status 0 after the
// close messages; without a registry the program stops with a message.
// Windows are found by a caption unique to each test, so tests may share
// the display with others. The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "views/fontcat.h"
#include "tests/support/fs_limits.h"
#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::output_of;
using xttest::poll_until;
using xttest::resend_until;

class GuiStart : public xttest::ProgramTest {
 protected:
  const std::string& log_path() const { return logpath_; }
  // Answers each box of the program with Return, as it comes, until the
  // frame's state is logged (the start has ended); the boxes' log lines.
  std::vector<std::string> answer_boxes_until_started(Window frame) {
    std::vector<std::string> seen;
    for (int i = 0; i < 12; i++) {
      std::string line;
      poll_until(
          [&] {
            size_t n = 0;
            for (const std::string& l : log())
              if (l.rfind("msgbox\t", 0) == 0 && n++ == seen.size()) return (line = l), true;
            return !logged("status ").empty();
          },
          "a box or the start's end");
      if (line.empty()) break;
      seen.push_back(line);
      std::string caption = line.substr(7, line.find('\t', 7) - 7);
      Window box = 0;
      if (!poll_until([&] { return (box = transient_named(caption, frame)) != 0 && shown(box) && quiet(); },
                      "the box " + caption))
        break;
      if (!resend_until_gone(box, [&] { send_key(box, XK_Return); }, "the box closed by Return")) break;
    }
    return seen;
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
  // The log's "painted" marks the end of the start as a user waits for it:
  // it follows the frame's state, once, and by then the frame w is shown.
  void expect_painted_with_frame_shown(Window w) {
    ASSERT_TRUE(poll_until([&] { return log_has("painted"); }, "the painted line")) << output();
    EXPECT_TRUE(shown(w)) << "the frame is viewable once painted";
    std::vector<std::string> l = log();
    size_t status = l.size(), painted = l.size();
    for (size_t i = 0; i < l.size(); i++) {
      if (l[i].compare(0, 7, "status ") == 0 && status == l.size()) status = i;
      if (l[i] == "painted" && painted == l.size()) painted = i;
    }
    ASSERT_LT(status, l.size());
    EXPECT_LT(status, painted) << "the frame's state comes first";
    EXPECT_EQ(std::count(l.begin(), l.end(), std::string("painted")), 1) << "written once";
  }
  // Waits until the program's database dialog of a plain start is up and
  // closes it with Escape.
  bool close_database_dialog() {
    Window db = find("Adatb.*megnyit.*");
    if (!db || !poll_until([&] { return shown(db) && quiet(); }, "the database dialog shown"))
      return false;
    return resend_until_gone(db, [&] {
      output_of("xdotool windowfocus --sync " + std::to_string(db) + " key Escape");
    }, "the database dialog closed by Escape");
  }
  // Takes a screenshot of window w and checks the frame's look; "" when it
  // holds, else what is wrong. The shot is kept in the build directory.
  std::string check_screenshot(Window w, int width, int height, int bary, int barh, int sy,
                               int sh) {
    xttest::Image img = screenshot(w, "frame");
    if (!img.ok()) return "no screenshot";
    if (img.width != width || img.height != height)
      return "screenshot size differs from the frame's";
    auto colours_in_rows = [&](int y0, int y1, int margin) {
      return img.colours(margin, y0, img.width - 2 * margin, y1 - y0).size();
    };
    if (colours_in_rows(bary, bary + barh, 0) < 2) return "no menu bar labels";
    int toolbar_top = bary + barh + 2;
    if (colours_in_rows(toolbar_top, toolbar_top + 20, 0) < 2) return "no toolbar buttons";
    // /S opens database 1: its title index fills part of the work area.
    if (colours_in_rows(img.height / 2, img.height / 2 + 20, 20) < 2)
      return "no title index in the work area";
    if (colours_in_rows(sy, sy + sh, 0) < 2) return "no status line fields";
    return "";
  }
};

// A menu file found damaged while the menus load, before the frame exists,
// is shown in a box as soon as the frame does (before it is shown); once
// answered, the start goes on without the menus.
TEST_F(GuiStart, DamagedMenuFileIsShownInABoxWhenTheFrameExists) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "source/def.mnu", ""));
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  Window box = message_box(w);
  ASSERT_NE(box, 0u) << "the box of the damaged menu file\n" << output();
  ASSERT_TRUE(poll_until([&] { return shown(box) && quiet(); }, "the box shown")) << output();
  EXPECT_FALSE(shown(w)) << "the frame is shown only after the box";
  ASSERT_TRUE(
      resend_until_gone(box, [&] { send_key(box, XK_Return); }, "the box closed by Return"));
  ASSERT_TRUE(wait_started()) << output();
  EXPECT_NE(output().find("source/def.mnu"), std::string::npos) << output();
}

// A write directory that cannot be written is told in a box at the start,
// before the frame is shown (the engine's tests read its words); once
// answered, the start goes on, and the title index it cannot open says so.
TEST_F(GuiStart, AWriteDirectoryThatCannotBeWrittenIsToldInABox) {
  std::string kuka = inst_.root() + "kuka";
  mkdir(kuka.c_str(), 0755);
  // What the start makes there when it can: the read-only directory keeps it.
  mkdir((kuka + "/comment").c_str(), 0755);
  for (const char* f : {"/comment/comment.idx", "/comment/comment.dat"}) ASSERT_TRUE(xttest::write_file(kuka + f, ""));
  xttest::ReadOnlyBind readonly(kuka);
  if (!readonly.ok()) GTEST_SKIP() << readonly.why();
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  // The engine's boxes are captioned "Figyelem!".
  Window box = 0;
  poll_until([&] { return (box = transient_named("Figyelem!", w)) != 0; }, "the box of the write directory");
  ASSERT_NE(box, 0u) << output();
  ASSERT_TRUE(poll_until([&] { return shown(box) && quiet(); }, "the box shown")) << output();
  EXPECT_FALSE(shown(w)) << "the frame is shown only after the box";
  ASSERT_TRUE(resend_until_gone(box, [&] { send_key(box, XK_Return); }, "the box closed by Return"));
  // /S then opens the title index, which has no room for its work files:
  // that is said as well, in the box that names the directory.
  Window failed = 0;
  poll_until([&] { return (failed = transient_named("Figyelem!", w)) != 0; }, "the title index's failure");
  ASSERT_NE(failed, 0u) << "the title index's failure\n" << output();
  ASSERT_TRUE(poll_until([&] { return shown(failed) && quiet(); }, "the second box shown")) << output();
  ASSERT_TRUE(resend_until_gone(failed, [&] { send_key(failed, XK_Return); }, "the second box closed by Return"));
  ASSERT_TRUE(wait_started()) << output();
}

// On a new installation (an empty write directory) whose write directory
// refuses writing, in each language chosen in the settings: the first box
// of the start names the directory, in the user's language (its caption,
// text and button); no question about a file that cannot be made there
// comes before or after it; the title index /S then cannot open says the
// same words; nothing else is asked.
TEST_F(GuiStart, AnUnwritableWriteDirectoryIsNamedFirstAndOnceInTheUsersLanguage) {
  std::string kuka = inst_.root() + "kuka";
  std::filesystem::remove_all(kuka);
  ASSERT_EQ(mkdir(kuka.c_str(), 0755), 0);
  xttest::ReadOnlyBind readonly(kuka);
  if (!readonly.ok()) GTEST_SKIP() << readonly.why();
  struct Language {
    int value;  // the settings' Nyelv
    const char *caption, *text, *ok;
  };
  const Language languages[] = {
      {0, "Figyelem!",
       "A program munkakönyvtára, %s, nem írható: a címjegyzékek és a szövegek megnyitásához "
       "szükséges munkaállományok nem hozhatók létre.",
       "Rendben"},
      {1, "Attention!",
       "The program's work directory, %s, cannot be written: the work files needed to open title "
       "indexes and texts cannot be created.",
       "OK"},
      {2, "Achtung!",
       "Das Arbeitsverzeichnis des Programms, %s, ist nicht beschreibbar: Die Arbeitsdateien, die "
       "zum Öffnen von Titelverzeichnissen und Texten nötig sind, können nicht angelegt werden.",
       "In Ordnung"},
  };
  for (const Language& l : languages) {
    SCOPED_TRACE("language " + std::to_string(l.value));
    ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini",
                                   "[Rendszer]\r\nTipp=0\r\nNyelv=" + std::to_string(l.value) + "\r\n"));
    std::remove(log_path().c_str());
    start({"/S"});
    Window w = find(title_);
    ASSERT_NE(w, 0u) << output();
    std::vector<std::string> boxes = answer_boxes_until_started(w);
    char text[1024];
    snprintf(text, sizeof text, l.text, (kuka + "/").c_str());
    const std::string named =
        "msgbox\t" + xttest::iso(l.caption) + "\t" + xttest::iso(text) + "\t" + xttest::iso(l.ok);
    EXPECT_EQ(boxes, (std::vector<std::string>{named, named}))
        << "the directory named, then the title index's failure in the same words\n"
        << output();
    EXPECT_TRUE(wait_started()) << output();
    stop();
  }
}

TEST_F(GuiStart, FrameShowsMenusToolbarAndStatusLine) {
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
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

TEST_F(GuiStart, PaintedLineFollowsTheFrameShown) {
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  expect_painted_with_frame_shown(w);
}

// mwm on the test's own display, ended with the test; none is started when
// a window manager already runs there (a display of the caller's).
class Mwm {
 public:
  explicit Mwm(Display* d) : d_(d) {
    if (managed()) return;
    const std::string display = xttest::program_display().name();
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("mwm", "mwm", (char*)nullptr);
      _exit(127);
    }
  }
  // Whether a window manager takes the root's map requests.
  bool managed() {
    XWindowAttributes a;
    return XGetWindowAttributes(d_, DefaultRootWindow(d_), &a) &&
           (a.all_event_masks & SubstructureRedirectMask) != 0;
  }
  ~Mwm() {
    // mwm takes SIGTERM only when the server next sends it something.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  Display* d_;
  pid_t pid_ = -1;
};

// Under a window manager the frame is shown when the manager maps it, after
// the program's own map request; the line waits for that.
TEST_F(GuiStart, PaintedLineWaitsForTheWindowManagerToShowTheFrame) {
  Mwm wm(dpy_);
  ASSERT_TRUE(poll_until([&] { return wm.managed(); }, "the window manager running"));
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  expect_painted_with_frame_shown(w);
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  ASSERT_TRUE(XQueryTree(dpy_, w, &root, &parent, &kids, &n));
  if (kids) XFree(kids);
  EXPECT_NE(parent, root) << "the window manager framed the program's window";
}

TEST_F(GuiStart, MenuClickAndAcceleratorSendTheirCommands) {
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  ASSERT_TRUE(wait_started());
  std::vector<Menu> m = menus();
  ASSERT_EQ(m.size(), 8u);
  // "Súgó", then its item "Induló oldal" by its mnemonic (command 1111;
  // the menu refresh greys the help items above it).
  // Other tests' frames may cover ours on a shared display: raise it and
  // try again while the click went elsewhere.
  const Menu& help = m[7];
  // The mnemonic goes once the pull-down is posted.
  EXPECT_TRUE(xttest::menu_until(
      dpy_,
      [&] {
        raise(w);
        click(w, help.x + help.w / 2, help.y + help.h / 2);
      },
      [&] { send_key(w, XK_i); }, [&] { send_key(w, XK_Escape); },
      [&] { return log_has("273 1111", 0); }, "the command of Induló oldal",
      [&] { return quiet(); }))
      << log_text();
  // The sample installation has no start page, so the command says so in a
  // box; Escape closes it before the next key goes to the frame.
  Window box = message_box(w);
  ASSERT_NE(box, 0u) << "the start page's message" << log_text();
  ASSERT_TRUE(poll_until([&] { return shown(box) && quiet(); }, "the start page's message shown"));
  ASSERT_TRUE(resend_until_gone(box, [&] {
    output_of("xdotool windowfocus --sync " + std::to_string(box) + " key Escape");
  }, "the start page's message closed by Escape"));
  // Ctrl+F6: next window (command 1074).
  EXPECT_TRUE(key_until(w, XK_F6, ControlMask, "273 1074")) << log_text();
}

TEST_F(GuiStart, WindowManagerCloseEndsWithStatusZero) {
  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  ASSERT_TRUE(wait_started());
  send_delete(w);
  EXPECT_EQ(wait_end(), 0) << output();
  std::vector<std::string> l = log();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "1053 0");
  EXPECT_EQ(l.back(), "1054 0");
}

TEST_F(GuiStart, ExitQuestionBoxAnswersWithItsButtons) {
  // A plain start (the exit command asks only then) opens the database
  // dialog, which is modal: Escape closes it first. The tip of the day would
  // come before it (the sample has no tip file): tips are off here.
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\n"));
  start({});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  ASSERT_TRUE(close_database_dialog()) << "the database dialog of the start";
  ASSERT_TRUE(wait_started());
  std::vector<Menu> m = menus();
  ASSERT_EQ(m.size(), 8u);
  // Alt+F4 is the exit command; its box asks, "Nem" and the window
  // manager's close keep the program, "Igen" ends it.
  // The box is the "Figyelem" window that belongs to our frame.
  auto find_box = [&]() -> Window { return message_box(w); };
  ASSERT_TRUE(key_until(w, XK_F4, Mod1Mask, "273 1009"));
  Window b = find_box();
  ASSERT_NE(b, 0u) << "the question box of the exit command";
  // A click may land on another test's window covering the box: raise the
  // box and click again while it is still there.
  auto press = [&](Window box, int x) {
    poll_until([&] { return shown(box) && quiet(); }, "the question box shown");
    resend_until_gone(box, [&] {
      raise(box);
      click(box, x, 65 * 2 + 15);
    }, "the question box closed by its button");
  };
  press(b, 115 * 2 + 45);  // "Nem"
  EXPECT_FALSE(shown(b));
  EXPECT_EQ(wait_exit(500), -1) << "No keeps the program running";
  // The window manager's close answers "Vissza", which keeps it too.
  auto ask_again = [&]() {
    size_t before = log().size();
    resend_until([&] { send_key(w, XK_F4, Mod1Mask); },
                 [&] { return !logged("273 1009", before, true).empty(); },
                 "the exit command asked again", [&] { return quiet(); });
    return find_box();
  };
  b = ask_again();
  ASSERT_NE(b, 0u);
  ASSERT_TRUE(poll_until([&] { return shown(b) && quiet(); }, "the question box shown"));
  send_delete(b);
  EXPECT_TRUE(poll_until([&] { return !shown(b); }, "the question box closed by the close request"));
  EXPECT_EQ(wait_exit(500), -1) << "the close keeps the program running";
  b = ask_again();
  ASSERT_NE(b, 0u);
  press(b, 40 * 2 + 45);  // "Igen"
  EXPECT_EQ(wait_end(), 0) << output();
  std::vector<std::string> l = log();
  EXPECT_EQ(l.back(), "1054 0");
}

// The password of /A stays in the program's memory: neither the process's
// command line nor the window's WM_COMMAND property nor the test log shows it.
TEST_F(GuiStart, PasswordStaysOutOfCommandLineAndWindowProperties) {
  start({"/A", "anna@Titok-42"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  ASSERT_TRUE(wait_started());
  std::string cmdline = xttest::file_text("/proc/" + std::to_string(pid_) + "/cmdline");
  EXPECT_NE(cmdline.find("anna@"), std::string::npos);
  EXPECT_EQ(cmdline.find("Titok-42"), std::string::npos);
  std::string prop = output_of("xprop -id " + std::to_string(w) + " WM_COMMAND");
  EXPECT_NE(prop.find("/A"), std::string::npos) << prop;
  EXPECT_EQ(prop.find("Titok-42"), std::string::npos) << prop;
  EXPECT_EQ(log_text().find("Titok"), std::string::npos);
  send_delete(w);
  EXPECT_EQ(wait_end(), 0);
}

// The start reads the registry, the menu file, the dialog file and the
// database catalogue once each: the opens the kernel reports for the installation's files (the
// installation is this test's own, so no other program opens them).
TEST_F(GuiStart, StartOpensEachResourceFileOnce) {
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::map<int, std::string> dirs;
  for (const std::string& dir : {inst_.root(), inst_.root() + "source/"}) {
    // Closes as well: two like events in a row would be reported as one.
    int wd = inotify_add_watch(fd, dir.c_str(), IN_OPEN | IN_CLOSE);
    ASSERT_GE(wd, 0) << dir;
    dirs[wd] = dir == inst_.root() ? "" : "source/";
  }
  // Files written a moment ago are read again while a change within the
  // same tick of the file system's clock could go unseen: dated an hour
  // back, as an installed copy's files are.
  const char* const files[] = {"xtavorin.rg", "source/def.mnu", "source/def.rs", "database.ini"};
  for (const char* file : files) {
    struct timespec back[2];
    clock_gettime(CLOCK_REALTIME, &back[0]);
    back[0].tv_sec -= 3600;
    back[1] = back[0];
    ASSERT_EQ(0, utimensat(AT_FDCWD, (inst_.root() + file).c_str(), back, 0)) << file;
  }
  start({"/S"});
  ASSERT_TRUE(wait_started()) << output();
  std::map<std::string, int> opens;
  alignas(inotify_event) char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const inotify_event* e = (const inotify_event*)(buf + at);
      if (e->len && (e->mask & IN_OPEN)) opens[dirs[e->wd] + e->name]++;
      at += (ssize_t)(sizeof(inotify_event) + e->len);
    }
  }
  close(fd);
  for (const char* file : files) EXPECT_EQ(opens[file], 1) << file;
}

TEST_F(GuiStart, SelfTestRunsTheStartAndCloses) {
  start({"/TEST"});
  EXPECT_EQ(wait_end(), 0) << output();
  // Each command is done before the next message comes.
  const std::vector<std::string> want = {"1052 0",    "1056 0", "273 1082", "done 1082",
                                         "273 1013",  "done 1013", "1053 0", "1054 0"};
  EXPECT_EQ(log(), want);
}

TEST_F(GuiStart, WithoutRegistryTheProgramStopsWithAMessage) {
  inst_.remove_registry();
  start({"/TEST"});
  EXPECT_EQ(wait_end(), 0);
  std::string out = output();
  EXPECT_NE(out.find("Figyelem A program"), std::string::npos) << out;
  EXPECT_NE(out.find("xtavorin.rg"), std::string::npos) << out;
  EXPECT_EQ(log(), std::vector<std::string>{"1052 0"});
}

// A font cache that names a font the server does not have (the font moved
// away since the cache was written) stops the start: the reason, which also
// says what to do, shows in a box the user closes, and the program then
// ends with status 1, the error line still on standard error.
TEST_F(GuiStart, FatalErrorOfTheStartIsShownInABoxBeforeTheEnd) {
  int npath = 0;
  char** fontpath = XGetFontPath(dpy_, &npath);
  char gone[] = "-xtgone-nosuch-medium-r-normal--13-120-75-75-c-70-iso8859-2";
  fontcat_clear();
  for (int l = 0; l < FONTCAT_LISTS; l++) fontcat_list(l)[0] = {gone, 13, nullptr};
  std::string cache = inst_.root() + "kuka/.fstavorin";
  int written = fontcat_write_cache(cache.c_str(), fontpath, npath);
  fontcat_clear();
  if (fontpath) XFreeFontPath(fontpath);
  ASSERT_EQ(written, 1) << cache;

  start({"/S"});
  Window w = find(title_);
  ASSERT_NE(w, 0u) << output();
  Window box = message_box(w);
  ASSERT_NE(box, 0u) << "the box of the fatal error\n" << output();
  ASSERT_TRUE(poll_until([&] { return shown(box) && quiet(); }, "the box shown")) << output();
  EXPECT_EQ(wait_exit(0), -1) << "the program waits for the box to be closed\n" << output();
  const std::string line =
      "Error:GetFont: nem letezo font. Kerem torolje le a '.fstavorin' file-t, es inditsa "
      "ujra a programot!\n";
  EXPECT_NE(output().find(line), std::string::npos) << output();
  ASSERT_TRUE(
      resend_until_gone(box, [&] { send_key(box, XK_Return); }, "the box closed by Return"));
  EXPECT_EQ(wait_end(), 1) << output();
}

}  // namespace
