// Tests of the window procedures on the sample installation: the answers
// and status-line texts of the notifications of each window kind, the
// answer 0 for messages a procedure does not know, the side windows that
// bring their law text forward, and the reopening of database 74 when the
// last window of program type 118 closes (not while the program exits).
#include <gtest/gtest.h>

#include "engine/xl_access.h"
#include "engine/xl_switch.h"
#include "tests/app/engwin_test_util.h"

namespace {

using ewtest::Env;
using ewtest::open_db;
using ewtest::rec;

std::string status_of(int field) {
  std::string s = "(none)";
  for (auto& [f, t] : rec().status)
    if (f == field) s = t;
  return s;
}

struct NotifyCase {
  const char* name;
  bool text;         // sent to the law text (else the title index)
  unsigned message;
  bool active;       // the window is the active one
  long answer;
  const char* field1;  // "" none expected; "count" the row count; "date" the text's date
  bool field2;         // field 2 gets the database's date
};

TEST(WinProcNotify, AnswersAndStatusTextsByMessage) {
  const std::vector<NotifyCase> cases = {
      {"title index activated", false, WM_LST_ACTIVATE, true, 1, "count", true},
      {"title index reloaded while active", false, WM_LST_RELOAD, true, 1, "count", true},
      {"title index reloaded behind others", false, WM_LST_RELOAD, false, 1, "", false},
      {"title index first shown", false, WM_LST_SHOW, true, 1, "", false},
      {"title index row changed", false, WM_LST_CURCHANGE, true, 1, "", false},
      {"title index created", false, WM_LST_CREATE, true, 1, "", false},
      {"title index: text message", false, WM_TXT_CLOSE, true, 0, "", false},
      {"title index: below its range", false, 1024, true, 0, "", false},
      {"law text activated", true, WM_LST_ACTIVATE, true, 1, "date", true},
      {"law text reloaded while active", true, WM_TXT_RELOAD, true, 1, "date", true},
      {"law text reloaded behind others", true, WM_TXT_RELOAD, false, 1, "", false},
      {"law text caret paragraph", true, WM_TXT_CARETPARA, true, 1, "", false},
      {"law text: list message", true, WM_LST_OPENROW, true, 0, "", false},
      {"law text: unknown", true, 1040, true, 0, "", false},
  };
  for (const NotifyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Env env;
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    ASSERT_NE(ti, -1);
    int text = winproc_open_row(ti, 2);
    ASSERT_NE(text, -1);
    int h = c.text ? text : ti;
    rec().active = c.active ? h : -1;
    rec().status.clear();
    WndProcType proc = c.text ? fgv_jogszab : fgv_cimmutato;
    EXPECT_EQ(proc(c.message, (unsigned)h, 0), c.answer);
    int slot = handle_to_mt(h);
    std::string want1 = c.field1;
    if (want1 == "count")
      want1 = ewtest::cwi(("Sorok száma: " + std::to_string(xl_cimmut_paracount(slot))).c_str());
    if (want1 == "date") {
      char d[64];
      want1 = xl_text_date(slot, d);
    }
    char db[64];
    std::string want2 = c.field2 ? xl_dbase_date(xl_list_get_dbaseno(slot), db) : "(none)";
    EXPECT_EQ(status_of(1), want1.empty() ? "(none)" : want1);
    EXPECT_EQ(status_of(2), want2);
  }
}

TEST(WinProcNotify, EveryProcedureAnswersZeroForForeignMessages) {
  const WndProcType procs[] = {fgv_cimmutato, fgv_center, fgv_jogszab, fgv_alcim, fgv_targyszo,
                               fgv_lbjlst,    fgv_lbj,    fgv_comparal, fgv_wmf};
  const unsigned foreign[] = {0, 1, WM_COMMAND, 1000, 1024, 1050, 1063, 1071, 5000};
  Env env;
  ASSERT_TRUE(env.ok());
  for (WndProcType p : procs)
    for (unsigned m : foreign) EXPECT_EQ(p(m, 2000, 0), 0) << m;
}

TEST(WinProcNotify, SideWindowRowBringsItsLawTextForward) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int text = winproc_open_row(ti, 0);
  ASSERT_NE(text, -1);
  int slot = handle_to_mt(text);
  int alcim = EngineCreateAlcimWindow(slot, mt_to_handle(slot, HK_ALCIM), "");
  int lbjlst = EngineCreateLbjLstWindow(slot, mt_to_handle(slot, HK_LBJLST), "");
  ASSERT_NE(alcim, -1);
  ASSERT_NE(lbjlst, -1);
  for (int h : {alcim, lbjlst}) {
    rec().active = h;
    EXPECT_EQ((h == alcim ? fgv_alcim : fgv_lbjlst)(WM_LST_OPENROW, (unsigned)h, 0), 1);
    EXPECT_EQ(rec().active, text);
  }
  // A row change of the footnote list marks the move as its own.
  jumpFromLbjLst = 0;
  EXPECT_EQ(fgv_lbjlst(WM_LST_CURCHANGE, (unsigned)lbjlst, 0), 1);
  EXPECT_EQ(jumpFromLbjLst, 1);
  EXPECT_EQ(fgv_jogszab(WM_TXT_CARETPARA, (unsigned)text, 0), 1);
  EXPECT_EQ(jumpFromLbjLst, 0) << "the law text takes the mark back";
  // A row change the law text itself caused, following its caret, moves
  // nothing back (the text would land on the list row's heading).
  followingText = 1;
  EXPECT_EQ(fgv_lbjlst(WM_LST_CURCHANGE, (unsigned)lbjlst, 0), 1);
  EXPECT_EQ(fgv_alcim(WM_LST_CURCHANGE, (unsigned)alcim, 0), 1);
  followingText = 0;
  EXPECT_EQ(jumpFromLbjLst, 0);
}

struct Type118Case {
  const char* name;
  int progtype;
  int exiting;
  bool reopened;
};

TEST(WinProcNotify, ClosingTheLastWindowOfProgramType118OpensDatabase74) {
  const std::vector<Type118Case> cases = {
      {"program type 118", 118, 0, true},
      {"while exiting", 118, 1, false},
      {"full program", 100, 0, false},
  };
  for (const Type118Case& c : cases) {
    SCOPED_TRACE(c.name);
    Env env("", 74);
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    ASSERT_NE(ti, -1);
    FuncReg.progtype = (int16_t)c.progtype;
    exitprg = c.exiting;
    ewtest::fake_destroy(ti);
    exitprg = 0;
    FuncReg.progtype = 100;
    bool found = false;
    for (auto& [h, w] : rec().windows)
      if (w.kind == HK_CIMMUTATO && xl_dbase_no(w.slot) == 74) found = true;
    EXPECT_EQ(found, c.reopened);
    EXPECT_EQ(Env::lists(), c.reopened ? 1 : 0);
  }
}

}  // namespace
