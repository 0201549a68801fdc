// Tests of the compression container: inputs made with zlib and libbz2
// directly (not with the container's own writer), round trips through the
// writer, and truncated, corrupt and oversized cases.
#include <gtest/gtest.h>

#include <bzlib.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/TavorinZip.h"
#include "TavorinClassLib/TavorinToolbox/TvkIO.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Compressible but not trivial text of n bytes.
Bytes sample(size_t n) {
  Bytes b(n);
  // A fixed seed and unsigned arithmetic that wraps make the bytes the same on every run. The
  // index comes from the upper bits, because the low bits of such a generator repeat after a short
  // period; 12 is the number of characters in the literal.
  unsigned x = 12345;
  for (size_t i = 0; i < n; i++) {
    x = x * 1103515245u + 12345u;
    b[i] = (unsigned char)("abcdefgh ,.\n"[(x >> 16) % 12]);
  }
  return b;
}

// Raw DEFLATE of data by zlib at the level, with the 16 KB window.
Bytes raw_deflate(const Bytes& data, int level) {
  z_stream zs;
  memset(&zs, 0, sizeof zs);
  // Negative window bits ask zlib for bare DEFLATE without its own header and checksum; 14 means a
  // window of 2^14 = 16384 bytes.
  deflateInit2(&zs, level, Z_DEFLATED, -14, 8, Z_DEFAULT_STRATEGY);
  // The bound covers the worst case, so the single deflate call with Z_FINISH below can complete
  // and needs no loop.
  Bytes out(deflateBound(&zs, data.size()) + 16);
  zs.next_in = (Bytef*)data.data();
  zs.avail_in = (uInt)data.size();
  zs.next_out = out.data();
  zs.avail_out = (uInt)out.size();
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// Builds the container by hand: three signature bytes, a fourth byte chosen by the caller, then
// the raw DEFLATE data.
Bytes gzi(const Bytes& data, int level, unsigned char fourth) {
  Bytes out = {'G', 'Z', 'i', fourth};
  Bytes d = raw_deflate(data, level);
  out.insert(out.end(), d.begin(), d.end());
  return out;
}

Bytes bzip2_of(const Bytes& data, int block) {
  // bzip2 can enlarge data it cannot compress, so the buffer gets one percent and 700 bytes extra:
  // 71400 for 70000. The call then replaces len with the size really written.
  unsigned len = (unsigned)(data.size() + data.size() / 100 + 700);
  Bytes out(len);
  char none = 0;   // libbz2 refuses a null source even for no bytes
  char* src = data.empty() ? &none : (char*)data.data();
  BZ2_bzBuffToBuffCompress((char*)out.data(), &len, src, (unsigned)data.size(), block, 0, 0);
  out.resize(len);
  return out;
}

// The return code together with whatever was written, so that a failed run can still be checked
// for its partial output.
struct Unpacked {
  int result;
  Bytes out;
};

// Unpacks a container from memory into a memory buffer of the given capacity.
Unpacked unzip_mem(Bytes in, size_t capacity) {
  Bytes out(capacity + 1, 0xEE);   // one guard byte past the capacity
  // The last argument is true for the streams that are read in these tests and false for those
  // written.
  TvkMem src(in.data(), 0, (unsigned)in.size(), true);
  TvkMem dst(out.data(), 0, (unsigned)capacity, false);
  TavorinZip zip;
  Unpacked u;
  u.result = zip.Unzip(&src, &dst);
  EXPECT_EQ(0xEE, out[capacity]) << "wrote past the output buffer";
  // The length of the output stream is the number of bytes written, which may be less than the
  // capacity.
  out.resize((size_t)dst.Length(false));
  u.out = out;
  return u;
}

TEST(TavorinZipTest, UnpacksContainersMadeByTheCodecLibraries) {
  const Bytes data = sample(70000);   // larger than the window and the input piece
  struct Case {
    const char* what;
    Bytes container;
  };
  const Case cases[] = {
      {"GZi level 9", gzi(data, 9, 9)},
      {"GZi level 1", gzi(data, 1, 1)},
      {"GZi with any fourth byte", gzi(data, 6, 0xAB)},
      {"bzip2 block size 1", bzip2_of(data, 1)},
      {"bzip2 block size 9", bzip2_of(data, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The capacity equals the data size exactly, so filling the output to its last byte must not
    // count as running out of room.
    Unpacked u = unzip_mem(c.container, data.size());
    EXPECT_EQ(0, u.result);
    EXPECT_EQ(data, u.out);
  }
}

// Even without data both formats carry an end mark, and the unpacker must take it as success and
// not as cut input.
TEST(TavorinZipTest, EmptyDataUnpacksToNothing) {
  Unpacked g = unzip_mem(gzi(Bytes(), 9, 9), 16);
  EXPECT_EQ(0, g.result);
  EXPECT_TRUE(g.out.empty());
  Unpacked b = unzip_mem(bzip2_of(Bytes(), 9), 16);
  EXPECT_EQ(0, b.result);
  EXPECT_TRUE(b.out.empty());
}

TEST(TavorinZipTest, BadContainersFailClearly) {
  const Bytes data = sample(5000);
  Bytes g = gzi(data, 9, 9);
  Bytes b = bzip2_of(data, 9);
  Bytes gCorrupt = g;
  // Starts behind the four header bytes, so the signature still matches and the failure has to
  // come from the DEFLATE data.
  for (size_t i = 4; i < gCorrupt.size(); i += 7) gCorrupt[i] ^= 0x55;
  Bytes bCorrupt = b;
  bCorrupt[b.size() / 2] ^= 0xFF;
  // Where the input is at fault the capacity of 10000 is well above the 5000 data bytes, so lack
  // of room cannot be the cause; the rows for small output use 1000.
  struct Case {
    const char* what;
    Bytes container;
    size_t capacity;
    int result;
  };
  const Case cases[] = {
      {"empty stream", {}, 100, TVKZIP_ERR_SIGNATURE},
      {"three bytes", {'G', 'Z', 'i'}, 100, TVKZIP_ERR_SIGNATURE},
      {"unknown start", {'P', 'K', 3, 4, 0, 0}, 100, TVKZIP_ERR_SIGNATURE},
      {"lower-case signature", {'g', 'z', 'i', 9, 1, 2}, 100, TVKZIP_ERR_SIGNATURE},
      {"GZi header only", {'G', 'Z', 'i', 9}, 100, INFL_BADDATA},
      {"GZi cut before the final block", Bytes(g.begin(), g.begin() + (long)g.size() / 2), 10000,
       INFL_BADDATA},
      {"GZi missing its last byte", Bytes(g.begin(), g.end() - 1), 10000, INFL_BADDATA},
      {"GZi corrupt", gCorrupt, 10000, INFL_BADDATA},
      {"GZi output too small", g, 1000, INFL_SHORTWRITE},
      {"bzip2 cut in half", Bytes(b.begin(), b.begin() + (long)b.size() / 2), 10000, -1},
      {"bzip2 missing its end", Bytes(b.begin(), b.end() - 4), 10000, -1},
      {"bzip2 header only", {'B', 'Z', 'h', '9'}, 100, -1},
      {"bzip2 bad block size", {'B', 'Z', 'h', 'x', 1, 2, 3, 4}, 100, -1},
      {"bzip2 corrupt", bCorrupt, 10000, -1},
      {"bzip2 output too small", b, 1000, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Unpacked u = unzip_mem(c.container, c.capacity);
    EXPECT_EQ(c.result, u.result);
    // Without a known signature no decoder is chosen, so nothing may have been written.
    if (c.result == TVKZIP_ERR_SIGNATURE) {
      EXPECT_TRUE(u.out.empty());
    }
    // Whatever came out of an intact but cut container is a prefix of the
    // data (a corrupt one may give wrong bytes before its check fails).
    ASSERT_LE(u.out.size(), data.size());
    // The word "corrupt" in the row's name switches the prefix check off, so renaming a row can
    // change what is tested.
    if (!u.out.empty() && !strstr(c.what, "corrupt")) {
      EXPECT_EQ(0, memcmp(u.out.data(), data.data(), u.out.size()));
    }
  }
}

TEST(TavorinZipTest, ShortOutputIsFilledToItsCapacity) {
  const Bytes data = sample(5000);
  for (const Bytes& c : {gzi(data, 9, 9), bzip2_of(data, 9)}) {
    Unpacked u = unzip_mem(c, 1000);
    // Only nonzero is asked for, because the two codecs report a full output with different codes.
    EXPECT_NE(0, u.result);
    // Must stop the test on a mismatch, since the memcmp after it reads 1000 bytes.
    ASSERT_EQ(1000u, u.out.size());
    EXPECT_EQ(0, memcmp(u.out.data(), data.data(), 1000));
  }
}

TEST(TavorinZipTest, RunningKeyOutputIsRefusedBeforeReading) {
  Bytes in = gzi(sample(100), 9, 9);
  Bytes out(200);
  TvkMem src(in.data(), 0, (unsigned)in.size(), true);
  // The longer constructor with the three extra numbers makes the running-key output that Unzip
  // and Zip must refuse.
  TvkMem dst(out.data(), 0, 200, 1u, false, 2u, 3u);
  TavorinZip zip;
  EXPECT_EQ(TVKZIP_ERR_MODE, zip.Unzip(&src, &dst));
  EXPECT_EQ('G', src.getChar());   // nothing was read
  // The check above consumed one byte, so the input goes back to its start for the next call.
  src.Rewind();
  EXPECT_EQ(TVKZIP_ERR_MODE, zip.Unzip(&src, &dst, ZIP_GZI));
  EXPECT_EQ(TVKZIP_ERR_MODE, zip.Zip(&src, &dst, ZIP_GZI, 9));
}

TEST(TavorinZipTest, ZipRoundTripsInEveryMode) {
  const Bytes data = sample(150000);   // above the bzip2 input piece
  struct Case {
    const char* what;
    zipmodes mode;
    int level;
    bool detect;   // Unzip(in, out) finds it by its signature
  };
  const Case cases[] = {
      {"GZi level 9", ZIP_GZI, 9, true},   {"GZi level 1", ZIP_GZI, 1, true},
      {"raw DEFLATE", ZIP_DEFLATE, 6, false}, {"bzip2 own", ZIP_BZIP, 1, true},
      {"bzip2 libbz2", ZIP_BZIP2, 9, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes in = data;
    // Packed output may be larger than its input, hence the extra 1000 bytes.
    Bytes packed(data.size() + 1000);
    TvkMem src(in.data(), 0, (unsigned)in.size(), true);
    TvkMem dst(packed.data(), 0, (unsigned)packed.size(), false);
    TavorinZip zip;
    ASSERT_EQ(0, zip.Zip(&src, &dst, c.mode, c.level));
    packed.resize((size_t)dst.Length(false));
    // The header is G, Z, i and then the level itself as a number, not as a digit character.
    if (c.mode == ZIP_GZI) {
      EXPECT_EQ(0x47, packed[0]);
      EXPECT_EQ(0x5A, packed[1]);
      EXPECT_EQ(0x69, packed[2]);
      EXPECT_EQ(c.level, packed[3]);
      // zlib itself reads the data after the header.
      z_stream zs;
      memset(&zs, 0, sizeof zs);
      // The largest window, 2^15, also reads streams written with a smaller one, so this check
      // does not depend on the writer's window size.
      inflateInit2(&zs, -15);
      Bytes check(data.size());
      zs.next_in = packed.data() + 4;
      zs.avail_in = (uInt)packed.size() - 4;
      zs.next_out = check.data();
      zs.avail_out = (uInt)check.size();
      // Z_STREAM_END from one call means that the stream is complete and its data fit the buffer.
      EXPECT_EQ(Z_STREAM_END, inflate(&zs, Z_FINISH));
      inflateEnd(&zs);
      EXPECT_EQ(data, check);
    }
    // Both bzip2 writers are checked against libbz2 itself, so an error shared by the container's
    // own writer and reader would still show.
    if (c.mode == ZIP_BZIP || c.mode == ZIP_BZIP2) {
      Bytes check(data.size());
      unsigned len = (unsigned)check.size();
      EXPECT_EQ(BZ_OK, BZ2_bzBuffToBuffDecompress((char*)check.data(), &len, (char*)packed.data(),
                                                  (unsigned)packed.size(), 0, 0));
      EXPECT_EQ(data, check);
    }
    // One byte more than the data, so output that is too long shows up as a different size and is
    // not stopped by the capacity.
    Bytes back(data.size() + 1);
    TvkMem psrc(packed.data(), 0, (unsigned)packed.size(), true);
    TvkMem bdst(back.data(), 0, (unsigned)back.size(), false);
    TavorinZip unzip;
    // Raw DEFLATE has no signature to find, so its mode has to be passed.
    int r = c.detect ? unzip.Unzip(&psrc, &bdst) : unzip.Unzip(&psrc, &bdst, c.mode);
    EXPECT_EQ(0, r);
    back.resize((size_t)bdst.Length(false));
    EXPECT_EQ(data, back);
  }
}

TEST(TavorinZipTest, ModesThatCannotBeUsed) {
  Bytes in = sample(100), out(500);
  TavorinZip zip;
  struct Case {
    const char* what;
    int mode;
    int zip, unzip;
  };
  const Case cases[] = {
      {"store is not unpacked", ZIP_STORE, 0, TVKZIP_ERR_MODE},
      {"reserved mode", ZIP_RESERVED, TVKZIP_ERR_RESERVED, TVKZIP_ERR_MODE},
      {"unknown mode", 9, -1, TVKZIP_ERR_MODE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TvkMem src(in.data(), 0, (unsigned)in.size(), true);
    TvkMem dst(out.data(), 0, (unsigned)out.size(), false);
    EXPECT_EQ(c.zip, zip.Zip(&src, &dst, (zipmodes)c.mode, 9));
    src.Rewind();
    // A new stream over the same memory begins empty, whatever the Zip call before it wrote.
    TvkMem dst2(out.data(), 0, (unsigned)out.size(), false);
    EXPECT_EQ(c.unzip, zip.Unzip(&src, &dst2, (zipmodes)c.mode));
  }
  // A stored copy has no signature.
  TvkMem src(in.data(), 0, (unsigned)in.size(), true);
  TvkMem dst(out.data(), 0, (unsigned)out.size(), false);
  ASSERT_EQ(0, zip.Zip(&src, &dst, ZIP_STORE, 0));
  EXPECT_EQ(100, dst.Length(false));
  Bytes stored(out.begin(), out.begin() + 100);
  EXPECT_EQ(in, stored);
  // The sample has only lower-case letters, spaces, commas, dots and newlines, so its start cannot
  // match a signature by chance.
  EXPECT_EQ(TVKZIP_ERR_SIGNATURE, unzip_mem(stored, 500).result);
  // A level outside 1-9 writes nothing.
  TvkMem d2(out.data(), 0, (unsigned)out.size(), false);
  // The stored copy read the input to its end; without the rewind the level check would run on an
  // exhausted stream.
  src.Rewind();
  EXPECT_EQ(-1, zip.Zip(&src, &d2, ZIP_GZI, 0));
  EXPECT_EQ(0, d2.Length(false));
  // A stored copy that does not fit fails rather than being cut quietly.
  src.Rewind();
  // Room for 50 of the 100 bytes.
  TvkMem small(out.data(), 0, 50, false);
  EXPECT_EQ(-1, zip.Zip(&src, &small, ZIP_STORE, 0));
}

TEST(TavorinZipTest, UnpacksFromAFileIntoAFile) {
  xttest::TempDir dir("cl2_zip_");
  const Bytes data = sample(40000);
  for (const Bytes& c : {gzi(data, 9, 9), bzip2_of(data, 5)}) {
    std::string in = dir / "block.bin", out = dir / "out.bin";
    ASSERT_TRUE(xttest::write_file(in, std::string(c.begin(), c.end())));
    CIOFile fi, fo;
    ASSERT_EQ(0, fi.Open(in.c_str(), "rb"));
    ASSERT_EQ(0, fo.Open(out.c_str(), "wb"));
    // The input stream is told its length, while the output starts at 0 and grows with what is
    // written.
    TvkFil si(&fi, (long long)c.size()), so(&fo, 0);
    TavorinZip zip;
    EXPECT_EQ(0, zip.Unzip(&si, &so));
    EXPECT_EQ((long long)data.size(), so.Length(false));
    // Closed before the file is read back, so that buffered bytes have reached it.
    fo.Close();
    EXPECT_EQ(std::string(data.begin(), data.end()), xttest::file_text(out));
  }
}

// The input limit comes from the stream's length: bytes past it are not read.
TEST(TavorinZipTest, DeflateInputStopsAtTheStreamLength) {
  Bytes g = gzi(sample(3000), 9, 9);
  xttest::TempDir dir("cl2_zip_");
  std::string in = dir / "block.bin";
  ASSERT_TRUE(xttest::write_file(in, std::string(g.begin(), g.end())));
  CIOFile fi;
  ASSERT_EQ(0, fi.Open(in.c_str(), "rb"));
  // The file is complete, so reading on past the claimed length would succeed; the error proves
  // that the limit was kept. The output has room for 4000 bytes against 3000 of data and cannot be
  // the cause.
  TvkFil si(&fi, (long long)g.size() - 10);   // claims less than the file holds
  Bytes out(4000);
  TvkMem so(out.data(), 0, 4000, false);
  TavorinZip zip;
  EXPECT_EQ(INFL_BADDATA, zip.Unzip(&si, &so));
}

}  // namespace
