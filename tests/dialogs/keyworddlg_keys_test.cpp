// Tests of the keyword keys behind jumping by typed letters in the keyword
// dialog: the key character of each alphabet letter (either case), the key
// of a keyword (other characters dropped, "á" between "a" and "b", "ő"
// after "ö"), and the search for the first keyword at or after a typed key
// over lists in key order, small and beyond the first stride.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/keyworddlg.h"
#include "tests/fixture/fixture.h"

namespace {

using xtfix::to_cwi2;

std::string key_of(const std::string& utf8) {
  char out[64];
  tszo_key(to_cwi2(utf8).c_str(), out, sizeof out);
  return out;
}

TEST(KeywordKeys, AlphabetsGiveTheKeyCharacters) {
  const std::string upper = "AÁBCDEÉFGHIÍJKLMNOÓÖŐPQRSTUÚÜŰVWXYZ0123456789";
  const std::string lower = "aábcdeéfghiíjklmnoóöőpqrstuúüűvwxyz0123456789";
  const std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";
  const std::string u = to_cwi2(upper), l = to_cwi2(lower);
  ASSERT_EQ(45u, u.size());
  ASSERT_EQ(45u, l.size());
  for (size_t p = 0; p < 45; p++) {
    EXPECT_EQ(keys[p], tszo_key_char((unsigned char)u[p])) << "upper " << p;
    EXPECT_EQ(keys[p], tszo_key_char((unsigned char)l[p])) << "lower " << p;
  }
  for (int c : {32, '-' + 0, '.' + 0, ',' + 0, '#' + 0, 0, 0xE1, 0x15, 0xFF})
    EXPECT_EQ(0, tszo_key_char(c)) << c;
}

TEST(KeywordKeys, KeywordKeysDropOtherCharacters) {
  struct Case {
    const char* keyword;
    const char* key;
  } cases[] = {
      {"ADÓZÁS", "AESiBY"},
      {"adózás", "AESiBY"},
      {"ÁLLAT-EGÉSZSÉGÜGY", "BOOAZFIGYiYGIcIh"},
      {"1. §", "k"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, key_of(c.keyword)) << c.keyword;
  // Keys compare as bytes: á between a and b, ő after ö.
  EXPECT_LT(key_of("a"), key_of("á"));
  EXPECT_LT(key_of("á"), key_of("b"));
  EXPECT_LT(key_of("ö"), key_of("ő"));
  // The output is cut to its size.
  char small[4];
  tszo_key("ABCDEF", small, sizeof small);
  EXPECT_STREQ("ACD", small);
}

std::vector<std::string>* g_rows = nullptr;
int g_reads = 0;
int row_text(long row, char* out, int size) {
  g_reads++;
  if (!g_rows || row < 0 || row >= (long)g_rows->size()) return -1;
  snprintf(out, (size_t)size, "%s", (*g_rows)[(size_t)row].c_str());
  return 0;
}

long search(const std::string& typed_utf8) {
  char key[64];
  tszo_key(to_cwi2(typed_utf8).c_str(), key, sizeof key);
  return tszo_key_search(key, (long)g_rows->size(), row_text);
}

TEST(KeywordKeys, SearchFindsTheFirstKeywordBeginningWithTheKey) {
  std::vector<std::string> rows;
  for (const char* k : {"ADÓ", "ADÓZÁS", "ÁLLAT", "BÍRÓSÁG", "CSALÁD", "ÉPÍTÉS", "ŐRSÉG", "ZENE"})
    rows.push_back(to_cwi2(k));
  g_rows = &rows;
  struct Case {
    const char* typed;
    long row;
  } cases[] = {
      {"a", 0},   {"ADÓ", 0},  {"adóz", 1}, {"á", 2},  {"b", 3},  {"bí", 3}, {"c", 4},
      {"é", 5},   {"ő", 6},    {"z", 7},    {"d", -1}, {"adx", -1}, {"zz", -1}, {"ö", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.row, search(c.typed)) << c.typed;
  rows.clear();
  EXPECT_EQ(-1, search("a"));  // an empty list
  g_rows = nullptr;
}

// A list longer than the first stride: the passes still land on the first
// row of a run, and they read far fewer rows than the list has.
TEST(KeywordKeys, SearchOverALongListReadsFewRows) {
  std::vector<std::string> rows;
  for (int i = 0; i < 25000; i++) {
    char b[16];
    snprintf(b, sizeof b, "K%05d", i);
    rows.push_back(b);
  }
  g_rows = &rows;
  g_reads = 0;
  EXPECT_EQ(12340, search("K1234"));
  EXPECT_LT(g_reads, 200);
  EXPECT_EQ(0, search("K"));
  EXPECT_EQ(24999, search("K24999"));
  EXPECT_EQ(-1, search("K3"));
  EXPECT_EQ(-1, search("L"));
  g_rows = nullptr;
}

}  // namespace
