// GUI tests of the notes and the database information under Xvfb, built
// from the program's own template file: a paragraph's note is saved,
// edited and deleted (an empty note deletes it), a failed write keeps the
// old notes and the dialog with the typed text, a paragraph without a
// technical number gets no dialog; the notes list shows first lines only,
// goes to a note or is cancelled, and offers no jump without notes; the
// database information shows the closing date of database 1 for database
// 11, lists neither unselected nor user-made databases (nor the group
// headings) and follows the list's selection.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/dlgbox.h"
#include "app/engwin.h"
#include "common/messages.h"
#include "common/resource.h"
#include "app/startup.h"
#include "common/szotar.h"
#include "dialogs/notesdlg.h"
#include "dialogs/rowprov.h"
#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_comment.h"
#include "engine/xl_state.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/files.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

int g_active = -1;

class Notes : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    argv_test = 0;
    io_fault_clear();
  }
  static Widget button(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  // Whether the dialog is still on the screen (an ended one stays in the
  // chain until its modal loop returns).
  static bool on_screen(int dlg) {
    for (int i = 0; i < DLG_STACK_SLOTS; i++)
      if (DialogOnList[i] == dlg) return true;
    return false;
  }
  static std::string edit(int dlg) {
    char buf[1100] = "";
    ET_GetText(dlg, 220, buf, nullptr, sizeof buf);
    return buf;
  }
  // Opens the note dialog, answers it as the step says and checks the
  // field it showed and the note stored afterwards.
  void answer(const struct NoteStep& st, struct NoteEnv& e);
  char saved_rfn_[RESNAME_LEN] = "";
};

// The first law of the link database open as the active law text; its
// current paragraph (no window to ask) counts as paragraph 1, technical
// number 0xa1.
struct NoteEnv {
  apptest::ActiveIs<ToolkitFrame> frame{g_active};
  ScopedService<AppFrame> use_frame{app_frame, frame};
  xtenv::TextEnv env{xtenv::one_db(xtfix::click_db())};
  int text = -1;
  explicit NoteEnv(int doc = 0, const std::vector<xtfix::CommentRecord>& notes = {}) {
    if (!env.ok) return;
    std::string error;
    if (!notes.empty() &&
        !xtfix::write_comments(std::string(WRITEPATH) + "comment/", notes, &error))
      return;
    text = env.open(0, doc);
    g_active = text >= 0 ? mt_to_handle(text, HK_JOGSZAB) : -1;
  }
  std::string note(long para = 1) {
    char out[XL_COMMENTLEN + 1] = "?";
    if (xl_comment_read(text, para, out) != 0) return "<unreadable>";
    return out;
  }
  std::string idx() { return xttest::file_text(std::string(WRITEPATH) + "comment/comment.idx"); }
  std::string dat() { return xttest::file_text(std::string(WRITEPATH) + "comment/comment.dat"); }
};

int run_note() { return app_run_dialog("COMMENTDLG", fgv_szoveg_megjegyzes, DLG_COMMENT); }

// One opening of the note dialog: the text typed and accepted, or the
// delete button.
struct NoteStep {
  const char* what;
  const char* typed;   // null: the delete button
  const char* shown;   // the field when the dialog opens
  const char* stored;  // the note afterwards
};

void Notes::answer(const NoteStep& st, NoteEnv& e) {
  std::string shown = "?";
  Script s;
  s.then([&] {
     shown = edit(DLG_COMMENT);
     if (st.typed) {
       ET_SetText(DLG_COMMENT, 220, st.typed, nullptr);
       click(button(DLG_COMMENT, 1));
     } else {
       click(button(DLG_COMMENT, 115));
     }
   }).start();
  EXPECT_EQ(1, run_note()) << st.what;
  EXPECT_EQ(st.shown, shown) << st.what;
  EXPECT_EQ(st.stored, e.note()) << st.what;
}

TEST_F(Notes, NoteIsSavedEditedAndDeleted) {
  NoteEnv e(0, {{1, "A10T0001.TV", 0xa3, "masik bekezdes"}});
  ASSERT_GE(e.text, 0) << e.env.error;
  const NoteStep steps[] = {
      {"new note", "Elso megjegyzes", "", "Elso megjegyzes"},
      {"edited", "Javitott megjegyzes", "Elso megjegyzes", "Javitott megjegyzes"},
      {"deleted by the button", nullptr, "Javitott megjegyzes", ""},
      {"saved again", "Ujra", "", "Ujra"},
      {"an empty note deletes", "", "Ujra", ""},
  };
  for (const NoteStep& st : steps) {
    answer(st, e);
    EXPECT_EQ("masik bekezdes", e.note(3)) << st.what;  // the other note is untouched
  }
}

// A free record left by a deleted note lies before the paragraph's own:
// the edit replaces the paragraph's note and the delete button leaves no
// record of it, so the old text does not come back.
TEST_F(Notes, EditAndDeleteAfterAFreeRecordLeaveNoOldText) {
  NoteEnv e(0, {{0xFF, "", 0, ""}, {1, "A10T0001.TV", 0xa1, "regi megjegyzes"}});
  ASSERT_GE(e.text, 0) << e.env.error;
  const NoteStep steps[] = {
      {"edited", "uj megjegyzes", "regi megjegyzes", "uj megjegyzes"},
      {"deleted by the button", nullptr, "uj megjegyzes", ""},
  };
  for (const NoteStep& st : steps) answer(st, e);
  // Only the free record stays.
  EXPECT_EQ(e.idx(), xtfix::comment_index_bytes({{0xFF, "", 0, ""}}));
}

TEST_F(Notes, CancelKeepsTheNote) {
  NoteEnv e(0, {{1, "A10T0001.TV", 0xa1, "marad"}});
  ASSERT_GE(e.text, 0) << e.env.error;
  Script s;
  s.then([&] {
     ET_SetText(DLG_COMMENT, 220, "elvetve", nullptr);
     click(button(DLG_COMMENT, 2));
   }).start();
  EXPECT_EQ(0, run_note());
  EXPECT_EQ("marad", e.note());
}

TEST_F(Notes, FailedWriteKeepsTheOldNotesAndTheDialog) {
  NoteEnv e(0, {{1, "A10T0001.TV", 0xa1, "regi"}, {1, "A10T0001.TV", 0xa3, "masik"}});
  ASSERT_GE(e.text, 0) << e.env.error;
  std::string idx = e.idx(), dat = e.dat();
  struct Case {
    const char* what;
    unsigned button;
    const char* typed;
  } cases[] = {{"save", 1, "uj szoveg"}, {"empty save", 1, ""}, {"delete", 115, "uj szoveg"}};
  for (const Case& c : cases) {
    bool open_after = false;
    std::string kept;
    Script s;
    s.then([&] {
       ET_SetText(DLG_COMMENT, 220, c.typed, nullptr);
       argv_test = 1;  // the failure notice is printed, not shown
       io_fault_set(IO_OP_WRITE | IO_OP_FLUSH, -1, ENOSPC);
       fgv_szoveg_megjegyzes(DLG_MSG_COMMAND, c.button, 0);
       io_fault_clear();
       argv_test = 0;
       open_after = on_screen(DLG_COMMENT);
       kept = edit(DLG_COMMENT);
       fgv_szoveg_megjegyzes(DLG_MSG_COMMAND, 2, 0);
     }).start();
    EXPECT_EQ(0, run_note()) << c.what;
    EXPECT_TRUE(open_after) << c.what;
    EXPECT_EQ(c.typed, kept) << c.what;
    EXPECT_EQ(idx, e.idx()) << c.what;
    EXPECT_EQ(dat, e.dat()) << c.what;
    EXPECT_EQ("regi", e.note()) << c.what;
  }
}

TEST_F(Notes, ParagraphWithoutTechnicalNumberGetsNoDialog) {
  NoteEnv e(1);  // the second law has one paragraph: paragraph 1 does not exist
  ASSERT_GE(e.text, 0) << e.env.error;
  argv_test = 1;
  EXPECT_EQ(-2, fgv_szoveg_megjegyzes(DLG_MSG_INIT, 0, 0));
  argv_test = 0;
  g_active = -1;  // no law text active
  EXPECT_EQ(-2, fgv_szoveg_megjegyzes(DLG_MSG_INIT, 0, 0));
}

TEST_F(Notes, NotesListShowsFirstLinesAndGoesToTheChosenNote) {
  NoteEnv e(0, {{1, "A10T0001.TV", 0xa3, "Elso sor\r\nmasodik sor"},
                {0xFF, "", 0, "szabad rekord"},
                {1, "A10T0001.TV", 0xa5, "Kep bekezdese"}});
  ASSERT_GE(e.text, 0) << e.env.error;
  // The frame's double, with the note's text the active window.
  ewtest::rec() = ewtest::Recorder();
  apptest::ActiveIs<ewtest::FakeFrame> fake{g_active};
  ScopedService<AppFrame> use_fake(app_frame, fake);
  struct Case {
    const char* what;
    int row;
    bool go;
    int result;
  } cases[] = {{"cancel", 1, false, 2}, {"go to the second", 1, true, 1}};
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    bool enabled = false;
    Script s;
    s.then([&] {
       for (int i = 0; i < LB_GetCount(DLG_COMMENT, 200); i++) {
         char buf[200] = "";
         LB_GetItemData(DLG_COMMENT, 200, i, buf, sizeof buf);
         rows.push_back(buf);
       }
       enabled = XtIsSensitive(button(DLG_COMMENT, 1));
       LB_SetSelIndex(DLG_COMMENT, 200, c.row);
       click(button(DLG_COMMENT, c.go ? 1 : 2));
     }).start();
    EXPECT_EQ(c.result, app_run_dialog("ALLCOMMENT", fgv_szoveg_allmegjegyzes, DLG_COMMENT))
        << c.what;
    EXPECT_EQ((std::vector<std::string>{"Elso sor", "Kep bekezdese"}), rows) << c.what;
    EXPECT_TRUE(enabled);
  }
  // The jump opened the text in a window of its own.
  ASSERT_EQ(1u, ewtest::rec().created.size());
  EXPECT_EQ(std::string("ottluk"), engwin_tag(ewtest::rec().created[0]));
  ewtest::fake_destroy_all();
}

TEST_F(Notes, NotesListWithoutNotesOffersNoJump) {
  NoteEnv e(0);
  ASSERT_GE(e.text, 0) << e.env.error;
  int rows = -1;
  bool enabled = true;
  Script s;
  s.then([&] {
     rows = LB_GetCount(DLG_COMMENT, 200);
     enabled = XtIsSensitive(button(DLG_COMMENT, 1));
     fgv_szoveg_allmegjegyzes(DLG_MSG_COMMAND, 200, (unsigned long)DLG_N_DBLCLK << 16);
     fgv_szoveg_allmegjegyzes(DLG_MSG_COMMAND, 2, 0);
   }).start();
  EXPECT_EQ(2, app_run_dialog("ALLCOMMENT", fgv_szoveg_allmegjegyzes, DLG_COMMENT));
  EXPECT_EQ(0, rows);
  EXPECT_FALSE(enabled);
}

TEST_F(Notes, DatabaseInformationShowsDatesAndTexts) {
  xtfix::Installation inst;
  xtfix::Database eleven = xtfix::click_db(11);
  eleven.name = "Tizenegyes";
  eleven.date_text = "2011. május 5.";
  xtfix::Database one = xtfix::click_db(1);
  one.name = "Egyes";
  one.date_text = "2010. december 1.";
  xtfix::Database hidden = xtfix::click_db(3);
  hidden.name = "Rejtett";
  hidden.select = false;
  xtfix::Database own = xtfix::click_db(85);  // a user-made database: not listed
  own.name = "Sajat";
  inst.databases = {eleven, one, hidden, own};
  xtenv::TextEnv env(inst);
  ASSERT_TRUE(env.ok) << env.error;
  for (const auto& db : env.w.databases) {
    char name[32];
    snprintf(name, sizeof name, "%.2dinfo.dat", db.number);
    xttest::write_file(db.dir + name, "Leiras " + std::to_string(db.number));
  }
  char date1[32] = "";
  xl_dbase_date(xl_dbase_no2dt(1), date1);
  std::vector<std::string> rows, dates, texts;
  auto look = [&] {
    char buf[200] = "";
    ST_GetText(DLG_DBINFO, 902, buf, sizeof buf);
    dates.push_back(buf);
    texts.push_back(edit(DLG_DBINFO));
  };
  Script s;
  s.then([&] {
     for (int i = 0; i < LB_GetCount(DLG_DBINFO, 200); i++) {
       char buf[200] = "";
       LB_GetItemData(DLG_DBINFO, 200, i, buf, sizeof buf);
       rows.push_back(buf);
     }
     look();
     LB_SetSelIndex(DLG_DBINFO, 200, 1);
     fgv_sugo_adatbazis(DLG_MSG_COMMAND, 200, (unsigned long)DLG_N_SELCHANGE << 16);
     look();
     click(button(DLG_DBINFO, 2));
   }).start();
  EXPECT_EQ(1, app_run_dialog("ADATBAZISINFO", fgv_sugo_adatbazis, DLG_DBINFO));
  EXPECT_EQ((std::vector<std::string>{"Tizenegyes", "Egyes"}), rows);
  ASSERT_EQ(2u, dates.size());
  std::string expected = std::string("Lez") + "\xA0" + "r" + "\xA0" + "s d" + "\xA0" + "tuma: " + date1;
  EXPECT_EQ(expected, dates[0]);  // database 11 shows the date of database 1
  EXPECT_EQ(expected, dates[1]);
  EXPECT_EQ("Leiras 11", texts[0]);
  EXPECT_EQ("Leiras 1", texts[1]);
  EXPECT_EQ(-1, dtlist[0]);  // the rows began with a group heading
  EXPECT_EQ(11, dbnums[0]);
  EXPECT_EQ(1, dbnums[1]);
}

}  // namespace
}  // namespace dlgtest
