// Tests of the platform stubs, error reporting and the display wait when no
// display is open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "toolkit/fontroad.h"
#include "toolkit/stubs.h"
#include "toolkit/tkerr.h"

namespace {

TEST(Stubs, Results) {
  EXPECT_EQ(0, ShowHelp(5));
  EXPECT_EQ(0, ShowHelpFile("x", 5));
  EXPECT_EQ(0, GetOpenedTime(1));
  EXPECT_EQ(-1, ShowFootnote(1, 2));
  int r, g, b;
  EXPECT_EQ(-1, ChooseColorDialog(0, &r, &g, &b));
  EXPECT_EQ(0, StartKelmominta("f"));
  EXPECT_EQ(0, StartKelmoDemo("f"));
  EXPECT_EQ(0, GetURL("a", "b", "c", "d", 1));
  EXPECT_EQ(0, SendMail("text"));
  EXPECT_EQ(0, SendMail("a@b", "s", "t"));
  // The setter is called with 1 and the query still gives 0, so switching the code page on leaves
  // no trace here.
  SetCP852(1);
  EXPECT_EQ(0, IsCP852());
  EXPECT_STREQ("", GetWndParam(3));
  EXPECT_STREQ("UNIX", EngineGetPlatform());
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, IsDestroyed());
  EXPECT_EQ("", testing::internal::GetCapturedStdout());  // quiet
}

TEST(Stubs, FontListWithoutXftHasTheThreeCoreFamilies) {
  setenv(TK_XFT_ENV, "0", 1);
  char* list = GetFontList();
  // Unset before the first assertion, since a failing ASSERT returns at once and would leave the
  // setting to later tests.
  unsetenv(TK_XFT_ENV);
  ASSERT_NE(nullptr, list);
  EXPECT_STREQ("Courier", list);
  EXPECT_STREQ("Helvetica", list + 30);
  EXPECT_STREQ("Times", list + 60);
  // Names sit in 30-byte fields, so the third starts at 60 and the fourth, bytes 90 to 119, is all
  // zeros and ends the list.
  for (int i = 90; i < 120; i++) EXPECT_EQ(0, list[i]);
  EXPECT_EQ(0, list[29]);
  free(list);
}

TEST(Stubs, FontListWithXftHasFontconfigsFamiliesAndTheDatabaseNames) {
  if (tk_fontconfig_families().empty()) GTEST_SKIP() << "fontconfig has no scalable faces";
  char* list = GetFontList();
  ASSERT_NE(nullptr, list);
  std::vector<std::string> names;
  // Stops at the first field that starts with a zero byte; field 2, for example, is read from byte
  // 60.
  for (int i = 0; list[30 * i]; i++) {
    EXPECT_EQ(0, list[30 * i + 29]) << "field " << i << " ends inside its 30 bytes";
    names.push_back(list + 30 * i);
  }
  free(list);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* want : {"Liberation Serif", "Liberation Sans", "Liberation Mono", "Times New Roman",
                           "Arial", "Courier New"})
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), want)) << want;
}

TEST(Stubs, CurrentDirEndsWithSlash) {
  xttest::TempDir dir("xttk_stubs_");
  ASSERT_TRUE(dir.ok());
  const char* tmpl = dir.path().c_str();
  char old[4096];
  ASSERT_NE(nullptr, getcwd(old, sizeof old));
  ASSERT_EQ(0, chdir(tmpl));
  char buf[4096];
  EXPECT_EQ(buf, GetCurrentDir(buf, sizeof buf));
  char real[4096];
  // getcwd gives the path with symbolic links resolved, so the expected value is resolved too
  // before the slash is added.
  ASSERT_NE(nullptr, realpath(tmpl, real));
  EXPECT_EQ(std::string(real) + "/", buf);
  GetWorkingDir(buf, sizeof buf);
  EXPECT_EQ(std::string(real) + "/", buf);
  // Five bytes hold four characters and the ending zero: a longer path is cut, not written past
  // the buffer.
  char small[5];
  GetCurrentDir(small, sizeof small);
  EXPECT_EQ(4u, strlen(small));
  // Goes back before dir is destroyed at the end of the scope, so the process is not left in a
  // temporary directory.
  ASSERT_EQ(0, chdir(old));
}

TEST(ErrorsDeathTest, FatalErrEndsWithStatusOne) {
  // The statement runs in a child process, and the anchors make the pattern cover all it writes to
  // stderr.
  EXPECT_EXIT(FatalErr("broken"), testing::ExitedWithCode(1), "^Error:broken\n$");
}

TEST(ErrorsDeathTest, ErrAndWarnReturn) {
  // Status 0 comes only from the exit after both calls, so it proves that each of them returned.
  EXPECT_EXIT(
      {
        Err("soft", 17);
        warn("careful");
        exit(0);
      },
      testing::ExitedWithCode(0), "Error:soft, id= 17\nWarning:careful\n");
}

TEST(Errors, CompareInt) {
  int v[] = {5, -3, 5, 100, 0};
  // Sorted, the values are -3, 0, 5, 5, 100; the equal pair takes the comparison's zero result.
  qsort(v, 5, sizeof v[0], compare_int);
  EXPECT_EQ(-3, v[0]);
  EXPECT_EQ(100, v[4]);
  int a = 1, b = 2;
  EXPECT_EQ(-1, compare_int(&a, &b));
  EXPECT_EQ(1, compare_int(&b, &a));
  EXPECT_EQ(0, compare_int(&a, &a));
}

TEST(Szinkron, WaitsWithoutADisplay) {
  auto t0 = std::chrono::steady_clock::now();
  szinkron(0);
  // The cast drops fractions, so a wait of 94.9 ms counts as 94 and fails.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(ms, 95);
}

}  // namespace
