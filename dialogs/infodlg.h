// Dialogs: the time machine (the time states of a law text), the bookmark
// list and the program information. The time-state picker and the bookmark
// list leave their choice in the result records of dialogs/dlgresults.h.
// Relies on the engine's time-state list, the bookmark table and the
// dialog controls.
#ifndef XT_DIALOGS_INFODLG_H
#define XT_DIALOGS_INFODLG_H

#include "dialogs/dlgresults.h"

enum {
  DLG_ZOOMTITLE = 1003,
  DLG_TIMEINT = 1015,
  DLG_TEXTINFO = 1016,
  DLG_PARAINFO = 1017,
  DLG_CELEX = 1055,
  DLG_PROGRAMINFO = 1037,
  DLG_BOOKMARK = 1042
};

// ZOOMTITLEDLG: the whole current title-index line, browsed with 100/101;
// the line shown last goes to retstru_dlg_cimmutato_szovegcim.
long fgv_cimmutato_szovegcim(unsigned msg, unsigned wParam, unsigned long lParam);
// JOGINFODLG: the dates and the note of the active law text.
long fgv_idogep_szoveginformacio(unsigned msg, unsigned wParam, unsigned long lParam);
// PARAINFO: the validity of the paragraph under the caret.
long fgv_idogep_parainformacio(unsigned msg, unsigned wParam, unsigned long lParam);
// CELEXNUMBER: the CELEX number of the active law text.
long fgv_celexdialog(unsigned msg, unsigned wParam, unsigned long lParam);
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
