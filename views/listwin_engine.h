// Document views: the engine's list accessors that the list windows read
// (row counts, title texts and marks, heading, keyword and footnote texts).
// Declared here because the engine's accessor module is not in the tree
// yet; listwin_standins.cpp gives each a weak definition over the engine's
// record readers, which the engine's own definition replaces once linked.
// Relies on the engine state and record windows.
#ifndef XT_VIEWS_LISTWIN_ENGINE_H
#define XT_VIEWS_LISTWIN_ENGINE_H

#include <wchar.h>

// Counts of an open list; -1 for a list of another kind or an invalid slot.
long xl_cimmut_paracount(int list);   // visible titles of a title list
long xl_text_paracount(int list);     // visible paragraphs of a document
long xl_text_alcimcount(int list);    // headings of a document
long xl_text_tszcount(int list);      // keyword entries of a document
long xl_text_lbjcount(int list);      // footnotes of a document
long xl_center_paracount(int list);   // entries of a centre list

// Selection bit of the n-th visible title (0 or 1), -1 on failure.
int xl_cimmut_parasele(int list, long n);
// Sets (1) or clears (0) it; 0 also when n maps to no title, -1 on failure.
int xl_cimmut_paraseleset(int list, long n, int value);

// Splits the n-th visible title line: *title the text after the file name
// up to "|", *extra the text after "|" (null when the line has none); both
// live in engine buffers until the next call. *style the status class 1-5,
// *dated 1 when both validity days are real dates. Any output may be null.
// 0, or -1 when the line cannot be read.
int xl_cimmut_text(int list, long n, char** title, char** extra, int* style, int* dated);
// 1 when the n-th visible title comes from title file 2 (the gazette part),
// 0 otherwise, -1 on failure.
int xl_cimmut_iskzlcd(int list, long n);
// Bit 0 of the title line's seventh field (changed by EU law); -1 when the
// line has no such field.
int xl_cimmut_iseuchng(int list, long n);

// Plain text of heading n (engine buffer; "" on failure); *level the digit
// of its "@A" field. indent 1: a leading blank and three blanks per level.
char* xl_text_alcimstr(int list, long n, int* level, int indent);
// Text of keyword entry n (engine buffer; "" on failure); *level 1 for a
// paragraph-level entry (three leading blanks), 0 for a global one.
char* xl_text_tszstr(int list, long n, int* level);
// Footnote n as a terminated wide text without markup, written to out
// (room for XL_LBJW_MAX + 1 characters); returns out (empty on failure).
enum { XL_LBJW_MAX = 63999 };
wchar_t* xl_text_lbjstrW(int list, long n, wchar_t* out);

#endif
