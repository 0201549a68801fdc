// Document engine, platform layer: files, paths, directory listing, streams
// that tolerate flaky media, temporary names, environment references in
// paths, the print job and the thin `fgv` interface of the word indexes.
// Paths arrive in DOS form (optional "D:", "\" or "/") and are converted to
// Unix form when they reach the system; their case is kept. Questions and
// warnings go to the user through HMessageBox (xl_appservices.h).
// Single-threaded: the conversion buffer, listing pattern, random generator
// and print job are process-wide.
#ifndef XT_ENGINE_PLATFORM_XL_IO_H
#define XT_ENGINE_PLATFORM_XL_IO_H

#include <dirent.h>
#include <stdio.h>
#include <sys/types.h>

#include <string>

enum { IO_NAMELEN = 4096, IO_BUFSIZE = 2048, IO_FINDNAMELEN = 256 };

// One open file; made by io_fopen/io_tmpfile, freed by io_fclose only.
struct IO_FILE {
  FILE* stream;
  char name[IO_NAMELEN];  // Unix form of the path as opened
  char* buf;              // IO_BUFSIZE bytes, the stream's buffer; null for io_tmpfile
  int werr;               // a guarded write failed for good (kept for io_atomic_commit)
  int wrote;              // last operation wrote: the next seek must reach the system
  long pos;               // position after the last read, write or seek made here;
                          // -1 unknown, -2 never kept (append mode)
  int rw;                 // opened for writing as well as reading
  // Known once asked (the first park), so that parking again costs no call
  // to the system: the file's identity and that the descriptor is not
  // handed to child processes.
  int known;
  dev_t dev;
  ino_t ino;
  int cloexec;
  void* mem;              // the handle of a memory work file (io_memtmpfopen), or null
};

// State of one directory listing (the pattern is process-wide).
struct io_finddata {
  DIR* dir;
};

struct io_date {
  int year;   // four digits
  int month;  // 1-12
  int day;    // 1-31
};

// ---- Paths ----
// Unix form of path into out, or into a static 4,097-byte buffer that the
// next call overwrites when out is null. Returns the buffer used.
char* dosptounix(const char* path, char* out);
// Appends "\" unless path is empty or ends in ':', '\' or '/'. Returns path.
char* io_path(char* path);
// Splits at the last separator and the last dot; drive is set empty; any
// output may be null; name and ext hold at most 254 characters. Returns 0.
int io_fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);
// out = dir + name + ext (null parts skipped, drive ignored).
void io_fnmerge(char* out, const char* drive, const char* dir, const char* name, const char* ext);
// Copies at most n characters and always writes a terminator at dst[n].
char* hl_strncpy(char* dst, const char* src, unsigned n);
// Expands $VAR$ references in place; result cut at size-1. Returns path.
char* io_envpath(char* path, int size);

// ---- File-system operations (paths in DOS form) ----
int io_stat(const char* path);            // 0 exists, -1 not
long io_filesize(const char* path);       // bytes, or -1
int io_mkdir(const char* path);           // 0 or -1 (also when it exists)
void io_rmdir(const char* path);
int io_remove(const char* path);          // -1 cannot examine; 0 not a regular file; else unlink result
int io_rename(const char* from, const char* to);
int io_filecopy(const char* from, const char* to);  // 0; -1 (to removed, message shown)
// Chooses and creates (exclusively, empty) a file dir + "%.4u%.4u." + ext
// that did not exist; name receives the bare file name. 0, or -1 after
// 10,000 taken candidates. The caller owns (and eventually removes) the file.
int io_uniquenam(const char* dir, char* name, const char* ext);
int io_tmpnam(const char* dir, char* name);  // io_uniquenam(dir, name, "$$$")
// The same new "$$$" file, handed back open for reading and writing (null
// when no name was free or memory ran out; nothing is then left). Scratch
// files are made this way rather than by name and a second open that
// truncates: on some file systems a file emptied on opening is forced to
// the disk when it is closed.
IO_FILE* io_tmpfopen(const char* dir, char* name);
// ---- Scratch work files in memory ----
// The same new "$$$" file as io_tmpfopen, kept in memory while it is small:
// every io_* operation by its name (open again, open existing, stat, size,
// remove, rename, park, seek, tell, filelen) finds it as it would the file,
// and nothing reaches the system. A file that grows beyond the bound (or
// would take all of them beyond four times the bound) spills into a real
// file of the same name with the same content and position, and goes on
// there; so does one whose descriptor is asked for (io_fileno, io_flock).
// Only for files nothing else reaches by name (no plain fopen/stat, no
// child process): they are gone with the process. A bound of 0 makes
// io_memtmpfopen the same as io_tmpfopen.
IO_FILE* io_memtmpfopen(const char* dir, char* name);
long io_set_membound(long bytes);     // the old bound; default 16 MiB
// For tests: 1 when path (DOS form) names a work file held in memory, 2 when
// one that spilled into a file (still open by the layer), 0 otherwise; and
// how many such names exist.
int io_memfile_state(const char* path);
int io_memfile_count();

int io_getdate(io_date* d);                  // 0, or -1
int io_random(int n);                        // 0..n-1 (0 for n <= 0)

// ---- Directory listing (one at a time per process) ----
// found must hold IO_FINDNAMELEN (256) bytes: whole names are returned, not
// 8.3 ones, because the work-file clean-up deletes by these names.
// -1 also for a file pattern of more than 255 characters (never cut).
int io_findfirst(const char* pattern, char* found, io_finddata* find);  // 0 or -1
int io_findnext(char* found, io_finddata* find);                        // 0 or -1
void io_findclose(io_finddata* find);
// The case-sensitive DOS wildcard match of the listing ('?', '*').
int io_wildmatch(const char* pattern, const char* name);  // 1 match, 0 not

// ---- Streams (guarded operations retry, then ask Yes/No) ----
// open, read, write and seek: quiet attempts (7; 2 for write), a question,
// 6 more per Yes, at most 2 questions, then a failure message. tell, flush
// and line read ask up to 16 times and fail without a message. An end of
// file is a result, never retried; a No fails at once.
IO_FILE* io_fopen(const char* path, const char* mode, unsigned size);  // null on failure
int io_fclose(IO_FILE* f);           // close result; -1 for null
unsigned io_fread(void* buf, unsigned size, unsigned n, IO_FILE* f);   // whole items; 0 on failure
unsigned io_fwrite(const void* buf, unsigned size, unsigned n, IO_FILE* f);
int io_fseek(IO_FILE* f, long offset, int whence);  // 0 or -1
long io_ftell(IO_FILE* f);                           // position or -1
int io_fflush(IO_FILE* f);                           // 0 or -1
char* io_fgets(char* buf, int size, IO_FILE* f);     // buf, or null at end/failure
int io_fputs(const char* s, IO_FILE* f);
int io_fgetc(IO_FILE* f);
int io_fputc(int c, IO_FILE* f);
int io_fileno(IO_FILE* f);
void io_clearerr(IO_FILE* f);
int io_ferror(IO_FILE* f);           // -1 for null
long io_filelen(IO_FILE* f);         // length, position kept; -1 on failure
IO_FILE* io_tmpfile();               // anonymous, removed at close; null on failure

// ---- Handles kept open across closes ----
// The engine closes and opens the same work files again and again (every
// list swap and every pass): a handle it is likely to open again is parked
// instead of closed. Parking flushes it (the file then reads the same to any
// reader) and reports like io_fclose: 0, or -1 with the handle closed. The
// next io_fopen of the same file, while the name still leads to the same
// file, takes the parked handle back at position 0 (emptied for "w" modes)
// instead of opening it again; appending and writing through a handle
// parked for reading open anew. io_remove drops a parked handle of the
// file; a few handles are kept, the oldest closed first.
int io_fpark(IO_FILE* f);
void io_unpark_all();                // closes every parked handle
int io_parked_count();               // handles parked now
// Opens an existing file (a parked handle taken back as by io_fopen); a
// missing file is null at once, without the retry question of io_fopen.
IO_FILE* io_fopen_existing(const char* path, const char* mode);
int io_flock(IO_FILE* f, long from, long len);  // exclusive, non-blocking; 0 or -1

// Builds the retry question for operation word op from errno and asks it;
// 0 = try again (also at once when errno is 0), -1 = the user said No.
int file_kerdez(IO_FILE* f, const char* op, long unused);

// ---- Files the user keeps: atomic replacement ----
// A temporary file in the target's directory, written through f; commit
// checks every write, the flush, the fsync and the close, renames over
// path. The first failure fails the commit: the temporary file is removed,
// the old file stays as it was and the user is told which file it was.
struct IO_ATOMIC {
  IO_FILE* f;
  char tmpname[IO_NAMELEN];  // Unix form
  char path[IO_NAMELEN];     // Unix form of the target
  int quiet;                 // set after begin: a failure tells the user nothing
  // A second descriptor of the temporary file holding an exclusive flock
  // from begin until the file took its name or was removed: a start that
  // finds the lock free knows the writer is gone (io_remove_unlocked).
  int lockfd;
};
int io_atomic_begin(IO_ATOMIC* a, const char* path);  // 0, or -1 (a->f null)
int io_atomic_commit(IO_ATOMIC* a);                   // 0, or -1; a->f is closed either way
void io_atomic_cancel(IO_ATOMIC* a);                  // closes and removes the temporary file
// For a file that takes its name with others (xl_fileset.h): checks every
// write, flushes, fsyncs and closes the temporary file without renaming it;
// its lock is kept until io_atomic_release. 0, or -1 (the temporary file
// removed, the lock released, the user told nothing).
int io_atomic_close(IO_ATOMIC* a);
void io_atomic_release(IO_ATOMIC* a);  // drops the temporary file's lock
// For appending: copies what the target holds now into the new file (a
// link or anything but a regular file at the target counts as empty: it is
// replaced, never read through). 0, or -1 (a write or read failed).
int io_atomic_copy_old(IO_ATOMIC* a);
// A write through a->f failed: cancels and tells the user which file kept
// its old content (the message a failed commit shows).
void io_atomic_fail(IO_ATOMIC* a);
int io_atomic_write(const char* path, const void* data, unsigned long len);  // 0 or -1
// The same without telling the user, for a caller that names the file the
// user knows (a part written under another name first).
int io_atomic_write_quiet(const char* path, const void* data, unsigned long len);  // 0 or -1
// Removes the temporary files an interrupted replacement of path left
// beside it (path + "." + eight digits + "~") whose writer is gone (their
// lock free, io_remove_unlocked). Called under the lock every save of path
// takes; a save made without it (not had in time) keeps its file by the
// file's own lock. The number removed.
int io_atomic_leftovers(const char* path);
// Removes path when it is a regular file that no process holds an flock on
// (its writer is gone), checked on the file the name leads to at removal.
// 1 removed, 0 kept (locked, missing, not a regular file).
int io_remove_unlocked(const char* path);
// The same, telling why a file was kept. Opened without the retry question:
// a name that vanished since it was listed is a holder that has ended.
enum {
  IO_HOLDER_UNKNOWN = -1,  // could not be opened or locked for another reason
  IO_HOLDER_GONE = 0,      // no such file any more (or the name leads elsewhere)
  IO_HOLDER_ENDED = 1,     // it was free: removed
  IO_HOLDER_LIVES = 2,     // locked by a holder that lives
  IO_HOLDER_NOFILE = 3     // not a regular file (a link, a directory): kept
};
int io_remove_if_ended(const char* path);
// Creates the new regular file path (Unix form) holding an exclusive flock
// on it before any other process can find it under its name: made unnamed
// in its directory, locked, then linked to its name; where the file system
// has no unnamed files, created exclusively, locked, and given up when a
// clean-up took it in between. access is O_WRONLY or O_RDWR; mode, when not
// -1, is set exactly (else 0666 less the umask). The descriptor (close-on-
// exec), *locked false only on a file system without flock; -1 with errno
// EEXIST when the name is taken, else the failure.
int io_create_locked(const char* path, int access, int mode, bool* locked);
// For tests: false makes io_create_locked take the road of a file system
// without unnamed files. The old setting.
bool io_set_unnamed_create(bool on);
// Makes the renames in the directory of path durable (fsync of the
// directory); failures are ignored: nothing written is lost by them.
void io_sync_dir(const char* path);
// Tells the user that the file at path kept its old content because the
// new one could not be written (the message of a failed commit).
void io_save_failed(const char* path);
// Serialises a read-merge-replace of a file that several copies of the
// program share: an exclusive advisory lock on path + ".lck" beside it
// (made when missing, never removed; a directory or a lock file this copy
// may not write is locked for reading; a link is never followed). Waits at
// most wait_ms. The descriptor, or -1 when it could not be taken in time or
// at all: the caller saves all the same and says so (xl_lock.h).
int io_lock_beside(const char* path, int wait_ms);
void io_unlock_beside(int fd);  // -1 does nothing
// The same replacement for the engine's scratch work files, which are
// deleted at close and never outlive a crash: every write and the close are
// checked and a failure keeps the old file, but nothing is forced to disk.
int io_scratch_write(const char* path, const void* data, unsigned long len);  // 0 or -1

// ---- Print job (one per process) ----
// The write directory of spool files and engine temporary names; set by the
// catalogue. Kept with a trailing separator ("/" added when missing);
// default "/tmp/".
void io_set_writedir(const char* dir);
const char* io_get_writedir();
// Called before a "$$$" file (or a replacement of one) is made in the
// write directory, by its maker or as a memory work file spills: such
// files are what another copy's start removes as an ended copy's unless
// this copy is seen running, so the engine makes sure here that it is.
// Null: nothing is called.
void io_set_workfile_guard(void (*guard)());
int io_prnopen(const char* command);  // 0, or -1 (no argument, no spool file)
int io_prnchar(int byte);             // 0, or -1 (user gave up)
int io_prnstr(const char* s);         // 0, or -1 at the first failure
void io_prnflush();
// Closes the spool file, runs the command with the spool file as standard
// input, removes the spool file. 0 printed; -1 no command or printing failed
// (the failure was shown to the user).
int io_prnclose();

// ---- Message hooks ----
int PLATIO_RAKERDEZ(const char* text);  // Yes/No "Figyelem!"; 0 Yes, -1 otherwise
void PLATIO_HIBA(const char* text);     // OK box "Figyelem!"
void PLATIO_KRITHIBA(const char* text); // OK box "Kritikus hiba!"
void PLATIO_ON();                       // after a child process ended
// A piece of a message (a path, a system text) in UTF-8: one that is not
// UTF-8 is taken as ISO-8859-2.
std::string io_utf8_piece(const char* text);

// ---- fgv interface of the word indexes ----
IO_FILE* fgvopen(const char* path, int letter);  // 'c' create, 'r' read, 'w' update/create
int fgvclose(IO_FILE* h);
long fgvseek(IO_FILE* h, long pos);              // pos, or -1
long fgvread(IO_FILE* h, void* buf, long n);     // bytes read
long fgvwrite(IO_FILE* h, const void* buf, long n);
int fgvcreatetmpname(char* out, const char* dir);  // io_tmpnam result; out = dir + name
int fgvdeletetmpfile(const char* path);
char* fgvmergefilename(char* out, const char* p1, const char* p2, const char* p3, const char* p4);
int fgvsplitfilename(const char* path, char* drive, char* dir, char* name, char* ext);
long fgvfilelen(const char* path);

// ---- Fault injection for tests ----
// Operations of the guarded streams that a fault can hit.
enum {
  IO_OP_OPEN = 1, IO_OP_READ = 2, IO_OP_WRITE = 4, IO_OP_SEEK = 8,
  IO_OP_TELL = 16, IO_OP_FLUSH = 32, IO_OP_GETS = 64, IO_OP_ALL = 127
};
// errnum that makes reads and line reads meet the end of the file (other
// operations fail with EIO).
enum { IO_FAULT_EOF = -1 };
// The next count system attempts of the operations in ops fail with errnum
// (e.g. ENOENT, ENOSPC, EIO; or IO_FAULT_EOF); count < 0 fails them all.
void io_fault_set(int ops, int count, int errnum);
void io_fault_clear();
// System attempts of the operations in ops since the last io_fault_set or
// io_fault_clear.
long io_fault_attempts(int ops);

#endif
