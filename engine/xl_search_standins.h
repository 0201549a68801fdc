// Document engine: stand-ins (weak definitions) for the search and topic
// functions that the document openers and the work files call: the list's
// unrestricted title selection, the search words for hit marking and the
// count of a keyword's paragraph-level texts. Each carries the real name
// with the least behaviour the engine needs now; the search module's strong
// definition overrides it, and the stand-in is then deleted from here.
// Relies on the engine state, the record cache's bit vectors and the platform
// layer.
#ifndef XT_ENGINE_XL_SEARCH_STANDINS_H
#define XT_ENGINE_XL_SEARCH_STANDINS_H

#include <wchar.h>

#include "engine/xl_state.h"

// The topic narrowing has its own module now (xl_cimmut_oldnotopic and the rest).
#include "search/xl_topic.h"

// The hit matching has its own module now (xl_find_setword and the rest).
#include "search/xl_hitmatch.h"

// The keyword tree's readers have their own module now.
#include "search/xl_tszo.h"

#endif
