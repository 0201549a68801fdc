// Platform layer: files that change together, replaced as one. Each new
// file is written whole under a temporary name beside its target and
// synced; then a journal in the same directory names the renames still to
// do, the renames follow and the journal goes. A kill before the journal
// leaves the old set (its temporaries are removed by the next recovery), a
// kill after it the new set (the next recovery does the renames again).
//
// One journal per directory. Every commit and recovery of a journal runs
// under one lock that every copy of the program takes for it: the
// directory's exclusive lock (io_fileset_lock, IoFileSetSave), or a lock of
// the caller's own that covers the set. A reading of a set's files holds
// the same lock shared (IoFileSetRead), so it sees the old set or the new
// one, never a commit half done. A save that waits for readings goes
// before every reading that begins after it (the lock's turnstile,
// "xtsave.lck" beside the journal), so readings without pause in other
// copies never starve it; a holder of the turnstile that does not go on
// costs the readings of a copy one wait in all. A save that could not have
// its lock in time goes on without it and the user is told so
// (IoFileSetSave::report).
#ifndef XT_ENGINE_PLATFORM_XL_FILESET_H
#define XT_ENGINE_PLATFORM_XL_FILESET_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/platform/service_slot.h"
#include "engine/platform/xl_io.h"
#include "engine/platform/xl_lock.h"

class IoFileSet {
 public:
  // journal: the journal's path; every file of the set lies in its directory.
  explicit IoFileSet(const char* journal);
  ~IoFileSet();  // what was not committed is removed
  IoFileSet(const IoFileSet&) = delete;
  IoFileSet& operator=(const IoFileSet&) = delete;

  // Writes data into a new temporary file beside target (checked writes,
  // fsync). false on a failure (nothing is left of it).
  bool add(const char* target, const void* data, unsigned long len);
  // A file the caller wrote completely under temp (beside target); it is
  // synced at commit and removed when the set is not committed.
  bool stage(const char* temp, const char* target);
  // Finishes an earlier commit a kill cut short, then replaces every target
  // as one. A journal another copy is following (one saving without the
  // lock) is never replaced, nor removed by this one. 0; -1 when the set
  // could not be made or a target is a directory (the old files stay, the
  // temporaries are removed); -2 when a rename failed after the journal was
  // written and trying again did not help (the journal stays: the next
  // recovery finishes the set). A temporary file gone after the journal was
  // written took its name through another copy's recovery of the journal.
  int commit();

 private:
  struct Entry {
    Entry() : atomic(), synced(false) { atomic.lockfd = -1; }
    std::string temp, target;
    IO_ATOMIC atomic;  // of add(): the temporary file's lock
    bool synced;
  };
  std::string journal_;
  std::vector<Entry> entries_;
  bool done_ = false;
};

// Two moments of a commit and a reading that a test acts at: another copy's
// journal made just before this commit's journal takes its name, the
// recoveries of a reading counted. The product's does nothing.
class FileSetSteps {
 public:
  virtual ~FileSetSteps() = default;
  // A commit's journal is written under its temporary name and takes the
  // journal's name next (at each try).
  virtual void journal_naming(const char* /*journal*/) {}
  // A reading is about to finish the journal it found (at each attempt).
  virtual void reading_recovers(const char* /*journal*/) {}
};
extern ServiceSlot<FileSetSteps> fileset_steps;

// Rolls the journal forward when one is there: the renames it names that
// are not done yet are done, then it is removed. 1 finished, 0 no journal,
// -1 a rename failed, or a journal that cannot be followed could not be set
// aside (the journal stays), -2 a journal that cannot be followed (not a
// regular file, not whole, a name outside its directory, a temporary file
// that is a link or a directory, a target that is a directory): nothing it
// names is touched; it is set aside under the name io_fileset_aside_name
// gives and the user is told once, with both names.
int io_fileset_recover(const char* journal);
// The name a journal that cannot be followed is set aside under: the
// journal's with ".felretett" and, from the second, a number.
std::string io_fileset_aside_name(const char* journal, int n);
// The lock of the journal's directory: an exclusive flock on the directory
// itself, waited for at most wait_ms (holding the turnstile meanwhile). Its
// descriptor, or -1; released with io_fileset_unlock.
int io_fileset_lock(const char* journal, int wait_ms);
void io_fileset_unlock(int fd);  // -1 does nothing
// Before the files of a set in the directory of path are read: waits at
// most wait_ms for a commit under way there, rolls a journal it finds
// forward (under the exclusive lock) and holds the directory's lock shared
// until io_fileset_read_unlock, so that no commit begins while the caller
// reads. Within a commit of this copy's own (its lock held here) nothing is
// waited for. A reading that begins while a save waits for the lock (in
// any copy) waits until that save is done, unless this copy is reading
// there already. A turnstile held by one holder through a whole wait of
// IO_LOCK_WAIT_MS is held by one that does not go on (a save waits for it
// no longer): this reading then takes the directory's lock at once if it
// is free, the readings after it pass that turnstile without a wait while
// the same holder keeps it, and the user is told once, when this copy's
// readings are over (io_fileset_read_unlock). The descriptor; -1 when the
// directory cannot be opened (no set is there) or the wait ran out: the
// caller reads all the same, and in the latter case the user is told that
// what is read may be part old, part new.
int io_fileset_read_lock(const char* path, int wait_ms);
void io_fileset_read_unlock(int fd);  // -1 does nothing
// The journal of the sets saved in the directory of path.
std::string io_fileset_journal_for(const char* path);
// Recovers the journal and removes the temporary files of atomic
// replacements (name "." eight digits "~") in its directory whose writer is
// gone (io_remove_unlocked); with staging also every staging file of an
// online update ("NNNNNNNN.$$$" and the temporary files of writes into
// them, "NNNNNNNN.$$$.*": each is made and dropped under this lock).
// Takes the journal's lock without waiting. The number of files removed, or
// -1 when the lock was busy or the journal could not be finished (then no
// temporary file is touched: a journal may still name it). A journal that
// cannot be followed is set aside, and the sweep goes on.
int io_fileset_sweep(const char* journal, bool staging);
// The same under the lock the caller holds.
int io_fileset_sweep_locked(const char* journal, bool staging);
// What the user is told of a save of a set whose result is rc (of
// IoFileSet::commit, or -1 for a set that could not be made): nothing when
// it was saved under its lock; that it was saved without it (io_lock_missed)
// when not locked; for -1 that the save failed and the old files stay; for
// -2 that it was not finished and the next save or start finishes it. path
// is the file the user knows. 0 when the new files are in place, else -1.
int io_fileset_report(int rc, bool locked, const char* path);
// True for a name an atomic replacement gives its temporary file.
bool io_is_atomic_tempname(const char* name);

// A reading of a set's files in the directory of path, for the object's
// life (io_fileset_read_lock).
class IoFileSetRead {
 public:
  explicit IoFileSetRead(const char* path, int wait_ms = IO_LOCK_WAIT_MS)
      : fd_(io_fileset_read_lock(path, wait_ms)) {}
  ~IoFileSetRead() { io_fileset_read_unlock(fd_); }
  IoFileSetRead(const IoFileSetRead&) = delete;
  IoFileSetRead& operator=(const IoFileSetRead&) = delete;

 private:
  int fd_;
};

// A save of a set in the directory of path, for the object's life: the
// directory's lock, waited for as every lock is, and a journal found there
// finished under it, so that the set can be read, changed and written back
// whole. Without the lock in time the save goes on and report says so.
class IoFileSetSave {
 public:
  explicit IoFileSetSave(const char* path, int wait_ms = IO_LOCK_WAIT_MS);
  ~IoFileSetSave() { io_fileset_unlock(lock_); }
  IoFileSetSave(const IoFileSetSave&) = delete;
  IoFileSetSave& operator=(const IoFileSetSave&) = delete;
  const char* journal() const { return journal_.c_str(); }
  bool locked() const { return lock_ >= 0; }
  // io_fileset_report for this save.
  int report(int rc, const char* path) const { return io_fileset_report(rc, locked(), path); }

 private:
  std::string journal_;
  int lock_;
};

#endif
