// The topic export and import commands through the dispatcher, in process on
// the test display: with a title-index window active and one title
// selected, command 102 exports the selected title to the file the export
// dialog names (".tvk" added); command 103 imports that file into a new
// title-index window holding only that title; a file that is not there
// opens nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/funcreg.h"
#include "app/messages.h"
#include "app/msgbox.h"
#include "app/resource.h"
#include "app/startup.h"
#include "dialogs/topicdlg.h"
#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/files.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/forward.h"
#include "toolkit/tkwin.h"

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXpm.so\nleak:libxcb.so\n"
         "leak:libfontconfig.so\nleak:libXft.so\n";
}

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// What the user does in the next dialog, run once it is up.
std::function<void()> g_user;
void user_step(XtPointer, XtIntervalId*) {
  if (g_user) g_user();
}
void when_dialog_shows(std::function<void()> f) {
  g_user = std::move(f);
  XtAppAddTimeOut(GlobalAppContext, 300, user_step, nullptr);
}

int record_box(const char*, const char*, int) { return 1; }

class TopicCommands : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) GTEST_SKIP() << "no X display and no Xvfb";
    mrtest::build_frame("app_topic_dispatch_gui_test");
    ASSERT_TRUE(env.ok) << env.error;
    engwin_default_calls();
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    saved_box_ = topicdlg_messagebox;
    topicdlg_messagebox = record_box;
  }
  void TearDown() override {
    for (int h : windows) MyDestroyWindow(h);
    xttest::run_events(200);
    if (saved_[0]) snprintf(rfn, sizeof rfn, "%s", saved_);
    if (saved_box_) topicdlg_messagebox = saved_box_;
  }
  int open_index() {
    int dbase = env.dbase(1);
    int slot = xl_cimmut_open(dbase, 0);
    if (slot < 0) return -1;
    int handle = mt_to_handle(slot, HK_CIMMUTATO);
    if (EngineCreateCimmutWindow(dbase, slot, handle, "test") != handle) return -1;
    windows.push_back(handle);
    xttest::run_events(200);
    return slot;
  }

  xtenv::TextEnv env{xtenv::one_db(mrtest::laws())};
  std::vector<int> windows;
  char saved_[RESNAME_LEN] = "";
  int (*saved_box_)(const char*, const char*, int) = nullptr;
};

TEST_F(TopicCommands, ExportedSelectionImportsIntoANewWindow) {
  int slot = open_index();
  ASSERT_GE(slot, 0);
  ASSERT_EQ(GetActiveChild(), mt_to_handle(slot, HK_CIMMUTATO));
  long all = xl_cimmut_paracount(slot);
  ASSERT_GE(all, 2);
  ASSERT_GE(xl_cimmut_paraseleset(slot, 1, 1), 0);

  std::string base = env.tmp.path() + "/sent", file = base + ".tvk";
  when_dialog_shows([&] {
    ET_SetText(DLG_TOPICEXPORT, 220, "Kiválasztott", nullptr);
    ET_SetText(DLG_TOPICEXPORT, 222, base.c_str(), nullptr);
    fgv_cimmutato_topicexport(DLG_MSG_COMMAND, 226, 0);  // the save button
  });
  EXPECT_EQ(fgv_wintrel(273, 102, 0), 1);
  ASSERT_TRUE(exists(file)) << file;

  size_t before = windows.size();
  when_dialog_shows([&] {
    ET_SetText(DLG_TOPICIMPORT, 222, file.c_str(), nullptr);
    fgv_cimmutato_topicimport(DLG_MSG_COMMAND, 1, 0);
  });
  EXPECT_EQ(fgv_wintrel(273, 103, 0), 1);
  xttest::run_events(200);
  int active = GetActiveChild();
  ASSERT_NE(active, mt_to_handle(slot, HK_CIMMUTATO)) << "a new window is active";
  ASSERT_EQ(handle_to_tipus(active), HK_CIMMUTATO);
  windows.push_back(active);
  EXPECT_EQ(1, xl_cimmut_paracount(handle_to_mt(active)));
  EXPECT_EQ(before + 1, windows.size());
}

TEST_F(TopicCommands, MissingFileOpensNothing) {
  int slot = open_index();
  ASSERT_GE(slot, 0);
  std::string file = env.tmp.path() + "/nothere.tvk";
  testing::internal::CaptureStdout();
  when_dialog_shows([&] {
    ET_SetText(DLG_TOPICIMPORT, 222, file.c_str(), nullptr);
    argv_test = 1;  // the box that follows prints instead of waiting
    fgv_cimmutato_topicimport(DLG_MSG_COMMAND, 1, 0);
  });
  EXPECT_EQ(fgv_wintrel(273, 103, 0), 1);
  argv_test = 0;
  std::string out = testing::internal::GetCapturedStdout();
  xttest::run_events(200);
  EXPECT_EQ(GetActiveChild(), mt_to_handle(slot, HK_CIMMUTATO));
  EXPECT_NE(out.find("Kritikus hiba " + file + " file megnyit"), std::string::npos) << out;
}

}  // namespace
