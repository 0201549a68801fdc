// Application core: the functions the start-up, the shut-down and the
// dispatcher call whose own modules are not in the tree yet: the dialog
// procedures and command handlers listed below, the automatic-download
// settings and the engine-start check. Each carries the real name with the
// least behaviour (nothing done, "nothing there") and is a weak definition;
// the stand-in is deleted from here when the real module lands. This header
// also gathers the real modules' headers for the dispatcher.
#ifndef XT_APP_APP_STANDINS_H
#define XT_APP_APP_STANDINS_H

#include "app/appoptions.h"    // options and their handlers
#include "app/cmdhandlers.h"   // command handlers
#include "app/engwin.h"        // database opener, database menu items
#include "app/inifile.h"       // settings store
#include "app/linkfollow.h"    // link following and the way back
#include "app/menurefresh.h"   // menu refresh and window menu
#include "app/messages.h"
#include "app/searchcmd.h"     // search commands, find next and previous
#include "dialogs/comparedlg.h" // title-index comparison wizard
#include "dialogs/dbaseopen.h"  // database-open dialog
#include "dialogs/fulltext.h"   // full-text search dialog
#include "dialogs/gazettedlg.h"  // gazette-issue search
#include "dialogs/infodlg.h"    // information dialogs
#include "dialogs/keyworddlg.h"  // subject-keyword search
#include "dialogs/notesdlg.h"   // notes and database information
#include "dialogs/noticedlg.h"  // tips, start message and notices
#include "dialogs/kzlinfodlg.h"  // gazette information
#include "dialogs/onlineopt.h"  // online options
#include "dialogs/oldszukit.h"   // older full-text search
#include "dialogs/optdlg.h"     // option dialogs and their result records
#include "dialogs/searchdlg.h"  // find, paragraph, online search, jump, relations
#include "dialogs/topicdlg.h"   // saved-topic dialogs
#include "dialogs/topictreedlg.h"  // topic tree dialogs
#include "engine/xl_select.h"   // title-index export and import, openers by name
#include "online/online_client.h"  // online client
#include "online/qiro.h"           // automatic-download settings
#include "online/update.h"         // update step machines

// Dialog procedures not built yet (stand-ins answer 0; the dialog engine
// makes no dialog for them, since they would never end one).
#define XT_APP_DIALOG_PROCS(X)

// Command handlers not built yet (stand-ins do nothing and answer 0).
#define XT_APP_HANDLERS(X)

#define XT_DECLARE_DLGPROC(name) long name(unsigned msg, unsigned wParam, unsigned long lParam);
#define XT_DECLARE_HANDLER(name) int name();
XT_APP_DIALOG_PROCS(XT_DECLARE_DLGPROC)
XT_APP_HANDLERS(XT_DECLARE_HANDLER)
#undef XT_DECLARE_DLGPROC
#undef XT_DECLARE_HANDLER

int ret_xl_begin(int result);

#endif
