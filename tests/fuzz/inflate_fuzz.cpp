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
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the limit: the whole input, less, or far more.
  long body = (long)size - 1;
  long limits[] = {body, body / 2, body + 1000000, data[0] % 16};
  long limit = limits[data[0] % 4];

  const std::string& dir = xttest::fuzz_workdir("xt_inflate_fuzz_");
  if (dir.empty()) return 0;
  const std::string in = dir + "in";
  if (!xttest::put_input(in, data + 1, size - 1)) return 0;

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
