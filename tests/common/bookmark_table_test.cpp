// Tests of the bookmark table: adding up to the limit, removing by pair, by
// window and by index with the order kept, reading past the end, and the
// question the law-text window asks.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/bookmark.h"

namespace {

using Entries = std::vector<std::pair<int, long>>;

// Reads the table back through its public calls, in index order, so that comparing two results
// checks content and order together.
Entries entries() {
  Entries out;
  for (int i = 0; i < getbookmarkcount(); i++) {
    int h = 0;
    long p = 0;
    EXPECT_EQ(0, getbookmark(i, &h, &p));
    out.push_back({h, p});
  }
  return out;
}

// The table is shared by all tests, so it is emptied first. A failed ASSERT leaves only this
// function, not the calling test.
void fill(const Entries& e) {
  initbookmark();
  for (auto& [h, p] : e) ASSERT_EQ(0, addbookmark(h, p));
}

TEST(BookmarkTable, TheThirtyThirdAddIsRefusedAndChangesNothing) {
  initbookmark();
  for (int i = 0; i < BOOKMARK_MAX; i++) ASSERT_EQ(0, addbookmark(4000 + i, i));
  Entries before = entries();
  // The loop stored 4001 with 1, so the pair 4001, 99 is new and would be found below if the
  // refused call had stored it.
  EXPECT_EQ(1, addbookmark(4001, 99));
  EXPECT_EQ(BOOKMARK_MAX, getbookmarkcount());
  EXPECT_EQ(before, entries());
  EXPECT_EQ(0, isbookmark(4001, 99));
}

struct RemoveCase {
  const char* name;
  Entries start;
  // A plain function pointer is enough, since the lambdas in the table capture nothing.
  int (*remove)();
  Entries left;
};

TEST(BookmarkTable, RemovalKeepsTheOrderOfTheRest) {
  const RemoveCase cases[] = {
      {"a pair added twice goes twice",
       {{4001, 17}, {4002, 3}, {4001, 17}},
       [] { return delbookmark(4001, 17); },
       {{4002, 3}}},
      {"a pair not there", {{4001, 17}}, [] { return delbookmark(4001, 18); }, {{4001, 17}}},
      {"every entry of a window",
       {{4001, 1}, {4002, 2}, {4001, 3}, {4003, 4}},
       [] { return delbookmarkhandle(4001); },
       {{4002, 2}, {4003, 4}}},
      {"index 0 of three",
       {{4001, 1}, {4002, 2}, {4003, 3}},
       [] { return delbookmarkpos(0); },
       {{4002, 2}, {4003, 3}}},
      {"the last index", {{4001, 1}, {4002, 2}}, [] { return delbookmarkpos(1); }, {{4001, 1}}},
      {"an index past the end", {{4001, 1}}, [] { return delbookmarkpos(1); }, {{4001, 1}}},
      {"a negative index", {{4001, 1}}, [] { return delbookmarkpos(-1); }, {{4001, 1}}},
  };
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c.start);
    // Removal answers 0 even when nothing matched or the index was out of range; only the
    // remaining entries tell the difference.
    EXPECT_EQ(0, c.remove());
    EXPECT_EQ(c.left, entries());
  }
}

TEST(BookmarkTable, ReadingANonEntryLeavesTheOutputs) {
  fill({{4001, 5}, {4002, 6}});
  // Index 2 equals the count, the first one past the end.
  for (int index : {2, -1, 100}) {
    int h = 77;
    long p = 88;
    EXPECT_EQ(1, getbookmark(index, &h, &p)) << index;
    EXPECT_EQ(77, h);
    EXPECT_EQ(88, p);
  }
}

TEST(BookmarkTable, IsBookmarkAsksForTheExactPair) {
  fill({{4001, 5}, {4002, 6}});
  EXPECT_EQ(1, isbookmark(4001, 5));
  // Both halves exist in the table, but in different entries: 6 belongs to 4002.
  EXPECT_EQ(0, isbookmark(4001, 6));
  EXPECT_EQ(0, isbookmark(4002, 5));
  initbookmark();
  EXPECT_EQ(0, getbookmarkcount());
  EXPECT_EQ(0, isbookmark(4001, 5));
}

}  // namespace
