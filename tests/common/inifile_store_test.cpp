// Tests of the settings store: sections and entries found, added and
// replaced, values holding '=', comments kept, values cut to the
// destination, the 600-line limit, long file lines read in pieces of 127,
// int and hexadecimal round trips, a missing against an unreadable file,
// the file as written (CR LF, blank line before headers, empty entries
// dropped), a failed save keeping the old file, the close's rules, and
// copies sharing the file (also ones that started without it) writing only
// their own changes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>

#include <algorithm>
#include <functional>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "common/options.h"
#include "common/inifile.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_state.h"
#include "tests/app/app_test_util.h"
#include "tests/support/app_double.h"
#include "tests/support/fs_limits.h"
#include "tests/support/held_steps.h"

namespace {

class IniStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    snprintf(INIPATH, XL_PATHMAX, "%s/", tmp_.path().c_str());
    path_ = tmp_.file("wintrel2.ini");
    opciofontpercent_cimmutato = 0;
  }
  void TearDown() override {
    io_fault_clear();
    ini_clear();
    inifilepath[0] = 0;
    INIPATH[0] = 0;
    opciofontpercent_cimmutato = 0;
  }
  int open_with(const std::string& content) {
    write_file(path_, content);
    return OpenIniFile((char*)"wintrel2.ini");
  }
  std::string read(const char* section, const char* key, const char* def = "DEF", int n = 64) {
    std::vector<char> buf(n > 0 ? n : 1, 'x');
    ReadIniFile(section, key, def, buf.data(), n);
    return std::string(buf.data());
  }
  std::vector<std::string> names() {
    std::vector<std::string> v;
    if (DIR* d = opendir(tmp_.path().c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') v.push_back(e->d_name);
      closedir(d);
    }
    return v;
  }
  TempDir tmp_;
  std::string path_;
};

const char kSample[] =
    "; the user's own comment\r\n"
    "[Rendszer]\r\n"
    "Nyelv=1\r\n"
    "Tipp =0\r\n"
    "Szukit=\r\n"
    "AutoLoadX=7\r\n"
    "\r\n"
    "[szin] old style\r\n"
    "Cimmutato=Monochrome\n"
    "Keplet=a=b=c\r\n"
    "[Rendszer]\r\n"
    "Ido=5\r\n"
    "[Ures]\r\n";

TEST_F(IniStore, ReadsFindSectionsAndEntries) {
  ASSERT_EQ(open_with(kSample), 0);
  EXPECT_EQ(inicount, 12);  // the blank line is not stored
  struct Case {
    const char *section, *key, *want;
  } cases[] = {
      {"Rendszer", "Nyelv", "1"},
      {"RENDSZER", "nyelv", "1"},          // letter case ignored
      {"Rendszer", "Tipp", "DEF"},         // blank before '=' never matches
      {"Rendszer", "Szukit", ""},          // empty value, not the default
      {"Rendszer", "AutoLoad", "DEF"},     // a longer key does not match
      {"Szin", "Cimmutato", "Monochrome"}, // header with text after ']'
      {"Szin", "Keplet", "a=b=c"},         // value holds '='
      {"Rendszer", "Ido", "DEF"},          // only the first of two sections
      {"Ures", "Nyelv", "DEF"},            // empty section
      {"Nincs", "Nyelv", "DEF"},           // no such section
      {"Szin", "Nyelv", "DEF"},            // entries end at the next header
      {"user's own comment", "x", "DEF"},  // a comment is no section
  };
  for (const Case& c : cases)
    EXPECT_EQ(read(c.section, c.key), c.want) << c.section << "/" << c.key;
}

TEST_F(IniStore, ValuesAndDefaultsAreCutToTheDestination) {
  ASSERT_EQ(open_with("[A]\r\nk=abcdefghij\r\n"), 0);
  EXPECT_EQ(read("A", "k", "DEF", 5), "abcd");
  EXPECT_EQ(read("A", "missing", "0123456789", 4), "012");
  EXPECT_EQ(read("A", "k", "DEF", 1), "");
  char untouched = 'x';
  ReadIniFile("A", "k", "DEF", &untouched, 0);
  EXPECT_EQ(untouched, 'x');
}

TEST_F(IniStore, WritesReplaceAddAndSaveInFileForm) {
  ASSERT_EQ(open_with(kSample), 0);
  WriteIniFile("Rendszer", "Nyelv", "2");           // replaced in place
  WriteIniFile("rendszer", "Uj", "x");              // added at the end of its section
  WriteIniFile("Szin", "Szoveg", "Egyedi");         // added before the next header
  WriteIniFile("Uj szakasz", "kulcs", "ertek");     // new section at the end
  WriteIniFile("Uj szakasz", "ures", "");           // empty: kept in memory, not in the file
  WriteIniFile("Szin", "Keplet", "line1\r\n[Hamis]"); // a line break cannot split the entry
  EXPECT_EQ(read("Rendszer", "Nyelv"), "2");
  EXPECT_EQ(read("Uj szakasz", "ures"), "");
  EXPECT_EQ(read("Szin", "Keplet"), "line1  [Hamis]");
  ASSERT_EQ(SaveIniFile(), 0);
  EXPECT_EQ(read_file(path_),
            "; the user's own comment\r\n"
            "\r\n[Rendszer]\r\n"
            "Nyelv=2\r\n"
            "Tipp =0\r\n"
            "AutoLoadX=7\r\n"
            "Uj=x\r\n"
            "\r\n[szin] old style\r\n"
            "Cimmutato=Monochrome\r\n"
            "Keplet=line1  [Hamis]\r\n"
            "Szoveg=Egyedi\r\n"
            "\r\n[Rendszer]\r\n"
            "Ido=5\r\n"
            "\r\n[Ures]\r\n"
            "\r\n[Uj szakasz]\r\n"
            "kulcs=ertek\r\n");
  // Reopened, the dropped entry reads as its default.
  ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  EXPECT_EQ(read("Rendszer", "Szukit"), "DEF");
  EXPECT_EQ(read("Uj szakasz", "kulcs"), "ertek");
}

TEST_F(IniStore, NewFileHasNoBlankLineBeforeItsFirstHeader) {
  ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  EXPECT_EQ(inicount, 0);
  WriteIniFile("A", "k", "1");
  WriteIniFile("B", "k", "2");
  ASSERT_EQ(SaveIniFile(), 0);
  EXPECT_EQ(read_file(path_), "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n");
}

TEST_F(IniStore, LongFileLinesArriveIn127CharacterPieces) {
  std::string value(195, 'v');
  ASSERT_EQ(open_with("[A]\r\nk=" + value + "\r\n"), 0);  // 197 characters
  ASSERT_EQ(inicount, 3);
  EXPECT_EQ(strlen(ini[1]), 127u);
  EXPECT_EQ(strlen(ini[2]), 70u);
  EXPECT_EQ(read("A", "k", "DEF", 400), std::string(125, 'v'));
  // The save leaves the line the store took in pieces whole.
  ASSERT_EQ(SaveIniFile(), 0);
  EXPECT_EQ(read_file(path_), "[A]\r\nk=" + value + "\r\n");
}

TEST_F(IniStore, LinesBuiltByAWriteAreCutTo1027Characters) {
  ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  WriteIniFile("A", "k", std::string(2000, 'w').c_str());
  EXPECT_EQ(strlen(ini[1]), 1027u);
  EXPECT_EQ(read("A", "k", "DEF", 4096), std::string(1025, 'w'));
}

TEST_F(IniStore, TheStoreHoldsAtMost600Lines) {
  std::string content = "[A]\r\n";
  for (int i = 0; i < 700; i++) content += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  ASSERT_EQ(open_with(content), 0);
  EXPECT_EQ(inicount, 600);
  EXPECT_EQ(read("A", "k598"), "598");
  EXPECT_EQ(read("A", "k599"), "DEF");  // line 601 of the file
  WriteIniFile("A", "new", "1");        // refused: no room
  WriteIniFile("B", "new", "1");
  EXPECT_EQ(inicount, 600);
  EXPECT_EQ(read("A", "new"), "DEF");
  WriteIniFile("A", "k5", "changed");  // replacing needs no new line
  EXPECT_EQ(read("A", "k5"), "changed");
  ASSERT_EQ(SaveIniFile(), 0);
  ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  EXPECT_EQ(inicount, 600);
}

TEST_F(IniStore, SaveKeepsLinesBeyondTheStoreAndTheSectionsItDoesNotOwn) {
  // A settings file of 825 lines, as a start with /TEST met it.
  std::string content = "; megjegyzes\r\n\r\n[Rendszer]\r\nNyelv=1\r\n";
  for (int i = 0; i < 400; i++) content += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  content += "\r\n[Idegen]\r\n";
  for (int i = 0; i < 419; i++) content += "m" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  content += "\r\n[Rendszer]\r\nIdo=5\r\n";
  ASSERT_EQ(open_with(content), 0);
  ASSERT_EQ(inicount, 600);
  WriteIniFile("Rendszer", "Nyelv", "1");  // written back unchanged: no change
  WriteIniFile("Rendszer", "Nyelv", "2");
  opciofontpercent_cimmutato = 120;
  ASSERT_EQ(CloseIniFile(), 0);
  std::string want = content;
  want.replace(want.find("Nyelv=1"), 7, "Nyelv=2");
  EXPECT_TRUE(read_file(path_) == want) << "the file is not as it was with Nyelv=2";
}

// Two copies of the program share the settings file: each save writes only
// the entries its own run changed, into the file as the other left it.
TEST_F(IniStore, TwoCopiesKeepEachOthersChanges) {
  ASSERT_EQ(open_with("[Rendszer]\r\nNyelv=1\r\nTipp=0\r\n"), 0);
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The second copy starts from the same file, changes one entry, saves
    // and ends.
    int ok = OpenIniFile((char*)"wintrel2.ini") == 0;
    WriteIniFile("Rendszer", "Tipp", "1");
    WriteIniFile("Masik", "Ablak", "3");
    opciofontpercent_cimmutato = 120;
    ok = ok && CloseIniFile() == 0;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // This copy ends later: its options are all written back, one changed.
  WriteIniFile("Rendszer", "Tipp", "0");
  WriteIniFile("Rendszer", "Nyelv", "2");
  opciofontpercent_cimmutato = 120;
  ASSERT_EQ(CloseIniFile(), 0);
  EXPECT_EQ(read_file(path_), "[Rendszer]\r\nNyelv=2\r\nTipp=1\r\n\r\n[Masik]\r\nAblak=3\r\n");
}

// Two copies start where there is no settings file yet; each reads its
// options (numbers, texts, colours) as their defaults and writes them all
// back at the end, one of them changed. The copy ending first writes the
// file; the one ending last writes only its own change into it.
TEST_F(IniStore, CopiesStartedWithoutTheFileWriteOnlyTheirOwnChanges) {
  ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  // A run's options, read with their defaults and written back, the one
  // named `changed` set to `to` (the colour to 0xff).
  auto run = [](const std::string& changed, const std::string& to) {
    int zoom = 0;
    long colour = 0;
    char scheme[16];
    ReadIniFileInt("Nagyitas", "Cimmutato", 120, &zoom);
    ReadIniFile("Szin", "Szoveg", "Tavorin", scheme, sizeof scheme);
    ReadIniFileHexaLong("Egyedi", "szoveg_text", 0xe8ffffL, &colour);
    WriteIniFile("Nagyitas", "Cimmutato", changed == "zoom" ? to.c_str() : std::to_string(zoom).c_str());
    WriteIniFile("Szin", "Szoveg", changed == "scheme" ? to.c_str() : scheme);
    WriteIniFileHexaLong("Egyedi", "szoveg_text", changed == "colour" ? 0xffL : colour);
    opciofontpercent_cimmutato = 120;
  };
  run("scheme", "Monochrome");
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    int ok = OpenIniFile((char*)"wintrel2.ini") == 0;
    run("zoom", "150");
    run("colour", "");
    ok = ok && CloseIniFile() == 0;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(CloseIniFile(), 0);
  ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  EXPECT_EQ(read("Nagyitas", "Cimmutato"), "150");
  EXPECT_EQ(read("Egyedi", "szoveg_text"), "000000ff");
  EXPECT_EQ(read("Szin", "Szoveg"), "Monochrome");
}

// This copy saves its settings (the command "Beállítások mentése"), another
// copy then changes the same entry and ends, and this copy ends last: what
// it saved is no change of its own any more, so the other copy's value
// stays, and a change made after the save still reaches the file.
TEST_F(IniStore, ValueSavedEarlierDoesNotOverwriteAnotherCopysLaterChange) {
  ASSERT_EQ(open_with("[Rendszer]\r\nNyelv=1\r\nTipp=0\r\n"), 0);
  WriteIniFile("Rendszer", "Nyelv", "2");
  ASSERT_EQ(SaveIniFile(), 0);
  ASSERT_EQ(read_file(path_), "[Rendszer]\r\nNyelv=2\r\nTipp=0\r\n");
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    int ok = OpenIniFile((char*)"wintrel2.ini") == 0;
    WriteIniFile("Rendszer", "Nyelv", "3");
    opciofontpercent_cimmutato = 120;
    ok = ok && CloseIniFile() == 0;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(read_file(path_), "[Rendszer]\r\nNyelv=3\r\nTipp=0\r\n");
  // The close writes every option back: the saved value unchanged, one
  // entry changed since the save.
  WriteIniFile("Rendszer", "Nyelv", "2");
  WriteIniFile("Rendszer", "Tipp", "1");
  opciofontpercent_cimmutato = 120;
  ASSERT_EQ(CloseIniFile(), 0);
  EXPECT_EQ(read_file(path_), "[Rendszer]\r\nNyelv=3\r\nTipp=1\r\n");
}

// Two copies closing at the same moment: both are released together from
// a pipe and save at once, again and again; each copy's change must be in
// the file every time (without the lock one was lost in most rounds).
TEST_F(IniStore, TwoCopiesClosingTogetherLoseNothing) {
  const int kRounds = 200;
  int lost = 0;
  for (int round = 0; round < kRounds; round++) {
    write_file(path_, "[Rendszer]\r\nNyelv=1\r\n");
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t copies[2];
    for (int c = 0; c < 2; c++) {
      copies[c] = fork();
      ASSERT_GE(copies[c], 0);
      if (copies[c] == 0) {
        close(gate[1]);
        int ok = OpenIniFile((char*)"wintrel2.ini") == 0;
        WriteIniFileInt("Masolat", c == 0 ? "Elso" : "Masodik", round + 1);
        opciofontpercent_cimmutato = 120;
        char byte;
        ok = ok && ::read(gate[0], &byte, 1) == 0;  // the gate opens when the parent closes it
        ok = ok && CloseIniFile() == 0;
        _exit(ok ? 0 : 1);
      }
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : copies) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
    const std::string want = std::to_string(round + 1);
    if (read("Masolat", "Elso") != want || read("Masolat", "Masodik") != want) lost++;
    ini_clear();
  }
  EXPECT_EQ(lost, 0) << "rounds of " << kRounds << " that lost a copy's change";
  // The lock file stays beside the settings; no temporary file is left.
  std::vector<std::string> left = names();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"wintrel2.ini", "wintrel2.ini.lck"}));
}

// A directory at the lock's name: the lock is taken on it, so two copies
// closing together still wait for each other and lose nothing.
TEST_F(IniStore, ADirectoryAtTheLocksNameStillSerialisesTwoCopies) {
  ASSERT_EQ(mkdir((path_ + ".lck").c_str(), 0755), 0);
  const int kRounds = 100;
  int lost = 0;
  for (int round = 0; round < kRounds; round++) {
    write_file(path_, "[Rendszer]\r\nNyelv=1\r\n");
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t copies[2];
    for (int c = 0; c < 2; c++) {
      copies[c] = fork();
      ASSERT_GE(copies[c], 0);
      if (copies[c] == 0) {
        close(gate[1]);
        AppDouble app;
        int ok = OpenIniFile((char*)"wintrel2.ini") == 0;
        WriteIniFileInt("Masolat", c == 0 ? "Elso" : "Masodik", round + 1);
        opciofontpercent_cimmutato = 120;
        char byte;
        ok = ok && ::read(gate[0], &byte, 1) == 0;
        ok = ok && CloseIniFile() == 0;
        ok = ok && app.calls.empty();  // locked: nothing to tell
        _exit(ok ? 0 : 1);
      }
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : copies) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
    const std::string want = std::to_string(round + 1);
    if (read("Masolat", "Elso") != want || read("Masolat", "Masodik") != want) lost++;
    ini_clear();
  }
  EXPECT_EQ(lost, 0) << "rounds of " << kRounds << " that lost a copy's change";
}

// A lock that cannot be taken at all (a symbolic link planted at its name,
// never followed): this copy's change is saved, and the user is told that
// another copy's may be lost. With the lock, nothing is said.
TEST_F(IniStore, SaveWithoutItsLockIsMadeAndTheUserIsTold) {
  const std::string told = "A " + path_ + " állomány nem volt zárolható";
  for (bool planted : {false, true}) {
    SCOPED_TRACE(planted ? "a link at the lock's name" : "the lock made");
    unlink((path_ + ".lck").c_str());
    if (planted) {
      ASSERT_EQ(symlink("elsewhere", (path_ + ".lck").c_str()), 0);
    }
    ASSERT_EQ(open_with("[A]\r\nk=1\r\n"), 0);
    AppDouble app;
    WriteIniFile("A", "k", "2");
    EXPECT_EQ(SaveIniFile(), 0);
    EXPECT_EQ(read_file(path_), "[A]\r\nk=2\r\n");
    EXPECT_EQ(app.count_text(told), planted ? 1 : 0);
    struct stat st;
    EXPECT_NE(stat(tmp_.file("elsewhere").c_str(), &st), 0) << "the link was followed";
    ini_clear();
  }
}

// A save made without its lock (a link stood at the lock's name), held
// just after it made its temporary file, while another copy that starts
// after the link went takes the lock and removes what killed saves left
// beside the file: the save's own file is not among them, and the save
// ends with its change in place.
TEST_F(IniStore, ASaveWithoutItsLockKeepsItsTemporaryFileThroughAnotherCopysStart) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  TempDir scratch;
  setenv("XT_INI_DIR", tmp_.path().c_str(), 1);
  auto prepare = [&] {
    write_file(path_, "[A]\r\nk=1\r\n");
    unlink((path_ + ".lck").c_str());
    ASSERT_EQ(symlink("elsewhere", (path_ + ".lck").c_str()), 0);
  };
  auto held = [&](const std::string& step, const std::function<void()>&) {
    SCOPED_TRACE(step);
    unlink((path_ + ".lck").c_str());
    EXPECT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
    ini_clear();
  };
  xttest::HeldSteps hold;
  hold.child_filter = "IniStore.DISABLED_SaveInAnotherCopy";
  hold.marker = "xt-ini-save-begins";
  hold.scratch = scratch.path() + "/";
  // Its temporary file made (named, or unnamed and then linked to its name).
  hold.kinds = {"openat", "linkat"};
  hold.only = [](const std::string& line) {
    return line.find("wintrel2.ini") != std::string::npos &&
           (line.find("O_CREAT") != std::string::npos || line.find("O_TMPFILE") != std::string::npos ||
            line.rfind("linkat(", 0) == 0);
  };
  int finished = 0;
  std::string error;
  int runs = hold.run(prepare, held, &finished, &error);
  unsetenv("XT_INI_DIR");
  ASSERT_GE(runs, 1) << error;
  EXPECT_EQ(finished, runs) << read_file(scratch.file("child.out"));
}

// The other copy of the test above: changes the setting and saves.
TEST_F(IniStore, DISABLED_SaveInAnotherCopy) {
  const char* dir = getenv("XT_INI_DIR");
  if (!dir) GTEST_SKIP() << "only as another copy";
  snprintf(INIPATH, XL_PATHMAX, "%s/", dir);
  path_ = std::string(dir) + "/wintrel2.ini";
  AppDouble app;
  ASSERT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  WriteIniFile("A", "k", "2");
  access("xt-ini-save-begins", F_OK);
  EXPECT_EQ(SaveIniFile(), 0);
  EXPECT_EQ(read_file(path_), "[A]\r\nk=2\r\n");
}

// Another copy holds the lock past the wait (it hangs while saving): this
// copy's change is saved when the wait is over, and the user is told.
TEST_F(IniStore, LockHeldPastTheWaitByAnotherCopyIsToldAfterTheSave) {
  ASSERT_EQ(open_with("[A]\r\nk=1\r\n"), 0);
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    close(held[0]);
    close(release[1]);
    int lock = io_lock_beside(path_.c_str(), 0);
    char byte = lock >= 0 ? 'L' : 'x';
    ssize_t w = ::write(held[1], &byte, 1);
    ssize_t r = ::read(release[0], &byte, 1);  // until the parent closes it
    _exit(lock >= 0 && w == 1 && r == 0 ? 0 : 1);
  }
  close(held[1]);
  close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(held[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'L');
  AppDouble app;
  WriteIniFile("A", "k", "2");
  EXPECT_EQ(SaveIniFile(), 0);
  close(release[1]);
  close(held[0]);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_file(path_), "[A]\r\nk=2\r\n");
  EXPECT_EQ(app.count_text("A " + path_ + " állomány nem volt zárolható"), 1);
}

TEST_F(IniStore, SaveOfAFileThatCannotBeReadFailsAndKeepsIt) {
  ASSERT_EQ(open_with("[A]\r\nk=1\r\n"), 0);
  WriteIniFile("A", "k", "2");
  io_fault_set(IO_OP_OPEN, -1, EACCES);
  EXPECT_EQ(SaveIniFile(), -1);
  io_fault_clear();
  EXPECT_EQ(read_file(path_), "[A]\r\nk=1\r\n");
  EXPECT_EQ(SaveIniFile(), 0);  // the change is still due
  EXPECT_EQ(read_file(path_), "[A]\r\nk=2\r\n");
}

TEST_F(IniStore, IntegersRoundTripAndBadTextsLeaveTheTarget) {
  ASSERT_EQ(open_with("[N]\r\nbad=abc\r\nlead=12abc\r\nhuge=99999999999\r\nneg=-5\r\n"
                      "hbad=xyz\r\nh0x=0x1F\r\nhneg=-1\r\n"),
            0);
  struct Case {
    const char* key;
    int def, before, want;
  } ints[] = {
      {"missing", 42, 0, 42},  {"bad", 42, 7, 7},  {"lead", 42, 7, 12},
      {"huge", 0, 7, INT_MAX}, {"neg", 0, 7, -5},
  };
  for (const Case& c : ints) {
    int v = c.before;
    EXPECT_EQ(ReadIniFileInt("N", c.key, c.def, &v), 0);
    EXPECT_EQ(v, c.want) << c.key;
  }
  struct HexCase {
    const char* key;
    long def, before, want;
  } hexes[] = {
      {"missing", 0xABCDEFL, 0, 0xABCDEFL},
      {"hbad", 1, 7, 7},
      {"h0x", 1, 7, 0x1F},
  };
  for (const HexCase& c : hexes) {
    long v = c.before;
    ReadIniFileHexaLong("N", c.key, c.def, &v);
    EXPECT_EQ(v, c.want) << c.key;
  }
  for (int value : {0, 1, -1, 2006, INT_MAX, INT_MIN}) {
    WriteIniFileInt("R", "i", value);
    int back = 12345;
    ReadIniFileInt("R", "i", 0, &back);
    EXPECT_EQ(back, value);
  }
  for (long value : {0L, 0xE8FFFFL, 0x00FF0000L, 0x7FFFFFFFL}) {
    WriteIniFileHexaLong("R", "h", value);
    long back = 12345;
    ReadIniFileHexaLong("R", "h", 0, &back);
    EXPECT_EQ(back, value);
  }
  WriteIniFileHexaLong("R", "h", 0xE8L);
  EXPECT_EQ(read("R", "h"), "000000e8");
  WriteIniFileInt("R", "i", -7);
  EXPECT_EQ(read("R", "i"), "-7");
}

TEST_F(IniStore, MissingFileIsAnEmptyStoreAndAnUnreadableOneFails) {
  EXPECT_EQ(OpenIniFile((char*)"wintrel2.ini"), 0);
  EXPECT_EQ(inicount, 0);
  EXPECT_EQ(read("A", "k"), "DEF");
  EXPECT_EQ(inifilepath, path_);

  write_file(path_, "[A]\r\nk=1\r\n");
  io_fault_set(IO_OP_OPEN, -1, EACCES);
  EXPECT_EQ(OpenIniFile((char*)"wintrel2.ini"), -1);
  io_fault_clear();
  EXPECT_EQ(inicount, 0);

  // A read failure after the first line: what was read stays.
  write_file(path_, "[A]\r\nk=1\r\n");
  io_fault_set(IO_OP_GETS, -1, EIO);
  EXPECT_EQ(OpenIniFile((char*)"wintrel2.ini"), -1);
  io_fault_clear();
}

TEST_F(IniStore, FailedSaveKeepsTheOldFile) {
  const std::string old = "[A]\r\nk=old\r\n";
  ASSERT_EQ(open_with(old), 0);
  WriteIniFile("A", "k", "new");
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);
  EXPECT_EQ(SaveIniFile(), -1);
  io_fault_clear();
  EXPECT_EQ(read_file(path_), old);
  std::vector<std::string> left = names();
  std::sort(left.begin(), left.end());
  // No temporary left; the lock file of the save stays.
  EXPECT_EQ(left, (std::vector<std::string>{"wintrel2.ini", "wintrel2.ini.lck"}));
  EXPECT_EQ(read("A", "k"), "new");  // the store is unchanged
  ASSERT_EQ(SaveIniFile(), 0);
  EXPECT_EQ(read_file(path_), "[A]\r\nk=new\r\n");

  // A settings directory that is gone: failure, nothing written.
  EXPECT_EQ(writeinifile((tmp_.path() + "/gone/wintrel2.ini").c_str(), inicount), -1);
}

// A settings directory this copy sees read-only (a read-only mount; root
// may write every file, so a mode would not stop it): a lock file that is
// there is still taken, so this copy waits for a copy that saves through a
// writable view of the same directory. The save itself cannot be made: it
// fails, the file stays as it was, nothing is made in the directory, and
// no missed lock is claimed for a save that did not happen.
TEST_F(IniStore, ReadOnlySettingsDirectoryStillTakesTheLockAndKeepsTheFile) {
  const std::string old = "[A]\r\nk=1\r\n";
  const std::string missed = "nem volt zárolható";
  const std::string failed = "állomány írása sikertelen";
  struct Case {
    const char* what;
    bool lockfile;  // the lock file is there
    bool held;      // a copy on a writable view holds the lock meanwhile
    bool locks;     // this copy gets the lock
  } cases[] = {
      {"lock file there, free", true, false, true},
      {"lock file there, held by another copy", true, true, false},
      {"no lock file", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path_, old);
    unlink((path_ + ".lck").c_str());
    if (c.lockfile) write_file(path_ + ".lck", "");
    int held = c.held ? io_lock_beside(path_.c_str(), 0) : -1;
    ASSERT_EQ(held >= 0, c.held);
    // The child's findings as bits: 1 the lock, 2 the save failed, 4 told
    // of a missed lock, 8 told the save failed.
    int got = xttest::with_readonly_dir(tmp_.path(), [&] {
      AppDouble app;
      int lock = io_lock_beside(path_.c_str(), 0);
      int bits = lock >= 0 ? 1 : 0;
      io_unlock_beside(lock);
      if (OpenIniFile((char*)"wintrel2.ini") != 0) return 100;
      WriteIniFile("A", "k", "2");
      bits |= SaveIniFile() != 0 ? 2 : 0;
      bits |= app.count_text(missed) > 0 ? 4 : 0;
      bits |= app.count_text(failed) > 0 ? 8 : 0;
      return bits;
    });
    io_unlock_beside(held);
    if (got == xttest::kNoReadOnlyView) GTEST_SKIP() << "no read-only mount could be made here";
    EXPECT_EQ(got, (c.locks ? 1 : 0) | 2 | 8);
    EXPECT_EQ(read_file(path_), old);
    std::vector<std::string> left = names();
    std::sort(left.begin(), left.end());
    std::vector<std::string> want = {"wintrel2.ini"};
    if (c.lockfile) want.push_back("wintrel2.ini.lck");
    EXPECT_EQ(left, want) << "nothing was made in the read-only directory";
  }
}

TEST_F(IniStore, CloseWritesOnlyAfterTheOptionsWereLoaded) {
  struct Case {
    const char* content;
    int zoom, want;
    bool written;
  } cases[] = {
      {"", 120, -1, false},             // nothing stored at all
      {"[A]\r\nk=1\r\n", 0, 0, false},  // options never loaded
      {"[A]\r\nk=1\r\n", 120, 0, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(open_with(c.content), 0);
    WriteIniFile("A", "k", "2");
    if (!c.content[0]) ini_clear();  // the store holds no line
    opciofontpercent_cimmutato = c.zoom;
    EXPECT_EQ(CloseIniFile(), c.want);
    EXPECT_EQ(inicount, 0);
    EXPECT_EQ(read_file(path_).find("k=2") != std::string::npos, c.written) << c.zoom;
  }
}

TEST_F(IniStore, InnerSearchesGiveInsertionPlaces) {
  ASSERT_EQ(open_with("[A]\r\na=1\r\n[B]\r\nb=2\r\n"), 0);
  int i = -5;
  EXPECT_EQ(searchsection("B", inicount, &i), 0);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(searchsection("C", inicount, &i), -1);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(searchentry("x", inicount, 0, &i), -1);
  EXPECT_EQ(i, 2);  // before the next header
  EXPECT_EQ(searchentry("x", inicount, 2, &i), -1);
  EXPECT_EQ(i, 4);  // the end of the store
  EXPECT_EQ(searchentry("B", inicount, 2, &i), 0);
  EXPECT_EQ(i, 3);
}

}  // namespace
