// Application core: the offer of a newer online version of a text (see
// onlineoffer.h). Boxes go through the core's services (app/appservices.h) so that the tests can
// record them.
#include "app/appservices.h"
#include "app/onlineoffer.h"

#include <strings.h>

#include "app/cmdcontext.h"
#include "app/cmdhandlers.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "online/loaders.h"
#include "online/online_client.h"
#include "online/update.h"

using cmdh::active;
using cmdh::slot_of;

int loadfromserver(char* name, char* params, int slot, int ask) {
  if (!name) return 0;
  if (strcasecmp(name, "00000000.kbe") == 0) {
    cmdh::box("A címmutatót kell először letölteni!");
    return -1;
  }
  if (slot == -1) slot = slot_of(active());
  long server, stored;
  {
    EngwinPass p;
    server = xl_kodrixonline_cimmuttextkerhivversion(slot, name);
    if (server == -2) return 0;
    stored = xl_kodrixonline_textkerhivversion(slot, name);
  }
  int current = stored == 0 ? 1 : 0;
  if (stored >= server) return current;
  if (ask == 1 && !cmdhandler_is_yes(app_boxes->box(
                      "Figyelem", "A joganyagból van frissebb változat! Letölthető?", 2)))
    return current;
  onlineflag = Online_IsInit();
  Online_Init(0, xl_dbase_tmpdir());
  onlineloadtype = 0;
  onlineload_maxcount = 0;
  onlineloadconttype = 0;
  fgv_online_jogszabload(1, name, params ? params : (char*)"");
  return 1;
}
