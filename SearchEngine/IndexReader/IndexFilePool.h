// Full-text index readers, open index files kept between searches. Each
// search opens the files of its index set afresh; the pool keeps them open
// once a search is done, so the next search of the same set takes the open
// stream (and the header line read before) after one stat of the path. A
// file is taken again only while it is the same file: same device, inode,
// size, modification and change times; anything else (rewritten, replaced,
// deleted) closes the kept stream. Files changed in the last seconds are
// not kept at all, since a change within the file system's clock tick
// would not show in the times. Relies on the C library only.
#ifndef SEARCHENGINE_INDEXREADER_INDEXFILEPOOL_H
#define SEARCHENGINE_INDEXREADER_INDEXFILEPOOL_H

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

// The header line of a kept file as the reader passed it.
struct TvkPooledHeader {
  bool valid = false;
  int result = 0;
  long long bodyStart = 0;  // where the line ended
  char product[33] = {0};
  char releaseDate[17] = {0};
  char version[17] = {0};
};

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
};

#endif
