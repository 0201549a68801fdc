// Dialogs: the time machine (the time states of a law text), the bookmark
// list and the program information. The time-state picker and the bookmark
// list leave their choice in the result records of dialogs/dlgresults.h.
// Relies on the engine's time-state list, the bookmark table and the
// dialog controls.
#ifndef XT_DIALOGS_INFODLG_H
#define XT_DIALOGS_INFODLG_H

#include "dialogs/dlgresults.h"

enum {
  DLG_TIMEINT = 1015,
  DLG_PROGRAMINFO = 1037,
  DLG_BOOKMARK = 1042
};

// TIMEINTDLG for the active law-text window (labels translated).
long fgv_idogep_szovegvaltozas(unsigned msg, unsigned wParam, unsigned long lParam);
// BOOKMARK: pick (OK) or delete (115, Delete key) a bookmark.
long fgv_szoveg_allbookmark(unsigned msg, unsigned wParam, unsigned long lParam);
// PROGRAMINFO: version and product title of the function registry.
long fgv_sugo_program(unsigned msg, unsigned wParam, unsigned long lParam);

// Row provider of the bookmark list: database short name, the text's name
// and the paragraph number.
char** infodlg_bookmark_rows(long row);

#endif
