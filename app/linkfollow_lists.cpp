// Application core: the list links and data-file links of a law text (see
// linkfollow_lists.h). Relies on the engine's link lists (xl_kapocs_*,
// xl_fogalom_*), reference opener, catalogue, paragraph keys and picture
// store, the paragraph finders, the reference check and its messages, the
// engine windows, the undo stack, the menu refresh, the link dialog and the
// toolkit's launchers.
#include "app/linkfollow_lists.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/dlgbox.h"
#include "common/engresult.h"
#include "app/appservices.h"
#include "app/engwin.h"
#include "app/linkfollow.h"
#include "app/menurefresh.h"
#include "common/msgbox.h"
#include "app/undostack.h"
#include "dialogs/linkdlg.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_attrib.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "search/xl_fogalom.h"
#include "toolkit/extprog.h"
#include "views/forward.h"
#include "toolkit/stubs.h"

namespace {

const char kCaption[] = "Figyelem";

// The active law-text window, or -1.
int active_text() {
  int w = app_frame->active();
  if (handle_to_tipus(w) != HK_JOGSZAB || !app_frame->is_created(w)) return -1;
  return w;
}

// The link dialog over the link list the caller opened: the chosen row,
// or -1 when it did not end with OK (or chose no row of the list).
int choose_row(WndProcFn proc, int count) {
  retstru_dlg_keres_link = -1;
  if (app_boxes->run_dialog("LINKDLG", proc, DLG_LINK) != 1) return -1;
  int row = retstru_dlg_keres_link;
  return row >= 0 && row < count ? row : -1;
}

// Extracts `name` from the picture store of the slot's database into path.
// 0 with a local file; -1 when there is none (a fetch that names no file
// shows that the function is not available).
int fetch(int slot, const char* name, char* path) {
  path[0] = 0;
  if (!name || !name[0]) return -1;
  int r;
  {
    EngwinPass p;
    r = outside_programs->fetch(xl_list_get_dbaseno(slot), name, path);
  }
  if (r != 0) return -1;
  if (!path[0]) {
    app_boxes->box(kCaption, "Ez a funkció nem elérhető.", 1);
    return -1;
  }
  return 0;
}

// A started program answers 0; one that could not be started -1, with the
// message of its kind when there is one.
int started(int ok, const char* failure) {
  if (ok) return 0;
  if (failure) app_boxes->box(kCaption, failure, 1);
  return -1;
}
const char kExcelFailed[] = "Az Excel elindítása nem sikerült!";
const char kWordFailed[] = "A WinWord elindítása nem sikerült!";
const char kBrowserFailed[] =
    "A Web böngésző elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";

// How the target of a law link is opened and found.
struct LawLink {
  int window;            // W, the link's window
  long line;             // the link's line
  long name;             // its technical name
  const char* file;      // target file name ("" for kind 80: W's own text)
  unsigned long key;     // target line key
  const char* anchor;    // kind 80: anchor text, else null
  const char* origin;    // caller tag of a newly opened window
  bool first_line_top;   // a found line of 1 becomes line 0
  bool picture_too;      // a new picture document gets its picture window
  int link_kind;         // definition link kind (3: the CD notice on failure)
};

// Opens (or activates) the target text, pushes the way back, refreshes the
// menus and moves the target window to the target line. 0 or -1.
int follow_law(const LawLink& k) {
  int slot = handle_to_mt(k.window);
  char own[64], target[XL_PICTNAMELEN + 1];
  int type;
  {
    EngwinPass p;
    snprintf(own, sizeof own, "%s", xl_text_textname(slot));
    type = xl_dbase_type(xl_list_get_dbaseno(slot));
  }
  snprintf(target, sizeof target, "%s", k.file ? k.file : "");
  int window = -1, tslot = -1;
  if (strcasecmp(target, own) == 0 || (!target[0] && k.anchor && k.anchor[0])) {
    window = k.window;
    tslot = slot;
  } else {
    for (int dno : {1, 30}) {
      EngwinPass p;
      int dt = xl_dbase_no2dt(dno);
      if (dt >= 0) window = is_jogszab(target, dt);
      if (window >= 0) break;
    }
    if (window >= 0) {
      app_frame->activate(window);
      tslot = handle_to_mt(window);
    } else {
      int opened;
      {
        EngwinPass p;
        opened = xl_text_openreference(slot, target);
      }
      if (ret_xl_text_openreference(opened, 1) != 0) {
        if (k.link_kind == 3)
          app_boxes->box(
              kCaption, "E kapcsolat megjelenítéséhez a legújabb Quib-TB CD installálása szükséges",
              1);
        return -1;
      }
      tslot = EngineCreateJogszabWindow(opened, mt_to_handle(opened, HK_JOGSZAB), k.window,
                                        k.origin, 1, 1, 1);
      if (tslot < 0) {
        // No window shows it: the list would be left without one.
        EngwinPass p;
        xl_text_close(opened);
        return -1;
      }
      window = mt_to_handle(tslot, HK_JOGSZAB);
      if (k.picture_too) {
        int wmf;
        {
          EngwinPass p;
          wmf = xl_text_isWMF(tslot, nullptr, nullptr);
        }
        if (wmf == 1) {
          int pic = EngineCreateWMFWindow(tslot, mt_to_handle(tslot, HK_WMF), 0, "", "");
          if (pic != -1) app_frame->show2(pic, window);
        }
      }
    }
  }

  addundoszoveg(k.window, (int)k.line, (int)k.name);
  menulst_frissit(HK_JOGSZAB, tslot);

  long para;
  {
    EngwinPass p;
    if (k.anchor && k.anchor[0])
      para = xl_find_target(tslot, k.anchor, 0, 0);
    else if (type > 90)
      para = xl_find_lancno(tslot, (long)k.key, 0, 0);
    else
      para = xl_find_techno(tslot, (long)k.key, 0, 0);
  }
  if (k.first_line_top && para == 1) para = 0;
  // An anchor that no paragraph carries leaves the window where it is.
  if (para >= 0) cmd_windows->gotoline(window, para);
  return 0;
}

// One member of the family of list links.
struct Member {
  int (*open)(int list, long para, int n, int* choice);
  WndProcFn dialog;      // null: the first target, no choice
  const char* origin;
  bool no_dialog_in_32;  // database 32 never shows the dialog
  bool first_line_top;
  bool doc_from_74;      // ".DOC" targets come from database 74's store
  bool picture_too;
};

int follow_list(const Member& m, int line, int n) {
  int w = active_text();
  if (w < 0) return -1;
  int slot = handle_to_mt(w);
  long name;
  int count, dno, choice = 0;
  {
    EngwinPass p;
    name = xl_text_technikainame(slot, line);
    dno = xl_dbase_no(slot);
    count = m.open(slot, line, n - 1, &choice);
  }
  if (count <= 0) {
    EngwinPass p;
    xl_kapocs_close();
    return 0;
  }
  int row = 0;
  if (choice == 1 && m.dialog && !(m.no_dialog_in_32 && dno == 32)) {
    row = choose_row(m.dialog, count);
    // The window may have gone while the dialog ran.
    if (row < 0 || !app_frame->is_created(w)) {
      EngwinPass p;
      xl_kapocs_close();
      return 0;
    }
  }
  kapocsstru rec;
  int read;
  {
    EngwinPass p;
    read = xl_kapocs_data(row, &rec);
    xl_kapocs_close();
  }
  if (read != 0) return -1;

  if (m.doc_from_74 && strstr(rec.file, ".DOC")) {
    char path[XL_PATHMAX + 1] = "";
    int r;
    {
      EngwinPass p;
      int dt = xl_dbase_no2dt(74);
      r = dt >= 0 ? outside_programs->fetch(dt, rec.file, path) : -1;
    }
    if (r != 0 || !path[0]) return -1;
    return started(outside_programs->start_ww(path, 1), kWordFailed);
  }

  LawLink k = {w,        line,   name, rec.file,         rec.paraid,
               nullptr,  m.origin, m.first_line_top, m.picture_too, 0};
  return follow_law(k);
}

const Member kKapocs = {xl_kapocs_open, fgv_keres_kapocs, "fgv_jogszab_enter_kapocs",
                        true,           false,            false,
                        false};
const Member kPelda = {xl_kapocs_pelda_open, fgv_keres_pelda, "fgv_jogszab_enter_pelda", false,
                       false,                false,           false};
const Member kKonyvecske = {xl_kapocs_senvikonyvecske_open,
                            fgv_keres_pelda,
                            "fgv_jogszab_enter_pelda",
                            false,
                            true,
                            false,
                            false};
const Member kJegyzettomb = {xl_kapocs_senvijegyzettomb_open,
                             fgv_keres_pelda,
                             "fgv_jogszab_enter_pelda",
                             false,
                             true,
                             true,
                             false};
const Member kHatarido = {xl_kapocs_hatarido_open, fgv_keres_hatarido, "fgv_jogszab_enter_hatarido",
                          false,                   false,              false,
                          false};
const Member kPapir = {xl_kapocs_nyomtatvany_open, nullptr, "fgv_jogszab_enter_hatarido", false,
                       false,                      false,   true};
const Member kCikk = {xl_kapocs_cikk_open, fgv_keres_hatarido, "fgv_jogszab_enter_hatarido", false,
                      false,               false,              false};

// The picture window of the slot at the line: the open one reloaded, or a
// new one titled with the list's title (file: the picture it names).
// Its handle, or -1 when none could be made.
int picture_window(int w, long line, const char* file, bool beside) {
  int slot = handle_to_mt(w);
  int h = mt_to_handle(slot, HK_WMF);
  if (app_frame->is_created(h)) {
    cmd_windows->reload(h);
  } else {
    char title[600];
    {
      EngwinPass p;
      snprintf(title, sizeof title, "%s", xl_list_get_title(slot));
    }
    if (EngineCreateWMFWindow(slot, h, (int)line, title, file) < 0) return -1;
    if (beside) app_frame->show2(h, w);
  }
  app_frame->activate(h);
  return h;
}

// Upper-cased copy of a text.
void upper(const char* text, char* out, size_t size) {
  snprintf(out, size, "%s", text);
  for (char* p = out; *p; p++)
    if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
}

}  // namespace

int fgv_jogszab_enter_kapocs(int line, int n) { return follow_list(kKapocs, line, n); }
int fgv_jogszab_enter_pelda(int line, int n) { return follow_list(kPelda, line, n); }
int fgv_jogszab_enter_senvikonyvecske(int line, int n) { return follow_list(kKonyvecske, line, n); }
int fgv_jogszab_enter_senvijegyzettomb(int line, int n) {
  return follow_list(kJegyzettomb, line, n);
}
int fgv_jogszab_enter_hatarido(int line, int n) { return follow_list(kHatarido, line, n); }
int fgv_jogszab_enter_papir(int line, int n) { return follow_list(kPapir, line, n); }
int fgv_jogszab_enter_cikk(int line, int n) { return follow_list(kCikk, line, n); }

int fgv_jogszab_enter_fog(int line, int n) {
  int w = active_text();
  if (w < 0) return -1;
  int slot = handle_to_mt(w);
  long name;
  int count, choice = 0, kind = 0;
  {
    EngwinPass p;
    name = xl_text_technikainame(slot, line);
    count = xl_fogalom_open(slot, line, n - 1, &choice, &kind);
  }
  if (count <= 0) {
    EngwinPass p;
    xl_fogalom_close();
    return 0;
  }
  int row = 0;
  if (choice == 1) {
    row = choose_row(fgv_keres_link, count);
    if (row < 0 || !app_frame->is_created(w)) {
      EngwinPass p;
      xl_fogalom_close();
      return 0;
    }
  }
  static fogalomstru rec;
  int read;
  {
    EngwinPass p;
    read = xl_fogalom_data(row, &rec);
    xl_fogalom_close();
  }
  if (read != 0) return -1;

  if (rec.picture) return picture_window(w, line, rec.target, false) < 0 ? -1 : 0;

  char path[XL_PATHMAX + 1] = "";
  char up[sizeof rec.target];
  upper(rec.target, up, sizeof up);
  switch (kind) {
    case 10:
    case 15:
      if (fetch(slot, rec.target, path) != 0) return -1;
      return started(outside_programs->start_excel(path), kExcelFailed);
    case 11:
      // An address the browser would read as one of its options is none.
      if (!rec.target[0] || rec.target[0] == '-') return -1;
      return started(outside_programs->start_browser(rec.target, nullptr, rec.target, 0),
                     kBrowserFailed);
    case 17:
      if (!rec.target[0]) break;
      if (fetch(slot, rec.target, path) != 0) return -1;
      return started(outside_programs->start_ww(path, 1), kWordFailed);
    case 30: {
      if (fetch(slot, rec.target, path) != 0) return -1;
      char* dollars = strstr(path, "$$$");
      if (!dollars) {
        // Not a file the handler can name for the reader: nothing opens.
        io_remove(path);
        return 0;
      }
      char pdf[XL_PATHMAX + 1];
      snprintf(pdf, sizeof pdf, "%s", path);
      memcpy(pdf + (dollars - path), "pdf", 3);
      if (io_rename(path, pdf) != 0) {
        io_remove(path);
        return -1;
      }
      return started(outside_programs->shell_exec(pdf, 0), nullptr);
    }
    case 21: {
      if (fetch(slot, rec.target, path) != 0) return -1;
      if (strstr(up, ".DOC")) return started(outside_programs->start_ww(path, 0), kWordFailed);
      if (strstr(up, ".BMP")) {
        char dir[XL_PATHMAX + 1], unique[64] = "", bmp[2 * XL_PATHMAX + 2];
        {
          EngwinPass p;
          snprintf(dir, sizeof dir, "%s", xl_dbase_tmpdir());
        }
        if (io_uniquenam(dir, unique, "bmp") != 0) {
          io_remove(path);
          return -1;
        }
        snprintf(bmp, sizeof bmp, "%s%s", dir, unique);
        if (io_rename(path, bmp) != 0) {
          io_remove(path);
          io_remove(bmp);
          return -1;
        }
        return started(outside_programs->shell_exec(bmp, 0), nullptr);
      }
      if (strstr(up, ".WM")) return picture_window(w, line, path, false) < 0 ? -1 : 0;
      io_remove(path);
      return 0;
    }
    case 32: return started(outside_programs->kelmominta(rec.target), nullptr);
    default: break;
  }
  LawLink k = {w,
               line,
               name,
               rec.target,
               rec.paraid,
               kind == 80 && rec.isid ? rec.id : nullptr,
               "fgv_jogszab_enter_fog",
               false,
               false,
               kind};
  return follow_law(k);
}

int fgv_jogszab_enter_pptlnk(int line, int n) {
  int w = active_text();
  if (w < 0) return -1;
  int slot = handle_to_mt(w);
  int count, choice = 0;
  {
    EngwinPass p;
    count = xl_kapocs_powerpoint_open(slot, line, n - 1, &choice);
  }
  if (count <= 0) {
    EngwinPass p;
    xl_kapocs_close();
    return 0;
  }
  int row = 0;
  if (choice == 1) {
    row = choose_row(fgv_keres_hatarido, count);
    if (row < 0 || !app_frame->is_created(w)) {
      EngwinPass p;
      xl_kapocs_close();
      return 0;
    }
  }
  kapocsstru rec;
  int read;
  {
    EngwinPass p;
    read = xl_kapocs_data(row, &rec);
    xl_kapocs_close();
  }
  char path[XL_PATHMAX + 1];
  if (read != 0 || fetch(slot, rec.file, path) != 0) return -1;
  return started(outside_programs->start_ppt(path), nullptr);
}

int fgv_jogszab_enter_xlslnk(int line, int) {
  int w = active_text();
  if (w < 0) return -1;
  int slot = handle_to_mt(w);
  char file[XL_PICTNAMELEN + 1] = "";
  {
    EngwinPass p;
    const char* markup = xl_text_para(slot, line);
    const char* q = markup ? strstr(markup, "@q") : nullptr;
    const char* end = q ? strchr(q + 2, '~') : nullptr;
    if (!end) return 0;
    size_t len = (size_t)(end - (q + 2));
    if (len >= sizeof file) len = sizeof file - 1;
    memcpy(file, q + 2, len);
    file[len] = 0;
  }
  if (!file[0]) return 0;
  char path[XL_PATHMAX + 1];
  if (fetch(slot, file, path) != 0) return -1;
  return started(outside_programs->start_excel(path), kExcelFailed);
}

int fgv_jogszab_enter_wmfpic(int line, int) {
  int w = active_text();
  if (w < 0) return -1;
  return picture_window(w, line, "", true) < 0 ? -1 : 0;
}
