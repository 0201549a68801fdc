// Tests of the full-text index files kept open between searches, seen from
// the engine: once the last list of a database closes, or the engine ends,
// no descriptor of the database's index set is left open (counted in
// /proc/self/fd), also when the set was replaced by new files meanwhile;
// while a list stays open a replaced set is read as it now is. Files come
// from the fixture writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/IndexFilePool.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_index.h"
#include "search/xl_words34.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_rated.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/open_env.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

// "adó" in the text of the given documents.
xtfix::FtIndexPlan plan_of(const std::vector<uint32_t>& docs) {
  xtfix::FtIndexPlan plan;
  xtfix::FtWord ado;
  ado.word = L"ad\u00f3";
  for (uint32_t d : docs) {
    xtfix::FtOcc o{d};
    o.para = 1;
    o.pos = 1;
    o.from = 0x19450101;
    o.to = 0x99991231;
    ado.occs.push_back(o);
  }
  plan.words = {ado};
  return plan;
}

class IndexPoolClose : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_ = TvkIndexFilePool::SetQuietSeconds(0);  // the fixture's files are fresh
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(6));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    write_set(in_->db().dir, {0, 2, 4});
    ASSERT_EQ(in_->start(), 0);
    dbase_ = xl_dbase_no2dt(1);
    dbaset[dbase_]->type = 60;
    set_ = in_->db().dir + "01teljes.";
  }
  void TearDown() override {
    in_.reset();
    TvkIndexFilePool::SetQuietSeconds(quiet_);
    TvkIndexFilePool::Clear();
  }
  void write_set(const std::string& dir, const std::vector<uint32_t>& docs) {
    std::string err;
    xtfix::FtIndexPlan plan = plan_of(docs);
    ASSERT_TRUE(xtfix::write_ft_index(dir, "01teljes", xtfix::ft_index_files(plan), plan, &err)) << err;
  }
  // A new set renamed over the old files, as an update puts new files in
  // place.
  void replace_set(const std::vector<uint32_t>& docs) {
    xttest::TempDir other{"ix_poolupd_"};
    write_set(other.path(), docs);
    for (const char* ext : {"xbeg", "xdix", "xidx", "xdxi"})
      ASSERT_EQ(0, rename((other.path() + "/01teljes." + ext).c_str(), (set_ + ext).c_str())) << ext;
  }
  std::vector<long> search(int list) {
    long lines = xl_list_rec(list)->cimmutcount;
    EXPECT_EQ(xl_selearr_open(lines + 1), 0);
    wchar_t q[] = L"ad\u00f3";
    char name[] = "01teljes";
    xl_index(list, 1, 0xFFF0, 0, name, q, 4, 2, 0, 1, 0, lines, 6, 0, 0, nullptr);
    std::vector<long> titles;
    for (long t = 0; t < lines; t++)
      if (xl_selearr_get(t) & 1) titles.push_back(t);
    xl_selearr_close();
    return titles;
  }

  int quiet_ = 0;
  std::unique_ptr<xtopen::Installed> in_;
  int dbase_ = -1;
  std::string set_;  // the set's path up to the extension
};

TEST_F(IndexPoolClose, LastListOfTheDatabaseLetsGoOfItsIndexFiles) {
  struct Case {
    const char* what;
    bool replaced;     // a new set renamed over the files after the search
    bool secondList;   // another list of the database stays open a while
  } cases[] = {
      {"closed", false, false},
      {"replaced, then closed", true, false},
      {"another list open, then closed", false, true},
      {"replaced while another list is open", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_set(in_->db().dir, {0, 2, 4});
    int list = xl_cimmut_open(dbase_, 0);
    ASSERT_GE(list, 0);
    int other = c.secondList ? xl_cimmut_open(dbase_, 0) : -1;
    if (c.secondList) {
      ASSERT_GE(other, 0);
    }
    ASSERT_EQ((std::vector<long>{0, 2, 4}), search(list));
    EXPECT_EQ(3, xttest::open_on(set_)) << "kept between searches";
    if (c.replaced) replace_set({1, 3});
    EXPECT_EQ(0, xl_cimmut_close(list));
    EXPECT_EQ(c.secondList ? 3 : 0, xttest::open_on(set_));
    if (c.secondList) {
      EXPECT_EQ(0, xl_cimmut_close(other));
      EXPECT_EQ(0, xttest::open_on(set_));
    }
  }
}

TEST_F(IndexPoolClose, SearchAfterAReplacementReadsTheNewFiles) {
  int list = xl_cimmut_open(dbase_, 0);
  ASSERT_GE(list, 0);
  ASSERT_EQ((std::vector<long>{0, 2, 4}), search(list));
  replace_set({1, 3});
  EXPECT_EQ((std::vector<long>{1, 3}), search(list));
  EXPECT_EQ(0, xttest::open_on(set_ + "xidx (deleted)")) << "the old files are let go";
  EXPECT_EQ(3, xttest::open_on(set_));
  EXPECT_EQ(0, xl_cimmut_close(list));
  EXPECT_EQ(0, xttest::open_on(set_));
}

TEST_F(IndexPoolClose, EngineEndLetsGoOfEveryKeptFile) {
  int list = xl_cimmut_open(dbase_, 0);
  ASSERT_GE(list, 0);
  ASSERT_EQ((std::vector<long>{0, 2, 4}), search(list));
  ASSERT_EQ(3, xttest::open_on(set_));
  EXPECT_GT(TvkIndexFilePool::BlockBytes(), 0u) << "the unpacked block is kept with its file";
  in_->stop();  // the engine's end, with the list still open
  EXPECT_EQ(0, xttest::open_on(set_));
  EXPECT_EQ(0u, TvkIndexFilePool::IdleCount());
  EXPECT_EQ(0u, TvkIndexFilePool::BlockBytes());
}

// The word index keeps its files open between searches too (with the
// blocks it inflated, in the fourth generation's compressed form), and
// lets go of them with the database's last list and at the engine's end.
TEST(WordIndexKeptFiles, LastListAndEngineEndLetGo) {
  for (int run = 0; run < 4; run++) {
    const bool engine_end = run % 2 != 0, compressed = run >= 2;
    SCOPED_TRACE(std::string(engine_end ? "engine end" : "last list closed") +
                 (compressed ? ", fourth generation, compressed" : ", third generation"));
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(6));
    xtopen::Installed in(inst);
    ASSERT_TRUE(in.ok()) << in.error();
    const std::string dir = in.db().dir;
    xtfix::WordIndex34 ix;
    ix.generation = compressed ? 4 : 3;
    ix.compress = compressed;
    ix.words = {{xtfix::to_cwi2("adó"), {xtfix::WordOcc{}}}};
    ix.words[0].occ[0].doc = 2;
    ASSERT_TRUE(xtfix::write_words34(ix, dir, "01teljes", nullptr));
    // Files as a user has them: written long before.
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - 3600;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    for (const char* ext : {".beg", ".dix", ".bex", ".idx"})
      ASSERT_EQ(utimensat(AT_FDCWD, (dir + "01teljes" + ext).c_str(), times, 0), 0);
    ASSERT_EQ(in.start(), 0);
    int dbase = xl_dbase_no2dt(1);
    int list = xl_cimmut_open(dbase, 0);
    int other = xl_cimmut_open(dbase, 0);
    ASSERT_GE(list, 0);
    ASSERT_GE(other, 0);
    long lines = xl_list_rec(list)->cimmutcount;
    ASSERT_EQ(xl_selearr_open(lines + 1), 0);
    wchar_t q[] = L"ad\u00f3";
    char name[] = "01teljes";
    EXPECT_EQ(xl_index(list, 1, 0xFFF0, 0, name, q, 1, 0, 0, 1, 0, lines, 6, 0, 0, nullptr), 1);
    EXPECT_EQ(xl_selearr_get(2) & 1, 1);
    xl_selearr_close();
    EXPECT_EQ(3, xttest::open_on(dir + "01teljes.")) << "kept between searches";
    EXPECT_EQ(compressed, lumindex3_InflatedBytes() > 0) << "with the block inflated";
    EXPECT_EQ(0, xl_cimmut_close(list));
    EXPECT_EQ(3, xttest::open_on(dir + "01teljes.")) << "another list of the database is open";
    if (engine_end) {
      in.stop();
    } else {
      EXPECT_EQ(0, xl_cimmut_close(other));
    }
    EXPECT_EQ(0, xttest::open_on(dir + "01teljes."));
    EXPECT_EQ(0u, lumindex3_InflatedBytes());
  }
}

}  // namespace
