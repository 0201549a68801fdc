// Tests of the full-text search over occurrence blocks larger than the
// block cache: every query kind gives the same scores whether the blocks are
// unpacked in memory (and kept for the distance pass) or read through
// temporary files, phrases find what a plain walk of the occurrences finds,
// and a damaged block in the middle of a phrase fails the search cleanly on
// both ways. Index sets come from the fixture writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::BlockForm;
using xtfix::FtIndexPlan;
using xtfix::FtOcc;
using xtfix::FtWord;

const int kDocs = 3000;

struct MemoryLimit {
  size_t old;
  explicit MemoryLimit(size_t bytes) : old(ACompressedFlatIndexReader::SetMemoryBlockLimit(bytes)) {}
  ~MemoryLimit() { ACompressedFlatIndexReader::SetMemoryBlockLimit(old); }
};

FtOcc at(uint32_t doc, uint16_t pos, uint16_t unit = 0, uint32_t from = 0x19450101) {
  FtOcc o{doc};
  o.para = 1;
  o.unit = unit;
  o.pos = pos;
  o.from = from;
  return o;
}

// Five words over 3,000 documents; "alma" and "barack" have more records
// than the block cache holds. Some "barack" records come into force only in
// 2010.
FtIndexPlan corpus() {
  FtIndexPlan plan;
  std::vector<FtOcc> alma, almafa, barack, citrom, dinnye;
  for (uint32_t d = 0; d < kDocs; d++) {
    alma.push_back(at(d, 0));
    if (d % 4 == 0) alma.push_back(at(d, 5));
    if (d % 5 == 0) almafa.push_back(at(d, 2));
    if (d % 2 == 0) barack.push_back(at(d, 1, 0, d % 13 == 0 ? 0x20100101 : 0x19450101));
    if (d % 3 == 0) barack.push_back(at(d, 6));
    if (d % 3 == 0) citrom.push_back(at(d, 3));
    if (d % 7 == 0) citrom.push_back(at(d, 1, 1));
    if (d % 11 == 0) dinnye.push_back(at(d, 4));
  }
  auto word = [&](const wchar_t* w, std::vector<FtOcc> occs, BlockForm form) {
    FtWord fw;
    fw.word = w;
    fw.occs = std::move(occs);
    fw.form = form;
    plan.words.push_back(fw);
  };
  word(L"alma", alma, BlockForm::Deflate);
  word(L"almafa", almafa, BlockForm::Plain);
  word(L"barack", barack, BlockForm::Deflate);
  word(L"citrom", citrom, BlockForm::Bzip2);
  word(L"dinnye", dinnye, BlockForm::Plain);
  return plan;
}

// Documents where an occurrence of a and one of b in force on the day stand
// next to each other in one unit (b right after a when ordered).
std::map<int, int> neighbours(const FtIndexPlan& plan, size_t a, size_t b, bool ordered) {
  std::map<int, int> out;
  for (const FtOcc& x : plan.words[a].occs)
    for (const FtOcc& y : plan.words[b].occs) {
      if (x.doc != y.doc || x.unit != y.unit || x.from > 0x20050101 || y.from > 0x20050101) continue;
      int d = (int)y.pos - (int)x.pos;
      if (d == 1 || (!ordered && d == -1)) out[(int)x.doc] = 1;
    }
  return out;
}

// Document -> score of one search on reader r; {-1: code} when it failed
// or threw.
std::map<int, int> run(TvkFullTextIndexReader& r, const wchar_t* condition) {
  std::map<int, int> out;
  try {
    int rc = r.StartSearch(condition, nullptr);
    if (rc != 0) return {{-1, rc}};
  } catch (const TvkIndexException&) {
    return {{-1, -1000}};
  }
  const ASearchHits* h = r.GetResult();
  for (int i = 0; i < h->GetLength(); i++)
    if ((*h)[i]) out[i] = (*h)[i];
  return out;
}

struct Fixture {
  xttest::TempDir dir{"ix_road_"};
  xttest::TempDir tmp{"ix_roadtmp_"};
  FtIndexPlan plan = corpus();
  xtfix::FtIndexFiles files = xtfix::ft_index_files(plan);
  void write() {
    std::string err;
    ASSERT_TRUE(xtfix::write_ft_index(dir.path(), "07teljes", files, plan, &err)) << err;
  }
  // Document -> score; {-1: code} when the search failed or threw.
  std::map<int, int> search(const wchar_t* condition, SByteHitParamStru* weights = nullptr) {
    TvkFullTextIndexReader r;
    r.SetTempFolder(tmp.path().c_str());
    r.Init(dir.path().c_str(), "07teljes", kDocs, weights, nullptr);
    return run(r, condition);
  }
};

TEST(FullTextRoads, EveryQueryKindScoresAlikeInMemoryAndThroughFiles) {
  Fixture fx;
  fx.write();
  RatePosStru text{-1, -1, -1, 10};
  std::list<RatePosStru> rates{text};
  SByteHitParamStru weights{};
  weights.distanceWeight = 40;
  weights.distanceThreshold = 3;
  weights.hitWeight = 30;
  weights.hitThreshold = 1;
  weights.titleWeight = 50;
  weights.posRates = &rates;
  const wchar_t* const conditions[] = {
      L"alma|text|20050101",
      L"dinnye|text|20050101",
      L"alma*|text|20050101",
      L"alma barack|text,dist:-1|20050101",
      L"alma barack|text|20050101",
      L"barack alma|text,keeporder|20050101",
      L"alma alma|text,dist:5|20050101",
      L"alma* barack citrom|text,dist:3|20050101",
      L"barack citrom|text,dist:0|20050101",
      L"alma citrom|text,dist:-10|20050101",
      L"barack dinnye nincs|text|20050101",
  };
  for (const wchar_t* c : conditions) {
    for (SByteHitParamStru* w : {(SByteHitParamStru*)nullptr, &weights}) {
      SCOPED_TRACE(std::string(c, c + wcslen(c)) + (w ? " ranked" : ""));
      std::map<int, int> memory = fx.search(c, w), file, some;
      {
        MemoryLimit none(0);
        file = fx.search(c, w);
      }
      {
        // Room for the smaller blocks only: some are kept, some unpacked again.
        MemoryLimit small(40000);
        some = fx.search(c, w);
      }
      EXPECT_EQ(0u, memory.count(-1));
      EXPECT_EQ(memory, file);
      EXPECT_EQ(memory, some);
    }
  }
}

TEST(FullTextRoads, PhrasesFindTheNeighbouringWords) {
  Fixture fx;
  fx.write();
  std::map<int, int> want = neighbours(fx.plan, 0, 2, false);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(want, fx.search(L"alma barack|text|20050101"));
  EXPECT_EQ(neighbours(fx.plan, 2, 0, true), fx.search(L"barack alma|text,keeporder|20050101"));
  MemoryLimit none(0);
  EXPECT_EQ(want, fx.search(L"alma barack|text|20050101"));
}

TEST(FullTextRoads, DamagedBlockInAPhraseFailsOnBothWays) {
  for (size_t limit : {ACompressedFlatIndexReader::MemoryBlockLimit(), (size_t)0}) {
    SCOPED_TRACE(limit ? "memory" : "file");
    Fixture fx;
    // The DEFLATE body of "barack" garbled past its container head.
    const xtfix::BlockRef& b = fx.files.blocks[2];
    for (size_t i = 16; i < 64; i++) fx.files.xidx[b.offset + i] ^= 0x5A;
    fx.write();
    MemoryLimit set(limit);
    std::map<int, int> got = fx.search(L"alma barack|text|20050101");
    EXPECT_EQ(1u, got.count(-1)) << "a damaged block gave " << got.size() << " hits";
  }
}

// One reader asked again and again, as a dialog does, answers every query
// as a fresh reader would: after a query that failed or threw, after one on
// the temporary-file road, and after the set was written anew in place.
TEST(FullTextRoads, OneReaderAnswersEachQueryAsAFreshOne) {
  Fixture fx;
  fx.write();
  struct Step {
    const wchar_t* condition;
    size_t limit;      // memory bound of this query
    bool rewrite;      // the set is written anew (other words) first
    bool fails;
  } steps[] = {
      {L"alma barack|text|20050101", TVK_BLOCK_MEMORY_LIMIT, false, false},
      {L"a b c d e f g h i|text|20050101", TVK_BLOCK_MEMORY_LIMIT, false, true},  // too many terms
      {L"citrom|text|20050101", TVK_BLOCK_MEMORY_LIMIT, false, false},
      {L"alma|text", TVK_BLOCK_MEMORY_LIMIT, false, true},  // no timer: throws
      {L"nincs|text|20050101", TVK_BLOCK_MEMORY_LIMIT, false, false},  // no such word
      {L"alma*|text|20050101", 0, false, false},
      {L"barack alma|text,keeporder|20050101", TVK_BLOCK_MEMORY_LIMIT, false, false},
      {L"alma barack|text|20050101", TVK_BLOCK_MEMORY_LIMIT, true, false},
      {L"dinnye|text|20050101", TVK_BLOCK_MEMORY_LIMIT, false, false},
  };
  TvkFullTextIndexReader kept;
  kept.SetTempFolder(fx.tmp.path().c_str());
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(st.condition, st.condition + wcslen(st.condition)));
    if (st.rewrite) {
      // Other documents for the same words: a reader that kept what it read
      // of the old set would answer from it.
      for (FtWord& w : fx.plan.words)
        for (FtOcc& o : w.occs) o.doc = (o.doc + 7) % kDocs;
      for (FtWord& w : fx.plan.words)
        std::stable_sort(w.occs.begin(), w.occs.end(),
                         [](const FtOcc& a, const FtOcc& b) { return a.doc < b.doc; });
      fx.files = xtfix::ft_index_files(fx.plan);
      fx.write();
    }
    MemoryLimit set(st.limit);
    kept.Init(fx.dir.path().c_str(), "07teljes", kDocs, nullptr, nullptr);
    std::map<int, int> got = run(kept, st.condition), fresh = fx.search(st.condition);
    EXPECT_EQ(st.fails, got.count(-1) == 1);
    EXPECT_EQ(fresh, got);
  }
  // The rewritten set's phrase is found where its words now stand.
  kept.Init(fx.dir.path().c_str(), "07teljes", kDocs, nullptr, nullptr);
  EXPECT_EQ(neighbours(fx.plan, 0, 2, false), run(kept, L"alma barack|text|20050101"));
}

}  // namespace
