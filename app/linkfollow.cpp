// Application core: cross references and the way back (see linkfollow.h).
// Relies on the engine's catalogue, reference opener and paragraph keys, the
// search subsystem's technical-number finder, the reference check with its
// messages, the engine windows, the undo stack and the menu refresh.
#include "app/linkfollow.h"

#include "app/appservices.h"
#include "app/menurefresh.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "common/messages.h"
#include "app/undostack.h"
#include "engine/xl_access.h"
#include "app/onlineoffer.h"
#include "app/searchopen.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_findnext.h"
#include "search/xl_findpara.h"
#include "views/forward.h"
#include "toolkit/statusline.h"

namespace {

// The paragraph of the text in `slot` with the technical name `name`;
// `fallback` when no paragraph carries it (the finder answers 0 both for
// "paragraph 0" and for "none").
long find_by_name(int slot, long name, long fallback) {
  EngwinPass p;
  long para = name >= 0 ? xl_find_techno(slot, name, 0, 0) : 0;
  if (para > 0) return para;
  if (name >= 0 && xl_text_technikainame(slot, 0) == name) return 0;
  long count = xl_text_paracount(slot);
  if (fallback < 0 || count <= 0) return 0;
  return fallback < count ? fallback : count - 1;
}

}  // namespace

int fgv_jogszab_enter_kerhiv(char* target, char* para) {
  if (!target || !*target) return -1;
  int source = app_frame->active();
  // A reference in a footnote window is one of the footnote's law text.
  if (handle_to_tipus(source) == HK_LBJ) source = mt_to_handle(handle_to_mt(source), HK_JOGSZAB);
  if (handle_to_tipus(source) != HK_JOGSZAB || !app_frame->is_created(source)) return -1;
  int slot = handle_to_mt(source);
  // A newer version on the online service is offered first; its download
  // takes over.
  int online;
  {
    EngwinPass p;
    online = xl_dbase_isonline(slot);
  }
  if (online == 1 && loadfromserver(target, para ? para : (char*)"", slot, 1) != 0) return 0;
  long line = cmd_windows->curline(source);
  long name;
  int refs;
  {
    EngwinPass p;
    name = xl_text_technikainame(slot, line);
    refs = xl_dbase_referencecount(slot);
  }

  // An open window of the target in one of the reference databases.
  int window = -1, tslot = -1;
  for (int k = 0; k < refs && window < 0; k++) {
    EngwinPass p;
    int dbase = xl_dbase_reference(slot, k);
    if (dbase < 0) continue;
    window = is_jogszab(target, dbase);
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
    if (ret_xl_text_openreference(opened, 1) != 0) return -1;
    tslot = EngineCreateJogszabWindow(opened, mt_to_handle(opened, HK_JOGSZAB), source,
                                      "fgv_jogszab_enter_kerhiv", 1, 1, 1);
    if (tslot < 0) {
      // No window came about: the list would be left without one.
      EngwinPass p;
      xl_text_close(opened);
      return 0;
    }
    window = mt_to_handle(tslot, HK_JOGSZAB);
  }

  if (para && *para) {
    app_boxes->abort_begin("Paragrafus keresése");
    long found;
    {
      EngwinPass p;
      found = cmd_windows->find_paragraf(tslot, para, 1, 1);
    }
    app_boxes->abort_end();
    // 0 is the finder's "no match": the window stays where it opened.
    if (found > 0) cmd_windows->gotoline(window, found);
  }

  addundoszoveg(source, (int)line, (int)name);
  menulst_frissit(HK_JOGSZAB, tslot);
  return 0;
}

int fgv_jogszab_enter_ikon(int line, int bit) {
  int w = app_frame->active();
  if (handle_to_tipus(w) != HK_JOGSZAB || !app_frame->is_created(w)) return 0;
  int slot = handle_to_mt(w);
  long first = cmd_windows->firstline(w);
  int r;
  {
    EngwinPass p;
    r = xl_text_includebontogat(slot, line, (unsigned long)(unsigned)bit);
  }
  // Nothing toggled: the window stays as it is.
  if (r != 0) return 0;
  cmd_windows->reload_text(w, 1);
  cmd_windows->repaint_all(HANDLE_DOCS_FIRST, HANDLE_DOCS_LAST);
  cmd_windows->gotoline(w, first);
  menulst_frissit(HK_JOGSZAB, slot);
  return 0;
}

int fgv_jogszab_enter_kommentarpic(int) { return 0; }
int fgv_jogszab_enter_indokolpic(int) { return 0; }

int fgv_idm_keres_linkback() {
  int handle = 0, line = 0, name = 0, changed = 0;
  int kind = getundo(&handle, &line, &name, &changed);
  if (kind == 0) return 0;
  // Entries leave with their window; one left behind leads nowhere.
  if (!app_frame->is_created(handle)) return 0;
  app_frame->activate(handle);
  int slot = handle_to_mt(handle);
  if (kind == 1 && !changed) cmd_windows->gotoline(handle, find_by_name(slot, name, line));
  menulst_frissit(HK_JOGSZAB, slot);
  return 0;
}
