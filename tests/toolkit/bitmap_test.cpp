// Tests of the BMP reader's conversion to XPM text (no display): accepted
// and rejected headers, colour codes, row order, and sizes and offsets that
// do not fit the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/toolkit/bmp_writer.h"
#include "toolkit/bitmap.h"

namespace {

// The conversion cases fill a Bmp in memory, let its bytes() serialise it as a file, and hand the
// result to tk_bmp_to_xpm through this helper, checking the status first and then the strings.
// Those strings come as one header (width, height, colours, characters per pixel), one line for
// each colour in use, then the pixel rows from the top down. Damage to single bytes bypasses the
// helper and edits the serialised file directly. The last two tests need no file: they check the
// built-in nincskep_xpm and the size arithmetic of tk_stretch_size.
int convert(const Bmp& bmp, std::vector<std::string>* xpm) {
  std::vector<unsigned char> b = bmp.bytes();
  return tk_bmp_to_xpm(b.data(), b.size(), xpm);
}

// Just the palette entries that pixels refer to get a colour line: 2, 5 and 9 become a, b and c,
// and the other thirteen entries are left out.
TEST(BmpToXpm, SixteenColoursThreeUsed) {
  Bmp bmp;
  bmp.palette.assign(16, 0);
  bmp.palette[2] = 0xFF0000;
  bmp.palette[5] = 0x00FF00;
  bmp.palette[9] = 0x0000FF;
  bmp.rows = {{2, 5, 9, 2}, {9, 9, 5, 2}};  // bottom row first
  std::vector<std::string> xpm;
  ASSERT_EQ(TK_BMP_OK, convert(bmp, &xpm));
  // One header, three colours and two rows; ASSERT stops the test here rather than index past the
  // end below.
  ASSERT_EQ(6u, xpm.size());
  EXPECT_EQ(" 4 2 3 1", xpm[0]);
  EXPECT_EQ("a c #ff0000", xpm[1]);
  EXPECT_EQ("b c #00ff00", xpm[2]);
  EXPECT_EQ("c c #0000ff", xpm[3]);
  EXPECT_EQ("ccba", xpm[4]);  // the file's last row is the picture's top
  EXPECT_EQ("abca", xpm[5]);
}

// One letter covers 26 colours, so the 27th forces two characters on every pixel.
TEST(BmpToXpm, TwentySevenColoursUseTwoCharacterCodes) {
  Bmp bmp;
  bmp.bits = 8;
  bmp.width = 27;
  bmp.height = 1;
  bmp.palette.resize(256);
  for (int i = 0; i < 256; i++) bmp.palette[i] = (uint32_t)i * 0x010101;
  std::vector<int> row;
  // Indexes 0, 3, ... 78, all different; entry i is the grey with i in each channel, so a colour
  // line shows which index it came from.
  for (int i = 0; i < 27; i++) row.push_back(i * 3);
  bmp.rows = {row};
  std::vector<std::string> xpm;
  ASSERT_EQ(TK_BMP_OK, convert(bmp, &xpm));
  EXPECT_EQ(" 27 1 27 2", xpm[0]);
  EXPECT_EQ("aa c #000000", xpm[1]);
  EXPECT_EQ("az c #4b4b4b", xpm[26]);
  // Colour number 26 (from 0) carries into the first letter: index 26 * 3 = 78 = 0x4E.
  EXPECT_EQ("ba c #4e4e4e", xpm[27]);
  EXPECT_EQ(54u, xpm[28].size());
  EXPECT_EQ("aaab", xpm[28].substr(0, 4));
}

// Nine pixels spill into a second byte, so the last one is read from that byte's top bit. The row
// starts with index 1 yet index 0 gets code a: codes go by palette order, not by first appearance.
TEST(BmpToXpm, MonochromeUsesBothEntries) {
  Bmp bmp;
  bmp.bits = 1;
  bmp.width = 9;
  bmp.height = 1;
  bmp.palette = {0x000000, 0xFFFFFF};
  bmp.rows = {{1, 0, 0, 0, 0, 0, 0, 0, 1}};
  std::vector<std::string> xpm;
  ASSERT_EQ(TK_BMP_OK, convert(bmp, &xpm));
  EXPECT_EQ(" 9 1 2 1", xpm[0]);
  EXPECT_EQ("baaaaaaab", xpm[3]);
}

TEST(BmpToXpm, ReservedPaletteByteDoesNotWidenTheColour) {
  Bmp bmp;
  bmp.palette.assign(16, 0);
  // Stored as 56 34 12 AA; the fourth byte must be masked off, or the colour would have more than
  // six digits.
  bmp.palette[0] = 0xAA123456;
  bmp.rows = {{0, 0, 0, 0}, {0, 0, 0, 0}};
  std::vector<std::string> xpm;
  ASSERT_EQ(TK_BMP_OK, convert(bmp, &xpm));
  EXPECT_EQ("a c #123456", xpm[1]);
}

TEST(BmpToXpm, RejectedAndSpecialHeaders) {
  struct Case {
    const char* what;
    void (*change)(Bmp&);
    int expect;
  };
  // Cases that change the number of colours resize the palette too, because bytes() derives the
  // pixel offset from it. Only 24 bits gives TK_BMP_NOPICTURE; the other cases are plain
  // rejections.
  const Case cases[] = {
      {"index 200 with 100 colours used", [](Bmp& b) { b.bits = 8; b.used = 100; b.palette.assign(100, 0); b.rows = {{200, 0, 0, 0}, {0, 0, 0, 0}}; }, TK_BMP_REJECT},
      {"run-length compression", [](Bmp& b) { b.compression = 1; }, TK_BMP_REJECT},
      {"24 bits", [](Bmp& b) { b.bits = 24; b.palette.clear(); }, TK_BMP_NOPICTURE},
      {"16 bits", [](Bmp& b) { b.bits = 16; b.palette.clear(); }, TK_BMP_REJECT},
      {"32 bits", [](Bmp& b) { b.bits = 32; b.palette.clear(); }, TK_BMP_REJECT},
      {"1 bit, 1 colour used", [](Bmp& b) { b.bits = 1; b.used = 1; b.palette = {0}; }, TK_BMP_REJECT},
      {"colours used above 2^bits", [](Bmp& b) { b.used = 17; b.palette.assign(17, 0); }, TK_BMP_REJECT},
      {"two planes", [](Bmp& b) { b.planes = 2; }, TK_BMP_REJECT},
      {"zero width", [](Bmp& b) { b.width = 0; }, TK_BMP_REJECT},
      {"index beyond a short palette", [](Bmp& b) { b.used = 3; b.palette.assign(3, 0); b.rows = {{0, 1, 2, 3}, {0, 0, 0, 0}}; }, TK_BMP_REJECT},
  };
  for (const Case& c : cases) {
    Bmp bmp;
    bmp.palette.assign(16, 0);
    bmp.rows = {{0, 1, 2, 3}, {3, 2, 1, 0}};
    // Runs last so that it can override the valid 4 by 2 picture set up above, which is built
    // afresh for each case.
    c.change(bmp);
    std::vector<std::string> xpm;
    EXPECT_EQ(c.expect, convert(bmp, &xpm)) << c.what;
  }
}

TEST(BmpToXpm, DamagedFilesAreRejected) {
  Bmp bmp;
  bmp.palette.assign(16, 0);
  bmp.rows = {{0, 1, 2, 3}, {3, 2, 1, 0}};
  std::vector<unsigned char> good = bmp.bytes();
  std::vector<std::string> xpm;
  // Shows that the undamaged file converts, so the rejections below come from the damage alone.
  ASSERT_EQ(TK_BMP_OK, tk_bmp_to_xpm(good.data(), good.size(), &xpm));
  // every truncation, from an empty file to one byte short
  for (size_t n = 0; n < good.size(); n++)
    EXPECT_EQ(TK_BMP_REJECT, tk_bmp_to_xpm(good.data(), n, &xpm)) << n;
  const struct {
    const char* what;
    // Byte offset in the file. Numbers are little-endian, so 13, 21 and 25 are the top bytes of
    // pixel offset, width and height: a height of 2 becomes 0x7F000002.
    size_t at;
    unsigned char value;
  } damage[] = {
      {"signature", 0, 'X'},
      {"reserved field", 6, 1},
      {"pixel offset far beyond the file", 13, 0x7F},
      {"height huge", 25, 0x7F},
      {"width huge", 21, 0x7F},
  };
  for (const auto& d : damage) {
    std::vector<unsigned char> bad = good;
    bad[d.at] = d.value;
    EXPECT_EQ(TK_BMP_REJECT, tk_bmp_to_xpm(bad.data(), bad.size(), &xpm)) << d.what;
  }
  EXPECT_EQ(TK_BMP_REJECT, tk_bmp_to_xpm(nullptr, 100, &xpm));
}

TEST(NoPicture, ThirtyTwoSquareTwoColours) {
  EXPECT_STREQ("32 32 2 1", nincskep_xpm[0]);
  EXPECT_STREQ("a c #f8fc00", nincskep_xpm[1]);
  EXPECT_STREQ("b c #f80000", nincskep_xpm[2]);
  // Three strings precede the pixels, so 3 + y is row y, and with one character per pixel the
  // index into it is x.
  std::string top = nincskep_xpm[3], mid = nincskep_xpm[3 + 15];
  EXPECT_EQ(std::string(32, 'b'), top);
  EXPECT_EQ('b', mid[0]);
  EXPECT_EQ('b', mid[15]);  // the cross
  EXPECT_EQ('a', mid[5]);
}

// A side of -1 is worked out from the other in the source's proportions, and out receives the
// computed side: 50 * 200 / 100 = 100, then 60 * 100 / 200 = 30.
TEST(Stretch, SizeRule) {
  int w = -1, h = 50, out = 0;
  EXPECT_TRUE(tk_stretch_size(200, 100, &w, &h, &out));
  EXPECT_EQ(100, w);
  EXPECT_EQ(100, out);
  w = 60, h = -1, out = 0;
  EXPECT_TRUE(tk_stretch_size(200, 100, &w, &h, &out));
  EXPECT_EQ(30, h);
  EXPECT_EQ(30, out);
  // A given side of zero fails, as does a source of zero width even when both sides are given.
  w = -1, h = 0;
  EXPECT_FALSE(tk_stretch_size(200, 100, &w, &h, &out));
  w = 10, h = 10;
  EXPECT_FALSE(tk_stretch_size(0, 100, &w, &h, &out));
}

}  // namespace
