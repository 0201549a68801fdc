// Download helper program: performs one HTTP request that the parent hands
// over standard input and reports over standard output (wirefetch.h).
#include "wirefetch/wirefetch.h"

#include <signal.h>
#include <unistd.h>

#include <cstdint>

namespace {

// The parent has gone: tell it (if anything still listens) and end.
void on_broken_pipe(int) {
  unsigned char msg[5] = {WF_ST_FAILED};
  int32_t code = WF_E_CLOSED;
  __builtin_memcpy(msg + 1, &code, 4);
  ssize_t r = write(1, msg, sizeof msg);
  (void)r;
  _exit(1);
}

}  // namespace

int main() {
  signal(SIGPIPE, on_broken_pipe);
  return wf_main(0, 1);
}
