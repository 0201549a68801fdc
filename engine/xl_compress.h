// Compression wrappers of the document engine: the thin layer between the
// engine's IO_FILE handles and zlib (raw DEFLATE) and libbz2 (bzip2 streams).
// A file-to-file compressor with an optional one-byte transformation, an
// inflater with caller-owned buffers and a byte limit on its input, a bzip2
// stream decoder, a plain copy, and one routine inflating a file segment into
// a new file. Relies on engine/platform/xl_io.h and xl_mem.h.
// Single-threaded: one compressor and one bzip2 decoder state per process.
#ifndef XT_ENGINE_XL_COMPRESS_H
#define XT_ENGINE_XL_COMPRESS_H

struct IO_FILE;

enum {
  XL_DEFLATE_INBUF = 8192,     // compressor input and output pieces
  XL_INFLATE_INBUF = 8192,     // caller's input buffer of Inflating
  XL_INFLATE_WINDOW = 16384,   // caller's window buffer of Inflating
  XL_FILECOPY_PIECE = 32000,   // pieces of FileCopy
  XL_DEFLATE_KEEPLINES = 10,   // transformation mode that keeps line feeds
};

// Results of Inflating.
enum {
  XL_INFLATE_OK = 0,
  XL_INFLATE_NOMEM = 1,   // the decoder ran out of memory
  XL_INFLATE_BAD = 2,     // corrupt, unsupported or truncated data
  XL_INFLATE_WRITE = 5,   // writing to the output failed
  XL_INFLATE_BOUND = 6,   // InflatingMem: the output would pass its bound
};

// Allocates and clears the compressor's buffers; 0, or -1 when memory runs
// out (nothing stays allocated). Calling it again starts afresh.
int DeflatingBegin();
// Frees whatever the compressor holds; 0. Safe without DeflatingBegin.
int DeflatingEnd();

// Compresses the rest of `in` into `out` (at its position) as one raw DEFLATE
// stream (4,096-byte window, final block flagged). A non-zero `decrypt` is
// XORed into every input byte; in mode XL_DEFLATE_KEEPLINES a line feed and a
// byte that would become one keep their value. *readcount gets the bytes read
// (before transformation), *writecount the bytes written. 0, or -1 with both
// counts 0 when writing failed, the level is invalid or DeflatingBegin is
// missing.
int Deflating(IO_FILE* in, IO_FILE* out, long* readcount, long* writecount,
              int level, int decrypt, int decryptmode);
// The same with a NUL-terminated string as input; a string of any length is
// delivered to the compressor in pieces of at most 8,192 bytes.
int DeflatingString(const char* text, IO_FILE* out, long* readcount, long* writecount,
                    int level, int decrypt, int decryptmode);

// Copies the rest of `src` to `dst` in pieces of up to 32,000 bytes. 0 at the
// end of the input (a read error counts as the end); -1 when a piece cannot
// be written or the buffer cannot be allocated.
int FileCopy(IO_FILE* src, IO_FILE* dst);

// Inflates one raw DEFLATE stream from the position of `in`, reading at most
// `limit` bytes of it, into `out`. `inbuf` holds XL_INFLATE_INBUF bytes and
// `window` XL_INFLATE_WINDOW bytes (both the caller's, cleared here). Input
// read past the stream's end is given back (seek). *written is set to the
// bytes written in every case. Returns an XL_INFLATE_* result; input ending
// before the final block counts as corrupt.
int Inflating(IO_FILE* in, IO_FILE* out, char* inbuf, char* window, long limit, long* written);

// Inflates one raw DEFLATE stream held in memory (`inlen` bytes; input after
// the stream's end is ignored) into a buffer of io_malloc handed to *out,
// with a NUL after its *outlen bytes. `hint` is the expected length (0 when
// unknown). Output beyond `bound` bytes stops the decoding: XL_INFLATE_BOUND,
// nothing handed out. Returns an XL_INFLATE_* result; only XL_INFLATE_OK
// hands out a buffer, which the caller frees with io_free.
int InflatingMem(const char* in, unsigned long inlen, unsigned long hint, unsigned long bound,
                 char** out, unsigned long* outlen);

// Allocates the bzip2 decoder's tables and buffers; 0, or -1 when memory
// runs out (what was allocated stays until UncompressBZip2Close).
int UncompressBZip2Init();
// Decodes one bzip2 stream from the position of `in`, reading at most
// `limit` bytes, into `out`. 0 with *written set, or -1 for a bad header,
// block magic or CRC, truncated input, an output failure or a missing Init.
int UncompressBZip2(IO_FILE* in, IO_FILE* out, long limit, long* written);
// Frees the decoder's tables and buffers; 0. Safe without Init.
int UncompressBZip2Close();

// Inflates the stream at `offset` of file `src` (at most `limit` bytes of
// input) into a new file `dst`. The bytes written, or -1 on any failure; all
// files are closed and all buffers freed in every case.
long lumindex3_fgvinflate(const char* src, const char* dst, long offset, long limit);

#endif
