// Tests of the engine's bzip2 stream decoder (UncompressBZip2 with its Init
// and Close): round trips, a stream followed by other data, the byte limit,
// and every kind of bad stream (header, block-size digit, CRC, truncation).
// Streams come from the fixture writer's libbz2 encoder.
#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_compress.h"
#include "tests/fixture/fixture.h"
#include "tests/support/files.h"

namespace {

// The seed fixes the text, so a failure can be repeated. The loop overshoots by at most one record
// and resize cuts it back to exactly n bytes, or to none for n = 0.
std::string sample(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) s += "kep " + std::to_string(rng() % 100000) + (rng() % 3 ? " " : "\r\n");
  s.resize(n);
  return s;
}

class Bzip2Test : public ::testing::Test, protected xttest::ScratchDir {
 protected:
  Bzip2Test() : ScratchDir("xt_bzip2_") {}
  void SetUp() override {
    ASSERT_TRUE(scratch_ok());
    ASSERT_EQ(0, UncompressBZip2Init());
  }
  void TearDown() override {
    UncompressBZip2Close();
    io_fault_clear();
  }
  // Writes file to "in", decodes it from offset into "out" and passes back the decoder's own
  // result. The checks are EXPECT because ASSERT returns without a value and so needs a void
  // function.
  int decode(const std::string& file, long offset, long limit, long* written, long* endpos = nullptr) {
    put("in", file);
    IO_FILE* fi = io_fopen(path("in").c_str(), "rb", 0);
    IO_FILE* fo = io_fopen(path("out").c_str(), "wb", 0);
    EXPECT_TRUE(fi && fo);
    EXPECT_EQ(0, io_fseek(fi, offset, SEEK_SET));
    int r = UncompressBZip2(fi, fo, limit, written);
    if (endpos) *endpos = io_ftell(fi);
    io_fclose(fi);
    io_fclose(fo);
    return r;
  }
};

TEST_F(Bzip2Test, RoundTrips) {
  // 950000 is more than one 900,000-byte block of a level 9 stream, so the decoder must go on to a
  // second block. 0 gives a stream with no data block at all.
  for (size_t n : {size_t(0), size_t(1), size_t(16384), size_t(16385), size_t(950000)}) {
    const std::string data = sample(n, (unsigned)n);
    const std::string z = xtfix::bzip2_compress(data);
    ASSERT_FALSE(z.empty());
    long written = -1, endpos = -1;
    EXPECT_EQ(0, decode(z, 0, (long)z.size(), &written, &endpos)) << n;
    EXPECT_EQ((long)n, written);
    EXPECT_EQ(data, get("out")) << n;
    EXPECT_EQ((long)z.size(), endpos) << n;
  }
}

TEST_F(Bzip2Test, StreamFollowedByOtherDataStopsAtItsEnd) {
  const std::string data = sample(30000, 1);
  const std::string z = xtfix::bzip2_compress(data);
  long written = 0, endpos = 0;
  // Offset 2 skips "xx". The limit lies far past the file's end, so the stop at 2 + z.size() has
  // to come from the stream's own end mark, with bytes read ahead given back.
  EXPECT_EQ(0, decode("xx" + z + "utana mas adat", 2, 1L << 30, &written, &endpos));
  EXPECT_EQ(data, get("out"));
  EXPECT_EQ(2 + (long)z.size(), endpos);
}

TEST_F(Bzip2Test, BadStreamsFail) {
  const std::string data = sample(200000, 2);
  const std::string z = xtfix::bzip2_compress(data);
  ASSERT_EQ("BZh9", z.substr(0, 4));
  auto with = [&](size_t at, char c) {
    std::string s = z;
    s[at] = c;
    return s;
  };
  struct Case {
    const char* name;
    std::string file;
    long limit;
  };
  // A bzip2 stream ends with a 6-byte end mark, the 4-byte combined CRC and up to 7 padding bits.
  // So the byte at size - 2 lies wholly in that CRC, and cutting 10 bytes removes part of this
  // trailer.
  const std::vector<Case> cases = {
      {"block-size digit 0", with(3, '0'), (long)z.size()},
      {"third letter not h", with(2, 'x'), (long)z.size()},
      {"not a bzip2 stream", "PK\x03\x04 semmi koze", 100},
      {"wrong block magic", with(4, (char)(z[4] ^ 1)), (long)z.size()},
      {"data changed (CRC)", with(z.size() / 2, (char)(z[z.size() / 2] ^ 0x20)), (long)z.size()},
      {"combined CRC changed", with(z.size() - 2, (char)(z[z.size() - 2] ^ 0x01)), (long)z.size()},
      {"limit one byte short", z, (long)z.size() - 1},
      {"zero limit", z, 0},
      {"file ends inside the stream", z.substr(0, z.size() - 10), 1L << 30},
      {"empty file", "", 100},
  };
  for (const Case& c : cases) {
    long written = -1;
    EXPECT_EQ(-1, decode(c.file, 0, c.limit, &written)) << c.name;
    // Whatever reached "out" before the error stays there, and written must count exactly that;
    // the starting -1 would show a count left unset.
    EXPECT_EQ((long)get("out").size(), written) << c.name;
  }
}

TEST_F(Bzip2Test, FailingOutput) {
  const std::string z = xtfix::bzip2_compress(sample(100000, 3));
  put("in", z);
  IO_FILE* fi = io_fopen(path("in").c_str(), "rb", 0);
  IO_FILE* fo = io_fopen(path("out").c_str(), "wb", 0);
  // Armed after put and both opens, so that the decoder's own writes are what fails; decode()
  // offers no place for this.
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);
  long written = -1;
  EXPECT_EQ(-1, UncompressBZip2(fi, fo, (long)z.size(), &written));
  EXPECT_EQ(0, written);
  io_fault_clear();
  io_fclose(fi);
  io_fclose(fo);
}

TEST_F(Bzip2Test, NeedsInitAndCloseIsSafeTwice) {
  const std::string z = xtfix::bzip2_compress("abc");
  // The first Close undoes SetUp's Init, the second finds nothing open.
  EXPECT_EQ(0, UncompressBZip2Close());
  EXPECT_EQ(0, UncompressBZip2Close());
  long written = -1;
  EXPECT_EQ(-1, decode(z, 0, (long)z.size(), &written));
  EXPECT_EQ(0, written);
  ASSERT_EQ(0, UncompressBZip2Init());
  EXPECT_EQ(0, decode(z, 0, (long)z.size(), &written));
  EXPECT_EQ("abc", get("out"));
  // Several streams in a row with one Init.
  EXPECT_EQ(0, decode(z, 0, (long)z.size(), &written));
}

}  // namespace
