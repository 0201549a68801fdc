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
#include "common/cmdids.h"
#include "common/progtype.h"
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
#include "app/windowcmds.h"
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
#include "engine/xl_comment.h"
#include "engine/xl_log.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_switch.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_state.h"
#include "online/online_requests.h"
#include "toolkit/extprog.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"
#include "views/printdlg.h"

// Turns window messages into actions. fgv_wintrel receives a message and, for WM_COMMAND, looks
// the id up in the route tables, then among the external-document commands, then in the id ranges
// worked out at run time. A route is a function, a dialog whose handler runs on result 1, a
// handler alone, or nothing. The functions find their target through the active window's handle,
// kind and slot. An online load spans several messages: a command sets onlineloadtype and starts
// step 1, and online_finished hands each later WM_APPL_ONLINE to the loader of that type until it
// answers 0.
int fullflag = 0;
// What Online_IsInit answered when the last online_prologue ran. With 0 the command opened the
// session itself and has to close it; otherwise the session was there before and may be left open.
int onlineflag = 0;

namespace {

const char kNoSelection[] =
    "Nincs kijelölve egyetlen sor sem. A kijelölés a Shift+nyilak billentyűkkel, vagy az "
    "egérrel lehetséges.";

// Gives -1 both when no window is active and when the active one has no kind, so a caller sees
// either a positive handle or -1, and 0 does not occur.
int active_handle() {
  int h = app_frame->active();
  return h > 0 && handle_to_tipus(h) > 0 ? h : -1;
}
// Kind 0 stands for "no window". It cannot clash with a real kind, because active_handle lets
// through only handles whose kind is above 0.
int active_kind() {
  int h = active_handle();
  return h < 0 ? 0 : handle_to_tipus(h);
}
// Slot 0 is a possible answer, so "no window" has to be tested as a negative slot, not as a zero
// one.
int active_slot() {
  int h = active_handle();
  return h < 0 ? -1 : handle_to_mt(h);
}

void box(const char* text) { app_messagebox("Figyelem", text, 1); }

// Runs a dialog; its handler only on result 1.
void dialog_then(const char* name, int id, WndProcFn proc, int (*handler)()) {
  if (app_run_dialog(name, proc, id) == 1 && handler) handler();
}

// The state is read before Online_Init, so that onlineflag tells what this command found and not
// what it is about to make. Each call overwrites the flag, so one prologue belongs to one running
// command.
void online_prologue() {
  onlineflag = Online_IsInit();
  Online_Init(0, (char*)gettmpdir());
}
// Undoes the matching prologue: a session that was already up before it stays open.
void online_epilogue() {
  if (onlineflag == 0) online_requests->close();
}

// The two database numbers for which the updates below also set onlineloadconttype.
bool is_db_16_or_18() {
  int dno = xl_dbase_no(active_slot());
  return dno == 16 || dno == 18;
}

// With no window active this passes kind 0 and slot -1, the same pair the close-all command gives.
void refresh_menus_for_active() {
  menulst_frissit(active_kind(), active_slot());
}

// The automatic-download watcher, asked as at start.
void ask_watcher() {
  char watch[4200];
  char centre[4096] = "";
  // The directory and the name are joined without a separator, so gettmpdir has to end with one;
  // topic_export relies on the same.
  snprintf(watch, sizeof watch, "%sqirowatch.inix", gettmpdir());
  // centre starts empty and is shown only if the watcher puts a name into it.
  xl_qiro_figyel(watch, centre);
  if (centre[0]) show_autodl_center(centre);
}

// Carries a running load one step further. The loader gets the step, the parameters and the file.
// A non-zero answer means that more messages will come; on 0 the session is wound up according to
// the load's type and the watcher is asked.
long online_finished(unsigned step, unsigned long lParam) {
  // Step 0 or a missing block ends the operation whatever its type. The session is then closed
  // without a look at onlineflag, and a run with /A leaves the program.
  if (step == 0 || lParam == 0) {
    online_update_ended();
    if (argv_a) CloseAppl();
    online_requests->close();
    return 1;
  }
  // One block carries two texts, the file name at its start and the parameters at
  // ONLINE_PARAMS_OFFSET, which is why a null block has to be turned away above.
  char* block = (char*)lParam;
  char* file = block;
  char* params = block + ONLINE_PARAMS_OFFSET;
  int running = 0;
  // The type was set by the command that started the load: 1 by update_titles, 2 by
  // update_outdated, 3 by update_selected. The last argument of fgv_online_dbaseload must repeat
  // what the starting command gave, 1 for type 2 and 0 for type 3. An unknown type returns with
  // the session untouched.
  switch (onlineloadtype) {
    case 0: running = fgv_online_jogszabload((int)step, params, file); break;
    case 1: running = online_requests->cimmutload((int)step, params, file); break;
    case 6: running = fgv_online_search((int)step, params, file); break;
    case 7: running = fgv_online_bmp((int)step, params, file); break;
    case 2: running = fgv_online_dbaseload((int)step, params, file, 1); break;
    case 3: running = fgv_online_dbaseload((int)step, params, file, 0); break;
    default: return 1;
  }
  // While the loader is still running the session must stay open and the watcher is not asked yet.
  if (running) return 1;
  // Types 2 and 3 respect a session that was open before their prologue; the other loads close it
  // in every case. Only type 2 can end an unattended run here.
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

// The topic load and add commands: the topics of the active list's database.
// From a centre window the database's title index is opened first, and
// closed again when there is no topic to load into it.
void topic_load(int id) {
  // The topic list from xl_topic_open stays open across the dialog, and every way out after a
  // count of 0 or more closes it. `opened` holds the title window made for a centre window, or -1,
  // so that the early exits can take it away again.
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
    // The new list has no window, so it is closed by hand. Once the window exists, the later exits
    // undo the opening by destroying the window instead.
    if (opened < 0) {
      xl_cimmut_close(list);
      return;
    }
    slot = list;
  }
  int n = xl_topic_open(slot, id == IDM_CIMMUTATO_TOPICADD ? 1 : 0);
  // Loading needs at least one topic, so 0 and a failure both stop it here. Adding stops here only
  // at exactly 0, with a box; its negative counts go to the next test. With n = 0 the topic list
  // is open and gets closed, with n = -1 there is none to close.
  if ((id == IDM_CIMMUTATO_TOPICLOAD && n <= 0) || (id == IDM_CIMMUTATO_TOPICADD && n == 0)) {
    if (id == IDM_CIMMUTATO_TOPICADD)
      app_messagebox("Figyelem!", "Ehhez az adatbázishoz nincsen megjeleníthető szűkítés", 1);
    if (n >= 0) xl_topic_close();
    if (opened >= 0) app_frame->destroy(opened);
    return;
  }
  if (n < 0) {
    if (opened >= 0) app_frame->destroy(opened);
    return;
  }
  // Cleared so that an earlier choice cannot be taken for this one; the note at the end reads its
  // file field.
  szukitdata = topicstru{};
  int loaded = app_run_dialog("LOADSZUKITDLG", fgv_cimmutato_topicload, DLG_TOPICLOAD) == 1;
  if (loaded) {
    usagelog_dialog("DLG_CIMMUTATO_TOPICLOAD", nullptr);
    fgv_idm_cimmutato_topicload();
  }
  // Pairs with the xl_topic_open above, and runs whether the dialog was accepted or not. It waits
  // until the handler is done, so that the handler still finds the topics open.
  xl_topic_close();
  // Some of the publisher's topics come with a note on where their
  // guidance is published.
  if (loaded) szukitmessage_show(szukitdata.file);
}

// Opens a topic file as a new title index in its own window, combined by
// mode. 0, or -1 (the message was shown).
int topic_import(const char* path, int mode) {
  // io_stat answers 0 for a file it can find. Asking first lets the box name the path, before the
  // engine tries to read it.
  if (io_stat(path) != 0) {
    char text[4200];
    snprintf(text, sizeof text, "%s file megnyitása sikertelen.", path);
    app_messagebox("Kritikus hiba", text, 1);
    return -1;
  }
  // The import gives a list slot that ret_xl_cimmut_open judges in the same way as one from
  // xl_cimmut_open: anything but 0 is a failure.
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
  // Tested before the dialog, so that the user is not asked to name a file for an export without
  // rows.
  if (only_selected && !cimmut_has_marked(slot)) {
    box(kNoSelection);
    return;
  }
  tag_retstru_dlg_cimmutato_topicexport& r = retstru_dlg_cimmutato_topicexport;
  if (app_run_dialog("EXPORTSZUKIT", fgv_cimmutato_topicexport, DLG_TOPICEXPORT) != 1) return;
  // The eight extra bytes leave room for ".tvk" and the closing zero even when the path field is
  // full, since the append below has no length check of its own.
  char file[sizeof r.path + 8];
  if (!r.path[0]) {
    const char* tmp = gettmpdir();
    char name[IO_NAMELEN];
    if (io_uniquenam(tmp, name, "tvk") != 0) return;
    snprintf(file, sizeof file, "%s%s", tmp, name);
  } else {
    snprintf(file, sizeof file, "%s", r.path);
    bool has_ext = false;
    // Case is ignored in this test, so "list.TVK" stays as it was typed, while "list" becomes
    // "list.tvk".
    for (const char* p = file; *p && !has_ext; p++)
      has_ext = strncasecmp(p, ".tvk", 4) == 0;
    if (!has_ext) strcat(file, ".tvk");
  }
  // A longer name is cut to XL_SZKTITLE - 1 characters, the size of title the engine's topics work
  // with here.
  char title[XL_SZKTITLE];
  snprintf(title, sizeof title, "%s", r.name);
  // Mail is sent only after the file was written; a failed export ends the command before that.
  if (xl_cimmut_export(slot, title, only_selected, file) != 0) return;
  if (r.sendmail) SendMail(r.mail, "szűkített címmutató", file);
}

// Saves the active title index back under the topic it was loaded from,
// without its selected rows.
void topic_resave() {
  if (active_kind() != HK_CIMMUTATO) return;
  int slot = active_slot();
  char name[XL_PATHMAX + 1] = "", title[XL_CAPTIONLEN] = "";
  // An index that carries no topic name has nothing to be saved back to, so the command ends
  // before any row is deleted.
  if (xl_cimmut_szukitname(slot, name, title) != 0 || !name[0]) return;
  // The order matters: the selected rows go first, so that the save writes what remains. Then the
  // selection is cleared, and the window is reloaded last to show the shortened list.
  xl_cimmut_delete(slot);
  char stitle[XL_SZKTITLE];
  hl_strncpy(stitle, title, sizeof stitle - 1);
  xl_cimmut_save(slot, stitle, 0, name, 1);
  fgv_idm_tavorin_killsele();
  cmd_windows->reload(active_handle());
}

// The wizard's steps: result 3 goes on, 4 goes back.
void wizard_step(int result, int next, int back) {
  // The next page is posted as a new command, not run from here, so that this page's command can
  // return first and the pages do not nest. A step of 0 means that there is no page on that side.
  if (result == 3 && next) PostWndMessage(WM_COMMAND, next, 0);
  if (result == 4 && back) PostWndMessage(WM_COMMAND, back, 0);
}

void exit_program() {
  // A run started with one of these switches calls CloseAppl ahead of the question. In the box the
  // answer 11 is yes; any other answer keeps the program running.
  if (argv_a || argv_s || argv_r) CloseAppl();
  if (app_messagebox("Figyelem", "Valóban kilép a programból?", 2) == 11) CloseAppl();
}

// ---- The command tables ----
//
// One row per command id: a function run with the id, or a dialog run first
// (its handler only when the dialog ends with OK), or a handler alone, or
// nothing (accepted without action). Every row answers 1 unless its
// function answers otherwise.
struct Route {
  unsigned id;
  // When set, it decides alone and the fields below are not looked at. It must not answer -1 for a
  // command it has handled: fgv_wintrel takes -1 as "unknown id" and tries the ranges as well.
  long (*run)(unsigned id);
  const char* dialog;
  int dialog_id;
  WndProcFn proc;
  // After a dialog it runs only on result 1, without a dialog it runs at once. Its own answer is
  // dropped.
  int (*then)();
};

// This and the next three functions build one shape of row each and set the fields that shape does
// not use to null, because run_route chooses by which pointers are set.
constexpr Route call(unsigned id, long (*run)(unsigned)) {
  return {id, run, nullptr, 0, nullptr, nullptr};
}
constexpr Route handler(unsigned id, int (*then)()) {
  return {id, nullptr, nullptr, 0, nullptr, then};
}
// Without a handler the dialog is merely shown and its result has no effect here.
constexpr Route dialog(unsigned id, const char* name, int dialog_id, WndProcFn proc,
                       int (*then)() = nullptr) {
  return {id, nullptr, name, dialog_id, proc, then};
}
constexpr Route accept(unsigned id) { return {id, nullptr, nullptr, 0, nullptr, nullptr}; }

// Looks at run first, then dialog, then then. A cancelled or missing dialog still gives 1, so the
// id counts as handled and is not tried against the ranges.
long run_route(const Route& r) {
  if (r.run) return r.run(r.id);
  if (r.dialog) {
    dialog_then(r.dialog, r.dialog_id, r.proc, r.then);
  } else if (r.then) {
    r.then();
  }
  return 1;
}

// The wizard's page of each step, the step after it and the one before.
struct WizardStep {
  unsigned id;
  const char* dialog;
  int dialog_id;
  WndProcFn proc;
  // Command ids, with 0 for "no such page". A zero in next also marks the page whose OK runs the
  // comparison.
  unsigned next, back;
};
// The pages are chained by their ids, so a page put in between needs both neighbours changed, and
// a row in kTitleRoutes that leads its id to compare_step.
const WizardStep kCompareSteps[] = {
    {IDM_CIMMUTATO_COMPARE01, "CIMMUTCOMPARE_01", DLG_COMPARE01, fgv_cimmutato_compare01,
     IDM_CIMMUTATO_COMPARE02, 0},
    {IDM_CIMMUTATO_COMPARE02, "CIMMUTCOMPARE_02", DLG_COMPARE02, fgv_cimmutato_compare02,
     IDM_CIMMUTATO_COMPARE03, IDM_CIMMUTATO_COMPARE01},
    {IDM_CIMMUTATO_COMPARE03, "CIMMUTCOMPARE_03", DLG_COMPARE03, fgv_cimmutato_compare03,
     IDM_CIMMUTATO_COMPARE04, IDM_CIMMUTATO_COMPARE02},
    {IDM_CIMMUTATO_COMPARE04, "CIMMUTCOMPARE_04", DLG_COMPARE04, fgv_cimmutato_compare04,
     IDM_CIMMUTATO_COMPARE05, IDM_CIMMUTATO_COMPARE03},
    {IDM_CIMMUTATO_COMPARE05, "CIMMUTCOMPARE_05", DLG_COMPARE05, fgv_cimmutato_compare05, 0,
     IDM_CIMMUTATO_COMPARE04},
};

// Shows the page that belongs to the id and acts on its result. On page 03, for example, result 3
// posts COMPARE04 and result 4 posts COMPARE02; result 1 does something only on page 05, whose
// next is 0. Any other result ends the wizard.
long compare_step(unsigned id) {
  for (const WizardStep& s : kCompareSteps) {
    if (s.id != id) continue;
    int r = app_run_dialog(s.dialog, s.proc, s.dialog_id);
    // The last page's OK runs the comparison.
    if (r == 1 && !s.next) fgv_idm_cimmutato_compare();
    wizard_step(r, (int)s.next, (int)s.back);
  }
  return 1;
}

// Titles, topics and title-index lists.

long topic_save(unsigned id) {
  if (active_kind() == 0) return 1;
  // The order of the tests keeps cimmut_has_marked to title indexes; a window of another kind gets
  // the same box as an index without marked rows.
  if (id == IDM_CIMMUTATO_TOPICSAVE_SELE &&
      (active_kind() != HK_CIMMUTATO || !cimmut_has_marked(active_slot()))) {
    box(kNoSelection);
    return 1;
  }
  // The topics must be open while the dialog runs. A negative count means there is nothing to
  // close, so this exit skips xl_topic_close.
  int n = xl_topic_open(active_slot(), 0);
  if (n < 0) return 1;
  // Set before the dialog starts, because the dialog can ask for it through topic_save_all: 1 for
  // the whole list, 0 for the selected rows.
  fullflag = id == IDM_CIMMUTATO_TOPICSAVE ? 1 : 0;
  app_run_dialog("SAVESZUKITDLG", fgv_cimmutato_topicsave, DLG_TOPICSAVE);
  xl_topic_close();
  return 1;
}

long topic_save_ex(unsigned id) {
  const bool selected = id == IDM_CIMMUTATO_TOPICSAVEEX_SELE;
  // Another kind of window is passed over in silence here, while topic_save shows its box for it.
  if (selected && active_kind() != HK_CIMMUTATO) return 1;
  if (selected && !cimmut_has_marked(active_slot())) {
    box(kNoSelection);
    return 1;
  }
  // The choice between all and selected rows travels in the export dialog's record, so it has to
  // be written on each call, also as 0, or the last value would remain.
  retstru_dlg_cimmutato_topicexport.selectedonly = selected ? 1 : 0;
  app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX);
  return 1;
}

// In the short functions of these tables the comma runs a call whose result is not wanted and then
// gives 1 as the command's answer.
const Route kTitleRoutes[] = {
    call(IDM_CIMMUTATO_TOPICEXPORT, [](unsigned) { return topic_export(0), 1L; }),
    call(IDM_CIMMUTATO_TOPICEXPORT_SELE, [](unsigned) { return topic_export(1), 1L; }),
    call(IDM_CIMMUTATO_TOPICIMPORT,
         [](unsigned) {
           // A plain import uses the fixed mode 1; the mode can be chosen only in the load dialog
           // below.
           if (app_run_dialog("IMPORTSZUKIT", fgv_cimmutato_topicimport, DLG_TOPICIMPORT) == 1)
             topic_import(retstru_dlg_cimmutato_topicimport.path, 1);
           return 1L;
         }),
    call(IDM_CIMMUTATO_TOPICLOADEX,
         [](unsigned) {
           // Shares its record with the import dialog, but takes the mode from it too and does
           // nothing when the path is empty.
           const tag_retstru_dlg_cimmutato_topicimport& r = retstru_dlg_cimmutato_topicimport;
           if (app_run_dialog("LOADSZUKITDLGEX", fgv_cimmutato_topicloadex, DLG_TOPICLOADEX) == 1 &&
               r.path[0])
             topic_import(r.path, r.mode);
           return 1L;
         }),
    call(IDM_CIMMUTATO_TOPICSAVE, topic_save),
    call(IDM_CIMMUTATO_TOPICSAVE_SELE, topic_save),
    call(IDM_CIMMUTATO_TOPICSAVEEX, topic_save_ex),
    call(IDM_CIMMUTATO_TOPICSAVEEX_SELE, topic_save_ex),
    call(IDM_CIMMUTATO_TOPICLOAD, [](unsigned id) { return topic_load((int)id), 1L; }),
    call(IDM_CIMMUTATO_TOPICADD, [](unsigned id) { return topic_load((int)id), 1L; }),
    call(IDM_CIMMUTATO_TOPICDELETE,
         [](unsigned) {
           // The topics are closed again only if they could be opened; a negative count skips the
           // dialog as well.
           if (xl_topic_open(active_slot(), 0) >= 0) {
             app_run_dialog("DELETESZUKITDLG", fgv_cimmutato_topicdelete, DLG_TOPICDELETE);
             xl_topic_close();
           }
           return 1L;
         }),
    dialog(IDM_CIMMUTATO_TOPICDELETEEX, "DELETESZUKITDLGEX", DLG_TOPICDELETEEX,
           fgv_cimmutato_topicdeleteex),
    call(IDM_CIMMUTATO_TOPICRESAVE, [](unsigned) { return topic_resave(), 1L; }),
    call(IDM_CIMMUTATO_COMPARE,
         [](unsigned) {
           // The reset comes before the first page is posted, so that the wizard starts from the
           // slot that is active now.
           cimmutato_compare_reset(active_slot());
           PostWndMessage(WM_COMMAND, IDM_CIMMUTATO_COMPARE01, 0);
           return 1L;
         }),
    call(IDM_CIMMUTATO_COMPARE_QIRO,
         [](unsigned id) { return fgv_wintrel(WM_COMMAND, IDM_QIRO_ALLDB, id), 1L; }),
    call(IDM_CIMMUTATO_COMPARE01, compare_step),
    call(IDM_CIMMUTATO_COMPARE02, compare_step),
    call(IDM_CIMMUTATO_COMPARE03, compare_step),
    call(IDM_CIMMUTATO_COMPARE04, compare_step),
    call(IDM_CIMMUTATO_COMPARE05, compare_step),
    call(IDM_CIMMUTATO_SEGILBEKUR, [](unsigned) { return (long)dispatch_related_titles(); }),
    handler(IDM_CIMMUTATO_AKTSELE, fgv_idm_cimmutato_aktsele),
    handler(IDM_CIMMUTATO_FULLSELE, fgv_idm_cimmutato_fullsele),
    handler(IDM_CIMMUTATO_KILLSELE, fgv_idm_tavorin_killsele),
    handler(IDM_SZOVEG_KILLSELE, fgv_idm_tavorin_killsele),
    dialog(IDM_CIMMUTATO_SZOVEGCIM, "ZOOMTITLEDLG", DLG_ZOOMTITLE, fgv_cimmutato_szovegcim,
           fgv_idm_cimmutato_szovegcim),
    call(IDM_CIMMUTATO_PREVIEW,
         [](unsigned) {
           // The command is a switch: -1 means that no preview is open, so one is opened.
           // Otherwise the preview is taken down, and putting the handle back to -1 is what lets
           // the next command open it again.
           if (quickview_handle == -1) return (long)dispatch_quickview_open();
           app_frame->destroy(quickview_handle);
           xl_text_close(handle_to_mt(quickview_handle));
           quickview_handle = -1;
           MyCheckMenuItem(IDM_CIMMUTATO_PREVIEW, 0);
           return 1L;
         }),
    call(IDM_COUNTS, [](unsigned) { return (long)dispatch_counts(); }),
    call(IDM_KOZLONYINFO, [](unsigned) { return (long)kzlinfo_command(); }),
};

// Law texts and their side windows.

// The current paragraph of the active law text when a note may be attached
// to it: notes belong to text paragraphs with a technical name. 0 when not
// (a box tells the user why, unless no law text is active).
int note_paragraph() {
  if (active_kind() != HK_JOGSZAB) return 0;
  int slot = active_slot();
  int para = (int)cmd_windows->curline(active_handle());
  // A current line of 0 is taken as the first paragraph.
  if (para == 0) para = 1;
  // Refused are paragraphs without a technical name (a negative answer), included ones, tables and
  // both kinds of picture. The picture tests get a null pointer, as only their yes or no is wanted
  // here.
  if (xl_text_technikainame(slot, para) < 0 || xl_text_paraisinclude(slot, para) ||
      xl_text_paraistbl(slot, para) || xl_text_paraisBMP(slot, para, nullptr) ||
      xl_text_paraisWMF(slot, para, nullptr)) {
    box("Ehhez a szöveghez technikai okok miatt nem fűzhető megjegyzés!");
    return 0;
  }
  return para;
}

long comment(unsigned) {
  // Called only as a gate that also shows the reason for a refusal; the paragraph number itself is
  // not passed on to the dialog.
  if (note_paragraph() == 0) return 1;
  app_run_dialog("COMMENTDLG", fgv_szoveg_megjegyzes, DLG_COMMENT);
  // repaint_all takes the first and last handle of a range, so the same handle twice repaints one
  // window. The active window is asked for again, since the dialog has run in between.
  if (active_handle() > 0) cmd_windows->repaint_all(active_handle(), active_handle());
  return 1;
}

// The DVD edition's bookmark: a note on the current paragraph. A paragraph
// that has one keeps it as it is, whatever the user wrote in it; one
// without gets an empty note, which marks it as a bookmark would.
long note_as_bookmark(unsigned) {
  int para = note_paragraph();
  if (para == 0) return 1;
  int slot = active_slot();
  char text[XL_COMMENTLEN + 1] = "";
  int rc = xl_comment_read(slot, para, text);
  // An empty text alone does not prove that there is no note, because a note used as a bookmark is
  // empty as well. xl_text_paraiscomment tells the two apart, so an existing empty note is not
  // written again.
  if (rc == 0 && text[0] == 0 && !xl_text_paraiscomment(slot, para))
    rc = xl_comment_write(slot, para, "");
  // rc comes from the write if there was one and otherwise from the read, so a note that could not
  // be read is reported too.
  if (rc != 0) box("A megjegyzés mentése sikertelen!");
  if (active_handle() > 0) cmd_windows->refresh(active_handle());
  return 1;
}

long all_comments(unsigned) {
  int r = app_run_dialog("ALLCOMMENT", fgv_szoveg_allmegjegyzes, DLG_COMMENT);
  // The list ends with 2 when the user cancels it: no failure to report.
  if (r == 1 && active_handle() > 0) cmd_windows->repaint_all(active_handle(), active_handle());
  else if (r != DLG_NONE && r != 1 && r != 2) box("Az adatbázis nem elérhető!");
  return 1;
}

const Route kTextRoutes[] = {
    handler(IDM_SZOVEG_ALCIMEK, fgv_idm_szoveg_alcimek),
    handler(IDM_SZOVEG_LABJEGYZETEK, fgv_idm_szoveg_labjegyzetek),
    handler(IDM_SZOVEG_TARGYSZAVAK, fgv_idm_szoveg_targyszavak),
    handler(IDM_SZOVEG_COMPARAL, fgv_idm_szoveg_comparal),
    handler(IDM_SZOVEG_AKTSELE, fgv_idm_szoveg_aktsele),
    handler(IDM_SZOVEG_FULLSELE, fgv_idm_szoveg_fullsele),
    handler(IDM_SZOVEG_VALTOZAS, fgv_idm_szoveg_valtozas),
    handler(IDM_SZOVEG_VALTOZO, fgv_idm_szoveg_valtozo),
    handler(IDM_SZOVEG_GRVIZ, fgv_idm_szoveg_grviz),
    call(IDM_SZOVEG_MEGJEGYZES, comment),
    call(IDM_SZOVEG_ALLMEGJEGYZES, all_comments),
    call(IDM_SZOVEG_BOOKMARK,
         [](unsigned c) {
           // The DVD edition keeps its bookmarks as notes, so setting one goes to the note
           // function and listing them, below, goes to the list of notes.
           if (FuncReg.dvd) return note_as_bookmark(c);
           fgv_idm_szoveg_bookmark();
           return 1L;
         }),
    handler(IDM_SZOVEG_LASTBOOKMARK, fgv_idm_szoveg_lastbookmark),
    call(IDM_SZOVEG_ALLBOOKMARK,
         [](unsigned) {
           // Sent through fgv_wintrel like a command of the user, so that it takes the same route
           // as the menu item for all notes.
           if (FuncReg.dvd) return fgv_wintrel(WM_COMMAND, IDM_SZOVEG_ALLMEGJEGYZES, 0), 1L;
           dialog_then("BOOKMARK", DLG_BOOKMARK, fgv_szoveg_allbookmark,
                       fgv_idm_szoveg_allbookmark);
           return 1L;
         }),
    dialog(IDM_IDOGEP_SZOVEGVALTOZAS, "TIMEINTDLG", DLG_TIMEINT, fgv_idogep_szovegvaltozas,
           fgv_idm_idogep_szovegvaltozas),
    dialog(IDM_IDOGEP_SZOVEGINFORMACIO, "JOGINFODLG", DLG_TEXTINFO, fgv_idogep_szoveginformacio),
    dialog(IDM_IDOGEP_PARAINFORMACIO, "PARAINFO", DLG_PARAINFO, fgv_idogep_parainformacio),
    handler(IDM_IDOGEP_DATESELECT, fgv_idm_idogep_dateselect),
    call(IDM_SZOVEG_CLIPBOARD,
         [](unsigned) {
           // The handle is -1 when no window is active, hence the test.
           if (active_handle() > 0) cmd_windows->clipboard2(active_handle(), 2);
           return 1L;
         }),
    call(IDM_EXTRAFUNC, [](unsigned) { return (long)dispatch_hit_index(); }),
    call(IDM_KERES_HIVATKOZOTT, [](unsigned) { return (long)dispatch_referred_texts(); }),
    handler(IDM_KERES_LINKBACK, fgv_idm_keres_linkback),
    call(IDM_SZOVEG_TEXTNAME, [](unsigned) { return (long)dispatch_text_name(); }),
};

// Databases, printing, export and leaving.

long open_database(unsigned) {
  // There are three ways to choose a database, tried in this order: a fixed number in the registry
  // (-1 means none), the portal, and last the dialog.
  if (FuncReg.opendno != -1) {
    // The registry holds a database number while the openers work with an index, hence the
    // conversion. The index goes into the dialog's own record, so open_database finds it just as
    // if the user had picked it. The usage log below converts the other way, back to the number.
    retstru_dlg_dbase_open = xl_dbase_no2dt(FuncReg.opendno);
    doc_openers->open_database();
  } else if (FuncReg.portalstem[0]) {
    dispatch_portal();
  } else if (app_run_dialog("SELECTDATABASEDLG", fgv_dbase_open, DLG_DBASE_OPEN) == 1) {
    usagelog_dialog("DLG_DBASE_OPEN", "%d", xl_dbase_dt2no(retstru_dlg_dbase_open));
    doc_openers->open_database();
  }
  return 1;
}

// A title index another copy's load changed is read again before a command
// walks its rows (once: the command then finds it as read), and its window
// shows what the command walks.
void read_titles_again() {
  if (active_kind() != HK_CIMMUTATO) return;
  // Covers the reload until the function returns. While a pass is on, fgv_wintrel turns commands
  // away, so none can enter the engine in the middle of the reading.
  EngwinPass p;
  xl_cimmut_reload(active_slot());
}

long text_export_command(unsigned) {
  read_titles_again();
  fgv_idm_tavorin_export();
  return 1;
}

long export_html_command(unsigned) {
  // A program type without PT_FULL accepts the command but exports nothing.
  if (!program_type_has(FuncReg.progtype, PT_FULL)) return 1;
  char name[8192] = "";
  char* tmp = (char*)gettmpdir();
  if (active_kind() == HK_JOGSZAB) {
    // Success shows only in the name being filled, which is why it starts empty; the title index
    // export below also has an answer, where 0 is success.
    export_html(active_slot(), tmp, (char*)"", name, sizeof name);
    if (name[0]) StartBrowser(name, tmp, "HTML export szöveg", 1);
  } else if (active_kind() == HK_CIMMUTATO) {
    // Only a title index needs this, as its rows are walked by the export; it has to be done
    // before the walk starts.
    read_titles_again();
    if (export_cimmut_html(active_slot(), tmp, name, sizeof name) == 0 && name[0])
      StartBrowser(name, tmp, "HTML export címmutató", 1);
  }
  return 1;
}

long export_xml_command(unsigned) {
  if (active_kind() != HK_JOGSZAB) return 1;
  char name[8192] = "";
  char* tmp = (char*)gettmpdir();
  export_xml(active_slot(), tmp, (char*)"", name, sizeof name);
  // An empty name means that no file was made, and then the browser is not started.
  if (name[0]) StartBrowser(name, tmp, "XML", 1);
  return 1;
}

const Route kDatabaseRoutes[] = {
    call(IDM_DBASE_OPEN, open_database),
    call(IDM_TAVORIN_NYOMTAT,
         [](unsigned) {
           // Done before the dialog, so that the dialog and the printing see the same rows.
           read_titles_again();
           if (app_run_dialog("PRINTDLG", fgv_opcio_nyomtatas, DLG_OPT_NYOMTATAS) == 1) {
             // The dialog's settings are taken over first, and the printing that follows works
             // with them.
             fgv_idm_opcio_nyomtatas();
             fgv_idm_tavorin_nyomtat();
           }
           // Also done after a cancelled dialog, since it stands outside the test.
           refresh_menus_for_active();
           return 1L;
         }),
    call(IDM_TAVORIN_EXPORT, text_export_command),
    call(IDM_TAVORIN_EXPORT2, text_export_command),
    call(IDM_EXPORT_HTML, export_html_command),
    call(IDM_EXPORT_XML, export_xml_command),
    call(IDM_TAVORIN_EXIT, [](unsigned) { return exit_program(), 1L; }),
};

// Searches.

long old_fulltext(unsigned) {
  // State 2 is the greyed menu item. Both ids of this command go by the state of the first one's
  // item, so the second is refused together with it.
  if (MyGetMenuState(IDM_KERES_OLDFULLTEXT) == 2) {
    box("Ehhez a kereséshez meg kell nyitnia egy adatbázist.");
    return 1;
  }
  return oldszukit_command();
}

long fulltext(unsigned) {
  // The edition picks both the dialog procedure and the search handler, and the two must match:
  // the "alldb" dialog goes with the "mind" handler, the "1db" dialog with the plain one.
  const int dvd = FuncReg.dvd;
  if (app_run_dialog("SZUKITDLG", dvd ? fgv_keres_fulltextalldb : fgv_keres_fulltext1db,
                     DLG_FULLTEXT) != 1)
    return 1;
  usagelog_fulltext("DLG_KERES_FULLTEXT");
  if (dvd) {
    fgv_idm_keres_fulltext_mind();
    if (active_handle() > 0) cmd_windows->repaint_all(active_handle(), active_handle());
  } else {
    fgv_idm_keres_fulltext();
  }
  return 1;
}

long gazette_search(unsigned) {
  if (app_run_dialog("KOZLONYSZUKITDLG", fgv_keres_kozlony, DLG_KOZLONY) == 1) {
    const tag_retstru_dlg_keres_kozlony& r = retstru_dlg_keres_kozlony;
    // The logged fields are joined with "@", and %.16s limits each of the two texts to its first
    // 16 bytes.
    usagelog_dialog("DLG_KERES_KOZLONY", "%d@%d@%.16s@%.16s", r.kiadvany, r.ev, r.szam,
                    r.leiras);
    fgv_idm_keres_kozlony();
  }
  return 1;
}

long paragraph_search(unsigned) {
  if (app_run_dialog("FINDPARADLG", fgv_keres_para, DLG_FINDPARA) == 1) {
    usagelog_dialog("DLG_KERES_PARA", "%.32s", retstru_dlg_keres_para.text);
    fgv_idm_keres_para();
  }
  return 1;
}

long text_search(unsigned) {
  if (app_run_dialog("FINDDLG", fgv_keres_szoveg, DLG_FIND) == 1) {
    const tag_retstru_dlg_keres_szoveg& r = retstru_dlg_keres_szoveg;
    char text[64];
    // Only the log gets this shortened copy, which has to fit 64 bytes; the record keeps the
    // user's text as it was for the search.
    usagelog_narrow(r.text, text, sizeof text);
    usagelog_dialog("DLG_KERES_SZOVEG", "%s@%d@%d@%d", text, r.scope, r.fromstart, r.wordmode);
    fgv_idm_keres_szoveg();
  }
  return 1;
}

// The two other relation commands in kSearchRoutes show the same dialog with handlers of their
// own, but only this one writes to the usage log.
long relations(unsigned) {
  if (app_run_dialog("KAPCSOLATDLG", fgv_keres_kapcsolatok, DLG_RELATIONS) == 1) {
    const tag_retstru_dlg_keres_kapcsolatok& r = retstru_dlg_keres_kapcsolatok;
    usagelog_dialog("DLG_KERES_KAPCSOLATOK", "%d@%d@%.4s@%c@%.16s", r.ev, r.szam, r.kiterj,
                    r.betu, r.para);
    fgv_idm_keres_kapcsolatok();
  }
  return 1;
}

long online_search(unsigned) {
  if (app_run_dialog("ONLINESEARCH", fgv_keres_online, DLG_ONLINESEARCH) == 1) {
    // The search runs first and the toolbar and all document windows are redrawn after it; jump
    // redraws before its handler instead.
    fgv_idm_keres_online(active_slot());
    RefreshToolBar();
    cmd_windows->repaint_all(HANDLE_DOCS_FIRST, HANDLE_DOCS_LAST);
  }
  return 1;
}

// The jump dialog for the active window's database.
long jump(unsigned) {
  if (active_handle() < 0) return 1;
  // Set before the dialog runs, which is given no database by its call, and read again afterwards
  // for the handler. Without an active window there is no slot to ask, hence the return above.
  dt_ugras = xl_list_get_dbaseno(active_slot());
  if (app_run_dialog("DIRECTDLG", fgv_keres_ugras, DLG_JUMP) == 1) {
    RefreshToolBar();
    cmd_windows->repaint_all(HANDLE_DOCS_FIRST, HANDLE_DOCS_LAST);
    const tag_retstru_dlg_keres_ugras& r = retstru_dlg_keres_ugras;
    usagelog_dialog("DLG_KERES_UGRAS", "%d@%d@%.4s@%c@%.16s", r.ev, r.sorszam, r.kiterj, r.betu,
                    r.rovid);
    fgv_idm_keres_ugras(dt_ugras);
  }
  return 1;
}

const Route kSearchRoutes[] = {
    call(IDM_KERES_OLDFULLTEXT, old_fulltext),
    call(IDM_KERES_OLDFULLTEXT2, old_fulltext),
    call(IDM_KERES_FULLTEXT, fulltext),
    call(IDM_KERES_KOZLONY, gazette_search),
    call(IDM_KERES_PARA, paragraph_search),
    call(IDM_KERES_TARGYSZO, [](unsigned) { return targyszo_command(), 1L; }),
    call(IDM_KERES_SZOVEG, text_search),
    handler(IDM_KERES_KOVETKEZO, fgv_idm_keres_kovetkezo),
    handler(IDM_KERES_ELOZO, fgv_idm_keres_elozo),
    call(IDM_KERES_KAPCSOLATOK, relations),
    dialog(IDM_KERES_KAPCSOLATOKFULL, "KAPCSOLATDLG", DLG_RELATIONS, fgv_keres_kapcsolatok,
           fgv_idm_keres_kapcsolatokfull),
    dialog(IDM_KERES_KAPCSOLATOKHATALYOS, "KAPCSOLATDLG", DLG_RELATIONS, fgv_keres_kapcsolatok,
           fgv_idm_keres_kapcsolatokhatalyos),
    call(IDM_KERES_ONLINE, online_search),
    call(IDM_KERES_UGRAS, jump),
    call(IDM_CIMMUTATO_UGRAS, jump),
    call(IDM_KERES_UGRASDB,
         [](unsigned) {
           if (app_run_dialog("DIRECTDLGDB", fgv_keres_ugrasdb, DLG_JUMP) == 1)
             fgv_idm_keres_ugrasdb(dt_ugras);
           return 1L;
         }),
    call(IDM_CENTER_OPENLINES, [](unsigned) { return (long)dispatch_open_centre_lines(); }),
};

// Options.

// The option dialogs whose OK leaves the options unsaved.
struct OptionDialog {
  unsigned id;
  const char* dialog;
  int dialog_id;
  WndProcFn proc;
  int (*then)();
};
// An id listed here takes effect only if kOptionRoutes also leads it to option_dialog.
const OptionDialog kOptionDialogs[] = {
    {IDM_OPCIO_RENDSZER, "RENDSZEROPTIONSDLG", DLG_OPT_RENDSZER, fgv_opcio_rendszer,
     fgv_idm_opcio_rendszer},
    {IDM_OPCIO_SZOVEG, "SZOVEGOPTIONSDLG", DLG_OPT_SZOVEG, fgv_opcio_szoveg, fgv_idm_opcio_szoveg},
    {IDM_OPCIO_NYOMTATAS_BEALLIT, "PRINTINGOPTIONSDLG", DLG_OPT_NYOMTATAS_BEALLIT,
     fgv_opcio_nyomtatas_beallit, fgv_idm_opcio_nyomtatas_beallit},
    {IDM_OPCIO_NYOMTATAS_BEALLIT2, "PRINTINGOPTIONSDLG", DLG_OPT_NYOMTATAS_BEALLIT,
     fgv_opcio_nyomtatas_beallit, fgv_idm_opcio_nyomtatas_beallit},
};

long option_dialog(unsigned id) {
  for (const OptionDialog& o : kOptionDialogs) {
    if (o.id != id) continue;
    int r = app_run_dialog(o.dialog, o.proc, o.dialog_id);
    if (r == 1) o.then();
    // Any result except DLG_NONE clears the flag, so a cancelled dialog counts as unsaved options
    // too. A missing dialog leaves the flag as it was.
    if (r != DLG_NONE) OptionsSaved = 0;
  }
  return 1;
}

// Four rows go through option_dialog and not through a dialog row, because a dialog row has no
// means of clearing OptionsSaved.
const Route kOptionRoutes[] = {
    dialog(IDM_OPCIO_FONT, "FONTDLG", DLG_OPT_FONT, fgv_opcio_font, fgv_idm_opcio_font),
    dialog(IDM_OPCIO_COLOR, "COLORDLG", DLG_OPT_COLOR, fgv_opcio_color, fgv_idm_opcio_color),
    dialog(IDM_OPCIO_TOOLBAR, "TOOLBARDLG", DLG_OPT_TOOLBAR, fgv_opcio_toolbar,
           fgv_idm_opcio_toolbar),
    call(IDM_OPCIO_RENDSZER, option_dialog),
    call(IDM_OPCIO_SZOVEG, option_dialog),
    call(IDM_OPCIO_NYOMTATAS_BEALLIT, option_dialog),
    call(IDM_OPCIO_NYOMTATAS_BEALLIT2, option_dialog),
    call(IDM_OPCIO_PRINTER, [](unsigned) { return PrinterSettingsDialog(0), 1L; }),
    dialog(IDM_OPCIO_ONLINE, "ONLINEOPTIONS", DLG_ONLINEOPTIONS, fgv_online_options),
    call(IDM_OPCIO_SAVE,
         [](unsigned) {
           option_store->save();
           // Only a save that was made spares the close its own save.
           OptionsSaved = SaveIniFile() == 0 ? 1 : 0;
           return 1L;
         }),
    dialog(IDM_OPCIO_NYOMTATAS_OLDAL, "LAPBEALLITDLG", DLG_OPT_NYOMTATAS_OLDAL,
           fgv_opcio_nyomtatas_oldal, fgv_idm_opcio_nyomtatas_oldal),
    dialog(IDM_OPCIO_NYOMTATAS_OLDAL2, "LAPBEALLITDLG", DLG_OPT_NYOMTATAS_OLDAL,
           fgv_opcio_nyomtatas_oldal, fgv_idm_opcio_nyomtatas_oldal),
    dialog(IDM_OPCIO_UJINCLUDE, "UJALLINCLUDEDLG", DLG_OPT_UJALLINCLUDE, fgv_opcio_ujallinclude,
           fgv_idm_opcio_ujinclude),
    dialog(IDM_OPCIO_DONTVENY, "DONTVENYINCLUDEDLG", DLG_OPT_DONTVENY, fgv_opcio_dontveny,
           fgv_idm_opcio_dontveny),
    dialog(IDM_OPCIO_APEH, "APEHINCLUDEDLG", DLG_OPT_APEH, fgv_opcio_apeh, fgv_idm_opcio_apeh),
    dialog(IDM_OPCIO_VERSENY, "VERSENYINCLUDEDLG", DLG_OPT_VERSENY, fgv_opcio_verseny,
           fgv_idm_opcio_verseny),
    dialog(IDM_OPCIO_BH, "BHINCLUDEDLG", DLG_OPT_BH, fgv_opcio_bh, fgv_idm_opcio_bh),
    dialog(IDM_OPCIO_SZK, "SZKINCLUDEDLG", DLG_OPT_SZK, fgv_opcio_szk, fgv_idm_opcio_szk),
    dialog(IDM_OPCIO_KOMM, "KOMMINCLUDEDLG", DLG_OPT_KOMM, fgv_opcio_komm, fgv_idm_opcio_komm),
    dialog(IDM_OPCIO_INDOKOL, "INDOKOLASINCLUDEDLG", DLG_OPT_INDOKOL, fgv_opcio_indokol,
           fgv_idm_opcio_indokol),
};

// Windows.

const Route kWindowRoutes[] = {
    call(IDM_WINDOW_TILE, [](unsigned) { return app_frame->arrange(AppFrame::TILE), 1L; }),
    call(IDM_WINDOW_CASCADE, [](unsigned) { return app_frame->arrange(AppFrame::CASCADE), 1L; }),
    call(IDM_WINDOW_CLOSE,
         [](unsigned) {
           if (active_handle() > 0) app_frame->destroy(active_handle());
           return 1L;
         }),
    call(IDM_WINDOW_NEXT, [](unsigned) { return app_frame->arrange(AppFrame::NEXT), 1L; }),
    call(IDM_WINDOW_PREV, [](unsigned) { return app_frame->arrange(AppFrame::PREV), 1L; }),
    call(IDM_WINDOW_PULT,
         [](unsigned) {
           // The flag is turned first, and then both the bar and the menu's check mark follow it;
           // 8 sets the mark and 0 removes it.
           opcio_ablak_pult = !opcio_ablak_pult;
           if (opcio_ablak_pult) ShowOutlookBar();
           else HideOutlookBar();
           MyCheckMenuItem(IDM_WINDOW_PULT, opcio_ablak_pult ? 8 : 0);
           return 1L;
         }),
    call(IDM_WINDOW_CLOSEALL,
         [](unsigned) {
           // No window is left afterwards, so the menus are set for kind 0 and slot -1 directly.
           MyDestroyAllWindow();
           menulst_frissit(0, -1);
           return 1L;
         }),
    dialog(MENULST_MOREWINDOWS, "ABLAKOKDLG", MENULST_MOREWINDOWS, fgv_ablakok),
};

// Online update.

long update_outdated(unsigned) {
  online_prologue();
  // The unattended update logs in with the command line's credentials
  // instead of asking.
  if (argv_a) {
    // Placed after the prologue's Online_Init and before the first step, so that the login already
    // finds the name and password. The retry count is 0, as nobody is there to answer a second
    // question.
    xl_online_nopassword(0, username, password);
    xl_online_retrycount(0);
  }
  // Tells online_finished which loader to go on with when the first completion arrives, so it is
  // set before the load starts.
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
  // An answer of 0 means that the load did not start and no completion will come to wind it up, so
  // the prologue has to be undone here.
  if (fgv_online_dbaseload(1, (char*)"", (char*)"", 1) == 0) {
    if (argv_a) CloseAppl();
    online_epilogue();
  }
  return 1;
}

long update_selected(unsigned) {
  if (active_kind() != HK_CIMMUTATO || !cimmut_has_marked(active_slot())) {
    box("Nincs kijelölt sor!");
    return 1;
  }
  online_prologue();
  // Type 3 goes with the last argument 0 below, and online_finished continues it with the same
  // pair. Its end does not close the program, unlike that of type 2.
  onlineloadtype = 3;
  if (fgv_online_dbaseload(1, (char*)"", (char*)"", 0) == 0) online_epilogue();
  return 1;
}

long update_titles(unsigned) {
  online_prologue();
  onlineloadtype = 1;
  // The value is 1 here and 2 in update_outdated, so the two commands start different runs for
  // these databases.
  if (is_db_16_or_18()) onlineloadconttype = 1;
  online_requests->cimmutload(1, (char*)"", (char*)"");
  return 1;
}

// The request is made within this call and no load type is set, so the prologue and the epilogue
// pair up right here.
long account(unsigned id) {
  online_prologue();
  if (id == IDM_TAVORIN_SZAMLA_RESZLETES) fgv_idm_tavorin_szamla_reszletes();
  else fgv_idm_tavorin_szamla_egyenleg();
  online_epilogue();
  return 1;
}

long watch(unsigned id) {
  if (id == IDM_QIRO_CIMMUT) qiro_check_cimmut();
  else if (id == IDM_QIRO_ALLDB) qiro_check_alldb();
  else qiro_check_text();
  // Done after each of the three checks, whatever they found.
  refresh_menus_for_active();
  return 1;
}

const Route kOnlineRoutes[] = {
    call(IDM_TAVORIN_TELEFONLE,
         [](unsigned) {
           online_prologue();
           fgv_idm_tavorin_telefonle();
           // Closes the session even if it was open before the command, where the account commands
           // would keep it.
           online_requests->close();
           return 1L;
         }),
    call(IDM_TAVORIN_SZAMLA_RESZLETES, account),
    call(IDM_TAVORIN_SZAMLA_EGYENLEG, account),
    call(IDM_ONLINE_DBASELOAD, update_outdated),
    call(IDM_ONLINE_DBASELOAD_SELE, update_selected),
    call(IDM_ONLINE_CIMMUTLOAD, update_titles),
    call(IDM_ONLINE_UPDATE,
         [](unsigned) {
           // Becomes one of two other commands: a title index with marked rows updates those, any
           // other window updates what is outdated. A negative slot means no window, and has to be
           // ruled out before the engine is asked about it.
           int slot = active_slot();
           if (slot >= 0 && xl_dbase_isonline(slot))
             fgv_wintrel(WM_COMMAND,
                         active_kind() == HK_CIMMUTATO && cimmut_has_marked(slot)
                             ? IDM_ONLINE_DBASELOAD_SELE
                             : IDM_ONLINE_DBASELOAD,
                         0);
           return 1L;
         }),
    call(IDM_QIRO_CIMMUT, watch),
    call(IDM_QIRO_ALLDB, watch),
    call(IDM_QIRO_TEXT, watch),
};

// Help, information, favourites and notices.

const Route kHelpRoutes[] = {
    call(IDM_SUGO_TARTALOM, [](unsigned) { return ShowHelp(800), 1L; }),
    call(IDM_SUGO_809, [](unsigned) { return ShowHelp(809), 1L; }),
    call(IDM_SUGO_ABLAK,
         [](unsigned) {
           // Window kinds 1 to 8 have help pages of their own, 801 to 808; kind 3 gives 803. No
           // window (kind 0) and higher kinds get the contents page 800.
           int kind = active_kind();
           return ShowHelp(kind >= 1 && kind <= 8 ? 800 + kind : 800), 1L;
         }),
    call(IDM_SUGO_TIPPEK,
         [](unsigned) {
           // The EU tips come with the program type or, outside the DVD edition, with database 49
           // in the active window. The slot is tested first, so xl_dbase_no is not asked about
           // slot -1.
           bool eu = program_type_has(FuncReg.progtype, PT_EU_TIPS) ||
                     (!FuncReg.dvd && active_slot() >= 0 && xl_dbase_no(active_slot()) == 49);
           app_run_dialog(eu ? "EUTIPDLG" : "TIPDLG", eu ? fgv_sugo_eutippek : fgv_sugo_tippek,
                          DLG_TIPS);
           return 1L;
         }),
    dialog(IDM_SUGO_PROGRAM, "PROGRAMINFO", DLG_PROGRAMINFO, fgv_sugo_program),
    dialog(IDM_SUGO_ADATBAZIS, "ADATBAZISINFO", DLG_DBINFO, fgv_sugo_adatbazis),
    call(IDM_STARTPAGE, [](unsigned) { return open_startpage(), 1L; }),
    handler(IDM_KEDVENC_HOZZAAD, fgv_idm_kedvenc_hozzad),
    call(IDM_HELPFILE, [](unsigned) { return ShowHelpFile("", 0), 1L; }),
    call(IDM_HELPFILE2, [](unsigned) { return ShowHelpFile("", 0), 1L; }),
    call(IDM_IDOGEP_NAPTAR,
         [](unsigned) {
           return box("Ez a funkció csak a 32 bites Windows-os programból érhető el."), 1L;
         }),
    call(IDM_WINDOWS_ONLY,
         [](unsigned) {
           return box("A program csak Windows 95/98/NT/2000 operációs rendszereken működik!"), 1L;
         }),
    call(IDM_SZOTAR,
         [](unsigned) {
           return box("Telepítse fel a szótárat a Tavorin Kodrix kiegészítő lemezről!"), 1L;
         }),
    accept(0),
    accept(IDM_NOACTION_1018),
    accept(IDM_WINDOW_LIST),
    accept(IDM_NOACTION_1093),
    accept(IDM_EXPORT_OTHER),
    accept(IDM_KERES_LINKBACK_NEXT),
};

// Pointer and length together let tables of different sizes stand in one array.
struct RouteTable {
  const Route* rows;
  size_t count;
};
// N is deduced from the array itself, so a row added to a table is counted without any other
// change.
template <size_t N>
constexpr RouteTable table(const Route (&rows)[N]) {
  return {rows, N};
}
// A new table has to be listed here, or its ids are not found. The tables are searched in this
// order, and the first row with the id wins.
const RouteTable kRouteTables[] = {
    table(kTitleRoutes),  table(kTextRoutes),   table(kDatabaseRoutes), table(kSearchRoutes),
    table(kOptionRoutes), table(kWindowRoutes), table(kOnlineRoutes),   table(kHelpRoutes),
};

// Commands matched one by one. Answers 1 for a known id (or the command's
// own answer), -1 for an id not matched here.
long command(unsigned id) {
  for (const RouteTable& t : kRouteTables)
    for (size_t i = 0; i < t.count; i++)
      if (t.rows[i].id == id) return run_route(t.rows[i]);
  // Asked only after the tables, so an id that has a row there does not get this far.
  if (extdoc_command(id)) return 1;
  return -1;
}

// Ids of the ranges computed at run time.
long command_range(unsigned id) {
  // The database items are valid only below this count, which is asked anew for each command
  // because it is known only at run time.
  int count = xl_dbase_count();
  // The favourites' items; the rest of the range once meant for them is
  // accepted without action (the commands of their own there are matched
  // before).
  if (id >= KEDVENC_MENU_BASE && id < KEDVENC_MENU_BASE + KEDVENC_ROWS - 1) {
    // The distance from the base is the row of the favourite: base + 3 opens row 3, and the
    // highest row reached is KEDVENC_ROWS - 2.
    doc_openers->open_favourite((int)id - KEDVENC_MENU_BASE);
    return 1;
  }
  // The last part of this test covers the favourites' ids too, so it must stay behind the test
  // that opens them.
  if (id == IDM_SPARE_ONLINE || (id >= IDM_SPARE_OPTIONS_FIRST && id <= IDM_SPARE_OPTIONS_LAST) ||
      (id >= KEDVENC_MENU_BASE && id <= IDM_KEDVENC_RANGE_LAST))
    return 1;
  DbMenuFamily family;
  int k;
  // dbmenu_item splits the id into a menu family and a database index k. When k is not below the
  // count the id is not taken here and goes on to the tests below.
  if (dbmenu_item((int)id, &family, &k) && k < count) {
    if (family == DBMENU_REOPEN) {
      doc_openers->reopen_titles(k);
      return 1;
    }
    // Families other than DBMENU_REOPEN jump within database k. dt_ugras is set before the dialog
    // and read again for the handler, as in jump.
    dt_ugras = k;
    if (app_run_dialog("DIRECTDLG", fgv_keres_ugras, DLG_JUMP) == 1) fgv_idm_keres_ugras(dt_ugras);
    return 1;
  }
  if (id >= WINDOWMENU_FIRST && id <= WINDOWMENU_LAST) {
    // The distance from WINDOWMENU_FIRST is the window's handle itself, so no lookup is needed.
    app_frame->activate((int)id - WINDOWMENU_FIRST);
    return 1;
  }
  // Ids from here upwards are accepted without action; what is left below gets 0, the answer for
  // an unknown command.
  if (id >= IDM_USER_FIRST) return 1;
  return 0;
}

}  // namespace

// The single entry for the program's messages. Each one is logged for the tests first, even a
// command that is then turned away. A command's answer comes from its route or range, and a
// message not listed here gives 0.
long fgv_wintrel(unsigned message, unsigned wParam, unsigned long lParam) {
  dispatch_testlog(message, wParam);
  switch (message) {
    case WM_COMMAND: {
      // A command reaching us from an event loop inside an engine operation
      // would re-enter the engine.
      if (engwin_inpass()) return 0;
      testlog_planted_crash();
      // Cursor 2 is shown while the command runs. If it was already on, as when one command sends
      // another through this function, the inner call neither sets nor restores it and leaves that
      // to the outer one.
      int previous = GetLastCursor();
      if (previous != 2) MySetCursor(2);
      long r = command(wParam);
      // Only -1 leads to the ranges, so an id matched in the tables does not reach them unless its
      // own function answers -1.
      if (r == -1) r = command_range(wParam);
      // The gazette command without a list or text leaves the normal cursor.
      if (r == -2 && wParam == IDM_KOZLONYINFO)
        MySetCursor(0);
      else if (previous != 2)
        MySetCursor(previous);
      testlog_done(wParam);
      return r;
    }
    case WM_APPL_INIT: {
      long r = fgv_wm_appl_init();
      testlog_frame();
      return r;
    }
    // The answer -2 is the one passed on as it is; every other becomes 1.
    case WM_APPL_CREATE: return fgv_wm_appl_create() == -2 ? -2 : 1;
    case WM_APPL_CLOSE: return fgv_wm_appl_closerequest();
    case WM_APPL_DESTROY: return fgv_wm_appl_destroy();
    case WM_APPL_ONLINE:
      // The message is answered with 1 whatever became of the load, since its outcome is dealt
      // with inside online_finished.
      online_finished(wParam, lParam);
      return 1;
    case WM_APPL_STARTED: return fgv_wm_appl_started();
    case WM_APPL_1057: return 1;
  }
  return 0;
}
