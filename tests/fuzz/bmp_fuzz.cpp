// Fuzz target of the toolkit's BMP reader: arbitrary bytes as a picture file
// (toolbar buttons, logos and the pictures inside law texts are BMP files).
// The display-free part of the reader is compiled in here so the target
// needs no X libraries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/bmpxpm.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> xpm;
  if (tk_bmp_to_xpm(data, size, &xpm) == TK_BMP_OK && xpm.empty()) __builtin_trap();
  return 0;
}
