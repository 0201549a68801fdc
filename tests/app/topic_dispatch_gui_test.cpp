// The topic export and import commands through the dispatcher, in process on
// the test display: with a title-index window active and one title
// selected, command 102 exports the selected title to the file the export
// dialog names (".tvk" added); command 103 imports that file into a new
// title-index window holding only that title; a file that is not there
// opens nothing. Loading a saved topic (1022, 1023) shows the narrowing
// notice that belongs to the topic's file, opens the title index first
// from a centre window and closes it again when there is nothing to load;
// the update of selected rows (1015) needs a selected row.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/appservices.h"
#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/startup.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "common/resource.h"
#include "dialogs/noticedlg.h"
#include "dialogs/topicdlg.h"
#include "engine/xl_access.h"
#include "engine/xl_centre.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/support/box_function.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/tkwin.h"
#include "views/forward.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// What the user does in the next dialog, run once one is up (polled until
// the test drops it: a refused command opens none). One poll at a time, and
// none outlives its case: a poll left behind would run a finished case's
// step in the first dialog of a later one.
std::function<void()> g_user;
XtIntervalId g_user_poll = 0;
void drop_user_step() {
  if (g_user_poll) XtRemoveTimeOut(g_user_poll);
  g_user_poll = 0;
  g_user = nullptr;
}
void user_step(XtPointer, XtIntervalId*) {
  g_user_poll = 0;
  if (!g_user) return;
  for (int i = 0; i < DLG_STACK_SLOTS; i++)
    if (DialogOnList[i] != -1) {
      std::function<void()> step = std::move(g_user);
      g_user = nullptr;
      return step();
    }
  g_user_poll = XtAppAddTimeOut(GlobalAppContext, 20, user_step, nullptr);
}
void when_dialog_shows(std::function<void()> f) {
  drop_user_step();
  g_user = std::move(f);
  g_user_poll = XtAppAddTimeOut(GlobalAppContext, 300, user_step, nullptr);
}

int record_box(const char*, const char*, int) { return 1; }

bool dialog_open(int id) {
  for (int i = 0; i < DLG_STACK_SLOTS; i++)
    if (DialogOnList[i] == id) return true;
  return false;
}

// Answers the dialogs of a command while it runs: each tick looks for the
// topic-load dialog (OK) and a notice (its text is kept, then it is closed).
// Bounded: after about 20 s any dialog still open is ended, so a fault
// cannot hang the test.
struct Answerer {
  bool load_seen = false;
  std::string notice;
  int ticks = 0;
  XtIntervalId pending = 0;
  void start() { pending = XtAppAddTimeOut(GlobalAppContext, 50, tick, this); }
  ~Answerer() {
    if (pending) XtRemoveTimeOut(pending);
  }
  static void tick(XtPointer p, XtIntervalId*) {
    Answerer* a = (Answerer*)p;
    a->pending = 0;
    if (dialog_open(DLG_NOTICE)) {
      char buf[400] = "";
      ST_GetText(DLG_NOTICE, 655, buf, sizeof buf);
      a->notice = buf[0] ? buf : "(empty)";
      DestroyDialog(DLG_NOTICE, 0);
    } else if (dialog_open(DLG_TOPICLOAD) && !a->load_seen) {
      a->load_seen = true;
      fgv_cimmutato_topicload(DLG_MSG_COMMAND, 1, 0);
    } else if (++a->ticks > 400) {
      for (int i = DLG_STACK_SLOTS - 1; i >= 0; i--)
        if (DialogOnList[i] != -1) {
          ADD_FAILURE() << "dialog " << DialogOnList[i] << " left open";
          DestroyDialog(DialogOnList[i], -99);
        }
      return;
    }
    a->pending = XtAppAddTimeOut(GlobalAppContext, 50, tick, p);
  }
};

// The windows of a kind that exist.
int count_windows(int kind) {
  int n = 0;
  for (int s = 0; s < 64; s++)
    if (app_frame->is_created(mt_to_handle(s, kind))) n++;
  return n;
}

class TopicCommands : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_topic_dispatch_gui_test");
    ASSERT_TRUE(env.ok) << env.error;
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    box_ = std::make_unique<xttest::DialogBoxFunction>(record_box);
  }
  void TearDown() override {
    drop_user_step();
    for (int h : windows) MyDestroyWindow(h);
    xttest::settle();
    if (saved_[0]) snprintf(rfn, sizeof rfn, "%s", saved_);
    box_.reset();
  }
  // A saved topic of database 1 under the write directory, holding the
  // first title only.
  void save_topic(const std::string& stem, long stamp) {
    xtfix::SavedSelection sel;
    sel.title = "Iranymutatas";
    sel.stamp = (std::uint32_t)stamp;
    sel.bytes.assign((size_t)titles_, 0);
    sel.bytes[0] = 1;
    std::string err;
    ASSERT_TRUE(xtfix::write_saved_selection(std::string(WRITEPATH) + stem, 1, sel, false, &err))
        << err;
  }
  int open_centre() {
    std::string file = env.tmp.slashed() + "01center.mn1", err;
    if (!xtfix::write_centre_file(file, {"1 FEJLEC # Jog", "1.1 CIMMUTATO 1, 01cimmut.mn1 # Jog"},
                                  &err))
      return -1;
    int dbase = env.dbase(1);
    int slot = xl_center_openfile(dbase, 1, file.c_str(), "Kozpont");
    if (slot < 0) return -1;
    int handle = mt_to_handle(slot, HK_CENTER);
    if (EngineCreateCenterWindow(dbase, slot, handle, "test") != handle) return -1;
    windows.push_back(handle);
    xttest::settle();
    return slot;
  }
  int open_index() {
    int dbase = env.dbase(1);
    int slot = xl_cimmut_open(dbase, 0);
    if (slot < 0) return -1;
    int handle = mt_to_handle(slot, HK_CIMMUTATO);
    if (EngineCreateCimmutWindow(dbase, slot, handle, "test") != handle) return -1;
    windows.push_back(handle);
    xttest::settle();
    titles_ = xl_cimmut_paracount(slot);
    return slot;
  }

  long titles_ = 0;
  xtenv::TextEnv env{xtenv::one_db(mrtest::laws())};
  std::vector<int> windows;
  char saved_[RESNAME_LEN] = "";
  std::unique_ptr<xttest::DialogBoxFunction> box_;
};

TEST_F(TopicCommands, ExportedSelectionImportsIntoANewWindow) {
  int slot = open_index();
  ASSERT_GE(slot, 0);
  ASSERT_EQ(GetActiveChild(), mt_to_handle(slot, HK_CIMMUTATO));
  long all = xl_cimmut_paracount(slot);
  ASSERT_GE(all, 2);
  ASSERT_GE(xl_cimmut_paraseleset(slot, 1, 1), 0);

  std::string base = env.tmp.slashed() + "sent", file = base + ".tvk";
  when_dialog_shows([&] {
    ET_SetText(DLG_TOPICEXPORT, 220, "Kiválasztott", nullptr);
    ET_SetText(DLG_TOPICEXPORT, 222, base.c_str(), nullptr);
    fgv_cimmutato_topicexport(DLG_MSG_COMMAND, 226, 0);  // the save button
  });
  EXPECT_EQ(fgv_wintrel(273, 102, 0), 1);
  ASSERT_TRUE(exists(file)) << file;

  size_t before = windows.size();
  when_dialog_shows([&] {
    ET_SetText(DLG_TOPICIMPORT, 222, file.c_str(), nullptr);
    fgv_cimmutato_topicimport(DLG_MSG_COMMAND, 1, 0);
  });
  EXPECT_EQ(fgv_wintrel(273, 103, 0), 1);
  xttest::settle();
  int active = GetActiveChild();
  ASSERT_NE(active, mt_to_handle(slot, HK_CIMMUTATO)) << "a new window is active";
  ASSERT_EQ(handle_to_tipus(active), HK_CIMMUTATO);
  windows.push_back(active);
  EXPECT_EQ(1, xl_cimmut_paracount(handle_to_mt(active)));
  EXPECT_EQ(before + 1, windows.size());
}

TEST_F(TopicCommands, MissingFileOpensNothing) {
  int slot = open_index();
  ASSERT_GE(slot, 0);
  std::string file = env.tmp.slashed() + "nothere.tvk";
  testing::internal::CaptureStdout();
  when_dialog_shows([&] {
    ET_SetText(DLG_TOPICIMPORT, 222, file.c_str(), nullptr);
    argv_test = 1;  // the box that follows prints instead of waiting
    fgv_cimmutato_topicimport(DLG_MSG_COMMAND, 1, 0);
  });
  EXPECT_EQ(fgv_wintrel(273, 103, 0), 1);
  argv_test = 0;
  std::string out = testing::internal::GetCapturedStdout();
  xttest::settle();
  EXPECT_EQ(GetActiveChild(), mt_to_handle(slot, HK_CIMMUTATO));
  EXPECT_NE(out.find("Kritikus hiba " + file + " file megnyit"), std::string::npos) << out;
}

TEST_F(TopicCommands, LoadedTopicShowsTheNoticeOfItsFile) {
  struct Case {
    const char* stem;
    int option;
    const char* issue;  // nullptr: no notice
  } cases[] = {
      {"00000012", 1, "2003/07."}, {"00000013", 1, "2003/05."}, {"00000026", 1, "2003/05."},
      {"00000014", 1, "2003/05."}, {"00000099", 1, nullptr},    {"00000012", 0, nullptr},
  };
  int slot = open_index();
  ASSERT_GE(slot, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stem) + " option " + std::to_string(c.option));
    save_topic(c.stem, xl_cimmutstamp);
    opciorendszer_szukitmessage = c.option;
    Answerer a;
    a.start();
    EXPECT_EQ(fgv_wintrel(273, 1022, 0), 1);
    EXPECT_TRUE(a.load_seen);
    EXPECT_EQ(1, xl_cimmut_paracount(slot)) << "the topic was loaded";
    if (c.issue)
      EXPECT_NE(std::string::npos, a.notice.find(c.issue)) << a.notice;
    else
      EXPECT_EQ("", a.notice);
    std::string s01 = std::string(WRITEPATH) + c.stem + ".s01";
    remove(s01.c_str());
  }
  opciorendszer_szukitmessage = 1;
}

// From a centre window the database's title index is opened for the topic;
// with no topic to show 1023 says so and that window goes again.
TEST_F(TopicCommands, CentreWindowOpensTheTitleIndexForTheTopic) {
  ASSERT_GE(open_centre(), 0);
  int centre = GetActiveChild();
  ASSERT_EQ(handle_to_tipus(centre), HK_CENTER);
  ASSERT_EQ(0, count_windows(HK_CIMMUTATO));

  testing::internal::CaptureStdout();
  argv_test = 1;
  EXPECT_EQ(fgv_wintrel(273, 1023, 0), 1);
  argv_test = 0;
  std::string out = testing::internal::GetCapturedStdout();
  xttest::settle();
  EXPECT_NE(out.find("Figyelem! Ehhez az adatbázishoz nincsen megjeleníthető szűkítés"),
            std::string::npos)
      << out;
  EXPECT_EQ(0, count_windows(HK_CIMMUTATO));
  EXPECT_EQ(GetActiveChild(), centre);

  // 1022 shows nothing when there is no topic, and leaves no window either.
  testing::internal::CaptureStdout();
  argv_test = 1;
  EXPECT_EQ(fgv_wintrel(273, 1022, 0), 1);
  argv_test = 0;
  out = testing::internal::GetCapturedStdout();
  xttest::settle();
  EXPECT_EQ(out.find("Figyelem"), std::string::npos) << out;
  EXPECT_EQ(0, count_windows(HK_CIMMUTATO));

  // With a saved topic the title index stays, narrowed to it.
  int probe = xl_cimmut_open(env.dbase(1), 0);
  ASSERT_GE(probe, 0);
  titles_ = xl_cimmut_paracount(probe);
  long stamp = xl_cimmutstamp;
  xl_cimmut_close(probe);
  save_topic("00000099", stamp);
  Answerer a;
  a.start();
  EXPECT_EQ(fgv_wintrel(273, 1022, 0), 1);
  xttest::settle();
  EXPECT_TRUE(a.load_seen);
  int active = GetActiveChild();
  ASSERT_EQ(handle_to_tipus(active), HK_CIMMUTATO);
  windows.push_back(active);
  EXPECT_EQ(1, xl_cimmut_paracount(handle_to_mt(active)));
  std::string s01 = std::string(WRITEPATH) + "00000099.s01";
  remove(s01.c_str());
}

TEST_F(TopicCommands, SelectedRowUpdateNeedsASelectedRow) {
  int slot = open_index();
  ASSERT_GE(slot, 0);
  // A freshly opened index counts its visible rows as selected while no
  // row is marked: that is no selection to update.
  for (long r = 0; r < titles_; r++) ASSERT_EQ(0, xl_cimmut_parasele(slot, r));
  testing::internal::CaptureStdout();
  argv_test = 1;
  EXPECT_EQ(fgv_wintrel(273, 1015, 0), 1);
  argv_test = 0;
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Figyelem Nincs kijelölt sor!"), std::string::npos) << out;
}

// The commands that work on the selected rows only (export, save as topic,
// save as topic file) refuse a freshly opened index, whose engine count of
// selected rows equals its visible rows although no row is marked; with a
// row marked, their dialog comes up.
TEST_F(TopicCommands, SelectedRowCommandsNeedAMarkedRow) {
  int slot = open_index();
  ASSERT_GE(slot, 0);
  for (long r = 0; r < titles_; r++) ASSERT_EQ(0, xl_cimmut_parasele(slot, r));
  struct Case {
    unsigned id;
    int dialog;
  } cases[] = {{102, DLG_TOPICEXPORT}, {1021, 1004}, {10211, 1053}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    for (int marked = 0; marked < 2; marked++) {
      ASSERT_GE(xl_cimmut_paraseleset(slot, 1, marked), 0);
      bool shown = false;
      when_dialog_shows([&] {
        shown = dialog_open(c.dialog);
        if (shown) DestroyDialog(c.dialog, 2);
      });
      testing::internal::CaptureStdout();
      // The refusal box prints instead of waiting; a dialog is run for real.
      argv_test = marked == 0;
      EXPECT_EQ(fgv_wintrel(273, c.id, 0), 1);
      argv_test = 0;
      std::string out = testing::internal::GetCapturedStdout();
      xttest::settle();
      bool refused = out.find("Figyelem Nincs kijel") != std::string::npos;
      EXPECT_EQ(refused, marked == 0) << out;
      EXPECT_EQ(shown, marked == 1) << "marked " << marked;
      drop_user_step();
    }
  }
  ASSERT_GE(xl_cimmut_paraseleset(slot, 1, 0), 0);
}

}  // namespace
