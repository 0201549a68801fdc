// Dialogs: the gazette-issue search (KOZLONYSZUKITDLG). See
// dialogs/gazettedlg.h. The publication list and the issue list stay open
// while the dialog runs and are closed whenever it ends.
#include "dialogs/gazettedlg.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/dlgservices.h"
#include "common/messages.h"
#include "dialogs/rowprov.h"
#include "search/xl_lists.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

namespace {

enum { kNarrow = 184, kWide = 289 };
const int dlg = DLG_KOZLONY;

int shown_pub = -1;  // combo row whose issues IDC_GAZETTE_ISSUES shows

unsigned code_of(unsigned long lParam) { return (unsigned)(lParam >> 16) & 0xFFFF; }

int active_list() {
  int h = dialog_app_services->active_window();
  return h > 0 && handle_to_tipus(h) > 0 ? handle_to_mt(h) : -1;
}

void close_lists() {
  xl_kiadvanyszam_close();
  xl_kiadvany_close();
}

// The publication number of combo row `row`, -1 when it has none.
int pub_number(int row) {
  kiadvanystru k;
  if (row < 0 || xl_kiadvany_data(row, &k) != 0) return -1;
  return k.pubno;
}

// Opens the issues of the publication in combo row `row` and refills list
// 200 (0 rows when they cannot be opened, else row 0 selected).
void fill_issues(int row, bool checked) {
  int n = xl_kiadvanyszam_open(active_list(), pub_number(row));
  if (checked && ret_xl_kiadvanyszam_open(n) != 0) n = -1;
  shown_pub = row;
  if (n < 0) {
    xl_kiadvanyszam_close();
    ODLB_ReFill(dlg, IDC_GAZETTE_ISSUES, 0);
    return;
  }
  ODLB_ReFill(dlg, IDC_GAZETTE_ISSUES, n);
  ODLB_SetSelIndex(dlg, IDC_GAZETTE_ISSUES, 0);
}

void show_issue(const kiadvanyszamstru& k) {
  char year[16];
  snprintf(year, sizeof year, "%d", k.year);
  ET_SetText(dlg, IDC_GAZETTE_YEAR, year, nullptr);
  ET_SetText(dlg, IDC_GAZETTE_NUMBER, k.label, nullptr);
  ST_SetText(dlg, IDC_GAZETTE_DESCRIPTION, k.date);
}

// The first issue of the typed year with exactly the typed number; its
// description goes to 210, which is emptied when none matches. True on a
// match.
bool match_issue() {
  char year[32] = "", number[256] = "";
  ET_GetText(dlg, IDC_GAZETTE_YEAR, year, nullptr, sizeof year);
  ET_GetText(dlg, IDC_GAZETTE_NUMBER, number, nullptr, sizeof number);
  int y = gazette_read_year(year);
  if (gazette_year_ok(y)) {
    int n = xl_kiadvanyszam_count();
    for (int i = 0; i < n; i++) {
      kiadvanyszamstru k;
      if (xl_kiadvanyszam_data(i, &k) != 0 || k.year != y || strcmp(k.label, number) != 0)
        continue;
      ST_SetText(dlg, IDC_GAZETTE_DESCRIPTION, k.date);
      return true;
    }
  }
  ST_SetText(dlg, IDC_GAZETTE_DESCRIPTION, "");
  return false;
}

// Another publication: its issues, the match, and without a match the
// first issue's designation.
void publication_changed() {
  fill_issues(CBB_GetSelIndex(dlg, IDC_GAZETTE_PUBLICATION), false);
  if (match_issue() || ODLB_GetSelIndex(dlg, IDC_GAZETTE_ISSUES) < 0) return;
  kiadvanyszamstru k;
  if (xl_kiadvanyszam_data(0, &k) == 0) show_issue(k);
}

void width_toggle() {
  int x = 0, y = 0, w = 0, h = 0;
  GetDlgPos(dlg, &x, &y, &w, &h);
  if (w > kNarrow) {
    MoveDlgWindow(dlg, x, y, kNarrow, h, 1);
    SetCtrlCaption(dlg, IDC_GAZETTE_LIST_TOGGLE, "Lista &be");
    CT_SetFocus(dlg, IDC_GAZETTE_LIST_TOGGLE);
  } else {
    MoveDlgWindow(dlg, x, y, kWide, h, 1);
    SetCtrlCaption(dlg, IDC_GAZETTE_LIST_TOGGLE, "Lista &ki");
    CT_SetFocus(dlg, IDC_GAZETTE_ISSUES);
    publication_changed();
  }
}

// Copies at most 15 characters of text into a 16-byte record field.
void field16(char* out, const char* text) { snprintf(out, 16, "%s", text); }

long start() {
  WaitCursor busy;
  tag_retstru_dlg_keres_kozlony& r = retstru_dlg_keres_kozlony;
  int n = xl_kiadvany_open(active_list());
  if (ret_xl_kiadvany_open(n) != 0 || n < 0) {
    close_lists();
    return -2;
  }
  ODLB_Init(dlg, IDC_GAZETTE_ISSUES, kozlonysepa, 0, kozlonyfgv);
  int chosen = -1;
  for (int i = 0; i < n; i++) {
    char name[129];
    xl_kiadvany_str(i, name, sizeof name);
    CBB_AddItem(dlg, IDC_GAZETTE_PUBLICATION, name, nullptr);
    if (chosen < 0 && pub_number(i) == r.kiadvany && r.kiadvany >= 0) chosen = i;
  }
  if (chosen < 0) {
    chosen = 0;
    r.ev = 0;
    r.szam[0] = 0;
  }
  if (n > 0) CBB_SetSelIndex(dlg, IDC_GAZETTE_PUBLICATION, chosen);
  char year[16] = "";
  if (gazette_year_ok(r.ev)) snprintf(year, sizeof year, "%d", r.ev);
  ET_SetText(dlg, IDC_GAZETTE_YEAR, year, nullptr);
  char issue[16];
  field16(issue, r.szam);
  ET_SetText(dlg, IDC_GAZETTE_NUMBER, issue, nullptr);
  fill_issues(n > 0 ? chosen : -1, true);
  match_issue();
  return 0;
}

void accept() {
  tag_retstru_dlg_keres_kozlony& r = retstru_dlg_keres_kozlony;
  char year[32] = "", issue[256] = "", description[256] = "";
  r.kiadvany = pub_number(CBB_GetSelIndex(dlg, IDC_GAZETTE_PUBLICATION));
  ET_GetText(dlg, IDC_GAZETTE_YEAR, year, nullptr, sizeof year);
  r.ev = gazette_read_year(year);
  ET_GetText(dlg, IDC_GAZETTE_NUMBER, issue, nullptr, sizeof issue);
  field16(r.szam, issue);
  ST_GetText(dlg, IDC_GAZETTE_DESCRIPTION, description, sizeof description);
  field16(r.leiras, description);
  close_lists();
  DestroyDialog(dlg, 1);
}

}  // namespace

int gazette_read_year(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (isspace((unsigned char)*p)) p++;
  char* end = nullptr;
  long v = strtol(p, &end, 10);
  if (end == p || v > INT_MAX || v < INT_MIN) return 0;
  return (int)v;
}

long fgv_keres_kozlony(unsigned msg, unsigned wParam, unsigned long lParam) {
  if (msg == DLG_MSG_INIT) return start();
  if (msg == DLG_MSG_END) {
    // Whatever ended the dialog, its lists go with it.
    close_lists();
    return 0;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  unsigned code = code_of(lParam);
  switch (wParam) {
    case IDC_OK: accept(); return 0;
    case IDC_CANCEL:
      close_lists();
      DestroyDialog(dlg, 0);
      return 0;
    case IDC_HELP: ShowHelp(dlg); return 0;
    case IDC_GAZETTE_ISSUES: {
      if (code == DLG_N_DBLCLK) {
        accept();
      } else if (code == DLG_N_SELCHANGE) {
        kiadvanyszamstru k;
        if (xl_kiadvanyszam_data(ODLB_GetSelIndex(dlg, IDC_GAZETTE_ISSUES), &k) == 0)
          show_issue(k);
      }
      return 0;
    }
    case IDC_GAZETTE_YEAR:
    case IDC_GAZETTE_NUMBER: match_issue(); return 0;
    case IDC_GAZETTE_PUBLICATION:
      // The combo reports every change of its field; only a new row counts.
      if (CBB_GetSelIndex(dlg, IDC_GAZETTE_PUBLICATION) != shown_pub) publication_changed();
      return 0;
    case IDC_GAZETTE_LIST_TOGGLE: width_toggle(); return 0;
    default: return 0;
  }
}
