// Fuzz target for the catalogue's reader of configuration files: random bytes
// are read as a database.ini (installation file and disc file), then the
// catalogue is asked what it holds. Relies on the engine state, the catalogue
// and the file names.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = xttest::fuzz_workdir("xtcatfuzz");
  if (dir.empty()) return 0;
  setenv("XTFUZZ", "/home/fuzz/adat", 1);
  std::string path = dir + "database.ini";
  if (!xttest::put_input(path, data, size)) return 0;

  xl_constructor();
  dbasecount = -1;
  if (xl_list_init(size % 7 == 0 ? 1 : 0) != 0) return 0;
  xl_dbase_clear();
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
  xl_end();
  return 0;
}
