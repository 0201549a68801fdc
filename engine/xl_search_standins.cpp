// Document engine: weak stand-ins of the search and topic functions; see
// xl_search_standins.h. Relies on the engine state, the catalogue, the bit
// vectors and the platform layer.
#include "engine/xl_search_standins.h"

#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"

#define XL_WEAK __attribute__((weak))

XL_WEAK int xl_cimmut_oldnotopic(int list) {
  if (xl_list_checkmt(list) != 0) return -2;
  liststru* l = xl_list[list];
  if (l->kind != XL_LIST_CIMMUT || NUM_BYTE <= 0 || l->cimmutcount > NUM_BITS) return -2;
  unsigned char* bits = (unsigned char*)io_calloc(1, (size_t)NUM_BYTE);
  if (!bits) return -2;
  unsigned char* old = xl_bit_setplace(bits);
  for (long k = 0; k < l->cimmutcount; k++) xl_bit_setbit(k);
  xl_bit_setplace(old);
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s%s", WRITEPATH, l->work[XL_WF_BIT]);
  int rc = l->work[XL_WF_BIT][0] ? io_atomic_write(path, bits, (unsigned long)NUM_BYTE) : -1;
  if (rc == 0 && xl_MT == list && i_bit) {
    memcpy(i_bit, bits, (size_t)NUM_BYTE);
    xl_bit_setplace(i_bit);
  }
  io_free(bits);
  if (rc != 0) return -2;
  l->visiblecount = l->cimmutcount;
  l->selecount = l->cimmutcount;
  char date[32];
  snprintf(l->title, sizeof l->title, "C\xA1mmutat\xA2: %s", xl_dbase_date(l->dbase, date));
  hl_strncpy(l->label, xl_dbase_shortname(l->dbase), XL_CAPTIONLEN - 1);
  xl_cache_deltipus(list, XL_CACHE_CIMLINE);
  return 0;
}
