// Online update: the installed application services (see online_app.h).
#include "online/online_app.h"

namespace {
OnlineAppServices headless;
OnlineAppServices* installed = &headless;
}  // namespace

OnlineAppServices& online_app() { return *installed; }

void online_set_app(OnlineAppServices* services) { installed = services ? services : &headless; }
