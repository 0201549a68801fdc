// Fuzz target of the optimisation of downloaded texts: byte 0 cuts the
// input into a list file (lines naming texts after "#", a second file
// after ";") and a text "A.TV" of the source directory; every named text
// is optimised into the target directory. Names that could leave a
// directory are refused. Relies on the online markup helpers
// (engine/dbtext/makedbase_markup.h).
#include <stdint.h>
#include <sys/stat.h>

#include <string>

#include "engine/dbtext/makedbase_markup.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("xt_optimize_fuzz_");
  if (dir.empty() || size < 1 || size > 100000) return 0;
  static const bool made = mkdir((dir + "src").c_str(), 0700) == 0 && mkdir((dir + "dst").c_str(), 0700) == 0;
  if (!made) return 0;
  size_t cut = (size - 1) * data[0] / 256;
  std::string list = dir + "list.mn1", src = dir + "src/", dst = dir + "dst/";
  xttest::put_input(list, data + 1, cut);
  xttest::put_input(src + "A.TV", data + 1 + cut, size - 1 - cut);
  xttest::put_input(src + "B.TV", data + 1, cut);
  xl_makedbase_optimizecreate(list.c_str(), src.c_str(), dst.c_str(), nullptr);
  xttest::remove_tree(dst);
  mkdir(dst.c_str(), 0700);
  return 0;
}
