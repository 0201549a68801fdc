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

#include <stdint.h>
#include <wchar.h>

// ---- In-text word matching: its own module now ----
#include "search/xl_hitmatch.h"

// ---- Search dispatcher: its own module now ----
#include "search/xl_index.h"

// ---- Engines the dispatcher calls whose modules are not in the tree yet ----
// Each stand-in reports a missing index (or does nothing) until the real
// module's strong definition replaces it.
#if __has_include("search/xl_phrase.h")
#include "search/xl_phrase.h"
#else
struct pindex1_match {
  int16_t doc;
  int16_t unit;
  uint16_t pos;
};
extern int pindexrecord;
int pindex1_init_search(const char* idxdir, const char* dicdir, const char* writedir, const char* name,
                        int bufsize);
int pindex1_begin_search(const char* first, const char* const* further, int distance, int mode,
                         const char* writedir);
const pindex1_match* pindex1_next_match();
long pindex1_decode_fileno(long doc);
void pindex1_end_search();
#endif
// First and second generation word indexes.
int xl_old_search(const char* dicdir, const char* idxdir, const char* writedir, const char* name,
                  const char* query, int mode, int distance, int option, int keyword, long docs,
                  unsigned char* result);
int xl_new_search(const char* dicdir, const char* idxdir, const char* writedir, const char* name,
                  const char* query, int mode, int distance, int option, int keyword, long docs,
                  unsigned char* result, const char* outfile);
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
