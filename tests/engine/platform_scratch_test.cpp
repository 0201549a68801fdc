// Platform layer: scratch work files are replaced like the files the user
// keeps (the whole new content or the old file, never a part and never a
// temporary left behind), only without being forced to disk.
#include <errno.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/xl_io.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

class PlatformScratch : public ::testing::Test {
 protected:
  void SetUp() override { io_fault_clear(); }
  void TearDown() override { io_fault_clear(); }
  xttest::TempDir dir{"xtplatscratch"};
  AppDouble app;
};

TEST_F(PlatformScratch, WritesOrKeepsTheOldFile) {
  struct Case {
    const char* what;
    const char* old;    // null: no file before
    std::string data;
    int fault_op;       // 0: none
    bool ok;
  };
  const std::vector<Case> cases = {
      {"a new file", nullptr, "bits", 0, true},
      {"an empty file", nullptr, "", 0, true},
      {"a replaced file", "regi", "uj tartalom", 0, true},
      {"more than one block", "regi", std::string(200000, 'x'), 0, true},
      {"a write fails on a full device", "regi", "uj", IO_OP_WRITE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir / "0001.bit";
    remove(path.c_str());
    if (c.old) xttest::write_file(path, c.old);
    app.default_answer = HMB_IDNO;
    if (c.fault_op) io_fault_set(c.fault_op, -1, ENOSPC);
    EXPECT_EQ(c.ok ? 0 : -1, io_scratch_write(path.c_str(), c.data.data(), c.data.size()));
    io_fault_clear();
    EXPECT_EQ(c.ok ? c.data : std::string(c.old), xttest::file_text(path));
    EXPECT_EQ(std::vector<std::string>{"0001.bit"}, xttest::list_dir(dir.slashed()));
  }
  EXPECT_EQ(-1, io_scratch_write((dir / "nincs/0001.bit").c_str(), "x", 1));
}

}  // namespace
