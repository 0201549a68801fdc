// Tests of the usage log: the line format (ten fields, nine separators, CR
// LF), the registry switch (off: no file, no line), appending to an existing
// log, and a log that cannot be opened. The application-core services come
// from the test double.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_log.h"
#include "tests/support/app_double.h"
#include "tests/support/engine_env.h"
#include "tests/support/open_env.h"

namespace {

// Runs the usage log through its open, write and close calls against a test double that supplies
// the directory and the on/off switch. Each test takes a fresh temporary directory and sets up the
// double before openlogfile, then looks at wintrel.log only after closelogfile. A write while the
// log is switched off, closed or could not be opened is expected to return 0, not an error.
struct Fields {
  // Fields a case leaves out are null by aggregate initialisation, so {{}} passes ten null
  // pointers and still expects nine separators.
  const char* f[10];
};

TEST(UsageLog, LineFormat) {
  struct Case {
    const char* name;
    Fields in;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"first and third field", {{"dlg", nullptr, "DLG_DBASE_OPEN"}}, "dlg;;DLG_DBASE_OPEN;;;;;;;\r\n"},
      {"every field", {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}, "1;2;3;4;5;6;7;8;9;10\r\n"},
      {"empty texts as nothing", {{"", "", "wnd", "", "", "", "", "", "", ""}}, ";;wnd;;;;;;;\r\n"},
      {"details as the application formats them",
       {{"dlg", "", "DLG_KERES_UGRAS", "3@12@A10T0001.TV@K@x"}},
       "dlg;;DLG_KERES_UGRAS;3@12@A10T0001.TV@K@x;;;;;;\r\n"},
      {"no field at all", {{}}, ";;;;;;;;;\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xttest::TempDir dir;
    AppDouble app;
    app.tmpdir = dir.slashed();
    app.usagelog = 1;
    openlogfile();
    const char* const* f = c.in.f;
    EXPECT_GE(writelogfile(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]), 0);
    closelogfile();
    EXPECT_EQ(xtopen::slurp(dir / "wintrel.log"), c.line);
  }
}

TEST(UsageLog, SwitchOffWritesNothing) {
  xttest::TempDir dir;
  AppDouble app;
  app.tmpdir = dir.slashed();
  app.usagelog = 0;
  openlogfile();
  EXPECT_EQ(writelogfile("dlg", 0, "DLG_DBASE_OPEN", 0, 0, 0, 0, 0, 0, 0), 0);
  closelogfile();
  EXPECT_NE(io_stat((dir / "wintrel.log").c_str()), 0);
}

TEST(UsageLog, AppendsToAnExistingLogAcrossRuns) {
  xttest::TempDir dir;
  AppDouble app;
  app.tmpdir = dir.slashed();
  app.usagelog = 1;
  // This line must still come first at the end, so an open that truncated the file would fail the
  // test.
  xtenv::write_file(dir / "wintrel.log", "appl_start;;;;;;;;;\r\n");
  openlogfile();
  writelogfile("wnd", 0, "ST_JOGSZAB", 0, 0, 0, 0, 0, 0, 0);
  closelogfile();
  // A second open and close in the same process stands for a later run.
  openlogfile();
  writelogfile("appl_close", 0, 0, 0, 0, 0, 0, 0, 0, 0);
  closelogfile();
  EXPECT_EQ(xtopen::slurp(dir / "wintrel.log"),
            "appl_start;;;;;;;;;\r\nwnd;;ST_JOGSZAB;;;;;;;\r\nappl_close;;;;;;;;;\r\n");
  // After closing, lines go nowhere.
  EXPECT_EQ(writelogfile("dlg", 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
}

TEST(UsageLog, UnopenableLogLeavesLoggingOff) {
  xttest::TempDir dir;
  AppDouble app;
  // The parent directories do not exist, so the log file cannot be created there.
  app.tmpdir = dir / "nincs/ilyen/";
  app.usagelog = 1;
  // A box shown for the failed open is answered No.
  app.default_answer = HMB_IDNO;
  openlogfile();
  EXPECT_EQ(writelogfile("dlg", 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  closelogfile();
  EXPECT_NE(io_stat((dir / "nincs/ilyen/wintrel.log").c_str()), 0);
}

}  // namespace
