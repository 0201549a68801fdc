// Full-text index readers, framework: opening the files of an index set,
// their header line, fixed records, temporary-file names and the split of a
// search condition. Relies on CIOFile and CIOFileSystem of the class library.
#include "SearchEngine/IndexReader/IndexReader.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "TavorinClassLib/TavorinToolbox/IOFileNames.h"
#include "TavorinClassLib/TavorinToolbox/IOFileSystem.h"

namespace {

const char kIndexMessage[] = "Unified Indexfile Reader";

// Copies at most max characters of text into out (max + 1 bytes).
void copy_cut(char* out, const char* text, size_t max) {
  // Null text gives an empty string, and strnlen reads no further than max, so the copy and its
  // terminator fit in max + 1 bytes.
  size_t n = text ? strnlen(text, max) : 0;
  if (n) memcpy(out, text, n);
  out[n] = 0;
}

// Appends text to out (size bytes, zero-terminated), cutting to fit.
void append_cut(char* out, size_t size, const char* text) {
  // have is at most size - 1, so the room size - 1 - have never wraps below zero. With size 4090
  // the result holds at most 4089 characters.
  size_t have = strnlen(out, size - 1);
  size_t add = text ? strlen(text) : 0;
  if (add > size - 1 - have) add = size - 1 - have;
  if (add) memcpy(out + have, text, add);
  out[have + add] = 0;
}

// The field before the next "|" from *pos: false when there is no "|".
bool next_field(const char* line, size_t* pos, const char** start, size_t* len) {
  // On success *pos lands behind the bar. In "AB|C|" the first call gives "AB" and position 3, the
  // second "C" and position 5, the third false. Text after the last bar is therefore never
  // returned, and a false result leaves the outputs untouched.
  const char* from = line + *pos;
  const char* bar = strchr(from, '|');
  if (!bar) return false;
  *start = from;
  *len = static_cast<size_t>(bar - from);
  *pos += *len + 1;
  return true;
}

// Keeps of the first max characters only ASCII letters, digits and "_".
void filter_name(char* out, const char* text, size_t len, size_t max) {
  // max limits the characters looked at, not those kept: "a-bc" with max 3 gives "ab". out needs
  // max + 1 bytes.
  size_t n = 0;
  for (size_t i = 0; i < len && i < max; i++) {
    char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
      out[n++] = c;
  }
  out[n] = 0;
}

void take_field(char* out, const char* text, size_t len, size_t max) {
  if (len > max) len = max;
  memcpy(out, text, len);
  out[len] = 0;
}

// The process number, asked of the system once per process (a child made
// by fork asks again).
pid_t g_pid = 0;

void forget_pid() { g_pid = 0; }

pid_t process_id() {
  // A function-local static is initialised once, so the fork handler is registered a single time
  // however often the number is asked for.
  static bool registered = pthread_atfork(nullptr, nullptr, forget_pid) == 0;
  (void)registered;
  // 0 stands for "not asked yet"; forget_pid puts it back in a forked child, which would otherwise
  // go on using its parent's number.
  if (g_pid == 0) g_pid = getpid();
  return g_pid;
}

}  // namespace

// ---------------------------------------------------------- exception

TvkIndexException::TvkIndexException() : TvkException(kIndexMessage) {}
TvkIndexException::TvkIndexException(const char* file, int line)
    : TvkException(kIndexMessage, file, line) {}
TvkIndexException::TvkIndexException(const TvkIndexException& other) : TvkException(other) {}

// ---------------------------------------------------------- header

TvkIndexFileHeader::TvkIndexFileHeader() : count(0) {
  product[0] = releaseDate[0] = version[0] = type[0] = 0;
}

TvkIndexFileHeader::~TvkIndexFileHeader() { ClearFields(); }

void TvkIndexFileHeader::ClearFields() {
  // The header owns its field objects. Emptying the list after deleting them lets ReadHeader and
  // the destructor both call this without a second delete.
  for (TvkIdxField* f : fields) delete f;
  fields.clear();
}

// ---------------------------------------------------------- AIndexReader

AIndexReader::AIndexReader()
    : m_open(false), m_headerRead(false), m_tempWithPid(false), m_streamBuffer(nullptr), m_streamBufferSize(0) {
  m_path[0] = m_product[0] = m_releaseDate[0] = m_version[0] = 0;
  m_tempFileName[0] = m_tempFolder[0] = 0;
}

// Derived parts are already gone here, so the base's own closing is named outright; it gives a
// leased stream back to the pool.
AIndexReader::~AIndexReader() { AIndexReader::CloseIndex(); }

void AIndexReader::SetTempFolder(const char* folder) { copy_cut(m_tempFolder, folder, 4095); }

// Builds the path from directory, name and the extension the derived reader supplies: "/db" and
// "text" with extension "xyz" give "/db/text.xyz", while "text.xyz" is left as it is. A reader
// that is still open throws, so CloseIndex must come first.
int AIndexReader::OpenIndex(const char* directory, const char* name) {
  if (!directory || !name || m_open) TVK_INDEX_FAIL();
  char path[4096];
  // The limits are staggered: 4075 characters of directory leave 14 for the slash and the name (up
  // to 4089), and the limit of 4095 below leaves five more for the dot and the extension.
  copy_cut(path, directory, 4075);
  size_t n = strlen(path);
  if (n == 0 || path[n - 1] != '/') append_cut(path, 4090, "/");
  append_cut(path, 4090, name);
  char ext[8] = {0};
  GetIdxTypExt(ext, 5);
  n = strlen(path);
  size_t e = strlen(ext);
  if (n < e || memcmp(path + n - e, ext, e) != 0) {
    append_cut(path, 4095, ".");
    append_cut(path, 4095, ext);
  }
  // The path outlives CloseIndex: ReOpenIndex opens it again, and GenTempFileName falls back on it
  // for a leased file.
  copy_cut(m_path, path, 4094);
  m_headerEnd = -1;
  if (OpenPooled()) return 0;
  m_file.OpenA(m_path, "rb");  // throws the file layer's text on failure
  if (FILE* stream = m_file.Stream()) {
    // setvbuf has to come before any other operation on the stream, hence before the seek below.
    // The buffer must stay allocated as long as the stream uses it.
    if (m_streamBuffer) setvbuf(stream, m_streamBuffer, _IOFBF, m_streamBufferSize);
    // A stream that has been positioned once knows where it stands: later
    // seeks within its buffer and position queries need no system call.
    fseeko(stream, 0, SEEK_SET);
  }
  m_open = true;
  m_headerRead = false;
  return 0;
}

bool AIndexReader::OpenPooled() {
  if (!m_usePool) return false;
  TvkIndexFileLease* lease = TvkIndexFilePool::Take(m_path, m_streamBuffer ? m_streamBufferSize : 0);
  if (!lease) return false;  // the file layer's opening reports why
  m_file.Attach(lease->stream);
  m_lease = lease;
  // A leased stream stands wherever its last reader left it. The start is only noted here, and if
  // PassHeader finds a kept header line it replaces the note with the body's start, saving a seek
  // and a read.
  m_pendingSeek = 0;
  m_open = true;
  m_headerRead = false;
  return true;
}

// Carries out the noted seek. -1 means that none is waiting, so the mark is cleared as the stream
// moves and the seek happens once.
void AIndexReader::MoveStream() {
  long long to = m_pendingSeek;
  m_pendingSeek = -1;
  if (FILE* stream = m_file.Stream()) fseeko(stream, static_cast<off_t>(to), SEEK_SET);
}

int AIndexReader::CloseIndex() {
  m_pendingSeek = -1;
  // The stream is detached before it is given back, because from then on the pool may close it or
  // hand it to another reader. A second CloseIndex finds no lease and nothing open.
  if (m_lease) {
    m_file.Detach();
    TvkIndexFilePool::Give(m_lease);
    m_lease = nullptr;
  } else if (m_open || m_file.IsOpened()) {
    m_file.Close();
  }
  m_open = false;
  m_headerRead = false;
  return 0;
}

// Does nothing on a closed reader. Clearing m_headerRead is what lets PassHeader or ReadHeader
// take the header line again.
void AIndexReader::RewindIndex(bool passHeader) {
  if (!m_open) return;
  m_pendingSeek = -1;
  m_file.Seek64(0, 0, SEEK_SET);
  m_file.ClearError();
  m_headerRead = false;
  if (passHeader) PassHeader();
}

int AIndexReader::ReOpenIndex(bool passHeader) {
  // Refuses while open, or when no OpenIndex has stored a path yet.
  if (m_open || strlen(m_path) <= 3) return -1;
  m_headerEnd = -1;
  int r = OpenPooled() ? 0 : m_file.OpenA(m_path, "rb");
  m_headerRead = false;
  // Must be set before PassHeader, which returns -1 on a reader that is not open.
  m_open = true;
  if (passHeader) PassHeader();
  return r;
}

int AIndexReader::SeekIndex(uint32_t offset, int origin) {
  if (!m_open) TVK_INDEX_FAIL();
  // An absolute seek makes a waiting one pointless. A relative one counts from the stream's real
  // position, so the waiting seek has to be done first.
  if (origin == SEEK_SET) m_pendingSeek = -1;
  else SyncStream();
  // A long may have 32 bits, where such an offset would turn negative; it goes as a low half with
  // a high half of 0 instead. Offsets are thus unsigned, and 0xFFFFFFFC means nearly 4 GiB
  // forward, not four bytes back.
  if (offset & 0x80000000u) return m_file.Seek64(offset, 0, origin);
  return m_file.Seek(static_cast<long>(offset), origin);
}

size_t AIndexReader::ReadIndex(void* buffer, size_t size, size_t count) {
  if (!m_open) TVK_INDEX_FAIL();
  if (!buffer || size == 0 || count == 0) return 0;
  SyncStream();
  return m_file.Read(buffer, size, count);
}

// pread neither uses nor moves the stream's position, so sequential reading and a waiting seek are
// undisturbed. The result is below n when the file ends early or a read fails.
size_t AIndexReader::ReadAt(void* buffer, size_t n, long long offset) {
  if (!m_open) TVK_INDEX_FAIL();
  FILE* stream = m_file.Stream();
  if (!buffer || n == 0 || offset < 0 || !stream) return 0;
  int fd = fileno(stream);
  size_t done = 0;
  while (done < n) {
    // One call may deliver less than asked: for 100 bytes at 1000, a first 60 is followed by a
    // request for 40 at 1060. An interrupted call is simply repeated.
    ssize_t got = pread(fd, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// Gives the bytes from the current position to the end, not the whole file: 1040 bytes with a
// header line of 40 give 1000 right after the header. CountRecords relies on this.
long long AIndexReader::IndexSize() {
  if (!m_open || !m_headerRead) TVK_INDEX_FAIL();
  long long pos = Position();
  // The pool noted the size when it opened the file, which spares a system call; it stays -1 for
  // anything but a regular file.
  if (m_lease && m_lease->size >= 0) return m_lease->size - pos;
  // A regular file's size without moving the stream (a seek to the end
  // would throw its buffer away).
  struct stat st;
  FILE* stream = m_file.Stream();
  if (stream && fstat(fileno(stream), &st) == 0 && S_ISREG(st.st_mode))
    return static_cast<long long>(st.st_size) - pos;
  unsigned int sizeHigh = 0;
  unsigned int sizeLow = m_file.Size64(&sizeHigh);
  long long size = (static_cast<long long>(sizeHigh) << 32) | sizeLow;
  return size - pos;
}

// line must have TVK_HEADER_LINE_MAX + 2 bytes, since the whole buffer can be copied before the
// cut.
bool AIndexReader::ReadHeaderLine(char* line) {
  // One byte beyond the longest line, for the line feed.
  char buf[TVK_HEADER_LINE_MAX + 2];
  SyncStream();
  if (!m_file.GetsA(buf, sizeof buf)) return false;
  size_t n = strnlen(buf, sizeof buf - 1);
  // The line feed goes first, so that a carriage return before it becomes the last character and
  // is removed too.
  if (n > 0 && buf[n - 1] == '\n') buf[--n] = 0;
  if (n > 0 && buf[n - 1] == '\r') buf[--n] = 0;
  memcpy(line, buf, n + 1);
  if (n > TVK_HEADER_LINE_MAX) line[TVK_HEADER_LINE_MAX] = 0;
  return true;
}

int AIndexReader::PassHeader() {
  if (m_headerRead) return 0;
  if (!m_open) return -1;
  if (m_lease && m_lease->header.valid) {
    // The line this kept file began with, as it was read before.
    const TvkPooledHeader& h = m_lease->header;
    memcpy(m_product, h.product, sizeof m_product);
    memcpy(m_releaseDate, h.releaseDate, sizeof m_releaseDate);
    memcpy(m_version, h.version, sizeof m_version);
    m_headerRead = true;
    m_headerEnd = h.bodyStart;
    // Nothing has been read from the stream, so the position behind the line is noted as if it had
    // been.
    m_pendingSeek = h.bodyStart;
    return h.result;
  }
  char line[TVK_HEADER_LINE_MAX + 2];
  if (!ReadHeaderLine(line)) return -1;
  // Set before parsing: a line that was read counts as passed even when its fields turn out wrong.
  m_headerRead = true;
  m_headerEnd = Position();
  int r = ParseHeaderLine(line);
  if (m_lease) {
    TvkPooledHeader& h = m_lease->header;
    memcpy(h.product, m_product, sizeof h.product);
    memcpy(h.releaseDate, m_releaseDate, sizeof h.releaseDate);
    memcpy(h.version, m_version, sizeof h.version);
    // The parse result is kept as well, so a line that failed gives the same -1 to later readers
    // of this file. valid means only that the line was read.
    h.result = r;
    h.bodyStart = m_headerEnd;
    h.valid = true;
  }
  return r;
}

// The first three fields must be non-empty and closed by a bar; later ones are ignored. "My
// Set|r-7|1.2|" gives product "MySet", release date "r7" and version "1.2". The first two become
// part of temporary-file names, and the filter keeps slashes out of them.
int AIndexReader::ParseHeaderLine(const char* line) {
  size_t pos = 0, len = 0;
  const char* start = nullptr;
  if (!next_field(line, &pos, &start, &len) || len == 0) return -1;
  filter_name(m_product, start, len, 32);
  if (!next_field(line, &pos, &start, &len) || len == 0) return -1;
  filter_name(m_releaseDate, start, len, 16);
  if (!next_field(line, &pos, &start, &len) || len == 0) return -1;
  take_field(m_version, start, len, 16);
  return 0;
}

// Reads the line from the stream itself and fills the caller's header, not the reader's own fields
// or the kept copy. It throws once the header has been passed; RewindIndex(false) makes it
// possible again.
int AIndexReader::ReadHeader(TvkIndexFileHeader* header) {
  if (m_headerRead || !m_open || !header) TVK_INDEX_FAIL();
  header->ClearFields();
  char line[TVK_HEADER_LINE_MAX + 2];
  if (!ReadHeaderLine(line)) return -1;
  m_headerRead = true;
  struct { char* out; size_t max; } fields[] = {
      {header->product, 32}, {header->releaseDate, 16}, {header->version, 16}, {header->type, 4}};
  size_t pos = 0, len = 0;
  const char* start = nullptr;
  for (auto& f : fields) {
    if (!next_field(line, &pos, &start, &len)) return -1;
    // An empty field leaves the header's text as it was; only a missing bar ends the split with
    // -1.
    if (len > 0) take_field(f.out, start, len, f.max);
  }
  // The fifth field is optional: without it count keeps its value and the result is still 0.
  if (!next_field(line, &pos, &start, &len) || len == 0) return 0;
  char last[17];
  take_field(last, start, len, 16);
  const char* colon = strchr(last, ':');
  // The number follows the colon: "n:25" gives 25, and a field without a colon gives 0.
  header->count = colon ? static_cast<int32_t>(strtol(colon + 1, nullptr, 10)) : 0;
  return 0;
}

// Joins folder, last directory component, process number in hex, product, release date, file name
// and suffix. Folder "/tmp", directory "/db/set1/", process 255, product "P", release date "R",
// file "text" and suffix "s" give "/tmp/set1ffPRtexts.$$$". Product and release date are empty
// until PassHeader has run, so the name depends on that order.
int AIndexReader::GenTempFileName(const char* suffix, bool withPid) {
  m_tempWithPid = withPid;
  // A kept file came to the file layer without its name: the path it was
  // opened by is that name.
  CStringA indexName(m_file.Name());
  if (indexName.empty() && m_lease) indexName = CStringA(iofile_slashed(m_path).c_str());
  if (indexName.empty()) TVK_INDEX_FAIL();

  char name[4097];
  name[0] = 0;
  // The folder set by SetTempFolder wins, then the environment's "tmp", then "temp", then "/tmp/".
  const char* base = m_tempFolder[0] ? m_tempFolder : nullptr;
  if (!base) base = getenv("tmp");
  if (!base) base = getenv("temp");
  if (!base) base = "/tmp/";
  append_cut(name, sizeof name, base);
  size_t n = strlen(name);
  if (n == 0 || name[n - 1] != '/') append_cut(name, sizeof name, "/");

  char dir[4096], file[256], ext[256], drive[4096];
  IOFileSystem.Fnsplit(indexName.c_str(), drive, dir, file, ext);
  size_t d = strlen(dir);
  const char* component = dir;
  if (d > 1) {
    // Without the closing slash, strrchr finds the one before the last component: "/db/set1/"
    // gives "set1".
    if (dir[d - 1] == '/') dir[--d] = 0;
    const char* slash = strrchr(dir, '/');
    if (slash) component = slash + 1;
  }
  append_cut(name, sizeof name, component);
  if (withPid) {
    char pid[16];
    snprintf(pid, sizeof pid, "%x", static_cast<unsigned>(process_id()));
    append_cut(name, sizeof name, pid);
  }
  append_cut(name, sizeof name, m_product);
  append_cut(name, sizeof name, m_releaseDate);
  append_cut(name, sizeof name, file);
  if (suffix) append_cut(name, sizeof name, suffix);
  // 4092 characters plus the four of ".$$$" just fill the buffer beside its terminator. append_cut
  // cuts silently, so an overlong name shows here as a length above 4092.
  if (strlen(name) > 4092) TVK_INDEX_FAIL();
  append_cut(name, sizeof name, ".$$$");
  copy_cut(m_tempFileName, name, 4096);
  return 0;
}

long long AIndexReader::Position() {
  // Index files are only read: no flush, which would throw the read
  // buffer away and cost two system calls.
  SyncStream();
  FILE* stream = m_file.Stream();
  if (!stream) {
    unsigned int high = 0;
    unsigned int low = m_file.Tell64(&high);
    return (static_cast<long long>(high) << 32) | low;
  }
  return static_cast<long long>(ftello(stream));
}

void AIndexReader::SetTempFileName(const char* name) {
  if (name) copy_cut(m_tempFileName, name, 4095);
}

void AIndexReader::DeleteTempFile() {
  // The name is kept, and a file that is already gone is no error, so the call may be repeated.
  if (m_tempFileName[0]) unlink(m_tempFileName);
}

// ---------------------------------------------------------- ASearchIndexReader

ASearchIndexReader::ASearchIndexReader() { m_condition[0] = 0; }

// Text beyond TVK_CONDITION_MAX characters is cut. Null or empty text clears the condition, after
// which GetCondition gives null and AnalyzeCond -1.
int ASearchIndexReader::SetCondition(const wchar_t* condition) {
  m_condition[0] = 0;
  if (!condition) return 0;
  size_t n = wcsnlen(condition, TVK_CONDITION_MAX);
  wmemcpy(m_condition, condition, n);
  m_condition[n] = 0;
  return 0;
}

// The pointer leads into the reader's own buffer, so the next SetCondition changes the text behind
// it.
const wchar_t* ASearchIndexReader::GetCondition() const {
  return m_condition[0] ? m_condition : nullptr;
}

int ASearchIndexReader::AnalyzeCond() {
  if (!m_condition[0]) return -1;
  CStringW condition(m_condition);
  CStringWList* parts = condition.Tokens(L"|");
  size_t count = parts ? parts->size() : 0;
  CStringW* p[3] = {nullptr, nullptr, nullptr};
  if (count == 3) {
    int i = 0;
    for (CStringW* s : *parts) p[i++] = s;
  }
  int result = 0;
  if (count == 3) {
    try {
      // Target, options and timer are analysed in this order, and the first failure skips the
      // rest.
      if (AnalyzeTarget(p[0]) != 0 || AnalyzeOptions(p[1]) != 0 || AnalyzeTimer(p[2]) != 0)
        result = -1;
    } catch (...) {
      // The list and its strings belong to this method, so they are freed before the exception
      // travels on.
      for (CStringW* s : *parts) delete s;
      delete parts;
      throw;
    }
  }
  if (parts) {
    for (CStringW* s : *parts) delete s;
    delete parts;
  }
  // Thrown only after the parts are freed. Anything but exactly three parts ends here, with none
  // of them analysed.
  if (count != 3) TVK_INDEX_FAIL();
  return result;
}

// ---------------------------------------------------------- AFlatIndexReader

AFlatIndexReader::AFlatIndexReader() : m_recNum(0), m_recLen(0), m_bodyStart(0) {}

AFlatIndexReader::AFlatIndexReader(uint32_t recordLength) : AFlatIndexReader() {
  if (recordLength == 0) TVK_INDEX_FAIL();
  m_recLen = recordLength;
}

// The new length is set before reopening, because passing the header counts the records with it.
// Without an earlier OpenIndex there is no path and the result is -1.
int AFlatIndexReader::Init(uint32_t recordLength) {
  if (recordLength == 0) TVK_INDEX_FAIL();
  m_recLen = recordLength;
  CloseIndex();
  return ReOpenIndex(true);
}

int AFlatIndexReader::OpenIndex(const char* directory, const char* name) {
  if (m_recLen == 0) TVK_INDEX_FAIL();
  return AIndexReader::OpenIndex(directory, name);
}

// Must run with the stream right behind the header line, as that position becomes m_bodyStart. A
// body of 1000 bytes with 20-byte records gives 50; 1010 bytes throw, since the last record would
// be incomplete.
void AFlatIndexReader::CountRecords() {
  long long body = IndexSize();  // throws when no header line was read
  if (m_recLen == 0 || body < 0 || body % m_recLen != 0) TVK_INDEX_FAIL();
  long long count = body / m_recLen;
  if (count > 0xFFFFFFFFLL) TVK_INDEX_FAIL();
  m_recNum = static_cast<uint32_t>(count);
  m_bodyStart = Position();
}

// Counting only when this call consumed the header line: a second call
// from further in the body would count the rest, not the file.
int AFlatIndexReader::PassHeader() {
  if (m_headerRead) return 0;
  int r = AIndexReader::PassHeader();
  // If no line could be read, m_headerRead is still false and the count throws. A line that was
  // read but failed to parse is counted all the same, and r reports it.
  CountRecords();
  return r;
}

int AFlatIndexReader::ReadHeader(TvkIndexFileHeader* header) {
  int r = AIndexReader::ReadHeader(header);
  CountRecords();
  return r;
}

// Returns to the first record, at the place CountRecords noted. The 64-bit offset is passed as two
// halves: 4294967301 becomes low 5 and high 1.
int AFlatIndexReader::SeekBody() {
  if (!m_open) return -1;
  m_pendingSeek = -1;
  m_file.ClearError();
  return m_file.Seek64(static_cast<unsigned int>(m_bodyStart & 0xFFFFFFFF),
                       static_cast<int>(m_bodyStart >> 32), SEEK_SET);
}

// buffer must hold n times m_recLen bytes.
int AFlatIndexReader::ReadNextNRec(void* buffer, int n) {
  if (n < 1 || !buffer || m_recLen == 0) TVK_INDEX_FAIL();
  return static_cast<int>(ReadIndex(buffer, m_recLen, static_cast<size_t>(n)));
}

int AFlatIndexReader::ReadNextRec(void* buffer) {
  if (!buffer) TVK_INDEX_FAIL();
  return ReadNextNRec(buffer, 1);
}

int AFlatIndexReader::SkipNRec(int n) {
  if (n == 0) TVK_INDEX_FAIL();
  // The cast turns -1 into 4294967295, so a negative n is compared as a very large count. The
  // limit is the file's whole record count, not what is left from here.
  if (static_cast<uint32_t>(n) > m_recNum) return -1;
  if (!m_open) TVK_INDEX_FAIL();
  long long bytes = static_cast<long long>(n) * m_recLen;
  // The seek below is relative, so a waiting seek must be carried out first.
  SyncStream();
  return m_file.Seek64(static_cast<unsigned int>(bytes & 0xFFFFFFFF),
                       static_cast<int>(bytes >> 32), SEEK_CUR);
}

// n counts from 1 and from the current position: right after SeekBody, 3 skips two records and
// reads the third. Call SeekBody first to address records by their number in the file.
int AFlatIndexReader::ReadNthRec(void* buffer, int n) {
  if (!buffer || n < 1 || static_cast<uint32_t>(n) > m_recNum) TVK_INDEX_FAIL();
  if (n > 1) {
    int r = SkipNRec(n - 1);
    if (r != 0) return r;
  }
  return ReadNextRec(buffer);
}

// ---------------------------------------------------------- ATimedFlatIndexReader

ATimedFlatIndexReader::ATimedFlatIndexReader() {}

ATimedFlatIndexReader::ATimedFlatIndexReader(uint32_t recordLength, uint32_t from, uint32_t to)
    : AFlatIndexReader(recordLength == 0 ? 1 : recordLength) {
  // The validity filter reads two four-byte days from the end of each record, so 8 bytes are the
  // least. The base got 1 in place of 0 so that a zero length is refused here with the other short
  // ones.
  if (recordLength <= 7) TVK_INDEX_FAIL();
  TvkTimeMachine::Init(static_cast<int>(recordLength), from, to);
}

int ATimedFlatIndexReader::AnalyzeTimer(CStringW* timer) {
  return TvkTimeMachine::AnalyzeTimer(timer ? timer->c_str() : nullptr);
}
