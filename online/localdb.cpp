// Online update: the writer of a database's local files (see localdb.h for
// the files and the replacement rules). Texts are scanned line by line the
// way the engine's own readers expect them; tables are built in memory and
// handed to the engine's compressor through temporary files.
#include "online/localdb.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/cipher_keys.h"
#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_catalog.h"
#include "engine/xl_cipher.h"
#include "engine/xl_compress.h"
#include "engine/xl_records.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/dbtext/makedbase_dates.h"

namespace {

// The value for "no day given". A line's from and to start at it, and a text whose valid-from day
// equals it has its "@2" fields ignored.
const unsigned kDayOpen = 0xFFF2;
// The limit is per line: the seventeenth include spliced into one line makes the whole text fail.
const int kMaxIncludes = 16;
// "Teljes címmutató" in CWI-2: the title of the full selection.
const char kFullSelection[] = "Teljes c\xA1mmutat\xA2";

// Low byte first, so 0x1234 is appended as 34 12. Higher bits are dropped, which is how callers
// cut a value to 16 bits.
void put16(std::string* s, unsigned v) {
  s->push_back((char)(v & 0xFF));
  s->push_back((char)((v >> 8) & 0xFF));
}
// Takes the low 32 bits, low byte first, also where unsigned long has 64.
void put32(std::string* s, unsigned long v) {
  for (int k = 0; k < 4; k++) s->push_back((char)((v >> (8 * k)) & 0xFF));
}

bool given(const char* path) { return path && *path; }

// A whole file as bytes; false when it cannot be read. A missing file is
// reported through *missing (when given) without asking the user.
bool slurp(const char* path, std::string* out, bool* missing = nullptr) {
  // The result is emptied first and again after a failed read, so a caller never sees part of a
  // file. A null or empty path counts as missing. A file that exists but cannot be read returns
  // false with *missing false; callers test both values to accept an absent file as empty yet stop
  // on a read error.
  out->clear();
  if (missing) *missing = false;
  if (!given(path) || io_stat(path) != 0) {
    if (missing) *missing = true;
    return false;
  }
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return false;
  long len = io_filelen(f);
  bool ok = len >= 0;
  // An empty file is a success with an empty string; there is no first byte to take the address
  // of.
  if (ok && len > 0) {
    out->resize((size_t)len);
    ok = io_fread(&(*out)[0], 1, (unsigned)len, f) == (unsigned)len;
  }
  if (io_fclose(f) != 0) ok = false;
  if (!ok) out->clear();
  return ok;
}

// Splits text into lines, each with its line end, and the offset of each.
struct Line {
  size_t offset;
  size_t length;  // line end included
};
// The pieces cover the text without gaps: "a\r\nb" gives {0,3} and {3,1}. A last line without a
// line end still counts, and an empty text has no lines.
std::vector<Line> lines_of(const std::string& text) {
  std::vector<Line> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string::npos ? text.size() : nl + 1;
    out.push_back({start, end - start});
    start = end;
  }
  return out;
}

// The line without its CR LF or LF.
std::string body_of(const std::string& text, const Line& l) {
  // Strips the whole run of CR and LF at the end, so "x\r\r\n" becomes "x".
  size_t n = l.length;
  while (n > 0 && (text[l.offset + n - 1] == '\n' || text[l.offset + n - 1] == '\r')) n--;
  return text.substr(l.offset, n);
}

void upper(std::string* s) {
  // The cast matters: letters above 0x7F may be negative as char, and toupper is undefined for
  // those.
  for (char& c : *s) c = (char)toupper((unsigned char)c);
}

// " %x ... # %s": store index and file name of a title line.
bool parse_index_name(const std::string& line, unsigned long* index, std::string* name) {
  // "1A 0 0 3 0 # X.TXT" gives index 26 and name "X.TXT". Both outputs stay untouched unless the
  // whole line is accepted.
  char* end = nullptr;
  const char* s = line.c_str();
  while (*s == ' ' || *s == '\t') s++;
  // strtoul would also accept a sign, turning "-1" into a huge index, so the first character must
  // be a hexadecimal digit.
  if (!isxdigit((unsigned char)*s)) return false;
  // strtoul reports an overflow through errno alone, and does not clear it on success.
  errno = 0;
  unsigned long v = strtoul(s, &end, 16);
  if (errno != 0 || end == s) return false;
  const char* hash = strchr(end, '#');
  if (!hash) return false;
  const char* p = hash + 1;
  while (*p == ' ' || *p == '\t') p++;
  size_t w = strcspn(p, " \t\r\n");
  if (w == 0) return false;
  *index = v;
  name->assign(p, w);
  return true;
}

// ---- Positioned records in a file replaced as a whole ----

// Writes `size` bytes at `at` of path, growing it with zeros; atomic.
int put_record(const char* path, long at, const void* rec, size_t size) {
  // Reads the whole file, patches it in memory and replaces it. A missing file counts as empty: 4
  // bytes at position 8 then make a 12-byte file whose first 8 bytes are zero.
  if (at < 0) return -1;
  std::string bytes;
  bool missing = false;
  // An existing file that cannot be read must stop here; going on would replace all its records
  // with zeros.
  if (!slurp(path, &bytes, &missing) && !missing) return -1;
  size_t need = (size_t)at + size;
  if (bytes.size() < need) bytes.resize(need, '\0');
  memcpy(&bytes[(size_t)at], rec, size);
  return io_atomic_write(path, bytes.data(), (unsigned long)bytes.size()) == 0 ? 0 : -1;
}

// The record is zeroed at the start and after a failed read, so the caller gets either the full
// record or zeros with -1.
int get_record(const char* path, long at, void* rec, size_t size) {
  memset(rec, 0, size);
  if (at < 0 || !given(path) || io_stat(path) != 0) return -1;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -1;
  long len = io_filelen(f);
  // The record must lie wholly inside the file; one cut off by the file's end counts as absent.
  bool ok = len >= 0 && (unsigned long)at + size <= (unsigned long)len &&
            io_fseek(f, at, SEEK_SET) == 0 && io_fread(rec, 1, (unsigned)size, f) == size;
  io_fclose(f);
  if (!ok) memset(rec, 0, size);
  return ok ? 0 : -1;
}

// ---- Scanning one text line ----

// Index of the "~" that closes the field opening at text[at] ('@'), or npos.
size_t field_end(const std::string& text, size_t at) {
  // Fields nest, so depth is counted: in "@Ba@Lx~b~" the first "~" closes the inner field and the
  // second is the one returned.
  int level = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] == '@') ++level;
    else if (text[i] == '~' && --level == 0) return i;
  }
  return std::string::npos;
}

// Characters outside markup fields ("~" outside any field is text).
unsigned plain_width(const std::string& text) {
  // Counts bytes at depth zero: "ab@Lx~c" gives 3, and "a~b" also gives 3 because its "~" closes
  // nothing.
  unsigned n = 0;
  int level = 0;
  for (char c : text) {
    if (c == '@') ++level;
    else if (c == '~' && level > 0) --level;
    else if (level == 0) ++n;
  }
  return n;
}

// One table of a stored text: packed records, their count, and the largest width met, which goes
// into the head.
struct Table {
  std::string records;
  unsigned long count = 0;
  unsigned measure = 0;
  std::string with_head() const {
    // The head is 32 bytes: count (4), measure (2) and 26 zeros. A table without records is still
    // written as its head.
    std::string s;
    put32(&s, count);
    put16(&s, measure);
    s.append(26, '\0');
    return s + records;
  }
};

// State of the text being appended (reset for every text).
struct TextScan {
  // Set from the caller for each text; it decides whether "@2" day limits are read at all.
  unsigned validfrom = kDayOpen;
  // The value of the latest readable "@9" field. It is handed to the state lines after the whole
  // text has been scanned.
  unsigned gazette = kDayOpen;
  // Headings met so far in the text, the current line included. Paragraph records store this
  // number minus one.
  long heading_fields = 0;
  Table paras, heads, notes, keys;
  // Days at which some line of the text starts or stops being valid; entries from daycount on are
  // not initialised.
  unsigned short days[XL_BOUNDARY_MAX];
  int daycount = 0;
  std::string incdir;
};

// Reads the include line of "@j<i>,<a>,<b>,<offset>" into *out.
bool include_line(const std::string& incdir, int kind, long offset, std::string* out) {
  // Kind 3 opens "<incdir>0103.INC". The directory must already end with its separator.
  char path[IO_NAMELEN + 1];
  int n = snprintf(path, sizeof path, "%s01%02d.INC", incdir.c_str(), kind);
  if (n < 0 || n >= (int)sizeof path || io_stat(path) != 0 || offset < 0) return false;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return false;
  bool ok = io_fseek(f, offset, SEEK_SET) == 0;
  out->clear();
  if (ok) {
    int c;
    while ((c = io_fgetc(f)) != EOF && c != '\n') out->push_back((char)c);
    while (!out->empty() && out->back() == '\r') out->pop_back();
  }
  io_fclose(f);
  return ok;
}

// Scans one line (without its line end) and writes its records. -1 when the
// text must fail (boundary list full, include missing).
int scan_line(TextScan* t, const std::string& original, size_t offset, size_t line_len) {
  // Two copies are kept apart: `line` has includes spliced into it and supplies fields and widths,
  // while `original` matches the stored bytes and is the one file offsets are taken from.
  std::string line = original;
  unsigned from = kDayOpen, to = kDayOpen;
  unsigned flags = 0, width_measure = 0, include_no = 0;
  int level = -1;
  bool heading = false, left_out = false;
  int includes = 0;
  size_t at = line.find('@');
  while (at != std::string::npos) {
    // The search goes on just behind the "@", not behind the field's end, so fields nested in
    // other fields are seen too.
    size_t next = at + 1;
    char code = at + 1 < line.size() ? line[at + 1] : '\0';
    const char* arg = line.c_str() + at + 2;
    unsigned a = 0, b = 0;
    int n = 0;
    switch (code) {
      case '2':
        if (t->validfrom != kDayOpen) {
          // Two hexadecimal days of up to four digits stand side by side: "@21A2B1C00" gives from
          // 0x1A2B and to 0x1C00. If either is unreadable, both go back to open.
          if (sscanf(arg, "%4X%4X", &a, &b) == 2) {
            from = a;
            to = b;
          } else {
            from = to = kDayOpen;
          }
        }
        break;
      case '9':
        // An unreadable number here, as in the width fields below, drops the line from all tables.
        // The text itself is still stored and the scan does not fail.
        if (sscanf(arg, "%4X", &a) == 1) t->gazette = a;
        else left_out = true;
        break;
      case 'A':
        // "@A2" makes the line a heading of level 2. "@A0" sets level 0 without making it a
        // heading. With several such fields the last digit is the level.
        if (isdigit((unsigned char)*arg)) {
          level = *arg - '0';
          if (*arg != '0') {
            heading = true;
            ++t->heading_fields;
          }
        }
        break;
      case 'L': case 'm': case 'v':
        if (sscanf(arg, "%d,", &n) == 1) {
          flags |= 0x01;
          // A field's width is outside input: sum it in unsigned arithmetic,
          // where a huge value wraps instead of overflowing.
          unsigned w = (unsigned)n;
          // Widths add up over the line: "@L30," counts 40 and "@m30," counts 70. The paragraph
          // table keeps the largest sum of any line.
          width_measure += code == 'L' ? w + 10u : 2u * w + 10u;
        } else {
          left_out = true;
        }
        break;
      case 'j': {
        int i = 0, x = 0, y = 0;
        long off = 0;
        // Without an include directory, or with fewer than four numbers, the field is passed over
        // and the line is recorded as it stands.
        if (!t->incdir.empty() && sscanf(arg, "%d,%d,%d,%ld", &i, &x, &y, &off) == 4) {
          // An include that names another include would never end.
          if (++includes > kMaxIncludes) return -1;
          std::string inc;
          if (!include_line(t->incdir, i, off, &inc)) return -1;
          // The paragraph record has room for one include number, so the last include on the line
          // is the one kept.
          include_no = (unsigned)x & 0xFFFF;
          // The rest of the line is the included text; the scan goes on in it.
          line = line.substr(0, at) + inc;
          // Scanning resumes at the splice point, so the fields of the included text count as
          // fields of this line.
          next = at;
        }
        break;
      }
      case 'P': case 'q': flags |= 0x02; break;
      case 'T': flags |= 0x08; break;
      case 'B': flags |= 0x10; break;
      case 'y': flags |= 0x20; break;
      case 'V': flags |= 0x40; break;
      default: break;
    }
    at = next < line.size() ? line.find('@', next) : std::string::npos;
  }
  // Set after the loop, since a heading field may come anywhere in the line.
  if (heading) flags |= 0x04;
  // Must come before the day list is touched: a line without records adds no boundary days.
  if (left_out) return 0;
  // Both days of the line go into the text's boundary list, from which the state lines are built
  // at the end.
  if (xl_makedbase_elteszdate(t->days, &t->daycount, XL_BOUNDARY_MAX, from, to) != 0) return -1;

  // The number of the paragraph record about to be added. The heading, footnote and key records of
  // this line carry it as their link back.
  unsigned long record_no = t->paras.count;
  Table& p = t->paras;
  put16(&p.records, from);
  put16(&p.records, to);
  put32(&p.records, offset);
  put16(&p.records, (unsigned)(line_len & 0xFFFF));
  // Zero-based number of the heading the paragraph belongs to. A heading line has already counted
  // itself, so the first one stores 0; lines before any heading store 0xFFFF.
  put16(&p.records, (unsigned)((t->heading_fields - 1) & 0xFFFF));
  p.records.push_back((char)flags);
  p.records.push_back('\0');
  put16(&p.records, include_no);
  ++p.count;
  if (width_measure > p.measure) p.measure = width_measure;

  // Visible characters, the line end's bytes, three per heading level, and one more.
  // "@A2~Title\r\n" gives 5 + 2 + 6 + 1 = 14.
  unsigned width = plain_width(line) + (unsigned)(line_len - original.size()) +
                   3u * (unsigned)(level < 0 ? 0 : level) + 1;
  if (heading) {
    Table& h = t->heads;
    put16(&h.records, from);
    put16(&h.records, to);
    put32(&h.records, offset);
    put16(&h.records, (unsigned)(line_len & 0xFFFF));
    put32(&h.records, record_no);
    h.records.push_back((char)level);
    h.records.push_back((char)flags);
    ++h.count;
    if (width > h.measure) h.measure = width;
  }
  // Footnotes widen the line one after the other, so the running width grows with each. The
  // footnote table's measure starts from the line's own width, even when it has no footnote.
  unsigned running = width, note_no = 0, key_no = 0;
  if (running > t->notes.measure) t->notes.measure = running;
  // Footnote offsets point into the stored line, so they are taken from the
  // original text only.
  for (size_t at = original.find('@'); at != std::string::npos; at = original.find('@', at + 1)) {
    char code = at + 1 < original.size() ? original[at + 1] : '\0';
    if (code == 'B') {
      // The closing "~" is matched by depth, so a footnote may hold fields of its own. An unclosed
      // footnote runs to the end of the line.
      size_t end = field_end(original, at);
      if (end == std::string::npos) end = original.size();
      std::string content = original.substr(at + 2, end - at - 2);
      Table& f = t->notes;
      put16(&f.records, from);
      put16(&f.records, to);
      // Points behind the two characters "@B", straight at the footnote's content in the stored
      // text.
      put32(&f.records, offset + at + 2);
      put16(&f.records, (unsigned)(content.size() & 0xFFFF));
      put32(&f.records, record_no);
      // Footnotes are numbered from 0 within their line; the number is kept in one byte.
      f.records.push_back((char)(note_no++ & 0xFF));
      f.records.push_back((char)flags);
      ++f.count;
      running += plain_width(content);
      if (running > f.measure) f.measure = running;
    } else if (code == 'y') {
      long n = 0, m = 0;
      // "@y12,1" gives key 12 with the 0x80 mark and "@y12" gives key 12 without it. A field with
      // no number gets no record.
      int got = sscanf(original.c_str() + at + 2, "%ld,%ld", &n, &m);
      if (got < 1) continue;
      if (got < 2) m = 0;
      Table& k = t->keys;
      put16(&k.records, from);
      put16(&k.records, to);
      put32(&k.records, (unsigned long)n);
      put32(&k.records, record_no);
      k.records.push_back((char)(key_no++ & 0xFF));
      k.records.push_back((char)(m != 0 ? 0x80 : 0));
      ++k.count;
    }
  }
  return 0;
}

// A temporary file in dir holding bytes, opened for reading from its start.
IO_FILE* spill(const char* dir, const std::string& bytes, char* path) {
  // On success the caller owns both the open file and its name, and must close and remove it. On
  // failure nothing is left behind.
  if (xl_makedbase_tmpfile(dir, "$$$", path) != 0) return nullptr;
  IO_FILE* f = io_fopen(path, "w+b", 0);
  if (!f) {
    io_remove(path);
    return nullptr;
  }
  bool ok = bytes.empty() || io_fwrite(bytes.data(), 1, (unsigned)bytes.size(), f) == bytes.size();
  // A stream opened for update must be flushed or repositioned between writing and reading; the
  // seek also puts the compressor at the first byte.
  ok = ok && io_fflush(f) == 0 && io_fseek(f, 0, SEEK_SET) == 0;
  if (!ok) {
    io_fclose(f);
    io_remove(path);
    return nullptr;
  }
  return f;
}

// Compresses bytes (through a temporary file of dir) as one stream at the
// data file's position; adds to the record's counts.
bool compress_stream(const char* dir, const std::string& bytes, IO_FILE* dat, uint32_t* packed,
                     uint32_t* total) {
  char path[IO_NAMELEN + 1];
  IO_FILE* f = spill(dir, bytes, path);
  if (!f) return false;
  long in = 0, out = 0;
  // The count of bytes read back is compared with the input, so a stream made from part of the
  // data counts as a failure. The packed length is set, while the expanded length is added to the
  // running total.
  bool ok = Deflating(f, dat, &in, &out, 9, 0, 0) == 0 && in == (long)bytes.size();
  io_fclose(f);
  io_remove(path);
  if (!ok) return false;
  *packed = (uint32_t)out;
  *total += (uint32_t)in;
  return true;
}

// Cuts an appended data file back to `len` bytes.
void cut_back(IO_FILE* f, long len) {
  if (!f || len < 0) return;
  // Buffered bytes have to reach the file before it is cut; flushed later, they would land behind
  // the cut and bring part of the failed data back.
  io_fflush(f);
  if (ftruncate(io_fileno(f), (off_t)len) != 0) return;
  io_fseek(f, len, SEEK_SET);
}

// Pushes the data through the C buffer and then the system's cache. Pointer records are written
// after this succeeds, so they do not name data that a power loss could take away.
bool synced(IO_FILE* f) { return io_fflush(f) == 0 && fsync(io_fileno(f)) == 0; }

// "Abra1.BMP" becomes "abra1.bml". The length does not change, other extensions stay, and a null
// name gives an empty one.
std::string lower_picture_name(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s) c = (char)tolower((unsigned char)c);
  size_t n = s.size();
  if (n >= 4 && s.compare(n - 4, 4, ".bmp") == 0) s.replace(n - 4, 4, ".bml");
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
int xl_makedbase_txtbkgz_addptr(const char* ptrfile, const bkz_8* rec, long index) {
  // The record's position is its index times the encoded size, so indexes may arrive in any order
  // and gaps read as zeros. The upper limit keeps a wrong index from blowing up the file.
  if (!given(ptrfile) || !rec || index < 0 || index > XL_STORE_INDEX_MAX) return -1;
  unsigned char b[XL_BKZ8_SIZE];
  xl_bkz8_encode(rec, b);
  return put_record(ptrfile, index * XL_BKZ8_SIZE, b, sizeof b);
}

// After -1 the record is all zeros, whether the index was out of range or the file ended before
// it.
int xl_makedbase_txtbkgz_getptr(const char* ptrfile, bkz_8* rec, long index) {
  if (!rec) return -1;
  memset(rec, 0, sizeof *rec);
  if (index < 0 || index > XL_STORE_INDEX_MAX) return -1;
  unsigned char b[XL_BKZ8_SIZE];
  if (get_record(ptrfile, index * XL_BKZ8_SIZE, b, sizeof b) != 0) return -1;
  xl_bkz8_decode(b, rec);
  return 0;
}

int xl_makedbase_version_addptr(const char* versionfile, uint32_t version, long index) {
  // No version table is a success with nothing written, which lets the text writer call this for
  // both of its tables even when one is not given.
  if (!given(versionfile)) return 0;
  if (index < 0 || index > XL_STORE_INDEX_MAX) return -1;
  unsigned char b[XL_VERSION_SIZE];
  xl_put_le32(b, version);
  return put_record(versionfile, index * XL_VERSION_SIZE, b, sizeof b);
}

// -1 tells an absent value from a stored zero; *version is 0 in both cases.
int xl_makedbase_version_getptr(const char* versionfile, uint32_t* version, long index) {
  if (!version) return -1;
  *version = 0;
  if (index < 0 || index > XL_STORE_INDEX_MAX) return -1;
  unsigned char b[XL_VERSION_SIZE];
  if (get_record(versionfile, index * XL_VERSION_SIZE, b, sizeof b) != 0) return -1;
  *version = xl_le32(b);
  return 0;
}

int xl_makedbase_txtbkgz_createptr(const char* ptrfile, long n) {
  if (!given(ptrfile) || n < 0 || n > XL_STORE_INDEX_MAX) return -1;
  // Index 0 has a slot as well, hence n + 1 records for indexes 0 to n.
  std::string zeros((size_t)(n + 1) * XL_BKZ8_SIZE, '\0');
  return io_atomic_write(ptrfile, zeros.data(), (unsigned long)zeros.size()) == 0 ? 0 : -1;
}

int xl_makedbase_version_createptr(const char* versionfile, long n) {
  if (!given(versionfile) || n < 0 || n > XL_STORE_INDEX_MAX) return -1;
  // Same layout rule as the pointer table: slots 0 to n, all zero until a text is stored.
  std::string zeros((size_t)(n + 1) * XL_VERSION_SIZE, '\0');
  return io_atomic_write(versionfile, zeros.data(), (unsigned long)zeros.size()) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Appending a text
// ---------------------------------------------------------------------------
int xl_makedbase_txtbkgz_adddat(const char* textfile, const char* incdir, const char* tmpdir,
                                bkz_8* rec, IO_FILE* dat, unsigned validfrom,
                                const char* versionfile, const char* versionfile2, long index) {
  // Appends up to six compressed streams back to back: text, paragraphs, headings, footnotes,
  // state lines, keys. The record holds the start, each packed length and the sum of expanded
  // lengths, so the order is part of the format: a stream is found by adding up the lengths before
  // it.
  if (!rec || !dat || !given(textfile)) return -1;
  memset(rec, 0, sizeof *rec);
  std::string text;
  if (!slurp(textfile, &text)) return -1;
  if (io_fseek(dat, 0, SEEK_END) != 0) return -1;
  long start = io_ftell(dat);
  // The record has 32 bits for the offset, so a store that has grown past that takes no more
  // texts.
  if (start < 0 || (unsigned long)start > 0xFFFFFFFFUL) return -1;
  rec->offset = (uint32_t)start;
  const char* dir = tmpdir ? tmpdir : "";

  TextScan* t = new (std::nothrow) TextScan;
  if (!t) return -1;
  t->validfrom = validfrom;
  // Without an include directory incdir stays empty, which makes the scan pass over "@j" fields.
  if (given(incdir)) {
    t->incdir = incdir;
    char c = t->incdir.back();
    if (c != '/' && c != '\\') t->incdir += '/';
  }
  bool ok = true;

  // Stream 1: the text, scrambled with the one-byte key.
  {
    IO_FILE* in = io_fopen(textfile, "rb", 0);
    long nin = 0, nout = 0;
    // The compressor reads the file a second time. Its byte count must equal the text in memory,
    // or the offsets recorded below would not fit the stored stream.
    ok = in && Deflating(in, dat, &nin, &nout, 9, xlkeys::kOneByteKey, 0) == 0 &&
         nin == (long)text.size();
    if (in) io_fclose(in);
    if (ok) {
      rec->packed[0] = (uint32_t)nout;
      rec->total = (uint32_t)nin;
    }
  }

  std::vector<Line> lines = lines_of(text);
  for (size_t i = 0; ok && i < lines.size(); i++) {
    // Longer lines are taken in pieces of what one read may hold.
    size_t off = lines[i].offset, left = lines[i].length;
    bool first_piece = true;
    while (ok && left > 0) {
      // Each piece is scanned as a line of its own and gets its own paragraph record. A piece
      // without a line end simply has none added to its width.
      size_t n = left > XL_TXTLINE - 1 ? XL_TXTLINE - 1 : left;
      Line piece = {off, n};
      std::string body = body_of(text, piece);
      // The version is looked for in the first piece of the first line: "@x1234" stores 1234 at
      // this text's index in both tables. Without it the tables are left as they are.
      if (i == 0 && first_piece) {
        const char* x = strstr(body.c_str(), "@x");
        long version = 0;
        if (x && sscanf(x + 2, "%ld", &version) == 1) {
          ok = xl_makedbase_version_addptr(versionfile, (uint32_t)version, index) == 0 &&
               xl_makedbase_version_addptr(versionfile2, (uint32_t)version, index) == 0;
        }
      }
      ok = ok && scan_line(t, body, off, n) == 0;
      off += n;
      left -= n;
      first_piece = false;
    }
  }
  t->keys.measure = 0;

  ok = ok && compress_stream(dir, t->paras.with_head(), dat, &rec->packed[1], &rec->total) &&
       compress_stream(dir, t->heads.with_head(), dat, &rec->packed[2], &rec->total) &&
       compress_stream(dir, t->notes.with_head(), dat, &rec->packed[3], &rec->total);
  // Each pair of neighbouring days gives one state line, so three boundary days give two. With
  // fewer than two days the stream is not written and its packed length stays 0 from the memset.
  if (ok && t->daycount >= 2) {
    xl_makedbase_keverdate(t->days, t->daycount);
    std::string states;
    for (int k = 0; k + 1 < t->daycount; k++) {
      char line[XL_KIVESZDATE_LEN];
      xl_makedbase_kiveszdate(46, 16, t->days[k], t->days[k + 1], line, t->gazette, 1);
      states += line;
    }
    ok = compress_stream(dir, states, dat, &rec->packed[4], &rec->total);
  }
  ok = ok && compress_stream(dir, t->keys.with_head(), dat, &rec->packed[5], &rec->total);
  // The caller writes the pointer record after this returns, so the data has to be on disk first.
  ok = ok && synced(dat);
  delete t;
  if (!ok) {
    // Brings the store back to its former length, so a failed text leaves no bytes between its
    // neighbours.
    cut_back(dat, start);
    memset(rec, 0, sizeof *rec);
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Carrying texts over to a new title index
// ---------------------------------------------------------------------------
int xl_makedbase_ptrpakol(const char* oldtitle, const char* oldptr, const char* oldversion,
                          const char* newtitle, const char* newptr, const char* newversion) {
  // Old and new titles are joined by file name, because a text's index may differ between them.
  // Missing old files count as empty, so a first title index gets zeroed tables; the new title
  // file must exist.
  std::string oldp, oldv, oldt, newt;
  bool missing = false;
  if (!slurp(oldptr, &oldp, &missing) && !missing) return -22;
  if (!slurp(oldversion, &oldv, &missing) && !missing) return -22;
  if (!slurp(oldtitle, &oldt, &missing) && !missing) return -22;
  if (!slurp(newtitle, &newt, &missing)) return missing ? -21 : -22;

  size_t oldcount = oldp.size() / XL_BKZ8_SIZE;
  if (oldcount < 1) oldcount = 1;
  std::map<std::string, unsigned long> old_index;
  std::vector<Line> ol = lines_of(oldt);
  for (size_t i = 1; i < ol.size() && i <= oldcount; i++) {
    unsigned long idx;
    std::string name;
    if (!parse_index_name(body_of(oldt, ol[i]), &idx, &name)) continue;
    upper(&name);
    // Names are compared in upper case and by their first 12 characters. The new names below must
    // be cut the same way or they would not be found.
    if (name.size() > 12) name.resize(12);
    // emplace keeps the first entry when a name occurs twice in the old title file.
    old_index.emplace(name, idx);
  }

  std::vector<Line> nl = lines_of(newt);
  // A starting size with a little room; the tables grow below when a carried-over index lies
  // beyond it.
  size_t records = nl.size() + 2;
  std::string ptr, ver;
  try {
    ptr.assign(records * XL_BKZ8_SIZE, '\0');
    ver.assign(records * XL_VERSION_SIZE, '\0');
    for (size_t i = 1; i < nl.size(); i++) {
      unsigned long idx;
      std::string name;
      std::string body = body_of(newt, nl[i]);
      if (body.find_first_not_of(" \t") == std::string::npos) continue;  // an empty line
      // Stops before either output file is written, so a damaged title file leaves both targets as
      // they were.
      if (!parse_index_name(body, &idx, &name) || idx > XL_STORE_INDEX_MAX) return -18;
      upper(&name);
      if (name.size() > 12) name.resize(12);
      auto it = old_index.find(name);
      // A text new to this title index keeps its zeroed record.
      if (it == old_index.end()) continue;
      // A carried-over text's index is bounded by the files at hand: the new
      // store holds at most the old records and one per new title line. A
      // larger one is a damaged line, not a reason to allocate its size.
      if (idx >= records + oldcount) return -18;
      // A text at old index 5 and new index 9 has its two records copied from slot 5 to slot 9.
      // The text data itself does not move, since the pointer record carries its position.
      unsigned long from = it->second;
      size_t need = (size_t)(idx + 1);
      if (ptr.size() < need * XL_BKZ8_SIZE) ptr.resize(need * XL_BKZ8_SIZE, '\0');
      if (ver.size() < need * XL_VERSION_SIZE) ver.resize(need * XL_VERSION_SIZE, '\0');
      if ((from + 1) * XL_BKZ8_SIZE <= oldp.size())
        memcpy(&ptr[idx * XL_BKZ8_SIZE], &oldp[from * XL_BKZ8_SIZE], XL_BKZ8_SIZE);
      if ((from + 1) * XL_VERSION_SIZE <= oldv.size())
        memcpy(&ver[idx * XL_VERSION_SIZE], &oldv[from * XL_VERSION_SIZE], XL_VERSION_SIZE);
    }
  } catch (const std::bad_alloc&) {
    return -17;
  }
  if (io_atomic_write(newptr, ptr.data(), (unsigned long)ptr.size()) != 0) return -23;
  if (io_atomic_write(newversion, ver.data(), (unsigned long)ver.size()) != 0) return -23;
  return 0;
}

// ---------------------------------------------------------------------------
// Title records
// ---------------------------------------------------------------------------
void xl_makedbase_fname_year_number(const char* filename, unsigned* year, unsigned* number) {
  // Two name forms are told apart: "997H0043.TXT" gives year 1997 and number 43, while
  // "A0100012.TXT" gives year 2001 and number 12. Names shorter than four characters give 0 and 0.
  std::string name = filename ? filename : "";
  upper(&name);
  *year = 0;
  *number = 0;
  if (name.size() < 4) return;
  if (name[0] == 'A') {
    *year = 2000 + (unsigned)atoi(name.substr(1, 2).c_str());
  } else {
    int v = atoi(name.substr(0, 3).c_str());
    if (v > 0) *year = 1000 + (unsigned)v;
  }
  // The fourth character may be a letter; then the number starts after it.
  size_t at = isalpha((unsigned char)name[3]) ? 4 : 3;
  *number = (unsigned)atol(name.c_str() + at) & 0xFFFF;
}

int xl_makedbase_cimmutindex_lq(const char* titlefile, const char* recordfile, const char* jogter,
                                int (*progress)(long, long)) {
  std::string title;
  bool missing = false;
  if (!slurp(titlefile, &title, &missing)) return missing ? -21 : -22;
  // Once this has succeeded, the matching close must run, so errors in the loop set rc and break
  // instead of returning.
  int rc = xl_makedbase_init_jogter(jogter);
  if (rc != 0) return rc;

  std::string records;
  unsigned long count = 0;
  // The longest stretch from "#" to the end of a title line, line end included; it goes into the
  // file's head.
  unsigned longest = 0;
  std::vector<Line> lines = lines_of(title);
  for (size_t i = 0; i < lines.size(); i++) {
    if (progress) progress(0, (long)i);
    if (i == 0) continue;  // the header line
    const Line& l = lines[i];
    char c = title[l.offset];
    // Lines starting with these characters get no record, so record numbers can fall behind line
    // numbers.
    if (c == ';' || c == '#') continue;
    std::string body = body_of(title, l);
    if (body.find_first_not_of(" \t") == std::string::npos) continue;  // an empty line
    unsigned long idx = 0;
    int kind = 0;
    char name[256];
    // Filled by "%n", which sscanf does not count: two results mean index and kind were read. In
    // "1A 0 0 3 7F # X" the kind is 3, and the search for "#" starts right behind it.
    int skip = 0;
    // "%x %*d %*d %d %*[^#] # %s"
    if (sscanf(body.c_str(), "%lx %*d %*d %d%n", &idx, &kind, &skip) != 2) {
      rc = -18;
      break;
    }
    const char* hash = strchr(body.c_str() + skip, '#');
    if (!hash || sscanf(hash + 1, " %255s", name) != 1) {
      rc = -18;
      break;
    }
    unsigned year = 0, number = 0;
    xl_makedbase_fname_year_number(name, &year, &number);
    // One record is 13 bytes: line offset (4), length (2), year (2), number (2), kind (1) and the
    // number derived from the file name (2). The offset points into the title file, so the records
    // fit just the file they were made from.
    put32(&records, l.offset);
    put16(&records, (unsigned)((l.length - 1) & 0xFFFF));
    put16(&records, year & 0xFFFF);
    put16(&records, number);
    records.push_back((char)(kind & 0xFF));
    put16(&records, (unsigned)xl_makedbase_filename_to_no(name) & 0xFFFF);
    count++;
    size_t h = title.find('#', l.offset);
    unsigned tail = (unsigned)(l.offset + l.length - h);
    if (tail > longest) longest = tail;
  }
  xl_makedbase_close_jogter(jogter);
  if (rc != 0) return rc;
  // The count and the longest tail come first, 6 bytes in all. They are known after the loop,
  // which is why the records are collected separately.
  std::string out;
  put32(&out, count);
  put16(&out, longest & 0xFFFF);
  out += records;
  return io_atomic_write(recordfile, out.data(), (unsigned long)out.size()) == 0 ? 0 : -23;
}

// ---------------------------------------------------------------------------
// Dates file and full selection
// ---------------------------------------------------------------------------
int xl_makedbase_createdatum(const char* file, const char* medium, int dbno) {
  // The file has two lines: today's date in words and the medium version, empty when none was
  // given.
  io_date d = {0, 0, 0};
  if (io_getdate(&d) != 0) return -23;
  char first[64], text[160];
  snprintf(first, sizeof first, "%d. %s %d.", d.year, xl_MonthName(d.month, 1), d.day);
  snprintf(text, sizeof text, "%s\r\n%s\r\n", first, medium ? medium : "");
  if (io_atomic_write(file, text, (unsigned long)strlen(text)) != 0) return -23;
  // The engine's list is updated after the file has been written, so the two agree. A number the
  // engine does not know is no error.
  int i = xl_dbase_no2dt(dbno);
  if (i >= 0) xl_dbase_setdate(i, first);
  return 0;
}

int xl_makedbase_createteljesszukit(const char* titlefile, const char* recordfile,
                                    const char* selectionfile) {
  long tsize = io_filesize(titlefile);
  if (tsize < 0) return -21;
  long rsize = io_filesize(recordfile);
  if (rsize < 0) return -22;
  if (rsize < XL_LQ1_HEAD) return -11;
  // One selection byte is needed per title record, so the count comes from the record file's size
  // and not from the title lines, some of which have no record.
  unsigned long n = (unsigned long)(rsize - XL_LQ1_HEAD) / XL_LQ1_REC;
  std::string out;
  try {
    // Title at 0, date at 40, size of the title file at 60. The head starts as zeros, so both
    // strings end in a zero byte without one being copied.
    out.assign(XL_SZUKIT_HEAD, '\0');
    memcpy(&out[0], kFullSelection, strlen(kFullSelection));
    io_date d = {0, 0, 0};
    // The date is optional: when the clock cannot be read the field stays zero and the selection
    // is still made.
    if (io_getdate(&d) == 0) {
      char date[24];
      snprintf(date, sizeof date, "%d.%02d.%02d", d.year, d.month, d.day);
      memcpy(&out[40], date, strlen(date) < 19 ? strlen(date) : 19);
    }
    unsigned char b[4];
    xl_put_le32(b, (unsigned long)tsize);
    memcpy(&out[60], b, 4);
    // A byte of 1 marks a title as selected, so this selects them all.
    out.append(n, '\x01');
  } catch (const std::bad_alloc&) {
    return -17;
  }
  return io_atomic_write(selectionfile, out.data(), (unsigned long)out.size()) == 0 ? 0 : -23;
}

int xl_makedbase_datpakol() { return 0; }

// ---------------------------------------------------------------------------
// A text from a change script
// ---------------------------------------------------------------------------
int xl_makedbase_createtxt(const char* script, const char* base, const char* output,
                           int keyindex, int selector, char* pictures, int picsize) {
  // Emptied before anything can fail, so the caller finds a valid string after an error too, and
  // strcat below has an end to append to.
  if (pictures && picsize > 0) pictures[0] = 0;
  // The key index and selector belong to the stored base; they must be set before its first piece
  // goes through the cipher.
  if (xlYc_init(keyindex, selector) != 0) return -26;
  std::string s;
  bool missing = false;
  if (!slurp(script, &s, &missing)) return missing ? -21 : -22;
  std::string b;
  bool have_base = given(base) && slurp(base, &b);
  // A base that does not exist is accepted, since a script for a new text needs none. One that
  // exists but cannot be read is an error.
  if (given(base) && !have_base && io_stat(base) == 0) return -22;

  std::string out;
  std::vector<Line> lines = lines_of(s);
  for (const Line& l : lines) {
    std::string line = s.substr(l.offset, l.length);
    const char* p = line.c_str();
    char* end = nullptr;
    // strtol returns 0 for text without digits, which would pass for a copy line, so a number must
    // be there. An empty line fails here as well.
    if (!isdigit((unsigned char)*p) && !((*p == '-' || *p == '+') && isdigit((unsigned char)p[1])))
      return -18;
    long kind = strtol(p, &end, 10);
    if (kind == 0) {
      unsigned long off = 0;
      // "0#1A40" copies from the base at offset 0x1A40, that is 6720.
      if (*end != '#' || sscanf(end + 1, "%lx", &off) != 1) return -18;
      // A copy line cannot be met without a base or from beyond its end; leaving it out would give
      // a text with a hole.
      if (!have_base || off >= b.size()) return -22;
      size_t n = b.size() - off;
      if (n > XL_TXTLINE) n = XL_TXTLINE;
      std::string piece = b.substr(off, n);
      // The cipher is set to the piece's own offset in the base before each block, because the
      // script may copy pieces in any order.
      xlYc_seek((long)off);
      xlYc_block(&piece[0], (long)piece.size());
      // The base from the offset up to its first "@y", across line ends,
      // which takes a CR LF in its place; without one, the block as read.
      size_t y = piece.find("@y");
      if (y == std::string::npos) {
        out += piece;
      } else {
        out.append(piece, 0, y);
        out += "\r\n";
      }
    } else if (kind == 1) {
      const char* q = strstr(p, "@q");
      // A picture field in an inserted line tells which picture the text needs: "@qABRA.BMP~" adds
      // "abra.bmp;" to the list.
      if (q && pictures && picsize > 0) {
        size_t w = strcspn(q + 2, "~\r\n");
        std::string name(q + 2, w);
        for (char& c : name) c = (char)tolower((unsigned char)c);
        name += ";";
        // A name goes in whole or not at all: the strict comparison leaves room for the closing
        // zero.
        if (strlen(pictures) + name.size() < (size_t)picsize) strcat(pictures, name.c_str());
      }
      const char* hash = strchr(p, '#');
      // Everything after the first "#" is taken with its line end, so "1#@x1235" inserts the line
      // "@x1235". Without a "#" nothing is added.
      if (hash) out.append(line, (size_t)(hash + 1 - p), std::string::npos);
    }
  }
  // Written once, after the whole script has been applied; an error on the way leaves an earlier
  // output file as it was.
  return io_atomic_write(output, out.data(), (unsigned long)out.size()) == 0 ? 0 : -23;
}

// ---------------------------------------------------------------------------
// Building a whole store
// ---------------------------------------------------------------------------
int xl_makedbase_txtbkgz_build(const char* titlefile, const char* textdir, const char* tmpdir,
                               const char* ptrfile, const char* datfile, const char* versionfile,
                               int (*progress)(long, long)) {
  std::string title;
  bool missing = false;
  if (!slurp(titlefile, &title, &missing)) return missing ? -21 : -22;
  std::vector<Line> lines = lines_of(title);
  // The header line is not a text. The tables start with a slot for each line after it, and grow
  // if a title line names a higher index.
  long count = lines.empty() ? 0 : (long)lines.size() - 1;
  if (xl_makedbase_txtbkgz_createptr(ptrfile, count) != 0) return -23;
  if (given(versionfile) && xl_makedbase_version_createptr(versionfile, count) != 0) return -23;
  // The mode empties an existing data file, matching the zeroed pointer table just made.
  IO_FILE* dat = io_fopen(datfile, "w+b", 0);
  if (!dat) return -21;
  // The compressor is set up once for all texts. The end call is made just when the begin call
  // succeeded.
  bool begun = DeflatingBegin() == 0;
  int rc = begun ? 0 : -21;
  for (size_t i = 1; rc == 0 && i < lines.size(); i++) {
    std::string body = body_of(title, lines[i]);
    if (body.find_first_not_of(" \t") == std::string::npos) continue;
    unsigned long idx;
    std::string name;
    if (!parse_index_name(body, &idx, &name) || idx > XL_STORE_INDEX_MAX) {
      rc = -18;
      break;
    }
    // The fifth field is the text's valid-from day (hexadecimal).
    unsigned from = 0;
    // In "1A 0 0 3 2F10 # X" the day is 0x2F10. A missing field gives 0, which is not the open
    // value, so the text's day limits are still read.
    if (sscanf(body.c_str(), "%*x %*d %*d %*d %x", &from) != 1) from = 0;
    std::string text = std::string(textdir ? textdir : "") + name;
    bkz_8 rec;
    if (io_stat(text.c_str()) != 0 ||
        xl_makedbase_txtbkgz_adddat(text.c_str(), nullptr, tmpdir, &rec, dat, from, versionfile,
                                    nullptr, (long)idx) != 0) {
      rc = -21;
      break;
    }
    // The text is already on disk here, so an interrupted build can leave a text without a record
    // but not a record without its text.
    if (xl_makedbase_txtbkgz_addptr(ptrfile, &rec, (long)idx) != 0) rc = -23;
    if (progress) progress((long)i, count);
  }
  if (begun) DeflatingEnd();
  // A late write error can surface at closing; it is reported unless an earlier error is already
  // held.
  if (io_fclose(dat) != 0 && rc == 0) rc = -23;
  return rc;
}

int xl_makedbase_fileappend(const char* dest, const char* src) {
  // The source is checked before the destination is opened, because the append mode would create
  // an empty destination.
  IO_FILE* in = given(src) && io_stat(src) == 0 ? io_fopen(src, "rb", 0) : nullptr;
  if (!in) return -21;
  IO_FILE* out = given(dest) ? io_fopen(dest, "ab+", 0) : nullptr;
  if (!out) {
    io_fclose(in);
    return -21;
  }
  // The destination's former length; -1 until known. It is where the file is cut back to after an
  // error.
  long len = -1;
  int rc = io_fseek(out, 0, SEEK_END) == 0 && (len = io_ftell(out)) >= 0 ? 0 : -23;
  std::vector<char> block(32000);
  while (rc == 0) {
    size_t n = io_fread(block.data(), 1, block.size(), in);
    if (n > 0 && io_fwrite(block.data(), 1, n, out) != n) rc = -23;
    // A short read means the end of the source or an error, and io_ferror tells which. An empty
    // source ends here with nothing appended.
    if (n < block.size()) {
      if (rc == 0 && io_ferror(in)) rc = -22;
      break;
    }
  }
  if (rc == 0 && !synced(out)) rc = -23;
  if (rc != 0 && len >= 0) cut_back(out, len);
  io_fclose(in);
  if (io_fclose(out) != 0 && rc == 0) rc = -23;
  return rc;
}

int xl_makedbase_copytxt(const char* src, const char* dest) {
  std::string text;
  if (!slurp(src, &text)) return -21;
  std::string out;
  // Each line carries its own line end, so the copy is byte for byte the same as the source.
  for (const Line& l : lines_of(text)) out.append(text, l.offset, l.length);
  return io_atomic_write(dest, out.data(), (unsigned long)out.size()) == 0 ? 0 : -23;
}

// ---------------------------------------------------------------------------
// The earlier store generation
// ---------------------------------------------------------------------------
int xl_makedbase_txtbk_adddat(const char* textfile, const char* tmpdir, bkz_9* rec, IO_FILE* dat) {
  // Here each text is a block of its own, followed by a compressed table with a single entry. The
  // record names both by offset, packed length and expanded length.
  if (!rec || !dat || !given(textfile)) return -1;
  memset(rec, 0, sizeof *rec);
  long size = io_filesize(textfile);
  // An expanded length of 0 reads as a damaged record.
  if (size <= 0 || (unsigned long)size > 0xFFFFFFFFUL) return -1;
  if (io_fseek(dat, 0, SEEK_END) != 0) return -1;
  long start = io_ftell(dat);
  if (start < 0 || (unsigned long)start > 0xFFFFFFFFUL) return -1;

  IO_FILE* in = io_fopen(textfile, "rb", 0);
  long nin = 0, nout = 0;
  bool ok = in && Deflating(in, dat, &nin, &nout, 9, xlkeys::kOneByteKey, 0) == 0 && nin == size;
  if (in) io_fclose(in);
  // The compressor leaves the file position behind the block, which is where the table starts.
  long table_at = ok ? io_ftell(dat) : -1;
  ok = ok && table_at >= 0 && (unsigned long)table_at <= 0xFFFFFFFFUL;
  if (ok) {
    rec->block.offset = (uint32_t)start;
    rec->block.packed = (uint32_t)nout;
    rec->block.expanded = (uint32_t)nin;
    rec->block.slot = XL_BKZ_SLOT_ALONE;
    rec->table_offset = (uint32_t)table_at;
    // The one entry: the whole block is the text.
    std::string table;
    // The entry says where the text lies in the expanded block: from 0, over its full length. The
    // rest is zeros up to the entry size.
    put32(&table, 0);
    put32(&table, (unsigned long)nin);
    table.append(XL_BKZ9_ENTRY - 8, '\0');
    // Starts at zero so that it ends up as the expanded size of the table alone, without the text.
    uint32_t total = 0;
    ok = compress_stream(tmpdir ? tmpdir : "", table, dat, &rec->table_packed, &total);
    rec->table_expanded = total;
  }
  ok = ok && synced(dat);
  if (!ok) {
    cut_back(dat, start);
    memset(rec, 0, sizeof *rec);
    return -1;
  }
  return 0;
}

int xl_makedbase_txtbk_addptr(const char* ptrfile, const bkz_9* rec, long index) {
  if (!given(ptrfile) || !rec || index < 0 || index > XL_STORE_INDEX_MAX) return -1;
  unsigned char b[XL_BKZ9_SIZE];
  xl_bkz9_encode(rec, b);
  return put_record(ptrfile, index * XL_BKZ9_SIZE, b, sizeof b);
}

// Stores just the block part of the record, in another record size; the table's position is not
// kept in this form.
int xl_makedbase_txtbk_addptr13(const char* ptrfile, const bkz_9* rec, long index) {
  if (!given(ptrfile) || !rec || index < 0 || index > XL_STORE_INDEX_MAX) return -1;
  unsigned char b[XL_BKZ10_SIZE];
  xl_bkz10_encode(&rec->block, b);
  return put_record(ptrfile, index * XL_BKZ10_SIZE, b, sizeof b);
}

int xl_makedbase_txtbk_createptr13(const char* ptrfile, long n) {
  if (!given(ptrfile) || n < 0 || n > XL_STORE_INDEX_MAX) return -1;
  std::string zeros((size_t)(n + 1) * XL_BKZ10_SIZE, '\0');
  return io_atomic_write(ptrfile, zeros.data(), (unsigned long)zeros.size()) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------
// A title text in the order of its 20-byte records
// ---------------------------------------------------------------------------
namespace {

const int kTitleType20 = 135;     // the first database type of 20-byte records
const int kTitleBlockLines = 16;  // lines of one block of a compressed title text
// Fields of a 20-byte title record that the rewrite sets (engine/xl_records.h
// decodes the whole record).
const size_t kRec20LineNo = 1;    // i32 line number in its title file
const size_t kRec20Offset = 5;    // i32 offset of the line's block
const size_t kRec20Length = 9;    // u16 packed length of the block
// Expanded size of one block that is taken as damage rather than memory.
const unsigned long kBlockBound = (unsigned long)kTitleBlockLines * 65536UL;

// The lines of an expanded block, each with its line end.
std::vector<std::string> block_lines(const char* data, unsigned long len) {
  std::vector<std::string> out;
  // Works on a copy and returns copies, so the caller may free the expanded buffer at once.
  std::string text(data, len);
  for (const Line& l : lines_of(text)) out.push_back(text.substr(l.offset, l.length));
  return out;
}

// Packs one block of lines at the position of `out`; its packed length.
bool pack_block(const std::string& lines, IO_FILE* out, long* packed) {
  // The compressor reads from a file, so the lines pass through an unnamed temporary one. The
  // output ends up positioned behind the packed block.
  IO_FILE* tmp = io_tmpfile();
  if (!tmp) return false;
  long nin = 0;
  bool ok = io_fwrite(lines.data(), 1, (unsigned)lines.size(), tmp) == lines.size() &&
            io_fflush(tmp) == 0 && io_fseek(tmp, 0, SEEK_SET) == 0 &&
            Deflating(tmp, out, &nin, packed, 9, 0, 0) == 0 && nin == (long)lines.size();
  io_fclose(tmp);
  return ok;
}

}  // namespace

int xl_makedbase_cimmut_reorder20(const char* titlefile, const char* recordfile, int fileno,
                                  const char* newtitle, const char* newrecords) {
  // Collects the title lines in record order, packs them anew in blocks of 16, and points the
  // records at their new places. Records of other title files pass through unchanged.
  if (!given(newtitle) || !given(newrecords)) return -21;
  std::string title, records;
  bool missing = false;
  if (!slurp(titlefile, &title, &missing)) return missing ? -21 : -22;
  if (!slurp(recordfile, &records, &missing)) return missing ? -21 : -22;
  const size_t head = (size_t)xl_xlst_headsize(kTitleType20);
  const size_t size = (size_t)xl_xlst_recsize(kTitleType20);
  // The records must fill the file exactly; a remainder means a torn file or another record size.
  if (records.size() < head || (records.size() - head) % size != 0) return -11;
  const size_t count = (records.size() - head) / size;

  // The blocks follow the header line: a title text without one is not one.
  size_t nl = title.find('\n');
  if (nl == std::string::npos) return -11;
  // The header line stands uncompressed in front of the blocks and is copied as it is.
  std::string header = title.substr(0, nl + 1);
  // Expanded blocks by offset and packed length: each record is read by its
  // own fields, as the engine reads it.
  std::map<std::pair<long, unsigned>, std::vector<std::string>> blocks;
  // Runs in step with `lines`: lines[k] is the text of record mine[k], and k becomes its new line
  // number.
  std::vector<size_t> mine;                          // records of the title file
  std::vector<const std::string*> lines;             // their lines, in record order
  try {
    for (size_t i = 0; i < count; i++) {
      xlststru r;
      xl_xlst_decode((const unsigned char*)records.data() + head + i * size, kTitleType20, (long)i,
                     &r);
      if (r.fileno != fileno) continue;
      if (r.offset < 0 || r.lineno < 0 || (unsigned long)r.offset + r.length > title.size())
        return -11;
      auto key = std::make_pair(r.offset, r.length);
      auto it = blocks.find(key);
      if (it == blocks.end()) {
        char* out = nullptr;
        unsigned long outlen = 0;
        int z = InflatingMem(title.data() + r.offset, r.length, 0, kBlockBound, &out, &outlen);
        if (z == XL_INFLATE_NOMEM) return -17;
        if (z != XL_INFLATE_OK) return -11;
        std::vector<std::string> bl = block_lines(out, outlen);
        io_free(out);
        it = blocks.emplace(key, std::move(bl)).first;
      }
      size_t at = (size_t)(r.lineno % kTitleBlockLines);
      if (at >= it->second.size()) return -11;
      mine.push_back(i);
      lines.push_back(&it->second[at]);  // map nodes stay where they are
    }
  } catch (const std::bad_alloc&) {
    return -17;
  }

  IO_ATOMIC a;
  if (io_atomic_begin(&a, newtitle) != 0) return -23;
  a.quiet = 1;
  int rc = io_fwrite(header.data(), 1, (unsigned)header.size(), a.f) == header.size() ? 0 : -23;
  // 35 lines make blocks of 16, 16 and 3. Blocks start at multiples of 16, so the new number k
  // modulo 16 is again the line's place in its block.
  for (size_t b = 0; rc == 0 && b < lines.size(); b += kTitleBlockLines) {
    std::string text;
    for (size_t k = b; k < lines.size() && k < b + kTitleBlockLines; k++) {
      text += *lines[k];
      if (text.back() != '\n') text += "\r\n";  // the last line of a block may lack one
    }
    // Taken before packing, since it is the block's start that the records need.
    long at = io_ftell(a.f), packed = 0;
    if (at < 0 || at > 0x7FFFFFFFL || !pack_block(text, a.f, &packed)) {
      rc = -23;
    } else if (packed > 0xFFFF) {
      // The record has 16 bits for the packed length, so a larger block cannot be described.
      rc = -11;
    } else {
      for (size_t k = b; k < lines.size() && k < b + kTitleBlockLines; k++) {
        // Patches three fields in the copy in memory; the rest of the record, which this function
        // does not interpret, stays as read.
        unsigned char* r = (unsigned char*)&records[head + mine[k] * size];
        xl_put_le32(r + kRec20LineNo, (uint32_t)k);
        xl_put_le32(r + kRec20Offset, (uint32_t)at);
        xl_put_le16(r + kRec20Length, (uint16_t)packed);
      }
    }
  }
  if (rc != 0) {
    io_atomic_cancel(&a);
    return rc;
  }
  // The title text takes its name first. If the records then fail, it is removed again.
  if (io_atomic_commit(&a) != 0) return -23;
  if (io_atomic_write_quiet(newrecords, records.data(), (unsigned long)records.size()) != 0) {
    io_remove(newtitle);  // a title text without its records is no pair
    return -23;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Picture store
// ---------------------------------------------------------------------------
int xl_makedbase_pict_add(const char* ptrfile, const char* datfile, const char* picture,
                          const char* name) {
  std::string stored = lower_picture_name(name);
  if (stored.empty()) return -21;
  IO_FILE* in = given(picture) && io_stat(picture) == 0 ? io_fopen(picture, "rb", 0) : nullptr;
  if (!in) return -21;
  // The records as they are: the new one is added by replacing the whole
  // file, so that a record is never torn and the records after it never
  // shift. The picture goes past the data file's end, where no record
  // points until the new pointer file takes its name.
  std::string records;
  bool missing = false;
  if (!slurp(ptrfile, &records, &missing) && !missing) {
    io_fclose(in);
    return -22;
  }
  IO_FILE* dat = io_fopen(datfile, "ab+", 0);
  if (!dat) {
    io_fclose(in);
    return -21;
  }
  int rc = 0;
  // Stays -1 until the end has been found, which tells cut_back that there is nothing to cut.
  long datlen = -1;
  if (io_fseek(dat, 0, SEEK_END) != 0 || (datlen = io_ftell(dat)) < 0) rc = -25;
  long nin = 0, nout = 0;
  if (rc == 0 && Deflating(in, dat, &nin, &nout, 9, 0, 0) != 0) rc = -23;
  if (rc == 0) {
    unsigned char r[XL_PICTPTR_SIZE];
    memset(r, 0, sizeof r);
    xl_put_le32(r, (unsigned long)datlen);
    xl_put_le32(r + 4, (unsigned long)nout);
    xl_put_le32(r + 8, (unsigned long)nin);
    // A name of up to 12 characters sits in the record. A longer one, such as "melleklet0001.bml"
    // with 17, is replaced there by ":)" and follows the record as a line, so record positions
    // cannot be computed from a fixed size.
    bool longname = stored.size() > 12;
    memcpy(r + 12, longname ? ":)" : stored.c_str(), longname ? 2 : stored.size());
    records.append((const char*)r, sizeof r);
    if (longname) records += stored + "\r\n";
    // The picture must be on disk before the pointer file that names it is replaced.
    if (!synced(dat) || io_atomic_write(ptrfile, records.data(), (unsigned long)records.size()) != 0)
      rc = -23;
  }
  // The pointer file was not replaced, so cutting the data file restores the store.
  if (rc != 0) cut_back(dat, datlen);
  io_fclose(in);
  if (io_fclose(dat) != 0 && rc == 0) rc = -24;
  return rc;
}

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------
int xl_makedbase_readall(const char* path, char** data, long* len) {
  *data = nullptr;
  *len = 0;
  std::string s;
  bool missing = false;
  if (!slurp(path, &s, &missing)) return missing ? -21 : -22;
  // The buffer belongs to the caller. One zero byte is added behind the data and not counted in
  // *len, so the content can be used as a string and an empty file still gives a valid buffer.
  char* p = (char*)io_malloc(s.size() + 1);
  if (!p) return -17;
  memcpy(p, s.data(), s.size());
  p[s.size()] = 0;
  *data = p;
  *len = (long)s.size();
  return 0;
}

// The directory is put directly in front of the name, so it must end with its separator. `out`
// needs room for IO_NAMELEN characters.
int xl_makedbase_tmpfile(const char* dir, const char* ext, char* out) {
  char name[IO_NAMELEN + 1];
  if (io_uniquenam(dir ? dir : "", name, ext ? ext : "$$$") != 0) return -14;
  int n = snprintf(out, IO_NAMELEN, "%s%s", dir ? dir : "", name);
  // A path too long for the caller's buffer is a failure, not a cut-off name; the full path is
  // built in a larger buffer so that no file stays behind under it.
  if (n < 0 || n >= IO_NAMELEN) {
    char full[2 * IO_NAMELEN + 2];
    snprintf(full, sizeof full, "%s%s", dir ? dir : "", name);
    io_remove(full);
    return -14;
  }
  return 0;
}
