// The commands whose work differs by the kind of the active window, in
// process on the test display with a real window of every kind made through
// the engine windows' creation calls, each activated as the user activates
// it (its procedure refreshes the menus for it) and the command chosen by
// its menu id: the counts (1201), on a law text its own and on a title
// index those of every text it lists, nothing on the other kinds, its menu
// item enabled on those two alone; the text's copy (1012), enabled on a law
// text and a comparison; the keyword search (1055), which starts from every
// keyword on a title index and from the text's own on a law text, and
// offers the text's own again only there. Message boxes print their title
// and text (self-test mode).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/startup.h"
#include "common/cmdids.h"
#include "common/ctlids.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/keyworddlg.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_centre.h"
#include "engine/xl_click.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "search/xl_tszo.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_lists.h"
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

std::string cwi(const std::string& utf8) { return xtfix::to_cwi2(utf8); }

// The database's keywords; the first law refers to the second one.
const std::vector<std::string> kKeywords = {"ADÓ", "ÁLLAT", "BÍRÓSÁG", "CSALÁD"};

class KindCommands : public testing::Test, protected apptest::KeptWindows {
 protected:
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_kind_commands_gui_test");
    // A child becomes active when it gets the keyboard focus, which only a
    // frame holding the focus passes on: an earlier case may have left the
    // focus following the pointer, somewhere off the frame.
    XGetInputFocus(GlobalDisplay, &focus_was_, &revert_was_);
    XSetInputFocus(GlobalDisplay, XtWindow(FirstWin->w[FW_SHELL]), RevertToPointerRoot,
                   CurrentTime);
    XSync(GlobalDisplay, False);
    FirstDialog = nullptr;
    for (int i = 0; i < DLG_STACK_SLOTS; i++) DialogOnList[i] = -1;
    xtfix::Installation inst;
    xtfix::Database db = xtopen::laws_db(2);
    db.documents[0].paragraphs = {{"@A1~Kertek törvénye"},
                                  {"@A2~I. Fejezet"},
                                  {"1. § Szöveg@B1. jegyzet~ vége.@y1,0~"},
                                  {"2. § Tovább."}};
    inst.databases.push_back(db);
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    std::string err;
    ASSERT_TRUE(xtfix::write_keyword_list(in_->db(0).dir, "01mutato", kKeywords, &err)) << err;
    ASSERT_EQ(in_->start(), 0);
    FuncReg.progtype = 100;
    FuncReg.opendno = -1;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
  }
  void TearDown() override {
    close_kept();
    xl_tszo_unlock();
    memset(tszopufi, 1, sizeof tszopufi);
    argv_test = 0;
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    in_.reset();
    // The focus as the case found it: following the pointer, or nowhere.
    if (GlobalDisplay && (focus_was_ == PointerRoot || focus_was_ == None)) {
      XSetInputFocus(GlobalDisplay, focus_was_, revert_was_, CurrentTime);
      XSync(GlobalDisplay, False);
    }
  }

  // Runs a command; what the boxes printed.
  static std::string run(unsigned id) {
    testing::internal::CaptureStdout();
    fgv_wintrel(273, id, 0);
    xttest::settle();
    return testing::internal::GetCapturedStdout();
  }

  std::unique_ptr<xtopen::Installed> in_;
  xttest::TempDir dir_;
  char saved_rfn_[RESNAME_LEN] = "";
  Window focus_was_ = PointerRoot;
  int revert_was_ = RevertToPointerRoot;
};

TEST_F(KindCommands, CountsAndTheTextsCopyFollowTheKind) {
  EveryKind k;
  ASSERT_NO_FATAL_FAILURE(open_every_kind(dir_.slashed(), &k));
  const int index = k.index, centre = k.centre, law = k.law, alcim = k.alcim, lbjlst = k.lbjlst,
            keywords = k.keywords, footnote = k.footnote, picture = k.picture,
            comparison = k.comparison;
  argv_test = 1;  // boxes print instead of waiting

  const std::string one = "Információ " + cwi("A szöveg ");
  const std::string every = "Információ " + cwi("A szövegek ");
  struct Case {
    const char* what;
    int handle;
    std::string box;  // the start of the counts' box; "" none
    bool copy;        // the text's copy offered
  } cases[] = {
      {"title index", index, every, false},
      {"law text", law, one, true},
      {"comparison", comparison, "", true},
      {"centre lines", centre, "", false},
      {"subtitles", alcim, "", false},
      {"footnote list", lbjlst, "", false},
      {"keywords", keywords, "", false},
      {"one footnote", footnote, "", false},
      {"picture", picture, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    activate(c.handle);
    EXPECT_EQ(mrtest::enabled(IDM_COUNTS), !c.box.empty()) << "the counts' menu item";
    EXPECT_EQ(mrtest::enabled(IDM_SZOVEG_CLIPBOARD), c.copy) << "the copy's menu item";
    std::string out = run(IDM_COUNTS);
    if (c.box.empty()) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(out.compare(0, c.box.size(), c.box), 0) << out;
    }
  }
}

// Whether control `id` of dialog `dlg` takes input; -1 no such control.
int sensitive(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return XtIsSensitive(d->buttons[i].w) ? 1 : 0;
  return -1;
}
Widget dialog_button(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < d->nbuttons; i++)
    if (d->buttons[i].id == id) return d->buttons[i].w;
  return nullptr;
}

TEST_F(KindCommands, KeywordSearchStartsFromTheKindsKeywords) {
  int index = open_index();
  ASSERT_GT(index, 0);
  int law = open_text(0);
  ASSERT_GT(law, 0);
  const int D = DLG_TARGYSZO;
  struct Case {
    const char* what;
    int handle;
    std::string shown;  // the keywords the dialog counts
    int own;            // its button of the text's own keywords takes input
  } cases[] = {
      {"title index", index, "4", 0},
      {"law text", law, "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    activate(c.handle);
    ASSERT_TRUE(mrtest::enabled(IDM_KERES_TARGYSZO));
    // What an earlier search left: two keywords.
    memset(tszopufi, 0, sizeof tszopufi);
    tszopufi[0] = tszopufi[3] = 1;
    std::string shown = "?";
    int own = -1;
    dlgtest::Script s;
    s.when([&] { return dlg_find(D) != nullptr; }, "the keyword dialog",
           [&] {
             if (!dlg_find(D)) return;
             char b[32] = "";
             ST_GetText(D, IDC_KEYWORD_COUNT, b, sizeof b);
             shown = b;
             own = sensitive(D, IDC_KEYWORD_OF_TEXT);
             dlgtest::click(dialog_button(D, IDC_CANCEL));
           })
        .start();
    std::string out = run(IDM_KERES_TARGYSZO);
    EXPECT_EQ(out, "");
    EXPECT_EQ(shown, c.shown) << "the keywords the search starts from";
    EXPECT_EQ(own, c.own) << "the text's own keywords offered";
  }
}

}  // namespace
