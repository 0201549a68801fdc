// Application core: the engine windows and the opening of a database from
// the menu, the database dialog or the start (see engwin.h). Relies on the
// engine's catalogue, openers, list getters and result checks, the frame and
// the document windows (app/appservices.h), the window procedures, the
// function registry, the translation table, the start-up's menus and
// command-line state, and the dispatcher.
#include "app/engwin.h"
#include "common/cmdids.h"
#include "common/progtype.h"

#include <Xm/Xm.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "app/appservices.h"
#include "app/appoptions.h"
#include "common/apptext.h"
#include "app/cmdcontext.h"
#include "app/cmdhandlers.h"
#include "app/dispatch.h"
#include "common/engresult.h"
#include "app/menurefresh.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "app/startup.h"
#include "common/szotar.h"
#include "app/undostack.h"
#include "app/winproc.h"
#include "common/bookmark.h"
#include "dialogs/searchdlg_results.h"
#include "app/onlineoffer.h"
#include "app/searchopen.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_switch.h"
#include "engine/xl_state.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "search/xl_findpara.h"
#include "search/xl_hitmatch.h"
#include "views/forward.h"
#include "toolkit/menu.h"
#include "toolkit/stubs.h"
#include "views/textwin.h"
#include "toolkit/tkwin.h"
#include "toolkit/statusline.h"
#include "app/usagelog.h"


int tintCimmutatoUjra[3] = {3, 17, -1};
int tintCimmutatoCtrlU[3] = {3, 18, -1};
int tintKeresCtrlU[3] = {6, 0, -1};


namespace {

// When each window was made (for the usage log).
std::map<int, time_t>& opened() {
  static std::map<int, time_t> m;
  return m;
}

std::map<int, std::string>& tags() {
  static std::map<int, std::string> m;
  return m;
}

int pass_depth = 0;

struct Deferred {
  WndProcType proc;
  unsigned message;
  unsigned handle;
};
std::vector<Deferred>& deferred() {
  static std::vector<Deferred> v;
  return v;
}

// Copies a translated text (never null) into out.
void translated(const char* text, char* out, size_t size) {
  char buf[512];
  // The table is CWI-2: a UTF-8 literal of the program is converted first.
  apptext_cwi(text ? text : "", buf, sizeof buf);
  const char* t = szotar_fgv(buf);
  snprintf(out, size, "%s", t ? t : "");
}

// A list title with ":" has both halves translated and joined "%s:%s".
void translated_title(const char* title, char* out, size_t size) {
  const char* colon = strchr(title, ':');
  if (!colon) {
    translated(title, out, size);
    return;
  }
  std::string first(title, colon - title);
  char a[512], b[512];
  translated(first.c_str(), a, sizeof a);
  translated(colon + 1, b, sizeof b);
  snprintf(out, size, "%s:%s", a, b);
}

// "<translated short name> - <title>" of a list.
void list_caption(const char* shortname, const char* title, char* out, size_t size) {
  char name[256], t[600];
  translated(shortname, name, sizeof name);
  translated_title(title, t, sizeof t);
  snprintf(out, size, "%s - %s", name, t);
}

// Removes the "@x" field codes and "~" ends of the markup from a title, so
// that a law text's caption shows the title's plain words.
void strip_markup(const char* in, char* out, size_t size) {
  size_t o = 0;
  for (size_t i = 0; in[i] && o + 1 < size; i++) {
    if (in[i] == '@' && in[i + 1]) {
      i++;
      continue;
    }
    if (in[i] == '~') continue;
    out[o++] = in[i];
  }
  out[o] = 0;
}

tag_MenuStr* menu_of_language(tag_MenuStr* hu, tag_MenuStr* en, tag_MenuStr* de) {
  switch (opciorendszer_language) {
    case 0: return hu;
    case 1: return en;
    case 2: return de;
  }
  return nullptr;
}

// Makes the window; the handle when it exists afterwards, else -1 (its tag
// is dropped again).
int make_window(int kind, int handle, int slot, char* caption, WndProcType proc,
                tag_MenuStr* menu, const char* tag) {
  tags()[handle] = tag ? tag : "";
  app_frame->create(kind, handle, slot, caption, proc, menu);
  if (!app_frame->is_created(handle)) {
    tags().erase(handle);
    engwin_testlog("nowindow %d", handle);
    // The frame refuses a child only when all its places are taken.
    if (FirstWin)
      engresult_box->show(0, "Figyelem", engresult_many_windows, 1);
    return -1;
  }
  MenuLstAddMenuWindowName(handle, caption);
  opened()[handle] = time(nullptr);
  engwin_testlog("window %d %d", handle, slot);
  engwin_testlog("caption %d %s", handle, caption);
  return handle;
}

// 1 when the format holds exactly two "%s" and no other conversion: only
// such a (translated) text is used as a format.
int two_strings(const char* fmt) {
  int n = 0;
  for (const char* p = strchr(fmt, '%'); p; p = strchr(p + 2, '%')) {
    if (p[1] != 's') return 0;
    n++;
  }
  return n == 2;
}

int side_window(int kind, int slot, int handle, const char* tag, WndProcType proc,
                const char* format) {
  char name[256], title[600], fmt[128], caption[900];
  translated(xl_list_get_dbase(slot), name, sizeof name);
  strip_markup(xl_list_get_title(slot), title, sizeof title);
  translated(format, fmt, sizeof fmt);
  if (two_strings(fmt))
    snprintf(caption, sizeof caption, fmt, name, title);
  else
    snprintf(caption, sizeof caption, "%s - %s", name, title);
  return make_window(kind, handle, slot, caption, proc, nullptr, tag);
}

int close_window(int handle) {
  tags().erase(handle);
  opened().erase(handle);
  MenuLstDeleteMenuWindowName(handle);
  return 0;
}

}  // namespace

namespace {

// A title index the engine read again within the operation (a load in
// another copy replaced its files, and a title was opened from it or it
// was narrowed) is read again by its window once the operation is over: no
// row may show a title the list no longer holds at that place.
void reload_refreshed_titles() {
  for (int slot = 0; slot < xl_list_get_listmax(); slot++) {
    if (xl_cimmut_refreshed(slot, 1) != 1) continue;
    int h = mt_to_handle(slot, HK_CIMMUTATO);
    if (app_frame->is_created(h)) cmd_windows->reload(h);
  }
}

}  // namespace

int engwin_inpass() { return pass_depth > 0; }
void engwin_pass_begin() { pass_depth++; }
void engwin_pass_end() {
  if (pass_depth > 0) pass_depth--;
  if (pass_depth > 0) return;
  reload_refreshed_titles();
  if (deferred().empty()) return;
  std::vector<Deferred> due;
  due.swap(deferred());
  for (const Deferred& d : due) d.proc(d.message, d.handle, 0);
}

void engwin_defer(WndProcType proc, unsigned message, unsigned handle) {
  if (proc) deferred().push_back({proc, message, handle});
}

void engwin_status(int field, const char* text) {
  engwin_testlog("statusbar %d %s", field, text ? text : "");
  app_frame->status(field, text);
}

void engwin_testlog(const char* fmt, ...) {
  const char* path = getenv("XT_TESTLOG");
  if (!path || !path[0]) return;
  FILE* f = fopen(path, "a");
  if (!f) return;
  va_list ap;
  va_start(ap, fmt);
  char line[1024];
  vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  // Engine texts are CWI-2: the log shows them as the widgets do.
  char shown[1024];
  apptext_display(line, shown, sizeof shown);
  fprintf(f, "%s\n", shown);
  fclose(f);
}

long engwin_opened_seconds(int handle) {
  auto it = opened().find(handle);
  if (it == opened().end()) return 0;
  time_t now = time(nullptr);
  return now > it->second ? (long)(now - it->second) : 0;
}

const char* engwin_tag(int handle) {
  auto it = tags().find(handle);
  return it == tags().end() ? "" : it->second.c_str();
}

// ---- Creation ----

int ShowDatabaseOpenMessage(int dbase, const char* name) {
  if (!dbaset || dbase < 0 || dbase >= DBASEMAX || !dbaset[dbase] || !dbaset[dbase]->cimdir)
    return 0;
  char path[XL_PATHMAX + 64];
  snprintf(path, sizeof path, "%s%02d%s", dbaset[dbase]->cimdir, dbaset[dbase]->no, name);
  return io_stat(path) == 0 ? 1 : 0;
}

void engwin_list_caption(int dbase, int slot, char* out, size_t size) {
  list_caption(xl_dbase_shortname(dbase), xl_list_get_title(slot), out, size);
}

int EngineCreateCimmutWindow(int dbase, int slot, int handle, const char* tag) {
  ShowDatabaseOpenMessage(dbase, "cimmut.dll");
  char caption[900];
  engwin_list_caption(dbase, slot, caption, sizeof caption);
  tag_MenuStr* menu = menu_of_language(MenuCimmutHun, MenuCimmutEn, MenuCimmutDe);
  if (!menu && (unsigned)opciorendszer_language > 2) {
    // No menu of that language: only the window-list entry.
    MenuLstAddMenuWindowName(handle, caption);
    return -1;
  }
  return make_window(HK_CIMMUTATO, handle, slot, caption, fgv_cimmutato, menu, tag);
}

int engwin_show_titles(int dbase, int list, const char* tag) {
  int h = EngineCreateCimmutWindow(dbase, list, mt_to_handle(list, HK_CIMMUTATO), tag);
  if (h < 0) engwin_close_titles(list);
  return h;
}

void engwin_close_titles(int list) {
  EngwinPass p;
  xl_cimmut_close(list);
}

int EngineCreateCenterWindow(int dbase, int slot, int handle, const char* tag) {
  ShowDatabaseOpenMessage(dbase, "center.dll");
  char caption[900];
  engwin_list_caption(dbase, slot, caption, sizeof caption);
  return make_window(HK_CENTER, handle, slot, caption, fgv_center, nullptr, tag);
}

// A law of database 1 the online service has changed: the user may take its
// newest version instead. -1 when a download took over (the text is closed;
// the download opens it when it ends); else the slot to show, the stored text
// or its copy in database 16.
static int take_online_version(int slot, int* handle) {
  engwin_pass_begin();
  int changed = xl_text_isinonline(slot);
  engwin_pass_end();
  if (changed != 1 ||
      !cmdhandler_is_yes(app_boxes->box(
          "Figyelem", "A jogszabály megváltozott! Kéri az Online adatbázisból a legújabb változatot?",
          2)))
    return slot;
  retstru_dlg_keres_ugras.celex[0] = 0;
  char name[64];
  snprintf(name, sizeof name, "%s", xl_text_textname(slot));
  int dt = xl_dbase_no2dt(16);
  engwin_pass_begin();
  int index = xl_cimmut_open(dt, 0);
  engwin_pass_end();
  bool shown = false;
  if (ret_xl_cimmut_open(index) == 0) {
    shown = EngineCreateCimmutWindow(dt, index, mt_to_handle(index, HK_CIMMUTATO),
                                     "Onlineloadjogszab") >= 0;
    if (!shown) {
      // A title index lives only with its window.
      engwin_pass_begin();
      xl_cimmut_close(index);
      engwin_pass_end();
    }
  }
  if (shown && loadfromserver(name, (char*)"", index, 0) == 1) {
    engwin_pass_begin();
    xl_text_close(slot);
    engwin_pass_end();
    return -1;
  }
  engwin_pass_begin();
  int fresh = xl_text_opendisk(16, name);
  if (fresh >= 0) xl_text_close(slot);
  engwin_pass_end();
  // Not on disk either: the stored text is still worth showing.
  if (fresh < 0) return slot;
  *handle = mt_to_handle(fresh, HK_JOGSZAB);
  return fresh;
}

int EngineCreateJogszabWindow(int slot, int handle, int owner, const char* tag, int firsthit, int,
                              int) {
  slot = take_online_version(slot, &handle);
  if (slot < 0) return -1;
  char name[256], plain[600], caption[900];
  translated(xl_list_get_dbase(slot), name, sizeof name);
  strip_markup(xl_list_get_title(slot), plain, sizeof plain);
  snprintf(caption, sizeof caption, "%s - %s", name, plain);
  bool states =
      xl_text_isidogep(slot) == 1 && !program_type_has(FuncReg.progtype, PT_NO_TIME_STATES);
  tag_MenuStr* menu = states ? menu_of_language(MenuJogszabIHun, MenuJogszabIEn, MenuJogszabIDe)
                             : menu_of_language(MenuJogszabHun, MenuJogszabEn, MenuJogszabDe);
  if (make_window(HK_JOGSZAB, handle, slot, caption, fgv_jogszab, menu, tag) < 0) return -1;
  if (owner != -1) {
    engwin_copy_topic(owner, slot);
    menulst_frissit(HK_JOGSZAB, slot);
  }
  char textname[64];
  snprintf(textname, sizeof textname, "%s", xl_text_textname(slot));
  if ((opciorendszer_alcim && xl_text_alcimcount(slot) > 0) ||
      strcasecmp(textname, "9920000.ktx") == 0)
    EngineCreateAlcimWindow(slot, mt_to_handle(slot, HK_ALCIM), "");
  if (firsthit) engwin_first_hit(slot, handle, owner);
  return slot;
}

void engwin_copy_topic(int owner, int slot) {
  int from = handle_to_mt(owner);
  if (from < 0) return;
  engwin_pass_begin();
  // The owner's topic narrowed the list the text came from: its hits are
  // the ones the text marks and find-next walks. A topic without words
  // marks nothing, and a text opens without one: the record (over half a
  // megabyte) is copied only when it has words.
  if (xl_find_istopic(from) > 0) {
    beallitstru* topic = new beallitstru;
    if (xl_find_gettopic(from, topic) != -1) xl_find_settopic(slot, topic);
    delete topic;
  }
  engwin_pass_end();
}

void engwin_first_hit(int slot, int handle, int owner) {
  engwin_pass_begin();
  int topic = xl_find_istopic(slot);
  engwin_pass_end();
  if (topic > 0) {
    long hit;
    {
      cmdh::LongOp op("Találat helyének keresése");
      engwin_pass_begin();
      hit = xl_find_nextindex(slot, 0, xl_text_paracount(slot), 0, 1, 1);
      engwin_pass_end();
    }
    engwin_testlog("firsthit %d %ld", handle, hit);
    if (hit != -1 && ret_xl_find_nextindex(hit) == 0) {
      cmd_windows->gotoline(handle, hit);
      cmd_windows->refresh(handle);
    }
    return;
  }
  engwin_pass_begin();
  long para = xl_find_jogter(slot, owner < 0 ? -1 : handle_to_mt(owner), 1, 1);
  engwin_pass_end();
  if (para > 0) cmd_windows->gotoline(handle, para);
}

int EngineCreateAlcimWindow(int slot, int handle, const char* tag) {
  return side_window(HK_ALCIM, slot, handle, tag, fgv_alcim, "%s - Alcímek - %s");
}
int EngineCreateTargyszoWindow(int slot, int handle, const char* tag) {
  return side_window(HK_TARGYSZO, slot, handle, tag, fgv_targyszo, "%s - Tárgyszavak - %s");
}
int EngineCreateLbjLstWindow(int slot, int handle, const char* tag) {
  return side_window(HK_LBJLST, slot, handle, tag, fgv_lbjlst, "%s - Lábjegyzetek - %s");
}
int EngineCreateLbjWindow(int slot, int handle, const char* tag) {
  return side_window(HK_LBJ, slot, handle, tag, fgv_lbj, "%s - Lábjegyzet - %s");
}
int EngineCreateComparalWindow(int slot, int handle, const char* tag) {
  return side_window(HK_COMPARAL, slot, handle, tag, fgv_comparal, "Szöveg hasonlítás %s - %s");
}
int EngineCreateWMFWindow(int slot, int handle, int, const char* title, const char*) {
  char caption[600];
  snprintf(caption, sizeof caption, "%s", title ? title : "");
  return make_window(HK_WMF, handle, slot, caption, fgv_wmf, nullptr, "");
}

// ---- Closing ----

int EngineCloseCimmutWindow(int, int handle) { return close_window(handle); }
int EngineCloseCenterWindow(int slot, int handle) {
  // Windows closed with the whole frame are not the user's doing.
  if (!exitprg) usagelog_window_closed(HK_CENTER, slot, handle);
  return close_window(handle);
}
int EngineCloseAlcimWindow(int, int handle) { return close_window(handle); }
int EngineCloseTargyszoWindow(int, int handle) { return close_window(handle); }
int EngineCloseLbjLstWindow(int, int handle) { return close_window(handle); }
int EngineCloseLbjWindow(int, int handle) { return close_window(handle); }
int EngineCloseComparalWindow(int slot, int handle) {
  if (!exitprg) usagelog_window_closed(HK_COMPARAL, slot, handle);
  return close_window(handle);
}
int EngineCloseWMFWindow(int, int handle) { return close_window(handle); }

int EngineCloseJogszabWindow(int slot, int handle) {
  usagelog_window_closed(HK_JOGSZAB, slot, handle);
  close_window(handle);
  // The way back into this window goes with it (its handle comes again
  // with the next text of the slot).
  delundo(handle);
  delbookmarkhandle(handle);
  // The side windows show this text's list: they go with it.
  static const int kSide[] = {HK_ALCIM, HK_LBJ, HK_LBJLST, HK_TARGYSZO, HK_WMF};
  for (int kind : kSide) {
    int h = mt_to_handle(slot, kind);
    if (h != -1 && app_frame->is_created(h)) app_frame->destroy(h);
  }
  if (handle == quickview_handle) {
    quickview_handle = -1;
    MyCheckMenuItem(IDM_CIMMUTATO_PREVIEW, 0);
  }
  return 0;
}

// ---- Databases ----

int AddDbasesToMenu() {
  if (!program_type_has(FuncReg.progtype, PT_FULL)) return 0;
  int added = 0;
  int count = xl_dbase_count();
  for (int k = 0; k < count; k++) {
    if (xl_dbase_isselect(k) != 1 || xl_dbase_ismissingdbase(k) == 1) continue;
    const char* name = xl_dbase_shortname(k);
    if (!name || !name[0]) continue;
    app_frame->append_menu(tintCimmutatoUjra, name, 0, dbmenu_id(DBMENU_REOPEN, k));
    int dno = xl_dbase_dt2no(k);
    if (dno != 40 && dno != 66 && dno != 99) {
      app_frame->append_menu(tintCimmutatoCtrlU, name, 0, dbmenu_id(DBMENU_JUMP_TITLES, k));
      app_frame->append_menu(tintKeresCtrlU, name, 0, dbmenu_id(DBMENU_JUMP_WINDOW, k));
    }
    added++;
  }
  app_frame->delete_menu(tintCimmutatoUjra, IDM_CIMMUTATO_UJRA);
  return added;
}

// ---- Finding windows ----

int is_jogszab(char* name, int dbase) {
  if (!name) return -1;
  int listmax = xl_list_get_listmax();
  for (int slot = 0; slot < listmax; slot++) {
    int h = mt_to_handle(slot, HK_JOGSZAB);
    if (!app_frame->is_created(h) || xl_list_get_dbaseno(slot) != dbase) continue;
    if (strcasecmp(xl_text_textname(slot), name) == 0) return h;
  }
  return -1;
}

int is_center(char* name) {
  if (!name) return -1;
  int listmax = xl_list_get_listmax();
  for (int slot = 0; slot < listmax; slot++) {
    int h = mt_to_handle(slot, HK_CENTER);
    if (app_frame->is_created(h) && strcmp(xl_text_textname(slot), name) == 0) return h;
  }
  return -1;
}

int searchjogszab(char* name, int dno) {
  if (!name) return -1;
  for (char* p = name; *p; p++)
    if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
  int listmax = xl_list_get_listmax();
  for (int slot = 0; slot < listmax; slot++) {
    int h = mt_to_handle(slot, HK_JOGSZAB);
    if (!app_frame->is_created(h) || xl_dbase_no(slot) != dno) continue;
    if (strcmp(xl_text_textname(slot), name) == 0) return h;
  }
  return -1;
}

void TraslateToASCII(char* buffer, long value) {
  snprintf(buffer, 9, "%.8lX", (unsigned long)(value & 0xFFFFFFFFL));
}

// ---- Opening databases ----

int fgv_idm_dbase_open() {
  int dt = retstru_dlg_dbase_open;
  if (dt < 0) return -1;
  int dno = xl_dbase_dt2no(dt);
  opciorendszer_lastdatabase_dt = dt;
  opciorendszer_lastdatabase_no = dno;
  if (dno == 11) {
    StartKelmominta("");
    return 0;
  }
  if (xl_dbase_iscenter(dt) == 1) {
    int mode = program_type_has(FuncReg.progtype, PT_CENTRE_MODE2) ? 2
               : dno == 40                                         ? 3
               : dno == 32                                         ? 1
                                                                   : 2;
    engwin_pass_begin();
    int slot = xl_center_open(dt, mode);
    engwin_pass_end();
    if (ret_xl_cimmut_open(slot) != 0) return -1;
    if (EngineCreateCenterWindow(dt, slot, mt_to_handle(slot, HK_CENTER), "fgv_idm_dbase_open") <
        0) {
      xl_center_close(slot);
      return -1;
    }
    return 0;
  }
  engwin_pass_begin();
  int slot = xl_cimmut_open(dt, 0);
  engwin_pass_end();
  engwin_testlog("cimmut_open %d %d", dt, slot);
  if (ret_xl_cimmut_open(slot) != 0) return -1;
  if (EngineCreateCimmutWindow(dt, slot, mt_to_handle(slot, HK_CIMMUTATO),
                               "fgv_idm_dbase_open") < 0) {
    // No window shows it: the list goes, so that its slot is not lost.
    xl_cimmut_close(slot);
    return -1;
  }
  if (opciorendszer_szukit && !argv_r && !argv_s && !argv_a && xl_dbase_isonline(slot) != 1)
    fgv_wintrel(WM_COMMAND, IDM_CIMMUTATO_TOPICLOAD, 0);
  return 0;
}

int fgv_idm_cimmutato_ujra(int dbase) {
  retstru_dlg_dbase_open = dbase;
  return fgv_idm_dbase_open();
}
