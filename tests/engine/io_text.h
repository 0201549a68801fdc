// Test support: whole files read and written through the engine's platform
// layer, so that work files held in memory read as the files they stand for.
#ifndef XT_TESTS_ENGINE_IO_TEXT_H
#define XT_TESTS_ENGINE_IO_TEXT_H

#include <string>

#include "engine/platform/xl_io.h"

namespace xtio {

// The whole content of path, or "" when it cannot be opened.
inline std::string text(const std::string& path) {
  std::string s;
  IO_FILE* f = io_fopen_existing(path.c_str(), "rb");
  if (!f) return s;
  long len = io_filelen(f);
  if (len > 0) {
    s.resize((size_t)len);
    s.resize(io_fread(&s[0], 1, (unsigned)len, f));
  }
  io_fclose(f);
  return s;
}

// Writes bytes as the whole of path; false on failure.
inline bool write(const std::string& path, const std::string& bytes) {
  IO_FILE* f = io_fopen(path.c_str(), "wb", 0);
  if (!f) return false;
  bool ok = bytes.empty() || io_fwrite(bytes.data(), 1, (unsigned)bytes.size(), f) == bytes.size();
  return io_fclose(f) == 0 && ok;
}

}  // namespace xtio

#endif
