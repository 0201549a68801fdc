// Dialogs: the time machine, the bookmark list and the program information.
// Relies on the engine's time-state list (search/xl_lists.h), the bookmark
// table, the function registry and the dialog controls.
#include "dialogs/infodlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/ctlids.h"
#include "common/engresult.h"
#include "common/dlgservices.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/szotar.h"
#include "common/bookmark.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_select.h"
#include "engine/xl_codepage.h"
#include "engine/xl_records.h"
#include "engine/xl_timestate.h"
#include "search/xl_lists.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "views/forward.h"
#include "views/listwin.h"
#include "toolkit/statusline.h"

namespace {

// The list slot of the active law text (also of its side windows), or -1.
int active_text_slot() {
  int h = dialog_app_services->active_window();
  if (h <= 0) return -1;
  int kind = handle_to_tipus(h);
  // The range test needs the text window and its side windows to have consecutive kind values,
  // from HK_JOGSZAB to HK_TARGYSZO. A kind inserted between them would be taken for a text here.
  if (kind < HK_JOGSZAB || kind > HK_TARGYSZO) return -1;
  return handle_to_mt(h);
}

// Shared body of the two time-state pickers: `slot` is the text's list,
// `translate` whether the labels pass through the translation table.
long time_states(int slot, bool translate, unsigned msg, unsigned wParam, unsigned long lParam) {
  // The start opens the time-state list and it stays open while the dialog runs, because OK reads
  // the chosen row from it; OK and Cancel each close it before the dialog is destroyed.
  const int id = DLG_TIMEINT;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    // Without a text the start is refused before the time list is opened, so there is nothing to
    // close.
    if (slot < 0) return -2;
    int n = xl_time_open(slot);
    if (ret_xl_time_open(n) != 0 || n < 0) return -2;
    for (int i = 0; i < n; i++) {
      char label[129];
      xl_time_str(i, label, sizeof label);
      LB_AddItem(id, IDC_TIMEINT_LIST, translate ? szotar_fgv(label) : label);
    }
    // The state now in force is preselected only when it is a row of the list. With 3 states, 0 to
    // 2 select a row, while -1 or 3 select none.
    int current = xl_list_get_idogepcount(slot);
    if (current >= 0 && current < n) LB_SetSelIndex(id, IDC_TIMEINT_LIST, current);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  // The notification code is the high word of lParam: 0x00020005 gives code 2, and the low word 5
  // is dropped.
  unsigned code = (unsigned)(lParam >> 16) & 0xFFFF;
  if (wParam == IDC_OK || (wParam == IDC_TIMEINT_LIST && code == DLG_N_DBLCLK)) {
    int row = LB_GetSelIndex(id, IDC_TIMEINT_LIST);
    if (row < 0) return 1;  // nothing chosen: the dialog stays
    xl_text_paraseleall(slot, 0);
    tag_retstru_dlg_idogep_szovegvaltozas& r = retstru_dlg_idogep_szovegvaltozas;
    idostru state;
    // Zeroed first, so that from and to have defined values even if xl_time_data fills in nothing.
    memset(&state, 0, sizeof state);
    xl_time_data(row, &state);
    r.index = row;
    r.from = (int)state.from;
    r.to = (int)state.to;
    // Closed only after the row's data has been copied into the result record.
    xl_time_close();
    DestroyDialog(id, 1);
    return 1;
  }
  // Cancel leaves the result record as it was.
  if (wParam == IDC_CANCEL) {
    xl_time_close();
    DestroyDialog(id, 0);
    return 1;
  }
  return 0;
}

// The comparison picker's text, set by message 1074 before the dialog runs.
int compare_mt = -1;

}  // namespace

// The slot is taken once, at the start, and kept in a static for the later messages, so OK works
// on the text the list was opened for even if another window has become active since.
long fgv_idogep_szovegvaltozas(unsigned msg, unsigned wParam, unsigned long lParam) {
  static int slot = -1;
  if (msg == DLG_MSG_INIT) slot = active_text_slot();
  return time_states(slot, true, msg, wParam, lParam);
}

// WM_TIMEINT_SETMT has to come before the start message: until it has come once, compare_mt is -1
// and the start answers -2. The value is kept between runs, so it must be sent again for another
// text.
long fgv_idogep_szovegvaltozascompare(unsigned msg, unsigned wParam, unsigned long lParam) {
  if (msg == WM_TIMEINT_SETMT) {
    compare_mt = (int)wParam;
    return 0;
  }
  return time_states(compare_mt, false, msg, wParam, lParam);
}

// ---- Bookmark list ----

char** infodlg_bookmark_rows(long row) {
  // The cells are static because the caller gets pointers to them. The next call overwrites them,
  // so a row must be used or copied before another is asked for.
  static char db[64], name[64], para[64];
  static char* cols[3] = {db, name, para};
  // Emptied first, so a row without a bookmark gives three blank cells instead of the previous
  // row's text.
  db[0] = name[0] = para[0] = 0;
  int handle = 0;
  long p = 0;
  if (getbookmark((int)row, &handle, &p) != 0) return cols;
  int slot = handle_to_mt(handle);
  int dt = xl_dbase_no2dt(xl_dbase_no(slot));
  const char* s = dt >= 0 ? xl_dbase_shortname(dt) : nullptr;
  snprintf(db, sizeof db, "%.63s", s ? s : "");
  // The window's title and the paragraph's own words tell the bookmarks
  // apart; a file name and a paragraph index would not.
  char caption[300] = "";
  GetChildCaption(handle, caption, sizeof caption);
  snprintf(name, sizeof name, "%.63s", caption);
  const char* t = slot >= 0 ? xl_text_str(slot, p) : nullptr;
  snprintf(para, sizeof para, "%.63s", t ? t : "");
  return cols;
}

long fgv_szoveg_allbookmark(unsigned msg, unsigned wParam, unsigned long lParam) {
  const int id = DLG_BOOKMARK;
  // Static, so the array outlives this call, whether or not the list control copies it.
  static int sep[] = {32, 100, -1};
  if (msg == DLG_MSG_INIT) {
    ODLB_Init(id, IDC_BOOKMARK_LIST, sep, getbookmarkcount(), infodlg_bookmark_rows);
    // An empty list leaves nothing to open or delete, so both buttons are disabled and Cancel
    // remains.
    if (getbookmarkcount() == 0) {
      CT_Enable(id, IDC_OK, 0);
      CT_Enable(id, IDC_BOOKMARK_DELETE, 0);
    } else {
      ODLB_SetSelIndex(id, IDC_BOOKMARK_LIST, 0);
    }
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  unsigned code = (unsigned)(lParam >> 16) & 0xFFFF;
  unsigned low = (unsigned)lParam & 0xFFFF;
  if (wParam == IDC_OK || (wParam == IDC_BOOKMARK_LIST && code == DLG_N_DBLCLK)) {
    int row = ODLB_GetSelIndex(id, IDC_BOOKMARK_LIST);
    tag_retstru_dlg_szoveg_allbookmark& b = retstru_dlg_szoveg_allbookmark;
    // The bookmark is read straight into the result record, and the dialog answers 1 only when
    // that succeeded. Otherwise it closes with 0, as Cancel does.
    if (row >= 0 && getbookmark(row, &b.handle, &b.para) == 0) DestroyDialog(id, 1);
    else DestroyDialog(id, 0);
    return 1;
  }
  // 46 is the virtual-key code of Delete; for a key notification the low word of lParam carries
  // the key.
  if (wParam == IDC_BOOKMARK_DELETE ||
      (wParam == IDC_BOOKMARK_LIST && code == DLG_N_VKEY && low == 46)) {
    int row = ODLB_GetSelIndex(id, IDC_BOOKMARK_LIST);
    int handle = 0;
    long para = 0;
    // The handle is fetched before the deletion because the window is refreshed afterwards, when
    // this row no longer gives the deleted bookmark.
    if (row < 0 || getbookmark(row, &handle, &para) != 0) return 1;
    delbookmarkpos(row);
    ODLB_ReFill(id, IDC_BOOKMARK_LIST, getbookmarkcount());
    st_jogszab_frissit(handle);
    return 1;
  }
  if (wParam == IDC_CANCEL) {
    DestroyDialog(id, 0);
    return 1;
  }
  return 0;
}

// ---- Program information ----

long fgv_sugo_program(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_PROGRAMINFO;
  if (msg == DLG_MSG_INIT) {
    // The precision stops the read at the end of the registry field, so the field need not be
    // zero-terminated; the extra byte holds the terminator.
    char version[sizeof FuncReg.version + 1];
    snprintf(version, sizeof version, "%.*s", (int)sizeof FuncReg.version, FuncReg.version);
    ST_SetText(id, IDC_PROGINFO_VERSION, version);
    // The conversion works in place, so it is given a copy and the registry keeps its own title.
    char title[256];
    snprintf(title, sizeof title, "%.255s", FuncReg.title);
    xl_convert_ansi2cwi(title);
    ST_SetText(id, IDC_PROGINFO_TITLE, title);
    ST_SetText(id, IDC_PROGINFO_EXTRA, "");
    return 1;
  }
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_OK || wParam == IDC_CANCEL)) {
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}

// ---- Zoomed title ----

namespace {

// Title-index line `line` of the list into field 220: its title and its
// extra text, without markup.
void show_title_line(int id, int slot, long line) {
  char* title = nullptr;
  char* extra = nullptr;
  std::string both;
  // On failure the string stays empty, which clears the field instead of leaving the previous line
  // in it.
  if (xl_cimmut_text(slot, line, &title, &extra, nullptr, nullptr) == 0) {
    both = title ? title : "";
    both += "\r\n\r\n";
    both += extra ? extra : "";
  }
  static char plain[2049];
  xl_strip_markup(both.c_str(), plain, sizeof plain, 0);
  ET_SetText(id, IDC_ZOOMTITLE_TEXT, plain, nullptr);
}

void browse_buttons(int id, long line, long count) {
  CT_Enable(id, IDC_ZOOMTITLE_PREV, line > 0);
  CT_Enable(id, IDC_ZOOMTITLE_NEXT, line < count - 1);
}

}  // namespace

long fgv_cimmutato_szovegcim(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_ZOOMTITLE;
  static int handle = -1, slot = -1;
  static long count = 0;
  // A reference to the result record: each step changes the result at once, so the last line shown
  // stays there after Cancel too.
  int& line = retstru_dlg_cimmutato_szovegcim;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    handle = dialog_app_services->active_window();
    slot = handle > 0 && handle_to_tipus(handle) == HK_CIMMUTATO ? handle_to_mt(handle) : -1;
    count = slot >= 0 ? xl_cimmut_paracount(slot) : 0;
    // Refusing an empty index also keeps count - 1 from going negative in the clamp below.
    if (count <= 0) return -2;
    int current = 0;
    st_cimmut_kerdezaktiv(handle, &current);
    // Clamped to the index: with 5 lines, -1 becomes 0 and 7 becomes 4.
    line = current < 0 ? 0 : current >= count ? (int)count - 1 : current;
    // Zoomed: in a face as tall as the title index's rows, not the small
    // field font.
    if (tagListWinData* w = get_child(handle))
      ET_SetFontHeight(id, IDC_ZOOMTITLE_TEXT, w->rowheight);
    show_title_line(id, slot, line);
    browse_buttons(id, line, count);
    return 1;
  }
  if (msg != DLG_MSG_COMMAND) return 0;
  // The bounds are tested here as well, so line stays within 0 to count - 1 whatever state the
  // buttons are in.
  if ((wParam == IDC_ZOOMTITLE_PREV && line > 0) ||
      (wParam == IDC_ZOOMTITLE_NEXT && line < count - 1)) {
    line += wParam == IDC_ZOOMTITLE_PREV ? -1 : 1;
    show_title_line(id, slot, line);
    // The title-index window behind the dialog moves along with the line shown.
    st_cimmut_gotoline(handle, line);
    browse_buttons(id, line, count);
    // At either end the button just used has been disabled, so the focus goes to the opposite one.
    if (line == 0) SetCtrlFocus(id, IDC_ZOOMTITLE_NEXT);
    if (line == count - 1) SetCtrlFocus(id, IDC_ZOOMTITLE_PREV);
    return 1;
  }
  if (wParam == IDC_OK || wParam == IDC_CANCEL) {
    DestroyDialog(id, wParam == IDC_OK ? 1 : 0);
    return 1;
  }
  return 0;
}

// ---- Dates of a text and of a paragraph, CELEX number ----

long fgv_idogep_szoveginformacio(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_TEXTINFO;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    int slot = active_text_slot();
    char d[5][33], note[128];
    // The dashes stay when there is no active text or its data cannot be read.
    for (auto& x : d) snprintf(x, sizeof x, "---");
    note[0] = 0;
    if (slot >= 0) {
      // One width for every output: the note's.
      char t[5][128], n[128];
      if (xl_text_info(slot, t[0], t[1], t[2], t[3], t[4], n, 128) == 0) {
        for (int i = 0; i < 5; i++) snprintf(d[i], sizeof d[i], "%.32s", t[i]);
        snprintf(note, sizeof note, "%.127s", n);
      }
    }
    // Relies on the five date controls having consecutive ids from IDC_TEXTINFO_PUBLISHED, in the
    // order in which xl_text_info returns the dates.
    for (int i = 0; i < 5; i++) ST_SetText(id, IDC_TEXTINFO_PUBLISHED + i, d[i]);
    ST_SetText(id, IDC_TEXTINFO_NOTE, note);
    return 1;
  }
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_OK || wParam == IDC_CANCEL)) {
    DestroyDialog(id, wParam == IDC_OK ? 1 : 0);
    return 1;
  }
  return 0;
}

long fgv_idogep_parainformacio(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_PARAINFO;
  if (msg == DLG_MSG_INIT) {
    WaitCursor busy;
    int slot = active_text_slot();
    char from[32] = "", to[32] = "";
    if (slot >= 0) {
      int para = 0;
      st_jogszab_kerdezaktiv(dialog_app_services->active_window(), &para);
      // Both fields are blanked on failure, so a half-filled answer is not shown.
      if (xl_text_parainfo(slot, para, from, to, sizeof from) != 0) from[0] = to[0] = 0;
    }
    ST_SetText(id, IDC_PARAINFO_FROM, from);
    ST_SetText(id, IDC_PARAINFO_TO, to);
    return 1;
  }
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_OK || wParam == IDC_CANCEL)) {
    DestroyDialog(id, wParam == IDC_OK ? 1 : 0);
    return 1;
  }
  return 0;
}

long fgv_celexdialog(unsigned msg, unsigned wParam, unsigned long) {
  const int id = DLG_CELEX;
  if (msg == DLG_MSG_INIT) {
    char celex[256] = "";
    int slot = active_text_slot();
    // Without an active text the number field is simply left empty; the dialog still opens.
    if (slot >= 0) xl_text_celexstr(slot, celex, sizeof celex);
    ET_SetText(id, IDC_CELEX_NUMBER, celex, nullptr);
    return 1;
  }
  // Both buttons answer 1, since nothing is chosen here and no result record is written.
  if (msg == DLG_MSG_COMMAND && (wParam == IDC_OK || wParam == IDC_CANCEL)) {
    DestroyDialog(id, 1);
    return 1;
  }
  return 0;
}
