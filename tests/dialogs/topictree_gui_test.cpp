// GUI tests of the topic tree dialogs built from the program's own template
// file under Xvfb, with the tree file in a private temporary directory and
// rows chosen in list 7000: the load dialog shows the tree and
// enables OK for topics only and hands back the topic's path and combine
// mode; the save dialog makes folders and topics, exports the current title
// index into the chosen topic (asking before it overwrites one), rewrites
// the tree file also without a selection, and Cancel keeps the file as it
// was; the delete dialog asks, removes the node and keeps its export file;
// a tree file that cannot be read is never replaced.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "tests/support/box_function.h"
#include "tests/support/gui_wait.h"
#include "tests/support/dialog_app_double.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "common/resource.h"
#include "dialogs/topicdlg.h"
#include "dialogs/topictreedlg.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_fileset.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/support/files.h"
#include "tests/support/kill_steps.h"
#include "tests/support/lock_holder.h"
#include "tests/support/open_env.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

int g_active = -1;
int fake_active() { return g_active; }

std::vector<std::string>& boxes() {
  static std::vector<std::string> b;
  return b;
}
std::vector<int> g_answers;  // answers in turn; Yes (11) when none is left
int record_box(const char*, const char* text, int) {
  boxes().push_back(text);
  if (g_answers.empty()) return 11;
  int a = g_answers.front();
  g_answers.erase(g_answers.begin());
  return a;
}

class TmpServices : public XlHeadlessServices {
 public:
  std::string dir;
  std::vector<std::string> texts;  // of the engine's boxes
  const char* gettmpdir() override { return dir.c_str(); }
  int HMessageBox(void* owner, const char* caption, const char* text, int buttons) override {
    texts.push_back(text ? text : "");
    return XlHeadlessServices::HMessageBox(owner, caption, text, buttons);
  }
};

Widget button(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  return nullptr;
}
Widget tree_list(int dlg) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nlists; i++)
    if (d->lists[i].id == IDC_TOPICTREE_LIST) return d->lists[i].w;
  return nullptr;
}
bool enabled(int dlg, int id) {
  Widget w = button(dlg, id);
  if (!w) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nchecks; i++)
      if (d->checks[i].id == id) w = d->checks[i].w;
  }
  return w && XtIsSensitive(w);
}
// Time between the steps of a script.
const int kStep = 400;

// Waits until the last script's time-outs have passed: its watchdog would
// end the next dialog.
void settle() { xttest::run_timeouts_for(3500); }

// The user chooses row `row` of the tree: the list selects it and calls its
// selection callback as a click does (a click's callback can come late on
// a busy display, which made a pointer-driven test flaky).
void choose_row(int dlg, int row) {
  Widget l = tree_list(dlg);
  ASSERT_NE(nullptr, l);
  XmListSetPos(l, row + 1);
  XmListSelectPos(l, row + 1, True);
  xttest::settle();
}
std::vector<std::string> rows(int dlg) {
  std::vector<std::string> out;
  char buf[300];
  for (int i = 0; LB_GetItemData(dlg, IDC_TOPICTREE_LIST, i, buf, sizeof buf) >= 0; i++)
    out.push_back(buf);
  return out;
}
std::string cwi(const char* utf8) {
  char out[256];
  return apptext_cwi(utf8, out, sizeof out);
}

const char* const kTree =
    "0 FEJLEC # A\r\n"
    "0.0 TVK b.tvk # @l150~B\r\n"
    "0 FEJLEC # C\r\n";

class TopicTreeDialogs : public DialogGui {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(dir_.ok());
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    services_.dir = dir_.path() + "/";
    use_services_.emplace(xl_app_services, services_);
    app_.active_fn = fake_active;
    box_ = std::make_unique<xttest::DialogBoxFunction>(record_box);
    boxes().clear();
    g_answers.clear();
    g_active = -1;
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
    box_.reset();
    use_services_.reset();
  }
  std::string tmp(const std::string& name) const { return dir_.path() + "/" + name; }
  std::string tree_file() const { return xttest::file_text(tmp("szukites.mn1")); }
  void write_tree(const std::string& text) {
    ASSERT_TRUE(xttest::write_file(tmp("szukites.mn1"), text));
  }

  xttest::TempDir dir_{"topictree_gui_"};
  TmpServices services_;
  char saved_[RESNAME_LEN] = "";
  ScriptedDialogApp app_;
  std::unique_ptr<xttest::DialogBoxFunction> box_;
};

TEST_F(TopicTreeDialogs, LoadShowsTheTreeAndHandsBackTheChosenTopic) {
  write_tree(kTree);
  retstru_dlg_cimmutato_topicimport = {};
  std::vector<std::string> shown;
  bool ok_at_start = true, ok_on_topic = false, ok_on_folder = true;
  int mode_row = -1;
  Script s(kStep);
  s.then([&] {
     shown = rows(DLG_TOPICLOADEX);
     ok_at_start = enabled(DLG_TOPICLOADEX, 1);
     choose_row(DLG_TOPICLOADEX, 1);
   })
      .then([&] {
        ok_on_topic = enabled(DLG_TOPICLOADEX, 1);
        choose_row(DLG_TOPICLOADEX, 2);
      })
      .then([&] {
        ok_on_folder = enabled(DLG_TOPICLOADEX, 1);
        choose_row(DLG_TOPICLOADEX, 1);
      })
      .then([&] {
        CBB_SetSelIndex(DLG_TOPICLOADEX, 230, 3);
        mode_row = CBB_GetSelIndex(DLG_TOPICLOADEX, 230);
      })
      .then([] { click(button(DLG_TOPICLOADEX, 1)); })
      .start();
  EXPECT_EQ(1, app_run_dialog("LOADSZUKITDLGEX", fgv_cimmutato_topicloadex, DLG_TOPICLOADEX));
  settle();
  EXPECT_EQ((std::vector<std::string>{"+ A", "    - B", "+ C"}), shown);
  EXPECT_FALSE(ok_at_start);
  EXPECT_TRUE(ok_on_topic);
  EXPECT_FALSE(ok_on_folder);
  EXPECT_EQ(3, mode_row);
  EXPECT_EQ(tmp("b.tvk"), retstru_dlg_cimmutato_topicimport.path);
  EXPECT_EQ(5, retstru_dlg_cimmutato_topicimport.mode);  // saved but not current
  EXPECT_EQ(nullptr, topictreedlg_tree(DLG_TOPICLOADEX));  // the tree is gone
  EXPECT_EQ(kTree, tree_file());                          // loading writes nothing
}

TEST_F(TopicTreeDialogs, LoadOfATopicWithoutAUsableFileNamesNoPath) {
  struct Case {
    const char* what;
    const char* tree;
  } cases[] = {
      {"no file name", "0 TVK  # X\r\n"},
      {"a name outside the temporary directory", "0 TVK ../x.tvk # X\r\n"},
      {"a full path", "0 TVK /etc/passwd # X\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_tree(c.tree);
    snprintf(retstru_dlg_cimmutato_topicimport.path, 8, "stale");
    Script s(kStep);
    s.then([] { choose_row(DLG_TOPICLOADEX, 0); })
        .then([] { click(button(DLG_TOPICLOADEX, 1)); })
        .start();
    EXPECT_EQ(1, app_run_dialog("LOADSZUKITDLGEX", fgv_cimmutato_topicloadex, DLG_TOPICLOADEX));
    settle();
    EXPECT_STREQ("", retstru_dlg_cimmutato_topicimport.path);
  }
}

TEST_F(TopicTreeDialogs, LoadWithoutTreeFileShowsNothingAndCancels) {
  std::vector<std::string> shown{"x"};
  Script s(kStep);
  s.then([&] {
     shown = rows(DLG_TOPICLOADEX);
     fgv_cimmutato_topicloadex(DLG_MSG_COMMAND, 1, 0);  // OK with nothing chosen: stays
   })
      .then([] { click(button(DLG_TOPICLOADEX, 2)); })
      .start();
  EXPECT_EQ(0, app_run_dialog("LOADSZUKITDLGEX", fgv_cimmutato_topicloadex, DLG_TOPICLOADEX));
  settle();
  EXPECT_TRUE(shown.empty());
  struct stat st;
  EXPECT_NE(0, stat(tmp("szukites.mn1").c_str(), &st));
}

struct Titles {
  xtopen::Installed in{make()};
  int list = -1;
  static xtfix::Installation make() {
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(6));
    return i;
  }
  bool open() {
    if (!in.ok() || in.start() != 0) return false;
    list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    return list >= 0;
  }
};

TEST_F(TopicTreeDialogs, SaveMakesATopicInAFolderAndExportsTheIndex) {
  Titles t;
  ASSERT_TRUE(t.open()) << t.in.error();
  g_active = mt_to_handle(t.list, HK_CIMMUTATO);
  ASSERT_EQ(0, xl_cimmut_paraseleset(t.list, 1, 1));
  ASSERT_EQ(0, xl_cimmut_paraseleset(t.list, 3, 1));
  retstru_dlg_cimmutato_topicexport = {};
  retstru_dlg_cimmutato_topicexport.selectedonly = 1;
  write_tree("0 FEJLEC # A\r\n0 FEJLEC # C\r\n");
  struct State {
    bool ok, del, folder, topic;
  };
  std::vector<State> states;
  auto note = [&] {
    const int d = DLG_TOPICSAVEEX;
    states.push_back({enabled(d, 1), enabled(d, 222), enabled(d, 221), enabled(d, 223)});
  };
  std::vector<std::string> shown;
  Script s(kStep);
  s.then([&] {
     note();                          // nothing chosen
     choose_row(DLG_TOPICSAVEEX, 0);   // folder A
     note();
   })
      .then([] { click(button(DLG_TOPICSAVEEX, 223)); })  // new topic in A
      .then([&] {
        note();
        shown = rows(DLG_TOPICSAVEEX);
      })
      .then([] { click(button(DLG_TOPICSAVEEX, 1)); })
      .start();
  EXPECT_EQ(1, app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX));
  settle();
  ASSERT_EQ(3u, states.size());
  EXPECT_FALSE(states[0].ok);
  EXPECT_FALSE(states[0].del);
  EXPECT_TRUE(states[0].topic);
  EXPECT_FALSE(states[1].ok);  // a folder
  EXPECT_TRUE(states[1].del && states[1].folder && states[1].topic);
  EXPECT_TRUE(states[2].ok);  // the new topic, chosen
  EXPECT_FALSE(states[2].del || states[2].folder || states[2].topic);
  const std::string title = cwi("Új szukítés");
  EXPECT_EQ((std::vector<std::string>{"+ A", "    - " + title, "+ C"}), shown);
  EXPECT_TRUE(boxes().empty());  // a new topic's file is empty: no question

  // The tree file names the new topic's file; that file is the export of
  // the selected titles under the topic's name.
  std::string text = tree_file();
  size_t at = text.find("0.0 TVK ");
  ASSERT_NE(std::string::npos, at) << text;
  size_t end = text.find(" # ", at);
  std::string file = text.substr(at + 8, end - at - 8);
  EXPECT_EQ("0 FEJLEC # A\r\n0.0 TVK " + file + " # @l150~" + title + "\r\n0 FEJLEC # C\r\n", text);
  std::string exported = xttest::file_text(tmp(file));
  EXPECT_EQ(0u, exported.find("# topic=1\r\n# 1\r\n# " + title + "\r\n")) << exported;
  EXPECT_NE(std::string::npos, exported.find("A10T0002"));
  EXPECT_NE(std::string::npos, exported.find("A10T0004"));
  EXPECT_EQ(std::string::npos, exported.find("A10T0001"));

  // Loaded back through the dialog's answer, it holds the two titles.
  int list = xl_cimmut_import(const_cast<char*>(tmp(file).c_str()), 1);
  ASSERT_GE(list, 0);
  EXPECT_EQ(2, xl_cimmut_paracount(list));
  xl_cimmut_close(list);
}

TEST_F(TopicTreeDialogs, SaveAsksBeforeOverwritingAndCancelKeepsTheFile) {
  Titles t;
  ASSERT_TRUE(t.open()) << t.in.error();
  g_active = mt_to_handle(t.list, HK_CIMMUTATO);
  retstru_dlg_cimmutato_topicexport = {};
  write_tree(kTree);
  ASSERT_TRUE(xttest::write_file(tmp("b.tvk"), "# topic=01\r\n# 01\r\n# B\r\nA10T0001\r\n"));
  // No keeps the dialog open; then a new folder and Cancel: nothing changes,
  // and the empty file of a topic made meanwhile goes again.
  g_answers = {12};
  bool open_after_no = false;
  Script s(kStep);
  s.then([] { choose_row(DLG_TOPICSAVEEX, 1); })
      .then([] { click(button(DLG_TOPICSAVEEX, 1)); })
      .then([&] {
        open_after_no = IsDlgCreated(DLG_TOPICSAVEEX);
        choose_row(DLG_TOPICSAVEEX, 2);  // folder C
      })
      .then([] { click(button(DLG_TOPICSAVEEX, 223)); })
      .then([] { click(button(DLG_TOPICSAVEEX, 2)); })
      .start();
  EXPECT_EQ(0, app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX));
  settle();
  EXPECT_TRUE(open_after_no);
  ASSERT_EQ(1u, boxes().size());
  EXPECT_EQ("A kiválasztott szűkítést felülírjuk?", boxes()[0]);
  EXPECT_EQ(kTree, tree_file());
  EXPECT_EQ("# topic=01\r\n# 01\r\n# B\r\nA10T0001\r\n", xttest::file_text(tmp("b.tvk")));
  std::vector<std::string> files = xttest::list_dir(dir_.path());
  EXPECT_EQ(2u, files.size()) << "a new topic's file was left behind";

  // When the topic is overwritten and whether it is asked first: with box
  // 240 set the file is imported as the check, and a topic of the same
  // database, or a file that does not import, is overwritten unasked.
  struct Case {
    const char* what;
    std::string content;
    int check;
    bool asked;
  } cases[] = {
      {"existing topic", "# topic=1\r\n# 1\r\n# B\r\nA10T0001.TV\r\n", 0, true},
      {"existing topic, checked by import", "# topic=1\r\n# 1\r\n# B\r\nA10T0001.TV\r\n", 1,
       false},
      {"a file that does not import", "rubbish\r\n", 1, false},
      {"an empty file", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(xttest::write_file(tmp("b.tvk"), c.content));
    boxes().clear();
    Script y(kStep);
    y.then([] { choose_row(DLG_TOPICSAVEEX, 1); })
        .then([&] {
          CB_SetCheck(DLG_TOPICSAVEEX, 240, c.check);
          click(button(DLG_TOPICSAVEEX, 1));
        })
        .start();
    EXPECT_EQ(1, app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX));
    settle();
    EXPECT_EQ(c.asked ? 1u : 0u, boxes().size());
    std::string exported = xttest::file_text(tmp("b.tvk"));
    EXPECT_NE(std::string::npos, exported.find("A10T0006")) << exported;  // the whole index
    EXPECT_EQ(kTree, tree_file());
  }
}

TEST_F(TopicTreeDialogs, SaveWithoutSelectionKeepsNewFoldersAndExportsNothing) {
  write_tree(kTree);
  // The new folder is chosen, which disables OK: the command OK sends is
  // given to the procedure with nothing chosen.
  Script s(kStep);
  s.then([] { click(button(DLG_TOPICSAVEEX, 221)); })  // at the top
      .then([] {
        LB_SetSelIndex(DLG_TOPICSAVEEX, IDC_TOPICTREE_LIST, -1);
        fgv_cimmutato_topicsaveex(DLG_MSG_COMMAND, 1, 0);
      })
      .start();
  EXPECT_EQ(1, app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX));
  settle();
  EXPECT_EQ(std::string(kTree) + "0 FEJLEC # Mappa\r\n", tree_file());
  EXPECT_EQ(1u, xttest::list_dir(dir_.path()).size());  // nothing exported
}

TEST_F(TopicTreeDialogs, EmptyTreeOffersFoldersOnly) {
  bool topic = true, folder = false;
  int count = -1;
  Script s(kStep);
  s.then([&] {
     topic = enabled(DLG_TOPICSAVEEX, 223);
     folder = enabled(DLG_TOPICSAVEEX, 221);
   })
      .then([] { click(button(DLG_TOPICSAVEEX, 221)); })
      .then([&] {
        count = (int)rows(DLG_TOPICSAVEEX).size();
        click(button(DLG_TOPICSAVEEX, 2));
      })
      .start();
  EXPECT_EQ(0, app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX));
  settle();
  EXPECT_FALSE(topic);
  EXPECT_TRUE(folder);
  EXPECT_EQ(1, count);
  struct stat st;
  EXPECT_NE(0, stat(tmp("szukites.mn1").c_str(), &st));  // Cancel wrote nothing
}

TEST_F(TopicTreeDialogs, DeleteAsksRemovesTheNodeAndKeepsItsFile) {
  write_tree(kTree);
  ASSERT_TRUE(xttest::write_file(tmp("b.tvk"), "# topic=01\r\n"));
  g_answers = {12, 11};
  bool open_after_no = false;
  Script s(kStep);
  s.then([] { choose_row(DLG_TOPICDELETEEX, 1); })
      .then([] { click(button(DLG_TOPICDELETEEX, 1)); })
      .then([&] { open_after_no = IsDlgCreated(DLG_TOPICDELETEEX); })
      .then([] { click(button(DLG_TOPICDELETEEX, 1)); })
      .start();
  EXPECT_EQ(1, app_run_dialog("DELETESZUKITDLGEX", fgv_cimmutato_topicdeleteex,
                              DLG_TOPICDELETEEX));
  settle();
  EXPECT_TRUE(open_after_no);
  ASSERT_EQ(2u, boxes().size());
  EXPECT_EQ("Valóban töröljük ezt a szűkítést?", boxes()[1]);
  EXPECT_EQ("0 FEJLEC # A\r\n0 FEJLEC # C\r\n", tree_file());
  EXPECT_EQ("# topic=01\r\n", xttest::file_text(tmp("b.tvk")));

  // A folder goes with what it holds.
  write_tree(kTree);
  boxes().clear();
  Script f(kStep);
  f.then([] { choose_row(DLG_TOPICDELETEEX, 0); })
      .then([] { click(button(DLG_TOPICDELETEEX, 1)); })
      .start();
  EXPECT_EQ(1, app_run_dialog("DELETESZUKITDLGEX", fgv_cimmutato_topicdeleteex,
                              DLG_TOPICDELETEEX));
  settle();
  EXPECT_EQ("0 FEJLEC # C\r\n", tree_file());
}

TEST_F(TopicTreeDialogs, AnUnreadableTreeFileIsNotReplaced) {
  // A directory where the file should be cannot be read as one.
  ASSERT_EQ(0, mkdir(tmp("szukites.mn1").c_str(), 0700));
  Script s(kStep);
  s.then([] { click(button(DLG_TOPICSAVEEX, 221)); })
      .then([] { fgv_cimmutato_topicsaveex(DLG_MSG_COMMAND, 1, 0); })
      .start();
  EXPECT_EQ(1, app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX));
  settle();
  struct stat st;
  ASSERT_EQ(0, stat(tmp("szukites.mn1").c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The user removes folder C, chooses topic B and saves, overwriting B's
// export: the tree file and B's file change together. The access() call
// marks where the save begins for the kill test.
int save_into_b() {
  Script s(kStep);
  s.then([] { choose_row(DLG_TOPICSAVEEX, 2); })
      .then([] { click(button(DLG_TOPICSAVEEX, 222)); })
      .then([] { choose_row(DLG_TOPICSAVEEX, 1); })
      .then([] {
        access("xt-topic-save-begins", F_OK);
        click(button(DLG_TOPICSAVEEX, 1));
      })
      .start();
  int rc = app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX);
  settle();
  return rc;
}

// The selection the save exports: titles 2 and 4 of the installation's
// title index.
int select_two(int list) {
  retstru_dlg_cimmutato_topicexport = {};
  retstru_dlg_cimmutato_topicexport.selectedonly = 1;
  g_active = mt_to_handle(list, HK_CIMMUTATO);
  return xl_cimmut_paraseleset(list, 1, 1) == 0 && xl_cimmut_paraseleset(list, 3, 1) == 0 ? 0 : -1;
}

const char* const kOldB = "# topic=01\r\n# 01\r\n# B\r\nA10T0001\r\n";

// A second copy of the program on the installation XT_TREE_ROOT (write and
// temporary directory XT_TREE_WORK) saves the tree as save_into_b does,
// then ends; run by the kill test below.
TEST_F(TopicTreeDialogs, DISABLED_SaveInAnotherCopy) {
  const char* root = getenv("XT_TREE_ROOT");
  if (!root) GTEST_SKIP() << "run by KillAtEveryStepOfASave only";
  std::string prog = root, work = getenv("XT_TREE_WORK");
  rmdir(dir_.path().c_str());  // this copy ends without removing it
  services_.dir = work;
  xl_constructor();
  if (xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(prog.c_str()),
                   const_cast<char*>(work.c_str()), 0) != 0)
    _exit(2);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  if (list < 0 || select_two(list) != 0) _exit(2);
  _exit(save_into_b() == 1 ? 0 : 3);
}

// Another copy holds the write directory's lock for longer than a save
// waits: the tree and the topic's export are saved all the same, and the
// user is told that another copy's changes may be lost.
TEST_F(TopicTreeDialogs, SaveWhileAnotherCopyHoldsTheLockIsMadeAndTheUserIsTold) {
  Titles t;
  ASSERT_TRUE(t.open()) << t.in.error();
  ASSERT_EQ(0, select_two(t.list));
  write_tree(kTree);
  ASSERT_TRUE(xttest::write_file(tmp("b.tvk"), kOldB));
  // As save_into_b, the lock taken by the other copy once the dialog has
  // read the tree.
  std::optional<xttest::DirectoryLockHolder> other;
  Script s(kStep);
  s.then([] { choose_row(DLG_TOPICSAVEEX, 2); })
      .then([] { click(button(DLG_TOPICSAVEEX, 222)); })
      .then([] { choose_row(DLG_TOPICSAVEEX, 1); })
      .then([&] {
        other.emplace(dir_.path());
        click(button(DLG_TOPICSAVEEX, 1));
      })
      .start();
  EXPECT_EQ(1, app_run_dialog("SAVESZUKITDLGEX", fgv_cimmutato_topicsaveex, DLG_TOPICSAVEEX));
  settle();
  ASSERT_TRUE(other && other->held());
  other.reset();
  EXPECT_EQ("0 FEJLEC # A\r\n0.0 TVK b.tvk # @l150~B\r\n", tree_file());
  EXPECT_NE(kOldB, xttest::file_text(tmp("b.tvk")));
  ASSERT_EQ(1u, services_.texts.size());
  EXPECT_EQ("A " + tmp("szukites.mn1") +
                " állomány nem volt zárolható: a változtatásai mentve, de a program egy másik, "
                "közben futó példányának változtatásai elveszhettek.",
            services_.texts[0]);
}

// A copy killed at every file step of a save that changes the tree file and
// a topic's export: the next start, and the dialog's own reading of the
// tree after it, find the old tree with the old topic or the new tree with
// the new topic (read back by the importer), and no journal or temporary
// file is left.
TEST_F(TopicTreeDialogs, KillAtEveryStepOfASaveLeavesTheOldOrTheNewTreeAndTopic) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  Titles t;
  ASSERT_TRUE(t.open()) << t.in.error();
  const std::string work = t.in.written().write_dir;
  services_.dir = work;
  const std::string tree = work + "szukites.mn1", topic = work + "b.tvk";
  auto prepare = [&] {
    xttest::write_file(tree, kTree);
    xttest::write_file(topic, kOldB);
  };
  // The new state, as one save in this copy leaves it.
  prepare();
  ASSERT_EQ(0, select_two(t.list));
  ASSERT_EQ(1, save_into_b());
  const std::string newtree = xttest::file_text(tree), newtopic = xttest::file_text(topic);
  ASSERT_NE(std::string(kTree), newtree);
  ASSERT_NE(std::string(kOldB), newtopic);
  auto leftovers = [&] {
    std::vector<std::string> out;
    for (const std::string& n : xttest::list_dir(work))
      if (n == "xtsave.jnl" || io_is_atomic_tempname(n.c_str())) out.push_back(n);
    return out;
  };

  setenv("XT_TREE_ROOT", t.in.written().root.c_str(), 1);
  setenv("XT_TREE_WORK", work.c_str(), 1);
  xttest::TempDir scratch;
  xttest::KillSteps kill;
  kill.child_filter = "TopicTreeDialogs.DISABLED_SaveInAnotherCopy";
  kill.marker = "xt-topic-save-begins";
  kill.scratch = scratch.slashed();
  int old_state = 0, new_state = 0, mixed = 0;
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(0, t.in.start());  // the next start
    EXPECT_TRUE(leftovers().empty()) << testing::PrintToString(leftovers());
    TopicTree read;
    {
      IoFileSetRead reading(tree.c_str(), 0);  // as the dialog does before it reads
      ASSERT_GE(topictree_read(tree.c_str(), read), 0);
    }
    std::string shown = topictree_format(read);
    std::string b = xttest::file_text(topic);
    if (shown == kTree && b == kOldB) {
      old_state++;
    } else if (shown == newtree && b == newtopic) {
      new_state++;
      int list = xl_cimmut_import(const_cast<char*>(topic.c_str()), 1);
      EXPECT_GE(list, 0);
      if (list >= 0) {
        EXPECT_EQ(2, xl_cimmut_paracount(list));
        xl_cimmut_close(list);
      }
    } else {
      mixed++;
    }
  };
  std::string error;
  int killed = kill.run(prepare, check, &error);
  unsetenv("XT_TREE_ROOT");
  unsetenv("XT_TREE_WORK");
  ASSERT_GE(killed, 0) << error;
  EXPECT_EQ(0, mixed) << "kills that left the new tree with the old topic or the other way round";
  EXPECT_GT(killed, 0);
  EXPECT_GT(old_state, 0);
  EXPECT_GT(new_state, 0);
  printf("kill -9 at %d steps of the save: %d old, %d new, %d mixed\n", killed, old_state,
         new_state, mixed);
}

}  // namespace
}  // namespace dlgtest
