// Tests of the word-level matching of the paragraph comparison: the indexed
// matching against the slow obvious one on many small random texts, the runs
// and comparison positions, the growing arrays and the search helpers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/xl_compare.h"
#include "tests/support/compare_naive.h"

namespace {

std::string cmp_engine(const std::string& first, const std::string& second) {
  std::string s = first;
  if (!s.empty()) {
    EXPECT_EQ(0, cmp(&s[0], second.c_str(), (int)s.size(), (int)second.size()));
  }
  return s;
}

std::string cmp_naive(const std::string& first, const std::string& second) {
  std::string s = first;
  if (!s.empty() && !second.empty())
    naive::cmp(&s[0], second.c_str(), (int)s.size(), (int)second.size());
  return s;
}

std::vector<std::pair<int, int>> runs_of(int which) {
  std::vector<std::pair<int, int>> out;
  int n = which == 1 ? GetNumArrayParaPos1() : GetNumArrayParaPos2();
  for (int i = 0; i < n; i++) {
    const PARAPOS* p = which == 1 ? GetArrayParaPos1(i) : GetArrayParaPos2(i);
    out.push_back({p->start, p->end});
  }
  return out;
}

// Texts of a few short words and every separator, doubled separators and
// separators at either end included: the places where word alignment is
// easy to get wrong.
std::string random_text(std::mt19937& rng, int max_len) {
  static const char* const kWords[] = {"a", "b", "ab", "ba", "abc", "c", "#", "x"};
  static const char kSeps[] = " ,-.";
  std::uniform_int_distribution<int> len(0, max_len), word(0, 7), sep(0, 3), coin(0, 3);
  std::string s;
  int target = len(rng);
  while ((int)s.size() < target) {
    if (coin(rng) == 0)
      s += kSeps[sep(rng)];
    else
      s += kWords[word(rng)];
    if (coin(rng) != 0) s += kSeps[sep(rng)];
  }
  return s;
}

TEST(CompareMatch, IndexedMatchingAgreesWithTheObviousOneOnRandomTexts) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 15000; round++) {
    std::string first = random_text(rng, round % 3 == 0 ? 12 : 40);
    std::string second = random_text(rng, round % 5 == 0 ? 12 : 40);
    // Half the rounds compare a text with an edited copy of itself.
    if (round % 2) {
      second = first;
      std::uniform_int_distribution<int> pos(0, (int)second.size());
      second.insert((size_t)pos(rng), random_text(rng, 6));
      if (!second.empty()) second.erase((size_t)pos(rng) % second.size(), 3);
    }
    ASSERT_EQ(cmp_naive(first, second), cmp_engine(first, second))
        << "first [" << first << "] second [" << second << "]";
  }
}

struct MatchCase {
  const char* first;
  const char* second;
  const char* marked;  // first after the matching step
};

// The alignment by hand: longest common word-aligned piece first.
const MatchCase kMatchCases[] = {
    {"a b c", "a b c", "#####"},
    {"a b c", "a x c", "##b #"},
    {"a b", "a c", "##b"},
    {"b", "a b", "#"},
    {"x b e a b c d", "a b c d", "x b e #######"},
    {"a b c d b e", "x b e", "a b c d ###"},
    {"ab", "abc", "ab"},     // a word is never matched inside a longer one
    {"abc", "ab", "abc"},
    {"a,b", "a b", "###"},   // the separator after a matched word is taken along
    {"a b", "", "a b"},
    {"one, two", "two", "one, ###"},
};

TEST(CompareMatch, AlignmentOfHandPickedTexts) {
  for (const MatchCase& c : kMatchCases) {
    EXPECT_EQ(c.marked, cmp_engine(c.first, c.second)) << c.first << " / " << c.second;
    EXPECT_EQ(c.marked, cmp_naive(c.first, c.second)) << c.first << " / " << c.second;
  }
}

TEST(CompareMatch, HashInTheTextStaysAnUnmatchedCharacter) {
  // A '#' of the text is a word like any other: when unmatched it is a run.
  ASSERT_EQ(1, comp("a # b", "a b", 1));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 4}}), runs_of(1));
  ASSERT_EQ(0, comp("a # b", "a # b", 2));
  EXPECT_TRUE(runs_of(2).empty());
  DestroyArrayParaPos1();
  DestroyArrayParaPos2();
}

struct PosCase {
  const char* older;
  const char* newer;
  int rc;
  std::vector<std::vector<int>> positions;  // {pos, start, end}
};

const PosCase kPosCases[] = {
    {"a b c", "a b c", 0, {}},
    {"a b", "a c", 1, {{2, 2, 3}, {-1, 2, 3}}},
    {"a b c", "a x c", 1, {{2, 2, 4}, {-1, 2, 4}}},
    {"a c", "a b c", 1, {{-1, 2, 4}}},
    {"a b c", "a c", 1, {{2, 2, 4}}},
    {"", "a b", 1, {{-1, 0, 3}}},
    {"a b", "", 1, {{0, 0, 3}}},
    // Two removed runs: the second is placed after the added run between them.
    {"p a q b r", "p x q y r", 1, {{2, 2, 4}, {6, 6, 8}, {-1, 2, 4}, {-1, 6, 8}}},
};

TEST(CompareMatch, ComparisonPositionsPlaceRemovedRunsInTheNewerText) {
  for (const PosCase& c : kPosCases) {
    EXPECT_EQ(c.rc, comparal(c.older, c.newer)) << c.older << " / " << c.newer;
    std::vector<std::vector<int>> got;
    for (int i = 0; i < GetNumArrayCompPos(); i++) {
      const COMPPOS* p = GetArrayCompPos(i);
      got.push_back({p->pos, p->start, p->end});
    }
    EXPECT_EQ(c.positions, got) << c.older << " / " << c.newer;
  }
  DestroyArrayCompPos();
  DestroyArrayParaPos1();
  DestroyArrayParaPos2();
}

TEST(CompareMatch, WorkBoundStopsTheMatching) {
  // Thousands of equal words: every pair of them is a candidate.
  std::string older, newer;
  for (int i = 0; i < 20000; i++) older += "a ";
  newer = older;
  newer[20000] = 'b';
  long work = 0;
  EXPECT_EQ(-1, comp(older.c_str(), newer.c_str(), 1, &work));
  EXPECT_GT(work, XL_COMPARE_WORKLIMIT);
  EXPECT_EQ(-1, comparal(older.c_str(), newer.c_str()));
  DestroyArrayCompPos();
  DestroyArrayParaPos1();
  DestroyArrayParaPos2();
}

TEST(CompareMatch, GrowingArraysKeepEveryEntry) {
  ASSERT_EQ(0, CreateArrayCompPos());
  EXPECT_EQ(0, GetNumArrayCompPos());
  EXPECT_EQ(nullptr, GetArrayCompPos(0));
  for (int i = 0; i < 1000; i++) {
    COMPPOS p = {i, 2 * i, 3 * i};
    ASSERT_EQ(0, AddArrayCompPos(&p));
  }
  ASSERT_EQ(1000, GetNumArrayCompPos());
  EXPECT_EQ(999, GetArrayCompPos(999)->pos);
  EXPECT_EQ(2 * 500, GetArrayCompPos(500)->start);
  EXPECT_EQ(nullptr, GetArrayCompPos(1000));
  EXPECT_EQ(nullptr, GetArrayCompPos(-1));
  EXPECT_EQ(-1, AddArrayCompPos(nullptr));
  DestroyArrayCompPos();
  EXPECT_EQ(0, GetNumArrayCompPos());

  CreateArrayParaPos1();
  CreateArrayParaPos2();
  PARAPOS r = {1, 2};
  AddArrayParaPos1(&r);
  r = {3, 4};
  AddArrayParaPos2(&r);
  AddArrayParaPos2(&r);
  EXPECT_EQ(1, GetNumArrayParaPos1());
  EXPECT_EQ(2, GetNumArrayParaPos2());
  EXPECT_EQ(2, GetArrayParaPos1(0)->end);
  EXPECT_EQ(3, GetArrayParaPos2(1)->start);
  DestroyArrayParaPos1();
  DestroyArrayParaPos2();
  EXPECT_EQ(0, GetNumArrayParaPos1());
  EXPECT_EQ(0, GetNumArrayParaPos2());
}

TEST(CompareMatch, SeparatorsAndBoundedSearches) {
  for (int c : {' ', ',', '-', '.'}) EXPECT_EQ(1, xlcomp_issepa(c)) << (char)c;
  for (int c : {(int)'a', (int)';', (int)'\t', 0, 0xA0, (int)'#'}) EXPECT_EQ(0, xlcomp_issepa(c)) << c;

  const char text[] = {'a', 'b', 0, 'c', 'd', 'c'};  // a NUL inside
  EXPECT_EQ(text + 3, strnchr(text, 'c', 6));
  EXPECT_EQ(nullptr, strnchr(text, 'c', 3));
  EXPECT_EQ(text + 2, strnchr(text, 0, 6));
  EXPECT_EQ(nullptr, strnchr(text, 'a', 0));
  EXPECT_EQ(text + 3, strnstrn(text, "cd", 6, 2));
  EXPECT_EQ(nullptr, strnstrn(text, "cd", 4, 2));  // would run past n
  EXPECT_EQ(text + 1, strnstrn(text, "b\0c", 6, 3));
  EXPECT_EQ(text, strnstrn(text, "", 6, 0));
  EXPECT_EQ(nullptr, strnstrn(nullptr, "a", 6, 1));
}

TEST(CompareMatch, KillboriRemovesFieldsAndKeepsStrayTildes) {
  struct { const char* in; const char* out; } cases[] = {
      {"a@G4~b", "ab"},
      {"x@B note @G2~it~ more~y", "x more~y"},
      {"a~b", "a~b"},
      {"@A1~@Zfocim~Title", "Title"},
      {"open @Gnever closed", "open "},
  };
  for (auto& c : cases) {
    std::string s = c.in;
    killbori(&s[0]);
    EXPECT_STREQ(c.out, s.c_str()) << c.in;
  }
  killbori(nullptr);
}

}  // namespace
