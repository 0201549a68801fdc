// Settings store: opening and closing it at the start and the end of the run
// (see inifile.h). In a file of its own so that a test
// may put its own recorder in its place. Relies on the engine's settings
// directory and the options' zoom value, which is 0 until they are loaded.
#include <stdio.h>

#include "common/inifile.h"
#include "common/options.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"

int OpenIniFile(char* name) {
  ini_clear();
  const char* dir = xl_dbase_inidir();
  snprintf(inifilepath, sizeof inifilepath, "%s%s", dir ? dir : "", name ? name : "");
  // Temporary files of a save a crash or a kill cut short; every save holds
  // this lock while its temporary file exists.
  int lock = io_lock_beside(inifilepath, 10000);
  if (lock >= 0) io_atomic_leftovers(inifilepath);
  io_unlock_beside(lock);
  if (io_stat(inifilepath) != 0) return 0;
  return readinifile(inifilepath, &inicount);
}

int CloseIniFile() {
  if (inicount == 0 || !ini[0]) {
    ini_clear();
    return -1;
  }
  int r = 0;
  if (opciofontpercent_cimmutato != 0) r = SaveIniFile();
  ini_clear();
  return r;
}
