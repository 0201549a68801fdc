// Tests of the matching step's search through runs of equal segments: on
// paragraphs from a few words to thousands it must mark exactly what the
// search through every pair of equal words marked, ties between pieces of
// equal length included.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/xl_compare.h"
#include "tests/support/compare_pairs.h"

namespace {

// The marks of both directions, as the comparison makes them; "" for a
// direction that passed the work bound.
std::string marks(const std::string& first, const std::string& second, bool engine) {
  std::string s = first;
  if (s.empty()) return s;
  int rc = engine ? cmp(&s[0], second.c_str(), (int)s.size(), (int)second.size())
                  : pairs::cmp(&s[0], second.c_str(), (int)s.size(), (int)second.size());
  return rc == 0 ? s : "";
}

void expect_same(const std::string& older, const std::string& newer, const std::string& what) {
  std::string want_old = marks(older, newer, false), want_new = marks(newer, older, false);
  if (!older.empty() && !newer.empty() && (want_old.empty() || want_new.empty()))
    return;  // the pair-by-pair search gave up: nothing to agree with
  EXPECT_EQ(want_old, marks(older, newer, true)) << what;
  EXPECT_EQ(want_new, marks(newer, older, true)) << what;
}

std::string repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += piece;
  return s;
}

// Law-like text: frequent short words, a tail of rarer ones, commas, stops.
std::string law_text(std::mt19937& rng, int words) {
  static const char* const kCommon[] = {"a", "az", "és", "vagy", "nem", "ha", "is", "egy"};
  std::uniform_int_distribution<int> pick(0, 99), tail(0, 499), common(0, 7);
  std::string s;
  for (int i = 0; i < words; i++) {
    s += pick(rng) < 35 ? std::string(kCommon[common(rng)]) : "szo" + std::to_string(tail(rng));
    int p = pick(rng);
    s += p < 8 ? ", " : p < 12 ? ". " : p < 14 ? "-" : " ";
  }
  return s;
}

// Words inserted, removed, changed and moved at random places.
std::string edited(std::mt19937& rng, const std::string& text, int edits) {
  std::string s = text;
  std::uniform_int_distribution<int> kind(0, 3);
  for (int e = 0; e < edits && !s.empty(); e++) {
    std::uniform_int_distribution<size_t> at(0, s.size() - 1);
    size_t p = s.find(' ', at(rng));
    if (p == std::string::npos) p = 0;
    size_t q = s.find(' ', p + 1);
    if (q == std::string::npos) q = s.size();
    switch (kind(rng)) {
      case 0: s.insert(p, " uj" + std::to_string(e)); break;
      case 1: s.erase(p, q - p); break;
      case 2: s.replace(p, q - p, " masik"); break;
      default: {
        std::string cut = s.substr(p, q - p);
        s.erase(p, q - p);
        s.insert(at(rng) % (s.size() + 1), cut);
      }
    }
  }
  return s;
}

struct PairCase {
  const char* what;
  std::string older, newer;
};

TEST(CompareRuns, ParagraphPairsMarkAsThePairByPairSearch) {
  const std::string base = repeat("a törvény hatálya alá tartozó személy, és a szerv ", 40);
  const std::string half = repeat("alma körte szilva ", 30);
  const PairCase cases[] = {
      {"equal", base, base},
      {"both empty", "", ""},
      {"older empty", "", base},
      {"newer empty", base, ""},
      {"all new", base, repeat("egészen más szavak itt ", 50)},
      {"all deleted", repeat("egészen más szavak itt ", 50), base},
      {"word changed in the middle", base, base.substr(0, 900) + "X" + base.substr(901)},
      {"first and last words changed", "elso " + base + "utolso", "ELSO " + base + "UTOLSO"},
      // The same piece twice in one text, once in the other: which copy is
      // matched is the tie the leftmost rule settles.
      {"tie: piece repeated in the older", half + "közép " + half, half},
      {"tie: piece repeated in the newer", half, half + "közép " + half},
      {"tie: two equal pieces swapped", half + "X " + repeat("dió mogyoró mandula ", 30),
       repeat("dió mogyoró mandula ", 30) + "X " + half},
      {"one word repeated", repeat("a ", 3000), repeat("a ", 2999) + "b "},
      {"separators differ", repeat("egy, kettő. három-négy ", 60), repeat("egy kettő, három négy. ", 60)},
      {"lone separators", repeat(" , . - ", 200) + "szó", repeat(" , . - ", 199) + "szó"},
      {"block moved", half + base, base + half},
  };
  for (const PairCase& c : cases) expect_same(c.older, c.newer, c.what);
}

TEST(CompareRuns, RandomEditsMarkAsThePairByPairSearch) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> size(1, 1500), edits(0, 40);
  for (int round = 0; round < 200; round++) {
    std::string older = law_text(rng, size(rng));
    std::string newer = round % 10 == 0 ? law_text(rng, size(rng)) : edited(rng, older, edits(rng));
    expect_same(older, newer, "round " + std::to_string(round));
    if (HasFailure()) break;
  }
}

}  // namespace
