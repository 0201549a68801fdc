// The online client with the built wirefetch beside the program and a
// stand-in HTTP server on 127.0.0.1: request lines of the builders for a
// fixture database, asynchronous transfers ending with message 1055,
// synchronous ones without it, failure texts, progress texts in the status
// box, the silence limit, start failures, and the plain commands. The frame
// is built in this process on the test display (a private Xvfb unless
// $DISPLAY is set); the toolkit's main loop is run by hand.
#include <gtest/gtest.h>

#include <Xm/Xm.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/funcreg.h"
#include "common/resource.h"
#include "common/szotar.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "online/makedbase_reply.h"
#include "online/online_client.h"
#include "online/online_requests.h"
#include "tests/support/files.h"
#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/open_env.h"
#include "tests/support/poll_wait.h"
#include "tests/support/xserver.h"
#include "tests/wirefetch/http_stub.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/tkwin.h"

namespace {

using xttest::HttpStub;

struct Finished {
  unsigned kind;
  bool has_block;
  std::string outfile, params;
};
std::vector<Finished> finished;

long frame_proc(unsigned msg, unsigned wParam, unsigned long lParam) {
  if (msg == 1055) {
    Finished f{wParam, lParam != 0, "", ""};
    if (lParam) {
      const char* b = reinterpret_cast<const char*>(lParam);
      f.outfile.assign(b, strnlen(b, 128));
      f.params.assign(b + 128, strnlen(b + 128, 128));
    }
    finished.push_back(f);
  }
  return 0;
}

// Message boxes of the engine's services, recorded instead of shown.
class Boxes : public XlHeadlessServices {
 public:
  int HMessageBox(void*, const char*, const char* text, int) override {
    texts.push_back(text);
    return HMB_IDOK;
  }
  std::vector<std::string> texts;
};

OnlineStruct plain(int command) {
  OnlineStruct r{};
  r.command = command;
  return r;
}

bool start_frame(std::string* why) {
  static int state = 0;
  if (state == 0) {
    state = -1;
    static xttest::TestDisplay display("1024x768x24");
    if (display.name().empty()) {
      *why = "no X display";
      return false;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    xttest::frame_xt_init("xtonline_test");
    GlobalColormap = DefaultColormap(GlobalDisplay, GlobalScreen);
    // The dialog stack as the program's start leaves it.
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    create_window(nullptr, frame_proc, nullptr, nullptr, 0, nullptr, 0, 0, 800, 600, 0, 0,
                  "online test");
    Show(FirstWin, 1);
    xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); }, "the frame mapped");
    state = 1;
  }
  return state == 1;
}

bool pump_until(const std::function<bool()>& cond) {
  return xttest::pump_until(cond, "the condition of the check that fails next");
}

const std::string kReply = "HTTP/1.0 200 OK\r\nContent-Length: 18\r\n\r\n<!OKE>\r\nVER=2412\r\n";

OnlineStruct request_to(const std::string& outfile, int command) {
  OnlineStruct r{};
  r.command = command;
  r.kind = command == 14 ? 300 : 20;
  online_request_line(r.request, "/ostrel/nph-ostrel", "VERCIM", "2401", "03", "03cimmut.mn1");
  snprintf(r.params, sizeof r.params, "03,03cimmut.mn1");
  snprintf(r.outfile, sizeof r.outfile, "%s", outfile.c_str());
  return r;
}

class OnlineClientGui : public ::testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    std::string why;
    if (!start_frame(&why)) GTEST_SKIP() << why;
    finished.clear();
    use_services_.emplace(xl_app_services, boxes_);
    snprintf(progdir, sizeof progdir, "%s/program/", XT_BINARY_DIR);
    online_set_helper_path(nullptr);
    online_set_poll(500, 600);
    Online_Init(0, const_cast<char*>(dir_.slashed().c_str()));
    OnlineStruct login{};
    login.command = 7;
    snprintf(login.request, sizeof login.request, "kovacs");
    snprintf(login.params, sizeof login.params, "titok");
    ASSERT_EQ(Online_Command(login), 0);
  }
  void TearDown() override {
    Online_Close();
    use_services_.reset();
    unsetenv("WIREFETCH_SERVER");
    FuncReg.dvd = 0;
    opciorendszer_language = 0;
  }
  void serve(HttpStub& s) { setenv("WIREFETCH_SERVER", ("127.0.0.1:" + s.port_text()).c_str(), 1); }
  std::string reply_file(const char* tag) { return dir_.slashed() + tag + ".$$$"; }

  xttest::TempDir dir_;
  Boxes boxes_;
};

TEST_F(OnlineClientGui, AsynchronousTransferEndsWithMessage1055) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  serve(server);
  std::string out = reply_file("async");
  ASSERT_EQ(Online_Command(request_to(out, 5)), 0);
  EXPECT_EQ(online_running_transfers(), 1);
  ASSERT_TRUE(pump_until([] { return !finished.empty(); }));
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].kind, 20u);
  EXPECT_EQ(finished[0].outfile, out);
  EXPECT_EQ(finished[0].params, "03,03cimmut.mn1");
  EXPECT_EQ(xttest::file_text(out), kReply);
  EXPECT_EQ(online_running_transfers(), 0);
  EXPECT_STREQ(online_status_text(), "Letöltve: 100 %");
  EXPECT_TRUE(boxes_.texts.empty());
  // The helper got the credentials: basic authorisation of "kovacs:titok".
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].find("Authorization: Basic a292YWNzOnRpdG9r\n"), std::string::npos);
}

TEST_F(OnlineClientGui, SynchronousTransferReturnsAfterItWithoutMessage) {
  HttpStub server([](int, int fd, const std::string&) {
    HttpStub::pause_ms(200);  // slow on purpose: the command waits for the reply
    HttpStub::put(fd, kReply);
  });
  serve(server);
  std::string out = reply_file("sync");
  EXPECT_EQ(Online_Command(request_to(out, 14)), 0);
  EXPECT_EQ(xttest::file_text(out), kReply);
  xttest::settle();
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(online_running_transfers(), 0);
}

// The helper's failure codes reach the user as text; asynchronous transfers
// still end with 1055 (0, 0), synchronous ones return -1.
TEST_F(OnlineClientGui, FailureReportShowsTheCodesText) {
  HttpStub server([](int, int, const std::string&) {});  // closes at once: code 7
  serve(server);
  for (int command : {5, 14}) {
    SCOPED_TRACE(command);
    finished.clear();
    boxes_.texts.clear();
    int r = Online_Command(request_to(reply_file("fail"), command));
    if (command == 5) {
      EXPECT_EQ(r, 0);
      ASSERT_TRUE(pump_until([] { return !finished.empty(); }));
      EXPECT_EQ(finished[0].kind, 0u);
      EXPECT_FALSE(finished[0].has_block);
    } else {
      EXPECT_EQ(r, -1);
      EXPECT_TRUE(finished.empty());
    }
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.texts[0], "A letöltés közben hiba történt. (Hiba jellege: megszakadt kapcsolat)");
  }
}

TEST_F(OnlineClientGui, ErrorTextsOfTheHelpersCodes) {
  EXPECT_STREQ(online_errortext(4), "nem tud összekapcsolódni a kiszolgálóval");
  EXPECT_STREQ(online_errortext(13), "időkifutás fogadáskor");
  EXPECT_STREQ(online_errortext(0), "nem definiált 2");
  EXPECT_STREQ(online_errortext(14), "túl hosszú válasz");
  EXPECT_STREQ(online_errortext(16), "a kiszolgáló túl lassan küld");
  EXPECT_STREQ(online_errortext(302), "a kiszolgáló válasza: HTTP 302");
  EXPECT_STREQ(online_errortext(17), "nem definiált 2");
}

struct ProgressCase {
  const char* name;
  int language;
  std::string first;  // sent before the pause
  const char* shown;
};

TEST_F(OnlineClientGui, ProgressTextsWhileTheReplyArrives) {
  const std::string half =
      "HTTP/1.0 200 OK\r\nContent-Length: 2000\r\n\r\n" + std::string(999, 'x') + "\n";
  const std::string tenk = std::string(10239, 'y') + "\n";
  const ProgressCase cases[] = {
      {"Percent", 0, half, "Letöltve: 50 %"},
      {"Kilobytes", 0, tenk, "Letöltve: 10 KBytes"},
      {"Percent in English", 1, half, "Downloaded: 50 %"},
      {"Kilobytes in German", 2, tenk, "Heruntergeladen: 10 KBytes"},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    opciorendszer_language = c.language;
    finished.clear();
    std::string first = c.first;
    // The rest of the reply comes once the progress of the first part was seen.
    std::atomic<bool> seen{false};
    HttpStub server([first, &seen](int, int fd, const std::string&) {
      HttpStub::put(fd, first);
      xttest::poll_until([&] { return seen.load(); }, "the progress shown");
      HttpStub::put(fd, "</html>\r\n");
    });
    serve(server);
    ASSERT_EQ(Online_Command(request_to(reply_file("progress"), 5)), 0);
    EXPECT_TRUE(pump_until([&] { return std::string(online_status_text()) == c.shown; }))
        << online_status_text();
    seen = true;
    ASSERT_TRUE(pump_until([] { return !finished.empty(); }));
  }
  opciorendszer_language = 0;
}

TEST_F(OnlineClientGui, SilentHelperEndsAtTheSilenceLimit) {
  // Silent on purpose until the client has given up (or the helper hangs
  // up): the helper has nothing to report meanwhile, however long the
  // silence limit's polls take on a loaded machine.
  std::atomic<bool> given_up{false};
  HttpStub server([&](int, int fd, const std::string&) {
    pollfd q{fd, POLLIN, 0};
    char b;
    while (!given_up && (poll(&q, 1, 50) == 0 || recv(fd, &b, 1, 0) > 0)) {
    }
  });
  serve(server);
  online_set_poll(10, 20);  // 200 ms of silence instead of 300 s
  ASSERT_EQ(Online_Command(request_to(reply_file("silent"), 5)), 0);
  bool ended = pump_until([] { return !finished.empty(); });
  given_up = true;
  ASSERT_TRUE(ended);
  EXPECT_EQ(finished[0].kind, 0u);
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0],
            "A letöltés közben hiba történt. (Az 'wirefetch' program képtelen a kommunikációra, "
            "'timeout'.)");
  EXPECT_EQ(online_running_transfers(), 0);
}

// The helpers this process has started that still run.
std::vector<pid_t> running_helpers() {
  std::vector<pid_t> out;
  DIR* d = opendir("/proc");
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    pid_t pid = (pid_t)atoi(e->d_name);
    if (pid <= 0) continue;
    std::string stat = xttest::file_text("/proc/" + std::string(e->d_name) + "/stat");
    size_t close_paren = stat.rfind(')');
    if (close_paren == std::string::npos || stat.find("(wirefetch)") == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (sscanf(stat.c_str() + close_paren + 1, " %c %d", &state, &ppid) == 2 && ppid == getpid() &&
        state != 'Z')
      out.push_back(pid);
  }
  closedir(d);
  return out;
}

// A helper that dies without its final report is noticed at once (its end
// of the pipe closes), not after the 300 s silence limit.
TEST_F(OnlineClientGui, HelperThatDiesIsNoticedAtOnce) {
  HttpStub server([](int, int fd, const std::string&) {
    char b;
    while (recv(fd, &b, 1, 0) > 0) {
    }
  });
  serve(server);
  ASSERT_EQ(Online_Command(request_to(reply_file("killed"), 5)), 0);
  ASSERT_TRUE(pump_until([&] { return server.connections() > 0; }));
  std::vector<pid_t> helpers = running_helpers();
  ASSERT_EQ(helpers.size(), 1u);
  kill(helpers[0], SIGKILL);
  auto killed = std::chrono::steady_clock::now();
  ASSERT_TRUE(pump_until([] { return !finished.empty(); }));
  EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(60))
      << "well within the silence limit of 300 s";
  EXPECT_EQ(finished[0].kind, 0u);
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0],
            "A letöltés közben hiba történt. (Az 'wirefetch' program képtelen a kommunikációra.)");
  EXPECT_EQ(online_running_transfers(), 0);
}

std::string latin2(const char* utf8) {
  char out[256];
  apptext_display(utf8, out, sizeof out);
  return out;
}

Widget widget_named(const char* name) {
  return XtNameToWidget(FirstWin->w[FW_SHELL], name);
}

// A listener whose accept queue is full: a further connect hangs in the
// kernel, so the helper stays at "connecting".
struct FullListener {
  int fd = -1;
  std::vector<int> queued;
  int port = 0;
  FullListener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    listen(fd, 0);
    for (int i = 0; i < 2; i++) {
      int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      queued.push_back(c);
    }
  }
  ~FullListener() {
    for (int c : queued) close(c);
    close(fd);
  }
};

// The status box as the user sees it, in each of the three languages: its
// title, the connecting text and its "Megszakítás" button in the display's
// code page; the button, pressed through the X server, ends the helper and
// the transfer at once: message 1055 with 0, 0, no failure box, the reply
// file gone.
TEST_F(OnlineClientGui, StatusBoxTextsAndItsCancelButton) {
  struct Language {
    int language;
    const char* title;
    const char* connecting;
    const char* cancel;
  } const languages[] = {
      {0, "Letöltés állapota", "Összekapcsolódás a kiszolgálóval...", "Megszakítás"},
      {1, "Download status", "Connecting to the server...", "Interrupt"},
      {2, "Stand des Herunterladens", "Verbindung mit dem Server wird hergestellt...",
       "Abbrechen"},
  };
  for (const Language& l : languages) {
    SCOPED_TRACE(l.language);
    opciorendszer_language = l.language;
    finished.clear();
    FullListener full;
    setenv("WIREFETCH_SERVER", ("127.0.0.1:" + std::to_string(full.port)).c_str(), 1);
    std::string out = reply_file(("cancel" + std::to_string(l.language)).c_str());
    ASSERT_EQ(Online_Command(request_to(out, 5)), 0);
    Widget label = nullptr;
    ASSERT_TRUE(pump_until([&] {
      label = widget_named("*onlinelabel");
      return label && xttest::label_of(label) == latin2(l.connecting);
    })) << (label ? xttest::label_of(label) : "no status box");
    Widget box = widget_named("*onlineboard");
    ASSERT_NE(box, nullptr);
    char* title = nullptr;
    XtVaGetValues(XtParent(box), XmNtitle, &title, NULL);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title), latin2(l.title));
    Widget cancel = widget_named("*onlinecancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(xttest::label_of(cancel), latin2(l.cancel));
    ASSERT_TRUE(pump_until([&] { return xttest::viewable(cancel); }));
    ASSERT_EQ(running_helpers().size(), 1u);

    std::string click = "xdotool mousemove --window " + std::to_string(XtWindow(cancel)) +
                        " 20 10 click 1 >/dev/null 2>&1";
    ASSERT_EQ(system(click.c_str()), 0);
    ASSERT_TRUE(pump_until([] { return !finished.empty(); }));
    EXPECT_EQ(finished[0].kind, 0u);
    EXPECT_FALSE(finished[0].has_block);
    EXPECT_TRUE(boxes_.texts.empty()) << testing::PrintToString(boxes_.texts);
    EXPECT_EQ(online_running_transfers(), 0);
    EXPECT_EQ(widget_named("*onlineboard"), nullptr);
    EXPECT_TRUE(pump_until([] { return running_helpers().empty(); }));
    EXPECT_NE(access(out.c_str(), F_OK), 0);
  }
  opciorendszer_language = 0;
}

// A refused login (401 or 403) is the authorisation failure of the reply
// readers, and the next transfer asks for the credentials again.
TEST_F(OnlineClientGui, RefusedLoginIsAnAuthorisationFailure) {
  for (const char* status : {"401 Unauthorized", "403 Forbidden"}) {
    SCOPED_TRACE(status);
    std::string page = std::string("HTTP/1.0 ") + status +
                       "\r\nContent-Type: text/html\r\n\r\n<HTML><BODY>Hiba</BODY></HTML>\r\n";
    HttpStub server([&](int, int fd, const std::string&) { HttpStub::put(fd, page); });
    serve(server);
    ASSERT_EQ(xl_online_nopassword(0, (char*)"kovacs", (char*)"rossz"), 0);
    std::string out = reply_file("refused");
    EXPECT_EQ(Online_Command(request_to(out, 14)), 0);
    EXPECT_EQ(server.connections(), 1) << "not attempted again";
    EXPECT_EQ(online_passwd_ok(), 0) << "the login is asked again";
    char msg[256] = "";
    EXPECT_EQ(xl_kodrixonline_loadcimmutversion(out.c_str(), msg, sizeof msg), -20);
    EXPECT_EQ(std::string(msg), "WWW jogosultság ellenőrzési hiba <<HTML><BODY>Hiba</BODY></HTML>>.");
    EXPECT_TRUE(boxes_.texts.empty()) << testing::PrintToString(boxes_.texts);
    // Without a login dialog to answer, nothing is started.
    EXPECT_EQ(Online_Command(request_to(reply_file("next"), 14)), -1);
    EXPECT_EQ(server.connections(), 1);
  }
}

TEST_F(OnlineClientGui, StartFailuresStartNoTransfer) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  serve(server);
  // A helper that is not there: the handshake never comes.
  online_set_helper_path((dir_.slashed() + "no-such-helper").c_str());
  EXPECT_EQ(Online_Command(request_to(reply_file("a"), 5)), -1);
  // A helper that dies during the handshake does not take the program along.
  std::string fake = dir_.slashed() + "fake-helper";
  std::ofstream(fake) << "#!/bin/sh\nprintf 'XX'\n";
  chmod(fake.c_str(), 0755);
  online_set_helper_path(fake.c_str());
  EXPECT_EQ(Online_Command(request_to(reply_file("b"), 5)), -1);
  online_set_helper_path(nullptr);
  EXPECT_EQ(online_running_transfers(), 0);
  EXPECT_EQ(server.connections(), 0);
  xttest::settle();
  EXPECT_TRUE(finished.empty());
}

TEST_F(OnlineClientGui, PlainCommandsAndTheClientState) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  serve(server);
  for (int c : {1, 3, 8, 9, 11, 12, 13}) EXPECT_EQ(Online_Command(plain(c)), 0) << c;
  for (int c : {0, -1, 15, 99}) EXPECT_EQ(Online_Command(plain(c)), -1) << c;
  EXPECT_EQ(xl_set_modem(1), 0);
  EXPECT_EQ(online_passwd_ok(), 1);
  // Forgotten credentials bring the login dialog back; without a dialog to
  // answer it, nothing is started.
  EXPECT_EQ(xl_hangup(1), 0);
  EXPECT_EQ(online_passwd_ok(), 0);
  EXPECT_EQ(Online_Command(request_to(reply_file("c"), 5)), -1);
  EXPECT_EQ(server.connections(), 0);
  // The unattended mode's credentials, then the transfer runs.
  EXPECT_EQ(xl_online_nopassword(1, (char*)"kovacs", (char*)"titok"), 0);
  EXPECT_EQ(online_passwd_ok(), 1);
  EXPECT_EQ(Online_Command(request_to(reply_file("d"), 14)), 0);
  EXPECT_EQ(server.connections(), 1);
  // Not initialised: every command fails, credentials stay known.
  Online_Close();
  EXPECT_EQ(Online_IsInit(), 0);
  EXPECT_EQ(Online_Command(plain(1)), -1);
  EXPECT_EQ(Online_Command(request_to(reply_file("e"), 14)), -1);
  EXPECT_EQ(online_passwd_ok(), 1);
  Online_Init(0, const_cast<char*>(dir_.slashed().c_str()));
  EXPECT_EQ(Online_IsInit(), 1);
}

// The login dialog, answered from a time-out while it runs modally.
std::function<void(int)> login_answer;
int login_seen = 0;

void answer_login(XtPointer, XtIntervalId*) {
  for (int id = 1500; id <= 1600; id++) {
    if (IsDlgCreated(id)) {
      login_seen++;
      login_answer(id);
      return;
    }
  }
  XtAppAddTimeOut(GlobalAppContext, 50, answer_login, nullptr);
}

std::string field(int id, int control) {
  char buf[256] = "";
  ET_GetText(id, control, buf, nullptr, sizeof buf);
  return buf;
}

class OnlineLogin : public OnlineClientGui {
 protected:
  void SetUp() override {
    OnlineClientGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    ini_ = dir_.slashed() + ".wirefetch.ini";
    login_seen = 0;
  }
  void TearDown() override {
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    OnlineClientGui::TearDown();
  }
  // Forgets the credentials and runs one synchronous request whose login
  // the answer function handles.
  int request_with_login(std::function<void(int)> answer) {
    xl_hangup(0);
    login_answer = std::move(answer);
    XtAppAddTimeOut(GlobalAppContext, 50, answer_login, nullptr);
    return Online_Command(request_to(reply_file("login"), 14));
  }
  char saved_rfn_[RESNAME_LEN] = "";
  std::string ini_;
};

TEST_F(OnlineLogin, ChangedUserNameRewritesTheSettingsWithoutThePassword) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  serve(server);
  std::ofstream(ini_) << "User=regi\nProxyAddress=\nProxyPort=\n";
  // A link planted at the old fixed temporary name is neither followed nor
  // removed.
  std::string victim = dir_ / "victim";
  std::ofstream(victim) << "keep";
  ASSERT_EQ(symlink(victim.c_str(), (ini_ + ".tmp").c_str()), 0);
  std::string shown_user, shown_password = "?";
  int r = request_with_login([&](int id) {
    shown_user = field(id, 102);
    shown_password = field(id, 103);
    ET_SetText(id, 102, "ujnev", nullptr);
    ET_SetText(id, 103, "jelszo", nullptr);
    fgv_online_login(273, 101, 0);
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(login_seen, 1);
  EXPECT_EQ(shown_user, "regi");
  EXPECT_EQ(shown_password, "");
  EXPECT_EQ(xttest::file_text(ini_), "User=ujnev\nProxyAddress=\nProxyPort=\n");
  EXPECT_EQ(xttest::file_text(victim), "keep");
  unlink((ini_ + ".tmp").c_str());
  ASSERT_EQ(server.requests().size(), 1u);
  // "ujnev:jelszo"
  EXPECT_NE(server.requests()[0].find("Authorization: Basic dWpuZXY6amVsc3pv\n"), std::string::npos);
  EXPECT_EQ(online_passwd_ok(), 1);

  // Known credentials: no dialog for the next request.
  login_seen = 0;
  EXPECT_EQ(Online_Command(request_to(reply_file("again"), 14)), 0);
  EXPECT_EQ(login_seen, 0);
}

TEST_F(OnlineLogin, UnchangedDialogLeavesTheFileAlone) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  serve(server);
  const std::string kept = "User=kovacs\nProxyAddress=\nProxyPort=\nmegjegyzes\n";
  std::ofstream(ini_) << kept;
  EXPECT_EQ(request_with_login([](int id) {
              ET_SetText(id, 103, "titok", nullptr);
              fgv_online_login(273, 101, 0);
            }),
            0);
  EXPECT_EQ(xttest::file_text(ini_), kept);
}

TEST_F(OnlineLogin, BackStartsNothing) {
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  serve(server);
  unlink(ini_.c_str());
  EXPECT_EQ(request_with_login([](int) { fgv_online_login(273, 100, 0); }), -1);
  EXPECT_EQ(login_seen, 1);
  EXPECT_EQ(server.connections(), 0);
  EXPECT_EQ(online_passwd_ok(), 0);
  EXPECT_NE(access(ini_.c_str(), F_OK), 0);
}

// The builders on a fixture database number 3 of the DVD edition: what the
// server receives and what comes back with 1055.
TEST_F(OnlineClientGui, BuildersAskForTheListsDatabase) {
  xtfix::Installation inst;
  xtfix::Database db = xtopen::laws_db(2);
  db.number = 3;
  db.online = true;
  db.medium_version = "2401";
  inst.databases.push_back(db);
  inst.databases.push_back(xtopen::laws_db(1));  // the engine wants one local database
  xtopen::Installed installed(inst);
  ASSERT_TRUE(installed.ok()) << installed.error();
  ASSERT_EQ(installed.start(), 0);
  int slot = xl_cimmut_open(xl_dbase_no2dt(3), 0);
  ASSERT_GE(slot, 0);
  FuncReg.dvd = 1;
  HttpStub server([](int, int fd, const std::string&) { HttpStub::put(fd, kReply); });
  serve(server);

  ASSERT_EQ(xl_get_online_cimver(slot, 7), 0);
  ASSERT_TRUE(pump_until([] { return !finished.empty(); }));
  EXPECT_EQ(finished[0].kind, 20u);
  EXPECT_EQ(finished[0].params, "03,03cimmut.mn1");
  EXPECT_EQ(finished[0].outfile.rfind(installed.written().write_dir, 0), 0u);
  EXPECT_EQ(finished[0].outfile.substr(finished[0].outfile.size() - 4), ".$$$");
  std::string line = server.requests()[0].substr(0, server.requests()[0].find('\n'));
  EXPECT_EQ(line,
            "GET /ostrel/nph-ostrel?COMMAND=VERCIM&CD=2401&DB=03&PARAMS=03cimmut.mn1"
            "&PRG=UNIX&DVD=YES HTTP/1.0");

  FuncReg.dvd = 0;
  char out[128] = "";
  ASSERT_EQ(xl_get_online_tvalkotas(slot, (char*)"03kerhiv.dat", 7, out), 0);
  EXPECT_EQ(xttest::file_text(out), kReply);
  line = server.requests()[1].substr(0, server.requests()[1].find('\n'));
  EXPECT_EQ(line,
            "GET /ostrel/nph-ostrel?COMMAND=GETDAT&CD=2401&DB=03&PARAMS=03kerhiv.dat&PRG=UNIX "
            "HTTP/1.0");

  char bill[128] = "";
  ASSERT_EQ(xl_get_online_szamla(7, bill), 0);
  line = server.requests()[2].substr(0, server.requests()[2].find('\n'));
  EXPECT_EQ(line,
            "GET /ostrel/nph-szamla?COMMAND=GETBIL&CD=XXXX&DB=&PARAMS=RESZLETES&PRG=UNIX HTTP/1.0");
  ASSERT_EQ(xl_get_online_szamlaegyenleg(7, bill), 0);
  line = server.requests()[3].substr(0, server.requests()[3].find('\n'));
  EXPECT_EQ(line,
            "GET /ostrel/nph-ostrel?COMMAND=GETBIL&CD=XXXX&DB=&PARAMS=EGYENLEG&PRG=UNIX HTTP/1.0");
  EXPECT_EQ(finished.size(), 1u);  // synchronous requests send no message

  // The requests no command makes.
  auto line_of = [&](size_t k) {
    std::string r = server.requests().at(k);
    return r.substr(0, r.find('\n'));
  };
  ASSERT_EQ(xl_get_online_cimmut_szamla(slot, 7, out), 0);
  EXPECT_EQ(line_of(4),
            "GET /ostrel/nph-szamla?COMMAND=GETCIM&CD=2401&DB=03&PARAMS=03cimmut.mn1&PRG=UNIX "
            "HTTP/1.0");
  EXPECT_EQ(xttest::file_text(out), kReply);
  ASSERT_EQ(xl_get_online_jogszab_szamla(slot, (char*)"A10T0001.TV", 7, out), 0);
  EXPECT_EQ(line_of(5),
            "GET /ostrel/nph-szamla?COMMAND=GETDAT&CD=2401&DB=03&PARAMS=A10T0001.TV&PRG=UNIX "
            "HTTP/1.0");
  ASSERT_EQ(xl_get_online_datver(slot, (char*)"A10T0001.TV", 7), 0);
  ASSERT_TRUE(pump_until([] { return finished.size() == 2; }));
  EXPECT_EQ(finished[1].kind, 40u);
  EXPECT_EQ(finished[1].params, "03,A10T0001.TV");
  EXPECT_EQ(line_of(6),
            "GET /ostrel/nph-ostrel?COMMAND=VERDAT&CD=2401&DB=03&PARAMS=A10T0001.TV&PRG=UNIX "
            "HTTP/1.0");
  ASSERT_EQ(xl_get_online_pswchg(7), 0);
  ASSERT_TRUE(pump_until([] { return finished.size() == 3; }));
  EXPECT_EQ(finished[2].kind, 60u);
  EXPECT_EQ(finished[2].params, "");
  // PARAMS is the two characters the service reads, "%s", not encoded.
  EXPECT_EQ(line_of(7),
            "GET /ostrel/nph-ostrel?COMMAND=PSWCHG&CD=XXXX&DB=&PARAMS=%s&PRG=UNIX HTTP/1.0");
  xl_cimmut_close(slot);
}

}  // namespace
