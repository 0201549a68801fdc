// GUI tests of the saved-topic dialogs built from the program's own
// template file under Xvfb, on a fixture title index: saving the selected
// titles as a topic and loading it into a second index gives back the
// narrowed set, a typed name of an existing topic adds to it, deleting
// removes the topic, and the export and import dialogs hand their name and
// path to the caller (an empty export path is refused with its message).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/dlgbox.h"
#include "tests/support/box_function.h"
#include "tests/support/dialog_app_double.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "common/resource.h"
#include "dialogs/topicdlg.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_topiclist.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"

namespace dlgtest {
namespace {

// Handle that the application double reports as the active window. The tests set it to the list a
// dialog shall work on; SetUp does not reset it.
int g_active = -1;
int fake_active() { return g_active; }

std::vector<std::string>& boxes() {
  static std::vector<std::string> b;
  return b;
}
// The button the recorded box reports as pressed: 11 is Yes and 12 is No in the delete question.
int g_answer = 11;
int record_box(const char*, const char* text, int) {
  boxes().push_back(text);
  return g_answer;
}

// Null when the dialog is not open or has no button with this id.
Widget button(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  return nullptr;
}
// A typed field: its text, then the change notification the edit sends.
void type(int dlg, int id, const char* text, WndProcFn proc) {
  ET_SetText(dlg, id, text, nullptr);
  // The notification code goes in the high word. The procedure reacts to it by enabling OK, as the
  // import test checks before and after typing.
  proc(DLG_MSG_COMMAND, (unsigned)id, (unsigned long)DLG_N_CHANGE << 16);
}

// Fixture for the topic dialogs: it uses the built template file, a scripted application whose
// active window is g_active, and a box function that records the text and answers with g_answer.
class TopicDialogs : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    app_.active_fn = fake_active;
    box_ = std::make_unique<xttest::DialogBoxFunction>(record_box);
    boxes().clear();
    g_answer = 11;
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
    box_.reset();
    // Closes the topics also when a failed ASSERT left the test before its own close.
    xl_topic_close();
  }
  char saved_[RESNAME_LEN] = "";
  ScriptedDialogApp app_;
  std::unique_ptr<xttest::DialogBoxFunction> box_;
};

// An installation with one database of six laws and a title index opened on it. A test checks
// open() first, since list stays -1 when the installation does not start.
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

// Title numbers (from the file names A10T00nn.TV) of the visible lines.
std::vector<int> visible(int list) {
  std::vector<int> out;
  long n = xl_cimmut_paracount(list);
  for (long v = 0; v < n; v++) {
    char name[64];
    xl_cimmut_textname(list, v, name);
    // The digits start at the fifth character and count from 1: A10T0004.TV gives 4, hence title
    // 3, the numbering paraseleset uses.
    out.push_back(atoi(name + 4) - 1);
  }
  return out;
}

// Runs the save dialog once and returns its result. The caller has to open the topics for the list
// first and close them afterwards.
int run_save(const char* name, bool add) {
  Script s;
  s.then([=] {
     // OK is off until a name is there; the notification sent by type() is what makes the click in
     // the next step possible.
     EXPECT_FALSE(XtIsSensitive(button(DLG_TOPICSAVE, 1)));
     type(DLG_TOPICSAVE, 220, name, fgv_cimmutato_topicsave);
     CB_SetCheck(DLG_TOPICSAVE, 240, add ? 1 : 0);
   })
      .then([] { click(button(DLG_TOPICSAVE, 1)); })
      .start();
  return app_run_dialog("SAVESZUKITDLG", fgv_cimmutato_topicsave, DLG_TOPICSAVE);
}

TEST_F(TopicDialogs, SaveLoadAndDeleteRoundTripANarrowedIndex) {
  Titles t;
  ASSERT_TRUE(t.open()) << t.in.error();
  g_active = mt_to_handle(t.list, HK_CIMMUTATO);
  // Titles 1 and 3 go into the first save and title 4 alone into the second, so finding all three
  // after loading proves that the second save added to the topic instead of replacing it.
  ASSERT_EQ(0, xl_cimmut_paraseleset(t.list, 1, 1));
  ASSERT_EQ(0, xl_cimmut_paraseleset(t.list, 3, 1));
  app_.save_all = 0;  // the selected titles only
  ASSERT_EQ(0, xl_topic_open(t.list, 0));
  EXPECT_EQ(1, run_save("Kedvenc", false));
  xl_topic_close();

  // A second save under the same name with "add" set extends that topic.
  ASSERT_EQ(0, xl_cimmut_clearsele(t.list, 0));
  ASSERT_EQ(0, xl_cimmut_paraseleset(t.list, 4, 1));
  // xl_topic_open gives 1 now that a topic is stored, against 0 before the first save. It is still
  // 1 after the second save, so no second topic was made.
  ASSERT_EQ(1, xl_topic_open(t.list, 0));
  EXPECT_EQ(1, run_save("Kedvenc", true));
  xl_topic_close();

  // Loaded into a second index with the first combine mode.
  int other = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(other, 0);
  // The load dialog works on the active window, so the second index has to become active before it
  // runs.
  g_active = mt_to_handle(other, HK_CIMMUTATO);
  ASSERT_EQ(1, xl_topic_open(other, 0));
  int modes = -1;
  Script s;
  s.then([&] {
     modes = 0;
     char buf[200];
     // Counts the rows of the mode combo by reading until one fails; the bound of 9 ends the loop
     // if none does.
     while (CBB_GetItemData(DLG_TOPICLOAD, 230, modes, buf, nullptr, sizeof buf) >= 0 && modes < 9)
       modes++;
     EXPECT_EQ(0, ODLB_GetSelIndex(DLG_TOPICLOAD, 200));
     click(button(DLG_TOPICLOAD, 1));
   }).start();
  EXPECT_EQ(1, app_run_dialog("LOADSZUKITDLG", fgv_cimmutato_topicload, DLG_TOPICLOAD));
  xl_topic_close();
  EXPECT_EQ(5, modes);
  EXPECT_STREQ("Kedvenc", szukitdata.title);
  EXPECT_EQ((std::vector<int>{1, 3, 4}), visible(other));

  // Deleted: asked first; No keeps it, Yes removes it.
  for (int answer : {12, 11}) {
    g_answer = answer;
    // Expecting 1 in both rounds also checks that the answer No in the first one kept the topic.
    ASSERT_EQ(1, xl_topic_open(other, 0));
    Script d;
    d.then([] { click(button(DLG_TOPICDELETE, 1)); })
        .then([] {
          // After No the dialog is still open and is cancelled here, giving 0. After Yes it has
          // already ended with 1, so there is nothing to click.
          if (IsDlgCreated(DLG_TOPICDELETE)) click(button(DLG_TOPICDELETE, 2));
        })
        .start();
    int r = app_run_dialog("DELETESZUKITDLG", fgv_cimmutato_topicdelete, DLG_TOPICDELETE);
    xl_topic_close();
    EXPECT_EQ(answer == 11 ? 1 : 0, r);
  }
  EXPECT_EQ(2u, boxes().size());
  EXPECT_EQ("Valóban töröljük ezt a szűkítést?", boxes().back());
  EXPECT_EQ(0, xl_topic_open(other, 0));
  xl_topic_close();
  xl_list_close(other);
}

TEST_F(TopicDialogs, LoadWithoutTopicsWarnsAndKeepsOkDisabled) {
  Titles t;
  ASSERT_TRUE(t.open()) << t.in.error();
  g_active = mt_to_handle(t.list, HK_CIMMUTATO);
  ASSERT_EQ(0, xl_topic_open(t.list, 0));
  bool ok = true;
  Script s;
  s.then([&] {
     ok = XtIsSensitive(button(DLG_TOPICLOAD, 1));
     // Sends the OK command past the disabled button. The dialog has to stay open, or the Cancel
     // click in the next step would find no button.
     fgv_cimmutato_topicload(DLG_MSG_COMMAND, 1, 0);  // nothing to load: stays
   })
      .then([] { click(button(DLG_TOPICLOAD, 2)); })
      .start();
  EXPECT_EQ(0, app_run_dialog("LOADSZUKITDLG", fgv_cimmutato_topicload, DLG_TOPICLOAD));
  EXPECT_FALSE(ok);
  // One box in all: the OK command sent by hand must not raise a second warning.
  ASSERT_EQ(1u, boxes().size());
  EXPECT_EQ("Ehhez az adatbázishoz nincsen megjeleníthető szűkítés", boxes()[0]);
}

TEST_F(TopicDialogs, ExportAndImportPaths) {
  struct Case {
    const char* what;
    const char* name;
    const char* path;
    // Button 1 ends the dialog for mailing and 226 for saving; sendmail tells the caller which one
    // it was.
    unsigned button;
    int result;
    int sendmail;
    bool refused;
  } cases[] = {
      {"mail", "Kedvenc", "/tmp/k.tvk", 1, 1, 1, false},
      {"save", "Kedvenc", "/tmp/k.tvk", 226, 1, 0, false},
      {"save without path", "Kedvenc", "", 226, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes().clear();
    // The record is global, so values of the previous case would otherwise still be there.
    retstru_dlg_cimmutato_topicexport = {};
    Script s;
    s.then([&] {
       type(DLG_TOPICEXPORT, 220, c.name, fgv_cimmutato_topicexport);
       type(DLG_TOPICEXPORT, 222, c.path, fgv_cimmutato_topicexport);
       click(button(DLG_TOPICEXPORT, (int)c.button));
     })
        .then([] {
          // Only the refused case gets here with the dialog open; cancelling it gives the expected
          // result 0.
          if (IsDlgCreated(DLG_TOPICEXPORT)) click(button(DLG_TOPICEXPORT, 2));
        })
        .start();
    EXPECT_EQ(c.result, app_run_dialog("EXPORTSZUKIT", fgv_cimmutato_topicexport, DLG_TOPICEXPORT));
    // Name and path are expected in the record even in the refused case, where the dialog ends by
    // Cancel.
    EXPECT_STREQ(c.name, retstru_dlg_cimmutato_topicexport.name);
    EXPECT_STREQ(c.path, retstru_dlg_cimmutato_topicexport.path);
    EXPECT_EQ(c.sendmail, retstru_dlg_cimmutato_topicexport.sendmail);
    EXPECT_EQ(c.refused ? 1u : 0u, boxes().size());
    if (c.refused) {
      EXPECT_EQ("Hibás filenév!", boxes()[0]);
    }
  }

  retstru_dlg_cimmutato_topicimport = {};
  // Both start as the opposite of what is expected, so a step that never ran makes the checks
  // fail.
  bool before = true, after = false;
  Script s;
  s.then([&] {
     before = XtIsSensitive(button(DLG_TOPICIMPORT, 1));
     type(DLG_TOPICIMPORT, 222, "/tmp/be.tvk", fgv_cimmutato_topicimport);
     after = XtIsSensitive(button(DLG_TOPICIMPORT, 1));
   })
      .then([] { click(button(DLG_TOPICIMPORT, 1)); })
      .start();
  EXPECT_EQ(1, app_run_dialog("IMPORTSZUKIT", fgv_cimmutato_topicimport, DLG_TOPICIMPORT));
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  EXPECT_STREQ("/tmp/be.tvk", retstru_dlg_cimmutato_topicimport.path);
}

}  // namespace
}  // namespace dlgtest
