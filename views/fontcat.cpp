// Document views: the font catalogue (see fontcat.h). The cache file format,
// integers in the machine's byte order:
//   60 bytes  "TavoRIN X Window font storage file\n", zero-filled
//   int32 n   elements of the X font path when written
//   n lines   the font path elements, each ended by a line feed
//   28 lists  in pattern order; each up to 50 entries of an int32 height and
//             the XLFD name ended by a line feed; a shorter list ends with
//             the int32 -1 and no name.
// Names are held in one block of 1,400 slots of 120 bytes.
#include "views/fontcat.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "toolkit/conv.h"
#include "toolkit/tkerr.h"

tagFontEntry FixedFonts_Latin1[2][FONTCAT_LIST_MAX + 1];
tagFontEntry FixedFonts_Latin2[2][FONTCAT_LIST_MAX + 1];
tagFontEntry CourierFonts_Latin1[4][FONTCAT_LIST_MAX + 1];
tagFontEntry CourierFonts_Latin2[4][FONTCAT_LIST_MAX + 1];
tagFontEntry HelveticaFonts_Latin1[4][FONTCAT_LIST_MAX + 1];
tagFontEntry HelveticaFonts_Latin2[4][FONTCAT_LIST_MAX + 1];
tagFontEntry TimesFonts_Latin1[4][FONTCAT_LIST_MAX + 1];
tagFontEntry TimesFonts_Latin2[4][FONTCAT_LIST_MAX + 1];
tagFontEntry DefaultFont;

const char* const fontcat_patterns[FONTCAT_LISTS] = {
    "-*-fixed-medium-r-normal-*-*-*-*-*-c-*-iso8859-1",
    "-*-fixed-bold-r-normal-*-*-*-*-*-c-*-iso8859-1",
    "-*-fixed-medium-r-normal-*-*-*-*-*-c-*-iso8859-2",
    "-*-fixed-bold-r-normal-*-*-*-*-*-c-*-iso8859-2",
    "-*-courier-medium-r-normal-*-*-*-*-*-m-*-iso8859-1",
    "-*-courier-bold-r-normal-*-*-*-*-*-m-*-iso8859-1",
    "-*-courier-medium-o-normal-*-*-*-*-*-m-*-iso8859-1",
    "-*-courier-bold-o-normal-*-*-*-*-*-m-*-iso8859-1",
    "-*-courier-medium-r-normal-*-*-*-*-*-m-*-iso8859-2",
    "-*-courier-bold-r-normal-*-*-*-*-*-m-*-iso8859-2",
    "-*-courier-medium-o-normal-*-*-*-*-*-m-*-iso8859-2",
    "-*-courier-bold-o-normal-*-*-*-*-*-m-*-iso8859-2",
    "-*-helvetica-medium-r-normal-*-*-*-*-*-p-*-iso8859-1",
    "-*-helvetica-bold-r-normal-*-*-*-*-*-p-*-iso8859-1",
    "-*-helvetica-medium-o-normal-*-*-*-*-*-p-*-iso8859-1",
    "-*-helvetica-bold-o-normal-*-*-*-*-*-p-*-iso8859-1",
    "-*-helvetica-medium-r-normal-*-*-*-*-*-p-*-iso8859-2",
    "-*-helvetica-bold-r-normal-*-*-*-*-*-p-*-iso8859-2",
    "-*-helvetica-medium-o-normal-*-*-*-*-*-p-*-iso8859-2",
    "-*-helvetica-bold-o-normal-*-*-*-*-*-p-*-iso8859-2",
    "-*-times-medium-r-normal-*-*-*-*-*-p-*-iso8859-1",
    "-*-times-bold-r-normal-*-*-*-*-*-p-*-iso8859-1",
    "-*-times-medium-i-normal-*-*-*-*-*-p-*-iso8859-1",
    "-*-times-bold-i-normal-*-*-*-*-*-p-*-iso8859-1",
    "-*-times*-medium-r-normal-*-*-*-*-*-p-*-iso8859-2",
    "-*-times*-bold-r-normal-*-*-*-*-*-p-*-iso8859-2",
    "-*-times*-medium-i-normal-*-*-*-*-*-p-*-iso8859-2",
    "-*-times*-bold-i-normal-*-*-*-*-*-p-*-iso8859-2",
};

namespace {

const char kHeader[] = "TavoRIN X Window font storage file\n";
const int kHeaderSize = 60;
const int kPathLineMax = 4096;
// Heights beyond this are no screen font: the file is damaged.
const int kHeightMax = 10000;

// The cache's names, one after another: a name takes its own length, not a
// slot, so the start touches a few pages rather than the room of every
// slot. Room for every list full of the longest names.
char g_names[FONTCAT_LISTS * FONTCAT_LIST_MAX * FONTCAT_NAME_SLOT];
char g_fixed_name[96] = "fixed";
std::string g_tmpdir;
std::string g_cache_path;

enum Family { kFixed, kCourier, kHelvetica, kTimes };

tagFontEntry* family_list(Family f, bool latin2, int style) {
  switch (f) {
    case kFixed: return latin2 ? FixedFonts_Latin2[style] : FixedFonts_Latin1[style];
    case kCourier: return latin2 ? CourierFonts_Latin2[style] : CourierFonts_Latin1[style];
    case kHelvetica:
      return latin2 ? HelveticaFonts_Latin2[style] : HelveticaFonts_Latin1[style];
    case kTimes: break;
  }
  return latin2 ? TimesFonts_Latin2[style] : TimesFonts_Latin1[style];
}

void clear_list(tagFontEntry* list) {
  for (int i = 0; i <= FONTCAT_LIST_MAX; i++) list[i] = {nullptr, -1, nullptr};
}

int list_length(const tagFontEntry* list) {
  int n = 0;
  while (n < FONTCAT_LIST_MAX && list[n].height != -1) n++;
  return n;
}

void sort_list(tagFontEntry* list) {
  int n = list_length(list);
  std::stable_sort(list, list + n, [](const tagFontEntry& a, const tagFontEntry& b) {
    return a.height < b.height;
  });
}

// Index of the entry nearest to `wanted` (the taller one on a tie), or -1
// for an empty list.
int nearest(const tagFontEntry* list, int wanted) {
  int n = list_length(list);
  if (n == 0) return -1;
  int i = 0;
  while (i < n && list[i].height <= wanted) i++;
  if (i == n) return n - 1;  // none taller
  if (i == 0) return 0;      // every one taller
  int below = wanted - list[i - 1].height, above = list[i].height - wanted;
  return below < above ? i - 1 : i;
}

// Latin-2 unless Latin-1 is strictly nearer or Latin-2 has none.
tagFontEntry* pick(Family f, int style, int wanted) {
  tagFontEntry* l2 = family_list(f, true, style);
  tagFontEntry* l1 = family_list(f, false, style);
  int i2 = nearest(l2, wanted), i1 = nearest(l1, wanted);
  if (i2 < 0 && i1 < 0) return nullptr;
  if (i2 < 0) return &l1[i1];
  if (i1 < 0) return &l2[i2];
  int d2 = abs(l2[i2].height - wanted), d1 = abs(l1[i1].height - wanted);
  return d1 < d2 ? &l1[i1] : &l2[i2];
}

bool write_all(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= (size_t)n;
  }
  return true;
}

// A buffered writer over a descriptor that remembers the first failure.
struct Out {
  int fd;
  std::string buf;
  bool ok = true;
  void put(const void* data, size_t size) {
    buf.append(static_cast<const char*>(data), size);
    if (buf.size() >= 65536) flush();
  }
  void put_int(int32_t v) { put(&v, sizeof v); }
  void put_line(const char* s) {
    put(s, strlen(s));
    put("\n", 1);
  }
  void flush() {
    if (ok && !buf.empty()) ok = write_all(fd, buf.data(), buf.size());
    buf.clear();
  }
};

// The cache file's bytes, read in one go: reading them a character at a
// time through the stream was most of the start's font set-up.
struct Bytes {
  std::string data;
  size_t at = 0;
  // Reads one line of at most max-1 bytes (line feed included) into out
  // without it; false at the end, on a longer line or a zero byte.
  bool line(char* out, int max) {
    const char* start = data.data() + at;
    const char* end = static_cast<const char*>(memchr(start, '\n', data.size() - at));
    if (!end) return false;
    size_t n = (size_t)(end - start);
    if (max < 2 || n > (size_t)max - 2 || memchr(start, 0, n)) return false;
    memcpy(out, start, n);
    out[n] = 0;
    at += n + 1;
    return true;
  }
  bool int32(int32_t* v) {
    if (data.size() - at < sizeof *v) return false;
    memcpy(v, data.data() + at, sizeof *v);
    at += sizeof *v;
    return true;
  }
  bool bytes(void* out, size_t n) {
    if (data.size() - at < n) return false;
    memcpy(out, data.data() + at, n);
    at += n;
    return true;
  }
};

// Reads at most max bytes of the file at path (more is never read: the
// cache's readers stop within that); false when it cannot be read.
bool read_at_most(const char* path, size_t max, std::string* out) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && (unsigned long long)st.st_size < max)
    max = (size_t)st.st_size + 1;  // the whole file (a byte more should it have grown)
  out->resize(max);
  size_t got = fread(&(*out)[0], 1, max, f);
  bool ok = !ferror(f);
  fclose(f);
  out->resize(got);
  return ok;
}

bool read_lists(Bytes& f) {
  size_t used = 0;
  for (int l = 0; l < FONTCAT_LISTS; l++) {
    tagFontEntry* list = fontcat_list(l);
    for (int e = 0; e < FONTCAT_LIST_MAX; e++) {
      int32_t height;
      if (!f.int32(&height)) return false;
      if (height == -1) break;
      if (height <= 0 || height > kHeightMax) return false;
      char* name = g_names + used;
      if (!f.line(name, FONTCAT_NAME_SLOT) || name[0] == 0) return false;
      used += strlen(name) + 1;
      list[e] = {name, height, nullptr};
    }
    // The server lists them sorted; a hand-edited file may not be.
    sort_list(list);
  }
  return true;
}

}  // namespace

tagFontEntry* fontcat_list(int i) {
  if (i < 0 || i >= FONTCAT_LISTS) return nullptr;
  static tagFontEntry* const lists[FONTCAT_LISTS] = {
      FixedFonts_Latin1[0],     FixedFonts_Latin1[1],     FixedFonts_Latin2[0],
      FixedFonts_Latin2[1],     CourierFonts_Latin1[0],   CourierFonts_Latin1[1],
      CourierFonts_Latin1[2],   CourierFonts_Latin1[3],   CourierFonts_Latin2[0],
      CourierFonts_Latin2[1],   CourierFonts_Latin2[2],   CourierFonts_Latin2[3],
      HelveticaFonts_Latin1[0], HelveticaFonts_Latin1[1], HelveticaFonts_Latin1[2],
      HelveticaFonts_Latin1[3], HelveticaFonts_Latin2[0], HelveticaFonts_Latin2[1],
      HelveticaFonts_Latin2[2], HelveticaFonts_Latin2[3], TimesFonts_Latin1[0],
      TimesFonts_Latin1[1],     TimesFonts_Latin1[2],     TimesFonts_Latin1[3],
      TimesFonts_Latin2[0],     TimesFonts_Latin2[1],     TimesFonts_Latin2[2],
      TimesFonts_Latin2[3],
  };
  return lists[i];
}

void fontcat_clear() {
  for (int l = 0; l < FONTCAT_LISTS; l++) clear_list(fontcat_list(l));
}

namespace {
// Zero-filled lists would read as 50 fonts of height 0: empty them at start.
[[maybe_unused]] const bool g_lists_emptied = (fontcat_clear(), true);
}  // namespace

void fontcat_set_tmpdir(const char* dir) { g_tmpdir = dir ? dir : ""; }

const char* fontcat_cache_path() {
  std::string dir = g_tmpdir;
  if (dir.empty()) {
    const char* t = getenv("TMPDIR");
    dir = t && *t ? t : "/tmp";
  }
  // The directory may come in DOS form; its case is kept.
  for (char& c : dir)
    if (c == '\\') c = '/';
  if (dir.back() != '/') dir += '/';
  g_cache_path = dir + ".fstavorin";
  return g_cache_path.c_str();
}

int fontcat_read_cache(const char* path, char** fontpath, int npath) {
  fontcat_clear();
  // The most a valid cache of npath directories holds.
  size_t most = kHeaderSize + 4 + (size_t)(npath > 0 ? npath : 0) * (kPathLineMax + 2) +
                (size_t)FONTCAT_LISTS * (FONTCAT_LIST_MAX * (4 + FONTCAT_NAME_SLOT) + 4);
  Bytes f;
  if (!read_at_most(path, most, &f.data)) return 0;
  bool ok = false;
  char header[kHeaderSize];
  int32_t n;
  if (f.bytes(header, sizeof header) && f.int32(&n) && n == npath) {
    ok = true;
    static char line[kPathLineMax + 2];
    for (int i = 0; ok && i < n; i++)
      ok = f.line(line, sizeof line) && fontpath[i] && strcmp(line, fontpath[i]) == 0;
    ok = ok && read_lists(f);
  }
  if (!ok) fontcat_clear();
  return ok ? 1 : 0;
}

int fontcat_write_cache(const char* path, char** fontpath, int npath) {
  // The cache's name, "." and six letters or digits (made exclusively), and
  // locked from its creation until it has the cache's name: a start that
  // finds the lock of a left temporary file free knows its writer is gone
  // (fontcat_sweep); one that finds a live writer's never finds it free.
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string tmp;
  int fd = -1;
  bool locked = false;
  for (int tries = 0; tries < 100 && fd < 0; tries++) {
    tmp = std::string(path) + ".";
    for (int k = 0; k < 6; k++) tmp += kLetters[io_random((int)sizeof kLetters - 1)];
    fd = io_create_locked(tmp.c_str(), O_RDWR, 0600, &locked);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return 0;
  int lockfd = locked ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
  Out out;
  out.fd = fd;
  char header[kHeaderSize] = {};
  memcpy(header, kHeader, sizeof kHeader - 1);
  out.put(header, sizeof header);
  out.put_int(npath);
  for (int i = 0; i < npath; i++) out.put_line(fontpath[i] ? fontpath[i] : "");
  for (int l = 0; l < FONTCAT_LISTS; l++) {
    const tagFontEntry* list = fontcat_list(l);
    int n = list_length(list);
    for (int e = 0; e < n; e++) {
      out.put_int(list[e].height);
      out.put_line(list[e].name ? list[e].name : "");
    }
    if (n < FONTCAT_LIST_MAX) out.put_int(-1);
  }
  out.flush();
  bool ok = out.ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(tmp.c_str(), path) == 0;
  if (!ok) unlink(tmp.c_str());
  if (lockfd >= 0) close(lockfd);
  return ok ? 1 : 0;
}

int fontcat_sweep(const char* path) {
  std::string p = path ? path : "";
  size_t slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? "./" : p.substr(0, slash + 1);
  std::string base = p.substr(slash == std::string::npos ? 0 : slash + 1);
  DIR* d = opendir(dir.c_str());
  if (!d) return 0;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    // mkstemp's name: the cache's name, "." and six letters or digits.
    std::string n = e->d_name;
    if (n.size() != base.size() + 7 || n.compare(0, base.size(), base) != 0 || n[base.size()] != '.')
      continue;
    bool letters = true;
    for (size_t k = base.size() + 1; k < n.size(); k++) letters = letters && isalnum((unsigned char)n[k]);
    if (letters) names.push_back(dir + n);
  }
  closedir(d);
  int removed = 0;
  for (const std::string& n : names) removed += io_remove_unlocked(n.c_str());
  return removed;
}

void fontcat_list_server(Display* display) {
  fontcat_clear();
  size_t used = 0;
  for (int l = 0; l < FONTCAT_LISTS; l++) {
    tagFontEntry* list = fontcat_list(l);
    int count = 0;
    XFontStruct* info = nullptr;
    char** names = XListFontsWithInfo(display, fontcat_patterns[l], FONTCAT_LIST_MAX, &count,
                                      &info);
    int kept = 0;
    for (int i = 0; names && i < count && kept < FONTCAT_LIST_MAX; i++) {
      // "-0-" marks a scalable outline; a name the cache file cannot hold
      // back is of no use either.
      if (strstr(names[i], "-0-") || strlen(names[i]) + 2 > FONTCAT_NAME_SLOT) continue;
      int height = info[i].ascent + info[i].descent;
      if (height <= 0 || height > kHeightMax) continue;
      char* slot = g_names + used;
      snprintf(slot, FONTCAT_NAME_SLOT, "%s", names[i]);
      used += strlen(slot) + 1;
      list[kept++] = {slot, height, nullptr};
    }
    if (names) XFreeFontInfo(names, info, count);
    sort_list(list);
  }
}

void InitFontServer(Display* display) {
  DefaultFont = {nullptr, 0, nullptr};
  // The texts are ISO-8859-2: the Latin-2 form of "fixed" where the server
  // has it.
  XFontStruct* fixed = XLoadQueryFont(display, TK_LATIN2_FONT);
  snprintf(g_fixed_name, sizeof g_fixed_name, "%s", fixed ? TK_LATIN2_FONT : "fixed");
  if (!fixed) fixed = XLoadQueryFont(display, "fixed");
  if (fixed) {
    DefaultFont.name = g_fixed_name;
    DefaultFont.height = fixed->ascent + fixed->descent;
    XFreeFont(display, fixed);
  } else {
    warn("Cannot load default 'fixed' font");
  }
  int npath = 0;
  char** fontpath = XGetFontPath(display, &npath);
  const char* path = fontcat_cache_path();
  if (!fontcat_read_cache(path, fontpath, npath)) {
    fontcat_list_server(display);
    fontcat_write_cache(path, fontpath, npath);
  }
  if (fontpath) XFreeFontPath(fontpath);
}

tagFontEntry* SelectFont(const char* family, int size, int zoom, char bold, char italic) {
  char name[256];
  snprintf(name, sizeof name, "%s", family ? family : "");
  for (char* p = name; *p; p++)
    if (*p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
  int wanted = (int)((long)size * zoom / 100);
  Family f = strstr(name, "fixed")       ? kFixed
             : strstr(name, "helvetica") ? kHelvetica
             : strstr(name, "courier")   ? kCourier
                                         : kTimes;
  int style = f == kFixed ? (bold ? 1 : 0) : (bold ? 1 : 0) + (italic ? 2 : 0);
  if (tagFontEntry* e = pick(f, style, wanted)) return e;
  // Fixed falls back to Courier, the others to fixed (no italic there).
  tagFontEntry* e = f == kFixed ? pick(kCourier, bold ? 1 : 0, wanted)
                                : pick(kFixed, bold ? 1 : 0, wanted);
  return e ? e : &DefaultFont;
}

XFontStruct* GetFont(Display* display, tagFontEntry* entry) {
  if (!entry || !entry->name) return nullptr;
  if (entry->font) return entry->font;
  entry->font = XLoadQueryFont(display, entry->name);
  if (!entry->font)
    FatalErr(
        "GetFont: nem letezo font. Kerem torolje le a '.fstavorin' file-t, es inditsa ujra a "
        "programot!");
  return entry->font;
}

void ResetFontServer(Display* display) {
  for (int l = 0; l < FONTCAT_LISTS; l++) {
    tagFontEntry* list = fontcat_list(l);
    for (int e = 0; e < FONTCAT_LIST_MAX; e++) {
      if (list[e].font) XFreeFont(display, list[e].font);
      list[e].font = nullptr;
    }
  }
  if (DefaultFont.font) XFreeFont(display, DefaultFont.font);
  DefaultFont.font = nullptr;
}
