// Platform layer: files that change together, replaced as one. Each new
// file is written whole under a temporary name beside its target and
// synced; then a journal in the same directory names the renames still to
// do, the renames follow and the journal goes. A kill before the journal
// leaves the old set (its temporaries are removed by the next recovery), a
// kill after it the new set (the next recovery does the renames again).
//
// One journal per directory. Every commit and recovery of a journal must
// run under one lock that every copy of the program takes for it
// (io_fileset_lock, or a lock of the caller's own that covers the set).
#ifndef XT_ENGINE_PLATFORM_XL_FILESET_H
#define XT_ENGINE_PLATFORM_XL_FILESET_H

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"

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
  // as one. 0; -1 when the set could not be made or a target is a directory
  // (the old files stay, the
  // temporaries are removed); -2 when a rename failed after the journal was
  // written and trying again did not help (the journal stays: the next
  // recovery finishes the set).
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

// Rolls the journal forward when one is there: the renames it names that
// are not done yet are done, then it is removed. 1 finished, 0 no journal,
// -1 a rename failed (the journal stays), -2 not a journal of this form
// (left as it is for the caller).
int io_fileset_recover(const char* journal);
// The lock of the journal's directory: an exclusive flock on the directory
// itself, waited for at most wait_ms. Its descriptor, or -1; released with
// io_unlock_beside.
int io_fileset_lock(const char* journal, int wait_ms);
// The journal of the sets saved in the directory of path.
std::string io_fileset_journal_for(const char* path);
// Recovers the journal and removes the temporary files of atomic
// replacements (name "." eight digits "~") in its directory whose writer is
// gone (io_remove_unlocked); with staging also every staging file of an
// online update ("NNNNNNNN.$$$" and the temporary files of writes into
// them, "NNNNNNNN.$$$.*": each is made and dropped under this lock).
// Takes the journal's lock without waiting. The number of files removed, or
// -1 when the lock was busy or the journal could not be finished (then no
// temporary file is touched: a journal may still name it).
int io_fileset_sweep(const char* journal, bool staging);
// The same under the lock the caller holds.
int io_fileset_sweep_locked(const char* journal, bool staging);
// Before a set of the directory of path is read: a journal there is rolled
// forward, under its lock (waits at most wait_ms for a commit under way).
void io_fileset_settle(const char* path, int wait_ms);
// True for a name an atomic replacement gives its temporary file.
bool io_is_atomic_tempname(const char* name);

#endif
