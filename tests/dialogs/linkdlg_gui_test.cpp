// GUI tests of the link-target dialog LINKDLG built from the program's own
// template file under the test display, over the link lists of a fixture
// law text: the targets are listed with the title of the selected one, the
// user's choice (keys, double click, OK, Cancel) lands in the record; and
// the link handlers run it for a list with a choice, open a single target
// without it, and give -1 with the reference message for a target that
// cannot be opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/dlgbox.h"
#include "common/engresult.h"
#include "app/linkfollow.h"
#include "common/resource.h"
#include "app/undostack.h"
#include "dialogs/linkdlg.h"
#include "engine/xl_attrib.h"
#include "engine/xl_timestate.h"
#include "search/xl_fogalom.h"
#include "tests/app/engwin_test_util.h"
#include "tests/fixture/fixture_linklists.h"
#include "tests/support/box_function.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

using ewtest::rec;

int g_dialogs = 0;
int counting_dialog(const char* name, WndProcFn proc, int id) {
  g_dialogs++;
  return app_run_dialog(name, proc, id);
}
std::vector<std::string> g_boxes;
int rec_box(int, const char*, const char* text, int) {
  g_boxes.push_back(text);
  return 10;
}
// The link dialog runs for real and is counted; moves go nowhere.
class CountingBoxes : public ToolkitBoxes {
 public:
  int run_dialog(const char* name, WndProcFn proc, int id) override {
    return counting_dialog(name, proc, id);
  }
};
class NoMoves : public ToolkitCmdWindows {
 public:
  void gotoline(int, long) override {}
};

class LinkDialog : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    env_ = std::make_unique<xtenv::TextEnv>(xtfix::linklists_installation());
    ASSERT_TRUE(env_->ok) << env_->error;
    ewtest::install_recorders();
    undo_init();
    g_dialogs = 0;
    g_boxes.clear();
    box_ = std::make_unique<xttest::BoxFunction>(rec_box);
    int slot = env_->open(0, 0);
    ASSERT_GE(slot, 0);
    law_ = mt_to_handle(slot, HK_JOGSZAB);
    ASSERT_GE(EngineCreateJogszabWindow(slot, law_, -1, "test", 1, 1, 1), 0);
    rec().active = law_;
  }
  void TearDown() override {
    DialogGui::TearDown();
    if (!env_) return;
    ewtest::fake_destroy_all();
    ewtest::remove_recorders();
    box_.reset();
    xl_kapocs_close();
    xl_fogalom_close();
    env_.reset();
    snprintf(rfn, sizeof rfn, "%s", saved_);
  }
  static Widget button(int id) {
    DialogData_tag* d = dlg_find(DLG_LINK);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  static Widget list() {
    DialogData_tag* d = dlg_find(DLG_LINK);
    for (int i = 0; d && i < d->nlists; i++)
      if (d->lists[i].id == 200) return d->lists[i].w;
    return nullptr;
  }
  static std::vector<std::string> rows() {
    std::vector<std::string> out;
    char b[300];
    for (int i = 0; i < LB_GetCount(DLG_LINK, 200); i++) {
      LB_GetItemData(DLG_LINK, 200, i, b, sizeof b);
      out.push_back(b);
    }
    return out;
  }
  static std::string preview() {
    char b[300] = "";
    ST_GetText(DLG_LINK, 217, b, sizeof b);
    return b;
  }
  int slot() const { return handle_to_mt(law_); }
  // The title part ("|" onwards) of document i of the database, as written.
  std::string title_of(int i) const { return env_->doc(0, i).extra; }

  std::unique_ptr<xtenv::TextEnv> env_;
  int law_ = -1;
  char saved_[RESNAME_LEN] = "";
  std::unique_ptr<xttest::BoxFunction> box_;
  CountingBoxes boxes_;
  NoMoves windows_;
  ScopedService<AppBoxes> use_boxes_{app_boxes, boxes_};
  ScopedService<CmdWindows> use_windows_{cmd_windows, windows_};
};

TEST_F(LinkDialog, ListsTheTargetsAndPreviewsTheSelectedTitle) {
  EXPECT_EQ(1, app_has_template("LINKDLG"));
  int choice = 0;
  ASSERT_EQ(2, xl_kapocs_open(slot(), 1, 0, &choice));
  std::vector<std::string> shown;
  std::string first, second;
  int selected = -2;
  Script s;
  s.then([&] {
     shown = rows();
     first = preview();
     ASSERT_NE(nullptr, list());
     type_key(list(), "Down");
   })
      .then([&] {
        second = preview();
        selected = LB_GetSelIndex(DLG_LINK, 200);
        click(button(1));
      })
      .start();
  retstru_dlg_keres_link = -5;
  EXPECT_EQ(1, app_run_dialog("LINKDLG", fgv_keres_kapocs, DLG_LINK));
  EXPECT_EQ((std::vector<std::string>{" Masik torveny", " Harmadik torveny"}), shown);
  EXPECT_EQ(title_of(1), first);
  EXPECT_EQ(title_of(2), second);
  EXPECT_EQ(1, selected);
  EXPECT_EQ(1, retstru_dlg_keres_link);
  xl_kapocs_close();
}

struct ChoiceCase {
  const char* name;
  std::vector<std::string> keys;  // typed into the list ("" a double click on row 0)
  int button;                     // then pressed (0 none)
  int result, row;
};

TEST_F(LinkDialog, TheUsersChoiceLandsInTheRecord) {
  const ChoiceCase cases[] = {
      {"Return on the second row", {"Down", "Return"}, 0, 1, 1},
      {"double click on the first row", {""}, 0, 1, 0},
      {"Cancel keeps the record", {"Down"}, 2, 0, 7},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    int choice = 0;
    ASSERT_EQ(2, xl_kapocs_open(slot(), 1, 0, &choice));
    retstru_dlg_keres_link = 7;
    Script s;
    for (const std::string& k : c.keys) {
      s.then([k] {
        if (k.empty()) {
          // A double click, its second press sent at once (a pause of ours
          // on a loaded machine could part it into two single clicks).
          XSync(XtDisplay(list()), False);
          gui::PointerLock lock;
          gui::sh("xdotool mousemove --window " + std::to_string(XtWindow(list())) +
                  " 10 6 click --repeat 2 --delay 0 1");
        } else {
          type_key(list(), k);
        }
      });
    }
    if (c.button) s.then([&] { click(button(c.button)); });
    s.start();
    EXPECT_EQ(c.result, app_run_dialog("LINKDLG", fgv_keres_hatarido, DLG_LINK));
    EXPECT_EQ(c.row, retstru_dlg_keres_link);
    xl_kapocs_close();
  }
}

TEST_F(LinkDialog, DefinitionTargetsAreListed) {
  int choice = 0, kind = 0;
  ASSERT_EQ(2, xl_fogalom_open(slot(), 2, xtfix::kFogalomTwo - 1, &choice, &kind));
  std::vector<std::string> shown;
  std::string first;
  Script s;
  s.then([&] {
     shown = rows();
     first = preview();
     click(button(1));
   }).start();
  EXPECT_EQ(1, app_run_dialog("LINKDLG", fgv_keres_link, DLG_LINK));
  EXPECT_EQ((std::vector<std::string>{" Egyik", " Masik"}), shown);
  EXPECT_EQ(title_of(1), first);
  EXPECT_EQ(0, retstru_dlg_keres_link);
  xl_fogalom_close();
}

TEST_F(LinkDialog, HandlersAskOnlyWhenThereIsAChoice) {
  // Related documents with two targets: the dialog, the second chosen.
  Script s;
  bool shown = false;
  s.then([&] {
     shown = dlg_find(DLG_LINK) != nullptr;
     if (shown) type_key(list(), "Down");
   })
      .then([&] {
        if (shown) click(button(1));
      })
      .start();
  EXPECT_EQ(0, fgv_jogszab_enter_kapocs(1, xtfix::kKapocsTwo));
  EXPECT_TRUE(shown);
  EXPECT_EQ(1, g_dialogs);
  int now = rec().active;
  ASSERT_NE(law_, now);
  EXPECT_STREQ("A10T0003.TV", xl_text_textname(handle_to_mt(now)));
  EXPECT_EQ(1, isundo());

  // One deadline: opened directly, no dialog.
  rec().active = law_;
  EXPECT_EQ(0, fgv_jogszab_enter_hatarido(1, xtfix::kKapocsExample));
  EXPECT_EQ(1, g_dialogs);
  EXPECT_STREQ("A10T0002.TV", xl_text_textname(handle_to_mt(rec().active)));
  EXPECT_EQ(2, isundo());

  // A target that cannot be opened: -1 and the reference message.
  rec().active = law_;
  Script s2;
  s2.then([&] { click(button(1)); }).start();
  size_t made = rec().created.size();
  EXPECT_EQ(-1, fgv_jogszab_enter_kapocs(1, xtfix::kKapocsMissing));
  EXPECT_EQ(2, g_dialogs);
  EXPECT_EQ(1u, g_boxes.size());
  EXPECT_EQ(made, rec().created.size());
  EXPECT_EQ(law_, rec().active);
  EXPECT_EQ(2, isundo());
}

}  // namespace
}  // namespace dlgtest
