// Dialogs: the gazette information of a text; see kzlinfodlg.h.
#include "dialogs/kzlinfodlg.h"

#include <vector>

#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/dlgservices.h"
#include "common/messages.h"
#include "search/xl_kzlinfo.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/statusline.h"

// On a false answer the name is empty and *slot is -1, so a caller never sees a leftover value.
// The exception is a size of 0 or less, which returns before either is touched.
bool kzlinfo_textname(int handle, char* name, int size, int* slot) {
  if (size <= 0) return false;
  name[0] = 0;
  *slot = -1;
  if (handle <= 0 || !dialog_app_services->window_text_name(handle, name, size)) {
    name[0] = 0;
    return false;
  }
  *slot = handle_to_mt(handle);
  return true;
}

long fgv_idogep_kozlony(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_KZLINFO;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    char name[512];
    int slot = -1;
    if (!kzlinfo_textname(dialog_app_services->active_window(), name, sizeof name, &slot)) return -2;
    // One byte longer than the size the engine is given, and zeroed, so the text is terminated
    // even when all KZLINFO_MAXTEXT bytes are filled.
    std::vector<char> text(KZLINFO_MAXTEXT + 1, 0);
    int r = xl_text_kzlinfo(slot, name, text.data(), KZLINFO_MAXTEXT);
    if (ret_xl_text_kzlinfo(r) != 0) {
      ET_SetText(id, IDC_KZLINFO_TEXT, "", nullptr);
      return -2;
    }
    ET_SetText(id, IDC_KZLINFO_TEXT, text.data(), nullptr);
    return 1;
  }
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_OK || wParam == IDC_CANCEL)) {
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}

int kzlinfo_command() {
  char name[512];
  int slot = -1;
  if (!kzlinfo_textname(dialog_app_services->active_window(), name, sizeof name, &slot)) {
    MySetCursor(0);
    return -2;
  }
  char probe[400] = "";
  // Only whether r is above zero matters here and the probe text is dropped, so 400 bytes will do.
  // The dialog procedure finds the window again and reads the whole text itself.
  int r = xl_text_kzlinfo(slot, name, probe, sizeof probe);
  if (r > 0)
    app_run_dialog("KZLINFODLG", fgv_idogep_kozlony, DLG_KZLINFO);
  else
    ret_xl_text_kzlinfo(0);  // the box that says there is no gazette information
  return 1;
}
