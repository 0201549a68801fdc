// Search and topics: word index of the third and fourth generation (see
// xl_words34.h). Relies on the platform layer, the engine's raw inflater
// (lumindex3_fgvinflate) and the shared word-index pieces.
#include "search/xl_words34.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <libdeflate.h>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_compress.h"
#include "engine/xl_damage.h"
#include "search/xl_wordchain.h"
#include "search/xl_wordcommon.h"

int err_cdio;

namespace {

const long kBlock = 16384;
const long kTwoTable = 13824;   // 2,304 entries of 6 bytes
const long kFourEntry = 12;
const long kFourBatch = 2730;   // entries per read of the four-letter table
const int kMaxWords = 7;
const int kWordMax = 255;       // longest query word, and a word handed out whole

// ---- block cache ----
struct CacheSlot {
  IO_FILE* f;
  unsigned char* buf;
  long pos;       // logical read position
  long start;     // file offset of buf[0]
  long end;       // file offset after the last valid byte of buf
  long filepos;   // where the file stands, -1 unknown
  bool statted;   // st holds the file's status at its opening
  struct stat st;
  char path[IO_NAMELEN + 1];  // as the system names it; empty: not to be kept
};
CacheSlot g_cache[12];

// Files kept open between searches. A search opens its index's files and
// closes them at its end, and the next search mostly opens the same ones: a
// closed file stays open, with its last block, and is taken again after one
// status call shows the same file (device, inode, size, modification and
// change times). A file changed in the last seconds is not kept, since a
// rewrite within the clock's tick would not show in its times.
struct KeptFile {
  IO_FILE* f;
  unsigned char* buf;
  long start, end, filepos;
  struct stat st;
  char path[IO_NAMELEN + 1];
};
const int kKeptMax = 6;     // two index sets of three files
KeptFile g_kept[kKeptMax];  // oldest first; a plain array, so that what it
int g_keptn = 0;            // holds stays reachable to the process's end
const int kQuietSeconds = 2;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void erase_kept(int k) {
  for (int i = k; i + 1 < g_keptn; i++) g_kept[i] = g_kept[i + 1];
  g_keptn--;
}

// Compressed blocks inflated before, kept while their file is kept (or
// open), so that a later search of the same words inflates nothing. An
// entry names the file as a kept one does (device, inode, size and times)
// and goes with it; together they hold a few megabytes at most.
struct InflatedBlock {
  struct stat st;
  long start, packed;
  char* data;
  unsigned long len;
};
const int kInflatedMax = 64;
// A ring, oldest first from g_inflatedFirst, in a plain array as above:
// when every query brings new blocks the oldest leaves at each one, and
// shifting the others down each time moved 11 KB per block.
InflatedBlock g_inflated[kInflatedMax];
int g_inflatedFirst = 0;
int g_inflatedn = 0;
unsigned long g_inflatedBytes = 0;
unsigned long g_inflatedRoom = 8UL << 20;
// The buffer blocks are inflated into, kept from block to block and let go
// with the kept blocks at the engine's end.
std::vector<char> g_inflateBuffer;

// The i-th kept block, from the oldest.
InflatedBlock& inflated_at(int i) { return g_inflated[(g_inflatedFirst + i) % kInflatedMax]; }

void drop_inflated_at(int i) {
  io_free(inflated_at(i).data);
  g_inflatedBytes -= inflated_at(i).len;
  if (i == 0) {
    g_inflatedFirst = (g_inflatedFirst + 1) % kInflatedMax;
  } else {
    for (int k = i; k + 1 < g_inflatedn; k++) inflated_at(k) = inflated_at(k + 1);
  }
  g_inflatedn--;
}

// Lets go of the blocks of one file (its device and inode), or of all.
void drop_inflated(const struct stat* st) {
  for (int i = g_inflatedn; i-- > 0;)
    if (!st || (inflated_at(i).st.st_dev == st->st_dev && inflated_at(i).st.st_ino == st->st_ino)) drop_inflated_at(i);
}

void drop_kept(int k) {
  drop_inflated(&g_kept[k].st);
  io_fclose(g_kept[k].f);
  io_free(g_kept[k].buf);
  erase_kept(k);
}

// What one query may hold in memory (see lumindex3_SetMemoryBound): a few
// thousand occurrences per word of a large index stay well inside it.
long g_membound = 32L << 20;

// ---- temporary objects ----
struct TmpObject {
  bool used;
  char name[IO_NAMELEN + 1];
  IO_FILE* f;
};
TmpObject g_tmp[32];

bool tmp_ok(int obj) { return obj >= 0 && obj < 32 && g_tmp[obj].used; }

}  // namespace

int lumindex3_order(unsigned char c) {
  static const struct { unsigned char byte; unsigned char place; } kAccented[] = {
      {0xA0, 2}, {0x82, 7}, {0xA1, 12}, {0xA2, 19}, {0x94, 20},
      {0x93, 21}, {0xA3, 28}, {0x81, 29}, {0x96, 30}};
  static const unsigned char kPlace[26] = {1, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16,
                                           17, 18, 22, 23, 24, 25, 26, 27, 31, 32, 33, 34, 35};
  if (c >= 'a' && c <= 'z') return kPlace[c - 'a'];
  for (const auto& a : kAccented)
    if (a.byte == c) return a.place;
  if (c >= '0' && c <= '9') return 36 + (c - '0');
  if (c == '/') return 46;
  if (c == 0x15) return 47;
  if (c == 0xFF) return 255;
  return 0;
}

long lumindex3_SetMemoryBound(long bytes) {
  long old = g_membound;
  g_membound = bytes < 0 ? 0 : bytes;
  return old;
}

// ---- block cache ----

int lumindex3_cd_open(const char* path) {
  int s = 0;
  while (s < 12 && g_cache[s].f) s++;
  if (s == 12) return err_cdio = -1;
  char u[IO_NAMELEN + 1] = "";
  struct stat now;
  if (path && strlen(path) < IO_NAMELEN && stat(dosptounix(path, u), &now) == 0) {
    for (int k = 0; k < g_keptn; k++) {
      if (strcmp(g_kept[k].path, u) != 0) continue;
      if (!same_file(g_kept[k].st, now)) {
        drop_kept(k);
        break;
      }
      const KeptFile& kf = g_kept[k];
      g_cache[s] = CacheSlot{kf.f, kf.buf, 0, kf.start, kf.end, kf.filepos, true, kf.st, {}};
      strcpy(g_cache[s].path, u);
      erase_kept(k);
      return s;
    }
  } else {
    u[0] = 0;
  }
  unsigned char* buf = (unsigned char*)io_malloc((size_t)kBlock);
  if (!buf) return err_cdio = -2;
  IO_FILE* f = (path && io_stat(path) == 0) ? io_fopen(path, "rb", 0) : nullptr;
  if (!f) {
    io_free(buf);
    return err_cdio = -3;
  }
  g_cache[s] = CacheSlot{f, buf, 0, 0, 0, 0, false, {}, {}};
  // One status call tells the size and the identity the checks ask for.
  g_cache[s].statted = fstat(io_fileno(f), &g_cache[s].st) == 0;
  if (u[0] && g_cache[s].statted) strcpy(g_cache[s].path, u);
  return s;
}

int lumindex3_cd_close(int slot) {
  if (slot < 0 || slot >= 12 || !g_cache[slot].f) return err_cdio = -5;
  CacheSlot& c = g_cache[slot];
  if (c.path[0] && S_ISREG(c.st.st_mode) && c.st.st_mtim.tv_sec <= time(nullptr) - kQuietSeconds) {
    if (g_keptn == kKeptMax) drop_kept(0);
    // A program started later need not inherit it.
    if (!c.f->cloexec) fcntl(io_fileno(c.f), F_SETFD, FD_CLOEXEC);
    c.f->cloexec = 1;
    KeptFile& kf = g_kept[g_keptn++];
    kf = KeptFile{c.f, c.buf, c.start, c.end, c.filepos, c.st, {}};
    strcpy(kf.path, c.path);
  } else {
    if (c.statted) drop_inflated(&c.st);
    io_fclose(c.f);
    io_free(c.buf);
  }
  c = CacheSlot{};
  return 0;
}

void lumindex3_ForgetKept(const char* dir) {
  char u[IO_NAMELEN + 1];
  if (dir && strlen(dir) >= IO_NAMELEN) return;
  size_t n = dir ? strlen(dosptounix(dir, u)) : 0;
  for (int k = g_keptn; k-- > 0;)
    if (!dir || strncmp(g_kept[k].path, u, n) == 0) drop_kept(k);
  if (!dir) {
    drop_inflated(nullptr);
    std::vector<char>().swap(g_inflateBuffer);
  }
}

unsigned long lumindex3_InflatedBytes() { return g_inflatedBytes; }

unsigned long lumindex3_SetInflatedRoom(unsigned long bytes) {
  unsigned long old = g_inflatedRoom;
  g_inflatedRoom = bytes;
  while (g_inflatedn > 0 && g_inflatedBytes > g_inflatedRoom) drop_inflated_at(0);
  return old;
}

int lumindex3_KeptCount() { return g_keptn; }

int lumindex3_cd_seek(int slot, long offset) {
  if (slot < 0 || slot >= 12 || !g_cache[slot].f) return err_cdio = -5;
  if (offset < 0) return -1;
  g_cache[slot].pos = offset;
  return 0;
}

long lumindex3_cd_size(int slot) {
  if (slot < 0 || slot >= 12 || !g_cache[slot].f) return err_cdio = -5;
  if (g_cache[slot].statted && S_ISREG(g_cache[slot].st.st_mode)) return (long)g_cache[slot].st.st_size;
  return io_filelen(g_cache[slot].f);
}

long lumindex3_cd_read(void* out, long count, int slot) {
  if (slot < 0 || slot >= 12 || !g_cache[slot].f) return err_cdio = -5;
  CacheSlot& c = g_cache[slot];
  long done = 0;
  unsigned char* dst = (unsigned char*)out;
  while (done < count) {
    if ((c.pos < c.start || c.pos >= c.end) && c.pos % kBlock == 0 && count - done >= kBlock) {
      // Whole blocks the caller wants go straight to it, in one read.
      long whole = std::min(count - done, 1L << 30);
      whole -= whole % kBlock;
      if (c.pos != c.filepos && io_fseek(c.f, c.pos, SEEK_SET) != 0) {
        c.filepos = -1;
        break;
      }
      long got = (long)io_fread(dst + done, 1, (unsigned)whole, c.f);
      c.filepos = got == whole ? c.pos + got : -1;
      if (got <= 0) break;
      done += got;
      c.pos += got;
      if (got < whole) break;   // end of file
      continue;
    }
    if (c.pos < c.start || c.pos >= c.end) {
      long start = c.pos - c.pos % kBlock;
      // Blocks read in a row need no seek in between.
      if (start != c.filepos && io_fseek(c.f, start, SEEK_SET) != 0) {
        c.filepos = -1;
        break;
      }
      long got = (long)io_fread(c.buf, 1, (unsigned)kBlock, c.f);
      c.filepos = got == kBlock ? start + got : -1;
      c.start = start;
      c.end = start + got;
      if (c.pos >= c.end) break;   // end of file
    }
    long n = std::min(count - done, c.end - c.pos);
    memcpy(dst + done, c.buf + (c.pos - c.start), (size_t)n);
    done += n;
    c.pos += n;
  }
  return done;
}

// ---- temporary objects ----

int lumindex3_CreateTmpObject(const char* dir) {
  int s = 0;
  while (s < 32 && g_tmp[s].used) s++;
  if (s == 32) return -1;
  char path[IO_NAMELEN + 1];
  if (fgvcreatetmpname(path, dir) != 0) return -1;
  IO_FILE* f = io_fopen(path, "w+b", 0);
  if (!f) {
    io_remove(path);
    return -1;
  }
  g_tmp[s].used = true;
  hl_strncpy(g_tmp[s].name, path, IO_NAMELEN);
  g_tmp[s].f = f;
  return s;
}

int lumindex3_OpenTmpObject(int obj) {
  if (!tmp_ok(obj)) return -1;
  if (!g_tmp[obj].f) g_tmp[obj].f = io_fopen(g_tmp[obj].name, "r+b", 0);
  if (!g_tmp[obj].f) return -1;
  return io_fseek(g_tmp[obj].f, 0, SEEK_SET);
}

int lumindex3_CloseTmpObject(int obj) {
  if (!tmp_ok(obj)) return -1;
  int r = 0;
  if (g_tmp[obj].f) r = io_fclose(g_tmp[obj].f);
  g_tmp[obj].f = nullptr;
  return r;
}

int lumindex3_DestroyTmpObject(int obj) {
  if (!tmp_ok(obj)) return -1;
  lumindex3_CloseTmpObject(obj);
  io_remove(g_tmp[obj].name);
  g_tmp[obj] = TmpObject{};
  return 0;
}

int lumindex3_RenameTmpObject(int from, int to) {
  if (!tmp_ok(from) || !tmp_ok(to) || from == to) return -1;
  lumindex3_CloseTmpObject(from);
  lumindex3_CloseTmpObject(to);
  io_remove(g_tmp[to].name);
  if (io_rename(g_tmp[from].name, g_tmp[to].name) != 0) return -1;
  g_tmp[from] = TmpObject{};
  return 0;
}

const char* lumindex3_GetTmpObjectName(int obj) { return tmp_ok(obj) ? g_tmp[obj].name : nullptr; }

long lumindex3_WriteTmpObject(int obj, const void* buf, long n) {
  if (!tmp_ok(obj) || !g_tmp[obj].f || n < 0) return -1;
  return (long)io_fwrite(buf, 1, (unsigned)n, g_tmp[obj].f);
}

long lumindex3_ReadTmpObject(int obj, void* buf, long n) {
  if (!tmp_ok(obj) || !g_tmp[obj].f || n < 0) return -1;
  return (long)io_fread(buf, 1, (unsigned)n, g_tmp[obj].f);
}

int lumindex3_SeekTmpObject(int obj, long offset) {
  if (!tmp_ok(obj) || !g_tmp[obj].f) return -1;
  return io_fseek(g_tmp[obj].f, offset, SEEK_SET);
}

int lumindex3_FileSort(int obj, void*, long size, const char* tmpdir) {
  if (!tmp_ok(obj) || lumindex3_OpenTmpObject(obj) != 0) return -7;
  long chunk = size / (long)sizeof(xl_hitrec);
  if (chunk < 1) chunk = 1;
  return xl_hitfile_sort(&g_tmp[obj].f, g_tmp[obj].name, tmpdir, chunk, 250);
}

namespace {

// ---- the prefix tables ----

// Compares the first n letters of a and b in the letter order (a zero byte
// ends a word and counts as 0).
int cmp_letters(const unsigned char* a, const unsigned char* b, int n) {
  for (int i = 0; i < n; i++) {
    int x = lumindex3_order(a[i]), y = lumindex3_order(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (a[i] == 0) break;
  }
  return 0;
}

struct Dic {
  int beg = -1, dix = -1, idx = -1, bex = -1;
  long begsize = 0;
  // The whole ".beg" of a sound index, kept between queries; null: read
  // through the block cache.
  std::shared_ptr<const std::vector<unsigned char>> begmem;
};

// Index of the first of n entries of `size` bytes at table whose first
// len letters do not compare below word; n when there is none.
long first_not_below(const unsigned char* table, long n, long size, const unsigned char* word, int len) {
  long lo = 0, hi = n;
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    if (cmp_letters(table + size * mid, word, len) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Looks the first len4 letters of word up; the ".dix" offset and the word
// number of the first dictionary word with that prefix. 0, -1 not there,
// -4 a damaged table.
int find_prefix(const Dic& d, const unsigned char* word, int len4, uint32_t* dixoff, uint32_t* wordno) {
  int len2 = len4 < 2 ? len4 : 2;
  if (d.begsize < kTwoTable) return -4;
  unsigned char tworead[kTwoTable];
  const unsigned char* two = tworead;
  if (d.begmem)
    two = d.begmem->data();
  else if (lumindex3_cd_seek(d.beg, 0) != 0 || lumindex3_cd_read(tworead, kTwoTable, d.beg) != kTwoTable)
    return -4;
  long found = first_not_below(two, 2304, 6, word, len2);
  if (found == 2304 || cmp_letters(two + 6 * found, word, len2) != 0) return -1;
  long first = (long)xl_le32(two + 6 * found + 2);
  long entries = (d.begsize - kTwoTable) / kFourEntry;
  if (first < 0 || first >= entries) return -1;
  const unsigned char* hit = nullptr;
  std::vector<unsigned char> block;
  if (d.begmem) {
    const unsigned char* four = d.begmem->data() + kTwoTable + first * kFourEntry;
    long f = first_not_below(four, entries - first, kFourEntry, word, len4);
    if (f < entries - first) hit = four + f * kFourEntry;
  } else {
    // Read in batches; the first batch whose last entry is not below the
    // word holds the word's first entry if the table has one.
    block.resize((size_t)(kFourBatch * kFourEntry));
    for (long at = first; at < entries && !hit; at += kFourBatch) {
      long n = std::min(kFourBatch, entries - at);
      if (lumindex3_cd_seek(d.beg, kTwoTable + at * kFourEntry) != 0 ||
          lumindex3_cd_read(block.data(), n * kFourEntry, d.beg) != n * kFourEntry)
        return -4;
      if (cmp_letters(block.data() + (n - 1) * kFourEntry, word, len4) < 0) continue;
      hit = block.data() + first_not_below(block.data(), n, kFourEntry, word, len4) * kFourEntry;
    }
  }
  if (!hit || cmp_letters(hit, word, len4) != 0) return -1;
  *dixoff = xl_le32(hit + 4);
  *wordno = xl_le32(hit + 8);
  return 0;
}

// Identity of the file of a cache slot: device, inode, size and change
// times; empty when it cannot be told, or when the file was written in the
// last seconds (a rewrite within the clock's granularity could keep them).
std::string file_stamp(int slot) {
  if (!g_cache[slot].statted) return std::string();
  const struct stat& st = g_cache[slot].st;
  if (st.st_mtim.tv_sec > time(nullptr) - 2) return std::string();
  char b[160];
  snprintf(b, sizeof b, "%lu:%lu:%lld:%lld.%09ld:%lld.%09ld", (unsigned long)st.st_dev, (unsigned long)st.st_ino,
           (long long)st.st_size, (long long)st.st_mtim.tv_sec, st.st_mtim.tv_nsec, (long long)st.st_ctim.tv_sec,
           st.st_ctim.tv_nsec);
  return b;
}

// Checks what the format lets the ".beg" and ".dix" say about each other:
// the four-letter table is a whole number of entries, ascending in prefix,
// ".dix" offset and word number; the two-letter table names the first
// entry of each prefix it holds; the word at each entry's ".dix" offset begins with the
// entry's prefix; and the records of the last group run whole to the end of
// the ".dix". A last entry may point at the very end of the ".dix" (an
// entry after every word, as some writers close the table); nothing else
// demands it. A damaged pair is reported once (naming the file at fault
// where it can be told) and gives false; the search then fails instead of
// finding nothing. The last few sound pairs are remembered with their
// ".beg" (d.begmem) while their files stay the same.
bool index_sound(Dic& d, const char* begpath, const char* dixpath) {
  struct Known {
    std::string key;
    std::shared_ptr<const std::vector<unsigned char>> beg;
  };
  static std::vector<Known> known;   // newest last
  const size_t kKnown = 8;
  const long kKeepLimit = 16L << 20;
  long dixsize = lumindex3_cd_size(d.dix);
  std::string begstamp = file_stamp(d.beg), dixstamp = file_stamp(d.dix);
  std::string key = std::string(begpath) + "|" + begstamp + "|" + dixstamp;
  bool keep = !begstamp.empty() && !dixstamp.empty() && d.begsize <= kKeepLimit;
  for (const Known& k : known)
    if (keep && k.key == key) {
      d.begmem = k.beg;
      return true;
    }
  if (d.begsize == kTwoTable) return true;  // no four-letter entry: an empty dictionary
  if (d.begsize < kTwoTable + kFourEntry || (d.begsize - kTwoTable) % kFourEntry != 0)
    return xl_damaged(begpath, "a szóindex kezdőtáblája csonka") == 0;
  long entries = (d.begsize - kTwoTable) / kFourEntry;
  auto begp = std::make_shared<std::vector<unsigned char>>((size_t)d.begsize);
  std::vector<unsigned char>& beg = *begp;
  if (lumindex3_cd_seek(d.beg, 0) != 0 || lumindex3_cd_read(beg.data(), d.begsize, d.beg) != d.begsize)
    return xl_damaged(begpath, "a szóindex kezdőtáblája nem olvasható") == 0;
  const unsigned char* four = beg.data() + kTwoTable;
  // The two-letter entry of every prefix the four-letter table holds names
  // that prefix's first entry; what an unused prefix holds is not said.
  for (long k = 0; k < entries; k++) {
    const unsigned char* e = four + k * kFourEntry;
    int a = lumindex3_order(e[0]), b = e[0] ? lumindex3_order(e[1]) : 0;
    if (a >= 48 || b >= 48) continue;
    bool first = k == 0 || cmp_letters(e - kFourEntry, e, 2) != 0;
    if (first && (long)xl_le32(beg.data() + 6 * (a * 48 + b) + 2) != k)
      return xl_damaged(begpath, "a szóindex kétbetűs táblája hibás") == 0;
  }
  for (long k = 0; k + 1 < entries; k++) {
    const unsigned char* e = four + k * kFourEntry;
    const unsigned char* next = e + kFourEntry;
    // A last entry at the end of the ".dix" has no word of its own: it may
    // repeat the number of the last word. (One beyond the end is a ".dix"
    // cut short, told below.)
    bool at_end = k + 2 == entries && (long)xl_le32(next + 4) >= dixsize;
    if (cmp_letters(e, next, 4) >= 0 || xl_le32(e + 4) >= xl_le32(next + 4) ||
        xl_le32(e + 8) > xl_le32(next + 8) || (!at_end && xl_le32(e + 8) == xl_le32(next + 8)))
      return xl_damaged(begpath, "a szóindex négybetűs táblája nincs rendezve") == 0;
  }
  // The entries' words lie all over the ".dix": read in one piece when it
  // is not too large, rather than block by block.
  std::vector<unsigned char> dixmem;
  if (dixsize <= kKeepLimit) {
    dixmem.resize((size_t)dixsize);
    if (lumindex3_cd_seek(d.dix, 0) != 0 || lumindex3_cd_read(dixmem.data(), dixsize, d.dix) != dixsize)
      dixmem.clear();
  }
  for (long k = 0; k < entries; k++) {
    const unsigned char* e = four + k * kFourEntry;
    long off = (long)xl_le32(e + 4);
    if (off == dixsize && k + 1 == entries) break;
    if (off >= dixsize) return xl_damaged(dixpath, "a szótár rövidebb, mint a kezdőtábla mondja") == 0;
    unsigned char word[4] = {0};
    long n = std::min(4L, dixsize - off);
    if (!dixmem.empty())
      memcpy(word, dixmem.data() + off, (size_t)n);
    else if (lumindex3_cd_seek(d.dix, off) != 0 || lumindex3_cd_read(word, n, d.dix) != n)
      return xl_damaged(dixpath, "a szótár rövidebb, mint a kezdőtábla mondja") == 0;
    for (int i = 0; i < 4; i++) {
      if (word[i] != e[i]) return xl_damaged(dixpath, "a szótár szavai nem egyeznek a kezdőtáblával") == 0;
      if (e[i] == 0) break;
    }
  }
  // The last group: its records must end exactly where the ".dix" does, so a
  // ".dix" cut short is told from a sound one.
  long last = (long)xl_le32(four + (entries - 1) * kFourEntry + 4);
  if (entries > 1 && last == dixsize) last = (long)xl_le32(four + (entries - 2) * kFourEntry + 4);
  if (last < dixsize) {
    if (lumindex3_cd_seek(d.dix, last) != 0) return xl_damaged(dixpath, "a szótár nem olvasható") == 0;
    long at = last;
    while (at < dixsize) {
      unsigned char c = 1;
      long len = 0;
      while (at + len < dixsize && lumindex3_cd_read(&c, 1, d.dix) == 1 && c != 0) len++;
      if (c != 0 || at + len + 1 + 8 > dixsize)
        return xl_damaged(dixpath, "a szótár utolsó bejegyzése csonka") == 0;
      unsigned char tail[8];
      if (lumindex3_cd_read(tail, 8, d.dix) != 8) return xl_damaged(dixpath, "a szótár nem olvasható") == 0;
      at += len + 1 + 8;
    }
  }
  d.begmem = begp;
  if (keep) {
    if (known.size() == kKnown) known.erase(known.begin());
    known.push_back({key, begp});
  }
  return true;
}

// Reads the next ".dix" record, its word whole however long (the format
// sets no bound). 1, or 0 at the end of the dictionary.
int read_dixrec(int slot, std::string* word, uint32_t* off, uint32_t* size) {
  word->clear();
  for (;;) {
    unsigned char c;
    if (lumindex3_cd_read(&c, 1, slot) != 1) return 0;
    if (c == 0) break;
    word->push_back((char)c);
  }
  unsigned char tail[8];
  if (lumindex3_cd_read(tail, 8, slot) != 8) return 0;
  *off = xl_le32(tail);
  *size = xl_le32(tail + 4);
  return 1;
}

void strip_blanks(char* s) {
  char* o = s;
  for (char* p = s; *p; p++)
    if (*p != ' ') *o++ = *p;
  *o = 0;
}

void strip_blanks(std::string* s) { s->erase(std::remove(s->begin(), s->end(), ' '), s->end()); }

// A query's memory budget: what its spools and inflated blocks may still
// take before they turn to temporary objects.
struct Budget {
  long left = 0;
  const char* tmpdir = "";
  std::vector<unsigned char> packed;   // a compressed block read in
  bool take(long n) {
    if (n < 0 || n > left) return false;
    left -= n;
    return true;
  }
  void give(long n) { left += n; }
};

// Records of one word (dictionary entries or hits) on their way through a
// query, read back in the order put: in memory while the budget lasts, then
// in a temporary object (what was in memory moves there first).
template <class T>
struct Spool {
  static const size_t kBatch = 4096;   // records per file read or write
  Budget* budget = nullptr;
  std::vector<T> mem;
  int obj = -1;
  std::vector<T> batch;                // pending writes, later the read batch
  size_t at = 0, fill = 0;

  int put(const T& r) {
    if (obj < 0) {
      if (budget->take((long)sizeof(T))) {
        mem.push_back(r);
        return 0;
      }
      if (spill() != 0) return -7;
    }
    batch.push_back(r);
    return batch.size() >= kBatch ? flush() : 0;
  }
  // Starts reading from the first record; 0 or -7.
  int rewind() {
    at = fill = 0;
    if (obj < 0) return 0;
    if (flush() != 0) return -7;
    return lumindex3_OpenTmpObject(obj) == 0 ? 0 : -7;
  }
  bool next(T* r) {
    if (obj < 0) {
      if (at == mem.size()) return false;
      *r = mem[at++];
      return true;
    }
    if (at == fill) {
      batch.resize(kBatch);
      long n = lumindex3_ReadTmpObject(obj, batch.data(), (long)(kBatch * sizeof(T)));
      if (n < (long)sizeof(T)) return false;
      fill = (size_t)n / sizeof(T);
      at = 0;
    }
    *r = batch[at++];
    return true;
  }
  void destroy() {
    if (obj >= 0) lumindex3_DestroyTmpObject(obj);
    obj = -1;
  }

 private:
  int spill() {
    obj = lumindex3_CreateTmpObject(budget->tmpdir);
    if (obj < 0) return -7;
    long bytes = (long)(mem.size() * sizeof(T));
    if (bytes > 0 && lumindex3_WriteTmpObject(obj, mem.data(), bytes) != bytes) return -7;
    budget->give(bytes);
    std::vector<T>().swap(mem);
    return 0;
  }
  int flush() {
    long bytes = (long)(batch.size() * sizeof(T));
    if (bytes > 0 && lumindex3_WriteTmpObject(obj, batch.data(), bytes) != bytes) return -7;
    batch.clear();
    return 0;
  }
};

// A dictionary entry of a query word: where its occurrence block lies.
struct Entry {
  uint32_t off, size;
};

// Sorts a hit spool; 0, -2, -7 or -9.
int sort_hits(Spool<xl_hitrec>& s, void* work, long worksize) {
  if (s.obj < 0) return xl_hitrec_sort(s.mem.data(), (long)s.mem.size());
  if (s.rewind() != 0) return -7;
  return lumindex3_FileSort(s.obj, work, worksize, s.budget->tmpdir);
}

// Dictionary lookup of one query word: puts {offset, size} of every
// matching dictionary word to its entries. The total frequency, -1 nothing
// matched, -4 damaged, -7 temporary file, -9 aborted.
long search_word(const Dic& d, const char* qword, int keyword, Spool<Entry>& entries) {
  int lit = 0;
  while (qword[lit] && !strchr("*?+", qword[lit])) lit++;
  int len4 = lit < 4 ? lit : 4;
  uint32_t off = 0, wordno = 0;
  if (len4 > 0) {
    int r = find_prefix(d, (const unsigned char*)qword, len4, &off, &wordno);
    if (r != 0) return r;
  }
  if (lumindex3_cd_seek(d.dix, (long)off) != 0) return -4;
  long total = 0;
  bool any = false;
  std::string word;
  uint32_t boff, bsize;
  int r;
  while ((r = read_dixrec(d.dix, &word, &boff, &bsize)) == 1) {
    if (keyword) strip_blanks(&word);
    if (len4 > 0 && cmp_letters((const unsigned char*)word.c_str(), (const unsigned char*)qword, len4) != 0) break;
    if (lumindex3_x_reg(qword, word.c_str())) {
      if (entries.put(Entry{boff, bsize}) != 0) return -7;
      total += (long)(bsize & 0x7FFFFFFFu);
      any = true;
    }
    if (Megszakitas()) return -9;
  }
  if (r < 0) return r;
  return any ? total : -1;
}

// A byte source over the block cache, a temporary object or a block in
// memory, with a byte budget (-1: none). Bytes are taken in pieces, not one
// call each.
struct Source {
  int slot = -1;     // cache slot, or -1
  int obj = -1;      // temporary object, or -1
  long budget = -1;
  unsigned char buf[4096];
  const unsigned char* data = buf;
  long at = 0, fill = 0;
  // Reads the whole of len bytes at p (nothing else is read).
  void over(const unsigned char* p, long len) {
    data = p;
    fill = len;
    at = 0;
    budget = 0;
  }
  bool get(unsigned char* b) {
    if (at == fill) {
      if (budget == 0) return false;
      long want = budget > 0 && budget < (long)sizeof buf ? budget : (long)sizeof buf;
      // From the block cache, no further than its block's end: the next
      // word's records, which mostly follow in the same block, are then
      // still in the cache.
      if (slot >= 0) want = std::min(want, kBlock - g_cache[slot].pos % kBlock);
      long n = slot >= 0 ? lumindex3_cd_read(buf, want, slot) : lumindex3_ReadTmpObject(obj, buf, want);
      if (n <= 0) return false;
      if (budget > 0) budget -= n;
      at = 0;
      fill = n;
    }
    *b = data[at++];
    return true;
  }
  bool empty() const { return at == fill && budget == 0; }
};

// The longest occurrence record: flag, escaped delta, two-byte unit and a
// position byte.
const long kRecordMax = 10;

// Decodes one occurrence record. 1, 0 cannot (end or damage).
int decode_record(Source& s, uint32_t* doc, xl_hitrec* out, unsigned char* flag) {
  if (s.fill - s.at >= kRecordMax) {
    // The whole record is at hand: no byte needs a bounds check.
    const unsigned char* p = s.data + s.at;
    unsigned char f = *p++;
    uint32_t delta;
    if (*p & 0x80) {
      delta = *p++ & 0x7Fu;
    } else {
      delta = (uint32_t)p[0] << 8 | p[1];
      p += 2;
      if (delta == 0x7FFF) {
        delta = xl_le16(p);
        p += 2;
        if (delta == 0xFFFF) {
          delta = xl_le16(p) + 0xFFFFu;
          p += 2;
        }
      }
    }
    int32_t unit = *p++;
    if (f & 0x80) unit = unit << 8 | *p++;
    uint32_t pos = f & 0x0Fu;
    if (f & 0x40) pos = pos * 256 + *p++;
    if (*doc > 0xFFFFFFFFu - delta) return 0;
    *doc += delta;
    s.at = p - s.data;
    out->doc = *doc;
    out->unit = unit;
    out->pos = pos;
    *flag = f;
    return 1;
  }
  unsigned char f, b1, b2;
  if (!s.get(&f) || !s.get(&b1)) return 0;
  uint32_t delta;
  if (b1 & 0x80) {
    delta = b1 & 0x7Fu;
  } else {
    if (!s.get(&b2)) return 0;
    delta = (uint32_t)b1 << 8 | b2;
    if (delta == 0x7FFF) {
      unsigned char e[2];
      if (!s.get(&e[0]) || !s.get(&e[1])) return 0;
      delta = xl_le16(e);
      if (delta == 0xFFFF) {
        if (!s.get(&e[0]) || !s.get(&e[1])) return 0;
        delta = xl_le16(e) + 0xFFFFu;
      }
    }
  }
  unsigned char u1, u2 = 0;
  if (!s.get(&u1)) return 0;
  if ((f & 0x80) && !s.get(&u2)) return 0;
  int32_t unit = (f & 0x80) ? (int32_t)((unsigned)u1 << 8 | u2) : (int32_t)u1;
  uint32_t pos = f & 0x0Fu;
  if (f & 0x40) {
    unsigned char p;
    if (!s.get(&p)) return 0;
    pos = pos * 256 + p;
  }
  if (*doc > 0xFFFFFFFFu - delta) return 0;
  *doc += delta;
  out->doc = *doc;
  out->unit = unit;
  out->pos = pos;
  *flag = f;
  return 1;
}

struct Word {
  char text[kWordMax + 1];
  long freq = 0;
  Spool<Entry> entries;     // its dictionary entries
  Spool<xl_hitrec> hits;    // its hit records, when positions are needed
  int order = 0;            // place in the query
  long blocks = 0;          // occurrence blocks read for it
};

bool is_stopword(const char* w) {
  static const char* const kStop[] = {"a", "az", "azt", "e", "ez", "ezt", "\x82s",
                                      "is", "de", "ha", "hogy", "vagy"};
  for (const char* s : kStop)
    if (strcmp(w, s) == 0) return true;
  return false;
}

// Query conversion to lower-case CWI-2; -5 for a byte the index cannot hold.
int convert_query(char* q) {
  static const unsigned char kUpper[][2] = {{0x8F, 0xA0}, {0x90, 0x82}, {0x8D, 0xA1}, {0x95, 0xA2},
                                            {0x99, 0x94}, {0xA7, 0x93}, {0x97, 0xA3}, {0x9A, 0x81},
                                            {0x98, 0x96}};
  for (unsigned char* p = (unsigned char*)q; *p; p++) {
    if (*p >= 'A' && *p <= 'Z') {
      *p = (unsigned char)(*p + 32);
      continue;
    }
    bool up = false;
    for (const auto& u : kUpper)
      if (*p == u[0]) {
        *p = u[1];
        up = true;
      }
    if (up) continue;
    int o = lumindex3_order(*p);
    if ((o > 0 && o < 255) || *p == '*' || *p == '?' || *p == '+' || *p == ' ') continue;
    return -5;
  }
  return 0;
}

// The block of the index file at start as inflated before from the same
// unchanged file; null when none is kept.
const InflatedBlock* find_inflated(int slot, long start, long packed) {
  const CacheSlot& c = g_cache[slot];
  if (!c.statted) return nullptr;
  for (int i = 0; i < g_inflatedn; i++) {
    const InflatedBlock& b = inflated_at(i);
    if (b.start == start && b.packed == packed && same_file(b.st, c.st)) return &b;
  }
  return nullptr;
}

// Keeps an inflated block of a file that will be kept (see
// lumindex3_cd_close): true when the block is now the cache's.
bool keepable(int slot, unsigned long len) {
  const CacheSlot& c = g_cache[slot];
  return c.statted && c.path[0] && S_ISREG(c.st.st_mode) && c.st.st_mtim.tv_sec <= time(nullptr) - kQuietSeconds &&
         len <= g_inflatedRoom;
}

bool keep_inflated(int slot, long start, long packed, char* data, unsigned long len) {
  const CacheSlot& c = g_cache[slot];
  if (!keepable(slot, len)) return false;
  while (g_inflatedn > 0 && (g_inflatedn == kInflatedMax || g_inflatedBytes + len > g_inflatedRoom))
    drop_inflated_at(0);
  inflated_at(g_inflatedn++) = InflatedBlock{c.st, start, packed, data, len};
  g_inflatedBytes += len;
  return true;
}

// Inflates a compressed block into memory when it fits the query's budget:
// 3 done (*out is the inflate buffer, valid until the next block is
// inflated; its length taken from the budget, for the caller to give
// back), 2 the block is kept between searches (not to be freed), 0 it
// does not fit (the caller inflates into a temporary object), -4 damaged.
// One pass over the whole block into a buffer kept from block to block (a
// guess of its size that was short is doubled); only a block to be kept
// between searches gets an allocation, of its own size.
int inflate_in_memory(const Dic& d, long start, long packed, Budget& b, char** out, unsigned long* outlen) {
  if (!b.take(packed)) return 0;
  if (const InflatedBlock* kept = find_inflated(d.idx, start, packed)) {
    b.give(packed);
    *out = kept->data;
    *outlen = kept->len;
    return 2;
  }
  b.packed.resize((size_t)packed);
  long got = lumindex3_cd_seek(d.idx, start) == 0 ? lumindex3_cd_read(b.packed.data(), packed, d.idx) : -1;
  b.give(packed);
  if (got <= 0) return -4;
  static libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  if (!inflater) return 0;
  std::vector<char>& scratch = g_inflateBuffer;
  long room = std::min(b.left, std::max(4 * got, 4096L));
  for (;;) {
    if (scratch.size() < (size_t)room + 1) {
      try {
        scratch.resize((size_t)room + 1);
      } catch (const std::bad_alloc&) {
        return 0;
      }
    }
    size_t have = 0;
    libdeflate_result r =
        libdeflate_deflate_decompress_ex(inflater, b.packed.data(), (size_t)got, scratch.data(), (size_t)room, nullptr, &have);
    if (r == LIBDEFLATE_SUCCESS) {
      if (keepable(d.idx, (unsigned long)have)) {
        char* own = (char*)malloc(have + 1);
        if (own) {
          memcpy(own, scratch.data(), have);
          if (keep_inflated(d.idx, start, packed, own, (unsigned long)have)) {
            *out = own;
            *outlen = (unsigned long)have;
            return 2;
          }
          free(own);
        }
      }
      *out = scratch.data();
      *outlen = (unsigned long)have;
      b.left -= (long)have;
      return 3;
    }
    if (r != LIBDEFLATE_INSUFFICIENT_SPACE) return -4;
    if (room >= b.left) return 0;
    room = std::min(b.left, 2 * room);
  }
}

// Reads one occurrence block of a word into the result (and its hits),
// the documents that allowed marks only (null: every document).
int read_block(const Dic& d, bool gen4, uint32_t off, uint32_t size, int area, const char* idxpath,
               Budget& budget, unsigned char* result, const unsigned char* allowed, long docs,
               Spool<xl_hitrec>* hits) {
  Source s;
  int inflated = -1;
  unsigned long charged = 0;  // the inflate buffer's bytes taken from the budget
  long count = -1;   // records to decode (third generation)
  long start = (long)off + 16;
  if ((uint32_t)start != off + 16u) return -4;
  if (!gen4) {
    s.slot = d.idx;
    count = (long)size;
    if (lumindex3_cd_seek(d.idx, start) != 0) return -4;
  } else if (size & 0x80000000u) {
    long packed = (long)(size & 0x07FFFFFFu);
    char* block = nullptr;
    unsigned long blocklen = 0;
    int r = inflate_in_memory(d, start, packed, budget, &block, &blocklen);
    if (r < 0) return r;
    if (r >= 1) {
      s.over((const unsigned char*)block, (long)blocklen);
      if (r == 3) charged = blocklen;
    } else {
      inflated = lumindex3_CreateTmpObject(budget.tmpdir);
      if (inflated < 0) return -7;
      lumindex3_CloseTmpObject(inflated);
      long got = lumindex3_fgvinflate(idxpath, lumindex3_GetTmpObjectName(inflated), start, packed);
      if (got < 0 || lumindex3_OpenTmpObject(inflated) != 0) {
        lumindex3_DestroyTmpObject(inflated);
        return -4;
      }
      s.obj = inflated;
      s.budget = got;
    }
  } else {
    s.slot = d.idx;
    s.budget = (long)size;
    if (lumindex3_cd_seek(d.idx, start) != 0) return -4;
  }
  int rc = 0;
  uint32_t doc = 0;
  for (long k = 0; count < 0 ? !s.empty() : k < count; k++) {
    xl_hitrec r;
    unsigned char f;
    if (!decode_record(s, &doc, &r, &f) || (long)r.doc >= docs) {
      rc = -4;
      break;
    }
    bool inarea = area == 1 ? (f & 0x10) != 0 : area == 2 ? (f & 0x20) != 0 : true;
    if (inarea && (!allowed || allowed[r.doc])) {
      result[r.doc] = 1;
      if (hits && hits->put(r) != 0) {
        rc = -7;
        break;
      }
    }
    if (Megszakitas()) {
      rc = -9;
      break;
    }
  }
  if (inflated >= 0) lumindex3_DestroyTmpObject(inflated);
  budget.give((long)charged);
  return rc;
}

// Word i+1's position against word i's in mode 2 with a negative distance,
// which as an unsigned bound lets the words stand apart either way.
bool near_unsigned(uint32_t a, uint32_t b, long distance) {
  return a != b && (uint32_t)(b - a) <= (uint32_t)distance;
}

// The documents where the words stand as the mode asks (see xl_wordchain.h):
// 1 the next position; 11 the same from position 0 of a unit; 2 a later
// position at most `distance` further; 4 the same document; any other mode
// the same unit (with option 1 on later positions).
int merge(std::vector<Word>& words, int mode, int distance, int option, unsigned char* result, long docs) {
  xl_chain c;
  c.scope = xl_chain::kUnit;
  c.distance = distance;
  switch (mode) {
    case 1: c.link = xl_chain::kNext; break;
    case 11:
      c.link = xl_chain::kNext;
      c.first_at_start = true;
      break;
    case 2:
      c.link = distance >= 0 ? xl_chain::kAfterWithin : xl_chain::kTest;
      c.test = near_unsigned;
      break;
    case 4: c.scope = xl_chain::kDocument; break;
    default: c.link = option == 1 ? xl_chain::kAfter : xl_chain::kAny; break;
  }
  for (Word& w : words)
    if (w.hits.rewind() != 0) return -7;
  return xl_chain_merge(words.size(), [&](size_t i, xl_hitrec* r) { return words[i].hits.next(r); }, c, result,
                        docs);
}

int run_search(Dic& d, const char* dir, const char* name, int area, const char* query, int mode,
               int distance, int option, int keyword, unsigned char* result, long docs,
               Budget& budget, std::vector<Word>& words, unsigned char** allowedp) {
  if (!query || !result || docs <= 0 || !dir || !name) return -4;
  std::vector<char> q(query, query + strlen(query) + 1);
  if (keyword) strip_blanks(q.data());
  for (char& c : q)
    if (c && strchr("\"(),-.:;", c)) c = ' ';
  if (convert_query(q.data()) != 0) return -5;
  // Words: runs of letters and wildcards.
  for (const char* p = q.data(); *p;) {
    auto inword = [](unsigned char c) {
      return (lumindex3_order(c) > 0 && lumindex3_order(c) < 255) || c == '*' || c == '?' || c == '+';
    };
    while (*p && !inword((unsigned char)*p)) p++;
    const char* s = p;
    while (*p && inword((unsigned char)*p)) p++;
    if (p == s) break;
    Word w;
    w.entries.budget = w.hits.budget = &budget;
    size_t len = std::min((size_t)(p - s), (size_t)kWordMax);
    memcpy(w.text, s, len);
    w.text[len] = 0;
    if (is_stopword(w.text)) continue;
    if ((int)words.size() == kMaxWords) return -6;
    w.order = (int)words.size();
    words.push_back(w);
  }
  if (words.empty()) return -16;

  char begpath[IO_NAMELEN + 1], path[IO_NAMELEN + 1], idxpath[IO_NAMELEN + 1];
  snprintf(begpath, sizeof begpath, "%s%s.beg", dir, name);
  d.beg = lumindex3_cd_open(begpath);
  snprintf(path, sizeof path, "%s%s.dix", dir, name);
  d.dix = lumindex3_cd_open(path);
  snprintf(idxpath, sizeof idxpath, "%s%s.idx", dir, name);
  d.idx = lumindex3_cd_open(idxpath);
  if (d.beg < 0 || d.dix < 0 || d.idx < 0) return -3;
  d.begsize = lumindex3_cd_size(d.beg);
  if (!index_sound(d, begpath, path)) return -4;
  unsigned char head[16];
  if (lumindex3_cd_read(head, 16, d.idx) != 16) return xl_damaged(idxpath, "a szóindex fejléce csonka") == 0 ? 0 : -4;
  bool gen4;
  if (memcmp(head, "TavoIdx3", 8) == 0)
    gen4 = false;
  else if (memcmp(head, "TavoIdx4", 8) == 0)
    gen4 = true;
  else  // the file is there, so the index is damaged, not missing
    return xl_damaged(idxpath, "a szóindex fejléce ismeretlen") == 0 ? 0 : -4;

  // Documents holding every word are what the word loop below leaves: only
  // a test of their places needs the hits.
  bool positions = (words.size() > 1 && mode != 4) || mode == 11;
  unsigned char* allowed = (unsigned char*)io_malloc((size_t)docs);
  *allowedp = allowed;
  if (!allowed) return -2;
  for (Word& w : words) {
    long f = search_word(d, w.text, keyword, w.entries);
    if (f < 0) return (int)f;
    w.freq = f;
  }
  std::vector<Word*> order;
  for (Word& w : words) order.push_back(&w);
  std::stable_sort(order.begin(), order.end(), [](const Word* a, const Word* b) { return a->freq < b->freq; });
  int rc = 0;
  // The first word's documents are all allowed (no table to read), and
  // the last word's are the answer: allowed is written between words only.
  for (size_t k = 0; k < order.size(); k++) {
    Word* w = order[k];
    memset(result, 0, (size_t)docs);
    if (w->entries.rewind() != 0) {
      rc = -7;
      break;
    }
    Entry e;
    while (rc == 0 && w->entries.next(&e)) {
      w->blocks++;
      rc = read_block(d, gen4, e.off, e.size, area, idxpath, budget, result, k == 0 ? nullptr : allowed, docs,
                      positions ? &w->hits : nullptr);
    }
    if (rc != 0) break;
    if (k + 1 < order.size()) memcpy(allowed, result, (size_t)docs);
  }
  if (rc == 0 && positions) {
    memset(result, 0, (size_t)docs);
    // The file sort's runs are as large as this buffer.
    long worksize = std::max(docs, 32768L);
    std::vector<unsigned char> work;
    // A word's hits come in document order from one block; those of
    // several dictionary words (a pattern, or blanks dropped from keywords)
    // are sorted first.
    for (Word& w : words) {
      if (rc != 0 || (!xl_word_haswild(w.text) && w.blocks < 2)) continue;
      if (w.hits.obj >= 0 && work.empty()) work.resize((size_t)worksize);
      rc = sort_hits(w.hits, work.data(), worksize);
    }
    if (rc == 0) rc = merge(words, mode, distance, option, result, docs);
  }
  return rc;
}

}  // namespace

int lumindex3_Best_Search(const char* dir, const char* name, int area, const char* query, int mode,
                          int distance, int option, int keyword, unsigned, unsigned char* result,
                          long docs, const char*, const char* tmpdir, int) {
  Dic d;
  Budget budget;
  budget.left = g_membound;
  budget.tmpdir = tmpdir ? tmpdir : "";
  std::vector<Word> words;
  unsigned char* allowed = nullptr;
  if (result && docs > 0) memset(result, 0, (size_t)docs);
  int rc;
  try {
    rc = run_search(d, dir, name, area, query, mode, distance, option, keyword, result, docs, budget, words,
                    &allowed);
  } catch (const std::bad_alloc&) {
    rc = -2;
  }
  for (Word& w : words) {
    w.entries.destroy();
    w.hits.destroy();
  }
  io_free(allowed);
  if (d.beg >= 0) lumindex3_cd_close(d.beg);
  if (d.dix >= 0) lumindex3_cd_close(d.dix);
  if (d.idx >= 0) lumindex3_cd_close(d.idx);
  if (rc == -1) rc = 0;   // a word missing from the dictionary: no hit
  if (rc != 0 && result && docs > 0) memset(result, 0, (size_t)docs);
  return rc < 0 ? rc - 10 : 0;
}

// ---- dictionary stepping ----

namespace {
Dic g_dic;
long g_dicsize;
unsigned char* g_dicwork;
}  // namespace

int lumindex3_Best_Close_Dic() {
  if (g_dic.beg >= 0) lumindex3_cd_close(g_dic.beg);
  if (g_dic.dix >= 0) lumindex3_cd_close(g_dic.dix);
  if (g_dic.bex >= 0) lumindex3_cd_close(g_dic.bex);
  g_dic = Dic{};
  io_free(g_dicwork);
  g_dicwork = nullptr;
  g_dicsize = 0;
  return 0;
}

int lumindex3_Best_Open_Dic(const char* dixpath) {
  lumindex3_Best_Close_Dic();
  if (!dixpath) return -3;
  size_t n = strlen(dixpath);
  if (n < 4 || n + 1 > IO_NAMELEN) return -3;
  char path[IO_NAMELEN + 1];
  g_dicwork = (unsigned char*)io_malloc(32768);
  if (!g_dicwork) return -2;
  g_dic.dix = lumindex3_cd_open(dixpath);
  strcpy(path, dixpath);
  memcpy(path + n - 4, ".beg", 4);
  g_dic.beg = lumindex3_cd_open(path);
  memcpy(path + n - 4, ".bex", 4);
  g_dic.bex = lumindex3_cd_open(path);
  if (g_dic.dix < 0 || g_dic.beg < 0 || g_dic.bex < 0) {
    lumindex3_Best_Close_Dic();
    return -3;
  }
  g_dic.begsize = lumindex3_cd_size(g_dic.beg);
  if (g_dic.begsize < kTwoTable + kFourEntry) return 0;
  unsigned char last[4];
  if (lumindex3_cd_seek(g_dic.beg, g_dic.begsize - 4) != 0 || lumindex3_cd_read(last, 4, g_dic.beg) != 4)
    return 0;
  g_dicsize = (long)xl_le32(last) + 1;
  if (g_dicsize < 0) g_dicsize = 0;
  return (int)g_dicsize;
}

int lumindex3_Best_Read_Dic(long n, char* out) {
  if (g_dic.dix < 0 || n < 0 || n >= g_dicsize || !out) return -1;
  unsigned char b[4];
  if (lumindex3_cd_seek(g_dic.bex, 4 * (n / 16)) != 0 || lumindex3_cd_read(b, 4, g_dic.bex) != 4) return -1;
  if (lumindex3_cd_seek(g_dic.dix, (long)xl_le32(b)) != 0) return -1;
  std::string word;
  uint32_t off, size;
  for (long k = 0; k <= n % 16; k++)
    if (read_dixrec(g_dic.dix, &word, &off, &size) != 1) return -1;
  hl_strncpy(out, word.c_str(), kWordMax);   // the caller's room: 256 bytes
  return 0;
}

long lumindex3_Best_Go_Dic(const char* text, long least) {
  if (g_dic.dix < 0 || !text) return -1;
  char t[kWordMax + 1];
  hl_strncpy(t, text, kWordMax);
  if (convert_query(t) != 0) return -1;
  int len = (int)std::min<size_t>(strlen(t), 4);
  uint32_t off = 0, wordno = 0;
  while (len > 0 && find_prefix(g_dic, (const unsigned char*)t, len, &off, &wordno) != 0) len--;
  if (len == 0) return -1;
  if (lumindex3_cd_seek(g_dic.dix, (long)off) != 0) return -1;
  long number = (long)wordno, candidate = (long)wordno;
  int best = -1;
  size_t tlen = strlen(t);
  std::string word;
  uint32_t boff, bsize;
  for (;; number++) {
    if (read_dixrec(g_dic.dix, &word, &boff, &bsize) != 1) break;
    if (strncmp(word.c_str(), t, tlen) == 0) {
      candidate = number;
      break;
    }
    int m = 0;
    while (t[m] && word[m] == t[m]) m++;
    if (m > best) {
      best = m;
      candidate = number;
    } else if (m < best || lumindex3_order((unsigned char)word[m]) > lumindex3_order((unsigned char)t[m])) {
      return -1;
    }
  }
  return candidate < least ? -1 : candidate;
}
