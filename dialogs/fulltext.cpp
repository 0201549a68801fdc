// Dialogs: the full-text search dialog and its words and year-range
// sub-dialogs (see fulltext.h).
#include "dialogs/fulltext.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "common/ctlids.h"
#include "common/options.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/funcreg.h"
#include "common/apptext.h"
#include "common/usagelog.h"
#include "common/dlgservices.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "dialogs/ftsubdlg.h"
#include "dialogs/rowprov.h"
#include "dialogs/searchdlg.h"
#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_lists.h"
#include "search/xl_szotar.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "toolkit/statusline.h"
#include "toolkit/tkwin.h"

tag_retstru_dlg_keres_fulltext retstru_dlg_keres_fulltext;
int keresflag = 0;
int kerestipus = 0;
char frontstr[16] = "";

namespace {

enum { DLG_MAIN = DLG_FULLTEXT, DLG_SZAVAK = 1091, DLG_EV = 1092, DLG_DBASE = 1095 };

tag_retstru_dlg_keres_fulltext& R() { return retstru_dlg_keres_fulltext; }
// The topic is a packed record: its fields are reached through byte offsets
// and copies, never through pointers to its members.
char* base() { return reinterpret_cast<char*>(&R().topic); }

// The index counts ints, not entries: an array holding two ints per entry, such as the issuer
// positions, needs twice the entry number.
int geti(size_t off, int idx = 0) {
  int v;
  memcpy(&v, base() + off + (size_t)idx * sizeof(int), sizeof v);
  return v;
}
// Uses the same int-sized index as geti and checks no bound, so callers test the entry against the
// group's capacity or count first.
void seti(size_t off, int idx, int v) { memcpy(base() + off + (size_t)idx * sizeof(int), &v, sizeof v); }

struct Array {
  size_t off, size;  // offset and entry size of one array of a group
};
// A group is a set of parallel arrays: entry e of a condition is spread over index e of every
// array. Whatever moves or removes an entry must therefore do it in all narrays arrays, or texts
// and their settings drift apart.
struct Group {
  size_t count;      // offset of the count (not for the databases)
  int capacity;
  Array arrays[5];
  int narrays;
};

#define OFF(f) offsetof(beallitstru, f)
#define WIDE sizeof(wchar_t) * XL_TOPIC_WIDE
// Indexed directly by condition kind, so the order must follow the FT_ enumerators. The databases
// (kind 6) have no element here because they sit outside the topic. The array order inside a group
// matters too: other code picks the issuer's position, shown text and database by the fixed
// indexes 2, 3 and 4.
const Group kGroups[6] = {
    {OFF(focimszam), XL_TOPIC_GROUPS,
     {{OFF(focim), WIDE}, {OFF(focimmode), 4}, {OFF(focimdist), 4}, {OFF(focimopt), 4}}, 4},
    {OFF(alcimszam), XL_TOPIC_GROUPS,
     {{OFF(alcim), WIDE}, {OFF(alcimmode), 4}, {OFF(alcimdist), 4}, {OFF(alcimopt), 4}}, 4},
    {OFF(teljesszam), XL_TOPIC_GROUPS,
     {{OFF(teljes), WIDE}, {OFF(teljesmode), 4}, {OFF(teljesdist), 4}, {OFF(teljesopt), 4}}, 4},
    {OFF(evszam), XL_TOPIC_YEARS, {{OFF(evtol), 4}, {OFF(evig), 4}}, 2},
    {OFF(kibszam), XL_TOPIC_ISSUERS,
     {{OFF(kibnev), 2 * XL_TOPIC_ISSUERNAME},
      {OFF(kibtipus), 2},
      {OFF(kibpos), 8},
      {OFF(kibszoveg), WIDE},
      {OFF(kibdb), 4}},
     5},
    {OFF(tszoszam), XL_TOPIC_AREAWORDS, {{OFF(tszo), WIDE}, {OFF(tszodb), 4}}, 2},
};
// The first index is the word kind 0..2, the second the text, mode, distance and option arrays in
// that order. These are the same offsets as in the first three groups, named by column for the
// words sub-dialog.
const size_t kWordOffs[3][4] = {
    {OFF(focim), OFF(focimmode), OFF(focimdist), OFF(focimopt)},
    {OFF(alcim), OFF(alcimmode), OFF(alcimdist), OFF(alcimopt)},
    {OFF(teljes), OFF(teljesmode), OFF(teljesdist), OFF(teljesopt)},
};
#undef OFF
#undef WIDE

// The database kind has to be tested before the table is read, since kGroups ends at kind 5.
int capacity(int kind) { return kind == FT_DBASE ? FULLTEXT_MAXDB : kGroups[kind].capacity; }

// A group's count, held inside its capacity whatever the record says.
int count_of(int kind) {
  int n = kind == FT_DBASE ? R().dbcount : geti(kGroups[kind].count);
  return n < 0 ? 0 : n > capacity(kind) ? capacity(kind) : n;
}
void set_count(int kind, int n) {
  if (kind == FT_DBASE)
    R().dbcount = n;
  else
    seti(kGroups[kind].count, 0, n);
}

// The number of kinds the dialog offers (the databases only over several).
int g_kinds = 6;

// The list of the active window (-1 none) and whether it is a centre list.
int active_list(bool* centre) {
  // Any active window that is neither a title list nor a centre list gives -1, which callers take
  // as "no list" and not as an error.
  int h = dialog_app_services->active_window();
  int kind = h > 0 ? handle_to_tipus(h) : -1;
  if (centre) *centre = kind == HK_CENTER;
  return kind == HK_CIMMUTATO || kind == HK_CENTER ? handle_to_mt(h) : -1;
}
int active_dbase() {
  int list = active_list(nullptr);
  liststru* l = list >= 0 ? xl_list_rec(list) : nullptr;
  return l ? l->dbase : -1;
}

// Wide text to the engine's code (CWI-2), cut to size bytes.
// The list's rows are in the program's code page (the list converts them
// for the display), as the database names beside them are.
void wide_to_text(const wchar_t* w, char* out, int size) {
  // The converted string is a local object, so it is copied into the caller's buffer before
  // ReConvStr changes that buffer in place.
  std::string s = dlg_wide_to_shown(w, XL_TOPIC_WIDE - 1);
  snprintf(out, (size_t)size, "%s", s.c_str());
  ReConvStr(out);
}

// The list is given only its row count; it gets the texts by calling keresfulltextfgv for the
// rows. Run this after every change to the topic or the chosen databases, otherwise the list works
// with an outdated number of rows.
void refill(int dlg) { ODLB_ReFill(dlg, IDC_FT_CRITERIA, fulltext_beallitstru_getcount()); }

}  // namespace

int fulltext_beallitstru_getcount() {
  int rows = 0;
  for (int k = 0; k <= FT_DBASE; k++) {
    int n = count_of(k);
    // The extra row is the heading. Two main titles and one text condition give (2 + 1) + (1 + 1)
    // = 5 rows, and empty groups take none.
    if (n > 0) rows += n + 1;
  }
  return rows;
}

// Walks the groups in kind order, keeping the row of each non-empty group's heading in `first`.
// With two main titles, no subtitle and one text condition, row 4 is past the first group (rows 0
// to 2), so first becomes 3, the subtitles are skipped, and 4 <= 3 + 1 answers FT_TELJES with edit
// index 4 - 3 - 1 = 0.
int fulltext_beallitstru_gettipus(int row) {
  if (row < 0) return -1;
  int first = 0;
  for (int k = 0; k <= FT_DBASE; k++) {
    int n = count_of(k);
    if (n == 0) continue;
    if (row <= first + n) {
      R().editindex = row == first ? 0 : row - first - 1;
      return k;
    }
    first += n + 1;
  }
  return -1;
}

// Relies on gettipus having just set the edit index for this row, then works out the heading's row
// again to tell a heading from an entry. Answers -1 when the row belongs to no group, and 0 after
// a removal.
int fulltext_beallitstru_delete(int row) {
  int kind = fulltext_beallitstru_gettipus(row);
  if (kind < 0) return -1;
  int n = count_of(kind);
  int first = 0;
  for (int k = 0; k < kind; k++)
    if (count_of(k) > 0) first += count_of(k) + 1;
  if (row == first) {
    // Only the count drops; the entries' bytes stay in the record, and readers ignore them because
    // they go by the count.
    set_count(kind, 0);
    return 0;
  }
  int e = R().editindex;
  if (kind == FT_DBASE) {
    // Closes the gap by moving the entries behind e down by one. With n = 4 and e = 1 two entries
    // move; for the last entry the length is 0 and nothing moves.
    memmove(&R().dbases[e], &R().dbases[e + 1], sizeof(int) * (size_t)(n - e - 1));
    R().dbcount = n - 1;
    return 0;
  }
  const Group& g = kGroups[kind];
  // Every parallel array is shifted by the same number of entries, each with its own entry size,
  // so the columns stay aligned.
  for (int a = 0; a < g.narrays; a++) {
    char* p = base() + g.arrays[a].off;
    size_t sz = g.arrays[a].size;
    memmove(p + sz * (size_t)e, p + sz * (size_t)(e + 1), sz * (size_t)(n - e - 1));
  }
  int last = n - 1;
  // The slot freed at the end still holds a copy of the last entry. For issuers it is zeroed in
  // all arrays, and for areas of law only its name is. Word and year slots are left as they are,
  // since a later add writes all their fields.
  if (kind == FT_KIADO) {
    for (int a = 0; a < g.narrays; a++) memset(base() + g.arrays[a].off + g.arrays[a].size * (size_t)last, 0, g.arrays[a].size);
    // An issuer position is two ints, so entry `last` occupies int indexes last * 2 and last * 2 +
    // 1; for last = 3 these are 6 and 7. Both become -1 because 0 would read as a real row number.
    seti(g.arrays[2].off, last * 2, -1);
    seti(g.arrays[2].off, last * 2 + 1, -1);
  } else if (kind == FT_JOGTER) {
    memset(base() + g.arrays[0].off + g.arrays[0].size * (size_t)last, 0, g.arrays[0].size);
  }
  set_count(kind, n - 1);
  return 0;
}

// The database heading is the program's own caption put through the dictionary; the other headings
// are the search-field titles of the active window's list. An unknown kind leaves an empty text,
// and a size of zero or less leaves the buffer untouched.
int beallitstru_fejlecstr(int kind, char* text, int keep, int size) {
  if (size <= 0) return 0;
  text[0] = 0;
  if (kind == FT_DBASE) {
    snprintf(text, (size_t)size, "%s", "Adatb\xA0zis");
    // The dictionary may answer the same pointer it was given; copying a buffer onto itself with
    // snprintf is undefined, hence the pointer test.
    char* t = szotar_fgv(text);
    if (t != text) snprintf(text, (size_t)size, "%s", t);
  } else if (kind >= 0 && kind < FT_DBASE) {
    int list = active_list(nullptr);
    xl_kerestxt_open(list);
    // Indexed by kind, so the order must match the FT_ enumerators. The title is copied out
    // between the open and close calls, and a null title becomes an empty string.
    char* (*const titles[6])() = {xl_kerestxt_focimtitle, xl_kerestxt_alcimtitle, xl_kerestxt_teljestitle,
                                  xl_kerestxt_evszamtitle, xl_kerestxt_kibotitle, xl_kerestxt_tszotitle};
    const char* t = titles[kind]();
    snprintf(text, (size_t)size, "%s", t ? t : "");
    xl_kerestxt_close();
  }
  if (!keep) {
    // Filters in place: the write pointer never gets ahead of the read pointer, so no second
    // buffer is needed.
    char* w = text;
    for (const char* r = text; *r; r++)
      if (*r != '&' && *r != ':') *w++ = *r;
    *w = 0;
  }
  return 0;
}

// Works in place and hands back the same pointer, so it can stand inside an expression. Only the
// space character is dropped; tabs and other white space stay.
char* spacekidob(char* text) {
  char* w = text;
  for (const char* r = text; *r; r++)
    if (*r != ' ') *w++ = *r;
  *w = 0;
  return text;
}

// The answer points to static storage that the next call overwrites, so a caller must use or copy
// a row before asking for another. A row past the end gives an empty text, not a null pointer.
char** keresfulltextfgv(long row) {
  static char buf[512];
  static char* cols[2] = {buf, nullptr};
  buf[0] = 0;
  int kind = fulltext_beallitstru_gettipus((int)row);
  if (kind < 0) return cols;
  int first = 0;
  for (int k = 0; k < kind; k++)
    if (count_of(k) > 0) first += count_of(k) + 1;
  if (row == first) {
    beallitstru_fejlecstr(kind, buf, 0, 128);
    char* t = szotar_fgv(buf);
    if (t != buf) snprintf(buf, 128, "%s", t);
    return cols;
  }
  int e = (int)row - first - 1;
  char line[300] = "";
  wchar_t w[XL_TOPIC_WIDE];
  switch (kind) {
    case FT_FOCIM:
    case FT_ALCIM:
    case FT_TELJES:
      // The packed field may be unaligned, so the text is copied to a local array first; the
      // forced terminator bounds it even if the record's field has none.
      memcpy(w, base() + kWordOffs[kind][0] + sizeof w * (size_t)e, sizeof w);
      w[XL_TOPIC_WIDE - 1] = 0;
      wide_to_text(w, line, sizeof line);
      break;
    case FT_EV:
      snprintf(line, sizeof line, "%d - %d", geti(kGroups[FT_EV].arrays[0].off, e),
               geti(kGroups[FT_EV].arrays[1].off, e));
      break;
    case FT_KIADO:
    case FT_JOGTER: {
      const Group& g = kGroups[kind];
      // For an issuer the row shows the display name (array 3), not the name kept in array 0; an
      // area has just one name. The database number likewise sits in a different array for each
      // kind.
      const Array& name = kind == FT_KIADO ? g.arrays[3] : g.arrays[0];
      const Array& db = kind == FT_KIADO ? g.arrays[4] : g.arrays[1];
      memcpy(w, base() + name.off + name.size * (size_t)e, sizeof w);
      w[XL_TOPIC_WIDE - 1] = 0;
      char word[260];
      wide_to_text(w, word, sizeof word);
      int dt = geti(db.off, e);
      // The database name goes in front only when searching over several databases, where the same
      // issuer or area may come from different ones. An entry without a database, or one whose
      // database has no name, shows its word alone.
      if (g_kinds > 6 && dt >= 0 && xl_dbase_name(dt)[0])
        snprintf(line, sizeof line, "%.100s - %.180s", xl_dbase_name(dt), word);
      else
        snprintf(line, sizeof line, "%s", word);
      break;
    }
    case FT_DBASE: snprintf(line, sizeof line, "%s", xl_dbase_name(R().dbases[e])); break;
  }
  // Limits every entry to 127 bytes, whichever case filled the line.
  line[127] = 0;
  // Entries of the topic groups start with a tab, which puts them in the column after the
  // headings; database names are written without one.
  snprintf(buf, sizeof buf, "%s%s", kind == FT_DBASE ? "" : "\t", line);
  return cols;
}

// Adding writes at index n and raises the count only after all four fields are in place; editing
// overwrites the entry at the edit index and leaves the count alone. A 0 answer means nothing was
// changed.
int fulltext_store_words(int group, int edit, const wchar_t* text, int radio, const char* distance,
                         int option) {
  if (group < 0 || group > 2 || !text || !text[0]) return 0;
  int n = count_of(group);
  int e = edit ? R().editindex : n;
  // A full group takes no further entry; an edit index outside it edits nothing.
  if (e < 0 || e >= XL_TOPIC_GROUPS || (edit && e >= n)) return 0;
  xl_topic_wide_set(base() + kWordOffs[group][0] + sizeof(wchar_t) * XL_TOPIC_WIDE * (size_t)e, text);
  // The stored mode does not follow the order of the radio buttons: adjacent is 1, near is 2, the
  // unit choice is 3 and anywhere is 4. words_proc maps the numbers back when it opens an entry,
  // so both places must change together.
  int mode = radio == IDC_FT_WORDS_ADJACENT ? 1
             : radio == IDC_FT_WORDS_NEAR   ? 2
             : radio == IDC_FT_WORDS_ANYWHERE ? 4
                                              : 3;
  int dist = 0, opt = 0;
  // Distance is kept only for mode 2 and the option only for mode 3; otherwise they are stored as
  // 0, so a value left in a disabled control does not reach the topic.
  if (mode == 2) dist = distance ? atoi(distance) : 0;
  if (mode == 3) opt = option ? 1 : 0;
  seti(kWordOffs[group][1], e, mode);
  seti(kWordOffs[group][2], e, dist);
  seti(kWordOffs[group][3], e, opt);
  if (!edit) set_count(group, n + 1);
  return 1;
}

int fulltext_store_years(int edit, const char* from, const char* to) {
  char a[32], b[32];
  // Copies are taken because spacekidob edits its argument and the inputs are constant; a null
  // text counts as empty.
  snprintf(a, sizeof a, "%s", from ? from : "");
  snprintf(b, sizeof b, "%s", to ? to : "");
  int y1 = atoi(spacekidob(a)), y2 = atoi(spacekidob(b));
  // An empty or non-numeric end year reads as 0 and turns the range into a single year: "1999" and
  // "" store 1999 - 1999. A reversed pair is swapped, so "2005" and "1998" store 1998 - 2005.
  if (y2 == 0) y2 = y1;
  if (y2 < y1) {
    int t = y1;
    y1 = y2;
    y2 = t;
  }
  int n = count_of(FT_EV);
  int e = edit ? R().editindex : n;
  if (e < 0 || e >= XL_TOPIC_YEARS || (edit && e >= n)) return 0;
  seti(kGroups[FT_EV].arrays[0].off, e, y1);
  seti(kGroups[FT_EV].arrays[1].off, e, y2);
  if (!edit) set_count(FT_EV, n + 1);
  return 1;
}

// ---- Sub-dialogs ----

namespace {

// A caption of the program's own (UTF-8 literal) in CWI-2, as the
// controls take it.
const char* cwi_text(const char* utf8, char* buf, int size) { return apptext_cwi(utf8, buf, size); }

// The dictionary list's width toggle: the narrow dialog hides the list.
enum { kWordsNarrow = 203, kWordsWide = 323 };
// The current width is the only state: above 203 the dialog counts as wide and shrinks, otherwise
// it grows to 323. The caption names what the next press does, and the focus moves to the button
// when the list disappears and into the list when it appears.
void words_width_toggle(int dlg) {
  char buf[64];
  int x = 0, y = 0, w = 0, h = 0;
  GetDlgPos(dlg, &x, &y, &w, &h);
  if (w > kWordsNarrow) {
    MoveDlgWindow(dlg, x, y, kWordsNarrow, h, 1);
    SetCtrlCaption(dlg, IDC_FT_DICT_TOGGLE, cwi_text("Szótár &be", buf, sizeof buf));
    CT_SetFocus(dlg, IDC_FT_DICT_TOGGLE);
  } else {
    MoveDlgWindow(dlg, x, y, kWordsWide, h, 1);
    SetCtrlCaption(dlg, IDC_FT_DICT_TOGGLE, cwi_text("Szótár &ki", buf, sizeof buf));
    CT_SetFocus(dlg, IDC_FT_DICT);
  }
}

// The buffer and the label showing it are cleared together; the next typed character then starts a
// new prefix.
void words_clear_prefix(int dlg) {
  frontstr[0] = 0;
  ST_SetText(dlg, IDC_FT_DICT_PREFIX, "");
}

// A character typed on the dictionary list: the prefix grows and the list
// jumps to the first word beginning with it; a prefix no word begins with
// keeps its last character off.
void words_typed(int dlg, char c) {
  size_t n = strlen(frontstr);
  // The buffer holds 15 characters and the terminator; further characters are ignored.
  if (n + 1 >= sizeof frontstr) return;
  frontstr[n] = c;
  frontstr[n + 1] = 0;
  int sel = ODLB_GetSelIndex(dlg, IDC_FT_DICT);
  if (sel < 0) return;
  // The search is given the current selection along with the prefix. The label is updated only
  // after a hit, so it keeps showing the prefix that last matched.
  long row = xl_szotar_search(frontstr, sel);
  if (row < 0) {
    frontstr[n] = 0;
    return;
  }
  ODLB_SetSelIndex(dlg, IDC_FT_DICT, (int)row);
  ST_SetText(dlg, IDC_FT_DICT_PREFIX, frontstr);
}

// Enter on a list acts on the list (the dictionary takes a word, the
// condition list edits a condition); the list's parent then hands the same
// key to the default button, which must not act too. The mark lives until
// the toolkit next runs its timers, after that key's actions; a list whose
// action runs a dialog of its own marks again when the action is over,
// since that dialog's loop runs the timers.
bool enter_on_list = false;
void enter_done(XtPointer, XtIntervalId*) { enter_on_list = false; }
void mark_enter_on_list() {
  enter_on_list = true;
  XtAppAddTimeOut(GlobalAppContext, 0, enter_done, nullptr);
}

// Enables just the fields that belong to the chosen mode, matching what fulltext_store_words
// keeps: the distance for near, the paragraph option for the unit mode.
void words_radio(int dlg, int radio) {
  CT_Enable(dlg, IDC_FT_DISTANCE, radio == IDC_FT_WORDS_NEAR);
  CT_Enable(dlg, IDC_FT_DISTANCE_LABEL, radio == IDC_FT_WORDS_NEAR);
  CT_Enable(dlg, IDC_FT_SAME_PARA, radio == IDC_FT_WORDS_UNIT);
}

long words_proc(int group, unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = DLG_SZAVAK;
  if (msg == DLG_MSG_INIT) {
    WaitCursor wait;
    frontstr[0] = 0;
    int radio = IDC_FT_WORDS_UNIT;
    // An entry is loaded only in edit mode and only if the edit index lies inside the group;
    // otherwise the dialog starts empty with the unit mode chosen.
    if (keresflag == 1 && R().editindex < count_of(group)) {
      int e = R().editindex;
      int mode = geti(kWordOffs[group][1], e);
      radio = mode == 2   ? IDC_FT_WORDS_NEAR
              : mode == 1 ? IDC_FT_WORDS_ADJACENT
              : mode == 4 ? IDC_FT_WORDS_ANYWHERE
                          : IDC_FT_WORDS_UNIT;
      if (mode == 2) {
        char d[16];
        snprintf(d, sizeof d, "%d", geti(kWordOffs[group][2], e));
        ET_SetText(dlg, IDC_FT_DISTANCE, d, nullptr);
      }
      if (mode == 3) CB_SetCheck(dlg, IDC_FT_SAME_PARA, geti(kWordOffs[group][3], e) == 1);
      wchar_t w[XL_TOPIC_WIDE];
      memcpy(w, base() + kWordOffs[group][0] + sizeof w * (size_t)e, sizeof w);
      w[XL_TOPIC_WIDE - 1] = 0;
      CBB_SetText(dlg, IDC_FT_WORDS, nullptr, w);
    }
    RB_SetCheck(dlg, IDC_FT_WORDS_MODE, radio, 1);
    words_radio(dlg, radio);
    // kerestipus was set by run_kind before the dialog was created; for main titles (0) the
    // anywhere mode is not offered.
    if (kerestipus == 0) CT_Enable(dlg, IDC_FT_WORDS_ANYWHERE, 0);
    searchdlg_load_history(dlg, IDC_FT_WORDS, "Keres");
    CT_SetFocus(dlg, IDC_FT_WORDS);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  // The control id is the low word of wParam, the notification code the high word of lParam; for
  // keyboard notifications the low word of lParam carries the key.
  unsigned id = wParam & 0xFFFF, code = (unsigned)(lParam >> 16) & 0xFFFF;
  if (id >= IDC_FT_WORDS_ADJACENT && id <= IDC_FT_WORDS_ANYWHERE && code == DLG_N_CLICK) {
    words_radio(dlg, (int)id);
    return 1;
  }
  if (id == IDC_FT_DICT_TOGGLE) {
    words_width_toggle(dlg);
    return 1;
  }
  unsigned key = (unsigned)(lParam & 0xFFFF);
  if (id == IDC_FT_DICT && code == DLG_N_CHAR) {
    // Backspace (8) drops the whole prefix and not just its last character. Other control
    // characters are ignored, while a space (32) may be part of a prefix.
    if ((key & 0xFF) == 8)
      words_clear_prefix(dlg);
    else if ((key & 0xFF) >= 32)
      words_typed(dlg, (char)(key & 0xFF));
    return 1;
  }
  // Codes 33 to 40 are the paging, Home, End and arrow keys. They move the selection away from the
  // typed word, so the prefix is dropped and typing starts afresh.
  if (id == IDC_FT_DICT && code == DLG_N_VKEY && (key == 8 || (key >= 33 && key <= 40))) {
    words_clear_prefix(dlg);
    return 1;
  }
  // Must come before the OK branch below: the Enter that took a word from the dictionary also
  // arrives as OK and would close the dialog.
  if (id == IDC_OK && enter_on_list) return 1;
  if (id == IDC_FT_DICT && code == DLG_N_VKEY && key == 13) mark_enter_on_list();
  if (id == IDC_FT_TAKE ||
      (id == IDC_FT_DICT && (code == DLG_N_DBLCLK || (code == DLG_N_VKEY && key == 13)))) {
    int row = ODLB_GetSelIndex(dlg, IDC_FT_DICT);
    xl_szotarstru* rec = new xl_szotarstru();
    if (row >= 0 && xl_szotar_data(row, rec) == 0) {
      wchar_t cur[512] = {0};
      CBB_GetText(dlg, IDC_FT_WORDS, nullptr, cur, 511);
      // A dictionary row may come without wide text; it is then converted from its narrow text.
      // The terminator set afterwards bounds the length count either way.
      if (!rec->wtext[0]) dlg_shown_to_wide(rec->text, rec->wtext, 256);
      rec->wtext[255] = 0;
      size_t len = wcslen(cur), add = wcslen(rec->wtext);
      // The joined text, with its separating space, may have at most 126 characters. With 100
      // already typed, a 25-letter word fits (100 + 25 + 1 = 126), while a 26-letter one is
      // refused and the box stays as it was.
      if (add && len + add + (len ? 1 : 0) <= 126) {
        if (len) wcscat(cur, L" ");
        wcscat(cur, rec->wtext);
        CBB_SetText(dlg, IDC_FT_WORDS, nullptr, cur);
      }
    }
    delete rec;
    return 1;
  }
  if (id == IDC_OK) {
    wchar_t text[XL_TOPIC_WIDE] = {0};
    CBB_GetText(dlg, IDC_FT_WORDS, nullptr, text, XL_TOPIC_WIDE - 1);
    int radio = IDC_FT_WORDS_UNIT;
    for (int r = IDC_FT_WORDS_ADJACENT; r <= IDC_FT_WORDS_ANYWHERE; r++)
      if (RB_GetCheck(dlg, IDC_FT_WORDS_MODE, r)) radio = r;
    char dist[16] = "";
    ET_GetText(dlg, IDC_FT_DISTANCE, dist, nullptr, sizeof dist);
    int stored = fulltext_store_words(group, keresflag == 1, text, radio, dist,
                                      CB_GetCheck(dlg, IDC_FT_SAME_PARA));
    // The history takes only words that were really stored, and the text is read again in narrow
    // form while the dialog's controls still exist. With nothing stored the dialog still closes,
    // answering 0.
    if (stored == 1) {
      char words[XL_TOPIC_WIDE] = "";
      CBB_GetText(dlg, IDC_FT_WORDS, words, nullptr, sizeof words);
      if (words[0]) searchdlg_update_history(dlg, IDC_FT_WORDS, "Keres", words);
    }
    DestroyDialog(dlg, stored);
    return 1;
  }
  if (id == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
    return 1;
  }
  return 0;
}

}  // namespace

// A dialog procedure receives no group number, so each word group has a procedure of its own that
// passes the group to the shared code.
long fgv_keres_fulltext_szavak_focim(unsigned msg, unsigned wParam, unsigned long lParam) {
  return words_proc(FT_FOCIM, msg, wParam, lParam);
}
long fgv_keres_fulltext_szavak_alcim(unsigned msg, unsigned wParam, unsigned long lParam) {
  return words_proc(FT_ALCIM, msg, wParam, lParam);
}
long fgv_keres_fulltext_szavak_szoveg(unsigned msg, unsigned wParam, unsigned long lParam) {
  return words_proc(FT_TELJES, msg, wParam, lParam);
}

long fgv_keres_fulltext_ev(unsigned msg, unsigned wParam, unsigned long) {
  const int dlg = DLG_EV;
  if (msg == DLG_MSG_INIT) {
    ET_LimitText(dlg, IDC_FT_YEAR_FROM, 4);
    ET_LimitText(dlg, IDC_FT_YEAR_TO, 4);
    // The stored years are shown only when editing an existing range; a new one starts with empty
    // fields.
    if (keresflag == 1 && R().editindex < count_of(FT_EV)) {
      char a[16], b[16];
      snprintf(a, sizeof a, "%d", geti(kGroups[FT_EV].arrays[0].off, R().editindex));
      snprintf(b, sizeof b, "%d", geti(kGroups[FT_EV].arrays[1].off, R().editindex));
      ET_SetText(dlg, IDC_FT_YEAR_FROM, a, nullptr);
      ET_SetText(dlg, IDC_FT_YEAR_TO, b, nullptr);
    }
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  unsigned id = wParam & 0xFFFF;
  if (id == IDC_OK) {
    char a[16] = "", b[16] = "";
    ET_GetText(dlg, IDC_FT_YEAR_FROM, a, nullptr, sizeof a);
    ET_GetText(dlg, IDC_FT_YEAR_TO, b, nullptr, sizeof b);
    DestroyDialog(dlg, fulltext_store_years(keresflag == 1, a, b));
    return 1;
  }
  if (id == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
    return 1;
  }
  return 0;
}

// Rows outside the list are skipped, as are headings, which have negative dtlist values. If rows 0
// and 3 are chosen with dtlist[0] = -1 and dtlist[3] = 12, the result is the single database 12. A
// selection of headings alone empties the list, unlike no selection, which keeps it.
int fulltext_store_dbases(const int* rows, int n) {
  if (n <= 0) return 0;
  int count = 0;
  for (int k = 0; k < n && count < FULLTEXT_MAXDB; k++) {
    int r = rows[k];
    if (r < 0 || r >= dtlist_count || r >= DTLIST_MAX) continue;
    if (dtlist[r] >= 0) R().dbases[count++] = dtlist[r];
  }
  R().dbcount = count;
  return count;
}

long fgv_keres_fulltext_dbase(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = DLG_DBASE;
  if (msg == DLG_MSG_INIT) {
    CT_SetFocus(dlg, IDC_FT_CHOICES);
    int rows[FULLTEXT_MAXDB];
    int n = 0;
    // Translates the stored database numbers back to list rows so the earlier choice appears
    // selected. The first matching row is taken, and a database no longer in the list is left out.
    for (int k = 0; k < count_of(FT_DBASE) && n < FULLTEXT_MAXDB; k++)
      for (int r = 0; r < dtlist_count && r < DTLIST_MAX; r++)
        if (dtlist[r] == R().dbases[k]) {
          rows[n++] = r;
          break;
        }
    if (n > 0) {
      ODLB_SetSelIndexes(dlg, IDC_FT_CHOICES, rows, n, 1);
      ODLB_SetSelIndex(dlg, IDC_FT_CHOICES, rows[n - 1]);
    }
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  unsigned id = wParam & 0xFFFF, code = (unsigned)(lParam >> 16) & 0xFFFF;
  if (id == IDC_OK || (id == IDC_FT_CHOICES && code == DLG_N_DBLCLK)) {
    int rows[FULLTEXT_MAXDB];
    int n = ODLB_GetSelIndexes(dlg, IDC_FT_CHOICES, rows, FULLTEXT_MAXDB);
    fulltext_store_dbases(rows, n);
    // Ends with 1 even when no row was selected; the stored databases are unchanged in that case.
    DestroyDialog(dlg, 1);
    return 1;
  }
  if (id == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
    return 1;
  }
  return 0;
}

// ---- The main dialog ----

namespace {

// Runs the sub-dialog of a kind (adding or editing per keresflag).
void run_kind(int kind) {
  if (kind >= FT_FOCIM && kind <= FT_TELJES) {
    kerestipus = kind;
    // Indexed by kind, which works because the three word kinds are 0, 1 and 2.
    WndProcFn procs[3] = {fgv_keres_fulltext_szavak_focim, fgv_keres_fulltext_szavak_alcim,
                          fgv_keres_fulltext_szavak_szoveg};
    CreateDialogBox("SZUKITDLG_SZAVAK", procs[kind], DLG_MAIN, DLG_SZAVAK);
    // The dictionary comes from the active list's database, or, over several databases, from the
    // one xl_dbase_no2dt gives for number 1.
    int dbase = g_kinds > 6 ? xl_dbase_no2dt(1) : active_dbase();
    int r = -1;
    if (dbase >= 0) {
      r = kind == FT_FOCIM ? xl_szotarfocim_open(dbase)
          : kind == FT_ALCIM ? xl_szotaralcim_open(dbase)
                             : xl_szotarteljes_open(dbase);
      // The second call checks the outcome of the open. On failure r becomes -1, and the dialog
      // still runs, without a dictionary list.
      int bad = kind == FT_FOCIM ? ret_xl_szotarfocim_open(r)
                : kind == FT_ALCIM ? ret_xl_szotaralcim_open(r)
                                   : ret_xl_szotarteljes_open(r);
      if (bad != 0) r = -1;
    }
    // The dialog box must exist before its list gets a row provider, and the dictionary has to
    // stay open while the dialog runs, since the rows are fetched from it. It is closed afterwards
    // only if it was opened.
    if (r >= 0) SetODLBParams(DLG_SZAVAK, IDC_FT_DICT, szotarsepa, xl_szotar_count(), szotarfgv);
    app_exec_dialog(DLG_SZAVAK);
    if (r >= 0) xl_szotar_close();
  } else if (kind == FT_EV) {
    kerestipus = 3;
    CreateDialogBox("SZUKITDLG_EV", fgv_keres_fulltext_ev, DLG_MAIN, DLG_EV);
    app_exec_dialog(DLG_EV);
  } else if (kind == FT_DBASE && g_kinds > 6) {
    // The database list is built on first need and reused while it has rows.
    if (dtlist_count <= 0) create_dbase_list();
    CreateDialogBox("SZUKITDLG_DBASE", fgv_keres_fulltext_dbase, DLG_MAIN, DLG_DBASE);
    SetODLBParams(DLG_DBASE, IDC_FT_CHOICES, dbaseopensepa, dtlist_count, dbaseopenfgv);
    app_exec_dialog(DLG_DBASE);
  } else if (kind == FT_KIADO || kind == FT_JOGTER) {
    ftsub_run(kind, g_kinds > 6, active_list(nullptr), active_dbase());
  }
}

long main_proc(bool all, unsigned msg, unsigned wParam, unsigned long lParam) {
  const int dlg = DLG_MAIN;
  tag_retstru_dlg_keres_fulltext& d = R();
  if (msg == DLG_MSG_INIT) {
    WaitCursor wait;
    // Set before anything else, because run_kind and the row texts tell a search over several
    // databases by this number being above 6.
    g_kinds = all ? 7 : 6;
    LB_Clear(dlg, IDC_FT_KINDS);
    for (int k = 0; k < g_kinds; k++) {
      char text[256];
      beallitstru_fejlecstr(k, text, 0, sizeof text);
      LB_AddItem(dlg, IDC_FT_KINDS, szotar_fgv(text));
    }
    LB_SetSelIndex(dlg, IDC_FT_KINDS, 0);
    bool centre = false;
    int list = active_list(&centre);
    // The dialog starts from the topic of the active list, so an earlier search can be refined;
    // without a list the topic is reset.
    if (list >= 0)
      xl_find_gettopic(list, &d.topic);
    else
      xl_topic_torol(&d.topic);
    ODLB_Init(dlg, IDC_FT_CRITERIA, keresfulltextsepa, 0, keresfulltextfgv);
    refill(dlg);
    // From a centre list the result has to go to a new window, so the box is ticked and locked.
    // Searching the whole database is also turned off there unless the dialog covers several
    // databases.
    if (centre) {
      CB_SetCheck(dlg, IDC_FT_NEW_WINDOW, 1);
      CT_Enable(dlg, IDC_FT_NEW_WINDOW, 0);
      if (!all) CT_Enable(dlg, IDC_FT_IN_DATABASE, 0);
    } else {
      CB_SetCheck(dlg, IDC_FT_NEW_WINDOW, opciorendszer_szukitesujablakba ? 1 : 0);
    }
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  unsigned id = wParam & 0xFFFF, code = (unsigned)(lParam >> 16) & 0xFFFF;
  if (id == IDC_OK && enter_on_list) return 1;
  if (id == IDC_OK || (id == IDC_FT_KINDS && code == DLG_N_DBLCLK)) {
    // Adding mode has to be set before run_kind, since the sub-dialogs read the flag on opening
    // and again on OK.
    keresflag = 0;
    int kind = LB_GetSelIndex(dlg, IDC_FT_KINDS);
    if (kind >= 0 && kind < g_kinds) run_kind(kind);
    refill(dlg);
    return 1;
  }
  bool enter = code == DLG_N_VKEY && (lParam & 0xFFFF) == 13;
  if (id == IDC_FT_MODIFY || (id == IDC_FT_CRITERIA && (code == DLG_N_DBLCLK || enter))) {
    if (id == IDC_FT_CRITERIA && enter) mark_enter_on_list();
    int row = ODLB_GetSelIndex(dlg, IDC_FT_CRITERIA);
    if (row < 0) return 1;
    keresflag = 1;
    // Called for its side effect as well: it sets the edit index that the sub-dialog reads. A
    // heading row gives index 0, so modifying a heading opens the group's first entry.
    int kind = fulltext_beallitstru_gettipus(row);
    if (kind < 0) return 1;
    run_kind(kind);
    refill(dlg);
    // The refill comes first, then the focus and the same row are restored, so the user stays on
    // the condition just edited.
    CT_SetFocus(dlg, IDC_FT_CRITERIA);
    ODLB_SetSelIndex(dlg, IDC_FT_CRITERIA, row);
    if (id == IDC_FT_CRITERIA && enter) mark_enter_on_list();
    return 1;
  }
  if (id == IDC_FT_DELETE) {
    int row = ODLB_GetSelIndex(dlg, IDC_FT_CRITERIA);
    if (row < 0) return 1;
    fulltext_beallitstru_delete(row);
    refill(dlg);
    // With no condition left the focus goes to the add button, as the list has no row to select.
    if (fulltext_beallitstru_getcount() == 0) {
      CT_SetFocus(dlg, IDC_OK);
    } else {
      CT_SetFocus(dlg, IDC_FT_CRITERIA);
      ODLB_SetSelIndex(dlg, IDC_FT_CRITERIA, 0);
    }
    return 1;
  }
  if (id == IDC_FT_DELETE_ALL) {
    memset(&d.topic, 0, sizeof d.topic);
    // The chosen databases lie outside the topic, so clearing the topic does not reach them; they
    // are cleared only in the dialog that offers them.
    if (all) {
      d.dbcount = 0;
      memset(d.dbases, 0, sizeof d.dbases);
    }
    refill(dlg);
    CT_SetFocus(dlg, IDC_OK);
    return 1;
  }
  if (id == IDC_FT_IN_INDEX || id == IDC_FT_IN_DATABASE) {
    bool centre = false;
    active_list(&centre);
    // From a centre list the tick was forced, not chosen, so it is not saved as the user's default
    // for later searches.
    if (!centre) {
      d.newwindow = CB_GetCheck(dlg, IDC_FT_NEW_WINDOW) ? 1 : 0;
      opciorendszer_szukitesujablakba = d.newwindow;
    }
    d.negate = CB_GetCheck(dlg, IDC_FT_NEGATE) ? 1 : 0;
    d.scope = id == IDC_FT_IN_INDEX ? 0 : 1;
    // The record has to be complete before this call, because the search handlers read it once the
    // dialog has ended with 1.
    DestroyDialog(dlg, 1);
    return 1;
  }
  if (id == IDC_CANCEL) {
    DestroyDialog(dlg, 0);
    return 1;
  }
  return 0;
}

}  // namespace

long fgv_keres_fulltext1db(unsigned msg, unsigned wParam, unsigned long lParam) {
  return main_proc(false, msg, wParam, lParam);
}
long fgv_keres_fulltextalldb(unsigned msg, unsigned wParam, unsigned long lParam) {
  return main_proc(true, msg, wParam, lParam);
}

void usagelog_fulltext(const char* name) {
  if (!FuncReg.logswitch) return;
  // The topic's counts and first entries: years, issuers, main titles,
  // areas of law, subtitles, full text.
  const beallitstru& t = retstru_dlg_keres_fulltext.topic;
  char kib[XL_TOPIC_ISSUERNAME + 1], focim[XL_TOPIC_WIDE], tszo[XL_TOPIC_WIDE],
      alcim[XL_TOPIC_WIDE], teljes[XL_TOPIC_WIDE], teljes2[XL_TOPIC_WIDE];
  // The precision limits the copy to the field's length, so a name filling its whole field without
  // a terminator is not read past its end.
  snprintf(kib, sizeof kib, "%.*s", XL_TOPIC_ISSUERNAME, t.kibszam > 0 ? t.kibnev[0][0] : "");
  // The packed record's wide fields are narrowed from aligned copies.
  auto narrow = [](bool used, const void* field, char (&out)[XL_TOPIC_WIDE]) {
    // The zeroed array makes an unused entry come out as an empty text, so the log line keeps the
    // same number of fields whatever the topic holds.
    wchar_t w[XL_TOPIC_WIDE] = {0};
    if (used) xl_topic_wide_get(field, w);
    usagelog_narrow(w, out, sizeof out);
  };
  narrow(t.focimszam > 0, t.focim[0], focim);
  narrow(t.tszoszam > 0, t.tszo[0], tszo);
  narrow(t.alcimszam > 0, t.alcim[0], alcim);
  narrow(t.teljesszam > 0, t.teljes[0], teljes);
  narrow(t.teljesszam > 1, t.teljes[1], teljes2);
  // The arguments must follow the format's order exactly; the first year range is logged as 0 and
  // 0 when there is none.
  usagelog_dialog(name, "%d@%d@%d@ %s@%d@%d@%d@ %s@%s@ %s@%d@%d@%s@ %s", t.evszam,
                  t.evszam > 0 ? t.evtol[0] : 0, t.evszam > 0 ? t.evig[0] : 0, kib, t.kibszam,
                  t.focimszam, t.tszoszam, focim, tszo, alcim, t.alcimszam, t.teljesszam, teljes,
                  teljes2);
}
