// Dialogs: the database-open dialog.
#include "dialogs/dbaseopen.h"

#include "common/ctlids.h"
#include "common/options.h"
#include "dialogs/rowprov.h"
#include "engine/xl_catalog.h"
#include "search/xl_lists.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

namespace {

// Runs the database picker: opening it rebuilds dtlist and opens the database strings, and a valid
// choice or Cancel closes them again before the dialog ends. In dtlist a negative entry is a
// heading, which can be selected but not accepted.
bool heading_row(int row) { return row >= 0 && row < dtlist_count && dtlist[row] < 0; }

long accept() {
  int row = ODLB_GetSelIndex(DLG_DBASE_OPEN, IDC_DBASEOPEN_LIST);
  // Without a usable row the dialog stays up, the strings stay open and the stored results keep
  // their values.
  if (row < 0 || row >= dtlist_count || heading_row(row)) return 0;
  xl_dbasestr_close();
  int dt = dtlist[row];
  retstru_dlg_dbase_open = dt;
  opciorendszer_lastdatabase_dt = dt;
  opciorendszer_lastdatabase_no = xl_dbase_dt2no(dt);
  DestroyDialog(DLG_DBASE_OPEN, 1);
  return 0;
}

}  // namespace

int retstru_dlg_dbase_open = -1;

long fgv_dbase_open(unsigned msg, unsigned wParam, unsigned long lParam) {
  switch (msg) {
    case DLG_MSG_INIT: {
      MySetCursor(2);
      // The rows are rebuilt here so the list shows the databases installed
      // now, whoever opened the dialog.
      create_dbase_list();
      // The list must be rebuilt before this point, since ODLB_Init takes its row count from
      // dtlist_count.
      xl_dbasestr_open();
      ODLB_Init(DLG_DBASE_OPEN, IDC_DBASEOPEN_LIST, dbaseopensepa, dtlist_count, dbaseopenfgv);
      SetCtrlFocus(DLG_DBASE_OPEN, IDC_DBASEOPEN_LIST);
      ODLB_SetSelIndex(DLG_DBASE_OPEN, IDC_DBASEOPEN_LIST, heading_row(0) ? 1 : 0);
      MySetCursor(0);
      return 0;
    }
    case DLG_MSG_COMMAND: {
      unsigned note = (unsigned)((lParam >> 16) & 0xFFFF);
      if (wParam == IDC_OK) return accept();
      // The high word of lParam is the notification; 7 counts only with key 13, Enter, in the low
      // word.
      if (wParam == IDC_DBASEOPEN_LIST && (note == 2 || (note == 7 && (lParam & 0xFFFF) == 13)))
        return accept();
      if (wParam == IDC_CANCEL) {
        xl_dbasestr_close();
        DestroyDialog(DLG_DBASE_OPEN, 0);
        return 0;
      }
      if (wParam == IDC_HELP) ShowHelp(DLG_DBASE_OPEN);
      return 0;
    }
    default: return 0;
  }
}
