// Class library, strings: CStringA and CStringW share one template body per
// operation (below, in the unnamed namespace); the classes forward to it.
// Conversion between the widths goes through the process locale (wcrtomb,
// mbrtowc) with the library's narrow page as the fallback, so a locale that
// lacks a character never cuts the text short.
#include "TavorinClassLib/CommonFiles/Strings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <stdexcept>

#include "TavorinClassLib/CommonFiles/CodePage.h"

namespace {

template <class Ch>
size_t textLength(const Ch* p) {
  size_t n = 0;
  while (p[n]) ++n;
  return n;
}

// Membership as a zero-terminated set is searched: the zero belongs to every set.
template <class Ch>
bool inSet(const Ch* set, Ch c) {
  if (c == 0) return true;
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

// The general template has no body, so a character type without its own specialization fails to
// link.
template <class Ch>
const Ch* defaultTrimSet();
template <>
const char* defaultTrimSet<char>() { return " \t\r\n"; }
template <>
const wchar_t* defaultTrimSet<wchar_t>() { return L" \t\r\n"; }

// Hands out a writable copy beside the string; what the caller writes reaches s through
// releaseBuffer. A second call frees the earlier buffer, so its pointer becomes invalid. For
// "hello" and n = 2 it allocates 3 characters, copies "he" and sets bufferSize to 3.
template <class Ch>
Ch* getBuffer(std::basic_string<Ch>& s, Ch*& buffer, int& bufferSize, int n) {
  delete[] buffer;
  // Cleared before the allocation: if new throws, the owner's destructor must not find the freed
  // pointer and delete it again.
  buffer = nullptr;
  bufferSize = 0;
  size_t want = n < 0 ? 0 : static_cast<size_t>(n);
  buffer = new Ch[want + 1];
  bufferSize = static_cast<int>(std::min<size_t>(want + 1, INT_MAX));
  size_t k = std::min(want, s.size());
  std::copy(s.data(), s.data() + k, buffer);
  // The zero goes right after the copied text; the room behind it stays uninitialized when n is
  // larger than the text.
  buffer[k] = 0;
  return buffer;
}

// Takes the buffer back into the string up to its first zero and frees it. A non-negative n then
// forces the length, cutting the text or padding it with zeros. Without a buffer the text stays
// and just the resize applies.
template <class Ch>
void releaseBuffer(std::basic_string<Ch>& s, Ch*& buffer, int& bufferSize, int n) {
  if (buffer) {
    // A caller that wrote over the last zero must not make us read past the end.
    size_t len = 0;
    // The last place of the buffer is kept for the terminator, so at most bufferSize - 1
    // characters are text.
    size_t limit = bufferSize > 0 ? static_cast<size_t>(bufferSize) - 1 : 0;
    while (len < limit && buffer[len]) ++len;
    s.assign(buffer, len);
    delete[] buffer;
    buffer = nullptr;
    bufferSize = 0;
  }
  if (n >= 0) s.resize(static_cast<size_t>(n));
}

template <class Ch>
void trimRight(std::basic_string<Ch>& s, const Ch* set) {
  // Trailing zero characters are trimmed too, because inSet counts the zero as a member of the
  // set.
  if (!set) set = defaultTrimSet<Ch>();
  while (!s.empty() && inSet(set, s.back())) s.pop_back();
}

template <class Ch>
void trimRightChar(std::basic_string<Ch>& s, Ch ch) {
  while (!s.empty() && s.back() == ch) s.pop_back();
}

template <class Ch>
void trimLeft(std::basic_string<Ch>& s, const Ch* set) {
  if (!set) set = defaultTrimSet<Ch>();
  // The scan stops at a zero character, unlike trimRight, since inSet would otherwise accept it as
  // part of the set.
  size_t i = 0;
  while (i < s.size() && s[i] != 0 && inSet(set, s[i])) ++i;
  s.erase(0, i);
}

template <class Ch>
void trimLeftChar(std::basic_string<Ch>& s, Ch ch) {
  size_t i = 0;
  while (i < s.size() && s[i] != 0 && s[i] == ch) ++i;
  s.erase(0, i);
}

// Turns the library's "not found" into -1. npos is the same size_t value for narrow and wide
// strings, so one function serves both.
int position(size_t p) { return p == std::string::npos ? -1 : static_cast<int>(p); }

// A start beyond the end is no error: the search finds nothing and gives -1. A negative one is
// refused first, as the cast would make it a huge position.
template <class Ch>
int findChar(const std::basic_string<Ch>& s, Ch ch, int start) {
  if (start < 0) return -1;
  return position(s.find(ch, static_cast<size_t>(start)));
}

// An empty text is found at start itself as long as start is not beyond the end of s.
template <class Ch>
int findText(const std::basic_string<Ch>& s, const Ch* text, int start) {
  if (!text || start < 0) return -1;
  return position(s.find(text, static_cast<size_t>(start)));
}

// Catches a negative position before it is cast to size_t. A position equal to the size is
// allowed: there an insert appends, and a substring or a deletion is empty.
void checkPosition(size_t size, int pos, const char* what) {
  if (pos < 0 || static_cast<size_t>(pos) > size) throw std::out_of_range(what);
}

template <class Ch>
std::basic_string<Ch> mid(const std::basic_string<Ch>& s, int pos, int n) {
  checkPosition(s.size(), pos, "basic_string::substr");
  // substr cuts a count that reaches past the end, so n needs no check of its own; a negative n
  // means the rest of the text.
  return s.substr(static_cast<size_t>(pos), n < 0 ? std::basic_string<Ch>::npos : static_cast<size_t>(n));
}

template <class Ch>
int replaceChars(std::basic_string<Ch>& s, Ch oldCh, Ch newCh) {
  int count = 0;
  for (auto& c : s)
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  return count;
}

// Replaces from left to right and returns the number of places. Turning "a" into "aa" in "aba"
// gives "aabaa" and 2: after the first replacement the search goes on at position 2, behind the
// inserted text.
template <class Ch>
int replaceTexts(std::basic_string<Ch>& s, const Ch* oldText, const Ch* newText) {
  // An empty oldText would be found again at each new position, and the loop would not end.
  if (!oldText || !*oldText) return 0;
  static const Ch empty[1] = {0};
  if (!newText) newText = empty;
  // The lengths are measured once, and both texts are read again after s has changed, so neither
  // may point into s.
  size_t oldLen = textLength(oldText), newLen = textLength(newText);
  int count = 0;
  size_t pos = s.find(oldText, 0, oldLen);
  while (pos != std::basic_string<Ch>::npos) {
    s.replace(pos, oldLen, newText, newLen);
    ++count;
    pos = s.find(oldText, pos + newLen, oldLen);  // the inserted text is not visited again
  }
  return count;
}

// Returns the new length, not the number of characters removed. "hello" with pos 3 and n 10 loses
// its last two characters and gives 3; n of zero or less removes nothing.
template <class Ch>
int deleteChars(std::basic_string<Ch>& s, int pos, int n) {
  checkPosition(s.size(), pos, "basic_string::_M_check");
  if (n > 0) s.erase(static_cast<size_t>(pos), std::min(static_cast<size_t>(n), s.size() - pos));
  return static_cast<int>(s.size());
}

template <class Ch>
int removeChar(std::basic_string<Ch>& s, Ch ch) {
  // remove moves the kept characters forward in their order and erase cuts the leftover tail. A
  // zero as ch removes nothing, so inner zeros stay.
  if (ch != 0) s.erase(std::remove(s.begin(), s.end(), ch), s.end());
  return static_cast<int>(s.size());
}

// Orders by character code, without the Hungarian collation. The first difference gives -1 or 1;
// when one text begins with the other, the difference of the lengths is returned, so "ab" against
// "abcd" gives -2. Callers should rely on the sign.
template <class Ch, class Unsigned>
int compareStrings(const std::basic_string<Ch>& a, const std::basic_string<Ch>& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, because a signed char would put the accented letters, whose codes are
    // above 127, before the ASCII ones.
    Unsigned ca = static_cast<Unsigned>(a[i]), cb = static_cast<Unsigned>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  long long d = static_cast<long long>(a.size()) - static_cast<long long>(b.size());
  // Clamped before the cast, so that a huge difference in length cannot change its sign in an int.
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, d)));
}

// The text is read up to its first zero, as the zero-terminated routines do.
// pos moves past the skipped delimiters and the token, so repeated calls walk
// the tokens one by one.
template <class Ch>
std::basic_string<Ch> tokenize(const std::basic_string<Ch>& s, const Ch* delims, int& pos) {
  // On these inputs, as when no token is left, the result is empty and pos stays as it was, so
  // callers end their loop on an empty token.
  if (s.empty() || !delims || !*delims || pos < 0 || static_cast<size_t>(pos) > s.size()) return {};
  size_t end = s.size();
  for (size_t i = static_cast<size_t>(pos); i < s.size(); ++i)
    if (s[i] == 0) {
      end = i;
      break;
    }
  size_t start = static_cast<size_t>(pos);
  while (start < end && inSet(delims, s[start])) ++start;
  size_t stop = start;
  while (stop < end && !inSet(delims, s[stop])) ++stop;
  // Nothing but delimiters was left. Delimiters in a row do not produce empty tokens, so an empty
  // result cannot mean an empty field.
  if (stop == start) return {};
  // pos is left on the delimiter after the token, which the next call skips. In ",a,,b" from 0 the
  // calls give "a" with pos 2, then "b" with pos 5, then an empty text.
  pos = static_cast<int>(stop);
  return s.substr(start, stop - start);
}

template <class Ch>
std::basic_string<Ch> spanExcluding(const std::basic_string<Ch>& s, const Ch* set) {
  // A null set excludes nothing, so the whole text is returned; in spanIncluding it includes
  // nothing, and the result is empty.
  if (!set) return s;
  size_t p = s.find_first_of(set);
  return p == std::basic_string<Ch>::npos ? s : s.substr(0, p);
}

template <class Ch>
std::basic_string<Ch> spanIncluding(const std::basic_string<Ch>& s, const Ch* set) {
  if (!set) return {};
  size_t p = s.find_first_not_of(set);
  // If each character is in the set there is no stopping place, and the whole text is the span.
  return p == std::basic_string<Ch>::npos ? s : s.substr(0, p);
}

// Splits at runs of delimiters, leaving out empty tokens. The caller owns the list and the strings
// in it and must delete both. The result is null for an empty text, null delimiters or lack of
// memory; a text of nothing but delimiters gives an empty list.
template <class Str, class Ch>
std::list<Str*>* tokens(const Str& s, const Ch* delims) {
  if (s.empty() || !delims) return nullptr;
  auto* list = new (std::nothrow) std::list<Str*>;
  if (!list) return nullptr;
  try {
    size_t i = 0;
    while (i < s.size()) {
      size_t start = s.find_first_not_of(delims, i);
      if (start == Str::npos) break;
      size_t stop = s.find_first_of(delims, start);
      // The last token has no delimiter behind it and runs to the end of the text.
      if (stop == Str::npos) stop = s.size();
      list->push_back(new Str(s.substr(start, stop - start)));
      i = stop;
    }
  } catch (const std::bad_alloc&) {
    // The list holds plain pointers, so the strings have to be deleted one by one before the list.
    for (Str* t : *list) delete t;
    delete list;
    return nullptr;
  }
  return list;
}

// Like tokens, but delimiters between a pair of quote characters do not split. The quotes stay in
// the tokens, and an unclosed quote makes the rest of the text one token. Ownership and null
// results are as for tokens.
template <class Str, class Ch>
std::list<Str*>* quotedTokens(Str& s, const Ch* delims, Ch quote) {
  if (s.empty() || !delims) return nullptr;
  // A zero quote means that there is no quoting, and s is then not trimmed.
  if (quote == 0) return tokens(s, delims);
  auto* list = new (std::nothrow) std::list<Str*>;
  if (!list) return nullptr;
  try {
    // This trims the caller's string itself, which is why the quoted Tokens is not const.
    s.TrimLeft(delims);
    s.TrimRight(delims);
    bool inside = false;
    // Index of the last delimiter that split, -1 before the first. A token lies between last and
    // i, so i - last >= 2 means it has at least one character. In a,"b,c" the comma at 1 yields
    // "a", the one at 4 is inside quotes, and the end at 7 yields the five characters from 2.
    long last = -1;
    long n = static_cast<long>(s.size());
    for (long i = 0; i < n; ++i) {
      Ch c = s[static_cast<size_t>(i)];
      if (inside) {
        if (c == quote) inside = false;
      } else if (c == quote) {
        // The zero has to be ruled out here, because inSet counts it as a member and an inner zero
        // would split the text.
        inside = true;
      } else if (c != 0 && inSet(delims, c)) {
        if (i - last >= 2) list->push_back(new Str(s.Mid(static_cast<int>(last + 1), static_cast<int>(i - last - 1))));
        last = i;
      }
    }
    // The last token ends with the text, not at a delimiter, so the loop has not stored it.
    if (n - last >= 2) list->push_back(new Str(s.Mid(static_cast<int>(last + 1), static_cast<int>(n - last - 1))));
  } catch (const std::bad_alloc&) {
    for (Str* t : *list) delete t;
    delete list;
    return nullptr;
  }
  return list;
}

// ---- format estimate ----

enum class LengthMod { None, Char, Short, Long, LongLong, LongDouble, IntMax, Size, PtrDiff };

// Moves p past the digits. Once the value has reached 100000000 further digits are skipped without
// being added, so the result stays below 1000000000 and the sums made from it cannot overflow.
template <class Ch>
long long readNumber(const Ch*& p) {
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    if (v < 100000000) v = v * 10 + (*p - '0');
    ++p;
  }
  return v;
}

// Takes the list by reference, so that the caller's walk goes on behind the argument read here.
void takeInteger(va_list& args, LengthMod mod) {
  switch (mod) {
    case LengthMod::Long: (void)va_arg(args, long); break;
    case LengthMod::LongLong:
    case LengthMod::LongDouble: (void)va_arg(args, long long); break;
    case LengthMod::IntMax: (void)va_arg(args, intmax_t); break;
    case LengthMod::Size: (void)va_arg(args, size_t); break;
    case LengthMod::PtrDiff: (void)va_arg(args, ptrdiff_t); break;
    // char and short arguments are promoted to int when passed through "...", so their prefixes
    // also read an int.
    default: (void)va_arg(args, int); break;
  }
}

// Walks the format once, reading the arguments in step with the platform's
// formatter (every length prefix it knows takes the argument of its size), so
// the walk never reads an argument as something it is not.
template <class Ch>
int estimateBuffer(const Ch* fmt, va_list argsIn, bool wideOutput) {
  if (!fmt) return 0;
  // Walks a copy, so the caller can still use its own list for the formatting itself.
  va_list args;
  va_copy(args, argsIn);
  long long total = 0;
  const Ch* p = fmt;
  while (*p && total < INT_MAX) {
    if (*p != '%') {
      ++total;
      ++p;
      continue;
    }
    // Remembers the "%", so that an unknown directive can be counted at its full length.
    const Ch* directive = p++;
    if (!*p) break;
    if (*p == '%') {
      ++total;
      ++p;
      continue;
    }
    while (*p == '+' || *p == '-' || *p == '#' || *p == ' ' || *p == '\'') ++p;
    long long width = 0, prec = 0;
    if (*p == '*') {
      int v = va_arg(args, int);
      // A negative width from an argument means left alignment with the same magnitude. It is
      // widened before the minus, as INT_MIN has no positive int.
      width = v < 0 ? -static_cast<long long>(v) : v;
      ++p;
    } else {
      width = readNumber(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        int v = va_arg(args, int);
        // A negative precision counts as none given. Zero stands for both cases, so strings are
        // then measured whole, which can make the estimate larger but not smaller.
        prec = v < 0 ? 0 : v;
        ++p;
      } else {
        prec = readNumber(p);
      }
    }
    LengthMod mod = LengthMod::None;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      mod = LengthMod::LongLong;
      p += 3;
    } else if (*p == 'h') {
      mod = p[1] == 'h' ? LengthMod::Char : LengthMod::Short;
      p += p[1] == 'h' ? 2 : 1;
    } else if (*p == 'l') {
      mod = p[1] == 'l' ? LengthMod::LongLong : LengthMod::Long;
      p += p[1] == 'l' ? 2 : 1;
    } else if (*p == 'L' || *p == 'q') {
      mod = *p == 'L' ? LengthMod::LongDouble : LengthMod::LongLong;
      ++p;
    } else if (*p == 'j' || *p == 'z' || *p == 't') {
      mod = *p == 'j' ? LengthMod::IntMax : (*p == 'z' ? LengthMod::Size : LengthMod::PtrDiff);
      ++p;
    }
    Ch conv = *p;
    if (!conv) break;
    ++p;
    long long count = 0;
    switch (conv) {
      case 'c':
      case 'C': {
        (void)va_arg(args, int);
        bool wideChar = conv == 'C' || mod == LengthMod::Long;
        count = std::max<long long>(wideChar && !wideOutput ? 2 : 1, width);
        break;
      }
      case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        takeInteger(args, mod);
        // A 64-bit value needs at most 22 digits even in octal, so 32 covers the plain case; a
        // large width or precision raises the count.
        count = std::max<long long>(width + prec + 2, 32);
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        // A long double is passed in its own form, so the prefix has to decide which type is read,
        // or the arguments after it would be misread.
        if (mod == LengthMod::LongDouble)
          (void)va_arg(args, long double);
        else
          (void)va_arg(args, double);
        // The integer digits of a large value come on top of the precision.
        count = std::max<long long>(width, prec + (mod == LengthMod::LongDouble ? 5000 : 512));
        break;
      case 'p':
        (void)va_arg(args, void*);
        count = std::max<long long>(width + prec, 32);
        break;
      case 's':
      case 'S': {
        // The argument's width depends on the conversion and its prefix, not on the width of the
        // format text.
        bool wideArg = conv == 'S' || mod == LengthMod::Long;
        long long len;
        if (wideArg) {
          const wchar_t* s = va_arg(args, const wchar_t*);
          // A null text is not measured; 8 leaves room for the "(null)" that glibc prints.
          if (!s) {
            len = 8;
          } else {
            // With a precision the text need not be zero-terminated.
            len = prec > 0 ? static_cast<long long>(wcsnlen(s, static_cast<size_t>(prec)))
                           : static_cast<long long>(wcslen(s));
            if (!wideOutput) len *= 2;
          }
        } else {
          const char* s = va_arg(args, const char*);
          len = !s ? 8
                   : prec > 0 ? static_cast<long long>(strnlen(s, static_cast<size_t>(prec)))
                              : static_cast<long long>(strlen(s));
        }
        if (prec > 0 && len > prec) len = prec;
        count = std::max<long long>(std::max(len, width), 1);
        break;
      }
      // Stores through its pointer when really formatted and prints nothing: the argument is
      // skipped and the count stays 0.
      case 'n':
        (void)va_arg(args, void*);
        break;
      case 'U':  // not a conversion of the platform: printed as it stands, takes nothing
      default:
        // Counted as literal text from the "%" to the letter, so "%5y" adds 3.
        count = p - directive;
        break;
    }
    total += count;
  }
  va_end(args);
  return static_cast<int>(std::min<long long>(total, INT_MAX));
}

// ---- locale conversion ----

std::string encodeLocale(const wchar_t* text) {
  std::string out;
  // In a single-byte locale a byte of the narrow page can stand for one character. In a multi-byte
  // one such a byte could break the encoding, so a blank is written instead.
  bool singleByte = MB_CUR_MAX == 1;
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (const wchar_t* p = text; *p; ++p) {
    // ASCII goes over unchanged without asking the locale. The test for > 0 is needed because
    // wchar_t can be signed.
    if (*p > 0 && *p < 0x80) {
      out += static_cast<char>(*p);
      continue;
    }
    size_t r = std::wcrtomb(bytes, *p, &state);
    if (r == static_cast<size_t>(-1)) {
      // After a failed conversion the state is unspecified, so it is reset before the next
      // character uses it.
      state = std::mbstate_t{};
      out += singleByte ? static_cast<char>(TvkUnicode2Win1250Char(*p)) : ' ';
    } else {
      out.append(bytes, r);
    }
  }
  return out;
}

std::wstring decodeLocale(const char* text, size_t len) {
  std::wstring out;
  std::mbstate_t state{};
  size_t i = 0;
  while (i < len) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<wchar_t>(b);
      ++i;
      continue;
    }
    wchar_t wc = 0;
    size_t r = std::mbrtowc(&wc, text + i, len - i, &state);
    // Covers a zero result, an invalid sequence and one cut off by the end of the text. One byte
    // is then taken from the narrow page and skipped, so the loop moves on and the bytes after it
    // are decoded afresh.
    if (r == 0 || r == static_cast<size_t>(-1) || r == static_cast<size_t>(-2)) {
      state = std::mbstate_t{};
      out += static_cast<wchar_t>(_Win12502Uni[b]);
      ++i;
    } else {
      out += wc;
      // r is the number of bytes the character took, which can be more than one.
      i += r;
    }
  }
  return out;
}

// ---- built-in texts ----

struct BuiltInText {
  unsigned id;
  const char* narrow;
  const wchar_t* wide;
};

// The two forms of a text must be kept in step: narrow bytes in the library's page, wide ones as
// code points. A "\x" escape swallows each hex digit after it, so a new text with 0-9 or a-f
// behind such a byte has to split its literal. AfxFormatStrings fills the "%1" markers.
const BuiltInText kTexts[] = {
    {40000, "%1/%2/%3", L"%1/%2/%3"},
    {40001, "%1-%2-%3.", L"%1-%2-%3."},
    {40002, "%1-%2-%3-%4.", L"%1-%2-%3-%4."},
    {40003, "%1-%2-%3", L"%1-%2-%3"},
    {40004, "%1-%2-%3", L"%1-%2-%3"},
    {40125, "Nincs mit keresni!", L"Nincs mit keresni!"},
    {40126, "Hiba a keres\xE9s k\xF6zben!", L"Hiba a keres\u00E9s k\u00F6zben!"},
    {40127, "Nincs tal\xE1lat!", L"Nincs tal\u00E1lat!"},
    {40246, "|C\xE9gsz\xE1m n\xE9lk\xFCli kapcsolat", L"|C\u00E9gsz\u00E1m n\u00E9lk\u00FCli kapcsolat"},
};

// The pointer is into the static table, so it stays valid and is not to be freed; an unknown id
// gives null.
const BuiltInText* builtInText(unsigned id) {
  for (const auto& t : kTexts)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace

// ======================= CStringA =======================

CStringA::CStringA(const char* text) {
  if (text) assign(text);
}

// If memory runs out, the text is left empty and no exception reaches the caller.
CStringA::CStringA(const wchar_t* text) {
  if (!text || !*text) return;
  try {
    assign(encodeLocale(text));
  } catch (const std::bad_alloc&) {
    clear();
  }
}

// Frees a buffer that GetBuffer handed out and ReleaseBuffer did not take back.
CStringA::~CStringA() { delete[] m_buffer; }

// Copies the text alone. Each object keeps its own m_buffer, since a shared pointer would be
// deleted twice.
CStringA& CStringA::operator=(const CStringA& other) {
  if (this != &other) std::string::operator=(other);
  return *this;
}

// Moves the text but leaves an outstanding buffer with other, whose destructor still frees it.
CStringA& CStringA::operator=(CStringA&& other) noexcept {
  std::string::operator=(std::move(static_cast<std::string&>(other)));
  return *this;
}

CStringA& CStringA::operator=(const char* text) {
  if (text)
    assign(text);
  else
    clear();
  return *this;
}

CStringA& CStringA::operator=(const std::string& text) {
  std::string::operator=(text);
  return *this;
}

char* CStringA::GetBuffer(int n) { return getBuffer<char>(*this, m_buffer, m_bufferSize, n); }
void CStringA::ReleaseBuffer(int n) { releaseBuffer<char>(*this, m_buffer, m_bufferSize, n); }

CStringA& CStringA::TrimRight(const char* set) {
  trimRight<char>(*this, set);
  return *this;
}
CStringA& CStringA::TrimRight(char ch) {
  trimRightChar<char>(*this, ch);
  return *this;
}
CStringA& CStringA::TrimLeft(const char* set) {
  trimLeft<char>(*this, set);
  return *this;
}
CStringA& CStringA::TrimLeft(char ch) {
  trimLeftChar<char>(*this, ch);
  return *this;
}

int CStringA::Find(char ch, int start) const { return findChar<char>(*this, ch, start); }
int CStringA::Find(const char* text, int start) const { return findText<char>(*this, text, start); }
int CStringA::FindOneOf(const char* set) const { return set ? position(find_first_of(set)) : -1; }
int CStringA::ReverseFind(char ch) const { return position(rfind(ch)); }
CStringA CStringA::Mid(int pos, int n) const { return CStringA(mid<char>(*this, pos, n)); }

int CStringA::Replace(char oldCh, char newCh) { return replaceChars<char>(*this, oldCh, newCh); }
int CStringA::Replace(const char* oldText, const char* newText) {
  return replaceTexts<char>(*this, oldText, newText);
}

int CStringA::Insert(int pos, char ch) {
  checkPosition(size(), pos, "basic_string::_M_check");
  insert(static_cast<size_t>(pos), 1, ch);
  return static_cast<int>(size());
}

// The position is checked even when text is null and nothing is inserted; the new length is
// returned in both cases.
int CStringA::Insert(int pos, const char* text) {
  checkPosition(size(), pos, "basic_string::insert");
  if (text) insert(static_cast<size_t>(pos), text);
  return static_cast<int>(size());
}

int CStringA::Delete(int pos, int n) { return deleteChars<char>(*this, pos, n); }
int CStringA::Delete(int pos) { return deleteChars<char>(*this, pos, 1); }
int CStringA::Remove(char ch) { return removeChar<char>(*this, ch); }

int CStringA::Compare(const CStringA& a, const CStringA& b) { return compareStrings<char, unsigned char>(a, b); }

CStringA& CStringA::operator+=(const CStringA& other) {
  append(other);
  return *this;
}

CStringA& CStringA::operator+=(const char* text) {
  if (text) append(text);
  return *this;
}

CStringA CStringA::Tokenize(const char* delims, int& pos) const { return CStringA(tokenize<char>(*this, delims, pos)); }
CStringA CStringA::SpanExcluding(const char* set) const { return CStringA(spanExcluding<char>(*this, set)); }
CStringA CStringA::SpanIncluding(const char* set) const { return CStringA(spanIncluding<char>(*this, set)); }

CStringA& CStringA::MakeLower() {
  // The mapping writes in place over a zero-terminated text, so it works on the buffer. The size
  // asked for covers the whole text, but ReleaseBuffer(-1) takes it back up to the first zero, so
  // anything behind an inner zero is dropped.
  TvkStringLowerA(GetBuffer(static_cast<int>(size()) + 1));
  ReleaseBuffer(-1);
  return *this;
}

CStringA& CStringA::MakeUpper() {
  TvkStringUpperA(GetBuffer(static_cast<int>(size()) + 1));
  ReleaseBuffer(-1);
  return *this;
}

int CStringA::LoadString(unsigned id) {
  // An unknown id empties the text and gives 0, so an earlier content does not survive a failed
  // load.
  const BuiltInText* t = builtInText(id);
  *this = t ? t->narrow : "";
  return t ? 1 : 0;
}

void CStringA::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

// The buffer is sized by the formatter's own count of the output, so a
// conversion the estimate cannot bound (a wide field, a long double) is never cut.
void CStringA::FormatV(const char* fmt, va_list args) {
  if (!fmt) {
    clear();
    return;
  }
  va_list measure;
  // A va_list can be walked just once, so measuring and writing use a copy each and args stays
  // fresh for the estimate.
  va_copy(measure, args);
  int need = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  // A negative count means that the formatter failed, for example on a wide character the locale
  // cannot encode; the estimate then gives the size.
  if (need < 0) need = EstimateBuffer(fmt, args);
  // Allocates need + 1 characters, which leaves room for the zero. The string keeps its old text
  // until ReleaseBuffer, so fmt and the arguments may point into it.
  char* buf = GetBuffer(need);
  // GetBuffer has copied the old text in; without this a formatter that fails before writing would
  // leave it as the result.
  buf[0] = '\0';
  va_list out;
  va_copy(out, args);
  std::vsnprintf(buf, static_cast<size_t>(need) + 1, fmt, out);
  va_end(out);
  ReleaseBuffer(-1);
}

int CStringA::EstimateBuffer(const char* fmt, va_list args) { return estimateBuffer<char>(fmt, args, false); }

CStringAList* CStringA::Tokens(const char* delims) const { return tokens<CStringA, char>(*this, delims); }
CStringAList* CStringA::Tokens(const char* delims, char quote) {
  return quotedTokens<CStringA, char>(*this, delims, quote);
}

// ======================= CStringW =======================

CStringW::CStringW(const wchar_t* text) {
  if (text) assign(text);
}

// Decodes by the locale with the narrow page as fallback; as in the narrow class, lack of memory
// leaves an empty text.
CStringW::CStringW(const char* text) {
  if (!text || !*text) return;
  try {
    assign(decodeLocale(text, std::strlen(text)));
  } catch (const std::bad_alloc&) {
    clear();
  }
}

CStringW::~CStringW() { delete[] m_buffer; }

// The buffer is not copied, for the same reason as in CStringA.
CStringW& CStringW::operator=(const CStringW& other) {
  if (this != &other) std::wstring::operator=(other);
  return *this;
}

CStringW& CStringW::operator=(CStringW&& other) noexcept {
  std::wstring::operator=(std::move(static_cast<std::wstring&>(other)));
  return *this;
}

CStringW& CStringW::operator=(const wchar_t* text) {
  if (text)
    assign(text);
  else
    clear();
  return *this;
}

CStringW& CStringW::operator=(const std::wstring& text) {
  std::wstring::operator=(text);
  return *this;
}

wchar_t* CStringW::GetBuffer(int n) { return getBuffer<wchar_t>(*this, m_buffer, m_bufferSize, n); }
// n counts characters, not bytes, as it does in GetBuffer.
void CStringW::ReleaseBuffer(int n) { releaseBuffer<wchar_t>(*this, m_buffer, m_bufferSize, n); }

CStringW& CStringW::TrimRight(const wchar_t* set) {
  trimRight<wchar_t>(*this, set);
  return *this;
}
CStringW& CStringW::TrimRight(wchar_t ch) {
  trimRightChar<wchar_t>(*this, ch);
  return *this;
}
CStringW& CStringW::TrimLeft(const wchar_t* set) {
  trimLeft<wchar_t>(*this, set);
  return *this;
}
CStringW& CStringW::TrimLeft(wchar_t ch) {
  trimLeftChar<wchar_t>(*this, ch);
  return *this;
}

int CStringW::Find(wchar_t ch, int start) const { return findChar<wchar_t>(*this, ch, start); }
int CStringW::Find(const wchar_t* text, int start) const { return findText<wchar_t>(*this, text, start); }
int CStringW::FindOneOf(const wchar_t* set) const { return set ? position(find_first_of(set)) : -1; }
int CStringW::ReverseFind(wchar_t ch) const { return position(rfind(ch)); }
CStringW CStringW::Mid(int pos, int n) const { return CStringW(mid<wchar_t>(*this, pos, n)); }

int CStringW::Replace(wchar_t oldCh, wchar_t newCh) { return replaceChars<wchar_t>(*this, oldCh, newCh); }
int CStringW::Replace(const wchar_t* oldText, const wchar_t* newText) {
  return replaceTexts<wchar_t>(*this, oldText, newText);
}

int CStringW::Insert(int pos, wchar_t ch) {
  checkPosition(size(), pos, "basic_string::_M_check");
  insert(static_cast<size_t>(pos), 1, ch);
  return static_cast<int>(size());
}

int CStringW::Insert(int pos, const wchar_t* text) {
  checkPosition(size(), pos, "basic_string::insert");
  if (text) insert(static_cast<size_t>(pos), text);
  return static_cast<int>(size());
}

int CStringW::Delete(int pos, int n) { return deleteChars<wchar_t>(*this, pos, n); }
int CStringW::Delete(int pos) { return deleteChars<wchar_t>(*this, pos, 1); }
int CStringW::Remove(wchar_t ch) { return removeChar<wchar_t>(*this, ch); }

// Compared as unsigned int, because wchar_t is a signed type on some platforms.
int CStringW::Compare(const CStringW& a, const CStringW& b) {
  return compareStrings<wchar_t, unsigned int>(a, b);
}

CStringW& CStringW::operator+=(const CStringW& other) {
  append(other);
  return *this;
}

CStringW& CStringW::operator+=(const wchar_t* text) {
  if (text) append(text);
  return *this;
}

// A zero is ignored, so this operator cannot put a terminator inside the text.
CStringW& CStringW::operator+=(wchar_t ch) {
  if (ch) push_back(ch);
  return *this;
}

// The text is decoded completely before it is appended; if memory runs out, the string stays as it
// was.
CStringW& CStringW::operator+=(const char* text) {
  if (!text || !*text) return *this;
  try {
    append(decodeLocale(text, std::strlen(text)));
  } catch (const std::bad_alloc&) {
  }
  return *this;
}

// The byte is decoded alone. One byte of a multi-byte character is incomplete by itself and falls
// back to the narrow page, so such characters must be appended as a whole text.
CStringW& CStringW::operator+=(char ch) {
  append(decodeLocale(&ch, 1));
  return *this;
}

CStringW CStringW::Tokenize(const wchar_t* delims, int& pos) const {
  return CStringW(tokenize<wchar_t>(*this, delims, pos));
}
CStringW CStringW::SpanExcluding(const wchar_t* set) const { return CStringW(spanExcluding<wchar_t>(*this, set)); }
CStringW CStringW::SpanIncluding(const wchar_t* set) const { return CStringW(spanIncluding<wchar_t>(*this, set)); }

CStringW& CStringW::MakeLower() {
  TvkStringLowerW(GetBuffer(static_cast<int>(size()) + 1));
  ReleaseBuffer(-1);
  return *this;
}

CStringW& CStringW::MakeUpper() {
  TvkStringUpperW(GetBuffer(static_cast<int>(size()) + 1));
  ReleaseBuffer(-1);
  return *this;
}

int CStringW::LoadString(unsigned id) {
  const BuiltInText* t = builtInText(id);
  *this = t ? t->wide : L"";
  return t ? 1 : 0;
}

void CStringW::Format(const wchar_t* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

// A memory stream grows with the output, so nothing is cut; an output that
// fails part-way (a narrow argument the locale cannot read) keeps what was written.
void CStringW::FormatV(const wchar_t* fmt, va_list args) {
  // The text is emptied before the arguments are read, so unlike in the narrow FormatV neither fmt
  // nor an argument may point into this string.
  clear();
  if (!fmt) return;
  wchar_t* text = nullptr;
  size_t len = 0;
  FILE* f = open_wmemstream(&text, &len);
  if (!f) throw std::bad_alloc();
  va_list out;
  va_copy(out, args);
  std::vfwprintf(f, fmt, out);
  va_end(out);
  // The stream sets text and len to their final values when it is flushed or closed, so they are
  // read after this.
  std::fclose(f);
  if (text) {
    size_t n = 0;
    while (n < len && text[n]) ++n;  // up to the first zero, as ReleaseBuffer(-1) takes it
    assign(text, n);
    // The stream allocated this memory with malloc and leaves it to the caller, also after the
    // close.
    std::free(text);
  }
}

int CStringW::EstimateBuffer(const wchar_t* fmt, va_list args) { return estimateBuffer<wchar_t>(fmt, args, true); }

CStringWList* CStringW::Tokens(const wchar_t* delims) const { return tokens<CStringW, wchar_t>(*this, delims); }
CStringWList* CStringW::Tokens(const wchar_t* delims, wchar_t quote) {
  return quotedTokens<CStringW, wchar_t>(*this, delims, quote);
}

// ======================= operators =======================

bool operator<(const CStringA& a, const CStringA& b) { return CStringA::Compare(a, b) < 0; }
bool operator==(const CStringA& a, const CStringA& b) { return CStringA::Compare(a, b) == 0; }
// A null pointer compares like an empty text.
bool operator==(const CStringA& a, const char* b) { return a.compare(b ? b : "") == 0; }
bool operator==(const char* a, const CStringA& b) { return b == a; }
bool operator!=(const CStringA& a, const CStringA& b) { return !(a == b); }
bool operator!=(const CStringA& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CStringA& b) { return !(b == a); }

CStringA operator+(const CStringA& a, const CStringA& b) {
  CStringA r(a);
  r.append(b);
  return r;
}

CStringA operator+(const CStringA& a, char ch) {
  CStringA r(a);
  // A zero character is not appended, so the sum equals a when ch is 0.
  if (ch) r.push_back(ch);
  return r;
}

CStringA operator+(char ch, const CStringA& a) {
  CStringA r;
  if (ch) r.push_back(ch);
  r.append(a);
  return r;
}

CStringA operator+(const CStringA& a, const char* b) {
  CStringA r(a);
  // Goes through +=, which ignores a null pointer, where append would read from it.
  r += b;
  return r;
}

CStringA operator+(const char* a, const CStringA& b) {
  // The constructor turns a null pointer into an empty text, so the sum is then just b.
  CStringA r(a);
  r.append(b);
  return r;
}

bool operator<(const CStringW& a, const CStringW& b) { return CStringW::Compare(a, b) < 0; }
bool operator==(const CStringW& a, const CStringW& b) { return CStringW::Compare(a, b) == 0; }
// Null counts as empty here too, so an empty string equals a null pointer.
bool operator==(const CStringW& a, const wchar_t* b) { return a.compare(b ? b : L"") == 0; }
bool operator==(const wchar_t* a, const CStringW& b) { return b == a; }
bool operator!=(const CStringW& a, const CStringW& b) { return !(a == b); }
bool operator!=(const CStringW& a, const wchar_t* b) { return !(a == b); }
bool operator!=(const wchar_t* a, const CStringW& b) { return !(b == a); }

CStringW operator+(const CStringW& a, const CStringW& b) {
  CStringW r(a);
  r.append(b);
  return r;
}

CStringW operator+(const CStringW& a, wchar_t ch) {
  CStringW r(a);
  if (ch) r.push_back(ch);
  return r;
}

CStringW operator+(wchar_t ch, const CStringW& a) {
  CStringW r;
  // A leading zero would make the result look empty to code that reads it through c_str(), so it
  // is left out.
  if (ch) r.push_back(ch);
  r.append(a);
  return r;
}

CStringW operator+(const CStringW& a, const wchar_t* b) {
  CStringW r(a);
  // As in the narrow version, += is used because it accepts a null pointer.
  r += b;
  return r;
}

CStringW operator+(const wchar_t* a, const CStringW& b) {
  CStringW r(a);
  r.append(b);
  return r;
}

// ======================= AfxFormatStrings =======================

void AfxFormatStrings(CStringA& out, const char* fmt, ...) {
  out = fmt;
  va_list args;
  va_start(args, fmt);
  char marker[3] = {'%', '0', '\0'};
  // Stops at the first missing marker, so that no more arguments are read than there are markers
  // in sequence. With "%1 %3" one argument is taken and "%3" stays; the caller must pass one for
  // each number up to the gap.
  for (int k = 1; k <= 9; ++k) {
    marker[1] = static_cast<char>('0' + k);
    if (out.Find(marker) < 0) break;
    const char* value = va_arg(args, const char*);
    // Replaces each occurrence, so a marker used twice takes one argument. A null value becomes an
    // empty text.
    out.Replace(marker, value ? value : "");
  }
  va_end(args);
}

void AfxFormatStrings(CStringA& out, const char* fmt, const char* const* values, int count) {
  out = fmt;
  // Without values the text keeps its markers.
  if (!values) return;
  char marker[3] = {'%', '0', '\0'};
  // A gap does not end this loop, since values[k - 1] belongs to "%k" by its index: "%1 %3" with
  // three values fills both. Markers above count stay in the text, and "%10" is read as "%1"
  // followed by "0".
  for (int k = 1; k <= std::min(9, count); ++k) {
    marker[1] = static_cast<char>('0' + k);
    out.Replace(marker, values[k - 1] ? values[k - 1] : "");
  }
}

void AfxFormatStrings(CStringA& out, unsigned id, const char* const* values, int count) {
  CStringA fmt;
  // An unknown id leaves fmt empty, and out becomes empty too. Id 40000 with "a", "b" and "c"
  // gives "a/b/c".
  fmt.LoadString(id);
  AfxFormatStrings(out, fmt.c_str(), values, count);
}
