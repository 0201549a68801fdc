// Application core: the owner procedures of the document windows (see
// winproc.h). Relies on the engine windows, the engine's list accessors,
// openers and result checks, the toolkit's window forwarders, the function
// registry, the translation table and the start-up's state.
#include "app/appservices.h"
#include "app/appoptions.h"
#include "common/cmdids.h"
#include "common/progtype.h"
#include "app/winproc.h"
#include "app/winproc_center.h"
#include "app/winproc_icons.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/linkfollow.h"
#include "app/menurefresh.h"
#include "app/undostack.h"
#include "dialogs/infodlg.h"
#include "common/apptext.h"
#include "app/cmdhandlers.h"
#include "app/windowcmds.h"
#include "common/dlgbox.h"
#include "common/engresult.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "app/startup.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "app/onlineoffer.h"
#include "app/searchopen.h"
#include "app/testlog.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_lookup.h"
#include "engine/xl_click.h"
#include "engine/xl_centre.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "search/xl_lists.h"
#include "views/forward.h"
#include "toolkit/menu.h"
#include "toolkit/stubs.h"
#include "views/docwindow.h"
#include "views/listwin.h"
// The wait cursor comes with the toolkit's status line.
#include "toolkit/statusline.h"

int jumpFromLbjLst = 0;
// Set while the law text moves its side lists to its caret: their own row
// change reports must not move the text back to their row (a heading),
// which would undo a find or a find-next.
int followingText = 0;

namespace {

// Rows of a title index whose texts go to the test log when it is shown.
constexpr int kLoggedRows = 8;

int slot_of(unsigned handle) { return handle_to_mt((int)handle); }

// The wait cursor while a procedure runs, unless it is shown already; the
// cursor before it comes back at the end.
using ProcCursor = ::WaitCursor;

void select_list(int kind, int slot) {
  {
    EngwinPass p;
    xl_list_select(slot);
  }
  menulst_frissit(kind, slot);
}

// Field 1: the text's date; field 2: the database's date.
void show_dates(int slot) {
  char text[64] = "", dbase[64] = "";
  {
    EngwinPass p;
    xl_text_date(slot, text);
    xl_dbase_date(xl_list_get_dbaseno(slot), dbase);
  }
  engwin_status(1, text);
  engwin_status(2, dbase);
}

// A translated format is used only when it converts exactly one "%ld".
// The result lives in a static buffer.
const char* one_long_format(const char* hu) {
  static char buf[128];
  apptext_cwi(hu, buf, sizeof buf);
  const char* t = szotar_fgv(buf);
  if (!t) return buf;
  const char* p = strchr(t, '%');
  if (!p || strncmp(p, "%ld", 3) != 0 || strchr(p + 3, '%')) return buf;
  return t;
}

void show_row_count(int slot) {
  long count;
  char dbase[64] = "";
  {
    EngwinPass p;
    count = xl_cimmut_paracount(slot);
    xl_dbase_date(xl_list_get_dbaseno(slot), dbase);
  }
  char text[160];
  snprintf(text, sizeof text, one_long_format("Sorok száma: %ld"), count < 0 ? 0L : count);
  engwin_status(1, text);
  engwin_status(2, dbase);
}

// The test log gets the texts of the first rows of a title index, each
// line starting with `tag`.
void log_row_texts(unsigned handle, int slot, const char* tag) {
  if (!getenv("XT_TESTLOG")) return;
  EngwinPass p;
  long count = xl_cimmut_paracount(slot);
  for (long row = 0; row < count && row < kLoggedRows; row++) {
    char text[200];
    snprintf(text, sizeof text, "%s", xl_cimmut_str(slot, row));
    for (char* c = text; *c; c++)
      if (*c == '\r' || *c == '\n') *c = ' ';
    engwin_testlog("%s %u %ld %s", tag, handle, row, text);
  }
}

// The test log gets the marked rows among the first ones of a title index
// as its window reads it again (what the window draws marked).
void log_row_marks(unsigned handle, int slot) {
  if (!getenv("XT_TESTLOG")) return;
  EngwinPass p;
  std::string rows;
  long count = xl_cimmut_paracount(slot);
  for (long row = 0; row < count && row < kLoggedRows; row++)
    if (xl_cimmut_parasele(slot, row) == 1) rows += " " + std::to_string(row);
  engwin_testlog("reloadmarks %u%s", handle, rows.c_str());
}

// The test log gets the list area of a shown title index (its X window,
// place on the screen, size and row height) and the texts of its first rows.
void log_rows(unsigned handle, int slot) {
  if (!getenv("XT_TESTLOG")) return;
  tagListWinData* w = get_child((int)handle);
  if (w && w->mdichild && w->mdichild->draw && XtIsRealized(w->mdichild->draw)) {
    Widget d = w->mdichild->draw;
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(XtDisplay(d), XtWindow(d), RootWindowOfScreen(XtScreen(d)), 0, 0,
                          &x, &y, &child);
    engwin_testlog("listarea %u %lu %d %d %d %d %d", handle, (unsigned long)XtWindow(d), x, y,
                   (int)w->width, (int)w->height, w->rowheight);
  }
  log_row_texts(handle, slot, "rowtext");
}

// The test log gets the text area of a shown text window: its X window,
// place on the screen, size and first paragraph.
void log_textarea(unsigned handle) {
  if (!getenv("XT_TESTLOG")) return;
  tagListWinData* w = get_child((int)handle);
  if (!w || !w->mdichild || !w->mdichild->draw || !XtIsRealized(w->mdichild->draw)) return;
  Widget d = w->mdichild->draw;
  Window child;
  int x = 0, y = 0;
  XTranslateCoordinates(XtDisplay(d), XtWindow(d), RootWindowOfScreen(XtScreen(d)), 0, 0, &x, &y,
                        &child);
  engwin_testlog("textarea %u %lu %d %d %d %d %d", handle, (unsigned long)XtWindow(d), x, y,
                 (int)w->width, (int)w->height, (int)w->toppara);
}

// The closing of a title index, centre or law text of program type 118
// opens that edition's home database (74) when no other window is left and
// the program goes on.
void reopen_home_database_when_last_closed() {
  if (!program_type_has(FuncReg.progtype, PT_HOME_ON_LAST_CLOSE) || exitprg) return;
  if (app_frame->active() != -1) return;
  int dt = xl_dbase_no2dt(74);
  if (dt == -1) return;
  retstru_dlg_dbase_open = dt;
  fgv_idm_dbase_open();
}

void drop_quickview() {
  if (quickview_handle == -1) return;
  int h = quickview_handle;
  quickview_handle = -1;
  app_frame->destroy(h);
  {
    EngwinPass p;
    xl_text_close(handle_to_mt(h));
  }
  MyCheckMenuItem(IDM_CIMMUTATO_PREVIEW, 0);
}

// With a quick view open, the view follows the title index's current row:
// the row's text replaces the one it shows; an empty list or a text that
// cannot be opened ends the view.
void follow_quickview(int handle, int slot, long row) {
  // Another title index moving or reloading leaves the view alone.
  if (quickview_handle == -1 || handle != quickview_owner) return;
  long rows;
  {
    EngwinPass p;
    rows = xl_cimmut_paracount(slot);
  }
  if (rows <= 0 || row < 0 || row >= rows) {
    drop_quickview();
    return;
  }
  // The text opens before the old one closes: a failed open leaves a whole
  // window to be destroyed, not one whose list is gone. With every list of
  // the engine taken the old one goes first, or the view could never follow.
  int text;
  {
    EngwinPass p;
    if (xl_list_freemt() < 0) xl_text_close(handle_to_mt(quickview_handle));
    text = xl_text_opencimmut(slot, row, 0, 0);
  }
  if (ret_xl_text_opencimmut(text) != 0) {
    drop_quickview();
    return;
  }
  EngineChangeQuckViewWindow(slot, text, handle);
  app_frame->activate(handle);
}

// Notifications that reach a procedure while an engine operation runs are
// not handled: the engine is not re-entrant. A closing window's list is
// closed once the operation is over.
bool busy(WndProcType proc, unsigned message, unsigned handle) {
  if (!engwin_inpass()) return false;
  engwin_testlog("busy %u %u", message, handle);
  if (message == WM_LST_CLOSE || message == WM_TXT_CLOSE || message == WM_PIC_CLOSE)
    engwin_defer(proc, message, handle);
  return true;
}

void log_message(const char* proc, unsigned message, unsigned handle, unsigned long lParam) {
  engwin_testlog("%s %u %u %lu", proc, message, handle,
                 message == WM_TXT_CLICK || message == WM_PIC_ANCHOR || message == WM_PIC_LINK
                     ? 0UL
                     : lParam);
}

// The paragraph of a side window's row; -1 none.
long side_para(int kind, int slot, long row) {
  EngwinPass p;
  return docwindow_kind(kind).row_para(slot, row);
}

void goto_text_para(int slot, long para) {
  if (para < 0) return;
  int h = mt_to_handle(slot, HK_JOGSZAB);
  if (app_frame->is_created(h)) cmd_windows->gotoline(h, para);
}

// What a side list's window procedure does of its own.
struct SideList {
  int kind;
  const char* name;  // in the test log
  WndProcType self;
  int (*close)(int slot, int handle);  // the kind's closing call
  // The footnote list brings its text forward before the text moves to a
  // row's paragraph (the others after), and marks the moves it makes.
  bool brings_text_first;
};

long side_proc(const SideList& side, unsigned message, unsigned wParam, unsigned long lParam) {
  log_message(side.name, message, wParam, lParam);
  if (busy(side.self, message, wParam)) return 0;
  ProcCursor wait;
  int slot = slot_of(wParam);
  int text = mt_to_handle(slot, HK_JOGSZAB);
  switch (message) {
    case WM_LST_OPENROW: {
      long para = side_para(side.kind, slot, (long)lParam);
      if (side.brings_text_first) app_frame->activate(text);
      goto_text_para(slot, para);
      if (!side.brings_text_first) app_frame->activate(text);
      return 1;
    }
    case WM_LST_ACTIVATE:
      select_list(side.kind, slot);
      show_dates(slot);
      return 1;
    case WM_LST_CURCHANGE:
      if (opcioszoveg_egyuttmozgas == 1 && !followingText) {
        if (side.brings_text_first) jumpFromLbjLst = 1;
        goto_text_para(slot, side_para(side.kind, slot, (long)lParam));
      }
      return 1;
    case WM_LST_CLOSE:
      side.close(slot, (int)wParam);
      return 1;
    case WM_LST_CREATE: AddHandle((int)wParam); return 1;
    case WM_LST_RELOAD:
      if (app_frame->active() == (int)wParam) show_dates(slot);
      return 1;
    case WM_LST_SHOW: return 1;
  }
  return 0;
}

// A click on the footnote mark of a paragraph: the footnote in its own
// window (one per text), unless the window shows it itself.
void open_footnote(unsigned handle, int slot, long para) {
  if (ShowFootnote((int)handle, (int)para) == 1) return;
  int h = mt_to_handle(slot, HK_LBJ);
  if (app_frame->is_created(h)) {
    EngineCloseLbjWindow(slot, h);
    app_frame->destroy(h);
  }
  EngineCreateLbjWindow(slot, h, "WM_JOGSZAB_ENTER|XL_KERHIV_LBJ");
}

// A cross reference: the conversion table may send the target elsewhere
// (not when this text is that other one) and gives the link text a label.
int follow_kerhiv(int slot, const char* target, const char* section) {
  char self[64], to[KERHIV_FIELD + 1], label[KERHIV_FIELD + 1] = "";
  {
    EngwinPass p;
    snprintf(self, sizeof self, "%s", xl_text_textname(slot));
  }
  snprintf(to, sizeof to, "%s", target);
  auto field = [](int row, int k, char* out) {
    snprintf(out, KERHIV_FIELD + 1, "%.*s", KERHIV_FIELD - 1, KerhivKonv[row][k]);
  };
  for (int i = 0; i < KERHIV_ROWS && KerhivKonv[i][0][0]; i++) {
    char first[KERHIV_FIELD + 1], second[KERHIV_FIELD + 1];
    field(i, 0, first);
    field(i, 1, second);
    if (strcasecmp(first, target) == 0) {
      if (strcmp(self, second) != 0) {
        snprintf(to, sizeof to, "%s", second);
        field(i, 2, label);
      }
      break;
    }
    if (strcmp(second, target) == 0) {
      field(i, 3, label);
      break;
    }
  }
  char text[2 * KERHIV_FIELD + XL_CLICKTARGET + 4];
  if (label[0])
    snprintf(text, sizeof text, "%s %s", label, section);
  else
    snprintf(text, sizeof text, "%s", section);
  return fgv_jogszab_enter_kerhiv(to, text);
}

// A click in the footnote window: a cross reference of the footnote is
// followed; the window's own marks do nothing.
long lbj_click(int slot, unsigned long lParam) {
  if (!lParam) return 1;
  const int* pc = (const int*)lParam;
  unsigned index = (unsigned)pc[1];
  if (index >= 0xFFF0 && index <= 0xFFF2) return 1;
  char target[XL_CLICKTARGET + 1] = "", section[XL_CLICKTARGET + 1] = "";
  int item = 0, r;
  {
    EngwinPass p;
    r = xl_text_kattintas(slot, 1, pc[0], (long)index, target, section, &item);
  }
  engwin_testlog("lbjclick %d %u %d", pc[0], index, r);
  if (r == 2) fgv_jogszab_enter_kerhiv(target, section);
  return 1;
}

long jogszab_click(unsigned handle, int slot, unsigned long lParam) {
  if (!lParam) return 1;
  const int* pc = (const int*)lParam;
  long para = pc[0];
  unsigned index = (unsigned)pc[1];
  engwin_testlog("click %u %ld %u", handle, para, index);
  if (winproc_icon_click(handle, slot, para, index)) return 1;
  char target[XL_CLICKTARGET + 1] = "", section[XL_CLICKTARGET + 1] = "";
  int item = 0, r;
  {
    EngwinPass p;
    r = xl_text_kattintas(slot, 0, para, (long)index, target, section, &item);
  }
  if (r == 1) open_footnote(handle, slot, para);
  if (r == 2) follow_kerhiv(slot, target, section);
  if (r == 6) fgv_jogszab_enter_fog((int)para, item);
  return 1;
}

// An online database offers the newer version of the row's text first: a
// download that took over (the text opens when it ends), or a text that
// cannot be loaded, ends the opening here.
bool offer_newer_online(int slot, long row) {
  char name[64] = "";
  {
    EngwinPass p;
    if (xl_dbase_isonline(slot) != 1) return false;
    xl_cimmut_textname(slot, row, name);
  }
  return loadfromserver(name, (char*)"", slot, 1) != 0;
}

// The registry's notices for this text: the database and the text name must
// match (database 16 shares the notices of database 1); a notice naming a
// library is an installation entry, not a text to show.
void document_notices(int slot) {
  int dno;
  char name[XL_PATHMAX + 1];
  {
    EngwinPass p;
    dno = xl_dbase_no(slot);
    snprintf(name, sizeof name, "%s", xl_text_textname(slot));
  }
  if (dno == 16) dno = 1;
  for (int i = 0; i <= FuncReg.lastnotice && i < FUNCREG_NOTICES; i++) {
    const FuncRegNotice& n = FuncReg.notices[i];
    if (n.dno != dno) continue;
    char file[sizeof n.filename + 1];
    snprintf(file, sizeof file, "%.*s", (int)sizeof n.filename, n.filename);
    if (!file[0] || strcasecmp(file, name) != 0) continue;
    char text[256];
    snprintf(text, sizeof text, "%.*s", (int)sizeof text - 1, n.text);
    if (strstr(text, ".dll")) continue;
    xl_convert_ansi2cwi(text);
    app_messagebox("Figyelem", text, 1);
  }
}

// A text with time states that opened in an older one offers the choice of
// state at once.
void offer_time_state(unsigned handle, int slot) {
  if (program_type_has(FuncReg.progtype, PT_NO_TIME_STATES) || !opciorendszer_ido) return;
  // A window opened to show the state in force keeps that state.
  if (strcmp(engwin_tag((int)handle), "XL_HATALYOSIT") == 0) return;
  int count, current;
  {
    EngwinPass p;
    if (xl_text_isidogep(slot) != 1) return;
    count = xl_time_open(slot);
    current = xl_list_get_idogepcount(slot);
    if (count >= 0) xl_time_close();
  }
  if (count <= 1 || current == count - 1) return;
  retstru_dlg_idogep_szovegvaltozas = {};
  retstru_dlg_idogep_szovegvaltozas.index = current;
  if (app_run_dialog("TIMEINTDLG", fgv_idogep_szovegvaltozas, 1015) == 1 &&
      retstru_dlg_idogep_szovegvaltozas.index != current)
    fgv_idm_idogep_szovegvaltozas();
}

}  // namespace

int winproc_open_row(int handle, long row) {
  int slot = handle_to_mt(handle);
  if (slot < 0) return -1;
  if (offer_newer_online(slot, row)) return 0;
  // The engine picks the time state from the list's window (0: its
  // closing date) while no search topic narrows the list.
  unsigned from = 0, to = 0;
  int text;
  {
    EngwinPass p;
    text = xl_text_opencimmut(slot, row, from, to);
  }
  if (ret_xl_text_opencimmut(text) != 0) {
    engwin_testlog("opentext %d %ld %d", handle, row, text);
    return -1;
  }
  char path[4200] = "", name[600] = "";
  int wmf, paras;
  {
    EngwinPass p;
    wmf = xl_text_isWMF(text, path, name);
    paras = (int)xl_text_paracount(text);
  }
  engwin_testlog("opentext %d %ld %d %d", handle, row, text, paras);
  if (getenv("XT_TESTLOG")) {
    // The time state the text opened in: its index and window of days.
    int state;
    unsigned from, to;
    {
      EngwinPass p;
      state = xl_text_isidogep(text) == 1 ? xl_list_get_idogepcount(text) : -1;
      from = xl_list_get_ido1(text);
      to = xl_list_get_ido2(text);
    }
    engwin_testlog("textstate %d %d %x %x", text, state, from, to);
    // Which text it is: its first paragraph, as the window shows it.
    char first[200];
    {
      EngwinPass p;
      snprintf(first, sizeof first, "%s", xl_text_str(text, 0));
    }
    engwin_testlog("textpara %d %s", text, first);
  }
  int texth = mt_to_handle(text, HK_JOGSZAB);
  if (wmf == 1) {
    char title[600];
    {
      EngwinPass p;
      snprintf(title, sizeof title, "%s", xl_cimmut_str(slot, row));
    }
    int pic = EngineCreateWMFWindow(text, mt_to_handle(text, HK_WMF), 0, title, "");
    if (pic != -1 && paras < 5) return pic;
    int shown = EngineCreateJogszabWindow(text, texth, handle, "WM_CIMMUT_ENTER", 1, 1, 1);
    if (shown < 0) {
      if (pic == -1) {
        EngwinPass p;
        xl_text_close(text);
        return -1;
      }
      return pic;
    }
    // The text may have been swapped for its online copy.
    texth = mt_to_handle(shown, HK_JOGSZAB);
    if (pic != -1) {
      app_frame->show2(pic, texth);
      app_frame->activate(pic);
    }
    return texth;
  }
  int shown = EngineCreateJogszabWindow(text, texth, handle, "WM_CIMMUT_ENTER", 1, 1, 1);
  if (shown < 0) {
    // No window shows the text: its list goes again.
    EngwinPass p;
    xl_text_close(text);
    return -1;
  }
  return mt_to_handle(shown, HK_JOGSZAB);
}

long fgv_cimmutato(unsigned message, unsigned wParam, unsigned long lParam) {
  log_message("cimmutato", message, wParam, lParam);
  if (busy(fgv_cimmutato, message, wParam)) return 0;
  ProcCursor wait;
  int slot = slot_of(wParam);
  switch (message) {
    case WM_LST_OPENROW:
      winproc_open_row((int)wParam, (long)lParam);
      return 1;
    case WM_LST_ACTIVATE: {
      {
        // A title index whose files a load replaced is read again; its
        // window follows when the pass ends.
        EngwinPass p;
        xl_list_select(slot);
        if (xl_dbase_isonline(slot) == 1) xl_cimmut_reload(slot);
      }
      show_row_count(slot);
      menulst_frissit(HK_CIMMUTATO, slot);
      return 1;
    }
    case WM_LST_CURCHANGE:
      follow_quickview((int)wParam, slot, (long)lParam);
      if (app_frame->active() == (int)wParam) menulst_frissit(HK_CIMMUTATO, slot);
      return 1;
    case WM_LST_CLOSE:
      EngineCloseCimmutWindow(slot, (int)wParam);
      {
        EngwinPass p;
        xl_cimmut_close(slot);
      }
      drop_quickview();
      reopen_home_database_when_last_closed();
      return 1;
    case WM_LST_CREATE: AddHandle((int)wParam); return 1;
    case WM_LST_RELOAD: {
      if (app_frame->active() == (int)wParam) show_row_count(slot);
      // A narrowed or reloaded index has a new title, and its current row
      // may hold another text: the caption and the quick view follow.
      char caption[900];
      {
        EngwinPass p;
        // The window reads the list now: a refresh of it is shown.
        xl_cimmut_refreshed(slot, 1);
        engwin_list_caption(xl_list_get_dbaseno(slot), slot, caption, sizeof caption);
      }
      app_frame->set_caption((int)wParam, caption);
      // The test log: the caption and rows of the reloaded window.
      engwin_testlog("recaption %u %s", (unsigned)wParam, caption);
      log_row_texts(wParam, slot, "reloadrow");
      log_row_marks(wParam, slot);
      MenuLstAddMenuWindowName((int)wParam, caption);
      follow_quickview((int)wParam, slot, cmd_windows->curline((int)wParam));
      // The menu is the active window's: an index reloaded behind a law
      // text would grey the text's items.
      if (app_frame->active() == (int)wParam) menulst_frissit(HK_CIMMUTATO, slot);
      return 1;
    }
    case WM_LST_SHOW:
      log_rows(wParam, slot);
      return 1;
  }
  return 0;
}

long fgv_center(unsigned message, unsigned wParam, unsigned long lParam) {
  log_message("center", message, wParam, lParam);
  if (busy(fgv_center, message, wParam)) return 0;
  ProcCursor wait;
  int slot = slot_of(wParam);
  switch (message) {
    case WM_LST_OPENROW: return center_open_line(wParam, slot, (long)lParam);
    case WM_LST_ACTIVATE:
      select_list(HK_CENTER, slot);
      show_dates(slot);
      return 1;
    case WM_LST_CLOSE:
      EngineCloseCenterWindow(slot, (int)wParam);
      {
        EngwinPass p;
        xl_center_close(slot);
      }
      reopen_home_database_when_last_closed();
      return 1;
    case WM_LST_CREATE: AddHandle((int)wParam); return 1;
    case WM_LST_SHOW:
      log_textarea(wParam);
      return 1;
    case WM_LST_CURCHANGE:
    case WM_LST_RELOAD: return 1;
  }
  return 0;
}

long fgv_jogszab(unsigned message, unsigned wParam, unsigned long lParam) {
  log_message("jogszab", message, wParam, lParam);
  if (busy(fgv_jogszab, message, wParam)) return 0;
  ProcCursor wait;
  int slot = slot_of(wParam);
  switch (message) {
    case WM_LST_ACTIVATE:
      select_list(HK_JOGSZAB, slot);
      show_dates(slot);
      return 1;
    case WM_LST_CLOSE:
      EngineCloseJogszabWindow(slot, (int)wParam);
      {
        EngwinPass p;
        xl_text_close(slot);
      }
      reopen_home_database_when_last_closed();
      return 1;
    case WM_TXT_CREATE: {
      AddHandle((int)wParam);
      int kzl;
      {
        EngwinPass p;
        kzl = xl_text_iskzl(slot);
      }
      if (kzl < 0) app_messagebox("Figyelem", "A közlönyállapot nem elérhető.", 1);
      return 1;
    }
    case WM_TXT_CLICK:
    case WM_TXT_1038: return jogszab_click(wParam, slot, lParam);
    case WM_TXT_RELOAD:
      if (app_frame->active() == (int)wParam) show_dates(slot);
      return 1;
    case WM_TXT_CARETPARA: {
      long para = (long)lParam;
      // Each press on a row answers in the test log (a double click on a
      // character answers with its "click" line instead).
      engwin_testlog("caretpara %u %ld", (unsigned)wParam, para);
      if (opcioszoveg_egyuttmozgas != 1) return 1;
      int alcim = mt_to_handle(slot, HK_ALCIM);
      if (app_frame->is_created(alcim)) {
        long n;
        {
          EngwinPass p;
          n = xl_text_paraalcim(slot, para);
        }
        if (n >= 0) {
          followingText = 1;
          cmd_windows->gotoline(alcim, n);
          followingText = 0;
        }
      }
      int lbjlst = mt_to_handle(slot, HK_LBJLST);
      if (jumpFromLbjLst) {
        jumpFromLbjLst = 0;
      } else if (app_frame->is_created(lbjlst)) {
        long n;
        {
          EngwinPass p;
          n = xl_text_paralbj(slot, para);
        }
        if (n >= 0) {
          followingText = 1;
          cmd_windows->gotoline(lbjlst, n);
          followingText = 0;
        }
      }
      return 1;
    }
    case WM_TXT_SHOW: {
      log_textarea(wParam);
      if (quickview_handle != -1) return 1;
      int online, inforce;
      {
        EngwinPass p;
        online = xl_dbase_isonline(slot);
        inforce = xl_text_ishataly(slot);
      }
      document_notices(slot);
      if (online != 1 && inforce != 1)
        app_messagebox("Figyelem", "A lemez zárásakor még nem hatályos.", 1);
      offer_time_state(wParam, slot);
      return 1;
    }
    case WM_TXT_1039:
      select_list(5, slot);
      show_dates(slot);
      return 1;
  }
  return 0;
}

long fgv_alcim(unsigned message, unsigned wParam, unsigned long lParam) {
  static const SideList side = {HK_ALCIM, "alcim", fgv_alcim, EngineCloseAlcimWindow, false};
  return side_proc(side, message, wParam, lParam);
}

long fgv_targyszo(unsigned message, unsigned wParam, unsigned long lParam) {
  static const SideList side = {HK_TARGYSZO, "targyszo", fgv_targyszo, EngineCloseTargyszoWindow,
                                false};
  return side_proc(side, message, wParam, lParam);
}

long fgv_lbjlst(unsigned message, unsigned wParam, unsigned long lParam) {
  static const SideList side = {HK_LBJLST, "lbjlst", fgv_lbjlst, EngineCloseLbjLstWindow, true};
  return side_proc(side, message, wParam, lParam);
}

long fgv_lbj(unsigned message, unsigned wParam, unsigned long lParam) {
  log_message("lbj", message, wParam, lParam);
  if (busy(fgv_lbj, message, wParam)) return 0;
  ProcCursor wait;
  int slot = slot_of(wParam);
  switch (message) {
    case WM_LST_ACTIVATE:
      select_list(HK_LBJ, slot);
      show_dates(slot);
      return 1;
    case WM_TXT_CLOSE: EngineCloseLbjWindow(slot, (int)wParam); return 1;
    case WM_TXT_CREATE: return 1;
    case WM_TXT_CLICK: return lbj_click(slot, lParam);
    case WM_TXT_RELOAD:
      if (app_frame->active() == (int)wParam) show_dates(slot);
      return 1;
  }
  return 0;
}

long fgv_comparal(unsigned message, unsigned wParam, unsigned long lParam) {
  log_message("comparal", message, wParam, lParam);
  if (busy(fgv_comparal, message, wParam)) return 0;
  ProcCursor wait;
  int slot = slot_of(wParam);
  auto status = [slot] {
    char dbase[64] = "";
    {
      EngwinPass p;
      xl_dbase_date(xl_list_get_dbaseno(slot), dbase);
    }
    engwin_status(1, "");
    engwin_status(2, dbase);
  };
  switch (message) {
    case WM_LST_ACTIVATE:
      select_list(HK_COMPARAL, slot);
      status();
      return 1;
    case WM_LST_CLOSE:
      testlog_paints((int)wParam);
      EngineCloseComparalWindow(slot, (int)wParam);
      {
        EngwinPass p;
        xl_text_close(slot);
      }
      return 1;
    case WM_TXT_CREATE: AddHandle((int)wParam); return 1;
    case WM_TXT_RELOAD:
      if (app_frame->active() == (int)wParam) status();
      return 1;
    case WM_TXT_SHOW: log_textarea(wParam); return 1;
    case WM_TXT_CLICK:
    case WM_TXT_CARETPARA: return 1;
  }
  return 0;
}

long fgv_wmf(unsigned message, unsigned wParam, unsigned long lParam) {
  log_message("wmf", message, wParam, lParam);
  if (busy(fgv_wmf, message, wParam)) return 0;
  ProcCursor wait;
  int slot = slot_of(wParam);
  switch (message) {
    case WM_LST_ACTIVATE: {
      int valid;
      {
        EngwinPass p;
        valid = xl_list_checkmt(slot) == 0;
        if (valid) xl_list_select(slot);
      }
      menulst_frissit(HK_WMF, slot);
      if (valid) show_dates(slot);
      return 1;
    }
    case WM_PIC_CLOSE: EngineCloseWMFWindow(slot, (int)wParam); return 1;
    case WM_PIC_CREATE: AddHandle((int)wParam); return 1;
    case WM_PIC_ANCHOR: {
      // The anchor is a paragraph identifier, written in hexadecimal.
      const char* text = (const char*)lParam;
      unsigned long id = 0;
      if (!text || sscanf(text, "%lx", &id) != 1) return 1;
      long para;
      {
        EngwinPass p;
        para = xl_find_id(slot, id, 1, 1);
      }
      goto_text_para(slot, para);
      return 1;
    }
    case WM_PIC_LINK:
    case WM_PIC_RELOAD:
    case WM_PIC_SHOW: return 1;
  }
  return 0;
}
