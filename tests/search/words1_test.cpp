// Tests of the word index of the first generation: single words, prefixes
// and patterns at every prefix length of ".beg", phrases under each mode
// (mode 2 also lets the second word stand before the first), accented
// words, the query's limits, long position lists through the external
// sort, damaged and missing files, and no temporary file left behind.
// Index files come from the fixture writer.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "search/xl_words1.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_words12.h"
#include "tests/support/app_double.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::Occ12;
using xtfix::Word12;

const long kDocs = 10;

Occ12 at(std::uint32_t doc, std::int32_t unit, std::uint32_t pos) {
  Occ12 o;
  o.doc = doc;
  o.unit = unit;
  o.pos = pos;
  return o;
}

std::vector<Word12> sample_words() {
  return {
      {"adó", {at(1, 1, 10), at(2, 1, 10), at(3, 1, 10), at(4, 1, 3), at(5, 2, 3), at(6, 1, 2)}},
      {"törvény", {at(1, 1, 14), at(2, 1, 8), at(3, 1, 16), at(4, 1, 4), at(5, 1, 4), at(6, 1, 1)}},
      {"évi", {at(4, 1, 2)}},
      {"adózás", {at(7, 1, 1)}},
      {"adózó", {at(8, 1, 1), at(4, 1, 5)}},
      {"adag", {at(9, 1, 9)}},
      {"alma", {at(0, 1, 5)}},
      {"ügyész", {at(9, 70000, 1)}},   // a unit beyond 16 bits
  };
}

int count_files(const std::string& dir) {
  int n = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') n++;
    closedir(d);
  }
  return n;
}

struct Env {
  xttest::TempDir idx{"xtw1_idx_"}, dic{"xtw1_dic_"}, tmp{"xtw1_tmp_"};
  // Runs a query (UTF-8); the hit documents, or the code.
  int search(const std::string& query, int mode, std::vector<int>* docs, int distance = 0, int option = 0,
             int keyword = 0, long ndocs = kDocs) {
    std::string q = xtfix::to_cwi2(query);
    std::vector<unsigned char> result((size_t)ndocs, 0);
    int rc = xl_old_search(dic.slashed().c_str(), idx.slashed().c_str(), tmp.slashed().c_str(), "01teljes",
                           q.c_str(), mode, distance, option, keyword, ndocs, result.data());
    docs->clear();
    for (long k = 0; k < ndocs; k++)
      if (result[(size_t)k]) docs->push_back((int)k);
    return rc;
  }
  void write(const std::vector<Word12>& words, int prefix) {
    xtfix::WordIndex12 ix;
    ix.generation = 1;
    ix.prefix = prefix;
    for (Word12 w : words) {
      w.word = xtfix::to_cwi2(w.word);
      ix.words.push_back(w);
    }
    std::string err;
    ASSERT_TRUE(xtfix::write_words12(ix, idx.slashed(), dic.slashed(), "01teljes", &err)) << err;
  }
};

class Words1 : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { env_.write(sample_words(), GetParam()); }
  Env env_;
};

TEST_P(Words1, QueriesFindTheirDocuments) {
  struct Case {
    const char* query;
    int mode, distance, option, keyword;
    int rc;
    std::vector<int> docs;
  } cases[] = {
      {"adó", 1, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
      {"ADÓ", 1, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
      {"adó törvény", 1, 0, 0, 0, 0, {4}},                 // adjacent, in query order
      {"törvény adó", 1, 0, 0, 0, 0, {6}},
      {"adó törvény", 2, 5, 0, 0, 0, {1, 2, 4, 6}},        // 10/14 and 10/8 pass, 10/16 fails
      {"adó törvény", 2, 3, 0, 0, 0, {2, 4, 6}},
      {"adó törvény", 3, 0, 0, 0, 0, {1, 2, 3, 4, 6}},     // same unit
      {"adó törvény", 3, 0, 1, 0, 0, {1, 3, 4}},           // same unit, in order
      {"adó törvény", 4, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6}},  // same document
      {"adó törvény", 0, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6}},  // other modes: every word in the document
      {"évi adó törvény", 1, 0, 0, 0, 0, {4}},
      {"adó*", 1, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}},   // prefix of three letters
      {"ad*", 1, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"a*", 1, 0, 0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"adóz?s", 1, 0, 0, 0, 0, {7}},
      {"adóz+", 1, 0, 0, 0, 0, {4, 8}},
      {"*vény", 1, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6}},        // the whole dictionary
      {"adó* törvény", 1, 0, 0, 0, 0, {4}},
      {"adóz* adó", 2, 5, 0, 0, 0, {4}},                   // 5 stands after 3: the word before counts
      {"*", 1, 0, 0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"* adó", 4, 0, 0, 0, 0, {}},                        // "*" among words finds nothing
      {"nincs", 1, 0, 0, 0, 0, {}},
      {"adó nincs", 1, 0, 0, 0, 0, {}},
      {"alma ügyész", 4, 0, 0, 0, 0, {}},                  // no document holds both
      {"ügyész", 1, 0, 0, 0, 0, {9}},
      {"ÜGYÉSZ", 1, 0, 0, 0, 0, {9}},
      {"adó zás", 1, 0, 0, 1, 0, {7}},                     // a keyword is one word
      {"adó adó adó adó adó adó", 4, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
      {"adó adó adó adó adó adó adó", 4, 0, 0, 0, -16, {}},
      {"adó1", 1, 0, 0, 0, -15, {}},                       // digits are no word characters
      {"adó, törvény", 1, 0, 0, 0, -15, {}},
      {"abcdefghijklmnopqrstuvwxyz", 1, 0, 0, 0, 0, {}},   // longer than a dictionary word
      {"", 1, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> docs;
    EXPECT_EQ(env_.search(c.query, c.mode, &docs, c.distance, c.option, c.keyword), c.rc)
        << c.query << " mode " << c.mode;
    EXPECT_EQ(docs, c.docs) << c.query << " mode " << c.mode << " distance " << c.distance;
  }
  EXPECT_EQ(count_files(env_.tmp.path()), 0) << "temporary files left behind";
}

INSTANTIATE_TEST_SUITE_P(PrefixLengths, Words1, ::testing::Values(1, 2, 3, 4));

// Position lists longer than one sort chunk are merged back in order.
TEST(Words1Sort, LongListsAreSortedBeforeTheMerge) {
  Env env;
  const long docs = 3000;
  std::vector<Word12> words = {{"ház", {}}, {"házas", {}}, {"kert", {}}};
  std::vector<int> expect;
  for (std::uint32_t d = 0; d < docs; d++) {
    words[0].occ.push_back(at(d, 1, 2));
    words[1].occ.push_back(at(d, 1, 5));
    if (d % 2 == 0) words[2].occ.push_back(at(d, 1, 3));
    if (d % 3 == 0) words[2].occ.push_back(at(d, 1, 6));
    if (d % 2 == 0 || d % 3 == 0) expect.push_back((int)d);
  }
  env.write(words, 2);
  std::vector<int> got;
  EXPECT_EQ(env.search("ház* kert", 1, &got, 0, 0, 0, docs), 0);
  EXPECT_EQ(got, expect);
  EXPECT_EQ(count_files(env.tmp.path()), 0);
}

// Damaged files: a code, never a crash or a read past the file.
TEST(Words1Damage, BrokenFilesGiveCodes) {
  struct Case {
    const char* what;
    const char* dir;
    const char* ext;
    long keep;          // bytes kept, -1 removes the file
    long patch_at;      // four 0xFF bytes written here when >= 0
    const char* query;
    long docs;
    int rc;
    const char* said;   // the damage report, once over two searches ("" none)
  } cases[] = {
      {"no idx", "idx", ".idx", -1, -1, "adó", kDocs, -13, ""},
      {"no beg", "dic", ".beg", -1, -1, "adó", kDocs, -13, ""},
      {"no dix", "dic", ".dix", -1, -1, "adó", kDocs, -13, ""},
      {"beg of another size", "dic", ".beg", 5000, -1, "adó", kDocs, -14, ".beg (a szóindex kezdőtáblájának mérete hibás)"},
      {"idx without header", "idx", ".idx", 10, -1, "adó", kDocs, -14, ".idx (az előfordulásfájl csonka)"},
      {"idx cut in a run", "idx", ".idx", 30, -1, "törvény", kDocs, -14, ".idx (az előfordulásfájl csonka)"},
      {"dix cut", "dic", ".dix", 40, -1, "törvény", kDocs, -14, ".dix (a szótár csonka)"},
      {"beg entry past the dictionary", "dic", ".beg", 100000, 41 * 4, "adó", kDocs, -14, ".beg (a szóindex kezdőtáblája nincs rendezve)"},  // cell of "ad"
      {"dix count past the file", "dic", ".dix", 100000, 28, "adag", kDocs, -14, ".dix (a szótár előfordulásai nem követik egymást)"},
      {"document beyond the count", "idx", ".idx", 100000, -1, "adó", 3, -14, ""},
      {"document beyond the count, phrase", "idx", ".idx", 100000, -1, "adó törvény", 3, -14, ""},
      // Damage the readers alone would not see: a word out of its cell, runs
      // that do not follow one another, a run past the occurrence file.
      {"dix word garbled", "dic", ".dix", 100000, 0, "adó", kDocs, -14,
       ".dix (a szótár szavai nem egyeznek a kezdőtáblával)"},
      {"dix run moved", "dic", ".dix", 100000, 24, "adó", kDocs, -14,
       ".dix (a szótár előfordulásai nem követik egymást)"},
      {"idx shorter than the runs", "idx", ".idx", 16 + 48, -1, "alma", kDocs, -14,
       ".idx (az előfordulásfájl rövidebb, mint a szótár mondja)"},
  };
  for (const Case& c : cases) {
    Env env;
    env.write(sample_words(), 2);
    std::string path = (std::string(c.dir) == "idx" ? env.idx.slashed() : env.dic.slashed()) + "01teljes" + c.ext;
    if (c.keep < 0) {
      std::remove(path.c_str());
    } else {
      std::ifstream in(path, std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if ((long)data.size() > c.keep) data.resize((size_t)c.keep);
      if (c.patch_at >= 0) data.replace((size_t)c.patch_at, 4, std::string(4, '\xFF'));
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), (std::streamsize)data.size());
    }
    AppDouble app;
    std::vector<int> docs;
    for (int run = 0; run < 2; run++) {
      EXPECT_EQ(env.search(c.query, 1, &docs, 0, 0, 0, c.docs), c.rc) << c.what;
      EXPECT_TRUE(docs.empty()) << c.what;
    }
    EXPECT_EQ(count_files(env.tmp.path()), 0) << c.what;
    if (*c.said) {
      EXPECT_EQ(app.count_text("01teljes" + std::string(c.said)), 1) << c.what;
    } else {
      EXPECT_EQ(app.count_caption("Figyelem"), 0) << c.what;
    }
  }
}

TEST(Words1Letters, CodeLettersFollowTheAlphabet) {
  struct Case {
    const char* letter;
    int place;
    char code;
  } cases[] = {{"a", 1, 'A'}, {"Á", 2, 'B'}, {"b", 3, 'C'}, {"é", 7, 'G'}, {"ő", 21, 'U'}, {"Ő", 21, 'U'},
               {"t", 26, 'Z'}, {"u", 27, 'a'}, {"ű", 30, 'd'}, {"z", 35, 'i'}, {"1", 0, 0}, {"-", 0, 0}};
  for (const Case& c : cases) {
    std::string b = xtfix::to_cwi2(c.letter);
    ASSERT_EQ(b.size(), 1u) << c.letter;
    EXPECT_EQ(xl_old_letterplace((unsigned char)b[0]), c.place) << c.letter;
    EXPECT_EQ(xl_old_codeletter(c.place), c.code) << c.letter;
  }
}

}  // namespace
