// Application core: the command handlers of law texts: their side windows,
// changed paragraphs, the time machine and bookmarks; and printing and export
// of any document window (see cmdhandlers.h). Relies on the engine's counts,
// time states and paragraph keys, the search subsystem's finders, the
// bookmark table, the option variables of printing, the usage log and the
// engine windows.
#include <cstdio>

#include "app/engwin.h"
#include "common/messages.h"
#include "app/appservices.h"
#include "app/appoptions.h"
#include "app/cmdcontext.h"
#include "app/cmdhandlers.h"
#include "common/engresult.h"
#include "common/funcreg.h"
#include "common/bookmark.h"
#include "dialogs/dlgresults.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_log.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "views/docwindow.h"

extern const int cmdhandlers_text_unit = 1;

using cmdh::active;
using cmdh::kind_of;
using cmdh::slot_of;

namespace {

struct SideWindow {
  int kind;
  // Opens the window (the kind's engine creation call).
  int (*create)(int slot, int handle, const char* tag);
  long (*count)(int slot);
  const char* empty;  // message for a text without any
  const char* tag;    // caller tag of a new window
  // The row that belongs to a paragraph (negative none); null: not placed.
  long (*row_of)(int slot, long para);
};

int side_window(const SideWindow& w) {
  int h = active();
  if (!docwindow_kind(kind_of(h)).has_side_windows()) return 0;
  int slot = slot_of(h);
  long n;
  {
    EngwinPass p;
    n = w.count(slot);
  }
  if (n <= 0) {
    cmdh::box(w.empty);
    return 0;
  }
  int side = mt_to_handle(slot, w.kind);
  if (cmdh::exists(side)) {
    app_frame->activate(side);
    return 0;
  }
  long line = cmd_windows->curline(h);
  if (w.create(slot, side, w.tag) < 0 || !cmdh::exists(side)) return 0;
  if (!w.row_of) return 0;
  long row;
  {
    EngwinPass p;
    row = w.row_of(slot, line);
  }
  if (row >= 0) cmd_windows->gotoline(side, row);
  return 0;
}

}  // namespace

// ---- Side windows ----

int fgv_idm_szoveg_alcimek() {
  static const SideWindow w = {HK_ALCIM, EngineCreateAlcimWindow, xl_text_alcimcount,
                               "A szöveg nem tartalmaz alcímeket.", "", xl_text_paraalcim};
  return side_window(w);
}

int fgv_idm_szoveg_labjegyzetek() {
  static const SideWindow w = {HK_LBJLST, EngineCreateLbjLstWindow, xl_text_lbjcount,
                               "A szöveg nem tartalmaz lábjegyzeteket.",
                               "fgv_idm_szoveg_labjegyzetek", xl_text_paralbj};
  return side_window(w);
}

int fgv_idm_szoveg_targyszavak() {
  static const SideWindow w = {HK_TARGYSZO, EngineCreateTargyszoWindow, xl_text_tszcount,
                               "A szöveg nem tartalmaz tárgyszavakat.", "", nullptr};
  return side_window(w);
}

// ---- Changed paragraphs ----

namespace {

int next_changed(long (*find)(int, long, long, int, int), int (*check)(long), const char* title) {
  int h = active();
  if (kind_of(h) != HK_JOGSZAB) return 0;
  int slot = slot_of(h);
  long line = cmd_windows->curline(h);
  long found;
  {
    cmdh::LongOp op(title);
    EngwinPass p;
    found = find(slot, line + 1, xl_text_paracount(slot), 1, 1);
  }
  if (check(found) != 0) return -1;
  cmd_windows->gotoline(h, found);
  return 0;
}

}  // namespace

int fgv_idm_szoveg_valtozas() {
  return next_changed(xl_find_nextmodify, ret_xl_find_nextmodify, "Változott bekezdés keresése");
}

int fgv_idm_szoveg_valtozo() {
  return next_changed(xl_find_nextketkez, ret_xl_find_nextketkez, "Változo bekezdés keresése");
}

// ---- Time machine ----

int fgv_idm_idogep_szovegvaltozas() {
  int a = active();
  int kind = kind_of(a);
  if (kind < HK_JOGSZAB || kind > HK_TARGYSZO) return 0;
  int slot = slot_of(a);
  int h = mt_to_handle(slot, HK_JOGSZAB);
  if (!cmdh::exists(h)) return 0;
  long line = cmd_windows->curline(h);
  const tag_retstru_dlg_idogep_szovegvaltozas& d = retstru_dlg_idogep_szovegvaltozas;
  long chain;
  int r, gazette;
  {
    EngwinPass p;
    chain = xl_text_lancolasiname(slot, line);
    r = xl_text_setdate(slot, (unsigned)d.from, (unsigned)d.to, d.index);
    if (r == 0) r = xl_text_reopen(slot);
    gazette = r == 0 ? xl_text_iskzl(slot) : 0;
  }
  if (ret_xl_text_reopen(r) != 0) return -1;
  if (gazette < 0) cmdh::box("A közlönyállapot nem elérhető.");

  cmd_windows->reload(h);
  // The paragraphs renumber with the state: the window's bookmarks go.
  delbookmarkhandle(h);
  static const int kSides[] = {HK_ALCIM, HK_LBJ, HK_LBJLST, HK_TARGYSZO};
  for (int k : kSides) {
    int side = mt_to_handle(slot, k);
    if (cmdh::exists(side)) cmd_windows->reload(side);
  }

  long para;
  {
    cmdh::LongOp op("Szövegpozíció visszaállítása");
    EngwinPass p;
    para = chain >= 0 ? xl_find_lancno(slot, chain, 1, 1) : 0;
  }
  cmd_windows->gotoline(h, para);
  app_frame->menus(HK_JOGSZAB, slot);
  return 0;
}

// ---- Bookmarks ----

int fgv_idm_szoveg_bookmark() {
  int h = active();
  if (kind_of(h) != HK_JOGSZAB) return 0;
  long line = cmd_windows->curline(h);
  if (isbookmark(h, line)) delbookmark(h, line);
  else addbookmark(h, line);
  cmd_windows->refresh(h);
  cmd_windows->gotoline(h, line);
  return 0;
}

int fgv_idm_szoveg_allbookmark() {
  const tag_retstru_dlg_szoveg_allbookmark& b = retstru_dlg_szoveg_allbookmark;
  // An entry outlives no window, but a stale record must not reach one.
  if (handle_to_tipus(b.handle) != HK_JOGSZAB || !cmdh::exists(b.handle)) return 0;
  app_frame->activate(b.handle);
  cmd_windows->gotoline(b.handle, b.para);
  return 0;
}

int fgv_idm_szoveg_lastbookmark() {
  int n = getbookmarkcount();
  if (n <= 0) return 0;
  tag_retstru_dlg_szoveg_allbookmark& b = retstru_dlg_szoveg_allbookmark;
  getbookmark(n - 1, &b.handle, &b.para);
  return fgv_idm_szoveg_allbookmark();
}

// ---- Printing ----

int fgv_idm_tavorin_nyomtat() {
  int h = active();
  if (kind_of(h) == 0) return 0;
  int range = 1, from = -1, to = -1;
  if (opcionyomtatas_oldalak == 1) {
    range = 2;
  } else if (opcionyomtatas_oldalak == 2) {
    from = opcionyomtatas_from;
    to = opcionyomtatas_to;
  }
  int parity = opcionyomtatas_parosparatlan + 1;
  int check = opcionyomtatas_checkoldalszam;
  int preview = opcionyomtatas_preview;
  if (docwindow_kind(kind_of(h)).prints_pages())
    cmd_windows->print(h, range, parity, check, from, to, opcionyomtatas_start, preview);
  else
    cmd_windows->print(h, 1, parity, check, -1, -1, -1, preview);
  return 0;
}

// ---- Export ----

namespace {

// All (1) or the selection (2) when lines are marked and the user says so;
// 0 when the user goes back.
int export_mode(bool marked, const char* question) {
  if (!marked) return 1;
  int b = app_boxes->box("Figyelem", question, 4);
  if (cmdhandler_is_yes(b)) return 2;
  if (b == 12) return 1;
  return 0;
}

}  // namespace

int fgv_idm_tavorin_export() {
  int h = active();
  const DocWindow& k = docwindow_kind(kind_of(h));
  const char* question = k.export_question();
  if (!question) {
    cmd_windows->clipboard(h, 1);
    return 0;
  }
  int slot = slot_of(h);
  char dno[16];
  bool marked;
  {
    EngwinPass p;
    marked = k.has_marked(slot);
    snprintf(dno, sizeof dno, "%d", xl_dbase_no(slot));
  }
  int mode = export_mode(marked, question);
  if (mode == 0) return -1;
  if (FuncReg.logswitch) {
    EngwinPass p;
    const char *what, *text;
    k.export_log(slot, mode == 2, &what, &text);
    writelogfile("wnd", "", what, dno, text, "", "", "", "", "");
  }
  cmd_windows->clipboard(h, mode);
  return 0;
}
