// Tests of the platform layer's print job: splitting the command into an
// argument vector, spooling into the write directory, running the command
// with the spool file as its input, and reporting every way it can fail.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"

namespace {


// Splits at line feeds. A blank line is kept as an empty string, while the line feed that ends the
// text adds no extra element. The recorder writes one argument per line, so an empty argument
// followed by x gives "\nx\n", which comes back as {"", "x"}.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

class PlatformPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    io_fault_clear();
    spool = dir.file("spool");
    mkdir(spool.c_str(), 0777);
    io_set_writedir(spool.c_str());  // without its separator: the layer adds one
    // A print command that records its arguments and what it was fed.
    recorder = dir.file("rec.sh");
    // The script prints each argument on its own line and then copies its standard input to
    // "input". The stream is a temporary that closes at the end of this statement, so the script
    // is complete on disk before it is made executable and run. The paths go into it unquoted and
    // must hold no spaces.
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << dir.file("args") << "\ncat > "
                            << dir.file("input") << "\n";
    chmod(recorder.c_str(), 0755);
  }
  // The fault settings and the write directory belong to the layer, not to the fixture, and would
  // otherwise carry over into the next test.
  void TearDown() override {
    io_fault_clear();
    io_set_writedir("/tmp/");
  }
  // Counts the entries whose last extension is ".$$$". The scripts and their output lie one level
  // up, outside the spool directory, so they don't disturb the count.
  int spool_files() const {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(spool)) n += e.path().extension() == ".$$$";
    return n;
  }
  xttest::TempDir dir{"xtplatprn"};
  AppDouble app;
  std::string spool, recorder;
};

TEST_F(PlatformPrint, WriteDirectoryGetsItsSeparator) {
  EXPECT_EQ(spool + "/", io_get_writedir());
  io_set_writedir("D:\\kuka\\");
  EXPECT_STREQ("D:\\kuka\\", io_get_writedir());  // a separator already there stays
}

TEST_F(PlatformPrint, ArgumentsSplitAtSpacesAndQuotes) {
  // The text after the recorder's path, and the argument vector the recorder must see for it. A
  // quote opens a quoted argument just at the start of a word: a"b stays as it is.
  struct Case {
    std::string args;
    std::vector<std::string> expect;
  };
  const std::vector<Case> table = {
      {"-P \"Printer Name\"", {"-P", "Printer Name"}},
      {"  -a    -b  ", {"-a", "-b"}},
      {"\"unclosed quote runs to the end", {"unclosed quote runs to the end"}},
      {"\"\" x", {"", "x"}},
      {"a\"b", {"a\"b"}},
      // Longer than forty characters: kept whole, never cut.
      {"-o " + std::string(60, 'L'), {"-o", std::string(60, 'L')}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(0, io_prnopen((recorder + " " + c.args).c_str()));
    EXPECT_EQ(0, io_prnstr("első sor\r\n"));
    EXPECT_EQ(0, io_prnchar('X'));
    io_prnflush();
    // The close runs the command and has to wait for it, because the recorder's output is read
    // immediately afterwards.
    EXPECT_EQ(0, io_prnclose());
    EXPECT_EQ(c.expect, lines(xttest::file_text(dir.file("args"))));
    // The bytes reach the command unchanged: the CR LF stays, and the single character follows the
    // string directly.
    EXPECT_EQ("első sor\r\nX", xttest::file_text(dir.file("input")));
    EXPECT_EQ(0, spool_files());
  }
  EXPECT_TRUE(app.calls.empty());
}

TEST_F(PlatformPrint, CommandsWithoutArguments) {
  for (const char* c : {"", "    "}) {
    EXPECT_EQ(-1, io_prnopen(c)) << '"' << c << '"';
    // A refused open leaves no job behind, so the close has nothing to run and reports failure
    // too.
    EXPECT_EQ(-1, io_prnclose());
  }
  EXPECT_EQ(-1, io_prnopen(nullptr));
  EXPECT_EQ(-1, io_prnchar('x'));  // no spool file open
  std::string many = "lpr";
  for (int i = 0; i < 20; i++) many += " a";
  EXPECT_EQ(-1, io_prnopen(many.c_str()));  // 21 arguments: refused, not dropped
  EXPECT_EQ(0, spool_files());
  EXPECT_TRUE(app.calls.empty());
}

struct Outcome {
  const char* what;
  // The message decides the whole expectation: when empty, the close returns 0 and shows no box;
  // otherwise it returns -1 and shows exactly one box with this text.
  std::string command;
  std::string message;  // "" for success
};

TEST_F(PlatformPrint, OutcomesOfTheCommand) {
  // Exit code 210 must be reported as an ordinary exit code, distinct from a command that could
  // not be started. In the signal row the started sh expands $$ to its own process number and
  // kills itself. In the last row ";" and "touch" are mere arguments of true.
  const std::vector<Outcome> table = {
      {"success", "true", ""},
      {"a command that does not exist", "nincs_ilyen_nyomtato_parancs -x",
       "Nyomtatas sikertelen! \"nincs_ilyen_nyomtato_parancs\" parancs nem vegrehajthato"},
      {"a non-zero exit", "sh -c \"exit 3\"", "Nyomtatás sikertelen! \"sh\" parancs visszatérési kódja: 3"},
      {"exit 210 of the command itself", "sh -c \"exit 210\"",
       "Nyomtatás sikertelen! \"sh\" parancs visszatérési kódja: 210"},
      {"ended by a signal", "sh -c \"kill -9 $$\"", "Nyomtatás sikertelen! \"sh\" parancs végrehajtása sikertelen "},
      {"a shell line is not interpreted", "true ; touch " + dir.file("injected"), ""},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    // Without this, calls[0] could be the box of an earlier row.
    app.calls.clear();
    ASSERT_EQ(0, io_prnopen(c.command.c_str()));
    io_prnstr("text");
    int r = io_prnclose();
    EXPECT_EQ(c.message.empty() ? 0 : -1, r);
    if (c.message.empty()) {
      EXPECT_TRUE(app.calls.empty());
    } else {
      ASSERT_EQ(1u, app.calls.size());
      EXPECT_EQ("Figyelem!", app.calls[0].caption);
      EXPECT_EQ(c.message, app.calls[0].text);
    }
    EXPECT_EQ(0, spool_files());
  }
  // The file could exist only if a shell had run the part after the semicolon.
  EXPECT_NE(0, access(dir.file("injected").c_str(), F_OK));
}

TEST_F(PlatformPrint, FailedWaitIsAFailure) {
  struct sigaction ign = {}, old = {};
  ign.sa_handler = SIG_IGN;
  sigaction(SIGCHLD, &ign, &old);  // children are reaped by the system: wait fails
  ASSERT_EQ(0, io_prnopen("true"));
  EXPECT_EQ(-1, io_prnclose());
  // Restored before the next ASSERT, which can leave the test early.
  sigaction(SIGCHLD, &old, nullptr);
  ASSERT_EQ(1u, app.calls.size());
  EXPECT_EQ("Nyomtatás sikertelen! Ismeretlen hiba.", app.calls[0].text);
  EXPECT_EQ(0, spool_files());
}

TEST_F(PlatformPrint, SpoolWriteFailureAsksUntilNo) {
  ASSERT_EQ(0, io_prnopen(recorder.c_str()));
  io_fault_set(IO_OP_WRITE, 1, ENOSPC);
  app.answer(HMB_IDYES);
  EXPECT_EQ(0, io_prnchar('a'));  // asked once, then written
  // Now each attempt fails: Yes leads to a second question, and No ends the call. With the
  // question from 'a' that makes 1 + 2 = 3.
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);
  app.answer(HMB_IDYES);
  app.answer(HMB_IDNO);
  EXPECT_EQ(-1, io_prnstr("bc"));
  io_fault_clear();
  EXPECT_EQ(3, app.count_text(
                   "Hiba a nyomtatás közben, ideglenes állományba írás nem sikerült. Megprobálja mégegyszer?"));
  // The refused "bc" does not spoil the job: the close still prints what was spooled before it.
  EXPECT_EQ(0, io_prnclose());
  EXPECT_EQ("a", xttest::file_text(dir.file("input")));
}

TEST_F(PlatformPrint, SecondOpenReplacesTheJob) {
  // Running "false" would exit with 1 and bring up a box. The clean result at the end therefore
  // shows that the first job was dropped without being run.
  ASSERT_EQ(0, io_prnopen("false"));
  io_prnstr("old");
  EXPECT_EQ(1, spool_files());
  ASSERT_EQ(0, io_prnopen(recorder.c_str()));
  EXPECT_EQ(1, spool_files());
  io_prnstr("new");
  EXPECT_EQ(0, io_prnclose());
  EXPECT_EQ("new", xttest::file_text(dir.file("input")));
  EXPECT_EQ(0, spool_files());
  EXPECT_TRUE(app.calls.empty());
}

TEST_F(PlatformPrint, MissingWriteDirectory) {
  // The directory is never created, so the spool file can't be opened and no job exists to close.
  io_set_writedir(dir.file("nincs").c_str());
  EXPECT_EQ(-1, io_prnopen("lpr"));
  EXPECT_EQ(-1, io_prnclose());
}

}  // namespace
