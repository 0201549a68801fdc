// Application core: the search commands. The full-text search narrows the
// active title index (or a new one) by the dialog's topic, or makes a hit
// list over several databases; find next and previous move the active
// window to the next or previous hit of its search word or topic; the text
// search finds the first hit from the current line. Window calls go through
// the core's services (app/appservices.h) so that the tests can record them;
// what a kind's list scans and how its answer is checked, the kind's object
// tells (views/docwindow.h).
#include "app/searchcmd.h"
#include "common/cmdids.h"

#include <cstring>
#include <cwchar>

#include "app/appservices.h"
#include "app/engwin.h"
#include "common/messages.h"
#include "common/apptext.h"
#include "app/cmdcontext.h"
#include "app/cmdhandlers.h"
#include "common/engresult.h"
#include "common/funcreg.h"
#include "app/menurefresh.h"
#include "dialogs/fulltext_results.h"
#include "dialogs/searchdlg_results.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "search/xl_dbase_topic.h"
#include "search/xl_findnext.h"
#include "search/xl_findpara.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topic.h"
#include "toolkit/menu.h"
#include "views/docwindow.h"

using cmdh::active;
using cmdh::kind_of;
using cmdh::slot_of;

int msg = 0;

namespace {

const char kNoMatch[] = "A megadott keresési szempontoknak egyetlen jogszabály sem felel meg.";

int list_dbase(int slot) {
  liststru* l = xl_list_rec(slot);
  return l ? l->dbase : -1;
}

// One scan of the active window's list from `start` towards `stop` (forward:
// start .. stop-1; backward: start down to stop) and its check. The unit
// found, or -1 (nothing found, check failed, or a kind without a search).
long scan(const DocWindow& k, int slot, long start, long stop, bool forward, int selonly,
          bool words_only = false) {
  long r;
  DocWindow::ScanCheck check = nullptr;
  {
    EngwinPass p;
    r = k.scan(slot, start, stop, forward, selonly, words_only, &check);
  }
  if (!check) return -1;
  return check(r) == 0 && r >= 0 ? r : -1;
}

// Find next / previous in the active window (the list scans poll the abort
// button themselves; the status line shows their progress).
int step(bool forward) {
  int h = active();
  const DocWindow& k = docwindow_kind(kind_of(h));
  int slot = slot_of(h);
  long n = k.search_units(slot);
  if (n < 0) return 0;
  long cur = cmd_windows->curline(h);
  if (forward ? cur + 1 >= n : cur - 1 < 0) {
    // Nothing is left to scan beyond the last (before the first) line: the
    // user hears so, as after a scan that found nothing, unless the window
    // has nothing to look for.
    {
      EngwinPass p;
      if (k.looks_for_nothing(slot)) return 0;
    }
    if (forward)
      ret_xl_find_nextword(-1);
    else
      ret_xl_find_prevword(-1);
    return 0;
  }
  long r;
  {
    cmdh::LongOp op(nullptr);
    if (forward)
      r = scan(k, slot, cur + 1, n, true, 0);
    else
      r = scan(k, slot, cur - 1, 0, false, 0);
  }
  if (r >= 0 && r != cur) cmd_windows->gotoline(h, r);
  return 0;
}

}  // namespace

int fgv_idm_keres_szoveg() {
  const tag_retstru_dlg_keres_szoveg& d = retstru_dlg_keres_szoveg;
  int h = active();
  int kind = kind_of(h);
  const DocWindow& k = docwindow_kind(kind);
  int slot = slot_of(h);
  long n = k.search_units(slot);
  if (n < 0) return 0;
  wchar_t words[3][XL_HITWORDLEN];
  memset(words, 0, sizeof words);
  size_t len = 0;
  while (len < sizeof d.text / sizeof d.text[0] && d.text[len]) len++;
  wmemcpy(words[0], d.text, len < XL_HITWORDLEN - 1 ? len : XL_HITWORDLEN - 1);
  {
    EngwinPass p;
    // Word mode 0 is the dialog's first button, "Bárhol" (every word,
    // anywhere in the paragraph), 1 its "Egymás mellett" (the words as a
    // phrase); the engine's search type is the negated mode (1 anywhere, 0
    // side by side), so a fresh record searches anywhere. The patterns
    // compile when the words are set, so the type goes first.
    xl_text_searchtype(d.wordmode ? 0 : 1);
    xl_find_setword(slot, words);
  }
  long start = d.fromstart ? 0 : cmd_windows->curline(h);
  if (start < 0) start = 0;
  if (start >= n) return 0;
  long r;
  {
    cmdh::LongOp op(nullptr);
    r = scan(k, slot, start, n, true, k.searches_marked() && d.scope == 1 ? 1 : 0, true);
  }
  if (r < 0) return 0;
  cmd_windows->gotoline(h, r);
  cmd_windows->refresh(h);
  app_frame->menus(kind, slot);
  return 0;
}

int fgv_idm_keres_para() {
  int h = active();
  if (kind_of(h) != HK_JOGSZAB) return 0;
  int slot = slot_of(h);
  char text[sizeof retstru_dlg_keres_para.text + 1];
  memcpy(text, retstru_dlg_keres_para.text, sizeof retstru_dlg_keres_para.text);
  text[sizeof text - 1] = 0;
  long r;
  {
    cmdh::LongOp op("Paragrafus keresése");
    EngwinPass p;
    r = xl_find_paragraf(slot, text, 1, 1);
  }
  if (ret_xl_find_paragraf(r) != 0) return -1;
  cmd_windows->gotoline(h, r);
  return 0;
}

int fgv_idm_keres_fulltext() {
  const tag_retstru_dlg_keres_fulltext& d = retstru_dlg_keres_fulltext;
  int h = active();
  int kind = kind_of(h);
  if (kind != HK_CIMMUTATO && kind != HK_CENTER) return 0;
  int slot = slot_of(h);
  int dbase = list_dbase(slot);
  bool fresh = d.newwindow == 1 || kind == HK_CENTER;
  int list = slot;
  if (fresh) {
    {
      EngwinPass p;
      list = xl_cimmut_open(dbase, 0);
    }
    if (ret_xl_cimmut_open(list) != 0) return -1;
  }
  // Narrowing starts from the titles the active title index shows; the whole
  // database starts from every title.
  int source = d.scope == 0 && kind == HK_CIMMUTATO ? slot : -1;
  // The engine may rewrite the topic (folded words, issuer positions): it
  // works on a copy so that the dialog's next run still shows what was typed.
  beallitstru* topic = new beallitstru(d.topic);
  int r;
  {
    cmdh::LongOp op("Keresés az adatbázisban");
    EngwinPass p;
    r = xl_cimmut_topic(list, topic, source, d.negate == 1 ? 1 : 0, 1, 1, nullptr);
  }
  delete topic;
  if (ret_xl_cimmut_topic(r) != 0) {
    if (fresh) {
      EngwinPass p;
      xl_cimmut_close(list);
    } else {
      cmd_windows->reload(h);  // the engine left its start titles visible
    }
    return -1;
  }
  int wh = h;
  if (fresh) {
    wh = mt_to_handle(list, HK_CIMMUTATO);
    if (EngineCreateCimmutWindow(dbase, list, wh, "fgv_idm_keres_fulltext") < 0) {
      EngwinPass p;
      xl_cimmut_close(list);
      return -1;
    }
    app_frame->menus(HK_CIMMUTATO, list);
  } else {
    // The reload refreshes the menus of the active index itself.
    cmd_windows->reload(h);
  }
  if (xl_cimmut_paracount(list) <= 0) {
    cmdh::box(kNoMatch);
    MyEnableMenuItem(IDM_KOZLONYINFO, 2);
  }
  return 0;
}

int fgv_idm_keres_fulltext2() { return fgv_idm_keres_fulltext(); }

int fgv_idm_keres_fulltext_mind() {
  if (!FuncReg.dvd) return 0;
  tag_retstru_dlg_keres_fulltext& d = retstru_dlg_keres_fulltext;
  int count = d.dbcount < 0 ? 0 : d.dbcount > FULLTEXT_MAXDB - 1 ? FULLTEXT_MAXDB - 1 : d.dbcount;
  int dbases[FULLTEXT_MAXDB + 1];
  memcpy(dbases, d.dbases, sizeof(int) * (size_t)count);
  dbases[count] = -1;
  beallitstru* topic = new beallitstru(d.topic);
  int slot;
  {
    cmdh::LongOp op("Keresés az adatbázisban");
    EngwinPass p;
    slot = xl_dbase_topic(topic, dbases, 0, 1, 1, nullptr);
  }
  delete topic;
  if (slot < 0) {
    cmdh::box(kNoMatch);
    return 0;
  }
  {
    EngwinPass p;
    xl_find_settopic(slot, &d.topic);
  }
  int h = mt_to_handle(slot, HK_CENTER);
  if (EngineCreateCenterWindow(list_dbase(slot), slot, h, "fgv_idm_keres_fulltext_mind") < 0) {
    EngwinPass p;
    xl_center_close(slot);
    return -1;
  }
  char caption[64];
  apptext_cwi("Keresési eredmény", caption, sizeof caption);
  app_frame->set_caption(h, caption);
  app_frame->menus(HK_CENTER, slot);
  return 0;
}

int fgv_idm_keres_kovetkezo() {
  if (msg == 1) return 0;
  msg = 1;
  int r = step(true);
  msg = 0;
  return r;
}

int fgv_idm_keres_elozo() { return step(false); }
