// Document engine: the search side as the engine's callers see it (in-text
// matching, the dispatcher and its index engines, find next and previous,
// the title-list texts and openers, centre lists), and the weak stand-ins
// for the few calls whose modules are not in the tree yet (the low-memory
// buffer pair, the browser): each carries the real name with
// the least behaviour its callers need and is deleted when the real module
// lands.
#ifndef XT_ENGINE_XL_SEARCH_STANDINS3_H
#define XT_ENGINE_XL_SEARCH_STANDINS3_H

#include <stdint.h>
#include <wchar.h>

// ---- In-text word matching: its own module now ----
#include "search/xl_hitmatch.h"

// ---- Search dispatcher: its own module now ----
#include "search/xl_index.h"

// ---- The engines the dispatcher calls ----
#include "search/xl_phrase.h"
// First and second generation word indexes.
#include "search/xl_words1.h"
#include "search/xl_words2.h"
// ---- Stand-ins for what is not in the tree yet ----
// Low-memory mode: the engine's record buffers given up for a word-index
// search and allocated again after it (0, or non-zero when they cannot be).
int xl_list_freebuffers();
int xl_list_allocbuffers();
// The web browser of the windowing toolkit.
int StartBrowser(const char* target, const char* second, const char* title, int z);

// ---- Find: its own module now ----
#include "search/xl_findnext.h"

// The title-list texts and openers and the centre lists have their own
// modules now; callers that name this header still find them.
#include "engine/xl_centre.h"
#include "engine/xl_select.h"

#endif
