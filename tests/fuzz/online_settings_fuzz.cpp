// Fuzz target of the download helper's settings file ".wirefetch.ini" as
// the online client reads it before the login dialog: the input is the
// file. Every field must come back terminated, within its size and without
// a line end. The byte side of the client is compiled in; it needs no
// display.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "online/online_pipe.h"
#include "tests/support/fuzz_workdir.h"

namespace {

void check(const char* field, size_t size) {
  const void* end = memchr(field, 0, size);
  if (!end || strcspn(field, "\r\n") != strlen(field)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string& dir = xttest::fuzz_workdir("xt_online_settings_fuzz_");
  static const std::string path = dir + ".wirefetch.ini";
  if (dir.empty() || !xttest::put_input(path, data, size)) return 0;
  OnlineSettings s;
  memset(&s, 'x', sizeof s);
  online_read_settings(path.c_str(), &s);
  check(s.user, sizeof s.user);
  check(s.proxyaddr, sizeof s.proxyaddr);
  check(s.proxyport, sizeof s.proxyport);
  return 0;
}
