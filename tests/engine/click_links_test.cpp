// Link counters over link lists: entries without and with kind prefixes,
// separators, "@#" fields, the kinds each counter accepts with their
// conditions on installed and current companion databases, the choice
// output, the exceptions by document, and the databases without links.
// Link lists are built by the fixture writer's link_list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_click.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/textenv.h"

namespace {

using xtfix::LinkEntry;

using Counter = int (*)(int, char*, char*, int*);

int hiv_k(int l, char* t, char* c, int* ch) { return xl_kerhiv_hivszamol(l, t, c, ch, 'k'); }
int hiv_h(int l, char* t, char* c, int* ch) { return xl_kerhiv_hivszamol(l, t, c, ch, 'h'); }

xtfix::Installation install(const std::vector<int>& companions, std::uint16_t close = 0) {
  xtfix::Installation inst;
  xtfix::Database main = xtfix::click_db();
  if (close) {
    main.write_close_date = true;
    main.close_date = close;
  }
  inst.databases.push_back(main);
  for (int n : companions) inst.databases.push_back(xtfix::companion_db(n, {"A10T0001.TV"}));
  return inst;
}

LinkEntry kind(int k, std::uint16_t day = 0x6000, const char* title = "Cim") {
  LinkEntry e;
  e.kind = k;
  e.day = day;
  e.title = title;
  return e;
}

struct Result {
  int count;
  std::string collected;
  int choice;
};

Result run(int list, Counter c, const std::string& text, int choice_in = 107) {
  std::vector<char> t(text.begin(), text.end());
  t.push_back(0);
  std::vector<char> out(text.size() + 8, 'z');
  int choice = choice_in;
  int n = c(list, t.data(), out.data(), &choice);
  return {n, out.data(), choice};
}

// Database 100 cannot be written by the fixture: kind 29 stays uncounted.
const std::vector<int> kAll = {30, 32, 34, 40, 42, 44, 74};

TEST(LinkLists, EntriesAndSeparators) {
  xtenv::TextEnv env(install({}));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  struct Case {
    const char* what;
    std::string text;
    int count;
    std::string collected;
  } cases[] = {
      {"two plain entries", "  a,1#b,2 ", 2, "a,1#b,2#"},
      {"a doubled separator is one", "a,1##b,2", 2, "a,1#b,2#"},
      {"a trailing separator ends the list", "a,1#b,2#", 2, "a,1#b,2#"},
      {"one blank after a separator is skipped", "a,1# b,2", 2, "a,1#b,2#"},
      {"@# fields are removed first", "a,1@#x#y~#b,2", 2, "a,1#b,2#"},
      {"a prefixed entry is collected without its prefix", "?1,a,1", 1, "a,1#"},
      {"the same entry under two kinds counts twice", "?1,a,1#?3,a,1", 2, "a,1#a,1#"},
      {"a kind no counter knows is skipped", "?77,a,1#b,2", 1, "b,2#"},
      {"empty", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r = run(list, hiv_k, c.text);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.collected, c.collected);
  }
}

TEST(LinkLists, AcceptedKindsByCounterAndInstalledDatabases) {
  struct Case {
    const char* what;
    Counter counter;
    int kind;
    int with_all;      // count with every companion installed
    int with_none;     // count with none
    int choice;        // choice out when counted, with all (107: left as given)
  } cases[] = {
      {"links: kind 1 always", hiv_k, 1, 1, 1, 107},
      {"links: kind 2 needs 30 installed and current", hiv_k, 2, 1, 0, 107},
      {"links: kind 3 always, choice 0", hiv_k, 3, 1, 1, 0},
      {"links: kind 12 always, choice 1", hiv_h, 12, 1, 1, 1},
      {"links: kind 7 needs 32", hiv_k, 7, 1, 0, 107},
      {"links: kind 8 needs 32, choice 0", hiv_k, 8, 1, 0, 0},
      {"links: kind 17 needs 42", hiv_k, 17, 1, 0, 0},
      {"links: kind 26 needs 44", hiv_k, 26, 1, 0, 0},
      {"links: kind 24 needs 74", hiv_k, 24, 1, 0, 0},
      {"links: kind 29 needs 100", hiv_k, 29, 0, 0, 0},
      {"links: kind 30 needs 30", hiv_k, 30, 1, 0, 0},
      {"links: kind 32 needs 40", hiv_k, 32, 1, 0, 0},
      {"links: kind 80 only in own databases", hiv_k, 80, 0, 0, 107},
      {"links: kind 9 is a deadline", hiv_k, 9, 0, 0, 107},
      {"examples: kind 28 needs 34", xl_kerhiv_peldaszamol, 28, 1, 0, 0},
      {"examples: kind 4 needs 30", xl_kerhiv_peldaszamol, 4, 1, 0, 0},
      {"examples: kind 3 only in three texts", xl_kerhiv_peldaszamol, 3, 0, 0, 0},
      {"deadlines: kind 9", xl_kerhiv_hataridoszamol, 9, 1, 0, 0},
      {"articles: kind 16", xl_kerhiv_cikkszamol, 16, 1, 0, 0},
      {"forms: kind 20", xl_kerhiv_nyomtatvanyszamol, 20, 1, 0, 0},
      {"booklet pages: kind 22", xl_kerhiv_senvikonyvecskeszamol, 22, 1, 0, 0},
      {"notepad pages: kind 23", xl_kerhiv_senvijegyzettombszamol, 23, 1, 0, 0},
      {"slide shows: kind 25", xl_kerhiv_powerpointszamol, 25, 1, 0, 0},
      {"slide shows do not take kind 1", xl_kerhiv_powerpointszamol, 1, 0, 0, 0},
  };
  for (int all = 1; all >= 0; all--) {
    xtenv::TextEnv env(install(all ? kAll : std::vector<int>{}));
    ASSERT_TRUE(env.ok) << env.error;
    int list = env.open(0, 0);
    ASSERT_GE(list, 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (all ? " (all installed)" : " (none installed)"));
      std::string text = xtfix::link_list({kind(c.kind)});
      Result r = run(list, c.counter, text);
      EXPECT_EQ(r.count, all ? c.with_all : c.with_none);
      if (!all || !c.with_all) continue;
      EXPECT_EQ(r.choice, c.choice);
    }
  }
}

TEST(LinkLists, CurrentMeansTheWindowReachesTheCloseDate) {
  xtenv::TextEnv env(install(kAll, xtfix::day(2010, 1, 1)));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  std::string text = xtfix::link_list({kind(2), kind(8), kind(9)});
  EXPECT_EQ(run(list, hiv_k, text).count, 2);
  EXPECT_EQ(run(list, xl_kerhiv_hataridoszamol, text).count, 1);
  xl_list_rec(list)->today = xtfix::day(2005, 1, 1);  // an older state is shown
  EXPECT_EQ(run(list, hiv_k, text).count, 1);          // kind 8 needs no current window
  EXPECT_EQ(run(list, xl_kerhiv_hataridoszamol, text).count, 0);
}

TEST(LinkLists, ExceptionsByDocument) {
  xtenv::TextEnv env(install(kAll));
  ASSERT_TRUE(env.ok) << env.error;
  int list = env.open(0, 0);
  ASSERT_GE(list, 0);
  struct Case {
    const char* what;
    const char* name;
    Counter counter;
    LinkEntry entry;
    int want;
  } cases[] = {
      {"old kind 2 in a listed text", "99500117.TV", hiv_k, kind(2, 21914), 0},
      {"new kind 2 in a listed text", "99500117.TV", hiv_k, kind(2, 21915), 1},
      {"old kind 2 from another field", "99500117.TV", hiv_h, kind(2, 21914), 1},
      {"99700103: up to the end of 2002", "99700103.TV", hiv_k, kind(2, 21183), 0},
      {"99700103: from 2003", "99700103.TV", hiv_k, kind(2, 21184), 1},
      {"examples of kind 3 in the three texts", "A0200043.TV", xl_kerhiv_peldaszamol, kind(3), 1},
      {"old examples in the three texts", "A0200043.TV", xl_kerhiv_peldaszamol, kind(4, 21914), 0},
      {"example titles T1 in 99200074", "99200074.TV", xl_kerhiv_peldaszamol, kind(4, 0x6000, "T1 minta"), 0},
      {"example titles Tx in 99200074", "99200074.TV", xl_kerhiv_peldaszamol, kind(4, 0x6000, "Tx minta"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    snprintf(xl_list_rec(list)->textname, XL_PATHMAX, "%s", c.name);
    EXPECT_EQ(run(list, c.counter, xtfix::link_list({c.entry})).count, c.want);
  }
}

TEST(LinkLists, DatabasesWithoutLinksAndBangPrefixes) {
  xtfix::Installation inst = install({});
  xtfix::Database online = xtfix::companion_db(16, {"A10T0001.TV"});
  inst.databases.push_back(online);
  xtenv::TextEnv env(inst);
  ASSERT_TRUE(env.ok) << env.error;
  int d1 = env.open(0, 0);
  int d16 = env.open(1, 0);
  ASSERT_GE(d1, 0);
  ASSERT_GE(d16, 0);
  EXPECT_EQ(run(d16, hiv_k, "a,1#b,2").count, 0);
  LinkEntry bang = kind(1);
  bang.bang = true;
  EXPECT_EQ(run(d1, hiv_k, xtfix::link_list({bang})).count, 1);  // below type 110: its kind
  EXPECT_EQ(run(-1, hiv_k, "a,1").count, 0);
}

}  // namespace
