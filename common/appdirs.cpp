// Common module: storage of the program's directories and the look-up of
// program files whatever their case. Relies on dirent and the engine's
// catalogue.
#include "common/appdirs.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

#include "engine/xl_catalog.h"

char progdir[APPDIR_LEN];
char srcdir[APPDIR_LEN];
char workdir[APPDIR_LEN];

char* getprogdir() { return progdir; }
char* getsrcdir() { return srcdir; }
char* getworkdir() { return workdir; }
char* getinidir() { return xl_dbase_inidir(); }
char* getcddrive() { return xl_dbase_cddrive(); }

int argv_test;

int appdir_find_nocase(const char* dir, const char* name, char* out, int size) {
  int n = snprintf(out, size, "%s%s", dir, name);
  if (n < 0 || n >= size) {
    if (size > 0) out[0] = 0;
    return -1;
  }
  struct stat st;
  if (stat(out, &st) == 0) return 0;
  DIR* d = opendir(dir[0] ? dir : ".");
  if (!d) return -1;
  int found = -1;
  while (struct dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name) != 0) continue;
    n = snprintf(out, size, "%s%s", dir, e->d_name);
    if (n >= 0 && n < size) found = 0;
    break;
  }
  closedir(d);
  if (found != 0) snprintf(out, size, "%s%s", dir, name);
  return found;
}
