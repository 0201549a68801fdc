// Application core: the menu refresh and the window list (see
// menurefresh.h).
#include "app/menurefresh.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/appservices.h"
#include "app/appoptions.h"
#include "common/apptext.h"
#include "common/progtype.h"
#include "common/cmdids.h"
#include "common/ctlids.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "app/startup.h"
#include "app/undostack.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "search/xl_hitmatch.h"
#include "search/xl_index.h"
#include "common/szotar.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"
#include "views/docwindow.h"
#include "views/forward.h"
#include "toolkit/menu.h"
#include "toolkit/tkwin.h"


namespace {

// Decides which menu commands are usable for a window state and keeps the window menu's list of
// open windows. A refresh first applies a table of state masks, then steps for the window kind,
// its list and database, and last the program type's own greys; a later call for the same command
// overrules an earlier one, so the order is part of the logic. The window list is one vector
// shared by the menu items and the window dialog. Menu items are found by handle + 2000, so they
// must be taken down while their entries are still in the vector.
constexpr unsigned bit(int k) { return 1u << k; }
// Sets the bits a to b, both included: range(3, 8) is 0x1FF with its low three bits cleared,
// 0x1F8. The shift by b + 1 means b must stay below 31 with a 32-bit unsigned.
constexpr unsigned range(int a, int b) { return ((1u << (b + 1)) - 1) & ~((1u << a) - 1); }

constexpr unsigned ALL = range(0, 10);
constexpr unsigned NOT10 = range(0, 9);
constexpr unsigned WIN = range(1, 10);
constexpr unsigned TI = bit(1);
constexpr unsigned LT = bit(3);
constexpr unsigned TI_LT = bit(1) | bit(3);
constexpr unsigned TI_LT_CMP = bit(1) | bit(3) | bit(8);
constexpr unsigned LT_CMP = bit(3) | bit(8);
constexpr unsigned S1TO8 = range(1, 8);
constexpr unsigned S1_3TO8 = bit(1) | range(3, 8);
constexpr unsigned S1TO4_6TO9 = range(1, 4) | range(6, 9);
constexpr unsigned S1TO4_6TO8 = range(1, 4) | range(6, 8);
constexpr unsigned S1_3TO7 = bit(1) | range(3, 7);
// An empty mask greys the command in each state the table is applied for.
constexpr unsigned NONE = 0;

}  // namespace

// Each row pairs a command with the states in which it starts enabled; TI_LT, for example, is 2 |
// 8 = 10, states 1 and 3. The row with -1 ends the refresh loop and must stay last. A command
// without a row keeps its earlier state unless a later step sets it.
const tagMenuLst menulst[MENULST_ROWS + 1] = {
    {IDM_KERES_FULLTEXT, TI}, {IDM_TAVORIN_NYOMTAT, S1TO8},
    {IDM_TAVORIN_EXPORT2, TI_LT}, {IDM_TAVORIN_EXPORT, TI_LT_CMP},
    {IDM_TAVORIN_SZAMLA_RESZLETES, NONE}, {IDM_TAVORIN_SZAMLA_EGYENLEG, NONE},
    {IDM_ONLINE_PASSWORD, NOT10}, {IDM_TAVORIN_TELEFONLE, NOT10},
    {IDM_TAVORIN_EXIT, ALL}, {IDM_DBASE_OPEN, NOT10},
    {IDM_ONLINE_DBASELOAD, TI}, {IDM_ONLINE_DBASELOAD_SELE, TI},
    {IDM_ONLINE_UPDATE, TI}, {IDM_ONLINE_CIMMUTLOAD, TI},
    {IDM_QIRO_CIMMUT, TI_LT}, {IDM_QIRO_ALLDB, TI_LT},
    {IDM_QIRO_TEXT, LT}, {IDM_CIMMUTATO_COMPARE, TI},
    {IDM_CIMMUTATO_COMPARE_QIRO, TI}, {IDM_CIMMUTATO_TOPICSAVE, TI},
    {IDM_CIMMUTATO_TOPICSAVE_SELE, TI}, {IDM_CIMMUTATO_TOPICSAVEEX, TI},
    {IDM_CIMMUTATO_TOPICSAVEEX_SELE, TI}, {IDM_CIMMUTATO_TOPICRESAVE, TI},
    {IDM_CIMMUTATO_TOPICLOAD, TI}, {IDM_CIMMUTATO_TOPICADD, TI},
    {IDM_CIMMUTATO_TOPICDELETE, TI}, {IDM_CIMMUTATO_AKTSELE, TI},
    {IDM_CIMMUTATO_FULLSELE, TI}, {IDM_CIMMUTATO_KILLSELE, TI_LT},
    {IDM_CIMMUTATO_SZOVEGCIM, TI}, {IDM_CIMMUTATO_PREVIEW, TI},
    {IDM_CIMMUTATO_TOPICIMPORT, ALL}, {IDM_CIMMUTATO_TOPICEXPORT_SELE, TI},
    {IDM_CIMMUTATO_TOPICEXPORT, TI}, {IDM_SZOVEG_ALCIMEK, LT},
    {IDM_SZOVEG_LABJEGYZETEK, LT}, {IDM_SZOVEG_TARGYSZAVAK, LT},
    {IDM_SZOVEG_COMPARAL, LT}, {IDM_SZOVEG_GRVIZ, LT},
    {IDM_SZOVEG_AKTSELE, LT_CMP}, {IDM_SZOVEG_FULLSELE, LT_CMP},
    {IDM_SZOVEG_KILLSELE, TI_LT_CMP}, {IDM_SZOVEG_VALTOZAS, LT_CMP},
    {IDM_SZOVEG_VALTOZO, LT_CMP}, {IDM_SZOVEG_MEGJEGYZES, LT},
    {IDM_SZOVEG_ALLMEGJEGYZES, ALL}, {IDM_SZOVEG_ALLBOOKMARK, ALL},
    {IDM_SZOVEG_LASTBOOKMARK, NOT10}, {IDM_SZOVEG_BOOKMARK, LT},
    {IDM_IDOGEP_SZOVEGVALTOZAS, LT}, {IDM_IDOGEP_SZOVEGINFORMACIO, LT},
    {IDM_IDOGEP_PARAINFORMACIO, LT}, {IDM_KOZLONYINFO, TI_LT},
    {IDM_KERES_UGRAS, S1_3TO8}, {IDM_CIMMUTATO_UGRAS, S1_3TO8},
    {IDM_KERES_OLDFULLTEXT, TI}, {IDM_KERES_OLDFULLTEXT2, TI},
    {IDM_KERES_KOZLONY, TI}, {IDM_KERES_TARGYSZO, TI_LT},
    {IDM_KERES_SZOVEG, S1TO4_6TO9}, {IDM_KERES_LINKBACK, S1_3TO7},
    {IDM_KERES_KOVETKEZO, S1TO4_6TO8}, {IDM_KERES_ELOZO, S1TO4_6TO8},
    {IDM_KERES_KAPCSOLATOK, TI_LT}, {IDM_KERES_KAPCSOLATOKFULL, TI_LT},
    {IDM_KERES_KAPCSOLATOKHATALYOS, LT}, {IDM_KERES_HIVATKOZOTT, LT},
    {IDM_KERES_PARA, LT}, {IDM_OPCIO_FONT, ALL},
    {IDM_OPCIO_COLOR, ALL}, {IDM_OPCIO_TOOLBAR, ALL},
    {IDM_OPCIO_UJINCLUDE, ALL}, {IDM_OPCIO_DONTVENY, ALL},
    {IDM_OPCIO_APEH, ALL}, {IDM_OPCIO_SZK, ALL},
    {IDM_OPCIO_VERSENY, ALL}, {IDM_OPCIO_KOMM, ALL},
    {IDM_OPCIO_BH, ALL}, {IDM_OPCIO_RENDSZER, ALL},
    {IDM_OPCIO_SZOVEG, ALL}, {IDM_OPCIO_NYOMTATAS_OLDAL2, ALL},
    {IDM_OPCIO_NYOMTATAS_BEALLIT2, ALL}, {IDM_OPCIO_PRINTER, ALL},
    {IDM_OPCIO_ONLINE, ALL}, {IDM_OPCIO_SAVE, ALL},
    {IDM_WINDOW_TILE, WIN}, {IDM_WINDOW_CASCADE, WIN},
    {IDM_WINDOW_ARRANGE, WIN}, {IDM_WINDOW_CLOSE, WIN},
    {IDM_WINDOW_NEXT, WIN}, {IDM_WINDOW_PREV, WIN},
    {IDM_WINDOW_CLOSEALL, WIN}, {IDM_SUGO_TARTALOM, ALL},
    {IDM_SUGO_ABLAK, ALL}, {IDM_FILE_TANANYAG, ALL},
    {IDM_SUGO_809, ALL}, {IDM_SUGO_TIPPEK, ALL},
    {IDM_PDF_HIRLEVEL, ALL}, {IDM_WORD_TEMPLATE, ALL},
    {IDM_PAGE_HOME, ALL}, {IDM_HELP_1091, ALL},
    {IDM_SUGO_ADATBAZIS, ALL}, {IDM_SUGO_PROGRAM, ALL},
    {IDM_KEDVENC_HOZZAAD, LT}, {IDM_IDOGEP_NAPTAR, TI},
    {IDM_IDOGEP_DATESELECT, TI}, {IDM_KERES_ONLINE, TI},
    {IDM_USER_FIRST, ALL}, {IDM_USER_FIRST + 1, ALL},
    {IDM_USER_FIRST + 2, ALL}, {IDM_USER_FIRST + 3, ALL},
    {IDM_USER_FIRST + 4, ALL}, {IDM_USER_FIRST + 5, ALL},
    {IDM_USER_FIRST + 6, ALL}, {-1, 0},
};

// The toolkit's label change belongs to the dialog-control helpers; until
// they are linked the label stays as the menu file gives it.

namespace {

enum { ENABLE = 0, GREY = 2 };

void en(int command) { MyEnableMenuItem(command, ENABLE); }
void grey(int command) { MyEnableMenuItem(command, GREY); }
// A false condition greys the item rather than leaving it alone, so a call here also overrules an
// enable made earlier in the same refresh.
void set(int command, bool on) { MyEnableMenuItem(command, on ? ENABLE : GREY); }
void grey(std::initializer_list<int> commands) {
  for (int c : commands) grey(c);
}
void en(std::initializer_list<int> commands) {
  for (int c : commands) en(c);
}
bool in(int d, std::initializer_list<int> numbers) {
  for (int x : numbers)
    if (x == d) return true;
  return false;
}

// Steps that depend on the window's list and its database.
void by_list(int state, int slot) {
  // The steps below follow the table and overrule it. Some are keyed on this database number,
  // others on the window state or on what the slot's list holds, and several touch the same
  // command, so moving one can change the result.
  const int d = xl_dbase_no(slot);
  const bool ti = state == HK_CIMMUTATO, lt = state == HK_JOGSZAB;
  const bool kiadvany = xl_dbase_iskiadvanytopic(slot) != 0;

  // The narrowing can be saved again only under a name it already has.
  bool named = false;
  if (ti) {
    char name[XL_PATHMAX + 2] = "", title[XL_CAPTIONLEN + 2] = "";
    // Both tests are needed: the query must succeed, and the name it fills in must not be empty.
    // In other states the flag stays false and the item is greyed.
    named = xl_cimmut_szukitname(slot, name, title) == 0 && name[0];
  }
  set(IDM_CIMMUTATO_TOPICRESAVE, named);
  if (ti || lt) en(IDM_KOZLONYINFO);
  if (xl_text_isidogep(slot) != 1)
    grey({IDM_IDOGEP_SZOVEGVALTOZAS, IDM_SZOVEG_VALTOZAS, IDM_SZOVEG_VALTOZO, IDM_SZOVEG_COMPARAL,
          IDM_IDOGEP_SZOVEGINFORMACIO, IDM_IDOGEP_PARAINFORMACIO});
  if (!kiadvany) grey(IDM_KERES_KOZLONY);
  // The table leaves the preview item off for a law text. It comes on here just when the quick
  // view window is this slot's own text window.
  if (lt) {
    grey(IDM_KERES_KOZLONY);
    if (xl_text_lbjcount(slot) <= 0) grey(IDM_SZOVEG_LABJEGYZETEK);
    if (xl_text_tszcount(slot) <= 0) grey(IDM_SZOVEG_TARGYSZAVAK);
    if (xl_text_alcimcount(slot) <= 0) grey(IDM_SZOVEG_ALCIMEK);
    set(IDM_CIMMUTATO_PREVIEW,
        quickview_handle != -1 && mt_to_handle(slot, HK_JOGSZAB) == quickview_handle);
  }
  if ((ti || lt) && !xl_dbase_istszo(slot)) grey(IDM_KERES_TARGYSZO);
  if (ti) {
    // In state HK_CIMMUTATO, stepping to the next or previous hit needs a search word; the other
    // states below also accept a topic.
    if (xl_find_issearchword(slot) <= 0) grey({IDM_KERES_KOVETKEZO, IDM_KERES_ELOZO});
    // For program types with PT_TOPIC_CALENDAR the two calendar items keep the table's state; for
    // the rest the database must have a calendar.
    if (!program_type_has(FuncReg.progtype, PT_TOPIC_CALENDAR)) {
      bool calendar = xl_dbase_isnaptar(slot) == 1;
      set(IDM_IDOGEP_NAPTAR, calendar);
      set(IDM_IDOGEP_DATESELECT, calendar);
    }
  } else if (xl_find_istopic(slot) <= 0 && xl_find_issearchword(slot) <= 0) {
    grey({IDM_KERES_KOVETKEZO, IDM_KERES_ELOZO});
  }
  // A comparison text carries no paragraph days: there is no changed
  // paragraph to go to (its changes are the marks it shows).
  bool changes = lt && xl_text_iskellkez(slot);
  set(IDM_SZOVEG_VALTOZAS, changes);
  set(IDM_SZOVEG_VALTOZO, changes);

  // The labels in the program's code page, converted once: every refresh
  // sets them.
  static char cwi[3][128];
  // The first byte of the first label tells whether the conversion was done, so that label must
  // not convert to an empty text.
  if (!cwi[0][0]) {
    const char* const labels[3] = {"Címmutató kijelölése", "Teljes adatbázis kijelölése",
                                   "Szöveg kijelölése"};
    for (int k = 0; k < 3; k++) apptext_cwi(labels[k], cwi[k], sizeof cwi[k]);
  }
  // The three commands must have consecutive numbers, in the order of the labels.
  for (int k = 0; k < 3; k++) MyModifyMenuString(IDM_QIRO_CIMMUT + k, cwi[k]);
  // The automatic-download query always answers 0, so the watch items stay
  // greyed.
  grey({IDM_QIRO_CIMMUT, IDM_QIRO_ALLDB, IDM_QIRO_TEXT});
  for (int c : {IDM_QIRO_CIMMUT, IDM_QIRO_ALLDB, IDM_QIRO_TEXT}) MyCheckMenuItem(c, 0);

  // For online databases the preview and link items go off here, and the full-text items depend on
  // an index. These are not final: the steps for numbers above 79 and for 34 can enable some of
  // them again.
  if (xl_dbase_isonline(slot)) {
    grey({IDM_CIMMUTATO_TOPICSAVE, IDM_CIMMUTATO_TOPICSAVE_SELE, IDM_CIMMUTATO_TOPICLOAD,
          IDM_CIMMUTATO_TOPICADD, IDM_CIMMUTATO_TOPICDELETE});
    if (ti)
      en({IDM_CIMMUTATO_TOPICSAVE, IDM_CIMMUTATO_TOPICSAVE_SELE, IDM_CIMMUTATO_TOPICLOAD,
          IDM_CIMMUTATO_TOPICADD, IDM_CIMMUTATO_TOPICDELETE});
    grey({IDM_SZOVEG_MEGJEGYZES, IDM_CIMMUTATO_PREVIEW});
    set(IDM_KERES_ONLINE, ti && (d == 16 || d == 18));
    // Without an index the two older searches are off, and the full-text search stays only with
    // the DVD flag.
    if (xl_dbase_isindex(slot) <= 0) {
      grey({IDM_KERES_OLDFULLTEXT, IDM_KERES_OLDFULLTEXT2});
      set(IDM_KERES_FULLTEXT, FuncReg.dvd != 0);
    } else if (ti) {
      en({IDM_KERES_OLDFULLTEXT, IDM_KERES_OLDFULLTEXT2, IDM_KERES_FULLTEXT});
    } else {
      grey({IDM_KERES_OLDFULLTEXT, IDM_KERES_OLDFULLTEXT2, IDM_KERES_FULLTEXT});
    }
    grey({IDM_KERES_KAPCSOLATOK, IDM_KERES_KAPCSOLATOKFULL, IDM_KERES_HIVATKOZOTT});
  } else {
    grey({IDM_ONLINE_DBASELOAD, IDM_ONLINE_DBASELOAD_SELE, IDM_ONLINE_UPDATE, IDM_ONLINE_CIMMUTLOAD,
          IDM_KERES_ONLINE});
    if (ti) {
      // For a local database the tick shows whether any quick view window is open, not whether it
      // belongs to this slot.
      en(IDM_CIMMUTATO_PREVIEW);
      MyCheckMenuItem(IDM_CIMMUTATO_PREVIEW, quickview_handle != -1 ? MF_TK_CHECKED : 0);
    }
  }

  // The export items have no table row, so both branches set all three. With export allowed, a law
  // text gets HTML and XML, state HK_CIMMUTATO gets HTML and OTHER, and the remaining states get
  // OTHER alone.
  if (xl_text_ishtmlexport(slot) == 1) {
    set(IDM_EXPORT_HTML, ti || lt);
    set(IDM_EXPORT_XML, lt);
    set(IDM_EXPORT_OTHER, !lt);
  } else {
    grey({IDM_EXPORT_HTML, IDM_EXPORT_OTHER, IDM_EXPORT_XML});
  }
  // This must follow the online block: it gives the searches back even where the missing index had
  // just greyed them.
  if (d > 79) {
    if (!lt) en({IDM_KERES_OLDFULLTEXT, IDM_KERES_OLDFULLTEXT2, IDM_KERES_FULLTEXT});
    grey(IDM_SZOVEG_COMPARAL);
  }
  if (in(d, {13, 14, 42})) grey(IDM_KERES_PARA);
  if (state == HK_CENTER &&
      (d > 79 || in(d, {11, 26, 27, 28, 30, 31, 32, 33, 40, 42, 44, 67, 71, 74})))
    en({IDM_KERES_OLDFULLTEXT, IDM_KERES_OLDFULLTEXT2});
  if ((d >= 60 && d <= 66) || d == 42)
    grey({IDM_OPCIO_UJINCLUDE, IDM_OPCIO_BH, IDM_OPCIO_APEH, IDM_OPCIO_SZK, IDM_OPCIO_VERSENY,
          IDM_OPCIO_KOMM, IDM_OPCIO_DONTVENY});
  if (in(d, {2, 10, 15, 40, 42, 54}) || (d >= 63 && d <= 66))
    grey(
        {IDM_KERES_KAPCSOLATOK, IDM_KERES_KAPCSOLATOKFULL, IDM_KERES_HIVATKOZOTT, IDM_KERES_UGRAS});
  // These numbers lose the link items but keep IDM_KERES_UGRAS, unlike the group above; 54 is in
  // both groups, so it loses that one too.
  if (d == 49 || (d >= 51 && d <= 55))
    grey({IDM_KERES_KAPCSOLATOK, IDM_KERES_KAPCSOLATOKFULL, IDM_KERES_HIVATKOZOTT});
  if (d == 74) grey(IDM_KERES_UGRAS);
  // Must come after the online block, which greys the link items: for 34 they are enabled again,
  // whatever the window state.
  if (d == 34)
    en({IDM_KERES_UGRAS, IDM_KERES_OLDFULLTEXT, IDM_KERES_OLDFULLTEXT2, IDM_KERES_FULLTEXT,
        IDM_KERES_KAPCSOLATOK, IDM_KERES_KAPCSOLATOKFULL, IDM_KERES_HIVATKOZOTT});
  if ((d >= 50 && d <= 53) || (d >= 57 && d <= 59)) grey(IDM_KERES_TARGYSZO);
  // Takes back the enable given near the start when neither the program type nor the list supports
  // the item.
  if (!program_type_has(FuncReg.progtype, PT_TOPIC_CALENDAR) && !kiadvany) grey(IDM_KOZLONYINFO);
  // With nothing on the undo stack there is no link to go back along.
  if (isundo() == 0) grey(IDM_KERES_LINKBACK);
  if (d == 40) grey({IDM_KERES_HIVATKOZOTT, IDM_KERES_KAPCSOLATOK, IDM_KERES_KAPCSOLATOKFULL});
  // Unlike 40, number 32 keeps IDM_KERES_KAPCSOLATOK in whatever state it has by now.
  if (d == 32) grey({IDM_KERES_HIVATKOZOTT, IDM_KERES_KAPCSOLATOKFULL});
}

}  // namespace

int menulst_frissit(int state, int slot) {
  // The table sets an item and the steps below may grey it again: only the
  // last state reaches the widgets.
  MenuStateBatch batch;
  // The range test also guards the shift in bit(). A state outside it skips the table, but the
  // later steps still run.
  if (state >= 0 && state < MENULST_STATES)
    for (const tagMenuLst* r = menulst; r->command != -1; r++)
      set(r->command, (r->states & bit(state)) != 0);
  // Relies on the include options having consecutive command numbers. It overrules the table for
  // those in the range: they are usable only while opcioinclude_radio is 0.
  for (int c = IDM_OPCIO_DONTVENY; c <= IDM_OPCIO_INDOKOL; c++) set(c, opcioinclude_radio == 0);
  // Not in the table: the kind's object says whether it has the text's
  // copy and the counts.
  const DocWindow& kind = docwindow_kind(state);
  set(IDM_SZOVEG_CLIPBOARD, kind.has_text_copy());
  set(IDM_COUNTS, kind.counts_text() != nullptr);
  // State 0 or a negative slot means there is no list to ask, so the slot queries are skipped.
  if (state != 0 && slot >= 0) by_list(state, slot);
  // Placed after by_list, so the DVD flag wins over the index and state checks made there.
  if (FuncReg.dvd) en(IDM_KERES_FULLTEXT);
  if (state != 0 && slot >= 0 && xl_dbase_type(xl_list_get_dbaseno(slot)) == 117)
    grey({IDM_TAVORIN_EXPORT2, IDM_TAVORIN_EXPORT, IDM_TAVORIN_NYOMTAT});
  // Greyed in all states, even where the table says ALL, as for IDM_OPCIO_ONLINE.
  grey({IDM_OPCIO_ONLINE, IDM_WORD_TEMPLATE, IDM_WINDOWS_ONLY, IDM_SUGO_TARTALOM, IDM_SUGO_ABLAK,
        IDM_FILE_BEMUTATO, IDM_PDF_HELLO, IDM_SZOTAR, IDM_NOACTION_1093, IDM_DEMO_TERMEK3,
        IDM_DEMO_TERMEK2, IDM_DEMO_TERMEK1, IDM_HELP_1091});
  // IDM_DBASE_OPEN comes on in state 10 too, although its row excludes that state.
  en({IDM_HELP_UJDONSAG, IDM_DBASE_OPEN});
  // Runs last so that no earlier enable can bring back a command the program type withholds. A 0
  // ends the list early; a full list simply runs out.
  for (int command : program_type(FuncReg.progtype).greyed) {
    if (command == 0) break;
    grey(command);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Window list

namespace {

int kWindowMenu[2] = {6, -1};  // the main menu's window menu
// The first windows have their own items; with more, one item opens the
// window dialog, so the menu keeps its height whatever is open.
const int kWindowItems = 9;

// The handle is also the key of the menu item, whose command is handle + 2000. The title is the
// entry's own copy, so the caller's buffer may be reused.
struct WindowEntry {
  int handle;
  std::string title;  // CWI-2, as the menu item shows it
};

// The order of the entries is the order of the menu items and of the dialog's rows. Each handle
// occurs at most once, because adding replaces an existing entry.
std::vector<WindowEntry>& windows() {
  static std::vector<WindowEntry> w;
  return w;
}

// Answers false while there is no main window. The lookup uses a short, so handle + 2000 has to
// fit in one.
bool registered(int command) {
  return FirstWin && tk_menu_find(FirstWin, (short)command) >= 0;
}

// Walks the entries to find the items, so it must run before an entry is removed; otherwise that
// window's item would stay in the menu. Items not present are skipped.
void take_down() {
  for (const WindowEntry& e : windows())
    if (registered(e.handle + 2000)) app_frame->delete_menu(kWindowMenu, e.handle + 2000);
  if (registered(MENULST_MOREWINDOWS)) app_frame->delete_menu(kWindowMenu, MENULST_MOREWINDOWS);
}

// Expects the old items to be gone. With 12 entries it appends nine window items and then the one
// that opens the dialog.
void put_up() {
  const std::vector<WindowEntry>& w = windows();
  for (size_t i = 0; i < w.size() && (int)i < kWindowItems; i++)
    app_frame->append_menu(kWindowMenu, w[i].title.c_str(), 0, w[i].handle + 2000);
  if ((int)w.size() > kWindowItems) {
    char text[64];
    apptext_cwi("&További ablakok...", text, sizeof text);
    app_frame->append_menu(kWindowMenu, szotar_fgv(text), 0, MENULST_MOREWINDOWS);
  }
}

// Changes only the list, never the menu. An unknown handle is ignored.
void forget(int handle) {
  std::vector<WindowEntry>& w = windows();
  for (size_t i = 0; i < w.size(); i++)
    if (w[i].handle == handle) {
      w.erase(w.begin() + (long)i);
      return;
    }
}

// The row texts of the window dialog's list.
char** window_row(long row) {
  static char* cols[1];
  static std::string text;
  const std::vector<WindowEntry>& w = windows();
  // The text is static, so the returned row is valid only until the next call. A row outside the
  // list gives an empty text.
  text = row >= 0 && row < (long)w.size() ? w[row].title : "";
  cols[0] = const_cast<char*>(text.c_str());
  return cols;
}

long window_chosen() {
  // The row is turned into a handle while the dialog still exists; the window is activated only
  // after the dialog is gone. With no valid row the dialog just closes.
  int row = ODLB_GetSelIndex(MENULST_MOREWINDOWS, IDC_WINDOWS_LIST);
  const std::vector<WindowEntry>& w = windows();
  int handle = row >= 0 && row < (int)w.size() ? w[row].handle : -1;
  DestroyDialog(MENULST_MOREWINDOWS, 1);
  if (handle != -1) app_frame->activate(handle);
  return 0;
}

int one_column[] = {-1};

// Whether the window has an entry in the list.
bool listed(int handle) {
  for (const WindowEntry& e : windows())
    if (e.handle == handle) return true;
  return false;
}

}  // namespace

int MenuLstAddMenuWindowName(int handle, char* title) {
  if (!title) return 0;
  // The cut is made in the caller's buffer, which must therefore be writable: a title of 130
  // characters keeps 119, one of exactly 120 stays whole.
  if (strlen(title) > 120) title[119] = 0;
  // The last entry asked for again with its title (a reloaded index) is
  // already where and what it should be: taking the items down and up again
  // would change nothing.
  if (!windows().empty() && windows().back().handle == handle &&
      windows().back().title == title &&
      ((int)windows().size() > kWindowItems || registered(handle + 2000)))
    return 0;
  // A new window's entry goes after the others: while they all have items
  // of their own, the menu takes the one item, and the others keep theirs
  // (each item made anew costs a widget).
  if (!listed(handle) && (int)windows().size() < kWindowItems &&
      (windows().empty() || registered(windows().back().handle + 2000))) {
    // Reached for up to the ninth window. The tenth goes through the full rebuild below, which
    // adds the item for the dialog.
    windows().push_back({handle, title});
    app_frame->append_menu(kWindowMenu, windows().back().title.c_str(), 0, handle + 2000);
    return 0;
  }
  // Must precede forget(), since the items are found through the entries.
  take_down();
  // An entry the window already has is replaced and goes to the end.
  forget(handle);
  windows().push_back({handle, title});
  put_up();
  return 0;
}

int MenuLstDeleteMenuWindowName(int handle) {
  // With every entry an item of its own, the window's item alone goes.
  if ((int)windows().size() <= kWindowItems) {
    if (registered(handle + 2000)) app_frame->delete_menu(kWindowMenu, handle + 2000);
    forget(handle);
    return 0;
  }
  // The rebuild moves later windows up into the freed place: from ten entries, removing the third
  // leaves nine items and no item for the dialog.
  take_down();
  forget(handle);
  put_up();
  return 0;
}

int MenuLstRefillWindowMenu() {
  // The list itself is unchanged; the items are made again from it, and any already missing from
  // the menu do no harm.
  take_down();
  put_up();
  return 0;
}

long fgv_ablakok(unsigned msg, unsigned wParam, unsigned long lParam) {
  switch (msg) {
    case DLG_MSG_INIT:
      // The row count is taken once here, while the texts are fetched through window_row. All
      // entries are shown, including those with menu items of their own.
      ODLB_Init(MENULST_MOREWINDOWS, IDC_WINDOWS_LIST, one_column, (long)windows().size(),
                window_row);
      SetCtrlFocus(MENULST_MOREWINDOWS, IDC_WINDOWS_LIST);
      // With the first row selected, OK works without a choice being made.
      ODLB_SetSelIndex(MENULST_MOREWINDOWS, IDC_WINDOWS_LIST, 0);
      return 0;
    case DLG_MSG_COMMAND: {
      // The high word of lParam is the list's note, the low word its value: 0x0007000D gives note
      // 7 with value 13, which counts as a choice. Note 2 counts whatever the value; other notes
      // leave the dialog open.
      unsigned note = (unsigned)((lParam >> 16) & 0xFFFF);
      if (wParam == IDC_OK) return window_chosen();
      if (wParam == (unsigned)IDC_WINDOWS_LIST &&
          (note == 2 || (note == 7 && (lParam & 0xFFFF) == 13)))
        return window_chosen();
      if (wParam == IDC_CANCEL) DestroyDialog(MENULST_MOREWINDOWS, 0);
      return 0;
    }
    default: return 0;
  }
}
