// Dialogs: the issuer, legal-area and database-picker sub-dialogs of the
// full-text search dialog (SZUKITDLG_KIADO 1093, SZUKITDLG_JOGTER 1094,
// SZUKITDLG_DBASESEL 1095). The first two add the chosen rows to the
// issuer or area group of retstru_dlg_keres_fulltext's topic, one entry per
// name; the picker leaves its database in the record's sub-dialog database.
// Relies on the full-text dialog's record, the issuer list, the keyword
// dictionary, the database rows and the dialog controls.
#ifndef XT_DIALOGS_FTSUBDLG_H
#define XT_DIALOGS_FTSUBDLG_H

#include "dialogs/fulltext_results.h"

enum { DLG_FT_KIADO = 1093, DLG_FT_JOGTER = 1094, DLG_FT_DBASESEL = 1095 };

long fgv_keres_fulltext_kiado(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_fulltext_jogter(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_fulltext_dbaseselect(unsigned msg, unsigned wParam, unsigned long lParam);

// Runs the sub-dialog of the issuer (4) or area (5) kind from the full-text
// dialog: over one database for `list` (its title index) and `dbase`; over
// several (`all`) after the database picker, on that database's lists.
void ftsub_run(int kind, bool all, int list, int dbase);

// The database the picker gives for dtlist row `row` (-1: none, row 0, the
// template program's databases 11 and 17; a heading its negative code).
int ftsub_picked(int row);

// Appends an issuer entry (name as the issuer list names it, kind letter,
// row, wide display name, database) unless the group is full. 1 added.
int ftsub_add_issuer(const char* name, char kind, int row, const wchar_t* shown, int dbase);
// Appends an area entry unless the group is full. 1 added.
int ftsub_add_area(const wchar_t* name, int dbase);
// Removes every issuer (kind 4) or area (kind 5) entry whose name equals an
// earlier entry's, the following ones moving up. The count left.
int ftsub_unique(int kind);

#endif
