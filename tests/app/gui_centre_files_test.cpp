// Whole-program GUI test of the work files of related-documents windows
// (tests/support/program.h): Keresés > Kapcsolatok (teljes) on database 1's
// title index makes a hit list with a folder of selections in `kuka/`
// ("NNNNNNNN/" and the "NNNNNNNN.$$$" that reserves its name). Closing the
// window (Ctrl+F4) or ending the program removes them; those of a copy
// killed with its windows open are removed by the next start, while a
// copy that still runs beside that start keeps its own.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/program.h"
#include "tests/support/xserver.h"

namespace {

using xttest::iso;
using xttest::output_of;
using xttest::poll_until;

// The names in `dir` (no "." or "..").
std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
    closedir(d);
  }
  return out;
}

// The names of `now` that `before` lacks, run markers left out (they
// belong to the copies, not to their windows).
std::set<std::string> added(const std::set<std::string>& now, const std::set<std::string>& before) {
  std::set<std::string> out;
  for (const std::string& n : now)
    if (!before.count(n) && (n.size() < 4 || n.compare(n.size() - 4, 4, ".run") != 0)) out.insert(n);
  return out;
}

bool is_dir(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string joined(const std::set<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += n + " ";
  return s;
}

class GuiCentreFiles : public xttest::ProgramTest {
 protected:
  std::string kuka() const { return (root_.empty() ? inst_.root() : root_) + "kuka/"; }

  // Starts /S and waits for database 1's title index; its frame.
  Window start_titles() {
    size_t from = log().size();
    start({"/S"});
    if (!poll_until([&] { return !logged("painted", from).empty(); }, "the frame painted")) return 0;
    Window frame = find_frame();
    if (!frame) return 0;
    if (!poll_until([&] { return !logged("statusbar 1 " + iso("Sorok száma: 23"), from).empty(); },
                    "the title index"))
      return 0;
    return frame;
  }

  // Keresés > Kapcsolatok (teljes) (Alt+K, p) on the current title row and
  // Return in its dialog: the centre window's handle, with the folder of
  // selections it made (`dir`); -1 with a failure.
  int open_relations(Window frame, std::string* dir) {
    std::set<std::string> before = names_in(kuka());
    EXPECT_TRUE(poll_until([&] { return quiet(); }, "the program quiet"));
    size_t from = log().size();
    bool chosen = xttest::menu_until(
        dpy_,
        [&] {
          output_of("xdotool windowfocus --sync " + std::to_string(frame));
          poll_until([&] { return quiet(); }, "the frame focused");
          output_of("xdotool keydown alt sleep 0.1 key k sleep 0.1 keyup alt");
        },
        [&] { output_of("xdotool key p"); }, [&] { output_of("xdotool key Escape"); },
        [&] { return !logged("273 10594", from).empty(); }, "Kapcsolatok (teljes)",
        [&] { return quiet(); });
    EXPECT_TRUE(chosen) << log_text();
    if (!chosen) return -1;
    Window dlg = 0;
    if (!poll_until(
            [&] {
              return (dlg = transient_named("Kapcsol.*dokumentumok", frame)) && shown(dlg) && quiet();
            },
            "the relations dialog"))
      return -1;
    output_of("xdotool windowfocus --sync " + std::to_string(dlg));
    EXPECT_TRUE(poll_until([&] { return quiet(); }, "the dialog focused"));
    size_t sent = log().size();
    if (!resend_until_gone(dlg, [&] { output_of("xdotool key Return"); }, "the dialog closed"))
      return -1;
    std::string line = wait_line_from("window ", sent);
    if (line.empty()) {
      ADD_FAILURE() << "no centre window\n" << log_text();
      return -1;
    }
    int handle = -1, slot = -1;
    sscanf(line.c_str(), "window %d %d", &handle, &slot);
    std::set<std::string> made = added(names_in(kuka()), before);
    dir->clear();
    for (const std::string& n : made)
      if (is_dir(kuka() + n)) *dir = n;
    EXPECT_NE(*dir, "") << "no folder of selections: " << joined(made);
    if (!dir->empty()) {
      EXPECT_FALSE(names_in(kuka() + *dir).empty()) << "the folder holds the selections";
      EXPECT_TRUE(made.count(*dir + ".$$$")) << "the marker that reserves the folder's name";
    }
    return handle;
  }

  // Makes the title index the active window again (Ctrl+F6, the next
  // window): the relations search starts from a title row.
  bool back_to_titles(Window frame) {
    size_t from = log().size();
    return xttest::resend_until([&] { send_key(frame, XK_F6, ControlMask); },
                                [&] { return !logged("cimmutato 1026 ", from).empty(); },
                                "the title index active", [&] { return quiet(); });
  }

  // Closes the active centre window `handle` with Ctrl+F4.
  bool close_centre(Window frame, int handle) {
    return key_until(frame, XK_F4, ControlMask, "center 1028 " + std::to_string(handle) + " 0");
  }
};

// Opened and closed three times, then one left open as the program ends:
// nothing of theirs stays in kuka/.
TEST_F(GuiCentreFiles, ClosedWindowsAndTheEndLeaveNothingInTheWriteFolder) {
  Window frame = start_titles();
  ASSERT_NE(frame, 0u) << output() << log_text();
  const std::set<std::string> before = names_in(kuka());
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    std::string dir;
    int h = open_relations(frame, &dir);
    ASSERT_GE(h, 0);
    ASSERT_TRUE(close_centre(frame, h)) << log_text();
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the program quiet"));
    EXPECT_EQ("", joined(added(names_in(kuka()), before))) << "left by the closed window";
  }
  std::string dir;
  ASSERT_GE(open_relations(frame, &dir), 0);
  // The window manager's close ends the program with the window open.
  kill(pid_, SIGTERM);
  EXPECT_EQ(0, wait_end()) << output();
  std::set<std::string> left = added(names_in(kuka()), before);
  EXPECT_EQ("", joined(left)) << "left by the window open at the end";
}

// A copy killed with two windows open leaves their folders; the next start
// removes them. A copy started while that one runs keeps its folder; the
// close then removes it.
TEST_F(GuiCentreFiles, AKilledCopysFilesGoAtTheNextStartARunningCopysStay) {
  Window frame = start_titles();
  ASSERT_NE(frame, 0u) << output() << log_text();
  std::string a1, a2;
  ASSERT_GE(open_relations(frame, &a1), 0);
  ASSERT_TRUE(back_to_titles(frame)) << log_text();
  ASSERT_GE(open_relations(frame, &a2), 0);
  stop();  // SIGKILL: ended without closing anything
  for (const std::string& d : {a1, a2}) {
    EXPECT_TRUE(is_dir(kuka() + d)) << d;
    EXPECT_TRUE(exists(kuka() + d + ".$$$")) << d;
  }

  // The next start, then a centre window of its own.
  frame = start_titles();
  ASSERT_NE(frame, 0u) << output() << log_text();
  for (const std::string& d : {a1, a2}) {
    EXPECT_FALSE(is_dir(kuka() + d)) << "the killed copy's folder " << d;
    EXPECT_FALSE(exists(kuka() + d + ".$$$")) << d;
  }
  // What the running copy has besides its centre window (its title
  // index's own work files).
  const std::set<std::string> b_before = names_in(kuka());
  std::string b;
  int hb = open_relations(frame, &b);
  ASSERT_GE(hb, 0);
  const std::set<std::string> b_files = names_in(kuka() + b);

  // A third copy starts beside it, on a display of its own, and is ended.
  xttest::Xvfb other_display("1024x768x24");
  const std::string other_log = tmp_.file("other.log");
  xttest::SpawnOptions o;
  o.dir = inst_.root();
  o.set = {{"DISPLAY", other_display.name()}, {"XT_TESTLOG", other_log}};
  o.outfile = tmp_.file("other.out");
  o.truncate = true;
  pid_t c = xttest::spawn({"./xtavorin", "/S"}, o);
  bool painted = poll_until(
      [&] { return xttest::file_text(other_log).find("\npainted\n") != std::string::npos; },
      "the third copy started");
  // Ended as the window manager closes it, so that it leaves nothing.
  kill(c, SIGTERM);
  int st = 0;
  bool ended = poll_until([&] { return waitpid(c, &st, WNOHANG) == c; }, "the third copy ended");
  if (!ended) {
    kill(c, SIGKILL);
    waitpid(c, nullptr, 0);
  }
  ASSERT_TRUE(painted) << xttest::file_text(tmp_.file("other.out"));
  EXPECT_TRUE(is_dir(kuka() + b)) << "the running copy's folder";
  EXPECT_EQ(joined(b_files), joined(names_in(kuka() + b))) << "the running copy's selections";
  EXPECT_TRUE(exists(kuka() + b + ".$$$"));

  ASSERT_TRUE(close_centre(frame, hb)) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the program quiet"));
  EXPECT_FALSE(is_dir(kuka() + b));
  EXPECT_FALSE(exists(kuka() + b + ".$$$"));
  EXPECT_EQ("", joined(added(names_in(kuka()), b_before)));
}

}  // namespace
