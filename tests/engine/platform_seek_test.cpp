// Platform layer: a seek to the position a stream already stands at may skip
// the system call, but never right after a write, where the C library needs a
// real positioning before the next read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/xl_io.h"
#include "tests/support/tempdir.h"

namespace {

TEST(PlatformSeek, ReadAfterWriteThroughSeekToCurrentPosition) {
  xttest::TempDir dir{"xt_seek"};
  std::string name = dir / "records.dat";
  IO_FILE* f = io_fopen(name.c_str(), "w+", 0);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(io_fwrite("AAAABBBB", 1, 8, f), 8u);
  // Rewrite the first record, then read the second from where the write ended.
  ASSERT_EQ(io_fseek(f, 0, SEEK_SET), 0);
  ASSERT_EQ(io_fwrite("CCCC", 1, 4, f), 4u);
  ASSERT_EQ(io_fseek(f, 4, SEEK_SET), 0);
  char got[5] = {0};
  ASSERT_EQ(io_fread(got, 1, 4, f), 4u);
  EXPECT_STREQ(got, "BBBB");
  ASSERT_EQ(io_fseek(f, 0, SEEK_SET), 0);
  ASSERT_EQ(io_fread(got, 1, 4, f), 4u);
  EXPECT_STREQ(got, "CCCC");
  EXPECT_EQ(io_fclose(f), 0);
}

}  // namespace
