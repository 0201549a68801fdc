// Search and topics: what the older word indexes share: the polling hook they
// call on every inner step, the wildcard matcher of query words against
// dictionary words, the hit record their position lists hold, and the
// external sort of such lists in temporary files. Relies on the platform
// layer only.
#ifndef XT_SEARCH_XL_WORDCOMMON_H
#define XT_SEARCH_XL_WORDCOMMON_H

#include <stdint.h>

#include "engine/platform/xl_io.h"

// Polling hook of the older engines: 0 go on, non-zero abort. Every 4,097th
// call it moves the application's progress step (when indexwaitfv is 1) and
// asks its abort button (when indexbreakfv is 1); the search dispatcher sets
// both around a search. The counting is inline: loops over records pay no
// call for it.
extern int indexwaitfv;
extern int indexbreakfv;
extern int Megszakitas_count;
int Megszakitas_poll();   // the 4,097th call's part
inline int Megszakitas() { return ++Megszakitas_count <= 4096 ? 0 : Megszakitas_poll(); }

// Wildcard match of a query word against a dictionary word, bytes compared
// exactly: "*" any run, "?" exactly one byte, "+" none or one; everything
// else literal and the whole word must be covered. 1 match, 0 not.
int lumindex3_x_reg(const char* pattern, const char* word);

// 1 when the word holds "*", "?" or "+".
int xl_word_haswild(const char* word);

// One occurrence in a position list: document, unit, position. Lists are
// ordered by document, then unit, then position.
struct xl_hitrec {
  uint32_t doc;
  int32_t unit;
  uint32_t pos;
};
int xl_hitrec_cmp(const xl_hitrec* a, const xl_hitrec* b);

// Sorts n records in memory by the same partition sort as the file sort
// below (polling Megszakitas per call); 0, or -9 aborted.
int xl_hitrec_sort(xl_hitrec* a, long n);

// Sorts the records of an open read/write file in place (the file holds
// whole records only and is left rewound). Chunks of `chunk` records are
// sorted in memory; more than one chunk are merged through a new temporary
// file in `tmpdir`. 0; -2 no memory; -7 a file failure or `maxchunks` or
// more chunks; -9 aborted through Megszakitas. *f may be replaced by the
// sorted file (the old one is closed then); *path follows it.
int xl_hitfile_sort(IO_FILE** f, char* path, const char* tmpdir, long chunk, int maxchunks);

// Reads the next record of a position-list file; 1, or 0 at its end.
int xl_hitfile_next(IO_FILE* f, xl_hitrec* r);
// Writes one record; 0, or -1.
int xl_hitfile_put(IO_FILE* f, const xl_hitrec* r);

#endif
