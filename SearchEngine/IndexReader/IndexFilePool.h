// Full-text index readers, open index files kept between searches. Each
// search opens the files of its index set afresh; the pool keeps them open
// once a search is done, so the next search of the same set takes the open
// stream (and the header line read before) after one stat of the path. A
// file is taken again only while it is the same file: same device, inode,
// size, modification and change times; anything else (rewritten, replaced,
// deleted) closes the kept stream. Files changed in the last seconds are
// not kept at all, since a change within the file system's clock tick
// would not show in the times. A kept file also keeps the blocks of it that
// readers unpacked (a few megabytes over all files), so a later search of
// the same words unpacks nothing: they go with the file. Relies on the C
// library only.
#ifndef SEARCHENGINE_INDEXREADER_INDEXFILEPOOL_H
#define SEARCHENGINE_INDEXREADER_INDEXFILEPOOL_H

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

// The header line of a kept file as the reader passed it.
struct TvkPooledHeader {
  bool valid = false;
  int result = 0;
  long long bodyStart = 0;  // where the line ended
  char product[33] = {0};
  char releaseDate[17] = {0};
  char version[17] = {0};
};

// An unpacked block, shared by the file that keeps it and the readers that
// read it; never changed once made.
struct TvkUnpackedBlock {
  unsigned char* bytes = nullptr;  // malloc'd
  size_t size = 0;
  TvkUnpackedBlock(unsigned char* b, size_t n) : bytes(b), size(n) {}
  ~TvkUnpackedBlock() { free(bytes); }
  TvkUnpackedBlock(const TvkUnpackedBlock&) = delete;
  TvkUnpackedBlock& operator=(const TvkUnpackedBlock&) = delete;
};
typedef std::shared_ptr<const TvkUnpackedBlock> TvkBlockRef;

// One open file, held by one reader at a time.
struct TvkIndexFileLease {
  FILE* stream = nullptr;
  long long size = -1;  // at opening
  TvkPooledHeader header;

  std::string path;
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime = {0, 0};
  struct timespec ctime = {0, 0};
  std::unique_ptr<char[]> buffer;  // the stream's, when one was asked for
  bool keep = false;               // may stay open once given back
  bool inUse = false;
  unsigned long long lastUse = 0;
  // Unpacked blocks by their offset and length word in the file.
  std::map<std::pair<uint32_t, uint32_t>, TvkBlockRef> blocks;
  size_t blockBytes = 0;
};

class TvkIndexFilePool {
 public:
  // An open stream of path for the caller alone, positioned anywhere; null
  // when the file cannot be opened. bufferSize > 0 gives a new stream a
  // full buffer of that size.
  static TvkIndexFileLease* Take(const char* path, size_t bufferSize);
  // Back to the pool (or closed, when it may not be kept).
  static void Give(TvkIndexFileLease* lease);
  // Closes every file no reader holds.
  static void Clear();
  // Lets go of the files of one directory (as the readers name it): those
  // no reader holds are closed now, those held are closed when given back.
  // For a database closed or its index files replaced, whose old files
  // would otherwise stay open until a search of the same set.
  static void Forget(const char* directory);
  // Files changed less than this many seconds before their opening are
  // closed after use; returns the previous value.
  static int SetQuietSeconds(int seconds);
  // Files kept open and held by no reader.
  static size_t IdleCount();

  // The block of the held file at offset with that length word, as a
  // reader unpacked it before from the same file; null when none is kept.
  static TvkBlockRef FindBlock(TvkIndexFileLease* lease, uint32_t offset, uint32_t lengthWord);
  // Keeps a block of the held file while the file is kept, room allowing
  // (older blocks of idle files give way).
  static void KeepBlock(TvkIndexFileLease* lease, uint32_t offset, uint32_t lengthWord, TvkBlockRef block);
  // The room of the kept blocks over all files; returns the previous one.
  static size_t SetBlockRoom(size_t bytes);
  // Bytes of the blocks kept now.
  static size_t BlockBytes();
};

#endif
