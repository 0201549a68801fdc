// GUI tests of the tips and notices under Xvfb, built from the program's
// own template file (the start message is built in code): the tip of the
// day starts at a random tip, steps round to the first and stores its
// option; a tip file that is missing or empty abandons the dialog; the
// start message with show-again cleared writes the registry file back with
// no start message; the narrowing notice shows its issue and stores its
// option; the sample-document notice shows its heading and sentence in each
// language; the EU source note shows the active text's source; the notices
// that nothing opens keep to their form, the questionnaire notices start
// their questionnaire (stand-in programs) or show the failed start's box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "app/appoptions.h"
#include "common/appdirs.h"
#include "common/apptext.h"
#include "common/dlgbox.h"
#include "app/engwin.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/resource.h"
#include "common/szotar.h"
#include "app/startup.h"
#include "dialogs/noticedlg.h"
#include "engine/xl_lookup.h"
#include "tests/fixture/fixture_links.h"
#include "tests/app/app_doubles.h"
#include "tests/support/box_function.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/tempdir.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/extprog.h"

namespace dlgtest {
namespace {

class Notices : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    saved_reg_ = FuncReg;
    snprintf(saved_regfn_, sizeof saved_regfn_, "%s", funcregfn);
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    FuncReg = saved_reg_;
    snprintf(funcregfn, sizeof funcregfn, "%s", saved_regfn_);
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
  static std::string edit(int dlg, int id) {
    char buf[1100] = "";
    ET_GetText(dlg, id, buf, nullptr, sizeof buf);
    return buf;
  }
  char saved_rfn_[RESNAME_LEN] = "";
  char saved_regfn_[FUNCREG_PATH_LEN] = "";
  FuncRegStruct saved_reg_;
};

// An engine started on a small installation whose program directory holds
// the tip file "tippek.dat" with the given lines.
struct Tips {
  xtenv::TextEnv env{xtenv::one_db(xtfix::click_db())};
  explicit Tips(const std::string& content) {
    if (env.ok) xttest::write_file(env.w.root + "tippek.dat", content);
    snprintf(FuncReg.tipsfile, sizeof FuncReg.tipsfile, "tippek");
  }
};

TEST_F(Notices, TipsStartAtRandomStepRoundAndStoreTheOption) {
  Tips t("Elso tipp\r\nMasodik tipp\r\nHarmadik tipp\r\n");
  ASSERT_TRUE(t.env.ok) << t.env.error;
  const std::string all[] = {"Elso tipp", "Masodik tipp", "Harmadik tipp"};
  std::set<int> starts;
  for (int run = 0; run < 12; run++) {
    opciorendszer_tippek = 1;
    std::vector<std::string> shown;
    bool checked = false;
    Script s;
    s.then([&] {
       checked = CB_GetCheck(DLG_TIPS, 240) != 0;
       for (int i = 0; i < 4; i++) {
         std::string e = edit(DLG_TIPS, 220);
         shown.push_back(e.substr(0, e.find_first_of("\r\n")));
         fgv_sugo_tippek(DLG_MSG_COMMAND, 101, 0);
       }
       CB_SetCheck(DLG_TIPS, 240, 0);
       if (run == 0) click(button(DLG_TIPS, 1));
       else fgv_sugo_tippek(DLG_MSG_COMMAND, 2, 0);
     }).start();
    EXPECT_EQ(0, app_run_dialog("TIPDLG", fgv_sugo_tippek, DLG_TIPS));
    EXPECT_TRUE(checked);
    EXPECT_EQ(0, opciorendszer_tippek);
    ASSERT_EQ(4u, shown.size());
    int first = -1;
    for (int i = 0; i < 3; i++)
      if (shown[0] == all[i]) first = i;
    ASSERT_GE(first, 0) << shown[0];
    starts.insert(first);
    for (int i = 1; i < 4; i++) EXPECT_EQ(all[(first + i) % 3], shown[i]) << i;
  }
  EXPECT_GT(starts.size(), 1u);  // successive openings start independently
}

TEST_F(Notices, EuTipsStoreTheirOwnOption) {
  Tips t("Unios tipp\r\n");
  ASSERT_TRUE(t.env.ok) << t.env.error;
  opciorendszer_eutippek = 0;
  opciorendszer_tippek = 0;
  bool checked = true;
  Script s;
  s.then([&] {
     checked = CB_GetCheck(DLG_TIPS, 240) != 0;
     fgv_sugo_eutippek(DLG_MSG_COMMAND, 101, 0);  // one tip: the same again
     CB_SetCheck(DLG_TIPS, 240, 1);
     fgv_sugo_eutippek(DLG_MSG_COMMAND, 1, 0);
   }).start();
  EXPECT_EQ(0, app_run_dialog("EUTIPDLG", fgv_sugo_eutippek, DLG_TIPS));
  EXPECT_FALSE(checked);
  EXPECT_EQ(1, opciorendszer_eutippek);
  EXPECT_EQ(0, opciorendszer_tippek);
}

TEST_F(Notices, MissingOrEmptyTipFileAbandonsTheDialog) {
  struct Case {
    const char* what;
    const char* content;  // null: no file
  } cases[] = {{"missing", nullptr}, {"no tips", "# csak megjegyzes\r\n\r\n"}};
  for (const Case& c : cases) {
    xtenv::TextEnv env{xtenv::one_db(xtfix::click_db())};
    ASSERT_TRUE(env.ok) << env.error;
    if (c.content) xttest::write_file(env.w.root + "tippek.dat", c.content);
    snprintf(FuncReg.tipsfile, sizeof FuncReg.tipsfile, "tippek");
    argv_test = 1;  // the result check's box is printed, not shown
    EXPECT_EQ(-2, fgv_sugo_tippek(DLG_MSG_INIT, 0, 0)) << c.what;
    argv_test = 0;
  }
}

TEST_F(Notices, StartMessageClearedShowAgainWritesTheRegistry) {
  xttest::TempDir dir;
  std::string file = dir.path() + "/xtavorin.rg";
  struct Case {
    bool keep;
    int flags_after;
  } cases[] = {{true, 0x1111}, {false, 0}};
  for (const Case& c : cases) {
    memset(&FuncReg, 0, sizeof FuncReg);
    FuncReg.startmsgflags = 0x1111;
    snprintf(FuncReg.startmsg, sizeof FuncReg.startmsg, "Kedves Felhasznalo!");
    snprintf(funcregfn, sizeof funcregfn, "%s", file.c_str());
    ASSERT_EQ(0, funcreg_write(file.c_str(), &FuncReg));
    std::string text;
    bool checked = false, order = false, web = false;
    Script s;
    s.then([&] {
       char buf[200] = "";
       ST_GetText(DLG_NOTICE, 603, buf, sizeof buf);
       text = buf;
       checked = CB_GetCheck(DLG_NOTICE, 602) != 0;
       order = button(DLG_NOTICE, 600) != nullptr;
       web = button(DLG_NOTICE, 607) != nullptr;
       CB_SetCheck(DLG_NOTICE, 602, c.keep ? 1 : 0);
       click(button(DLG_NOTICE, 601));
     }).start();
    EXPECT_EQ(1, dynamicstartmessage());
    EXPECT_EQ("Kedves Felhasznalo!", text);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(order);
    EXPECT_TRUE(web);
    FuncRegStruct disk;
    ASSERT_GT(funcreg_read(file.c_str(), &disk), 0);
    EXPECT_EQ(c.flags_after, (int)disk.startmsgflags) << c.keep;
  }
}

TEST_F(Notices, StartMessageButtonsFollowTheFlags) {
  memset(&FuncReg, 0, sizeof FuncReg);
  FuncReg.startmsgflags = 0x11;  // dialog with "Tovább" only
  bool order = true, web = true;
  Script s;
  s.then([&] {
     order = button(DLG_NOTICE, 600) != nullptr;
     web = button(DLG_NOTICE, 607) != nullptr;
     fgv_dynamicstartmessage(DLG_MSG_COMMAND, 601, 0);
   }).start();
  xttest::TempDir dir;
  snprintf(funcregfn, sizeof funcregfn, "%s/x.rg", dir.path().c_str());
  EXPECT_EQ(1, dynamicstartmessage());
  EXPECT_FALSE(order);
  EXPECT_FALSE(web);
}

TEST_F(Notices, NarrowingNoticesShowTheirIssueAndStoreTheOption) {
  struct Case {
    long (*proc)(unsigned, unsigned, unsigned long);
    const char* issue;
  } cases[] = {{fgv_szukitmessage, "2003/05."}, {fgv_szukitmessage2, "2003/07."}};
  for (const Case& c : cases) {
    opciorendszer_szukitmessage = 1;
    std::string text;
    bool checked = false;
    Script s;
    s.then([&] {
       char buf[300] = "";
       ST_GetText(DLG_NOTICE, 655, buf, sizeof buf);
       text = buf;
       checked = CB_GetCheck(DLG_NOTICE, 602) != 0;
       CB_SetCheck(DLG_NOTICE, 602, 0);
       click(button(DLG_NOTICE, 601));
     }).start();
    EXPECT_EQ(0, app_run_dialog("SZUKITESMESSAGEDLG", c.proc, DLG_NOTICE));
    EXPECT_NE(std::string::npos, text.find(c.issue)) << text;
    EXPECT_TRUE(checked);
    EXPECT_EQ(0, opciorendszer_szukitmessage);
  }
}

// The supplement document is not in this installation: the failure is
// reported and the notice stays open.
TEST_F(Notices, NarrowingNoticeStaysWhenTheDocumentIsMissing) {
  xtenv::TextEnv env{xtenv::one_db(xtfix::click_db())};
  ASSERT_TRUE(env.ok) << env.error;
  bool open_after = false;
  Script s;
  s.then([&] {
     argv_test = 1;
     fgv_szukitmessage(DLG_MSG_COMMAND, 600, 0);
     argv_test = 0;
     open_after = on_screen(DLG_NOTICE);
     fgv_szukitmessage(DLG_MSG_COMMAND, 601, 0);
   }).start();
  EXPECT_EQ(0, app_run_dialog("SZUKITESMESSAGEDLG", fgv_szukitmessage, DLG_NOTICE));
  EXPECT_TRUE(open_after);
}

// The notice in each language: its heading and its sentence are each
// translated, whatever lines the static text breaks the sentence into.
TEST_F(Notices, SampleNoticeShowsItsTextInEachLanguageAndStoresItsOption) {
  struct Case {
    int language;
    const char* heading;
    const char* sentence;  // UTF-8
  } cases[] = {
      {0, "Figyelem!",
       " Az egyes ügyleírásokhoz kapcsolódó mintadokumentumokat megtekintheti az kelmominta "
       "adatbázisban!"},
      {1, "Attention!",
       " The sample documents belonging to the case descriptions can be viewed in the kelmominta "
       "database!"},
      {2, "Achtung!",
       " Die zu den Fallbeschreibungen gehörenden Musterdokumente finden Sie in der "
       "Datenbank kelmominta!"},
  };
  auto squeezed = [](const std::string& t) {
    std::string out;
    for (char ch : t)
      if (ch != ' ' && ch != '\n' && ch != '\r') out += ch;
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    opciorendszer_language = c.language;
    opciorendszer_MorlamessageBox = 1;
    std::string text;
    Script s;
    s.then([&] {
       char buf[600] = "";
       ST_GetText(DLG_NOTICE, 603, buf, sizeof buf);
       text = buf;
       CB_SetCheck(DLG_NOTICE, 602, 0);
       click(button(DLG_NOTICE, 2));
     }).start();
    EXPECT_EQ(1, jogerosmasodfok_show());
    opciorendszer_language = 0;
    char sentence[300];
    apptext_cwi(c.sentence, sentence, sizeof sentence);
    EXPECT_EQ(squeezed(std::string(c.heading) + sentence), squeezed(text)) << text;
    EXPECT_EQ(0, opciorendszer_MorlamessageBox);
  }
}

int g_active = -1;

// The notices of one form that no command opens: each shows its text with
// the show-again box set, ends on its buttons and stores the box in its
// option; button 1 is hidden or does not end where the form says so.
TEST_F(Notices, NoticesOfOneFormStoreTheirOption) {
  struct Case {
    const char* name;
    long (*proc)(unsigned, unsigned, unsigned long);
    int* option;
    bool end1, hidden1;
  } cases[] = {
      {"99900069TV", fgv_99900069TVmessagebox, &opciorendszer_MorlamessageBox, true, false},
      {"99200033KOR", fgv_99200033KORmessagebox, &opciorendszer_MorlamessageBox, true, false},
      {"00000011ADO", fgv_00000011ADOmessagebox, &opciorendszer_QUIBTBMessage, false, false},
      {"00000012ADO", fgv_00000012ADOmessagebox, &opciorendszer_QUIBTBMessage, false, false},
      {"00000019ADO", fgv_00000019ADOmessagebox, &opciorendszer_QUIBTBMessage, true, false},
      {"99000077INF", fgv_99000077INFMessagebox, &opciorendszer_startmessage, true, true},
      {"99200022TVA", fgv_99200022TVAMessagebox, &opciorendszer_FenroMessage, true, true},
      {"kelmo", fgv_kelmomessagebox, &opciorendszer_KelmoMessage, false, false},
      {"dt", fgv_dtmessagebox, &opciorendszer_VorlaboxMessage, false, false},
      {"prame", fgv_prameMessagebox, nullptr, true, false},
  };
  for (const Case& c : cases) {
    int saved = c.option ? *c.option : 0;
    if (c.option) *c.option = 1;
    bool checked = false, shown1 = true, open_after_1 = false;
    Script s;
    s.then([&] {
       checked = CB_GetCheck(DLG_NOTICE, 602) != 0;
       shown1 = XtIsManaged(button(DLG_NOTICE, 1));
       CB_SetCheck(DLG_NOTICE, 602, 0);
       c.proc(DLG_MSG_COMMAND, 1, 0);
       open_after_1 = on_screen(DLG_NOTICE);
       if (open_after_1) c.proc(DLG_MSG_COMMAND, 2, 0);
     }).start();
    EXPECT_EQ(1, notice_show(c.proc)) << c.name;
    EXPECT_TRUE(checked) << c.name;
    EXPECT_EQ(!c.hidden1, shown1) << c.name;
    EXPECT_EQ(!c.end1, open_after_1) << c.name;
    if (c.option) {
      EXPECT_EQ(0, *c.option) << c.name;
      *c.option = saved;
    }
  }
  for (auto proc : {fgv_nerbistartmessagebox, fgv_startmessagebox, fgv_logomessagebox,
                    fgv_ndim_hatalyosit})
    for (unsigned msg : {272u, 273u, 2u}) EXPECT_EQ(0, proc(msg, 1, 0));
}

// The news of a quarterly disc: its lines stand in list 200 in the chosen
// language, and a click on either button ends it with 1.
TEST_F(Notices, QuarterlyNewsListsItsLinesAndEndsOnItsButtons) {
  struct Case {
    int language;
    unsigned button;
    const char* first;
  } cases[] = {{0, 1u, "El"}, {1, 2u, "Laws published in the previous quarter"}};
  const int saved = opciorendszer_language;
  for (const Case& c : cases) {
    opciorendszer_language = c.language;
    int count = 0;
    std::string first;
    Script s;
    s.then([&] {
       count = LB_GetCount(DLG_UHU, 200);
       char buf[200] = "";
       LB_GetItemData(DLG_UHU, 200, 0, buf, sizeof buf);
       first = buf;
       click(button(DLG_UHU, c.button));
     }).start();
    EXPECT_EQ(1, uhudialog_show()) << c.button;
    EXPECT_EQ(3, count) << c.button;
    EXPECT_EQ(0u, first.find(c.first)) << first;
    EXPECT_FALSE(on_screen(DLG_UHU));
  }
  opciorendszer_language = saved;
}

// The foreign-language database's notice: its box means "do not show
// again", so it is set when the option is 0 and stored inverted.
TEST_F(Notices, ForeignDatabaseNoticeStoresTheOptionInverted) {
  struct Case {
    int before;
    bool tick;
    bool checked;
    int after;
  } cases[] = {{1, true, false, 0}, {0, false, true, 1}};
  for (const Case& c : cases) {
    opciorendszer_qorszovegmessage = c.before;
    bool checked = !c.checked;
    std::string text;
    Script s;
    s.then([&] {
       char buf[300] = "";
       ST_GetText(DLG_NOTICE, 603, buf, sizeof buf);
       text = buf;
       checked = CB_GetCheck(DLG_NOTICE, 602) != 0;
       CB_SetCheck(DLG_NOTICE, 602, c.tick ? 1 : 0);
       fgv_qormessagebox(DLG_MSG_COMMAND, 601, 0);
     }).start();
    EXPECT_EQ(0, notice_show(fgv_qormessagebox));
    EXPECT_EQ(c.checked, checked);
    EXPECT_EQ(c.after, opciorendszer_qorszovegmessage);
    EXPECT_EQ(0u, text.find("Az idegen nyelv")) << text;
  }
  opciorendszer_qorszovegmessage = 1;
}

// The EU source note shows the active law text's source text (wrapped as
// euforras_wrap does) and ends with 1 on each of its buttons.
TEST_F(Notices, EuSourceNoteShowsTheActiveTextsSource) {
  xtenv::TextEnv env{xtenv::one_db(xtfix::click_db())};
  ASSERT_TRUE(env.ok) << env.error;
  int text = env.open(0, 0);
  ASSERT_GE(text, 0);
  char source[EUFORRAS_MAX + 1] = "";
  xl_text_forrasstr(text, source, sizeof source);
  ASSERT_NE('\0', source[0]);
  g_active = mt_to_handle(text, HK_JOGSZAB);
  apptest::ActiveIs<ToolkitFrame> frame{g_active};
  ScopedService<AppFrame> use_frame(app_frame, frame);
  for (unsigned id : {1u, 2u, 702u}) {
    std::string shown;
    Script s;
    s.then([&] {
       shown = edit(DLG_NOTICE, 220);
       click(button(DLG_NOTICE, id));
     }).start();
    EXPECT_EQ(1, app_run_dialog("EUFORRASMESSAGE", fgv_euforrasmessagebox, DLG_NOTICE)) << id;
    EXPECT_EQ(euforras_wrap(source), shown) << id;
  }
  // Without a law text the note is empty.
  g_active = -1;
  Script s;
  std::string shown = "?";
  s.then([&] {
     shown = edit(DLG_NOTICE, 220);
     fgv_euforrasmessagebox(DLG_MSG_COMMAND, 2, 0);
   }).start();
  EXPECT_EQ(1, app_run_dialog("EUFORRASMESSAGE", fgv_euforrasmessagebox, DLG_NOTICE));
  EXPECT_EQ("", shown);
}

// ---- Questionnaires ----

const char kWordFailed[] = "A WinWord elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";
const char kBrowserFailed[] =
    "A Web böngésző elindítása nem sikerült, a Tavorin Kodrix nem találta meg!";

std::vector<std::string> g_boxes;
int record_box(const char*, const char* text, int) {
  g_boxes.push_back(text);
  return 10;
}

// Stand-in word processor, browser and PDF reader (scripts that note their
// name and arguments) and a program directory holding the questionnaires.
class Questionnaires : public Notices {
 protected:
  void SetUp() override {
    Notices::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(tmp_.ok());
    dir_ = tmp_.path() + "/";
    log_ = dir_ + "started.txt";
    prog_ = dir_ + "Program Dir/";
    ASSERT_EQ(0, mkdir((dir_ + "bin").c_str(), 0755));
    ASSERT_EQ(0, mkdir(prog_.c_str(), 0755));
    for (const char* name : {"tword", "tbrowser", "tpdf"}) {
      std::string path = dir_ + "bin/" + name;
      ASSERT_TRUE(xttest::write_file(
          path, std::string("#!/bin/sh\nprintf '%s\\n' \"") + name + " $*\" >> '" + log_ + "'\n"));
      ASSERT_EQ(0, chmod(path.c_str(), 0755));
    }
    // One name in other letter case: the program directory's file is found.
    for (const char* name : {"quibtb.doc", "MORLA.DOC", "fenro.doc", "quibtb.pdf"})
      ASSERT_TRUE(xttest::write_file(prog_ + name, "x"));
    snprintf(saved_progdir_, sizeof saved_progdir_, "%s", progdir);
    snprintf(progdir, sizeof progdir, "%s", prog_.c_str());
    ASSERT_EQ(0, extprog_set(2, (dir_ + "bin/tword").c_str()));
    ASSERT_EQ(0, extprog_set(3, (dir_ + "bin/tbrowser").c_str()));
    ASSERT_EQ(0, extprog_set(0, (dir_ + "bin/tpdf").c_str()));
    g_boxes.clear();
  }
  void TearDown() override {
    xttest::pump_until([] { return extprog_reap() == 0; }, "every started stand-in to end");
    InitExternalApplications();
    snprintf(progdir, sizeof progdir, "%s", saved_progdir_);
    Notices::TearDown();
  }
  // The next start a stand-in noted ("" when none comes). X events only: a
  // script step may wait here without letting the next step run.
  std::string next_start() {
    std::string s;
    if (!xttest::pump_x_until(
            [&] {
              s = xttest::file_text(log_);
              return s.find('\n', done_) != std::string::npos;
            },
            "a stand-in program to note its start"))
      return "";
    size_t nl = s.find('\n', done_);
    std::string line = s.substr(done_, nl - done_);
    done_ = nl + 1;
    return line;
  }
  bool nothing_more_started() {
    xttest::pump_until([] { return extprog_reap() == 0; }, "every started stand-in to end");
    return xttest::file_text(log_).size() == done_;
  }

  xttest::TempDir tmp_;
  std::string dir_, log_, prog_;
  size_t done_ = 0;
  char saved_progdir_[APPDIR_LEN] = "";
  xttest::DialogBoxFunction box_{record_box};
};

struct QuestionnaireCase {
  const char* name;
  long (*proc)(unsigned, unsigned, unsigned long);
  int* option;
  const char* started;  // what the stand-in notes; the program directory before a file name
  bool file;
};
const QuestionnaireCase kQuestionnaireCases[] = {
    {"quibtb", fgv_quibtbmessagebox, &opciorendszer_QUIBTBMessage, "tword quibtb.doc", true},
    {"morla box", fgv_morlamessagebox, &opciorendszer_Morlamessage, "tword MORLA.DOC", true},
    {"morla page", fgv_morlamessage, &opciorendszer_Morlamessage,
     "tbrowser http://www.tavorin.hu/kerdoiv", false},
    {"fenro", fgv_fenrostartmessagebox, &opciorendszer_startmessage, "tword fenro.doc", true},
};

std::string expected_start(const QuestionnaireCase& c, const std::string& prog) {
  if (!c.file) return c.started;
  std::string s = c.started;
  size_t blank = s.find(' ');
  return s.substr(0, blank + 1) + prog + s.substr(blank + 1);
}

// "Kitöltés" clicked in each questionnaire notice: its questionnaire is
// started, the show-again box goes to its option and the notice ends.
TEST_F(Questionnaires, FillInStartsTheQuestionnaireAndStoresTheOption) {
  for (const QuestionnaireCase& c : kQuestionnaireCases) {
    SCOPED_TRACE(c.name);
    const int saved = *c.option;
    *c.option = 1;
    bool checked = false;
    std::string text;
    Script s;
    s.then([&] {
       checked = CB_GetCheck(DLG_NOTICE, 602) != 0;
       char buf[300] = "";
       ST_GetText(DLG_NOTICE, 603, buf, sizeof buf);
       text = buf;
       CB_SetCheck(DLG_NOTICE, 602, 0);
       click(button(DLG_NOTICE, 600));
     }).start();
    EXPECT_EQ(1, questionnaire_show(c.proc));
    EXPECT_TRUE(checked);
    EXPECT_NE(std::string::npos, text.find("rd\x93\xA1v")) << text;  // "kérdőív"
    EXPECT_EQ(0, *c.option);
    EXPECT_FALSE(on_screen(DLG_NOTICE));
    EXPECT_EQ(expected_start(c, prog_), next_start());
    EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
    *c.option = saved;
  }
}

// 1, 601 and the window's close end the notice with 1 and store the box
// (kept ticked here); nothing is started.
TEST_F(Questionnaires, OtherButtonsEndWithoutStarting) {
  struct Case {
    unsigned button;
    bool clicked;  // through the server; else as the window manager's close
  } cases[] = {{1u, true}, {601u, true}, {2u, false}};
  for (const QuestionnaireCase& q : kQuestionnaireCases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(q.name) + " " + std::to_string(c.button));
      const int saved = *q.option;
      *q.option = 0;
      Script s;
      s.then([&] {
         CB_SetCheck(DLG_NOTICE, 602, 1);
         if (c.clicked) click(button(DLG_NOTICE, c.button));
         else q.proc(DLG_MSG_COMMAND, c.button, 0);
       }).start();
      EXPECT_EQ(1, questionnaire_show(q.proc));
      EXPECT_EQ(1, *q.option);
      EXPECT_FALSE(on_screen(DLG_NOTICE));
      *q.option = saved;
    }
  }
  EXPECT_TRUE(nothing_more_started());
  EXPECT_TRUE(g_boxes.empty());
}

// A questionnaire that cannot be started: the box of the failed start is
// shown, nothing runs, and the notice still ends.
TEST_F(Questionnaires, FailedStartShowsItsBox) {
  struct Case {
    const char* what;
    long (*proc)(unsigned, unsigned, unsigned long);
    std::function<void()> spoil;
    const char* box;
  } cases[] = {
      {"document missing", fgv_quibtbmessagebox,
       [&] { std::remove((prog_ + "quibtb.doc").c_str()); }, kWordFailed},
      {"no word processor", fgv_fenrostartmessagebox,
       [&] { ASSERT_EQ(0, extprog_set(2, (dir_ + "nincs/tword").c_str())); }, kWordFailed},
      {"no browser", fgv_morlamessage,
       [&] { ASSERT_EQ(0, extprog_set(3, (dir_ + "nincs/tbrowser").c_str())); }, kBrowserFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    g_boxes.clear();
    Script s;
    s.then([&] { click(button(DLG_NOTICE, 600)); }).start();
    EXPECT_EQ(1, questionnaire_show(c.proc));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(c.box, g_boxes[0]);
    EXPECT_FALSE(on_screen(DLG_NOTICE));
  }
  EXPECT_TRUE(nothing_more_started());
}

// The logo notice: 501 opens the questionnaire PDF and the notice stays; 1
// and 2 end it with 1.
TEST_F(Questionnaires, LogoOpensThePdfAndEndsOnItsButtons) {
  for (unsigned end : {1u, 2u}) {
    SCOPED_TRACE(end);
    bool open_after = false;
    std::string started;
    Script s;
    s.then([&] {
       click(button(DLG_QUIBTBLOGO, 501));
       started = next_start();
       open_after = on_screen(DLG_QUIBTBLOGO);
       click(button(DLG_QUIBTBLOGO, end));
     }).start();
    EXPECT_EQ(1, quibtblogo_show());
    EXPECT_EQ("tpdf " + prog_ + "quibtb.pdf", started);
    EXPECT_TRUE(open_after);
    EXPECT_FALSE(on_screen(DLG_QUIBTBLOGO));
  }
  EXPECT_TRUE(nothing_more_started());
}

}  // namespace
}  // namespace dlgtest
