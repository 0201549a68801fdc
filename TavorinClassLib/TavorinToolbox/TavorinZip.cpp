// Compression container and codec wrappers: raw DEFLATE through zlib and
// bzip2 through libbz2, fed from and drained into TvkIO streams in fixed
// pieces, so a block of any size is handled with constant memory.
#include "TavorinClassLib/TavorinToolbox/TavorinZip.h"

#include <bzlib.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

// Each of these sizes is a multiple of four. A stream with a running key unscrambles a buffer only
// from the start of a four-byte key word, so full pieces leave the next read on a word boundary.
// Keep that when changing one.
static const int kInflateIn = 8192;
static const int kWindow = 16384;
static const int kDeflatePiece = 16384;
static const int kStorePiece = 16384;
static const int kBzIn = 100000;
static const int kBzOut = 200000;

// A stream length turned into a read limit: never negative, never above INT_MAX.
static int clamp_limit(long long n) {
  // A negative value can come from Gunzip, which takes the header off first: a length of 3 gives 3
  // - 4 = -1 and so a limit of 0.
  if (n < 0) return 0;
  if (n > INT_MAX) return INT_MAX;
  return (int)n;
}

// Writes len bytes; true when the stream took all of them.
static bool write_all(TvkIO* out, unsigned char* buf, int len, int* written) {
  // An empty piece must not reach writeBuf, which treats a count of 0 as an argument error and
  // records it in the stream. The codecs often produce nothing in a pass, so this counts as
  // success.
  if (len <= 0) return true;
  int w = out->writeBuf(buf, 1, len);
  // A partial write still adds to the total, so the count matches what the stream accepted even
  // when the result is false.
  if (w > 0 && written) *written += w;
  return w == len;
}

// ---------------------------------------------------------------- DEFLATE

int TvkGzipInflate::Inflate(TvkIO* in, TvkIO* out, int limit, int* written) {
  int dummy = 0;
  if (!written) written = &dummy;
  *written = 0;
  m_shortWrite = false;
  if (!in || !out) return INFL_BADDATA;
  unsigned char* inbuf = (unsigned char*)calloc(kInflateIn, 1);
  unsigned char* window = (unsigned char*)calloc(kWindow, 1);
  if (!inbuf || !window) {
    free(inbuf);
    free(window);
    return INFL_MEMORY;
  }
  z_stream zs;
  // Zeroed allocator fields make zlib use its own malloc and free, and the zero avail_in makes the
  // first pass of the loop read input.
  memset(&zs, 0, sizeof zs);
  // A 32 KB window reads data made with the 16 KB one unchanged.
  int init = inflateInit2(&zs, -MAX_WBITS);
  if (init != Z_OK) {
    free(inbuf);
    free(window);
    return init == Z_MEM_ERROR ? INFL_MEMORY : INFL_BADDATA;
  }
  long long left = limit > 0 ? limit : 0;
  int result = INFL_BADDATA;
  bool needInput = true;
  for (;;) {
    // New input is read only once zlib has used up the old and the last pass left room in the
    // window. A completely filled window may mean that more output is waiting, so the next pass
    // then runs without reading.
    if (zs.avail_in == 0 && needInput) {
      // With a limit of 10000 the reads ask for 8192 and then 1808 bytes. After that want is 0,
      // and a stream that still has not ended is reported as INFL_BADDATA.
      int want = left < kInflateIn ? (int)left : kInflateIn;
      int got = want > 0 ? in->readBuf(inbuf, 1, want) : 0;
      if (got <= 0) break;   // input used up before the final block ended
      left -= got;
      zs.next_in = inbuf;
      zs.avail_in = (uInt)got;
    }
    zs.next_out = window;
    zs.avail_out = kWindow;
    int ret = inflate(&zs, Z_NO_FLUSH);
    int have = kWindow - (int)zs.avail_out;
    // A short write is only noted and decoding goes on to the end, so damaged data is reported
    // ahead of an output that took too little.
    if (!write_all(out, window, have, written)) m_shortWrite = true;
    if (ret == Z_STREAM_END) {
      // Input is taken in whole pieces, so in may already stand beyond the last byte of the
      // DEFLATE data here.
      result = INFL_OK;
      break;
    }
    if (ret == Z_MEM_ERROR) {
      result = INFL_MEMORY;
      break;
    }
    if (ret != Z_OK && ret != Z_BUF_ERROR) break;   // data, dictionary or stream error
    // Z_BUF_ERROR with input used up only asks for more and is harmless. With input left and
    // nothing produced, another pass would change nothing and the loop would never end.
    if (ret == Z_BUF_ERROR && zs.avail_in != 0 && have == 0) break;
    needInput = zs.avail_out != 0;
  }
  inflateEnd(&zs);
  free(inbuf);
  free(window);
  if (result == INFL_OK && m_shortWrite) return INFL_SHORTWRITE;
  return result;
}

TvkGzipDeflate::TvkGzipDeflate() : m_in(nullptr), m_out(nullptr) {}
TvkGzipDeflate::~TvkGzipDeflate() { DeflateClose(); }

int TvkGzipDeflate::DeflateInit() {
  // Releasing first lets DeflateInit be called again without leaking the earlier pair of buffers.
  DeflateClose();
  m_in = (unsigned char*)malloc(kDeflatePiece);
  m_out = (unsigned char*)malloc(kDeflatePiece);
  if (!m_in || !m_out) {
    DeflateClose();
    return -1;
  }
  return 0;
}

int TvkGzipDeflate::DeflateClose() {
  free(m_in);
  free(m_out);
  // The null pointers make a second close harmless, and they tell Run that it has to allocate
  // again.
  m_in = m_out = nullptr;
  return 0;
}

// Shared loop of Deflate and DeflateString; text wins when both sources are given. The counts are
// zeroed at the start and filled in only on success, but output written before a failure stays in
// out.
int TvkGzipDeflate::Run(TvkIO* in, const char* text, TvkIO* out, int* read, int* written,
                        int level) {
  int r = 0, w = 0;
  if (read) *read = 0;
  if (written) *written = 0;
  if ((!in && !text) || !out || level < 1 || level > 9) return -1;
  // Testing m_in is enough, because DeflateInit leaves either both buffers or neither. A caller
  // may therefore skip DeflateInit.
  if (!m_in && DeflateInit() != 0) return -1;
  z_stream zs;
  memset(&zs, 0, sizeof zs);
  // 14 window bits: back-references stay within 16,122 bytes.
  if (deflateInit2(&zs, level, Z_DEFLATED, -14, 8, Z_DEFAULT_STRATEGY) != Z_OK) return -1;
  // The terminating zero is not part of the compressed data.
  size_t textLeft = text ? strlen(text) : 0;
  bool ok = true, atEnd = false;
  for (;;) {
    if (zs.avail_in == 0 && !atEnd) {
      int got;
      if (text) {
        // A text of 20000 characters goes in as 16384 and then 3616 bytes; the third round gets 0
        // and marks the end.
        got = textLeft < (size_t)kDeflatePiece ? (int)textLeft : kDeflatePiece;
        memcpy(m_in, text, (size_t)got);
        text += got;
        textLeft -= (size_t)got;
      } else {
        got = in->readBuf(m_in, 1, kDeflatePiece);
        // readBuf gives 0 both at the end and on failure, so the error has to be asked for before
        // 0 is taken as the end. Otherwise a broken read would yield a complete-looking but
        // shortened stream.
        if (in->Error()) {
          ok = false;
          break;
        }
      }
      if (got <= 0) {
        atEnd = true;
      } else {
        r += got;
        zs.next_in = m_in;
        zs.avail_in = (uInt)got;
      }
    }
    // Once zlib has been given Z_FINISH it must get it on every further call until Z_STREAM_END.
    // atEnd is never cleared, which ensures this. Empty input goes straight to Z_FINISH and still
    // gives a valid stream of two bytes.
    int flush = atEnd ? Z_FINISH : Z_NO_FLUSH;
    zs.next_out = m_out;
    zs.avail_out = kDeflatePiece;
    int ret = deflate(&zs, flush);
    if (ret == Z_STREAM_ERROR) {
      ok = false;
      break;
    }
    int have = kDeflatePiece - (int)zs.avail_out;
    // Unlike in Inflate, a short write ends the work at once, since a stream with a gap cannot be
    // unpacked.
    if (!write_all(out, m_out, have, &w)) {
      ok = false;
      break;
    }
    if (ret == Z_STREAM_END) break;
  }
  deflateEnd(&zs);
  if (!ok) return -1;
  if (read) *read = r;
  if (written) *written = w;
  return 0;
}

int TvkGzipDeflate::Deflate(TvkIO* in, TvkIO* out, int* read, int* written, int level) {
  return Run(in, nullptr, out, read, written, level);
}

int TvkGzipDeflate::DeflateString(char* text, TvkIO* out, int* read, int* written, int level) {
  if (!text) return -1;
  return Run(nullptr, text, out, read, written, level);
}

// ---------------------------------------------------------------- bzip2

// Packs all of in at the block size; 0, or -1 on a stream or codec failure.
static int bz_compress(TvkIO* in, TvkIO* out, int blockSize, int workFactor, unsigned char* inbuf,
                       int insize, unsigned char* outbuf, int outsize, int* read, int* written) {
  if (read) *read = 0;
  if (written) *written = 0;
  if (!in || !out || blockSize < 1 || blockSize > 9) return -1;
  bz_stream bs;
  memset(&bs, 0, sizeof bs);
  // A work factor of 0 makes libbz2 take its default of 30, so the 30 from TvkBzip2Compress and
  // the 0 from Bzip2 have the same effect.
  if (BZ2_bzCompressInit(&bs, blockSize, 0, workFactor) != BZ_OK) return -1;
  int r = 0, w = 0;
  bool atEnd = false, ok = false;
  for (;;) {
    if (bs.avail_in == 0 && !atEnd) {
      int got = in->readBuf(inbuf, 1, insize);
      if (in->Error()) break;
      if (got <= 0) {
        // libbz2 rejects BZ_RUN when there is no input to take, so the end of input has to switch
        // the action to BZ_FINISH in this same pass. For empty input that happens at once and
        // gives a 14-byte stream.
        atEnd = true;
      } else {
        r += got;
        bs.next_in = (char*)inbuf;
        bs.avail_in = (unsigned)got;
      }
    }
    int action = atEnd ? BZ_FINISH : BZ_RUN;
    bs.next_out = (char*)outbuf;
    bs.avail_out = (unsigned)outsize;
    int ret = BZ2_bzCompress(&bs, action);
    int have = outsize - (int)bs.avail_out;
    if (!write_all(out, outbuf, have, &w)) break;
    if (action == BZ_FINISH) {
      if (ret == BZ_STREAM_END) {
        ok = true;
        break;
      }
      // BZ_FINISH_OK means that output is still waiting; the next pass offers the emptied buffer
      // again until BZ_STREAM_END.
      if (ret != BZ_FINISH_OK) break;
    } else if (ret != BZ_RUN_OK) {
      break;
    }
  }
  BZ2_bzCompressEnd(&bs);
  if (!ok) return -1;
  if (read) *read = r;
  if (written) *written = w;
  return 0;
}

// Unpacks one bzip2 stream from at most length bytes of in; 0 at the
// stream's end, -1 for bad or truncated data, a stream error or a short write.
static int bz_decompress(TvkIO* in, TvkIO* out, long long length, unsigned char* inbuf, int insize,
                         unsigned char* outbuf, int outsize, int* written) {
  if (written) *written = 0;
  if (!in || !out) return -1;
  bz_stream bs;
  memset(&bs, 0, sizeof bs);
  if (BZ2_bzDecompressInit(&bs, 0, 0) != BZ_OK) return -1;
  long long remaining = length;
  int result = -1;
  // An error already recorded in the input stream stops the work before the first pass, with -1 as
  // the result.
  while (in->Error() == 0) {
    bool starved = false;
    if (bs.avail_in == 0) {
      if (remaining > 0 && !in->Eof()) {
        int want = remaining < insize ? (int)remaining : insize;
        int got = in->readBuf(inbuf, 1, want);
        if (in->Error()) break;
        if (got > 0) {
          remaining -= got;
          bs.next_in = (char*)inbuf;
          bs.avail_in = (unsigned)got;
        } else {
          // No more input does not yet mean failure: libbz2 may hold unpacked data that did not
          // fit into the last output buffer. The call below is still made and the loop goes on as
          // long as it yields bytes.
          starved = true;
        }
      } else {
        starved = true;
      }
    }
    bs.next_out = (char*)outbuf;
    bs.avail_out = (unsigned)outsize;
    int ret = BZ2_bzDecompress(&bs);
    int have = outsize - (int)bs.avail_out;
    if (!write_all(out, outbuf, have, written)) break;
    if (ret == BZ_STREAM_END) {
      result = 0;
      break;
    }
    if (ret != BZ_OK) break;
    // Input used up without reaching the end and without output: truncated.
    if (starved && have == 0) break;
  }
  BZ2_bzDecompressEnd(&bs);
  return result;
}

TvkBzip2Compress::TvkBzip2Compress() : m_blockSize(9), m_in(nullptr), m_out(nullptr) {}
TvkBzip2Compress::~TvkBzip2Compress() { CompressClose(); }

int TvkBzip2Compress::CompressInit(int blockSize) {
  // Closing comes before the range check, so a refused block size leaves no buffers and a later
  // Compress returns -1 instead of working with the previous size.
  CompressClose();
  if (blockSize < 1 || blockSize > 9) return -1;
  m_blockSize = blockSize;
  m_in = (unsigned char*)malloc(kBzIn);
  m_out = (unsigned char*)malloc(kBzOut);
  if (!m_in || !m_out) {
    CompressClose();
    return -1;
  }
  return 0;
}

int TvkBzip2Compress::Compress(TvkIO* in, TvkIO* out, int* read, int* written) {
  // There is no allocation on first use here, unlike in TvkGzipDeflate::Run; CompressInit must
  // have succeeded beforehand.
  if (!m_in) return -1;
  return bz_compress(in, out, m_blockSize, 30, m_in, kBzIn, m_out, kBzOut, read, written);
}

int TvkBzip2Compress::CompressClose() {
  free(m_in);
  free(m_out);
  m_in = m_out = nullptr;
  return 0;
}

TvkBzip2Decompress::TvkBzip2Decompress() : m_in(nullptr), m_out(nullptr) {}
TvkBzip2Decompress::~TvkBzip2Decompress() { DecompressClose(); }

int TvkBzip2Decompress::DecompressInit() {
  DecompressClose();
  m_in = (unsigned char*)malloc(kBzIn);
  m_out = (unsigned char*)malloc(kBzOut);
  if (!m_in || !m_out) {
    DecompressClose();
    return -1;
  }
  return 0;
}

int TvkBzip2Decompress::Decompress(TvkIO* in, TvkIO* out, int length, int* written) {
  // DecompressInit must have succeeded first; it leaves both buffers or neither, so one test
  // covers the pair.
  if (!m_in) return -1;
  return bz_decompress(in, out, length, m_in, kBzIn, m_out, kBzOut, written);
}

int TvkBzip2Decompress::DecompressClose() {
  free(m_in);
  free(m_out);
  m_in = m_out = nullptr;
  return 0;
}

// ---------------------------------------------------------------- container

TavorinZip::TavorinZip()
    : m_inBuf(nullptr), m_inSize(0), m_outBuf(nullptr), m_outSize(0), m_allocated(false) {}

TavorinZip::~TavorinZip() {
  free(m_inBuf);
  free(m_outBuf);
}

int TavorinZip::InitBz2(int inSize, int outSize) {
  // The old buffers go before the new sizes are checked. After a failure the object has none and
  // m_allocated is false, so the next Bzip2 or Bunzip2 allocates the standard sizes. For input
  // with a running key, inSize should be a multiple of four.
  free(m_inBuf);
  free(m_outBuf);
  m_inBuf = m_outBuf = nullptr;
  m_inSize = m_outSize = 0;
  m_allocated = false;
  if (inSize <= 0 || outSize <= 0) return -1;
  m_inBuf = (unsigned char*)malloc((size_t)inSize);
  m_outBuf = (unsigned char*)malloc((size_t)outSize);
  if (!m_inBuf || !m_outBuf) {
    free(m_inBuf);
    free(m_outBuf);
    m_inBuf = m_outBuf = nullptr;
    return -1;
  }
  m_inSize = inSize;
  m_outSize = outSize;
  m_allocated = true;
  return 0;
}

// Peeks at four bytes and pushes them back, leaving in as it was.
int TavorinZip::AnalyzeInput(TvkIO* in, bool* bzip2) {
  if (!in) return TVKZIP_ERR_SIGNATURE;
  int b[4];
  int n = 0;
  while (n < 4) {
    int c = in->getChar();
    if (c < 0) break;
    b[n++] = c;
  }
  bool pushed = true;
  // The bytes go back last one first, because each ungetChar moves the stream, and its running
  // key, back by one. For "GZi" and a level byte, the level is returned first.
  for (int i = n - 1; i >= 0; i--)
    if (in->ungetChar(b[i]) < 0) pushed = false;
  if (!pushed) return -1;
  // A short input is reported only after its bytes have been pushed back, so it too is left in
  // place.
  if (n < 4) return TVKZIP_ERR_SIGNATURE;
  if (b[0] == 'B' && b[1] == 'Z' && b[2] == 'h') {
    if (bzip2) *bzip2 = true;
    return 0;
  }
  if (b[0] == 'G' && b[1] == 'Z' && b[2] == 'i') {
    if (bzip2) *bzip2 = false;
    return 0;
  }
  return TVKZIP_ERR_SIGNATURE;
}

int TavorinZip::Unzip(TvkIO* in, TvkIO* out) {
  if (!in || !out) return -1;
  // Codec output comes in pieces of any length, while running-key scrambling of a buffer must
  // begin on a four-byte key word. Such an output is refused before any input is read.
  if (out->ScrambleMode() == 2) return TVKZIP_ERR_MODE;
  bool bz = false;
  int r = AnalyzeInput(in, &bz);
  if (r != 0) return r;
  // AnalyzeInput left the signature in the stream. Gunzip has to skip its four bytes, whereas
  // libbz2 needs to see "BZh" and the block size digit itself.
  return bz ? Bunzip2(in, out) : Gunzip(in, out, true);
}

int TavorinZip::Unzip(TvkIO* in, TvkIO* out, zipmodes mode) {
  if (!in || !out) return -1;
  if (out->ScrambleMode() == 2) return TVKZIP_ERR_MODE;
  switch (mode) {
    // The caller's mode is taken at its word: Gunzip skips four bytes without comparing them to
    // "GZi".
    case ZIP_GZI: return Gunzip(in, out, true);
    case ZIP_DEFLATE: return Gunzip(in, out, false);
    case ZIP_BZIP:
    case ZIP_BZIP2: return Bunzip2(in, out);
    default: return TVKZIP_ERR_MODE;
  }
}

int TavorinZip::Gunzip(TvkIO* in, TvkIO* out, bool header) {
  // This is only an upper bound. A TvkMem reports its whole capacity here, and its readBuf stops
  // at the filled part by itself.
  long long limit = in->Length(true);
  if (header) {
    // The level byte is dropped along with the signature, since inflating does not depend on it.
    // Four bytes are also exactly one key word, so a running key is aligned again for the buffered
    // reads.
    for (int i = 0; i < 4; i++)
      if (in->getChar() < 0) return INFL_BADDATA;
    limit -= 4;
  }
  TvkGzipInflate inflater;
  int written = 0;
  return inflater.Inflate(in, out, clamp_limit(limit), &written);
}

int TavorinZip::Bunzip2(TvkIO* in, TvkIO* out) {
  // The buffers stay with the object and serve later Bzip2 and Bunzip2 calls, in the sizes last
  // given to InitBz2.
  if (!m_allocated && InitBz2(kBzIn, kBzOut) != 0) return -1;
  int written = 0;
  return bz_decompress(in, out, in->Length(true), m_inBuf, m_inSize, m_outBuf, m_outSize,
                       &written);
}

int TavorinZip::Bunzip(TvkIO* in, TvkIO* out) {
  // Works with buffers of its own for this one call, so sizes set through InitBz2 play no part
  // here.
  TvkBzip2Decompress d;
  if (d.DecompressInit() != 0) return -1;
  int written = 0;
  int r = d.Decompress(in, out, clamp_limit(in->Length(true)), &written);
  d.DecompressClose();
  return r;
}

int TavorinZip::Zip(TvkIO* in, TvkIO* out, zipmodes mode, int level) {
  if (!in || !out) return -1;
  // Store may write to a running-key output because its full pieces of 16384 bytes are whole key
  // words; only the last one may be shorter.
  if (mode != ZIP_STORE && out->ScrambleMode() == 2) return TVKZIP_ERR_MODE;
  switch (mode) {
    case ZIP_STORE: return Store(in, out);
    case ZIP_GZI: return Gzip(in, out, level, true);
    case ZIP_DEFLATE: return Gzip(in, out, level, false);
    case ZIP_BZIP: return Bzip(in, out, level);
    case ZIP_RESERVED: return TVKZIP_ERR_RESERVED;
    case ZIP_BZIP2: return Bzip2(in, out, level);
    default: return -1;
  }
}

// A plain copy; a write the output takes only in part is a failure, not a
// silently shortened copy.
int TavorinZip::Store(TvkIO* in, TvkIO* out) {
  unsigned char* piece = (unsigned char*)malloc(kStorePiece);
  if (!piece) return -1;
  long long left = in->Length(true);
  int result = 0;
  while (left > 0) {
    // An input of 40000 bytes is copied as 16384, 16384 and 7232.
    int want = left < kStorePiece ? (int)left : kStorePiece;
    int got = in->readBuf(piece, 1, want);
    if (got <= 0) break;
    if (!write_all(out, piece, got, nullptr)) {
      result = -1;
      break;
    }
    left -= got;
  }
  free(piece);
  return result;
}

int TavorinZip::Gzip(TvkIO* in, TvkIO* out, int level, bool header) {
  // Run checks the level as well, but by then the header would already be in out.
  if (level < 1 || level > 9) return -1;
  if (header) {
    // The level is stored as a plain byte value, 6 and not the character '6'. If compression fails
    // later, these four bytes remain in out.
    if (out->putChar('G') < 0 || out->putChar('Z') < 0 || out->putChar('i') < 0 ||
        out->putChar(level) < 0)
      return -1;
  }
  TvkGzipDeflate d;
  int r = d.DeflateInit();
  if (r != 0) return r;
  int read = 0, written = 0;
  r = d.Deflate(in, out, &read, &written, level);
  d.DeflateClose();
  return r;
}

int TavorinZip::Bzip(TvkIO* in, TvkIO* out, int level) {
  TvkBzip2Compress c;
  int r = c.CompressInit(level);
  if (r != 0) return r;
  int read = 0, written = 0;
  r = c.Compress(in, out, &read, &written);
  c.CompressClose();
  return r;
}

int TavorinZip::Bzip2(TvkIO* in, TvkIO* out, int level) {
  // The level is checked only in bz_compress, so a bad one may still leave the buffers allocated
  // for later use.
  if (!m_allocated && InitBz2(kBzIn, kBzOut) != 0) return -1;
  int read = 0, written = 0;
  return bz_compress(in, out, level, 0, m_inBuf, m_inSize, m_outBuf, m_outSize, &read, &written);
}
