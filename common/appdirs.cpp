// Application core: storage of the program's directories and the look-up of
// program files whatever their case. Relies on dirent.
#include "app/appdirs.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

char progdir[APPDIR_LEN];
char srcdir[APPDIR_LEN];
char workdir[APPDIR_LEN];

char* getprogdir() { return progdir; }
char* getsrcdir() { return srcdir; }
char* getworkdir() { return workdir; }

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
