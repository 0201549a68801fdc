// Application core: the menu command handlers for selections, title-index
// commands, the side windows of a law text, the comparison of two time
// states, changed paragraphs, the time machine, bookmarks, printing, export
// and the online account. Each reads the result record of the dialog the
// dispatcher ran before it (dialogs/dlgresults.h), calls the engine, opens
// windows through the engine windows (app/engwin.h) and reaches the rest of
// the windows through the calls below; failures are reported by the
// engine-result checks (common/engresult.h) or a message box. Every handler
// answers 0 on success or a quiet stop, -1 when an engine check failed.
// Command ids and the dialogs run before each are the dispatcher's
// (app/dispatch.cpp).
#ifndef XT_APP_CMDHANDLERS_H
#define XT_APP_CMDHANDLERS_H

#include "common/messages.h"

// The calls into the document windows, the status line, the abort box, the
// message box and the dialogs. Defaults are the toolkit's (by window kind
// through the st_ forwarders); tests put recorders here.
struct CmdHandlerCalls {
  // Message box: caption, text (UTF-8), button set; the pressed button.
  int (*box)(const char* title, const char* text, int type);
  // The window's current row or caret paragraph (0 when it cannot tell).
  long (*curline)(int handle);
  // Moves the window to a row or paragraph.
  void (*gotoline)(int handle, long line);
  // Repaints the window / rebuilds it from its engine list.
  void (*refresh)(int handle);
  void (*reload)(int handle);
  // Abort box around a long engine operation.
  void (*abort_begin)(const char* title);
  void (*abort_end)();
  // Status line: 0 progress mode, 1 text mode.
  void (*status_mode)(int mode);
  // The window's print forwarder; startnum is left out for the kinds whose
  // forwarder takes none.
  int (*print)(int handle, int range, int parity, int check, int from, int to, int startnum,
               int preview);
  // The window's plain-text export forwarder.
  int (*clipboard)(int handle, int mode);
  // Runs a dialog from its template; its result.
  int (*run_dialog)(const char* name, WndProcFn proc, int id);
  // The menus for a window kind and slot.
  void (*menus)(int kind, int slot);
  // Sends a command to the dispatcher.
  void (*command)(unsigned id);
};
extern CmdHandlerCalls cmdhandler_calls;
void cmdhandler_default_calls();

// The online requests of the line and account handlers, the client's close
// and the title-index update's step machine, as the application core calls
// them; defaults are the online update's, tests put recorders here.
struct OnlineCalls {
  int (*statement)(int handle, char* replyfile);
  int (*acknowledge)(int handle);
  int (*balance)(int handle, char* replyfile);
  int (*hangup)(int handle);
  int (*modem)(int handle);
  int (*appl)();  // the application handle
  int (*close)();  // Online_Close
  int (*cimmutload)(int step, char* params, char* file);  // fgv_online_cimmutload
};
extern OnlineCalls online_calls;
void online_default_calls();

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
