// Document engine: the search side as the engine's callers see it (in-text
// matching, the dispatcher and its index engines, find next and previous,
// the title-list texts and openers, centre lists), the low-memory buffer
// pair and the browser the ranked-hit page is shown in.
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
// Low-memory mode: the engine's record buffers given up for a word-index
// search and allocated again after it (0, or non-zero when they cannot be).
// This engine's buffers are small and stay: both answer 0.
int xl_list_freebuffers();
int xl_list_allocbuffers();
// The web browser of the windowing toolkit. A build without the toolkit
// (the engine's own tests and tools) has none: the start answers 0, not
// started.
int StartBrowser(const char* target, const char* second, const char* title, int z);

// ---- Find: its own module now ----
#include "search/xl_findnext.h"

// The title-list texts and openers and the centre lists have their own
// modules now; callers that name this header still find them.
#include "engine/xl_centre.h"
#include "engine/xl_select.h"

#endif
