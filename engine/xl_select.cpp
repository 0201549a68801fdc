// Document engine: title-index selections, saved selections, export files,
// narrowing by cross references, plain texts and document openers (see
// xl_select.h). Relies on the engine state, the catalogue and file names,
// the record windows, the bit vectors, the openers, the look-ups, the
// markup, the code pages, the search dispatcher and the platform
// layer (atomic replacement of the files the user keeps).
#include "engine/xl_select.h"

#include <ctype.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/xl_bytes.h"
#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_access.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "search/xl_hitmatch.h"
#include "search/xl_index.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"

namespace {

// Keeps a title list's visible titles as a bit file and narrows them by saved selections, by names
// or by a cross-reference search. A function that rewrites the visible set lets go of the current
// list with xl_list_select2(-1), writes the new bits, updates visiblecount and calls reselect,
// which drops the cached records and windows of the old files. Collected names are first matched
// against the title records to give a selection file, which the load then turns into bits. The
// remaining functions strip markup from lines for display and open documents into a free list
// slot, holding the title files for reading meanwhile.
const unsigned kDayOpen = 0xFFF2;
// "Címmutató: %s" and the title that means the whole index, in CWI-2.
const char kCaption[] = "C\xA1mmutat\xA2: %s";
const char kWholeIndex[] = "Teljes c\xA1mmutat\xA2";

// Null parts count as empty. snprintf returns the length the whole text would need, so a path
// longer than XL_PATHMAX is noticed; out then holds a cut path that must not be used.
bool join3(char* out, const char* a, const char* b, const char* c) {
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s%s", a ? a : "", b ? b : "", c ? c : "");
  return n >= 0 && n <= XL_PATHMAX;
}

// A caption (XL_CAPTIONLEN bytes), cut where it does not fit.
void capf(char* dst, const char* fmt, ...) {
  char buf[XL_PATHMAX + 1];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  hl_strncpy(dst, buf, XL_CAPTIONLEN - 1);
}

// One test for two failures: an unknown list and a list of another kind both give null, so the
// title functions below need no separate check of the kind.
liststru* title_list(int list) {
  liststru* l = xl_list_rec(list);
  return l && l->kind == XL_LIST_CIMMUT ? l : nullptr;
}

// An empty work name means the list has no such work file; the answer is then false and out is not
// written.
bool workpath(char* out, const liststru* l, int k) {
  return l->work[k][0] && join3(out, WRITEPATH, l->work[k], "");
}

// Whole file into memory; false when it cannot be read or exceeds `limit`.
bool read_whole(const char* path, std::string* out, long limit) {
  // The limit is checked before any memory is taken. An empty file succeeds with an empty string
  // and no read, while a read shorter than the measured size fails.
  long size = io_filesize(path);
  if (size < 0 || size > limit) return false;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return false;
  out->assign((size_t)size, '\0');
  bool ok = size == 0 || io_fread(&(*out)[0], 1, (unsigned)size, f) == (unsigned)size;
  io_fclose(f);
  return ok;
}


// Makes the list current again after a rewrite of its files, with its
// caches dropped.
int reselect(int list) {
  // Cached records and windows still describe the old files, so they are dropped before the list
  // is selected; the other way round, the selection could work from stale records.
  xl_cache_del(list);
  xl_list_clearbuffers(-1);
  return xl_list_select2(list) == 0 ? 0 : -1;
}

// Extension of the saved-selection, vertical and user files of a database.
void exts(int dbase, char* s, char* v, char* z) {
  xl_dbase_szkext(dbase, s);
  xl_dbase_vertikalszkext(dbase, v);
  xl_dbase_userszkext(dbase, z);
}

// path with its extension replaced by ext (or appended when it has none).
bool with_ext(char* out, const char* path, const char* ext) {
  const char* slash = nullptr;
  for (const char* p = path; *p; p++)
    if (*p == '/' || *p == '\\' || *p == ':') slash = p;
  // Searching from the last separator keeps a dot in a directory name from being taken for an
  // extension: "a.b/file" has none and gets ext appended, while "a.b/file.old" loses ".old". As
  // the stem stops before the dot, ext must bring its own.
  const char* dot = strrchr(slash ? slash : path, '.');
  size_t stem = dot ? (size_t)(dot - path) : strlen(path);
  if (stem + strlen(ext) > XL_PATHMAX) return false;
  memcpy(out, path, stem);
  strcpy(out + stem, ext);
  return true;
}

// Compares only the tail of the path, ignoring case; a path shorter than ext is refused before the
// pointer could move in front of its start.
bool has_ext(const char* path, const char* ext) {
  size_t n = strlen(path), e = strlen(ext);
  return n >= e && strcasecmp(path + n - e, ext) == 0;
}

// Lays out the header shared by the selection file and its name file: title from byte 0, date text
// from byte 40, a line feed at 59, the index stamp at 60 and a zero value at 64. Everything not
// written stays zero.
void make_head(unsigned char* head, const char* title) {
  memset(head, 0, XL_SZKHEAD);
  char t[XL_SZKTITLE];
  hl_strncpy(t, title ? title : "", XL_SZKTITLE - 1);
  size_t n = strlen(t);
  while (n > 0 && t[n - 1] == ' ') t[--n] = 0;
  memcpy(head, t, n);
  io_date d = {0, 0, 0};
  if (io_getdate(&d) == 0) {
    char date[24];
    snprintf(date, sizeof date, "%d.%02d.%02d", d.year, d.month, d.day);
    // The limit of 19 bytes keeps the date within bytes 40 to 58, clear of the line feed at 59. A
    // date with a four-digit year takes 10 of them. If the clock cannot be read, the field stays
    // zero.
    memcpy(head + 40, date, strlen(date) < 19 ? strlen(date) : 19);
  }
  head[59] = '\n';
  xl_put_le32(head + 60, (uint32_t)xl_cimmutstamp);
  xl_put_le32(head + 64, 0);
}

// The matching key of a title record; issuer order is the row of the areas
// list from type 28, the issuer code below.
xl_convertentry record_key(const xlststru& r, int type) {
  xl_convertentry e;
  e.year = (unsigned short)r.year;
  e.number = r.number;
  e.row = (unsigned short)(type >= 28 ? r.issuerrow : r.issuercode);
  return e;
}

// Makes the same kind of key as record_key, but from a document name. Both must choose the row by
// the same type limit of 28, or the search in write_matched would compare unlike values. A row of
// -1 becomes 65535 in the unsigned short.
bool name_key(const char* name, int type, xl_convertentry* e) {
  int year = 0, kind = 0, order = -1;
  long number = 0;
  char ext[XL_EXTLEN + 1] = "";
  xl_fname2nummer(name, &year, &number, ext, &kind, &order);
  e->year = (unsigned short)year;
  e->number = number;
  e->row = (unsigned short)(type >= 28 ? order : (int)xl_ext2kibo(ext));
  return true;
}

// Writes a saved-selection file `out` for the list's title index from a list
// of names: a byte 1 for every title whose year, number and issuer order
// are among them. head: the 68 bytes to write (stamp set here).
int write_matched(liststru* l, const std::vector<std::string>& names, unsigned char* head,
                  const char* out) {
  int type = xl_dbase_type(l->dbase);
  std::vector<xl_convertentry> keys;
  keys.reserve(names.size());
  for (const std::string& n : names) {
    xl_convertentry e;
    name_key(n.c_str(), type, &e);
    keys.push_back(e);
  }
  // bsearch below relies on this order, so both calls must use the same comparison function. An
  // empty vector is kept away from both, as its data pointer may be null.
  if (!keys.empty()) qsort(keys.data(), keys.size(), sizeof keys[0], xl_cimmut_convertsort);
  IO_FILE* rf = io_fopen(l->src[XL_SRC_ATTACH], "rb", 0);
  if (!rf) return -1;
  long n = l->cimmutcount;
  std::string bytes((size_t)(n > 0 ? n : 0), '\0');
  bool ok = true;
  for (long t = 0; t < n && ok; t++) {
    xlststru r;
    // List -1 keeps these records out of the record cache; the whole index is read here and no
    // list needs the records afterwards.
    if (xl_cimmut_data(-1, rf, t, l->dbase, &r) != 0) {
      ok = false;
      break;
    }
    xl_convertentry e = record_key(r, type);
    // The search runs once for each title and not once for each name, so titles that share a key
    // all get their byte, and a name given twice changes nothing.
    if (!keys.empty() && bsearch(&e, keys.data(), keys.size(), sizeof keys[0], xl_cimmut_convertsort))
      bytes[(size_t)t] = 1;
  }
  io_fclose(rf);
  if (!ok) return -1;
  // A header copied from a name file still carries the stamp of the time it was saved; the bytes
  // written here follow the present index, so they get its stamp.
  xl_put_le32(head + 60, (uint32_t)xl_cimmutstamp);
  xl_put_le32(head + 64, 0);
  std::string all((const char*)head, XL_SZKHEAD);
  all += bytes;
  return io_atomic_write(out, all.data(), (unsigned long)all.size()) == 0 ? 0 : -1;
}

// Splits text into lines without their line ends.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t p = 0;
  while (p < text.size()) {
    size_t e = text.find('\n', p);
    // The last line needs no line feed, and a closing line feed adds no empty line. Empty lines in
    // between are kept: "a\r\n\nb" gives "a", "" and "b".
    if (e == std::string::npos) e = text.size();
    std::string s = text.substr(p, e - p);
    if (!s.empty() && s.back() == '\r') s.pop_back();
    lines.push_back(s);
    p = e + 1;
  }
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------
int xl_cimmut_clearsele(int list, int all) {
  liststru* l = title_list(list);
  char path[XL_PATHMAX + 1];
  if (!l || NUM_BYTE <= 0 || !workpath(path, l, XL_WF_SELE)) return -1;
  unsigned char* bits = (unsigned char*)io_malloc((size_t)NUM_BYTE);
  if (!bits) return -1;
  // Whole bytes are filled, so selecting all also sets bits of titles that are not visible and
  // bits past the last title. The selected count is therefore taken from visiblecount below and
  // not counted from the bits.
  memset(bits, all ? 0xFF : 0, (size_t)NUM_BYTE);
  bool ok;
  // The current list has its selection file open, so the bits go through that handle, and the
  // window is marked empty because it still holds the old ones. For another list the file is
  // written by its path.
  if (xl_MT == list && xl_f_sele) {
    ok = xl_put_bits(bits, xl_f_sele) == 0;
    xl_win_sele.org = -1;
  } else {
    ok = xl_bitfile_write(path, bits);
  }
  io_free(bits);
  if (!ok) return -1;
  l->selecount = all ? l->visiblecount : 0;
  return 0;
}

// Selects or clears all lines of a title list with no list current, then selects the list again so
// that fresh bits are read. Other list kinds answer 0 and stay unchanged.
int xl_cimmut_paraseleall(int list, int all) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  if (l->kind != XL_LIST_CIMMUT) return 0;
  if (xl_list_select2(-1) != 0) return -1;
  int rc = xl_cimmut_clearsele(list, all);
  // The list is selected again even when the clearing failed, since it was let go above; the
  // result of the clearing is reported only if that succeeds.
  if (reselect(list) != 0) return -1;
  return rc;
}

// Takes the selected lines out of the list by writing a new visible set that holds only the titles
// of the unselected ones. The titles must be gathered while the list is current, because its
// selection file is read for them; the title index itself is not touched.
int xl_cimmut_delete(int list) {
  liststru* l = title_list(list);
  if (!l || xl_list_select(list) != 0 || NUM_BYTE <= 0) return -1;
  unsigned char* bits = (unsigned char*)io_calloc(1, (size_t)NUM_BYTE);
  if (!bits) return -1;
  // Titles of the unselected lines; a line whose bit cannot be read counts
  // as selected.
  // The visible lines are the set bits of the visible set in title order:
  // walked so, once, rather than looking each line's title up anew.
  std::vector<long> keep;
  for (long t = 0, v = 0; i_bit && t < NUM_BYTE * 8L && v < l->visiblecount; t++) {
    // Title t is bit t % 8 of byte t / 8, lowest bit first: title 10 is bit 2 of byte 1. The loop
    // stops once visiblecount set bits have been met, so the tail of the set is not walked.
    if (!((i_bit[t / 8] >> (t % 8)) & 1)) continue;
    v++;
    int bit = 1;
    if (xl_get_sele_data(xl_f_sele, t, &bit) == 0 && bit == 0) keep.push_back(t);
  }
  char path[XL_PATHMAX + 1];
  bool ok = xl_list_select2(-1) == 0 && workpath(path, l, XL_WF_BIT);
  if (ok) {
    // xl_bit_setbit works on the vector named by the last xl_bit_setplace, so the earlier vector
    // must be put back before the buffer is freed.
    unsigned char* old = xl_bit_setplace(bits);
    for (long t : keep) xl_bit_setbit(t);
    xl_bit_setplace(old);
    ok = xl_bitfile_write(path, bits);
  }
  // The count changes only after the file has been written, so that on a failed write it still
  // fits the old bits.
  if (ok) l->visiblecount = xl_bits_count(bits);
  io_free(bits);
  if (reselect(list) != 0) return -1;
  return ok ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------
int xl_cimmut_save(int list, char* title, int only_selected, char* file, int fresh) {
  liststru* l = title_list(list);
  if (!l || !title || xl_list_select(list) != 0) return -1;
  // Both the title record file and the title text must exist before anything is built.
  if (io_stat(l->src[XL_SRC_ATTACH]) != 0 || io_stat(l->src[XL_SRC_TEXT]) != 0) return -1;
  char s[16], v[16], z[16];
  exts(l->dbase, s, v, z);
  char spath[XL_PATHMAX + 1], zpath[XL_PATHMAX + 1];
  bool named = file && file[0];
  // The selection and its name file share one stem and differ only in extension. With no file name
  // given the save is always a fresh one.
  if (named) {
    if (!with_ext(spath, file, s) || !with_ext(zpath, file, z)) return -1;
  } else {
    fresh = 1;
    // Draws numbers as eight-digit names, so that 517 gives "00000517", until neither file of the
    // pair exists; the count of tries ends the loop when no free name turns up.
    for (int tries = 0;; tries++) {
      char base[16];
      snprintf(base, sizeof base, "%08d", io_random(32000));
      if (!join3(spath, WRITEPATH, base, s) || !join3(zpath, WRITEPATH, base, z)) return -1;
      if (io_stat(spath) != 0 && io_stat(zpath) != 0) break;
      if (tries > 32000) return -1;
    }
  }
  long n = l->cimmutcount;
  if (n < 0) return -1;
  // The names and the selection are one topic: read, extended and written
  // back under the directory's lock, so that a kill at any step leaves the
  // old pair or the new one and a copy saving meanwhile is not lost.
  IoFileSetSave save(spath);
  std::string bytes((size_t)n, '\0');
  std::string oldnames;
  if (fresh != 1) {
    // Extending: the stored bytes and names are kept.
    std::string old, oldz;
    // Extending needs both stored files, each with a full header. If either is missing or too
    // short the save fails, and no new pair is started in its place.
    if (!read_whole(spath, &old, XL_SZKHEAD + n + 1024L * 1024 * 64) ||
        !read_whole(zpath, &oldz, 1024L * 1024 * 256) || old.size() < XL_SZKHEAD ||
        oldz.size() < XL_SZKHEAD)
      return -1;
    // An empty title means the stored one is kept; the copy ends at the first zero byte of the old
    // header.
    if (!title[0]) hl_strncpy(title, old.c_str(), XL_SZKTITLE - 1);
    size_t stored = old.size() - XL_SZKHEAD;
    // Any non-zero stored byte becomes 1, the only value the load accepts. With five stored bytes
    // and three titles the last two are dropped; with three bytes and five titles the last two
    // titles start at 0.
    for (size_t t = 0; t < stored && t < (size_t)n; t++) bytes[t] = old[XL_SZKHEAD + t] ? 1 : 0;
    oldnames = oldz.substr(XL_SZKHEAD);
  }
  unsigned char head[XL_SZKHEAD];
  make_head(head, title);
  // The caller gets the title back as stored, cut to length and without trailing blanks, so its
  // buffer must have room for XL_SZKTITLE bytes.
  hl_strncpy(title, (const char*)head, XL_SZKTITLE - 1);

  std::string names = oldnames;
  xl_bit_setplace(i_bit);
  for (long line = 0; line < l->visiblecount; line++) {
    // Named again on every turn, because the calls further down in the loop may leave another
    // vector current and xl_bit_getnum would then count in the wrong one.
    xl_bit_setplace(i_bit);
    long t = xl_bit_getnum(line);
    if (t < 0 || t >= n) return -1;
    if (only_selected == 1 && xl_cimmut_parasele(list, line) != 1) continue;
    char name[XL_FNAMELEN + 1];
    xl_cimmut_textname(list, line, name);
    // One line without a name stops the save. Nothing has been written at this point, so the
    // stored pair stays as it was.
    if (!name[0]) return -1;
    bytes[(size_t)t] = 1;
    // Names are added without looking for repeats, so an extended name file can hold a title
    // twice; the conversion back sets the same byte both times.
    names += name;
    names += '\n';
  }
  std::string sdata((const char*)head, XL_SZKHEAD), zdata((const char*)head, XL_SZKHEAD);
  sdata += bytes;
  zdata += names;
  int rc;
  {
    IoFileSet set(save.journal());
    // Both files join one set, and the commit is reached only when both were added, so a selection
    // is not replaced without its names.
    rc = set.add(zpath, zdata.data(), (unsigned long)zdata.size()) &&
                 set.add(spath, sdata.data(), (unsigned long)sdata.size())
             ? set.commit()
             : -1;
  }
  return save.report(rc, spath);
}

// ---------------------------------------------------------------------------
// Converting and loading
// ---------------------------------------------------------------------------
int xl_cimmut_convert(int list, char* file) {
  liststru* l = title_list(list);
  if (!l || !file || !file[0]) return -1;
  char s[16], v[16], z[16];
  exts(l->dbase, s, v, z);
  // A path that already has the selection or the vertical extension needs no conversion and is
  // left unchanged, with 0 as the answer.
  if (has_ext(file, s) || has_ext(file, v)) return 0;
  if (xl_list_select(list) != 0) return -1;
  std::string text;
  if (!read_whole(file, &text, 1024L * 1024 * 256) || text.size() < XL_SZKHEAD) return -1;
  unsigned char head[XL_SZKHEAD];
  memcpy(head, text.data(), XL_SZKHEAD);
  // The title comes from a file and may fill its field, so its last byte is forced to zero.
  head[XL_SZKTITLE - 1] = 0;
  std::vector<std::string> names;
  for (std::string& line : split_lines(text.substr(XL_SZKHEAD))) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) names.push_back(line);
  }
  char out[XL_PATHMAX + 1];
  if (!with_ext(out, file, s)) return -1;
  // Names are matched against the titles of today, so a name file made with an older index still
  // finds its documents; names that match nothing are dropped without an error.
  if (write_matched(l, names, head, out) != 0) return -1;
  // The caller's path now names the converted file, and xl_cimmut_load goes on reading from it.
  // The buffer must have room for the new extension, up to XL_PATHMAX characters and the
  // terminator.
  strcpy(file, out);
  return 0;
}

int xl_cimmut_convert2(int list, const char* names, const char* out) {
  liststru* l = title_list(list);
  if (!l || !names || !out || xl_list_select(list) != 0) return -1;
  std::string text;
  if (!read_whole(names, &text, 1024L * 1024 * 256)) return -1;
  std::vector<std::string> found;
  for (const std::string& line : split_lines(text)) {
    // A line that starts with '#' has no title data in front of it and is skipped.
    if (!line.empty() && line[0] == '#') continue;
    std::string name;
    size_t hash = line.find('#');
    if (hash != std::string::npos) {
      // In a title line the name follows "# ", and in a line without '#' it starts at once. "1 0 #
      // ABC.TV Some title" gives "ABC.TV", since the text is cut at the first blank below.
      size_t p = line.find("# ");
      if (p != std::string::npos) {
        p += 2;
        while (p < line.size() && line[p] == ' ') p++;
        name = line.substr(p);
      }
    } else {
      name = line;
    }
    size_t blank = name.find(' ');
    if (blank != std::string::npos) name.resize(blank);
    // An empty line, or a '#' with no blank after it, leaves no name and fails the whole
    // conversion before out is written.
    if (name.empty()) return -1;
    found.push_back(name);
  }
  unsigned char head[XL_SZKHEAD];
  // The title stays empty, so loading this file leaves the list's label as it was.
  memset(head, 0, sizeof head);
  return write_matched(l, found, head, out);
}

// Turns a stored selection into a bit set of present titles and combines it with the visible set
// according to mode. The path in file may be changed by the conversion.
int xl_cimmut_load(int list, char* file, int mode) {
  liststru* l = title_list(list);
  if (!l || !file || !file[0] || NUM_BYTE <= 0) return -1;
  // The selection is matched against the titles stored now.
  if (xl_cimmut_reload(list) < 0) return -1;
  // Not while a save of the topic is under way; one a kill cut short is
  // finished first.
  IoFileSetRead reading(file);
  // A path containing "$$$" is read as a selection file as it stands; any other goes through
  // xl_cimmut_convert, which makes one from a name file when needed.
  if (!strstr(file, "$$$") && xl_cimmut_convert(list, file) != 0) return -1;
  if (xl_list_select2(-1) != 0) return -1;
  io_free(l->topic);
  l->topic = nullptr;
  // The topic and the selection are given up before the file is read, so a load that fails further
  // down has already dropped both.
  xl_cimmut_clearsele(list, 0);

  long n = l->cimmutcount;
  std::string data;
  char bitpath[XL_PATHMAX + 1];
  if (!read_whole(file, &data, XL_SZKHEAD + 1024L * 1024 * 64) || data.size() < XL_SZKHEAD ||
      !workpath(bitpath, l, XL_WF_BIT)) {
    // The list was let go above, so even this early exit has to select it again.
    reselect(list);
    return -1;
  }
  char title[XL_SZKTITLE];
  hl_strncpy(title, data.c_str(), XL_SZKTITLE - 1);
  capf(l->title, kCaption, title);
  hl_strncpy(l->title2, xl_dbase_shortname(l->dbase), XL_CAPTIONLEN - 1);
  if (title[0]) hl_strncpy(l->label, title, XL_CAPTIONLEN - 1);
  char z[16], zpath[XL_PATHMAX + 1];
  xl_dbase_userszkext(l->dbase, z);
  // The list remembers the file and its title only when the name file lies beside it;
  // xl_cimmut_szukitname hands the two back later.
  if (with_ext(zpath, file, z) && io_stat(zpath) == 0) {
    hl_strncpy(l->szkname, file, XL_PATHMAX);
    hl_strncpy(l->szktitle, title, XL_CAPTIONLEN - 1);
  }
  const unsigned char* stored = (const unsigned char*)data.data() + XL_SZKHEAD;
  long s = (long)data.size() - XL_SZKHEAD;

  // Stored bytes of an older title index go through the renumbering table;
  // entries beyond the present index or naming no title are skipped.
  std::vector<long> renum;
  bool use_renum = false;
  // A byte count equal to the number of titles needs no table: byte t then belongs to title t.
  if (xl_dbase_isupg(l->dbase) && s != n) {
    char name[64], path[XL_PATHMAX + 1];
    std::string table;
    if (!join3(path, xl_dbase_cimdir(l->dbase), xl_dbase_cserename(l->dbase, 1, name), "") ||
        !read_whole(path, &table, 1024L * 1024 * 64)) {
      reselect(list);
      return -1;
    }
    // An entry the file's end cuts is no entry.
    bool wide = xl_dbase_type(l->dbase) >= 126;
    XlByteCursor c((const unsigned char*)table.data(), table.size());
    for (;;) {
      long e;
      int32_t e32;
      uint16_t e16;
      // From type 126 an entry is a signed 32-bit number, below that an unsigned 16-bit one in
      // which 0xFFFF means no title. The bytes 05 00 give title 5, and FF FF gives -1, which the
      // range check below skips.
      if (wide) {
        if (!c.les32(&e32)) break;
        e = e32;
      } else {
        if (!c.le16(&e16)) break;
        e = e16 == 0xFFFF ? -1 : (long)e16;
      }
      renum.push_back(e);
    }
    use_renum = true;
    s = (long)renum.size();
  }

  unsigned char* cur = (unsigned char*)io_calloc(1, (size_t)NUM_BYTE);
  unsigned char* got = (unsigned char*)io_calloc(1, (size_t)NUM_BYTE);
  // The visible set is read into cur as the left side of the combination. If that or an allocation
  // fails, the stored bit file is not rewritten.
  bool ok = cur && got && xl_bitfile_read(bitpath, cur);
  if (ok) {
    unsigned char* old = xl_bit_setplace(got);
    // s may by now be the length of the renumbering table, so the number of stored bytes is kept
    // apart and bounds the reads as well.
    long have = (long)data.size() - XL_SZKHEAD;
    if (s == n) {
      for (long t = 0; t < n && t < have; t++)
        if (stored[t] == 1) xl_bit_setbit(t);
    } else if (strcmp(title, kWholeIndex) == 0) {
      // A selection saved from the whole index stands for all titles of the present one too,
      // whatever bytes it holds, including titles added since.
      for (long t = 0; t < n; t++) xl_bit_setbit(t);
    } else {
      for (long k = 0; k < s && k < have; k++) {
        if (stored[k] != 1) continue;
        // With a table, position k is looked up to find the present title: if byte 7 is 1 and
        // entry 7 is 3, title 3 is marked. Without one, k is the title.
        long t = use_renum ? renum[(size_t)k] : k;
        if (t >= 0 && t < n) xl_bit_setbit(t);
      }
    }
    // The combining calls change the current vector, so cur must be in place before the switch;
    // got is only their argument.
    xl_bit_setplace(cur);
    switch (mode) {
      // Mode 1 replaces the visible set, modes 2 to 5 combine the two sets, and any other value
      // leaves the visible set as it was.
      case 1: memcpy(cur, got, (size_t)NUM_BYTE); break;
      case 2: xl_bit_orpuf(got); break;
      case 3: xl_bit_andpuf(got); break;
      case 4: xl_bit_egyikpuf(got); break;
      case 5: xl_bit_masikpuf(got); break;
      default: break;
    }
    xl_bit_setplace(old);
    l->visiblecount = xl_bits_count(cur);
    l->kind = XL_LIST_CIMMUT;
    l->subtitlecount = 0;
    l->footnotecount = 0;
    ok = xl_bitfile_write(bitpath, cur);
  }
  io_free(cur);
  io_free(got);
  if (reselect(list) != 0) return -1;
  return ok ? 0 : -1;
}

// Hands back what xl_cimmut_load remembered; either pointer may be null. The copies are not
// limited, so name needs room for a path of XL_PATHMAX characters and title for a caption of
// XL_CAPTIONLEN bytes.
int xl_cimmut_szukitname(int list, char* name, char* title) {
  liststru* l = xl_list_rec(list);
  if (!l) return -1;
  if (name) strcpy(name, l->szkname);
  if (title) strcpy(title, l->szktitle);
  return 0;
}

int xl_dbase_szk2tvk(char*) { return 0; }

// ---------------------------------------------------------------------------
// Narrowing by cross references
// ---------------------------------------------------------------------------
int xl_cimmut_ctrlgword(int dbase, const char* document, const char* section, char* out, int size) {
  if (!document || !out || size <= 0 || xl_dbase_checkdbasecount(dbase) != 0) return -1;
  out[0] = 0;
  int type = xl_dbase_type(dbase);
  bool sec = section && section[0];
  char path[XL_PATHMAX + 1];
  // The quoted form is used only above type 141 and only when the index file exists on disk;
  // otherwise the word is built from the converted code further down.
  bool xref_index = type > 141 && xl_dbase_kerhivindexpath(dbase, path) && io_stat(path) == 0;
  if (xref_index) {
    if (sec)
      snprintf(out, (size_t)size, "'?a%s %s'", document, section);
    else
      snprintf(out, (size_t)size, "'?a%s *'", document);
    return 0;
  }
  char doc[XL_PATHMAX + 1], code[XL_PATHMAX + 1];
  hl_strncpy(doc, document, XL_PATHMAX);
  // Positions 6, 7 and 9 of the code are used below, so a result under 10 is refused. The code
  // "ABCDEFGHIJ" gives the word "JGH?aABCDEFGHIJ".
  if (xl_fname2kerhiv(doc, code) < 10) return -1;
  int n = snprintf(out, (size_t)size, "%c%c%c?a%s", code[9], code[6], code[7], code);
  // The section part exists from type 26 on. It is added only when the first part fitted, because
  // n is also the place where writing goes on.
  if (type >= 26 && n >= 0 && n < size)
    snprintf(out + n, (size_t)(size - n), "\xA0%s", sec ? section : "*");
  return 0;
}

// Replaces the visible set with the hits of a cross-reference search for the document. The query
// word runs through the dispatcher, the hits are read from the selection array and become the new
// bits. Once past the first checks, a failure leaves the list empty, not as it was, and answers
// -2.
int xl_cimmut_ctrlg(int list, const char* document, const char* section, int wait, int abort,
                    TvkProgressControl* progress) {
  liststru* l = title_list(list);
  if (!l || !document) return -2;
  xl_cimmut_clearsele(list, 0);
  bool ok = xl_list_select(list) == 0;
  int year = 0, kind = 0;
  long number = 0;
  char ext[XL_EXTLEN + 1] = "";
  xl_fname2nummer(document, &year, &number, ext, &kind, nullptr);
  char ident[XL_CAPTIONLEN];
  ident[0] = 0;
  xl_text_celexstr(list, ident, XL_CAPTIONLEN);
  // ident was emptied before the call, so if nothing was written to it the captions fall back on
  // the number and extension, with the year left out when it is 0.
  if (ident[0]) {
    capf(l->title, "Kapcsolat: %s", ident);
    capf(l->label, "Kapcsolat:%.130s", ident);
  } else if (year == 0) {
    capf(l->title, "Kapcsolat: %ld. %s", number, ext);
    capf(l->label, "Kapcsolat:%ld.%s", number, ext);
  } else {
    capf(l->title, "Kapcsolat: %d. %ld. %s", year, number, ext);
    capf(l->label, "Kapcsolat:%d.%ld.%s", year, number, ext);
  }
  hl_strncpy(l->title2, xl_dbase_shortname(l->dbase), XL_CAPTIONLEN - 1);
  if (section && section[0]) {
    char add[XL_CAPTIONLEN];
    snprintf(add, sizeof add, "-%s. \x15", section);
    // strncat adds a terminator beyond its count, hence the extra 1 taken off the room that is
    // left.
    strncat(l->title, add, sizeof l->title - strlen(l->title) - 1);
    strncat(l->title2, add, sizeof l->title2 - strlen(l->title2) - 1);
  }

  long n = l->cimmutcount;
  char word[1024];
  if (ok) ok = xl_cimmut_ctrlgword(l->dbase, document, section, word, sizeof word) == 0;
  if (ok) ok = xl_selearr_open(n + 1) == 0;
  if (ok) {
    xl_convert_cwi2ansi(word);
    wchar_t query[1024];
    size_t k = 0;
    // The cast through unsigned char keeps accented letters positive: byte 0xE1 becomes 225 and
    // not a negative wide character.
    for (; word[k] && k < 1023; k++) query[k] = (wchar_t)(unsigned char)word[k];
    query[k] = 0;
    char name[64];
    xl_dbase_kerhivname(l->dbase, 1, name);
    int r = xl_index(list, 1, xl_dbase_closedate(list), kDayOpen, name, query, 2, 2, 0, 1, 0, n,
                     l->cimmutcount1, wait, abort, progress);
    if (r < 0) ok = false;
    // An upgraded database has a second index for the titles beyond cimmutcount1. With 1000
    // titles, 900 of them in the first part, the two runs are given 900 and 100. Both add to the
    // selection array opened above.
    if (ok && xl_dbase_isupg(l->dbase)) {
      // The query is built anew from word, so the second run does not depend on what the first did
      // to the array.
      for (k = 0; word[k] && k < 1023; k++) query[k] = (wchar_t)(unsigned char)word[k];
      query[k] = 0;
      xl_dbase_kerhivname(l->dbase, 2, name);
      r = xl_index(list, 2, kDayOpen, kDayOpen, name, query, 2, 2, 0, 1, 0, n,
                   l->cimmutcount - l->cimmutcount1, wait, abort, progress);
      if (r < 0) ok = false;
    }
  }
  unsigned char* bits = (unsigned char*)io_calloc(1, (size_t)(NUM_BYTE > 0 ? NUM_BYTE : 1));
  if (!bits) ok = false;
  if (ok) {
    unsigned char* old = xl_bit_setplace(bits);
    bool old_types = xl_dbase_type(l->dbase) < 12;
    for (long t = 0; t < n && ok; t++) {
      long idx = t;
      if (old_types) {
        xlststru r;
        if (xl_cimmut_data(list, xl_f_xlst, t, l->dbase, &r) != 0) {
          ok = false;
          break;
        }
        // Below type 12 the hits are numbered by the record's selection ordinal, so each title
        // must first be translated; the bit set is still that of title t.
        idx = r.ordinal;
      }
      int b = xl_selearr_get(idx);
      // Both 0 and 255 count as no hit.
      if (b != 0 && b != 255) xl_bit_setbit(t);
    }
    xl_bit_setplace(old);
  }
  xl_selearr_close();
  // A failed search must not leave part of its hits, so an empty set is written in their place.
  if (!ok && bits) memset(bits, 0, (size_t)NUM_BYTE);
  char path[XL_PATHMAX + 1];
  bool wrote = bits && xl_list_select2(-1) == 0 && workpath(path, l, XL_WF_BIT) && xl_bitfile_write(path, bits);
  l->visiblecount = (ok && wrote) ? xl_bits_count(bits) : 0;
  io_free(bits);
  if (reselect(list) != 0) ok = false;
  return ok && wrote ? 0 : -2;
}

namespace {

// The document name a cross-reference field's content names ("" none).
std::string xref_name(const std::string& c) {
  std::string name;
  // The 'w' form is tested first, so a '#' inside such content is not taken as a separator. Its
  // code starts at position 5; with five characters or fewer there is no name.
  if (c.find('w') != std::string::npos) {
    if (c.size() > 5) {
      std::string code = c.substr(5);
      std::vector<char> in(code.begin(), code.end()), out(code.size() + 16, 0);
      in.push_back(0);
      xl_kerhiv2fname(in.data(), out.data());
      name = out.data();
    }
  } else if (c.find('#') != std::string::npos) {
    size_t p = c.find('#') + 1;
    int depth = 0;
    // Reads up to the next '#' or the '~' that closes the field. Inner fields opened by '@' are
    // counted, so their own '#' and '~' do not end the name: "x#ABC~d" gives "ABC".
    for (size_t k = p; k < c.size(); k++) {
      char ch = c[k];
      if (ch == '#' && depth == 0) break;
      if (ch == '@') depth++;
      if (ch == '~') {
        if (depth == 0) break;
        depth--;
      }
      name += ch;
    }
  } else if (c.size() > 2) {
    // In the plain form the name follows the first two characters, as in "D ABC", which gives
    // "ABC".
    name = c.substr(2);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

// Opens a new title list with the documents that a text refers to. The names found in its fields
// go to a scratch file, xl_cimmut_convert2 turns that into a selection file, and xl_cimmut_load
// applies it to a freshly opened list. The answer is the new slot, or -2.
int xl_text_hivatkozas(int list) {
  liststru* l = xl_list_rec(list);
  if (!l || (l->kind != XL_LIST_TEXT && l->kind != XL_LIST_TEXTDEL) || xl_list_select(list) != 0)
    return -2;
  std::string names;
  long paras = xl_text_paracount(list);
  for (long p = 0; p < paras; p++) {
    char rec[XL_PARASIZE];
    if (xl_text_paradata(list, p, rec) != 0) return -2;
    parastru pr;
    xl_para_decode(rec, &pr);
    if (pr.flags & 0x1FFFFF08UL) continue;
    // Fields are asked for by number from 1 until none comes back.
    for (int n = 1;; n++) {
      const char* r = xl_get_bori(list, nullptr, p, n, 'D', 0, 1);
      if (!r) break;
      std::string c = r;
      // The field comes back between two blanks.
      if (c.size() < 2) break;
      c = c.substr(1, c.size() - 2);
      // Content that is empty or starts with a blank ends the search of this paragraph, not just
      // of this field.
      if (c.empty() || c[0] == ' ') break;
      names += xref_name(c);
      names += "\r\n";
    }
  }
  // Everything needed from the document is taken now, while it is the current list; opening the
  // title list below makes another one current.
  int dbase = l->dbase;
  char text_name[XL_PATHMAX + 1], ident[XL_CAPTIONLEN];
  hl_strncpy(text_name, xl_text_textname(list), XL_PATHMAX);
  ident[0] = 0;
  xl_text_celexstr(list, ident, XL_CAPTIONLEN);

  char tmpnames[XL_PATHMAX + 1], tmpsel[XL_PATHMAX + 1], name[IO_FINDNAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0 || !join3(tmpnames, WRITEPATH, name, "")) return -2;
  if (io_tmpnam(WRITEPATH, name) != 0 || !join3(tmpsel, WRITEPATH, name, "")) {
    io_remove(tmpnames);
    return -2;
  }
  int slot = -1;
  bool ok = io_scratch_write(tmpnames, names.data(), (unsigned long)names.size()) == 0;
  // Each step runs only if the one before succeeded, and slot stays -1 until the list is open,
  // which tells the cleanup whether there is one to close.
  if (ok) ok = (slot = xl_cimmut_open(dbase, 0)) >= 0;
  if (ok) ok = xl_cimmut_convert2(slot, tmpnames, tmpsel) == 0;
  if (ok) ok = xl_cimmut_load(slot, tmpsel, 1) == 0;
  io_remove(tmpnames);
  io_remove(tmpsel);
  if (!ok) {
    if (slot >= 0) xl_cimmut_close(slot);
    return -2;
  }
  // The load has just set captions from a selection file with an empty title, so the real ones are
  // written after it.
  liststru* c = xl_list[slot];
  int year = 0, kind = 0;
  long number = 0;
  char ext[XL_EXTLEN + 1] = "";
  xl_fname2nummer(text_name, &year, &number, ext, &kind, nullptr);
  if (ident[0]) {
    capf(c->title, "Hivatkoz\xA0s: %s", ident);
    capf(c->label, "Hivatkoz\xA0s:%.100s", ident);
  } else if (year == 0) {
    capf(c->title, "Hivatkoz\xA0s: %ld. %s", number, ext);
    capf(c->label, "Hivatkoz\xA0s:%ld.%s", number, ext);
  } else {
    capf(c->title, "Hivatkoz\xA0s: %d. %ld. %s", year, number, ext);
    capf(c->label, "Hivatkoz\xA0s:%d.%ld.%s", year, number, ext);
  }
  hl_strncpy(c->title2, xl_dbase_shortname(dbase), XL_CAPTIONLEN - 1);
  xl_list_select2(slot);
  return slot;
}

// ---------------------------------------------------------------------------
// Plain texts
// ---------------------------------------------------------------------------
char* xl_strip_markup(const char* text, char* out, long room, char at_char) {
  // Copies what lies outside '@' ... '~' fields, counting nested ones, up to room - 1 bytes and a
  // terminator. A non-zero at_char marks the start of every "@#Y" field: "ab@#Yx~c" gives "abc",
  // or "ab_c" with an underscore. A '~' with no open field is dropped, and a field left open
  // swallows the rest.
  if (!out || room <= 0) return out;
  long n = 0, depth = 0;
  for (const char* p = text ? text : ""; *p; p++) {
    if (*p == '@') {
      if (at_char && p[1] == '#' && p[2] == 'Y' && n < room - 1) out[n++] = at_char;
      depth++;
    } else if (*p == '~') {
      if (depth > 0) depth--;
    } else if (depth == 0 && n < room - 1) {
      out[n++] = *p;
    }
  }
  out[n] = 0;
  return out;
}

// The result lies in the shared ret_puff, which the next text call overwrites, so a caller that
// keeps it must copy it. It is not null: failures give an empty string.
char* xl_text_str(int list, long para) {
  if (!ret_puff) return const_cast<char*>("");
  ret_puff[0] = 0;
  const char* t = xl_text_para(list, para);
  if (!t) return ret_puff;
  return xl_strip_markup(t, ret_puff, XL_TEXTBUF, 0);
}

// Works as xl_text_str, but leaves an underscore where a "@#Y" field begins, so positions found in
// the result differ from those in xl_text_str.
char* xl_text_findstr(int list, long para) {
  if (!ret_puff) return const_cast<char*>("");
  ret_puff[0] = 0;
  const char* t = xl_text_para(list, para);
  if (!t) return ret_puff;
  return xl_strip_markup(t, ret_puff, XL_TEXTBUF, '_');
}

char* xl_cimmut_str(int list, long line) {
  if (!line_puff) return const_cast<char*>("");
  line_puff[0] = 0;
  liststru* l = title_list(list);
  if (!l) return line_puff;
  const char* t = xl_cimmut_para(list, line);
  if (!t) return line_puff;
  // Skips everything up to '#', then the document name, and keeps the rest: "1 0 # ABC.TV Some
  // title" gives "Some title". A line that does not fit this pattern gives an empty string.
  if (sscanf(t, "%*[^#] # %*s %63990[^\r\n]", line_puff) != 1) line_puff[0] = 0;
  if (xl_dbase_type(l->dbase) < 10) strcat(line_puff, " ");
  // The first "| " becomes a line break; both are two characters long, so nothing has to be moved.
  if (char* bar = strstr(line_puff, "| ")) {
    bar[0] = '\r';
    bar[1] = '\n';
  }
  return line_puff;
}

// Gives the text after the first '#' of a navigation entry without its markup; an entry without
// '#' gives an empty string.
char* xl_center_str(int list, long row) {
  if (!ret_puff) return const_cast<char*>("");
  ret_puff[0] = 0;
  const char* t = xl_center_para(list, row);
  if (!t) return ret_puff;
  const char* hash = strchr(t, '#');
  if (!hash) return ret_puff;
  std::string copy(hash + 1);
  return xl_strip_markup(copy.c_str(), ret_puff, XL_TEXTBUF, 0);
}

// ---------------------------------------------------------------------------
// Opening documents
// ---------------------------------------------------------------------------
namespace {

// The row of a title list that names the document `name`; -1 none.
long title_row(int list, const char* name) {
  // Reads the name of one row after another and compares it with case, so the cost grows with the
  // list; the first match is taken.
  long rows = xl_cimmut_paracount(list);
  char here[XL_FNAMELEN + 1];
  for (long r = 0; r < rows; r++)
    if (strcmp(xl_cimmut_textname(list, r, here), name) == 0) return r;
  return -1;
}

// The text of title `name` of a title list as the stored title files name
// it now, the list left as it is (under the caller's reading of the set).
int open_named(int list, const char* name, unsigned from, unsigned to) {
  liststru* l = xl_list_rec(list);
  static char line[XL_TEXTBUF];
  int fileno = 1;
  int found = xl_cimmut_locate(l->dbase, name, line, sizeof line, &fileno, 0);
  // A title that is gone is told apart from title files that could not be read, which end as -1.
  if (found == -1) return XL_OPEN_TITLEGONE;
  if (found < 0) return -1;
  int slot = xl_list_freemt();
  if (slot < 0) return -2;
  int rc = xl_list_open(list, slot, XL_OPEN_TEXT, line, l->dbase, from, to, fileno);
  if (rc < 0) {
    // The slot must be given back when the opening fails. Only -5 is passed on to the caller;
    // other errors become -1.
    xl_list_close(slot);
    return rc == -5 ? -5 : -1;
  }
  return rc;
}

}  // namespace

// Holds a title list still while its rows are walked. The list is read again once at the start,
// and while the mark stands xl_text_opencimmut opens titles by name and does not refresh the list,
// so row numbers stay valid.
XlListWalk::XlListWalk(int list) : list_(list), ok_(false), token_(0) {
  liststru* l = title_list(list);
  if (!l) return;
  if (l->walking) {
    // A walk inside another walks the outer walk's reading; the hold stays
    // the outer walk's.
    ok_ = true;
    return;
  }
  ok_ = xl_cimmut_reload(list) >= 0;
  // A token of this walk alone: the slot may be closed and given to another
  // list (which another walk may hold) before this one ends.
  static int last_token = 0;
  // Zero in walking means that nobody walks the list, so a token has to be above zero.
  if (++last_token <= 0) last_token = 1;
  token_ = last_token;
  l->walking = token_;
}

// Only the walk whose token still stands in the list ends the hold. An inner walk has token 0 and
// leaves the outer one's mark alone.
XlListWalk::~XlListWalk() {
  liststru* l = xl_list_rec(list_);
  if (token_ && l && l->walking == token_) l->walking = 0;
}

// False for an inner walk, which has no token, and for a walk whose slot no longer carries its
// mark.
bool XlListWalk::holds() const {
  const liststru* l = xl_list_rec(list_);
  return token_ && l && l->kind == XL_LIST_CIMMUT && l->walking == token_;
}

// Opens the text behind a visible line as a new list. XL_OPEN_TITLEGONE means the title is no
// longer there, -2 that no slot is free, and -5 is passed on from xl_list_open.
int xl_text_opencimmut(int list, long line, unsigned from, unsigned to) {
  liststru* l = title_list(list);
  if (!l) return -1;
  // The line names its text by its place in the store, which another copy's
  // load may give to another text. From the look at the stored title files
  // to the read of the text no load of this database commits; a list whose
  // files a load replaced is read again first, and the title is opened from
  // its line there.
  std::unique_ptr<IoFileSetRead> reading(xl_title_set_read(l->dbase));
  if (xl_cimmut_changed(list) == 1) {
    char name[XL_FNAMELEN + 1];
    // The name must be read before the refresh, because the same line number may stand for another
    // title afterwards.
    xl_cimmut_textname(list, line, name);
    if (!name[0]) return -1;
    // A walked list must keep its rows, so the title is looked up by name in the stored files and
    // the list is not refreshed.
    if (l->walking) return open_named(list, name, from, to);
    if (xl_cimmut_refresh(list) != 0) return -1;
    line = title_row(list, name);
    if (line < 0) return XL_OPEN_TITLEGONE;
  }
  const char* t = xl_cimmut_para(list, line);
  if (!t) return -1;
  static char copy[XL_CIMLINEMAX + 1];
  // The line lies in the shared para_puff, which the record reads and the opening may overwrite,
  // so it is copied first.
  hl_strncpy(copy, t, XL_CIMLINEMAX);
  // The record of the line's title says which title file holds it.
  xl_bit_setplace(i_bit);
  long title = xl_bit_getnum(line);
  xlststru r;
  int fileno = 1;
  // Only records from type 109 on carry a file number; below that, or when the record cannot be
  // read, title file 1 is used.
  if (title >= 0 && xl_dbase_type(l->dbase) >= 109 &&
      xl_cimmut_data(list, xl_f_xlst, title, l->dbase, &r) == 0)
    fileno = r.fileno;
  int slot = xl_list_freemt();
  if (slot < 0) return -2;
  int rc = xl_list_open(list, slot, XL_OPEN_TEXT, copy, l->dbase, from, to, fileno);
  if (rc < 0) {
    xl_list_close(slot);
    return rc == -5 ? -5 : -1;
  }
  return rc;
}

// Opens a document by name from a database number, with no list behind it and both days set to
// kDayOpen. Answers the slot, -2 when none is free, and otherwise -1 or -3.
int xl_text_opendbase(int dno, char* name) {
  if (!name || !name[0]) return -1;
  int dt = xl_dbase_no2dt(dno);
  if (dt < 0) return -1;
  char doc[XL_PATHMAX + 1];
  hl_strncpy(doc, name, XL_PATHMAX - 4);
  strupr(doc);
  // In database 4 above type 108 the extension is changed before the look-up: "X.TVR" becomes
  // "X.TRI", and "X.TVA" or "X.TV" becomes "X.TVI". The last case grows by one character, which
  // the shortened copy above leaves room for.
  if (dno == 4 && xl_dbase_type(dt) > 108) {
    char* dot = strrchr(doc, '.');
    if (dot && strcmp(dot, ".TVR") == 0)
      strcpy(dot, ".TRI");
    else if (dot && strncmp(dot, ".TV", 3) == 0)
      strcpy(dot, ".TVI");
  }
  // The look-up or the opening may switch the current database; the old one is remembered here so
  // that it can be put back when they fail.
  int prev = xl_DT;
  static char line[XL_TEXTBUF];
  int fileno = 1;
  std::unique_ptr<IoFileSetRead> reading(xl_title_set_read(dt));
  if (xl_cimmut_locate(dt, doc, line, sizeof line, &fileno, 0) < 0) {
    if (prev >= 0 && xl_DT != prev) xl_object_init(prev);
    return -1;
  }
  unsigned long index = 0;
  int storekind = 0, generation = 0, dockind = 0;
  // The first field is hexadecimal, the others decimal. Fields the line lacks stay 0, so a short
  // line cannot lead to the answer -3 below.
  sscanf(line, "%lx %d %d %d", &index, &storekind, &generation, &dockind);
  int slot = xl_list_freemt();
  if (slot < 0) return -2;
  int rc = xl_list_open(-1, slot, XL_OPEN_TEXT, line, dt, kDayOpen, kDayOpen, fileno);
  if (rc < 0) {
    xl_list_close(slot);
    if (prev >= 0 && xl_DT != prev) xl_object_init(prev);
    return (generation > 133 && dockind == 10) ? -3 : -1;
  }
  return slot;
}

// Tries the given database first and then the fixed list in its order, so the order decides which
// copy of a document opens. If none has it, the answer is that of the last try.
int xl_text_opendisk(int dno, char* name) {
  static const int kOthers[] = {1, 16, 8, 2, 3, 46, 50, 58, 57, 18, 59};
  int rc = xl_text_opendbase(dno, name);
  if (rc >= 0) return rc;
  for (int d : kOthers) {
    rc = xl_text_opendbase(d, name);
    if (rc >= 0) return rc;
  }
  return rc;
}

// Opens a linked document from the list's own database and for the list's own days, so that it
// appears in the same time state as the list it was opened from.
int xl_text_openkerhiv(int list, char* name) {
  liststru* l = xl_list_rec(list);
  if (!l || !name || !name[0] || xl_list_select(list) != 0) return -1;
  static char line[XL_TEXTBUF];
  int fileno = 1;
  char doc[XL_PATHMAX + 1];
  hl_strncpy(doc, name, XL_PATHMAX);
  std::unique_ptr<IoFileSetRead> reading(xl_title_set_read(l->dbase));
  if (xl_cimmut_locate(l->dbase, doc, line, sizeof line, &fileno, 0) < 0) return -1;
  int slot = xl_list_freemt();
  if (slot < 0) return -2;
  int rc = xl_list_open(list, slot, XL_OPEN_TEXT, line, l->dbase, l->fromday, l->today, fileno);
  if (rc < 0) {
    xl_list_close(slot);
    return -1;
  }
  return slot;
}
