// GUI tests of the print settings dialog on the test display: the state it
// opens with, the output mode and paper choices, adding, modifying and
// deleting commands through the command dialog, the messages for a full
// table, a taken name and an invalid custom paper, OK saving the settings
// and back leaving the file alone, and the file name field taking no more
// than the settings file keeps. Relies on the dialog test support of
// tests/toolkit and views/printdlg.h.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "engine/platform/xl_appservices.h"
#include "tests/support/files.h"
#include "tests/support/option_records_kept.h"
#include "tests/support/tempdir.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/options.h"
#include "views/printdlg.h"
#include "views/printset.h"

namespace {

std::string cwi(const char* utf8) {
  char b[512];
  apptext_cwi(utf8, b, sizeof b);
  return b;
}

// Message boxes recorded and answered from a list (OK when it runs out).
class Boxes : public XlHeadlessServices {
 public:
  int HMessageBox(void*, const char* caption, const char* text, int) override {
    shown.push_back(std::string(caption) + "|" + text);
    if (answers.empty()) return HMB_IDOK;
    int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  const char* gettmpdir() override { return dir.c_str(); }
  std::vector<std::string> shown;
  std::vector<int> answers;
  std::string dir;
};

int top_dialog() {
  for (int i = DLG_STACK_SLOTS - 1; i >= 0; i--)
    if (DialogOnList[i] != -1) return DialogOnList[i];
  return -1;
}

std::string combo_text(int dlg, int id) {
  char b[PRINT_NAMELEN] = "";
  CBB_GetText(dlg, id, b, nullptr, sizeof b);
  return b;
}

std::string edit_text(int dlg, int id) {
  char b[PRINT_CMDLEN] = "";
  ET_GetText(dlg, id, b, nullptr, sizeof b);
  return b;
}

// The widget of a text field or button of a dialog; nullptr when none.
Widget control(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  if (!d) return nullptr;
  for (int i = 0; i < d->nedits; i++)
    if (d->edits[i].id == id) return d->edits[i].w;
  for (int i = 0; i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  return nullptr;
}

// Whether a control is enabled (asked by enabling it and putting it back).
bool enabled(int dlg, int id) {
  int was = CT_Enable(dlg, id, 1);
  CT_Enable(dlg, id, was);
  return was == 1;
}

const unsigned long kSelChange = 1ul << 16;

class PrintDialog : public dlgtest::DialogGui {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    dlgtest::DialogGui::SetUp();
    if (IsSkipped()) return;
    boxes.dir = tmp.slashed();
    use_services_.emplace(xl_app_services, boxes);
    records.reset(new xttest::OptionRecordsKept);
    color_init();
    settings = tmp.slashed() + ".psprint.ini";
  }
  void TearDown() override {
    if (!IsSkipped()) {
      records.reset();
      use_services_.reset();
    }
    dlgtest::DialogGui::TearDown();
  }
  // The records of a frame the process set up before are put back.
  std::unique_ptr<xttest::OptionRecordsKept> records;
  Boxes boxes;
  xttest::TempDir tmp{"xtprintdlg_"};
  std::string settings;
};

TEST_F(PrintDialog, OpensWithTheDefaultsAndOkSavesThem) {
  int dlg = 0;
  dlgtest::Script s;
  s.then([&] {
     dlg = printdlg_id();
     EXPECT_EQ(dlg, top_dialog());
     EXPECT_EQ(cwi("Előnézet"), combo_text(dlg, PSD_COMMANDS));
     EXPECT_EQ("A4", combo_text(dlg, PSD_PAPER));
     EXPECT_EQ("tavorin.ps", edit_text(dlg, PSD_FILENAME));
     EXPECT_EQ("210", edit_text(dlg, PSD_WIDTH));
     EXPECT_EQ(1, RB_GetCheck(dlg, PSD_GROUP, PSD_TOFILE));
     EXPECT_EQ(0, RB_GetCheck(dlg, PSD_GROUP, PSD_TOCOMMAND));
     EXPECT_TRUE(enabled(dlg, PSD_FILENAME));
     EXPECT_FALSE(enabled(dlg, PSD_COMMANDS));
     EXPECT_FALSE(enabled(dlg, PSD_ADD));
     EXPECT_FALSE(enabled(dlg, PSD_WIDTH));
   })
      .then([&] {
        evfn_printsettings(273, PSD_TOCOMMAND, 0);
        EXPECT_FALSE(enabled(dlg, PSD_FILENAME));
        EXPECT_TRUE(enabled(dlg, PSD_COMMANDS));
        EXPECT_TRUE(enabled(dlg, PSD_DELETE));
        // Another paper shows its size, fixed.
        CBB_SetSelIndex(dlg, PSD_PAPER, 2);
        evfn_printsettings(273, PSD_PAPER, kSelChange);
        EXPECT_EQ("149", edit_text(dlg, PSD_WIDTH));
        EXPECT_EQ("210", edit_text(dlg, PSD_HEIGHT));
        EXPECT_FALSE(enabled(dlg, PSD_WIDTH));
        // The custom paper opens the size fields; a zero side is refused.
        CBB_SetSelIndex(dlg, PSD_PAPER, 6);
        evfn_printsettings(273, PSD_PAPER, kSelChange);
        EXPECT_TRUE(enabled(dlg, PSD_WIDTH));
        ET_SetText(dlg, PSD_WIDTH, "0", nullptr);
        ET_SetText(dlg, PSD_HEIGHT, "300", nullptr);
        CBB_SetSelIndex(dlg, PSD_COMMANDS, 1);
      })
      .then([&] { evfn_printsettings(273, PSD_OK, 0); });
  s.start();
  EXPECT_EQ(0, printer_settings_dialog());
  EXPECT_EQ(0, printdlg_id());
  EXPECT_EQ((std::vector<std::string>{"Hiba!|" + cwi("Az egyedi lapméret beállítása érvénytelen!")}),
            boxes.shown);
  EXPECT_EQ(PRINTSET_FILESIZE, (int)xttest::file_text(settings).size());
  EXPECT_EQ(1, PrintMode);
  EXPECT_STREQ("lpr", PrintFileName);
  EXPECT_STREQ("Egyedi", active_lapmegnev);
  EXPECT_EQ(210, egyedi_wmeret);
  EXPECT_EQ(297, egyedi_hmeret);
  EXPECT_EQ(2100, Global_Printer_Settings->pagewidth);
  EXPECT_EQ(2970, Global_Printer_Settings->pageheight);
  // What was saved comes back at the next start.
  default_printsettings();
  InitPrinting();
  EXPECT_STREQ("lpr", PrintFileName);
  EXPECT_STREQ("Default printer", active_megnev);
}

// The user types a file name longer than the settings file keeps: the
// field stops taking letters, and the name it shows is saved with OK and
// shown whole when the dialog opens again.
TEST_F(PrintDialog, LongestFileNameTheFieldTakesComesBackWhole) {
  std::string typed = "/tmp/";
  while (typed.size() < 300) typed += std::to_string(typed.size() % 10);
  std::string shown, again;
  dlgtest::Script s;
  s.then([&] {
     int dlg = printdlg_id();
     Widget field = control(dlg, PSD_FILENAME);
     ASSERT_NE(nullptr, field);
     ET_SetText(dlg, PSD_FILENAME, "", nullptr);
     dlgtest::type_text(field, typed);
     // Home after the name: once the caret is at the start, every key
     // typed before it has been handled.
     dlgtest::type_key(field, "Home");
     dlgtest::pump_until(
         [&] { return !dlgtest::text_of(field).empty() && XmTextGetInsertionPosition(field) == 0; },
         "the name typed and the caret at its start");
     shown = dlgtest::text_of(field);
   })
      .then([&] { dlgtest::click(control(printdlg_id(), PSD_OK)); });
  s.start();
  EXPECT_EQ(0, printer_settings_dialog());
  ASSERT_LT(shown.size(), typed.size()) << "the field never stopped taking letters";
  ASSERT_LE(shown.size(), (size_t)PRINT_FILENAME_STORED - 1)
      << "the field took more than the settings file keeps";
  EXPECT_EQ(typed.substr(0, shown.size()), shown);
  dlgtest::Script t;
  t.then([&] { again = dlgtest::text_of(control(printdlg_id(), PSD_FILENAME)); })
      .then([&] { evfn_printsettings(273, PSD_BACK, 0); });
  t.start();
  EXPECT_EQ(1, printer_settings_dialog());
  EXPECT_EQ(shown, again) << "the name read back from the settings file";
}

TEST_F(PrintDialog, AddModifyDeleteAndBack) {
  int dlg = 0;
  dlgtest::Script s;
  s.then([&] {
     dlg = printdlg_id();
     evfn_printsettings(273, PSD_TOCOMMAND, 0);
     evfn_printsettings(273, PSD_ADD, 0);  // the command dialog runs inside
   })
      .then([&] {
        int c = top_dialog();
        EXPECT_NE(dlg, c);
        EXPECT_EQ(dlg == 1700 ? 1600 : dlg + 1, c);
        EXPECT_EQ("", edit_text(c, PCD_NAME));
        ET_SetText(c, PCD_NAME, "Masik", nullptr);
        ET_SetText(c, PCD_COMMAND, "lp -d masik", nullptr);
        evfn_parancssor(273, PSD_OK, 0);
      })
      .then([&] {
        EXPECT_EQ(dlg, top_dialog());
        EXPECT_EQ("Masik", combo_text(dlg, PSD_COMMANDS));
        EXPECT_EQ(2, CBB_GetSelIndex(dlg, PSD_COMMANDS));  // sorted in
        evfn_printsettings(273, PSD_ADD, 0);
      })
      .then([&] {
        int c = top_dialog();
        ET_SetText(c, PCD_NAME, "Masik", nullptr);
        evfn_parancssor(273, PSD_OK, 0);
      })
      .then([&] {
        EXPECT_EQ((std::vector<std::string>{"Hiba!|" + cwi("Ilyen bejegyzés már létezik!")}), boxes.shown);
        evfn_printsettings(273, PSD_MODIFY, 0);
      })
      .then([&] {
        int c = top_dialog();
        EXPECT_EQ("Masik", edit_text(c, PCD_NAME));
        EXPECT_EQ("lp -d masik", edit_text(c, PCD_COMMAND));
        ET_SetText(c, PCD_NAME, "Zeta", nullptr);
        evfn_parancssor(273, PSD_OK, 0);
      })
      .then([&] {
        EXPECT_EQ("Zeta", combo_text(dlg, PSD_COMMANDS));
        EXPECT_EQ(2, CBB_GetSelIndex(dlg, PSD_COMMANDS));  // in place
        boxes.shown.clear();
        boxes.answers = {HMB_IDYES};
        evfn_printsettings(273, PSD_DELETE, 0);
        EXPECT_EQ((std::vector<std::string>{cwi("Figyelem!") + "|" +
                                            cwi("Valóban törölni akarja a(z) Zeta bejegyzést?")}),
                  boxes.shown);
        char item[PRINT_NAMELEN];
        EXPECT_EQ(-1, CBB_GetItemData(dlg, PSD_COMMANDS, 2, item, nullptr, sizeof item));
      })
      .then([&] { evfn_printsettings(273, PSD_BACK, 0); });
  s.start();
  const std::string target = PrintFileName;
  EXPECT_EQ(1, printer_settings_dialog());
  EXPECT_EQ("", xttest::file_text(settings));  // back saves nothing, changes nothing
  EXPECT_EQ(target, PrintFileName);
}

TEST_F(PrintDialog, FullTableRefusesAnAdd) {
  default_printsettings();
  for (int i = 0; i < PRINT_ENTRIES; i++)
    if (!printentry[i].name[0]) std::snprintf(printentry[i].name, PRINT_NAMELEN, "n%02d", i);
  ASSERT_EQ(0, save_printsettings());
  int dlg = 0;
  dlgtest::Script s;
  s.then([&] {
     dlg = printdlg_id();
     evfn_printsettings(273, PSD_ADD, 0);
     EXPECT_EQ(dlg, top_dialog());  // no command dialog
     EXPECT_EQ((std::vector<std::string>{
                   "Hiba!|" + cwi("Nincs több hely a listában. Töröljön előbb egy feleslegesnek ítélt "
                                  "bejegyzést!")}),
               boxes.shown);
   })
      .then([&] { evfn_printsettings(273, 2, 0); });  // the window's close
  s.start();
  EXPECT_EQ(1, printer_settings_dialog());
}

}  // namespace
