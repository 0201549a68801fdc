// Fuzz target: the online service's reply decoders (marker, letter-encoded
// data, version and yes/no answers) and the package unpacker, over one
// reply file written from the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "online/makedbase_reply.h"

namespace {

std::string work(const char* name) {
  return "/tmp/online_reply_fuzz_" + std::to_string(getpid()) + "_" + name;
}

void put(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(data, 1, size, f);
  fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in = work("reply.$$$"), out = work("out.bin");
  char msg[40];
  put(in, data, size);
  xl_makedbase_bit2bori(in.c_str(), out.c_str(), msg, sizeof msg);
  xl_makedbase_csomagbkgz(out.c_str(), work("unpacked").c_str());
  xl_makedbase_csomagbkgz(in.c_str(), work("unpacked").c_str());
  xl_kodrixonline_loadcimmutversion(in.c_str(), msg, sizeof msg);
  put(in, data, size);
  xl_kodrixonline_loadkerdoiv(in.c_str(), msg, sizeof msg);
  return 0;
}
