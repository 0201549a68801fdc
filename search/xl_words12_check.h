// Search: the check of a first- or second-generation word index that reports
// a damaged index once instead of letting every search find nothing.
// Relies on the engine's file layer and the damage report.
#ifndef XT_SEARCH_XL_WORDS12_CHECK_H
#define XT_SEARCH_XL_WORDS12_CHECK_H

#include "engine/platform/xl_io.h"

// The shape of one index: `radix` 36 (first generation) or 48 (second),
// `letters` the prefix length the ".beg" size gave, the ".dix" record size
// (word room plus the two u32) and the ".idx" record size. In the first
// generation the words that share a beginning have one run of occurrences
// together (`joined_runs`); the second generation says nothing of where a
// word's run lies.
struct XlWords12Shape {
  long radix;
  int letters;
  long dixrecord;
  long occrecord;
  bool joined_runs;
};

// Checks what the format lets ".beg", ".dix" and ".idx" say about each
// other: ".beg" holds ascending record numbers from 0 to the ".dix" record
// count, and every word lies in its cell's range; ".dix" is a whole number
// of records sorted by code letters, whose occurrence runs lie inside
// ".idx" (with `joined_runs`, the runs of words with the same first letter
// follow one another); ".idx" is its header and whole records. A damaged
// index is reported once, naming the file at fault where it can be told,
// and gives false; a sound one is remembered for the run. Paths are the
// ones the files were opened with; the files' positions are left anywhere.
bool xl_words12_sound(const XlWords12Shape& shape, IO_FILE* beg, IO_FILE* dix, IO_FILE* idx,
                      const char* begpath, const char* dixpath, const char* idxpath);

#endif
