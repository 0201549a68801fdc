// In-process GUI tests of menus, toolbar, pictures and keys: a frame is built
// with create_window on the test display (no main loop) and the widgets are
// inspected directly.
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <X11/Shell.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/menu_items.h"
#include "tests/support/need_display.h"
#include "tests/toolkit/bmp_writer.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/bitmap.h"
#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/frame.h"
#include "toolkit/menu.h"
#include "toolkit/tkerr.h"

namespace {

using xttest::label_of;
using xttest::pixel_at;

std::vector<long> commands;
long proc(unsigned msg, unsigned w, unsigned long) {
  if (msg == 273) commands.push_back(w);
  return 0;
}

constexpr auto M = xttest::menu_item;

Widget item(int command) {
  int i = tk_find_registration(FirstWin->menureg, FirstWin->menuregcount, (short)command);
  return i < 0 ? nullptr : tk_menu_item_widget(FirstWin, i);
}

Widget tool(int command) {
  for (int i = 0; i < FirstWin->toolregcount; i++)
    if (FirstWin->toolreg[i].command == command) return FirstWin->toolreg[i].button;
  return nullptr;
}

int children_of(Widget menu) {
  Cardinal n = 0;
  XtVaGetValues(menu, XmNnumChildren, &n, NULL);
  return (int)n;
}

// The pull-down of a cascade, its items made: Motif runs the cascading
// callbacks before it shows the pull-down.
Widget posted(Widget cascade) {
  Widget sub = nullptr;
  XtVaGetValues(cascade, XmNsubMenuId, &sub, NULL);
  if (sub) XtCallCallbacks(cascade, XmNcascadingCallback, nullptr);
  return sub;
}

Widget pulldown_of(int index) {
  WidgetList kids;
  Cardinal n;
  XtVaGetValues(FirstWin->w[FW_MENUBAR], XmNchildren, &kids, XmNnumChildren, &n, NULL);
  if (index >= (int)n) return nullptr;
  return posted(kids[index]);
}

// What a posted menu shows, item by item and down its sub-menus: kind,
// label, whether enabled, accelerator text.
std::string shown(Widget menu) {
  WidgetList kids;
  Cardinal n;
  XtVaGetValues(menu, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  std::string out;
  for (Cardinal i = 0; i < n; i++) {
    Widget k = kids[i];
    out += XtIsManaged(k) ? "" : "(unmanaged)";
    out += XtIsSensitive(k) ? "" : "(grey)";
    if (XmIsSeparator(k)) {
      out += "--\n";
      continue;
    }
    out += "[" + label_of(k) + "]";
    XmString at = nullptr;
    XtVaGetValues(k, XmNacceleratorText, &at, NULL);
    if (at) {
      out += " " + tk_xmstring_text(at);
      XmStringFree(at);
    }
    out += "\n";
    if (XmIsCascadeButton(k)) out += "{\n" + shown(posted(k)) + "}\n";
  }
  return out;
}

class MenuGui : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    xttest::frame_xt_init("xttk_menu_gui_test");
    menu = {
        M("&File", -1, 0, 4),      M("&Open\tCtrl+O", 101, 0, 0), M("", -1, 0x800, 0),
        M("\x90rt\x82k", 102, 8, 0), M("&Grey", 104, 1, 0),       M("&Help", 103, 0, 0),
        M("", -1, -1, 0),
    };
    acc = {{0x000F, 101}, {0x3B00, 103}, {-1, -1}};
    toolbar = {{empty, tip_open, 101, 0}, {empty, empty, 0, -2}, {missing, empty, 105, 0},
               {empty, tip_b, 202, 0},    {empty, empty, 0, -1}};
    create_window(nullptr, proc, menu.data(), toolbar.data(), 0, acc.data(), 0, 0, 500, 400,
                  0xCF0000, 0, "menu test");
    commands.clear();
  }
  void TearDown() override { aside_.reset(); }

  std::optional<xttest::FrameSetAside> aside_;
  std::vector<tag_MenuStr> menu;
  std::vector<tag_AccTableStr> acc;
  std::vector<tag_ToolBarStr> toolbar;
  char empty[1] = "", tip_open[16] = "Open file", tip_b[16] = "B", missing[16] = "nosuch.bmp";
};

TEST_F(MenuGui, ItemsGetLabelsMnemonicsAcceleratorsAndState) {
  ASSERT_NE(nullptr, FirstWin);
  Widget open = item(101);
  ASSERT_NE(nullptr, open);
  EXPECT_EQ("  Open ", label_of(open));
  KeySym mn = 0;
  char* accel = nullptr;
  XmString at = nullptr;
  XtVaGetValues(open, XmNmnemonic, &mn, XmNaccelerator, &accel, XmNacceleratorText, &at, NULL);
  EXPECT_EQ((KeySym)'O', mn);
  ASSERT_NE(nullptr, accel);
  EXPECT_STREQ("Ctrl<Key>O", accel);
  char* att = (char*)XmStringUnparse(at, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL);
  EXPECT_STREQ("Ctrl+O", att);
  XtFree(att);
  XmStringFree(at);
  // CWI-2 text shown in ISO-8859-2, checked from the start
  EXPECT_EQ("* \xC9rt\xE9k ", label_of(item(102)));
  EXPECT_EQ(8, MyGetMenuState(102));
  EXPECT_FALSE(XtIsSensitive(item(104)));
  // Activation sends 273 with the command.
  XtCallCallbacks(open, XmNactivateCallback, nullptr);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(101, commands[0]);
}

// A pull-down's items are made when it is first posted: whatever the
// program changed in it before shows as if the items had been there all
// along. Each change is made once before the first posting and once after,
// on a fresh menu bar, and both must show the same and read back the same.
TEST_F(MenuGui, ChangesBeforeTheFirstPostingShowAsAfterIt) {
  std::vector<tag_MenuStr> table = {
      M("&File", -1, 0, 6),      M("&Open\tCtrl+O", 101, 0, 0), M("", -1, 0x800, 0),
      M("\x90rt\x82k", 102, 8, 0), M("&Grey", 104, 1, 0),        M("&Deeper", -1, 0, 2),
      M("&Inner", 120, 0, 0),     M("Ke&yed\tF1", 121, 0, 0),     M("&Last", 105, 0, 0),
      M("&Other", -1, 0, 1),      M("&Plain", 130, 0, 0),        M("", -1, -1, 0),
  };
  acc[1].command = 121;  // the nested item's accelerator makes its cascade early
  int file[] = {0, -1}, deeper[] = {0, 4, -1}, other[] = {1, -1}, nowhere[] = {0, 1, -1};
  struct Change {
    const char* what;
    std::function<int()> apply;
  };
  const std::vector<Change> changes = {
      {"appended", [&] { return Append_Menu(file, "&Added", 0, 150); }},
      {"separator appended", [&] { return Append_Menu(file, "", 0x800, -1); }},
      {"appended, checked and grey", [&] { return Append_Menu(file, "Both", 9, 151); }},
      {"appended to the nested menu", [&] { return Append_Menu(deeper, "&Nest", 0, 152); }},
      {"appended to a plain menu", [&] { return Append_Menu(other, "Plus", 0, 153); }},
      {"appended through a leaf", [&] { return Append_Menu(nowhere, "x", 0, 154); }},
      {"appended with an accelerator", [&] { return Append_Menu(other, "Help", 0, 103); }},
      {"inserted by position", [&] { return InsertMenu(file, 1, "Second", 0x400, 155); }},
      {"inserted by position at the end", [&] { return InsertMenu(file, 6, "End", 0x400, 156); }},
      {"inserted past the end", [&] { return InsertMenu(file, 7, "Far", 0x400, 157); }},
      {"inserted before an item", [&] { return InsertMenu(file, 104, "Pre", 0, 158); }},
      {"inserted before the early item", [&] { return InsertMenu(file, 101, "Top", 0, 159); }},
      {"inserted in the nested menu", [&] { return InsertMenu(file, 120, "In", 0, 160); }},
      {"deleted", [&] { return MyDeleteMenu(nullptr, 102); }},
      {"the early item deleted", [&] { return MyDeleteMenu(nullptr, 101); }},
      {"the nested early item deleted", [&] { return MyDeleteMenu(nullptr, 121); }},
      {"checked", [&] { return MyCheckMenuItem(104, 8); }},
      {"unchecked", [&] { return MyCheckMenuItem(102, 0); }},
      {"greyed", [&] { return MyEnableMenuItem(120, 1); }},
      {"enabled", [&] { return MyEnableMenuItem(104, 0); }},
      {"relabelled", [&] { return MyModifyMenuString(102, "&Renamed"); }},
      {"relabelled and checked", [&] {
         MyModifyMenuString(105, "Re");
         return MyCheckMenuItem(105, 8);
       }},
      {"deleted and appended again", [&] {
         MyDeleteMenu(nullptr, 105);
         return Append_Menu(file, "Back", 0, 105);
       }},
  };
  // What the menus show and what the program reads back from them.
  auto snapshot = [&] {
    std::string s = shown(pulldown_of(0)) + "|" + shown(pulldown_of(1)) + "|";
    for (int c : {101, 102, 104, 105, 120, 121, 150, 151, 152, 155, 158, 160}) {
      char text[64] = "";
      int found = GetMenuString(c, text, sizeof text);
      s += std::to_string(c) + ":" + std::to_string(found) + text + "/" +
           std::to_string(MyGetMenuState(c)) + " ";
    }
    return s;
  };
  for (const Change& c : changes) {
    MyCreateMenu(table.data());
    int before = c.apply();
    std::string first = snapshot();
    MyCreateMenu(table.data());
    snapshot();
    int after = c.apply();
    EXPECT_EQ(after, before) << c.what;
    EXPECT_EQ(snapshot(), first) << c.what;
  }
}

TEST_F(MenuGui, TopLevelLeafBecomesOneItemCascade) {
  Widget help = pulldown_of(1);
  ASSERT_NE(nullptr, help);
  EXPECT_EQ(1, children_of(help));
  EXPECT_EQ(XtParent(item(103)), help);
  EXPECT_EQ(4, children_of(pulldown_of(0)));  // Open, separator, Érték, Grey
}

TEST_F(MenuGui, CheckEnableAndReadBack) {
  EXPECT_EQ(1, MyCheckMenuItem(101, 8));
  EXPECT_EQ("* Open ", label_of(item(101)));
  EXPECT_EQ(8, MyGetMenuState(101));
  EXPECT_EQ(1, MyCheckMenuItem(101, 0));
  EXPECT_EQ("  Open ", label_of(item(101)));
  EXPECT_EQ(0, MyGetMenuState(101));
  EXPECT_EQ(0, MyCheckMenuItem(999, 8));

  ASSERT_NE(nullptr, tool(101));
  EXPECT_EQ(1, MyEnableMenuItem(101, 2));
  EXPECT_FALSE(XtIsSensitive(item(101)));
  EXPECT_FALSE(XtIsSensitive(tool(101)));
  EXPECT_EQ(2, MyGetMenuState(101));
  EXPECT_EQ(1, MyEnableMenuItem(101, 0));
  EXPECT_TRUE(XtIsSensitive(item(101)));
  EXPECT_TRUE(XtIsSensitive(tool(101)));
  EXPECT_EQ(0, MyGetMenuState(101));
  // a toolbar button without a menu item is left alone
  EXPECT_EQ(0, MyEnableMenuItem(202, 1));
  EXPECT_TRUE(XtIsSensitive(tool(202)));

  char buf[64];
  EXPECT_EQ(1, GetMenuString(102, buf, sizeof buf));
  EXPECT_STREQ("\x90rt\x82k ", buf);  // back in CWI-2, without the mark place
  EXPECT_EQ(1, GetMenuString(102, buf, 4));
  EXPECT_STREQ("\x90rt", buf);
  EXPECT_EQ(0, GetMenuString(999, buf, sizeof buf));
}

// An item without an accelerator shows a new state once its menu posts
// (the cascade's cascading callbacks run just before); one with an
// accelerator and its tool button show it at once, and within a batch only
// the last state set counts.
TEST_F(MenuGui, ItemStatesReachTheWidgetsByTheirMenuOrAtOnce) {
  WidgetList bar;
  Cardinal n = 0;
  XtVaGetValues(FirstWin->w[FW_MENUBAR], XmNchildren, &bar, XmNnumChildren, &n, NULL);
  ASSERT_GT(n, 0u);
  Widget file = bar[0];
  auto post = [&] { XtCallCallbacks(file, XmNcascadingCallback, nullptr); };
  for (int grey : {2, 0}) {
    EXPECT_EQ(1, MyEnableMenuItem(102, grey));
    EXPECT_EQ(grey, MyGetMenuState(102) & 3);
    post();
    EXPECT_EQ(grey == 0, XtIsSensitive(item(102)) != 0) << grey;
  }
  {
    MenuStateBatch batch;
    MyEnableMenuItem(101, 2);
    EXPECT_EQ(2, MyGetMenuState(101));
    MyEnableMenuItem(101, 0);
    MyEnableMenuItem(102, 2);
  }
  EXPECT_TRUE(XtIsSensitive(item(101)));
  EXPECT_TRUE(XtIsSensitive(tool(101)));
  {
    MenuStateBatch batch;
    MyEnableMenuItem(101, 2);
  }
  EXPECT_FALSE(XtIsSensitive(item(101)));
  EXPECT_FALSE(XtIsSensitive(tool(101)));
  post();
  EXPECT_FALSE(XtIsSensitive(item(102)));
}

TEST_F(MenuGui, ToolbarSkipsEntriesWithNothingToShow) {
  EXPECT_EQ(2, FirstWin->toolregcount);  // 101 and 202; 105 has no picture and no tip
  EXPECT_EQ(nullptr, tool(105));
  EXPECT_STREQ("Open file", FirstWin->toolreg[0].tip);
  EXPECT_EQ(" Open file", " " + label_of(tool(101)).substr(0));
  XtCallCallbacks(tool(202), XmNactivateCallback, nullptr);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(202, commands[0]);
  HideToolBar();
  EXPECT_FALSE(XtIsManaged(FirstWin->w[FW_TOOLBAR]));
  ReLoadToolBar(toolbar.data());
  EXPECT_FALSE(XtIsManaged(FirstWin->w[FW_TOOLBAR]));  // stays hidden
  EXPECT_EQ(2, FirstWin->toolregcount);
  ShowToolBar(toolbar.data());
  EXPECT_TRUE(XtIsManaged(FirstWin->w[FW_TOOLBAR]));
}

// A reload that shows what the toolbar shows keeps its buttons; one that
// changes a button's command, picture or tip builds them anew.
TEST_F(MenuGui, ToolbarReloadKeepsButtonsThatShowTheSame) {
  Widget bar = FirstWin->w[FW_TOOLBAR];
  Widget open = tool(101);
  std::vector<tag_ToolBarStr> same = toolbar;
  ReLoadToolBar(same.data());
  EXPECT_EQ(bar, FirstWin->w[FW_TOOLBAR]);
  EXPECT_EQ(open, tool(101));
  EXPECT_EQ(2, FirstWin->toolregcount);
  EXPECT_EQ(1, MyEnableMenuItem(101, 1));
  ReLoadToolBar(same.data());
  EXPECT_FALSE(XtIsSensitive(tool(101))) << "the kept button greys with its item";
  EXPECT_EQ(1, MyEnableMenuItem(101, 0));

  same[0].command = 102;
  ReLoadToolBar(same.data());
  EXPECT_NE(bar, FirstWin->w[FW_TOOLBAR]);
  EXPECT_EQ(nullptr, tool(101));
  ASSERT_NE(nullptr, tool(102));
  XtCallCallbacks(tool(102), XmNactivateCallback, nullptr);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(102, commands[0]);
}

TEST_F(MenuGui, ItemsAddedInsertedAndDeleted) {
  int file[] = {0, -1};
  int bad[] = {7, -1};
  int leaf[] = {0, 0, -1};  // "Open" is no cascade
  EXPECT_EQ(1, Append_Menu(file, "&Added\tF9", 0, 150));
  EXPECT_EQ(0, Append_Menu(bad, "x", 0, 151));
  EXPECT_EQ(0, Append_Menu(leaf, "x", 0, 151));
  Widget pd = pulldown_of(0);
  EXPECT_EQ(5, children_of(pd));
  EXPECT_EQ("  Added ", label_of(item(150)));

  EXPECT_EQ(1, InsertMenu(file, 0, "First", 0x400, 152));
  short index = -1;
  XtVaGetValues(item(152), XmNpositionIndex, &index, NULL);
  EXPECT_EQ(0, index);
  EXPECT_EQ(0, InsertMenu(file, 40, "Far", 0x400, 153));
  EXPECT_EQ(1, InsertMenu(file, 104, "Before grey", 0, 154));
  short grey = -1, before = -1;
  XtVaGetValues(item(104), XmNpositionIndex, &grey, NULL);
  XtVaGetValues(item(154), XmNpositionIndex, &before, NULL);
  EXPECT_EQ(grey - 1, before);
  EXPECT_EQ(0, InsertMenu(file, 999, "Nowhere", 0, 155));

  int n = FirstWin->menuregcount;
  EXPECT_EQ(1, MyDeleteMenu(nullptr, 150));
  EXPECT_EQ(0, MyDeleteMenu(nullptr, 150));
  EXPECT_EQ(n - 1, FirstWin->menuregcount);
}

// Items come and go at run time (a window's entry, a favourite, a
// database's items, a sub-menu, a new menu bar); after each change every
// command still reaches its own item: the one the table names first.
TEST_F(MenuGui, CommandsFindTheirOwnItemsAfterItemsComeAndGo) {
  int file[] = {0, -1};
  int bar[] = {-1};
  std::vector<tag_MenuStr> sub = {M("One", 160, 0, 0), M("Two", 161, 0, 0), M("", -1, -1, 0)};
  std::vector<tag_MenuStr> other = {M("&Only", 170, 0, 0), M("&Again", 170, 0, 0),
                                    M("", -1, -1, 0)};
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"items appended", [&] {
         for (int c = 300; c < 340; c++) Append_Menu(file, "Entry", 0, c);
       }},
      {"an early item deleted", [&] { MyDeleteMenu(nullptr, 101); }},
      {"a middle item deleted", [&] { MyDeleteMenu(nullptr, 320); }},
      {"an item inserted before another", [&] { InsertMenu(file, 104, "Before", 0, 341); }},
      {"a command registered twice", [&] { Append_Menu(file, "Twice", 0, 330); }},
      {"a sub-menu appended", [&] { AppendSubMenu(bar, "&Extra", sub.data()); }},
      {"the sub-menu deleted",
       [&] { DeleteSubMenu(bar, children_of(FirstWin->w[FW_MENUBAR]) - 1); }},
      {"entries deleted and appended again", [&] {
         for (int c = 300; c < 310; c++) MyDeleteMenu(nullptr, c);
         for (int c = 300; c < 310; c++) Append_Menu(file, "Entry", 0, c);
       }},
      {"a new menu bar", [&] { MyCreateMenu(other.data()); }},
  };
  for (const Step& step : steps) {
    step.change();
    for (int c = 100; c < 400; c++) MyEnableMenuItem(c, 0);
    for (int c = 100; c < 400; c++) {
      int want = tk_find_registration(FirstWin->menureg, FirstWin->menuregcount, (short)c);
      ASSERT_EQ(want, tk_menu_find(FirstWin, (short)c)) << step.what << ": command " << c;
      if (want < 0) continue;
      // Greying by command reaches every item of the command, and only those.
      MyEnableMenuItem(c, 1);
      for (int i = 0; i < FirstWin->menuregcount; i++)
        ASSERT_EQ(FirstWin->menureg[i].command == c, (FirstWin->menureg[i].flags & 1) != 0)
            << step.what << ": command " << c << ", item " << i;
      MyEnableMenuItem(c, 0);
    }
  }
}

// The refresh sets the same labels and check marks again and again; what is
// known to be shown is not set again, and a label set on a checked item
// keeps its mark: the mark shown follows the item's checked flag.
TEST_F(MenuGui, LabelsAndCheckMarksSetAgainShowWhatWasAskedLast) {
  struct Step {
    const char* label;  // MyModifyMenuString's text, or null
    int check;          // MyCheckMenuItem's flags, or -1
    const char* shown;
  };
  const std::vector<Step> steps = {
      {nullptr, 8, "* Open "},    {nullptr, 8, "* Open "},    {"Watch", -1, "* Watch "},
      {"Watch", -1, "* Watch "},  {nullptr, 8, "* Watch "},   {"Other", -1, "* Other "},
      {nullptr, 0, "  Other "},   {"Watch", -1, "  Watch "},  {nullptr, 8, "* Watch "},
      {nullptr, 0, "  Watch "},   {"Other", -1, "  Other "},
  };
  for (size_t k = 0; k < steps.size(); k++) {
    if (steps[k].label) MyModifyMenuString(101, steps[k].label);
    if (steps[k].check >= 0) MyCheckMenuItem(101, steps[k].check);
    EXPECT_EQ(steps[k].shown, label_of(item(101))) << "step " << k;
    EXPECT_EQ(steps[k].shown[0] == '*', (MyGetMenuState(101) & MF_TK_CHECKED) != 0) << "step " << k;
  }
}

// An item renamed before its pull-down was ever posted keeps the check mark
// its flags hold once the pull-down is made.
TEST_F(MenuGui, ARenamedCheckedItemNotMadeYetShowsItsMark) {
  MyCheckMenuItem(102, MF_TK_CHECKED);
  MyModifyMenuString(102, "Renamed");
  EXPECT_EQ("* Renamed ", label_of(item(102)));
  EXPECT_TRUE(MyGetMenuState(102) & MF_TK_CHECKED);
}

TEST_F(MenuGui, SubMenusAreAppendedAndInserted) {
  int bar[] = {-1};
  std::vector<tag_MenuStr> sub = {M("One", 160, 0, 0), M("Two", 161, 0, 0), M("", -1, -1, 0)};
  std::vector<tag_MenuStr> front = {M("Three", 162, 0, 0), M("", -1, -1, 0)};
  int before = FirstWin->menuregcount;
  int entries = children_of(FirstWin->w[FW_MENUBAR]);
  EXPECT_EQ(1, AppendSubMenu(bar, "&Extra", sub.data()));
  EXPECT_EQ(before + 2, FirstWin->menuregcount);
  EXPECT_EQ(0, InsertSubMenu(entries + 5, bar, "Far", front.data()));
  EXPECT_EQ(1, InsertSubMenu(0, bar, "Front", front.data()));
  EXPECT_EQ(entries + 2, children_of(FirstWin->w[FW_MENUBAR]));
  WidgetList kids;
  Cardinal n;
  XtVaGetValues(FirstWin->w[FW_MENUBAR], XmNchildren, &kids, XmNnumChildren, &n, NULL);
  short index = -1;
  XtVaGetValues(kids[0], XmNpositionIndex, &index, NULL);
  EXPECT_EQ(0, index);
  EXPECT_EQ("  Front ", label_of(kids[0]));
}

TEST_F(MenuGui, DeleteSubMenuRemovesAllItsRegistrations) {
  int bar[] = {-1};
  std::vector<tag_MenuStr> sub = {M("One", 160, 0, 0), M("Deeper", -1, 0, 1), M("Two", 161, 0, 0),
                                  M("", -1, -1, 0)};
  ASSERT_EQ(1, AppendSubMenu(bar, "&Extra", sub.data()));
  ASSERT_NE(nullptr, item(161));
  int before = FirstWin->menuregcount;
  EXPECT_EQ(0, DeleteSubMenu(bar, 40));
  int at = children_of(FirstWin->w[FW_MENUBAR]) - 1;
  EXPECT_EQ(1, DeleteSubMenu(bar, at));
  EXPECT_EQ(before - 2, FirstWin->menuregcount);
  EXPECT_EQ(nullptr, item(160));
  EXPECT_EQ(nullptr, item(161));
  EXPECT_NE(nullptr, item(101));  // the others keep their order and place
}

TEST_F(MenuGui, NewMenuBarStartsRegistrationsAfresh) {
  std::vector<tag_MenuStr> other = {M("&Only", 170, 0, 0), M("", -1, -1, 0)};
  MyCreateMenu(other.data());
  EXPECT_EQ(1, FirstWin->menuregcount);
  EXPECT_EQ(nullptr, item(101));
  EXPECT_NE(nullptr, item(170));
  MyCreateMenu(nullptr);  // nothing for no table
  EXPECT_EQ(1, FirstWin->menuregcount);
}

TEST_F(MenuGui, KeyboardLayoutPopup) {
  Widget popup = KbdPopupMenu(FirstWin->w[FW_TOOLBAR]);
  ASSERT_NE(nullptr, popup);
  WidgetList kids;
  Cardinal n;
  XtVaGetValues(popup, XmNchildren, &kids, XmNnumChildren, &n, NULL);
  ASSERT_EQ(4u, n);
  EXPECT_EQ("Billenty\xFBzetkioszt\xE1s", label_of(kids[0]));
  EXPECT_EQ("  Angol ", label_of(kids[2]));
  EXPECT_EQ("  Magyar ", label_of(kids[3]));
  GlobalKeyboard = 0;
  XtCallCallbacks(kids[3], XmNactivateCallback, nullptr);
  EXPECT_EQ(1, GlobalKeyboard);
  XtCallCallbacks(popup, XmNmapCallback, nullptr);
  EXPECT_EQ("* Magyar ", label_of(kids[3]));
  EXPECT_EQ("  Angol ", label_of(kids[2]));
  XtCallCallbacks(kids[2], XmNactivateCallback, nullptr);
  EXPECT_EQ(0, GlobalKeyboard);
}

// Delivers a pointer crossing to a toolbar button as the server would.
void cross(Widget w, int type, Time time, int mode = NotifyNormal) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xcrossing.type = type;
  ev.xcrossing.display = XtDisplay(w);
  ev.xcrossing.window = XtWindow(w);
  ev.xcrossing.time = time;
  ev.xcrossing.mode = mode;
  ev.xcrossing.detail = NotifyAncestor;
  XtDispatchEvent(&ev);
}

TEST_F(MenuGui, ToolTipsAppearLateFirstAndAtOnceNext) {
  Widget a = tool(101), b = tool(202);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  cross(a, EnterNotify, 10000, NotifyGrab);  // a grab crossing does not count
  EXPECT_EQ(0, FirstWin->tippending);
  cross(a, EnterNotify, 10000);
  EXPECT_EQ(1, FirstWin->tippending);
  EXPECT_EQ(0, FirstWin->tipshown);
  xttest::settle();
  EXPECT_EQ(0, FirstWin->tipshown);  // still waiting for its second
  ASSERT_TRUE(xttest::pump_until([] { return FirstWin->tipshown == 1; }, "the tip to show"));
  EXPECT_EQ("Open file", label_of(FirstWin->tiplabel));
  Position bx, by, tx, ty;
  Dimension bw, bh, tw;
  XtTranslateCoords(a, 0, 0, &bx, &by);
  XtVaGetValues(a, XmNwidth, &bw, XmNheight, &bh, NULL);
  XtVaGetValues(FirstWin->tipshell, XmNx, &tx, XmNy, &ty, NULL);
  XtVaGetValues(FirstWin->tiplabel, XmNwidth, &tw, NULL);
  EXPECT_EQ(by + bh + 6, ty);
  EXPECT_EQ(std::max(0, bx + bw / 2 - tw / 2), tx);
  cross(a, LeaveNotify, 12000);
  EXPECT_EQ(0, FirstWin->tipshown);
  EXPECT_EQ(12000u, FirstWin->tiphiddenat);
  // The next button within 500 ms shows its tip at once.
  cross(b, EnterNotify, 12300);
  EXPECT_EQ(1, FirstWin->tipshown);
  EXPECT_EQ("B", label_of(FirstWin->tiplabel));
  cross(b, LeaveNotify, 12400);
  // Later than 500 ms: the delay again; leaving first cancels it.
  cross(a, EnterNotify, 13000);
  EXPECT_EQ(0, FirstWin->tipshown);
  EXPECT_EQ(1, FirstWin->tippending);
  cross(a, LeaveNotify, 13100);
  EXPECT_EQ(0, FirstWin->tippending);
  xttest::run_timeouts_for(1200);  // the tip's time-out would have run
  EXPECT_EQ(0, FirstWin->tipshown);
}

TEST_F(MenuGui, FurtherTopLevelFramesJoinAndLeaveTheChain) {
  EXPECT_EQ(0, CreateToplevelChildWindow(5, "Second \x82", proc));
  WindowData_tag* second = FirstWin->next;
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(5, second->parameter);
  EXPECT_EQ(FirstWin->id + 1, second->id);
  EXPECT_EQ(nullptr, second->w[FW_MENUBAR]);
  EXPECT_EQ(1, second->shown);
  char* title = nullptr;
  XtVaGetValues(second->w[FW_SHELL], XmNtitle, &title, NULL);
  EXPECT_STREQ("Second \xE9", title);
  Widget shell = second->w[FW_SHELL];
  wxCloseFrameCallback(shell, second, nullptr);  // the window manager's close
  EXPECT_EQ(nullptr, FirstWin->next);
  EXPECT_NE(nullptr, FirstWin);
  XtDestroyWidget(shell);
  EXPECT_EQ(1, Show(FirstWin, 0));
  EXPECT_EQ(0, FirstWin->shown);
}

TEST_F(MenuGui, CaptionIsConvertedAndCut) {
  char* title = nullptr;
  XtVaGetValues(FirstWin->w[FW_SHELL], XmNtitle, &title, NULL);
  EXPECT_STREQ("menu test", title);
  SetCaptionText("T\xA0vor \x82s \x15 1.");
  XtVaGetValues(FirstWin->w[FW_SHELL], XmNtitle, &title, NULL);
  EXPECT_STREQ("T\xE1vor \xE9s \xA7 1.", title);
  std::string long_text(300, 'x');
  SetCaptionText(long_text.c_str());
  XtVaGetValues(FirstWin->w[FW_SHELL], XmNtitle, &title, NULL);
  EXPECT_EQ(254u, strlen(title));
}

TEST_F(MenuGui, WaitRunsQueuedCommandsAndPostedMessages) {
  PostWndMessage(273, 77, 0);
  EXPECT_TRUE(commands.empty());  // not before the running handler returns
  szinkron(50);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(77, commands[0]);
}

// The wait is for the screen: a window mapped just before is painted by the
// time it returns, and it returns once nothing is queued rather than at its
// bound (a minute here, far beyond any catching up).
int exposures = 0;
void count_expose(Widget, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type == Expose) exposures++;
}

TEST_F(MenuGui, WaitEndsOnceTheScreenHasCaughtUp) {
  Widget shell = XtVaAppCreateShell("paint", "Paint", topLevelShellWidgetClass, GlobalDisplay,
                                    XmNwidth, 120, XmNheight, 80, NULL);
  Widget area = XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, shell, NULL);
  XtAddEventHandler(area, ExposureMask, False, count_expose, nullptr);
  exposures = 0;
  XtRealizeWidget(shell);
  auto t0 = std::chrono::steady_clock::now();
  szinkron(60 * 1000);
  auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(exposures, 1);
  EXPECT_LT(waited, std::chrono::seconds(60));
  XtDestroyWidget(shell);
  szinkron(0);
}

TEST_F(MenuGui, KeyEventsWithTheServersKeyMap) {
  XKeyEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.type = KeyPress;
  ev.display = GlobalDisplay;
  ev.keycode = XKeysymToKeycode(GlobalDisplay, XK_bracketleft);
  ASSERT_NE(0u, ev.keycode);
  GlobalKeyboard = 0;
  EXPECT_EQ('[', xkey_to_ascii(&ev));
  ev.state = ShiftMask;
  EXPECT_EQ('{', xkey_to_ascii(&ev));
  GlobalKeyboard = 1;
  EXPECT_EQ(0xA7, xkey_to_ascii(&ev));
  ev.state = 0;
  EXPECT_EQ(0x93, xkey_to_ascii(&ev));
  GlobalKeyboard = 0;
  ev.keycode = XKeysymToKeycode(GlobalDisplay, XK_Left);
  EXPECT_EQ(37, xkey_to_vk(&ev));
  EXPECT_EQ(-1, xkey_to_ascii(&ev));
}

TEST_F(MenuGui, PicturesFromFiles) {
  xttest::TempDir dir{"xttk_gui_"};
  Bmp bmp;
  bmp.width = 5;
  bmp.height = 3;
  bmp.palette.assign(16, 0x00FF00);
  bmp.rows = {{0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}};
  auto write = [&](const std::string& name, const std::vector<unsigned char>& b) {
    std::ofstream(dir.path() + "/" + name, std::ios::binary).write((const char*)b.data(), b.size());
    return dir.path() + "/" + name;
  };
  Widget w = FirstWin->w[FW_CLIENT];
  auto size = [&](Pixmap p, unsigned* pw, unsigned* ph) {
    Window root;
    int x, y;
    unsigned bw, depth;
    XGetGeometry(GlobalDisplay, p, &root, &x, &y, pw, ph, &bw, &depth);
  };
  unsigned pw, ph;
  Pixmap p = LoadBmpPixmap(w, write("four.bmp", bmp.bytes()).c_str());
  ASSERT_NE(0u, p);
  size(p, &pw, &ph);
  EXPECT_EQ(5u, pw);
  EXPECT_EQ(3u, ph);

  Bmp deep = bmp;
  deep.bits = 24;
  deep.palette.clear();
  Pixmap q = LoadBmpPixmap(w, write("deep.bmp", deep.bytes()).c_str());
  ASSERT_NE(0u, q);  // the no-picture image
  size(q, &pw, &ph);
  EXPECT_EQ(32u, pw);
  EXPECT_EQ(32u, ph);

  std::vector<unsigned char> cut = bmp.bytes();
  cut.resize(60);
  EXPECT_EQ(0u, LoadBmpPixmap(w, write("cut.bmp", cut).c_str()));
  EXPECT_EQ(0u, LoadBmpPixmap(w, (dir.path() + "/missing.bmp").c_str()));

  // A 200 x 100 picture scaled to height 50 keeps its shape.
  Pixmap big = XCreatePixmap(GlobalDisplay, RootWindowOfScreen(GlobalSCREEN), 200, 100,
                             DefaultDepthOfScreen(GlobalSCREEN));
  int out = 0;
  Pixmap half = StretchBlt(GlobalDisplay, big, -1, 50, &out);
  ASSERT_NE(0u, half);
  EXPECT_EQ(100, out);
  size(half, &pw, &ph);
  EXPECT_EQ(100u, pw);
  EXPECT_EQ(50u, ph);
  Pixmap grey = CreateInsensPixmap(w, p);
  ASSERT_NE(0u, grey);
  size(grey, &pw, &ph);
  EXPECT_EQ(5u, pw);
  EXPECT_EQ(0u, StretchBlt(GlobalDisplay, 0, 10, 10, &out));
  for (Pixmap x : {p, q, big, half, grey}) XFreePixmap(GlobalDisplay, x);
}

}  // namespace
