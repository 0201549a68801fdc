// Tests of the download helper against a hostile server on 127.0.0.1: a
// reply without end, a header without end, a server that drips or stays
// silent, redirects and error statuses, lengths that are no lengths. Each
// attempt ends with its own failure code within its limits, and a failure
// that a repeat would only repeat is not attempted again.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/poll_wait.h"
#include "tests/wirefetch/http_stub.h"
#include "wirefetch/wirefetch.h"

namespace {

using xttest::HttpStub;

// Sends text again and again until the helper hangs up (bounded).
void flood(int fd, const std::string& text, int times) {
  for (int i = 0; i < times; i++) {
    ssize_t n = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
  }
}

// One byte at a time with a pause between them, until the helper hangs up:
// a server slow on purpose.
void drip(int fd, const std::string& head, int bytes, int pause_ms) {
  HttpStub::put(fd, head);
  for (int i = 0; i < bytes; i++) {
    if (send(fd, "x", 1, MSG_NOSIGNAL) <= 0) return;
    HttpStub::pause_ms(pause_ms);
  }
}

// Whether the helper has hung up its end of the connection.
bool hung_up(int fd) {
  pollfd q{fd, POLLIN, 0};
  char b;
  return poll(&q, 1, 0) > 0 && recv(fd, &b, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

long file_size(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

class WirefetchHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(status_), 0);
    // The status pipe is never read: keep it from filling up.
    fcntl(status_[1], F_SETPIPE_SZ, 1 << 20);
    fcntl(status_[0], F_SETFL, O_NONBLOCK);
    s_.out_fd = status_[1];
    snprintf(s_.server, sizeof s_.server, "127.0.0.1");
    snprintf(s_.user, sizeof s_.user, "u");
    snprintf(s_.req.request, sizeof s_.req.request, "GET /x HTTP/1.0");
    snprintf(s_.req.outfile, sizeof s_.req.outfile, "/tmp/wf_hostile_%d.$$$", (int)getpid());
    s_.socket_wait_ms = 50;
    s_.recv_waits = 1000000;  // the limits under test end the waits
    s_.max_reply = 1 << 20;
    s_.min_bytes = 1;
    s_.rate_ms = 60000;
  }
  void TearDown() override {
    close(status_[0]);
    close(status_[1]);
    unlink(s_.req.outfile);
  }
  // Drains the status pipe now and then, so the helper never blocks on it.
  void drain() {
    char buf[4096];
    while (read(status_[0], buf, sizeof buf) > 0) {
    }
  }
  int status_[2];
  WfSession s_;
};

struct HostileCase {
  const char* what;
  HttpStub::Handler serve;
  int recv_waits;          // of 50 ms
  long long min_bytes;     // the minimum rate: bytes ...
  int rate_ms;             // ... within this long
  int code;
};

TEST_F(WirefetchHostile, EachAttackEndsWithItsOwnFailure) {
  const std::string ok_head = "HTTP/1.0 200 OK\r\n\r\n";
  const HostileCase cases[] = {
      {"reply without end passes the reply cap",
       [&](int, int fd, const std::string&) { flood(fd, ok_head + std::string(65536, 'b'), 1); flood(fd, std::string(65536, 'b'), 2000); },
       1000000, 1, 60000, WF_E_REPLYLONG},
      {"header without end passes the header cap",
       [](int, int fd, const std::string&) {
         HttpStub::put(fd, "HTTP/1.0 200 OK\r\n");
         flood(fd, "X-Filler: " + std::string(1000, 'h') + "\r\n", 20000);
       },
       1000000, 1, 60000, WF_E_BADHEADER},
      {"header line without end passes the header cap",
       [](int, int fd, const std::string&) { flood(fd, std::string(32768, 'h'), 400); }, 1000000, 1, 60000,
       WF_E_BADHEADER},
      {"one byte at a time falls below the minimum rate",
       [](int, int fd, const std::string&) { drip(fd, "HTTP/1.0 200 OK\r\n\r\n", 400, 50); }, 1000000,
       100, 700, WF_E_TOOSLOW},
      {"a trickle of headers falls below the minimum rate",
       [](int, int fd, const std::string&) { drip(fd, "HTTP/1.0 200 OK\r\nX-Slow: ", 400, 50); },
       1000000, 100, 700, WF_E_TOOSLOW},
      {"silent server: no data within the waits",
       [](int, int fd, const std::string&) {
         char b;
         recv(fd, &b, 1, 0);  // returns when the helper hangs up (or after the stub's request read)
       },
       6, 1, 60000, WF_E_RECVTIMEOUT},
      {"redirect", [](int, int fd, const std::string&) { HttpStub::put(fd, "HTTP/1.0 302 Found\r\nLocation: http://x/\r\n\r\n<!OKE>\r\n"); },
       1000000, 1, 60000, 302},
      {"error status", [](int, int fd, const std::string&) { HttpStub::put(fd, "HTTP/1.0 500 Hiba\r\n\r\n</HTML>\r\n"); },
       1000000, 1, 60000, 500},
      {"declared length past the reply cap",
       [](int, int fd, const std::string&) { HttpStub::put(fd, "HTTP/1.0 200 OK\r\nContent-Length: 5000000000\r\n\r\nab"); },
       1000000, 1, 60000, WF_E_REPLYLONG},
      {"negative length", [](int, int fd, const std::string&) { HttpStub::put(fd, "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\nab"); },
       1000000, 1, 60000, WF_E_BADHEADER},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    HttpStub server(c.serve);
    snprintf(s_.proxyport, sizeof s_.proxyport, "%d", server.port());
    s_.recv_waits = c.recv_waits;
    s_.min_bytes = c.min_bytes;
    s_.rate_ms = c.rate_ms;
    EXPECT_EQ(wf_attempt(&s_), c.code);
    drain();
    EXPECT_LE(file_size(s_.req.outfile), s_.max_reply);
  }
}

TEST_F(WirefetchHostile, ServersOwnAnswerIsNotAttemptedAgain) {
  const struct {
    const char* reply;
    int connections;  // attempts made
  } cases[] = {
      {"HTTP/1.0 301 Moved\r\nLocation: http://x/\r\n\r\n", 1},
      {"HTTP/1.0 404 Not Found\r\n\r\n", 1},
      {"HTTP/1.0 200 OK\r\nContent-Length: nincs\r\n\r\n", 1},
      {nullptr, 1},  // a server that drips below the minimum rate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply ? c.reply : "drip");
    std::string reply = c.reply ? c.reply : "";
    s_.min_bytes = c.reply ? 1 : 100;
    s_.rate_ms = c.reply ? 60000 : 500;
    HttpStub server([&](int, int fd, const std::string&) {
      if (c.reply)
        HttpStub::put(fd, reply);
      else
        drip(fd, "HTTP/1.0 200 OK\r\n\r\n", 200, 50);
    });
    snprintf(s_.proxyport, sizeof s_.proxyport, "%d", server.port());
    EXPECT_EQ(wf_run_request(&s_), 0);
    EXPECT_EQ(server.connections(), c.connections);
    // Status 1 (failed) and its code follow the progress reports.
    std::string st;
    char buf[4096];
    ssize_t n;
    while ((n = read(status_[0], buf, sizeof buf)) > 0) st.append(buf, (size_t)n);
    ASSERT_GE(st.size(), 5u);
    EXPECT_EQ(st[st.size() - 5], '\1');
  }
}

TEST_F(WirefetchHostile, DeclaredLengthIsHonoured) {
  HttpStub server([](int, int fd, const std::string&) {
    HttpStub::put(fd, "HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\n<!OKE>\r\nmore than declared");
  });
  snprintf(s_.proxyport, sizeof s_.proxyport, "%d", server.port());
  EXPECT_EQ(wf_attempt(&s_), 0);
  FILE* f = fopen(s_.req.outfile, "rb");
  ASSERT_NE(f, nullptr);
  char buf[256];
  size_t n = fread(buf, 1, sizeof buf, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n), "HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\n<!OKE>\r\n");
}

// The clock the helper's minimum rate reads in the cases below: moved on by
// their server alone, so a rate window holds what the server sent within
// it, however slowly a loaded machine runs either side.
std::atomic<long long> server_clock{0};
long long read_server_clock() { return server_clock.load(); }

// A slow transfer that keeps the minimum rate is never cut, however long it
// takes: there is no fixed total deadline (here ten rate windows long). One
// that stops is ended by the rate, not by the wait for data. The server
// sends a piece once the helper has the one before in its file, 50 ms
// later on the helper's clock.
TEST_F(WirefetchHostile, SlowButLiveTransferCompletes) {
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 2000\r\n\r\n";
  const std::string body = std::string(2000, 'b');
  const struct {
    const char* what;
    int pieces;  // of 100 bytes, 50 ms apart; after the last, 100 ms pass with nothing sent
    int code;
  } cases[] = {
      {"100 bytes every 50 ms for ten windows of 100 ms", 20, 0},
      {"stalled after five pieces", 5, WF_E_TOOSLOW},
  };
  s_.clock_ms = read_server_clock;
  s_.min_bytes = 100;
  s_.rate_ms = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(s_.req.outfile);
    server_clock = 0;
    const std::string out = s_.req.outfile;
    HttpStub server([&](int, int fd, const std::string&) {
      // The helper has what was sent so far, or has gone.
      auto read_all = [&](int pieces) {
        xttest::poll_until(
            [&] { return file_size(out) >= (long)(head.size() + 100 * pieces) || hung_up(fd); },
            "the helper's reply file to hold " + std::to_string(pieces) + " pieces");
        return !hung_up(fd);
      };
      HttpStub::put(fd, head);
      for (int i = 0; i < c.pieces; i++) {
        if (!read_all(i)) return;
        server_clock += 50;
        HttpStub::put(fd, body.substr((size_t)i * 100, 100));
      }
      if (c.pieces * 100 == (int)body.size() || !read_all(c.pieces)) return;
      server_clock += 100;
      // Held open until the helper hangs up (bounded, should it never).
      xttest::poll_until([&] { return hung_up(fd); }, "the helper to hang up");
    });
    snprintf(s_.proxyport, sizeof s_.proxyport, "%d", server.port());
    EXPECT_EQ(wf_attempt(&s_), c.code);
    drain();
    if (c.code == 0) {
      EXPECT_EQ(file_size(s_.req.outfile), (long)(head.size() + body.size()));
    }
  }
}

// 401 and 403 are the reply (an authorisation failure page for the reply
// readers), whole when the server closes or at the page's end tag, and
// reported as a completed request after one attempt.
TEST_F(WirefetchHostile, AuthorisationFailureIsTheReply) {
  const char* pages[] = {
      "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n\r\n<HTML>Hiba",
      "HTTP/1.0 403 Forbidden\r\n\r\n<HTML>Tilos</HTML>\r\n",
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    HttpStub server([&](int, int fd, const std::string&) { HttpStub::put(fd, page); });
    snprintf(s_.proxyport, sizeof s_.proxyport, "%d", server.port());
    EXPECT_EQ(wf_run_request(&s_), 0);
    EXPECT_EQ(server.connections(), 1);
    std::string st;
    char buf[4096];
    ssize_t n;
    while ((n = read(status_[0], buf, sizeof buf)) > 0) st.append(buf, (size_t)n);
    ASSERT_GE(st.size(), 261u);
    EXPECT_EQ(st[st.size() - 261], '\0') << "completed";
    EXPECT_EQ(file_size(s_.req.outfile), (long)strlen(page));
  }
}

TEST(WirefetchLimits, SettingsComeFromTheEnvironmentAndBadOnesKeepTheDefault) {
  const struct {
    const char* reply;
    const char* min_bytes;
    const char* rate;
    const char* wait;
    long long max_reply, min;
    long long rate_ms;
    int wait_ms;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, WF_DEFAULT_MAXREPLY, 1024, 300000, 5000},
      {"1000", "10", "30", "20", 1000, 10, 30000, 20},
      {"-1", "0", "x", "0", WF_DEFAULT_MAXREPLY, 1024, 300000, 5000},
      {"12k", "99999999999", "", "1.5", WF_DEFAULT_MAXREPLY, 1024, 300000, 5000},
  };
  auto set = [](const char* name, const char* v) {
    if (v)
      setenv(name, v, 1);
    else
      unsetenv(name);
  };
  for (const auto& c : cases) {
    set("WIREFETCH_MAX_REPLY", c.reply);
    set("WIREFETCH_MIN_BYTES", c.min_bytes);
    set("WIREFETCH_RATE_SECONDS", c.rate);
    set("WIREFETCH_WAIT_MS", c.wait);
    WfSession s;
    wf_limits_from_env(&s);
    EXPECT_EQ(s.max_reply, c.max_reply);
    EXPECT_EQ(s.min_bytes, c.min);
    EXPECT_EQ(s.rate_ms, c.rate_ms);
    EXPECT_EQ(s.socket_wait_ms, c.wait_ms);
    // The waits of the protocol: 41 without data, 21 on one byte sent.
    EXPECT_EQ(s.recv_waits, 41);
    EXPECT_EQ(s.send_waits, 21);
  }
  for (const char* v : {"WIREFETCH_MAX_REPLY", "WIREFETCH_MIN_BYTES", "WIREFETCH_RATE_SECONDS",
                        "WIREFETCH_WAIT_MS"})
    unsetenv(v);
}

}  // namespace
