// Fuzz target of the dictionaries of a database: the input is cut into four
// files (bytes 1-3 give the cut points) that the dictionary of one
// catalogue entry reads, whose format generation byte 0 picks: for the
// record dictionaries of the oldest types ".dic", the start table (".beg",
// or ".dix" up to type 11, brought to a size that type accepts) and ".idx"
// (whose header gives the record size); for the word indexes ".beg",
// ".dix", ".idx" and ".bex". The dictionary is opened, counted, read word
// by word and searched. Relies on the engine state, the catalogue and the
// dictionary facade; the engine is started once.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "search/xl_szotar.h"
#include "tests/support/fuzz_workdir.h"

namespace {

bool setup() {
  const std::string& dir = xttest::fuzz_workdir("xt_szotar_fuzz_");
  if (dir.empty()) return false;
  xl_constructor();
  if (xl_list_init(0) != 0) return false;
  dbasecount = 0;
  dbaset[0]->no = 1;
  for (char** d : {&dbaset[0]->cimdir, &dbaset[0]->datdir, &dbaset[0]->idxdir, &dbaset[0]->dicdir})
    xl_dbase_setdir(d, dir.c_str());
  return true;
}

void put(const std::string& path, const std::string& bytes) {
  xttest::put_input(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready || size < 4) return 0;
  const std::string& dir = xttest::fuzz_workdir("xt_szotar_fuzz_");
  static const int kTypes[] = {8, 20, 30, 60, 90};
  int type = kTypes[data[0] % 5];
  dbaset[0]->type = type;
  std::string in(reinterpret_cast<const char*>(data) + 4, size - 4);
  size_t cuts[3] = {in.size() * data[1] / 255, in.size() * data[2] / 255, in.size() * data[3] / 255};
  std::sort(cuts, cuts + 3);
  std::string part[4] = {in.substr(0, cuts[0]), in.substr(cuts[0], cuts[1] - cuts[0]),
                         in.substr(cuts[1], cuts[2] - cuts[1]), in.substr(cuts[2])};
  for (const char* ext : {".dic", ".beg", ".dix", ".idx", ".bex"}) remove((dir + "f" + ext).c_str());
  if (type <= 40) {
    // Start tables are checked by size only; their bytes come from the input.
    static const long kGen1[] = {148, 5188};
    static const long kGen2[] = {8, 196, 9220};
    std::string start = part[1];
    if (type > 11) start.resize(type <= 25 ? kGen1[(data[0] >> 4) % 2] : kGen2[(data[0] >> 4) % 3], '\0');
    put(dir + "f.dic", part[0]);
    put(dir + (type <= 11 ? "f.dix" : "f.beg"), start);
    put(dir + "f.idx", part[2]);
  } else {
    std::string beg = part[0];
    if (beg.size() < 13824) beg.resize(13824 + beg.size() % 64, '\0');
    put(dir + "f.beg", beg);
    put(dir + "f.dix", part[1]);
    put(dir + "f.idx", part[2]);
    put(dir + "f.bex", part[3]);
  }
  char stem[] = "f";
  if (xl_szotar_open(0, stem) == 0) {
    long n = xl_szotar_count();
    char buf[300];
    static xl_szotarstru rec;
    for (long k = -1; k < 40 && k <= n; k++) {
      if (strlen(xl_szotar_str(k, buf, 20 + (int)k)) > 256) abort();
      xl_szotar_data(k, &rec);
    }
    for (const char* b : {"a", "ad\xA2", "", "zzz"}) {
      char w[16];
      snprintf(w, sizeof w, "%s", b);
      xl_szotar_search(w, 0);
    }
  }
  xl_szotar_close();
  return 0;
}
