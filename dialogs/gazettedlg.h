// Dialogs: the gazette-issue search (KOZLONYSZUKITDLG): a publication of
// the active window's database, then a year and an issue number typed or
// taken from the owner-drawn list of the publication's issues. OK stores
// retstru_dlg_keres_kozlony (dialogs/searchdlg_results.h) for the gazette
// command. Relies on common/dlgbox.h, the search side's publication and issue
// lists and the row provider kozlonyfgv.
#ifndef XT_DIALOGS_GAZETTEDLG_H
#define XT_DIALOGS_GAZETTEDLG_H

#include "dialogs/searchdlg_results.h"

enum { DLG_KOZLONY = 1010 };

// Dialog procedure (272 start, 273 command, 2 end). The start answers -2
// when the publication list cannot be opened (the check has reported).
long fgv_keres_kozlony(unsigned msg, unsigned wParam, unsigned long lParam);

// Years a gazette issue may carry; others are neither shown nor matched.
inline bool gazette_year_ok(int year) { return year >= 1901 && year <= 2099; }

// The leading decimal number of a year field ("%d"), 0 when none; a number
// too large for a year gives 0 as well.
int gazette_read_year(const char* text);

#endif
