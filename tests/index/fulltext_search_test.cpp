// Tests of the word query and the full-text readers: target and option
// analysis, AND of terms, phrases, distances and word order, areas,
// validity dates, the undated variant, ranking order on a small known
// corpus, position searches, aborts and condition limits. Index sets come
// from the fixture writer.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/FullTextIndexReader.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::FtIndexPlan;
using xtfix::FtOcc;
using xtfix::FtWord;

// Valid document numbers are 0 to 5. Number 6 is used on purpose as the first one outside: the
// corpus holds an occurrence there, and the position search is asked for it and must throw.
const int kDocs = 6;

// Builds one occurrence. Dates are packed as hex digits, year first, so 0x19450101 is 1 January
// 1945 and comparing the numbers compares the days. The defaults give an occurrence in area 0 that
// is in force on every day the queries ask about.
FtOcc occ(uint32_t doc, uint32_t para, uint16_t unit, uint16_t pos, uint8_t area = 0,
          uint32_t from = 0x19450101, uint32_t to = 0x99991231) {
  FtOcc o{doc};
  o.para = para;
  o.unit = unit;
  o.pos = pos;
  o.area = area;
  o.from = from;
  o.to = to;
  return o;
}

// Six documents. "adóalany" is listed but stands nowhere. "adó" stands in every one (document 4 only in its main
// title, document 5 only in force in the 1990s); "törvény" stands right
// after it in 0, two places after in 1, in another unit in 2 and in another
// paragraph in 3; document 6 is beyond the set.
FtIndexPlan corpus(bool timed) {
  // The flag has to match the reader class used on the set: TvkFullTextIndexReader for a timed
  // plan, TvkNoTimeFullTextIndexReader for an undated one. The tests choose both from the same
  // bool.
  FtIndexPlan s;
  s.timed = timed;
  // Appends one entry to the word list. The calls below run in ascending word order, and each list
  // in ascending document order.
  auto word = [&](const wchar_t* w, std::vector<FtOcc> occs) {
    FtWord fw;
    fw.word = w;
    fw.occs = occs;
    s.words.push_back(fw);
  };
  // Document 3 is left out here and has only "adós" below. This separates the exact query, which
  // gives 0, 1, 2 and 4 in 2005, from the prefix query adó*, which also gives 3.
  word(L"ad\u00f3", {occ(0, 1, 0, 3), occ(1, 1, 0, 3), occ(2, 1, 0, 3), occ(4, 0, 0, 1, 1),
                     occ(5, 1, 0, 1, 0, 0x19900101, 0x20000101), occ(6, 1, 0, 1)});
  word(L"ad\u00f3alany", {});   // in the word list, but with no occurrences
  word(L"ad\u00f3s", {occ(3, 9, 0, 1)});
  // "jövedelem" stands alone in document 0, while the two-word entry below is one word-list item
  // in document 1. "személyi" has no entry of its own, so only the quoted form can find anything;
  // unquoted, its first term has no words and the AND is empty.
  word(L"j\u00f6vedelem", {occ(0, 5, 0, 2)});
  word(L"szem\u00e9lyi j\u00f6vedelem", {occ(1, 1, 0, 10)});
  // Against "adó" at position 3 of documents 0 to 2, this gives distance 1, distance 2 and a
  // different unit. Moving a position here changes the expected hits of the distance queries, the
  // scores and the places further down.
  word(L"t\u00f6rv\u00e9ny", {occ(0, 1, 0, 4), occ(1, 1, 0, 5), occ(2, 1, 1, 4), occ(3, 2, 0, 1)});
  return s;
}

// Writes the index set on construction, so a test has to change the plan before it builds the
// fixture. The check is an EXPECT because the fatal ASSERT macros return from the function and
// cannot be used in a constructor.
struct Fixture {
  xttest::TempDir dir{"ix_ft_"};
  xttest::TempDir tmp{"ix_fttmp_"};
  explicit Fixture(const FtIndexPlan& plan) {
    std::string err;
    EXPECT_TRUE(xtfix::write_ft_index(dir.path(), "07teljes", xtfix::ft_index_files(plan), plan, &err)) << err;
  }
  // Gives a new, initialised reader of class R on the written set. Without weights a hit scores
  // plainly 1, which is what ones() expects. A corpus of another size must pass its own document
  // count.
  template <class R>
  std::unique_ptr<R> reader(SByteHitParamStru* weights = nullptr, int docs = kDocs) {
    std::unique_ptr<R> r(new R);
    r->SetTempFolder(tmp.path().c_str());
    r->Init(dir.path().c_str(), "07teljes", docs, weights, nullptr);
    return r;
  }
};

// Document -> score of every hit.
std::map<int, int> hits(ASearchHits* h) {
  std::map<int, int> out;
  // A null result gives an empty map, and a zero score counts as no hit. The map is a copy, so it
  // can be compared after the reader is gone.
  for (int i = 0; h && i < h->GetLength(); i++)
    if ((*h)[i]) out[i] = (*h)[i];
  return out;
}

std::map<int, int> ones(std::initializer_list<int> docs) {
  std::map<int, int> m;
  for (int d : docs) m[d] = 1;
  return m;
}

struct Query {
  // Three parts divided by "|": the search words, the options beginning with "text", and a day or
  // a period of two days joined by "-".
  const wchar_t* condition;
  std::map<int, int> timed;    // expected hits of the timed reader
  std::map<int, int> undated;  // of the undated reader
};

const std::vector<Query>& queries() {
  // Document 5 shows the date rule: in force from 1990 to 1 January 2000, it is missing for 2005,
  // found for 1995, and found for the period 1995 to 2005 because the two overlap. The undated
  // reader finds it for all of these. The vector is static, so repeated calls return the same
  // elements and the test can work out a row number from addresses.
  static const std::vector<Query> q = {
      {L"ad\u00f3|text|20050101", ones({0, 1, 2, 4}), ones({0, 1, 2, 4, 5})},
      {L"ad\u00f3|text|19950101", ones({0, 1, 2, 4, 5}), ones({0, 1, 2, 4, 5})},
      {L"ad\u00f3|text|19950101-20050101", ones({0, 1, 2, 4, 5}), ones({0, 1, 2, 4, 5})},
      {L"ad\u00f3|text|20000101", ones({0, 1, 2, 4}), ones({0, 1, 2, 4, 5})},  // end day not in force
      {L"ad\u00f3*|text|20050101", ones({0, 1, 2, 3, 4}), ones({0, 1, 2, 3, 4, 5})},
      // a word of the prefix without occurrences adds nothing and stops nothing
      {L"ad\u00f3a*|text|20050101", {}, {}},
      {L"ad\u00f3* t\u00f6rv\u00e9ny|text,dist:-1|20050101", ones({0, 1, 2, 3}), ones({0, 1, 2, 3})},
      // two terms: neighbours by default
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text|20050101", ones({0}), ones({0})},
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:-1|20050101", ones({0, 1, 2}), ones({0, 1, 2})},
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:2|20050101", ones({0, 1}), ones({0, 1})},
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:0|20050101", ones({0, 1}), ones({0, 1})},
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:-10|20050101", ones({0, 1, 2}), ones({0, 1, 2})},
      {L"t\u00f6rv\u00e9ny ad\u00f3|text,dist:2,keeporder|20050101", {}, {}},
      {L"t\u00f6rv\u00e9ny ad\u00f3|text,dist:2|20050101", ones({0, 1}), ones({0, 1})},
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:2,keeporder|20050101", ones({0, 1}), ones({0, 1})},
      {L"t\u00f6rv\u00e9ny|text,dist:5|20050101", ones({0, 1, 2, 3}), ones({0, 1, 2, 3})},
      // a quoted phrase is one word-list entry
      {L"\"szem\u00e9lyi j\u00f6vedelem\"|text|20050101", ones({1}), ones({1})},
      {L"szem\u00e9lyi j\u00f6vedelem|text|20050101", {}, {}},
      // areas
      {L"ad\u00f3|text,area:X001|20050101", ones({4}), ones({4})},
      {L"ad\u00f3|text,area:X000Y00000001|20050101", ones({0, 1, 2}), ones({0, 1, 2, 5})},
      {L"ad\u00f3|text,area:|20050101", {}, {}},
      // a term without words empties the AND
      {L"ad\u00f3 nincs t\u00f6rv\u00e9ny|text,dist:-1|20050101", {}, {}},
      {L"nincs|text|20050101", {}, {}},
  };
  return q;
}

// Runs the whole table once per index variant. The set is written once for each variant, but every
// query gets a new reader, so no row depends on the one before it.
TEST(FullTextSearch, QueriesOnKnownCorpus) {
  for (bool timed : {true, false}) {
    Fixture fx(corpus(timed));
    for (const Query& q : queries()) {
      SCOPED_TRACE(std::string(timed ? "timed " : "undated ") + std::to_string(&q - &queries()[0]));
      // Declared outside the branches because the two reader classes differ in type and each
      // reader lives only inside its branch; code and hits are carried out for one shared
      // comparison.
      int r;
      std::map<int, int> got;
      if (timed) {
        auto reader = fx.reader<TvkFullTextIndexReader>();
        r = reader->StartSearch(q.condition, nullptr);
        got = hits(reader->GetResult());
      } else {
        auto reader = fx.reader<TvkNoTimeFullTextIndexReader>();
        r = reader->StartSearch(q.condition, nullptr);
        got = hits(reader->GetResult());
      }
      EXPECT_EQ(0, r);
      EXPECT_EQ(timed ? q.timed : q.undated, got);
    }
  }
}

TEST(FullTextSearch, RankingOrdersTheCorpus) {
  // Each row starts with the area and ends with its points; -1 leaves a field open. An occurrence
  // in area 0 therefore takes 10 points in any paragraph, and one in unit 0 of area 1 takes 50.
  std::list<RatePosStru> rows = {{1, -1, 0, 50}, {2, -1, 0, 20}, {3, -1, -1, 5}, {0, -1, -1, 10}};
  SByteHitParamStru w{};
  w.distanceWeight = 40;
  w.distanceThreshold = 3;
  w.hitWeight = 30;
  w.hitThreshold = 10;
  w.titleWeight = 50;
  // Only the address of the list is stored, so the rows must stay alive as long as searches use
  // these weights.
  w.posRates = &rows;
  struct Case {
    const wchar_t* condition;
    bool timed;
    // Scores are sums. For the default two-term query, document 0 gets 10 for location, 40 for
    // distance and 1 for the hit count: 51. Document 4 gets 50 for its main title and 1 for its
    // count, also 51.
    std::map<int, int> scores;
  } cases[] = {
      // location + hit count 1 (1 point)
      {L"ad\u00f3|text|20050101", true, {{0, 11}, {1, 11}, {2, 11}, {4, 51}}},
      // distance 1 below the threshold: +40; two occurrences: +1
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text|20050101", true, {{0, 51}}},
      // no distance check: the first term's location points stay
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:-1|20050101", false, {{0, 11}, {1, 11}, {2, 11}}},
      // distance 2 within the threshold +40, distance 3 +20
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:3|20050101", true, {{0, 51}, {1, 51}}},
  };
  for (const Case& c : cases) {
    Fixture fx(corpus(c.timed));
    int r;
    std::map<int, int> got;
    if (c.timed) {
      auto reader = fx.reader<TvkFullTextIndexReader>(&w);
      r = reader->StartSearch(c.condition, nullptr);
      got = hits(reader->GetResult());
    } else {
      auto reader = fx.reader<TvkNoTimeFullTextIndexReader>(&w);
      r = reader->StartSearch(c.condition, nullptr);
      got = hits(reader->GetResult());
    }
    EXPECT_EQ(0, r);
    EXPECT_EQ(c.scores, got) << static_cast<int>(&c - cases);
  }
}

TEST(FullTextSearch, RankingByLocationOrderAndHitCount) {
  // There is no row for area 3, so the footnote occurrence falls back to 1 point. The distance
  // weights stay zero, as the only query has a single term.
  std::list<RatePosStru> rows = {{1, -1, 0, 50}, {0, -1, -1, 10}};
  SByteHitParamStru w{};
  w.hitWeight = 30;
  w.hitThreshold = 10;
  w.titleWeight = 50;
  w.posRates = &rows;
  FtIndexPlan s;
  FtWord fw;
  fw.word = L"sz\u00f3";
  // 0: a footnote (no row: 1 point) before a main title (50): 50 wins.
  // 1: a main title (50) before text (10): 50 stays.
  // 2: 300 occurrences in the text: the count stops at 255, full hit weight.
  fw.occs = {occ(0, 1, 0, 1, 3), occ(0, 0, 0, 1, 1), occ(1, 0, 0, 1, 1), occ(1, 1, 0, 1, 0)};
  // Each occurrence gets its own paragraph, so the 300 are distinct places in one document.
  for (int i = 0; i < 300; i++) fw.occs.push_back(occ(2, static_cast<uint32_t>(i), 0, 1));
  s.words.push_back(fw);
  Fixture fx(s);
  // This corpus has three documents, so the default count of six is overridden.
  auto reader = fx.reader<TvkFullTextIndexReader>(&w, 3);
  ASSERT_EQ(0, reader->StartSearch(L"sz\u00f3|text|20050101", nullptr));
  // Documents 0 and 1 keep their best location, 50, and add 1 for the count, whichever occurrence
  // comes first. Document 2 has 10 for location plus the full hit weight of 30, giving 40.
  std::map<int, int> want = {{0, 51}, {1, 51}, {2, 40}};
  EXPECT_EQ(want, hits(reader->GetResult()));
}

TEST(FullTextSearch, PositionsInOneDocument) {
  struct Case {
    const wchar_t* condition;
    int document;
    // Finding no place still returns 0. Document 1 shows it: its words are two apart, the default
    // asks for neighbours, and the list stays empty.
    int result;
    // A neighbour match reports just the place of the first word: position 3 in document 0, not
    // the "törvény" at 4. With dist:-1 the places of both words are listed.
    std::vector<std::vector<int>> places;  // area, paragraph, unit, word
  } cases[] = {
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text|20050101", 0, 0, {{0, 1, 0, 3}}},
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text|20050101", 1, 0, {}},
      {L"ad\u00f3|text|20050101", 4, 0, {{1, 0, 0, 1}}},
      {L"ad\u00f3|text|20050101", 5, 0, {}},  // out of force
      {L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:-1|20050101", 2, 0, {{0, 1, 0, 3}, {0, 1, 1, 4}}},
  };
  Fixture fx(corpus(true));
  for (const Case& c : cases) {
    auto reader = fx.reader<TvkFullTextIndexReader>();
    // This StartSearch overload takes a list and a document number but no condition, so the
    // condition has to be set first.
    reader->SetCondition(c.condition);
    HitPosList places;
    EXPECT_EQ(c.result, reader->StartSearch(&places, c.document));
    std::vector<std::vector<int>> got;
    for (auto* p : places) {
      got.push_back({p->area, static_cast<int>(p->paragraph), p->unit, p->word});
      // The list holds plain pointers and the caller must free them. They dangle after this loop,
      // so the list is not read again.
      delete p;
    }
    EXPECT_EQ(c.places, got) << static_cast<int>(&c - cases);
  }
  auto reader = fx.reader<TvkFullTextIndexReader>();
  reader->SetCondition(L"ad\u00f3|text|20050101");
  HitPosList places;
  EXPECT_THROW(reader->StartSearch(&places, kDocs), TvkIndexException);
  // The cast selects the overload. A bare nullptr followed by 0 would also fit the one taking a
  // condition and a progress pointer, as the literal 0 converts to a null pointer.
  EXPECT_THROW(reader->StartSearch(static_cast<HitPosList*>(nullptr), 0), TvkIndexException);
}

TEST(FullTextSearch, ConditionLimitsAndRefusals) {
  Fixture fx(corpus(true));
  std::wstring target = L"ad\u00f3|text|";
  // Pads with spaces before the timer to exactly 511 characters: 9 for the target, 494 spaces and
  // 8 digits. This is the longest condition accepted, and it also shows that spaces before the
  // timer do no harm.
  std::wstring ok = target + std::wstring(511 - target.size() - 8, L' ') + L"20050101";
  ASSERT_EQ(511u, ok.size());
  auto reader = fx.reader<TvkFullTextIndexReader>();
  EXPECT_EQ(0, reader->StartSearch(ok.c_str(), nullptr));
  // One more leading space makes 512. Spaces around the words are otherwise ignored, so the length
  // alone causes the throw.
  std::wstring over = L" " + ok;
  EXPECT_THROW(reader->StartSearch(over.c_str(), nullptr), TvkIndexException);
  struct Refusal {
    const wchar_t* condition;
    // The reader itself returns -1 for a refusal; -2 is this test's own mark for an exception,
    // which keeps the two kinds of failure apart.
    int result;  // -2: throws
  } refusals[] = {
      {L"", -2},
      {L"ad\u00f3|text", -2},                       // two parts
      {L"ad\u00f3|text,dist:5|2005", -2},            // timer too short
      {L"ad\u00f3|text|20050101-20040101", -2},      // reversed period
      {L"ad\u00f3|,text|20050101", -1},              // options begin with ","
      {L"ad\u00f3|text|zzzzzzzz", -1},               // unreadable timer
      {L"a b c d e f g h i|text|20050101", -1},      // more than eight terms
      {L"\"\"|text|20050101", -1},                   // no term
  };
  for (const Refusal& r : refusals) {
    // A new reader for each row, so that nothing left by a refused condition can affect the next
    // result.
    auto fresh = fx.reader<TvkFullTextIndexReader>();
    int got;
    try {
      got = fresh->StartSearch(r.condition, nullptr);
    } catch (const TvkException&) {
      got = -2;
    }
    EXPECT_EQ(r.result, got) << static_cast<int>(&r - refusals);
  }
  // This reader was never given a condition, so the overload that relies on one set earlier has to
  // throw.
  auto none = fx.reader<TvkFullTextIndexReader>();
  EXPECT_THROW(none->StartSearch(static_cast<TvkProgressControl*>(nullptr)), TvkIndexException);
}

// There is no Init between the two searches. If the first result were kept and ANDed, or its
// distance and order options carried over, documents 2 and 3 would be missing from the second
// answer.
TEST(FullTextSearch, SecondConditionOnTheSameReader) {
  Fixture fx(corpus(true));
  auto reader = fx.reader<TvkFullTextIndexReader>();
  ASSERT_EQ(0, reader->StartSearch(L"ad\u00f3 t\u00f6rv\u00e9ny|text,dist:2,keeporder|20050101", nullptr));
  EXPECT_EQ(ones({0, 1}), hits(reader->GetResult()));
  ASSERT_EQ(0, reader->StartSearch(L"t\u00f6rv\u00e9ny|text|20050101", nullptr));
  EXPECT_EQ(ones({0, 1, 2, 3}), hits(reader->GetResult()));
}

TEST(FullTextSearch, AbortLeavesNoResult) {
  Fixture fx(corpus(true));
  auto reader = fx.reader<TvkFullTextIndexReader>();
  TvkProgressControl progress;
  // Aborted before the search starts, so the outcome does not depend on timing.
  progress.AbortProgress();
  EXPECT_EQ(-1, reader->StartSearch(L"ad\u00f3|text|20050101", &progress));
  // The length is checked directly, because hits() would give the same empty map for a full-length
  // result of zeros.
  EXPECT_EQ(0, reader->GetResult()->GetLength());
  TvkProgressControl fine;
  auto again = fx.reader<TvkFullTextIndexReader>();
  EXPECT_EQ(0, again->StartSearch(L"ad\u00f3|text|20050101", &fine));
  // A search that runs to its end must leave the progress at 100.
  EXPECT_EQ(100, fine.GetProgress());
}

TEST(FullTextSearch, MissingFilesThrowAtTheFirstRead) {
  for (const char* drop : {".xidx", ".xdix"}) {
    FtIndexPlan plan = corpus(true);
    Fixture fx(plan);
    std::string path = fx.dir.path() + "/07teljes" + drop;
    // Confirms that the file was there and is now gone; with a wrong name the search would succeed
    // for an unrelated reason.
    ASSERT_EQ(0, remove(path.c_str()));
    // Init runs outside the try block, so it has to accept a set with a missing file. The failure
    // may appear only in the search, as an error code or as an exception.
    auto reader = fx.reader<TvkFullTextIndexReader>();
    int r = 0;
    try {
      r = reader->StartSearch(L"ad\u00f3|text|20050101", nullptr);
    } catch (const TvkIndexException&) {
      r = -2;
    }
    EXPECT_NE(0, r) << drop;
  }
}

// ------------------------------------------------------------ analysis

struct Words : TvkSearchWordsBase {
  // Empty overrides that make the abstract base usable, so its target and option analysis can be
  // tested without an index.
  int AnaCond() override { return 0; }
  int SetCond(const wchar_t*) override { return 0; }
  const wchar_t* GetCond() override { return nullptr; }
  TvkWordOffsets* GetMatchWords(const wchar_t*, TvkProgressControl*) override { return nullptr; }
  int DoSingleXdixidx(uint32_t, int, int, int, CBitHits*, TvkProgressControl*, unsigned char*) override { return 0; }
  int GetWordInDocPos(DocPosMap*, uint32_t, TvkProgressControl*) override { return 0; }
  int LogicAnd(CBitHits*) override { return 0; }
  CByteHits* ResultVector() override { return nullptr; }
};

TEST(SearchWords, TargetsAndOptions) {
  struct Case {
    const wchar_t* target;
    const wchar_t* options;
    // Single or double quotes join words into one term, and spaces around terms are dropped.
    std::vector<std::wstring> terms;
    // Both depend on the number of terms. Neighbour mode 1 has a limit of terms minus one: 2 for
    // three terms, 1 for two. So dist:5 gives mode 1 for six terms but mode 4 for two. A single
    // term gives mode 0 and limit 127 whatever the distance, and dist:200 ends as dist:-1 does, in
    // mode 3 with limit 127.
    int mode, limit;
    // Option names differ in how strictly they are matched: "WordDist" works in mixed case, but
    // "KEEPORDER" in capitals leaves the order flag off.
    bool keepOrder, distance;
    // Area, paragraph and unit, with -1 for a part not given: X001Y00000012 reads as 1, 12, -1 and
    // Z00003 as -1, -1, 3. Repeated area options add up.
    std::vector<std::vector<int>> areas;
  };
  const std::vector<Case> cases = {
      {L"ad\u00f3 \"szem\u00e9lyi j\u00f6vedelem\" t\u00f6rv\u00e9ny", L"text",
       {L"ad\u00f3", L"szem\u00e9lyi j\u00f6vedelem", L"t\u00f6rv\u00e9ny"}, 1, 2, false, true, {}},
      {L"  ad\u00f3  ", L"text,dist:5", {L"ad\u00f3"}, 0, 127, false, false, {}},
      {L"a b", L"text,dist:5", {L"a", L"b"}, 4, 5, false, true, {}},
      {L"a b c d e f", L"text,dist:5", {L"a", L"b", L"c", L"d", L"e", L"f"}, 1, 5, false, true, {}},
      {L"a b", L"text,dist:200", {L"a", L"b"}, 3, 127, false, true, {}},
      {L"a b", L"text,dist:abc", {L"a", L"b"}, 2, 127, false, true, {}},
      {L"a b", L"text,dist:-1", {L"a", L"b"}, 3, 127, false, true, {}},
      {L"a b", L"text,dist:-10", {L"a", L"b"}, 5, 127, false, true, {}},
      {L"a b", L"text,dist", {L"a", L"b"}, 1, 1, false, true, {}},
      {L"a b", L"text,WordDist:1,keeporder", {L"a", L"b"}, 1, 1, true, true, {}},
      {L"a b", L"text,KEEPORDER", {L"a", L"b"}, 1, 1, false, true, {}},
      {L"a", L"text,area:X001,area:X002", {L"a"}, 0, 127, false, false, {{1, -1, -1}, {2, -1, -1}}},
      {L"a", L"text,area:X001Y00000012", {L"a"}, 0, 127, false, false, {{1, 12, -1}}},
      {L"a", L"text,area:Z00003", {L"a"}, 0, 127, false, false, {{-1, -1, 3}}},
      {L"a", L"text,area:", {L"a"}, 0, 127, false, false, {}},
      {L"'a b' c", L"text", {L"a b", L"c"}, 1, 1, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - &cases[0]));
    Words w;
    w.Init(10);
    CStringW target(c.target), options(c.options);
    // The target goes first, because the mode and limit expected from the options depend on how
    // many terms it holds.
    ASSERT_EQ(0, w.AnalyzeTarget(&target));
    ASSERT_EQ(0, w.AnalyzeOptions(&options));
    std::vector<std::wstring> terms;
    for (int k = 0; k < w.GetTermCount(); k++) terms.push_back(w.GetTerm(k));
    EXPECT_EQ(c.terms, terms);
    EXPECT_EQ(c.mode, w.GetCalcMode());
    EXPECT_EQ(c.limit, w.GetCalcLimit());
    EXPECT_EQ(c.keepOrder, w.GetKeepOrder());
    EXPECT_EQ(c.distance, w.IsDistanceSearch());
    std::vector<std::vector<int>> areas;
    // The list may be null when no area was given. An absent list and an empty one look alike in
    // this comparison.
    if (w.GetAreas())
      for (const auto& a : *w.GetAreas()) areas.push_back({a.area, a.paragraph, a.unit});
    EXPECT_EQ(c.areas, areas);
  }
  Words w;
  w.Init(10);
  CStringW empty(L"   "), comma(L",text");
  EXPECT_EQ(-1, w.AnalyzeTarget(&empty));
  EXPECT_EQ(-1, w.AnalyzeOptions(&comma));
  // A null pointer throws, whereas unusable text returns -1.
  EXPECT_THROW(w.AnalyzeOptions(nullptr), TvkIndexException);
  CStringW area(L"text,area:X001");
  // The same object accepts good options after the refusals above, so those left no area list
  // behind.
  EXPECT_EQ(0, w.AnalyzeOptions(&area));
  EXPECT_THROW(w.AnalyzeOptions(&area), TvkIndexException);  // area list left from before
}

}  // namespace
