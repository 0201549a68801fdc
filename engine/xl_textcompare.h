// Document engine: the comparison text of two time states of one text, which
// the comparison command shows in its own window. Relies on the paragraph
// comparison (xl_compare.h).
#ifndef XT_ENGINE_XL_TEXTCOMPARE_H
#define XT_ENGINE_XL_TEXTCOMPARE_H

// The paragraphs of `newer` from `first` to `end` (all, or only its selected
// ones when `all` is 0) against `older`, written into a new file of the
// write directory whose path goes into `out` (4096 bytes). 0 or -1 (a
// partial file stays).
int xl_text_compare(int older, int newer, char* out, long first, long end, int all, int wait);

// The same walking the paragraphs of `older` from `first` to `end` (all, or
// only its selected ones when `all` is 0), for a selection made in the
// older state: an older paragraph without a partner is written as deleted,
// the newer paragraphs between two partners as inserted; the words are
// marked as above (the older state's deleted, the newer's inserted).
int xl_text_compare_older(int older, int newer, char* out, long first, long end, int all,
                          int wait);

#endif
