// Dialogs: jump to a law by year, serial number and issuer (DIRECTDLG) in
// the database the dispatcher chose, with the title preview and the
// "Ugras" history of the settings file. See dialogs/searchdlg.h.
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "dialogs/rowprov.h"
#include "dialogs/searchdlg.h"
#include "engine/xl_codepage.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "search/xl_lists.h"
#include "toolkit/dlgctrl.h"
#include "views/forward.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

// Fills the year, number and issuer fields of the jump and relations dialogs, previews the title
// they designate, and on OK turns them into a result record for the caller. The start message
// opens the engine's abbreviation and issuer lists. Later commands read those lists, so the lists
// stay open until OK, Cancel or a change of database closes them. Code that writes the fields
// itself raises changecim first and calls the preview once afterwards. The variant with a database
// combo handles its own start and that combo, and hands other messages to the plain jump
// procedure.
int dt_ugras = 0;
int changecim = 0;

namespace {

// Dialog widths with the abbreviation list hidden (193) and shown (273); width_toggle switches
// between them.
enum { kJumpDlg = DLG_JUMP, kNarrow = 193, kWide = 273 };

// Can differ from dt_ugras: the plain jump dialog turns database number 49 into 50 here and leaves
// dt_ugras as the caller set it.
int jump_dt = -1;   // the database the open dialog works on
// 0 in both jump dialogs; the relations dialog sets 1 or 2 from the database number before its
// first preview.
int preview_kind = 0;  // look-up kind of the preview of the open dialog
bool db_mode = false;  // DIRECTDLGDB: previews look in jump_dt's own index

// Engine handle of the active window's list, or -1 when no window is active or it has no kind.
int active_list() {
  int h = GetActiveChild();
  return h > 0 && handle_to_tipus(h) > 0 ? handle_to_mt(h) : -1;
}

// The chosen issuer row, -1 when none: the list reports row 0 when nothing
// is selected, so an empty combo field is what tells "no issuer".
int issuer_row(int dlg) {
  // Eight bytes are enough, since the text is tested just for being empty.
  char shown[8] = "";
  CBB_GetText(dlg, IDC_JUMP_ISSUER, shown, nullptr, sizeof shown);
  if (!shown[0] || xl_jogter_count() <= 0) return -1;
  return CBB_GetSelIndex(dlg, IDC_JUMP_ISSUER);
}

// Records needed from either list must be copied out before this call; jump_ok and rel_ok both
// read the issuer first.
void close_lists() {
  xl_jogter_close();
  xl_rovid_close();
}

void show_preview(int dlg) {
  if (changecim) return;
  // Starts empty because cimelovesz leaves out untouched for an incomplete designation; the
  // preview is then blanked instead of keeping the title of an earlier one.
  char out[256] = "";
  cimelovesz(dlg, out, sizeof out, preview_kind, db_mode ? jump_dt : -1);
  ST_SetText(dlg, IDC_JUMP_PREVIEW, out);
}

void width_toggle(int dlg) {
  int x = 0, y = 0, w = 0, h = 0;
  GetDlgPos(dlg, &x, &y, &w, &h);
  // The present width is the state, so no flag has to be kept in step. Focus goes to the list when
  // it appears and back to the button when it is hidden.
  if (w > kNarrow) {
    MoveDlgWindow(dlg, x, y, kNarrow, h, 1);
    CT_SetFocus(dlg, IDC_JUMP_LIST_TOGGLE);
  } else {
    MoveDlgWindow(dlg, x, y, kWide, h, 1);
    CT_SetFocus(dlg, IDC_JUMP_ABBREVS);
  }
}

// Serial field: a decimal number n gives n mod 100000; above 99999 the part
// before the last five digits also carries the year's last digits
// (99312345 with no year: 1993 and 12345). Other texts are read as a
// number or roman numeral.
void read_serial(const char* text, int* year, int* serial) {
  const char* p = text;
  while (*p == ' ') p++;
  if (*p >= '0' && *p <= '9') {
    // strtol reports overflow through errno but never resets it, so it is cleared first. A number
    // too large for long falls through to xl_milyen_szam. Characters after the digits are ignored:
    // "123/A" gives 123.
    errno = 0;
    char* end = nullptr;
    long n = strtol(p, &end, 10);
    if (errno == 0) {
      *serial = (int)(n % 100000);
      if (n > 99999) {
        // The year passed in supplies the leading digits. Year 199 with number 312345 gives 1000 +
        // 10 * 99 + 3 = 1993, and the serial number is 12345. The sum is done in long, so a huge
        // number cannot wrap before the range test.
        long y = 1000L + 10L * (*year % 100) + n / 100000;
        *year = y <= INT_MAX ? (int)y : 0;  // no law has such a year
      }
      return;
    }
  }
  // The copy keeps the caller's text as typed; jump_ok writes that text to the settings after this
  // call.
  char copy[64];
  snprintf(copy, sizeof copy, "%s", text);
  *serial = xl_milyen_szam(copy);
}

void select_rovid(int dlg) {
  int i = LB_GetSelIndex(dlg, IDC_JUMP_ABBREVS);
  rovidstru rv;
  if (i < 0 || xl_rovid_data(i, &rv) != 0) return;
  char b[32];
  // Held over all three updates, so the preview does not run on a mix of the old and new
  // designation; it runs once, below, when the three belong together.
  changecim = 1;
  snprintf(b, sizeof b, "%d", rv.year);
  ET_SetText(dlg, IDC_JUMP_YEAR, b, nullptr);
  snprintf(b, sizeof b, "%ld", rv.number);
  ET_SetText(dlg, IDC_JUMP_NUMBER, b, nullptr);
  CBB_SetSelIndex(dlg, IDC_JUMP_ISSUER,
                  rv.order >= 0 && rv.order < xl_jogter_count() ? rv.order : -1);
  changecim = 0;
  show_preview(dlg);
}

void celex_changed(int dlg) {
  char celex[64] = "";
  ET_GetText(dlg, IDC_JUMP_CELEX, celex, nullptr, sizeof celex);
  char name[XL_FNAMELEN + 1] = "";
  int row = -1;
  // With the database combo any non-empty text is looked up; in the plain dialog the look-up
  // starts at nine characters, so "32016R06" (eight) is not yet tried. Without a look-up name
  // stays empty, as it does after a failed one, and the three fields are cleared.
  if (db_mode ? celex[0] != 0 : strlen(celex) >= 9) {
    int slot = xl_cimmut_open(jump_dt, 0);
    if (slot >= 0) {
      if (xl_celex2fname(jump_dt, celex, name, &row) != 0) name[0] = 0;
      xl_cimmut_close(slot);
    }
  }
  changecim = 1;
  if (name[0]) {
    int year = 0, kind = 0, order = -1;
    long number = 0;
    char ext[XL_EXTLEN + 1] = "";
    xl_fname2nummer(name, &year, &number, ext, &kind, &order);
    char b[32];
    snprintf(b, sizeof b, "%d", year);
    ET_SetText(dlg, IDC_JUMP_YEAR, b, nullptr);
    snprintf(b, sizeof b, "%ld", number);
    ET_SetText(dlg, IDC_JUMP_NUMBER, b, nullptr);
    // The issuer row comes from xl_celex2fname, not from the order that xl_fname2nummer returned;
    // a row outside the open issuer list selects nothing.
    CBB_SetSelIndex(dlg, IDC_JUMP_ISSUER, row >= 0 && row < xl_jogter_count() ? row : -1);
  } else {
    ET_SetText(dlg, IDC_JUMP_YEAR, "", nullptr);
    ET_SetText(dlg, IDC_JUMP_NUMBER, "", nullptr);
    CBB_SetSelIndex(dlg, IDC_JUMP_ISSUER, -1);
  }
  changecim = 0;
  if (!db_mode && strlen(celex) >= 9) show_preview(dlg);
}

// From the CELEX check on: the lists of jump_dt and the saved designation.
// -1 (lists closed) when a list cannot be opened.
int fill_jump(int dlg) {
  // The CELEX field can be used just for databases that the catalogue marks as having such
  // numbers.
  int on = xl_dbase_iscelex(jump_dt) == 1;
  CT_Enable(dlg, IDC_JUMP_CELEX_LABEL, on);
  CT_Enable(dlg, IDC_JUMP_CELEX, on);
  int slot = xl_cimmut_open(jump_dt, 0);
  if (ret_xl_cimmut_open(slot) != 0 || slot < 0) return -1;
  // From here each failure closes what was opened before it, so a caller that gets -1 has nothing
  // to release.
  if (ret_xl_rovid_open(xl_rovid_open(slot, 0)) != 0) {
    xl_cimmut_close(slot);
    return -1;
  }
  if (ret_xl_jogter_open(xl_jogter_open(slot)) != 0) {
    xl_rovid_close();
    xl_cimmut_close(slot);
    return -1;
  }
  // The title index is needed only to open the two lists; the loops below read from the lists
  // themselves.
  xl_cimmut_close(slot);
  char b[256];
  int n = xl_rovid_count();
  for (int i = 0; i < n; i++) LB_AddItem(dlg, IDC_JUMP_ABBREVS, xl_rovid_str(i, b, 128));
  CT_Enable(dlg, IDC_JUMP_LIST_TOGGLE, n > 0);
  // Stays raised while the saved designation is put back; the callers show the preview after this
  // function returns.
  changecim = 1;
  char saved[128] = "";
  ReadIniFile("Ugras", "kiado", "", saved, sizeof saved);
  torolduplaspace(saved);
  int issuers = xl_jogter_count();
  for (int i = 0; i < issuers; i++) {
    CBB_AddItem(dlg, IDC_JUMP_ISSUER, xl_jogter_str(i, b, 128), nullptr);
    jogterstru rec;
    if (!saved[0] || xl_jogter_data(i, &rec) != 0) continue;
    // Both names have their runs of blanks reduced and are compared without regard to case, so a
    // difference in spacing or capitals does not lose the saved issuer.
    torolduplaspace(rec.name);
    if (strcasecmp(rec.name, saved) != 0) continue;
    CBB_SetSelIndex(dlg, IDC_JUMP_ISSUER, i);
    char v[64] = "";
    // Year and number come back only together with the issuer. If this database has no issuer of
    // the saved name, all three stay empty, as a number means little without its issuer.
    ReadIniFile("Ugras", "evszam", "", v, sizeof v);
    ET_SetText(dlg, IDC_JUMP_YEAR, v, nullptr);
    ReadIniFile("Ugras", "sorszam", "", v, sizeof v);
    ET_SetText(dlg, IDC_JUMP_NUMBER, v, nullptr);
  }
  changecim = 0;
  return 0;
}

// DIRECTDLGDB's database rows: a heading or the database numbered 11 (the
// document-template program) leaves everything empty.
void clear_jump(int dlg) {
  // Closes the lists of the previous database; fill_jump opens new ones and does not close old
  // ones itself.
  close_lists();
  LB_Clear(dlg, IDC_JUMP_ABBREVS);
  CBB_Clear(dlg, IDC_JUMP_ISSUER);
  ST_SetText(dlg, IDC_JUMP_PREVIEW, "");
  changecim = 1;
  ET_SetText(dlg, IDC_JUMP_YEAR, "", nullptr);
  ET_SetText(dlg, IDC_JUMP_NUMBER, "", nullptr);
  changecim = 0;
}

// Takes and returns a catalogue index but decides by database number: 49 leads to 50 and 66 to 60,
// others stay as they are.
int map_jump_db(int dt) {
  int no = xl_dbase_dt2no(dt);
  if (no == 49) return xl_dbase_no2dt(50);
  if (no == 66) return xl_dbase_no2dt(60);
  return dt;
}

void database_changed(int dlg) {
  int row = CBB_GetSelIndex(dlg, IDC_JUMP_DATABASE);
  // Group headings have negative codes, so they share the -1 path with a missing row.
  int code = row >= 0 && row < dtlist_count && row < DTLIST_MAX ? dtlist[row] : -1;
  clear_jump(dlg);
  // For these rows dt_ugras and jump_dt keep the database chosen before.
  if (code < 0 || xl_dbase_dt2no(code) == 11) return;
  dt_ugras = jump_dt = map_jump_db(code);
  if (fill_jump(dlg) != 0) {
    LB_Clear(dlg, IDC_JUMP_ABBREVS);
    CBB_Clear(dlg, IDC_JUMP_ISSUER);
  }
  show_preview(dlg);
}

void jump_ok(int dlg) {
  tag_retstru_dlg_keres_ugras& r = retstru_dlg_keres_ugras;
  char yt[64] = "", nt[64] = "";
  ET_GetText(dlg, IDC_JUMP_YEAR, yt, nullptr, sizeof yt);
  // The year has to be read before read_serial, which uses it and may replace it. The settings get
  // both texts as typed, so a combined number such as 99312345 is shown again in that form.
  if (sscanf(yt, "%d", &r.ev) != 1) r.ev = 0;
  WriteIniFile("Ugras", "evszam", yt);
  ET_GetText(dlg, IDC_JUMP_NUMBER, nt, nullptr, sizeof nt);
  read_serial(nt, &r.ev, &r.sorszam);
  WriteIniFile("Ugras", "sorszam", nt);
  ET_GetText(dlg, IDC_JUMP_PARA, r.rovid, nullptr, sizeof r.rovid);
  ET_GetText(dlg, IDC_JUMP_CELEX, r.celex, nullptr, sizeof r.celex);
  char saved[256] = "";
  jogterstru rec;
  int sel = issuer_row(dlg);
  memset(r.kiterj, 0, sizeof r.kiterj);
  if (sel < 0 || xl_jogter_data(sel, &rec) != 0) {
    // No issuer: kind 255 and a zeroed code. The empty name stored below as "kiado" makes
    // fill_jump restore nothing at the next start.
    r.betu = (char)255;
  } else {
    // A code of four or more characters fills all four bytes and leaves no terminator, so readers
    // of kiterj must limit themselves to four.
    strncpy(r.kiterj, rec.ext, sizeof r.kiterj);
    r.betu = rec.kind;
    snprintf(saved, sizeof saved, "%s", rec.name);
  }
  WriteIniFile("Ugras", "kiado", saved);
  close_lists();
  DestroyDialog(dlg, 1);
}

}  // namespace

int cimelovesz(int dlg, char* out, int length, int kind, int database) {
  if (changecim == 1) return -1;
  char yt[64] = "", nt[64] = "";
  ET_GetText(dlg, IDC_JUMP_YEAR, yt, nullptr, sizeof yt);
  ET_GetText(dlg, IDC_JUMP_NUMBER, nt, nullptr, sizeof nt);
  int year = 0;
  // Year 0 is accepted, but 1 to 999 are refused: while 1993 is being typed, "199" gives no
  // look-up.
  if (!yt[0] || sscanf(yt, "%d", &year) != 1 || (year != 0 && year < 1000)) return -1;
  if (!nt[0]) return -1;
  int sel = issuer_row(dlg);
  jogterstru rec;
  if (sel < 0 || xl_jogter_data(sel, &rec) != 0) return -1;
  long number = xl_milyen_szam(nt);
  char code[5] = "";
  // At most four bytes go into the zeroed five-byte array, so code is always terminated.
  memcpy(code, rec.ext, strnlen(rec.ext, 4));
  if (database >= 0) {
    int slot = xl_cimmut_open(database, 0);
    if (slot < 0) return -1;
    // The look-up result is not passed on: for a database, 0 means that its index could be opened.
    // In the branch for the active list a failed look-up gives -1.
    xl_cimmut_locatetitle(slot, year, number, code, rec.kind, out, length, kind);
    xl_cimmut_close(slot);
    return 0;
  }
  int slot = active_list();
  if (slot < 0) return -1;
  return xl_cimmut_locatetitle(slot, year, number, code, rec.kind, out, length, kind) == 0 ? 0
                                                                                           : -1;
}

long fgv_keres_ugras(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = kJumpDlg;
  unsigned note = (unsigned)(lParam >> 16) & 0xFFFF;
  if (msg == WM_INITDIALOG) {
    WaitCursor wait;
    preview_kind = 0;
    db_mode = false;
    jump_dt = dt_ugras;
    if (xl_dbase_dt2no(jump_dt) == 49) jump_dt = xl_dbase_no2dt(50);
    // fill_jump has already closed its lists when it fails, so -2 can be returned at once.
    if (fill_jump(dlg) != 0) return -2;
    changecim = 0;
    show_preview(dlg);
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  switch (wParam) {
    case IDC_OK: jump_ok(dlg); return 0;
    case IDC_CANCEL:
      close_lists();
      DestroyDialog(dlg, 0);
      return 0;
    case IDC_HELP: ShowHelp(dlg); return 0;
    case IDC_JUMP_LIST_TOGGLE: width_toggle(dlg); return 0;
    case IDC_JUMP_CELEX: celex_changed(dlg); return 0;
    case IDC_JUMP_ABBREVS:
      // A double click (2), or note 7 with 13, the Enter key's code, in the low word, acts as OK;
      // a mere selection (1) copies the abbreviation's law into the fields.
      if (note == 2 || (note == 7 && (lParam & 0xFFFF) == 13)) {
        jump_ok(dlg);
      } else if (note == 1) {
        select_rovid(dlg);
      }
      return 0;
    case IDC_JUMP_YEAR:
    case IDC_JUMP_NUMBER:
      // 0x300 is the edit control's change notification, so the preview follows the typing.
      if (note == 0x300) show_preview(dlg);
      return 0;
    case IDC_JUMP_ISSUER:
      if (note == 1) show_preview(dlg);
      return 0;
    default: return 0;
  }
}

namespace {

enum { kRelDlg = DLG_RELATIONS };

void rel_ok(int dlg) {
  tag_retstru_dlg_keres_kapcsolatok& r = retstru_dlg_keres_kapcsolatok;
  char yt[64] = "", nt[64] = "";
  ET_GetText(dlg, IDC_JUMP_YEAR, yt, nullptr, sizeof yt);
  ET_GetText(dlg, IDC_JUMP_NUMBER, nt, nullptr, sizeof nt);
  int sel = issuer_row(dlg);
  jogterstru rec;
  // The issuer's record is read while its list is still open.
  bool issuer = sel >= 0 && xl_jogter_data(sel, &rec) == 0;
  close_lists();
  // An incomplete designation names no law: the dialog acts as Cancel.
  if (!yt[0] || !nt[0] || !issuer) {
    DestroyDialog(dlg, 0);
    return;
  }
  if (sscanf(yt, "%d", &r.ev) != 1) r.ev = 0;
  // The number is taken whole here; unlike in jump_ok, it never supplies a year.
  r.szam = xl_milyen_szam(nt);
  memset(r.kiterj, 0, sizeof r.kiterj);
  strncpy(r.kiterj, rec.ext, sizeof r.kiterj);
  r.betu = rec.kind;
  ET_GetText(dlg, IDC_JUMP_PARA, r.para, nullptr, sizeof r.para);
  DestroyDialog(dlg, 1);
}

}  // namespace

long fgv_keres_kapcsolatok(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = kRelDlg;
  unsigned note = (unsigned)(lParam >> 16) & 0xFFFF;
  if (msg == WM_INITDIALOG) {
    WaitCursor wait;
    int h = GetActiveChild();
    int kind = h > 0 ? handle_to_tipus(h) : 0;
    int slot = active_list();
    if (ret_xl_rovid_open(xl_rovid_open(slot, 1)) != 0) return -2;
    if (ret_xl_jogter_open(xl_jogterek_open(slot)) != 0) {
      xl_rovid_close();
      return -2;
    }
    char b[256];
    int n = xl_rovid_count();
    for (int i = 0; i < n; i++) LB_AddItem(dlg, IDC_JUMP_ABBREVS, xl_rovid_str(i, b, 128));
    if (n <= 0) CT_Enable(dlg, IDC_JUMP_LIST_TOGGLE, 0);
    int issuers = xl_jogter_count();
    for (int i = 0; i < issuers; i++)
      CBB_AddItem(dlg, IDC_JUMP_ISSUER, xl_jogter_str(i, b, 64), nullptr);
    changecim = 1;
    int year = 0, lkind = 0, order = -1, found = -1;
    long number = 0;
    char ext[XL_EXTLEN + 1] = "";
    int current = -1;
    // A window of kind 1 offers the law of its current row, one of kind 3 the law of its text. For
    // other kinds, or without a current row, found stays -1 and the fields start empty.
    if (kind == 1 && st_cimmut_kerdezaktiv(h, &current) >= 0 && current >= 0)
      found = xl_cimmut_nummer(slot, current, &year, &number, ext, &lkind, &order);
    else if (kind == 3)
      found = xl_text_nummer(slot, &year, &number, ext, &lkind, &order);
    if (found == 0) {
      snprintf(b, sizeof b, "%d", year);
      ET_SetText(dlg, IDC_JUMP_YEAR, b, nullptr);
      snprintf(b, sizeof b, "%ld", number);
      ET_SetText(dlg, IDC_JUMP_NUMBER, b, nullptr);
      if (order >= 0 && order < issuers) CBB_SetSelIndex(dlg, IDC_JUMP_ISSUER, order);
    }
    changecim = 0;
    int no = xl_dbase_dt2no(xl_list_get_dbaseno(slot));
    // Database numbers 49 to 54, 57 to 59, 80 to 99 and from 1000 up give look-up kind 2, others
    // 1: 57 gives 2, 55 gives 1.
    preview_kind = (no >= 49 && no <= 54) || no == 57 || no == 58 || no == 59 ||
                           (no >= 80 && no <= 99) || no >= 1000
                       ? 2
                       : 1;
    show_preview(dlg);
    return 0;
  }
  if (msg != WM_COMMAND) return 0;
  switch (wParam) {
    case IDC_OK: rel_ok(dlg); return 0;
    case IDC_CANCEL:
      close_lists();
      DestroyDialog(dlg, 0);
      return 0;
    case IDC_HELP: ShowHelp(dlg); return 0;
    case IDC_JUMP_LIST_TOGGLE: width_toggle(dlg); return 0;
    case IDC_JUMP_ABBREVS:
      if (note == 2 || (note == 7 && (lParam & 0xFFFF) == 13))
        rel_ok(dlg);
      else if (note == 1)
        select_rovid(dlg);
      return 0;
    case IDC_JUMP_YEAR:
    case IDC_JUMP_NUMBER:
      if (note == 0x300) show_preview(dlg);
      return 0;
    case IDC_JUMP_ISSUER:
      if (note == 1) show_preview(dlg);
      return 0;
    default: return 0;
  }
}

long fgv_keres_ugrasdb(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = kJumpDlg;
  if (msg == WM_INITDIALOG) {
    WaitCursor wait;
    preview_kind = 0;
    // Set before the combo is filled, because selecting a row below may already run
    // database_changed, whose preview depends on it.
    db_mode = true;
    create_dbase_list();
    for (int r = 0; r < dtlist_count && r < DTLIST_MAX; r++) {
      // Group headings -1 to -4, in CWI-2 as the combo takes them.
      static const char* const heads[] = {"Tavorin Kodrix Plusz", "Kodrix Plusz adatb\xa0zisok",
                                          "Verdanis", "Saj\xa0t adatb\xa0zisok"};
      char text[300];
      int code = dtlist[r];
      if (code < 0) {
        char head[128];
        // Code -1 takes heads[0] and -4 takes heads[3]; a lower code gives an empty heading
        // instead of reading past the array.
        snprintf(head, sizeof head, "%s", code >= -4 ? heads[-code - 1] : "");
        snprintf(text, sizeof text, "%s", szotar_fgv(head));
      } else {
        char name[256];
        snprintf(name, sizeof name, "%s", xl_dbase_name(code));
        xl_convert_ansi2cwi(name);
        snprintf(text, sizeof text, "  %s", name);
      }
      CBB_AddItem(dlg, IDC_JUMP_DATABASE, text, nullptr);
    }
    // Skips a leading heading when another row follows it, so codes -1, 5 start on row 1.
    if (dtlist_count > 0)
      CBB_SetSelIndex(dlg, IDC_JUMP_DATABASE, dtlist_count > 1 && dtlist[0] < 0 ? 1 : 0);
    dt_ugras = jump_dt = map_jump_db(0);
    clear_jump(dlg);  // the selection above may have filled the lists already
    if (fill_jump(dlg) != 0) return -2;
    show_preview(dlg);
    return 0;
  }
  if (msg == WM_COMMAND && wParam == IDC_JUMP_DATABASE) {
    database_changed(dlg);
    return 0;
  }
  // The start message never gets here, so the plain procedure cannot reset db_mode or jump_dt.
  return fgv_keres_ugras(msg, wParam, lParam);
}
