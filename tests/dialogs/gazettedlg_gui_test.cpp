// GUI tests of the gazette-issue dialog (KOZLONYSZUKITDLG) from the
// program's template file over a fixture installation with two
// publications (and a third without issue files): the record shown at the
// start (years 1900 and 2100 not shown), the match of a typed year and
// number (1900 and 2100 match nothing), OK with an issue row clicked and
// with no rows at all, a new publication taking its first issue, the width
// toggle, and the lists closed however the dialog ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/dlgbox.h"
#include "common/engresult.h"
#include "tests/support/box_function.h"
#include "tests/support/dialog_app_double.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/gazettedlg.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "search/xl_lists.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"

namespace dlgtest {
namespace {

const int D = DLG_KOZLONY;

int g_active = -1;
int fake_active() { return g_active; }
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

class GazetteDialog : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    box_ = std::make_unique<xttest::BoxFunction>(record_box);
    app_.active_fn = fake_active;
    boxes.clear();
    ASSERT_TRUE(inst_.ok()) << inst_.error();
    const std::string dir = inst_.db().dir;
    std::string err;
    ASSERT_TRUE(xtfix::write_list_file(
        dir + "01kiado.dat", {"0 Magyar Közlöny", "1 Hivatalos Értesítő", "2 Üres kiadvány"}, &err))
        << err;
    // Oldest first in the file; the list shows them newest first.
    ASSERT_TRUE(xtfix::write_gazette(dir, 1, 1,
                                     {{1900, "5", "1900.03.01.", {0}},
                                      {2010, "12", "2010.02.01.", {0}},
                                      {2010, "13", "2010.02.08.", {1}},
                                      {2011, "1", "2011.01.03.", {1}}},
                                     &err))
        << err;
    ASSERT_TRUE(xtfix::write_gazette(dir, 1, 2, {{2012, "7", "2012.05.05.", {0}}}, &err)) << err;
    ASSERT_EQ(0, inst_.start());
    list_ = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(list_, 0);
    g_active = mt_to_handle(list_, HK_CIMMUTATO);
    retstru_dlg_keres_kozlony = {-1, 0, "", ""};
  }
  void TearDown() override {
    DialogGui::TearDown();
    if (list_ >= 0) xl_cimmut_close(list_);
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    box_.reset();
    g_active = -1;
  }
  static Widget button(int id) {
    DialogData_tag* d = dlg_find(D);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  static ODListRegister_tag* issues() {
    DialogData_tag* d = dlg_find(D);
    for (int i = 0; d && i < d->nodlists; i++)
      if (d->odlists[i].id == 200) return &d->odlists[i];
    return nullptr;
  }
  static std::string edit(int id) {
    char b[128] = "";
    ET_GetText(D, id, b, nullptr, sizeof b);
    return b;
  }
  static std::string description() {
    char b[128] = "";
    ST_GetText(D, 210, b, sizeof b);
    return b;
  }
  // A typed field: its text, then the change notification the edit sends.
  static void type(int id, const char* text) {
    ET_SetText(D, id, text, nullptr);
    fgv_keres_kozlony(DLG_MSG_COMMAND, (unsigned)id, (unsigned long)DLG_N_CHANGE << 16);
  }
  // The user picks publication row `row` from the combo.
  static void pick_publication(int row) {
    CBB_SetSelIndex(D, 230, row);
    fgv_keres_kozlony(DLG_MSG_COMMAND, 230, 0);
  }
  static int run() { return app_run_dialog("KOZLONYSZUKITDLG", fgv_keres_kozlony, D); }

  xtopen::Installed inst_{installation()};
  int list_ = -1;
  char saved_rfn_[RESNAME_LEN] = "";
  std::unique_ptr<xttest::BoxFunction> box_;
  ScriptedDialogApp app_;
};

TEST_F(GazetteDialog, TemplateAndProcedureAreReal) {
  EXPECT_EQ(1, app_has_template("KOZLONYSZUKITDLG"));
}

struct StartCase {
  const char* what;
  tag_retstru_dlg_keres_kozlony record;
  int publication, rows;
  const char* year;
  const char* issue;
  const char* description;
  int year_after;  // the record's year once the dialog is cancelled
};

TEST_F(GazetteDialog, StartShowsTheRecordWithinTheYearRange) {
  const StartCase cases[] = {
      {"program start", {-1, 0, "", ""}, 0, 4, "", "", "", 0},
      {"unknown publication clears", {7, 2010, "12", ""}, 0, 4, "", "", "", 0},
      {"a stored issue", {0, 2010, "12", ""}, 0, 4, "2010", "12", "2010.02.01.", 2010},
      {"year 1900 not shown", {0, 1900, "5", ""}, 0, 4, "", "5", "", 1900},
      {"year 2100 not shown", {0, 2100, "5", ""}, 0, 4, "", "5", "", 2100},
      {"year 1901 shown", {0, 1901, "5", ""}, 0, 4, "1901", "5", "", 1901},
      {"second publication", {1, 2012, "7", ""}, 1, 1, "2012", "7", "2012.05.05.", 2012},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    retstru_dlg_keres_kozlony = c.record;
    int publication = -2, rows = -1, selected = -2;
    std::string year, issue, desc;
    Script s;
    s.then([&] {
       publication = CBB_GetSelIndex(D, 230);
       rows = issues() ? issues()->rows : -1;
       selected = ODLB_GetSelIndex(D, 200);
       year = edit(221);
       issue = edit(222);
       desc = description();
       click(button(2));
     }).start();
    EXPECT_EQ(0, run());
    EXPECT_EQ(c.publication, publication);
    EXPECT_EQ(c.rows, rows);
    EXPECT_EQ(0, selected);
    EXPECT_EQ(c.year, year);
    EXPECT_EQ(c.issue, issue);
    EXPECT_EQ(c.description, desc);
    EXPECT_EQ(c.year_after, retstru_dlg_keres_kozlony.ev);
    EXPECT_EQ(0, xl_kiadvany_count()) << "publication list closed";
    EXPECT_EQ(0, xl_kiadvanyszam_count()) << "issue list closed";
  }
  EXPECT_TRUE(boxes.empty());
}

// The issue rows the list draws begin with a blank, as the other lists' rows
// do: newest first, "label/year date".
TEST_F(GazetteDialog, IssueRowsBeginWithABlank) {
  std::vector<std::string> rows;
  Script s;
  s.then([&] {
     ODListRegister_tag* o = issues();
     ASSERT_NE(nullptr, o);
     ASSERT_NE(nullptr, o->provider);
     for (long r = 0; r < o->rows; r++) {
       char** cells = o->provider(r);
       rows.push_back(cells && cells[0] ? cells[0] : "");
     }
     click(button(2));
   }).start();
  EXPECT_EQ(0, run());
  EXPECT_EQ((std::vector<std::string>{" 1/2011 2011.01.03.", " 13/2010 2010.02.08.", " 12/2010 2010.02.01.",
                                      " 5/1900 1900.03.01."}),
            rows);
}

struct MatchCase {
  const char* year;
  const char* issue;
  const char* description;
};

TEST_F(GazetteDialog, TypedYearAndNumberMatchAnIssue) {
  const MatchCase cases[] = {
      {"2010", "12", "2010.02.01."},
      {"2010", "13", "2010.02.08."},
      {"2011", "1", "2011.01.03."},
      {"1900", "5", ""},   // an issue of 1900 exists but the year is out of range
      {"2100", "5", ""},
      {"2010", "12 ", ""}, // the number must be equal
      {"2010", "14", ""},
      {"abc", "12", ""},
      {" 2010x", "12", "2010.02.01."},  // the leading number is the year
      {"99999999999999", "12", ""},
  };
  std::vector<std::string> got;
  Script s;
  s.then([&] {
     for (const MatchCase& c : cases) {
       type(221, c.year);
       type(222, c.issue);
       got.push_back(description());
     }
     click(button(2));
   }).start();
  EXPECT_EQ(0, run());
  ASSERT_EQ(sizeof cases / sizeof cases[0], got.size());
  for (size_t i = 0; i < got.size(); i++)
    EXPECT_EQ(cases[i].description, got[i]) << cases[i].year << "/" << cases[i].issue;
}

// The user clicks the second issue row, then OK: the row's designation is
// the record.
TEST_F(GazetteDialog, OkWithAClickedIssueRow) {
  std::string year, issue, desc;
  int selected = -1;
  Script s;
  s.then([&] {
     ODListRegister_tag* o = issues();
     ASSERT_NE(nullptr, o);
     XFontStruct* f = o->font;
     // Rows go by the font's full glyph height.
     int lh = f ? f->max_bounds.ascent + f->max_bounds.descent : 13;
     click(o->draw, 20, 2 + lh + lh / 2);
   })
      .then([&] {
        selected = ODLB_GetSelIndex(D, 200);
        year = edit(221);
        issue = edit(222);
        desc = description();
        click(button(1));
      })
      .start();
  EXPECT_EQ(1, run());
  EXPECT_EQ(1, selected);
  EXPECT_EQ("2010", year);
  EXPECT_EQ("13", issue);
  EXPECT_EQ("2010.02.08.", desc);
  const tag_retstru_dlg_keres_kozlony& r = retstru_dlg_keres_kozlony;
  EXPECT_EQ(0, r.kiadvany);
  EXPECT_EQ(2010, r.ev);
  EXPECT_STREQ("13", r.szam);
  EXPECT_STREQ("2010.02.08.", r.leiras);
  EXPECT_EQ(0, xl_kiadvany_count());
  EXPECT_EQ(0, xl_kiadvanyszam_count());
}

TEST_F(GazetteDialog, DoubleClickOnTheListAccepts) {
  Script s;
  s.then([&] {
     ODLB_SetSelIndex(D, 200, 3);
     fgv_keres_kozlony(DLG_MSG_COMMAND, 200, (unsigned long)DLG_N_SELCHANGE << 16);
     fgv_keres_kozlony(DLG_MSG_COMMAND, 200, (unsigned long)DLG_N_DBLCLK << 16);
   }).start();
  EXPECT_EQ(1, run());
  // The row's own designation, even of a year outside the range.
  EXPECT_EQ(1900, retstru_dlg_keres_kozlony.ev);
  EXPECT_STREQ("5", retstru_dlg_keres_kozlony.szam);
  EXPECT_STREQ("1900.03.01.", retstru_dlg_keres_kozlony.leiras);
}

// A publication without issue files: no rows, nothing selected; OK keeps
// the typed designation (the number cut to 15 characters).
TEST_F(GazetteDialog, OkWithoutAnyIssueRow) {
  int rows = -1, selected = 0;
  Script s;
  s.then([&] {
     pick_publication(2);
     rows = issues() ? issues()->rows : -1;
     selected = ODLB_GetSelIndex(D, 200);
     type(221, "2009");
     type(222, "44/B-0123456789XYZ");
     click(button(1));
   }).start();
  EXPECT_EQ(1, run());
  EXPECT_EQ(0, rows);
  EXPECT_EQ(-1, selected);
  const tag_retstru_dlg_keres_kozlony& r = retstru_dlg_keres_kozlony;
  EXPECT_EQ(2, r.kiadvany);
  EXPECT_EQ(2009, r.ev);
  EXPECT_STREQ("44/B-0123456789", r.szam);
  EXPECT_STREQ("", r.leiras);
}

TEST_F(GazetteDialog, NewPublicationTakesItsFirstIssueUnlessTheTypedOneMatches) {
  std::string year, issue, desc, year2, desc2;
  int rows = -1;
  Script s;
  s.then([&] {
     type(221, "2010");
     type(222, "12");
     pick_publication(1);  // 2010/12 is not in it: its first issue is shown
     rows = issues() ? issues()->rows : -1;
     year = edit(221);
     issue = edit(222);
     desc = description();
     type(221, "2010");
     type(222, "12");
     pick_publication(0);  // 2010/12 is in it: the typed issue stays
     year2 = edit(221);
     desc2 = description();
     click(button(2));
   }).start();
  EXPECT_EQ(0, run());
  EXPECT_EQ(1, rows);
  EXPECT_EQ("2012", year);
  EXPECT_EQ("7", issue);
  EXPECT_EQ("2012.05.05.", desc);
  EXPECT_EQ("2010", year2);
  EXPECT_EQ("2010.02.01.", desc2);
}

TEST_F(GazetteDialog, WidthToggleHidesAndShowsTheList) {
  int narrow = -1, wide = -1, x = 0, y = 0, h = 0;
  Script s;
  s.then([&] { click(button(999)); })
      .then([&] {
        GetDlgPos(D, &x, &y, &narrow, &h);
        click(button(999));
      })
      .then([&] {
        GetDlgPos(D, &x, &y, &wide, &h);
        click(button(2));
      })
      .start();
  EXPECT_EQ(0, run());
  EXPECT_EQ(184, narrow);
  EXPECT_EQ(289, wide);
}

// A window manager's close and a dialog ended by anything else close the
// lists as well.
TEST_F(GazetteDialog, ListsAreClosedHoweverTheDialogEnds) {
  Script s;
  s.then([&] { DestroyDialog(D, 5); }).start();
  EXPECT_EQ(5, run());
  EXPECT_EQ(0, xl_kiadvany_count());
  EXPECT_EQ(0, xl_kiadvanyszam_count());
}

TEST_F(GazetteDialog, MissingPublicationListAbandonsTheDialog) {
  std::remove((inst_.db().dir + "01kiado.dat").c_str());
  retstru_dlg_keres_kozlony = {0, 2010, "12", ""};
  EXPECT_EQ(-2, run());
  EXPECT_EQ(nullptr, dlg_find(D));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(2010, retstru_dlg_keres_kozlony.ev);
}

}  // namespace
}  // namespace dlgtest
