// Fuzz target of the compression container: any bytes as a container,
// unpacked by signature and by each explicit mode from a memory stream into
// a bounded memory stream and into a file stream. Relies on TavorinZip,
// TvkMem, TvkFil and CIOFile; ASan catches any read or write past a buffer.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/TavorinZip.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> in(data, data + size);
  std::vector<unsigned char> out(1 << 16);
  TavorinZip zip;
  {
    TvkMem src(in.data(), 0, (unsigned)in.size(), true);
    TvkMem dst(out.data(), 0, (unsigned)out.size(), false);
    int r = zip.Unzip(&src, &dst);
    if (dst.Length(false) > (long long)out.size()) __builtin_trap();
    (void)r;
  }
  for (zipmodes mode : {ZIP_GZI, ZIP_DEFLATE, ZIP_BZIP2}) {
    TvkMem src(in.data(), 0, (unsigned)in.size(), true);
    TvkMem dst(out.data(), 0, 4096, false);
    zip.Unzip(&src, &dst, mode);
  }
  const std::string& dir = xttest::fuzz_workdir("cl2_container_fuzz_");
  if (dir.empty()) return 0;
  std::string inPath = dir + "in.bin", outPath = dir + "out.bin";
  if (!xttest::put_input(inPath, data, size)) return 0;
  CIOFile fi, fo;
  if (fi.OpenA(inPath.c_str(), "rb") != 0 || fo.OpenA(outPath.c_str(), "wb") != 0) return 0;
  TvkFil si(&fi, (long long)size), so(&fo, 0);
  zip.Unzip(&si, &so);
  return 0;
}
