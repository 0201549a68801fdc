// Tests of the engine's compressor (DeflatingBegin/End, Deflating,
// DeflatingString) and FileCopy: raw streams with a 4,096-byte window that
// zlib decodes back, the one-byte transformation with and without the
// line-keeping mode, long strings, and failing output. zlib itself is the
// reference decoder here.
#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_compress.h"
#include "tests/support/files.h"
#include "tests/support/zlib_ref.h"

namespace {

using xttest::inflate_raw;

// The seed is fixed, so a shorter result is a prefix of a longer one. Runs of x go up to 4,999
// bytes and can outlast the 4,096-byte window.
std::string text_bytes(size_t n) {
  std::string s;
  std::mt19937 rng(5);
  while (s.size() < n) {
    s += "@A1~" + std::to_string(rng() % 1000) + ". paragrafus a torvenyben\n";
    if (rng() % 7 == 0) s += std::string(rng() % 5000, 'x') + "\n";  // long repeats
  }
  s.resize(n);
  return s;
}

class DeflateTest : public ::testing::Test, protected xttest::ScratchDir {
 protected:
  DeflateTest() : ScratchDir("xt_deflate_") {}
  void SetUp() override {
    ASSERT_TRUE(scratch_ok());
    ASSERT_EQ(0, DeflatingBegin());
  }
  void TearDown() override {
    DeflatingEnd();
    io_fault_clear();
  }

  // Compresses `data` (from a file, or as a string) with the transformation;
  // returns the result and fills the counts and the stream.
  int compress(const std::string& data, bool as_string, int decrypt, int mode, long* nread,
               long* nwritten, std::string* stream) {
    put("in", data);
    IO_FILE* fo = io_fopen(path("z").c_str(), "wb", 0);
    EXPECT_NE(nullptr, fo);
    int r;
    // The string call takes no length, so its data ends at the first zero byte; test data for this
    // branch must hold none. "in" is written in both cases, but here it is read by the file branch
    // alone.
    if (as_string) {
      r = DeflatingString(data.c_str(), fo, nread, nwritten, 9, decrypt, mode);
    } else {
      IO_FILE* fi = io_fopen(path("in").c_str(), "rb", 0);
      EXPECT_NE(nullptr, fi);
      r = Deflating(fi, fo, nread, nwritten, 9, decrypt, mode);
      io_fclose(fi);
    }
    io_fclose(fo);
    *stream = get("z");
    return r;
  }
};

TEST_F(DeflateTest, RoundTripsThroughZlibWithASmallWindow) {
  struct Case {
    const char* name;
    std::string data;
  };
  // The two sizes around XL_DEFLATE_INBUF test the refill: one fills a piece exactly, the other
  // needs a second piece for a single byte.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"one byte", "a"},
      {"input piece exactly", text_bytes(XL_DEFLATE_INBUF)},
      {"input piece plus one", text_bytes(XL_DEFLATE_INBUF + 1)},
      {"large", text_bytes(300000)},
  };
  for (const Case& c : cases) {
    for (bool as_string : {false, true}) {
      long nread = -1, nwritten = -1;
      std::string z, back;
      ASSERT_EQ(0, compress(c.data, as_string, 0, 0, &nread, &nwritten, &z)) << c.name;
      EXPECT_EQ((long)c.data.size(), nread) << c.name;
      EXPECT_EQ((long)z.size(), nwritten) << c.name;
      EXPECT_FALSE(z.empty()) << c.name;  // even an empty input gives a final block
      // A decoder with a 4,096-byte window reads every distance.
      ASSERT_TRUE(inflate_raw(z, 12, &back)) << c.name << (as_string ? " string" : " file");
      EXPECT_EQ(c.data, back) << c.name;
    }
  }
}

TEST_F(DeflateTest, StringLongerThanTheInputPieceIsDeliveredWhole) {
  // Five full pieces and a sixth with 123 bytes: a string call that stopped after its first piece
  // would report a short nread.
  const std::string data = text_bytes(5 * XL_DEFLATE_INBUF + 123);
  long nread = 0, nwritten = 0;
  std::string z, back;
  ASSERT_EQ(0, compress(data, true, 0, 0, &nread, &nwritten, &z));
  EXPECT_EQ((long)data.size(), nread);
  // 12 is the window as a power of two, 2^12 = 4,096; a farther distance makes zlib's inflate
  // fail.
  ASSERT_TRUE(inflate_raw(z, 12, &back));
  EXPECT_EQ(data, back);
}

TEST_F(DeflateTest, TransformationByteAndLineKeepingMode) {
  const int B = 0xB7;
  // 0x0A ^ 0xB7 = 0xBD, so a transformed 0xBD would come out as a line feed.
  const char image = (char)('\n' ^ B);  // the byte that would become a line feed
  const std::string data = std::string("a\nb") + image + "c\r\n";
  auto xored = [&](bool keep_lines) {
    std::string s = data;
    for (char& c : s) {
      char t = (char)(c ^ B);
      // Both bytes of the pair stay: 0x0A because lines must survive, 0xBD because transforming it
      // would add a false line end. This also lets the same rule undo itself: 'a' (0x61) becomes
      // 0xD6 and turns back, while 0x0A and 0xBD stay put. The \r has no exception and becomes
      // 0xBA.
      if (keep_lines && (c == '\n' || t == '\n')) continue;
      c = t;
    }
    return s;
  };
  struct Case {
    const char* name;
    int decrypt, mode;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no transformation", 0, XL_DEFLATE_KEEPLINES, data},
      {"plain mode combines every byte", B, 0, xored(false)},
      {"another mode is plain too", B, 11, xored(false)},
      {"line-keeping mode", B, XL_DEFLATE_KEEPLINES, xored(true)},
  };
  // Checks the helper before it serves as the reference: the first four bytes must be 0xD6, 0x0A,
  // 0xD5, 0xBD.
  ASSERT_EQ(std::string(1, 'a' ^ B) + "\n" + std::string(1, 'b' ^ B) + image, xored(true).substr(0, 4));
  for (const Case& c : cases) {
    for (bool as_string : {false, true}) {
      long nread = 0, nwritten = 0;
      std::string z, back;
      ASSERT_EQ(0, compress(data, as_string, c.decrypt, c.mode, &nread, &nwritten, &z)) << c.name;
      EXPECT_EQ((long)data.size(), nread) << c.name;
      ASSERT_TRUE(inflate_raw(z, 12, &back)) << c.name;
      EXPECT_EQ(c.expected, back) << c.name;
    }
  }
}

TEST_F(DeflateTest, LevelsAndRepeatedCalls) {
  const std::string data = text_bytes(20000);
  // One DeflatingBegin serves all five calls, and the levels go down and up so that a setting left
  // over from the previous call would matter. Level 0 stores the data without compressing it.
  for (int level : {9, 1, 9, 0, 6}) {
    put("in", data);
    IO_FILE* fi = io_fopen(path("in").c_str(), "rb", 0);
    IO_FILE* fo = io_fopen(path("z").c_str(), "wb", 0);
    long nread = 0, nwritten = 0;
    EXPECT_EQ(0, Deflating(fi, fo, &nread, &nwritten, level, 0, 0)) << level;
    io_fclose(fi);
    io_fclose(fo);
    std::string back;
    ASSERT_TRUE(inflate_raw(get("z"), 12, &back)) << level;
    EXPECT_EQ(data, back) << level;
  }
  // An invalid level fails without writing; the next call works again.
  IO_FILE* fo = io_fopen(path("z").c_str(), "wb", 0);
  // Start values other than 0 show that the failed call resets the counts itself. zlib's levels
  // end at 9, so 12 is refused.
  long nread = 7, nwritten = 7;
  EXPECT_EQ(-1, DeflatingString("abc", fo, &nread, &nwritten, 12, 0, 0));
  EXPECT_EQ(0, nread);
  EXPECT_EQ(0, nwritten);
  EXPECT_EQ(0, DeflatingString("abc", fo, &nread, &nwritten, 9, 0, 0));
  EXPECT_EQ(3, nread);
  io_fclose(fo);
}

TEST_F(DeflateTest, CompressionAfterStreamPositionOfBothFiles) {
  put("in", "ELEJE|a tobbi resz");
  IO_FILE* fi = io_fopen(path("in").c_str(), "rb", 0);
  IO_FILE* fo = io_fopen(path("z").c_str(), "wb", 0);
  ASSERT_EQ(5, (int)io_fwrite("HEAD:", 1, 5, fo));
  // 6 is the length of "ELEJE|". Both files start midway, so the compressor must neither rewind
  // the input nor overwrite the 5 bytes of "HEAD:"; nwritten counts the stream alone.
  ASSERT_EQ(0, io_fseek(fi, 6, SEEK_SET));
  long nread = 0, nwritten = 0;
  ASSERT_EQ(0, Deflating(fi, fo, &nread, &nwritten, 9, 0, 0));
  io_fclose(fi);
  io_fclose(fo);
  const std::string z = get("z");
  EXPECT_EQ("HEAD:", z.substr(0, 5));
  EXPECT_EQ(nwritten, (long)z.size() - 5);
  std::string back;
  ASSERT_TRUE(inflate_raw(z.substr(5), 12, &back));
  EXPECT_EQ("a tobbi resz", back);
}

TEST_F(DeflateTest, FailingOutputGivesMinusOneAndNoCounts) {
  IO_FILE* fo = io_fopen(path("z").c_str(), "wb", 0);
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);
  long nread = 5, nwritten = 5;
  // The temporary string lives until the whole expression ends, so its pointer holds for the call.
  // A failure must turn both counts from 5 to 0.
  EXPECT_EQ(-1, DeflatingString(text_bytes(50000).c_str(), fo, &nread, &nwritten, 9, 0, 0));
  EXPECT_EQ(0, nread);
  EXPECT_EQ(0, nwritten);
  io_fault_clear();
  io_fclose(fo);
}

TEST_F(DeflateTest, NeedsBeginAndEndIsSafeTwice) {
  EXPECT_EQ(0, DeflatingEnd());
  EXPECT_EQ(0, DeflatingEnd());
  IO_FILE* fo = io_fopen(path("z").c_str(), "wb", 0);
  long nread = 5, nwritten = 5;
  // SetUp's Begin was undone above, so this call has no compressor state and must fail, yet still
  // set nwritten to 0.
  EXPECT_EQ(-1, DeflatingString("abc", fo, &nread, &nwritten, 9, 0, 0));
  EXPECT_EQ(0, nwritten);
  ASSERT_EQ(0, DeflatingBegin());
  ASSERT_EQ(0, DeflatingBegin());  // again: starts afresh
  EXPECT_EQ(0, DeflatingString("abc", fo, &nread, &nwritten, 9, 0, 0));
  io_fclose(fo);
}

TEST_F(DeflateTest, FileCopyCopiesTheRest) {
  std::string data = text_bytes(100000);
  put("src", data);
  IO_FILE* fi = io_fopen(path("src").c_str(), "rb", 0);
  IO_FILE* fo = io_fopen(path("dst").c_str(), "wb", 0);
  // The copy starts at the current position, so 100,000 - 1,000 = 99,000 bytes arrive.
  ASSERT_EQ(0, io_fseek(fi, 1000, SEEK_SET));
  EXPECT_EQ(0, FileCopy(fi, fo));
  io_fclose(fi);
  io_fclose(fo);
  EXPECT_EQ(data.substr(1000), get("dst"));

  // Opening "dst" for writing again empties it. The fault is armed after the opens, so that the
  // failure falls on the copy's writes.
  fi = io_fopen(path("src").c_str(), "rb", 0);
  fo = io_fopen(path("dst").c_str(), "wb", 0);
  io_fault_set(IO_OP_WRITE, -1, ENOSPC);
  EXPECT_EQ(-1, FileCopy(fi, fo));
  io_fault_clear();
  io_fclose(fi);
  io_fclose(fo);
  EXPECT_EQ(-1, FileCopy(nullptr, nullptr));
}

}  // namespace
