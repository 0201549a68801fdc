// Application core: the functions the start-up, the shut-down and the
// dispatcher call whose own modules are not in the tree yet: dialog
// procedures and command handlers, the option dialogs' result records, the menu
// refresh, the online client and its step machines, the
// topic-tree conversion and the engine-start check. Each carries the
// real name with the least behaviour (nothing done, "nothing there") and is
// a weak definition, so the real module overrides it when it is linked; the
// stand-in is then deleted from here.
#ifndef XT_APP_APP_STANDINS_H
#define XT_APP_APP_STANDINS_H

// The database opener and the database menu items are real: app/engwin.h.
#include "engine/xl_select.h"  // title-index export and import, openers by name
#include "app/engwin.h"
#include "app/messages.h"
// The settings store and the options are real: app/inifile.h, app/appoptions.h.
#include "app/appoptions.h"
#include "app/inifile.h"
// Link following and the way back are real: app/linkfollow.h.
#include "app/linkfollow.h"
// The full-text search dialog and its handlers, the text and paragraph
// searches, find next and previous are real: dialogs/fulltext.h, app/searchcmd.h.
#include "app/searchcmd.h"
#include "dialogs/fulltext.h"

// Dialog procedures of the dialogs the dispatcher runs (stand-ins answer 0).
#define XT_APP_DIALOG_PROCS(X)                                                              \
  X(fgv_cimmutato_topicloadex)    \
  X(fgv_cimmutato_topicsaveex)        \
  X(fgv_cimmutato_topicdeleteex) X(fgv_cimmutato_compare01)    \
  X(fgv_cimmutato_compare02) X(fgv_cimmutato_compare03) X(fgv_cimmutato_compare04)          \
  X(fgv_cimmutato_compare05) X(fgv_szukitmessage) X(fgv_szukitmessage2)                     \
   X(fgv_idogep_kozlony) X(fgv_szoveg_megjegyzes)                 \
  X(fgv_szoveg_allmegjegyzes)         \
                                 \
  X(fgv_keres_oldfulltext)                                                                  \
  X(fgv_keres_kozlony) X(fgv_keres_targyszavak)  \
         \
                                                                        \
  X(fgv_online_options)                                                                     \
  X(fgv_sugo_eutippek)                                                                      \
  X(fgv_sugo_tippek) X(fgv_sugo_adatbazis) X(fgv_dynamicstartmessage)

// The database-open dialog is real: dialogs/dbaseopen.h.
#include "dialogs/dbaseopen.h"

// The information dialogs are real: dialogs/infodlg.h.
#include "dialogs/infodlg.h"
// The saved-topic dialogs are real: dialogs/topicdlg.h.
#include "dialogs/topicdlg.h"

// The option dialogs are real: dialogs/optdlg.h.
#include "dialogs/optdlg.h"

// Find text, find paragraph, online search, the jump and relations dialogs
// are real:
// dialogs/searchdlg.h.
#include "dialogs/searchdlg.h"

// Command handlers without arguments (stand-ins do nothing and answer 0).
#define XT_APP_HANDLERS(X)                                                                  \
  X(fgv_idm_cimmutato_topicload) X(fgv_idm_cimmutato_compare) X(fgv_idm_cimmutato_aktsele)  \
  X(fgv_idm_cimmutato_fullsele) X(fgv_idm_tavorin_killsele) X(fgv_idm_cimmutato_szovegcim)  \
  X(fgv_idm_szoveg_alcimek) X(fgv_idm_szoveg_labjegyzetek) X(fgv_idm_szoveg_targyszavak)    \
  X(fgv_idm_szoveg_comparal) X(fgv_idm_szoveg_aktsele) X(fgv_idm_szoveg_fullsele)           \
  X(fgv_idm_szoveg_valtozas) X(fgv_idm_szoveg_valtozo) X(fgv_idm_szoveg_grviz)              \
  X(fgv_idm_szoveg_bookmark) X(fgv_idm_szoveg_lastbookmark) X(fgv_idm_szoveg_allbookmark)   \
  X(fgv_idm_idogep_szovegvaltozas) X(fgv_idm_idogep_dateselect)                              \
  X(fgv_idm_tavorin_nyomtat) X(fgv_idm_tavorin_export)            \
  X(fgv_idm_keres_kozlony)             \
  X(fgv_idm_keres_targyszavak)           \
  X(fgv_idm_keres_kapcsolatok) X(fgv_idm_keres_kapcsolatokfull)      \
  X(fgv_idm_keres_kapcsolatokhatalyos) X(fgv_idm_tavorin_telefonle)                         \
  X(fgv_idm_tavorin_szamla_reszletes) X(fgv_idm_tavorin_szamla_egyenleg) X(qiro_check_cimmut) \
  X(qiro_check_alldb) X(qiro_check_text)

#define XT_DECLARE_DLGPROC(name) long name(unsigned msg, unsigned wParam, unsigned long lParam);
#define XT_DECLARE_HANDLER(name) int name();
XT_APP_DIALOG_PROCS(XT_DECLARE_DLGPROC)
XT_APP_HANDLERS(XT_DECLARE_HANDLER)
#undef XT_DECLARE_DLGPROC
#undef XT_DECLARE_HANDLER

// Handlers with an argument: favourite number, catalogue index, list slot.
int fgv_idm_keres_ugras(int dbase);
int fgv_idm_keres_ugrasdb(int dbase);
int fgv_idm_keres_online(int slot);

// Menu refresh for a window kind and slot.
int menulst_frissit(int kind, int slot);

// Online client, automatic-download settings and the update step machines.
#include "online/online_client.h"
#include "online/update.h"
int qiro_init();
int qiro_flush();

// Shows the centre file the watcher named (caller tag "autoDL").
int show_autodl_center(char* file);
int ret_xl_begin(int result);

#endif
