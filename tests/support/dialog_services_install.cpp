// The application-core and dialog tests run the dialogs as the program does:
// with the application core's dialog services installed (the program
// installs them at start-up). Tests that need a double install their own.
#include "app/dialog_services.h"

namespace {
const bool installed = (dialog_app_services.exchange(&app_dialog_services), true);
}  // namespace
