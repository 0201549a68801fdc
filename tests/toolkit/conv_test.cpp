// Tests of the toolkit's code-page conversion (CWI-2 <-> ISO-8859-2) and key
// mapping, without a display.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>

#include "toolkit/conv.h"

namespace {

// The tests compare the string converters, which rewrite text in place byte for byte, with
// expected bytes and with their single-byte counterparts, then check three key tables: keysym to
// character, keysym to key code, and English to Hungarian keyboard. This helper and reconv take
// their string by value, so the in-place change touches a copy and literals can be passed. Bytes
// are held as unsigned char, since the accented letters lie above 0x7F and would turn negative in
// a signed char.
std::string conv(std::string s) {
  ConvStr(&s[0]);
  return s;
}
std::string reconv(std::string s) {
  ReConvStr(&s[0]);
  return s;
}

struct BytePair {
  unsigned char from, to;
};

// Some results are themselves source bytes (0x15 gives 0xA7, and 0xA7 gives 0xD5), so text must be
// converted exactly once; a second pass would garble it.
TEST(ConvStr, MapsEveryListedByteAndLeavesOthers) {
  const BytePair table[] = {
      {0x0D, 0x20}, {0x15, 0xA7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x84, 0xE4}, {0x8D, 0xCD},
      {0x8E, 0xC4}, {0x8F, 0xC1}, {0x90, 0xC9}, {0x93, 0xF5}, {0x94, 0xF6}, {0x95, 0xD3},
      {0x96, 0xFB}, {0x97, 0xDA}, {0x98, 0xDB}, {0x99, 0xD6}, {0x9A, 0xDC}, {0xA0, 0xE1},
      {0xA1, 0xED}, {0xA2, 0xF3}, {0xA3, 0xFA}, {0xA7, 0xD5}, {0xAE, 0xBB}, {0xAF, 0xAB},
      {0xC4, 0x2D}, {0xE1, 0xDF},
      // unchanged: plain ASCII, other CWI-2 letters and box drawing
      {'A', 'A'},   {0x83, 0x83}, {0xB3, 0xB3}, {0xFF, 0xFF}, {0x0A, 0x0A},
  };
  for (const BytePair& p : table) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << (int)p.from);
    EXPECT_EQ(p.to, tk_conv_byte(p.from));
    std::string s(1, (char)p.from);
    EXPECT_EQ(std::string(1, (char)p.to), conv(s));
  }
}

TEST(ReConvStr, MapsOnlyTheTwentyOneLetters) {
  int changed = 0;
  for (int c = 1; c < 256; c++)
    if (tk_reconv_byte((unsigned char)c) != c) changed++;
  // Five fewer than the 26 changes listed for ConvStr: the way back is not a full inverse. Zero is
  // left out of the count because it ends a string.
  EXPECT_EQ(21, changed);
  EXPECT_EQ(0xA7, tk_reconv_byte(0xD5));  // Ő
  EXPECT_EQ(0x96, tk_reconv_byte(0xFB));  // ű
  EXPECT_EQ(0xBB, tk_reconv_byte(0xBB));  // guillemet stays
}

TEST(ConvStr, CarriageReturnAtEndBecomesSpace) { EXPECT_EQ("line ", conv("line\r")); }

TEST(ConvStr, RoundTripKeepsLettersButNotSectionSign) {
  // "Árvíztűrő tükörfúrógép" in CWI-2, upper and lower case letters
  const std::string letters = "\x8F\x90\x8D\x95\x99\xA7\x97\x9A\x98\xA0\x82\xA1\xA2\x94\x93\xA3\x81\x96";
  EXPECT_EQ(letters, reconv(conv(letters)));
  // 0x15 becomes 0xA7 in ISO-8859-2, which the way back leaves alone, and in CWI-2 that byte is Ő.
  EXPECT_EQ("\xA7", reconv(conv("\x15")));  // section sign comes back as Ő
}

TEST(ConvStr, NullTextIsReturned) {
  // Called directly, since the helpers need a real string.
  EXPECT_EQ(nullptr, ConvStr(nullptr));
  EXPECT_EQ(nullptr, ReConvStr(nullptr));
}

struct KeyCase {
  KeySym sym;
  int layout;
  // An int, so that -1 for "no character" stays apart from codes such as 0x93.
  int expect;
};

// Layout 1 yields CWI-2 bytes, unlike kbd_eng_hu below, which yields ISO-8859-2: the [ key gives
// 0x93 here and 0xF5 there. Space and ~ are the ends of the accepted range, and 0x1F lies just
// below it.
TEST(KeyToAscii, LayoutTable) {
  const KeyCase cases[] = {
      {XK_bracketleft, 1, 0x93},   // ő
      {XK_braceleft, 1, 0xA7},     // Ő
      {XK_bracketleft, 0, '['},
      {XK_braceleft, 0, '{'},
      {XK_semicolon, 1, 0x82},     // é
      {XK_0, 1, 0x94},             // ö
      {XK_a, 1, 'a'},              // letters unchanged
      {XK_exclam, 1, '\''},
      {XK_space, 0, ' '},
      {XK_asciitilde, 0, '~'},
      {XK_odoubleacute, 0, -1},    // a Latin-2 keysym above 126
      {XK_Return, 0, -1},
      {0x1F, 0, -1},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "keysym 0x" << std::hex << k.sym << " layout " << k.layout);
    EXPECT_EQ(k.expect, tk_keysym_to_ascii(k.sym, k.layout));
  }
}

// Keypad digits count as the navigation keys printed on them, so 4 gives the code of Left. Keypad
// 5 has no such meaning and gives -1, as do letters.
TEST(KeyToVk, Table) {
  const struct {
    KeySym sym;
    int vk;
  } cases[] = {
      {XK_Return, 13}, {XK_KP_Enter, 13}, {XK_Left, 37},   {XK_KP_4, 37},   {XK_Up, 38},
      {XK_KP_8, 38},   {XK_Right, 39},    {XK_KP_6, 39},   {XK_Down, 40},   {XK_KP_2, 40},
      {XK_KP_1, 35},   {XK_KP_3, 34},     {XK_KP_7, 36},   {XK_KP_9, 33},   {XK_Delete, 46},
      {XK_KP_Delete, 46}, {XK_KP_5, -1},  {XK_a, -1},
      // The paging keys of the editing block and the keypad's navigation
      // keysyms page like the keypad's digits.
      {XK_Home, 36},   {XK_KP_Home, 36},  {XK_End, 35},    {XK_KP_End, 35}, {XK_Prior, 33},
      {XK_KP_Prior, 33}, {XK_Next, 34},   {XK_KP_Next, 34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keysym 0x" << std::hex << c.sym);
    EXPECT_EQ(c.vk, tk_keysym_to_vk(c.sym));
  }
}

TEST(KbdEngHu, WholeTableAndPassThrough) {
  const char* from = "!\"#$&'()*+;<=>?@[-/0\\]^_`{|}~:";
  const unsigned char to[] = {'\'', 0xC1, '+', '!', '=', 0xE1, ')', 0xD6, '(', 0xD3,
                              0xE9, '?',  0xF3, ':', '_', '"', 0xF5, 0xFC, '-', 0xF6,
                              0xFB, 0xFA, '/', 0xDC, 0xED, 0xD5, 0xDB, 0xDA, 0xCD, 0xC9};
  // Entries pair up by position, so a character added to one list needs its partner in the other;
  // ASSERT keeps the loop from running past the shorter one.
  ASSERT_EQ(sizeof to, strlen(from));
  for (size_t i = 0; i < sizeof to; i++) EXPECT_EQ(to[i], kbd_eng_hu(from[i])) << from[i];
  EXPECT_EQ('q', kbd_eng_hu('q'));
  // Of the digits, 0 is in the table (it gives ö), while 5 passes through unchanged.
  EXPECT_EQ('5', kbd_eng_hu('5'));
}

}  // namespace
