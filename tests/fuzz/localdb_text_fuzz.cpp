// Fuzz target of the text store appender: random bytes as a text (a text
// rebuilt from a downloaded change script carries the server's lines) are
// appended to a data file; the record must name bytes inside the file, and
// a failure must leave the data file as it was. After a line "@@INC" the
// input is the include file (kinds 1 to 3) its "@j" fields read. The text
// bytes are also read as a pointer and a version file, record by record.
// Relies on the online writer (online/localdb.h), the engine's compressor
// and platform layer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/xl_compress.h"
#include "online/localdb.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = xttest::fuzz_workdir("xt_localdb_text_");
  static bool begun = DeflatingBegin() == 0;
  if (dir.empty() || !begun || size < 2) return 0;
  unsigned validfrom = data[0] & 1 ? 0xFFF2u : 0x1000u;
  std::string text = dir + "text.txt", dat = dir + "data.dat", ver = dir + "versio.dat";
  std::string body((const char*)data + 1, size - 1), include;
  size_t cut = body.find("\n@@INC\n");
  bool with_includes = cut != std::string::npos;
  if (with_includes) {
    include = body.substr(cut + 7);
    body.resize(cut + 1);
    for (const char* name : {"0101.INC", "0102.INC", "0103.INC"})
      xttest::put_input(dir + name, (const uint8_t*)include.data(), include.size());
  }
  FILE* f = fopen(text.c_str(), "wb");
  if (!f) return 0;
  fwrite(body.data(), 1, body.size(), f);
  fclose(f);
  f = fopen(dat.c_str(), "wb");
  if (!f) return 0;
  fputs("old", f);
  fclose(f);
  IO_FILE* d = io_fopen(dat.c_str(), "r+b", 0);
  if (!d) return 0;
  bkz_8 rec;
  int rc = xl_makedbase_txtbkgz_adddat(text.c_str(), with_includes ? dir.c_str() : nullptr, dir.c_str(), &rec, d, validfrom,
                                       ver.c_str(), nullptr, data[0] >> 1);
  long len = io_filelen(d);
  io_fclose(d);
  if (rc == 0) {
    unsigned long sum = rec.offset;
    for (int k = 0; k < 6; k++) sum += rec.packed[k];
    if (rec.offset != 3 || (long)sum != len) abort();
  } else if (len != 3) {
    abort();
  }
  // The text as records of a pointer and a version file.
  for (long index : {0L, 1L, 3L, -1L}) {
    bkz_8 r;
    uint32_t v;
    xl_makedbase_txtbkgz_getptr(text.c_str(), &r, index);
    xl_makedbase_version_getptr(text.c_str(), &v, index);
  }
  io_remove(text.c_str());
  io_remove(dat.c_str());
  io_remove(ver.c_str());
  return 0;
}
