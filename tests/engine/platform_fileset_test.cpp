// Files replaced as one set: a commit replaces every file and leaves no
// journal or temporary file; a write that fails (a real file-size limit)
// keeps every old file; a journal left by a kill, written here from its
// description, is rolled forward, and one that cannot be followed (cut
// short, names outside its directory, a link or a directory) is set aside
// and saves go on; a reading of a folder whose journal can be neither
// finished nor set aside reads the files as they are; a commit whose
// journal name another copy takes just before it tries again; the start's
// sweep removes only temporary files whose writer is gone, and nothing
// while another copy holds the directory's lock; a reading within one of
// this copy's own does not wait for a save that waits for the outer one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/poll_wait.h"
#include "tests/support/tempdir.h"

namespace {

const char kHead[] = "xtavorin fileset 1\n";

struct Dir {
  xttest::TempDir tmp;
  std::string d = tmp.slashed();
  std::string operator()(const std::string& n) const { return d + n; }
  std::string journal() const { return d + "xtsave.jnl"; }
  std::string text(const std::string& n) const {
    std::string s;
    return xttest::read_file(d + n, &s) ? s : "<missing>";
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n = xttest::list_dir(d);
    std::sort(n.begin(), n.end());
    return n;
  }
};

int commit_pair(const Dir& d, const std::string& a, const std::string& b) {
  IoFileSet set(d.journal().c_str());
  if (!set.add(d("a").c_str(), a.data(), a.size()) || !set.add(d("b").c_str(), b.data(), b.size()))
    return -1;
  return set.commit();
}

TEST(FileSet, CommitReplacesEveryFileAndLeavesNothingElse) {
  Dir d;
  ASSERT_TRUE(xttest::write_file(d("a"), "old a"));
  ASSERT_TRUE(xttest::write_file(d("b"), "old b"));
  ASSERT_EQ(commit_pair(d, "new a", "new b"), 0);
  EXPECT_EQ(d.text("a"), "new a");
  EXPECT_EQ(d.text("b"), "new b");
  EXPECT_EQ(d.names(), (std::vector<std::string>{"a", "b"}));
  // A file outside the journal's directory is refused before anything is written.
  xttest::TempDir elsewhere;
  IoFileSet set(d.journal().c_str());
  EXPECT_FALSE(set.add((elsewhere.slashed() + "x").c_str(), "x", 1));
}

TEST(FileSet, AFailedWriteKeepsEveryOldFile) {
  Dir d;
  ASSERT_TRUE(xttest::write_file(d("a"), "old a"));
  ASSERT_TRUE(xttest::write_file(d("b"), "old b"));
  // The second file cannot be written under the limit; the first could.
  int rc = xttest::with_fsize_limit(4096, [&] {
    return commit_pair(d, "new a", std::string(8192, 'b')) == -1 ? 0 : 1;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(d.text("a"), "old a");
  EXPECT_EQ(d.text("b"), "old b");
  EXPECT_EQ(d.names(), (std::vector<std::string>{"a", "b"}));
}

TEST(FileSet, AJournalLeftByAKillIsRolledForward) {
  Dir d;
  // Killed after the journal and the first rename: b already new, a's new
  // file still under its temporary name.
  ASSERT_TRUE(xttest::write_file(d("a"), "old a"));
  ASSERT_TRUE(xttest::write_file(d("b"), "new b"));
  ASSERT_TRUE(xttest::write_file(d("a.12345678~"), "new a"));
  ASSERT_TRUE(xttest::write_file(
      d.journal(), std::string(kHead) + "R b.87654321~\tb\nR a.12345678~\ta\nE\n"));
  EXPECT_EQ(io_fileset_recover(d.journal().c_str()), 1);
  EXPECT_EQ(d.text("a"), "new a");
  EXPECT_EQ(d.text("b"), "new b");
  EXPECT_EQ(d.names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(io_fileset_recover(d.journal().c_str()), 0) << "nothing left to do";
  // The next commit in the directory finishes one first as well.
  ASSERT_TRUE(xttest::write_file(d("b.11112222~"), "newer b"));
  ASSERT_TRUE(xttest::write_file(d.journal(), std::string(kHead) + "R b.11112222~\tb\nE\n"));
  IoFileSet set(d.journal().c_str());
  ASSERT_TRUE(set.add(d("c").c_str(), "c", 1));
  ASSERT_EQ(set.commit(), 0);
  EXPECT_EQ(d.text("b"), "newer b");
  EXPECT_EQ(d.names(), (std::vector<std::string>{"a", "b", "c"}));
}

// A reading of a set finishes a journal a kill left (written here from the
// format's description) before it reads, and no commit can begin while it
// holds its lock; within this copy's own commit it does not wait.
TEST(FileSet, AReadingFinishesAJournalFirstAndHoldsOffCommits) {
  Dir d;
  ASSERT_TRUE(xttest::write_file(d("a"), "old a"));
  ASSERT_TRUE(xttest::write_file(d("b"), "new b"));
  ASSERT_TRUE(xttest::write_file(d("a.12345678~"), "new a"));
  ASSERT_TRUE(xttest::write_file(d.journal(), std::string(kHead) + "R b.87654321~\tb\nR a.12345678~\ta\nE\n"));
  AppDouble app;
  int reading = io_fileset_read_lock(d("a").c_str(), 0);
  ASSERT_GE(reading, 0);
  EXPECT_EQ(d.text("a"), "new a");
  EXPECT_EQ(d.names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(io_fileset_lock(d.journal().c_str(), 0), -1) << "a commit waits for the reading";
  io_fileset_read_unlock(reading);
  int commit = io_fileset_lock(d.journal().c_str(), 0);
  ASSERT_GE(commit, 0);
  int inside = io_fileset_read_lock(d("a").c_str(), 0);
  EXPECT_GE(inside, 0) << "a reading inside this copy's own commit";
  io_fileset_read_unlock(inside);
  io_fileset_unlock(commit);
  EXPECT_TRUE(app.calls.empty());
}

// Another copy's save waits for this copy's reading (and meanwhile holds
// back the readings that begin): a reading within this copy's own goes on
// at once, not waiting for the save that waits for it, and the save has
// the lock once both readings end.
TEST(FileSet, AReadingWithinThisCopysOwnPassesASaveThatWaits) {
  Dir d;
  xttest::TempDir scratch;
  const std::string status = scratch / "status";
  ASSERT_TRUE(xttest::write_file(d("a"), "a"));
  AppDouble app;
  int outer = io_fileset_read_lock(d("a").c_str(), 0);
  ASSERT_GE(outer, 0);
  pid_t saver = fork();
  if (saver == 0) {
    close(outer);  // this copy's reading is not the other copy's
    AppDouble other;
    other.status_file = status;
    _exit(io_fileset_lock(d.journal().c_str(), xttest::kGuiWaitMs) >= 0 ? 0 : 1);
  }
  ASSERT_GT(saver, 0);
  EXPECT_TRUE(xttest::poll_until([&] { return !xttest::file_text(status).empty(); },
                                 "the other copy's save to wait for the reading"));
  int inner = io_fileset_read_lock(d("a").c_str(), 0);
  EXPECT_GE(inner, 0) << "the reading within this copy's own waited";
  io_fileset_read_unlock(inner);
  io_fileset_read_unlock(outer);
  int st = 0;
  ASSERT_EQ(waitpid(saver, &st, 0), saver);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the save had the lock";
  EXPECT_TRUE(app.calls.empty()) << app.calls.front().text;
}

// Journals no commit writes, made here from the format's description:
// nothing they name is followed (the user's file at the target stays the
// regular file it was, a link's or a directory's content is not touched);
// each is set aside under its new name once, the user is told once with
// both names, and a later commit and the start's sweep go on in the
// directory.
TEST(FileSet, AJournalThatCannotBeFollowedIsSetAsideAndSavesGoOn) {
  const std::string r = std::string(kHead) + "R t.12345678~\tvictim\nE\n";
  // What stands where: the journal's text with plain files, or one of them
  // a directory or a link.
  enum Form { kText, kJournalDir, kJournalLink, kTempLink, kTempDir, kTargetDir };
  struct Case {
    const char* what;
    std::string journal;
    Form form;
  } cases[] = {
      {"no closing line", std::string(kHead) + "R t.12345678~\tvictim\n", kText},
      {"cut inside a line", std::string(kHead) + "R t.12345678~\tvic", kText},
      {"another head", "xtavorin fileset 9\nR t.12345678~\tvictim\nE\n", kText},
      {"target in the parent directory", std::string(kHead) + "R t.12345678~\t../victim\nE\n", kText},
      {"temporary file by a path", std::string(kHead) + "R /etc/hostname\tvictim\nE\n", kText},
      {"dot name", std::string(kHead) + "R t.12345678~\t..\nE\n", kText},
      {"bytes after the closing line", r + "R x\ty\n", kText},
      {"empty", "", kText},
      {"the temporary file is a symbolic link", r, kTempLink},
      {"the temporary file is a directory", r, kTempDir},
      {"the target is a directory", r, kTargetDir},
      {"the journal is a directory", "", kJournalDir},
      {"the journal is a symbolic link", "", kJournalLink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xttest::TempDir top;
    ASSERT_EQ(mkdir((top.slashed() + "d").c_str(), 0700), 0);
    const std::string dir = top.slashed() + "d/", journal = dir + "xtsave.jnl";
    const std::string outside = top.slashed() + "victim";
    ASSERT_TRUE(xttest::write_file(outside, "kept"));
    if (c.form == kTargetDir) {
      ASSERT_EQ(mkdir((dir + "victim").c_str(), 0700), 0);
    } else {
      ASSERT_TRUE(xttest::write_file(dir + "victim", "the user's"));
    }
    if (c.form == kTempLink) {
      ASSERT_EQ(symlink(outside.c_str(), (dir + "t.12345678~").c_str()), 0);
    } else if (c.form == kTempDir) {
      ASSERT_EQ(mkdir((dir + "t.12345678~").c_str(), 0700), 0);
      ASSERT_TRUE(xttest::write_file(dir + "t.12345678~/inside", "inside"));
    } else {
      ASSERT_TRUE(xttest::write_file(dir + "t.12345678~", "planted"));
    }
    if (c.form == kJournalDir) {
      ASSERT_EQ(mkdir(journal.c_str(), 0700), 0);
    } else if (c.form == kJournalLink) {
      ASSERT_TRUE(xttest::write_file(top.slashed() + "jnl", r));
      ASSERT_EQ(symlink((top.slashed() + "jnl").c_str(), journal.c_str()), 0);
    } else {
      ASSERT_TRUE(xttest::write_file(journal, c.journal));
    }
    struct stat before;
    ASSERT_EQ(lstat(journal.c_str(), &before), 0);
    AppDouble app;

    EXPECT_EQ(io_fileset_recover(journal.c_str()), -2);
    struct stat st;
    if (c.form == kTargetDir) {
      EXPECT_EQ(lstat((dir + "victim").c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
    } else {
      ASSERT_EQ(lstat((dir + "victim").c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << "the user's file is still a regular file";
      EXPECT_EQ(xttest::file_text(dir + "victim"), "the user's");
    }
    EXPECT_EQ(xttest::file_text(outside), "kept");
    if (c.form == kTempDir) {
      EXPECT_EQ(xttest::file_text(dir + "t.12345678~/inside"), "inside");
    }
    if (c.form == kJournalLink) {
      EXPECT_EQ(xttest::file_text(top.slashed() + "jnl"), r);
    }
    // Set aside as it was (a directory, a link or a file) under its new name.
    const std::string aside = io_fileset_aside_name(journal.c_str(), 1);
    EXPECT_EQ(aside, journal + ".felretett");
    EXPECT_NE(lstat(journal.c_str(), &st), 0);
    ASSERT_EQ(lstat(aside.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, before.st_ino);
    ASSERT_EQ(app.calls.size(), 1u);
    EXPECT_NE(app.calls[0].text.find(journal), std::string::npos) << app.calls[0].text;
    EXPECT_NE(app.calls[0].text.find(aside), std::string::npos) << app.calls[0].text;

    // Told once: nothing is left to follow. Saves go on.
    EXPECT_EQ(io_fileset_recover(journal.c_str()), 0);
    IoFileSet set(journal.c_str());
    ASSERT_TRUE(set.add((dir + "other").c_str(), "new", 3));
    EXPECT_EQ(set.commit(), 0);
    EXPECT_EQ(xttest::file_text(dir + "other"), "new");
    // The start's sweep goes on too: a temporary file no writer holds goes.
    ASSERT_TRUE(xttest::write_file(dir + "other.87654321~", "left by a kill"));
    EXPECT_GE(io_fileset_sweep(journal.c_str(), true), 1);
    EXPECT_NE(lstat((dir + "other.87654321~").c_str(), &st), 0);
    EXPECT_EQ(app.calls.size(), 1u);

    // A second such journal does not take the first one's name.
    if (c.form != kJournalDir && c.form != kJournalLink) {
      ASSERT_TRUE(xttest::write_file(journal, "xtavorin fileset 9\n"));
      EXPECT_EQ(io_fileset_recover(journal.c_str()), -2);
      EXPECT_EQ(xttest::file_text(io_fileset_aside_name(journal.c_str(), 2)), "xtavorin fileset 9\n");
      EXPECT_EQ(app.calls.size(), 2u);
    }
  }
}

// A reading of a read-only folder (an installation on a disc, say) where a
// journal was left: the journal can be neither finished (its renames fail)
// nor set aside (the folder cannot take the new name). The reading takes
// the files as they are and returns; it never goes round trying again. Each
// case runs in a child that sees the folder read-only; a reading still
// trying after a hundred recoveries is taken for one that never returns.
TEST(FileSet, AReadingOfAFolderWhoseJournalIsStuckReadsTheFilesAsTheyAre) {
  enum { kLooped = 99, kNoLock = 1, kOtherText = 2, kNotTried = 3 };
  struct Recoveries : FileSetSteps {
    int n = 0;
    void reading_recovers(const char*) override {
      if (++n > 100) _exit(kLooped);
    }
  };
  enum Form { kFollowable, kTargetDir, kJournalDir };
  struct Case {
    const char* what;
    Form form;
  } cases[] = {
      {"a journal whose renames fail", kFollowable},
      {"a journal naming a directory", kTargetDir},
      {"a journal that is a directory", kJournalDir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dir d;
    ASSERT_TRUE(xttest::write_file(d("a"), "old a"));
    ASSERT_TRUE(xttest::write_file(d("a.12345678~"), "new a"));
    if (c.form == kJournalDir) {
      ASSERT_EQ(mkdir(d.journal().c_str(), 0700), 0);
    } else if (c.form == kTargetDir) {
      ASSERT_EQ(mkdir(d("b").c_str(), 0700), 0);
      ASSERT_TRUE(xttest::write_file(d.journal(), std::string(kHead) + "R a.12345678~\tb\nE\n"));
    } else {
      ASSERT_TRUE(xttest::write_file(d.journal(), std::string(kHead) + "R a.12345678~\ta\nE\n"));
    }
    const std::vector<std::string> before = d.names();

    int got = xttest::with_readonly_dir(d.tmp.path(), [&]() -> int {
      AppDouble app;
      Recoveries count;
      ScopedService<FileSetSteps> use(fileset_steps, count);
      int reading = io_fileset_read_lock(d("a").c_str(), IO_LOCK_WAIT_MS);
      std::string a;
      bool same = xttest::read_file(d("a"), &a) && a == "old a";
      io_fileset_read_unlock(reading);
      if (count.n == 0) return kNotTried;
      return reading < 0 ? kNoLock : same ? 0 : kOtherText;
    });
    if (got == xttest::kNoReadOnlyView) GTEST_SKIP() << "no read-only mount could be made here";
    EXPECT_EQ(got, 0) << (got == kLooped ? "the reading went on trying to finish the journal"
                                         : "1: no lock for the reading, 2: another text read, "
                                           "3: the journal not seen");
    EXPECT_EQ(d.names(), before);
    EXPECT_EQ(d.text("a"), "old a");
  }
}

// Another copy saving in the folder without the lock may take the journal's
// name between this commit's recovery and its journal: that copy's set is
// finished and the journal is written again, three times at most. Each try
// here finds another copy's journal until the case's count runs out.
TEST(FileSet, ACommitWhoseJournalNameIsTakenTriesAgain) {
  struct OtherCopy : FileSetSteps {
    const Dir* d;
    int times, made = 0;
    void journal_naming(const char* journal) override {
      if (made >= times) return;
      made++;
      const std::string temp = "c.1111111" + std::to_string(made) + "~";
      xttest::write_file((*d)(temp), "other " + std::to_string(made));
      xttest::write_file(journal, std::string(kHead) + "R " + temp + "\tc\nE\n");
    }
  };
  struct Case {
    int taken;  // the tries that find another copy's journal
    int rc;
    const char *a, *b;
  } cases[] = {
      {1, 0, "new a", "new b"},
      {2, 0, "new a", "new b"},
      {3, -1, "old a", "old b"},  // no try left: the old files stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("taken " + std::to_string(c.taken) + " times");
    Dir d;
    ASSERT_TRUE(xttest::write_file(d("a"), "old a"));
    ASSERT_TRUE(xttest::write_file(d("b"), "old b"));
    OtherCopy other;
    other.d = &d;
    other.times = c.taken;
    {
      ScopedService<FileSetSteps> use(fileset_steps, other);
      EXPECT_EQ(commit_pair(d, "new a", "new b"), c.rc);
    }
    EXPECT_EQ(other.made, c.taken);
    EXPECT_EQ(d.text("a"), c.a);
    EXPECT_EQ(d.text("b"), c.b);
    EXPECT_EQ(d.text("c"), "other " + std::to_string(c.taken)) << "the other copy's sets are finished";
    EXPECT_EQ(d.names(), (std::vector<std::string>{"a", "b", "c"}));
  }
}

TEST(FileSet, SweepRemovesOnlyWhatNoLiveWriterHolds) {
  Dir d;
  for (const char* n : {"a.s01.12345678~", "00000001.$$$.87654321~", "held.11111111~", "00000002.$$$",
                        "00000003.$$$.Xy12Ab", "r.$$$", "0000004.$$$", "a.s01", "a.1234567~", "notes~"})
    ASSERT_TRUE(xttest::write_file(d(n), n));
  // A writer still at work holds its temporary file's lock.
  int held = open(d("held.11111111~").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  // Another copy holding the directory's lock: nothing is touched.
  int busy = io_fileset_lock(d.journal().c_str(), 0);
  ASSERT_GE(busy, 0);
  EXPECT_EQ(io_fileset_sweep(d.journal().c_str(), true), -1);
  io_fileset_unlock(busy);
  EXPECT_EQ(d.names().size(), 10u);

  EXPECT_EQ(io_fileset_sweep(d.journal().c_str(), false), 2);
  EXPECT_EQ(d.text("held.11111111~"), "held.11111111~");
  EXPECT_EQ(d.text("00000002.$$$"), "00000002.$$$") << "staging files only when asked";
  EXPECT_EQ(io_fileset_sweep(d.journal().c_str(), true), 2);
  close(held);
  EXPECT_EQ(d.names(), (std::vector<std::string>{"0000004.$$$", "a.1234567~", "a.s01", "held.11111111~",
                                                 "notes~", "r.$$$"}));
  EXPECT_EQ(io_fileset_sweep(d.journal().c_str(), false), 1) << "its writer is gone now";
}

TEST(FileSet, ATemporaryFileIsLockedWhileItsReplacementRuns) {
  Dir d;
  IO_ATOMIC a;
  ASSERT_EQ(io_atomic_begin(&a, d("x").c_str()), 0);
  std::string temp = a.tmpname;
  EXPECT_EQ(io_remove_unlocked(temp.c_str()), 0);
  ASSERT_EQ(io_atomic_close(&a), 0);
  EXPECT_EQ(io_remove_unlocked(temp.c_str()), 0) << "closed, not yet in place";
  io_atomic_release(&a);
  EXPECT_EQ(io_remove_unlocked(temp.c_str()), 1);
  EXPECT_TRUE(d.names().empty());
}

}  // namespace
