// Application core: the command handlers of the online line and account
// (see cmdhandlers.h). Relies on the online requests and client, the
// platform layer's unique names and file removal, and the engine's
// temporary directory.
#include <cstdio>
#include <cstring>

#include "app/cmdhandlers.h"
#include "app/appservices.h"
#include "app/cmdcontext.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "online/online_client.h"
#include "online/online_requests.h"
#include "online/update.h"
#include "views/forward.h"

extern const int cmdhandlers_online_unit = 1;

namespace {

// One account request into a fresh temporary file, which is gone again at
// every end (a reply file the request names itself goes too). 0, or -1
// after the failure box.
int account(int (OnlineRequests::*ask)(int, char*), const char* caption, const char* failure,
            bool acknowledge) {
  const char* dir = xl_dbase_tmpdir();
  char name[256];
  char mine[4096], reply[4096];
  if (!dir || io_tmpnam(dir, name) != 0) {
    app_boxes->box(caption, failure, 1);
    return -1;
  }
  snprintf(mine, sizeof mine, "%s%s", dir, name);
  snprintf(reply, sizeof reply, "%s", mine);
  int handle = online_requests->appl();
  int r = (online_requests.get()->*ask)(handle, reply);
  auto clean = [&] {
    io_remove(mine);
    if (reply[0] && strcmp(reply, mine) != 0) io_remove(reply);
  };
  if (r != 0) {
    clean();
    app_boxes->box(caption, failure, 1);
    return -1;
  }
  cmdh::box("A szolgáltatás még nem működik.");
  clean();
  if (acknowledge) online_requests->acknowledge(handle);
  return 0;
}

}  // namespace


int fgv_idm_tavorin_telefonle() {
  online_requests->hangup(online_requests->appl());
  return 0;
}

int fgv_idm_opcio_modem() {
  online_requests->modem(online_requests->appl());
  return 0;
}

int fgv_idm_tavorin_szamla_egyenleg() {
  return account(&OnlineRequests::balance, "Kritikus Online hiba [400]",
                 "Számlaegyenleg lekérdezés sikertelen.", false);
}

int fgv_idm_tavorin_szamla_reszletes() {
  return account(&OnlineRequests::statement, "Kritikus Online hiba [401]",
                 "Részletes számla lekérdezés sikertelen.", true);
}
