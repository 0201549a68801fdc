// CIOTextFile: text operations that encode and decode by the encoding the
// byte-order mark selects (ANSI, UTF-8, UTF-16 LE, UTF-32 LE), and the
// conversion helpers. Relies on CIOFile for bytes, on the code-page
// conversions for the narrow page, and on CStringA/CStringW for formatting.
#include <cstring>
#include <cwchar>
#include <vector>

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/IOFile.h"

// ---------------------------------------------------------------- conversions

// A narrow byte as a character: the locale's decoding where it has one, the
// library's narrow page otherwise (so ő at F5 survives a "C" locale).
static wchar_t byte_to_wide(unsigned char b) {
  // btowc reports WEOF for a byte the current locale cannot decode; just then is the narrow page
  // asked. The out array starts as zeros, so the result is 0 if the conversion stores nothing.
  wint_t w = btowc(b);
  if (w != WEOF) return (wchar_t)w;
  char in[2] = {(char)b, 0};
  wchar_t out[2] = {0, 0};
  TvkConvWin12502Unicode(out, in, 1);
  return out[0];
}

static unsigned char wide_to_byte(wchar_t c) { return TvkUnicode2Win1250Char(c); }

// Converts up to count characters, or up to the null when count is negative; a non-negative count
// copies embedded nulls as well. size includes the terminator: "abcdef" with count -1 and size 4
// stores three bytes and a null and returns 3. With count 0 the output is left untouched, without
// even a terminator.
int UniToAnsi(const wchar_t* wide, int count, char* narrow, int size) {
  if (!wide || !narrow || size < 1 || count == 0) return 0;
  int i = 0;
  for (; i < size - 1 && (count < 0 ? wide[i] != 0 : i < count); i++)
    narrow[i] = (char)wide_to_byte(wide[i]);
  narrow[i] = 0;
  return i;
}

// The mirror of UniToAnsi with the same rules for count and size, where size counts wide
// characters rather than bytes. Each byte gives exactly one character, so the result never exceeds
// the input length.
int AnsiToUni(const char* narrow, int count, wchar_t* wide, int size) {
  if (!wide || !narrow || size < 1 || count == 0) return 0;
  int i = 0;
  for (; i < size - 1 && (count < 0 ? narrow[i] != 0 : i < count); i++)
    wide[i] = byte_to_wide((unsigned char)narrow[i]);
  wide[i] = 0;
  return i;
}

// Widens one unit to one character, so a surrogate pair stays two characters and the count does
// not change. No terminator is added; chars needs room for n entries.
int Utf16ToUtf32(const unsigned short* units, wchar_t* chars, int n) {
  if (!units || !chars) return 0;
  for (int i = 0; i < n; i++) chars[i] = (wchar_t)units[i];
  return n < 0 ? 0 : n;
}

// Keeps one unit per character by storing the low 16 bits, so units needs exactly n entries and
// gets no terminator. WriteChar16 is the routine that produces surrogate pairs.
int Utf32ToUtf16(const wchar_t* chars, unsigned short* units, int n) {
  if (!units || !chars) return 0;
  for (int i = 0; i < n; i++) units[i] = (unsigned short)(chars[i] & 0xFFFF);
  return n < 0 ? 0 : n;
}

int Utf32ToUtf16Char(wchar_t ch, unsigned short* unit) {
  if (unit) *unit = (unsigned short)(ch & 0xFFFF);
  return 0;
}

// ---------------------------------------------------------------- construction

CIOTextFile::CIOTextFile(int encoding) : CIOFile(), m_encoding(encoding) {}
// The encoding passed in is stored as given; a later ReadBOM replaces it with what the mark says,
// so call that before reading text when the encoding is to come from the file.
CIOTextFile::CIOTextFile(const char* name, const char* mode, int encoding)
    : CIOFile(name, mode), m_encoding(encoding) {}
CIOTextFile::CIOTextFile(const wchar_t* name, const wchar_t* mode, int encoding)
    : CIOFile(name, mode), m_encoding(encoding) {}

// The mark operations throw the bare message (allocated like every other
// thrown text, so the catcher frees all of them the same way).
[[noreturn]] static void throw_unopened() {
  static const char msg[] = "CIOFile:unopened file";
  // sizeof msg includes the terminating null, so the copy is a complete string. It comes from
  // new[], and the catcher must release it with delete[].
  char* text = new char[sizeof msg];
  memcpy(text, msg, sizeof msg);
  throw text;
}

// Looks for a mark at the current position, sets m_encoding from it and leaves the stream just
// after the mark. Without a mark the encoding becomes ANSI and the position returns to where it
// was, so no text is lost.
int CIOTextFile::ReadBOM() {
  if (!m_opened || !m_stream) throw_unopened();
  off_t p = ftello(m_stream);
  int b[4];
  for (int& x : b) {
    int c = fgetc(m_stream);
    // Past the end the slot gets 0xCC, which occurs in no mark. With 0 instead, a file holding
    // just FF FE would look like FF FE 00 00 and be taken for UTF-32.
    x = c == EOF ? 0xCC : c;
  }
  int skip = 0;
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    m_encoding = IOENC_UTF8;
    skip = 3;
  } else if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
    // This test must come before the UTF-16 one, because the UTF-32 mark FF FE 00 00 begins with
    // the UTF-16 mark FF FE.
    m_encoding = IOENC_UTF32;
    skip = 4;
  } else if (b[0] == 0xFF && b[1] == 0xFE) {
    m_encoding = IOENC_UTF16;
    skip = 2;
  } else if ((b[0] == 0xFE && b[1] == 0xFF) ||
             (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)) {
    // Big-endian text is recognised but its mark is not skipped: skip stays 0 and the stream goes
    // back to p.
    m_encoding = IOENC_BIGENDIAN;
  } else {
    m_encoding = IOENC_ANSI;
  }
  fseeko(m_stream, p + skip, SEEK_SET);
  return m_encoding;
}

// Writes the mark for m_encoding at the current position, so it belongs before any text. ANSI has
// no mark and succeeds without writing; big-endian fails without writing.
int CIOTextFile::WriteBOM() {
  if (!m_opened || !m_stream) throw_unopened();
  static const unsigned char utf8[] = {0xEF, 0xBB, 0xBF};
  static const unsigned char utf16[] = {0xFF, 0xFE};
  static const unsigned char utf32[] = {0xFF, 0xFE, 0, 0};
  const unsigned char* mark = nullptr;
  size_t len = 0;
  switch (m_encoding) {
    case IOENC_UTF8: mark = utf8; len = 3; break;
    case IOENC_UTF16: mark = utf16; len = 2; break;
    case IOENC_UTF32: mark = utf32; len = 4; break;
    case IOENC_BIGENDIAN: return -1;
    default: return 0;
  }
  return fwrite(mark, 1, len, m_stream) == len ? 0 : -1;
}

// ---------------------------------------------------------------- units

int CIOTextFile::ReadUnit16() {
  // The qualified call fetches a raw byte. CIOTextFile::GetcA would decode, and in UTF-16 it calls
  // ReadChar16, which comes back here without end.
  int a = CIOFile::GetcA();
  if (a == EOF) return -1;
  int b = CIOFile::GetcA();
  if (b == EOF) return -1;   // an odd last byte is no character
  return a | (b << 8);
}

// A high surrogate followed by a low one is one character; any other
// surrogate stands for itself.
int CIOTextFile::ReadChar16() {
  int u = ReadUnit16();
  if (u < 0xD800 || u > 0xDBFF) return u;
  // The position between the two units is saved so that a second unit which is no low surrogate
  // can be read again as a character of its own. A pair such as D83D DE00 gives 0x10000 + (0x3D <<
  // 10) + 0x200 = 0x1F600.
  off_t after = ftello(m_stream);
  int v = ReadUnit16();
  if (v >= 0xDC00 && v <= 0xDFFF) return 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
  fseeko(m_stream, after, SEEK_SET);
  return u;
}

// Assembles four bytes, lowest first; a unit cut short by the end of the file counts as the end.
// Real values are never negative, so -1 is unambiguous for the callers.
long CIOTextFile::ReadUnit32() {
  unsigned long v = 0;
  for (int i = 0; i < 4; i++) {
    int b = CIOFile::GetcA();
    if (b == EOF) return -1;
    v |= (unsigned long)b << (8 * i);
  }
  // Values a wchar_t cannot hold as a character read as the replacement.
  return v > 0x7FFFFFFFul ? 0xFFFD : (long)v;
}

// Characters beyond the 16-bit range are written as a surrogate pair rather
// than cut to their low 16 bits.
int CIOTextFile::WriteChar16(unsigned int ch) {
  unsigned int units[2];
  int n = 1;
  if (ch >= 0x10000 && ch <= 0x10FFFF) {
    // The offset above 0x10000 has 20 bits, split ten and ten: 0x1F600 leaves 0xF600, giving D800
    // + 3D = D83D and DC00 + 200 = DE00.
    ch -= 0x10000;
    units[0] = 0xD800 + (ch >> 10);
    units[1] = 0xDC00 + (ch & 0x3FF);
    n = 2;
  } else {
    units[0] = ch & 0xFFFF;
  }
  for (int i = 0; i < n; i++) {
    // Low byte first, matching ReadUnit16 and the FF FE mark.
    if (PutcA((int)(units[i] & 0xFF)) == EOF) return -1;
    if (PutcA((int)(units[i] >> 8)) == EOF) return -1;
  }
  return 0;
}

int CIOTextFile::WriteUnit32(unsigned int ch) {
  for (int i = 0; i < 4; i++)
    if (PutcA((int)((ch >> (8 * i)) & 0xFF)) == EOF) return -1;
  return 0;
}

// ---------------------------------------------------------------- UTF-8

// A byte that cannot start a sequence (a stray continuation byte) stands for
// itself; a sequence broken by a byte that is not a continuation ends there
// as U+FFFD and the byte is read again, so a broken character never
// swallows the line feed after it.
int CIOTextFile::Utf8GetcW() {
  int b0 = CIOFile::GetcA();
  if (b0 == EOF) return -1;
  if (b0 < 0xC0) return b0;
  int k;
  unsigned int lead;
  // k is the length of the sequence including the lead byte, and lead is the marker part of that
  // byte, subtracted to leave its data bits. For C5 91, k is 2 and v starts at 5; then 5 * 64 +
  // 0x11 = 0x151.
  if (b0 < 0xE0) k = 2, lead = 0xC0;
  else if (b0 < 0xF0) k = 3, lead = 0xE0;
  else if (b0 < 0xF8) k = 4, lead = 0xF0;
  else if (b0 < 0xFC) k = 5, lead = 0xF8;
  else k = 6, lead = 0xFC;
  // FE and FF carry no data bits here. They still consume five continuation bytes like a six-byte
  // sequence and then yield 0; subtracting lead would leave 2 or 3 and push the value beyond what
  // an int holds.
  unsigned int v = b0 >= 0xFE ? 0 : (unsigned int)b0 - lead;
  for (int i = 1; i < k; i++) {
    int b = CIOFile::GetcA();
    if (b == EOF) return -1;
    if ((b & 0xC0) != 0x80) {
      // One byte of pushback is all that ungetc guarantees, and one is all that is needed, since
      // the bytes before it were valid parts of the sequence.
      ungetc(b, m_stream);
      return 0xFFFD;
    }
    v = v * 64u + (unsigned int)(b - 0x80);
  }
  if (b0 >= 0xFE) return 0;
  return (int)v;
}

// The narrow byte of the character, 0-255; -1 only at the end.
int CIOTextFile::Utf8GetcA() {
  int c = Utf8GetcW();
  if (c == -1) return -1;
  return wide_to_byte((wchar_t)c);
}

// Encodes one character in one to six bytes and returns -1 if any byte fails. Otherwise the result
// is the bitwise AND of what PutcA returned, so callers should test it against -1 and not read it
// as the character.
int CIOTextFile::Utf8PutcW(int ch) {
  unsigned char out[6];
  int k;
  unsigned int lead = 0;
  unsigned int u = (unsigned int)ch;
  if (ch <= 0x7F) {
    out[0] = (unsigned char)(u & 0xFF);
    k = 1;
  } else {
    if (u <= 0x7FF) k = 2, lead = 0xC0;
    else if (u <= 0xFFFF) k = 3, lead = 0xE0;
    else if (u <= 0x1FFFFF) k = 4, lead = 0xF0;
    else if (u <= 0x3FFFFFF) k = 5, lead = 0xF8;
    else k = 6, lead = 0xFC;
    // The lead byte takes the topmost bits and each later byte the next six. U+0151 has k = 2:
    // 0x151 >> 6 is 5, giving C5, and the low six bits 0x11 give 91.
    out[0] = (unsigned char)(lead + (u >> (6 * (k - 1))));
    for (int i = 1; i < k; i++) out[i] = (unsigned char)(0x80 | ((u >> (6 * (k - 1 - i))) & 0x3F));
  }
  int result = -1;
  bool failed = false;
  for (int i = 0; i < k; i++) {
    int r = PutcA(out[i]);
    // Failure needs its own flag: EOF has all bits set, so ANDing it with a later successful byte
    // would give that byte and hide the error.
    if (r == EOF) failed = true;
    result = i == 0 ? r : (result & r);
  }
  return failed ? -1 : result;
}

int CIOTextFile::Utf8PutcA(int ch) { return Utf8PutcW(byte_to_wide((unsigned char)ch)); }

// ---------------------------------------------------------------- lines

char* CIOTextFile::GetsA(char* buf, int n) {
  switch (m_encoding) {
    case IOENC_UTF8: {
      CheckOpen();
      if (!buf || n <= 0) return nullptr;
      int i = 0, c = 0;
      while (i < n - 1) {
        c = Utf8GetcA();
        if (c == -1) break;
        buf[i++] = (char)c;
        if (c == '\n') break;
      }
      // Null is returned only when the end comes before the first character. A last line without a
      // line feed is delivered normally, and the next call reports the end.
      if (i == 0 && c == -1) return nullptr;
      buf[i] = 0;
      return buf;
    }
    case IOENC_UTF16:
    case IOENC_UTF32: {
      CheckOpen();
      if (!buf || n <= 0) return nullptr;
      // Every wide character becomes one byte, so a line that fits n wide characters, terminator
      // included, also fits buf.
      std::vector<wchar_t> wide((size_t)n);
      if (!GetsW(wide.data(), n)) return nullptr;
      UniToAnsi(wide.data(), -1, buf, n);
      return buf;
    }
    default:
      return CIOFile::GetsA(buf, n);
  }
}

wchar_t* CIOTextFile::GetsW(wchar_t* buf, int n) {
  switch (m_encoding) {
    case IOENC_UTF8:
    case IOENC_UTF32: {
      CheckOpenW();
      if (!buf || n <= 0) return nullptr;
      int i = 0;
      long c = 0;
      while (i < n - 1) {
        c = m_encoding == IOENC_UTF8 ? Utf8GetcW() : ReadUnit32();
        if (c == -1) break;
        buf[i++] = (wchar_t)c;
        if (c == L'\n') break;
      }
      if (i == 0 && c == -1) return nullptr;
      buf[i] = 0;
      return buf;
    }
    case IOENC_ANSI: {
      CheckOpenW();
      if (!buf || n <= 0) return nullptr;
      std::vector<char> narrow((size_t)n);
      if (!CIOFile::GetsA(narrow.data(), n)) return nullptr;
      AnsiToUni(narrow.data(), -1, buf, n);
      return buf;
    }
    case IOENC_UTF16:
      return GetsW2(buf, n);
    default:
      return CIOFile::GetsW(buf, n);
  }
}

// The UTF-16 line reader behind GetsW. A surrogate pair takes one place in buf, since ReadChar16
// has already joined it.
wchar_t* CIOTextFile::GetsW2(wchar_t* buf, int n) {
  CheckOpenW();
  if (!buf || n <= 0) return nullptr;
  int i = 0, c = 0;
  while (i < n - 1) {
    c = ReadChar16();
    if (c < 0) break;
    buf[i++] = (wchar_t)c;
    if (c == L'\n') break;
  }
  if (i == 0 && c < 0) return nullptr;
  buf[i] = 0;
  return buf;
}

// Returns 1 for success, a null text included, and 0 for failure, unlike the UTF-8 branches of
// PutsA and PutsW, which fail with -1.
int CIOTextFile::PutsW2(const wchar_t* text) {
  CheckOpenW();
  if (!text) return 1;
  for (; *text; text++)
    if (WriteChar16((unsigned int)*text) != 0) return 0;
  return 1;
}

int CIOTextFile::PutsA(const char* text) {
  switch (m_encoding) {
    case IOENC_UTF8:
      CheckOpen();
      for (const char* p = text ? text : ""; *p; p++)
        if (Utf8PutcA((unsigned char)*p) == -1) return -1;
      return 1;
    case IOENC_UTF16:
    case IOENC_UTF32: {
      CheckOpen();
      std::wstring wide;
      // The whole text is widened first, so that PutsW does the encoding for both UTF-16 and
      // UTF-32.
      for (const char* p = text ? text : ""; *p; p++) wide += byte_to_wide((unsigned char)*p);
      return PutsW(wide.c_str()) == 0 ? 0 : 1;
    }
    default:
      return CIOFile::PutsA(text);
  }
}

int CIOTextFile::PutsW(const wchar_t* text) {
  const wchar_t* t = text ? text : L"";
  switch (m_encoding) {
    case IOENC_UTF8:
      CheckOpenW();
      for (; *t; t++)
        if (Utf8PutcW((int)*t) == -1) return -1;
      return 1;
    case IOENC_ANSI: {
      CheckOpenW();
      std::string narrow;
      for (; *t; t++) narrow += (char)wide_to_byte(*t);
      return CIOFile::PutsA(narrow.c_str()) < 0 ? -1 : 1;
    }
    case IOENC_UTF16:
      return PutsW2(t);
    case IOENC_UTF32:
      CheckOpenW();
      for (; *t; t++)
        if (WriteUnit32((unsigned int)*t) != 0) return 0;
      return 1;
    default:
      return CIOFile::PutsW(text);
  }
}

// ---------------------------------------------------------------- characters

int CIOTextFile::GetcA() {
  switch (m_encoding) {
    case IOENC_UTF8:
      CheckOpen();
      return Utf8GetcA();
    case IOENC_UTF16: {
      CheckOpen();
      int c = ReadChar16();
      return c < 0 ? -1 : wide_to_byte((wchar_t)c);
    }
    case IOENC_UTF32: {
      CheckOpen();
      long c = ReadUnit32();
      return c < 0 ? -1 : wide_to_byte((wchar_t)c);
    }
    default:
      return CIOFile::GetcA();
  }
}

wint_t CIOTextFile::GetcW() {
  switch (m_encoding) {
    case IOENC_UTF8: {
      CheckOpenW();
      int c = Utf8GetcW();
      // The end is translated explicitly because the decoders signal it with -1 while callers of
      // GetcW compare with WEOF.
      return c == -1 ? WEOF : (wint_t)c;
    }
    case IOENC_ANSI: {
      CheckOpenW();
      int c = CIOFile::GetcA();
      return c == EOF ? WEOF : (wint_t)byte_to_wide((unsigned char)c);
    }
    case IOENC_UTF16: {
      CheckOpenW();
      int c = ReadChar16();
      return c < 0 ? WEOF : (wint_t)c;
    }
    case IOENC_UTF32: {
      CheckOpenW();
      long c = ReadUnit32();
      return c < 0 ? WEOF : (wint_t)c;
    }
    default:
      return CIOFile::GetcW();
  }
}

int CIOTextFile::PutChar(int ch) {
  if (m_encoding == IOENC_UTF8) {
    CheckOpen();
    return Utf8PutcA(ch);
  }
  return Putc(ch);
}

int CIOTextFile::PeekcA() {
  CheckOpen();
  // A decoded character may span several bytes, more than ungetc must accept, so peeking saves the
  // position and seeks back. It therefore needs a seekable stream.
  off_t p = ftello(m_stream);
  int c = GetcA();
  fseeko(m_stream, p, SEEK_SET);
  return c;
}

wint_t CIOTextFile::PeekcW() {
  CheckOpenW();
  off_t p = ftello(m_stream);
  wint_t c = GetcW();
  fseeko(m_stream, p, SEEK_SET);
  return c;
}

// ---------------------------------------------------------------- formatted output

int CIOTextFile::VPrintfA(const char* fmt, va_list args) {
  switch (m_encoding) {
    case IOENC_UTF8:
    case IOENC_UTF16:
    case IOENC_UTF32: {
      CheckOpen();
      CStringA s;
      s.FormatV(fmt, args);
      // The text is formatted in the narrow page first and encoded afterwards. The result counts
      // characters rather than bytes in the file, and is short when a write fails.
      return WriteTextA(s.c_str(), (int)s.size());
    }
    default:
      return CIOFile::VPrintfA(fmt, args);
  }
}

int CIOTextFile::VPrintfW(const wchar_t* fmt, va_list args) {
  switch (m_encoding) {
    case IOENC_UTF8:
    case IOENC_ANSI:
    case IOENC_UTF16:
    case IOENC_UTF32: {
      CheckOpenW();
      CStringW s;
      s.FormatV(fmt, args);
      return WriteTextW(s.c_str(), (int)s.size());
    }
    default:
      return CIOFile::VPrintfW(fmt, args);
  }
}

// ---------------------------------------------------------------- counted text

int CIOTextFile::ReadTextA(char* buf, int n) {
  CheckOpen();
  if (!buf || n <= 0) return 0;
  int i = 0;
  switch (m_encoding) {
    case IOENC_UTF8:
      // Testing i < n before reading matters: the other way round, a character would be consumed
      // from the stream with no room to store it.
      for (int c; i < n && (c = Utf8GetcA()) != -1;) buf[i++] = (char)c;
      return i;
    case IOENC_UTF16:
      for (int c; i < n && (c = ReadChar16()) >= 0;) buf[i++] = (char)wide_to_byte((wchar_t)c);
      return i;
    case IOENC_UTF32:
      for (long c; i < n && (c = ReadUnit32()) >= 0;) buf[i++] = (char)wide_to_byte((wchar_t)c);
      return i;
    default:
      return (int)Read(buf, 1, (size_t)n);
  }
}

int CIOTextFile::ReadTextW(wchar_t* buf, int n) {
  CheckOpenW();
  if (!buf || n <= 0) return 0;
  int i = 0;
  switch (m_encoding) {
    case IOENC_UTF8:
      for (int c; i < n && (c = Utf8GetcW()) != -1;) buf[i++] = (wchar_t)c;
      return i;
    case IOENC_ANSI:
      for (int c; i < n && (c = CIOFile::GetcA()) != EOF;) buf[i++] = byte_to_wide((unsigned char)c);
      return i;
    case IOENC_UTF16:
      for (int c; i < n && (c = ReadChar16()) >= 0;) buf[i++] = (wchar_t)c;
      return i;
    default:
      for (long c; i < n && (c = ReadUnit32()) >= 0;) buf[i++] = (wchar_t)c;
      return i;
  }
}

// Writes n characters, embedded nulls included, where PutsA stops at the first one. The result is
// the number written completely; a failure within a multi-byte character can leave some of its
// bytes in the file.
int CIOTextFile::WriteTextA(const char* data, int n) {
  CheckOpen();
  if (!data || n <= 0) return 0;
  int i = 0;
  switch (m_encoding) {
    case IOENC_UTF8:
      for (; i < n; i++)
        if (Utf8PutcA((unsigned char)data[i]) == -1) break;
      return i;
    case IOENC_UTF16:
      for (; i < n; i++)
        if (WriteChar16((unsigned int)byte_to_wide((unsigned char)data[i])) != 0) break;
      return i;
    case IOENC_UTF32:
      for (; i < n; i++)
        if (WriteUnit32((unsigned int)byte_to_wide((unsigned char)data[i])) != 0) break;
      return i;
    default:
      return (int)Write(data, 1, (size_t)n);
  }
}

// The wide counterpart of WriteTextA: n counts wchar_t characters, and one beyond 16 bits counts
// once even though UTF-16 stores two units for it.
int CIOTextFile::WriteTextW(const wchar_t* data, int n) {
  CheckOpenW();
  if (!data || n <= 0) return 0;
  int i = 0;
  switch (m_encoding) {
    case IOENC_UTF8:
      for (; i < n; i++)
        if (Utf8PutcW((int)data[i]) == -1) break;
      return i;
    case IOENC_ANSI:
      for (; i < n; i++)
        if (PutcA(wide_to_byte(data[i])) == EOF) break;
      return i;
    case IOENC_UTF16:
      for (; i < n; i++)
        if (WriteChar16((unsigned int)data[i]) != 0) break;
      return i;
    default:
      for (; i < n; i++)
        if (WriteUnit32((unsigned int)data[i]) != 0) break;
      return i;
  }
}
