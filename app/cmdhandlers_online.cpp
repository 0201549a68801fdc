// Application core: the command handlers of the online line and account
// (see cmdhandlers.h). Relies on the online requests and client, the
// platform layer's unique names and file removal, and the engine's
// temporary directory.
#include <cstdio>
#include <cstring>

#include "app/cmdhandlers.h"
#include "app/cmdhandlers_calls.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "online/online_client.h"
#include "online/online_requests.h"
#include "online/update.h"
#include "views/forward.h"

extern const int cmdhandlers_online_unit = 1;

namespace {

const OnlineCalls kOnlineDefaults = {xl_get_online_szamla, xl_sendoke_online_szamla,
                                     xl_get_online_szamlaegyenleg, xl_hangup, xl_set_modem,
                                     GetApplHandle, Online_Close, fgv_online_cimmutload};

// One account request into a fresh temporary file, which is gone again at
// every end (a reply file the request names itself goes too). 0, or -1
// after the failure box.
int account(int (*ask)(int, char*), const char* caption, const char* failure,
            bool acknowledge) {
  const char* dir = xl_dbase_tmpdir();
  char name[256];
  char mine[4096], reply[4096];
  if (!dir || io_tmpnam(dir, name) != 0) {
    cmdhandler_calls.box(caption, failure, 1);
    return -1;
  }
  snprintf(mine, sizeof mine, "%s%s", dir, name);
  snprintf(reply, sizeof reply, "%s", mine);
  int handle = online_calls.appl();
  int r = ask(handle, reply);
  auto clean = [&] {
    io_remove(mine);
    if (reply[0] && strcmp(reply, mine) != 0) io_remove(reply);
  };
  if (r != 0) {
    clean();
    cmdhandler_calls.box(caption, failure, 1);
    return -1;
  }
  cmdh::box("A szolgáltatás még nem működik.");
  clean();
  if (acknowledge) online_calls.acknowledge(handle);
  return 0;
}

}  // namespace

OnlineCalls online_calls = kOnlineDefaults;
void online_default_calls() { online_calls = kOnlineDefaults; }

int fgv_idm_tavorin_telefonle() {
  online_calls.hangup(online_calls.appl());
  return 0;
}

int fgv_idm_opcio_modem() {
  online_calls.modem(online_calls.appl());
  return 0;
}

int fgv_idm_tavorin_szamla_egyenleg() {
  return account(online_calls.balance, "Kritikus Online hiba [400]",
                 "Számlaegyenleg lekérdezés sikertelen.", false);
}

int fgv_idm_tavorin_szamla_reszletes() {
  return account(online_calls.statement, "Kritikus Online hiba [401]",
                 "Részletes számla lekérdezés sikertelen.", true);
}
