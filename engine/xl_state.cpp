// Document engine: process-wide state and its life cycle: construction,
// start (limits, list table, catalogue records, windows, buffers), end, the
// directory defaults, removal of leftover temporary files, the current
// database and the list-slot operations. Relies on the platform layer, the
// catalogue (xl_catalog.h), the file names (xl_fnames.h), the text cipher
// (xl_cipher.h), the record cache (xl_cache.h), the list swap (xl_open.h)
// and the keyword lists (search/xl_tszo.h).
#include "engine/xl_state.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define XT_ASAN 1
#else
#define XT_ASAN 0
#endif

#include "SearchEngine/IndexReader/IndexFilePool.h"
#include "engine/cipher_keys.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_cache.h"
#include "engine/xl_catalog.h"
#include "engine/xl_comment.h"
#include "engine/xl_cipher.h"
#include "engine/xl_damage.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "search/xl_tszo.h"
#include "search/xl_words34.h"

// ---- Settings ----
int xl_language = 1;
int xl_isdvd = 0;
int xl_prgtype = 100;
int MAX_TIK = 166;
int lowmemo = 0;
int xl_DT = -1;
int xl_MT = -1;

// ---- Directories ----
char CDDRIVE[XL_PATHMAX + 1];
char CDPATH[XL_PATHMAX + 1];
char PROGRAMPATH[XL_PATHMAX + 1];
char WRITEPATH[XL_PATHMAX + 1];
char INIPATH[XL_PATHMAX + 1];
char BITMAP0PATH[XL_PATHMAX + 1];
char BITMAP1PATH[XL_PATHMAX + 1];
char BITMAP3PATH[XL_PATHMAX + 1];
char BITMAP4PATH[XL_PATHMAX + 1];
char DATABASEINI[XL_PATHMAX + 1];

// ---- Limits ----
int XL_ACT_LISTMAX = 64;
int DBASEMAX = 255;
int IPAR = 80;
int ICIM = 50;
int ILBJ = 30;
int ITSZ = 30;
int IXLST = 800;
int ISELE = 800;
int COMMPERTEXTMAX = 256;
int LINESIZE = 255;
int LINECOUNT = 255;
long NUM_JOG = 256000;
long NUM_BYTE = 32000;
long NUM_BITS = 256000;

// ---- Catalogue and list table ----
dbasestru** dbaset = nullptr;
int dbasecount = -1;
liststru** xl_list = nullptr;
long xl_cimmutstamp = -1;
IO_FILE* xl_inclfile[XL_INCL_COUNT];

// ---- Windows and buffers ----
xl_window xl_win_para = {nullptr, -1, 0};
xl_window xl_win_basepara = {nullptr, -1, 0};
xl_window xl_win_cim = {nullptr, -1, 0};
xl_window xl_win_lbj = {nullptr, -1, 0};
xl_window xl_win_baselbj = {nullptr, -1, 0};
xl_window xl_win_tsz = {nullptr, -1, 0};
xl_window xl_win_basetsz = {nullptr, -1, 0};
xl_window xl_win_xlst = {nullptr, -1, 0};
xl_window xl_win_sele = {nullptr, -1, 0};
long xl_cimcache_org = -1;
int xl_cimcache_file = 0;
long xl_cimcache_pos = -1;
long xl_parapos = -1;
long xl_textahead_org = -1;
long xl_linepos = -1;
char* xl_linebuf = nullptr;
char* xl_linerec = nullptr;
int* xl_commlist = nullptr;
char* line_puff = nullptr;
char* search_para = nullptr;
char* sgdpara = nullptr;
char* ret_puff = nullptr;
char* paraclr = nullptr;
// Every writer of paraclr raises it, so that clearing the attributes for
// the next paragraph touches only what the last ones set, not the whole
// buffer. A new buffer is zeroed: nothing is set.
long paraclr_used = 0;
char* para_puff = nullptr;
unsigned char* i_bit = nullptr;
unsigned xl_timeday = 0xFFF2;
unsigned xl_lastchangeday = 0xFFF2;

namespace {

// Marker of this running copy in the write directory: "<pid>.run", held
// under an exclusive lock while the engine is started. Another copy that
// shares the write directory sees the lock and leaves the "$$$" files alone.
// Its descriptor (holding the lock) and its Unix path.
int g_runmark = -1;
char g_runmarkpath[XL_PATHMAX + 64];

xl_window* const kWindows[] = {&xl_win_para, &xl_win_basepara, &xl_win_cim,
                               &xl_win_lbj,  &xl_win_baselbj,  &xl_win_tsz,
                               &xl_win_basetsz, &xl_win_xlst,  &xl_win_sele};

void windows_empty() {
  for (xl_window* w : kWindows) w->org = -1;
  xl_cimcache_org = -1;
  xl_cimcache_pos = -1;
  xl_parapos = -1;
  xl_textahead_org = -1;
  xl_linepos = -1;
}

char** text_buffers[] = {&line_puff, &search_para, &sgdpara, &ret_puff, &paraclr, &para_puff};

// The list records, the catalogue records and the record windows with the
// text buffers are each one block of fresh zero pages (io_pages_alloc), so
// the start pays nothing for the room of sixty-four lists and the text
// buffers that a session mostly never uses; a page is touched when its
// record first is. (calloc would clear what the heap's top held before, as
// the program keeps blocks of this size in the heap.)
liststru* g_list_block = nullptr;
size_t g_list_bytes = 0;
dbasestru* g_dbase_block = nullptr;
size_t g_dbase_bytes = 0;
char* g_buffer_block = nullptr;
size_t g_buffer_bytes = 0;

// Room of one piece of the buffer block, kept aligned, with a guard after
// it that the address sanitizer watches as it would the end of a buffer of
// its own.
const size_t kGuard = 64;
size_t piece(size_t bytes) { return ((bytes + 63) & ~static_cast<size_t>(63)) + kGuard; }

void guard_after(char* piece_start, size_t piece_bytes) {
#if XT_ASAN
  ASAN_POISON_MEMORY_REGION(piece_start + piece_bytes - kGuard, kGuard);
#else
  (void)piece_start;
  (void)piece_bytes;
#endif
}

void unguard(char* block, size_t bytes) {
#if XT_ASAN
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

void free_buffers() {
  for (xl_window* w : kWindows) {
    w->buf = nullptr;
    w->size = 0;
  }
  for (char** b : text_buffers) *b = nullptr;
  if (g_buffer_block) unguard(g_buffer_block, g_buffer_bytes);
  io_pages_free(g_buffer_block, g_buffer_bytes);
  g_buffer_block = nullptr;
  g_buffer_bytes = 0;
  io_free(xl_linebuf);
  xl_linebuf = nullptr;
  io_free(xl_linerec);
  xl_linerec = nullptr;
  io_free(xl_commlist);
  xl_commlist = nullptr;
  io_free(i_bit);
  i_bit = nullptr;
  windows_empty();
}

void free_tables() {
  if (xl_list) {
    for (int k = 0; k < XL_ACT_LISTMAX; k++)
      if (xl_list[k]) io_free(xl_list[k]->topic);
    io_free(xl_list);
    xl_list = nullptr;
  }
  if (dbaset) {
    for (int i = 0; i < DBASEMAX; i++)
      if (dbaset[i]) xl_dbase_freedirs(i);
    io_free(dbaset);
    dbaset = nullptr;
  }
  // The records' owners: the catalogue reorders the pointers, not the block.
  io_pages_free(g_list_block, g_list_bytes);
  g_list_block = nullptr;
  g_list_bytes = 0;
  io_pages_free(g_dbase_block, g_dbase_bytes);
  g_dbase_block = nullptr;
  g_dbase_bytes = 0;
}

size_t window_bytes(int records, int recsize) {
  return piece(static_cast<size_t>(records) * static_cast<size_t>(recsize));
}

// Gives window w its room at *at in the buffer block and moves *at past it.
void place_window(xl_window* w, int records, int recsize, char** at) {
  w->buf = *at;
  w->size = records;
  w->org = -1;
  guard_after(*at, window_bytes(records, recsize));
  *at += window_bytes(records, recsize);
}

// The record windows and the text buffers in one cleared block; false when
// memory runs out.
bool alloc_buffers() {
  struct Window {
    xl_window* w;
    int records, recsize;
  };
  const Window windows[] = {
      {&xl_win_para, IPAR, XL_PARASIZE},     {&xl_win_basepara, IPAR, XL_PARASIZE},
      {&xl_win_cim, ICIM, XL_CIMSIZE},       {&xl_win_lbj, ILBJ, XL_LBJSIZE},
      {&xl_win_baselbj, ILBJ, XL_LBJSIZE},   {&xl_win_tsz, ITSZ, XL_TSZSIZE},
      {&xl_win_basetsz, ITSZ, XL_TSZSIZE},   {&xl_win_xlst, IXLST, XL_XLSTSIZE},
      {&xl_win_sele, ISELE, 1},
  };
  size_t bytes = 0;
  for (const Window& w : windows) bytes += window_bytes(w.records, w.recsize);
  for (size_t k = 0; k < sizeof text_buffers / sizeof *text_buffers; k++) bytes += piece(XL_TEXTBUF);
  g_buffer_block = static_cast<char*>(io_pages_alloc(bytes));
  if (!g_buffer_block) return false;
  g_buffer_bytes = bytes;
  char* at = g_buffer_block;
  for (const Window& w : windows) place_window(w.w, w.records, w.recsize, &at);
  for (char** b : text_buffers) {
    *b = at;
    guard_after(at, piece(XL_TEXTBUF));
    at += piece(XL_TEXTBUF);
  }
  return true;
}

void set_limits(int lowmem) {
  if (lowmem == 1) {
    XL_ACT_LISTMAX = 33;
    DBASEMAX = 18;
    IPAR = ICIM = ILBJ = IXLST = 32;
    ISELE = 128;
    COMMPERTEXTMAX = 128;
    LINESIZE = 132;
    LINECOUNT = 64;
  } else {
    XL_ACT_LISTMAX = 64;
    DBASEMAX = 255;
    IPAR = ICIM = ILBJ = IXLST = ISELE = 2048;
    COMMPERTEXTMAX = 255;
    LINESIZE = 255;
    LINECOUNT = 255;
  }
  ITSZ = 30;
  NUM_JOG = 256000;
  NUM_BYTE = 32000;
  NUM_BITS = 256000;
  if (XL_ACT_LISTMAX > XL_LISTMAX_HARD) XL_ACT_LISTMAX = XL_LISTMAX_HARD;
  if (DBASEMAX > XL_DBASEMAX_HARD) DBASEMAX = XL_DBASEMAX_HARD;
}

void close_includes() {
  for (IO_FILE*& f : xl_inclfile) {
    if (f) io_fclose(f);
    f = nullptr;
  }
}

// Joins dir and name into out (XL_PATHMAX+1 bytes); false when it does not fit.
bool join(char* out, const char* dir, const char* name) {
  int n = snprintf(out, XL_PATHMAX + 1, "%s%s", dir ? dir : "", name ? name : "");
  return n >= 0 && n <= XL_PATHMAX;
}

// Adds the separator to a directory held in XL_PATHMAX+1 bytes when it fits.
void addsep(char* dir) {
  if (strlen(dir) < XL_PATHMAX) io_path(dir);
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void runmark_release() {
  if (g_runmark < 0) return;
  // Removed while still locked: another copy finds it held or gone, never
  // free while this one lives.
  struct stat held, named;
  if (fstat(g_runmark, &held) == 0 && lstat(g_runmarkpath, &named) == 0 && same_file(held, named))
    unlink(g_runmarkpath);
  close(g_runmark);
  g_runmark = -1;
}

// Marks this copy as running in WRITEPATH (idempotent while it lasts). The
// marker is locked from the moment it has its name: a starting copy that
// found it free would take this copy for an ended one. 0 when it is held,
// else why not (an errno value).
int runmark_take() {
  if (g_runmark >= 0) return 0;
  if (WRITEPATH[0] == 0) return ENOENT;
  char dos[XL_PATHMAX + 64];
  int n = snprintf(dos, sizeof dos, "%s%.8u.run", WRITEPATH, static_cast<unsigned>(getpid()));
  if (n < 0 || n >= static_cast<int>(sizeof dos)) return ENAMETOOLONG;
  dosptounix(dos, g_runmarkpath);
  // A marker of this number already there is an ended copy's (the process
  // number came round again): it goes once its lock is free.
  for (int tries = 0; tries < 4; tries++) {
    bool locked = false;
    int fd = io_create_locked(g_runmarkpath, O_RDWR, -1, &locked);
    if (fd >= 0) {
      if (locked) {
        g_runmark = fd;
        return 0;
      }
      unlink(g_runmarkpath);  // no flock here: a marker would protect nothing
      close(fd);
      return ENOLCK;
    }
    if (errno != EEXIST) return errno;
    int old = io_remove_if_ended(g_runmarkpath);
    if (old != IO_HOLDER_ENDED && old != IO_HOLDER_GONE) return EEXIST;
  }
  return EEXIST;
}

// Told once per start: the write directory refuses writing, or this copy's
// work files there are not protected from another copy's start.
bool g_told_unwritable = false;
bool g_told_unprotected = false;
// The last try at the marker found the directory refusing writing.
bool g_unwritable = false;
// The box is kept back (g_tell_held) and one is owed (g_tell_owed).
bool g_tell_held = false;
bool g_tell_owed = false;

bool unwritable(int err) {
  return err == EROFS || err == EACCES || err == EPERM || err == ENOENT || err == ENOTDIR;
}

// Takes the marker; a write directory that refuses writing is named to the
// user once (nothing this copy makes there can then be made).
int runmark_take_or_tell() {
  int err = runmark_take();
  g_unwritable = err != 0 && unwritable(err);
  if (g_unwritable && !g_told_unwritable) {
    g_told_unwritable = true;
    if (g_tell_held)
      g_tell_owed = true;
    else
      xl_writedir_tell();
  }
  return err;
}

// Before a work file is made in the write directory: this copy must be
// seen running by then, or another copy's start removes the file as an
// ended copy's leftover. A marker that could not be made at the start (no
// room then, say) is made now; a copy that still has none says once what
// it risks.
void runmark_guard() {
  if (g_runmark >= 0) return;
  int err = runmark_take_or_tell();
  if (err == 0 || unwritable(err) || g_told_unprotected) return;
  g_told_unprotected = true;
  PLATIO_HIBA(xl_user_text("A program futási jele nem hozható létre a munkakönyvtárban (%s): a program "
                           "egy közben induló másik példánya e példány munkaállományait (*.$$$) régi "
                           "maradéknak veheti és törölheti, és akkor a megnyitott címjegyzékek és "
                           "szövegek hibásak lesznek.",
                           io_utf8_piece(WRITEPATH).c_str())
                  .c_str());
}

// Names in `dir` matching `pattern`, collected before anything is removed
// (only one listing can run at a time). Returns the count kept (at most max).
enum { kNameRoom = 256 };  // a file name (NAME_MAX) and its terminator

int list_names(const char* dir, const char* pattern, char (*names)[kNameRoom], int max) {
  char pat[XL_PATHMAX + 64];
  snprintf(pat, sizeof pat, "%s%s", dir, pattern);
  io_finddata fd = {};
  static char found[IO_NAMELEN];
  int count = 0;
  if (io_findfirst(pat, found, &fd) == 0) {
    do {
      if (count < max) hl_strncpy(names[count++], found, kNameRoom - 1);
    } while (io_findnext(found, &fd) == 0);
  }
  io_findclose(&fd);
  return count;
}

// A marker's name: eight digits and ".run".
bool is_runmark_name(const char* name) {
  if (strlen(name) != 12 || strcmp(name + 8, ".run") != 0) return false;
  for (int k = 0; k < 8; k++)
    if (name[k] < '0' || name[k] > '9') return false;
  return true;
}

// 1 when another running copy holds its marker in WRITEPATH. Markers of
// copies that have ended are removed; one that vanished since the listing
// is a copy that has just ended (nobody is asked about it).
int other_copy_running() {
  enum { kMax = 256 };
  static char names[kMax][kNameRoom];
  int n = list_names(WRITEPATH, "*.run", names, kMax);
  int running = 0;
  const char* own = strrchr(g_runmarkpath, '/');
  own = own ? own + 1 : g_runmarkpath;
  for (int k = 0; k < n; k++) {
    if (g_runmark >= 0 && strcmp(names[k], own) == 0) continue;
    if (!is_runmark_name(names[k])) continue;  // some other file named *.run
    char path[XL_PATHMAX + 1];
    if (!join(path, WRITEPATH, names[k])) continue;
    int state = io_remove_if_ended(path);
    // Held, or cannot tell: assume a live copy, delete nothing.
    if (state == IO_HOLDER_LIVES || state == IO_HOLDER_UNKNOWN) running = 1;
  }
  return running;
}

// Waits for the write directory's file system's clock (counted).
long g_clock_waits = 0;

// The write directory's file-system time now: the marker's time once
// touched. False when it cannot be touched.
bool marker_now(struct timespec* now) {
  struct stat st;
  if (g_runmark < 0 || futimens(g_runmark, nullptr) != 0 || fstat(g_runmark, &st) != 0) return false;
  *now = st.st_mtim;
  return true;
}

long monotonic_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Waits until the file system's clock has moved past `now` (the marker
// touched until its time changes), its new time into *after: one tick of
// that clock at most. Given up after two seconds, the coarsest tick a file
// system keeps: setting the marker's time then does nothing.
bool clock_past(const struct timespec& now, struct timespec* after) {
  g_clock_waits++;
  const long end = monotonic_ms() + 2100;
  do {
    struct timespec ms = {0, 1000000};
    nanosleep(&ms, nullptr);
    if (!marker_now(after)) return false;
    if (after->tv_sec != now.tv_sec || after->tv_nsec != now.tv_nsec) return true;
  } while (monotonic_ms() < end);
  return false;
}

bool older(const struct timespec& t, const struct timespec& than) {
  return t.tv_sec < than.tv_sec || (t.tv_sec == than.tv_sec && t.tv_nsec < than.tv_nsec);
}

void make_file_if_missing(const char* path) {
  if (io_stat(path) == 0) return;
  IO_FILE* f = io_fopen(path, "wb", 0);
  if (f) io_fclose(f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------
int xl_constructor() {
  xl_damaged_reset();
  xl_language = 1;
  xl_isdvd = 0;
  xl_prgtype = 100;
  MAX_TIK = 166;
  lowmemo = 0;
  xl_DT = -1;
  xl_MT = -1;
  char* dirs[] = {CDDRIVE, CDPATH, PROGRAMPATH, WRITEPATH, INIPATH, BITMAP0PATH,
                  BITMAP1PATH, BITMAP3PATH, BITMAP4PATH, DATABASEINI};
  for (char* d : dirs) d[0] = 0;
  XL_ACT_LISTMAX = 64;
  DBASEMAX = 255;
  IPAR = 80;
  ICIM = 50;
  ILBJ = 30;
  ITSZ = 30;
  IXLST = 800;
  ISELE = 800;
  COMMPERTEXTMAX = 256;
  LINESIZE = 255;
  LINECOUNT = 255;
  NUM_JOG = 256000;
  NUM_BYTE = 32000;
  NUM_BITS = 256000;
  dbaset = nullptr;
  xl_list = nullptr;
  dbasecount = -1;
  xl_cimmutstamp = -1;
  for (IO_FILE*& f : xl_inclfile) f = nullptr;
  for (xl_window* w : kWindows) {
    w->buf = nullptr;
    w->size = 0;
  }
  for (char** b : text_buffers) *b = nullptr;
  xl_linebuf = nullptr;
  xl_linerec = nullptr;
  xl_commlist = nullptr;
  i_bit = nullptr;
  windows_empty();
  xl_timeday = 0xFFF2;
  xl_lastchangeday = 0xFFF2;
  return 0;
}

int xl_list_init(int lowmem) {
  if (xl_list || dbaset) xl_end();  // an earlier start that was never ended
  xl_DT = -1;
  xl_MT = -1;
  set_limits(lowmem);

  bool ok = true;
  xl_list = static_cast<liststru**>(io_calloc(XL_ACT_LISTMAX, sizeof(liststru*)));
  ok = xl_list != nullptr;
  if (ok) {
    g_list_bytes = static_cast<size_t>(XL_ACT_LISTMAX) * sizeof(liststru);
    g_list_block = static_cast<liststru*>(io_pages_alloc(g_list_bytes));
    ok = g_list_block != nullptr;
  }
  for (int k = 0; ok && k < XL_ACT_LISTMAX; k++) xl_list[k] = g_list_block + k;
  if (ok) {
    dbaset = static_cast<dbasestru**>(io_calloc(DBASEMAX, sizeof(dbasestru*)));
    g_dbase_bytes = static_cast<size_t>(DBASEMAX) * sizeof(dbasestru);
    g_dbase_block = static_cast<dbasestru*>(io_pages_alloc(g_dbase_bytes));
    ok = dbaset && g_dbase_block;
  }
  for (int i = 0; ok && i < DBASEMAX; i++) {
    dbaset[i] = g_dbase_block + i;
    // Empty until the configuration is read; a record that never meets
    // CLOSEDAT has no closing date (open), not day 0.
    dbaset[i]->no = -1;
    dbaset[i]->closedat = 0xFFF2;
    dbaset[i]->morvela = -1;
    dbaset[i]->type = -1;
  }
  if (ok) {
    i_bit = static_cast<unsigned char*>(io_calloc(1, static_cast<size_t>(NUM_BYTE)));
    ok = i_bit != nullptr;
  }
  if (ok) ok = alloc_buffers();
  if (ok) {
    xl_linebuf = static_cast<char*>(io_calloc(static_cast<size_t>(LINESIZE) * 8, 1));
    xl_linerec = static_cast<char*>(io_calloc(LINECOUNT, XL_LINESIZE));
    xl_commlist = static_cast<int*>(io_calloc(COMMPERTEXTMAX, sizeof(int)));
    ok = xl_linebuf && xl_linerec && xl_commlist;
  }
  paraclr_used = 0;
  if (ok) ok = xl_cache_open(lowmem) == 0;
  if (!ok) {
    free_buffers();
    free_tables();
    return -1;
  }
  lowmemo = lowmem;
  windows_empty();
  return 0;
}

int xl_end() {
  xl_object_close();
  if (xl_list) {
    for (int k = 0; k < XL_ACT_LISTMAX; k++) {
      // A free slot's files were removed when it was closed; a centre list
      // takes its folder of selections with it.
      if (xl_list[k] && xl_list[k]->kind != XL_LIST_FREE) {
        if (xl_list[k]->centerdir[0])
          xl_center_close(k);
        else
          xl_list_close(k);
      }
    }
  }
  xl_MT = -1;
  free_tables();
  free_buffers();
  xl_cache_close();
  TvkIndexFilePool::Clear();
  lumindex3_ForgetKept(nullptr);
  io_unpark_all();
  io_set_workfile_guard(nullptr);
  runmark_release();
  g_told_unwritable = g_told_unprotected = false;
  g_unwritable = g_tell_owed = false;
  return 0;
}

int xl_setlanguage(int language) {
  if (language < 1 || language > 3) return -1;
  xl_language = language;
  return 0;
}

int xl_dbase_path_default(char*) {
  char path[XL_PATHMAX + 1];
  // An empty CDDRIVE means there is no disc: neither a disc-only database
  // nor a disc directory is made up from the current directory.
  bool disc = CDDRIVE[0] != 0;
  bool discini = disc && join(path, CDDRIVE, "database.ini") && io_stat(path) == 0;
  if (disc && !discini && dbaset && dbasecount < DBASEMAX - 1) {
    join(CDPATH, CDDRIVE, "torvtar");
    addsep(CDPATH);
    char dir[XL_PATHMAX + 2];
    join(dir, CDPATH, "torvtar");
    io_path(dir);
    int i = ++dbasecount;
    dbasestru* d = dbaset[i];
    xl_dbase_freedirs(i);
    memset(d, 0, sizeof *d);
    d->no = 0;
    xl_dbase_setdir(&d->cimdir, dir);
    xl_dbase_setdir(&d->datdir, dir);
    xl_dbase_setdir(&d->idxdir, dir);
    xl_dbase_setdir(&d->dicdir, dir);
    d->reference[0] = 0;
    d->referencecount = 1;
    d->link[0] = 0;
    d->linkcount = 1;
    d->cdrom = 1;
    d->closedat = 0xFFF2;
    d->morvela = -1;
    d->type = -1;
  } else if (disc) {
    join(CDPATH, CDDRIVE, "tavorin");
    addsep(CDPATH);
  } else {
    CDPATH[0] = 0;
  }

  if (WRITEPATH[0] == 0) join(WRITEPATH, PROGRAMPATH, "kuka");
  addsep(WRITEPATH);
  if (io_stat(WRITEPATH) != 0) io_mkdir(WRITEPATH);
  if (INIPATH[0] && io_stat(INIPATH) != 0) io_mkdir(INIPATH);
  char unixdir[XL_PATHMAX + 2];
  io_set_writedir(dosptounix(WRITEPATH, unixdir));
  io_set_workfile_guard(runmark_guard);
  // The directory itself first: one that refuses writing is named, and
  // nothing is then tried there whose failure would ask again.
  runmark_take_or_tell();

  if (!g_unwritable && join(path, WRITEPATH, "comment")) {
    if (io_stat(path) != 0) io_mkdir(path);
    char file[XL_PATHMAX + 2];
    hl_strncpy(file, path, XL_PATHMAX);
    io_path(file);
    size_t len = strlen(file);
    if (len + 12 <= XL_PATHMAX) {
      strcpy(file + len, "comment.idx");
      make_file_if_missing(file);
      strcpy(file + len, "comment.dat");
      make_file_if_missing(file);
    }
    xl_comment_recover();  // a save a crash cut short
  }
  // Saves of several files (topics, the topic tree) a kill cut short are
  // finished, and temporary files whose writer is gone removed.
  io_fileset_sweep(io_fileset_journal_for(WRITEPATH).c_str(), false);
  if (INIPATH[0] == 0) hl_strncpy(INIPATH, WRITEPATH, XL_PATHMAX);
  addsep(INIPATH);
  runmark_take_or_tell();
  return 0;
}

long xl_sweep_clock_waits() { return g_clock_waits; }

void xl_writedir_tell_hold(bool hold) {
  g_tell_held = hold;
  if (hold || !g_tell_owed) return;
  g_tell_owed = false;
  xl_writedir_tell();
}

bool xl_writedir_unwritable() { return g_unwritable; }

void xl_writedir_tell() {
  PLATIO_HIBA(xl_user_text("A program munkakönyvtára, %s, nem írható: a címjegyzékek és a szövegek "
                           "megnyitásához szükséges munkaállományok nem hozhatók létre.",
                           io_utf8_piece(WRITEPATH).c_str())
                  .c_str());
}

// The write directory's files a sweep takes for leftovers: every running
// copy's live work files, which carry no mark of their copy, and the
// temporary files of writes into them that a kill cut short.
static const char* const kSwept[] = {"*.$$$", "*.$$$.*"};

// The time of WRITEPATH's file `name`; false when it cannot be read.
static bool swept_time(const char* name, struct timespec* t) {
  char path[XL_PATHMAX + 1], u[XL_PATHMAX + 1];
  struct stat st;
  if (!join(path, WRITEPATH, name) || stat(dosptounix(path, u), &st) != 0) return false;
  *t = st.st_mtim;
  return true;
}

// A centre search's folder of selections: eight digits, the name its
// "NNNNNNNN.$$$" marker reserves beside it.
static bool is_workdir_name(const char* name) {
  if (strlen(name) != 8) return false;
  for (int k = 0; k < 8; k++)
    if (name[k] < '0' || name[k] > '9') return false;
  return true;
}

// What such a folder holds: the saved selections ("*.s*", "*.z*"), the
// names reserved for them ("*.$$$") and the temporary files of their
// writes.
static bool is_workdir_file(const char* name) {
  if (io_is_atomic_tempname(name)) return true;
  if (const char* m = strstr(name, ".$$$")) return m[4] == 0 || m[4] == '.';
  const char* dot = strrchr(name, '.');
  return dot && (dot[1] == 's' || dot[1] == 'z');
}

// The Unix form of WRITEPATH, opened as a directory (-1 when it cannot be).
static int open_writedir() {
  char u[XL_PATHMAX + 2];
  return open(dosptounix(WRITEPATH, u), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The newest time of work folder `name` of directory wfd (its own, `own`)
// and of its work files.
static struct timespec workdir_newest(int wfd, const char* name, struct timespec own) {
  int fd = openat(wfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return own;
  }
  while (dirent* e = readdir(d)) {
    struct stat st;
    if (is_workdir_file(e->d_name) && fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        older(own, st.st_mtim))
      own = st.st_mtim;
  }
  closedir(d);
  return own;
}

// The work folders of WRITEPATH: real directories only, a link of such a
// name is not one, with the newest time of each (times, may be null).
// Returns the count kept (at most max).
static int list_workdirs(char (*names)[kNameRoom], int max, std::vector<struct timespec>* times) {
  int wfd = open_writedir();
  if (wfd < 0) return 0;
  DIR* d = fdopendir(wfd);
  if (!d) {
    close(wfd);
    return 0;
  }
  int count = 0;
  while (dirent* e = readdir(d)) {
    struct stat st;
    if (count >= max || !is_workdir_name(e->d_name)) continue;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
    hl_strncpy(names[count], e->d_name, kNameRoom - 1);
    if (times) times->push_back(workdir_newest(dirfd(d), e->d_name, st.st_mtim));
    count++;
  }
  closedir(d);
  return count;
}

// Removes work folder `name` of WRITEPATH with its files when the folder
// and each file were last written before `since` (decided at each
// removal). Opened without following a link; a link inside goes as a
// link; a folder left holding anything else stays. True when it went.
static bool remove_workdir(const char* name, const struct timespec& since) {
  int wfd = open_writedir();
  if (wfd < 0) return false;
  struct stat st;
  int fd = -1;
  if (fstatat(wfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) && older(st.st_mtim, since))
    fd = openat(wfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    close(wfd);
    return false;
  }
  std::vector<std::string> files;
  while (dirent* e = readdir(d))
    if (is_workdir_file(e->d_name)) files.push_back(e->d_name);
  for (const std::string& f : files) {
    struct stat fs;
    if (fstatat(dirfd(d), f.c_str(), &fs, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if ((S_ISREG(fs.st_mode) || S_ISLNK(fs.st_mode)) && older(fs.st_mtim, since))
      unlinkat(dirfd(d), f.c_str(), 0);
  }
  closedir(d);
  bool gone = unlinkat(wfd, name, AT_REMOVEDIR) == 0;
  close(wfd);
  return gone;
}

// The marker "NNNNNNNN.$$$" of a work folder that is still there: it keeps
// reserving the folder's name.
static bool reserves_workdir(const char* name) {
  size_t n = strlen(name);
  if (n != 12 || strcmp(name + 8, ".$$$") != 0) return false;
  char dir[9];
  memcpy(dir, name, 8);
  dir[8] = 0;
  if (!is_workdir_name(dir)) return false;
  char path[XL_PATHMAX + 1], u[XL_PATHMAX + 1];
  struct stat st;
  return join(path, WRITEPATH, dir) && lstat(dosptounix(path, u), &st) == 0 && S_ISDIR(st.st_mode);
}

int TmpDelete(int) {
  if (WRITEPATH[0] == 0) return 0;
  runmark_take_or_tell();
  enum { kMax = 1024 };
  static char names[kMax][kNameRoom];
  // Beside a running copy nothing is removed: looked at first, so such a
  // start neither touches its marker nor waits. Ended copies' markers go in
  // any case.
  if (other_copy_running()) return 0;
  bool any = list_workdirs(names, 1, nullptr) > 0;
  for (const char* pattern : kSwept) any = any || list_names(WRITEPATH, pattern, names, 1) > 0;
  // A leftover is a file older than `since` while no other copy runs at
  // the second look below: `since` is a file-system time taken before that
  // look, so a file older than it was written before it, by a copy that
  // was running then (a copy holds its marker before it makes any such
  // file) and has ended if its marker is free; a copy that starts after the
  // look makes only files as young as `since` or younger.
  struct timespec since = {0, 0};
  if (!any || !marker_now(&since)) return 0;
  // A file of the marker's own tick cannot be told older: the clock is
  // waited for (one tick) only when there is such a file.
  bool same_tick = false;
  for (const char* pattern : kSwept) {
    int n = list_names(WRITEPATH, pattern, names, kMax);
    struct timespec t;
    for (int k = 0; k < n && !same_tick; k++) same_tick = swept_time(names[k], &t) && !older(t, since);
  }
  std::vector<struct timespec> dirtimes;
  list_workdirs(names, kMax, &dirtimes);
  for (const struct timespec& t : dirtimes) same_tick = same_tick || !older(t, since);
  struct timespec after;
  if (same_tick && clock_past(since, &after)) since = after;
  if (other_copy_running()) return 0;
  // The folders of centre searches first: a marker stays while its folder
  // does, so that no later search is given the name of a folder that is
  // still there.
  int dirs;
  do {
    dirs = list_workdirs(names, kMax, nullptr);
    int removed = 0;
    for (int k = 0; k < dirs; k++) removed += remove_workdir(names[k], since) ? 1 : 0;
    if (removed == 0) break;
  } while (dirs == kMax);
  for (const char* pattern : kSwept) {
    int n;
    do {
      n = list_names(WRITEPATH, pattern, names, kMax);
      int removed = 0;
      for (int k = 0; k < n; k++) {
        char path[XL_PATHMAX + 1];
        struct timespec t;
        // Decided at its removal: a file made or written since is kept.
        if (!swept_time(names[k], &t) || !older(t, since) || !join(path, WRITEPATH, names[k])) continue;
        if (reserves_workdir(names[k])) continue;
        if (io_remove(path) == 0) removed++;
      }
      if (removed == 0) break;
    } while (n == kMax);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Current database
// ---------------------------------------------------------------------------
int xl_object_init(int dbase) {
  if (dbase < 0 || xl_dbase_checkdbasecount(dbase) != 0) return -1;
  close_includes();

  char* (*const namers[XL_INCL_COUNT])(int, char*) = {
      xl_dbase_bhinclname,    xl_dbase_ebhinclname,      xl_dbase_apehinclname,
      xl_dbase_versenyinclname, xl_dbase_abinclname,     xl_dbase_szamvitelinclname,
      xl_dbase_kommentarinclname};
  char name[64];
  char path[XL_PATHMAX + 1];
  for (int k = 0; k < XL_INCL_COUNT; k++) {
    if (!join(path, xl_dbase_datdir(dbase), namers[k](dbase, name))) continue;
    if (io_stat(path) != 0) continue;
    xl_inclfile[k] = io_fopen(path, "rb", 0);
    if (!xl_inclfile[k]) return -1;
  }

  xl_dbase_mutatoname(dbase, name);
  if (join(path, xl_dbase_cimdir(dbase), name) && strlen(path) + 4 <= XL_PATHMAX) {
    strcat(path, ".ptr");
    if (io_stat(path) == 0) xl_tszo_begin(xl_dbase_cimdir(dbase), name);
  }

  if (!join(path, xl_dbase_cimdir(dbase), xl_dbase_cimmutfile(dbase, 1, name))) return -1;
  IO_FILE* f = io_fopen(path, "rb", 0);
  if (!f) return -1;
  long stamp;
  if (xl_dbase_type(dbase) <= 73) {
    stamp = io_filelen(f);
  } else {
    char line[128];
    stamp = -1;
    if (io_fgets(line, 127, f)) {
      char* hash = strchr(line, '#');
      char* end = nullptr;
      if (hash) {
        stamp = strtol(hash + 1, &end, 10);
        if (end == hash + 1) stamp = -1;
      }
    }
    if (stamp < 0) {
      io_fclose(f);
      return -1;
    }
  }

  // Key material: read as stored; a title file too short for it gives
  // empty pieces (that generation of texts then deciphers nothing).
  char piece[2][32];
  for (int k = 0; k < 2; k++) {
    memset(piece[k], 0, sizeof piece[k]);
    unsigned len = static_cast<unsigned>(xlkeys::kTitleKeyPieceLength[k]);
    if (io_fseek(f, xlkeys::kTitleKeyPieceOffset[k], SEEK_SET) != 0 ||
        io_fread(piece[k], 1, len, f) != len)
      memset(piece[k], 0, sizeof piece[k]);
  }
  io_fclose(f);
  xlYc_setkeypieces(piece[0][0] ? piece[0] : nullptr, piece[1][0] ? piece[1] : nullptr);
  xl_cimmutstamp = stamp;
  xl_DT = dbase;
  return 0;
}

int xl_object_close() {
  xl_DT = -1;
  close_includes();
  xl_tszo_end();
  return 0;
}

// ---------------------------------------------------------------------------
// List table
// ---------------------------------------------------------------------------
int xl_list_checkmt(int slot) {
  return (slot >= 0 && slot < XL_ACT_LISTMAX && xl_list && xl_list[slot]) ? 0 : -1;
}

liststru* xl_list_rec(int slot) { return xl_list_checkmt(slot) == 0 ? xl_list[slot] : nullptr; }

int xl_list_freemt() {
  if (!xl_list) return -1;
  for (int k = 0; k < XL_ACT_LISTMAX; k++)
    if (xl_list[k] && xl_list[k]->kind == XL_LIST_FREE) return k;
  return -1;
}

int xl_list_get_dbaseno(int slot) { return xl_list_checkmt(slot) == 0 ? xl_list[slot]->dbase : 0; }
int xl_list_get_mt() { return xl_MT; }
int xl_list_get_listmax() { return XL_ACT_LISTMAX; }

int xl_list_select(int slot) {
  if (slot == xl_MT) return 0;
  if (slot != -1 && xl_list_checkmt(slot) != 0) return -1;
  return xl_list_select2(slot);
}

int xl_list_clearbuffers(int slot) {
  windows_empty();
  if (slot == -1) return 0;
  return xl_cache_del(slot);
}

// The full-text index files kept open between searches of a database whose
// last list has closed: nothing will search them soon, and an index set
// replaced meanwhile would hold its old files' space until then.
static void forget_index_files(int dbase) {
  if (xl_dbase_checkdbasecount(dbase) != 0) return;
  for (int k = 0; k < XL_ACT_LISTMAX; k++)
    if (xl_list[k] && xl_list[k]->kind != XL_LIST_FREE && xl_list[k]->dbase == dbase) return;
  TvkIndexFilePool::Forget(xl_dbase_idxdir(dbase));
  TvkIndexFilePool::Forget(xl_dbase_cimdir(dbase));
  lumindex3_ForgetKept(xl_dbase_idxdir(dbase));
  lumindex3_ForgetKept(xl_dbase_cimdir(dbase));
}

int xl_list_close(int slot) {
  if (xl_list_checkmt(slot) != 0) return -2;
  if (xl_list_select(-1) != 0) {
    xl_list_clearbuffers(-1);
    return -2;
  }
  liststru* l = xl_list[slot];
  for (IO_FILE*& f : l->own) {
    if (f) io_fclose(f);
    f = nullptr;
  }
  // The paths removed here are cleared, so closing the slot again cannot
  // remove a file that a later list got under the same name.
  for (int k = 0; k < XL_SRC_COUNT; k++) {
    bool remove = strstr(l->src[k], "$$$") != nullptr ||
                  (k == XL_SRC_TEXT && l->kind == XL_LIST_TEXTDEL && l->src[k][0]);
    if (remove) {
      io_remove(l->src[k]);
      l->src[k][0] = 0;
    }
  }
  for (int k = 0; k < XL_WORKFILES; k++) {
    if (l->work[k][0] == 0) continue;
    char path[XL_PATHMAX + 1];
    if (join(path, WRITEPATH, l->work[k])) io_remove(path);
    l->work[k][0] = 0;
  }
  xl_cache_del(slot);
  xl_list_clearbuffers(-1);
  l->kind = XL_LIST_FREE;
  forget_index_files(l->dbase);
  return 0;
}

int xl_cimmut_close(int slot) { return xl_list_close(slot); }
int xl_text_close(int slot) { return xl_list_close(slot); }

void xl_center_dropdir(const char* centerdir) {
  if (!centerdir || !centerdir[0]) return;
  enum { kMax = 512 };
  static char names[kMax][kNameRoom];
  const char* patterns[] = {"*.s*", "*.z*"};
  for (const char* p : patterns) {
    int n = list_names(centerdir, p, names, kMax);
    for (int k = 0; k < n; k++) {
      char path[XL_PATHMAX + 1];
      if (join(path, centerdir, names[k])) io_remove(path);
    }
  }
  io_rmdir(centerdir);
  // The name the folder's marker reserved is free again once the folder
  // has gone.
  char dir[XL_PATHMAX + 1], u[XL_PATHMAX + 1];
  hl_strncpy(dir, centerdir, XL_PATHMAX);
  size_t n = strlen(dir);
  while (n > 0 && (dir[n - 1] == '\\' || dir[n - 1] == '/')) dir[--n] = 0;
  struct stat st;
  if (n > 0 && n + 4 <= XL_PATHMAX && lstat(dosptounix(dir, u), &st) != 0 && errno == ENOENT) {
    strcpy(dir + n, ".$$$");
    io_remove(dir);
  }
}

int xl_center_close(int slot) {
  if (xl_list_checkmt(slot) == 0 && xl_list[slot]->centerdir[0]) {
    liststru* l = xl_list[slot];
    xl_center_dropdir(l->centerdir);
    l->centerdir[0] = 0;
  }
  return xl_list_close(slot);
}
