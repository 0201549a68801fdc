// Dialogs: the pages of the title-index comparison wizard and its saved-topic
// picker. Relies on the saved-topic list (search/xl_topiclist.h), its
// result check, the row providers, the tree topic dialog and the dialog
// controls.
#include "dialogs/comparedlg.h"

#include <cstdio>
#include <cstring>

#include "dialogs/topictreedlg.h"
#include "common/apptext.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/dlgservices.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "common/szotar.h"
#include "dialogs/rowprov.h"
#include "dialogs/topicdlg.h"
#include "search/xl_topiclist.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"


namespace {

tag_retstru_dlg_cimmutato_compare& rec() { return retstru_dlg_cimmutato_compare; }

const char kIntro[] =
    "A varázsló segítségével Ön halmazműveleteket végezhet szűkítések, címmutató, keresések "
    "eredményhalmazai között...";

// The combine modes the load dialog offers; the wizard shows them as the
// load dialog does but never reads them.
const char* const kModes[5] = {
    "a rögzített címmutatóban szerepelnek",
    "a rögzített és az aktuális címmutatóban is szerepelnek",
    "a rögzített vagy az aktuális címmutatóban szerepelnek",
    "a rögzített címmutatóban szerepelnek, de az aktuálisban nem",
    "a rögzített címmutatóban nem szerepelnek, de az aktuálisban igen"};

// Radio buttons and the value each stores: operand kinds, operations,
// result targets.
struct Choice {
  int id;
  int value;
};
const Choice kKinds[] = {
    {IDC_COMPARE_RB_TREE, 1}, {IDC_COMPARE_RB_SAVED, 2}, {IDC_COMPARE_RB_INDEX, 3}};
const Choice kOperations[] = {{IDC_COMPARE_UNION, 1},
                              {IDC_COMPARE_INTERSECTION, 2},
                              {IDC_COMPARE_ONLY_INDEX, 3},
                              {IDC_COMPARE_ONLY_TOPIC, 4},
                              {IDC_COMPARE_SUBTRACT, 5}};
const Choice kTargets[] = {{IDC_COMPARE_NEW_WINDOW, 1},
                           {IDC_COMPARE_THIS_WINDOW, 2},
                           {IDC_COMPARE_SAVE_TOPIC, 3},
                           {IDC_COMPARE_SAVE_TREE, 4}};

template <size_t N>
int value_of(const Choice (&table)[N], unsigned id) {
  for (const Choice& c : table)
    if ((unsigned)c.id == id) return c.value;
  return 0;
}

template <size_t N>
void show_choice(int dlg, const Choice (&table)[N], int value) {
  for (const Choice& c : table)
    if (c.value == value) RB_SetCheck(dlg, IDC_COMPARE_GROUP, c.id, 1);
}

// The value of the radio button that is set, 0 when none is.
template <size_t N>
int checked_choice(int dlg, const Choice (&table)[N]) {
  for (const Choice& c : table)
    if (RB_GetCheck(dlg, IDC_COMPARE_GROUP, c.id)) return c.value;
  return 0;
}

// The engine list of the active window, -1 without one.
int active_slot() {
  int h = dialog_app_services->active_window();
  return h > 0 && handle_to_tipus(h) > 0 ? handle_to_mt(h) : -1;
}

unsigned code_of(unsigned long lParam) { return (unsigned)(lParam >> 16) & 0xFFFF; }

// One operand of the record: its kind, topic file and list slot.
struct Operand {
  int* kind;
  char* path;
  int* list;
};
Operand first() { return Operand{&rec().kind1, rec().path1, &rec().mt1}; }
Operand second() { return Operand{&rec().kind2, rec().path2, &rec().mt2}; }

void set_path(Operand o, const char* path) {
  snprintf(o.path, sizeof rec().path1, "%s", path);
  *o.list = -1;
}

// A topic of the topic tree (LOADSZUKITDLGEX over the page).
void pick_from_tree(int page, Operand o) {
  int id = CreateDialogBox("LOADSZUKITDLGEX", fgv_cimmutato_topicloadex, page,
                           DLG_COMPARE_TREESELECT);
  if (app_exec_dialog(id) != 1) return;
  set_path(o, retstru_dlg_cimmutato_topicimport.path);
  CT_Enable(page, IDC_COMPARE_BTN_NEXT, 1);
}

// A saved topic of the active list's database (LOADSZUKITDLG over the page).
void pick_saved(int page, Operand o) {
  int n = xl_topic_open(active_slot(), 0);
  if (ret_xl_topic_open(n) != 0) return;
  if (n > 0) {
    int id = CreateDialogBox("LOADSZUKITDLG", fgv_cimmutato_topicselect, page,
                             DLG_COMPARE_TOPICSELECT);
    if (id != -1 && IsDlgCreated(id))
      SetODLBParams(id, IDC_TOPIC_LIST, topicloadsepa, xl_topic_count(), topicloadfgv);
    if (app_exec_dialog(id) == 1) {
      set_path(o, rec().picked);
      CT_Enable(page, IDC_COMPARE_BTN_NEXT, 1);
    }
  }
  xl_topic_close();
}

// Pages 2 and 3: `o` is the page's operand; `recheck` whether Back and Next
// take the kind from the radio buttons again.
long operand_page(int page, Operand o, bool recheck, unsigned msg, unsigned wParam) {
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    show_choice(page, kKinds, *o.kind);
    // The current title index cannot stand on both sides.
    if (page == DLG_COMPARE03 && rec().kind1 == 3) CT_Enable(page, IDC_COMPARE_RB_INDEX, 0);
    CT_Enable(page, IDC_COMPARE_BTN_NEXT, *o.kind != 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  switch (wParam) {
    case IDC_COMPARE_RB_TREE:
      *o.kind = 1;
      pick_from_tree(page, o);
      return 0;
    case IDC_COMPARE_RB_SAVED:
      *o.kind = 2;
      pick_saved(page, o);
      return 0;
    case IDC_COMPARE_RB_INDEX:
      *o.kind = 3;
      *o.list = active_slot();
      CT_Enable(page, IDC_COMPARE_BTN_NEXT, 1);
      return 0;
    case IDC_COMPARE_BTN_BACK:
    case IDC_COMPARE_BTN_NEXT:
      if (recheck) {
        int k = checked_choice(page, kKinds);
        if (k) *o.kind = k;
      }
      DestroyDialog(page, wParam == IDC_COMPARE_BTN_NEXT ? COMPARE_NEXT : COMPARE_BACK);
      return 0;
    case IDC_CANCEL: DestroyDialog(page, COMPARE_CANCEL); return 0;
    case IDC_HELP: ShowHelp(page); return 0;
  }
  return 0;
}

// Pages 4 and 5: a radio button stores its value in *field.
template <size_t N>
long choice_page(int page, const Choice (&table)[N], int* field, int forward, unsigned msg,
                 unsigned wParam) {
  if (msg == DLG_MSG_INIT) {
    show_choice(page, table, *field);
    CT_Enable(page, IDC_COMPARE_BTN_NEXT, *field != 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (int v = value_of(table, wParam)) {
    *field = v;
    CT_Enable(page, IDC_COMPARE_BTN_NEXT, 1);
    return 0;
  }
  if (wParam == IDC_COMPARE_BTN_BACK) DestroyDialog(page, COMPARE_BACK);
  if (wParam == IDC_COMPARE_BTN_NEXT) DestroyDialog(page, forward);
  if (wParam == IDC_CANCEL) DestroyDialog(page, COMPARE_CANCEL);
  if (wParam == IDC_HELP) ShowHelp(page);
  return 0;
}

}  // namespace

void cimmutato_compare_reset(int slot) {
  memset(&rec(), 0, sizeof rec());
  rec().kind1 = 3;
  rec().mt1 = slot;
  rec().operation = 2;
  rec().target = 2;
}

long fgv_cimmutato_compare01(unsigned msg, unsigned wParam, unsigned long) {
  const int page = DLG_COMPARE01;
  if (msg == DLG_MSG_INIT) {
    char cwi[512];
    ST_SetText(page, IDC_COMPARE_INTRO, szotar_fgv(apptext_cwi(kIntro, cwi, sizeof cwi)));
    // The first page has nowhere to go back to.
    CT_Enable(page, IDC_COMPARE_BTN_BACK, 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (wParam == IDC_COMPARE_BTN_NEXT) DestroyDialog(page, COMPARE_NEXT);
  if (wParam == IDC_CANCEL) DestroyDialog(page, COMPARE_CANCEL);
  if (wParam == IDC_HELP) ShowHelp(page);
  return 0;
}

long fgv_cimmutato_compare02(unsigned msg, unsigned wParam, unsigned long) {
  return operand_page(DLG_COMPARE02, first(), true, msg, wParam);
}

long fgv_cimmutato_compare03(unsigned msg, unsigned wParam, unsigned long) {
  return operand_page(DLG_COMPARE03, second(), false, msg, wParam);
}

long fgv_cimmutato_compare04(unsigned msg, unsigned wParam, unsigned long) {
  return choice_page(DLG_COMPARE04, kOperations, &rec().operation, COMPARE_NEXT, msg, wParam);
}

long fgv_cimmutato_compare05(unsigned msg, unsigned wParam, unsigned long) {
  return choice_page(DLG_COMPARE05, kTargets, &rec().target, COMPARE_FINISH, msg, wParam);
}

long fgv_cimmutato_topicselect(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_COMPARE_TOPICSELECT;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    SetCtrlFocus(id, IDC_TOPIC_LIST);
    if (xl_topic_count() <= 0) {
      CT_Enable(id, IDC_OK, 0);
      dialog_messagebox->show("Figyelem!", "Ehhez az adatbázishoz nincsen megjeleníthető szűkítés", 1);
    } else {
      ODLB_SetSelIndex(id, IDC_TOPIC_LIST, 0);
    }
    CBB_Clear(id, IDC_TOPIC_MODE);
    for (const char* m : kModes) CBB_AddItem(id, IDC_TOPIC_MODE, m, nullptr);
    CBB_SetSelIndex(id, IDC_TOPIC_MODE, 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  bool on_list = wParam == IDC_TOPIC_LIST && (code_of(lParam) == DLG_N_DBLCLK ||
                                   (code_of(lParam) == DLG_N_VKEY && (lParam & 0xFFFF) == 13));
  if (wParam == IDC_OK || on_list) {
    int row = ODLB_GetSelIndex(id, IDC_TOPIC_LIST);
    if (row < 0 || xl_topic_data(row, &szukitdata) != 0) return 0;
    snprintf(rec().picked, sizeof rec().picked, "%.4095s", szukitdata.file);
    DestroyDialog(id, 1);
    return 0;
  }
  if (wParam == IDC_CANCEL) DestroyDialog(id, 0);
  if (wParam == IDC_HELP) ShowHelp(id);
  return 0;
}
