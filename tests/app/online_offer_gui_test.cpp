// Opening a text of an online database whose title index names a newer
// version than the stored one, in process on the test display: the
// title-index row and the cross reference offer the newer version first.
// Declined, the stored text opens as before; accepted, nothing opens now and
// the download goes out to the stand-in online service (on 127.0.0.1)
// through the built download helper, starting with the title-index version
// request of the text update. A law of database 1 that database 16 has too
// is offered from there: declined, the stored text; accepted, the download
// or else the copy of database 16.
// The online search chosen by its menu id in the same title index: words
// typed into its dialog through the X server that no longer fit the request
// once their blanks are encoded are refused with the request builder's box
// (in the option's language), at every length that does not fit: the dialog
// stays with the words as typed and nothing reaches the service; words that
// fit go out to it whole. The update of the marked rows, its
// download cancelled from the status box, lets go of its title index.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/appservices.h"
#include "app/cmdhandlers.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/linkfollow.h"
#include "app/winproc.h"
#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/cmdids.h"
#include "common/ctlids.h"
#include "common/engresult.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/resource.h"
#include "common/szotar.h"
#include "dialogs/searchdlg.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "online/online_client.h"
#include "online/update.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_online.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/message_box.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "tests/toolkit/gui_support.h"
#include "tests/wirefetch/http_stub.h"
#include "toolkit/dlgctrl.h"
#include "views/forward.h"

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

// Database 1 with two texts that database 16 has too; database 16, online, its third text stored
// at `third`.
xtfix::Installation installation(uint32_t third) {
  xtfix::Installation inst;
  xtfix::Database cd = xtopen::laws_db(0);
  cd.documents.push_back(law("A10T0001.TV", {{"Első törvény"}, {"Régi bekezdés"}}, 1));
  cd.documents.push_back(law("A10T0003.TV", {{"Harmadik törvény"}, {"Régi szöveg"}}, 1));
  inst.databases.push_back(cd);
  xtfix::Database on = xtopen::laws_db(0);
  on.number = 16;
  on.name = "Online";
  on.online = true;
  on.title_version = 42;
  on.documents.push_back(law("A10T0001.TV", {{"Első törvény"}, {"Lásd @D#A10T0003.TV#~ is."}}, 3));
  on.documents.push_back(law("A10T0002.TV", {{"Második törvény"}}, 5));
  on.documents.push_back(law("A10T0003.TV", {{"Harmadik törvény"}, {"Szöveg"}}, third));
  inst.databases.push_back(on);
  return inst;
}

std::vector<std::string> asked_boxes;
int answer = 12;

// The questions are noted and answered; the rest of the boxes are real.
class AskedBoxes : public ToolkitBoxes {
 public:
  int box(const char*, const char* text, int) override {
    asked_boxes.push_back(text);
    return answer;
  }
};

class OnlineOffer : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_online_offer_gui_test");
    ASSERT_TRUE(in_.ok()) << in_.error();
    // The title index names version 8 of the third text; 7 is stored.
    std::string error;
    ASSERT_TRUE(xtfix::write_title_index(installation(8).databases[1], other_.slashed(), nullptr,
                                         &error))
        << error;
    std::string dir = in_.db(1).dir;
    for (const char* f : {"16cimmut.mn1", "16cimmut.lq1"})
      ASSERT_EQ(system(("cp '" + other_.slashed() + f + "' '" + dir + f + "'").c_str()), 0);
    ASSERT_EQ(in_.start(), 0);
    FuncReg.progtype = 100;
    asked_boxes.clear();
    snprintf(saved_progdir_, sizeof saved_progdir_, "%s", progdir);
    snprintf(progdir, sizeof progdir, "%s/program/", XT_BINARY_DIR);
    online_set_helper_path(nullptr);
    online_set_poll(50, 600);
    Online_Init(0, const_cast<char*>(in_.written().write_dir.c_str()));
    OnlineStruct login{};
    login.command = 7;
    snprintf(login.request, sizeof login.request, "kovacs");
    snprintf(login.params, sizeof login.params, "titok");
    ASSERT_EQ(Online_Command(login), 0);
    list_ = xl_cimmut_open(xl_dbase_no2dt(16), 0);
    ASSERT_GE(list_, 0);
    index_ = mt_to_handle(list_, HK_CIMMUTATO);
    ASSERT_EQ(EngineCreateCimmutWindow(xl_dbase_no2dt(16), list_, index_, "test"), index_);
    xttest::settle();
  }
  void TearDown() override {
    for (int slot = 0; slot < xl_list_get_listmax(); slot++)
      for (int kind : {HK_JOGSZAB, HK_CIMMUTATO}) {
        int h = mt_to_handle(slot, kind);
        if (h > 0 && IsCreated(h)) MyDestroyWindow(h);
      }
    xttest::settle();
    // A download the case started ends once its server has gone: the next
    // case of this process must not meet its helper, its poll or its status
    // box (a second "Letöltés állapota" on the display).
    xttest::pump_until([] { return online_running_transfers() == 0; },
                       "the case's downloads to end");
    Online_Close();
    unsetenv("WIREFETCH_SERVER");
    snprintf(progdir, sizeof progdir, "%s", saved_progdir_);
  }
  // The windows of that kind that exist.
  static int windows_open(int kind) {
    int n = 0;
    for (int slot = 0; slot < xl_list_get_listmax(); slot++) {
      int h = mt_to_handle(slot, kind);
      if (h > 0 && IsCreated(h)) n++;
    }
    return n;
  }
  static int texts_open() { return windows_open(HK_JOGSZAB); }
  // The engine lists open.
  static int lists_open() {
    int n = 0;
    for (int slot = 0; slot < xl_list_get_listmax(); slot++) {
      liststru* l = xl_list_rec(slot);
      n += l && l->kind != XL_LIST_FREE;
    }
    return n;
  }
  // Waits (bounded) until the server has seen a request.
  static bool pump_until(const std::function<bool()>& cond) {
    return xttest::pump_until(cond, "the server to see the request");
  }

  xtopen::Installed in_{installation(7)};
  xttest::TempDir other_;
  int list_ = -1, index_ = -1;
  char saved_progdir_[APPDIR_LEN] = "";
  AskedBoxes boxes_;
  ScopedService<AppBoxes> use_boxes_{app_boxes, boxes_};
};

const char kOffer[] = "A joganyagból van frissebb változat! Letölthető?";

TEST_F(OnlineOffer, RowOfAnOutdatedTextOffersTheNewerVersion) {
  HttpStub server([](int, int, const std::string&) {});
  setenv("WIREFETCH_SERVER", ("127.0.0.1:" + server.port_text()).c_str(), 1);

  // A current text opens without a question.
  answer = 12;
  EXPECT_GT(winproc_open_row(index_, 1), 0);
  EXPECT_TRUE(asked_boxes.empty()) << testing::PrintToString(asked_boxes);
  EXPECT_EQ(texts_open(), 1);

  // Declined: the stored text opens.
  EXPECT_GT(winproc_open_row(index_, 2), 0);
  EXPECT_EQ(asked_boxes, std::vector<std::string>{kOffer});
  EXPECT_EQ(texts_open(), 2);
  EXPECT_EQ(server.connections(), 0);

  // Accepted: nothing opens now; the update asks the server.
  asked_boxes.clear();
  answer = 11;
  EXPECT_EQ(winproc_open_row(index_, 2), 0);
  EXPECT_EQ(asked_boxes, std::vector<std::string>{kOffer});
  EXPECT_EQ(texts_open(), 2);
  ASSERT_TRUE(pump_until([&] { return server.connections() > 0; }));
  std::string request = server.requests().at(0);
  EXPECT_NE(request.find("COMMAND=VERCIM"), std::string::npos) << request;
}

TEST_F(OnlineOffer, CrossReferenceToAnOutdatedTextOffersTheNewerVersion) {
  HttpStub server([](int, int, const std::string&) {});
  setenv("WIREFETCH_SERVER", ("127.0.0.1:" + server.port_text()).c_str(), 1);
  answer = 12;
  ASSERT_GT(winproc_open_row(index_, 0), 0);
  ASSERT_EQ(texts_open(), 1);
  // The first text's window is active; its reference names the third.
  EXPECT_EQ(fgv_jogszab_enter_kerhiv(const_cast<char*>("A10T0003.TV"), const_cast<char*>("")),
            0);
  EXPECT_EQ(asked_boxes, std::vector<std::string>{kOffer});
  EXPECT_EQ(texts_open(), 2) << "declined: the stored text opens";

  asked_boxes.clear();
  answer = 11;
  MyDestroyWindow(mt_to_handle(handle_to_mt(GetActiveChild()), HK_JOGSZAB));
  xttest::settle();
  ASSERT_EQ(texts_open(), 1);
  EXPECT_EQ(fgv_jogszab_enter_kerhiv(const_cast<char*>("A10T0003.TV"), const_cast<char*>("")),
            0);
  EXPECT_EQ(asked_boxes, std::vector<std::string>{kOffer});
  EXPECT_EQ(texts_open(), 1) << "accepted: the download takes over";
  ASSERT_TRUE(pump_until([&] { return server.connections() > 0; }));
}

const char kChanged[] = "A jogszabály megváltozott! Kéri az Online adatbázisból a legújabb változatot?";

// A text of database 1 that database 16 has too: the user may take the
// online version instead of the stored one.
TEST_F(OnlineOffer, ChangedLawOffersTheOnlineVersion) {
  HttpStub server([](int, int, const std::string&) {});
  setenv("WIREFETCH_SERVER", ("127.0.0.1:" + server.port_text()).c_str(), 1);
  int laws = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(laws, 0);
  int index = mt_to_handle(laws, HK_CIMMUTATO);
  ASSERT_EQ(EngineCreateCimmutWindow(xl_dbase_no2dt(1), laws, index, "test"), index);
  auto row_of = [&](const char* name) {
    for (long row = 0; row < 4; row++) {
      char text[64] = "";
      xl_cimmut_textname(laws, row, text);
      if (strcmp(text, name) == 0) return row;
    }
    return -1L;
  };
  long current = row_of("A10T0001.TV"), outdated = row_of("A10T0003.TV");
  ASSERT_GE(current, 0);
  ASSERT_GE(outdated, 0);

  struct Case {
    const char* what;
    long row;
    int answer;
    bool opens;          // a law-text window comes about now
    int database;        // whose text it shows
    int indexes_added;   // title indexes of database 16 opened for it
    bool download;
  };
  const std::vector<Case> cases = {
      {"declined: the stored text", current, 12, true, 1, 0, false},
      {"accepted, nothing newer: the copy of database 16", current, 11, true, 16, 1, false},
      {"accepted, newer online: the download takes over", outdated, 11, false, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    asked_boxes.clear();
    answer = c.answer;
    int texts = texts_open(), indexes = windows_open(HK_CIMMUTATO), lists = lists_open();
    int shown = winproc_open_row(index, c.row);
    EXPECT_EQ(asked_boxes, std::vector<std::string>{kChanged});
    EXPECT_EQ(windows_open(HK_CIMMUTATO), indexes + c.indexes_added);
    int lists_after = lists_open();
    if (c.opens) {
      ASSERT_GT(shown, 0);
      EXPECT_EQ(texts_open(), texts + 1);
      ASSERT_TRUE(IsCreated(shown)) << "the handle answered is the window shown";
      EXPECT_EQ(xl_dbase_no(handle_to_mt(shown)), c.database);
      EXPECT_EQ(lists_after, lists + 1 + c.indexes_added) << "the stored text was not left open";
      MyDestroyWindow(shown);
      xttest::settle();
    } else {
      EXPECT_LT(shown, 0);
      EXPECT_EQ(texts_open(), texts);
      EXPECT_EQ(lists_after, lists + c.indexes_added) << "the stored text is closed";
    }
    EXPECT_EQ(server.connections() > 0 ||
                  (c.download && pump_until([&] { return server.connections() > 0; })),
              c.download);
  }
  std::string request = server.requests().at(0);
  EXPECT_NE(request.find("COMMAND=VERCIM"), std::string::npos) << request;
}

// The boxes the engine and the online update show: the program's own box,
// or, for a chain that goes out to the service and fails there later,
// noted and answered.
class SearchBoxes : public AppEngineServices {
 public:
  int HMessageBox(void* owner, const char* caption, const char* text, int buttons) override {
    if (real) return AppEngineServices::HMessageBox(owner, caption, text, buttons);
    noted.push_back(text);
    return HMB_IDOK;
  }
  bool real = true;
  std::vector<std::string> noted;
};

// The settings store's lines as they were, put back when the object goes
// (the dialog writes its word history there).
class IniLinesKept {
 public:
  IniLinesKept() {
    for (int i = 0; i < inicount; i++) lines_.push_back(ini[i]);
  }
  ~IniLinesKept() {
    for (int i = 0; i < inicount; i++) io_free(ini[i]), ini[i] = nullptr;
    inicount = 0;
    for (const std::string& l : lines_) {
      ini[inicount] = (char*)io_malloc((unsigned)l.size() + 1);
      memcpy(ini[inicount++], l.c_str(), l.size() + 1);
    }
  }

 private:
  std::vector<std::string> lines_;
};

class OnlineSearchWords : public OnlineOffer {
 protected:
  void SetUp() override {
    OnlineOffer::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    memset(&retstru_dlg_keres_online, 0, sizeof retstru_dlg_keres_online);
  }
  void TearDown() override {
    OnlineOffer::TearDown();
    opciorendszer_language = 0;
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
  }
  static Widget dialog_widget(int id, bool combo) {
    DialogData_tag* d = dlg_find(DLG_ONLINESEARCH);
    for (int i = 0; d && combo && i < d->ncombos; i++)
      if (d->combos[i].id == id) return d->combos[i].text;
    for (int i = 0; d && !combo && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  static bool dialog_up() {
    Widget ok = dialog_widget(1, false);
    return ok && xttest::viewable(ok);
  }
  // A click on the dialog's button as the user makes it, handled by the
  // dialog's loop once the script's step has returned (OK opens a box
  // that runs a loop of its own).
  static void click_later(Widget w) {
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, NULL);
    XSync(XtDisplay(w), False);
    gui::PointerLock lock;
    gui::sh("xdotool mousemove --window " + std::to_string(XtWindow(w)) + " " +
            std::to_string(width / 2) + " " + std::to_string(height / 2) + " click 1");
  }

  char saved_rfn_[RESNAME_LEN] = "";
  IniLinesKept ini_kept_;
  SearchBoxes search_boxes_;
  ScopedService<XlAppServices> use_search_boxes_{xl_app_services, search_boxes_};
};

// Eleven words of ten letters: 120 characters typed, 140 once each blank is
// "%20", more than the 127 bytes of the query.
std::string eleven_words() {
  std::string w;
  for (int i = 0; i < 11; i++) w += std::string(i ? " " : "") + "szerzodesi";
  return w;
}

TEST_F(OnlineSearchWords, WordsTooLongForTheRequestAreRefusedWithAMessageAndNothingIsSent) {
  HttpStub server([](int, int, const std::string&) {});
  setenv("WIREFETCH_SERVER", ("127.0.0.1:" + server.port_text()).c_str(), 1);
  const std::string words = eleven_words();
  struct Language {
    int value;
    const char* text;
  };
  const Language languages[] = {
      {0, "Az online keresés kérése túl hosszú. Rövidítse a keresett szavakat, vagy keressen "
          "kevesebb szóra!"},
      {1, "The online search request is too long. Shorten the words, or search for fewer words!"},
      {2, "Die Anfrage der Online-Suche ist zu lang. Kürzen Sie die Suchwörter oder suchen Sie "
          "nach weniger Wörtern!"},
  };
  for (const Language& l : languages) {
    SCOPED_TRACE("language " + std::to_string(l.value));
    opciorendszer_language = l.value;
    xttest::ShownBox seen;
    bool stayed = false;
    std::string kept;
    dlgtest::Script s;
    s.when(dialog_up, "the online search dialog on the screen", [&] {
       Widget field = dialog_widget(IDC_FIND_TEXT, true);
       CBB_SetText(DLG_ONLINESEARCH, IDC_FIND_TEXT, "", nullptr);
       dlgtest::type_text_seen(field, words);
       click_later(dialog_widget(1, false));
     })
        .when([] { return xttest::shown_box().up; }, "a box after OK", [&] {
          seen = xttest::shown_box();
          xttest::press_box_button(10);
        })
        .when([] { return !xttest::shown_box().up; }, "the box gone", [&] {
          // The dialog is still there, with the words to shorten.
          stayed = dialog_up();
          kept = dlgtest::text_of(dialog_widget(IDC_FIND_TEXT, true));
          dlgtest::click(dialog_widget(2, false));
        })
        .start();
    fgv_wintrel(273, IDM_KERES_ONLINE, 0);
    xttest::settle();
    char text[512];
    EXPECT_EQ(seen.text, apptext_display(l.text, text, sizeof text));
    EXPECT_TRUE(stayed) << "OK with words too long is no Cancel: the dialog stays";
    EXPECT_EQ(kept, words);
    EXPECT_FALSE(dialog_up());
    EXPECT_STREQ(retstru_dlg_keres_online.query, "");
    EXPECT_EQ(online_running_transfers(), 0);
    EXPECT_EQ(server.connections(), 0) << "nothing reaches the service";
  }

  // Words that fit go out to the service on the same road.
  opciorendszer_language = 0;
  search_boxes_.real = false;
  dlgtest::Script s;
  s.when(dialog_up, "the online search dialog on the screen", [&] {
     Widget field = dialog_widget(IDC_FIND_TEXT, true);
     CBB_SetText(DLG_ONLINESEARCH, IDC_FIND_TEXT, "", nullptr);
     dlgtest::type_text_seen(field, "szerzodesi jog");
     dlgtest::click(dialog_widget(1, false));
   }).start();
  fgv_wintrel(273, IDM_KERES_ONLINE, 0);
  EXPECT_STREQ(retstru_dlg_keres_online.query, "szerzodesi%20jog");
  ASSERT_TRUE(pump_until([&] { return server.connections() > 0; }));
}

// The search request line for `query` on the database of `list`, from the
// line's format; the room for the encoded words is what its other parts
// leave of its 127 characters.
std::string search_line(int list, const std::string& query) {
  std::string medium = std::string(xl_dbase_onlinedate(list)).substr(0, 5);
  char db[16];
  snprintf(db, sizeof db, "%02d", xl_dbase_no(list));
  return "GET /ostrel/nph-ostrel?COMMAND=VALTSEARCH&CD=" + medium + "&DB=" + db + "&PARAMS=" +
         query + "&PRG=UNIX" + (FuncReg.dvd ? "&DVD=YES" : "") + " HTTP/1.0";
}
size_t search_room(int list) { return 127 - search_line(list, "").size(); }

// Words that take `encoded` characters once each of their `blanks` blanks
// is "%20": blanks + 1 words of letters.
std::string words_of(size_t encoded, int blanks) {
  size_t letters = encoded - 3 * (size_t)blanks;
  std::string w;
  for (int i = 0; i <= blanks; i++) {
    size_t n = letters / (blanks + 1) + ((size_t)i < letters % (blanks + 1) ? 1 : 0);
    w += std::string(i ? " " : "") + std::string(n, (char)('a' + i % 26));
  }
  return w;
}

std::string encoded(const std::string& words) {
  std::string q;
  for (char c : words) q += c == ' ' ? std::string("%20") : std::string(1, c);
  return q;
}

// While it lives, the frame hands the end of each transfer to the
// dispatcher, as the program's frame does, so that a search goes on past
// its first request; the frame's other messages go where they went.
class TransferEndsToDispatcher {
 public:
  TransferEndsToDispatcher() : saved_(FirstWin->procedure) {
    previous() = saved_;
    FirstWin->procedure = forward;
  }
  ~TransferEndsToDispatcher() { FirstWin->procedure = saved_; }

 private:
  static WndProcType& previous() {
    static WndProcType p = nullptr;
    return p;
  }
  static long forward(unsigned msg, unsigned w, unsigned long l) {
    return msg == WM_APPL_ONLINE ? fgv_wintrel(msg, w, l) : previous()(msg, w, l);
  }
  WndProcType saved_;
};

// The update of the marked rows (1015) walks its title index from its
// start to its end; its text download, cancelled with the status box's
// "Megszakítás" pressed through the X server, ends it through the
// dispatcher, and the index is let go: another copy's load is read again
// from then on.
TEST_F(OnlineOffer, MarkedRowsUpdateCancelledLetsGoOfItsTitleIndex) {
  std::mutex mu;
  std::condition_variable cv;
  bool over = false;
  std::atomic<bool> text_asked{false};
  // The title index is current; the outdated marked text's download waits
  // until the case is over.
  HttpStub server([&](int, int fd, const std::string& request) {
    if (request.find("COMMAND=VERCIM") != std::string::npos) {
      HttpStub::put(fd, xtfix::online_http("<!OKE>\r\nVER=42\r\n"));
      return;
    }
    text_asked = request.find("PARAMS=A10T0003.TV") != std::string::npos;
    std::unique_lock<std::mutex> l(mu);
    cv.wait(l, [&] { return over; });
  });
  setenv("WIREFETCH_SERVER", ("127.0.0.1:" + server.port_text()).c_str(), 1);
  TransferEndsToDispatcher ends;
  ASSERT_EQ(xl_cimmut_paraseleset(list_, 2, 1), 0);  // A10T0003.TV

  ASSERT_EQ(fgv_wintrel(273, 1015, 0), 1);
  Widget cancel = nullptr;
  ASSERT_TRUE(pump_until([&] {
    cancel = XtNameToWidget(FirstWin->w[FW_SHELL], "*onlinecancel");
    return text_asked && cancel && xttest::viewable(cancel);
  }));
  EXPECT_NE(xl_list_rec(list_)->walking, 0) << "the update walks its title index";
  const std::string click = "xdotool mousemove --window " + std::to_string(XtWindow(cancel)) +
                            " 20 10 click 1 >/dev/null 2>&1";
  ASSERT_EQ(system(click.c_str()), 0);
  ASSERT_TRUE(pump_until([] { return online_running_transfers() == 0; }));
  EXPECT_EQ(xl_list_rec(list_)->walking, 0) << "the ended update holds its title index";
  {
    std::lock_guard<std::mutex> l(mu);
    over = true;
  }
  cv.notify_all();
}

// Every length judged once: words the dialog takes go out whole in a
// request that fits, words that would not fit are refused by the dialog
// itself, which stays with them as typed, and nothing goes out.
TEST_F(OnlineSearchWords, EveryLengthThatDoesNotFitTheRequestKeepsTheDialogOpenAndSendsNothing) {
  // The local title index is current, so a search that starts asks for the
  // version and then sends its words; their request gets no answer.
  HttpStub server([](int, int fd, const std::string& request) {
    if (request.find("COMMAND=VERCIM") != std::string::npos)
      HttpStub::put(fd, xtfix::online_http("<!OKE>\r\nVER=42\r\n"));
  });
  setenv("WIREFETCH_SERVER", ("127.0.0.1:" + server.port_text()).c_str(), 1);
  TransferEndsToDispatcher ends;
  const size_t room = search_room(list_);
  ASSERT_GT(room, 12u);
  std::string five;
  for (int i = 0; i < 5; i++) five += std::string(i ? " " : "") + "szerzodesi";
  struct Case {
    const char* what;
    std::string words;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"the longest word that fits", words_of(room, 0), true},
      {"one letter more", words_of(room + 1, 0), false},
      {"the longest words that fit, three blanks", words_of(room, 3), true},
      {"one letter more, three blanks", words_of(room + 1, 3), false},
      {"as many characters typed as the room, one of them a blank", words_of(room + 2, 1), false},
      {"five ten-letter words", five, false},
      {"eleven ten-letter words", eleven_words(), false},
      {"an ampersand, which the request encodes", std::string(room - 2, 'a') + "&", false},
  };
  const std::string message =
      "Az online keresés kérése túl hosszú. Rövidítse a keresett szavakat, vagy keressen "
      "kevesebb szóra!";
  char shown_text[512];
  apptext_display(message.c_str(), shown_text, sizeof shown_text);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": '" + c.words + "'");
    const int before = server.connections();
    search_boxes_.real = !c.fits;
    search_boxes_.noted.clear();
    xttest::ShownBox seen;
    bool stayed = false;
    std::string kept;
    dlgtest::Script s;
    s.when(dialog_up, "the online search dialog on the screen", [&] {
      CBB_SetText(DLG_ONLINESEARCH, IDC_FIND_TEXT, "", nullptr);
      dlgtest::type_text_seen(dialog_widget(IDC_FIND_TEXT, true), c.words);
      click_later(dialog_widget(1, false));
    });
    if (!c.fits)
      s.when([] { return xttest::shown_box().up; }, "a box after OK", [&] {
         seen = xttest::shown_box();
         xttest::press_box_button(10);
       }).when([] { return !xttest::shown_box().up; }, "the box gone", [&] {
        stayed = dialog_up();
        if (!stayed) return;
        kept = dlgtest::text_of(dialog_widget(IDC_FIND_TEXT, true));
        dlgtest::click(dialog_widget(2, false));
      });
    s.start();
    fgv_wintrel(273, IDM_KERES_ONLINE, 0);
    xttest::settle();
    EXPECT_FALSE(dialog_up());
    if (c.fits) {
      EXPECT_EQ(std::count(search_boxes_.noted.begin(), search_boxes_.noted.end(), message), 0)
          << testing::PrintToString(search_boxes_.noted);
      EXPECT_STREQ(retstru_dlg_keres_online.query, encoded(c.words).c_str());
      // This case's search request, once its chain has ended.
      std::string request;
      ASSERT_TRUE(pump_until([&] {
        std::vector<std::string> seen_requests = server.requests();
        for (size_t k = (size_t)before; k < seen_requests.size(); k++)
          if (seen_requests[k].find("COMMAND=VALTSEARCH") != std::string::npos)
            request = seen_requests[k];
        return !request.empty();
      })) << testing::PrintToString(server.requests());
      ASSERT_TRUE(xttest::pump_until([] { return online_running_transfers() == 0; },
                                     "the search request to end"));
      request = request.substr(0, request.find_first_of("\r\n"));
      EXPECT_EQ(request, search_line(list_, encoded(c.words))) << "the words go out whole";
      EXPECT_LE(request.size(), 127u);
    } else {
      EXPECT_EQ(seen.text, shown_text);
      EXPECT_TRUE(stayed) << "the dialog stays for shorter words";
      EXPECT_EQ(kept, c.words) << "the words as typed";
      EXPECT_STREQ(retstru_dlg_keres_online.query, "");
      EXPECT_EQ(online_running_transfers(), 0) << "nothing is sent";
      EXPECT_EQ(server.connections(), before);
    }
  }
}

}  // namespace
