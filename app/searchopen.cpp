// Application core: the search commands that open new windows from a
// dialog's designation of a law (gazette issue, subject keyword, relations,
// jump by number) and the online search. Window calls go through
// the core's services (app/appservices.h) so that the tests can record them.
#include "app/searchopen.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "common/apptext.h"
#include "common/progtype.h"
#include "app/appservices.h"
#include "app/cmdcontext.h"
#include "app/cmdhandlers.h"
#include "app/dispatch.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "app/onlineoffer.h"
#include "common/funcreg.h"
#include "dialogs/fulltext_results.h"
#include "dialogs/searchdlg_results.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "online/loaders.h"
#include "online/online_client.h"
#include "online/update.h"
#include "search/xl_dbase_topic.h"
#include "search/xl_findnext.h"
#include "search/xl_findpara.h"
#include "search/xl_hitmatch.h"

using cmdh::active;
using cmdh::slot_of;

namespace {

const char kNoRelations[] = "A megadott dokumentumhoz nincsenek kapcsolatok!";
const char kResult[] = "Keresési eredmény";

// The catalogue index of a list's database, -1 for no list.
int list_dbase(int slot) {
  liststru* l = slot < 0 ? nullptr : xl_list_rec(slot);
  return l && l->kind != XL_LIST_FREE ? l->dbase : -1;
}

// A dialog's fixed text field (not always terminated) as a C string.
void field(char* out, size_t room, const char* in, size_t len) {
  size_t n = 0;
  while (n < len && n + 1 < room && in[n]) {
    out[n] = in[n];
    n++;
  }
  out[n] = 0;
}

// The text file name of a designation (year, number, issuer code, kind
// letter); out holds XL_FNAMELEN bytes.
void designation(int year, long number, const char (&code)[4], char letter, char* out) {
  char ext[sizeof code + 1];
  field(ext, sizeof ext, code, sizeof code);
  EngwinPass p;
  xl_nummer2fname(year, number, ext, (unsigned char)letter, out);
}

void close_cimmut(int list) {
  EngwinPass p;
  xl_cimmut_close(list);
}
void close_text(int text) {
  EngwinPass p;
  xl_text_close(text);
}

// The active window's list, or a new title index of catalogue index
// `dbase` when the active list belongs to another database (*opened then
// 1). -1 when the title index could not be opened (the check has shown why).
int list_for(int dbase, bool* opened) {
  int slot = slot_of(active());
  *opened = false;
  if (slot >= 0 && list_dbase(slot) == dbase) return slot;
  int list;
  {
    EngwinPass p;
    list = xl_cimmut_open(dbase, 0);
  }
  if (ret_xl_cimmut_open(list) != 0) return -1;
  *opened = true;
  return list;
}

// The conversion table's rows up to the first empty one.
int conversion_rows() {
  int n = 0;
  while (n < KERHIV_ROWS && KerhivKonv[n][0][0]) n++;
  return n;
}
// A table text as a terminated C string.
const char* row_text(int row, int k, char* out, size_t room) {
  field(out, room, KerhivKonv[row][k], KERHIV_FIELD);
  return out;
}

// Opens the law `name` through `list` in a law-text window and, when
// `para` is given, moves it to that paragraph (in database 1 with the
// prefix of the table row that names the law: its third text when the name
// was `converted`, else its fourth). 0, or -1 when the text could not be
// opened or shown.
int open_at(int list, int dno, char* name, const char* para, bool converted, int firsthit) {
  int text;
  {
    EngwinPass p;
    text = xl_text_openkerhiv(list, name);
  }
  if (ret_xl_text_openkerhiv(text) != 0) return -1;
  int shown = EngineCreateJogszabWindow(text, mt_to_handle(text, HK_JOGSZAB), -1,
                                        "fgv_idm_keres_ugras", firsthit, 0, 0);
  if (shown < 0) {
    close_text(text);
    return -1;
  }
  if (!para[0]) return 0;
  char search[2 * KERHIV_FIELD + 64];
  snprintf(search, sizeof search, "%s", para);
  if (dno == 1) {
    int rows = conversion_rows();
    for (int r = 0; r < rows; r++) {
      char newname[KERHIV_FIELD + 1], prefix[KERHIV_FIELD + 1];
      if (strcasecmp(row_text(r, 1, newname, sizeof newname), name) != 0) continue;
      row_text(r, converted ? 2 : 3, prefix, sizeof prefix);
      snprintf(search, sizeof search, "%s %s", prefix, para);
      break;
    }
  }
  long found;
  {
    cmdh::LongOp op("Paragrafus keresése");
    EngwinPass p;
    found = xl_find_paragraf(shown, search, 1, 1);
  }
  if (ret_xl_find_paragraf(found) == 0)
    cmd_windows->gotoline(mt_to_handle(shown, HK_JOGSZAB), found);
  return 0;
}

// The file name of the jump dialog's law for catalogue index `dbase`: from
// the EU identifier when one was given (and the edition reads them), else
// from the designation. out holds XL_FNAMELEN bytes. True when the name
// came from the designation.
bool jump_name(int dbase, char* out) {
  const tag_retstru_dlg_keres_ugras& d = retstru_dlg_keres_ugras;
  char celex[sizeof d.celex + 1];
  field(celex, sizeof celex, d.celex, sizeof d.celex);
  bool eu_editions = !program_type_has(FuncReg.progtype, PT_NO_EU_IDENTIFIERS);
  if (celex[0] && eu_editions) {
    int row = -1;
    EngwinPass p;
    if (xl_celex2fname(dbase, celex, out, &row) != 0) out[0] = 0;
    return false;
  }
  designation(d.ev, d.sorszam, d.kiterj, d.betu, out);
  return true;
}

// Hit list of the documents related to the relations dialog's document over
// `dbases` (ended by -1; empty: every database) in a centre window.
int relations_over(const int* dbases, const char* tag) {
  const tag_retstru_dlg_keres_kapcsolatok& d = retstru_dlg_keres_kapcsolatok;
  char name[XL_FNAMELEN], para[sizeof d.para + 1];
  designation(d.ev, d.szam, d.kiterj, d.betu, name);
  field(para, sizeof para, d.para, sizeof d.para);
  char path[XL_PATHMAX + 1] = "", dir[XL_PATHMAX + 1] = "";
  int r;
  {
    EngwinPass p;
    r = xl_dbase_ctrlg(name, para, nullptr, dbases, 0, 0, nullptr, path, dir);
  }
  // The engine's result is that of its last narrowing; a failing database
  // does not spoil the others. Only a hit list that was not written or
  // cannot be read is a failure.
  int slot = -1;
  {
    EngwinPass p;
    if (path[0]) slot = xl_center_openfile(0, 2, path, "");
    // The list owns the search's folder of selections: its close removes
    // them.
    if (slot >= 0) hl_strncpy(xl_list[slot]->centerdir, dir, XL_PATHMAX);
  }
  if (slot < 0) {
    EngwinPass p;
    if (path[0]) io_remove(path);
    xl_center_dropdir(dir);
    ret_xl_cimmut_ctrlg(r < 0 ? r : -1);
    return -1;
  }
  {
    EngwinPass p;
    xl_find_settopic(slot, &retstru_dlg_keres_fulltext.topic);
  }
  int h = mt_to_handle(slot, HK_CENTER);
  if (EngineCreateCenterWindow(list_dbase(slot), slot, h, tag) < 0) {
    EngwinPass p;
    xl_center_close(slot);
    return -1;
  }
  char caption[64];
  apptext_cwi(kResult, caption, sizeof caption);
  app_frame->set_caption(h, caption);
  app_frame->menus(HK_CENTER, slot);
  return 0;
}

}  // namespace

int fgv_idm_keres_kozlony() {
  const tag_retstru_dlg_keres_kozlony& d = retstru_dlg_keres_kozlony;
  int dbase = list_dbase(slot_of(active()));
  if (dbase < 0) return 0;
  int list;
  {
    EngwinPass p;
    list = xl_cimmut_open(dbase, 0);
  }
  if (ret_xl_cimmut_open(list) != 0) return -1;
  char number[sizeof d.szam + 1], label[sizeof d.leiras + 1];
  field(number, sizeof number, d.szam, sizeof d.szam);
  field(label, sizeof label, d.leiras, sizeof d.leiras);
  int r;
  {
    EngwinPass p;
    r = xl_cimmut_kiadvanytopic(list, d.kiadvany, d.ev, number, label);
  }
  if (ret_xl_cimmut_kiadvanytopic(r) != 0 ||
      EngineCreateCimmutWindow(dbase, list, mt_to_handle(list, HK_CIMMUTATO),
                               "fgv_idm_keres_kozlony") < 0) {
    close_cimmut(list);
    return -1;
  }
  return 0;
}

int fgv_idm_keres_targyszavak() {
  const tag_retstru_dlg_keres_targyszavak& d = retstru_dlg_keres_targyszavak;
  int slot = slot_of(active());
  int dbase = list_dbase(slot);
  if (dbase < 0) return 0;
  char name[sizeof d.fname + 1], line[sizeof d.line + 1];
  field(name, sizeof name, d.fname, sizeof d.fname);
  field(line, sizeof line, d.line, sizeof d.line);
  int th = is_jogszab(name, dbase);
  int text;
  if (th > 0) {
    app_frame->activate(th);
    text = slot_of(th);
  } else {
    {
      EngwinPass p;
      text = xl_text_openkerhiv(slot, name);
    }
    if (ret_xl_text_openkerhiv(text) != 0) return -1;
    int shown = EngineCreateJogszabWindow(text, mt_to_handle(text, HK_JOGSZAB), -1,
                                          "fgv_idm_keres_targyszavak", 1, 0, 0);
    if (shown < 0) {
      close_text(text);
      return -1;
    }
    text = shown;
    th = mt_to_handle(shown, HK_JOGSZAB);
  }
  long word = -1;
  if (sscanf(line, "%ld", &word) != 1) word = -1;
  long r;
  {
    cmdh::LongOp op("Keresés a tárgyszavak szavai között");
    EngwinPass p;
    r = xl_find_targyszo(text, word, 0, 1, 1);
  }
  if (r >= 0) cmd_windows->gotoline(th, r);
  return 0;
}

int fgv_idm_keres_kapcsolatok() {
  const tag_retstru_dlg_keres_kapcsolatok& d = retstru_dlg_keres_kapcsolatok;
  int dbase = list_dbase(slot_of(active()));
  if (dbase < 0) return 0;
  int list;
  {
    EngwinPass p;
    list = xl_cimmut_open(dbase, 0);
  }
  if (ret_xl_cimmut_open(list) != 0) return -1;
  char name[XL_FNAMELEN], para[sizeof d.para + 1];
  designation(d.ev, d.szam, d.kiterj, d.betu, name);
  field(para, sizeof para, d.para, sizeof d.para);
  int r;
  long lines;
  {
    EngwinPass p;
    r = xl_cimmut_ctrlg(list, name, para, 0, 0, nullptr);
    lines = xl_cimmut_paracount(list);
  }
  if (ret_xl_cimmut_ctrlg(r) != 0) {
    close_cimmut(list);
    return -1;
  }
  if (lines <= 0) {
    close_cimmut(list);
    cmdh::box(kNoRelations);
    return -1;
  }
  if (EngineCreateCimmutWindow(dbase, list, mt_to_handle(list, HK_CIMMUTATO),
                               "fgv_idm_keres_kapcsolatok") < 0) {
    close_cimmut(list);
    return -1;
  }
  return 0;
}

int fgv_idm_keres_kapcsolatokfull() {
  const int all[] = {-1};
  return relations_over(all, "fgv_idm_keres_kapcsolatokfull");
}

int fgv_idm_keres_kapcsolatokhatalyos() {
  // Databases 1 and 49 to 58; those the installation lacks are left out (a
  // missing one must not end the list early, which would mean "all").
  int dbases[13];
  int n = 0;
  const int numbers[] = {1, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58};
  for (int no : numbers) {
    int dt = xl_dbase_no2dt(no);
    if (dt >= 0) dbases[n++] = dt;
  }
  if (n == 0) return 0;
  dbases[n] = -1;
  return relations_over(dbases, "fgv_idm_keres_kapcsolatokhatalyos");
}

int fgv_idm_keres_ugras(int dbase) {
  const tag_retstru_dlg_keres_ugras& d = retstru_dlg_keres_ugras;
  bool opened;
  int list = list_for(dbase, &opened);
  if (list < 0) return -1;
  auto done = [&](int result) {
    if (opened) close_cimmut(list);
    return result;
  };
  char para[sizeof d.rovid + 1];
  field(para, sizeof para, d.rovid, sizeof d.rovid);
  // Room for a new name of the conversion table.
  char name[KERHIV_FIELD + 1];
  if (xl_dbase_isonline(list) == 1) {
    designation(d.ev, d.sorszam, d.kiterj, d.betu, name);
    if (loadfromserver(name, para, list, 1) != 0) return done(0);
  }
  int dno = xl_dbase_dt2no(dbase);
  bool converted = false;
  if (jump_name(dbase, name) && dno == 1) {
    int rows = conversion_rows();
    for (int r = 0; r < rows; r++) {
      char old[KERHIV_FIELD + 1];
      if (strcasecmp(row_text(r, 0, old, sizeof old), name) != 0) continue;
      row_text(r, 1, old, sizeof old);
      snprintf(name, sizeof name, "%s", old);
      converted = true;
      break;
    }
  }
  return done(open_at(list, dno, name, para, converted, 0));
}

int fgv_idm_keres_ugrasdb(int dbase) {
  const tag_retstru_dlg_keres_ugras& d = retstru_dlg_keres_ugras;
  bool opened;
  int list = list_for(dbase, &opened);
  if (list < 0) return -1;
  auto done = [&](int result) {
    if (opened) close_cimmut(list);
    return result;
  };
  char para[sizeof d.rovid + 1];
  field(para, sizeof para, d.rovid, sizeof d.rovid);
  char name[XL_FNAMELEN];
  jump_name(dbase, name);
  if (xl_dbase_isonline(list) == 1) {
    int probe;
    {
      EngwinPass p;
      probe = xl_text_openkerhiv(list, name);
    }
    if (probe >= 0) {
      close_text(probe);
    } else {
      // Not here: the title index is shown and the text offered for
      // download into it.
      if (opened && EngineCreateCimmutWindow(dbase, list, mt_to_handle(list, HK_CIMMUTATO), "") >= 0)
        opened = false;
      if (loadfromserver(name, para, list, 1) == 0)
        cmdh::box("Az aktuális adatbázisban nem szerepel a megadott jogszabály!");
      return done(0);
    }
  }
  // The name is never converted here: the prefix of database 1 is always
  // the fourth text of a matching row.
  return done(open_at(list, xl_dbase_dt2no(dbase), name, para, false, 1));
}

int fgv_idm_keres_online(int slot) {
  onlineflag = Online_IsInit();
  Online_Init(online_requests->appl(), xl_dbase_tmpdir());
  onlineloadtype = 6;
  onlineload_mt = slot;
  char none[1] = "";
  // A chain that could not start leaves the client as it found it.
  if (fgv_online_search(1, none, none) == 0 && onlineflag == 0) online_requests->close();
  return 0;
}
