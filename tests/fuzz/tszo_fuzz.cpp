// Fuzz target of the subject-keyword list reader: the input is cut into the
// order table, the pointer file and the list file; every keyword, child,
// reference, field and lookup is read. Relies on the keyword reader and
// tests/support/fuzz_workdir.h.
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "search/xl_tszo.h"
#include "tests/support/fuzz_workdir.h"

static void put(const std::string& path, const uint8_t* p, size_t n) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (n) fwrite(p, 1, n, f);
  fclose(f);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("tszo");
  if (dir.empty() || size < 258) return 0;
  size_t ptrlen = (data[256] | data[257] << 8) % (size - 257);
  put(dir + "k.abc", data, 256);
  put(dir + "k.ptr", data + 258, ptrlen);
  put(dir + "k.lst", data + 258 + ptrlen, size - 258 - ptrlen);
  if (xl_tszo_begin(const_cast<char*>(dir.c_str()), const_cast<char*>("k")) != 0) return 0;
  long lines = xl_tszo_numall(const_cast<char*>(dir.c_str()), const_cast<char*>("k"));
  if (lines > 64) lines = 64;
  // The filter is the caller's and must outlive its use: one for the process.
  static std::vector<char> filter;
  filter.assign((size_t)(lines > 0 ? lines : 0) + 1, 1);
  filter.pop_back();
  xl_tszo_inite(filter.data(), (long)filter.size());
  char out[300], file[40], place[40], name[] = "A10T0001.TV";
  for (long n = 0; n < (long)filter.size(); n++) {
    xl_tszo_get(n, out, sizeof out);
    int kids = xl_tszo_numchild(n);
    for (int k = 0; k < kids && k < 8; k++) {
      xl_tszo_getchild(n, k, out, sizeof out);
      xl_tszo_getkerhiv(n, k, file, place);
    }
    int vals = xl_tszo_numpara(n, name);
    for (int k = 0; k < vals && k < 8; k++) xl_tszo_getpara(n, k, name, out, sizeof out);
    xl_tszo_getglobal(n, out, 7);
  }
  char probe[] = "AB";
  xl_tszo_getstr(probe, 0);
  xl_tszo_end();
  return 0;
}
