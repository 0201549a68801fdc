// Test support: zlib's own raw inflate as the reference decoder that checks
// streams written by the engine's compressor and by the fixture writer.
// Header-only; relies on zlib only.
#ifndef XT_TESTS_SUPPORT_ZLIB_REF_H
#define XT_TESTS_SUPPORT_ZLIB_REF_H

#include <zlib.h>

#include <string>

namespace xttest {

// Raw inflate of exactly the given bytes with a window of 2^bits bytes; false
// when the stream is bad, needs a larger window, or does not end in them.
inline bool inflate_raw(const std::string& packed, int bits, std::string* out) {
  z_stream z{};
  if (inflateInit2(&z, -bits) != Z_OK) return false;
  out->clear();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int rc = Z_OK;
  char buf[4096];
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out->append(buf, sizeof buf - z.avail_out);
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  bool ok = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

}  // namespace xttest

#endif
