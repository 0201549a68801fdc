// Tests of the word index of the third and fourth generation: single words,
// prefixes and wildcards, phrases under every connection mode, areas, stop
// words, Hungarian accented words, both generations (plain and compressed
// blocks), the dictionary stepping, and damaged or truncated index files.
// Index files come from the fixture writer, and from a writer here that
// follows the format's description alone (its four-letter table ends with
// the last prefix).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fstream>
#include <string>
#include <vector>

#include "search/xl_wordcommon.h"
#include "search/xl_words34.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::IndexWord;
using xtfix::WordOcc;

const long kDocs = 8;

WordOcc at(std::uint32_t doc, std::uint32_t unit, std::uint32_t pos, bool main = false, bool sub = false) {
  WordOcc o;
  o.doc = doc;
  o.unit = unit;
  o.pos = pos;
  o.main_title = main;
  o.subtitle = sub;
  return o;
}

// Files in a directory (the index files plus whatever a search left).
int count_files(const std::string& path) {
  int files = 0;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') files++;
    closedir(d);
  }
  return files;
}

// A small index: document numbers and the places of each word.
std::vector<IndexWord> sample_words() {
  return {
      {"adó", {at(0, 1, 0, true), at(1, 2, 7), at(3, 1, 10), at(5, 4, 3, false, true)}},
      {"adózás", {at(2, 1, 4)}},
      {"adózó", {at(4, 1, 1), at(6, 3, 300)}},
      {"törvény", {at(0, 1, 1, true), at(1, 2, 10), at(3, 1, 14), at(5, 4, 2)}},
      {"évi", {at(1, 2, 11), at(7, 1, 0)}},
      {"munka", {at(7, 1, 1)}},
      {"2004/12", {at(6, 1, 5)}},
      {"2004/13", {at(2, 1, 9)}},   // the last prefix holds two words
      {"hogy", {at(0, 1, 2)}},
  };
}

// ---- an index written from the format's description ----

// The letter order: a 1 .. z 35 (Hungarian letters in their places), digits
// 36..45, "/" 46, the section sign 47; every other byte 0.
int place_of(unsigned char c) {
  static int table[256];
  static bool made = false;
  if (!made) {
    std::string letters = xtfix::to_cwi2("aábcdeéfghiíjklmnoóöőpqrstuúüűvwxyz0123456789/");
    for (size_t i = 0; i < letters.size(); i++) table[(unsigned char)letters[i]] = (int)i + 1;
    table[0x15] = 47;
    table[0xFF] = 255;
    made = true;
  }
  return table[c];
}

// Compares the first n bytes (a zero byte ends a word) in the letter order.
int letter_cmp(const std::string& a, const std::string& b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    unsigned char x = i < a.size() ? (unsigned char)a[i] : 0, y = i < b.size() ? (unsigned char)b[i] : 0;
    if (place_of(x) != place_of(y)) return place_of(x) < place_of(y) ? -1 : 1;
    if (x == 0) break;
  }
  return 0;
}

void u32le(std::string* s, std::uint32_t v) {
  for (int i = 0; i < 4; i++) s->push_back((char)((v >> (8 * i)) & 0xFF));
}

// Writes dir + base ".beg", ".dix", ".bex" and ".idx" of the third or
// fourth generation, blocks uncompressed. Records take the two-byte document
// delta; the four-letter table has one entry per prefix and nothing after.
void write_from_format(std::vector<IndexWord> words, int generation, const std::string& dir,
                       const std::string& base) {
  std::stable_sort(words.begin(), words.end(), [](const IndexWord& a, const IndexWord& b) {
    return letter_cmp(a.word, b.word, std::max(a.word.size(), b.word.size()) + 1) < 0;
  });
  std::string idx = generation == 4 ? "TavoIdx4" : "TavoIdx3";
  idx.resize(16, '\0');
  std::string dix, bex, four;
  std::vector<std::string> prefixes;   // of the four-letter entries
  for (size_t n = 0; n < words.size(); n++) {
    std::string block;
    std::uint32_t prev = 0;
    for (const WordOcc& o : words[n].occ) {
      unsigned char f = (unsigned char)((o.unit > 255 ? 0x80 : 0) | (o.pos > 15 ? 0x40 : 0) | (o.main_title ? 0x20 : 0) |
                                        (o.subtitle ? 0x10 : 0) | (o.pos > 15 ? (o.pos >> 8) & 0x0F : o.pos));
      std::uint32_t delta = o.doc - prev;   // below 0x7FFF in these tests
      block.push_back((char)f);
      block.push_back((char)(delta >> 8));
      block.push_back((char)(delta & 0xFF));
      if (o.unit > 255) block.push_back((char)(o.unit >> 8));
      block.push_back((char)(o.unit & 0xFF));
      if (o.pos > 15) block.push_back((char)(o.pos & 0xFF));
      prev = o.doc;
    }
    std::uint32_t size = generation == 4 ? (std::uint32_t)block.size() : (std::uint32_t)words[n].occ.size();
    std::uint32_t off = (std::uint32_t)(idx.size() - 16);
    idx += block;
    if (n % 16 == 0) u32le(&bex, (std::uint32_t)dix.size());
    std::string prefix = words[n].word.substr(0, 4);
    prefix.resize(4, '\0');
    if (prefixes.empty() || letter_cmp(prefixes.back(), prefix, 4) != 0) {
      prefixes.push_back(prefix);
      four += prefix;
      u32le(&four, (std::uint32_t)dix.size());
      u32le(&four, (std::uint32_t)n);
    }
    dix += words[n].word;
    dix.push_back('\0');
    u32le(&dix, off);
    u32le(&dix, size);
  }
  // Two-letter table: 48 x 48 pairs in the letter order, each with the first
  // four-letter entry of its prefix; a prefix no word has gets 0.
  std::string by_place(48, '\0');
  for (int c = 255; c > 0; c--)
    if (place_of((unsigned char)c) > 0 && place_of((unsigned char)c) < 48) by_place[(size_t)place_of((unsigned char)c)] = (char)c;
  std::string beg;
  for (int a = 0; a < 48; a++)
    for (int b = 0; b < 48; b++) {
      std::string pair{by_place[(size_t)a], by_place[(size_t)b]};
      std::uint32_t first = 0;
      while (first < prefixes.size() && letter_cmp(prefixes[first], pair, 2) < 0) first++;
      if (first == prefixes.size() || letter_cmp(prefixes[first], pair, 2) != 0) first = 0;
      beg += pair;
      u32le(&beg, first);
    }
  beg += four;
  const std::pair<const char*, const std::string*> files[] = {
      {".beg", &beg}, {".dix", &dix}, {".bex", &bex}, {".idx", &idx}};
  for (const auto& f : files)
    std::ofstream(dir + base + f.first, std::ios::binary | std::ios::trunc)
        .write(f.second->data(), (std::streamsize)f.second->size());
}

// Index forms the queries run on.
enum class Form { kFixture, kFixtureOpen, kFromFormat };

struct Variant {
  int generation;
  bool compress;
  Form form;
};

void PrintTo(const Variant& v, std::ostream* os) {
  *os << "gen" << v.generation << (v.compress ? " compressed" : "")
      << (v.form == Form::kFixture ? " closed" : v.form == Form::kFixtureOpen ? " open" : " from-format");
}

// Writes the words (UTF-8 or CWI-2 as given) in the variant's form.
void write_variant(const Variant& v, const std::vector<IndexWord>& words, const std::string& dir,
                   const std::string& base) {
  if (v.form == Form::kFromFormat) {
    write_from_format(words, v.generation, dir, base);
    return;
  }
  xtfix::WordIndex34 ix;
  ix.generation = v.generation;
  ix.compress = v.compress;
  ix.closing_entry = v.form == Form::kFixture;
  ix.words = words;
  std::string err;
  ASSERT_TRUE(xtfix::write_words34(ix, dir, base, &err)) << err;
}

class Words34 : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    std::vector<IndexWord> words;
    for (IndexWord w : sample_words()) {
      w.word = xtfix::to_cwi2(w.word);
      words.push_back(w);
    }
    write_variant(GetParam(), words, dir_.slashed(), "01teljes");
  }
  // Runs a query (UTF-8) and returns the hit documents, or the code.
  int search(const std::string& query, int mode, std::vector<int>* docs, int area = 0, int distance = 0,
             int option = 0, int keyword = 0) {
    std::string q = xtfix::to_cwi2(query);
    std::vector<unsigned char> result(kDocs, 0xEE);
    int rc = lumindex3_Best_Search(dir_.slashed().c_str(), "01teljes", area, q.c_str(), mode, distance,
                                   option, keyword, 0xFFF2, result.data(), kDocs, nullptr,
                                   dir_.slashed().c_str(), 0);
    docs->clear();
    for (long k = 0; k < kDocs; k++)
      if (result[(size_t)k]) docs->push_back((int)k);
    return rc;
  }
  xttest::TempDir dir_;
};

TEST_P(Words34, QueriesFindTheirDocuments) {
  struct Case {
    const char* query;
    int mode, distance, option, area;
    int rc;
    std::vector<int> docs;
  } cases[] = {
      {"adó", 1, 0, 0, 0, 0, {0, 1, 3, 5}},
      {"ADÓ", 1, 0, 0, 0, 0, {0, 1, 3, 5}},                 // upper case folds
      {"adó*", 1, 0, 0, 0, 0, {0, 1, 2, 3, 4, 5, 6}},       // prefix
      {"t*", 1, 0, 0, 0, 0, {0, 1, 3, 5}},                  // one letter: the two-letter table
      {"é*", 1, 0, 0, 0, 0, {1, 7}},
      {"adóz?", 1, 0, 0, 0, 0, {4, 6}},                     // one letter
      {"adó+", 1, 0, 0, 0, 0, {0, 1, 3, 5}},                // none or one
      {"*vény", 1, 0, 0, 0, 0, {0, 1, 3, 5}},               // whole dictionary
      {"adó törvény", 1, 0, 0, 0, 0, {0}},                  // adjacent, in order
      {"törvény adó", 1, 0, 0, 0, 0, {5}},                  // document 5 has them reversed
      {"adó törvény", 2, 3, 0, 0, 0, {0, 1}},               // 7 and 10 pass, 10 and 14 fail
      {"adó törvény", 2, 4, 0, 0, 0, {0, 1, 3}},
      {"adó törvény", 3, 0, 0, 0, 0, {0, 1, 3, 5}},         // same unit
      {"adó törvény", 3, 0, 1, 0, 0, {0, 1, 3}},            // same unit, in order
      {"adó évi", 4, 0, 0, 0, 0, {1}},
      {"adó", 1, 0, 0, 2, 0, {0}},                          // main-title area
      {"adó", 1, 0, 0, 1, 0, {5}},                          // subtitle area
      {"adó törvény", 1, 0, 0, 2, 0, {0}},                  // a phrase in the main title
      {"adó törvény", 1, 0, 0, 1, 0, {}},                   // törvény has no hit there
      {"törvény adó", 3, 0, 0, 1, 0, {}},
      {"a törvény és az", 1, 0, 0, 0, 0, {0, 1, 3, 5}},     // stop words skipped
      {"hogy", 1, 0, 0, 0, -26, {}},                        // only a stop word
      {"adó, törvény.", 1, 0, 0, 0, 0, {0}},                // punctuation separates
      {"2004/12", 1, 0, 0, 0, 0, {6}},
      {"2004/13", 1, 0, 0, 0, 0, {2}},
      {"2004*", 1, 0, 0, 0, 0, {2, 6}},
      {"nincs", 1, 0, 0, 0, 0, {}},                         // missing word: no hit
      {"adó nincs", 3, 0, 0, 0, 0, {}},
      {"adó@", 1, 0, 0, 0, -15, {}},                        // bad character
      {"adó b c d f g h i", 1, 0, 0, 0, -16, {}},           // eight words
      {"évi munka", 11, 0, 0, 0, 0, {7}},                   // keyword phrase at position 0
      {"munka", 11, 0, 0, 0, 0, {}},                        // not at the unit's start
      {"évi", 11, 0, 0, 0, 0, {7}},
      {"adó", 11, 0, 0, 0, 0, {0}},
  };
  for (const Case& c : cases) {
    std::vector<int> docs;
    int rc = search(c.query, c.mode, &docs, c.area, c.distance, c.option);
    EXPECT_EQ(rc, c.rc) << c.query << " mode " << c.mode;
    EXPECT_EQ(docs, c.docs) << c.query << " mode " << c.mode << " area " << c.area;
  }
}

TEST_P(Words34, NoTemporaryFilesRemain) {
  std::vector<int> docs;
  search("adó* törvény", 2, &docs, 0, 5);
  search("nincs", 1, &docs);
  search("adó@", 1, &docs);
  // Only the four index files stay in the directory.
  EXPECT_EQ(count_files(dir_.path()), 4);
}

// A phrase or distance query whose words repeat (or overlap through a
// wildcard) finds the text that holds it; the controls hold the words, but
// not as the query places them.
TEST_P(Words34, RepeatedWordsMatchTheTextThatHoldsThem) {
  xttest::TempDir dir;
  xtfix::WordIndex34 ix;
  ix.words = {
      {"díj", {at(0, 1, 2), at(0, 1, 5), at(1, 1, 4), at(6, 1, 1), at(6, 1, 2)}},
      {"fél", {at(2, 1, 0), at(2, 1, 2), at(3, 1, 0), at(3, 1, 5)}},
      {"másik", {at(2, 1, 1), at(3, 1, 1)}},
      {"8321", {at(4, 1, 3), at(5, 1, 7)}},
      {"cikk", {at(4, 1, 4), at(5, 2, 0)}},
  };
  for (auto& w : ix.words) w.word = xtfix::to_cwi2(w.word);
  write_variant(GetParam(), ix.words, dir.slashed(), "01teljes");
  struct Case {
    const char* query;
    int mode, distance;
    std::vector<int> docs;
  } cases[] = {
      {"díj díj", 2, 3, {0, 6}},   // 2 and 5; 1 and 2; one occurrence (1) is no pair
      {"díj díj", 2, 2, {6}},
      {"díj díj", 1, 0, {6}},
      {"fél másik fél", 1, 0, {2}},  // 3 has "fél másik" and a later "fél"
      {"fél fél", 1, 0, {}},
      {"8321 *", 1, 0, {4}},         // 5: "8321" ends its unit
      {"* 8321", 1, 0, {}},          // both stand first in their units' text
  };
  for (const Case& c : cases) {
    std::string q = xtfix::to_cwi2(c.query);
    std::vector<unsigned char> result(kDocs, 0);
    EXPECT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "01teljes", 0, q.c_str(), c.mode, c.distance, 0, 0,
                                    0xFFF2, result.data(), kDocs, nullptr, dir.slashed().c_str(), 0),
              0)
        << c.query;
    std::vector<int> docs;
    for (long k = 0; k < kDocs; k++)
      if (result[(size_t)k]) docs.push_back((int)k);
    EXPECT_EQ(docs, c.docs) << c.query << " mode " << c.mode << " distance " << c.distance;
  }
}

INSTANTIATE_TEST_SUITE_P(Generations, Words34,
                         ::testing::Values(Variant{3, false, Form::kFixture}, Variant{4, false, Form::kFixture},
                                           Variant{4, true, Form::kFixture}, Variant{4, true, Form::kFixtureOpen},
                                           Variant{3, false, Form::kFromFormat},
                                           Variant{4, false, Form::kFromFormat}));

TEST(Words34Decode, DocumentDeltasInEveryForm) {
  struct Case {
    std::uint32_t prev, doc;
    std::string bytes;
  } cases[] = {
      {0, 5, std::string("\x00\x85\x00", 3)},
      {0, 258, std::string("\x00\x01\x02\x00", 4)},
      {0, 40000, std::string("\x00\x7F\xFF\x40\x9C\x00", 6)},
      {0, 0x20000, std::string("\x00\x7F\xFF\xFF\xFF\x01\x00\x00", 8)},
  };
  for (const Case& c : cases) EXPECT_EQ(xtfix::words34_record(at(c.doc, 0, 0), c.prev), c.bytes) << c.doc;
}

TEST(Words34Decode, LargeDocumentsUnitsAndPositionsRoundTrip) {
  xttest::TempDir dir;
  xtfix::WordIndex34 ix;
  ix.generation = 3;
  ix.words.push_back({"szó", {at(2, 300, 4000), at(70000, 3, 20)}});
  ix.words.push_back({"más", {at(2, 300, 4001), at(70000, 3, 21)}});
  for (auto& w : ix.words) w.word = xtfix::to_cwi2(w.word);
  ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "02teljes", nullptr));
  std::vector<unsigned char> result(70001, 0);
  std::string q = xtfix::to_cwi2("szó más");
  ASSERT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "02teljes", 0, q.c_str(), 1, 0, 0, 0, 0xFFF2,
                                  result.data(), 70001, nullptr, dir.slashed().c_str(), 0),
            0);
  EXPECT_EQ(result[2], 1);
  EXPECT_EQ(result[70000], 1);
  // A document beyond the count is a damaged index.
  std::vector<unsigned char> small(100, 0);
  EXPECT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "02teljes", 0, q.c_str(), 1, 0, 0, 0, 0xFFF2,
                                  small.data(), 100, nullptr, dir.slashed().c_str(), 0),
            -14);
}

// Position lists of many thousand records: written and read back in blocks,
// and a wildcard word's list sorted in several runs, in both generations.
TEST(Words34Decode, LongPositionListsKeepEveryRecord) {
  const long docs = 10000;
  for (int gen : {3, 4}) {
    xttest::TempDir dir;
    xtfix::WordIndex34 ix;
    ix.generation = gen;
    ix.compress = gen == 4;
    IndexWord first{"elso", {}}, second{"masik", {}}, third{"masok", {}};
    for (std::uint32_t d = 0; d < (std::uint32_t)docs; d++) {
      first.occ.push_back(at(d, 1, 0));
      // Even documents: the phrase; odd ones: one word between.
      second.occ.push_back(at(d, 1, d % 2 ? 2 : 1));
      if (d % 3 == 0) third.occ.push_back(at(d, 1, 1));
    }
    ix.words = {first, second, third};
    ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "05teljes", nullptr));
    struct Case {
      const char* query;
      int mode;
      bool (*hit)(long);
    } cases[] = {
        {"elso masik", 1, [](long d) { return d % 2 == 0; }},
        {"elso masik", 4, [](long) { return true; }},
        {"elso mas*", 1, [](long d) { return d % 2 == 0 || d % 3 == 0; }},
        {"elso masok", 2, [](long d) { return d % 3 == 0; }},
        {"masok elso", 2, [](long) { return false; }},  // the second word stands before
    };
    for (const Case& c : cases) {
      std::vector<unsigned char> result((size_t)docs, 0xEE);
      ASSERT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "05teljes", 0, c.query, c.mode, 3, 0, 0,
                                      0xFFF2, result.data(), docs, nullptr, dir.slashed().c_str(), 0),
                0)
          << gen << " " << c.query;
      long wrong = 0;
      for (long d = 0; d < docs; d++) wrong += result[(size_t)d] != (c.hit(d) ? 1 : 0);
      EXPECT_EQ(wrong, 0) << gen << " " << c.query << " mode " << c.mode;
    }
  }
}

// The memory bound of a query, restored at the end of the scope.
struct BoundGuard {
  explicit BoundGuard(long bytes) : old(lumindex3_SetMemoryBound(bytes)) {}
  ~BoundGuard() { lumindex3_SetMemoryBound(old); }
  long old;
};

// Dictionary entries, hit lists and inflated blocks kept in memory, spilled
// to temporary objects part way, or in temporary objects from the start
// (bound 0) give the same documents and codes, in every generation, also
// where the hit lists are long enough for the file sort to merge runs.
// Dates an index's four files an hour back, a second later at each call,
// so the reader takes them as settled and keeps them, and a rewrite is
// still seen as new.
void age_index(const std::string& slashed_dir, const char* name) {
  static long stamp = 0;
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = time(nullptr) - 3600 + stamp++;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  for (const char* ext : {".beg", ".dix", ".bex", ".idx"})
    ASSERT_EQ(utimensat(AT_FDCWD, (slashed_dir + name + ext).c_str(), times, 0), 0);
}

TEST(Words34Roads, MemoryAndFilesGiveTheSameResults) {
  const long docs = 4000;
  struct Gen {
    int generation;
    bool compress;
  } gens[] = {{3, false}, {4, false}, {4, true}};
  struct Query {
    const char* text;
    int mode, distance, option, area;
  } queries[] = {
      {"alfa", 1, 0, 0, 0},           {"alfa", 1, 0, 0, 2},          {"ritka", 1, 0, 0, 0},
      {"alfa beta", 1, 0, 0, 0},      {"beta alfa", 1, 0, 0, 0},     {"alfa beta", 2, 3, 0, 0},
      {"alfa gamma", 4, 0, 0, 0},     {"alfa gamma", 3, 0, 1, 0},    {"alfa be*", 1, 0, 0, 0},
      {"be* alfa", 2, 5, 0, 0},       {"*a ritka", 4, 0, 0, 0},      {"alfa", 11, 0, 0, 0},
      {"alfa beta gamma", 3, 0, 0, 0}, {"nincs alfa", 1, 0, 0, 0},
  };
  for (const Gen& g : gens) {
    xttest::TempDir dir;
    xtfix::WordIndex34 ix;
    ix.generation = g.generation;
    ix.compress = g.compress;
    IndexWord alfa{"alfa", {}}, beta{"beta", {}}, betu{"betu", {}}, gamma{"gamma", {}}, ritka{"ritka", {}};
    for (std::uint32_t d = 0; d < (std::uint32_t)docs; d++) {
      // Three occurrences of alfa in every document: thousands of records.
      for (std::uint32_t p : {0u, 4u, 9u}) alfa.occ.push_back(at(d, 1 + d % 3, p, p == 0));
      if (d % 2 == 0) beta.occ.push_back(at(d, 1 + d % 3, d % 4 == 0 ? 1 : 7));
      if (d % 3 == 0) betu.occ.push_back(at(d, 1 + d % 3, 5));
      if (d % 5 == 0) gamma.occ.push_back(at(d, 2, 2));
      if (d % 997 == 0) ritka.occ.push_back(at(d, 1 + d % 3, 3));
    }
    ix.words = {alfa, beta, betu, gamma, ritka};
    ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "06teljes", nullptr));
    auto run = [&](const Query& q, long bound, std::vector<unsigned char>* result) {
      BoundGuard guard(bound);
      result->assign((size_t)docs, 0xEE);
      return lumindex3_Best_Search(dir.slashed().c_str(), "06teljes", q.area, q.text, q.mode, q.distance,
                                   q.option, 0, 0xFFF2, result->data(), docs, nullptr, dir.slashed().c_str(),
                                   0);
    };
    for (const Query& q : queries) {
      std::vector<unsigned char> inmemory, expect;
      ASSERT_EQ(run(q, 64L << 20, &inmemory), 0) << g.generation << " " << q.text;
      for (long bound : {0L, 1000L, 30000L}) {
        ASSERT_EQ(run(q, bound, &expect), 0) << g.generation << " " << q.text << " bound " << bound;
        EXPECT_EQ(expect, inmemory) << g.generation << (g.compress ? " compressed " : " ") << q.text
                                    << " mode " << q.mode << " bound " << bound;
      }
    }
    // Only the index files remain after both roads.
    EXPECT_EQ(count_files(dir.path()), 4) << g.generation;
  }
}

// A random index against a model of it: single words, prefixes that take
// many neighbouring words (their blocks side by side in the occurrence
// file, across the cache's blocks) and two words in one document, in every
// generation, in memory and through files. Words of one occurrence, words
// in every document and words of thousands of records are among them.
TEST(Words34Roads, RandomIndexAnswersAsItsModel) {
  const long docs = 3000;
  unsigned r = 4242u;
  auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 8) % n;
  };
  // Words "b" + three letters of "aeiou": 125 words, whole prefix groups.
  std::vector<std::string> words;
  for (char a : std::string("aeiou"))
    for (char b : std::string("aeiou"))
      for (char c : std::string("aeiou")) words.push_back(std::string("b") + a + b + c);
  std::vector<std::vector<unsigned char>> in(words.size(), std::vector<unsigned char>((size_t)docs, 0));
  std::vector<IndexWord> index;
  for (size_t w = 0; w < words.size(); w++) {
    IndexWord iw{words[w], {}};
    unsigned kind = next(6);
    for (std::uint32_t d = 0; d < (std::uint32_t)docs; d++) {
      bool here = kind == 0 ? d == next(docs) : kind == 1 ? true : kind == 2 ? next(3) == 0 : next(40) == 0;
      if (!here) continue;
      in[w][d] = 1;
      unsigned n = 1 + next(kind == 1 ? 4 : 2);
      for (unsigned k = 0; k < n; k++) iw.occ.push_back(at(d, 1 + d % 3, 10 * k + next(9)));
    }
    if (iw.occ.empty()) {
      iw.occ.push_back(at(7, 1, 1));
      in[w][7] = 1;
    }
    index.push_back(iw);
  }
  struct Q {
    std::string text;
    std::vector<unsigned char> want;
  };
  std::vector<Q> queries;
  for (size_t w = 0; w < words.size(); w += 7) queries.push_back({words[w], in[w]});
  for (const char* p : {"ba", "be", "bi", "bo", "bu", "bae", "buu"}) {
    std::vector<unsigned char> want((size_t)docs, 0);
    for (size_t w = 0; w < words.size(); w++)
      if (words[w].compare(0, strlen(p), p) == 0)
        for (long d = 0; d < docs; d++) want[(size_t)d] |= in[w][(size_t)d];
    queries.push_back({std::string(p) + "*", want});
  }
  for (int k = 0; k < 12; k++) {
    size_t a = next((unsigned)words.size()), b = next((unsigned)words.size());
    std::vector<unsigned char> want((size_t)docs, 0);
    for (long d = 0; d < docs; d++) want[(size_t)d] = in[a][(size_t)d] & in[b][(size_t)d];
    queries.push_back({words[a] + " " + words[b], want});
  }
  queries.push_back({"bxyz", std::vector<unsigned char>((size_t)docs, 0)});
  for (int gen : {3, 4, 5}) {
    xttest::TempDir dir;
    xtfix::WordIndex34 ix;
    ix.generation = gen == 3 ? 3 : 4;
    ix.compress = gen == 5;
    ix.words = index;
    ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "05teljes", nullptr));
    for (long bound : {64L << 20, 0L}) {
      BoundGuard guard(bound);
      for (const Q& q : queries) {
        std::vector<unsigned char> result((size_t)docs, 0xEE);
        ASSERT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "05teljes", 0, q.text.c_str(), 4, 0, 0, 0, 0xFFF2,
                                        result.data(), docs, nullptr, dir.slashed().c_str(), 0),
                  0)
            << gen << " " << q.text;
        EXPECT_EQ(result, q.want) << "generation " << gen << (gen == 5 ? " compressed" : "") << " bound "
                                  << bound << " " << q.text;
      }
    }
  }
}

// Which road a query takes shows in a missing temporary directory: the
// memory road never needs it, the file road fails with the temporary-file
// code and marks nothing.
TEST(Words34Roads, BoundDecidesWhetherTemporaryFilesAreNeeded) {
  for (bool compress : {false, true}) {
    xttest::TempDir dir;
    xtfix::WordIndex34 ix;
    ix.generation = 4;
    ix.compress = compress;
    ix.words = {{"adat", {at(0, 1, 0), at(2, 1, 3), at(5, 1, 0)}}, {"bank", {at(0, 1, 1), at(5, 1, 2)}}};
    ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "07teljes", nullptr));
    std::string missing = dir.slashed() + "nincs/";
    struct Case {
      long bound;
      const char* query;
      int rc;
      std::vector<unsigned char> docs;
    } cases[] = {
        {1L << 20, "adat bank", 0, {1, 0, 0, 0, 0, 0, 0, 0}},
        {1L << 20, "ad*", 0, {1, 0, 1, 0, 0, 1, 0, 0}},
        {0, "adat bank", -17, std::vector<unsigned char>(8, 0)},
        {0, "adat", -17, std::vector<unsigned char>(8, 0)},   // even its dictionary entries
    };
    for (const Case& c : cases) {
      BoundGuard guard(c.bound);
      std::vector<unsigned char> result(8, 0xEE);
      EXPECT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "07teljes", 0, c.query, 1, 0, 0, 0, 0xFFF2,
                                      result.data(), 8, nullptr, missing.c_str(), 0),
                c.rc)
          << c.query << " bound " << c.bound << (compress ? " compressed" : "");
      EXPECT_EQ(result, c.docs) << c.query << " bound " << c.bound;
    }
  }
}

// The prefix file a search keeps between queries follows the index when it
// is written anew, with other words at the same sizes or with more words.
// Each version gets its own modification time, as files written at
// different times have.
TEST(Words34Roads, RewrittenIndexIsReadAnew) {
  xttest::TempDir dir;
  struct Version {
    std::vector<IndexWord> words;
    const char* query;
    std::vector<unsigned char> docs;
  } versions[] = {
      {{{"alma", {at(1, 1, 0)}}, {"kert", {at(2, 1, 0)}}}, "alma", {0, 1, 0, 0}},
      {{{"alma", {at(3, 1, 0)}}, {"kort", {at(2, 1, 0)}}}, "kort", {0, 0, 1, 0}},
      {{{"alma", {at(3, 1, 0)}}, {"kert", {at(0, 1, 0)}}, {"zab", {at(1, 1, 0)}}}, "kert", {1, 0, 0, 0}},
      {{{"alma", {at(3, 1, 0)}}, {"kert", {at(0, 1, 0)}}, {"zab", {at(1, 1, 0)}}}, "kort", {0, 0, 0, 0}},
  };
  for (const Version& v : versions) {
    xtfix::WordIndex34 ix;
    ix.generation = 4;
    ix.words = v.words;
    ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "09teljes", nullptr));
    ASSERT_NO_FATAL_FAILURE(age_index(dir.slashed(), "09teljes"));
    std::vector<unsigned char> result(4, 0xEE);
    EXPECT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "09teljes", 0, v.query, 1, 0, 0, 0, 0xFFF2,
                                    result.data(), 4, nullptr, dir.slashed().c_str(), 0),
              0)
        << v.query;
    EXPECT_EQ(result, v.docs) << v.query;
  }
}

// The index files stay open between searches while they are the same
// files, with the compressed blocks inflated from them; a set renamed over
// them, or rewritten in place (also to the same size), is read as it now
// is, and a file changed in the last seconds is not kept.
TEST(Words34Roads, FilesKeptBetweenSearchesWhileTheyAreTheSame) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed blocks" : "plain blocks");
    xttest::TempDir dir, other;
    const std::string set = dir.slashed() + "09teljes";
    auto write = [compress](const std::string& d, const char* word, std::uint32_t doc, bool aged) {
      xtfix::WordIndex34 ix;
      ix.generation = 4;
      ix.compress = compress;
      ix.words = {{word, {at(doc, 1, 0)}}, {"zab", {at(3, 1, 0)}}};
      ASSERT_TRUE(xtfix::write_words34(ix, d, "09teljes", nullptr));
      if (!aged) return;
      ASSERT_NO_FATAL_FAILURE(age_index(d, "09teljes"));
    };
    auto search = [&](const char* word) {
      std::vector<unsigned char> result(4, 0xEE);
      EXPECT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "09teljes", 0, word, 1, 0, 0, 0, 0xFFF2,
                                      result.data(), 4, nullptr, dir.slashed().c_str(), 0),
                0);
      return result;
    };
    auto idx_size = [&] {
      struct stat st;
      return stat((set + ".idx").c_str(), &st) == 0 ? (long long)st.st_size : -1;
    };
    lumindex3_ForgetKept(nullptr);
    write(dir.slashed(), "alma", 1, true);
    struct Step {
      const char* what;
      const char* word;   // the set's first word, at document doc
      std::uint32_t doc;
      int how;            // 0 searched again, 1 renamed over, 2 rewritten in place, 3 rewritten fresh
      int kept;           // descriptors open on the set after the search
      bool sameSize;      // the occurrence file keeps its size
    } steps[] = {
        {"first search", "alma", 1, 0, 3, true},
        {"searched again", "alma", 1, 0, 3, true},
        {"a new set renamed over the files", "kert", 2, 1, 3, false},
        {"rewritten in place", "korte", 0, 2, 3, false},
        {"rewritten in place to the same size", "korte", 1, 2, 3, true},
        {"rewritten just now", "szilva", 2, 3, 0, false},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      long long before = idx_size();
      if (s.how == 1) {
        write(other.slashed(), s.word, s.doc, true);
        for (const char* ext : {".beg", ".dix", ".bex", ".idx"})
          ASSERT_EQ(0, rename((other.slashed() + "09teljes" + ext).c_str(), (set + ext).c_str()));
      } else if (s.how >= 2) {
        write(dir.slashed(), s.word, s.doc, s.how == 2);
      }
      if (s.sameSize) {
        EXPECT_EQ(idx_size(), before);
      }
      std::vector<unsigned char> want(4, 0);
      want[s.doc] = 1;
      EXPECT_EQ(search(s.word), want);
      want.assign(4, 0);
      want[3] = 1;
      EXPECT_EQ(search("zab"), want);
      EXPECT_EQ(xttest::open_on(set), s.kept);
      EXPECT_EQ(xttest::open_on(set + ".idx (deleted)"), 0) << "a replaced file is let go";
      EXPECT_EQ(lumindex3_InflatedBytes() > 0, compress && s.kept > 0) << "inflated blocks go with their file";
      // A program started meanwhile does not inherit a kept file.
      int inherited = 0;
      if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d)) {
          char target[4096];
          ssize_t len = readlink(("/proc/self/fd/" + std::string(e->d_name)).c_str(), target, sizeof target - 1);
          if (len <= 0) continue;
          target[len] = 0;
          if (std::string(target).rfind(set, 0) == 0 && !(fcntl(atoi(e->d_name), F_GETFD) & FD_CLOEXEC))
            inherited++;
        }
        closedir(d);
      }
      EXPECT_EQ(inherited, 0);
    }
    write(dir.slashed(), "alma", 1, true);
    search("alma");
    EXPECT_EQ(xttest::open_on(set), 3);
    lumindex3_ForgetKept(other.slashed().c_str());
    EXPECT_EQ(xttest::open_on(set), 3) << "another folder's files only";
    lumindex3_ForgetKept(dir.slashed().c_str());
    EXPECT_EQ(xttest::open_on(set), 0);
    EXPECT_EQ(lumindex3_KeptCount(), 0);
    EXPECT_EQ(lumindex3_InflatedBytes(), 0u);
  }
}

// More compressed blocks than are kept, of two index sets searched in
// turn: the oldest blocks make room for new ones many times over, a set
// rewritten loses its blocks from among the other set's, and every answer
// is the one its words hold, whether its block was kept or inflated anew.
TEST(Words34Roads, KeptBlocksTurnOverOldestFirst) {
  const int kWords = 150;
  const long kMany = 64;
  auto name = [](int i) {
    static const char kLetters[] = "bdfgklmnprstvz";
    std::string w = "k";
    w += kLetters[i / 14 % 14];
    w += 'a';
    w += kLetters[i % 14];
    return w;
  };
  auto docs_of = [](int i, int gen) { return std::vector<std::uint32_t>{(std::uint32_t)(i % 61), (std::uint32_t)((i * 7 + gen) % 61)}; };
  xttest::TempDir one, two;
  auto write = [&](const std::string& d, int gen) {
    xtfix::WordIndex34 ix;
    ix.generation = 4;
    ix.compress = true;
    for (int i = 0; i < kWords; i++) {
      IndexWord w{name(i), {}};
      for (std::uint32_t doc : docs_of(i, gen)) w.occ.push_back(at(doc, 1, 0));
      std::sort(w.occ.begin(), w.occ.end(), [](const WordOcc& a, const WordOcc& b) { return a.doc < b.doc; });
      ix.words.push_back(w);
    }
    ASSERT_TRUE(xtfix::write_words34(ix, d, "09teljes", nullptr));
    // Aged, so that the files and their blocks are kept.
    ASSERT_NO_FATAL_FAILURE(age_index(d, "09teljes"));
  };
  auto check = [&](const xttest::TempDir& d, int i, int gen) {
    std::vector<unsigned char> result(kMany, 0xEE), want(kMany, 0);
    for (std::uint32_t doc : docs_of(i, gen)) want[doc] = 1;
    ASSERT_EQ(lumindex3_Best_Search(d.slashed().c_str(), "09teljes", 0, name(i).c_str(), 1, 0, 0, 0, 0xFFF2,
                                    result.data(), kMany, nullptr, d.slashed().c_str(), 0),
              0);
    EXPECT_EQ(result, want) << name(i) << " gen " << gen;
  };
  lumindex3_ForgetKept(nullptr);
  unsigned long room = lumindex3_SetInflatedRoom(8UL << 20);
  write(one.slashed(), 0);
  write(two.slashed(), 0);
  int gen1 = 0;
  for (int round = 0; round < 3; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each word once per set per round: 300 blocks through 64 places.
    for (int i = 0; i < kWords; i++) {
      check(one, i, gen1);
      check(two, (i * 11) % kWords, 0);
    }
    // The last words again, their blocks now among the kept ones.
    for (int i = kWords - 20; i < kWords; i++) {
      check(one, i, gen1);
      check(two, (i * 11) % kWords, 0);
    }
    EXPECT_GT(lumindex3_InflatedBytes(), 0u);
    // The first set rewritten: its blocks go, the second's stay and serve.
    write(one.slashed(), ++gen1);
  }
  // A room of a few blocks: the oldest go by bytes as well.
  lumindex3_SetInflatedRoom(600);
  for (int i = 0; i < 40; i++) {
    check(two, i, 0);
    check(one, kWords - 1 - i, gen1);
    EXPECT_LE(lumindex3_InflatedBytes(), 600u);
  }
  lumindex3_SetInflatedRoom(room);
  lumindex3_ForgetKept(nullptr);
  EXPECT_EQ(lumindex3_InflatedBytes(), 0u);
}

// Damaged occurrence blocks fail with the bad-index code on both roads,
// with nothing marked and no temporary file left behind.
TEST(Words34Roads, DamagedBlocksFailCleanlyOnBothRoads) {
  struct Gen {
    int generation;
    bool compress;
  } gens[] = {{3, false}, {4, false}, {4, true}};
  struct Damage {
    const char* what;
    long keep;   // bytes of ".idx" kept (-1 all)
    bool fill;   // every byte after the header set to 0xFF
  } damages[] = {{"cut in the last block", -2, false}, {"blocks overwritten", -1, true}};
  for (const Gen& g : gens) {
    for (const Damage& dmg : damages) {
      xttest::TempDir dir;
      xtfix::WordIndex34 ix;
      ix.generation = g.generation;
      ix.compress = g.compress;
      IndexWord elso{"elso", {}}, masik{"masik", {}};
      for (std::uint32_t d = 0; d < 3000; d++) {
        elso.occ.push_back(at(d, 1, 0));
        masik.occ.push_back(at(d, 1, 1));
      }
      ix.words = {elso, masik};
      ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "08teljes", nullptr));
      std::string path = dir.slashed() + "08teljes.idx";
      std::string data;
      {
        std::ifstream in(path, std::ios::binary);
        data.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      }
      ASSERT_GT(data.size(), 64u);
      if (dmg.keep == -2) data.resize(data.size() - 20);
      if (dmg.fill) std::fill(data.begin() + 16, data.end(), '\xFF');
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), (std::streamsize)data.size());
      for (long bound : {64L << 20, 2000L, 0L}) {
        BoundGuard guard(bound);
        for (const char* q : {"masik", "elso masik", "*si*"}) {
          std::vector<unsigned char> result(3000, 0xEE);
          EXPECT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "08teljes", 0, q, 1, 0, 0, 0, 0xFFF2,
                                          result.data(), 3000, nullptr, dir.slashed().c_str(), 0),
                    -14)
              << g.generation << (g.compress ? " compressed " : " ") << dmg.what << " " << q << " bound "
              << bound;
          EXPECT_EQ(std::count(result.begin(), result.end(), 0), 3000) << dmg.what << " " << q;
        }
      }
      EXPECT_EQ(count_files(dir.path()), 4) << dmg.what;
    }
  }
}

// Damaged files: every failure is a code, never a crash or an overread.
TEST(Words34Damage, TruncatedAndBrokenFilesGiveCodes) {
  struct Case {
    const char* what;
    const char* ext;
    long keep;       // bytes kept (-1 remove the file)
    const char* patch;   // replaces the start when non-null
    int rc;
  } cases[] = {
      {"no idx", ".idx", -1, nullptr, -13},
      {"no beg", ".beg", -1, nullptr, -13},
      {"short header", ".idx", 10, nullptr, -14},
      {"wrong magic", ".idx", 100000, "TavoXXXX", -14},   // there but damaged, not missing
      {"cut occurrences", ".idx", 20, nullptr, -14},
      {"cut beg", ".beg", 100, nullptr, -14},
      {"cut dix", ".dix", 3, nullptr, -14},  // a damaged index, no longer "no hit"
      {"dix cut in its last record", ".dix", 10, nullptr, -14},
      {"two-letter entry of a used prefix", ".beg", 100000, nullptr, -14},
      {"dix word differs from its entry", ".dix", 100000, "b", -14},
  };
  for (const Case& c : cases) {
    xttest::TempDir dir;
    xtfix::WordIndex34 ix;
    ix.generation = 4;
    ix.words.push_back({"adó", {at(0, 1, 0), at(1, 1, 1), at(2, 1, 2), at(3, 1, 3)}});
    for (auto& w : ix.words) w.word = xtfix::to_cwi2(w.word);
    ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "03teljes", nullptr));
    std::string path = dir.slashed() + "03teljes" + c.ext;
    if (c.keep < 0) {
      std::remove(path.c_str());
    } else {
      std::ifstream in(path, std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if ((long)data.size() > c.keep) data.resize((size_t)c.keep);
      if (c.patch) data.replace(0, strlen(c.patch), c.patch);
      // The entry of "ad" (places 1 and 5) points past the table.
      if (std::string(c.what) == "two-letter entry of a used prefix") data.replace(6 * (1 * 48 + 5) + 2, 4, "\xFF\xFF\xFF\x7F");
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), (std::streamsize)data.size());
    }
    std::vector<unsigned char> result(8, 0);
    std::string q = xtfix::to_cwi2("adó");
    EXPECT_EQ(lumindex3_Best_Search(dir.slashed().c_str(), "03teljes", 0, q.c_str(), 1, 0, 0, 0, 0xFFF2,
                                    result.data(), 8, nullptr, dir.slashed().c_str(), 0),
              c.rc)
        << c.what;
    EXPECT_EQ(std::vector<unsigned char>(8, 0), result) << c.what;
  }
}

// What the format allows is read, not reported: a ".beg" of the two-letter
// table alone is an empty dictionary (its size 0) whatever the ".dix"
// holds, and a dictionary word may be longer than 255 bytes. Files written
// here from the format's description, in both generations.
TEST(Words34Format, EmptyDictionaryAndLongWordsAreRead) {
  for (int generation : {3, 4}) {
    SCOPED_TRACE(generation);
    AppDouble app;
    auto search = [](const std::string& dir, const char* query, std::vector<int>* docs) {
      std::string q = xtfix::to_cwi2(query);
      std::vector<unsigned char> result(kDocs, 0);
      int rc = lumindex3_Best_Search(dir.c_str(), "05teljes", 0, q.c_str(), 1, 0, 0, 0, 0xFFF2, result.data(),
                                     kDocs, nullptr, dir.c_str(), 0);
      docs->clear();
      for (long k = 0; k < kDocs; k++)
        if (result[(size_t)k]) docs->push_back((int)k);
      return rc;
    };
    std::vector<int> docs;
    auto cwi = [](std::vector<IndexWord> words) {
      for (IndexWord& w : words) w.word = xtfix::to_cwi2(w.word);
      return words;
    };

    // The two-letter table alone, beside a dictionary with words in it.
    xttest::TempDir empty;
    write_from_format(cwi({{"adó", {at(1, 1, 0)}}, {"törvény", {at(2, 1, 0)}}}), generation, empty.slashed(),
                      "05teljes");
    std::string beg = xttest::file_text(empty.slashed() + "05teljes.beg");
    ASSERT_GT(beg.size(), 13824u);
    ASSERT_TRUE(xttest::write_file(empty.slashed() + "05teljes.beg", beg.substr(0, 13824)));
    EXPECT_EQ(search(empty.slashed(), "adó", &docs), 0);
    EXPECT_EQ(docs, std::vector<int>{});
    EXPECT_EQ(search(empty.slashed(), "adó törvény", &docs), 0);
    EXPECT_EQ(docs, std::vector<int>{});
    EXPECT_EQ(lumindex3_Best_Open_Dic((empty.slashed() + "05teljes.dix").c_str()), 0);
    lumindex3_Best_Close_Dic();

    // A word of 300 letters among others: found by a pattern, the words
    // after it still read, and handed out cut to the caller's 256 bytes.
    xttest::TempDir longw;
    const std::string kLong = "ad" + std::string(298, 'x');
    write_from_format(cwi({{"adó", {at(1, 1, 0)}}, {kLong, {at(3, 1, 1)}}, {"adz", {at(4, 1, 0)}},
                           {"törvény", {at(1, 1, 1), at(5, 1, 0)}}}),
                      generation, longw.slashed(), "05teljes");
    struct Case {
      const char* query;
      std::vector<int> docs;
    } cases[] = {
        {"ad*", {1, 3, 4}}, {"adx*", {3}}, {"*xxxx", {3}}, {"adz", {4}}, {"törvény", {1, 5}},
        {"ad* törvény", {1}},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(search(longw.slashed(), c.query, &docs), 0) << c.query;
      EXPECT_EQ(docs, c.docs) << c.query;
    }
    ASSERT_EQ(lumindex3_Best_Open_Dic((longw.slashed() + "05teljes.dix").c_str()), 4);
    char out[256];
    ASSERT_EQ(lumindex3_Best_Read_Dic(1, out), 0);
    EXPECT_EQ(std::string(out), kLong.substr(0, 255));
    ASSERT_EQ(lumindex3_Best_Read_Dic(2, out), 0);
    EXPECT_STREQ(out, "adz");
    lumindex3_Best_Close_Dic();
    EXPECT_EQ(app.calls.size(), 0u) << (app.calls.empty() ? "" : app.calls[0].text);
  }
}

TEST(Words34Dictionary, SteppingReadsAndFindsWords) {
  xttest::TempDir dir;
  xtfix::WordIndex34 ix;
  ix.generation = 3;
  const char* words[] = {"alma", "almafa", "álom", "bab", "ház", "házas", "kert", "kés", "köz",
                         "lap", "láb", "mese", "nap", "olaj", "öt", "pad", "rét", "sas", "tó", "zseb"};
  for (const char* w : words) ix.words.push_back({xtfix::to_cwi2(w), {at(0, 0, 0)}});
  ASSERT_TRUE(xtfix::write_words34(ix, dir.slashed(), "04teljes", nullptr));
  std::string dix = dir.slashed() + "04teljes.dix";
  ASSERT_EQ(lumindex3_Best_Open_Dic(dix.c_str()), 20);
  char out[256];
  // The letter order puts á after a and ö after o.
  const char* sorted[] = {"alma", "almafa", "álom", "bab", "ház", "házas", "kert", "kés", "köz", "lap",
                          "láb", "mese", "nap", "olaj", "öt", "pad", "rét", "sas", "tó", "zseb"};
  for (int n = 0; n < 20; n++) {
    ASSERT_EQ(lumindex3_Best_Read_Dic(n, out), 0);
    EXPECT_EQ(xtfix::cwi2_to_utf8(out), sorted[n]) << n;
  }
  EXPECT_EQ(lumindex3_Best_Read_Dic(20, out), -1);
  EXPECT_EQ(lumindex3_Best_Read_Dic(-1, out), -1);
  struct Case {
    const char* text;
    long least, expect;
  } cases[] = {{"házas", 0, 5}, {"ház", 0, 4}, {"alm", 0, 0}, {"kés", 0, 7}, {"zs", 0, 19},
               {"ház", 5, -1}, {"qq", 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(lumindex3_Best_Go_Dic(xtfix::to_cwi2(c.text).c_str(), c.least), c.expect) << c.text;
  lumindex3_Best_Close_Dic();
  EXPECT_EQ(lumindex3_Best_Open_Dic((dir.slashed() + "nincs.dix").c_str()), -3);
}

// The block cache against the file's own bytes: reads of every length at
// block boundaries and beside them, reads past the end, then a random run of
// seeks and reads (small ones from the cache, large ones straight to the
// caller) over files of several sizes.
TEST(Words34Cache, ReadsGiveTheFileBytes) {
  const long kB = 16384;   // the cache's block
  for (long size : {0L, 1L, kB - 1, kB, kB + 1, 5 * kB + 77, 40 * kB}) {
    SCOPED_TRACE(size);
    xttest::TempDir dir;
    std::string path = dir.slashed() + "cache.bin";
    std::string data((size_t)size, '\0');
    unsigned x = 12345u + (unsigned)size;
    for (char& c : data) c = (char)((x = x * 1103515245u + 12345u) >> 24);
    std::ofstream(path, std::ios::binary).write(data.data(), (std::streamsize)data.size());
    int slot = lumindex3_cd_open(path.c_str());
    ASSERT_GE(slot, 0);
    EXPECT_EQ(lumindex3_cd_size(slot), size);
    std::vector<unsigned char> got;
    auto check = [&](long off, long count) {
      got.assign((size_t)count + 1, 0xA5);
      ASSERT_EQ(lumindex3_cd_seek(slot, off), 0);
      long want = std::max(0L, std::min(count, size - off));
      ASSERT_EQ(lumindex3_cd_read(got.data(), count, slot), want) << off << " " << count;
      EXPECT_EQ(0, memcmp(got.data(), data.data() + std::min(off, size), (size_t)want)) << off << " " << count;
      EXPECT_EQ(got[(size_t)want], 0xA5) << "written beyond the bytes read: " << off << " " << count;
    };
    struct Read {
      long off, count;
    } reads[] = {{0, 0}, {0, 1}, {0, kB}, {0, kB + 1}, {0, 3 * kB}, {kB, kB},     {kB, 2 * kB + 5},
                 {kB - 1, 2}, {kB - 1, kB + 2}, {1, 4 * kB}, {2 * kB, 3 * kB}, {size, 10},
                 {size + kB, kB}, {size > 0 ? size - 1 : 0, kB}, {0, size}, {0, size + 3 * kB}};
    for (const Read& r : reads) check(r.off, r.count);
    // Reads that go on from where the last ended, as the decoders make them.
    ASSERT_EQ(lumindex3_cd_seek(slot, 0), 0);
    long at = 0;
    for (long n : {3L, kB, 5L, 2 * kB, kB - 8, 3 * kB, 1L}) {
      got.assign((size_t)n, 0);
      long want = std::max(0L, std::min(n, size - at));
      ASSERT_EQ(lumindex3_cd_read(got.data(), n, slot), want) << at << " " << n;
      EXPECT_EQ(0, memcmp(got.data(), data.data() + std::min(at, size), (size_t)want)) << at << " " << n;
      at += want;
    }
    unsigned r = 777u + (unsigned)size;
    for (int k = 0; k < 300; k++) {
      r = r * 1103515245u + 12345u;
      long off = size > 0 ? (long)((r >> 8) % (unsigned)(size + 1)) : 0;
      r = r * 1103515245u + 12345u;
      long count = (r >> 20) % 2 ? (long)((r >> 8) % 64) : (long)((r >> 8) % (unsigned)(6 * kB));
      check(off, count);
    }
    lumindex3_cd_close(slot);
  }
}

TEST(Words34Match, WildcardRules) {
  struct Case {
    const char* pattern;
    const char* word;
    int match;
  } cases[] = {{"abc", "abc", 1}, {"abc", "abcd", 0}, {"ab*", "ab", 1}, {"ab*", "abxyz", 1},
               {"a?c", "abc", 1}, {"a?c", "ac", 0},   {"a+c", "ac", 1},  {"a+c", "abc", 1},
               {"a+c", "abbc", 0}, {"*c", "abc", 1},  {"*b*", "abc", 1}, {"a*?", "a", 0},
               {"a?+", "ab", 1},  {"a?+", "abcd", 0}, {"*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaa", 0}};
  for (const Case& c : cases) EXPECT_EQ(lumindex3_x_reg(c.pattern, c.word), c.match) << c.pattern << " " << c.word;
}

}  // namespace
