// Full-text index readers, block-compressed record files: the base of the
// occurrence readers. One block (offset and length word from the word list;
// bit 30 or 31 of the word: compressed in the class library's container;
// low 30 bits: stored size) is loaded at a time and its fixed records are
// delivered in order through a cache of 2,048 records. Small blocks are
// unpacked in memory; a block with more records than the cache is unpacked
// into a temporary file and read from there, unless its content stays within
// the memory limit: then it is unpacked into one buffer that serves as the
// cache for the whole block. A block held whole in memory is given to the
// kept index file (IndexFilePool.h), and the next load of the same block
// of the same unchanged file reads it from there. Relies on the framework
// (IndexReader.h), CIOFile, TvkIO streams and TavorinZip.
#ifndef SEARCHENGINE_INDEXREADER_COMPRESSEDREADER_H
#define SEARCHENGINE_INDEXREADER_COMPRESSEDREADER_H

#include <cstddef>
#include <cstdint>

#include "SearchEngine/IndexReader/IndexFilePool.h"
#include "SearchEngine/IndexReader/IndexReader.h"

enum { TVK_BLOCK_CACHE_RECORDS = 2048 };
// Compressed blocks up to this many bytes per record of stored size are
// unpacked from memory into the cache.
enum { TVK_BLOCK_STAGE_FACTOR = 85 };
// Blocks whose content is at most this many bytes are held in memory
// whole instead of going through a temporary file.
enum { TVK_BLOCK_MEMORY_LIMIT = 16 * 1024 * 1024 };

class ACompressedFlatIndexReader : public AIndexReader {
 public:
  // A non-zero block number prepares that block's temporary name.
  explicit ACompressedFlatIndexReader(int block = 0);
  ~ACompressedFlatIndexReader() override;

  // Closes and deletes the temporary file, frees the cache, clears the
  // counters; a non-zero block number prepares its temporary name.
  void Init(int block);
  // Loads the block at offset: its record count, or -1 for a failed seek,
  // cache, temporary file or short read of it. Throws TvkIndexException for
  // a length word of 0, a short read from the index file, or content that
  // is not a whole number of records. The flags are not used.
  int Load(uint32_t offset, uint32_t lengthWord, int flag1 = 0, int flag2 = 0);
  int IsLoaded() const { return m_cache ? m_blockCount : 0; }
  // The next record after skipping skip records (the pointer stays valid
  // until the next read); null at the end of the block or on a failed read.
  // A negative skip throws.
  const unsigned char* GetNextRec(int skip);
  // n counts from 0 (0: the next record): ReadNextRec's result after the
  // skip; 0 when the skip failed. No block or n beyond the rest throws.
  int ReadNthRec(void* buffer, int n) override;
  // Records copied, up to n, stopping at the first short ReadNextRec.
  int ReadNextNRec(void* buffer, int n) override;
  // 0, or -1 when the temporary file could not be read; a negative n, no
  // block, or n beyond the records left throws.
  int SkipNRec(int n) override;
  // Refills the cache from the temporary file: 0, -1 when nothing remains
  // or the read fell short.
  int PreFetchCache();
  // The next records, at most most of them, where they stand in memory (no
  // copy; valid until the next read): their count in *count, 0 and null at
  // the end of the block or on a failed read.
  const unsigned char* NextRun(int most, int* count);
  // Hands over the block when all of it is in memory: the records (shared,
  // never changed) and their count in *count; the reader is left without a
  // block. Null, the block kept, when it is read through a temporary file.
  TvkBlockRef ReleaseBlock(int* count);
  // Puts the block's content in the cache or an open temporary file: 0
  // with *size its bytes; -1 (or the opening's result) on failure.
  int UnzipBlock(uint32_t offset, uint32_t lengthWord, int* size);
  // Closes the index file and the temporary file (deleting it), frees the
  // cache and clears the counters.
  void ReleaseResult();
  using AIndexReader::GenTempFileName;
  // Block numbers 1..2,147,483,647, as a lower-case hexadecimal suffix;
  // others throw TvkIndexException.
  int GenTempFileName(int64_t block, bool withPid);
  virtual int GetRecLen() = 0;
  // The memory limit of all readers (0: every block too big for the cache
  // goes through a temporary file); returns the previous one.
  static size_t SetMemoryBlockLimit(size_t bytes);
  static size_t MemoryBlockLimit();

  int CachedCount() const { return m_cacheCount; }
  int BlockPos() const { return m_blockPos; }
  bool TempFileOpen() const { return m_tempFile.IsOpened(); }

 protected:
  void FreeBlock();  // temporary file closed and deleted, cache freed, counters 0
  // The block's records, all in the cache, made shareable (trimmed to
  // their size); null when there are none or they are not all in memory.
  TvkBlockRef ShareLoaded();
  // The existing temporary file of the current name opened for reading,
  // its size in *size: 1 taken, 0 none there, -1 present but unusable.
  int TakeExistingTemp(long long* size);
  int OpenTempForReading();
  int UnzipToMemory(uint32_t offset, bool compressed, uint32_t stored, int* size);

  unsigned char* m_cache;  // owned by m_shared when that is set
  TvkBlockRef m_shared;
  int m_cacheCount;
  int m_cachePos;
  int m_blockCount;
  int m_blockPos;
  CIOFile m_tempFile;
  bool m_tempUsed = false;  // a temporary file of the current name was made or taken
};

#endif
