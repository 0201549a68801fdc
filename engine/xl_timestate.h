// Document engine: time states of an open text. Chooses the state in force
// on a day from the text's time-state file, keeps the shown window of a
// document list, rebuilds its visible tables for another state, answers
// questions about the text's force and dates, formats the validity of a
// paragraph, and gives the per-list getters of titles, dates and names.
// Relies on the engine state, the catalogue, the day numbers, the paragraph
// markup (xl_get_bori) and the work-file passes. Not re-entrant.
#ifndef XT_ENGINE_XL_TIMESTATE_H
#define XT_ENGINE_XL_TIMESTATE_H

struct IO_FILE;

enum { XL_STATELABEL = 40 };  // characters of a state label kept

// Chooses the state in force on `day` (the EU marker counts as 21,670.5;
// 0xFFFF and the open day 0xFFF2 choose the newest state) and stores window,
// neighbours, index, change count, label and the last-change day. 0, or -1
// for an invalid list, a time-state file that cannot be opened or closed, or
// a line that does not give two days and a label.
int xl_hatalyos_time(int slot, unsigned day);

// Rebuilds the visible tables of a document for its window (choosing the
// state again first when the text has time states) under the same names.
// 0 or -1.
int xl_text_reopen(int slot);

// Sets the window and the state index; index 0 makes the last-change day
// 0xFFF2. 0 or -1.
int xl_text_setdate(int slot, unsigned from, unsigned to, int index);

// Stores the list's date text without blanks, at most 40 characters.
// 0 or -1.
int xl_list_set_date(int slot, const char* text);

// 1 when the text is in force at the database's closing date, else 0.
int xl_text_ishataly(int slot);
// Whether changed paragraphs are marked (1) or not (0).
int xl_text_iskellkez(int slot);
int xl_text_kiveszkellkez(int slot);
// The gazette-version flag when the window is the gazette state, else 0;
// -1 for an invalid list.
int xl_text_iskzl(int slot);

// Dates of the text: the three days of its "9" field and the two of its "6"
// field as "%4d.%s.%d." ("---" for none), and its note ("4" field). Each
// output holds `len` bytes. 0, or -1 for texts without time states.
int xl_text_info(int slot, char* d1, char* d2, char* d3, char* d4, char* d5, char* note,
                 int len);
// Validity of visible paragraph `para` as two texts of `len` bytes (from and
// last day in force). 0, or -1 for texts without time states or an
// unreadable paragraph.
int xl_text_parainfo(int slot, long para, char* from, char* to, int len);

// For database 77: 1 when the title line's file name has a ".TV", ".TVT" or
// ".TVE" extension; else 0; -1 for an invalid list.
int xl_cimmut_paraisverdanis(int slot, const char* title);
// Chain number of a paragraph (its "1" field in hexadecimal), or -1.
long xl_text_lancolasiname(int slot, long para);
// The same from a paragraph's markup as xl_text_para gives it.
long xl_markup_lancolasiname(const char* markup);
// Number of 18-byte records of a comment index file (0 when missing).
long xl_get_commentcount(const char* path);

// Getters; an invalid list gives the value in brackets.
unsigned xl_list_get_ido1(int slot);        // window from-day (0xFFFF)
unsigned xl_list_get_ido2(int slot);        // window to-day (0xFFFF)
int xl_list_get_idogepcount(int slot);      // chosen state's index (-1)
int xl_list_get_valtozascount(int slot);    // number of changes (-1)
int xl_text_isidogep(int slot);             // has-time-states flag (-1)
char* xl_list_get_date(int slot);           // date text ("")
char* xl_list_get_dbase(int slot);          // database's short name ("")
char* xl_list_get_title(int slot);          // title ("")
// out receives the first part, and " - " and the second part when there is
// one (room 2 * XL_CAPTIONLEN + 3); out1 and out2 (XL_CAPTIONLEN each, may be
// null) the parts. Returns out ("" for an invalid list).
char* xl_list_get_tabtitle(int slot, char* out, char* out1, char* out2);
// The text's file name, upper-cased in place ("").
char* xl_text_textname(int slot);

#endif
