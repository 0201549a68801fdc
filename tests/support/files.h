// Test support: whole-file reads and writes, a text's lines, directory
// listings, the descriptors open on files, and a private scratch directory
// whose files are named, written and read back by their short names.
// Header-only; relies on tests/support/tempdir.h and the C library.
#ifndef XT_TESTS_SUPPORT_FILES_H
#define XT_TESTS_SUPPORT_FILES_H

#include <dirent.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace xttest {

// The whole of `path` into *out; false (out emptied) when it cannot be opened.
inline bool read_file(const std::string& path, std::string* out) {
  out->clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[8192];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  std::fclose(f);
  return true;
}

// The whole of `path`; empty when it cannot be read.
inline std::string file_text(const std::string& path) {
  std::string s;
  read_file(path, &s);
  return s;
}

// The lines of s without their ends (`end`: a line feed, or "\r\n" for
// the engine's text files); no empty last line.
inline std::vector<std::string> lines_of(const std::string& s, const std::string& end = "\n") {
  std::vector<std::string> v;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find(end, i);
    if (j == std::string::npos) j = s.size();
    v.push_back(s.substr(i, j - i));
    i = j + end.size();
  }
  return v;
}

// The lines of `path` that a line feed ends, without it: a last line that
// is still being written is left out.
inline std::vector<std::string> file_lines(const std::string& path) {
  std::string s = file_text(path);
  return lines_of(s.substr(0, s.rfind('\n') + 1));
}

// Writes `bytes` as the whole of `path` (its folder must exist); false on failure.
inline bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The names in `dir` other than "." and "..", in the order the system lists
// them; empty when it cannot be read.
inline std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

// A temporary directory for one test, with its files handled by short name.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix = "xttest_") : tmp_(prefix) {}
  bool scratch_ok() const { return tmp_.ok(); }
  // The directory with a closing slash.
  std::string scratch_dir() const { return tmp_.slashed(); }
  std::string path(const std::string& name) const { return tmp_ / name; }
  void put(const std::string& name, const std::string& bytes) const { write_file(path(name), bytes); }
  std::string get(const std::string& name) const { return file_text(path(name)); }

 private:
  TempDir tmp_;
};

// Descriptors of this process open on files whose path begins with prefix
// (a file replaced or removed since still counts: its link reads
// "<path> (deleted)"); -1 when they cannot be listed.
inline int open_on(const std::string& prefix) {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return -1;
  while (dirent* e = readdir(d)) {
    char target[4096];
    std::string link = std::string("/proc/self/fd/") + e->d_name;
    ssize_t len = readlink(link.c_str(), target, sizeof target - 1);
    if (len <= 0) continue;
    target[len] = 0;
    if (std::string(target).compare(0, prefix.size(), prefix) == 0) n++;
  }
  closedir(d);
  return n;
}

}  // namespace xttest

#endif
