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
#include "views/forward.h"
#include "toolkit/menu.h"
#include "toolkit/tkwin.h"


namespace {

constexpr unsigned bit(int k) { return 1u << k; }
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
constexpr unsigned NONE = 0;

}  // namespace

const tagMenuLst menulst[MENULST_ROWS + 1] = {
    {1052, TI},        {1000, S1TO8},     {1002, TI_LT},      {1001, TI_LT_CMP},
    {1010, NONE},      {1011, NONE},      {1005, NOT10},      {1008, NOT10},
    {1009, ALL},       {1013, NOT10},     {1014, TI},         {1015, TI},
    {1204, TI},        {1016, TI},        {10131, TI_LT},     {10132, TI_LT},
    {10133, LT},       {10202, TI},       {10203, TI},        {1020, TI},
    {1021, TI},        {10201, TI},       {10211, TI},        {10244, TI},
    {1022, TI},        {1023, TI},        {1024, TI},         {1025, TI},
    {1026, TI},        {1027, TI_LT},     {1028, TI},         {1029, TI},
    {103, ALL},        {102, TI},         {101, TI},          {1030, LT},
    {1031, LT},        {1032, LT},        {1033, LT},         {10333, LT},
    {1034, LT_CMP},    {1035, LT_CMP},    {1036, TI_LT_CMP},  {1037, LT_CMP},
    {10371, LT_CMP},   {1038, LT},        {1039, ALL},        {1042, ALL},
    {1041, NOT10},     {1040, LT},        {1043, LT},         {1044, LT},
    {1045, LT},        {1046, TI_LT},     {1600, S1_3TO8},    {1700, S1_3TO8},
    {1051, TI},        {10511, TI},       {1053, TI},         {1055, TI_LT},
    {1056, S1TO4_6TO9}, {10591, S1_3TO7}, {1057, S1TO4_6TO8}, {1058, S1TO4_6TO8},
    {1059, TI_LT},     {10594, TI_LT},    {10596, LT},        {10593, LT},
    {1054, LT},        {1060, ALL},       {1061, ALL},        {1062, ALL},
    {10630, ALL},      {10631, ALL},      {10632, ALL},       {10635, ALL},
    {10633, ALL},      {10636, ALL},      {10634, ALL},       {1064, ALL},
    {1065, ALL},       {10681, ALL},      {10682, ALL},       {1066, ALL},
    {1067, ALL},       {1069, ALL},       {1070, WIN},        {1071, WIN},
    {1072, WIN},       {1073, WIN},       {1074, WIN},        {1075, WIN},
    {1077, WIN},       {1080, ALL},       {1090, ALL},        {10966, ALL},
    {1081, ALL},       {1082, ALL},       {1118, ALL},        {1086, ALL},
    {1087, ALL},       {1091, ALL},       {1089, ALL},        {1083, ALL},
    {1200, LT},        {1098, TI},        {10299, TI},        {1202, TI},
    {20000, ALL},      {20001, ALL},      {20002, ALL},       {20003, ALL},
    {20004, ALL},      {20005, ALL},      {20006, ALL},       {-1, 0},
};

// The toolkit's label change belongs to the dialog-control helpers; until
// they are linked the label stays as the menu file gives it.

namespace {

enum { ENABLE = 0, GREY = 2 };

void en(int command) { MyEnableMenuItem(command, ENABLE); }
void grey(int command) { MyEnableMenuItem(command, GREY); }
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
  const int d = xl_dbase_no(slot);
  const bool ti = state == HK_CIMMUTATO, lt = state == HK_JOGSZAB;
  const bool kiadvany = xl_dbase_iskiadvanytopic(slot) != 0;

  // The narrowing can be saved again only under a name it already has.
  bool named = false;
  if (ti) {
    char name[XL_PATHMAX + 2] = "", title[XL_CAPTIONLEN + 2] = "";
    named = xl_cimmut_szukitname(slot, name, title) == 0 && name[0];
  }
  set(10244, named);
  if (ti || lt) en(1046);
  if (xl_text_isidogep(slot) != 1) grey({1043, 1037, 10371, 1033, 1044, 1045});
  if (!kiadvany) grey(1053);
  if (lt) {
    grey(1053);
    if (xl_text_lbjcount(slot) <= 0) grey(1031);
    if (xl_text_tszcount(slot) <= 0) grey(1032);
    if (xl_text_alcimcount(slot) <= 0) grey(1030);
    set(1029, quickview_handle != -1 && mt_to_handle(slot, HK_JOGSZAB) == quickview_handle);
  }
  if ((ti || lt) && !xl_dbase_istszo(slot)) grey(1055);
  if (ti) {
    if (xl_find_issearchword(slot) <= 0) grey({1057, 1058});
    if (FuncReg.progtype != 119) {
      bool calendar = xl_dbase_isnaptar(slot) == 1;
      set(1098, calendar);
      set(10299, calendar);
    }
  } else if (xl_find_istopic(slot) <= 0 && xl_find_issearchword(slot) <= 0) {
    grey({1057, 1058});
  }
  bool changes = (lt || state == HK_COMPARAL) && xl_text_iskellkez(slot);
  set(1037, changes);
  set(10371, changes);

  const char* const labels[3] = {"Címmutató kijelölése", "Teljes adatbázis kijelölése",
                                 "Szöveg kijelölése"};
  for (int k = 0; k < 3; k++) {
    char cwi[128];
    MyModifyMenuString(10131 + k, apptext_cwi(labels[k], cwi, sizeof cwi));
  }
  // The automatic-download query always answers 0, so the watch items stay
  // greyed.
  grey({10131, 10132, 10133});
  for (int c : {10131, 10132, 10133}) MyCheckMenuItem(c, 0);

  if (xl_dbase_isonline(slot)) {
    grey({1020, 1021, 1022, 1023, 1024});
    if (ti) en({1020, 1021, 1022, 1023, 1024});
    grey({1038, 1029});
    set(1202, ti && (d == 16 || d == 18));
    if (xl_dbase_isindex(slot) <= 0) {
      grey({1051, 10511});
      set(1052, FuncReg.dvd != 0);
    } else if (ti) {
      en({1051, 10511, 1052});
    } else {
      grey({1051, 10511, 1052});
    }
    grey({1059, 10594, 10593});
  } else {
    grey({1014, 1015, 1204, 1016, 1202});
    if (ti) {
      en(1029);
      MyCheckMenuItem(1029, quickview_handle != -1 ? MF_TK_CHECKED : 0);
    }
  }

  if (xl_text_ishtmlexport(slot) == 1) {
    set(1003, ti || lt);
    set(1004, lt);
    set(10031, !lt);
  } else {
    grey({1003, 10031, 1004});
  }
  if (d > 79) {
    if (!lt) en({1051, 10511, 1052});
    grey(1033);
  }
  if (in(d, {13, 14, 42})) grey(1054);
  if (state == HK_CENTER &&
      (d > 79 || in(d, {11, 26, 27, 28, 30, 31, 32, 33, 40, 42, 44, 67, 71, 74})))
    en({1051, 10511});
  if ((d >= 60 && d <= 66) || d == 42) grey({10630, 10634, 10632, 10635, 10633, 10636, 10631});
  if (in(d, {2, 10, 15, 40, 42, 54}) || (d >= 63 && d <= 66)) grey({1059, 10594, 10593, 1600});
  if (d == 49 || (d >= 51 && d <= 55)) grey({1059, 10594, 10593});
  if (d == 74) grey(1600);
  if (d == 34) en({1600, 1051, 10511, 1052, 1059, 10594, 10593});
  if ((d >= 50 && d <= 53) || (d >= 57 && d <= 59)) grey(1055);
  if (FuncReg.progtype != 119 && !kiadvany) grey(1046);
  if (isundo() == 0) grey(10591);
  if (d == 40) grey({10593, 1059, 10594});
  if (d == 32) grey({10593, 10594});
}

}  // namespace

int menulst_frissit(int state, int slot) {
  if (state >= 0 && state < MENULST_STATES)
    for (const tagMenuLst* r = menulst; r->command != -1; r++)
      set(r->command, (r->states & bit(state)) != 0);
  for (int c = 10631; c <= 10637; c++) set(c, opcioinclude_radio == 0);
  // Not in the table, yet they act only on these windows: copying on a law
  // text or a comparison, counting on a law text or a title index.
  set(1012, state == HK_JOGSZAB || state == HK_COMPARAL);
  set(1201, state == HK_CIMMUTATO || state == HK_JOGSZAB);
  if (state != 0 && slot >= 0) by_list(state, slot);
  if (FuncReg.dvd) en(1052);
  if (state != 0 && slot >= 0 && xl_dbase_type(xl_list_get_dbaseno(slot)) == 117)
    grey({1002, 1001, 1000});
  grey({1067, 1086, 1102, 1080, 1090, 1092, 1104, 1105, 1093, 1108, 1107, 1106, 1091});
  en({1096, 1013});
  switch (FuncReg.progtype) {
    case 102: grey({1118, 1005, 1008}); break;
    case 103:
    case 107: grey(1082); break;
    case 104:
    case 105: grey({1082, 10631, 10632, 10633, 10634, 10635, 10636, 1032}); break;
    case 106: grey({1005, 1008}); break;
    case 108: grey({1043, 1037, 10371, 1059, 10594, 10593}); break;
    case 116: grey(1118); break;
    case 119: grey({1002, 1001}); break;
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
const int kListControl = 200;

struct WindowEntry {
  int handle;
  std::string title;  // CWI-2, as the menu item shows it
};

std::vector<WindowEntry>& windows() {
  static std::vector<WindowEntry> w;
  return w;
}

bool registered(int command) {
  return FirstWin &&
         tk_find_registration(FirstWin->menureg, FirstWin->menuregcount, (short)command) >= 0;
}

void take_down() {
  for (const WindowEntry& e : windows())
    if (registered(e.handle + 2000)) app_frame->delete_menu(kWindowMenu, e.handle + 2000);
  if (registered(MENULST_MOREWINDOWS)) app_frame->delete_menu(kWindowMenu, MENULST_MOREWINDOWS);
}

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
  text = row >= 0 && row < (long)w.size() ? w[row].title : "";
  cols[0] = const_cast<char*>(text.c_str());
  return cols;
}

long window_chosen() {
  int row = ODLB_GetSelIndex(MENULST_MOREWINDOWS, kListControl);
  const std::vector<WindowEntry>& w = windows();
  int handle = row >= 0 && row < (int)w.size() ? w[row].handle : -1;
  DestroyDialog(MENULST_MOREWINDOWS, 1);
  if (handle != -1) SetActiveChild(handle);
  return 0;
}

int one_column[] = {-1};

}  // namespace

int MenuLstAddMenuWindowName(int handle, char* title) {
  if (!title) return 0;
  if (strlen(title) > 120) title[119] = 0;
  take_down();
  // An entry the window already has is replaced and goes to the end.
  forget(handle);
  windows().push_back({handle, title});
  put_up();
  return 0;
}

int MenuLstDeleteMenuWindowName(int handle) {
  take_down();
  forget(handle);
  put_up();
  return 0;
}

int MenuLstRefillWindowMenu() {
  take_down();
  put_up();
  return 0;
}

long fgv_ablakok(unsigned msg, unsigned wParam, unsigned long lParam) {
  switch (msg) {
    case DLG_MSG_INIT:
      ODLB_Init(MENULST_MOREWINDOWS, kListControl, one_column, (long)windows().size(), window_row);
      SetCtrlFocus(MENULST_MOREWINDOWS, kListControl);
      ODLB_SetSelIndex(MENULST_MOREWINDOWS, kListControl, 0);
      return 0;
    case DLG_MSG_COMMAND: {
      unsigned note = (unsigned)((lParam >> 16) & 0xFFFF);
      if (wParam == 1) return window_chosen();
      if (wParam == (unsigned)kListControl &&
          (note == 2 || (note == 7 && (lParam & 0xFFFF) == 13)))
        return window_chosen();
      if (wParam == 2) DestroyDialog(MENULST_MOREWINDOWS, 0);
      return 0;
    }
    default: return 0;
  }
}
