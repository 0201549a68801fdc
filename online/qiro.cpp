// Online update, automatic-download settings: binding the two stores to
// their files at the start and writing them at the end, the watch commands
// of the menus, the online load state the options dialog sets, the menu
// texts of the marks, and the centre window of the watcher. Relies on the
// stores (online/qiro_store.cpp), the application's directories, the
// engine's catalogue, temporary directory, title look-ups and code pages,
// the application's active window, options and registry, and the toolkit's
// menus.
#include "online/qiro.h"

#include <ctype.h>
#include <dirent.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_codepage.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "engine/dbtext/makedbase_markup.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "online/online_app.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/menu.h"
#include "toolkit/tkwin.h"

namespace {

enum { kItemCimmut = 10131, kItemAlldb = 10132, kItemText = 10133 };

const char* databasename() {
  const char* p = xl_dbase_databasename();
  return p ? p : "";
}

// The active child window's kind and list slot; false when there is none.
bool active_window(int* kind, int* slot) {
  int h = online_app().active_window();
  if (h <= 0) return false;
  *kind = handle_to_tipus(h);
  *slot = handle_to_mt(h);
  return *kind > 0 && *slot >= 0;
}

// Removes every entry of database dno (a file edited by hand may hold two);
// 1 when one was there.
int remove_dbase(TvkAutodlInix& store, int dno) {
  int removed = 0;
  while (store.DelDbase2Watch(dno) == 1) removed = 1;
  return removed;
}

// Marks the active window's database: fullload 0 the title index, 1 the
// whole database. The one entry of the database is replaced.
int check_dbase(int fullload) {
  int kind, slot;
  if (!active_window(&kind, &slot)) return 0;
  int dno = xl_dbase_no(slot);
  if (dno < 0) return 0;
  TvkAutodlInix& w = m_TvkAutodlInixWatch;
  if (remove_dbase(w, dno)) {
    w.Save();
    MyCheckMenuItem(kItemCimmut, 0);
    MyCheckMenuItem(kItemAlldb, 0);
  }
  w.AddDbase2Watch(dno, fullload, online_app().option_loadf2(), FuncReg.dvd != 0, databasename());
  w.Save();
  MyCheckMenuItem(fullload == 0 ? kItemCimmut : kItemAlldb, MF_TK_CHECKED);
  return 0;
}

// The title of a law text without its markup, in the engine's ANSI page.
void plain_title(int slot, const char* name, char* out, size_t size) {
  out[0] = 0;
  int year = 0, kind = 0, order = -1;
  long number = 0;
  char ext[XL_EXTLEN + 1] = "";
  xl_fname2nummer(name, &year, &number, ext, &kind, &order);
  char title[4096] = "";
  if (xl_cimmut_locatetitle(slot, year, number, ext, kind, title, sizeof title, 0) != 0) return;
  std::vector<int> wide(strlen(title) + 1);
  xl_convert_bori2unicode(title, wide.data());
  xl_makedbase_wkillboriall(wide.data());
  std::vector<char> ansi(wide.size() + 1);
  xl_convert_unicode2ansi(wide.data(), ansi.data(), 0);
  snprintf(out, size, "%s", ansi.data());
}

void rename_item(int command, const char* utf8) {
  char cwi[128];
  MyModifyMenuString(command, apptext_cwi(utf8, cwi, sizeof cwi));
}

}  // namespace

int qiro_set_onlinewatchstate(int dno, int fullload, int idxflag) {
  TvkAutodlInix& c = m_TvkAutodlInixConnection;
  if (remove_dbase(c, dno)) c.Save();
  c.AddDbase2Watch(dno, fullload, idxflag, FuncReg.dvd != 0, databasename());
  c.Save();
  return 0;
}

int qiro_check_cimmut() { return check_dbase(0); }

int qiro_check_alldb() { return check_dbase(1); }

int qiro_check_text() {
  int kind, slot;
  if (!active_window(&kind, &slot) || kind != HK_JOGSZAB) return 0;
  char name[256];
  const char* textname = xl_text_textname(slot);
  snprintf(name, sizeof name, "%s", textname ? textname : "");
  if (!name[0]) return 0;
  TvkAutodlInix& w = m_TvkAutodlInixWatch;
  if (qiro_text_ischecked(name)) {
    while (w.DelFile2Watch(name) == 1) {
    }
    w.Save();
    MyCheckMenuItem(kItemText, 0);
    return 0;
  }
  char title[4096];
  plain_title(slot, name, title, sizeof title);
  w.AddFile2Watch(name, title, xl_dbase_no(slot));
  w.Save();
  MyCheckMenuItem(kItemText, MF_TK_CHECKED);
  return 0;
}

int qiro_text_ischecked(const char* name) {
  CStringA n, v;
  int dno;
  TvkAutodlInix& w = m_TvkAutodlInixWatch;
  for (bool ok = w.GetFirstFile2Watch(n, v, dno); ok; ok = w.GetNextFile2Watch(n, v, dno))
    if (n == (name ? name : "")) return 1;
  return 0;
}

int qiro_menulst_frissit(int kind, int slot) {
  int dno = xl_dbase_no(slot);
  if (dno < 0) return 0;
  // Each mark renames the item of the command that made it, so that the
  // item offers to take back its own mark.
  int n, f, i, d;
  CStringA path;
  TvkAutodlInix& w = m_TvkAutodlInixWatch;
  for (bool ok = w.GetFirstDbase2Watch(n, f, i, d, path); ok; ok = w.GetNextDbase2Watch(n, f, i, d, path)) {
    if (n != dno) continue;
    if (f == 0)
      rename_item(kItemCimmut, "Címmutató kijelölés visszavonása");
    else
      rename_item(kItemAlldb, "Teljes adatbázis kijelölés visszavonása");
  }
  if (kind == HK_JOGSZAB) {
    const char* name = xl_text_textname(slot);
    if (name && name[0] && qiro_text_ischecked(name)) rename_item(kItemText, "Szöveg kijelölés visszavonása");
  }
  return 0;
}

int show_autodl_center(char* file) {
  if (!file || !file[0]) return -1;
  int slot = xl_center_openfile(0, 2, file, "autoDL");
  if (slot < 0) return -1;
  int handle = mt_to_handle(slot, HK_CENTER);
  if (online_app().open_centre_window(xl_list_get_dbaseno(slot), slot, handle, "autoDL") < 0) {
    xl_center_close(slot);
    return -1;
  }
  return handle;
}

// ---- The stores' files ----

namespace {

// Removes the temporary files (path + "." + six letters or digits) that a
// save cut short left beside the settings file, under the lock every save
// holds while its temporary file exists.
void remove_leftovers(const std::string& path) {
  int lock = io_lock_beside(path.c_str(), 10000);
  if (lock < 0) return;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const char* n = e->d_name;
      if (strlen(n) != base.size() + 6 || strncmp(n, base.c_str(), base.size()) != 0) continue;
      bool tail = true;
      for (const char* c = n + base.size(); *c; c++) tail = tail && isalnum((unsigned char)*c);
      struct stat st;
      std::string full = dir + n;
      if (tail && lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(full.c_str());
    }
    closedir(d);
  }
  io_unlock_beside(lock);
}

}  // namespace

int QiroFiles::init() {
  std::string connection = std::string(getprogdir()) + "qiro.inix";
  std::string watch = std::string(gettmpdir()) + "qirowatch.inix";
  remove_leftovers(connection);
  remove_leftovers(watch);
  return qiro_bind(connection.c_str(), watch.c_str());
}

int QiroFiles::flush() {
  int a = m_TvkAutodlInixConnection.SaveAtEnd();
  int b = m_TvkAutodlInixWatch.SaveAtEnd();
  return a < 0 || b < 0 ? -1 : 0;
}

namespace {
QiroFiles product_files;
}  // namespace
ServiceSlot<QiroFiles> qiro_files(&product_files);
