// The unattended update as a user schedules it: the built program started
// with "/A user@password" in an installation whose database 16 is online,
// the built download helper beside it and a stand-in of the online service
// on 127.0.0.1. The program must open database 16, update it with the
// command line's credentials without any dialog (a dialog would wait for a
// user and the program would never end), and end by itself. Afterwards the
// outdated text reads new through the engine, the requests carried the
// credentials, and no file holds the password. (Failed transfers and the
// files they leave alone: tests/online/update_gui_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_online.h"
#include "tests/support/files.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/support/poll_wait.h"
#include "tests/support/process.h"
#include "tests/support/xserver.h"
#include "tests/wirefetch/http_stub.h"

namespace {

using xttest::HttpStub;

xtfix::Document law(const char* name, std::vector<xtfix::Paragraph> paras, uint32_t version) {
  xtfix::Document d;
  d.file_name = name;
  d.title = std::string("Törvény ") + name;
  d.kind = 1;
  d.version = version;
  d.paragraphs = std::move(paras);
  return d;
}

// Database 1 holds the base texts; database 16 is online.
xtfix::Installation installation(long title_version, uint32_t third_version) {
  xtfix::Installation inst;
  xtfix::Database cd = xtopen::laws_db(0);
  cd.documents.push_back(law("A10T0001.TV", {{"Első törvény"}, {"Régi bekezdés"}}, 1));
  inst.databases.push_back(cd);
  xtfix::Database on = xtopen::laws_db(0);
  on.number = 16;
  on.name = "Online";
  on.online = true;
  on.title_version = title_version;
  on.documents.push_back(law("A10T0001.TV", {{"Első törvény"}, {"Régi bekezdés"}}, 3));
  on.documents.push_back(law("A10T0002.TV", {{"Második törvény"}}, 5));
  on.documents.push_back(law("A10T0003.TV", {{"Harmadik törvény"}, {"Szöveg"}}, third_version));
  inst.databases.push_back(on);
  return inst;
}

std::string field(const std::string& request, const std::string& key) {
  size_t at = request.find(key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 1;
  size_t end = request.find_first_of("& \r\n", at);
  return request.substr(at, end - at);
}

// Replies by "COMMAND PARAMS"; a missing one closes the connection at once.
struct Service {
  std::map<std::string, std::string> replies;
  std::vector<std::string> seen;
  std::vector<std::string> raw;
  std::mutex mu;
  void handle(int fd, const std::string& request) {
    std::string key = field(request, "COMMAND") + " " + field(request, "PARAMS");
    std::string reply;
    {
      std::lock_guard<std::mutex> l(mu);
      seen.push_back(key);
      raw.push_back(request);
      auto it = replies.find(key);
      if (it == replies.end()) return;
      reply = it->second;
    }
    HttpStub::put(fd, reply);
  }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> l(mu);
    return seen;
  }
};

std::string data(const std::string& content) {
  return xtfix::online_data_reply(xtfix::online_package(content, "x"));
}

class Unattended : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inst_.ok()) << inst_.error();
    if (display_.name().empty()) XT_NO_DISPLAY("no X display");
    root_ = inst_.written().root;
    std::string prog = std::string(XT_BINARY_DIR) + "/program/";
    std::string cmd = "cp '" + prog + "xtavorin' '" + prog + "xtavorin.rg' '" + prog +
                      "wirefetch' '" + root_ + "' && cp -r '" + prog + "source' '" + root_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    if (::Display* d = display_.open_display()) {
      pointer_.save(d);
      XCloseDisplay(d);
    }
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    // The status box's button was pressed with the pointer.
    if (::Display* d = display_.open_display()) {
      pointer_.restore(d);
      XCloseDisplay(d);
    }
  }

  // Runs the program with args (and env, "NAME=value" each); its exit
  // status, -1 when it did not end in two minutes (it waits for a user).
  int run_program(const std::vector<std::string>& args, int port,
                  const std::vector<std::string>& env = {}) {
    start_program(args, port, env);
    return wait_program();
  }
  void start_program(const std::vector<std::string>& args, int port,
                     const std::vector<std::string>& env = {}) {
    std::string out = root_ + "out.txt";
    xttest::SpawnOptions o;
    o.dir = root_;
    o.set = {{"DISPLAY", display_.name()},
             {"WIREFETCH_SERVER", "127.0.0.1:" + std::to_string(port)}};
    for (const std::string& e : env) {
      size_t eq = e.find('=');
      o.set.push_back({e.substr(0, eq), eq == std::string::npos ? "" : e.substr(eq + 1)});
    }
    o.outfile = out;
    o.truncate = true;
    std::vector<std::string> argv = {"./xtavorin"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = xttest::spawn(argv, o);
  }
  // The program's exit status; -1 when it has not ended within two minutes.
  int wait_program() {
    int code = -1;
    xttest::poll_until(
        [&] {
          int status = 0;
          if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
          pid_ = -1;
          code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          return true;
        },
        "the program's end", 120000);
    return code;
  }
  // A command's standard output, run on the test display.
  std::string output_of(const std::string& cmd) {
    std::string out;
    FILE* p = popen(("DISPLAY=" + display_.name() + " " + cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
  }
  // The database files of database 16, byte for byte.
  std::vector<std::string> files16() {
    std::vector<std::string> out;
    for (const char* f : {"16cimmut.mn1", "16cimmut.lq1", "16versio.dat", "16data.ptr"})
      out.push_back(xttest::file_text(inst_.db(1).dir + f));
    out.push_back(xttest::file_text(inst_.db(1).data_file));
    return out;
  }

  // The title file of database 16 with version 43 and text 3 at version 8.
  std::string newer_title_index() {
    xtfix::Database next = installation(43, 8).databases[1];
    std::string error;
    EXPECT_TRUE(xtfix::write_title_index(next, other_.slashed(), nullptr, &error)) << error;
    return xttest::file_text(other_ / "16cimmut.mn1");
  }

  long paragraphs(const char* name) {
    if (inst_.start() != 0) return -2;
    int t = xl_text_opendbase(16, const_cast<char*>(name));
    long n = t < 0 ? -1 : xl_list_rec(t)->paracount;
    if (t >= 0) xl_text_close(t);
    inst_.stop();
    return n;
  }

  // Every file under the installation that holds text.
  bool any_file_holds(const std::string& text) {
    std::string cmd = "grep -rqF -- '" + text + "' '" + root_ + "'";
    return system(cmd.c_str()) == 0;
  }

  xttest::TestDisplay display_{"1024x768x24"};
  xtopen::Installed inst_{installation(42, 7)};
  xttest::TempDir other_;
  std::string root_;
  pid_t pid_ = -1;
  xttest::PointerPlace pointer_;
  Service service_;
};

TEST_F(Unattended, UpdatesWithTheCommandLineCredentialsAndEnds) {
  service_.replies["VERCIM 16cimmut.mn1"] = xtfix::online_http("<!OKE>\r\nVER=43\r\n");
  service_.replies["GETCIM 16cimmut.mn1"] = data(newer_title_index());
  service_.replies["GETDAT 16naptar.dat"] = data("naptar");
  service_.replies["GETDAT A10T0003.TV"] =
      data(xtfix::to_cwi2("1#@x8~Harmadik törvény, új\r\n1#Új bekezdés\r\n1#Még egy\r\n"));
  HttpStub server([this](int, int fd, const std::string& r) { service_.handle(fd, r); });
  ASSERT_EQ(paragraphs("A10T0003.TV"), 2);

  EXPECT_EQ(run_program({"/A", "kovacs@titok"}, server.port()), 0)
      << "the program ended by itself\n"
      << xttest::file_text(root_ + "out.txt");
  EXPECT_EQ(service_.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETCIM 16cimmut.mn1",
                                      "GETDAT 16naptar.dat", "GETDAT A10T0003.TV"}));
  for (const std::string& r : service_.raw)
    EXPECT_NE(r.find("Authorization: Basic a292YWNzOnRpdG9r"), std::string::npos) << r;
  EXPECT_EQ(paragraphs("A10T0003.TV"), 3) << "the new text through the engine's readers";
  EXPECT_EQ(paragraphs("A10T0001.TV"), 2) << "a current text is left alone";
  EXPECT_FALSE(any_file_holds("titok")) << "the password is kept in memory only";
}

// The status box's "Megszakítás", pressed through the X server, ends the
// helper at once (the server sees the connection closed) and the update
// with it; the unattended run ends failed, the database as it was.
TEST_F(Unattended, CancelInTheStatusBoxEndsTheHelperAndTheRun) {
  std::atomic<bool> hung_up{false};
  HttpStub server([&](int, int fd, const std::string&) {
    HttpStub::put(fd, "HTTP/1.0 200 OK\r\n\r\n");
    char b;
    while (recv(fd, &b, 1, 0) > 0) {
    }
    hung_up = true;
  });
  std::vector<std::string> before = files16();
  start_program({"/A", "kovacs@titok"}, server.port());
  std::string box;
  xttest::poll_until(
      [&] {
        if (server.connections() > 0) box = output_of("xdotool search --name '^Letöltés állapota$'");
        return !box.empty();
      },
      "the status box");
  ASSERT_FALSE(box.empty()) << "the status box\n" << xttest::file_text(root_ + "out.txt");
  std::string id = box.substr(0, box.find('\n'));
  // The button lies below the label, in the middle of the box.
  output_of("xdotool mousemove --window " + id + " 125 51 click 1");
  EXPECT_EQ(wait_program(), 1) << xttest::file_text(root_ + "out.txt");
  EXPECT_TRUE(hung_up) << "the helper ended";
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(files16(), before);
}

// The status box speaks the user's language (the settings file's): its
// title in English and in German, and its button, the same place as
// "Megszakítás", ends the run as in Hungarian.
TEST_F(Unattended, StatusBoxTitleInTheUsersLanguage) {
  struct Language {
    int language;
    const char* title;
  } const languages[] = {{1, "Download status"}, {2, "Stand des Herunterladens"}};
  for (const Language& l : languages) {
    SCOPED_TRACE(l.language);
    HttpStub server([&](int, int fd, const std::string&) {
      HttpStub::put(fd, "HTTP/1.0 200 OK\r\n\r\n");
      char b;
      while (recv(fd, &b, 1, 0) > 0) {
      }
    });
    ASSERT_TRUE(xttest::write_file(root_ + "wintrel2.ini",
                                   "[Rendszer]\r\nNyelv=" + std::to_string(l.language) + "\r\n"));
    start_program({"/A", "kovacs@titok"}, server.port());
    std::string box;
    xttest::poll_until(
        [&] {
          if (server.connections() > 0)
            box = output_of(std::string("xdotool search --name '^") + l.title + "$'");
          return !box.empty();
        },
        "the status box");
    ASSERT_FALSE(box.empty()) << "the status box\n" << xttest::file_text(root_ + "out.txt");
    std::string id = box.substr(0, box.find('\n'));
    output_of("xdotool mousemove --window " + id + " 125 51 click 1");
    EXPECT_EQ(wait_program(), 1) << xttest::file_text(root_ + "out.txt");
  }
}

// A server that drips its reply below the minimum rate cannot hold the
// unattended run: the attempt ends (and is not repeated), the message goes
// to standard error and the run ends failed.
TEST_F(Unattended, DrippingServerEndsTheRunWithAMessage) {
  HttpStub server([](int, int fd, const std::string&) {
    HttpStub::put(fd, "HTTP/1.0 200 OK\r\n\r\n");
    for (int i = 0; i < 1200; i++) {
      if (send(fd, "x", 1, MSG_NOSIGNAL) <= 0) return;
      HttpStub::pause_ms(50);  // slow on purpose: 20 bytes a second, below the minimum rate
    }
  });
  std::vector<std::string> before = files16();
  EXPECT_EQ(run_program({"/A", "kovacs@titok"}, server.port(),
                        {"WIREFETCH_MIN_BYTES=1000", "WIREFETCH_RATE_SECONDS=1"}),
            1);
  std::string out = xttest::file_text(root_ + "out.txt");
  EXPECT_NE(out.find("A letöltés közben hiba történt. (Hiba jellege: a kiszolgáló túl lassan küld)"),
            std::string::npos)
      << out;
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(files16(), before);
}

// An installation deep in the file system: the temporary directory's path
// leaves no room for a reply file's name in the request record, so the
// reply goes to a name that fits, and the update runs as anywhere else.
TEST_F(Unattended, DeepInstallationStillUpdates) {
  std::string deep = other_.slashed() + std::string(60, 'a') + "/" + std::string(60, 'b') + "/";
  xtfix::Installation inst = installation(42, 7);
  inst.root = deep;
  xtfix::Written written;
  std::string error;
  ASSERT_TRUE(xtfix::write_installation(inst, &written, &error)) << error;
  ASSERT_GT(written.write_dir.size() + 12, 127u) << "the reply file would not fit there";
  root_ = written.root;
  std::string prog = std::string(XT_BINARY_DIR) + "/program/";
  std::string cmd = "cp '" + prog + "xtavorin' '" + prog + "xtavorin.rg' '" + prog +
                    "wirefetch' '" + root_ + "' && cp -r '" + prog + "source' '" + root_ + "'";
  ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
  service_.replies["VERCIM 16cimmut.mn1"] = xtfix::online_http("<!OKE>\r\nVER=42\r\n");
  HttpStub server([this](int, int fd, const std::string& r) { service_.handle(fd, r); });
  EXPECT_EQ(run_program({"/A", "kovacs@titok"}, server.port()), 0)
      << xttest::file_text(root_ + "out.txt");
  EXPECT_EQ(service_.requests(), std::vector<std::string>{"VERCIM 16cimmut.mn1"});
}

}  // namespace
