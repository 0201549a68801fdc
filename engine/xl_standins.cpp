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

XL_WEAK int xl_tszo_begin(char* dir, char* name) {
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s%s.ptr", dir ? dir : "", name ? name : "");
  return io_stat(path) == 0 ? 0 : -1;
}
XL_WEAK int xl_tszo_end() { return 0; }

