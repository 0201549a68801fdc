// Application core: the comparison of two time states of the active law
// text (command 1033; see cmdhandlers.h). Relies on the engine's openers,
// time states, selections and comparison text, the engine-result checks,
// the time-state picker of the dialogs and the engine windows.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/engwin.h"
#include "common/messages.h"
#include "app/appservices.h"
#include "app/cmdcontext.h"
#include "app/cmdhandlers.h"
#include "common/engresult.h"
#include "dialogs/dlgresults.h"
#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"

extern const int cmdhandlers_compare_unit = 1;

using cmdh::active;
using cmdh::kind_of;
using cmdh::slot_of;

namespace {

// Another open law-text window of the same text from the same database.
int other_state(int a, const char* name) {
  EngwinPass p;
  int dbase = xl_list_get_dbaseno(a);
  for (int s = 0; s < xl_list_get_listmax(); s++) {
    if (s == a || xl_list_checkmt(s) != 0) continue;
    if (xl_list_get_dbaseno(s) != dbase) continue;
    if (!cmdh::exists(mt_to_handle(s, HK_JOGSZAB))) continue;
    if (strcasecmp(xl_text_textname(s), name) == 0) return s;
  }
  return -1;
}

void close_text(int slot) {
  EngwinPass p;
  xl_text_close(slot);
}

// The date text of a list up to its first "-".
void date_head(int slot, char* out, size_t size) {
  snprintf(out, size, "%s", xl_list_get_date(slot));
  char* dash = strchr(out, '-');
  if (dash) *dash = 0;
}

// Opens a second copy of text `a` and lets the user choose its time state;
// the copy's slot, -1 when the engine failed, -2 when the user cancelled
// (nothing left open).
int open_other_state(int a, const char* name) {
  int b;
  {
    EngwinPass p;
    b = xl_text_openreference(a, name);
  }
  if (ret_xl_text_openreference(b, 1) != 0) return -1;
  fgv_idogep_szovegvaltozascompare(WM_TIMEINT_SETMT, (unsigned)b, 0);
  if (app_boxes->run_dialog("TIMEINTDLG", fgv_idogep_szovegvaltozascompare, 1015) != 1) {
    close_text(b);
    return -2;
  }
  const tag_retstru_dlg_idogep_szovegvaltozas& d = retstru_dlg_idogep_szovegvaltozas;
  int r;
  {
    EngwinPass p;
    r = xl_text_setdate(b, (unsigned)d.from, (unsigned)d.to, d.index);
    if (r == 0) r = xl_text_reopen(b);
  }
  if (ret_xl_text_reopen(r) != 0) {
    close_text(b);
    return -1;
  }
  return b;
}

}  // namespace

int fgv_idm_szoveg_comparal() {
  int h = active();
  if (kind_of(h) != HK_JOGSZAB) return 0;
  int a = slot_of(h);
  char name[256];
  {
    EngwinPass p;
    snprintf(name, sizeof name, "%s", xl_text_textname(a));
  }
  if (!name[0]) return 0;

  int b = other_state(a, name);
  bool opened = false;
  if (b < 0) {
    int answer = app_boxes->box(
        "Hasonlítás",
        "Az aktuális jogszabálynak nincs másik időállapota megnyitva. Szeretne kiválasztani a "
        "hasonlításhoz egy időállapotot?",
        2);
    if (!cmdhandler_is_yes(answer)) return -1;
    b = open_other_state(a, name);
    if (b < 0) return b == -2 ? 0 : -1;
    opened = true;
  }
  // A copy opened here goes at every end where no comparison is shown.
  auto give_up = [&](int result) {
    if (opened) close_text(b);
    return result;
  };

  int ia, ib;
  {
    EngwinPass p;
    ia = xl_list_get_idogepcount(a);
    ib = xl_list_get_idogepcount(b);
  }
  if (ia < ib &&
      !cmdhandler_is_yes(app_boxes->box(
          "Figyelem", "Régebbi időállapotot az újabbhoz hasonlítjuk. Folytatjuk?", 2)))
    return give_up(0);
  // Deleted words are the older state's, inserted ones the newer's,
  // whichever of the two the user started from. The question and the
  // paragraphs compared follow the selection of the text the user started
  // from: the engine walks that text's selected paragraphs, or the newer
  // text's paragraphs when all are compared.
  const int older = ia < ib ? a : b, newer = ia < ib ? b : a;
  int selected;
  {
    EngwinPass p;
    selected = xl_text_selecount(a);
  }
  int all = 1;
  if (selected > 0) {
    int answer =
        app_boxes->box("Figyelem", "Csak a kijelölt sorokat akarja hasonlítani?", 4);
    if (cmdhandler_is_yes(answer)) all = 0;
    else if (answer != 12) return give_up(0);
  }

  char file[4096] = "";
  int r;
  {
    cmdh::LongOp op(nullptr);
    {
      EngwinPass p;
      if (all == 0 && a == older)
        r = xl_text_compare_older(older, newer, file, 0, xl_text_paracount(older), 0, 1);
      else
        r = xl_text_compare(older, newer, file, 0, xl_text_paracount(newer), all, 1);
    }
    op.end();
    if (r != 0) {
      app_boxes->box("Hasonlítási hiba", "A hasonlítás sikertelen", 1);
      return give_up(-1);
    }
  }

  // The older state's date first.
  char head_old[128], head_new[128], title[300];
  {
    EngwinPass p;
    date_head(older, head_old, sizeof head_old);
    date_head(newer, head_new, sizeof head_new);
  }
  snprintf(title, sizeof title, "%s / %s", head_old, head_new);
  give_up(0);
  int c;
  {
    EngwinPass p;
    c = xl_text_openfile(a, file, 1, title);
  }
  if (ret_xl_text_openfile(c) != 0) return -1;
  if (EngineCreateComparalWindow(c, mt_to_handle(c, HK_COMPARAL), "fgv_idm_szoveg_comparal") < 0 ||
      !cmdh::exists(mt_to_handle(c, HK_COMPARAL)))
    close_text(c);
  return 0;
}
