// Tests of the atomic replacement of kept files against real write
// failures: the kernel's file-size limit in a child process, and a full
// tmpfs. After a failed save the old file is there byte for byte, no
// temporary file is left and the user was told which file it was.
#include <errno.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/fs_limits.h"
#include "tests/support/tempdir.h"

namespace {

// What a save hands over: the whole content at once, or in small pieces
// through the stream's own buffer (the failure then first shows at the
// flush of the commit).
enum class Road { kWhole, kPieces };

struct SaveCase {
  const char* what;
  Road road;
  size_t size;
};

// Saves content to path by the case's road; the save's result.
int save(const SaveCase& c, const std::string& path, const std::string& content) {
  if (c.road == Road::kWhole) return io_atomic_write(path.c_str(), content.data(), content.size());
  IO_ATOMIC a;
  if (io_atomic_begin(&a, path.c_str()) != 0) return -1;
  for (size_t i = 0; i < content.size(); i += 100) {
    std::string piece = content.substr(i, 100);
    if (io_fputs(piece.c_str(), a.f) == EOF) {
      io_atomic_fail(&a);
      return -1;
    }
  }
  return io_atomic_commit(&a);
}

std::string content_of(size_t size, char fill) {
  std::string s;
  for (size_t i = 0; i < size; i++) s += (char)(fill + i % 20);
  return s;
}

const std::vector<SaveCase> kCases = {
    {"small settings file, fails at the flush", Road::kPieces, 1734},
    {"small file written at once, fails at the flush", Road::kWhole, 1024},
    {"file larger than the buffer, fails at a write", Road::kWhole, 200000},
    {"many pieces past the buffer", Road::kPieces, 9000},
};

// The message the user gets names the file that kept its content.
std::string failure_text(const std::string& path) {
  return "A " + path + " állomány írása sikertelen! A korábbi tartalma megmaradt.";
}

TEST(PlatformFullFs, FileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
  for (const SaveCase& c : kCases) {
    SCOPED_TRACE(c.what);
    xttest::TempDir dir("xtfsize");
    std::string path = dir.file("beall.ini");
    std::string old = content_of(1734, 'a');
    ASSERT_TRUE(xttest::write_file(path, old));
    std::string fresh = content_of(c.size, 'A');
    int r = xttest::with_fsize_limit(512, [&]() {
      AppDouble app;
      app.default_answer = HMB_IDNO;
      int code = 0;
      if (save(c, path, fresh) != -1) code |= 1;
      if (app.count_text(failure_text(path)) != 1) code |= 2;
      return code;
    });
    EXPECT_EQ(0, r) << "1: the save reported success; 2: the user was not told which file";
    EXPECT_EQ(old, xttest::file_text(path));
    EXPECT_EQ(std::vector<std::string>{"beall.ini"}, xttest::list_dir(dir.slashed()));
  }
}

TEST(PlatformFullFs, SaveWithinTheLimitStillSucceeds) {
  xttest::TempDir dir("xtfsize");
  std::string path = dir.file("beall.ini");
  ASSERT_TRUE(xttest::write_file(path, "old"));
  std::string fresh = content_of(400, 'A');
  int r = xttest::with_fsize_limit(512, [&]() {
    AppDouble app;
    return save(kCases[0], path, fresh) == 0 && app.calls.empty() ? 0 : 1;
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(fresh, xttest::file_text(path));
}

TEST(PlatformFullFs, FullFileSystemFailsTheSaveAndKeepsTheOldFile) {
  for (const SaveCase& c : kCases) {
    SCOPED_TRACE(c.what);
    xttest::TempDir dir("xtfull");
    xttest::SmallTmpfs fs(dir.path(), 64 * 1024);
    if (!fs.ok()) GTEST_SKIP() << fs.why();
    std::string path = dir.file("comment.dat");
    std::string old = content_of(1024, 'a');
    ASSERT_TRUE(xttest::write_file(path, old));
    ASSERT_TRUE(fs.fill("filler"));
    AppDouble app;
    app.default_answer = HMB_IDNO;
    std::string fresh = content_of(c.size, 'A');
    EXPECT_EQ(-1, save(c, path, fresh));
    EXPECT_EQ(1, app.count_text(failure_text(path)));
    EXPECT_EQ(old, xttest::file_text(path));
    std::vector<std::string> left = xttest::list_dir(dir.slashed());
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"comment.dat", "filler"}), left);
  }
}

}  // namespace
