// Tests of the engine's inflater (Inflating, lumindex3_fgvinflate): round
// trips at the buffer boundaries, byte limits, streams followed by other
// data, corrupt and truncated streams and a failing output. Streams come
// from the fixture writer's zlib encoder; files go through the platform layer.
#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_compress.h"
#include "tests/fixture/fixture.h"
#include "tests/support/files.h"

namespace {

std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = (char)(rng() & 0xFF);
  return s;
}

std::string text_bytes(size_t n) {
  std::string s;
  while (s.size() < n) s += "@A1~A Magyar Koztarsasag Alkotmanya " + std::to_string(s.size()) + "\n";
  s.resize(n);
  return s;
}

class InflateTest : public ::testing::Test, protected xttest::ScratchDir {
 protected:
  InflateTest() : ScratchDir("xt_inflate_") {}
  void SetUp() override {
    ASSERT_TRUE(scratch_ok());
  }
  void TearDown() override {
    io_fault_clear();
  }

  // Inflates file `in` from `offset` with `limit` into "out"; returns the
  // result code, the bytes written and the input position afterwards.
  int inflate_file(const std::string& in, long offset, long limit, long* written, long* endpos) {
    IO_FILE* fi = io_fopen(path(in).c_str(), "rb", 0);
    IO_FILE* fo = io_fopen(path("out").c_str(), "wb", 0);
    EXPECT_TRUE(fi && fo);
    if (!fi || !fo) return -100;
    EXPECT_EQ(0, io_fseek(fi, offset, SEEK_SET));
    std::vector<char> inbuf(XL_INFLATE_INBUF), window(XL_INFLATE_WINDOW);
    int r = Inflating(fi, fo, inbuf.data(), window.data(), limit, written);
    if (endpos) *endpos = io_ftell(fi);
    io_fclose(fi);
    io_fclose(fo);
    return r;
  }
};

TEST_F(InflateTest, RoundTripsAtBufferBoundaries) {
  struct Case {
    const char* name;
    std::string data;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"one byte", "x"},
      {"input buffer exactly", random_bytes(XL_INFLATE_INBUF, 1)},
      {"window exactly", text_bytes(XL_INFLATE_WINDOW)},
      {"window plus one", text_bytes(XL_INFLATE_WINDOW + 1)},
      {"several windows, incompressible", random_bytes(3 * XL_INFLATE_WINDOW + 77, 2)},
      {"large text", text_bytes(500000)},
  };
  for (const Case& c : cases) {
    const std::string z = xtfix::deflate_raw(c.data, 9);
    ASSERT_FALSE(z.empty()) << c.name;
    put("in", z);
    long written = -1, endpos = -1;
    // The limit equals the stream's exact length: its last code ends inside
    // the last byte, with nothing after it to look ahead into.
    EXPECT_EQ(XL_INFLATE_OK, inflate_file("in", 0, (long)z.size(), &written, &endpos)) << c.name;
    EXPECT_EQ((long)c.data.size(), written) << c.name;
    EXPECT_EQ(c.data, get("out")) << c.name;
    EXPECT_EQ((long)z.size(), endpos) << c.name;
  }
}

TEST_F(InflateTest, StreamFollowedByOtherDataStopsAtItsEnd) {
  const std::string first = text_bytes(40000), second = "masodik folyam";
  const std::string z1 = xtfix::deflate_raw(first, 9), z2 = xtfix::deflate_raw(second, 9);
  put("in", "HEAD" + z1 + z2);
  long written = 0, endpos = 0;
  // A generous limit: bytes read ahead of the first stream's end are given back.
  EXPECT_EQ(XL_INFLATE_OK, inflate_file("in", 4, 1L << 30, &written, &endpos));
  EXPECT_EQ(first, get("out"));
  EXPECT_EQ((long)first.size(), written);
  EXPECT_EQ(4 + (long)z1.size(), endpos);
  // The second stream starts where the first ended.
  EXPECT_EQ(XL_INFLATE_OK, inflate_file("in", endpos, (long)z2.size(), &written, nullptr));
  EXPECT_EQ(second, get("out"));
}

TEST_F(InflateTest, BadInputGivesTheCorruptResult) {
  const std::string data = text_bytes(100000);
  const std::string z = xtfix::deflate_raw(data, 9);
  struct Case {
    const char* name;
    std::string file;
    long limit;
  };
  const std::vector<Case> cases = {
      {"limit one byte short", z, (long)z.size() - 1},
      {"limit of half the stream", z, (long)z.size() / 2},
      {"zero limit", z, 0},
      {"negative limit", z, -5},
      {"file ends inside the stream", z.substr(0, z.size() - 3), 1L << 30},
      {"empty file", "", 1000},
      {"reserved block type", std::string("\x07\x00\x00\x00", 4), 4},
      {"stored block with bad length check", std::string("\x01\x05\x00\x00\x00", 5) + "abcde", 10},
      // A fixed-code block whose first code is a match of distance 1.
      {"distance before the start", std::string("\x03\x02\x00", 3), 3},
  };
  for (const Case& c : cases) {
    put("in", c.file);
    long written = -1;
    int r = inflate_file("in", 0, c.limit, &written, nullptr);
    EXPECT_EQ(XL_INFLATE_BAD, r) << c.name;
    // What was decoded stays in the output and is counted.
    EXPECT_EQ((long)get("out").size(), written) << c.name;
    EXPECT_LE(written, (long)data.size()) << c.name;
  }
}

TEST_F(InflateTest, FailingOutputReturnsWriteErrorWithTheCount) {
  const std::string data = text_bytes(3 * XL_INFLATE_WINDOW + 5);
  const std::string z = xtfix::deflate_raw(data, 9);
  put("in", z);
  IO_FILE* fi = io_fopen(path("in").c_str(), "rb", 0);
  IO_FILE* fo = io_fopen(path("out").c_str(), "wb", 0);
  ASSERT_TRUE(fi && fo);
  std::vector<char> inbuf(XL_INFLATE_INBUF), window(XL_INFLATE_WINDOW);
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);  // every write fails; the user is asked and says no
  long written = -1;
  EXPECT_EQ(XL_INFLATE_WRITE, Inflating(fi, fo, inbuf.data(), window.data(), (long)z.size(), &written));
  EXPECT_EQ(0, written);
  io_fault_clear();
  io_fclose(fi);
  io_fclose(fo);
}

TEST_F(InflateTest, MissingHandlesOrBuffers) {
  std::vector<char> inbuf(XL_INFLATE_INBUF), window(XL_INFLATE_WINDOW);
  long written = -1;
  EXPECT_EQ(XL_INFLATE_BAD, Inflating(nullptr, nullptr, inbuf.data(), window.data(), 10, &written));
  EXPECT_EQ(0, written);
}

TEST_F(InflateTest, SegmentIntoANewFile) {
  const std::string data = text_bytes(70000);
  const std::string z = xtfix::deflate_raw(data, 9);
  put("seg", random_bytes(1234, 3) + z + random_bytes(99, 4));
  struct Case {
    const char* name;
    std::string src;
    long offset, limit, result;
    bool want_data;
  };
  const std::vector<Case> cases = {
      {"at its offset", "seg", 1234, (long)z.size(), (long)data.size(), true},
      {"limit too short", "seg", 1234, (long)z.size() - 10, -1, false},
      {"wrong offset", "seg", 1235, (long)z.size(), -1, false},
      {"offset past the end", "seg", 1L << 20, 100, -1, false},
      {"negative offset", "seg", -1, 100, -1, false},
      {"missing source", "nincs", 0, 100, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, lumindex3_fgvinflate(path(c.src).c_str(), path("cel").c_str(), c.offset, c.limit))
        << c.name;
    if (c.want_data) {
      EXPECT_EQ(data, get("cel")) << c.name;
    }
  }
  EXPECT_EQ(-1, lumindex3_fgvinflate(path("seg").c_str(), path("nincs/konyvtar/cel").c_str(), 1234, (long)z.size()));
}

}  // namespace
