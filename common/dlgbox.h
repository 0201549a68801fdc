// Common module: dialogs from the dialog-template file. A template is
// found by name in rfn, built by the toolkit's dialog engine (its header,
// then its controls in file order) and run modally; the dialog procedure
// receives its messages. Relies on common/resource.h and toolkit/dialog.h,
// dlgctrl.h, dlgodlb.h.
#ifndef XT_COMMON_DLGBOX_H
#define XT_COMMON_DLGBOX_H

#include "common/messages.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgodlb.h"

// Answer of app_exec_dialog when no dialog of that id exists.
enum { DLG_NONE = -1 };

// Creates dialog `id` from template `name` with procedure proc over the
// dialog `parent` (0: the frame); returns the id, -1 when a dialog of that
// id exists already. Nothing is created (the id is still returned) when the
// template or the frame is missing, or in the unattended self-test run.
int CreateDialogBox(const char* name, WndProcFn proc, int parent, int id);
// Adds the controls of the template whose controls start at offset in file
// to the created dialog `dlg`; nothing when the file cannot be read.
void FindControl(int dlg, long offset, char* file);
// Owner-drawn list set-up before the dialog runs (ODLB_Init).
void SetODLBParams(int dlg, int control, int* sep, long rows, ODLBRowProc provider);
// Runs a created dialog modally and answers its result; DLG_NONE when no
// dialog of that id was created (the caller's handler is then skipped).
int app_exec_dialog(int id);
// CreateDialogBox and app_exec_dialog in one.
int app_run_dialog(const char* name, WndProcFn proc, int id);
// 1 when the dialog-template file holds a template of that name.
int app_has_template(const char* name);

#endif
