// The PostScript output stream: the print command line split into commands
// and words, a command receiving the output on its standard input, commands
// that fail, cannot start or end early (reported as failures, the program
// goes on), a later command of the line started after the first, and files.
// Relies on views/psout.h and POSIX.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/poll_wait.h"
#include "tests/support/tempdir.h"
#include "tests/fixture/fixture.h"
#include "views/print.h"
#include "views/psout.h"

namespace {

TEST(PrintCommandLine, WordsCommandsAndRedirects) {
  struct Case {
    const char* what;
    const char* line;
    bool ok;
    std::vector<PsCommand> want;
  };
  const std::vector<Case> cases = {
      {"one word", "lpr", true, {{{"lpr"}, ""}}},
      {"words at blanks and tabs", "lpr  -P\tlaser", true, {{{"lpr", "-P", "laser"}, ""}}},
      {"quotes group and go", "lp -t \"Az en nyomtatom\" x\"y z\"", true,
       {{{"lp", "-t", "Az en nyomtatom", "xy z"}, ""}}},
      {"the preview entry", "cat >/tmp/x/tmp.ps;gv -a4 /tmp/x/tmp.ps", true,
       {{{"cat"}, "/tmp/x/tmp.ps"}, {{"gv", "-a4", "/tmp/x/tmp.ps"}, ""}}},
      {"redirect as its own word", "cat > \"/a b/c\"", true, {{{"cat"}, "/a b/c"}}},
      {"quoted > and ; are plain", "echo \">x;y\"", true, {{{"echo", ">x;y"}, ""}}},
      {"no shell meaning for $ ` | &", "lpr $HOME `id` | & *", true,
       {{{"lpr", "$HOME", "`id`", "|", "&", "*"}, ""}}},
      {"empty commands dropped", " ; lpr ;; ", true, {{{"lpr"}, ""}}},
      {"empty line", "", true, {}},
      {"redirect without a file", "cat >", false, {}},
      {"redirect without a command", ">x", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PsCommand> got;
    EXPECT_EQ(c.ok, ps_parse_command(c.line, &got));
    if (!c.ok) continue;
    ASSERT_EQ(c.want.size(), got.size());
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(c.want[i].argv, got[i].argv);
      EXPECT_EQ(c.want[i].redirect, got[i].redirect);
    }
  }
}

// True while a process runs with arg in its command line.
bool running_with(const std::string& arg) {
  for (const std::string& pid : xttest::list_dir("/proc")) {
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmd = xttest::file_text("/proc/" + pid + "/cmdline");
    std::replace(cmd.begin(), cmd.end(), '\0', ' ');
    if (cmd.find(arg) != std::string::npos) return true;
  }
  return false;
}

class PrintStream : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    script("copy.sh", "#!/bin/sh\ncat > \"$1\"\n");
    script("fail.sh", "#!/bin/sh\ncat > /dev/null\nexit 3\n");
    script("quit.sh", "#!/bin/sh\nexit 0\n");
    script("mark.sh", "#!/bin/sh\necho done > \"$1\"\n");
    script("killed.sh", "#!/bin/sh\nkill -9 $$\n");
  }
  void script(const std::string& name, const std::string& body) {
    ASSERT_TRUE(xttest::write_file(dir / name, body));
    ASSERT_EQ(0, chmod((dir / name).c_str(), 0755));
  }
  // Opens, writes `bytes` in pieces and closes; the close result, or the
  // open result (+10) / write result (+20) when those fail.
  int run(int kind, const std::string& target, const std::string& bytes) {
    OutStream_tag s;
    if (ps_open(&s, kind, target.c_str()) != 0) return 11;
    for (size_t at = 0; at < bytes.size(); at += 4096)
      if (ps_write(&s, bytes.substr(at, 4096)) != 0) {
        ps_close(&s);
        return 21;
      }
    return ps_close(&s);
  }
  xttest::TempDir dir{"xtprintout_"};
};

TEST_F(PrintStream, CommandsAndFiles) {
  const std::string small = "%!PS-Adobe-3.0\n(\\341rv\\355zt\\373r\\365) pop\n";
  const std::string big(1 << 20, 'x');
  struct Case {
    const char* what;
    int kind;
    std::string target;
    const std::string* bytes;
    int want;
    std::string copy;  // file that must then hold the bytes ("" none)
  };
  const std::vector<Case> cases = {
      {"a command gets the output", 1, dir / "copy.sh" + " " + dir / "out1.ps", &small, 0, dir / "out1.ps"},
      {"a big output through the pipe", 1, dir / "copy.sh" + " " + dir / "out2.ps", &big, 0, dir / "out2.ps"},
      {"redirected standard output", 1, "cat >" + dir / "out3.ps", &small, 0, dir / "out3.ps"},
      {"a command that fails", 1, dir / "fail.sh", &small, 1, ""},
      {"a command ended by a signal", 1, dir / "killed.sh", &big, 21, ""},
      {"a command that is not there", 1, dir / "nothere", &small, 11, ""},
      {"an empty command line", 1, "", &small, 11, ""},
      {"a redirect that cannot be opened", 1, "cat >" + dir / "no/such/dir.ps", &small, 11, ""},
      {"a redirect onto a planted link is refused", 1, "cat >" + dir / "link.ps", &small, 11, ""},
      {"a command that exits at once", 1, dir / "quit.sh", &big, 21, ""},
      {"a file", 0, dir / "out4.ps", &small, 0, dir / "out4.ps"},
      {"a file that cannot be made", 0, dir / "no/such/file.ps", &small, 11, ""},
      {"no target at all", 7, "", &small, 0, ""},
  };
  ASSERT_TRUE(xttest::write_file(dir / "victim", "keep"));
  ASSERT_EQ(0, symlink((dir / "victim").c_str(), (dir / "link.ps").c_str()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.want, run(c.kind, c.target, *c.bytes));
    if (!c.copy.empty()) {
      EXPECT_EQ(*c.bytes, xttest::file_text(c.copy));
    }
  }
  EXPECT_EQ("keep", xttest::file_text(dir / "victim"));
  // SIGPIPE is back as it was: still the default here.
  struct sigaction now;
  ASSERT_EQ(0, sigaction(SIGPIPE, nullptr, &now));
  EXPECT_EQ(SIG_DFL, now.sa_handler);
}

// Printing to a file writes a new file beside the target and renames it
// over the target: a link planted at the target is replaced, not followed,
// and a printing the file-size limit stops keeps the old file and says so.
TEST_F(PrintStream, FileIsReplacedWholeAndNeverThroughALink) {
  const std::string target = dir / "tavorin.ps";
  ASSERT_TRUE(xttest::write_file(dir / "victim", "keep"));
  ASSERT_EQ(0, symlink((dir / "victim").c_str(), target.c_str()));
  EXPECT_EQ(0, run(0, target, "%!PS new\n"));
  EXPECT_EQ("keep", xttest::file_text(dir / "victim"));
  struct stat st;
  ASSERT_EQ(0, lstat(target.c_str(), &st));
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ("%!PS new\n", xttest::file_text(target));

  const std::string old = "%!PS the previous printing\n";
  ASSERT_TRUE(xttest::write_file(target, old));
  int r = xttest::with_fsize_limit(64 * 1024, [&] {
    AppDouble app;
    int result = run(0, target, std::string(256 * 1024, 'x'));
    return (result != 0) + 2 * (app.count_text("tavorin.ps") >= 1 && app.count_text("sikertelen") == 1);
  });
  EXPECT_EQ(3, r);
  EXPECT_EQ(old, xttest::file_text(target));
  // The caller giving up (result set before the close) keeps it as well.
  OutStream_tag s;
  ASSERT_EQ(0, ps_open(&s, 0, target.c_str()));
  ASSERT_EQ(0, ps_write(&s, "half"));
  s.failed = true;
  EXPECT_EQ(1, ps_close(&s));
  EXPECT_EQ(old, xttest::file_text(target));
  int files = 0;
  if (DIR* d = opendir(dir.path().c_str())) {
    while (dirent* e = readdir(d)) files += std::string(e->d_name).rfind("tavorin.ps.", 0) == 0;
    closedir(d);
  }
  EXPECT_EQ(0, files) << "temporary files left";
}

TEST_F(PrintStream, LaterCommandsRunAfterTheFirstEndedWell) {
  std::string line = "cat >" + dir / "tmp.ps" + ";" + dir / "mark.sh" + " " + dir / "mark.txt";
  EXPECT_EQ(0, run(1, line, "data"));
  EXPECT_EQ("data", xttest::file_text(dir / "tmp.ps"));
  // The later command runs in the background.
  xttest::poll_until([&] { return !xttest::file_text(dir / "mark.txt").empty(); },
                     "the later command's mark");
  EXPECT_EQ("done\n", xttest::file_text(dir / "mark.txt"));
  // Not after a failure; a later command that cannot start is a failure.
  // A later command that was started has its program running by the time
  // the close returns: it still runs, or it has left its mark.
  EXPECT_EQ(1, run(1, dir / "fail.sh" + ";" + dir / "mark.sh " + dir / "mark2.txt", "x"));
  EXPECT_FALSE(running_with(dir / "mark2.txt"));
  EXPECT_EQ("", xttest::file_text(dir / "mark2.txt"));
  EXPECT_EQ(1, run(1, "cat >" + dir / "tmp2.ps" + ";" + dir / "nothere", "x"));
}

}  // namespace

namespace {

TEST(PrintStreamPictures, WrittenToTheStreamOrRefused) {
  xttest::TempDir dir("xtprintpic_");
  ASSERT_TRUE(xttest::write_file(dir / "p.bmp", xtfix::make_bmp(2, 2, 1)));
  ASSERT_TRUE(xttest::write_file(dir / "bad.bmp", "BM"));
  OutStream_tag s;
  ASSERT_EQ(0, ps_open(&s, 0, (dir / "out.ps").c_str()));
  EXPECT_EQ(0, BmpToPS(&s, (dir / "p.bmp").c_str(), "Iora"));
  EXPECT_EQ(1, BmpToPS(&s, (dir / "bad.bmp").c_str(), "Iora"));
  EXPECT_EQ(0, PrintBmp(&s, (dir / "p.bmp").c_str(), 1, 2, 3, 4));
  EXPECT_EQ(1, PrintBmp(&s, (dir / "missing.bmp").c_str(), 1, 2, 3, 4));
  EXPECT_EQ(0, ps_close(&s));
  std::string out = xttest::file_text(dir / "out.ps");
  EXPECT_EQ(0u, out.find("3 dict begin\n/w 2 def\n/h 2 def\n"));
  EXPECT_NE(std::string::npos, out.find("/Iora exch def\n1 2 3 4 2 2 72 72 rimg\n"));
}

}  // namespace
