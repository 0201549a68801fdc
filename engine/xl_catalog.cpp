// Document engine: the catalogue of databases (see xl_catalog.h). Reads the
// database.ini format, completes the catalogue and answers questions about
// databases. Relies on the engine state, the file names, the dates module
// (month names) and the platform layer.
#include "engine/xl_catalog.h"

#include <ctype.h>
#include <errno.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_damage.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_fnames.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"

namespace {

enum { kLineMax = 4145, kValueMax = 4096 };

char g_empty[1] = {0};

dbasestru* rec(int i) {
  if (!dbaset || i < 0 || i >= DBASEMAX || !dbaset[i] || dbaset[i]->no == -1) return nullptr;
  return dbaset[i];
}

// The list's database record, or null.
dbasestru* slotrec(int s) {
  liststru* l = xl_list_rec(s);
  return l ? rec(l->dbase) : nullptr;
}

bool is_own(long n) { return (n >= 80 && n <= 99) || n > 999; }

// A decimal number at the start of text (blanks skipped), kept within int
// range; false when there is none. Numbers in configuration files are
// outside input, so they never overflow silently.
bool read_int(const char* text, int* out, int base = 10) {
  char* end = nullptr;
  long v = strtol(text, &end, base);
  if (end == text) return false;
  if (v > 0x7FFFFFFFL) v = 0x7FFFFFFFL;
  if (v < -0x7FFFFFFFL) v = -0x7FFFFFFFL;
  *out = static_cast<int>(v);
  return true;
}

bool join(char* out, const char* dir, const char* name) {
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s", dir ? dir : "", name ? name : "");
  return n >= 0 && n <= XL_PATHMAX;
}

bool exists_in(const char* dir, const char* name) {
  char path[XL_PATHMAX + 1];
  return name[0] && join(path, dir, name) && io_stat(path) == 0;
}

char* dir_or_disc(const dbasestru* d, char* dir) {
  if (dir && dir[0]) return dir;
  if (d->cddir) return d->cddir;
  return g_empty;
}

// Where configuration lines come from: an open file or a text read before.
struct LineSource {
  IO_FILE* f = nullptr;
  const char* p = nullptr;
  const char* end = nullptr;
  bool unended = false;  // the last line read had no line end

  // fgets on either source: at most size - 1 bytes, up to and with a '\n'.
  char* gets(char* buf, int size) {
    if (f) return io_fgets(buf, size, f);
    if (!p || p >= end || size <= 0) return nullptr;
    int n = 0;
    while (n < size - 1 && p < end) {
      char c = *p++;
      buf[n++] = c;
      if (c == '\n') break;
    }
    buf[n] = 0;
    return buf;
  }
};

// Reads one line of at most kLineMax characters; the rest of a longer line
// is skipped, so its tail is never taken for a line of its own. The line end
// is removed. False at the end of the file.
bool read_line(LineSource& src, char* line) {
  if (!src.gets(line, kLineMax + 1)) return false;
  size_t len = strlen(line);
  src.unended = len > 0 && line[len - 1] != '\n';
  if (len > 0 && line[len - 1] != '\n' && len == static_cast<size_t>(kLineMax)) {
    char rest[256];
    while (src.gets(rest, sizeof rest)) {
      size_t r = strlen(rest);
      if (r > 0 && rest[r - 1] == '\n') {
        src.unended = false;
        break;
      }
    }
  }
  while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;
  return true;
}

// Key of a configuration line: the trimmed, upper-cased text before the
// first '='. A key word inside a value never counts. False when the line
// has no '='.
bool split_key(const char* upper, char* key, size_t keyroom, size_t* valuepos) {
  const char* eq = strchr(upper, '=');
  if (!eq) return false;
  const char* b = upper;
  while (b < eq && (*b == ' ' || *b == '\t')) b++;
  const char* e = eq;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) e--;
  size_t n = static_cast<size_t>(e - b);
  if (n >= keyroom) n = keyroom - 1;
  memcpy(key, b, n);
  key[n] = 0;
  const char* v = eq + 1;
  while (*v == ' ' || *v == '\t') v++;
  *valuepos = static_cast<size_t>(v - upper);
  return true;
}

// The value at pos of a line, at most kValueMax characters.
void take_value(const char* line, size_t pos, char* value) {
  size_t len = strlen(line);
  if (pos > len) pos = len;
  hl_strncpy(value, line + pos, kValueMax);
}

// First blank-separated word of text.
void first_word(const char* text, char* word, size_t room) {
  while (*text == ' ' || *text == '\t') text++;
  size_t n = 0;
  while (text[n] && text[n] != ' ' && text[n] != '\t' && n + 1 < room) {
    word[n] = text[n];
    n++;
  }
  word[n] = 0;
}

// Comma-separated decimal numbers, at most XL_REFMAX kept.
int parse_numbers(const char* text, int* out) {
  int count = 0;
  const char* p = text;
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == ',') p++;
    if (!*p) break;
    int v;
    if (read_int(p, &v) && count < XL_REFMAX) out[count++] = v;
    while (*p && *p != ',') p++;  // skip anything up to the next comma
  }
  return count;
}

// A configured directory: expanded, with its separator.
void set_path(char* dst, const char* value, bool separator) {
  hl_strncpy(dst, value, XL_PATHMAX);
  io_envpath(dst, XL_PATHMAX + 1);
  if (separator && strlen(dst) < XL_PATHMAX) io_path(dst);
}

int set_dir_once(char** slot, const char* value) {
  if (*slot) return 0;  // only the first occurrence for an entry counts
  char dir[XL_PATHMAX + 2];
  set_path(dir, value, true);
  return xl_dbase_setdir(slot, dir);
}

void empty_record(int i) {
  if (dbaset && i >= 0 && i < DBASEMAX && dbaset[i]) dbaset[i]->no = -1;
}

// Catalogue index of a non-empty, non-placeholder-aware record with number n.
int find(int n) { return xl_dbase_no2dt(n); }

// First line of a title file: "%x %d %d ...". Returns the parsed count.
int read_header(const char* path, unsigned* hex, int* second, int* third) {
  if (io_stat(path) != 0) return -1;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -1;
  char line[40];
  int got = 0;
  if (io_fgets(line, sizeof line, f)) {
    // "%x %d %d", with every number kept within range.
    char* p = line;
    char* end = nullptr;
    unsigned long h = strtoul(p, &end, 16);
    if (end != p) {
      *hex = static_cast<unsigned>(h & 0xFFFFFFFFUL);
      got = 1;
      p = end;
      if (read_int(p, second)) {
        got = 2;
        strtol(p, &end, 10);
        p = end;
        if (read_int(p, third)) got = 3;
      }
    }
  }
  io_fclose(f);
  return got;
}

// Something is at path that cannot be reached (a symbolic-link loop, a
// directory without the right to enter it): damage, unlike a file that is
// simply not there (a database not installed).
bool unreachable(const char* path) {
  char u[IO_NAMELEN + 1];
  struct stat st;
  if (stat(dosptounix(path, u), &st) == 0) return false;
  return errno != ENOENT && errno != ENOTDIR;
}

// Reads the dates file of record i from its title directory. False when the
// record is to be dropped.
bool read_dates(int i) {
  dbasestru* d = dbaset[i];
  char name[64];
  char path[XL_PATHMAX + 1];
  char* cimdir = xl_dbase_cimdir(i);
  if (!join(path, cimdir, xl_dbase_datumname(i, name, xl_language))) return false;
  if (io_stat(path) != 0) {
    if (unreachable(path)) xl_damaged(path, "nem nyitható meg, az adatbázis kimarad");
    return false;
  }
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return false;  // the failed open was reported
  char line[256];
  if (io_fgets(line, sizeof line, f)) {
    bool zeroed = line[0] == 0;
    char* hash = strchr(line, '#');
    if (hash) *hash = 0;
    // The first line, cut at "#", is the date text whatever it says (a
    // season or a name is as good as a date). Only a zeroed line, which
    // holds no text at all, is reported and shown as no date; so is a first
    // line that is blank (a comment alone says so on purpose). The low
    // bytes are characters of the code page and stay.
    bool text = false;
    for (const char* p = line; *p; p++)
      if (static_cast<unsigned char>(*p) > ' ') text = true;
    if (zeroed) {
      xl_damaged(path, "a dátuma olvashatatlan");
      xl_dbase_setdate(i, g_empty);
    } else if (!text && !hash) {
      xl_damaged(path, "nincs benne dátum");
      xl_dbase_setdate(i, g_empty);
    } else {
      xl_dbase_setdate(i, line);
    }
  } else {
    xl_damaged(path, "nincs benne dátum");
    xl_dbase_setdate(i, g_empty);
  }
  bool ok = true;
  if (d->online) {
    d->onlinedate[0] = 0;
    if (io_fgets(line, sizeof line, f)) {
      line[strcspn(line, "\r\n")] = 0;
      hl_strncpy(d->onlinedate, line, 4);
    }
    if (join(path, cimdir, xl_dbase_cdvername(i, name)) && io_stat(path) == 0) {
      IO_FILE* v = io_fopen(path, "rb", 0);
      if (v) {
        d->onlinedate[0] = 0;
        if (io_fgets(line, sizeof line, v)) {
          line[strcspn(line, "\r\n")] = 0;
          hl_strncpy(d->onlinedate, line, 4);
        }
        if (io_fclose(v) != 0) ok = false;
      }
    }
  }
  if (io_fclose(f) != 0) ok = false;
  return ok;
}

// Upper-cased Hungarian month names (CWI-2), 1-12.
void month_upper(int m, char* out, size_t room) {
  hl_strncpy(out, xl_MonthName(m, 1), static_cast<unsigned>(room - 1));
  strupr(out);
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------
int xl_dbase_setdir(char** slot, const char* text) {
  size_t len = strlen(text ? text : "");
  char* copy = static_cast<char*>(io_malloc(len + 2));  // room for a separator
  if (!copy) return -1;
  memcpy(copy, text ? text : "", len + 1);
  io_free(*slot);
  *slot = copy;
  return 0;
}

void xl_dbase_freedirs(int i) {
  if (!dbaset || i < 0 || i >= DBASEMAX || !dbaset[i]) return;
  dbasestru* d = dbaset[i];
  char** dirs[] = {&d->cddir, &d->cimdir, &d->datdir, &d->idxdir, &d->dicdir, &d->pictdir};
  for (char** p : dirs) {
    io_free(*p);
    *p = nullptr;
  }
}

char* xl_dbase_cddrive_norm(char* drive) {
  size_t len = strlen(drive);
  if (len == 0) return drive;  // no disc
  if (len <= 2) {
    if (!strchr(drive, ':'))
      strcat(drive, ":\\");
    else if (!strstr(drive, ":\\"))
      strcat(drive, "\\");
  }
  if (strlen(drive) < XL_PATHMAX) io_path(drive);
  return drive;
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------
int xl_dbase_clear() {
  if (!dbaset) return 0;
  for (int i = 0; i < DBASEMAX; i++)
    if (dbaset[i]) dbaset[i]->no = i == 0 ? 0 : -1;
  return 0;
}

namespace {

// Records whose entry's last line was the unended last line of its
// configuration file (the record as it was then, and the file), so that
// completion can name a file cut short. Cleared by completion.
dbasestru* g_cut_record[XL_DBASEMAX_HARD];
std::string g_cut_file[XL_DBASEMAX_HARD];

// The catalogue part of xl_dbase_scan_ini: every line of src. `file` names
// the source for the report of a file cut short.
int scan_lines(LineSource& src, int minimum, int forcedisc, int additional, int nocddrive,
               int noselect, const char* file) {
  static char line[kLineMax + 2];
  static char upper[kLineMax + 2];
  static char value[kValueMax + 2];
  static char uvalue[kValueMax + 2];
  int cur = 0;  // keys before the first DATABASENO go to record 0
  int result = 0;
  bool whole = false;  // read to the end of the file
  bool entry = false;  // cur is an entry this file began
  if (dbasecount < 0)
    for (dbasestru*& r : g_cut_record) r = nullptr;  // a new catalogue
  for (;;) {
    if (!read_line(src, line)) {
      whole = true;
      break;
    }
    if (line[0] == ';' || line[0] == '#') continue;
    memcpy(upper, line, strlen(line) + 1);
    strupr(upper);
    char key[32];
    size_t vpos = 0;
    if (!split_key(upper, key, sizeof key, &vpos)) continue;
    take_value(line, vpos, value);
    take_value(upper, vpos, uvalue);
    dbasestru* d = dbaset[cur];

    if (!strcmp(key, "CDDRIVE")) {
      if (nocddrive) continue;
      hl_strncpy(CDDRIVE, value, XL_PATHMAX - 3);
      xl_dbase_cddrive_norm(CDDRIVE);
    } else if (!strcmp(key, "PROGDIR")) {
      set_path(PROGRAMPATH, value, true);
    } else if (!strcmp(key, "TMPDIR")) {
      set_path(WRITEPATH, value, false);
    } else if (!strcmp(key, "INIDIR")) {
      set_path(INIPATH, value, false);
    } else if (!strcmp(key, "BITMAPDIR4")) {
      set_path(BITMAP4PATH, value, true);
    } else if (!strcmp(key, "BITMAPDIR3")) {
      set_path(BITMAP3PATH, value, true);
    } else if (!strcmp(key, "BITMAPDIR0")) {
      set_path(BITMAP0PATH, value, true);
    } else if (!strcmp(key, "BITMAPDIR1")) {
      set_path(BITMAP1PATH, value, true);
    } else if (!strcmp(key, "DATABASENO")) {
      if (dbasecount >= DBASEMAX - 1) break;  // catalogue full
      // A number outside 0..INT_MAX names no database: its record stays empty.
      char* end = nullptr;
      long n = strtol(uvalue, &end, 10);
      bool number = end != uvalue && n >= 0 && n <= 0x7FFFFFFFL;
      if (number && is_own(n) && !additional) break;
      cur = ++dbasecount;
      entry = true;
      d = dbaset[cur];
      if (number && n >= minimum) {
        d->no = static_cast<int>(n);
        d->additional = additional ? 1 : 0;
        d->select = noselect == 1 ? 0 : 1;
        d->own = (additional && is_own(d->no)) ? 1 : 0;
      } else {
        d->no = -1;  // below the minimum: stays empty, completion discards it
      }
      d->morvela = -1;
      d->closedat = 0xFFF2;  // open unless CLOSEDAT names a day
      d->type = -1;
    } else if (!strcmp(key, "DATABASENAME")) {
      hl_strncpy(d->name, value, 31);
    } else if (!strcmp(key, "DATABASESHORTNAME") || !strcmp(key, "DATABASESORTNAME")) {
      hl_strncpy(d->shortname, value, 31);
    } else if (!strcmp(key, "CLOSEDAT")) {
      char* end = nullptr;
      unsigned long day = strtoul(uvalue, &end, 16);
      if (end != uvalue) d->closedat = static_cast<unsigned>(day & 0xFFFF);
    } else if (!strcmp(key, "CIMDIR")) {
      if (set_dir_once(&d->cimdir, value) != 0) {
        result = -1;  // memory
        break;
      }
    } else if (!strcmp(key, "DATDIR")) {
      if (set_dir_once(&d->datdir, value) != 0) {
        result = -1;  // memory
        break;
      }
    } else if (!strcmp(key, "IDXDIR")) {
      if (set_dir_once(&d->idxdir, value) != 0) {
        result = -1;  // memory
        break;
      }
    } else if (!strcmp(key, "DICDIR")) {
      if (set_dir_once(&d->dicdir, value) != 0) {
        result = -1;  // memory
        break;
      }
    } else if (!strcmp(key, "BITMAPDIR")) {
      if (set_dir_once(&d->pictdir, value) != 0) {
        result = -1;  // memory
        break;
      }
    } else if (!strcmp(key, "CDROM")) {
      char word[16];
      first_word(uvalue, word, sizeof word);
      if (!strcmp(word, "YES")) d->cdrom = 1;
      else if (!strcmp(word, "NO")) d->cdrom = 0;
      if (forcedisc == 1) d->cdrom = 1;
    } else if (!strcmp(key, "SELECT")) {
      char word[16];
      first_word(uvalue, word, sizeof word);
      if (!strcmp(word, "YES")) d->select = 1;
      else if (!strcmp(word, "NO")) d->select = 0;
      if (noselect == 1) d->select = 0;
    } else if (!strcmp(key, "ONLINE")) {
      char word[32];
      first_word(uvalue, word, sizeof word);
      d->onlineapa = 1;
      if (strstr(word, "YES")) d->online = 1;
      else if (!strcmp(word, "NO")) d->online = 0;
      const char* yes = strstr(uvalue, "YES,");
      int parent;
      if (yes && read_int(yes + 4, &parent)) d->onlineapa = parent;
    } else if (!strcmp(key, "MORVELA")) {
      int v;
      if (read_int(uvalue, &v)) d->morvela = v;
    } else if (!strcmp(key, "REFERENCE")) {
      d->referencecount = parse_numbers(uvalue, d->reference);
    } else if (!strcmp(key, "LINK")) {
      d->linkcount = parse_numbers(uvalue, d->link);
    }
  }
  // The format asks for no closing line end and ignores lines without a
  // key word, so neither a last line without its end nor a file of such
  // lines is taken for damage; a file that leaves no usable database is
  // named by the start-up. But a file that ends inside a line of a
  // database entry may have been cut short there, losing the entry's rest
  // and every entry after it: the record is marked, and completion (where
  // the catalogue is known whole) says so.
  if (whole && src.unended && entry && dbaset[cur]->no != -1) {
    g_cut_record[cur] = dbaset[cur];
    g_cut_file[cur] = file ? file : "";
  }
  return result;
}

}  // namespace

int xl_dbase_scan_ini(char* file, int minimum, int forcedisc, int additional, int nocddrive,
                      int noselect, int, int* missing) {
  if (missing) *missing = 0;
  if (!file || io_stat(file) != 0) {
    if (missing) *missing = 1;
    return 0;
  }
  if (!dbaset) return -1;
  IO_FILE* f = io_fopen(file, "rb", 0);
  if (!f) return -1;
  LineSource src;
  src.f = f;
  int result = scan_lines(src, minimum, forcedisc, additional, nocddrive, noselect, file);
  if (io_fclose(f) != 0) result = -1;
  return result;
}

int xl_dbase_read_ini(char* file, std::string* text, int* missing) {
  text->clear();
  if (missing) *missing = 0;
  long size = file ? io_filesize(file) : -1;
  if (size < 0) {
    if (missing) *missing = 1;
    return 0;
  }
  IO_FILE* f = io_fopen(file, "rb", 0);
  if (!f) return -1;
  int result = 0;
  // The size known, a short read is a failed one, not the file's end.
  text->resize((size_t)size);
  if (size > 0 && io_fread(&(*text)[0], 1, (unsigned)size, f) != (unsigned)size) {
    text->clear();
    result = -1;
  }
  if (io_fclose(f) != 0) result = -1;
  return result;
}

int xl_dbase_scan_ini_text(const std::string& text, int minimum, int forcedisc, int additional,
                           int nocddrive, int noselect, const char* file) {
  if (!dbaset) return -1;
  LineSource src;
  src.p = text.data();
  src.end = text.data() + text.size();
  return scan_lines(src, minimum, forcedisc, additional, nocddrive, noselect, file);
}

namespace {

bool is_dir(const std::string& unixpath) {
  struct stat st;
  return !unixpath.empty() && stat(unixpath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_folded(const char* a, const char* b) {
  for (; *a && *b; a++, b++)
    if (chrlwrhun((unsigned char)*a) != chrlwrhun((unsigned char)*b)) return false;
  return *a == *b;
}

// The Unix form of path with every component that does not exist as written
// replaced by an existing entry of its directory that differs only in case
// (the first in byte order when several do). Empty when a component has no
// such entry.
std::string match_components(const std::string& path) {
  std::string out = path[0] == '/' ? "/" : "";
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    i = j + 1;
    if (part.empty()) continue;
    std::string parent = out.empty() ? "." : out;
    std::string exact = out + part;
    struct stat st;
    if (part == "." || part == ".." || lstat(exact.c_str(), &st) == 0) {
      out = exact + "/";
      continue;
    }
    DIR* d = opendir(parent.c_str());
    if (!d) return "";
    std::string best;
    while (dirent* e = readdir(d))
      if (same_folded(e->d_name, part.c_str()) && (best.empty() || strcmp(e->d_name, best.c_str()) < 0))
        best = e->d_name;
    closedir(d);
    if (best.empty()) return "";
    out += best + "/";
  }
  return out;
}

// The disc directory of a CIMDIR value (its leading "\" removed), DOS form
// with a separator: CDDRIVE + the value as written when that exists; else
// in lower case (environment references keep their case); else with each
// path component matched regardless of case; the first that exists wins.
// None existing: the lower-case form, where a disc mounted later is found.
bool disc_dir(const char* value, char* out) {
  char low[kValueMax + 2];
  hl_strncpy(low, value, kValueMax);
  for (char* p = low; *p;) {
    if (*p == '$') {  // a $VAR$ reference names a variable: keep its case
      char* end = strchr(p + 1, '$');
      p = end ? end + 1 : p + strlen(p);
      continue;
    }
    *p = (char)chrlwrhun((unsigned char)*p);
    p++;
  }
  char cand[2][XL_PATHMAX + 2];
  const char* src[2] = {value, low};
  for (int k = 0; k < 2; k++) {
    int n = snprintf(cand[k], XL_PATHMAX + 1, "%s%s", CDDRIVE, src[k]);
    if (n < 0 || n > XL_PATHMAX) return false;
    io_envpath(cand[k], XL_PATHMAX + 1);
    if (strlen(cand[k]) < XL_PATHMAX) io_path(cand[k]);
  }
  char unixform[IO_NAMELEN + 1];
  for (int k = 0; k < 2; k++) {
    if (is_dir(dosptounix(cand[k], unixform))) {
      memcpy(out, cand[k], strlen(cand[k]) + 1);
      return true;
    }
  }
  std::string found = match_components(dosptounix(cand[0], unixform));
  if (!found.empty() && found.size() <= XL_PATHMAX && is_dir(found)) {
    memcpy(out, found.c_str(), found.size() + 1);
    return true;
  }
  memcpy(out, cand[1], strlen(cand[1]) + 1);
  return true;
}

}  // namespace

int xl_dbase_scan_home(char* file) {
  if (!file || io_stat(file) != 0) return 0;
  if (!dbaset) return -1;
  IO_FILE* f = io_fopen(file, "rb", 0);
  if (!f) return -1;
  LineSource src;
  src.f = f;
  static char line[kLineMax + 2];
  static char upper[kLineMax + 2];
  static char value[kValueMax + 2];
  int number = -1;
  int numbers = 0;
  while (read_line(src, line)) {
    if (line[0] == ';' || line[0] == '#') continue;
    memcpy(upper, line, strlen(line) + 1);
    strupr(upper);
    char key[32];
    size_t vpos = 0;
    if (!split_key(upper, key, sizeof key, &vpos)) continue;
    if (!strcmp(key, "DATABASENO")) {
      if (numbers >= DBASEMAX) continue;
      numbers++;
      if (!read_int(upper + vpos, &number)) number = -1;
    } else if (!strcmp(key, "CIMDIR")) {
      take_value(line, vpos, value);
      if (value[0] != '\\' || number < 0) continue;
      int i = find(number);
      if (i < 0 || dbaset[i]->cddir) continue;
      char dir[XL_PATHMAX + 2];
      if (!disc_dir(value + 1, dir)) continue;
      xl_dbase_setdir(&dbaset[i]->cddir, dir);
    }
  }
  return io_fclose(f) == 0 ? 0 : -1;
}

int xl_dbase_add_ini(char* name, int number) {
  if (!dbaset || dbasecount >= DBASEMAX - 1) return 0;
  int i = ++dbasecount;
  dbasestru* d = dbaset[i];
  xl_dbase_freedirs(i);
  memset(d, 0, sizeof *d);
  d->no = number;
  hl_strncpy(d->name, name ? name : "", 31);
  hl_strncpy(d->date, number == 11 ? "" : "Nincs telep\xA1tve", 31);
  d->select = 1;
  d->morvela = -1;
  d->missing = number == 11 ? 2 : 1;
  d->type = -1;
  d->closedat = 0xFFF2;
  d->upgno = number;
  return 0;
}

int xl_dbase_setname(int, int keep66, int headersfromdisc) {
  if (!dbaset) return 0;
  char name[64];
  char path[XL_PATHMAX + 1];
  char path2[XL_PATHMAX + 1];
  for (int i = 0; i < DBASEMAX; i++) {
    dbasestru* d = dbaset[i];
    if (!d || d->no == -1 || d->missing) continue;
    // 1. disc directory
    if (!d->cddir && xl_dbase_setdir(&d->cddir, CDPATH) != 0) {
      empty_record(i);
      continue;
    }
    if (d->cddir[0] == 0) d->cdrom = 0;
    // 2. supplementary data file
    d->kiegcd = exists_in(xl_dbase_cimdir(i), xl_dbase_kiegdataname(i, name)) ? 1 : 0;
    // 3. installed or disc copy
    bool discmissing = false;
    if (d->cdrom) {
      xl_dbase_cimmutfile(i, 1, name);
      long disc = join(path, d->cddir, name) ? io_filesize(path) : -1;
      long inst = join(path2, xl_dbase_cimdir(i), name) ? io_filesize(path2) : -1;
      discmissing = disc < 0;
      if (disc < 0 || inst < 0 || disc != inst) {
        char** dirs[] = {&d->cimdir, &d->datdir, &d->idxdir, &d->dicdir};
        for (char** p : dirs) xl_dbase_setdir(p, d->cddir);
      }
    }
    // 4. title file header. An online database's files are read as one
    // set (header, dates, second title file): another copy's update under
    // way is waited for and one a kill cut short finished first, so the
    // catalogue reads the whole old set or the whole new one.
    std::unique_ptr<IoFileSetRead> reading;
    if (d->online) {
      xl_dbase_update_leftovers(xl_dbase_cimdir(i), 0);
      reading.reset(new IoFileSetRead(xl_dbase_cimdir(i)));
    }
    d->type = -1;
    d->exthead = 0;
    xl_dbase_cimmutfile(i, 1, name);
    if (join(path, headersfromdisc == 1 ? d->cddir : xl_dbase_cimdir(i), name)) {
      unsigned hex = 0;
      int second = 0, third = -1;
      if (read_header(path, &hex, &second, &third) >= 3) {
        if (second >= 20) d->exthead = 1;
        d->type = third;
      } else if (io_stat(path) == 0) {
        // The database is left out; the user learns why.
        xl_damaged(path, "az első sora (a fejléc) hibás, az adatbázis kimarad");
      } else if (unreachable(path)) {
        xl_damaged(path, "nem nyitható meg, az adatbázis kimarad");
      }
    }
    if (!d->additional && d->type > MAX_TIK) return 1;
    // 5. dates file
    if (!read_dates(i)) {
      empty_record(i);
      continue;
    }
    // 6. the disc-only database
    if (d->no == 0) {
      snprintf(d->name, sizeof d->name, "CD-lemez %.12s", d->date);
      hl_strncpy(d->shortname, "CD-lemez", 31);
    }
    // 7. the disc copy is missing
    if (discmissing && d->no != 0) {
      empty_record(i);
      continue;
    }
    // 8. second title file
    d->upg = 0;
    d->upgno = d->no;
    d->upgtype = 0;
    if (join(path, xl_dbase_cimdir(i), xl_dbase_upgcimmutfile(i, name)) && io_stat(path) == 0) {
      d->upg = 1;
      d->upgno = d->no + 20;
      unsigned hex = 0;
      int second = 0, third = 0;
      if (read_header(path, &hex, &second, &third) >= 3) d->upgtype = third;
      if (!d->additional && d->upgtype > MAX_TIK) return 1;
      if (d->type >= 140 && d->upgtype <= 160) {
        d->upg = 0;
        d->upgno = d->no;
      }
    }
  }

  // An entry its file ended in the middle of a line of.
  for (int k = 0; k < XL_DBASEMAX_HARD; k++) {
    dbasestru* d = g_cut_record[k];
    g_cut_record[k] = nullptr;
    if (d && k < DBASEMAX && dbaset[k] == d)
      xl_damaged(g_cut_file[k].c_str(), "az utolsó sora befejezetlen, a fájl csonka lehet");
  }

  // Databases that exist only together with others.
  auto type_of = [](int i) { return dbaset[i]->type; };
  int i1 = find(1);
  int i;
  if ((i = find(3)) >= 0 && (i1 < 0 || type_of(i) != type_of(i1))) empty_record(i);
  if ((i = find(16)) >= 0 && i1 < 0) empty_record(i);
  if ((i = find(18)) >= 0 && find(57) < 0) empty_record(i);
  if ((i = find(30)) >= 0 && (i1 < 0 || type_of(i1) < type_of(i))) empty_record(i);
  if ((i = find(32)) >= 0 && (i1 < 0 || type_of(i1) < type_of(i))) empty_record(i);
  if ((i = find(98)) >= 0 && !strcmp(dbaset[i]->name, XL_NAME_MORLA)) empty_record(i);
  if ((i = find(13)) >= 0 && find(61) >= 0) empty_record(i);
  if ((i = find(14)) >= 0 && find(62) >= 0) empty_record(i);
  if (keep66 != 1 && (i = find(66)) >= 0 && i1 < 0) empty_record(i);

  // Pack: non-empty records to the front in their order.
  int out = 0;
  for (int k = 0; k < DBASEMAX; k++) {
    if (dbaset[k]->no == -1) {
      xl_dbase_freedirs(k);
      continue;
    }
    if (k != out) {
      dbasestru* t = dbaset[out];  // an emptied record, its texts freed
      dbaset[out] = dbaset[k];
      dbaset[k] = t;
    }
    out++;
  }
  for (int k = out; k < DBASEMAX; k++) {
    xl_dbase_freedirs(k);
    memset(dbaset[k], 0, sizeof(dbasestru));
    dbaset[k]->no = -1;
  }
  dbasecount = out - 1;
  return 0;
}

// ---------------------------------------------------------------------------
// By catalogue index
// ---------------------------------------------------------------------------
int xl_dbase_checkdbasecount(int i) { return rec(i) ? 0 : -1; }

int xl_dbase_count() {
  int n = 0;
  if (dbaset)
    for (int i = 0; i < DBASEMAX; i++)
      if (rec(i)) n++;
  return n;
}

int xl_dbase_dt2no(int i) {
  dbasestru* d = rec(i);
  return d ? d->no : -1;
}

int xl_dbase_no2dt(int n) {
  if (n == -1 || !dbaset) return -1;
  for (int i = 0; i < DBASEMAX; i++)
    if (rec(i) && dbaset[i]->no == n) return i;
  return -1;
}

int xl_dbase_type(int i) {
  dbasestru* d = rec(i);
  return d ? d->type : -1;
}

char* xl_dbase_name(int i) {
  dbasestru* d = rec(i);
  return d ? d->name : g_empty;
}

char* xl_dbase_shortname(int i) {
  dbasestru* d = rec(i);
  return d ? d->shortname : g_empty;
}

char* xl_dbase_cddir(int i) {
  dbasestru* d = rec(i);
  return d && d->cddir ? d->cddir : g_empty;
}

char* xl_dbase_cimdir(int i) {
  dbasestru* d = rec(i);
  return d ? dir_or_disc(d, d->cimdir) : g_empty;
}
char* xl_dbase_datdir(int i) {
  dbasestru* d = rec(i);
  return d ? dir_or_disc(d, d->datdir) : g_empty;
}
char* xl_dbase_idxdir(int i) {
  dbasestru* d = rec(i);
  return d ? dir_or_disc(d, d->idxdir) : g_empty;
}
char* xl_dbase_dicdir(int i) {
  dbasestru* d = rec(i);
  return d ? dir_or_disc(d, d->dicdir) : g_empty;
}
char* xl_dbase_pictdir(int i) {
  dbasestru* d = rec(i);
  return d ? dir_or_disc(d, d->pictdir) : g_empty;
}

int xl_dbase_isselect(int i) {
  dbasestru* d = rec(i);
  return d ? d->select : 1;
}
int xl_dbase_iscdrom(int i) {
  dbasestru* d = rec(i);
  return d ? d->cdrom : 1;
}
int xl_dbase_iskiegcd(int i) {
  dbasestru* d = rec(i);
  return d ? d->kiegcd : 1;
}
int xl_dbase_isupg(int i) {
  dbasestru* d = rec(i);
  return d && d->upg ? 1 : 0;
}
int xl_dbase_ismissingdbase(int i) {
  dbasestru* d = rec(i);
  return d ? d->missing : 0;
}
int xl_dbase_linkcount(int i) {
  dbasestru* d = rec(i);
  return d ? d->linkcount : -1;
}
int xl_dbase_link(int i, int k) {
  dbasestru* d = rec(i);
  if (!d || k < 0 || k >= d->linkcount) return -1;
  return xl_dbase_no2dt(d->link[k]);
}
int xl_dbase_update_leftovers(const char* dir, int locked) {
  if (!dir || !dir[0]) return -1;
  char u[IO_NAMELEN + 1], w[IO_NAMELEN + 1];
  dosptounix(dir, u);
  dosptounix(WRITEPATH, w);
  // The write directory's "$$$" files are also the engine's live work files.
  bool staging = strcmp(u, w) != 0;
  std::string journal = io_fileset_journal_for(u);
  return locked ? io_fileset_sweep_locked(journal.c_str(), staging)
                : io_fileset_sweep(journal.c_str(), staging);
}

int xl_dbase_onlineapadbase(int i) {
  dbasestru* d = rec(i);
  if (!d || d->onlineapa <= 0) return -1;
  return xl_dbase_no2dt(d->onlineapa);
}

int xl_dbase_creator(int i) {
  dbasestru* d = rec(i);
  if (!d) return 0;
  int n = d->no;
  if (n <= 25) return 1;
  if (n >= 100 && n <= 999) return 2;
  if (xl_isdvd && ((n >= 47 && n <= 54) || (n >= 57 && n <= 59))) return 1;
  if (n >= 77 && n <= 79) return 3;
  if (is_own(n)) return 4;
  return 2;
}

int xl_dbase_isSdbase() {
  if (!dbaset) return 0;
  for (int i = 0; i < DBASEMAX; i++)
    if (rec(i) && xl_dbase_creator(i) == 4) return 1;
  return 0;
}

char* xl_dbase_date(int i, char* buf) {
  buf[0] = 0;
  dbasestru* d = rec(i);
  if (!d) return buf;
  hl_strncpy(buf, d->date, 31);
  char upper[32];
  hl_strncpy(upper, d->date, 31);
  strupr(upper);
  // "%d. %*s %d": year, a word, day.
  int year, day;
  char* p = upper;
  char* end = nullptr;
  if (!read_int(p, &year)) return buf;
  strtol(p, &end, 10);
  p = end;
  if (*p++ != '.') return buf;
  while (isspace(static_cast<unsigned char>(*p))) p++;
  if (!*p) return buf;
  while (*p && !isspace(static_cast<unsigned char>(*p))) p++;
  if (!read_int(p, &day)) return buf;
  for (int m = 1; m <= 12; m++) {
    char month[32];
    month_upper(m, month, sizeof month);
    if (strstr(upper, month)) {
      if (xl_language == 2 || xl_language == 3)
        snprintf(buf, 32, "%d %s %d", day, xl_MonthName(m, xl_language), year);
      return buf;
    }
  }
  return buf;
}

int xl_dbase_readdate(int i) {
  dbasestru* d = rec(i);
  if (!d) return -1;
  char date[sizeof d->date], online[sizeof d->onlinedate];
  memcpy(date, d->date, sizeof date);
  memcpy(online, d->onlinedate, sizeof online);
  if (read_dates(i)) return 0;
  memcpy(d->date, date, sizeof date);
  memcpy(d->onlinedate, online, sizeof online);
  return -1;
}

char* xl_dbase_setdate(int i, char* text) {
  dbasestru* d = rec(i);
  if (!d) return g_empty;
  hl_strncpy(d->date, text ? text : "", 31);
  d->date[strcspn(d->date, "\r\n")] = 0;
  return d->date;
}

char* xl_dbase_cddate(int i, char* out) {
  strcpy(out, "0000");
  dbasestru* d = rec(i);
  if (!d) return out;
  char upper[32];
  hl_strncpy(upper, d->date, 31);
  strupr(upper);
  const char* p = upper;
  while (*p && !isdigit(static_cast<unsigned char>(*p))) p++;
  if (!*p) return out;
  long year = strtol(p, nullptr, 10);
  int month = 0;
  for (int m = 1; m <= 12 && !month; m++) {
    char name[32];
    month_upper(m, name, sizeof name);
    if (strstr(upper, name)) month = m;
  }
  if (!month) return out;
  if (strstr(upper, " 1.")) {  // the first day of a month: the month before
    if (--month == 0) {
      month = 12;
      year--;
    }
  }
  int yy = static_cast<int>(((year % 100) + 100) % 100);
  snprintf(out, 5, "%.2d%.2d", yy, month);
  return out;
}

int xl_dbase_iscenter(int i) {
  if (!rec(i)) return 0;
  char name[64];
  return exists_in(xl_dbase_cimdir(i), xl_dbase_centername(i, name)) ? 1 : 0;
}

char* xl_dbase_dbinfo(int n, char* buf, int size) {
  if (size < 0) size = 0;
  buf[0] = 0;
  char name[64];
  xl_dbase_infoname(n, name);
  char path[XL_PATHMAX + 1];
  bool found = false;
  int i = xl_dbase_no2dt(n);
  if (i >= 0 && join(path, xl_dbase_cimdir(i), name) && io_stat(path) == 0) found = true;
  if (!found) {
    char dir[XL_PATHMAX + 1];
    snprintf(dir, sizeof dir, "%s%s", PROGRAMPATH, xl_isdvd ? "dvdinfo\\" : "info\\");
    found = join(path, dir, name) && io_stat(path) == 0;
  }
  if (!found) return buf;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return buf;
  unsigned got = size > 0 ? io_fread(buf, 1, static_cast<unsigned>(size), f) : 0;
  buf[got] = 0;
  io_fclose(f);
  return buf;
}

// ---------------------------------------------------------------------------
// By list slot
// ---------------------------------------------------------------------------
int xl_dbase_no(int s) {
  dbasestru* d = slotrec(s);
  return d ? d->no : -1;
}
unsigned xl_dbase_closedate(int s) {
  dbasestru* d = slotrec(s);
  return d ? (d->closedat & 0xFFFF) : 0xFFFF;
}
int xl_dbase_morveladbase(int s) {
  dbasestru* d = slotrec(s);
  return d ? d->morvela : -1;
}
char* xl_dbase_onlinedate(int s) {
  dbasestru* d = slotrec(s);
  return d ? d->onlinedate : g_empty;
}
int xl_dbase_referencecount(int s) {
  dbasestru* d = slotrec(s);
  return d ? d->referencecount : -1;
}
int xl_dbase_reference(int s, int k) {
  dbasestru* d = slotrec(s);
  if (!d || k < 0 || k >= d->referencecount) return -1;
  return xl_dbase_no2dt(d->reference[k]);
}
int xl_dbase_kozlonyno(int s) {
  dbasestru* d = slotrec(s);
  if (!d) return -1;
  return xl_dbase_no2dt(d->no == 57 ? 58 : 3);
}
int xl_dbase_isonline(int s) {
  if (!xl_list_rec(s)) return 0;
  dbasestru* d = slotrec(s);
  return d ? d->online : 1;
}

namespace {
// 1 when the file named by `namer` exists in the list database's directory.
int slot_file(int s, char* (*namer)(int, char*), bool datadir, int fallback) {
  liststru* l = xl_list_rec(s);
  if (!l || !rec(l->dbase)) return fallback;
  char name[64];
  namer(l->dbase, name);
  return exists_in(datadir ? xl_dbase_datdir(l->dbase) : xl_dbase_cimdir(l->dbase), name) ? 1 : 0;
}
}  // namespace

int xl_dbase_iskiadvanytopic(int s) { return slot_file(s, xl_dbase_kiadvanyname, false, 0); }
int xl_dbase_isnaptar(int s) { return slot_file(s, xl_dbase_naptarname, false, -1); }
int xl_dbase_istszo(int s) {
  liststru* l = xl_list_rec(s);
  if (!l || !rec(l->dbase)) return 0;
  char name[64];
  xl_dbase_mutatoname(l->dbase, name);
  strcat(name, ".ptr");
  return exists_in(xl_dbase_cimdir(l->dbase), name) ? 1 : 0;
}
int xl_text_ishtmlexport(int s) {
  dbasestru* d = slotrec(s);
  if (!d) return -1;
  return d->own && (d->exthead || d->type == 14) ? 1 : 0;
}
int xl_dbase_isbhincl(int s) { return slot_file(s, xl_dbase_bhinclname, true, 0); }
int xl_dbase_isapehincl(int s) { return slot_file(s, xl_dbase_apehinclname, true, 0); }
int xl_dbase_isversenyincl(int s) { return slot_file(s, xl_dbase_versenyinclname, true, 0); }
int xl_dbase_isabincl(int s) { return slot_file(s, xl_dbase_abinclname, true, 0); }
int xl_dbase_isszamvitelincl(int s) { return slot_file(s, xl_dbase_szamvitelinclname, true, 0); }
int xl_dbase_iskommentarincl(int s) { return slot_file(s, xl_dbase_kommentarinclname, true, 0); }

// ---------------------------------------------------------------------------
// Directories of the engine
// ---------------------------------------------------------------------------
char* xl_dbase_tmpdir() { return WRITEPATH; }
char* xl_dbase_inidir() { return INIPATH; }
char* xl_dbase_cddrive() { return CDDRIVE; }
char* xl_dbase_progdir() { return PROGRAMPATH; }
char* xl_dbase_databasename() { return DATABASEINI; }
char* xl_dbase_pict0dir(int) { return BITMAP0PATH; }
char* xl_dbase_pict1dir(int) { return BITMAP1PATH; }
char* xl_dbase_pict3dir(int) { return BITMAP3PATH; }
char* xl_dbase_pict4dir(int) { return BITMAP4PATH; }
