// Tests of the word distance and ranking calculators: distances in each
// mode with and without word order, recorded places, and the ranking points
// for distance, hit count, location and the final score.
#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <vector>

#include "SearchEngine/IndexReader/CalcWordDistance.h"

namespace {

typedef TvkCalcWordDistanceBase::WordInDocPos Pos;
typedef TvkCalcWordDistanceBase::WordInDocPosList PosList;

// The first number holds the area in its low 8 bits with the paragraph above it, the second the
// unit in the low 16 bits and the position in the high 16: at(3, 2, 5, 1) gives 0x301 and 0x50002.
Pos at(uint32_t para, uint16_t unit, uint16_t pos, uint8_t area = 0) {
  return Pos{area | (para << 8), static_cast<uint32_t>(unit) | (static_cast<uint32_t>(pos) << 16)};
}

struct Calc : TvkCalcWordDistanceBase {};

TEST(WordDistance, ModesOrderAndUnits) {
  struct Case {
    const char* what;
    int mode, limit;
    bool keepOrder, exhaustive;
    std::vector<PosList> lists;
    int32_t expect;
  };
  // INT32_MAX stands for no match. A distance over the limit is still returned (positions 5 and 7
  // give 2 with limit 1), so the caller has to compare it. Without the exhaustive flag modes 2 and
  // 5 do not report the real distance but 126, one below the limit of 127; the exhaustive run of
  // mode 5 gives 90 - 5 = 85.
  const std::vector<Case> cases = {
      {"neighbours", 1, 1, false, false, {{at(1, 0, 5)}, {at(1, 0, 6)}}, 1},
      {"two apart (not within the limit)", 1, 1, false, false, {{at(1, 0, 5)}, {at(1, 0, 7)}}, 2},
      {"other unit", 1, 1, false, false, {{at(1, 0, 5)}, {at(1, 1, 6)}}, INT32_MAX},
      {"other paragraph", 1, 1, false, false, {{at(1, 0, 5)}, {at(2, 0, 6)}}, INT32_MAX},
      {"second before first, free order", 1, 1, false, false, {{at(1, 0, 5)}, {at(1, 0, 4)}}, 1},
      {"second before first, keep order", 1, 1, true, false, {{at(1, 0, 5)}, {at(1, 0, 4)}}, INT32_MAX},
      {"three words out of order", 4, 5, true, false, {{at(1, 0, 5)}, {at(1, 0, 7)}, {at(1, 0, 6)}}, INT32_MAX},
      {"three words in order", 4, 5, true, false, {{at(1, 0, 5)}, {at(1, 0, 6)}, {at(1, 0, 7)}}, 2},
      {"same position", 1, 1, false, false, {{at(1, 0, 5)}, {at(1, 0, 5)}}, INT32_MAX},
      {"mode 5 any unit of the paragraph", 5, 127, false, false, {{at(1, 0, 5)}, {at(1, 3, 90)}}, 126},
      {"mode 5 exhaustive measures", 5, 127, false, true, {{at(1, 0, 5)}, {at(1, 3, 90)}}, 85},
      {"mode 2 same unit", 2, 127, false, false, {{at(1, 0, 5)}, {at(1, 0, 50)}}, 126},
      {"mode 2 other unit", 2, 127, false, false, {{at(1, 0, 5)}, {at(1, 1, 50)}}, INT32_MAX},
      {"best occurrence of the first word", 1, 1, false, false,
       {{at(1, 0, 1), at(1, 0, 20)}, {at(1, 0, 21)}}, 1},
      {"empty second list", 1, 1, false, false, {{at(1, 0, 1)}, {}}, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calc calc;
    calc.SetCalcParams(c.mode, c.limit);
    calc.SetKeepOrder(c.keepOrder);
    std::vector<const PosList*> ptrs;
    for (const PosList& l : c.lists) ptrs.push_back(&l);
    EXPECT_EQ(c.expect, calc.CalcWordsDistance(ptrs.data(), nullptr, c.exhaustive, false,
                                               static_cast<int>(ptrs.size()), nullptr));
  }
}

TEST(WordDistance, RecordsQualifyingPlacesAndHonoursAbort) {
  Calc calc;
  calc.SetCalcParams(1, 1);
  // With limit 1 only positions 5 and 6 qualify: 9 is three away from both 6 and 12, and paragraph
  // 4 has no second word. The place recorded is that of the first word.
  PosList first = {at(3, 2, 5, 1), at(3, 2, 9, 1), at(4, 0, 1)};
  PosList second = {at(3, 2, 6, 1), at(3, 2, 12, 1)};
  const PosList* lists[] = {&first, &second};
  HitPosList places;
  EXPECT_EQ(1, calc.CalcWordsDistance(lists, &places, false, true, 2, nullptr));
  ASSERT_EQ(1u, places.size());
  ASSERT_NE(nullptr, places.front());
  EXPECT_EQ(1, places.front()->area);
  EXPECT_EQ(3u, places.front()->paragraph);
  EXPECT_EQ(2, places.front()->unit);
  EXPECT_EQ(5, places.front()->word);
  // The list holds plain pointers, and freeing the places is left to the caller.
  for (auto* p : places) delete p;
  TvkProgressControl progress;
  progress.AbortProgress();
  // The same lists gave 1 above; an aborted progress control turns the result into -1.
  EXPECT_EQ(-1, calc.CalcWordsDistance(lists, nullptr, false, false, 2, &progress));
}

TEST(Ranking, PointsByRule) {
  // A -1 among the first three values matches anything, so the first row covers area 1 only where
  // the third value is 0. A place that no row matches gets 1 point.
  std::list<RatePosStru> rows = {{1, -1, 0, 50}, {0, -1, -1, 10}};
  SByteHitParamStru w{};
  w.distanceWeight = 40;
  w.distanceThreshold = 3;
  w.hitWeight = 30;
  w.hitThreshold = 10;
  w.titleWeight = 50;
  w.posRates = &rows;
  TvkRankingBase r;
  r.Init(&w);
  struct Case {
    int value, distance, hits;
  } cases[] = {{2, 40, 0}, {3, 20, 1}, {5, 20, 1}, {6, 1, 15}, {0, 0, 0}, {11, 1, 30}, {10, 1, 15}};
  // Below the threshold of 3 a distance earns the full 40 points, from 3 to 5 half of them, from 6
  // on a single point; 0 earns none.
  for (const Case& c : cases) EXPECT_EQ(c.distance, r.RankDistance(c.value)) << c.value;
  struct Hit {
    int n, points;
  } hits[] = {{11, 30}, {10, 15}, {6, 15}, {5, 1}, {0, 0}, {255, 30}};
  // Here more is better: over 10 hits earn the full 30 points, 6 to 10 half of them, 5 only one,
  // and no hits nothing.
  for (const Hit& h : hits) EXPECT_EQ(h.points, r.RankHitcount(h.n)) << h.n;
  struct Loc {
    ParPosStru p;
    int points;
  } locs[] = {{{1, 0, 0}, 50}, {{1, 0, 3}, 1}, {{0, 7, 2}, 10}, {{3, 1, 1}, 1}};
  for (const Loc& l : locs) EXPECT_EQ(l.points, r.RankLocation(l.p)) << l.p.area << " " << l.p.unit;
  // A row of weight 1 gives way to a later matching row; -1 is the title weight.
  std::list<RatePosStru> low = {{0, -1, -1, 1}, {-1, -1, -1, -1}};
  // The new rows take effect without another Init, because the ranker reads the parameters through
  // the pointer it was given. The structure must therefore live as long as the ranker uses it.
  w.posRates = &low;
  EXPECT_EQ(50, r.RankLocation({0, 1, 1}));
  EXPECT_EQ(37, r.GetFinalRank(37));
  // When all weights are zero, a nonzero rank is raised to 100 and 0 stays 0. Null parameters
  // switch ranking off, and then each rule gives 100.
  SByteHitParamStru zero{};
  r.Init(&zero);
  EXPECT_EQ(100, r.GetFinalRank(37));
  EXPECT_EQ(0, r.GetFinalRank(0));
  r.Init(nullptr);
  EXPECT_FALSE(r.IsRankingEnabled());
  EXPECT_EQ(100, r.RankDistance(5));
  EXPECT_EQ(100, r.RankHitcount(5));
  EXPECT_EQ(100, r.RankLocation({0, 0, 0}));
}

}  // namespace
