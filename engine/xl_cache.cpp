// Record cache and bit vectors of the document engine (see xl_cache.h).
// Relies on the engine state for the vector size and on the platform memory
// layer for the cached copies.
#include "engine/xl_cache.h"

#include <cstring>

#include "engine/platform/xl_mem.h"
#include "engine/xl_state.h"

namespace {

struct CacheEntry {
  int kind;
  int number;
  char* data;  // owned copy; null while the entry is free
  int age;     // 0..100
};

// One array of XL_CACHE_ENTRIES per slot; null in low-memory mode or closed.
CacheEntry* caches[XL_CACHE_SLOTS];

CacheEntry* slot_cache(int slot) {
  if (slot < 0 || slot >= XL_CACHE_SLOTS) return nullptr;
  return caches[slot];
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
  if (lowmemo == 1) return 0;
  for (int s = 0; s < XL_CACHE_SLOTS; s++) {
    caches[s] = (CacheEntry*)io_calloc(XL_CACHE_ENTRIES, sizeof(CacheEntry));
    if (!caches[s]) {
      xl_cache_close();
      return -1;
    }
  }
  return 0;
}

int xl_cache_close() {
  for (int s = 0; s < XL_CACHE_SLOTS; s++) {
    if (!caches[s]) continue;
    xl_cache_del(s);
    io_free(caches[s]);
    caches[s] = nullptr;
  }
  return 0;
}

int xl_cache_add(int slot, int kind, int number, const void* data, long length) {
  if (slot < 0 || slot >= XL_CACHE_SLOTS || length < 0 || (!data && length > 0)) return -1;
  CacheEntry* c = caches[slot];
  if (!c) return 0;  // low-memory mode keeps nothing

  int match = -1, firstfree = -1, oldest = -1;
  for (int e = 0; e < XL_CACHE_ENTRIES; e++) {
    if (c[e].data) {
      if (c[e].kind == kind && c[e].number == number) {
        match = e;
        break;
      }
      if (oldest < 0 || c[e].age < c[oldest].age) oldest = e;
    } else if (firstfree < 0) {
      firstfree = e;
    }
  }
  int t = match >= 0 ? match : firstfree >= 0 ? firstfree : oldest;

  // The copy is made before the old data goes: the caller may pass data that
  // the cache itself handed out.
  char* copy = (char*)io_malloc(length > 0 ? (size_t)length : 1);
  if (copy && length > 0) memcpy(copy, data, (size_t)length);
  io_free(c[t].data);
  c[t].data = copy;
  if (!copy) return -1;
  c[t].kind = kind;
  c[t].number = number;
  c[t].age = 100;
  return 0;
}

int xl_cache_addstr(int slot, int kind, int number, const char* text) {
  if (!text) return -1;
  return xl_cache_add(slot, kind, number, text, (long)strlen(text) + 1);
}

char* xl_cache_get(int slot, int kind, int number) {
  CacheEntry* c = slot_cache(slot);
  if (!c) return nullptr;
  for (int e = 0; e < XL_CACHE_ENTRIES; e++) {
    if (!c[e].data || c[e].kind != kind || c[e].number != number) continue;
    c[e].age = 100;
    for (int a = 0; a < XL_CACHE_ENTRIES; a++)
      if (c[a].data && c[a].age > 0) c[a].age--;
    return c[e].data;
  }
  return nullptr;
}

int xl_cache_del(int slot) {
  if (slot < 0 || slot >= XL_CACHE_SLOTS) return -1;
  CacheEntry* c = caches[slot];
  if (!c) return 0;
  for (int e = 0; e < XL_CACHE_ENTRIES; e++) {
    io_free(c[e].data);
    c[e] = CacheEntry{0, 0, nullptr, 0};
  }
  return 0;
}

int xl_cache_deltipus(int slot, int kind) {
  if (slot < 0 || slot >= XL_CACHE_SLOTS) return -1;
  CacheEntry* c = caches[slot];
  if (!c) return 0;
  for (int e = 0; e < XL_CACHE_ENTRIES; e++) {
    if (!c[e].data || c[e].kind != kind) continue;
    io_free(c[e].data);
    c[e] = CacheEntry{0, 0, nullptr, 0};
  }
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
  long total = 0, n = bit_bytes();
  for (long i = 0; i < n; i++) total += bit_table.n[bit_cur[i]];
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
