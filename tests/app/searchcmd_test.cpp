// Tests of the search commands on a written installation of two law
// databases with a full-text word index ("adó" in documents 0 and 2 of the
// first database, in document 1 of the second): narrowing the active title
// index by title words and by text words, into the same or a new window; an
// empty topic and one no title meets; an aborted index search; the hit list
// over several databases; find next and previous in a law text. The window
// calls are recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "app/cmdhandlers.h"
#include "common/engresult.h"
#include "app/searchcmd.h"
#include "app/winproc.h"
#include "dialogs/fulltext_results.h"
#include "dialogs/searchdlg_results.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "search/xl_findnext.h"
#include "search/xl_hitmatch.h"
#include "search/xl_index.h"
#include "search/xl_topic.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/app/index_words.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

using ewtest::rec;

const char kNoMatch[] = "A megadott keresési szempontoknak egyetlen jogszabály sem felel meg.";

using apptest::at;
using apptest::box;
using apptest::index_titles;
using apptest::checks;
using apptest::win;

// The program's services with the abort button pressed when asked to.
struct Services : AppEngineServices {
  int abort = 0;
  int xl_breakfv() override { return abort; }
  int xl_waitfv(int, int, int) override { return 0; }
};
Services services;

const char* const kTitles[] = {"Torveny kert egy ", "Torveny piac ketto ", "Rendelet kert harom ",
                               "Rendelet piac negy "};

class SearchCmd : public ::testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    xtfix::Installation inst;
    const std::vector<std::vector<std::uint32_t>> hits = {{0, 2}, {1}};
    for (int n = 1; n <= 2; n++) {
      xtfix::Database db = xtopen::laws_db(4);
      for (int k = 0; k < 4; k++) db.documents[k].title = kTitles[k];
      db.number = n;
      db.name = "Jog" + std::to_string(n);
      db.short_name = "J" + std::to_string(n);
      inst.databases.push_back(db);
    }
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    for (int k = 0; k < 2; k++) {
      xtfix::WordIndex34 ix;
      xtfix::IndexWord w{xtfix::to_cwi2("adó"), {}};
      for (std::uint32_t d : hits[k]) w.occ.push_back(at(d));
      ix.words.push_back(w);
      ix.words.push_back({xtfix::to_cwi2("zzz"), {at(3)}});
      std::string err;
      char base[16];
      snprintf(base, sizeof base, "%.2dteljes", k + 1);
      ASSERT_TRUE(xtfix::write_words34(ix, in_->db(k).dir, base, &err)) << err;
      // The main-title index: "kert" in the first and third titles, "piac"
      // in the others.
      xtfix::WordIndex34 titles;
      titles.words.push_back({xtfix::to_cwi2("kert"), {at(0), at(2)}});
      titles.words.push_back({xtfix::to_cwi2("piac"), {at(1), at(3)}});
      snprintf(base, sizeof base, "%.2dfocim", k + 1);
      ASSERT_TRUE(xtfix::write_words34(titles, in_->db(k).dir, base, &err)) << err;
    }
    ewtest::install_recorders();
    FuncReg.progtype = 100;
    ASSERT_EQ(in_->start(), 0);
    use_services_.emplace(xl_app_services, services);
    services.abort = 0;
    memset(&retstru_dlg_keres_fulltext, 0, sizeof retstru_dlg_keres_fulltext);
    xl_topic_torol(&retstru_dlg_keres_fulltext.topic);
    msg = 0;
  }
  void TearDown() override {
    ewtest::fake_destroy_all();
    in_.reset();
    use_services_.reset();
    ewtest::remove_recorders();
    FuncReg.dvd = 0;
  }

  // A title-index window of database n, active.
  static int open_index(int n) { return ewtest::open_db(n); }
  // The law text of the first title of database 1's index narrowed by
  // `word` (in word group `group`); its handle, or <= 0.
  static int text_of_narrowed_index(int group, const wchar_t* word) {
    int ti = open_index(1);
    if (ti <= 0) return ti;
    words(group, word);
    if (fgv_idm_keres_fulltext() != 0) return -1;
    return winproc_open_row(ti, 0);
  }
  // The DVD edition's full-text search of both databases for `word` (a hit
  // list); what the command answered.
  static int search_both(const wchar_t* word) {
    FuncReg.dvd = 1;
    tag_retstru_dlg_keres_fulltext& d = retstru_dlg_keres_fulltext;
    d.dbcount = 2;
    d.dbases[0] = xl_dbase_no2dt(1);
    d.dbases[1] = xl_dbase_no2dt(2);
    words(2, word);
    return fgv_idm_keres_fulltext_mind();
  }
  static void words(int group, const wchar_t* text) {
    beallitstru& t = retstru_dlg_keres_fulltext.topic;
    wchar_t w[XL_TOPIC_WIDE] = {0};
    wcsncpy(w, text, XL_TOPIC_WIDE - 1);
    int mode = 3;
    if (group == 0) {
      memcpy(t.focim[t.focimszam], w, sizeof w);
      memcpy(&t.focimmode[t.focimszam++], &mode, sizeof mode);
    } else {
      memcpy(t.teljes[t.teljesszam], w, sizeof w);
      mode = 4;
      memcpy(&t.teljesmode[t.teljesszam++], &mode, sizeof mode);
    }
  }

  std::unique_ptr<xtopen::Installed> in_;
  apptest::Doubles doubles_;
};

TEST_F(SearchCmd, WordsNarrowTheActiveTitleIndex) {
  struct Case {
    const char* what;
    int group;              // 0 main title, 2 text
    const wchar_t* text;
    std::vector<int> kept;  // documents left (file names A10T000n.TV)
  } cases[] = {
      {"a word of the titles", 0, L"kert", {1, 3}},
      {"a word of the texts through the index", 2, L"adó", {1, 3}},
      {"another title word", 0, L"piac", {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    int ti = open_index(1);
    ASSERT_GT(ti, 0);
    int slot = handle_to_mt(ti);
    xl_topic_torol(&retstru_dlg_keres_fulltext.topic);
    words(c.group, c.text);
    EXPECT_EQ(fgv_idm_keres_fulltext(), 0);
    std::vector<std::string> want;
    for (int d : c.kept) want.push_back("A10T000" + std::to_string(d) + ".TV");
    EXPECT_EQ(index_titles(slot), want);
    EXPECT_EQ(win().reloads, std::vector<int>{ti});
    EXPECT_EQ(box().aborts, std::vector<std::string>{"Keresés az adatbázisban"});
    // The menus follow the index through its window's reload report, not
    // through a second refresh of the command's own.
    EXPECT_TRUE(ewtest::rec().menus.empty());
    EXPECT_TRUE(box().texts().empty());
    EXPECT_TRUE(checks().empty()) << (checks().empty() ? "" : checks()[0]);
    ewtest::fake_destroy(ti);
  }
}

TEST_F(SearchCmd, NarrowingStartsFromTheShownTitlesAndTheWholeDatabaseFromAll) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  int slot = handle_to_mt(ti);
  words(0, L"kert");
  ASSERT_EQ(fgv_idm_keres_fulltext(), 0);
  ASSERT_EQ(xl_cimmut_paracount(slot), 2);
  // Narrowing the two "kert" titles by "piac" leaves nothing ...
  xl_topic_torol(&retstru_dlg_keres_fulltext.topic);
  words(0, L"piac");
  retstru_dlg_keres_fulltext.scope = 0;
  ASSERT_EQ(fgv_idm_keres_fulltext(), 0);
  EXPECT_EQ(xl_cimmut_paracount(slot), 0);
  EXPECT_EQ(box().texts(), std::vector<std::string>{kNoMatch});
  // ... while the whole database holds two.
  retstru_dlg_keres_fulltext.scope = 1;
  ASSERT_EQ(fgv_idm_keres_fulltext(), 0);
  EXPECT_EQ(index_titles(slot), (std::vector<std::string>{"A10T0002.TV", "A10T0004.TV"}));
  // Negated: the titles without "piac".
  retstru_dlg_keres_fulltext.negate = 1;
  ASSERT_EQ(fgv_idm_keres_fulltext(), 0);
  EXPECT_EQ(index_titles(slot), (std::vector<std::string>{"A10T0001.TV", "A10T0003.TV"}));
}

TEST_F(SearchCmd, ANewWindowLeavesTheActiveIndexAlone) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  int slot = handle_to_mt(ti);
  words(2, L"adó");
  retstru_dlg_keres_fulltext.newwindow = 1;
  int lists = ewtest::Env::lists();
  ASSERT_EQ(fgv_idm_keres_fulltext(), 0);
  EXPECT_EQ(xl_cimmut_paracount(slot), 4);
  int made = rec().created.back();
  ASSERT_NE(made, ti);
  EXPECT_EQ(handle_to_tipus(made), HK_CIMMUTATO);
  EXPECT_STREQ(engwin_tag(made), "fgv_idm_keres_fulltext");
  EXPECT_EQ(index_titles(handle_to_mt(made)), (std::vector<std::string>{"A10T0001.TV", "A10T0003.TV"}));
  EXPECT_EQ(ewtest::Env::lists(), lists + 1);
  EXPECT_TRUE(win().reloads.empty());
}

TEST_F(SearchCmd, EmptyOrUnmetTopics) {
  struct Case {
    const char* what;
    const wchar_t* word;  // null: no condition at all
    long lines;
    std::vector<std::string> boxes;
  } cases[] = {
      {"no condition keeps every title", nullptr, 4, {}},
      {"a title word no title holds", L"hajo", 0, {kNoMatch}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    int ti = open_index(1);
    ASSERT_GT(ti, 0);
    xl_topic_torol(&retstru_dlg_keres_fulltext.topic);
    if (c.word) words(0, c.word);
    EXPECT_EQ(fgv_idm_keres_fulltext(), 0);
    EXPECT_EQ(xl_cimmut_paracount(handle_to_mt(ti)), c.lines);
    EXPECT_EQ(box().texts(), c.boxes);
    ewtest::fake_destroy(ti);
  }
}

TEST_F(SearchCmd, AbortedSearchLeavesTheIndexAsItWas) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  int slot = handle_to_mt(ti);
  words(0, L"kert");
  ASSERT_EQ(fgv_idm_keres_fulltext(), 0);
  std::vector<std::string> before = index_titles(slot);
  ASSERT_EQ(before.size(), 2u);
  xl_topic_torol(&retstru_dlg_keres_fulltext.topic);
  words(2, L"adó");
  services.abort = 1;
  Megszakitas_count = 4096;  // the next poll asks the abort button
  apptest::Doubles::current()->clear();
  ewtest::clear_notes();
  EXPECT_EQ(fgv_idm_keres_fulltext(), -1);
  EXPECT_EQ(index_titles(slot), before);
  ASSERT_EQ(checks().size(), 1u);
  EXPECT_NE(checks()[0].find("megszak"), std::string::npos) << checks()[0];
  EXPECT_TRUE(box().texts().empty());
}

TEST_F(SearchCmd, HitListOverSeveralDatabases) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  ASSERT_EQ(search_both(L"adó"), 0);
  tag_retstru_dlg_keres_fulltext& d = retstru_dlg_keres_fulltext;
  int made = rec().created.back();
  ASSERT_EQ(handle_to_tipus(made), HK_CENTER);
  EXPECT_EQ(rec().windows[made].caption, ewtest::cwi("Keresési eredmény"));
  int slot = handle_to_mt(made);
  EXPECT_EQ(xl_center_paracount(slot), 3);  // the heading and one line per database with hits
  EXPECT_GT(xl_find_istopic(slot), 0);      // hits are marked in texts opened from it
  EXPECT_EQ(ewtest::rec().menus.back(), std::make_pair((int)HK_CENTER, slot));

  // No database holds the word: the message, no window.
  size_t windows = rec().windows.size();
  xl_topic_torol(&d.topic);
  words(2, L"hajo");
  EXPECT_EQ(fgv_idm_keres_fulltext_mind(), 0);
  EXPECT_EQ(box().texts(), std::vector<std::string>{kNoMatch});
  EXPECT_EQ(rec().windows.size(), windows);

  // Outside the DVD edition the command does nothing.
  FuncReg.dvd = 0;
  apptest::Doubles::current()->clear();
  ewtest::clear_notes();
  words(2, L"adó");
  EXPECT_EQ(fgv_idm_keres_fulltext_mind(), 0);
  EXPECT_EQ(rec().windows.size(), windows);
  EXPECT_TRUE(box().aborts.empty());
}

TEST_F(SearchCmd, FindNextAndPreviousMoveToTheNeighbouringHit) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  int law = winproc_open_row(ti, 0);
  ASSERT_GT(law, 0);
  ASSERT_EQ(handle_to_tipus(law), HK_JOGSZAB);
  rec().active = law;
  int slot = handle_to_mt(law);
  wchar_t w[3][XL_HITWORDLEN] = {{0}};
  wcscpy(w[0], L"bekezdés");
  ASSERT_EQ(xl_find_setword(slot, w), 0);
  long n = xl_text_paracount(slot);
  // The hits: the paragraphs that hold the word.
  std::vector<long> hits;
  for (long p = 0; p < n; p++)
    if (xl_find_nexttext(slot, p, p + 1, 0, 0, 0) == p) hits.push_back(p);
  ASSERT_GE(hits.size(), 2u);

  struct Case {
    const char* what;
    bool forward;
    long from;
    long to;  // -1: no move
  } cases[] = {
      {"next from before the first hit", true, hits[0] - 1, hits[0]},
      {"next from a hit", true, hits[0], hits[1]},
      {"next from the last hit", true, hits.back(), -1},
      {"previous from the second hit", false, hits[1], hits[0]},
      {"previous from the first hit", false, hits[0], -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    win().current = c.from;
    EXPECT_EQ(c.forward ? fgv_idm_keres_kovetkezo() : fgv_idm_keres_elozo(), 0);
    if (c.to < 0) {
      EXPECT_TRUE(win().gotos.empty());
      // Past the last hit (the first, backwards) the user is told so.
      EXPECT_EQ(checks(), std::vector<std::string>{"Nincs több találat!"});
    } else {
      ASSERT_EQ(win().gotos.size(), 1u);
      EXPECT_EQ(win().gotos[0], std::make_pair(law, c.to));
    }
  }
  // At the last paragraph, and at the first going back, the same.
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "next from the last paragraph" : "previous from the first");
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    win().current = forward ? n - 1 : 0;
    EXPECT_EQ(forward ? fgv_idm_keres_kovetkezo() : fgv_idm_keres_elozo(), 0);
    EXPECT_TRUE(win().gotos.empty());
    EXPECT_EQ(checks(), std::vector<std::string>{"Nincs több találat!"});
  }
  // A find next while one runs does nothing.
  apptest::Doubles::current()->clear();
  ewtest::clear_notes();
  win().current = hits[0] - 1;
  msg = 1;
  EXPECT_EQ(fgv_idm_keres_kovetkezo(), 0);
  EXPECT_TRUE(win().gotos.empty());
  msg = 0;
}

TEST_F(SearchCmd, TextSearchFindsTheFirstHitFromTheStartLine) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  tag_retstru_dlg_keres_szoveg& d = retstru_dlg_keres_szoveg;
  memset(&d, 0, sizeof d);
  // Title index: "piac" stands in titles 1 and 3.
  wcscpy(d.text, L"piac");
  struct Case {
    const char* what;
    int fromstart;
    long current;
    long to;  // -1: no move
  } cases[] = {
      {"from the beginning", 1, 3, 1},
      {"from the current line, which is a hit", 0, 1, 1},
      {"from the current line on", 0, 2, 3},
      {"no hit after the current line", 0, 3 + 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    win().current = c.current;
    d.fromstart = c.fromstart;
    EXPECT_EQ(fgv_idm_keres_szoveg(), 0);
    if (c.to < 0) {
      EXPECT_TRUE(win().gotos.empty());
      EXPECT_TRUE(ewtest::rec().menus.empty());
    } else {
      ASSERT_EQ(win().gotos.size(), 1u);
      EXPECT_EQ(win().gotos[0], std::make_pair(ti, c.to));
      EXPECT_EQ(ewtest::rec().menus.size(), 1u);
    }
  }
  // The words stay the window's search word: find next goes on from there.
  apptest::Doubles::current()->clear();
  ewtest::clear_notes();
  win().current = 1;
  EXPECT_EQ(fgv_idm_keres_kovetkezo(), 0);
  ASSERT_EQ(win().gotos.size(), 1u);
  EXPECT_EQ(win().gotos[0].second, 3);
}

TEST_F(SearchCmd, ParagraphSearchThatFindsNothingLeavesTheText) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  int law = winproc_open_row(ti, 0);
  ASSERT_GT(law, 0);
  rec().active = law;
  snprintf(retstru_dlg_keres_para.text, sizeof retstru_dlg_keres_para.text, "%s", "999. §");
  EXPECT_EQ(fgv_idm_keres_para(), -1);
  EXPECT_TRUE(win().gotos.empty());
  EXPECT_EQ(checks().size(), 1u);
  EXPECT_EQ(box().aborts, std::vector<std::string>{"Paragrafus keresése"});
  // Not a law text: nothing.
  rec().active = ti;
  apptest::Doubles::current()->clear();
  ewtest::clear_notes();
  EXPECT_EQ(fgv_idm_keres_para(), 0);
  EXPECT_TRUE(box().aborts.empty());
}

TEST_F(SearchCmd, FindNextInATextOfANarrowedIndexFollowsTheTopic) {
  int law = text_of_narrowed_index(0, L"kert");
  ASSERT_GT(law, 0);
  rec().active = law;
  int slot = handle_to_mt(law);
  ASSERT_LE(xl_find_issearchword(slot), 0);
  win().current = 0;
  long expect = xl_find_nextindex(slot, 1, xl_text_paracount(slot), 0, 0, 0);
  EXPECT_EQ(fgv_idm_keres_kovetkezo(), 0);
  if (expect >= 0) {
    ASSERT_EQ(win().gotos.size(), 1u);
    EXPECT_EQ(win().gotos[0].second, expect);
  } else {
    EXPECT_TRUE(win().gotos.empty());
  }
}

// The text search keeps to the marked lines or paragraphs when asked, in
// the title index and in a law text.
TEST_F(SearchCmd, TextSearchKeepsToTheMarkedLinesWhenAsked) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  int law = winproc_open_row(ti, 0);
  ASSERT_GT(law, 0);
  int tslot = handle_to_mt(ti), lslot = handle_to_mt(law);
  long paras = xl_text_paracount(lslot);
  tag_retstru_dlg_keres_szoveg& d = retstru_dlg_keres_szoveg;
  struct Case {
    const char* what;
    int handle;
    const wchar_t* text;
    long marked;  // the one marked line, -1 none
    int scope;
    long to;
  } cases[] = {
      // "piac" stands in titles 1 and 3.
      {"title index, every line", ti, L"piac", 3, 0, 1},
      {"title index, the marked line", ti, L"piac", 3, 1, 3},
      // "bekezdés" stands in paragraphs 1 and 2.
      {"law text, every paragraph", law, L"bekezdés", 2, 0, 1},
      {"law text, the marked paragraph", law, L"bekezdés", 2, 1, 2},
  };
  ASSERT_GE(paras, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    xl_cimmut_paraseleall(tslot, 0);
    xl_text_paraseleall(lslot, 0);
    if (c.handle == ti)
      xl_cimmut_paraseleset(tslot, c.marked, 1);
    else
      xl_text_paraseleset(lslot, c.marked, 1);
    memset(&d, 0, sizeof d);
    wcscpy(d.text, c.text);
    d.fromstart = 1;
    d.scope = c.scope;
    rec().active = c.handle;
    win().current = 0;
    EXPECT_EQ(fgv_idm_keres_szoveg(), 0);
    ASSERT_EQ(win().gotos.size(), 1u);
    EXPECT_EQ(win().gotos[0], std::make_pair(c.handle, c.to));
  }
}

// The hit list over several databases: the text search and find next walk
// its lines.
TEST_F(SearchCmd, TextSearchAndFindNextWalkTheHitList) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  ASSERT_EQ(search_both(L"adó"), 0);
  int hits = rec().created.back();
  ASSERT_EQ(handle_to_tipus(hits), HK_CENTER);
  int slot = handle_to_mt(hits);
  ASSERT_EQ(xl_center_paracount(slot), 3);
  // The second database's line, after the heading.
  long line = -1;
  for (long p = 0; p < 3; p++) {
    const char* s = xl_center_str(slot, p);
    if (s && strstr(s, "Jog2")) line = p;
  }
  ASSERT_GT(line, 0);
  tag_retstru_dlg_keres_szoveg& d = retstru_dlg_keres_szoveg;
  memset(&d, 0, sizeof d);
  wcscpy(d.text, L"Jog2");
  d.fromstart = 0;
  rec().active = hits;
  struct Case {
    const char* what;
    int command;  // 0 the text search, 1 next, -1 previous
    long from, to;  // to -1: no move
  } cases[] = {
      {"the text search from the current line", 0, 1, line},
      {"find next", 1, 0, line},
      // The heading names the databases searched.
      {"find previous from the line", -1, line, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    win().current = c.from;
    EXPECT_EQ(c.command == 0 ? fgv_idm_keres_szoveg()
                             : c.command > 0 ? fgv_idm_keres_kovetkezo() : fgv_idm_keres_elozo(),
              0);
    if (c.to < 0) {
      EXPECT_TRUE(win().gotos.empty());
    } else {
      ASSERT_EQ(win().gotos.size(), 1u);
      EXPECT_EQ(win().gotos[0], std::make_pair(hits, c.to));
    }
  }
}

// A law text with neither a search word nor a topic has nothing to look
// for: find next and previous move nothing and say nothing, at the ends of
// the text too.
TEST_F(SearchCmd, FindNextInATextWithNothingToLookForSaysNothing) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  int law = winproc_open_row(ti, 0);
  ASSERT_GT(law, 0);
  rec().active = law;
  int slot = handle_to_mt(law);
  ASSERT_LE(xl_find_issearchword(slot), 0);
  ASSERT_LE(xl_find_istopic(slot), 0);
  long n = xl_text_paracount(slot);
  struct Case {
    const char* what;
    bool forward;
    long from;
  } cases[] = {
      {"next from the first paragraph", true, 0},
      {"next from the last paragraph", true, n - 1},
      {"previous from the first paragraph", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    win().current = c.from;
    EXPECT_EQ(c.forward ? fgv_idm_keres_kovetkezo() : fgv_idm_keres_elozo(), 0);
    EXPECT_TRUE(win().gotos.empty());
    EXPECT_TRUE(checks().empty());
  }
}

// A comparison window looks for its own search word only, never a topic:
// without one find next tells the user there is nothing more, even at the
// end of the text; with one it walks the word's lines.
TEST_F(SearchCmd, FindNextInAComparisonLooksForItsWordOnly) {
  int law = text_of_narrowed_index(1, L"adó");
  ASSERT_GT(law, 0);
  ASSERT_GT(xl_find_istopic(handle_to_mt(law)), 0);
  std::string path = in_->db(0).dir + "compared.txt";
  xttest::write_file(path, "Egy piac sor\r\nMasodik sor\r\nHarmadik piac\r\nVege\r\n");
  int slot = xl_text_openfile(handle_to_mt(law), path.c_str(), 1, "2005 / 2008");
  ASSERT_GE(slot, 0);
  int cmp = mt_to_handle(slot, HK_COMPARAL);
  ASSERT_GE(EngineCreateComparalWindow(slot, cmp, "test"), 0);
  rec().active = cmp;
  long n = xl_text_paracount(slot);
  ASSERT_EQ(n, 4);
  ASSERT_LE(xl_find_issearchword(slot), 0);
  struct Case {
    const char* what;
    const wchar_t* word;  // set by the text search first; null none
    long from;
    long to;  // -1: no move, and the user hears so
  } cases[] = {
      {"no word", nullptr, 0, -1},
      {"no word, at the end", nullptr, n - 1, -1},
      {"the word's next line", L"piac", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.word) {
      tag_retstru_dlg_keres_szoveg& d = retstru_dlg_keres_szoveg;
      memset(&d, 0, sizeof d);
      wcscpy(d.text, c.word);
      d.fromstart = 1;
      ASSERT_EQ(fgv_idm_keres_szoveg(), 0);
    }
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    win().current = c.from;
    EXPECT_EQ(fgv_idm_keres_kovetkezo(), 0);
    if (c.to < 0) {
      EXPECT_TRUE(win().gotos.empty());
      EXPECT_EQ(checks(), std::vector<std::string>{"Nincs több találat!"});
    } else {
      ASSERT_EQ(win().gotos.size(), 1u);
      EXPECT_EQ(win().gotos[0], std::make_pair(cmp, c.to));
    }
  }
}

}  // namespace
