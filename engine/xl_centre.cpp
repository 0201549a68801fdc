// Document engine: centre files as lists, their items and the subtitle
// expand and collapse of a text (see xl_centre.h). Relies on the engine
// state, the catalogue and file names, the record windows and writers, the
// bit vectors, the openers, the look-ups, the saved selections, the
// chaining-number search and the platform layer.
#include "engine/xl_centre.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_lookup.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "search/xl_findnext.h"
#include "search/xl_hitmatch.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_workfiles.h"

namespace {

// Centre lines carry no dates, so this one value fills both day fields of the list, those of each
// paragraph record and the day arguments with which a text is opened.
const unsigned kDayOpen = 0xFFF2;
const unsigned kDayNoEnd = 0xFFF1;
// The whole file is read into memory, its size is cast to unsigned for io_fread and line offsets
// are kept as long; the limit keeps all of these in range.
const long kCentreMax = 64L * 1024 * 1024;  // larger centre files are refused

// Null parts count as empty. out must hold XL_PATHMAX + 1 bytes; on false it may contain a cut
// path that must not be used.
bool join3(char* out, const char* a, const char* b, const char* c) {
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s%s", a ? a : "", b ? b : "", c ? c : "");
  return n >= 0 && n <= XL_PATHMAX;
}

// False also when work file k has no name yet, because the bare directory would otherwise pass as
// a path.
bool workpath(char* out, const liststru* l, int k) {
  return l->work[k][0] && join3(out, WRITEPATH, l->work[k], "");
}

bool new_work(liststru* l, int k) {
  char name[IO_FINDNAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0 || strlen(name) >= XL_WORKNAMELEN) return false;
  strcpy(l->work[k], name);
  return true;
}

// Null for a slot holding another kind of list, so the item functions can be given any list
// number.
liststru* centre(int list) {
  liststru* l = xl_list_rec(list);
  return l && l->kind == XL_LIST_CENTER ? l : nullptr;
}

void list_reset(liststru* l, int dbase) {
  // The topic is the one block freed here, and it has to go before memset wipes the pointer to it.
  // The memset also empties the work file names, so a reused slot starts without files.
  io_free(l->topic);
  memset(l, 0, sizeof *l);
  l->dbase = dbase;
  l->fromday = l->today = l->shownfrom = kDayOpen;
  l->stateday = kDayOpen;
  l->prevday = kDayOpen;
  l->nextday = kDayNoEnd;
  l->firstmarkday = kDayNoEnd;
  l->lbjpara = -1;
  for (int& a : l->ask) a = XL_ASK_NOTYET;
  l->kind = XL_LIST_CENTER;
}

// Number of components of the line's number when the pattern of c numbers
// joined by dots reads a blank right after the last; 0 when none up to 4.
int components(const char* line) {
  // Suppressed conversions are not counted by sscanf, so a result of 1 means that the character
  // after the last number was read. For "1.2 SZOVEG" the first pattern stops at '.', the second
  // finds the blank and the result is 2; a number with five components gives 0.
  char c = 0;
  if (sscanf(line, "%*d%c", &c) == 1 && c == ' ') return 1;
  if (sscanf(line, "%*d.%*d%c", &c) == 1 && c == ' ') return 2;
  if (sscanf(line, "%*d.%*d.%*d%c", &c) == 1 && c == ' ') return 3;
  if (sscanf(line, "%*d.%*d.%*d.%*d%c", &c) == 1 && c == ' ') return 4;
  return 0;
}

// First blank-delimited word of a line, at most 31 characters.
void first_word(const char* line, char* out) {
  // The limit matches the 32-byte buffers of the callers.
  int n = 0;
  while (line[n] && line[n] != ' ' && line[n] != '\t' && n < 31) {
    out[n] = line[n];
    n++;
  }
  out[n] = 0;
}

// Whether line continues prefix with ".<number>"; *direct receives whether
// nothing deeper follows. -1: the line does not begin with the prefix (a
// prefix followed by a further digit is another number); 0: it does but
// does not continue with a dot and a number; 1: a descendant.
int descendant(const char* line, const char* prefix, bool* direct) {
  size_t n = strlen(prefix);
  if (n == 0 || strncmp(line, prefix, n) != 0 || isdigit((unsigned char)line[n])) return -1;
  char c = 0;
  if (sscanf(line + n, ".%*d%c", &c) != 1) return 0;
  if (direct) *direct = c != '.';
  return 1;
}

// Catalogue slot of database number no; 13 and 14 stand for 61 and 62
// when they are not installed.
int item_dbase(int no) {
  int dt = xl_dbase_no2dt(no);
  if (dt < 0 && no == 13) dt = xl_dbase_no2dt(61);
  if (dt < 0 && no == 14) dt = xl_dbase_no2dt(62);
  return dt;
}

// A file name taken from a centre line must stay inside the directory it is
// joined to.
bool plain_name(const char* name) {
  // Subdirectories are allowed, but not an empty name, a leading separator or a colon, which could
  // name a drive.
  if (!name[0] || name[0] == '/' || name[0] == '\\' || strchr(name, ':')) return false;
  const char* p = name;
  while (*p) {
    const char* e = p;
    while (*e && *e != '/' && *e != '\\') e++;
    // Just a whole component of two dots is refused; a name such as "a..b" passes.
    if (e - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *e ? e + 1 : e;
  }
  return true;
}

// The line of visible row `row` (copy) and its line number.
bool row_line(int list, long row, std::string* text, long* line) {
  // row counts visible lines, so it has to be turned into a line number of the file through the
  // visibility bits. The text is copied because callers go on to read further lines while still
  // using it.
  liststru* l = centre(list);
  if (!l || row < 0 || !i_bit) return false;
  const char* t = xl_center_para(list, row);
  if (!t) return false;
  *text = t;
  // The xl_bit calls work on the vector chosen last, so i_bit must be chosen before the row is
  // looked up.
  xl_bit_setplace(i_bit);
  *line = xl_bit_getnum(row);
  return *line >= 0;
}

// Each word is matched with a blank on both sides, in any case and anywhere in the line. When
// several occur, the earlier table entry wins, not the earlier position in the line. 0 means that
// none was found.
int type_of(const std::string& line, int dbase) {
  static const struct {
    const char* word;
    int type;
  } kWords[] = {{" FEJLEC ", 1},  {" CIMMUTATO ", 2}, {" SZUKITES ", 3}, {" SZOVEG ", 4},
                {" SZOUPG ", -4}, {" DEMO ", 5},      {" EXCEL ", 6},    {" WORD ", 7},
                {" WWW ", 8},     {" POWERPOINT ", 9}, {" PROGRAM ", 10}, {" MAIL ", 11},
                {" CENTER ", 12}, {" HELP ", 13},     {" PDF ", 14},     {" BITMAP ", 15},
                {" WMF ", 16}};
  std::string up = line;
  for (char& c : up) c = (char)toupper((unsigned char)c);
  for (const auto& w : kWords) {
    if (up.find(w.word) == std::string::npos) continue;
    // This word has no type of its own: it counts as a text when the database's second title file
    // is in use, otherwise as a demo item, which cannot be opened.
    if (w.type == -4) return xl_dbase_isupg(dbase) ? 4 : 5;
    return w.type;
  }
  return 0;
}

// Database and file of a SZUKITES or SZOVEG item: the first database and
// file, or the alternatives after ';' when the first is not installed.
bool pick_alternative(const char* dbpart, const char* filepart, int* dt, std::string* file) {
  // With "12;34" and "a.mn1;b.mn1", database 12 and a.mn1 are taken if 12 is installed, otherwise
  // 34 and b.mn1. If the second database is needed but the file part has no ';', the file stays
  // empty and the result is false.
  std::string db(dbpart), f(filepart);
  size_t sd = db.find(';'), sf = f.find(';');
  int no = atoi(db.substr(0, sd).c_str());
  *dt = xl_dbase_no2dt(no);
  *file = f.substr(0, sf);
  if (*dt < 0 && sd != std::string::npos) {
    *dt = xl_dbase_no2dt(atoi(db.substr(sd + 1).c_str()));
    *file = sf != std::string::npos ? f.substr(sf + 1) : std::string();
  }
  while (!file->empty() && (file->back() == ' ' || file->back() == '\r')) file->pop_back();
  return *dt >= 0 && !file->empty();
}

}  // namespace

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------
int xl_center_openfile(int dbase, int depth, const char* file, const char* caption) {
  // Turns a centre file into a list: each line becomes a paragraph record in one work file and a
  // visibility bit in another, and the list is then selected. The text itself stays in the source
  // file, which must therefore exist as long as the list does. Returns the slot, or -2.
  int slot = xl_list_freemt();
  if (slot < 0) return -2;
  if (!file || xl_dbase_checkdbasecount(dbase) != 0 || NUM_BYTE <= 0) return -2;
  // If the free slot is still the selected one, it must be deselected before its record is wiped.
  if (xl_MT == slot && xl_list_select2(-1) != 0) return -2;
  liststru* l = xl_list[slot];
  list_reset(l, dbase);
  const char* cap = caption ? caption : "";
  hl_strncpy(l->name, cap, sizeof l->name - 1);
  hl_strncpy(l->title2, cap[0] ? cap : xl_dbase_shortname(dbase), XL_CAPTIONLEN - 1);
  char date[32];
  xl_dbase_date(dbase, date);
  hl_strncpy(l->title, date, XL_CAPTIONLEN - 1);
  hl_strncpy(l->datetext, date, XL_DATETEXTLEN - 1);
  hl_strncpy(l->src[XL_SRC_TEXT], file, XL_PATHMAX);

  // Common exit for failures after the slot has been filled in. Callers pass just the files that
  // are still open and the bits not yet freed, and null for the rest.
  auto fail = [&](IO_FILE* a, IO_FILE* b, unsigned char* bits) {
    if (a) io_fclose(a);
    if (b) io_fclose(b);
    io_free(bits);
    xl_list_clearbuffers(-1);
    xl_list_close(slot);
    return -2;
  };
  long size = io_filesize(file);
  if (size < 0 || size > kCentreMax) return fail(nullptr, nullptr, nullptr);
  IO_FILE* src = io_fopen(file, "rb", 0);
  if (!src) return fail(nullptr, nullptr, nullptr);
  std::string text((size_t)size, '\0');
  if (size > 0 && io_fread(&text[0], 1, (unsigned)size, src) != (unsigned)size)
    return fail(src, nullptr, nullptr);
  io_fclose(src);
  char parapath[XL_PATHMAX + 1], bitpath[XL_PATHMAX + 1];
  if (!new_work(l, XL_WF_BIT) || !new_work(l, XL_WF_PARA) || !workpath(parapath, l, XL_WF_PARA) ||
      !workpath(bitpath, l, XL_WF_BIT))
    return fail(nullptr, nullptr, nullptr);
  IO_FILE* pf = io_fopen(parapath, "w+b", 0);
  unsigned char* bits = (unsigned char*)io_calloc(1, (size_t)NUM_BYTE);
  // The header goes out with a count of 0 to take up its place; the real count is known after the
  // loop and is written over it.
  if (!pf || !bits || xl_put_paraheader_data(0, 0, pf) != 0) return fail(pf, nullptr, bits);
  if (io_fseek(pf, XL_WORKHEADER, SEEK_SET) != 0) return fail(pf, nullptr, bits);

  // The vector chosen before is kept and put back after the loop, since bits is freed in this
  // function and must not stay the current one.
  unsigned char* old = xl_bit_setplace(bits);
  int fill = 0;
  long lines = 0;
  bool ok = true;
  // A line's length includes its line ending, and a last line without one still counts. "1
  // A\r\n1.1 B" gives offset 0 with length 5, then offset 5 with length 5. An empty file gives a
  // list without lines.
  for (size_t p = 0; p < text.size() && ok; lines++) {
    size_t e = text.find('\n', p);
    size_t next = e == std::string::npos ? text.size() : e + 1;
    // There is one bit per line, so a file with more lines than NUM_BITS is refused as a whole
    // rather than cut.
    if (lines >= NUM_BITS) {
      ok = false;
      break;
    }
    parastru r;
    memset(&r, 0, sizeof r);
    r.fromday = r.today = kDayOpen;
    r.offset = (long)p;
    r.length = (unsigned)(next - p);
    ok = xl_put_para_data(&r, &fill, pf) == 0;
    // Sets which lines are visible at first: depth 1 shows "1 ..." lines, depth 2 also "1.1 ..."
    // lines. Lines whose number has no recognised form stay hidden.
    int c = components(text.c_str() + p);
    if (c > 0 && c <= depth) xl_bit_setbit(lines);
    p = next;
  }
  xl_bit_setplace(old);
  // fill carries the state of the record buffer between calls; what remains there must be flushed
  // before the final count is written to the header.
  if (ok) ok = xl_put_flush(XL_REC_PARA, &fill, pf) == 0 && xl_put_paraheader_data(lines, 0, pf) == 0;
  xl_list_clearbuffers(-1);
  // When ok is false the file is still open and fail closes it. When io_fclose itself failed, null
  // is passed so that it is not closed twice.
  if (!ok || io_fclose(pf) != 0) return fail(ok ? nullptr : pf, nullptr, bits);
  IO_FILE* bf = io_fopen(bitpath, "r+b", 0);
  if (!bf || xl_put_bits(bits, bf) != 0) return fail(bf, nullptr, bits);
  if (io_fclose(bf) != 0) return fail(nullptr, nullptr, bits);
  unsigned char* o2 = xl_bit_setplace(bits);
  l->visiblecount = xl_bit_numbit();
  xl_bit_setplace(o2);
  io_free(bits);
  l->paracount = lines;
  if (xl_list_select2(slot) != 0) {
    xl_list_close(slot);
    return -2;
  }
  return slot;
}

// Returns -1 for an invalid database and -2 when its centre file cannot be opened as a list.
int xl_center_open(int dbase, int depth) {
  if (xl_dbase_checkdbasecount(dbase) != 0) return -1;
  char name[64], path[XL_PATHMAX + 1];
  if (!join3(path, xl_dbase_cimdir(dbase), xl_dbase_centername(dbase, name), "")) return -2;
  return xl_center_openfile(dbase, depth, path, xl_dbase_shortname(dbase));
}

int xl_center_opencenter(int depth, const char* name) {
  // The leading digits are the database number and also remain part of the file name:
  // "12center.mn1" belongs to database 12 and is looked for under that full name in its directory.
  if (!name || !isdigit((unsigned char)name[0]) || !plain_name(name)) return -1;
  int no = atoi(name);
  int dt = xl_dbase_no2dt(no);
  if (dt < 0) return -1;
  // A hex escape takes in every hex digit that follows, and 'c' is one, so the last text is split
  // in two after \xA0. Joining the halves would change the character.
  static const char* const kSuffix[] = {
      ": Joganyagok", ": Szem\x82lyzeti \x82s munka\x81gyek", ": B\x82rsz\xA0mfejt\x82s",
      ": Iratok, nyomtatv\xA0nyok", (": Hasznos inform\xA0" "ci\xA2k")};
  char caption[XL_CAPTIONLEN];
  hl_strncpy(caption, xl_dbase_shortname(dt), XL_CAPTIONLEN - 1);
  // A name containing "40cent2" gets the second suffix. The length given to strncat leaves room
  // for the terminator, so a long caption is cut.
  for (int k = 0; k < 5; k++) {
    char key[16];
    snprintf(key, sizeof key, "40cent%d", k + 1);
    if (strstr(name, key)) {
      strncat(caption, kSuffix[k], sizeof caption - strlen(caption) - 1);
      break;
    }
  }
  char path[XL_PATHMAX + 1];
  if (!join3(path, xl_dbase_cimdir(dt), name, "")) return -1;
  return xl_center_openfile(dt, depth, path, caption);
}

// Opens an adapted copy of source, written to WRITEPATH: items of databases that are not installed
// become demo items, and the own databases are added at the end. nameout receives the path of the
// copy and must hold XL_PATHMAX + 1 bytes. Returns the slot or -1.
int xl_center_opendatabase(int depth, const char* source, char* nameout, const char* caption) {
  if (!source || !nameout) return -1;
  std::string text;
  long size = io_filesize(source);
  if (size < 0 || size > kCentreMax) return -1;
  IO_FILE* f = io_fopen(source, "rb", 0);
  if (!f) return -1;
  text.assign((size_t)size, '\0');
  bool ok = size == 0 || io_fread(&text[0], 1, (unsigned)size, f) == (unsigned)size;
  io_fclose(f);
  if (!ok) return -1;
  std::string out;
  for (size_t p = 0; p < text.size();) {
    size_t e = text.find('\n', p);
    size_t next = e == std::string::npos ? text.size() : e + 1;
    std::string line = text.substr(p, next - p);
    int no = 0;
    // Lines whose third word is not a number, such as headings, do not match and are copied
    // unchanged. Otherwise five characters are overwritten in place: "1.2 CIMMUTATO 45, x" becomes
    // "1.2 DEMO TATO 45, x", in which type_of finds the demo word.
    if (sscanf(line.c_str(), "%*[^ ] %*[^ ] %d,", &no) == 1 && xl_dbase_no2dt(no) < 0) {
      size_t b = line.find(' ');
      if (b != std::string::npos && b + 6 <= line.size()) line.replace(b + 1, 5, "DEMO ");
    }
    out += line;
    p = next;
  }
  // Without a line end here, the heading added below would run on from the last line of the
  // source.
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  bool own = false;
  // This pass just finds out whether there is any own database, so that the heading is not written
  // without items under it.
  for (int k = 0; k < DBASEMAX && dbaset; k++)
    if (dbaset[k] && dbaset[k]->no >= 0 && xl_dbase_creator(k) == 4) own = true;
  if (own) {
    static const char* const kHead[] = {"100 FEJLEC # @G4~Saj\xA0t adatb\xA0zisok:",
                                        "100 FEJLEC # @G4~Own databases",
                                        "100 FEJLEC # @G4~Eigene Datenbank"};
    int lang = xl_language >= 1 && xl_language <= 3 ? xl_language : 1;
    out += kHead[lang - 1];
    out += "\r\n";
    for (int k = 0; k < DBASEMAX && dbaset; k++) {
      if (!dbaset[k] || dbaset[k]->no < 0 || xl_dbase_creator(k) != 4) continue;
      // The item number is built from the catalogue index, which differs for each record, while
      // the file name uses the database number: index 7 with number 205 gives "100.7 CENTER 205,
      // 205center.mn1". The prefix 100 makes the items children of the heading.
      int no = dbaset[k]->no;
      char line[256];
      if (xl_dbase_iscenter(k))
        snprintf(line, sizeof line, "100.%d CENTER %d, %dcenter.mn1 # @l150~%s\r\n", k, no, no,
                 xl_dbase_name(k));
      else
        snprintf(line, sizeof line, "100.%d CIMMUTATO %d, %dcimmut.mn1 # @l150~%s\r\n", k, no, no,
                 xl_dbase_name(k));
      out += line;
    }
  }
  char name[IO_FINDNAMELEN], path[XL_PATHMAX + 1];
  if (io_tmpnam(WRITEPATH, name) != 0 || !join3(path, WRITEPATH, name, "")) return -1;
  IO_FILE* w = io_fopen(path, "wb", 0);
  ok = w && (out.empty() || io_fwrite(out.data(), 1, (unsigned)out.size(), w) == out.size());
  // Buffered data may be written out as late as the close, so a failing close counts as a failed
  // write.
  if (w && io_fclose(w) != 0) ok = false;
  if (!ok) {
    io_remove(path);
    return -1;
  }
  // The list keeps this path as its text source and holds offsets into it, so the copy is removed
  // on failure but stays on success.
  int slot = xl_center_openfile(0, depth, path, caption);
  if (slot < 0) {
    io_remove(path);
    return -1;
  }
  strcpy(nameout, path);
  hl_strncpy(xl_list[slot]->centersrc, source, XL_PATHMAX);
  return slot;
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------
int xl_center_type(int list, long row, int* expanded) {
  std::string line;
  long k = -1;
  if (!row_line(list, row, &line, &k)) return -1;
  int type = type_of(line, xl_list[list]->dbase);
  // A heading counts as expanded when the line right after it is visible. xl_center_bontogat
  // decides by the same bit, so the two must be changed together.
  if (type == XL_CENTER_FEJLEC && expanded) {
    xl_bit_setplace(i_bit);
    *expanded = xl_bit_getbit(k + 1) ? 1 : 0;
  }
  return type;
}

// Returns -1 when the line cannot be read or lacks a usable database or file. For program and mail
// items dbase is left untouched.
int xl_center_filename(int list, long row, int* dbase, char* name, int size) {
  std::string line;
  long k = -1;
  if (!row_line(list, row, &line, &k)) return -1;
  int type = type_of(line, xl_list[list]->dbase);
  if (type == XL_CENTER_PROGRAM || type == XL_CENTER_MAIL) {
    // "<number> <TYPE> [,] <program> # <title>"
    const char* p = line.c_str();
    // The argument may contain blanks, so it is not read with %s: two words are skipped and
    // everything up to " #" is taken.
    for (int w = 0; w < 2; w++) {
      while (*p == ' ') p++;
      while (*p && *p != ' ') p++;
    }
    while (*p == ' ') p++;
    if (*p == ',') p++;
    while (*p == ' ') p++;
    std::string arg(p);
    size_t hash = arg.find(" #");
    if (hash != std::string::npos) arg.resize(hash);
    // The blanks before the argument are already skipped, so with an empty argument the '#' stands
    // first and the search for " #" misses it.
    if (arg.size() > 0 && arg[0] == '#') arg.clear();
    while (!arg.empty() && (arg.back() == ' ' || arg.back() == '\r')) arg.pop_back();
    if (arg.empty()) return -1;
    if (name && size > 0) hl_strncpy(name, arg.c_str(), (unsigned)(size - 1));
    return 0;
  }
  bool has = type == 2 || type == 4 || (type >= 6 && type <= 9) || (type >= 12 && type <= 16);
  // These types have no file to report: 0 is returned, but dbase and name are not written, so the
  // caller must set them beforehand.
  if (!has) return 0;
  int no = -1;
  char file[XL_PATHMAX + 1];
  // %[^,] needs at least one character, so the first pattern reads "12;34,a.mn1" and the second
  // "12,a.mn1"; both give number 12. The width 4096 must not exceed XL_PATHMAX.
  if (sscanf(line.c_str(), "%*s %*s %d%*[^,],%4096s", &no, file) != 2 &&
      sscanf(line.c_str(), "%*s %*s %d,%4096s", &no, file) != 2)
    return -1;
  int dt = item_dbase(no);
  if (dt < 0) return -1;
  if (dbase) *dbase = dt;
  if (name && size > 0) hl_strncpy(name, file, (unsigned)(size - 1));
  return 0;
}

// Opens the item as a new list and returns its slot. -2 stands for headings, demo items and
// failures, -1 for the types that are not opened here. chain, if given, stays 0 unless a text item
// names a chaining number.
int xl_center_openline(int list, long row, long* chain) {
  if (chain) *chain = 0;
  std::string line;
  long k = -1;
  if (!row_line(list, row, &line, &k)) return -2;
  liststru* c = xl_list[list];
  int type = type_of(line, c->dbase);
  if (type == XL_CENTER_FEJLEC || type == XL_CENTER_DEMO) return -2;
  if (type != XL_CENTER_CIMMUTATO && type != XL_CENTER_SZUKITES && type != XL_CENTER_SZOVEG) {
    xl_list_select(-1);
    return -1;
  }
  int slot = -1;
  // Closes the half-opened slot and selects the centre list again, so that the caller is back
  // where it started.
  auto fail = [&]() {
    if (slot >= 0) xl_list_close(slot);
    xl_list_select(list);
    return -2;
  };
  if (type == XL_CENTER_CIMMUTATO) {
    int no = -1;
    if (sscanf(line.c_str(), "%*s %*s %d,", &no) != 1) return fail();
    int dt = item_dbase(no);
    if (dt < 0) return fail();
    slot = xl_cimmut_open(dt, 0);
    if (slot < 0 || xl_list_select(slot) != 0) return fail();
    return slot;
  }
  char dbpart[256], filepart[XL_PATHMAX + 1];
  int dt = -1;
  std::string file;
  if (type == XL_CENTER_SZUKITES) {
    // This item has three comma-separated parts; the middle one is skipped.
    if (sscanf(line.c_str(), "%*s %*s %255[^,],%*[^,],%4096s", dbpart, filepart) != 2 ||
        !pick_alternative(dbpart, filepart, &dt, &file) || !plain_name(file.c_str()))
      return fail();
    slot = xl_cimmut_open(dt, 0);
    if (slot < 0) return fail();
    char path[XL_PATHMAX + 1];
    // A backslash in the name marks a hit list, kept under WRITEPATH. Other selections lie in the
    // database's directory with the disc date in front: date "0412" and file "abc" give "0412abc".
    bool hitlist = file.find('\\') != std::string::npos;
    if (hitlist) {
      if (!join3(path, WRITEPATH, file.c_str(), "")) return fail();
    } else {
      char yymm[8];
      xl_dbase_cddate(dt, yymm);
      if (!join3(path, xl_dbase_cimdir(dt), yymm, file.c_str())) return fail();
    }
    if (xl_cimmut_load(slot, path, 1) != 0 || xl_list_select(slot) != 0) return fail();
    // A hit list's selection takes the list's topic, so that its texts show
    // and find the hits.
    if (hitlist && xl_list[list]->topic && xl_find_settopic(slot, xl_list[list]->topic) != 0)
      return fail();
    return slot;
  }
  // SZOVEG
  if (sscanf(line.c_str(), "%*s %*s %255[^,],%4096s", dbpart, filepart) != 2 ||
      !pick_alternative(dbpart, filepart, &dt, &file))
    return fail();
  unsigned long chainno = 0;
  bool haschain = false;
  // An optional hexadecimal chaining number follows a colon: ":1A2F" is 6703. It must be cut off
  // before the title is looked up by file name.
  size_t colon = file.find(':');
  if (colon != std::string::npos) {
    haschain = sscanf(file.c_str(), "%*[^:]:%lx", &chainno) == 1;
    file.resize(colon);
  }
  static char tline[XL_TEXTBUF];
  int fileno = 1;
  if (xl_cimmut_locate(dt, file.c_str(), tline, sizeof tline, &fileno, 0) < 0) return fail();
  slot = xl_list_freemt();
  if (slot < 0) return -2;
  if (xl_list_open(list, slot, XL_OPEN_TEXT, tline, dt, kDayOpen, kDayOpen, fileno) < 0)
    return fail();
  if (haschain && chain) *chain = xl_find_lancno(slot, (long)chainno, 0, 0);
  xl_list_select(slot);
  return slot;
}

// ---------------------------------------------------------------------------
// Expand and collapse
// ---------------------------------------------------------------------------
int xl_center_bontogat(int list, long row) {
  // Toggles the item at row. The change is made on a copy of the bits and i_bit takes it over
  // after the file has been written, so an error leaves the bits in memory as they were.
  std::string line;
  long k = -1;
  if (!row_line(list, row, &line, &k) || NUM_BYTE <= 0) return -1;
  liststru* l = xl_list[list];
  char prefix[32];
  first_word(line.c_str(), prefix);
  unsigned char* bits = (unsigned char*)io_malloc((size_t)NUM_BYTE);
  if (!bits) return -1;
  memcpy(bits, i_bit, (size_t)NUM_BYTE);
  unsigned char* old = xl_bit_setplace(bits);
  bool expanded = xl_bit_getbit(k + 1) != 0;
  bool ok = true;
  for (long j = k + 1; j < l->paracount; j++) {
    const char* t = xl_get_center_para(list, j);
    if (!t) {
      ok = false;
      break;
    }
    bool direct = false;
    int d = descendant(t, prefix, &direct);
    if (d < 0) break;
    // A following line with the same number leaves it unclear whose children come next, so the
    // whole change is dropped.
    if (d == 0) {
      ok = false;
      break;
    }
    if (expanded)
      xl_bit_clearbit(j);
    else if (direct)
      xl_bit_setbit(j);
  }
  xl_bit_setplace(old);
  if (ok) ok = xl_f_bit && xl_put_bits(bits, xl_f_bit) == 0;
  if (ok) {
    memcpy(i_bit, bits, (size_t)NUM_BYTE);
    xl_bit_setplace(i_bit);
    l->visiblecount = xl_bit_numbit();
    // Rows are numbered by visible lines, so cached rows may now stand for other lines.
    xl_cache_deltipus(list, XL_CACHE_CENTER);
  }
  io_free(bits);
  return ok ? 0 : -1;
}

int xl_center_parachildnum(int list, long row) {
  std::string line;
  long k = -1;
  if (!row_line(list, row, &line, &k)) return 0;
  liststru* l = xl_list[list];
  char prefix[32];
  first_word(line.c_str(), prefix);
  int n = 0;
  // Counts descendants of every depth, visible or not. An unreadable line or a repeated number
  // gives 0 rather than a partial count.
  for (long j = k + 1; j < l->paracount; j++) {
    const char* t = xl_get_center_para(list, j);
    if (!t) return 0;
    int d = descendant(t, prefix, nullptr);
    if (d < 0) break;
    if (d == 0) return 0;
    n++;
  }
  return n;
}

// Returns the title of the n-th descendant, counted from 1 over all depths, or "" when there is
// none. The text lies in the shared ret_puff, so it must be copied if it is to be kept.
char* xl_center_parachildstr(int list, long row, int n) {
  static int s_list = -1;
  static long s_row = -1, s_line = -1;
  static int s_count = 0;
  if (!ret_puff) return const_cast<char*>("");
  ret_puff[0] = 0;
  std::string line;
  long k = -1;
  if (n < 1 || !row_line(list, row, &line, &k)) return ret_puff;
  liststru* l = xl_list[list];
  char prefix[32];
  first_word(line.c_str(), prefix);
  long j = k + 1;
  int count = 0;
  // Asking for n = 1, 2, 3 in turn continues after the line found last instead of reading from the
  // start each time. A smaller or equal n, another row or another list starts again.
  if (s_list == list && s_row == row && s_count < n && s_line > k) {
    j = s_line + 1;
    count = s_count;
  }
  for (; j < l->paracount; j++) {
    const char* t = xl_get_center_para(list, j);
    if (!t || descendant(t, prefix, nullptr) != 1) break;
    if (++count < n) continue;
    std::string text(t);
    char word[32];
    first_word(text.c_str(), word);
    int levels = 0;
    // Each dot after the prefix is one level and indents by five blanks: under "1", the item
    // "1.2.3" has two and gets ten blanks.
    for (const char* p = word + strlen(prefix); *p; p++)
      if (*p == '.') levels++;
    size_t h = text.find("# ");
    std::string title = h == std::string::npos ? std::string() : text.substr(h + 2);
    std::string out((size_t)levels * 5, ' ');
    out += title;
    hl_strncpy(ret_puff, out.c_str(), XL_TEXTBUF - 1);
    s_list = list;
    s_row = row;
    s_count = count;
    s_line = j;
    return ret_puff;
  }
  // Forgets the position once no further descendant is found, so the next call searches from the
  // start.
  s_list = -1;
  return ret_puff;
}

// ---------------------------------------------------------------------------
// Subtitles of a text
// ---------------------------------------------------------------------------
namespace {

// Depth of a heading: the digit of its paragraph's "@A" field, as the heading
// readers give it (the record's own byte is only a hint, often 0); the hint
// when the paragraph cannot be read.
int heading_level(int list, long para, int hint) {
  const char* t = xl_text_para(list, para);
  if (!t) return hint;
  for (const char* p = t; *p; p++)
    if (p[0] == '@' && p[1] == 'A' && isdigit((unsigned char)p[2])) return p[2] - '0';
  return hint;
}

// Rewrites a heading record's state and paragraph; its level byte is kept.
int write_heading(long cim, long para, int state) {
  // The record is read first so that the bytes not set here are written back unchanged.
  unsigned char r[XL_CIMSIZE];
  if (!xl_f_cim || io_fseek(xl_f_cim, XL_WORKHEADER + cim * XL_CIMSIZE, SEEK_SET) != 0 ||
      io_fread(r, 1, XL_CIMSIZE, xl_f_cim) != XL_CIMSIZE)
    return -1;
  // State and paragraph are stored low byte first, whatever the machine's byte order. A state of
  // -1 becomes 0xFFFF, which state_of turns back into -1.
  unsigned s = (unsigned)state & 0xFFFF;
  r[8] = (unsigned char)s;
  r[9] = (unsigned char)(s >> 8);
  for (int b = 0; b < 4; b++) r[10 + b] = (unsigned char)((unsigned long)para >> (8 * b));
  // The read moved the position past the record, and C streams also require a seek between reading
  // and writing. The flush makes the change visible to other readers of the file.
  if (io_fseek(xl_f_cim, XL_WORKHEADER + cim * XL_CIMSIZE, SEEK_SET) != 0 ||
      io_fwrite(r, 1, XL_CIMSIZE, xl_f_cim) != XL_CIMSIZE || io_fflush(xl_f_cim) != 0)
    return -1;
  return 0;
}

int state_of(int shown) { return shown == 0xFFFF ? -1 : shown; }

}  // namespace

// Toggles the n-th shown heading of a text. In the records 1 stands for shown, 0 for hidden and -1
// for shown with its deeper headings hidden. Returns 0 or -1.
int xl_text_alcimkibont(int list, long n) {
  liststru* l = xl_list_rec(list);
  if (!l || (l->kind != XL_LIST_TEXT && l->kind != XL_LIST_TEXTDEL) || xl_list_select(list) != 0)
    return -1;
  long h = xl_text_alcimshow2num(list, n);
  long para = 0;
  int hint = 0, shown = 0;
  if (h < 0 || xl_text_cimdata(list, h, &para, &hint, &shown) != 0) return -1;
  int level = heading_level(list, para, hint);
  int state = state_of(shown);
  int rc = 0;
  // The headings after h that lie deeper, up to the first that does not.
  long end = h + 1;
  // Finds the end of the block before anything is written, so a read error here leaves the file
  // unchanged.
  for (; end < l->cimcount; end++) {
    long p2;
    int lv, sh;
    if (xl_text_cimdata(list, end, &p2, &lv, &sh) != 0) return -1;
    if (heading_level(list, p2, lv) <= level) break;
  }
  for (long j = h + 1; rc == 0 && j < end; j++) {
    long p2;
    int lv, sh;
    if (xl_text_cimdata(list, j, &p2, &lv, &sh) != 0) {
      rc = -1;
      break;
    }
    // Unlike in a centre list, expanding shows the deeper headings of every level, including those
    // under a heading that was itself collapsed.
    rc = write_heading(j, p2, state != -1 ? 0 : 1);
  }
  if (rc == 0) {
    // A heading with nothing deeper below it keeps its state, since there is nothing to hide.
    if (state == -1)
      rc = write_heading(h, para, 1);
    else if (end > h + 1)
      rc = write_heading(h, para, -1);
  }
  // The loaded window of heading records and the cached rows no longer match the file. Both are
  // dropped even after an error, because some records may already have been rewritten.
  xl_win_cim.org = -1;
  xl_cache_deltipus(list, XL_CACHE_CIM);
  return rc;
}
