// Full-text index readers, block-compressed record files. Temporary files
// are made only by this process (created exclusively, mode 0600) and an
// existing one is taken only when it is a regular file of our own user, so
// a shared temporary folder cannot plant a block or redirect a write.
// Relies on CIOFile, TvkMem/TvkFil and TavorinZip of the class library.
#include "SearchEngine/IndexReader/CompressedReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libdeflate.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/TavorinZip.h"
#include "TavorinClassLib/TavorinToolbox/TvkIO.h"

namespace {

const uint32_t kCompressedBits = 0xC0000000u;
const uint32_t kSizeBits = 0x3FFFFFFFu;

size_t g_memoryBlockLimit = TVK_BLOCK_MEMORY_LIMIT;

// An output stream into a malloc'd buffer that grows up to a limit; a write
// past the limit is short, which makes the container report a failure.
class GrowingSink : public TvkIO {
 public:
  GrowingSink(size_t limit, size_t first) : m_limit(limit), m_first(first < 65536 ? 65536 : first) {}
  ~GrowingSink() { free(m_buf); }
  int getChar() override { return -1; }
  int ungetChar(int) override { return -1; }
  int putChar(int c) override {
    unsigned char b = static_cast<unsigned char>(c);
    return writeBuf(&b, 1, 1) == 1 ? c : -1;
  }
  int readBuf(void*, int, int) override { return 0; }
  int writeBuf(void* buf, int size, int n) override {
    if (!buf || size <= 0 || n <= 0) return 0;
    size_t want = static_cast<size_t>(size) * static_cast<size_t>(n);
    if (want > m_limit - m_fill) return 0;
    if (m_fill + want > m_cap) {
      size_t cap = m_cap ? m_cap : m_first;
      while (cap < m_fill + want) cap *= 2;
      if (cap > m_limit) cap = m_limit;
      void* p = realloc(m_buf, cap);
      if (!p) return 0;
      m_buf = static_cast<unsigned char*>(p);
      m_cap = cap;
    }
    memcpy(m_buf + m_fill, buf, want);
    m_fill += want;
    return n;
  }
  long long Length(bool capacity) override { return static_cast<long long>(capacity ? m_limit : m_fill); }
  void Rewind() override {}
  int Eof() override { return 1; }
  size_t Fill() const { return m_fill; }
  // Hands the buffer over (null when nothing was written).
  unsigned char* Release() {
    unsigned char* p = m_buf;
    m_buf = nullptr;
    m_fill = m_cap = 0;
    return p;
  }

 private:
  size_t m_limit;
  size_t m_first;  // the first allocation
  unsigned char* m_buf = nullptr;
  size_t m_fill = 0;
  size_t m_cap = 0;
};

// The one DEFLATE decompressor of the process (the readers run on one
// thread at a time; the lock only guards against a second one).
std::mutex g_inflaterLock;
libdeflate_decompressor* g_inflater = nullptr;

enum Unpacked { kUnpacked, kNoRoom, kDamaged };

// A "GZi" container (signature, level byte, raw DEFLATE) unpacked in one
// pass into out (room bytes): what the class library's container gives, at
// the speed of a whole-buffer decompressor. *size gets the bytes written.
// Bytes after the end of the DEFLATE data are ignored, as there.
Unpacked inflate_gzi(const unsigned char* in, size_t n, unsigned char* out, size_t room, size_t* size) {
  *size = 0;
  if (n < 4) return kDamaged;
  std::lock_guard<std::mutex> hold(g_inflaterLock);
  if (!g_inflater) g_inflater = libdeflate_alloc_decompressor();
  if (!g_inflater) return kDamaged;
  size_t used = 0, got = 0;
  libdeflate_result r = libdeflate_deflate_decompress_ex(g_inflater, in + 4, n - 4, out, room, &used, &got);
  if (r == LIBDEFLATE_INSUFFICIENT_SPACE) return kNoRoom;
  if (r != LIBDEFLATE_SUCCESS) return kDamaged;
  *size = got;
  return kUnpacked;
}

bool is_gzi(const unsigned char* in, size_t n) { return n >= 4 && in[0] == 'G' && in[1] == 'Z' && in[2] == 'i'; }

// A container unpacked into out (room bytes): "GZi" in one pass, bzip2
// through the class library's container.
Unpacked unpack(const unsigned char* in, size_t n, unsigned char* out, size_t room, size_t* size) {
  if (is_gzi(in, n)) return inflate_gzi(in, n, out, room, size);
  *size = 0;
  TvkMem src(const_cast<unsigned char*>(in), 0, static_cast<unsigned int>(n), true);
  TvkMem dst(out, 0, static_cast<unsigned int>(room), false);
  TavorinZip zip;
  if (zip.Unzip(&src, &dst) != 0) return kNoRoom;  // the file way decides
  *size = static_cast<size_t>(dst.Length(false));
  return kUnpacked;
}

}  // namespace

size_t ACompressedFlatIndexReader::SetMemoryBlockLimit(size_t bytes) {
  size_t old = g_memoryBlockLimit;
  g_memoryBlockLimit = bytes;
  return old;
}

size_t ACompressedFlatIndexReader::MemoryBlockLimit() { return g_memoryBlockLimit; }

// The whole block unpacked into one buffer that becomes the cache, when its
// content stays within the memory limit: 1 done, 0 not (the index file is
// positioned at the block again). A short read of a plain block throws.
int ACompressedFlatIndexReader::UnzipToMemory(uint32_t offset, bool compressed, uint32_t stored,
                                               int* size) {
  size_t limit = g_memoryBlockLimit;
  if (limit == 0) return 0;
  if (limit > static_cast<size_t>(INT_MAX)) limit = INT_MAX;
  if (stored > limit) return 0;
  if (!compressed) {
    if (stored > limit) return 0;
    unsigned char* buf = static_cast<unsigned char*>(malloc(stored ? stored : 1));
    if (!buf) return 0;
    if (stored > 0 && ReadAt(buf, stored, offset) != stored) {
      free(buf);
      TVK_INDEX_FAIL();
    }
    free(m_cache);
    m_cache = buf;
    *size = static_cast<int>(stored);
    return 1;
  }
  // The stored bytes come in with one read rather than through the file's
  // small buffer; a short read fails the container like damaged data.
  std::vector<unsigned char> stage;
  try {
    stage.resize(stored ? stored : 1);
  } catch (const std::bad_alloc&) {
    return SeekIndex(offset, SEEK_SET) != 0 ? -1 : 0;
  }
  size_t got = stored > 0 ? ReadAt(stage.data(), stored, offset) : 0;
  if (got == stored && is_gzi(stage.data(), got)) {
    // Unpacked straight into the block's buffer. DEFLATE rarely packs these
    // records below a quarter: a room of eight times the stored size mostly
    // suffices, and pages never written cost nothing; else the limit.
    size_t room = static_cast<size_t>(stored) * 8;
    if (room < 65536) room = 65536;
    for (;;) {
      if (room > limit) room = limit;
      unsigned char* buf = static_cast<unsigned char*>(malloc(room ? room : 1));
      if (!buf) break;
      size_t size_out = 0;
      Unpacked r = inflate_gzi(stage.data(), got, buf, room, &size_out);
      if (r == kUnpacked) {
        if (void* fit = realloc(buf, size_out ? size_out : 1)) buf = static_cast<unsigned char*>(fit);
        free(m_cache);
        m_cache = buf;
        *size = static_cast<int>(size_out);
        return 1;
      }
      free(buf);
      if (r != kNoRoom || room >= limit) break;
      room = limit;
    }
    // Too big for the limit, or damaged: the file way decides.
    if (SeekIndex(offset, SEEK_SET) != 0) return -1;
    return 0;
  }
  // DEFLATE rarely packs these records below a quarter: starting near the
  // likely size spares most of the growing copies.
  size_t guess = static_cast<size_t>(stored) * 4;
  GrowingSink out(limit, guess < limit ? guess : limit);
  TvkMem in(stage.data(), 0, static_cast<unsigned int>(got), true);
  TavorinZip zip;
  if (got != stored || zip.Unzip(&in, &out) != 0) {
    // Too big for the limit, or damaged: the file way decides.
    if (SeekIndex(offset, SEEK_SET) != 0) return -1;
    return 0;
  }
  *size = static_cast<int>(out.Fill());
  if (out.Fill() > 0) {
    free(m_cache);
    m_cache = out.Release();
  }
  return 1;
}

ACompressedFlatIndexReader::ACompressedFlatIndexReader(int block)
    : m_cache(nullptr), m_cacheCount(0), m_cachePos(0), m_blockCount(0), m_blockPos(0) {
  if (block != 0) GenTempFileName(block, false);
}

ACompressedFlatIndexReader::~ACompressedFlatIndexReader() { ReleaseResult(); }

void ACompressedFlatIndexReader::FreeBlock() {
  if (m_tempFile.IsOpened()) m_tempFile.Close();
  // Only a file this reader made or took is ours to delete.
  if (m_tempUsed) DeleteTempFile();
  m_tempUsed = false;
  if (m_shared) m_shared.reset();
  else free(m_cache);
  m_cache = nullptr;
  m_cacheCount = m_cachePos = m_blockCount = m_blockPos = 0;
}

void ACompressedFlatIndexReader::Init(int block) {
  FreeBlock();
  m_tempFileName[0] = 0;
  if (block != 0) GenTempFileName(block, false);
}

void ACompressedFlatIndexReader::ReleaseResult() {
  CloseIndex();
  FreeBlock();
}

int ACompressedFlatIndexReader::GenTempFileName(int64_t block, bool withPid) {
  if (block < 1 || block > INT_MAX) TVK_INDEX_FAIL();
  char suffix[16];
  snprintf(suffix, sizeof suffix, "%x", static_cast<unsigned>(block));
  return AIndexReader::GenTempFileName(suffix, withPid);
}

int ACompressedFlatIndexReader::OpenTempForReading() {
  try {
    m_tempFile.OpenA(m_tempFileName, "rb");
  } catch (char* text) {
    delete[] text;
    return -1;
  }
  return 0;
}

int ACompressedFlatIndexReader::TakeExistingTemp(long long* size) {
  struct stat st;
  if (lstat(m_tempFileName, &st) != 0) return errno == ENOENT ? 0 : -1;
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) return -1;
  if (OpenTempForReading() != 0) return -1;
  m_tempUsed = true;
  *size = st.st_size;
  return 1;
}

int ACompressedFlatIndexReader::UnzipBlock(uint32_t offset, uint32_t lengthWord, int* size) {
  int recLen = GetRecLen();
  if (!size || !m_cache || recLen <= 0) return -1;
  *size = 0;
  bool compressed = (lengthWord & kCompressedBits) != 0;
  uint32_t stored = lengthWord & kSizeBits;
  uint32_t cacheBytes = static_cast<uint32_t>(recLen) * TVK_BLOCK_CACHE_RECORDS;

  if (!compressed && stored <= cacheBytes) {
    if (stored > 0 && ReadAt(m_cache, stored, offset) != stored) TVK_INDEX_FAIL();
    *size = static_cast<int>(stored);
    return 0;
  }
  if (compressed && stored <= static_cast<uint32_t>(recLen) * TVK_BLOCK_STAGE_FACTOR) {
    std::vector<unsigned char> stage(stored ? stored : 1);
    if (stored > 0 && ReadAt(stage.data(), stored, offset) != stored) TVK_INDEX_FAIL();
    size_t unpacked = 0;
    if (unpack(stage.data(), stored, m_cache, cacheBytes, &unpacked) == kUnpacked) {
      *size = static_cast<int>(unpacked);
      return 0;
    }
    // Too big for the cache (or not unpackable here): try the file way.
    if (SeekIndex(offset, SEEK_SET) != 0) return -1;
  }

  // Blocks unpacked into the cache above need no temporary name.
  GenTempFileName(static_cast<int64_t>(offset), false);
  if (!m_tempFileName[0]) return -1;
  long long tempSize = 0;
  int taken = TakeExistingTemp(&tempSize);
  if (taken == 0 || taken < 0) {
    GenTempFileName(static_cast<int64_t>(offset), true);
    taken = TakeExistingTemp(&tempSize);
    if (taken < 0) return -1;
  }
  if (taken == 0) {
    // Below the memory limit the block need not touch the disk.
    int r = UnzipToMemory(offset, compressed, stored, size);
    if (r != 0) return r > 0 ? 0 : -1;
  }
  if (taken == 0) {
    // The file way reads the block through the file's stream.
    if (SeekIndex(offset, SEEK_SET) != 0) return -1;
    int fd = open(m_tempFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    m_tempUsed = true;
    FILE* stream = fdopen(fd, "wb");
    if (!stream) {
      close(fd);
      unlink(m_tempFileName);
      return -1;
    }
    m_tempFile.Attach(stream);
    long long written = 0;
    bool failed = false;
    if (!compressed) {
      uint32_t left = stored;
      while (left > 0 && !failed) {
        uint32_t piece = left < cacheBytes ? left : cacheBytes;
        size_t got = ReadIndex(m_cache, 1, piece);
        if (got == 0 || m_tempFile.Write(m_cache, 1, got) != got) failed = true;
        left -= static_cast<uint32_t>(got);
        written += static_cast<long long>(got);
      }
    } else {
      TvkFil in(GetFile(), static_cast<long long>(stored));
      TvkFil out(&m_tempFile, 0);
      TavorinZip zip;
      // A container that fails on the way to the file would leave a partial
      // block that reads as records of the wrong content: refuse it.
      if (zip.Unzip(&in, &out) != 0) failed = true;
      written = out.Length(false);
    }
    bool closed = m_tempFile.Close() == 0;
    if (failed || !closed) {
      unlink(m_tempFileName);
      if (!compressed && failed) TVK_INDEX_FAIL();
      return -1;
    }
    tempSize = written;
    int r = OpenTempForReading();
    if (r != 0) return r;
  }
  if (tempSize < 0 || tempSize > INT_MAX) return -1;
  *size = static_cast<int>(tempSize);
  return 0;
}

int ACompressedFlatIndexReader::Load(uint32_t offset, uint32_t lengthWord, int, int) {
  int recLen = GetRecLen();
  if (lengthWord == 0 || recLen <= 0) TVK_INDEX_FAIL();
  m_cacheCount = m_cachePos = m_blockCount = m_blockPos = 0;
  // The stored bytes are read where they stand; only the file way below
  // moves the file's stream there.
  if (!IsOpen()) TVK_INDEX_FAIL();
  // Only a block still held is freed here: the temporary name Init prepared
  // may be a block someone unpacked before, to be taken as it is.
  if (m_cache || m_tempFile.IsOpened()) FreeBlock();
  TvkBlockRef kept = m_lease ? TvkIndexFilePool::FindBlock(m_lease, offset, lengthWord) : nullptr;
  if (kept && kept->size % static_cast<size_t>(recLen) == 0) {
    // Unpacked before from this same file; only read from here on.
    m_shared = kept;
    m_cache = const_cast<unsigned char*>(kept->bytes);
    m_cacheCount = m_blockCount = static_cast<int>(kept->size / static_cast<size_t>(recLen));
    return m_blockCount;
  }
  m_cache = static_cast<unsigned char*>(malloc(static_cast<size_t>(recLen) * TVK_BLOCK_CACHE_RECORDS));
  if (!m_cache) return -1;
  int size = 0;
  int r = UnzipBlock(offset, lengthWord, &size);
  if (r != 0) {
    FreeBlock();
    return r;
  }
  if (size % recLen != 0) {
    FreeBlock();
    TVK_INDEX_FAIL();
  }
  int count = size / recLen;
  if (!m_tempFile.IsOpened()) {
    // The whole block is in memory: the cache, or the buffer that replaced it.
    m_cacheCount = m_blockCount = count;
    if (m_lease) TvkIndexFilePool::KeepBlock(m_lease, offset, lengthWord, ShareLoaded());
  } else if (count > TVK_BLOCK_CACHE_RECORDS) {
    size_t want = static_cast<size_t>(TVK_BLOCK_CACHE_RECORDS);
    if (m_tempFile.Read(m_cache, recLen, want) != want) {
      FreeBlock();
      return -1;
    }
    m_cacheCount = TVK_BLOCK_CACHE_RECORDS;
  } else {
    size_t want = static_cast<size_t>(count);
    bool ok = count == 0 || m_tempFile.Read(m_cache, recLen, want) == want;
    m_tempFile.Close();
    DeleteTempFile();
    m_tempUsed = false;
    if (!ok) {
      FreeBlock();
      return -1;
    }
    m_cacheCount = count;
  }
  m_blockCount = count;
  return count;
}

int ACompressedFlatIndexReader::PreFetchCache() {
  int remaining = m_blockCount - m_blockPos;
  int recLen = GetRecLen();
  if (remaining <= 0 || !m_cache || !m_tempFile.IsOpened() || recLen <= 0) return -1;
  int n = remaining < TVK_BLOCK_CACHE_RECORDS ? remaining : TVK_BLOCK_CACHE_RECORDS;
  if (m_tempFile.Read(m_cache, recLen, n) != static_cast<size_t>(n)) return -1;
  m_cacheCount = n;
  m_cachePos = 0;
  return 0;
}

const unsigned char* ACompressedFlatIndexReader::NextRun(int most, int* count) {
  *count = 0;
  if (!IsLoaded() || most <= 0 || m_blockPos >= m_blockCount) return nullptr;
  if (m_cachePos >= m_cacheCount && PreFetchCache() < 0) return nullptr;
  int n = m_cacheCount - m_cachePos;
  if (n > m_blockCount - m_blockPos) n = m_blockCount - m_blockPos;
  if (n > most) n = most;
  const unsigned char* run = m_cache + static_cast<size_t>(m_cachePos) * GetRecLen();
  m_cachePos += n;
  m_blockPos += n;
  *count = n;
  return run;
}

TvkBlockRef ACompressedFlatIndexReader::ShareLoaded() {
  if (!m_cache || m_tempFile.IsOpened() || m_cacheCount != m_blockCount || m_blockCount <= 0) return nullptr;
  if (!m_shared) {
    size_t bytes = static_cast<size_t>(m_blockCount) * static_cast<size_t>(GetRecLen());
    // A small block sits in the whole cache: keep only its records.
    if (void* fit = realloc(m_cache, bytes)) m_cache = static_cast<unsigned char*>(fit);
    try {
      m_shared = std::make_shared<const TvkUnpackedBlock>(m_cache, bytes);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return m_shared;
}

TvkBlockRef ACompressedFlatIndexReader::ReleaseBlock(int* count) {
  *count = 0;
  TvkBlockRef block = ShareLoaded();
  if (!block) return nullptr;
  *count = m_blockCount;
  m_shared.reset();
  m_cache = nullptr;
  m_cacheCount = m_cachePos = m_blockCount = m_blockPos = 0;
  return block;
}

int ACompressedFlatIndexReader::SkipNRec(int n) {
  if (n < 0 || !IsLoaded() || n > m_blockCount - m_blockPos) TVK_INDEX_FAIL();
  int recLen = GetRecLen();
  if (m_cacheCount - m_cachePos >= n) {
    m_cachePos += n;
    m_blockPos += n;
  } else {
    int left = n - (m_cacheCount - m_cachePos);
    m_blockPos += m_cacheCount - m_cachePos;
    m_cachePos = m_cacheCount;
    while (left > 0) {
      int piece = left < TVK_BLOCK_CACHE_RECORDS ? left : TVK_BLOCK_CACHE_RECORDS;
      if (!m_tempFile.IsOpened() || m_tempFile.Read(m_cache, recLen, piece) != static_cast<size_t>(piece))
        return -1;
      m_cacheCount = m_cachePos = piece;
      m_blockPos += piece;
      left -= piece;
    }
  }
  if (m_cachePos >= m_cacheCount && m_blockPos < m_blockCount && PreFetchCache() < 0) return -1;
  return 0;
}

const unsigned char* ACompressedFlatIndexReader::GetNextRec(int skip) {
  if (skip < 0) TVK_INDEX_FAIL();
  if (static_cast<long long>(m_blockPos) + skip >= m_blockCount) {
    m_blockPos = m_blockCount;
    m_cachePos = m_cacheCount;
    return nullptr;
  }
  if (skip > 0 && SkipNRec(skip) < 0) return nullptr;
  if (m_cachePos >= m_cacheCount && PreFetchCache() < 0) return nullptr;
  const unsigned char* rec = m_cache + static_cast<size_t>(m_cachePos) * GetRecLen();
  m_cachePos++;
  m_blockPos++;
  return rec;
}

int ACompressedFlatIndexReader::ReadNthRec(void* buffer, int n) {
  if (!IsLoaded() || n < 0 || n > m_blockCount - m_blockPos) TVK_INDEX_FAIL();
  if (n > 0 && SkipNRec(n) != 0) return 0;
  return ReadNextRec(buffer);
}

int ACompressedFlatIndexReader::ReadNextNRec(void* buffer, int n) {
  if (!buffer || !IsLoaded() || n < 0) TVK_INDEX_FAIL();
  unsigned char* out = static_cast<unsigned char*>(buffer);
  int recLen = GetRecLen();
  int done = 0;
  while (done < n) {
    if (ReadNextRec(out) < recLen) break;
    out += recLen;
    done++;
  }
  return done;
}
