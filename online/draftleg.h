// Draft-legislation processing: a library facility that prepares and applies
// draft legislation to an open law text. It narrows database 1's subject
// keywords, searches the cross-reference files of databases 1 and 16, finds
// the paragraph that a section / subparagraph / point reference names, and
// rewrites an open text's paragraph work files by amendment commands (modify,
// repeal, insert), each changed paragraph carrying a footnote that names the
// draft act. State is kept in globals; no window or command of the program
// calls into it. Relies on the engine (records, markup, cipher, time states,
// title look-up), the keyword tree and the word index of the search side.
// Not re-entrant.
#ifndef XT_ONLINE_DRAFTLEG_H
#define XT_ONLINE_DRAFTLEG_H

#include <stddef.h>

struct IO_FILE;

// ---- Subject keywords of database 1 ----
long xl_tvalkotas_tszoinit();
long xl_tvalkotas_tszosearch(const char* text);
int xl_tvalkotas_tszostr(long first, long n, char* buf, int size);
int xl_tvalkotas_tszochild(const char* text, char* buf, int size);
int xl_tvalkotas_tszoend();

// ---- Cross-reference files of databases 1 and 16 ----
int xl_tvalkotas_kerhivinit();
long xl_tvalkotas_kerhivsearch(const char* reference);
long xl_tvalkotas_kerhivsearchonline(const char* reference);
int xl_tvalkotas_kerhivstr(long first, long n, char* buf, int size);
int xl_tvalkotas_kerhivend();
extern long parnumall;  // records of the result file

// Skips a leading numbering within the first 12 characters; returns the
// text from its first character after it (the text itself without one).
char* xl_tvalkotas_killnummer(char* text);

// ---- Paragraph addressing ----
// "XXX:title;file;section;subparagraph;point;;text" into buf (size bytes; a
// text that does not fit is cut). 0 when a section was found, else -1.
int xl_tvalkotas_parainfo(int list, long para, char* buf, int size);
// First and last paragraph of the unit with that address ("" for no
// subparagraph / point). 0, or -1 when not found.
int xl_tvalkotas_searchpara(int list, const char* section, const char* subpara,
                            const char* point, long* first, long* last);

// ---- Amendments of an open text ----
int xl_tvalkotas_init(int list);
int xl_tvalkotas_reopen(int list, const char* command);
extern long xl_tvalkotas_reopen_nextlancno;

// Paragraph-file primitives on an open visible paragraph file (29-byte
// records from offset 32). -2 for a file error, -1 for bad arguments.
int xl_tvalkotas_createpara(int list, IO_FILE* parafile, IO_FILE* datafile, long para,
                            const char* text);
long xl_tvalkotas_insertpara(int list, IO_FILE* parafile, long pos, long count);
long xl_tvalkotas_deletepara(int list, IO_FILE* parafile, long first, long last, long count);
// Rewrites the footnote file lbjfile (16-byte records from offset 32) from
// the paragraphs whose flags carry the footnote bit, one record per "@B"
// field of the text read from datafile; fixes each paragraph's footnote
// index. The footnote count, or -2.
long xl_tvalkotas_createlbj(int list, IO_FILE* parafile, IO_FILE* datafile, long count,
                            IO_FILE* lbjfile);

// ---- Command file ----
long xl_ndim_hatalyosit_init(const char* path);
const char* xl_ndim_hatalyosit_onhiv(long i);
const char* xl_ndim_hatalyosit_onhivstr(long i);
int xl_ndim_hatalyosit_hatalyosit(int list);
char* xl_ndim_hatalyosit_export(int list, char* path);  // path: IO_NAMELEN-sized buffer
int xl_ndim_hatalyosit_close();
extern long onhivcount;
extern long xl_ndim_hatalyosit_hatalyosit_nextlancno;

// ---- Readers of the outside files (draftleg_files.cpp) ----
enum {
  DL_KEYMAX = 63,      // characters of a cross-reference key
  DL_LABELMAX = 31,    // characters of a label or address field
  DL_NAMEMAX = 13,     // characters of a text name in the command file
  DL_CMDTEXTMAX = 60000,
};

// "key,count,offset" of a pointer line. 0 or -1.
int dl_parse_ptrline(const char* line, char* key, long* count, long* offset);
// "dtoffset,range,range..." of a range line: the data offset and a pointer
// to the ranges. 0 or -1.
int dl_parse_rangeline(const char* line, long* dtoffset, const char** ranges);
// 1 when label lies within one of the comma-separated ranges.
int dl_label_in_ranges(const char* ranges, const char* label);
// "hexday;text" of a data line: the day and the text (line end dropped)
// into text (size bytes). 0 or -1.
int dl_parse_dataline(const char* line, unsigned* day, char* text, size_t size);
// Reference: upper-cased key (DL_KEYMAX+1 bytes) and the labels after ";"
// (up to maxlabels of DL_LABELMAX+1 bytes each); a reference without ";"
// has the one empty label. The number of labels, or -1.
int dl_parse_reference(const char* reference, char* key, char (*labels)[DL_LABELMAX + 1],
                       int maxlabels);

struct dl_command {
  char cmd[8];
  char section[DL_LABELMAX + 1];
  char subpara[DL_LABELMAX + 1];
  char point[DL_LABELMAX + 1];
  char text[DL_CMDTEXTMAX + 1];
};
// Splits an amendment command line
// "<c><cmd>:<f>;<f>;<section>;<subpara>;<point>;<f>;<text>". Empty fields
// are allowed; a text that is missing is empty. 0, or -1 for a line without
// ":" or the address fields, or a field that is too long.
int dl_parse_command(const char* line, dl_command* out);

// One block of a command file.
struct dl_block {
  char name[DL_NAMEMAX + 1];   // first word of the block's first line, upper-cased
  char firstline[256];         // the first line as read (cut)
  char command[512];           // the command line without its line end
  char text[DL_CMDTEXTMAX + 1];// text lines joined with "#" (8-bit code page)
};
// Reads the next block from f (a stdio-like line reader over IO_FILE). 1 a
// block, 0 end of file, -1 a malformed block (skipped up to its "##").
int dl_read_block(IO_FILE* f, dl_block* out);

#endif
