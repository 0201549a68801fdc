// Test of the find-text command's word modes (command 1056 after its
// dialog) on a written law whose paragraphs hold two words apart, in both
// orders, and side by side: "Bárhol" (mode 0, the dialog's first button and
// a fresh record's) finds a paragraph holding every word in any order,
// "Egymás mellett" (mode 1) only the words standing next to each other in
// the order typed. The window calls are recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "app/cmdhandlers.h"
#include "common/engresult.h"
#include "app/searchcmd.h"
#include "app/winproc.h"
#include "dialogs/searchdlg_results.h"
#include "engine/xl_catalog.h"
#include "engine/xl_switch.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/support/open_env.h"

namespace {

using ewtest::rec;


// Paragraphs 2 to 5 of the law.
const char* const kBody[] = {
    "A kert szélén körte terem.",            // 2: one word only
    "Az alma a fa alatt, a körte a polcon.",  // 3: both, apart, typed order
    "A polcon körte van, a fa alatt alma.",   // 4: both, apart, reversed
    "Itt alma körte együtt áll.",             // 5: side by side
};

class WordModes : public ::testing::Test {
 protected:
  void SetUp() override {
    xtfix::Database db = xtopen::laws_db(1);
    xtfix::Document& d = db.documents[0];
    d.paragraphs.resize(2);
    for (const char* p : kBody) d.paragraphs.push_back({p});
    xtfix::Installation inst;
    inst.databases.push_back(db);
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    ewtest::install_recorders();
    FuncReg.progtype = 100;
    ASSERT_EQ(in_->start(), 0);
    retstru_dlg_dbase_open = xl_dbase_no2dt(1);
    ASSERT_EQ(fgv_idm_dbase_open(), 0);
    ASSERT_FALSE(rec().created.empty());
    int ti = rec().created.back();
    law_ = winproc_open_row(ti, 0);
    ASSERT_GT(law_, 0);
    rec().active = law_;
  }
  void TearDown() override {
    ewtest::fake_destroy_all();
    in_.reset();
    ewtest::remove_recorders();
    xl_text_searchtype(0);
  }

  std::unique_ptr<xtopen::Installed> in_;
  int law_ = -1;
  apptest::Doubles doubles_;
};

TEST_F(WordModes, TheDialogsWordModeDecidesWhatTheWordsMatch) {
  struct Case {
    const char* what;
    const wchar_t* text;
    int wordmode;
    long from;
    long found;  // -1: no hit, the text stays
  } cases[] = {
      {"side by side: only the neighbours", L"alma körte", 1, 0, 5},
      {"side by side: the order counts", L"körte alma", 1, 0, -1},
      {"anywhere: apart", L"alma körte", 0, 0, 3},
      {"anywhere: in any order", L"körte alma", 0, 0, 3},
      {"anywhere: from the current paragraph on", L"körte alma", 0, 4, 4},
      {"anywhere: a word missing from every paragraph", L"alma szilva", 0, 0, -1},
      {"one word, side by side", L"körte", 1, 0, 2},
      {"one word: the same in both modes", L"körte", 0, 0, 2},
  };
  tag_retstru_dlg_keres_szoveg& d = retstru_dlg_keres_szoveg;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    memset(&d, 0, sizeof d);
    wcsncpy(d.text, c.text, sizeof d.text / sizeof d.text[0] - 1);
    d.wordmode = c.wordmode;
    d.fromstart = c.from == 0 ? 1 : 0;
    doubles_.windows.current = c.from;
    doubles_.windows.gotos.clear();
    EXPECT_EQ(fgv_idm_keres_szoveg(), 0);
    if (c.found < 0) {
      EXPECT_TRUE(doubles_.windows.gotos.empty());
    } else {
      ASSERT_EQ(doubles_.windows.gotos.size(), 1u);
      EXPECT_EQ(doubles_.windows.gotos[0], std::make_pair(law_, c.found));
    }
  }
}

}  // namespace
