// Tests of the outside programs with real child processes: probing the
// search path, the launchers' renames and arguments, a missing program
// reported as a failure, names full of blanks and shell metacharacters
// reaching the program as one untouched argument, and children reaped
// without the caller waiting for them.
#include "toolkit/extprog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/poll_wait.h"

namespace {

bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

void write_file(const std::string& p, const std::string& text, mode_t mode = 0644) {
  FILE* f = fopen(p.c_str(), "wb");
  ASSERT_NE(f, nullptr) << p;
  fputs(text.c_str(), f);
  fclose(f);
  chmod(p.c_str(), mode);
}

class ExtProgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.ok());
    dir_ = tmp_.path();
    bin_ = dir_ + "/bin";
    mkdir(bin_.c_str(), 0755);
    const char* p = getenv("PATH");
    saved_path_ = p ? p : "";
    // Only our fake programs are found.
    setenv("PATH", bin_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    // Let started fakes finish before their directory goes.
    xttest::poll_until([] { return extprog_reap() == 0; }, "the started fakes to end");
    ASSERT_TRUE(tmp_.remove());
  }

  // A fake program: writes each argument on a line of <dir>/<name>.log,
  // then a line "END". Shell built-ins only (the PATH holds just bin/).
  void fake(const std::string& name) {
    write_file(bin_ + "/" + name,
               "#!/bin/sh\n"
               "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo END; } > '" + dir_ +
                   "/" + name + ".log'\n",
               0755);
  }

  // The arguments a fake received, once it has finished writing them.
  std::vector<std::string> args_of(const std::string& name) {
    std::string log = dir_ + "/" + name + ".log";
    std::string text;
    xttest::poll_until(
        [&] {
          text = xttest::file_text(log);
          return text.size() >= 4 && text.compare(text.size() - 4, 4, "END\n") == 0;
        },
        name + " to finish writing its arguments");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(text.substr(start, nl - start));
    EXPECT_FALSE(lines.empty()) << name << " did not run";
    if (!lines.empty() && lines.back() == "END") lines.pop_back();
    return lines;
  }

  xttest::TempDir tmp_{"xtextprog_"};
  std::string dir_, bin_, saved_path_;
};

TEST_F(ExtProgTest, ProbingTakesTheFirstCandidateOnThePath) {
  fake("konqueror");
  fake("firefox");
  fake("soffice");
  fake("xchm");
  fake("xpdf");
  write_file(bin_ + "/acroread", "#!/bin/sh\n", 0644);  // not executable
  mkdir((bin_ + "/mozilla").c_str(), 0755);             // not a file
  InitExternalApplications();
  struct Expect { int slot; const char* name; };
  const Expect expected[] = {
      {0, "xpdf"},    {1, "default_POSTSCRIPTviewer"}, {2, "soffice"}, {3, "firefox"},
      {4, "soffice"}, {5, "soffice"},                  {6, "xchm"},
  };
  for (const Expect& e : expected) EXPECT_STREQ(extprog_name(e.slot), e.name) << e.slot;
}

// The path is searched when a kind is first used, not at start: a viewer
// installed after the start is found, and one found stays (no second walk).
TEST_F(ExtProgTest, AKindIsLookedUpWhenFirstUsed) {
  InitExternalApplications();
  fake("xpdf");
  EXPECT_EQ(ShellExec((dir_ + "/a.pdf").c_str(), 0), 1);
  EXPECT_EQ(args_of("xpdf"), std::vector<std::string>{dir_ + "/a.pdf"});
  fake("acroread");  // now first on the candidate list, but xpdf was found
  EXPECT_STREQ(extprog_name(0), "xpdf");
  EXPECT_EQ(extprog_name(7), nullptr);
}

TEST_F(ExtProgTest, NothingInstalledLeavesPlaceholdersAndStartsFail) {
  InitExternalApplications();
  EXPECT_STREQ(extprog_name(3), "default_WWWbrowser");
  EXPECT_STREQ(extprog_name(0), "default_PDFreader");
  EXPECT_EQ(StartBrowser("http://example.invalid/", nullptr, nullptr, 0), 0);
  EXPECT_EQ(ShellExec("/tmp/a.pdf", 0), 0);
  EXPECT_EQ(StartWW("/tmp/a.rtf", 0), 0);
}

// Kinds without a candidate fall back to the desktop's opener; the
// PostScript viewer does not (the print preview gives it viewer options).
// A kind the user names is started with that program.
TEST_F(ExtProgTest, DesktopOpenerAndTheUsersChoice) {
  fake("xdg-open");
  fake("soffice");
  fake("my-browser");
  InitExternalApplications();
  struct Expect { int slot; const char* name; };
  const Expect probed[] = {
      {0, "xdg-open"}, {1, "default_POSTSCRIPTviewer"}, {2, "soffice"}, {3, "xdg-open"},
      {4, "soffice"},  {5, "soffice"},                  {6, "xdg-open"},
  };
  for (const Expect& e : probed) EXPECT_STREQ(extprog_name(e.slot), e.name) << e.slot;

  EXPECT_EQ(extprog_set(3, "my-browser"), 0);
  EXPECT_EQ(extprog_set(3, ""), -1);
  EXPECT_EQ(extprog_set(7, "x"), -1);
  EXPECT_EQ(extprog_set(-1, "x"), -1);
  EXPECT_EQ(extprog_set(2, std::string(200, 'a').c_str()), -1);
  EXPECT_STREQ(extprog_name(2), "soffice");
  EXPECT_EQ(StartBrowser("http://127.0.0.1/", nullptr, nullptr, 0), 1);
  EXPECT_EQ(args_of("my-browser"), std::vector<std::string>{"http://127.0.0.1/"});
  EXPECT_EQ(ShellExec((dir_ + "/a.pdf").c_str(), 0), 1);
  EXPECT_EQ(args_of("xdg-open"), std::vector<std::string>{dir_ + "/a.pdf"});
}

TEST_F(ExtProgTest, BrowserGetsTheTargetAsOneUntouchedArgument) {
  fake("firefox");
  InitExternalApplications();
  // Blanks, capitals and every shell metacharacter; a shell reading this
  // would create the PWNED files.
  std::string target = "C:\\Dok Mappa\\./Sub/./Fájl; touch " + dir_ + "/PWNED1 $(touch " + dir_ +
                       "/PWNED2) `touch " + dir_ + "/PWNED3` & | > '\"*?.HTML";
  EXPECT_EQ(StartBrowser(target.c_str(), "", "Title", 0), 1);
  std::vector<std::string> args = args_of("firefox");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], "C:/Dok Mappa/Sub/Fájl; touch " + dir_ + "/PWNED1 $(touch " + dir_ +
                         "/PWNED2) `touch " + dir_ + "/PWNED3` & | > '\"*?.HTML");
  EXPECT_FALSE(exists(dir_ + "/PWNED1"));
  EXPECT_FALSE(exists(dir_ + "/PWNED2"));
  EXPECT_FALSE(exists(dir_ + "/PWNED3"));
}

TEST_F(ExtProgTest, RepeatedDotStepsCollapse) {
  fake("firefox");
  InitExternalApplications();
  EXPECT_EQ(StartBrowser("/a/././b/./c", nullptr, nullptr, 0), 1);
  std::vector<std::string> args = args_of("firefox");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], "/a/b/c");
}

TEST_F(ExtProgTest, ShellExecStartsOnlyPdfFiles) {
  fake("xpdf");
  InitExternalApplications();
  EXPECT_EQ(ShellExec((dir_ + "/level.doc").c_str(), 0), 0);
  EXPECT_EQ(extprog_reap(), 0);
  EXPECT_FALSE(exists(dir_ + "/xpdf.log"));
  EXPECT_EQ(ShellExec((dir_ + "/Level.PDF").c_str(), 0), 1);
  std::vector<std::string> args = args_of("xpdf");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], dir_ + "/Level.PDF");
}

TEST_F(ExtProgTest, TemporaryFilesAreRenamedBeforeTheStart) {
  fake("soffice");
  InitExternalApplications();
  struct Case {
    int (*start)(const char*);
    const char* name;
    const char* renamed;
  };
  const Case cases[] = {
      {StartPPT, "/Bemutato.$$$", "/Bemutato.ppt"},
      {StartExcel, "/Tabla.$$$x", "/Tabla.xls"},
      {StartExcel, "/kesz.xls", "/kesz.xls"},
  };
  for (const Case& c : cases) {
    std::string from = dir_ + c.name, to = dir_ + c.renamed;
    write_file(from, "data");
    EXPECT_EQ(c.start(from.c_str()), 1) << c.name;
    std::vector<std::string> args = args_of("soffice");
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], to);
    EXPECT_TRUE(exists(to));
    if (from != to) {
      EXPECT_FALSE(exists(from));
    }
    remove((dir_ + "/soffice.log").c_str());
  }
}

TEST_F(ExtProgTest, WordProcessorRenameKeepsTheFolder) {
  fake("soffice");
  InitExternalApplications();
  std::string folder = dir_ + "/my.docs";
  mkdir(folder.c_str(), 0755);
  struct Case {
    const char* name;
    bool create;
    const char* started;
  };
  const Case cases[] = {
      {"/Level.rtf", true, "/Level.doc"},
      {"/README", true, "/README"},                 // no extension: not renamed
      {"/Hianyzo.rtf", false, "/Hianyzo.rtf"},      // rename fails: the name that exists
  };
  for (const Case& c : cases) {
    std::string from = folder + c.name;
    if (c.create) write_file(from, "x");
    EXPECT_EQ(StartWW(from.c_str(), 1), 1) << c.name;
    std::vector<std::string> args = args_of("soffice");
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], folder + c.started);
    if (c.create) {
      EXPECT_TRUE(exists(folder + c.started));
    }
    remove((dir_ + "/soffice.log").c_str());
  }
  // Without the switch nothing is renamed.
  write_file(folder + "/Maradj.rtf", "x");
  EXPECT_EQ(StartWW((folder + "/Maradj.rtf").c_str(), 0), 1);
  EXPECT_EQ(args_of("soffice").at(0), folder + "/Maradj.rtf");
  EXPECT_TRUE(exists(folder + "/Maradj.rtf"));
}

TEST_F(ExtProgTest, RunExeFileReportsWhetherTheProgramStarted) {
  setenv("PATH", (bin_ + ":/bin:/usr/bin").c_str(), 1);
  EXPECT_EQ(RunExeFile("/bin/true"), 0);
  EXPECT_EQ(RunExeFile("true --ignored"), 0);
  EXPECT_EQ(RunExeFile("/nonexistent/program arg"), 127);
  EXPECT_EQ(RunExeFile("xt-no-such-program"), 127);
  EXPECT_EQ(RunExeFile(""), -1);
  EXPECT_EQ(RunExeFile("   "), -1);
  EXPECT_EQ(RunExeFile(nullptr), -1);
}

TEST_F(ExtProgTest, RunExeFileQuotesGroupWordsAndNothingElseIsInterpreted) {
  std::string prog = bin_ + "/fake prog;x";
  write_file(prog,
             "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo END; } > '" +
                 dir_ + "/fakeprog.log'\n",
             0755);
  std::string cmd = "\"" + prog + "\" \"a b\" c;touch " + dir_ + "/PWNED $HOME *";
  EXPECT_EQ(RunExeFile(cmd.c_str()), 0);
  std::vector<std::string> args = args_of("fakeprog");
  std::vector<std::string> expected = {"a b", "c;touch", dir_ + "/PWNED", "$HOME", "*"};
  EXPECT_EQ(args, expected);
  EXPECT_FALSE(exists(dir_ + "/PWNED"));
}

TEST_F(ExtProgTest, FlashGoesToTheBrowser) {
  fake("firefox");
  InitExternalApplications();
  std::string movie = dir_ + "/demo/Bemutato.swf";
  EXPECT_EQ(RunExeFile(("\"" + movie + "\"").c_str()), 1);
  std::vector<std::string> args = args_of("firefox");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], movie);
}

// The caller returns while the program runs; the program is reaped when it
// ends, by the SIGCHLD handler alone (no zombie is left).
TEST_F(ExtProgTest, ChildrenAreReapedWithoutWaiting) {
  std::string go = dir_ + "/go";
  write_file(bin_ + "/waiter",
             "#!/bin/sh\nPATH=/bin:/usr/bin\nwhile [ ! -e '" + go + "' ]; do sleep 0.05; done\n", 0755);
  char waiter[] = "waiter";
  char* argv[] = {waiter, nullptr};
  pid_t pid = extprog_spawn(argv);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(extprog_reap(), 1);  // still running: the call did not wait
  write_file(go, "");
  std::string proc = "/proc/" + std::to_string(pid);
  EXPECT_TRUE(xttest::poll_until([&] { return !exists(proc); }, "the child reaped"));
  EXPECT_EQ(extprog_reap(), 0);
}

TEST_F(ExtProgTest, SpawnReportsAMissingProgram) {
  char name[] = "xt-missing-viewer";
  char* argv[] = {name, nullptr};
  errno = 0;
  EXPECT_EQ(extprog_spawn(argv), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(extprog_reap(), 0);  // the failed child is not left behind
}

// With SIGCHLD ignored the system reaps the children; starts still report
// success and failure.
TEST(ExtProgIgnoredChildTest, StartsWorkWithSigchldIgnored) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGCHLD, SIG_IGN);
    int ok = RunExeFile("/bin/true") == 0 && RunExeFile("/nonexistent/x") == 127;
    xttest::detail::poll([] { return extprog_reap() == 0; }, xttest::kGuiWaitMs);
    struct sigaction now;
    sigaction(SIGCHLD, nullptr, &now);
    ok = ok && extprog_reap() == 0 && now.sa_handler == SIG_IGN;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
