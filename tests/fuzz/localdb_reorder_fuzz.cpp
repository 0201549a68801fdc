// Fuzz target of the rewrite of a compressed title text in the order of its
// 20-byte records: random bytes as the title text and the record file. A
// refused pair leaves no output; a rewritten pair numbers the records of
// the rewritten title file from 0 in order, keeps the record file's size,
// and is rewritten again to the same bytes. Input: one byte choosing the
// title file number, a u16 length of the title text, the title text, the
// record file. Relies on the online writer (online/localdb.h) and the
// engine's compressor.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/xl_compress.h"
#include "online/localdb.h"
#include "tests/support/fuzz_workdir.h"

namespace {

bool put(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

std::string get(const std::string& path) {
  std::string s;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

long i32(const std::string& s, size_t at) {
  const unsigned char* p = (const unsigned char*)s.data() + at;
  return (int32_t)(p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = xttest::fuzz_workdir("xt_localdb_reorder_");
  static const bool begun = DeflatingBegin() == 0;
  if (dir.empty() || !begun || size < 3) return 0;
  const int fileno = 1 + (data[0] & 1);
  size_t tlen = data[1] | (data[2] << 8);
  if (tlen > size - 3) tlen = size - 3;
  std::string title = dir + "old.mn1", records = dir + "old.uq1";
  std::string ntitle = dir + "new.mn1", nrecords = dir + "new.uq1";
  std::string ttitle = dir + "again.mn1", trecords = dir + "again.uq1";
  if (!put(title, data + 3, tlen) || !put(records, data + 3 + tlen, size - 3 - tlen)) return 0;

  int rc = xl_makedbase_cimmut_reorder20(title.c_str(), records.c_str(), fileno, ntitle.c_str(),
                                         nrecords.c_str());
  if (rc != 0) {
    if (io_stat(ntitle.c_str()) == 0 || io_stat(nrecords.c_str()) == 0) abort();
  } else {
    std::string r = get(nrecords), t = get(ntitle);
    if (r.size() != size - 3 - tlen) abort();
    long k = 0;
    for (size_t at = 6; at + 20 <= r.size(); at += 20) {
      if ((unsigned char)r[at] != fileno) continue;
      if (i32(r, at + 1) != k++) abort();
      if (i32(r, at + 5) < 0 || (size_t)i32(r, at + 5) >= t.size()) abort();
    }
    // What was rewritten reads back whole and stays as it is.
    if (xl_makedbase_cimmut_reorder20(ntitle.c_str(), nrecords.c_str(), fileno, ttitle.c_str(),
                                      trecords.c_str()) != 0)
      abort();
    if (get(ttitle) != t || get(trecords) != r) abort();
  }
  for (const std::string& p : {title, records, ntitle, nrecords, ttitle, trecords})
    io_remove(p.c_str());
  return 0;
}
