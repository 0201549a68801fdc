// The application services the dialogs use (see dlgservices.h).
#include "common/dlgservices.h"

namespace {
DialogAppServices headless;
DialogAppServices* installed = &headless;
}  // namespace

DialogAppServices& dialog_app() { return *installed; }

void dialog_set_app(DialogAppServices* services) { installed = services ? services : &headless; }
