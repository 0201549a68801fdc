// Tests of hit lists over several databases: a topic run in every chosen
// database (all, an explicit list, databases without an index left out,
// the criteria echo, line numbers and order, the saved selections the lines
// point to and the centre list opened on them), issuers and area-of-law
// words kept per database, the exclude flag, a failing database, and the
// connected-documents variant with the paths it hands back. Database files
// come from the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_dbase_topic.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topic.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

using xtfix::to_cwi2;

xtfix::WordOcc at(std::uint32_t doc) {
  xtfix::WordOcc o;
  o.doc = doc;
  return o;
}

// Databases 1 to 5 of four laws each. "adó" is in documents 0 and 2 of
// database 1, 1 of database 2, 3 of database 4 and 0 of database 5;
// database 3 has no full-text index.
const std::vector<std::vector<std::uint32_t>> kHits = {{0, 2}, {1}, {}, {3}, {0}};

class HitLists : public ::testing::Test {
 protected:
  struct Db {
    int number;
    bool select;
    std::vector<std::uint32_t> hits;   // documents holding "adó"
    bool index;                        // full-text word index written
  };
  virtual std::vector<Db> databases() {
    std::vector<Db> v;
    for (int n = 1; n <= 5; n++) v.push_back({n, true, kHits[n - 1], n != 3});
    return v;
  }
  void SetUp() override {
    xtfix::Installation inst;
    std::vector<Db> dbs = databases();
    for (const Db& d : dbs) {
      xtfix::Database db = xtopen::laws_db(4);
      db.number = d.number;
      db.name = "Jog" + std::to_string(d.number);
      db.short_name = "J" + std::to_string(d.number);
      db.select = d.select;
      inst.databases.push_back(db);
    }
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    for (size_t k = 0; k < dbs.size(); k++) {
      if (!dbs[k].index) continue;
      xtfix::WordIndex34 ix;
      xtfix::IndexWord w{to_cwi2("adó"), {}};
      for (std::uint32_t d : dbs[k].hits) w.occ.push_back(at(d));
      if (w.occ.empty()) w.occ.push_back(at(0));  // the word list needs an entry
      ix.words.push_back(w);
      ix.words.push_back({to_cwi2("zzz"), {at(1)}});
      std::string err;
      char base[16];
      snprintf(base, sizeof base, "%.2dteljes", dbs[k].number);
      ASSERT_TRUE(xtfix::write_words34(ix, in_->db(k).dir, base, &err)) << err;
    }
    ASSERT_EQ(in_->start(), 0);
    topic_ = new beallitstru;
    xl_topic_torol(topic_);
  }
  void TearDown() override {
    delete topic_;
    in_.reset();
  }
  void words(const wchar_t* w) {
    wchar_t g[XL_TOPIC_WIDE] = {0};
    wcsncpy(g, w, XL_TOPIC_WIDE - 1);
    memcpy(topic_->teljes[topic_->teljesszam], g, sizeof g);
    topic_->teljesmode[topic_->teljesszam] = 4;
    topic_->teljesszam++;
  }
  int dt(int n) { return xl_dbase_no2dt(n); }
  std::string wdir() { return in_->written().write_dir; }

  struct Line {
    int number = 0, db = 0;
    std::string dir, file, name;
  };
  // The lines of a hit list's centre file after its header.
  std::vector<Line> parse(const std::string& text, std::string* header) {
    std::vector<Line> out;
    std::regex re("1\\.(\\d+) SZUKITES (\\d\\d), (\\d\\d)cimmut\\.mn1, (\\w+)\\\\(\\w+)\\.s(\\d\\d) # @l150~@G2~(.*)");
    size_t p = 0;
    bool first = true;
    while (p < text.size()) {
      size_t e = text.find("\r\n", p);
      if (e == std::string::npos) e = text.size();
      std::string l = text.substr(p, e - p);
      p = e + 2;
      if (first) {
        *header = l;
        first = false;
        continue;
      }
      std::smatch m;
      EXPECT_TRUE(std::regex_match(l, m, re)) << l;
      if (m.empty()) continue;
      Line x;
      x.number = std::stoi(m[1]);
      x.db = std::stoi(m[2]);
      EXPECT_EQ(m[2], m[3]);
      EXPECT_EQ(m[2], m[6]);
      x.dir = m[4];
      x.file = m[5];
      x.name = m[7];
      out.push_back(x);
    }
    return out;
  }
  // Visible title count of the saved selection a line points to, opened
  // through the centre list `slot` at row `row`.
  long opened_count(int slot, long row) {
    int t = xl_center_openline(slot, row, nullptr);
    if (t < 0) return -1;
    long n = xl_cimmut_paracount(t);
    xl_list_close(t);
    return n;
  }

  std::unique_ptr<xtopen::Installed> in_;
  beallitstru* topic_ = nullptr;
};

const std::string kAll = "valamennyi adatb\xa0zisban.";

TEST_F(HitLists, TopicOverDatabases) {
  words(L"Adó");
  struct Case {
    const char* what;
    std::vector<int> numbers;      // database numbers of the list; empty: all
    std::vector<int> lines;        // database numbers of the lines, in order
    std::string scope;             // end of the header
  } cases[] = {
      {"all databases", {}, {1, 2, 4, 5}, kAll},
      {"explicit list in its order, database 3 has no index", {5, 2, 3, 1},
       {5, 2, 1},
       "csak @G4~Jog5@G0~, @G4~Jog2@G0~, @G4~Jog1@G0~,  adatb\xa0zisban."},
  };
  for (const Case& c : cases) {
    std::vector<int> list;
    for (int n : c.numbers) list.push_back(dt(n));
    list.push_back(-1);
    int slot = xl_dbase_topic(topic_, c.numbers.empty() ? nullptr : list.data(), 0, 0, 0, nullptr);
    ASSERT_GE(slot, 0) << c.what;
    liststru* l = xl_list_rec(slot);
    EXPECT_EQ(l->kind, XL_LIST_CENTER) << c.what;
    std::string header;
    std::vector<Line> got = parse(xttest::file_text(l->src[XL_SRC_TEXT]), &header);
    EXPECT_EQ(header, "1 FEJLEC # @G2~@l100~Tal\xa0lati lista: @F0~@G0~  sz\x94vegr\x82szlet a joganyagban: "
                      "@G4~\"Ad\xa2\"@G0~ @F0~@G0~  keres\x82se " + c.scope)
        << c.what;
    ASSERT_EQ(got.size(), c.lines.size()) << c.what;
    for (size_t k = 0; k < got.size(); k++) {
      EXPECT_EQ(got[k].number, (int)k + 1) << c.what;
      EXPECT_EQ(got[k].db, c.lines[k]) << c.what;
      EXPECT_EQ(got[k].name, "Jog" + std::to_string(c.lines[k])) << c.what;
      EXPECT_EQ(got[k].dir + "\\", std::string(l->centerdir).substr(wdir().size())) << c.what;
      // The line's saved selection holds the database's hit titles.
      EXPECT_EQ(opened_count(slot, (long)k + 1), (long)kHits[c.lines[k] - 1].size()) << c.what << " " << k;
    }
    // Closing the centre list removes the saved selections and their directory.
    std::string dir = l->centerdir;
    dir.back() = '/';
    xl_center_close(slot);
    EXPECT_TRUE(xttest::list_dir(dir).empty()) << c.what;
  }
}

// The title list opened from a hit list's line takes the hit list's topic,
// as the application gives it for hit marking: its texts then show and
// find the words.
TEST_F(HitLists, LineOpensWithTheHitListsTopic) {
  words(L"Adó");
  int slot = xl_dbase_topic(topic_, nullptr, 0, 0, 0, nullptr);
  ASSERT_GE(slot, 0);
  ASSERT_EQ(xl_find_settopic(slot, topic_), 0);
  for (long row = 1; row <= 4; row++) {
    int t = xl_center_openline(slot, row, nullptr);
    ASSERT_GE(t, 0) << row;
    EXPECT_EQ(xl_find_istopic(t), 1) << row;
    // The record is packed: its members are copied out before they are read.
    std::unique_ptr<beallitstru> got(new beallitstru);
    ASSERT_EQ(xl_find_gettopic(t, got.get()), 0);
    int count = got->teljesszam, mode = got->teljesmode[0];
    wchar_t w[XL_TOPIC_WIDE];
    memcpy(w, got->teljes[0], sizeof w);
    w[XL_TOPIC_WIDE - 1] = 0;
    EXPECT_EQ(count, 1) << row;
    EXPECT_EQ(std::wstring(w), L"Adó") << row;
    EXPECT_EQ(mode, 4) << row;
    xl_list_close(t);
  }
  xl_center_close(slot);
}

TEST_F(HitLists, NothingKeptFailuresAndExclude) {
  // A word no database holds: no list.
  words(L"rendelet");
  EXPECT_EQ(xl_dbase_topic(topic_, nullptr, 0, 0, 0, nullptr), -1);
  // The same with the exclude flag: every title of every searched database.
  int slot = xl_dbase_topic(topic_, nullptr, 1, 0, 0, nullptr);
  ASSERT_GE(slot, 0);
  for (long row = 1; row <= 4; row++) EXPECT_EQ(opened_count(slot, row), 4) << row;
  xl_center_close(slot);
  // A damaged index in database 2 ends the run with its code; no list is
  // left open.
  xl_topic_torol(topic_);
  words(L"adó");
  ASSERT_EQ(remove((in_->db(1).dir + "02teljes.beg").c_str()), 0);
  int used = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) used += xl_list_rec(s)->kind != 0;
  int r = xl_dbase_topic(topic_, nullptr, 0, 0, 0, nullptr);
  EXPECT_LT(r, -1);
  EXPECT_EQ(xl_list_get_mt(), -1);
  int after = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) after += xl_list_rec(s)->kind != 0;
  EXPECT_EQ(after, used);
  // The same failure in an online database is passed over.
  dbaset[dt(2)]->online = 1;
  slot = xl_dbase_topic(topic_, nullptr, 0, 0, 0, nullptr);
  ASSERT_GE(slot, 0);
  std::string header;
  std::vector<Line> got = parse(xttest::file_text(xl_list_rec(slot)->src[XL_SRC_TEXT]), &header);
  std::vector<int> dbs;
  for (const Line& x : got) dbs.push_back(x.db);
  EXPECT_EQ(dbs, (std::vector<int>{1, 4, 5}));
  xl_center_close(slot);
  dbaset[dt(2)]->online = 0;
  // Nothing searchable (-26) in a word index: every database is passed
  // over, so no list instead of the code.
  xl_topic_torol(topic_);
  words(L"...");
  EXPECT_EQ(xl_dbase_topic(topic_, nullptr, 0, 0, 0, nullptr), -1);
  // Bad arguments.
  EXPECT_EQ(xl_dbase_topic(nullptr, nullptr, 0, 0, 0, nullptr), -1);
}

TEST_F(HitLists, IssuersAndAreaWordsStayWithTheirDatabase) {
  // Years for everyone, issuer "Törvény" (kind T) chosen in database 2 only:
  // database 2 is narrowed by both, the others by the years alone.
  topic_->evtol[0] = 2000;
  topic_->evig[0] = 2020;
  topic_->evszam = 1;
  std::string n = to_cwi2("Törvények");
  strncpy(topic_->kibnev[0][0], n.c_str(), XL_TOPIC_ISSUERNAME - 1);
  topic_->kibtipus[0][0] = 'T';
  topic_->kibdb[0] = dt(2);
  const wchar_t shown[] = L"Törvények";
  memcpy(topic_->kibszoveg[0], shown, sizeof shown);
  topic_->kibszam = 1;
  int list[] = {dt(1), dt(2), -1};
  int slot = xl_dbase_topic(topic_, list, 0, 0, 0, nullptr);
  ASSERT_GE(slot, 0);
  std::string header;
  std::vector<Line> got = parse(xttest::file_text(xl_list_rec(slot)->src[XL_SRC_TEXT]), &header);
  EXPECT_NE(header.find("megjelen\x82s \x82ve: @G4~2000-2020@G0~ @F0~@G0~  \x82s kibocs\xa0t\xa2: "
                        "Jog2 adatb\xa0zisban @G4~T\x94rv\x82nyek@G0~ "),
            std::string::npos)
      << header;
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].db, 1);
  EXPECT_EQ(got[1].db, 2);
  xl_center_close(slot);

  // Issuers of another database alone: that database is not searched.
  topic_->evszam = 0;
  topic_->evtol[0] = -1;
  int only1[] = {dt(1), -1};
  EXPECT_EQ(xl_dbase_topic(topic_, only1, 0, 0, 0, nullptr), -1);

  // An area-of-law word of a database whose keyword dictionary is empty
  // (type 80 without 01tszo.dix) is dropped, and with it the search.
  xl_topic_torol(topic_);
  const wchar_t area[] = L"adó";
  memcpy(topic_->tszo[0], area, sizeof area);
  topic_->tszodb[0] = dt(1);
  topic_->tszoszam = 1;
  dbaset[dt(1)]->type = 80;
  EXPECT_EQ(xl_dbase_topic(topic_, only1, 0, 0, 0, nullptr), -1);
}

TEST_F(HitLists, ConnectedDocumentsHandsBackThePaths) {
  char path[XL_PATHMAX + 1] = "x", dir[XL_PATHMAX + 1] = "x";
  // No database has a cross-reference index: every narrowing fails and the
  // first failure ends the run.
  int r = xl_dbase_ctrlg("A10T0001.TV", "", nullptr, nullptr, 0, 0, nullptr, path, dir);
  EXPECT_LT(r, 0);
  EXPECT_STREQ(path, "");
  EXPECT_STREQ(dir, "");
  // With no database to search the hit list is only its header.
  int none[] = {dt(3), -1};
  r = xl_dbase_ctrlg("A10T0001.TV", "", nullptr, none, 0, 0, nullptr, path, dir);
  EXPECT_EQ(r, 0);
  ASSERT_NE(path[0], 0);
  EXPECT_EQ(xttest::file_text(path), "1 FEJLEC # @G2~Tal\xa0lati lista: \"\"\r\n");
  EXPECT_EQ(std::string(dir).compare(0, wdir().size(), wdir()), 0);
  EXPECT_EQ(dir[strlen(dir) - 1], '\\');
  EXPECT_EQ(xl_dbase_ctrlg(nullptr, "", nullptr, none, 0, 0, nullptr, path, dir), -1);
  // Failures of online databases are passed over: the list is written and
  // the result is that of the last narrowing.
  for (int n : {1, 2, 4, 5}) dbaset[dt(n)]->online = 1;
  path[0] = 0;
  r = xl_dbase_ctrlg("A10T0001.TV", "3", nullptr, nullptr, 0, 0, nullptr, path, nullptr);
  EXPECT_EQ(r, -2);
  ASSERT_NE(path[0], 0);
  EXPECT_EQ(xttest::file_text(path), "1 FEJLEC # @G2~Tal\xa0lati lista: \"\"\r\n");
}

// Database 66 stands for the parts 60 to 65 that exist (all databases) or
// 60 to 62 (an explicit list); the parts themselves are not offered.
class CombinedDatabase : public HitLists {
 protected:
  std::vector<Db> databases() override {
    return {{1, true, {0}, true},   {60, false, {0}, true}, {61, false, {1}, true},
            {63, false, {2}, true}, {66, true, {}, false}};
  }
};

TEST_F(CombinedDatabase, StandsForItsParts) {
  words(L"adó");
  struct Case {
    const char* what;
    std::vector<int> numbers;
    std::vector<int> lines;
    std::string scope;
  } cases[] = {
      {"all databases", {}, {1, 60, 61, 63}, kAll},
      {"explicit list", {66}, {60, 61}, "csak @G4~Jog60@G0~, @G4~Jog61@G0~,  adatb\xa0zisban."},
  };
  for (const Case& c : cases) {
    std::vector<int> list;
    for (int n : c.numbers) list.push_back(dt(n));
    list.push_back(-1);
    int slot = xl_dbase_topic(topic_, c.numbers.empty() ? nullptr : list.data(), 0, 0, 0, nullptr);
    ASSERT_GE(slot, 0) << c.what;
    std::string header;
    std::vector<Line> got = parse(xttest::file_text(xl_list_rec(slot)->src[XL_SRC_TEXT]), &header);
    std::vector<int> dbs;
    for (const Line& x : got) dbs.push_back(x.db);
    EXPECT_EQ(dbs, c.lines) << c.what;
    EXPECT_TRUE(header.size() >= c.scope.size() &&
                header.compare(header.size() - c.scope.size(), c.scope.size(), c.scope) == 0)
        << header;
    xl_center_close(slot);
  }
}

}  // namespace
