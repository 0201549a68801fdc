// Application core: HTML export of a law text (one page per time state,
// linked to each other) and of the selected lines of a title index (an
// index page linking the pages of their texts). Paragraphs are read in the
// engine's display markup and turned into HTML 3 tags; the pages are
// ISO-8859-2 with CR LF line ends. Relies on the engine's text, title-list
// and time-state accessors, the message box and the atomic export files
// (app/htmlexport_file.h).
#ifndef XT_APP_HTMLEXPORT_H
#define XT_APP_HTMLEXPORT_H

#include <string>

enum {
  HTML_MAXFOOT = 2000,   // footnotes collected per page
  HTML_PARAMAX = 32000,  // characters of a paragraph's markup read
  HTML_LABEL = 128,      // characters of a time-state label
  HTML_SIGNATURE = 1000  // characters of a table's column signature
};

// One time state of a text.
struct tagHtmlIdoallapot {
  char label[HTML_LABEL];
  unsigned from, to;
};

// Export state, reset for each page.
extern char* footnote[HTML_MAXFOOT];  // footnote texts of the page, in order
extern int num_foot;                  // their count
extern int akt_foot;                  // footnote references written so far
extern int is_table;                  // 0 none, 1 open, 2 ended, end tag pending
extern char last_num_cell[HTML_SIGNATURE];
extern int is_tab;                    // 0, 1 indent opened, 98 italic style
extern int kellhiv;                   // link switch; always 0: no links to other texts

// Writes the page(s) of the law text in slot into directory. out (when not
// null) first becomes "", then the path of the current state's page, cut to
// outsize - 1. The text is left in the state it showed. 0, or 1 on failure.
int export_html(int slot, char* directory, char* title, char* out, int outsize);

// The page of state `state` of `count` states (count 0: a text without
// states; current: the state the text shows). 0, or -1 on failure.
int export_html_1state(int slot, char* directory, int count, int current, int state,
                       const tagHtmlIdoallapot* states, char* title, char* out, int outsize);

// The index page "index_kodrix.html" of the selected lines of the title
// index in slot and the pages of their texts. out receives the index page's
// path once it is written. 0, or 1 when no line is selected or the page
// cannot be written (then out stays "").
int export_cimmut_html(int slot, char* directory, char* out, int outsize);

// Converts one paragraph of display markup into HTML appended to *html;
// *style receives the alignment code ('0' right, '1' left, '2' centre, '3'
// and '4' justified). Returns the number of characters appended.
int Do_html_from_bori(const char* markup, std::string* html, char* style);

// Appends the contents of the paragraph's "@B" fields to `footnote`.
// 0, or -1 when a footnote field is not closed.
int Get_foot_from_bori(const char* markup);

// Tag writers: each appends to out and returns the characters appended.
int CharKonvert(std::string& out, unsigned char c);
int StrKonvert(std::string& out, const char* text);
int CharBold(std::string& out, int on);
int CharItalic(std::string& out, int on);
int CharUnderline(std::string& out, int on);
int FootReference(std::string& out, int n);
int InsertLineBreak(std::string& out);
int InsertAnchor(std::string& out, const char* name);
int InsertTableBegin(std::string& out);
int InsertTableEnd(std::string& out);
int InsertTableRow(std::string& out);
int InsertTableCell(std::string& out, char align, int width);
int CommentAddress(std::string& out, int n);
int InsertTab(std::string& out);

#endif
