// Two copies of the built program on one installation whose database 16 is
// online: copy A on the test display shows the title index of database 16;
// copy B, started with "/A user@password" beside it (on a display of its
// own, as another user's session), updates database 16 from a stand-in of
// the online service on 127.0.0.1 with a new title index that renumbers
// the text store (a law put first, the title file growing; the three laws
// reversed, the title file keeping its size) or renumbers nothing and only
// rewords a title, and ends. Then a row of A's title index is opened with
// Down and Return through the X server: the text opened is the one of the
// title the row showed (its first paragraph, from the test log), and A's
// window shows the new titles and the load's date in its caption. A copy
// started before the load that opens the index after it from its database
// dialog shows the load's date in the caption.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/funcreg.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_online.h"
#include "tests/support/app_install.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"
#include "tests/support/process.h"
#include "tests/support/program.h"
#include "tests/support/title_loads.h"
#include "tests/support/xserver.h"
#include "tests/wirefetch/http_stub.h"

namespace {

using xttest::HttpStub;
using xttest::iso;
using xttest::output_of;
using xttest::poll_until;

using xtloads::Form;
using xtloads::kPutFirst;
using xtloads::kReversed;
using xtloads::kReworded;

std::string first_paragraph(const std::string& name) {
  return iso(xtloads::first_paragraphs().at(name).c_str());
}

std::string field(const std::string& request, const std::string& key) {
  size_t at = request.find(key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 1;
  return request.substr(at, request.find_first_of("& \r\n", at) - at);
}

std::string data(const std::string& content) {
  return xtfix::online_data_reply(xtfix::online_package(content, "x"));
}

// The online service: replies by "COMMAND PARAMS"; another request closes
// the connection at once.
struct Service {
  std::map<std::string, std::string> replies;
  std::vector<std::string> seen;
  std::mutex mu;
  void handle(int fd, const std::string& request) {
    std::string key = field(request, "COMMAND") + " " + field(request, "PARAMS"), reply;
    {
      std::lock_guard<std::mutex> l(mu);
      seen.push_back(key);
      auto it = replies.find(key);
      if (it == replies.end()) return;
      reply = it->second;
    }
    HttpStub::put(fd, reply);
  }
};

class TwoCopiesTitles : public xttest::ProgramTest {
 protected:
  // The case's installation, written anew, with the program, its registry
  // (the case's caption), the download helper and its settings beside it.
  void install(const std::string& settings, int run) {
    in_.reset();
    in_.emplace(xtloads::installation());
    ASSERT_TRUE(in_->ok()) << in_->error();
    root_ = in_->written().root;
    caption_ = title_ + " " + std::to_string(run);
    ASSERT_TRUE(xtinst::put_program(root_, caption_, true)) << root_;
    ASSERT_TRUE(xttest::write_file(root_ + "wintrel2.ini", settings));
    unlink(logpath_.c_str());
  }
  // Copy B: the unattended update of database 16 from the service with the
  // title index of the form, run to its end.
  void update_in_another_copy(const Form& f) {
    xttest::TempDir other;
    std::string error;
    ASSERT_TRUE(xtfix::write_title_index(xtloads::next_index(f), other.slashed(), nullptr, &error))
        << error;
    Service service;
    service.replies["VERCIM 16cimmut.mn1"] = xtfix::online_http("<!OKE>\r\nVER=43\r\n");
    service.replies["GETCIM 16cimmut.mn1"] = data(xttest::file_text(other / "16cimmut.mn1"));
    service.replies["GETDAT 16naptar.dat"] = data("naptar");
    service.replies["GETDAT A10T0004.TV"] =
        data(xtfix::to_cwi2("1#" + xtloads::first_paragraphs().at("A10T0004.TV") +
                            "\r\n1#Szöveg\r\n"));
    HttpStub server([&](int, int fd, const std::string& r) { service.handle(fd, r); });
    const std::string out = root_ + "copyb.txt";
    xttest::SpawnOptions o;
    o.dir = root_;
    o.set = {{"DISPLAY", b_display_.name()},
             {"WIREFETCH_SERVER", "127.0.0.1:" + server.port_text()}};
    o.unset = {"XT_TESTLOG"};
    o.outfile = out;
    o.truncate = true;
    pid_t b = xttest::spawn({"./xtavorin", "/A", "kovacs@titok"}, o);
    int st = 0;
    bool ended = xttest::poll_until([&] { return waitpid(b, &st, WNOHANG) == b; },
                                    "copy B's update to end");
    if (!ended) {
      kill(b, SIGKILL);
      waitpid(b, nullptr, 0);
    }
    std::lock_guard<std::mutex> l(service.mu);
    ASSERT_TRUE(ended && WIFEXITED(st) && WEXITSTATUS(st) == 0)
        << testing::PrintToString(service.seen) << "\n" << xttest::file_text(out);
    ASSERT_EQ(service.seen[1], "GETCIM 16cimmut.mn1") << testing::PrintToString(service.seen);
  }
  // The caption of database 16's title index with the load's date.
  std::string load_caption() {
    std::string date = xttest::file_text(in_->db(1).dir + "16datum.dat");
    date = date.substr(0, date.find_first_of("#\r\n"));
    EXPECT_NE(date, "2010. december 1.") << "the load's date must differ from the old one";
    // The dates file is CWI-2.
    return iso("ONL - Címmutató: ") + iso(date.c_str());
  }
  // The file name a logged row shows ("" when none is logged).
  static std::string name_in(const std::string& line) {
    size_t at = line.find("A10T");
    return at == std::string::npos ? "" : line.substr(at, 11);
  }
  std::string row_name(const std::string& tag, int handle, long row) {
    return name_in(logged(tag + " " + std::to_string(handle) + " " + std::to_string(row) + " "));
  }
  // The file name row `row` of the window showed last before the log line
  // `until`: as first shown or as reloaded.
  std::string shown_before(int handle, long row, const std::string& until) {
    const std::string tail = " " + std::to_string(handle) + " " + std::to_string(row) + " ";
    std::string name;
    for (const std::string& l : log()) {
      if (l == until) break;
      if (l.rfind("rowtext" + tail, 0) == 0 || l.rfind("reloadrow" + tail, 0) == 0)
        name = name_in(l);
    }
    return name;
  }

  std::optional<xtopen::Installed> in_;
  std::string caption_;
  // Copy B's display, as another user's session: its windows coming and
  // going leave A's window as it is (not activated again).
  xttest::Xvfb b_display_{"1024x768x24"};
};

// Copy A shows the title index; copy B's update renumbers the store (or
// not); A opens row `row` of its window as it showed it.
TEST_F(TwoCopiesTitles, RowOpenedAfterAnotherCopysUpdateShowsItsOwnText) {
  const struct {
    const Form* form;
    long row;
  } cases[] = {{&kPutFirst, 1}, {&kReversed, 0}, {&kReworded, 1}};
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form->what);
    ASSERT_NO_FATAL_FAILURE(
        install("[Rendszer]\r\nTipp=0\r\nAutoLoad=1\r\nLastDbase=16\r\n", ++run));
    start({});
    Window frame = find(caption_);
    ASSERT_NE(frame, 0u) << output();
    xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
    ASSERT_NE(list.window, 0u) << log_text();
    const std::string h = std::to_string(list.handle);
    ASSERT_TRUE(poll_until([&] { return !row_name("rowtext", list.handle, c.row).empty(); },
                           "the row shown"))
        << log_text();

    ASSERT_NO_FATAL_FAILURE(update_in_another_copy(*c.form));

    for (long r = 1; r <= c.row; r++)
      ASSERT_TRUE(
          key_until(list.window, XK_Down, 0, "cimmutato 1027 " + h + " " + std::to_string(r)));
    const std::string enter = "cimmutato 1025 " + h + " " + std::to_string(c.row);
    ASSERT_TRUE(key_until(list.window, XK_Return, 0, enter));
    // The title the row showed when Return came: the window may have read
    // the new index already (when it was activated again), or not yet.
    const std::string shown = shown_before(list.handle, c.row, enter);
    ASSERT_FALSE(shown.empty()) << log_text();
    std::string opened = wait_line("opentext " + h + " " + std::to_string(c.row) + " ");
    int hd = 0, row = 0, slot = -1, paras = 0;
    ASSERT_EQ(sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &row, &slot, &paras), 4)
        << log_text();
    EXPECT_EQ(wait_line("textpara " + std::to_string(slot) + " "),
              "textpara " + std::to_string(slot) + " " + first_paragraph(shown))
        << "the text of " << shown;
    // The window shows what the list holds now: the new titles in their
    // order, under the load's date.
    EXPECT_EQ(wait_line("recaption " + h + " "), "recaption " + h + " " + load_caption());
    for (size_t k = 0; k < c.form->order.size(); k++)
      EXPECT_EQ(logged("reloadrow " + h + " " + std::to_string(k) + " "),
                "reloadrow " + h + " " + std::to_string(k) + " " +
                    iso((xtloads::title_words(*c.form, c.form->order[k]) + c.form->order[k])
                            .c_str()))
          << log_text();
    EXPECT_EQ(transient_named("Figyelem", frame), 0u) << "no box";
    stop();
  }
}

// Copy A marks the first two rows of its title index with Shift+Down; copy
// B's update renumbers the store; A opens its current row with Return: the
// window, reading the new index, shows the marks on the rows of the titles
// marked, wherever the new index lists them.
TEST_F(TwoCopiesTitles, MarksStayWithTheirTitlesInTheWindowAfterAnotherCopysUpdate) {
  int run = 0;
  for (const Form* f : {&kReversed, &kPutFirst}) {
    SCOPED_TRACE(f->what);
    ASSERT_NO_FATAL_FAILURE(
        install("[Rendszer]\r\nTipp=0\r\nAutoLoad=1\r\nLastDbase=16\r\n", ++run));
    start({});
    ASSERT_NE(find(caption_), 0u) << output();
    xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
    ASSERT_NE(list.window, 0u) << log_text();
    const std::string h = std::to_string(list.handle);
    ASSERT_TRUE(poll_until([&] { return !row_name("rowtext", list.handle, 2).empty(); },
                           "the rows shown"))
        << log_text();
    ASSERT_TRUE(key_until(list.window, XK_Down, ShiftMask, "cimmutato 1027 " + h + " 1"));
    ASSERT_TRUE(key_until(list.window, XK_Down, ShiftMask, "cimmutato 1027 " + h + " 2"));

    ASSERT_NO_FATAL_FAILURE(update_in_another_copy(*f));

    ASSERT_TRUE(key_until(list.window, XK_Return, 0, "cimmutato 1025 " + h + " 2"));
    std::string marks = wait_line("reloadmarks " + h);
    ASSERT_FALSE(marks.empty()) << log_text();
    std::vector<std::string> marked;
    std::istringstream in(marks.substr(std::string("reloadmarks " + h).size()));
    for (long row; in >> row;)
      marked.push_back(name_in(logged("reloadrow " + h + " " + std::to_string(row) + " ")));
    std::vector<std::string> want;
    for (const std::string& n : f->order)
      if (n == "A10T0001.TV" || n == "A10T0002.TV") want.push_back(n);
    EXPECT_EQ(marked, want) << log_text();
    EXPECT_EQ(transient_named("Figyelem", find(caption_)), 0u) << "no box";
    stop();
  }
}

// Copy B's update drops a marked law; A, opening its current row, reads the
// index again and says in a box, in the language of its settings, that one
// marked law is gone: the words after the count agree with it.
TEST_F(TwoCopiesTitles, AMarkedLawDroppedByAnotherCopyIsCountedInTheUsersLanguage) {
  using xtloads::kDropped;
  struct Language {
    int value;  // the settings' Nyelv
    const char *caption, *text, *ok;
  };
  const Language languages[] = {
      {0, "Figyelem",
       "A címmutatót a program újra beolvasta: 1 kijelölt jogszabály már nem szerepel benne, ezek "
       "kijelölése megszűnt.",
       "Rendben"},
      {1, "Attention",
       "The program read the title index again: 1 marked law is no longer in it, its mark is gone.",
       "OK"},
      {2, "Achtung",
       "Das Programm hat das Titelverzeichnis neu eingelesen: 1 markierte Rechtsnorm steht nicht "
       "mehr darin, ihre Markierung ist aufgehoben.",
       "In Ordnung"},
  };
  int run = 0;
  for (const Language& l : languages) {
    SCOPED_TRACE("language " + std::to_string(l.value));
    ASSERT_NO_FATAL_FAILURE(install("[Rendszer]\r\nTipp=0\r\nAutoLoad=1\r\nLastDbase=16\r\nNyelv=" +
                                        std::to_string(l.value) + "\r\n",
                                    ++run));
    start({});
    ASSERT_NE(find(caption_), 0u) << output();
    xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
    ASSERT_NE(list.window, 0u) << log_text();
    const std::string h = std::to_string(list.handle);
    ASSERT_TRUE(poll_until([&] { return !row_name("rowtext", list.handle, 2).empty(); },
                           "the rows shown"))
        << log_text();
    // The first two laws marked; the update drops the second.
    ASSERT_TRUE(key_until(list.window, XK_Down, ShiftMask, "cimmutato 1027 " + h + " 1"));
    ASSERT_TRUE(key_until(list.window, XK_Down, ShiftMask, "cimmutato 1027 " + h + " 2"));

    ASSERT_NO_FATAL_FAILURE(update_in_another_copy(kDropped));

    const size_t from = log().size();
    ASSERT_TRUE(send_key(list.window, XK_Return));
    const std::string box = wait_line_from("msgbox\t", from);
    EXPECT_EQ(box, "msgbox\t" + iso(l.caption) + "\t" + iso(l.text) + "\t" + iso(l.ok)) << log_text();
    Window w = 0;
    ASSERT_TRUE(poll_until([&] { return (w = transient_named(iso(l.caption), find(caption_))) != 0; },
                           "the box on the screen"));
    EXPECT_TRUE(resend_until_gone(w, [&] { send_key(w, XK_Return); }, "the box closed by Return"));
    stop();
  }
}

// Copy A starts (its database dialog up) before copy B's update; A then
// opens database 16 from the dialog: the title index's caption carries the
// date of the titles it shows, the load's.
TEST_F(TwoCopiesTitles, IndexOpenedAfterAnotherCopysUpdateCarriesTheLoadsDate) {
  ASSERT_NO_FATAL_FAILURE(install("[Rendszer]\r\nTipp=0\r\n", 1));
  start({});
  ASSERT_NE(find(caption_), 0u) << output();
  Window db = find("Adatb.*megnyit.*");
  ASSERT_NE(db, 0u) << "the database dialog of the start";
  ASSERT_TRUE(poll_until([&] { return shown(db) && quiet(); }, "the database dialog shown"));

  ASSERT_NO_FATAL_FAILURE(update_in_another_copy(kReversed));

  // Database 16 is the dialog's second row, below database 1.
  size_t from = log().size();
  ASSERT_TRUE(resend_until_gone(
      db,
      [&] { output_of("xdotool windowfocus --sync " + std::to_string(db) + " key Down Return"); },
      "the database dialog accepted"));
  std::string caption = wait_line_from("caption 2", from);
  ASSERT_FALSE(caption.empty()) << log_text();
  EXPECT_EQ(caption.substr(caption.find(' ', 8) + 1), load_caption());
  const int handle = atoi(caption.c_str() + 8);
  EXPECT_TRUE(poll_until([&] { return row_name("rowtext", handle, 0) == kReversed.order[0]; },
                         "the first row of the new index shown"))
      << log_text();
}

}  // namespace
