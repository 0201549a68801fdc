// Document engine, platform layer: the little-endian integers of the stored
// files, read and written in one place for every reader and writer of the
// program. The fixture writer of the tests keeps its own, so that a misreading
// here cannot hide in a database built the same wrong way.
#ifndef XT_ENGINE_PLATFORM_XL_BYTES_H
#define XT_ENGINE_PLATFORM_XL_BYTES_H

#include <stdint.h>

inline uint16_t xl_le16(const unsigned char* p) { return (uint16_t)(p[0] | (unsigned)p[1] << 8); }
inline uint32_t xl_le32(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
// The same bytes taken as two's complement.
inline int16_t xl_les16(const unsigned char* p) { return (int16_t)xl_le16(p); }
inline int32_t xl_les32(const unsigned char* p) { return (int32_t)xl_le32(p); }

// Stores the low 16 or 32 bits of v.
inline void xl_put_le16(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
}
inline void xl_put_le32(unsigned char* p, uint32_t v) {
  for (int k = 0; k < 4; k++) p[k] = (unsigned char)(v >> (8 * k));
}

#endif
