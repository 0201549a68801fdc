// Document views, printing: the PostScript encoder of markup texts, table
// rows and BMP pictures (see pstext.h). Relies on the markup field helpers.
#include "engine/platform/xl_bytes.h"
#include "views/pstext.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Turns texts with embedded "@" fields, table rows and BMP pictures into PostScript source
// appended to a string. PSscan_para reads a paragraph's layout and tells its kind; put_PSarray
// writes a text as an array of strings and procedures, and print_table_ps does so for each cell
// and adds the column frames. Both writers pass fields to DoControlPS, which updates the caller's
// PsTextState. That state runs on from text to text, so ps_reset_state comes first and the order
// of calls matters. The picture functions don't use it.
int tmm_to_point(int tmm) { return (int)(tmm / 3.5277777777777777); }
// Printer units are finer than the markup's, so a damaged size from the
// markup is bounded to what an int holds.
int tmm_to_tp(int tmm) {
  // 1000 gives 2834.6 and is cut to 2834; the bounds are tested on the double, since converting
  // one out of range to int is undefined.
  double d = tmm / 0.35277777777777775;
  return d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? -2147483647 - 1 : (int)d;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

long read_long(const char* p) { return std::strtol(p, nullptr, 10); }

// The format must hold exactly one conversion for a long; output beyond 63 characters is cut.
std::string fmt(const char* f, long a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}

// A size from the markup scaled by the font percentage and rounded; damaged
// markup can ask for any size, so the result is bounded instead of
// overflowing.
long ps_scaled(int percent, long v) {
  // At 80 percent a size of 9 becomes 7.2, plus 0.5 is 7.7, and the cast gives 7.
  double d = percent * (double)v / 100.0 + 0.5;
  return d > 1e6 ? 1000000L : d < -1e6 ? -1000000L : (long)d;
}

// Writes the difference between the asked and the sent state as one
// procedure; a font change hides a shift change made at the same time.
void ps_setsdata(PsTextState* st, std::vector<std::string>* out) {
  tag_CStor& s = st->stor;
  tag_CStor& p = st->pstor;
  // stor is the state asked for, pstor the one last written out; only their difference produces
  // output.
  bool font = s.flags != p.flags || s.size != p.size || std::strcmp(s.font, p.font) != 0;
  bool shift = s.shift != p.shift;
  if (out && font) {
    // Size and font number go out together even if one changed: 12 points at 100 percent in bold
    // Times gives "{12 g1}".
    char buf[96];
    std::snprintf(buf, sizeof buf, "{%ld g%d", ps_scaled(st->fontpercent, s.size),
                  ps_font_number(s));
    std::string proc = buf;
    // Underlining is switched only when it differs from the sent state, unlike the size and font.
    if ((s.flags & CSTOR_UNDERLINE) && !(p.flags & CSTOR_UNDERLINE)) proc += " u1 pop";
    if (!(s.flags & CSTOR_UNDERLINE) && (p.flags & CSTOR_UNDERLINE)) proc += " u0 pop";
    proc += "}";
    out->push_back(proc);
  } else if (out && shift) {
    out->push_back(fmt("{%ld JN}", ps_scaled(st->fontpercent, s.shift)));
  }
  // Without an output list the sent state stays behind, so the next change written out also covers
  // what was skipped.
  if (out) p = s;
}

void push_string(std::vector<std::string>* elems, const std::string& word, int strmax) {
  std::string s;
  psconv_str(&s, word.c_str(), strmax);
  elems->push_back(s);
}

// The elements of a text, the control fields applied to st.
void build_elements(const char* text, int strmax, PsTextState* st,
                    std::vector<std::string>* elems) {
  // A private copy, because DoControlPS takes a writable pointer and the caller's text is const.
  std::vector<char> copy(text, text + std::strlen(text) + 1);
  char* p = copy.data();
  while (is_blank(*p)) p++;
  std::string word;
  bool inrun = false;
  while (*p) {
    if (*p == '@' && IsControlString(p)) {
      // The piece before a field is pushed without the "{}" that follows a finished word, so a
      // style change inside a word does not split it in two.
      if (!word.empty()) {
        push_string(elems, word, strmax);
        word.clear();
      }
      p = DoControlPS(p, st, elems);
      continue;
    }
    if (is_blank(*p)) {
      // Only the first blank after a word ends it; further blanks add nothing.
      if (inrun) {
        push_string(elems, word, strmax);
        elems->push_back("{}");
        word.clear();
        inrun = false;
      }
      p++;
      continue;
    }
    word += *p++;
    inrun = true;
  }
  // An empty text still yields "()" and "{}", so the array is never empty.
  if (inrun || elems->empty()) {
    push_string(elems, word, strmax);
    elems->push_back("{}");
  }
}

}  // namespace

void psconv_str(std::string* out, const char* text, int limit) {
  std::string s = "(";
  for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; p++) {
    char piece[8];
    unsigned char c = *p;
    // Delimiters, control characters and bytes from 0x80 up become three-digit octal escapes; "("
    // turns into \050.
    if (c < 0x20 || c >= 0x80 || std::strchr("()<>[]{}/%\\", c))
      std::snprintf(piece, sizeof piece, "\\%03o", c);
    else
      piece[0] = (char)c, piece[1] = 0;
    // Stops before a piece that would not fit, never inside an escape. With a limit of 6, "(" and
    // one escape make 5 characters and the closing bracket the sixth; the rest of the word is
    // dropped.
    if ((int)(s.size() + std::strlen(piece)) >= limit) break;
    s += piece;
  }
  s += ")";
  *out += s;
}

void ps_reset_state(PsTextState* st) {
  std::memset(&st->stor, 0, sizeof st->stor);
  // Notes start in italic Times, and DoControlPS then ignores flag, size and font fields for them.
  if (st->note) {
    st->stor.flags = CSTOR_ITALIC;
    std::strcpy(st->stor.font, "Times");
  } else {
    std::strcpy(st->stor.font, "Times New Roman");
  }
  st->stor.size = 9;
  // Both states start equal, so nothing is written until a field departs from these defaults.
  st->pstor = st->stor;
}

int ps_font_number(const tag_CStor& s) {
  // One byte longer than the font field, so a name that fills it completely can still be
  // terminated.
  char lower[sizeof s.font + 1];
  size_t i = 0;
  for (; i < sizeof s.font && s.font[i]; i++) lower[i] = (char)std::tolower((unsigned char)s.font[i]);
  lower[i] = 0;
  // The family gives the base and the style adds 0 to 3, so bold italic Courier is 4 + 3 = 7. Any
  // other family name falls back to base 0.
  int n = std::strstr(lower, "courier") ? 4 : std::strstr(lower, "helvetica") ? 8 : 0;
  bool bold = (s.flags & CSTOR_BOLD) != 0, italic = (s.flags & CSTOR_ITALIC) != 0;
  return n + (bold && italic ? 3 : bold ? 1 : italic ? 2 : 0);
}

// Applies the field at "@" to st, appends what it causes to out (which may be null) and returns
// the position after the field. Unknown codes change nothing but are still skipped.
char* DoControlPS(char* field, PsTextState* st, std::vector<std::string>* out) {
  char* end = EndEmbeddedControls(field);
  tag_CStor& s = st->stor;
  bool change = false;
  switch (field[1]) {
    case '#': {
      long n = read_long(field + 3);
      if (field[2] == 'H' && !st->note) {
        // Tenths of a point; a damaged size is bounded before it is rounded.
        if (n > 100000000) n = 100000000;
        if (n < -100000000) n = -100000000;
        // 125 tenths become 12.5 + 0.5 = 13 whole points.
        s.size = (int)(n / 10.0 + 0.5);
        change = true;
      } else if (field[2] == 'J' && n >= -120 && n <= 120) {
        s.shift = (int)(n / 10.0 + 0.5);
        change = true;
      }
      break;
    }
    case '%':
      if (field[2] == 'm' && out) out->push_back("{Pm}");
      break;
    case 'B':
      if (st->footnotes && out) out->push_back("{LJ}");
      break;
    // Link and colour are only recorded in the state; they do not set change and so write nothing.
    case 'C': s.link = 1; break;
    case 'D': s.link = 0; break;
    case 'F':
      if (field[2] == '~' && out) {
        // Two elements from one field, which ps_count_elements has to allow for.
        out->push_back("{ST}");
        out->push_back("{}");
      }
      break;
    case 'G':
      if (!st->note) {
        s.flags = (int)read_long(field + 2);
        change = true;
      }
      break;
    case 'H':
      if (!st->note) {
        s.size = (int)read_long(field + 2);
        change = true;
      }
      break;
    case 'J': {
      long n = read_long(field + 2);
      // Codes 1 and 2 choose the two shifts; any other number returns to the base line.
      s.shift = n == 1 ? -3 : n == 2 ? 6 : 0;
      change = true;
      break;
    }
    case 'f':
      if (!st->note) {
        size_t k = 0;
        // The name ends at "~", at "@" or when the buffer is full, with one byte kept for the
        // terminator.
        for (const char* q = field + 2; *q && *q != '~' && *q != '@' && k < sizeof s.font - 1; q++)
          s.font[k++] = *q;
        s.font[k] = 0;
        change = true;
      }
      break;
    case 'g': s.colour = 1; break;
    case 'h': s.colour = 0; break;
    default: break;
  }
  if (change) ps_setsdata(st, out);
  return end;
}

// Estimates from the text alone how many elements build_elements will make, without touching the
// state. The walk over blanks and fields must stay in step with that function.
int ps_count_elements(const char* text) {
  const char* p = text;
  while (is_blank(*p)) p++;
  int n = 0;
  bool inrun = false;
  while (*p) {
    if (*p == '@' && IsControlString(p)) {
      // Counts the most a field can add: the word piece before it and its procedure, or the piece
      // and two elements for "@F~". Fields that write nothing make the count too high.
      n += (p[1] == 'F' && p[2] == '~') ? 3 : 2;
      p = EndEmbeddedControls(const_cast<char*>(p));
      continue;
    }
    if (is_blank(*p)) {
      if (inrun) n += 2;
      inrun = false;
    } else {
      inrun = true;
    }
    p++;
  }
  if (inrun) n += 2;
  return n;
}

int put_PSarray(std::string* out, const char* text, int strmax, PsTextState* st) {
  if (!text) text = "";
  int counted = ps_count_elements(text);
  std::vector<std::string> elems;
  build_elements(text, strmax, st, &elems);
  int written = (int)elems.size();
  // The short form leaves every element on the operand stack for astore. From 200 up each one is
  // stored by its own put, so the stack stays shallow. Either way a single array remains on the
  // stack.
  if (counted < 200) {
    for (int i = 0; i < written; i++) {
      *out += elems[i];
      if (elems[i][0] == '{') *out += ' ';
      if ((i + 1) % 6 == 0) *out += '\n';
    }
    *out += fmt("\n%ld array astore\n", written);
    return written;
  }
  // An array never smaller than what goes into it.
  *out += fmt("\n%ld array\n", counted > written ? counted : written);
  for (int i = 0; i < written; i++) {
    *out += fmt("dup %ld ", i);
    *out += elems[i];
    *out += " put ";
    if ((i + 1) % 4 == 0) *out += '\n';
  }
  return written;
}

// Reads layout fields until one settles that the paragraph is a note, picture, table or PARA_ZARO,
// and returns 1 there; fields behind that one are not read. Returns 0 when the whole text was
// scanned.
int PSscan_para(tagScanResults* sr, const char* text) {
  std::memset(sr, 0, sizeof *sr);
  sr->align = 3;
  const char* p = text;
  while (*p) {
    if (!IsControlString(p)) {
      p++;
      continue;
    }
    const char* arg = p + 2;
    switch (p[1]) {
      case 'A':
        sr->level = (int)read_long(arg);
        // Only a default for levelled paragraphs: an "M" field further on overrides it.
        if (sr->level != 0) sr->align = 2;
        break;
      case 'M': {
        int a = (int)read_long(arg);
        sr->align = a == 4 ? 3 : a;
        break;
      }
      // The two spacings are stored as read, while the left, right and indent values are converted
      // to printer units.
      case 'a': sr->after = (int)read_long(arg); break;
      case 'b': sr->before = (int)read_long(arg); break;
      case 'l': sr->left = tmm_to_tp((int)read_long(arg)); break;
      case 't': sr->right = tmm_to_tp((int)read_long(arg)); break;
      case 'i': sr->indent = tmm_to_tp((int)read_long(arg)); break;
      case 'T': sr->note = 1; return 1;
      case 'P':
      case 'q': {
        sr->kind = PARA_PICT;
        sr->pictstart = (int)(arg - text);
        const char* tilde = std::strchr(arg, '~');
        sr->pictend = (int)(tilde - text);
        return 1;
      }
      case 'L':
        sr->kind = PARA_TABLE_L;
        // An offset rather than a pointer, and it marks the "@" itself, where print_table_ps
        // starts.
        sr->tablestart = (int)(p - text);
        return 1;
      case 'u':
      case 'w':
        sr->kind = PARA_TABLE_U;
        sr->tablestart = (int)(p - text);
        return 1;
      case 'N':
        if (p[2] == '%') {
          sr->kind = PARA_ZARO;
          return 1;
        }
        break;
      default: break;
    }
    p = EndEmbeddedControls(const_cast<char*>(p));
  }
  return 0;
}

// ------------------------------------------------------------------ tables

namespace {

// Three numbers "a,b,c~" from p; the third read in base `base3` (0 when it is
// not a number). *after is past the "~". False without two commas or "~".
bool parse3(const char* p, long v[3], int base3, const char** after) {
  const char* tilde = std::strchr(p, '~');
  if (!tilde) return false;
  // The searches stop at the "~", so commas in the cell text behind the field are never taken for
  // separators. "10,20,1F~" in base 16 gives 10, 20 and 31.
  const char* c1 = (const char*)std::memchr(p, ',', (size_t)(tilde - p));
  if (!c1) return false;
  const char* c2 = (const char*)std::memchr(c1 + 1, ',', (size_t)(tilde - c1 - 1));
  if (!c2) return false;
  v[0] = std::strtol(p, nullptr, 10);
  v[1] = std::strtol(c1 + 1, nullptr, 10);
  char* e = nullptr;
  v[2] = std::strtol(c2 + 1, &e, base3);
  if (e == c2 + 1) v[2] = 0;
  *after = tilde + 1;
  return true;
}

// A table size from the markup, bounded so that scaling it cannot overflow:
// no real cell or gap comes near a million units.
long table_units(long v) {
  const long kMax = 1000000;
  return v > kMax ? kMax : v < -kMax ? -kMax : v;
}

bool is_cell_code(const char* p, int kind) {
  if (p[0] != '@') return false;
  if (kind == PARA_TABLE_L) return p[1] == 'L';
  return p[1] == 'v' || p[1] == 'm';
}

// The end of a cell's text: the next "@L", "@m" or "@v", or the end.
const char* cell_end(const char* p) {
  // Stops at all three codes whatever the table's kind, so a foreign cell code ends the text and
  // then the row.
  for (; *p; p++)
    if (p[0] == '@' && (p[1] == 'L' || p[1] == 'm' || p[1] == 'v')) return p;
  return p;
}

// Applies the fields of text[from, to) to the state without output.
void apply_fields(std::vector<char>& buf, int from, int to, PsTextState* st) {
  char* p = buf.data() + from;
  char* stop = buf.data() + to;
  while (p < stop && *p) {
    if (*p == '@' && IsControlString(p)) {
      // With no output list the fields change only the asked state; the first change written in a
      // cell then carries the difference.
      p = DoControlPS(p, st, nullptr);
      continue;
    }
    p++;
  }
}

int convert_attrs(long b, int kind) {
  // Spreads four flags over two-bit places 6, 4, 2 and 0. For PARA_TABLE_L, 13 (binary 1101) gives
  // 64 + 16 + 0 + 1 = 81. The other kind has a two-bit value in each hex digit, lowest digit
  // first: 0x1021 gives 64 + 32 + 0 + 1 = 97.
  if (kind == PARA_TABLE_L)
    return (int)(((b >> 3) & 1) * 64 + ((b >> 2) & 1) * 16 + ((b >> 1) & 1) * 4 + (b & 1));
  return (int)((b & 3) * 64 + ((b >> 4) & 3) * 16 + ((b >> 8) & 3) * 4 + ((b >> 12) & 3));
}

}  // namespace

// Writes one row: the cell arrays, then one frame per column, then the ptbl call. Every return of
// 1 comes before anything is appended to out, though st may already have changed.
int print_table_ps(std::string* out, const char* text, const tagScanResults& sr,
                   PsTextState* st) {
  const int kind = sr.kind;
  std::vector<char> buf(text, text + std::strlen(text) + 1);
  int len = (int)buf.size() - 1;
  if (sr.tablestart < 0 || sr.tablestart > len) return 1;
  // Shift, link and colour start fresh in each row; font, size and flags carry over from the text
  // before.
  st->stor.shift = 0;
  st->stor.link = 0;
  st->stor.colour = 0;
  apply_fields(buf, 0, sr.tablestart, st);
  const char* base = buf.data();
  const char* p = base + sr.tablestart;
  long limit = PS_MAXCOLUMNS, gap = 0;
  int rowalign = 3;
  if (kind == PARA_TABLE_U) {
    long v[3];
    const char* after = nullptr;
    if (!parse3(p + 2, v, 10, &after)) return 1;
    limit = v[1];
    // Integer steps: a gap of 125 at 80 percent is 12, then 960 / 100 = 9.
    gap = table_units(v[2]) / 10 * st->fontpercent / 100;
    p = after;
    // Row codes up to the first cell: the default alignment, or the state.
    while (*p && !is_cell_code(p, kind)) {
      // Tested before the general case because DoControlPS has no "M" case and would skip the
      // alignment.
      if (p[0] == '@' && p[1] == 'M') {
        const char* tilde = std::strchr(p, '~');
        if (!tilde) return 1;
        rowalign = (int)read_long(p + 2);
        p = tilde + 1;
        continue;
      }
      if (*p == '@' && IsControlString(p)) {
        // p is const, so its offset is used to reach the same place in the writable buffer.
        p = DoControlPS(buf.data() + (p - base), st, nullptr);
        continue;
      }
      p++;
    }
    if (!*p) return 1;
  }
  struct Column {
    int start, end, attrs, align;
  };
  std::vector<Column> cols;
  std::string cells;
  int x = 0;
  while ((int)cols.size() < PS_MAXCOLUMNS && (kind == PARA_TABLE_L || (long)cols.size() < limit) &&
         is_cell_code(p, kind)) {
    long v[3];
    const char* after = nullptr;
    // A malformed cell field ends the row, and the cells before it are still printed.
    if (!parse3(p + 2, v, kind == PARA_TABLE_L ? 10 : 16, &after)) break;
    const char* end = cell_end(after);
    std::string cell(after, end);
    long w = table_units(v[0]);
    // The two kinds use different units: 2000 at 100 percent is 100 wide here and 200 for the
    // other kind.
    int width = kind == PARA_TABLE_L ? (int)(w / 20 * st->fontpercent / 100)
                                     : (int)(w / 10 * st->fontpercent / 100);
    int align = rowalign;
    if (kind == PARA_TABLE_L) align = v[1] == 1 ? 1 : v[1] == 2 ? 0 : v[1] == 3 ? 2 : 3;
    // All cells share st, so a font set in one cell stays in force in the next.
    put_PSarray(&cells, cell.c_str(), PS_PARA_STRMAX, st);
    Column c;
    c.start = x;
    // Frames include 3 extra units: a first column of width 100 runs from 0 to 103. The gap is
    // added after the end is stored, so with a gap of 9 the next starts at 112.
    x += width + 3;
    c.end = x;
    if (kind == PARA_TABLE_U) x += (int)gap;
    c.attrs = convert_attrs(v[2], kind);
    c.align = align;
    cols.push_back(c);
    p = end;
  }
  if (cols.empty()) return 0;
  *out += cells;
  char line[96];
  for (const Column& c : cols) {
    std::snprintf(line, sizeof line, kind == PARA_TABLE_L ? "[%d %d %d %d 0]" : " [%d %d %d %d 0]",
                  c.start, c.end, c.attrs, c.align);
    *out += line;
  }
  std::snprintf(line, sizeof line, " %d false 2 %d %d ptbl\n", (int)cols.size(),
                tp_to_point(sr.after), tp_to_point(sr.before));
  *out += line;
  return 0;
}

// ---------------------------------------------------------------- pictures

namespace {

enum { kHeaderEnd = 54, kMaxPixels = 16 * 1024 * 1024 };

}  // namespace

// Reads an uncompressed BMP into hex digits, six per pixel. The text is built aside and appended
// only at the end, so on failure out and the sizes are unchanged.
int ps_bmp_pixels(const char* path, std::string* out, long* width, long* height) {
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return 1;
  std::vector<unsigned char> d;
  unsigned char chunk[8192];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) d.insert(d.end(), chunk, chunk + got);
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad || d.size() < kHeaderEnd || d[0] != 'B' || d[1] != 'M') return 1;
  if (xl_le16(&d[6]) != 0 || xl_le16(&d[8]) != 0) return 1;
  unsigned long offset = xl_le32(&d[10]);
  long w = (long)(int32_t)xl_le32(&d[18]);
  long h = (long)(int32_t)xl_le32(&d[22]);
  unsigned planes = xl_le16(&d[26]), bpp = xl_le16(&d[28]);
  unsigned long compression = xl_le32(&d[30]), used = xl_le32(&d[46]);
  if (planes != 1 || compression != 0) return 1;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return 1;
  // The signs are tested first, which also keeps the division from meeting a zero; dividing avoids
  // a product that could overflow. Negative heights, which mark top-down pictures, are refused.
  if (w <= 0 || h <= 0 || w > kMaxPixels / h) return 1;
  std::vector<unsigned long> palette;
  if (bpp != 24) {
    unsigned long most = 1ul << bpp;
    // A count of 0 means the full palette, 16 colours for 4 bits.
    if (used == 0) used = most;
    if (used > most) return 1;
    if (d.size() < kHeaderEnd + used * 4) return 1;
    // Entries are stored blue, green, red and a spare byte, so reading them low byte first and
    // masking leaves red, green, blue.
    for (unsigned long i = 0; i < used; i++) palette.push_back(xl_le32(&d[kHeaderEnd + i * 4]) & 0xFFFFFF);
  }
  // Rows are padded to four bytes: 10 pixels take 4 bytes at 1 bit, 8 at 4 bits, 12 at 8 bits and
  // 32 at 24 bits.
  unsigned long rowbytes = bpp == 1   ? (unsigned long)((w + 31) / 32) * 4
                           : bpp == 4 ? (unsigned long)((w + 7) / 8) * 4
                           : bpp == 8 ? (unsigned long)(w + 3) / 4 * 4
                                      : (unsigned long)(3 * w + 3) / 4 * 4;
  // Proves that all rows lie inside the data; testing the offset first keeps the unsigned
  // subtraction from wrapping.
  if (offset > d.size() || (d.size() - offset) / rowbytes < (unsigned long)h) return 1;
  std::string s;
  s.reserve((size_t)(w * h * 7 + w * h / 9 + 2));
  long n = 0;
  char hex[8];
  // Rows go out in file order, which for a positive height means the bottom row first.
  for (long y = 0; y < h; y++) {
    const unsigned char* row = &d[offset + (unsigned long)y * rowbytes];
    for (long x = 0; x < w; x++) {
      unsigned long v;
      if (bpp == 24) {
        const unsigned char* px = row + 3 * x;
        v = (unsigned long)px[2] << 16 | (unsigned long)px[1] << 8 | px[0];
      } else {
        // The leftmost pixel sits in the highest bits: at 4 bits, pixel 3 is the low half of byte
        // 1.
        unsigned idx = bpp == 8   ? row[x]
                       : bpp == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF
                                  : (row[x / 8] >> (7 - x % 8)) & 1;
        // The palette may be shorter than the depth allows, so each index is checked.
        if (idx >= palette.size()) return 1;
        v = palette[idx];
      }
      std::snprintf(hex, sizeof hex, "%06lx", v);
      s += hex;
      s += ' ';
      // The spaces and line breaks do no harm, as readhexstring skips characters that are not hex
      // digits.
      if (++n % 9 == 0) s += '\n';
    }
  }
  *out += s;
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}

int BmpToPS_str(std::string* out, const char* path, const char* name) {
  std::string pixels;
  long w = 0, h = 0;
  if (ps_bmp_pixels(path, &pixels, &w, &h) != 0) return 1;
  char buf[160];
  std::snprintf(buf, sizeof buf, "3 dict begin\n/w %ld def\n/h %ld def\n", w, h);
  *out += buf;
  // Three bytes per pixel; the digits must follow this line directly, because currentfile reads on
  // from there.
  std::snprintf(buf, sizeof buf, "/imgstr currentfile %ld string readhexstring\n", w * h * 3);
  *out += buf;
  *out += pixels;
  // The pop drops the flag readhexstring leaves, def stores the string, and the finished
  // dictionary is bound to the name, of which at most 100 characters are used.
  std::snprintf(buf, sizeof buf, "\npop def currentdict end\n/%.100s exch def\n", name);
  *out += buf;
  return 0;
}

int PrintBmp_str(std::string* out, const char* path, int after, int before, int left, int right) {
  std::string pixels;
  long w = 0, h = 0;
  if (ps_bmp_pixels(path, &pixels, &w, &h) != 0) return 1;
  char buf[160];
  // Here the digits follow the rimg call in the stream, instead of being kept under a name as in
  // BmpToPS_str.
  std::snprintf(buf, sizeof buf, "%d %d %d %d %ld %ld %ld %ld rimg\n", after, before, left, right, w, h,
                72L, 72L);
  *out += buf;
  *out += pixels;
  *out += "\n";
  return 0;
}
