// Readers of the draft-legislation facility's outside files: the lines of the
// cross-reference files, the reference typed by the user, the amendment
// command line and the blocks of the command file. Every field is bounded:
// an over-long field makes the line bad instead of overrunning a buffer.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "online/draftleg.h"

namespace {

// Copies [b, e) trimmed of blanks into out (size bytes). false when too long.
bool copy_trim(const char* b, const char* e, char* out, size_t size) {
  while (b < e && (*b == ' ' || *b == '\t')) b++;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r' || e[-1] == '\n')) e--;
  // Blank input is not an error: it gives an empty string and true, so a caller that needs content
  // must test out[0] itself.
  size_t n = (size_t)(e - b);
  if (n + 1 > size) return false;
  memcpy(out, b, n);
  out[n] = 0;
  return true;
}

// Takes [b, e) only when the whole trimmed field is one non-negative number in the given base: a
// blank field, "-1" or "12x" gives false and leaves *out alone.
bool parse_long(const char* b, const char* e, int base, long* out) {
  char tmp[24];
  if (!copy_trim(b, e, tmp, sizeof tmp) || !tmp[0]) return false;
  char* end;
  long v = strtol(tmp, &end, base);
  if (*end || v < 0) return false;
  *out = v;
  return true;
}

}  // namespace

// Splits "key,count,offset": "AB12, 3, 4096" gives key "AB12", count 3 and offset 4096. The
// caller's key buffer must hold DL_KEYMAX + 1 bytes. The key is stored before the numbers are
// checked, so outputs count only when 0 is returned.
int dl_parse_ptrline(const char* line, char* key, long* count, long* offset) {
  if (!line || !key || !count || !offset) return -1;
  const char* c1 = strchr(line, ',');
  if (!c1) return -1;
  const char* c2 = strchr(c1 + 1, ',');
  if (!c2) return -1;
  // The third field may end at another comma; whatever follows that comma is ignored.
  const char* end = c2 + 1 + strcspn(c2 + 1, ",\r\n");
  if (!copy_trim(line, c1, key, DL_KEYMAX + 1)) return -1;
  if (!parse_long(c1 + 1, c2, 10, count) || !parse_long(c2 + 1, end, 10, offset)) return -1;
  return 0;
}

// *ranges points into line and is not a copy, so line must outlive it. "120,1-5,8" gives offset
// 120 and ranges "1-5,8"; with no comma it points at the line's end, which dl_label_in_ranges
// reads as one empty range.
int dl_parse_rangeline(const char* line, long* dtoffset, const char** ranges) {
  if (!line || !dtoffset || !ranges) return -1;
  size_t n = strcspn(line, ",\r\n");
  if (!parse_long(line, line + n, 10, dtoffset)) return -1;
  *ranges = line[n] == ',' ? line + n + 1 : line + n;
  return 0;
}

// Ends of a range are inclusive and compared as text, byte by byte, not as numbers: "2a" lies in
// "2-3". Letter case counts.
int dl_label_in_ranges(const char* ranges, const char* label) {
  if (!ranges || !label) return 0;
  const char* p = ranges;
  for (;;) {
    size_t n = strcspn(p, ",\r\n");
    // Room for two labels of full length, the dash and the terminator; a longer item is passed
    // over and the search goes on.
    char range[2 * (DL_LABELMAX + 1)];
    if (copy_trim(p, p + n, range, sizeof range)) {
      char* dash = strchr(range, '-');
      if (!dash) {
        if (strcmp(range, label) == 0) return 1;
      } else {
        char lo[sizeof range], hi[sizeof range];
        if (copy_trim(range, dash, lo, sizeof lo) &&
            copy_trim(dash + 1, range + strlen(range), hi, sizeof hi) &&
            strcmp(lo, label) <= 0 && strcmp(label, hi) <= 0)
          return 1;
      }
    }
    if (p[n] != ',') return 0;
    p += n + 1;
  }
}

// The day is hexadecimal and must fit 16 bits: "1F4;abc" gives day 500 and text "abc". Text that
// is too long is cut to fit, not refused.
int dl_parse_dataline(const char* line, unsigned* day, char* text, size_t size) {
  if (!line || !day || !text || size == 0) return -1;
  const char* semi = strchr(line, ';');
  if (!semi) return -1;
  long d;
  if (!parse_long(line, semi, 16, &d) || d > 0xFFFF) return -1;
  const char* b = semi + 1;
  size_t n = strcspn(b, "\r\n");
  if (n + 1 > size) n = size - 1;
  memcpy(text, b, n);
  text[n] = 0;
  *day = (unsigned)d;
  return 0;
}

// Returns the number of labels, or -1. "ab12 x;3.;4" gives key "AB12", labels "3" and "4", and 2:
// the key stops at the first blank or semicolon, a label at a dot or blank.
int dl_parse_reference(const char* reference, char* key, char (*labels)[DL_LABELMAX + 1],
                       int maxlabels) {
  if (!reference || !key || !labels || maxlabels < 1) return -1;
  char ref[1024];
  size_t len = strlen(reference);
  if (len >= sizeof ref) return -1;
  memcpy(ref, reference, len + 1);
  // Upper case is made in the local copy, so the caller's text stays as typed.
  strupr(ref);
  while (len && (ref[len - 1] == '\r' || ref[len - 1] == '\n' || ref[len - 1] == ' ')) ref[--len] = 0;
  if (len && ref[len - 1] == ',') ref[--len] = 0;
  const char* p = ref;
  while (*p == ' ') p++;
  size_t k = strcspn(p, " ;");
  if (k == 0 || k > DL_KEYMAX) return -1;
  memcpy(key, p, k);
  key[k] = 0;
  const char* semi = strchr(p, ';');
  // A reference without a semicolon still yields one label, an empty one.
  if (!semi) {
    labels[0][0] = 0;
    return 1;
  }
  int count = 0;
  const char* q = semi + 1;
  for (;;) {
    const char* next = strchr(q, ';');
    const char* end = next ? next : q + strlen(q);
    const char* b = q;
    while (b < end && *b == ' ') b++;
    size_t m = 0;
    while (b + m < end && b[m] != '.' && b[m] != ' ') m++;
    if (count >= maxlabels || m > DL_LABELMAX) return -1;
    memcpy(labels[count], b, m);
    labels[count][m] = 0;
    count++;
    if (!next) break;
    q = next + 1;
  }
  return count;
}

// Expects a mark character, the command, a colon, six fields each closed by a semicolon, then the
// text. "*X:a;b;12;3;c;d;new" gives command "X", section "12", subpara "3", point "c" and text
// "new"; the first, second and sixth fields must be present but are not stored.
int dl_parse_command(const char* line, dl_command* out) {
  if (!line || !out || !line[0]) return -1;
  memset(out->cmd, 0, sizeof out->cmd);
  const char* p = line + 1;  // the leading mark character
  const char* colon = strchr(p, ':');
  if (!colon || colon == p || (size_t)(colon - p) >= sizeof out->cmd) return -1;
  if (!copy_trim(p, colon, out->cmd, sizeof out->cmd)) return -1;
  const char* f = colon + 1;
  const char* field[6];
  size_t flen[6];
  for (int i = 0; i < 6; i++) {
    const char* semi = strchr(f, ';');
    const char* eol = f + strcspn(f, "\r\n");
    // A semicolon beyond the line end belongs to another line and does not close this field.
    if (!semi || semi > eol) return -1;
    field[i] = f;
    flen[i] = (size_t)(semi - f);
    f = semi + 1;
  }
  if (!copy_trim(field[2], field[2] + flen[2], out->section, sizeof out->section) ||
      !copy_trim(field[3], field[3] + flen[3], out->subpara, sizeof out->subpara) ||
      !copy_trim(field[4], field[4] + flen[4], out->point, sizeof out->point))
    return -1;
  // Semicolons from here on are part of the text, which is kept untrimmed.
  size_t n = strcspn(f, "\r\n");
  if (n > DL_CMDTEXTMAX) return -1;
  memcpy(out->text, f, n);
  out->text[n] = 0;
  return 0;
}

namespace {

// One line of at most size-1 bytes without its line end; a longer line is
// read to its end and reported as too long (-2). 1 a line, 0 end of file.
int read_line(IO_FILE* f, char* buf, size_t size) {
  if (!io_fgets(buf, (int)size, f)) return 0;
  size_t n = strlen(buf);
  bool whole = n && buf[n - 1] == '\n';
  // A full buffer without a newline means too long, so the newline counts towards the limit: with
  // 1024 bytes, 1022 characters and a newline pass, 1023 do not. A shorter last line of the file
  // needs no newline.
  if (!whole && n + 1 == size) {
    char skip[512];
    while (io_fgets(skip, sizeof skip, f)) {
      size_t m = strlen(skip);
      if (m && skip[m - 1] == '\n') break;
    }
    return -2;
  }
  while (n && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = 0;
  return 1;
}

bool is_end(const char* line) { return line[0] == '#' && line[1] == '#'; }

// Copies a whole text into dst (size bytes); false when it does not fit.
bool copy_whole(char* dst, size_t size, const char* src) {
  size_t n = strlen(src);
  if (n + 1 > size) return false;
  memcpy(dst, src, n + 1);
  return true;
}

}  // namespace

// Returns 1 for a block, 0 when the file ends before one starts, -1 for a bad one. Where a fault
// is found before the "##" line, reading goes on to that line, so the next call starts at the next
// block. After -1, out may be partly filled.
int dl_read_block(IO_FILE* f, dl_block* out) {
  if (!f || !out) return -1;
  char line[1024];
  int r;
  // First line: skip empty lines between blocks.
  do {
    r = read_line(f, line, sizeof line);
    if (r == 0) return 0;
  } while (r == 1 && line[0] == 0);
  if (r == 1 && is_end(line)) return -1;  // a stray end line
  bool bad = r != 1;
  if (!bad) {
    size_t cut = strlen(line) < sizeof out->firstline ? strlen(line) : sizeof out->firstline - 1;
    memcpy(out->firstline, line, cut);
    out->firstline[cut] = 0;
    // The name is the first word of the line, cut at DL_NAMEMAX; a line starting with a separator
    // has no name and spoils the block.
    size_t k = strcspn(line, " \t;,");
    if (k == 0) bad = true;
    if (k > DL_NAMEMAX) k = DL_NAMEMAX;
    memcpy(out->name, line, k);
    out->name[k] = 0;
    strupr(out->name);
  }
  // Command line and address line.
  for (int i = 0; i < 2 && !bad; i++) {
    r = read_line(f, line, sizeof line);
    if (r == 0) return -1;
    if (r != 1 || is_end(line)) {
      // The "##" is already consumed here; reading on would swallow the next block.
      if (r == 1) return -1;  // block ended early
      bad = true;
      break;
    }
    // Only the command line is stored; the address line is read to step past it.
    if (i == 0 && !copy_whole(out->command, sizeof out->command, line)) bad = true;
  }
  size_t used = 0;
  out->text[0] = 0;
  for (;;) {
    r = read_line(f, line, sizeof line);
    if (r == 0) return -1;  // no "##": the block is incomplete
    // Tested before bad, so that a spoiled block also stops at its own end line.
    if (r == 1 && is_end(line)) break;
    if (bad) continue;
    if (r != 1) {
      bad = true;
      continue;
    }
    size_t n = strlen(line);
    if (used + (used ? 1 : 0) + n > DL_CMDTEXTMAX) {
      bad = true;
      continue;
    }
    // Lines are joined with '#': "ab", "" and "cd" become "ab##cd". Empty lines before the first
    // text add nothing, as used is still 0.
    if (used) out->text[used++] = '#';
    memcpy(out->text + used, line, n + 1);
    used += n;
  }
  return bad ? -1 : 1;
}
