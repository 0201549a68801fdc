// Dialogs: the database-open dialog (SELECTDATABASEDLG, dialog 1001). Its
// list 200 shows the database rows; OK on a database row stores its
// catalogue index in retstru_dlg_dbase_open and as the last
// database of the options, then the opener opens it. Relies on the dialog
// engine, the row providers and the search side's database strings.
#ifndef XT_DIALOGS_DBASEOPEN_H
#define XT_DIALOGS_DBASEOPEN_H

enum { DLG_DBASE_OPEN = 1001 };

// Catalogue index of the database the opener opens (-1 none).
extern int retstru_dlg_dbase_open;

long fgv_dbase_open(unsigned msg, unsigned wParam, unsigned long lParam);

#endif
