// The installed-database list when its databases and headings fill its
// table to the last entry: the last database is listed. The headings come
// from databases whose origin class changes from one to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"
#include "tests/fixture/fixture.h"
#include "tests/support/open_env.h"

namespace {

xtfix::Database small_db(int number) {
  xtfix::Database db = xtopen::laws_db(1);
  db.number = number;
  db.name = "Adatbázis " + std::to_string(number);
  return db;
}

// Databases whose origin class changes from one to the next (supplements
// 100.. between the main collection's 1-25, the Verdanis 77-79 and the own
// 80-99), and then supplements: more than the table holds.
std::vector<int> numbers() {
  std::vector<int> out;
  int supplement = 100;
  for (int n = 1; n <= 99; n++) {
    if (n > 25 && n < 77) continue;
    out.push_back(supplement++);
    out.push_back(n);
  }
  while (out.size() < 160) out.push_back(supplement++);
  return out;
}

// The databases are offered so that they and their headings (one where
// the class changes from the database offered before) fill the table to
// its last entry; the others are taken out of the choice. The list holds
// every database offered, the last one too.
TEST(DatabaseListTable, FilledToTheLastEntryKeepsTheLastDatabase) {
  const std::vector<int> ours = numbers();
  xtfix::Installation inst;
  for (int n : ours) inst.databases.push_back(small_db(n));
  xtopen::Installed e(inst);
  ASSERT_TRUE(e.ok()) << e.error();
  ASSERT_EQ(e.start(), 0);
  std::vector<int> offered;  // catalogue indexes, in catalogue order
  int entries = 0, last_class = -1;
  for (int i = 0; i < DBASEMAX; i++) {
    if (xl_dbase_checkdbasecount(i) != 0) continue;
    bool mine = std::find(ours.begin(), ours.end(), xl_dbase_dt2no(i)) != ours.end();
    int need = xl_dbase_creator(i) != last_class ? 2 : 1;
    dbaset[i]->select = mine && entries + need <= XL_DBASESTRMAX;
    if (!dbaset[i]->select) continue;
    offered.push_back(i);
    entries += need;
    last_class = xl_dbase_creator(i);
  }
  ASSERT_EQ(entries, XL_DBASESTRMAX) << "the case's databases must fill the table";
  ASSERT_EQ(xl_dbasestr_open(), XL_DBASESTRMAX);
  std::vector<int> listed;
  for (int k = 0; k < XL_DBASESTRMAX; k++) {
    char text[64];
    int code = -1;
    xl_dbasestr_str(k, text, sizeof text, &code);
    if (code >= 0) listed.push_back(code);
  }
  EXPECT_EQ(listed, offered);
  char text[64];
  int code = -99;
  xl_dbasestr_str(XL_DBASESTRMAX - 1, text, sizeof text, &code);
  EXPECT_EQ(code, offered.back()) << "the last entry is the last database offered";
  EXPECT_EQ(std::string(text), "    " + std::string(xl_dbase_name(offered.back())));
  xl_dbasestr_close();
}

}  // namespace
