// Another copy waits to save in the online database 16's folder (a reading
// copy holds the folder's lock shared, so it waits holding the save's
// turnstile) and is then stopped, as Ctrl+Z stops it: this copy, started on
// the same installation, opens the title index and three texts of it. The
// stopped copy costs it one wait in all and one box that says what is
// happening; a save that then waits there for real is still let go first.
// The other copies are processes of their own: this test program running
// the disabled role below, and a process holding the folder's lock.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_lock.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/lock_holder.h"
#include "tests/support/open_env.h"
#include "tests/support/poll_wait.h"
#include "tests/support/process.h"
#include "tests/support/tempdir.h"

namespace {

// The saving copy's folder and the file it says it waits in.
const char kFolderVar[] = "XT_STALL_FOLDER";
const char kStatusVar[] = "XT_STALL_STATUS";
const char kTextVar[] = "XT_STALL_TEXT";
const char kWaitText[] = "Várakozás a program egy másik futó példányára...";

std::string env(const char* name) {
  const char* v = getenv(name);
  return v ? v : "";
}

// Database 1 and the online database 16, three laws each.
xtfix::Installation installation() {
  xtfix::Installation inst;
  xtfix::Database cd = xtopen::laws_db(3);
  inst.databases.push_back(cd);
  xtfix::Database on = cd;
  on.number = 16;
  on.name = "Online";
  on.online = true;
  on.title_version = 42;
  inst.databases.push_back(on);
  return inst;
}

std::string self_exe() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = 0;
  return self;
}

// Waits the lock bound did not end (each wait ends with the status line
// given back).
int waits(const AppDouble& app) {
  int n = 0;
  for (const std::string& s : app.statuses) n += s.empty();
  return n;
}

// A copy that saves in a folder: another process, waiting for the folder's
// lock and so holding the save's turnstile once it says it waits. Stopped
// and let go on by the test; killed if the test ends before that.
class SavingCopy {
 public:
  // With text, the copy's save puts it into the folder's file "a".
  SavingCopy(const std::string& folder, const std::string& status, const std::string& text = "") {
    xttest::SpawnOptions o;
    o.set = {{kFolderVar, folder}, {kStatusVar, status}, {kTextVar, text}};
    o.outfile = status + ".out";
    o.truncate = true;
    pid_ = xttest::spawn({self_exe(), "--gtest_also_run_disabled_tests",
                          "--gtest_filter=SavingCopyRole.DISABLED_WaitsToSave"},
                         o);
  }
  ~SavingCopy() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    kill(pid_, SIGCONT);
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }
  // Let go on (when stopped); its exit code, or 128 and the signal.
  int end() {
    kill(pid_, SIGCONT);
    int st = 0;
    pid_t got = waitpid(pid_, &st, 0);
    pid_ = -1;
    if (got <= 0) return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace

// The saving copy: takes the folder's lock for a save as every save does,
// saying on its status line (into the status file) that it waits, and
// saves its text, when it has one, as the folder's file "a". Passes when
// it had the lock.
TEST(SavingCopyRole, DISABLED_WaitsToSave) {
  if (env(kFolderVar).empty()) GTEST_SKIP() << "only as another copy";
  AppDouble app;
  app.status_file = env(kStatusVar);
  const std::string text = env(kTextVar), file = env(kFolderVar) + "a";
  IoFileSetSave save(file.c_str());
  EXPECT_TRUE(save.locked());
  if (text.empty()) return;
  IoFileSet set(save.journal());
  ASSERT_TRUE(set.add(file.c_str(), text.data(), text.size()));
  EXPECT_EQ(set.commit(), 0);
}

TEST(StalledSave, ACopyStoppedWhileItWaitsToSaveCostsAnotherOneWaitAndOneBox) {
  xtopen::Installed in(installation());
  ASSERT_TRUE(in.ok()) << in.error();
  const std::string folder = in.db(1).dir;
  xttest::TempDir scratch;
  const std::string status = scratch / "saving.status";
  SavingCopy saving(folder, status);
  ASSERT_GT(saving.pid(), 0);
  {
    xttest::DirectoryLockHolder reading(folder, true);
    ASSERT_TRUE(reading.held());
    ASSERT_TRUE(xttest::poll_until([&] { return !xttest::file_text(status).empty(); },
                                   "the saving copy to wait for the reading copy"))
        << xttest::file_text(status + ".out");
    ASSERT_EQ(kill(saving.pid(), SIGSTOP), 0);
  }

  AppDouble app;
  ASSERT_EQ(in.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
  ASSERT_GE(list, 0) << testing::PrintToString(app.statuses);
  ASSERT_EQ(xl_cimmut_paracount(list), 3);
  std::vector<int> texts;
  for (long row = 0; row < 3; row++) {
    int text = xl_text_opencimmut(list, row, 0xFFF2, 0xFFF2);
    EXPECT_GE(text, 0) << row;
    texts.push_back(text);
  }
  EXPECT_EQ(waits(app), 1) << "a start, the title index and three texts";
  ASSERT_EQ(app.calls.size(), 1u);
  EXPECT_EQ(app.calls[0].text,
            "A " + folder +
                " mappában a program egy másik futó példánya mentésre vár, de nem halad tovább "
                "(talán felfüggesztették). Ez a példány nem vár rá tovább.");

  // Let go on, the stopped copy has its save.
  EXPECT_EQ(saving.end(), 0) << xttest::file_text(status + ".out");
  in.stop();
}

// Once a stopped copy's turnstile was passed by, another copy that then
// waits there to save (for a reading copy to end) is let go first: a
// reading that comes meanwhile waits for its save and reads what it saved.
TEST(StalledSave, ASaveThatWaitsAfterAStoppedOneIsStillLetGoFirst) {
  xttest::TempDir dir;
  const std::string folder = dir.slashed(), file = folder + "a";
  ASSERT_TRUE(xttest::write_file(file, "old"));
  AppDouble app;
  {
    xttest::TempDir scratch;
    SavingCopy stopped(folder, scratch / "stopped.status");
    {
      xttest::DirectoryLockHolder reading(folder, true);
      ASSERT_TRUE(reading.held());
      ASSERT_TRUE(xttest::poll_until(
          [&] { return !xttest::file_text(scratch / "stopped.status").empty(); },
          "the first copy to wait to save"));
      ASSERT_EQ(kill(stopped.pid(), SIGSTOP), 0);
    }
    IoFileSetRead passed(file.c_str());
  }
  ASSERT_EQ(waits(app), 1);
  ASSERT_EQ(app.calls.size(), 1u) << "the stopped copy, once";
  app.statuses.clear();

  // The next save: a copy that waits for a reading copy and then replaces
  // the file.
  xttest::TempDir scratch;
  const std::string said = scratch / "saver.status", reading_waits = scratch / "reading";
  std::unique_ptr<xttest::DirectoryLockHolder> reading(new xttest::DirectoryLockHolder(folder, true));
  ASSERT_TRUE(reading->held());
  SavingCopy saver(folder, said, "new");
  ASSERT_GT(saver.pid(), 0);
  bool waiting = xttest::poll_until([&] { return !xttest::file_text(said).empty(); },
                                    "the second copy to wait to save");
  // The reading copy ends once this copy's reading waits at the turnstile.
  std::thread ender([&] {
    if (waiting)
      xttest::poll_until([&] { return access(reading_waits.c_str(), F_OK) == 0; },
                         "this copy's reading to wait");
    reading.reset();
  });
  std::string seen;
  int waited = 0;
  size_t boxes = 0;
  if (waiting) {
    AppDouble told;
    told.status_file = reading_waits;
    IoFileSetRead after(file.c_str());
    xttest::read_file(file, &seen);
    waited = waits(told);
    boxes = told.calls.size();
  }
  ender.join();
  ASSERT_TRUE(waiting);
  EXPECT_EQ(saver.end(), 0) << "the save had its lock; " << xttest::file_text(said + ".out");
  EXPECT_GE(waited, 1) << "the reading waited for the save";
  EXPECT_EQ(boxes, 0u);
  EXPECT_EQ(seen, "new") << "what the save wrote";
}
