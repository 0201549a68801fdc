// Record cache and bit vectors of the document engine (see xl_cache.h).
// Relies on the engine state for the vector size and on the platform memory
// layer for the cached copies.
#include "engine/xl_cache.h"

#include <cstdint>
#include <cstring>

#include "engine/platform/xl_mem.h"
#include "engine/xl_state.h"

namespace {

struct CacheEntry {
  int kind;
  int number;
  char* data;  // owned copy; null while the entry is free
  // The entry's age (0..100) is `age` less the look-ups since `stamp`,
  // never below 0: a look-up ages every other entry by one without
  // touching them.
  int age;
  long long stamp;
};

const int kBuckets = 128;

// One cache per slot: its entries and an index of the used ones by key
// (chains through `next`; 0 ends a chain, k is entry k-1).
struct SlotCache {
  CacheEntry e[XL_CACHE_ENTRIES];
  short head[kBuckets];
  short next[XL_CACHE_ENTRIES];
  long long clock;  // look-ups so far
};

// Null in low-memory mode, closed, or before the slot's first entry: a
// slot's cache (about 4.5 KB) is made when something is first kept in it,
// so the start does not clear the room of sixty-four caches that a session
// mostly never fills.
SlotCache* caches[XL_CACHE_SLOTS];
bool caches_on = false;  // open and not in low-memory mode

SlotCache* slot_cache(int slot) {
  if (slot < 0 || slot >= XL_CACHE_SLOTS) return nullptr;
  return caches[slot];
}

unsigned bucket(int kind, int number) {
  return ((unsigned)number * 2654435761u ^ (unsigned)kind * 40503u) % kBuckets;
}

int age_of(const SlotCache* c, int e) {
  long long a = c->e[e].age - (c->clock - c->e[e].stamp);
  return a > 0 ? (int)a : 0;
}

// The used entry of the key, -1 none.
int find(const SlotCache* c, int kind, int number) {
  for (int k = c->head[bucket(kind, number)]; k; k = c->next[k - 1]) {
    const CacheEntry& x = c->e[k - 1];
    if (x.kind == kind && x.number == number) return k - 1;
  }
  return -1;
}

void link(SlotCache* c, int e) {
  unsigned b = bucket(c->e[e].kind, c->e[e].number);
  c->next[e] = c->head[b];
  c->head[b] = (short)(e + 1);
}

void unlink(SlotCache* c, int e) {
  short* k = &c->head[bucket(c->e[e].kind, c->e[e].number)];
  while (*k && *k != e + 1) k = &c->next[*k - 1];
  if (*k) *k = c->next[e];
  c->next[e] = 0;
}

// Frees a used entry.
void drop(SlotCache* c, int e) {
  unlink(c, e);
  io_free(c->e[e].data);
  c->e[e] = CacheEntry{0, 0, nullptr, 0, 0};
}

// Bit counts of every byte value.
struct BitTable {
  unsigned char n[256];
  BitTable() {
    for (int b = 0; b < 256; b++) {
      int c = 0;
      for (int v = b; v; v >>= 1) c += v & 1;
      n[b] = (unsigned char)c;
    }
  }
};
const BitTable bit_table;

unsigned char* bit_cur = nullptr;
// Position cache of xl_bit_getnum: byte index and set bits before it.
long bit_pos_byte = 0;
long bit_pos_count = 0;

long bit_bytes() { return bit_cur && NUM_BYTE > 0 ? NUM_BYTE : 0; }

// Any change of the vector makes the position cache stale.
void bit_changed() {
  bit_pos_byte = 0;
  bit_pos_count = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Record cache
// ---------------------------------------------------------------------------

int xl_cache_open(int lowmemo) {
  xl_cache_close();
  caches_on = lowmemo != 1;
  return 0;
}

int xl_cache_close() {
  for (int s = 0; s < XL_CACHE_SLOTS; s++) {
    if (!caches[s]) continue;
    xl_cache_del(s);
    io_free(caches[s]);
    caches[s] = nullptr;
  }
  caches_on = false;
  return 0;
}

int xl_cache_add(int slot, int kind, int number, const void* data, long length) {
  if (slot < 0 || slot >= XL_CACHE_SLOTS || length < 0 || (!data && length > 0)) return -1;
  SlotCache* c = caches[slot];
  if (!c) {
    if (!caches_on) return 0;  // low-memory mode keeps nothing
    c = caches[slot] = (SlotCache*)io_calloc(1, sizeof(SlotCache));
    if (!c) return -1;
  }

  // The same key, else the first free entry, else the least used (the
  // first of them when several are as old).
  int t = find(c, kind, number);
  if (t < 0) {
    int oldest = -1, oldage = 0;
    for (int e = 0; e < XL_CACHE_ENTRIES; e++) {
      if (!c->e[e].data) {
        t = e;
        break;
      }
      int a = age_of(c, e);
      if (oldest < 0 || a < oldage) {
        oldest = e;
        oldage = a;
      }
    }
    if (t < 0) t = oldest;
  }

  // The copy is made before the old data goes: the caller may pass data that
  // the cache itself handed out.
  char* copy = (char*)io_malloc(length > 0 ? (size_t)length : 1);
  if (copy && length > 0) memcpy(copy, data, (size_t)length);
  if (c->e[t].data) drop(c, t);
  if (!copy) return -1;
  c->e[t] = CacheEntry{kind, number, copy, 100, c->clock};
  link(c, t);
  return 0;
}

int xl_cache_addstr(int slot, int kind, int number, const char* text) {
  if (!text) return -1;
  return xl_cache_add(slot, kind, number, text, (long)strlen(text) + 1);
}

char* xl_cache_get(int slot, int kind, int number) {
  SlotCache* c = slot_cache(slot);
  if (!c) return nullptr;
  int e = find(c, kind, number);
  if (e < 0) return nullptr;
  // The entry found is made the youngest, then every entry ages by one.
  c->clock++;
  c->e[e].age = 99;
  c->e[e].stamp = c->clock;
  return c->e[e].data;
}

int xl_cache_del(int slot) {
  if (slot < 0 || slot >= XL_CACHE_SLOTS) return -1;
  SlotCache* c = caches[slot];
  if (!c) return 0;
  for (int e = 0; e < XL_CACHE_ENTRIES; e++)
    if (c->e[e].data) drop(c, e);
  return 0;
}

int xl_cache_deltipus(int slot, int kind) {
  if (slot < 0 || slot >= XL_CACHE_SLOTS) return -1;
  SlotCache* c = caches[slot];
  if (!c) return 0;
  for (int e = 0; e < XL_CACHE_ENTRIES; e++)
    if (c->e[e].data && c->e[e].kind == kind) drop(c, e);
  return 0;
}

// ---------------------------------------------------------------------------
// Bit vectors
// ---------------------------------------------------------------------------

int xl_bit_T(int b) { return bit_table.n[b & 0xFF]; }

unsigned char* xl_bit_setplace(unsigned char* p) {
  bit_cur = p;
  bit_changed();
  return p;
}

void xl_bit_setvalue(int v) {
  long n = bit_bytes();
  if (n) memset(bit_cur, v & 0xFF, (size_t)n);
  bit_changed();
}

void xl_bit_setbit(long n) {
  if (n < 0 || n / 8 >= bit_bytes()) return;
  bit_cur[n / 8] |= (unsigned char)(1u << (n % 8));
  bit_changed();
}

void xl_bit_clearbit(long n) {
  if (n < 0 || n / 8 >= bit_bytes()) return;
  bit_cur[n / 8] &= (unsigned char)~(1u << (n % 8));
  bit_changed();
}

int xl_bit_getbit(long n) {
  if (n < 0 || n / 8 >= bit_bytes()) return 0;
  return (bit_cur[n / 8] >> (n % 8)) & 1;
}

long xl_bit_numbit() {
  long total = 0, n = bit_bytes(), i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, bit_cur + i, sizeof w);
    // Bits counted in parallel within the word (no popcount instruction is
    // assumed of the target).
    w -= (w >> 1) & 0x5555555555555555ULL;
    w = (w & 0x3333333333333333ULL) + ((w >> 2) & 0x3333333333333333ULL);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    total += (long)((w * 0x0101010101010101ULL) >> 56);
  }
  for (; i < n; i++) total += bit_table.n[bit_cur[i]];
  return total;
}

long xl_bit_getnum(long k) {
  long n = bit_bytes();
  if (k < 0 || n == 0) return -1;
  long i = bit_pos_byte, d = bit_pos_count;
  if (k < d) {
    if (k > d / 2) {
      while (i > 0 && d > k) d -= bit_table.n[bit_cur[--i]];
    } else {
      i = 0;
      d = 0;
    }
  }
  while (i < n && d + bit_table.n[bit_cur[i]] <= k) d += bit_table.n[bit_cur[i++]];
  bit_pos_byte = i;
  bit_pos_count = d;
  if (i >= n) return -1;
  int want = (int)(k - d);  // set bits to pass inside byte i
  for (int b = 0; b < 8; b++) {
    if (!((bit_cur[i] >> b) & 1)) continue;
    if (want-- == 0) return i * 8 + b;
  }
  return -1;  // not reached: the byte holds more than k-d set bits
}

void xl_bit_andpuf(const unsigned char* q) {
  long n = bit_bytes();
  if (!q) return;
  for (long i = 0; i < n; i++) bit_cur[i] &= q[i];
  bit_changed();
}

void xl_bit_orpuf(const unsigned char* q) {
  long n = bit_bytes();
  if (!q) return;
  for (long i = 0; i < n; i++) bit_cur[i] |= q[i];
  bit_changed();
}

void xl_bit_egyikpuf(const unsigned char* q) {
  long n = bit_bytes();
  if (!q) return;
  for (long i = 0; i < n; i++) bit_cur[i] &= (unsigned char)~q[i];
  bit_changed();
}

void xl_bit_masikpuf(const unsigned char* q) {
  long n = bit_bytes();
  if (!q) return;
  for (long i = 0; i < n; i++) bit_cur[i] = (unsigned char)(q[i] & ~bit_cur[i]);
  bit_changed();
}
