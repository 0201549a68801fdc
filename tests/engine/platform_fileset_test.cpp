// Files replaced as one set: a commit replaces every file and leaves no
// journal or temporary file; a write that fails (a real file-size limit)
// keeps every old file; a journal left by a kill, written here from its
// description, is rolled forward, and one that names files outside its
// directory or is cut short is not followed; the start's sweep removes only
// temporary files whose writer is gone, and nothing while another copy
// holds the directory's lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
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

TEST(FileSet, AJournalThatIsNotWholeOrLeavesItsDirectoryIsNotFollowed) {
  struct Case {
    const char* what;
    std::string journal;
  } cases[] = {
      {"no closing line", std::string(kHead) + "R t.12345678~\tvictim\n"},
      {"cut inside a line", std::string(kHead) + "R t.12345678~\tvic"},
      {"another head", "xtavorin fileset 9\nR t.12345678~\tvictim\nE\n"},
      {"target in the parent directory", std::string(kHead) + "R t.12345678~\t../victim\nE\n"},
      {"temporary file by a path", std::string(kHead) + "R /etc/hostname\tvictim\nE\n"},
      {"dot name", std::string(kHead) + "R t.12345678~\t..\nE\n"},
      {"bytes after the closing line", std::string(kHead) + "R t.12345678~\tvictim\nE\nR x\ty\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xttest::TempDir top;
    ASSERT_EQ(mkdir((top.slashed() + "d").c_str(), 0700), 0);
    std::string dir = top.slashed() + "d/";
    ASSERT_TRUE(xttest::write_file(dir + "victim", "kept"));
    ASSERT_TRUE(xttest::write_file(top.slashed() + "victim", "kept"));
    ASSERT_TRUE(xttest::write_file(dir + "t.12345678~", "planted"));
    ASSERT_TRUE(xttest::write_file(dir + "xtsave.jnl", c.journal));
    EXPECT_EQ(io_fileset_recover((dir + "xtsave.jnl").c_str()), -2);
    EXPECT_EQ(xttest::file_text(dir + "victim"), "kept");
    EXPECT_EQ(xttest::file_text(top.slashed() + "victim"), "kept");
    EXPECT_EQ(xttest::file_text(dir + "t.12345678~"), "planted");
    // The start's sweep leaves the temporary files such a journal might name.
    EXPECT_EQ(io_fileset_sweep((dir + "xtsave.jnl").c_str(), true), -1);
    EXPECT_EQ(xttest::file_text(dir + "t.12345678~"), "planted");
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
  io_unlock_beside(busy);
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
