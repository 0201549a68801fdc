// Application core: the dispatcher (see dispatch.h). A dialog whose template
// is missing answers "no dialog" and its handler is skipped, so every
// command id is routed and none can crash. Relies on the start-up, the
// message box, the dialog layer, the engine's catalogue and list table, the
// toolkit's window and menu calls, the external-document commands and the
// modules of the commands.
#include "app/dispatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/appservices.h"
#include "app/appoptions.h"
#include "app/cmdhandlers.h"
#include "common/inifile.h"
#include "common/marks.h"
#include "app/linkfollow.h"
#include "app/menurefresh.h"
#include "app/searchcmd.h"
#include "dialogs/comparedlg.h"
#include "dialogs/dbaseopen.h"
#include "dialogs/fulltext.h"
#include "dialogs/gazettedlg.h"
#include "dialogs/infodlg.h"
#include "dialogs/keyworddlg.h"
#include "dialogs/notesdlg.h"
#include "dialogs/noticedlg.h"
#include "dialogs/kzlinfodlg.h"
#include "dialogs/onlineopt.h"
#include "dialogs/oldszukit.h"
#include "dialogs/optdlg.h"
#include "dialogs/searchdlg.h"
#include "dialogs/topicdlg.h"
#include "dialogs/topictreedlg.h"
#include "online/online_client.h"
#include "online/qiro.h"
#include "online/update.h"
#include "common/engresult.h"
#include "app/dispatch_more.h"
#include "common/dlgbox.h"
#include "app/engwin.h"
#include "app/extdocs.h"
#include "app/usagelog.h"
#include "common/funcreg.h"
#include "app/htmlexport.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "search/xl_topiclist.h"
#include "app/startup.h"
#include "app/testlog.h"
#include "app/xmlexport.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_log.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_switch.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_state.h"
#include "online/online_requests.h"
#include "toolkit/extprog.h"
#include "views/forward.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"
#include "views/printdlg.h"

int fullflag = 0;
int onlineflag = 0;

namespace {

const char kNoSelection[] =
    "Nincs kijelölve egyetlen sor sem. A kijelölés a Shift+nyilak billentyűkkel, vagy az "
    "egérrel lehetséges.";

int active_handle() {
  int h = GetActiveChild();
  return h > 0 && handle_to_tipus(h) > 0 ? h : -1;
}
int active_kind() {
  int h = active_handle();
  return h < 0 ? 0 : handle_to_tipus(h);
}
int active_slot() {
  int h = active_handle();
  return h < 0 ? -1 : handle_to_mt(h);
}

void box(const char* text) { app_messagebox("Figyelem", text, 1); }

// Runs a dialog; its handler only on result 1.
void dialog_then(const char* name, int id, WndProcFn proc, int (*handler)()) {
  if (app_run_dialog(name, proc, id) == 1 && handler) handler();
}

void online_prologue() {
  onlineflag = Online_IsInit();
  Online_Init(0, (char*)gettmpdir());
}
void online_epilogue() {
  if (onlineflag == 0) online_requests->close();
}

bool is_db_16_or_18() {
  int dno = xl_dbase_no(active_slot());
  return dno == 16 || dno == 18;
}

void refresh_menus_for_active() {
  menulst_frissit(active_kind(), active_slot());
}

// The automatic-download watcher, asked as at start.
void ask_watcher() {
  char watch[4200];
  char centre[4096] = "";
  snprintf(watch, sizeof watch, "%sqirowatch.inix", gettmpdir());
  xl_qiro_figyel(watch, centre);
  if (centre[0]) show_autodl_center(centre);
}

long online_finished(unsigned step, unsigned long lParam) {
  if (step == 0 || lParam == 0) {
    if (argv_a) CloseAppl();
    online_requests->close();
    return 1;
  }
  char* block = (char*)lParam;
  char* file = block;
  char* params = block + ONLINE_PARAMS_OFFSET;
  int running = 0;
  switch (onlineloadtype) {
    case 0: running = fgv_online_jogszabload((int)step, params, file); break;
    case 1: running = online_requests->cimmutload((int)step, params, file); break;
    case 6: running = fgv_online_search((int)step, params, file); break;
    case 7: running = fgv_online_bmp((int)step, params, file); break;
    case 2: running = fgv_online_dbaseload((int)step, params, file, 1); break;
    case 3: running = fgv_online_dbaseload((int)step, params, file, 0); break;
    default: return 1;
  }
  if (running) return 1;
  switch (onlineloadtype) {
    case 2:
      if (onlineflag == 0) online_requests->close();
      if (argv_a) CloseAppl();
      break;
    case 3:
      if (onlineflag == 0) online_requests->close();
      break;
    default: online_requests->close(); break;
  }
  ask_watcher();
  return 1;
}

// Topic commands 1022 and 1023: the topics of the active list's database.
// From a centre window the database's title index is opened first, and
// closed again when there is no topic to load into it.
void topic_load(int id) {
  int kind = active_kind();
  if (kind == 0) return;
  int slot = active_slot();
  int opened = -1;
  if (kind == HK_CENTER) {
    int dt = xl_dbase_no2dt(xl_dbase_no(slot));
    int list = xl_cimmut_open(dt, 0);
    if (ret_xl_cimmut_open(list) != 0) return;
    opened = EngineCreateCimmutWindow(dt, list, mt_to_handle(list, HK_CIMMUTATO),
                                      "fgv_idm_dbase_open");
    if (opened < 0) {
      xl_cimmut_close(list);
      return;
    }
    slot = list;
  }
  int n = xl_topic_open(slot, id == 1023 ? 1 : 0);
  if ((id == 1022 && n <= 0) || (id == 1023 && n == 0)) {
    if (id == 1023)
      app_messagebox("Figyelem!", "Ehhez az adatbázishoz nincsen megjeleníthető szűkítés", 1);
    if (n >= 0) xl_topic_close();
    if (opened >= 0) MyDestroyWindow(opened);
    return;
  }
  if (n < 0) {
    if (opened >= 0) MyDestroyWindow(opened);
    return;
  }
  szukitdata = topicstru{};
  int loaded = app_run_dialog("LOADSZUKITDLG", fgv_cimmutato_topicload, 1005) == 1;
  if (loaded) {
    usagelog_dialog("DLG_CIMMUTATO_TOPICLOAD", nullptr);
    fgv_idm_cimmutato_topicload();
  }
  xl_topic_close();
  // Some of the publisher's topics come with a note on where their
  // guidance is published.
  if (loaded) szukitmessage_show(szukitdata.file);
}

// Opens a topic file as a new title index in its own window, combined by
// mode. 0, or -1 (the message was shown).
int topic_import(const char* path, int mode) {
  if (io_stat(path) != 0) {
    char text[4200];
    snprintf(text, sizeof text, "%s file megnyitása sikertelen.", path);
    app_messagebox("Kritikus hiba", text, 1);
    return -1;
  }
  int slot = xl_cimmut_import((char*)path, mode);
  if (ret_xl_cimmut_open(slot) != 0) return -1;
  int dt = xl_dbase_no2dt(xl_dbase_no(slot));
  if (EngineCreateCimmutWindow(dt, slot, mt_to_handle(slot, HK_CIMMUTATO), "fgv_idm_dbase_open") < 0)
    return -1;
  return 0;
}

// Exports the active title index (its selected rows only when asked) to the
// file the export dialog names, and hands it to the mail program when the
// dialog asked for that. Without a name the file gets a unique name in the
// temporary directory; a name without ".tvk" gets it (the name keeps its
// case: on this system case tells files apart).
void topic_export(int only_selected) {
  int slot = active_slot();
  if (active_kind() != HK_CIMMUTATO) return;
  if (only_selected && !cimmut_has_marked(slot)) {
    box(kNoSelection);
    return;
  }
  tag_retstru_dlg_cimmutato_topicexport& r = retstru_dlg_cimmutato_topicexport;
  if (app_run_dialog("EXPORTSZUKIT", fgv_cimmutato_topicexport, 1051) != 1) return;
  char file[sizeof r.path + 8];
  if (!r.path[0]) {
    const char* tmp = gettmpdir();
    char name[IO_NAMELEN];
    if (io_uniquenam(tmp, name, "tvk") != 0) return;
    snprintf(file, sizeof file, "%s%s", tmp, name);
  } else {
    snprintf(file, sizeof file, "%s", r.path);
    bool has_ext = false;
    for (const char* p = file; *p && !has_ext; p++)
      has_ext = strncasecmp(p, ".tvk", 4) == 0;
    if (!has_ext) strcat(file, ".tvk");
  }
  char title[XL_SZKTITLE];
  snprintf(title, sizeof title, "%s", r.name);
  if (xl_cimmut_export(slot, title, only_selected, file) != 0) return;
  if (r.sendmail) SendMail(r.mail, "szűkített címmutató", file);
}

// Saves the active title index back under the topic it was loaded from,
// without its selected rows.
void topic_resave() {
  if (active_kind() != HK_CIMMUTATO) return;
  int slot = active_slot();
  char name[XL_PATHMAX + 1] = "", title[XL_CAPTIONLEN] = "";
  if (xl_cimmut_szukitname(slot, name, title) != 0 || !name[0]) return;
  xl_cimmut_delete(slot);
  char stitle[XL_SZKTITLE];
  hl_strncpy(stitle, title, sizeof stitle - 1);
  xl_cimmut_save(slot, stitle, 0, name, 1);
  fgv_idm_tavorin_killsele();
  st_cimmut_ujratolt(active_handle());
}

// The wizard's steps: result 3 goes on, 4 goes back.
void wizard_step(int result, int next, int back) {
  if (result == 3 && next) PostWndMessage(WM_COMMAND, next, 0);
  if (result == 4 && back) PostWndMessage(WM_COMMAND, back, 0);
}

void exit_program() {
  if (argv_a || argv_s || argv_r) CloseAppl();
  if (app_messagebox("Figyelem", "Valóban kilép a programból?", 2) == 11) CloseAppl();
}

// Commands matched one by one. Answers 1 for a known id (or the command's
// own answer), -1 for an id not matched here.
long command(unsigned id, unsigned long lParam) {
  const int dvd = FuncReg.dvd;
  switch (id) {
    // Titles, topics and title-index lists.
    case 101:
    case 102: topic_export(id == 102 ? 1 : 0); return 1;
    case 103:
      if (app_run_dialog("IMPORTSZUKIT", fgv_cimmutato_topicimport, 1052) == 1)
        topic_import(retstru_dlg_cimmutato_topicimport.path, 1);
      return 1;
    case 10231:
      if (app_run_dialog("LOADSZUKITDLGEX", fgv_cimmutato_topicloadex, 1054) == 1 &&
          retstru_dlg_cimmutato_topicimport.path[0])
        topic_import(retstru_dlg_cimmutato_topicimport.path, retstru_dlg_cimmutato_topicimport.mode);
      return 1;
    case 1020:
    case 1021: {
      if (active_kind() == 0) return 1;
      if (id == 1021 && (active_kind() != HK_CIMMUTATO || !cimmut_has_marked(active_slot()))) {
        box(kNoSelection);
        return 1;
      }
      int n = xl_topic_open(active_slot(), 0);
      if (n < 0) return 1;
      fullflag = id == 1020 ? 1 : 0;
      app_run_dialog("SAVESZUKITDLG", fgv_cimmutato_topicsave, 1004);
      xl_topic_close();
      return 1;
    }
    case 10201:
    case 10211:
      if (id == 10211 && active_kind() != HK_CIMMUTATO) return 1;
      if (id == 10211 && !cimmut_has_marked(active_slot())) {
        box(kNoSelection);
        return 1;
      }
      retstru_dlg_cimmutato_topicexport.selectedonly = id == 10211 ? 1 : 0;
      app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, 1053);
      return 1;
    case 1022:
    case 1023: topic_load((int)id); return 1;
    case 1024:
      if (xl_topic_open(active_slot(), 0) >= 0) {
        app_run_dialog("DELETESZUKITDLG", fgv_cimmutato_topicdelete, 1006);
        xl_topic_close();
      }
      return 1;
    case 10245: app_run_dialog("DELETESZUKITDLGEX", fgv_cimmutato_topicdeleteex, 1063); return 1;
    case 10244: topic_resave(); return 1;
    case 10202:
      cimmutato_compare_reset(active_slot());
      PostWndMessage(WM_COMMAND, 10204, 0);
      return 1;
    case 10203: fgv_wintrel(WM_COMMAND, 10132, 10203); return 1;
    case 10204:
      wizard_step(app_run_dialog("CIMMUTCOMPARE_01", fgv_cimmutato_compare01, 1056), 10205, 0);
      return 1;
    case 10205:
      wizard_step(app_run_dialog("CIMMUTCOMPARE_02", fgv_cimmutato_compare02, 1057), 10206,
                  10204);
      return 1;
    case 10206:
      wizard_step(app_run_dialog("CIMMUTCOMPARE_03", fgv_cimmutato_compare03, 1058), 10207,
                  10205);
      return 1;
    case 10207:
      wizard_step(app_run_dialog("CIMMUTCOMPARE_04", fgv_cimmutato_compare04, 1059), 10208,
                  10206);
      return 1;
    case 10208: {
      int r = app_run_dialog("CIMMUTCOMPARE_05", fgv_cimmutato_compare05, 1060);
      if (r == 1) fgv_idm_cimmutato_compare();
      wizard_step(r, 0, 10207);
      return 1;
    }
    case 10595: return dispatch_related_titles();
    case 1025: fgv_idm_cimmutato_aktsele(); return 1;
    case 1026: fgv_idm_cimmutato_fullsele(); return 1;
    case 1027:
    case 1036: fgv_idm_tavorin_killsele(); return 1;
    case 1028:
      dialog_then("ZOOMTITLEDLG", 1003, fgv_cimmutato_szovegcim, fgv_idm_cimmutato_szovegcim);
      return 1;
    case 1029:
      if (quickview_handle != -1) {
        MyDestroyWindow(quickview_handle);
        xl_text_close(handle_to_mt(quickview_handle));
        quickview_handle = -1;
        MyCheckMenuItem(1029, 0);
        return 1;
      }
      return dispatch_quickview_open();
    case 1201: return dispatch_counts();
    case 1046: return kzlinfo_command();

    // Law texts and their side windows.
    case 1030: fgv_idm_szoveg_alcimek(); return 1;
    case 1031: fgv_idm_szoveg_labjegyzetek(); return 1;
    case 1032: fgv_idm_szoveg_targyszavak(); return 1;
    case 1033: fgv_idm_szoveg_comparal(); return 1;
    case 1034: fgv_idm_szoveg_aktsele(); return 1;
    case 1035: fgv_idm_szoveg_fullsele(); return 1;
    case 1037: fgv_idm_szoveg_valtozas(); return 1;
    case 10371: fgv_idm_szoveg_valtozo(); return 1;
    case 10333: fgv_idm_szoveg_grviz(); return 1;
    case 1038: {
      if (active_kind() != HK_JOGSZAB) return 1;
      int h = active_handle(), slot = active_slot(), para = 0;
      st_jogszab_kerdezaktiv(h, &para);
      if (para == 0) para = 1;
      // Notes belong to text paragraphs; the dialog itself checks the
      // text's technical name.
      if (xl_text_paraisinclude(slot, para) || xl_text_paraistbl(slot, para) ||
          xl_text_paraisBMP(slot, para, nullptr) || xl_text_paraisWMF(slot, para, nullptr)) {
        box("Ehhez a szöveghez technikai okok miatt nem fűzhető megjegyzés!");
        return 1;
      }
      app_run_dialog("COMMENTDLG", fgv_szoveg_megjegyzes, 1036);
      if (active_handle() > 0) st_jogszab_frissit(active_handle());
      return 1;
    }
    case 1039: {
      int r = app_run_dialog("ALLCOMMENT", fgv_szoveg_allmegjegyzes, 1036);
      // The list ends with 2 when the user cancels it: no failure to report.
      if (r == 1 && active_handle() > 0) st_jogszab_frissit(active_handle());
      else if (r != DLG_NONE && r != 1 && r != 2) box("Az adatbázis nem elérhető!");
      return 1;
    }
    case 1040:
      if (!dvd) fgv_idm_szoveg_bookmark();
      return 1;
    case 1041: fgv_idm_szoveg_lastbookmark(); return 1;
    case 1042:
      if (dvd) {
        fgv_wintrel(WM_COMMAND, 1039, 0);
        return 1;
      }
      dialog_then("BOOKMARK", 1042, fgv_szoveg_allbookmark, fgv_idm_szoveg_allbookmark);
      return 1;
    case 1043:
      dialog_then("TIMEINTDLG", 1015, fgv_idogep_szovegvaltozas, fgv_idm_idogep_szovegvaltozas);
      return 1;
    case 1044: app_run_dialog("JOGINFODLG", fgv_idogep_szoveginformacio, 1016); return 1;
    case 1045: app_run_dialog("PARAINFO", fgv_idogep_parainformacio, 1017); return 1;
    case 10299: fgv_idm_idogep_dateselect(); return 1;
    case 1012: {
      int kind = active_kind();
      if (kind == HK_JOGSZAB || kind == HK_COMPARAL) st_jogszab_clipboard2(active_handle(), 2);
      return 1;
    }
    case 1017: return dispatch_hit_index();
    case 10593: return dispatch_referred_texts();
    case 10591: fgv_idm_keres_linkback(); return 1;
    case 12011: return dispatch_text_name();

    // Databases, printing, export and leaving.
    case 1013:
      if (FuncReg.opendno != -1) {
        retstru_dlg_dbase_open = xl_dbase_no2dt(FuncReg.opendno);
        doc_openers->open_database();
      } else if (FuncReg.portalstem[0]) {
        dispatch_portal();
      } else if (app_run_dialog("SELECTDATABASEDLG", fgv_dbase_open, 1001) == 1) {
        usagelog_dialog("DLG_DBASE_OPEN", "%d", xl_dbase_dt2no(retstru_dlg_dbase_open));
        doc_openers->open_database();
      }
      return 1;
    case 1000:
      if (app_run_dialog("PRINTDLG", fgv_opcio_nyomtatas, 1033) == 1) {
        fgv_idm_opcio_nyomtatas();
        fgv_idm_tavorin_nyomtat();
      }
      refresh_menus_for_active();
      return 1;
    case 1001:
    case 1002: fgv_idm_tavorin_export(); return 1;
    case 1003: {
      if (FuncReg.progtype != 100) return 1;
      char name[8192] = "";
      char* tmp = (char*)gettmpdir();
      if (active_kind() == HK_JOGSZAB) {
        export_html(active_slot(), tmp, (char*)"", name, sizeof name);
        if (name[0]) StartBrowser(name, tmp, "HTML export szöveg", 1);
      } else if (active_kind() == HK_CIMMUTATO) {
        if (export_cimmut_html(active_slot(), tmp, name, sizeof name) == 0 && name[0])
          StartBrowser(name, tmp, "HTML export címmutató", 1);
      }
      return 1;
    }
    case 1004: {
      if (active_kind() != HK_JOGSZAB) return 1;
      char name[8192] = "";
      char* tmp = (char*)gettmpdir();
      export_xml(active_slot(), tmp, (char*)"", name, sizeof name);
      if (name[0]) StartBrowser(name, tmp, "XML", 1);
      return 1;
    }
    case 1009: exit_program(); return 1;

    // Searches.
    case 1051:
    case 10511:
      if (MyGetMenuState(1051) == 2) {
        box("Ehhez a kereséshez meg kell nyitnia egy adatbázist.");
        return 1;
      }
      return oldszukit_command();
    case 1052:
      if (app_run_dialog("SZUKITDLG", dvd ? fgv_keres_fulltextalldb : fgv_keres_fulltext1db,
                         1009) == 1) {
        usagelog_fulltext("DLG_KERES_FULLTEXT");
        if (dvd) {
          fgv_idm_keres_fulltext_mind();
          if (active_handle() > 0) st_frissit_mind(active_handle(), active_handle());
        } else {
          fgv_idm_keres_fulltext();
        }
      }
      return 1;
    case 1053:
      if (app_run_dialog("KOZLONYSZUKITDLG", fgv_keres_kozlony, 1010) == 1) {
        const tag_retstru_dlg_keres_kozlony& r = retstru_dlg_keres_kozlony;
        usagelog_dialog("DLG_KERES_KOZLONY", "%d@%d@%.16s@%.16s", r.kiadvany, r.ev, r.szam,
                        r.leiras);
        fgv_idm_keres_kozlony();
      }
      return 1;
    case 1054:
      if (app_run_dialog("FINDPARADLG", fgv_keres_para, 1014) == 1) {
        usagelog_dialog("DLG_KERES_PARA", "%.32s", retstru_dlg_keres_para.text);
        fgv_idm_keres_para();
      }
      return 1;
    case 1055: targyszo_command(); return 1;
    case 1056:
      if (app_run_dialog("FINDDLG", fgv_keres_szoveg, 1013) == 1) {
        const tag_retstru_dlg_keres_szoveg& r = retstru_dlg_keres_szoveg;
        char text[64];
        usagelog_narrow(r.text, text, sizeof text);
        usagelog_dialog("DLG_KERES_SZOVEG", "%s@%d@%d@%d", text, r.scope, r.fromstart,
                        r.wordmode);
        fgv_idm_keres_szoveg();
      }
      return 1;
    case 1057: fgv_idm_keres_kovetkezo(); return 1;
    case 1058: fgv_idm_keres_elozo(); return 1;
    case 1059:
      if (app_run_dialog("KAPCSOLATDLG", fgv_keres_kapcsolatok, 1008) == 1) {
        const tag_retstru_dlg_keres_kapcsolatok& r = retstru_dlg_keres_kapcsolatok;
        usagelog_dialog("DLG_KERES_KAPCSOLATOK", "%d@%d@%.4s@%c@%.16s", r.ev, r.szam, r.kiterj,
                        r.betu, r.para);
        fgv_idm_keres_kapcsolatok();
      }
      return 1;
    case 10594:
      dialog_then("KAPCSOLATDLG", 1008, fgv_keres_kapcsolatok, fgv_idm_keres_kapcsolatokfull);
      return 1;
    case 10596:
      dialog_then("KAPCSOLATDLG", 1008, fgv_keres_kapcsolatok,
                  fgv_idm_keres_kapcsolatokhatalyos);
      return 1;
    case 1202:
      if (app_run_dialog("ONLINESEARCH", fgv_keres_online, 1007) == 1) {
        fgv_idm_keres_online(active_slot());
        RefreshToolBar();
        st_frissit_mind(2000, 4799);
      }
      return 1;
    case 1600:
    case 1700:
      if (active_handle() < 0) return 1;
      dt_ugras = xl_list_get_dbaseno(active_slot());
      if (app_run_dialog("DIRECTDLG", fgv_keres_ugras, 1007) == 1) {
        RefreshToolBar();
        st_frissit_mind(2000, 4799);
        const tag_retstru_dlg_keres_ugras& r = retstru_dlg_keres_ugras;
        usagelog_dialog("DLG_KERES_UGRAS", "%d@%d@%.4s@%c@%.16s", r.ev, r.sorszam, r.kiterj,
                        r.betu, r.rovid);
        fgv_idm_keres_ugras(dt_ugras);
      }
      return 1;
    case 1699:
      if (app_run_dialog("DIRECTDLGDB", fgv_keres_ugrasdb, 1007) == 1)
        fgv_idm_keres_ugrasdb(dt_ugras);
      return 1;
    case 1007: return dispatch_open_centre_lines();

    // Options.
    case 1060: dialog_then("FONTDLG", 1026, fgv_opcio_font, fgv_idm_opcio_font); return 1;
    case 1061: dialog_then("COLORDLG", 1027, fgv_opcio_color, fgv_idm_opcio_color); return 1;
    case 1062: dialog_then("TOOLBARDLG", 1029, fgv_opcio_toolbar, fgv_idm_opcio_toolbar); return 1;
    case 1064:
    case 1065:
    case 1210:
    case 10682: {
      const char* name = id == 1064 ? "RENDSZEROPTIONSDLG"
                         : id == 1065 ? "SZOVEGOPTIONSDLG" : "PRINTINGOPTIONSDLG";
      int dlgid = id == 1064 ? 1031 : id == 1065 ? 1032 : 1035;
      WndProcFn proc = id == 1064 ? fgv_opcio_rendszer
                       : id == 1065 ? fgv_opcio_szoveg : fgv_opcio_nyomtatas_beallit;
      int (*handler)() = id == 1064 ? fgv_idm_opcio_rendszer
                         : id == 1065 ? fgv_idm_opcio_szoveg : fgv_idm_opcio_nyomtatas_beallit;
      int r = app_run_dialog(name, proc, dlgid);
      if (r == 1) handler();
      if (r != DLG_NONE) OptionsSaved = 0;
      return 1;
    }
    case 1066: PrinterSettingsDialog(0); return 1;
    case 1067: app_run_dialog("ONLINEOPTIONS", fgv_online_options, 1061); return 1;
    case 1069:
      option_store->save();
      SaveIniFile();
      OptionsSaved = 1;
      return 1;
    case 1211:
    case 10681:
      dialog_then("LAPBEALLITDLG", 1034, fgv_opcio_nyomtatas_oldal, fgv_idm_opcio_nyomtatas_oldal);
      return 1;
    case 10630: dialog_then("UJALLINCLUDEDLG", 1050, fgv_opcio_ujallinclude, fgv_idm_opcio_ujinclude); return 1;
    case 10631: dialog_then("DONTVENYINCLUDEDLG", 1020, fgv_opcio_dontveny, fgv_idm_opcio_dontveny); return 1;
    case 10632: dialog_then("APEHINCLUDEDLG", 1022, fgv_opcio_apeh, fgv_idm_opcio_apeh); return 1;
    case 10633: dialog_then("VERSENYINCLUDEDLG", 1021, fgv_opcio_verseny, fgv_idm_opcio_verseny); return 1;
    case 10634: dialog_then("BHINCLUDEDLG", 1024, fgv_opcio_bh, fgv_idm_opcio_bh); return 1;
    case 10635: dialog_then("SZKINCLUDEDLG", 1023, fgv_opcio_szk, fgv_idm_opcio_szk); return 1;
    case 10636: dialog_then("KOMMINCLUDEDLG", 1025, fgv_opcio_komm, fgv_idm_opcio_komm); return 1;
    case 10637: dialog_then("INDOKOLASINCLUDEDLG", 1049, fgv_opcio_indokol, fgv_idm_opcio_indokol); return 1;

    // Windows.
    case 1070: TileChildren(); return 1;
    case 1071: CascadeChildren(); return 1;
    case 1073:
      if (active_handle() > 0) MyDestroyWindow(active_handle());
      return 1;
    case 1074: NextMDIChild(); return 1;
    case 1075: PrevMDIChild(); return 1;
    case 1076:
      opcio_ablak_pult = !opcio_ablak_pult;
      if (opcio_ablak_pult) ShowOutlookBar();
      else HideOutlookBar();
      MyCheckMenuItem(1076, opcio_ablak_pult ? 8 : 0);
      return 1;
    case 1077:
      MyDestroyAllWindow();
      menulst_frissit(0, -1);
      return 1;

    // Online update.
    case 1008:
      online_prologue();
      fgv_idm_tavorin_telefonle();
      online_requests->close();
      return 1;
    case 1010:
    case 1011:
      online_prologue();
      if (id == 1010) fgv_idm_tavorin_szamla_reszletes();
      else fgv_idm_tavorin_szamla_egyenleg();
      online_epilogue();
      return 1;
    case 1014:
      online_prologue();
      // The unattended update logs in with the command line's credentials
      // instead of asking.
      if (argv_a) {
        xl_online_nopassword(0, username, password);
        xl_online_retrycount(0);
      }
      onlineloadtype = 2;
      if (is_db_16_or_18()) {
        // The machine goes on by itself for these two; the command only
        // starts it.
        onlineloadconttype = 2;
        // A machine that could not start sends no completion: an unattended
        // run would wait for it for ever.
        if (fgv_online_dbaseload(1, (char*)"", (char*)"", 1) == 0 && argv_a) CloseAppl();
        return 1;
      }
      if (fgv_online_dbaseload(1, (char*)"", (char*)"", 1) == 0) {
        if (argv_a) CloseAppl();
        online_epilogue();
      }
      return 1;
    case 1015:
      if (active_kind() != HK_CIMMUTATO || !cimmut_has_marked(active_slot())) {
        box("Nincs kijelölt sor!");
        return 1;
      }
      online_prologue();
      onlineloadtype = 3;
      if (fgv_online_dbaseload(1, (char*)"", (char*)"", 0) == 0) online_epilogue();
      return 1;
    case 1016:
      online_prologue();
      onlineloadtype = 1;
      if (is_db_16_or_18()) onlineloadconttype = 1;
      online_requests->cimmutload(1, (char*)"", (char*)"");
      return 1;
    case 1204:
      if (active_slot() >= 0 && xl_dbase_isonline(active_slot()))
        fgv_wintrel(WM_COMMAND,
                    active_kind() == HK_CIMMUTATO && cimmut_has_marked(active_slot())
                        ? 1015
                        : 1014,
                    0);
      return 1;
    case 10131:
    case 10132:
    case 10133:
      if (id == 10131) qiro_check_cimmut();
      else if (id == 10132) qiro_check_alldb();
      else qiro_check_text();
      refresh_menus_for_active();
      (void)lParam;
      return 1;

    // Help, information and favourites.
    case 1080: ShowHelp(800); return 1;
    case 1081: ShowHelp(809); return 1;
    case 1090: {
      int kind = active_kind();
      ShowHelp(kind >= 1 && kind <= 8 ? 800 + kind : 800);
      return 1;
    }
    case 1082: {
      bool eu = FuncReg.progtype == 106 ||
                (!dvd && active_slot() >= 0 && xl_dbase_no(active_slot()) == 49);
      app_run_dialog(eu ? "EUTIPDLG" : "TIPDLG", eu ? fgv_sugo_eutippek : fgv_sugo_tippek, 1002);
      return 1;
    }
    case 1083: app_run_dialog("PROGRAMINFO", fgv_sugo_program, 1037); return 1;
    case 1089: app_run_dialog("ADATBAZISINFO", fgv_sugo_adatbazis, 1038); return 1;
    case 1111: open_startpage(); return 1;
    case 1200: fgv_idm_kedvenc_hozzad(); return 1;
    case MENULST_MOREWINDOWS:
      app_run_dialog("ABLAKOKDLG", fgv_ablakok, MENULST_MOREWINDOWS);
      return 1;

    // External documents and web pages.
    case 1100: ShowHelpFile("", 0); return 1;
    case 1101: ShowHelpFile("", 0); return 1;
    case 1098: box("Ez a funkció csak a 32 bites Windows-os programból érhető el."); return 1;
    case 1102: box("A program csak Windows 95/98/NT/2000 operációs rendszereken működik!"); return 1;
    case 1105: box("Telepítse fel a szótárat a Tavorin Kodrix kiegészítő lemezről!"); return 1;

    // Accepted without action.
    case 0: case 1018: case 1047: case 1093: case 10031: case 10592: return 1;
  }
  if (extdoc_command(id)) return 1;
  return -1;
}

// Ids of the ranges computed at run time.
long command_range(unsigned id) {
  int count = xl_dbase_count();
  // The favourites' items; the rest of the range once meant for them is
  // accepted without action (1201, 1202, 1204, 1210 and 1211 are commands
  // of their own).
  if (id >= KEDVENC_MENU_BASE && id < KEDVENC_MENU_BASE + KEDVENC_ROWS - 1) {
    doc_openers->open_favourite((int)id - KEDVENC_MENU_BASE);
    return 1;
  }
  if (id == 1203 || (id >= 1205 && id <= 1209) || (id >= 1212 && id <= 1299)) return 1;
  if (id >= 1501 && (int)id <= 1500 + count) {
    doc_openers->reopen_titles((int)id - 1501);
    return 1;
  }
  if ((id >= 1601 && (int)id <= 1600 + count) || (id >= 1701 && (int)id <= 1700 + count)) {
    dt_ugras = (int)id - (id >= 1701 ? 1701 : 1601);
    if (app_run_dialog("DIRECTDLG", fgv_keres_ugras, 1007) == 1) fgv_idm_keres_ugras(dt_ugras);
    return 1;
  }
  if (id >= WINDOWMENU_FIRST && id <= WINDOWMENU_LAST) {
    SetActiveChild((int)id - 2000);
    return 1;
  }
  if (id >= 20000) return 1;
  return 0;
}

}  // namespace

long fgv_wintrel(unsigned message, unsigned wParam, unsigned long lParam) {
  dispatch_testlog(message, wParam);
  switch (message) {
    case WM_COMMAND: {
      // A command reaching us from an event loop inside an engine operation
      // would re-enter the engine.
      if (engwin_inpass()) return 0;
      int previous = GetLastCursor();
      if (previous != 2) MySetCursor(2);
      long r = command(wParam, lParam);
      if (r == -1) r = command_range(wParam);
      // The gazette command without a list or text leaves the normal cursor.
      if (r == -2 && wParam == 1046)
        MySetCursor(0);
      else if (previous != 2)
        MySetCursor(previous);
      return r;
    }
    case WM_APPL_INIT: {
      long r = fgv_wm_appl_init();
      testlog_frame();
      return r;
    }
    case WM_APPL_CREATE: return fgv_wm_appl_create() == -2 ? -2 : 1;
    case WM_APPL_CLOSE: return fgv_wm_appl_closerequest();
    case WM_APPL_DESTROY: return fgv_wm_appl_destroy();
    case WM_APPL_ONLINE:
      online_finished(wParam, lParam);
      return 1;
    case WM_APPL_STARTED: return fgv_wm_appl_started();
    case WM_APPL_1057: return 1;
  }
  return 0;
}
