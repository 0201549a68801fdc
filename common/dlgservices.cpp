// The application services the dialogs use (see dlgservices.h).
#include "common/dlgservices.h"

namespace {
DialogAppServices headless;
}  // namespace

ServiceSlot<DialogAppServices> dialog_app_services(&headless);
