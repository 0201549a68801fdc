// Tests of the ISO-8859-2 table: characters of the standard's chart written
// here by hand, the bytes below 0xA0 as their own code points, the way back
// for every byte, and code points Latin-2 has no byte for.
#include <gtest/gtest.h>

#include "TavorinClassLib/CommonFiles/Latin2Table.h"

namespace {

TEST(Latin2Table, BytesAndCodePointsBothWays) {
  struct Case {
    unsigned char byte;
    unsigned code;
  } cases[] = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x85, 0x0085}, {0x9F, 0x009F},
      {0xA0, 0x00A0}, {0xA1, 0x0104},  // Ą
      {0xA9, 0x0160},                  // Š
      {0xBE, 0x017E},                  // ž
      {0xC1, 0x00C1},                  // Á
      {0xD5, 0x0150},                  // Ő
      {0xDB, 0x0170},                  // Ű
      {0xE9, 0x00E9},                  // é
      {0xF0, 0x0111},                  // đ
      {0xF5, 0x0151},                  // ő
      {0xFB, 0x0171},                  // ű
      {0xFF, 0x02D9},                  // ˙
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(c.code, TvkLatin2ToUnicode(c.byte));
    EXPECT_EQ((int)c.byte, TvkUnicodeToLatin2(c.code));
  }
  for (int b = 1; b < 256; b++) EXPECT_EQ(b, TvkUnicodeToLatin2(TvkLatin2ToUnicode((unsigned char)b)));
}

TEST(Latin2Table, CodePointsWithoutAByte) {
  // ¥, õ (Latin-1 only), €, the typographic quote and a code point past
  // the basic plane.
  for (unsigned code : {0x00A5u, 0x00F5u, 0x20ACu, 0x201Eu, 0x1F600u})
    EXPECT_EQ(0, TvkUnicodeToLatin2(code)) << std::hex << code;
}

}  // namespace
