// Search and topics: the search dispatcher. Runs one word query against one
// index part of one database with the engine its format generation needs
// (phrase index, word index of the first to fourth generation, or the newer
// full-text index through the rated search object), maps index documents to
// title lines through the renumbering table, and ORs a criterion flag into
// the process's selection array. Also holds the subject-keyword narrowing, the index-file tests, the older
// dictionaries' record size and the weighted hit page. Relies on the engine
// state, catalogue, file names, code pages, dates and title accessors, the
// older word-index engines and the newer index readers.
#ifndef XT_SEARCH_XL_INDEX_H
#define XT_SEARCH_XL_INDEX_H

#include <stdint.h>
#include <wchar.h>

#include "search/xl_wordcommon.h"

class TvkProgressControl;

// ---- Selection array: one flag byte per title line ----
// Opening frees an old array; size bytes, cleared. 0, or -1 without memory.
int xl_selearr_open(long size);
int xl_selearr_close();                     // 0
int xl_selearr_set(long title, int flag);   // ORs flag; -1 no array or outside it
int xl_selearr_get(long title);             // the byte; 255 without an array, 0 outside

// ---- Index search ----
// Runs one query (changed in place: lower-cased, some signs blanked) on index
// part `part` (1 own set, 2 the online-update part) of the list's database
// and ORs `flag` into the selection array for every hit title. The number of
// titles marked (phrase index: the engine's match count), or a negative code:
// -1 no memory / phrase index not initialised, -2 too little memory for the
// phrase index, -22 a hit title cannot be set, -77 more than six phrase
// words, -88 engine buffers not had back, -111 cancelled; the engines' own
// codes pass through. An exception of the newer readers gives 0 hits.
int xl_index(int list, int part, unsigned from, unsigned to, char* name, wchar_t* query,
             int mode, int distance, int option, int flag, int keyword, long lines, long docs,
             int wait, int brk, TvkProgressControl* progress);

// Engines the dispatcher chooses between.
enum {
  XL_IX_PHRASE = 1,     // phrase index (types up to 11)
  XL_IX_GEN1,           // first generation (12..25)
  XL_IX_GEN2,           // second generation (26..40)
  XL_IX_GEN3,           // third/fourth generation, name as given (41..73)
  XL_IX_GEN34AREA,      // third/fourth generation, areas of the full text (74..108)
  XL_IX_RENUMBERED,     // third/fourth generation with areas and renumbering
  XL_IX_RATED           // newer full-text index
};
// The engine for a database type; online: the database is an online one;
// seindex: the newer full-text index file exists for the part.
int xl_index_engine(int type, int online, int seindex);

// Name and area adjustment: area 1 for a name holding "alcim", 2 for
// "focim", else 0; for areas 1 and 2 `name` (room for 32 bytes) becomes the
// full-text name of that part of catalogue entry dbase. Returns the area.
int xl_index_area(int dbase, int part, char* name);

// Query and timer of the newer indexes as the dispatcher builds them:
// query changed in place, out receives at most outlen wide characters
// (terminator included). type and dbnumber select the special timer of
// databases 3 and 58. 0, or -1 when the pieces do not fit.
int xl_index_condition(wchar_t* query, const char* name, int mode, int distance, int area,
                       unsigned from, unsigned to, int type, int dbnumber, wchar_t* out,
                       int outlen);

// 1 when NNteljes.idx exists in the list database's index directory, 2 when
// NNteljes.xidx does, else 0; -1 for a bad list slot.
int xl_dbase_isindex(int list);
// 1 when the newer full-text index file of the part exists, 0 not, -1 bad
// catalogue index.
int xl_dbase_isSEindex(int dbase, int part);

// ---- Renumbering table ----
// Loads the part's renumbering file for `lines` title lines: entries beyond
// the file read as "no title line"; a missing file loads no table (document
// numbers then stand for title numbers). 0, or -1 with a table still held,
// a bad list, or no memory.
int xl_index_csereinit(int list, int part, long lines);
// Title of a document: the title number, -1 when it has none (also outside
// the table), the document itself when no table is loaded.
long xl_index_cserebere(int list, long doc);
int xl_index_csereclose();   // 0

// ---- Subject-keyword narrowing ----
// ANDs `bytes` (len entries, taken as an unsigned 16-bit count) with the hits
// of the database's keyword word index (kind 1: phrase beginning its unit).
// The engine's result; 0 for types up to 40; -1 bad list; -88 buffers lost.
int xl_tszo_index(int list, wchar_t* query, unsigned char* bytes, long len, int kind);

// ---- Older dictionaries ----
// Record size from dir + name + ".idx": header byte 8 after "TavoRIN\0",
// else 40; stored in *recsize (may be null) and pindexrecord. Returns 0.
int xl_lumi_names(const char* dir, const char* name, int* recsize);

// ---- Polling hook of the older engines ----
// Megszakitas, indexwaitfv, indexbreakfv: see xl_wordcommon.h.

// ---- Weighted hit page ----
struct xl_rateitem {
  uint8_t score;
  int32_t title;
};
// Higher score first, then lower title number.
int compare_rateitem(const void* a, const void* b);
// Writes the page of the titles with a non-zero score (scores has `lines`
// bytes) into a new ".html" file of the write directory and opens it in the
// browser. 0, or -1 (no score, file or title failure). When path is not null
// it receives the file's path (IO_NAMELEN bytes).
int xl_generate_ratedlist_page(const unsigned char* scores, int list, long lines, char* path = nullptr);

// Rated search of the newer full-text index for one part (the dispatcher's
// step for databases with such an index); same results as xl_index.
int xl_index_rated(int list, int part, unsigned from, unsigned to, char* name, wchar_t* query,
                   int mode, int distance, int flag, long lines, long docs,
                   TvkProgressControl* progress);

#endif
