// Tests of the class library's strings: buffers, trimming, searching, edits
// at and beyond the ends, comparison, formatting and its estimate,
// tokenising, the built-in texts, the marker formatter, conversion between
// the widths (independent of the machine's locale), the date-time value and
// the locks.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdarg>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TavorinClassLib/CommonFiles/CriticalSection.h"
#include "TavorinClassLib/CommonFiles/OleDateTime.h"
#include "TavorinClassLib/CommonFiles/Strings.h"

namespace {

// Takes over the list: each string is copied out by value and deleted, then the list itself, so a
// test can compare plain vectors and leak nothing. A null list also gives an empty vector, so a
// test that must tell null from an empty list has to look at the pointer itself.
std::vector<std::string> listOf(CStringAList* list) {
  std::vector<std::string> out;
  if (!list) return out;
  for (CStringA* s : *list) {
    out.push_back(*s);
    delete s;
  }
  delete list;
  return out;
}

// The wide counterpart, chosen by the type of the list, with the same ownership and the same
// answer for null.
std::vector<std::wstring> listOf(CStringWList* list) {
  std::vector<std::wstring> out;
  if (!list) return out;
  for (CStringW* s : *list) {
    out.push_back(*s);
    delete s;
  }
  delete list;
  return out;
}

// EstimateBuffer takes a va_list, so this wrapper builds one from ordinary arguments. The list is
// used for a single call, because its state is indeterminate once the callee has read from it.
int estimateA(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = CStringA::EstimateBuffer(fmt, args);
  va_end(args);
  return n;
}

int estimateW(const wchar_t* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = CStringW::EstimateBuffer(fmt, args);
  va_end(args);
  return n;
}

// GetBuffer(n) hands out a separate writable copy of the first n characters, and the string
// changes only at ReleaseBuffer. A release length of -1 measures up to the zero in the buffer; any
// other length is taken as given.
TEST(classlib_Strings, GetBufferAndReleaseBuffer) {
  CStringA s("abcdef");
  char* b = s.GetBuffer(3);
  EXPECT_STREQ(b, "abc");
  EXPECT_EQ(s, "abcdef");  // unchanged until released
  b[0] = 'X';
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s, "Xbc");

  // The string is "Xbc" here and strcpy overwrites just those three places, with a, b and a zero.
  // The explicit length 5 also takes places 3 and 4, so GetBuffer must have zeroed the buffer
  // beyond the copied text.
  b = s.GetBuffer(10);
  std::strcpy(b, "ab");
  s.ReleaseBuffer(5);
  EXPECT_EQ(s, std::string("ab\0\0\0", 5));

  // No buffer out: only the resize.
  CStringA t("hello");
  // With no buffer out, 2 cuts "hello" to "he", while -1 has nothing to measure and leaves the
  // text alone.
  t.ReleaseBuffer(2);
  EXPECT_EQ(t, "he");
  t.ReleaseBuffer(-1);
  EXPECT_EQ(t, "he");

  // A buffer overwritten up to its very end is still read within its bounds.
  CStringA u("xy");
  b = u.GetBuffer(2);
  b[0] = 'p';
  b[1] = 'q';
  // Index 2 held the only zero of a two-character buffer, so the measuring release has to stop at
  // the requested size: the result is "pq", not "pqr" plus whatever follows.
  b[2] = 'r';  // over the terminating zero
  u.ReleaseBuffer(-1);
  EXPECT_EQ(u, "pq");

  // A negative size hands out an empty buffer; a second GetBuffer frees the first.
  CStringA v("abc");
  EXPECT_STREQ(v.GetBuffer(-4), "");
  EXPECT_STREQ(v.GetBuffer(2), "ab");
  v.ReleaseBuffer(-1);
  EXPECT_EQ(v, "ab");

  CStringW w(L"\u0151rz\u0151");
  // Sizes count characters, not bytes: 2 gives the first two wide characters.
  wchar_t* wb = w.GetBuffer(2);
  EXPECT_EQ(std::wstring(wb), L"\u0151r");
  wb[1] = L'x';
  w.ReleaseBuffer(-1);
  EXPECT_EQ(w, L"\u0151x");
}

TEST(classlib_Strings, CopyCarriesTextNotBuffer) {
  CStringA a("abc");
  char* b = a.GetBuffer(3);
  // Both the copy constructor and the assignment run while a buffer is out. They must take the
  // string's own text, so the later write of Z reaches only the object that handed the buffer out.
  CStringA copy(a);
  CStringA assigned;
  assigned = a;
  b[0] = 'Z';
  copy.ReleaseBuffer(-1);  // the copy has no buffer: nothing changes
  EXPECT_EQ(copy, "abc");
  a.ReleaseBuffer(-1);
  EXPECT_EQ(a, "Zbc");
  EXPECT_EQ(assigned, "abc");
  CStringA moved(std::move(copy));
  EXPECT_EQ(moved, "abc");
  // Destruction with a buffer out frees it (checked by the leak sanitizer).
  CStringA leak("xyz");
  // The missing ReleaseBuffer is intended: the destructor has to free the 100-character buffer.
  leak.GetBuffer(100);
}

// A null set stands for white space. Input and expected output are std::string with explicit
// lengths where needed, because a plain literal would lose everything after an embedded zero.
TEST(classlib_Strings, Trimming) {
  struct Case {
    std::string in;
    const char* set;
    bool right;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"x \t\r\n", nullptr, true, "x"},
      {" \t x y ", nullptr, false, "x y "},
      {"abcxx", "x", true, "abc"},
      {"xyxab", "xy", false, "ab"},
      {"", nullptr, true, ""},
      {"   ", nullptr, false, ""},
      {std::string("ab\0", 3), "q", true, "ab"},         // a trailing zero counts as a member
      {std::string("\0 ab", 4), nullptr, false, std::string("\0 ab", 4)},  // left scan stops at zero
  };
  for (const auto& c : cases) {
    CStringA s(c.in);
    if (c.right)
      s.TrimRight(c.set);
    else
      s.TrimLeft(c.set);
    // The element is a reference into the vector, so the address difference is its row number,
    // printed on failure.
    EXPECT_EQ(std::string(s), c.out) << (&c - &cases[0]);
  }
  CStringA s("xxy");
  // The calls return the trimmed string, which is what lets the wide case below chain left and
  // right trimming.
  EXPECT_EQ(s.TrimLeft('x'), "y");
  CStringA r("yxx");
  EXPECT_EQ(r.TrimRight('x'), "y");
  CStringW w(L"  \u0151 ");
  EXPECT_EQ(w.TrimLeft().TrimRight(), L"\u0151");
}

TEST(classlib_Strings, Searching) {
  CStringA s("abcabc");
  // A start at the length (6), beyond it or below zero finds nothing and does not throw, unlike
  // Mid, Insert and Delete.
  EXPECT_EQ(s.Find('c'), 2);
  EXPECT_EQ(s.Find('c', 3), 5);
  EXPECT_EQ(s.Find('c', 6), -1);
  EXPECT_EQ(s.Find('c', 100), -1);
  EXPECT_EQ(s.Find('c', -3), -1);
  EXPECT_EQ(s.Find("ca"), 2);
  // "bc" stands at 1 and 4; starting at 2 skips the first, and the answer is still counted from
  // the beginning of the string.
  EXPECT_EQ(s.Find("bc", 2), 4);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
  // FindOneOf gives the first place in the string that holds a member of the set, whatever the
  // order of the set: x is absent and c is first met at 2.
  EXPECT_EQ(s.FindOneOf("xc"), 2);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);
  EXPECT_EQ(s.ReverseFind('a'), 3);
  EXPECT_EQ(s.ReverseFind('q'), -1);
  EXPECT_EQ(s.SpanExcluding("c"), "ab");
  EXPECT_EQ(s.SpanExcluding("q"), "abcabc");
  // SpanIncluding takes the leading run of members: a and b belong to the set and c ends the run.
  // With the set "c" the first character already fails, so the result is empty.
  EXPECT_EQ(s.SpanIncluding("ba"), "ab");
  EXPECT_EQ(s.SpanIncluding("c"), "");
  CStringW w(L"\u00E1rv\u00EDz");
  EXPECT_EQ(w.Find(L'\u00ED'), 3);
  EXPECT_EQ(w.FindOneOf(L"zv"), 2);
}

// A count of -1 means up to the end and too large a count is cut to what is left. A start equal to
// the length, 6, gives an empty string, while 7 and -1 throw.
TEST(classlib_Strings, MidEdges) {
  CStringA s("abcdef");
  struct Case {
    int pos, n;
    const char* out;  // null: throws
  };
  const std::vector<Case> cases = {
      {0, 3, "abc"}, {2, -1, "cdef"}, {4, 10, "ef"}, {6, 2, ""}, {7, 2, nullptr}, {-1, 2, nullptr}, {0, 0, ""},
  };
  for (const auto& c : cases) {
    if (c.out) {
      EXPECT_EQ(s.Mid(c.pos, c.n), c.out) << c.pos;
    } else {
      // A try block instead of EXPECT_THROW, because the whole message is part of the expected
      // behaviour and not only the exception type.
      try {
        s.Mid(c.pos, c.n);
        ADD_FAILURE() << "no throw at " << c.pos;
      } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "basic_string::substr");
      }
    }
  }
  EXPECT_EQ(s, "abcdef");
  EXPECT_THROW(CStringW(L"ab").Mid(3), std::out_of_range);
}

// Replacement runs left to right without overlap and does not look again at inserted text: "aXa"
// with a to aa gives two replacements and "aaXaa", not an endless growth. An empty or null old
// text replaces nothing; a null new text deletes the matches.
TEST(classlib_Strings, ReplaceInsertDeleteRemove) {
  struct Case {
    const char* in;
    const char* oldText;
    const char* newText;
    int count;
    const char* out;
  };
  const std::vector<Case> cases = {
      {"aXa", "a", "aa", 2, "aaXaa"},  {"abcabc", "bc", "", 2, "aa"},    {"abc", "", "x", 0, "abc"},
      {"abc", nullptr, "x", 0, "abc"}, {"abc", "b", nullptr, 1, "ac"},    {"aaaa", "aa", "b", 2, "bb"},
      {"", "a", "b", 0, ""},
  };
  for (const auto& c : cases) {
    CStringA s(c.in);
    EXPECT_EQ(s.Replace(c.oldText, c.newText), c.count) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
  CStringA chars("banana");
  EXPECT_EQ(chars.Replace('a', 'o'), 3);
  EXPECT_EQ(chars, "bonono");

  CStringA s("abc");
  // Insert returns the new length. Position 3 equals the length of "abc" and appends; putting "xy"
  // in front then makes 6.
  EXPECT_EQ(s.Insert(3, 'd'), 4);
  EXPECT_EQ(s.Insert(0, "xy"), 6);
  EXPECT_EQ(s, "xyabcd");
  // One past the length and a negative position both throw, but with different messages, so each
  // is checked on its own. The string must come out of both unchanged.
  try {
    s.Insert(7, 'q');
    ADD_FAILURE();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "basic_string::_M_check");
  }
  try {
    s.Insert(-1, "q");
    ADD_FAILURE();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "basic_string::insert");
  }
  EXPECT_EQ(s, "xyabcd");

  // Delete returns the length left. The chain runs "xyabcd" to "xbcd" (4), to "xb" (2) with the
  // count 100 cut to the end, nothing at position 2, then "b" (1); a negative count deletes
  // nothing.
  EXPECT_EQ(s.Delete(1, 2), 4);
  EXPECT_EQ(s, "xbcd");
  EXPECT_EQ(s.Delete(2, 100), 2);
  EXPECT_EQ(s.Delete(2), 2);  // at the length: nothing
  EXPECT_EQ(s.Delete(0), 1);
  EXPECT_EQ(s.Delete(0, -3), 1);
  try {
    // The string has length 1 here. Position 1 would still be accepted as the end, but 5 and 2 lie
    // beyond it and throw.
    s.Delete(5);
    ADD_FAILURE();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "basic_string::_M_check");
  }
  EXPECT_THROW(s.Delete(2, 1), std::out_of_range);
  EXPECT_EQ(s, "b");

  CStringA r("a-b-c-");
  // The result is the length left, not the number removed. Both are 3 for "a-b-c-", but the zero
  // character below removes nothing and still returns 3, the full length.
  EXPECT_EQ(r.Remove('-'), 3);
  EXPECT_EQ(r, "abc");
  CStringA z(std::string("a\0b", 3));
  EXPECT_EQ(z.Remove('\0'), 3);  // the zero character removes nothing

  CStringW w(L"\u0151\u0151x");
  EXPECT_EQ(w.Replace(L"\u0151", L"o"), 2);
  EXPECT_EQ(w, L"oox");
}

// The first differing character decides with -1 or 1. If one text is the beginning of the other,
// the result is the difference in length: "ab" against "abcd" gives 2 - 4 = -2. Bytes count as
// unsigned, so 0xE1 (225) sorts after b (98).
TEST(classlib_Strings, CompareAndOperators) {
  struct Case {
    std::string a, b;
    int expect;
  };
  const std::vector<Case> cases = {
      {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abcd", -2}, {"abcd", "a", 3},
      {"", "", 0},        {"\xE1", "b", 1},  // bytes unsigned
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CStringA::Compare(CStringA(c.a), CStringA(c.b)), c.expect) << c.a << "/" << c.b;
    // The operators must agree with the sign of Compare for every row.
    EXPECT_EQ(CStringA(c.a) < CStringA(c.b), c.expect < 0);
    EXPECT_EQ(CStringA(c.a) == CStringA(c.b), c.expect == 0);
  }
  CStringA a("x");
  EXPECT_TRUE(a == "x");
  EXPECT_TRUE("x" == a);
  EXPECT_TRUE(a != "y");
  // A null pointer compares equal to the empty string, and further down adding one appends
  // nothing.
  EXPECT_TRUE(CStringA() == static_cast<const char*>(nullptr));
  EXPECT_EQ(a + CStringA("y"), "xy");
  EXPECT_EQ(a + 'z', "xz");
  EXPECT_EQ(a + '\0', "x");  // a zero character appends nothing
  EXPECT_EQ('w' + a, "wx");
  EXPECT_EQ(a + "q", "xq");
  EXPECT_EQ("q" + a, "qx");
  EXPECT_EQ(a + static_cast<const char*>(nullptr), "x");
  a += CStringA("1");
  a += "2";
  a += static_cast<const char*>(nullptr);
  a += '3';
  EXPECT_EQ(a, "x123");

  CStringW w(L"a");
  w += L'\u0151';
  w += L'\0';
  // Narrow text and narrow characters are widened on the way in, so they mix with wide ones in a
  // single string.
  w += "b";
  w += static_cast<const char*>(nullptr);
  w += 'c';
  EXPECT_EQ(w, L"a\u0151bc");
  // Order goes by code value, not by alphabet: U+0151 is greater than z (U+007A).
  EXPECT_EQ(CStringW::Compare(CStringW(L"\u0151"), CStringW(L"z")), 1);
  EXPECT_TRUE(CStringW(L"a") < CStringW(L"b"));
  EXPECT_EQ(L"x" + CStringW(L"y") + L'z', L"xyz");
}

TEST(classlib_Strings, TokenizeWalksEveryToken) {
  CStringA s(",,ab,c,,def,");
  std::vector<std::string> got;
  // Tokenize keeps its place in the caller's variable. A token is returned without its delimiters,
  // and an empty result means no more tokens, so runs of delimiters must be skipped rather than
  // give empty tokens.
  int pos = 0;
  for (;;) {
    CStringA t = s.Tokenize(",", pos);
    if (t.empty()) break;
    got.push_back(t);
    // Ends the test if the position ever stops advancing, which would otherwise loop without end.
    ASSERT_LT(got.size(), 10u);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"ab", "c", "def"}));
  // After "def" the position rests on the final comma at index 11. The last call finds only
  // delimiters and leaves it there.
  EXPECT_EQ(pos, 11);

  // A found token leaves the position on the delimiter that ended it, so "a,b" from 0 gives 1 and
  // not 2. When there is no token the position stays as it was, even if it is negative or beyond
  // the end.
  struct Case {
    const char* text;
    const char* delims;
    int pos;
    const char* token;
    int posAfter;
  };
  const std::vector<Case> cases = {
      {"", ",", 0, "", 0},          {"abc", "", 0, "", 0},     {"abc", nullptr, 0, "", 0},
      {"abc", ",", 4, "", 4},       {"abc", ",", 3, "", 3},    {"abc", ",", -2, "", -2},
      {"a,b", ",", 0, "a", 1},      {"a,b", ",", 1, "b", 3},   {",,,", ",", 0, "", 0},
  };
  for (const auto& c : cases) {
    int p = c.pos;
    EXPECT_EQ(CStringA(c.text).Tokenize(c.delims, p), c.token) << c.text << " " << c.pos;
    EXPECT_EQ(p, c.posAfter) << c.text << " " << c.pos;
  }
  // The walk stops at a zero character, as over a zero-terminated text.
  CStringA z(std::string("a\0b", 3));
  // Position 1 is the zero itself, so the b after it is not reached.
  int p = 1;
  EXPECT_EQ(z.Tokenize(",", p), "");
  int wp = 0;
  EXPECT_EQ(CStringW(L" \u0151 x").Tokenize(L" ", wp), L"\u0151");
  EXPECT_EQ(wp, 2);
}

TEST(classlib_Strings, TokensPlainAndQuoted) {
  EXPECT_EQ(listOf(CStringA(",a,,b,").Tokens(",")), (std::vector<std::string>{"a", "b"}));
  // Empty text or a null delimiter set gives a null list, whereas text made only of delimiters
  // gives a real, empty list that the caller still has to delete.
  EXPECT_EQ(CStringA("").Tokens(","), nullptr);
  EXPECT_EQ(CStringA("abc").Tokens(nullptr), nullptr);
  CStringAList* onlyDelims = CStringA(",,,").Tokens(",");
  ASSERT_NE(onlyDelims, nullptr);
  EXPECT_TRUE(onlyDelims->empty());
  delete onlyDelims;
  EXPECT_EQ(listOf(CStringA("a b;c").Tokens(" ;")), (std::vector<std::string>{"a", "b", "c"}));

  CStringA q(" a 'b c' d ");
  // With a quote character, delimiters inside quotes do not split and the quotes stay in the
  // token. This form also trims the string it is called on, which the next check shows.
  EXPECT_EQ(listOf(q.Tokens(" ", '\'')), (std::vector<std::string>{"a", "'b c'", "d"}));
  EXPECT_EQ(q, "a 'b c' d");
  CStringA unclosed("x 'y z");
  // An opening quote without a partner runs to the end of the text.
  EXPECT_EQ(listOf(unclosed.Tokens(" ", '\'')), (std::vector<std::string>{"x", "'y z"}));
  CStringA plain(",a,b");
  EXPECT_EQ(listOf(plain.Tokens(",", '\0')), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(plain, ",a,b");  // quote 0 is plain Tokens: no trimming
  CStringA empty;
  EXPECT_EQ(empty.Tokens(",", '"'), nullptr);
  CStringA adjacent("a,,'b,c',,d");
  EXPECT_EQ(listOf(adjacent.Tokens(",", '\'')), (std::vector<std::string>{"a", "'b,c'", "d"}));

  EXPECT_EQ(listOf(CStringW(L"\u0151|x||y").Tokens(L"|")), (std::vector<std::wstring>{L"\u0151", L"x", L"y"}));
  CStringW wq(L"\"a b\" c");
  EXPECT_EQ(listOf(wq.Tokens(L" ", L'"')), (std::vector<std::wstring>{L"\"a b\"", L"c"}));
}

TEST(classlib_Strings, CaseMappingCutsAtZero) {
  // The accented bytes must map as well: 0xC1 and 0xE1 are the two cases of one letter in the
  // narrow page.
  CStringA s("\xC1RV\xCDZ");
  EXPECT_EQ(s.MakeLower(), "\xE1rv\xEDz");
  EXPECT_EQ(s.MakeUpper(), "\xC1RV\xCDZ");
  // Five characters with a zero in the middle: the text after the zero is dropped, not carried
  // over unmapped.
  CStringA z(std::string("AB\0CD", 5));
  EXPECT_EQ(z.MakeLower(), "ab");
  CStringW w(L"\u0150Z");
  EXPECT_EQ(w.MakeLower(), L"\u0151z");
  EXPECT_EQ(w.MakeUpper(), L"\u0150Z");
}

// The estimate is a room count, not an exact length. "%s|%5d" with "ab" gives 2 + 1 + 32 = 35, as
// an integer counts at least 32; a width of 40 exceeds that and gives 42. Text of the other width
// counts two for each character in the narrow form, so L"abc" gives 6. The rows with %lld and %zu
// before %s also prove that the larger argument is stepped over whole, since otherwise %s would
// read a wrong pointer.
TEST(classlib_Strings, EstimateBuffer) {
  struct Case {
    int got, expect;
  };
  const std::vector<Case> cases = {
      {estimateA("%s|%5d", "ab", 7), 35},
      {estimateA("abc%%"), 4},
      {estimateA("%c", 'x'), 1},
      {estimateA("%10c", 'x'), 10},
      {estimateA("%C", 'x'), 2},
      {estimateA("%f", 1.5), 512},
      {estimateA("%p", nullptr), 32},
      {estimateA("%s", static_cast<const char*>(nullptr)), 8},
      {estimateA("%.2s", "abcdef"), 2},
      {estimateA("%8s", "ab"), 8},
      {estimateA("%s", ""), 1},
      {estimateA("%ls", L"abc"), 6},
      {estimateA("%S", L"abc"), 6},
      {estimateA("%*d", 40, 1), 42},
      {estimateA("%.*s", 3, "abcdef"), 3},
      {estimateA("%lld|%s", 1LL << 40, "xy"), 35},
      {estimateA("%zu|%s", static_cast<size_t>(5), "xy"), 35},
      {estimateA("%I64d", 5LL), 32},
      {estimateA("%n", nullptr), 0},
      {estimateA("ab%"), 2},
      {estimateA("%y"), 2},
      {estimateA(nullptr), 0},
      {estimateW(L"%ls|%5d", L"ab", 7), 35},
      {estimateW(L"%C", L'x'), 1},
      {estimateW(L"%s", "abc"), 3},
      {estimateW(L"%S", L"abcd"), 4},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].expect) << "case " << i;
}

// Output longer than a first guess must still arrive complete, so the cases check exact lengths:
// 40 + 1 for the padded character and 301 digits for 1e300.
TEST(classlib_Strings, FormatNeverCuts) {
  CStringA s("old");
  s.Format("%s|%5d", "ab", 7);
  EXPECT_EQ(s, "ab|    7");
  s.Format("%40c|", 'x');  // wider than the estimate counts for %c
  EXPECT_EQ(s.size(), 41u);
  EXPECT_EQ(s.back(), '|');
  s.Format("%.0f", 1e300);
  EXPECT_EQ(s.size(), 301u);
  std::string big(5000, 'q');
  s.Format("[%s]", big.c_str());
  EXPECT_EQ(s, "[" + big + "]");
  s.Format("%s", "");
  EXPECT_EQ(s, "");
  // A null format empties the string instead of keeping the earlier text.
  s.Format(nullptr);
  EXPECT_EQ(s, "");

  CStringW w;
  // In the wide form %ls takes wide text and %s takes narrow text.
  w.Format(L"%ls|%5d|%s", L"\u0151", 7, "ab");
  EXPECT_EQ(w, L"\u0151|    7|ab");
  std::wstring wbig(3000, L'\u0171');
  w.Format(L"%ls!", wbig.c_str());
  EXPECT_EQ(w, wbig + L"!");
  w.Format(L"%60c|", L'y');
  EXPECT_EQ(w.size(), 61u);
}

TEST(classlib_Strings, LoadStringTexts) {
  struct Case {
    unsigned id;
    const char* narrow;
    const wchar_t* wide;
  };
  const std::vector<Case> cases = {
      {40000, "%1/%2/%3", L"%1/%2/%3"},
      {40002, "%1-%2-%3-%4.", L"%1-%2-%3-%4."},
      {40125, "Nincs mit keresni!", L"Nincs mit keresni!"},
      {40126, "Hiba a keres\xE9s k\xF6zben!", L"Hiba a keres\u00E9s k\u00F6zben!"},
      {40127, "Nincs tal\xE1lat!", L"Nincs tal\u00E1lat!"},
      {40246, "|C\xE9gsz\xE1m n\xE9lk\xFCli kapcsolat", L"|C\u00E9gsz\u00E1m n\u00E9lk\u00FCli kapcsolat"},
      {1, "", L""},
  };
  for (const auto& c : cases) {
    // Both strings start with other text, so an unknown number is seen to clear them and not just
    // leave them alone. The return value is 1 for a known number and 0 otherwise.
    CStringA a("prev");
    CStringW w(L"prev");
    EXPECT_EQ(a.LoadString(c.id), c.id != 1 ? 1 : 0);
    w.LoadString(c.id);
    EXPECT_EQ(a, c.narrow) << c.id;
    EXPECT_EQ(w, c.wide) << c.id;
  }
}

TEST(classlib_Strings, AfxFormatStringsMarkers) {
  CStringA out("junk");
  AfxFormatStrings(out, "%2-%1", "x", "y");
  EXPECT_EQ(out, "y-x");
  // The form with separate arguments replaces %1, %2 and so on in order and gives up at the first
  // marker it cannot find, so %3 stays although a value was passed for it.
  AfxFormatStrings(out, "%1 %3", "a", "b", "c");
  EXPECT_EQ(out, "a %3");  // the walk stops at the missing %2
  AfxFormatStrings(out, "%1%1", "z");
  EXPECT_EQ(out, "zz");
  AfxFormatStrings(out, "%1", "<%2>", "two");
  EXPECT_EQ(out, "<two>");  // a replacement holding a later marker is replaced in turn
  AfxFormatStrings(out, static_cast<const char*>(nullptr));
  EXPECT_EQ(out, "");

  const char* values[] = {"a", "b", "c"};
  // The array form goes on past a missing marker, so the same text gives "a c" here. Markers above
  // the count stay as they are, and a null value counts as empty text.
  AfxFormatStrings(out, "%1 %3", values, 3);
  EXPECT_EQ(out, "a c");  // missing markers are passed over
  AfxFormatStrings(out, "%1 %2", values, 1);
  EXPECT_EQ(out, "a %2");
  const char* withNull[] = {nullptr, "b"};
  AfxFormatStrings(out, "[%1%2]", withNull, 2);
  EXPECT_EQ(out, "[b]");
  const char* date[] = {"2004", "03", "05"};
  // A number in place of the text uses the built-in text of that number; an unknown one gives an
  // empty result.
  AfxFormatStrings(out, 40001u, date, 3);
  EXPECT_EQ(out, "2004-03-05.");
  AfxFormatStrings(out, 1u, date, 3);
  EXPECT_EQ(out, "");
}

// The test process keeps the C locale: conversions that the locale cannot
// write fall back to the library's narrow page, so results do not depend on
// the machine.
TEST(classlib_Strings, ConversionBetweenWidths) {
  // A null second argument only asks for the locale. The expectations below hold for the C locale
  // alone, so the test stops here if another one is set.
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  struct Case {
    const wchar_t* wide;
    const char* narrow;
  };
  const std::vector<Case> cases = {
      {L"\u00E1rv\u00EDzt\u0171r\u0151 t\u00FCk\u00F6rf\u00FAr\u00F3g\u00E9p",
       "\xE1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p"},
      {L"\u00C1RV\u00CDZT\u0170R\u0150", "\xC1RV\xCDZT\xDBR\xD5"},
      {L"plain", "plain"},
      {L"\u201Eq\u201D \u2013 \u0161", "\"q\" -  "},
  };
  for (const auto& c : cases) {
    // In the last row the low and high quotes become plain quotes and the dash a hyphen, while the
    // final letter has no substitute and becomes a space, hence two spaces at the end.
    EXPECT_EQ(std::string(CStringA(c.wide)), std::string(c.narrow));
  }
  // Narrow to wide: the narrow page, including the older places of ő and Ő.
  EXPECT_EQ(CStringW("\xE1rv\xEDzt\xFBr\xF5 \xF4 \xD4"), L"\u00E1rv\u00EDzt\u0171r\u0151 \u0151 \u0150");
  EXPECT_EQ(CStringA(static_cast<const wchar_t*>(nullptr)), "");
  EXPECT_EQ(CStringA(L""), "");
  EXPECT_EQ(CStringW(static_cast<const char*>(nullptr)), L"");
  CStringW w;
  w += '\xF5';
  EXPECT_EQ(w, L"\u0151");
}

TEST(classlib_Strings, ConversionInHungarianLocale) {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  // Copied at once, because a later setlocale call may overwrite the text behind the returned
  // pointer.
  std::string saved = old ? old : "C";
  // A failed setlocale changes nothing, so skipping here needs no restore.
  if (!std::setlocale(LC_CTYPE, "hu_HU.ISO-8859-2")) GTEST_SKIP() << "hu_HU.ISO-8859-2 not generated";
  EXPECT_EQ(std::string(CStringA(L"\u0151\u0170\u0161")), "\xF5\xDB\xB9");  // š has a place here
  EXPECT_EQ(CStringW("\xF5\xDB\xB9"), L"\u0151\u0170\u0161");
  // The locale belongs to the whole process and other tests expect C. The checks above use EXPECT,
  // not ASSERT, so that this line is reached even when they fail.
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(classlib_Strings, ConversionInUtf8LocaleIsNotCut) {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "C.UTF-8 not available";
  // Three wide characters become five bytes, because each accented letter takes two in UTF-8; a
  // buffer sized by the number of characters would cut the end off.
  EXPECT_EQ(std::string(CStringA(L"\u0151x\u0171")), "\xC5\x91x\xC5\xB1");
  EXPECT_EQ(CStringW("\xC5\x91x\xC5\xB1"), L"\u0151x\u0171");
  EXPECT_EQ(CStringW("a\xF5"), L"a\u0151");  // not UTF-8: taken as the narrow page
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(classlib_DateTime, ValueAndFormat) {
  COleDateTime now;
  EXPECT_EQ(now.GetStatus(), 0);
  EXPECT_EQ(now.SetStatus(3).GetStatus(), 3);
  COleDateTime copy(now);
  // The copy takes the time but not the status 3 set above.
  EXPECT_EQ(copy.GetStatus(), 0);
  EXPECT_EQ(copy.GetDateTime(), now.GetDateTime());
  // Not strictly greater, since both readings of the clock may fall on the same value.
  EXPECT_GE(COleDateTime::GetCurrentTime().GetDateTime(), now.GetDateTime());
  CStringA year = now.Format("%Y");
  EXPECT_EQ(year.size(), 4u);
  EXPECT_EQ(now.Format(std::string(70, 'x').c_str()), "");  // does not fit in 63
  EXPECT_EQ(now.Format(std::string(63, 'x').c_str()).size(), 63u);
  EXPECT_EQ(now.Format(nullptr), "");
  EXPECT_EQ(now.GetYear(), 0);
  now.SetDate(2004, 3, 5);
  EXPECT_EQ(now.GetMonth(), 0);
}

TEST(classlib_Locks, SingleLockGuardsAndReleases) {
  CCriticalSection section;
  {
    // The second argument 1 takes the lock during construction. Lock and Unlock return 0 on
    // success.
    CSingleLock lock(&section, 1);
    EXPECT_EQ(lock.IsLocked(), 1);
    EXPECT_EQ(lock.Unlock(), 0);
    EXPECT_EQ(lock.IsLocked(), 0);
    EXPECT_NE(lock.Unlock(), 0);  // not held: refused, mutex untouched
    // Taken again so that the destructor has a held lock to release at the end of the scope.
    EXPECT_EQ(lock.Lock(), 0);
  }  // released here
  // Without a section there is nothing to lock, and both calls report failure.
  CSingleLock unbound;
  EXPECT_NE(unbound.Lock(), 0);
  EXPECT_NE(unbound.Unlock(), 0);

  // An exception leaving the scope releases the lock too.
  try {
    CSingleLock lock(&section, 1);
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(section.Lock(), 0);
  EXPECT_EQ(section.Unlock(), 0);

  // Two threads counting under the lock lose no step.
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      // A new lock in every pass lets the threads alternate. The unguarded increment would be a
      // data race and could lose steps, leaving less than 2 * 20000 = 40000.
      CSingleLock lock(&section, 1);
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

}  // namespace
