// The export commands through the dispatcher, in process on the test
// display: with a law-text window active, command 1004 writes the XML file
// and 1003 the HTML page into the engine's write directory and start the
// browser on them; with a title-index window active, 1003 writes the index
// page of the selected lines and 1004 does nothing. The browser is a small
// script that notes the file it was started on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/dispatch.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/extprog.h"
#include "views/forward.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class ExportCommands : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_htmlexport_dispatch_gui_test");
    ASSERT_TRUE(env.ok) << env.error;
    FuncReg.progtype = 100;
    engwin_default_calls();
    browser_log = env.tmp.slashed() + "browser.txt";
    std::string script = env.tmp.slashed() + "browser.sh";
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "#!/bin/sh\necho \"$1\" >> '%s'\n", browser_log.c_str());
    fclose(f);
    chmod(script.c_str(), 0755);
    snprintf(ExtApps[3], sizeof ExtApps[3], "%s", script.c_str());
  }
  void TearDown() override {
    for (int h : windows) MyDestroyWindow(h);
    xttest::settle();
  }
  // The browser's notes once `lines` of them are there.
  std::string browsed(int lines) {
    std::string s;
    xttest::pump_until(
        [&] {
          s = xttest::file_text(browser_log);
          int n = 0;
          for (char c : s) n += c == '\n';
          return n >= lines;
        },
        std::to_string(lines) + " lines of the browser's notes");
    return s;
  }

  xtenv::TextEnv env{xtenv::one_db(mrtest::laws())};
  std::string browser_log;
  std::vector<int> windows;
};

TEST_F(ExportCommands, LawTextWindow) {
  int slot = env.open(0, 0);
  ASSERT_GE(slot, 0);
  int handle = mt_to_handle(slot, HK_JOGSZAB);
  ASSERT_GE(EngineCreateJogszabWindow(slot, handle, -1, "test", 0, 0, 0), 0);
  windows.push_back(handle);
  xttest::settle();
  ASSERT_EQ(GetActiveChild(), handle) << "the only window is the active one";

  std::string xml = env.w.write_dir + "A10T0001.TV.xml";
  std::string html = env.w.write_dir + "A10T0001.TV.html";
  EXPECT_EQ(fgv_wintrel(273, 1004, 0), 1);
  EXPECT_TRUE(exists(xml)) << xml;
  EXPECT_EQ(browsed(1), xml + "\n");
  EXPECT_EQ(fgv_wintrel(273, 1003, 0), 1);
  EXPECT_TRUE(exists(html));
  EXPECT_EQ(browsed(2), xml + "\n" + html + "\n");

  // Other editions do not export to HTML.
  remove(html.c_str());
  FuncReg.progtype = 119;
  EXPECT_EQ(fgv_wintrel(273, 1003, 0), 1);
  FuncReg.progtype = 100;
  EXPECT_FALSE(exists(html));
}

TEST_F(ExportCommands, TitleIndexWindow) {
  int dbase = env.dbase(1);
  int slot = xl_cimmut_open(dbase, 0);
  ASSERT_GE(slot, 0);
  int handle = mt_to_handle(slot, HK_CIMMUTATO);
  ASSERT_EQ(EngineCreateCimmutWindow(dbase, slot, handle, "test"), handle);
  windows.push_back(handle);
  xttest::settle();
  ASSERT_EQ(GetActiveChild(), handle);
  ASSERT_GE(xl_cimmut_paraseleset(slot, 1, 1), 0);

  std::string index = env.w.write_dir + "index_kodrix.html";
  EXPECT_EQ(fgv_wintrel(273, 1004, 0), 1);
  EXPECT_EQ(fgv_wintrel(273, 1003, 0), 1);
  EXPECT_TRUE(exists(index));
  EXPECT_TRUE(exists(env.w.write_dir + "A10T0002.TV.html"));
  EXPECT_FALSE(exists(env.w.write_dir + "A10T0001.TV.html"));
  EXPECT_EQ(browsed(1), index + "\n") << "only the index page is shown; no XML for a title index";
}

}  // namespace
