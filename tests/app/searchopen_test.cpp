// Tests of the search commands that open new windows from a designation, on
// a written installation of two law databases (numbers 1 and 2, four laws
// each, A10T0001.TV .. A10T0004.TV): a gazette issue narrows a new title
// index; relations in one database (with and without related documents, and
// without a cross-reference index) and over several databases; the jump to
// a law in the active and in another database, through the conversion
// table of database 1 and by EU identifier; the jump with a chosen database
// in an online database; a subject keyword's text; the placeholder name of
// the online offer. The window calls are recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cmdhandlers.h"
#include "common/engresult.h"
#include "common/funcreg.h"
#include "app/onlineoffer.h"
#include "app/searchcmd.h"
#include "app/winproc.h"
#include "dialogs/fulltext_results.h"
#include "dialogs/searchdlg_results.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_codepage.h"
#include "engine/xl_lookup.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "online/online_client.h"
#include "online/update.h"
#include "search/xl_findnext.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topic.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/app/index_words.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/open_env.h"

namespace {

using ewtest::rec;

const char kNoRelations[] = "A megadott dokumentumhoz nincsenek kapcsolatok!";
const char kRelFailed[] = "Kapcsolatok keresése sikertelen!";
const char kParaFailed[] = "Paragrafus keresése sikertelen!";
const char kNotHere[] = "Az aktuális adatbázisban nem szerepel a megadott jogszabály!";

using apptest::at;
using apptest::box;
using apptest::index_titles;
using apptest::link_word;
using apptest::checks;
using apptest::win;

struct Services : AppEngineServices {
  int xl_breakfv() override { return 0; }
  int xl_waitfv(int, int, int) override { return 0; }
};
Services services;

class SearchCmdMore : public ::testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    xtfix::Installation inst;
    for (int n = 1; n <= 2; n++) {
      xtfix::Database db = xtopen::laws_db(4);
      db.number = n;
      db.name = "Jog" + std::to_string(n);
      db.short_name = "J" + std::to_string(n);
      // The second law has an article and a foreign section to jump to.
      db.documents[1].paragraphs.push_back({"Cikk 9 Kilencedik"});
      db.documents[1].paragraphs.push_back({"Article 12 Foreign"});
      // The third law has an EU identifier and keyword 7.
      db.documents[2].identifier = "32010L0001";
      db.documents[2].paragraphs[1].markup = "Első @y7,0~bekezdés";
      // The fourth law's title line names version 9; version 1 is stored.
      db.documents[3].identifier = "9";
      inst.databases.push_back(db);
    }
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    // Cross references: in database 1 the second and fourth laws refer to
    // the first (section 5); in database 2 the third does.
    const std::vector<std::vector<std::uint32_t>> refs = {{1, 3}, {2}};
    for (int k = 0; k < 2; k++) {
      xtfix::WordIndex34 ix;
      xtfix::IndexWord w{link_word("A10T0001.TV", "5"), {}};
      for (std::uint32_t d : refs[k]) w.occ.push_back(at(d));
      ix.words.push_back(w);
      ix.words.push_back({link_word("A10T0003.TV", "1"), {at(0)}});
      std::string err;
      char base[16];
      snprintf(base, sizeof base, "%.2dkerhiv", k + 1);
      ASSERT_TRUE(xtfix::write_words34(ix, in_->db(k).dir, base, &err)) << err;
      // Searches over several databases take those with a word index.
      xtfix::WordIndex34 words;
      words.words.push_back({xtfix::to_cwi2("adó"), {at(0)}});
      snprintf(base, sizeof base, "%.2dteljes", k + 1);
      ASSERT_TRUE(xtfix::write_words34(words, in_->db(k).dir, base, &err)) << err;
    }
    ewtest::install_recorders();
    FuncReg.progtype = 100;
    ASSERT_EQ(in_->start(), 0);
    use_services_.emplace(xl_app_services, services);
    memset(KerhivKonv, 0, sizeof KerhivKonv);
    memset(&retstru_dlg_keres_ugras, 0, sizeof retstru_dlg_keres_ugras);
    memset(&retstru_dlg_keres_kapcsolatok, 0, sizeof retstru_dlg_keres_kapcsolatok);
    memset(&retstru_dlg_keres_fulltext, 0, sizeof retstru_dlg_keres_fulltext);
    xl_topic_torol(&retstru_dlg_keres_fulltext.topic);
  }
  void TearDown() override {
    ewtest::fake_destroy_all();
    in_.reset();
    use_services_.reset();
    ewtest::remove_recorders();
    memset(KerhivKonv, 0, sizeof KerhivKonv);
    FuncReg.progtype = 100;
  }

  // A title-index window of database n, active.
  static int open_index(int n) { return ewtest::open_db(n); }
  static std::string text_name(int handle) { return xl_text_textname(handle_to_mt(handle)); }
  // The paragraph of a law text whose plain text starts with `start`.
  static long para_of(int slot, const char* start) {
    for (long p = 0; p < xl_text_paracount(slot); p++)
      if (std::string(xl_text_str(slot, p)).compare(0, strlen(start), start) == 0) return p;
    return -1;
  }
  static void relations(int year, int number, const char* code, char letter, const char* para) {
    tag_retstru_dlg_keres_kapcsolatok& d = retstru_dlg_keres_kapcsolatok;
    d.ev = year;
    d.szam = number;
    memset(d.kiterj, 0, sizeof d.kiterj);
    strncpy(d.kiterj, code, sizeof d.kiterj);
    d.betu = letter;
    snprintf(d.para, sizeof d.para, "%s", para);
  }
  static void jump(int serial, const char* para, const char* celex = "") {
    tag_retstru_dlg_keres_ugras& d = retstru_dlg_keres_ugras;
    d.ev = 2010;
    d.sorszam = serial;
    memset(d.kiterj, 0, sizeof d.kiterj);
    strncpy(d.kiterj, "TV", sizeof d.kiterj);
    d.betu = 'T';
    snprintf(d.rovid, sizeof d.rovid, "%s", para);
    snprintf(d.celex, sizeof d.celex, "%s", celex);
  }
  // Row of the conversion table: the first law is now the second; its
  // paragraphs are articles after a conversion, foreign sections otherwise.
  static void conversion_row() {
    strcpy(KerhivKonv[0][0], "a10t0001.tv");
    strcpy(KerhivKonv[0][1], "A10T0002.TV");
    strcpy(KerhivKonv[0][2], "Cikk");
    strcpy(KerhivKonv[0][3], "Article");
  }

  std::unique_ptr<xtopen::Installed> in_;
  apptest::Doubles doubles_;
};

// The issue's contents come from the publication's issue files, which need
// not follow the titles' own numbers: issue 2 of 2010 holds the first and
// the fourth law, not the second law numbered 2.
TEST_F(SearchCmdMore, GazetteIssueShowsTheContentsOfItsIssueFiles) {
  std::string err;
  ASSERT_TRUE(xtfix::write_gazette(in_->db(0).dir, 1, 3,
                                   {{2010, "2", "2010.01.05.", {0, 3}},
                                    {2010, "5", "2010.02.01.", {2}},
                                    {2011, "2", "2011.01.07.", {1}}},
                                   &err))
      << err;
  ASSERT_TRUE(xtfix::write_list_file(in_->db(0).dir + "01kiado.dat",
                                     {"2 Magyar Közlöny", "4 Hivatalos Értesítő"}, &err))
      << err;
  struct Case {
    const char* what;
    int pub, year;
    const char* number;
    bool window;
    std::vector<std::string> titles;
  } cases[] = {
      {"the issue's own contents", 2, 2010, "2", true, {"A10T0001.TV", "A10T0004.TV"}},
      {"the same number in another year", 2, 2011, "2", true, {"A10T0002.TV"}},
      {"an issue the files do not list", 2, 2010, "7", true, {}},
      {"a publication without issue files", 4, 2010, "2", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    int ti = open_index(1);
    ASSERT_GT(ti, 0);
    int lists = ewtest::Env::lists();
    size_t made_before = rec().created.size();
    tag_retstru_dlg_keres_kozlony& d = retstru_dlg_keres_kozlony;
    d.kiadvany = c.pub;
    d.ev = c.year;
    snprintf(d.szam, sizeof d.szam, "%s", c.number);
    snprintf(d.leiras, sizeof d.leiras, "%s", "K");
    if (!c.window) {
      EXPECT_EQ(fgv_idm_keres_kozlony(), -1);
      EXPECT_EQ(rec().created.size(), made_before);
      EXPECT_EQ(ewtest::Env::lists(), lists) << "the title index opened for it is closed";
      EXPECT_EQ(checks(), std::vector<std::string>{"Kiadványok keresése sikertelen!"});
      ewtest::fake_destroy(ti);
      continue;
    }
    ASSERT_EQ(fgv_idm_keres_kozlony(), 0);
    int made = rec().created.back();
    ASSERT_NE(made, ti);
    EXPECT_EQ(handle_to_tipus(made), HK_CIMMUTATO);
    EXPECT_STREQ(engwin_tag(made), "fgv_idm_keres_kozlony");
    EXPECT_EQ(index_titles(handle_to_mt(made)), c.titles);
    // The caption names the publication and the issue.
    const std::string& caption = rec().windows[made].caption;
    EXPECT_NE(caption.find(ewtest::cwi("Magyar Közlöny")), std::string::npos) << caption;
    EXPECT_NE(caption.find(std::to_string(c.year) + "/" + c.number + "."), std::string::npos)
        << caption;
    EXPECT_EQ(index_titles(handle_to_mt(ti)).size(), 4u);  // the active index stays whole
    EXPECT_EQ(ewtest::Env::lists(), lists + 1);
    EXPECT_TRUE(checks().empty());
    ewtest::fake_destroy(made);
    ewtest::fake_destroy(ti);
  }
  // Without an active window there is no database to narrow.
  int lists = ewtest::Env::lists();
  EXPECT_EQ(fgv_idm_keres_kozlony(), 0);
  EXPECT_EQ(ewtest::Env::lists(), lists);
}

TEST_F(SearchCmdMore, RelationsOfOneDocument) {
  struct Case {
    const char* what;
    int db;
    int number;
    const char* para;
    int result;
    std::vector<std::string> titles;  // empty: no window
    std::vector<std::string> boxes, checks;
  } cases[] = {
      {"documents refer to the law", 1, 1, "5", 0, {"A10T0002.TV", "A10T0004.TV"}, {}, {}},
      {"the whole law", 1, 1, "", 0, {"A10T0002.TV", "A10T0004.TV"}, {}, {}},
      {"another database's references", 2, 1, "5", 0, {"A10T0003.TV"}, {}, {}},
      {"a law nothing refers to", 1, 2, "", -1, {}, {kNoRelations}, {}},
      {"a section nothing refers to", 1, 1, "6", -1, {}, {kNoRelations}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    int ti = open_index(c.db);
    ASSERT_GT(ti, 0);
    int lists = ewtest::Env::lists();
    size_t made_before = rec().created.size();
    relations(2010, c.number, "TV", 'T', c.para);
    EXPECT_EQ(fgv_idm_keres_kapcsolatok(), c.result);
    EXPECT_EQ(box().texts(), c.boxes);
    EXPECT_EQ(checks(), c.checks);
    if (c.titles.empty()) {
      EXPECT_EQ(rec().created.size(), made_before);
      EXPECT_EQ(ewtest::Env::lists(), lists);  // no list left open
    } else {
      ASSERT_EQ(rec().created.size(), made_before + 1);
      int made = rec().created.back();
      EXPECT_STREQ(engwin_tag(made), "fgv_idm_keres_kapcsolatok");
      EXPECT_EQ(index_titles(handle_to_mt(made)), c.titles);
      EXPECT_EQ(ewtest::Env::lists(), lists + 1);
      ewtest::fake_destroy(made);
    }
    ewtest::fake_destroy(ti);
  }
}

TEST_F(SearchCmdMore, RelationsWithoutACrossReferenceIndexFail) {
  io_remove((in_->db(0).dir + "01kerhiv.idx").c_str());
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  int lists = ewtest::Env::lists();
  size_t made_before = rec().created.size();
  relations(2010, 1, "TV", 'T', "");
  EXPECT_EQ(fgv_idm_keres_kapcsolatok(), -1);
  EXPECT_EQ(checks(), std::vector<std::string>{kRelFailed});
  EXPECT_TRUE(box().texts().empty());
  EXPECT_EQ(rec().created.size(), made_before);
  EXPECT_EQ(ewtest::Env::lists(), lists);
}

TEST_F(SearchCmdMore, RelationsOverDatabasesInACentreWindow) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  struct Case {
    const char* what;
    int (*handler)();
    std::vector<int> databases;  // numbers of the databases with hit lines
  } cases[] = {
      {"every database", fgv_idm_keres_kapcsolatokfull, {1, 2}},
      // Databases 49 to 58 are not installed: only database 1 is searched,
      // never every database.
      {"database 1 and the in-force set", fgv_idm_keres_kapcsolatokhatalyos, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    relations(2010, 1, "TV", 'T', "5");
    int lists = ewtest::Env::lists();
    ASSERT_EQ(c.handler(), 0);
    int made = rec().created.back();
    ASSERT_EQ(handle_to_tipus(made), HK_CENTER);
    EXPECT_EQ(rec().windows[made].caption, ewtest::cwi("Keresési eredmény"));
    int slot = handle_to_mt(made);
    EXPECT_EQ(ewtest::Env::lists(), lists + 1);
    EXPECT_EQ(ewtest::rec().menus.back(), std::make_pair((int)HK_CENTER, slot));
    // The heading and one line per database with related documents, named
    // by the database.
    std::vector<int> dbs;
    for (long k = 1; k < xl_center_paracount(slot); k++) {
      std::string line = xl_center_str(slot, k);
      for (int n : {1, 2})
        if (line.find("Jog" + std::to_string(n)) != std::string::npos) dbs.push_back(n);
    }
    EXPECT_EQ(dbs, c.databases);
    EXPECT_TRUE(checks().empty());
    ewtest::fake_destroy(made);
  }
}

TEST_F(SearchCmdMore, JumpToALaw) {
  conversion_row();
  struct Case {
    const char* what;
    int db;              // database jumped into (active: database 1)
    int serial;
    const char* para;
    const char* celex;
    int progtype;
    const char* opened;  // text name, or null: nothing opened
    const char* at;      // start of the paragraph moved to, or null
    std::vector<std::string> checks;
  } cases[] = {
      {"a law of the active database", 1, 3, "", "", 100, "A10T0003.TV", nullptr, {}},
      {"an old name of the conversion table opens the new one with the third text",
       1, 1, "9", "", 100, "A10T0002.TV", "Cikk 9", {}},
      {"a new name of the table takes the fourth text", 1, 2, "12", "", 100, "A10T0002.TV",
       "Article 12", {}},
      {"a paragraph the law lacks", 1, 2, "99", "", 100, "A10T0002.TV", nullptr, {kParaFailed}},
      {"another database has no conversion table", 2, 1, "", "", 100, "A10T0001.TV", nullptr, {}},
      {"an EU identifier names the law", 1, 1, "", "32010L0001", 100, "A10T0003.TV", nullptr, {}},
      {"editions without EU identifiers use the number", 2, 1, "", "32010L0001", 107,
       "A10T0001.TV", nullptr, {}},
      {"an unknown EU identifier", 1, 1, "", "31999R9999", 100, nullptr, nullptr,
       {"x"}},
      {"another database lacks the law", 2, 9, "", "", 100, nullptr, nullptr, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    FuncReg.progtype = c.progtype;
    int ti = open_index(1);
    ASSERT_GT(ti, 0);
    int lists = ewtest::Env::lists();
    size_t made_before = rec().created.size();
    jump(c.serial, c.para, c.celex);
    int r = fgv_idm_keres_ugras(xl_dbase_no2dt(c.db));
    if (!c.opened) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(checks().size(), 1u);  // the cross-reference message
      EXPECT_EQ(rec().created.size(), made_before);
      EXPECT_EQ(ewtest::Env::lists(), lists);  // no extra title index left open
    } else {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(checks(), c.checks);
      ASSERT_EQ(rec().created.size(), made_before + 1);
      int law = rec().created.back();
      ASSERT_EQ(handle_to_tipus(law), HK_JOGSZAB);
      EXPECT_STREQ(engwin_tag(law), "fgv_idm_keres_ugras");
      EXPECT_EQ(text_name(law), c.opened);
      EXPECT_EQ(xl_dbase_dt2no(xl_list_get_dbaseno(handle_to_mt(law))), c.db);
      EXPECT_EQ(ewtest::Env::lists(), lists + 1);  // the text; a title index opened for it went
      if (c.at) {
        ASSERT_EQ(win().gotos.size(), 1u);
        EXPECT_EQ(win().gotos[0], std::make_pair(law, para_of(handle_to_mt(law), c.at)));
        EXPECT_EQ(box().aborts, std::vector<std::string>{"Paragrafus keresése"});
      } else {
        EXPECT_TRUE(win().gotos.empty());
      }
      ewtest::fake_destroy(law);
    }
    ewtest::fake_destroy(ti);
  }
}

TEST_F(SearchCmdMore, JumpWithAChosenDatabaseNeverConverts) {
  conversion_row();
  struct Case {
    const char* what;
    int serial;
    const char* para;
    const char* opened;
    const char* at;
  } cases[] = {
      {"an old name stays", 1, "", "A10T0001.TV", nullptr},
      {"a new name's paragraph takes the fourth text", 2, "12", "A10T0002.TV", "Article 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    int ti = open_index(2);  // the jump goes into database 1
    ASSERT_GT(ti, 0);
    int lists = ewtest::Env::lists();
    jump(c.serial, c.para);
    EXPECT_EQ(fgv_idm_keres_ugrasdb(xl_dbase_no2dt(1)), 0);
    int law = rec().created.back();
    ASSERT_EQ(handle_to_tipus(law), HK_JOGSZAB);
    EXPECT_EQ(text_name(law), c.opened);
    EXPECT_EQ(ewtest::Env::lists(), lists + 1);
    if (c.at) {
      ASSERT_EQ(win().gotos.size(), 1u);
      EXPECT_EQ(win().gotos[0].second, para_of(handle_to_mt(law), c.at));
    }
    EXPECT_TRUE(checks().empty());
    ewtest::fake_destroy(law);
    ewtest::fake_destroy(ti);
  }
}

TEST_F(SearchCmdMore, JumpIntoAnOnlineDatabaseWithoutTheLaw) {
  int ti = open_index(2);
  ASSERT_GT(ti, 0);
  int dt = xl_dbase_no2dt(1);
  dbaset[dt]->online = 1;
  int lists = ewtest::Env::lists();
  size_t made_before = rec().created.size();
  jump(9, "");
  EXPECT_EQ(fgv_idm_keres_ugrasdb(dt), 0);
  // The title index is shown, the law is not in it: the message.
  ASSERT_EQ(rec().created.size(), made_before + 1);
  int made = rec().created.back();
  EXPECT_EQ(handle_to_tipus(made), HK_CIMMUTATO);
  EXPECT_STREQ(engwin_tag(made), "");
  EXPECT_EQ(box().texts(), std::vector<std::string>{kNotHere});
  EXPECT_EQ(ewtest::Env::lists(), lists + 1);
  // A law it holds opens as in any database.
  apptest::Doubles::current()->clear();
  ewtest::clear_notes();
  ewtest::fake_destroy(made);
  rec().active = ti;
  jump(2, "");
  EXPECT_EQ(fgv_idm_keres_ugrasdb(dt), 0);
  EXPECT_EQ(text_name(rec().created.back()), "A10T0002.TV");
  EXPECT_TRUE(box().texts().empty());
  EXPECT_EQ(ewtest::Env::lists(), lists + 1);
  dbaset[dt]->online = 0;
}

TEST_F(SearchCmdMore, KeywordOpensItsTextAtTheParagraph) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  tag_retstru_dlg_keres_targyszavak& d = retstru_dlg_keres_targyszavak;
  snprintf(d.fname, sizeof d.fname, "%s", "A10T0003.TV");
  snprintf(d.line, sizeof d.line, "%s", "7");
  int lists = ewtest::Env::lists();
  ASSERT_EQ(fgv_idm_keres_targyszavak(), 0);
  int law = rec().created.back();
  ASSERT_EQ(handle_to_tipus(law), HK_JOGSZAB);
  EXPECT_STREQ(engwin_tag(law), "fgv_idm_keres_targyszavak");
  EXPECT_EQ(text_name(law), "A10T0003.TV");
  EXPECT_EQ(ewtest::Env::lists(), lists + 1);
  // The window goes where the engine places the keyword.
  long at = xl_find_targyszo(handle_to_mt(law), 7, 0, 0, 0);
  ASSERT_GE(at, 0);
  EXPECT_EQ(win().gotos, (std::vector<std::pair<int, long>>{{law, at}}));
  EXPECT_EQ(box().aborts, std::vector<std::string>{"Keresés a tárgyszavak szavai között"});

  // The text already open is activated, not opened again.
  apptest::Doubles::current()->clear();
  ewtest::clear_notes();
  rec().active = ti;
  size_t made_before = rec().created.size();
  ASSERT_EQ(fgv_idm_keres_targyszavak(), 0);
  EXPECT_EQ(rec().created.size(), made_before);
  EXPECT_EQ(rec().active, law);
  EXPECT_EQ(win().gotos, (std::vector<std::pair<int, long>>{{law, at}}));

  // A text the database lacks: the check's message, no window.
  apptest::Doubles::current()->clear();
  ewtest::clear_notes();
  rec().active = ti;
  snprintf(d.fname, sizeof d.fname, "%s", "A10T0009.TV");
  EXPECT_EQ(fgv_idm_keres_targyszavak(), -1);
  EXPECT_EQ(checks().size(), 1u);
  EXPECT_EQ(rec().created.size(), made_before);
  EXPECT_EQ(ewtest::Env::lists(), lists + 1);
}

TEST_F(SearchCmdMore, OnlineOfferOfANewerVersion) {
  int ti = open_index(1);
  ASSERT_GT(ti, 0);
  const char kOffer[] = "A joganyagból van frissebb változat! Letölthető?";
  struct Case {
    const char* what;
    const char* name;
    int ask;
    int answer;
    int result;
    std::vector<std::string> boxes;
  } cases[] = {
      {"the placeholder name", "00000000.KBE", 1, 10, -1, {"A címmutatót kell először letölteni!"}},
      {"a text the title index lacks", "A10T0009.TV", 1, 10, 0, {}},
      {"a text as new as its title line", "A10T0001.TV", 1, 10, 0, {}},
      {"a newer version declined", "A10T0004.TV", 1, 12, 0, {kOffer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    apptest::Doubles::current()->clear();
    ewtest::clear_notes();
    box().answer = c.answer;
    char name[32], params[] = "";
    snprintf(name, sizeof name, "%s", c.name);
    EXPECT_EQ(loadfromserver(name, params, -1, c.ask), c.result);
    EXPECT_EQ(box().texts(), c.boxes);
    EXPECT_EQ(Online_IsInit(), 0);  // no download started
  }
}

TEST_F(SearchCmdMore, OnlineSearchWithoutATitleIndexLeavesTheClientDown) {
  ASSERT_EQ(Online_IsInit(), 0);
  EXPECT_EQ(fgv_idm_keres_online(-1), 0);
  EXPECT_EQ(onlineloadtype, 6);
  EXPECT_EQ(Online_IsInit(), 0);
  EXPECT_EQ(online_running_transfers(), 0);
}

}  // namespace
