// Search side: the subject-keyword list of a database. Three files share a
// path prefix: ".lst" (one scrambled line per keyword, ending with CR: the
// keyword, then "#file,place|text" per child, and "NAME: v1;v2" fields),
// ".ptr" (one little-endian u32 offset per line) and ".abc" (256 rank bytes
// of the keyword order; rank 0 is ignored in comparisons). One list is open
// at a time; the line last read is kept. A caller-owned filter array (one
// byte per line, nonzero = shown) gives the filtered numbering.
// Relies on the platform layer and the key in search/xl_tszo_key.h.
#ifndef XT_SEARCH_XL_TSZO_H
#define XT_SEARCH_XL_TSZO_H

enum {
  XL_TSZO_LINEBUF = 64001,  // line buffer
  XL_TSZO_READMAX = 64000,  // bytes read for one line
  XL_TSZO_VALUEMAX = 255,   // characters of a field value
  XL_TSZO_REFMAX = 39,      // characters of a child's file name or place
};

// Opens dir + name + ".lst", ".ptr", ".abc" (closing what is open first)
// and reads the order table. 0, or -1 with everything released. With the
// keep-open flag set: 0 at once, the open files stay.
int xl_tszo_begin(char* dir, char* name);
// Closes the files and frees the buffers unless the keep-open flag is set. 0.
int xl_tszo_end();
int xl_tszo_isopen();  // 1 while a list is open, else 0
int xl_tszo_lock();    // sets the keep-open flag; -1 when already set, else 0
int xl_tszo_unlock();  // clears it; 0

// Number of lines from the size of dir + name + ".ptr"; -1 when missing.
long xl_tszo_numall(char* dir, char* name);

// Installs the filter array (caller-owned, must outlive its use). 0, or -1
// for a null array or a negative length.
int xl_tszo_inite(char* array, long length);
// Nonzero bytes of the filter array; 0 without one.
long xl_tszo_num();
// Line number of filtered number n, or -1.
long xl_tszo_get_in_all(long n);

// Keyword text (up to the first "#", at most size-1 characters) of filtered
// line n / of line `line` of the whole list. 0, or -1 ("" when size > 0)
// when the line cannot be read.
int xl_tszo_get(long n, char* out, int size);
int xl_tszo_getglobal(long line, char* out, int size);

// Number of child entries ("#") of filtered line n; -1 when unreadable.
int xl_tszo_numchild(long n);
// Text of child k of filtered line n (after its "|", up to "#", CR or
// size-1 characters). 0, or -1 ("") for an unreadable line or no child k.
int xl_tszo_getchild(long n, int k, char* out, int size);
// Reference of child k split at its first comma into file name and place
// (each cut to XL_TSZO_REFMAX characters; both buffers hold 40 bytes). A
// reference without comma leaves place unwritten. 0, or -1 ("" in file).
int xl_tszo_getkerhiv(long n, int k, char* file, char* place);

// Number of ";"-separated values of field NAME (case ignored) of line
// `line`: 0 when the value has fewer than three characters, when the field
// is missing or when no list is open; -1 when the open list's line cannot
// be read.
int xl_tszo_numpara(long line, char* name);
// The whole value of field NAME of line `line` into value
// (XL_TSZO_VALUEMAX+1 bytes). 0, or -1 ("") when missing.
int xl_tszo_fieldvalue(long line, const char* name, char* value);
// Value k (from 0) of field NAME of line `line` into out (size-1
// characters). 0, or -1 ("") when missing.
int xl_tszo_getpara(long line, int k, char* name, char* out, int size);

// Keyword order over n characters: the first n characters of each text
// with a nonzero rank are compared rank by rank; a text ending first is
// smaller. <0, 0, >0. Without an order table, plain bytes.
int tszoclass_huncmpn(const char* a, const char* b, int n);

// Filtered number of the first keyword beginning with text (keyword order),
// or -1 when none does or it is below `least`.
long xl_tszo_getstr(char* text, long least);

// Writes every filtered keyword as a record of exactly `width` bytes (cut to
// width-1 characters, zero-filled) from the start of the file at path
// (opened for update, created when missing). 0, or -1.
int xl_tszo_get_allstr_tofile(char* path, int width);

#endif
