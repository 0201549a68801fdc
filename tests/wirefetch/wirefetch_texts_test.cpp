// The helper's texts and its reply scan, in this process: the authorisation
// text, the request text with and without a proxy, progress values and
// completion of the scan over a reply arriving in chunks, and the time-outs
// of one attempt with shortened waits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/wirefetch/http_stub.h"
#include "wirefetch/wirefetch.h"

namespace {

using xttest::HttpStub;

struct AuthCase {
  const char* user;
  const char* password;
  const char* expected;  // nullptr: refused
};

// The raw text is user, colon and password, filled with zero bytes to a multiple of three, so no
// equals sign is needed: "user:" is 5 bytes plus one zero, and 6 bytes give 8 characters. The last
// two rows sit on either side of the limit: 12 + 1 + 23 = 36 bytes pass and give 48 characters, 12
// + 1 + 24 = 37 are refused.
TEST(WirefetchAuth, ZeroPaddedBase64WithoutEqualsSigns) {
  const AuthCase cases[] = {
      {"Aladdin", "open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQAA"},  // 19 bytes: two zeros
      {"user", "", "dXNlcjoA"},                                    // "user:" + one zero
      {"ab", "c", "YWI6YwAA"},                                     // 4 bytes: two zeros
      {"abc", "de", "YWJjOmRl"},                                   // 6 bytes: no padding
      {"", "", "OgAA"},                                            // ":" alone
      {"u", "\xff\xfe\xfd", "dTr//v0A"},                           // high bytes
      {"twelve-bytes", "twenty-three-bytes-long", "dHdlbHZlLWJ5dGVzOnR3ZW50eS10aHJlZS1ieXRlcy1sb25n"},
      {"twelve-bytes", "twenty-four-bytes-long!!", nullptr},         // 37 bytes
  };
  for (const AuthCase& c : cases) {
    SCOPED_TRACE(std::string(c.user) + ":" + c.password);
    // Even the refused 37 bytes would need only 52 characters and a terminator, so that refusal
    // must come from the function's own limit, not from this size.
    char out[64];
    int r = wf_auth_text(c.user, c.password, out, sizeof out);
    if (!c.expected) {
      EXPECT_EQ(r, -1);
      continue;
    }
    ASSERT_EQ(r, 0);
    EXPECT_EQ(std::string(out), c.expected);
  }
}

// Without a proxy the request line stays as it is. With one, the server's address goes before the
// path as an absolute URL and leading blanks are dropped; the proxy's own address must not appear
// there.
TEST(WirefetchRequestText, ProxyRewritesOnlyTheRequestLine) {
  struct Case {
    const char* line;
    const char* proxy;
    const char* first;
  } cases[] = {
      {"GET /ostrel/nph-ostrel?COMMAND=X HTTP/1.0", "", "GET /ostrel/nph-ostrel?COMMAND=X HTTP/1.0"},
      {"GET /ostrel/nph-ostrel?COMMAND=X HTTP/1.0", "10.0.0.1",
       "GET http://192.168.1.2/ostrel/nph-ostrel?COMMAND=X HTTP/1.0"},
      {"   GET /a HTTP/1.0", "10.0.0.1", "GET http://192.168.1.2/a HTTP/1.0"},
  };
  for (const Case& c : cases) {
    char out[WF_REQBUF];
    ASSERT_EQ(wf_request_text(c.line, "QUJD", c.proxy, "192.168.1.2", out, sizeof out), 0);
    std::string t(out);
    EXPECT_EQ(t.substr(0, t.find('\n')), c.first);
    EXPECT_NE(t.find("\nAuthorization: Basic QUJD\n"), std::string::npos);
    // 19 is the length of the expected tail: 17 characters of header and two newlines, the second
    // making the empty line that ends the request.
    EXPECT_EQ(t.substr(t.size() - 19), "Content-length: 0\n\n");
  }
}

TEST(WirefetchRequestText, TooLongForItsBufferIsRefused) {
  char out[WF_REQBUF];
  std::string auth(48, 'A');
  // 320 + 48 + 700 = 1068: still fits; one more byte does not.
  std::string line(700, 'x');
  EXPECT_EQ(wf_request_text(line.c_str(), auth.c_str(), "", "1.2.3.4", out, sizeof out), 0);
  line += 'x';
  EXPECT_EQ(wf_request_text(line.c_str(), auth.c_str(), "", "1.2.3.4", out, sizeof out), -1);
}

// The reply arrives in chunks; after each one the file is scanned as the
// helper scans it.
struct ScanCase {
  const char* name;
  std::vector<std::string> chunks;
  // This list and the next need one entry for each chunk, because the loop indexes them by chunk
  // number without checking their length.
  std::vector<int> results;        // WF_SCAN_ value after each chunk
  std::vector<int32_t> progress;   // progress value after each chunk
};

// With a declared length, progress is the percentage doubled: 1000 of 2000 bytes give 50, stored
// as 100. Without one it is kilobytes doubled plus one: 10240 bytes give 10, stored as 21. The low
// bit tells the two apart. A refused reply reports 0.
TEST(WirefetchScan, ProgressAndCompletionChunkByChunk) {
  std::string body1000(999, 'b');
  body1000 += '\n';
  std::string kb10(10239, 'x');
  kb10 += '\n';
  // A progress of 200 does not prove a whole reply: a declared length of 0 gives it while the
  // header is still open, and the result stays WF_SCAN_MORE until the empty line. The ten-digit
  // status 4294967496 is 2 to the 32nd plus 200, so a parser that let it wrap in 32 bits would
  // read 200.
  const ScanCase cases[] = {
      {"DeclaredTenBytesCompleteOnLastByte",
       {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n01234", "56789"},
       {WF_SCAN_MORE, WF_SCAN_COMPLETE},
       {50 << 1, 100 << 1}},
      {"HalfOfDeclared2000",
       {"HTTP/1.0 200 OK\r\nContent-length: 2000\r\n\r\n" + body1000},
       {WF_SCAN_MORE},
       {100}},
      {"KilobytesWithoutLength", {kb10}, {WF_SCAN_MORE}, {21}},
      {"LowerCaseEndTag", {"HTTP/1.0 200 OK\r\n\r\n<html>x</html>\r\n"}, {WF_SCAN_COMPLETE}, {1}},
      {"UpperCaseEndTagInHeaderLineToo", {"HTTP/1.0 200 OK\r\nX: </HTML>\r\n"}, {WF_SCAN_COMPLETE}, {1}},
      {"EndTagSplitBetweenChunks",
       {"HTTP/1.0 200 OK\r\n\r\n<!OKE>\r\nAB</HT", "ML>\r\n"},
       {WF_SCAN_MORE, WF_SCAN_COMPLETE},
       {1, 1}},
      {"HeaderNotEndedYet", {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n"}, {WF_SCAN_MORE}, {200}},
      {"DeclaredZeroCompletesAtHeaderEnd",
       {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n", "\r\n"},
       {WF_SCAN_MORE, WF_SCAN_COMPLETE},
       {200, 200}},
      {"LongerThanDeclaredEndsAtTheDeclaredLength",
       {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcd"},
       {WF_SCAN_COMPLETE},
       {200}},
      {"HugeLengthIsRefused",
       {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\nab"},
       {WF_SCAN_TOOLONG},
       {0}},
      {"NegativeLengthIsRefused", {"HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\nab"}, {WF_SCAN_BADLENGTH}, {0}},
      {"LengthWithTrailingTextIsRefused", {"HTTP/1.0 200 OK\r\nContent-Length: 5x\r\n"}, {WF_SCAN_BADLENGTH}, {0}},
      {"RedirectIsAStatusFailure", {"HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n"}, {WF_SCAN_STATUS}, {0}},
      {"ErrorStatusSplitBetweenChunks", {"HTTP/1.0 40", "4 Not Found\r\n"}, {WF_SCAN_MORE, WF_SCAN_STATUS}, {1, 0}},
      {"HeaderPastItsCap", {"HTTP/1.0 200 OK\r\n", std::string(70000, 'h')}, {WF_SCAN_MORE, WF_SCAN_HEADERLONG},
       {1, 0}},
      // A reply without the status line of a final answer is never whole,
      // whatever its length or end tag says.
      {"NoStatusLineNeverCompletes", {"<html>x</html>\r\n"}, {WF_SCAN_MORE}, {1}},
      {"SignedStatusNeverCompletes",
       {"HTTP/1.0 -200 OK\r\nContent-Length: 2\r\n\r\nab"},
       {WF_SCAN_MORE},
       {200}},
      {"StatusOfTenDigitsIsNoStatus",
       {"HTTP/1.0 4294967496 Sok\r\n\r\n</HTML>\r\n"},
       {WF_SCAN_MORE},
       {1}},
      {"InterimContinueIsNoReply",
       {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"},
       {WF_SCAN_MORE},
       {1}},
      {"StatusLineWithoutReason", {"HTTP/1.0 200\r\nContent-Length: 2\r\n\r\nab"}, {WF_SCAN_COMPLETE}, {200}},
      {"TwoDifferentLengthsAreRefused",
       {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\nab"},
       {WF_SCAN_BADLENGTH},
       {0}},
      {"TheSameLengthTwiceIsOneLength",
       {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\ncontent-length: 2\r\n\r\nab"},
       {WF_SCAN_COMPLETE},
       {200}},
      {"ContentLengthLineSplitBetweenChunks",
       {"HTTP/1.0 200 OK\r\nContent-Len", "gth: 4\r\n\r\nab", "cd"},
       {WF_SCAN_MORE, WF_SCAN_MORE, WF_SCAN_COMPLETE},
       {1, 100, 200}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    // One scan state per case, kept across its chunks, so a later call can build on what earlier
    // ones left in it.
    WfScan s;
    for (size_t i = 0; i < c.chunks.size(); i++) {
      fwrite(c.chunks[i].data(), 1, c.chunks[i].size(), f);
      // The stream is both written and read, and C requires a flush or a reposition between the
      // two.
      fflush(f);
      long before = ftell(f);
      // A value no row expects, so a call that leaves progress unset shows up.
      int32_t progress = -7;
      EXPECT_EQ(wf_scan_reply(f, &s, &progress), c.results[i]) << "chunk " << i;
      EXPECT_EQ(progress, c.progress[i]) << "chunk " << i;
      EXPECT_EQ(ftell(f), before);  // appending goes on where it stopped
    }
    fclose(f);
  }
}

// Attempts with the waits shortened, statuses read back from a pipe.
class WirefetchAttempt : public ::testing::Test {
 protected:
  // Each test must still set proxyport to the port of its own stub before calling wf_attempt,
  // since that port is known only once the stub runs.
  void SetUp() override {
    ASSERT_EQ(pipe(status_), 0);
    s_.out_fd = status_[1];
    snprintf(s_.server, sizeof s_.server, "127.0.0.1");
    snprintf(s_.user, sizeof s_.user, "u");
    snprintf(s_.req.request, sizeof s_.req.request, "GET /x HTTP/1.0");
    snprintf(s_.req.outfile, sizeof s_.req.outfile, "/tmp/wf_attempt_%d.$$$", (int)getpid());
    // At 20 ms a wait, the 41 time-outs of the silent server test take about 820 ms.
    s_.socket_wait_ms = 20;
  }
  void TearDown() override {
    close(status_[0]);
    close(status_[1]);
    unlink(s_.req.outfile);
  }
  // Empties the pipe, so call it after the attempt has returned. The write end is still open in
  // this process, so the pipe never reports its end: without O_NONBLOCK the last read would hang.
  // With it, that read gives -1 and the loop stops.
  std::string statuses() {
    std::string all;
    char buf[256];
    fcntl(status_[0], F_SETFL, O_NONBLOCK);
    ssize_t n;
    while ((n = read(status_[0], buf, sizeof buf)) > 0) all.append(buf, (size_t)n);
    return all;
  }
  int status_[2];
  WfSession s_;
};

TEST_F(WirefetchAttempt, SilentServerGivesCode13AfterItsWaits) {
  // Silent on purpose: the connection stays open, nothing comes, until the
  // helper hangs up.
  HttpStub server([](int, int fd, const std::string&) {
    char b;
    while (recv(fd, &b, 1, 0) > 0) {
    }
  });
  snprintf(s_.proxyport, sizeof s_.proxyport, "%d", server.port());
  EXPECT_EQ(wf_attempt(&s_), WF_E_RECVTIMEOUT);
  std::string st = statuses();
  // Connecting, connected, then one keep-alive per time-out.
  EXPECT_EQ(st, std::string("\4\5") + std::string(41, '\3'));
}

// With the pipe's only reader closed, a status write fails, and the attempt must report that even
// though the server sends a whole, valid reply.
TEST_F(WirefetchAttempt, ParentThatStopsListeningEndsTheRun) {
  close(status_[0]);
  // Gives TearDown an open descriptor to close in place of the one closed above.
  status_[0] = open("/dev/null", O_RDONLY);
  // Without this, writing to the readerless pipe would kill the test process instead of returning
  // an error. The setting stays on for later tests in the same process.
  signal(SIGPIPE, SIG_IGN);
  HttpStub server([](int, int fd, const std::string&) {
    HttpStub::put(fd, "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx");
  });
  snprintf(s_.proxyport, sizeof s_.proxyport, "%d", server.port());
  EXPECT_EQ(wf_attempt(&s_), WF_E_PARENT);
  EXPECT_EQ(wf_run_request(&s_), 1);
}

}  // namespace
