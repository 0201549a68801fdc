// Document engine: the paragraph work files of an open text. The first pass
// reads the whole deciphered text once and writes the base tables (one record
// per stored paragraph with its days and flags, footnotes, keywords) and the
// list of the text's time states; the second pass keeps the paragraphs in
// force in a day window under the current display switches and writes the
// visible tables every reader uses. Relies on the engine state, the record
// windows and writers (xl_records.h), the text cipher, the
// time-state date helpers (engine/dbtext/makedbase_dates.h) and the application core's
// progress step.
//
// The engine is not re-entrant. While a pass runs it calls `xl_waitfv` (when
// asked to report progress); the application core must then only repaint the
// status bar and poll the abort button, never let another window call into
// the engine: the pass owns the current list, the record windows (its write
// buffers) and the shared text buffers until it returns.
#ifndef XT_ENGINE_XL_WORKFILES_H
#define XT_ENGINE_XL_WORKFILES_H

struct IO_FILE;

// Paragraph flags (u32 of the paragraph record).
enum : unsigned {
  XL_PF_TABLE = 0x00000001,      // "@L", "@m", "@v"
  XL_PF_PICTURE = 0x00000002,    // "@P", "@q"
  XL_PF_HEADING = 0x00000004,    // "@A" with a level other than 0
  XL_PF_BIRHAT = 0x00000008,     // "@T~": court-decision include text
  XL_PF_FOOTNOTE = 0x00000010,   // "@B"
  XL_PF_KEYWORD = 0x00000020,    // "@y"
  XL_PF_CHANGED = 0x00000040,    // "@V"
  XL_PF_INC1 = 0x00000100,
  XL_PF_INC2A = 0x00000200,
  XL_PF_INC2B = 0x00000400,
  XL_PF_INC3 = 0x00000800,
  XL_PF_INC4 = 0x00001000,
  XL_PF_INC5A = 0x00002000,
  XL_PF_INC5B = 0x00004000,
  XL_PF_INC6 = 0x00008000,
  XL_PF_INC7 = 0x00010000,
  XL_PF_INC9 = 0x00020000,       // also "@RRindokol"
  XL_PF_INC8 = 0x00040000,       // also "@RRindokoltab"
  XL_PF_MARK_T = 0x00080000,     // "@Rinc$T"
  XL_PF_MARK_J1 = 0x00100000,
  XL_PF_MARK_J11 = 0x00200000,
  XL_PF_MARK_J2 = 0x00400000,
  XL_PF_MARK_J3 = 0x00800000,
  XL_PF_MARK_J4 = 0x01000000,
  XL_PF_MARK_J5 = 0x02000000,
  XL_PF_MARK_J6 = 0x04000000,
  XL_PF_MARK_J9 = 0x08000000,
  XL_PF_INC11 = 0x10000000,
  XL_PF_XREF = 0x20000000,       // "@C"

  XL_PF_INCLTEXT = 0x1007FF00,   // include text of kinds 1-9 and 11
  XL_PF_INCLBIRHAT = 0x1007FF08, // include or court-decision text
  XL_PF_MARKER = 0x0FF80000,     // markers of attached includes
  XL_PF_ANYINCL = 0x1FFFFF08,    // any include material
};

enum {
  XL_TRDL_CHUNK = 64000,      // text read per chunk of the first pass
  XL_TRDL_MAXDAYS = 255,      // distinct days of one text's time states
  XL_TRDL_MAXTSZOCC = 3000,   // keyword occurrences noted by the second pass
};

// One noted keyword occurrence of the second pass.
struct xl_tszocc {
  long para;      // visible paragraph index
  long keyword;   // keyword number
};

// First pass over the text file `textpath` of list `slot`. Takes new
// temporary names in the write directory for the base paragraph, footnote
// and keyword files (written into the three name buffers, XL_WORKNAMELEN
// bytes each) and, when `hastimes` is 1, for the time-state file (the list's
// XL_WF_TIMES name). Outputs the stored paragraph, heading, footnote and
// keyword counts. `copyflag` is not used. With `progress` 1 it reports each
// chunk to xl_waitfv. 0, or -2 on any failure (files written so far stay,
// named in the list record, for the close to remove).
int xl_trdl_create_orig(int slot, long* paracount, long* cimcount, long* lbjcount,
                        long* tszcount, const char* textpath, char* baseparaname,
                        char* baselbjname, char* basetszname, int copyflag, int hastimes,
                        int progress);

// The same first pass over the text held in memory: textlen bytes at text
// (a NUL after them), as stored (enciphered), deciphered here in place. The
// work files and counts are those the pass over a file with these bytes
// gives.
int xl_trdl_create_orig_mem(int slot, long* paracount, long* cimcount, long* lbjcount,
                            long* tszcount, char* text, long textlen, char* baseparaname,
                            char* baselbjname, char* basetszname, int hastimes, int progress);

// Interprets one field that starts at "@" (field[0] == '@') of paragraph
// `paraidx`: updates flags, include number, days and the gazette day, and
// writes footnote and keyword records through the record windows (fill
// counters *lbjfill and *tszfill, files baselbj and basetsz). 0, or -1 for a
// field that cannot be read or a record that cannot be written.
int xl_trdl_calcbori(const char* field, int dbtype, unsigned* flags, unsigned* inclno,
                     unsigned* from, unsigned* to, unsigned* gazday, long paraidx,
                     int* lbjpara, int* lbjfill, IO_FILE* baselbj, int* tszpara,
                     int* tszfill, IO_FILE* basetsz, int hastimes);

// Second pass of list `slot` for the shown window [fromday, today). With
// `newnames` 1 the visible files get new temporary names (the files they
// replace are removed), with 0 they are rewritten under their names. Outputs
// the visible paragraph, heading, footnote, keyword-entry and
// cross-reference counts. 0, or -2 on any failure.
int xl_trdl_create_para(int slot, long* paracount, long* cimcount, long* lbjcount,
                        long* tszcount, long* xrefcount, unsigned fromday, unsigned today,
                        int newnames);

// Visibility of one paragraph in window [F, G) under the display switches;
// `current` is 1 when the window reaches the database's closing date.
// *opened holds the opened bits carried from the last marker paragraph.
// 1 visible, 0 hidden.
int xl_trdl_calcok(unsigned F, unsigned G, unsigned pfrom, unsigned pto, unsigned inclno,
                   int current, unsigned flags, unsigned* opened);

// Paragraph index of the n-th (from 0) entry of `table` for `keyword`, or 0
// when there are fewer.
long xl_trdl_searchtszo(const xl_tszocc* table, int count, long keyword, int n);

// Index of the n-th (from 0) heading record of list `slot` whose shown flag
// is set, or -1.
long xl_text_alcimshow2num(int slot, long n);

// Day ordering of the time states: the EU-accession marker counts as
// 21,670.5, every other day as itself. Shared with the time-state choice.
double xl_trdl_dayorder(unsigned day);

#endif
