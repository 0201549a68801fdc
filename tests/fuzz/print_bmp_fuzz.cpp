// Fuzz target: a picture file as the printer reads it (an uncompressed BMP
// of 1, 4, 8 or 24 bits) into hexadecimal image data. Any file must be
// written or refused without a crash; a written picture has six digits and
// a blank for every pixel.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/fuzz_workdir.h"
#include "views/pstext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  const std::string& dir = xttest::fuzz_workdir("xtprintbmp_");
  if (dir.empty()) return 0;
  std::string path = dir + "p.bmp";
  if (!xttest::put_input(path, data, size)) return 0;
  std::string out;
  long w = 0, h = 0;
  if (ps_bmp_pixels(path.c_str(), &out, &w, &h) == 0) {
    size_t digits = 0;
    for (char c : out) digits += c != ' ' && c != '\n';
    if (digits != (size_t)(w * h * 6)) std::abort();
  } else if (!out.empty()) {
    std::abort();
  }
  return 0;
}
