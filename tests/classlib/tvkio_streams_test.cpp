// Tests of the byte streams: memory streams at their edges (ends, pushed-back
// bytes, partial items, full buffers), file streams over CIOFile, and the
// scrambling modes (applying them twice restores the data).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/TvkIO.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

// The terminating zero is left out, so a stream over these bytes needs its size given separately.
std::vector<unsigned char> bytes(const char* s) { return {s, s + strlen(s)}; }

TEST(TvkMemTest, ReadsItsBytesThenReportsTheEnd) {
  auto buf = bytes("0123456789");
  TvkMem m(buf.data(), 0, 10, true);
  std::string got;
  for (int i = 0; i < 10; i++) {
    // Eof is asked before each read, so it must still be false with one byte left. It has to be
    // set only after the read at line end has returned -1.
    EXPECT_FALSE(m.Eof());
    got += (char)m.getChar();
  }
  EXPECT_EQ("0123456789", got);
  EXPECT_EQ(-1, m.getChar());
  EXPECT_NE(0, m.Eof());
  // Reaching the end is no error: getChar gives -1, but Error stays 0.
  EXPECT_EQ(0, m.Error());
}

TEST(TvkMemTest, UngetInReverseOrderRestoresTheStream) {
  auto buf = bytes("abcdefgh");
  TvkMem m(buf.data(), 0, 8, true);
  int c[4];
  for (int& x : c) x = m.getChar();
  // Bytes go back last one first: after four reads the position is 4, so 'd' returns to index 3
  // and 'a' to index 0.
  for (int i = 3; i >= 0; i--) EXPECT_EQ(c[i], m.ungetChar(c[i]));
  EXPECT_EQ(bytes("abcdefgh"), buf);
  char all[9] = {};
  EXPECT_EQ(8, m.readBuf(all, 1, 8));
  EXPECT_STREQ("abcdefgh", all);
  // Nothing before position 0 to push back into.
  m.Rewind();
  EXPECT_EQ(-1, m.ungetChar('x'));
}

struct ReadCase {
  const char* what;
  unsigned start;      // read position at binding
  int size, n;         // item size and count asked for
  int items;           // whole items returned
  long long consumed;  // bytes the read position moved
};

// Two results are checked apart. From position 2, ten bytes are left and three items of 4 ask for
// 12: the result is 10 / 4 = 2 whole items, yet all 10 bytes are consumed. An item of 8 with 3
// bytes left returns 0 and still uses up the 3.
TEST(TvkMemTest, ReadBufCountsWholeItemsAndConsumesPartialOnes) {
  const ReadCase cases[] = {
      {"three 4-byte items with 10 left", 2, 4, 3, 2, 10},
      {"exactly what is left", 0, 3, 4, 4, 12},
      {"more than left, one-byte items", 6, 1, 100, 6, 6},
      {"nothing left", 12, 1, 5, 0, 0},
      {"item larger than what is left", 9, 8, 1, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> buf(12);
    for (int i = 0; i < 12; i++) buf[i] = (unsigned char)('a' + i);
    TvkMem m(buf.data(), c.start, 12, true);
    std::vector<unsigned char> out(64, 0);
    EXPECT_EQ(c.items, m.readBuf(out.data(), c.size, c.n));
    // The bytes of a cut-off item are delivered too, so the comparison covers the consumed bytes,
    // not items times size.
    EXPECT_EQ(0, memcmp(out.data(), buf.data() + c.start, (size_t)c.consumed));
    // The next byte is the one after what was consumed.
    long long next = c.start + c.consumed;
    EXPECT_EQ(next < 12 ? 'a' + next : -1, m.getChar());
  }
}

TEST(TvkMemTest, WriteStreamTakesOnlyWhatFits) {
  unsigned char buf[8];
  TvkMem m(buf, 0, 8, false);
  // For a write stream Length(false) is what has been written so far and Length(true) the room of
  // the whole buffer.
  EXPECT_EQ(0, m.Length(false));
  EXPECT_EQ(8, m.Length(true));
  for (int i = 0; i < 8; i++) EXPECT_EQ('A' + i, m.putChar('A' + i));
  EXPECT_EQ(-1, m.putChar('Z'));
  EXPECT_EQ(8, m.Length(false));
  EXPECT_EQ(0, memcmp(buf, "ABCDEFGH", 8));

  TvkMem w(buf, 0, 8, false);
  EXPECT_EQ(1, w.writeBuf((void*)"12345", 5, 1));
  EXPECT_EQ(0, w.writeBuf((void*)"67890", 5, 1));   // 3 bytes taken, no whole item
  // The second block returned 0 but stored "678", so 5 + 3 = 8 bytes are in. A zero result from
  // writeBuf does not mean that nothing was written.
  EXPECT_EQ(8, w.Length(false));
  EXPECT_EQ(0, w.writeBuf((void*)"x", 1, 1));
  EXPECT_EQ(0, memcmp(buf, "12345678", 8));
  // What was written can be read back from the start.
  w.Rewind();
  EXPECT_EQ('1', w.getChar());
}

TEST(TvkMemTest, BadArgumentsAndUnboundStreams) {
  unsigned char buf[4] = {1, 2, 3, 4};
  TvkMem m(buf, 0, 4, true);
  EXPECT_EQ(0, m.readBuf(nullptr, 1, 1));
  EXPECT_EQ(TVKIO_ERR_ARGS, m.Error());
  // Binding again clears the error. Without this the next TVKIO_ERR_ARGS could be the one left by
  // the call before.
  m.Init(buf, 0, 4, true);
  EXPECT_EQ(0, m.Error());
  EXPECT_EQ(0, m.readBuf(buf, 0, 1));
  EXPECT_EQ(TVKIO_ERR_ARGS, m.Error());
  m.Init(buf, 0, 4, true);
  EXPECT_EQ(0, m.writeBuf(buf, 1, -3));
  EXPECT_EQ(TVKIO_ERR_ARGS, m.Error());

  TvkMem unbound;
  EXPECT_EQ(-1, unbound.getChar());
  EXPECT_EQ(TVKIO_ERR_UNBOUND, unbound.Error());
  // Length hands back the error code itself when no buffer is bound, so callers must tell it from
  // a real length.
  EXPECT_EQ(TVKIO_ERR_UNBOUND, unbound.Length(true));

  // A start beyond the size would put the read position outside the buffer.
  TvkMem bad;
  // Start 5 lies beyond size 4. A start equal to the size is accepted and simply has nothing left,
  // as the "nothing left" case of the block reads shows.
  EXPECT_EQ(TVKIO_ERR_ARGS, bad.Init(buf, 5, 4, true));
  EXPECT_EQ(-1, bad.getChar());
  EXPECT_EQ(0, bad.readBuf(buf, 1, 4));
}

// Scrambling: what a stream writes scrambled, a stream with the same key
// reads back plain; single bytes and blocks agree.
TEST(TvkMemTest, ScramblingRoundTripsInEveryMode) {
  // The number picks the Init call below. Writer and reader must use the same one with the same
  // key values, or the text does not come back.
  struct Mode {
    const char* what;
    int mode;
  };
  const Mode modes[] = {{"none", 0}, {"one-byte key", 1}, {"running key", 2}};
  const std::string text = "Hatalyos jogszabalyok, 2004. evi XXIX. torveny";
  for (const auto& md : modes) {
    SCOPED_TRACE(md.what);
    std::vector<unsigned char> store(64, 0);
    TvkMem w;
    if (md.mode == 0) w.Init(store.data(), 0, 64, false);
    if (md.mode == 1) w.Init(store.data(), 0, 64, (unsigned char)0x5A, false);
    if (md.mode == 2) w.Init(store.data(), 0, 64, 0x12345678u, false, 0x9E3779B9u, 0xFFFFFFF1u);
    // The whole text is one item, hence the result 1. It starts at position 0, where a running-key
    // block is accepted.
    ASSERT_EQ(1, w.writeBuf((void*)text.data(), (int)text.size(), 1));
    ASSERT_EQ(0, w.Error());
    if (md.mode != 0) {
      EXPECT_NE(0, memcmp(store.data(), text.data(), text.size()));
    }
    else EXPECT_EQ(0, memcmp(store.data(), text.data(), text.size()));

    TvkMem r;
    // The reader is bound to the text's length, not to the 64 bytes of the store, so the loop
    // below stops before the unused rest.
    unsigned n = (unsigned)text.size();
    if (md.mode == 0) r.Init(store.data(), 0, n, true);
    if (md.mode == 1) r.Init(store.data(), 0, n, (unsigned char)0x5A, true);
    if (md.mode == 2) r.Init(store.data(), 0, n, 0x12345678u, true, 0x9E3779B9u, 0xFFFFFFF1u);
    std::string back;
    // Written as one block, read byte by byte: this is what proves that both ways scramble alike.
    for (int c; (c = r.getChar()) >= 0;) back += (char)c;
    EXPECT_EQ(text, back);

    // Push back three bytes and read them again: the key steps back too.
    for (int i = 0; i < 3; i++) r.ungetChar((unsigned char)text[text.size() - 1 - i]);
    std::string tail;
    for (int c; (c = r.getChar()) >= 0;) tail += (char)c;
    EXPECT_EQ(text.substr(text.size() - 3), tail);

    // Rewinding has to restore the starting key along with the position, otherwise the block read
    // below would not give the plain text.
    r.Rewind();
    std::string block(text.size(), 0);
    EXPECT_EQ((int)text.size(), r.readBuf(&block[0], 1, (int)text.size()));
    EXPECT_EQ(text, block);
  }
}

TEST(TvkMemTest, RunningKeyBlockOffAWordBoundaryIsRefused) {
  std::vector<unsigned char> store(16, 0);
  TvkMem w(store.data(), 0, 16, 7u, false, 3u, 1000u);
  // One single byte moves the position to 1, so the block that follows starts off the boundary.
  w.putChar('a');
  // The refused block still returns 1; only Error() tells that it was refused.
  EXPECT_EQ(1, w.writeBuf((void*)"bcd", 3, 1));
  EXPECT_EQ(TVKIO_ERR_SCRAMBLE, w.Error());
}

class TvkFilTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so every test gets its own directory object.
  xttest::TempDir dir_{"cl2_tvkfil_"};
};

TEST_F(TvkFilTest, UnopenedFileIsRefused) {
  CIOFile f;
  TvkFil s;
  EXPECT_EQ(TVKIO_ERR_UNBOUND, s.Init(&f, 10));
  EXPECT_EQ(TVKIO_ERR_UNBOUND, s.Error());
  EXPECT_EQ(-1, s.getChar());
  EXPECT_EQ(TVKIO_ERR_UNBOUND, s.Init(nullptr, 10));
  char b[4];
  EXPECT_EQ(0, s.readBuf(b, 1, 4));
}

TEST_F(TvkFilTest, LengthIsTheBoundLengthPlusEveryByteWritten) {
  std::string path = dir_ / "out.bin";
  CIOFile f;
  ASSERT_EQ(0, f.Open(path.c_str(), "w+b"));
  // The 100 is simply the length given at binding, as "w+b" has just made the file empty. One byte
  // and three items of 2 bring it to 100 + 1 + 6 = 107.
  TvkFil s(&f, 100);
  EXPECT_EQ(100, s.Length(false));
  s.putChar('x');
  EXPECT_EQ(3, s.writeBuf((void*)"abcdef", 2, 3));
  EXPECT_EQ(107, s.Length(true));
  f.Close();
  EXPECT_EQ("xabcdef", xttest::file_text(path));
}

TEST_F(TvkFilTest, ReadsPushesBackAndRewinds) {
  std::string path = dir_ / "in.bin";
  // The hex escape ends at 'r' because that is no hex digit. The text is 8 bytes, the length bound
  // below.
  ASSERT_TRUE(xttest::write_file(path, "GZi\x09rest"));
  CIOFile f;
  ASSERT_EQ(0, f.Open(path.c_str(), "rb"));
  TvkFil s(&f, 8);
  int c[4];
  for (int& x : c) x = s.getChar();
  // Four bytes go back in a row, more than the one that C guarantees for ungetc.
  for (int i = 3; i >= 0; i--) EXPECT_EQ(c[i], s.ungetChar(c[i]));
  char all[9] = {};
  EXPECT_EQ(2, s.readBuf(all, 4, 3));   // 8 bytes: two whole items of 4
  EXPECT_STREQ("GZi\x09rest", all);
  EXPECT_EQ(-1, s.getChar());
  EXPECT_NE(0, s.Eof());
  s.Rewind();
  EXPECT_EQ('G', s.getChar());
}

TEST_F(TvkFilTest, ScrambledFileRoundTrips) {
  std::string path = dir_ / "scr.bin";
  const std::string text = "fourteen bytes";
  {
    // The inner block ends the stream first and then the file it points to, before the path is
    // read again.
    CIOFile f;
    ASSERT_EQ(0, f.Open(path.c_str(), "wb"));
    TvkFil s(&f, 0, 11u, 5u, 97u);
    EXPECT_EQ(1, s.writeBuf((void*)text.data(), (int)text.size(), 1));
  }
  EXPECT_NE(text, xttest::file_text(path));
  CIOFile f;
  ASSERT_EQ(0, f.Open(path.c_str(), "rb"));
  TvkFil s(&f, (long long)text.size(), 11u, 5u, 97u);
  std::string back(text.size(), 0);
  EXPECT_EQ((int)text.size(), s.readBuf(&back[0], 1, (int)text.size()));
  EXPECT_EQ(text, back);
}

}  // namespace
