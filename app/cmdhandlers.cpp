// Application core: the command handlers' window calls, selections,
// title-index commands and the small handlers (see cmdhandlers.h). Relies
// on the engine's selections and title-index loads, the search subsystem's
// search words and saved-topic list, the engine-result checks, the engine
// windows, the topic save dialogs (the comparison's saved results) and the
// toolkit's forwarders, status line and abort box.
#include "app/cmdhandlers.h"
#include "common/cmdids.h"
#include "common/progtype.h"

#include <cstdio>
#include <cstring>

#include "app/appservices.h"
#include "app/menurefresh.h"
#include "common/messages.h"
#include "app/cmdcontext.h"
#include "app/dispatch.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/msgbox.h"
#include "dialogs/dlgresults.h"
#include "dialogs/topicdlg.h"
#include "dialogs/topictreedlg.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_fnames.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topiclist.h"
#include "views/docwindow.h"
#include "views/forward.h"
#include "toolkit/statusline.h"


// A link that takes this file takes the other handler files too (the
// handler table names functions of all of them).
extern const int cmdhandlers_text_unit, cmdhandlers_compare_unit, cmdhandlers_online_unit;
extern const int* const cmdhandlers_units[] = {&cmdhandlers_text_unit, &cmdhandlers_compare_unit,
                                               &cmdhandlers_online_unit};


bool cmdhandler_is_yes(int button) { return button == 11 || button == 10; }

namespace cmdh {

LongOp::LongOp(const char* title) : open_(true), box_(title != nullptr) {
  app_frame->status_mode(0);
  if (box_) app_boxes->abort_begin(title);
}

void LongOp::end() {
  if (!open_) return;
  open_ = false;
  if (box_) app_boxes->abort_end();
  app_frame->status_mode(1);
}

int active() {
  int h = app_frame->active();
  return h > 0 && handle_to_tipus(h) > 0 ? h : -1;
}
int kind_of(int handle) { return handle < 0 ? 0 : handle_to_tipus(handle); }
int slot_of(int handle) { return handle < 0 ? -1 : handle_to_mt(handle); }
bool exists(int handle) { return handle > 0 && app_frame->is_created(handle); }
void box(const char* text) { app_boxes->box("Figyelem", text, 1); }

}  // namespace cmdh

using cmdh::active;
using cmdh::kind_of;
using cmdh::slot_of;

// ---- Selections ----

int fgv_idm_cimmutato_aktsele() {
  int h = active();
  if (kind_of(h) != HK_CIMMUTATO) return 0;
  int slot = slot_of(h);
  long line = cmd_windows->curline(h);
  int r;
  {
    EngwinPass p;
    int selected = xl_cimmut_parasele(slot, line);
    r = xl_cimmut_paraseleset(slot, line, selected > 0 ? 0 : 1);
  }
  if (ret_xl_cimmut_paraseleset(r) != 0) return -1;
  cmd_windows->refresh(h);
  return 0;
}

int fgv_idm_cimmutato_fullsele() {
  int h = active();
  if (kind_of(h) != HK_CIMMUTATO) return 0;
  int r;
  {
    EngwinPass p;
    r = xl_cimmut_paraseleall(slot_of(h), 255);
  }
  if (ret_xl_cimmut_paraseleall(r) != 0) return -1;
  cmd_windows->refresh(h);
  return 0;
}

// A comparison's paragraphs are selected as a law text's.
static bool text_like(int kind) { return kind == HK_JOGSZAB || kind == HK_COMPARAL; }

int fgv_idm_szoveg_aktsele() {
  int h = active();
  if (!text_like(kind_of(h))) return 0;
  int slot = slot_of(h);
  long line = cmd_windows->curline(h);
  int r;
  {
    EngwinPass p;
    int selected = xl_text_parasele(slot, line);
    r = xl_text_paraseleset(slot, line, selected > 0 ? 0 : 1);
  }
  if (ret_xl_text_paraseleset(r) != 0) return -1;
  cmd_windows->refresh(h);
  return 0;
}

int fgv_idm_szoveg_fullsele() {
  int h = active();
  if (!text_like(kind_of(h))) return 0;
  {
    EngwinPass p;
    xl_text_paraseleall(slot_of(h), 255);
  }
  cmd_windows->refresh(h);
  return 0;
}

int fgv_idm_tavorin_killsele() {
  int h = active();
  int slot = slot_of(h);
  {
    EngwinPass p;
    if (!docwindow_kind(kind_of(h)).unmark_all(slot)) return 0;
    xl_find_clearword(slot);
  }
  cmd_windows->refresh(h);
  return 0;
}

// ---- Title-index commands ----

int fgv_idm_cimmutato_szovegcim() {
  int h = active();
  if (kind_of(h) != HK_CIMMUTATO) return 0;
  cmd_windows->gotoline(h, retstru_dlg_cimmutato_szovegcim);
  return 0;
}

int fgv_idm_cimmutato_topicload() {
  int h = active();
  if (slot_of(h) < 0) return 0;
  cmd_windows->reload(h);
  return 0;
}

namespace {

// Where the comparison's result goes: the values of the wizard's last page.
enum CompareTarget {
  kToNewWindow = 1,
  kToSavedTopic = 3,
  kToTopicTree = 4
};

// A copy of the visible titles of title index `slot` in a new title index of
// its database, combined there with the saved topic `topic` by the engine's
// combine mode: the result for a target other than that title index, which
// stays as it was. The new list, or -1 (nothing left open).
int combined_copy(int slot, const char* topic, int mode) {
  EngwinPass p;
  int dt = xl_dbase_no2dt(xl_dbase_no(slot));
  int copy = dt >= 0 ? xl_cimmut_open(dt, 0) : -1;
  if (copy < 0) return -1;
  // The titles go over in a scratch saved topic of the write directory,
  // under a name no saved topic of the user's has (those live there too).
  char name[IO_NAMELEN], base[XL_PATHMAX + 1], sfile[XL_PATHMAX + 1], zfile[XL_PATHMAX + 1];
  char s[16], z[16];
  xl_dbase_szkext(dt, s);
  xl_dbase_userszkext(dt, z);
  bool ok = false;
  for (int tries = 0; !ok && tries < 100; tries++) {
    if (io_tmpnam(WRITEPATH, name) != 0) break;
    char* dot = strrchr(name, '.');
    if (dot) *dot = 0;
    if (snprintf(base, sizeof base, "%s%s.$$$", WRITEPATH, name) >= (int)sizeof base) break;
    ok = snprintf(sfile, sizeof sfile, "%s%s%s", WRITEPATH, name, s) < (int)sizeof sfile &&
         snprintf(zfile, sizeof zfile, "%s%s%s", WRITEPATH, name, z) < (int)sizeof zfile &&
         io_stat(sfile) != 0 && io_stat(zfile) != 0;
    if (!ok) io_remove(base);
  }
  if (ok) {
    char title[XL_SZKTITLE] = "";
    ok = ok && xl_cimmut_save(slot, title, 0, base, 1) == 0;
    // Without its name list the scratch copy is no saved topic: the new
    // list is not tied to a file that is about to go.
    io_remove(zfile);
    ok = ok && xl_cimmut_load(copy, sfile, 1) == 0;
    io_remove(sfile);
    io_remove(base);
  }
  char file[XL_PATHMAX + 1];
  snprintf(file, sizeof file, "%s", topic);
  if (!ok || xl_cimmut_load(copy, file, mode) != 0) {
    xl_cimmut_close(copy);
    return -1;
  }
  return copy;
}

// The result in a list of its own, then shown in a new window or saved by
// the save dialog of the target; the list goes unless a window shows it.
void result_elsewhere(int slot, const char* topic, int mode, int target) {
  int copy = combined_copy(slot, topic, mode);
  if (copy < 0) {
    app_boxes->box("Hasonlítási hiba", "A hasonlítás sikertelen", 1);
    return;
  }
  if (target == kToNewWindow) {
    // Without a window the list is closed again.
    engwin_show_titles(xl_dbase_no2dt(xl_dbase_no(copy)), copy, "fgv_idm_cimmutato_compare");
    return;
  }
  {
    TopicSaveSubject subject(copy);
    if (target == kToSavedTopic) {
      // Every title of the result, not the selected ones.
      fullflag = 1;
      app_boxes->run_dialog("SAVESZUKITDLG", fgv_cimmutato_topicsave, DLG_TOPICSAVE);
    } else {
      retstru_dlg_cimmutato_topicexport.selectedonly = 0;
      app_boxes->run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX);
    }
  }
  engwin_close_titles(copy);
}

// Combines the saved topic in `topic` with the title index in `slot` by the
// engine's combine mode, the result going to `target`.
int combine_topic(int slot, const char* topic, int mode, int target) {
  int n;
  {
    EngwinPass p;
    n = xl_topic_open(slot, 0);
  }
  if (ret_xl_topic_open(n) != 0) return -1;
  if (n >= 1) {
    WaitCursor busy;
    if (target == kToNewWindow || target == kToSavedTopic || target == kToTopicTree) {
      result_elsewhere(slot, topic, mode, target);
    } else {
      // The title index itself (also for a record whose target was never
      // chosen, as before there were other targets).
      // The engine may rewrite the name into its buffer (a converted file).
      char file[XL_PATHMAX + 1];
      snprintf(file, sizeof file, "%s", topic);
      {
        EngwinPass p;
        xl_cimmut_load(slot, file, mode);
      }
      int h = mt_to_handle(slot, HK_CIMMUTATO);
      if (cmdh::exists(h)) cmd_windows->reload(h);
    }
  }
  EngwinPass p;
  xl_topic_close();
  return 0;
}

}  // namespace

int fgv_idm_cimmutato_compare() {
  tag_retstru_dlg_cimmutato_compare& c = retstru_dlg_cimmutato_compare;
  static const int kModes[6] = {0, 2, 3, 4, 5, 5};
  int mode = c.operation >= 1 && c.operation <= 5 ? kModes[c.operation] : 0;
  int k1 = c.kind1, k2 = c.kind2;
  // The saved topic of one side goes with the title index of the other.
  if (k1 == 2 && k2 == 3) return combine_topic(c.mt2, c.path1, mode, c.target);
  if (k1 == 3 && k2 == 2) return combine_topic(c.mt1, c.path2, mode, c.target);
  if ((k1 == 1 && k2 >= 1 && k2 <= 3) || (k1 == 2 && k2 >= 1 && k2 <= 2) || (k1 == 3 && k2 == 1))
    app_boxes->box("Kamikam!", "Cimmutato hasonlitas!!!!!", 1);
  return 0;
}

// ---- Other handlers ----

int fgv_idm_appl_fileopen(int dbase, char* name) {
  if (!name || !*name) return -1;
  int ti;
  {
    EngwinPass p;
    ti = xl_cimmut_open(xl_dbase_no2dt(dbase), 0);
  }
  if (ret_xl_cimmut_open(ti) != 0) return -1;
  int text;
  {
    EngwinPass p;
    text = xl_text_openkerhiv(ti, name);
  }
  int result = 0;
  if (ret_xl_text_openkerhiv(text) != 0) {
    result = -1;
  } else if (EngineCreateJogszabWindow(text, mt_to_handle(text, HK_JOGSZAB), -1,
                                       "fgv_idm_appl_fileopen", 1, 1, 1) < 0) {
    // No window came about: the text would be left without one.
    EngwinPass p;
    xl_text_close(text);
    result = -1;
  }
  EngwinPass p;
  xl_cimmut_close(ti);
  return result;
}

int fgv_idm_idogep_naptar() {
  if (program_type_has(FuncReg.progtype, PT_TOPIC_CALENDAR))
    app_frame->command(IDM_CIMMUTATO_TOPICLOAD);
  return 0;
}

int fgv_idm_idogep_dateselect() { return 0; }
int fgv_idm_szoveg_grviz() { return 0; }
