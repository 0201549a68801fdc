// Dialogs: the issuer, legal-area and database-picker sub-dialogs of the
// full-text search; see ftsubdlg.h.
#include "dialogs/ftsubdlg.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/msgbox.h"
#include "dialogs/fulltext.h"
#include "dialogs/oldszukit.h"
#include "dialogs/rowprov.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"
#include "search/xl_szotar.h"
#include "search/xl_topicrec.h"
#include "toolkit/conv.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

namespace {

// Adds issuers and legal areas to the topic of the full-text search record, either from the
// current window's database or from one picked first. ftsub_run opens the engine list it needs,
// runs the sub-dialog over it and closes it; the dialog procedure appends the chosen rows to the
// record and then removes duplicates. R().subdbase carries the database to the appended entries,
// so it must be set before a sub-dialog runs. Row numbers refer to the issuer list or dictionary
// open at that moment.
const int kParent = 1009;

tag_retstru_dlg_keres_fulltext& R() { return retstru_dlg_keres_fulltext; }

// The conversion works on a copy, so the caller's text stays as it was; a null text counts as
// empty.
void cwi_to_wide(const char* text, wchar_t* out, int size) {
  std::string shown = text ? text : "";
  if (!shown.empty()) ConvStr(&shown[0]);
  dlg_shown_to_wide(shown, out, size);
}

// Counts read from the record pass through here before they index its arrays: with a maximum of 5,
// -1 becomes 0 and 9 becomes 5.
int clamp(int n, int max) { return n < 0 ? 0 : n > max ? max : n; }

// Rows of the open issuer list and keyword dictionary, for the jumps.
const char* issuer_name(long row) {
  // The result points into this static record, so it holds only until the next call. An unreadable
  // row gives an empty name.
  static jogterstru rec;
  if (xl_jogter_data((int)row, &rec) != 0) return "";
  rec.name[sizeof rec.name - 1] = 0;
  return rec.name;
}
const char* area_word(long row) {
  static char text[256];
  xl_szotarstru rec;
  memset(&rec, 0, sizeof rec);
  text[0] = 0;
  if (xl_szotar_data(row, &rec) != 0) return text;
  rec.text[sizeof rec.text - 1] = 0;
  rec.wtext[255] = 0;
  // The narrow word is preferred. Only when it is empty is the wide one converted, by the steps of
  // cwi_to_wide in reverse.
  if (rec.text[0]) {
    snprintf(text, sizeof text, "%s", rec.text);
  } else {
    std::string s = dlg_wide_to_shown(rec.wtext, 255);
    if (!s.empty()) ReConvStr(&s[0]);
    snprintf(text, sizeof text, "%s", s.c_str());
  }
  return text;
}

// An owner-drawn list keeps marks only once it has been drawn: the rows are
// marked (the last becoming current) when the list is up.
void mark_when_drawn(int dlg, int id, const std::vector<int>& rows) {
  // The callback captures the rows by value because it can run after the init message has returned
  // and the caller's vector is gone.
  ODLB_WhenDrawn(dlg, {id}, [dlg, id, rows] {
    for (int r : rows) {
      ODLB_SetSelIndexes(dlg, id, &r, 1, 1);
      ODLB_SetSelIndex(dlg, id, r);
    }
  });
}

// Rows of list 200 that are marked, or the current one when none is.
std::vector<int> chosen(int dlg, int rows) {
  // The buffer has at least one element even for an empty list; in that case the control is not
  // asked and the result is empty.
  std::vector<int> out((size_t)(rows > 0 ? rows : 1));
  int n = rows > 0 ? ODLB_GetSelIndexes(dlg, IDC_FT_CHOICES, out.data(), rows) : 0;
  out.resize((size_t)n);
  return out;
}

// Jump by typed letter, only while a row is current.
void jump(int dlg, unsigned long lParam, int rows, const char* (*text)(long)) {
  int current = ODLB_GetSelIndex(dlg, IDC_FT_CHOICES);
  if (current < 0 || rows <= 0) return;
  // The low byte of lParam is the typed character. A negative answer means no row to jump to, and
  // the selection stays.
  int row = oldszukit_jump((int)(lParam & 0xFF), current, rows, text);
  if (row >= 0) ODLB_SetSelIndex(dlg, IDC_FT_CHOICES, row);
}

// True for the OK button, a double click on the list or Enter in it. The notification sits in the
// high word of lParam and the key in the low one.
bool activates(unsigned wParam, unsigned long lParam) {
  unsigned code = (unsigned)(lParam >> 16) & 0xFFFF, key = (unsigned)(lParam & 0xFFFF);
  return wParam == IDC_OK ||
         (wParam == IDC_FT_CHOICES &&
          (code == DLG_N_DBLCLK || (code == DLG_N_VKEY && key == 13)));
}

}  // namespace

// Appends one issuer behind the existing ones: with three stored, slot 3 is filled and the count
// becomes 4. Returns 0 and changes nothing when the record is full.
int ftsub_add_issuer(const char* name, char kind, int row, const wchar_t* shown, int dbase) {
  beallitstru& t = R().topic;
  int n = clamp(t.kibszam, XL_TOPIC_ISSUERS);
  if (n >= XL_TOPIC_ISSUERS) return 0;
  // Clearing the whole entry, and setting the second position to -1 below, keeps remains of an
  // earlier entry in this slot from showing through.
  memset(t.kibnev[n], 0, sizeof t.kibnev[n]);
  snprintf(t.kibnev[n][0], XL_TOPIC_ISSUERNAME, "%s", name ? name : "");
  t.kibtipus[n][0] = kind;
  t.kibtipus[n][1] = 0;
  t.kibpos[n][0] = row;
  t.kibpos[n][1] = -1;
  xl_topic_wide_set(t.kibszoveg[n], shown);
  t.kibdb[n] = dbase;
  t.kibszam = n + 1;
  return 1;
}

// Appends like ftsub_add_issuer, with the same 0 when full, but an area keeps only its name and
// database, not its row.
int ftsub_add_area(const wchar_t* name, int dbase) {
  beallitstru& t = R().topic;
  int n = clamp(t.tszoszam, XL_TOPIC_AREAWORDS);
  if (n >= XL_TOPIC_AREAWORDS) return 0;
  xl_topic_wide_set(t.tszo[n], name);
  t.tszodb[n] = dbase;
  t.tszoszam = n + 1;
  return 1;
}

// Compacts the group in place, keeping the first entry of each shown name. Only the name is
// compared, so equal names from two databases become one entry with the first one's database. A,
// B, A, C becomes A, B, C, with C moving from slot 3 to slot 2, and the result is 3.
int ftsub_unique(int kind) {
  beallitstru& t = R().topic;
  bool issuers = kind == FT_KIADO;
  int n = issuers ? clamp(t.kibszam, XL_TOPIC_ISSUERS) : clamp(t.tszoszam, XL_TOPIC_AREAWORDS);
  auto name = [&](int e, wchar_t* out) {
    // The copy is terminated by hand, so wcscmp stops inside the buffer even when a stored name
    // fills its slot.
    memcpy(out, issuers ? (const void*)t.kibszoveg[e] : (const void*)t.tszo[e], sizeof(wchar_t) * XL_TOPIC_WIDE);
    out[XL_TOPIC_WIDE - 1] = 0;
  };
  int kept = 0;
  for (int e = 0; e < n; e++) {
    wchar_t a[XL_TOPIC_WIDE], b[XL_TOPIC_WIDE];
    name(e, a);
    bool dup = false;
    for (int k = 0; k < kept && !dup; k++) {
      name(k, b);
      dup = wcscmp(a, b) == 0;
    }
    if (dup) continue;
    // Nothing moves until a duplicate has been dropped. From then on the parallel arrays must move
    // together, or a name would end up with another entry's type, position or database.
    if (kept != e) {
      if (issuers) {
        memmove(t.kibnev[kept], t.kibnev[e], sizeof t.kibnev[e]);
        memmove(t.kibtipus[kept], t.kibtipus[e], sizeof t.kibtipus[e]);
        memmove(t.kibpos[kept], t.kibpos[e], sizeof t.kibpos[e]);
        memmove(t.kibszoveg[kept], t.kibszoveg[e], sizeof t.kibszoveg[e]);
        t.kibdb[kept] = t.kibdb[e];
      } else {
        memmove(t.tszo[kept], t.tszo[e], sizeof t.tszo[e]);
        t.tszodb[kept] = t.tszodb[e];
      }
    }
    kept++;
  }
  // Freed slots are left empty.
  for (int e = kept; e < n; e++) {
    if (issuers) {
      memset(t.kibnev[e], 0, sizeof t.kibnev[e]);
      memset(t.kibtipus[e], 0, sizeof t.kibtipus[e]);
      // Positions are emptied with -1 because 0 is a valid row.
      t.kibpos[e][0] = t.kibpos[e][1] = -1;
      memset(t.kibszoveg[e], 0, sizeof t.kibszoveg[e]);
      t.kibdb[e] = 0;
    } else {
      memset(t.tszo[e], 0, sizeof t.tszo[e]);
    }
  }
  if (issuers)
    t.kibszam = kept;
  else
    t.tszoszam = kept;
  return kept;
}

long fgv_keres_fulltext_kiado(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = DLG_FT_KIADO;
  int rows = xl_jogter_count();
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    CT_SetFocus(dlg, IDC_FT_CHOICES);
    beallitstru& t = R().topic;
    std::vector<int> marks;
    // Going backwards puts the first stored issuer last in marks, and the last row marked becomes
    // the current one.
    for (int e = clamp(t.kibszam, XL_TOPIC_ISSUERS) - 1; e >= 0; e--) {
      wchar_t want[XL_TOPIC_WIDE];
      memcpy(want, t.kibszoveg[e], sizeof want);
      want[XL_TOPIC_WIDE - 1] = 0;
      for (int r = 0; r < rows; r++) {
        wchar_t w[XL_TOPIC_WIDE];
        // List names go through the same conversion as when they were stored, so the wide texts
        // can be compared directly.
        cwi_to_wide(issuer_name(r), w, XL_TOPIC_WIDE);
        if (wcscmp(w, want) == 0) {
          marks.push_back(r);
          break;
        }
      }
    }
    mark_when_drawn(dlg, IDC_FT_CHOICES, marks);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  unsigned code = (unsigned)(lParam >> 16) & 0xFFFF;
  if (activates(wParam, lParam)) {
    std::vector<int> sel = chosen(dlg, rows);
    if (sel.size() > XL_TOPIC_ISSUERS) sel.resize(XL_TOPIC_ISSUERS);
    for (int r : sel) {
      jogterstru rec;
      // A row that cannot be read is skipped and the others are still added.
      if (xl_jogter_data(r, &rec) != 0) continue;
      rec.name[sizeof rec.name - 1] = 0;
      wchar_t w[XL_TOPIC_WIDE];
      cwi_to_wide(rec.name, w, XL_TOPIC_WIDE);
      // Rows are added to what the record already holds, so rows marked from an earlier run come
      // in twice until ftsub_unique drops the later copies. Unmarking a row does not remove its
      // entry.
      if (!ftsub_add_issuer(rec.name, rec.kind, r, w, R().subdbase)) break;
    }
    ftsub_unique(FT_KIADO);
    DestroyDialog(dlg, 1);
    return 1;
  }
  if (wParam == IDC_FT_CHOICES && code == DLG_N_CHAR) {
    jump(dlg, lParam, rows, issuer_name);
    return 1;
  }
  if (wParam == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
    return 1;
  }
  if (wParam == IDC_HELP) ShowHelp(dlg);
  return 0;
}

long fgv_keres_fulltext_jogter(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = DLG_FT_JOGTER;
  long count = xl_szotar_count();
  // The dictionary counts in long and the list control in int, so the count is limited to the int
  // range; a negative count means no rows.
  int rows = count < 0 ? 0 : count > 0x7fffffffL ? 0x7fffffff : (int)count;
  if (msg == DLG_MSG_INIT) {
    CT_SetFocus(dlg, IDC_FT_CHOICES);
    beallitstru& t = R().topic;
    std::vector<int> marks;
    for (int e = clamp(t.tszoszam, XL_TOPIC_AREAWORDS) - 1; e >= 0; e--) {
      wchar_t want[XL_TOPIC_WIDE];
      memcpy(want, t.tszo[e], sizeof want);
      want[XL_TOPIC_WIDE - 1] = 0;
      for (int r = 0; r < rows; r++) {
        xl_szotarstru rec;
        memset(&rec, 0, sizeof rec);
        if (xl_szotar_data(r, &rec) != 0) continue;
        rec.wtext[255] = 0;
        if (wcscmp(rec.wtext, want) == 0) {
          marks.push_back(r);
          break;
        }
      }
    }
    mark_when_drawn(dlg, IDC_FT_CHOICES, marks);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  unsigned code = (unsigned)(lParam >> 16) & 0xFFFF;
  if (activates(wParam, lParam)) {
    std::vector<int> sel = chosen(dlg, rows);
    for (int r : sel) {
      wchar_t w[XL_TOPIC_WIDE];
      // Takes the text from jogterfgv, the same row provider that run_areas gives the list.
      cwi_to_wide(jogterfgv(r)[0], w, XL_TOPIC_WIDE);
      if (!ftsub_add_area(w, R().subdbase)) break;  // the group is full
    }
    ftsub_unique(FT_JOGTER);
    DestroyDialog(dlg, 1);
    return 1;
  }
  if (wParam == IDC_FT_CHOICES && code == DLG_N_CHAR) {
    jump(dlg, lParam, rows, area_word);
    return 1;
  }
  if (wParam == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
    return 1;
  }
  if (wParam == IDC_HELP) ShowHelp(dlg);
  return 0;
}

// Turns a list row into the value for subdbase. No selection, row 0 and rows past the list give
// -1, as do databases whose catalogue number is 17 or 11; a heading's negative code is passed on
// unchanged.
int ftsub_picked(int row) {
  if (row <= 0 || row >= dtlist_count || row >= DTLIST_MAX) return -1;
  int code = dtlist[row];
  if (code < 0) return code;
  int no = xl_dbase_dt2no(code);
  return no == 17 || no == 11 ? -1 : code;
}

long fgv_keres_fulltext_dbaseselect(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = DLG_FT_DBASESEL;
  if (msg == DLG_MSG_INIT) {
    CT_SetFocus(dlg, IDC_FT_CHOICES);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  if (activates(wParam, lParam)) {
    // The dialog ends with 1 even on an unusable row; pick_database tells the cases apart by the
    // sign of subdbase.
    R().subdbase = ftsub_picked(ODLB_GetSelIndex(dlg, IDC_FT_CHOICES));
    DestroyDialog(dlg, 1);
    return 1;
  }
  if (wParam == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
    return 1;
  }
  if (wParam == IDC_HELP) ShowHelp(dlg);
  return 0;
}

namespace {

// The picker; the chosen catalogue index, or -1 (cancelled or none).
int pick_database() {
  if (dtlist_count <= 0) create_dbase_list();
  int id = CreateDialogBox("SZUKITDLG_DBASESEL", fgv_keres_fulltext_dbaseselect, kParent, DLG_FT_DBASESEL);
  if (id == -1 || !IsDlgCreated(id)) return -1;
  // The rows are attached between creating the dialog and running it, so the control has them when
  // it is first shown.
  SetODLBParams(DLG_FT_DBASESEL, IDC_FT_CHOICES, dbaseopensepa, dtlist_count, dbaseopenfgv);
  if (app_exec_dialog(DLG_FT_DBASESEL) != 1) return -1;
  return R().subdbase >= 0 ? R().subdbase : -1;
}

void run_issuers(int list) {
  int id = CreateDialogBox("SZUKITDLG_KIADO", fgv_keres_fulltext_kiado, kParent, DLG_FT_KIADO);
  if (id == -1 || !IsDlgCreated(id)) return;
  int r = list >= 0 ? xl_jogter_open(list) : -1;
  // If the issuer list cannot be opened, the dialog still runs, but without rows, and there is
  // nothing to close afterwards.
  bool open = ret_xl_jogter_open(r) == 0 && r >= 0;
  if (open)
    SetODLBParams(DLG_FT_KIADO, IDC_FT_CHOICES, jogtersepa, xl_jogter_count(), kibocsatofgv);
  app_exec_dialog(DLG_FT_KIADO);
  // The list is closed only after the dialog has ended, because its procedure reads the rows
  // through xl_jogter_data.
  if (open) xl_jogter_close();
}

// Expects the dictionary to be open already and leaves closing it to the caller.
void run_areas() {
  int id = CreateDialogBox("SZUKITDLG_JOGTER", fgv_keres_fulltext_jogter, kParent, DLG_FT_JOGTER);
  if (id == -1 || !IsDlgCreated(id)) return;
  long n = xl_szotar_count();
  SetODLBParams(DLG_FT_JOGTER, IDC_FT_CHOICES, jogtersepa, n < 0 ? 0 : n, jogterfgv);
  app_exec_dialog(DLG_FT_JOGTER);
}

}  // namespace

// With `all` false the given list and database are used; with it true they are ignored and the
// user picks a database, whose dialog sets subdbase.
void ftsub_run(int kind, bool all, int list, int dbase) {
  if (kind == FT_KIADO && !all) {
    // Entries chosen here belong to the database of the current window.
    R().subdbase = dbase;
    run_issuers(list);
  } else if (kind == FT_KIADO) {
    int dt = pick_database();
    if (dt < 0) return;
    int tl = xl_cimmut_open(dt, 1);
    if (tl < 0) return;
    // This open only tests whether the database has issuers. It is closed on both paths, since
    // run_issuers opens the issuer list itself from tl, which therefore stays open until the end.
    if (xl_jogter_open(tl) < 0) {
      xl_jogter_close();
      app_messagebox("Figyelem", "Az adatbázis nem tartalmaz kibocsátokat!", 1);
    } else {
      xl_jogter_close();
      run_issuers(tl);
    }
    xl_list_close(tl);
  } else if (kind == FT_JOGTER && !all) {
    R().subdbase = dbase;
    int r = dbase >= 0 ? xl_szotartszo_open(dbase) : -1;
    bool open = ret_xl_szotartszo_open(r) == 0 && r >= 0;
    if (!open) {
      // The sub-dialog still runs, with an empty list.
      int id = CreateDialogBox("SZUKITDLG_JOGTER", fgv_keres_fulltext_jogter, kParent, DLG_FT_JOGTER);
      if (id != -1 && IsDlgCreated(id)) app_exec_dialog(DLG_FT_JOGTER);
      return;
    }
    run_areas();
    xl_szotar_close();
  } else if (kind == FT_JOGTER) {
    int dt = pick_database();
    // A cancelled pick or a failed open ends quietly; an opened but empty dictionary gets a
    // message and is still closed below.
    if (dt < 0 || xl_szotartszo_open(dt) < 0) return;
    if (xl_szotar_count() <= 0)
      app_messagebox("Figyelem", "Az adatbázis nem tartalmaz jogterületeket!", 1);
    else
      run_areas();
    xl_szotar_close();
  }
}
