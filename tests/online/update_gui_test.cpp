// The update step machines end to end: the built wirefetch beside the
// program, a stand-in HTTP server on 127.0.0.1 serving replies of the online
// service for a fixture installation (database 1 with the base texts,
// database 16 online), and message 1055 routed to the machine of the load
// type as the dispatcher does. Checked: the requests in order, the files the
// engine reads afterwards (new title index, the new text through the text
// readers), the boxes shown, and that failed or aborted downloads leave the
// database as it was. Each case builds its frame in this process on the
// test display (a private Xvfb unless $DISPLAY is set); the main loop is run
// by hand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <Xm/Xm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/messages.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "common/szotar.h"
#include "online/loaders.h"
#include "online/online_client.h"
#include "online/online_requests.h"
#include "online/update.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_online.h"
#include "tests/support/files.h"
#include "tests/support/frame_in_process.h"
#include "tests/support/gui_wait.h"
#include "tests/support/lock_holder.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/support/option_values_kept.h"
#include "tests/support/title_loads.h"
#include "tests/toolkit/gui_support.h"
#include "tests/wirefetch/http_stub.h"
#include "toolkit/dialog.h"
#include "toolkit/tkwin.h"

namespace {

using xttest::HttpStub;

// What the machines answered; `ended` once a chain is over.
std::vector<int> answers;
bool ended = false;
// Run once when the machine has answered 1 to the transfer of kind
// `between_after`: the chain then waits for its next transfer, whose
// completion is handled only after this returns.
int between_after = -1;
std::function<void()> between;

// Message 1055 handed on as the dispatcher does: a failed transfer ends the
// chain without a step; otherwise the machine of the load type runs.
long frame_proc(unsigned msg, unsigned wParam, unsigned long lParam) {
  if (msg != 1055) return 0;
  if (wParam == 0 || lParam == 0) {
    online_update_ended();
    ended = true;
    return 1;
  }
  char* file = reinterpret_cast<char*>(lParam);
  char* params = file + 128;
  int r = 0;
  switch (onlineloadtype) {
    case 0: r = fgv_online_jogszabload(static_cast<int>(wParam), params, file); break;
    case 1: r = fgv_online_cimmutload(static_cast<int>(wParam), params, file); break;
    case 2: r = fgv_online_dbaseload(static_cast<int>(wParam), params, file, 1); break;
    case 3: r = fgv_online_dbaseload(static_cast<int>(wParam), params, file, 0); break;
    case 6: r = fgv_online_search(static_cast<int>(wParam), params, file); break;
    case 7: r = fgv_online_bmp(static_cast<int>(wParam), params, file); break;
    default: break;
  }
  answers.push_back(r);
  if (r == 0) ended = true;
  if (r == 1 && static_cast<int>(wParam) == between_after && between) {
    std::function<void()> now = std::move(between);
    between = nullptr;
    now();
  }
  return 1;
}

class Boxes : public XlHeadlessServices {
 public:
  int HMessageBox(void*, const char* caption, const char* text, int) override {
    texts.push_back(std::string(caption) + ": " + text);
    return HMB_IDOK;
  }
  std::vector<std::string> texts;
};

// The case's frame on the test display, under a FrameSetAside of the case.
void build_frame() {
  xttest::frame_xt_init("xtupdate_test");
  GlobalColormap = DefaultColormap(GlobalDisplay, GlobalScreen);
  create_window(nullptr, frame_proc, nullptr, nullptr, 0, nullptr, 0, 0, 800, 600, 0, 0,
                "update test");
  Show(FirstWin, 1);
  xttest::pump_until([] { return xttest::viewable(FirstWin->w[FW_SHELL]); }, "the frame mapped");
}

bool pump_until(const std::function<bool()>& cond) {
  return xttest::pump_until(cond, "the condition of the check that fails next");
}

xtfix::Document law(const char* name, std::vector<xtfix::Paragraph> paras, uint32_t version,
                    const char* ident) {
  xtfix::Document d;
  d.file_name = name;
  d.title = std::string("Törvény ") + name;
  d.kind = 1;
  d.version = version;
  d.identifier = ident;
  d.paragraphs = std::move(paras);
  return d;
}

// Database 1 holds the base texts; database 16 is the online database. The
// title lines carry the stored versions: every text is current.
xtfix::Installation installation() {
  xtfix::Installation inst;
  xtfix::Database cd = xtopen::laws_db(0);
  cd.documents.push_back(law("A10T0001.TV", {{"Első törvény"}, {"Régi bekezdés"}}, 1, ""));
  inst.databases.push_back(cd);
  xtfix::Database on = xtopen::laws_db(0);
  on.number = 16;
  on.name = "Online";
  on.online = true;
  on.title_version = 42;
  on.documents.push_back(law("A10T0001.TV", {{"Első törvény"}, {"Régi bekezdés"}}, 3, ""));
  on.documents.push_back(law("A10T0002.TV", {{"Második törvény"}}, 5, ""));
  on.documents.push_back(law("A10T0003.TV", {{"Harmadik törvény"}, {"Szöveg"}}, 7, ""));
  inst.databases.push_back(on);
  return inst;
}

// The value of `key` in a request line ("" when absent).
std::string field(const std::string& request, const std::string& key) {
  size_t at = request.find(key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 1;
  size_t end = request.find_first_of("& \r\n", at);
  return request.substr(at, end - at);
}

// Replies by command and parameter; a missing entry closes the connection
// at once (the helper reports a broken transfer).
struct Service {
  std::map<std::string, std::vector<std::string>> replies;  // "COMMAND PARAMS" -> in turn
  std::vector<std::string> seen;                            // "COMMAND PARAMS" in order
  std::mutex mu;
  void handle(int fd, const std::string& request) {
    std::string key = field(request, "COMMAND") + " " + field(request, "PARAMS");
    std::string reply;
    {
      std::lock_guard<std::mutex> l(mu);
      seen.push_back(key);
      auto it = replies.find(key);
      if (it == replies.end() || it->second.empty()) return;
      reply = it->second.front();
      if (it->second.size() > 1) it->second.erase(it->second.begin());
    }
    HttpStub::put(fd, reply);
  }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> l(mu);
    return seen;
  }
};

std::string version_reply(long v) {
  return xtfix::online_http("<!OKE>\r\nVER=" + std::to_string(v) + "\r\n");
}

// Records the windows the machines reach; the title index of `list` is
// the active window.
struct WindowRecorder : OnlineUpdateWindows {
  int list = -1;
  std::vector<std::string> calls;
  std::vector<std::string> shown;  // status texts
  int active() override { return mt_to_handle(list, HK_CIMMUTATO); }
  int reload(int h) override { return note("reload " + std::to_string(h)); }
  int gotoline(int, int row) override { return note("goto " + std::to_string(row)); }
  int open_text(int slot, int, int) override {
    note("open " + std::to_string(slot));
    return slot;
  }
  int reload_text(int) override { return note("reload text"); }
  int menus(int, int) override { return note("menus"); }
  void status(const char* text) override { shown.push_back(text); }
  void toolbar() override {}
  int note(const std::string& call) {
    calls.push_back(call);
    return 0;
  }
};

class Update : public ::testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    aside_.emplace();
    build_frame();
    ASSERT_TRUE(inst.ok()) << inst.error();
    ASSERT_EQ(inst.start(), 0);
    use_services_.emplace(xl_app_services, boxes);
    answers.clear();
    ended = false;
    between_after = -1;
    between = nullptr;
    windows.calls.clear();
    windows.shown.clear();
    dir = inst.db(1).dir;
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
    windows.list = list;
    snprintf(progdir, sizeof progdir, "%s/program/", XT_BINARY_DIR);
    online_set_helper_path(nullptr);
    online_set_poll(50, 600);
    Online_Init(0, const_cast<char*>(inst.written().write_dir.c_str()));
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
    aside_.reset();
  }
  void serve(HttpStub& s) { setenv("WIREFETCH_SERVER", ("127.0.0.1:" + s.port_text()).c_str(), 1); }

  // The title file of database 16 with version 43 and text 3 at version 8.
  std::string newer_title_index() {
    xtfix::Database next = installation().databases[1];
    next.title_version = 43;
    next.documents[2].version = 8;
    std::string error;
    EXPECT_TRUE(xtfix::write_title_index(next, other.slashed(), nullptr, &error)) << error;
    return xttest::file_text(other / "16cimmut.mn1");
  }
  static std::string data(const std::string& content) {
    return xtfix::online_data_reply(xtfix::online_package(content, "x"));
  }
  // The reply that brings database 16's title index at `version` listing
  // `order`: the first and third laws at versions above their stored
  // texts' (4 and 8), the fourth a new law.
  std::string outdated_index(const std::vector<std::string>& order, uint32_t version) {
    const xtfix::Database first = installation().databases[1];
    xtfix::Database next = first;
    next.title_version = version;
    next.documents.clear();
    for (const std::string& n : order) {
      if (n == "A10T0004.TV") next.documents.push_back(xtloads::law(n));
      for (xtfix::Document d : first.documents) {
        if (d.file_name != n) continue;
        if (n == "A10T0001.TV") d.version = 4;
        if (n == "A10T0003.TV") d.version = 8;
        next.documents.push_back(d);
      }
    }
    std::string error;
    EXPECT_TRUE(xtfix::write_title_index(next, other.slashed(), nullptr, &error)) << error;
    return data(xttest::file_text(other / "16cimmut.mn1"));
  }
  int load_in_other_copy(const std::string& titles, const std::string& text) {
    return xtloads::load_replies_in_other_copy(titles, text, inst.written().root,
                                               inst.written().write_dir,
                                               "UpdateOtherCopyChild.DISABLED_Loads",
                                               other / "copy.out");
  }
  // The titles of the list's rows, and those of its marked rows.
  void rows_and_marks(std::vector<std::string>* rows, std::vector<std::string>* marked) {
    char name[XL_FNAMELEN + 1];
    for (long r = 0; r < xl_cimmut_paracount(list); r++) {
      rows->push_back(xl_cimmut_textname(list, r, name));
      if (xl_cimmut_parasele(list, r) == 1) marked->push_back(rows->back());
    }
  }
  // What the title index window does when it is activated.
  void activate_window() {
    xl_list_select(list);
    if (xl_cimmut_reload(list) == 1) windows.reload(mt_to_handle(list, HK_CIMMUTATO));
  }
  // Runs a chain of load type `type` from its start to its end.
  void run_chain(int type) {
    onlineloadtype = type;
    int first = 0;
    if (type == 2 || type == 3) first = fgv_online_dbaseload(1, const_cast<char*>(""), const_cast<char*>(""), type == 2);
    if (type == 1) first = fgv_online_cimmutload(1, const_cast<char*>(""), const_cast<char*>(""));
    ASSERT_EQ(first, 1);
    ASSERT_TRUE(pump_until([] { return ended || (!answers.empty() && answers.back() == 2); }));
    xttest::settle();
  }
  // The files of database 16 an update may change.
  std::vector<std::string> files() {
    std::vector<std::string> out;
    for (const char* f : {"16cimmut.mn1", "16cimmut.lq1", "16versio.dat", "16data.ptr", "16datum.dat"})
      out.push_back(xttest::file_text(dir + f));
    out.push_back(xttest::file_text(inst.db(1).data_file));
    return out;
  }
  long paragraphs(const char* name) {
    int t = xl_text_opendbase(16, const_cast<char*>(name));
    if (t < 0) return -1;
    long n = xl_list_rec(t)->paracount;
    xl_text_close(t);
    return n;
  }

  // The frame goes with the case; the option variables (the language of
  // the user texts) are put back as they were.
  std::optional<xttest::FrameSetAside> aside_;
  xttest::OptionValuesKept options_kept_;
  xtopen::Installed inst{installation()};
  xttest::TempDir other;
  Boxes boxes;
  WindowRecorder windows;
  ScopedService<OnlineUpdateWindows> use_windows{online_update_windows, windows};
  std::string dir;
  int list = -1;
  Service service;
};

TEST_F(Update, DatabaseUpdateBringsTitleIndexAndOutdatedTextUpToDate) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {data(newer_title_index())};
  service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
  service.replies["GETDAT A10T0003.TV"] = {
      data(xtfix::to_cwi2("1#@x8~Harmadik törvény, új\r\n1#Új bekezdés\r\n1#Még egy\r\n"))};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  ASSERT_EQ(paragraphs("A10T0003.TV"), 2);

  ASSERT_NO_FATAL_FAILURE(run_chain(2));
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETCIM 16cimmut.mn1",
                                      "GETDAT 16naptar.dat", "GETDAT A10T0003.TV"}));
  EXPECT_TRUE(boxes.texts.empty()) << testing::PrintToString(boxes.texts);
  EXPECT_EQ(answers.back(), 0);
  EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 43);
  EXPECT_EQ(xl_kodrixonline_textkerhivversion(list, "A10T0003.TV"), 8);
  EXPECT_EQ(paragraphs("A10T0003.TV"), 3) << "the new text through the engine's readers";
  EXPECT_EQ(paragraphs("A10T0001.TV"), 2) << "a current text is left alone";
  EXPECT_EQ(xttest::file_text(dir + "16naptar.dat"), "naptar");
  EXPECT_EQ(windows.calls.back(), "reload " + std::to_string(mt_to_handle(list, HK_CIMMUTATO)));
}

// Three title indexes of database 16 open in this copy: the first opened,
// a second as it opened, a third narrowed; the update runs from the first
// or from the second (a window whose list is not the first one opened). A
// new title index that reverses the laws (the title file keeps its size) or
// puts a new law first: every index reads it, each window is reloaded, and
// each of their rows opens its own text.
TEST_F(Update, OtherTitleIndexesOfTheDatabaseReadTheLoadedIndexToo) {
  // What tells the texts apart: the paragraph count and the first
  // paragraph's words (a last paragraph this short is the end mark).
  const std::map<std::string, std::string> seen = {{"A10T0001.TV", "2 Első törvény"},
                                                   {"A10T0002.TV", "1 "},
                                                   {"A10T0003.TV", "2 Harmadik törvény"}};
  const struct {
    const char* what;
    std::vector<std::string> order;
  } forms[] = {{"reversed", {"A10T0003.TV", "A10T0002.TV", "A10T0001.TV"}},
               {"a law put first", {"A10T0004.TV", "A10T0001.TV", "A10T0002.TV", "A10T0003.TV"}}};
  std::vector<std::string> paths;
  for (const char* f :
       {"16cimmut.mn1", "16cimmut.lq1", "16versio.dat", "16data.ptr", "16datum.dat"})
    paths.push_back(dir + f);
  const std::vector<std::string> before = files();
  beallitstru* topic = new beallitstru;
  for (size_t c = 0; c < 2 * std::size(forms); c++) {
    const auto& form = forms[c / 2];
    const bool from_second = c % 2 == 1;
    SCOPED_TRACE(form.what);
    SCOPED_TRACE(from_second ? "updated from the second index" : "updated from the first index");
    for (size_t k = 0; k < paths.size(); k++) ASSERT_TRUE(xttest::write_file(paths[k], before[k]));
    xl_cimmut_close(list);
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    int plain = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    int narrowed = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
    ASSERT_GE(plain, 0);
    ASSERT_GE(narrowed, 0);
    windows.list = from_second ? plain : list;
    xl_topic_torol(topic);
    topic->evtol[0] = 1960;
    topic->evig[0] = 1970;
    topic->evszam = 1;
    ASSERT_EQ(xl_cimmut_topic(narrowed, topic, narrowed, 1, 0, 0, nullptr), 0);
    const xtfix::Database first_state = installation().databases[1];
    xtfix::Database next = first_state;
    next.title_version = 43;
    next.documents.clear();
    for (const std::string& n : form.order) {
      for (const xtfix::Document& d : first_state.documents)
        if (d.file_name == n) next.documents.push_back(d);
      if (n == "A10T0004.TV") next.documents.push_back(law(n.c_str(), {{"Negyedik"}}, 1, ""));
    }
    std::string error;
    ASSERT_TRUE(xtfix::write_title_index(next, other.slashed(), nullptr, &error)) << error;
    service.replies.clear();
    service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
    service.replies["GETCIM 16cimmut.mn1"] = {data(xttest::file_text(other / "16cimmut.mn1"))};
    service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
    service.replies["GETDAT A10T0004.TV"] = {data("1#Negyedik\r\n")};
    windows.calls.clear();
    answers.clear();
    ended = false;
    HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
    serve(server);
    ASSERT_NO_FATAL_FAILURE(run_chain(2));
    EXPECT_TRUE(boxes.texts.empty()) << testing::PrintToString(boxes.texts);
    for (int other_list : {list, plain, narrowed}) {
      SCOPED_TRACE(other_list == list    ? "the first index"
                   : other_list == plain ? "the second index"
                                         : "the narrowed index");
      EXPECT_NE(std::find(windows.calls.begin(), windows.calls.end(),
                          "reload " + std::to_string(mt_to_handle(other_list, HK_CIMMUTATO))),
                windows.calls.end())
          << testing::PrintToString(windows.calls);
      std::vector<std::string> rows;
      char name[XL_FNAMELEN + 1];
      for (long r = 0; r < xl_cimmut_paracount(other_list); r++)
        rows.push_back(xl_cimmut_textname(other_list, r, name));
      // A narrowed index stays narrowed to the titles it showed: a law new
      // in the load is not among them.
      std::vector<std::string> want;
      for (const std::string& n : form.order)
        if (other_list != narrowed || n != "A10T0004.TV") want.push_back(n);
      EXPECT_EQ(rows, want);
      for (long r = 0; r < (long)rows.size(); r++) {
        if (!seen.count(rows[(size_t)r])) continue;
        int t = xl_text_opencimmut(other_list, r, 0, 0);
        ASSERT_GE(t, 0) << rows[(size_t)r];
        EXPECT_EQ(std::to_string(xl_list_rec(t)->paracount) + " " + xl_text_str(t, 0),
                  xtfix::to_cwi2(seen.at(rows[(size_t)r])))
            << "the text of " << rows[(size_t)r];
        xl_text_close(t);
      }
    }
    xl_cimmut_close(plain);
    xl_cimmut_close(narrowed);
  }
  delete topic;
}

TEST_F(Update, CurrentDatabaseAsksOnceAndSaysSo) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(42)};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  std::vector<std::string> before = files();
  ASSERT_NO_FATAL_FAILURE(run_chain(2));
  EXPECT_EQ(service.requests(), std::vector<std::string>{"VERCIM 16cimmut.mn1"});
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Figyelem: Nincs frissebb adat a központi gépen!"});
  EXPECT_EQ(files(), before);
}

TEST_F(Update, SelectedLinesAfterANewTitleIndexAskForANewSelection) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {data(newer_title_index())};
  service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  ASSERT_NO_FATAL_FAILURE(run_chain(3));
  EXPECT_EQ(answers.back(), 2);
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETCIM 16cimmut.mn1",
                                      "GETDAT 16naptar.dat"}));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("kijelölései érvénytelenné váltak"), std::string::npos);
  EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 43);
  EXPECT_EQ(paragraphs("A10T0003.TV"), 2) << "no text fetched";
}

TEST(UpdateOtherCopyChild, DISABLED_Loads) {
  if (!xtloads::run_other_copy()) GTEST_SKIP() << "run by the Update cases only";
}

// The update of the marked rows after another copy of the program (a child
// process on the same installation) loaded a title index that lists the
// laws reversed, the third one at a newer version: the marks stay with
// their titles, and the marked outdated text is fetched.
TEST_F(Update, MarkedRowsAfterAnotherCopysLoadFetchTheMarkedOutdatedText) {
  ASSERT_EQ(xl_cimmut_paraseleset(list, 0, 1), 0);  // A10T0001.TV
  ASSERT_EQ(xl_cimmut_paraseleset(list, 2, 1), 0);  // A10T0003.TV
  xtfix::Database next = installation().databases[1];
  next.title_version = 43;
  next.documents[2].version = 8;
  std::reverse(next.documents.begin(), next.documents.end());
  std::string error;
  ASSERT_TRUE(xtfix::write_title_index(next, other.slashed(), nullptr, &error)) << error;
  ASSERT_EQ(xtloads::load_replies_in_other_copy(data(xttest::file_text(other / "16cimmut.mn1")), "",
                                                inst.written().root, inst.written().write_dir,
                                                "UpdateOtherCopyChild.DISABLED_Loads",
                                                other / "copy.out"),
            0)
      << xttest::file_text(other / "copy.out");

  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETDAT A10T0003.TV"] = {
      data(xtfix::to_cwi2("1#@x8~Harmadik törvény, új\r\n1#Új bekezdés\r\n1#Még egy\r\n"))};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  ASSERT_NO_FATAL_FAILURE(run_chain(3));
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETDAT A10T0003.TV"}));
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  EXPECT_EQ(paragraphs("A10T0003.TV"), 3) << "the marked text fetched";
  // The list is the one the other copy stored, the fetched title unmarked,
  // the current one still marked.
  char name[XL_FNAMELEN + 1];
  EXPECT_EQ(std::string(xl_cimmut_textname(list, 0, name)), "A10T0003.TV");
  EXPECT_EQ(xl_cimmut_parasele(list, 0), 0);
  EXPECT_EQ(std::string(xl_cimmut_textname(list, 2, name)), "A10T0001.TV");
  EXPECT_EQ(xl_cimmut_parasele(list, 2), 1);
}

// The update of the marked rows while another copy of the program (a child
// process on the same installation) loads a title index between two of its
// downloads, and the user comes back to the title index window (which
// reads a changed list again): the first and third laws are marked and
// outdated, the second marked and current. Every marked outdated text is
// fetched once and nothing else, the fetched rows lose their marks and the
// current one keeps it, in the list the other copy stored.
struct BetweenDownloads {
  const xtloads::Form* form;
  int after;  // the transfer kind after which the other copy loads
};
void PrintTo(const BetweenDownloads& c, std::ostream* os) {
  *os << c.form->what << ", after the transfer of kind " << c.after;
}

class UpdateBetweenDownloads : public Update,
                               public ::testing::WithParamInterface<BetweenDownloads> {};

TEST_P(UpdateBetweenDownloads, MarkedRowsAreFetchedOnceFromTheListTheUpdateStartedWith) {
  const BetweenDownloads& c = GetParam();
  const std::vector<std::string> laws = {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"};
  ASSERT_EQ(load_in_other_copy(outdated_index(laws, 43), ""), 0)
      << xttest::file_text(other / "copy.out");
  for (long row = 0; row < 3; row++) ASSERT_EQ(xl_cimmut_paraseleset(list, row, 1), 0);

  const std::string later = outdated_index(c.form->order, 44);
  bool fourth = std::find(c.form->order.begin(), c.form->order.end(), "A10T0004.TV") !=
                c.form->order.end();
  int loaded = -1;
  between_after = c.after;
  between = [&] {
    loaded = load_in_other_copy(later, fourth ? xtloads::fourth_text_reply() : "");
    activate_window();
  };
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETDAT A10T0001.TV"] = {
      data(xtfix::to_cwi2("1#@x4~Első törvény, új\r\n1#Új bekezdés\r\n1#Még egy\r\n"))};
  service.replies["GETDAT A10T0003.TV"] = {
      data(xtfix::to_cwi2("1#@x8~Harmadik törvény, új\r\n1#Új bekezdés\r\n1#Még egy\r\n"))};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  ASSERT_NO_FATAL_FAILURE(run_chain(3));
  ASSERT_EQ(loaded, 0) << "the other copy's load " << xttest::file_text(other / "copy.out");
  EXPECT_EQ(service.requests(), (std::vector<std::string>{"VERCIM 16cimmut.mn1",
                                                          "GETDAT A10T0001.TV",
                                                          "GETDAT A10T0003.TV"}));
  EXPECT_EQ(answers.back(), 0);
  EXPECT_TRUE(boxes.texts.empty()) << testing::PrintToString(boxes.texts);
  EXPECT_EQ(paragraphs("A10T0001.TV"), 3) << "the first marked text fetched";
  EXPECT_EQ(paragraphs("A10T0003.TV"), 3) << "the third marked text fetched";

  // The window, activated again, shows the list the other copy stored: only
  // the current law is still marked.
  activate_window();
  std::vector<std::string> rows, marked;
  rows_and_marks(&rows, &marked);
  EXPECT_EQ(rows, c.form->order);
  EXPECT_EQ(marked, std::vector<std::string>{"A10T0002.TV"});
}

INSTANTIATE_TEST_SUITE_P(
    Update, UpdateBetweenDownloads,
    ::testing::Values(BetweenDownloads{&xtloads::kSame, ONLINE_KIND_CIMVER},
                      BetweenDownloads{&xtloads::kReversed, ONLINE_KIND_CIMVER},
                      BetweenDownloads{&xtloads::kPutFirst, ONLINE_KIND_CIMVER},
                      BetweenDownloads{&xtloads::kSame, ONLINE_KIND_JOGSZAB},
                      BetweenDownloads{&xtloads::kReversed, ONLINE_KIND_JOGSZAB},
                      BetweenDownloads{&xtloads::kPutFirst, ONLINE_KIND_JOGSZAB}),
    [](const ::testing::TestParamInfo<BetweenDownloads>& i) {
      const xtloads::Form* f = i.param.form;
      std::string form = f == &xtloads::kSame       ? "SameTitles"
                         : f == &xtloads::kReversed ? "Reversed"
                                                    : "NewLawFirst";
      return form + (i.param.after == ONLINE_KIND_CIMVER ? "BeforeTheFirstText"
                                                         : "BetweenTheTwoTexts");
    });

// A transfer of the update of the marked rows that breaks (as one the user
// cancels) ends the update, and with it its hold on the list: a load in
// another copy afterwards is read again when the window is activated, the
// marks going with their titles.
TEST_F(Update, MarkedRowsUpdateEndedByABrokenTransferLetsTheListBeReadAgain) {
  const std::vector<std::string> laws = {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"};
  ASSERT_EQ(load_in_other_copy(outdated_index(laws, 43), ""), 0)
      << xttest::file_text(other / "copy.out");
  ASSERT_EQ(xl_cimmut_paraseleset(list, 0, 1), 0);
  ASSERT_EQ(xl_cimmut_paraseleset(list, 2, 1), 0);
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  ASSERT_NO_FATAL_FAILURE(run_chain(3));
  // The client tries the transfer again before it gives up.
  std::vector<std::string> asked = service.requests();
  asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETDAT A10T0001.TV"}));

  ASSERT_EQ(load_in_other_copy(outdated_index(xtloads::kReversed.order, 44), ""), 0)
      << xttest::file_text(other / "copy.out");
  activate_window();
  std::vector<std::string> rows, marked;
  rows_and_marks(&rows, &marked);
  EXPECT_EQ(rows, xtloads::kReversed.order);
  EXPECT_EQ(marked, (std::vector<std::string>{"A10T0003.TV", "A10T0001.TV"}));
}

// An update replaces files of a shared installation: each keeps its mode,
// also when the update fails (then nothing of it changes at all).
TEST_F(Update, ReplacedFilesKeepTheirMode) {
  std::vector<std::string> paths;
  for (const char* f : {"16cimmut.mn1", "16cimmut.lq1", "16versio.dat", "16data.ptr", "16datum.dat"})
    paths.push_back(dir + f);
  paths.push_back(inst.db(1).data_file);
  auto modes = [&] {
    std::vector<int> m;
    for (const std::string& p : paths) {
      struct stat st;
      m.push_back(stat(p.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1);
    }
    return m;
  };
  const struct {
    const char* what;
    bool fails;
  } cases[] = {{"failed update", true}, {"update", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& p : paths) ASSERT_EQ(chmod(p.c_str(), 0644), 0) << p;
    Service s;
    s.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
    s.replies["GETCIM 16cimmut.mn1"] = {c.fails ? xtfix::online_http("<!ERR>\r\nHiba\r\n")
                                                : data(newer_title_index())};
    s.replies["GETDAT 16naptar.dat"] = {data("naptar")};
    s.replies["GETDAT A10T0003.TV"] = {
        data(xtfix::to_cwi2("1#@x8~Harmadik törvény, új\r\n1#Új bekezdés\r\n"))};
    HttpStub server([&s](int, int fd, const std::string& r) { s.handle(fd, r); });
    serve(server);
    answers.clear();
    ended = false;
    ASSERT_NO_FATAL_FAILURE(run_chain(2));
    EXPECT_EQ(xl_kodrixonline_cimmutversion(list), c.fails ? 42 : 43);
    EXPECT_EQ(modes(), std::vector<int>(paths.size(), 0644));
  }
}

// The status line's progress of the database update is translated like
// every other user text.
TEST_F(Update, ProgressTextIsTranslated) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(42)};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  opciorendszer_language = 1;
  ASSERT_NO_FATAL_FAILURE(run_chain(2));
  opciorendszer_language = 0;
  EXPECT_EQ(windows.shown, (std::vector<std::string>{"Update: 1/3", "Update: 2/3", "Update: 3/3"}));
}

// Search words too long for the request line: the user is told what to
// shorten, and nothing is asked of the server.
TEST_F(Update, SearchWordsTooLongForTheRequestSaySo) {
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  // Four ordinary words as the search dialog sends them.
  snprintf(retstru_dlg_keres_online.query, sizeof retstru_dlg_keres_online.query, "%s",
           xtfix::to_cwi2("munkaviszony%20megszüntetésének%20szabályairól%20végkielégítés").c_str());
  snprintf(retstru_dlg_keres_online.last, sizeof retstru_dlg_keres_online.last, "%s",
           "munkaviszony megszüntetésének szabályairól végkielégítés");
  boxes.texts.clear();
  onlineloadtype = 6;
  EXPECT_EQ(fgv_online_search(1, const_cast<char*>(""), const_cast<char*>("")), 0);
  xttest::settle();
  EXPECT_EQ(server.connections(), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("Rövidítse a keresett szavakat"), std::string::npos) << boxes.texts[0];
}

// A wrong password: the server's 401 page is read as an authorisation
// failure (the version check's one box says so), the chain ends, nothing
// changes, and the next transfer asks for the login again.
TEST_F(Update, RefusedLoginEndsTheUpdateAndAsksAgain) {
  HttpStub server([](int, int fd, const std::string&) {
    HttpStub::put(fd, "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"ostrel\"\r\n\r\n"
                      "<HTML><BODY>Authorization Required</BODY></HTML>\r\n");
  });
  serve(server);
  std::vector<std::string> before = files();
  ASSERT_NO_FATAL_FAILURE(run_chain(2));
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(boxes.texts,
            std::vector<std::string>{"Kritikus Online hiba [300]: WWW jogosultság ellenőrzési hiba "
                                     "<<HTML><BODY>Authorization Required</BODY></HTML>>."});
  EXPECT_EQ(online_passwd_ok(), 0);
  EXPECT_EQ(files(), before);
}

// Failed or aborted title-index downloads: the chain ends and every file of
// the database is as it was.
TEST_F(Update, FailedTitleIndexDownloadLeavesTheDatabaseAsItWas) {
  std::string pkg = xtfix::online_package(newer_title_index(), "x");
  pkg[16] = static_cast<char>(pkg[16] - 1);  // length field one short
  struct Case {
    const char* what;
    bool reply;  // false: every connection is closed at once (the helper retries)
    std::string body;
    std::vector<std::string> boxes;
  } cases[] = {
      {"connection broken", false, "",
       {"Figyelem!: A letöltés közben hiba történt. (Hiba jellege: megszakadt kapcsolat)"}},
      {"server message", true, xtfix::online_http("<!ERR>\r\nNincs jogosults\xA0ga\r\n"),
       {"Kritikus Online hiba [301]: Nincs jogosults\xA0ga",
        "Kritikus Online hiba [301]: Adatbázisfrissítés sikertelen."}},
      {"bad package", true, xtfix::online_http("<!OKE>\r\n" + xtfix::online_letters(pkg)),
       {"Kritikus Online hiba [301]: Adatbázisfrissítés sikertelen."}},
  };
  std::vector<std::string> before = files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Service s;
    s.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
    if (c.reply) s.replies["GETCIM 16cimmut.mn1"] = {c.body};
    HttpStub server([&s](int, int fd, const std::string& r) { s.handle(fd, r); });
    serve(server);
    boxes.texts.clear();
    answers.clear();
    ended = false;
    ASSERT_NO_FATAL_FAILURE(run_chain(2));
    std::vector<std::string> asked = s.requests();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0], "VERCIM 16cimmut.mn1");
    for (size_t k = 1; k < asked.size(); k++) EXPECT_EQ(asked[k], "GETCIM 16cimmut.mn1") << k;
    std::vector<std::string> shown;
    for (const std::string& t : boxes.texts)
      if (t.find("Kritikus") != std::string::npos || t.find("megszakadt") != std::string::npos)
        shown.push_back(t);
    EXPECT_EQ(shown, c.boxes) << testing::PrintToString(boxes.texts);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 42);
    EXPECT_EQ(paragraphs("A10T0003.TV"), 2);
  }
}

// Another copy keeps reading database 16 (its shared lock held) for as long
// as the update waits: the title-index load gives up, tells the user why,
// and leaves the database as it was.
TEST_F(Update, TitleIndexLoadThatGivesUpBesideAReadingCopySaysWhy) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {data(newer_title_index())};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  std::vector<std::string> before = files();
  {
    xttest::DirectoryLockHolder reading(dir, true);
    ASSERT_TRUE(reading.held());
    ASSERT_NO_FATAL_FAILURE(run_chain(2));
  }
  EXPECT_EQ(boxes.texts, std::vector<std::string>{
                             "Kritikus Online hiba [301]: Adatbázisfrissítés sikertelen: a program egy "
                             "másik futó példánya olvassa az adatbázist. Próbálja újra később!"});
  EXPECT_EQ(files(), before);
  EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 42);
}

// The title-index refresh has stored the new index; another copy then
// starts reading database 16 (its shared lock held) and keeps at it while
// the outdated leading text arrives: the text's load gives up, tells the
// user why, and leaves the stored text as it was.
TEST_F(Update, TextLoadThatGivesUpBesideAReadingCopySaysWhy) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {data(newer_title_index())};
  service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
  service.replies["GETDAT A10T0003.TV"] = {data(xtfix::to_cwi2("1#@x8~Harmadik\r\n1#a\r\n1#b\r\n"))};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  std::string store = xttest::file_text(inst.db(1).data_file);
  std::unique_ptr<xttest::DirectoryLockHolder> reading;
  between_after = ONLINE_KIND_CIMMUT;
  between = [&] { reading.reset(new xttest::DirectoryLockHolder(dir, true)); };
  ASSERT_NO_FATAL_FAILURE(run_chain(1));
  ASSERT_TRUE(reading && reading->held()) << "the reading copy's lock";
  reading.reset();
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETCIM 16cimmut.mn1",
                                      "GETDAT 16naptar.dat", "GETDAT A10T0003.TV"}));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{
                             "Kritikus Online hiba [305]: Adatbázisfrissítés sikertelen: a program egy "
                             "másik futó példánya olvassa az adatbázist. Próbálja újra később!"});
  EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 43) << "the index loaded before stays";
  EXPECT_EQ(xttest::file_text(inst.db(1).data_file), store);
  EXPECT_EQ(paragraphs("A10T0003.TV"), 2);
}

// A text whose download keeps failing is asked for five more times, then
// the critical error; the stored text and its version stay as they were.
TEST_F(Update, FailingTextIsRetriedFiveTimesAndLeftAsItWas) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {data(newer_title_index())};
  service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
  service.replies["GETDAT A10T0003.TV"] = {data("nem script\r\n")};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  std::string store = xttest::file_text(inst.db(1).data_file);
  ASSERT_NO_FATAL_FAILURE(run_chain(2));
  std::vector<std::string> want = {"VERCIM 16cimmut.mn1", "GETCIM 16cimmut.mn1", "GETDAT 16naptar.dat"};
  for (int k = 0; k < 6; k++) want.push_back("GETDAT A10T0003.TV");
  EXPECT_EQ(service.requests(), want);
  EXPECT_EQ(boxes.texts,
            std::vector<std::string>{"Kritikus Online hiba [302]: Adatbázisfrissítés sikertelen."});
  EXPECT_EQ(xttest::file_text(inst.db(1).data_file), store);
  EXPECT_EQ(xl_kodrixonline_textkerhivversion(list, "A10T0003.TV"), 7);
  EXPECT_EQ(paragraphs("A10T0003.TV"), 2);
}

// A transfer that breaks in the middle of the update ends the chain; what
// was loaded before stays loaded.
TEST_F(Update, BrokenTextTransferEndsTheChainKeepingTheTitleIndex) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {data(newer_title_index())};
  service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  std::string store = xttest::file_text(inst.db(1).data_file);
  ASSERT_NO_FATAL_FAILURE(run_chain(2));
  EXPECT_EQ(service.requests().back(), "GETDAT A10T0003.TV");
  EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 43);
  EXPECT_EQ(xttest::file_text(inst.db(1).data_file), store);
  EXPECT_EQ(paragraphs("A10T0003.TV"), 2);
}

TEST_F(Update, SingleTextWithCurrentTitleIndexIsFetchedAndOpened) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(42)};
  service.replies["GETDAT A10T0002.TV"] = {
      data(xtfix::to_cwi2("1#@x9~Második törvény\r\n1#Új sor\r\n"))};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  onlineloadtype = 0;
  ASSERT_EQ(fgv_online_jogszabload(1, const_cast<char*>("A10T0002.TV"), const_cast<char*>("")), 1);
  ASSERT_TRUE(pump_until([] { return ended; }));
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETDAT A10T0002.TV"}));
  EXPECT_TRUE(boxes.texts.empty()) << testing::PrintToString(boxes.texts);
  EXPECT_EQ(paragraphs("A10T0002.TV"), 2);
  EXPECT_EQ(xl_kodrixonline_textkerhivversion(list, "A10T0002.TV"), 9);
  ASSERT_FALSE(windows.calls.empty());
  EXPECT_EQ(windows.calls.back().rfind("open ", 0), 0u) << testing::PrintToString(windows.calls);
}

// The single-text update: another copy starts reading database 16 once
// the version answer is in and keeps at it while the wanted text arrives;
// the text's load gives up and the user is told why.
TEST_F(Update, SingleTextLoadThatGivesUpBesideAReadingCopySaysWhy) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(42)};
  service.replies["GETDAT A10T0002.TV"] = {
      data(xtfix::to_cwi2("1#@x9~Második törvény\r\n1#Új sor\r\n"))};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  std::string store = xttest::file_text(inst.db(1).data_file);
  std::unique_ptr<xttest::DirectoryLockHolder> reading;
  between_after = ONLINE_KIND_CIMVER;
  between = [&] { reading.reset(new xttest::DirectoryLockHolder(dir, true)); };
  onlineloadtype = 0;
  ASSERT_EQ(fgv_online_jogszabload(1, const_cast<char*>("A10T0002.TV"), const_cast<char*>("")), 1);
  ASSERT_TRUE(pump_until([] { return ended; }));
  ASSERT_TRUE(reading && reading->held()) << "the reading copy's lock";
  reading.reset();
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETDAT A10T0002.TV"}));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{
                             "Kritikus Online hiba [308]: Adatbázisfrissítés sikertelen: a program egy "
                             "másik futó példánya olvassa az adatbázist. Próbálja újra később!"});
  EXPECT_EQ(xttest::file_text(inst.db(1).data_file), store);
}

TEST_F(Update, TitleIndexRefreshOfACurrentIndexSaysSo) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(42)};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  ASSERT_NO_FATAL_FAILURE(run_chain(1));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Figyelem: Nincs frissebb címmutató a központi gépen!"});
}

// Title-index refresh: the new index, the calendar file, then the outdated
// texts among the leading lines.
TEST_F(Update, TitleIndexRefreshLoadsTheIndexAndOutdatedLeadingTexts) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {data(newer_title_index())};
  service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
  service.replies["GETDAT A10T0003.TV"] = {data(xtfix::to_cwi2("1#@x8~Harmadik\r\n1#a\r\n1#b\r\n"))};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  ASSERT_NO_FATAL_FAILURE(run_chain(1));
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETCIM 16cimmut.mn1",
                                      "GETDAT 16naptar.dat", "GETDAT A10T0003.TV"}));
  EXPECT_TRUE(boxes.texts.empty()) << testing::PrintToString(boxes.texts);
  EXPECT_EQ(paragraphs("A10T0003.TV"), 3);
  EXPECT_EQ(windows.calls.back(), "menus");
}

}  // namespace

namespace {

// A text naming two pictures: the text, then each picture, then the scan
// goes on (nothing else is outdated, so the chain ends).
TEST_F(Update, PicturesOfANewTextAreFetchedOneAfterTheOther) {
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {data(newer_title_index())};
  service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
  service.replies["GETDAT A10T0003.TV"] = {data(xtfix::to_cwi2(
      "1#@x8~Harmadik\r\n1#Kép @qKEP1.BMP~ itt\r\n1#és @qKEP2.BMP~ ott\r\n"))};
  service.replies["GETDAT kep1.bmp"] = {data(xtfix::make_bmp(7, 5, 3))};
  service.replies["GETDAT kep2.bmp"] = {data(xtfix::make_bmp(4, 4, 1))};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  ASSERT_NO_FATAL_FAILURE(run_chain(2));
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "GETCIM 16cimmut.mn1",
                                      "GETDAT 16naptar.dat", "GETDAT A10T0003.TV",
                                      "GETDAT kep1.bmp", "GETDAT kep2.bmp"}));
  EXPECT_TRUE(boxes.texts.empty()) << testing::PrintToString(boxes.texts);
  EXPECT_EQ(paragraphs("A10T0003.TV"), 3);
  std::string ptr = xttest::file_text(dir + "pictbml1.ptr");
  EXPECT_NE(ptr.find("kep1.bml"), std::string::npos);
  EXPECT_NE(ptr.find("kep2.bml"), std::string::npos);
}

}  // namespace

namespace {

// The online search (load type 6) and the picture machine (type 7, which
// hands over to the search after its first request): the title index is
// checked, the search goes out with the query, and its reply narrows the
// title index to the texts it names. A server error or a cut transfer ends
// the chain with the title index and every file as they were.
struct SearchCase {
  const char* what;
  int type;
  const char* reply;  // of VALTSEARCH: "list", "error" or "" (connection cut)
  long visible;       // rows of the title index afterwards
  bool critical;      // a critical-error box
};

TEST_F(Update, OnlineSearchAndPictureMachines) {
  const SearchCase cases[] = {
      {"search", 6, "list", 2, false},
      {"picture machine", 7, "list", 2, false},
      {"server error", 6, "error", 3, true},
      {"cut transfer", 6, "", 3, false},
      {"picture machine, cut transfer", 7, "", 3, false},
  };
  snprintf(retstru_dlg_keres_online.query, sizeof retstru_dlg_keres_online.query, "szerzodes");
  snprintf(retstru_dlg_keres_online.last, sizeof retstru_dlg_keres_online.last, "szerzodes");
  std::vector<std::string> before = files();
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    Service s;
    s.replies["VERCIM 16cimmut.mn1"] = {version_reply(42)};
    if (std::string(c.reply) == "list")
      s.replies["VALTSEARCH szerzodes"] = {data("A10T0001.TV\r\nA10T0003.TV\r\n")};
    if (std::string(c.reply) == "error")
      s.replies["VALTSEARCH szerzodes"] = {xtfix::online_http("<!ERR>\r\nHiba\r\n")};
    HttpStub server([&s](int, int fd, const std::string& r) { s.handle(fd, r); });
    serve(server);
    boxes.texts.clear();
    answers.clear();
    ended = false;
    onlineloadtype = c.type;
    int first = c.type == 6 ? fgv_online_search(1, const_cast<char*>(""), const_cast<char*>(""))
                            : fgv_online_bmp(1, const_cast<char*>(""), const_cast<char*>(""));
    ASSERT_EQ(first, 1);
    ASSERT_TRUE(pump_until([] { return ended; }));
    xttest::settle();
    std::vector<std::string> asked = s.requests();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0], "VERCIM 16cimmut.mn1");
    for (size_t k = 1; k < asked.size(); k++) EXPECT_EQ(asked[k], "VALTSEARCH szerzodes") << k;
    EXPECT_EQ(xl_list_rec(list)->visiblecount, c.visible);
    bool critical = false;
    for (const std::string& t : boxes.texts) critical |= t.find("Kritikus") != std::string::npos;
    EXPECT_EQ(critical, c.critical) << testing::PrintToString(boxes.texts);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(xl_kodrixonline_cimmutversion(list), 42);
    // The next case starts from the whole title index.
    xl_cimmut_close(list);
    list = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list, 0);
    windows.list = list;
  }
}

}  // namespace

namespace {

// The forms of another copy's load beside those of title_loads.h: the first
// law dropped (every row after it moves up) and 300 new laws put first.
const xtloads::Form kFirstDropped = {"the first law dropped, the rest renumbered",
                                     {"A10T0002.TV", "A10T0003.TV"}, ""};
const xtloads::Form& many_first() {
  static const xtloads::Form f = [] {
    xtloads::Form m{"300 new laws put first", {}, ""};
    char name[32];
    for (int k = 0; k < 300; k++) {
      snprintf(name, sizeof name, "A10T%04d.TV", 1000 + k);
      m.order.push_back(name);
    }
    for (const char* n : {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"}) m.order.push_back(n);
    return m;
  }();
  return f;
}

const xtloads::Form* const kAllForms[] = {&xtloads::kSame,     &xtloads::kReworded,
                                          &xtloads::kDropped,  &xtloads::kReversed,
                                          &xtloads::kPutFirst, &kFirstDropped,
                                          &many_first()};

std::string form_id(const xtloads::Form* f) {
  return f == &xtloads::kSame       ? "SameTitles"
         : f == &xtloads::kReworded ? "Reworded"
         : f == &xtloads::kDropped  ? "ALawDropped"
         : f == &xtloads::kReversed ? "Reversed"
         : f == &xtloads::kPutFirst ? "NewLawFirst"
         : f == &kFirstDropped      ? "FirstLawDropped"
                                    : "ManyNewLawsFirst";
}

// A message text as the message box shows it in language `lang` (the
// translation table's row, or the row of the format it was filled from).
std::string as_shown(const std::string& text, int lang) {
  std::vector<char> cwi(text.size() * 2 + 1);
  apptext_cwi(text.c_str(), cwi.data(), (int)cwi.size());
  int was = opciorendszer_language;
  opciorendszer_language = lang;
  const char* t = szotar_fgv(cwi.data());
  std::vector<char> filled(cwi.size() * 2 + 1024);
  if (t == cwi.data()) {
    const char* f = szotar_filled(cwi.data(), filled.data(), (int)filled.size());
    if (f) t = f;
  }
  std::string out = t;
  opciorendszer_language = was;
  return out;
}

// Runs of the update machines while another copy of the program (a child
// process on the same installation) loads a title index of database 16.
class UpdateBesideALoad : public Update {
 protected:
  // The reply bringing database 16's title index of the form at `version`;
  // `outdated`: the first and third laws at versions above their stored
  // texts' (4 and 8). A law the fixture's database does not hold is new,
  // its text not stored.
  std::string index_reply(const xtloads::Form& f, uint32_t version, bool outdated) {
    const xtfix::Database first = installation().databases[1];
    xtfix::Database next = first;
    next.title_version = version;
    next.documents.clear();
    for (const std::string& n : f.order) {
      bool known = false;
      for (xtfix::Document d : first.documents) {
        if (d.file_name != n) continue;
        known = true;
        if (n == f.reworded) d.title = "Szabály " + n;
        if (outdated && n == "A10T0001.TV") d.version = 4;
        if (outdated && n == "A10T0003.TV") d.version = 8;
        next.documents.push_back(d);
      }
      if (known) continue;
      xtfix::Document d = law(n.c_str(), {{"Új törvény"}}, 1, "");
      d.stored = false;
      next.documents.push_back(d);
    }
    xttest::TempDir out;
    std::string error;
    EXPECT_TRUE(xtfix::write_title_index(next, out.slashed(), nullptr, &error)) << error;
    return data(xttest::file_text(out / "16cimmut.mn1"));
  }
  int load_form(const xtloads::Form& f, uint32_t version, bool outdated) {
    return load_in_other_copy(index_reply(f, version, outdated), "");
  }
  // The titles of the list's rows.
  std::vector<std::string> rows() {
    std::vector<std::string> r, marked;
    rows_and_marks(&r, &marked);
    return r;
  }
  // Starts the machine of load type `type` and runs its chain to the end.
  void run_road(int type, const char* wanted = "") {
    onlineloadtype = type;
    int first = type == 0   ? fgv_online_jogszabload(1, const_cast<char*>(wanted), const_cast<char*>(""))
                : type == 1 ? fgv_online_cimmutload(1, const_cast<char*>(""), const_cast<char*>(""))
                            : fgv_online_search(1, const_cast<char*>(""), const_cast<char*>(""));
    ASSERT_EQ(first, 1);
    ASSERT_TRUE(pump_until([] { return ended; }));
    xttest::settle();
  }
  void set_query() {
    snprintf(retstru_dlg_keres_online.query, sizeof retstru_dlg_keres_online.query, "szerzodes");
    snprintf(retstru_dlg_keres_online.last, sizeof retstru_dlg_keres_online.last, "szerzodes");
  }
};

// An online search while another copy loads a new title index of the
// database, before the search starts or while its request is on the wire:
// the result lists exactly the laws the reply names that the title index
// now holds, in its order, and the user is told how many it does not hold
// (one box, its noun agreeing with the count in English and German).
struct SearchBesideALoad {
  const xtloads::Form* form;
  bool on_the_wire;                 // the load comes while the request is out
  std::vector<std::string> named;   // the reply's laws
};
void PrintTo(const SearchBesideALoad& c, std::ostream* os) {
  *os << c.form->what << (c.on_the_wire ? ", while the request is out" : ", before the search")
      << ", " << testing::PrintToString(c.named);
}

class SearchResultBesideALoad : public UpdateBesideALoad,
                                public ::testing::WithParamInterface<SearchBesideALoad> {};

TEST_P(SearchResultBesideALoad, ListsTheNamedLawsTheIndexHoldsAndCountsTheOthers) {
  const SearchBesideALoad& c = GetParam();
  set_query();
  std::string reply;
  for (const std::string& n : c.named) reply += n + "\r\n";
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(42)};
  service.replies["VALTSEARCH szerzodes"] = {data(reply)};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  int loaded = -1;
  if (c.on_the_wire) {
    between_after = ONLINE_KIND_CIMVER;
    between = [&] { loaded = load_form(*c.form, 43, false); };
  } else {
    loaded = load_form(*c.form, 43, false);
  }
  ASSERT_NO_FATAL_FAILURE(run_road(6));
  ASSERT_EQ(loaded, 0) << "the other copy's load " << xttest::file_text(other / "copy.out");
  EXPECT_EQ(service.requests(),
            (std::vector<std::string>{"VERCIM 16cimmut.mn1", "VALTSEARCH szerzodes"}));

  std::vector<std::string> want;
  for (const std::string& n : c.form->order)
    if (std::find(c.named.begin(), c.named.end(), n) != c.named.end()) want.push_back(n);
  long missing = (long)(c.named.size() - want.size());
  EXPECT_EQ(rows(), want);
  EXPECT_EQ(xl_list_rec(list)->visiblecount, (long)want.size());
  // Each row opens its own law: the paragraph count and the first
  // paragraph's words tell them apart (a last paragraph this short is the
  // end mark).
  const std::map<std::string, std::string> seen = {{"A10T0001.TV", "2 Első törvény"},
                                                   {"A10T0002.TV", "1 "},
                                                   {"A10T0003.TV", "2 Harmadik törvény"}};
  char name[XL_FNAMELEN + 1];
  for (long r = 0; r < xl_cimmut_paracount(list); r++) {
    std::string law_name = xl_cimmut_textname(list, r, name);
    int t = xl_text_opencimmut(list, r, 0, 0);
    ASSERT_GE(t, 0) << law_name;
    EXPECT_EQ(std::to_string(xl_list_rec(t)->paracount) + " " + xl_text_str(t, 0),
              xtfix::to_cwi2(seen.at(law_name)))
        << law_name;
    xl_text_close(t);
  }
  if (missing == 0) {
    EXPECT_TRUE(boxes.texts.empty()) << testing::PrintToString(boxes.texts);
    return;
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << testing::PrintToString(boxes.texts);
  const std::string& box = boxes.texts[0];
  EXPECT_EQ(box.rfind("Figyelem: ", 0), 0u) << box;
  const std::string text = box.substr(strlen("Figyelem: "));
  const std::string n = std::to_string(missing);
  EXPECT_EQ(as_shown(text, 1),
            missing == 1 ? "The online search found 1 law that is not in the title index; the "
                           "result does not list it."
                         : "The online search found " + n +
                               " laws that are not in the title index; the result does not "
                               "list them.");
  EXPECT_EQ(as_shown(text, 2),
            xtfix::to_cwi2(missing == 1
                               ? "Die Online-Suche hat 1 Rechtsnorm gefunden, die nicht im "
                                 "Titelverzeichnis steht; das Ergebnis führt sie nicht auf."
                               : "Die Online-Suche hat " + n +
                                     " Rechtsnormen gefunden, die nicht im Titelverzeichnis "
                                     "stehen; das Ergebnis führt sie nicht auf."));
}

std::vector<SearchBesideALoad> search_cases() {
  std::vector<SearchBesideALoad> out;
  for (const xtloads::Form* f : kAllForms) {
    for (bool wire : {false, true}) out.push_back({f, wire, {"A10T0001.TV"}});
    out.push_back({f, true, {"A10T0002.TV", "A10T0003.TV"}});
    out.push_back({f, true, {"A10T0002.TV", "A10T0008.TV", "A10T0009.TV"}});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Update, SearchResultBesideALoad, ::testing::ValuesIn(search_cases()),
    [](const ::testing::TestParamInfo<SearchBesideALoad>& i) {
      std::string names;
      for (const std::string& n : i.param.named) names += n.substr(6, 2);
      return form_id(i.param.form) + (i.param.on_the_wire ? "OnTheWire" : "BeforeTheSearch") +
             "Named" + names;
    });

// The single-text update, the title-index refresh and the online search
// each load a new title index of their own and then fetch the outdated
// texts among its leading rows, one download after another. Another copy
// loads a title index after the first of them, and the user comes back to
// the title index window (which reads a changed list again): the rows
// walked are still those of the chain's own index, so every outdated
// leading text of it is fetched once and nothing else.
struct LeadingRowsBesideALoad {
  int type;  // the road's load type
  const xtloads::Form* form;
};
void PrintTo(const LeadingRowsBesideALoad& c, std::ostream* os) {
  *os << "load type " << c.type << ", " << c.form->what;
}

class LeadingRowsWalk : public UpdateBesideALoad,
                        public ::testing::WithParamInterface<LeadingRowsBesideALoad> {};

TEST_P(LeadingRowsWalk, AnotherCopysLoadMidWalkMovesNoRowWalked) {
  const LeadingRowsBesideALoad& c = GetParam();
  set_query();
  const std::vector<std::string> laws = {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"};
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  service.replies["GETCIM 16cimmut.mn1"] = {index_reply({"own", laws, ""}, 43, true)};
  service.replies["GETDAT 16naptar.dat"] = {data("naptar")};
  service.replies["GETDAT A10T0001.TV"] = {
      data(xtfix::to_cwi2("1#@x4~Első törvény, új\r\n1#Új bekezdés\r\n1#Még egy\r\n"))};
  service.replies["GETDAT A10T0003.TV"] = {
      data(xtfix::to_cwi2("1#@x8~Harmadik törvény, új\r\n1#Új bekezdés\r\n1#Még egy\r\n"))};
  service.replies["GETDAT A10T0002.TV"] = {data(xtfix::to_cwi2("1#@x5~Második törvény\r\n"))};
  service.replies["VALTSEARCH szerzodes"] = {data("A10T0002.TV\r\n")};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  int loaded = -1;
  between_after = ONLINE_KIND_CIMMUT;
  between = [&] {
    loaded = load_form(*c.form, 44, true);
    activate_window();
  };
  ASSERT_NO_FATAL_FAILURE(run_road(c.type, "A10T0002.TV"));
  ASSERT_EQ(loaded, 0) << "the other copy's load " << xttest::file_text(other / "copy.out");
  std::vector<std::string> asked = {"VERCIM 16cimmut.mn1", "GETCIM 16cimmut.mn1",
                                    "GETDAT 16naptar.dat", "GETDAT A10T0001.TV",
                                    "GETDAT A10T0003.TV"};
  if (c.type == 0) asked.push_back("GETDAT A10T0002.TV");
  if (c.type == 6) asked.push_back("VALTSEARCH szerzodes");
  EXPECT_EQ(service.requests(), asked);
  EXPECT_EQ(answers.back(), 0);
  EXPECT_TRUE(boxes.texts.empty()) << testing::PrintToString(boxes.texts);
  EXPECT_EQ(paragraphs("A10T0001.TV"), 3) << "the first outdated leading text fetched";
  EXPECT_EQ(paragraphs("A10T0003.TV"), 3) << "the second outdated leading text fetched";

  // The walk over, the window reads the list the other copy stored.
  activate_window();
  if (c.type == 6) {
    EXPECT_EQ(rows(), std::vector<std::string>{"A10T0002.TV"}) << "the search's result";
  } else {
    EXPECT_EQ(rows(), c.form->order);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Update, LeadingRowsWalk,
    ::testing::Values(LeadingRowsBesideALoad{0, &xtloads::kReversed},
                      LeadingRowsBesideALoad{0, &xtloads::kPutFirst},
                      LeadingRowsBesideALoad{0, &many_first()},
                      LeadingRowsBesideALoad{1, &xtloads::kReversed},
                      LeadingRowsBesideALoad{1, &xtloads::kPutFirst},
                      LeadingRowsBesideALoad{1, &many_first()},
                      LeadingRowsBesideALoad{6, &xtloads::kReversed},
                      LeadingRowsBesideALoad{6, &xtloads::kPutFirst},
                      LeadingRowsBesideALoad{6, &many_first()}),
    [](const ::testing::TestParamInfo<LeadingRowsBesideALoad>& i) {
      std::string road = i.param.type == 0   ? "SingleText"
                         : i.param.type == 1 ? "TitleIndexRefresh"
                                             : "OnlineSearch";
      return road + form_id(i.param.form);
    });

// The list an update walks is closed while the update waits for a
// download, and its slot is given to a new title index, which a command
// then walks (a walk of its own). The update ends (its transfer breaks):
// the new list's hold stays with the walk that took it, so another copy's
// load does not move the rows that walk sees until it ends.
TEST_F(UpdateBesideALoad, AnUpdatesEndLeavesTheHoldOfAListInItsReusedSlot) {
  const std::vector<std::string> laws = {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV"};
  ASSERT_EQ(load_form({"outdated", laws, ""}, 43, true), 0)
      << xttest::file_text(other / "copy.out");
  ASSERT_EQ(xl_cimmut_paraseleset(list, 0, 1), 0);
  service.replies["VERCIM 16cimmut.mn1"] = {version_reply(43)};
  HttpStub server([this](int, int fd, const std::string& r) { service.handle(fd, r); });
  serve(server);
  std::unique_ptr<XlListWalk> walk;
  int reused = -1;
  between_after = ONLINE_KIND_CIMVER;
  between = [&] {
    ASSERT_EQ(xl_cimmut_close(list), 0);
    reused = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    walk.reset(new XlListWalk(reused));
  };
  ASSERT_NO_FATAL_FAILURE(run_chain(3));
  ASSERT_EQ(reused, list) << "the new list took the closed list's slot";
  ASSERT_TRUE(walk && walk->ok());
  EXPECT_TRUE(walk->holds());

  ASSERT_EQ(load_form(xtloads::kReversed, 44, true), 0) << xttest::file_text(other / "copy.out");
  EXPECT_EQ(xl_cimmut_reload(reused), 0) << "not read again while its walk holds it";
  EXPECT_EQ(rows(), laws);
  walk.reset();
  EXPECT_EQ(xl_cimmut_reload(reused), 1) << "read again once its walk ended";
  EXPECT_EQ(rows(), xtloads::kReversed.order);
}

}  // namespace
