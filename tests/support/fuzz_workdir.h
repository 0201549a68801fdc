// Test support for the fuzz targets: one work directory per fuzzing process,
// memory-backed (/dev/shm) where the machine has it, since targets write
// files for every input, else under /tmp; removed with its contents when the
// process exits; and writing an input into a file there. Header-only;
// relies on tests/support/tempdir.h.
#ifndef XT_TESTS_SUPPORT_FUZZ_WORKDIR_H
#define XT_TESTS_SUPPORT_FUZZ_WORKDIR_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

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
// file cannot be made.
inline bool put_input(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  if (size) fwrite(data, 1, size, f);
  return fclose(f) == 0;
}

}  // namespace xttest

#endif
