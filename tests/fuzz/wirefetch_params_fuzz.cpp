// Fuzz target: what the helper reads from its parent after the handshake
// (four counted strings and the 396-byte request record), fed through a pipe.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "wirefetch/wirefetch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 60000) return 0;  // stays within one pipe buffer
  int in[2];
  if (pipe(in)) return 0;
  int out = open("/dev/null", O_WRONLY);
  unsigned char hs[2] = {WF_HANDSHAKE0, WF_HANDSHAKE1};
  ssize_t w = write(in[1], hs, 2);
  if (size) w = write(in[1], data, size);
  (void)w;
  close(in[1]);
  WfSession s;
  s.in_fd = in[0];
  s.out_fd = out;
  if (wf_receive_parameters(&s) == 0) {
    // Everything held afterwards is zero-terminated within its field.
    if (strnlen(s.user, sizeof s.user) == sizeof s.user ||
        strnlen(s.req.outfile, sizeof s.req.outfile) == sizeof s.req.outfile)
      __builtin_trap();
  }
  close(in[0]);
  close(out);
  return 0;
}
