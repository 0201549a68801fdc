// Draft-legislation processing: keyword narrowing, cross-reference search and
// paragraph addressing. The amendments of an open text are in
// draftleg_amend.cpp, the file readers in draftleg_files.cpp.
#include "online/draftleg.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_fnames.h"
#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "online/draftleg_internal.h"
#include "engine/dbtext/makedbase_markup.h"
#include "search/xl_tszo.h"
#include "search/xl_words34.h"

// ---------------------------------------------------------------------------
// Subject keywords of database 1
// ---------------------------------------------------------------------------

static char* tszobit = nullptr;
// Size of tszobit in bytes, one flag per keyword; nonzero exactly while tszobit is allocated,
// because init and end change the two together.
static long tszocount = 0;
// Name that tszoinit takes from the catalog for database 1; tszosearch passes it on, so it must be
// filled before a search.
static char tszoname[64];

// Ends an earlier session first, so a repeated call does not leak the flag array. Returns the
// number of keywords, or -1; tszobit stays null on failure, which makes the other tszo functions
// refuse to work.
long xl_tvalkotas_tszoinit() {
  xl_tvalkotas_tszoend();
  int d = xl_dbase_no2dt(1);
  if (d < 0) return -1;
  xl_dbase_mutatoname(d, tszoname);
  long n = xl_tszo_numall(xl_dbase_cimdir(d), tszoname);
  if (n <= 0 || xl_tszo_begin(xl_dbase_cimdir(d), tszoname) != 0) return -1;
  tszobit = (char*)io_malloc((size_t)n);
  if (!tszobit) {
    // The tree is already open here, and tszoend would not close it later because it acts only
    // when tszobit is set.
    xl_tszo_end();
    return -1;
  }
  // With each flag set to 1 the whole tree counts as selected until a search changes the flags.
  memset(tszobit, 1, (size_t)n);
  tszocount = n;
  xl_tszo_inite(tszobit, n);
  return n;
}

// Hands the flags to the word-index search, then passes them to xl_tszo_inite so that the tree's
// numbering follows the new selection. The result is the number of selected entries, the range in
// which tszostr takes its positions. Empty text or "*" selects everything without a search.
long xl_tvalkotas_tszosearch(const char* text) {
  if (!tszobit || !text) return -1;
  if (!text[0] || strcmp(text, "*") == 0) {
    memset(tszobit, 1, (size_t)tszocount);
  } else {
    int d = xl_dbase_no2dt(1);
    if (d < 0) return -1;
    int r = lumindex3_Best_Search(xl_dbase_idxdir(d), tszoname, 0, text, 3, 0, 1, 0, 0xFFF2,
                                  (unsigned char*)tszobit, tszocount, nullptr, WRITEPATH, 0);
    // A failed search returns before xl_tszo_inite, so the tree is not set up again from the flags
    // of that search.
    if (r != 0) return -1;
  }
  xl_tszo_inite(tszobit, tszocount);
  return xl_tszo_num();
}

// Appends piece and "#" to buf; false when it does not fit.
static bool append_item(char* buf, int size, const char* piece) {
  size_t have = strlen(buf), n = strlen(piece);
  // The 2 covers the "#" and the closing zero. With "ab#" in buf and the piece "cd" the need is 3
  // + 2 + 2 = 7 bytes, so size 7 is just enough.
  if ((long)(have + n + 2) > (long)size) return false;
  memcpy(buf + have, piece, n);
  buf[have + n] = '#';
  buf[have + n + 1] = 0;
  return true;
}

// Joins entries first to first + n - 1 of the current selection: first 2 and n 3 give entries 2, 3
// and 4, each followed by "#". An entry that cannot be read or does not fit ends the call with -1,
// and buf keeps what was appended before it.
int xl_tvalkotas_tszostr(long first, long n, char* buf, int size) {
  if (!tszobit || !buf || size < 1 || first < 0 || n < 0) return -1;
  buf[0] = 0;
  for (long k = first; k < first + n; k++) {
    char word[XL_TSZO_VALUEMAX + 1];
    if (xl_tszo_get(k, word, sizeof word) != 0 || !append_item(buf, size, word)) return -1;
  }
  return 0;
}

// Lists the children of the one selected keyword equal to text. No match and several matches both
// give 0 with an empty buf, so a caller cannot tell them from a keyword without children.
int xl_tvalkotas_tszochild(const char* text, char* buf, int size) {
  if (!tszobit || !text || !buf || size < 1) return -1;
  buf[0] = 0;
  long match = -1, matches = 0, all = xl_tszo_num();
  size_t tlen = strlen(text);
  // The scan stops at the second match, since two are enough to make the keyword ambiguous.
  for (long k = 0; k < all && matches < 2; k++) {
    char word[XL_TSZO_VALUEMAX + 1];
    if (xl_tszo_get(k, word, sizeof word) != 0) continue;
    // The comparison covers just tlen characters, so the lengths must agree too; otherwise "tax"
    // would also match "taxation".
    if (strlen(word) == tlen && tszoclass_huncmpn(word, text, (int)tlen) == 0) {
      match = k;
      matches++;
    }
  }
  if (matches != 1) return 0;
  int children = xl_tszo_numchild(match);
  for (int j = 0; j < children; j++) {
    char child[XL_TSZO_VALUEMAX + 1];
    if (xl_tszo_getchild(match, j, child, sizeof child) != 0) continue;
    if (!append_item(buf, size, child)) return -1;
  }
  return 0;
}

// May be called without a session or twice: the null test makes the second call do nothing.
int xl_tvalkotas_tszoend() {
  if (tszobit) {
    io_free(tszobit);
    tszobit = nullptr;
    tszocount = 0;
    xl_tszo_end();
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Cross-reference files
// ---------------------------------------------------------------------------

long parnumall = 0;
// The row is the source number minus one. Row 1 may stay null for a whole session, because
// database 16 is optional.
static IO_FILE* khfile[2][3];  // [database 1 / 16][.2pt .2pr .2dt]
// An empty name means that no session is open; the search, the listing and the end function all
// test it.
static char khresult[IO_NAMELEN];

// Skips null entries and clears what it closes, so it can run on a partly filled table and again
// later without closing a handle twice.
static void kerhiv_close_files() {
  for (auto& db : khfile)
    for (auto& f : db) {
      if (f) io_fclose(f);
      f = nullptr;
    }
}

// Opens the three files of database number no into files; all or none.
static bool kerhiv_open(int no, IO_FILE** files) {
  int d = xl_dbase_no2dt(no);
  if (d < 0) return false;
  char path[3][IO_NAMELEN];
  // The three paths are built and checked before the first open, so a missing file is found while
  // there is nothing to undo.
  for (int k = 0; k < 3; k++) {
    char name[32];
    int n = snprintf(path[k], IO_NAMELEN, "%s%s", xl_dbase_cimdir(d), xl_dbase_kerhivfilename(d, k, name));
    if (n < 0 || n >= IO_NAMELEN || io_stat(path[k]) != 0) return false;
  }
  for (int k = 0; k < 3; k++) {
    files[k] = io_fopen(path[k], "rb", 0);
    if (!files[k]) {
      // Closes and clears the files opened before the failing one, so the row is left null;
      // kh_search_one takes a null first file to mean that the database is absent.
      for (int j = 0; j < k; j++) {
        io_fclose(files[j]);
        files[j] = nullptr;
      }
      return false;
    }
  }
  return true;
}

int xl_tvalkotas_kerhivinit() {
  xl_tvalkotas_kerhivend();
  if (!kerhiv_open(1, khfile[0])) return -1;
  // The result is ignored on purpose of the rule that database 16 is optional; without it,
  // searches in source 2 simply find nothing.
  kerhiv_open(16, khfile[1]);
  char name[IO_NAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0 ||
      snprintf(khresult, sizeof khresult, "%s%s", WRITEPATH, name) >= (int)sizeof khresult) {
    // The name is cleared because a nonempty one marks the session as ready.
    khresult[0] = 0;
    kerhiv_close_files();
    return -1;
  }
  parnumall = 0;
  return 0;
}

namespace {

// Limits: labels in one reference, bytes of a line buffer, and range lines read for one pointer
// line, whose count comes from the file.
enum { KH_MAXLABELS = 64, KH_LINEMAX = 4096, KH_MAXLINES = 1000000 };

// Reads one line of f into buf; a longer line is read to its end and cut.
bool kh_line(IO_FILE* f, char* buf, int size) {
  if (!io_fgets(buf, size, f)) return false;
  size_t n = strlen(buf);
  // A full buffer without a line end means that the line goes on. Its rest is read and dropped,
  // otherwise the next call would return the tail as if it were a line of its own.
  if (n + 1 == (size_t)size && buf[n - 1] != '\n') {
    char skip[512];
    while (io_fgets(skip, sizeof skip, f)) {
      size_t m = strlen(skip);
      if (m && skip[m - 1] == '\n') break;
    }
  }
  return true;
}

// Writes the result file as 5-byte records: the data offset in four bytes, lowest first, then the
// source number. kerhivstr relies on this layout.
struct KhWriter {
  IO_FILE* f;
  long count;
  bool have_last;
  unsigned long last_offset;
  int last_src;
  bool ok;
  void put(unsigned long offset, int src) {
    // Drops a record equal to the one just before it. The same pair is written again when another
    // record stands between, so this is not a full removal of duplicates.
    if (have_last && offset == last_offset && src == last_src) return;
    unsigned char r[5] = {(unsigned char)offset, (unsigned char)(offset >> 8),
                          (unsigned char)(offset >> 16), (unsigned char)(offset >> 24),
                          (unsigned char)src};
    // A write error is only remembered here; kh_search looks at ok once after both databases are
    // done.
    if (io_fwrite(r, 1, 5, f) != 5) ok = false;
    have_last = true;
    last_offset = offset;
    last_src = src;
    count++;
  }
};

// Matches of one database's files (source 1 or 2). false on a read failure.
bool kh_search_one(IO_FILE** files, int src, const char* key,
                   char (*labels)[DL_LABELMAX + 1], int nlabels, KhWriter* w) {
  if (!files[0]) return true;
  if (io_fseek(files[0], 0, SEEK_SET) != 0) return false;
  char line[KH_LINEMAX];
  while (kh_line(files[0], line, sizeof line)) {
    char k[DL_KEYMAX + 1];
    long count, offset;
    if (dl_parse_ptrline(line, k, &count, &offset) != 0) continue;
    int c = strcmp(k, key);
    // Relies on the pointer file being sorted by key in strcmp order: smaller keys are skipped and
    // the first greater one ends the scan. An equal key does not end it, so several pointer lines
    // with the same key are all followed.
    if (c < 0) continue;
    if (c > 0) break;  // the key is passed
    if (io_fseek(files[1], offset, SEEK_SET) != 0) return false;
    for (long i = 0; i < count && i < KH_MAXLINES; i++) {
      char r[KH_LINEMAX];
      if (!kh_line(files[1], r, sizeof r)) break;
      long dt;
      const char* ranges;
      if (dl_parse_rangeline(r, &dt, &ranges) != 0) continue;
      // The first label that fits writes the record and ends the loop, so a line covered by
      // several labels still gives one record.
      for (int j = 0; j < nlabels; j++)
        if (dl_label_in_ranges(ranges, labels[j])) {
          w->put((unsigned long)dt, src);
          break;
        }
    }
  }
  return true;
}

// Rewrites the result file from its start, so each search replaces the last one and positions
// given to kerhivstr refer to the newest search. Database 1 must be open even when first_db is
// false.
long kh_search(const char* reference, bool first_db) {
  if (!khresult[0] || !khfile[0][0] || !reference) return -1;
  char key[DL_KEYMAX + 1];
  char labels[KH_MAXLABELS][DL_LABELMAX + 1];
  int nlabels = dl_parse_reference(reference, key, labels, KH_MAXLABELS);
  if (nlabels < 0) return -1;
  KhWriter w{io_fopen(khresult, "wb", 0), 0, false, 0, 0, true};
  if (!w.f) return -1;
  bool ok = true;
  if (first_db) ok = kh_search_one(khfile[0], 1, key, labels, nlabels, &w);
  if (ok) ok = kh_search_one(khfile[1], 2, key, labels, nlabels, &w);
  if (io_fclose(w.f) != 0) ok = false;
  if (!ok || !w.ok) {
    parnumall = 0;
    IO_FILE* f = io_fopen(khresult, "wb", 0);  // no half-written result stays
    if (f) io_fclose(f);
    return -1;
  }
  parnumall = w.count;
  return w.count;
}

}  // namespace

long xl_tvalkotas_kerhivsearch(const char* reference) { return kh_search(reference, true); }

long xl_tvalkotas_kerhivsearchonline(const char* reference) {
  return kh_search(reference, false);
}

// Lists result records first to first + n - 1, reading each record's data line through the offset
// stored in it. The files opened by kerhivinit must still be open.
int xl_tvalkotas_kerhivstr(long first, long n, char* buf, int size) {
  if (!buf || size < 1 || first < 0 || n < 0 || !khresult[0]) return -1;
  buf[0] = 0;
  if (n == 0) return 0;
  if (first + n > parnumall) return -1;
  IO_FILE* f = io_fopen(khresult, "rb", 0);
  if (!f) return -1;
  int rc = 0;
  for (long i = first; i < first + n && rc == 0; i++) {
    unsigned char r[5];
    // Records have a fixed size, so record i starts at byte i * 5: the third one, i = 2, at byte
    // 10.
    if (io_fseek(f, i * 5, SEEK_SET) != 0 || io_fread(r, 1, 5, f) != 5) {
      rc = -1;
      break;
    }
    unsigned long off = xl_le32(r);
    int src = r[4];
    // The stored source picks the data file, 1 for database 1 and 2 for database 16; another
    // value, or a file that is not open, fails the call.
    IO_FILE* dt = (src == 1 || src == 2) ? khfile[src - 1][2] : nullptr;
    char line[KH_LINEMAX], text[KH_LINEMAX];
    unsigned day;
    if (!dt || io_fseek(dt, (long)off, SEEK_SET) != 0 || !kh_line(dt, line, sizeof line) ||
        dl_parse_dataline(line, &day, text, sizeof text) != 0) {
      rc = -1;
      break;
    }
    std::string item = src == 2 ? "Online: " : "";
    item += text;
    int y = 0, m = 0, d = 0;
    xl_WordToDate(day, &y, &m, &d);
    // A day that converts to year 0 has no usable date, so the item is left without the bracketed
    // suffix.
    if (y != 0) {
      char date[48];
      snprintf(date, sizeof date, " [%4d.%s.%d.]", y, xl_MonthNum(m), d);
      item += date;
    }
    if (!append_item(buf, size, item.c_str())) rc = -1;
  }
  io_fclose(f);
  return rc;
}

// Closes the files before the result file is removed. Clearing its name makes searches return -1
// until the next kerhivinit.
int xl_tvalkotas_kerhivend() {
  kerhiv_close_files();
  if (khresult[0]) io_remove(khresult);
  khresult[0] = 0;
  parnumall = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Numbering and addresses
// ---------------------------------------------------------------------------

char* xl_tvalkotas_killnummer(char* text) {
  if (!text) return text;
  int i = 0;
  bool mark = false;
  while (i < 12 && text[i]) {
    unsigned char c = (unsigned char)text[i];
    if (c >= '0' && c <= '9') {
    } else if (c == '.' || c == 0x15) {
      mark = true;
    } else if (c != ' ' && c != '(' && c != '-') {
      break;
    }
    i++;
  }
  // The scan stopped at a closing bracket, as in "(2) Text", so everything before it is the
  // number; one blank after the bracket is dropped too.
  if (i < 12 && text[i] == ')') {
    i++;
    if (text[i] == ' ') i++;
    return text + i;
  }
  if (mark && i > 0 && text[i] && text[i] != ')' ) {
    // Gives back characters that belong to the first word. In "3. 12th" the scan runs on to the
    // "t", and stepping back over "12" to the blank returns "12th" instead of "th".
    while (i > 0 && text[i - 1] != ' ' && text[i - 1] != '.' && (unsigned char)text[i - 1] != 0x15)
      i--;
    return text + i;
  }
  return text;
}

namespace dl {

bool is_label_char(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/';
}

// Reads the address that a paragraph's plain text opens with. "12/A. § (2) Text" gives section
// "12/A" and subparagraph "2"; "b) Text" gives point "b". A text opening with a quotation mark
// gets no address, so quoted provisions are not taken for units of this text.
void classify(const char* plain, ParaAddr* a) {
  *a = ParaAddr();
  const char* t = plain;
  while (*t == ' ' || *t == '\t') t++;
  if (*t == '"') {
    a->quoted = true;
    return;
  }
  // Section: "<label>. §" within the first twelve characters.
  size_t n = 0;
  while (n < 12 && is_label_char((unsigned char)t[n])) n++;
  // A section label must begin with a digit, and the section sign must follow the full stop; a
  // plain list number such as "3. Text" is therefore no section.
  if (n > 0 && n <= DL_LABELMAX && t[0] >= '0' && t[0] <= '9' && t[n] == '.') {
    const char* s = t + n + 1;
    while (*s == ' ') s++;
    if ((unsigned char)*s == 0x15) {
      a->has_section = true;
      memcpy(a->section, t, n);
      a->section[n] = 0;
      t = s + 1;
      while (*t == ' ') t++;
    }
  }
  // Subparagraph: "(<label>)".
  if (*t == '(') {
    // Takes up to five label characters, since m starts at 1 behind the bracket; longer or empty
    // brackets are ordinary text.
    size_t m = 1;
    while (m < 6 && is_label_char((unsigned char)t[m])) m++;
    if (m > 1 && t[m] == ')') {
      a->has_subpara = true;
      memcpy(a->subpara, t + 1, m - 1);
      a->subpara[m - 1] = 0;
      return;
    }
  }
  // After a section sign a point is not looked for, so the rest of the line is treated as text.
  if (a->has_section) return;
  // Point: "<label>)".
  size_t m = 0;
  while (m < 4 && is_label_char((unsigned char)t[m])) m++;
  if (m > 0 && t[m] == ')') {
    a->has_point = true;
    memcpy(a->point, t, m);
    a->point[m] = 0;
  }
}

// Plain text of paragraph para of list (fields removed), or false.
bool para_plain(int list, long para, std::string* out) {
  char* p = xl_text_para(list, para);
  if (!p) return false;
  std::string s(p);
  // The field remover works in place, so it gets a copy and not the buffer that xl_text_para
  // returned.
  std::vector<char> buf(s.begin(), s.end());
  buf.push_back(0);
  xl_makedbase_killboriall(buf.data());
  *out = buf.data();
  while (!out->empty() && (out->back() == '\n' || out->back() == '\r')) out->pop_back();
  return true;
}

bool para_address(int list, long para, ParaAddr* a) {
  std::string plain;
  if (!para_plain(list, para, &plain)) return false;
  classify(plain.c_str(), a);
  return true;
}

unsigned long para_flags(int list, long para) {
  char rec[XL_PARASIZE];
  // A record that cannot be read gives 0, which callers see as a paragraph without flags.
  if (xl_text_paradata(list, para, rec) != 0) return 0;
  parastru p;
  xl_para_decode(rec, &p);
  return p.flags;
}

}  // namespace dl

// Finds the address by walking back from para until a section opens, taking the nearest point and
// subparagraph on the way.
int xl_tvalkotas_parainfo(int list, long para, char* buf, int size) {
  liststru* l = xl_list_rec(list);
  if (!l || !buf || size < 1) return -1;
  buf[0] = 0;
  long count = xl_text_paracount(list);
  if (para < 0 || para >= count) return -1;
  std::string text;
  if (!dl::para_plain(list, para, &text)) return -1;
  std::string sec, sub, pt;
  bool have_sec = false, have_sub = false, have_pt = false;
  for (long k = para; k >= 0 && !have_sec; k--) {
    dl::ParaAddr a;
    if (!dl::para_address(list, k, &a)) return -1;
    if (a.quoted) {
      if (k < para) break;
      continue;
    }
    // A point above the subparagraph already found belongs to an earlier subparagraph. Going back
    // from "(2)" past "b)" must not report point b.
    if (a.has_point && !have_pt && !have_sub) {
      pt = a.point;
      have_pt = true;
    }
    if (a.has_subpara && !have_sub) {
      sub = a.subpara;
      have_sub = true;
    }
    if (a.has_section) {
      sec = a.section;
      have_sec = true;
    }
  }
  std::string name = l->textname;
  snprintf(buf, (size_t)size, "XXX:%s;%s;%s;%s;%s;;%s", l->title, name.c_str(), sec.c_str(),
           sub.c_str(), pt.c_str(), text.c_str());
  // buf is filled in either case; without a section its field is just empty.
  return have_sec ? 0 : -1;
}

// Walks the text from its start and keeps the running address, so that a point is matched together
// with the section and subparagraph above it. An empty subpara with a point asks for a point
// directly under the section.
int xl_tvalkotas_searchpara(int list, const char* section, const char* subpara,
                            const char* point, long* first, long* last) {
  if (!section || !subpara || !point || !first || !last || !section[0]) return -1;
  long count = xl_text_paracount(list);
  if (count <= 0) return -1;
  int level = point[0] ? 3 : subpara[0] ? 2 : 1;
  if (level == 3 && !subpara[0]) level = 3;  // a point directly under the section
  std::string sec, sub, pt;
  long found = -1;
  for (long k = 0; k < count; k++) {
    dl::ParaAddr a;
    if (!dl::para_address(list, k, &a)) return -1;
    int starts = 0;  // level of the unit this paragraph starts, 0 none
    if (!a.quoted) {
      if (a.has_section) {
        sec = a.section;
        // A section line may open its first subparagraph too, as in "12. § (1)"; otherwise the
        // subparagraph of the previous section must be forgotten.
        sub = a.has_subpara ? a.subpara : "";
        pt = "";
        starts = 1;
      } else if (a.has_subpara) {
        sub = a.subpara;
        pt = "";
        starts = 2;
      } else if (a.has_point) {
        pt = a.point;
        starts = 3;
      }
    }
    bool heading = (dl::para_flags(list, k) & XL_PF_HEADING) != 0;
    if (found >= 0) {
      // The unit ends before the next start of the same or a higher level, or before a heading.
      // For subparagraph (1) a following "a)" stays inside, while "(2)" or a new section ends it.
      if ((starts && starts <= level) || heading) {
        *first = found;
        *last = k - 1;
        return 0;
      }
      continue;
    }
    if (!starts) continue;
    // Only a paragraph that starts a unit can match. Subparagraph "1" is also found on the line
    // "12. § (1)", where starts is 1 and level is 2.
    if (sec == section && (level < 2 || sub == subpara) && (level < 3 || pt == point) &&
        starts <= level && (level != 3 || starts == 3 || pt == point))
      found = k;
  }
  if (found < 0) return -1;
  *first = found;
  *last = count - 1;
  return 0;
}
