// GUI tests of the ends of a run that do not come through the window
// manager, on the built program in a sample installation: SIGTERM, SIGHUP
// and the terminal's SIGINT and SIGQUIT end it as the window manager's close
// does (the close messages, status 0, the settings file written, the run
// marker and the scratch files gone); a
// killed X server still has the settings written and the marker removed,
// also when a write meets the closed connection first (SIGPIPE);
// a file-size limit neither kills it at start nor at the close, where the
// failed save is shown and the old settings file kept; a setting another
// copy changed after this copy's "Beállítások mentése" survives this copy's
// close; two copies started without a settings file each keep the other's
// change; the next start finishes a topic's save a kill cut short after its
// journal and removes the temporary files of killed saves, but not a live
// copy's. The program is run
// by tests/support/program.h (its display in $DISPLAY, else a private Xvfb;
// the X server test starts one of its own). A close while the start still
// shows its first box removes the marker too.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/menu_keys.h"
#include "tests/support/popups.h"
#include "tests/support/program.h"

namespace {

using xttest::poll_until;

class GuiEnd : public xttest::ProgramTest {
 protected:
  std::string writedir() const { return inst_.root() + "kuka/"; }
  // The settings file wherever the installation keeps it; "" when none.
  std::string settings() const {
    std::vector<std::string> found =
        xttest::lines_of(xttest::output_of("find '" + inst_.root() + "' -name wintrel2.ini"));
    return found.empty() ? "" : found[0];
  }
  // Files of the write directory whose names end in suffix.
  std::vector<std::string> files_ending(const std::string& suffix) const {
    std::vector<std::string> out;
    if (DIR* d = opendir(writedir().c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
          out.push_back(n);
      }
      closedir(d);
    }
    return out;
  }
  // Starts /S (on the display given, else the shared one), waits until the
  // frame is up and the run marker there.
  bool start_running(const std::string& display = "") {
    for (std::string old = settings(); !old.empty(); old = settings()) unlink(old.c_str());
    xttest::write_file(logpath_, "");
    start({"/S"}, display);
    if (!wait_started()) return false;
    EXPECT_EQ(1u, files_ending(".run").size()) << "the run marker while it runs";
    return true;
  }
  // Answers each "Figyelem" box of frame w with Return until the program
  // has ended; its exit status, or -1 (with a failure) when it did not end
  // or `most` boxes came. The boxes answered go to *boxes.
  int answer_boxes_until_end(Window w, int most, int* boxes) {
    *boxes = 0;
    int status = -1;
    while (status == -1) {
      Window box = 0;
      if (!poll_until([&] {
            status = wait_exit(0);
            return status != -1 ||
                   ((box = transient_named("Figyelem!?", w)) != 0 && shown(box) && quiet());
          }, "the program to end or show a box"))
        return -1;
      if (status != -1) break;
      ++*boxes;
      resend_until_gone(box, [&] { send_key(box, XK_Return); }, "the box answered");
      if (*boxes >= most) {
        ADD_FAILURE() << "boxes keep coming";
        return -1;
      }
    }
    return status;
  }
  // Runs step with the fixture's program, test log and output switched to
  // the second copy's, on the same installation and display.
  void as_second_copy(const std::function<void()>& step) {
    std::swap(pid_, second_pid_);
    std::swap(logpath_, second_log_);
    std::swap(outpath_, second_out_);
    step();
    std::swap(pid_, second_pid_);
    std::swap(logpath_, second_log_);
    std::swap(outpath_, second_out_);
  }
  void TearDown() override {
    as_second_copy([&] { stop(); });
    ProgramTest::TearDown();
  }
  // The frames with the test's caption now.
  std::vector<Window> frames() {
    std::vector<Window> out;
    for (const std::string& id :
         xttest::lines_of(xttest::output_of("xdotool search --name '^" + title_ + "$'")))
      if (Window w = (Window)strtoul(id.c_str(), nullptr, 10)) out.push_back(w);
    return out;
  }
  // Picks menu command `id` in frame w: its menu posted with its key, the
  // item clicked where the log places it; waits for its dialog (named by
  // the regular expression `name`) to show.
  Window menu_dialog(Window w, int id, const std::string& name) {
    KeySym menu = NoSymbol, item = NoSymbol;
    if (!xttest::menu_keys(id, &menu, &item)) return 0;
    size_t from = log().size();
    bool picked = menu_click_until(w, menu, id, "273 " + std::to_string(id), from);
    if (!picked) return 0;
    Window dlg = 0;
    poll_until([&] { return (dlg = transient_named(name, w)) != 0 && shown(dlg) && quiet(); },
               "the dialog of command " + std::to_string(id));
    return dlg;
  }
  // The value of key in section of the settings file; "" when not there.
  std::string setting(const std::string& section, const std::string& key) {
    std::string text = xttest::file_text(settings());
    size_t at = text.find("[" + section + "]\r\n");
    if (at == std::string::npos) return "";
    size_t end = text.find("\r\n[", at);
    at = text.find("\r\n" + key + "=", at);
    if (at == std::string::npos || at > end) return "";
    at += key.size() + 3;
    return text.substr(at, text.find("\r\n", at) - at);
  }
  pid_t second_pid_ = -1;
  std::string second_log_ = tmp_.file("testlog2"), second_out_ = tmp_.file("out2");

  void expect_ended_as_closed() {
    EXPECT_NE("", settings()) << "the settings file written at the end";
    EXPECT_EQ(std::vector<std::string>{}, files_ending(".run")) << "the run marker removed";
    EXPECT_EQ(std::vector<std::string>{}, files_ending(".$$$")) << "the scratch files removed";
  }
};

TEST_F(GuiEnd, TermHangUpAndTheTerminalsKeysEndAsTheWindowManagersClose) {
  // Started as from a terminal's foreground, whatever the runner ignores
  // (the program keeps ignored terminal signals ignored).
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sig);
    ASSERT_TRUE(start_running()) << output();
    kill(pid_, sig);
    EXPECT_EQ(0, wait_end()) << output();
    // The close messages, as the window manager's close sends them.
    std::vector<std::string> l = log();
    ASSERT_GE(l.size(), 2u);
    EXPECT_NE(l.end(), std::find(l.begin(), l.end(), "1053 0"));
    EXPECT_EQ("1054 0", l.back());
    expect_ended_as_closed();
  }
}

// Closed (SIGTERM, as the window manager's close) while the start still
// shows its first box (the question after the start message): the program
// ends with its run marker and scratch files removed, as at every close.
// (Two copies started together each show it; one closed then left its
// marker behind.)
TEST_F(GuiEnd, CloseWhileTheStartShowsItsFirstBoxRemovesTheRunMarker) {
  xttest::write_file(logpath_, "");
  start({});
  Window w = find(title_);
  ASSERT_NE(0u, w) << output();
  Window box = message_box(w);
  ASSERT_NE(0u, box) << output();
  ASSERT_TRUE(poll_until([&] { return shown(box); }, "the start's box shown")) << output();
  EXPECT_EQ(1u, files_ending(".run").size()) << "the run marker while it runs";
  kill(pid_, SIGTERM);
  EXPECT_EQ(0, wait_end()) << output();
  EXPECT_EQ(std::vector<std::string>{}, files_ending(".run")) << "the run marker removed";
  EXPECT_EQ(std::vector<std::string>{}, files_ending(".$$$")) << "the scratch files removed";
}

// The X server goes away under the running program: the settings are
// still written and the marker and scratch files removed before it ends.
TEST_F(GuiEnd, LostXServerStillSavesTheSettings) {
  std::unique_ptr<xttest::Xvfb> server(new xttest::Xvfb("1280x1024x24"));
  ASSERT_FALSE(server->name().empty());
  ASSERT_TRUE(start_running(server->name())) << output();
  server.reset();  // the server is killed
  EXPECT_EQ(1, wait_end()) << output();
  expect_ended_as_closed();
}

// A write to a closed pipe or socket (the X connection as its server dies,
// a printing command that ends early) raises SIGPIPE: it must not end the
// program before the lost connection is noticed and the settings saved.
TEST_F(GuiEnd, BrokenPipeSignalLeavesTheProgramRunning) {
  ASSERT_TRUE(start_running()) << output();
  kill(pid_, SIGPIPE);
  Window w = find(title_);
  ASSERT_NE(0u, w) << output();
  send_delete(w);
  EXPECT_EQ(0, wait_end()) << output();
  expect_ended_as_closed();
}

// A file-size limit: the program starts (the font cache it cannot write
// does not kill it), and the settings save it stops at the close is shown
// and keeps the old settings file whole.
TEST_F(GuiEnd, FileSizeLimitNeitherKillsTheStartNorLosesTheSettings) {
  // Longer than the limit below: the close writes it back with its changes.
  std::string old = "[Ablakok]\r\nVisszaallitas=0\r\n\r\n[Sajat]\r\n";
  for (int i = 0; i < 40; i++) old += "Kulcs" + std::to_string(100 + i) + "=a user's own entry\r\n";
  std::string path = inst_.root() + "wintrel2.ini";
  for (std::string found = settings(); !found.empty(); found = settings()) {
    path = found;
    unlink(found.c_str());
  }
  ASSERT_TRUE(xttest::write_file(path, old));
  struct rlimit saved, limit;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  limit = saved;
  limit.rlim_cur = 1024;  // below what the close writes
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
  start({"/R"});  // the program inherits the limit
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved));
  Window w = find(title_);
  ASSERT_NE(0u, w) << output();
  ASSERT_TRUE(wait_started()) << output();
  send_delete(w);
  // The failed save is shown (its retry question first).
  int boxes = 0;
  int status = answer_boxes_until_end(w, 6, &boxes);
  EXPECT_EQ(0, status) << output();
  EXPECT_GE(boxes, 1) << "the failed save was not shown";
  EXPECT_EQ(old, xttest::file_text(path));
}

// The user saves the settings with "Beállítások mentése"; another copy of
// the program then changes one of them in the file; this copy is closed:
// what it saved earlier is written back unchanged, so the other copy's value
// stays.
TEST_F(GuiEnd, SettingChangedByAnotherCopyAfterTheSaveSurvivesTheClose) {
  ASSERT_TRUE(start_running()) << output();  // no settings file yet
  Window w = find(title_);
  ASSERT_NE(0u, w) << output();
  KeySym menu = NoSymbol, item = NoSymbol;
  ASSERT_TRUE(xttest::menu_keys(1069, &menu, &item));
  ASSERT_TRUE(menu_key_until(w, menu, item, "done 1069", 0)) << output();
  const std::string path = settings();
  ASSERT_NE("", path) << "the settings file written by the save";
  std::string text = xttest::file_text(path);
  // The text zoom of section [Nagyitas], as the other copy changes it.
  const std::string line = "\r\nSzoveg=";
  size_t section = text.find("[Nagyitas]\r\n");
  ASSERT_NE(std::string::npos, section) << text;
  size_t at = text.find(line, section);
  ASSERT_NE(std::string::npos, at) << text;
  size_t end = text.find("\r\n", at + line.size());
  ASSERT_EQ("110", text.substr(at + line.size(), end - at - line.size())) << text;
  text.replace(at + line.size(), end - at - line.size(), "135");
  ASSERT_TRUE(xttest::write_file(path, text));
  send_delete(w);
  // After a save the close asks whether to save the options again: the
  // default answer (either answer must keep the other copy's value).
  int boxes = 0;
  EXPECT_EQ(0, answer_boxes_until_end(w, 3, &boxes)) << output();
  std::string after = xttest::file_text(settings());
  section = after.find("[Nagyitas]\r\n");
  ASSERT_NE(std::string::npos, section) << after;
  at = after.find(line, section);
  ASSERT_NE(std::string::npos, at) << after;
  EXPECT_EQ(after.substr(at, line.size() + 5), line + "135\r\n") << after;
}

// Two copies start on an installation without a settings file. The first
// sets the title index's zoom to 150 % (Betűtípus: the first combo box,
// three rows down from 120 %) and ends, which writes the file; the second
// takes back "Képek megjelenítése" (Szöveg: its first box) and ends: the
// file keeps both changes, as the second copy writes back only its own.
TEST_F(GuiEnd, CopiesStartedWithoutSettingsKeepEachOthersChanges) {
  ASSERT_TRUE(start_running()) << output();
  Window a = find(title_);
  ASSERT_NE(0u, a) << output();
  Window b = 0;
  as_second_copy([&] {
    start({"/S"});
    ASSERT_TRUE(wait_started()) << output();
    poll_until([&] {
      for (Window w : frames())
        if (w != a) b = w;
      return b != 0;
    }, "the second copy's frame");
  });
  ASSERT_NE(0u, b);
  ASSERT_EQ("", settings()) << "no copy has ended yet";

  Window font = menu_dialog(a, 1060, "Bet.*pusok");
  ASSERT_NE(0u, font) << log_text();
  xttest::output_of("xdotool windowfocus --sync " + std::to_string(font));
  for (int i = 0; i < 3; i++) send_key(font, XK_Down);
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the zoom chosen"));
  send_key(font, XK_Return);
  ASSERT_TRUE(log_has("done 1060")) << log_text();
  send_delete(a);
  int boxes = 0;
  ASSERT_EQ(0, answer_boxes_until_end(a, 3, &boxes)) << output();
  ASSERT_EQ("150", setting("Nagyitas", "Cimmutato")) << xttest::file_text(settings());

  as_second_copy([&] {
    Window text = menu_dialog(b, 1065, "Jogszab.* be.*");
    ASSERT_NE(0u, text) << log_text();
    // "Képek megjelenítése" at 10,10, 210 x 12 of 230 x 130.
    raise(text);
    click_units(text, 30, 16, 230, 130);
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the box taken back"));
    send_key(text, XK_Return);
    ASSERT_TRUE(log_has("done 1065")) << log_text();
    send_delete(b);
    int boxes = 0;
    EXPECT_EQ(0, answer_boxes_until_end(b, 3, &boxes)) << output();
  });
  EXPECT_EQ("0", setting("Szoveg", "Kep")) << xttest::file_text(settings());
  EXPECT_EQ("150", setting("Nagyitas", "Cimmutato")) << xttest::file_text(settings());
}

// Temporary files that saves cut short by a kill left beside the settings
// files go at the next start.
TEST_F(GuiEnd, TemporaryFilesOfAnInterruptedSaveGoAtTheNextStart) {
  const std::vector<std::string> planted = {
      inst_.root() + "wintrel2.ini.12345678~", inst_.root() + "qiro.inix.Ab3dE9",
      inst_.root() + "kuka/qirowatch.inix.x1Y2z3"};
  // Names that only look alike stay.
  const std::vector<std::string> kept = {inst_.root() + "wintrel2.ini.1234567~",
                                         inst_.root() + "qiro.inix.Ab3dE9x"};
  for (const std::string& p : planted) ASSERT_TRUE(xttest::write_file(p, "half a save"));
  for (const std::string& p : kept) ASSERT_TRUE(xttest::write_file(p, "the user's"));
  start({"/R"});
  Window w = find(title_);
  ASSERT_NE(0u, w) << output();
  ASSERT_TRUE(wait_started()) << output();
  for (const std::string& p : planted) EXPECT_NE(0, access(p.c_str(), F_OK)) << p;
  for (const std::string& p : kept) EXPECT_EQ("the user's", xttest::file_text(p)) << p;
  send_delete(w);
  EXPECT_EQ(0, wait_end()) << output();
}

// What saves killed in the write directory left: the next start finishes
// the topic whose journal was written (names and selection both new) and
// removes the temporary files of saves whose writer is gone: a staging
// file's replacement, a selection's, the font cache's; a temporary file
// another running copy still writes (its lock held here) stays.
TEST_F(GuiEnd, LeftoversOfKilledSavesGoAtTheNextStartButNotALiveCopys) {
  const std::string k = writedir();
  const std::vector<std::string> planted = {k + "00001234.$$$.12345678~", k + "tema.s01.87654321~",
                                            k + ".fstavorin.Ab12Cd"};
  for (const std::string& p : planted) ASSERT_TRUE(xttest::write_file(p, "half a save"));
  const std::string live = k + "masik.s01.11223344~";
  ASSERT_TRUE(xttest::write_file(live, "another copy's save"));
  int held = open(live.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(0, flock(held, LOCK_EX));
  // A topic's save killed after its journal and the first rename.
  ASSERT_TRUE(xttest::write_file(k + "tema.z01", "new names"));
  ASSERT_TRUE(xttest::write_file(k + "tema.s01", "old selection"));
  ASSERT_TRUE(xttest::write_file(k + "tema.s01.55556666~", "new selection"));
  ASSERT_TRUE(xttest::write_file(k + "xtsave.jnl", "xtavorin fileset 1\nR tema.z01.77778888~\ttema.z01\n"
                                                   "R tema.s01.55556666~\ttema.s01\nE\n"));
  start({"/R"});
  Window w = find(title_);
  ASSERT_NE(0u, w) << output();
  ASSERT_TRUE(wait_started()) << output();
  for (const std::string& p : planted) EXPECT_NE(0, access(p.c_str(), F_OK)) << p;
  EXPECT_EQ("another copy's save", xttest::file_text(live));
  EXPECT_EQ("new names", xttest::file_text(k + "tema.z01"));
  EXPECT_EQ("new selection", xttest::file_text(k + "tema.s01"));
  EXPECT_NE(0, access((k + "tema.s01.55556666~").c_str(), F_OK));
  EXPECT_NE(0, access((k + "xtsave.jnl").c_str(), F_OK));
  close(held);
  send_delete(w);
  EXPECT_EQ(0, wait_end()) << output();
}

}  // namespace
