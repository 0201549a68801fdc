// CIOFile: the class library's buffered file with its name, mode, block,
// line, character and formatted operations, positions, sizes and lock.
// Relies on CIOFileSystem (open-file count) and the process locale for the
// narrow form of wide names.
#include "TavorinClassLib/TavorinToolbox/IOFile.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/IOFileSystem.h"
#include "TavorinClassLib/TavorinToolbox/IOFileNames.h"

// Puts a file object on top of a stdio stream and holds the name conversions that let narrow and
// wide callers share one stored wide name. The opening calls meet in OpenCommon, which sets
// m_stream and m_opened; Close, Attach and Detach end or hand over that binding and keep the
// open-file count in step. Stream operations first check that the file is open and throw char* or
// wchar_t* to suit the caller. Line and formatted calls are built on the virtual operations, so an
// override reaches them too. This flag is static and so applies to all files at once.
bool CIOFile::m_OriginalGets = false;

// Totals below this take one direct stdio call in Read and Write; larger ones are cut into pieces.
static const size_t kPiece = 20000000;   // largest single block transfer

// ---------------------------------------------------------------- names

// Narrow bytes that the locale cannot decode are kept as U+DC80 + byte, so a
// name goes from narrow to wide and back unchanged.
std::wstring iofile_widen(const char* s) {
  std::wstring out;
  if (!s) return out;
  mbstate_t st;
  memset(&st, 0, sizeof st);
  size_t len = strlen(s);
  size_t i = 0;
  while (i < len) {
    wchar_t wc;
    size_t r = mbrtowc(&wc, s + i, len - i, &st);
    // A stray byte 0xE9 in a UTF-8 locale becomes U+DCE9, from which iofile_narrow gets 0xE9 back.
    // The state is cleared because it is unspecified after a failed conversion, and only one byte
    // is skipped, so a good character right behind the bad one is still decoded.
    if (r == (size_t)-1 || r == (size_t)-2 || r == 0) {
      out += (wchar_t)(0xDC00 + (unsigned char)s[i]);
      memset(&st, 0, sizeof st);
      i++;
    } else {
      out += wc;
      i += r;
    }
  }
  return out;
}

std::string iofile_narrow(const wchar_t* s) {
  std::string out;
  if (!s) return out;
  mbstate_t st;
  memset(&st, 0, sizeof st);
  char buf[MB_LEN_MAX];
  for (; *s; s++) {
    // These values stand for raw bytes and are tested before wcrtomb, which would refuse them in a
    // UTF-8 locale and turn them into "?".
    if (*s >= 0xDC80 && *s <= 0xDCFF) {
      out += (char)(*s - 0xDC00);
      continue;
    }
    size_t r = wcrtomb(buf, *s, &st);
    if (r == (size_t)-1) {
      out += '?';
      memset(&st, 0, sizeof st);
    } else {
      out.append(buf, r);
    }
  }
  return out;
}

// Null gives an empty string. Only the copy is changed, so callers may pass literals.
std::string iofile_slashed(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::wstring iofile_slashed(const wchar_t* path) {
  std::wstring p = path ? path : L"";
  for (wchar_t& c : p)
    if (c == L'\\') c = L'/';
  return p;
}

// ---------------------------------------------------------------- failures

[[noreturn]] void CIOFile::Fail(const char* msg, const wchar_t* name) const {
  std::string n = iofile_narrow(name);
  // The 32 spare bytes cover the fixed text: 7 + 10 + 1 characters and the closing zero make 19.
  // The name is narrowed first so that its length is counted in bytes.
  size_t size = strlen(msg) + n.size() + 32;
  char* text = new char[size];
  snprintf(text, size, "ERROR:<%s>, param:<%s>", msg, n.c_str());
  throw text;
}

// Same text as Fail, but thrown as wchar_t*, which a handler for char* does not catch. Callers of
// the wide operations need a handler of their own.
[[noreturn]] void CIOFile::FailW(const char* msg, const wchar_t* name) const {
  std::wstring m = iofile_widen(msg);
  std::wstring text = L"ERROR:<" + m + L">, param:<" + std::wstring(name ? name : L"") + L">";
  wchar_t* out = new wchar_t[text.size() + 1];
  wmemcpy(out, text.c_str(), text.size() + 1);
  throw out;
}

// Must come before the use of m_stream, which is null until an open and again after Close.
void CIOFile::CheckOpen() const {
  if (!m_opened) Fail("CIOFile:unopened file", m_name);
}

void CIOFile::CheckOpenW() const {
  if (!m_opened) FailW("CIOFile:unopened file", m_name);
}

// ---------------------------------------------------------------- life cycle

static void copy_cut(wchar_t* dst, const wchar_t* src, size_t cap) {
  // cap includes the closing zero: with cap 32, a mode of 40 characters keeps 31. A null source
  // gives an empty field.
  size_t n = src ? wcslen(src) : 0;
  if (n > cap - 1) n = cap - 1;
  if (n) wmemcpy(dst, src, n);
  dst[n] = 0;
}

// Compares exactly, including case. Close and Detach rely on it to tell a shared standard stream,
// which is not counted, from a file this object opened.
bool CIOFile::IsStdName(const wchar_t* name) const {
  return !wcscmp(name, L"stdin") || !wcscmp(name, L"stdout") || !wcscmp(name, L"stderr");
}

static FILE* std_stream(const wchar_t* name) {
  if (!wcscmp(name, L"stdin")) return stdin;
  if (!wcscmp(name, L"stdout")) return stdout;
  if (!wcscmp(name, L"stderr")) return stderr;
  return nullptr;
}

// The two texts start as valid empty strings because Open() and the failure texts read them even
// when no name was ever set.
CIOFile::CIOFile() : m_stream(nullptr), m_opened(false) {
  m_name[0] = 0;
  m_mode[0] = 0;
}

// Delegating first sets the closed state. Init depends on that, since it touches m_stream and
// m_opened only for a standard name.
CIOFile::CIOFile(const char* name, const char* mode) : CIOFile() {
  std::wstring n = iofile_widen(iofile_slashed(name).c_str());
  std::wstring m = iofile_widen(mode);
  Init(n.c_str(), m.c_str());
}

CIOFile::CIOFile(const wchar_t* name, const wchar_t* mode) : CIOFile() {
  std::wstring n = iofile_slashed(name);
  Init(n.c_str(), mode);
}

// The result of fclose is lost here, so code that must know whether the last buffered bytes were
// written calls Close itself.
CIOFile::~CIOFile() { Close(); }

void CIOFile::Init(const wchar_t* name, const wchar_t* mode) {
  copy_cut(m_name, name, sizeof m_name / sizeof m_name[0]);
  copy_cut(m_mode, mode, sizeof m_mode / sizeof m_mode[0]);
  // Binding by a standard name does not raise the open-file count; Close and Detach skip the
  // decrement for the same names.
  if (FILE* s = std_stream(m_name)) {
    m_stream = s;
    m_opened = true;
  }
}

int CIOFile::OpenCommon(const wchar_t* rawName, const wchar_t* mode, int bufferSize,
                        bool wide) {
  // The checks up to the name length run before a member changes, so a call they refuse leaves the
  // present binding as it was. Only the presence of "r" decides how a failed open is reported:
  // "r+b" throws, "w" and "a+" return -1. The wide flag selects just the type of the thrown text.
  std::wstring name = iofile_slashed(rawName);
  bool isStd = IsStdName(name.c_str());
  // A standard name passes even while a file is open, because the branch below closes that file
  // and rebinds.
  if (!isStd && m_opened) {
    if (wide) FailW("CIOFile:file already opened", name.c_str());
    Fail("CIOFile:file already opened", name.c_str());
  }
  if (name.empty()) {
    if (wide) FailW("CIOFile:bad or missing filename", name.c_str());
    Fail("CIOFile:bad or missing filename", name.c_str());
  }
  std::wstring wmode = mode ? mode : L"";
  bool reading = wmode.find(L'r') != std::wstring::npos;
  // A name that does not fit the name field would be cut and open another
  // file; it fails like any name that cannot be opened.
  if (name.size() > 4095) {
    if (!reading) return -1;
    if (wide) FailW("CIOFile:file opening failed", name.c_str());
    Fail("CIOFile:file opening failed", name.c_str());
  }
  if (isStd) {
    // Rebinding an opened named file to a standard stream closes it first,
    // so its stream and count are not lost.
    if (m_opened && !IsStdName(m_name)) Close();
    copy_cut(m_name, name.c_str(), 4096);
    copy_cut(m_mode, wmode.c_str(), 32);
    m_stream = std_stream(m_name);
    m_opened = true;
    return 0;
  }
  // Stored before fopen, so after a failure Name() tells what was tried and a plain Open() tries
  // it again.
  copy_cut(m_name, name.c_str(), 4096);
  copy_cut(m_mode, wmode.c_str(), 32);
  std::string nname = iofile_narrow(m_name);
  std::string nmode = iofile_narrow(m_mode);
  FILE* f = fopen(nname.c_str(), nmode.c_str());
  if (!f) {
    if (!reading) return -1;
    if (wide) FailW("CIOFile:file opening failed", m_name);
    Fail("CIOFile:file opening failed", m_name);
  }
  // setvbuf has to come before the first transfer on the stream. With a null buffer the library
  // allocates one itself, so no memory here has to outlive the file.
  if (bufferSize > 0) setvbuf(f, nullptr, _IOFBF, (size_t)bufferSize);
  m_stream = f;
  m_opened = true;
  IOFileSystem.IncOpenFileCount();
  return 0;
}

// Uses the name and mode left by a constructor, Init or an earlier open. Failures are thrown as
// char*, even if the name was given in wide form.
int CIOFile::Open() {
  std::wstring n = m_name, m = m_mode;
  return OpenCommon(n.c_str(), m.c_str(), 0, false);
}

int CIOFile::Open(const char* name, const char* mode) { return OpenA(name, mode, 0); }
int CIOFile::Open(const char* name, const char* mode, int bufferSize) {
  return OpenA(name, mode, bufferSize);
}
int CIOFile::OpenA(const char* name, const char* mode) { return OpenA(name, mode, 0); }

int CIOFile::OpenA(const char* name, const char* mode, int bufferSize) {
  std::wstring n = iofile_widen(name);
  std::wstring m = iofile_widen(mode);
  return OpenCommon(n.c_str(), m.c_str(), bufferSize, false);
}

int CIOFile::OpenW(const wchar_t* name, const wchar_t* mode) { return OpenW(name, mode, 0); }
int CIOFile::OpenW(const wchar_t* name, const wchar_t* mode, int bufferSize) {
  return OpenCommon(name ? name : L"", mode, bufferSize, true);
}

// Standard streams serve the whole process, so they are flushed at most and the object stays
// opened. For other files the state is cleared even when fclose reports an error, because the
// stream is gone either way and must not be closed twice.
int CIOFile::Close() {
  if (!m_opened) return 0;
  if (IsStdName(m_name)) {
    if (m_stream == stdout || m_stream == stderr) return fflush(m_stream);
    return 0;
  }
  int r = m_stream ? fclose(m_stream) : 0;
  m_stream = nullptr;
  m_opened = false;
  IOFileSystem.DecOpenFileCount();
  return r;
}

// Emptying the name makes the attached stream an ordinary owned file, even if it is stdout: Close
// will fclose it and lower the count raised here.
int CIOFile::Attach(FILE* stream) {
  if (m_opened) Fail("CIOFile:opened file", m_name);
  m_name[0] = 0;
  m_mode[0] = 0;
  m_stream = stream;
  m_opened = true;
  IOFileSystem.IncOpenFileCount();
  return 0;
}

// The caller owns the returned stream from here on. The name and mode are kept, so Open() can
// later open the same file anew.
FILE* CIOFile::Detach() {
  CheckOpen();
  if (!m_stream) Fail("CIOFile:invalid handle", m_name);
  FILE* s = m_stream;
  bool counted = !IsStdName(m_name);
  m_stream = nullptr;
  m_opened = false;
  if (counted) IOFileSystem.DecOpenFileCount();
  return s;
}

// ---------------------------------------------------------------- lines and characters

char* CIOFile::GetsA(char* buf, int n) {
  CheckOpen();
  // fgets stores at most n - 1 characters plus the zero and keeps a line feed it has read. Null
  // therefore means the end, an error or an unusable buffer.
  if (!buf || n <= 0) return nullptr;
  return fgets(buf, n, m_stream);
}

// A stdio stream takes a byte or a wide orientation from its first transfer, so narrow and wide
// operations are not to be mixed on one open file.
wchar_t* CIOFile::GetsW(wchar_t* buf, int n) {
  CheckOpenW();
  if (!buf || n <= 0) return nullptr;
  return fgetws(buf, n, m_stream);
}

int CIOFile::PutsA(const char* text) {
  CheckOpen();
  return fputs(text ? text : "", m_stream);
}

int CIOFile::PutsW(const wchar_t* text) {
  CheckOpenW();
  return fputws(text ? text : L"", m_stream);
}

int CIOFile::GetcA() {
  CheckOpen();
  return fgetc(m_stream);
}

wint_t CIOFile::GetcW() {
  CheckOpenW();
  return fgetwc(m_stream);
}

int CIOFile::PutcA(int ch) {
  CheckOpen();
  return fputc(ch, m_stream);
}

wint_t CIOFile::PutcW(wchar_t ch) {
  CheckOpenW();
  return fputwc(ch, m_stream);
}

int CIOFile::PutChar(int ch) { return Putc(ch); }

int CIOFile::VPrintfA(const char* fmt, va_list args) {
  CheckOpen();
  return vfprintf(m_stream, fmt, args);
}

int CIOFile::VPrintfW(const wchar_t* fmt, va_list args) {
  CheckOpenW();
  return vfwprintf(m_stream, fmt, args);
}

// The variadic forms only pack their arguments. Output goes through the virtual VPrintfA or
// VPrintfW, so an override covers these calls as well.
int CIOFile::Printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = VPrintf(fmt, ap);
  va_end(ap);
  return r;
}

int CIOFile::PrintfA(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = VPrintfA(fmt, ap);
  va_end(ap);
  return r;
}

int CIOFile::PrintfW(const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = VPrintfW(fmt, ap);
  va_end(ap);
  return r;
}

// "ab\r\n" comes back as "ab". A CR is removed only in front of a line feed, and a line that does
// not fit is delivered in parts, the rest by the next calls.
char* CIOFile::GetLineA(char* buf, int n) {
  if (!GetsA(buf, n)) return nullptr;
  buf[n - 1] = 0;
  size_t len = strlen(buf);
  if (len && buf[len - 1] == '\n') {
    buf[--len] = 0;
    if (len && buf[len - 1] == '\r') buf[--len] = 0;
  }
  return buf;
}

wchar_t* CIOFile::GetLineW(wchar_t* buf, int n) {
  if (!GetsW(buf, n)) return nullptr;
  buf[n - 1] = 0;
  size_t len = wcslen(buf);
  if (len && buf[len - 1] == L'\n') {
    buf[--len] = 0;
    if (len && buf[len - 1] == L'\r') buf[--len] = 0;
  }
  return buf;
}

// The line feed is a second call and is sent only when the text was accepted.
int CIOFile::PutLineA(const char* text) {
  if (PutsA(text) == -1) return -1;
  return PutsA("\n");
}

int CIOFile::PutLineW(const wchar_t* text) {
  if (PutsW(text) == -1) return -1;
  return PutsW(L"\n");
}

// stdio guarantees room for one pushed-back character, and a seek discards it.
int CIOFile::UngetcA(int ch) {
  CheckOpen();
  return ungetc(ch, m_stream);
}

wint_t CIOFile::UngetcW(wint_t ch) {
  CheckOpenW();
  return ungetwc(ch, m_stream);
}

// ---------------------------------------------------------------- blocks

size_t CIOFile::Read(void* buf, size_t size, size_t count) {
  CheckOpen();
  // A zero size has to leave here, because the piecewise path below divides by it.
  if (!buf || !size || !count) return 0;
  size_t total;
  // A product that does not fit size_t moves nothing, where a wrapped product would ask for a
  // wrong, smaller amount.
  if (__builtin_mul_overflow(size, count, &total)) return 0;
  if (total < kPiece) return fread(buf, size, count, m_stream);
  size_t moved = 0;
  // 45,000,000 bytes go as 20,000,000, 20,000,000 and 5,000,000. A short piece does not end the
  // loop; a piece that delivers nothing does.
  while (moved < total) {
    size_t piece = total - moved < kPiece ? total - moved : kPiece;
    size_t got = fread((char*)buf + moved, 1, piece, m_stream);
    moved += got;
    if (got == 0) break;
  }
  // Counts whole items: with size 8, 20,000,004 bytes make 2,500,000 items, although the stream
  // has also moved past the 4 odd bytes.
  return moved / size;
}

// Mirrors Read. The result counts what stdio accepted, so a failure to store buffered data may
// show only in Flush or Close.
size_t CIOFile::Write(const void* data, size_t size, size_t count) {
  CheckOpen();
  if (!data || !size || !count) return 0;
  size_t total;
  if (__builtin_mul_overflow(size, count, &total)) return 0;
  if (total < kPiece) return fwrite(data, size, count, m_stream);
  size_t moved = 0;
  while (moved < total) {
    size_t piece = total - moved < kPiece ? total - moved : kPiece;
    size_t put = fwrite((const char*)data + moved, 1, piece, m_stream);
    moved += put;
    if (put == 0) break;
  }
  return moved / size;
}

int CIOFile::Flush() {
  CheckOpen();
  return fflush(m_stream);
}

// The flag is set by a read that runs into the end, so an empty file that was just opened still
// gives 0.
int CIOFile::Eof() {
  CheckOpen();
  return feof(m_stream);
}

int CIOFile::Error() {
  CheckOpen();
  return ferror(m_stream);
}

void CIOFile::ClearError() {
  CheckOpen();
  clearerr(m_stream);
}

// ---------------------------------------------------------------- positions and sizes

long CIOFile::Tell() {
  CheckOpen();
  return ftell(m_stream);
}

int CIOFile::Seek(long offset, int whence) {
  CheckOpen();
  return fseek(m_stream, offset, whence) == 0 ? 0 : -1;
}

void CIOFile::Rewind() {
  CheckOpen();
  rewind(m_stream);
}

int CIOFile::GetPos(fpos_t* pos) {
  CheckOpen();
  return fgetpos(m_stream, pos);
}

int CIOFile::SetPos(const fpos_t* pos) {
  CheckOpen();
  return fsetpos(m_stream, pos);
}

// Splits the position into 32-bit halves: 5,000,000,000 sets high to 1 and returns 705,032,704. A
// failed ftello gives -1, which appears as 0xFFFFFFFF in both halves.
unsigned int CIOFile::Tell64(unsigned int* high) {
  CheckOpen();
  fflush(m_stream);
  long long p = (long long)ftello(m_stream);
  if (high) *high = (unsigned int)((unsigned long long)p >> 32);
  return (unsigned int)(p & 0xFFFFFFFFu);
}

// The signed high half carries the sign of the whole offset: high -1 with low 4,294,967,286 makes
// -10, which is useful with SEEK_CUR or SEEK_END.
int CIOFile::Seek64(unsigned int low, int high, int whence) {
  CheckOpen();
  long long off = (long long)high * 4294967296LL + (long long)low;
  return fseeko(m_stream, (off_t)off, whence) == 0 ? 0 : -1;
}

// Measures by seeking to the end and back, so the stream must be seekable. Output still in the
// buffer is included, because fseek writes it out first.
long CIOFile::Size() {
  CheckOpen();
  long save = ftell(m_stream);
  if (fseek(m_stream, 0, SEEK_END) != 0) return -1;
  long size = ftell(m_stream);
  fseek(m_stream, save, SEEK_SET);
  return size;
}

unsigned int CIOFile::Size64(unsigned int* high) {
  CheckOpen();
  off_t save = ftello(m_stream);
  // Failure is reported as 0xFFFFFFFF in both halves, since a low half of that value alone can
  // belong to a real size.
  if (fseeko(m_stream, 0, SEEK_END) != 0) {
    if (high) *high = 0xFFFFFFFFu;
    return 0xFFFFFFFFu;
  }
  long long size = (long long)ftello(m_stream);
  fseeko(m_stream, save, SEEK_SET);
  if (high) *high = (unsigned int)((unsigned long long)size >> 32);
  return (unsigned int)(size & 0xFFFFFFFFu);
}

long CIOFile::Size(const char* path) { return SizeA(path); }

// Asks the file system by name, so no object has to be open and data still buffered in a stream is
// not seen. A null or empty name gives -1.
long CIOFile::SizeA(const char* path) {
  std::string p = iofile_slashed(path);
  struct stat st;
  if (p.empty() || stat(p.c_str(), &st) != 0) return -1;
  return (long)st.st_size;
}

long CIOFile::SizeW(const wchar_t* path) {
  std::string p = iofile_narrow(iofile_slashed(path).c_str());
  return SizeA(p.c_str());
}

unsigned int CIOFile::Size64(const char* path, unsigned int* high) { return Size64A(path, high); }

unsigned int CIOFile::Size64A(const char* path, unsigned int* high) {
  std::string p = iofile_slashed(path);
  struct stat st;
  if (p.empty() || stat(p.c_str(), &st) != 0) {
    if (high) *high = 0xFFFFFFFFu;
    return 0xFFFFFFFFu;
  }
  unsigned long long s = (unsigned long long)st.st_size;
  if (high) *high = (unsigned int)(s >> 32);
  return (unsigned int)(s & 0xFFFFFFFFu);
}

unsigned int CIOFile::Size64W(const wchar_t* path, unsigned int* high) {
  std::string p = iofile_narrow(iofile_slashed(path).c_str());
  return Size64A(p.c_str(), high);
}

// Gives the time of the last modification as local time, written into the caller's struct and not
// into storage shared with other calls.
int CIOFile::FileDate(struct tm* when) {
  CheckOpen();
  struct stat st;
  if (!when || fstat(fileno(m_stream), &st) != 0) return -1;
  time_t t = st.st_mtime;
  return localtime_r(&t, when) ? 0 : -1;
}

// F_SETLK returns at once if another process holds the range. A length of 0 reaches to the end of
// the file however far it grows. The lock belongs to the process and ends when the process closes
// any descriptor of that file; a write lock needs a file opened for writing.
int CIOFile::Lock(long offset, long length) {
  CheckOpen();
  long save = ftell(m_stream);
  if (save < 0) return -1;
  if (fseek(m_stream, offset, SEEK_SET) != 0) return -1;
  struct flock fl;
  memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = length;
  if (fcntl(fileno(m_stream), F_SETLK, &fl) != 0) return -1;
  fseek(m_stream, save, SEEK_SET);
  return 0;
}

// ---------------------------------------------------------------- lines into strings

// Reads in chunks of at most 1,022 characters until a line feed or the end.
int CIOFile::GetsA(CStringA& line) {
  line.clear();
  char buf[1024];
  for (;;) {
    // Input that ends after some text still returns 0, so a last line without a line feed is not
    // lost.
    if (!GetsA(buf, 1023)) return line.empty() ? -1 : 0;
    size_t len = strlen(buf);
    if (len && buf[len - 1] == '\n') {
      if (!m_OriginalGets) {
        len--;
        if (len > 0 && buf[len - 1] == '\r') len--;
      }
      line.append(buf, len);
      // An empty line also leaves the string empty but returns 0 here, which sets it apart from
      // the end of the file.
      return 0;
    }
    // No line feed yet, so the line goes on: 3,000 characters arrive as 1,022, 1,022 and then 956
    // with the line feed.
    line.append(buf, len);
  }
}

int CIOFile::GetsW(CStringW& line) {
  line.clear();
  wchar_t buf[1024];
  for (;;) {
    if (!GetsW(buf, 1023)) return line.empty() ? -1 : 0;
    size_t len = wcslen(buf);
    if (len && buf[len - 1] == L'\n') {
      if (!m_OriginalGets) {
        len--;
        if (len > 0 && buf[len - 1] == L'\r') len--;
      }
      line.append(buf, len);
      return 0;
    }
    line.append(buf, len);
  }
}

// Trimming removes the line end that GetsA keeps when m_OriginalGets is set, so callers get the
// bare line under either setting.
int CIOFile::GetLineA(CStringA& line) {
  int r = GetsA(line);
  if (r == 0) line.TrimRight("\r\n");
  return r;
}

int CIOFile::GetLineW(CStringW& line) {
  int r = GetsW(line);
  if (r == 0) line.TrimRight(L"\r\n");
  return r;
}
