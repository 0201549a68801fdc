// Fuzz target: paragraph texts of a database read by the typed-reference
// comparison of the paragraph jumps, with the keyword position, the wanted
// number, the prefix and the letter taken from the input's first bytes.
// Every input must be handled without a crash or a read past the text.
#include <cstdint>
#include <cstring>
#include <vector>

#include "search/xl_findpara.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 70000) return 0;
  int pos = data[0];
  int n = data[1];
  int form = data[2];
  std::vector<char> text(data + 3, data + size);
  text.push_back(0);
  static const char* const prefixes[] = {"", "CIKK", "ARTICLE", "PARA"};
  static const char* const letters[] = {"", "A", "B", "/"};
  xl_find_paragraf_hu(text.data(), pos, prefixes[form & 3], n, letters[(form >> 2) & 3],
                      (form >> 4) & 1);
  return 0;
}
