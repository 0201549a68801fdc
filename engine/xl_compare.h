// Document engine: word-by-word comparison of two versions of one paragraph
// for the comparison view. The result is the newer plain text with the removed
// words put back at their places; both are marked with "@V~@G<n>~" fields
// (64 added, 128 removed, 0 plain; 68 and 132 for whole paragraphs), so the
// text window draws them like any other emphasis.
// Relies on the markup field remover (engine/dbtext) (engine/dbtext/makedbase_markup.h).
// Works on plain strings only; the comparison text's driver fetches the
// paragraphs. Not re-entrant: the position and run arrays are global.
#ifndef XT_ENGINE_XL_COMPARE_H
#define XT_ENGINE_XL_COMPARE_H

#include <stdint.h>

// Size of the result buffer the comparison text's driver hands in; also the
// bound the whole-paragraph functions keep when no size is given.
#define XL_PARACOMPARAL_RESULTSIZE 128000

// Work bound of one word-level comparison (pairs of equal words examined,
// both directions together). Past it the comparison gives up and the
// paragraph is shown with whole-paragraph marks, so two long paragraphs with
// many repeated words cannot hang the program (the bound costs some tens of
// milliseconds); paragraphs of ten thousand words with a few changes stay
// well inside it.
#define XL_COMPARE_WORKLIMIT 16000000L

// A run of characters of one text, end exclusive.
struct PARAPOS {
  int32_t start;
  int32_t end;
};

// With pos >= 0: a run of the older text (removed words) to be put back at
// position pos of the newer text. With pos == -1: a run of the newer text
// (added words).
struct COMPPOS {
  int32_t pos;
  int32_t start;
  int32_t end;
};

// The three growing arrays. Create empties the array (0, or -1 when memory
// is short); Add copies one entry at the end (0, or -1 when memory is short,
// the array unchanged); Get gives entry i or null when i is out of range;
// Destroy frees the array.
int CreateArrayCompPos();
int GetNumArrayCompPos();
int AddArrayCompPos(const COMPPOS* entry);
COMPPOS* GetArrayCompPos(int i);
void DestroyArrayCompPos();

int CreateArrayParaPos1();
int GetNumArrayParaPos1();
int AddArrayParaPos1(const PARAPOS* entry);
PARAPOS* GetArrayParaPos1(int i);
void DestroyArrayParaPos1();

int CreateArrayParaPos2();
int GetNumArrayParaPos2();
int AddArrayParaPos2(const PARAPOS* entry);
PARAPOS* GetArrayParaPos2(int i);
void DestroyArrayParaPos2();

// Writes into result (size bytes, always terminated when size > 0) the newer
// paragraph's plain text with the changes against the older one marked; a
// heading (newer markup holds "@A") gets "@M2~@a120~@b120~" in front.
// Returns 1 when the plain texts differ, 0 when they are equal, -1 for a null
// result or a size below 1. When the comparison passes its work bound or the
// marked text would not fit, the paragraph is written with whole-paragraph
// marks instead: "@V~@G132~" older "@V~@G68~" newer (heading prefix
// "@M2~@a60~@b60~"); what still does not fit is cut at the end, never inside
// a field.
int xl_paracomparal(const char* older, const char* newer, char* result, int size);

// Whole paragraphs: "@V~@G68~" and the stripped newer text, or "@V~@G132~"
// and the stripped older text; a heading gets "@M2~@a60~@b60~" in front.
// result holds size bytes (the comparison text's 128,000 when not given);
// a longer text is cut. Return 1 (-1 for a null result or a size below 1).
int xl_paracomparal_insert(const char* newer, char* result,
                           int size = XL_PARACOMPARAL_RESULTSIZE);
int xl_paracomparal_delete(const char* older, char* result,
                           int size = XL_PARACOMPARAL_RESULTSIZE);

// Removes every markup field with its nested fields from text, in place; a
// stray "~" stays. A null text is ignored.
void killbori(char* text);

// Fills the comparison positions (created afresh) from two plain texts:
// first the removed runs with their places in the newer text, then the added
// runs. Returns 1 when any run differs, 0 when none does, -1 when the work
// bound was passed or memory is short (the arrays are then incomplete).
int comparal(const char* older, const char* newer);

// Marks the pieces of first that are found in second and adds the runs of
// first that remain to run list which (1 or 2; created afresh). Returns 1
// when a run was added, 0 when none, -1 as for comparal. *work (may be null)
// counts the work done and is checked against XL_COMPARE_WORKLIMIT.
int comp(const char* first, const char* second, int which, long* work = nullptr);

// The matching step: overwrites with '#' the characters of first[0..a) that
// take part in the word-aligned longest-common-piece alignment with
// second[0..b). 0 when done, -1 when the work bound was passed (first is then
// partly marked). *work as for comp.
int cmp(char* first, const char* second, int a, int b, long* work = nullptr);

// 1 for the separators blank, ',', '-' and '.', else 0.
int xlcomp_issepa(int ch);

// First place of ch, or of piece (plen bytes), within the first n bytes of
// text; a NUL byte is an ordinary byte here. Null when not found; an empty
// piece is found at text.
const char* strnchr(const char* text, int ch, int n);
const char* strnstrn(const char* text, const char* piece, int n, int plen);

#endif
