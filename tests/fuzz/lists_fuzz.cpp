// Fuzz target of the line index: the input is one list file, indexed with a
// line size from its first byte and read back entry by entry, then indexed
// by the gazette issue-year and issues-of-a-year indexers. Relies on
// search/xl_lists.h and tests/support/fuzz_workdir.h.
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "search/xl_lists.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("lists");
  if (dir.empty()) return 0;
  std::string path = dir + "list.dat";
  FILE* w = fopen(path.c_str(), "wb");
  if (!w) return 0;
  if (size) fwrite(data, 1, size, w);
  fclose(w);
  IO_FILE* f = io_fopen(path.c_str(), "rb", 0);
  if (!f) return 0;
  std::vector<int> offsets(XL_LISTMAX, 0);
  int linesize = 2 + (size ? data[0] : 0);
  int n = xl_normal_indexeles(f, offsets.data(), linesize);
  char buf[600];
  for (int i = 0; i < n && i < 200; i++) xl_fgetsmunka(f, offsets.data(), i, buf, (int)sizeof buf);
  io_fseek(f, 0, SEEK_SET);
  xl_kiadvanyevszam_indexeles(f, offsets.data(), 256);
  io_fseek(f, 0, SEEK_SET);
  xl_kiadvanysorszam_indexeles(f, offsets.data(), 256, 2009);
  io_fclose(f);
  return 0;
}
