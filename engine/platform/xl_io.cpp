// Document engine, platform layer: paths, file-system operations, directory
// listing, guarded streams with quiet retries and Yes/No questions, temporary
// names, environment references, atomic replacement and the print job.
// Relies on POSIX, xl_mem.h (allocation) and xl_appservices.h (message box).
#include "engine/platform/xl_io.h"

#include <errno.h>
#include <initializer_list>
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_lock.h"
#include "engine/platform/xl_mem.h"

namespace {

// Series of attempts after each Yes, and the bound of the operations that
// the user may otherwise be asked about without end (tell, flush, line read,
// a print byte): a failure without an error number would loop for ever.
const int kSeriesAfterYes = 6;
const int kMaxOpenQuestions = 16;

const char kAgain[] = "Megkisérli újra?";
const char kTmpName[] = "segédállomány";

char convbuf[IO_NAMELEN + 1];
char findpattern[256];
char writedir[IO_NAMELEN] = "/tmp/";
void (*workfile_guard)() = nullptr;

// The guard of the write directory's "$$$" files (io_set_workfile_guard)
// before u (Unix form) is made: the names a start's sweep takes there.
void guard_workfile(const char* u) {
  if (!workfile_guard) return;
  const char* slash = strrchr(u, '/');
  size_t dirlen = slash ? (size_t)(slash - u) + 1 : 0;
  if (dirlen != strlen(writedir) || strncmp(u, writedir, dirlen) != 0) return;
  const char* mark = strstr(u + dirlen, ".$$$");
  if (mark && (mark[4] == 0 || mark[4] == '.')) workfile_guard();
}

// ---- fault injection ----
struct Fault {
  int ops = 0;
  long count = 0;
  int err = 0;
  long attempts[7] = {0, 0, 0, 0, 0, 0, 0};
} fault;

int op_index(int op) {
  int i = 0;
  while (op > 1) {
    op >>= 1;
    i++;
  }
  return i;
}

// Counts one system attempt of op; true when an injected fault takes it.
bool fault_hit(int op, int* err) {
  fault.attempts[op_index(op)]++;
  if (!(fault.ops & op) || fault.count == 0) return false;
  if (fault.count > 0) fault.count--;
  *err = fault.err;
  return true;
}

// ---- retry protocol ----
enum Outcome { kDone, kEnd, kFailed };  // success, end of file (no error), error

// The messages are UTF-8 texts; a piece that is not UTF-8 (a file name of
// an ISO-8859-2 installation, the system's error text in the program's
// ISO-8859-2 locale) is taken as ISO-8859-2, or the whole box would be
// shown byte by byte.
std::string utf8_piece(const char* text) {
  std::string in = text ? text : "", out;
  bool ascii = true, valid = true;
  for (size_t i = 0; valid && i < in.size();) {
    unsigned char c = (unsigned char)in[i];
    if (c < 0x80) {
      i++;
      continue;
    }
    ascii = false;
    size_t more = c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : 0;
    valid = more > 0 && i + more < in.size();
    for (size_t k = 1; valid && k <= more; k++) valid = ((unsigned char)in[i + k] & 0xC0) == 0x80;
    i += more + 1;
  }
  if (ascii || valid) return in;
  iconv_t cd = iconv_open("UTF-8", "ISO-8859-2");
  if (cd == (iconv_t)-1) return in;
  out.resize(in.size() * 3 + 1);
  char* src = &in[0];
  char* dst = &out[0];
  size_t left = in.size(), room = out.size();
  if (iconv(cd, &src, &left, &dst, &room) == (size_t)-1) dst = &out[0];
  iconv_close(cd);
  out.resize((size_t)(dst - &out[0]));
  return out.empty() ? in : out;
}

// Asks the retry question for the file name and error; 0 again, -1 No.
int kerdez(const char* rawname, const char* op, int err) {
  if (err == 0) return 0;
  std::string name_text = utf8_piece(rawname), error_text = utf8_piece(strerror(err));
  const char* name = name_text.c_str();
  char text[IO_NAMELEN + 512];
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      snprintf(text, sizeof text, "%s állomány %s nem található. (errno:%d) %s", name, op, err, kAgain);
      break;
    case EACCES:
      snprintf(text, sizeof text, "%s állomány %s elérés visszautasítva. (errno:%d) %s", name, op, err, kAgain);
      break;
    case EMFILE:
    case ENFILE:
      snprintf(text, sizeof text, "Nincs több szabad állomány kezelészám. (errno:%d) %s", err, kAgain);
      break;
    default:
      snprintf(text, sizeof text, "%s állomány %s lemezprobléma. (errno:%d) %s\n\n(%s)", name, op, err, kAgain,
               error_text.c_str());
      break;
  }
  return PLATIO_RAKERDEZ(text);
}

// Runs attempt() under the protocol: `quiet` attempts, then a question; Yes
// gives a new series. questions < 0: no limit of its own (bounded by
// kMaxOpenQuestions, no failure message). reset() prepares a repeat and may
// refuse it (-1). Only kFailed is repeated: an end of file is an answer.
template <class Attempt, class Reset>
Outcome guarded(const char* name, const char* opword, int quiet, int questions, const char* failmsg,
                Attempt attempt, Reset reset) {
  int series = quiet;
  int asked = 0;
  bool first = true;
  for (;;) {
    int err = 0;
    for (int i = 0; i < series; i++) {
      if (!first && reset() != 0) return kFailed;
      first = false;
      errno = 0;
      Outcome o = attempt();
      if (o != kFailed) return o;
      err = errno;
    }
    int limit = questions < 0 ? kMaxOpenQuestions : questions;
    if (asked >= limit) {
      if (questions >= 0 && failmsg) {
        char text[IO_NAMELEN + 256];
        snprintf(text, sizeof text, failmsg, name);
        PLATIO_HIBA(text);
      }
      return kFailed;
    }
    asked++;
    if (kerdez(name, opword, err) != 0) return kFailed;
    series = kSeriesAfterYes;
  }
}

// Error number of an injected fault for operations that have no end of file.
int fault_errno(int err) { return err == IO_FAULT_EOF ? EIO : err; }

IO_FILE* new_iofile(FILE* stream, const char* name, bool buffered) {
  IO_FILE* f = (IO_FILE*)io_malloc(sizeof(IO_FILE));
  if (!f) return nullptr;
  f->stream = stream;
  hl_strncpy(f->name, name, IO_NAMELEN - 1);
  f->buf = nullptr;
  f->werr = 0;
  f->wrote = 0;
  f->pos = -1;
  f->rw = 1;
  f->known = 0;
  f->dev = 0;
  f->ino = 0;
  f->cloexec = 0;
  f->mem = nullptr;
  if (buffered) {
    f->buf = (char*)io_malloc(IO_BUFSIZE);
    if (!f->buf) {
      io_free(f);
      return nullptr;
    }
    setvbuf(stream, f->buf, _IOFBF, IO_BUFSIZE);
  }
  return f;
}

// Repeat preparation of reads and writes: clear the error, back to the start.
struct Rewind {
  IO_FILE* f;
  long pos;
  int operator()() const {
    clearerr(f->stream);
    if (pos < 0) return -1;
    return fseek(f->stream, pos, SEEK_SET) == 0 ? 0 : -1;
  }
};

int no_reset() { return 0; }

// A stream opened through the retry guard and the fault injection: open()
// makes it (null on failure). Null when the last attempt failed too.
template <class Open>
FILE* guarded_open(const char* u, Open open) {
  FILE* stream = nullptr;
  Outcome o = guarded(
      u, "megnyitásakor", 7, 2, "A %s állomány megnyitása sikertelen!",
      [&]() {
        int err;
        if (fault_hit(IO_OP_OPEN, &err)) {
          errno = fault_errno(err);
          return kFailed;
        }
        stream = open();
        return stream ? kDone : kFailed;
      },
      no_reset);
  return o == kDone ? stream : nullptr;
}

// The stream position without asking the system when it is kept: ftell
// costs an lseek per call on a stream that has not been seeked or has been
// written, and the guarded reads and writes need the position before every
// call for a retry.
long here(IO_FILE* f) { return f->pos >= 0 ? f->pos : ftell(f->stream); }

// Bytes the stream has read from the file and not handed out yet; 0 where
// the C library does not tell.
long read_ahead(FILE* s) {
#if defined(__GLIBC__)
  return s->_IO_read_end > s->_IO_read_ptr ? (long)(s->_IO_read_end - s->_IO_read_ptr) : 0;
#else
  (void)s;
  return 0;
#endif
}

// Keeps the position after an operation from `start` that moved `bytes`
// (or forgets it: done false, start unknown, or append mode).
void keep_pos(IO_FILE* f, long start, bool done, unsigned long bytes) {
  if (f->pos == -2) return;
  f->pos = (done && start >= 0) ? start + (long)bytes : -1;
}
void forget_pos(IO_FILE* f) {
  if (f->pos != -2) f->pos = -1;
}

void join_dir(char* out, size_t size, const char* dir, const char* name) {
  snprintf(out, size, "%s%s", dir ? dir : "", name);
}

// ---- parked handles (io_fpark), oldest first ----
struct Parked {
  IO_FILE* f;
  dev_t dev;  // the file parked: a name that leads elsewhere now is not it
  ino_t ino;
};
enum { kParkMax = 16 };
Parked parked[kParkMax];
int nparked = 0;

// Already flushed when parked: nothing is left to report.
void close_parked(int k) {
  IO_FILE* f = parked[k].f;
  memmove(parked + k, parked + k + 1, (size_t)(nparked - k - 1) * sizeof *parked);
  nparked--;
  fclose(f->stream);
  io_free(f->buf);
  io_free(f);
}

int find_parked(const char* u) {
  for (int k = 0; k < nparked; k++)
    if (strcmp(parked[k].f->name, u) == 0) return k;
  return -1;
}

// The parked handle of the file at Unix path u made ready for mode, or null
// (a handle that cannot serve is closed).
IO_FILE* take_parked(const char* u, const char* mode) {
  int k = nparked ? find_parked(u) : -1;
  if (k < 0) return nullptr;
  IO_FILE* f = parked[k].f;
  struct stat st;
  bool write = mode[0] == 'w' || strchr(mode, '+');
  if (mode[0] == 'a' || (write && !f->rw) || stat(u, &st) != 0 || st.st_dev != parked[k].dev ||
      st.st_ino != parked[k].ino) {
    close_parked(k);
    return nullptr;
  }
  clearerr(f->stream);
  if (fseek(f->stream, 0, SEEK_SET) != 0 ||
      (mode[0] == 'w' && ftruncate(fileno(f->stream), 0) != 0)) {
    close_parked(k);
    return nullptr;
  }
  memmove(parked + k, parked + k + 1, (size_t)(nparked - k - 1) * sizeof *parked);
  nparked--;
  f->pos = 0;
  f->wrote = 0;
  f->werr = 0;
  return f;
}


// ---- memory work files (io_memtmpfopen) ----
// One file, kept under its Unix name until removed; its handles are stdio
// streams over a cookie, so that every stdio call the guarded operations
// make works on it unchanged. Once spilled it lives in the file `fd`, and
// the handles already open go on through it.
struct MemFile {
  char* name;
  char* data;
  size_t len, cap;
  int fd;      // the real file after a spill, else -1
  int refs;    // open handles
  bool gone;   // removed while handles were open: freed with the last one
};
struct MemHandle {
  MemFile* m;
  off64_t pos;
  bool append;
};
long membound = 16L << 20;
size_t memtotal = 0;  // capacity held by all memory files
// Never destroyed: files not removed before the exit go with the process,
// as they would from a write directory the process owns.
std::vector<MemFile*>& memfiles = *new std::vector<MemFile*>;

MemFile* mem_find(const char* u) {
  for (MemFile* m : memfiles)
    if (strcmp(m->name, u) == 0) return m;
  return nullptr;
}

void mem_free(MemFile* m) {
  if (m->fd >= 0) close(m->fd);
  memtotal -= m->cap;
  free(m->data);
  free(m->name);
  delete m;
}

// Takes m out of the registry (the name no longer leads to it).
void mem_unlist(MemFile* m) {
  for (size_t k = 0; k < memfiles.size(); k++)
    if (memfiles[k] == m) {
      memfiles.erase(memfiles.begin() + (long)k);
      break;
    }
  if (m->refs > 0)
    m->gone = true;
  else
    mem_free(m);
}

bool write_all(int fd, const char* p, size_t n, off64_t at) {
  while (n > 0) {
    ssize_t w = pwrite(fd, p, n, at);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    n -= (size_t)w;
    at += w;
  }
  return true;
}

// Moves m into a real file of its name; false (errno set, m unchanged)
// when the file cannot be made or written.
bool mem_spill(MemFile* m) {
  if (m->fd >= 0) return true;
  if (m->gone) return false;
  guard_workfile(m->name);
  int fd = open(m->name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (!write_all(fd, m->data, m->len, 0)) {
    int err = errno;
    close(fd);
    unlink(m->name);
    errno = err;
    return false;
  }
  m->fd = fd;
  memtotal -= m->cap;
  free(m->data);
  m->data = nullptr;
  m->len = m->cap = 0;
  return true;
}

ssize_t mem_read(void* c, char* buf, size_t n) {
  MemHandle* h = (MemHandle*)c;
  MemFile* m = h->m;
  if (m->fd >= 0) {
    ssize_t r;
    do r = pread(m->fd, buf, n, h->pos);
    while (r < 0 && errno == EINTR);
    if (r > 0) h->pos += r;
    return r;
  }
  if (h->pos >= (off64_t)m->len) return 0;
  size_t k = m->len - (size_t)h->pos;
  if (k > n) k = n;
  memcpy(buf, m->data + h->pos, k);
  h->pos += (off64_t)k;
  return (ssize_t)k;
}

// stdio's cookie write reports a failure as 0 bytes, errno telling why.
ssize_t mem_write(void* c, const char* buf, size_t n) {
  MemHandle* h = (MemHandle*)c;
  MemFile* m = h->m;
  if (h->append) {
    struct stat st;
    h->pos = m->fd < 0 ? (off64_t)m->len : fstat(m->fd, &st) == 0 ? st.st_size : h->pos;
  }
  size_t end = (size_t)h->pos + n;
  if (m->fd < 0 && end > m->cap) {
    // A first write of a whole text takes its size at once; later growth
    // doubles, so that many small writes copy each byte a bounded number
    // of times.
    size_t cap = m->cap ? m->cap : end > 4096 ? (end + 4095) & ~(size_t)4095 : 4096;
    while (cap < end) cap *= 2;
    if (cap > (size_t)membound) cap = end;
    if ((long)end > membound || memtotal - m->cap + cap > 4 * (size_t)membound) {
      if (!mem_spill(m)) return 0;
    } else {
      char* p = (char*)realloc(m->data, cap);
      if (!p) {
        errno = ENOMEM;
        return 0;
      }
      memtotal += cap - m->cap;
      m->data = p;
      m->cap = cap;
    }
  }
  if (m->fd >= 0) {
    if (!write_all(m->fd, buf, n, h->pos)) return 0;
  } else {
    if ((size_t)h->pos > m->len) memset(m->data + m->len, 0, (size_t)h->pos - m->len);
    memcpy(m->data + h->pos, buf, n);
    if (end > m->len) m->len = end;
  }
  h->pos += (off64_t)n;
  return (ssize_t)n;
}

int mem_seek(void* c, off64_t* off, int whence) {
  MemHandle* h = (MemHandle*)c;
  off64_t base = h->pos;
  if (whence == SEEK_SET) {
    base = 0;
  } else if (whence == SEEK_END) {
    struct stat st;
    if (h->m->fd < 0)
      base = (off64_t)h->m->len;
    else if (fstat(h->m->fd, &st) == 0)
      base = st.st_size;
    else
      return -1;
  }
  if (base + *off < 0) {
    errno = EINVAL;
    return -1;
  }
  h->pos = base + *off;
  *off = h->pos;
  return 0;
}

int mem_close(void* c) {
  MemHandle* h = (MemHandle*)c;
  MemFile* m = h->m;
  delete h;
  if (--m->refs == 0 && m->gone) mem_free(m);
  return 0;
}

// A new stdio stream on m for mode (emptied for "w" modes), or null.
FILE* mem_open(MemFile* m, const char* mode, MemHandle** out) {
  bool plus = strchr(mode, '+') != nullptr;
  const char* cmode = mode[0] == 'r' ? (plus ? "r+" : "r") : mode[0] == 'a' ? (plus ? "a+" : "a")
                                                                           : (plus ? "w+" : "w");
  if (mode[0] == 'w') {
    if (m->fd >= 0 ? ftruncate(m->fd, 0) != 0 : false) return nullptr;
    m->len = 0;
  }
  MemHandle* h = new MemHandle{m, 0, mode[0] == 'a'};
  FILE* s = fopencookie(h, cmode, cookie_io_functions_t{mem_read, mem_write, mem_seek, mem_close});
  if (!s) {
    delete h;
    return nullptr;
  }
  m->refs++;
  *out = h;
  return s;
}

// A handle on memory file m (Unix name u) for mode; null on failure. An
// open by name goes through the fault injection like a file's (guard).
IO_FILE* mem_fopen(MemFile* m, const char* u, const char* mode, bool guard = true) {
  MemHandle* h = nullptr;
  FILE* stream = guard ? guarded_open(u, [&]() { return mem_open(m, mode, &h); })
                       : mem_open(m, mode, &h);
  if (!stream) return nullptr;
  IO_FILE* f = new_iofile(stream, u, true);
  if (!f) {
    fclose(stream);
    return nullptr;
  }
  f->mem = h;
  f->pos = mode[0] == 'a' ? -2 : 0;
  f->rw = mode[0] != 'r' || strchr(mode, '+') != nullptr;
  return f;
}

// A real file now stands under Unix name u (renamed over it): a memory
// file of that name is no longer reached by it.
void mem_replaced(const char* u) {
  // Handles still open keep the old content, as they keep a replaced file.
  if (MemFile* m = memfiles.empty() ? nullptr : mem_find(u)) mem_unlist(m);
}

}  // namespace

// ---------------------------------------------------------------- paths

char* dosptounix(const char* path, char* out) {
  char* dst = out ? out : convbuf;
  if (!path) path = "";
  size_t i = 0;
  if (path[0] && path[1] == ':') path += 2;
  for (; path[i] && i < IO_NAMELEN; i++) dst[i] = path[i] == '\\' ? '/' : path[i];
  dst[i] = 0;
  return dst;
}

char* io_path(char* path) {
  if (!path) return path;
  size_t n = strlen(path);
  if (n == 0) return path;
  char last = path[n - 1];
  if (last != ':' && last != '\\' && last != '/') {
    path[n] = '\\';
    path[n + 1] = 0;
  }
  return path;
}

int io_fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
  if (!path) path = "";
  if (drive) drive[0] = 0;
  const char* s1 = strrchr(path, '/');
  const char* s2 = strrchr(path, '\\');
  const char* sep = s1 > s2 ? s1 : s2;
  const char* rest = sep ? sep + 1 : path;
  if (dir) {
    size_t n = (size_t)(rest - path);
    if (n > IO_NAMELEN - 1) n = IO_NAMELEN - 1;
    memcpy(dir, path, n);
    dir[n] = 0;
  }
  const char* dot = strrchr(rest, '.');
  size_t namelen = dot ? (size_t)(dot - rest) : strlen(rest);
  if (name) {
    if (namelen > 254) namelen = 254;
    memcpy(name, rest, namelen);
    name[namelen] = 0;
  }
  if (ext) {
    if (dot)
      hl_strncpy(ext, dot, 254);
    else
      ext[0] = 0;
  }
  return 0;
}

void io_fnmerge(char* out, const char* drive, const char* dir, const char* name, const char* ext) {
  out[0] = 0;
  if (dir) strcat(out, dir);
  if (name) strcat(out, name);
  if (ext) strcat(out, ext);
}

char* hl_strncpy(char* dst, const char* src, unsigned n) {
  unsigned i = 0;
  if (src)
    for (; i < n && src[i]; i++) dst[i] = src[i];
  dst[i] = 0;
  dst[n] = 0;
  return dst;
}

char* io_envpath(char* path, int size) {
  if (!path || size <= 0) return path;
  static char src[IO_NAMELEN + 1];
  hl_strncpy(src, path, IO_NAMELEN);
  int o = 0;
  const int lim = size - 1;
  for (const char* p = src; *p && o < lim;) {
    if (*p != '$') {
      path[o++] = *p++;
      continue;
    }
    const char* start = p + 1;
    const char* end = strchr(start, '$');
    size_t len = end ? (size_t)(end - start) : strlen(start);
    char var[IO_NAMELEN + 1];
    memcpy(var, start, len);
    var[len] = 0;
    const char* value = len ? getenv(var) : nullptr;
    for (; value && *value && o < lim; value++) path[o++] = *value;
    p = end ? end + 1 : start + len;
  }
  path[o] = 0;
  return path;
}

// ---------------------------------------------------- file-system operations

int io_stat(const char* path) {
  if (!path) return -1;
  char u[IO_NAMELEN + 1];
  struct stat st;
  dosptounix(path, u);
  if (!memfiles.empty() && mem_find(u)) return 0;
  return stat(u, &st) == 0 ? 0 : -1;
}

long io_filesize(const char* path) {
  if (!path) return -1;
  char u[IO_NAMELEN + 1];
  struct stat st;
  dosptounix(path, u);
  if (MemFile* m = memfiles.empty() ? nullptr : mem_find(u)) {
    if (m->fd < 0) return (long)m->len;
    return fstat(m->fd, &st) == 0 ? (long)st.st_size : -1;
  }
  if (stat(u, &st) != 0) return -1;
  return (long)st.st_size;
}

int io_mkdir(const char* path) {
  if (!path) return -1;
  char u[IO_NAMELEN + 1];
  dosptounix(path, u);
  size_t n = strlen(u);
  while (n > 0 && u[n - 1] == '/') u[--n] = 0;
  return mkdir(u, 0777) == 0 ? 0 : -1;
}

void io_rmdir(const char* path) {
  if (!path) return;
  char u[IO_NAMELEN + 1];
  rmdir(dosptounix(path, u));
}

int io_remove(const char* path) {
  if (!path) return -1;
  char u[IO_NAMELEN + 1];
  struct stat st;
  dosptounix(path, u);
  if (MemFile* m = memfiles.empty() ? nullptr : mem_find(u)) {
    int r = m->fd >= 0 ? unlink(u) : 0;
    mem_unlist(m);
    return r == 0 ? 0 : -1;
  }
  if (stat(u, &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) return 0;
  for (int k; nparked && (k = find_parked(u)) >= 0;) close_parked(k);
  return unlink(u) == 0 ? 0 : -1;
}

int io_rename(const char* from, const char* to) {
  if (!from || !to) return -1;
  char a[IO_NAMELEN + 1], b[IO_NAMELEN + 1];
  dosptounix(from, a);
  dosptounix(to, b);
  if (memfiles.empty()) return rename(a, b) == 0 ? 0 : -1;
  if (strcmp(a, b) == 0) return mem_find(a) || rename(a, b) == 0 ? 0 : -1;
  MemFile* m = mem_find(a);
  if (m && m->fd < 0) {
    // The target, whatever it was, is replaced as a rename replaces it.
    struct stat st;
    if (stat(b, &st) == 0 && (!S_ISREG(st.st_mode) || unlink(b) != 0)) return -1;
    char* name = strdup(b);
    if (!name) return -1;
    if (MemFile* old = mem_find(b)) mem_unlist(old);
    free(m->name);
    m->name = name;
    return 0;
  }
  if (rename(a, b) != 0) return -1;
  if (MemFile* old = mem_find(b)) mem_unlist(old);
  if (m) {
    char* name = strdup(b);
    if (name) {
      free(m->name);
      m->name = name;
    } else {
      mem_unlist(m);
    }
  }
  return 0;
}

int io_filecopy(const char* from, const char* to) {
  if (!from || !to) return -1;
  char ufrom[IO_NAMELEN + 1], uto[IO_NAMELEN + 1];
  dosptounix(from, ufrom);
  dosptounix(to, uto);
  struct stat s1, s2;
  MemFile* m = memfiles.empty() ? nullptr : mem_find(ufrom);
  if ((m && m == mem_find(uto)) ||
      (stat(ufrom, &s1) == 0 && stat(uto, &s2) == 0 && s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino)) {
    // Opening the target with "w" would empty the source itself.
    char text[IO_NAMELEN + 64];
    snprintf(text, sizeof text, "A %s állomány másolása sikertelen!", ufrom);
    PLATIO_HIBA(text);
    return -1;
  }
  bool ok = false;
  IO_FILE* in = io_fopen(from, "r", 0);
  IO_FILE* out = in ? io_fopen(to, "w", 0) : nullptr;
  if (in && out) {
    long len = io_filelen(in);
    ok = len >= 0;
    char* piece = ok ? (char*)io_malloc(8192) : nullptr;
    ok = ok && piece;
    while (ok && len > 0) {
      unsigned n = len > 8192 ? 8192u : (unsigned)len;
      if (io_fread(piece, 1, n, in) != n || io_fwrite(piece, 1, n, out) != n) ok = false;
      len -= n;
    }
    io_free(piece);
  }
  if (in) io_fclose(in);
  if (out && io_fclose(out) != 0) ok = false;
  if (!ok) {
    if (out) unlink(uto);
    char text[IO_NAMELEN + 64];
    snprintf(text, sizeof text, "A %s állomány másolása sikertelen!", ufrom);
    PLATIO_HIBA(text);
    return -1;
  }
  return 0;
}

namespace {

// Creates (exclusively, empty) a new file dir + "%.4u%.4u." + ext through
// create(Unix path), false when the name is taken; its bare name to name
// when given and its Unix path to u. False after 10,000 taken candidates.
// A name a memory work file has is taken as well: a file made under it
// would be hidden behind the memory file. A file made on disk (ondisk) is
// guarded first (guard_workfile); a memory one when it spills.
template <class Create>
bool unique_create(const char* dir, char* name, const char* ext, char* u, bool ondisk, Create create) {
  if (!ext) ext = "";
  for (int tries = 0; tries < 10000; tries++) {
    char bare[300];
    snprintf(bare, sizeof bare, "%.4u%.4u.%.200s", (unsigned)io_random(10000), (unsigned)io_random(10000), ext);
    char full[IO_NAMELEN + 301];
    join_dir(full, sizeof full, dir, bare);
    dosptounix(full, u);
    if (!memfiles.empty() && mem_find(u)) continue;
    if (ondisk && tries == 0) guard_workfile(u);
    if (create(u)) {
      if (name) strcpy(name, bare);
      return true;
    }
  }
  return false;
}

}  // namespace

// Both create exclusively: a name another running copy takes at the same
// moment counts as taken instead of being shared; neither descriptor is
// handed to child processes. The "w" of io_tmpfopen empties nothing: the
// system does not truncate a file the same call created.
IO_FILE* io_tmpfopen(const char* dir, char* name) {
  char u[IO_NAMELEN + 301];
  FILE* stream = nullptr;
  if (!unique_create(dir, name, "$$$", u, true,
                     [&](const char* path) { return (stream = fopen(path, "w+bxe")) != nullptr; }))
    return nullptr;
  IO_FILE* f = new_iofile(stream, u, true);
  if (!f) {
    fclose(stream);
    unlink(u);
    return nullptr;
  }
  f->pos = 0;
  f->cloexec = 1;
  return f;
}

// The name is free when neither a memory file nor anything on disk has it:
// a real file taken later by another process under the same name makes a
// spill fail (the write fails and is reported), never mixes the two.
IO_FILE* io_memtmpfopen(const char* dir, char* name) {
  if (membound <= 0) return io_tmpfopen(dir, name);
  char u[IO_NAMELEN + 301];
  MemFile* m = nullptr;
  if (!unique_create(dir, name, "$$$", u, false, [&](const char* path) {
        struct stat st;
        if (lstat(path, &st) == 0 || errno != ENOENT) return false;
        char* copy = strdup(path);
        if (!copy) return false;
        m = new MemFile{copy, nullptr, 0, 0, -1, 0, false};
        memfiles.push_back(m);
        return true;
      }))
    return nullptr;
  IO_FILE* f = mem_fopen(m, u, "w+", false);
  if (!f) mem_unlist(m);
  return f;
}

long io_set_membound(long bytes) {
  long old = membound;
  membound = bytes < 0 ? 0 : bytes;
  return old;
}

int io_memfile_state(const char* path) {
  char u[IO_NAMELEN + 1];
  MemFile* m = path ? mem_find(dosptounix(path, u)) : nullptr;
  return !m ? 0 : m->fd < 0 ? 1 : 2;
}

int io_memfile_count() { return (int)memfiles.size(); }

int io_uniquenam(const char* dir, char* name, const char* ext) {
  char u[IO_NAMELEN + 301];
  int fd = -1;
  if (!unique_create(dir, name, ext, u, true, [&](const char* path) {
        return (fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) >= 0;
      }))
    return -1;
  close(fd);
  return 0;
}

int io_tmpnam(const char* dir, char* name) { return io_uniquenam(dir, name, "$$$"); }

int io_getdate(io_date* d) {
  if (!d) return -1;
  time_t now = time(nullptr);
  struct tm tm;
  if (now == (time_t)-1 || !localtime_r(&now, &tm)) return -1;
  d->year = tm.tm_year + 1900;
  d->month = tm.tm_mon + 1;
  d->day = tm.tm_mday;
  return 0;
}

int io_random(int n) {
  static bool seeded = false;
  if (!seeded) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    srand((unsigned)ts.tv_sec ^ (unsigned)ts.tv_nsec ^ ((unsigned)getpid() << 16));
    seeded = true;
  }
  if (n <= 0) return 0;
  return rand() % n;
}

// ------------------------------------------------------- directory listing

int io_wildmatch(const char* pattern, const char* name) {
  // Greedy with one back-track point: the last '*' seen retries one name
  // character further on each mismatch.
  const char* p = pattern;
  const char* n = name;
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '*') {
      star = ++p;
      resume = n;
      if (!*p) return 1;
    } else if (*p && (*p == '?' || *p == *n)) {
      p++;
      n++;
    } else if (star) {
      p = star;
      n = ++resume;
    } else {
      return 0;
    }
  }
  while (*p == '*') p++;
  return *p == 0;
}

int io_findfirst(const char* pattern, char* found, io_finddata* find) {
  if (!find) return -1;
  find->dir = nullptr;
  if (!pattern) return -1;
  char u[IO_NAMELEN + 1];
  dosptounix(pattern, u);
  char* slash = strrchr(u, '/');
  const char* dir = ".";
  const char* file = u;
  if (slash) {
    *slash = 0;
    dir = slash == u ? "/" : u;
    file = slash + 1;
  }
  // A cut pattern would match names the whole one does not (and the
  // clean-up deletes what matches): no name is that long anyway.
  if (strlen(file) > sizeof findpattern - 1) return -1;
  strcpy(findpattern, file);
  find->dir = opendir(dir);
  if (!find->dir) return -1;
  // Callers close only a listing that found something.
  int r = io_findnext(found, find);
  if (r != 0) io_findclose(find);
  return r;
}

int io_findnext(char* found, io_finddata* find) {
  if (!find || !find->dir) return -1;
  while (struct dirent* e = readdir(find->dir)) {
    if (io_wildmatch(findpattern, e->d_name)) {
      // The whole name: work-file clean-up deletes by it.
      if (found) hl_strncpy(found, e->d_name, IO_FINDNAMELEN - 1);
      return 0;
    }
  }
  return -1;
}

void io_findclose(io_finddata* find) {
  if (find && find->dir) {
    closedir(find->dir);
    find->dir = nullptr;
  }
}

// ----------------------------------------------------------------- streams

IO_FILE* io_fopen(const char* path, const char* mode, unsigned) {
  if (!path || !mode) return nullptr;
  char u[IO_NAMELEN + 1];
  dosptounix(path, u);
  if (!memfiles.empty())
    if (MemFile* m = mem_find(u)) return mem_fopen(m, u, mode);
  if (IO_FILE* kept = take_parked(u, mode)) return kept;
  FILE* stream = guarded_open(u, [&]() { return fopen(u, mode); });
  if (!stream) return nullptr;
  IO_FILE* f = new_iofile(stream, u, true);
  if (!f) {
    fclose(stream);
    return nullptr;
  }
  // Appended writes land at the end wherever the stream stood.
  if (strchr(mode, 'a')) f->pos = -2;
  f->rw = mode[0] != 'r' || strchr(mode, '+') != nullptr;
  return f;
}

IO_FILE* io_fopen_existing(const char* path, const char* mode) {
  if (!path || !path[0] || !mode) return nullptr;
  char u[IO_NAMELEN + 1];
  dosptounix(path, u);
  if (!memfiles.empty())
    if (MemFile* m = mem_find(u)) return mem_fopen(m, u, mode);
  if (IO_FILE* kept = take_parked(u, mode)) return kept;
  struct stat st;
  if (stat(u, &st) != 0) return nullptr;
  return io_fopen(path, mode, 0);
}

int io_fclose(IO_FILE* f) {
  if (!f) return -1;
  int r = io_fflush(f);
  if (f->werr) r = -1;
  // Never retried: after fclose the stream is gone whatever it returned.
  if (fclose(f->stream) != 0) r = -1;
  io_free(f->buf);
  io_free(f);
  return r;
}

int io_fpark(IO_FILE* f) {
  if (!f) return -1;
  struct stat st;
  // Anonymous and appending handles are never opened by name again; a
  // memory file is opened again without a call to the system anyway.
  if (!f->buf || f->pos == -2 || f->mem) return io_fclose(f);
  if (io_fflush(f) != 0 || f->werr || (!f->known && fstat(fileno(f->stream), &st) != 0)) {
    fclose(f->stream);
    io_free(f->buf);
    io_free(f);
    return -1;
  }
  // A descriptor always names the file it was opened on.
  if (!f->known) {
    f->known = 1;
    f->dev = st.st_dev;
    f->ino = st.st_ino;
  }
  // Kept open longer than the caller asked: not handed to child processes.
  if (!f->cloexec) fcntl(fileno(f->stream), F_SETFD, FD_CLOEXEC);
  f->cloexec = 1;
  if (nparked == kParkMax) close_parked(0);
  parked[nparked++] = Parked{f, f->dev, f->ino};
  return 0;
}

void io_unpark_all() {
  while (nparked) close_parked(nparked - 1);
}

int io_parked_count() { return nparked; }

unsigned io_fread(void* buf, unsigned size, unsigned n, IO_FILE* f) {
  if (!f || !buf) return 0;
  if (size == 0 || n == 0) return 0;
  unsigned got = 0;
  Rewind rewind{f, here(f)};
  Outcome o = guarded(
      f->name, "olvasásakor", 7, 2, "A %s állomány olvasása sikertelen!",
      [&]() {
        int err;
        got = 0;
        if (fault_hit(IO_OP_READ, &err)) {
          if (err == IO_FAULT_EOF) return kEnd;
          errno = err;
          return kFailed;
        }
        got = (unsigned)fread(buf, size, n, f->stream);
        if (got == n) return kDone;
        return ferror(f->stream) ? kFailed : kEnd;
      },
      rewind);
  // At an end of file a part of an item may have been read: unknown.
  keep_pos(f, rewind.pos, o == kDone, (unsigned long)size * n);
  return o == kFailed ? 0 : got;
}

unsigned io_fwrite(const void* buf, unsigned size, unsigned n, IO_FILE* f) {
  if (!f || !buf) return 0;
  if (size == 0 || n == 0) return 0;
  f->wrote = 1;
  unsigned put = 0;
  Rewind rewind{f, here(f)};
  Outcome o = guarded(
      f->name, "irasakor", 2, 2, "A %s állomány írása sikertelen!",
      [&]() {
        int err;
        put = 0;
        if (fault_hit(IO_OP_WRITE, &err)) {
          errno = fault_errno(err);
          return kFailed;
        }
        put = (unsigned)fwrite(buf, size, n, f->stream);
        if (!ferror(f->stream) || put == n) return kDone;
        // The C library drops its buffer with the failed write: a repeat that
        // succeeds cannot bring back what was in it.
        f->werr = 1;
        return kFailed;
      },
      rewind);
  keep_pos(f, rewind.pos, o == kDone && put == n, (unsigned long)size * n);
  if (o == kFailed) {
    f->werr = 1;
    return 0;
  }
  return put;
}

int io_fseek(IO_FILE* f, long offset, int whence) {
  if (!f) return -1;
  // The record readers seek before every read: spare the system call.
  // Not at the end of the file: a seek there also clears the end indicator.
  // Not after a write: a read may follow a write only through a real seek.
  if (whence == SEEK_SET && !f->wrote && !ferror(f->stream) && !feof(f->stream)) {
    if (here(f) == offset) return 0;
    // A short step forward within what the stream has read ahead: the C
    // library's seek keeps its buffer there but still asks the system for
    // the position, once for every paragraph a text's reader fetches.
    if (f->pos >= 0 && offset > f->pos && offset - f->pos <= read_ahead(f->stream)) {
      char skipped[IO_BUFSIZE];
      const size_t step = (size_t)(offset - f->pos);
      if (step <= sizeof skipped && fread(skipped, 1, step, f->stream) == step) {
        f->pos = offset;
        return 0;
      }
      clearerr(f->stream);  // cannot happen with the bytes at hand; the real seek decides
    }
  }
  f->wrote = 0;
  forget_pos(f);
  Outcome o = guarded(
      f->name, "pozicionálásakor", 7, 2, "A %s állomány pozicionálása sikertelen!",
      [&]() {
        int err;
        if (fault_hit(IO_OP_SEEK, &err)) {
          errno = fault_errno(err);
          return kFailed;
        }
        return fseek(f->stream, offset, whence) == 0 ? kDone : kFailed;
      },
      no_reset);
  if (whence == SEEK_SET) keep_pos(f, offset, o == kDone, 0);
  return o == kDone ? 0 : -1;
}

long io_ftell(IO_FILE* f) {
  if (!f) return -1;
  long pos = -1;
  Outcome o = guarded(
      f->name, "pozicionálásakor", 7, -1, nullptr,
      [&]() {
        int err;
        if (fault_hit(IO_OP_TELL, &err)) {
          errno = fault_errno(err);
          return kFailed;
        }
        pos = ftell(f->stream);
        return pos >= 0 ? kDone : kFailed;
      },
      no_reset);
  keep_pos(f, pos, o == kDone, 0);
  return o == kDone ? pos : -1;
}

int io_fflush(IO_FILE* f) {
  if (!f) return -1;
  Outcome o = guarded(
      f->name, "pozicionálásakor", 7, -1, nullptr,
      [&]() {
        int err;
        if (fault_hit(IO_OP_FLUSH, &err)) {
          errno = fault_errno(err);
          return kFailed;
        }
        if (fflush(f->stream) == 0) return kDone;
        // The C library has dropped the buffer: a second fflush would report
        // success with the data lost, so a real failure is final.
        f->werr = 1;
        return kEnd;
      },
      no_reset);
  if (o != kDone) return -1;
  f->wrote = 0;
  return 0;
}

char* io_fgets(char* buf, int size, IO_FILE* f) {
  if (!f || !buf || size <= 0) return nullptr;
  char* r = nullptr;
  Rewind rewind{f, here(f)};
  forget_pos(f);
  Outcome o = guarded(
      f->name, "olvasásakor", 7, -1, nullptr,
      [&]() {
        int err;
        if (fault_hit(IO_OP_GETS, &err)) {
          if (err == IO_FAULT_EOF) return kEnd;
          errno = err;
          return kFailed;
        }
        r = fgets(buf, size, f->stream);
        if (r) return kDone;
        return ferror(f->stream) ? kFailed : kEnd;
      },
      rewind);
  if (o != kDone) return nullptr;
  // What a line read took is known when the line ended or filled the
  // buffer; a shorter one may hold a zero byte (or be the file's last line).
  size_t len = strlen(r);
  if ((len > 0 && r[len - 1] == '\n') || len == (size_t)(size - 1))
    keep_pos(f, rewind.pos, true, len);
  return r;
}

int io_fputs(const char* s, IO_FILE* f) {
  if (!f || !s) return -1;
  f->wrote = 1;
  forget_pos(f);
  int r = fputs(s, f->stream);
  if (r == EOF) f->werr = 1;
  return r;
}
int io_fgetc(IO_FILE* f) {
  if (!f) return -1;
  forget_pos(f);
  return fgetc(f->stream);
}
int io_fputc(int c, IO_FILE* f) {
  if (!f) return -1;
  f->wrote = 1;
  forget_pos(f);
  int r = fputc(c, f->stream);
  if (r == EOF) f->werr = 1;
  return r;
}
// Whoever works on the descriptor may move the position.
int io_fileno(IO_FILE* f) {
  if (!f) return -1;
  forget_pos(f);
  if (f->mem) {
    // The descriptor's users work on the file: it must be one.
    MemFile* m = ((MemHandle*)f->mem)->m;
    if (fflush(f->stream) != 0 || !mem_spill(m)) return -1;
    return m->fd;
  }
  return fileno(f->stream);
}

void io_clearerr(IO_FILE* f) {
  if (f) clearerr(f->stream);
}

int io_ferror(IO_FILE* f) { return f ? ferror(f->stream) : -1; }

long io_filelen(IO_FILE* f) {
  if (!f) return -1;
  long pos = io_ftell(f);
  if (pos < 0 || io_fseek(f, 0, SEEK_END) != 0) return -1;
  long len = io_ftell(f);
  if (len < 0 || io_fseek(f, pos, SEEK_SET) != 0) return -1;
  return len;
}

IO_FILE* io_tmpfile() {
  FILE* stream = tmpfile();
  if (!stream) return nullptr;
  IO_FILE* f = new_iofile(stream, kTmpName, false);
  if (!f) fclose(stream);
  return f;
}

int io_flock(IO_FILE* f, long, long) {
  if (!f) return -1;
  long pos = f->pos;
  int fd = io_fileno(f);
  f->pos = pos;
  return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : -1;
}

int file_kerdez(IO_FILE* f, const char* op, long) {
  int err = errno;
  return kerdez(f ? f->name : "", op ? op : "", err);
}

// ------------------------------------------------------ atomic replacement

int io_atomic_begin(IO_ATOMIC* a, const char* path) {
  if (!a) return -1;
  a->f = nullptr;
  a->quiet = 0;
  a->lockfd = -1;
  a->tmpname[0] = a->path[0] = 0;
  if (!path || !*path) return -1;
  dosptounix(path, a->path);
  struct stat old;
  bool had_old = stat(a->path, &old) == 0;
  for (int tries = 0; tries < 100; tries++) {
    snprintf(a->tmpname, sizeof a->tmpname, "%.*s.%.4u%.4u~", IO_NAMELEN - 16, a->path,
             (unsigned)io_random(10000), (unsigned)io_random(10000));
    if (tries == 0) guard_workfile(a->tmpname);
    // Locked before another copy's start can find it: one that found it
    // free would take it for a dead writer's and remove it.
    bool locked = false;
    int fd = io_create_locked(a->tmpname, O_WRONLY, had_old ? (int)(old.st_mode & 07777) : -1, &locked);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if (locked) a->lockfd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* stream = fdopen(fd, "w");
    if (stream) a->f = new_iofile(stream, a->tmpname, true);
    if (!a->f) {
      if (stream)
        fclose(stream);
      else
        close(fd);
      unlink(a->tmpname);
      io_atomic_release(a);
      break;
    }
    return 0;
  }
  a->tmpname[0] = 0;
  return -1;
}

void io_save_failed(const char* path) {
  char text[IO_NAMELEN * 3 + 256];
  snprintf(text, sizeof text, "A %s állomány írása sikertelen! A korábbi tartalma megmaradt.",
           utf8_piece(path).c_str());
  PLATIO_HIBA(text);
}

static void atomic_failed(const char* path) { io_save_failed(path); }

// Flushes, syncs and closes the temporary file of a; false at the first
// failure (the file stays).
static bool atomic_close(IO_ATOMIC* a) {
  IO_FILE* f = a->f;
  a->f = nullptr;
  // The first failing write, flush, fsync or close fails the commit: a
  // later success says nothing about the bytes lost before it.
  bool ok = !f->werr && !ferror(f->stream);
  if (ok && io_fflush(f) != 0) ok = false;
  if (ok && (f->werr || ferror(f->stream))) ok = false;
  if (ok && fsync(fileno(f->stream)) != 0) ok = false;
  // Closed directly: the flush is done (or failed and was already asked
  // about), and a close error on some file systems is the write error.
  if (fclose(f->stream) != 0) ok = false;
  io_free(f->buf);
  io_free(f);
  return ok;
}

void io_atomic_release(IO_ATOMIC* a) {
  if (a && a->lockfd >= 0) {
    close(a->lockfd);
    a->lockfd = -1;
  }
}

int io_atomic_close(IO_ATOMIC* a) {
  if (!a || !a->f) return -1;
  if (atomic_close(a)) return 0;
  unlink(a->tmpname);
  io_atomic_release(a);
  return -1;
}

int io_atomic_commit(IO_ATOMIC* a) {
  if (!a || !a->f) return -1;
  bool ok = atomic_close(a);
  if (ok && rename(a->tmpname, a->path) != 0) ok = false;
  if (!ok) {
    unlink(a->tmpname);
    io_atomic_release(a);
    if (!a->quiet) atomic_failed(a->path);
    return -1;
  }
  io_atomic_release(a);
  mem_replaced(a->path);
  io_sync_dir(a->path);
  return 0;
}

int io_remove_if_ended(const char* path) {
  if (!path) return IO_HOLDER_GONE;
  char u[IO_NAMELEN + 1];
  dosptounix(path, u);
  int fd = open(u, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return IO_HOLDER_GONE;
    return errno == ELOOP ? IO_HOLDER_NOFILE : IO_HOLDER_UNKNOWN;
  }
  struct stat held, named;
  int state;
  if (fstat(fd, &held) != 0) {
    state = IO_HOLDER_UNKNOWN;
  } else if (!S_ISREG(held.st_mode)) {
    state = IO_HOLDER_NOFILE;
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    state = errno == EWOULDBLOCK ? IO_HOLDER_LIVES : IO_HOLDER_UNKNOWN;
  } else if (lstat(u, &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
    // Removed or replaced since it was opened: a writer that renamed it
    // into place meanwhile keeps its file.
    state = IO_HOLDER_GONE;
  } else {
    state = unlink(u) == 0 ? IO_HOLDER_ENDED : errno == ENOENT ? IO_HOLDER_GONE : IO_HOLDER_UNKNOWN;
  }
  close(fd);
  return state;
}

int io_remove_unlocked(const char* path) { return io_remove_if_ended(path) == IO_HOLDER_ENDED ? 1 : 0; }

namespace {
bool unnamed_create = true;
}

bool io_set_unnamed_create(bool on) {
  bool old = unnamed_create;
  unnamed_create = on;
  return old;
}

int io_create_locked(const char* path, int access, int mode, bool* locked) {
  *locked = false;
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  if (unnamed_create) {
    std::string dir = path;
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    int fd = open(dir.c_str(), O_TMPFILE | access | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (mode >= 0) fchmod(fd, (mode_t)mode);
      // Nobody else can reach a file without a name: the lock is certain.
      bool held = flock(fd, LOCK_EX | LOCK_NB) == 0;
      char self[64];
      snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
      if (linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) {
        *locked = held;
        return fd;
      }
      int err = errno;
      close(fd);
      if (err == EEXIST) {
        errno = EEXIST;
        return -1;
      }
      // No /proc to link through: the named road.
    }
  }
  int fd = open(path, O_CREAT | O_EXCL | access | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (mode >= 0) fchmod(fd, (mode_t)mode);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return fd;  // a file system without flock: unlocked, as it can be
    // A clean-up found it free before it was locked and removes it.
    close(fd);
    errno = EEXIST;
    return -1;
  }
  // Locked; but a clean-up may have removed it before: the name must still
  // lead to this file.
  struct stat held, named;
  if (fstat(fd, &held) != 0 || lstat(path, &named) != 0 || named.st_dev != held.st_dev ||
      named.st_ino != held.st_ino) {
    close(fd);
    errno = EEXIST;
    return -1;
  }
  *locked = true;
  return fd;
}

int io_atomic_leftovers(const char* path) {
  char u[IO_NAMELEN + 1], dir[IO_NAMELEN + 1], name[IO_NAMELEN + 1], ext[IO_NAMELEN + 1];
  dosptounix(path, u);
  io_fnsplit(u, nullptr, dir, name, ext);
  std::string base = std::string(name) + ext;
  DIR* d = opendir(dir[0] ? dir : ".");
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = readdir(d)) {
    const char* n = e->d_name;
    size_t len = strlen(n);
    // The temporary name of io_atomic_begin: base ".%.4u%.4u~".
    if (len != base.size() + 10 || strncmp(n, base.c_str(), base.size()) != 0 || n[base.size()] != '.' ||
        n[len - 1] != '~')
      continue;
    bool digits = true;
    for (size_t i = base.size() + 1; i < len - 1; i++) digits = digits && n[i] >= '0' && n[i] <= '9';
    if (!digits) continue;
    // A save made without the lock (it was not had in time) still holds its
    // temporary file's own lock: only a free one is a dead writer's.
    removed += io_remove_unlocked((std::string(dir) + n).c_str());
  }
  closedir(d);
  return removed;
}

void io_sync_dir(const char* path) {
  char u[IO_NAMELEN + 1], dir[IO_NAMELEN + 1];
  io_fnsplit(dosptounix(path, u), nullptr, dir, nullptr, nullptr);
  int dfd = open(dir[0] ? dir : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

int io_atomic_copy_old(IO_ATOMIC* a) {
  if (!a || !a->f) return -1;
  int fd = open(a->path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;  // nothing there, or a link
  struct stat st;
  int r = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) r = -1;
      if (n <= 0) break;
      if (io_fwrite(buf, 1, (unsigned)n, a->f) != (unsigned)n) {
        r = -1;
        break;
      }
    }
  }
  close(fd);
  return r;
}

void io_atomic_cancel(IO_ATOMIC* a) {
  if (!a || !a->f) return;
  fclose(a->f->stream);
  io_free(a->f->buf);
  io_free(a->f);
  a->f = nullptr;
  unlink(a->tmpname);
  io_atomic_release(a);
}

void io_atomic_fail(IO_ATOMIC* a) {
  if (!a || !a->f) return;
  io_atomic_cancel(a);
  if (!a->quiet) atomic_failed(a->path);
}

// Writes the whole buffer into the temporary file of a; false at the first
// short write.
static bool atomic_put(IO_ATOMIC* a, const void* data, unsigned long len) {
  const char* p = (const char*)data;
  while (len > 0) {
    unsigned n = len > 65536 ? 65536u : (unsigned)len;
    if (io_fwrite(p, 1, n, a->f) != n) return false;
    p += n;
    len -= n;
  }
  return true;
}

static int atomic_write(const char* path, const void* data, unsigned long len, int quiet) {
  IO_ATOMIC a;
  if (io_atomic_begin(&a, path) != 0) {
    // No temporary file could be made (a read-only or full place): as much
    // a failed save as a failed write, and the user is told the same.
    if (!quiet && path && *path) atomic_failed(path);
    return -1;
  }
  a.quiet = quiet;
  if (!atomic_put(&a, data, len)) {
    io_atomic_fail(&a);
    return -1;
  }
  return io_atomic_commit(&a);
}

int io_atomic_write(const char* path, const void* data, unsigned long len) {
  return atomic_write(path, data, len, 0);
}

int io_atomic_write_quiet(const char* path, const void* data, unsigned long len) {
  return atomic_write(path, data, len, 1);
}

int io_scratch_write(const char* path, const void* data, unsigned long len) {
  IO_ATOMIC a;
  if (io_atomic_begin(&a, path) != 0) return -1;
  if (!atomic_put(&a, data, len)) {
    io_atomic_cancel(&a);
    return -1;
  }
  IO_FILE* f = a.f;
  a.f = nullptr;
  bool ok = !f->werr && !ferror(f->stream) && fflush(f->stream) == 0;
  if (fclose(f->stream) != 0) ok = false;
  io_free(f->buf);
  io_free(f);
  if (ok && rename(a.tmpname, a.path) != 0) ok = false;
  if (!ok) unlink(a.tmpname);
  io_atomic_release(&a);
  if (ok) mem_replaced(a.path);
  return ok ? 0 : -1;
}

// ------------------------------------------------------- lock beside a file

int io_lock_beside(const char* path, int wait_ms) {
  if (!path || !*path) return -1;
  char name[IO_NAMELEN + 8];
  snprintf(name, sizeof name, "%s.lck", dosptounix(path, nullptr));
  int fd = open(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  // A lock file of another user, one in a directory that is read-only, or
  // a directory at the lock's name: the lock is taken on it all the same
  // (flock needs no right to write), as every other copy takes it.
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR))
    fd = open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (io_flock_polled(fd, wait_ms)) return fd;
  close(fd);
  return -1;
}

namespace {

long monotonic_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

bool io_flock_polled(int fd, int wait_ms, bool shared) {
  const int op = (shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  if (flock(fd, op) == 0) return true;
  if ((errno != EWOULDBLOCK && errno != EINTR) || wait_ms <= 0) return false;
  // Another running copy holds it: the user learns why nothing happens.
  const char* text = "Várakozás a program egy másik futó példányára...";
  xl_lock_wait_status(text);
  bool taken = false;
  long end = monotonic_ms() + wait_ms;
  for (int step = 1;; step++) {
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    if (flock(fd, op) == 0) {
      taken = true;
      break;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || monotonic_ms() >= end) break;
    if (step % 10 == 0) xl_lock_wait_status(text);  // drawn again now and then
  }
  xl_lock_wait_status(nullptr);
  return taken;
}

void io_unlock_beside(int fd) {
  if (fd >= 0) close(fd);  // the close drops the lock
}

std::string io_utf8_piece(const char* text) { return utf8_piece(text); }

void io_lock_missed(const char* path) {
  PLATIO_HIBA(xl_user_text("A %s állomány nem volt zárolható: a változtatásai mentve, de a program "
                           "egy másik, közben futó példányának változtatásai elveszhettek.",
                           utf8_piece(path).c_str())
                  .c_str());
}

// --------------------------------------------------------------- print job

namespace {

enum { kMaxArgs = 20 };

struct PrintJob {
  char command[IO_NAMELEN];
  char* argv[kMaxArgs + 1];
  int argc;
  char spool[IO_NAMELEN + 300];
  IO_FILE* f;
} prn;

void prn_drop_spool() {
  if (prn.f) {
    io_fclose(prn.f);
    prn.f = nullptr;
  }
  if (prn.spool[0]) {
    io_remove(prn.spool);
    prn.spool[0] = 0;
  }
}

void prn_fail(const char* fmt, const char* arg, int num) {
  char text[IO_NAMELEN + 256];
  if (arg)
    snprintf(text, sizeof text, fmt, arg, num);
  else
    snprintf(text, sizeof text, fmt, num);
  PLATIO_HIBA(text);
}

}  // namespace

void io_set_writedir(const char* dir) {
  if (!dir) dir = "";
  hl_strncpy(writedir, dir, IO_NAMELEN - 2);
  size_t n = strlen(writedir);
  if (n && writedir[n - 1] != '/' && writedir[n - 1] != '\\' && writedir[n - 1] != ':') strcat(writedir, "/");
}

const char* io_get_writedir() { return writedir; }

void io_set_workfile_guard(void (*guard)()) { workfile_guard = guard; }

int io_prnopen(const char* command) {
  prn_drop_spool();
  prn.argc = 0;
  prn.argv[0] = nullptr;
  if (!command) command = "";
  // The whole command or nothing: a cut command would run something else.
  if (strlen(command) >= sizeof prn.command) return -1;
  strcpy(prn.command, command);
  char* p = prn.command;
  while (*p) {
    if (*p == ' ') {
      *p++ = 0;
      continue;
    }
    if (prn.argc == kMaxArgs) {  // more arguments than fit: refuse, never drop
      prn.argc = 0;
      prn.argv[0] = nullptr;
      return -1;
    }
    if (*p == '"') {
      prn.argv[prn.argc++] = ++p;
      while (*p && *p != '"') p++;
      if (*p) *p++ = 0;
    } else {
      prn.argv[prn.argc++] = p;
      while (*p && *p != ' ') p++;
    }
  }
  prn.argv[prn.argc] = nullptr;
  if (prn.argc == 0) return -1;
  char name[300];
  if (io_tmpnam(writedir, name) != 0) return -1;
  snprintf(prn.spool, sizeof prn.spool, "%s%s", writedir, name);
  prn.f = io_fopen(prn.spool, "w", 0);
  if (!prn.f) {
    io_remove(prn.spool);
    prn.spool[0] = 0;
    return -1;
  }
  return 0;
}

int io_prnchar(int byte) {
  if (!prn.f) return -1;
  for (int asked = 0;; asked++) {
    int err = 0;
    bool ok;
    if (fault_hit(IO_OP_WRITE, &err))
      ok = false;
    else
      ok = io_fputc(byte & 0xFF, prn.f) != EOF;
    if (ok) return 0;
    if (asked >= kMaxOpenQuestions ||
        PLATIO_RAKERDEZ("Hiba a nyomtatás közben, ideglenes állományba írás nem sikerült. "
                        "Megprobálja mégegyszer?") != 0)
      return -1;
    io_clearerr(prn.f);
  }
}

int io_prnstr(const char* s) {
  if (!s) return -1;
  for (; *s; s++)
    if (io_prnchar((unsigned char)*s) != 0) return -1;
  return 0;
}

void io_prnflush() {
  if (prn.f) io_fflush(prn.f);
}

int io_prnclose() {
  bool spooled = true;
  if (prn.f) {
    spooled = io_fclose(prn.f) == 0;
    prn.f = nullptr;
  }
  if (prn.argc == 0 || !prn.spool[0]) {
    prn_drop_spool();
    return -1;
  }
  if (!spooled) {
    prn_fail("Nyomtatás sikertelen! Ismeretlen hiba.", nullptr, 0);
    prn_drop_spool();
    return -1;
  }
  char uspool[IO_NAMELEN + 1];
  dosptounix(prn.spool, uspool);
  // The child reports a failed exec through this pipe, so a command that
  // exits with 210 by itself is not taken for a missing one.
  int pfd[2];
  if (pipe2(pfd, O_CLOEXEC) != 0) {
    prn_fail("Nyomtatás sikertelen! Uj process létrehozása nem lehetséges. (errno:%d)", nullptr, errno);
    prn_drop_spool();
    return -1;
  }
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    close(pfd[0]);
    close(pfd[1]);
    prn_fail("Nyomtatás sikertelen! Uj process létrehozása nem lehetséges. (errno:%d)", nullptr, err);
    prn_drop_spool();
    return -1;
  }
  if (pid == 0) {
    close(pfd[0]);
    int in = open(uspool, O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(211);
    execvp(prn.argv[0], prn.argv);
    int err = errno;
    ssize_t w = write(pfd[1], &err, sizeof err);
    (void)w;
    _exit(210);
  }
  close(pfd[1]);
  int execerr = 0;
  ssize_t got;
  do got = read(pfd[0], &execerr, sizeof execerr);
  while (got < 0 && errno == EINTR);
  close(pfd[0]);
  int status = 0;
  pid_t w;
  do w = waitpid(pid, &status, 0);
  while (w < 0 && errno == EINTR);
  PLATIO_ON();
  const char* name = prn.argv[0] ? prn.argv[0] : "";
  int result = -1;
  if (got == (ssize_t)sizeof execerr)
    prn_fail("Nyomtatas sikertelen! \"%s\" parancs nem vegrehajthato", name, 0);
  else if (w < 0)
    prn_fail("Nyomtatás sikertelen! Ismeretlen hiba.", nullptr, 0);
  else if (WIFSIGNALED(status))
    prn_fail("Nyomtatás sikertelen! \"%s\" parancs végrehajtása sikertelen ", name, 0);
  else if (!WIFEXITED(status))
    prn_fail("Nyomtatás sikertelen! Ismeretlen hiba.", nullptr, 0);
  else if (WEXITSTATUS(status) == 0)
    result = 0;
  else if (WEXITSTATUS(status) == 211)
    prn_fail("Nyomtatás sikertelen! Ismeretlen hiba.", nullptr, 0);
  else
    prn_fail("Nyomtatás sikertelen! \"%s\" parancs visszatérési kódja: %d", name, WEXITSTATUS(status));
  prn_drop_spool();
  return result;
}

// ----------------------------------------------------------- message hooks

int PLATIO_RAKERDEZ(const char* text) {
  return HMessageBox(nullptr, "Figyelem!", text, HMB_YESNO) == HMB_IDYES ? 0 : -1;
}

void PLATIO_HIBA(const char* text) { HMessageBox(nullptr, "Figyelem!", text, HMB_OK); }
void PLATIO_KRITHIBA(const char* text) { HMessageBox(nullptr, "Kritikus hiba!", text, HMB_OK); }
void PLATIO_ON() {}

// --------------------------------------------------------------------- fgv

IO_FILE* fgvopen(const char* path, int letter) {
  switch (letter) {
    case 'c': return io_fopen(path, "w+", 0);
    case 'r': return io_fopen(path, "r", 0);
    case 'w': return io_fopen(path, io_stat(path) == 0 ? "r+" : "w+", 0);
    default: return nullptr;
  }
}

int fgvclose(IO_FILE* h) { return io_fclose(h); }

long fgvseek(IO_FILE* h, long pos) { return io_fseek(h, pos, SEEK_SET) == 0 ? pos : -1; }

long fgvread(IO_FILE* h, void* buf, long n) {
  if (n <= 0) return 0;
  return (long)io_fread(buf, 1, (unsigned)n, h);
}

long fgvwrite(IO_FILE* h, const void* buf, long n) {
  if (n <= 0) return 0;
  return (long)io_fwrite(buf, 1, (unsigned)n, h);
}

int fgvcreatetmpname(char* out, const char* dir) {
  char name[300];
  int r = io_tmpnam(dir, name);
  if (r == 0) join_dir(out, IO_NAMELEN, dir, name);
  return r;
}

int fgvdeletetmpfile(const char* path) { return io_remove(path); }

char* fgvmergefilename(char* out, const char* p1, const char* p2, const char* p3, const char* p4) {
  out[0] = 0;
  for (const char* p : {p1, p2, p3, p4})
    if (p) strcat(out, p);
  return out;
}

int fgvsplitfilename(const char* path, char* drive, char* dir, char* name, char* ext) {
  return io_fnsplit(path, drive, dir, name, ext);
}

long fgvfilelen(const char* path) { return io_filesize(path); }

// --------------------------------------------------------- fault injection

void io_fault_set(int ops, int count, int errnum) {
  fault = Fault();
  fault.ops = ops;
  fault.count = count;
  fault.err = errnum;
}

void io_fault_clear() { fault = Fault(); }

long io_fault_attempts(int ops) {
  long total = 0;
  for (int i = 0; i < 7; i++)
    if (ops & (1 << i)) total += fault.attempts[i];
  return total;
}
