// Dialogs: saving, loading, deleting, exporting and importing saved topics.
// Relies on the engine's saved selections (engine/xl_select.h), the topic
// list (search/xl_topiclist.h), the message box and the dialog controls.
#include "dialogs/topicdlg.h"

#include <cstdio>
#include <cstring>

#include "common/ctlids.h"
#include "common/dlgservices.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "engine/xl_codepage.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/statusline.h"

// Lets the user save, load and delete named selections of a title list, and collects the settings
// for exporting and importing them. Saving, loading and deleting call the engine directly on OK,
// while export and import just fill their global record and leave the work to the caller. The
// dialogs close with 1 when accepted and with 0 on Cancel; a refused or incomplete OK returns with
// the dialog still open. The three list dialogs draw their rows through topicdlg_rows, and a list
// row number is also the topic's index in the engine.
tag_retstru_dlg_cimmutato_topicimport retstru_dlg_cimmutato_topicimport;
tag_retstru_dlg_cimmutato_topicexport retstru_dlg_cimmutato_topicexport;
// The topic last picked in the load dialog; it keeps its values after the dialog has closed.
topicstru szukitdata;

namespace {

const char* const kModes[5] = {
    "a rögzített címmutatóban szerepelnek",
    "a rögzített és az aktuális címmutatóban is szerepelnek",
    "a rögzített vagy az aktuális címmutatóban szerepelnek",
    "a rögzített címmutatóban szerepelnek, de az aktuálisban nem",
    "a rögzített címmutatóban nem szerepelnek, de az aktuálisban igen"};
// Engine modes in the row order of kModes, which is not numeric: row 1 (in both lists) is mode 3
// and row 2 (in either) is mode 2. The two arrays must be reordered together.
const int kModeValues[5] = {1, 3, 2, 5, 4};
int sep[] = {130, -1};

int active_slot() {
  int h = dialog_app_services->active_window();
  return h > 0 && handle_to_tipus(h) > 0 ? handle_to_mt(h) : -1;
}

// The notification code is in the high word; for DLG_N_VKEY the low word holds the key.
unsigned code_of(unsigned long lParam) { return (unsigned)(lParam >> 16) & 0xFFFF; }

void fill_modes(int id) {
  CBB_Clear(id, IDC_TOPIC_MODE);
  for (const char* m : kModes) CBB_AddItem(id, IDC_TOPIC_MODE, m, nullptr);
  CBB_SetSelIndex(id, IDC_TOPIC_MODE, 0);
}

// 11 is the one answer taken as consent; whatever else the box returns counts as a refusal.
bool ask(const char* text) { return dialog_messagebox->show("Figyelem", text, 2) == 11; }

int subject = -1;  // the slot a TopicSaveSubject names, -1 none

}  // namespace

// A TopicSaveSubject alive during the save dialog decides which list is saved; without one, or
// with a negative slot, it is the active window's.
int topicdlg_save_slot() { return subject >= 0 ? subject : active_slot(); }

// Remembers the previous subject and puts it back at the end of its scope, so nested objects work
// as long as they end in reverse order.
TopicSaveSubject::TopicSaveSubject(int slot) : old_(subject) { subject = slot; }
TopicSaveSubject::~TopicSaveSubject() { subject = old_; }

// A row outside the list, such as -1 for no selection, gives 1, the mode of the first row.
int topic_combine_mode(int row) { return row >= 0 && row < 5 ? kModeValues[row] : 1; }

// Returns static buffers that the next call overwrites, so a row must be used or copied before the
// next is asked for. A row without data gives two empty columns.
char** topicdlg_rows(long n) {
  static char title[64], date[64];
  static char* cols[2] = {title, date};
  topicstru t;
  title[0] = date[0] = 0;
  if (xl_topic_data((int)n, &t) == 0) {
    snprintf(title, sizeof title, "%.63s", t.title);
    snprintf(date, sizeof date, "%.63s", t.date);
  }
  return cols;
}

long fgv_cimmutato_topicsave(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_TOPICSAVE;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    ODLB_Init(id, IDC_TOPIC_LIST, sep, xl_topic_count(), topicdlg_rows);
    // 127 characters and the terminator fit the 128-byte name buffers used below.
    ET_LimitText(id, IDC_TOPIC_NAME, 127);
    CB_SetCheck(id, IDC_TOPIC_ADD, 0);
    CT_Enable(id, IDC_OK, 0);
    CT_Enable(id, IDC_TOPIC_ADD, xl_topic_count() > 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (wParam == IDC_TOPIC_LIST) {
    int row = ODLB_GetSelIndex(id, IDC_TOPIC_LIST);
    // Adding needs a topic to add to, so the box follows the selection.
    CT_Enable(id, IDC_TOPIC_ADD, row >= 0);
    topicstru t;
    if (code_of(lParam) == DLG_N_SELCHANGE && row >= 0 && xl_topic_data(row, &t) == 0)
      ET_SetText(id, IDC_TOPIC_NAME, t.title, nullptr);
    return 1;
  }
  if (wParam == IDC_TOPIC_NAME) {
    char name[128] = "";
    ET_GetText(id, IDC_TOPIC_NAME, name, nullptr, sizeof name);
    CT_Enable(id, IDC_OK, name[0] != 0);
    return 1;
  }
  if (wParam == IDC_OK) {
    WaitCursor busy;
    char name[128] = "";
    ET_GetText(id, IDC_TOPIC_NAME, name, nullptr, 128);
    int row = ODLB_GetSelIndex(id, IDC_TOPIC_LIST);
    topicstru sel;
    bool have_row = row >= 0 && xl_topic_data(row, &sel) == 0;
    // An empty name stands for the selected topic's own title.
    if (!name[0] && have_row) snprintf(name, 128, "%.127s", sel.title);
    char file[XL_PATHMAX + 1] = "";
    bool exists = false;
    // The first topic with exactly this title supplies the file to write to, whether or not it is
    // the selected row.
    for (int i = 0; i < xl_topic_count(); i++) {
      topicstru t;
      if (xl_topic_data(i, &t) == 0 && strcmp(t.title, name) == 0) {
        snprintf(file, sizeof file, "%s", t.file);
        exists = true;
        break;
      }
    }
    // 1 replaces the topic's content, 0 adds to it. With the add box ticked an existing topic is
    // extended. Otherwise the selected topic's own title needs a confirmation, and a refusal
    // leaves the dialog open. A name that differs from the selected title gives 0, which matters
    // only if another topic already bears that name.
    int replace = 1;
    if (CB_GetCheck(id, IDC_TOPIC_ADD)) {
      replace = exists ? 0 : 1;
    } else if (have_row) {
      if (strncmp(name, sel.title, 127) != 0) replace = 0;
      else if (!ask("A kiválasztott szűkítést felülírjuk?")) return 1;
    }
    // Without a topic of that name there is nothing to add to: a new one is
    // made whatever the choices said.
    char title[XL_SZKTITLE];
    snprintf(title, sizeof title, "%.*s", XL_SZKTITLE - 1, name);
    // A null file makes the engine create a new topic. The third argument is 1 unless
    // topic_save_all reports 1.
    xl_cimmut_save(topicdlg_save_slot(), title, dialog_app_services->topic_save_all() != 1 ? 1 : 0, exists ? file : nullptr,
                   exists ? replace : 1);
    DestroyDialog(id, 1);
    return 1;
  }
  if (wParam == IDC_CANCEL) DestroyDialog(id, 0);
  return 0;
}

long fgv_cimmutato_topicload(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_TOPICLOAD;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    ODLB_Init(id, IDC_TOPIC_LIST, sep, xl_topic_count(), topicdlg_rows);
    SetCtrlFocus(id, IDC_TOPIC_LIST);
    if (xl_topic_count() <= 0) {
      // OK is disabled before the message is shown, so an empty list offers nothing to accept.
      CT_Enable(id, IDC_OK, 0);
      dialog_messagebox->show("Figyelem!", "Ehhez az adatbázishoz nincsen megjeleníthető szűkítés", 1);
    } else {
      ODLB_SetSelIndex(id, IDC_TOPIC_LIST, 0);
    }
    fill_modes(id);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  // A double click or Enter (13) on a row loads it as OK does.
  bool on_list = wParam == IDC_TOPIC_LIST && (code_of(lParam) == DLG_N_DBLCLK ||
                                   (code_of(lParam) == DLG_N_VKEY && (lParam & 0xFFFF) == 13));
  if (wParam == IDC_OK || on_list) {
    int row = ODLB_GetSelIndex(id, IDC_TOPIC_LIST);
    // The data goes straight into the global record; without a selected row the dialog stays open.
    if (row < 0 || xl_topic_data(row, &szukitdata) != 0) return 1;
    if (szukitdata.file[0]) {
      WaitCursor busy;
      char file[XL_PATHMAX + 1];
      snprintf(file, sizeof file, "%s", szukitdata.file);
      xl_cimmut_load(active_slot(), file, topic_combine_mode(CBB_GetSelIndex(id, IDC_TOPIC_MODE)));
    }
    DestroyDialog(id, 1);
    return 1;
  }
  if (wParam == IDC_CANCEL) DestroyDialog(id, 0);
  return 0;
}

long fgv_cimmutato_topicdelete(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_TOPICDELETE;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    ODLB_Init(id, IDC_TOPIC_LIST, sep, xl_topic_count(), topicdlg_rows);
    SetCtrlFocus(id, IDC_TOPIC_LIST);
    if (xl_topic_count() > 0) ODLB_SetSelIndex(id, IDC_TOPIC_LIST, 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  // The Delete key (46) on the list acts as OK.
  if (wParam == IDC_OK ||
      (wParam == IDC_TOPIC_LIST && code_of(lParam) == DLG_N_VKEY && (lParam & 0xFFFF) == 46)) {
    int row = ODLB_GetSelIndex(id, IDC_TOPIC_LIST);
    // Without a selection the question is not even asked; after a refusal the dialog stays open.
    if (row < 0 || !ask("Valóban töröljük ezt a szűkítést?")) return 1;
    topicstru t;
    if (xl_topic_data(row, &t) == 0 && t.file[0]) xl_topic_delete(t.file);
    DestroyDialog(id, 1);
    return 1;
  }
  if (wParam == IDC_CANCEL) DestroyDialog(id, 0);
  return 0;
}

long fgv_cimmutato_topicexport(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_TOPICEXPORT;
  tag_retstru_dlg_cimmutato_topicexport& r = retstru_dlg_cimmutato_topicexport;
  if (msg == DLG_MSG_INIT) return 1;
  if (msg != DLG_MSG_COMMAND) return 0;
  if (wParam == IDC_TOPIC_BROWSE) {
    char path[4096] = "";
    ET_GetText(id, IDC_TOPIC_FILE, path, nullptr, sizeof path);
    // When the file dialog is cancelled the path typed before remains in the field.
    if (FileSaveDialog(path, sizeof path) > 0 && path[0])
      ET_SetText(id, IDC_TOPIC_FILE, path, nullptr);
    return 1;
  }
  if (wParam == IDC_OK || wParam == IDC_TOPIC_SAVE) {
    char name[38] = "";
    ET_GetText(id, IDC_TOPIC_NAME, name, nullptr, sizeof name);
    snprintf(r.name, sizeof r.name, "%s", name);
    ET_GetText(id, IDC_TOPIC_FILE, r.path, nullptr, sizeof r.path);
    xl_convert_cwi2ansi(r.path);
    // OK exports for sending by mail, the save button to a file. Only saving insists on a path;
    // the mail address is emptied then and left as it was otherwise.
    r.sendmail = wParam == IDC_OK ? 1 : 0;
    if (wParam == IDC_TOPIC_SAVE) {
      r.mail[0] = 0;
      // The record is already filled at this point, but the dialog stays open and the next attempt
      // fills it again.
      if (!r.path[0]) {
        dialog_messagebox->show("Figyelem!", "Hibás filenév!", 1);
        return 1;
      }
    }
    DestroyDialog(id, 1);
    return 1;
  }
  if (wParam == IDC_CANCEL) DestroyDialog(id, 0);
  return 0;
}

long fgv_cimmutato_topicimport(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_TOPICIMPORT;
  tag_retstru_dlg_cimmutato_topicimport& r = retstru_dlg_cimmutato_topicimport;
  if (msg == DLG_MSG_INIT) {
    CT_Enable(id, IDC_OK, 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (wParam == IDC_TOPIC_FILE) {
    ET_GetText(id, IDC_TOPIC_FILE, r.path, nullptr, sizeof r.path);
    CT_Enable(id, IDC_OK, r.path[0] != 0);
    return 1;
  }
  if (wParam == IDC_TOPIC_BROWSE) {
    // Starts the file dialog with a name pattern instead of a path; the pattern reaches the field
    // only if the dialog reports success.
    char path[4096] = "*.tvk";
    if (FileOpenDialog(path, sizeof path) > 0 && path[0])
      ET_SetText(id, IDC_TOPIC_FILE, path, nullptr);
    return 1;
  }
  if (wParam == IDC_OK) {
    // Read from the field again because the conversion to ANSI works in place: it must start from
    // the text as the control holds it, never from a path already converted.
    ET_GetText(id, IDC_TOPIC_FILE, r.path, nullptr, sizeof r.path);
    xl_convert_cwi2ansi(r.path);
    DestroyDialog(id, 1);
    return 1;
  }
  if (wParam == IDC_CANCEL) DestroyDialog(id, 0);
  return 0;
}
