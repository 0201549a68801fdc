// Fuzz target of the third/fourth-generation word index reader: the input is
// cut into ".beg", ".dix", ".idx" and ".bex" (the first three bytes give the
// cut points, the fourth picks the query) and searched and stepped through.
// Relies on the word index module and the fuzz work directory helper.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "search/xl_words34.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string& dir = xttest::fuzz_workdir("words34_");
  std::string in((const char*)data + 4, size - 4);
  size_t a = in.size() * data[0] / 255, b = in.size() * data[1] / 255, c = in.size() * data[2] / 255;
  size_t cuts[3] = {a, b, c};
  std::sort(cuts, cuts + 3);
  const char* exts[4] = {".beg", ".dix", ".idx", ".bex"};
  size_t from = 0;
  for (int k = 0; k < 4; k++) {
    size_t to = k < 3 ? cuts[k] : in.size();
    std::string part = in.substr(from, to - from);
    if (k == 0 && part.size() < 13824) part.resize(13824 + part.size() % 64, '\0');
    std::ofstream(dir + "f" + exts[k], std::ios::binary | std::ios::trunc).write(part.data(), (std::streamsize)part.size());
    from = to;
  }
  static const char* const kQueries[] = {"ad\xA2", "a*", "*b", "ab cd", "a?c+", "abcd efgh", "x"};
  const char* q = kQueries[data[3] % 7];
  std::vector<unsigned char> result(64);
  lumindex3_Best_Search(dir.c_str(), "f", data[3] % 3, q, 1 + data[3] % 4, 3, data[3] & 1, 0, 0xFFF2,
                        result.data(), (long)result.size(), nullptr, dir.c_str(), 0);
  if (lumindex3_Best_Open_Dic((dir + "f.dix").c_str()) > 0) {
    char word[256];
    for (long n = 0; n < 40; n++) lumindex3_Best_Read_Dic(n, word);
    lumindex3_Best_Go_Dic(q, 0);
  }
  lumindex3_Best_Close_Dic();
  return 0;
}
