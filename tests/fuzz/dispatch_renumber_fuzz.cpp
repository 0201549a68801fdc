// Fuzz target of the search dispatcher's renumbering table: random bytes as
// the renumbering file of a title list built by hand, read in the 16-bit
// (type 110) or 32-bit (type 130) form chosen by the first byte, for a title
// count taken from the second; every document number around the table is
// looked up, and the hits of a pretend search are marked through it. Loading
// must succeed or fail cleanly, never read past a buffer. Relies on the
// engine state, the catalogue, the file names and the dispatcher.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"
#include "search/xl_index.h"
#include "tests/support/fuzz_workdir.h"

namespace {

// The engine started once; slot 0 is a title list of database 1.
const std::string& setup() {
  static std::string dir = [] {
    std::string d = xttest::fuzz_workdir("xt_dispatch_renumber_fuzz_");
    xl_constructor();
    if (d.empty() || xl_list_init(0) != 0) abort();
    snprintf(WRITEPATH, XL_PATHMAX + 1, "%s", d.c_str());
    dbasecount = 0;
    dbaset[0]->no = 1;
    xl_dbase_setdir(&dbaset[0]->cimdir, d.c_str());
    xl_list[0]->kind = XL_LIST_CIMMUT;
    xl_list[0]->dbase = 0;
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string& dir = setup();
  dbaset[0]->type = (data[0] & 1) ? 130 : 110;
  long lines = data[1];
  char name[64];
  xl_dbase_cserename(0, 1, name);
  if (!xttest::put_input(dir + name, data + 2, size - 2)) return 0;
  xl_list[0]->cimmutcount = lines;
  if (xl_index_csereinit(0, 1, lines) == 0) {
    for (long d = -2; d < lines + 3; d++) {
      long t = xl_index_cserebere(0, d);
      if (t < -1) abort();
    }
    if (xl_selearr_open(lines + 1) == 0) {
      for (long d = 0; d < lines; d++) {
        long t = xl_index_cserebere(0, d);
        if (t != -1) xl_selearr_set(t, 1);
      }
      xl_selearr_close();
    }
  }
  xl_index_csereclose();
  return 0;
}
