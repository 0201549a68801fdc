// Document engine, platform layer: the little-endian integers of the stored
// files, read and written in one place for every reader and writer of the
// program, and a cursor that reads them from a buffer without running past
// its end. The fixture writer of the tests keeps its own, so that a misreading
// here cannot hide in a database built the same wrong way.
#ifndef XT_ENGINE_PLATFORM_XL_BYTES_H
#define XT_ENGINE_PLATFORM_XL_BYTES_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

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

// Reads the bytes [data, data + size) from the front. Each read takes what
// it asks for and moves past it; when fewer bytes are left it takes nothing,
// leaves the cursor where it was and answers false, so a reader of a cut
// file stops at the cut instead of reading past it.
class XlByteCursor {
 public:
  XlByteCursor(const unsigned char* data, size_t size) : at_(data), end_(data + size) {}

  size_t left() const { return (size_t)(end_ - at_); }
  const unsigned char* at() const { return at_; }

  bool u8(uint8_t* v) {
    if (left() < 1) return false;
    *v = *at_++;
    return true;
  }
  bool le16(uint16_t* v) {
    if (left() < 2) return false;
    *v = xl_le16(at_);
    at_ += 2;
    return true;
  }
  bool le32(uint32_t* v) {
    if (left() < 4) return false;
    *v = xl_le32(at_);
    at_ += 4;
    return true;
  }
  bool les16(int16_t* v) {
    uint16_t u;
    if (!le16(&u)) return false;
    *v = (int16_t)u;
    return true;
  }
  bool les32(int32_t* v) {
    uint32_t u;
    if (!le32(&u)) return false;
    *v = (int32_t)u;
    return true;
  }
  // n bytes into out.
  bool bytes(void* out, size_t n) {
    if (left() < n) return false;
    if (n) memcpy(out, at_, n);
    at_ += n;
    return true;
  }
  bool skip(size_t n) {
    if (left() < n) return false;
    at_ += n;
    return true;
  }

 private:
  const unsigned char* at_;
  const unsigned char* end_;
};

#endif
