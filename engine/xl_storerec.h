// Pointer records of the text stores that the online update writes, stated
// once for the engine's readers (xl_store.h), the writers (online/localdb.h)
// and their tests. Record i lies at byte i x record size, no header; all
// fields are little-endian.
//
// Kind 8 (bkz_8, 32 bytes): u32 fields: the offset in NNdata.dat of stream
// 1, the packed lengths of the six raw DEFLATE streams stored one after
// another (stream 5 may be 0), and the expanded length of the six together.
//
// Kind 9 (bkz_9, 25 bytes), the earlier generation: u32 offset, packed and
// expanded length of a raw DEFLATE block; u32 offset, packed and expanded
// length of the raw DEFLATE stream of its table of 18-byte entries; u8 slot.
// Kinds 10 and 11 (bkz_10, 13 bytes): u32 offset, packed and expanded length
// of a block (kind 10 DEFLATE with 10-byte entries inside it, kind 11 bzip2
// with 8-byte entries); u8 slot. An entry starts with u32 start, u32 length
// of a text inside the expanded block. Slot 255: the block is the one text;
// slot s: the entry (s + 1) entries from the end of the table (kinds 10, 11:
// of the block).
#ifndef XT_ENGINE_XL_STOREREC_H
#define XT_ENGINE_XL_STOREREC_H

#include <stdint.h>

#include "engine/platform/xl_bytes.h"

enum {
  XL_BKZ8_SIZE = 32,     // one record
  XL_BKZ8_STREAMS = 6,   // streams of one text
  XL_BKZ8_OFFSET = 0,    // u32 offset of stream 1
  XL_BKZ8_PACKED = 4,    // u32 packed length of stream k at 4 + 4k
  XL_BKZ8_TOTAL = 28,    // u32 expanded length of all streams
};

struct bkz_8 {
  uint32_t offset;                    // in NNdata.dat of stream 1
  uint32_t packed[XL_BKZ8_STREAMS];   // compressed length of streams 1..6
  uint32_t total;                     // uncompressed length of the six streams together
};

inline void xl_bkz8_encode(const bkz_8* r, unsigned char* out32) {
  xl_put_le32(out32 + XL_BKZ8_OFFSET, r->offset);
  for (int k = 0; k < XL_BKZ8_STREAMS; k++) xl_put_le32(out32 + XL_BKZ8_PACKED + 4 * k, r->packed[k]);
  xl_put_le32(out32 + XL_BKZ8_TOTAL, r->total);
}

inline void xl_bkz8_decode(const unsigned char* in32, bkz_8* r) {
  r->offset = xl_le32(in32 + XL_BKZ8_OFFSET);
  for (int k = 0; k < XL_BKZ8_STREAMS; k++) r->packed[k] = xl_le32(in32 + XL_BKZ8_PACKED + 4 * k);
  r->total = xl_le32(in32 + XL_BKZ8_TOTAL);
}

enum {
  XL_BKZ9_SIZE = 25,        // one record of kind 9
  XL_BKZ9_ENTRY = 18,       // an entry of its table
  XL_BKZ10_SIZE = 13,       // one record of kinds 10 and 11
  XL_BKZ_SLOT_ALONE = 255,  // the block holds one text only
};

struct bkz_10 {
  uint32_t offset;     // of the block in the data file
  uint32_t packed;     // its stored length
  uint32_t expanded;   // its length expanded
  uint8_t slot;
};

struct bkz_9 {
  bkz_10 block;        // the block; its slot is the record's slot
  uint32_t table_offset, table_packed, table_expanded;
};

inline void xl_bkz10_encode(const bkz_10* r, unsigned char* out13) {
  xl_put_le32(out13, r->offset);
  xl_put_le32(out13 + 4, r->packed);
  xl_put_le32(out13 + 8, r->expanded);
  out13[12] = r->slot;
}

inline void xl_bkz10_decode(const unsigned char* in13, bkz_10* r) {
  r->offset = xl_le32(in13);
  r->packed = xl_le32(in13 + 4);
  r->expanded = xl_le32(in13 + 8);
  r->slot = in13[12];
}

inline void xl_bkz9_encode(const bkz_9* r, unsigned char* out25) {
  xl_put_le32(out25, r->block.offset);
  xl_put_le32(out25 + 4, r->block.packed);
  xl_put_le32(out25 + 8, r->block.expanded);
  xl_put_le32(out25 + 12, r->table_offset);
  xl_put_le32(out25 + 16, r->table_packed);
  xl_put_le32(out25 + 20, r->table_expanded);
  out25[24] = r->block.slot;
}

inline void xl_bkz9_decode(const unsigned char* in25, bkz_9* r) {
  r->block.offset = xl_le32(in25);
  r->block.packed = xl_le32(in25 + 4);
  r->block.expanded = xl_le32(in25 + 8);
  r->table_offset = xl_le32(in25 + 12);
  r->table_packed = xl_le32(in25 + 16);
  r->table_expanded = xl_le32(in25 + 20);
  r->block.slot = in25[24];
}

#endif
