// Download helper: one attempt (connect, send the request one byte at a
// time, receive the reply into its file with progress reports) and the run of
// up to ten attempts with the final report to the parent.
#include "wirefetch/wirefetch.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long long now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// 1 ready, 0 time-out, -1 failure of the wait.
int wait_socket(int fd, bool for_write, int ms) {
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    int r = select(fd + 1, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr, &tv);
    if (r < 0 && errno == EINTR) continue;
    return r < 0 ? -1 : r > 0;
  }
}

// The port: the proxy port text as a decimal number when given, else 80.
// A text that names no port leaves an impossible one, so connecting fails.
int target_port(const char* text) {
  if (!text[0]) return 80;
  char* end;
  long v = strtol(text, &end, 10);
  if (v < 1 || v > 65535) return -1;
  return (int)v;
}

// An authorisation failure: its page is the reply, read by the reply readers.
bool auth_failure(int status) { return status == 401 || status == 403; }

struct Attempt {
  WfSession* s;
  int sock = -1;
  FILE* reply = nullptr;
  long long last_report = 0;
  // The minimum rate: the window began at window_start and has brought
  // window_bytes so far.
  long long window_start = 0;
  long long window_bytes = 0;

  long long now() const { return s->clock_ms ? s->clock_ms() : now_ms(); }

  void count_bytes(long long n) {
    window_bytes += n;
    if (window_bytes >= s->min_bytes) {
      window_start = now();
      window_bytes = 0;
    }
  }
  bool too_slow() const {
    return now() - window_start >= s->rate_ms && window_bytes < s->min_bytes;
  }

  ~Attempt() {
    if (reply) fclose(reply);
    if (sock >= 0) close(sock);
  }
  // Status without data; false when the parent cannot be reached.
  bool status(int st) {
    last_report = now();
    return wf_report(s, st, nullptr, 0) == 0;
  }

  int run() {
    char auth[64];
    if (wf_auth_text(s->user, s->password, auth, sizeof auth)) return WF_E_AUTHLONG;
    char text[WF_REQBUF];
    if (wf_request_text(s->req.request, auth, s->proxyaddr, s->server, text, sizeof text))
      return WF_E_REQLONG;
    sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) {
      fputs("wirefetch: socket creation failed\n", stderr);
      return WF_E_SOCKET;
    }
    if (!status(WF_ST_CONNECTING)) return WF_E_PARENT;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The default server is "address" or "address:port" (port 80 unless
    // given); the proxy port, when given, names the port in either case.
    char server[sizeof s->server];
    snprintf(server, sizeof server, "%s", s->server);
    char* colon = strchr(server, ':');
    int port = 80;
    if (colon) {
      *colon = 0;
      port = target_port(colon + 1);
    }
    if (s->proxyaddr[0]) port = 80;
    if (s->proxyport[0]) port = target_port(s->proxyport);
    // Dotted addresses only: no name lookup.
    const char* host = s->proxyaddr[0] ? s->proxyaddr : server;
    if (port < 0 || inet_pton(AF_INET, host, &addr.sin_addr) != 1 ||
        (addr.sin_port = htons((uint16_t)port),
         connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)) {
      fputs("wirefetch: connect failed\n", stderr);
      return WF_E_CONNECT;
    }
    if (!status(WF_ST_CONNECTED)) return WF_E_PARENT;
    int r = send_request(text, strlen(text));
    if (r) return r;
    reply = fopen(s->req.outfile, "w+b");
    if (!reply) return WF_E_FOPEN;
    return receive();
  }

  int send_request(const char* text, size_t n) {
    for (size_t i = 0; i < n; i++) {
      int waits = 0;
      for (;;) {
        int w = wait_socket(sock, true, s->socket_wait_ms);
        if (w < 0) return WF_E_SELECT;
        if (w > 0) break;
        if (!status(WF_ST_ALIVE)) return WF_E_PARENT;
        if (++waits >= s->send_waits) return WF_E_SENDTIMEOUT;
      }
      ssize_t m;
      do m = send(sock, text + i, 1, MSG_NOSIGNAL); while (m < 0 && errno == EINTR);
      if (m == 0) return WF_E_CLOSED;
      if (m < 0) return errno == EPIPE ? WF_E_CLOSED : WF_E_SEND;
      if (now() - last_report > s->report_every_ms && !status(WF_ST_ALIVE)) return WF_E_PARENT;
    }
    return 0;
  }

  int receive() {
    WfScan scan;
    scan.cap = s->max_reply;
    std::vector<char> buf(WF_CHUNK);
    long long written = 0;
    window_start = now();
    window_bytes = 0;
    for (;;) {
      int waits = 0;
      for (;;) {
        int w = wait_socket(sock, false, s->socket_wait_ms);
        if (w < 0) return WF_E_SELECT;
        if (w > 0) break;
        if (!status(WF_ST_ALIVE)) return WF_E_PARENT;
        if (++waits >= s->recv_waits) return WF_E_RECVTIMEOUT;
        if (too_slow()) return WF_E_TOOSLOW;
      }
      ssize_t m = recv(sock, buf.data(), buf.size(), 0);
      // The page of an authorisation failure is whole when the server closes.
      if (m == 0) return auth_failure(scan.status) ? 0 : WF_E_CLOSED;
      if (m < 0) {
        if (errno == EPIPE || errno == ECONNRESET) return WF_E_CLOSED;
        fprintf(stderr, "Socket olvasasi hiba, jellege: %s\n", strerror(errno));
      } else {
        count_bytes(m);
        if (written + m > s->max_reply) return WF_E_REPLYLONG;
        if (fwrite(buf.data(), 1, (size_t)m, reply) != (size_t)m) return WF_E_FWRITE;
        written += m;
      }
      if (fflush(reply) != 0) return WF_E_FWRITE;
      int32_t progress = 0;
      int sc = wf_scan_reply(reply, &scan, &progress);
      if (sc == WF_SCAN_READERR) return WF_E_FREAD;
      if (sc == WF_SCAN_SEEKERR) return WF_E_FSEEK;
      if (sc == WF_SCAN_STATUS) {
        fprintf(stderr, "wirefetch: the server answered with status %d\n", scan.status);
        return scan.status;
      }
      if (sc == WF_SCAN_HEADERLONG || sc == WF_SCAN_BADLENGTH) return WF_E_BADHEADER;
      if (sc == WF_SCAN_TOOLONG) return WF_E_REPLYLONG;
      last_report = now();
      if (wf_report(s, WF_ST_PROGRESS, &progress, 4)) return WF_E_PARENT;
      if (sc == WF_SCAN_COMPLETE) {
        // Bytes after the declared body are no part of the reply.
        if (scan.body_end >= 0 && scan.body_end < written &&
            ftruncate(fileno(reply), (off_t)scan.body_end) != 0)
          return WF_E_FWRITE;
        return 0;
      }
      // A server that drips keeps the socket readable: the rate ends it.
      if (too_slow()) return WF_E_TOOSLOW;
    }
  }
};

}  // namespace

const char* wf_default_server() {
  const char* env = getenv("WIREFETCH_SERVER");
  return env && env[0] ? env : WF_DEFAULT_SERVER;
}

int wf_attempt(WfSession* s) {
  Attempt a{s};
  return a.run();
}

namespace {

// A failure that a new attempt would only repeat: the server's own answer.
bool final_failure(int code) {
  return code == WF_E_REPLYLONG || code == WF_E_BADHEADER || code == WF_E_TOOSLOW || code >= 100;
}

// A whole number of 1..max from text, or fallback.
long long setting(const char* name, long long max, long long fallback) {
  const char* v = getenv(name);
  if (!v || !*v) return fallback;
  char* end;
  errno = 0;
  long long n = strtoll(v, &end, 10);
  if (errno || *end || n < 1 || n > max) {
    fprintf(stderr, "wirefetch: %s=%s is no valid setting; %lld is used\n", name, v, fallback);
    return fallback;
  }
  return n;
}

}  // namespace

void wf_limits_from_env(WfSession* s) {
  s->max_reply = setting("WIREFETCH_MAX_REPLY", 1LL << 40, WF_DEFAULT_MAXREPLY);
  s->min_bytes = setting("WIREFETCH_MIN_BYTES", 1LL << 30, WF_DEFAULT_MIN_BYTES);
  s->rate_ms = setting("WIREFETCH_RATE_SECONDS", 86400, WF_DEFAULT_RATE_S) * 1000;
  s->socket_wait_ms = (int)setting("WIREFETCH_WAIT_MS", 60000, WF_DEFAULT_WAIT_MS);
}

int wf_run_request(WfSession* s) {
  int code = 0;
  for (int i = 0; i < WF_ATTEMPTS; i++) {
    code = wf_attempt(s);
    if (code == WF_E_PARENT) return 1;
    if (code == 0 || final_failure(code)) break;
  }
  if (code == 0) {
    char data[4 + 256];
    int32_t kind = s->req.kind;
    memcpy(data, &kind, 4);
    memcpy(data + 4, s->req.outfile, 128);
    memcpy(data + 4 + 128, s->req.params, 128);
    return wf_report(s, WF_ST_DONE, data, sizeof data) ? 1 : 0;
  }
  int32_t c = code;
  return wf_report(s, WF_ST_FAILED, &c, 4) ? 1 : 0;
}

int wf_main(int in_fd, int out_fd) {
  WfSession s;
  s.in_fd = in_fd;
  s.out_fd = out_fd;
  snprintf(s.server, sizeof s.server, "%s", wf_default_server());
  wf_limits_from_env(&s);
  if (wf_receive_parameters(&s)) return 1;
  return wf_run_request(&s);
}
