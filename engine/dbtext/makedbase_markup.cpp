// Markup utilities of the online update (see makedbase_markup.h): field
// removal, wildcard search and replace, alignment readers and the markup
// optimiser with its batch driver. Fields are "@<code><argument>~" and nest;
// a line feed ends a field that is not closed. The batch driver takes paths
// in the engine's DOS form (engine/platform/xl_io.h converts them).
#include "engine/dbtext/makedbase_markup.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"

namespace {

// Index just past the field that opens at s[start]: past its matching "~",
// past a line feed that ends it early, or at the terminator.
template <typename C>
size_t skip_field(const C* s, size_t start) {
  // Only the closing mark that brings depth back to 0 ends the field, while a line feed ends it at
  // any depth. From index 0, "@a@b~~x" gives 6, the index of x.
  int depth = 1;
  size_t i = start + 1;
  for (; s[i]; i++) {
    if (s[i] == C('@')) {
      depth++;
    } else if (s[i] == C('~')) {
      if (--depth == 0) return i + 1;
    } else if (s[i] == C('\n')) {
      return i + 1;
    }
  }
  return i;
}

template <typename C>
void kill_all(C* s) {
  if (!s) return;
  // The write index never passes the read index, so the text is closed up in place. A line feed
  // that ended an unclosed field is removed with it.
  size_t o = 0;
  for (size_t i = 0; s[i];) {
    if (s[i] == C('@')) {
      i = skip_field(s, i);
    } else {
      s[o++] = s[i++];
    }
  }
  s[o] = 0;
}

const int kMaxCaptures = 8;

// Match of pattern at text[0]: the captures of its "?" places.
bool match_at(const char* text, const char* pattern, char* caps, int* ncap) {
  *ncap = 0;
  for (size_t k = 0; pattern[k]; k++) {
    // Tested ahead of the "?" case, so a "?" needs a real character and the end of the text never
    // matches.
    if (!text[k]) return false;
    if (pattern[k] == '?') {
      if (*ncap < kMaxCaptures) caps[(*ncap)++] = text[k];
    } else if (pattern[k] != text[k]) {
      return false;
    }
  }
  return true;
}

char* search_from(char* text, size_t from, const char* pattern, char* caps,
                  int* ncap) {
  size_t n = strlen(text);
  for (size_t i = from; i < n; i++)
    if (match_at(text + i, pattern, caps, ncap)) return text + i;
  return nullptr;
}

int read_int(const char* s) { return atoi(s); }

// The value after "@M" codes: shared scan of the alignment readers. stop1 and
// stop2 end the scan (they count as found), reset sets the value back to -1.
int last_align(const char* s, const char* stops, char reset, bool reset_stops,
               bool need_stop) {
  int value = -1;
  bool found = false;
  for (size_t i = 0; s && s[i]; i++) {
    // Skipping an "@" at the very end keeps c non-zero. strchr would otherwise find the terminator
    // of stops, and a reset of 0 would match instead of meaning no reset.
    if (s[i] != '@' || !s[i + 1]) continue;
    char c = s[i + 1];
    if (strchr(stops, c)) {
      found = true;
      break;
    }
    if (c == reset) {
      value = -1;
      if (reset_stops) break;
    } else if (c == 'M') {
      value = read_int(s + i + 2);
    }
  }
  return need_stop && !found ? -1 : value;
}

// Bounded output buffer of the optimiser.
struct Out {
  char* buf;
  size_t limit, pos = 0;
  bool overflow = false;
  Out(char* b, size_t l) : buf(b), limit(l) { buf[0] = 0; }
  void put(const char* s, size_t n) {
    // The strict bound leaves room for the terminator: with a limit of 10 and 5 bytes written, 4
    // more fit and 5 do not. Once set, overflow refuses everything after it, so no later short
    // piece can follow a gap.
    if (overflow || pos + n >= limit) {
      overflow = true;
      return;
    }
    memcpy(buf + pos, s, n);
    pos += n;
    buf[pos] = 0;
  }
  void puts(const char* s) { put(s, strlen(s)); }
  void printf_int(const char* fmt, long a, long b = 0, long c = 0) {
    char tmp[96];
    int n = snprintf(tmp, sizeof tmp, fmt, a, b, c);
    if (n > 0) put(tmp, (size_t)n < sizeof tmp ? (size_t)n : sizeof tmp - 1);
  }
};

// Held-back layout fields, written in this order before the next content.
const char kLayoutCodes[] = "Gltabi";

// Slots follow the positions in kLayoutCodes. pending and value hold what was read but not yet
// written; written and last hold what the output already carries, across cell borders too.
struct Layout {
  bool pending[6] = {};
  long value[6] = {};
  bool written[6] = {};
  long last[6] = {};
};

int layout_index(char c) {
  const char* p = strchr(kLayoutCodes, c);
  return c && p ? (int)(p - kLayoutCodes) : -1;
}

bool parse3(const char* arg, long* a, long* b, long* c) {
  int x, y, z;
  if (sscanf(arg, "%d,%d,%d", &x, &y, &z) != 3) return false;
  *a = x;
  *b = y;
  *c = z;
  return true;
}

// The text is cleaned in work, taken apart cell by cell, rebuilt in outbuf and copied back only on
// success; a failure leaves a non-null text empty and returns -1. The caller's buffer must hold
// limit bytes, since the result may be longer than the input. With konv set, "@S" fields stay and
// the codes 0, 1 and 2 are copied unchanged.
int optimize(char* text, size_t limit, bool konv) {
  if (!text) return -1;
  if (strlen(text) >= limit) {
    text[0] = 0;
    return -1;
  }
  // Three work buffers of the limit, kept for the next paragraph: a text
  // runs every paragraph through here, and buffers this size cost more to
  // get than the work done in them. One set per limit.
  static std::vector<char> buffers[2][3];
  // The buffers are static, so two calls with the same konv value must not overlap.
  std::vector<char>* set = buffers[konv ? 1 : 0];
  try {
    for (int k = 0; k < 3; k++) set[k].resize(limit);
  } catch (const std::bad_alloc&) {
    text[0] = 0;
    return -1;
  }
  char* work = set[0].data();
  char* cell = set[1].data();
  char* outbuf = set[2].data();
  strcpy(work, text);
  static const char* const kRemove[] = {"@#H", "@H", "@f", "@A0", "@#A",
                                        "@F1", "@F2", "@*"};
  for (const char* prefix : kRemove) xl_makedbase_killbori(work, prefix);
  if (!konv) xl_makedbase_killbori(work, "@S");
  for (char* p = work; (p = strstr(p, "@i3")) != nullptr; p++)
    if ((p[3] == '4' || p[3] == '5') && p[4] == '~') p[3] = '6';

  // The loop below drops every "@M" field, so the alignments are taken from work here and written
  // back from these values.
  int paraalign = xl_makedbase_kiveszparaigazit(work);
  int defalign = xl_makedbase_kiveszcelladefigazit(work);
  // The "@A0" fields are already gone, so only another "@A" field selects 2.
  if (defalign == -1) defalign = strstr(work, "@A") ? 2 : 3;

  Out out(outbuf, limit);
  Layout lay;
  bool failed = false;
  char* next = work;
  while (next && !failed) {
    next = xl_makedbase_kiveszcella(next, cell);
    int cellalign = xl_makedbase_kiveszcellaigazit(cell);
    bool first = true;
    // Runs just before visible content. The cell's own alignment goes out once per cell and only
    // when it differs from the default; then come the held layout fields in the order of
    // kLayoutCodes.
    auto flush = [&]() {
      if (first) {
        if (cellalign != -1 && cellalign != defalign)
          out.printf_int("@M%ld~", cellalign);
        first = false;
      }
      for (int k = 0; k < 6; k++) {
        if (!lay.pending[k]) continue;
        lay.pending[k] = false;
        // "@G5~a@G5~b" becomes "@G5~ab", because the second field repeats the value already
        // written. Of "@G5~@G6~a" only "@G6~a" is left, since the later value replaced the held
        // one.
        if (lay.written[k] && lay.last[k] == lay.value[k]) continue;
        char fmt[8] = {'@', kLayoutCodes[k], '%', 'l', 'd', '~', 0};
        out.printf_int(fmt, lay.value[k]);
        lay.written[k] = true;
        lay.last[k] = lay.value[k];
      }
    };
    for (size_t i = 0; cell[i] && !failed;) {
      char c = cell[i];
      if (c != '@') {
        // Blanks and line ends do not release held fields, so a layout change with no content
        // after it is never written.
        if (c != ' ' && c != '\r' && c != '\n') flush();
        out.put(&cell[i], 1);
        i++;
        continue;
      }
      size_t end = skip_field(cell, i);
      char code = cell[i + 1];
      const char* arg = cell + i + 2;
      int li = layout_index(code);
      long a, b, d;
      if (li >= 0) {
        lay.pending[li] = true;
        lay.value[li] = read_int(arg);
      } else if (code == 'M') {
        // alignment is written again from the readers' values
      } else if (code == '#' && cell[i + 2] == 'Y') {
        flush();
        out.printf_int("@#Y%ld~", read_int(cell + i + 3));
      } else if (!konv && (code == '0' || code == '1')) {
        // Reading and printing the number as hex drops leading zeros and capitals: "@000FF~"
        // becomes "@0ff~".
        char fmt[8] = {'@', code, '%', 'l', 'x', '~', 0};
        out.printf_int(fmt, (long)strtoul(arg, nullptr, 16));
      } else if (!konv && code == '2') {
        // Lower case is applied first so that both spellings of the two dropped intervals are
        // caught. Those are intervals for which xl_makedbase_elteszdate adds no day either.
        std::string f(cell + i, end - i);
        for (char& ch : f) ch = (char)((ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch);
        if (f != "@2fff2fff2~" && f != "@2fff0fff1~") out.put(f.data(), f.size());
      } else if (code == 'm' || code == 'v') {
        // A malformed "@m" or "@v" fails the whole text, while a malformed "@u" further down is
        // copied as it stands.
        if (!parse3(arg, &a, &b, &d)) {
          failed = true;
          break;
        }
        if (code == 'v' && defalign != -1 && defalign != 3)
          out.printf_int("@M%ld~", defalign);
        // The third number is padded to four digits, so "@m1,2,3~" becomes "@m1,2,0003~" and the
        // text can grow.
        out.printf_int(code == 'm' ? "@m%ld,%ld,%04ld~" : "@v%ld,%ld,%04ld~", a, b, d);
      } else if (code == 'u') {
        if (paraalign != -1 && paraalign != 1 && paraalign != 3)
          out.printf_int("@M%ld~", paraalign);
        if (parse3(arg, &a, &b, &d))
          out.printf_int("@u%ld,%ld,%ld~", a, b, d);
        else
          out.put(cell + i, end - i);
      } else {
        out.put(cell + i, end - i);
      }
      i = end;
    }
  }
  int result = failed || out.overflow ? -1 : 0;
  if (result == 0)
    memcpy(text, outbuf, out.pos + 1);
  else
    text[0] = 0;
  return result;
}

const size_t kOptimizeLimit = 64000;
const size_t kOptimizeKonvLimit = 256000;

// --- batch driver -----------------------------------------------------------

std::string unix_path(const std::string& dospath) {
  char buf[IO_NAMELEN + 1];
  return dosptounix(dospath.c_str(), buf);
}

std::string join_path(const char* dir, const std::string& name) {
  std::string p = dir ? dir : "";
  if (!p.empty() && p.back() != '/' && p.back() != '\\') p += '/';
  return unix_path(p + name);
}

// A name from the list must stay inside the source and target directories.
bool plain_name(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != "..";
}

// Writes a file through a temporary name in the same directory, so a failed
// run never leaves a half-written target.
struct AtomicFile {
  std::string path, tmp;
  FILE* f = nullptr;
  // The temporary name is made and created exclusively (never a planted
  // link, never a second run's file).
  explicit AtomicFile(const std::string& p) : path(p), tmp(p + ".XXXXXX") {
    // mkstemp replaces the X letters in tmp, so tmp then holds the real name that commit and the
    // destructor use. When no file can be opened f stays null, which the callers test.
    int fd = mkstemp(&tmp[0]);
    if (fd >= 0 && !(f = fdopen(fd, "wb"))) {
      close(fd);
      remove(tmp.c_str());
    }
  }
  bool commit() {
    if (!f) return false;
    // The data is flushed and synced before the rename, so the target name is not moved onto
    // contents still in memory.
    bool ok = fflush(f) == 0 && fsync(fileno(f)) == 0;
    ok = fclose(f) == 0 && ok;
    f = nullptr;
    if (ok && rename(tmp.c_str(), path.c_str()) == 0) return true;
    remove(tmp.c_str());
    return false;
  }
  ~AtomicFile() {
    if (f) {
      fclose(f);
      remove(tmp.c_str());
    }
  }
};

bool copy_file(const std::string& from, const std::string& to) {
  FILE* in = fopen(from.c_str(), "rb");
  if (!in) return false;
  AtomicFile out(to);
  bool ok = out.f != nullptr;
  char buf[8192];
  size_t n;
  while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
    ok = fwrite(buf, 1, n, out.f) == n;
  ok = ok && !ferror(in);
  fclose(in);
  return ok && out.commit();
}

bool hex4(const char* s, unsigned* v) {
  *v = 0;
  for (int i = 0; i < 4; i++) {
    char c = s[i];
    int d = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    *v = *v * 16 + (unsigned)d;
  }
  return true;
}

bool short_field(const char* s, size_t len) {
  return (len == 4 || len == 5) && s[0] == '@' && s[len - 1] == '~';
}

// 1 keep, 0 drop, -1 a validity field of a bad form.
int keep_line(const char* line) {
  const char* p = strstr(line, "@2");
  if (!p) return 1;
  unsigned from, to;
  if (!hex4(p + 2, &from) || !hex4(p + 6, &to) || p[10] != '~') return -1;
  // "@200640064~" has from and to both 100 and is dropped; equal values from 0xFFF0 up are left to
  // the tests below.
  if (from == to && from < 0xFFF0) return 0;
  const char* rest = p + 11;
  size_t len = strcspn(rest, "\r\n");
  // The line is dropped when the validity field is followed by just one field of four or five
  // characters: "@2006400c8~@G5~" goes. The next test allows four characters ahead of that field,
  // as in "abcd@G5~".
  if (short_field(rest, len)) return 0;
  if (len > 4 && short_field(rest + 4, len - 4)) return 0;
  return 1;
}

void mend_ampersands(char* s) {
  size_t n = strlen(s);
  // Pairs are settled first because the second pass reads the dots they leave: in "&&&" the first
  // pass gives "..&" and the second "...". Each change is one character for one, so the length
  // stays.
  for (size_t i = 0; i + 1 < n; i++)
    if (s[i] == '&' && s[i + 1] == '&') s[i] = s[i + 1] = '.';
  for (size_t i = 0; i < n; i++) {
    if (s[i] != '&') continue;
    bool dot_after = s[i + 1] == '.';
    bool two_dots_before = i >= 2 && s[i - 1] == '.' && s[i - 2] == '.';
    bool dot_at = i >= 1 && s[i - 1] == '.' && s[i + 1] == '@';
    bool tilde_dot = i >= 2 && s[i - 1] == '.' && s[i - 2] == '~';
    if (dot_after || two_dots_before || dot_at || tilde_dot) s[i] = '.';
  }
}

const char kBadLine[] = "optimize.exe hib\xA0s sor:%s %d %s\n";

bool optimize_file(const std::string& name, const char* srcdir,
                   const char* dstdir) {
  FILE* in = fopen(join_path(srcdir, name).c_str(), "rb");
  if (!in) {
    fprintf(stderr, kBadLine, name.c_str(), 0, "");
    return false;
  }
  AtomicFile out(join_path(dstdir, name));
  std::string line;
  // The optimiser may write up to its limit into the text, so work has that full size whatever the
  // line's length.
  std::string work(kOptimizeLimit, '\0');
  char buf[4096];
  int count = 0;
  bool ok = out.f != nullptr;
  while (ok) {
    line.clear();
    bool got = false;
    while (fgets(buf, sizeof buf, in)) {
      got = true;
      line += buf;
      if (!line.empty() && line.back() == '\n') break;
    }
    if (!got) break;
    count++;
    if (line.size() >= kOptimizeLimit) {
      fprintf(stderr, kBadLine, name.c_str(), count, line.c_str());
      ok = false;
      break;
    }
    memcpy(&work[0], line.c_str(), line.size() + 1);
    char* m = strstr(&work[0], "@M1~");
    if (m) m[2] = '3';
    // Starting at -1 lets an optimiser failure and a malformed validity field share the same exit.
    // The message prints line, because the optimiser empties work on failure.
    int keep = -1;
    if (xl_makedbase_optimizebori(&work[0]) == 0) keep = keep_line(work.c_str());
    if (keep < 0) {
      fprintf(stderr, kBadLine, name.c_str(), count, line.c_str());
      ok = false;
      break;
    }
    if (keep == 0) continue;
    mend_ampersands(&work[0]);
    size_t n = strlen(work.c_str());
    ok = fwrite(work.data(), 1, n, out.f) == n;
  }
  ok = ok && !ferror(in);
  fclose(in);
  return ok && out.commit();
}

}  // namespace

void xl_makedbase_killbori(char* text, const char* prefix) {
  if (!text || !prefix || !*prefix) return;
  size_t pos = 0;
  // The search resumes at the same place, so a field that moves up into the gap is removed too.
  // The prefix need only match the field's beginning: "@F1" also removes "@F12~".
  while (char* p = strstr(text + pos, prefix)) {
    size_t start = (size_t)(p - text);
    size_t end = skip_field(text, start);
    memmove(text + start, text + end, strlen(text + end) + 1);
    pos = start;
  }
}

void xl_makedbase_killboriall(char* text) { kill_all(text); }

void xl_makedbase_wkillboriall(wchar_t* text) { kill_all(text); }

void xl_makedbase_wkillboriall(int* text) { kill_all(text); }

char* xl_makedbase_reg_search(char* text, const char* pattern, char* captured) {
  if (!text || !pattern || !*pattern) return nullptr;
  char caps[kMaxCaptures];
  int ncap = 0;
  char* hit = search_from(text, 0, pattern, caps, &ncap);
  if (hit && captured) {
    memcpy(captured, caps, (size_t)ncap);
    captured[ncap] = 0;
  }
  return hit;
}

// "#" and a digit insert that capture, counted from 0; a "#" without a matching capture is copied
// as it is. On "@G5~@G6~", the pattern "@G?~@G?~" with "@G#1~" leaves "@G6~". size is the whole
// buffer with its terminator.
int xl_makedbase_reg_replace(char* text, const char* pattern,
                             const char* replacement, size_t size) {
  if (!text || !pattern || !*pattern || !replacement) return 0;
  const size_t patlen = strlen(pattern);
  int changed = 0;
  size_t from = 0;
  // A run of replacements that never settles (a cycle) is cut off.
  for (long rounds = 0; rounds < 1000000; rounds++) {
    char caps[kMaxCaptures];
    int ncap = 0;
    char* hit = search_from(text, from, pattern, caps, &ncap);
    if (!hit) break;
    std::string rep;
    for (size_t k = 0; replacement[k]; k++) {
      char c = replacement[k];
      int ref = c == '#' ? replacement[k + 1] - '0' : -1;
      if (ref >= 0 && ref < ncap) {
        rep += caps[ref];
        k++;
      } else {
        rep += c;
      }
    }
    size_t start = (size_t)(hit - text);
    if (rep.compare(0, std::string::npos, hit, patlen) == 0) {
      from = start + 1;  // replacing a span by itself: look further on
      continue;
    }
    size_t len = strlen(text);
    if (len - patlen + rep.size() + 1 > size) break;
    memmove(hit + rep.size(), hit + patlen, len - start - patlen + 1);
    memcpy(hit, rep.data(), rep.size());
    changed = 1;
    // Text before the change had no match, and cannot gain one further back.
    from = start >= patlen ? start - patlen + 1 : 0;
  }
  return changed;
}

int xl_makedbase_kiveszparaigazit(const char* text) {
  // Takes the last "@M" before the first "@L" or "@u", or in the whole text when there is neither:
  // "@M2~@u1,2,3~" gives 2.
  return last_align(text, "Lu", 0, false, false);
}

int xl_makedbase_kiveszcelladefigazit(const char* text) {
  // A "@u" clears the value and an "@L" or "@v" must follow: "@M2~@u1,2,3~@M3~@v1,2,3~" gives 3,
  // but "@M2~" alone gives -1.
  return last_align(text, "Lv", 'u', false, true);
}

int xl_makedbase_kiveszcellaigazit(const char* cell) {
  return last_align(cell, "", 'u', true, false);
}

char* xl_makedbase_kiveszcella(char* text, char* cell) {
  if (!text || !cell) return nullptr;
  // Starting at 1 passes over the code that opens this cell, so each call moves on. From
  // "ab@m1,2,3~cd" the first call copies "ab" and returns the "@m"; the second copies the rest and
  // returns null. cell must have room for the whole text.
  size_t i = 1;
  if (!text[0]) {
    cell[0] = 0;
    return nullptr;
  }
  for (; text[i]; i++) {
    if (text[i] == '@' &&
        (text[i + 1] == 'L' || text[i + 1] == 'm' || text[i + 1] == 'v')) {
      memcpy(cell, text, i);
      cell[i] = 0;
      return text + i;
    }
  }
  memcpy(cell, text, i + 1);
  return nullptr;
}

int xl_makedbase_kihagybori(const char* text, int pos) {
  if (!text || pos < 0) return -1;
  size_t n = strlen(text);
  if ((size_t)pos > n) return -1;
  const char* p = strchr(text + pos, '~');
  return p ? (int)(p - text) : -1;
}

int xl_makedbase_elteszbori(char* out, int pos, const char* s) {
  if (!out || !s) return pos;
  size_t n = strlen(s);
  // The terminator is copied too but not counted, so the next call with the returned position
  // writes over it. The caller must see to the room in out.
  memcpy(out + pos, s, n + 1);
  return pos + (int)n;
}

int xl_makedbase_checkbori(const char* text) {
  long balance = 0;
  for (const char* p = text; p && *p; p++) {
    if (*p == '@') balance++;
    if (*p == '~') balance--;
  }
  return balance == 0 ? 0 : -1;
}

int xl_makedbase_optimizebori(char* text) {
  return optimize(text, kOptimizeLimit, false);
}

int xl_makedbase_optimizeborikonv(char* text) {
  return optimize(text, kOptimizeKonvLimit, true);
}

int OLD_xl_makedbase_optimizebori(char* text) {
  if (!text) return -1;
  if (strlen(text) >= kOptimizeLimit) {
    text[0] = 0;
    return -1;
  }
  static const char* const kRemove[] = {"@#H", "@H", "@f", "@#A1",
                                        "@#A2", "@#A3", "@A0"};
  for (const char* prefix : kRemove) xl_makedbase_killbori(text, prefix);
  // Every replacement below keeps or shortens the text.
  auto rep = [text](const char* pattern, const char* replacement) {
    return xl_makedbase_reg_replace(text, pattern, replacement, strlen(text) + 1);
  };
  rep("@i35~", "@i36~");
  int any;
  // One rule can bring fields together for another, so all four run until none changes anything;
  // "|=" keeps the later calls from being skipped. "@G1~@M2~@G3~" becomes "@M2~@G3~". "?" stands
  // for one character, so longer values are untouched.
  do {
    any = rep("@G?~@M?~@G?~", "@M#1~@G#2~");
    any |= rep("@M?~@G?~@M?~", "@G#1~@M#2~");
    any |= rep("@G?~@G?~", "@G#1~");
    any |= rep("@M?~@M?~", "@M#1~");
  } while (any);
  // The alignment goes before the font: swap the two captures.
  rep("@G?~@M?~", "@M#1~@G#0~");
  do {
    any = rep("@G?~\r\n", "\r\n");
    any |= rep("@M?~\r\n", "\r\n");
  } while (any);
  do {
    any = rep("@G?~@m", "@m");
    any |= rep("@M?~@m", "@m");
  } while (any);
  return 0;
}

int xl_makedbase_optimizecreate(const char* list, const char* srcdir,
                                const char* dstdir,
                                int (*progress)(long, long, char*)) {
  FILE* lf = list ? fopen(unix_path(list).c_str(), "rb") : nullptr;
  if (!lf) return -1;
  std::string line;
  char buf[4096];
  long count = 0;
  int result = 0;
  for (;;) {
    line.clear();
    bool got = false;
    while (fgets(buf, sizeof buf, lf)) {
      got = true;
      line += buf;
      // A line that begins with a zero byte adds nothing: it is damage, and
      // the reading goes on with the next line.
      if (!line.empty() && line.back() == '\n') break;
    }
    if (!got) break;
    if (line.size() > kOptimizeLimit) {
      result = -1;
      break;
    }
    // The file name is the word after the first "#", and lines without one are passed over. In "x
    // # a.txt;b.txt", b.txt is first copied as it is and then a.txt is optimised.
    size_t hash = line.find('#');
    if (hash == std::string::npos) continue;
    size_t b = line.find_first_not_of(" \t", hash + 1);
    if (b == std::string::npos) continue;
    size_t e = line.find_first_of(" \t\r\n", b);
    std::string name = line.substr(b, e == std::string::npos ? e : e - b);
    if (name.empty()) continue;
    size_t semi = name.find(';');
    if (semi != std::string::npos) {
      std::string other = name.substr(semi + 1);
      name.resize(semi);
      if (!plain_name(other) ||
          !copy_file(join_path(srcdir, other), join_path(dstdir, other))) {
        fprintf(stderr, kBadLine, other.c_str(), 0, "");
        result = -1;
        break;
      }
    }
    if (!plain_name(name)) {
      fprintf(stderr, kBadLine, name.c_str(), 0, "");
      result = -1;
      break;
    }
    count++;
    if (progress) progress(0, count, &name[0]);
    // The first failure ends the batch; files finished before it stay in the target directory.
    if (!optimize_file(name, srcdir, dstdir)) {
      result = -1;
      break;
    }
  }
  fclose(lf);
  return result;
}

char* KillQQC(char* text) {
  if (!text) return text;
  int depth = 0;
  size_t o = 0;
  for (size_t i = 0; text[i]; i++) {
    char c = text[i];
    if (c == '@') {
      depth++;
      // A tab takes the place of each "@L" or "@m" field, nested ones too: "a@m1,2,3~b" gives "a",
      // a tab and "b".
      if (text[i + 1] == 'L' || text[i + 1] == 'm') text[o++] = '\t';
    }
    // The copy comes before the depth is lowered, so the closing "~" is dropped while a "~"
    // outside a field is kept. Unlike in skip_field, a line feed ends no field here.
    if (depth == 0) text[o++] = c;
    if (c == '~' && depth > 0) depth--;
  }
  text[o] = 0;
  return text;
}
