// Tests of the class library's code pages and Hungarian collation: every
// Hungarian letter through each conversion, bytes without a mapping, the
// order of the alphabet, case mapping and the bounded formatting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavorinClassLib/CommonFiles/CodePage.h"

namespace {

// Every Hungarian letter with its narrow byte and its CWI-2 byte.
struct Letter {
  wchar_t uni;
  unsigned char narrow;
  unsigned char cwi;
};

// Holds the 18 accented vowels; plain letters are left out. The two byte values follow no common
// offset (á is E1 and A0, Á is C1 and 8F), so each is listed by hand.
const std::vector<Letter> kHungarianLetters = {
    {L'\u00E1', 0xE1, 0xA0}, {L'\u00C1', 0xC1, 0x8F}, {L'\u00E9', 0xE9, 0x82}, {L'\u00C9', 0xC9, 0x90},
    {L'\u00ED', 0xED, 0xA1}, {L'\u00CD', 0xCD, 0x8D}, {L'\u00F3', 0xF3, 0xA2}, {L'\u00D3', 0xD3, 0x95},
    {L'\u00F6', 0xF6, 0x94}, {L'\u00D6', 0xD6, 0x99}, {L'\u0151', 0xF5, 0x93}, {L'\u0150', 0xD5, 0xA7},
    {L'\u00FA', 0xFA, 0xA3}, {L'\u00DA', 0xDA, 0x97}, {L'\u00FC', 0xFC, 0x81}, {L'\u00DC', 0xDC, 0x9A},
    {L'\u0171', 0xFB, 0x96}, {L'\u0170', 0xDB, 0x98},
};

TEST(classlib_CodePage, EveryHungarianLetterUnicodeToNarrowAndBack) {
  for (const auto& l : kHungarianLetters) {
    SCOPED_TRACE(static_cast<int>(l.uni));
    wchar_t wide[2] = {l.uni, 0};
    // Filled with x so that the closing zero must come from the conversion. The returned pointer
    // stands on that zero, one past the single letter.
    char narrow[4] = {'x', 'x', 'x', 'x'};
    char* end = TvkConvUnicode2Win1250(narrow, wide, -1);
    EXPECT_EQ(end, narrow + 1);
    EXPECT_EQ(static_cast<unsigned char>(narrow[0]), l.narrow);
    EXPECT_EQ(narrow[1], '\0');
    wchar_t back[2] = {L'?', L'?'};
    // In this direction a count of 1 still adds a closing zero, so the target needs room for one
    // more character than the count. The opposite direction adds none when the count ends before
    // the text does.
    TvkConvWin12502Unicode(back, narrow, 1);
    EXPECT_EQ(back[0], l.uni);
    EXPECT_EQ(back[1], L'\0');
  }
}

TEST(classlib_CodePage, EveryHungarianLetterNarrowToCwiAndBack) {
  for (const auto& l : kHungarianLetters) {
    SCOPED_TRACE(static_cast<int>(l.narrow));
    char text[2] = {static_cast<char>(l.narrow), 0};
    TvkConvWin12502Cwi(text);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), l.cwi);
    // The way back is not exact for one letter pair: ő goes from F5 to 93 and returns as F4. The
    // conversion to Unicode reads F4 and F5 both as U+0151, so the letter itself survives.
    TvkConvCwi2Win1250(text);
    // CWI-2 keeps ő and Ő at the narrow page's older places F4 and D4.
    unsigned char expect = l.narrow == 0xF5 ? 0xF4 : l.narrow == 0xD5 ? 0xD4 : l.narrow;
    EXPECT_EQ(static_cast<unsigned char>(text[0]), expect);
  }
}

TEST(classlib_CodePage, UnicodeToNarrowSpecialCharacters) {
  struct Case {
    wchar_t in;
    unsigned char out;
  };
  // Typographic quotes and dashes fold to their ASCII forms, ä, ÿ and § keep their code as the
  // byte, and characters without a counterpart here become one space. The output therefore stays
  // one byte per character. The last row tries the highest Unicode code point, far outside any
  // byte range.
  const std::vector<Case> cases = {
      {L'\u201C', '"'},  {L'\u201D', '"'},  {L'\u201E', '"'},  {L'\u2018', '\''}, {L'\u2019', '\''},
      {L'\u201A', '\''}, {L'\u201B', '\''}, {L'\u2010', '-'},  {L'\u2013', '-'},  {L'\u2015', '-'},
      {L'\u0161', ' '},  {L'\u20AC', ' '},  {L'\u2016', ' '},  {L'\u00E4', 0xE4}, {L'\u00FF', 0xFF},
      {L'x', 'x'},       {L'\u00A7', 0xA7}, {static_cast<wchar_t>(0x10FFFF), ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.in));
    EXPECT_EQ(TvkUnicode2Win1250Char(c.in), c.out);
  }
  const wchar_t sample[] = L"\u0151\u0171\u201Ex\u201D";
  char out[8];
  TvkConvUnicode2Win1250(out, sample, -1);
  EXPECT_EQ(std::string(out), std::string("\xF5\xFB\x22x\x22"));
}

TEST(classlib_CodePage, UnicodeToNarrowCountsAndNulls) {
  const wchar_t text[] = L"abc";
  // The z filling shows exactly which bytes each call wrote; the calls below reuse this buffer in
  // order.
  char out[8] = "zzzzzzz";
  // n characters without the end: no zero is added.
  EXPECT_EQ(TvkConvUnicode2Win1250(out, text, 2), out + 2);
  // Read with a fixed length of 4, because the call wrote no zero after "ab". A caller that passes
  // a short count must end the text itself.
  EXPECT_EQ(std::string(out, 4), "abzz");
  // n beyond the text stops at the stored zero.
  EXPECT_EQ(TvkConvUnicode2Win1250(out, text, 10), out + 3);
  EXPECT_EQ(std::string(out), "abc");
  // n of 0 and n below -1 convert nothing.
  char keep[4] = "qqq";
  EXPECT_EQ(TvkConvUnicode2Win1250(keep, text, 0), keep);
  EXPECT_EQ(TvkConvUnicode2Win1250(keep, text, -5), keep);
  EXPECT_EQ(std::string(keep), "qqq");
  // A null source or target gives null back and no exception, unlike the string comparison, which
  // throws.
  EXPECT_EQ(TvkConvUnicode2Win1250(nullptr, text, -1), nullptr);
  EXPECT_EQ(TvkConvUnicode2Win1250(out, nullptr, -1), nullptr);
  EXPECT_EQ(TvkConvWin12502Unicode(nullptr, "a", -1), nullptr);
  wchar_t wide[4];
  EXPECT_EQ(TvkConvWin12502Unicode(wide, nullptr, -1), nullptr);
  EXPECT_EQ(TvkConvWin12502Cwi(nullptr), nullptr);
  EXPECT_EQ(TvkConvCwi2Win1250(nullptr), nullptr);
}

TEST(classlib_CodePage, NarrowToUnicodeTable) {
  struct Case {
    unsigned char in;
    wchar_t out;
  };
  // Several bytes share one letter: D4 and D5 are both Ő, F4 and F5 both ő, and F2 reads as ó.
  // Going to Unicode and back can thus change a byte, as F4 becomes U+0151 and then F5. The bytes
  // 80, A0 and FF keep their value as the code.
  const std::vector<Case> cases = {
      {0x85, 0xE0}, {0x93, 0xF4},  {0x9E, 0x17E}, {0xD4, 0x150}, {0xD5, 0x150}, {0xDB, 0x170},
      {0xF0, 0x111}, {0xF2, 0xF3}, {0xF4, 0x151}, {0xF5, 0x151}, {0xFB, 0x171}, {0x80, 0x80},
      {0xA0, 0xA0}, {0xFF, 0xFF},  {'A', L'A'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.in));
    char in[2] = {static_cast<char>(c.in), 0};
    wchar_t out[2];
    TvkConvWin12502Unicode(out, in, -1);
    EXPECT_EQ(out[0], c.out);
  }
  // An explicit count converts embedded zeros too and terminates after n.
  const char bytes[3] = {'a', 0, 'b'};
  wchar_t out[4] = {L'x', L'x', L'x', L'x'};
  TvkConvWin12502Unicode(out, bytes, 3);
  // The length 4 is given explicitly because the text holds a zero in the middle: three converted
  // characters and the added end.
  EXPECT_EQ(std::wstring(out, 4), std::wstring(L"a\0b\0", 4));
}

TEST(classlib_CodePage, CwiBytesWithoutPairStayTheSame) {
  // Bytes outside both pair lists map to themselves, zero never appears inside.
  for (int b = 1; b < 256; ++b) {
    char text[2] = {static_cast<char>(b), 0};
    TvkConvCwi2Win1250(text);
    EXPECT_NE(text[0], '\0') << b;
    TvkConvWin12502Cwi(text);
    EXPECT_NE(text[0], '\0') << b;
  }
  char plain[] = "Plain ASCII 123/";
  EXPECT_EQ(std::string(TvkConvWin12502Cwi(plain)), "Plain ASCII 123/");
  char cwiDash[] = "\xC4\xF5\xF6";  // CWI-2 line piece, paragraph, division sign
  // The same byte means different things on the two pages: F5 is § in CWI-2 but ő on the narrow
  // page. Converting a text that is already converted therefore garbles it.
  EXPECT_EQ(std::string(TvkConvCwi2Win1250(cwiDash)), "-\xA7\xF7");
}

TEST(classlib_CodePage, CharCompareWide) {
  struct Case {
    wchar_t a, b;
    int expect;
  };
  // Characters compare by weight first: z (35) comes before 0 (36), and "/" (46) before the space.
  // Two characters without a weight compare by code, so "!" precedes "#". Letters of equal weight,
  // such as ä and á or ß and s, give 0 although they differ, so 0 does not mean identical.
  const std::vector<Case> cases = {
      {L'a', L'B', -1},           {L'\u0150', L'\u0151', 0},  {L'\u00E9', L'f', -1},
      {L'z', L'0', -1},           {L'!', L'#', -1},           {L'a', L'!', -1},
      {L'A', L'a', 0},            {L'\u00E4', L'\u00E1', 0},  {L'\u00DF', L's', 0},
      {L'9', L'/', -1},           {L'/', L' ', -1},           {L'\u0161', L'\u017E', 1},  // ž weighs 382, š none
      {L'\u0172', L'/', 1},       // weighs its code point 370: after "/", before the unweighted
      {L'\u0172', L' ', -1},      {static_cast<wchar_t>(999), L' ', 1},
      {static_cast<wchar_t>(0x3E8), L'~', 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    EXPECT_EQ(TvkCharCompareW(c.a, c.b), c.expect);
    // Swapping the arguments must flip the sign, which a sort relies on; for equal weights 0 stays
    // 0.
    EXPECT_EQ(TvkCharCompareW(c.b, c.a), -c.expect);
  }
}

// The alphabet in order, each group given by both cases; consecutive groups
// must sort strictly, members of one group equal.
TEST(classlib_CodePage, HungarianAlphabetOrder) {
  // The position in this list plus one is the expected weight: Ő stands at index 20 and weighs 21.
  // Inserting a group shifts the weights expected of the groups after it. Accented vowels form
  // their own groups, so they sort after the whole plain letter and not merely as a tie-break.
  const std::vector<std::wstring> groups = {
      L"Aa", L"\u00C1\u00C4\u00E1\u00E4", L"Bb", L"Cc", L"Dd", L"Ee", L"\u00C9\u00E9", L"Ff", L"Gg",
      L"Hh", L"Ii", L"\u00CD\u00ED", L"Jj", L"Kk", L"Ll", L"Mm", L"Nn", L"Oo", L"\u00D3\u00F3",
      L"\u00D6\u00F6", L"\u0150\u0151", L"Pp", L"Qq", L"Rr", L"Ss\u00DF", L"Tt", L"Uu",
      L"\u00DA\u00FA", L"\u00DC\u00FC", L"\u0170\u0171", L"Vv", L"Ww", L"Xx", L"Yy", L"Zz",
      L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"/",
  };
  for (size_t g = 0; g < groups.size(); ++g) {
    for (wchar_t c : groups[g]) {
      EXPECT_EQ(TvkCharCompareW(c, groups[g][0]), 0) << g;
      EXPECT_EQ(TavorinUnicodeLexicalOrder[static_cast<unsigned>(c)], static_cast<int>(g) + 1) << g;
      // The last group has no successor to compare with.
      if (g + 1 < groups.size()) {
        EXPECT_EQ(TvkCharCompareW(c, groups[g + 1][0]), -1) << g;
      }
    }
  }
}

TEST(classlib_CodePage, NarrowWeightsOfAccentedLetters) {
  struct Case {
    unsigned char byte;
    int weight;
  };
  // Same weights as in the Unicode table, indexed by the byte. D4 and F4 weigh 21 like D5 and F5,
  // so either byte used for Ő and ő sorts alike, and F2 shares the 19 of ó. The 999 marks bytes
  // without a place in the alphabet and puts them after the weighted ones.
  const std::vector<Case> cases = {
      {0xC1, 2},  {0xC4, 2},  {0xE1, 2},  {0xE4, 2},  {0xC9, 7},  {0xE9, 7},  {0xCD, 12}, {0xED, 12},
      {0xD3, 19}, {0xF2, 19}, {0xF3, 19}, {0xD6, 20}, {0xF6, 20}, {0xD4, 21}, {0xD5, 21}, {0xF4, 21},
      {0xF5, 21}, {0xDF, 25}, {0xDA, 28}, {0xFA, 28}, {0xDC, 29}, {0xFC, 29}, {0xDB, 30}, {0xFB, 30},
      {'a', 1},   {'Z', 35},  {'0', 36},  {'9', 45},  {'/', 46},  {' ', 999}, {0xA7, 999},
  };
  for (const auto& c : cases) EXPECT_EQ(TavorinWin1250LexicalOrder[c.byte], c.weight) << int(c.byte);
}

TEST(classlib_CodePage, CharCompareNarrowUnweightedAsSignedBytes) {
  // Neither byte has a weight, so the codes decide, and as a signed byte 0x80 is -128, below the
  // 32 of the space. The lines with accented letters go by weight and are not affected by the
  // sign.
  EXPECT_EQ(TvkCharCompareA('\x80', ' '), -1);  // from 0x80 before the bytes below it
  EXPECT_EQ(TvkCharCompareA('!', '#'), -1);
  EXPECT_EQ(TvkCharCompareA('a', '\xE1'), -1);
  EXPECT_EQ(TvkCharCompareA('\xF5', 'p'), -1);  // ő before p
  EXPECT_EQ(TvkCharCompareA('\xF3', '\xF6'), -1);  // ó before ö
  EXPECT_EQ(TvkCharCompareA('z', '0'), -1);
}

TEST(classlib_CodePage, StringCompare) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int n;
    int expect;
  };
  // A count of -1 compares whole strings and 0 always gives equality. With a count of 2, "abd" and
  // "abc" are equal, because their difference lies beyond it. Yet "abc" against "ab" gives 1: the
  // second string ends right at the limit while the first goes on, so the longer one still sorts
  // later.
  const std::vector<Case> cases = {
      {L"abc", L"ab", 2, 1},         {L"Oz", L"\u0150z", -1, -1}, {L"", L"", 5, 0},
      {L"abc", L"xyz", 0, 0},        {L"ab", L"abc", -1, -1},     {L"ABC", L"abc", -1, 0},
      {L"abd", L"abc", 2, 0},        {L"\u00E1rv\u00EDz", L"arz", -1, 1},
      // No special two-letter consonants: "cs" is c then s.
      {L"csap", L"cz", -1, -1},      {L"cs", L"ct", -1, -1},      {L"cr", L"cs", -1, -1},
      {L"zs", L"z", -1, 1},          {L"ny", L"nz", -1, -1},      {L"1", L"a", -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(&c - &cases[0]));
    EXPECT_EQ(TvkStringCompareW(c.a, c.b, c.n), c.expect);
  }
  EXPECT_EQ(TvkStringCompareA("\xE1rv\xEDz", "arz", -1), 1);
  EXPECT_EQ(TvkStringCompareA("ABC", "abc", -1), 0);
  EXPECT_EQ(TvkStringCompareA("abc", "ab", 2), 1);
  EXPECT_THROW(TvkStringCompareW(nullptr, L"a", -1), std::exception);
  // Null is refused even with a count of 0, where no character would be compared.
  EXPECT_THROW(TvkStringCompareW(L"a", nullptr, 0), std::exception);
  EXPECT_THROW(TvkStringCompareA(nullptr, "a", -1), std::exception);
}

TEST(classlib_CodePage, CaseMapping) {
  std::wstring upper = L"\u00C1RV\u00CDZT\u0170R\u0150 T\u00DCK\u00D6RF\u00DAR\u00D3G\u00C9P";
  std::wstring lower = L"\u00E1rv\u00EDzt\u0171r\u0151 t\u00FCk\u00F6rf\u00FAr\u00F3g\u00E9p";
  // The mapping works in place, so this one copy is lowered and then raised again, and the second
  // check depends on the first call.
  std::wstring w = upper;
  EXPECT_EQ(std::wstring(TvkStringLowerW(&w[0])), lower);
  EXPECT_EQ(std::wstring(TvkStringUpperW(&w[0])), upper);
  // These mark the edges of the mapping. × and ÷ (D7 and F7), like ß and ÿ (DF and FF), lie 0x20
  // apart just as Á and á do, so a plain offset would turn one into the other. ĥ and Ĥ differ by 1
  // instead, while š is left alone in both directions.
  wchar_t special[] = L"\u00DF\u00D7\u00F7\u0100\u0125\u0161\u00FF";
  TvkStringUpperW(special);
  EXPECT_EQ(std::wstring(special), L"\u00DF\u00D7\u00F7\u0100\u0124\u0161\u00FF");
  TvkStringLowerW(special);
  EXPECT_EQ(std::wstring(special), L"\u00DF\u00D7\u00F7\u0101\u0125\u0161\u00FF");

  char narrow[] = "\xC1RV\xCDZ";
  EXPECT_EQ(std::string(TvkStringLowerA(narrow)), "\xE1rv\xEDz");
  EXPECT_EQ(std::string(TvkStringUpperA(narrow)), "\xC1RV\xCDZ");
  // The first three are already capitals or no letter at all; the last two drop by 0x20, from F5
  // to D5 and from FB to DB.
  char other[] = "\xD7\xD8\xDD\xF5\xFB";  // × Ø Ý stay; ő ű go up
  EXPECT_EQ(std::string(TvkStringUpperA(other)), "\xD7\xD8\xDD\xD5\xDB");
  EXPECT_EQ(TvkStringLowerW(nullptr), nullptr);
  EXPECT_EQ(TvkStringUpperA(nullptr), nullptr);
}

std::string formatA(int size, const char* fmt, int value, int* result) {
  // The buffer is larger than any size passed in, so a write past the limit lands on a # and can
  // be seen. The whole buffer is returned, hence the callers' c_str() to cut it at the zero.
  std::string buf(16, '#');
  *result = TvkPrintFormattedStringA(&buf[0], size, fmt, value);
  return buf;
}

TEST(classlib_CodePage, BoundedFormattingNarrow) {
  int r = 0;
  // Size counts the closing zero: with 4 there is room for "123" and the end. A cut output is
  // still terminated, and only the -1 tells that something is lost.
  std::string b = formatA(4, "%d", 12345, &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(std::string(b.c_str()), "123");
  EXPECT_EQ(b[4], '#');  // nothing past size
  b = formatA(6, "%d", 12345, &r);
  EXPECT_EQ(r, 5);
  EXPECT_EQ(std::string(b.c_str()), "12345");
  // Exactly size characters do not fit with the zero: a cut output.
  b = formatA(5, "%d", 12345, &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(std::string(b.c_str()), "1234");
  // An empty format returns 0 without touching the buffer, so not even a closing zero is written.
  // A caller that reads the buffer afterwards must have initialised it.
  b = formatA(4, "", 1, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(b, std::string(16, '#'));
  b = formatA(4, nullptr, 1, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(TvkPrintFormattedStringA(nullptr, 4, "%d", 1), -1);
  char one[1];
  EXPECT_EQ(TvkPrintFormattedStringA(one, 0, "%d", 1), -1);
  // With a size of 1 only the zero fits, so the result is an empty string and -1.
  EXPECT_EQ(TvkPrintFormattedStringA(one, 1, "%d", 1), -1);
  EXPECT_EQ(one[0], '\0');
}

TEST(classlib_CodePage, BoundedFormattingWide) {
  wchar_t buf[8];
  std::fill(buf, buf + 8, L'#');
  EXPECT_EQ(TvkPrintFormattedStringW(buf, 4, L"%d", 12345), -1);
  // The zero takes the last place within the size, index 3, and index 4 stays untouched.
  EXPECT_EQ(buf[3], L'\0');
  EXPECT_EQ(buf[4], L'#');
  EXPECT_EQ(TvkPrintFormattedStringW(buf, 8, L"%ls|%d", L"ab", 7), 4);
  EXPECT_EQ(std::wstring(buf), L"ab|7");
  EXPECT_EQ(TvkPrintFormattedStringW(buf, 8, L""), 0);
  // The earlier text is still there after the empty format, as in the narrow version.
  EXPECT_EQ(std::wstring(buf), L"ab|7");
  EXPECT_EQ(TvkPrintFormattedStringW(nullptr, 8, L"x"), -1);
}

}  // namespace
