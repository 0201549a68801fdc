// Document engine: narrowing a title index to the titles published in one
// gazette or journal issue. Old databases carry the issue code in their
// title records; newer ones keep per publication a begin file (one line per
// issue: year, issue label, offset and line count in the index file, date)
// and an index file (one line per title of an issue, the title number last).
// The selected titles are written to the list's visible-set bit file; the
// caller sets the list's visible count. Relies on the engine state, the
// catalogue, the file names, the record readers, the bit vectors and the
// platform layer.
#ifndef XT_ENGINE_XL_GAZETTE_H
#define XT_ENGINE_XL_GAZETTE_H

struct IO_FILE;

// Titles below `count` of a title list whose record (in `recfile`, a title
// record file name relative to the title-index directory; its extension is
// the database's) carries issue code `code`. *out receives the number of
// titles selected. 0, or -2 when a file cannot be opened, read or written or
// memory is short (the bit file is then empty).
int xl_cimmut_kiadvany_00_33(int list, long code, const char* recfile, long count, long* out);

// Newer databases, publication `pub` (files of number pub + 1): every issue
// of `year` (0: any year) whose label range covers the wanted issue text
// ("%d/%s", "%d" or "%d-%d"; number 0: every issue of the year).
// `size` only sizes the scratch allocation. *out: titles selected.
// 0, or -1 (a file cannot be opened, read, positioned or written, memory is
// short, a begin-file line or the issue text does not parse).
int xl_cimmut_kiadvany_34_145(int list, int pub, int year, const char* issue, long size, long* out);
// The same, but an issue is taken when its label equals `label` exactly (or
// label is empty).
int xl_cimmut_kiadvany_146_XX(int list, int pub, int year, const char* label, long size, long* out);

// ---- Pieces of the newer form, for the tests and the fuzz target ----
// One begin-file line " %d, %[^,], %ld, %d " (year, label up to 63
// characters, offset, count). 0, or -1 when it does not parse or the offset
// or count is negative.
int xl_kzl_begline(const char* line, int* year, char* label, long* offset, long* count);
// The title number at the end of one index-file line " %*[^,], %*x, %ld ".
// 0, or -1 when it does not parse.
int xl_kzl_idxline(const char* line, long* title);
// Wanted issue text to (from, to, suffix of up to 63 characters). 0, or -1
// for a text with '-' that is no range.
int xl_kzl_issue(const char* text, long* from, long* to, char* suffix);
// Sets in bits (NUM_BYTE bytes) the titles of every begin line of `beg`
// taken by the rule (exact = 0: range rule with from/to/suffix; exact = 1:
// label equal to `label`), reading `idx`. Titles at or beyond `limit` (and
// beyond the bit buffer) are ignored; offsets and counts are checked against
// the index file's size. 0 or -1.
int xl_kzl_select(IO_FILE* beg, IO_FILE* idx, int year, int exact, long from, long to,
                  const char* suffix, const char* label, long limit, unsigned char* bits);

#endif
