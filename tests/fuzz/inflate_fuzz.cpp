// Fuzz target of the compression wrappers: random bytes as a raw DEFLATE
// stream and as a bzip2 stream, read through the engine's inflater and bzip2
// decoder with byte limits taken from the input. Relies on the engine's
// compression wrappers and platform layer only.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_compress.h"

namespace {

std::string& dir_name() {
  static std::string dir;
  return dir;
}

// Removes the work directory when the fuzzer ends.
void remove_workdir() {
  const char* files[] = {"in"};
  for (const char* f : files) unlink((dir_name() + f).c_str());
  const char* dirs[] = {""};
  for (const char* d : dirs) rmdir((dir_name() + d).c_str());
}

const std::string& workdir() {
  static std::string dir = [] {
    // Memory-backed when the machine has it: the target writes files per input.
    char tmpl[] = "/dev/shm/xt_inflate_fuzz_XXXXXX";
    char* p = mkdtemp(tmpl);
    if (!p) {
      strcpy(tmpl, "/tmp/xt_inflate_fuzz_XXXXXX");
      p = mkdtemp(tmpl);
    }
    dir_name() = std::string(p ? p : "/tmp") + "/";
    if (p) atexit(remove_workdir);
    return dir_name();
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the limit: the whole input, less, or far more.
  long body = (long)size - 1;
  long limits[] = {body, body / 2, body + 1000000, data[0] % 16};
  long limit = limits[data[0] % 4];

  const std::string in = workdir() + "in";
  FILE* f = fopen(in.c_str(), "wb");
  if (!f) return 0;
  fwrite(data + 1, 1, size - 1, f);
  fclose(f);

  static std::vector<char> inbuf(XL_INFLATE_INBUF), window(XL_INFLATE_WINDOW);
  IO_FILE* fi = io_fopen(in.c_str(), "rb", 0);
  IO_FILE* fo = io_fopen("/dev/null", "wb", 0);
  if (fi && fo) {
    long written = -1;
    int r = Inflating(fi, fo, inbuf.data(), window.data(), limit, &written);
    if (written < 0 || (r != 0 && r != 1 && r != 2 && r != 5)) abort();
    // After a stream, the position never passes the limit or the file.
    long pos = io_ftell(fi);
    if (pos < 0 || pos > body || (limit >= 0 && pos > limit)) abort();

    io_fseek(fi, 0, SEEK_SET);
    if (UncompressBZip2Init() == 0) {
      written = -1;
      r = UncompressBZip2(fi, fo, limit, &written);
      if (written < 0 || (r != 0 && r != -1)) abort();
    }
    UncompressBZip2Close();
  }
  io_fclose(fi);
  io_fclose(fo);
  long n = lumindex3_fgvinflate(in.c_str(), "/dev/null", data[0] % 8, limit);
  if (n < -1) abort();
  return 0;
}
