// Dialogs: the legal-notice dialogs.
#include "dialogs/copyrightdlg.h"

#include "common/ctlids.h"
#include "toolkit/dialog.h"

namespace {

// Serves both notices through one handler that takes the dialog number, so each exported procedure
// only supplies its own; other messages and controls do nothing.
long notice(int id, unsigned msg, unsigned wParam) {
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_OK || wParam == IDC_CANCEL))
    DestroyDialog(id, wParam == IDC_OK ? 1 : 0);
  return 0;
}

}  // namespace

long fgv_copyrightenglish(unsigned msg, unsigned wParam, unsigned long) {
  return notice(1040, msg, wParam);
}

long fgv_copyrightdeutsh(unsigned msg, unsigned wParam, unsigned long) {
  return notice(1041, msg, wParam);
}
