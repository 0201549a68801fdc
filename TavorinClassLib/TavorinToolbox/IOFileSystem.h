// File-system utilities of the class library: path modes, splitting and
// joining paths, deleting, copying, appending, moving and renaming files
// (also by wildcard, optionally through subdirectories), making and removing
// directories, and the count of files open through the library. Relies on
// CIOFile and the strings. Paths may use "\" or "/"; every operation works
// on a copy with backslashes turned into "/" and leaves the caller's text as
// it is. Results are 0 for success and -1 for failure unless said otherwise.
#ifndef TAVORINTOOLBOX_IOFILESYSTEM_H
#define TAVORINTOOLBOX_IOFILESYSTEM_H

#include <ctime>
#include <dirent.h>

class CStringA;
class CStringW;

// Flags returned by Fnsplit.
enum { FNS_DIRECTORY = 2, FNS_FILENAME = 4, FNS_EXTENSION = 8 };

class CIOFileSystem {
public:
  CIOFileSystem();    // seeds the random number generator from the clock
  ~CIOFileSystem() {}

  // Mode bits of the path (type and permissions), -1 when it cannot be examined.
  int StatMode(const char* path);
  int StatModeA(const char* path) { return StatMode(path); }
  int StatModeW(const wchar_t* path);
  int ChMod(const char* path, int mode);
  int ChModA(const char* path, int mode) { return ChMod(path, mode); }
  // Access and modification times (local time); a null time keeps that time.
  int ChDate(const char* path, struct tm* access, struct tm* modify);
  int ChDate(const char* path, struct tm* created, struct tm* access, struct tm* modify);

  // dir = up to and including the last "/", name = the rest; null outputs
  // are skipped. Buffers: dir and drive 4,096 bytes, name and ext 255.
  int Fnsplit(const char* path, char* dir, char* name);
  int Fnsplit(const char* path, char* drive, char* dir, char* name, char* ext);
  int Fnsplit(const char* path, CStringA& drive, CStringA& dir, CStringA& name, CStringA& ext);
  int FnsplitA(const char* path, char* dir, char* name) { return Fnsplit(path, dir, name); }
  int FnsplitA(const char* path, char* drive, char* dir, char* name, char* ext) {
    return Fnsplit(path, drive, dir, name, ext);
  }
  int FnsplitA(const char* path, CStringA& drive, CStringA& dir, CStringA& name, CStringA& ext);
  int FnsplitW(const wchar_t* path, CStringW& drive, CStringW& dir, CStringW& name,
               CStringW& ext);
  // out (4,096 bytes) = dir, "/" when needed, name (and ext with its ".").
  int Fnmerge(char* out, const char* dir, const char* name);
  int Fnmerge(char* out, const char* drive, const char* dir, const char* name, const char* ext);

  int DeleteFile(const char* path);
  int DeleteFileAA(const char* path) { return DeleteFile(path); }
  int DeleteFileWW(const wchar_t* path);
  // Renames, replacing an existing target in one step; across file systems
  // the file is copied next to the target, put in its place, and the source
  // removed. The old target survives every failure.
  int RenameFile(const char* from, const char* to);
  int MoveFile(const char* from, const char* to) { return RenameFile(from, to); }
  // Copies into a temporary file beside the target, then puts it in place:
  // an existing target is kept whole when the copy fails.
  int CopyFile(const char* from, const char* to);
  int AppendFile(const char* from, const char* to);
  int DeleteFiles(const char* pattern, bool recursive);
  int CopyFiles(const char* pattern, const char* toDir, bool recursive);
  int AppendFiles(const char* pattern, const char* toDir, bool recursive);
  int MoveFiles(const char* pattern, const char* toDir, bool recursive);
  int MakeDir(const char* path);
  // 0 without doing anything for a path that is not a directory; -1 absent.
  int DeleteDir(const char* path);
  int RenameDir(const char* from, const char* to);
  // Backslashes to "/", trailing blanks removed, a final "/" added; an empty
  // path stays empty. path must hold one more character than it has.
  char* FormatPath(char* path);
  CStringA& FormatPath(CStringA& path);

  int GetOpenFileCount() { return m_OpenFileCnt; }
  void IncOpenFileCount() { m_OpenFileCnt++; }
  void DecOpenFileCount() { m_OpenFileCnt--; }
  // Every backslash to "/" in place; null is ignored.
  static void SlashWindrower(char* path);
  static void SlashWindrower(wchar_t* path);

  static int m_OpenFileCnt;

private:
  int CopyOrAppend(const char* from, const char* to, bool append);
  int ForMatching(int op, const char* pattern, const char* toDir, bool recursive);
};

// The same on a string: -1 when it holds no backslash, else the number replaced.
int SlashWindrower(CStringA& path);
int SlashWindrower(CStringW& path);

extern CIOFileSystem IOFileSystem;

// A directory listing by a name pattern with "*" and "?" (case-sensitive).
class CIOFindFile {
public:
  CIOFindFile();
  ~CIOFindFile();
  int Init(const char* pattern);                    // "dir/pattern"; -1 without a dir part
  int Init(const char* dir, const char* pattern);
  // Next matching entry: name, and path = directory + name (outputs may be
  // null; path 4,096 bytes, name 255); -1 when none is left.
  int Next(char* path, char* name);
  int Next(CStringA& path, CStringA& name);
  int Reset();
  static int FFCompare(const char* name, const char* pattern);

private:
  DIR* m_dir;
  char m_path[4096];
  char m_pattern[4096];
};

#endif
