// Tests of the engine's title bit vectors: single bits, counting, the k-th
// set bit with its position cache, and the four combinations. Relies on
// engine/xl_cache.h and the vector size of the engine state.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/xl_cache.h"
#include "engine/xl_state.h"

namespace {

class BitVectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.assign(NUM_BYTE, 0);
    b.assign(NUM_BYTE, 0);
    xl_bit_setplace(a.data());
  }
  std::vector<unsigned char> a, b;

  // The set bits of a vector, in order, counted the plain way.
  static std::vector<long> set_bits(const std::vector<unsigned char>& v) {
    std::vector<long> out;
    for (long n = 0; n < (long)v.size() * 8; n++)
      if ((v[n / 8] >> (n % 8)) & 1) out.push_back(n);
    return out;
  }
  static void fill_random(std::vector<unsigned char>* v, unsigned seed, int percent) {
    std::mt19937 rng(seed);
    for (auto& byte : *v) {
      byte = 0;
      for (int bit = 0; bit < 8; bit++)
        if ((int)(rng() % 100) < percent) byte |= (unsigned char)(1 << bit);
    }
  }
};

TEST_F(BitVectorTest, SizeIsOneBitPerTitle) {
  EXPECT_EQ(32000, NUM_BYTE);
  EXPECT_EQ(256000, NUM_BYTE * 8);
}

TEST_F(BitVectorTest, SingleBitsAndCounting) {
  EXPECT_EQ(a.data(), xl_bit_setplace(a.data()));
  xl_bit_setbit(0);
  xl_bit_setbit(9);
  xl_bit_setbit(255999);
  EXPECT_EQ(0x01, a[0]);
  EXPECT_EQ(0x02, a[1]);  // bit 9 is bit 1 of byte 1
  EXPECT_EQ(0x80, a[31999]);
  EXPECT_NE(0, xl_bit_getbit(9));
  EXPECT_EQ(0, xl_bit_getbit(8));
  EXPECT_EQ(3, xl_bit_numbit());
  xl_bit_clearbit(9);
  EXPECT_EQ(0, xl_bit_getbit(9));
  EXPECT_EQ(2, xl_bit_numbit());
  // Bits outside the vector are never touched.
  xl_bit_setbit(256000);
  xl_bit_setbit(-1);
  EXPECT_EQ(0, xl_bit_getbit(256000));
  EXPECT_EQ(0, xl_bit_getbit(-8));
  EXPECT_EQ(2, xl_bit_numbit());

  xl_bit_setvalue(255);
  EXPECT_EQ(256000, xl_bit_numbit());
  xl_bit_setvalue(0);
  EXPECT_EQ(0, xl_bit_numbit());
}

TEST_F(BitVectorTest, ByteCountTable) {
  const struct { int byte, count; } cases[] = {{0, 0}, {1, 1}, {0x80, 1}, {0x55, 4}, {0xFF, 8}, {0x1FE, 7}};
  for (auto c : cases) EXPECT_EQ(c.count, xl_bit_T(c.byte)) << c.byte;
}

TEST_F(BitVectorTest, KthSetBitEdges) {
  EXPECT_EQ(-1, xl_bit_getnum(0));  // empty vector
  xl_bit_setbit(255999);
  EXPECT_EQ(255999, xl_bit_getnum(0));
  EXPECT_EQ(-1, xl_bit_getnum(1));
  EXPECT_EQ(255999, xl_bit_getnum(0));  // after running off the end
  EXPECT_EQ(-1, xl_bit_getnum(-1));
  a[0] = 0xFF;
  xl_bit_setplace(a.data());
  for (long k = 0; k < 8; k++) EXPECT_EQ(k, xl_bit_getnum(k));
  EXPECT_EQ(255999, xl_bit_getnum(8));
}

TEST_F(BitVectorTest, KthSetBitForwardBackwardAndJumps) {
  for (int percent : {1, 30, 97}) {
    fill_random(&a, 7 + percent, percent);
    xl_bit_setplace(a.data());
    const std::vector<long> want = set_bits(a);
    const long count = (long)want.size();
    ASSERT_EQ(count, xl_bit_numbit());
    // Ascending, as a narrowed title index is walked.
    for (long k = 0; k < count; k++) ASSERT_EQ(want[k], xl_bit_getnum(k)) << k;
    EXPECT_EQ(-1, xl_bit_getnum(count));
    // Descending, and jumps both ways (near and far, so both the backward
    // scan and the fresh scan from byte 0 are taken).
    for (long k = count - 1; k >= 0; k -= 1 + count / 50) ASSERT_EQ(want[k], xl_bit_getnum(k)) << k;
    std::mt19937 rng(percent);
    for (int i = 0; i < 2000; i++) {
      long k = (long)(rng() % (count + 2));
      ASSERT_EQ(k < count ? want[k] : -1, xl_bit_getnum(k)) << k;
    }
  }
}

TEST_F(BitVectorTest, PositionCacheFollowsChangesOfTheVector) {
  xl_bit_setbit(1000);
  xl_bit_setbit(2000);
  EXPECT_EQ(2000, xl_bit_getnum(1));
  xl_bit_setbit(10);  // a bit before the cached position
  EXPECT_EQ(1000, xl_bit_getnum(1));
  EXPECT_EQ(2000, xl_bit_getnum(2));
  b.assign(NUM_BYTE, 0);
  xl_bit_andpuf(b.data());
  EXPECT_EQ(-1, xl_bit_getnum(0));
  // Another vector made current starts with a fresh position.
  b[3] = 0x10;  // bit 28
  xl_bit_setplace(b.data());
  EXPECT_EQ(28, xl_bit_getnum(0));
}

TEST_F(BitVectorTest, Combinations) {
  fill_random(&a, 1, 40);
  fill_random(&b, 2, 40);
  const std::vector<unsigned char> a0 = a, b0 = b;
  struct Case {
    const char* name;
    void (*op)(const unsigned char*);
    unsigned char (*want)(unsigned char x, unsigned char q);
  };
  const Case cases[] = {
      {"and", xl_bit_andpuf, [](unsigned char x, unsigned char q) { return (unsigned char)(x & q); }},
      {"or", xl_bit_orpuf, [](unsigned char x, unsigned char q) { return (unsigned char)(x | q); }},
      {"current only", xl_bit_egyikpuf, [](unsigned char x, unsigned char q) { return (unsigned char)(x & ~q); }},
      {"other only", xl_bit_masikpuf, [](unsigned char x, unsigned char q) { return (unsigned char)(q & ~x); }},
  };
  for (const Case& c : cases) {
    a = a0;
    xl_bit_setplace(a.data());
    c.op(b.data());
    for (long i = 0; i < NUM_BYTE; i++) ASSERT_EQ(c.want(a0[i], b0[i]), a[i]) << c.name << " byte " << i;
    EXPECT_EQ(b0, b) << c.name << " left the other vector alone";
  }
  // What is in the current one only, then or-ed with the other: the union.
  a = a0;
  xl_bit_setplace(a.data());
  xl_bit_egyikpuf(b.data());
  xl_bit_orpuf(b.data());
  for (long i = 0; i < NUM_BYTE; i++) ASSERT_EQ((unsigned char)(a0[i] | b0[i]), a[i]) << i;
}

}  // namespace
