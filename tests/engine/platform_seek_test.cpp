// Platform layer: a seek to the position a stream already stands at may skip
// the system call, but never right after a write, where the C library needs a
// real positioning before the next read. The position the guarded calls keep
// for themselves follows the stream through every mix of operations, in
// append mode too, and a retried write or read starts where the first
// attempt did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "tests/support/files.h"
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

// One step on the guarded stream and the same on a plain stdio stream.
struct Step {
  char op;  // w write, r read, s seek, g line read, p line write, c one character,
            // z lines with a zero byte and without a line end
  long arg;
};

void apply(const Step& st, IO_FILE* f, FILE* ref, std::string* got, std::string* want) {
  char a[64] = {0}, b[64] = {0};
  switch (st.op) {
    case 'w': {
      std::string data(st.arg, 'a' + st.arg % 26);
      io_fwrite(data.data(), 1, (unsigned)data.size(), f);
      fwrite(data.data(), 1, data.size(), ref);
      break;
    }
    case 'r': {
      unsigned n = io_fread(a, 4, (unsigned)st.arg, f);
      size_t m = fread(b, 4, (size_t)st.arg, ref);
      *got += std::to_string(n) + ":" + a + "|";
      *want += std::to_string(m) + ":" + b + "|";
      break;
    }
    case 's':
      io_fseek(f, st.arg, SEEK_SET);
      fseek(ref, st.arg, SEEK_SET);
      break;
    case 'g':
      *got += io_fgets(a, (int)st.arg, f) ? a : "<end>";
      *want += fgets(b, (int)st.arg, ref) ? b : "<end>";
      break;
    case 'p':
      io_fputs("xy\n", f);
      fputs("xy\n", ref);
      break;
    case 'z': {
      const std::string data("q\0r\n0123456789\nend", 19);
      io_fwrite(data.data(), 1, (unsigned)data.size(), f);
      fwrite(data.data(), 1, data.size(), ref);
      break;
    }
    case 'c':
      *got += std::to_string(io_fgetc(f)) + ",";
      *want += std::to_string(fgetc(ref)) + ",";
      break;
  }
}

TEST(PlatformSeek, KeptPositionFollowsEveryMixOfOperations) {
  struct Case {
    const char* name;
    const char* mode;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"records written, read back by seeks",
       "w+b",
       {{'w', 16}, {'w', 16}, {'s', 4}, {'r', 2}, {'r', 1}, {'s', 4},
        {'r', 1}, {'s', 20}, {'w', 3}, {'s', 20}, {'r', 1}}},
      {"a short read at the end, then a seek back to where it began",
       "w+b",
       {{'w', 10}, {'s', 4}, {'r', 3}, {'s', 4}, {'r', 1}, {'s', 8},
        {'r', 1}}},
      {"line and character calls between records",
       "w+b",
       {{'p', 0}, {'w', 12}, {'p', 0}, {'s', 0}, {'g', 64}, {'c', 0},
        {'r', 1}, {'s', 3}, {'r', 2}, {'s', 19}, {'c', 0}}},
      {"line reads: whole, cut by the buffer, with a zero byte, the last without its end",
       "w+b",
       {{'p', 0}, {'z', 0}, {'s', 0}, {'g', 64}, {'g', 64}, {'g', 5}, {'g', 64},
        {'g', 64}, {'r', 1}, {'s', 2}, {'g', 3}, {'g', 64}, {'c', 0}}},
      {"append mode writes land at the end after a read",
       "a+b",
       {{'w', 8}, {'s', 0}, {'r', 1}, {'w', 5}, {'s', 4}, {'r', 2},
        {'s', 13}, {'r', 1}, {'s', 0}, {'r', 3}}},
  };
  xttest::TempDir dir{"xt_seekmix"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = dir / "guarded.dat", refname = dir / "plain.dat";
    remove(name.c_str());
    remove(refname.c_str());
    IO_FILE* f = io_fopen(name.c_str(), c.mode, 0);
    FILE* ref = fopen(refname.c_str(), c.mode);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(ref, nullptr);
    std::string got, want;
    for (size_t i = 0; i < c.steps.size(); i++) {
      SCOPED_TRACE("step " + std::to_string(i));
      apply(c.steps[i], f, ref, &got, &want);
      EXPECT_EQ(io_ftell(f), ftell(ref));
      EXPECT_EQ(got, want);
    }
    io_fclose(f);
    fclose(ref);
    EXPECT_EQ(xttest::file_text(name), xttest::file_text(refname));
  }
}

TEST(PlatformSeek, RetriesStartWhereTheFirstAttemptDid) {
  xttest::TempDir dir{"xt_seekretry"};
  std::string name = dir / "records.dat";
  IO_FILE* f = io_fopen(name.c_str(), "w+b", 0);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(io_fwrite("AAAABBBBCCCC", 1, 12, f), 12u);
  ASSERT_EQ(io_fseek(f, 4, SEEK_SET), 0);
  char got[5] = {0};
  ASSERT_EQ(io_fread(got, 1, 4, f), 4u);
  // The first write attempt fails; the quiet second one must write at 8.
  io_fault_set(IO_OP_WRITE, 1, EIO);
  EXPECT_EQ(io_fwrite("DDDD", 1, 4, f), 4u);
  EXPECT_EQ(io_fault_attempts(IO_OP_WRITE), 2);
  io_fault_clear();
  EXPECT_EQ(io_ftell(f), 12);
  io_fault_set(IO_OP_READ, 1, EIO);
  ASSERT_EQ(io_fseek(f, 0, SEEK_SET), 0);
  EXPECT_EQ(io_fread(got, 1, 4, f), 4u);
  io_fault_clear();
  EXPECT_STREQ(got, "AAAA");
  EXPECT_EQ(io_fclose(f), 0);
  EXPECT_EQ(xttest::file_text(name), "AAAABBBBDDDD");

  // A line read retried after lines read before: the next line, not one
  // of those again.
  ASSERT_TRUE(xttest::write_file(name, std::string("first\nsecond line\nthird\n")));
  f = io_fopen(name.c_str(), "r", 0);
  ASSERT_NE(f, nullptr);
  char line[64];
  ASSERT_NE(io_fgets(line, sizeof line, f), nullptr);
  ASSERT_NE(io_fgets(line, 4, f), nullptr);  // "sec", the line cut by the buffer
  ASSERT_NE(io_fgets(line, sizeof line, f), nullptr);
  io_fault_set(IO_OP_GETS, 1, EIO);
  ASSERT_NE(io_fgets(line, sizeof line, f), nullptr);
  EXPECT_EQ(io_fault_attempts(IO_OP_GETS), 2);
  io_fault_clear();
  EXPECT_STREQ(line, "third\n");
  EXPECT_EQ(io_fclose(f), 0);
}

}  // namespace
