// Full-text index readers, block-compressed record files. Temporary files
// are made only by this process (created exclusively, mode 0600) and an
// existing one is taken only when it is a regular file of our own user, so
// a shared temporary folder cannot plant a block or redirect a write.
// Relies on CIOFile, TvkMem/TvkFil and TavorinZip of the class library.
#include "SearchEngine/IndexReader/CompressedReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/TavorinZip.h"
#include "TavorinClassLib/TavorinToolbox/TvkIO.h"

namespace {

const uint32_t kCompressedBits = 0xC0000000u;
const uint32_t kSizeBits = 0x3FFFFFFFu;

}  // namespace

ACompressedFlatIndexReader::ACompressedFlatIndexReader(int block)
    : m_cache(nullptr), m_cacheCount(0), m_cachePos(0), m_blockCount(0), m_blockPos(0) {
  if (block != 0) GenTempFileName(block, false);
}

ACompressedFlatIndexReader::~ACompressedFlatIndexReader() { ReleaseResult(); }

void ACompressedFlatIndexReader::FreeBlock() {
  if (m_tempFile.IsOpened()) m_tempFile.Close();
  DeleteTempFile();
  free(m_cache);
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
  *size = st.st_size;
  return 1;
}

int ACompressedFlatIndexReader::UnzipBlock(uint32_t offset, uint32_t lengthWord, int* size) {
  int recLen = GetRecLen();
  if (!size || !m_cache || recLen <= 0) return -1;
  *size = 0;
  GenTempFileName(static_cast<int64_t>(offset), false);
  if (!m_tempFileName[0]) return -1;
  bool compressed = (lengthWord & kCompressedBits) != 0;
  uint32_t stored = lengthWord & kSizeBits;
  uint32_t cacheBytes = static_cast<uint32_t>(recLen) * TVK_BLOCK_CACHE_RECORDS;

  if (!compressed && stored <= cacheBytes) {
    if (stored > 0 && ReadIndex(m_cache, 1, stored) != stored) TVK_INDEX_FAIL();
    *size = static_cast<int>(stored);
    return 0;
  }
  if (compressed && stored <= static_cast<uint32_t>(recLen) * TVK_BLOCK_STAGE_FACTOR) {
    std::vector<unsigned char> stage(stored ? stored : 1);
    if (stored > 0 && ReadIndex(stage.data(), 1, stored) != stored) TVK_INDEX_FAIL();
    TvkMem in(stage.data(), 0, stored, true);
    TvkMem out(m_cache, 0, cacheBytes, false);
    TavorinZip zip;
    if (zip.Unzip(&in, &out) == 0) {
      *size = static_cast<int>(out.Length(false));
      return 0;
    }
    // Too big for the cache (or not unpackable here): try the file way.
    if (SeekIndex(offset, SEEK_SET) != 0) return -1;
  }

  long long tempSize = 0;
  int taken = TakeExistingTemp(&tempSize);
  if (taken == 0 || taken < 0) {
    GenTempFileName(static_cast<int64_t>(offset), true);
    taken = TakeExistingTemp(&tempSize);
    if (taken < 0) return -1;
  }
  if (taken == 0) {
    int fd = open(m_tempFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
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
  if (SeekIndex(offset, SEEK_SET) != 0) return -1;
  // Only a block still held is freed here: the temporary name Init prepared
  // may be a block someone unpacked before, to be taken as it is.
  if (m_cache || m_tempFile.IsOpened()) FreeBlock();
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
  if (count > TVK_BLOCK_CACHE_RECORDS) {
    size_t want = static_cast<size_t>(TVK_BLOCK_CACHE_RECORDS);
    if (m_tempFile.Read(m_cache, recLen, want) != want) {
      FreeBlock();
      return -1;
    }
    m_cacheCount = TVK_BLOCK_CACHE_RECORDS;
  } else {
    if (m_tempFile.IsOpened()) {
      size_t want = static_cast<size_t>(count);
      bool ok = count == 0 || m_tempFile.Read(m_cache, recLen, want) == want;
      m_tempFile.Close();
      DeleteTempFile();
      if (!ok) {
        FreeBlock();
        return -1;
      }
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
