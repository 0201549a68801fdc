// Search and topics: the phrase index of the oldest databases ("Dalmiro"
// occurrence file ".idx" with its cell table ".beg", dictionary ".dic" with
// its cell table ".dix", document table ".dir"). Finds phrases of a few words
// by pairing the occurrences of the first two words and filtering the pairs
// by the further words; occurrence lists live in temporary files of the
// write directory. Relies on the platform file and memory layers.
#ifndef XT_SEARCH_XL_PHRASE_H
#define XT_SEARCH_XL_PHRASE_H

#include <stdint.h>

// One match: the document, unit and position of the first word.
struct pindex1_match {
  int16_t doc;
  int16_t unit;
  uint16_t pos;
};

// Record size of the older dictionaries ("Dalmiro" byte 8 here, the word
// indexes' header byte 8 through the dispatcher), 40 by default.
extern int pindexrecord;

// Sets the file names (".idx" in idxdir; ".beg", ".dic", ".dix", ".dir" in
// dicdir) and allocates the match buffer of bufsize / 6 matches. 0, or -2
// without memory or with a buffer below 256 bytes (nothing is kept then).
int pindex1_init_search(const char* idxdir, const char* dicdir, const char* writedir, const char* name,
                        int bufsize);

// Runs one search: the first word, a null-terminated array of further words
// (null for none), distance and mode (1 adjacent, 2 within distance after,
// 3 after in the same unit, 4 same document). Words are CWI-2 and may carry
// "*" at their ends or "?" anywhere. The number of matches (0 none), or -1
// ".idx" or ".beg" missing, -2 memory, -4 not initialised, -5 a mode outside
// 1..4 with more than one word, -6 too many hits, -14 a damaged index,
// -17 a temporary file failed. Temporary files are removed before it returns.
int pindex1_begin_search(const char* first, const char* const* further, int distance, int mode,
                         const char* writedir);

// The next match of the last search, or null after the last one.
const pindex1_match* pindex1_next_match();

// Title number of a document from the ".dir" table, or -1 (no record).
long pindex1_decode_fileno(long doc);

// Frees the buffers and names; a new init is needed for the next search.
void pindex1_end_search();

// Sets the ".idx" name and reads the dictionary record size from its header
// into pindexrecord (40 when the magic differs or the file is missing). 0.
int pindex1_set_names(const char* idxdir, const char* name);

// The current dictionary record size.
int pindex1_record();

#endif
