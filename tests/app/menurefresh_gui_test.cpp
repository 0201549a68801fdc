// The menu refresh under X, in process: a frame whose menu bar holds every
// command the refresh sets, an engine on a fixture database, and the window
// procedures' activation notices as the active window changes. Checked
// through the item widgets: sensitivity (XtIsSensitive) and the check mark
// of the label. Also the table itself and the window list of the window
// menu (long titles cut, an entry replaced rather than registered twice).
#include <gtest/gtest.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/menurefresh.h"
#include "app/startup.h"
#include "app/undostack.h"
#include "app/winproc.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "views/forward.h"

namespace {

using mrtest::checked;
using mrtest::enabled;
using mrtest::item;
using mrtest::laws;

class MenuRefreshGui : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (gui::Display::get().ok()) mrtest::build_frame("app_menurefresh_gui_test");
  }

  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    ASSERT_NE(FirstWin, nullptr);
    FuncReg.progtype = 100;
    FuncReg.dvd = 0;
    opcioinclude_radio = 0;
    quickview_handle = -1;
    undo_init();
  }

  // Activates a window as the toolkit does: its procedure gets the notice.
  void activate(int kind, int slot) {
    int handle = mt_to_handle(slot, kind);
    if (kind == HK_CIMMUTATO)
      fgv_cimmutato(WM_LST_ACTIVATE, (unsigned)handle, 0);
    else
      fgv_jogszab(WM_LST_ACTIVATE, (unsigned)handle, 0);
    xttest::settle();
  }
};

// With no window only the items enabled in state 0 and the fixed ones are
// enabled.
TEST_F(MenuRefreshGui, NoWindowFollowsTheTable) {
  menulst_frissit(0, -1);
  const std::set<int> fixed_off = {1067, 1086, 1080, 1090, 1091, 1102, 1092,
                                   1104, 1105, 1093, 1108, 1107, 1106};
  for (const tagMenuLst* r = menulst; r->command != -1; r++) {
    bool want = (r->states & 1u) != 0;
    if (fixed_off.count(r->command)) want = false;
    if (r->command >= 10631 && r->command <= 10637) want = true;  // no include option
    if (r->command == 1013) want = true;
    EXPECT_EQ(enabled(r->command), want) << r->command;
  }
  EXPECT_TRUE(enabled(1096));
  EXPECT_TRUE(enabled(1013));
  EXPECT_TRUE(enabled(10637));
  EXPECT_FALSE(enabled(1052));
  FuncReg.dvd = 1;
  menulst_frissit(0, -1);
  EXPECT_TRUE(enabled(1052)) << "the DVD edition keeps the full-text search";
}

TEST(MenuLstTable, RowsAndColumns) {
  int rows = 0;
  std::set<int> seen;
  for (const tagMenuLst* r = menulst; r->command != -1; r++) {
    rows++;
    EXPECT_TRUE(seen.insert(r->command).second) << "twice: " << r->command;
    EXPECT_EQ(r->states >> MENULST_STATES, 0u) << r->command;
  }
  EXPECT_EQ(rows, MENULST_ROWS);
  struct {
    int command;
    unsigned states;
  } cases[] = {
      {1009, 0x7FF}, {1005, 0x3FF}, {1070, 0x7FE}, {1052, 0x002}, {10133, 0x008},
      {1002, 0x00A}, {1001, 0x10A}, {1034, 0x108}, {1000, 0x1FE}, {1600, 0x1FA},
      {1056, 0x3DE}, {1057, 0x1DE}, {10591, 0x0FA}, {1010, 0x000}, {20006, 0x7FF},
  };
  for (auto& c : cases) {
    const tagMenuLst* r = menulst;
    while (r->command != -1 && r->command != c.command) r++;
    EXPECT_EQ(r->states, c.states) << c.command;
  }
  EXPECT_EQ(menulst[0].command, 1052);
  EXPECT_EQ(menulst[MENULST_ROWS - 1].command, 20006);
}

TEST_F(MenuRefreshGui, ItemsFollowTheActiveWindow) {
  xtenv::TextEnv env(xtenv::one_db(laws()));
  ASSERT_TRUE(env.ok) << env.error;
  int titles = xl_cimmut_open(env.dbase(1), 0);
  ASSERT_GE(titles, 0);
  int notes = env.open(0, 0), plain = env.open(0, 1), dated = env.open(0, 2);
  ASSERT_GE(notes, 0);
  ASSERT_GE(plain, 0);
  ASSERT_GE(dated, 0);

  struct Expect {
    int command;
    bool on;
  };
  struct Step {
    const char* name;
    int kind, slot;
    std::vector<Expect> items;
  } steps[] = {
      {"title index", HK_CIMMUTATO, titles,
       {{1052, true}, {1014, false}, {1029, true}, {1031, false}, {1043, false},
        {1057, false}, {10591, false}, {1046, false}, {1070, true}}},
      {"law text with footnotes", HK_JOGSZAB, notes,
       {{1031, true}, {1030, true}, {1032, false}, {1043, false}, {1044, false},
        {1052, false}, {1029, false}, {1053, false}, {1200, true}}},
      {"law text without footnotes", HK_JOGSZAB, plain,
       {{1031, false}, {1030, false}, {1200, true}}},
      {"law text with time states", HK_JOGSZAB, dated,
       {{1043, true}, {1044, true}, {1045, true}, {1033, true}, {1031, false}}},
      {"back to the title index", HK_CIMMUTATO, titles,
       {{1031, false}, {1043, false}, {1052, true}, {1200, false}}},
  };
  for (const Step& s : steps) {
    activate(s.kind, s.slot);
    for (const Expect& e : s.items) EXPECT_EQ(enabled(e.command), e.on) << s.name << ": " << e.command;
  }

  // The quick view's check mark follows the quick-view window.
  activate(HK_CIMMUTATO, titles);
  EXPECT_FALSE(checked(1029));
  quickview_handle = mt_to_handle(notes, HK_JOGSZAB);
  activate(HK_CIMMUTATO, titles);
  EXPECT_TRUE(checked(1029));
  activate(HK_JOGSZAB, notes);
  EXPECT_TRUE(enabled(1029)) << "the quick view's own text";
  activate(HK_JOGSZAB, plain);
  EXPECT_FALSE(enabled(1029));
  quickview_handle = -1;
  activate(HK_CIMMUTATO, titles);
  EXPECT_FALSE(checked(1029));

  // The way back is offered while the undo stack holds a place.
  addundoszoveg(mt_to_handle(notes, HK_JOGSZAB), 1, 0);
  activate(HK_JOGSZAB, plain);
  EXPECT_TRUE(enabled(10591));
  int h, line, name, changed;
  getundo(&h, &line, &name, &changed);
  activate(HK_JOGSZAB, plain);
  EXPECT_FALSE(enabled(10591)) << "after going back along every link";

  // Every include of attached material greys the single include commands.
  opcioinclude_radio = 1;
  activate(HK_JOGSZAB, notes);
  for (int c = 10631; c <= 10637; c++) EXPECT_FALSE(enabled(c)) << c;
  EXPECT_TRUE(enabled(10630));
  opcioinclude_radio = 0;
  activate(HK_JOGSZAB, notes);
  for (int c = 10631; c <= 10637; c++) EXPECT_TRUE(enabled(c)) << c;

  // Editions: type 119 greys the text exports, 104 the keyword list.
  FuncReg.progtype = 119;
  activate(HK_CIMMUTATO, titles);
  EXPECT_FALSE(enabled(1002));
  EXPECT_FALSE(enabled(1001));
  FuncReg.progtype = 104;
  activate(HK_JOGSZAB, notes);
  EXPECT_FALSE(enabled(1032));
  EXPECT_FALSE(enabled(1082));
  FuncReg.progtype = 100;
  activate(HK_JOGSZAB, notes);
  EXPECT_TRUE(enabled(1082));

  menulst_frissit(0, -1);
  EXPECT_FALSE(enabled(1031));
  EXPECT_FALSE(enabled(1070));
}

// Real document windows, one at a time (the only child is the active one):
// each window's first showing refreshes the menus for it, and the command
// that closes every window refreshes them for no window.
TEST_F(MenuRefreshGui, RealWindowsSetTheMenusWhenShown) {
  xtenv::TextEnv env(xtenv::one_db(laws()));
  ASSERT_TRUE(env.ok) << env.error;
  int dbase = env.dbase(1);
  int titles = xl_cimmut_open(dbase, 0);
  ASSERT_GE(titles, 0);
  int ht = mt_to_handle(titles, HK_CIMMUTATO);
  menulst_frissit(0, -1);
  ASSERT_FALSE(enabled(1029));
  ASSERT_EQ(EngineCreateCimmutWindow(dbase, titles, ht, "test"), ht);
  xttest::settle();
  EXPECT_EQ(GetActiveChild(), ht);
  EXPECT_TRUE(enabled(1029));
  EXPECT_TRUE(enabled(1052));
  EXPECT_FALSE(enabled(1031));
  EXPECT_NE(item(ht + 2000), nullptr) << "its window-menu entry";
  MyDestroyWindow(ht);
  xttest::settle();
  EXPECT_EQ(item(ht + 2000), nullptr);

  int notes = env.open(0, 0);
  ASSERT_GE(notes, 0);
  int hn = mt_to_handle(notes, HK_JOGSZAB);
  ASSERT_GE(EngineCreateJogszabWindow(notes, hn, -1, "test", 0, 0, 0), 0);
  xttest::settle();
  EXPECT_EQ(GetActiveChild(), hn);
  EXPECT_TRUE(enabled(1031));
  EXPECT_TRUE(enabled(1030));
  EXPECT_FALSE(enabled(1052));
  EXPECT_FALSE(enabled(1029));

  // "Close every window" closes it and refreshes the menus for no window.
  EXPECT_EQ(fgv_wintrel(273, 1077, 0), 1);
  xttest::settle();
  EXPECT_FALSE(enabled(1031));
  EXPECT_FALSE(enabled(1070));
  EXPECT_TRUE(enabled(1009));
  EXPECT_FALSE(IsCreated(hn));
  EXPECT_EQ(item(hn + 2000), nullptr);
}

TEST_F(MenuRefreshGui, WindowListEntries) {
  std::string longtitle(121, 'a');
  std::vector<char> buf(longtitle.begin(), longtitle.end());
  buf.push_back(0);
  ASSERT_EQ(MenuLstAddMenuWindowName(4005, buf.data()), 0);
  EXPECT_EQ(strlen(buf.data()), 119u) << "cut in the caller's buffer";
  Widget w = item(6005);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(xttest::label_of(w).find(std::string(119, 'a')), std::string::npos);
  EXPECT_EQ(xttest::label_of(w).find(std::string(120, 'a')), std::string::npos);

  // A second entry for the same window replaces the first.
  char other[] = "Másik cím";
  int before = FirstWin->menuregcount;
  MenuLstAddMenuWindowName(4005, other);
  EXPECT_EQ(FirstWin->menuregcount, before);
  ASSERT_NE(item(6005), nullptr);
  EXPECT_NE(xttest::label_of(item(6005)).find("sik c"), std::string::npos);

  char shorter[] = "Rövid";
  MenuLstAddMenuWindowName(2001, shorter);
  EXPECT_NE(item(4001), nullptr);

  // The same title again: the last entry keeps its item; an earlier one
  // still goes to the end.
  Widget last = item(4001);
  MenuLstAddMenuWindowName(2001, shorter);
  EXPECT_EQ(item(4001), last);
  auto place = [](Widget w) {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(XtParent(w), XmNchildren, &kids, XmNnumChildren, &n, NULL);
    for (Cardinal i = 0; i < n; i++)
      if (kids[i] == w) return (int)i;
    return -1;
  };
  ASSERT_LT(place(item(6005)), place(item(4001)));
  MenuLstAddMenuWindowName(4005, other);
  ASSERT_NE(item(6005), nullptr);
  EXPECT_GT(place(item(6005)), place(item(4001)));
  EXPECT_EQ(MenuLstDeleteMenuWindowName(4005), 0);
  EXPECT_EQ(item(6005), nullptr);
  MenuLstDeleteMenuWindowName(2001);
  EXPECT_EQ(item(4001), nullptr);
  EXPECT_EQ(FirstWin->menuregcount, before - 1);

  // Many windows: the first nine keep items of their own, the rest are
  // behind the one item of the window dialog (1078), so the menu keeps its
  // height; the items follow as windows go.
  std::vector<int> added;
  for (int h = 2100; h < 2100 + TK_MAX_MENUREG; h++) {
    char t[] = "ablak";
    MenuLstAddMenuWindowName(h, t);
    if (item(h + 2000)) added.push_back(h);
  }
  EXPECT_EQ(added, (std::vector<int>{2100, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108}));
  EXPECT_NE(item(MENULST_MOREWINDOWS), nullptr);
  MenuLstDeleteMenuWindowName(2100);
  EXPECT_NE(item(2109 + 2000), nullptr) << "the tenth window moves up into the menu";
  for (int h = 2101; h < 2100 + TK_MAX_MENUREG; h++) MenuLstDeleteMenuWindowName(h);
  EXPECT_EQ(item(MENULST_MOREWINDOWS), nullptr);
  EXPECT_EQ(FirstWin->menuregcount, before - 1);
  xttest::settle();
}

}  // namespace
