// Row providers of the owner-drawn lists without the GUI: the database rows
// built from the engine's database strings, the database list's headings,
// indents and dates (database 11 under a heading shows database 1's date),
// the issuer rows, and empty columns for rows the engine cannot deliver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/funcreg.h"
#include "common/szotar.h"
#include "dialogs/rowprov.h"
#include "engine/xl_catalog.h"
#include "engine/xl_records.h"
#include "search/xl_lists.h"
#include "search/xl_szotar.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/open_env.h"

namespace {

using xtfix::to_cwi2;

// Takes the two-law sample from laws_db(2) and changes number, name and date only, so these are
// what tells one database's rows from another's. The list tests expect the name built here, such
// as "Adatbázis 11" for number 11.
xtfix::Database small_db(int number, const std::string& date) {
  xtfix::Database db = xtopen::laws_db(2);
  db.number = number;
  db.name = "Adatbázis " + std::to_string(number);
  db.date_text = date;
  return db;
}

struct Env {
  explicit Env(std::vector<xtfix::Database> dbs) : inst(make(std::move(dbs))) {}
  // Static because it runs in the constructor's initializer, before inst exists: inst must be
  // given a finished Installation.
  static xtfix::Installation make(std::vector<xtfix::Database> dbs) {
    xtfix::Installation i;
    i.databases = std::move(dbs);
    return i;
  }
  // Only the given databases take part in the database strings.
  void only(const std::vector<int>& numbers) {
    for (int i = 0; i < DBASEMAX; i++) {
      // Slots with a nonzero check are skipped before dbaset[i] is touched; of the rest, those
      // whose number isn't listed lose their select flag.
      if (xl_dbase_checkdbasecount(i) != 0) continue;
      bool ours = false;
      for (int n : numbers) ours = ours || xl_dbase_dt2no(i) == n;
      if (!ours) dbaset[i]->select = 0;
    }
  }
  xtopen::Installed inst;
};

// Copies the columns into strings, so two rows can be compared as a whole. A null column becomes
// "(null)" and can't pass for an empty one.
std::vector<std::string> row(char** cols, int n) {
  std::vector<std::string> v;
  for (int k = 0; k < n; k++) v.push_back(cols[k] ? cols[k] : "(null)");
  return v;
}

class RowProviders : public ::testing::Test {
 protected:
  void SetUp() override {
    opciorendszer_language = 0;
    // The "product heading" case expects this title. It is set again before each test, which also
    // undoes the long title of LongProductTitleIsCutTo63.
    strcpy(FuncReg.title, "Tavorin Kodrix Plusz");
    e_.reset(new Env({small_db(1, "2010. december 1."), small_db(2, "2011. január 5."),
                      small_db(11, "1999. május 9."), small_db(85, "2012. március 3.")}));
    ASSERT_TRUE(e_->inst.ok()) << e_->inst.error();
    ASSERT_EQ(e_->inst.start(), 0);
    e_->only({1, 2, 11, 85});
    // Slots are looked up once the engine has started, since the rows carry slot indexes and not
    // database numbers. A failed assertion here keeps the test body from running.
    d1 = xl_dbase_no2dt(1);
    d2 = xl_dbase_no2dt(2);
    d11 = xl_dbase_no2dt(11);
    d85 = xl_dbase_no2dt(85);
    ASSERT_TRUE(d1 >= 0 && d2 >= 0 && d11 >= 0 && d85 >= 0);
  }
  // Fills the engine's list directly, without create_dbase_list. The end mark -1 is also the code
  // of the product heading, so dtlist_count has to be set too: {-1, d1} is stored as -1, d1, -1
  // with a count of 2.
  void set_rows(const std::vector<int>& rows) {
    for (size_t k = 0; k < rows.size(); k++) dtlist[k] = rows[k];
    dtlist[rows.size()] = -1;
    dtlist_count = (int)rows.size();
  }
  std::unique_ptr<Env> e_;
  int d1 = -1, d2 = -1, d11 = -1, d85 = -1;
};

TEST_F(RowProviders, DatabaseRowsFromTheEngine) {
  int n = create_dbase_list();
  ASSERT_EQ(n, dtlist_count);
  std::vector<int> got(dtlist, dtlist + n);
  // Databases 1, 2 and 11 come under heading -1 and database 85 under heading -4.
  EXPECT_EQ(got, (std::vector<int>{-1, d1, d2, d11, -4, d85}));
  EXPECT_EQ(-1, dtlist[n]) << "ended by -1";
}

TEST_F(RowProviders, DatabaseListHeadingsIndentsAndDates) {
  const std::string mine = to_cwi2("Saját adatbázisok");
  const std::string plus = to_cwi2("Kodrix Plusz adatbázisok");
  struct Case {
    const char* what;
    std::vector<int> rows;
    long n;
    std::vector<std::string> want;
  };
  // The indent of a row depends on the headings before it: -1 turns it on and -3 leaves it as it
  // was. So d2 after {-1, d1, -3} still gets its tab, while d2 after {-3} alone gets none.
  std::vector<Case> cases = {
      {"product heading", {-1, d1}, 0, {"Tavorin Kodrix Plusz", ""}},
      {"own heading", {-4, d85}, 0, {mine, ""}},
      {"supplement heading", {-2, d2}, 0, {plus, ""}},
      {"Verdanis heading", {-3, d2}, 0, {"Verdanis:", ""}},
      {"no heading: no indent", {d1, d2}, 1, {to_cwi2("Adatbázis 2"), to_cwi2("2011. január 5.")}},
      {"under a heading: indented", {-1, d1, d2}, 2,
       {"\t" + to_cwi2("Adatbázis 2"), to_cwi2("2011. január 5.")}},
      {"under Verdanis only: not indented", {-3, d2}, 1,
       {to_cwi2("Adatbázis 2"), to_cwi2("2011. január 5.")}},
      {"after Verdanis the earlier indent holds", {-1, d1, -3, d2}, 3,
       {"\t" + to_cwi2("Adatbázis 2"), to_cwi2("2011. január 5.")}},
      {"database 11 indented shows database 1's date", {-1, d11}, 1,
       {"\t" + to_cwi2("Adatbázis 11"), to_cwi2("2010. december 1.")}},
      {"database 11 without indent keeps its own date", {d11}, 0,
       {to_cwi2("Adatbázis 11"), to_cwi2("1999. május 9.")}},
      {"row past the list", {d1}, 1, {"", ""}},
      {"negative row", {d1}, -1, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_rows(c.rows);
    EXPECT_EQ(row(dbaseopenfgv(c.n), 2), c.want);
  }
}

TEST_F(RowProviders, LongProductTitleIsCutTo63) {
  // Fills 200 characters and ends them at index 200; row 0 holds heading -1, which shows the
  // title.
  memset(FuncReg.title, 'x', 200);
  FuncReg.title[200] = 0;
  set_rows({-1});
  EXPECT_EQ(std::string(dbaseopenfgv(0)[0]), std::string(63, 'x'));
}

TEST_F(RowProviders, IssuerRowsAndRowsOutsideTheList) {
  ASSERT_GT(xl_jogter_openfgv(d1), 0);
  char want[300];
  // The expected text comes from the engine's own issuer list, so the test holds whatever issuers
  // the sample laws have.
  xl_jogter_str(0, want, sizeof want);
  EXPECT_STREQ(kibocsatofgv(0)[0], want);
  EXPECT_STREQ(kibocsatofgv(100000)[0], "");
  EXPECT_STREQ(kibocsatofgv(-5)[0], "");
  xl_jogter_close();
  // Nothing open: every list gives empty columns.
  EXPECT_EQ(row(szotarfgv(0), 2), (std::vector<std::string>{"", ""}));
  EXPECT_STREQ(jogterfgv(3)[0], "");
  EXPECT_STREQ(tszofgv(0)[0], "");
  EXPECT_EQ(row(topicloadfgv(0), 2), (std::vector<std::string>{"", ""}));
}

TEST(DictionaryRows, WordsInCwi2WithTheirCounts) {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(2));
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  auto at = [](std::uint32_t doc, std::uint32_t pos) {
    xtfix::WordOcc o;
    o.doc = doc;
    o.pos = pos;
    return o;
  };
  xtfix::WordIndex34 ix;
  // The second column counts occurrences: this word has one in document 0 and one in document 1,
  // hence "2" below.
  ix.words.push_back({to_cwi2("adó"), {at(0, 0), at(1, 0)}});
  ix.words.push_back({to_cwi2("szerződés"), {at(1, 2)}});
  ix.words.push_back({to_cwi2("törvény"), {at(0, 1)}});
  std::string err;
  // The index files must be in the database's directory before start().
  ASSERT_TRUE(xtfix::write_words34(ix, in.db().dir, "01teljes", &err)) << err;
  ASSERT_EQ(in.start(), 0);
  int d = xl_dbase_no2dt(1);
  dbaset[d]->type = 53;
  ASSERT_EQ(xl_szotarteljes_open(d), 0);
  // Three words give rows 0 to 2; row 3 is just past the end and row -1 just before the start.
  struct Case {
    long n;
    std::vector<std::string> word;  // szotarfgv's two columns
  } cases[] = {{0, {to_cwi2("adó"), "2"}},
               {1, {to_cwi2("szerződés"), "1"}},
               {2, {to_cwi2("törvény"), "1"}},
               {3, {"", ""}},
               {-1, {"", ""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(row(szotarfgv(c.n), 2), c.word);
    // Both providers read the same open dictionary, so their first columns must agree.
    EXPECT_EQ(std::string(jogterfgv(c.n)[0]), c.word[0]);
  }
  // The open dictionary is shared engine state, and IssuerRowsAndRowsOutsideTheList expects none
  // to be open.
  xl_szotar_close();
}

}  // namespace
