// Dialogs: the full-text search dialog (SZUKITDLG) and its sub-dialogs for
// words (SZUKITDLG_SZAVAK) and year ranges (SZUKITDLG_EV). The dialog edits
// the search topic of retstru_dlg_keres_fulltext (dialogs/fulltext_results.h)
// as a list of conditions grouped by kind; the search handlers
// (app/searchcmd.h) run it after the dialog ended with 1. Relies on the
// dialog engine, the search topic, the dictionaries and the search-field
// titles of the database.
#ifndef XT_DIALOGS_FULLTEXT_H
#define XT_DIALOGS_FULLTEXT_H

#include "dialogs/fulltext_results.h"

// The full-text search dialog's id (SZUKITDLG).
enum { DLG_FULLTEXT = 1009 };

// Condition kinds, in the order of the condition list.
enum {
  FT_FOCIM = 0,   // main-title words
  FT_ALCIM = 1,   // subtitle words
  FT_TELJES = 2,  // text words
  FT_EV = 3,      // year ranges
  FT_KIADO = 4,   // issuers
  FT_JOGTER = 5,  // areas of law
  FT_DBASE = 6    // databases
};

// Rows of the condition list: per non-empty group a heading and its entries.
int fulltext_beallitstru_getcount();
// The kind of the group holding the row (-1 past the end); sets the
// record's edit index to the entry (0 for the heading row).
int fulltext_beallitstru_gettipus(int row);
// A heading row empties its group; an entry row removes that entry.
int fulltext_beallitstru_delete(int row);
// The heading of a kind into text (size bytes, CWI-2); keep 0 removes every
// '&' and ':'. 0.
int beallitstru_fejlecstr(int kind, char* text, int keep, int size = 256);
// Removes every blank.
char* spacekidob(char* text);
// Row provider of the condition list (list 204).
char** keresfulltextfgv(long row);

// The dialog procedures.
long fgv_keres_fulltext1db(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_fulltextalldb(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_fulltext_szavak_focim(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_fulltext_szavak_alcim(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_fulltext_szavak_szoveg(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_fulltext_ev(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_fulltext_dbase(unsigned msg, unsigned wParam, unsigned long lParam);

// The words a words sub-dialog stores for an entry when OK is pressed with
// `text` in its combo box and radio `radio` (251..254) chosen: mode,
// distance, option. Answers 0 for an empty text (nothing stored), 1 stored.
int fulltext_store_words(int group, int edit, const wchar_t* text, int radio, const char* distance,
                         int option);
// Year-range OK: stores from/to texts into the entry. 1.
int fulltext_store_years(int edit, const char* from, const char* to);
// Database-choice OK: the selected rows of the database list (dtlist rows)
// become the database list, headings left out; no row leaves it unchanged.
// The number of databases stored (0 for no row).
int fulltext_store_dbases(const int* rows, int n);

#endif
