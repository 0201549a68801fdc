// Tests of the dispatcher's routing: the answers to command ids (known,
// unknown, accepted without action, the ranges computed from the catalogue
// and the window list), every command of the menus, toolbar and
// accelerators answered without a crash while most handlers are not built,
// the handlers reached with the right arguments, and the completion of an
// online transfer handed to the step machine of the running update.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/appservices.h"
#include "app/cmdhandlers.h"
#include "common/messages.h"
#include "app/engwin.h"
#include "online/online_client.h"
#include "online/update.h"
#include "app/dispatch.h"
#include "common/appdirs.h"
#include "common/funcreg.h"
#include "common/msgbox.h"
#include "common/resource.h"
#include "app/startup.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "tests/support/app_install.h"
#include "tests/support/option_values_kept.h"
#include "toolkit/statusline.h"

namespace {

std::vector<std::string> calls;
void rec(const std::string& s) { calls.push_back(s); }

// The reopened title index (with the cursor it was asked under) and the
// favourite opened are noted; a database is opened for real.
class RouteOpeners : public CoreOpeners {
 public:
  int reopen_titles(int dbase) override {
    rec("ujra " + std::to_string(dbase) + " cursor " + std::to_string(GetLastCursor()));
    return 0;
  }
  int open_favourite(int n) override {
    rec("kedvenc " + std::to_string(n));
    return 0;
  }
};

// The client's close and the update's steps noted; step 7 goes on.
class RouteRequests : public ClientOnlineRequests {
 public:
  int close() override {
    rec("Online_Close");
    return 0;
  }
  int cimmutload(int step, char* params, char* file) override {
    rec("cimmutload " + std::to_string(step) + " " + params + " " + file);
    return step == 7 ? 1 : 0;
  }
};

class DispatchRoutes : public ::testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    ASSERT_TRUE(inst_.ok());
    use_services_.emplace(xl_app_services, app_services);
    init_engine_globals();
    xl_constructor();
    std::string prog = inst_.root() + "xtavorin";
    LoadFuncreg((char*)prog.c_str());
    char* argv[] = {(char*)prog.c_str(), nullptr};
    EngineOpen(1, argv);
    snprintf(mfn, sizeof mfn, "%ssource/def.mnu", inst_.root().c_str());
    snprintf(rfn, sizeof rfn, "%ssource/def.rs", inst_.root().c_str());
    ASSERT_EQ(startup_engine_begin(), 0);
    count_ = xl_dbase_count();
    ASSERT_GE(count_, 2);
    calls.clear();
  }
  // Every command has run: what they started or set (the online client,
  // the registry record read at the start, the boxes' test mode) goes back
  // to what the next test of the process expects.
  void TearDown() override {
    xl_end();
    if (Online_IsInit() && !online_was_up_) Online_Close();
    FuncReg = saved_funcreg_;
    argv_test = saved_argv_test_;
  }
  xttest::OptionValuesKept options_kept_;
  FuncRegStruct saved_funcreg_ = FuncReg;
  int saved_argv_test_ = argv_test;
  bool online_was_up_ = Online_IsInit() != 0;
  xtinst::Install inst_;
  RouteRequests requests_;
  RouteOpeners openers_;
  ScopedService<OnlineRequests> use_requests_{online_requests, requests_};
  ScopedService<DocOpeners> use_openers_{doc_openers, openers_};
  int count_ = 0;
};

TEST_F(DispatchRoutes, CommandAnswers) {
  struct Case {
    unsigned id;
    long answer;
    std::string call;  // handler reached, or ""
  };
  const unsigned n = (unsigned)count_;  // databases in the catalogue
  const std::vector<Case> cases = {
      {0, 1, ""},         {1018, 1, ""},       {1047, 1, ""},          {10592, 1, ""},
      {1019, 0, ""},      {1500, 0, ""},       {20000, 1, ""},         {65535, 1, ""},
      {1501, 1, "ujra 0 cursor 2"}, {1500 + n, 1, "ujra " + std::to_string(n - 1) + " cursor 2"},
      {1501 + n, 0, ""},
      {1601, 1, ""},      {1600 + n, 1, ""},   {1601 + n, 0, ""},
      {1701, 1, ""},      {1700 + n, 1, ""},   {1701 + n, 0, ""},
      {1212, 1, "kedvenc 0"}, {1214, 1, "kedvenc 2"}, {1260, 1, "kedvenc 48"},
      {1203, 1, ""},      {1205, 1, ""},       {1261, 1, ""},          {1299, 1, ""},
      {1300, 0, ""},
      {1201, 1, ""},      {1204, 1, ""},       {1210, 1, ""},          {1211, 1, ""},
      {2000, 1, ""},      {4003, 1, ""},       {19999, 1, ""},  // window list (no windows)
      {10593, 0, ""},     // needs a law text, subtitle or footnote window
      {1046, -2, ""},     // needs a title index or a law text
      {1999, 0, ""},
  };
  for (const Case& c : cases) {
    calls.clear();
    EXPECT_EQ(fgv_wintrel(273, c.id, 0), c.answer) << c.id;
    if (!c.call.empty())
      EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.id;
    else
      EXPECT_TRUE(calls.empty()) << c.id;
  }
}

// A command runs under the wait cursor and puts back the cursor it found;
// the gazette command without a window leaves the normal one.
TEST_F(DispatchRoutes, CommandsRunUnderTheWaitCursor) {
  struct Case {
    int before;
    unsigned id;
    int after;
  };
  const std::vector<Case> cases = {
      {0, 1501, 0}, {1, 1501, 1}, {2, 1501, 2}, {0, 1999, 0}, {1, 1046, 0}, {2, 1046, 0},
  };
  for (const Case& c : cases) {
    MySetCursor(c.before);
    calls.clear();
    fgv_wintrel(273, c.id, 0);
    EXPECT_EQ(GetLastCursor(), c.after) << c.before << " " << c.id;
    if (c.id == 1501) {
      EXPECT_EQ(calls, std::vector<std::string>{"ujra 0 cursor 2"});
    }
  }
  MySetCursor(0);
}

TEST_F(DispatchRoutes, OtherMessages) {
  EXPECT_EQ(fgv_wintrel(1057, 0, 0), 1);
  EXPECT_EQ(fgv_wintrel(9999, 0, 0), 0);
  EXPECT_EQ(fgv_wintrel(272, 0, 0), 0);
}

// Every command a menu item, a toolbar button or an accelerator can send is
// routed: it answers (1, or the command's own answer without a window) and
// nothing crashes although the dialogs and most handlers are not built yet.
TEST_F(DispatchRoutes, EveryMenuToolbarAndAcceleratorCommandIsRouted) {
  std::set<int> ids;
  const char* menus[] = {"HUNMENU",        "GBMENU",          "DEMENU",
                         "HUNMENUX",       "GBMENUX",         "DEMENUX",
                         "HUNMENUCIMMUT",  "GBMENUCIMMUT",    "DEMENUCIMMUT",
                         "HUNMENUJOGSZAB", "GBMENUJOGSZAB",   "DEMENUJOGSZAB",
                         "HUNMENUJOGSZABI", "GBMENUJOGSZABI", "DEMENUJOGSZABI"};
  for (const char* name : menus) {
    tag_MenuStr* m = LoadOwnMenuFromFile((char*)name);
    ASSERT_NE(m, nullptr) << name;
    for (int i = 0; m[i].flags != -1; i++)
      if (m[i].command != -1 && !(m[i].flags & 0x800) && m[i].subcount == 0)
        ids.insert(m[i].command);
    DestroyOwnMenu(m);
  }
  for (int i = 0; ToolBar[i].kind != -1; i++)
    if (ToolBar[i].kind != -2) ids.insert(ToolBar[i].command);
  for (int i = 0; i < FUNCREG_ACCELS && FuncReg.acctable[i].key != -1; i++)
    ids.insert(FuncReg.acctable[i].command);
  ASSERT_GT(ids.size(), 90u);
  // The commands' own answers without an active window, and the placeholder of
  // the database items, which the database menu replaces at start.
  const std::set<int> zero = {1500, 10593};
  for (int id : ids) {
    if (id == 1009) continue;  // exit: below
    long r = fgv_wintrel(273, (unsigned)id, 0);
    if (id == 1046)
      EXPECT_EQ(r, -2) << id;
    else if (zero.count(id))
      EXPECT_EQ(r, 0) << id;
    else
      EXPECT_EQ(r, 1) << id;
  }
}

TEST_F(DispatchRoutes, ExitAsksAndStaysOnAnythingButYes) {
  argv_test = 1;  // the question prints and answers 10
  testing::internal::CaptureStdout();
  EXPECT_EQ(fgv_wintrel(273, 1009, 0), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Figyelem Valóban kilép a programból?\r\n");
}

TEST_F(DispatchRoutes, OnlineCompletionGoesToTheRunningStepMachine) {
  char block[ONLINE_BLOCK_LEN] = {};
  snprintf(block, ONLINE_REPLYNAME_LEN, "reply.txt");
  snprintf(block + ONLINE_PARAMS_OFFSET, ONLINE_BLOCK_LEN - ONLINE_PARAMS_OFFSET, "p=1");
  struct Case {
    unsigned step;
    bool withblock;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {0, false, {"Online_Close"}},  // failure or time-out
      {3, true, {"cimmutload 3 p=1 reply.txt", "Online_Close"}},  // the machine is done
      {7, true, {"cimmutload 7 p=1 reply.txt"}},                  // it goes on
  };
  for (const Case& c : cases) {
    onlineloadtype = 1;
    calls.clear();
    EXPECT_EQ(fgv_wintrel(1055, c.step, c.withblock ? (unsigned long)block : 0), 1);
    EXPECT_EQ(calls, c.want) << c.step;
  }
}

}  // namespace
