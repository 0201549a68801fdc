// Compression wrappers of the document engine (see xl_compress.h): zlib in
// raw mode for DEFLATE, libbz2's stream interface for bzip2, both driven over
// the platform layer's IO_FILE handles.
#include "engine/xl_compress.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstring>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"

namespace {

// ---------------------------------------------------------------------------
// Compressor state: one per process, from DeflatingBegin to DeflatingEnd.
// ---------------------------------------------------------------------------
const int kWindowBits = 12;  // 4,096-byte window
const int kMemLevel = 8;

// DeflatingBegin fills these three pointers together and DeflatingEnd nulls them together;
// deflate_run refuses to work unless all three are set.
z_stream* dz = nullptr;
bool dz_ready = false;  // deflateInit2 succeeded on dz
// deflateReset keeps the level of the last deflateInit2, so this records which level the stream
// was set up with and tells deflate_run when a reset is not enough.
int dz_level = 0;
unsigned char* dz_in = nullptr;
unsigned char* dz_out = nullptr;

// Per-call input source and transformation.
struct DeflateSource {
  IO_FILE* file;      // or null for a string
  const char* text;   // remaining string
  unsigned long left; // bytes of it still to deliver
  // Both callers mask this to its low 8 bits, so 0x100 arrives as 0 and leaves the bytes
  // unchanged.
  int decrypt;
  int mode;
};

// Fills buf with up to `room` bytes from the source; 0 at its end (a read
// failure ends the input quietly).
unsigned source_read(DeflateSource* src, unsigned char* buf, unsigned room) {
  unsigned n = 0;
  if (src->file) {
    n = io_fread(buf, 1, room, src->file);
  } else {
    // A string of 10,000 characters comes out as 8,192, then 1,808, then 0 bytes; the 0 is what
    // ends the stream in deflate_run.
    n = src->left < room ? (unsigned)src->left : room;
    if (n) memcpy(buf, src->text, n);
    src->text += n;
    src->left -= n;
  }
  if (src->decrypt) {
    unsigned char key = (unsigned char)src->decrypt;
    for (unsigned i = 0; i < n; i++) {
      unsigned char c = (unsigned char)(buf[i] ^ key);
      // Testing both the byte and its result makes the transformation its own inverse. With key
      // 0x20, '*' (0x2A) would become a line feed (0x0A), so it stays '*'; were it changed, a
      // second pass would take it for a real line feed and not restore it.
      if (src->mode == XL_DEFLATE_KEEPLINES && (buf[i] == '\n' || c == '\n')) continue;
      buf[i] = c;
    }
  }
  return n;
}

int deflate_run(DeflateSource* src, IO_FILE* out, long* readcount, long* writecount, int level) {
  long nread = 0, nwritten = 0;
  // The counts are cleared before the first possible return and set again only on success, so each
  // -1 leaves them at 0.
  if (readcount) *readcount = 0;
  if (writecount) *writecount = 0;
  if (!dz || !dz_in || !dz_out || !out) return -1;

  // Calls at an unchanged level reuse zlib's allocated state. With levels 9, 9, 6 after
  // DeflatingBegin, the first two calls only reset the stream and the third sets it up anew.
  if (dz_ready && level == dz_level) {
    if (deflateReset(dz) != Z_OK) return -1;
  } else {
    if (dz_ready) deflateEnd(dz);
    // The flag drops before the set-up is tried: if deflateInit2 refuses the level, DeflatingEnd
    // must not call deflateEnd on the cleared stream, and the next call must set it up again.
    dz_ready = false;
    memset(dz, 0, sizeof *dz);
    if (deflateInit2(dz, level, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
      return -1;
    dz_ready = true;
    dz_level = level;
  }

  bool werr = false;
  int flush = Z_NO_FLUSH;
  do {
    unsigned n = source_read(src, dz_in, XL_DEFLATE_INBUF);
    nread += n;
    // Only an empty read finishes the stream, so a short piece is no end. Empty input goes
    // straight to Z_FINISH and still yields a valid stream with a final block.
    flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
    dz->next_in = dz_in;
    dz->avail_in = n;
    // A full output buffer may mean that zlib holds more, so deflate is called again until it
    // leaves room; only then may dz_in be overwritten with new input.
    do {
      dz->next_out = dz_out;
      dz->avail_out = XL_DEFLATE_INBUF;
      int r = deflate(dz, flush);
      // Z_BUF_ERROR is let through: it only says that the repeated call had nothing left to do, as
      // when the previous output filled the buffer exactly.
      if (r == Z_STREAM_ERROR) return -1;
      unsigned have = XL_DEFLATE_INBUF - dz->avail_out;
      if (have) {
        if (io_fwrite(dz_out, 1, have, out) != have) {
          werr = true;
          break;
        }
        nwritten += have;
      }
    } while (dz->avail_out == 0);
  } while (!werr && flush != Z_FINISH);

  if (werr) return -1;
  if (readcount) *readcount = nread;
  if (writecount) *writecount = nwritten;
  return 0;
}

// ---------------------------------------------------------------------------
// bzip2 decoder state: from UncompressBZip2Init to UncompressBZip2Close.
// ---------------------------------------------------------------------------
const unsigned kBzInBuf = 8192;
const unsigned kBzOutBuf = 16384;

bz_stream* bz = nullptr;
char* bz_in = nullptr;
char* bz_out = nullptr;

// Bytes that may still be read under a limit, at most `room`.
unsigned limited(long limit, long consumed, unsigned room) {
  // With a limit of 10,000 and room for 8,192, successive calls give 8,192, 1,808 and 0. A limit
  // of zero or less gives 0 at once, which the decoders treat as the end of the input.
  long left = limit - consumed;
  if (left <= 0) return 0;
  return left < (long)room ? (unsigned)left : room;
}

// Moves the input back over bytes read past a stream's end.
void give_back(IO_FILE* in, unsigned unused) {
  // The cast comes before the minus sign because negating an unsigned value would wrap round to a
  // huge forward offset. If 8,192 bytes were read and the stream used 5,000, the file moves back
  // by 3,192.
  if (unused) io_fseek(in, -(long)unused, SEEK_CUR);
}

}  // namespace

int DeflatingBegin() {
  DeflatingEnd();
  // The cleared structure matters to deflateInit2: null allocator fields make zlib use its own
  // allocation functions.
  dz = (z_stream*)io_calloc(1, sizeof(z_stream));
  dz_in = (unsigned char*)io_calloc(XL_DEFLATE_INBUF, 1);
  dz_out = (unsigned char*)io_calloc(XL_DEFLATE_INBUF, 1);
  if (!dz || !dz_in || !dz_out ||
      deflateInit2(dz, 9, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    DeflatingEnd();
    return -1;
  }
  dz_ready = true;
  dz_level = 9;
  return 0;
}

int DeflatingEnd() {
  // deflateEnd must run before the structure is freed, since zlib's inner state is reached only
  // through it.
  if (dz && dz_ready) deflateEnd(dz);
  dz_ready = false;
  io_free(dz);
  io_free(dz_in);
  io_free(dz_out);
  dz = nullptr;
  dz_in = dz_out = nullptr;
  return 0;
}

int Deflating(IO_FILE* in, IO_FILE* out, long* readcount, long* writecount,
              int level, int decrypt, int decryptmode) {
  // A null file would mean a string source to source_read and produce an empty stream with result
  // 0, so it is turned away here.
  if (!in) {
    if (readcount) *readcount = 0;
    if (writecount) *writecount = 0;
    return -1;
  }
  DeflateSource src = {in, nullptr, 0, decrypt & 0xFF, decryptmode};
  return deflate_run(&src, out, readcount, writecount, level);
}

int DeflatingString(const char* text, IO_FILE* out, long* readcount, long* writecount,
                    int level, int decrypt, int decryptmode) {
  // A null text gets length 0 and compresses to a valid stream without content.
  DeflateSource src = {nullptr, text ? text : "", text ? strlen(text) : 0, decrypt & 0xFF,
                       decryptmode};
  return deflate_run(&src, out, readcount, writecount, level);
}

int FileCopy(IO_FILE* src, IO_FILE* dst) {
  if (!src || !dst) return -1;
  char* buf = (char*)io_malloc(XL_FILECOPY_PIECE);
  if (!buf) return -1;
  int result = 0;
  for (;;) {
    unsigned n = io_fread(buf, 1, XL_FILECOPY_PIECE, src);
    if (n == 0) break;
    if (io_fwrite(buf, 1, n, dst) != n) {
      result = -1;
      break;
    }
  }
  io_free(buf);
  return result;
}

int Inflating(IO_FILE* in, IO_FILE* out, char* inbuf, char* window, long limit, long* written) {
  long nwritten = 0;
  if (written) *written = 0;
  if (!in || !out || !inbuf || !window) return XL_INFLATE_BAD;
  memset(inbuf, 0, XL_INFLATE_INBUF);
  memset(window, 0, XL_INFLATE_WINDOW);

  z_stream s;
  memset(&s, 0, sizeof s);
  // The negative value selects raw DEFLATE without header or checksum. The largest window accepts
  // streams made with any smaller one, including the 4,096 bytes used by the compressor above.
  int r = inflateInit2(&s, -MAX_WBITS);
  if (r != Z_OK) return r == Z_MEM_ERROR ? XL_INFLATE_NOMEM : XL_INFLATE_BAD;

  long consumed = 0;
  unsigned filled = 0;      // decoded bytes waiting in the window
  bool need_input = true;   // the last call had room to write, so it wants input
  bool werr = false;
  int result = XL_INFLATE_BAD;

  auto flush_window = [&]() {
    if (!filled) return;
    unsigned put = io_fwrite(window, 1, filled, out);
    nwritten += put;
    if (put != filled) werr = true;
    filled = 0;
  };

  for (;;) {
    // Input is read only when zlib has used up the last piece and left room in the window. After a
    // full window it may still hold decoded bytes, and asking for input then could meet the limit
    // and report a complete stream as truncated.
    if (s.avail_in == 0 && need_input) {
      unsigned want = limited(limit, consumed, XL_INFLATE_INBUF);
      unsigned n = want ? io_fread(inbuf, 1, want, in) : 0;
      if (n == 0) break;  // the input ended before the final block
      consumed += n;
      s.next_in = (Bytef*)inbuf;
      s.avail_in = n;
    }
    // Output gathers in the window over several calls and is written when it is full. Reusing the
    // window afterwards is sound because inflate keeps its own history for back references.
    s.next_out = (Bytef*)window + filled;
    s.avail_out = XL_INFLATE_WINDOW - filled;
    r = inflate(&s, Z_NO_FLUSH);
    filled = XL_INFLATE_WINDOW - s.avail_out;
    need_input = s.avail_out != 0;
    if (r == Z_STREAM_END) {
      give_back(in, s.avail_in);
      result = XL_INFLATE_OK;
      break;
    }
    if (r == Z_MEM_ERROR) {
      result = XL_INFLATE_NOMEM;
      break;
    }
    // Z_BUF_ERROR means no progress was possible with what was at hand; the loop then supplies
    // input or ends when there is none.
    if (r != Z_OK && r != Z_BUF_ERROR) break;  // corrupt data
    if (filled == XL_INFLATE_WINDOW) {
      flush_window();
      if (werr) break;
    }
  }
  // What was decoded is written also when the data turned out corrupt.
  if (!werr) flush_window();
  inflateEnd(&s);
  if (written) *written = nwritten;
  // A failed write outranks the decoder's result, even when the stream itself ended properly.
  return werr ? XL_INFLATE_WRITE : result;
}

int InflatingMem(const char* in, unsigned long inlen, unsigned long hint, unsigned long bound,
                 char** out, unsigned long* outlen) {
  if (!in || !out || !outlen) return XL_INFLATE_BAD;
  *out = nullptr;
  *outlen = 0;
  z_stream s;
  memset(&s, 0, sizeof s);
  int r = inflateInit2(&s, -MAX_WBITS);
  if (r != Z_OK) return r == Z_MEM_ERROR ? XL_INFLATE_NOMEM : XL_INFLATE_BAD;
  // Room for the text and its terminator; grown by halves when the hint
  // was short.
  unsigned long room = hint > 0 && hint <= bound ? hint + 1 : 65536;
  // The extra byte is for the terminator. Hint 1,000 under bound 5,000 gives 1,001 bytes; hint 0
  // under bound 100 starts from 65,536 and is cut to 101. A hint above the bound counts as
  // unknown.
  if (room > bound + 1) room = bound + 1;
  char* buf = (char*)io_malloc(room);
  unsigned long have = 0;
  int result = buf ? XL_INFLATE_BAD : XL_INFLATE_NOMEM;
  s.next_in = (Bytef*)in;
  while (buf) {
    // zlib counts in uInt: the input is handed over in pieces.
    if (s.avail_in == 0) {
      unsigned long rest = inlen - (unsigned long)((const char*)s.next_in - in);
      if (rest == 0) break;  // the input ended before the final block
      s.avail_in = rest > 0x40000000UL ? 0x40000000U : (uInt)rest;
    }
    // Only the terminator's byte is left. Under a bound of 100,000 the buffer grows from 65,536 to
    // 98,304, then to 100,001, and the next time it is full the result is XL_INFLATE_BOUND.
    if (have + 1 >= room) {
      if (room > bound) {
        result = XL_INFLATE_BOUND;
        break;
      }
      unsigned long more = room + room / 2;
      if (more > bound + 1) more = bound + 1;
      // The new pointer is kept apart so that buf is not overwritten with null and can still be
      // freed at the end.
      char* grown = (char*)io_realloc(buf, more);
      if (!grown) {
        result = XL_INFLATE_NOMEM;
        break;
      }
      buf = grown;
      room = more;
    }
    unsigned long space = room - 1 - have;
    s.next_out = (Bytef*)buf + have;
    s.avail_out = space > 0x40000000UL ? 0x40000000U : (uInt)space;
    uInt before = s.avail_out;
    r = inflate(&s, Z_NO_FLUSH);
    have += before - s.avail_out;
    if (r == Z_STREAM_END) {
      result = XL_INFLATE_OK;
      break;
    }
    if (r == Z_MEM_ERROR) {
      result = XL_INFLATE_NOMEM;
      break;
    }
    if (r != Z_OK && r != Z_BUF_ERROR) break;  // corrupt data
    // With input and space both available, another call would fail the same way, so this keeps the
    // loop from running for ever.
    if (r == Z_BUF_ERROR && s.avail_in > 0 && s.avail_out > 0) break;
  }
  inflateEnd(&s);
  if (result != XL_INFLATE_OK) {
    io_free(buf);
    return result;
  }
  buf[have] = 0;
  *out = buf;
  *outlen = have;
  return XL_INFLATE_OK;
}

int UncompressBZip2Init() {
  // Only what is missing is allocated, so a repeated call keeps the existing buffers and a call
  // after a partial failure fills the gaps.
  if (!bz) bz = (bz_stream*)io_calloc(1, sizeof(bz_stream));
  if (!bz_in) bz_in = (char*)io_calloc(kBzInBuf, 1);
  if (!bz_out) bz_out = (char*)io_calloc(kBzOutBuf, 1);
  return bz && bz_in && bz_out ? 0 : -1;
}

int UncompressBZip2(IO_FILE* in, IO_FILE* out, long limit, long* written) {
  long nwritten = 0;
  if (written) *written = 0;
  if (!bz || !bz_in || !bz_out || !in || !out) return -1;
  // Clearing selects libbz2's default allocator and also drops the unread input count left by an
  // earlier stream, which would otherwise be taken for new input.
  memset(bz, 0, sizeof *bz);
  if (BZ2_bzDecompressInit(bz, 0, 0) != BZ_OK) return -1;

  long consumed = 0;
  bool need_input = true;
  int result = -1;
  for (;;) {
    // libbz2 decodes whole blocks, so one piece of input can fill bz_out many times: 100,000
    // decoded bytes leave as six full buffers and one of 1,696. Until a call leaves room, no new
    // input is asked for.
    if (bz->avail_in == 0 && need_input) {
      unsigned want = limited(limit, consumed, kBzInBuf);
      unsigned n = want ? io_fread(bz_in, 1, want, in) : 0;
      if (n == 0) break;  // truncated stream
      consumed += n;
      bz->next_in = bz_in;
      bz->avail_in = n;
    }
    bz->next_out = bz_out;
    bz->avail_out = kBzOutBuf;
    int r = BZ2_bzDecompress(bz);
    unsigned have = kBzOutBuf - bz->avail_out;
    need_input = bz->avail_out != 0;
    // Output is written before the decoder's result is looked at, so bytes decoded ahead of an
    // error still reach the file and the count. A short write leaves the result at -1 even at the
    // stream's end.
    if (have) {
      unsigned put = io_fwrite(bz_out, 1, have, out);
      nwritten += put;
      if (put != have) break;
    }
    if (r == BZ_STREAM_END) {
      give_back(in, bz->avail_in);
      result = 0;
      break;
    }
    if (r != BZ_OK) break;  // wrong magic, CRC or data
  }
  // This releases what libbz2 allocated for one stream; the structure and both buffers stay for
  // the next call until UncompressBZip2Close.
  BZ2_bzDecompressEnd(bz);
  if (written) *written = nwritten;
  return result;
}

int UncompressBZip2Close() {
  io_free(bz);
  io_free(bz_in);
  io_free(bz_out);
  bz = nullptr;
  bz_in = bz_out = nullptr;
  return 0;
}

long lumindex3_fgvinflate(const char* src, const char* dst, long offset, long limit) {
  char* inbuf = (char*)io_malloc(XL_INFLATE_INBUF);
  char* window = (char*)io_malloc(XL_INFLATE_WINDOW);
  IO_FILE* in = inbuf && window ? io_fopen(src, "rb", 0) : nullptr;
  // The target is opened only once the source is open, so a missing source neither creates nor
  // empties dst.
  IO_FILE* out = in ? io_fopen(dst, "wb", 0) : nullptr;
  long written = 0;
  bool ok = out && offset >= 0 && io_fseek(in, offset, SEEK_SET) == 0 &&
            Inflating(in, out, inbuf, window, limit, &written) == XL_INFLATE_OK;
  // Both files are closed whatever happened before, and a failed close turns success into -1,
  // since buffered output may fail to be written only then.
  if (in && io_fclose(in) != 0) ok = false;
  if (out && io_fclose(out) != 0) ok = false;
  io_free(inbuf);
  io_free(window);
  return ok ? written : -1;
}
