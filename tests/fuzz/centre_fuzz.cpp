// Fuzz target of the centre-file reader: random bytes as a centre file,
// opened as a centre list at every depth and walked: line texts, item types,
// file arguments, expand and collapse, descendants and plain titles. Every
// call must fail cleanly or succeed, never read past a buffer. Relies on the
// engine state, the centre module and the platform layer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

namespace {

// The engine started once with one catalogue entry (database 1) whose
// directories are the work directory.
const std::string& setup() {
  static std::string dir = [] {
    std::string d = xttest::fuzz_workdir("xt_centre_fuzz_");
    xl_constructor();
    if (d.empty() || xl_list_init(0) != 0) abort();
    snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", d.c_str());
    // Bit vectors of a list are made, counted and written for every open;
    // at the full 256,000 titles that is most of a run. A centre file of
    // more lines than these 16,000 still meets the limit.
    NUM_BITS = 16000;
    NUM_BYTE = NUM_BITS / 8;
    dbasecount = 0;
    dbaset[0]->no = 1;
    dbaset[0]->type = 60;
    xl_dbase_setdir(&dbaset[0]->cimdir, d.c_str());
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& dir = setup();
  int depth = data[0] % 5;
  std::string path = dir + "01center.mn1";
  xttest::put_input(path, data + 1, size - 1);
  int list = xl_center_openfile(0, depth, path.c_str(), "fuzz");
  if (list < 0) return 0;
  for (long row = 0; row < 64 && row < xl_list_rec(list)->visiblecount; row++) {
    int expanded = 0, db = -1;
    char name[64];
    xl_center_para(list, row);
    xl_center_str(list, row);
    xl_center_type(list, row, &expanded);
    xl_center_filename(list, row, &db, name, sizeof name);
    xl_center_parachildnum(list, row);
    xl_center_parachildstr(list, row, 2);
    if (row % 3 == 0) xl_center_bontogat(list, row);
  }
  xl_center_close(list);
  return 0;
}
