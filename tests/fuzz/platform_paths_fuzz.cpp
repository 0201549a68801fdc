// Fuzz target for the platform layer's handling of configured paths and
// patterns (settings and database.ini supply them): DOS-to-Unix conversion,
// directory prefixes, splitting, environment references and the listing
// wildcard. Relies on engine/platform/xl_io.h only.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/platform/xl_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte: the size given to io_envpath; the rest split at the first NUL
  // into a path and a name for the wildcard.
  int envsize = data[0] * 20;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t nul = rest.find('\0');
  std::string path = rest.substr(0, nul);
  std::string name = nul == std::string::npos ? "" : rest.substr(nul + 1);
  name = name.substr(0, name.find('\0'));
  if (path.size() > 5000) path.resize(5000);

  static bool env = false;
  if (!env) {
    setenv("XTFUZZ", "/home/fuzz/adat", 1);
    env = true;
  }

  char out[IO_NAMELEN + 1];
  dosptounix(path.c_str(), out);
  dosptounix(path.c_str(), nullptr);

  char drive[4], dir[IO_NAMELEN], fname[256], ext[256];
  io_fnsplit(path.c_str(), drive, dir, fname, ext);
  char merged[IO_NAMELEN + 600];
  io_fnmerge(merged, drive, dir, fname, ext);

  if (path.size() < IO_NAMELEN - 2) {
    char p[IO_NAMELEN];
    strcpy(p, path.c_str());
    io_path(p);
  }

  if (envsize > 0) {
    char* buf = static_cast<char*>(malloc(envsize > (int)path.size() + 1 ? envsize : path.size() + 1));
    strcpy(buf, path.c_str());
    io_envpath(buf, envsize);
    if (strlen(buf) > (size_t)envsize - 1) abort();
    free(buf);
  }

  io_wildmatch(path.c_str(), name.c_str());
  return 0;
}
