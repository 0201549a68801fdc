// Application core: the online update's services (see online_services.h).
#include "app/online_services.h"

#include "app/appservices.h"
#include "app/appoptions.h"
#include "app/engwin.h"
#include "app/menurefresh.h"
#include "app/startup.h"
#include "toolkit/frame.h"

AppOnlineServices app_online_services;

int AppOnlineServices::active_window() { return app_frame->active(); }

// The law-text window of a downloaded title list starts at its first hit.
int AppOnlineServices::open_text_window(int slot, int handle, int owner) {
  return EngineCreateJogszabWindow(slot, handle, owner, "fgv_online_jogszabload", 1, 1, 1);
}

int AppOnlineServices::open_centre_window(int dno, int slot, int handle, const char* tag) {
  return EngineCreateCenterWindow(dno, slot, handle, tag);
}

int AppOnlineServices::refresh_menus(int state, int slot) { return menulst_frissit(state, slot); }

int AppOnlineServices::option_loadf2() { return opcioonline_loadf2; }

int AppOnlineServices::option_loadctrlg() { return opcioonline_loadctrlg; }

int AppOnlineServices::unattended() { return argv_a; }

void AppOnlineServices::unattended_failed() { CloseAppl_status = 1; }
