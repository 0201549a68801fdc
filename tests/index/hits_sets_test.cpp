// Tests of the hit sets (byte and bit sets, their combinations and edges)
// and of the progress and abort object.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SearchEngine/IndexReader/ProgressControl.h"
#include "SearchEngine/IndexReader/SearchHits.h"
#include "TavorinClassLib/CommonFiles/TvkException.h"

namespace {

// Sets are not copyable: fill one in place from the values.
void set_values(ASearchHits& h, const std::vector<int>& v) {
  // Skipping Init matters for the "on empty" cases: Init(0) would give a bit set one byte of data.
  if (v.empty()) return;  // an empty set stays without data
  h.Init(static_cast<int>(v.size()));
  for (size_t i = 0; i < v.size(); i++) h.SetResultAt(static_cast<int>(i), v[i]);
}

// Reads through the index operator, so a byte set gives its stored scores, while a bit set gives
// 100 for a set bit and 0 for a clear one.
std::vector<int> values(const ASearchHits& h) {
  std::vector<int> v;
  for (int i = 0; i < h.GetLength(); i++) v.push_back(h[i]);
  return v;
}

TEST(BitHits, SizesAndBits) {
  // The byte count is the document count divided by eight, rounded up, and at least one: 9
  // documents take 2 bytes, 17 take 3, and 0 or -4 still take 1. A negative count reads back as
  // length 0.
  struct Case { int count; int bytes; } cases[] = {{0, 1}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}, {-4, 1}};
  for (const Case& c : cases) {
    CBitHits h;
    h.Init(c.count);
    EXPECT_EQ(c.bytes, h.ByteCount()) << c.count;
    EXPECT_EQ(c.count < 0 ? 0 : c.count, h.GetLength());
  }
  CBitHits h;
  h.Init(16);
  // Document 9 is bit 1 of byte 1 (9 / 8 = 1, 9 % 8 = 1), hence the mask 0x02 below: the lowest
  // bit of a byte is its first document.
  EXPECT_EQ(0, h.SetResultAt(9, 1));
  EXPECT_EQ(100, h[9]);
  EXPECT_EQ(0, h[8]);
  EXPECT_EQ(0x02, h.GetData()[1]);
  EXPECT_EQ(0, h.SetResultAt(9, 0));
  EXPECT_EQ(0, h[9]);
  // 16 is the first index past the end. A bit set reports a bad index with -1, where a byte set
  // throws.
  for (int bad : {-1, 16, 1000}) {
    EXPECT_EQ(-1, h.SetResultAt(bad, 5)) << bad;
    EXPECT_EQ(-1, h.AndResultAt(bad, 0)) << bad;
    EXPECT_EQ(0, h[bad]) << bad;
  }
  // And with any nonzero value, here 7, keeps the bit; only 0 clears it.
  h.SetResultAt(3, 1);
  EXPECT_EQ(0, h.AndResultAt(3, 7));
  EXPECT_EQ(100, h[3]);
  EXPECT_EQ(0, h.AndResultAt(3, 0));
  EXPECT_EQ(0, h[3]);
  // Without Init there is no document 0 to set.
  CBitHits empty;
  EXPECT_EQ(-1, empty.SetResultAt(0, 1));
}

TEST(BitHits, SetNextResultCopiesWholeBytesCutAtTheEnd) {
  CBitHits h;
  h.Init(20);  // 3 bytes
  const unsigned char block[4] = {0x81, 0x42, 0xFF, 0xEE};
  // The count is in documents: 13 of them take two whole bytes, and the fill position moves in
  // bytes. 0x81 sets documents 0 and 7, and 0x42 sets 9 and 14 but not 8.
  EXPECT_EQ(0, h.SetNextResult(block, 13));
  EXPECT_EQ(2, h.GetFillPos());
  EXPECT_EQ(100, h[0]);
  EXPECT_EQ(100, h[7]);
  EXPECT_EQ(100, h[9]);
  EXPECT_EQ(0, h[8]);
  EXPECT_EQ(0, h.SetNextResult(block + 2, 16));  // two bytes asked, one fits
  EXPECT_EQ(3, h.GetFillPos());
  EXPECT_EQ(0xFF, h.GetData()[2]);
  // A full set is no error, so the call returns 0. A null block or a count of 0 returns -1.
  EXPECT_EQ(0, h.SetNextResult(block, 8));  // full: nothing copied
  EXPECT_EQ(3, h.GetFillPos());
  EXPECT_EQ(-1, h.SetNextResult(nullptr, 8));
  EXPECT_EQ(-1, h.SetNextResult(block, 0));
}

TEST(ByteHits, RefusalsThrowTheBufferMessage) {
  CByteHits h;
  h.Init(3);
  const unsigned char buf[4] = {1, 2, 3, 4};
  struct Case { const char* what; std::function<void()> call; } cases[] = {
      {"at length", [&] { h.SetResultAt(3, 5); }},
      {"negative", [&] { h.SetResultAt(-1, 5); }},
      {"and at length", [&] { h.AndResultAt(3, 5); }},
      {"overrun", [&] { h.SetNextResult(buf, 4); }},
      {"no buffer", [&] { h.SetNextResult(nullptr, 1); }},
      {"no count", [&] { h.SetNextResult(buf, 0); }},
  };
  for (const Case& c : cases) {
    // Each call must throw; the failure line is reached only when one returns normally.
    try {
      c.call();
      ADD_FAILURE() << c.what;
    } catch (const TvkException& e) {
      EXPECT_STREQ("EXCEPTION: Invalid result buffer !", e.what()) << c.what;
    }
  }
  CByteHits none;
  EXPECT_THROW(none.SetResultAt(0, 1), TvkException);
  EXPECT_EQ(0, h[3]);  // outside reads as no hit
  // The refused calls above must not have moved the fill position: these two blocks still land at
  // documents 0 to 2. The overrun of 4 bytes into 3 was refused whole, not cut as in a bit set.
  EXPECT_EQ(0, h.SetNextResult(buf, 2));
  EXPECT_EQ(0, h.SetNextResult(buf + 2, 1));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), values(h));
  // The smaller score stays: 2 with 1 gives 1, and 3 with 9 stays 3.
  h.AndResultAt(1, 1);
  h.AndResultAt(2, 9);
  EXPECT_EQ((std::vector<int>{1, 1, 3}), values(h));
}

TEST(ByteHits, AndOr) {
  // The braces zero the other fields, so only the divisor differs between the two parameter sets.
  SByteHitParamStru two{};
  two.divisor = 2;
  SByteHitParamStru zero{};
  struct Case {
    const char* what;
    std::vector<int> self, other;
    int op;  // 0 And, 1 Or, 2 Or with divisor 2, 3 Or with divisor 0
    std::vector<int> want;
  } cases[] = {
      {"and on empty takes other", {}, {30, 0, 80}, 0, {30, 0, 80}},
      {"and keeps smaller", {50, 50, 50}, {30, 0, 80}, 0, {30, 0, 50}},
      {"and: other shorter counts as 0", {50, 50, 50}, {60}, 0, {50, 0, 0}},
      {"or: larger", {10, 0, 90}, {20, 0, 5}, 1, {20, 0, 90}},
      {"or on empty", {}, {7, 0}, 1, {7, 0}},
      {"or weighted", {99, 20, 0, 0}, {10, 0, 1, 0}, 2, {100, 21, 1, 0}},
      {"or weighted, divisor 0 read as 1", {40, 0}, {30, 5}, 3, {70, 5}},
  };
  for (const Case& c : cases) {
    CByteHits self, other;
    set_values(self, c.self);
    set_values(other, c.other);
    // A null parameter makes Or keep the larger score, while a parameter set makes it add. With
    // divisor 2, 99 and 10 stop at 100, and 20 with 0 gives 21, not 20, yet 0 with 0 stays 0.
    // Divisor 0 gives the plain sum, 40 + 30 = 70.
    if (c.op == 0) self.And(&other);
    else self.Or(&other, c.op == 1 ? nullptr : c.op == 2 ? &two : &zero);
    EXPECT_EQ(c.want, values(self)) << c.what;
  }
  CByteHits h;
  set_values(h, {1});
  // A null set is reported with -1, not with the exception that bad indexes raise.
  EXPECT_EQ(-1, h.And(nullptr));
  EXPECT_EQ(-1, h.Or(nullptr, nullptr));
}

TEST(BitHits, AndOrWithBitAndByteSets) {
  struct Case {
    const char* what;
    std::vector<int> self, other;
    bool other_bytes, do_or;
    std::vector<int> want;
  } cases[] = {
      {"and bits", {1, 1, 0, 1, 1, 0, 0, 0, 1, 1}, {1, 0, 1, 1, 0, 0, 0, 0, 1, 0}, false, false,
       {100, 0, 0, 100, 0, 0, 0, 0, 100, 0}},
      {"or bits", {1, 0, 0}, {0, 0, 1}, false, true, {100, 0, 100}},
      {"and bytes", {1, 1, 1}, {30, 0, 1}, true, false, {100, 0, 100}},
      {"or bytes", {0, 0, 1}, {0, 50, 0}, true, true, {0, 100, 100}},
      {"and on empty", {}, {0, 7, 0, 9}, true, false, {0, 100, 0, 100}},
      {"or on empty", {}, {0, 1, 1}, false, true, {0, 100, 100}},
      {"and: other shorter", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1}, false, false,
       {100, 100, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Both kinds of other set are filled from the same values and the case picks one. Any nonzero
  // score counts as a hit, so a byte score of 30 or 1 comes out as 100. Ten-document cases reach
  // into a second byte.
  for (const Case& c : cases) {
    CBitHits self, otherBits;
    CByteHits otherBytes;
    set_values(self, c.self);
    set_values(otherBits, c.other);
    set_values(otherBytes, c.other);
    // The cast gives both branches a common type; pointers to the two set classes would not
    // convert to each other.
    const ASearchHits* other = c.other_bytes ? static_cast<const ASearchHits*>(&otherBytes) : &otherBits;
    if (c.do_or) self.Or(other);
    else self.And(other);
    EXPECT_EQ(c.want, values(self)) << c.what;
  }
}

// Scores ANDed with a bit set go eight documents at a time: runs without
// scores, runs without bits, mixed runs, a tail, and a bit set shorter than
// the scores must all come out as one document at a time would.
TEST(ByteHits, AndWithBitsAcrossRuns) {
  // The sizes matter: 43 documents are five runs of eight and a tail of three, and 256 * 8 + 5
  // gives each bit byte its own run plus a tail of five. Keep them when adding cases, or the tail
  // goes untested.
  struct Case {
    const char* what;
    int docs, bitDocs;
    std::function<int(int)> score;
    std::function<bool(int)> bit;
  } cases[] = {
      {"no scores", 40, 40, [](int) { return 0; }, [](int) { return true; }},
      {"no bits", 40, 40, [](int d) { return d % 3 ? 7 : 0; }, [](int) { return false; }},
      {"mixed, capped at 100", 43, 43, [](int d) { return (d * 37) % 256; },
       [](int d) { return d % 5 != 1; }},
      {"bits shorter", 37, 19, [](int d) { return 1 + d; }, [](int d) { return d % 2 == 0; }},
      {"every bit", 17, 17, [](int d) { return 95 + d; }, [](int) { return true; }},
      // Runs of eight scores none above 100 are cleared by a mask made of
      // the bit byte: every one of the 256 bit bytes once.
      {"scores up to 100, every bit byte", 256 * 8 + 5, 256 * 8 + 5, [](int d) { return (d * 7) % 101; },
       [](int d) { return ((d / 8) >> (d % 8)) & 1; }},
      {"100 and 101 in one run", 64, 64, [](int d) { return (d / 8) % 2 && d % 8 == 5 ? 101 : 100; },
       [](int d) { return d % 3 != 0; }},
      {"scores whose sum with 27 passes 255", 48, 48, [](int d) { return 229 + d % 27; },
       [](int d) { return d % 4 != 2; }},
      {"one high score among low ones", 40, 40, [](int d) { return d == 13 ? 255 : 1 + d % 9; },
       [](int d) { return d % 2 == 0; }},
  };
  for (const Case& c : cases) {
    CByteHits self;
    CBitHits bits;
    self.Init(c.docs);
    bits.Init(c.bitDocs);
    std::vector<int> want;
    for (int d = 0; d < c.docs; d++) {
      self.SetResultAt(d, c.score(d));
      // Documents past the end of the bit set count as clear: with 37 scores and 19 bits,
      // documents 19 to 36 must come out as 0.
      bool on = d < c.bitDocs && c.bit(d);
      if (d < c.bitDocs) bits.SetResultAt(d, on ? 1 : 0);
      int s = c.score(d) & 0xFF;
      // This is the one-at-a-time rule the result is checked against: a score of 111 becomes 100
      // where the bit is set and 0 where it is clear.
      want.push_back(on ? (s < 100 ? s : 100) : 0);
    }
    self.And(&bits);
    EXPECT_EQ(want, values(self)) << c.what;
  }
}

TEST(Hits, FillAndDrop) {
  CBitHits b;
  b.Init(10);
  // Any nonzero value sets whole bytes, so byte 1 becomes 0xFF although only documents 8 and 9 lie
  // in it. Code that counts bits in the raw data has to allow for that.
  b.Fill(3);
  EXPECT_EQ(0xFF, b.GetData()[1]);  // bits beyond the last document too
  EXPECT_EQ(100, b[9]);
  b.Fill(0);
  EXPECT_EQ(0, b[9]);
  b.DropResult();
  EXPECT_EQ(nullptr, b.GetData());
  EXPECT_EQ(0, b.GetLength());
  b.Init(0);  // one byte that drop must free too (sanitizer checks the leak)
  b.DropResult();
  EXPECT_EQ(nullptr, b.GetData());
  CByteHits y;
  y.Init(3);
  // Only the low byte of the value is kept, so 0x1234 fills with 0x34.
  y.Fill(0x1234);
  EXPECT_EQ((std::vector<int>{0x34, 0x34, 0x34}), values(y));
  // The new data starts at zero; nothing of the 0x34 fill survives.
  y.Init(2);  // Init replaces
  EXPECT_EQ((std::vector<int>{0, 0}), values(y));
}

TEST(Progress, SetPollAbortReset) {
  TvkProgressControl p;
  EXPECT_EQ(0, p.GetProgress());
  // The return value is the abort state, not the progress: 0 means go on, 1 means stop.
  EXPECT_EQ(0, p.SetProgress(40));
  EXPECT_EQ(40, p.GetProgress());
  EXPECT_EQ(0, p.SetProgress(150));  // only polls
  EXPECT_EQ(40, p.GetProgress());
  EXPECT_EQ(0, p.SetProgress(255));
  EXPECT_EQ(1, p.AbortProgress());
  EXPECT_EQ(1, p.SetProgress(255));
  // After an abort the progress is still stored, but each call keeps returning 1 until Reset,
  // which clears both the progress and the abort.
  EXPECT_EQ(1, p.SetProgress(50));
  EXPECT_EQ(50, p.GetProgress());
  p.Reset();
  EXPECT_EQ(0, p.GetProgress());
  EXPECT_EQ(0, p.SetProgress(255));
  // At 100 the work counts as finished, so the abort that follows is refused and the next poll
  // still returns 0.
  EXPECT_EQ(0, p.SetProgress(100));
  EXPECT_EQ(0, p.AbortProgress());  // finished: nothing to abort
  EXPECT_EQ(0, p.SetProgress(255));
}

TEST(Progress, MessageKeeps255Characters) {
  TvkProgressControl p;
  char buf[256];
  // The buffer is filled without a terminator, so GetMsg has to write one even when no message was
  // set. 256 bytes hold the longest message, 255 characters, and its terminator.
  memset(buf, 'x', sizeof buf);
  p.GetMsg(buf);
  EXPECT_STREQ("", buf);
  struct Case { std::string in; std::string want; } cases[] = {
      {"hello", "hello"}, {std::string(300, 'm'), std::string(255, 'm')}, {"", ""},
  };
  for (const Case& c : cases) {
    p.SetMsg(c.in.c_str());
    p.GetMsg(buf);
    EXPECT_EQ(c.want, buf);
  }
  // A null message is accepted and reads back as an empty one.
  p.SetMsg(nullptr);
  p.GetMsg(buf);
  EXPECT_STREQ("", buf);
}

}  // namespace
