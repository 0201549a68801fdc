// GUI test of the watch commands' menu items under Xvfb: a frame of the
// test's own built in this process with items 10131, 10132 and 10133 (a
// frame an earlier test made is set aside meanwhile); the title-index and
// whole-database commands check their own item and clear the other, the
// text command toggles its check, and the menu texts of the marks rename
// the item of the command that made each mark, in the windows of the
// marked database only (two databases installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "online/qiro.h"
#include "tests/online/online_app_double.h"
#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/menu_items.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/menu.h"
#include "toolkit/tkwin.h"

namespace {

long frame_proc(unsigned, unsigned, unsigned long) { return 0; }

void build_frame() {
  xttest::frame_xt_init("xt_qiro_menu_gui_test");
  constexpr auto M = xttest::menu_item;
  static std::vector<tag_MenuStr> menu = {
      M("&Online", -1, 0, 3),        M("Címmutató kijelölése", 10131, 0, 0),
      M("Teljes adatbázis", 10132, 0, 0), M("Szöveg kijelölése", 10133, 0, 0),
      M("", -1, -1, 0)};
  create_window(nullptr, frame_proc, menu.data(), nullptr, 0, nullptr, 0, 0, 400, 300, 0, 0,
                "qiro menu test");
  xttest::settle();
}

Widget item(int command) {
  int i = tk_find_registration(FirstWin->menureg, FirstWin->menuregcount, (short)command);
  return i < 0 ? nullptr : tk_menu_item_widget(FirstWin, i);
}
bool checked(int command) { return (MyGetMenuState(command) & MF_TK_CHECKED) != 0; }
std::string label(int command) {
  Widget w = item(command);
  return w ? xttest::label_of(w) : "";
}

int g_active = -1;
int fake_active() { return g_active; }

class QiroMenu : public ::testing::Test {
 protected:
  static xtfix::Installation make() {
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(2));
    xtfix::Database other = xtopen::laws_db(1);
    other.number = 2;
    i.databases.push_back(other);
    return i;
  }
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    build_frame();
    ASSERT_TRUE(inst_.ok()) << inst_.error();
    ASSERT_EQ(0, inst_.start());
    app_.active_fn = fake_active;
    qiro_bind((dir_.slashed() + "qiro.inix").c_str(), (dir_.slashed() + "qirowatch.inix").c_str());
    cim_ = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(cim_, 0);
    for (int c : {10131, 10132, 10133}) MyCheckMenuItem(c, 0);
  }
  void TearDown() override {
    if (text_ >= 0) xl_list_close(text_);
    if (cim_ >= 0) xl_list_close(cim_);
    g_active = -1;
    aside_.reset();
  }

  std::optional<xttest::FrameSetAside> aside_;
  xtopen::Installed inst_{make()};
  xttest::TempDir dir_{"xtqiromenu_"};
  int cim_ = -1, text_ = -1;
  ScriptedOnlineApp app_;
};

TEST_F(QiroMenu, DatabaseCommandsCheckTheirOwnItem) {
  g_active = mt_to_handle(cim_, HK_CIMMUTATO);
  qiro_check_cimmut();
  EXPECT_TRUE(checked(10131));
  EXPECT_FALSE(checked(10132));
  qiro_menulst_frissit(HK_CIMMUTATO, cim_);
  EXPECT_NE(std::string::npos, label(10131).find("visszavon")) << label(10131);
  EXPECT_EQ(std::string::npos, label(10132).find("visszavon")) << label(10132);

  qiro_check_alldb();
  EXPECT_FALSE(checked(10131));
  EXPECT_TRUE(checked(10132));
  qiro_menulst_frissit(HK_CIMMUTATO, cim_);
  EXPECT_NE(std::string::npos, label(10132).find("visszavon")) << label(10132);
}

// Database 1's title index marked: the window of database 2 offers no
// mark of its own to take back, and its command marks database 2 beside
// database 1, whose mark stays.
TEST_F(QiroMenu, AnotherDatabasesMarkIsNotOfferedInItsWindow) {
  int other = xl_cimmut_open(xl_dbase_no2dt(2), 0);
  ASSERT_GE(other, 0);
  g_active = mt_to_handle(cim_, HK_CIMMUTATO);
  qiro_check_cimmut();
  g_active = mt_to_handle(other, HK_CIMMUTATO);
  qiro_menulst_frissit(HK_CIMMUTATO, other);
  EXPECT_EQ(std::string::npos, label(10131).find("visszavon")) << label(10131);
  EXPECT_EQ(std::string::npos, label(10132).find("visszavon")) << label(10132);

  qiro_check_cimmut();
  std::vector<std::string> marks;
  int n, f, i, d;
  CStringA path;
  TvkAutodlInix& w = m_TvkAutodlInixWatch;
  for (bool ok = w.GetFirstDbase2Watch(n, f, i, d, path); ok;
       ok = w.GetNextDbase2Watch(n, f, i, d, path))
    marks.push_back(std::to_string(n) + " " + std::to_string(f));
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ((std::vector<std::string>{"1 0", "2 0"}), marks);
  qiro_menulst_frissit(HK_CIMMUTATO, other);
  EXPECT_NE(std::string::npos, label(10131).find("visszavon")) << label(10131);
  xl_list_close(other);
}

TEST_F(QiroMenu, TextCommandTogglesItsCheck) {
  text_ = xl_text_opencimmut(cim_, 0, 0xFFF2, 0xFFF2);
  ASSERT_GE(text_, 0);
  g_active = mt_to_handle(text_, HK_JOGSZAB);
  qiro_check_text();
  EXPECT_TRUE(checked(10133));
  qiro_menulst_frissit(HK_JOGSZAB, text_);
  EXPECT_NE(std::string::npos, label(10133).find("visszavon")) << label(10133);
  qiro_check_text();
  EXPECT_FALSE(checked(10133));
}

}  // namespace
