// Tests of the class library's wildcard matcher: every pattern element, sets
// with Hungarian ranges, escapes, empty pattern and word, exact patterns,
// null arguments, repeated use, and patterns that would take exponential
// time with plain backtracking.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TavorinClassLib/CommonFiles/StringMatch.h"
#include "TavorinClassLib/CommonFiles/TvkException.h"

namespace {

// One row of the wide-character tables: the word has to match the pattern as a whole, not just in
// part.
struct Case {
  const wchar_t* pattern;
  const wchar_t* word;
  bool match;
};

// The rows fix what each element takes: '*' any run, even none, '+' at least one character, '?'
// and '.' exactly one. In "a*c" against "abcbc" the star must go past the first 'c' and take
// "bcb". As '.' is a wildcard, "x.y" also matches "xzy".
TEST(classlib_Wildcard, PatternElements) {
  const std::vector<Case> cases = {
      {L"*", L"", true},          {L"*", L"abc", true},       {L"+", L"", false},
      {L"+", L"a", true},         {L"?", L"", false},         {L"?", L"a", true},
      {L"?", L"ab", false},       {L".", L"x", true},         {L"a+c", L"abc", true},
      {L"a+c", L"abbbc", true},   {L"a+c", L"ac", false},     {L"a*c", L"ac", true},
      {L"a*c", L"abcbc", true},   {L"a*c", L"abcb", false},   {L"*a", L"bba", true},
      {L"**a**", L"a", true},     {L"a*", L"a", true},        {L"a+", L"a", false},
      {L"?*?", L"ab", true},      {L"?*?", L"a", false},      {L"*?", L"", false},
      {L"a?c*", L"abc", true},    {L"*b*d", L"abcd", true},   {L"*b*d", L"abcde", false},
      {L"+*+", L"ab", true},      {L"+*+", L"a", false},      {L"x.y", L"x.y", true},
      {L"x.y", L"xzy", true},     {L"*.*", L"ab", true},
  };
  for (const auto& c : cases) {
    TavorinStringMatchW m(c.pattern);
    EXPECT_EQ(m.IsMatching(c.word), c.match) << c.pattern << " ~ " << c.word;
  }
}

// A backslash makes the next character literal; as the last character of the pattern it stands for
// itself. Inside a set it is an ordinary member, so "[\]" matches a backslash.
TEST(classlib_Wildcard, EscapesAndSets) {
  // Ranges disregard case and accents, so [a-c] takes both 'C' and an accented 'a'. A range needs
  // ascending ends: [z-a] is just the three members 'z', '-' and 'a', and [a-a] also takes '-'. A
  // ']' right after '[' or '[!' is a member, and a set without its closing bracket runs to the end
  // of the pattern.
  const std::vector<Case> cases = {
      {L"*\\?", L"ab?", true},      {L"*\\?", L"ab", false},     {L"\\*", L"*", true},
      {L"\\*", L"x", false},        {L"\\*", L"", false},        {L"a\\\\b", L"a\\b", true},
      {L"ab\\", L"ab\\", true},     {L"ab\\", L"abc", false},    {L"*\\[", L"x[", true},
      {L"[a-c]x", L"\u00C1x", true}, {L"[a-c]x", L"bx", true},    {L"[a-c]x", L"dx", false},
      {L"[a-c]x", L"\u00E4x", true}, {L"[a-c]x", L"Cx", true},    {L"[!a-c]x", L"dx", true},
      {L"[!a-c]x", L"ax", false},   {L"[]a]", L"]", true},       {L"[]a]", L"a", true},
      {L"[]a]", L"b", false},       {L"[z-a]", L"z", true},      {L"[z-a]", L"-", true},
      {L"[z-a]", L"a", true},       {L"[z-a]", L"m", false},     {L"[a-a]", L"-", true},
      {L"[a-]", L"-", true},        {L"[a-]", L"b", false},      {L"[-a]", L"-", true},
      {L"[ab", L"b", true},         {L"[ab", L"c", false},       {L"[\\]", L"\\", true},
      {L"[o-p]", L"\u0151", true},  {L"[o-p]", L"\u0150", true}, {L"[u-v]", L"\u0171", true},
      {L"[!x]", L"", false},        {L"[x]", L"", false},        {L"*[0-9]", L"abc7", true},
      {L"*[0-9]", L"abc", false},   {L"[!]", L"a", true},       {L"[!]", L"]", false},
  };
  for (const auto& c : cases) {
    TavorinStringMatchW m(c.pattern);
    EXPECT_EQ(m.IsMatching(c.word), c.match) << c.pattern << " ~ " << c.word;
  }
}

TEST(classlib_Wildcard, ExactPatternsAndHungarianWords) {
  TavorinStringMatchW prefix(L"szer*");
  EXPECT_FALSE(prefix.IsExact());
  EXPECT_TRUE(prefix.IsMatching(L"szerz\u0151d\u00E9s"));
  // Outside a set letters are compared with their case, unlike in ranges.
  EXPECT_FALSE(prefix.IsMatching(L"Szerz\u0151d\u00E9s"));
  TavorinStringMatchW exact(L"Szerz\u0151d\u00E9s");
  EXPECT_TRUE(exact.IsExact());
  EXPECT_FALSE(exact.IsMatching(L"szerz\u0151d\u00E9s"));
  EXPECT_TRUE(exact.IsMatching(L"Szerz\u0151d\u00E9s"));
  TavorinStringMatchW empty(L"");
  EXPECT_TRUE(empty.IsMatching(L""));
  EXPECT_FALSE(empty.IsMatching(L"a"));
  // The same matcher answers the same again.
  TavorinStringMatchW again(L"a*[b-c]?");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(again.IsMatching(L"axxbz"));
    EXPECT_FALSE(again.IsMatching(L"axxdz"));
  }
  // A new pattern must also renew the exactness: the old one had wildcards, this one has none.
  again.SetPattern(L"x");
  EXPECT_TRUE(again.IsExact());
  EXPECT_TRUE(again.IsMatching(L"x"));
}

TEST(classlib_Wildcard, WildAndPatternTests) {
  // A lone ']' counts as wild, which is why "ab]" is a pattern below. '!' and '-' have a meaning
  // only within sets and do not count.
  for (wchar_t c : std::wstring(L"*+.?[\\]")) EXPECT_TRUE(TavorinStringMatchW::IsWild(c)) << c;
  for (wchar_t c : std::wstring(L"a!-^{}()$ \u0151")) EXPECT_FALSE(TavorinStringMatchW::IsWild(c)) << c;
  EXPECT_TRUE(TavorinStringMatchW::IsPattern(L"ab]"));
  EXPECT_FALSE(TavorinStringMatchW::IsPattern(L"ab-!"));
  EXPECT_FALSE(TavorinStringMatchW::IsPattern(L""));
}

TEST(classlib_Wildcard, NullArgumentsThrow) {
  struct Throwing {
    const char* message;
    // The calls are stored, not made, while the table is built, so each one throws inside the try
    // block below.
    std::function<void()> call;
  };
  TavorinStringMatchW m(L"a*");
  // Constructing with a null pattern does not throw; the exception comes at the first match.
  TavorinStringMatchW nullPattern(nullptr);
  // PassSet takes the address of the word pointer, so there are two nulls to test: no address, and
  // an address holding a null word.
  const wchar_t* nullWord = nullptr;
  const std::vector<Throwing> cases = {
      {"ERROR: null parameter for string match!", [&] { m.IsMatching(nullptr); }},
      {"ERROR: null parameter for string match!", [&] { nullPattern.IsMatching(L"a"); }},
      {"ERROR: null parameter for pattern test!", [&] { TavorinStringMatchW::IsPattern(nullptr); }},
      {"ERROR: null parameter for passing set!", [&] { m.PassSet(nullptr); }},
      {"ERROR: null parameter for passing set!", [&] { m.PassSet(&nullWord); }},
      {"ERROR: null parameter for passing stars!", [&] { m.PassStars(nullptr); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no throw: " << c.message;
    } catch (const TvkException& e) {
      EXPECT_STREQ(e.what(), c.message);
      // These throws carry only a message, so the code, who and where show the exception's
      // defaults.
      EXPECT_EQ(e.code(), -1);
      EXPECT_STREQ(e.who(), "unknown");
      EXPECT_STREQ(e.where(), "undefined");
    }
  }
}

TEST(classlib_Wildcard, StepsMoveTheWord) {
  TavorinStringMatchW set(L"[a-c]");
  const wchar_t* word = L"bz";
  // The step functions move the caller's pointer past what they matched: here 'b' is used up and
  // "z" remains.
  EXPECT_TRUE(set.PassSet(&word));
  EXPECT_EQ(std::wstring(word), L"z");
  TavorinStringMatchW stars(L"*z");
  const wchar_t* w2 = L"abz";
  // PassStars goes on to match what follows the star: the star takes "ab", then 'z' matches, and
  // the word is at its end.
  EXPECT_TRUE(stars.PassStars(&w2));
  EXPECT_EQ(*w2, L'\0');
  TavorinStringMatchW fails(L"ab");
  const wchar_t* w3 = L"ax";
  // The 'a' agrees and the 'b' does not, so the failure comes midway through the word.
  EXPECT_FALSE(fails.PassMatch(&w3));
  EXPECT_EQ(std::wstring(w3), L"ax");  // the word stays on failure
  EXPECT_FALSE(fails.PassMatch(&w3));  // and so does the pattern position
}

TEST(classlib_Wildcard, ManyStarsDoNotBacktrackEndlessly) {
  // With plain backtracking these take about n^k steps; they must finish at once.
  std::wstring word(3000, L'a');
  // There is no 'b' in the word, so each way of sharing out the letters among the stars fails, the
  // worst case for backtracking. No time is measured: a slow matcher shows as a test that does not
  // end.
  TavorinStringMatchW m(L"*a*a*a*a*a*a*a*a*a*a*b");
  EXPECT_FALSE(m.IsMatching(word.c_str()));
  TavorinStringMatchW plus(L"+a+a+a+a+a+a+a+a+b+");
  EXPECT_FALSE(plus.IsMatching(word.c_str()));
  TavorinStringMatchW setStars(L"*[a-b]*[a-b]*[a-b]*[a-b]*[a-b]*c");
  EXPECT_FALSE(setStars.IsMatching(word.c_str()));
  // With a 'b' at the end the same matcher, after its failure, must now succeed.
  word.back() = L'b';
  EXPECT_TRUE(m.IsMatching(word.c_str()));
}

TEST(classlib_Wildcard, NarrowMatcher) {
  struct NarrowCase {
    const char* pattern;
    const char* word;
    bool match;
  };
  const std::vector<NarrowCase> cases = {
      {"szer*", "szerz\xF5" "d\xE9s", true}, {"[a-c]x", "\xC1x", true}, {"[!a-c]x", "dx", true},
      {"a+c", "ac", false},                 {"*\\?", "ab?", true},      {"[o-p]", "\xF5", true},
      {"exact", "exact", true},             {"exact", "Exact", false},
  };
  for (const auto& c : cases) {
    TavorinStringMatchA m(c.pattern);
    EXPECT_EQ(m.IsMatching(c.word), c.match) << c.pattern << " ~ " << c.word;
  }
}

}  // namespace
