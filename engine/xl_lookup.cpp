// Document engine: document file names, title look-ups, header and
// cross-reference fields of a text, and pictures (see xl_lookup.h). Relies
// on the engine state, the catalogue and file names, the record readers,
// the markup fields, the code pages, the footnote readers of xl_click.h and
// the picture archive reader of xl_store.h.
#include "engine/xl_lookup.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <memory>

#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_codepage.h"
#include "engine/xl_damage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_kibo.h"
#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_store.h"
#include "engine/xl_switch.h"

namespace {

// Splits document file names into their parts and builds them, finds title lines by name, and
// takes header notes, cross references, footnotes and pictures out of open texts. The two title
// searches run through TitleScan, which opens its own files and leaves the current line in the
// shared para_puff, so a line must be copied before the next read. The field functions get their
// text from xl_get_bori and trim it in place. Several results live in static buffers that the next
// call overwrites, so callers must copy what they want to keep.
char g_empty[1] = {0};

// Null parts count as empty. On false, out holds a cut path, so the result must be tested before
// out is used.
bool join3(char* out, const char* a, const char* b, const char* c) {
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s%s", a ? a : "", b ? b : "", c ? c : "");
  return n >= 0 && n <= XL_PATHMAX;
}

// size is the whole buffer; hl_strncpy is given one less to leave room for the terminator.
void copy_cut(char* out, const char* in, int size) {
  if (!out || size <= 0) return;
  hl_strncpy(out, in ? in : "", (unsigned)size - 1);
}

// Content of a field as xl_get_bori gives it: without the blank in front
// and the blank behind.
char* bori_content(char* f) {
  if (!f || !*f) return f;
  // One blank at most goes from each end, so further blanks stay. The text is changed where it
  // lies and the result may point one character into it.
  if (*f == ' ') f++;
  size_t n = strlen(f);
  if (n > 0 && f[n - 1] == ' ') f[n - 1] = 0;
  return f;
}

// The file name of a title line: the word after "#" (quoted names keep
// their blanks), cut at ';' when cutsemi. Upper-cased when upper.
void line_fname(const char* line, char* out, size_t room, bool cutsemi, bool upper) {
  out[0] = 0;
  const char* h = line ? strchr(line, '#') : nullptr;
  if (!h || room == 0) return;
  h++;
  while (*h == ' ') h++;
  size_t n = 0;
  // A line with "# ab.tv;x | Title" gives "ab.tv;x", then "ab.tv" when cutsemi is set. In quotes,
  // "a b.tv" is taken up to the closing quote. Both loops stop one short of room for the
  // terminator.
  if (*h == '"') {
    h++;
    while (h[n] && h[n] != '"' && n + 1 < room) n++;
  } else {
    while (h[n] && h[n] != ' ' && h[n] != '\r' && h[n] != '\n' && n + 1 < room) n++;
  }
  memcpy(out, h, n);
  out[n] = 0;
  if (cutsemi) {
    char* semi = strchr(out, ';');
    if (semi) *semi = 0;
  }
  if (upper) strupr(out);
}

// The open files of one database's title index for a scan outside any list.
struct TitleScan {
  int dbase = -1;
  int type = 0;
  IO_FILE* text1 = nullptr;
  // Stays null when the database has no second title file or that file cannot be opened; this
  // alone does not make open fail.
  IO_FILE* text2 = nullptr;
  IO_FILE* rec = nullptr;
  IO_FILE* cache = nullptr;
  // Set only once a temporary name has been formed; the destructor takes a non-empty path as the
  // order to delete the file.
  char cachepath[XL_PATHMAX + 1] = {0};
  long count = 0;

  // 0, or -2 when a file cannot be opened.
  int open(int d) {
    // The result can also be 1: the title text is open but has no record file. Then count stays 0
    // and the caller must read with next_plain instead of line. Early returns leave files open for
    // the destructor to close.
    dbase = d;
    type = xl_dbase_type(d);
    char name[64], ext[32], path[XL_PATHMAX + 1];
    const char* dir = xl_dbase_cimdir(d);
    if (!join3(path, dir, xl_dbase_cimmutname(d, 1, name), ".mn1") || io_stat(path) != 0)
      return -2;
    text1 = io_fopen(path, "rb", 0);
    if (!text1) return -2;
    if (xl_dbase_isupg(d) && join3(path, dir, xl_dbase_cimmutname(d, 2, name), ".mn1") &&
        io_stat(path) == 0)
      text2 = io_fopen(path, "rb", 0);
    if (!join3(path, dir, xl_dbase_cimmutname(d, 1, name), xl_dbase_cimmutext(d, ext)))
      return -2;
    // Plain title texts can still be read line by line without their records.
    if (io_stat(path) != 0) return type <= 73 ? 1 : -2;
    rec = io_fopen(path, "rb", 0);
    if (!rec) return -2;
    count = xl_cimmut_xlstdb(d, path);
    if (count < 0) return -2;
    // Above type 73 a temporary file is handed to the line reader as its cache; lower types pass
    // null there.
    if (type > 73) {
      char tmp[XL_PATHMAX + 1];
      if (io_tmpnam(WRITEPATH, tmp) != 0 || !join3(cachepath, WRITEPATH, tmp, "")) return -2;
      cache = io_fopen(cachepath, "w+b", 0);
      if (!cache) return -2;
    }
    return 0;
  }
  // Without records: the next plain title line (the header skipped) in
  // para_puff, or null at the end.
  char* next_plain(long t) {
    // Row 0 reads two lines, the header and the first title. The calls must therefore start at 0
    // and go up by one, since t does not position the file.
    if (t == 0 && !io_fgets(para_puff, XL_TEXTBUF, text1)) return nullptr;
    if (!io_fgets(para_puff, XL_TEXTBUF, text1)) return nullptr;
    para_puff[strcspn(para_puff, "\r\n")] = 0;
    return para_puff;
  }
  // The title line of record t in para_puff, or null.
  char* line(long t, xlststru* r) {
    // List -1 means that the record comes from the open file and not from a list. Null here is a
    // failed read, not the end; the caller bounds t by count.
    if (xl_cimmut_data(-1, rec, t, dbase, r) != 0) return nullptr;
    if (xl_get_cimmut_para(r->offset, r->length, r->fileno, r->lineno, type, text1, text2,
                           cache) != 0)
      return nullptr;
    return para_puff;
  }
  ~TitleScan() {
    if (text1) io_fclose(text1);
    if (text2) io_fclose(text2);
    if (rec) io_fclose(rec);
    if (cache) io_fclose(cache);
    // Removed after the handle is closed, because Windows does not delete a file opened this way.
    if (cachepath[0]) io_remove(cachepath);
    // The shared line cache and windows described these files, not a list's.
    xl_list_clearbuffers(-1);
  }
};

// Words of one areas-of-law line: 1, 0 for a line the list skips (a "#"
// comment, an empty line), -1 malformed.
int area_words(const char* line, char* ext, char* kind) {
  if (line[0] == '#' || line[0] == '\r' || line[0] == '\n') return 0;
  int a, b;
  int got;
  // The leading number pair is optional: "1.2 KOR X" and "KOR X" both give "KOR" and "X". The
  // width of 20 needs buffers of at least 21 bytes.
  if (sscanf(line, " %d.%d ", &a, &b) == 2)
    got = sscanf(line, "%*d.%*d %20s %20s", ext, kind);
  else
    got = sscanf(line, "%20s %20s", ext, kind);
  return got == 2 ? 1 : -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------
char* xl_nummer2fname(int year, long number, char* ext, int kind, char* out) {
  if (!out) return out;
  char e[XL_EXTLEN] = {0};
  if (ext) {
    // The caller's ext is upper-cased in place; the KOR replacements below change only the local
    // copy.
    strupr(ext);
    hl_strncpy(e, ext, XL_EXTLEN - 1);
  }
  // KOR numbers of 2000 and 3000 have their own extensions.
  if (strcmp(e, "KOR") == 0 && number >= 2000 && number <= 2999) strcpy(e, "KO2");
  if (strcmp(e, "KOR") == 0 && number >= 3000 && number <= 3999) strcpy(e, "KO3");
  char y[8];
  // 1995 becomes "995" and 2004 becomes "A04". A year outside the two ranges becomes "000", which
  // parse_fname reads back as year 0.
  if (year >= 1001 && year <= 1999)
    snprintf(y, sizeof y, "%.3d", year - 1000);
  else if (year >= 2000 && year <= 2010)
    snprintf(y, sizeof y, "A%.2d", year - 2000);
  else
    strcpy(y, "000");
  // A number that needs more than five digits, or is negative, is written as 0 and not refused.
  if (number >= 100000 || number < 0) number = 0;
  // Year 1995, number 12, kind 'K' and ext "TV" give "995K0012.TV"; without a kind it is
  // "99500012.TV". Number 12345 gives "99512345.TV": the fifth digit takes the place of the kind
  // letter, which is then lost.
  if (number < 10000) {
    char k = kind ? (char)toupper(kind) : '0';
    snprintf(out, XL_FNAMELEN, "%s%c%.4ld.%s", y, k, number, e);
  } else {
    snprintf(out, XL_FNAMELEN, "%s%.5ld.%s", y, number, e);
  }
  return out;
}

unsigned xl_ext2kibo(const char* ext) {
  if (!ext || !ext[0]) return 0;
  auto up = [](char c) { return (unsigned)toupper((unsigned char)c); };
  // Three letters are packed in base 35 with 'A' as 0, and a missing letter counts as 'A'. "KOR"
  // gives 10 * 1225 + 14 * 35 + 17 = 12757. A digit lies below 'A' and lowers the sum: "KO2" gives
  // 12740 - 15 = 12725.
  unsigned c0 = up(ext[0]);
  unsigned c1 = ext[1] ? up(ext[1]) : 65;
  unsigned c2 = ext[1] && ext[2] && ext[2] != ' ' ? up(ext[2]) : 65;
  return (unsigned short)((c0 - 65) * 1225 + (c1 - 65) * 35 + (c2 - 65));
}

int xl_kibo_row(int dbase, const char* ext, int kind) {
  // An invalid index or null ext gives the same -1 as an issuer that is absent from a readable
  // list.
  if (xl_dbase_checkdbasecount(dbase) != 0 || !ext) return -1;
  char name[64], e[32], path[XL_PATHMAX + 1];
  if (!join3(path, xl_dbase_cimdir(dbase), xl_dbase_jogtername(dbase, name),
             xl_dbase_jogterext(dbase, e)) ||
      io_stat(path) != 0)
    return XL_KIBO_NOLIST;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -2;
  char line[256], w1[21], w2[21];
  // row counts only entries, since it must match the row numbers held in title records; lineno
  // counts skipped lines too and serves the damage message.
  int row = 0, found = -1, entries = 0, lineno = 0;
  while (io_fgets(line, sizeof line, f)) {
    lineno++;
    int r = area_words(line, w1, w2);
    if (r == 0) continue;
    // A line without its extension and kind word does not parse: a damaged
    // file, not an issuer that is absent.
    if (r < 0) {
      char what[64];
      snprintf(what, sizeof what, "a(z) %d. sora hibás", lineno);
      xl_damaged(path, what);
      found = -2;
      break;
    }
    entries++;
    strupr(w1);
    // Only the word from the list is upper-cased, so ext must arrive in upper case. Kind 0 accepts
    // the first entry with the extension, whatever its letter.
    if (strcmp(w1, ext) == 0 && (kind == 0 || toupper((unsigned char)w2[0]) == toupper(kind))) {
      found = row;
      break;
    }
    row++;
  }
  io_fclose(f);
  // A file with nothing but comments or blank lines is reported like a missing list, so that the
  // caller falls back on comparing names.
  return found == -1 && entries == 0 ? XL_KIBO_NOLIST : found;
}

namespace {

// Parses a name; the issuer row is looked up in catalogue entry orderdb.
void parse_fname(const char* name, int* year, long* number, char* ext, int* kind, int* order,
                 int orderdb) {
  char buf[XL_PATHMAX + 1];
  hl_strncpy(buf, name ? name : "", XL_PATHMAX);
  // The test is for a small 'w' and must come before the upper-casing below, which would hide it.
  // The tail is copied first because buf itself receives the converted name.
  if (strchr(buf, 'w') && strlen(buf) > 3) {
    // A link code: its part from the fourth character names the file.
    char code[XL_PATHMAX + 1];
    hl_strncpy(code, buf + 3, XL_PATHMAX);
    xl_kerhiv2fname(code, buf);
  }
  strupr(buf);
  char e[XL_EXTLEN] = {0};
  char* dot = strrchr(buf, '.');
  if (dot) {
    hl_strncpy(e, dot + 1, XL_EXTLEN - 1);
    *dot = 0;
  }
  // The fourth character is a kind letter only when it sorts after '9'. "995K0012.TV" gives kind
  // 'K' and number 12; "99512345.TV" gives no letter and number 12345. Number and kind are read
  // after the extension has been cut off.
  int k = strlen(buf) > 3 && buf[3] > '9' ? (unsigned char)buf[3] : 0;
  long n = 0;
  if (strlen(buf) > (k ? 4u : 3u)) sscanf(buf + (k ? 4 : 3), "%ld", &n);
  int y = 0;
  // "A04" gives 2004 and "995" gives 1995. Anything that does not parse, and "000", leaves year 0.
  if (buf[0] == 'A') {
    int v = 0;
    if (sscanf(buf + 1, "%2d", &v) == 1) y = 2000 + v;
  } else {
    char head[4] = {0};
    // head is zero-filled and the copy stops at the end of a short name, so atoi gets terminated
    // text.
    memcpy(head, buf, strnlen(buf, 3));
    int v = atoi(head);
    if (v != 0) y = 1000 + v;
  }
  if (year) *year = y;
  if (number) *number = n;
  if (ext) strcpy(ext, e);
  if (kind) *kind = k ? k : '0';
  if (order) {
    *order = orderdb >= 0 ? xl_kibo2sorrend_in(orderdb, e, k ? k : '0') : -1;
    // Any negative look-up result becomes -1, so callers need to test for one value only.
    if (*order < 0) *order = -1;
  }
}

}  // namespace

int xl_fname2nummer(const char* name, int* year, long* number, char* ext, int* kind, int* order) {
  // The issuer row refers to the current database's list; the two functions that take a list use
  // that list's own database instead.
  parse_fname(name, year, number, ext, kind, order, xl_DT);
  return 0;
}

int xl_text_nummer(int list, int* year, long* number, char* ext, int* kind, int* order) {
  liststru* l = xl_list_rec(list);
  if (!l || (l->kind != XL_LIST_TEXT && l->kind != XL_LIST_TEXTDEL)) return -1;
  char name[XL_PATHMAX + 1];
  hl_strncpy(name, l->textname, XL_PATHMAX);
  parse_fname(name, year, number, ext, kind, order, l->dbase);
  return 0;
}

char* xl_cimmut_textname(int list, long n, char* out) {
  if (!out) return out;
  out[0] = 0;
  // A row without a title line may pass null on; xl_cimmut_linename turns that into empty text.
  return xl_cimmut_linename(xl_cimmut_para(list, n), out);
}

char* xl_cimmut_linename(const char* line, char* out) {
  if (!out) return out;
  out[0] = 0;
  // out must hold XL_FNAMELEN bytes. The case of the name is kept here, unlike in the searches,
  // which upper-case both sides.
  if (line) line_fname(line, out, XL_FNAMELEN, true, false);
  return out;
}

int xl_cimmut_nummer(int list, long n, int* year, long* number, char* ext, int* kind, int* order) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  char name[XL_PATHMAX + 1];
  const char* line = xl_cimmut_para(list, n);
  if (!line) return -1;
  line_fname(line, name, sizeof name, true, false);
  parse_fname(name, year, number, ext, kind, order, l->dbase);
  return 0;
}

// ---------------------------------------------------------------------------
// Title look-ups
// ---------------------------------------------------------------------------
int xl_cimmut_locate(int dbase, char* caller_name, char* line, int size, int* titlefile,
                     int strict) {
  if (!caller_name || xl_dbase_checkdbasecount(dbase) != 0) return -1;
  strupr(caller_name);
  // The scan reads title lines into the shared buffers, where a caller's
  // name may live: it is compared from a copy.
  char name[XL_PATHMAX + 1];
  hl_strncpy(name, caller_name, XL_PATHMAX);
  xl_list_clearbuffers(-1);
  int year, kind;
  long number;
  char ext[XL_EXTLEN];
  parse_fname(name, &year, &number, ext, &kind, nullptr, -1);
  int type = xl_dbase_type(dbase);
  // A row number lets the scan reject records by their fields without reading the title text. A
  // negative A makes it read every title line and compare whole names, which is slower but needs
  // no issuer list.
  int A = xl_kibo_row(dbase, ext, kind);
  if (A == -2) return -2;
  // Without an issuer list the names are compared: there is nothing to be
  // strict about.
  if (A == -1 && strict == 1) return -1;
  // Names with this extension are compared whole even if the issuer is listed. It stands after the
  // strict test, so a strict search for an unlisted issuer has already ended.
  if (strstr(name, ".IRA")) A = -1;
  unsigned code = xl_ext2kibo(ext);

  TitleScan s;
  int opened = s.open(dbase);
  if (opened < 0) return -2;
  char fname[XL_PATHMAX + 1];
  xlststru r;
  if (opened == 1) {
    for (long t = 0; s.next_plain(t); t++) {
      line_fname(para_puff, fname, sizeof fname, true, true);
      if (strcmp(fname, name) != 0) continue;
      if (line && size > 0) hl_strncpy(line, para_puff, (unsigned)size - 1);
      // Plain reading uses the first title file only, so the number is fixed.
      if (titlefile) *titlefile = 1;
      return (int)t;
    }
    return -1;
  }
  for (long t = 0; t < s.count; t++) {
    if (A < 0) {
      const char* ln = s.line(t, &r);
      if (!ln) return -2;
      line_fname(ln, fname, sizeof fname, true, true);
      if (strcmp(fname, name) != 0) continue;
    } else {
      if (xl_cimmut_data(-1, s.rec, t, dbase, &r) != 0) return -2;
      // The cheap record fields are tested first; the title line is read only for records that
      // pass.
      if (r.year != year || r.number != number) continue;
      // From type 30 on the record is matched by its row in the issuer list, below that by the
      // packed issuer code and a letter.
      if (type >= 30) {
        if (r.issuerrow != A) continue;
        const char* ln = s.line(t, &r);
        if (!ln) return -2;
        line_fname(ln, fname, sizeof fname, true, true);
        // The kind is checked in the name itself: a digit in fourth place is accepted for any
        // kind, a letter only when it equals kind. The length test keeps the index inside the
        // name.
        if (strlen(fname) < 4 || !(isdigit((unsigned char)fname[3]) || fname[3] == kind))
          continue;
      } else {
        if ((unsigned)r.issuercode != code) continue;
        // Numbers from 10000 on leave no place for a kind letter in the name, so the letter is not
        // compared.
        if (number < 10000 && r.issuerletter != kind) continue;
        // Nothing is compared here; the line is read so that para_puff holds the matching title
        // for the copy below.
        if (!s.line(t, &r)) return -2;
      }
    }
    if (line && size > 0) hl_strncpy(line, para_puff, (unsigned)size - 1);
    if (titlefile) *titlefile = r.fileno;
    return (int)t;
  }
  return -1;
}

int xl_cimmut_locate(int dbase, const char* name, char* line, int size, int* titlefile,
                     int strict) {
  if (!name) return -1;
  char copy[XL_PATHMAX + 1];
  // Works on a copy because the other overload upper-cases its argument in place.
  hl_strncpy(copy, name, XL_PATHMAX);
  return xl_cimmut_locate(dbase, copy, line, size, titlefile, strict);
}

int xl_cimmut_locatetitle(int list, int year, long number, char* ext, int kind, char* out,
                          int size, int scope) {
  // The return value is 0 in every case, so an empty out is the only sign that no title was found.
  if (out && size > 0) out[0] = 0;
  liststru* l = xl_list_rec(list);
  if (!l || !out || size <= 0) return 0;
  char name[XL_FNAMELEN];
  xl_nummer2fname(year, number, ext, kind, name);
  int order[XL_REFMAX + 3];
  int count = 0;
  // Scopes 0 and 2 search the list's own database, 3 its reference databases, and any other value
  // the databases numbered 1, 8 and 2 in that order. The first hit ends the search.
  if (scope == 0 || scope == 2) {
    order[count++] = l->dbase;
  } else if (scope == 3) {
    int n = xl_dbase_referencecount(list);
    for (int k = 0; k < n && count < XL_REFMAX; k++) order[count++] = xl_dbase_reference(list, k);
  } else {
    for (int no : {1, 8, 2}) order[count++] = xl_dbase_no2dt(no);
  }
  static char line[XL_TEXTBUF];
  for (int k = 0; k < count; k++) {
    if (order[k] < 0) continue;
    // The cast picks the overload that leaves name unchanged for the next round. Strict search
    // skips a database whose issuer list lacks the issuer without scanning it, and a read failure
    // also just moves on.
    if (xl_cimmut_locate(order[k], (const char*)name, line, sizeof line, nullptr, 1) < 0)
      continue;
    const char* bar = strchr(line, '|');
    if (!bar) return 0;
    bar++;
    while (*bar == ' ') bar++;
    // The title is what follows the first '|' and its blanks, up to the line end: "# ab.tv |
    // Title" gives "Title". It is cut to fit size with the terminator.
    size_t n = strcspn(bar, "\r\n");
    if (n > (size_t)size - 1) n = (size_t)size - 1;
    memcpy(out, bar, n);
    out[n] = 0;
    return 0;
  }
  return 0;
}

int xl_celex2fname(int dbase, const char* identifier, char* name, int* row) {
  if (name) name[0] = 0;
  if (row) *row = -1;
  if (!identifier || xl_dbase_checkdbasecount(dbase) != 0) return -1;
  TitleScan s;
  int opened = s.open(dbase);
  if (opened < 0) return -1;
  xlststru r;
  // Plain reading fills no record, so this value is what *row receives in that case.
  r.issuerrow = -1;
  static char field[XL_TEXTBUF];
  // count is 0 in plain reading, so there the loop runs until next_plain returns null.
  for (long t = 0; opened == 1 || t < s.count; t++) {
    const char* ln = opened == 1 ? s.next_plain(t) : s.line(t, &r);
    if (!ln) return -1;
    // Seven words are skipped and the eighth is the identifier. Only the stored word counts, hence
    // the comparison with 1; lines of another shape are passed over.
    if (sscanf(ln, " %*x %*d %*d %*d %*x %*x %*d %63999s", field) != 1) continue;
    if (strcasecmp(field, identifier) != 0) continue;
    // The name is not cut at ';' here, unlike in xl_cimmut_locate.
    if (name) line_fname(ln, name, XL_FNAMELEN, false, true);
    if (row) *row = r.issuerrow;
    return 0;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Header fields
// ---------------------------------------------------------------------------
char* xl_text_forrasstr(int list, char* out, int size) {
  if (!out || size <= 0) return out ? out : g_empty;
  out[0] = 0;
  liststru* l = xl_list_rec(list);
  if (!l || xl_text_isforras(list) != 1) return out;
  char* f = bori_content(xl_get_bori(list, nullptr, 0, 1, '3', '0', 1));
  // The content must start with a comma, which is dropped; any other field leaves out empty.
  if (!f || f[0] != ',') return out;
  f++;
  int no = xl_dbase_dt2no(l->dbase);
  if (no >= 60 && no <= 66) {
    // Hungarian, English and German notes separated by '#'.
    int part = xl_language == 2 ? 1 : xl_language == 3 ? 2 : 0;
    const char* p = f;
    for (int k = 0; k < part && p; k++) {
      p = strchr(p, '#');
      if (p) p++;
    }
    // A note with fewer parts than the language needs gives empty text: "a#b" has no third part
    // for language 3.
    if (!p) return out;
    size_t n = strcspn(p, "#");
    if (n > (size_t)size - 1) n = (size_t)size - 1;
    memcpy(out, p, n);
    out[n] = 0;
    return out;
  }
  int o = 0;
  for (const char* p = f; *p && o < size - 1; p++) {
    if (*p == '#') {
      // The two characters of a line break are written together or not at all: "a#b" with size 3
      // ends as "a", with size 4 as "a" and a full break.
      if (o + 2 > size - 1) break;
      out[o++] = '\r';
      out[o++] = '\n';
    } else {
      out[o++] = *p;
    }
  }
  out[o] = 0;
  return out;
}

char* xl_text_celexstr(int list, char* out, int size) {
  if (!out || size <= 0) return out ? out : g_empty;
  out[0] = 0;
  if (!xl_list_rec(list) || xl_text_iscelex(list) != 1) return out;
  char* f = bori_content(xl_get_bori(list, nullptr, 0, 1, '3', '2', 1));
  if (!f || f[0] != ',') return out;
  copy_cut(out, f + 1, size);
  // Everything from the first '~' on is dropped, and only then are the blanks removed.
  char* t = strchr(out, '~');
  if (t) *t = 0;
  xl_remspaces(out);
  return out;
}

// ---------------------------------------------------------------------------
// Cross references
// ---------------------------------------------------------------------------
char* xl_kivesz_kerhivpara(const char* text, int n) {
  static char out[XL_TEXTBUF];
  out[0] = 0;
  if (!text || n < 1) return out;
  const char* p = text;
  for (int k = 0; k < n; k++) {
    p = strstr(p, "@D");
    if (!p) return out;
    // Steps past each mark but the last, so that p ends on the n-th "@D" and the search below
    // belongs to that field.
    if (k + 1 < n) p += 2;
  }
  const char* t = strchr(p, '~');
  // The section counts only if "@d" follows the closing '~' directly. "@D 995K0012.TV ~@d5,x~"
  // gives "5", since the text ends at the first ',', '-' or '~'.
  if (!t || strncmp(t + 1, "@d", 2) != 0) return out;
  t += 3;
  size_t len = strcspn(t, ",-~");
  if (len >= sizeof out) len = sizeof out - 1;
  memcpy(out, t, len);
  out[len] = 0;
  return out;
}

namespace {

// The n-th "@D" field of text (a paragraph or a footnote).
int kerhiv_of(int list, char* text, long para, int n, char* target, char* section, int size) {
  if (target && size > 0) target[0] = 0;
  if (section && size > 0) section[0] = 0;
  if (!target || !section || size <= 0 || n < 1) return -1;
  static char whole[XL_TEXTBUF];
  if (text) {
    hl_strncpy(whole, text, XL_TEXTBUF - 1);
  } else {
    const char* p = xl_text_para(list, para);
    if (!p) return -1;
    hl_strncpy(whole, p, XL_TEXTBUF - 1);
  }
  static char field[XL_TEXTBUF];
  // Copied before trimming, because bori_content writes into the text it is given.
  hl_strncpy(field, xl_get_bori(list, whole, para, n, 'D', 0, 1), XL_TEXTBUF - 1);
  if (strlen(field) <= 2) return -1;
  char* f = bori_content(field);
  if (const char* h = strchr(f, '#')) {
    // "#file#section": a reference into the first database.
    h++;
    size_t len = strcspn(h, "#~ ");
    // "#995K0012.TV#5~" gives target "1A995K0012.TV" and section "5". The name is cut to the size
    // - 3 characters left after the prefix and the terminator.
    int o = snprintf(target, (size_t)size, "1A");
    if (o < size) {
      size_t room = (size_t)(size - o - 1);
      if (len > room) len = room;
      memcpy(target + o, h, len);
      target[o + len] = 0;
    }
    const char* h2 = strchr(h, '#');
    if (h2) {
      h2++;
      size_t sl = strcspn(h2, "~");
      if (sl > (size_t)size - 1) sl = (size_t)size - 1;
      memcpy(section, h2, sl);
      section[sl] = 0;
    }
    return 0;
  }
  size_t len = strcspn(f, " ");
  if (len > (size_t)size - 1) len = (size_t)size - 1;
  memcpy(target, f, len);
  target[len] = 0;
  // The section is looked up in the same text with the same n, so it belongs to the field that
  // gave the target.
  copy_cut(section, xl_kivesz_kerhivpara(whole, n), size);
  return 0;
}

}  // namespace

int xl_kivesz_kerhiv(int list, long para, int n, char* target, char* section, int size) {
  if (!xl_list_rec(list)) return -1;
  return kerhiv_of(list, nullptr, para, n, target, section, size);
}

int xl_kivesz_kerhiv1lbj(int list, long para, int n, char* target, char* section, int size) {
  if (!xl_list_rec(list)) return -1;
  static char lbj[XL_TEXTBUF];
  // The footnote text is copied so that the following reads cannot change it; n then counts the
  // fields inside the footnote, not inside the paragraph.
  hl_strncpy(lbj, xl_text_1lbj(list), XL_TEXTBUF - 1);
  if (!lbj[0]) {
    if (target && size > 0) target[0] = 0;
    if (section && size > 0) section[0] = 0;
    return -1;
  }
  return kerhiv_of(list, lbj, para, n, target, section, size);
}

char* xl_kivesz_lbj(int list, long para, int n) {
  if (!xl_list_rec(list)) return g_empty;
  static char field[XL_TEXTBUF];
  hl_strncpy(field, bori_content(xl_get_bori(list, nullptr, para, n, 'B', 0, 1)), XL_TEXTBUF - 1);
  return xl_text_lbj_pecs161(list, field);
}

int xl_create_lbjfile(int list, char* name, long para, int n) {
  if (!name) return -1;
  name[0] = 0;
  if (!xl_list_rec(list)) return -1;
  char tmp[XL_PATHMAX + 1];
  // name receives the full path of a new temporary file. On success the file stays and the caller
  // has to remove it.
  if (io_tmpnam(WRITEPATH, tmp) != 0 || !join3(name, WRITEPATH, tmp, "")) return -1;
  static char content[XL_TEXTBUF];
  hl_strncpy(content, bori_content(xl_get_bori(list, nullptr, para, n, 'B', 0, 1)),
             XL_TEXTBUF - 1);
  IO_FILE* f = io_fopen(name, "wb", 0);
  if (!f) return -1;
  bool ok = io_fputs("\r\n@G2~", f) >= 0 && io_fputs(content, f) >= 0 && io_fputs(" \r\n", f) >= 0;
  // Buffered data may reach the disk only at closing, so a failed close counts as a failed write
  // and the file is removed.
  if (io_fclose(f) != 0) ok = false;
  if (!ok) {
    io_remove(name);
    name[0] = 0;
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------
char* xl_text_paraxgraf(int list, long para, int n, char* out) {
  if (!out) return g_empty;
  out[0] = 0;
  if (!xl_list_rec(list) || n < 0) return out;
  // n counts from 0 while xl_get_bori counts fields from 1. If the 'P' field is missing or blank,
  // the 'q' field of the same number is tried.
  char* f = bori_content(xl_get_bori(list, nullptr, para, n + 1, 'P', 0, 1));
  if (!f || !*f || strspn(f, " ") == strlen(f))
    f = bori_content(xl_get_bori(list, nullptr, para, n + 1, 'q', 0, 1));
  if (!f) return out;
  // out must hold XL_PICTNAMELEN bytes.
  hl_strncpy(out, f, XL_PICTNAMELEN - 1);
  xl_remspaces(out);
  return out;
}

namespace {

// The name a picture is stored under: ".bml" for bitmaps.
void stored_name(const char* name, char* out, size_t room) {
  char base[XL_PATHMAX + 1];
  hl_strncpy(base, name, XL_PATHMAX);
  char* dot = strrchr(base, '.');
  char ext[XL_PATHMAX + 1] = {0};
  // A dot followed by a path separator belongs to a directory, so such a name is treated as having
  // no extension.
  if (dot && !strpbrk(dot, "/\\")) {
    hl_strncpy(ext, dot, XL_PATHMAX);
    *dot = 0;
  }
  char lower[XL_PATHMAX + 1];
  hl_strncpy(lower, ext, XL_PATHMAX);
  strlwr(lower);
  // Tested on a lower-case copy: "a.BMP" becomes "a.bml", while "a.WMF" keeps its extension and
  // case.
  if (strstr(lower, "bm"))
    snprintf(out, room, "%s.bml", base);
  else
    snprintf(out, room, "%s%s", base, ext);
}

// One archive: ptrdir + stem + ".ptr" and datdir + stem + ".dat". 0 when
// the picture was unpacked.
int try_archive(const char* ptrdir, const char* datdir, const char* stem, const char* suffix,
                const char* name, char* path) {
  char ptr[XL_PATHMAX + 1], dat[XL_PATHMAX + 1], s[XL_PATHMAX + 1];
  if (!join3(s, stem, suffix, "") || !join3(ptr, ptrdir, s, ".ptr") ||
      !join3(dat, datdir, s, ".dat"))
    return -1;
  // An archive without its pointer file is simply not there; the search moves on without a damage
  // message.
  if (io_stat(ptr) != 0) return -1;
  char n[XL_PATHMAX + 1];
  hl_strncpy(n, name, XL_PATHMAX);
  int fault = XL_BMP_FAULT_NONE;
  if (xl_bku_bmp_fault(ptr, dat, n, path, &fault) == 0) return 0;
  // A damaged archive is named once; the search goes on in the others.
  if (fault == XL_BMP_FAULT_POINTERS) xl_damaged(ptr, "a képtár mutatófájlja csonka vagy hibás");
  if (fault == XL_BMP_FAULT_DATA) xl_damaged(dat, "a képtár adatfájlja csonka vagy hibás");
  return -1;
}

}  // namespace

int xl_text_graf(int list, const char* name, char* path) {
  if (path) path[0] = 0;
  liststru* l = xl_list_rec(list);
  if (!l || !name || !path || l->generation <= 25) return -1;
  int d = l->dbase;
  char want[XL_PATHMAX + 1], own[64];
  stored_name(name, want, sizeof want);
  xl_dbase_pictscrname(d, own);
  const char* cim = xl_dbase_cimdir(d);
  // An online database's pictures come from another copy's update.
  std::unique_ptr<IoFileSetRead> reading(dbaset[d]->online ? new IoFileSetRead(cim) : nullptr);
  char p0[XL_PATHMAX + 1], p1[XL_PATHMAX + 1], p3[XL_PATHMAX + 1], p4[XL_PATHMAX + 1];
  hl_strncpy(p0, xl_dbase_pict0dir(), XL_PATHMAX);
  hl_strncpy(p1, xl_dbase_pict1dir(), XL_PATHMAX);
  hl_strncpy(p3, xl_dbase_pict3dir(), XL_PATHMAX);
  hl_strncpy(p4, xl_dbase_pict4dir(), XL_PATHMAX);
  // The first archive that yields the picture wins, so the order decides between equal names. The
  // database's own archive comes first, with pointers in the title directory and data in the
  // picture directory; then the shared ones, and last those of the second title file.
  if (own[0] && try_archive(cim, xl_dbase_pictdir(d), own, "", want, path) == 0) return 0;
  if (try_archive(p4, p4, "pictbml4", "", want, path) == 0) return 0;
  if (try_archive(p3, p3, "pictbml3", "", want, path) == 0) return 0;
  if (try_archive(p0, p0, "pictbml0", "", want, path) == 0) return 0;
  if (try_archive(p1, p1, "pictbml1", "", want, path) == 0) return 0;
  if (try_archive(cim, cim, "pictbml1", "", want, path) == 0) return 0;
  if (own[0] && try_archive(p1, p1, own, "1", want, path) == 0) return 0;
  if (xl_dbase_isupg(d)) {
    if (try_archive(cim, cim, "pictbml2", "", want, path) == 0) return 0;
    if (own[0] && try_archive(cim, cim, own, "2", want, path) == 0) return 0;
  }
  // Emptied again in case a failed attempt has written to it.
  path[0] = 0;
  return -1;
}

int xl_dbase_graf(int dbase, const char* name, char* path) {
  if (path) path[0] = 0;
  if (xl_dbase_checkdbasecount(dbase) != 0 || !name || !path) return -1;
  char want[XL_PATHMAX + 1], own[64];
  stored_name(name, want, sizeof want);
  xl_dbase_pictscrname(dbase, own);
  const char* cim = xl_dbase_cimdir(dbase);
  // Held until the function returns, so it covers every archive tried below; for a database that
  // is not online it is null.
  std::unique_ptr<IoFileSetRead> reading(dbaset[dbase]->online ? new IoFileSetRead(cim) : nullptr);
  if (own[0] && try_archive(cim, xl_dbase_pictdir(dbase), own, "", want, path) == 0)
    return 0;
  // Unlike xl_text_graf, this works without an open text and does not look in the four shared
  // picture directories.
  if (try_archive(cim, cim, "pictbml1", "", want, path) == 0) return 0;
  if (xl_dbase_isupg(dbase)) {
    if (own[0] && try_archive(cim, cim, own, "2", want, path) == 0) return 0;
    if (try_archive(cim, cim, "pictbml2", "", want, path) == 0) return 0;
  }
  path[0] = 0;
  return -1;
}
