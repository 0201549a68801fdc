// Dialogs: LINKDLG (dialog 1039), the choice of one target of a link of the
// current line. The link handler has opened the line's link list in the
// engine before it runs the dialog; the dialog lists the targets, shows the
// title of the law the selected target names, and leaves the chosen row in
// retstru_dlg_keres_link. Relies on common/dlgbox.h, the engine's link lists
// and title look-up, and the engine windows' active window.
#ifndef XT_DIALOGS_LINKDLG_H
#define XT_DIALOGS_LINKDLG_H

#include "dialogs/searchdlg_results.h"

enum { DLG_LINK = 1039 };

// The four procedures differ only in the list they show: the definition
// targets (xl_fogalom_*), or the clip, example and deadline targets
// (xl_kapocs_*, whichever family the handler opened).
long fgv_keres_link(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_kapocs(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_pelda(unsigned msg, unsigned wParam, unsigned long lParam);
long fgv_keres_hatarido(unsigned msg, unsigned wParam, unsigned long lParam);

// The title of the law that a target file name designates, looked up from
// the list `slot` (its own database); "" when there is none.
void linkdlg_preview(int slot, const char* file, char* out, int size);

#endif
