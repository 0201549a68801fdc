// Tests of the order of the start and the close: the frame messages the
// dispatcher receives (its test log) and the calls of the settings,
// database-opening and online modules, for each start switch; the close
// request saves the options, ends the engine and then closes the settings
// file; a close before the start has finished saves nothing; the engine
// start is tried a bounded number of times and a failed start stops the
// program with a message. Runs without a display: the dispatcher is called
// as the frame calls it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/appservices.h"
#include "app/cmdhandlers.h"
#include "app/engwin.h"
#include "common/inifile.h"
#include "online/online_client.h"
#include "online/qiro.h"
#include "app/dispatch.h"
#include "common/funcreg.h"
#include "common/msgbox.h"
#include "app/startup.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/app/app_test_util.h"
#include "tests/support/app_install.h"
#include "tests/support/files.h"

namespace {

std::string logpath;

void rec(const std::string& what) {
  FILE* f = fopen(logpath.c_str(), "a");
  if (!f) return;
  fprintf(f, "call %s\n", what.c_str());
  fclose(f);
}

// The settings stores' files, recorded in the test log.
struct IniRecorder : IniFileSession {
  int open(char* name) override {
    rec(std::string("OpenIniFile ") + name);
    return 0;
  }
  int close() override {
    rec("CloseIniFile");
    return 0;
  }
};
struct QiroRecorder : QiroFiles {
  int init() override {
    rec("qiro_init");
    return 0;
  }
  int flush() override {
    rec("qiro_flush");
    return 0;
  }
};

}  // namespace

namespace {

// The online client's close, the options' load and save and the database
// openings noted.
class ClosingRequests : public ClientOnlineRequests {
 public:
  int close() override {
    rec("Online_Close");
    return 0;
  }
};
class NotedOptions : public OptionStore {
 public:
  int load() override {
    rec("loadoptions");
    return 0;
  }
  int save() override {
    rec("saveoptions");
    return 0;
  }
};
class NotedOpeners : public CoreOpeners {
 public:
  int open_database() override {
    rec("fgv_idm_dbase_open " + std::to_string(retstru_dlg_dbase_open));
    return 0;
  }
};

class StartupOrder : public ::testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    ASSERT_TRUE(inst_.ok());
    logpath = tmp_.file("testlog");
    setenv("XT_TESTLOG", logpath.c_str(), 1);
    use_services_.emplace(xl_app_services, app_services);
    init_engine_globals();
    xl_constructor();
    prog_ = inst_.root() + "xtavorin";
  }
  void TearDown() override {
    xl_end();
    unsetenv("XT_TESTLOG");
    fake_.reset();
  }
  // The start up to the frame: registry and command line.
  void start(const std::vector<std::string>& words) {
    LoadFuncreg((char*)prog_.c_str());
    store_.clear();
    store_.push_back(prog_);
    store_.insert(store_.end(), words.begin(), words.end());
    argv_.clear();
    for (std::string& s : store_) argv_.push_back(&s[0]);
    argv_.push_back(nullptr);
    EngineOpen((int)store_.size(), argv_.data());
  }
  std::vector<std::string> log() { return xttest::file_lines(logpath); }

  IniRecorder ini_;
  ScopedService<IniFileSession> use_ini_{inifile_session, ini_};
  QiroRecorder qiro_;
  ScopedService<QiroFiles> use_qiro_{qiro_files, qiro_};
  xtinst::Install inst_;
  TempDir tmp_;
  ClosingRequests requests_;
  NotedOptions options_;
  NotedOpeners openers_;
  ScopedService<OnlineRequests> use_requests_{online_requests, requests_};
  ScopedService<OptionStore> use_options_{option_store, options_};
  ScopedService<DocOpeners> use_openers_{doc_openers, openers_};
  std::string prog_;
  // The scripted engine start, while a case has one installed.
  std::optional<ScopedService<EngineStart>> fake_;
  std::vector<std::string> store_;
  std::vector<char*> argv_;
};

struct OrderCase {
  const char* name;
  std::vector<std::string> words;
  std::vector<std::string> started;  // log lines of 1056 after "1056 0"
};

TEST_F(StartupOrder, StartAndCloseInOrderForEachSwitch) {
  const int db1 = -100;  // stands for the catalogue index of database 1
  const std::vector<OrderCase> cases = {
      {"no switch", {}, {"273 1082", "done 1082", "273 1013", "done 1013"}},
      {"/R", {"/R"}, {}},
      {"/S", {"/S"}, {"call fgv_idm_dbase_open " + std::to_string(db1)}},
      {"/H, database not in the catalogue", {"/H"}, {}},
      {"/A without database 16", {"/A", "u@p"}, {}},
  };
  for (const OrderCase& c : cases) {
    SetUp();
    start(c.words);
    EXPECT_EQ(fgv_wintrel(1052, 0, 0), 1) << c.name;
    const int index1 = xl_dbase_no2dt(1);
    EXPECT_GE(index1, 0) << "the sample holds database 1";
    EXPECT_EQ(fgv_wintrel(1056, 0, 0), 1) << c.name;
    EXPECT_EQ(appl_started, 1) << c.name;
    EXPECT_EQ(fgv_wintrel(1051, 0, 0), 1) << c.name;
    EXPECT_EQ(fgv_wintrel(1053, 0, 0), 1) << c.name;
    EXPECT_EQ(exitprg, 1) << c.name;

    std::vector<std::string> want = {"1052 0", "call OpenIniFile wintrel2.ini",
                                     "call loadoptions", "call qiro_init", "1056 0"};
    for (std::string s : c.started) {
      if (s == "call fgv_idm_dbase_open " + std::to_string(db1))
        s = "call fgv_idm_dbase_open " + std::to_string(index1);
      want.push_back(s);
    }
    // The settings file is written last, after the engine has ended.
    const std::vector<std::string> close = {"1051 0",          "1053 0",
                                            "call qiro_flush", "call saveoptions",
                                            "call Online_Close", "1054 0",
                                            "call CloseIniFile"};
    want.insert(want.end(), close.begin(), close.end());
    EXPECT_EQ(log(), want) << c.name;
    TearDown();
    unlink(logpath.c_str());
  }
}

TEST_F(StartupOrder, CloseBeforeTheStartFinishedSavesNothing) {
  start({});
  EXPECT_EQ(fgv_wintrel(1052, 0, 0), 1);
  EXPECT_EQ(fgv_wintrel(1053, 0, 0), 1);
  const std::vector<std::string> want = {"1052 0", "call OpenIniFile wintrel2.ini",
                                         "call loadoptions", "call qiro_init", "1053 0",
                                         "call qiro_flush"};
  EXPECT_EQ(log(), want);
  EXPECT_EQ(exitprg, 0);
}

TEST_F(StartupOrder, SavedOptionsAreNotOverwrittenWithoutYes) {
  start({"/R"});
  ASSERT_EQ(fgv_wintrel(1052, 0, 0), 1);
  ASSERT_EQ(fgv_wintrel(1056, 0, 0), 1);
  OptionsSaved = 1;
  argv_test = 1;  // the question prints and answers 10, which is not "Igen"
  testing::internal::CaptureStdout();
  fgv_wintrel(1053, 0, 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Figyelem Elmenti a beállításokat?\r\n");
  std::vector<std::string> lines = log();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "call saveoptions"), 0);
  EXPECT_EQ(lines.back(), "call CloseIniFile");
}

TEST_F(StartupOrder, WithoutRegistryTheStartStopsWithAMessage) {
  inst_.remove_registry();
  start({"/TEST"});
  testing::internal::CaptureStdout();
  EXPECT_EQ(fgv_wintrel(1052, 0, 0), -2);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Figyelem "), std::string::npos) << out;
  EXPECT_NE(out.find("xtavorin.rg"), std::string::npos) << out;
  EXPECT_EQ(log(), std::vector<std::string>{"1052 0"});
}

int tries;
int fake_result[8];
std::string fake_ininame;
// Answers the scripted results in turn and keeps the list name it was given.
class FakeStart : public EngineStart {
 public:
  int begin(int, int, int, char* ininame, char*, char*, int) override {
    fake_ininame = ininame;
    int r = fake_result[tries < 8 ? tries : 7];
    tries++;
    return r;
  }
};
FakeStart fake_start;

TEST_F(StartupOrder, EngineStartIsTriedABoundedNumberOfTimes) {
  struct Case {
    const char* name;
    std::vector<int> results;
    int calls;
    long answer;
  };
  const std::vector<Case> cases = {
      {"started", {0}, 1, 1},
      {"two more tries asked", {3, 3, 0}, 3, 1},
      {"tries asked for ever", {3, 3, 3, 3, 3, 3, 3, 3}, ENGINE_START_TRIES, -2},
      {"no usable database", {1}, 1, -2},
      {"setup program offered", {2}, 1, -2},
      {"engine not prepared", {-1}, 1, -2},
  };
  for (const Case& c : cases) {
    start({"/TEST"});
    tries = 0;
    for (int i = 0; i < 8; i++)
      fake_result[i] = i < (int)c.results.size() ? c.results[i] : c.results.back();
    fake_.emplace(engine_start, fake_start);
    testing::internal::CaptureStdout();
    long answer = fgv_wintrel(1052, 0, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(tries, c.calls) << c.name;
    EXPECT_EQ(out.empty(), c.answer == 1) << c.name << ": " << out;
    unlink(logpath.c_str());
  }
}

TEST_F(StartupOrder, DatabaseListIsFoundWhateverItsCase) {
  ASSERT_EQ(rename((inst_.root() + "database.ini").c_str(),
                   (inst_.root() + "DataBase.INI").c_str()),
            0);
  start({});
  tries = 0;
  fake_result[0] = 0;
  fake_.emplace(engine_start, fake_start);
  EXPECT_EQ(startup_engine_begin(), 0);
  EXPECT_EQ(fake_ininame, "DataBase.INI");
  fake_.reset();
  EXPECT_EQ(fgv_wintrel(1052, 0, 0), 1) << "the engine reads the list under its own name";
  EXPECT_GT(xl_dbase_count(), 0);
}

}  // namespace
