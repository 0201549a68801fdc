// GUI tests of the information dialogs built from the program's own
// template file under Xvfb: the time machine lists the text's time states,
// selects the one shown and leaves the chosen one in its record; the
// bookmark list deletes and picks entries; the program information shows
// the registry's version and title.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/dlgbox.h"
#include "tests/support/dialog_app_double.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/resource.h"
#include "common/bookmark.h"
#include "dialogs/infodlg.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dialog.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"

namespace dlgtest {
namespace {

class InfoDialogs : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    initbookmark();
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
    initbookmark();
  }
  static Widget button(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  char saved_[RESNAME_LEN] = "";
  ScriptedDialogApp app_;
};

int g_active = -1;
int fake_active() { return g_active; }

TEST_F(InfoDialogs, ProgramInformationShowsVersionAndTitle) {
  FuncRegStruct saved = FuncReg;
  snprintf(FuncReg.version, sizeof FuncReg.version, "2.41");
  snprintf(FuncReg.title, sizeof FuncReg.title, "Tavorin Kodrix");
  std::string version, title;
  Script s;
  s.then([&] {
     char buf[300];
     ST_GetText(DLG_PROGRAMINFO, 902, buf, sizeof buf);
     version = buf;
     ST_GetText(DLG_PROGRAMINFO, 901, buf, sizeof buf);
     title = buf;
     click(button(DLG_PROGRAMINFO, 2));
   }).start();
  EXPECT_EQ(1, app_run_dialog("PROGRAMINFO", fgv_sugo_program, DLG_PROGRAMINFO));
  EXPECT_EQ("2.41", version);
  EXPECT_EQ("Tavorin Kodrix", title);
  FuncReg = saved;
}

TEST_F(InfoDialogs, BookmarkListDeletesThenPicks) {
  int h1 = mt_to_handle(1, HK_JOGSZAB), h2 = mt_to_handle(2, HK_JOGSZAB);
  addbookmark(h1, 10);
  addbookmark(h2, 20);
  addbookmark(h1, 30);
  retstru_dlg_szoveg_allbookmark = {0, 0};
  int rows_after_delete = -1;
  Script s;
  s.then([&] {
     ODLB_SetSelIndex(DLG_BOOKMARK, 200, 1);
     click(button(DLG_BOOKMARK, 115));
   })
      .then([&] {
        rows_after_delete = getbookmarkcount();
        ODLB_SetSelIndex(DLG_BOOKMARK, 200, 1);
        click(button(DLG_BOOKMARK, 1));
      })
      .start();
  EXPECT_EQ(1, app_run_dialog("BOOKMARK", fgv_szoveg_allbookmark, DLG_BOOKMARK));
  EXPECT_EQ(2, rows_after_delete);
  EXPECT_EQ(h1, retstru_dlg_szoveg_allbookmark.handle);
  EXPECT_EQ(30, retstru_dlg_szoveg_allbookmark.para);
}

// With no bookmarks OK and delete start disabled; deleting the last one
// leaves OK enabled, and OK then acts as Cancel.
TEST_F(InfoDialogs, BookmarkListEmptyAndEmptied) {
  struct Case {
    int bookmarks;
    bool ok_enabled;
  } cases[] = {{0, false}, {1, true}};
  for (const Case& c : cases) {
    initbookmark();
    if (c.bookmarks) addbookmark(mt_to_handle(1, HK_JOGSZAB), 5);
    bool enabled = true;
    Script s;
    s.then([&] {
       enabled = XtIsSensitive(button(DLG_BOOKMARK, 1));
       if (c.bookmarks) {
         ODLB_SetSelIndex(DLG_BOOKMARK, 200, 0);
         fgv_szoveg_allbookmark(DLG_MSG_COMMAND, 115, 0);
       }
     })
        .then([&] { fgv_szoveg_allbookmark(DLG_MSG_COMMAND, 1, 0); })
        .start();
    EXPECT_EQ(0, app_run_dialog("BOOKMARK", fgv_szoveg_allbookmark, DLG_BOOKMARK));
    EXPECT_EQ(c.ok_enabled, enabled) << c.bookmarks;
    EXPECT_EQ(0, getbookmarkcount());
  }
}

// A title list standing in for the law text, with a time-state work file
// of two states.
struct TimeStates {
  xtopen::Installed inst{make()};
  int list = -1;
  static xtfix::Installation make() {
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(2));
    return i;
  }
  bool setup() {
    if (!inst.ok() || inst.start() != 0) return false;
    list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    if (list < 0) return false;
    liststru* l = xl_list_rec(list);
    std::string work = "ido$list.tim", err;
    if (!xtfix::write_list_file(inst.written().write_dir + work,
                                {"2EE0 3000 2008.01.01 - 2009.12.31", "3000 FFF1 2010.01.01-tol"},
                                &err))
      return false;
    snprintf(l->work[XL_WF_TIMES], XL_WORKNAMELEN, "%s", work.c_str());
    return true;
  }
  ~TimeStates() {
    if (list >= 0) {
      xl_list_rec(list)->work[XL_WF_TIMES][0] = 0;
      xl_list_close(list);
    }
  }
};

TEST_F(InfoDialogs, TimeMachineOffersTheStatesAndStoresTheChosenOne) {
  TimeStates t;
  ASSERT_TRUE(t.setup()) << t.inst.error();
  g_active = mt_to_handle(t.list, HK_JOGSZAB);
  app_.active_fn = fake_active;
  retstru_dlg_idogep_szovegvaltozas = {-1, 0, 0};
  int rows = -1;
  std::string second;
  Script s;
  s.then([&] {
     rows = LB_GetCount(DLG_TIMEINT, 200);
     char buf[200] = "";
     LB_GetItemData(DLG_TIMEINT, 200, 1, buf, sizeof buf);
     second = buf;
     LB_SetSelIndex(DLG_TIMEINT, 200, 1);
     click(button(DLG_TIMEINT, 1));
   }).start();
  EXPECT_EQ(1, app_run_dialog("TIMEINTDLG", fgv_idogep_szovegvaltozas, DLG_TIMEINT));
  EXPECT_EQ(2, rows);
  EXPECT_NE(std::string::npos, second.find("2010.01.01")) << second;
  EXPECT_EQ(1, retstru_dlg_idogep_szovegvaltozas.index);
  EXPECT_EQ(0x3000, retstru_dlg_idogep_szovegvaltozas.from);
  EXPECT_EQ(0xFFF1, retstru_dlg_idogep_szovegvaltozas.to);
  // The list was closed: it opens again.
  EXPECT_EQ(2, xl_time_open(t.list));
  xl_time_close();
}

TEST_F(InfoDialogs, TimeMachineCancelAndNoTextAndComparison) {
  // No law text active: no dialog.
  g_active = -1;
  app_.active_fn = fake_active;
  EXPECT_EQ(-2, fgv_idogep_szovegvaltozas(DLG_MSG_INIT, 0, 0));
  // The comparison picker before its slot was set.
  EXPECT_EQ(0, fgv_idogep_szovegvaltozascompare(WM_TIMEINT_SETMT, (unsigned)-1, 0));
  EXPECT_EQ(-2, fgv_idogep_szovegvaltozascompare(DLG_MSG_INIT, 0, 0));

  TimeStates t;
  ASSERT_TRUE(t.setup()) << t.inst.error();
  retstru_dlg_idogep_szovegvaltozas = {7, 8, 9};
  EXPECT_EQ(0, fgv_idogep_szovegvaltozascompare(WM_TIMEINT_SETMT, (unsigned)t.list, 0));
  int rows = -1;
  Script s;
  s.then([&] {
     rows = LB_GetCount(DLG_TIMEINT, 200);
     click(button(DLG_TIMEINT, 2));
   }).start();
  EXPECT_EQ(0, app_run_dialog("TIMEINTDLG", fgv_idogep_szovegvaltozascompare, DLG_TIMEINT));
  EXPECT_EQ(2, rows);
  EXPECT_EQ(7, retstru_dlg_idogep_szovegvaltozas.index);  // untouched
  EXPECT_EQ(2, xl_time_open(t.list));
  xl_time_close();
}

// Without a law text (or title index) active the text dialogs show their
// "no date" texts, and the zoomed title is not opened at all.
TEST_F(InfoDialogs, TextDialogsWithoutAText) {
  g_active = -1;
  app_.active_fn = fake_active;
  EXPECT_EQ(-2, fgv_cimmutato_szovegcim(DLG_MSG_INIT, 0, 0));
  struct Case {
    const char* name;
    int id;
    long (*proc)(unsigned, unsigned, unsigned long);
    int control;
    const char* shown;
    int result;
  } cases[] = {
      {"JOGINFODLG", DLG_TEXTINFO, fgv_idogep_szoveginformacio, 211, "---", 0},
      {"PARAINFO", DLG_PARAINFO, fgv_idogep_parainformacio, 211, "", 0},
      {"CELEXNUMBER", DLG_CELEX, fgv_celexdialog, 220, "", 1},
  };
  for (const Case& c : cases) {
    std::string shown = "?";
    Script s;
    s.then([&] {
       char buf[200] = "";
       if (c.control == 220) ET_GetText(c.id, 220, buf, nullptr, sizeof buf);
       else ST_GetText(c.id, c.control, buf, sizeof buf);
       shown = buf;
       click(button(c.id, 2));
     }).start();
    EXPECT_EQ(c.result, app_run_dialog(c.name, c.proc, c.id)) << c.name;
    EXPECT_EQ(c.shown, shown) << c.name;
  }
}

// The date fields are one line high: a date that fits the field stays on
// one line even when the font's widest glyph (a cautious measure for
// breaking longer texts) is wide, or its words are squeezed into the one
// line's height a few pixels each.
TEST_F(InfoDialogs, TextTimeDataDatesStayOnOneLine) {
  g_active = -1;
  app_.active_fn = fake_active;
  const char* dates[2] = {"2001. december 20.", "2002. 01. 01."};
  struct Seen {
    int column = -1, label = -1, lines = -1;
    std::string text;
  } seen[2];
  Script s;
  s.then([&] {
     DialogData_tag* d = dlg_find(DLG_TEXTINFO);
     if (d) d->fontwidth = 40;  // a font with a wide glyph in it
     for (int k = 0; d && k < 2; k++) {
       ST_SetText(DLG_TEXTINFO, 211 + k, dates[k]);
       for (int i = 0; i < d->nstatics; i++) {
         if (d->statics[i].id != 211 + k) continue;
         Dimension cw = 0, lw = 0;
         WidgetList kids = nullptr;
         Cardinal n = 0;
         XtVaGetValues(d->statics[i].column, XmNwidth, &cw, XmNchildren, &kids, XmNnumChildren, &n,
                       NULL);
         if (n > 0) XtVaGetValues(kids[0], XmNwidth, &lw, NULL);
         seen[k].column = cw;
         seen[k].label = lw;
         seen[k].lines = (int)n;
       }
       char buf[64] = "";
       ST_GetText(DLG_TEXTINFO, 211 + k, buf, sizeof buf);
       seen[k].text = buf;
     }
     click(button(DLG_TEXTINFO, 2));
   }).start();
  EXPECT_EQ(0, app_run_dialog("JOGINFODLG", fgv_idogep_szoveginformacio, DLG_TEXTINFO));
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(dates[k], seen[k].text) << 211 + k;
    EXPECT_EQ(1, seen[k].lines) << 211 + k << ": one label, as high as the field";
    EXPECT_GT(seen[k].column, 100) << 211 + k;
    EXPECT_EQ(seen[k].column, seen[k].label) << 211 + k;
  }
}

}  // namespace
}  // namespace dlgtest
