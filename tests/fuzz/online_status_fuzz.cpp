// Fuzz target of the status records the online client reads from the
// download helper's pipe: the input arrives through a pipe whose writing end
// is then closed, and records are read the way the client's poll reads them
// until the transfer would end (reply there, failure, silence or a record
// cut short). Every text must come back terminated and within its field.
// The byte side of the client is compiled in; it needs no display.
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "online/online_pipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 60000) return 0;  // stays within one pipe buffer
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return 0;
  bool written = size == 0 || write(fds[1], data, size) == (ssize_t)size;
  close(fds[1]);
  for (int records = 0; written && records <= (int)size; records++) {
    OnlineStatus st;
    int kind = online_read_status(fds[0], 0, &st);
    if (memchr(st.text, 0, sizeof st.text) == nullptr) abort();
    if (kind == ONLINE_STATUS_DONE) {
      if (memchr(st.block, 0, ONLINE_REPLYNAME_LEN) == nullptr ||
          memchr(st.block + ONLINE_PARAMS_OFFSET, 0, ONLINE_BLOCK_LEN - ONLINE_PARAMS_OFFSET) == nullptr)
        abort();
      break;
    }
    if (kind == ONLINE_STATUS_FAILED) {
      if (!online_errortext(st.value)) abort();
      break;
    }
    if (kind == ONLINE_STATUS_SILENT || kind == ONLINE_STATUS_BROKEN) break;
  }
  close(fds[0]);
  return 0;
}
