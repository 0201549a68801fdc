// Fuzz target of the text rebuilt from a downloaded change script: random
// bytes as the script against a small stored base (scrambled as the kind-8
// store keeps it). The builder must fail cleanly or write a text; the
// picture list must stay inside its buffer. Relies on the online writer
// (online/localdb.h) and the engine's cipher.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/cipher_keys.h"
#include "engine/platform/xl_io.h"
#include "online/localdb.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = xttest::fuzz_workdir("xt_localdb_script_");
  if (dir.empty()) return 0;
  std::string script = dir + "script.txt", base = dir + "base.txt", out = dir + "out.txt";
  std::string b = "@A1~Cim@y3,0~\r\nElso sor\r\nMasodik@y5,1~ sor\r\n";
  for (char& c : b) c = (char)(c ^ xlkeys::kOneByteKey);
  FILE* f = fopen(base.c_str(), "wb");
  if (!f) return 0;
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
  f = fopen(script.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  char pics[40];
  memset(pics, 'x', sizeof pics);
  int rc = xl_makedbase_createtxt(script.c_str(), size & 1 ? base.c_str() : nullptr, out.c_str(), 0,
                                  30, pics, 32);
  if (memchr(pics, 0, 32) == nullptr || pics[32] != 'x') abort();
  if (rc == 0 && io_stat(out.c_str()) != 0) abort();
  io_remove(script.c_str());
  io_remove(base.c_str());
  io_remove(out.c_str());
  return 0;
}
