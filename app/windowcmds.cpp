// Application core: the dispatcher's window commands (see windowcmds.h).
// Engine work runs inside an engine pass: progress steps and message boxes
// run event loops, and the window procedures must not touch the engine
// meanwhile.
#include "app/windowcmds.h"
#include "common/cmdids.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "app/appservices.h"
#include "app/appoptions.h"
#include "common/apptext.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "app/menurefresh.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "app/startup.h"
#include "common/szotar.h"
#include "app/winproc.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_centre.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "search/xl_findpara.h"
#include "search/xl_hitmatch.h"
#include "search/xl_indexall.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "views/docwindow.h"
#include "views/forward.h"
#include "toolkit/menu.h"
#include "toolkit/statusline.h"
#include "toolkit/tkwin.h"

namespace {

// The active child window when it is one of the document kinds, else -1.
int active_handle() {
  int h = app_frame->active();
  return h > 0 && handle_to_tipus(h) > 0 ? h : -1;
}
int kind_of(int handle) { return handle < 0 ? 0 : handle_to_tipus(handle); }

// The translation of a UTF-8 literal, as CWI-2 (never null).
std::string translated(const char* text) {
  char cwi[1024];
  apptext_cwi(text, cwi, sizeof cwi);
  const char* t = szotar_fgv(cwi);
  return t ? t : cwi;
}

// 1 when fmt holds exactly `n` conversions, each of them `conv` ("ld",
// "s"): only such a translated text is used as a format.
bool format_holds(const std::string& fmt, const char* conv, int n) {
  size_t len = strlen(conv);
  int seen = 0;
  for (size_t p = fmt.find('%'); p != std::string::npos; p = fmt.find('%', p + 1 + len)) {
    if (fmt.compare(p + 1, len, conv) != 0) return false;
    seen++;
  }
  return seen == n;
}

// A message about `n` texts in CWI-2, from the UTF-8 format for one (no
// number; English and German say "one law") or for more ("%ld"), with
// `names` (CWI-2) for a "%s" that follows: the box translates it by the
// format's row, whose noun agrees with the count.
std::string counted_text(long n, const char* one, const char* many,
                         const std::string& names = "") {
  const char* format = n == 1 ? one : many;
  std::vector<char> cwi(strlen(format) * 2 + 1);
  apptext_cwi(format, cwi.data(), (int)cwi.size());
  std::vector<char> out(cwi.size() + names.size() + 32);
  if (n == 1)
    snprintf(out.data(), out.size(), cwi.data(), names.c_str());
  else
    snprintf(out.data(), out.size(), cwi.data(), n, names.c_str());
  return out.data();
}

// The centre window showing a list made from `file`, or -1.
int portal_window(const char* file) {
  int listmax = xl_list_get_listmax();
  for (int slot = 0; slot < listmax; slot++) {
    int h = mt_to_handle(slot, HK_CENTER);
    if (h < 0 || !app_frame->is_created(h)) continue;
    liststru* l = xl_list_rec(slot);
    if (l && strcmp(l->centersrc, file) == 0) return h;
  }
  return -1;
}

// "Előnézet - <database> - <title>" (translated) of a quick view's text.
void quickview_caption(int slot, char* caption, size_t size) {
  char name[256], title[600];
  snprintf(name, sizeof name, "%s", translated(xl_list_get_dbase(slot)).c_str());
  snprintf(title, sizeof title, "%s", translated(xl_list_get_title(slot)).c_str());
  std::string fmt = translated("Előnézet - %s - %s");
  if (!format_holds(fmt, "s", 2)) fmt = "%s - %s";
  snprintf(caption, size, fmt.c_str(), name, title);
}

}  // namespace

int EngineChangeQuckViewWindow(int owner_slot, int slot, int owner) {
  (void)owner_slot;
  int oldh = quickview_handle;
  if (oldh == -1) return -1;
  int oldslot = handle_to_mt(oldh);
  int newh = mt_to_handle(slot, HK_JOGSZAB);
  // The old text's window state goes as on closing; the window itself stays
  // and remains the quick view.
  EngineCloseJogszabWindow(oldslot, oldh);
  quickview_handle = oldh;
  MyCheckMenuItem(IDM_CIMMUTATO_PREVIEW, MF_TK_CHECKED);
  cmd_windows->change_slot(oldh, slot, newh);
  quickview_handle = newh;
  if (oldslot != slot) {
    EngwinPass p;
    xl_text_close(oldslot);
  }
  char caption[1200];
  quickview_caption(slot, caption, sizeof caption);
  app_frame->set_caption(newh, caption);
  MenuLstAddMenuWindowName(newh, caption);
  engwin_testlog("quickview %d %d", newh, slot);
  if (owner != -1) {
    engwin_copy_topic(owner, slot);
    menulst_frissit(HK_JOGSZAB, slot);
  }
  engwin_first_hit(slot, newh, owner);
  return 0;
}

int EngineCreateQuickViewWindow(int slot, int handle, int owner, const char* tag) {
  char caption[1200];
  quickview_caption(slot, caption, sizeof caption);
  tag_MenuStr* menu = nullptr;
  switch (opciorendszer_language) {
    case 0: menu = MenuJogszabHun; break;
    case 1: menu = MenuJogszabEn; break;
    case 2: menu = MenuJogszabDe; break;
  }
  (void)tag;
  app_frame->create(HK_JOGSZAB, handle, slot, caption, fgv_jogszab, menu);
  if (!app_frame->is_created(handle)) {
    engwin_testlog("nowindow %d", handle);
    return -1;
  }
  MenuLstAddMenuWindowName(handle, caption);
  engwin_testlog("window %d %d", handle, slot);
  quickview_owner = owner;
  if (owner != -1) {
    engwin_copy_topic(owner, slot);
    menulst_frissit(HK_JOGSZAB, slot);
  }
  engwin_first_hit(slot, handle, owner);
  return slot;
}

int dispatch_related_titles() {
  int h = active_handle();
  if (kind_of(h) != HK_CIMMUTATO) return 1;
  {
    EngwinPass p;
    xl_cimmut_segilbekur(handle_to_mt(h));
  }
  cmd_windows->reload(h);
  return 1;
}

int dispatch_quickview_open() {
  int h = active_handle();
  if (kind_of(h) != HK_CIMMUTATO || quickview_handle != -1) return 1;
  int slot = handle_to_mt(h);
  int row = (int)cmd_windows->curline(h);
  // The topic record carries no days: the engine takes the time state from
  // the list's window, as a double click on the row does.
  int text;
  {
    EngwinPass p;
    text = xl_text_opencimmut(slot, row, 0, 0);
  }
  if (ret_xl_text_opencimmut(text) != 0) return 1;
  // Set before the window exists: the law-text procedure treats a quick
  // view differently from its first show on.
  quickview_handle = mt_to_handle(text, HK_JOGSZAB);
  if (EngineCreateQuickViewWindow(text, quickview_handle, h, "IDM_CIMMUTATO_PREVIEW") < 0) {
    quickview_handle = -1;
    EngwinPass p;
    xl_text_close(text);
    return 1;
  }
  app_frame->show2(h, quickview_handle);
  MyCheckMenuItem(IDM_CIMMUTATO_PREVIEW, MF_TK_CHECKED);
  menulst_frissit(HK_CIMMUTATO, slot);
  return 1;
}

int dispatch_counts() {
  int h = active_handle();
  const DocWindow& kind = docwindow_kind(kind_of(h));
  const char* text = kind.counts_text();
  if (!text) return 1;
  long chars = 0, paras = 0, missed;
  {
    EngwinPass p;
    missed = kind.count(handle_to_mt(h), &chars, &paras);
  }
  std::string fmt = translated(text);
  if (!format_holds(fmt, "ld", 2)) {
    char cwi[256];
    fmt = apptext_cwi(text, cwi, sizeof cwi);
  }
  char shown[512];
  snprintf(shown, sizeof shown, fmt.c_str(), chars, paras);
  if (fmt.find('{') != std::string::npos) szotar_counted(shown);
  app_messagebox("Információ", shown, 1);
  // The count above holds only the texts that opened: the user learns how
  // many it lacks.
  if (missed > 0)
    app_messagebox("Figyelem",
                   counted_text(missed,
                                "Egy jogszabály szövege nem nyitható meg, ezért nincs benne a "
                                "számolásban.",
                                "%ld jogszabály szövege nem nyitható meg, ezért nincsenek benne "
                                "a számolásban.")
                       .c_str(),
                   1);
  return 1;
}

int dispatch_hit_index() {
  // The index gathers the hits of a narrowed title index's texts: only a
  // title index gives the engine the list it builds it from.
  int h = active_handle();
  if (extraflag != 1 || kind_of(h) != HK_CIMMUTATO) return 1;
  AbortDialog("A találatok mentése...");
  SetStatusBarTextMode(0);
  std::vector<std::string> left_out;
  int text;
  {
    EngwinPass p;
    text = xl_text_openindexall(handle_to_mt(h), 1, 1, &left_out);
  }
  SetStatusBarTextMode(1);
  DestroyAbortDialog();
  if (text == XL_INDEXALL_NONE) {
    app_messagebox("Figyelem",
                   "A találatok dokumentuma nem készült el: a lista egyetlen jogszabályának "
                   "szövege sem nyitható meg.",
                   1);
    return 1;
  }
  if (text < 0) return 1;
  if (!left_out.empty()) {
    // Named by their titles; a long list is cut, its count says the rest.
    const size_t kNamed = 10;
    std::string names;
    for (size_t k = 0; k < left_out.size() && k < kNamed; k++)
      names += (k ? "; " : "") + left_out[k];
    if (left_out.size() > kNamed) names += "; ...";
    app_messagebox("Figyelem",
                   counted_text((long)left_out.size(),
                                "Egy jogszabály szövege nem nyitható meg, ezért kimaradt a "
                                "dokumentumból: %s",
                                "%ld jogszabály szövege nem nyitható meg, ezért kimaradtak a "
                                "dokumentumból: %s",
                                names)
                       .c_str(),
                   1);
  }
  if (EngineCreateJogszabWindow(text, mt_to_handle(text, HK_JOGSZAB), -1, "IDM_EXTRAFUNC", 1, 1,
                                1) < 0) {
    EngwinPass p;
    xl_text_close(text);
  }
  return 1;
}

int dispatch_referred_texts() {
  int h = active_handle();
  int kind = kind_of(h);
  if (kind < HK_JOGSZAB || kind > HK_LBJ) return 0;
  int slot = handle_to_mt(h);
  int list;
  {
    EngwinPass p;
    list = xl_text_hivatkozas(slot);
  }
  if (ret_xl_cimmut_open(list) != 0) return 0;
  long rows;
  int dbase;
  {
    EngwinPass p;
    rows = xl_cimmut_paracount(list);
    liststru* l = xl_list_rec(list);
    dbase = l ? l->dbase : -1;
  }
  if (rows <= 0) {
    app_messagebox("Figyelem", "A szöveg nem tartalmaz hivatkozásokat!", 1);
    engwin_close_titles(list);
    return 1;
  }
  engwin_show_titles(dbase, list, "fgv_idm_keres_kapcsolatok");
  return 1;
}

int dispatch_text_name() {
  int h = active_handle();
  if (kind_of(h) != HK_JOGSZAB) return 1;
  char name[600];
  {
    EngwinPass p;
    snprintf(name, sizeof name, "%s", xl_text_textname(handle_to_mt(h)));
  }
  app_messagebox("Kerhiv", name, 1);
  return 1;
}

int dispatch_portal() {
  static const char* const kExt[] = {"%s%s.mn1", "%s%s.mn2", "%s%s.mn3"};
  if (!FuncReg.portalstem[0]) return 1;
  int lang = opciorendszer_language >= 0 && opciorendszer_language <= 2 ? opciorendszer_language : 0;
  char file[APPDIR_LEN + 160];
  char stem[sizeof FuncReg.portalstem + 1];
  snprintf(stem, sizeof stem, "%.*s", (int)sizeof FuncReg.portalstem, FuncReg.portalstem);
  snprintf(file, sizeof file, kExt[lang], getprogdir(), stem);
  int open = is_center(file);
  if (open < 0) open = portal_window(file);
  if (open >= 0) {
    app_frame->activate(open);
    return 1;
  }
  char title[4200] = "";
  int slot, dbase = 0;
  {
    EngwinPass p;
    slot = xl_center_opendatabase(2, file, title, "Adatbázisok");
    liststru* l = slot >= 0 ? xl_list_rec(slot) : nullptr;
    if (l) dbase = l->dbase;
  }
  if (slot < 0) return 1;
  if (EngineCreateCenterWindow(dbase, slot, mt_to_handle(slot, HK_CENTER), "dbaseopen") < 0) {
    EngwinPass p;
    xl_center_close(slot);
  }
  return 1;
}

int dispatch_open_centre_lines() {
  int h = active_handle();
  if (kind_of(h) != HK_CENTER) return 1;
  int slot = handle_to_mt(h);
  int current = (int)cmd_windows->curline(h);
  for (long row = current < 0 ? 0 : current;; row++) {
    // Read again each time: an opened heading shows its lines below it.
    long rows;
    int type, expanded = 0;
    {
      EngwinPass p;
      rows = xl_center_paracount(slot);
      type = row < rows ? xl_center_type(slot, row, &expanded) : -1;
    }
    if (row >= rows) break;
    cmd_windows->gotoline(h, row);
    // Opening an expanded heading would fold its lines away again.
    if (type == XL_CENTER_FEJLEC && expanded) continue;
    fgv_center(WM_LST_OPENROW, (unsigned)h, (unsigned long)row);
    int now = app_frame->active();
    if (now > 0 && now != h) {
      app_frame->destroy(now);
      app_frame->activate(h);
    }
    // The window may have gone with its list meanwhile.
    if (!app_frame->is_created(h)) break;
  }
  return 1;
}
