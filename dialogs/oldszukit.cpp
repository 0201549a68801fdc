// Dialogs: the older full-text search dialog; see oldszukit.h.
#include "dialogs/oldszukit.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "common/ctlids.h"
#include "common/options.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/dlgservices.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "dialogs/fulltext.h"
#include "dialogs/fulltext_results.h"
#include "dialogs/rowprov.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_lists.h"
#include "search/xl_szotar.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "toolkit/conv.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/statusline.h"
#include "toolkit/stubs.h"

namespace {

const int kDlg = DLG_OLDSZUKIT;
const char kHistorySection[] = "RegiKeres";

// CWI-2 <-> wide through the display code page.
void cwi_to_wide(const char* text, wchar_t* out, int size) {
  // ConvStr rewrites the text in place, so it works on a copy and the caller's row text stays as
  // it was. Null counts as empty.
  std::string shown = text ? text : "";
  if (!shown.empty()) ConvStr(&shown[0]);
  dlg_shown_to_wide(shown, out, size);
}
std::string wide_to_cwi(const wchar_t* w) {
  // The reverse of cwi_to_wide, with the steps in reverse order: narrow to the display code page
  // first, then convert back in place.
  std::string s = dlg_wide_to_shown(w, XL_TOPIC_WIDE - 1);
  if (!s.empty()) ReConvStr(&s[0]);
  return s;
}

// Lines of a wide text, without their line ends.
std::vector<std::wstring> wide_lines(const wchar_t* text) {
  // The last line is pushed after the loop, so there is at least one entry, even for null.
  // "a\r\nb\r\n" gives "a", "b" and an empty line, which oldszukit_store_words skips.
  std::vector<std::wstring> out;
  std::wstring cur;
  for (const wchar_t* p = text ? text : L""; *p; p++) {
    if (*p == L'\n') {
      out.push_back(cur);
      cur.clear();
    } else if (*p != L'\r') {
      cur += *p;
    }
  }
  out.push_back(cur);
  return out;
}

bool blank(const std::wstring& s) { return s.find_first_not_of(L" \t") == std::wstring::npos; }

}  // namespace

// Choices 3 to 7 are the word distances 1 to 5 of type 2: choice 5 gives type 2 and dist 3. Choice
// 0 and values outside the list, such as -1 for no selection, give type 3 with dist 0. dist may be
// null.
int oldszukit_choice_type(int choice, int* dist) {
  if (dist) *dist = 0;
  if (choice == 1) return 1;
  if (choice == 2) return 4;
  if (choice >= 3 && choice <= 7) {
    if (dist) *dist = choice - 2;
    return 2;
  }
  return 3;
}

// The inverse of oldszukit_choice_type. Type 3, unknown types and type 2 with a distance outside 1
// to 5 fall to choice 0, so the result can be used as a list index.
int oldszukit_type_choice(int type, int dist) {
  if (type == 1) return 1;
  if (type == 4) return 2;
  if (type == 2 && dist >= 1 && dist <= 5) return dist + 2;
  return 0;
}

// The order must match the numbers in oldszukit_choice_type: k = 3 reads as distance 1, k = 7 as
// distance 5. The accented letters are code-page bytes; in the literals no hex digit may follow
// such an escape, or the compiler would take it as part of the byte.
std::string oldszukit_choice_text(int k) {
  static const char* const fixed[3] = {"egy bekezd\x82sen bel\x81l", "egym\xA0s ut\xA0n",
                                       "egy joganyagon bel\x81l"};
  if (k >= 0 && k < 3) return fixed[k];
  if (k >= 3 && k < OLDSZUKIT_CHOICES) return "szavak " + std::to_string(k - 2) + " t\xA0vols\xA0gra";
  return "";
}

// Fills one word group from the lines of an edit field and sets its count, so a blank text empties
// the group. The one choice applies to every line. A null topic or a group outside the range
// leaves the topic untouched and gives 0.
int oldszukit_store_words(beallitstru* t, int group, const wchar_t* lines, int choice) {
  if (!t || group < FT_FOCIM || group > FT_TELJES) return 0;
  int dist = 0, type = oldszukit_choice_type(choice, &dist);
  int n = 0;
  for (const std::wstring& line : wide_lines(lines)) {
    if (blank(line)) continue;
    if (n >= XL_TOPIC_GROUPS) break;  // lines beyond the group are not taken
    // The buffer starts zeroed and at most XL_TOPIC_WIDE - 1 characters go in, so a longer line is
    // cut but still ends in a zero. Copying the whole buffer also overwrites what the slot held
    // before.
    wchar_t w[XL_TOPIC_WIDE] = {0};
    wcsncpy(w, line.c_str(), XL_TOPIC_WIDE - 1);
    switch (group) {
      case FT_FOCIM:
        memcpy(t->focim[n], w, sizeof w);
        t->focimmode[n] = type, t->focimdist[n] = dist, t->focimopt[n] = 0;
        break;
      case FT_ALCIM:
        memcpy(t->alcim[n], w, sizeof w);
        t->alcimmode[n] = type, t->alcimdist[n] = dist, t->alcimopt[n] = 0;
        break;
      default:
        memcpy(t->teljes[n], w, sizeof w);
        t->teljesmode[n] = type, t->teljesdist[n] = dist, t->teljesopt[n] = 0;
        break;
    }
    n++;
  }
  if (group == FT_FOCIM) t->focimszam = n;
  else if (group == FT_ALCIM) t->alcimszam = n;
  else t->teljesszam = n;
  return n;
}

// Reads one year or year range per line. "1990-1995" stores 1990 and 1995, "1995-1990" the same
// pair, and "2001" or "2001-" stores 2001 twice. The count is set even when no line holds a year.
int oldszukit_store_years(beallitstru* t, const char* lines) {
  if (!t) return 0;
  int n = 0;
  std::string all = lines ? lines : "", line;
  size_t pos = 0;
  // pos may equal the size: that is the empty line after a final line end. After the last line pos
  // becomes size + 1, which ends the loop.
  while (pos <= all.size() && n < XL_TOPIC_YEARS) {
    size_t end = all.find('\n', pos);
    if (end == std::string::npos) end = all.size();
    line.clear();
    // Blanks are dropped before the numbers are read, so "1990 - 1995" reads like "1990-1995".
    for (size_t k = pos; k < end; k++)
      if (all[k] != ' ' && all[k] != '\r' && all[k] != '\t') line += all[k];
    pos = end + 1;
    if (line.empty()) continue;
    const char* p = line.c_str();
    if (!isdigit((unsigned char)*p)) continue;  // no year on this line
    // strtol leaves p behind the first number. The loop below then skips to the next digit, so any
    // run of other characters separates the two years.
    long a = strtol(p, const_cast<char**>(&p), 10);
    while (*p && !isdigit((unsigned char)*p)) p++;
    long b = *p ? strtol(p, nullptr, 10) : a;
    // The cap is applied while the values are still long. strtol answers an overflowing number
    // with the largest long, which the cap also catches before the cast to int.
    if (a > 99999) a = 99999;
    if (b > 99999) b = 99999;
    if (b < a) std::swap(a, b);
    t->evtol[n] = (int)a;
    t->evig[n] = (int)b;
    n++;
  }
  t->evszam = n;
  return n;
}

// Turns the lines of an edit field into the single line of its combo box: "a\r\nb" becomes "a;b".
// Only a CR directly before LF is dropped; a CR elsewhere stays.
std::string oldszukit_join(const std::string& lines) {
  std::string out;
  for (size_t k = 0; k < lines.size(); k++) {
    if (lines[k] == '\r' && k + 1 < lines.size() && lines[k + 1] == '\n') continue;
    out += lines[k] == '\n' ? ';' : lines[k];
  }
  return out;
}

// The reverse of oldszukit_join. A semicolon typed inside a line cannot be told from a joined line
// end, so it too comes back as a line break.
std::string oldszukit_split(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == ';')
      out += "\r\n";
    else
      out += c;
  }
  return out;
}

// Finds the next row whose first character after blanks is the typed letter, case ignored. The
// search starts after the current row, wraps round and tests the current row last: with 5 rows and
// current 3 the order is 4, 0, 1, 2, 3. Typing the same letter again thus steps through the
// matches.
int oldszukit_jump(int typed, int current, int rows, const char* (*text)(long row)) {
  if (rows <= 0 || !text) return -1;
  int want = chrlwrhun(typed & 0xFF);
  if (current < 0 || current >= rows) current = rows - 1;  // row 0 is tested first
  for (int i = 1; i <= rows; i++) {
    int r = (current + i) % rows;
    const char* s = text(r);
    if (!s) continue;
    while (*s == ' ' || *s == '\t') s++;
    if (*s && chrlwrhun((unsigned char)*s) == want) return r;
  }
  return -1;
}

// Builds the history to be saved: first the new texts in field order, then the entries of the
// third list, up to OLDSZUKIT_HISTORY. A text already in its own field's list is not added again.
// Texts "x", "" and "y" with a third list of "y", "z" and an empty first list give "x", "y", "z".
std::vector<std::string> oldszukit_history(const std::string texts[3],
                                           const std::vector<std::string> lists[3]) {
  std::vector<std::string> out;
  for (int k = 0; k < 3; k++) {
    if (texts[k].empty()) continue;
    bool known = false;
    for (size_t i = 0; i < lists[k].size() && i < OLDSZUKIT_HISTORY; i++)
      if (lists[k][i] == texts[k]) known = true;
    if (!known) out.push_back(texts[k]);
  }
  for (size_t i = 0; i < lists[2].size() && out.size() < OLDSZUKIT_HISTORY; i++)
    out.push_back(lists[2][i]);
  if (out.size() > OLDSZUKIT_HISTORY) out.resize(OLDSZUKIT_HISTORY);
  return out;
}

// ---- The dialog ----

namespace {

// Row texts of the two marked lists for the typed-letter jump.
const char* issuer_row(long r) { return kibocsatofgv(r)[0]; }
const char* keyword_row(long r) { return jogterfgv(r)[0]; }

// Set by active_list when start runs, and read there to fix the new-window choice.
bool g_centre = false;   // the dialog runs for a centre list
int g_issuers = 0, g_keywords = 0;  // rows of lists 413 and 414
// Edit fields and combo boxes are copied into each other. While this is set the dialog procedure
// ignores field notices, so a copy does not start the copy back.
bool g_mirroring = false;  // a field is being set from its twin

tag_retstru_dlg_keres_fulltext& R() { return retstru_dlg_keres_fulltext; }

// The list number of the active window, or -1 when that is neither a title list nor a centre list.
// centre may be null.
int active_list(bool* centre) {
  int h = dialog_app_services->active_window();
  int kind = h > 0 ? handle_to_tipus(h) : -1;
  if (centre) *centre = kind == HK_CENTER;
  return kind == HK_CIMMUTATO || kind == HK_CENTER ? handle_to_mt(h) : -1;
}

std::string edit_text(int id) {
  char buf[DLG_EDIT_HIDDEN] = "";
  ET_GetText(kDlg, id, buf, nullptr, sizeof buf);
  return buf;
}
std::string combo_text(int id) {
  char buf[DLG_EDIT_HIDDEN] = "";
  CBB_GetText(kDlg, id, buf, nullptr, sizeof buf);
  return buf;
}

void set_combo(int id, const std::string& text) {
  g_mirroring = true;
  CBB_SetText(kDlg, id, text.c_str(), nullptr);
  g_mirroring = false;
}
void set_edit(int id, const std::string& text) {
  g_mirroring = true;
  ET_SetText(kDlg, id, text.c_str(), nullptr);
  g_mirroring = false;
}

int list_rows(int id) { return id == IDC_OLD_LS_KIADO ? g_issuers : g_keywords; }
const char* row_text(int id, long r) {
  return id == IDC_OLD_LS_KIADO ? issuer_row(r) : keyword_row(r);
}

// The marked rows' texts joined by ";" into the list's combo box.
void mirror_marks(int id) {
  int n = list_rows(id);
  // Room for at least one row keeps the vector non-empty. With no rows or no marks the joined text
  // is empty, which clears the combo box.
  std::vector<int> rows((size_t)(n > 0 ? n : 1));
  int k = n > 0 ? ODLB_GetSelIndexes(kDlg, id, rows.data(), n) : 0;
  std::string joined;
  for (int i = 0; i < k; i++) {
    if (i) joined += ';';
    joined += row_text(id, rows[(size_t)i]);
  }
  set_combo(id == IDC_OLD_LS_KIADO ? IDC_OLD_CB_KIADO : IDC_OLD_CB_TSZO, joined);
}

// The first row whose text, as wide, equals name; -1 none.
int row_by_name(int id, const wchar_t* name) {
  // The topic keeps row texts as wide strings cut to XL_TOPIC_WIDE, so each row goes through the
  // same conversion that search used to store it. Of equal rows the first wins.
  for (int r = 0; r < list_rows(id); r++) {
    wchar_t w[XL_TOPIC_WIDE];
    cwi_to_wide(row_text(id, r), w, XL_TOPIC_WIDE);
    if (wcscmp(w, name) == 0) return r;
  }
  return -1;
}

// An owner-drawn list keeps marks only once it has been drawn, so the rows
// the topic names are marked when both lists are up; each found row becomes
// the current one.
std::vector<int> g_pending[2];

// Runs through ODLB_WhenDrawn. The pending rows are cleared once marked, and the combo box is
// refreshed from the marks even when nothing was pending.
void apply_marks() {
  const int ids[2] = {IDC_OLD_LS_KIADO, IDC_OLD_LS_TSZO};
  for (int k = 0; k < 2; k++) {
    for (int r : g_pending[k]) {
      ODLB_SetSelIndexes(kDlg, ids[k], &r, 1, 1);
      ODLB_SetSelIndex(kDlg, ids[k], r);
    }
    g_pending[k].clear();
    mirror_marks(ids[k]);
  }
}

// `words`: a run of the packed topic's word groups (focim, alcim, teljes).
std::string words_text(const void* words, int count) {
  std::string out;
  for (int k = 0; k < count; k++) {
    wchar_t w[XL_TOPIC_WIDE];
    xl_topic_wide_get(words, k, w);
    if (k) out += "\r\n";
    out += wide_to_cwi(w);
  }
  return out;
}

// Keeps the counts of a topic within its arrays before they are used as loop limits.
int clamp_count(int n, int max) { return n < 0 ? 0 : n > max ? max : n; }

// Fills the dialog from the topic of the active list. The edit fields are set first, since the
// combo boxes are then derived from what the fields hold.
void start() {
  WaitCursor busy;
  beallitstru& t = R().topic;
  int list = active_list(&g_centre);
  // Without a usable list, or when its topic cannot be fetched, the dialog starts from an emptied
  // topic. The call in the line above also sets g_centre.
  if (list < 0 || xl_find_gettopic(list, &t) != 0) xl_topic_torol(&t);
  CT_SetFocus(kDlg, IDC_OLD_LS_KIADO);

  const int headings[6] = {IDC_OLD_HEAD_FOCIM, IDC_OLD_HEAD_ALCIM, IDC_OLD_HEAD_TELJES,
                          IDC_OLD_HEAD_EV,    IDC_OLD_HEAD_KIADO, IDC_OLD_HEAD_TSZO};
  for (int k = 0; k < 6; k++) {
    char text[256];
    beallitstru_fejlecstr(k, text, 1, sizeof text);
    if (text[0]) ST_SetText(kDlg, headings[k], szotar_fgv(text));
  }
  for (int id : {IDC_OLD_CH_ALCIM, IDC_OLD_CH_TELJES}) {
    CBB_Clear(kDlg, id);
    // Items go in by choice number, because search passes the selected index straight to
    // oldszukit_store_words.
    for (int k = 0; k < OLDSZUKIT_CHOICES; k++) {
      std::string c = oldszukit_choice_text(k);
      CBB_AddItem(kDlg, id, szotar_fgv(&c[0]), nullptr);
    }
    CBB_SetSelIndex(kDlg, id, 0);
  }

  int nf = clamp_count(t.focimszam, XL_TOPIC_GROUPS), na = clamp_count(t.alcimszam, XL_TOPIC_GROUPS),
      nt = clamp_count(t.teljesszam, XL_TOPIC_GROUPS), ny = clamp_count(t.evszam, XL_TOPIC_YEARS);
  set_edit(IDC_OLD_ED_FOCIM, words_text(t.focim, nf));
  set_edit(IDC_OLD_ED_ALCIM, words_text(t.alcim, na));
  // The topic keeps a type for each line, but the dialog has one choice per group. The last line's
  // type is shown, and a search then stores the shown choice for all lines.
  if (na > 0)
    CBB_SetSelIndex(kDlg, IDC_OLD_CH_ALCIM,
                    oldszukit_type_choice(t.alcimmode[na - 1], t.alcimdist[na - 1]));
  set_edit(IDC_OLD_ED_TELJES, words_text(t.teljes, nt));
  if (nt > 0)
    CBB_SetSelIndex(kDlg, IDC_OLD_CH_TELJES,
                    oldszukit_type_choice(t.teljesmode[nt - 1], t.teljesdist[nt - 1]));
  std::string years;
  for (int k = 0; k < ny; k++) {
    char y[32];
    int a = t.evtol[k], b = t.evig[k];
    // Written in the form oldszukit_store_years reads back: "2001" for a single year, "1990-1995"
    // for a range.
    if (a == b)
      snprintf(y, sizeof y, "%d", a);
    else
      snprintf(y, sizeof y, "%d-%d", a, b);
    if (k) years += "\r\n";
    years += y;
  }
  set_edit(IDC_OLD_ED_EV, years);

  int ni = clamp_count(t.kibszam, XL_TOPIC_ISSUERS), nk = clamp_count(t.tszoszam, XL_TOPIC_AREAWORDS);
  g_pending[0].clear();
  g_pending[1].clear();
  for (int k = 0; k < ni; k++) {
    wchar_t w[XL_TOPIC_WIDE];
    // The name is copied out and its last character forced to zero, so the comparison in
    // row_by_name ends even if the slot was filled to the brim.
    memcpy(w, t.kibszoveg[k], sizeof w);
    w[XL_TOPIC_WIDE - 1] = 0;
    int r = row_by_name(IDC_OLD_LS_KIADO, w);
    // A stored issuer that is not among the current rows gets no mark. The next search takes its
    // issuers from the marks, so that name is then left out.
    if (r >= 0) g_pending[0].push_back(r);
  }
  for (int k = 0; k < nk; k++) {
    wchar_t w[XL_TOPIC_WIDE];
    memcpy(w, t.tszo[k], sizeof w);
    w[XL_TOPIC_WIDE - 1] = 0;
    int r = row_by_name(IDC_OLD_LS_TSZO, w);
    if (r >= 0) g_pending[1].push_back(r);
  }
  ODLB_WhenDrawn(kDlg, {IDC_OLD_LS_KIADO, IDC_OLD_LS_TSZO}, apply_marks);

  set_combo(IDC_OLD_CB_FOCIM, oldszukit_join(edit_text(IDC_OLD_ED_FOCIM)));
  set_combo(IDC_OLD_CB_ALCIM, oldszukit_join(edit_text(IDC_OLD_ED_ALCIM)));
  set_combo(IDC_OLD_CB_TELJES, oldszukit_join(edit_text(IDC_OLD_ED_TELJES)));
  set_combo(IDC_OLD_CB_EV, oldszukit_join(edit_text(IDC_OLD_ED_EV)));

  // The three word fields share one stored history, under the keys "szo01", "szo02" and so on.
  // Empty values add no item.
  for (int id : {IDC_OLD_CB_FOCIM, IDC_OLD_CB_ALCIM, IDC_OLD_CB_TELJES}) {
    for (int k = 1; k <= OLDSZUKIT_HISTORY; k++) {
      char key[16], value[129] = "";
      snprintf(key, sizeof key, "szo%02d", k);
      ReadIniFile(kHistorySection, key, "", value, sizeof value);
      if (value[0]) CBB_AddItem(kDlg, id, value, nullptr);
    }
  }

  // For a centre list the result goes to a new window: the box is checked and locked, and the
  // button for searching in the database is disabled.
  if (g_centre) {
    CB_SetCheck(kDlg, IDC_FT_NEW_WINDOW, 1);
    CT_Enable(kDlg, IDC_FT_NEW_WINDOW, 0);
    CT_Enable(kDlg, IDC_FT_IN_DATABASE, 0);
  } else {
    CB_SetCheck(kDlg, IDC_FT_NEW_WINDOW, opciorendszer_szukitesujablakba ? 1 : 0);
  }
}

std::vector<std::string> combo_items(int id) {
  std::vector<std::string> out;
  for (int k = 0; k < OLDSZUKIT_HISTORY; k++) {
    char buf[256] = "";
    // A negative answer means there is no such item, which ends the list early.
    if (CBB_GetItemData(kDlg, id, k, buf, nullptr, sizeof buf) < 0) break;
    out.push_back(buf);
  }
  return out;
}

// Collects the whole dialog into the result structure, saves the history and ends the dialog with
// 1. flag is 0 from OK and 1 from the in-database button. The controls must all be read before
// DestroyDialog.
void search(int flag) {
  tag_retstru_dlg_keres_fulltext& d = R();
  beallitstru& t = d.topic;
  d.scope = flag;
  d.newwindow = CB_GetCheck(kDlg, IDC_FT_NEW_WINDOW) ? 1 : 0;
  opciorendszer_szukitesujablakba = d.newwindow;
  d.negate = CB_GetCheck(kDlg, IDC_FT_NEGATE) ? 1 : 0;
  // Empties the topic first, so that groups with nothing entered or marked keep nothing of the
  // topic start loaded.
  xl_topic_torol(&t);

  // One element more than the size given to ET_GetText stays zero as an end mark. The buffer is
  // zeroed again before each further read, so no field sees the text of the one before.
  std::vector<wchar_t> w(DLG_EDIT_HIDDEN + 1, 0);
  ET_GetText(kDlg, IDC_OLD_ED_FOCIM, nullptr, w.data(), DLG_EDIT_HIDDEN);
  // The first word group has no choice list; 0 stores its lines as type 3.
  oldszukit_store_words(&t, FT_FOCIM, w.data(), 0);
  std::fill(w.begin(), w.end(), 0);
  ET_GetText(kDlg, IDC_OLD_ED_ALCIM, nullptr, w.data(), DLG_EDIT_HIDDEN);
  oldszukit_store_words(&t, FT_ALCIM, w.data(), CBB_GetSelIndex(kDlg, IDC_OLD_CH_ALCIM));
  std::fill(w.begin(), w.end(), 0);
  ET_GetText(kDlg, IDC_OLD_ED_TELJES, nullptr, w.data(), DLG_EDIT_HIDDEN);
  oldszukit_store_words(&t, FT_TELJES, w.data(), CBB_GetSelIndex(kDlg, IDC_OLD_CH_TELJES));
  oldszukit_store_years(&t, edit_text(IDC_OLD_ED_EV).c_str());

  if (g_issuers > 0) {
    std::vector<int> rows((size_t)g_issuers);
    int n = ODLB_GetSelIndexes(kDlg, IDC_OLD_LS_KIADO, rows.data(), g_issuers);
    if (n > XL_TOPIC_ISSUERS) n = XL_TOPIC_ISSUERS;
    int kept = 0;
    for (int i = 0; i < n; i++) {
      jogterstru rec;
      // A row whose record cannot be read is skipped. kept therefore counts apart from i, and the
      // stored issuers stay without gaps.
      if (xl_jogter_data(rows[(size_t)i], &rec) != 0) continue;
      memset(t.kibnev[kept], 0, sizeof t.kibnev[kept]);
      // The issuer is named as the issuer list names it, the form narrowing
      // compares.
      snprintf(t.kibnev[kept][0], XL_TOPIC_ISSUERNAME, "%s", rec.name);
      t.kibtipus[kept][0] = rec.kind;
      t.kibtipus[kept][1] = 0;
      t.kibpos[kept][0] = rows[(size_t)i];
      t.kibpos[kept][1] = -1;
      // Besides the record's name the row's own text is stored, since start finds the row again by
      // that text.
      wchar_t name[XL_TOPIC_WIDE];
      cwi_to_wide(issuer_row(rows[(size_t)i]), name, XL_TOPIC_WIDE);
      memcpy(t.kibszoveg[kept], name, sizeof name);
      kept++;
    }
    t.kibszam = kept;
  }
  if (g_keywords > 0) {
    std::vector<int> rows((size_t)g_keywords);
    int n = ODLB_GetSelIndexes(kDlg, IDC_OLD_LS_TSZO, rows.data(), g_keywords);
    if (n > XL_TOPIC_AREAWORDS) n = XL_TOPIC_AREAWORDS;
    for (int i = 0; i < n; i++) {
      wchar_t name[XL_TOPIC_WIDE];
      cwi_to_wide(keyword_row(rows[(size_t)i]), name, XL_TOPIC_WIDE);
      memcpy(t.tszo[i], name, sizeof name);
    }
    t.tszoszam = n;
  }

  // The combo boxes hold the joined form, so an entry of several lines fits into one settings
  // value.
  std::string texts[3] = {combo_text(IDC_OLD_CB_FOCIM), combo_text(IDC_OLD_CB_ALCIM),
                          combo_text(IDC_OLD_CB_TELJES)};
  std::vector<std::string> lists[3] = {combo_items(IDC_OLD_CB_FOCIM), combo_items(IDC_OLD_CB_ALCIM),
                                       combo_items(IDC_OLD_CB_TELJES)};
  std::vector<std::string> keys = oldszukit_history(texts, lists);
  for (size_t k = 0; k < keys.size(); k++) {
    char key[16];
    snprintf(key, sizeof key, "szo%02d", (int)k + 1);
    WriteIniFile(kHistorySection, key, keys[k].c_str());
  }
  DestroyDialog(kDlg, 1);
}

}  // namespace

// start fills the controls on the init message. After that, edits go to their combo boxes, picked
// history entries go back to the edits, and list marks go to the list's combo box. search reads
// the edits and marks, not the combo boxes, for the topic. The result is 1 for a handled message.
long fgv_keres_oldfulltext(unsigned msg, unsigned wParam, unsigned long lParam) {
  if (msg == DLG_MSG_INIT) {
    start();
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  int id = (int)(wParam & 0xFFFF);
  unsigned code = (unsigned)(lParam >> 16) & 0xFFFF;
  switch (id) {
    case IDC_OK:
    case IDC_FT_IN_DATABASE: search(id == IDC_OK ? 0 : 1); return 1;
    case IDC_CANCEL: DestroyDialog(kDlg, 0); return 1;
    case IDC_HELP: ShowHelp(kDlg); return 1;
    default: break;
  }
  // The buttons are handled above and work regardless; only notices of the fields and lists are
  // dropped during a copy.
  if (g_mirroring) return 0;
  if (id == IDC_OLD_ED_TELJES || id == IDC_OLD_ED_FOCIM || id == IDC_OLD_ED_ALCIM) {
    // The offset from the third edit field picks the matching combo box, so the edit and combo
    // identifiers must keep the same spacing. The copy back below relies on it too.
    set_combo(IDC_OLD_CB_TELJES + (id - IDC_OLD_ED_TELJES), oldszukit_join(edit_text(id)));
    return 1;
  }
  if ((id == IDC_OLD_CB_TELJES || id == IDC_OLD_CB_FOCIM || id == IDC_OLD_CB_ALCIM) &&
      code == DLG_N_SELCHANGE) {
    int sel = CBB_GetSelIndex(kDlg, id);
    char buf[DLG_EDIT_HIDDEN] = "";
    // When the picked item cannot be read, the text standing in the combo box is taken instead.
    if (sel < 0 || CBB_GetItemData(kDlg, id, sel, buf, nullptr, sizeof buf) < 0) {
      buf[0] = 0;
      CBB_GetText(kDlg, id, buf, nullptr, sizeof buf);
    }
    set_edit(IDC_OLD_ED_TELJES + (id - IDC_OLD_CB_TELJES), oldszukit_split(buf));
    return 1;
  }
  if (id == IDC_OLD_ED_EV) {
    set_combo(IDC_OLD_CB_EV, oldszukit_join(edit_text(IDC_OLD_ED_EV)));
    return 1;
  }
  if (id == IDC_OLD_CB_EV) {
    set_edit(IDC_OLD_ED_EV, oldszukit_split(combo_text(IDC_OLD_CB_EV)));
    return 1;
  }
  if (id == IDC_OLD_LS_KIADO || id == IDC_OLD_LS_TSZO) {
    // A typed letter only moves the current row, and without a match the row stays. Other notices
    // of the list refresh the combo box from its marks.
    if (code == DLG_N_CHAR) {
      int row = oldszukit_jump((int)(lParam & 0xFF), ODLB_GetSelIndex(kDlg, id), list_rows(id),
                               id == IDC_OLD_LS_KIADO ? issuer_row : keyword_row);
      if (row >= 0) ODLB_SetSelIndex(kDlg, id, row);
    } else {
      mirror_marks(id);
    }
    return 1;
  }
  // Emptying the combo box takes the marks off its list. Other text typed here is not turned into
  // marks.
  if ((id == IDC_OLD_CB_KIADO || id == IDC_OLD_CB_TSZO) && combo_text(id).empty()) {
    ODLB_SetSelIndexes(kDlg, id == IDC_OLD_CB_KIADO ? IDC_OLD_LS_KIADO : IDC_OLD_LS_TSZO, nullptr, -1,
                       0);
    return 1;
  }
  return 0;
}

// Sets the rows of the two marked lists (the opener knows them).
void oldszukit_set_rows(int issuers, int keywords) {
  g_issuers = issuers < 0 ? 0 : issuers;
  g_keywords = keywords < 0 ? 0 : keywords;
}

// Opens the keyword and issuer lists of the active list's database, runs the dialog over them and
// starts the search if it ended with 1. The answer is 1 on every path, also when nothing could be
// opened.
int oldszukit_command() {
  bool centre = false;
  int list = active_list(&centre);
  if (list < 0) return 1;
  liststru* l = xl_list_rec(list);
  if (!l) return 1;
  int r = xl_szotartszo_open(l->dbase);
  if (ret_xl_szotartszo_open(r) != 0) return 1;
  int issuers = xl_jogter_open(list);
  if (ret_xl_jogter_open(issuers) != 0) {
    // The word list is already open here and must be closed before leaving.
    xl_szotar_close();
    return 1;
  }
  long keywords = xl_szotar_count();
  // issuers held the result of the open until here; from now on it is the number of rows.
  issuers = xl_jogter_count();
  int id = CreateDialogBox("OLD_SZUKITDLG", fgv_keres_oldfulltext, 0, kDlg);
  if (id != -1 && IsDlgCreated(id)) {
    // The counts must be set before the dialog runs, since marking and the typed-letter jump take
    // their limits from them.
    oldszukit_set_rows(issuers, (int)keywords);
    SetODLBParams(kDlg, IDC_OLD_LS_KIADO, jogtersepa, issuers, kibocsatofgv);
    SetODLBParams(kDlg, IDC_OLD_LS_TSZO, jogtersepa, keywords, jogterfgv);
    // search ends the dialog with 1 and Cancel with 0. Both lists are still open while the search
    // runs and are closed after it, also when the dialog could not be created.
    if (app_exec_dialog(kDlg) == 1) {
      usagelog_fulltext("DLG_KERES_OLDFULLTEXT");
      dialog_app_services->search_fulltext();
    }
  }
  xl_szotar_close();
  xl_jogter_close();
  return 1;
}
