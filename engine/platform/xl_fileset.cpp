// Platform layer: files replaced as one through a journal (see
// xl_fileset.h). Relies on the atomic replacement of xl_io for the
// temporary files and for the journal itself, so a journal is never torn.
#include "engine/platform/xl_fileset.h"
#include "engine/platform/xl_lock.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <time.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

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
  if (ok) ok = io_atomic_write_quiet(journal_.c_str(), text.data(), (unsigned long)text.size()) == 0;
  if (!ok) return -1;  // the destructor removes the temporaries
  done_ = true;
  int rc = 0;
  for (Entry& e : entries_)
    if (rc == 0 && io_rename(e.temp.c_str(), e.target.c_str()) != 0) rc = -2;
  io_sync_dir(journal_.c_str());
  if (rc == 0 && unlink(journal_.c_str()) == 0) io_sync_dir(journal_.c_str());
  // A rename that failed once is tried again from the journal.
  if (rc == -2 && io_fileset_recover(journal_.c_str()) == 1) rc = 0;
  for (Entry& e : entries_) io_atomic_release(&e.atomic);
  return rc;
}

int io_fileset_recover(const char* journal) {
  std::string j = unix_path(journal);
  struct stat st;
  if (lstat(j.c_str(), &st) != 0) return 0;
  std::string text;
  std::vector<std::pair<std::string, std::string>> renames;
  if (!read_file(j, &text) || !parse(text, &renames)) return -2;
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

int io_fileset_lock(const char* journal, int wait_ms) {
  // The directory itself is locked: no lock file is left beside the user's.
  std::string dir = dir_of(unix_path(journal));
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (io_flock_polled(fd, wait_ms)) return fd;
  close(fd);
  return -1;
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
  int rc = io_fileset_recover(journal);
  // A journal that could not be finished (or is no journal of ours) may
  // name temporary files: they stay with it.
  if (rc < 0) return -1;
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
  io_unlock_beside(lock);
  return rc;
}

void io_fileset_settle(const char* path, int wait_ms) {
  std::string journal = io_fileset_journal_for(path);
  struct stat st;
  if (lstat(journal.c_str(), &st) != 0) return;  // the usual case: nothing to take
  int lock = io_fileset_lock(journal.c_str(), wait_ms);
  if (lock < 0) return;
  io_fileset_recover(journal.c_str());
  io_unlock_beside(lock);
}
