// Title-index selections: selecting and clearing, dropping the selected
// lines, saved selections written, extended, reloaded and combined by the
// five modes, damaged saved-selection files, name lists converted, export
// and import, narrowing by cross references, the plain texts and the
// document openers. Database files come from the fixture writer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_timestate.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/platform/xl_fileset.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/held_steps.h"
#include "tests/support/kill_steps.h"
#include "tests/support/lock_holder.h"
#include "tests/support/open_env.h"

namespace {

// Runs the title-index selection functions on an installation whose database 1 holds twelve
// documents, A10T0001.TV to A10T0012.TV. A test builds an Env, calls open() to start the engine
// and get a title list, selects lines, saves or loads, and compares what visible() reports. A
// saved selection is a pair sharing one 68-byte head: the .s01 file goes on with one byte per
// title, the .z01 file with one document name per line. The kill and lock tests run the DISABLED_
// test as a second process and steer it through environment variables, so the selection and title
// used there must match what they expect.
const long kTitles = 12;

struct Env {
  xtopen::Installed in;
  int list = -1;
  explicit Env(xtfix::Installation inst = make_inst()) : in(inst) {}
  static xtfix::Installation make_inst() {
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(kTitles));
    return inst;
  }
  // Has to succeed before list is used, which stays -1 until then. The installation is already
  // written by the constructor, so a test that wants other documents changes the Installation
  // before it builds the Env.
  bool open() {
    if (!in.ok() || in.start() != 0) return false;
    list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    return list >= 0;
  }
  // Ends with a path separator: the tests append file names to it directly.
  std::string wdir() const { return in.written().write_dir; }
};

// Title numbers (from the file names A10T00nn.TV) of the visible lines.
std::vector<int> visible(int list) {
  std::vector<int> out;
  long n = xl_cimmut_paracount(list);
  for (long v = 0; v < n; v++) {
    char name[64];
    xl_cimmut_textname(list, v, name);
    // Skips "A10T", and atoi stops at the dot. Names count from 1 and titles from 0, so
    // "A10T0006.TV" gives 6 and then 5.
    out.push_back(atoi(name + 4) - 1);
  }
  return out;
}

std::vector<unsigned char> bytes_of(const std::set<int>& titles) {
  // One byte for each title, 1 where it is chosen: {7} sets byte 7 of twelve. The titles must lie
  // below kTitles, since the index is not checked.
  std::vector<unsigned char> b(kTitles, 0);
  for (int t : titles) b[(size_t)t] = 1;
  return b;
}

std::string name_of(int t) {
  char name[32];
  // The reverse of visible(): title 5 becomes "A10T0006.TV".
  snprintf(name, sizeof name, "A10T%04d.TV", t + 1);
  return name;
}

void select_lines(int list, const std::vector<long>& lines) {
  // The numbers are visible lines, which equal title numbers only while the list shows the whole
  // index. A failing ASSERT ends this helper but not the test that called it.
  for (long v : lines) ASSERT_EQ(xl_cimmut_paraseleset(list, v, 1), 0);
}

TEST(SelectAll, ClearAndSelectEveryLine) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  ASSERT_EQ(xl_cimmut_paraseleall(e.list, 1), 0);
  EXPECT_EQ(xl_list_rec(e.list)->selecount, kTitles);
  for (long v = 0; v < kTitles; v++) EXPECT_EQ(xl_cimmut_parasele(e.list, v), 1) << v;
  ASSERT_EQ(xl_cimmut_paraseleall(e.list, 0), 0);
  EXPECT_EQ(xl_list_rec(e.list)->selecount, 0);
  for (long v = 0; v < kTitles; v++) EXPECT_EQ(xl_cimmut_parasele(e.list, v), 0) << v;
  EXPECT_EQ(xl_cimmut_clearsele(-1, 1), -1);
}

TEST(SelectDelete, SelectedLinesLeaveTheVisibleSet) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  // The last line is among them, so the removal is also tried at the end of the list. Once
  // dropped, the three are no longer visible, which is why the second delete finds nothing to
  // remove.
  select_lines(e.list, {1, 3, 11});
  ASSERT_EQ(xl_cimmut_delete(e.list), 0);
  EXPECT_EQ(visible(e.list), (std::vector<int>{0, 2, 4, 5, 6, 7, 8, 9, 10}));
  // Deleting again with nothing visible selected keeps every line.
  ASSERT_EQ(xl_cimmut_delete(e.list), 0);
  EXPECT_EQ(xl_cimmut_paracount(e.list), 9);
}

TEST(SelectSave, WrittenFilesAndRoundTrip) {
  struct Case {
    const char* what;
    int only_selected;
    std::vector<long> selected;
    std::vector<int> saved;
  } cases[] = {
      {"whole visible set", 0, {2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"selected lines", 1, {0, 5, 11}, {0, 5, 11}},
      {"nothing selected", 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Env e;
    ASSERT_TRUE(e.open()) << e.in.error();
    select_lines(e.list, c.selected);
    // The save cuts the trailing blanks in the caller's buffer, so the title must be writable and
    // not a literal.
    char title[XL_SZKTITLE] = "Kedvenc   ";
    std::string stem = e.wdir() + "kedv";
    char file[XL_PATHMAX + 1];
    // The name goes in without an extension; the save adds .s01 and .z01 itself.
    snprintf(file, sizeof file, "%s", stem.c_str());
    ASSERT_EQ(xl_cimmut_save(e.list, title, c.only_selected, file, 1), 0);
    EXPECT_STREQ(title, "Kedvenc");
    std::string s = xttest::file_text(stem + ".s01");
    std::string z = xttest::file_text(stem + ".z01");
    // Twelve titles give 68 + 12 = 80 bytes. The checks that follow pin the head by position: the
    // title from byte 0 with its closing zero, a zero at 39, a line feed at 59 and zeros in 64 to
    // 67. Bytes 60 to 63 are the subject of the next test.
    ASSERT_EQ(s.size(), 68u + kTitles);
    EXPECT_EQ(s.substr(0, 8), std::string("Kedvenc\0", 8));
    EXPECT_EQ(s[39], '\0');
    EXPECT_EQ(s[59], '\n');
    EXPECT_EQ(s.substr(64, 4), std::string(4, '\0'));
    EXPECT_EQ(z.substr(0, 68), s.substr(0, 68));
    std::string names;
    for (int t : c.saved) names += name_of(t) + "\n";
    EXPECT_EQ(z.substr(68), names);
    for (long t = 0; t < kTitles; t++) {
      bool in = std::find(c.saved.begin(), c.saved.end(), t) != c.saved.end();
      EXPECT_EQ(s[68 + t], in ? 1 : 0) << t;
    }
    // Reloaded into a second list.
    int other = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(other, 0);
    // Loading, unlike saving, is given the full name with its extension.
    snprintf(file, sizeof file, "%s.s01", stem.c_str());
    ASSERT_EQ(xl_cimmut_load(other, file, 1), 0);
    EXPECT_EQ(visible(other), c.saved);
    EXPECT_STREQ(xl_list_rec(other)->title, "C\xA1mmutat\xA2: Kedvenc");
    char name[XL_PATHMAX + 1], t2[XL_CAPTIONLEN];
    ASSERT_EQ(xl_cimmut_szukitname(other, name, t2), 0);
    EXPECT_EQ(std::string(name), stem + ".s01");
    EXPECT_STREQ(t2, "Kedvenc");
  }
}

TEST(SelectSave, StampIsTheTitleIndexStamp) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  char title[XL_SZKTITLE] = "x";
  std::string stem = e.wdir() + "st";
  char file[XL_PATHMAX + 1];
  snprintf(file, sizeof file, "%s", stem.c_str());
  ASSERT_EQ(xl_cimmut_save(e.list, title, 0, file, 1), 0);
  std::string s = xttest::file_text(stem + ".s01");
  ASSERT_GE(s.size(), 68u);
  // The stamp is stored low byte first. Without the unsigned char casts a byte of 0x80 or more
  // could spread its sign over the higher bytes, and the top byte is widened before the shift so
  // that it cannot run into the sign bit of an int.
  unsigned long stamp = (unsigned char)s[60] | ((unsigned char)s[61] << 8) |
                        ((unsigned char)s[62] << 16) | ((unsigned long)(unsigned char)s[63] << 24);
  EXPECT_EQ((long)stamp, xl_cimmutstamp);
  EXPECT_GT(stamp, 0u);
}

TEST(SelectSave, ExtendingKeepsStoredTitleAndAddsTitles) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  std::string stem = e.wdir() + "bov";
  char file[XL_PATHMAX + 1];
  snprintf(file, sizeof file, "%s", stem.c_str());
  select_lines(e.list, {0, 1});
  char title[XL_SZKTITLE] = "Eredeti";
  ASSERT_EQ(xl_cimmut_save(e.list, title, 1, file, 1), 0);
  // Titles 0 and 1 must not be selected any more: if they were, the second save would store them
  // anew and could not show that the earlier ones are kept.
  ASSERT_EQ(xl_cimmut_paraseleall(e.list, 0), 0);
  select_lines(e.list, {5});
  // An empty title asks for the stored one, which the save copies back into this buffer; it
  // therefore has the full XL_SZKTITLE size and not that of the empty text.
  char empty[XL_SZKTITLE] = "";
  ASSERT_EQ(xl_cimmut_save(e.list, empty, 1, file, 0), 0);
  EXPECT_STREQ(empty, "Eredeti");
  std::string z = xttest::file_text(stem + ".z01");
  EXPECT_EQ(z.substr(68), name_of(0) + "\n" + name_of(1) + "\n" + name_of(5) + "\n");
  snprintf(file, sizeof file, "%s.s01", stem.c_str());
  ASSERT_EQ(xl_cimmut_load(e.list, file, 1), 0);
  EXPECT_EQ(visible(e.list), (std::vector<int>{0, 1, 5}));
  // Extending files that do not exist fails and writes nothing.
  snprintf(file, sizeof file, "%snincs", e.wdir().c_str());
  EXPECT_EQ(xl_cimmut_save(e.list, title, 0, file, 0), -1);
  EXPECT_NE(access((e.wdir() + "nincs.s01").c_str(), F_OK), 0);
}

TEST(SelectSave, WithoutNameDrawsOneInTheWriteDirectory) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  char title[XL_SZKTITLE] = "Nevtelen";
  ASSERT_EQ(xl_cimmut_save(e.list, title, 0, nullptr, 1), 0);
  // The drawn name is not known beforehand, so it is recognised by its form: eight characters and
  // ".s01" make 12.
  int found = 0;
  for (const std::string& n : xttest::list_dir(e.wdir()))
    if (n.size() == 12 && n.substr(8) == ".s01") found++;
  EXPECT_EQ(found, 1);
}

// The other copy of the kill test below: builds its own installation,
// selects titles 0 and 5 and saves them into the topic named by
// XT_TOPIC_FILE (fresh or extending, XT_TOPIC_FRESH), then ends. The
// access() call marks where the save begins.
TEST(SelectSave, DISABLED_SaveInAnotherCopy) {
  // The DISABLED_ prefix keeps this out of ordinary runs. If someone asks for disabled tests by
  // hand, the variable is unset and the test is skipped.
  const char* file_env = getenv("XT_TOPIC_FILE");
  if (!file_env) GTEST_SKIP() << "run by KillAtEveryStepOfASave only";
  Env e;
  if (!e.open()) _exit(2);
  // Neither a kill nor _exit runs destructors, so this copy's installation stays on the disc. Its
  // root is noted beside the topic for the parent to delete.
  xttest::write_file(std::string(file_env) + ".root", e.in.written().root);
  select_lines(e.list, {0, 5});
  char title[XL_SZKTITLE] = "Uj";
  char file[XL_PATHMAX + 1];
  snprintf(file, sizeof file, "%s", file_env);
  // XT_TOPIC_FRESH must be set together with XT_TOPIC_FILE: "1" replaces the pair, "0" adds to it.
  int fresh = atoi(getenv("XT_TOPIC_FRESH"));
  // The file need not exist, as only the traced call matters. The text must be the same as the
  // marker the parent tests give.
  access("xt-topic-save-begins", F_OK);
  // The exit code tells the parent what happened: 0 for a save that succeeded, 3 for one that
  // failed, 2 above when the installation did not open.
  _exit(xl_cimmut_save(e.list, title, 1, file, fresh) == 0 ? 0 : 3);
}

// A copy killed at every file step of a topic's save, replacing it and
// adding to it: after what the next start does, the names and the
// selection read as the old pair or the new pair, loaded through the
// engine's own reader, and no temporary file or journal is left.
TEST(SelectSave, KillAtEveryStepOfASaveLeavesTheOldOrTheNewPair) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  for (int fresh : {1, 0}) {
    SCOPED_TRACE(fresh ? "replace" : "add");
    Env e;
    ASSERT_TRUE(e.open()) << e.in.error();
    const std::string dir = e.wdir(), stem = dir + "tema";
    char file[XL_PATHMAX + 1];
    snprintf(file, sizeof file, "%s", stem.c_str());
    select_lines(e.list, {1, 2});
    char title[XL_SZKTITLE] = "Regi";
    ASSERT_EQ(xl_cimmut_save(e.list, title, 1, file, 1), 0);
    const std::string oldS = xttest::file_text(stem + ".s01"), oldZ = xttest::file_text(stem + ".z01");
    // The new pair, as the other copy writes it.
    ASSERT_EQ(xl_cimmut_paraseleall(e.list, 0), 0);
    select_lines(e.list, {0, 5});
    char title2[XL_SZKTITLE] = "Uj";
    ASSERT_EQ(xl_cimmut_save(e.list, title2, 1, file, fresh), 0);
    const std::string newS = xttest::file_text(stem + ".s01"), newZ = xttest::file_text(stem + ".z01");
    // If both pairs were alike, the check could not tell which of them a kill had left.
    ASSERT_NE(oldZ, newZ);
    // Adding joins the stored {1, 2} and the selected {0, 5}, which gives {0, 1, 2, 5}; replacing
    // leaves {0, 5} alone.
    const std::vector<int> oldTitles = {1, 2}, newTitles = fresh ? std::vector<int>{0, 5}
                                                                  : std::vector<int>{0, 1, 2, 5};
    setenv("XT_TOPIC_FILE", stem.c_str(), 1);
    setenv("XT_TOPIC_FRESH", fresh ? "1" : "0", 1);
    int old_state = 0, new_state = 0, mixed = 0;
    xttest::KillSteps kill;
    kill.child_filter = "SelectSave.DISABLED_SaveInAnotherCopy";
    kill.marker = "xt-topic-save-begins";
    kill.scratch = dir;
    // A completed save leaves the new pair behind, so the old one is put back; otherwise an adding
    // save would start from the wrong contents.
    auto prepare = [&] {
      xttest::write_file(stem + ".s01", oldS);
      xttest::write_file(stem + ".z01", oldZ);
    };
    auto check = [&](const std::string& step) {
      SCOPED_TRACE(step);
      std::string root = xttest::file_text(stem + ".root");
      // The path comes from a file that an early kill may have left empty or missing, so nothing
      // is deleted unless it begins with /tmp/.
      if (root.rfind("/tmp/", 0) == 0) std::filesystem::remove_all(root);
      ASSERT_EQ(e.in.start(), 0);  // the next start
      // The list is opened again after the start, so that the load does not work with a slot
      // number from before it.
      e.list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
      ASSERT_GE(e.list, 0);
      std::string s = xttest::file_text(stem + ".s01"), z = xttest::file_text(stem + ".z01");
      char sfile[XL_PATHMAX + 1];
      snprintf(sfile, sizeof sfile, "%s.s01", stem.c_str());
      ASSERT_EQ(xl_cimmut_load(e.list, sfile, 1), 0);
      // The two files are judged together: one old and one new file is a mixed pair, even though
      // each is whole by itself.
      if (s == oldS && z == oldZ) {
        old_state++;
        EXPECT_EQ(visible(e.list), oldTitles);
      } else if (s == newS && z == newZ) {
        new_state++;
        EXPECT_EQ(visible(e.list), newTitles);
      } else {
        mixed++;
      }
      for (const std::string& n : xttest::list_dir(dir))
        EXPECT_TRUE(n.back() != '~' && n != "xtsave.jnl") << n << " left";
    };
    std::string error;
    int killed = kill.run(prepare, check, &error);
    ASSERT_GE(killed, 0) << error;
    EXPECT_EQ(0, mixed) << "kills that left a mixed pair";
    EXPECT_GT(killed, 0);
    // Both outcomes have to occur. If every kill left the same pair, the kills would all have
    // fallen on one side of the point where the save takes effect.
    EXPECT_GT(old_state, 0);
    EXPECT_GT(new_state, 0);
    printf("%s: kill -9 at %d steps: %d old pairs, %d new pairs, %d mixed\n", fresh ? "replace" : "add",
           killed, old_state, new_state, mixed);
  }
  // Children started by later tests would inherit these.
  unsetenv("XT_TOPIC_FILE");
  unsetenv("XT_TOPIC_FRESH");
}

// Another copy holds the write directory's lock for longer than a save
// waits: the save waits (the status line says so), is then made all the
// same, and the user is told that another copy's changes may be lost.
TEST(SelectSave, SaveWhileAnotherCopyHoldsTheLockIsMadeAndTheUserIsTold) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  const std::string stem = e.wdir() + "tema";
  char file[XL_PATHMAX + 1];
  snprintf(file, sizeof file, "%s", stem.c_str());
  select_lines(e.list, {3});
  AppDouble app;
  {
    // The holder lives in an inner block so that the lock is released at its end, before the
    // second save below.
    xttest::DirectoryLockHolder other(e.wdir());
    ASSERT_TRUE(other.held());
    char title[XL_SZKTITLE] = "Zar nelkul";
    // The save returns 0 even without the lock; the missing lock shows only in the message checked
    // below.
    ASSERT_EQ(xl_cimmut_save(e.list, title, 1, file, 1), 0);
  }
  EXPECT_EQ(xttest::file_text(stem + ".z01").substr(68), name_of(3) + "\n");
  ASSERT_EQ(app.calls.size(), 1u);
  EXPECT_EQ(app.calls[0].text, "A " + stem + ".s01 állomány nem volt zárolható: a változtatásai mentve, "
                               "de a program egy másik, közben futó példányának változtatásai elveszhettek.");
  ASSERT_FALSE(app.statuses.empty());
  EXPECT_EQ(app.statuses.front(), "Várakozás a program egy másik futó példányára...");
  EXPECT_EQ(app.statuses.back(), "") << "the status line is given back when the wait ends";
  // With the lock free again a save says nothing.
  char title[XL_SZKTITLE] = "Zarral";
  ASSERT_EQ(xl_cimmut_save(e.list, title, 1, file, 1), 0);
  EXPECT_EQ(app.calls.size(), 1u);
}

// A save made without the lock (another copy held it too long) whose pair
// that other copy's recovery put in place while the save was between its
// journal and its renames: the save says it was made without its lock,
// not that it failed and the old files stayed, and the pair is the new one.
TEST(SelectSave, SaveWithoutItsLockFinishedByAnotherCopysRecoverySaysWhatHappened) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  const std::string dir = e.wdir(), stem = dir + "tema", journal = dir + "xtsave.jnl";
  char file[XL_PATHMAX + 1];
  snprintf(file, sizeof file, "%s", stem.c_str());
  select_lines(e.list, {1, 2});
  char title[XL_SZKTITLE] = "Regi";
  ASSERT_EQ(xl_cimmut_save(e.list, title, 1, file, 1), 0);
  const std::string oldS = xttest::file_text(stem + ".s01"), oldZ = xttest::file_text(stem + ".z01");
  // This copy holds the lock from before the other one's save to its end.
  int lock = io_fileset_lock(journal.c_str(), 0);
  ASSERT_GE(lock, 0);
  // A directory of its own keeps the output of the runs out of the write directory, whose contents
  // are checked for leftovers at the end.
  xttest::TempDir scratch;
  setenv("XT_TOPIC_FILE", stem.c_str(), 1);
  setenv("XT_TOPIC_FRESH", "1", 1);
  auto prepare = [&] {
    xttest::write_file(stem + ".s01", oldS);
    xttest::write_file(stem + ".z01", oldZ);
    // The output is removed before a run, so the text read at the end is not mixed with that of an
    // earlier one.
    unlink((scratch / "child.out").c_str());
  };
  int recovered = 0;
  auto held = [&](const std::string& step, const std::function<void()>&) {
    SCOPED_TRACE(step);
    // Held after the journal took its name: this copy's recovery, under
    // its lock, finishes the other's set.
    if (io_stat(journal.c_str()) == 0 && io_fileset_recover(journal.c_str()) == 1) recovered++;
  };
  xttest::HeldSteps hold;
  hold.child_filter = "SelectSave.DISABLED_SaveInAnotherCopy";
  hold.marker = "xt-topic-save-begins";
  hold.scratch = scratch.slashed();
  hold.kinds = {"link", "linkat"};
  // The journal taking its name (the temporary files are linked to theirs
  // when made, before any journal).
  hold.only = [](const std::string& line) { return line.find("/xtsave.jnl\")") != std::string::npos; };
  int finished = 0;
  std::string error;
  int runs = hold.run(prepare, held, &finished, &error);
  // Released only after the last run: an earlier unlock would let the other copy save under its
  // lock, and the message looked for below would not appear.
  io_fileset_unlock(lock);
  unsetenv("XT_TOPIC_FILE");
  unsetenv("XT_TOPIC_FRESH");
  std::string root = xttest::file_text(stem + ".root");
  if (root.rfind("/tmp/", 0) == 0) std::filesystem::remove_all(root);
  ASSERT_GE(runs, 1) << error;
  EXPECT_EQ(recovered, runs) << "runs not held between the journal and the renames";
  EXPECT_EQ(finished, runs) << "saves that reported failure";
  std::string told = xttest::file_text(scratch / "child.out");
  // The message about the lock must be there and the word for a failed save must not, since the
  // files are in place although another copy's recovery moved them.
  EXPECT_NE(told.find(stem + ".s01 állomány nem volt zárolható"), std::string::npos) << told;
  EXPECT_EQ(told.find("sikertelen"), std::string::npos) << told;
  EXPECT_EQ(xttest::file_text(stem + ".z01").substr(68), name_of(0) + "\n" + name_of(5) + "\n");
  EXPECT_NE(xttest::file_text(stem + ".s01"), oldS);
  for (const std::string& n : xttest::list_dir(dir))
    EXPECT_TRUE(n.back() != '~' && n != "xtsave.jnl") << n << " left";
}

// The next start finds a journal that cannot be followed beside the user's
// topics (made here: a link or a directory as its temporary file, a
// directory as its target, a directory as the journal): nothing it names is
// followed, the user's topic stays the regular file it was, the journal is
// set aside and the user told once which file it was; the start's clean-up
// goes on, and so do the saves after it, with nothing more said.
TEST(SelectSave, AJournalThatCannotBeFollowedIsSetAsideAtStartAndSavesGoOn) {
  enum Form { kTempLink, kTempDir, kTargetDir, kJournalDir };
  const struct {
    const char* what;
    Form form;
  } cases[] = {{"a symbolic link as the temporary file", kTempLink},
               {"a directory as the temporary file", kTempDir},
               {"a directory as the target", kTargetDir},
               {"the journal a directory", kJournalDir}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Env e;
    ASSERT_TRUE(e.open()) << e.in.error();
    const std::string dir = e.wdir(), stem = dir + "tema", journal = dir + "xtsave.jnl";
    char file[XL_PATHMAX + 1];
    snprintf(file, sizeof file, "%s", stem.c_str());
    select_lines(e.list, {1, 2});
    char title[XL_SZKTITLE] = "Sajat";
    ASSERT_EQ(xl_cimmut_save(e.list, title, 1, file, 1), 0);
    const std::string users = xttest::file_text(stem + ".s01");
    xttest::TempDir elsewhere;
    // Lies outside the write directory and is the target of the planted link. Unchanged contents
    // at the end show that nothing was written through the link.
    const std::string outside = elsewhere / "outside";
    ASSERT_TRUE(xttest::write_file(outside, "not the program's"));
    // The temporary name is that of its target followed by a dot, eight digits and a tilde.
    const std::string temp = stem + ".s01.12345678~";
    // After this first line an R line holds the temporary name, a tab and the target name, and an
    // E line closes the journal.
    const std::string head = "xtavorin fileset 1\n";
    switch (c.form) {
      case kTempLink:
        ASSERT_EQ(symlink(outside.c_str(), temp.c_str()), 0);
        ASSERT_TRUE(xttest::write_file(journal, head + "R tema.s01.12345678~\ttema.s01\nE\n"));
        break;
      case kTempDir:
        ASSERT_EQ(mkdir(temp.c_str(), 0700), 0);
        ASSERT_TRUE(xttest::write_file(journal, head + "R tema.s01.12345678~\ttema.s01\nE\n"));
        break;
      case kTargetDir:
        ASSERT_EQ(mkdir((dir + "mappa").c_str(), 0700), 0);
        // Here the temporary file is an ordinary one, so the directory in the target's place is
        // the only thing wrong with the entry.
        ASSERT_TRUE(xttest::write_file(temp, "planted"));
        ASSERT_TRUE(xttest::write_file(journal, head + "R tema.s01.12345678~\tmappa\nE\n"));
        break;
      case kJournalDir:
        ASSERT_EQ(mkdir(journal.c_str(), 0700), 0);
        break;
    }
    // What a killed save of the names left: the start's clean-up removes it.
    ASSERT_TRUE(xttest::write_file(stem + ".z01.87654321~", "half"));
    AppDouble app;

    ASSERT_EQ(e.in.start(), 0);
    struct stat st;
    // lstat looks at the name itself. A plain stat would follow a link put in the topic's place
    // and report the regular file behind it.
    ASSERT_EQ(lstat((stem + ".s01").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the user's topic is still a regular file";
    EXPECT_EQ(xttest::file_text(stem + ".s01"), users);
    EXPECT_EQ(xttest::file_text(outside), "not the program's");
    EXPECT_NE(lstat(journal.c_str(), &st), 0);
    // The number 1 asks for the first name in the series, which is the one to expect as nothing
    // has been set aside in this new directory before.
    const std::string aside = io_fileset_aside_name(journal.c_str(), 1);
    ASSERT_EQ(lstat(aside.c_str(), &st), 0);
    // The journal is renamed as it stands, so a journal that was a directory is still one under
    // its new name.
    EXPECT_EQ(S_ISDIR(st.st_mode), c.form == kJournalDir);
    EXPECT_NE(lstat((stem + ".z01.87654321~").c_str(), &st), 0) << "the clean-up went on";
    // One message has to name both the journal and the place it was moved to.
    ASSERT_EQ(app.calls.size(), 1u);
    EXPECT_NE(app.calls[0].text.find(journal + " "), std::string::npos) << app.calls[0].text;
    EXPECT_NE(app.calls[0].text.find(aside + " "), std::string::npos) << app.calls[0].text;

    e.list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(e.list, 0);
    select_lines(e.list, {4});
    ASSERT_EQ(xl_cimmut_save(e.list, title, 1, file, 1), 0);
    EXPECT_EQ(xttest::file_text(stem + ".z01").substr(68), name_of(4) + "\n");
    // A second start finds the journal's name free, so the number of messages stays at one.
    ASSERT_EQ(e.in.start(), 0);
    EXPECT_EQ(app.calls.size(), 1u) << "told once";
  }
}

TEST(SelectLoad, ModesCombineWithTheVisibleSet) {
  const std::set<int> a = {0, 1, 2, 3};
  const std::set<int> b = {2, 3, 4, 5};
  // With {0,1,2,3} visible and {2,3,4,5} in the file, mode 1 replaces, 2 joins, 3 keeps the common
  // {2,3}, 4 takes the file's titles away and leaves {0,1}, and 5 keeps what only the file has,
  // {4,5}. Mode 9 is none of the five and leaves the visible set alone.
  struct Case {
    int mode;
    std::vector<int> want;
  } cases[] = {
      {1, {2, 3, 4, 5}}, {2, {0, 1, 2, 3, 4, 5}}, {3, {2, 3}},
      {4, {0, 1}},       {5, {4, 5}},             {9, {0, 1, 2, 3}},
  };
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  std::string error;
  xtfix::SavedSelection sa, sb;
  sa.title = "A";
  sa.bytes = bytes_of(a);
  sb.title = "B";
  sb.bytes = bytes_of(b);
  ASSERT_TRUE(xtfix::write_saved_selection(e.wdir() + "a", 1, sa, false, &error)) << error;
  ASSERT_TRUE(xtfix::write_saved_selection(e.wdir() + "b", 1, sb, true, &error)) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    char file[XL_PATHMAX + 1];
    snprintf(file, sizeof file, "%sa.s01", e.wdir().c_str());
    // Loading a with mode 1 first gives each case the same starting set, whatever the case before
    // it left.
    ASSERT_EQ(xl_cimmut_load(e.list, file, 1), 0);
    snprintf(file, sizeof file, "%sb.s01", e.wdir().c_str());
    ASSERT_EQ(xl_cimmut_load(e.list, file, c.mode), 0);
    EXPECT_EQ(visible(e.list), c.want);
    EXPECT_EQ(xl_list_rec(e.list)->selecount, 0);
  }
  // The user file of b exists: its name is kept; a has none.
  char name[XL_PATHMAX + 1], title[XL_CAPTIONLEN];
  // The last case was mode 9, so the name of b is kept even when the load did not change the
  // visible lines.
  ASSERT_EQ(xl_cimmut_szukitname(e.list, name, title), 0);
  EXPECT_EQ(std::string(name), e.wdir() + "b.s01");
}

TEST(SelectLoad, DamagedAndOddFiles) {
  struct Case {
    const char* what;
    std::string bytes;      // of the ".s01" file; "-" none
    int rc;
    std::vector<int> want;  // visible afterwards (on failure: unchanged)
  };
  // This title marks a selection of the whole index. Loaded against an index of another size it
  // stands for every title, although the byte of title 1 is 0.
  xtfix::SavedSelection whole;
  whole.title = "Teljes címmutató";
  whole.bytes = {1, 0, 1};
  xtfix::SavedSelection longer;
  longer.title = "Hosszabb";
  longer.bytes = bytes_of({1, 2});
  // Adds 40 bytes of value 1 after the twelve real ones. Reading them as titles would go beyond
  // the index, so they must have no effect.
  longer.bytes.resize(kTitles + 40, 1);
  xtfix::SavedSelection shorter;
  shorter.title = "Rovidebb";
  shorter.bytes = {0, 1, 0, 1};
  // The limit is the 68-byte head: 67 bytes fail and leave the list unchanged, while exactly 68
  // make a valid selection with no titles. Titles beyond a short file's bytes count as not
  // selected, so {0,1,0,1} gives 1 and 3.
  std::vector<Case> cases = {
      {"missing file", "-", -1, {7}},
      {"empty file", "", -1, {7}},
      {"head cut short", xtfix::saved_selection_head(shorter).substr(0, 67), -1, {7}},
      {"head only", xtfix::saved_selection_head(shorter), 0, {}},
      {"fewer bytes than titles", xtfix::saved_selection_bytes(shorter), 0, {1, 3}},
      {"more bytes than titles", xtfix::saved_selection_bytes(longer), 0, {1, 2}},
      {"whole index of another size", xtfix::saved_selection_bytes(whole), 0,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Env e;
    ASSERT_TRUE(e.open()) << e.in.error();
    std::string error;
    xtfix::SavedSelection seven;
    // Title 7 alone is shown first, a set that none of the good files produces, so a failed load
    // that changed the list would be noticed.
    seven.title = "7";
    seven.bytes = bytes_of({7});
    ASSERT_TRUE(xtfix::write_saved_selection(e.wdir() + "h", 1, seven, false, &error));
    char file[XL_PATHMAX + 1];
    snprintf(file, sizeof file, "%sh.s01", e.wdir().c_str());
    ASSERT_EQ(xl_cimmut_load(e.list, file, 1), 0);
    std::string path = e.wdir() + "d.s01";
    if (c.bytes != "-") {
      ASSERT_TRUE(xttest::write_file(path, c.bytes));
    }
    snprintf(file, sizeof file, "%s", path.c_str());
    EXPECT_EQ(xl_cimmut_load(e.list, file, 1), c.rc);
    EXPECT_EQ(visible(e.list), c.want);
  }
}

// A selection saved under an older, shorter title index of an upgraded
// database reaches the present titles through the renumbering table (u16
// entries, or i32 from type 126 on); a table the disc cut short renumbers
// only its whole entries.
TEST(SelectLoad, OlderIndexRenumberedThroughATableCutAnywhere) {
  // Entry k is the new number of old title k, and -1 means it has none. Old titles 0, 1 and 3 are
  // selected: 0 becomes 5, 1 is dropped and 3 becomes 7, so the whole table gives {5, 7}.
  const std::vector<long> entries = {5, -1, 2, 7};
  xtfix::SavedSelection older;
  older.title = "Regi";
  older.bytes = {1, 1, 0, 1};
  for (int type : {60, 130}) {
    const std::string table = xtfix::renumbering_bytes(entries, type);
    // Eight bytes for four entries make a width of 2 for type 60, and sixteen make 4 for type 130.
    const size_t width = table.size() / entries.size();
    for (size_t cut = 0; cut <= table.size(); cut++) {
      SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(cut) + " bytes");
      Env e;
      ASSERT_TRUE(e.open()) << e.in.error();
      dbasestru* d = dbaset[xl_list_rec(e.list)->dbase];
      const int own_type = d->type;
      // The open database's record is changed directly, before the table's name is asked for and
      // the load runs. Its own type is kept aside to be put back.
      d->upg = 1;
      d->type = type;
      char name[64];
      xl_dbase_cserename(xl_list_rec(e.list)->dbase, 1, name);
      ASSERT_TRUE(xttest::write_file(std::string(xl_dbase_cimdir(xl_list_rec(e.list)->dbase)) + name,
                                     table.substr(0, cut)));
      std::string error;
      ASSERT_TRUE(xtfix::write_saved_selection(e.wdir() + "r", 1, older, false, &error)) << error;
      char file[XL_PATHMAX + 1];
      snprintf(file, sizeof file, "%sr.s01", e.wdir().c_str());
      EXPECT_EQ(xl_cimmut_load(e.list, file, 1), 0);
      d->type = own_type;  // the names of the visible lines follow the type
      std::vector<int> want;
      // The division drops a partial entry: with type 60 a cut at 7 bytes leaves 7 / 2 = 3
      // entries, so old title 3 is lost and only title 5 remains.
      for (size_t k = 0; k < cut / width; k++)
        if (older.bytes[k] == 1 && entries[k] >= 0) want.push_back((int)entries[k]);
      std::sort(want.begin(), want.end());
      EXPECT_EQ(visible(e.list), want);
    }
  }
}

TEST(SelectConvert, UserFilesAndNameLists) {
  struct Case {
    const char* what;
    std::string text;   // file contents
    bool user;          // a user file (head first) rather than a name list
    int rc;
    std::vector<int> want;
  };
  xtfix::SavedSelection u;
  u.title = "Felhasznalo";
  // The names try a trailing blank, an empty name, lower case and a document the database lacks.
  // The first and third still match, giving titles 2 and 4, and the other two are passed over.
  u.names = {"A10T0003.TV ", "", "a10t0005.tv", "A10T0099.TV"};
  // In a name list the name is the word after a hash or, without one, the first word of the line.
  // An unknown name is passed over, but an empty line or a hash with no word after it makes the
  // whole conversion fail.
  std::vector<Case> cases = {
      {"user file", xtfix::user_file_bytes(u), true, 0, {2, 4}},
      {"export file", xtfix::export_file_bytes(1, "Kiv", {"A10T0001.TV", "A10T0012.TV"}), false, 0,
       {0, 11}},
      {"title lines", "1 8 30 1 0 0 # A10T0002.TV Cim\r\n# megjegyzes\r\nA10T0004.TV tobb szo\r\n",
       false, 0, {1, 3}},
      {"empty line", "A10T0001.TV\r\n\r\nA10T0002.TV\r\n", false, -1, {}},
      {"hash without a word", "A10T0001.TV\r\nvalami #\r\n", false, -1, {}},
      {"names that match nothing", "B99X0001.QQ\r\n", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Env e;
    ASSERT_TRUE(e.open()) << e.in.error();
    std::string src = e.wdir() + (c.user ? "felh.z01" : "nevek.txt");
    ASSERT_TRUE(xttest::write_file(src, c.text));
    if (c.user) {
      char file[XL_PATHMAX + 1];
      snprintf(file, sizeof file, "%s", src.c_str());
      ASSERT_EQ(xl_cimmut_load(e.list, file, 1), c.rc);
      // Loading the .z01 file makes the .s01 file from it and changes the caller's buffer to that
      // name, so the buffer must be writable.
      EXPECT_EQ(std::string(file), e.wdir() + "felh.s01");
    } else {
      std::string out = e.wdir() + "conv.s01";
      ASSERT_EQ(xl_cimmut_convert2(e.list, src.c_str(), out.c_str()), c.rc);
      if (c.rc != 0) continue;
      char file[XL_PATHMAX + 1];
      snprintf(file, sizeof file, "%s", out.c_str());
      ASSERT_EQ(xl_cimmut_load(e.list, file, 1), 0);
    }
    EXPECT_EQ(visible(e.list), c.want);
  }
}

TEST(SelectConvert, SameYearNumberAndIssuerSelectsBoth) {
  xtfix::Installation inst = Env::make_inst();
  xtfix::Document twin = xtopen::law(2);
  // The twin gets the same file name as title 2 and becomes title 12, so one name in the list has
  // to set two bytes, 68 + 2 and 68 + 12. It is added before the Env is built, because that writes
  // the index.
  twin.file_name = "A10T0003.TV";
  inst.databases[0].documents.push_back(twin);
  Env e(inst);
  ASSERT_TRUE(e.open()) << e.in.error();
  std::string src = e.wdir() + "n.txt";
  ASSERT_TRUE(xttest::write_file(src, "A10T0003.TV\r\n"));
  std::string out = e.wdir() + "n.s01";
  ASSERT_EQ(xl_cimmut_convert2(e.list, src.c_str(), out.c_str()), 0);
  std::string s = xttest::file_text(out);
  ASSERT_EQ(s.size(), 68u + kTitles + 1);
  EXPECT_EQ(s[68 + 2], 1);
  EXPECT_EQ(s[68 + kTitles], 1);
}

TEST(SelectExport, ExportAndImport) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  select_lines(e.list, {3, 4});
  std::string path = e.wdir() + "export.txt";
  char file[XL_PATHMAX + 1], title[] = "Kiviteli";
  snprintf(file, sizeof file, "%s", path.c_str());
  ASSERT_EQ(xl_cimmut_export(e.list, title, 1, file), 0);
  // The topic line names the database, and the import relies on it: the cases below fail when it
  // is missing or names an unknown one.
  EXPECT_EQ(xttest::file_text(path), "# topic=1\r\n# 1\r\n# Kiviteli\r\nA10T0004.TV\r\nA10T0005.TV\r\n");
  int slot = xl_cimmut_import(file, 1);
  ASSERT_GE(slot, 0);
  EXPECT_NE(slot, e.list);
  EXPECT_EQ(visible(slot), (std::vector<int>{3, 4}));
  // Closed so that e.list is the only open list when the slots are counted below.
  EXPECT_EQ(xl_cimmut_close(slot), 0);

  struct Bad {
    const char* what;
    std::string text;
  } bad[] = {
      {"no topic line", "A10T0001.TV\r\n"},
      {"unknown database", "# topic=77\r\n# 77\r\n# x\r\nA10T0001.TV\r\n"},
      {"empty name", "# topic=1\r\n# 1\r\n# x\r\n\r\n"},
      {"empty file", ""},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    ASSERT_TRUE(xttest::write_file(path, b.text));
    EXPECT_EQ(xl_cimmut_import(file, 1), -1);
    // A failed import must give back any slot it took; one more than e.list would be a leak.
    int open = 0;
    for (int s = 0; s < xl_list_get_listmax(); s++)
      if (xl_list_rec(s)->kind != XL_LIST_FREE) open++;
    EXPECT_EQ(open, 1);
  }
  // A failed export keeps the file that was there.
  ASSERT_TRUE(xttest::write_file(path, "regi"));
  EXPECT_EQ(xl_cimmut_export(-1, title, 0, file), -1);
  EXPECT_EQ(xttest::file_text(path), "regi");
}

TEST(SelectCtrlg, QueryWordAndCaptions) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  int dt = xl_dbase_no2dt(1);
  char word[256];
  ASSERT_EQ(xl_cimmut_ctrlgword(dt, "A10T0001.TV", "5", word, sizeof word), 0);
  char code[64], doc[] = "A10T0001.TV";
  xl_fname2kerhiv(doc, code);
  // The word starts with characters 9, 6 and 7 of the code, then come "?a", the whole code, a 0xA0
  // byte and the section, or a star when none is given. The literal is split because "\xA05" would
  // be read as one hexadecimal escape.
  std::string want = std::string() + code[9] + code[6] + code[7] + "?a" + code + "\xA0" "5";
  EXPECT_EQ(std::string(word), want);
  ASSERT_EQ(xl_cimmut_ctrlgword(dt, "A10T0001.TV", nullptr, word, sizeof word), 0);
  EXPECT_EQ(std::string(word).substr(std::string(word).size() - 2), "\xA0*");

  // The section appears in the title but not in the label, which is also written without blanks.
  struct Case {
    const char* doc;
    const char* section;
    const char* title;
    const char* label;
  } cases[] = {
      {"A10T0001.TV", nullptr, "Kapcsolat: 2010. 1. TV", "Kapcsolat:2010.1.TV"},
      {"A10T0001.TV", "3", "Kapcsolat: 2010. 1. TV-3. \x15", "Kapcsolat:2010.1.TV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The database has no cross-reference index: the search fails, the
    // captions are set and nothing stays visible.
    EXPECT_EQ(xl_cimmut_ctrlg(e.list, c.doc, c.section, 0, 0, nullptr), -2);
    EXPECT_EQ(xl_cimmut_paracount(e.list), 0);
    EXPECT_STREQ(xl_list_rec(e.list)->title, c.title);
    EXPECT_STREQ(xl_list_rec(e.list)->label, c.label);
  }
  EXPECT_EQ(xl_cimmut_ctrlg(-1, "A10T0001.TV", nullptr, 0, 0, nullptr), -2);
}

TEST(SelectHivatkozas, TitleListOfTheReferencedDocuments) {
  struct Case {
    const char* what;
    std::string markup;
    int ok;
    std::vector<int> want;
  } cases[] = {
      {"hash and plain fields", "L\xC3\xA1sd @D#A10T0002.TV#~ \xC3\xA9s @Dk:A10T0004.TV~ is", 1, {1, 3}},
      {"empty target", "Ures @D#~ hivatkozas", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xtfix::Installation inst = Env::make_inst();
    inst.databases[0].documents[0].paragraphs.push_back({c.markup});
    Env e(inst);
    ASSERT_TRUE(e.open()) << e.in.error();
    int text = xl_text_opencimmut(e.list, 0, 0xFFF2, 0xFFF2);
    ASSERT_GE(text, 0);
    int slot = xl_text_hivatkozas(text);
    if (!c.ok) {
      // With no usable reference in the text no list is opened, and the result is -2 instead of a
      // slot.
      EXPECT_EQ(slot, -2);
      continue;
    }
    ASSERT_GE(slot, 0);
    EXPECT_EQ(visible(slot), c.want);
    EXPECT_STREQ(xl_list_rec(slot)->title, "Hivatkoz\xA0s: 2010. 1. TV");
  }
}

TEST(SelectTexts, PlainParagraphsAndTitles) {
  xtfix::Installation inst = Env::make_inst();
  inst.databases[0].documents[0].paragraphs.push_back({"Egy @Bfield~ket\xC5\x91 @#Y8364~ v\xC3\xA9g"});
  Env e(inst);
  ASSERT_TRUE(e.open()) << e.in.error();
  std::string t = xl_cimmut_str(e.list, 0);
  // The bar is followed by no blank here: the line stays one line.
  EXPECT_EQ(t, xtfix::to_cwi2("Törvény 1 |kivonat 1"));
  int text = xl_text_opencimmut(e.list, 0, 0xFFF2, 0xFFF2);
  ASSERT_GE(text, 0);
  // The marked paragraph was appended to the document, so it is the last one.
  long last = xl_text_paracount(text) - 1;
  std::string plain = xl_text_str(text, last);
  std::string find = xl_text_findstr(text, last);
  EXPECT_EQ(plain.find('@'), std::string::npos);
  EXPECT_EQ(plain.find("field"), std::string::npos);
  // The search text differs from the plain one: it is one byte longer and contains an underscore.
  EXPECT_EQ(find.size(), plain.size() + 1);
  EXPECT_NE(find.find('_'), std::string::npos);
  // An index out of range and a slot of the wrong kind both give an empty string, so callers need
  // not check for null in these cases.
  EXPECT_STREQ(xl_text_str(text, 9999), "");
  EXPECT_STREQ(xl_cimmut_str(text, 0), "");
}

TEST(SelectOpen, OpenersByNameAndReference) {
  Env e;
  ASSERT_TRUE(e.open()) << e.in.error();
  struct Case {
    const char* what;
    // The openers share one signature, but the first argument is a database number for the first
    // two and a list slot for xl_text_openkerhiv; -100 in the table stands for e.list.
    int (*fn)(int, char*);
    int arg;
    const char* name;
    bool ok;
  } cases[] = {
      {"by database and lower-case name", xl_text_opendbase, 1, "a10t0002.tv", true},
      {"unknown name", xl_text_opendbase, 1, "A10T0099.TV", false},
      {"unknown database", xl_text_opendbase, 7, "A10T0002.TV", false},
      {"falls back to database 1", xl_text_opendisk, 7, "A10T0003.TV", true},
      {"cross reference", xl_text_openkerhiv, -100, "A10T0004.TV", true},
      {"empty reference", xl_text_openkerhiv, -100, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char name[64];
    // The openers take a char pointer that is not const, so each gets a copy and not the literal.
    snprintf(name, sizeof name, "%s", c.name);
    int slot = c.fn(c.arg == -100 ? e.list : c.arg, name);
    if (!c.ok) {
      EXPECT_EQ(slot, -1);
      continue;
    }
    ASSERT_GE(slot, 0);
    std::string up = c.name;
    for (char& ch : up) ch = (char)toupper((unsigned char)ch);
    // The opened document reports its name in capitals, however the caller wrote it.
    EXPECT_EQ(std::string(xl_text_textname(slot)), up);
    xl_text_close(slot);
  }
}

}  // namespace
