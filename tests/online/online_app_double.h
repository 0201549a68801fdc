// A scripted application for the online update's tests: installs itself as
// the online update's application services for its lifetime, answers the
// active window and the options it is given, and records the centre windows
// asked for (a window is made unless `make_windows` is false).
#ifndef XT_TESTS_ONLINE_ONLINE_APP_DOUBLE_H
#define XT_TESTS_ONLINE_ONLINE_APP_DOUBLE_H

#include <string>

#include "online/online_app.h"

struct ScriptedOnlineApp : OnlineAppServices {
  struct Centre {
    int dno = -1, slot = -1, handle = -1;
    std::string tag;
  };
  int active = -1;
  int (*active_fn)() = nullptr;  // when set, asked instead of `active`
  int loadf2 = 0, loadctrlg = 0;
  bool make_windows = true;
  Centre centre;  // the last centre window asked for
  ScopedService<OnlineAppServices> installed{online_app_services, *this};

  ScriptedOnlineApp() = default;
  ScriptedOnlineApp(const ScriptedOnlineApp&) = delete;
  ScriptedOnlineApp& operator=(const ScriptedOnlineApp&) = delete;

  int active_window() override { return active_fn ? active_fn() : active; }
  int open_centre_window(int dno, int slot, int handle, const char* tag) override {
    centre = {dno, slot, handle, tag ? tag : ""};
    return make_windows ? handle : -1;
  }
  int option_loadf2() override { return loadf2; }
  int option_loadctrlg() override { return loadctrlg; }
};

#endif
