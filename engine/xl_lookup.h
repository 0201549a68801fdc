// Document engine: document file names and the look-ups built on them.
// Building and parsing file names (year, kind letter, number, issuer
// extension; link codes), finding a document's title line by file name, by
// year and number or by identifier, the source note and identifier fields
// of a text, the cross-reference and footnote fields of a paragraph, and
// the unpacking of pictures from the picture archives. Relies on the engine
// state, the catalogue and file names, the records, the markup, the code
// pages (link codes), the picture archive reader (xl_store.h) and the
// platform layer. Not re-entrant: results may live in shared buffers.
#ifndef XT_ENGINE_XL_LOOKUP_H
#define XT_ENGINE_XL_LOOKUP_H

enum {
  XL_FNAMELEN = 32,    // room of a built file name
  XL_EXTLEN = 4,       // room of an issuer extension (three letters)
  XL_PICTNAMELEN = 511,  // room of a picture name
};

// ---- File names ----
// Builds YYYknnnn.EXT or YYYnnnnn.EXT into out (XL_FNAMELEN bytes); ext is
// upper-cased in place. Returns out.
char* xl_nummer2fname(int year, long number, char* ext, int kind, char* out);
// Parses a file name or link code ("w" inside). Every out may be null; ext
// receives XL_EXTLEN bytes, kind the letter (0 none), order the issuer row
// in the current database's areas-of-law list (-1 none). Returns 0.
int xl_fname2nummer(const char* name, int* year, long* number, char* ext, int* kind, int* order);
// The same for a text list's document, and for title line n of a title list.
// 0, or -1 when the list or line cannot be read.
int xl_text_nummer(int list, int* year, long* number, char* ext, int* kind, int* order);
int xl_cimmut_nummer(int list, long n, int* year, long* number, char* ext, int* kind, int* order);
// File name of title line n without any ";" suffix into out (XL_FNAMELEN
// bytes at least; longer names are cut). Returns out ("" on failure).
char* xl_cimmut_textname(int list, long n, char* out);
// The same of a title line already read (XL_FNAMELEN bytes at least).
char* xl_cimmut_linename(const char* line, char* out);
// Issuer code of a three-letter extension.
unsigned xl_ext2kibo(const char* ext);
// Row of the issuer extension ext with kind letter `kind` (0: any) in the
// areas-of-law file of catalogue entry dbase (comments not counted); -1
// when absent, -2 when the file cannot be read or a line is malformed (the
// file then reported as damaged), XL_KIBO_NOLIST when the database has no such file or it lists nothing.
enum { XL_KIBO_NOLIST = -3 };
int xl_kibo_row(int dbase, const char* ext, int kind);

// ---- Title look-ups ----
// Title number of document `name` (upper-cased in place) in catalogue entry
// dbase; -1 not found, -2 file failure. line (size bytes, may be null) and
// titlefile receive the line and the title file (1 or 2) holding it.
// strict 1: an issuer missing from the areas-of-law list means not found.
int xl_cimmut_locate(int dbase, char* name, char* line, int size, int* titlefile, int strict);
// The same on a copy of a name the caller keeps.
int xl_cimmut_locate(int dbase, const char* name, char* line, int size, int* titlefile,
                     int strict);
// Title part after "|" of the document (year, number, ext, kind) into out
// (size bytes, "" when not found). scope 0/2 the list's database, 3 its
// reference databases, else databases 1, 8, 2. 0, -1 when memory is short.
int xl_cimmut_locatetitle(int list, int year, long number, char* ext, int kind, char* out,
                          int size, int scope);
// File name (upper case, "" none; XL_FNAMELEN bytes) of the title whose
// eighth field equals identifier (case ignored); *row its issuer row (-1).
// 0 found, -1 not found or unreadable.
int xl_celex2fname(int dbase, const char* identifier, char* name, int* row);

// ---- Header fields of a text ----
// Source note (at most size-1 characters) or "". Returns out.
char* xl_text_forrasstr(int list, char* out, int size);
// Identifier without trailing blanks or "". Returns out.
char* xl_text_celexstr(int list, char* out, int size);

// ---- Cross references and footnote fields ----
// The n-th (from 1) "@D" field of a paragraph: target (size bytes) and
// section (size bytes). 0, or -1 when there is no such field.
int xl_kivesz_kerhiv(int list, long para, int n, char* target, char* section, int size);
// The same in the footnote open in the text list.
int xl_kivesz_kerhiv1lbj(int list, long para, int n, char* target, char* section, int size);
// Section after the n-th "@D" of a paragraph text when "@d" follows its "~";
// "" otherwise. Shared buffer.
char* xl_kivesz_kerhivpara(const char* text, int n);
// The n-th (from 1) footnote field of a paragraph (type-161 rewriting);
// shared buffer, "" when absent.
char* xl_kivesz_lbj(int list, long para, int n);
// Writes a temporary file in the write directory with CR LF, "@G2~", the
// footnote field's content and " " CR LF; name (XL_PATHMAX+1 bytes) gets the
// full path. 0, or -1 (nothing left behind).
int xl_create_lbjfile(int list, char* name, long para, int n);

// ---- Pictures ----
// Name of the (n+1)-th "@P" field (or "@q" when that one is empty) without
// trailing blanks, at most 510 characters, into out (XL_PICTNAMELEN+1).
// Returns out ("" when none).
char* xl_text_paraxgraf(int list, long para, int n, char* out);
// Unpacks a picture into a temporary file of the write directory: path
// (XL_PATHMAX+1 bytes) receives its full path. 0, or -1 when not found.
int xl_text_graf(int list, const char* name, char* path);
int xl_dbase_graf(int dbase, const char* name, char* path);

#endif
