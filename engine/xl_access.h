// Document engine: the small questions the views and dialogs ask of an open
// list. Counts, paragraph predicates (heading, footnote, table, picture,
// include, comment, amendment mark, include icons), heading, footnote and
// keyword texts, the parts and status class of a title line, their wide
// forms without markup, the opening and closing of attached includes, and
// three sort comparators. Every accessor makes its list current first and
// reads through the record windows. Texts come back in shared engine buffers
// (ret_puff and friends) that the next call overwrites; callers copy what
// they keep. Relies on the engine state, the catalogue, the records, the
// markup, the work files, the display switches, the code pages, the display
// attributes (xl_attrib.h), the comment list (xl_comment.h) and the footnote
// readers (xl_click.h). Not re-entrant.
#ifndef XT_ENGINE_XL_ACCESS_H
#define XT_ENGINE_XL_ACCESS_H

#include <wchar.h>

// Include icon states.
enum { XL_ICON_NONE = 0, XL_ICON_CLOSED = 1, XL_ICON_OPENED = 2 };

// ---- Counts: -1 for an invalid list or a list of another kind ----
long xl_cimmut_paracount(int list);   // visible titles of a title list
long xl_text_paracount(int list);     // visible paragraphs
long xl_text_alcimcount(int list);    // headings
long xl_text_lbjcount(int list);      // footnotes
long xl_text_kerhivcount(int list);   // cross references
long xl_text_tszcount(int list);      // keyword entries
long xl_center_paracount(int list);   // entries of a navigation list
// Footnote fields ("@B") of a paragraph; -1 when it cannot be read.
int xl_text_paralbjcount(int list, long para);

// ---- Paragraph predicates: 1 yes, 0 no (also when unreadable) ----
int xl_text_paraislbj(int list, long para);      // flag 0x10
int xl_text_paraisalcim(int list, long para);    // flag 0x4
int xl_text_paraistbl(int list, long para);      // flag 0x1
int xl_text_paraistszo(int list, long para);     // flag 0x20, not an include
int xl_text_paraisinclude(int list, long para);  // include text or marker
// Picture paragraphs whose first picture field names a ".BM" / ".WM" file;
// name (when not null, 511 bytes) receives the picture name.
int xl_text_paraisBMP(int list, long para, char* name);
int xl_text_paraisWMF(int list, long para, char* name);
// Kind-7 / kind-8 include paragraphs whose first picture field names an
// ".INC" file; name as above.
int xl_text_paraiskommentartab(int list, long para, char* name);
int xl_text_paraisindokolastab(int list, long para, char* name);
// 1 when the paragraph's technical identifier carries a user comment.
int xl_text_paraiscomment(int list, long para);
// Amendment mark 0-3: 1 changed in the shown state, 2 changes at the next.
int xl_text_paraismodify(int list, long para);
// Include icons: XL_ICON_* for the marker of each kind. label (when not
// null, 256 bytes) receives the marker's label for kinds 6 and 9.
int xl_text_paraisbirhaticon(int list, long para);
int xl_text_paraisbhicon(int list, long para);
int xl_text_paraisebhicon(int list, long para);
int xl_text_paraisapehicon(int list, long para);
int xl_text_paraisversenyicon(int list, long para);
int xl_text_paraisabicon(int list, long para);
int xl_text_paraisszamvitelicon(int list, long para);
int xl_text_paraiskommentaricon(int list, long para, char* label);
int xl_text_paraisindokolicon(int list, long para, char* label);

// ---- Paragraph data ----
long xl_text_paraalcim(int list, long para);   // heading index; para -1: last; -1
long xl_text_paralbj(int list, long para);     // footnote index, -1 none
long xl_text_alcimpara(int list, long cim);    // paragraph of shown heading n, -1
long xl_text_lbjpara(int list, long lbj);      // paragraph of footnote n, -1
// Keyword entry: its keyword number and ordinal. 0 or -1.
int xl_text_tszopara(int list, long entry, long* tszno, int* ordinal);
// The paragraph's "0" field read as hexadecimal, or -1.
long xl_text_technikainame(int list, long para);
// Selection byte of a document / plain-file paragraph, -1 otherwise.
int xl_text_parasele(int list, long para);
// Selection bit of the n-th visible title of a title list, -1 otherwise.
int xl_cimmut_parasele(int list, long n);
// Sets (1) or clears (0) it: 0 also when n maps to no title, -1 other lists.
int xl_cimmut_paraseleset(int list, long n, int value);

// ---- Texts (shared buffer; "" or null on failure as stated) ----
// Plain text of shown heading n; *level its "@A" digit; indent 1 starts with
// a blank and adds three blanks per level. "" on failure.
char* xl_text_alcimstr(int list, long cim, int* level, int indent);
// Text of footnote n, own level only. "" on failure.
char* xl_text_lbjstr(int list, long lbj);
// The n-th (from 1) footnote field of a paragraph, upper-cased by the
// Hungarian alphabet; null when empty.
char* xl_lbj_text(int list, long para, int n);
// Keyword entry text: ordinal 0 the global text (*level 0), ordinal k three
// blanks and the k-th paragraph-level text (*level 1). "" on failure.
char* xl_text_tszstr(int list, long entry, int* level);
// Title line n of a title list split into *title and *extra (null extra when
// the line has no "|"), *status the class 1-5, *hasdates 1 when both days
// are real. Each out may be null. 0, or -1 when the line cannot be read.
int xl_cimmut_text(int list, long n, char** title, char** extra, int* status, int* hasdates);
// 1 when title n's record names title file 2, 0 otherwise, -1 on failure.
int xl_cimmut_iskzlcd(int list, long n);
// Bit 0 of the title line's seventh field, -1 when absent or unreadable.
int xl_cimmut_iseuchng(int list, long n);

// ---- Wide forms: the narrow text in Unicode with every field removed ----
// out holds XL_TEXTBUF (64,000) characters; returns out ("" on failure).
wchar_t* xl_text_paraW(int list, long para, wchar_t* out);
wchar_t* xl_text_alcimstrW(int list, long cim, int* level, int indent, wchar_t* out);
wchar_t* xl_text_lbjstrW(int list, long lbj, wchar_t* out);
wchar_t* xl_text_1lbjW(int list, wchar_t* out);
wchar_t* xl_text_tszstrW(int list, long entry, int* level, wchar_t* out);
// Title and extra of title line n (each XL_TEXTBUF characters). 0 or -1.
int xl_cimmut_textW(int list, long n, wchar_t* title, wchar_t* extra);
// The coloured display text of a paragraph (lbj 1: the open footnote) and
// of a centre line (xl_attrib.h), as above.
wchar_t* xl_text_colorW(int list, int lbj, long para, wchar_t* out);
wchar_t* xl_center_colorW(int list, long row, wchar_t* out);

// ---- Attached includes of a marker paragraph ----
// Toggles `bits` in the paragraph's opened bits and rebuilds the visible
// tables. 0, or -1 (base record unchanged when unreadable).
int xl_text_includebontogat(int list, long para, unsigned long bits);

// ---- Comparators (negative, 0, positive) ----
// By the first word of each line, byte order; 0 when either has none.
int xl_topic_csinal_systemsort(const char* a, const char* b);
// Topic lines "...@name@key": key in byte order, then name in Hungarian
// collation; 0 when either line lacks the form.
int xl_topic_csinal_usersort(const char* a, const char* b);
// Entries of year, number and issuer row: by number, year, row.
struct xl_convertentry {
  unsigned short year;
  long number;
  unsigned short row;
};
int xl_cimmut_convertsort(const void* a, const void* b);

#endif
