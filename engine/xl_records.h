// Document engine: record windows and the readers and writers of every
// fixed-record file. Paragraph, heading, footnote and keyword work files,
// title record files in all seven layouts, one title-index line (plain or from
// DEFLATE blocks of 16 lines), title selection bits, paragraph selection
// bytes, user-comment records, and the open files of the current list.
// A window (xl_win_* of xl_state.h) holds a run of consecutive records and
// is refilled from disk when a wanted record lies outside it; the same
// buffers serve the writers, so a pass that wrote records must call
// xl_list_clearbuffers before anything reads again. Not re-entrant.
// Relies on the engine state, the record cache, the compression wrappers and
// the platform layer. All records are little-endian and packed.
#ifndef XT_ENGINE_XL_RECORDS_H
#define XT_ENGINE_XL_RECORDS_H

struct IO_FILE;

// ---------------------------------------------------------------------------
// Open files of the current list (null when not open). Opened and closed by
// the list swap (xl_list_select2); the readers below use them.
// ---------------------------------------------------------------------------
extern IO_FILE* xl_f_text;      // document: the unpacked text (or gazette version's)
extern IO_FILE* xl_f_cont;      // document: continuation text
extern IO_FILE* xl_f_incl;      // document: include scratch file
extern IO_FILE* xl_f_para;      // visible paragraph file (centre list: its paragraph file)
extern IO_FILE* xl_f_cim;       // heading file
extern IO_FILE* xl_f_lbj;       // footnote file
extern IO_FILE* xl_f_tsz;       // keyword file
extern IO_FILE* xl_f_bit;       // bit file (companion file of a document)
extern IO_FILE* xl_f_sele;      // title index: selection file
extern IO_FILE* xl_f_cimtext1;  // title index: first title text
extern IO_FILE* xl_f_cimtext2;  // title index: second title text
extern IO_FILE* xl_f_xlst;      // title index: title record file
extern IO_FILE* xl_f_cimcache;  // title index: title-line cache file
extern IO_FILE* xl_f_version;   // title index: version file

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
enum {
  XL_WORKHEADER = 32,   // header of the paragraph, heading, footnote and keyword files
  XL_XLSTHEADER = 6,    // header of a title record file (none below type 18)
  XL_COMMIDXSIZE = 18,  // comment index record
  XL_COMMDATSIZE = 1024,// comment text record
  XL_CIMLINEMAX = 63999,// longest plain title line read
};

// Paragraph record (29 bytes on disk), decoded.
struct parastru {
  unsigned fromday;       // valid-from day
  unsigned today;         // valid-to day (first day no longer in force)
  long offset;            // offset of the paragraph in the text file
  unsigned length;        // bytes, line feed included
  unsigned cimindex;      // heading index (0xFFFF none)
  unsigned lbjindex;      // footnote index (0xFFFF none)
  unsigned long flags;    // paragraph flags
  unsigned inclno;        // include number (readers mask off bit 15)
  int sele;               // selection byte
  long ordinal;           // running number in the stored text
  unsigned long opened;   // opened bits
};
void xl_para_decode(const char* rec, parastru* p);   // rec: XL_PARASIZE bytes
void xl_para_encode(const parastru* p, char* rec);

// Title record, decoded from any of the seven layouts (xlststru on disk).
struct xlststru {
  int year;
  long number;
  int issuercode;       // 0 from type 43 on
  int issuerletter;     // 0 from type 43 on
  int kind;
  long offset;          // line offset (types above 73: of the 16-line block)
  unsigned length;      // line length (types above 73: the block's packed length)
  int ordinal;          // selection ordinal; 0 from type 43 on
  long pubno;           // publication number; 0 except types 28-42
  int issuerrow;        // row of the issuer list; -1 below type 28
  int fileno;           // title file number; 1 below type 109
  long lineno;          // line number in that file; the record index below 109
};
// Record size and header size of the title record file of a database type.
int xl_xlst_recsize(int type);
int xl_xlst_headsize(int type);
// Decodes one record of the layout of `type` (recsize bytes at rec) with
// record index `index`.
void xl_xlst_decode(const unsigned char* rec, int type, long index, xlststru* out);

// User-comment index record (18 bytes on disk).
struct commentstru {
  int dbno;             // database number
  char name[14];        // document file name (13 bytes on disk), terminated
  long paraid;          // paragraph identifier
};

// ---------------------------------------------------------------------------
// Windowed readers of the current list's files. 0, or -1 when the list
// cannot be made current, the file is not open, the index is out of range
// or the read fails. Results are kept in the record cache.
// ---------------------------------------------------------------------------
int xl_text_paradata(int list, long para, char* rec);   // rec: XL_PARASIZE bytes
int xl_text_cimdata(int list, long cim, long* para, int* level, int* shown);
int xl_text_lbjdata(int list, long lbj, long* para, int* ordinal);
int xl_text_tszdata(int list, long entry, long* tszno, long* para, int* ordinal);
// Navigation list: the record of an entry, its text line (paragraph buffer
// para_puff, null on failure) and the line of the n-th visible entry.
int xl_center_paradata(int list, long entry, char* rec);
char* xl_get_center_para(int list, long entry);
char* xl_center_para(int list, long n);

// Title record `index` of the record file f of catalogue entry dbase (whose
// type picks the layout). list other than -1: cached under that list. out
// may be null. 0, or -1 (index beyond the file, read failure, bad dbase).
int xl_cimmut_data(int list, IO_FILE* f, long index, int dbase, xlststru* out);
// The title-index line of the n-th visible title of a title list (through
// the list's visible bits), in para_puff; null on failure.
char* xl_cimmut_para(int list, long n);
// Reads one title-index line into para_puff (line end kept for types above
// 73, removed otherwise). text1/text2: the title texts of file numbers 1
// and 2; cache: the title-line cache file. 0, or -1 (xl_parapos -1).
int xl_get_cimmut_para(long offset, unsigned length, int fileno, long lineno, int dbtype,
                       IO_FILE* text1, IO_FILE* text2, IO_FILE* cache);

// Base records of the first pass through their own windows.
int xl_get_origpara_data(long index, parastru* out, IO_FILE* f);
int xl_get_origlbj_data(long index, long* para, int* ordinal, IO_FILE* f);
int xl_get_origtsz_data(long index, long* tszno, long* para, int* ordinal, IO_FILE* f);

// Refill a window so that it holds record `index` (see the refill rule in
// xl_records.cpp). 0 or -1 (window invalid).
int xl_get_text_paradata(long index, IO_FILE* f);
int xl_get_text_cimdata(long index, IO_FILE* f);
int xl_get_text_lbjdata(long index, IO_FILE* f);
int xl_get_text_tszdata(long index, IO_FILE* f);
int xl_get_cimmut_data(long index, int type, IO_FILE* f);

// Title selection: the bit of `title` in the selection file (*bit 0 or 1).
int xl_get_sele_data(IO_FILE* f, long title, int* bit);
// Sets (1) or clears (0) the bit, keeps the list's selected count and the
// window copy. 0 or -1.
int xl_set_sele_data(int list, long title, int value, IO_FILE* f);

// Whole bit set (NUM_BYTE bytes) at the start of a bit file; -1 unless every
// byte moved.
int xl_get_bits(unsigned char* buf, IO_FILE* f);
int xl_put_bits(const unsigned char* buf, IO_FILE* f);
// The same on a bit file named by its path (written in place); true when
// every byte moved and the file closed cleanly.
bool xl_bitfile_read(const char* path, unsigned char* buf);
bool xl_bitfile_write(const char* path, const unsigned char* buf);
// Set bits of a whole bit set held in buf (the current vector is kept).
long xl_bits_count(unsigned char* buf);

// ---------------------------------------------------------------------------
// Writers. Each places one record in its window buffer (the window is
// invalidated) and writes the whole window when `*fill` reaches the window
// size (then *fill is 0). xl_put_flush writes the partial window that is
// left at the end of a pass. -1 when no buffer exists or a write is short.
// ---------------------------------------------------------------------------
enum {
  XL_REC_BASEPARA = 0,  // xl_put_origpara_data
  XL_REC_PARA,          // xl_put_para_data
  XL_REC_CIM,           // xl_put_cim_data
  XL_REC_LBJ,           // xl_put_lbj_data
  XL_REC_TSZ,           // xl_put_tsz_data
};
int xl_put_origpara_data(const parastru* p, int* fill, IO_FILE* f);
int xl_put_para_data(const parastru* p, int* fill, IO_FILE* f);
int xl_put_cim_data(long para, int level, int shown, int* fill, IO_FILE* f);
int xl_put_lbj_data(long para, int ordinal, int* fill, IO_FILE* f);
int xl_put_tsz_data(long tszno, long para, int ordinal, int* fill, IO_FILE* f);
int xl_put_flush(int reckind, int* fill, IO_FILE* f);

// 32-byte header at the start of a work file: i32 count, i32 second value,
// 24 zero bytes. 0 or -1.
int xl_put_paraheader_data(long count, long second, IO_FILE* f);
int xl_put_cimheader_data(long count, long second, IO_FILE* f);
int xl_put_lbjheader_data(long count, long second, IO_FILE* f);
int xl_put_tszheader_data(long count, long second, IO_FILE* f);
int xl_get_paraheader_data(long* count, long* second, IO_FILE* f);

// Paragraph selection of a document list: sets (1) or clears (0) the
// selection byte of visible paragraph `para` in f; other values leave it.
// Keeps the selected count, the cache and the window copy. 0 or -1.
int xl_set_para_data(int list, long para, int value, IO_FILE* f);
// Selects (255) or clears (anything else) every visible paragraph of a
// document or plain-file list. 0, or -1 (other list kinds, failures).
int xl_text_paraseleall(int list, int value);

// Comment files: index record `index` (18 bytes), text record `index`
// (1,024 bytes, index taken modulo 2^24; text has room for 1,025 and is
// terminated when read). 0 or -1.
int xl_get_commentidx(long index, commentstru* out, IO_FILE* f);
int xl_put_commentidx(long index, const commentstru* in, IO_FILE* f);
int xl_get_commentdat(long index, char* text, IO_FILE* f);
int xl_put_commentdat(long index, const char* text, IO_FILE* f);

// Latin-1 accented A, C, E, I, O letters to their plain form, in place.
char* ansi_franciacwi(char* text);
// Screen-line descriptors (XL_LINESIZE bytes) in a table of LINECOUNT. 0/-1.
int xl_get_line_data(long index, char* rec);
int xl_put_line_data(long index, const char* rec);

// Low-memory mode: the record buffers given up for a word-index search and
// allocated again after it (0, or non-zero when they cannot be). This
// engine's buffers are small and stay: both answer 0.
int xl_list_freebuffers();
int xl_list_allocbuffers();

#endif
