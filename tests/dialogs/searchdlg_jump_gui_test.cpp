// GUI tests of the jump dialog (DIRECTDLG) from the program's template file
// over a fixture installation: the serial number carrying the year, no
// issuer chosen, the "Ugras" history restored at the next start, an
// abbreviation filling the fields, and a database that cannot be opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/dlgbox.h"
#include "common/engresult.h"
#include "common/inifile.h"
#include "common/resource.h"
#include "dialogs/searchdlg.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_catalog.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/support/box_function.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"


namespace dlgtest {
namespace {

// Collects the text of each box passed to record_box. SetUp empties it, so a test sees only its
// own entries.
std::vector<std::string> boxes;
int record_box(int, const char*, const char* text, int) {
  boxes.push_back(text);
  return 1;
}

xtfix::Installation installation() {
  xtfix::Installation i;
  i.databases.push_back(xtopen::laws_db(2));
  return i;
}

// Fixture for the jump tests: it points the resource name at the built template file, starts an
// installation with one database of two laws and presets the database to jump in. It begins and
// ends with an empty settings table, because the dialog saves its last entry there.
class JumpDialog : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    // A skip raised in the base SetUp only leaves that function, so the rest has to be left out
    // here as well.
    if (IsSkipped()) return;
    // rfn is global to the test program; its old value is kept here and put back by TearDown.
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    clear_settings();
    box_ = std::make_unique<xttest::BoxFunction>(record_box);
    boxes.clear();
    ASSERT_TRUE(inst_.ok()) << inst_.error();
    std::string err;
    // The list has to exist before the installation starts. Its two lines become the two rows of
    // list 200, and A10T0001.TV is the one that later fills in year 2010, serial 1 and issuer row
    // 0.
    ASSERT_TRUE(xtfix::write_list_file(inst_.db().dir + "01rovid.dat",
                                       {"A10T0001.TV Ptk. – Polgári törvénykönyv", "A10K0002.KR Kr."},
                                       &err))
        << err;
    ASSERT_EQ(0, inst_.start());
    dt_ugras = xl_dbase_no2dt(1);
    // Cleared so that values left by an earlier test cannot satisfy the checks on the result.
    memset(&retstru_dlg_keres_ugras, 0, sizeof retstru_dlg_keres_ugras);
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
    box_.reset();
    clear_settings();
  }
  // Frees the entries of the global ini table, nulls their slots and resets the count, so no freed
  // pointer stays reachable through the table.
  static void clear_settings() {
    for (int i = 0; i < inicount; i++) io_free(ini[i]), ini[i] = nullptr;
    inicount = 0;
  }
  // Gives an empty string both for a missing key and for one saved empty; the checks cannot tell
  // the two apart.
  static std::string setting(const char* key) {
    char v[256] = "";
    ReadIniFile("Ugras", key, "", v, sizeof v);
    return v;
  }
  // Finds a button's widget in the open dialog 1007. It gives null when the dialog is not open or
  // has no such id, so it is called from script steps, while the dialog runs.
  static Widget button(int id) {
    DialogData_tag* d = dlg_find(1007);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  static std::string field(int id) {
    char b[128] = "";
    ET_GetText(1007, id, b, nullptr, sizeof b);
    return b;
  }
  xtopen::Installed inst_{installation()};
  char saved_[RESNAME_LEN] = "";
  std::unique_ptr<xttest::BoxFunction> box_;
};

// One run of the dialog: the text typed and the issuer row, then the values expected in the result
// record and in the saved settings.
struct OkCase {
  const char* what;
  const char* year;
  const char* serial;
  int issuer;  // combo row, -1 none
  int ev, sorszam;
  const char* kiterj;
  char betu;
  std::string kiado;
};

TEST_F(JumpDialog, OkReadsYearSerialAndIssuer) {
  // The last five digits are the serial and the digits before them go into the year: 99312345
  // splits into 993 and 12345, giving 1993 with no year typed, while 100007 leaves serial 7 and
  // carries 1. XIV is read as 14, and the year abc becomes 0. Without an issuer, kiterj stays
  // empty and betu is (char)255.
  const OkCase cases[] = {
      {"serial carries the year", "", "99312345", -1, 1993, 12345, "", (char)255, ""},
      {"plain serial", "2005", "12345", 0, 2005, 12345, "TV", 'T', xtfix::to_cwi2("Törvények")},
      {"carry onto a typed year", "2004", "100007", 1, 1041, 7, "KR", 'K', "Rendeletek"},
      {"roman serial, year not a number", "abc", "XIV", 1, 0, 14, "KR", 'K', "Rendeletek"},
  };
  for (const OkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Otherwise the designation saved by the previous case would be restored into the fields.
    clear_settings();
    Script s;
    s.then([&] {
       ET_SetText(1007, 221, c.year, nullptr);
       ET_SetText(1007, 222, c.serial, nullptr);
       CBB_SetSelIndex(1007, 231, c.issuer);
       ET_SetText(1007, 223, "5. §", nullptr);
     })
        .then([&] {
          click(button(1));
        })
        .start();
    // The script is started first because this call returns only when the dialog has ended: 1
    // after OK, 0 after button 2.
    ASSERT_EQ(1, app_run_dialog("DIRECTDLG", fgv_keres_ugras, 1007));
    const tag_retstru_dlg_keres_ugras& r = retstru_dlg_keres_ugras;
    EXPECT_EQ(c.ev, r.ev);
    EXPECT_EQ(c.sorszam, r.sorszam);
    // Compared over at most four bytes, so the field needs no terminator when it is full.
    EXPECT_EQ(std::string(c.kiterj), std::string(r.kiterj, strnlen(r.kiterj, 4)));
    EXPECT_EQ(c.betu, r.betu);
    EXPECT_EQ(c.kiado, setting("kiado"));
    // The settings keep the text as typed, not the computed values: the first case saves an empty
    // year and 99312345 although the record holds 1993 and 12345.
    EXPECT_EQ(c.year, setting("evszam"));
    EXPECT_EQ(c.serial, setting("sorszam"));
    EXPECT_STREQ("", r.celex);
  }
}

TEST_F(JumpDialog, NextStartRestoresTheSavedDesignation) {
  WriteIniFile("Ugras", "kiado", "rendeletek");  // case ignored
  WriteIniFile("Ugras", "evszam", "2010");
  WriteIniFile("Ugras", "sorszam", "2");
  // Start values that differ from the expected results, so the checks fail if the step never runs.
  int issuer = -2, rows = -1;
  std::string year, serial;
  bool celex_off = false;
  Script s;
  s.then([&] {
     issuer = CBB_GetSelIndex(1007, 231);
     year = field(221);
     serial = field(222);
     rows = LB_GetCount(1007, 200);
     DialogData_tag* d = dlg_find(1007);
     for (int i = 0; d && i < d->nedits; i++)
       if (d->edits[i].id == 104) celex_off = !XtIsSensitive(d->edits[i].w);
     click(button(2));
   }).start();
  EXPECT_EQ(0, app_run_dialog("DIRECTDLG", fgv_keres_ugras, 1007));
  EXPECT_EQ(1, issuer);
  EXPECT_EQ("2010", year);
  EXPECT_EQ("2", serial);
  EXPECT_EQ(2, rows);
  EXPECT_TRUE(celex_off);  // database 1 has no CELEX numbers
}

TEST_F(JumpDialog, AbbreviationFillsTheFieldsAndDoubleClickAccepts) {
  std::string year, serial;
  int issuer = -2;
  Script s;
  s.then([&] {
     LB_SetSelIndex(1007, 200, 0);
     // The dialog procedure is called directly, with the control id as second argument and the
     // notification code in the high word of the third.
     fgv_keres_ugras(273, 200, 1UL << 16);  // the list's selection change
     year = field(221);
     serial = field(222);
     issuer = CBB_GetSelIndex(1007, 231);
     fgv_keres_ugras(273, 200, 2UL << 16);  // double click acts as OK
   }).start();
  EXPECT_EQ(1, app_run_dialog("DIRECTDLG", fgv_keres_ugras, 1007));
  EXPECT_EQ("2010", year);
  EXPECT_EQ("1", serial);
  EXPECT_EQ(0, issuer);
  EXPECT_EQ(2010, retstru_dlg_keres_ugras.ev);
  EXPECT_EQ(1, retstru_dlg_keres_ugras.sorszam);
  EXPECT_EQ('T', retstru_dlg_keres_ugras.betu);
}

TEST_F(JumpDialog, UnopenableDatabaseAbandonsTheDialog) {
  dt_ugras = 57;  // no such catalogue entry
  // The dialog gives up while starting, so no script is needed to close it.
  EXPECT_EQ(-2, app_run_dialog("DIRECTDLG", fgv_keres_ugras, 1007));
  EXPECT_EQ(nullptr, dlg_find(1007));
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

// Without a document window there is no list to take the relations of.
TEST_F(JumpDialog, RelationsWithoutAWindowAbandonTheDialog) {
  retstru_dlg_keres_kapcsolatok.ev = 7;
  EXPECT_EQ(-2, app_run_dialog("KAPCSOLATDLG", fgv_keres_kapcsolatok, 1008));
  EXPECT_EQ(nullptr, dlg_find(1008));
  EXPECT_EQ(7, retstru_dlg_keres_kapcsolatok.ev);
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

// The database combo lists the fixture's one database; OK stores the same
// record as DIRECTDLG and dt_ugras names the chosen database.
TEST_F(JumpDialog, DatabaseChoiceJumpsInTheChosenDatabase) {
  // Replaces the value set by SetUp, so the check at the end shows that the dialog itself stored
  // the chosen database.
  dt_ugras = -5;
  // after_heading keeps -2 when the combo has no heading row, which the check below accepts beside
  // 0.
  int rows = -1, issuers = -1, after_heading = -2;
  Script s;
  s.then([&] {
     rows = LB_GetCount(1007, 200);
     ET_SetText(1007, 221, "2010", nullptr);
     ET_SetText(1007, 222, "2", nullptr);
     CBB_SetSelIndex(1007, 231, 1);
   })
      .then([&] {
        // A heading row (row 0 when the list starts with one) empties the lists.
        if (CBB_GetSelIndex(1007, 106) == 1) {
          CBB_SetSelIndex(1007, 106, 0);
          fgv_keres_ugrasdb(273, 106, 1UL << 16);
          after_heading = LB_GetCount(1007, 200);
          CBB_SetSelIndex(1007, 106, 1);
          fgv_keres_ugrasdb(273, 106, 1UL << 16);
          // Entered again so that OK does not depend on the fields surviving the two changes of
          // row.
          ET_SetText(1007, 221, "2010", nullptr);
          ET_SetText(1007, 222, "2", nullptr);
          CBB_SetSelIndex(1007, 231, 1);
        }
        issuers = CBB_GetSelIndex(1007, 231);
        click(button(1));
      })
      .start();
  ASSERT_EQ(1, app_run_dialog("DIRECTDLGDB", fgv_keres_ugrasdb, 1007));
  EXPECT_EQ(2, rows);
  EXPECT_TRUE(after_heading == -2 || after_heading == 0) << after_heading;
  EXPECT_EQ(1, issuers);
  EXPECT_EQ(xl_dbase_no2dt(1), dt_ugras);
  EXPECT_EQ(2010, retstru_dlg_keres_ugras.ev);
  EXPECT_EQ(2, retstru_dlg_keres_ugras.sorszam);
  EXPECT_EQ('K', retstru_dlg_keres_ugras.betu);
  EXPECT_EQ("Rendeletek", setting("kiado"));
}

}  // namespace
}  // namespace dlgtest
