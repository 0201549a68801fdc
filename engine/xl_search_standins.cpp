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
