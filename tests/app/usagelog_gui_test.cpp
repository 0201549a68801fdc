// The usage log after a scripted session, in process on the test display:
// with the edition's log switch on, a search confirmed in the find dialog
// or in the full-text search dialog (run through the dispatcher with the
// program's own dialog templates, the buttons clicked as the user clicks
// them) writes its "dlg" line with the search's parameters, and closing a
// law text and a centre list writes their "wnd" lines with the database,
// the text and the caller tag. With the switch off nothing is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/startup.h"
#include "common/appdirs.h"
#include "common/cmdids.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/msgbox.h"
#include "common/options.h"
#include "common/resource.h"
#include "dialogs/fulltext.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_log.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_sample_index.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/support/option_values_kept.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/dlgctrl.h"
#include "views/forward.h"

namespace {

const int kWordsDialog = 1091;  // the words dialog the full-text dialog opens

Widget dialog_button(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  return nullptr;
}

class SessionUsageLog : public testing::Test, protected apptest::KeptWindows {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_usagelog_gui_test");
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(2));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    std::string err;
    ASSERT_TRUE(xtfix::write_sample_indexes(in_->written(), &err)) << err;  // for the full-text search
    ASSERT_EQ(in_->start(), 0);
    use_services_.emplace(xl_app_services, app_services);
    FuncReg.progtype = 100;
    FuncReg.opendno = -1;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    snprintf(saved_progdir_, sizeof saved_progdir_, "%s", progdir);
    log_ = std::string(gettmpdir()) + "wintrel.log";
    remove(log_.c_str());
  }
  void TearDown() override {
    close_kept();
    closelogfile();
    FuncReg.logswitch = 0;
    FuncReg.portalstem[0] = 0;
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    snprintf(progdir, sizeof progdir, "%s", saved_progdir_);
    use_services_.reset();
    in_.reset();
  }

  // The portal list of the program directory, opened by command 1013.
  int open_portal() {
    std::string err;
    std::vector<std::string> lines = {"1 FEJLEC # Magyar", "1.1 CIMMUTATO 1, 01cimmut.mn1 # Jog"};
    if (!xtfix::write_centre_file(portal_.slashed() + "portal.mn1", lines, &err)) return -1;
    snprintf(progdir, sizeof progdir, "%s/", portal_.slashed().c_str());
    snprintf(FuncReg.portalstem, sizeof FuncReg.portalstem, "%s", "portal");
    fgv_wintrel(273, 1013, 0);
    xttest::settle();
    int h = GetActiveChild();
    return handle_to_tipus(h) == HK_CENTER ? keep(h) : -1;
  }
  // Searches `word` in the active window through the find dialog.
  void find(const wchar_t* word) {
    dlgtest::Script s;
    s.then([&] {
       CBB_SetText(1013, 230, nullptr, word);
       dlgtest::click(dialog_button(1013, 1));
     })
        .start();
    EXPECT_EQ(fgv_wintrel(273, 1056, 0), 1);
    xttest::settle();
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::string s = xttest::file_text(log_), line;
    for (size_t at = 0, end; (end = s.find("\r\n", at)) != std::string::npos; at = end + 2)
      out.push_back(s.substr(at, end - at));
    return out;
  }

  std::unique_ptr<xtopen::Installed> in_;
  xttest::TempDir portal_;
  std::string log_;
  char saved_rfn_[RESNAME_LEN] = "";
  char saved_progdir_[APPDIR_LEN] = "";
};

TEST_F(SessionUsageLog, SessionWritesDialogAndWindowLines) {
  FuncReg.logswitch = 1;
  openlogfile();
  opcioinclude_radio = 0;
  opcioinclude_dontvenyradio = 1;
  opcioinclude_versenyradio = 0;
  opcioinclude_apehradio = 2;
  opcioinclude_szkradio = 0;
  opcioinclude_kommradio = 1;
  opcioinclude_bhradio = 0;

  int text = open_text(0, "titlerow");
  ASSERT_GT(text, 0);
  ASSERT_EQ(GetActiveChild(), text);
  find(L"bekezdés");
  MyDestroyWindow(text);
  xttest::settle();

  int centre = open_portal();
  ASSERT_GT(centre, 0);
  MyDestroyWindow(centre);
  xttest::settle();
  closelogfile();

  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 3u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "dlg;;DLG_KERES_SZOVEG;;;;bekezd\xE9s@0@0@0;;;");
  // The seconds the window was open: a small number on a test machine.
  std::string text_line = got[1];
  size_t first = text_line.find(';'), second = text_line.find(';', first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text_line.substr(0, first), "wnd");
  EXPECT_NE(text_line.substr(first + 1, second - first - 1).find_first_of("0123456789"),
            std::string::npos);
  EXPECT_EQ(text_line.substr(second),
            ";ST_JOGSZAB;1;A10T0001.TV;titlerow;dontv=1 VH=0 APEH=2 SZK=0 KOMM=1 BH=0;;;");
  std::string centre_line = got[2];
  EXPECT_EQ(centre_line.substr(0, 4), "wnd;");
  EXPECT_NE(centre_line.find(";ST_CENTER;"), std::string::npos) << centre_line;
  EXPECT_NE(centre_line.find(";dbaseopen;"), std::string::npos) << centre_line;
  opcioinclude_dontvenyradio = 0;
  opcioinclude_apehradio = 0;
}

TEST_F(SessionUsageLog, SwitchOffWritesNothing) {
  FuncReg.logswitch = 0;
  openlogfile();
  int text = open_text(0, "titlerow");
  ASSERT_GT(text, 0);
  find(L"bekezdés");
  MyDestroyWindow(text);
  xttest::settle();
  closelogfile();
  EXPECT_EQ(xttest::file_text(log_), "");
}

// A comparison's line names the kind and its database only: neither the
// text nor the include switches, which belong to a law text.
TEST_F(SessionUsageLog, ComparisonLineNamesNoTextNorIncludes) {
  FuncReg.logswitch = 1;
  openlogfile();
  opcioinclude_radio = 0;
  opcioinclude_dontvenyradio = 1;
  int text = open_text(0, "titlerow");
  ASSERT_GT(text, 0);
  std::string path = portal_.slashed() + "compared.txt";
  xttest::write_file(path, "Egy sor\r\nMasik sor\r\n");
  int slot = xl_text_openfile(handle_to_mt(text), path.c_str(), 1, "2005 / 2008");
  ASSERT_GE(slot, 0);
  int cmp = mt_to_handle(slot, HK_COMPARAL);
  ASSERT_GE(EngineCreateComparalWindow(slot, cmp, "cmptag"), 0);
  keep(cmp);
  char dno[16];
  snprintf(dno, sizeof dno, "%d", xl_dbase_no(slot));
  MyDestroyWindow(cmp);
  xttest::settle();
  closelogfile();
  opcioinclude_dontvenyradio = 0;

  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 1u) << testing::PrintToString(got);
  size_t first = got[0].find(';'), second = got[0].find(';', first + 1);
  ASSERT_NE(second, std::string::npos) << got[0];
  EXPECT_EQ(got[0].substr(0, first), "wnd");
  EXPECT_EQ(got[0].substr(second), ";ST_COMPARAL;" + std::string(dno) + ";;cmptag;;;;");
}

// A full-text search confirmed in its dialog writes its line with the
// topic's counts and first words: a full-text word added through the words
// dialog, the search then run in the title index.
TEST_F(SessionUsageLog, FullTextSearchLineNamesTheTopicsWords) {
  // The search dialog stores the option of the new window and its result.
  xttest::OptionValuesKept options;
  std::unique_ptr<tag_retstru_dlg_keres_fulltext> result(
      new tag_retstru_dlg_keres_fulltext(retstru_dlg_keres_fulltext));
  opciorendszer_szukitesujablakba = 0;  // the index itself narrowed: no window to close
  FuncReg.logswitch = 1;
  openlogfile();
  ASSERT_GT(open_index(), 0);
  dlgtest::Script s;
  s.then([&] {
     // The full-text kind, then "Hozzáad": runs the words dialog inside this step.
     LB_SetSelIndex(DLG_FULLTEXT, IDC_FT_KINDS, FT_TELJES);
     dlgtest::click(dialog_button(DLG_FULLTEXT, IDC_OK));
   })
      .then([&] {
        CBB_SetText(kWordsDialog, IDC_FT_WORDS, nullptr, L"bekezdés");
        dlgtest::click(dialog_button(kWordsDialog, IDC_OK));
      })
      .then([&] { dlgtest::click(dialog_button(DLG_FULLTEXT, IDC_FT_IN_INDEX)); })
      .start();
  EXPECT_EQ(fgv_wintrel(273, IDM_KERES_FULLTEXT, 0), 1);
  xttest::settle();
  closelogfile();
  retstru_dlg_keres_fulltext = *result;

  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 1u) << testing::PrintToString(got);
  // Years, issuers, main titles, areas, subtitles: none; one full-text group.
  EXPECT_EQ(got[0], "dlg;;DLG_KERES_FULLTEXT;;;;0@0@0@ @0@0@0@ @@ @0@1@bekezd\xE9s@ ;;;");
}

}  // namespace
