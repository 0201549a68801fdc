// Application core: the reopen items of the title-index menu (see
// engwin.h). In a file of its own so that a test may put its own recorder
// in its place. Relies on the database opener.
#include "app/engwin.h"

int fgv_idm_cimmutato_ujra(int dbase) {
  retstru_dlg_dbase_open = dbase;
  return fgv_idm_dbase_open();
}
