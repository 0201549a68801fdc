// Pointer record of the kind-8 text store (NNdata.ptr), stated once for the
// engine's reader (xl_store.h), the online update's writer (online/localdb.h)
// and their tests. Record i lies at byte i x XL_BKZ8_SIZE, no header; all
// fields are little-endian u32: the offset in NNdata.dat of stream 1, the
// packed lengths of the six raw DEFLATE streams stored one after another
// (stream 5 may be 0), and the expanded length of the six together.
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

#endif
