// Compression container of the class library and its codec wrappers. A
// container is either "GZi", a level byte (1-9) and raw DEFLATE data (16 KB
// window, no header, no checksum), or a standard bzip2 stream ("BZh...").
// Everything reads from and writes to TvkIO streams (TvkIO.h); the codecs are
// zlib and libbz2. No operation throws; failures are the results below.
#ifndef TAVORINTOOLBOX_TAVORINZIP_H
#define TAVORINTOOLBOX_TAVORINZIP_H

#include "TavorinClassLib/TavorinToolbox/TvkIO.h"

// Modes of Zip and of the explicit Unzip.
enum zipmodes {
  ZIP_STORE = 0,     // plain copy, no header
  ZIP_GZI = 1,       // "GZi", level byte, raw DEFLATE
  ZIP_DEFLATE = 2,   // raw DEFLATE without the header
  ZIP_BZIP = 3,      // bzip2 stream (work factor 30)
  ZIP_RESERVED = 4,  // not available
  ZIP_BZIP2 = 5      // bzip2 stream (default work factor)
};

// Results besides 0 and -1.
enum {
  TVKZIP_ERR_MODE = -124,       // running-key output, or a mode that cannot be read
  TVKZIP_ERR_SIGNATURE = -125,  // neither "GZi" nor "BZh"
  TVKZIP_ERR_RESERVED = -126    // Zip mode 4
};

// Results of TvkGzipInflate::Inflate.
enum { INFL_OK = 0, INFL_MEMORY = 1, INFL_BADDATA = 2, INFL_SHORTWRITE = 5 };

class TvkGzipInflate {
public:
  // Raw DEFLATE from in (at most limit bytes) into out; *written gets the
  // bytes written. 0, 1 memory, 2 bad or truncated data, 5 short write.
  int Inflate(TvkIO* in, TvkIO* out, int limit, int* written);

private:
  bool m_shortWrite = false;
};

class TvkGzipDeflate {
public:
  TvkGzipDeflate();
  ~TvkGzipDeflate();
  int DeflateInit();   // -1 when memory runs out, else 0
  // All of in (or the text) into out as raw DEFLATE at the level; 0 with
  // both counts, or -1 with both counts 0.
  int Deflate(TvkIO* in, TvkIO* out, int* read, int* written, int level);
  int DeflateString(char* text, TvkIO* out, int* read, int* written, int level);
  int DeflateClose();

private:
  int Run(TvkIO* in, const char* text, TvkIO* out, int* read, int* written, int level);
  unsigned char* m_in;
  unsigned char* m_out;
};

class TvkBzip2Compress {
public:
  TvkBzip2Compress();
  ~TvkBzip2Compress();
  int CompressInit(int blockSize);
  int Compress(TvkIO* in, TvkIO* out, int* read, int* written);
  int CompressClose();

private:
  int m_blockSize;
  unsigned char* m_in;
  unsigned char* m_out;
};

class TvkBzip2Decompress {
public:
  TvkBzip2Decompress();
  ~TvkBzip2Decompress();
  int DecompressInit();
  // At most length bytes of in into out; 0 at the stream's end, else -1.
  int Decompress(TvkIO* in, TvkIO* out, int length, int* written);
  int DecompressClose();

private:
  unsigned char* m_in;
  unsigned char* m_out;
};

class TavorinZip {
public:
  TavorinZip();
  virtual ~TavorinZip();

  // Detects the container by its first bytes and unpacks the rest of in
  // into out: 0, -124 running-key output, -125 unknown signature, else the
  // codec's result (DEFLATE 1, 2 or 5; bzip2 -1). What was written before a
  // failure stays in out.
  int Unzip(TvkIO* in, TvkIO* out);
  int Unzip(TvkIO* in, TvkIO* out, zipmodes mode);
  // Packs all of in (Length(true)) by the mode; level 1-9 is the DEFLATE
  // level or the bzip2 block size. 0, -1, -124 or -126.
  int Zip(TvkIO* in, TvkIO* out, zipmodes mode, int level);

  int AnalyzeInput(TvkIO* in, bool* bzip2);
  int Gzip(TvkIO* in, TvkIO* out, int level, bool header);
  int Gunzip(TvkIO* in, TvkIO* out, bool header);
  int Bzip(TvkIO* in, TvkIO* out, int level);
  int Bunzip(TvkIO* in, TvkIO* out);
  int Bzip2(TvkIO* in, TvkIO* out, int level);
  int Bunzip2(TvkIO* in, TvkIO* out);
  int InitBz2(int inSize, int outSize);

private:
  int Store(TvkIO* in, TvkIO* out);
  unsigned char* m_inBuf;
  int m_inSize;
  unsigned char* m_outBuf;
  int m_outSize;
  bool m_allocated;
};

#endif
