// Application core: the services the online update asks of the application
// (see online/online_app.h), installed by the start routine. Relies on the
// window list, the menu refresh, the options and the command line.
#ifndef XT_APP_ONLINE_SERVICES_H
#define XT_APP_ONLINE_SERVICES_H

#include "online/online_app.h"

class AppOnlineServices : public OnlineAppServices {
 public:
  int active_window() override;
  int open_text_window(int slot, int handle, int owner) override;
  int open_centre_window(int dno, int slot, int handle, const char* tag) override;
  int refresh_menus(int state, int slot) override;
  int option_loadf2() override;
  int option_loadctrlg() override;
  int unattended() override;
  void unattended_failed() override;
};
extern AppOnlineServices app_online_services;

#endif
