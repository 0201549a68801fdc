// Tests of the phrase index of the oldest databases: single words, wildcard
// expansion through the dictionary, phrases under each mode and distance,
// accented and long words, the hit limits of the buffer, the document
// table, damaged and missing files, and the temporary files it leaves
// behind (none). Index files come from the fixture writer.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "search/xl_phrase.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_words12.h"
#include "tests/support/tempdir.h"

namespace {

using xtfix::PhraseOcc;
using xtfix::PhraseWord;

PhraseOcc at(int doc, int unit, int pos) {
  PhraseOcc o;
  o.doc = doc;
  o.unit = unit;
  o.pos = pos;
  return o;
}

const std::string kLong(60, 'z');   // its hash sum is far above 65,535

xtfix::PhraseIndex sample() {
  xtfix::PhraseIndex ix;
  ix.words = {
      {"adó", {at(1, 2, 7), at(2, 1, 3), at(3, 1, 5), at(4, 1, 1)}},
      {"törvény", {at(1, 2, 10), at(2, 1, 4), at(3, 1, 9), at(4, 2, 2)}},
      {"módosítás", {at(1, 2, 13), at(2, 1, 5)}},
      {"adózás", {at(5, 1, 1)}},
      {"adózó", {at(6, 1, 1)}},
      {"Ügyész", {at(7, 3, 4)}},
      {"az", {at(1, 2, 8)}},
      {kLong, {at(8, 1, 1)}},
  };
  for (PhraseWord& w : ix.words) w.word = xtfix::to_cwi2(w.word);
  for (int k = 0; k < 10; k++) ix.titles.push_back(100 + k);
  return ix;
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

class Phrase : public ::testing::Test {
 protected:
  void write(const xtfix::PhraseIndex& ix) {
    std::string err;
    ASSERT_TRUE(xtfix::write_phrase(ix, idx_.slashed(), dic_.slashed(), "01teljes", &err)) << err;
  }
  // Runs one search (UTF-8 words); the documents of the matches, sorted.
  int search(const std::vector<std::string>& words, int mode, int distance, std::vector<int>* docs,
             int bufsize = 32000) {
    docs->clear();
    int r = pindex1_init_search(idx_.slashed().c_str(), dic_.slashed().c_str(), tmp_.slashed().c_str(),
                                "01teljes", bufsize);
    if (r != 0) return 1000 + r;
    std::vector<std::string> cwi;
    for (const std::string& w : words) cwi.push_back(xtfix::to_cwi2(w));
    std::vector<const char*> further;
    for (size_t i = 1; i < cwi.size(); i++) further.push_back(cwi[i].c_str());
    further.push_back(nullptr);
    r = pindex1_begin_search(cwi[0].c_str(), further.data(), distance, mode, tmp_.slashed().c_str());
    while (const pindex1_match* m = pindex1_next_match()) docs->push_back(m->doc);
    pindex1_end_search();
    std::sort(docs->begin(), docs->end());
    return r;
  }
  xttest::TempDir idx_{"xtphr_idx_"}, dic_{"xtphr_dic_"}, tmp_{"xtphr_tmp_"};
};

TEST_F(Phrase, WordsAndPhrasesFindTheirDocuments) {
  write(sample());
  struct Case {
    std::vector<std::string> words;
    int mode, distance;
    int rc;
    std::vector<int> docs;
  } cases[] = {
      {{"adó"}, 1, 0, 4, {1, 2, 3, 4}},
      {{"ADÓ"}, 1, 0, 4, {1, 2, 3, 4}},                        // either case
      {{"adó", "törvény"}, 1, 0, 1, {2}},                      // adjacent
      {{"adó", "törvény"}, 2, 3, 2, {1, 2}},                   // 7 and 10 pair, 5 and 9 not
      {{"adó", "törvény"}, 2, 4, 3, {1, 2, 3}},
      {{"adó", "törvény"}, 3, 0, 3, {1, 2, 3}},                // same unit, after
      {{"adó", "törvény"}, 4, 0, 4, {1, 2, 3, 4}},             // same document
      {{"törvény", "adó"}, 3, 0, 0, {}},                       // order counts in mode 3
      {{"adó", "törvény", "módosítás"}, 1, 0, 1, {2}},         // third word at +2
      {{"adó", "törvény", "módosítás"}, 2, 3, 2, {1, 2}},      // third within 6 of the first
      {{"adó", "törvény", "módosítás"}, 2, 2, 1, {2}},
      {{"adó", "nincs"}, 1, 0, 0, {}},
      {{"nincs", "adó"}, 1, 0, 0, {}},
      {{"adó", "törvény", "nincs"}, 4, 0, 0, {}},
      {{"adó*"}, 1, 0, 6, {1, 2, 3, 4, 5, 6}},                 // expansion, trailing star
      {{"*zás"}, 1, 0, 1, {5}},                                 // leading star: the word's end
      {{"*dóz*"}, 1, 0, 2, {5, 6}},                             // both: anywhere in the word
      {{"adóz?s"}, 1, 0, 1, {5}},                               // "?" only: the same length
      {{"?dózó"}, 1, 0, 1, {6}},                                // "?" early: whole dictionary
      {{"adó*", "törvény"}, 1, 0, 1, {2}},
      {{"*az*"}, 1, 0, 0, {}},                                  // two letters left: nothing
      {{"az"}, 1, 0, 0, {}},                                    // two-letter words never match
      {{"nincs"}, 1, 0, 0, {}},
      {{"ügyész"}, 1, 0, 1, {7}},                               // accented capital stored lower
      {{"ÜGYÉSZ"}, 1, 0, 1, {7}},
      {{kLong}, 1, 0, 1, {8}},                                  // long words are found
      {{"adó", "törvény"}, 5, 0, -5, {}},                      // no such mode for a phrase
      {{"adó", "törvény"}, 0, 0, -5, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> docs;
    std::string what = c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : "") + " mode " +
                       std::to_string(c.mode) + " distance " + std::to_string(c.distance);
    EXPECT_EQ(search(c.words, c.mode, c.distance, &docs), c.rc) << what;
    EXPECT_EQ(docs, c.docs) << what;
  }
  EXPECT_EQ(count_files(tmp_.path()), 0) << "temporary files left behind";
}

// The buffer bounds the hits: a single word needs fewer than bufsize / 7
// occurrences, a phrase at most bufsize / 6 - 1 matches.
TEST_F(Phrase, TooManyHitsAreRefused) {
  struct Case {
    int first, second;   // occurrences written of each word
    int rc;
  } cases[] = {
      {35, 0, 35}, {36, 0, -6},      // bufsize 256: 36 found occurrences per batch
      {41, 41, 41}, {42, 42, -6},    // and 42 matches
      {80, 1, 1},                    // several batches of the first word
  };
  for (const Case& c : cases) {
    xtfix::PhraseIndex ix;
    ix.words.push_back({"alma", {}});
    ix.words.push_back({"körte", {}});
    for (int i = 0; i < c.first; i++) ix.words[0].occ.push_back(at(i, 1, 1));
    for (int i = 0; i < c.second; i++) ix.words[1].occ.push_back(at(i, 1, 2));
    // The only second occurrence is paired with the last of the first word.
    if (c.second == 1) ix.words[1].occ[0] = at(c.first - 1, 1, 2);
    for (auto& w : ix.words) w.word = xtfix::to_cwi2(w.word);
    write(ix);
    std::vector<int> docs;
    std::vector<std::string> words = {"alma"};
    if (c.second) words.push_back("körte");
    EXPECT_EQ(search(words, 1, 0, &docs, 256), c.rc) << c.first << " " << c.second;
    if (c.rc > 0) {
      EXPECT_EQ((int)docs.size(), c.rc);
    }
    if (c.second == 1) {
      EXPECT_EQ(docs, std::vector<int>{c.first - 1});
    }
  }
  EXPECT_EQ(count_files(tmp_.path()), 0);
}

TEST_F(Phrase, DocumentTableGivesTitles) {
  write(sample());
  ASSERT_EQ(pindex1_init_search(idx_.slashed().c_str(), dic_.slashed().c_str(), tmp_.slashed().c_str(),
                                "01teljes", 4000),
            0);
  struct Case {
    long doc, title;
  } cases[] = {{0, 100}, {3, 103}, {3, 103}, {9, 109}, {10, -1}, {-1, -1}, {40000, -1}};
  for (const Case& c : cases) EXPECT_EQ(pindex1_decode_fileno(c.doc), c.title) << c.doc;
  pindex1_end_search();
  EXPECT_EQ(pindex1_decode_fileno(3), -1) << "after the end nothing is initialised";
}

TEST_F(Phrase, RecordSizeComesFromTheHeader) {
  struct Case {
    std::string magic;
    int record;
    int expect;
  } cases[] = {
      {std::string("Dalmiro\0", 8), 32, 32},
      {std::string("Dalmiro\0", 8), 40, 40},
      {std::string("Dalmiro\0", 8), 0, 40},     // a zero size cannot step through the dictionary
      {std::string("TavoRIN\0", 8), 32, 40},    // another magic
  };
  for (const Case& c : cases) {
    xtfix::PhraseIndex ix = sample();
    ix.magic = c.magic;
    ix.record = c.record ? c.record : 40;
    write(ix);
    if (c.record == 0) {
      // Patch byte 8 to zero after writing a usable dictionary.
      std::fstream f(idx_.slashed() + "01teljes.idx", std::ios::binary | std::ios::in | std::ios::out);
      f.seekp(8);
      f.put('\0');
    }
    EXPECT_EQ(pindex1_set_names(idx_.slashed().c_str(), "01teljes"), 0);
    EXPECT_EQ(pindex1_record(), c.expect);
    // The expansion reads the dictionary with the record size of the header.
    std::vector<int> docs;
    if (c.expect == c.record) {
      EXPECT_EQ(search({"adóz*"}, 1, 0, &docs), 2) << c.record;
    }
  }
  EXPECT_EQ(pindex1_set_names((idx_.slashed() + "nincs/").c_str(), "01teljes"), 0);
  EXPECT_EQ(pindex1_record(), 40);
}

TEST_F(Phrase, NotInitialisedOrNoMemory) {
  EXPECT_EQ(pindex1_begin_search("adó", nullptr, 0, 1, tmp_.slashed().c_str()), -4);
  EXPECT_EQ(pindex1_next_match(), nullptr);
  EXPECT_EQ(pindex1_init_search(idx_.slashed().c_str(), dic_.slashed().c_str(), tmp_.slashed().c_str(),
                                "01teljes", 100),
            -2);
  EXPECT_EQ(pindex1_begin_search("adó", nullptr, 0, 1, tmp_.slashed().c_str()), -4);
}

// Damaged files give a code or no occurrence, never a read past the file.
TEST_F(Phrase, DamagedFilesGiveCodes) {
  struct Case {
    const char* what;
    const char* dir;   // "idx" or "dic"
    const char* ext;
    long keep;         // bytes kept; -1 removes the file
    bool patch;        // the cell of "adó" gets the offset 0xFFFFFFFF
    std::vector<std::string> words;
    int rc;
  } cases[] = {
      {"no idx", "idx", ".idx", -1, false, {"adó"}, -1},
      {"no beg", "dic", ".beg", -1, false, {"adó"}, -1},
      {"idx cut in the cell", "idx", ".idx", 30, false, {"adó"}, -14},
      {"beg cut before the cell", "dic", ".beg", 40, false, {"adó"}, 0},
      {"beg offset past the file", "dic", ".beg", 1000000, true, {"adó"}, -14},
      {"no dic", "dic", ".dic", -1, false, {"adó*"}, 0},
      {"no dix", "dic", ".dix", -1, false, {"adó*"}, 0},
      {"dix offset past the file", "dic", ".dix", 1000000, true, {"adó*"}, 0},
      {"dic cut inside the cell", "dic", ".dic", 50, false, {"adó*"}, 0},
      {"empty idx", "idx", ".idx", 0, false, {"adó", "törvény"}, -14},
      {"empty beg", "dic", ".beg", 0, false, {"adó"}, 0},
  };
  for (const Case& c : cases) {
    write(sample());
    std::string path = (std::string(c.dir) == "idx" ? idx_.slashed() : dic_.slashed()) + "01teljes" + c.ext;
    if (c.keep < 0) {
      std::remove(path.c_str());
    } else {
      std::ifstream in(path, std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if ((long)data.size() > c.keep) data.resize((size_t)c.keep);
      // The cell of "adó" (a, d, ó: digits 0, 4, 18) is 4 * 35 + 18 = 158.
      if (c.patch) data.replace(158 * 4, 4, std::string(4, '\xFF'));
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), (std::streamsize)data.size());
    }
    std::vector<int> docs;
    EXPECT_EQ(search(c.words, 1, 0, &docs), c.rc) << c.what;
    EXPECT_EQ(count_files(tmp_.path()), 0) << c.what;
  }
}

}  // namespace
