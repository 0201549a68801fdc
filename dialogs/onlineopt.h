// Dialogs: the online options (ONLINEOPTIONS), the settings of the
// automatic download: the download switch and time, the user name and
// password, the proxy with its user and password, and the online load
// state of databases 16 and 18. The dialog saves through the
// automatic-download settings itself. Relies on online/qiro.h, the online
// client and the dialog controls.
#ifndef XT_DIALOGS_ONLINEOPT_H
#define XT_DIALOGS_ONLINEOPT_H

#include "online/qiro.h"

enum { DLG_ONLINEOPTIONS = 1061 };

// The record the dialog shows and stores (host and port are not edited).
extern tag_retstru_dlg_qiro_settings retstru_dlg_qiro_settings;

// OK saves the connection values and the load state, closes the online
// client (the next request takes the new settings) and ends with 1;
// Cancel ends with 1 and stores nothing.
long fgv_online_options(unsigned msg, unsigned wParam, unsigned long lParam);

#endif
