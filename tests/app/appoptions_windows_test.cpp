// Tests of the favourites and the saved windows on the sample installation:
// adding the active law text twice removes it again, removing the first of
// three favourites renumbers the others' menu items, a full table refuses
// more; the windows of a run are recorded as type/dno/fn/title keys and the
// title indexes come back from their export files, which are removed with
// their directory; a settings file naming another file never gets it
// deleted; the combined include command reopens the open law texts, a
// single one only outside the full program. The window calls are the
// recorders of engwin_test_util.h.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/appoptions.h"
#include "common/inifile.h"
#include "common/bookmark.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_timestate.h"
#include "tests/app/app_test_util.h"
#include "tests/app/engwin_test_util.h"

namespace {

using ewtest::Env;
using ewtest::open_db;
using ewtest::rec;

// Opens row `row` of the title index `ti` as a law text; its handle or -1.
int open_text(int ti, int row) {
  fgv_cimmutato(WM_LST_OPENROW, (unsigned)ti, (unsigned long)row);
  return rec().active != ti && rec().windows.count(rec().active) ? rec().active : -1;
}

int menu_items_now() {
  // Net items per command id after every append and delete.
  int n = 0;
  for (auto& m : rec().menu)
    if (m.command >= KEDVENC_MENU_BASE && m.command < KEDVENC_MENU_BASE + 99) n += m.removed ? -1 : 1;
  return n;
}

TEST(Favourites, AddRemoveAndRenumber) {
  Env env;
  ASSERT_TRUE(env.ok());
  kedvenc_clear();
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  int t[3];
  for (int i = 0; i < 3; i++) {
    rec().active = ti;
    t[i] = open_text(ti, i);
    ASSERT_NE(t[i], -1);
    rec().active = t[i];
    EXPECT_EQ(fgv_idm_kedvenc_hozzad(), 0);
  }
  ASSERT_EQ(Kedvencek[3].dno, -1);
  EXPECT_EQ(menu_items_now(), 3);
  std::string second = Kedvencek[1].filename, third = Kedvencek[2].filename;
  EXPECT_EQ(Kedvencek[0].dno, 1);
  EXPECT_STREQ(Kedvencek[0].filename, xl_text_textname(handle_to_mt(t[0])));

  // The title index is no law text: nothing happens.
  rec().active = ti;
  fgv_idm_kedvenc_hozzad();
  EXPECT_EQ(Kedvencek[3].dno, -1);

  // Adding the first again removes it; the others move up and keep menu
  // items numbered by their new places.
  rec().menu.clear();
  rec().active = t[0];
  fgv_idm_kedvenc_hozzad();
  EXPECT_EQ(Kedvencek[0].filename, second);
  EXPECT_EQ(Kedvencek[1].filename, third);
  EXPECT_EQ(Kedvencek[2].dno, -1);
  std::vector<int> appended;
  for (auto& m : rec().menu)
    if (!m.removed) appended.push_back(m.command);
  EXPECT_EQ(appended, (std::vector<int>{KEDVENC_MENU_BASE, KEDVENC_MENU_BASE + 1}));
  EXPECT_EQ(menu_items_now(), -1);  // three taken down, two put back

  // A full table refuses silently.
  for (int i = 0; i < KEDVENC_ROWS - 1; i++) Kedvencek[i] = {1, "X", "x"};
  Kedvencek[KEDVENC_ROWS - 1].dno = -1;
  rec().active = t[1];
  fgv_idm_kedvenc_hozzad();
  EXPECT_EQ(Kedvencek[KEDVENC_ROWS - 1].dno, -1);
  kedvenc_clear();
  EXPECT_EQ(fgv_idm_kedvenc_ugras(-1), 0);
  EXPECT_EQ(fgv_idm_kedvenc_ugras(5), 0);  // beyond the end of the table
}

TEST(SavedWindows, SaveAndRestoreTitleIndexes) {
  Env env;
  ASSERT_TRUE(env.ok());
  ini_clear();
  int a = open_db(1), b = open_db(2);
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  rec().active = a;
  int text = open_text(a, 0);
  ASSERT_NE(text, -1);
  EXPECT_EQ(saveopenedwindows(), 0);
  auto get = [](const char* key) {
    char buf[4096];
    ReadIniFile("Ablakok", key, "", buf, sizeof buf);
    return std::string(buf);
  };
  EXPECT_EQ(get("type0"), "1");
  EXPECT_EQ(get("type1"), "1");
  EXPECT_EQ(get("type2"), "3");
  EXPECT_EQ(get("type3"), "-1");
  EXPECT_EQ(get("dno0"), "1");
  EXPECT_EQ(get("dno1"), "2");
  EXPECT_EQ(get("fn2"), xl_text_textname(handle_to_mt(text)));
  std::string opt = std::string(gettmpdir()) + "opt/";
  std::string fn0 = get("fn0");
  EXPECT_EQ(fn0.compare(0, opt.size(), opt), 0);
  EXPECT_TRUE(file_exists(fn0));

  ewtest::fake_destroy_all();
  rec().created.clear();
  EXPECT_EQ(restoresavedwindows(), 0);
  int titles = 0;
  for (auto& [h, w] : rec().windows)
    if (w.kind == HK_CIMMUTATO) titles++;
  EXPECT_EQ(titles, 2);
  EXPECT_FALSE(file_exists(fn0));
  EXPECT_FALSE(file_exists(opt));
  ini_clear();
}

TEST(SavedWindows, ASettingsFileCannotNameAFileToDelete) {
  Env env;
  ASSERT_TRUE(env.ok());
  TempDir tmp;
  std::string victim = tmp.file("keep.tvk");
  write_file(victim, "# topic=1\r\n# 1\r\n# x\r\n");
  ini_clear();
  WriteIniFileInt("Ablakok", "type0", 1);
  WriteIniFileInt("Ablakok", "dno0", 1);
  WriteIniFile("Ablakok", "fn0", victim.c_str());
  EXPECT_EQ(restoresavedwindows(), 0);
  EXPECT_TRUE(file_exists(victim));
  ini_clear();
}

}  // namespace

namespace {

// The combined include command reopens the open law texts, whose
// paragraphs may then be numbered otherwise: their bookmarks go, those of
// the windows it does not reopen stay.
TEST(IncludeReload, ReopenedTextsLoseTheirBookmarks) {
  Env env;
  ASSERT_TRUE(env.ok());
  initbookmark();
  int a = open_db(1);
  ASSERT_NE(a, -1);
  rec().active = a;
  int text = open_text(a, 0);
  ASSERT_NE(text, -1);
  ASSERT_EQ(addbookmark(text, 3), 0);
  ASSERT_EQ(addbookmark(a, 2), 0);
  ASSERT_EQ(isbookmark(text, 3), 1);
  EXPECT_EQ(opcio_mindenjogszab_ujratolt(), 0);
  EXPECT_EQ(isbookmark(text, 3), 0) << "the reopened text's bookmark";
  EXPECT_EQ(isbookmark(a, 2), 1) << "the title index was not reopened";
  initbookmark();
}

// The include commands after their dialogs: the combined one always reopens
// the open law texts; a single one (as the older include dialogs feed them)
// only outside the full legal-database program.
TEST(IncludeReload, CombinedCommandReopensSingleOnesOnlyOutsideTheFullProgram) {
  struct C {
    const char* what;
    int progtype;
    int (*command)();
    bool reopened;
  } cases[] = {
      {"combined", 100, fgv_idm_opcio_ujinclude, true},
      {"single, full program", 100, fgv_idm_opcio_include, false},
      {"single, other program", 1, fgv_idm_opcio_include, true},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.what);
    Env env;
    ASSERT_TRUE(env.ok());
    FuncReg.progtype = c.progtype;
    initbookmark();
    int a = open_db(1);
    ASSERT_NE(a, -1);
    rec().active = a;
    int text = open_text(a, 0);
    ASSERT_NE(text, -1);
    ASSERT_EQ(addbookmark(text, 3), 0);
    retstru_dlg_opcio_include = opcioinclude_radio;
    retstru_dlg_opcio_ujinclude = {opcioinclude_radio,        opcioinclude_dontvenyradio,
                                   opcioinclude_dontvenyevtol, opcioinclude_dontvenyevig,
                                   opcioinclude_apehradio,     opcioinclude_versenyradio,
                                   opcioinclude_bhradio,       opcioinclude_ebhradio,
                                   opcioinclude_szkradio,      opcioinclude_kommradio,
                                   opcioinclude_indokolradio};
    EXPECT_EQ(c.command(), 0);
    EXPECT_EQ(isbookmark(text, 3), c.reopened ? 0 : 1);
    initbookmark();
  }
}

}  // namespace
