// Files of the class library: CIOFile, a buffered standard stream that keeps
// its name and mode, and CIOTextFile, whose text operations encode and decode
// by the encoding its byte-order mark selects (ANSI, UTF-8, UTF-16 LE, UTF-32
// LE). Relies on the strings (CStringA/CStringW), the code-page conversions
// and CIOFileSystem (backslash conversion, open-file count).
//
// Failures throw a newly allocated zero-terminated text
// "ERROR:<message>, param:<file name>" (char*; wchar_t* from the wide
// operations). The catching code owns it and frees it with delete[].
#ifndef TAVORINTOOLBOX_IOFILE_H
#define TAVORINTOOLBOX_IOFILE_H

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <cwchar>

class CStringA;
class CStringW;

// Encodings of a CIOTextFile.
enum {
  IOENC_PLAIN = 0,     // bytes without conversion
  IOENC_ANSI = 2,      // narrow text as it is
  IOENC_UTF8 = 3,
  IOENC_UTF16 = 4,     // little-endian
  IOENC_UTF32 = 5,     // little-endian
  IOENC_BIGENDIAN = 6  // a big-endian mark was seen; bytes are not converted
};

class CIOFile {
public:
  CIOFile();
  // Stores name and mode; "stdin", "stdout" and "stderr" bind at once, any
  // other name is opened later by Open().
  CIOFile(const char* name, const char* mode);
  CIOFile(const wchar_t* name, const wchar_t* mode);
  ~CIOFile();   // closes the file

  void Init(const wchar_t* name, const wchar_t* mode);

  // Open: 0 when opened; -1 when a mode without "r" could not open the file;
  // throws when already opened, the name is empty, or a mode with "r" fails.
  // bufferSize > 0 gives the stream a full buffer of that size.
  int Open();
  int Open(const char* name, const char* mode);
  int Open(const char* name, const char* mode, int bufferSize);
  int OpenA(const char* name, const char* mode);
  int OpenA(const char* name, const char* mode, int bufferSize);
  int OpenW(const wchar_t* name, const wchar_t* mode);
  int OpenW(const wchar_t* name, const wchar_t* mode, int bufferSize);
  // 0 when not opened; standard streams are flushed and stay bound.
  int Close();
  int Attach(FILE* stream);   // takes over a stream opened elsewhere
  FILE* Detach();             // gives the stream back without closing it

  bool IsOpened() const { return m_opened; }
  FILE* Stream() const { return m_stream; }
  const wchar_t* Name() const { return m_name; }
  const wchar_t* Mode() const { return m_mode; }

  // Line, character and formatted operations (the virtual slots).
  virtual char* GetsA(char* buf, int n);
  virtual wchar_t* GetsW(wchar_t* buf, int n);
  virtual int PutsA(const char* text);
  virtual int PutsW(const wchar_t* text);
  virtual int GetcA();
  virtual wint_t GetcW();
  virtual int PutcA(int ch);
  virtual wint_t PutcW(wchar_t ch);
  virtual int PutChar(int ch);
  virtual int VPrintfA(const char* fmt, va_list args);
  virtual int VPrintfW(const wchar_t* fmt, va_list args);

  char* Gets(char* buf, int n) { return GetsA(buf, n); }
  // The slot's line read without its final line feed (and a CR before it).
  char* GetLineA(char* buf, int n);
  char* GetLine(char* buf, int n) { return GetLineA(buf, n); }
  wchar_t* GetLineW(wchar_t* buf, int n);
  // A whole line of any length; 0, or -1 at the end with nothing read.
  int GetsA(CStringA& line);
  int Gets(CStringA& line) { return GetsA(line); }
  int GetsW(CStringW& line);
  int GetLineA(CStringA& line);
  int GetLine(CStringA& line) { return GetLineA(line); }
  int GetLineW(CStringW& line);
  int Puts(const char* text) { return PutsA(text); }
  int PutLineA(const char* text);
  int PutLine(const char* text) { return PutLineA(text); }
  int PutLineW(const wchar_t* text);
  int Getc() { return GetcA(); }
  int UngetcA(int ch);
  wint_t UngetcW(wint_t ch);
  int Ungetc(int ch) { return UngetcA(ch); }
  int Putc(int ch) { return PutcA(ch); }
  int VPrintf(const char* fmt, va_list args) { return VPrintfA(fmt, args); }
  int Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  int PrintfA(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  int PrintfW(const wchar_t* fmt, ...);

  // Blocks: whole items moved (transfers of 20,000,000 bytes or more go in
  // pieces of that size).
  size_t Read(void* buf, size_t size, size_t count);
  size_t Read(void* buf, size_t bytes) { return Read(buf, 1, bytes); }
  size_t Write(const void* data, size_t size, size_t count);
  size_t Write(const void* data, size_t bytes) { return Write(data, 1, bytes); }

  int Flush();
  int Eof();
  int Error();
  void ClearError();

  // Positions and sizes.
  long Tell();
  int Seek(long offset, int whence);
  void Rewind();
  int GetPos(fpos_t* pos);
  int SetPos(const fpos_t* pos);
  unsigned int Tell64(unsigned int* high);
  int Seek64(unsigned int low, int high, int whence);
  long Size();
  unsigned int Size64(unsigned int* high);
  static long Size(const char* path);
  static long SizeA(const char* path);
  static long SizeW(const wchar_t* path);
  static unsigned int Size64(const char* path, unsigned int* high);
  static unsigned int Size64A(const char* path, unsigned int* high);
  static unsigned int Size64W(const wchar_t* path, unsigned int* high);
  int FileDate(struct tm* when);
  // Non-blocking exclusive lock of length bytes from offset; 0 or -1.
  int Lock(long offset, long length);

  // When true, the string line reads keep the line end they read.
  static bool m_OriginalGets;

protected:
  // Throw "ERROR:<msg>, param:<name>" (narrow or wide).
  [[noreturn]] void Fail(const char* msg, const wchar_t* name) const;
  [[noreturn]] void FailW(const char* msg, const wchar_t* name) const;
  void CheckOpen() const;    // throws "CIOFile:unopened file"
  void CheckOpenW() const;
  bool IsStdName(const wchar_t* name) const;
  int OpenCommon(const wchar_t* name, const wchar_t* mode, int bufferSize, bool wide);

  wchar_t m_name[4096];
  wchar_t m_mode[32];
  FILE* m_stream;
  bool m_opened;
};

class CIOTextFile : public CIOFile {
public:
  explicit CIOTextFile(int encoding = IOENC_PLAIN);
  CIOTextFile(const char* name, const char* mode, int encoding);
  CIOTextFile(const wchar_t* name, const wchar_t* mode, int encoding);

  int Encoding() const { return m_encoding; }
  void SetEncoding(int encoding) { m_encoding = encoding; }

  // Chooses the encoding from the first bytes, leaving the position after
  // the mark; returns the encoding.
  int ReadBOM();
  // Writes the current encoding's mark; -1 for the big-endian encoding.
  int WriteBOM();

  char* GetsA(char* buf, int n) override;
  wchar_t* GetsW(wchar_t* buf, int n) override;
  int PutsA(const char* text) override;
  int PutsW(const wchar_t* text) override;
  int GetcA() override;
  wint_t GetcW() override;
  int PutChar(int ch) override;
  int VPrintfA(const char* fmt, va_list args) override;
  int VPrintfW(const wchar_t* fmt, va_list args) override;

  // n characters of the file's encoding; the number delivered (written).
  virtual int ReadText(char* buf, int n) { return ReadTextA(buf, n); }
  virtual int ReadTextA(char* buf, int n);
  virtual int ReadTextW(wchar_t* buf, int n);
  virtual int WriteText(const char* data, int n) { return WriteTextA(data, n); }
  virtual int WriteTextA(const char* data, int n);
  virtual int WriteTextW(const wchar_t* data, int n);
  // UTF-16 (W2) and UTF-32 (W4) line reads and writes.
  virtual wchar_t* GetsW2(wchar_t* buf, int n);
  virtual wchar_t* GetsW4(wchar_t* buf, int n) { return GetsW(buf, n); }
  virtual int PutsW2(const wchar_t* text);
  virtual int PutsW4(const wchar_t* text) { return PutsW(text); }

  int Utf8Getc() { return Utf8GetcA(); }
  int Utf8GetcA();
  int Utf8GetcW();
  int Utf8Putc(int ch) { return Utf8PutcA(ch); }
  int Utf8PutcA(int ch);
  int Utf8PutcW(int ch);
  int Peekc() { return PeekcA(); }
  int PeekcA();
  wint_t PeekcW();

private:
  int ReadUnit16();     // one little-endian 16-bit unit, -1 at the end
  long ReadUnit32();    // one little-endian 32-bit unit, -1 at the end
  int ReadChar16();     // a character of UTF-16: a valid pair is combined
  int WriteChar16(unsigned int ch);
  int WriteUnit32(unsigned int ch);
  int m_encoding;
};

// Conversions used by the text files. Wide to narrow through the library's
// narrow code page (characters without a narrow form become blanks); count
// -1 means the whole zero-terminated text. Results are zero-terminated within
// the buffer; the length (number of characters) is returned.
int UniToAnsi(const wchar_t* wide, int count, char* narrow, int size);
int AnsiToUni(const char* narrow, int count, wchar_t* wide, int size);
// Between n 16-bit little-endian units and n characters (no pairs combined).
int Utf16ToUtf32(const unsigned short* units, wchar_t* chars, int n);
int Utf32ToUtf16(const wchar_t* chars, unsigned short* units, int n);
int Utf32ToUtf16Char(wchar_t ch, unsigned short* unit);

#endif
