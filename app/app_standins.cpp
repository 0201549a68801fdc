// Application core: weak stand-ins of the modules not in the tree yet (see
// app_standins.h). Relies on nothing else.
#include "app/app_standins.h"

#include "engine/platform/xl_io.h"

#define XT_WEAK __attribute__((weak))

#define XT_DEFINE_DLGPROC(name) \
  XT_WEAK long name(unsigned, unsigned, unsigned long) { return 0; }
#define XT_DEFINE_HANDLER(name) \
  XT_WEAK int name() { return 0; }
XT_APP_DIALOG_PROCS(XT_DEFINE_DLGPROC)
XT_APP_HANDLERS(XT_DEFINE_HANDLER)

XT_WEAK int fgv_idm_keres_ugras(int) { return 0; }
XT_WEAK int fgv_idm_keres_ugrasdb(int) { return 0; }
XT_WEAK int fgv_idm_keres_online(int) { return 0; }

// 1 and 2 stop the start (2 would offer the disc's setup program, which this
// platform has none of); any other result lets it go on.
XT_WEAK int ret_xl_begin(int result) { return result == 1 || result == 2 ? -1 : 0; }
