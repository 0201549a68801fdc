// Tests of the dispatcher's rated path: a database whose index directory
// holds the newer full-text set is searched through the rated search
// object whatever its type; hits are marked as title flags (validity dates
// of the timer, areas of the full text, renumbering), the weighted page is
// written in score order when the weights file exists, and aborts, damaged
// or missing set files give their results. Files come from the fixture
// writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/ProgressControl.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_index.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_rated.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

// The browser the weighted page is handed to: remembered here.
std::string g_page;
// Installed for the fixture's lifetime: the engine's services with the browser
// call recorded.
struct BrowserRecorder : XlHeadlessServices {
  ScopedService<XlAppServices> use{xl_app_services, *this};
  int start_browser(const char* target, const char*) override {
    g_page = target ? target : "";
    return 0;
  }
};

using xtfix::RatedEntry;
using xtfix::RatedSets;

const uint32_t kOpen = 0x99991231;

// 01teljes: "adó" in the text of 0, 2 and 5 (5 in force only 1990-1999)
// and the main title of 4; "törvény" in 1 and right after "adó" in 2.
RatedSets sets(bool weights, const wchar_t* cited = L"1aa10t0003.tv") {
  RatedSets s;
  s.number = "01";
  s.weights = weights;
  s.keywords = {{L"ad\u00f3", {2}}};
  s.references = {{cited, {0, 1, 4}}};
  return s;
}

xtfix::FtIndexPlan fulltext() {
  xtfix::FtIndexPlan plan;
  auto occ = [](uint32_t doc, uint16_t pos, uint8_t area = 0, uint32_t from = 0x19450101,
                uint32_t to = kOpen) {
    xtfix::FtOcc o{doc};
    o.area = area;
    o.para = area ? 0 : 1;
    o.pos = pos;
    o.from = from;
    o.to = to;
    return o;
  };
  xtfix::FtWord ado;
  ado.word = L"ad\u00f3";
  ado.occs = {occ(0, 1), occ(2, 1), occ(4, 1, 1), occ(5, 1, 0, 0x19900101, 0x20000101)};
  xtfix::FtWord torveny;
  torveny.word = L"t\u00f6rv\u00e9ny";
  torveny.occs = {occ(1, 1), occ(2, 2)};
  plan.words = {ado, torveny};
  return plan;
}

class DispatchRated : public ::testing::Test {
 protected:
  BrowserRecorder browser_;
  void SetUp() override {
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(6));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    write_sets(false);
    ASSERT_EQ(in_->start(), 0);
    dbase_ = xl_dbase_no2dt(1);
    list_ = xl_cimmut_open(dbase_, 0);
    ASSERT_GE(list_, 0);
    lines_ = xl_list_rec(list_)->cimmutcount;
    ASSERT_EQ(lines_, 6);
    dbaset[dbase_]->type = 60;
  }
  void TearDown() override {
    xl_selearr_close();
    in_.reset();
  }
  void write_sets(bool weights, const wchar_t* cited = L"1aa10t0003.tv") {
    std::string err;
    const std::string& dir = in_->db().dir;
    ASSERT_TRUE(xtfix::write_rated_sets(dir, sets(weights, cited), &err)) << err;
    xtfix::FtIndexPlan plan = fulltext();
    ASSERT_TRUE(xtfix::write_ft_index(dir, "01teljes", xtfix::ft_index_files(plan), plan, &err)) << err;
    if (!weights) std::remove((dir + "hitrates.inix").c_str());
  }
  std::vector<long> search(const char* name, const wchar_t* query, int mode, unsigned from, int* result,
                           TvkProgressControl* progress = nullptr) {
    EXPECT_EQ(xl_selearr_open(lines_ + 1), 0);
    wchar_t q[256];
    wcsncpy(q, query, 255);
    q[255] = 0;
    char n[32];
    snprintf(n, sizeof n, "%s", name);
    *result = xl_index(list_, 1, from, 0, n, q, mode, 2, 0, 1, 0, lines_, 6, 0, 0, progress);
    EXPECT_STREQ(name, n) << "the caller's name stays";
    std::vector<long> titles;
    for (long t = 0; t < lines_; t++)
      if (xl_selearr_get(t) & 1) titles.push_back(t);
    return titles;
  }

  std::unique_ptr<xtopen::Installed> in_;
  int dbase_ = -1, list_ = -1;
  long lines_ = 0;
};

TEST_F(DispatchRated, NewerIndexMarksItsHits) {
  const unsigned kNone = 0xFFF0;
  unsigned d2005 = xtfix::day(2005, 1, 1);
  struct Case {
    const char* what;
    int type;
    const char* name;
    const wchar_t* query;
    int mode;
    unsigned from;
    int result;
    std::vector<long> titles;
  } cases[] = {
      {"one word, lower-cased", 60, "01teljes", L"AD\u00d3", 4, d2005, 3, {0, 2, 4}},
      {"from 1945: in force in the 1990s too", 60, "01teljes", L"ad\u00f3", 4, kNone, 4, {0, 2, 4, 5}},
      {"adjacent words in order", 60, "01teljes", L"ad\u00f3 t\u00f6rv\u00e9ny", 1, d2005, 1, {2}},
      {"signs become blanks", 60, "01teljes", L"ad\u00f3.t\u00f6rv\u00e9ny", 1, d2005, 1, {2}},
      {"main titles are an area of the full text", 60, "01focim", L"ad\u00f3", 4, d2005, 1, {4}},
      {"subtitles and titles", 60, "01alcim", L"ad\u00f3", 4, d2005, 1, {4}},
      {"missing word", 60, "01teljes", L"rendelet", 4, d2005, 0, {}},
      {"any type with the newer index", 11, "01teljes", L"ad\u00f3", 4, d2005, 3, {0, 2, 4}},
      {"any type with the newer index", 200, "01teljes", L"ad\u00f3", 4, d2005, 3, {0, 2, 4}},
  };
  for (const Case& c : cases) {
    dbaset[dbase_]->type = c.type;
    int r = 0;
    std::vector<long> got = search(c.name, c.query, c.mode, c.from, &r);
    EXPECT_EQ(c.result, r) << c.what;
    EXPECT_EQ(c.titles, got) << c.what;
  }
}

TEST_F(DispatchRated, RenumberedDocuments) {
  dbaset[dbase_]->upg = 1;
  char name[64];
  xl_dbase_cserename(dbase_, 1, name);
  xtenv::write_file(in_->db().dir + name, xtfix::renumbering_bytes({5, 0, 0xFFFF, 1, 3, 2}, 60));
  int r = 0;
  EXPECT_EQ((std::vector<long>{3, 5}), search("01teljes", L"ad\u00f3", 4, xtfix::day(2005, 1, 1), &r));
  EXPECT_EQ(2, r);
  EXPECT_EQ(xl_index_cserebere(list_, 3), 3) << "the table is freed after the search";
  dbaset[dbase_]->upg = 0;
}

// The score the weighted page shows for a text name, -1 when not listed.
int page_score(const std::string& page, const std::string& name) {
  size_t at = page.find("</TD><TD><A href=\"cdp://1/" + name + "\"");
  if (at == std::string::npos) return -1;
  size_t row = page.rfind("<TR><TD>", at);
  if (row == std::string::npos) return -1;
  return atoi(page.c_str() + row + 8);
}

TEST_F(DispatchRated, CrossReferencesOfRenumberedDocumentsUseTheirTitle) {
  char name[64];
  xl_dbase_cserename(dbase_, 1, name);
  // Document 0 stands in title 5 (A10T0006.TV).
  xtenv::write_file(in_->db().dir + name, xtfix::renumbering_bytes({5, 0, 0xFFFF, 1, 3, 2}, 60));
  dbaset[dbase_]->upg = 1;
  int score[2];
  const wchar_t* cited[2] = {L"1aa10t0006.tv", L"1aa10t0001.tv"};
  for (int k = 0; k < 2; k++) {
    write_sets(true, cited[k]);
    g_page.clear();
    int r = 0;
    EXPECT_EQ((std::vector<long>{3, 5}), search("01teljes", L"ad\u00f3", 4, xtfix::day(2005, 1, 1), &r));
    ASSERT_FALSE(g_page.empty());
    score[k] = page_score(xttest::file_text(g_page), "A10T0006.TV");
    std::remove(g_page.c_str());
  }
  dbaset[dbase_]->upg = 0;
  ASSERT_GT(score[1], 0);
  EXPECT_EQ(score[1] + 20, score[0]) << "citations of the document's own title count";
}

TEST_F(DispatchRated, WeightedSearchWritesThePage) {
  write_sets(true);
  g_page.clear();
  int r = 0;
  std::vector<long> got = search("01teljes", L"ad\u00f3", 4, xtfix::day(2005, 1, 1), &r);
  EXPECT_EQ(3, r);
  EXPECT_EQ((std::vector<long>{0, 2, 4}), got);
  ASSERT_FALSE(g_page.empty());
  std::string page = xttest::file_text(g_page);
  // Document 2 is also a keyword hit, so it comes first.
  size_t two = page.find("A10T0003.TV"), one = page.find("A10T0001.TV"), five = page.find("A10T0005.TV");
  ASSERT_NE(two, std::string::npos);
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(five, std::string::npos);
  EXPECT_LT(two, one);
  std::remove(g_page.c_str());
  // Not the full text: no page.
  g_page.clear();
  search("01kerhiv", L"1aa10t0003.tv*", 4, xtfix::day(2005, 1, 1), &r);
  EXPECT_EQ(3, r);
  EXPECT_TRUE(g_page.empty());
}

TEST_F(DispatchRated, FailuresGiveTheirResults) {
  unsigned d2005 = xtfix::day(2005, 1, 1);
  // Aborted before the search starts.
  {
    TvkProgressControl progress;
    progress.AbortProgress();
    int r = 0;
    EXPECT_TRUE(search("01teljes", L"ad\u00f3", 4, d2005, &r, &progress).empty());
    EXPECT_EQ(-111, r);
  }
  // Weights but no keyword set: the passes fail with an exception, no hits.
  {
    write_sets(true);
    std::remove((in_->db().dir + "01mutato.xidx").c_str());
    int r = -5;
    EXPECT_TRUE(search("01teljes", L"ad\u00f3", 4, d2005, &r).empty());
    EXPECT_EQ(0, r);
    write_sets(false);
  }
  // An occurrence file of an unknown kind, and one cut short.
  std::string err;
  xtfix::IndexHeader h;
  h.type = "xidx";
  h.count = 6;
  ASSERT_TRUE(xtfix::write_index_file(in_->db().dir, "01teljes.xidx", xtfix::index_header_line(h), &err));
  int r = -5;
  EXPECT_TRUE(search("01teljes", L"ad\u00f3", 4, d2005, &r).empty());
  EXPECT_EQ(0, r);
  xtfix::FtIndexPlan plan = fulltext();
  xtfix::FtIndexFiles files = xtfix::ft_index_files(plan);
  files.xidx.resize(files.xidx.size() - 10);
  ASSERT_TRUE(xtfix::write_ft_index(in_->db().dir, "01teljes", files, plan, &err));
  r = -5;
  search("01teljes", L"t\u00f6rv\u00e9ny", 4, d2005, &r);
  EXPECT_LE(r, 2);  // whatever survives, never a crash or a read past the file
  // A missing set: the full-text test no longer names the rated path.
  std::remove((in_->db().dir + "01teljes.xidx").c_str());
  EXPECT_EQ(0, xl_dbase_isSEindex(dbase_, 1));
}

}  // namespace
