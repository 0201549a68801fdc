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

