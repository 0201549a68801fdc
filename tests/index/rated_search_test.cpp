// Tests of the rated search entry object TavorinRatedKodrixIndex: the
// weights read from "hitrates.inix", the plain facade without the file or
// for a set that is not the full text, the prefix, keyword and
// cross-reference passes adding up per document, the thresholds, the
// scores in the hit set, failures of the passes and of the weights file.
// The sets come from the fixture writer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/TavorinIndex.h"
#include "SearchEngine/IndexReader/TavorinRatedKodrixIndex.h"
#include "tests/fixture/fixture_index.h"
#include "tests/fixture/fixture_rated.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::RatedEntry;
using xtfix::RatedSets;

const int kDocs = 6;
const wchar_t kAdo[] = L"ad\u00f3";

// Text names "Doc0" .. "Doc5"; lower-cased by the object before use.
class Rated : public TavorinRatedKodrixIndex {
 public:
  char* GetTextName(long number, char* buffer) override {
    names.push_back(number);
    if (number < 0 || number >= kDocs) return nullptr;
    snprintf(buffer, 256, "Doc%ld", number);
    return buffer;
  }
  std::vector<long> names;  // documents asked for
};

std::map<int, int> scores(const ASearchHits* h) {
  std::map<int, int> m;
  for (int i = 0; h && i < h->GetLength(); i++)
    if ((*h)[i]) m[i] = (*h)[i];
  return m;
}

// adó: text of 0, 1 and 2; adózás: text of 3 (found by the
// prefix pass only); keywords "adó" (0, 1) and "helyi adó" (1, 4);
// references: doc0 cited by 2, 3, 4; doc1 by 0 and 2.
RatedSets base_sets() {
  RatedSets s;
  s.fulltext = {{kAdo, {0, 1, 2}}, {L"ad\u00f3z\u00e1s", {3}}};
  s.keywords = {{kAdo, {0, 1}}, {L"helyi ad\u00f3", {1, 4}}};
  s.references = {{L"1adoc0", {2, 3, 4}}, {L"1adoc1", {0, 2}}};
  return s;
}

struct Env {
  xttest::TempDir dir{"ix_rt_"};
  xttest::TempDir tmp{"ix_rttmp_"};
  explicit Env(const RatedSets& s) {
    std::string err;
    EXPECT_TRUE(xtfix::write_rated_sets(dir.path(), s, &err)) << err;
  }
  // What the facade alone gives for the condition on the set, with the
  // file's weights.
  std::map<int, int> plain(const char* name, const wchar_t* cond, const SByteHitParamStru* w) {
    TavorinIndex ix(dir.path().c_str(), kDocs, tmp.path().c_str(), const_cast<SByteHitParamStru*>(w),
                    nullptr, name);
    ASearchHits* out = nullptr;
    EXPECT_EQ(0, ix.GetResult(&out, name, static_cast<TvkProgressControl*>(nullptr), cond)) << name;
    return scores(out);
  }
};

const wchar_t kCond[] = L"ad\u00f3|text|20050101-99991231";

TEST(RatedSearch, PrefixCondition) {
  struct Case {
    const wchar_t* in;
    size_t max;
    const wchar_t* out;
  } cases[] = {
      {L"tax  law|text,dist:1|20050101-99991231", 255, L"tax*  law*|text,dist:1|20050101-99991231"},
      {L"  a b*|text|x y", 255, L"a* b*|text|x y"},
      {L"a|text", 255, L"a*|text"},
      {L"a |text", 255, L"a* |text"},
      {L"abc|t|x", 8, L"abc*|t|x"},
      {L"abc|t|xy", 8, L""},  // would be over the limit
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::wstring(c.out), std::wstring(TavorinRatedKodrixIndex::PrefixCondition(c.in, c.max))) << c.in;
}

TEST(RatedSearch, WeightsFromTheFile) {
  Env e(base_sets());
  Rated r;
  ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, e.tmp.path().c_str()));
  const SByteHitParamStru* w = r.GetWeights();
  ASSERT_NE(nullptr, w);
  struct Field {
    const char* what;
    int got, want;
  } fields[] = {
      {"divisor", w->divisor, 0},           {"distance", w->distanceWeight, 40},
      {"distance threshold", w->distanceThreshold, 3}, {"hits", w->hitWeight, 30},
      {"hit threshold", w->hitThreshold, 10}, {"keyword", w->keywordWeight, 30},
      {"keyword flag", w->keywordFlag, 1},   {"reference", w->referenceWeight, 20},
      {"reference threshold", w->referenceThreshold, 3}, {"title", w->titleWeight, 50},
  };
  for (const Field& f : fields) EXPECT_EQ(f.want, f.got) << f.what;
  ASSERT_NE(nullptr, w->posRates);
  std::vector<std::vector<int>> rows;
  for (const RatePosStru& p : *w->posRates) rows.push_back({p.area, p.paragraph, p.unit, p.weight});
  EXPECT_EQ((std::vector<std::vector<int>>{{1, -1, 0, 50}, {2, -1, 0, 20}, {3, -1, -1, 5}, {0, -1, -1, 10}}), rows);
  EXPECT_EQ(kDocs, r.GetScores().GetLength());
  EXPECT_TRUE(r.ReleaseResults(nullptr));
  EXPECT_EQ(nullptr, r.GetWeights());
}

TEST(RatedSearch, WeightsThatAreNoNumbersReadAsZero) {
  RatedSets s = base_sets();
  s.weight_entries = {{"EgyediParameterek", "Targyszosuly", "sok", -1},
                      {"EgyediParameterek", "HivatkozasszamKuszob", "20", 3},
                      {"TalalatHelyeSzerint", "Szoveg", "x", -1}};
  Env e(s);
  Rated r;
  ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, nullptr));
  const SByteHitParamStru* w = r.GetWeights();
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(0, w->keywordWeight);
  EXPECT_EQ(1, w->keywordFlag);
  EXPECT_EQ(20, w->referenceWeight);
  // The keyword entry before it hides the reference threshold.
  EXPECT_EQ(0, w->referenceThreshold);
  ASSERT_EQ(1u, w->posRates->size());
  EXPECT_EQ(0, w->posRates->front().weight);
  EXPECT_EQ(0, w->distanceWeight);  // entry missing
}

TEST(RatedSearch, PassesAddUpPerDocument) {
  Env e(base_sets());
  Rated r;
  ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, e.tmp.path().c_str()));
  // One text hit scores f in the first pass (the readers' ranking).
  std::map<int, int> first = e.plain("07teljes", kCond, r.GetWeights());
  ASSERT_EQ(3u, first.size());
  int f = first[0];
  ASSERT_GT(f, 0);
  ASSERT_EQ(f, first[1]);
  ASSERT_EQ(f, e.plain("07teljes", L"ad\u00f3*|text|20050101-99991231", r.GetWeights())[3]);

  ASearchHits* out = nullptr;
  TvkProgressControl progress;
  ASSERT_EQ(0, r.GetResult(&out, "07teljes", &progress, kCond));
  // 0: text, prefix, first keyword pass, cited by three (threshold 3);
  // 1: text, prefix, both keyword passes, cited by two only;
  // 2: text and prefix; 3: prefix only; 4: second keyword pass only.
  std::map<int, int> want = {{0, f + f / 2 + 30 + 20}, {1, f + f / 2 + 30 + 10}, {2, f + f / 2},
                             {3, f / 2}, {4, 10}};
  EXPECT_EQ(want, scores(out));
  EXPECT_EQ(kDocs, out->GetLength());
  // Only documents above 11 get their cross-reference search.
  std::vector<long> asked;
  for (const auto& kv : want)
    if (kv.second > 11) asked.push_back(kv.first);
  EXPECT_EQ(asked, r.names);
  EXPECT_TRUE(r.ReleaseResults(nullptr));
}

TEST(RatedSearch, SearchAfterReleaseRunsWithoutTheFreedWeights) {
  Env e(base_sets());
  Rated r;
  ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, nullptr));
  ASearchHits* out = nullptr;
  ASSERT_EQ(0, r.GetResult(&out, "07teljes", nullptr, kCond));
  EXPECT_TRUE(r.ReleaseResults(nullptr));
  // No new Init: the plain facade's search without weights.
  ASSERT_EQ(0, r.GetResult(&out, "07teljes", nullptr, kCond));
  EXPECT_EQ(e.plain("07teljes", kCond, nullptr), scores(out));
  EXPECT_EQ((std::vector<long>{0, 1, 2}), r.names);  // from the first search only
}

TEST(RatedSearch, PlainFacadeWithoutWeightsOrFullText) {
  struct Case {
    bool weights;
    const char* name;
    const wchar_t* cond;
  } cases[] = {
      {false, "07teljes", kCond},
      {true, "07mutato", L"'ad\u00f3*'|text|00010101-99991231"},
      {true, "07kerhiv", L"1adoc0*|text|00010101-99991231"},
  };
  for (const Case& c : cases) {
    RatedSets s = base_sets();
    s.weights = c.weights;
    Env e(s);
    Rated r;
    ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, nullptr));
    EXPECT_EQ(c.weights, r.GetWeights() != nullptr);
    std::map<int, int> plain = e.plain(c.name, c.cond, r.GetWeights());
    ASearchHits* out = nullptr;
    ASSERT_EQ(0, r.GetResult(&out, c.name, nullptr, c.cond)) << c.name;
    EXPECT_EQ(plain, scores(out)) << c.name;
    EXPECT_TRUE(r.names.empty()) << c.name;
  }
}

TEST(RatedSearch, StarredConditionSkipsThePrefixPass) {
  Env e(base_sets());
  Rated r;
  ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, nullptr));
  const wchar_t* cond = L"ad\u00f3*|text|20050101-99991231";
  std::map<int, int> first = e.plain("07teljes", cond, r.GetWeights());
  int f = first[0];
  ASearchHits* out = nullptr;
  ASSERT_EQ(0, r.GetResult(&out, "07teljes", nullptr, cond));
  std::map<int, int> want = {{0, f + 30 + 20}, {1, f + 30 + 10}, {2, f}, {3, f}, {4, 10}};
  EXPECT_EQ(want, scores(out));
}

TEST(RatedSearch, KeywordSetWithoutTheWordsAddsNothing) {
  RatedSets s = base_sets();
  s.keywords = {{L"xyz", {5}}};  // no keyword holds the words
  Env e(s);
  Rated r;
  ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, nullptr));
  int f = e.plain("07teljes", kCond, r.GetWeights())[0];
  ASearchHits* out = nullptr;
  ASSERT_EQ(0, r.GetResult(&out, "07teljes", nullptr, kCond));
  std::map<int, int> want = {{0, f + f / 2 + 20}, {1, f + f / 2}, {2, f + f / 2}, {3, f / 2}};
  EXPECT_EQ(want, scores(out));
  EXPECT_EQ((std::vector<long>{0, 1, 2}), r.names);
}

TEST(RatedSearch, ScoresStopAt255) {
  RatedSets s = base_sets();
  s.weight_entries = xtfix::ft_default_weights();
  for (auto& w : s.weight_entries)
    if (w.name == "Targyszosuly") w.value = "250";
  Env e(s);
  Rated r;
  ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, nullptr));
  ASearchHits* out = nullptr;
  ASSERT_EQ(0, r.GetResult(&out, "07teljes", nullptr, kCond));
  EXPECT_EQ(255, (*out)[0]);
  EXPECT_EQ(255, (*out)[1]);
  EXPECT_EQ(83, (*out)[4]);
}

TEST(RatedSearch, FailuresOfTheSearchAndTheFiles) {
  // Aborted in the first pass.
  {
    Env e(base_sets());
    Rated r;
    ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, nullptr));
    TvkProgressControl progress;
    progress.AbortProgress();
    ASearchHits* out = nullptr;
    EXPECT_EQ(-111, r.GetResult(&out, "07teljes", &progress, kCond));
    EXPECT_TRUE(r.names.empty());
  }
  // A missing keyword set: the file layer's error passes through.
  {
    RatedSets s = base_sets();
    s.keywords.clear();
    Env e(s);
    Rated r;
    ASSERT_EQ(0, r.Init(e.dir.path().c_str(), kDocs, nullptr));
    ASearchHits* out = nullptr;
    bool thrown = false;
    try {
      r.GetResult(&out, "07teljes", nullptr, kCond);
    } catch (char* text) {
      delete[] text;
      thrown = true;
    }
    EXPECT_TRUE(thrown);
  }
  // Weights files the settings store refuses.
  struct Bad {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"empty", ""},
      {"no root", "\xEF\xBB\xBF<?xml version=\"1.0\"?>"},
      {"no section", "<TalalatSulyozas><EgyediParameterek/></TalalatSulyozas>"},
  };
  for (const Bad& b : bad) {
    RatedSets s = base_sets();
    s.weights = false;
    Env e(s);
    std::string err;
    ASSERT_TRUE(xtfix::write_index_file(e.dir.path(), "hitrates.inix", b.bytes, &err));
    Rated r;
    EXPECT_THROW(r.Init(e.dir.path().c_str(), kDocs, nullptr), TvkException) << b.what;
    EXPECT_EQ(nullptr, r.GetWeights()) << b.what;
  }
  // No directory, no documents.
  Rated r;
  EXPECT_THROW(r.Init("", kDocs, nullptr), TvkIndexException);
  EXPECT_THROW(r.Init("/tmp", 0, nullptr), TvkIndexException);
}

}  // namespace
