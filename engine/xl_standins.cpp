// Document engine: minimal stand-ins (weak definitions) for functions of
// modules not yet in the tree; see xl_standins.h. Relies on the engine state
// and the platform layer.
#include "engine/xl_standins.h"

#include <stdio.h>

#include "engine/platform/xl_io.h"
#include "engine/xl_state.h"

#define XL_WEAK __attribute__((weak))

XL_WEAK int xl_list_select2(int slot) {
  if (slot != -1 && xl_list_checkmt(slot) != 0) return -1;
  xl_list_clearbuffers(-1);
  xl_MT = slot;
  return 0;
}

XL_WEAK int xl_cache_open(int) { return 0; }
XL_WEAK int xl_cache_close() { return 0; }
XL_WEAK int xl_cache_del(int) { return 0; }

XL_WEAK int xl_tszo_begin(char* dir, char* name) {
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s%s.ptr", dir ? dir : "", name ? name : "");
  return io_stat(path) == 0 ? 0 : -1;
}
XL_WEAK int xl_tszo_end() { return 0; }
