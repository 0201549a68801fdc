// Application core: the headers of the modules the start-up, the
// shut-down, the dispatcher and the command handlers call (options, command
// handlers, dialogs, online update), gathered in one place.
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
#include "app/engresult.h"       // engine-result checks

#endif
