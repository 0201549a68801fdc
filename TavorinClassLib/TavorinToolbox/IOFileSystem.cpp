// File-system utilities and the directory listing by name pattern. Relies
// on POSIX calls and on the file helpers of IOFileNames.h.
#include "TavorinClassLib/TavorinToolbox/IOFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/IOFileNames.h"

// Handles files and directories by path and lists a directory by a name pattern. Narrow paths are
// given forward slashes on a copy, and wide forms are narrowed and passed on to the narrow ones.
// The wildcard operations share ForMatching, which lists with CIOFindFile, enters subdirectories
// on request and hands matching files to the single-file operations. Failures come back as -1,
// except that a copy buffer that cannot be allocated throws a char* text. The counter defined here
// also covers CIOFile: opening raises it, closing lowers it.
int CIOFileSystem::m_OpenFileCnt = 0;
CIOFileSystem IOFileSystem;

static const size_t kCopyPiece = 65536;

// Seeds rand() for the whole process when the global object is built.
CIOFileSystem::CIOFileSystem() { srand((unsigned)time(nullptr)); }

// Copies at most cap-1 characters of s into out and terminates it.
static void put_cut(char* out, const std::string& s, size_t cap) {
  // A null destination is skipped, which lets callers of the splitting and listing functions leave
  // out results they do not want. cap includes the closing zero.
  if (!out) return;
  size_t n = s.size() < cap - 1 ? s.size() : cap - 1;
  memcpy(out, s.data(), n);
  out[n] = 0;
}

// stat follows symbolic links, so the mode is that of the link's target. MakeDir uses the -1 as
// its test for a missing directory.
int CIOFileSystem::StatMode(const char* path) {
  if (!path) return -1;
  std::string p = iofile_slashed(path);
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return -1;
  return (int)st.st_mode;
}

int CIOFileSystem::StatModeW(const wchar_t* path) {
  if (!path) return -1;
  std::string p = iofile_narrow(iofile_slashed(path).c_str());
  return StatMode(p.c_str());
}

int CIOFileSystem::ChMod(const char* path, int mode) {
  if (!path) return -1;
  std::string p = iofile_slashed(path);
  return chmod(p.c_str(), (mode_t)mode) == 0 ? 0 : -1;
}

static struct timespec time_of(struct tm* t) {
  struct timespec ts;
  // A null date keeps UTIME_OMIT, which tells utimensat to leave that one time unchanged.
  ts.tv_nsec = UTIME_OMIT;
  ts.tv_sec = 0;
  if (t) {
    // mktime normalizes the struct it is given, so it works on a copy. Setting tm_isdst to -1 lets
    // it find out for itself whether summer time applied on that date.
    struct tm copy = *t;
    copy.tm_isdst = -1;
    ts.tv_sec = mktime(&copy);
    ts.tv_nsec = 0;
  }
  return ts;
}

int CIOFileSystem::ChDate(const char* path, struct tm* access, struct tm* modify) {
  if (!path) return -1;
  std::string p = iofile_slashed(path);
  struct timespec ts[2] = {time_of(access), time_of(modify)};
  return utimensat(AT_FDCWD, p.c_str(), ts, 0) == 0 ? 0 : -1;
}

// The first of the three dates is ignored; only access and modification times are set.
int CIOFileSystem::ChDate(const char* path, struct tm*, struct tm* access, struct tm* modify) {
  return ChDate(path, access, modify);
}

// ---------------------------------------------------------------- splitting and joining

// The pieces of a path: dir up to the last "/", the rest split at its last ".".
struct PathParts {
  // dir keeps its final slash and ext its dot, so dir + name + ext gives the path back unless a
  // piece was cut. rest is name and ext together.
  std::string dir, rest, name, ext;
};

static PathParts split_path(const std::string& p) {
  PathParts r;
  // "/a/b.tar.gz" gives dir "/a/", rest "b.tar.gz", name "b.tar" and ext ".gz". For ".profile" the
  // last dot is the first character, so name is empty and ext is the whole text.
  size_t slash = p.rfind('/');
  if (slash != std::string::npos) {
    r.dir = p.substr(0, slash + 1);
    r.rest = p.substr(slash + 1);
  } else {
    r.rest = p;
  }
  size_t dot = r.rest.rfind('.');
  if (dot != std::string::npos) {
    r.name = r.rest.substr(0, dot);
    r.ext = r.rest.substr(dot);
  } else {
    r.name = r.rest;
  }
  // Cutting comes after the split at the dot, so a name that is too long still keeps its
  // extension. The limits match the 4096 and 255 byte buffers used by the callers.
  if (r.dir.size() > 4095) r.dir.resize(4095);
  if (r.rest.size() > 254) r.rest.resize(254);
  if (r.name.size() > 254) r.name.resize(254);
  if (r.ext.size() > 254) r.ext.resize(254);   // the buffer's 255th byte is the zero
  return r;
}

int CIOFileSystem::Fnsplit(const char* path, char* dir, char* name) {
  PathParts r = split_path(iofile_slashed(path));
  int flags = 0;
  if (!r.dir.empty()) flags |= FNS_DIRECTORY;
  // Here the file-name flag also depends on the caller having asked for the name; the longer form
  // below sets its flags from the path alone.
  if (name && !r.rest.empty()) flags |= FNS_FILENAME;
  put_cut(dir, r.dir, 4096);
  put_cut(name, r.rest, 255);
  return flags;
}

int CIOFileSystem::Fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
  PathParts r = split_path(iofile_slashed(path));
  int flags = 0;
  if (!r.dir.empty()) flags |= FNS_DIRECTORY;
  if (!r.name.empty()) flags |= FNS_FILENAME;
  if (!r.ext.empty()) flags |= FNS_EXTENSION;
  // There are no drive letters in these paths, so the drive is returned empty.
  if (drive) drive[0] = 0;
  put_cut(dir, r.dir, 4096);
  put_cut(name, r.name, 255);
  put_cut(ext, r.ext, 255);
  return flags;
}

static std::string merge(const char* dir, const char* name) {
  std::string out = dir ? dir : "";
  // An empty directory adds no slash, so the name stays relative and does not move to the root.
  if (!out.empty() && out.back() != '/') out += '/';
  out += name ? name : "";
  return out;
}

int CIOFileSystem::Fnmerge(char* out, const char* dir, const char* name) {
  if (!out) return -1;
  put_cut(out, merge(dir, name), 4096);
  return 0;
}

int CIOFileSystem::Fnmerge(char* out, const char*, const char* dir, const char* name,
                           const char* ext) {
  if (!out) return -1;
  std::string s = merge(dir, name);
  if (ext && *ext) {
    // The extension may come with or without its dot: "txt" and ".txt" both give "name.txt".
    if (*ext != '.') s += '.';
    s += ext;
  }
  put_cut(out, s, 4096);
  return 0;
}

// ---------------------------------------------------------------- files

int CIOFileSystem::DeleteFile(const char* path) {
  if (!path) return -1;
  std::string p = iofile_slashed(path);
  return unlink(p.c_str()) == 0 ? 0 : -1;
}

int CIOFileSystem::DeleteFileWW(const wchar_t* path) {
  if (!path) return -1;
  std::string p = iofile_narrow(iofile_slashed(path).c_str());
  return DeleteFile(p.c_str());
}

// rename() replaces an existing target in one step, so the target is never
// deleted ahead of a rename that might still fail.
int CIOFileSystem::RenameFile(const char* from, const char* to) {
  if (!from || !to) return -1;
  std::string f = iofile_slashed(from), t = iofile_slashed(to);
  if (rename(f.c_str(), t.c_str()) == 0) return 0;
  // Only a move between file systems (EXDEV) falls back to copying. The source is removed after
  // the copy is complete; if that removal fails, the result is -1 and both files exist.
  if (errno != EXDEV) return -1;
  if (CopyFile(f.c_str(), t.c_str()) != 0) return -1;
  return unlink(f.c_str()) == 0 ? 0 : -1;
}

// The text is allocated with new[], so the catching code frees it with delete[], as with the texts
// thrown by CIOFile.
[[noreturn]] static void throw_memory() {
  static const char msg[] = "CIOFileSystem:memory allocation failed";
  char* text = new char[sizeof msg];
  memcpy(text, msg, sizeof msg);
  throw text;
}

// Copies all of src (size bytes) into dst; false on a short read or write.
static bool copy_stream(FILE* src, FILE* dst, long long size) {
  char* buf = new (std::nothrow) char[kCopyPiece];
  if (!buf) throw_memory();
  long long done = 0;
  bool ok = true;
  // size was taken before the copy began, so a file appended to itself ends there and does not
  // chase its own growing end. 150,000 bytes go as 65,536, 65,536 and 18,928; a source that ends
  // early makes the result false.
  while (done < size) {
    size_t want = size - done < (long long)kCopyPiece ? (size_t)(size - done) : kCopyPiece;
    size_t got = fread(buf, 1, want, src);
    if (got == 0) break;
    if (fwrite(buf, 1, got, dst) != got) {
      ok = false;
      break;
    }
    done += (long long)got;
  }
  delete[] buf;
  return ok && done == size;
}

int CIOFileSystem::CopyOrAppend(const char* from, const char* to, bool append) {
  if (!from || !to) return -1;
  std::string f = iofile_slashed(from), t = iofile_slashed(to);
  FILE* src = fopen(f.c_str(), "rb");
  if (!src) return -1;
  struct stat st;
  // Only regular files are accepted, because the copy needs a known size and opening a directory
  // for reading can succeed.
  if (fstat(fileno(src), &st) != 0 || !S_ISREG(st.st_mode)) {
    fclose(src);
    return -1;
  }
  long long size = (long long)st.st_size;
  if (append) {
    FILE* dst = fopen(t.c_str(), "ab");
    if (!dst) {
      fclose(src);
      return -1;
    }
    bool ok = copy_stream(src, dst, size);
    fclose(src);
    if (fclose(dst) != 0) ok = false;
    return ok ? 0 : -1;
  }
  // The copy goes to a temporary file in the target's directory and replaces
  // the target only when complete, so a failed copy never loses the old file.
  std::string tmp = t + ".XXXXXX";
  // mkstemp replaces the X characters with a unique suffix and creates the file. Being in the
  // target's directory keeps it on the same file system, which the final rename needs.
  int fd = mkstemp(&tmp[0]);
  if (fd < 0) {
    fclose(src);
    return -1;
  }
  struct stat old;
  mode_t mode;
  if (stat(t.c_str(), &old) == 0) {
    // An existing target passes its permission bits on to the new file, since the rename puts a
    // different file in its place.
    mode = old.st_mode & 07777;
  } else {
    // The mask can only be read by setting it, so it is set and put back at once. With a mask of
    // 022 a new target gets 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // mkstemp creates the file for its owner only, so the wanted mode has to be set explicitly.
  fchmod(fd, mode);
  // From here the stream owns fd and fclose closes it; only when fdopen fails must fd be closed
  // directly.
  FILE* dst = fdopen(fd, "w+b");
  if (!dst) {
    close(fd);
    unlink(tmp.c_str());
    fclose(src);
    return -1;
  }
  bool ok = false;
  // copy_stream throws when its buffer cannot be allocated. Both streams and the temporary file
  // are released before the same exception goes on to the caller.
  try {
    ok = copy_stream(src, dst, size);
  } catch (...) {
    fclose(src);
    fclose(dst);
    unlink(tmp.c_str());
    throw;
  }
  fclose(src);
  // The data is forced to disk before the rename, so the target's name does not come to point at
  // contents that were not yet stored.
  if (fflush(dst) != 0 || fsync(fileno(dst)) != 0) ok = false;
  if (fclose(dst) != 0) ok = false;
  if (ok && rename(tmp.c_str(), t.c_str()) != 0) ok = false;
  // Covers a failed copy, flush, close or rename alike, so no temporary file is left behind.
  if (!ok) unlink(tmp.c_str());
  return ok ? 0 : -1;
}

int CIOFileSystem::CopyFile(const char* from, const char* to) { return CopyOrAppend(from, to, false); }
int CIOFileSystem::AppendFile(const char* from, const char* to) {
  return CopyOrAppend(from, to, true);
}

// ---------------------------------------------------------------- wildcard operations

enum { OP_DELETE, OP_COPY, OP_APPEND, OP_MOVE };

// Stops at the first failure, with the entries handled so far staying done. A pattern that matches
// nothing is a success.
int CIOFileSystem::ForMatching(int op, const char* pattern, const char* toDir, bool recursive) {
  if (!pattern) return -1;
  PathParts parts = split_path(iofile_slashed(pattern));
  std::string target;
  if (op != OP_DELETE) {
    if (!toDir) return -1;
    // The final slash lets names be added directly below. An empty target stays empty and means
    // the current directory.
    target = iofile_slashed(toDir);
    if (!target.empty() && target.back() != '/') target += '/';
  }
  // Every entry is listed: files are taken by the pattern, while
  // subdirectories are entered whatever their names, so "*.tmp" with
  // recursion reaches the .tmp files below.
  CIOFindFile find;
  if (find.Init(parts.dir.c_str(), "*") != 0) return -1;
  std::string dir = parts.dir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  char path[4096], name[255];
  while (find.Next(path, name) == 0) {
    // Without this test the recursion would enter the directory itself and its parent again and
    // again.
    if (!strcmp(name, ".") || !strcmp(name, "..")) continue;
    std::string src = dir + name;
    struct stat st;
    // lstat: a link to a directory is handled as the link itself, so a
    // recursive delete never reaches outside the tree it was given.
    if (lstat(src.c_str(), &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) {
      if (!recursive) continue;
      std::string sub = src + "/" + parts.rest;
      if (op == OP_DELETE) {
        if (ForMatching(op, sub.c_str(), nullptr, true) != 0) return -1;
        // Only an emptied subdirectory goes; one still holding other files stays.
        if (rmdir(src.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST) return -1;
      } else {
        std::string into = target + name;
        // The subdirectory is made before its files are handled, because the copy, append and
        // rename calls do not create directories. It is made even if no file in it matches.
        if (MakeDir(into.c_str()) != 0) return -1;
        if (ForMatching(op, sub.c_str(), into.c_str(), true) != 0) return -1;
      }
      continue;
    }
    if (!CIOFindFile::FFCompare(name, parts.rest.c_str())) continue;
    std::string dst = target + name;
    int r = 0;
    switch (op) {
      case OP_DELETE: r = unlink(src.c_str()) == 0 ? 0 : -1; break;
      case OP_COPY: r = CopyFile(src.c_str(), dst.c_str()); break;
      case OP_APPEND: r = AppendFile(src.c_str(), dst.c_str()); break;
      case OP_MOVE: r = RenameFile(src.c_str(), dst.c_str()); break;
    }
    if (r != 0) return -1;
  }
  return 0;
}

int CIOFileSystem::DeleteFiles(const char* pattern, bool recursive) {
  return ForMatching(OP_DELETE, pattern, nullptr, recursive);
}
int CIOFileSystem::CopyFiles(const char* pattern, const char* toDir, bool recursive) {
  return ForMatching(OP_COPY, pattern, toDir, recursive);
}
int CIOFileSystem::AppendFiles(const char* pattern, const char* toDir, bool recursive) {
  return ForMatching(OP_APPEND, pattern, toDir, recursive);
}
int CIOFileSystem::MoveFiles(const char* pattern, const char* toDir, bool recursive) {
  return ForMatching(OP_MOVE, pattern, toDir, recursive);
}

// ---------------------------------------------------------------- directories

static std::string format_path(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  // An empty path stays empty, so it does not turn into the root. Otherwise trailing blanks go and
  // one slash is ensured: "a\b  " becomes "a/b/".
  if (p.empty()) return p;
  while (!p.empty() && p.back() == ' ') p.pop_back();
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

int CIOFileSystem::MakeDir(const char* path) {
  if (!path) return -1;
  // format_path adds the final slash that puts the last component into the directory part; without
  // it that component would be taken for a file name and not created.
  std::string dir = split_path(format_path(path)).dir;
  // "//server/share/...": server and share are not ours to create.
  int skip = (dir.size() > 2 && dir[0] == '/' && dir[1] == '/') ? 2 : 0;
  for (size_t i = 1; i < dir.size(); i++) {
    // "/a/b/" tests "/a" at position 2 and "/a/b" at position 4. Starting at 1 leaves out the
    // root, and the second slash of a doubled pair is passed over.
    if (dir[i] != '/' || dir[i - 1] == '/') continue;
    if (skip > 0) {
      skip--;
      continue;
    }
    std::string part = dir.substr(0, i);
    if (StatMode(part.c_str()) == -1 && mkdir(part.c_str(), 0777) != 0) return -1;
  }
  return 0;
}

int CIOFileSystem::DeleteDir(const char* path) {
  if (!path) return -1;
  std::string p = iofile_slashed(path);
  int mode = StatMode(p.c_str());
  if (mode == -1) return -1;
  // A path that exists but is not a directory is left alone and gives 0. rmdir itself removes only
  // empty directories.
  if (!S_ISDIR((mode_t)mode)) return 0;
  return rmdir(p.c_str()) == 0 ? 0 : -1;
}

// Unlike RenameFile there is no copying fallback, so a move to another file system gives -1.
int CIOFileSystem::RenameDir(const char* from, const char* to) {
  if (!from || !to) return -1;
  std::string f = iofile_slashed(from), t = iofile_slashed(to);
  return rename(f.c_str(), t.c_str()) == 0 ? 0 : -1;
}

char* CIOFileSystem::FormatPath(char* path) {
  if (!path) return path;
  std::string p = format_path(path);
  // Works in place, and the text can grow by one character for the slash, so the buffer needs room
  // for it.
  memcpy(path, p.c_str(), p.size() + 1);
  return path;
}

void CIOFileSystem::SlashWindrower(char* path) {
  if (!path) return;
  for (; *path; path++)
    if (*path == '\\') *path = '/';
}

void CIOFileSystem::SlashWindrower(wchar_t* path) {
  if (!path) return;
  for (; *path; path++)
    if (*path == L'\\') *path = L'/';
}

// ---------------------------------------------------------------- CIOFindFile

CIOFindFile::CIOFindFile() : m_dir(nullptr) {
  // A null m_dir means that no listing is open; Next and Reset test it.
  m_path[0] = 0;
  m_pattern[0] = 0;
}

CIOFindFile::~CIOFindFile() { Reset(); }

int CIOFindFile::Init(const char* pattern) {
  if (!pattern) return -1;
  PathParts r = split_path(iofile_slashed(pattern));
  return Init(r.dir.c_str(), r.rest.c_str());
}

int CIOFindFile::Init(const char* dir, const char* pattern) {
  // Ends an earlier listing first, so an object can be used again without losing its handle or
  // leaving the count too high.
  Reset();
  // The slash added here lets Next join m_path and the entry name directly.
  std::string d = format_path(iofile_slashed(dir));
  put_cut(m_path, d, sizeof m_path);
  put_cut(m_pattern, pattern ? pattern : "", sizeof m_pattern);
  // A directory that did not fit was cut in m_path, and opening that would list a different one.
  if (d.empty() || d.size() >= sizeof m_path) return -1;
  m_dir = opendir(m_path);
  if (!m_dir) return -1;
  IOFileSystem.IncOpenFileCount();
  return 0;
}

int CIOFindFile::Next(char* path, char* name) {
  if (!m_dir) return -1;
  while (struct dirent* e = readdir(m_dir)) {
    // Entries come in the order the system returns them, unsorted, and "." and ".." are included
    // when the pattern fits them.
    if (!FFCompare(e->d_name, m_pattern)) continue;
    put_cut(name, e->d_name, 255);
    put_cut(path, std::string(m_path) + e->d_name, 4096);
    return 0;
  }
  // The directory stays open after the last entry until Reset, a new Init or the destructor closes
  // it.
  return -1;
}

int CIOFindFile::Reset() {
  if (m_dir) {
    closedir(m_dir);
    m_dir = nullptr;
    IOFileSystem.DecOpenFileCount();
  }
  return 0;
}

// "*" is matched by keeping the last star as the only backtracking point:
// the same answers as trying every position, without exponential time.
int CIOFindFile::FFCompare(const char* name, const char* pattern) {
  if (!name || !pattern) return 0;
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    // The star is tested first so that a "*" inside the name is not matched as a plain character.
    // It starts out matching nothing, with resume marking where it began.
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || *pattern == *name) {
      pattern++;
      name++;
    } else if (star) {
      // The last star takes one more character and the rest is tried again. For "abcbd" and
      // "a*bd", "bd" fails at the first b, the star grows over "b" and "c", and the second try at
      // "bd" succeeds.
      pattern = star + 1;
      name = ++resume;
    } else {
      return 0;
    }
  }
  while (*pattern == '*') pattern++;
  return *pattern == 0 ? 1 : 0;
}

// ---------------------------------------------------------------- string forms

int CIOFileSystem::Fnsplit(const char* path, CStringA& drive, CStringA& dir, CStringA& name,
                           CStringA& ext) {
  PathParts r = split_path(iofile_slashed(path));
  int flags = 0;
  if (!r.dir.empty()) flags |= FNS_DIRECTORY;
  if (!r.name.empty()) flags |= FNS_FILENAME;
  if (!r.ext.empty()) flags |= FNS_EXTENSION;
  drive = "";
  dir = r.dir;
  name = r.name;
  ext = r.ext;
  return flags;
}

int CIOFileSystem::FnsplitA(const char* path, CStringA& drive, CStringA& dir, CStringA& name,
                            CStringA& ext) {
  return Fnsplit(path, drive, dir, name, ext);
}

int CIOFileSystem::FnsplitW(const wchar_t* path, CStringW& drive, CStringW& dir, CStringW& name,
                            CStringW& ext) {
  // The split runs on the narrow form, so the length limits count bytes. Bytes the locale cannot
  // decode survive both conversions.
  std::string p = iofile_narrow(iofile_slashed(path).c_str());
  CStringA d, di, n, e;
  int flags = Fnsplit(p.c_str(), d, di, n, e);
  drive.clear();
  dir.assign(iofile_widen(di.c_str()));
  name.assign(iofile_widen(n.c_str()));
  ext.assign(iofile_widen(e.c_str()));
  return flags;
}

CStringA& CIOFileSystem::FormatPath(CStringA& path) {
  path = format_path(path);
  return path;
}

// Returns the number of backslashes replaced, or -1 when there were none: "a\b\c" gives 2.
int SlashWindrower(CStringA& path) {
  int n = 0;
  for (char& c : path)
    if (c == '\\') c = '/', n++;
  return n ? n : -1;
}

int SlashWindrower(CStringW& path) {
  int n = 0;
  for (wchar_t& c : path)
    if (c == L'\\') c = L'/', n++;
  return n ? n : -1;
}

int CIOFindFile::Next(CStringA& path, CStringA& name) {
  char p[4096], n[255];
  // At the end of the listing both strings keep their former contents.
  if (Next(p, n) != 0) return -1;
  path = p;
  name = n;
  return 0;
}
