// Document engine: minimal stand-ins (weak definitions) for functions of
// modules not yet in the tree; see xl_standins.h. Relies on the engine state,
// the catalogue, the file names and the platform layer.
#include "engine/xl_standins.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"

#define XL_WEAK __attribute__((weak))

XL_WEAK long xl_cimmut_xlstdb(int dbase, const char* path) {
  int type = xl_dbase_type(dbase);
  long size = path ? io_filesize(path) : -1;
  if (type < 0 || size < 0) return -1;
  long head = type < 18 ? 0 : 6;
  long rec = type < 18 ? 22 : type <= 27 ? 17 : type <= 42 ? 21 : type <= 103 ? 13
             : type <= 108 ? 15 : type <= 134 ? 18 : 20;
  long n = size < head ? 0 : (size - head) / rec;
  return n > NUM_JOG ? -1 : n;
}

XL_WEAK int xl_tszo_begin(char* dir, char* name) {
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s%s.ptr", dir ? dir : "", name ? name : "");
  return io_stat(path) == 0 ? 0 : -1;
}
XL_WEAK int xl_tszo_end() { return 0; }

namespace {

// Word after "# " of a title line, cut at ';' and at the next blank,
// upper-cased (quoted names keep their blanks).
void title_name(const char* line, char* out, size_t room) {
  out[0] = 0;
  const char* h = strchr(line, '#');
  if (!h) return;
  h++;
  while (*h == ' ') h++;
  size_t n = 0;
  if (*h == '"') {
    h++;
    while (h[n] && h[n] != '"' && n + 1 < room) n++;
  } else {
    while (h[n] && h[n] != ' ' && h[n] != '\r' && h[n] != '\n' && n + 1 < room) n++;
  }
  memcpy(out, h, n);
  out[n] = 0;
  char* semi = strchr(out, ';');
  if (semi) *semi = 0;
  strupr(out);
}

}  // namespace

XL_WEAK int xl_cimmut_locate(int dbase, char* name, char* line, int size, int* titlefile, int) {
  if (!name || xl_dbase_checkdbasecount(dbase) != 0) return -1;
  strupr(name);
  char file[64];
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s%s", xl_dbase_cimdir(dbase), xl_dbase_cimmutfile(dbase, 1, file));
  if (io_stat(path) != 0) return -2;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -2;
  static char buf[4200];
  char word[XL_PATHMAX + 1];
  int t = -1;
  int found = -1;
  while (io_fgets(buf, sizeof buf, f)) {
    if (t++ < 0) continue;  // the header line
    title_name(buf, word, sizeof word);
    if (word[0] && strcmp(word, name) == 0) {
      found = t;
      if (line && size > 0) hl_strncpy(line, buf, static_cast<unsigned>(size - 1));
      if (titlefile) *titlefile = 1;
      break;
    }
  }
  io_fclose(f);
  return found;
}

XL_WEAK int xl_kerhiv_hivszamol(int, char*, char*, int*, int) { return 0; }
XL_WEAK int xl_kerhiv_peldaszamol(int, char*, char*, int*) { return 0; }
XL_WEAK int xl_kerhiv_hataridoszamol(int, char*, char*, int*) { return 0; }
XL_WEAK int xl_kerhiv_cikkszamol(int, char*, char*, int*) { return 0; }
XL_WEAK int xl_kerhiv_nyomtatvanyszamol(int, char*, char*, int*) { return 0; }
XL_WEAK int xl_kerhiv_senvikonyvecskeszamol(int, char*, char*, int*) { return 0; }
XL_WEAK int xl_kerhiv_senvijegyzettombszamol(int, char*, char*, int*) { return 0; }
XL_WEAK int xl_kerhiv_powerpointszamol(int, char*, char*, int*) { return 0; }
