// Tests of search topics: clearing and copying the record, narrowing a title
// index by year ranges and issuers (from every title, from another list's
// visible titles, with the exclude flag), the captions and the topic copy
// the list keeps, narrowing a narrowed list again past a byte of hidden
// titles, undoing a narrowing, and the saved-topic list: building it
// from the system selection list or the saved selections of both
// directories, reading it through its list family, deleting a topic's
// files and damaged or hostile files. Database files come from the fixture
// writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topic.h"
#include "search/xl_topiclist.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_topics.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

bool exists(const std::string& p) {
  std::string b;
  return xttest::read_file(p, &b);
}

struct Law {
  int year;
  const char* ext;  // issuer extension: TV row 0, KR row 1, OV row 2
};
const Law kLaws[] = {{1995, "TV"}, {1998, "KR"}, {2001, "TV"}, {2004, "KR"},
                     {2004, "TV"}, {2007, "OV"}, {2010, "KR"}, {2010, "TV"}};
const int kTitles = 8;

xtfix::Database make_db() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  db.areas.push_back({2, 0, "KR", "Kormányrendelet", "Rendeletek"});
  db.areas.push_back({3, 0, "OV", "Országgyűlési", "Határozatok"});
  for (int k = 0; k < kTitles; k++) {
    xtfix::Document d;
    d.file_name = xtfix::make_file_name(kLaws[k].year, kLaws[k].ext[0], k + 1, kLaws[k].ext);
    d.title = "Jogszabály " + std::to_string(k) + " ";
    d.paragraphs.push_back({"Szöveg " + std::to_string(k)});
    db.documents.push_back(d);
  }
  return db;
}

// The database with one law of each year given, in that order.
xtfix::Database laws_of_years(const std::vector<int>& year_of) {
  xtfix::Database db = make_db();
  db.documents.clear();
  for (size_t k = 0; k < year_of.size(); k++) {
    xtfix::Document d;
    d.file_name = xtfix::make_file_name(year_of[k], 'T', (int)k + 1, "TV");
    d.title = "Jogszabály " + std::to_string(k) + " ";
    d.paragraphs.push_back({"Szöveg"});
    db.documents.push_back(d);
  }
  return db;
}

struct Env {
  xtopen::Installed in;
  int list = -1;
  Env() : in(inst()) {}
  static xtfix::Installation inst() {
    xtfix::Installation i;
    i.databases.push_back(make_db());
    return i;
  }
  bool open() {
    if (!in.ok() || in.start() != 0) return false;
    list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    return list >= 0;
  }
};

// Written title numbers of the visible lines (by their numbers, 1-based).
std::vector<int> visible(int list) {
  std::vector<int> out;
  long n = xl_cimmut_paracount(list);
  for (long v = 0; v < n; v++) {
    int year = 0, kind = 0, order = 0;
    long number = 0;
    char ext[8];
    xl_cimmut_nummer(list, v, &year, &number, ext, &kind, &order);
    out.push_back((int)number - 1);
  }
  return out;
}

void issuer(beallitstru* t, const char* name, char kind, const char* name2 = "", char kind2 = 0) {
  int e = t->kibszam++;
  std::string n = xtfix::to_cwi2(name), n2 = xtfix::to_cwi2(name2);
  strncpy(t->kibnev[e][0], n.c_str(), XL_TOPIC_ISSUERNAME - 1);
  strncpy(t->kibnev[e][1], n2.c_str(), XL_TOPIC_ISSUERNAME - 1);
  t->kibtipus[e][0] = kind;
  t->kibtipus[e][1] = kind2;
}

void years(beallitstru* t, int from, int to) {
  t->evtol[t->evszam] = from;
  t->evig[t->evszam] = to;
  t->evszam++;
}

TEST(Topic, ClearAndCopy) {
  beallitstru* a = new beallitstru;
  beallitstru* b = new beallitstru;
  memset(a, 0x5A, sizeof *a);
  ASSERT_EQ(xl_topic_torol(a), 0);
  for (int k = 0; k < XL_TOPIC_YEARS; k++) EXPECT_EQ((int)a->evtol[k], -1);
  EXPECT_EQ((int)a->evszam, 0);
  EXPECT_EQ(a->kibnev[254][1][255], 0);
  wchar_t last[XL_TOPIC_WIDE];
  memcpy(last, a->teljes[15], sizeof last);  // the packed record is read through a copy
  EXPECT_EQ(last[256], 0);
  years(a, 2000, 2004);
  issuer(a, "Törvények", 'T');
  memset(b, 0, sizeof *b);
  ASSERT_EQ(xl_topic_masol(b, a), 0);
  EXPECT_EQ(memcmp(a, b, sizeof *a), 0);
  EXPECT_EQ(xl_topic_torol(nullptr), -1);
  EXPECT_EQ(xl_topic_masol(nullptr, a), -1);
  delete a;
  delete b;
}

TEST(Topic, NarrowsByYearsAndIssuers) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> ranges;
    std::vector<std::pair<const char*, char>> issuers;
    int exclude;
    std::vector<int> expect;
  } cases[] = {
      {"nothing", {}, {}, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"one range", {{2001, 2004}}, {}, 0, {2, 3, 4}},
      {"one year", {{2010, 2010}}, {}, 0, {6, 7}},
      {"two ranges are alternatives", {{1995, 1995}, {2007, 2007}}, {}, 0, {0, 5}},
      {"no year in range", {{1960, 1970}}, {}, 0, {}},
      {"one issuer", {}, {{"Törvények", 'T'}}, 0, {0, 2, 4, 7}},
      {"issuer names fold case", {}, {{"RENDELETEK", 'K'}}, 0, {1, 3, 6}},
      {"kind letter must agree", {}, {{"Rendeletek", 'T'}}, 0, {}},
      {"two issuers", {}, {{"Rendeletek", 'K'}, {"Határozatok", 'O'}}, 0, {1, 3, 5, 6}},
      {"unknown issuer", {}, {{"Nincs ilyen", 'T'}}, 0, {}},
      {"year and issuer both", {{2004, 2010}}, {{"Törvények", 'T'}}, 0, {4, 7}},
      {"exclude", {{2004, 2010}}, {{"Törvények", 'T'}}, 1, {0, 1, 2, 3, 5, 6}},
      {"exclude nothing matched", {{1960, 1970}}, {}, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  Env env;
  ASSERT_TRUE(env.open()) << env.in.error();
  beallitstru* t = new beallitstru;
  for (const Case& c : cases) {
    xl_topic_torol(t);
    for (auto r : c.ranges) years(t, r.first, r.second);
    for (auto i : c.issuers) issuer(t, i.first, i.second);
    EXPECT_EQ(xl_cimmut_topic(env.list, t, -1, c.exclude, 0, 0, nullptr), 0) << c.what;
    EXPECT_EQ(visible(env.list), c.expect) << c.what;
    liststru* l = xl_list_rec(env.list);
    EXPECT_EQ(l->visiblecount, (long)c.expect.size()) << c.what;
    EXPECT_EQ(l->selecount, (long)c.expect.size()) << c.what;
    EXPECT_STREQ(l->title, xtfix::to_cwi2("Címmutató: Szűkítés").c_str());
    EXPECT_STREQ(l->label, xtfix::to_cwi2("JOG: szűkítés").c_str());
    ASSERT_NE(l->topic, nullptr);
    EXPECT_EQ((int)l->topic->evszam, (int)c.ranges.size());
  }
  delete t;
}

// The narrowing walks the title bits a byte at a time and fills the start
// set byte-wise: title counts on both sides of a byte's end, every second
// title kept by its year, then narrowed again from its own titles and with
// the exclude flag, must give exactly the titles that exist.
TEST(Topic, TitleCountsAroundAByteEnd) {
  for (int count : {1, 7, 8, 9, 15, 16, 17, 33}) {
    std::vector<int> year;
    for (int k = 0; k < count; k++) year.push_back(k % 2 ? 2001 : 1995);
    xtfix::Installation inst;
    inst.databases.push_back(laws_of_years(year));
    xtopen::Installed in(inst);
    ASSERT_TRUE(in.ok() && in.start() == 0) << count << ": " << in.error();
    int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(list, 0) << count;
    std::vector<int> odd, even, all;
    for (int k = 0; k < count; k++) (k % 2 ? odd : even).push_back(k), all.push_back(k);
    beallitstru* t = new beallitstru;
    struct Step {
      int from, to, source, exclude;
      const std::vector<int>& expect;
    } steps[] = {
        {0, 9999, -1, 0, all},       // every title
        {2001, 2001, -1, 0, odd},    // every second
        {0, 9999, list, 0, odd},     // from its own titles: the same
        {2001, 2001, -1, 1, even},   // the others
    };
    for (const Step& s : steps) {
      xl_topic_torol(t);
      years(t, s.from, s.to);
      EXPECT_EQ(xl_cimmut_topic(list, t, s.source, s.exclude, 0, 0, nullptr), 0) << count;
      EXPECT_EQ(visible(list), s.expect) << count << " titles, years " << s.from << "-" << s.to;
      EXPECT_EQ(xl_list_rec(list)->visiblecount, (long)s.expect.size()) << count;
    }
    delete t;
    xl_cimmut_close(list);
  }
}

// A narrowed list narrowed again from its own titles: the first byte of its
// selection is empty (titles 0 to 7 hidden), the title after it is shown.
// The walk steps over the empty byte and still tests that title: it goes
// when it does not match, and with the exclude flag it stays.
TEST(Topic, NarrowingAgainTestsTheTitleAfterAByteOfHiddenTitles) {
  xtfix::Installation inst;
  inst.databases.push_back(
      laws_of_years({1995, 1995, 1995, 1995, 1995, 1995, 1995, 1995, 2001, 2004, 2001, 2004}));
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok() && in.start() == 0) << in.error();
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  struct Case {
    int from, to, exclude;
    std::vector<int> expect;
  } cases[] = {
      {2004, 2004, 0, {9, 11}},  // title 8 does not match: it goes
      {2001, 2001, 0, {8, 10}},  // title 8 matches: it stays
      {2004, 2004, 1, {8, 10}},  // excluded: the title that does not match stays
  };
  beallitstru* t = new beallitstru;
  for (const Case& c : cases) {
    SCOPED_TRACE("years " + std::to_string(c.from) + "-" + std::to_string(c.to) + " exclude " +
                 std::to_string(c.exclude));
    xl_topic_torol(t);
    years(t, 2001, 2004);
    ASSERT_EQ(xl_cimmut_topic(list, t, -1, 0, 0, 0, nullptr), 0);
    ASSERT_EQ(visible(list), (std::vector<int>{8, 9, 10, 11}));
    xl_topic_torol(t);
    years(t, c.from, c.to);
    EXPECT_EQ(xl_cimmut_topic(list, t, list, c.exclude, 0, 0, nullptr), 0);
    EXPECT_EQ(visible(list), c.expect);
    EXPECT_EQ(xl_list_rec(list)->visiblecount, (long)c.expect.size());
  }
  delete t;
  xl_cimmut_close(list);
}

TEST(Topic, IssuerPositionsAreWrittenBack) {
  Env env;
  ASSERT_TRUE(env.open());
  beallitstru* t = new beallitstru;
  xl_topic_torol(t);
  issuer(t, "Határozatok", 'O', "Törvények", 'T');
  issuer(t, "Nincs", 'T');
  ASSERT_EQ(xl_cimmut_topic(env.list, t, -1, 0, 0, 0, nullptr), 0);
  EXPECT_EQ((int)t->kibpos[0][0], 2);
  EXPECT_EQ((int)t->kibpos[0][1], 0);  // the second alternative is resolved too
  EXPECT_EQ((int)t->kibpos[1][0], -1);
  EXPECT_EQ(visible(env.list), (std::vector<int>{0, 2, 4, 5, 7}));
  // A stale position of an empty second name never matches row 0.
  xl_topic_torol(t);
  issuer(t, "Határozatok", 'O');
  t->kibpos[0][1] = 0;
  ASSERT_EQ(xl_cimmut_topic(env.list, t, -1, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(visible(env.list), (std::vector<int>{5}));
  delete t;
}

TEST(Topic, NarrowingFromAnotherListAndUndo) {
  Env env;
  ASSERT_TRUE(env.open());
  int second = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(second, 0);
  beallitstru* t = new beallitstru;
  xl_topic_torol(t);
  years(t, 2001, 2010);
  ASSERT_EQ(xl_cimmut_topic(env.list, t, -1, 0, 0, 0, nullptr), 0);
  ASSERT_EQ(visible(env.list), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  xl_topic_torol(t);
  issuer(t, "Rendeletek", 'K');
  // From the first list's titles, into the second list.
  ASSERT_EQ(xl_cimmut_topic(second, t, env.list, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(visible(second), (std::vector<int>{3, 6}));
  // Exclude against the narrowed start set.
  ASSERT_EQ(xl_cimmut_topic(second, t, env.list, 1, 0, 0, nullptr), 0);
  EXPECT_EQ(visible(second), (std::vector<int>{2, 4, 5, 7}));
  // The list narrows itself further.
  xl_topic_torol(t);
  years(t, 2004, 2004);
  ASSERT_EQ(xl_cimmut_topic(second, t, second, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(visible(second), (std::vector<int>{4}));
  // Undo.
  ASSERT_EQ(xl_cimmut_oldnotopic(second), 0);
  EXPECT_EQ(visible(second).size(), (size_t)kTitles);
  liststru* l = xl_list_rec(second);
  EXPECT_EQ(l->selecount, kTitles);
  EXPECT_EQ(std::string(l->title).rfind(xtfix::to_cwi2("Címmutató: "), 0), 0u);
  EXPECT_STREQ(l->label, "JOG");
  // Bad arguments.
  EXPECT_EQ(xl_cimmut_topic(-1, t, -1, 0, 0, 0, nullptr), -2);
  EXPECT_EQ(xl_cimmut_topic(env.list, nullptr, -1, 0, 0, 0, nullptr), -2);
  EXPECT_EQ(xl_cimmut_topic(env.list, t, 63, 0, 0, 0, nullptr), -2);
  EXPECT_EQ(xl_cimmut_oldnotopic(-1), -2);
  delete t;
}

TEST(Topic, FailingSearchKeepsTheStartTitles) {
  // The database has no full-text index: the search fails before any title
  // is tested, the start titles stay (none under exclude), the code comes
  // back, and the list keeps the groups for hit marking.
  Env env;
  ASSERT_TRUE(env.open());
  beallitstru* t = new beallitstru;
  struct Case {
    int exclude;
    size_t visible;
  } cases[] = {{0, (size_t)kTitles}, {1, 0}};
  for (const Case& c : cases) {
    xl_topic_torol(t);
    const wchar_t word[] = L"semmi";
    memcpy(t->teljes[0], word, sizeof word);
    t->teljesszam = 1;
    t->teljesmode[0] = 1;
    years(t, 2004, 2004);
    int rc = xl_cimmut_topic(env.list, t, -1, c.exclude, 0, 0, nullptr);
    EXPECT_LT(rc, -2) << "exclude " << c.exclude;
    EXPECT_EQ(visible(env.list).size(), c.visible) << "exclude " << c.exclude;
    EXPECT_EQ(xl_find_istopic(env.list), 1);
    EXPECT_GE(indexszam, 1);
  }
  delete t;
}

// ---- Saved-topic list ----

struct TopicFiles : Env {
  std::string cimdir() { return in.db().dir; }
  std::string wdir() { return in.written().write_dir; }
  void saved(const std::string& stem, const std::string& title, const std::string& date, long stamp,
             bool user) {
    xtfix::SavedSelection s;
    s.title = title;
    s.date = date;
    s.stamp = (std::uint32_t)stamp;
    s.bytes.assign(kTitles, 1);
    std::string err;
    ASSERT_TRUE(xtfix::write_saved_selection(stem, 1, s, user, &err)) << err;
  }
  std::vector<std::string> lines(int kind) {
    std::string out = wdir() + "list.txt";
    int n = xl_topic_csinal(list, const_cast<char*>(out.c_str()), kind);
    last = n;
    return xttest::lines_of(xttest::file_text(out), "\r\n");
  }
  int last = 0;
};

TEST(TopicList, BuiltFromBothSides) {
  TopicFiles env;
  ASSERT_TRUE(env.open());
  long stamp = xl_cimmutstamp;
  env.saved(env.cimdir() + "alfa", "Alfa", "2011.01.01", stamp, false);
  env.saved(env.cimdir() + "beta", "Beta", "2011.01.02", stamp, false);
  env.saved(env.cimdir() + "regi", "Régi", "2011.01.03", stamp + 1, false);  // other stamp
  env.saved(env.wdir() + "u1", "Első", "2012.05.01", stamp, false);
  env.saved(env.wdir() + "u2", "Második", "2012.04.01", stamp + 7, true);  // kept for its .z01
  env.saved(env.wdir() + "u3", "Harmadik", "2012.03.01", stamp + 7, false); // dropped
  struct Case {
    int kind;
    int count;
    std::vector<std::string> lines;
  } cases[] = {
      {2, 2, {env.cimdir() + "beta.s01@Beta@2011.01.02", env.cimdir() + "alfa.s01@Alfa@2011.01.01"}},
      {1, 2,
       {env.wdir() + "u1.s01@" + xtfix::to_cwi2("Első") + " @2012.05.01",
        env.wdir() + "u2.z01@" + xtfix::to_cwi2("Második") + " @2012.04.01"}},
      {0, 4,
       {env.cimdir() + "beta.s01@Beta@2011.01.02", env.cimdir() + "alfa.s01@Alfa@2011.01.01",
        env.wdir() + "u1.s01@" + xtfix::to_cwi2("Első") + " @2012.05.01",
        env.wdir() + "u2.z01@" + xtfix::to_cwi2("Második") + " @2012.04.01"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(env.lines(c.kind), c.lines) << "kind " << c.kind;
    EXPECT_EQ(env.last, c.count) << "kind " << c.kind;
  }
  // The list family over the same lines.
  std::vector<std::string> before = xtopen::leftovers(env.wdir());
  ASSERT_EQ(xl_topic_open(env.list, 0), 4);
  EXPECT_EQ(xl_topic_open(env.list, 0), -1);  // already open
  EXPECT_EQ(xl_topic_count(), 4);
  char out[300];
  EXPECT_EQ(std::string(xl_topic_str(1, out, sizeof out)), " Alfa" + std::string(36, ' ') + "2011.01.01");
  topicstru rec;
  ASSERT_EQ(xl_topic_data(2, &rec), 0);
  EXPECT_EQ(std::string(rec.title), xtfix::to_cwi2("Első"));
  EXPECT_STREQ(rec.date, "2012.05.01");
  EXPECT_EQ(std::string(rec.file), env.wdir() + "u1.s01");
  EXPECT_EQ(xl_topic_data(4, &rec), -1);
  EXPECT_EQ(xl_topic_data(-1, &rec), -1);
  EXPECT_STREQ(xl_topic_str(9, out, sizeof out), "");
  // Deleting a topic removes both of its files.
  ASSERT_EQ(xl_topic_delete(rec.file), 0);
  EXPECT_FALSE(exists(env.wdir() + "u1.s01"));
  ASSERT_EQ(xl_topic_data(3, &rec), 0);
  ASSERT_EQ(xl_topic_delete(rec.file), 0);
  EXPECT_FALSE(exists(env.wdir() + "u2.s01"));
  EXPECT_FALSE(exists(env.wdir() + "u2.z01"));
  EXPECT_EQ(xl_topic_delete(rec.file), -1);  // nothing left
  EXPECT_EQ(xl_topic_delete("noext"), -1);
  ASSERT_EQ(xl_topic_close(), 0);
  EXPECT_EQ(xl_topic_count(), 0);
  // Only the deleted topics' files are gone; the list's own file went with it.
  std::vector<std::string> after = xtopen::leftovers(env.wdir());
  std::set<std::string> gone;
  for (const std::string& n : before)
    if (std::find(after.begin(), after.end(), n) == after.end()) gone.insert(n);
  EXPECT_EQ(gone, (std::set<std::string>{"u1.s01", "u2.s01", "u2.z01"}));
  EXPECT_EQ(after.size(), before.size() - 3);
}

TEST(TopicList, SystemSelectionListAndHostileFiles) {
  TopicFiles env;
  ASSERT_TRUE(env.open());
  std::string err;
  ASSERT_TRUE(xtfix::write_system_topic_list(
      env.cimdir() + "01cimmut.lst",
      {{"ELSO.S01", "Első téma", "2010.01.01"},
       {"../../kivul.s01", "Kívül", "2010.01.02"},   // leaves the directory: dropped
       {"masodik.s01", "Második", "2010.01.03"}},
      &err))
      << err;
  EXPECT_EQ(env.lines(2), (std::vector<std::string>{
                              env.cimdir() + "elso.s01@" + xtfix::to_cwi2("Első téma") + "@2010.01.01",
                              env.cimdir() + "masodik.s01@" + xtfix::to_cwi2("Második") + "@2010.01.03"}));
  EXPECT_EQ(env.last, 0);  // lines of the list are not counted
  // A head shorter than 68 bytes is skipped; "@" and line ends in a head
  // cannot break the line.
  xttest::write_file(env.wdir() + "kurta.s01", "rovid");
  env.saved(env.wdir() + "furcsa", "a@b", "2012\r\n", xl_cimmutstamp, false);
  std::vector<std::string> user = env.lines(1);
  EXPECT_EQ(user, (std::vector<std::string>{env.wdir() + "furcsa.s01@a b @2012  "}));
  ASSERT_EQ(xl_topic_open(env.list, 1), 1);
  topicstru rec;
  ASSERT_EQ(xl_topic_data(0, &rec), 0);
  EXPECT_STREQ(rec.title, "a b");
  EXPECT_STREQ(rec.date, "2012");
  xl_topic_close();
  // Output that cannot be written.
  EXPECT_EQ(xl_topic_csinal(env.list, "/nonexistent-dir/x/list.txt", 0), -1);
  EXPECT_EQ(xl_topic_csinal(-1, "x", 0), -1);
}

}  // namespace
