// Application core: the menu command handlers for selections, title-index
// commands, the side windows of a law text, the comparison of two time
// states, changed paragraphs, the time machine, bookmarks, printing, export
// and the online account. Each reads the result record of the dialog the
// dispatcher ran before it (dialogs/dlgresults.h), calls the engine, opens
// windows through the engine windows (app/engwin.h) and reaches the rest of
// the windows, the boxes and the online requests through the core's
// services (app/appservices.h); failures are reported by the
// engine-result checks (common/engresult.h) or a message box. Every handler
// answers 0 on success or a quiet stop, -1 when an engine check failed.
// Command ids and the dialogs run before each are the dispatcher's
// (app/dispatch.cpp).
#ifndef XT_APP_CMDHANDLERS_H
#define XT_APP_CMDHANDLERS_H

#include "common/messages.h"

// The default button of a question counts as Igen.
bool cmdhandler_is_yes(int button);

// Selections: toggle the current line, select all (title index, law text);
// clear the selection and the search word (title index, law text,
// comparison).
int fgv_idm_cimmutato_aktsele();
int fgv_idm_cimmutato_fullsele();
int fgv_idm_szoveg_aktsele();
int fgv_idm_szoveg_fullsele();
int fgv_idm_tavorin_killsele();
// Title index: to the zoomed title's line; reload after a topic load; the
// comparison wizard's result (retstru_dlg_cimmutato_compare).
int fgv_idm_cimmutato_szovegcim();
int fgv_idm_cimmutato_topicload();
int fgv_idm_cimmutato_compare();
// Side windows of the active law text (opened, or activated when open).
int fgv_idm_szoveg_alcimek();
int fgv_idm_szoveg_labjegyzetek();
int fgv_idm_szoveg_targyszavak();
// Comparison of two time states of the active law text.
int fgv_idm_szoveg_comparal();
// Next changed paragraph / next paragraph that will change.
int fgv_idm_szoveg_valtozas();
int fgv_idm_szoveg_valtozo();
// The time state chosen in retstru_dlg_idogep_szovegvaltozas.
int fgv_idm_idogep_szovegvaltozas();
// Bookmarks: toggle the current paragraph's; to the one in
// retstru_dlg_szoveg_allbookmark; to the newest.
int fgv_idm_szoveg_bookmark();
int fgv_idm_szoveg_allbookmark();
int fgv_idm_szoveg_lastbookmark();
// Printing with the print options; export into the export file.
int fgv_idm_tavorin_nyomtat();
int fgv_idm_tavorin_export();
// Online line and account.
int fgv_idm_tavorin_telefonle();
int fgv_idm_tavorin_szamla_egyenleg();
int fgv_idm_tavorin_szamla_reszletes();
// Nothing to do; 0.
int fgv_idm_idogep_dateselect();
int fgv_idm_szoveg_grviz();

// Opens text `name` of database number `dbase` through that database's title
// index (which is closed again) in a law-text window. 0, or -1.
int fgv_idm_appl_fileopen(int dbase, char* name);
// Program type 119 runs command 1022; 0.
int fgv_idm_idogep_naptar();
// The modem setting of the online client; 0.
int fgv_idm_opcio_modem();

// The comparison text of two time states is the engine's: engine/xl_textcompare.h.
#include "engine/xl_textcompare.h"

#endif
