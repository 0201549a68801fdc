// GUI tests of the gazette-information dialog (KZLINFODLG) built from the
// program's template file under Xvfb: for the current line of a title
// index it lists the issues that published the text; a window of another
// kind and unreadable issue files give no dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/dlgbox.h"
#include "tests/support/dialog_app_double.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/kzlinfodlg.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

int g_active = -1;
int fake_active() { return g_active; }

class KzlInfoDialog : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    app_.active_fn = fake_active;
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(2));
    inst_.reset(new xtopen::Installed(i));
    ASSERT_TRUE(inst_->ok()) << inst_->error();
  }
  void TearDown() override {
    DialogGui::TearDown();
    if (!inst_) return;
    if (list_ >= 0) xl_list_close(list_);
    inst_.reset();
    snprintf(rfn, sizeof rfn, "%s", saved_);
  }
  // One publication whose issue 2010/12 names the first text; without the
  // index file when `index` is false.
  void open(bool index) {
    std::string dir = inst_->db().dir, err;
    ASSERT_TRUE(xtfix::write_list_file(dir + "01kiado.dat", {"5 Magyar Közlöny"}, &err)) << err;
    ASSERT_TRUE(xtfix::write_list_file(dir + xtfix::gazette_begin_name(1, 1), {"2010,12,0,1,2010.03.01."}, &err));
    if (index) {
      ASSERT_TRUE(xtfix::write_list_file(dir + xtfix::gazette_index_name(1, 1), {"A10T0001.TV,1,0"}, &err));
    }
    ASSERT_EQ(0, inst_->start());
    list_ = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(list_, 0);
  }
  static Widget button(int id) {
    DialogData_tag* d = dlg_find(DLG_KZLINFO);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  std::unique_ptr<xtopen::Installed> inst_;
  int list_ = -1;
  char saved_[RESNAME_LEN] = "";
  ScriptedDialogApp app_;
};

TEST_F(KzlInfoDialog, ListsTheIssuesOfTheCurrentLine) {
  open(true);
  g_active = mt_to_handle(list_, HK_CIMMUTATO);
  std::string shown;
  Script s;
  s.then([&] {
     char buf[1000] = "";
     ET_GetText(DLG_KZLINFO, 220, buf, nullptr, sizeof buf);
     shown = buf;
     click(button(2));
   }).start();
  // Cancel ends with 1 as OK does.
  EXPECT_EQ(1, app_run_dialog("KZLINFODLG", fgv_idogep_kozlony, DLG_KZLINFO));
  EXPECT_EQ(xtfix::to_cwi2("Magyar Közlöny") + " 2010/12 2010.03.01. \r\n", shown);
}

TEST_F(KzlInfoDialog, NoDialogForOtherWindowsOrUnreadableFiles) {
  open(false);
  struct Case {
    int handle;
    const char* what;
  } cases[] = {
      {-1, "no window"},
      {mt_to_handle(list_, HK_CENTER), "centre list"},
      {mt_to_handle(list_, HK_CIMMUTATO), "issue index missing"},
  };
  for (const Case& c : cases) {
    g_active = c.handle;
    EXPECT_EQ(-2, app_run_dialog("KZLINFODLG", fgv_idogep_kozlony, DLG_KZLINFO)) << c.what;
  }
  g_active = mt_to_handle(list_, HK_CENTER);
  EXPECT_EQ(-2, kzlinfo_command());
}

}  // namespace
}  // namespace dlgtest
