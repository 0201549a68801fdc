// Tests of the engine code pages: CWI-2 <-> ANSI <-> Unicode round trips of
// the Hungarian letters, characters without a mapping, markup to wide text,
// the trailing-space trimmer and the file-name/link-code pair.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_codepage.h"

namespace {

struct Letter { unsigned char cwi, ansi; int uni; };

// The Hungarian letters and a few others as the three code pages hold them.
const Letter kLetters[] = {
    {0xA0, 0xE1, 0xE1},   {0x82, 0xE9, 0xE9},   {0xA1, 0xED, 0xED},
    {0xA2, 0xF3, 0xF3},   {0x94, 0xF6, 0xF6},   {0x93, 0xF4, 0x151},
    {0xA3, 0xFA, 0xFA},   {0x81, 0xFC, 0xFC},   {0x96, 0xFB, 0x171},
    {0x8F, 0xC1, 0xC1},   {0x90, 0xC9, 0xC9},   {0x8D, 0xCD, 0xCD},
    {0x95, 0xD3, 0xD3},   {0x99, 0xD6, 0xD6},   {0xA7, 0xD4, 0x150},
    {0x97, 0xDA, 0xDA},   {0x9A, 0xDC, 0xDC},   {0x98, 0xDB, 0x170},
    {0x15, 0xA7, 0xA7},   {0xF8, 0xB0, 0xB0},   {0xE1, 0xDF, 0xDF},
};

std::string one(unsigned char c) { return std::string(1, (char)c); }

TEST(CodepageConvert, HungarianLettersRoundTripThroughAllThree) {
  for (const Letter& l : kLetters) {
    std::string s = one(l.cwi);
    xl_convert_cwi2ansi(&s[0]);
    EXPECT_EQ(l.ansi, (unsigned char)s[0]) << std::hex << (int)l.cwi;
    int wide[2];
    xl_convert_ansi2unicode(&s[0], wide, -1);
    EXPECT_EQ(l.uni, wide[0]) << std::hex << (int)l.cwi;
    EXPECT_EQ(0, wide[1]);
    char back[2];
    ASSERT_EQ(back, xl_convert_unicode2ansi(wide, back, 0));
    xl_convert_ansi2cwi(back);
    EXPECT_EQ(l.cwi, (unsigned char)back[0]) << std::hex << (int)l.cwi;
  }
}

// The engine's two CWI-2 tables as they were written out in full before they
// became the class library's tables with the engine's own bytes on top: every
// byte must convert as it did.
TEST(CodepageConvert, CwiTablesAreTheFormerOnesByteForByte) {
  struct Pair { unsigned char from, to; };
  const Pair kCwiToAnsi[] = {
      {0x13, 0x9A}, {0x15, 0xA7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x84, 0xE4},
      {0x87, 0xE7}, {0x8D, 0xCD}, {0x8E, 0xC4}, {0x8F, 0xC1}, {0x90, 0xC9},
      {0x93, 0xF4}, {0x94, 0xF6}, {0x95, 0xD3}, {0x96, 0xFB}, {0x97, 0xDA},
      {0x98, 0xDB}, {0x99, 0xD6}, {0x9A, 0xDC}, {0x9C, 0xA3}, {0x9D, 0xA5},
      {0xA0, 0xE1}, {0xA1, 0xED}, {0xA2, 0xF3}, {0xA3, 0xFA}, {0xA4, 0xF1},
      {0xA5, 0xD1}, {0xA7, 0xD4}, {0xAE, 0xAB}, {0xAF, 0xBB}, {0xC4, 0x2D},
      {0xE1, 0xDF}, {0xE6, 0xB5}, {0xF1, 0xB1}, {0xF4, 0x93}, {0xF5, 0xA7},
      {0xF6, 0xF7}, {0xF8, 0xB0}, {0xF9, 0x95}, {0xFF, 0x93}};
  const Pair kAnsiToCwi[] = {
      {0x84, 0x22}, {0x87, 0xE7}, {0x93, 0x22}, {0x96, 0x2D}, {0x9F, 0x98},
      {0xA3, 0x9C}, {0xA5, 0x9D}, {0xA7, 0x15}, {0xAB, 0xAE}, {0xB0, 0xF8},
      {0xB1, 0xF1}, {0xB5, 0xE6}, {0xBA, 0xA7}, {0xBB, 0xAF}, {0xC1, 0x8F},
      {0xC4, 0x8E}, {0xC5, 0x8F}, {0xC9, 0x90}, {0xCD, 0x8D}, {0xD1, 0xA5},
      {0xD3, 0x95}, {0xD4, 0xA7}, {0xD5, 0xA7}, {0xD6, 0x99}, {0xDA, 0x97},
      {0xDB, 0x98}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE1, 0xA0}, {0xE4, 0x84},
      {0xE9, 0x82}, {0xEC, 0x8D}, {0xED, 0xA1}, {0xF1, 0xA4}, {0xF2, 0x95},
      {0xF3, 0xA2}, {0xF4, 0x93}, {0xF5, 0x93}, {0xF6, 0x94}, {0xF7, 0xF6},
      {0xF9, 0x97}, {0xFA, 0xA3}, {0xFB, 0x96}, {0xFC, 0x81}, {0xFF, 0x98}};
  unsigned char c2a[256], a2c[256];
  for (int i = 0; i < 256; i++) c2a[i] = a2c[i] = (unsigned char)i;
  for (const Pair& p : kCwiToAnsi) c2a[p.from] = p.to;
  for (const Pair& p : kAnsiToCwi) a2c[p.from] = p.to;
  for (int i = 1; i < 256; i++) {
    std::string s = one((unsigned char)i);
    xl_convert_cwi2ansi(&s[0]);
    EXPECT_EQ(c2a[i], (unsigned char)s[0]) << "CWI-2 " << std::hex << i;
    s = one((unsigned char)i);
    xl_convert_ansi2cwi(&s[0]);
    EXPECT_EQ(a2c[i], (unsigned char)s[0]) << "ANSI " << std::hex << i;
  }
}

TEST(CodepageConvert, AsciiIsUnchangedEverywhere) {
  std::string s;
  for (int c = 0x20; c < 0x7F; c++) s += (char)c;
  std::string t = s;
  xl_convert_cwi2ansi(&t[0]);
  EXPECT_EQ(s, t);
  xl_convert_ansi2cwi(&t[0]);
  EXPECT_EQ(s, t);
  std::vector<int> w(s.size() + 1);
  xl_convert_ansi2unicode(&t[0], w.data(), -1);
  for (size_t i = 0; i < s.size(); i++) EXPECT_EQ((int)(unsigned char)s[i], w[i]);
}

TEST(CodepageConvert, OneWayMappings) {
  struct Case { const char* what; unsigned char in, out; bool to_ansi; };
  const Case cases[] = {
      {"Windows left double quote becomes a plain quote", 0x93, '"', false},
      {"low double quote", 0x84, '"', false},
      {"en dash", 0x96, '-', false},
      {"o with tilde stands for CWI-2 long o", 0xF5, 0x93, false},
      {"O with tilde stands for CWI-2 long O", 0xD5, 0xA7, false},
      {"line-drawing dash", 0xC4, '-', true},
      {"CWI-2 0xFF", 0xFF, 0x93, true},
      {"CWI-2 long o to o circumflex", 0x93, 0xF4, true},
  };
  for (const Case& c : cases) {
    std::string s = one(c.in);
    if (c.to_ansi) xl_convert_cwi2ansi(&s[0]); else xl_convert_ansi2cwi(&s[0]);
    EXPECT_EQ(c.out, (unsigned char)s[0]) << c.what;
  }
}

TEST(CodepageConvert, UnicodeToAnsiTable) {
  struct Case { int cp; unsigned char ansi; };
  const Case cases[] = {
      {0x151, 0xF5}, {0x171, 0xFB}, {0x150, 0xD5}, {0x170, 0xDB}, {0xF3, 0xF3},
      {0x201C, '"'}, {0x201D, '"'}, {0x201E, '"'},
      {0x2018, '\''}, {0x201B, '\''}, {0x2010, '-'}, {0x2013, '-'}, {0x2015, '-'},
      {0xE9, 0xE9}, {0xFF, 0xFF}, {'A', 'A'},
      // No mapping: a space.
      {0x20AC, ' '}, {0x100, ' '}, {0x2016, ' '}, {0x10FFFF, ' '}, {-5, ' '},
  };
  for (const Case& c : cases) {
    int w[2] = {c.cp, 0};
    char out[2] = {1, 1};
    xl_convert_unicode2ansi(w, out, 0);
    EXPECT_EQ(c.ansi, (unsigned char)out[0]) << std::hex << c.cp;
    EXPECT_EQ(0, out[1]);
  }
  char out[4];
  int w[1] = {0};
  EXPECT_EQ(nullptr, xl_convert_unicode2ansi(nullptr, out, 0));
  EXPECT_EQ(nullptr, xl_convert_unicode2ansi(w, nullptr, 0));
}

TEST(CodepageConvert, AnsiToUnicodeSpecialBytesAndLength) {
  struct Case { unsigned char ansi; int cp; };
  const Case cases[] = {{0x85, 0xE0}, {0x93, 0xF4}, {0x9E, 0x17E}, {0xD4, 0x150},
                        {0xD5, 0x150}, {0xDB, 0x170}, {0xF0, 0x111}, {0xF2, 0xF3},
                        {0xF4, 0x151}, {0xF5, 0x151}, {0xFB, 0x171}, {0xA7, 0xA7}};
  for (const Case& c : cases) {
    std::string s = one(c.ansi);
    int w[2];
    xl_convert_ansi2unicode(&s[0], w, 1);
    EXPECT_EQ(c.cp, w[0]) << std::hex << (int)c.ansi;
  }
  // A length converts that many bytes and the one after them.
  char text[] = "abcd";
  int w[3] = {-1, -1, -1};
  xl_convert_ansi2unicode(text, w, 2);
  EXPECT_EQ('a', w[0]);
  EXPECT_EQ('b', w[1]);
  EXPECT_EQ('c', w[2]);
  EXPECT_EQ(nullptr, xl_convert_ansi2unicode(nullptr, w, -1));
}

TEST(CodepageConvert, MarkupToWide) {
  struct Case { std::string markup; std::vector<int> wide; };
  const Case cases[] = {
      {"a@#Y337~b", {'a', 0x151, 'b'}},
      {"@#Y8364~", {0x20AC}},
      {"a@#Y337", {'a', 0x151}},                 // unclosed: dropped to the end
      {"a@#Y337xyz~b", {'a', 0x151, 'b'}},       // rest of the field dropped
      {"a@#Y~b", {'a', 'b'}},                    // no number: no character
      {"x@#Y99999999999~y", {'x', 0xFFFD, 'y'}}, // beyond Unicode
      {"\x93r@G1~", {0x151, 'r', '@', 'G', '1', '~'}},  // other fields stay
      {"", {}},
  };
  for (const Case& c : cases) {
    std::string m = c.markup;
    std::vector<int> out(m.size() + 1, -1);
    ASSERT_EQ(out.data(), xl_convert_bori2unicode(&m[0], out.data()));
    std::vector<int> want = c.wide;
    want.push_back(0);
    out.resize(want.size());
    EXPECT_EQ(want, out) << c.markup;
  }
}

TEST(CodepageConvert, MarkupToWideTakesAtMost63999Bytes) {
  std::string m(70000, 'x');
  std::vector<int> out(m.size() + 1, -1);
  xl_convert_bori2unicode(&m[0], out.data());
  EXPECT_EQ('x', out[63998]);
  EXPECT_EQ(0, out[63999]);
  EXPECT_EQ(-1, out[64000]);
}

TEST(CodepageConvert, TrailingSpaces) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {{"   ", ""}, {"ab  ", "ab"}, {" a b ", " a b"}, {"", ""}, {"x", "x"}};
  for (const Case& c : cases) {
    std::string s = c.in;
    EXPECT_STREQ(c.out, xl_remspaces(&s[0]));
  }
}

TEST(CodepageConvert, FileNameAndLinkCodeAreInverse) {
  const char* names[] = {"998T0012.TV", "998X0012.TV", "A05W0001.KR",
                         "2004lw.htm", "a_b-c.PDF", "990E0123.TVE"};
  for (const char* n : names) {
    std::string name = n;
    std::vector<char> code(name.size() + 1), back(name.size() + 1);
    int count = xl_fname2kerhiv(&name[0], code.data());
    EXPECT_EQ((int)name.size(), count) << n;
    // A link code is recognised by its 'w' and must not hold markup characters.
    std::string c = code.data();
    EXPECT_NE(std::string::npos, c.find('w')) << c;
    EXPECT_EQ(std::string::npos, c.find_first_of(" @~#")) << c;
    EXPECT_EQ(count, xl_kerhiv2fname(code.data(), back.data()));
    EXPECT_EQ(name, back.data());
  }
}

TEST(CodepageConvert, FileNameSpacesAreDropped) {
  char name[] = "998T 0012 .TV";
  char code[sizeof name], back[sizeof name];
  int n = xl_fname2kerhiv(name, code);
  EXPECT_EQ((int)strlen(name) - 2, n);
  EXPECT_EQ(n, (int)strlen(code));
  xl_kerhiv2fname(code, back);
  EXPECT_STREQ("998T0012.TV", back);
}

}  // namespace
