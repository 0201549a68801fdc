// Tests of the program's command line and directories: the switch table of
// the first argument word, the /A user name and password (kept in memory,
// wiped from the argument word), the program, source and working
// directories, and program files found whatever their case.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "app/startup.h"
#include "tests/app/app_test_util.h"

namespace {

// Feeds made-up argument lists to EngineReadSwitch and program paths to EngineSetDirs, then reads
// back what they left in globals and directory getters. Because that state outlives a call, the
// switch tests run init_engine_globals first, and the directory tests go back to the starting
// directory afterwards. A SwitchCase row holds the words after the program name and the values
// expected from them; testdno is compared only in rows that expect test to be set.
struct SwitchCase {
  std::vector<std::string> words;  // after the program name
  int r, s, a, test, testdno;
  const char* user;
  const char* pass;
};

TEST(StartupSwitch, FirstWordSetsTheSwitches) {
  // The S, H, M, T, E, D and O switches share argv_s and differ by its value. The word after /A is
  // split at its first @, so bob@se@cret gives bob and se@cret; without an @ both stay empty
  // though argv_a is set. /TEST is matched in upper case and also inside a word; its number is -1
  // when absent and ends at the first non-digit, so 12y gives 12.
  const std::vector<SwitchCase> cases = {
      {{}, 0, 0, 0, 0, 0, "", ""},
      {{"/R"}, 1, 0, 0, 0, 0, "", ""},
      {{"/r"}, 1, 0, 0, 0, 0, "", ""},
      {{"/rx"}, 1, 0, 0, 0, 0, "", ""},   // lower-case r with more letters counts
      {{"/RX"}, 0, 0, 0, 0, 0, "", ""},   // upper-case R with more letters does not
      {{"/S"}, 0, 1, 0, 0, 0, "", ""},
      {{"/s", "more"}, 0, 1, 0, 0, 0, "", ""},
      {{"/H"}, 0, 66, 0, 0, 0, "", ""},
      {{"/m"}, 0, 40, 0, 0, 0, "", ""},
      {{"/T"}, 0, 42, 0, 0, 0, "", ""},
      {{"/E"}, 0, 49, 0, 0, 0, "", ""},
      {{"/d"}, 0, 30, 0, 0, 0, "", ""},
      {{"/O"}, 0, 32, 0, 0, 0, "", ""},
      {{"/SX"}, 0, 0, 0, 0, 0, "", ""},
      {{"/A", "bob@se@cret"}, 0, 0, 1, 0, 0, "bob", "se@cret"},
      {{"/auto", "u@p"}, 0, 0, 1, 0, 0, "u", "p"},
      {{"/A", "nopassword"}, 0, 0, 1, 0, 0, "", ""},
      {{"/A"}, 0, 0, 1, 0, 0, "", ""},
      {{"/TEST"}, 0, 0, 0, 1, -1, "", ""},
      {{"/TEST:7"}, 0, 0, 0, 1, 7, "", ""},
      {{"x/TEST:12y"}, 0, 0, 0, 1, 12, "", ""},
      {{"/test"}, 0, 0, 0, 0, 0, "", ""},
      {{"other", "/S"}, 0, 0, 0, 0, 0, "", ""},  // only the first word counts
  };
  for (const SwitchCase& c : cases) {
    init_engine_globals();
    std::vector<std::string> words = {"xtavorin"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    // Each word gets its own writable, zero-terminated buffer, because EngineReadSwitch wipes the
    // password in the argument word itself.
    std::vector<std::vector<char>> store;
    std::vector<char*> argv;
    for (const std::string& w : words) {
      store.emplace_back(w.begin(), w.end());
      store.back().push_back(0);
    }
    for (auto& s : store) argv.push_back(s.data());
    argv.push_back(nullptr);
    // The row without words has no first element to use as a label.
    std::string label = c.words.empty() ? "(none)" : c.words[0];
    EngineReadSwitch((int)words.size(), argv.data());
    EXPECT_EQ(argv_r, c.r) << label;
    EXPECT_EQ(argv_s, c.s) << label;
    EXPECT_EQ(argv_a, c.a) << label;
    EXPECT_EQ(argv_test, c.test) << label;
    if (c.test) {
      EXPECT_EQ(argv_testdno, c.testdno) << label;
    }
    EXPECT_STREQ(username, c.user) << label;
    EXPECT_STREQ(password, c.pass) << label;
  }
}

TEST(StartupSwitch, PasswordIsWipedFromTheArgumentWord) {
  init_engine_globals();
  char prog[] = "xtavorin", sw[] = "/A", word[] = "anna@titok";
  char* argv[] = {prog, sw, word, nullptr};
  EngineReadSwitch(3, argv);
  EXPECT_STREQ(password, "titok");
  EXPECT_STREQ(username, "anna");
  EXPECT_STREQ(word, "anna@");
  // The password fills bytes 5 to 9 of the word. The string comparison above would pass with just
  // byte 5 cleared, so all five are checked.
  EXPECT_EQ(std::string(word + 5, 5), std::string(5, '\0'));
}

TEST(StartupSwitch, LongUserNameAndPasswordAreCutTo255) {
  init_engine_globals();
  // Both parts exceed the limit, 300 and 400 characters, so each must be cut on its own.
  std::string w = std::string(300, 'u') + "@" + std::string(400, 'p');
  std::vector<char> word(w.begin(), w.end());
  word.push_back(0);
  char prog[] = "xtavorin", sw[] = "/A";
  char* argv[] = {prog, sw, word.data(), nullptr};
  EngineReadSwitch(3, argv);
  EXPECT_EQ(strlen(username), 255u);
  EXPECT_EQ(strlen(password), 255u);
}

class StartupDirs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(getcwd(here_, sizeof here_));
    real_ = tmp_.path();
    char buf[4096];
    // getcwd reports a path with symbolic links resolved, so the expected paths must start from
    // the resolved form too.
    if (realpath(real_.c_str(), buf)) real_ = buf;
  }
  // Runs before tmp_ is destroyed, so the process has left the temporary directory by then.
  void TearDown() override { ASSERT_EQ(chdir(here_), 0); }
  TempDir tmp_;
  std::string real_;
  char here_[4096];
};

TEST_F(StartupDirs, ProgramDirectoryIsAbsoluteWithSlash) {
  ASSERT_EQ(mkdir(tmp_.file("Prog").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(tmp_.file("Prog/source").c_str(), 0755), 0);
  ASSERT_EQ(chdir(tmp_.path().c_str()), 0);
  struct Case {
    const char* path;
    std::string progdir;
  };
  // No program file is created: the directory part of the path alone decides. The relative rows
  // depend on the chdir above.
  const std::vector<Case> cases = {
      {"Prog/xtavorin", real_ + "/Prog/"},
      {"./Prog/xtavorin", real_ + "/Prog/"},
      {"xtavorin", real_ + "/"},  // no directory part: the current directory
      {"/nonexistent-xt/dir/xtavorin", "/nonexistent-xt/dir/"},  // unresolved, kept
  };
  for (const Case& c : cases) {
    EngineSetDirs(c.path);
    EXPECT_EQ(std::string(getprogdir()), c.progdir) << c.path;
    EXPECT_EQ(std::string(getworkdir()), real_ + "/") << c.path;
    // Asks the system itself, since getworkdir could be right while the process was left in
    // another directory.
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), real_) << "the working directory is restored";
  }
  // The last row left a directory that does not exist as the program directory, so it is set again
  // before the source directory is checked.
  EngineSetDirs("Prog/xtavorin");
  EXPECT_EQ(std::string(getsrcdir()), real_ + "/Prog/source/");
}

TEST_F(StartupDirs, SourceDirectoryAndResourcesFoundWhateverTheirCase) {
  ASSERT_EQ(mkdir(tmp_.file("P").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(tmp_.file("P/SOURCE").c_str(), 0755), 0);
  write_file(tmp_.file("P/SOURCE/DEF.MNU"), "x");
  EngineSetDirs((real_ + "/P/xtavorin").c_str());
  EXPECT_EQ(std::string(getsrcdir()), real_ + "/P/SOURCE/");
  char out[4096];
  // A match gives the name as spelled on disk, DEF.MNU for def.mnu.
  EXPECT_EQ(appdir_find_nocase(getsrcdir(), "def.mnu", out, sizeof out), 0);
  EXPECT_EQ(std::string(out), real_ + "/P/SOURCE/DEF.MNU");
  // A miss returns -1 but still fills the buffer with the directory and the name as asked, so
  // callers must test the result, not the text.
  EXPECT_EQ(appdir_find_nocase(getsrcdir(), "def.rs", out, sizeof out), -1);
  EXPECT_EQ(std::string(out), real_ + "/P/SOURCE/def.rs");
  // A buffer too short for the path is refused, not overrun.
  char small[8];
  EXPECT_EQ(appdir_find_nocase(getsrcdir(), "def.mnu", small, sizeof small), -1);
  // The buffer was not initialised, so the empty string must come from the refused call.
  EXPECT_STREQ(small, "");
}

}  // namespace
