// The lists that navigate, in process on the test display with the real
// document windows: keys sent to a centre window open its title-index line
// in a title-index window and its text line in a law-text window; keys
// sent to the subtitle, footnote-list and keyword windows of that law move the law
// text's caret to the row's paragraph. Browsing the zoomed title (its
// dialog chosen by its menu id, its buttons clicked) past the rows the
// title index shows scrolls that row into the window. Each step waits for
// its window or caret, bounded, and says what it waited for.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <Xm/ScrollBar.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/appservices.h"
#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/startup.h"
#include "common/cmdids.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/infodlg.h"
#include "engine/xl_access.h"
#include "engine/xl_centre.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/fixture/fixture_big.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/support/textenv.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/tkwin.h"
#include "views/forward.h"
#include "views/listwin.h"

namespace {

int count_windows(int kind) {
  int n = 0;
  for (int s = 0; s < 64; s++)
    if (app_frame->is_created(mt_to_handle(s, kind))) n++;
  return n;
}

// Runs events until cond holds (the failure below it says what it is).
bool until(const std::function<bool()>& cond) {
  return xttest::pump_until(cond, "the condition of the check that fails next");
}

xtfix::Database nav_laws() {
  xtfix::Database db = mrtest::laws();
  db.documents[0].paragraphs = {{"@A1~Lábjegyzetes törvény"}, {"@A2~I. Fejezet"},
                                {"1. § Szöveg@B1. jegyzet~ vége."}, {"@A2~II. Fejezet"},
                                {"2. § Tovább@B2. jegyzet~ itt.@y100,0~"}};
  return db;
}

class ListsNav : public testing::Test {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_lists_nav_gui_test");
    ASSERT_TRUE(env.ok) << env.error;
    szukit_ = opciorendszer_szukit;
    opciorendszer_szukit = 0;
  }
  void TearDown() override {
    for (int kind : {HK_TARGYSZO, HK_ALCIM, HK_LBJLST, HK_JOGSZAB, HK_CIMMUTATO, HK_CENTER})
      for (int s = 0; s < 64; s++)
        if (app_frame->is_created(mt_to_handle(s, kind))) MyDestroyWindow(mt_to_handle(s, kind));
    xttest::settle();
    opciorendszer_szukit = szukit_;
  }
  // Sends keys to the list area of window `handle`, made active first.
  void keys(int handle, const std::vector<KeySym>& syms) {
    SetActiveChild(handle);
    xttest::pump_until([&] { return GetActiveChild() == handle; },
                       "window " + std::to_string(handle) + " to become active");
    tagListWinData* w = get_child(handle);
    ASSERT_TRUE(w && w->mdichild && w->mdichild->draw) << "window " << handle;
    for (KeySym k : syms) {
      gui::send_key(XtWindow(w->mdichild->draw), k, 0);
      xttest::settle();
    }
  }
  static int caret(int law) {
    int cur = -1;
    st_jogszab_kerdezaktiv(law, &cur);
    return cur;
  }

  xtenv::TextEnv env{xtenv::one_db(nav_laws())};
  int szukit_ = 0;
};

TEST_F(ListsNav, CentreLinesAndSideListsReachTheirTargets) {
  std::string file = env.tmp.slashed() + "01center.mn1", err;
  ASSERT_TRUE(xtfix::write_centre_file(file,
                                       {"1 FEJLEC # Jog", "1.1 CIMMUTATO 1, 01cimmut.mn1 # Jog",
                                        "1.2 SZOVEG 1, A10T0001.TV # Lábjegyzetes"},
                                       &err))
      << err;
  int dbase = env.dbase(1);
  int cslot = xl_center_openfile(dbase, 4, file.c_str(), "Kozpont");
  ASSERT_GE(cslot, 0);
  int centre = mt_to_handle(cslot, HK_CENTER);
  ASSERT_EQ(EngineCreateCenterWindow(dbase, cslot, centre, "test"), centre);
  ASSERT_TRUE(until([&] { return get_child(centre) && XtIsRealized(get_child(centre)->mdichild->draw); }))
      << "the centre window shown";

  // Row 1, the title-index line: a title-index window.
  keys(centre, {XK_Down, XK_Return});
  ASSERT_TRUE(until([] { return count_windows(HK_CIMMUTATO) == 1; }))
      << "a title-index window from the centre's title-index line";

  // Row 2, the text line: the law in a law-text window.
  keys(centre, {XK_Down, XK_Return});
  ASSERT_TRUE(until([] { return count_windows(HK_JOGSZAB) == 1; }))
      << "a law-text window from the centre's text line";
  int law = -1;
  for (int s = 0; s < 64 && law < 0; s++)
    if (app_frame->is_created(mt_to_handle(s, HK_JOGSZAB))) law = mt_to_handle(s, HK_JOGSZAB);
  int slot = handle_to_mt(law);
  EXPECT_STREQ(xl_text_textname(slot), "A10T0001.TV");

  // The subtitle window: its third row ("II. Fejezet") moves the caret to
  // paragraph 3.
  int alcim = mt_to_handle(slot, HK_ALCIM);
  if (!app_frame->is_created(alcim)) {
    ASSERT_GE(EngineCreateAlcimWindow(slot, alcim, ""), 0);
  }
  ASSERT_TRUE(until([&] { return get_child(alcim) && XtIsRealized(get_child(alcim)->mdichild->draw); }))
      << "the subtitle window shown";
  ASSERT_GE(xl_text_alcimcount(slot), 3);
  long want = xl_text_alcimpara(slot, 2);
  ASSERT_EQ(want, 3);
  keys(alcim, {XK_Home, XK_Down, XK_Down, XK_Return});
  EXPECT_TRUE(until([&] { return caret(law) == want; }))
      << "the law's caret on the subtitle's paragraph, at " << caret(law);

  // The footnote list: its second row moves the caret to paragraph 4.
  int lbjlst = mt_to_handle(slot, HK_LBJLST);
  ASSERT_GE(EngineCreateLbjLstWindow(slot, lbjlst, ""), 0);
  ASSERT_TRUE(until([&] { return get_child(lbjlst) && XtIsRealized(get_child(lbjlst)->mdichild->draw); }))
      << "the footnote list shown";
  long fwant = xl_text_lbjpara(slot, 1);
  ASSERT_EQ(fwant, 4);
  st_jogszab_gotoline(law, 0);
  xttest::settle();
  keys(lbjlst, {XK_Home, XK_Down, XK_Return});
  EXPECT_TRUE(until([&] { return caret(law) == fwant; }))
      << "the law's caret on the footnote's paragraph, at " << caret(law);

  // The keyword window: the keyword's row leads to the paragraph it
  // stands in.
  ASSERT_GT(xl_text_tszcount(slot), 0);
  int tszo = mt_to_handle(slot, HK_TARGYSZO);
  ASSERT_GE(EngineCreateTargyszoWindow(slot, tszo, ""), 0);
  ASSERT_TRUE(until([&] { return get_child(tszo) && XtIsRealized(get_child(tszo)->mdichild->draw); }))
      << "the keyword window shown";
  st_jogszab_gotoline(law, 0);
  xttest::settle();
  keys(tszo, {XK_Home, XK_Return});
  EXPECT_TRUE(until([&] { return caret(law) == 4; }))
      << "the law's caret on the keyword's paragraph, at " << caret(law);
}

// A title index longer than its window, browsed in the zoomed title.
class ZoomedTitleBrowse : public testing::Test, protected apptest::KeptWindows {
 protected:
  void SetUp() override {
    progtype_ = FuncReg.progtype;
    opendno_ = FuncReg.opendno;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_lists_nav_gui_test");
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    xtfix::Installation inst;
    inst.databases.push_back(xtfix::big_title_database(1, 400));
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    ASSERT_EQ(in_->start(), 0);
    FuncReg.progtype = 100;
    FuncReg.opendno = -1;
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
  }
  void TearDown() override {
    close_kept();
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    FuncReg.progtype = progtype_;
    FuncReg.opendno = opendno_;
    in_.reset();
  }
  static Widget dialog_button(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }

  std::unique_ptr<xtopen::Installed> in_;
  char saved_rfn_[RESNAME_LEN] = "";
  decltype(FuncReg.progtype) progtype_ = 0;
  decltype(FuncReg.opendno) opendno_ = 0;
};

// The zoomed title's next and previous buttons make the neighbouring title
// current in the title index; one just below the last row shown, or just
// above the first, comes to the top of the window (the scroll bar with it).
TEST_F(ZoomedTitleBrowse, TheNeighbourOutsideTheWindowScrollsIntoView) {
  int h = open_index();
  ASSERT_GT(h, 0);
  SetActiveChild(h);
  ASSERT_TRUE(xttest::pump_until([&] { return GetActiveChild() == h; }, "the title index active"));
  tagListWinData* w = get_child(h);
  ASSERT_TRUE(w && w->mdichild);
  ASSERT_TRUE(xttest::pump_until([&] { return w->active != 0; }, "the title index shown"));
  const int v = w->visible;
  ASSERT_GT(v, 2);
  ASSERT_GT(w->count, 3 * v) << "the list is longer than three windows";
  struct Case {
    const char* what;
    int top, current;  // the window's first row and its current row before
    int button;
    int want;  // the row current, and the window's first row, after
  } cases[] = {
      {"next from the last row shown", 0, v - 1, IDC_ZOOMTITLE_NEXT, v},
      {"next from the last row shown, further down", v, 2 * v - 1, IDC_ZOOMTITLE_NEXT, 2 * v},
      {"previous from the first row shown", 2 * v, 2 * v, IDC_ZOOMTITLE_PREV, 2 * v - 1},
      {"next within the window", 0, v - 2, IDC_ZOOMTITLE_NEXT, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window brought to c.top (the row out of view goes to the top),
    // then the current row moved within it.
    st_cimmut_gotoline(h, w->count - 1);
    st_cimmut_gotoline(h, c.top);
    st_cimmut_gotoline(h, c.current);
    xttest::settle();
    ASSERT_EQ(c.top, w->first);
    ASSERT_EQ(c.current, w->current);
    int current = -1, first = -1, last = -1, bar = -1;
    dlgtest::Script s;
    s.then([&] { dlgtest::click(dialog_button(DLG_ZOOMTITLE, c.button)); })
        .then([&] {
          st_cimmut_kerdezaktiv(h, &current);
          M_kerdezlathato(h, &first, &last);
          XtVaGetValues(w->mdichild->vbar, XmNvalue, &bar, NULL);
          dlgtest::click(dialog_button(DLG_ZOOMTITLE, IDC_CANCEL));
        })
        .start();
    fgv_wintrel(273, IDM_CIMMUTATO_SZOVEGCIM, 0);
    xttest::settle();
    int row = c.current + (c.button == IDC_ZOOMTITLE_NEXT ? 1 : -1);
    EXPECT_EQ(row, current) << "the title browsed to is the index's current row";
    EXPECT_LE(first, row) << "shown from row " << first << " to " << last;
    EXPECT_GE(last, row) << "shown from row " << first << " to " << last;
    int top = c.want >= 0 ? c.want : c.top;
    EXPECT_EQ(top, first) << "the window's first row";
    EXPECT_EQ(top, bar) << "the scroll bar";
  }
}

}  // namespace
