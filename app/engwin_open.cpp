// Application core: opening a database from the menu, the database dialog
// or the start (see engwin.h). In a file of its own so that a test may put
// its own recorder in its place. Relies on the engine's catalogue and
// openers, the result checks, the engine windows, the function registry,
// the start-up's command-line state and the dispatcher.
#include "app/appoptions.h"
#include "common/cmdids.h"
#include "common/engresult.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "app/startup.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_centre.h"
#include "engine/xl_state.h"
#include "toolkit/stubs.h"

int fgv_idm_dbase_open() {
  int dt = retstru_dlg_dbase_open;
  if (dt < 0) return -1;
  int dno = xl_dbase_dt2no(dt);
  opciorendszer_lastdatabase_dt = dt;
  opciorendszer_lastdatabase_no = dno;
  if (dno == 11) {
    StartKelmominta("");
    return 0;
  }
  if (xl_dbase_iscenter(dt) == 1) {
    int mode = FuncReg.progtype == 107 ? 2 : dno == 40 ? 3 : dno == 32 ? 1 : 2;
    engwin_pass_begin();
    int slot = xl_center_open(dt, mode);
    engwin_pass_end();
    if (ret_xl_cimmut_open(slot) != 0) return -1;
    if (EngineCreateCenterWindow(dt, slot, mt_to_handle(slot, HK_CENTER), "fgv_idm_dbase_open") <
        0) {
      xl_center_close(slot);
      return -1;
    }
    return 0;
  }
  engwin_pass_begin();
  int slot = xl_cimmut_open(dt, 0);
  engwin_pass_end();
  engwin_testlog("cimmut_open %d %d", dt, slot);
  if (ret_xl_cimmut_open(slot) != 0) return -1;
  if (EngineCreateCimmutWindow(dt, slot, mt_to_handle(slot, HK_CIMMUTATO),
                               "fgv_idm_dbase_open") < 0) {
    // No window shows it: the list goes, so that its slot is not lost.
    xl_cimmut_close(slot);
    return -1;
  }
  if (opciorendszer_szukit && !argv_r && !argv_s && !argv_a && xl_dbase_isonline(slot) != 1)
    fgv_wintrel(WM_COMMAND, IDM_CIMMUTATO_TOPICLOAD, 0);
  return 0;
}
