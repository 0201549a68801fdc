// Tests of the engine's record cache: storing and finding copies per list
// slot, replacement by age, deletion per slot and per kind, and the
// low-memory mode without caches, a closed cache. Relies on engine/xl_cache.h only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_cache.h"

namespace {

class RecordCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, xl_cache_open(0)); }
  void TearDown() override { xl_cache_close(); }

  static std::string text(int n) { return "sor " + std::to_string(n); }
  static bool has(int slot, int kind, int n) { return xl_cache_get(slot, kind, n) != nullptr; }
};

TEST_F(RecordCacheTest, StoresACopyAndFindsItByKindAndNumber) {
  char rec[22] = "rekord-tartalom-12345";
  ASSERT_EQ(0, xl_cache_add(3, XL_CACHE_XLST, 7, rec, sizeof rec));
  rec[0] = 'X';  // the cache holds its own copy
  const char* got = xl_cache_get(3, XL_CACHE_XLST, 7);
  ASSERT_NE(nullptr, got);
  EXPECT_EQ(std::string("rekord-tartalom-12345"), std::string(got));
  EXPECT_EQ(nullptr, xl_cache_get(3, XL_CACHE_PARA, 7));   // other kind
  EXPECT_EQ(nullptr, xl_cache_get(3, XL_CACHE_XLST, 8));   // other number
  EXPECT_EQ(nullptr, xl_cache_get(4, XL_CACHE_XLST, 7));   // other slot

  // Adding under the same key replaces the data in place.
  ASSERT_EQ(0, xl_cache_addstr(3, XL_CACHE_XLST, 7, "uj"));
  EXPECT_STREQ("uj", xl_cache_get(3, XL_CACHE_XLST, 7));
}

TEST_F(RecordCacheTest, DataHandedOutByTheCacheCanBeAddedAgain) {
  ASSERT_EQ(0, xl_cache_addstr(0, XL_CACHE_PARATEXT, 1, "bekezdes szovege"));
  char* own = xl_cache_get(0, XL_CACHE_PARATEXT, 1);
  ASSERT_EQ(0, xl_cache_addstr(0, XL_CACHE_PARATEXT, 1, own));
  EXPECT_STREQ("bekezdes szovege", xl_cache_get(0, XL_CACHE_PARATEXT, 1));
}

TEST_F(RecordCacheTest, AddingOneMoreThanTheCacheHoldsKeepsTheLastHundred) {
  for (int n = 1; n <= XL_CACHE_ENTRIES + 1; n++)
    ASSERT_EQ(0, xl_cache_addstr(5, XL_CACHE_CIMLINE, n, text(n).c_str()));
  // Without reads every entry has the same age: the earliest entry of the
  // table, the first record added, goes.
  EXPECT_FALSE(has(5, XL_CACHE_CIMLINE, 1));
  for (int n = 2; n <= XL_CACHE_ENTRIES + 1; n++) {
    const char* got = xl_cache_get(5, XL_CACHE_CIMLINE, n);
    ASSERT_NE(nullptr, got) << n;
    EXPECT_EQ(text(n), got);
  }
}

TEST_F(RecordCacheTest, RecordsReadOftenStayWhileUnreadOnesAreReplaced) {
  for (int n = 0; n < XL_CACHE_ENTRIES; n++)
    ASSERT_EQ(0, xl_cache_addstr(1, XL_CACHE_PARATEXT, n, text(n).c_str()));
  // Read every record but 42 a few times: 42 ages fastest.
  for (int round = 0; round < 3; round++)
    for (int n = 0; n < XL_CACHE_ENTRIES; n++)
      if (n != 42) {
        ASSERT_TRUE(has(1, XL_CACHE_PARATEXT, n));
      }
  ASSERT_EQ(0, xl_cache_addstr(1, XL_CACHE_PARATEXT, 1000, "uj"));
  EXPECT_FALSE(has(1, XL_CACHE_PARATEXT, 42));
  EXPECT_TRUE(has(1, XL_CACHE_PARATEXT, 1000));
  EXPECT_TRUE(has(1, XL_CACHE_PARATEXT, 41));
  EXPECT_TRUE(has(1, XL_CACHE_PARATEXT, 43));
}

TEST_F(RecordCacheTest, DeletingASlotOrAKindLeavesTheRest) {
  for (int slot : {2, 9})
    for (int kind : {XL_CACHE_PARA, XL_CACHE_CIM})
      for (int n = 0; n < 10; n++) ASSERT_EQ(0, xl_cache_add(slot, kind, n, &n, sizeof n));

  ASSERT_EQ(0, xl_cache_deltipus(2, XL_CACHE_PARA));
  for (int n = 0; n < 10; n++) {
    EXPECT_FALSE(has(2, XL_CACHE_PARA, n));
    EXPECT_TRUE(has(2, XL_CACHE_CIM, n));
    EXPECT_TRUE(has(9, XL_CACHE_PARA, n));
  }
  ASSERT_EQ(0, xl_cache_del(2));
  for (int n = 0; n < 10; n++) {
    EXPECT_FALSE(has(2, XL_CACHE_CIM, n));
    EXPECT_TRUE(has(9, XL_CACHE_CIM, n));
    int stored = -1;
    memcpy(&stored, xl_cache_get(9, XL_CACHE_PARA, n), sizeof stored);
    EXPECT_EQ(n, stored);
  }
  // Freed entries are used again.
  ASSERT_EQ(0, xl_cache_addstr(2, XL_CACHE_CENTER, 0, "kozpont"));
  EXPECT_STREQ("kozpont", xl_cache_get(2, XL_CACHE_CENTER, 0));
}

TEST_F(RecordCacheTest, InvalidSlotsAreRefused) {
  for (int slot : {-1, (int)XL_CACHE_SLOTS, 1000}) {
    EXPECT_EQ(-1, xl_cache_addstr(slot, XL_CACHE_PARA, 0, "x")) << slot;
    EXPECT_EQ(nullptr, xl_cache_get(slot, XL_CACHE_PARA, 0)) << slot;
    EXPECT_EQ(-1, xl_cache_del(slot)) << slot;
    EXPECT_EQ(-1, xl_cache_deltipus(slot, XL_CACHE_PARA)) << slot;
  }
  EXPECT_EQ(-1, xl_cache_add(0, XL_CACHE_PARA, 0, nullptr, 5));
  EXPECT_EQ(-1, xl_cache_add(0, XL_CACHE_PARA, 0, "abc", -1));
  EXPECT_EQ(0, xl_cache_add(0, XL_CACHE_PARA, 0, nullptr, 0));  // an empty record
  EXPECT_NE(nullptr, xl_cache_get(0, XL_CACHE_PARA, 0));
}

TEST(RecordCacheLowMemory, KeepsNothing) {
  ASSERT_EQ(0, xl_cache_open(1));
  EXPECT_EQ(0, xl_cache_addstr(0, XL_CACHE_PARATEXT, 1, "semmi"));
  EXPECT_EQ(nullptr, xl_cache_get(0, XL_CACHE_PARATEXT, 1));
  EXPECT_EQ(0, xl_cache_del(0));
  EXPECT_EQ(0, xl_cache_close());
  // A normal open afterwards has caches again.
  ASSERT_EQ(0, xl_cache_open(0));
  EXPECT_EQ(0, xl_cache_addstr(0, XL_CACHE_PARATEXT, 1, "van"));
  EXPECT_STREQ("van", xl_cache_get(0, XL_CACHE_PARATEXT, 1));
  xl_cache_close();
  EXPECT_EQ(nullptr, xl_cache_get(0, XL_CACHE_PARATEXT, 1));
}

// A slot's cache is made by its first entry: an add on a closed cache keeps
// nothing, and each of the slots keeps its own once opened.
TEST(RecordCacheClosed, KeepsNothingUntilOpened) {
  xl_cache_close();
  EXPECT_EQ(0, xl_cache_addstr(5, XL_CACHE_PARATEXT, 1, "zarva"));
  EXPECT_EQ(nullptr, xl_cache_get(5, XL_CACHE_PARATEXT, 1));
  ASSERT_EQ(0, xl_cache_open(0));
  EXPECT_EQ(nullptr, xl_cache_get(5, XL_CACHE_PARATEXT, 1));
  for (int s = 0; s < XL_CACHE_SLOTS; s++)
    ASSERT_EQ(0, xl_cache_addstr(s, XL_CACHE_PARATEXT, 1, std::to_string(s).c_str()));
  for (int s = 0; s < XL_CACHE_SLOTS; s++)
    EXPECT_EQ(std::to_string(s), xl_cache_get(s, XL_CACHE_PARATEXT, 1));
  xl_cache_close();
  EXPECT_EQ(0, xl_cache_addstr(5, XL_CACHE_PARATEXT, 1, "ujra zarva"));
  EXPECT_EQ(nullptr, xl_cache_get(5, XL_CACHE_PARATEXT, 1));
}

}  // namespace
