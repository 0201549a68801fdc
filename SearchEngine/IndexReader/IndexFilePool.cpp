// Full-text index readers, open index files kept between searches. A child
// made by fork shares the file offsets of these streams with its parent:
// it forgets the pool without touching the streams, and since the files
// are opened close-on-exec a program it runs does not inherit them.
#include "SearchEngine/IndexReader/IndexFilePool.h"

#include <pthread.h>
#include <time.h>

#include <mutex>
#include <vector>

namespace {

const size_t kMostIdle = 32;

std::mutex g_lock;
// Never destroyed: a reader left at exit may still give its files back.
std::vector<TvkIndexFileLease*>& g_files = *new std::vector<TvkIndexFileLease*>;
int g_quietSeconds = 2;
size_t g_blockRoom = 8 * 1024 * 1024;
size_t g_blockBytes = 0;
unsigned long long g_clock = 0;

void forget_in_child() {
  // The streams stay as they are (closing one could move the parent's
  // offset); their memory is the child's loss.
  g_files.clear();
  g_blockBytes = 0;
}

void register_fork_handler() {
  static std::once_flag once;
  std::call_once(once, [] { pthread_atfork(nullptr, nullptr, forget_in_child); });
}

bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool same_file(const TvkIndexFileLease* f, const struct stat& st) {
  return f->dev == st.st_dev && f->ino == st.st_ino && f->size == static_cast<long long>(st.st_size) &&
         same_time(f->mtime, st.st_mtim) && same_time(f->ctime, st.st_ctim);
}

void drop_blocks(TvkIndexFileLease* f) {
  g_blockBytes -= f->blockBytes;
  f->blockBytes = 0;
  f->blocks.clear();
}

void close_file(TvkIndexFileLease* f) {
  drop_blocks(f);
  if (f->stream) fclose(f->stream);
  delete f;
}

// Drops the idle file at i (the lock held).
void drop_at(size_t i) {
  close_file(g_files[i]);
  g_files.erase(g_files.begin() + static_cast<long>(i));
}

}  // namespace

TvkIndexFileLease* TvkIndexFilePool::Take(const char* path, size_t bufferSize) {
  if (!path || !path[0]) return nullptr;
  register_fork_handler();
  std::lock_guard<std::mutex> hold(g_lock);
  struct stat st;
  bool looked = false, gone = false;
  for (size_t i = 0; i < g_files.size();) {
    TvkIndexFileLease* f = g_files[i];
    if (f->inUse || f->path != path) {
      i++;
      continue;
    }
    if (!looked) {
      gone = stat(path, &st) != 0;
      looked = true;
    }
    if (!gone && same_file(f, st)) {
      f->inUse = true;
      f->lastUse = ++g_clock;
      return f;
    }
    drop_at(i);
  }
  if (gone) return nullptr;
  FILE* stream = fopen(path, "rbe");
  if (!stream) return nullptr;
  TvkIndexFileLease* f = new TvkIndexFileLease;
  f->stream = stream;
  f->path = path;
  if (bufferSize > 0) {
    f->buffer.reset(new char[bufferSize]);
    setvbuf(stream, f->buffer.get(), _IOFBF, bufferSize);
  }
  if (fstat(fileno(stream), &st) == 0 && S_ISREG(st.st_mode)) {
    f->dev = st.st_dev;
    f->ino = st.st_ino;
    f->size = static_cast<long long>(st.st_size);
    f->mtime = st.st_mtim;
    f->ctime = st.st_ctim;
    // The precise clock: a file's times may be finer than the coarse one,
    // which can then put a file written just now a second ahead of it.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    time_t changed = st.st_mtim.tv_sec > st.st_ctim.tv_sec ? st.st_mtim.tv_sec : st.st_ctim.tv_sec;
    f->keep = now.tv_sec - changed >= g_quietSeconds;
  }
  f->inUse = true;
  f->lastUse = ++g_clock;
  g_files.push_back(f);
  return f;
}

void TvkIndexFilePool::Give(TvkIndexFileLease* lease) {
  if (!lease) return;
  std::lock_guard<std::mutex> hold(g_lock);
  size_t at = g_files.size(), idle = 0, oldest = g_files.size();
  for (size_t i = 0; i < g_files.size(); i++) {
    if (g_files[i] == lease) at = i;
    else if (!g_files[i]->inUse) {
      idle++;
      if (oldest == g_files.size() || g_files[i]->lastUse < g_files[oldest]->lastUse) oldest = i;
    }
  }
  if (at == g_files.size()) return;  // forgotten by a fork
  clearerr(lease->stream);
  lease->inUse = false;
  // A second stream of a file already kept is not needed.
  bool twin = false;
  for (TvkIndexFileLease* f : g_files)
    if (f != lease && !f->inUse && f->path == lease->path) twin = true;
  if (!lease->keep || twin) {
    drop_at(at);
    return;
  }
  if (idle >= kMostIdle && oldest < g_files.size()) drop_at(oldest);
}

void TvkIndexFilePool::Clear() {
  std::lock_guard<std::mutex> hold(g_lock);
  for (size_t i = 0; i < g_files.size();) {
    if (g_files[i]->inUse) i++;
    else drop_at(i);
  }
}

void TvkIndexFilePool::Forget(const char* directory) {
  if (!directory) return;
  // The readers put a "/" between the directory and the set's name unless
  // the directory ends in one.
  std::string dir = directory;
  if (dir.empty() || dir.back() != '/') dir += '/';
  std::lock_guard<std::mutex> hold(g_lock);
  for (size_t i = 0; i < g_files.size();) {
    TvkIndexFileLease* f = g_files[i];
    bool inside = f->path.size() > dir.size() && f->path.compare(0, dir.size(), dir) == 0 &&
                  f->path.find('/', dir.size()) == std::string::npos;
    if (!inside) {
      i++;
    } else if (f->inUse) {
      f->keep = false;
      i++;
    } else {
      drop_at(i);
    }
  }
}

int TvkIndexFilePool::SetQuietSeconds(int seconds) {
  std::lock_guard<std::mutex> hold(g_lock);
  int old = g_quietSeconds;
  g_quietSeconds = seconds;
  return old;
}

size_t TvkIndexFilePool::IdleCount() {
  std::lock_guard<std::mutex> hold(g_lock);
  size_t n = 0;
  for (TvkIndexFileLease* f : g_files)
    if (!f->inUse) n++;
  return n;
}

TvkBlockRef TvkIndexFilePool::FindBlock(TvkIndexFileLease* lease, uint32_t offset, uint32_t lengthWord) {
  if (!lease) return nullptr;
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = lease->blocks.find(std::make_pair(offset, lengthWord));
  return it == lease->blocks.end() ? nullptr : it->second;
}

void TvkIndexFilePool::KeepBlock(TvkIndexFileLease* lease, uint32_t offset, uint32_t lengthWord,
                                 TvkBlockRef block) {
  // A file that is not kept takes its blocks with it at once.
  if (!lease || !block) return;
  std::lock_guard<std::mutex> hold(g_lock);
  if (!lease->keep || block->size > g_blockRoom) return;
  auto key = std::make_pair(offset, lengthWord);
  if (lease->blocks.count(key)) return;
  // Idle files give up their blocks, least recently used first.
  while (g_blockBytes + block->size > g_blockRoom) {
    TvkIndexFileLease* oldest = nullptr;
    for (TvkIndexFileLease* f : g_files)
      if (!f->inUse && f->blockBytes > 0 && (!oldest || f->lastUse < oldest->lastUse)) oldest = f;
    if (!oldest) break;
    drop_blocks(oldest);
  }
  if (g_blockBytes + block->size > g_blockRoom) drop_blocks(lease);
  lease->blocks[key] = block;
  lease->blockBytes += block->size;
  g_blockBytes += block->size;
}

size_t TvkIndexFilePool::SetBlockRoom(size_t bytes) {
  std::lock_guard<std::mutex> hold(g_lock);
  size_t old = g_blockRoom;
  g_blockRoom = bytes;
  for (TvkIndexFileLease* f : g_files)
    if (g_blockBytes > g_blockRoom) drop_blocks(f);
  return old;
}

size_t TvkIndexFilePool::BlockBytes() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_blockBytes;
}
