// Download helper: timed byte transfer over the pipes to the parent, counted
// strings, the handshake and the parameters of the run. Every byte has its
// own select() time-out, so a parent that stops reading or writing ends the
// transfer instead of blocking us.
#include "wirefetch/wirefetch.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// 1 when fd becomes ready within `seconds`, 0 on time-out or failure.
int wait_fd(int fd, bool for_write, int seconds) {
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{seconds, 0};
    int r = select(fd + 1, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr, &tv);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

}  // namespace

int wf_send_byte(int fd, unsigned char b, int seconds) {
  if (!wait_fd(fd, true, seconds)) return 1;
  ssize_t n;
  do n = write(fd, &b, 1); while (n < 0 && errno == EINTR);
  return n == 1 ? 0 : 1;
}

int wf_recv_byte(int fd, unsigned char* b, int seconds) {
  if (!wait_fd(fd, false, seconds)) return 1;
  ssize_t n;
  do n = read(fd, b, 1); while (n < 0 && errno == EINTR);
  return n == 1 ? 0 : 1;
}

int wf_send_bytes(int fd, const void* p, int n, int seconds) {
  const unsigned char* c = static_cast<const unsigned char*>(p);
  for (int i = 0; i < n; i++)
    if (wf_send_byte(fd, c[i], seconds)) return 1;
  return 0;
}

int wf_recv_bytes(int fd, void* p, int n, int seconds) {
  unsigned char* c = static_cast<unsigned char*>(p);
  for (int i = 0; i < n; i++)
    if (wf_recv_byte(fd, c + i, seconds)) return 1;
  return 0;
}

int wf_recv_counted(int fd, char* out, int size, int seconds) {
  int32_t n;
  if (wf_recv_bytes(fd, &n, 4, seconds)) return 1;
  // The parent never sends more than the field holds; anything else is not
  // the protocol.
  if (n < 1 || n > size) return 1;
  if (wf_recv_bytes(fd, out, n, seconds)) return 1;
  out[n - 1] = 0;
  return 0;
}

int wf_report(WfSession* s, int status, const void* data, int n) {
  if (wf_send_byte(s->out_fd, (unsigned char)status, 20)) return 1;
  if (n > 0 && wf_send_bytes(s->out_fd, data, n, 10)) return 1;
  return 0;
}

int wf_receive_parameters(WfSession* s) {
  const unsigned char hs[2] = {WF_HANDSHAKE0, WF_HANDSHAKE1};
  if (wf_send_bytes(s->out_fd, hs, 2, 10)) return 1;
  unsigned char echo[2];
  if (wf_recv_bytes(s->in_fd, echo, 2, 10)) return 1;
  if (echo[0] != hs[0] || echo[1] != hs[1]) return 1;
  if (wf_recv_counted(s->in_fd, s->user, WF_USER_LEN, 10)) return 1;
  if (wf_recv_counted(s->in_fd, s->password, WF_PASS_LEN, 10)) return 1;
  if (wf_recv_counted(s->in_fd, s->proxyaddr, WF_PROXYADDR_LEN, 10)) return 1;
  if (wf_recv_counted(s->in_fd, s->proxyport, WF_PROXYPORT_LEN, 10)) return 1;
  if (wf_recv_bytes(s->in_fd, &s->req, sizeof s->req, 10)) return 1;
  s->req.request[sizeof s->req.request - 1] = 0;
  s->req.params[sizeof s->req.params - 1] = 0;
  s->req.outfile[sizeof s->req.outfile - 1] = 0;
  return 0;
}
