// Fuzz target of the first- and second-generation word index readers: the
// input is cut into ".dix" and ".idx" (the first bytes give the cut point,
// the generation, the prefix length, the query and the mode), and ".beg" is
// built at the size the prefix length asks for from small record numbers
// taken from the input, so that lookups reach the dictionary.
// Relies on the two word index modules and the fuzz work directory helper.
#include <stddef.h>
#include <stdint.h>

#include <fstream>
#include <string>
#include <vector>

#include "search/xl_words1.h"
#include "search/xl_words2.h"
#include "tests/support/fuzz_workdir.h"

namespace {

void save(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), (std::streamsize)data.size());
}

std::string prefix_table(long entries, const std::string& from) {
  std::string t;
  for (long c = 0; c < entries; c++) {
    unsigned v = from.empty() ? 0 : (unsigned char)from[(size_t)c % from.size()] % 64;
    for (int i = 0; i < 4; i++) t.push_back((char)((v >> (8 * i)) & 0xFF));
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const std::string& dir = xttest::fuzz_workdir("words12_");
  std::string in((const char*)data + 5, size - 5);
  size_t cut = in.size() * data[0] / 255;
  bool gen2 = data[1] & 1;
  int L = gen2 ? (data[1] >> 1) % 3 : 1 + (data[1] >> 1) % 2;
  long radix = gen2 ? 48 : 36, entries = 1;
  for (int i = 0; i < L; i++) entries *= radix;
  save(dir + "f.dix", in.substr(0, cut));
  save(dir + "f.idx", in.substr(cut));
  save(dir + "f.beg", prefix_table(entries + 1, in));
  static const char* const kQueries[] = {"ad\xA2", "ad\xA2*", "a*", "*v\x82ny", "ad\xA2z?s", "ad\xA2 t\x94rv\x82ny",
                                         "*", "a+b* c?d", "2004/12", "x y z"};
  const char* q = kQueries[data[2] % 10];
  int mode = data[3] % 6, distance = data[4] % 8, keyword = (data[3] >> 4) & 1;
  std::vector<unsigned char> result(64);
  if (gen2)
    xl_new_search(dir.c_str(), dir.c_str(), dir.c_str(), "f", q, mode, distance, data[4] >> 7, keyword,
                  (long)result.size(), result.data(), nullptr);
  else
    xl_old_search(dir.c_str(), dir.c_str(), dir.c_str(), "f", q, mode, distance, data[4] >> 7, keyword,
                  (long)result.size(), result.data());
  return 0;
}
