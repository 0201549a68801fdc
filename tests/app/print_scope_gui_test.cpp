// The print dialog offers what the window being printed allows, in process
// on the test display with the real document windows and the program's own
// dialog template, the print command chosen by its menu id: the marked
// rows only where the window has marks to keep to (the title index, the
// centre lines, the law text and the comparison), chosen only when it has
// some, the page range only for those, and on the DVD edition the side
// lists to print with the text only for the law text, its one footnote and
// its picture. OK in a window that lists texts (the title index, the
// centre lines) asks for no side list; OK with no click prints the whole
// window unless it has marks.
#include <gtest/gtest.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "common/cmdids.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/optdlg.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_click.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/tkwin.h"
#include "views/forward.h"

namespace {

const int kPrint = DLG_OPT_NYOMTATAS;

// Whether control `id` of dialog `dlg` takes input; -1 no such control.
int sensitive(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  if (!d) return -1;
  for (int i = 0; i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return XtIsSensitive(d->buttons[i].w) ? 1 : 0;
  for (int i = 0; i < d->nchecks; i++)
    if (d->checks[i].id == id) return XtIsSensitive(d->checks[i].w) ? 1 : 0;
  for (int i = 0; i < d->nradios; i++)
    if (d->radios[i].id == id) return XtIsSensitive(d->radios[i].w) ? 1 : 0;
  return -1;
}

Widget dialog_button(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  return nullptr;
}

// The scope button (0 all, 1 the selection, 2 a page range) the dialog
// shows chosen, as the toggle widgets hold it; -1 none, -2 two or more.
int scope_chosen(int dlg) {
  DialogData_tag* d = dlg_find(dlg);
  const int ids[] = {IDC_PRINT_ALL, IDC_PRINT_SELECTION, IDC_PRINT_PAGES};
  int chosen = -1;
  for (int k = 0; k < 3; k++)
    for (int i = 0; d && i < d->nradios; i++)
      if (d->radios[i].id == ids[k] && XmToggleButtonGetState(d->radios[i].w))
        chosen = chosen == -1 ? k : -2;
  return chosen;
}

// What the print dialog offered.
struct Offer {
  int selection = -1, pages = -1, side = -1, scope = -1;
};

class PrintScope : public testing::Test, protected apptest::KeptWindows {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_print_scope_gui_test");
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    xtfix::Installation inst;
    xtfix::Database db = xtopen::laws_db(2);
    db.documents[0].paragraphs = {{"@A1~Kertek törvénye"},
                                  {"@A2~I. Fejezet"},
                                  {"1. § Szöveg@B1. jegyzet~ vége."},
                                  {"2. § Tovább.@y100,0~"}};
    inst.databases.push_back(db);
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    ASSERT_EQ(in_->start(), 0);
    FuncReg.progtype = 100;
    FuncReg.opendno = -1;
    dvd_ = FuncReg.dvd;
    FuncReg.dvd = 1;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    oldalak_ = opcionyomtatas_oldalak;
  }
  void TearDown() override {
    close_kept();
    FuncReg.dvd = dvd_;
    opcionyomtatas_oldalak = oldalak_;
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    in_.reset();
  }

  // The print command in window h: what its dialog offered, then Cancel.
  Offer offered(int h) {
    activate(h);
    Offer o;
    dlgtest::Script s;
    s.then([&] {
       o.selection = sensitive(kPrint, IDC_PRINT_SELECTION);
       o.pages = sensitive(kPrint, IDC_PRINT_PAGES);
       o.side = sensitive(kPrint, IDC_PRINT_SIDE_NONE);
       o.scope = scope_chosen(kPrint);
       dlgtest::click(dialog_button(kPrint, 2));
     })
        .start();
    fgv_wintrel(273, IDM_TAVORIN_NYOMTAT, 0);
    xttest::settle();
    return o;
  }
  // The print dialog confirmed with no other click in window h: the
  // result record (the scope and the side list it asks for).
  tagOpcioNyomtatasRet confirmed(int h) {
    activate(h);
    retstru_dlg_opcio_nyomtatas.sidelist = -7;
    retstru_dlg_opcio_nyomtatas.oldalak = -7;
    dlgtest::Script s;
    s.then([&] { dlgtest::click(dialog_button(kPrint, 1)); }).start();
    EXPECT_EQ(1, app_run_dialog("PRINTDLG", fgv_opcio_nyomtatas, kPrint));
    xttest::settle();
    return retstru_dlg_opcio_nyomtatas;
  }

  std::unique_ptr<xtopen::Installed> in_;
  xttest::TempDir dir_;
  char saved_rfn_[RESNAME_LEN] = "";
  int dvd_ = 0, oldalak_ = 0;
};

TEST_F(PrintScope, EachKindOffersItsOwnScopeAndSideLists) {
  EveryKind k;
  ASSERT_NO_FATAL_FAILURE(open_every_kind(dir_.slashed(), &k));
  const int index = k.index, centre = k.centre, law = k.law, alcim = k.alcim, lbjlst = k.lbjlst,
            keywords = k.keywords, footnote = k.footnote, picture = k.picture,
            comparison = k.comparison;

  // Marks a row of the window's list, or clears them.
  auto mark = [](int h, bool on) {
    int s = handle_to_mt(h);
    if (handle_to_tipus(h) == HK_CIMMUTATO) {
      xl_cimmut_paraseleall(s, 0);
      if (on) xl_cimmut_paraseleset(s, 1, 1);
    } else if (handle_to_tipus(h) == HK_CENTER) {
      // The centre lines' marks are only counted.
      xl_list_rec(s)->selecount = on ? 1 : 0;
    } else {
      xl_text_paraseleall(s, 0);
      if (on) xl_text_paraseleset(s, 1, 1);
    }
  };
  struct Case {
    const char* what;
    int handle;
    bool marked;  // a row marked first
    Offer want;   // selection, pages, side lists, the scope chosen
  } cases[] = {
      {"title index", index, false, {0, 1, 0, 0}},
      {"title index, a row marked", index, true, {1, 1, 0, 1}},
      {"centre lines", centre, false, {0, 1, 0, 0}},
      {"centre lines, a row marked", centre, true, {1, 1, 0, 1}},
      {"law text", law, false, {0, 1, 1, 0}},
      {"law text, a paragraph marked", law, true, {1, 1, 1, 1}},
      {"law text, the mark gone again", law, false, {0, 1, 1, 0}},
      {"comparison", comparison, false, {0, 1, 0, 0}},
      {"comparison, a paragraph marked", comparison, true, {1, 1, 0, 1}},
      {"subtitles", alcim, false, {0, 0, 0, 0}},
      {"footnote list", lbjlst, false, {0, 0, 0, 0}},
      {"keywords", keywords, false, {0, 0, 0, 0}},
      {"one footnote", footnote, false, {0, 0, 1, 0}},
      {"picture", picture, false, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mark(c.handle, c.marked);
    Offer o = offered(c.handle);
    EXPECT_EQ(c.want.selection, o.selection) << "the marked rows";
    EXPECT_EQ(c.want.pages, o.pages) << "the page range";
    EXPECT_EQ(c.want.side, o.side) << "the side lists";
    EXPECT_EQ(c.want.scope, o.scope) << "the scope chosen (0 all, 1 the selection)";
    if (c.marked) mark(c.handle, false);
  }

  // OK with no other click: a window listing texts prints no side list; a
  // law text with none chosen prints the text alone; with nothing marked
  // the whole window is printed, with a mark only the marked part.
  struct Ok {
    const char* what;
    int handle;
    bool marked;
    int sidelist, scope;
  } oks[] = {
      {"title index", index, false, -1, 0},
      {"centre lines", centre, false, -1, 0},
      {"law text", law, false, 3, 0},
      {"law text, a paragraph marked", law, true, 3, 1},
      {"comparison", comparison, false, 3, 0},
      {"comparison, a paragraph marked", comparison, true, 3, 1},
  };
  for (const Ok& c : oks) {
    SCOPED_TRACE(c.what);
    mark(c.handle, c.marked);
    tagOpcioNyomtatasRet r = confirmed(c.handle);
    EXPECT_EQ(c.sidelist, r.sidelist) << "the side list";
    EXPECT_EQ(c.scope, r.oldalak) << "the scope (0 all, 1 the selection)";
    if (c.marked) mark(c.handle, false);
  }
}

}  // namespace
