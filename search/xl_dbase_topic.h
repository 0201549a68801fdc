// Search and topics: hit lists over several databases. One search topic, or
// the narrowing to the documents linked with a document, runs in every
// chosen database; each database that keeps titles gets a saved selection
// in a fresh directory of the write directory and a line of a temporary
// centre file pointing to it. Relies on the engine state, the catalogue and
// file names, the title-index opener, the saved selections, the centre
// lists, the topic narrowing, the dispatcher's index tests and the keyword
// dictionary. Not re-entrant.
#ifndef XT_SEARCH_XL_DBASE_TOPIC_H
#define XT_SEARCH_XL_DBASE_TOPIC_H

#include "search/xl_topicrec.h"

class TvkProgressControl;

// Runs `topic` in the databases of `dbases` (catalogue indexes ended by -1;
// null or a first entry -1: every selectable database) with the exclude,
// wait and break flags and the progress object of the narrowing. The slot
// of the centre list opened on the hit list, -1 when no database kept a
// title (or a file step failed), or the negative result of the database
// whose search failed.
int xl_dbase_topic(const beallitstru* topic, const int* dbases, int exclude, int wait, int brk,
                   TvkProgressControl* progress);

// Narrows every database of `dbases` (null or -1 first: every installed one)
// to the documents linked with `document` at `section`, writes the hit list
// and gives its path (outpath, XL_PATHMAX+1 bytes, may be null) and the
// directory of its saved selections (outdir, the same, may be null) to the
// caller, which opens it. `unused` is not read. The result of the last
// narrowing (0), or a negative code (-2 a failing narrowing, -1 a file or
// list step).
int xl_dbase_ctrlg(const char* document, const char* section, const char* unused, const int* dbases,
                   int wait, int brk, TvkProgressControl* progress, char* outpath, char* outdir);

#endif
