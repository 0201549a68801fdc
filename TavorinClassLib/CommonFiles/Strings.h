// Class library, strings: the narrow CStringA and the wide CStringW (public
// extensions of std::string and std::wstring with Windows-style operations),
// the built-in texts of LoadString and the "%1".."%9" marker formatter
// AfxFormatStrings. Relies on CodePage.h for case mapping and bounded
// formatting, and on the process locale for conversion between the widths.
#ifndef TAVORINCLASSLIB_COMMONFILES_STRINGS_H
#define TAVORINCLASSLIB_COMMONFILES_STRINGS_H

#include <cstdarg>
#include <list>
#include <string>

class CStringA;
class CStringW;
typedef std::list<CStringA*> CStringAList;  // Tokens: caller deletes each string, then the list
typedef std::list<CStringW*> CStringWList;

// Positions and counts are in characters; a search that finds nothing gives
// -1. Positions beyond the text throw std::out_of_range and leave it as it was.
// The text may hold zero characters; trimming, tokenising and ReleaseBuffer
// stop at the first one. A copy carries the text only, never a GetBuffer buffer.
class CStringA : public std::string {
 public:
  CStringA() = default;
  CStringA(const char* text);  // null gives the empty string
  CStringA(const std::string& text) : std::string(text) {}
  CStringA(std::string&& text) : std::string(std::move(text)) {}
  CStringA(const CStringA& other) : std::string(other) {}
  CStringA(CStringA&& other) noexcept : std::string(std::move(static_cast<std::string&>(other))) {}
  // Encodes through the process locale; a character the locale cannot write
  // becomes its byte of the library's narrow page (a blank when it has none).
  CStringA(const wchar_t* text);
  virtual ~CStringA();

  CStringA& operator=(const CStringA& other);
  CStringA& operator=(CStringA&& other) noexcept;
  CStringA& operator=(const char* text);  // null gives the empty string
  CStringA& operator=(const std::string& text);

  // Frees an earlier buffer, hands out n + 1 characters holding the first
  // min(n, length) characters and a zero; the text is unchanged until
  // ReleaseBuffer. The string owns the buffer.
  char* GetBuffer(int n);
  // Takes the buffer's text up to its first zero (never past its end) and
  // frees it; then, unless n is -1, resizes the text to n characters.
  void ReleaseBuffer(int n = -1);

  CStringA& TrimRight(const char* set = nullptr);  // null set: " \t\r\n"
  CStringA& TrimRight(char ch);
  CStringA& TrimLeft(const char* set = nullptr);
  CStringA& TrimLeft(char ch);

  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int FindOneOf(const char* set) const;
  int ReverseFind(char ch) const;
  // Up to n characters from pos (n < 0: the rest); pos beyond the length
  // throws std::out_of_range("basic_string::substr").
  CStringA Mid(int pos, int n = -1) const;

  int Replace(char oldCh, char newCh);                      // count replaced
  int Replace(const char* oldText, const char* newText);    // empty old: 0
  int Insert(int pos, char ch);                             // new length
  int Insert(int pos, const char* text);
  int Delete(int pos, int n);                               // new length
  int Delete(int pos);
  int Remove(char ch);                                      // new length

  // First differing byte (unsigned) gives -1 or 1; else the length difference.
  static int Compare(const CStringA& a, const CStringA& b);
  int Compare(const CStringA& other) const { return Compare(*this, other); }

  using std::string::operator+=;
  CStringA& operator+=(const CStringA& other);
  CStringA& operator+=(const char* text);  // null appends nothing

  // Next token at or after pos; pos grows by the token's length (see docs).
  CStringA Tokenize(const char* delims, int& pos) const;
  CStringA SpanExcluding(const char* set) const;
  CStringA SpanIncluding(const char* set) const;
  CStringA& MakeLower();
  CStringA& MakeUpper();
  // The built-in text of id; an unknown id gives the empty text and 0.
  int LoadString(unsigned id);

  void Format(const char* fmt, ...);
  void FormatV(const char* fmt, va_list args);
  // Upper bound of the formatted length, without the terminating zero.
  static int EstimateBuffer(const char* fmt, va_list args);

  // Split at every delimiter, no empty tokens. Null for an empty text, null
  // delims or short memory. Owned by the caller.
  CStringAList* Tokens(const char* delims) const;
  // Quote-aware: delimiters inside quotes do not split; the string itself is
  // trimmed of delimiters at both ends first. quote 0: plain Tokens.
  CStringAList* Tokens(const char* delims, char quote);

 private:
  char* m_buffer = nullptr;  // the GetBuffer buffer, or null
  int m_bufferSize = 0;      // its size in characters, zero included
};

class CStringW : public std::wstring {
 public:
  CStringW() = default;
  CStringW(const wchar_t* text);  // null gives the empty string
  CStringW(const std::wstring& text) : std::wstring(text) {}
  CStringW(std::wstring&& text) : std::wstring(std::move(text)) {}
  CStringW(const CStringW& other) : std::wstring(other) {}
  CStringW(CStringW&& other) noexcept : std::wstring(std::move(static_cast<std::wstring&>(other))) {}
  // Decodes through the process locale; a byte the locale cannot read is
  // taken as a byte of the library's narrow page.
  CStringW(const char* text);
  virtual ~CStringW();

  CStringW& operator=(const CStringW& other);
  CStringW& operator=(CStringW&& other) noexcept;
  CStringW& operator=(const wchar_t* text);
  CStringW& operator=(const std::wstring& text);

  wchar_t* GetBuffer(int n);
  void ReleaseBuffer(int n = -1);

  CStringW& TrimRight(const wchar_t* set = nullptr);
  CStringW& TrimRight(wchar_t ch);
  CStringW& TrimLeft(const wchar_t* set = nullptr);
  CStringW& TrimLeft(wchar_t ch);

  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* text, int start = 0) const;
  int FindOneOf(const wchar_t* set) const;
  int ReverseFind(wchar_t ch) const;
  CStringW Mid(int pos, int n = -1) const;

  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  int Insert(int pos, wchar_t ch);
  int Insert(int pos, const wchar_t* text);
  int Delete(int pos, int n);
  int Delete(int pos);
  int Remove(wchar_t ch);

  static int Compare(const CStringW& a, const CStringW& b);
  int Compare(const CStringW& other) const { return Compare(*this, other); }

  using std::wstring::operator+=;
  CStringW& operator+=(const CStringW& other);
  CStringW& operator+=(const wchar_t* text);
  CStringW& operator+=(wchar_t ch);       // zero appends nothing
  CStringW& operator+=(const char* text); // decoded as CStringW(const char*)
  CStringW& operator+=(char ch);          // one byte, decoded the same way

  CStringW Tokenize(const wchar_t* delims, int& pos) const;
  CStringW SpanExcluding(const wchar_t* set) const;
  CStringW SpanIncluding(const wchar_t* set) const;
  CStringW& MakeLower();
  CStringW& MakeUpper();
  int LoadString(unsigned id);

  void Format(const wchar_t* fmt, ...);
  void FormatV(const wchar_t* fmt, va_list args);
  static int EstimateBuffer(const wchar_t* fmt, va_list args);

  CStringWList* Tokens(const wchar_t* delims) const;
  CStringWList* Tokens(const wchar_t* delims, wchar_t quote);

 private:
  wchar_t* m_buffer = nullptr;
  int m_bufferSize = 0;
};

bool operator<(const CStringA& a, const CStringA& b);
bool operator==(const CStringA& a, const CStringA& b);
bool operator==(const CStringA& a, const char* b);  // null counts as empty
bool operator==(const char* a, const CStringA& b);
bool operator!=(const CStringA& a, const CStringA& b);
bool operator!=(const CStringA& a, const char* b);
bool operator!=(const char* a, const CStringA& b);
CStringA operator+(const CStringA& a, const CStringA& b);
CStringA operator+(const CStringA& a, char ch);  // a zero character appends nothing
CStringA operator+(char ch, const CStringA& a);
CStringA operator+(const CStringA& a, const char* b);  // null counts as empty
CStringA operator+(const char* a, const CStringA& b);

bool operator<(const CStringW& a, const CStringW& b);
bool operator==(const CStringW& a, const CStringW& b);
bool operator==(const CStringW& a, const wchar_t* b);
bool operator==(const wchar_t* a, const CStringW& b);
bool operator!=(const CStringW& a, const CStringW& b);
bool operator!=(const CStringW& a, const wchar_t* b);
bool operator!=(const wchar_t* a, const CStringW& b);
CStringW operator+(const CStringW& a, const CStringW& b);
CStringW operator+(const CStringW& a, wchar_t ch);
CStringW operator+(wchar_t ch, const CStringW& a);
CStringW operator+(const CStringW& a, const wchar_t* b);
CStringW operator+(const wchar_t* a, const CStringW& b);

// Marker formatter over "%1".."%9". The variable form takes zero-terminated
// texts for the markers in order and stops at the first marker missing from
// the text; the array forms replace markers 1..min(9, count) and pass over
// missing ones. A null text counts as empty.
void AfxFormatStrings(CStringA& out, const char* fmt, ...);
void AfxFormatStrings(CStringA& out, const char* fmt, const char* const* values, int count);
void AfxFormatStrings(CStringA& out, unsigned id, const char* const* values, int count);

#endif
