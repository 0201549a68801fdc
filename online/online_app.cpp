// Online update: the installed application services (see online_app.h).
#include "online/online_app.h"

#include <cstdio>

#include "engine/platform/xl_appservices.h"

namespace {
OnlineAppServices headless;
}  // namespace

// Must stay below headless: objects of one unit are initialised in order of definition.
ServiceSlot<OnlineAppServices> online_app_services(&headless);

void online_message(const char* caption, const char* text) {
  if (online_app().unattended()) {
    // Reached only with an installed object, since the headless one answers 0.
    fprintf(stderr, "%s %s\n", caption, text);
    online_app().unattended_failed();
    return;
  }
  HMessageBox(nullptr, caption, text, HMB_OK);
}
