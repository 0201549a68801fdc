// Dialogs: notes and database information (see notesdlg.h). Relies on the
// engine's comment calls (engine/xl_comment.h) and comment list
// (search/xl_lists.h), the catalogue, the openers, the engine windows and
// result checks, the database rows, the translation table and the dialog
// controls.
#include "dialogs/notesdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "common/ctlids.h"
#include "common/engresult.h"
#include "common/dlgservices.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "common/szotar.h"
#include "dialogs/rowprov.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_comment.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_findnext.h"
#include "search/xl_lists.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "views/forward.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

int dbnums[DBNUMS_MAX];

namespace {

unsigned code_of(unsigned long lParam) { return (unsigned)(lParam >> 16) & 0xFFFF; }

// ---- Note of a paragraph ----

// The text and paragraph the note dialog was opened for.
int note_slot = -1;
long note_para = 1;

// Writes (or deletes) the note; on failure the user is told and the dialog
// stays, so the typed text is not lost.
void note_store(int id, bool erase) {
  char text[XL_COMMENTLEN + 1] = "";
  if (!erase) ET_GetText(id, IDC_NOTE_TEXT, text, nullptr, XL_COMMENTLEN);
  int rc;
  {
    DialogPass p;
    rc = text[0] ? xl_comment_write(note_slot, note_para, text)
                 : xl_comment_delete(note_slot, note_para);
  }
  if (rc != 0) {
    app_messagebox("Figyelem", "A megjegyzés mentése sikertelen!", 1);
    return;
  }
  DestroyDialog(id, 1);
}

// ---- Notes list ----

// Comment record of each list row (free records are no notes).
std::vector<int> note_rows;

// The first line of a note.
std::string first_line(const char* text) {
  return std::string(text, strcspn(text, "\r\n"));
}

// ---- Database information ----

int dbnum_count = 0;

// Replaces the first "%s" of a translated format (the table is data, never
// a printf format).
std::string fill(const char* format, const char* value) {
  std::string s = format;
  size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, value);
  return s;
}

void show_database(int id, int row) {
  if (row < 0 || row >= dbnum_count) return;
  int no = dbnums[row];
  // Database 11 carries no dates of its own: those of database 1 hold.
  char date[32] = "";
  xl_dbase_date(xl_dbase_no2dt(no == 11 ? 1 : no), date);
  char format[128];
  apptext_cwi("Lezárás dátuma: %s", format, sizeof format);
  ST_SetText(id, IDC_DBINFO_DATE, fill(szotar_fgv(format), date).c_str());
  static char info[DBINFO_MAX + 1];
  xl_dbase_dbinfo(no, info, DBINFO_MAX);
  ET_SetText(id, IDC_DBINFO_TEXT, info, nullptr);
}

template <typename C>
void squeeze(C* text, size_t (*len)(const C*)) {
  if (!text) return;
  size_t n = len(text);
  if (n < 2) return;
  auto crlf = [&](size_t i) { return i + 1 < n && text[i] == '\r' && text[i + 1] == '\n'; };
  // One pass collapses every run of line ends to one: the same as repeating
  // the pairwise replacement until no pair is left.
  size_t out = 0;
  for (size_t i = 0; i < n;) {
    if (crlf(i) && out >= 2 && text[out - 2] == '\r' && text[out - 1] == '\n') {
      i += 2;
      continue;
    }
    text[out++] = text[i++];
  }
  n = out;
  text[n] = 0;
  if (n >= 2 && text[0] == '\r' && text[1] == '\n') {
    for (size_t i = 2; i <= n; i++) text[i - 2] = text[i];
    n -= 2;
  }
  if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') text[n - 2] = 0;
}

size_t narrow_len(const char* t) { return strlen(t); }
size_t wide_len(const wchar_t* t) { return wcslen(t); }

}  // namespace

long fgv_szoveg_megjegyzes(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_COMMENT;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    int h = dialog_app_services->active_window();
    if (h <= 0 || handle_to_tipus(h) != HK_JOGSZAB) return -2;
    note_slot = handle_to_mt(h);
    int para = 0;
    st_jogszab_kerdezaktiv(h, &para);
    note_para = para == 0 ? 1 : para;
    char text[XL_COMMENTLEN + 1] = "";
    long techno;
    int rc = -1;
    {
      DialogPass p;
      techno = xl_text_technikainame(note_slot, note_para);
      if (techno >= 0) rc = xl_comment_read(note_slot, note_para, text);
    }
    if (techno < 0) {
      app_messagebox("Figyelem", "Ehhez a szöveghez technikai okok miatt nem fűzhető megjegyzés!",
                     1);
      return -2;
    }
    if (rc != 0) text[0] = 0;  // unreadable comment files: start empty, saving tells
    ET_LimitText(id, IDC_NOTE_TEXT, XL_COMMENTLEN - 1);
    ET_SetText(id, IDC_NOTE_TEXT, text, nullptr);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  switch (wParam) {
    case IDC_OK: note_store(id, false); return 1;
    case IDC_NOTE_DELETE: note_store(id, true); return 1;
    case IDC_CANCEL: DestroyDialog(id, 0); return 1;
    case IDC_HELP: ShowHelp(id); return 1;
  }
  return 0;
}

long fgv_szoveg_allmegjegyzes(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_COMMENT;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    note_rows.clear();
    int n = xl_comment_open();
    for (int k = 0; k < n; k++) {
      static commentliststru rec;
      if (xl_comment_data(k, &rec) != 0 || rec.idx.dbno == 0xFF) continue;
      note_rows.push_back(k);
      LB_AddItem(id, IDC_NOTE_LIST, first_line(rec.text).c_str());
    }
    xl_comment_close();
    if (note_rows.empty()) CT_Enable(id, IDC_OK, 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (wParam == IDC_OK || (wParam == IDC_NOTE_LIST && code_of(lParam) == DLG_N_DBLCLK)) {
    if (note_rows.empty()) return 1;
    int row = LB_GetSelIndex(id, IDC_NOTE_LIST);
    if (row < 0 || row >= (int)note_rows.size()) row = 0;
    int k = note_rows[row];
    DestroyDialog(id, 1);
    notes_goto(k);
    return 1;
  }
  if (wParam == IDC_CANCEL) {
    DestroyDialog(id, 2);
    return 1;
  }
  if (wParam == IDC_HELP) {
    ShowHelp(id);
    return 1;
  }
  return 0;
}

int notes_goto(int k, long* para_out) {
  static commentliststru rec;
  int rc;
  {
    DialogPass p;
    rc = xl_comment_open() > k ? xl_comment_data(k, &rec) : -1;
    xl_comment_close();
  }
  if (rc != 0) return -1;
  char name[16];
  snprintf(name, sizeof name, "%s", rec.idx.name);
  int h = dialog_app_services->find_law_window(name, rec.idx.dbno);
  if (h != -1) {
    dialog_app_services->activate_window(h);
  } else {
    int ti;
    {
      DialogPass p;
      ti = xl_cimmut_open(xl_dbase_no2dt(rec.idx.dbno), 0);
    }
    if (ret_xl_cimmut_open(ti) != 0) return -1;
    int text;
    {
      DialogPass p;
      text = xl_text_openkerhiv(ti, name);
    }
    if (ret_xl_text_openkerhiv(text) == 0) {
      h = mt_to_handle(text, HK_JOGSZAB);
      if (dialog_app_services->open_law_window(text, h, "ottluk") < 0) {
        DialogPass p;
        xl_text_close(text);
        h = -1;
      }
    }
    DialogPass p;
    xl_cimmut_close(ti);
  }
  if (h == -1) return -1;
  long para;
  {
    DialogPass p;
    para = xl_find_techno(handle_to_mt(h), rec.idx.paraid, 0, 0);
  }
  if (para < 0) para = 0;
  if (para_out) *para_out = para;
  st_jogszab_gotoline(h, (int)para);
  return h;
}

long fgv_sugo_adatbazis(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_DBINFO;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    create_dbase_list();
    dbnum_count = 0;
    for (int i = 0; i < dtlist_count && dbnum_count < DBNUMS_MAX; i++) {
      int dt = dtlist[i];
      if (dt < 0) continue;  // a heading
      int no = xl_dbase_dt2no(dt);
      bool usable = xl_dbase_isselect(dt) && xl_dbase_ismissingdbase(dt) == 0 &&
                    xl_dbase_creator(dt) != 4;
      if (!usable && no != 11) continue;
      LB_AddItem(id, IDC_DBINFO_LIST, szotar_fgv(xl_dbase_name(dt)));
      dbnums[dbnum_count++] = no;
    }
    show_database(id, 0);
    if (dbnum_count > 0) LB_SetSelIndex(id, IDC_DBINFO_LIST, 0);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (wParam == IDC_DBINFO_LIST && code_of(lParam) == DLG_N_SELCHANGE) {
    show_database(id, LB_GetSelIndex(id, IDC_DBINFO_LIST));
    return 1;
  }
  if (wParam == IDC_OK || wParam == IDC_CANCEL) {
    DestroyDialog(id, 1);
    return 1;
  }
  if (wParam == IDC_HELP) {
    ShowHelp(id);
    return 1;
  }
  return 0;
}

void enterkidob(char* text) { squeeze(text, narrow_len); }

void wenterkidob(wchar_t* text) { squeeze(text, wide_len); }
