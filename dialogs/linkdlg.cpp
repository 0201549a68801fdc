// Dialogs: the link-target choice (see linkdlg.h).
#include "dialogs/linkdlg.h"

#include <cstdio>
#include <cstring>

#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/dlgservices.h"
#include "common/messages.h"
#include "engine/xl_attrib.h"
#include "engine/xl_lookup.h"
#include "search/xl_fogalom.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

namespace {

enum { kRowText = 300, kTitle = 512 };

// The engine list a procedure shows.
struct Family {
  int (*count)();
  char* (*str)(int n, char* out, int size);
  // The target file name of row n ("" when the row cannot be read).
  void (*file)(int n, char* out, int size);
  // When true, show_preview leaves the title field alone if no row is selected. When false it goes
  // on with the negative row; a record call that refuses it leaves the file name empty, which
  // clears the title.
  bool preview_needs_selection;
};

void fogalom_file(int n, char* out, int size) {
  // Static, so one record serves all calls; the target is copied out before the next call can
  // overwrite it.
  static fogalomstru rec;
  out[0] = 0;
  if (xl_fogalom_data(n, &rec) == 0) snprintf(out, (size_t)size, "%s", rec.target);
}

void kapocs_file(int n, char* out, int size) {
  kapocsstru rec;
  out[0] = 0;
  if (xl_kapocs_data(n, &rec) == 0) snprintf(out, (size_t)size, "%s", rec.file);
}

const Family kFogalom = {xl_fogalom_count, xl_fogalom_str, fogalom_file, true};
const Family kKapocs = {xl_kapocs_count, xl_kapocs_str, kapocs_file, false};

// The list of the window the link was followed in.
int active_list() {
  int h = dialog_app_services->active_window();
  // -1 stands for no usable window; linkdlg_preview turns a negative slot into an empty title.
  return h > 0 && handle_to_tipus(h) > 0 ? handle_to_mt(h) : -1;
}

void show_preview(int dlg, const Family& f) {
  int row = LB_GetSelIndex(dlg, IDC_LINK_LIST);
  if (row < 0 && f.preview_needs_selection) return;
  char file[XL_PICTNAMELEN + 1], title[kTitle] = "";
  f.file(row, file, sizeof file);
  linkdlg_preview(active_list(), file, title, sizeof title);
  ST_SetText(dlg, IDC_LINK_TITLE, title);
}

void choose(int dlg) {
  // The selection has to be read while the list box still exists, so this comes before
  // DestroyDialog.
  retstru_dlg_keres_link = LB_GetSelIndex(dlg, IDC_LINK_LIST);
  DestroyDialog(dlg, 1);
}

long procedure(const Family& f, unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = DLG_LINK;
  // The notification code sits in the upper 16 bits of lParam. For CN_VKEY the lower 16 carry the
  // key, where 13 (Enter) chooses the row just as a double click does.
  unsigned note = (unsigned)(lParam >> 16) & 0xFFFF;
  if (msg == WM_INITDIALOG) {
    WaitCursor wait;
    int n = f.count();
    for (int i = 0; i < n; i++) {
      char text[kRowText] = "";
      f.str(i, text, sizeof text);
      LB_AddItem(dlg, IDC_LINK_LIST, text);
    }
    // Select first, then preview: show_preview reads the selection back from the list box.
    if (n > 0) LB_SetSelIndex(dlg, IDC_LINK_LIST, 0);
    show_preview(dlg, f);
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  switch (wParam) {
    case IDC_LINK_LIST:
      if (note == CN_DBLCLK || (note == CN_VKEY && (lParam & 0xFFFF) == 13))
        choose(dlg);
      else if (note == CN_SELCHANGE)
        show_preview(dlg, f);
      return 0;
    case IDC_OK: choose(dlg); return 0;
    case IDC_CANCEL: DestroyDialog(dlg, 0); return 0;
    case IDC_HELP: ShowHelp(dlg); return 0;
    default: return 0;
  }
}

}  // namespace

void linkdlg_preview(int slot, const char* file, char* out, int size) {
  if (!out || size <= 0) return;
  out[0] = 0;
  if (slot < 0 || !file || !file[0]) return;
  int year = 0, kind = 0, order = -1;
  long number = 0;
  char ext[XL_EXTLEN + 1] = "";
  // Splits the file name into the year, number, extension, kind and order; all but the order go
  // into the title look-up.
  xl_fname2nummer(file, &year, &number, ext, &kind, &order);
  // A failed look-up may have left something in out, so it is emptied again.
  if (xl_cimmut_locatetitle(slot, year, number, ext, kind, out, size, 0) != 0) out[0] = 0;
}

long fgv_keres_link(unsigned msg, unsigned wParam, unsigned long lParam) {
  return procedure(kFogalom, msg, wParam, lParam);
}
long fgv_keres_kapocs(unsigned msg, unsigned wParam, unsigned long lParam) {
  return procedure(kKapocs, msg, wParam, lParam);
}
long fgv_keres_pelda(unsigned msg, unsigned wParam, unsigned long lParam) {
  // Examples and deadlines read the same xl_kapocs list as the clips; what it holds depends on
  // what was opened before the dialog ran.
  return procedure(kKapocs, msg, wParam, lParam);
}
long fgv_keres_hatarido(unsigned msg, unsigned wParam, unsigned long lParam) {
  return procedure(kKapocs, msg, wParam, lParam);
}
