// Fuzz target of the title-side writers of the online update: random bytes
// as a downloaded title file go through the title-record writer, the
// carrying of stored texts to a new title index and the full selection; a
// refused file must leave the old outputs untouched. Relies on the online
// writer (online/localdb.h) and the legal-area list helpers.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "online/localdb.h"
#include "tests/support/fuzz_workdir.h"

namespace {

bool put(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

std::string get(const std::string& path) {
  std::string s;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = xttest::fuzz_workdir("xt_localdb_titles_");
  if (dir.empty()) return 0;
  std::string title = dir + "new.mn1", lq1 = dir + "new.lq1", jog = dir + "jogter.dat";
  std::string oldt = dir + "old.mn1", oldp = dir + "old.ptr", oldv = dir + "old.ver";
  std::string newp = dir + "new.ptr", newv = dir + "new.ver", sel = dir + "sel.s01";
  static const char kJogter[] = "1.0 TV T Torvenyek\r\n2.0 KR K Rendeletek\r\n";
  static const char kOld[] = "0 0 60 0 fff2 fff2 0 1 #2\r\n1 8 30 1 fff2 fff2 0 1 # A10T0001.TV a\r\n"
                             "2 8 30 1 fff2 fff2 0 1 # A10T0002.TV b\r\n";
  static const unsigned char kPtr[96] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7};
  static const unsigned char kVer[12] = {0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
  if (!put(title, data, size) || !put(jog, kJogter, sizeof kJogter - 1) ||
      !put(oldt, kOld, sizeof kOld - 1) || !put(oldp, kPtr, sizeof kPtr) ||
      !put(oldv, kVer, sizeof kVer) || !put(lq1, "old", 3) || !put(newp, "old", 3))
    return 0;

  int rc = xl_makedbase_cimmutindex_lq(title.c_str(), lq1.c_str(), jog.c_str(), nullptr);
  std::string records = get(lq1);
  if (rc != 0 && records != "old") abort();
  if (rc == 0) {
    if (records.size() < 6) abort();
    unsigned long n = (unsigned char)records[0] | ((unsigned char)records[1] << 8) |
                      ((unsigned long)(unsigned char)records[2] << 16) |
                      ((unsigned long)(unsigned char)records[3] << 24);
    if (records.size() != 6 + 13 * n) abort();
    if (xl_makedbase_createteljesszukit(title.c_str(), lq1.c_str(), sel.c_str()) != 0) abort();
  }
  rc = xl_makedbase_ptrpakol(oldt.c_str(), oldp.c_str(), oldv.c_str(), title.c_str(),
                             newp.c_str(), newv.c_str());
  if (rc != 0 && get(newp) != "old") abort();
  for (const std::string& p : {title, lq1, jog, oldt, oldp, oldv, newp, newv, sel})
    io_remove(p.c_str());
  return 0;
}
