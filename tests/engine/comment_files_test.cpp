// User comments: reading, replacing in place, taking a free record,
// appending, deleting with every other record kept (database 0 and free
// records included), the comment list of a text and its limit, and the
// refusals: no index file, a database number or file name that does not fit
// the record; the pair's lock, also taken by an unprivileged copy from
// another user's lock file. Comment files are written by the fixture writer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_comment.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/poll_wait.h"
#include "tests/support/process.h"
#include "tests/support/textenv.h"

namespace {

using xtfix::CommentRecord;

struct Env {
  xtenv::TextEnv env{xtenv::one_db(xtfix::click_db())};
  int text = -1;
  std::string dir;
  Env() {
    if (!env.ok) return;
    dir = std::string(WRITEPATH) + "comment/";
    text = env.open(0, 0);
  }
  void put(const std::vector<CommentRecord>& recs) {
    std::string error;
    ASSERT_TRUE(xtfix::write_comments(dir, recs, &error)) << error;
  }
  std::string idx() { return xtopen::slurp(dir + "comment.idx"); }
  std::string dat() { return xtopen::slurp(dir + "comment.dat"); }
  std::string read(long para) {
    char out[XL_COMMENTLEN + 1];
    EXPECT_EQ(xl_comment_read(text, para, out), 0);
    return out;
  }
};

// Paragraph k of the first law has the identifier 0xa0 + k.
const std::vector<CommentRecord> kStart = {
    {0, "A10T0001.TV", 0xa2, "database zero"},
    {1, "A10T0001.TV", 0xa3, "harmadik"},
    {0xFF, "", 0, ""},
    {1, "A10T0002.TV", 0xa3, "masik szoveg"},
    {2, "A10T0001.TV", 0xa3, "masik adatbazis"},
};

TEST(Comments, ReadAndCommentedParagraphs) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  e.put(kStart);
  ASSERT_EQ(xl_comment_create(e.text, nullptr), 0);
  struct Case {
    long para;
    const char* text;
    int has;
  } cases[] = {
      {3, "harmadik", 1},
      {2, "", 0},   // its record belongs to database 0
      {6, "", 0},
      {1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    EXPECT_EQ(e.read(c.para), c.text);
    EXPECT_EQ(xl_text_paraiscomment(e.text, c.para), c.has);
  }
}

TEST(Comments, WriteReplacesTakesFreeOrAppends) {
  struct Case {
    const char* what;
    long para;
    long at;        // record written
    long records;   // records afterwards
  } cases[] = {
      {"replaced in place", 3, 1, 5},
      {"the free record is taken", 6, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Env e;
    ASSERT_GE(e.text, 0) << e.env.error;
    e.put(kStart);
    std::string before = e.idx();
    ASSERT_EQ(xl_comment_write(e.text, c.para, "uj megjegyzes"), 0);
    std::string idx = e.idx(), dat = e.dat();
    ASSERT_EQ(idx.size(), 18u * c.records);
    ASSERT_EQ(dat.size(), 1024u * c.records);
    EXPECT_EQ(std::string(dat.c_str() + 1024 * c.at), "uj megjegyzes");
    for (long k = 0; k < c.records; k++) {
      if (k == c.at) continue;
      EXPECT_EQ(idx.substr(18 * k, 18), before.substr(18 * k, 18)) << k;
    }
    EXPECT_EQ(e.read(c.para), "uj megjegyzes");
    EXPECT_EQ(xl_text_paraiscomment(e.text, c.para), 1);
  }
}

TEST(Comments, NewParagraphGrowsTheFilesAndLongTextsAreCut) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  e.put({kStart[0], kStart[1]});
  std::string text(1500, 'x');
  ASSERT_EQ(xl_comment_write(e.text, 1, text.c_str()), 0);
  EXPECT_EQ(e.idx().size(), 18u * 3);
  EXPECT_EQ(e.dat().size(), 1024u * 3);
  EXPECT_EQ(e.read(1), std::string(1023, 'x'));  // the record keeps its terminator
  EXPECT_EQ(e.idx().substr(36, 18), xtfix::comment_index_bytes({{1, "A10T0001.TV", 0xa1, ""}}));
}

TEST(Comments, DeleteKeepsEveryOtherRecordInOrder) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  e.put(kStart);
  ASSERT_EQ(xl_comment_delete(e.text, 3), 0);
  std::vector<CommentRecord> rest = {kStart[0], kStart[2], kStart[3], kStart[4]};
  EXPECT_EQ(e.idx(), xtfix::comment_index_bytes(rest));
  EXPECT_EQ(e.dat(), xtfix::comment_data_bytes(rest));
  EXPECT_EQ(e.read(3), "");
  EXPECT_EQ(xl_text_paraiscomment(e.text, 3), 0);
  // Deleting a paragraph without a comment changes nothing.
  ASSERT_EQ(xl_comment_delete(e.text, 6), 0);
  EXPECT_EQ(e.idx(), xtfix::comment_index_bytes(rest));
  // No temporary files stay in the comment directory.
  std::vector<std::string> left = xtopen::leftovers(e.dir);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"comment.dat", "comment.idx", "comment.idx.lck"}));
}

// A free record (left by a deleted note) before the paragraph's own: the
// note dialog's edit replaces the own record and its delete leaves no
// record of the paragraph, so the old text never comes back.
TEST(Comments, EditAfterAFreeRecordReplacesTheParagraphsOwnRecord) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  const std::vector<CommentRecord> start = {
      {0xFF, "", 0, ""},
      {1, "A10T0001.TV", 0xa3, "regi szoveg"},
      {1, "A10T0002.TV", 0xa3, "masik szoveg"},
  };
  e.put(start);
  ASSERT_EQ(xl_comment_write(e.text, 3, "uj szoveg"), 0);
  std::vector<CommentRecord> edited = start;
  edited[1].text = "uj szoveg";
  EXPECT_EQ(e.idx(), xtfix::comment_index_bytes(edited));
  EXPECT_EQ(e.dat(), xtfix::comment_data_bytes(edited));
  EXPECT_EQ(e.read(3), "uj szoveg");
  ASSERT_EQ(xl_comment_delete(e.text, 3), 0);
  std::vector<CommentRecord> rest = {start[0], start[2]};
  EXPECT_EQ(e.idx(), xtfix::comment_index_bytes(rest));
  EXPECT_EQ(e.dat(), xtfix::comment_data_bytes(rest));
  EXPECT_EQ(e.read(3), "");
  EXPECT_EQ(xl_text_paraiscomment(e.text, 3), 0);
}

// Files an older version left with two records of one paragraph: deleting
// the note removes both, every other record stays in order.
TEST(Comments, DeleteRemovesEveryRecordOfTheParagraph) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  const std::vector<CommentRecord> start = {
      {1, "A10T0001.TV", 0xa3, "uj szoveg"},
      {0xFF, "", 0, ""},
      {1, "A10T0001.TV", 0xa3, "regi szoveg"},
      {2, "A10T0001.TV", 0xa3, "masik adatbazis"},
  };
  e.put(start);
  ASSERT_EQ(xl_comment_delete(e.text, 3), 0);
  std::vector<CommentRecord> rest = {start[1], start[3]};
  EXPECT_EQ(e.idx(), xtfix::comment_index_bytes(rest));
  EXPECT_EQ(e.dat(), xtfix::comment_data_bytes(rest));
  EXPECT_EQ(e.read(3), "");
  EXPECT_EQ(xl_text_paraiscomment(e.text, 3), 0);
}

// A lock that cannot be taken (a symbolic link planted at its name, never
// followed): a note written or deleted is saved all the same, and the user
// is told each time that another copy's notes may be lost.
TEST(Comments, SaveWithoutItsLockIsMadeAndTheUserIsTold) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  e.put(kStart);
  unlink((e.dir + "comment.idx.lck").c_str());
  ASSERT_EQ(symlink("elsewhere", (e.dir + "comment.idx.lck").c_str()), 0);
  AppDouble app;
  const std::string told = "comment.idx állomány nem volt zárolható";
  ASSERT_EQ(xl_comment_write(e.text, 5, "zar nelkul"), 0);
  EXPECT_EQ(e.read(5), "zar nelkul");
  EXPECT_EQ(app.count_text(told), 1);
  ASSERT_EQ(xl_comment_delete(e.text, 5), 0);
  EXPECT_EQ(e.read(5), "");
  EXPECT_EQ(app.count_text(told), 2);
  struct stat st;
  EXPECT_NE(stat((e.dir + "elsewhere").c_str(), &st), 0) << "the link was followed";
}

// A copy of the program that does not run as root, beside the lock file
// another user made (mode 0644): it cannot open the lock for writing, so it
// takes it through a descriptor for reading. While a further copy holds the
// lock it waits (saying so on the status line); once the lock is free it
// saves the note under the lock, and the user is told nothing.
TEST(Comments, ACopyOfAnotherUserTakesTheLockFileItMayOnlyRead) {
  if (getuid() != 0) GTEST_SKIP() << "the user of the lock file is root; the copy runs as nobody";
  struct passwd* nobody = getpwnam("nobody");
  if (!nobody || nobody->pw_uid == 0) GTEST_SKIP() << "no unprivileged user nobody";
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  e.put(kStart);
  const std::string lock = e.dir + "comment.idx.lck";
  ASSERT_TRUE(xttest::write_file(lock, ""));
  ASSERT_EQ(chown(lock.c_str(), 0, 0), 0);
  ASSERT_EQ(chmod(lock.c_str(), 0644), 0);
  // Everything else of the installation is the unprivileged copy's to use.
  for (const auto& f : std::filesystem::recursive_directory_iterator(e.env.tmp.path()))
    if (f.path() != lock) chmod(f.path().c_str(), f.is_directory() ? 0777 : 0666);
  ASSERT_EQ(chmod(e.env.tmp.path().c_str(), 0777), 0);
  const std::string status = e.env.tmp.slashed() + "status", result = e.env.tmp.slashed() + "result";

  int held = open(lock.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  pid_t copy = fork();
  ASSERT_GE(copy, 0);
  if (copy == 0) {
    close(held);
    if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
      _exit(2);
    AppDouble app;
    app.status_file = status;
    int rc = xl_comment_write(e.text, 5, "masik felhasznalo");
    std::string out = std::to_string(rc) + "\n";
    for (const AppDouble::Call& c : app.calls) out += c.text + "\n";
    _exit(xttest::write_file(result, out) ? 0 : 3);
  }
  // The copy waits for the lock this process holds.
  bool waiting = xttest::poll_until(
      [&] { return !xttest::file_text(status).empty() || xttest::file_text(result) != ""; },
      "the unprivileged copy to wait for the lock");
  close(held);
  int st = 0;
  ASSERT_EQ(waitpid(copy, &st, 0), copy);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << WEXITSTATUS(st);
  EXPECT_TRUE(waiting);
  EXPECT_EQ(xttest::file_text(status), "Várakozás a program egy másik futó példányára...\n");
  EXPECT_EQ(xttest::file_text(result), "0\n") << "saved under the lock, nothing told";
  EXPECT_EQ(e.read(5), "masik felhasznalo");
  struct stat s;
  ASSERT_EQ(stat(lock.c_str(), &s), 0);
  EXPECT_EQ(s.st_uid, 0u);
  EXPECT_EQ(s.st_mode & 07777, 0644u) << "the other user's lock file is left as it was";
}

TEST(Comments, TwoWindowsOfOneTextSeeEachOthersComments) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  int other = e.env.open(0, 0);
  ASSERT_GE(other, 0);
  EXPECT_EQ(xl_text_paraiscomment(other, 4), 0);
  ASSERT_EQ(xl_comment_write(e.text, 4, "uj"), 0);
  EXPECT_EQ(xl_text_paraiscomment(other, 4), 1);
  ASSERT_EQ(xl_comment_delete(e.text, 4), 0);
  EXPECT_EQ(xl_text_paraiscomment(other, 4), 0);
}

TEST(Comments, RefusedWhenTheRecordCannotHoldIt) {
  struct Case {
    const char* what;
    int dbno;            // catalogue number given to the text's database
    const char* name;    // file name given to the text
  } cases[] = {
      {"database number 255 is the free marker", 255, "A10T0001.TV"},
      {"database number above a byte", 300, "A10T0001.TV"},
      {"file name of 13 characters", 1, "A10T00001.TVX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Env e;
    ASSERT_GE(e.text, 0) << e.env.error;
    e.put(kStart);
    liststru* l = xl_list_rec(e.text);
    dbaset[l->dbase]->no = c.dbno;
    snprintf(l->textname, sizeof l->textname, "%s", c.name);
    std::string idx = e.idx(), dat = e.dat();
    char out[XL_COMMENTLEN + 1];
    EXPECT_EQ(xl_comment_write(e.text, 3, "nem fer"), -1);
    EXPECT_EQ(xl_comment_delete(e.text, 3), -1);
    EXPECT_EQ(xl_comment_read(e.text, 3, out), -1);
    EXPECT_EQ(e.idx(), idx);
    EXPECT_EQ(e.dat(), dat);
    dbaset[l->dbase]->no = 1;
  }
}

TEST(Comments, MissingIndexFileOrIdentifierFails) {
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  char out[XL_COMMENTLEN + 1];
  // The header paragraph of a plain law has an identifier; an invalid
  // paragraph has none.
  EXPECT_EQ(xl_comment_read(e.text, 99, out), -1);
  EXPECT_EQ(xl_comment_write(e.text, 99, "x"), -1);
  ::remove((e.dir + "comment.idx").c_str());
  EXPECT_EQ(xl_comment_create(e.text, nullptr), -1);
  EXPECT_EQ(xl_comment_read(e.text, 3, out), -1);
  EXPECT_EQ(xl_comment_write(e.text, 3, "x"), -1);
  EXPECT_EQ(xl_comment_delete(e.text, 3), -1);
  EXPECT_EQ(xl_text_paraiscomment(e.text, 3), 0);
}

TEST(Comments, ListHoldsAtMostTheLimit) {
  for (int extra : {0, 1}) {
    SCOPED_TRACE(extra);
    Env e;
    ASSERT_GE(e.text, 0) << e.env.error;
    std::vector<CommentRecord> recs;
    for (int k = 0; k < COMMPERTEXTMAX - 1 + extra; k++)
      recs.push_back({1, "A10T0001.TV", 0x1000 + k, "x"});
    recs.push_back({1, "A10T0001.TV", 0xa6, "utolso"});
    e.put(recs);
    ASSERT_EQ(xl_comment_create(e.text, nullptr), 0);
    // The last comment is listed only while the list has room for it.
    EXPECT_EQ(xl_text_paraiscomment(e.text, 6), extra ? 0 : 1);
    EXPECT_EQ(e.read(6), "utolso");  // reading does not depend on the list
  }
}

// The other copy of the crash test below: builds its own installation,
// then deletes the note of paragraph 3 in the comment files of the write
// directory it is given, and ends. The access() call marks in the trace
// where the delete begins.
TEST(Comments, DISABLED_DeleteInAnotherCopy) {
  const char* shared = getenv("XT_COMMENT_SHARED");
  if (!shared) GTEST_SKIP() << "run by KillAtEveryStepOfADelete only";
  Env e;
  if (e.text < 0) _exit(2);
  xttest::write_file(std::string(shared) + "child-root", e.env.tmp.slashed());
  snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", shared);
  access("xt-comment-delete-begins", F_OK);
  _exit(xl_comment_delete(e.text, 3) == 0 ? 0 : 3);
}

// A copy killed (SIGKILL through strace) at every file step of a note's
// delete: after the next start's recovery the pair reads as the old or the
// new state, never the new index with the old texts.
TEST(Comments, KillAtEveryStepOfADeleteLeavesTheOldOrTheNewPair) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  Env e;
  ASSERT_GE(e.text, 0) << e.env.error;
  e.put(kStart);
  const std::string oldIdx = e.idx(), oldDat = e.dat();
  ASSERT_EQ(xl_comment_delete(e.text, 3), 0);
  const std::string newIdx = e.idx(), newDat = e.dat();
  ASSERT_NE(oldIdx, newIdx);
  const std::string shared = WRITEPATH, log = shared + "trace.log";
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  setenv("XT_COMMENT_SHARED", shared.c_str(), 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  auto other_copy = [&](const std::vector<std::string>& strace) {
    e.put(kStart);
    std::vector<std::string> args = {"/usr/bin/strace", "-qq"};
    args.insert(args.end(), strace.begin(), strace.end());
    args.insert(args.end(), {self, "--gtest_also_run_disabled_tests",
                             "--gtest_filter=Comments.DISABLED_DeleteInAnotherCopy"});
    int rc = xttest::run(args, shared + "copy.out");
    std::string root = xtopen::slurp(shared + "child-root");
    if (!root.empty() && root.rfind("/tmp/", 0) == 0) std::filesystem::remove_all(root);
    return rc;
  };
  const std::vector<std::string> kinds = {"openat", "fsync", "rename", "unlink"};
  std::string traced = "access";
  for (const std::string& k : kinds) traced += "," + k;
  ASSERT_EQ(0, other_copy({"-o", log, "-e", "trace=" + traced}));
  ASSERT_EQ(e.idx(), newIdx);
  // Calls of each kind before the delete begins, and during it.
  std::map<std::string, int> before, during;
  bool begun = false;
  std::istringstream lines(xtopen::slurp(log));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("access(\"xt-comment-delete-begins\"", 0) == 0) begun = true;
    for (const std::string& k : kinds)
      if (line.rfind(k + "(", 0) == 0) (begun ? during : before)[k]++;
  }
  ASSERT_TRUE(begun);
  ASSERT_GT(during["rename"], 0);
  int killed = 0, old_state = 0, new_state = 0, mixed = 0;
  for (const std::string& k : kinds)
    for (int step = 1; step <= during[k]; step++) {
      SCOPED_TRACE(k + " " + std::to_string(step));
      std::string when = std::to_string(before[k] + step);
      int rc = other_copy({"-o", "/dev/null", "-e", "inject=" + k + ":signal=KILL:when=" + when});
      killed += rc == -1;
      ASSERT_EQ(0, xl_comment_recover());  // what the next start does
      std::string idx = e.idx(), dat = e.dat();
      if (idx == oldIdx && dat == oldDat)
        old_state++;
      else if (idx == newIdx && dat == newDat)
        new_state++;
      else
        mixed++;
      std::vector<std::string> left = xtopen::leftovers(e.dir);
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, (std::vector<std::string>{"comment.dat", "comment.idx", "comment.idx.lck"}));
    }
  unsetenv("XT_COMMENT_SHARED");
  EXPECT_EQ(0, mixed) << "kills that left a mixed pair";
  EXPECT_GT(killed, 0);
  EXPECT_GT(old_state, 0);
  EXPECT_GT(new_state, 0);
  RecordProperty("kills", killed);
  printf("kill -9 at %d steps of the delete: %d old pairs, %d new pairs, %d mixed\n", killed, old_state,
         new_state, mixed);
}

}  // namespace
