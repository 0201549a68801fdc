// Tests of the database items of the menus: on the sample installation
// (databases 1 "Jogszabályok", 2 "Határozatok" and 3 "NAGY") the full program gets a
// reopen item and two jump items per database at their menu places and
// loses the placeholder; other program types get nothing; an unselected
// database and one without a short name are left out; database numbers 40,
// 66 and 99 get only the reopen item.
#include <gtest/gtest.h>

#include "tests/app/engwin_test_util.h"

namespace {

using ewtest::MenuCall;
using ewtest::rec;

// A database expected in the menus: short name, number, jump items.
struct Item {
  const char* name;
  int dno;
  bool jumps;
};

struct MenuCase {
  const char* name;
  const char* sed;  // sed program applied to database.ini ("" none)
  int renumber;     // new number of database 2 (0 none)
  int progtype;
  std::vector<Item> want;  // empty: no menu call at all
};

const std::vector<int> kUjra = {3, 17}, kCtrlU = {3, 18}, kKeres = {6, 0};

// The menu calls for the items, with their catalogue indexes, and the
// removal of the placeholder.
std::vector<MenuCall> calls(const std::vector<Item>& want) {
  std::vector<MenuCall> v;
  if (want.empty()) return v;
  for (const Item& it : want) {
    int k = xl_dbase_no2dt(it.dno);
    v.push_back({kUjra, ewtest::cwi(it.name), 1501 + k, false});
    if (it.jumps) {
      v.push_back({kCtrlU, ewtest::cwi(it.name), 1701 + k, false});
      v.push_back({kKeres, ewtest::cwi(it.name), 1601 + k, false});
    }
  }
  v.push_back({kUjra, "", 1500, true});
  return v;
}

std::string show(const std::vector<MenuCall>& v) {
  std::string s;
  for (const MenuCall& m : v) {
    s += m.removed ? "remove " : "add ";
    for (int p : m.path) s += std::to_string(p) + ".";
    char shown[256];
    apptext_display(m.text.c_str(), shown, sizeof shown);
    s += " " + std::string(shown) + " " + std::to_string(m.command) + "\n";
  }
  return s;
}

TEST(EngWinMenu, DatabaseItemsByCatalogueAndProgramType) {
  const std::vector<MenuCase> cases = {
      {"full program", "", 0, 100,
       {{"Jogszabályok", 1, true}, {"Határozatok", 2, true}, {"NAGY", 3, true}, {"EU jogszabályok", 50, true}, {"EU fordítás", 53, true}, {"Saját", 80, true}}},
      {"other program type", "", 0, 101, {}},
      {"unselected database left out", "/^DATABASENO = 2/,$ s/^SELECT = YES/SELECT = NO/", 0, 100,
       {{"Jogszabályok", 1, true}}},
      {"no short name", "/^DATABASENO = 2/,$ s/^DATABASESHORTNAME = .*/DATABASESHORTNAME =\\r/",
       0, 100, {{"Jogszabályok", 1, true}}},
      {"database 40 has no jump items", "", 40, 100,
       {{"Jogszabályok", 1, true}, {"Határozatok", 40, false}, {"NAGY", 3, true}, {"EU jogszabályok", 50, true}, {"EU fordítás", 53, true}, {"Saját", 80, true}}},
      {"database 66 has no jump items", "", 66, 100,
       {{"Jogszabályok", 1, true}, {"Határozatok", 66, false}, {"NAGY", 3, true}, {"EU jogszabályok", 50, true}, {"EU fordítás", 53, true}, {"Saját", 80, true}}},
      {"database 99 has no jump items", "", 99, 100,
       {{"Jogszabályok", 1, true}, {"Határozatok", 99, false}, {"Saját", 80, true}}},
      {"database 41 has jump items", "", 41, 100,
       {{"Jogszabályok", 1, true}, {"Határozatok", 41, true}, {"NAGY", 3, true}, {"EU jogszabályok", 50, true}, {"EU fordítás", 53, true}, {"Saját", 80, true}}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    ewtest::Env env(c.sed, c.renumber);
    ASSERT_TRUE(env.ok());
    FuncReg.progtype = (int16_t)c.progtype;
    int added = AddDbasesToMenu();
    EXPECT_EQ(show(rec().menu), show(calls(c.want)));
    EXPECT_EQ(added, (int)c.want.size());
  }
}

// A menu command of a database item reaches the opener through the
// dispatcher's range and opens that database's title index.
TEST(EngWinMenu, ReopenItemOpensTheTitleIndexOfItsDatabase) {
  ewtest::Env env;
  ASSERT_TRUE(env.ok());
  for (int k = 0; k < 2; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(fgv_idm_cimmutato_ujra(k), 0);
    EXPECT_EQ(opciorendszer_lastdatabase_dt, k);
    EXPECT_EQ(opciorendszer_lastdatabase_no, xl_dbase_dt2no(k));
    ASSERT_FALSE(rec().created.empty());
    int h = rec().created.back();
    EXPECT_EQ(handle_to_tipus(h), HK_CIMMUTATO);
    EXPECT_EQ(xl_list_get_dbaseno(handle_to_mt(h)), k);
  }
}

}  // namespace
