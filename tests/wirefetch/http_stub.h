// Test support: a small HTTP server on 127.0.0.1 in a thread of the test
// process, standing in for the online service (or a proxy). Each accepted
// connection reads the request up to its empty line, records it and hands it
// to the test's handler, which writes the reply (in pieces, with pauses) and
// returns; the connection is then closed. Also the parent's side of the
// helper's pipes, for starting the built wirefetch program.
#ifndef XT_TESTS_WIREFETCH_HTTP_STUB_H
#define XT_TESTS_WIREFETCH_HTTP_STUB_H

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace xttest {

class HttpStub {
 public:
  // handler(connection number from 0, socket, request text)
  using Handler = std::function<void(int, int, const std::string&)>;

  // port: the port to listen on (0: any free one); listening() says
  // whether it could be had, why() why not.
  explicit HttpStub(Handler h, int port = 0) : handler_(std::move(h)) {
    // Close-on-exec, as the accepted connections: a program or helper the
    // test starts meanwhile must not keep the port listening (its own
    // connection would wait unaccepted) or a connection open after the stub.
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)port);
    listening_ = bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                 listen(listen_fd_, 16) == 0;
    if (!listening_) why_ = strerror(errno);
    socklen_t len = sizeof a;
    getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (listening_) thread_ = std::thread([this] { serve(); });
  }
  ~HttpStub() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listen_fd_);
  }
  bool listening() const { return listening_; }
  const std::string& why() const { return why_; }
  int port() const { return port_; }
  std::string port_text() const { return std::to_string(port_); }
  int connections() const { return count_; }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> l(mu_);
    return requests_;
  }

  // Writes all of text to the connection.
  static void put(int fd, const std::string& text) {
    size_t off = 0;
    while (off < text.size()) {
      ssize_t n = send(fd, text.data() + off, text.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;
      off += (size_t)n;
    }
  }
  static void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int c = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string req;
      char buf[1024];
      while (req.find("\n\n") == std::string::npos && req.find("\r\n\r\n") == std::string::npos) {
        pollfd q{c, POLLIN, 0};
        if (poll(&q, 1, 5000) <= 0) break;
        ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, (size_t)n);
      }
      int index = count_;
      {
        std::lock_guard<std::mutex> l(mu_);
        requests_.push_back(req);
      }
      count_++;
      handler_(index, c, req);
      close(c);
    }
  }

  Handler handler_;
  int listen_fd_ = -1;
  int port_ = 0;
  bool listening_ = false;
  std::string why_;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  std::mutex mu_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// The built helper, started over two pipes as the main program starts it.
class HelperProcess {
 public:
  explicit HelperProcess(const std::string& path) {
    signal(SIGPIPE, SIG_IGN);  // the helper may be gone when we write
    int down[2], up[2];
    if (pipe(down) || pipe(up)) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(down[0], 0);
      dup2(up[1], 1);
      close(down[0]); close(down[1]); close(up[0]); close(up[1]);
      char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
      execv(path.c_str(), argv);
      _exit(127);
    }
    close(down[0]);
    close(up[1]);
    to_ = down[1];
    from_ = up[0];
  }
  ~HelperProcess() {
    close_input();
    if (from_ >= 0) close(from_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  void close_input() {
    if (to_ >= 0) close(to_);
    to_ = -1;
  }
  void close_output() {
    if (from_ >= 0) close(from_);
    from_ = -1;
  }
  bool write_bytes(const void* p, size_t n) {
    return write(to_, p, n) == (ssize_t)n;
  }
  void counted(const std::string& s) {
    int32_t n = (int32_t)s.size() + 1;
    write_bytes(&n, 4);
    write_bytes(s.c_str(), s.size() + 1);
  }
  // Reads exactly n bytes within ms milliseconds (a minute unless a test
  // looks for a byte that must not come); false on time-out or end.
  bool read_bytes(void* p, size_t n, int ms = 60000) {
    char* c = static_cast<char*>(p);
    size_t got = 0;
    while (got < n) {
      pollfd q{from_, POLLIN, 0};
      if (poll(&q, 1, ms) <= 0) return false;
      ssize_t r = read(from_, c + got, n - got);
      if (r <= 0) return false;
      got += (size_t)r;
    }
    return true;
  }
  // Exit status of the helper (waits for it), -1 when it was killed.
  int wait_exit() {
    int st = 0;
    waitpid(pid_, &st, 0);
    reaped_ = true;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  bool reaped_ = false;
};

}  // namespace xttest

#endif
