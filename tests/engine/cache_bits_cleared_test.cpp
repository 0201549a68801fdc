// The k-th set bit of a title bit vector after single bits are cleared
// where the position cache of the k-th-bit search stands or before it, as
// a caller of the engine's bit vectors walks a list while rows leave it.
// Relies on engine/xl_cache.h and the vector size of the engine state.
#include <gtest/gtest.h>

#include <vector>

#include "engine/xl_cache.h"
#include "engine/xl_state.h"

namespace {

// The set bits of the vector, in order, counted the plain way.
std::vector<long> plain_set_bits(const std::vector<unsigned char>& v) {
  std::vector<long> out;
  for (long n = 0; n < (long)v.size() * 8; n++)
    if ((v[n / 8] >> (n % 8)) & 1) out.push_back(n);
  return out;
}

// Bits 0, 3, 6, ... up to 3000 are set: about three set bits a byte. The
// search is taken to the k-th set bit (the cache then stands at its byte),
// one bit is cleared, and every set bit is asked for again, from the
// cached position onwards first (where a stale count would show) and then
// from the start.
TEST(BitVectorCleared, KthSetBitAfterABitIsCleared) {
  const struct {
    const char* what;
    long cached;   // k of the search before the clearing
    long cleared;  // the bit cleared
  } cases[] = {
      {"a bit far below the cached byte", 600, 30},
      {"the first bit of the vector", 600, 0},
      {"a bit in the byte just below the cached one", 600, 1794},
      {"a bit in the cached byte, below the k-th", 600, 1797},
      {"the k-th bit itself", 600, 1800},
      {"a bit above the cached byte", 600, 2400},
      {"a bit below, the cache near the vector's start", 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> v(NUM_BYTE, 0);
    xl_bit_setplace(v.data());
    for (long n = 0; n <= 3000; n += 3) xl_bit_setbit(n);
    ASSERT_EQ(c.cached * 3, xl_bit_getnum(c.cached));
    ASSERT_EQ(1, xl_bit_getbit(c.cleared));
    xl_bit_clearbit(c.cleared);
    const std::vector<long> want = plain_set_bits(v);
    ASSERT_EQ((long)want.size(), xl_bit_numbit());
    for (long k = c.cached > 0 ? c.cached - 1 : 0; k < (long)want.size(); k++)
      ASSERT_EQ(want[k], xl_bit_getnum(k)) << "set bit " << k;
    EXPECT_EQ(-1, xl_bit_getnum((long)want.size()));
    for (long k = 0; k < (long)want.size(); k++)
      ASSERT_EQ(want[k], xl_bit_getnum(k)) << "set bit " << k;
  }
}

}  // namespace
