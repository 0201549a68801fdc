// Test support for the fuzz targets: one work directory per fuzzing process,
// memory-backed (/dev/shm) where the machine has it, since targets write
// files for every input, else under /tmp; removed with its contents when the
// process exits; and writing an input into a file there. Header-only;
// relies on tests/support/tempdir.h.
#ifndef XT_TESTS_SUPPORT_FUZZ_WORKDIR_H
#define XT_TESTS_SUPPORT_FUZZ_WORKDIR_H

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/tempdir.h"

namespace xttest {

inline std::string& fuzz_workdir_path() {
  static std::string path;
  return path;
}

// The work directory with a closing slash, made on the first call as
// <base>/<prefix>XXXXXX; empty when it could not be made anywhere.
inline const std::string& fuzz_workdir(const std::string& prefix) {
  std::string& path = fuzz_workdir_path();
  if (path.empty()) {
    for (const char* base : {"/dev/shm/", "/tmp/"}) {
      std::string tmpl = base + prefix + "XXXXXX";
      if (mkdtemp(&tmpl[0])) {
        path = tmpl + "/";
        atexit([] { remove_tree(fuzz_workdir_path()); });
        break;
      }
    }
  }
  return path;
}

// Writes `size` bytes of fuzz input as the whole of `path`; false when the
// file cannot be made. Plain descriptors: a stream's buffer, taken and
// given back for every file of every input, is a noticeable part of a
// fast target's time.
inline bool put_input(const std::string& path, const uint8_t* data, size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < size;) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n > 0) done += static_cast<size_t>(n);
    else ok = n < 0 && errno == EINTR;
  }
  return ::close(fd) == 0 && ok;
}

// Empties `dir` (which must end with a slash) of the plain files a reader
// left there, keeping the directory; anything else in it goes with
// remove_tree. Cheaper than removing and making the directory again.
inline void empty_dir(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  bool deeper = false;
  while (struct dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
    if (::unlink((dir + e->d_name).c_str()) != 0) deeper = true;
  }
  ::closedir(d);
  if (deeper) {
    remove_tree(dir);
    ::mkdir(dir.c_str(), 0700);
  }
}

}  // namespace xttest

#endif
