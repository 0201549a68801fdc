// Document engine: stand-ins (weak definitions) for what the display
// attributes and the self-test call but whose modules are not in the tree
// yet: the pattern tables and matcher of the in-text word matching, the
// selection array and index search of the search dispatcher, and the search
// for a chaining number. Each carries the real name with the least behaviour the
// callers need now; the real module's strong definition overrides it, and
// the stand-in is then deleted from here. Relies on the engine state, the
// openers, the record readers and the bit vectors.
#ifndef XT_ENGINE_XL_SEARCH_STANDINS3_H
#define XT_ENGINE_XL_SEARCH_STANDINS3_H

#include <wchar.h>

// ---- In-text word matching: its own module now ----
#include "search/xl_hitmatch.h"

// ---- Search dispatcher: selection array and index search ----
class TvkProgressControl;
// One byte per title; opening frees an old array. 0, or -1 without memory.
int xl_selearr_open(long size);
int xl_selearr_close();                     // 0
int xl_selearr_set(long title, int flag);   // ORs flag; -1 outside the array
int xl_selearr_get(long title);             // the byte, 255 without an array
// Runs one word query on one index part and ORs `flag` into the selection
// array for each hit title. Number of titles marked, negative on failure.
// Stand-in: no index engine, nothing is marked, 0.
int xl_index(int list, int part, unsigned from, unsigned to, char* name, wchar_t* query,
             int mode, int distance, int option, int flag, int keyword, long lines, long docs,
             int wait, int brk, TvkProgressControl* progress);

// ---- Find ----
// The first paragraph (not an include) of a text list whose chaining number
// is chain; 0 when there is none.
long xl_find_lancno(int list, long chain, int wait, int abort);

// The title-list texts and openers and the centre lists have their own
// modules now; callers that name this header still find them.
#include "engine/xl_centre.h"
#include "engine/xl_select.h"

#endif
