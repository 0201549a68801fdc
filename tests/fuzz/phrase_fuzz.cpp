// Fuzz target of the phrase index reader: the input is cut into ".idx",
// ".dic" and ".dir" (the first bytes give the cut points and pick the words,
// mode and buffer), and the two cell tables ".beg" and ".dix" are spread
// from small offsets taken from the input so that lookups reach the files.
// Relies on the phrase index module and the fuzz work directory helper.
#include <stddef.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "search/xl_phrase.h"
#include "tests/support/fuzz_workdir.h"

namespace {

void save(const std::string& path, const std::string& data) {
  xttest::put_input(path, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

// A full cell table whose entries are 16-bit values read around the input.
// The table always has the same size, so it is written over the last one in
// place, and not at all when it has not changed: a file truncated and grown
// again for every input costs more than the search. The values repeat with
// the input, so one round of them is worked out and copied over the rest.
// Filling it is the target's own work, kept out of the coverage the fuzzer
// follows.
__attribute__((no_sanitize("coverage", "address"))) void cell_table(const std::string& path,
                                                         const std::string& from) {
  const size_t cells = 35u * 35u * 35u;
  static std::vector<unsigned char> table(cells * 4);
  static std::map<std::string, std::vector<unsigned char>> written;
  unsigned char* t = table.data();
  const unsigned char* f = reinterpret_cast<const unsigned char*>(from.data());
  const size_t n = from.size();
  // Two bytes a cell: after n cells (n / 2 for an even n) the reading is
  // back at the first byte.
  size_t round = n == 0 ? 1 : n % 2 ? n : n / 2;
  if (round > cells) round = cells;
  for (size_t c = 0, at = 0; c < round; c++) {
    unsigned v = 16;
    if (n) {
      unsigned lo = f[at];
      at = at + 1 == n ? 0 : at + 1;
      v = (lo | f[at] << 8) % 1024;
      at = at + 1 == n ? 0 : at + 1;
    }
    t[4 * c] = (unsigned char)(v & 0xFF);
    t[4 * c + 1] = (unsigned char)(v >> 8);
    t[4 * c + 2] = t[4 * c + 3] = 0;
  }
  for (size_t done = round; done < cells;) {
    size_t copy = std::min(done, cells - done);
    memcpy(t + 4 * done, t, 4 * copy);
    done += copy;
  }
  std::vector<unsigned char>& last = written[path];
  if (last == table) return;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  if (fd < 0) return;
  if (pwrite(fd, t, table.size(), 0) != (ssize_t)table.size()) abort();
  close(fd);
  last = table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const std::string& dir = xttest::fuzz_workdir("phrase_");
  std::string in((const char*)data + 6, size - 6);
  size_t a = in.size() * data[0] / 255, b = in.size() * data[1] / 255;
  if (a > b) std::swap(a, b);
  save(dir + "f.idx", in.substr(0, a));
  save(dir + "f.dic", in.substr(a, b - a));
  save(dir + "f.dir", in.substr(b));
  cell_table(dir + "f.beg", in.substr(0, a));
  cell_table(dir + "f.dix", in.substr(a, b - a));
  static const char* const kWords[] = {"ad\xA2", "adó*", "*zás", "*d\xA2z*", "ad\xA2z?s", "abc", "zzzzzzzz", "ab"};
  const char* further[4] = {kWords[data[3] % 8], kWords[(data[3] >> 3) % 8], nullptr, nullptr};
  if (data[4] & 1) further[1] = nullptr;
  if (data[4] & 2) further[0] = nullptr;
  static const int kBuf[] = {256, 4000, 16000, 32000};
  if (pindex1_init_search(dir.c_str(), dir.c_str(), dir.c_str(), "f", kBuf[data[5] % 4]) == 0) {
    if (pindex1_begin_search(kWords[data[2] % 8], further, data[5] % 7, 1 + data[4] % 5, dir.c_str()) > 0) {
      for (const pindex1_match* m = pindex1_next_match(); m; m = pindex1_next_match()) pindex1_decode_fileno(m->doc);
    }
  }
  pindex1_end_search();
  return 0;
}
