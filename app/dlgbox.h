// Application core: dialogs from the dialog-template file. Finding the
// template is done here; building the dialog and running it belong to the
// toolkit's dialog engine, which is not in the tree yet, so no dialog is
// created and running one answers "no dialog". Relies on app/resource.h.
#ifndef XT_APP_DLGBOX_H
#define XT_APP_DLGBOX_H

#include "app/messages.h"

// Answer of app_exec_dialog when no dialog of that id exists.
enum { DLG_NONE = -1 };

// Creates dialog `id` from template `name` with procedure proc; returns the
// id (also when the template is missing: nothing is created then).
int CreateDialogBox(const char* name, WndProcFn proc, int parent, int id);
// Runs a created dialog modally and answers its result; DLG_NONE when no
// dialog of that id was created (the caller's handler is then skipped).
int app_exec_dialog(int id);
// CreateDialogBox and app_exec_dialog in one.
int app_run_dialog(const char* name, WndProcFn proc, int id);
// 1 when the dialog-template file holds a template of that name.
int app_has_template(const char* name);

#endif
