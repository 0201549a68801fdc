// Platform layer: files replaced as one through a journal (see
// xl_fileset.h). Relies on the atomic replacement of xl_io for the
// temporary files and for the journal itself, so a journal is never torn,
// on the polled flock of xl_lock.h and on the message services for what
// the user is told.
#include "engine/platform/xl_fileset.h"

#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_lock.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>

namespace {

const char kHead[] = "xtavorin fileset 1\n";

std::string unix_path(const char* path) {
  char u[IO_NAMELEN + 1];
  return dosptounix(path ? path : "", u);
}

// The directory part of a Unix path, with its separator ("" for none).
std::string dir_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string base_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A journal names files of its own directory only: a name with a
// separator, a line end or a tab, or a dot name, makes it no journal.
bool plain_name(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\\t\r\n") == std::string::npos;
}

bool read_file(const std::string& path, std::string* out) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 1024 * 1024;
  char buf[4096];
  while (ok) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) ok = false;
    if (n <= 0) break;
    out->append(buf, (size_t)n);
  }
  close(fd);
  return ok;
}

// The renames a journal names, as (temporary, target) base names; false
// when the text is not a whole journal of this form.
bool parse(const std::string& text, std::vector<std::pair<std::string, std::string>>* renames) {
  if (text.compare(0, sizeof kHead - 1, kHead) != 0) return false;
  size_t p = sizeof kHead - 1;
  while (p < text.size()) {
    size_t nl = text.find('\n', p);
    if (nl == std::string::npos) return false;
    std::string line = text.substr(p, nl - p);
    p = nl + 1;
    if (line == "E") return p == text.size();
    if (line.size() < 2 || line[0] != 'R' || line[1] != ' ') return false;
    size_t tab = line.find('\t', 2);
    if (tab == std::string::npos) return false;
    std::string temp = line.substr(2, tab - 2), target = line.substr(tab + 1);
    if (!plain_name(temp) || !plain_name(target)) return false;
    renames->emplace_back(temp, target);
  }
  return false;  // no closing line
}

bool sync_file(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The directories whose exclusive lock this process holds (io_fileset_lock):
// a reading inside its own commit must not wait for itself.
struct HeldDir {
  int fd;
  struct stat st;
};
std::vector<HeldDir>& held_dirs() {
  static std::vector<HeldDir> held;
  return held;
}

bool held_here(const struct stat& dir) {
  for (const HeldDir& h : held_dirs())
    if (same_file(h.st, dir)) return true;
  return false;
}

// The directories whose shared lock this process holds now
// (io_fileset_read_lock): a reading within one of them passes no turnstile,
// which a save that waits for the outer reading holds. An entry whose
// descriptor no longer names its directory (released by a plain close) is
// dropped when it is looked at.
std::vector<HeldDir>& read_dirs() {
  static std::vector<HeldDir> held;
  return held;
}

// The readings still held; an entry whose descriptor no longer names its
// directory is dropped.
std::vector<HeldDir>& live_reads() {
  std::vector<HeldDir>& held = read_dirs();
  for (size_t k = 0; k < held.size();) {
    struct stat now;
    if (fstat(held[k].fd, &now) != 0 || !same_file(now, held[k].st))
      held.erase(held.begin() + (long)k);
    else
      k++;
  }
  return held;
}

bool read_here(const struct stat& dir) {
  for (const HeldDir& h : live_reads())
    if (same_file(h.st, dir)) return true;
  return false;
}

// The turnstile of a directory's lock ("xtsave.lck" beside the journal): a
// save that must wait for readings holds it exclusively while it waits, and
// a reading passes through it (shared) before it takes the directory's
// shared lock, so that a reading that comes while a save waits lets the save
// go first. Only a waiting save makes the file; a reading opens it when it
// is there (also without the right to write it: flock needs none).
std::string turnstile_of(const std::string& journal) { return dir_of(journal) + "xtsave.lck"; }

int open_turnstile(const std::string& journal, bool make) {
  std::string name = turnstile_of(journal);
  int fd = make ? open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666) : -1;
  if (fd < 0) fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  return fd;
}

// A turnstile whose holder kept it through a reading's whole wait. A save
// holds it at most for its own wait, which is no longer: that holder does
// not go on (a copy stopped from its terminal, or any process that keeps
// the file locked). The readings of this copy pass it while the same holder
// keeps it, so that the courtesy costs them one wait in all; the holder is
// told apart by its pid in the kernel's lock table (0 when that does not
// say), and a turnstile found free or held by another is forgotten.
struct StalledGate {
  dev_t dev;
  ino_t ino;
  long holder;
};
std::vector<StalledGate>& stalled_gates() {
  static std::vector<StalledGate> gates;
  return gates;
}

std::vector<StalledGate>::iterator stalled_gate(const struct stat& st) {
  std::vector<StalledGate>& gates = stalled_gates();
  return std::find_if(gates.begin(), gates.end(), [&](const StalledGate& g) {
    return g.dev == st.st_dev && g.ino == st.st_ino;
  });
}

void forget_gate(const struct stat& st) {
  auto it = stalled_gate(st);
  if (it != stalled_gates().end()) stalled_gates().erase(it);
}

// The process that holds the exclusive flock on the file st names, as
// /proc/locks lists it; 0 when it cannot be told.
long gate_holder(const struct stat& st) {
  std::string table;
  if (!read_file("/proc/locks", &table)) return 0;
  size_t p = 0;
  while (p < table.size()) {
    size_t nl = table.find('\n', p);
    if (nl == std::string::npos) nl = table.size();
    std::string line = table.substr(p, nl - p);
    p = nl + 1;
    // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter's line
    // has "->" in the second field.
    char kind[16], mode[16], access[16];
    long pid;
    unsigned maj, min;
    unsigned long ino;
    if (sscanf(line.c_str(), "%*d: %15s %15s %15s %ld %x:%x:%lu", kind, mode, access, &pid, &maj,
               &min, &ino) != 7)
      continue;
    if (strcmp(kind, "FLOCK") == 0 && strcmp(access, "WRITE") == 0 && maj == major(st.st_dev) &&
        min == minor(st.st_dev) && ino == (unsigned long)st.st_ino)
      return pid;
  }
  return 0;
}

// What the user is told of a turnstile found stalled, when this copy's
// readings are over.
std::string& stalled_notice() {
  static std::string text;
  return text;
}

enum GatePass { kGatePassed, kGateStalled, kGateNewlyStalled, kGateTimedOut };

// A reading through the turnstile gate (open, not locked by this reading):
// passed (held shared), or a holder that does not go on (known before, or
// found so now through this reading's whole wait), or a wait that ran out.
GatePass pass_gate(int gate, int wait_ms, int left_ms) {
  struct stat st;
  bool known = fstat(gate, &st) == 0;
  if (flock(gate, LOCK_SH | LOCK_NB) == 0) {
    if (known) forget_gate(st);
    return kGatePassed;
  }
  long holder = known ? gate_holder(st) : 0;
  if (known) {
    auto it = stalled_gate(st);
    if (it != stalled_gates().end() && it->holder == holder) return kGateStalled;
    forget_gate(st);  // another save waits there now: it goes first
  }
  if (io_flock_polled(gate, left_ms, true)) return kGatePassed;
  // Held by one holder through a wait as long as a save's own: it does not
  // go on. A shorter wait tells nothing of it.
  if (!known || wait_ms < IO_LOCK_WAIT_MS || gate_holder(st) != holder) return kGateTimedOut;
  stalled_gates().push_back(StalledGate{st.st_dev, st.st_ino, holder});
  return kGateNewlyStalled;
}

// The journal's folder as the user is shown it.
std::string folder_shown(const std::string& journal) {
  std::string dir = dir_of(journal);
  return io_utf8_piece(dir.empty() ? "." : dir.c_str());
}

int open_dir(const std::string& journal) {
  std::string dir = dir_of(journal);
  return open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

long monotonic_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Whether the journal j can be followed: a regular file holding a whole
// journal of this form, whose temporary files still there are regular files
// and whose targets are no directories. Its renames into *renames.
bool followable(const std::string& j, const struct stat& st,
                std::vector<std::pair<std::string, std::string>>* renames) {
  std::string text;
  if (!S_ISREG(st.st_mode) || !read_file(j, &text) || !parse(text, renames)) return false;
  std::string dir = dir_of(j);
  for (const auto& r : *renames) {
    struct stat t, g;
    if (lstat((dir + r.first).c_str(), &t) != 0) continue;  // renamed before the kill
    if (!S_ISREG(t.st_mode)) return false;
    if (lstat((dir + r.second).c_str(), &g) == 0 && S_ISDIR(g.st_mode)) return false;
  }
  return true;
}

// Moves a journal that cannot be followed out of the way (never over
// another file) and tells the user which it was. false when it could not
// be moved.
bool set_aside(const std::string& j) {
  for (int n = 1; n < 1000; n++) {
    std::string aside = io_fileset_aside_name(j.c_str(), n);
    struct stat st;
    if (lstat(aside.c_str(), &st) == 0) continue;
    if (errno != ENOENT || rename(j.c_str(), aside.c_str()) != 0) return false;
    io_sync_dir(j.c_str());
    PLATIO_HIBA(xl_user_text("A %s naplóállomány nem követhető (könyvtárat, hivatkozást vagy a "
                             "mappáján kívüli állományt nevez meg, vagy hibás), ezért a program "
                             "nem hajtotta végre, hanem %s néven félretette. A mentések a "
                             "mappában folytatódnak.",
                             io_utf8_piece(j.c_str()).c_str(), io_utf8_piece(aside.c_str()).c_str())
                    .c_str());
    return true;
  }
  return false;
}

// Writes the journal without ever replacing another: a journal already
// there (one of a copy saving without the lock, or one left by a kill) is
// finished first. Its identity into *made; false when it could not be
// written.
bool write_journal(const std::string& journal, const std::string& text, struct stat* made) {
  for (int tries = 0; tries < 3; tries++) {
    IO_ATOMIC a;
    if (io_atomic_begin(&a, journal.c_str()) != 0) return false;
    a.quiet = 1;
    if (io_fwrite(text.data(), 1, (unsigned)text.size(), a.f) != text.size()) {
      io_atomic_cancel(&a);
      return false;
    }
    if (io_atomic_close(&a) != 0) return false;
    // Its identity now: another copy's recovery may take it away at once.
    if (lstat(a.tmpname, made) != 0) {
      unlink(a.tmpname);
      io_atomic_release(&a);
      return false;
    }
    fileset_steps->journal_naming(journal.c_str());
    int r = link(a.tmpname, journal.c_str());
    int err = errno;
    // A file system without hard links: the name is taken by a rename,
    // after a look that nothing stands there.
    if (r != 0 && (err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK)) {
      struct stat st;
      if (lstat(journal.c_str(), &st) == 0)
        err = EEXIST;
      else
        r = rename(a.tmpname, journal.c_str());
    }
    unlink(a.tmpname);
    io_atomic_release(&a);
    if (r == 0) {
      io_sync_dir(journal.c_str());
      return true;
    }
    if (err != EEXIST || io_fileset_recover(journal.c_str()) == -1) return false;
  }
  return false;
}

// Whether the journal is still the one this commit wrote.
bool own_journal(const std::string& journal, const struct stat& made) {
  struct stat st;
  return lstat(journal.c_str(), &st) == 0 && same_file(st, made);
}

FileSetSteps no_steps;

}  // namespace

ServiceSlot<FileSetSteps> fileset_steps(&no_steps);

IoFileSet::IoFileSet(const char* journal) : journal_(unix_path(journal)) {}

IoFileSet::~IoFileSet() {
  if (done_) return;
  for (Entry& e : entries_) {
    unlink(e.temp.c_str());
    io_atomic_release(&e.atomic);
  }
}

bool IoFileSet::add(const char* target, const void* data, unsigned long len) {
  Entry e;
  e.target = unix_path(target);
  e.synced = true;
  if (dir_of(e.target) != dir_of(journal_) || io_atomic_begin(&e.atomic, e.target.c_str()) != 0)
    return false;
  e.atomic.quiet = 1;
  const char* p = (const char*)data;
  while (len > 0) {
    unsigned n = len > 65536 ? 65536u : (unsigned)len;
    if (io_fwrite(p, 1, n, e.atomic.f) != n) {
      io_atomic_cancel(&e.atomic);
      return false;
    }
    p += n;
    len -= n;
  }
  if (io_atomic_close(&e.atomic) != 0) return false;
  e.temp = e.atomic.tmpname;
  entries_.push_back(e);
  return true;
}

bool IoFileSet::stage(const char* temp, const char* target) {
  Entry e;
  e.temp = unix_path(temp);
  e.target = unix_path(target);
  if (dir_of(e.target) != dir_of(journal_) || dir_of(e.temp) != dir_of(journal_)) return false;
  entries_.push_back(e);
  return true;
}

int IoFileSet::commit() {
  bool ok = !done_;
  for (Entry& e : entries_)
    if (ok && !e.synced) ok = sync_file(e.temp);
  // A target that cannot take a file (a directory under its name) would
  // stop the renames half way, and a journal rolled forward would never
  // get past it: such a set is refused before anything is renamed.
  for (const Entry& e : entries_) {
    struct stat st;
    if (ok && lstat(e.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ok = false;
  }
  // A set a kill cut short is finished first: this journal takes its name.
  if (ok && io_fileset_recover(journal_.c_str()) == -1) ok = false;
  std::string text = kHead;
  for (const Entry& e : entries_)
    text += "R " + base_of(e.temp) + "\t" + base_of(e.target) + "\n";
  text += "E\n";
  struct stat made;
  if (ok) ok = write_journal(journal_, text, &made);
  if (!ok) return -1;  // the destructor removes the temporaries
  done_ = true;
  int rc = 0;
  for (Entry& e : entries_) {
    if (rc != 0 || io_rename(e.temp.c_str(), e.target.c_str()) == 0) continue;
    // Gone: only a recovery of this journal (another copy's, when this one
    // saves without the lock) renames a temporary file it names.
    struct stat st;
    if (lstat(e.temp.c_str(), &st) != 0 && errno == ENOENT) continue;
    rc = -2;
  }
  io_sync_dir(journal_.c_str());
  if (rc == 0 && own_journal(journal_, made) && unlink(journal_.c_str()) == 0)
    io_sync_dir(journal_.c_str());
  // A rename that failed once is tried again from the journal.
  if (rc == -2 && own_journal(journal_, made) && io_fileset_recover(journal_.c_str()) == 1) rc = 0;
  for (Entry& e : entries_) io_atomic_release(&e.atomic);
  return rc;
}

int io_fileset_recover(const char* journal) {
  std::string j = unix_path(journal);
  struct stat st;
  if (lstat(j.c_str(), &st) != 0) return 0;
  std::vector<std::pair<std::string, std::string>> renames;
  // Never followed, and never left to block every later save and sweep.
  if (!followable(j, st, &renames)) return set_aside(j) ? -2 : -1;
  std::string dir = dir_of(j);
  for (const auto& r : renames) {
    std::string temp = dir + r.first;
    // A temporary file no longer there was renamed before the kill.
    if (lstat(temp.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) || io_rename(temp.c_str(), (dir + r.second).c_str()) != 0) return -1;
  }
  io_sync_dir(j.c_str());
  if (unlink(j.c_str()) != 0) return -1;
  io_sync_dir(j.c_str());
  return 1;
}

std::string io_fileset_aside_name(const char* journal, int n) {
  std::string name = unix_path(journal) + ".felretett";
  return n <= 1 ? name : name + std::to_string(n);
}

int io_fileset_lock(const char* journal, int wait_ms) {
  // The directory itself is locked: no lock file is left beside the user's
  // unless a save had to wait for readings (its turnstile).
  std::string j = unix_path(journal);
  int fd = open_dir(j);
  if (fd < 0) return -1;
  HeldDir h;
  bool taken = flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (!taken && wait_ms > 0) {
    // Readings that begin from now on wait until this save is done: a
    // stream of them in other copies never starves it.
    long end = monotonic_ms() + wait_ms;
    int gate = open_turnstile(j, true);
    if (gate < 0 || io_flock_polled(gate, wait_ms)) {
      long left = end - monotonic_ms();
      taken = io_flock_polled(fd, left > 0 ? (int)left : 0);
    }
    if (gate >= 0) close(gate);  // the directory's lock holds the readings off now
  }
  if (taken && fstat(fd, &h.st) == 0) {
    h.fd = fd;
    held_dirs().push_back(h);
    return fd;
  }
  close(fd);
  return -1;
}

// Drops fd from the held locks and closes it (the close drops the lock).
static void release(std::vector<HeldDir>& held, int fd) {
  if (fd < 0) return;
  for (size_t k = 0; k < held.size(); k++)
    if (held[k].fd == fd) {
      held.erase(held.begin() + (long)k);
      break;
    }
  close(fd);
}

void io_fileset_unlock(int fd) { release(held_dirs(), fd); }

int io_fileset_read_lock(const char* path, int wait_ms) {
  std::string journal = io_fileset_journal_for(path);
  int fd = open_dir(journal);
  struct stat dir;
  if (fd < 0) return -1;
  if (fstat(fd, &dir) != 0 || held_here(dir)) return fd;  // inside this copy's own commit
  long end = monotonic_ms() + (wait_ms > 0 ? wait_ms : 0);
  auto left = [&] {
    long ms = end - monotonic_ms();
    return ms > 0 ? (int)ms : 0;
  };
  // A reading within one of this copy's own passes no turnstile: a save
  // waiting there waits for the outer reading, which would wait for it.
  int gate = read_here(dir) ? -1 : open_turnstile(journal, false);
  auto held = [&] {
    if (gate >= 0) close(gate);
    HeldDir r;
    r.fd = fd;
    r.st = dir;
    read_dirs().push_back(r);
    return fd;
  };
  // The turnstile first, once: a save that waits there goes before this
  // reading; one that does not go on is passed by.
  GatePass pass = gate >= 0 ? pass_gate(gate, wait_ms, left()) : kGatePassed;
  if (pass == kGateStalled || pass == kGateNewlyStalled) {
    close(gate);
    gate = -1;
  }
  bool stuck = false;  // a journal whose renames failed: read as it is
  for (;;) {
    if (pass == kGateTimedOut) break;
    // What is left of the wait (nothing after a stalled turnstile's): a
    // save under way holds the directory's lock itself.
    if (!io_flock_polled(fd, left(), true)) break;
    struct stat st;
    // No journal: no commit under way or cut short, and none begins now.
    if (lstat(journal.c_str(), &st) != 0 || stuck) {
      // Told once the readings are over: a box while this one holds the
      // lock would hold off every save.
      if (pass == kGateNewlyStalled)
        stalled_notice() = xl_user_text("A %s mappában a program egy másik futó példánya mentésre "
                                        "vár, de nem halad tovább (talán felfüggesztették). Ez a "
                                        "példány nem vár rá tovább.",
                                        folder_shown(journal).c_str());
      return held();
    }
    // A journal with the lock free: its commit was cut short. It is
    // finished under the exclusive lock before anything is read.
    flock(fd, LOCK_UN);
    if (!io_flock_polled(fd, left())) break;
    fileset_steps->reading_recovers(journal.c_str());
    stuck = io_fileset_recover(journal.c_str()) == -1;
    flock(fd, LOCK_UN);
  }
  if (gate >= 0) close(gate);
  close(fd);
  PLATIO_HIBA(xl_user_text("A %s mappában a program egy másik futó példánya ment, és nem végzett "
                           "időben: az onnan most beolvasott adatok egy része régi, más része új "
                           "lehet.",
                           folder_shown(journal).c_str())
                  .c_str());
  return -1;
}

void io_fileset_read_unlock(int fd) {
  release(read_dirs(), fd);
  if (stalled_notice().empty() || !live_reads().empty()) return;
  std::string text;
  text.swap(stalled_notice());
  PLATIO_HIBA(text.c_str());
}

bool io_is_atomic_tempname(const char* name) {
  size_t n = strlen(name);
  if (n < 11 || name[n - 1] != '~' || name[n - 10] != '.') return false;
  for (size_t k = n - 9; k < n - 1; k++)
    if (name[k] < '0' || name[k] > '9') return false;
  return true;
}

std::string io_fileset_journal_for(const char* path) {
  return dir_of(unix_path(path)) + "xtsave.jnl";
}

// An online update's staging name, eight digits and ".$$$", or the
// temporary file of a write into one (that name, "." and more).
static bool staging_name(const char* name) {
  size_t n = strlen(name);
  if (n < 12 || strncmp(name + 8, ".$$$", 4) != 0 || (n > 12 && name[12] != '.')) return false;
  for (int k = 0; k < 8; k++)
    if (name[k] < '0' || name[k] > '9') return false;
  return true;
}

// The names of the journal's directory a sweep looks at.
static std::vector<std::string> sweep_candidates(const std::string& dir, bool staging) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d))
    if (io_is_atomic_tempname(e->d_name) || (staging && staging_name(e->d_name)))
      names.push_back(e->d_name);
  closedir(d);
  return names;
}

int io_fileset_sweep_locked(const char* journal, bool staging) {
  // A journal that could not be finished may name temporary files: they
  // stay with it. One that cannot be followed is set aside: it names none
  // that are of use.
  if (io_fileset_recover(journal) == -1) return -1;
  int removed = 0;
  std::string dir = dir_of(unix_path(journal));
  for (const std::string& n : sweep_candidates(dir, staging)) {
    std::string full = dir + n;
    if (io_is_atomic_tempname(n.c_str())) {
      removed += io_remove_unlocked(full.c_str());
    } else {
      struct stat st;
      if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(full.c_str()) == 0) removed++;
    }
  }
  return removed;
}

int io_fileset_sweep(const char* journal, bool staging) {
  // Nothing to do: no lock file is made for it (a start in a directory
  // that never saw a set leaves it as it was).
  std::string j = unix_path(journal);
  struct stat st;
  if (lstat(j.c_str(), &st) != 0 && sweep_candidates(dir_of(j), staging).empty()) return 0;
  int lock = io_fileset_lock(journal, 0);
  if (lock < 0) return -1;
  int rc = io_fileset_sweep_locked(journal, staging);
  io_fileset_unlock(lock);
  return rc;
}

int io_fileset_report(int rc, bool locked, const char* path) {
  if (rc == -2) {
    PLATIO_HIBA(xl_user_text("A %s állomány mentése nem fejeződött be: az új tartalmát a program a "
                             "következő mentéskor vagy induláskor teszi a helyére.",
                             io_utf8_piece(path).c_str())
                    .c_str());
    return -1;
  }
  if (rc != 0) {
    io_save_failed(path);
    return -1;
  }
  if (!locked) io_lock_missed(path);
  return 0;
}

IoFileSetSave::IoFileSetSave(const char* path, int wait_ms)
    : journal_(io_fileset_journal_for(path)), lock_(io_fileset_lock(journal_.c_str(), wait_ms)) {
  // What a kill cut short is finished before the set is read.
  if (lock_ >= 0) io_fileset_recover(journal_.c_str());
}
