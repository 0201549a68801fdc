// Fuzz target of the title look-ups: the input is cut (bytes 1 and 2 give
// the cut points) into a database's title text, its title records and its
// areas-of-law list, for the format generation byte 0 picks; documents are
// then found by file name (loosely and strictly), by identifier, by number
// for the title part after "|", and their version entries read from the
// record bytes as a version file. Texts handed out stay inside the sizes
// given. Relies on the engine state, the catalogue, the file names and the
// look-ups; the engine is started once with one database and a title list.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

namespace {

bool setup() {
  const std::string& dir = xttest::fuzz_workdir("xt_titlelookup_fuzz_");
  if (dir.empty()) return false;
  xl_constructor();
  if (xl_list_init(0) != 0) return false;
  snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", dir.c_str());
  dbasecount = 0;
  dbaset[0]->no = 1;
  for (char** d : {&dbaset[0]->cimdir, &dbaset[0]->datdir, &dbaset[0]->idxdir, &dbaset[0]->dicdir})
    xl_dbase_setdir(d, dir.c_str());
  xl_list[0]->kind = XL_LIST_CIMMUT;
  xl_list[0]->dbase = 0;
  return true;
}

void put(const std::string& path, const uint8_t* data, size_t size) {
  xttest::put_input(path, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready || size < 3) return 0;
  const std::string& dir = xttest::fuzz_workdir("xt_titlelookup_fuzz_");
  static const int kTypes[] = {20, 30, 60, 110, 140};
  dbaset[0]->type = kTypes[data[0] % 5];
  size_t body = size - 3;
  size_t a = body * data[1] / 256, b = a + (body - a) * data[2] / 256;
  const uint8_t* in = data + 3;
  char name[64], ext[32];
  std::string text = dir + xl_dbase_cimmutname(0, 1, name) + ".mn1";
  std::string rec = dir + xl_dbase_cimmutname(0, 1, name) + xl_dbase_cimmutext(0, ext);
  std::string areas = dir + xl_dbase_jogtername(0, name) + xl_dbase_jogterext(0, ext);
  put(text, in, a);
  put(rec, in + a, b - a);
  put(areas, in + b, body - b);

  char line[300];
  int titlefile = 0;
  for (const char* n : {"A10T0001.TV", "a10t0002.tv", "A09K0017.KR", "00050123.IRA", "1999"}) {
    for (int strict : {0, 1}) {
      memset(line, 'x', sizeof line);
      if (xl_cimmut_locate(0, n, line, 200, &titlefile, strict) >= 0 && strnlen(line, 200) >= 200) abort();
    }
  }
  char found[XL_FNAMELEN];
  int row;
  for (const char* id : {"1", "32010R0001", "a"}) xl_celex2fname(0, id, found, &row);
  char tv[] = "TV";
  for (int scope : {0, 1}) {
    memset(line, 'x', sizeof line);
    xl_cimmut_locatetitle(0, 2010, 1, tv, 'T', line, 100, scope);
    if (strnlen(line, 100) >= 100) abort();
  }
  for (long index : {0L, 1L, 5L, 1L << 40}) xl_version_getptr(rec.c_str(), index);
  return 0;
}
