// Tests of the word index of the second generation: single words, digits,
// "/" and the section sign as word characters, prefixes and patterns at
// every prefix length of ".beg", phrases under each mode (mode 2 keeps the
// query order), other characters separating words, the eight-word limit,
// subject keywords in 128-byte records, long position lists through the
// external sort, damaged and missing files, and no temporary file left.
// Index files come from the fixture writer.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "search/xl_words2.h"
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
      {"ügyész", {at(9, 2, 1)}},
      {"2004/12", {at(0, 3, 3)}},
      {"\x15" "12", {at(8, 2, 2)}},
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
  xttest::TempDir idx{"xtw2_idx_"}, dic{"xtw2_dic_"}, tmp{"xtw2_tmp_"};
  int search(const std::string& query, int mode, std::vector<int>* docs, int distance = 0, int option = 0,
             int keyword = 0, long ndocs = kDocs) {
    std::string q = xtfix::to_cwi2(query);
    std::vector<unsigned char> result((size_t)ndocs, 0);
    int rc = xl_new_search(dic.slashed().c_str(), idx.slashed().c_str(), tmp.slashed().c_str(), "01teljes",
                           q.c_str(), mode, distance, option, keyword, ndocs, result.data(), nullptr);
    docs->clear();
    for (long k = 0; k < ndocs; k++)
      if (result[(size_t)k]) docs->push_back((int)k);
    return rc;
  }
  void write(const std::vector<Word12>& words, int prefix, bool keyword = false) {
    xtfix::WordIndex12 ix;
    ix.generation = 2;
    ix.prefix = prefix;
    ix.keyword = keyword;
    for (Word12 w : words) {
      if (w.word[0] != '\x15') w.word = xtfix::to_cwi2(w.word);
      ix.words.push_back(w);
    }
    std::string err;
    ASSERT_TRUE(xtfix::write_words12(ix, idx.slashed(), dic.slashed(), "01teljes", &err)) << err;
  }
};

class Words2 : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { env_.write(sample_words(), GetParam()); }
  Env env_;
};

TEST_P(Words2, QueriesFindTheirDocuments) {
  struct Case {
    const char* query;
    int mode, distance, option;
    int rc;
    std::vector<int> docs;
  } cases[] = {
      {"adó", 1, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
      {"ADÓ", 1, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
      {"adó törvény", 1, 0, 0, 0, {4}},
      {"törvény adó", 1, 0, 0, 0, {6}},
      {"adó törvény", 2, 5, 0, 0, {1, 4}},                // 10/14 pass, 10/8 and 10/16 fail
      {"adó törvény", 3, 0, 0, 0, {1, 2, 3, 4, 6}},
      {"adó törvény", 3, 0, 1, 0, {1, 3, 4}},
      {"adó törvény", 4, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
      {"adó törvény", 7, 0, 0, 0, {1, 2, 3, 4, 5, 6}},    // other modes: every word in the document
      {"évi adó törvény", 1, 0, 0, 0, {4}},
      {"adóz* adó", 2, 5, 0, 0, {}},                      // the second word must follow
      {"adó, törvény", 1, 0, 0, 0, {4}},                  // a comma separates words
      {"(adó)-törvény.", 1, 0, 0, 0, {4}},
      {"adó*", 1, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"ad*", 1, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"adóz?s", 1, 0, 0, 0, {7}},
      {"adóz+", 1, 0, 0, 0, {4, 8}},
      {"*vény", 1, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
      {"*", 1, 0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"2004/12", 1, 0, 0, 0, {0}},                       // digits and "/" are word characters
      {"2004*", 1, 0, 0, 0, {0}},
      {"\x15" "12", 1, 0, 0, 0, {8}},                     // the section sign too
      {"ügyész", 1, 0, 0, 0, {9}},
      {"ÜGYÉSZ", 1, 0, 0, 0, {9}},
      {"nincs", 1, 0, 0, 0, {}},
      {"adó nincs", 1, 0, 0, 0, {}},
      {"adó adó adó adó adó adó adó adó nincs", 4, 0, 0, 0, {1, 2, 3, 4, 5, 6}},   // the ninth is not searched
      {"adó adó adó adó adó adó adó nincs", 4, 0, 0, 0, {}},
      {"", 1, 0, 0, 0, {}},
      {",;", 1, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> docs;
    EXPECT_EQ(env_.search(c.query, c.mode, &docs, c.distance, c.option), c.rc) << c.query << " mode " << c.mode;
    EXPECT_EQ(docs, c.docs) << c.query << " mode " << c.mode << " distance " << c.distance;
  }
  EXPECT_EQ(count_files(env_.tmp.path()), 0) << "temporary files left behind";
}

INSTANTIATE_TEST_SUITE_P(PrefixLengths, Words2, ::testing::Values(0, 1, 2, 3));

// A phrase or distance query whose words repeat (or overlap through a
// wildcard) finds the text that holds it; the controls hold the words, but
// not as the query places them.
TEST(Words2Merge, RepeatedWordsMatchTheTextThatHoldsThem) {
  Env env;
  env.write({{"díj", {at(0, 1, 2), at(0, 1, 5), at(1, 1, 4), at(6, 1, 1), at(6, 1, 2)}},
             {"fél", {at(2, 1, 0), at(2, 1, 2), at(3, 1, 0), at(3, 1, 5)}},
             {"másik", {at(2, 1, 1), at(3, 1, 1)}},
             {"8321", {at(4, 1, 3), at(5, 1, 7)}},
             {"cikk", {at(4, 1, 4), at(5, 2, 0)}}},
            2);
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
      {"* 8321", 1, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> docs;
    EXPECT_EQ(env.search(c.query, c.mode, &docs, c.distance), 0) << c.query;
    EXPECT_EQ(docs, c.docs) << c.query << " mode " << c.mode << " distance " << c.distance;
  }
}

TEST(Words2Keyword, KeywordPhraseIsOneWordOfTheLongDictionary) {
  Env env;
  env.write({{"munkajog", {at(3, 1, 0)}}, {"munkaügy", {at(4, 1, 0)}},
             {"társasági adózás általános szabályai", {at(5, 1, 0)}}},
            2, true);
  struct Case {
    const char* query;
    std::vector<int> docs;
  } cases[] = {{"munka jog", {3}}, {"munka*", {3, 4}}, {"társasági adózás általános szabályai", {5}},
               {"társasági*", {5}}, {"munka", {}}};
  for (const Case& c : cases) {
    std::vector<int> docs;
    EXPECT_EQ(env.search(c.query, 3, &docs, 0, 1, 1), 0) << c.query;
    EXPECT_EQ(docs, c.docs) << c.query;
  }
}

TEST(Words2Sort, LongListsAreSortedBeforeTheMerge) {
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

TEST(Words2Damage, BrokenFilesGiveCodes) {
  struct Case {
    const char* what;
    const char* dir;
    const char* ext;
    long keep;
    long patch_at;
    const char* query;
    long docs;
    int rc;
    const char* said;   // the damage report, once over two searches ("" none)
  } cases[] = {
      {"no idx", "idx", ".idx", -1, -1, "adó", kDocs, -13, ""},
      {"no beg", "dic", ".beg", -1, -1, "adó", kDocs, -13, ""},
      {"no dix", "dic", ".dix", -1, -1, "adó", kDocs, -13, ""},
      {"beg of another size", "dic", ".beg", 100, -1, "adó", kDocs, -14, ".beg (a szóindex kezdőtáblájának mérete hibás)"},
      {"idx without header", "idx", ".idx", 10, -1, "adó", kDocs, -14, ".idx (az előfordulásfájl csonka)"},
      {"idx cut in a run", "idx", ".idx", 30, -1, "törvény", kDocs, -14, ".idx (az előfordulásfájl csonka)"},
      {"beg entry past the dictionary", "dic", ".beg", 100000, 1 * 4, "adó", kDocs, -14, ".beg (a szóindex kezdőtáblája nincs rendezve)"},   // cell of "a"
      {"dix count past the file", "dic", ".dix", 100000, 28, "adag", kDocs, -14,
       ".idx (az előfordulásfájl rövidebb, mint a szótár mondja)"},
      {"dix cut", "dic", ".dix", 40, -1, "törvény", kDocs, -14, ".dix (a szótár csonka)"},
      {"document beyond the count", "idx", ".idx", 100000, -1, "adó", 3, -14, ""},
      {"document beyond the count, phrase", "idx", ".idx", 100000, -1, "adó törvény", 3, -14, ""},
      // Damage the readers alone would not see: a word out of its cell, a run
      // past the occurrence file.
      {"dix word garbled", "dic", ".dix", 100000, 0, "adó", kDocs, -14,
       ".dix (a szótár szavai nem egyeznek a kezdőtáblával)"},
      {"dix run moved", "dic", ".dix", 100000, 24, "adó", kDocs, -14,
       ".idx (az előfordulásfájl rövidebb, mint a szótár mondja)"},
      {"idx shorter than the runs", "idx", ".idx", 16 + 48, -1, "alma", kDocs, -14,
       ".idx (az előfordulásfájl rövidebb, mint a szótár mondja)"},
  };
  for (const Case& c : cases) {
    Env env;
    env.write(sample_words(), 1);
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

// An index written here from the format alone: prefix length 0 (".beg" of
// two u32: 0 and the record count), 32-byte ".dix" records in code letters
// ("AES" adó, "AOPA" alma), 6-byte occurrence records after a 16-byte
// header. The runs lie in the ".idx" in the other order than the words:
// the format does not say where a word's run lies, so the index is sound.
TEST(Words2Format, RunsInAnyOrderOfTheOccurrenceFile) {
  Env env;
  auto u32 = [](std::string* s, std::uint32_t v) {
    for (int i = 0; i < 4; i++) s->push_back((char)((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [](std::string* s, unsigned v) {
    s->push_back((char)(v & 0xFF));
    s->push_back((char)((v >> 8) & 0xFF));
  };
  std::string beg, dix, idx = std::string("TavoRIN\0", 8) + std::string(1, (char)32) + std::string(7, '\0');
  u32(&beg, 0);
  u32(&beg, 2);
  auto word = [&](const char* code, std::uint32_t first, std::uint32_t count) {
    std::string w = code;
    w.resize(24, '\0');
    dix += w;
    u32(&dix, first);
    u32(&dix, count);
  };
  word("AES", 1, 2);    // adó: records 1 and 2
  word("AOPA", 0, 1);   // alma: record 0
  for (unsigned doc : {5u, 2u, 7u}) {   // alma in 5; adó in 2 and 7
    u16(&idx, doc);
    u16(&idx, 1);
    u16(&idx, 3);
  }
  std::ofstream(env.dic.slashed() + "01teljes.beg", std::ios::binary).write(beg.data(), (std::streamsize)beg.size());
  std::ofstream(env.dic.slashed() + "01teljes.dix", std::ios::binary).write(dix.data(), (std::streamsize)dix.size());
  std::ofstream(env.idx.slashed() + "01teljes.idx", std::ios::binary).write(idx.data(), (std::streamsize)idx.size());
  AppDouble app;
  struct Case {
    const char* query;
    std::vector<int> docs;
  } cases[] = {{"adó", {2, 7}}, {"alma", {5}}, {"a*", {2, 5, 7}}};
  for (const Case& c : cases) {
    std::vector<int> docs;
    EXPECT_EQ(env.search(c.query, 1, &docs), 0) << c.query;
    EXPECT_EQ(docs, c.docs) << c.query;
  }
  EXPECT_EQ(app.count_caption("Figyelem"), 0);
}

}  // namespace
