// Document engine: weak stand-ins for the display switches; see
// xl_search_standins2.h. Relies on the catalogue, the file names and the
// platform layer.
#include "engine/xl_search_standins2.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"

// Finds a document's title by scanning the first plain title text of a database line by line and
// comparing names in upper case; being weak, it gives way to a strong definition at link time.
#define XL_WEAK __attribute__((weak))

XL_WEAK int xl_cimmut_locate(int dbase, const char* name, char* line, int size, int* fileno,
                             int) {
  if (xl_dbase_checkdbasecount(dbase) != 0 || !name) return -2;
  // Types above 73 are answered as not found, because their lines cannot be read as plain text.
  if (xl_dbase_type(dbase) > 73) return -1;
  char fname[64];
  char path[XL_PATHMAX + 80];
  snprintf(path, sizeof path, "%s%s", xl_dbase_cimdir(dbase), xl_dbase_cimmutfile(dbase, 1, fname));
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -2;
  char want[XL_PATHMAX + 1];
  hl_strncpy(want, name, XL_PATHMAX);
  strupr(want);
  static char buf[XL_TEXTBUF];
  long no = -1;
  int found = -1;
  while (io_fgets(buf, sizeof buf, f)) {
    if (no++ < 0) continue;  // the header line
    const char* hash = strchr(buf, '#');
    if (!hash) continue;
    char got[XL_PATHMAX + 1];
    // The name is the first word after '#', ending at a blank, a semicolon or the line end; a line
    // without one is passed over.
    if (sscanf(hash + 1, " %4096[^ \t\r\n;]", got) != 1) continue;
    strupr(got);
    if (strcmp(got, want) != 0) continue;
    found = (int)no;
    if (line && size > 0) hl_strncpy(line, buf, (unsigned)size - 1);
    if (fileno) *fileno = 1;
    break;
  }
  io_fclose(f);
  return found;
}
