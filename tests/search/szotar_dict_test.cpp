// Tests of the dictionary facade: third/fourth-generation dictionaries
// (count, rows with and without the occurrence count, words with counts,
// beginnings, the remembered search, the full-text stem for subtitles and
// main titles, a missing keyword dictionary), and the record dictionaries of
// the oldest types (start-table sizes, window reloads, rows, beginnings).
// Files come from the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_state.h"
#include "search/xl_szotar.h"
#include "tests/fixture/fixture_dispatch.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/open_env.h"

namespace {

xtfix::WordOcc at(std::uint32_t doc, std::uint32_t pos) {
  xtfix::WordOcc o;
  o.doc = doc;
  o.pos = pos;
  return o;
}

class Dictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(2));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    xtfix::WordIndex34 ix;
    // Words go in with szerződés before szerv, but the tests expect sorted rows: adó 0, szerv 1,
    // szerződés 2, törvény 3. The length of each occurrence list is the count a row must report,
    // so szerv gives 3.
    ix.words.push_back({xtfix::to_cwi2("adó"), {at(0, 0), at(1, 0)}});
    ix.words.push_back({xtfix::to_cwi2("szerződés"), {at(1, 2)}});
    ix.words.push_back({xtfix::to_cwi2("szerv"), {at(0, 3), at(0, 5), at(1, 1)}});
    ix.words.push_back({xtfix::to_cwi2("törvény"), {at(0, 1)}});
    std::string err;
    ASSERT_TRUE(xtfix::write_words34(ix, in_->db().dir, "01teljes", &err)) << err;
    ASSERT_EQ(in_->start(), 0);
    // Database number 1 becomes its index in dbaset. The tests overwrite the type at that index to
    // choose which dictionary engine the next open uses.
    dbase_ = xl_dbase_no2dt(1);
  }
  void TearDown() override {
    // The open dictionary is state shared by the whole process, since the calls take no handle. It
    // is closed before the installation it reads from goes away. gtest runs this even when an
    // assertion in SetUp failed, so nothing may be open yet.
    xl_szotar_close();
    in_.reset();
  }
  std::unique_ptr<xtopen::Installed> in_;
  int dbase_ = -1;
};

TEST_F(Dictionary, ThirdGenerationWordsRowsAndCounts) {
  dbaset[dbase_]->type = 53;
  ASSERT_EQ(xl_szotarteljes_open(dbase_), 0);
  ASSERT_EQ(xl_szotar_count(), 4);
  struct Case {
    long k;
    const char* word;
    long count;
  } cases[] = {{0, "adó", 2}, {1, "szerv", 3}, {2, "szerződés", 1}, {3, "törvény", 1}};
  for (const Case& c : cases) {
    xl_szotarstru r;
    ASSERT_EQ(xl_szotar_data(c.k, &r), 0);
    std::string ansi = xtfix::to_cwi2(c.word);
    // The expected text takes the same road as the stored word, UTF-8 to CWI-2 to ANSI. The last
    // step converts in place and so needs a writable buffer.
    char want[64];
    std::strcpy(want, ansi.c_str());
    xl_convert_cwi2ansi(want);
    EXPECT_STREQ(r.text, want);
    EXPECT_EQ(r.count, c.count);
    // The cast through unsigned char keeps a byte above 127 from turning into a negative value
    // before it is widened.
    EXPECT_EQ(r.wtext[0], (wchar_t)(unsigned char)want[0]);
  }
  xl_szotarstru r;
  // Rows run from 0 to 3, so 4 is the first number past the end.
  EXPECT_EQ(xl_szotar_data(4, &r), -1);
  char row[64];
  // At width 20 the word is padded to 20 - 10 = 10 characters, then come a space, the separator
  // byte, a space and the count. Without the count, below, only the ten characters remain.
  EXPECT_EQ(std::string(xl_szotar_str(1, row, 20)), "szerv      \xb3 3");
  dbaset[dbase_]->type = 60;  // from type 54 the row has no count
  ASSERT_EQ(xl_szotarteljes_open(dbase_), 0);
  EXPECT_EQ(std::string(xl_szotar_str(1, row, 20)), "szerv     ");
  EXPECT_EQ(std::string(xl_szotar_str(9, row, 20)), "");
}

TEST_F(Dictionary, Beginnings) {
  dbaset[dbase_]->type = 60;
  ASSERT_EQ(xl_szotarteljes_open(dbase_), 0);
  struct Case {
    const char* beginning;
    // The default comes back only for an empty beginning, and unchecked: 17 is returned although
    // there are four rows. A beginning that no word has gives -1, not the default.
    long dflt, want;
  } cases[] = {{"", 17, 17}, {"sz", 0, 1}, {"sz", 0, 1}, {"szerz", 0, 2}, {"t", 0, 3},
               {"a", 0, 0},  {"zz", 0, -1}, {"t\x94r", 0, 3}};
  for (const Case& c : cases) {
    // Beginnings are passed as CWI-2 bytes in a writable buffer; \x94 is ö, so the last case finds
    // törvény in row 3.
    char b[32];
    std::strcpy(b, c.beginning);
    EXPECT_EQ(xl_szotar_search(b, c.dflt), c.want) << c.beginning;
  }
}

TEST_F(Dictionary, StemsByType) {
  struct Case {
    const char* what;
    int type;
    int (*open)(int);
    int result;
    long count;
  } cases[] = {
      {"type 80 subtitles: the full-text dictionary", 80, xl_szotaralcim_open, 0, 4},
      {"type 80 main titles: the full-text dictionary", 80, xl_szotarfocim_open, 0, 4},
      {"type 80 without keyword dictionary: empty", 80, xl_szotartszo_open, 0, 0},
      {"type 60 subtitles: own stem, missing", 60, xl_szotaralcim_open, 0, -3},
      {"type 60 full text", 60, xl_szotarteljes_open, 0, 4},
  };
  for (const Case& c : cases) {
    dbaset[dbase_]->type = c.type;
    EXPECT_EQ(c.open(dbase_), c.result) << c.what;
    // Opening returns 0 even when the dictionary is missing, so only the count tells: 0 for type
    // 80 keywords, -3 for type 60 subtitles. After a close it is -1.
    EXPECT_EQ(xl_szotar_count(), c.count) << c.what;
  }
  xl_szotar_close();
  EXPECT_EQ(xl_szotar_count(), -1);
}

TEST_F(Dictionary, RecordDictionaries) {
  struct Case {
    const char* what;
    int type;
    const char* ext;
    // Size of the start table in bytes. Which sizes are accepted depends on the type: 148 opens as
    // type 20 but fails as type 30.
    long size;
    int result;
  } cases[] = {
      {"first generation, prefix 1", 20, ".beg", 148, 0},   {"first generation, prefix 2", 20, ".beg", 5188, 0},
      {"first generation, 1,000 bytes", 20, ".beg", 1000, -1}, {"second generation, prefix 0", 30, ".beg", 8, 0},
      {"second generation, 148 bytes", 30, ".beg", 148, -1},  {"phrase index", 5, ".dix", 4 * 35 * 1225, 0},
  };
  for (const Case& c : cases) {
    // Records of 32 bytes, not the default 40: the size must come from the
    // header of the index's own kind ("Dalmiro" for the phrase index).
    xtfix::RecordDictionary d;
    d.record_size = 32;
    d.words = {"ado", "szerv", "torveny"};
    d.start_ext = c.ext;
    d.start_size = c.size;
    std::string err;
    ASSERT_TRUE(xtfix::write_record_dictionary(d, in_->db().dir, "01teljes", &err)) << err;
    dbaset[dbase_]->type = c.type;
    EXPECT_EQ(xl_szotarteljes_open(dbase_), c.result) << c.what;
    // A failed open leaves the count at -1, as after a close, even when the case before it had
    // opened a dictionary.
    EXPECT_EQ(xl_szotar_count(), c.result == 0 ? 3 : -1) << c.what;
    if (c.result == 0) {
      char row[64];
      // Unlike the rows of the later generations, these are not padded and may use the full width:
      // 40 gives plain "szerv", 3 cuts "torveny" to "tor".
      EXPECT_STREQ(xl_szotar_str(1, row, 40), "szerv") << c.what;
      EXPECT_STREQ(xl_szotar_str(2, row, 3), "tor") << c.what;
      xl_szotarstru r;
      ASSERT_EQ(xl_szotar_data(2, &r), 0);
      EXPECT_STREQ(r.text, "torveny");
      // Record dictionaries deliver no occurrence count, which shows as -1 rather than 0.
      EXPECT_EQ(r.count, -1);
      char b[8] = "SZ";
      EXPECT_EQ(xl_szotar_search(b, 0), 1) << c.what;
      char none[8] = "x";
      EXPECT_EQ(xl_szotar_search(none, 0), -1) << c.what;
    }
    // The start table's extension changes between cases, so it is removed to keep an old .beg from
    // lying beside the next .dix.
    std::remove((in_->db().dir + "01teljes" + c.ext).c_str());
  }
}

// A typed beginning is found through the start table of each record kind
// (tables filled as the formats give them), whatever the case of its
// letters, accented ones included.
TEST_F(Dictionary, BeginningsThroughFilledStartTables) {
  struct Kind {
    const char* what;
    int type;
    const char* ext;
    long size;
  } kinds[] = {{"phrase index", 5, ".dix", 4 * 35 * 1225},
               {"first generation, prefix 1", 20, ".beg", 148},
               {"first generation, prefix 2", 20, ".beg", 5188},
               {"second generation, prefix 0", 30, ".beg", 8},
               {"second generation, prefix 2", 30, ".beg", 9220}};
  struct Case {
    const char* beginning;   // UTF-8
    // Row number in the sorted word list below, the first match winning: "a" gives ablak (0), "AL"
    // alma (1). Accents count: "szö" must not find szó.
    long want;
  } cases[] = {{"a", 0},   {"AL", 1},   {"É", 2},   {"ÉR", 3}, {"érté", 3}, {"b", -1}, {"sz", 4},
               {"SZÓ", 5}, {"szö", -1}, {"t", 6},   {"Zs", 7}, {"x", -1}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    xtfix::RecordDictionary d;
    for (const char* w : {"ablak", "alma", "élet", "érték", "szerv", "szó", "tó", "zseb"})
      d.words.push_back(xtfix::to_cwi2(w));
    d.start_ext = k.ext;
    d.start_size = k.size;
    d.start_filled = true;
    std::string err;
    ASSERT_TRUE(xtfix::write_record_dictionary(d, in_->db().dir, "01teljes", &err)) << err;
    dbaset[dbase_]->type = k.type;
    ASSERT_EQ(xl_szotarteljes_open(dbase_), 0);
    ASSERT_EQ(xl_szotar_count(), 8);
    for (const Case& c : cases) {
      char b[32];
      snprintf(b, sizeof b, "%s", xtfix::to_cwi2(c.beginning).c_str());
      EXPECT_EQ(xl_szotar_search(b, 0), c.want) << c.beginning;
    }
    xl_szotar_close();
    std::remove((in_->db().dir + "01teljes" + k.ext).c_str());
  }
}

// Every Hungarian accented letter, in both cases, reaches the wide word as
// its own code point (ő U+0151, not the ANSI stand-in ô U+00F4), whichever
// engine serves the dictionary.
TEST_F(Dictionary, AccentedLettersAsCodePoints) {
  struct Letter {
    const char* utf8;
    wchar_t code;
  } letters[] = {
      {"á", 0xE1}, {"é", 0xE9}, {"í", 0xED}, {"ó", 0xF3}, {"ö", 0xF6}, {"ő", 0x151},
      {"ú", 0xFA}, {"ü", 0xFC}, {"ű", 0x171}, {"Á", 0xC1}, {"É", 0xC9}, {"Í", 0xCD},
      {"Ó", 0xD3}, {"Ö", 0xD6}, {"Ő", 0x150}, {"Ú", 0xDA}, {"Ü", 0xDC}, {"Ű", 0x170},
  };
  // All eighteen letters form one word, so a single row checks them all for each engine.
  std::string word;
  std::wstring want;
  for (const Letter& l : letters) {
    word += l.utf8;
    want += l.code;
  }
  struct Road {
    const char* what;
    int type;
  } roads[] = {{"phrase index", 5}, {"first generation", 20}, {"second generation", 30},
               {"third generation", 53}, {"fourth generation", 80}};
  for (const Road& r : roads) {
    SCOPED_TRACE(r.what);
    std::string err;
    if (r.type <= 40) {
      xtfix::RecordDictionary d;
      d.words = {xtfix::to_cwi2(word)};
      d.start_ext = r.type <= 11 ? ".dix" : ".beg";
      // Type 5 gets the phrase index table, 20 the 148-byte table and 30 the 8-byte one. Types 53
      // and 80 take the other branch, as generations 3 and 4.
      d.start_size = r.type <= 11 ? 4 * 35 * 1225 : r.type <= 25 ? 148 : 8;
      ASSERT_TRUE(xtfix::write_record_dictionary(d, in_->db().dir, "01tszo", &err)) << err;
    } else {
      xtfix::WordIndex34 ix;
      ix.generation = r.type < 74 ? 3 : 4;
      ix.words.push_back({xtfix::to_cwi2(word), {at(0, 0)}});
      ASSERT_TRUE(xtfix::write_words34(ix, in_->db().dir, "01tszo", &err)) << err;
    }
    dbaset[dbase_]->type = r.type;
    ASSERT_EQ(xl_szotartszo_open(dbase_), 0);
    ASSERT_EQ(xl_szotar_count(), 1);
    xl_szotarstru rec;
    ASSERT_EQ(xl_szotar_data(0, &rec), 0);
    EXPECT_EQ(std::wstring(rec.wtext), want);
    xl_szotar_close();
    // Each engine writes its own set of files under the same stem. All possible extensions are
    // removed so the next engine cannot meet leftovers; removing an absent file merely fails.
    for (const char* ext : {".dic", ".dix", ".beg", ".bex", ".idx"}) std::remove((in_->db().dir + "01tszo" + ext).c_str());
  }
}

TEST_F(Dictionary, WindowOfRecordsFollowsTheRows) {
  xtfix::RecordDictionary d;
  d.record_size = 16;
  // Numbers from 1000 to 1300 all have four digits, so alphabetical order equals row order and row
  // k must read "w" followed by 1000 + k.
  for (int k = 0; k < 301; k++) d.words.push_back("w" + std::to_string(1000 + k));
  std::string err;
  ASSERT_TRUE(xtfix::write_record_dictionary(d, in_->db().dir, "01teljes", &err)) << err;
  dbaset[dbase_]->type = 20;
  ASSERT_EQ(xl_szotarteljes_open(dbase_), 0);
  ASSERT_EQ(xl_szotar_count(), 301);
  for (int k = 0; k <= 300; k++) {
    char row[32];
    ASSERT_EQ(std::string(xl_szotar_str(k, row, 20)), "w" + std::to_string(1000 + k)) << k;
  }
  char row[32];
  EXPECT_EQ(std::string(xl_szotar_str(10, row, 20)), "w1010");  // backwards again
  // The last row is 300; one past it gives an empty string, not the row read before.
  EXPECT_EQ(std::string(xl_szotar_str(301, row, 20)), "");
}

}  // namespace
