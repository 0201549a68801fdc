// Tests of the online line and account handlers with the online requests
// recorded: the hang-up and modem commands carry the application handle;
// the balance and the detailed statement report their success with the
// "not working yet" message, or their failure, and leave no temporary file
// behind in either case (neither their own nor the reply file the request
// names); only a shown statement is acknowledged.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cmdhandlers.h"
#include "engine/xl_catalog.h"
#include "online/online_client.h"
#include "online/update.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"

namespace {

struct Recorded {
  std::vector<std::string> boxes;  // caption: text
  std::vector<std::string> calls;  // request and handle
  int result = 0;                  // answer of the account requests
  bool reply_file = true;          // the request writes a reply file of its own
};
Recorded& got() {
  static Recorded r;
  return r;
}

// Boxes noted as "caption: text".
class CaptionBoxes : public apptest::Boxes {
 public:
  int box(const char* title, const char* text, int) override {
    got().boxes.push_back(std::string(title) + ": " + text);
    return 10;
  }
};

// The account and line requests noted with the handle they carry (the
// application's is 77); the client's close and the update are the real ones.
class Requests : public ClientOnlineRequests {
 public:
  int statement(int h, char* reply) override { return ask("statement", h, reply); }
  int balance(int h, char* reply) override { return ask("balance", h, reply); }
  int acknowledge(int h) override { return plain("acknowledge", h); }
  int hangup(int h) override { return plain("hangup", h); }
  int modem(int h) override { return plain("modem", h); }
  int appl() override { return 77; }

 private:
  static int ask(const char* name, int handle, char* replyfile) {
    got().calls.push_back(std::string(name) + " " + std::to_string(handle));
    if (got().reply_file && replyfile) {
      std::string path = std::string(xl_dbase_tmpdir()) + "reply0001.dat";
      FILE* f = fopen(path.c_str(), "wb");
      if (f) {
        fputs("<!OK>\r\n", f);
        fclose(f);
      }
      snprintf(replyfile, 128, "%s", path.c_str());
    }
    return got().result;
  }
  static int plain(const char* name, int h) {
    got().calls.push_back(std::string(name) + " " + std::to_string(h));
    return 0;
  }
};

// Files in a directory.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    closedir(d);
  }
  return out;
}

class OnlineHandlers : public ::testing::Test {
 protected:
  void SetUp() override { got() = Recorded(); }
  CaptionBoxes boxes_;
  Requests requests_;
  ScopedService<AppBoxes> use_boxes_{app_boxes, boxes_};
  ScopedService<OnlineRequests> use_requests_{online_requests, requests_};
};

TEST_F(OnlineHandlers, PlainCommandsCarryTheApplicationHandle) {
  EXPECT_EQ(0, fgv_idm_tavorin_telefonle());
  EXPECT_EQ(0, fgv_idm_opcio_modem());
  EXPECT_EQ((std::vector<std::string>{"hangup 77", "modem 77"}), got().calls);
  EXPECT_TRUE(got().boxes.empty());
}

TEST_F(OnlineHandlers, AccountRequestsReportAndLeaveNoTemporaryFile) {
  const char kNotYet[] = "Figyelem: A szolgáltatás még nem működik.";
  struct Case {
    const char* name;
    int (*handler)();
    int request;     // the request's answer
    bool reply;      // it wrote a reply file
    int result;
    const char* box;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"balance", fgv_idm_tavorin_szamla_egyenleg, 0, true, 0, kNotYet, {"balance 77"}},
      {"balance fails", fgv_idm_tavorin_szamla_egyenleg, -1, true, -1,
       "Kritikus Online hiba [400]: Számlaegyenleg lekérdezés sikertelen.", {"balance 77"}},
      {"balance fails before a reply file", fgv_idm_tavorin_szamla_egyenleg, -1, false, -1,
       "Kritikus Online hiba [400]: Számlaegyenleg lekérdezés sikertelen.", {"balance 77"}},
      {"statement", fgv_idm_tavorin_szamla_reszletes, 0, true, 0, kNotYet,
       {"statement 77", "acknowledge 77"}},
      {"statement fails", fgv_idm_tavorin_szamla_reszletes, -1, true, -1,
       "Kritikus Online hiba [401]: Részletes számla lekérdezés sikertelen.", {"statement 77"}},
  };
  ewtest::Env env;
  ASSERT_TRUE(env.ok());
  std::string tmp = xl_dbase_tmpdir();
  ASSERT_FALSE(tmp.empty());
  std::vector<std::string> before = files_in(tmp);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got().boxes.clear();
    got().calls.clear();
    got().result = c.request;
    got().reply_file = c.reply;
    EXPECT_EQ(c.result, c.handler());
    EXPECT_EQ(std::vector<std::string>{c.box}, got().boxes);
    EXPECT_EQ(c.calls, got().calls);
    EXPECT_EQ(before, files_in(tmp)) << "no temporary file left";
  }
}

// The application core closes the online client through its requests; the
// product's is the client's own close.
TEST(OnlineCallDefaults, CloseEndsTheClient) {
  char dir[] = "/tmp/";
  ASSERT_EQ(0, Online_Init(0, dir));
  ASSERT_EQ(1, Online_IsInit());
  EXPECT_EQ(0, online_requests->close());
  EXPECT_EQ(0, Online_IsInit());
}

}  // namespace
