// Class library, code pages and Hungarian collation: the tables are built at
// compile time from short lists of groups and pairs, so each rule of the
// collation and of the code pages is written down once. Relies on the C
// library's vsnprintf/vswprintf for the bounded formatting.
#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/Cwi2Table.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

using UniTable = std::array<int, TVK_UNICODE_TABLE_SIZE>;
using ByteTable = std::array<unsigned char, 256>;

// One collation group: every listed character gets the same weight. The
// letters of a group are given as code points; in the narrow table the same
// code points are their bytes, except for the Hungarian double-acute letters.
struct WeightGroup {
  int chars[5];
};

// Groups 1-35 in order; 0 ends a group's list.
constexpr WeightGroup kLetterGroups[35] = {
    {{'A', 'a'}},
    {{0xC1, 0xC4, 0xE1, 0xE4}},  // Á Ä á ä
    {{'B', 'b'}},
    {{'C', 'c'}},
    {{'D', 'd'}},
    {{'E', 'e'}},
    {{0xC9, 0xE9}},  // É é
    {{'F', 'f'}},
    {{'G', 'g'}},
    {{'H', 'h'}},
    {{'I', 'i'}},
    {{0xCD, 0xED}},  // Í í
    {{'J', 'j'}},
    {{'K', 'k'}},
    {{'L', 'l'}},
    {{'M', 'm'}},
    {{'N', 'n'}},
    {{'O', 'o'}},
    {{0xD3, 0xF3}},  // Ó ó
    {{0xD6, 0xF6}},  // Ö ö
    {{0x150, 0x151}},  // Ő ő
    {{'P', 'p'}},
    {{'Q', 'q'}},
    {{'R', 'r'}},
    {{'S', 's', 0xDF}},  // ß sorts with s
    {{'T', 't'}},
    {{'U', 'u'}},
    {{0xDA, 0xFA}},  // Ú ú
    {{0xDC, 0xFC}},  // Ü ü
    {{0x170, 0x171}},  // Ű ű
    {{'V', 'v'}},
    {{'W', 'w'}},
    {{'X', 'x'}},
    {{'Y', 'y'}},
    {{'Z', 'z'}},
};

constexpr UniTable buildUnicodeOrder() {
  UniTable t{};
  for (auto& w : t) w = TVK_NO_WEIGHT;
  for (int g = 0; g < 35; ++g)
    for (int c : kLetterGroups[g].chars)
      if (c) t[c] = g + 1;
  for (int d = 0; d < 10; ++d) t['0' + d] = 36 + d;
  t['/'] = 46;
  return t;
}

// The narrow page keeps ó at F2 and ő Ő at F4 D4 (its older places), and the
// conversion from Unicode writes ó ő Ő at F3 F5 D5; both places get the weight
// so text made by the library's own conversion sorts right.
constexpr std::array<int, 256> buildNarrowOrder() {
  std::array<int, 256> t{};
  for (auto& w : t) w = TVK_NO_WEIGHT;
  for (int g = 0; g < 35; ++g)
    for (int c : kLetterGroups[g].chars) {
      if (!c) continue;
      if (c == 0x150) {
        t[0xD4] = t[0xD5] = g + 1;
      } else if (c == 0x151) {
        t[0xF4] = t[0xF5] = g + 1;
      } else if (c == 0x170) {
        t[0xDB] = g + 1;
      } else if (c == 0x171) {
        t[0xFB] = g + 1;
      } else {
        t[c] = g + 1;
      }
    }
  t[0xF2] = t[0xF3];  // ó at F2
  for (int d = 0; d < 10; ++d) t['0' + d] = 36 + d;
  t['/'] = 46;
  return t;
}

constexpr UniTable buildUnicodeLower() {
  UniTable t{};
  for (unsigned i = 0; i < TVK_UNICODE_TABLE_SIZE; ++i) t[i] = static_cast<int>(i);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = c + 0x20;
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) t[c] = c + 0x20;
  for (int c = 0x100; c <= 0x124; c += 2) t[c] = c + 1;
  t[0x150] = 0x151;
  t[0x170] = 0x171;
  return t;
}

constexpr UniTable buildUnicodeUpper() {
  UniTable t{};
  for (unsigned i = 0; i < TVK_UNICODE_TABLE_SIZE; ++i) t[i] = static_cast<int>(i);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = c - 0x20;
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) t[c] = c - 0x20;
  for (int c = 0x101; c <= 0x125; c += 2) t[c] = c - 1;
  t[0x151] = 0x150;
  t[0x171] = 0x170;
  return t;
}

constexpr ByteTable identityBytes() {
  ByteTable t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  return t;
}

constexpr ByteTable buildNarrowLower() {
  ByteTable t = identityBytes();
  for (int c = 0x41; c <= 0x5A; ++c) t[c] = static_cast<unsigned char>(c + 0x20);
  for (int c = 0xC0; c <= 0xD6; ++c) t[c] = static_cast<unsigned char>(c + 0x20);
  for (int c = 0xDA; c <= 0xDC; ++c) t[c] = static_cast<unsigned char>(c + 0x20);
  return t;
}

constexpr ByteTable buildNarrowUpper() {
  ByteTable t = identityBytes();
  for (int c = 0x61; c <= 0x7A; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
  for (int c = 0xE0; c <= 0xF6; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
  for (int c = 0xFA; c <= 0xFC; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
  return t;
}

template <size_t N>
constexpr ByteTable buildBytes(const TvkBytePair (&pairs)[N]) {
  ByteTable t = identityBytes();
  for (const auto& p : pairs) t[p.from] = p.to;
  return t;
}

constexpr std::array<int, 256> buildWin2Uni() {
  std::array<int, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = i;
  t[0x85] = 0xE0;
  t[0x93] = 0xF4;
  t[0x9E] = 0x17E;
  t[0xD4] = t[0xD5] = 0x150;
  t[0xDB] = 0x170;
  t[0xF0] = 0x111;
  t[0xF2] = 0xF3;
  t[0xF4] = t[0xF5] = 0x151;
  t[0xFB] = 0x171;
  return t;
}

// Weight of a wide character: its table entry up to U+0171, the code itself above.
long long unicodeWeight(wchar_t c) {
  unsigned long cp = static_cast<unsigned long>(static_cast<unsigned int>(c));
  return cp < TVK_UNICODE_TABLE_SIZE ? TavorinUnicodeLexicalOrder[cp] : static_cast<long long>(cp);
}

}  // namespace

const std::array<int, TVK_UNICODE_TABLE_SIZE> TavorinUnicodeLexicalOrder = buildUnicodeOrder();
const std::array<int, 256> TavorinWin1250LexicalOrder = buildNarrowOrder();
const std::array<int, TVK_UNICODE_TABLE_SIZE> TavorinUnicodeLowerCase = buildUnicodeLower();
const std::array<int, TVK_UNICODE_TABLE_SIZE> TavorinUnicodeUpperCase = buildUnicodeUpper();
const std::array<unsigned char, 256> TavorinWin1250LowerCase = buildNarrowLower();
const std::array<unsigned char, 256> TavorinWin1250UpperCase = buildNarrowUpper();
const std::array<int, 256> _Win12502Uni = buildWin2Uni();
const std::array<unsigned char, 256> _Win12502Cwi = buildBytes(kTvkNarrow2Cwi);
const std::array<unsigned char, 256> _Cwi2Win1250 = buildBytes(kTvkCwi2Narrow);

// ---- formatting ----

int TvkVPrintFormattedStringA(char* buffer, int size, const char* format, va_list args) {
  if (!buffer || size < 1) return -1;
  if (!format || !*format) return 0;
  int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
  // A count equal to size means the last character was cut for the zero.
  if (n < 0 || n >= size) return -1;
  return n;
}

int TvkPrintFormattedStringA(char* buffer, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = TvkVPrintFormattedStringA(buffer, size, format, args);
  va_end(args);
  return n;
}

int TvkVPrintFormattedStringW(wchar_t* buffer, int size, const wchar_t* format, va_list args) {
  if (!buffer || size < 1) return -1;
  if (!format || !*format) return 0;
  int n = std::vswprintf(buffer, static_cast<size_t>(size), format, args);
  if (n < 0 || n >= size) {
    buffer[size - 1] = L'\0';
    return -1;
  }
  return n;
}

int TvkPrintFormattedStringW(wchar_t* buffer, int size, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = TvkVPrintFormattedStringW(buffer, size, format, args);
  va_end(args);
  return n;
}

// ---- conversions ----

unsigned char TvkUnicode2Win1250Char(wchar_t ch) {
  unsigned long c = static_cast<unsigned long>(static_cast<unsigned int>(ch));
  switch (c) {
    case 0x00F3: return 0xF3;
    case 0x0151: return 0xF5;
    case 0x0171: return 0xFB;
    case 0x0150: return 0xD5;
    case 0x0170: return 0xDB;
    case 0x201C: case 0x201D: case 0x201E: return '"';
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: return '\'';
    default: break;
  }
  if (c >= 0x2010 && c <= 0x2015) return '-';
  if (c <= 0xFF) return static_cast<unsigned char>(c);
  return ' ';
}

char* TvkConvUnicode2Win1250(char* narrow, const wchar_t* wide, int n) {
  if (!narrow || !wide) return nullptr;
  if (n != -1 && n < 1) return narrow;
  char* out = narrow;
  for (int i = 0; n == -1 || i < n; ++i) {
    if (wide[i] == L'\0') {
      *out = '\0';
      return out;
    }
    *out++ = static_cast<char>(TvkUnicode2Win1250Char(wide[i]));
  }
  return out;
}

wchar_t* TvkConvWin12502Unicode(wchar_t* wide, const char* narrow, int n) {
  if (!wide || !narrow) return nullptr;
  if (n < 0) n = static_cast<int>(std::strlen(narrow));
  for (int i = 0; i < n; ++i)
    wide[i] = static_cast<wchar_t>(_Win12502Uni[static_cast<unsigned char>(narrow[i])]);
  wide[n] = L'\0';
  return wide;
}

static char* convertInPlace(char* text, const ByteTable& table) {
  if (!text) return nullptr;
  for (char* p = text; *p; ++p) *p = static_cast<char>(table[static_cast<unsigned char>(*p)]);
  return text;
}

char* TvkConvWin12502Cwi(char* text) { return convertInPlace(text, _Win12502Cwi); }
char* TvkConvCwi2Win1250(char* text) { return convertInPlace(text, _Cwi2Win1250); }

// ---- collation ----

int TvkCharCompareW(wchar_t a, wchar_t b) {
  long long wa = unicodeWeight(a), wb = unicodeWeight(b);
  if (wa == TVK_NO_WEIGHT && wb == TVK_NO_WEIGHT) {
    wa = static_cast<unsigned int>(a);
    wb = static_cast<unsigned int>(b);
  }
  return wa < wb ? -1 : (wa > wb ? 1 : 0);
}

int TvkCharCompareA(char a, char b) {
  int wa = TavorinWin1250LexicalOrder[static_cast<unsigned char>(a)];
  int wb = TavorinWin1250LexicalOrder[static_cast<unsigned char>(b)];
  if (wa == TVK_NO_WEIGHT && wb == TVK_NO_WEIGHT) {
    wa = static_cast<signed char>(a);
    wb = static_cast<signed char>(b);
  }
  return wa < wb ? -1 : (wa > wb ? 1 : 0);
}

template <class Ch, class CharCompare>
static int compareTexts(const Ch* a, const Ch* b, int n, CharCompare cmp) {
  if (!a || !b) throw std::exception();
  if (n == 0) return 0;
  size_t i = 0;
  for (; a[i] && b[i] && (n < 0 || i < static_cast<size_t>(n)); ++i) {
    int r = cmp(a[i], b[i]);
    if (r) return r;
  }
  // No position differed: the full lengths decide.
  size_t la = i, lb = i;
  while (a[la]) ++la;
  while (b[lb]) ++lb;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

int TvkStringCompareW(const wchar_t* a, const wchar_t* b, int n) {
  return compareTexts(a, b, n, TvkCharCompareW);
}

int TvkStringCompareA(const char* a, const char* b, int n) {
  return compareTexts(a, b, n, TvkCharCompareA);
}

// ---- case mapping ----

static wchar_t* mapWide(wchar_t* text, const UniTable& table) {
  if (!text) return nullptr;
  for (wchar_t* p = text; *p; ++p) {
    unsigned int c = static_cast<unsigned int>(*p);
    if (c < TVK_UNICODE_TABLE_SIZE) *p = static_cast<wchar_t>(table[c]);
  }
  return text;
}

wchar_t* TvkStringLowerW(wchar_t* text) { return mapWide(text, TavorinUnicodeLowerCase); }
wchar_t* TvkStringUpperW(wchar_t* text) { return mapWide(text, TavorinUnicodeUpperCase); }
char* TvkStringLowerA(char* text) { return convertInPlace(text, TavorinWin1250LowerCase); }
char* TvkStringUpperA(char* text) { return convertInPlace(text, TavorinWin1250UpperCase); }
