// Search and topics: the index of all texts. A narrowed title index becomes
// one temporary text document holding, for every title, its title line and
// every paragraph that matches the list's topic, each with a reference to
// its place in the law (section, subparagraph, point) as a link to the
// document. Also the link tag of a document file name and the three label
// readers of a paragraph's beginning. Relies on the engine state, the
// catalogue, the code pages (file-name table), the title and paragraph
// accessors, the openers, the hit matching and find next. Not re-entrant.
#ifndef XT_SEARCH_XL_INDEXALL_H
#define XT_SEARCH_XL_INDEXALL_H

#include <string>
#include <vector>

// Builds the index of all texts of title list `list` (visible titles, the
// list's topic) and opens it as a plain-file list carrying that topic; the
// new list is made current. wait 1: a status-bar step per title; brk 1: the
// abort button ends the run. A title whose text does not open is left out
// of the document, and its title (CWI-2) goes into *left_out when given
// (emptied first). The new slot; XL_INDEXALL_NONE when the list has titles
// and not one text opened; -1 for every other failure (including a user
// break). The title list stays open.
enum { XL_INDEXALL_NONE = -2 };
int xl_text_openindexall(int list, int wait, int brk,
                         std::vector<std::string>* left_out = nullptr);

// The link tag "@D<code>~" of a document file name into out (room for
// 2 * strlen(name) + 8 bytes is always enough). Returns out.
char* FILENAME2KERHIV(const char* name, char* out);

// Section number of a paragraph's plain text (a section sign within its
// first ten bytes; the bytes before it without blanks and full stops) into
// out and, when not null, out2 (each `len` bytes). 0 found, -1 not.
int xl_text_askpara(const char* text, char* out, char* out2, int len);
// Point label ("a)" gives "a", "3. x" gives "3."). 0 found, -1 not.
int xl_text_askpont(const char* text, char* out, int len);
// Subparagraph label ("(2)" gives "2"). 0 found, -1 not.
int xl_text_askbekezdes(const char* text, char* out, int len);

#endif
