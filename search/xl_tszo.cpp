// Search side: the subject-keyword list reader (see xl_tszo.h). Offsets read
// from ".ptr" are checked against the size of ".lst" before any read; a
// line is read at most XL_TSZO_READMAX bytes and always ends with a zero.
// Relies on the platform layer's streams and memory and on the list key.
#include "search/xl_tszo.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_state.h"
#include "search/xl_tszo_key.h"

namespace {

// The open list: both streams and linebuf are set together by xl_tszo_begin and dropped together
// by release. linebuf holds the decoded text of line curline (-1 for none) and is shared by the
// readers, so a pointer into it is good until the next readline of another line.
IO_FILE* lstfile = nullptr;
IO_FILE* ptrfile = nullptr;
long lstsize = 0;
long linecount = 0;
// Sort rank of each byte value, read from ".abc". While haveorder is false, tszoclass_huncmpn
// compares plain byte values instead.
unsigned char order[256];
bool haveorder = false;
char* linebuf = nullptr;
long curline = -1;
int keepopen = 0;

// The caller's array, one byte per line of the list, nonzero for a selected line. It is borrowed,
// not copied or freed, and release leaves it in place.
char* filter = nullptr;
long filterlen = 0;
long cachen = -1, cacheline = -1;  // last filtered number resolved

// Closes whatever part of the list is open, so it also serves to undo a begin that failed halfway.
// The filter, its cache and the lock flag are not changed.
void release() {
  if (lstfile) io_fclose(lstfile);
  if (ptrfile) io_fclose(ptrfile);
  lstfile = ptrfile = nullptr;
  io_free(linebuf);
  linebuf = nullptr;
  lstsize = linecount = 0;
  haveorder = false;
  curline = -1;
}

void setout(char* out, int size) {
  if (out && size > 0) out[0] = 0;
}

// Copies the run of `src` up to a stop character (or the end) into out,
// at most size-1 characters.
void copyrun(char* out, int size, const char* src, const char* stops) {
  if (!out || size <= 0) return;
  int k = 0;
  // The end of src is tested before strchr, because strchr also finds the terminator of stops.
  // With empty stops the copy runs to the end of src or the room of out.
  while (src[k] && !strchr(stops, src[k]) && k < size - 1) {
    out[k] = src[k];
    k++;
  }
  out[k] = 0;
}

// Reads and decodes line `line` into linebuf; 0, or -1 with no current line.
int readline(long line) {
  if (!lstfile || !ptrfile || !linebuf || line < 0 || line >= linecount) return -1;
  // Consecutive questions about the same line are answered from linebuf without touching the
  // files.
  if (line == curline) return 0;
  // Marked invalid before the buffer is overwritten, so a failed read cannot leave half a line
  // that a later call would accept as current.
  curline = -1;
  unsigned char p[4];
  if (io_fseek(ptrfile, line * 4, SEEK_SET) != 0 || io_fread(p, 1, 4, ptrfile) != 4) return -1;
  unsigned long off = xl_le32(p);
  if ((long)off >= lstsize) return -1;
  long n = lstsize - (long)off;
  if (n > XL_TSZO_READMAX) n = XL_TSZO_READMAX;
  if (io_fseek(lstfile, (long)off, SEEK_SET) != 0 ||
      io_fread(linebuf, 1, (unsigned)n, lstfile) != (unsigned)n)
    return -1;
  long i = 0;
  for (; i < n; i++) {
    unsigned char c = (unsigned char)linebuf[i];
    // The CR is looked for in the stored byte, before decoding, and is itself kept undecoded.
    // Bytes after it belong to the next line and are not needed.
    if (c == 0x0D) break;
    linebuf[i] = (char)xlkeys::tszo_byte(c);
  }
  // For a line of two characters, i stops at 2, moves to 3 past the CR, and the zero goes there.
  // Without a CR the zero goes to index n, so linebuf needs at least XL_TSZO_READMAX + 1 bytes.
  if (i < n) i++;  // keep the CR
  linebuf[i] = 0;
  curline = line;
  return 0;
}

// Start of the value of field NAME in the current line, or null. The name
// must be followed (after blanks) by ':' so that a child reference naming
// the same document is not taken for the field.
const char* findfield(const char* name) {
  char up[XL_TSZO_VALUEMAX + 1];
  int k = 0;
  // The name is raised to upper case but the line is not, so a field is found just when the list
  // spells it in capitals.
  for (; name[k] && k < XL_TSZO_VALUEMAX; k++) up[k] = (char)toupper((unsigned char)name[k]);
  up[k] = 0;
  if (!k) return nullptr;
  for (const char* p = strstr(linebuf, up); p; p = strstr(p + 1, up)) {
    const char* q = p + k;
    while (*q == ' ') q++;
    if (*q == ':') {
      q++;
      if (*q == ' ') q++;
      return q;
    }
  }
  return nullptr;
}

}  // namespace

int xl_tszo_fieldvalue(long line, const char* name, char* value) {
  // value must have room for XL_TSZO_VALUEMAX + 1 bytes. It is emptied first, so a missing field
  // or unreadable line gives an empty text together with -1.
  if (value) value[0] = 0;
  if (!name || !value || readline(line) != 0) return -1;
  const char* v = findfield(name);
  if (!v) return -1;
  copyrun(value, XL_TSZO_VALUEMAX + 1, v, "#\r");
  return 0;
}

int xl_tszo_begin(char* dir, char* name) {
  // Under the lock the call succeeds at once and dir and name are ignored, so whatever list was
  // open stays current.
  if (keepopen) return 0;
  release();
  if (!dir || !name) return -1;
  char path[XL_PATHMAX + 8];
  char stem[XL_PATHMAX + 1];
  // The 4 bytes held back are for the extensions added below, such as ".abc".
  if (strlen(dir) + strlen(name) > XL_PATHMAX - 4) return -1;
  snprintf(stem, sizeof stem, "%s%s", dir, name);
  snprintf(path, sizeof path, "%s.abc", stem);
  IO_FILE* abc = io_stat(path) == 0 ? io_fopen(path, "rb", 0) : nullptr;
  // The order table must be complete. Later steps depend on ok, so after a failure nothing more is
  // opened, linebuf stays null and the common exit releases what was opened.
  bool ok = abc && io_fread(order, 1, 256, abc) == 256;
  if (abc) io_fclose(abc);
  snprintf(path, sizeof path, "%s.lst", stem);
  if (ok) lstfile = io_stat(path) == 0 ? io_fopen(path, "rb", 0) : nullptr;
  snprintf(path, sizeof path, "%s.ptr", stem);
  if (ok && lstfile) ptrfile = io_stat(path) == 0 ? io_fopen(path, "rb", 0) : nullptr;
  if (ok && ptrfile) linebuf = (char*)io_malloc(XL_TSZO_LINEBUF);
  if (linebuf) {
    lstsize = io_filelen(lstfile);
    long ps = io_filelen(ptrfile);
    // An incomplete entry at the end is dropped: a ".ptr" of 10 bytes gives 2 lines.
    linecount = ps > 0 ? ps / 4 : 0;
    ok = lstsize >= 0 && ps >= 0;
  }
  if (!ok || !linebuf) {
    release();
    return -1;
  }
  haveorder = true;
  return 0;
}

int xl_tszo_end() {
  // Under the lock the files stay open. xl_tszo_unlock does not close them either, so another
  // xl_tszo_end has to follow it.
  if (!keepopen) release();
  return 0;
}

int xl_tszo_isopen() { return lstfile && ptrfile && linebuf ? 1 : 0; }

int xl_tszo_lock() {
  // The lock does not nest: a second call gets -1, and a single unlock ends it.
  if (keepopen) return -1;
  keepopen = 1;
  return 0;
}

int xl_tszo_unlock() {
  keepopen = 0;
  return 0;
}

// Works from the size of the ".ptr" file alone, so it needs no open list and leaves the current
// one as it is.
long xl_tszo_numall(char* dir, char* name) {
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s%s.ptr", dir ? dir : "", name ? name : "");
  long n = io_filesize(path);
  return n < 0 ? -1 : n / 4;
}

int xl_tszo_inite(char* array, long length) {
  if (!array || length < 0) return -1;
  // The array must outlive its use here. After changing its contents, call this again: the cached
  // pair would otherwise still answer for the old selection.
  filter = array;
  filterlen = length;
  cachen = cacheline = -1;
  return 0;
}

long xl_tszo_num() {
  long n = 0;
  for (long i = 0; filter && i < filterlen; i++)
    if (filter[i]) n++;
  return n;
}

long xl_tszo_get_in_all(long n) {
  if (!filter || n < 0) return -1;
  long count = 0, i = 0;
  if (cachen >= 0 && n >= cachen) {
    if (n == cachen) return cacheline;
    count = cachen + 1;
    i = cacheline + 1;
  }
  for (; i < filterlen; i++) {
    if (!filter[i]) continue;
    if (count == n) {
      cachen = n;
      cacheline = i;
      return i;
    }
    count++;
  }
  return -1;
}

int xl_tszo_getglobal(long line, char* out, int size) {
  if (readline(line) != 0) {
    setout(out, size);
    return -1;
  }
  // The keyword is the part of the line before the first "#" or the CR.
  copyrun(out, size, linebuf, "#\r");
  return 0;
}

// A number outside the selection becomes line -1, which readline refuses, so out is emptied and
// the result is -1.
int xl_tszo_get(long n, char* out, int size) { return xl_tszo_getglobal(xl_tszo_get_in_all(n), out, size); }

int xl_tszo_numchild(long n) {
  if (readline(xl_tszo_get_in_all(n)) != 0) return -1;
  int c = 0;
  // In "A#f1,p1|c1#f2" this counts 2. xl_tszo_getkerhiv takes the text after a "#", so its entry 0
  // is f1 with place p1, while xl_tszo_getchild takes the text after a "|", so its entry 0 is c1.
  for (const char* p = linebuf; *p; p++)
    if (*p == '#') c++;
  return c;
}

int xl_tszo_getchild(long n, int k, char* out, int size) {
  setout(out, size);
  if (k < 0 || readline(xl_tszo_get_in_all(n)) != 0) return -1;
  const char* p = linebuf;
  for (int i = 0; i <= k; i++) {
    p = strchr(p, '|');
    if (!p) return -1;
    p++;
  }
  copyrun(out, size, p, "#\r");
  return 0;
}

int xl_tszo_getkerhiv(long n, int k, char* file, char* place) {
  // file needs XL_TSZO_REFMAX + 1 bytes, and so does place when given. place is written just when
  // the reference has a comma, so the caller should set it beforehand.
  setout(file, 1);
  if (!file || k < 0 || readline(xl_tszo_get_in_all(n)) != 0) return -1;
  const char* p = linebuf;
  for (int i = 0; i <= k; i++) {
    p = strchr(p, '#');
    if (!p) return -1;
    p++;
  }
  char ref[XL_TSZO_VALUEMAX + 1];
  copyrun(ref, sizeof ref, p, "|#\r");
  char* comma = strchr(ref, ',');
  if (comma) *comma = 0;
  copyrun(file, XL_TSZO_REFMAX + 1, ref, "");
  if (comma && place) {
    const char* q = comma + 1;
    while (*q && isspace((unsigned char)*q)) q++;
    // "%s" after the comma: the place ends at white space.
    copyrun(place, XL_TSZO_REFMAX + 1, q, " \t\r\n\v\f");
  }
  return 0;
}

int xl_tszo_getpara(long line, int k, char* name, char* out, int size) {
  setout(out, size);
  char value[XL_TSZO_VALUEMAX + 1];
  // line is a number in the whole list, not among the selected lines. Values shorter than 3
  // characters count as having no parts.
  if (k < 0 || xl_tszo_fieldvalue(line, name, value) != 0 || strlen(value) < 3) return -1;
  const char* p = value;
  // Skips k semicolons: for the value "aa;bb;cc", k = 1 gives "bb" and k = 3 fails.
  for (int i = 0; i < k; i++) {
    p = strchr(p, ';');
    if (!p) return -1;
    p++;
  }
  copyrun(out, size, p, ";");
  return 0;
}

// Compares at most n ranked characters; bytes of rank 0 are skipped and do not count towards n. A
// text that ends first sorts first, and n = 2 makes "abc" and "ab" equal, which the prefix search
// relies on. Callers should use just the sign of the result.
int tszoclass_huncmpn(const char* a, const char* b, int n) {
  if (!a) a = "";
  if (!b) b = "";
  auto rank = [](unsigned char c) -> int { return haveorder ? order[c] : c; };
  int ta = 0, tb = 0;
  while (ta < n || tb < n) {
    while (*a && !rank((unsigned char)*a)) a++;
    while (*b && !rank((unsigned char)*b)) b++;
    bool ea = ta >= n || !*a, eb = tb >= n || !*b;
    if (ea && eb) return 0;
    if (ea) return -1;
    if (eb) return 1;
    int d = rank((unsigned char)*a) - rank((unsigned char)*b);
    if (d) return d;
    a++, b++, ta++, tb++;
  }
  return 0;
}

long xl_tszo_getstr(char* text, long least) {
  if (!text) return -1;
  int n = (int)strnlen(text, XL_TSZO_LINEBUF);
  char* kw = (char*)io_malloc(XL_TSZO_LINEBUF);
  if (!kw) return -1;
  long lo = 0, hi = xl_tszo_num();
  long count = hi;
  // Finds the first selected keyword not below text, which requires the selected lines to be in
  // the order of tszoclass_huncmpn. With alma, birs, citrom, dinnye and "ci" in plain byte order,
  // mid 2 matches and sets hi to 2, mid 1 is smaller and sets lo to 2, so entry 2 is checked.
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    xl_tszo_get(mid, kw, XL_TSZO_LINEBUF);
    if (tszoclass_huncmpn(kw, text, n) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  long found = -1;
  if (lo < count) {
    xl_tszo_get(lo, kw, XL_TSZO_LINEBUF);
    if (tszoclass_huncmpn(kw, text, n) == 0) found = lo;
  }
  io_free(kw);
  return found < least ? -1 : found;
}

int xl_tszo_get_allstr_tofile(char* path, int width) {
  if (!path || width <= 0) return -1;
  char* rec = (char*)io_malloc((size_t)width);
  if (!rec) return -1;
  IO_FILE* f = io_fopen(path, io_stat(path) == 0 ? "r+b" : "w+b", 0);
  int result = f ? 0 : -1;
  for (long i = 0; f && result == 0 && i < filterlen; i++) {
    if (!filter[i]) continue;
    // Cleared per record so that a short keyword is padded with zeros and not with the tail of the
    // one before. Records have a fixed size: with width 20 the third selected keyword starts at
    // byte 40, cut to 19 characters if longer.
    memset(rec, 0, (size_t)width);
    if (xl_tszo_getglobal(i, rec, width) != 0 || io_fwrite(rec, (unsigned)width, 1, f) != 1) result = -1;
  }
  // The close is checked too, because buffered output may fail only when it is flushed.
  if (f && io_fclose(f) != 0) result = -1;
  io_free(rec);
  return result;
}
