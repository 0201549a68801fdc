// The older word indexes find every document that holds a query's words as
// its connection mode asks, compared with an exhaustive match over the
// documents themselves: documents of a few recurring words (stop words in
// the text but not indexed), phrases of two up to the most words a query
// may have, taken from the documents or changed into ones no document
// holds, with a pattern ("*" or a prefix) in place of one word and stop
// words between the words. The third and fourth generation, the first and
// second, and the phrase index of the oldest databases; index files from
// the fixture writer. The documents and queries are random but seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "search/xl_phrase.h"
#include "search/xl_words1.h"
#include "search/xl_words2.h"
#include "search/xl_words34.h"
#include "tests/fixture/fixture_words.h"
#include "tests/fixture/fixture_words12.h"
#include "tests/support/tempdir.h"

namespace {

const std::vector<std::string> kVocab = {"ado", "adozo", "torveny", "kormany", "korlat", "rendelet"};
const std::vector<std::string> kStop = {"a", "az", "hogy", "is"};
const int kDocs = 40;

// A small generator of its own, so that every library draws the same.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed) {}
  uint32_t next(uint32_t n) {
    s = s * 1103515245u + 12345u;
    return (s >> 8) % n;
  }
};

// Documents as their indexed words: units of word numbers, a word's
// position its place in the unit (the stop words of the text take none).
struct Doc {
  std::vector<std::vector<int>> units;
};

std::vector<Doc> make_docs(Rng& rng) {
  std::vector<Doc> docs(kDocs);
  for (Doc& d : docs) {
    int units = 1 + (int)rng.next(2);
    for (int u = 0; u < units; u++) {
      std::vector<int> words;
      int len = 4 + (int)rng.next(13);
      // Few words, often the same: phrases recur, partly, all over.
      for (int k = 0; k < len; k++) words.push_back((int)rng.next(k % 3 == 0 ? 2 : (uint32_t)kVocab.size()));
      d.units.push_back(words);
    }
  }
  return docs;
}

bool fits(const std::string& pattern, const std::string& word) {
  if (pattern == "*") return true;
  if (!pattern.empty() && pattern.back() == '*') return word.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == word;
}

struct Mode {
  int mode, distance, option;
  int gen;   // the pair tests differ: 1, 2, 34, or 0 for the phrase index
};

// The pair test of two consecutive words' occurrences in one document.
bool pair(const Mode& m, int ua, int a, int ub, int b) {
  if (m.mode == 4) return true;
  if (ua != ub) return false;
  switch (m.mode) {
    case 1: return b == a + 1;
    case 2: return m.gen == 1 ? b - a <= m.distance : a < b && b - a <= m.distance;
    default: return m.option != 1 || a < b;
  }
}

// Exhaustive: some choice of one occurrence per word passes every pair.
bool holds(const Doc& d, const std::vector<std::string>& q, const Mode& m) {
  struct Occ {
    int unit, pos;
  };
  std::vector<Occ> reach;
  for (size_t u = 0; u < d.units.size(); u++)
    for (size_t p = 0; p < d.units[u].size(); p++)
      if (fits(q[0], kVocab[(size_t)d.units[u][p]])) reach.push_back({(int)u, (int)p});
  for (size_t i = 1; i < q.size() && !reach.empty(); i++) {
    std::vector<Occ> next;
    for (size_t u = 0; u < d.units.size(); u++)
      for (size_t p = 0; p < d.units[u].size(); p++) {
        if (!fits(q[i], kVocab[(size_t)d.units[u][p]])) continue;
        for (const Occ& r : reach)
          if (pair(m, r.unit, r.pos, (int)u, (int)p)) {
            next.push_back({(int)u, (int)p});
            break;
          }
      }
    reach.swap(next);
  }
  return !reach.empty();
}

std::vector<int> expected(const std::vector<Doc>& docs, const std::vector<std::string>& q, const Mode& m) {
  std::vector<int> out;
  for (size_t k = 0; k < docs.size(); k++)
    if (holds(docs[k], q, m)) out.push_back((int)k);
  return out;
}

// Queries: runs of words taken from the documents, one word in three
// changed to another, one place in two given a pattern ("*" where the index
// takes it alone, else the word's first three letters and "*").
std::vector<std::vector<std::string>> make_queries(Rng& rng, const std::vector<Doc>& docs, int most,
                                                   bool star) {
  std::vector<std::vector<std::string>> out;
  while (out.size() < 120) {
    const Doc& d = docs[rng.next((uint32_t)docs.size())];
    const std::vector<int>& unit = d.units[rng.next((uint32_t)d.units.size())];
    int len = 2 + (int)rng.next((uint32_t)most - 1);
    if (len > (int)unit.size()) continue;
    int start = (int)rng.next((uint32_t)(unit.size() - (size_t)len + 1));
    std::vector<std::string> q;
    for (int k = 0; k < len; k++) q.push_back(kVocab[(size_t)unit[(size_t)(start + k)]]);
    if (rng.next(3) == 0) q[rng.next((uint32_t)len)] = kVocab[rng.next((uint32_t)kVocab.size())];
    if (rng.next(2) == 0) {
      std::string& w = q[rng.next((uint32_t)len)];
      w = star && rng.next(2) == 0 ? "*" : w.substr(0, 3) + "*";
    }
    out.push_back(q);
  }
  // The case that was missed: seven words, one "*", stop words between.
  if (most >= 7) out.push_back({"ado", "ado", "torveny", "*", "ado", "kormany", "ado"});
  return out;
}

std::string joined(const std::vector<std::string>& q) {
  std::string s;
  for (const std::string& w : q) s += (s.empty() ? "" : " ") + w;
  return s;
}

const Mode kModes[] = {{1, 0, 0, 0}, {2, 2, 0, 0}, {3, 0, 1, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}};

TEST(PhraseChain, ThirdAndFourthGenerationFindWhatTheDocumentsHold) {
  Rng rng(20261216);
  std::vector<Doc> docs = make_docs(rng);
  std::vector<xtfix::IndexWord> words(kVocab.size());
  for (size_t w = 0; w < kVocab.size(); w++) words[w].word = kVocab[w];
  for (size_t k = 0; k < docs.size(); k++)
    for (size_t u = 0; u < docs[k].units.size(); u++)
      for (size_t p = 0; p < docs[k].units[u].size(); p++) {
        xtfix::WordOcc o;
        o.doc = (uint32_t)k;
        o.unit = (uint32_t)u + 1;
        o.pos = (uint32_t)p;
        words[(size_t)docs[k].units[u][p]].occ.push_back(o);
      }
  std::vector<std::vector<std::string>> queries = make_queries(rng, docs, 7, true);
  for (int generation : {3, 4}) {
    xttest::TempDir dir;
    xtfix::WordIndex34 ix;
    ix.generation = generation;
    ix.compress = generation == 4;
    ix.words = words;
    ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "01teljes", nullptr));
    for (Mode m : kModes) {
      m.gen = 34;
      for (const std::vector<std::string>& q : queries) {
        // Stop words between the words, as legal text has them; the query
        // skips them as the indexed text does.
        std::string text;
        for (size_t i = 0; i < q.size(); i++)
          text += (i ? " " + kStop[(i + q.size()) % kStop.size()] + " " : "") + q[i];
        std::vector<unsigned char> result(kDocs, 0);
        ASSERT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "01teljes", 0, text.c_str(), m.mode, m.distance,
                                        m.option, 0, 0xFFF2, result.data(), kDocs, nullptr,
                                        dir.slashed().c_str(), 0),
                  0)
            << text;
        std::vector<int> got;
        for (int k = 0; k < kDocs; k++)
          if (result[(size_t)k]) got.push_back(k);
        EXPECT_EQ(got, expected(docs, q, m))
            << "generation " << generation << " mode " << m.mode << " option " << m.option << ": " << text;
      }
    }
  }
}

TEST(PhraseChain, FirstAndSecondGenerationFindWhatTheDocumentsHold) {
  Rng rng(4105);
  std::vector<Doc> docs = make_docs(rng);
  std::vector<xtfix::Word12> words(kVocab.size());
  for (size_t w = 0; w < kVocab.size(); w++) words[w].word = kVocab[w];
  for (size_t k = 0; k < docs.size(); k++)
    for (size_t u = 0; u < docs[k].units.size(); u++)
      for (size_t p = 0; p < docs[k].units[u].size(); p++) {
        xtfix::Occ12 o;
        o.doc = (uint32_t)k;
        o.unit = (int32_t)u + 1;
        o.pos = (uint32_t)p;
        words[(size_t)docs[k].units[u][p]].occ.push_back(o);
      }
  std::vector<std::vector<std::string>> queries = make_queries(rng, docs, 6, false);
  for (int generation : {1, 2}) {
    xttest::TempDir idx, dic, tmp;
    xtfix::WordIndex12 ix;
    ix.generation = generation;
    ix.prefix = 2;
    ix.words = words;
    std::string err;
    ASSERT_TRUE(xtfix::write_words12(ix, idx.slashed(), dic.slashed(), "01teljes", &err)) << err;
    for (Mode m : kModes) {
      m.gen = generation;
      for (const std::vector<std::string>& q : queries) {
        std::string text = joined(q);
        std::vector<unsigned char> result(kDocs, 0);
        int rc = generation == 1
                     ? xl_old_search(dic.slashed().c_str(), idx.slashed().c_str(), tmp.slashed().c_str(), "01teljes",
                                     text.c_str(), m.mode, m.distance, m.option, 0, kDocs, result.data())
                     : xl_new_search(dic.slashed().c_str(), idx.slashed().c_str(), tmp.slashed().c_str(), "01teljes",
                                     text.c_str(), m.mode, m.distance, m.option, 0, kDocs, result.data(), nullptr);
        ASSERT_EQ(rc, 0) << text;
        std::vector<int> got;
        for (int k = 0; k < kDocs; k++)
          if (result[(size_t)k]) got.push_back(k);
        EXPECT_EQ(got, expected(docs, q, m))
            << "generation " << generation << " mode " << m.mode << " option " << m.option << ": " << text;
      }
    }
  }
}

// The phrase index pairs every occurrence of the first word with the words
// after it on the following positions.
TEST(PhraseChain, PhraseIndexFindsWhatTheDocumentsHold) {
  Rng rng(4102);
  std::vector<Doc> docs = make_docs(rng);
  xtfix::PhraseIndex ix;
  ix.words.resize(kVocab.size());
  for (size_t w = 0; w < kVocab.size(); w++) ix.words[w].word = kVocab[w];
  for (size_t k = 0; k < docs.size(); k++)
    for (size_t u = 0; u < docs[k].units.size(); u++)
      for (size_t p = 0; p < docs[k].units[u].size(); p++)
        ix.words[(size_t)docs[k].units[u][p]].occ.push_back({(int)k, (int)u + 1, (int)p});
  for (int k = 0; k < kDocs; k++) ix.titles.push_back(k);
  xttest::TempDir idx, dic, tmp;
  std::string err;
  ASSERT_TRUE(xtfix::write_phrase(ix, idx.slashed(), dic.slashed(), "01teljes", &err)) << err;
  for (const std::vector<std::string>& q : make_queries(rng, docs, 6, false)) {
    ASSERT_EQ(pindex1_init_search(idx.slashed().c_str(), dic.slashed().c_str(), tmp.slashed().c_str(), "01teljes",
                                  32000),
              0);
    std::vector<const char*> further;
    for (size_t i = 1; i < q.size(); i++) further.push_back(q[i].c_str());
    further.push_back(nullptr);
    int rc = pindex1_begin_search(q[0].c_str(), further.data(), 0, 1, tmp.slashed().c_str());
    EXPECT_GE(rc, 0) << joined(q);
    std::vector<int> got;
    while (const pindex1_match* m = pindex1_next_match()) got.push_back(m->doc);
    pindex1_end_search();
    std::sort(got.begin(), got.end());
    got.erase(std::unique(got.begin(), got.end()), got.end());
    EXPECT_EQ(got, expected(docs, q, Mode{1, 0, 0, 0})) << joined(q);
  }
}

}  // namespace
