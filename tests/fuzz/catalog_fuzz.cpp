// Fuzz target for the catalogue's reader of configuration files: random bytes
// are read as a database.ini (installation file and disc file), then the
// catalogue is asked what it holds. The engine is started once per process;
// every input begins from emptied database records, so a run depends on its
// input alone. Relies on the engine state, the catalogue and the file names.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

namespace {

bool setup() {
  setenv("XTFUZZ", "/home/fuzz/adat", 1);
  xl_constructor();
  return xl_list_init(0) == 0;
}

// Every record as the start leaves it.
void empty_records() {
  for (int i = 0; i < DBASEMAX; i++) {
    xl_dbase_freedirs(i);
    memset(dbaset[i], 0, sizeof *dbaset[i]);
    dbaset[i]->no = -1;
    dbaset[i]->closedat = 0xFFF2;
    dbaset[i]->morvela = -1;
    dbaset[i]->type = -1;
  }
  dbasecount = -1;
  xl_dbase_clear();
  char* paths[] = {CDDRIVE, CDPATH, PROGRAMPATH, WRITEPATH, INIPATH, BITMAP0PATH,
                   BITMAP1PATH, BITMAP3PATH, BITMAP4PATH, DATABASEINI};
  for (char* p : paths) p[0] = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  const std::string& dir = xttest::fuzz_workdir("xtcatfuzz");
  if (!ready || dir.empty()) return 0;
  std::string path = dir + "database.ini";
  if (!xttest::put_input(path, data, size)) return 0;
  empty_records();
  int minimum = size > 0 ? data[0] % 100 : 1;
  int flags = size > 1 ? data[1] : 0;
  xl_dbase_scan_ini(&path[0], minimum, flags & 1, (flags >> 1) & 1, (flags >> 2) & 1,
                    (flags >> 3) & 1, 0, nullptr);
  xl_dbase_scan_home(&path[0]);
  xl_dbase_add_ini(const_cast<char*>("placeholder"), 55);

  char buf[256];
  for (int i = 0; i < DBASEMAX; i++) {
    if (xl_dbase_checkdbasecount(i) != 0) continue;
    xl_dbase_no2dt(xl_dbase_dt2no(i));
    xl_dbase_cimdir(i);
    xl_dbase_pictdir(i);
    xl_dbase_link(i, 0);
    xl_dbase_onlineapadbase(i);
    xl_dbase_creator(i);
    xl_dbase_date(i, buf);
    xl_dbase_cddate(i, buf);
    xl_dbase_dataname(i, 2, buf);
    xl_dbase_cimmutext(i, buf);
    xl_dbase_kzlszidxname(i, 99, buf);
    xl_dbase_datumname(i, buf, 3);
  }
  return 0;
}
