// Search and topics: the saved-topic list builder and its list family; see
// xl_topiclist.h. Names read from the system selection list are taken only
// as bare file names of the title-index directory, and texts from file heads
// lose the bytes that would break the "file@title@date" line. Relies on the
// engine state, the catalogue and file names, the directory listing, the
// comparators of the document accessors and the line index of the list
// files.
#include "search/xl_topiclist.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/platform/xl_string.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"

namespace {

// The sum runs through unsigned, then int, so a set top bit comes out negative even where long has
// 64 bits: bytes FF FF FF FF give -1, not 4294967295. The caller compares the result with
// xl_cimmutstamp.
long get32s(const unsigned char* p) {
  unsigned long v = 0;
  for (int k = 0; k < 4; k++) v |= (unsigned long)p[k] << (8 * k);
  return (long)(int)(unsigned)v;
}

// Copies a fixed head field (not necessarily terminated) as a line-safe text.
void head_text(const unsigned char* p, int len, char* out) {
  // out needs len + 1 bytes. A field filled to its last byte has no zero of its own, so the loop
  // stops at len and the terminator is added after it.
  int n = 0;
  for (; n < len && p[n]; n++) {
    unsigned char c = p[n];
    out[n] = (c == '@' || c == '\r' || c == '\n') ? ' ' : (char)c;
  }
  out[n] = 0;
}

// Head of a saved-selection file: title, date and stamp. false when the file
// is shorter than its head.
bool read_head(const char* path, char* title, char* date, long* stamp) {
  // On false the stamp is left as it was, so callers must test the result before they look at it.
  // The fields lie at 0 (40 bytes), 40 (20 bytes) and 60 (4 bytes), so XL_SZKHEAD must be at least
  // 64.
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return false;
  unsigned char head[XL_SZKHEAD];
  bool ok = io_fread(head, 1, XL_SZKHEAD, f) == XL_SZKHEAD;
  io_fclose(f);
  if (!ok) return false;
  head_text(head, 40, title);
  head_text(head + 40, 20, date);
  *stamp = get32s(head + 60);
  return true;
}

// On false the text is still joined, but it is longer than XL_PATHMAX and the callers drop the
// entry. No separator is put between the parts, so a must bring its own.
bool join(std::string* out, const char* a, const char* b) {
  *out = a;
  *out += b;
  return out->size() <= XL_PATHMAX;
}

// A bare file name: no directory part and no way out of its directory.
bool bare_name(const char* name) {
  // Names from the system selection list are appended to the title-index directory. An entry such
  // as "../x" or "c:x" would point elsewhere, so separators and the colon are refused along with
  // the empty name and the two dot names.
  if (!name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p; p++)
    if (*p == '/' || *p == '\\' || *p == ':') return false;
  return true;
}

void strip_line_end(char* s) {
  size_t n = strlen(s);
  while (n > 0 && (s[n - 1] == '\r' || s[n - 1] == '\n')) s[--n] = 0;
}

// Files of dir matching "*" + ext, bare names.
std::vector<std::string> listing(const char* dir, const char* ext) {
  // dir must end in its separator because the pattern is plain concatenation. When nothing
  // matches, the result is an empty vector, which callers treat as a side without lines.
  std::vector<std::string> names;
  std::string pattern = std::string(dir) + "*" + ext;
  char found[IO_FINDNAMELEN];
  io_finddata fd;
  if (io_findfirst(pattern.c_str(), found, &fd) == 0) {
    do names.push_back(found);
    while (io_findnext(found, &fd) == 0);
    io_findclose(&fd);
  }
  return names;
}

void sort_lines(std::vector<std::string>* lines, int (*cmp)(const char*, const char*)) {
  // A stable insertion keeps equal keys in listing order.
  std::vector<std::string> sorted;
  for (std::string& s : *lines) {
    // The scan runs from the end and stops at the first line that is not greater, so an equal line
    // lands after those already placed. Sorting takes quadratic time, which the cap of 999 lines
    // per side keeps bounded.
    size_t k = sorted.size();
    while (k > 0 && cmp(sorted[k - 1].c_str(), s.c_str()) > 0) k--;
    sorted.insert(sorted.begin() + (long)k, s);
  }
  lines->swap(sorted);
}

bool write_side(IO_ATOMIC* a, const std::vector<std::string>& lines) {
  // The test reads k before lowering it, so the loop visits size - 1 down to 0 and an empty side
  // writes nothing and succeeds. Lines with equal sort keys therefore appear in the file in
  // reverse listing order.
  for (size_t k = lines.size(); k-- > 0;)
    if (io_fputs(lines[k].c_str(), a->f) < 0) return false;
  return true;
}

}  // namespace

// The two sides are gathered in memory first and the output is begun last, so a bad list leaves
// outfile untouched. The tests on kind are exclusions: 1 skips the system side, 2 skips the user
// side, and a value such as 0 skips neither.
int xl_topic_csinal(int list, const char* outfile, int kind) {
  liststru* l = xl_list_rec(list);
  if (!l || !outfile || !outfile[0] || xl_list_select(list) != 0) return -1;
  const int dbase = l->dbase;
  char ext[16], zext[16], lstname[64];
  xl_dbase_szkext(dbase, ext);
  xl_dbase_userszkext(dbase, zext);
  xl_dbase_szklst(dbase, lstname);
  const char* cimdir = xl_dbase_cimdir(dbase);
  int accepted = 0;
  std::vector<std::string> sys, user;
  char title[64], date[64], line[XL_TOPICLINELEN + 1];

  if (kind != 1) {
    std::string lst;
    // A selection list in the title-index directory takes precedence. When it exists, its entries
    // are used without opening the files they name, so neither the head nor the stamp is checked;
    // the directory is scanned just when there is no list.
    if (join(&lst, cimdir, lstname) && io_stat(lst.c_str()) == 0) {
      IO_FILE* f = io_fopen(lst.c_str(), "rb", 0);
      char buf[128];
      while (f && io_fgets(buf, sizeof buf, f)) {
        char name[128], t[41], d[21];
        // Cleared for each line because sscanf may fill the name alone, and the texts of the
        // previous entry would otherwise be written again.
        t[0] = d[0] = 0;
        if (sscanf(buf, "%127[^@]@%40[^@]@%20[^@]", name, t, d) < 1) continue;
        // A line without "@" leaves its CR and LF in the name, and a full line leaves them in the
        // date, so the three parts are stripped alike. A blank line becomes an empty name here and
        // is then refused by bare_name.
        strip_line_end(name);
        strip_line_end(t);
        strip_line_end(d);
        strlwr(name);
        if (!bare_name(name) || sys.size() >= XL_TOPICLINES) continue;
        std::string full;
        if (!join(&full, cimdir, name)) continue;
        snprintf(line, sizeof line, "%s@%s@%s\r\n", full.c_str(), t, d);
        sys.push_back(line);
      }
      if (f) io_fclose(f);
      // These lines keep the list's order; the sides are written backwards.
      std::reverse(sys.begin(), sys.end());
    } else {
      for (const std::string& name : listing(cimdir, ext)) {
        std::string full;
        long stamp = 0;
        if (!join(&full, cimdir, name.c_str()) || !read_head(full.c_str(), title, date, &stamp)) continue;
        // A file whose stamp differs from the current title index is left out. The user side below
        // is more lenient, since a companion file can stand in for it.
        if (stamp != xl_cimmutstamp) continue;
        accepted++;
        // Counted before the cap, so with 1200 matching files the count is 1200 while 999 lines
        // are kept. The cap works in listing order, before sorting, so it does not choose by sort
        // key.
        if (sys.size() >= XL_TOPICLINES) continue;
        snprintf(line, sizeof line, "%s@%s@%s\r\n", full.c_str(), title, date);
        sys.push_back(line);
      }
      sort_lines(&sys, xl_topic_csinal_systemsort);
    }
  }

  if (kind != 2) {
    for (const std::string& name : listing(WRITEPATH, ext)) {
      std::string full, companion;
      long stamp = 0;
      if (!join(&full, WRITEPATH, name.c_str()) || !read_head(full.c_str(), title, date, &stamp)) continue;
      bool keep = stamp == xl_cimmutstamp;
      const char* shown = full.c_str();
      if (!keep) {
        // The stamp does not match, so the saved selection itself is not offered. The companion
        // has the same path with everything from the last dot replaced by zext; if it exists, the
        // line names the companion but keeps the title and date read from the selection's head.
        size_t dot = full.rfind('.');
        companion = full.substr(0, dot) + zext;
        keep = io_stat(companion.c_str()) == 0;
        // shown points into a string, so full and companion are both declared outside this block
        // and stay alive until the line is formatted.
        shown = companion.c_str();
      }
      if (!keep) continue;
      accepted++;
      if (user.size() >= XL_TOPICLINES) continue;
      snprintf(line, sizeof line, "%s@%s @%s\r\n", shown, title, date);
      user.push_back(line);
    }
    sort_lines(&user, xl_topic_csinal_usersort);
  }

  IO_ATOMIC a;
  if (io_atomic_begin(&a, outfile) != 0) return -1;
  // The system side comes first in the file, then the user side. A failed write drops the new file
  // as a whole instead of leaving a partial list under the output name.
  if (!write_side(&a, sys) || !write_side(&a, user)) {
    io_atomic_fail(&a);
    return -1;
  }
  if (io_atomic_commit(&a) != 0) return -1;
  return accepted;
}

// ---------------------------------------------------------------------------
// The list family
// ---------------------------------------------------------------------------
namespace {

// State of the one open list. g_file and g_idx both null means closed, and an empty g_path means
// there is no temporary file to remove; xl_topic_close restores this state.
IO_FILE* g_file;
int* g_idx;
int g_count;
char g_path[XL_PATHMAX + 1];

// Splits a line "file@title@date" (line end removed). false without two "@".
bool split(char* buf, topicstru* rec) {
  // buf is cut up in place. The first two "@" divide the line, so a further one would stay in the
  // date. rec is not touched when a separator is missing.
  strip_line_end(buf);
  char* a = strchr(buf, '@');
  char* b = a ? strchr(a + 1, '@') : nullptr;
  if (!b) return false;
  *a = 0;
  *b = 0;
  hl_strncpy(rec->file, buf, sizeof rec->file - 1);
  hl_strncpy(rec->title, a + 1, sizeof rec->title - 1);
  hl_strncpy(rec->date, b + 1, sizeof rec->date - 1);
  xl_remspaces(rec->title);
  xl_remspaces(rec->date);
  // 40 title columns plus at most 215 bytes of date make 255, which with the terminator exactly
  // fills the 256 bytes of display. Changing one width means changing the other.
  snprintf(rec->display, sizeof rec->display, "%-40.40s%.215s", rec->title, rec->date);
  return true;
}

}  // namespace

int xl_topic_open(int list, int kind) {
  // An open list must be closed first. This also holds after a return of 0, which is an open list
  // without entries and not a failure.
  if (g_file || g_idx) return -1;
  char name[IO_FINDNAMELEN];
  if (io_tmpnam(WRITEPATH, name) != 0) return -1;
  snprintf(g_path, sizeof g_path, "%s%s", WRITEPATH, name);
  if (xl_topic_csinal(list, g_path, kind) < 0) {
    // The path is cleared along with the file, so that a later xl_topic_close does not try to
    // remove it again.
    io_remove(g_path);
    g_path[0] = 0;
    return -1;
  }
  g_idx = (int*)io_malloc(sizeof(int) * XL_LISTMAX);
  g_file = g_idx ? io_fopen(g_path, "rb", 0) : nullptr;
  // The line room, 4156 + 8 = 4164 bytes, equals the buffer in xl_topic_data; keep the two in
  // step. A failed allocation or open also ends as -1 here and is undone by xl_topic_close.
  g_count = g_file ? xl_normal_indexeles(g_file, g_idx, XL_TOPICLINELEN + 8) : -1;
  if (g_count < 0) {
    xl_topic_close();
    return -1;
  }
  return g_count;
}

int xl_topic_count() { return g_file ? g_count : 0; }

char* xl_topic_str(int i, char* out, int size) {
  if (!out || size <= 0) return out;
  // Emptied first, so a bad index or a line that cannot be split leaves an empty string rather
  // than old text.
  out[0] = 0;
  topicstru rec;
  if (xl_topic_data(i, &rec) != 0) return out;
  snprintf(out, (size_t)size, " %s", rec.display);
  return out;
}

int xl_topic_data(int i, topicstru* rec) {
  if (!rec || !g_file || i < 0 || i >= g_count) return -1;
  char buf[XL_TOPICLINELEN + 8];
  if (xl_fgetsmunka(g_file, g_idx, i, buf, sizeof buf) != 0) return -1;
  return split(buf, rec) ? 0 : -1;
}

int xl_topic_close() {
  // The stream is closed before the file is removed, because some platforms refuse to delete an
  // open file.
  if (g_file) io_fclose(g_file);
  io_free(g_idx);
  g_file = nullptr;
  g_idx = nullptr;
  g_count = 0;
  if (g_path[0]) io_remove(g_path);
  g_path[0] = 0;
  return 0;
}

int xl_topic_delete(const char* file) {
  if (!file) return -1;
  size_t n = strlen(file);
  const char* dot = strrchr(file, '.');
  const char* sep = strrchr(file, '/');
  const char* bsl = strrchr(file, '\\');
  if (bsl > sep) sep = bsl;
  // The dot must belong to the file name and be followed by something: "/a.b/topic" fails because
  // its dot lies before the last separator, and "topic." because its extension is empty.
  if (!dot || (sep && dot < sep) || dot + 1 >= file + n || n > XL_PATHMAX) return -1;
  std::string s = file, z = file;
  // For "x/t.szk" the dot is at 3, so position 4 is replaced, giving "x/t.szk" and "x/t.zzk". The
  // rest of the name is shared by both files.
  size_t at = (size_t)(dot - file) + 1;
  s[at] = 's';
  z[at] = 'z';
  int removed = 0;
  for (const std::string* p : {&s, &z})
    if (io_stat(p->c_str()) == 0) {
      io_remove(p->c_str());
      // A removal counts once the file is really gone. A missing partner is no error, since one
      // removed file is enough for success.
      if (io_stat(p->c_str()) != 0) removed++;
    }
  return removed ? 0 : -1;
}
