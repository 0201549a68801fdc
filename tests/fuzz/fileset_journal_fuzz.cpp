// Fuzz target: the journal of a set of files replaced as one, as a start
// finds it in a directory (a planted or damaged one included). The input is
// the journal beside a few files a journal may name; it is rolled forward
// (or refused) and the directory swept. A file outside the journal's
// directory must never be touched: the target aborts when it is.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "engine/platform/xl_fileset.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string top = xttest::fuzz_workdir("xtfilesetfuzz");
  if (top.empty() || size > 100000) return 0;
  static const std::string dir = top + "d/";
  static const std::string outside = top + "outside";
  static bool made = mkdir(dir.c_str(), 0700) == 0;
  if (!made) return 0;
  xttest::empty_dir(dir);
  const uint8_t kOutside[] = "outside";
  xttest::put_input(outside, kOutside, 7);
  const uint8_t kFile[] = "x";
  for (const char* n : {"a", "a.12345678~", "b.87654321~", "00000001.$$$"})
    xttest::put_input(dir + n, kFile, 1);
  std::string journal = dir + "xtsave.jnl";
  xttest::put_input(journal, data, size);
  io_fileset_recover(journal.c_str());
  io_fileset_sweep(journal.c_str(), true);
  struct stat st;
  if (stat(outside.c_str(), &st) != 0 || st.st_size != 7) abort();
  return 0;
}
