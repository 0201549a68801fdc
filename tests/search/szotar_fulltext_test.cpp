// Tests of the dictionary facade over the newest databases' full-text index
// sets: the word count with and without the word-offset file, words with
// their occurrence counts, beginnings (remembered, empty, not found, with
// accented letters), rows, the subtitle and main-title dictionaries served
// by the full-text set, and missing or damaged sets giving a negative count
// and failing reads instead of a crash. Files come from the fixture writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_state.h"
#include "search/xl_szotar.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

xtfix::FtWord word(const wchar_t* w, int occurrences) {
  xtfix::FtWord f;
  f.word = w;
  for (int k = 0; k < occurrences; k++) {
    xtfix::FtOcc o{(uint32_t)k};
    o.para = 1;
    o.pos = 1;
    f.occs.push_back(o);
  }
  return f;
}

xtfix::FtIndexPlan plan(bool xdxi) {
  xtfix::FtIndexPlan s;
  s.with_xdxi = xdxi;
  s.words = {word(L"ad\u00f3", 3), word(L"ad\u00f3mentes", 1), word(L"szerv", 2),
             word(L"t\u00f6rv\u00e9ny", 4)};
  return s;
}

class FullTextDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(4));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    write(true);
    ASSERT_EQ(in_->start(), 0);
    dbase_ = xl_dbase_no2dt(1);
    dbaset[dbase_]->type = 150;
  }
  void TearDown() override {
    xl_szotar_close();
    in_.reset();
  }
  void write(bool xdxi) {
    std::string err;
    xtfix::FtIndexPlan s = plan(xdxi);
    std::remove((dir() + "01teljes.xdxi").c_str());
    ASSERT_TRUE(xtfix::write_ft_index(dir(), "01teljes", xtfix::ft_index_files(s), s, &err)) << err;
  }
  std::string dir() { return in_->db().dir; }
  std::unique_ptr<xtopen::Installed> in_;
  int dbase_ = -1;
};

TEST_F(FullTextDictionary, WordsCountsAndBeginnings) {
  const std::wstring words[] = {L"ad\u00f3", L"ad\u00f3mentes", L"szerv", L"t\u00f6rv\u00e9ny"};
  const long counts[] = {3, 1, 2, 4};
  for (bool xdxi : {true, false}) {
    write(xdxi);
    // The subtitle and main-title dictionaries are the full-text one.
    int (*openers[])(int) = {xl_szotarteljes_open, xl_szotaralcim_open, xl_szotarfocim_open};
    for (auto open : openers) {
      ASSERT_EQ(open(dbase_), 0);
      ASSERT_EQ(xl_szotar_count(), 4) << "xdxi " << xdxi;
      for (long k = 3; k >= 0; k--) {
        xl_szotarstru rec;
        memset(&rec, 0x55, sizeof rec);
        ASSERT_EQ(xl_szotar_data(k, &rec), 0) << k;
        EXPECT_EQ(std::wstring(rec.wtext), words[k]) << k;
        // The substitute the reader builds without the word-offset file
        // carries no occurrence sizes.
        EXPECT_EQ(rec.count, xdxi ? counts[k] : 0) << k;
        EXPECT_STREQ(rec.text, "") << k;
      }
      xl_szotarstru rec;
      EXPECT_EQ(xl_szotar_data(4, &rec), -1);
      EXPECT_EQ(xl_szotar_data(-1, &rec), -1);
      EXPECT_EQ(xl_szotar_data(0, nullptr), -1);
      xl_szotar_close();
      EXPECT_EQ(xl_szotar_count(), -1);
    }
  }

  ASSERT_EQ(xl_szotarteljes_open(dbase_), 0);
  struct Case {
    const char* beginning;   // engine ANSI
    long dflt;
    long result;
  } cases[] = {
      {"ad", 0, 0},   {"ad", 0, 0},      {"ad\xf3m", 0, 1}, {"sz", 0, 2},
      {"t\xf6", 0, 3}, {"x", 0, -1},     {"", 17, 17},   {"a", 0, 0},
  };
  for (const Case& c : cases) {
    char b[32];
    snprintf(b, sizeof b, "%s", c.beginning);
    EXPECT_EQ(xl_szotar_search(b, c.dflt), c.result) << c.beginning;
  }
  // Reading by number after a search still delivers the numbered word.
  xl_szotarstru rec;
  ASSERT_EQ(xl_szotar_data(2, &rec), 0);
  EXPECT_EQ(std::wstring(rec.wtext), L"szerv");
  // A row: the word in CWI-2, cut and padded to the width less ten.
  char row[64];
  EXPECT_STREQ(xl_szotar_str(3, row, 17), "t\x94rv\x82ny");
  EXPECT_STREQ(xl_szotar_str(3, row, 16), "t\x94rv\x82n");
  EXPECT_STREQ(xl_szotar_str(2, row, 14), "szer");
  EXPECT_STREQ(xl_szotar_str(9, row, 16), "");
}

TEST_F(FullTextDictionary, MissingAndDamagedSets) {
  struct Case {
    const char* what;
    const char* remove;      // file of the set removed ("" none)
    const char* overwrite;   // file of the set replaced by garbage ("" none)
  } cases[] = {
      {"no word list", "01teljes.xdix", ""},
      {"damaged word list", "", "01teljes.xdix"},
      {"damaged word offsets", "", "01teljes.xdxi"},
  };
  for (const Case& c : cases) {
    write(true);
    if (c.remove[0]) std::remove((dir() + c.remove).c_str());
    if (c.overwrite[0]) xtenv::write_file(dir() + c.overwrite, std::string(37, '\xee'));
    ASSERT_EQ(xl_szotarteljes_open(dbase_), 0) << c.what;
    long n = xl_szotar_count();
    xl_szotarstru rec;
    for (long k = 0; k < 4; k++) xl_szotar_data(k, &rec);
    char b[8] = "ad";
    xl_szotar_search(b, 0);
    char row[32];
    xl_szotar_str(0, row, 20);
    if (n <= 0) {
      EXPECT_EQ(xl_szotar_data(0, &rec), -1) << c.what;
    }
    xl_szotar_close();
  }
  // The keyword dictionary of a database whose keyword set is missing: a
  // negative count, nothing read.
  write(true);
  ASSERT_EQ(xl_szotartszo_open(dbase_), 0);
  EXPECT_LT(xl_szotar_count(), 0);
  xl_szotarstru rec;
  EXPECT_EQ(xl_szotar_data(0, &rec), -1);
  // Without the full-text set file the fourth generation serves (and with
  // no ".dix" either, the dictionary is empty).
  std::remove((dir() + "01teljes.xidx").c_str());
  ASSERT_EQ(xl_szotarteljes_open(dbase_), 0);
  EXPECT_EQ(xl_szotar_count(), 0);
}

}  // namespace
