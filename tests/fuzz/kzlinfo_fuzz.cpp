// Fuzz target of the gazette information reader: the input is split into a
// begin file and an index file of one publication, written to a work
// directory and scanned for a text name taken from the input. The output
// must stay terminated inside its length.
// Relies on the search side's gazette information and the platform layer only.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "search/xl_kzlinfo.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  size_t cut = 2 + (size - 2) * data[1] / 256;
  const std::string& dir = xttest::fuzz_workdir("xt_kzlinfo_fuzz_");
  if (dir.empty()) return 0;
  if (!xttest::put_input(dir + "beg", data + 2, cut - 2)) abort();
  if (!xttest::put_input(dir + "idx", data + cut, size - cut)) abort();
  IO_FILE* beg = io_fopen((dir + "beg").c_str(), "rb", 0);
  IO_FILE* idx = io_fopen((dir + "idx").c_str(), "rb", 0);
  if (!beg || !idx) abort();
  const char* names[2] = {"T1.TV", "A10T0001.TV"};
  int length = 2 + data[0] * 4;
  std::vector<char> out((size_t)length + 16, 'x');
  out[0] = 0;
  bool full = false;
  xl_kzlinfo_scan(beg, idx, "Magyar K\x94zl\x94ny", names[data[0] & 1], out.data(), length, &full);
  if (strnlen(out.data(), (size_t)length) >= (size_t)length) abort();
  for (size_t k = (size_t)length; k < out.size(); k++)
    if (out[k] != 'x') abort();
  io_fclose(beg);
  io_fclose(idx);
  return 0;
}
