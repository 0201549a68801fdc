// Search and topics: the word index of the first generation (prefix table
// ".beg", dictionary ".dix" of 32-byte records in code letters, occurrence
// file ".idx" of 8-byte records) and the code letters and CWI-2 letter
// helpers that the phrase index and the second generation share. Relies on
// the platform layer and the shared word-index pieces.
#ifndef XT_SEARCH_XL_WORDS1_H
#define XT_SEARCH_XL_WORDS1_H

#include "engine/platform/xl_io.h"

// Place of a CWI-2 letter of either case in the Hungarian alphabet: a 1,
// á 2, b 3 ... ő 21, p 22 ... z 35; 0 for every other byte.
int xl_old_letterplace(unsigned char c);

// CWI-2 lower case of one byte (A-Z and the accented capitals).
unsigned char xl_old_lower(unsigned char c);

// Code letter of an alphabet place: 1..26 "A".."Z", 27..47 "a".."u"; 0 for
// anything else. Code letters sort by their bytes in alphabet order.
char xl_old_codeletter(int place);

// Prefix value of a code letter ("A" 1 .. "u" 47), 0 for other bytes.
int xl_old_codevalue(unsigned char c);

// Merges the sorted position lists of n words (query order) under a
// connection mode (1 adjacent; 2 within distance; 3 same unit, with option 1
// in query order) and marks the document of every combination that passes,
// each pair of consecutive words tested (search/xl_wordchain.h): every
// document that holds the words so is found, also where words repeat or a
// pattern stands for many. In the first generation (gen 1) mode 2 also lets
// a word stand before the previous one; in the second the word must follow.
// 0, or 9 aborted through Megszakitas, 4 a document at or beyond docs.
int xl_old_merge(IO_FILE** files, int n, int mode, int distance, int option, int gen,
                 unsigned char* result, long docs);

// Runs one query of the first generation. Files "%s%s.idx" (idxdir) and
// "%s%s.beg", "%s%s.dix" (dicdir); temporary files in writedir. query is
// CWI-2: letters, blanks and the wildcards "*", "?", "+". result (docs
// bytes, cleared by the caller) gets 1 for every document hit. 0 (also for
// no hit), or -12 memory, -13 missing index file, -14 invalid index,
// -15 bad character, -16 too many words, -17 temporary file, -18 index read
// failure, -19 cancelled.
int xl_old_search(const char* dicdir, const char* idxdir, const char* writedir, const char* name,
                  const char* query, int mode, int distance, int option, int keyword, long docs,
                  unsigned char* result);

#endif
