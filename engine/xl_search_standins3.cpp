// Document engine: the low-memory buffer pair and the browser of a build
// without the windowing toolkit; see xl_search_standins3.h. Relies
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

int xl_list_freebuffers() { return 0; }
int xl_list_allocbuffers() { return 0; }
// The toolkit's launcher replaces this one where the toolkit is linked.
XL_WEAK int StartBrowser(const char*, const char*, const char*, int) { return 0; }

