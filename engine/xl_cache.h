// Record cache and bit vectors of the document engine. The cache keeps the
// records and texts that the list and text windows ask for again and again,
// 100 entries per list slot; the bit vectors hold one bit per title of a
// database and are combined when title indexes are narrowed. Relies on the
// engine state (engine/xl_state.h: NUM_BYTE) and the platform memory layer.
// Single-threaded: the caches and the current bit vector are process-wide.
#ifndef XT_ENGINE_XL_CACHE_H
#define XT_ENGINE_XL_CACHE_H

// Kinds of cached entries used by the engine's readers.
enum {
  XL_CACHE_CIMLINE = 100,   // a title-index line's text
  XL_CACHE_XLST = 110,      // a title record
  XL_CACHE_PARATEXT = 200,  // a paragraph's markup as delivered
  XL_CACHE_PARA = 210,      // a paragraph record
  XL_CACHE_CIM = 220,       // a heading record
  XL_CACHE_LBJ = 230,       // a footnote record
  XL_CACHE_TSZ = 240,       // a keyword record
  XL_CACHE_CENTER = 250,    // a centre list line's text
};

enum {
  XL_CACHE_SLOTS = 64,      // one cache per list slot
  XL_CACHE_ENTRIES = 100,   // entries of one cache
};

// ---- Record cache (slot: an engine list slot, 0..63) ----
// lowmemo 1: no caches (every operation does nothing, lookups find nothing).
// Otherwise keeps records from now on, each slot's cache made at its first
// entry. 0.
int xl_cache_open(int lowmemo);
// Frees every cache and its data. 0.
int xl_cache_close();
// Stores a copy of `length` bytes under (kind, number), replacing an entry of
// the same key, else a free entry, else the least used one. 0; -1 for an
// invalid slot or when the copy cannot be made (the entry is then free).
int xl_cache_add(int slot, int kind, int number, const void* data, long length);
// xl_cache_add of the text with its terminator.
int xl_cache_addstr(int slot, int kind, int number, const char* text);
// The cached data for (kind, number), or null. Owned by the cache; valid
// until the entry is replaced or deleted.
char* xl_cache_get(int slot, int kind, int number);
// Frees all entries of the slot's cache. 0; -1 for an invalid slot.
int xl_cache_del(int slot);
// Frees the slot's entries of one kind. 0; -1 for an invalid slot.
int xl_cache_deltipus(int slot, int kind);

// ---- Bit vectors (NUM_BYTE bytes owned by the caller; bit n is bit n%8 of
// byte n/8). Operations work on the current vector. ----
// Makes p current and resets the position cache of xl_bit_getnum. Returns p.
// A caller that writes the vector's bytes itself calls it again afterwards.
unsigned char* xl_bit_setplace(unsigned char* p);
void xl_bit_setvalue(int v);          // every byte becomes v
void xl_bit_setbit(long n);           // bits outside the vector are ignored
void xl_bit_clearbit(long n);
int xl_bit_getbit(long n);            // non-zero when set; 0 outside the vector
long xl_bit_numbit();                 // set bits of the whole vector
// The bit number of the k-th set bit (k from 0), or -1 when fewer are set.
long xl_bit_getnum(long k);
void xl_bit_andpuf(const unsigned char* q);     // current = current and q
void xl_bit_orpuf(const unsigned char* q);      // current = current or q
void xl_bit_egyikpuf(const unsigned char* q);   // current = current and not q
void xl_bit_masikpuf(const unsigned char* q);   // current = q and not current
int xl_bit_T(int b);                  // set bits of the byte b

#endif
