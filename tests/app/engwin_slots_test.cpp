// Tests of the handle and slot bookkeeping of the engine windows on the
// sample installation: a title index opens in the window of its slot with
// its caption, menu and caller tag; a list whose window cannot be made is
// closed again; closing a window closes its list; a row opens its law text
// in the window of the text's slot, and closing the law text takes its side
// windows along; failures leave no list behind; nothing reaches the engine
// while an engine operation runs, and a closing that arrives then is
// carried out afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/dispatch.h"
#include "engine/xl_access.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "tests/app/engwin_test_util.h"

namespace {

using ewtest::Env;
using ewtest::rec;

// Opens the title index of database number dno; its handle, or -1.
int open_db(int dno) {
  retstru_dlg_dbase_open = xl_dbase_no2dt(dno);
  size_t before = rec().created.size();
  if (fgv_idm_dbase_open() != 0) return -1;
  return rec().created.size() > before ? rec().created.back() : -1;
}

struct OpenCase {
  const char* name;
  int dt;            // catalogue index to open (-2: that of database 1)
  bool refuse;       // the window is not made
  int language;
  int result;        // of fgv_idm_dbase_open
  bool window;       // a title-index window exists afterwards
};

TEST(EngWinSlots, OpeningADatabaseLeavesAListOnlyWithItsWindow) {
  const std::vector<OpenCase> cases = {
      {"database 1", -2, false, 0, 0, true},
      {"nothing chosen", -1, false, 0, -1, false},
      {"index beyond the catalogue", 77, false, 0, -1, false},
      {"window refused", -2, true, 0, -1, false},
      {"language without menus", -2, false, 5, -1, false},
      {"English", -2, false, 1, 0, true},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Env env;
    ASSERT_TRUE(env.ok());
    rec().refuse = c.refuse;
    opciorendszer_language = c.language;
    int lists = Env::lists();
    retstru_dlg_dbase_open = c.dt == -2 ? xl_dbase_no2dt(1) : c.dt;
    EXPECT_EQ(fgv_idm_dbase_open(), c.result);
    EXPECT_EQ(Env::lists(), lists + (c.window ? 1 : 0)) << "a list lives only with its window";
    EXPECT_EQ(rec().windows.size(), c.window ? 1u : 0u);
    if (!c.window) continue;
    auto& [handle, w] = *rec().windows.begin();
    EXPECT_EQ(w.kind, HK_CIMMUTATO);
    EXPECT_EQ(handle, mt_to_handle(w.slot, HK_CIMMUTATO));
    EXPECT_EQ(xl_list_get_dbaseno(w.slot), xl_dbase_no2dt(1));
    EXPECT_EQ(w.proc, &fgv_cimmutato);
    EXPECT_EQ(w.menu, c.language == 1 ? MenuCimmutEn : MenuCimmutHun);
    EXPECT_EQ(std::string(engwin_tag(handle)), "fgv_idm_dbase_open");
    EXPECT_EQ(w.caption.rfind(ewtest::cwi("Jogszabályok - "), 0), 0u) << w.caption;
    EXPECT_NE(w.caption.find(':'), std::string::npos) << w.caption;
  }
}

TEST(EngWinSlots, ClosingTheWindowClosesItsList) {
  Env env;
  ASSERT_TRUE(env.ok());
  int lists = Env::lists();
  int a = open_db(1);
  int b = open_db(2);
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  ASSERT_NE(a, b);
  EXPECT_EQ(Env::lists(), lists + 2);
  int sa = handle_to_mt(a);
  ewtest::fake_destroy(a);
  EXPECT_FALSE(Env::is_open(sa)) << "the slot is free again";
  EXPECT_TRUE(Env::is_open(handle_to_mt(b))) << "the other list stays";
  EXPECT_STREQ(engwin_tag(a), "");
  ewtest::fake_destroy(b);
  EXPECT_EQ(Env::lists(), lists);
  // The freed slot serves the next opening.
  int c = open_db(1);
  ASSERT_NE(c, -1);
  EXPECT_EQ(Env::lists(), lists + 1);
}

struct RowCase {
  const char* name;
  long row;
  bool refuse;   // the law-text window is not made
  bool opened;
};

TEST(EngWinSlots, ARowOpensItsTextInTheWindowOfTheTextsSlot) {
  const std::vector<RowCase> cases = {
      {"first row", 0, false, true},
      {"last row", 21, false, true},
      {"row beyond the list", 9999, false, false},
      {"negative row", -1, false, false},
      {"text window refused", 3, true, false},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Env env;
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    ASSERT_NE(ti, -1);
    int lists = Env::lists();
    rec().refuse = c.refuse;
    EXPECT_EQ(fgv_cimmutato(WM_LST_OPENROW, (unsigned)ti, (unsigned long)c.row), 1);
    rec().refuse = false;
    EXPECT_EQ(Env::lists(), lists + (c.opened ? 1 : 0)) << "no list without its window";
    int text = -1;
    for (auto& [h, w] : rec().windows)
      if (w.kind == HK_JOGSZAB) text = h;
    EXPECT_EQ(text != -1, c.opened);
    if (!c.opened) continue;
    int slot = handle_to_mt(text);
    EXPECT_EQ(rec().windows[text].slot, slot);
    EXPECT_EQ(rec().windows[text].proc, &fgv_jogszab);
    EXPECT_STREQ(engwin_tag(text), "WM_CIMMUT_ENTER");
    EXPECT_GT(xl_text_paracount(slot), 0);
    // The law text closes its own list; the title index stays.
    ewtest::fake_destroy(text);
    EXPECT_FALSE(Env::is_open(slot));
    EXPECT_TRUE(Env::is_open(handle_to_mt(ti)));
  }
}

TEST(EngWinSlots, ClosingALawTextTakesItsSideWindowsAlong) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  int text = winproc_open_row(ti, 0);
  ASSERT_NE(text, -1);
  int slot = handle_to_mt(text);
  struct Side {
    int kind;
    int (*make)(int, int, const char*);
  };
  const Side sides[] = {{HK_ALCIM, EngineCreateAlcimWindow},
                        {HK_TARGYSZO, EngineCreateTargyszoWindow},
                        {HK_LBJLST, EngineCreateLbjLstWindow},
                        {HK_LBJ, EngineCreateLbjWindow}};
  for (const Side& s : sides) {
    int h = mt_to_handle(slot, s.kind);
    EXPECT_EQ(s.make(slot, h, ""), h);
    EXPECT_EQ(rec().windows[h].slot, slot);
  }
  EXPECT_EQ(EngineCreateWMFWindow(slot, mt_to_handle(slot, HK_WMF), 0, "kép", ""),
            mt_to_handle(slot, HK_WMF));
  EXPECT_EQ(rec().windows.size(), 7u);
  ewtest::fake_destroy(text);
  EXPECT_EQ(rec().windows.size(), 1u) << "only the title index is left";
  EXPECT_TRUE(rec().windows.count(ti));
  EXPECT_FALSE(Env::is_open(slot));
}

TEST(EngWinSlots, FindsOpenLawTextsByNameAndDatabase) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  int text = winproc_open_row(ti, 0);
  ASSERT_NE(text, -1);
  std::string name = xl_text_textname(handle_to_mt(text));
  ASSERT_FALSE(name.empty());
  std::string lower = name;
  for (char& ch : lower) ch = (char)tolower((unsigned char)ch);
  int dt1 = xl_dbase_no2dt(1), dt2 = xl_dbase_no2dt(2);
  EXPECT_EQ(is_jogszab(&lower[0], dt1), text);
  EXPECT_EQ(is_jogszab(&lower[0], dt2), -1);
  std::string l2 = lower;
  EXPECT_EQ(searchjogszab(&l2[0], 1), text);
  EXPECT_EQ(l2, name) << "upper-cased in place";
  std::string other = "NINCS.TV";
  EXPECT_EQ(searchjogszab(&other[0], 1), -1);
  EXPECT_EQ(searchjogszab(&l2[0], 2), -1);
  char hex[9];
  TraslateToASCII(hex, 0x1a2bL);
  EXPECT_STREQ(hex, "00001A2B");
}

TEST(EngWinSlots, NothingReachesTheEngineDuringAnEngineOperation) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  int slot = handle_to_mt(ti);
  int lists = Env::lists();
  engwin_pass_begin();
  EXPECT_EQ(engwin_inpass(), 1);
  EXPECT_EQ(fgv_cimmutato(WM_LST_OPENROW, (unsigned)ti, 0), 0);
  EXPECT_EQ(fgv_cimmutato(WM_LST_ACTIVATE, (unsigned)ti, 0), 0);
  EXPECT_EQ(fgv_wintrel(WM_COMMAND, 1501, 0), 0) << "no menu command inside a pass";
  EXPECT_EQ(Env::lists(), lists);
  // The window goes meanwhile: its list is closed once the pass is over.
  ewtest::fake_destroy(ti);
  EXPECT_TRUE(Env::is_open(slot));
  engwin_pass_begin();
  engwin_pass_end();
  EXPECT_TRUE(Env::is_open(slot)) << "still inside the outer pass";
  engwin_pass_end();
  EXPECT_EQ(engwin_inpass(), 0);
  EXPECT_FALSE(Env::is_open(slot));
  EXPECT_EQ(Env::lists(), lists - 1);
}

}  // namespace

namespace {

// The per-database notice file looked for when a title index or a centre
// list opens: the two-digit database number before the name, in the
// database's title-index directory.
TEST(EngWinSlots, DatabaseOpenMessageLooksForTheNumberedFile) {
  Env env;
  ASSERT_TRUE(env.ok());
  int dt = xl_dbase_no2dt(1);
  ASSERT_GE(dt, 0);
  std::string file = std::string(dbaset[dt]->cimdir) + "01cimmut.dll";
  EXPECT_EQ(ShowDatabaseOpenMessage(dt, "cimmut.dll"), 0);
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(ShowDatabaseOpenMessage(dt, "cimmut.dll"), 1);
  EXPECT_EQ(ShowDatabaseOpenMessage(dt, "center.dll"), 0);
  EXPECT_EQ(ShowDatabaseOpenMessage(-1, "cimmut.dll"), 0);
  EXPECT_EQ(ShowDatabaseOpenMessage(DBASEMAX, "cimmut.dll"), 0);
  remove(file.c_str());
}

}  // namespace
