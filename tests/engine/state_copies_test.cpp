// Tests of copies of the program that share one installation, each copy a
// process of its own (this test program running one of the disabled roles
// below), one of them held at chosen system calls (strace's signal
// injection): a start removes only what belongs to a copy that has ended,
// never a running copy's marker, work files or temporary files, and a copy
// that ends while a start looks at the markers makes it ask nothing. Also,
// disabled, the stress run: one copy opens the online title index again
// and again beside another that starts the engine as often.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/held_steps.h"
#include "tests/support/open_env.h"
#include "tests/support/poll_wait.h"
#include "tests/support/process.h"

namespace {

// What the copies share: the installation's root and a directory of the
// files through which the test tells a copy to go on and a copy says where
// it is ("<role>.ready", "<role>.go", "<role>.done").
const char kRootVar[] = "XT_COPIES_ROOT";
const char kSignalsVar[] = "XT_COPIES_SIGNALS";
const char kStressVar[] = "XT_COPIES_STRESS";
// Set: the copy makes its locked files as on a file system without unnamed
// files.
const char kNamedVar[] = "XT_COPIES_NAMED";
// Set: the copy that opens the title index says "open.started" after its
// start and waits for "open.room" before it opens it.
const char kRoomVar[] = "XT_COPIES_ROOM";
// Where a held copy's work begins (HeldSteps' marker).
const char kBegins[] = "xt-copy-begins";

std::string env(const char* name) {
  const char* v = getenv(name);
  return v ? v : "";
}

std::string signal_file(const std::string& role, const char* what) { return env(kSignalsVar) + role + "." + what; }

// Written whole under another name first: the file is there only with
// its text.
void say(const std::string& role, const char* what, const std::string& text = "") {
  std::string file = signal_file(role, what);
  xttest::write_file(file + ".part", text);
  rename((file + ".part").c_str(), file.c_str());
}

bool told(const std::string& role, const char* what) { return access(signal_file(role, what).c_str(), F_OK) == 0; }

xtfix::Document law(const char* name, const char* title) {
  xtfix::Document d;
  d.file_name = name;
  d.title = title;
  d.kind = 1;
  d.version = 1;
  d.paragraphs = {{std::string("@A1~") + title}, {"Szöveg"}};
  return d;
}

// Database 1 and the online database 16, three laws each.
xtfix::Installation installation() {
  xtfix::Installation inst;
  xtfix::Database cd = xtopen::laws_db(0);
  cd.documents = {law("A10T0001.TV", "Első törvény"), law("A10T0002.TV", "Második törvény"),
                  law("A10T0003.TV", "Harmadik törvény")};
  inst.databases.push_back(cd);
  xtfix::Database on = cd;
  on.number = 16;
  on.name = "Online";
  on.online = true;
  on.title_version = 42;
  inst.databases.push_back(on);
  return inst;
}

// In a copy: the engine started as the program starts it (type 100) on
// the shared installation.
int start_engine() {
  std::string root = env(kRootVar), work = root + "kuka/";
  if (!env(kNamedVar).empty()) io_set_unnamed_create(false);
  xl_constructor();
  return xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(root.c_str()),
                      const_cast<char*>(work.c_str()), 0);
}

// The texts of the boxes shown (each distinct one once, with its count).
std::string boxes(const AppDouble& app) {
  std::vector<std::pair<std::string, int>> seen;
  for (const AppDouble::Call& c : app.calls) {
    // The same question of another file is the same question.
    std::string text = c.text;
    for (char& ch : text)
      if (ch >= '0' && ch <= '9') ch = '#';
    auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first == text; });
    if (it == seen.end())
      seen.emplace_back(text, 1);
    else
      it->second++;
  }
  std::string s;
  for (const auto& p : seen) s += std::to_string(p.second) + " x [" + p.first + "] ";
  return s;
}

// The titles of a title list as the window reads them.
std::vector<std::string> titles(int list) {
  std::vector<std::string> out;
  for (long n = 0; n < xl_cimmut_paracount(list); n++) {
    const char* s = xl_cimmut_str(list, n);
    out.push_back(s ? s : "<none>");
  }
  return out;
}

// The list's files in the write directory that are not (or no longer) there.
std::vector<std::string> missing_files(int list) {
  std::vector<std::string> out;
  liststru* l = xl_list_rec(list);
  if (!l) return {"<no list>"};
  for (const char* src : l->src)
    if (strstr(src, "$$$") && io_stat(src) != 0) out.push_back(src);
  for (const char* w : l->work) {
    std::string path = std::string(WRITEPATH) + w;
    if (w[0] && io_memfile_state(path.c_str()) == 0 && io_stat(path.c_str()) != 0) out.push_back(path);
  }
  return out;
}

std::string self_exe() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = 0;
  return self;
}

// Another copy: this program running the disabled role CopyRoles.<role>,
// its output in out (emptied first).
pid_t spawn_copy(const std::string& role, const std::string& out) {
  unlink(out.c_str());
  return xttest::spawn({self_exe(), "--gtest_also_run_disabled_tests", "--gtest_filter=CopyRoles.DISABLED_" + role},
                       out);
}

int wait_copy(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The shared installation and signal directory, named to the copies through
// the environment for the object's life.
// The write directory's file system: the one of the installation, a small
// tmpfs whose inodes can be used up, or one that keeps whole seconds.
enum WriteFs { kSameFs, kFewInodes, kWholeSeconds };

class Shared {
 public:
  explicit Shared(WriteFs fs = kSameFs) {
    xtfix::Installation inst = installation();
    inst.root = dir_.slashed();
    ok_ = xtfix::write_installation(inst, &written_, &error_);
    if (ok_ && fs != kSameFs) {
      mkdir(written_.write_dir.c_str(), 0700);
      std::string why;
      if (fs == kFewInodes) {
        tmpfs_ = std::make_unique<xttest::SmallTmpfs>(written_.write_dir, 1 << 20, 64);
        why = tmpfs_->ok() ? "" : tmpfs_->why();
      } else {
        seconds_ = std::make_unique<xttest::WholeSecondFs>(written_.write_dir, scratch_.path());
        why = seconds_->ok() ? "" : seconds_->why();
      }
      if (!why.empty()) {
        ok_ = false;
        refused_ = why;
        return;
      }
    }
    setenv(kRootVar, written_.root.c_str(), 1);
    setenv(kSignalsVar, signals_.slashed().c_str(), 1);
    // What the first start makes (the comment files) is part of the
    // installation every run begins with.
    ok_ = ok_ && wait_copy(spawn_copy("StartAndEnd", out("first"))) == 0;
    if (!ok_ && error_.empty()) error_ = "the first start failed: " + xttest::file_text(out("first"));
    for (const char* sub : {"", "comment/"})
      for (const std::string& n : xttest::list_dir(written_.write_dir + sub)) kept_.push_back(sub + n);
  }
  ~Shared() {
    unsetenv(kRootVar);
    unsetenv(kSignalsVar);
  }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // Why the write directory's own file system could not be made (the test
  // is then skipped); empty when it was.
  const std::string& refused() const { return refused_; }
  const xttest::SmallTmpfs* tmpfs() const { return tmpfs_.get(); }
  std::string write_dir() const { return written_.write_dir; }
  std::string signals() const { return signals_.slashed(); }
  std::string scratch() const { return scratch_.slashed(); }
  std::string out(const std::string& name) const { return scratch_ / (name + ".out"); }
  // A new run begins: every signal file removed, and the write directory
  // as the first start left it (what an earlier run's copies left there
  // would change the calls of the next run's), with the work file a killed
  // copy left (leftover()).
  void begin_run() const {
    for (const std::string& n : xttest::list_dir(signals_.path())) unlink((signals_ / n).c_str());
    for (const char* sub : {"", "comment/"})
      for (const std::string& n : xttest::list_dir(written_.write_dir + sub))
        if (std::find(kept_.begin(), kept_.end(), sub + n) == kept_.end())
          unlink((written_.write_dir + sub + n).c_str());
    xttest::write_file(leftover(), "a work file of a copy that was killed");
  }
  std::string leftover() const { return written_.write_dir + "12345678.$$$"; }

 private:
  std::vector<std::string> kept_;
  xttest::TempDir dir_, signals_, scratch_;
  // Unmounted before the directories go.
  std::unique_ptr<xttest::SmallTmpfs> tmpfs_;
  std::unique_ptr<xttest::WholeSecondFs> seconds_;
  xtfix::Written written_;
  std::string error_, refused_;
  bool ok_ = false;
};

}  // namespace

// ---- The roles of the copies (run only as other processes) ----

// A start of the program and its end; it must ask the user nothing.
TEST(CopyRoles, DISABLED_StartAndEnd) {
  if (env(kRootVar).empty()) GTEST_SKIP() << "only as another copy";
  AppDouble app;
  access(kBegins, F_OK);
  EXPECT_EQ(start_engine(), 0);
  long waits = xl_sweep_clock_waits();
  xl_end();
  EXPECT_TRUE(app.calls.empty()) << boxes(app);
  // How often its sweep waited for the file system's clock.
  say("start", "done", std::to_string(waits));
}

// A copy that opens the online title index, says so ("open.ready"), waits
// to be told to go on, and then reads it again after its files were put
// aside by another list (so that they are opened again by name): the same
// titles, every work file still there, nothing asked.
TEST(CopyRoles, DISABLED_OpenTitleIndexAndReadItLater) {
  if (env(kRootVar).empty()) GTEST_SKIP() << "only as another copy";
  AppDouble app;
  access(kBegins, F_OK);
  ASSERT_EQ(start_engine(), 0);
  if (!env(kRoomVar).empty()) {
    say("open", "started");
    xttest::poll_until([] { return told("open", "room"); }, "being told there is room");
  }
  int list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
  std::vector<std::string> first = list >= 0 ? titles(list) : std::vector<std::string>{};
  say("open", "ready", list >= 0 ? "opened" : "failed");
  xttest::poll_until([] { return told("open", "go"); }, "being told to go on");
  ASSERT_GE(list, 0) << "the title index cannot be opened; " << boxes(app);
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(missing_files(list), std::vector<std::string>{});
  int other = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  EXPECT_GE(other, 0);
  if (other >= 0) {
    EXPECT_EQ(titles(other).size(), 3u);
  }
  EXPECT_EQ(titles(list), first);
  EXPECT_EQ(xl_cimmut_notopic(list), 0);
  EXPECT_TRUE(app.calls.empty()) << boxes(app);
  xl_end();
}

// A copy that runs until it is told to end ("wait.ready", "wait.go").
TEST(CopyRoles, DISABLED_RunUntilTold) {
  if (env(kRootVar).empty()) GTEST_SKIP() << "only as another copy";
  ASSERT_EQ(start_engine(), 0);
  say("wait", "ready");
  xttest::poll_until([] { return told("wait", "go"); }, "being told to end");
  xl_end();
}

// ---- Starts beside other copies ----

// A start held after each of its looks at the write directory's names
// (the markers, the leftovers), with a killed copy's work file there, while
// another copy does what a user does. A copy that starts and opens the
// online title index meanwhile keeps its files: the start decided that no
// other copy ran before it began, and removes only files older than its
// sweep. A copy that ends meanwhile takes its marker with it, and the
// start, which listed it, asks nothing. The killed copy's file goes where
// the start found no other copy.
TEST(CopiesShareAnInstallation, AStartHeldAfterEachLookAtTheWriteDirectoryLeavesTheOtherCopiesAlone) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  enum Meanwhile { kStartsAndOpens, kEnds };
  const struct {
    const char* what;
    Meanwhile meanwhile;
  } cases[] = {{"another copy starts and opens the online title index", kStartsAndOpens},
               {"another copy ends", kEnds}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shared shared;
    ASSERT_TRUE(shared.ok()) << shared.error();
    pid_t waiter = -1;
    auto end_waiter = [&] {
      if (waiter <= 0) return;
      say("wait", "go");
      EXPECT_EQ(wait_copy(waiter), 0) << xttest::file_text(shared.out("wait"));
      waiter = -1;
    };
    // Runs after which the killed copy's work file was gone: where the
    // start looked at the markers while no other copy ran.
    int gone = 0;
    bool ran = false;
    auto count_gone = [&] { gone += ran && access(shared.leftover().c_str(), F_OK) != 0; };
    auto prepare = [&] {
      end_waiter();
      count_gone();
      ran = true;
      shared.begin_run();
      if (c.meanwhile != kEnds) return;
      waiter = spawn_copy("RunUntilTold", shared.out("wait"));
      xttest::poll_until([] { return told("wait", "ready"); }, "the other copy started");
    };
    int opened = 0, kept = 0;
    auto held = [&](const std::string& step, const std::function<void()>& resume) {
      SCOPED_TRACE(step);
      if (c.meanwhile == kEnds) {
        end_waiter();
        return;
      }
      pid_t opener = spawn_copy("OpenTitleIndexAndReadItLater", shared.out("open"));
      xttest::poll_until([] { return told("open", "ready"); }, "the other copy's title index opened");
      opened += xttest::file_text(signal_file("open", "ready")) == "opened";
      resume();
      xttest::poll_until([] { return told("start", "done"); }, "the held start ended");
      say("open", "go");
      int rc = wait_copy(opener);
      EXPECT_EQ(rc, 0) << xttest::file_text(shared.out("open"));
      kept += rc == 0;
    };
    xttest::HeldSteps hold;
    hold.child_filter = "CopyRoles.DISABLED_StartAndEnd";
    hold.marker = kBegins;
    hold.scratch = shared.scratch();
    hold.kinds = {"getdents64"};
    hold.only = [](const std::string& line) { return line.find("/kuka>") != std::string::npos; };
    int finished = 0;
    std::string error;
    int runs = hold.run(prepare, held, &finished, &error);
    end_waiter();
    count_gone();
    ASSERT_GE(runs, 1) << error;
    EXPECT_GT(gone, 0) << "a leftover never removed";
    EXPECT_EQ(finished, runs) << "held starts that failed or asked: " << xttest::file_text(shared.scratch() + "child.out");
    if (c.meanwhile == kStartsAndOpens) {
      EXPECT_EQ(opened, runs);
      EXPECT_EQ(kept, runs);
    }
  }
}

// A copy held just after each creation of a file it keeps under a lock in
// the write directory (its marker, the temporary files of its work files'
// replacements), on this file system and as on one without unnamed files
// (where such a file has its name before its lock): a start meanwhile must
// not take it for an ended copy's, or the copy must notice and make
// another. Another start after the copy went on must leave its work files
// alone, and the copy reads its title index as it opened it.
TEST(CopiesShareAnInstallation, ACopyHeldAtEachCreationOfItsLockedFilesKeepsThemAndItsWorkFiles) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  const struct {
    const char* what;
    bool named;
  } cases[] = {{"made unnamed, locked, then linked to its name", false},
               {"a file system without unnamed files: named, then locked", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shared shared;
    ASSERT_TRUE(shared.ok()) << shared.error();
    if (c.named) setenv(kNamedVar, "1", 1);
    // The first run is only traced: nobody holds the copy, so it is told
    // at once to go on.
    bool traced = true;
    auto prepare = [&] {
      shared.begin_run();
      if (traced) say("open", "go");
      traced = false;
    };
    int opened = 0;
    auto start_beside = [&](const char* which) {
      EXPECT_EQ(wait_copy(spawn_copy("StartAndEnd", shared.out("start"))), 0)
          << which << ": " << xttest::file_text(shared.out("start"));
    };
    auto held = [&](const std::string& step, const std::function<void()>& resume) {
      SCOPED_TRACE(step);
      start_beside("the start while the copy was held");
      resume();
      xttest::poll_until([] { return told("open", "ready"); }, "the held copy's title index opened");
      opened += xttest::file_text(signal_file("open", "ready")) == "opened";
      start_beside("the start after it");
      say("open", "go");
    };
    xttest::HeldSteps hold;
    hold.child_filter = "CopyRoles.DISABLED_OpenTitleIndexAndReadItLater";
    hold.marker = kBegins;
    hold.scratch = shared.scratch();
    hold.kinds = {"openat"};
    // A file made in the write directory, until the copy says its title
    // index is open (after that it waits to be told): a marker or a
    // replacement's temporary file, named or (made unnamed, then linked)
    // not yet.
    bool ready = false;
    hold.only = [&ready](const std::string& line) {
      ready = ready || line.find("open.ready") != std::string::npos;
      bool here = line.find("/kuka") != std::string::npos;
      bool made = line.find("O_CREAT") != std::string::npos || line.find("O_TMPFILE") != std::string::npos;
      bool locked_kind = line.find(".run\"") != std::string::npos || line.find("~\"") != std::string::npos ||
                         line.find("O_TMPFILE") != std::string::npos;
      return !ready && here && made && locked_kind;
    };
    int finished = 0;
    std::string error;
    int runs = hold.run(prepare, held, &finished, &error);
    unsetenv(kNamedVar);
    ASSERT_GE(runs, 1) << error;
    EXPECT_EQ(opened, runs);
    EXPECT_EQ(finished, runs) << "held copies whose title index failed: "
                              << xttest::file_text(shared.scratch() + "child.out");
  }
}

// A copy whose run marker could not be made at its start (no inode left
// in the write directory's file system) makes it once there is room, before
// its first work file: a start of another copy then leaves the work files
// of its title index alone, and it is asked nothing.
TEST(CopiesShareAnInstallation, ACopyThatStartedWithoutRoomForItsMarkerKeepsItsWorkFiles) {
  Shared shared(kFewInodes);
  if (!shared.refused().empty()) GTEST_SKIP() << shared.refused();
  ASSERT_TRUE(shared.ok()) << shared.error();
  shared.begin_run();
  int fillers = shared.tmpfs()->fill_inodes("filler");
  ASSERT_GT(fillers, 0) << "the inodes never ran out";
  setenv(kRoomVar, "1", 1);
  pid_t opener = spawn_copy("OpenTitleIndexAndReadItLater", shared.out("open"));
  unsetenv(kRoomVar);
  xttest::poll_until([] { return told("open", "started"); }, "the copy started without room");
  for (const std::string& n : xttest::list_dir(shared.write_dir()))
    EXPECT_EQ(n.find(".run"), std::string::npos) << n << ": a marker made with no inode left";
  shared.tmpfs()->unfill_inodes("filler", fillers);
  say("open", "room");
  xttest::poll_until([] { return told("open", "ready"); }, "the copy's title index opened");
  EXPECT_EQ(xttest::file_text(signal_file("open", "ready")), "opened");
  EXPECT_EQ(wait_copy(spawn_copy("StartAndEnd", shared.out("start"))), 0) << xttest::file_text(shared.out("start"));
  say("open", "go");
  EXPECT_EQ(wait_copy(opener), 0) << xttest::file_text(shared.out("open"));
}

namespace {

// The engine started in this process on the shared installation, the boxes
// it shows noted; ended with the object.
struct StartedHere {
  AppDouble app;
  int started = start_engine();
  ~StartedHere() { xl_end(); }
};

// The marker's name of this process.
std::string own_marker_name() {
  char name[32];
  snprintf(name, sizeof name, "%.8u.run", static_cast<unsigned>(getpid()));
  return name;
}

}  // namespace

// A copy that cannot have a marker at all (a directory sits at its name)
// still opens its title indexes, and tells the user once, naming the write
// directory, that another copy's start may remove its work files.
TEST(CopiesShareAnInstallation, ACopyThatCannotMarkItselfRunningSaysOnceWhatOtherCopiesMayRemove) {
  Shared shared;
  ASSERT_TRUE(shared.ok()) << shared.error();
  std::string blocker = shared.write_dir() + own_marker_name();
  ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
  {
    StartedHere copy;
    ASSERT_EQ(copy.started, 0);
    EXPECT_TRUE(copy.app.calls.empty()) << "at the start: " << boxes(copy.app);
    int online = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    int cd = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    EXPECT_GE(online, 0);
    EXPECT_GE(cd, 0);
    ASSERT_EQ(copy.app.calls.size(), 1u) << boxes(copy.app);
    const std::string& text = copy.app.calls[0].text;
    EXPECT_NE(text.find("futási jele nem hozható létre"), std::string::npos) << text;
    EXPECT_NE(text.find(shared.write_dir()), std::string::npos) << text;
    EXPECT_NE(text.find("*.$$$"), std::string::npos) << text;
  }
  rmdir(blocker.c_str());
}

// A write directory that refuses writing is named to the user at the
// start, once, as the program's own message says it; the title index that
// then cannot be opened adds no second, silent failure.
TEST(CopiesShareAnInstallation, AWriteDirectoryThatCannotBeWrittenIsNamedAtTheStart) {
  Shared shared;
  ASSERT_TRUE(shared.ok()) << shared.error();
  std::string dir = shared.write_dir();
  int got = xttest::with_readonly_dir(dir, [&]() -> int {
    StartedHere copy;
    if (copy.started != 0) return 10;
    if (copy.app.calls.size() != 1) return 11;
    const std::string& text = copy.app.calls[0].text;
    if (text.find("munkakönyvtára, " + dir + ", nem írható") == std::string::npos) return 12;
    xl_cimmut_open(xl_dbase_no2dt(16), 0);
    return copy.app.calls.size() == 1 ? 0 : 13;
  });
  if (got == xttest::kNoReadOnlyView) GTEST_SKIP() << "no read-only view of the directory";
  EXPECT_EQ(got, 0) << "10 start failed, 11 not one box at the start, 12 not the write directory's "
                       "message, 13 more boxes after";
}

// A start beside a running copy on a file system that keeps whole seconds
// does not wait for its clock and removes nothing; alone it removes a
// killed copy's work file, waiting at most one tick, and not at all for
// one written before its own second.
TEST(CopiesShareAnInstallation, AStartWaitsForTheClockOnlyWhereItRemovesSomething) {
  Shared shared(kWholeSeconds);
  if (!shared.refused().empty()) GTEST_SKIP() << shared.refused();
  ASSERT_TRUE(shared.ok()) << shared.error();
  const struct {
    const char* what;
    bool beside;          // another copy runs
    bool old_leftover;    // the leftover was written an hour ago
    long most_waits;
    bool removed;
  } cases[] = {{"beside a running copy", true, false, 0, false},
               {"alone, an hour-old leftover", false, true, 0, true},
               {"alone, a leftover just written", false, false, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shared.begin_run();
    pid_t waiter = -1;
    if (c.beside) {
      waiter = spawn_copy("RunUntilTold", shared.out("wait"));
      xttest::poll_until([] { return told("wait", "ready"); }, "the other copy started");
      // Its own start took the leftover: a work file that now exists.
      xttest::write_file(shared.leftover(), "a work file");
    }
    if (c.old_leftover) {
      struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, shared.leftover().c_str(), times, 0), 0);
    }
    EXPECT_EQ(wait_copy(spawn_copy("StartAndEnd", shared.out("start"))), 0) << xttest::file_text(shared.out("start"));
    long waits = atol(xttest::file_text(signal_file("start", "done")).c_str());
    EXPECT_LE(waits, c.most_waits);
    EXPECT_EQ(access(shared.leftover().c_str(), F_OK) != 0, c.removed);
    if (waiter > 0) {
      say("wait", "go");
      EXPECT_EQ(wait_copy(waiter), 0) << xttest::file_text(shared.out("wait"));
    }
  }
}

// Where files are made by name (no unnamed files), a running copy still
// holds its marker: another copy's start leaves its work files alone, one
// that makes its files by name as well and one that makes them unnamed.
TEST(CopiesShareAnInstallation, WhereFilesAreMadeByNameARunningCopyKeepsItsWorkFiles) {
  Shared shared;
  ASSERT_TRUE(shared.ok()) << shared.error();
  shared.begin_run();
  setenv(kNamedVar, "1", 1);
  pid_t opener = spawn_copy("OpenTitleIndexAndReadItLater", shared.out("open"));
  xttest::poll_until([] { return told("open", "ready"); }, "the copy's title index opened");
  EXPECT_EQ(xttest::file_text(signal_file("open", "ready")), "opened");
  char marker[32];
  snprintf(marker, sizeof marker, "%.8u.run", static_cast<unsigned>(opener));
  EXPECT_EQ(access((shared.write_dir() + marker).c_str(), F_OK), 0) << "no marker of the running copy";
  for (bool named : {true, false}) {
    if (!named) unsetenv(kNamedVar);
    EXPECT_EQ(wait_copy(spawn_copy("StartAndEnd", shared.out("start"))), 0)
        << (named ? "named: " : "unnamed: ") << xttest::file_text(shared.out("start"));
  }
  say("open", "go");
  EXPECT_EQ(wait_copy(opener), 0) << xttest::file_text(shared.out("open"));
}

// A symbolic link named like a run marker is no running copy, wherever it
// leads: a start still removes a killed copy's work file.
TEST(CopiesShareAnInstallation, ALinkNamedLikeAMarkerIsNoRunningCopy) {
  Shared shared;
  ASSERT_TRUE(shared.ok()) << shared.error();
  xttest::TempDir elsewhere;
  std::string held = elsewhere.slashed() + "held";
  xttest::write_file(held, "");
  int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  const struct {
    const char* what;
    std::string target;
  } cases[] = {{"to nothing", elsewhere.slashed() + "missing"},
               {"to a file another process holds locked", held},
               {"to a directory", elsewhere.path()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shared.begin_run();
    std::string link = shared.write_dir() + "00000002.run";
    ASSERT_EQ(symlink(c.target.c_str(), link.c_str()), 0);
    EXPECT_EQ(wait_copy(spawn_copy("StartAndEnd", shared.out("start"))), 0) << xttest::file_text(shared.out("start"));
    EXPECT_NE(access(shared.leftover().c_str(), F_OK), 0) << "the leftover was kept";
    unlink(link.c_str());
  }
  close(holder);
}

// ---- The stress run (disabled: it takes minutes) ----

namespace {

int stress_count() {
  int n = atoi(env(kStressVar).c_str());
  return n > 0 ? n : 3000;
}

}  // namespace

// A copy that starts, opens the online title index, reads it and ends, again
// and again; the figures on one line of its output.
TEST(CopyRoles, DISABLED_OpenLoop) {
  if (env(kRootVar).empty()) GTEST_SKIP() << "only as another copy";
  AppDouble app;
  int n = stress_count(), failed = 0, wrong = 0, deleted = 0;
  std::vector<std::string> first;
  for (int k = 0; k < n; k++) {
    int list = start_engine() == 0 ? xl_cimmut_open(xl_dbase_no2dt(16), 0) : -1;
    if (list < 0) {
      failed++;
    } else {
      std::vector<std::string> now = titles(list);
      if (first.empty()) first = now;
      wrong += now != first || now.size() != 3;
      deleted += (int)missing_files(list).size();
    }
    xl_end();
  }
  printf("opens %d: failed %d, wrong titles %d, work files deleted %d, boxes %d %s\n", n, failed, wrong, deleted,
         (int)app.calls.size(), boxes(app).c_str());
  EXPECT_EQ(failed + wrong + deleted, 0);
  EXPECT_TRUE(app.calls.empty()) << boxes(app);
}

// A copy that starts the engine and ends it, again and again.
TEST(CopyRoles, DISABLED_StartLoop) {
  if (env(kRootVar).empty()) GTEST_SKIP() << "only as another copy";
  AppDouble app;
  int n = stress_count(), failed = 0;
  for (int k = 0; k < n; k++) {
    failed += start_engine() != 0;
    xl_end();
  }
  printf("starts %d: failed %d, boxes %d %s\n", n, failed, (int)app.calls.size(), boxes(app).c_str());
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(app.calls.empty()) << boxes(app);
}

// The two side by side on one installation (XT_COPIES_STRESS runs each,
// 3,000 by default); their figures are printed.
TEST(CopiesShareAnInstallation, DISABLED_StressOpensBesideStarts) {
  Shared shared;
  ASSERT_TRUE(shared.ok()) << shared.error();
  pid_t opener = spawn_copy("OpenLoop", shared.out("openloop"));
  pid_t starter = spawn_copy("StartLoop", shared.out("startloop"));
  int open_rc = wait_copy(opener), start_rc = wait_copy(starter);
  for (const char* name : {"openloop", "startloop"})
    for (const std::string& line : xttest::file_lines(shared.out(name)))
      if (line.rfind("opens ", 0) == 0 || line.rfind("starts ", 0) == 0) printf("%s\n", line.c_str());
  EXPECT_EQ(open_rc, 0) << xttest::file_text(shared.out("openloop"));
  EXPECT_EQ(start_rc, 0) << xttest::file_text(shared.out("startloop"));
}
