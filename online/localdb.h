// Online update: the writer of a database's local files, as the online
// loaders (online/loaders.h) produce them and the document engine reads them:
// the kind-8 text store (NNdata.ptr with 32-byte records, NNdata.dat with six
// raw DEFLATE streams per text), the version table NNversio.dat, the title
// records NNcimmut.lq1, the dates file NNdatum.dat, the full selection
// 00000001.sNN, the picture store pictbml1.ptr/.dat, and the rebuilding of a
// text from a downloaded change script. docs/formats.md states every layout.
//
// Files the user keeps are never rewritten in place: pointer, version,
// record, dates and selection files are built whole and replaced atomically
// (io_atomic_write: temporary file beside the target, checked writes, fsync,
// rename). The two data files are only appended to; a failed append cuts the
// file back to its old length, so a failed download leaves nothing behind.
//
// Relies on the engine's platform layer, compressor, cipher, catalogue and
// dates, and on the time-state and legal-area helpers (engine/dbtext/makedbase_dates.h).
// Single-threaded; the compressor must be started (DeflatingBegin) around
// xl_makedbase_txtbkgz_adddat and xl_makedbase_pict_add.
#ifndef XT_ONLINE_LOCALDB_H
#define XT_ONLINE_LOCALDB_H

#include <stdint.h>

#include "engine/xl_storerec.h"

struct IO_FILE;

enum {
  XL_VERSION_SIZE = 4,      // entry of NNversio.dat
  XL_LQ1_HEAD = 6,          // head of NNcimmut.lq1
  XL_LQ1_REC = 13,          // title record of NNcimmut.lq1
  XL_PICTPTR_SIZE = 25,     // pictptrstru
  XL_SZUKIT_HEAD = 68,      // head of a selection file
  XL_TXTLINE = 64000,       // longest text line handled at once (63,999 + 0)
  XL_BOUNDARY_MAX = 255,    // distinct boundary days of one text
  // A store index beyond this cannot be addressed by the u32 offsets of the
  // pointer file; title lines naming one are refused as unparsable.
  XL_STORE_INDEX_MAX = 0x3FFFFFF,
};

// The pointer record of one text of the kind-8 store, bkz_8, and its coding
// are stated in engine/xl_storerec.h.

// ---- Text store ----
// Appends the six streams of the text in `textfile` to `dat` (at its end) and
// fills *rec. `incdir` (null or "" for none) resolves "@j" includes from
// "<incdir>01<kk>.INC". `validfrom` is the text's valid-from day (0xFFF2:
// the lines' "@2" days are not read). The first line's "@x<n>" field puts n
// at `index` of `versionfile` and of `versionfile2` (null or "": none).
// Table files go to `tmpdir`. 0, or -1 (the data file is cut back, its
// temporary files are gone).
int xl_makedbase_txtbkgz_adddat(const char* textfile, const char* incdir, const char* tmpdir,
                                bkz_8* rec, IO_FILE* dat, unsigned validfrom,
                                const char* versionfile, const char* versionfile2, long index);

// Record `index` of a pointer file: written (the file grows with zero
// records as needed; replaced atomically) or read (cleared first; a record
// beyond the end reads as zeros and gives -1). 0 or -1.
int xl_makedbase_txtbkgz_addptr(const char* ptrfile, const bkz_8* rec, long index);
int xl_makedbase_txtbkgz_getptr(const char* ptrfile, bkz_8* rec, long index);

// Entry `index` of a version file, likewise. A file not given (null or "")
// counts as success for the write. getptr: 0 or -1 (version 0 then).
int xl_makedbase_version_addptr(const char* versionfile, uint32_t version, long index);
int xl_makedbase_version_getptr(const char* versionfile, uint32_t* version, long index);

// A file of n + 1 zero records (32 or 4 bytes). 0 or -1.
int xl_makedbase_txtbkgz_createptr(const char* ptrfile, long n);
int xl_makedbase_version_createptr(const char* versionfile, long n);

// Carries the stored texts over from an old title index to a new one: the
// new pointer and version files get n + 2 zero entries (n the new title
// file's line count) and, for every new title line whose file name an old
// line had, the old record and version moved to the new store index. Line 1
// (the header) of both title files is skipped. 0, or -17, -18 (a new title
// line that does not parse or names an impossible index), -21, -23.
int xl_makedbase_ptrpakol(const char* oldtitle, const char* oldptr, const char* oldversion,
                          const char* newtitle, const char* newptr, const char* newversion);

// Writes NNcimmut.lq1 for a title file with the legal-area list `jogter`;
// progress (may be null) is called with 0 and the running line count.
// 0, or -11/-17/-21 (legal-area list), -18 (a title line that does not
// parse), -21, -22, -23.
int xl_makedbase_cimmutindex_lq(const char* titlefile, const char* recordfile, const char* jogter,
                                int (*progress)(long, long));

// Year and number of a text file name as the title records keep them.
void xl_makedbase_fname_year_number(const char* filename, unsigned* year, unsigned* number);

// Writes NNdatum.dat (today's date in Hungarian, then the medium version)
// and sets the database's date text in the catalogue. 0 or -23.
int xl_makedbase_createdatum(const char* file, const char* medium, int dbno);

// Writes the full selection of a title index: every record of `recordfile`
// selected. 0, or -11 (the record file is shorter than its head), -17, -21,
// -22, -23.
int xl_makedbase_createteljesszukit(const char* titlefile, const char* recordfile,
                                    const char* selectionfile);

// Builds a text from a change script: "0#<hex offset>" copies the base text
// from that offset up to its first "@y", across line ends, with CR LF in
// the "@y"'s place (at most 64,000 bytes; without an "@y" the bytes as read;
// deciphered with `selector`, the base text's generation, and `keyindex`; 0
// for a plain base), "1...#<text>" writes the text after
// the first "#" and collects the "@q" picture name into `pictures`
// ("name;" each, lower-cased, while it fits in `picsize`), other numbers are
// ignored. 0, or -18 (a line without a leading number), -21 (open),
// -22 (no base for a "0" line, or its offset outside the base), -23, -24,
// -26 (cipher).
int xl_makedbase_createtxt(const char* script, const char* base, const char* output,
                           int keyindex, int selector, char* pictures, int picsize);

// Where the data file would be compacted: nothing to do. 0.
int xl_makedbase_datpakol();

// ---- Building a whole store (no command of the program builds one) ----
// A new text store from a title file: for every title line (line 1, the
// header, skipped) the text file `textdir` + the line's file name is
// appended to the new data file `datfile` with the line's valid-from day,
// its record written at the line's store index of the new `ptrfile`, its
// "@x" version into `versionfile` (null or "": none); progress (may be
// null) is called with the line and the line count after each text. 0, or
// -18 (a title line that does not parse), -21 (a file cannot be opened or a
// text cannot be stored), -23 (a record cannot be written).
int xl_makedbase_txtbkgz_build(const char* titlefile, const char* textdir, const char* tmpdir,
                               const char* ptrfile, const char* datfile, const char* versionfile,
                               int (*progress)(long, long));
// Appends the file `src` to `dest` in blocks of 32,000 bytes. 0, or -21
// (open), -22 (read), -23 (write; `dest` is cut back to its old length).
int xl_makedbase_fileappend(const char* dest, const char* src);
// Copies the text file `src` to `dest` line by line (lines of any length are
// kept whole; `dest` is replaced atomically). 0, -21 or -23.
int xl_makedbase_copytxt(const char* src, const char* dest);

// ---- The earlier store generation (no command of the program builds one) ----
// Its pointer records, bkz_9 (25 bytes) and bkz_10 (13 bytes), are stated in
// engine/xl_storerec.h. The compressor must be started around the append.
//
// Appends the text in `textfile` to `dat` (at its end) as a block of its own:
// the text's raw DEFLATE stream, each byte scrambled with the one-byte key
// as the text stream of the kind-8 store, then the raw DEFLATE stream of its
// table, one 18-byte entry {0, the text's length, 10 zero bytes}; fills *rec
// (slot 255). The block alone is the text's kind-10 record as well (see
// xl_makedbase_txtbk_addptr13). The table passes through a temporary file of
// `tmpdir`. 0, or -1 (the data file is cut back): a text of no bytes, whose
// record the readers would take for a damaged one, a text or data file
// beyond the 32-bit offsets, a read or write that fails.
int xl_makedbase_txtbk_adddat(const char* textfile, const char* tmpdir, bkz_9* rec, IO_FILE* dat);
// Record `index` of a 25-byte pointer file, written as the kind-8 records
// are (the file grows with zero records as needed; replaced atomically).
int xl_makedbase_txtbk_addptr(const char* ptrfile, const bkz_9* rec, long index);
// The record's block and slot as the 13-byte record `index` of a kind-10
// pointer file, written the same way. 0 or -1.
int xl_makedbase_txtbk_addptr13(const char* ptrfile, const bkz_9* rec, long index);
// A file of n + 1 zero 13-byte records. 0 or -1.
int xl_makedbase_txtbk_createptr13(const char* ptrfile, long n);

// Rewrites the title text of title file `fileno` in the order of a 20-byte
// title record file (database types from 135): `newtitle` gets the header
// line of `titlefile`, then the line of every record of that title file, in
// record order, in raw DEFLATE blocks of 16 lines; `newrecords` gets the
// records, those of that title file with their new line number, block
// offset and packed length, the others as they were. Lines keep their
// bytes; a line without a line end gets CR LF. Both outputs are replaced
// atomically and must not be the inputs; the compressor must be started.
// 0, or -11 (a title text without a header line, a record file that is not
// a 6-byte head and whole records, a record whose block or line the title
// text does not hold, a block of 16 lines that packs to more than its
// records' 16-bit length can hold), -17, -21 (an input cannot be opened),
// -22, -23.
int xl_makedbase_cimmut_reorder20(const char* titlefile, const char* recordfile, int fileno,
                                  const char* newtitle, const char* newrecords);

// ---- Picture store ----
// Appends the picture file `picture` under `name` to the picture store
// (`datfile` gets its raw DEFLATE stream, `ptrfile` the 25-byte record and,
// for a name of more than 12 characters, the name line). The name is stored
// lower-case with ".bmp" turned into ".bml". The pointer file is replaced
// whole (atomically) after the data file is synced, so that a kill leaves
// the old or the new store. 0, or -17, -21, -22 (the pointer file cannot be
// read), -23, -25; a failure leaves both files at their old length. Callers
// that may run beside another copy hold the directory's lock.
int xl_makedbase_pict_add(const char* ptrfile, const char* datfile, const char* picture,
                          const char* name);

// ---- Helpers the loaders share ----
// Whole file into a new io_malloc block (terminated by a zero byte beyond
// *len). -21 cannot open, -22 cannot read, -17 no memory; 0.
int xl_makedbase_readall(const char* path, char** data, long* len);
// A new empty file dir + unique name with extension ext into out
// (IO_NAMELEN bytes). 0 or -14.
int xl_makedbase_tmpfile(const char* dir, const char* ext, char* out);

#endif
