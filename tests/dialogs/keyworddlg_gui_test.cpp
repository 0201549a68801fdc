// GUI tests of the subject-keyword dialog (TARGYSZODLG) and its word entry
// (INPUTSTRDLG) from the program's template file over a fixture database
// with a keyword list and a keyword word index: the start (counts, child
// keywords), jumping by typed letters (a letter no keyword continues with
// leaves the selection and field 220 as they were), OK with a chosen
// keyword and child and OK with no row (the dialog stays), narrowing by
// words (also within the listed keywords), showing all again, a failed word
// search leaving the list, and the keyword command on a title index.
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
#include "common/inifile.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/keyworddlg.h"
#include "dialogs/rowprov.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "search/xl_tszo.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"

namespace dlgtest {
namespace {

using xtfix::to_cwi2;

const int D = DLG_TARGYSZO;
const int W = DLG_TARGYSZO_SZAVAK;

int g_active = -1;
int fake_active() { return g_active; }
std::vector<std::string> boxes;
int record_box(int, const char*, const char* text, int) {
  boxes.push_back(text);
  return 1;
}

// The keywords in key order with their children ("#file,place|text").
const std::vector<std::string> kKeywords = {
    "ADÓ#A10T0001.TV,12|Adónem#A10T0002.TV,3|Illeték",
    "ADÓZÁS#A10T0002.TV,5|Bevallás",
    "ÁLLAT",
    "BÍRÓSÁG#A10T0001.TV,7|Szervezet",
    "CSALÁD#A10T0001.TV,1|Gyermek#A10T0002.TV,2|Gyám",
    "ÉPÍTÉS#A10T0002.TV,9|Engedély",
    "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ",  // longer than a typed key
};

xtfix::WordOcc at(std::uint32_t keyword) {
  xtfix::WordOcc o;
  o.doc = keyword;
  return o;
}

xtfix::Installation installation() {
  xtfix::Installation i;
  i.databases.push_back(xtopen::laws_db(2));
  return i;
}

class KeywordDialog : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_rfn_, sizeof saved_rfn_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    clear_settings();
    box_ = std::make_unique<xttest::BoxFunction>(record_box);
    app_.active_fn = fake_active;
    boxes.clear();
    ASSERT_TRUE(inst_.ok()) << inst_.error();
    const std::string dir = inst_.db().dir;
    std::string err;
    ASSERT_TRUE(xtfix::write_keyword_list(dir, "01mutato", kKeywords, &err)) << err;
    xtfix::WordIndex34 words;
    words.words.push_back({to_cwi2("adó"), {at(0), at(1)}});
    words.words.push_back({to_cwi2("család"), {at(4)}});
    ASSERT_TRUE(xtfix::write_words34(words, dir, "01mutato", &err)) << err;
    ASSERT_EQ(0, inst_.start());
    list_ = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(list_, 0);
    ASSERT_EQ(1, xl_tszo_isopen());
    g_active = mt_to_handle(list_, HK_CIMMUTATO);
    tszoflag = 1;
    tszopos = 0;
    show(std::vector<char>(kKeywords.size(), 1));
    memset(&retstru_dlg_keres_targyszavak, 0, sizeof retstru_dlg_keres_targyszavak);
  }
  void TearDown() override {
    DialogGui::TearDown();
    xl_tszo_unlock();
    if (list_ >= 0) xl_cimmut_close(list_);
    snprintf(rfn, sizeof rfn, "%s", saved_rfn_);
    box_.reset();
    g_active = -1;
    clear_settings();
  }
  static void clear_settings() {
    for (int i = 0; i < inicount; i++) io_free(ini[i]), ini[i] = nullptr;
    inicount = 0;
  }
  // The flags of the shown keywords, as the keyword command leaves them.
  static void show(const std::vector<char>& flags) {
    memset(tszopufi, 0, sizeof tszopufi);
    memcpy(tszopufi, flags.data(), flags.size());
    tszocountall = (int)flags.size();
    xl_tszo_inite(tszopufi, tszocountall);
  }
  // Runs the dialog as the keyword command opens it.
  static int run() {
    CreateDialogBox("TARGYSZODLG", fgv_keres_targyszavak, 0, D);
    SetODLBParams(D, 201, tszosepa, xl_tszo_num(), tszofgv);
    return app_exec_dialog(D);
  }
  static Widget button(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  static ODListRegister_tag* keywords() {
    DialogData_tag* d = dlg_find(D);
    for (int i = 0; d && i < d->nodlists; i++)
      if (d->odlists[i].id == 201) return &d->odlists[i];
    return nullptr;
  }
  static std::string text(int id) {
    char b[128] = "";
    ST_GetText(D, id, b, sizeof b);
    return b;
  }
  static std::vector<std::string> children() {
    std::vector<std::string> out;
    int n = LB_GetCount(D, 202);
    for (int i = 0; i < n; i++) {
      char b[600] = "";
      LB_GetItemData(D, 202, i, b, sizeof b);
      out.push_back(b);
    }
    return out;
  }
  static bool open(int dlg) {
    for (int i = 0; i < DLG_STACK_SLOTS; i++)
      if (DialogOnList[i] == dlg) return true;
    return false;
  }
  // A character the keyword list reports (a Hungarian letter the test
  // keyboard cannot type), in CWI-2.
  static void typed(unsigned char c) {
    fgv_keres_targyszavak(DLG_MSG_COMMAND, 201, ((unsigned long)DLG_N_CHAR << 16) | c);
  }
  static void select(int row) {
    ODLB_SetSelIndex(D, 201, row);
    fgv_keres_targyszavak(DLG_MSG_COMMAND, 201, (unsigned long)DLG_N_SELCHANGE << 16);
  }
  // Runs INPUTSTRDLG from button 112 with words (UTF-8), ended by `end`.
  static void search(const char* words, int end, bool option = false) {
    nested_.clear();  // the word entry before has ended: its steps are done
    Script* inner = new Script;
    inner->then([=] {
            CBB_SetText(W, 230, to_cwi2(words).c_str(), nullptr);
            CB_SetCheck(W, 270, option ? 1 : 0);
          })
        .then([=] { click(button(W, end)); })
        .start(400);  // after the click below has opened the word entry
    click(button(D, 112));
    nested_.emplace_back(inner);
  }
  static std::vector<std::unique_ptr<Script>> nested_;

  xtopen::Installed inst_{installation()};
  int list_ = -1;
  char saved_rfn_[RESNAME_LEN] = "";
  std::unique_ptr<xttest::BoxFunction> box_;
  ScriptedDialogApp app_;
};
std::vector<std::unique_ptr<Script>> KeywordDialog::nested_;

TEST_F(KeywordDialog, TemplatesAndProceduresAreReal) {
  for (const char* name : {"TARGYSZODLG", "INPUTSTRDLG"}) EXPECT_EQ(1, app_has_template(name)) << name;
}

TEST_F(KeywordDialog, StartShowsTheKeywordsAndTheFirstOnesChildren) {
  int rows = -1, selected = -2;
  bool text_button = true, locked = false;
  std::string count, childcount, key;
  std::vector<std::string> kids;
  Script s;
  s.then([&] {
     rows = keywords() ? keywords()->rows : -1;
     selected = ODLB_GetSelIndex(D, 201);
     count = text(211);
     childcount = text(212);
     key = text(220);
     kids = children();
     text_button = XtIsSensitive(button(D, 119));
     locked = xl_tszo_lock() == -1;
     click(button(D, 2));
   }).start();
  EXPECT_EQ(0, run());
  EXPECT_EQ(7, rows);
  EXPECT_EQ(0, selected);
  EXPECT_EQ("7", count);
  EXPECT_EQ("2", childcount);
  EXPECT_EQ("", key);
  EXPECT_EQ((std::vector<std::string>{to_cwi2("Adónem"), to_cwi2("Illeték")}), kids);
  EXPECT_FALSE(text_button) << "a title index has no text keywords";
  EXPECT_TRUE(locked) << "the tree is locked while the dialog runs";
  EXPECT_EQ(0, xl_tszo_lock()) << "and unlocked after it";
}

// Letters typed on the keyword list: each one continues the key while a
// keyword begins with it; one that no keyword continues with leaves the
// selection and field 220 as they were; a character outside the alphabets
// or a navigation key clears the key.
TEST_F(KeywordDialog, TypedLettersJumpToKeywords) {
  struct Seen {
    int row;
    std::string key;
  };
  std::vector<Seen> seen;
  auto note = [&] { seen.push_back({ODLB_GetSelIndex(D, 201), text(220)}); };
  Script s;
  s.then([&] { type_key(keywords()->draw, "c"); })
      .then([&] {
        note();  // CSALÁD
        type_key(keywords()->draw, "x");
      })
      .then([&] {
        note();  // no keyword begins with "CSX": unchanged
        type_key(keywords()->draw, "s");
      })
      .then([&] {
        note();
        type_key(keywords()->draw, "minus");
      })
      .then([&] {
        note();  // not in the alphabets: the key is cleared, the row stays
        typed(0xA0);  // á
        note();  // ÁLLAT
        typed('d');
        note();  // "ÁD": nothing, unchanged
        fgv_keres_targyszavak(DLG_MSG_COMMAND, 201, ((unsigned long)DLG_N_VKEY << 16) | 40);
        note();  // a navigation key clears the key
        typed('a');
        typed('d');
        typed(0xA2);  // ó
        typed('z');
        note();  // ADÓZÁS
        click(button(D, 2));
      })
      .start();
  EXPECT_EQ(0, run());
  const std::vector<std::pair<int, std::string>> want = {
      {4, "c"}, {4, "c"}, {4, "cs"}, {4, ""}, {2, to_cwi2("á")},
      {2, to_cwi2("á")}, {2, ""}, {1, to_cwi2("adóz")}};
  ASSERT_EQ(want.size(), seen.size());
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(want[i].first, seen[i].row) << i;
    EXPECT_EQ(want[i].second, seen[i].key) << i;
  }
}

TEST_F(KeywordDialog, TypedKeyEndsAtThirtyOneCharacters) {
  std::string key;
  int row = -1;
  Script s;
  s.then([&] {
     for (int i = 0; i < 40; i++) typed('z');
     key = text(220);
     row = ODLB_GetSelIndex(D, 201);
     click(button(D, 2));
   }).start();
  EXPECT_EQ(0, run());
  EXPECT_EQ(std::string(31, 'z'), key);
  EXPECT_EQ(std::string(31, 'i'), targyszokereskey);
  EXPECT_EQ(6, row);
}

TEST_F(KeywordDialog, OkStoresTheChosenKeywordsTarget) {
  std::vector<std::string> kids;
  Script s;
  s.then([&] {
     select(4);
     kids = children();
     LB_SetSelIndex(D, 202, 1);
   })
      .then([&] { click(button(D, 1)); })
      .start();
  EXPECT_EQ(1, run());
  EXPECT_EQ((std::vector<std::string>{"Gyermek", to_cwi2("Gyám")}), kids);
  EXPECT_STREQ("A10T0002.TV", retstru_dlg_keres_targyszavak.fname);
  EXPECT_STREQ("2", retstru_dlg_keres_targyszavak.line);
  EXPECT_EQ(4, tszopos);
  EXPECT_EQ(0, xl_tszo_lock()) << "unlocked";
}

TEST_F(KeywordDialog, DoubleClickOnAChildAccepts) {
  Script s;
  s.then([&] {
     select(3);
     fgv_keres_targyszavak(DLG_MSG_COMMAND, 202, (unsigned long)DLG_N_DBLCLK << 16);
   }).start();
  EXPECT_EQ(1, run());
  EXPECT_STREQ("A10T0001.TV", retstru_dlg_keres_targyszavak.fname);
  EXPECT_STREQ("7", retstru_dlg_keres_targyszavak.line);
  EXPECT_EQ(3, tszopos);
}

// Opened again after a keyword was chosen: tszopos is asked for, and
// whatever row the list shows, OK takes a child of that very row.
TEST_F(KeywordDialog, ReopenedDialogChoosesFromTheRowItShows) {
  tszopos = 3;
  int shown = -1;
  Script s;
  s.then([&] { shown = ODLB_GetSelIndex(D, 201); })
      .then([&] { click(button(D, 1)); })
      .then([&] {
        if (open(D)) click(button(D, 1));  // the child list was brought up to date first
      })
      .start();
  EXPECT_EQ(1, run());
  const char* want_file[] = {"A10T0001.TV", "A10T0002.TV", "", "A10T0001.TV"};
  const char* want_line[] = {"12", "5", "", "7"};
  ASSERT_TRUE(shown == 0 || shown == 3) << shown;
  EXPECT_STREQ(want_file[shown], retstru_dlg_keres_targyszavak.fname);
  EXPECT_STREQ(want_line[shown], retstru_dlg_keres_targyszavak.line);
  EXPECT_EQ(shown, tszopos);
}

// With no keyword shown there is no row to choose: OK leaves the dialog
// open and the record as it was.
TEST_F(KeywordDialog, OkWithoutARowKeepsTheDialogOpen) {
  show(std::vector<char>(kKeywords.size(), 0));
  snprintf(retstru_dlg_keres_targyszavak.fname, 32, "%s", "KEPT");
  bool still_open = false;
  int selected = 0;
  Script s;
  s.then([&] {
     selected = ODLB_GetSelIndex(D, 201);
     click(button(D, 1));
   })
      .then([&] {
        still_open = open(D);
        click(button(D, 2));
      })
      .start();
  EXPECT_EQ(0, run());
  EXPECT_EQ(-1, selected);
  EXPECT_TRUE(still_open);
  EXPECT_STREQ("KEPT", retstru_dlg_keres_targyszavak.fname);
}

TEST_F(KeywordDialog, WordSearchNarrowsAndShowAllRestores) {
  int after_words = -1, within = -1, again = -1, all = -1, selected_all = -1;
  std::string count;
  Script s;
  s.then([&] { search("adó", 112); })
      .then([&] {})
      .then([&] {})
      .then([&] {})
      .then([&] {
        after_words = keywords()->rows;  // ADÓ, ADÓZÁS
        count = text(211);
        search("család", 113);  // within the two: none
      })
      .then([&] {})
      .then([&] {})
      .then([&] {})
      .then([&] {
        within = keywords()->rows;
        search("család", 112);  // over all keywords again
      })
      .then([&] {})
      .then([&] {})
      .then([&] {})
      .then([&] {
        again = keywords()->rows;
        click(button(D, 114));
      })
      .then([&] {
        nested_.clear();
        all = keywords()->rows;
        selected_all = ODLB_GetSelIndex(D, 201);
        click(button(D, 2));
      })
      .start();
  EXPECT_EQ(0, run());
  nested_.clear();
  EXPECT_EQ(2, after_words);
  EXPECT_EQ("2", count);
  EXPECT_EQ(0, within);
  EXPECT_EQ(1, again);
  EXPECT_EQ(7, all);
  EXPECT_EQ(4, selected_all) << "CSALÁD, the row shown before, in the whole list";
  char v[64] = "";
  ReadIniFile("TszoKeres", "szo01", "", v, sizeof v);
  EXPECT_EQ(to_cwi2("család"), v);
  ReadIniFile("TszoKeres", "szo02", "", v, sizeof v);
  EXPECT_EQ(to_cwi2("adó"), v);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(KeywordDialog, FailedWordSearchLeavesTheList) {
  const std::string dir = inst_.db().dir;
  int before = -1, after = -1;
  Script s;
  s.then([&] {
     before = keywords()->rows;
     // The word index goes away: the search fails.
     for (const char* ext : {".idx", ".dix", ".beg", ".bex"})
       std::remove((dir + "01mutato" + ext).c_str());
     search("adó", 112);
   })
      .then([&] {})
      .then([&] {})
      .then([&] {})
      .then([&] {
        nested_.clear();
        after = keywords()->rows;
        click(button(D, 2));
      })
      .start();
  EXPECT_EQ(0, run());
  nested_.clear();
  EXPECT_EQ(7, before);
  EXPECT_EQ(7, after);
  EXPECT_EQ(1u, boxes.size());
  EXPECT_EQ(7, (int)xl_tszo_num());
}

TEST_F(KeywordDialog, WordEntryCancelChangesNothing) {
  int after = -1;
  Script s;
  s.then([&] { search("adó", 2); })
      .then([&] {})
      .then([&] {})
      .then([&] {})
      .then([&] {
        nested_.clear();
        after = keywords()->rows;
        click(button(D, 2));
      })
      .start();
  EXPECT_EQ(0, run());
  nested_.clear();
  EXPECT_EQ(7, after);
}

// The keyword command on a title index shows every keyword.
TEST_F(KeywordDialog, CommandOnATitleIndexShowsEveryKeyword) {
  show(std::vector<char>(kKeywords.size(), 0));
  int rows = -1;
  Script s;
  s.then([&] {
     rows = keywords() ? keywords()->rows : -1;
     click(button(D, 2));
   }).start();
  EXPECT_EQ(0, targyszo_command());
  EXPECT_EQ(7, rows);
  EXPECT_EQ(7, tszocountall);
}

}  // namespace
}  // namespace dlgtest
