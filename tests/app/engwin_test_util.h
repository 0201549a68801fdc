// Test helpers of the engine-window and window-procedure tests: the sample
// installation (tools/mksample) with the engine started on it in this
// process as program type 100, and recorders in place of the window calls
// of the engine windows. The recorders keep the windows that exist, send
// the creating and closing notifications as the document windows do, and
// note every menu item and status text. Header-only; relies on
// app/engwin.h, the engine's start and tests/support/app_install.h.
#ifndef XT_TESTS_APP_ENGWIN_TEST_UTIL_H
#define XT_TESTS_APP_ENGWIN_TEST_UTIL_H

#include <map>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "common/inifile.h"
#include "app/searchcmd.h"
#include "common/apptext.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "app/startup.h"
#include "common/szotar.h"
#include "app/winproc.h"
#include "engine/xl_catalog.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/support/app_install.h"

namespace ewtest {

struct Window {
  int kind, slot;
  std::string caption;
  WndProcType proc;
  tag_MenuStr* menu;
};

struct MenuCall {
  std::vector<int> path;
  std::string text;
  int command;
  bool removed;
};

struct Recorder {
  std::map<int, Window> windows;  // handle -> window that exists
  std::vector<int> created;       // every handle made, in order
  std::vector<MenuCall> menu;
  std::vector<std::pair<int, std::string>> status;
  bool refuse = false;            // windows are not made
  int active = -1;
};

inline Recorder& rec() {
  static Recorder r;
  return r;
}

inline std::vector<int> path_of(const int* p) {
  std::vector<int> v;
  for (; *p != -1; p++) v.push_back(*p);
  return v;
}

inline int fake_create(int kind, int handle, int slot, char* caption, WndProcType proc,
                       tag_MenuStr* menu) {
  if (rec().refuse) return handle;
  unsigned ask = kind == HK_JOGSZAB || kind == HK_LBJ || kind == HK_COMPARAL ? WM_TXT_CREATE
                 : kind == HK_WMF                                            ? WM_PIC_CREATE
                                                                             : WM_LST_CREATE;
  if (proc && proc(ask, (unsigned)handle, 0) == -2) return handle;
  rec().windows[handle] = {kind, slot, caption ? caption : "", proc, menu};
  rec().created.push_back(handle);
  rec().active = handle;
  return handle;
}

inline int fake_is_created(int handle) { return rec().windows.count(handle) ? 1 : 0; }

// Closing as the document windows do it: the owner gets its closing
// notification, then the window is gone.
inline int fake_destroy(int handle) {
  auto it = rec().windows.find(handle);
  if (it == rec().windows.end()) return 0;
  Window w = it->second;
  rec().windows.erase(it);
  if (rec().active == handle) rec().active = -1;
  unsigned msg = w.kind == HK_LBJ ? WM_TXT_CLOSE : w.kind == HK_WMF ? WM_PIC_CLOSE : WM_LST_CLOSE;
  if (w.proc) w.proc(msg, (unsigned)handle, 0);
  return 0;
}

inline int fake_caption(int handle, char* text) {
  auto it = rec().windows.find(handle);
  if (it != rec().windows.end()) it->second.caption = text;
  return 0;
}
inline int fake_activate(int handle) {
  if (rec().windows.count(handle)) rec().active = handle;
  return 0;
}
inline int fake_active() { return rec().active; }
inline int fake_show2(int, int) { return 0; }
inline int fake_append(int* path, const char* text, int, int command) {
  rec().menu.push_back({path_of(path), text, command, false});
  return 1;
}
inline int fake_delete(int* path, int command) {
  rec().menu.push_back({path_of(path), "", command, true});
  return 1;
}
inline void fake_status(int field, const char* text) {
  rec().status.push_back({field, text ? text : ""});
}

inline void install_recorders() {
  rec() = Recorder();
  engwin_calls = {fake_create, fake_is_created, fake_destroy, fake_caption, fake_activate,
                  fake_active, fake_show2,      fake_append,  fake_delete,  fake_status};
}

// CWI-2 form of a UTF-8 literal (engine and menu texts are CWI-2).
inline std::string cwi(const char* utf8) {
  char buf[512];
  apptext_cwi(utf8, buf, sizeof buf);
  return buf;
}

// The sample installation with the engine started on it; every window and
// list is closed and the engine ended with the object.
class Env {
 public:
  // sed_script (a sed program) is applied to database.ini first; with
  // renumber, database 2 becomes that number (its files renamed to match).
  explicit Env(const std::string& sed_script = "", int renumber = 0) {
    if (!inst_.ok()) return;
    std::string ini = inst_.root() + "database.ini";
    if (!sed_script.empty() && xtinst::run("LC_ALL=C sed -i -e '" + sed_script + "' '" + ini + "'") != 0)
      return;
    if (renumber) {
      std::string nn = std::to_string(renumber);
      std::string cmd = "LC_ALL=C sed -i -e 's/^DATABASENO = 2\\r/DATABASENO = " + nn + "\\r/' '" + ini +
                        "' && cd '" + inst_.root() + "db/02' && for f in 02*; do mv \"$f\" \"" +
                        nn + "${f#02}\"; done";
      if (xtinst::run(cmd) != 0) return;
    }
    install_recorders();
    FuncReg.progtype = 100;
    opciorendszer_language = 0;
    retstru_dlg_dbase_open = -1;
    xl_constructor();
    std::string root = inst_.root();
    started_ = xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"),
                            const_cast<char*>(root.c_str()), const_cast<char*>(root.c_str()),
                            0) == 0;
  }
  ~Env() {
    if (started_) {
      while (!rec().windows.empty()) fake_destroy(rec().windows.begin()->first);
      xl_end();
    }
    engwin_default_calls();
    opciorendszer_language = 0;
  }
  bool ok() const { return started_; }
  const std::string& root() const { return inst_.root(); }
  // Whether a list is open in the slot.
  static bool is_open(int slot) {
    liststru* l = xl_list_rec(slot);
    return l && l->kind != XL_LIST_FREE;
  }
  // Number of engine lists open.
  static int lists() {
    int n = 0;
    for (int s = 0; s < xl_list_get_listmax(); s++)
      if (is_open(s)) n++;
    return n;
  }

 private:
  xtinst::Install inst_;
  bool started_ = false;
};

}  // namespace ewtest

#endif
