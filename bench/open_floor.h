// Benchmark support: the floor of opening a text of the kind-8 store, what
// any reader of the store must do to have its lines: read the text's store
// record and its six streams, inflate them, decipher the text and split it
// into lines with memchr, all in memory. Header-only; zlib.
#ifndef XT_BENCH_OPEN_FLOOR_H
#define XT_BENCH_OPEN_FLOOR_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace openfloor {

inline uint32_t u32(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline bool inflate_raw(const std::vector<unsigned char>& in, size_t off, size_t len,
                        std::string* out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = const_cast<unsigned char*>(in.data() + off);
  z.avail_in = (uInt)len;
  char buf[65536];
  int rc;
  do {
    z.next_out = (Bytef*)buf;
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out->append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

// Opens text `index` of the store (pointer file, data file) down to its
// lines; the line count, or -1 when the record does not read.
inline long open_text(const std::string& pointer_file, const std::string& data_file,
                      unsigned index) {
  unsigned char rec[32];
  FILE* p = fopen(pointer_file.c_str(), "rb");
  bool ok = p && fseek(p, 32L * index, SEEK_SET) == 0 && fread(rec, 32, 1, p) == 1;
  if (p) fclose(p);
  if (!ok) return -1;
  size_t total = 0;
  for (int k = 0; k < 6; k++) total += u32(rec + 4 + 4 * k);
  std::vector<unsigned char> packed(total);
  FILE* d = fopen(data_file.c_str(), "rb");
  ok = d && fseek(d, (long)u32(rec), SEEK_SET) == 0 && fread(packed.data(), 1, total, d) == total;
  if (d) fclose(d);
  std::string streams[6];
  size_t off = 0;
  for (int k = 0; k < 6 && ok; k++) {
    size_t len = u32(rec + 4 + 4 * k);
    if (len) ok = inflate_raw(packed, off, len, &streams[k]);
    off += len;
  }
  if (!ok) return -1;
  std::string& text = streams[0];
  for (char& c : text) c = (char)(c ^ 0xB7);
  long lines = 0;
  for (const char *s = text.data(), *end = s + text.size(); s < end; lines++) {
    const char* nl = (const char*)memchr(s, '\n', (size_t)(end - s));
    s = nl ? nl + 1 : end;
  }
  return lines;
}

}  // namespace openfloor

#endif
