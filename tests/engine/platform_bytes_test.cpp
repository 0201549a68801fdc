// Tests of the byte cursor of the stored files' readers: each kind of read
// over a whole buffer and over the same bytes cut at every length, where a
// read that does not fit takes nothing and leaves the cursor in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"

namespace {

// One record as a reader takes it: u8, le16, le32, les16, les32, then three
// raw bytes. The bytes are written here from the little-endian layout.
const std::vector<unsigned char> kRecord = {
    0x7F,                    // u8 127
    0x34, 0x12,              // le16 0x1234
    0x78, 0x56, 0x34, 0x12,  // le32 0x12345678
    0xFE, 0xFF,              // les16 -2
    0x00, 0x00, 0x00, 0x80,  // les32 INT32_MIN
    'a', 'b', 'c',           // bytes "abc"
};

// Reads the record's fields in order until one refuses; how many were read.
int read_fields(XlByteCursor& c, std::vector<long long>* got) {
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  int16_t s16;
  int32_t s32;
  char raw[3];
  if (!c.u8(&u8)) return 0;
  got->push_back(u8);
  if (!c.le16(&u16)) return 1;
  got->push_back(u16);
  if (!c.le32(&u32)) return 2;
  got->push_back(u32);
  if (!c.les16(&s16)) return 3;
  got->push_back(s16);
  if (!c.les32(&s32)) return 4;
  got->push_back(s32);
  if (!c.bytes(raw, sizeof raw)) return 5;
  got->push_back(std::string(raw, 3) == "abc");
  return 6;
}

TEST(ByteCursor, ReadsWholeAndStopsAtEveryCut) {
  const std::vector<long long> whole = {127, 0x1234, 0x12345678, -2, INT32_MIN, 1};
  // Where each field ends: a cut before that leaves it unread.
  const size_t ends[] = {1, 3, 7, 9, 13, 16};
  for (size_t cut = 0; cut <= kRecord.size(); cut++) {
    SCOPED_TRACE(cut);
    XlByteCursor c(kRecord.data(), cut);
    std::vector<long long> got;
    int fields = read_fields(c, &got);
    int want = 0;
    while (want < 6 && ends[want] <= cut) want++;
    EXPECT_EQ(want, fields);
    EXPECT_EQ(std::vector<long long>(whole.begin(), whole.begin() + want), got);
    // The refused read moved nothing: the cursor stands after the last
    // field read, with the rest of the cut bytes still to take.
    size_t at = want ? ends[want - 1] : 0;
    EXPECT_EQ(kRecord.data() + at, c.at());
    EXPECT_EQ(cut - at, c.left());
  }
}

TEST(ByteCursor, SkipAndEmptyReads) {
  XlByteCursor c(kRecord.data(), 4);
  EXPECT_FALSE(c.skip(5));
  EXPECT_EQ(4u, c.left());
  EXPECT_TRUE(c.skip(3));
  EXPECT_TRUE(c.bytes(nullptr, 0));
  EXPECT_TRUE(c.skip(0));
  uint16_t v = 7;
  EXPECT_FALSE(c.le16(&v));
  EXPECT_EQ(7, v);  // a refused read leaves its output alone
  uint8_t b = 0;
  EXPECT_TRUE(c.u8(&b));
  EXPECT_EQ(0x78, b);
  EXPECT_EQ(0u, c.left());
  EXPECT_FALSE(c.u8(&b));

  XlByteCursor none(nullptr, 0);
  EXPECT_FALSE(none.u8(&b));
  EXPECT_EQ(0u, none.left());
}

}  // namespace
