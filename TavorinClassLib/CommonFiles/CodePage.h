// Class library, text layer below the strings: bounded printf-style
// formatting into caller buffers, the library's narrow code page (ISO-8859-1
// with the Hungarian ő ű Ő Ű added, called Win1250 in the names), CWI-2 of the
// database texts, Unicode, the Hungarian collation and case mapping.
// Relies on the C library's formatting only; no locale is consulted here.
#ifndef TAVORINCLASSLIB_COMMONFILES_CODEPAGE_H
#define TAVORINCLASSLIB_COMMONFILES_CODEPAGE_H

#include <array>
#include <cstdarg>
#include <cwchar>

// Collation weights: 1-35 letters (both cases share a weight, accented vowels
// follow their base vowel), 36-45 digits, 46 "/", 999 for no weight.
constexpr int TVK_NO_WEIGHT = 999;
constexpr unsigned TVK_UNICODE_TABLE_SIZE = 0x172;  // U+0000 to U+0171

extern const std::array<int, TVK_UNICODE_TABLE_SIZE> TavorinUnicodeLexicalOrder;
extern const std::array<int, 256> TavorinWin1250LexicalOrder;
extern const std::array<int, TVK_UNICODE_TABLE_SIZE> TavorinUnicodeLowerCase;
extern const std::array<int, TVK_UNICODE_TABLE_SIZE> TavorinUnicodeUpperCase;
extern const std::array<unsigned char, 256> TavorinWin1250LowerCase;
extern const std::array<unsigned char, 256> TavorinWin1250UpperCase;
extern const std::array<int, 256> _Win12502Uni;           // narrow byte -> code point
extern const std::array<unsigned char, 256> _Win12502Cwi;  // narrow -> CWI-2
extern const std::array<unsigned char, 256> _Cwi2Win1250;  // CWI-2 -> narrow

// Bounded formatting. -1 for a null buffer or size < 1; 0 with the buffer
// untouched for a null or empty format; otherwise the length of the whole
// output, or -1 when it did not fit (the buffer then holds the cut output,
// always zero-terminated within size characters).
int TvkPrintFormattedStringA(char* buffer, int size, const char* format, ...);
int TvkVPrintFormattedStringA(char* buffer, int size, const char* format, va_list args);
int TvkPrintFormattedStringW(wchar_t* buffer, int size, const wchar_t* format, ...);
int TvkVPrintFormattedStringW(wchar_t* buffer, int size, const wchar_t* format, va_list args);

// Unicode -> narrow: stops after storing the wide text's zero or after n
// characters (n = -1: no limit; other n < 1: nothing). No zero is added after
// n characters. Returns the place after the last byte stored (at the stored
// zero when the end was reached); null when a pointer is null.
char* TvkConvUnicode2Win1250(char* narrow, const wchar_t* wide, int n);
// The narrow byte a code point becomes (a blank when it has none).
unsigned char TvkUnicode2Win1250Char(wchar_t ch);
// Narrow -> Unicode: n bytes (the whole zero-terminated text when n < 0), then
// a zero; the wide buffer must hold n + 1 characters. Null for a null pointer.
wchar_t* TvkConvWin12502Unicode(wchar_t* wide, const char* narrow, int n);
// In place over a zero-terminated text; return it, null for null.
char* TvkConvWin12502Cwi(char* text);
char* TvkConvCwi2Win1250(char* text);

// Hungarian order: -1, 0 or 1. Characters without weight sort after the
// weighted ones and among themselves by code (narrow: as signed bytes).
int TvkCharCompareW(wchar_t a, wchar_t b);
int TvkCharCompareA(char a, char b);
// At most n positions (all when n < 0), then the full lengths decide; 0 when
// n is 0. Throws std::exception for a null text.
int TvkStringCompareW(const wchar_t* a, const wchar_t* b, int n);
int TvkStringCompareA(const char* a, const char* b, int n);

// Case mapping in place over a zero-terminated text; return it, null for null.
wchar_t* TvkStringLowerW(wchar_t* text);
wchar_t* TvkStringUpperW(wchar_t* text);
char* TvkStringLowerA(char* text);
char* TvkStringUpperA(char* text);

#endif
