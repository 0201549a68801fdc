// Helpers of the menu-refresh GUI tests: a toolkit frame built in this
// process whose menu bar holds every command the refresh sets (eight
// top-level menus as the program's, the window menu seventh), the fonts and
// colours the document windows need, a fixture database of three laws, and
// the state of an item read from its widget. Header-only; relies on the
// toolkit, the views, the menu refresh and the fixture writer.
#ifndef XT_TESTS_APP_MENUREFRESH_TEST_UTIL_H
#define XT_TESTS_APP_MENUREFRESH_TEST_UTIL_H

#include <Xm/Xm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/menurefresh.h"
#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/menu_items.h"
#include "tests/support/engine_env.h"
#include "tests/fixture/fixture.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/options.h"
#include "views/fontcat.h"

namespace mrtest {

// Commands the refresh sets outside its table.
inline const std::vector<int>& extra_commands() {
  static const std::vector<int> v = {1003, 1004, 10031, 10637, 1102, 1092, 1104, 1105,
                                     1093, 1108, 1107, 1106, 1096, 1012, 1201};
  return v;
}

inline long frame_proc(unsigned, unsigned, unsigned long) { return 0; }

// Builds the frame once per process (needs $DISPLAY).
inline void build_frame(const char* name) {
  if (FirstWin) return;
  xttest::frame_xt_init(name);
  GlobalColormap = DefaultColormap(GlobalDisplay, GlobalScreen);
  constexpr auto M = xttest::menu_item;
  static std::vector<tag_MenuStr> menu;
  std::vector<int> ids;
  for (const tagMenuLst* r = menulst; r->command != -1; r++) ids.push_back(r->command);
  for (int c : extra_commands()) ids.push_back(c);
  const std::vector<int> window_ids = {1070, 1071, 1072, 1073, 1074, 1075, 1077};
  std::vector<int> first;
  for (int c : ids)
    if (std::find(window_ids.begin(), window_ids.end(), c) == window_ids.end()) first.push_back(c);
  menu.push_back(M("&File", -1, 0, (short)first.size()));
  for (int c : first) menu.push_back(M(std::to_string(c).c_str(), (short)c, 0, 0));
  for (int k = 1; k < 8; k++) {
    if (k == 6) {
      menu.push_back(M("&Window", -1, 0, (short)window_ids.size()));
      for (int c : window_ids) menu.push_back(M(std::to_string(c).c_str(), (short)c, 0, 0));
    } else {
      menu.push_back(M(("M" + std::to_string(k)).c_str(), -1, 0, 1));
      menu.push_back(M("-", (short)(30000 + k), 0, 0));
    }
  }
  menu.push_back(M("", -1, -1, 0));
  create_window(nullptr, frame_proc, menu.data(), nullptr, 0, nullptr, 0, 0, 900, 700, 0, 0,
                "menu refresh test");
  Show(FirstWin, 1);
  static xttest::TempDir fontdir;
  fontcat_set_tmpdir(fontdir.slashed().c_str());
  InitFontServer(GlobalDisplay);
  color_init();
  const long colors[10] = {0xFFFFFF, 0x000000, 0x800000, 0xFFFFFF, 0xC0C0C0,
                           0x000000, 0x808000, 0xFFFFFF, 0x00FFFF, 0x000000};
  SetGlobalCimmutColor(colors, 100, "helvetica", 1);
  SetGlobalAlcimColor(colors, 100, "helvetica", 1);
  SetGlobalTargyszoColor(colors, 100, "helvetica", 1);
  SetGlobalLbjLstColor(colors, 100, "helvetica", 1);
  SetGlobalJogszabColor(colors, 100, 1, "helvetica");
  SetGlobalJogszabStyle(1, 1, 1, 0, 1);
  xttest::settle();
}

inline Widget item(int command) {
  if (!FirstWin) return nullptr;
  int i = tk_find_registration(FirstWin->menureg, FirstWin->menuregcount, (short)command);
  return i < 0 ? nullptr : tk_menu_item_widget(FirstWin, i);
}
// The state the item shows once its menu is posted: posting first brings
// the widgets up to the states the refreshes recorded.
inline bool enabled(int command) {
  tk_apply_menu_states(FirstWin);
  Widget w = item(command);
  return w && XtIsSensitive(w);
}
inline bool checked(int command) {
  Widget w = item(command);
  return w && xttest::label_of(w).compare(0, 2, "* ") == 0;
}

// Database 1: a law with footnotes and headings, a plain one, and one with
// two time states.
inline xtfix::Database laws() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  xtfix::Document a;
  a.file_name = "A10T0001.TV";
  a.title = "Lábjegyzetes törvény";
  a.kind = 1;
  a.paragraphs = {{"@A1~1. §"}, {"Szöveg@B1. jegyzet~ vége."}, {"@A2~2. §"}, {"Tovább."}};
  xtfix::Document b;
  b.file_name = "A10T0002.TV";
  b.title = "Sima törvény";
  b.kind = 1;
  b.paragraphs = {{"Egy."}, {"Kettő."}};
  xtfix::Document c;
  c.file_name = "A10T0003.TV";
  c.title = "Időállapotos törvény";
  c.kind = 1;
  c.paragraphs = {{"Cím."},
                  {"Régi", xtfix::day(2005, 1, 1), xtfix::day(2008, 1, 1)},
                  {"Új", xtfix::day(2008, 1, 1), xtfix::kDayNoEnd}};
  db.documents = {a, b, c};
  return db;
}

}  // namespace mrtest

#endif
