// The built wirefetch program, driven over its pipes as the main program
// drives it, against a stand-in HTTP server on 127.0.0.1 in this process:
// success with the echo of the record, the request it sends (authorisation,
// proxy form), the port a proxy is asked on, retries, bad and short
// replies, unreachable targets, and the handshake, counted strings and
// request record of the pipe protocol.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "tests/support/files.h"
#include "tests/support/poll_wait.h"
#include "tests/wirefetch/http_stub.h"
#include "wirefetch/wirefetch.h"

namespace {

using xttest::HelperProcess;
using xttest::HttpStub;

const std::string kHelper = std::string(XT_BINARY_DIR) + "/program/wirefetch";
const char* kLine = "GET /ostrel/nph-ostrel?COMMAND=VERCIM&CD=2401A&DB=03&PARAMS=03cimmut.mn1&PRG=UNIX HTTP/1.0";

std::string temp_file(const char* tag) {
  return std::string("/tmp/wf_prog_") + std::to_string(getpid()) + "_" + tag + ".$$$";
}

struct Params {
  std::string user = "kovacs";
  std::string password = "titok";
  std::string proxyaddr;
  std::string proxyport;  // the stub's port unless set
};

struct Outcome {
  std::vector<int> statuses;
  std::vector<int32_t> progress;
  int final_status = -1;   // 0 or 1, -1 none
  int32_t value = 0;       // kind (0) or result code (1)
  std::string outfile, params;
  int exit_status = -2;
};

WfRequest make_record(const std::string& outfile) {
  WfRequest r{};
  r.command = 5;
  r.value = 77;
  r.kind = 20;
  snprintf(r.request, sizeof r.request, "%s", kLine);
  snprintf(r.params, sizeof r.params, "03,03cimmut.mn1");
  snprintf(r.outfile, sizeof r.outfile, "%s", outfile.c_str());
  return r;
}

Outcome read_reports(HelperProcess& h) {
  Outcome o;
  unsigned char st;
  while (h.read_bytes(&st, 1, 60000)) {
    o.statuses.push_back(st);
    if (st == WF_ST_DONE) {
      char data[260];
      if (!h.read_bytes(data, sizeof data)) break;
      o.final_status = 0;
      memcpy(&o.value, data, 4);
      o.outfile.assign(data + 4, strnlen(data + 4, 128));
      o.params.assign(data + 132, strnlen(data + 132, 128));
      break;
    }
    if (st == WF_ST_FAILED || st == WF_ST_PROGRESS) {
      int32_t v;
      if (!h.read_bytes(&v, 4)) break;
      if (st == WF_ST_PROGRESS) {
        o.progress.push_back(v);
      } else {
        o.final_status = 1;
        o.value = v;
        break;
      }
    }
  }
  o.exit_status = h.wait_exit();
  return o;
}

Outcome run_helper(const Params& p, const WfRequest& rec) {
  HelperProcess h(kHelper);
  EXPECT_TRUE(h.started());
  unsigned char hs[2];
  EXPECT_TRUE(h.read_bytes(hs, 2));
  h.write_bytes(hs, 2);
  h.counted(p.user);
  h.counted(p.password);
  h.counted(p.proxyaddr);
  h.counted(p.proxyport);
  h.write_bytes(&rec, sizeof rec);
  h.close_input();
  return read_reports(h);
}

class WirefetchProgram : public ::testing::Test {
 protected:
  void SetUp() override { setenv("WIREFETCH_SERVER", "127.0.0.1", 1); }
  void TearDown() override { unsetenv("WIREFETCH_SERVER"); }
};

const std::string kReply = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n<!OKE>\r\nV\n";

TEST_F(WirefetchProgram, CompletedRequestEchoesRecordAndKeepsWholeReply) {
  HttpStub server([](int, int fd, const std::string&) {
    HttpStub::put(fd, "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n");
    HttpStub::pause_ms(50);  // on purpose: the reply comes in two pieces
    HttpStub::put(fd, "\r\n<!OKE>\r\nV\n");
    HttpStub::pause_ms(2000);  // held open on purpose: the helper must not wait for the close
  });
  std::string out = temp_file("ok");
  Params p;
  p.proxyport = server.port_text();
  Outcome o = run_helper(p, make_record(out));
  ASSERT_EQ(o.final_status, 0);
  EXPECT_EQ(o.value, 20);
  EXPECT_EQ(o.outfile, out);
  EXPECT_EQ(o.params, "03,03cimmut.mn1");
  EXPECT_EQ(o.exit_status, 0);
  ASSERT_GE(o.statuses.size(), 4u);
  EXPECT_EQ(o.statuses[0], WF_ST_CONNECTING);
  EXPECT_EQ(o.statuses[1], WF_ST_CONNECTED);
  EXPECT_EQ(o.progress.back(), 100 << 1);  // 100 %, unit bit 0
  EXPECT_EQ(xttest::file_text(out), kReply);
  EXPECT_EQ(server.connections(), 1);
  unlink(out.c_str());
}

TEST_F(WirefetchProgram, RequestCarriesHeadersAndBasicAuthorisation) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  std::string out = temp_file("hdr");
  Params p;
  p.user = "user";
  p.password = "";  // "user:" padded with one zero byte
  p.proxyport = server.port_text();
  Outcome o = run_helper(p, make_record(out));
  ASSERT_EQ(o.final_status, 0);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0],
            std::string(kLine) + "\n"
            "User-Agent: Dalmiro Computer Kft. Online 2.1\n"
            "Accept: text/html\n"
            "Accept: www/mime\n"
            "Authorization: Basic dXNlcjoA\n"
            "Content-type: application/x-www-form-urlencoded\n"
            "Content-length: 0\n"
            "\n");
  unlink(out.c_str());
}

TEST_F(WirefetchProgram, ProxyGetsTheAbsoluteFormNamingTheDefaultServer) {
  setenv("WIREFETCH_SERVER", "10.20.30.40", 1);
  HttpStub proxy([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  std::string out = temp_file("proxy");
  Params p;
  p.proxyaddr = "127.0.0.1";
  p.proxyport = proxy.port_text();
  Outcome o = run_helper(p, make_record(out));
  ASSERT_EQ(o.final_status, 0);
  ASSERT_EQ(proxy.requests().size(), 1u);
  std::string first = proxy.requests()[0].substr(0, proxy.requests()[0].find('\n'));
  EXPECT_EQ(first,
            "GET http://10.20.30.40/ostrel/nph-ostrel?COMMAND=VERCIM&CD=2401A&DB=03"
            "&PARAMS=03cimmut.mn1&PRG=UNIX HTTP/1.0");
  unlink(out.c_str());
}

TEST_F(WirefetchProgram, DefaultServerSettingMayNameItsPort) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  setenv("WIREFETCH_SERVER", ("127.0.0.1:" + server.port_text()).c_str(), 1);
  std::string out = temp_file("port");
  Params p;  // no proxy at all
  Outcome o = run_helper(p, make_record(out));
  EXPECT_EQ(o.final_status, 0);
  EXPECT_EQ(server.connections(), 1);
  unlink(out.c_str());

  // Through a proxy the URI names the service with that port.
  setenv("WIREFETCH_SERVER", "10.20.30.40:8080", 1);
  HttpStub proxy([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  p.proxyaddr = "127.0.0.1";
  p.proxyport = proxy.port_text();
  o = run_helper(p, make_record(out));
  ASSERT_EQ(o.final_status, 0);
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests()[0].rfind("GET http://10.20.30.40:8080/ostrel/nph-ostrel?", 0), 0u);
  unlink(out.c_str());
}

// A proxy without a port is asked on port 80, whatever port the default
// server setting names (that port is the service's, behind the proxy). The
// stand-in proxy listens on 127.0.0.1:80; the service's stand-in, on a port
// of its own, must see no connection.
TEST_F(WirefetchProgram, ProxyWithoutAPortIsAskedOnPort80) {
  HttpStub proxy([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); }, 80);
  if (!proxy.listening())
    GTEST_SKIP() << "127.0.0.1:80 cannot be had here (taken, or no right to it): " << proxy.why();
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  ASSERT_NE(server.port(), 80);
  setenv("WIREFETCH_SERVER", ("127.0.0.1:" + server.port_text()).c_str(), 1);
  std::string out = temp_file("proxy80");
  Params p;
  p.proxyaddr = "127.0.0.1";  // no proxy port
  Outcome o = run_helper(p, make_record(out));
  EXPECT_EQ(o.final_status, 0);
  EXPECT_EQ(server.connections(), 0) << "the default server's port was asked instead of the proxy's";
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests()[0].rfind("GET http://127.0.0.1:" + server.port_text() + "/ostrel/nph-ostrel?", 0),
            0u);
  unlink(out.c_str());
}

TEST_F(WirefetchProgram, RetriesUntilAnAttemptSucceeds) {
  HttpStub server([](int n, int fd, const std::string&) {
    if (n < 3) return;  // closed without a reply: code 7, tried again
    HttpStub::put(fd, "HTTP/1.0 200 OK\r\n\r\n<!OKE>\r\n</html>\r\n");
  });
  std::string out = temp_file("retry");
  Params p;
  p.proxyport = server.port_text();
  Outcome o = run_helper(p, make_record(out));
  ASSERT_EQ(o.final_status, 0);
  EXPECT_EQ(server.connections(), 4);
  EXPECT_EQ(std::count(o.statuses.begin(), o.statuses.end(), WF_ST_CONNECTING), 4);
  // The reply file holds the last attempt's reply only.
  EXPECT_EQ(xttest::file_text(out), "HTTP/1.0 200 OK\r\n\r\n<!OKE>\r\n</html>\r\n");
  unlink(out.c_str());
}

// Replies and targets that fail every attempt: the tenth attempt's code is
// reported and the helper still exits 0.
struct FailCase {
  const char* name;
  HttpStub::Handler handler;
  std::string proxyaddr;
  bool use_port;        // proxy port = the stub's port
  std::string user;
  int code;
  int connections;      // -1: not checked
};

class WirefetchFailures : public WirefetchProgram, public ::testing::WithParamInterface<int> {};

const std::vector<FailCase>& fail_cases() {
  static const std::vector<FailCase> cases = {
      {"NeitherLengthNorEndTag",
       [](int, int fd, const std::string&) { HttpStub::put(fd, "HTTP/1.0 200 OK\r\n\r\n<!OKE>\r\nABAB\r\n"); },
       "", true, "kovacs", WF_E_CLOSED, 10},
      {"ShortBody",
       [](int, int fd, const std::string&) {
         HttpStub::put(fd, "HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\nshort");
       },
       "", true, "kovacs", WF_E_CLOSED, 10},
      {"GarbageReply",
       [](int, int fd, const std::string&) { HttpStub::put(fd, std::string("\0\xff\r\n\r", 5)); },
       "", true, "kovacs", WF_E_CLOSED, 10},
      // Replies without a well-formed status line of a final answer are
      // never good ones, however they end: each attempt fails when the
      // server closes.
      {"StatusWithASign",
       [](int, int fd, const std::string&) {
         HttpStub::put(fd, "HTTP/1.0 -200 OK\r\nContent-Length: 10\r\n\r\n<!OKE>\r\nV\n");
       },
       "", true, "kovacs", WF_E_CLOSED, 10},
      {"NoStatusLine",
       [](int, int fd, const std::string&) { HttpStub::put(fd, "<!OKE>\r\nV\r\n</html>\r\n"); },
       "", true, "kovacs", WF_E_CLOSED, 10},
      {"StatusOfTenDigits",
       [](int, int fd, const std::string&) {
         HttpStub::put(fd, "HTTP/1.0 4294967496 Sok\r\n\r\n<!OKE>\r\n</html>\r\n");
       },
       "", true, "kovacs", WF_E_CLOSED, 10},
      // An interim "100 Continue" is no final status: a page after it, with
      // its end tag, completes nothing (taken as the reply, the end tag
      // would end it).
      {"InterimContinue",
       [](int, int fd, const std::string&) {
         HttpStub::put(fd,
                       "HTTP/1.0 100 Continue\r\n\r\nHTTP/1.0 200 OK\r\n\r\n<!OKE>\r\nV\r\n</html>\r\n");
       },
       "", true, "kovacs", WF_E_CLOSED, 10},
      // A status of 300 or above (but for 401 and 403) is the server's own
      // answer: one attempt, its number the code, whatever page comes with it.
      {"MultipleChoices",
       [](int, int fd, const std::string&) {
         HttpStub::put(fd, "HTTP/1.0 300 Multiple Choices\r\nContent-Length: 10\r\n\r\n<!OKE>\r\nV\n");
       },
       "", true, "kovacs", 300, 1},
      {"TwoDifferentLengths",
       [](int, int fd, const std::string&) {
         HttpStub::put(fd, "HTTP/1.0 200 OK\r\nContent-Length: 10\r\nContent-Length: 4\r\n\r\n<!OKE>\r\nV\n");
       },
       "", true, "kovacs", WF_E_BADHEADER, 1},
      {"ProxyGivenAsHostName", [](int, int, const std::string&) {}, "localhost", true, "kovacs",
       WF_E_CONNECT, 0},
      {"CredentialsTooLong", [](int, int, const std::string&) {}, "", true,
       "a-user-name-of-thirty-one-bytes", WF_E_AUTHLONG, 0},
  };
  return cases;
}

TEST_P(WirefetchFailures, ReportsTheLastAttemptsCode) {
  const FailCase& c = fail_cases()[GetParam()];
  SCOPED_TRACE(c.name);
  HttpStub server(c.handler);
  std::string out = temp_file("fail");
  Params p;
  p.user = c.user;
  p.proxyaddr = c.proxyaddr;
  p.proxyport = c.use_port ? server.port_text() : "";
  Outcome o = run_helper(p, make_record(out));
  EXPECT_EQ(o.final_status, 1);
  EXPECT_EQ(o.value, c.code);
  EXPECT_EQ(o.exit_status, 0);
  if (c.connections >= 0) {
    EXPECT_EQ(server.connections(), c.connections);
  }
  unlink(out.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, WirefetchFailures, ::testing::Range(0, (int)fail_cases().size()),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(fail_cases()[i.param].name);
                         });

TEST_F(WirefetchProgram, UnreachableHostGivesConnectFailure) {
  int port;
  {
    HttpStub gone([](int, int, const std::string&) {});
    port = gone.port();
  }  // nobody listens there any more
  std::string out = temp_file("unreach");
  Params p;
  p.proxyport = std::to_string(port);
  Outcome o = run_helper(p, make_record(out));
  EXPECT_EQ(o.final_status, 1);
  EXPECT_EQ(o.value, WF_E_CONNECT);
  EXPECT_EQ(std::count(o.statuses.begin(), o.statuses.end(), WF_ST_CONNECTING), 10);
  EXPECT_EQ(std::count(o.statuses.begin(), o.statuses.end(), WF_ST_CONNECTED), 0);
}

// The waits of the protocol: 41 waits without data end an attempt with code
// 13 (the wait unit, 5 s, is shortened through the environment), and each
// of the ten attempts waits its 41 again.
TEST_F(WirefetchProgram, SilentServerEndsEachAttemptAfterFortyOneWaits) {
  setenv("WIREFETCH_WAIT_MS", "20", 1);
  HttpStub server([](int, int fd, const std::string&) {
    char b;
    while (recv(fd, &b, 1, 0) > 0) {
    }  // silent until the helper hangs up
  });
  std::string out = temp_file("silent");
  Params p;
  p.proxyport = server.port_text();
  Outcome o = run_helper(p, make_record(out));
  unsetenv("WIREFETCH_WAIT_MS");
  EXPECT_EQ(o.final_status, 1);
  EXPECT_EQ(o.value, WF_E_RECVTIMEOUT);
  EXPECT_EQ(server.connections(), 10);
  EXPECT_EQ(std::count(o.statuses.begin(), o.statuses.end(), WF_ST_ALIVE), 10 * 41);
  unlink(out.c_str());
}

TEST_F(WirefetchProgram, ReplyFileThatCannotBeCreatedGivesCode9) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  Params p;
  p.proxyport = server.port_text();
  Outcome o = run_helper(p, make_record("/nonexistent-dir/x/reply.$$$"));
  EXPECT_EQ(o.final_status, 1);
  EXPECT_EQ(o.value, WF_E_FOPEN);
}

// --- The pipe protocol itself.

TEST_F(WirefetchProgram, WrongHandshakeEchoEndsWithExit1AndNoStatus) {
  HelperProcess h(kHelper);
  unsigned char hs[2];
  ASSERT_TRUE(h.read_bytes(hs, 2));
  EXPECT_EQ(hs[0], WF_HANDSHAKE0);
  EXPECT_EQ(hs[1], WF_HANDSHAKE1);
  unsigned char swapped[2] = {hs[1], hs[0]};
  h.write_bytes(swapped, 2);
  unsigned char extra;
  EXPECT_FALSE(h.read_bytes(&extra, 1, 3000));
  EXPECT_EQ(h.wait_exit(), 1);
}

// Parameter streams that break the protocol: the helper ends with exit 1
// before it connects anywhere.
struct ProtocolCase {
  const char* name;
  std::function<void(HelperProcess&)> send;
};

class WirefetchProtocol : public WirefetchProgram, public ::testing::WithParamInterface<int> {};

const std::vector<ProtocolCase>& protocol_cases() {
  static const std::vector<ProtocolCase> cases = {
      {"UserNameLongerThanItsField",
       [](HelperProcess& h) { h.counted(std::string(200, 'u')); }},  // N = 201 > 200
      {"CountWithoutItsZero",
       [](HelperProcess& h) {
         int32_t n = 0;
         h.write_bytes(&n, 4);
       }},
      {"NegativeCount",
       [](HelperProcess& h) {
         int32_t n = -5;
         h.write_bytes(&n, 4);
       }},
      {"StringCutShort",
       [](HelperProcess& h) {
         int32_t n = 10;
         h.write_bytes(&n, 4);
         h.write_bytes("abc", 3);
       }},
      {"RecordCutShort",
       [](HelperProcess& h) {
         h.counted("u");
         h.counted("p");
         h.counted("");
         h.counted("80");
         WfRequest r = make_record("/tmp/never");
         h.write_bytes(&r, 395);  // one byte short of the record
       }},
  };
  return cases;
}

TEST_P(WirefetchProtocol, BrokenParametersEndWithExit1) {
  const ProtocolCase& c = protocol_cases()[GetParam()];
  SCOPED_TRACE(c.name);
  HelperProcess h(kHelper);
  unsigned char hs[2];
  ASSERT_TRUE(h.read_bytes(hs, 2));
  h.write_bytes(hs, 2);
  c.send(h);
  h.close_input();  // end of input: the per-byte wait fails at once
  unsigned char st;
  EXPECT_FALSE(h.read_bytes(&st, 1, 3000));
  EXPECT_EQ(h.wait_exit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WirefetchProtocol, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(protocol_cases()[i.param].name);
                         });

// Each parameter string at the longest length the parent sends (its field
// full, the zero included: a 79-character password arrives as 80 bytes) is
// taken, and the helper goes on to the request and reports its outcome:
// credentials too long for the authorisation header fail with their own
// code, an address that is no dotted address fails to connect, and a port
// written with leading zeros reaches the server.
TEST_F(WirefetchProgram, FieldsOfTheLongestLengthAreTakenAndTheRequestRuns) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  const std::string port = server.port_text();
  struct Case {
    const char* what;
    Params p;
    int final_status;
    int32_t value;  // kind (20) on success, else the result code
  } cases[] = {
      {"user name of 199 characters", {std::string(WF_USER_LEN - 1, 'u'), "titok", "", port}, 1,
       WF_E_AUTHLONG},
      {"password of 79 characters", {"kovacs", std::string(WF_PASS_LEN - 1, 'p'), "", port}, 1,
       WF_E_AUTHLONG},
      {"proxy address of 159 characters",
       {"kovacs", "titok", std::string(WF_PROXYADDR_LEN - 1, '1'), port}, 1, WF_E_CONNECT},
      {"proxy port of 159 characters",
       {"kovacs", "titok", "", std::string(WF_PROXYPORT_LEN - 1 - port.size(), '0') + port}, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = temp_file("longest");
    int before = server.connections();
    Outcome o = run_helper(c.p, make_record(out));
    EXPECT_EQ(o.exit_status, 0) << "the helper refused the parameters";
    if (o.statuses.empty()) {
      ADD_FAILURE() << "no report at all";
      unlink(out.c_str());
      continue;
    }
    EXPECT_EQ(o.final_status, c.final_status);
    EXPECT_EQ(o.value, c.value);
    if (c.value == WF_E_CONNECT) {
      EXPECT_EQ(std::count(o.statuses.begin(), o.statuses.end(), WF_ST_CONNECTING), WF_ATTEMPTS);
    }
    EXPECT_EQ(server.connections() - before, c.final_status == 0 ? 1 : 0);
    unlink(out.c_str());
  }
}

TEST_F(WirefetchProgram, ParentGoneBeforeTheFinalReportEndsWithExit1) {
  std::atomic<bool> parent_gone{false};
  HttpStub server([&](int, int fd, const std::string&) {
    xttest::poll_until([&] { return parent_gone.load(); }, "the parent's pipes closed");
    HttpStub::put(fd, kReply);
  });
  std::string out = temp_file("gone");
  HelperProcess h(kHelper);
  unsigned char hs[2];
  ASSERT_TRUE(h.read_bytes(hs, 2));
  h.write_bytes(hs, 2);
  h.counted("u");
  h.counted("p");
  h.counted("");
  h.counted(server.port_text());
  WfRequest r = make_record(out);
  h.write_bytes(&r, sizeof r);
  h.close_input();
  h.close_output();
  parent_gone = true;
  EXPECT_EQ(h.wait_exit(), 1);
  unlink(out.c_str());
}

}  // namespace
