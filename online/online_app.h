// Online update: what the online update asks of the application core (the
// active document window, a law-text or centre-list window for a downloaded
// list, the menu refresh, the download options, the unattended run). The
// application core installs its object at start-up; until then a headless
// one answers: no window, options off, not unattended. Tests install a
// scripted double. Relies on the engine's service slot only.
#ifndef XT_ONLINE_ONLINE_APP_H
#define XT_ONLINE_ONLINE_APP_H

#include "engine/platform/service_slot.h"

class OnlineAppServices {
 public:
  virtual ~OnlineAppServices() = default;
  // Handle of the active document window; -1 when there is none.
  virtual int active_window() { return -1; }
  // Law-text window of the list in `slot` with `handle` over window `owner`,
  // opened for a downloaded title list; the handle, or < 0 on failure.
  virtual int open_text_window(int slot, int handle, int owner) { return -1; }
  // Centre-list window of database `dno` for the list in `slot` with
  // `handle`, tagged `tag`; the handle, or < 0 when none was made.
  virtual int open_centre_window(int dno, int slot, int handle, const char* tag) { return -1; }
  // Menu refresh for a menu state and list slot.
  virtual int refresh_menus(int state, int slot) { return 0; }
  // The options "LoadF2" (gazette full-text files) and "LoadCtrlG" (cross
  // references) of the download settings: 1 on.
  virtual int option_loadf2() { return 0; }
  virtual int option_loadctrlg() { return 0; }
  // 1 in the unattended update run (/A): no questions, no settings changed.
  virtual int unattended() { return 0; }
  // The unattended update failed (its message is on standard error): the
  // program's run ends with a failure status.
  virtual void unattended_failed() {}
};

// A message of the online update: a box with an OK button, or, in the
// unattended update (nobody to answer a box), a line on standard error and
// the run marked failed. Texts are UTF-8 literals or CWI-2.
void online_message(const char* caption, const char* text);

// The installed services: the headless ones until the application core
// installs its own.
extern ServiceSlot<OnlineAppServices> online_app_services;
inline OnlineAppServices& online_app() { return *online_app_services; }

#endif
