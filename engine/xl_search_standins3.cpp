// Document engine: weak stand-ins for the word matching, the selection
// array and index search, and the chaining-number search; see xl_search_standins3.h. Relies
// on the engine state, the catalogue, the openers, the record readers, the
// bit vectors and the platform layer.
#include "engine/xl_search_standins3.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_access.h"
#include "engine/xl_timestate.h"
#include "engine/platform/xl_mem.h"

#define XL_WEAK __attribute__((weak))

namespace {
unsigned char* g_selearr;
long g_maxselearr;
}  // namespace

XL_WEAK int xl_selearr_open(long size) {
  io_free(g_selearr);
  g_selearr = nullptr;
  g_maxselearr = 0;
  if (size <= 0) return -1;
  g_selearr = (unsigned char*)io_calloc(1, (size_t)size);
  if (!g_selearr) return -1;
  g_maxselearr = size;
  return 0;
}

XL_WEAK int xl_selearr_close() {
  io_free(g_selearr);
  g_selearr = nullptr;
  g_maxselearr = 0;
  return 0;
}

XL_WEAK int xl_selearr_set(long title, int flag) {
  if (!g_selearr || title < 0 || title >= g_maxselearr) return -1;
  g_selearr[title] |= (unsigned char)flag;
  return 0;
}

XL_WEAK int xl_selearr_get(long title) {
  if (!g_selearr) return 255;
  if (title < 0 || title >= g_maxselearr) return 0;
  return g_selearr[title];
}

XL_WEAK int xl_index(int, int, unsigned, unsigned, char*, wchar_t*, int, int, int, int, int, long,
                     long, int, int, TvkProgressControl*) {
  return 0;
}

XL_WEAK long xl_find_lancno(int list, long chain, int, int) {
  long n = xl_text_paracount(list);
  for (long p = 0; p < n; p++) {
    if (xl_text_paraisinclude(list, p)) continue;
    if (xl_text_lancolasiname(list, p) == chain) return p;
  }
  return 0;
}
