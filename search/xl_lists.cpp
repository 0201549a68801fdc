// Search side: line-indexed list files and the small list families (see
// xl_lists.h). Every entry number is checked against the family's count
// before its line is read; scans write into fixed buffers with widths.
// Relies on the engine state, the catalogue, the file names, the file-name
// parser, the comment records and the platform layer.
#include "search/xl_lists.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_catalog.h"
#include "engine/xl_comment.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"

// ---------------------------------------------------------------------------
// Line index
// ---------------------------------------------------------------------------
int xl_normal_indexeles(IO_FILE* file, int* offsets, int linesize) {
  if (!file || !offsets || linesize < 2) return -1;
  char* line = (char*)io_malloc((size_t)linesize + 1);
  if (!line) return -1;
  int n = 0;
  for (;;) {
    // The position is taken before the read, so the stored offset is the start of the line and a
    // later seek lands on its first byte.
    long pos = io_ftell(file);
    if (pos < 0) {
      // If the position is lost after some lines were indexed, those lines are kept and counted;
      // -1 is returned only when there are none.
      if (n == 0) n = -1;
      break;
    }
    // The limit is tested before reading, so offsets needs room for XL_LISTMAX entries and no
    // more. linesize has to exceed the longest line, as the remainder of a longer one would be
    // taken as a line of its own.
    if (n >= XL_LISTMAX || !io_fgets(line, linesize, file)) break;
    // Comment lines and blank lines ending in CR LF get no entry, so entry numbers count the
    // indexed lines, not the physical ones.
    if (line[0] == '#' || line[0] == '\r') continue;
    offsets[n++] = (int)pos;
  }
  io_free(line);
  return n;
}

int xl_fgetsmunka(IO_FILE* file, int* offsets, int n, char* buf, int size) {
  if (!buf || size <= 0) return -1;
  buf[0] = 0;
  // This checks n against the array size, not against the number of lines found; famline makes the
  // tighter check before it calls here.
  if (!file || !offsets || n < 0 || n >= XL_LISTMAX) return -1;
  if (io_fseek(file, offsets[n], SEEK_SET) != 0 || !io_fgets(buf, size, file)) {
    buf[0] = 0;
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// One family's open file and index.
// ---------------------------------------------------------------------------
namespace {

// An open family has both a file and an index; a closed one has neither and count 0. An optional
// file that is missing leaves the closed state too, so a count of 0 does not tell whether a file
// is open.
struct Family {
  IO_FILE* f = nullptr;
  int* idx = nullptr;
  int count = 0;
  int linesize = XL_LISTLINE + 1;
};

// The pointers are reset, so closing twice is harmless. The constant 0 serves the public close
// functions as their result, while failing openers write "famclose(x), -1" to empty the family and
// return -1.
int famclose(Family& fam) {
  if (fam.f) io_fclose(fam.f);
  io_free(fam.idx);
  fam.f = nullptr;
  fam.idx = nullptr;
  fam.count = 0;
  return 0;
}

using Indexer = int (*)(IO_FILE*, int*, int, int);
// Fits the plain line indexer to the Indexer signature; the extra argument matters only to the
// indexer that filters by year.
int normal(IO_FILE* f, int* o, int s, int) { return xl_normal_indexeles(f, o, s); }

// Opens path and indexes it. Count, or -1 (closed). A missing file is -1
// without asking the user, unless `missing_ok`, which gives 0 entries.
int famopen(Family& fam, const char* path, int linesize, bool missing_ok = false,
            Indexer indexer = normal, int arg = 0) {
  // The previous contents go first, so after a failed open the family is empty and does not still
  // show the entries of an earlier list.
  famclose(fam);
  fam.linesize = linesize;
  if (!path || !path[0] || io_stat(path) != 0) return missing_ok ? 0 : -1;
  // The index has the full XL_LISTMAX slots because the indexers fill it without being told its
  // size and stop at that limit themselves.
  fam.idx = (int*)io_calloc(XL_LISTMAX, sizeof(int));
  if (fam.idx) fam.f = io_fopen(path, "rb", 0);
  // A failed allocation leaves fam.f null as well, so this one test covers allocation, open and
  // indexing, and the cleanup below handles all three.
  int n = fam.f ? indexer(fam.f, fam.idx, linesize, arg) : -1;
  if (n < 0) {
    famclose(fam);
    return -1;
  }
  fam.count = n;
  return n;
}

// Line i of the family (without its line end) into buf of `size` bytes.
bool famline(Family& fam, int i, char* buf, int size) {
  // The buffer is emptied before the checks, so callers such as xl_tipp_str may ignore the result
  // and still get a valid string.
  buf[0] = 0;
  // Slots past count are still zero from the calloc; without this check a number too high would
  // return the first line of the file.
  if (i < 0 || i >= fam.count) return false;
  if (xl_fgetsmunka(fam.f, fam.idx, i, buf, size) != 0) return false;
  buf[strcspn(buf, "\r\n")] = 0;
  return true;
}

char* setstr(char* out, int size, const char* text) {
  if (!out || size <= 0) return out;
  snprintf(out, (size_t)size, "%s", text);
  return out;
}

char* copyn(char* out, size_t room, const char* text) {
  snprintf(out, room, "%s", text);
  return out;
}

// A list without a record gives -1, which the callers pass on to xl_dbase_checkdbasecount before
// they use it as a database index.
int dbase_of(int list) {
  liststru* l = xl_list_rec(list);
  return l ? l->dbase : -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Installed-database list
// ---------------------------------------------------------------------------
namespace {
// One row of the list: code is the catalogue index of a database, or a negative number for a
// heading. The text has room for four blanks, 32 characters of the name and the terminator.
struct DbEntry {
  int code;
  char text[37];
};
DbEntry* dbentries = nullptr;
int dbcount = 0;

// Classes 2 to 4 give -2 to -4 and every other class gives -1, so heading codes cannot collide
// with catalogue indexes, which start at 0.
int heading_code(int cls) { return cls >= 2 && cls <= 4 ? -cls : -1; }
const char* heading_text(int code) {
  switch (code) {
    // A hex escape runs on as long as hex digits follow. When editing these texts, split the
    // literal if the letter after an escape is one of a to f.
    case -2: return "Tavorin kieg\x82sz\xA1t\x82sek:";
    case -3: return "Verdanis:";
    case -4: return "Saj\xA0t adatb\xA0zisok:";
    default: return "Tavorin Kodrix:";
  }
}
}  // namespace

int xl_dbasestr_open() {
  xl_dbasestr_close();
  dbentries = (DbEntry*)io_calloc(XL_DBASESTRMAX, sizeof(DbEntry));
  if (!dbentries) return -1;
  int last = -1;
  // The catalogue may have gaps, so the scan goes to the end and keeps the last valid index; the
  // later loops check each entry again.
  for (int i = 0; dbaset && i < DBASEMAX; i++)
    if (xl_dbase_checkdbasecount(i) == 0) last = i;
  // Which selectable entries get a heading, decided in catalogue order.
  int firstcls = last >= 0 ? xl_dbase_creator(0) : 1;
  // With no valid entry last is -1, and the extra slot still makes this an allocation of one
  // element.
  int* heading = (int*)io_calloc((size_t)(last + 2), sizeof(int));
  if (!heading) {
    xl_dbasestr_close();
    return -1;
  }
  int prevcls = -1;  // class of the nearest selectable entry before
  bool later_heading = false;
  // A heading goes where the class changes between selectable entries. Classes 1, 1, 2 mark entry
  // 2, which in turn makes entry 0 get a heading below, so the list has five rows; classes 1, 1, 1
  // give three rows and no heading.
  for (int i = 0; i <= last; i++) {
    if (xl_dbase_checkdbasecount(i) != 0 || !dbaset[i]->select) continue;
    int cls = xl_dbase_creator(i);
    if (i >= 1) {
      // Before the first selectable entry there is no previous class, so the class of catalogue
      // entry 0 stands in, even if that entry is not selectable itself.
      int before = prevcls >= 0 ? prevcls : firstcls;
      heading[i] = cls != before;
      if (heading[i]) later_heading = true;
    }
    prevcls = cls;
  }
  // Entry 0 can be decided only after the loop, since its heading depends on whether a later one
  // exists. A list of class 1 alone stays without headings.
  if (last >= 0 && xl_dbase_checkdbasecount(0) == 0 && dbaset[0]->select)
    heading[0] = later_heading || xl_dbase_creator(0) != 1;
  for (int i = 0; i <= last; i++) {
    if (xl_dbase_checkdbasecount(i) != 0 || !dbaset[i]->select) continue;
    // A heading and its database are placed together or not at all, so the list cannot end in a
    // heading with nothing under it.
    int need = heading[i] ? 2 : 1;
    if (dbcount + need > XL_DBASESTRMAX) break;  // no room: the rest is left out
    if (heading[i]) {
      int code = heading_code(xl_dbase_creator(i));
      dbentries[dbcount].code = code;
      copyn(dbentries[dbcount].text, sizeof dbentries[dbcount].text, heading_text(code));
      dbcount++;
    }
    dbentries[dbcount].code = i;
    snprintf(dbentries[dbcount].text, sizeof dbentries[dbcount].text, "    %.32s", xl_dbase_name(i));
    dbcount++;
  }
  io_free(heading);
  return dbcount;
}

// For a number out of range text becomes empty and *code keeps its old value, so callers that need
// to tell the cases apart should preset it.
char* xl_dbasestr_str(int k, char* text, int size, int* code) {
  bool in = dbentries && k >= 0 && k < dbcount;
  if (text && size > 0) setstr(text, size, in ? dbentries[k].text : "");
  if (in && code) *code = dbentries[k].code;
  return text;
}

int xl_dbasestr_close() {
  io_free(dbentries);
  dbentries = nullptr;
  dbcount = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Comment list
// ---------------------------------------------------------------------------
namespace {
// Only the count is kept between calls; the files are opened again for each record, so there is no
// handle to release on close.
int commentcount = 0;
}

int xl_comment_open() {
  char idx[XL_PATHMAX + 1], dat[XL_PATHMAX + 1];
  xl_comment_paths(idx, dat);
  commentcount = 0;
  if (io_stat(idx) != 0) return -1;
  IO_FILE* f = io_fopen(idx, "rb", 0);
  if (!f) return -1;
  long len = io_filelen(f);
  if (io_fclose(f) != 0 || len < 0) return -1;
  // The count comes from the file length, and the division drops an incomplete record at the end.
  commentcount = (int)(len / XL_COMMIDXSIZE);
  return commentcount;
}

int xl_comment_data(int k, commentliststru* rec) {
  if (!rec || k < 0 || k >= commentcount) return -1;
  char idx[XL_PATHMAX + 1], dat[XL_PATHMAX + 1];
  xl_comment_paths(idx, dat);
  memset(rec, 0, sizeof *rec);
  IO_FILE* fi = io_stat(idx) == 0 ? io_fopen(idx, "rb", 0) : nullptr;
  IO_FILE* fd = io_stat(dat) == 0 ? io_fopen(dat, "rb", 0) : nullptr;
  int r = -1;
  // Both records must lie inside their files before they are read.
  if (fi && fd && io_filelen(fi) >= (long)(k + 1) * XL_COMMIDXSIZE &&
      io_filelen(fd) >= (long)(k + 1) * XL_COMMDATSIZE && xl_get_commentidx(k, &rec->idx, fi) == 0 &&
      xl_get_commentdat(k, rec->text, fd) == 0)
    r = 0;
  if (fi) io_fclose(fi);
  if (fd) io_fclose(fd);
  // A failure after the index part was read would leave half a record, so it is cleared again and
  // the caller sees either both parts or zeros.
  if (r != 0) memset(rec, 0, sizeof *rec);
  return r;
}

int xl_comment_close() {
  commentcount = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Areas of law
// ---------------------------------------------------------------------------
namespace {
// Both the plain and the extended list use this one family, so opening either replaces the other.
Family jogter;

int jogter_file(int dbase, bool extended, char* path) {
  char name[64], ext[32];
  if (xl_dbase_checkdbasecount(dbase) != 0) return -1;
  xl_dbase_jogterext(dbase, ext);
  if (!extended) {
    xl_dbase_jogtername(dbase, name);
    snprintf(path, XL_PATHMAX + 1, "%s%s%s", xl_dbase_cimdir(dbase), name, ext);
    return 0;
  }
  xl_dbase_jogterekname(dbase, name);
  snprintf(path, XL_PATHMAX + 1, "%s%s%s", xl_dbase_cimdir(dbase), name, ext);
  // The extended list is looked for beside the database first and then in the program directory.
  // The second path is not tested here; famopen reports it when it is missing.
  if (io_stat(path) != 0) snprintf(path, XL_PATHMAX + 1, "%s%s%s", xl_dbase_progdir(), name, ext);
  return 0;
}
}  // namespace

int xl_jogter_openfgv(int dbase) {
  char path[XL_PATHMAX + 1];
  if (jogter_file(dbase, false, path) != 0) return famclose(jogter), -1;
  return famopen(jogter, path, XL_LISTLINE + 1);
}
int xl_jogter_open(int list) { return xl_jogter_openfgv(dbase_of(list)); }
int xl_jogterek_open(int list) {
  char path[XL_PATHMAX + 1];
  if (jogter_file(dbase_of(list), true, path) != 0) return famclose(jogter), -1;
  return famopen(jogter, path, XL_LISTLINE + 1);
}
int xl_jogter_count() { return jogter.count; }

char* xl_jogter_str(int i, char* out, int size) {
  char line[XL_LISTLINE + 2], name[XL_LISTLINE + 2];
  setstr(out, size, "");
  if (!famline(jogter, i, line, sizeof line)) return out;
  int major = 0, minor = 0;
  // A line is an optional "major.minor" number, two words and the name. "3.2 AB C Name" is shown
  // with four blanks in front as a sub-entry, while "3.0 AB C Name" and a line without a number
  // get one.
  bool dotted = sscanf(line, " %d.%d ", &major, &minor) == 2;
  int got = dotted ? sscanf(line, " %*d.%*d %*s %*s %256[^\r\n]", name)
                   : sscanf(line, " %*s %*s %256[^\r\n]", name);
  if (got != 1) return out;
  char shown[XL_LISTLINE + 8];
  snprintf(shown, sizeof shown, "%s%s", dotted && minor != 0 ? "    " : " ", name);
  return setstr(out, size, shown);
}

int xl_jogter_data(int i, jogterstru* rec) {
  char line[XL_LISTLINE + 2], ext[21], kind[21], name[XL_LISTLINE + 2];
  if (!rec || !famline(jogter, i, line, sizeof line)) return -1;
  int major = 0, minor = 0;
  bool dotted = sscanf(line, " %d.%d ", &major, &minor) == 2;
  int got = dotted ? sscanf(line, "%*d.%*d %20s %20s %256[^\r\n]", ext, kind, name)
                   : sscanf(line, "%20s %20s %256[^\r\n]", ext, kind, name);
  // The record is filled only after all three parts were read, so on failure it keeps what the
  // caller had in it.
  if (got != 3) return -1;
  copyn(rec->name, sizeof rec->name, name);
  copyn(rec->ext, sizeof rec->ext, ext);
  rec->kind = kind[0];
  rec->index = i;
  return 0;
}
int xl_jogter_close() { return famclose(jogter); }
int xl_jogter_isopen() { return jogter.f ? 1 : 0; }

// ---------------------------------------------------------------------------
// Tips
// ---------------------------------------------------------------------------
namespace {
Family tipp;
enum { TIPPLINE = 512 };
}

int xl_tipp_open(int, char* name) {
  char bare[XL_PATHMAX + 1], path[XL_PATHMAX + 1];
  const char* stem = name ? name : "";
  // xl_dbase_tippname is given no buffer size, so the stem is limited here, before the call; the
  // margin also leaves room for the ending added below.
  if (strlen(stem) > XL_PATHMAX - 8) return famclose(tipp), -1;
  xl_dbase_tippname(bare, const_cast<char*>(stem));
  snprintf(path, sizeof path, "%s%s", xl_dbase_progdir(), bare);
  // When the name built by xl_dbase_tippname does not exist, the bare stem with ".dat" is tried in
  // the same directory.
  if (io_stat(path) != 0) snprintf(path, sizeof path, "%s%s.dat", xl_dbase_progdir(), stem);
  return famopen(tipp, path, TIPPLINE + 1);
}
int xl_tipp_count() { return tipp.count; }
char* xl_tipp_str(int i, char* out, int size) {
  char line[TIPPLINE + 2];
  famline(tipp, i, line, sizeof line);
  return setstr(out, size, line);
}
int xl_tipp_close() { return famclose(tipp); }

// ---------------------------------------------------------------------------
// Abbreviations
// ---------------------------------------------------------------------------
namespace {
Family rovid;
}

int xl_rovid_open(int list, int which) {
  int d = dbase_of(list);
  if (xl_dbase_checkdbasecount(d) != 0) return famclose(rovid), -1;
  char name[64], path[XL_PATHMAX + 1];
  // Below type 38 the file is in the program directory and which has no effect. From 38 on it is
  // beside the database, and which 1 picks the second file if it exists, otherwise the first one
  // stays.
  if (xl_dbase_type(d) < 38) {
    snprintf(path, sizeof path, "%s%s", xl_dbase_progdir(), xl_dbase_rovidname(d, name));
  } else {
    snprintf(path, sizeof path, "%s%s", xl_dbase_cimdir(d), xl_dbase_rovidname(d, name));
    if (which == 1) {
      char second[XL_PATHMAX + 1];
      snprintf(second, sizeof second, "%s%s", xl_dbase_cimdir(d), xl_dbase_rovid2name(d, name));
      if (io_stat(second) == 0) snprintf(path, sizeof path, "%s", second);
    }
  }
  // A database without this file is not an error: the result is 0 entries, unlike the other
  // families, where a missing file gives -1.
  return famopen(rovid, path, XL_LISTLINE + 1, true);
}
int xl_rovid_count() { return rovid.count; }
char* xl_rovid_str(int i, char* out, int size) {
  char line[XL_LISTLINE + 2], text[XL_LISTLINE + 2], shown[XL_LISTLINE + 4];
  setstr(out, size, "");
  if (!famline(rovid, i, line, sizeof line) || sscanf(line, " %*s %256[^\r\n]", text) != 1) return out;
  snprintf(shown, sizeof shown, " %s", text);
  return setstr(out, size, shown);
}
int xl_rovid_data(int i, rovidstru* rec) {
  char line[XL_LISTLINE + 2], fname[XL_LISTLINE + 2], text[XL_LISTLINE + 2];
  if (!rec || !famline(rovid, i, line, sizeof line)) return -1;
  memset(rec, 0, sizeof *rec);
  // Set before the name parser runs, so -1 remains when the parser stores no order; its result is
  // not checked, and an unusual name still gives a valid record.
  rec->order = -1;
  int got = sscanf(line, " %256s %256[^\r\n]", fname, text);
  // The text may be missing here, whereas xl_rovid_str gives an empty string for such a line.
  if (got < 1) return -1;
  if (got == 2) copyn(rec->text, sizeof rec->text, text);
  copyn(rec->fname, sizeof rec->fname, fname);
  xl_fname2nummer(rec->fname, &rec->year, &rec->number, rec->ext, &rec->kind, &rec->order);
  return 0;
}
int xl_rovid_close() { return famclose(rovid); }

// ---------------------------------------------------------------------------
// Time states
// ---------------------------------------------------------------------------
namespace {
Family idolist;
}

int xl_time_open(int textlist) {
  liststru* l = xl_list_rec(textlist);
  // The time states come from a work file of the text list, so the list must be open and have that
  // file's name set; otherwise the family is emptied.
  if (!l || !l->work[XL_WF_TIMES][0]) return famclose(idolist), -1;
  char path[XL_PATHMAX + XL_WORKNAMELEN + 1];
  snprintf(path, sizeof path, "%s%s", WRITEPATH, l->work[XL_WF_TIMES]);
  return famopen(idolist, path, XL_LISTLINE + 1);
}
int xl_time_count() { return idolist.count; }

int xl_time_data(int i, idostru* rec) {
  char line[XL_LISTLINE + 2];
  if (!rec) return -1;
  memset(rec, 0, sizeof *rec);
  // Set before the line is read, so after a failure with a valid rec both bounds hold this value
  // and not 0.
  rec->from = rec->to = 0xFFF2;
  if (!famline(idolist, i, line, sizeof line)) return -1;
  unsigned from = 0, to = 0;
  char label[XL_LISTLINE + 2];
  // The two bounds are hexadecimal: "1F2 3A4 2001.01.01 - 2002.01.01" gives 0x1F2 and 0x3A4, and
  // the rest is the label.
  if (sscanf(line, " %x %x %256[^\r\n]", &from, &to, label) != 3) return -1;
  rec->from = from;
  rec->to = to;
  copyn(rec->label, sizeof rec->label, label);
  // first ends before the first hyphen and so keeps the blank in front of it; second starts three
  // characters after the start of " - " and stays empty without that separator.
  sscanf(label, "%255[^-]", rec->first);
  const char* dash = strstr(label, " - ");
  if (dash) copyn(rec->second, sizeof rec->second, dash + 3);
  return 0;
}
char* xl_time_str(int i, char* out, int size) {
  idostru rec;
  char shown[XL_LISTLINE + 4];
  if (xl_time_data(i, &rec) != 0) return setstr(out, size, "");
  snprintf(shown, sizeof shown, " %s", rec.label);
  return setstr(out, size, shown);
}
int xl_time_close() { return famclose(idolist); }

// ---------------------------------------------------------------------------
// Publications
// ---------------------------------------------------------------------------
namespace {
Family kiadvany;
int kiadvany_dbno = 0;  // database number of the list opened for last
}

int xl_kiadvany_open(int list) {
  char path[XL_PATHMAX + 1], name[64];
  if (list == -1) {
    snprintf(path, sizeof path, "%sdvdkiado.dat", xl_dbase_progdir());
  } else {
    int d = dbase_of(list);
    if (xl_dbase_checkdbasecount(d) != 0) return famclose(kiadvany), -1;
    // Remembered for xl_kiadvany_data, because lines in the short form carry no database number of
    // their own.
    kiadvany_dbno = xl_dbase_dt2no(d);
    snprintf(path, sizeof path, "%s%s", xl_dbase_cimdir(d), xl_dbase_kiadvanyname(d, name));
  }
  return famopen(kiadvany, path, XL_LISTLINE + 1);
}
int xl_kiadvany_count() { return kiadvany.count; }
int xl_kiadvany_data(int i, kiadvanystru* rec) {
  char line[XL_LISTLINE + 2], name[XL_LISTLINE + 2];
  if (!rec || !famline(kiadvany, i, line, sizeof line)) return -1;
  memset(rec, 0, sizeof *rec);
  int a = 0, b = 0;
  // The long form is tried first. "2 5 Name" gives database 2 and publication 5; "5 Name" stops at
  // the second number and falls to the short form, publication 5 of the remembered database. A
  // name in the short form must therefore not begin with a number.
  if (sscanf(line, " %d %d %256[^\r\n]", &a, &b, name) == 3) {
    rec->dbno = a;
    rec->pubno = b;
  } else if (sscanf(line, " %d %256[^\r\n]", &a, name) == 2) {
    rec->dbno = kiadvany_dbno;
    rec->pubno = a;
  } else {
    return -1;
  }
  copyn(rec->name, sizeof rec->name, name);
  return 0;
}
char* xl_kiadvany_str(int i, char* out, int size) {
  kiadvanystru rec;
  char shown[XL_LISTLINE + 4];
  if (xl_kiadvany_data(i, &rec) != 0) return setstr(out, size, "");
  snprintf(shown, sizeof shown, " %s", rec.name);
  return setstr(out, size, shown);
}
int xl_kiadvany_close() { return famclose(kiadvany); }

// ---------------------------------------------------------------------------
// Gazette issues
// ---------------------------------------------------------------------------
namespace {
// All issues, the years and the issues of one year are read from the same begin file but kept in
// separate families, so the three lists can be open together.
Family kszam, kev, ksor;

bool issue_parse(const char* line, int* year, char* label, char* date) {
  // The third and fourth numbers are skipped and do not count, so 3 means year, label and date
  // were all found. label and date each need room for 256 bytes.
  return sscanf(line, " %d,%255[^,],%*d,%*d,%255[^\r\n]", year, label, date) == 3;
}

int begin_file(int list, int pub, char* path) {
  int d = dbase_of(list);
  char name[64];
  // pub counts from 0 while the file names count from 1, so 0 to 98 select files 1 to 99.
  if (xl_dbase_checkdbasecount(d) != 0 || pub < 0 || pub > 98) return -1;
  snprintf(path, XL_PATHMAX + 1, "%s%s", xl_dbase_cimdir(d), xl_dbase_kiadvanyszamname(d, pub + 1, name));
  return 0;
}

// Issue entry i of a family whose entries run newest first.
int issue_data(Family& fam, int i, kiadvanyszamstru* rec) {
  char line[XL_LISTLINE + 2];
  if (!rec) return -1;
  memset(rec, 0, sizeof *rec);
  if (i < 0 || i >= fam.count || !famline(fam, fam.count - 1 - i, line, sizeof line)) return -1;
  if (!issue_parse(line, &rec->year, rec->label, rec->date)) return -1;
  return 0;
}

// An index of the lines of a begin file chosen by `keep` (year of the line,
// year of the last indexed line).
template <typename Keep>
int issue_index(IO_FILE* file, int* offsets, int linesize, Keep keep) {
  if (!file || !offsets || linesize < 2) return -1;
  char* line = (char*)io_malloc((size_t)linesize + 1);
  if (!line) return -1;
  int n = 0, lastyear = -1;
  char label[256], date[256];
  for (;;) {
    long pos = io_ftell(file);
    if (pos < 0) {
      if (n == 0) n = -1;
      break;
    }
    if (n >= XL_LISTMAX || !io_fgets(line, linesize, file)) break;
    int year = 0;
    // Lines that do not parse get no entry here. The list of all issues uses the plain indexer
    // instead, so there such a line has a number and xl_kiadvanyszam_data returns -1 for it.
    if (line[0] == '#' || line[0] == '\r' || !issue_parse(line, &year, label, date)) continue;
    // keep sees -1 as the last year until a line has been indexed, so the first issue counts as a
    // change of year.
    if (!keep(year, n ? lastyear : -1)) continue;
    lastyear = year;
    offsets[n++] = (int)pos;
  }
  io_free(line);
  return n;
}

int evszam_indexer(IO_FILE* f, int* o, int s, int) { return xl_kiadvanyevszam_indexeles(f, o, s); }
// The year reaches the indexer through the arg parameter of famopen, which the other indexers
// ignore.
int sorszam_indexer(IO_FILE* f, int* o, int s, int year) {
  return xl_kiadvanysorszam_indexeles(f, o, s, year);
}
}  // namespace

int xl_kiadvanyszam_open(int list, int pub) {
  char path[XL_PATHMAX + 1];
  if (begin_file(list, pub, path) != 0) return famclose(kszam), -1;
  return famopen(kszam, path, XL_LISTLINE + 1);
}
int xl_kiadvanyszam_count() { return kszam.count; }
int xl_kiadvanyszam_data(int i, kiadvanyszamstru* rec) {
  if (issue_data(kszam, i, rec) != 0) return -1;
  // A blank first, as in the other lists' rows.
  snprintf(rec->display, sizeof rec->display, " %.80s/%d %.160s", rec->label, rec->year, rec->date);
  return 0;
}
char* xl_kiadvanyszam_str(int i, char* out, int size) {
  kiadvanyszamstru rec;
  return setstr(out, size, xl_kiadvanyszam_data(i, &rec) == 0 ? rec.display : "");
}
int xl_kiadvanyszam_close() { return famclose(kszam); }

int xl_kiadvanyevszam_indexeles(IO_FILE* file, int* offsets, int linesize) {
  // Takes the first line of each run of equal years: 2003, 2003, 2004 gives two entries, shown as
  // 2004 and 2003. The issues of a year have to stand together, or the year appears again.
  return issue_index(file, offsets, linesize, [](int year, int last) { return year != last; });
}
int xl_kiadvanyevszam_open(int list, int pub) {
  char path[XL_PATHMAX + 1];
  if (begin_file(list, pub, path) != 0) return famclose(kev), -1;
  return famopen(kev, path, XL_LISTLINE + 1, false, evszam_indexer);
}
int xl_kiadvanyevszam_count() { return kev.count; }
int xl_kiadvanyevszam_data(int i, kiadvanyszamstru* rec) {
  if (issue_data(kev, i, rec) != 0) return -1;
  // The label and date in the record are those of the first issue in the year's run; only the year
  // is meant for display.
  snprintf(rec->display, sizeof rec->display, "%d", rec->year);
  return 0;
}
char* xl_kiadvanyevszam_str(int i, char* out, int size) {
  kiadvanyszamstru rec;
  return setstr(out, size, xl_kiadvanyevszam_data(i, &rec) == 0 ? rec.display : "");
}
int xl_kiadvanyevszam_close() { return famclose(kev); }

int xl_kiadvanysorszam_indexeles(IO_FILE* file, int* offsets, int linesize, int year) {
  return issue_index(file, offsets, linesize, [year](int y, int) { return y == year; });
}
int xl_kiadvanysorszam_open(int list, int pub, int year) {
  char path[XL_PATHMAX + 1];
  if (begin_file(list, pub, path) != 0) return famclose(ksor), -1;
  // A year without issues gives 0 entries with the file open; -1 is left for a file that is
  // missing or cannot be read.
  return famopen(ksor, path, XL_LISTLINE + 1, false, sorszam_indexer, year);
}
int xl_kiadvanysorszam_count() { return ksor.count; }
int xl_kiadvanysorszam_data(int i, kiadvanyszamstru* rec) {
  if (issue_data(ksor, i, rec) != 0) return -1;
  snprintf(rec->display, sizeof rec->display, "%s", rec->label);
  return 0;
}
char* xl_kiadvanysorszam_str(int i, char* out, int size) {
  kiadvanyszamstru rec;
  return setstr(out, size, xl_kiadvanysorszam_data(i, &rec) == 0 ? rec.display : "");
}
int xl_kiadvanysorszam_close() { return famclose(ksor); }

// ---------------------------------------------------------------------------
// Printers
// ---------------------------------------------------------------------------
namespace {
Family printer;
}

int xl_printer_open() {
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%sPRINTER.DAT", xl_dbase_progdir());
  return famopen(printer, path, XL_LISTLINE + 1);
}
int xl_printer_count() { return printer.count; }
char* xl_printer_str(int i, char* out, int size) {
  char line[XL_LISTLINE + 2], name[XL_LISTLINE + 2], shown[XL_LISTLINE + 4];
  setstr(out, size, "");
  // The first word is skipped and the name runs to the semicolon, or to the end of the line
  // without one. "P1 Office printer;abc" shows " Office printer".
  if (!famline(printer, i, line, sizeof line) || sscanf(line, " %*s %256[^;]", name) != 1) return out;
  snprintf(shown, sizeof shown, " %s", name);
  return setstr(out, size, shown);
}
int xl_printer_data(int i, printerstru* rec) {
  char line[XL_LISTLINE + 2];
  if (!rec) return -1;
  memset(rec, 0, sizeof *rec);
  if (!famline(printer, i, line, sizeof line) || sscanf(line, " %4096s", rec->word) != 1) return -1;
  // From the same line xl_printer_data takes "P1" as the word and "abc" as the value. Without a
  // semicolon the value stays empty and the call still succeeds.
  const char* semi = strchr(line, ';');
  if (semi) sscanf(semi + 1, "%255[^;\r\n]", rec->value);
  return 0;
}
int xl_printer_close() { return famclose(printer); }

// ---------------------------------------------------------------------------
// Search-field titles
// ---------------------------------------------------------------------------
namespace {
// These numbers index the keys, the built-in titles and the current titles alike, so a new field
// needs an entry at the same place in both tables.
enum { KT_DATE, KT_JOGTER, KT_TSZO, KT_FOCIM, KT_ALCIM, KT_TELJES, KT_COUNT };
const char* const kt_keys[KT_COUNT] = {"DATE", "JOGTER", "TSZO", "FOCIM", "ALCIM", "TELJES"};
const char* const kt_builtin[KT_COUNT] = {
    "Kibocs\xA0t\xA0s \x82ve", "Kibocs\xA0t\xA2",   "Jogter\x81let",
    "Szavak c\xA1mben",        "Szavak alc\xA1mben", "Szavak sz\x94vegben"};
// 30 characters and the terminator, matching the width in the scan of xl_kerestxt_open.
char kt_titles[KT_COUNT][31];
}  // namespace

int xl_kerestxt_open(int list) {
  // The built-in titles are restored on every open, so titles of the previous database do not
  // carry over and the getters have usable text even when the open returns early or fails.
  for (int k = 0; k < KT_COUNT; k++) copyn(kt_titles[k], sizeof kt_titles[k], kt_builtin[k]);
  int d = dbase_of(list);
  if (xl_dbase_checkdbasecount(d) != 0) return 0;
  char path[XL_PATHMAX + 1], name[64];
  snprintf(path, sizeof path, "%s%s", xl_dbase_cimdir(d), xl_dbase_kerestxtname(d, name));
  if (io_stat(path) != 0) return 0;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -1;
  char line[512];
  while (io_fgets(line, sizeof line, f)) {
    if (line[0] == '#' || line[0] == ';') continue;
    for (int k = 0; k < KT_COUNT; k++) {
      // The key may stand anywhere in the line and the first match in table order wins, so a line
      // should contain one key only.
      if (!strstr(line, kt_keys[k])) continue;
      char title[31];
      // The title follows the first semicolon after the equals sign: "TSZO=x;Topic" gives "Topic".
      // Both skipped parts need at least one character, so "TSZO=;Topic" does not match and leaves
      // the title as it was.
      if (sscanf(line, "%*[^=]=%*[^;];%30[^\r\n]", title) == 1) copyn(kt_titles[k], sizeof kt_titles[k], title);
      break;
    }
  }
  io_fclose(f);
  return 0;
}
// The file was already closed by the open call, and the titles stay readable after this.
int xl_kerestxt_close() { return 0; }
// This and the getters below return the static buffers themselves, so the text changes with the
// next xl_kerestxt_open; copy it to keep it longer.
char* xl_kerestxt_evszamtitle() { return kt_titles[KT_DATE]; }
char* xl_kerestxt_kibotitle() { return kt_titles[KT_JOGTER]; }
char* xl_kerestxt_tszotitle() { return kt_titles[KT_TSZO]; }
char* xl_kerestxt_focimtitle() { return kt_titles[KT_FOCIM]; }
char* xl_kerestxt_alcimtitle() { return kt_titles[KT_ALCIM]; }
char* xl_kerestxt_teljestitle() { return kt_titles[KT_TELJES]; }
