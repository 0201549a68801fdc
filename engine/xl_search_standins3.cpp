// Document engine: weak stand-ins for the engines the search dispatcher
// calls, and the chaining-number search; see xl_search_standins3.h. Relies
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

// Engines of the dispatcher.
// The phrase index and the first and second word-index generations are
// their own modules (search/xl_phrase, search/xl_words1, search/xl_words2).
XL_WEAK int xl_list_freebuffers() { return 0; }
XL_WEAK int xl_list_allocbuffers() { return 0; }
XL_WEAK int StartBrowser(const char*, const char*, const char*, int) { return 0; }

