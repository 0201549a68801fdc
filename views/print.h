// Document views, printing: a document window printed as one PostScript
// document. The program writes a header, copies the prolog "prolog.ps" of
// the source directory (which does all page layout), defines the page and
// header values and sends one procedure call per title row, list row,
// paragraph, table row, picture or closing line (the calls are listed in
// docs/formats.md). Output goes to the active print target of
// views/printset.h. Relies on the engine's list and text accessors, the
// text window's paragraph fetch, the toolkit's option records, cursor and
// status line, the function registry and the translation table.
#ifndef XT_VIEWS_PRINT_H
#define XT_VIEWS_PRINT_H

#include <string>

struct tagListWinData;
struct OutStream_tag;
struct tag_PrinterSettingsStr;

// List kinds 0-3 and text kinds 4-6. scope 2 prints only marked titles
// (kind 0) or selected paragraphs (kind 4); parity is the odd/even choice as
// the prolog reads it (OD); from and to the page range (-1 none), startnum
// the number of the first page. 0 printed, 1 failed. Printing to a file
// names the file on the status line, or says that it could not be written
// or that the printing failed (the old file then stays).
int listwin_Nyomtat(tagListWinData* w, int scope, int parity, int from, int to, int startnum);
int jogwin_Nyomtat(tagListWinData* w, int scope, int parity, int from, int to, int startnum);

// One row of a list window as it is shown. Kind 0: title and extra (each at
// most 374 characters, display code page, code points decoded), style and
// dated flag; a title line without its '|' part cannot be fetched. Kinds 1
// and 2: text and level. Kind 3: the footnote text. 0, or 1 when the row
// cannot be fetched.
struct PrintRow {
  std::string title, extra;
  int style = 0, dated = 0, level = 0;
};
int listwin_GetRowToPrint(tagListWinData* w, int row, PrintRow* out);
// The same for each list kind (its object chooses one).
int listwin_title_print_row(tagListWinData* w, int row, PrintRow* out);
int listwin_subtitle_print_row(tagListWinData* w, int row, PrintRow* out);
int listwin_keyword_print_row(tagListWinData* w, int row, PrintRow* out);
int listwin_footnote_print_row(tagListWinData* w, int row, PrintRow* out);

// The values of the document header that do not come from the settings.
struct PrintHeaderInfo {
  std::string caption;   // window caption
  std::string prolog;    // path of the prolog file
  std::string zar, hty, hdb, log, un;  // header strings, display code page
};
// Appends the document header up to and including the prolog and the page
// and header definitions. 1 when the prolog cannot be read.
// The list's title as the page header shows it: at most n characters; a
// longer one is shortened at a word boundary and ends in "...".
std::string print_header_title(const char* title, size_t n);
int make_header(std::string* out, const PrintHeaderInfo& info, const tag_PrinterSettingsStr& ps,
                int parity, int from, int to, int startnum);

// A BMP picture onto the stream as a named image dictionary / as a picture
// row with its spacing and margins in points. 0 done, 1 failed (the file is
// not a supported BMP, or the write was short).
int BmpToPS(OutStream_tag* s, const char* path, const char* name);
int PrintBmp(OutStream_tag* s, const char* path, int after, int before, int left, int right);

#endif
