// Document engine: centre files, the navigation trees of the databases.
// A centre file is a text of numbered lines "<number> <TYPE> <arguments> #
// <title>" in tree order; it is opened as a list of kind 5 with one
// paragraph record per line and a visible-set bit per line, and headings
// are expanded and collapsed by rewriting those bits. Also the generated
// centre of the database list, the items' targets and openers, and the
// expand and collapse of a text's subtitles. Relies on the engine state,
// the catalogue and file names, the record windows and writers, the bit
// vectors, the openers, the look-ups, the saved selections (xl_select.h)
// and the chaining-number search. Not re-entrant.
#ifndef XT_ENGINE_XL_CENTRE_H
#define XT_ENGINE_XL_CENTRE_H

// Item types of a centre line.
enum {
  XL_CENTER_NONE = 0,
  XL_CENTER_FEJLEC = 1,
  XL_CENTER_CIMMUTATO = 2,
  XL_CENTER_SZUKITES = 3,
  XL_CENTER_SZOVEG = 4,
  XL_CENTER_DEMO = 5,
  XL_CENTER_EXCEL = 6,
  XL_CENTER_WORD = 7,
  XL_CENTER_WWW = 8,
  XL_CENTER_POWERPOINT = 9,
  XL_CENTER_PROGRAM = 10,
  XL_CENTER_MAIL = 11,
  XL_CENTER_CENTER = 12,
  XL_CENTER_HELP = 13,
  XL_CENTER_PDF = 14,
  XL_CENTER_BITMAP = 15,
  XL_CENTER_WMF = 16,
};

// The database's own centre file (title-index directory), the short name as
// caption; lines of at most `depth` (0-4) number components start visible.
// The slot, -1 bad catalogue index, -2 failure.
int xl_center_open(int dbase, int depth);
// Centre file `name` (a bare name whose leading digits are the database
// number) from that database's title-index directory. Slot, -1 (no number,
// database not in the catalogue, a name with a directory part), -2.
int xl_center_opencenter(int depth, const char* name);
// Copies centre file `source` into a temporary file of the write directory
// (name out: XL_PATHMAX+1 bytes), turning items of databases not in the
// catalogue into DEMO items and appending the own-database group, and opens
// the copy for catalogue slot 0. Slot or -1.
int xl_center_opendatabase(int depth, const char* source, char* nameout, const char* caption);
// Opens any centre file as a centre list. The slot, or -2 (slot given back).
int xl_center_openfile(int dbase, int depth, const char* file, const char* caption);

// Type of the line on visible row `row` (XL_CENTER_*); for a heading,
// *expanded (may be null) is 1 when the next line is visible. -1 unreadable.
int xl_center_type(int list, long row, int* expanded);
// Database (catalogue slot, *dbase) and file argument (size bytes) of the
// item on a row; program or address of types 10 and 11. 0, or -1 (bad
// arguments, database not in the catalogue); other types 0, nothing set.
int xl_center_filename(int list, long row, int* dbase, char* name, int size);
// Opens the item's title index, saved selection or text. New slot; -1 for
// types the application opens; -2 on failure and for FEJLEC and DEMO.
// *chain (may be null): paragraph of the item's chaining number, else 0.
int xl_center_openline(int list, long row, long* chain);
// Expands or collapses the heading on a row. 0 or -1 (bits unchanged).
int xl_center_bontogat(int list, long row);
// Number of descendant lines of the item on a row (0 on failure).
int xl_center_parachildnum(int list, long row);
// Title of the n-th (from 1) descendant, five blanks per level below the
// item in front (ret_puff); "" when there is none.
char* xl_center_parachildstr(int list, long row, int n);

// Expands or collapses the n-th shown subtitle of a text list. 0 or -1.
int xl_text_alcimkibont(int list, long n);

#endif
