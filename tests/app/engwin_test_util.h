// Test helpers of the engine-window and window-procedure tests: the sample
// installation (tools/mksample) with the engine started on it in this
// process as program type 100, and a double of the frame (app/appservices.h)
// in place of the real one. The double keeps the windows that exist, sends
// the creating and closing notifications as the document windows do, and
// notes every menu item, status text, status-line mode, menu refresh and
// command sent (the refresh still runs). Header-only; relies on
// app/engwin.h, the engine's start and tests/support/app_install.h.
#ifndef XT_TESTS_APP_ENGWIN_TEST_UTIL_H
#define XT_TESTS_APP_ENGWIN_TEST_UTIL_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/appservices.h"
#include "app/menurefresh.h"
#include "common/inifile.h"
#include "app/searchcmd.h"
#include "common/apptext.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "dialogs/dbaseopen.h"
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
  std::vector<int> modes;                  // status-line modes
  std::vector<std::pair<int, int>> menus;  // menu refreshes (kind, slot)
  std::vector<unsigned> commands;          // commands sent to the dispatcher
  std::vector<std::pair<int, int>> beside; // windows shown side by side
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

// Every recorded window closed, as the document windows close.
inline void fake_destroy_all() {
  while (!rec().windows.empty()) fake_destroy(rec().windows.begin()->first);
}

// Database n's title index opened as the open-database command opens it:
// the new window's handle, -1 when none was made.
inline int open_db(int n) {
  retstru_dlg_dbase_open = xl_dbase_no2dt(n);
  size_t before = rec().created.size();
  if (fgv_idm_dbase_open() != 0) return -1;
  return rec().created.size() > before ? rec().created.back() : -1;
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
inline int fake_show2(int a, int b) {
  rec().beside.push_back({a, b});
  return 0;
}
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

class FakeFrame : public ToolkitFrame {
 public:
  int create(int kind, int handle, int slot, char* caption, WndProcType proc,
             tag_MenuStr* menu) override {
    return fake_create(kind, handle, slot, caption, proc, menu);
  }
  int is_created(int handle) override { return fake_is_created(handle); }
  int destroy(int handle) override { return fake_destroy(handle); }
  int set_caption(int handle, char* text) override { return fake_caption(handle, text); }
  int activate(int handle) override { return fake_activate(handle); }
  int active() override { return fake_active(); }
  int show2(int a, int b) override { return fake_show2(a, b); }
  int append_menu(int* path, const char* text, int flags, int command) override {
    return fake_append(path, text, flags, command);
  }
  int delete_menu(int* path, int command) override { return fake_delete(path, command); }
  void status(int field, const char* text) override { fake_status(field, text); }
  void status_mode(int mode) override { rec().modes.push_back(mode); }
  void menus(int kind, int slot) override {
    rec().menus.push_back({kind, slot});
    menulst_frissit(kind, slot);
  }
  void command(unsigned id) override { rec().commands.push_back(id); }
};

inline FakeFrame& fake_frame() {
  static FakeFrame f;
  return f;
}
inline std::unique_ptr<ScopedService<AppFrame>>& frame_in_place() {
  static std::unique_ptr<ScopedService<AppFrame>> p;
  return p;
}

// A fresh recorder and the double in place of the frame, until
// remove_recorders (the Env's end calls it).
inline void install_recorders() {
  rec() = Recorder();
  frame_in_place().reset();
  frame_in_place().reset(new ScopedService<AppFrame>(app_frame, fake_frame()));
}
inline void remove_recorders() { frame_in_place().reset(); }
// The modes, menu refreshes and commands noted so far forgotten.
inline void clear_notes() {
  rec().modes.clear();
  rec().menus.clear();
  rec().commands.clear();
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
      fake_destroy_all();
      xl_end();
    }
    remove_recorders();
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
