// Common module: the settings store's lines, look-ups, typed reads and
// writes, the writing of the file and its opening and closing at the start
// and the end of the run (see inifile.h). Relies on the engine's memory
// functions, file layer and settings directory, and the options' zoom
// value, which is 0 until they are loaded.
#include "common/inifile.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "common/options.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_lock.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_catalog.h"

char* ini[INI_MAXLINES];
int inicount = 0;
char inifilepath[4096];

namespace {

// A copy of text cut to at most max characters.
char* dup_cut(const char* text, size_t max) {
  size_t len = strlen(text);
  if (len > max) len = max;
  char* p = (char*)io_malloc(len + 1);
  if (!p) return nullptr;
  memcpy(p, text, len);
  p[len] = 0;
  return p;
}

// Copies src into dest of n bytes, cut to n-1 and terminated.
void copy_cut(char* dest, const char* src, int n) {
  if (!dest || n <= 0) return;
  size_t len = src ? strlen(src) : 0;
  if (len > (size_t)n - 1) len = (size_t)n - 1;
  if (len) memcpy(dest, src, len);
  dest[len] = 0;
}

// The line begins with "[" + name + "]", letters compared without case.
bool header_matches(const char* line, const char* name) {
  size_t len = strlen(name);
  return line[0] == '[' && strncasecmp(line + 1, name, len) == 0 && line[len + 1] == ']';
}

// The line begins with key + "=", letters compared without case.
bool entry_matches(const char* line, const char* key) {
  size_t len = strlen(key);
  return strncasecmp(line, key, len) == 0 && line[len] == '=';
}

// The entries this run changed, in the order of their first change, each
// as the whole line the store holds ("key=value"). A save applies only
// these to the file as it is on disk then, so that a second copy of the
// program sharing the file loses none of its changes, and lines the store
// could not hold stay.
struct IniChange {
  std::string section, key, line;
};
std::vector<IniChange> changes;

// What reads of entries the store does not hold gave this run, each as the
// line a write of that same value makes ("key=value"). Writing it back is
// no change of this run: a copy that started without the file (or without
// the entry) must not put its defaults over what another copy saved.
std::vector<IniChange> defaults_read;

void note_default(const char* section, const char* key, const char* value) {
  std::string line = std::string(key) + "=" + value;
  for (IniChange& d : defaults_read)
    if (strcasecmp(d.section.c_str(), section) == 0 && strcasecmp(d.key.c_str(), key) == 0) {
      d.line = line;
      return;
    }
  defaults_read.push_back(IniChange{section, key, line});
}

// The line a read of the entry gave this run when the store lacked it, or
// nullptr.
const std::string* default_read(const char* section, const char* key) {
  for (const IniChange& d : defaults_read)
    if (strcasecmp(d.section.c_str(), section) == 0 && strcasecmp(d.key.c_str(), key) == 0)
      return &d.line;
  return nullptr;
}

// How long a save waits for another copy's save to end.
const int kIniLockWaitMs = 10000;

void note_change(const char* section, const char* key, const char* line) {
  for (IniChange& c : changes)
    if (strcasecmp(c.section.c_str(), section) == 0 && strcasecmp(c.key.c_str(), key) == 0) {
      c.line = line;
      return;
    }
  changes.push_back(IniChange{section, key, line});
}

// Reads every line of path whole (any length, no limit of lines), without
// line ends or empty lines, as the store would. 1 when there is no file,
// 0 read, -1 when it cannot be read.
int read_all_lines(const char* path, std::vector<std::string>* out) {
  if (io_stat(path) != 0) return 1;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -1;
  std::string cur;
  char buf[4096];
  while (io_fgets(buf, sizeof buf, f)) {
    cur += buf;
    if (cur.empty() || cur.back() != '\n') continue;
    while (!cur.empty() && (cur.back() == '\n' || cur.back() == '\r')) cur.pop_back();
    size_t cr = cur.find('\r');
    if (cr != std::string::npos) cur.resize(cr);
    if (!cur.empty()) out->push_back(cur);
    cur.clear();
  }
  bool failed = io_ferror(f) || !feof(f->stream);
  io_fclose(f);
  if (failed) return -1;
  size_t cr = cur.find('\r');
  if (cr != std::string::npos) cur.resize(cr);
  if (!cur.empty()) out->push_back(cur);
  return 0;
}

// Applies one change to the lines, placing it where the store places it.
void apply_change(std::vector<std::string>* lines, const IniChange& c) {
  size_t n = lines->size(), s = n;
  for (size_t i = 0; i < n; i++)
    if (header_matches((*lines)[i].c_str(), c.section.c_str())) {
      s = i;
      break;
    }
  if (s == n) {
    lines->push_back("[" + c.section + "]");
    lines->push_back(c.line);
    return;
  }
  size_t i = s + 1;
  for (; i < n && (*lines)[i][0] != '['; i++)
    if (entry_matches((*lines)[i].c_str(), c.key.c_str())) {
      (*lines)[i] = c.line;
      return;
    }
  lines->insert(lines->begin() + (long)i, c.line);
}

// Writes lines to path atomically in the store's file form.
int write_lines(const char* path, const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& line = lines[i];
    if (line[0] == '[' && i > 0) text += "\r\n";
    size_t eq = line.find('=');
    if (eq != std::string::npos && eq + 1 == line.size()) continue;  // reads as its default
    text += line;
    text += "\r\n";
  }
  return io_atomic_write(path, text.data(), (unsigned long)text.size());
}

}  // namespace

void ini_clear() {
  for (int i = 0; i < INI_MAXLINES; i++) {
    io_free(ini[i]);
    ini[i] = nullptr;
  }
  inicount = 0;
  changes.clear();
  defaults_read.clear();
}

int readinifile(const char* path, int* count) {
  IO_FILE* f = io_fopen(path, "r", 0);
  if (!f) return -1;
  char buf[INI_READLINE];
  int r = 0;
  while (*count < INI_MAXLINES && io_fgets(buf, sizeof buf, f)) {
    char* p = strchr(buf, '\n');
    if (p) *p = 0;
    p = strchr(buf, '\r');
    if (p) *p = 0;
    if (!buf[0]) continue;
    char* line = dup_cut(buf, INI_READLINE - 1);
    if (!line) {
      r = -1;
      break;
    }
    io_free(ini[*count]);
    ini[(*count)++] = line;
  }
  // The line reads stopped before the end of the file: a read failure.
  if (r == 0 && *count < INI_MAXLINES && (io_ferror(f) || !feof(f->stream))) r = -1;
  io_fclose(f);
  return r;
}

int writeinifile(const char* path, int count) {
  if (!path || !*path) return -1;
  if (count > INI_MAXLINES) count = INI_MAXLINES;
  IO_ATOMIC a;
  if (io_atomic_begin(&a, path) != 0) return -1;
  for (int i = 0; i < count; i++) {
    const char* line = ini[i];
    if (!line) continue;
    if (line[0] == '[' && i > 0 && io_fwrite("\r\n", 1, 2, a.f) != 2) {
      io_atomic_fail(&a);
      return -1;
    }
    // An entry without value is left out: it reads as its default.
    const char* eq = strchr(line, '=');
    if (eq && !eq[1]) continue;
    unsigned len = (unsigned)strlen(line);
    if (io_fwrite(line, 1, len, a.f) != len || io_fwrite("\r\n", 1, 2, a.f) != 2) {
      io_atomic_fail(&a);
      return -1;
    }
  }
  return io_atomic_commit(&a);
}

int searchsection(const char* name, int count, int* index) {
  if (count > INI_MAXLINES) count = INI_MAXLINES;
  for (int i = 0; name && i < count; i++) {
    if (ini[i] && header_matches(ini[i], name)) {
      *index = i;
      return 0;
    }
  }
  *index = count;
  return -1;
}

int searchentry(const char* key, int count, int section, int* index) {
  int i = section + 1;
  if (i < 0) i = 0;
  for (; i < count && i < INI_MAXLINES; i++) {
    if (!ini[i]) continue;
    if (ini[i][0] == '[') break;
    if (key && entry_matches(ini[i], key)) {
      *index = i;
      return 0;
    }
  }
  *index = i;
  return -1;
}

int setentry(int index, const char* key, const char* value) {
  if (index < 0) index = 0;
  if (index >= INI_MAXLINES) return -1;
  char buf[INI_ENTRYLINE];
  snprintf(buf, sizeof buf, "%s=%s", key, value ? value : "");
  // A line break in a value would split the entry into lines of its own
  // (a stray header among them) at the next start.
  for (char* p = buf; *p; p++)
    if (*p == '\r' || *p == '\n') *p = ' ';
  char* line = dup_cut(buf, INI_ENTRYLINE - 1);
  if (!line) return -1;
  io_free(ini[index]);
  ini[index] = line;
  return 0;
}

int getentry(int index, char* dest, int size) {
  if (index < 0 || index >= INI_MAXLINES || !ini[index]) return -1;
  const char* eq = strchr(ini[index], '=');
  if (!eq) return -1;
  copy_cut(dest, eq + 1, size);
  return 0;
}

int newsection(const char* name, int index) {
  if (index < 0 || index >= INI_MAXLINES) return -1;
  char buf[INI_ENTRYLINE];
  snprintf(buf, sizeof buf, "[%s]", name);
  char* line = dup_cut(buf, INI_ENTRYLINE - 1);
  if (!line) return -1;
  io_free(ini[index]);
  ini[index] = line;
  return 0;
}

int newentry(const char* key, int count, int index) {
  if (index < 0 || index > count || count >= INI_MAXLINES) return -1;
  char buf[INI_ENTRYLINE];
  snprintf(buf, sizeof buf, "%s=", key);
  char* line = dup_cut(buf, INI_ENTRYLINE - 1);
  if (!line) return -1;
  memmove(&ini[index + 1], &ini[index], (size_t)(count - index) * sizeof ini[0]);
  ini[index] = line;
  return 0;
}

int SaveIniFile() {
  // Another copy closing at the same moment must not read the file
  // between this one's reading and its renaming, or one of the two loses
  // its changes.
  int lock = io_lock_beside(inifilepath, kIniLockWaitMs);
  std::vector<std::string> lines;
  int r = read_all_lines(inifilepath, &lines);
  if (r == 1) {
    // No file (any more): the whole store.
    r = writeinifile(inifilepath, inicount);
  } else if (r == 0) {
    for (const IniChange& c : changes) apply_change(&lines, c);
    r = write_lines(inifilepath, lines);
  }  // else what is there cannot be read: never overwrite it
  io_unlock_beside(lock);
  if (r == 0) changes.clear();
  // Saved without the lock: the other copy's changes may be lost, and the
  // user is told so rather than left to find out.
  if (r == 0 && lock < 0) io_lock_missed(inifilepath);
  return r;
}

int ReadIniFile(const char* section, const char* key, const char* def, char* dest, int n) {
  if (!dest || n <= 0) return 0;
  copy_cut(dest, def, n);
  if (!section || !key) return 0;
  int s, e;
  if (searchsection(section, inicount, &s) != 0 || searchentry(key, inicount, s, &e) != 0) {
    note_default(section, key, dest);
    return 0;
  }
  getentry(e, dest, n);
  return 0;
}

int WriteIniFile(const char* section, const char* key, const char* value) {
  if (!section || !key) return 0;
  int s, e;
  bool held = searchsection(section, inicount, &s) == 0 && searchentry(key, inicount, s, &e) == 0;
  if (searchsection(section, inicount, &s) != 0) {
    // The store is full: the setting stays in the option only.
    if (inicount >= INI_MAXLINES || newsection(section, inicount) != 0) return 0;
    s = inicount++;
  }
  if (searchentry(key, inicount, s, &e) != 0) {
    if (inicount >= INI_MAXLINES || newentry(key, inicount, e) != 0) return 0;
    inicount++;
  }
  std::string before = ini[e] ? ini[e] : "";
  // An entry the store lacked read as the default the run was given; an
  // empty value is left out of the file and reads as its default anyway.
  const std::string* given = held || !value || !*value ? nullptr : default_read(section, key);
  if (given) before = *given;
  if (setentry(e, key, value) == 0 && ini[e]) {
    bool noted = false;
    for (const IniChange& c : changes)
      noted = noted || (strcasecmp(c.section.c_str(), section) == 0 && strcasecmp(c.key.c_str(), key) == 0);
    // A write of the value already there is no change of this run (the
    // options are all written back at the end).
    if (noted || before != ini[e]) note_change(section, key, ini[e]);
  }
  return 0;
}

int ReadIniFileInt(const char* section, const char* key, int def, int* target) {
  char text[16];
  snprintf(text, sizeof text, "%d", def);
  int r = ReadIniFile(section, key, text, text, sizeof text);
  char* end;
  errno = 0;
  long v = strtol(text, &end, 10);
  if (end == text || !target) return r;
  if (errno == ERANGE || v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  *target = (int)v;
  return r;
}

int ReadIniFileHexaLong(const char* section, const char* key, long def, long* target) {
  char text[24];
  // As a write puts it, so that writing back the default is no change.
  snprintf(text, sizeof text, "%08lx", (unsigned long)def);
  char def_text[24];
  memcpy(def_text, text, sizeof text);
  int r = ReadIniFile(section, key, def_text, text, 16);
  const char* p = text;
  while (*p == ' ' || *p == '\t') p++;
  // "%lx" takes an optional sign and "0x" before the digits.
  const char* d = p;
  if (*d == '+' || *d == '-') d++;
  if (d[0] == '0' && (d[1] == 'x' || d[1] == 'X')) d += 2;
  char* end;
  unsigned long v = strtoul(p, &end, 16);
  if (end == p || !target || !isxdigit((unsigned char)*d)) return r;
  *target = (long)v;
  return r;
}

int WriteIniFileInt(const char* section, const char* key, int value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  return WriteIniFile(section, key, text);
}

int WriteIniFileHexaLong(const char* section, const char* key, long value) {
  char text[24];
  snprintf(text, sizeof text, "%08lx", (unsigned long)value);
  return WriteIniFile(section, key, text);
}

int IniFileSession::open(char* name) {
  ini_clear();
  const char* dir = xl_dbase_inidir();
  snprintf(inifilepath, sizeof inifilepath, "%s%s", dir ? dir : "", name ? name : "");
  // Temporary files of a save a crash or a kill cut short; every save holds
  // this lock while its temporary file exists.
  int lock = io_lock_beside(inifilepath, 10000);
  if (lock >= 0) io_atomic_leftovers(inifilepath);
  io_unlock_beside(lock);
  if (io_stat(inifilepath) != 0) return 0;
  return readinifile(inifilepath, &inicount);
}

int IniFileSession::close() {
  if (inicount == 0 || !ini[0]) {
    ini_clear();
    return -1;
  }
  int r = 0;
  if (opciofontpercent_cimmutato != 0) r = SaveIniFile();
  ini_clear();
  return r;
}

namespace {
IniFileSession product_session;
}  // namespace
ServiceSlot<IniFileSession> inifile_session(&product_session);
