// GUI tests of the full-text dialog's issuer, legal-area and database-picker
// sub-dialogs under Xvfb, on a fixture database with three issuers and a
// keyword dictionary: the topic's entries start marked, the chosen rows are
// added once per name, a typed letter jumps, a full group takes nothing
// more, the picker's rows map to databases; and the full-text dialog opens
// the issuer sub-dialog from its Add button.
#include <gtest/gtest.h>
#include <Xm/List.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/dlgbox.h"
#include "tests/support/dialog_app_double.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/fulltext.h"
#include "dialogs/ftsubdlg.h"
#include "dialogs/rowprov.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_lists.h"
#include "search/xl_szotar.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture_dispatch.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "tests/toolkit/gui_support.h"
#include "toolkit/conv.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"

namespace dlgtest {
namespace {

xtfix::Database database(int number) {
  xtfix::Database db;
  db.number = number;
  db.name = "Adatbázis " + std::to_string(number);
  db.short_name = "DB" + std::to_string(number);
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  db.areas.push_back({2, 0, "KR", "Kormányrendelet", "Rendeletek"});
  db.areas.push_back({3, 0, "OV", "Országgyűlési", "Határozatok"});
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2001, 'T', 1, "TV");
  d.title = "Jogszabály ";
  d.paragraphs.push_back({"Szöveg"});
  db.documents.push_back(d);
  return db;
}

int g_active = -1;
int fake_active() { return g_active; }

class FtSubDialogs : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    app_.active_fn = fake_active;
    xtfix::Installation i;
    i.databases.push_back(database(1));
    i.databases.push_back(database(11));
    inst_.reset(new xtopen::Installed(i));
    ASSERT_TRUE(inst_->ok()) << inst_->error();
    xtfix::WordIndex34 ix;
    xtfix::WordOcc o;
    ix.words.push_back({xtfix::to_cwi2("adó"), {o}});
    ix.words.push_back({xtfix::to_cwi2("hitel"), {o}});
    ix.words.push_back({xtfix::to_cwi2("törvény"), {o}});
    std::string err;
    ASSERT_TRUE(xtfix::write_words34(ix, inst_->db().dir, "01tszo", &err)) << err;
    ASSERT_EQ(0, inst_->start());
    dt_ = xl_dbase_no2dt(1);
    list_ = xl_cimmut_open(dt_, 0);
    ASSERT_GE(list_, 0);
    g_active = mt_to_handle(list_, HK_CIMMUTATO);
    memset(&retstru_dlg_keres_fulltext, 0, sizeof retstru_dlg_keres_fulltext);
    xl_topic_torol(&retstru_dlg_keres_fulltext.topic);
    retstru_dlg_keres_fulltext.subdbase = -1;
  }
  void TearDown() override {
    DialogGui::TearDown();
    if (!inst_) return;
    xl_jogter_close();
    xl_szotar_close();
    if (list_ >= 0) xl_list_close(list_);
    inst_.reset();
    dtlist_count = 0;
    snprintf(rfn, sizeof rfn, "%s", saved_);
  }
  static Widget button(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  std::unique_ptr<xtopen::Installed> inst_;
  int list_ = -1, dt_ = -1;
  char saved_[RESNAME_LEN] = "";
  ScriptedDialogApp app_;
};

std::wstring wide(const void* field) {
  wchar_t copy[XL_TOPIC_WIDE];
  xl_topic_wide_get(field, copy);
  return copy;
}

beallitstru& topic() { return retstru_dlg_keres_fulltext.topic; }

TEST_F(FtSubDialogs, IssuersStartMarkedAndAreAddedOncePerName) {
  ftsub_add_issuer("Rendeletek", 'K', 1, L"Rendeletek", dt_);
  ASSERT_EQ(3, xl_jogter_open(list_));
  retstru_dlg_keres_fulltext.subdbase = dt_;
  ASSERT_EQ(DLG_FT_KIADO, CreateDialogBox("SZUKITDLG_KIADO", fgv_keres_fulltext_kiado, 0, DLG_FT_KIADO));
  SetODLBParams(DLG_FT_KIADO, 200, jogtersepa, 3, kibocsatofgv);
  int marked = -1, current = -1, jumped = -1;
  Script s;
  s.when([] { return lists_drawn(DLG_FT_KIADO); }, "the dialog's lists on the screen", [] {})
      .then([&] {
     marked = ODLB_GetSelItemCount(DLG_FT_KIADO, 200);
     current = ODLB_GetSelIndex(DLG_FT_KIADO, 200);
     // "h" after "Rendeletek" jumps to "Határozatok".
     fgv_keres_fulltext_kiado(DLG_MSG_COMMAND, 200, ((unsigned long)DLG_N_CHAR << 16) | 'h');
     jumped = ODLB_GetSelIndex(DLG_FT_KIADO, 200);
     int rows[] = {0};
     ODLB_SetSelIndexes(DLG_FT_KIADO, 200, rows, 1, 1);
   })
      .then([&] { click(button(DLG_FT_KIADO, 1)); })
      .start();
  EXPECT_EQ(1, app_exec_dialog(DLG_FT_KIADO));
  EXPECT_EQ(1, marked);
  EXPECT_EQ(1, current);
  EXPECT_EQ(2, jumped);
  beallitstru& t = topic();
  ASSERT_EQ(2, (int)t.kibszam);  // Rendeletek kept once, Törvények added
  EXPECT_EQ(L"Rendeletek", wide(t.kibszoveg[0]));
  EXPECT_EQ(L"T\u00f6rv\u00e9nyek", wide(t.kibszoveg[1]));
  EXPECT_STREQ(xtfix::to_cwi2("Törvények").c_str(), t.kibnev[1][0]);
  EXPECT_EQ('T', t.kibtipus[1][0]);
  EXPECT_EQ(0, (int)t.kibpos[1][0]);
  EXPECT_EQ(dt_, (int)t.kibdb[1]);
  EXPECT_EQ(L"", wide(t.kibszoveg[2]));  // the slot freed by the duplicate
}

TEST_F(FtSubDialogs, AreasStartMarkedAndAreAddedOncePerName) {
  ftsub_add_area(L"hitel", dt_);
  ASSERT_EQ(0, xl_szotartszo_open(dt_));
  ASSERT_EQ(DLG_FT_JOGTER, CreateDialogBox("SZUKITDLG_JOGTER", fgv_keres_fulltext_jogter, 0, DLG_FT_JOGTER));
  SetODLBParams(DLG_FT_JOGTER, 200, jogtersepa, 3, jogterfgv);
  int marked = -1, current = -1, jumped = -1;
  Script s;
  s.when([] { return lists_drawn(DLG_FT_JOGTER); }, "the dialog's lists on the screen", [] {})
      .then([&] {
     marked = ODLB_GetSelItemCount(DLG_FT_JOGTER, 200);
     current = ODLB_GetSelIndex(DLG_FT_JOGTER, 200);
     fgv_keres_fulltext_jogter(DLG_MSG_COMMAND, 200, ((unsigned long)DLG_N_CHAR << 16) | 'T');
     jumped = ODLB_GetSelIndex(DLG_FT_JOGTER, 200);
     int rows[] = {2};
     ODLB_SetSelIndexes(DLG_FT_JOGTER, 200, rows, 1, 1);
   })
      .then([&] { fgv_keres_fulltext_jogter(DLG_MSG_COMMAND, 200, (unsigned long)DLG_N_DBLCLK << 16); })
      .start();
  EXPECT_EQ(1, app_exec_dialog(DLG_FT_JOGTER));
  EXPECT_EQ(1, marked);
  EXPECT_EQ(1, current);
  EXPECT_EQ(2, jumped);
  beallitstru& t = topic();
  ASSERT_EQ(2, (int)t.tszoszam);
  EXPECT_EQ(L"hitel", wide(t.tszo[0]));
  EXPECT_EQ(L"t\u00f6rv\u00e9ny", wide(t.tszo[1]));
}

TEST_F(FtSubDialogs, FullGroupsTakeNothingMore) {
  for (int k = 0; k < XL_TOPIC_AREAWORDS; k++) EXPECT_EQ(1, ftsub_add_area(L"x", 0));
  EXPECT_EQ(0, ftsub_add_area(L"y", 0));
  EXPECT_EQ(XL_TOPIC_AREAWORDS, (int)topic().tszoszam);
  EXPECT_EQ(1, ftsub_unique(FT_JOGTER));
  for (int k = 0; k < XL_TOPIC_ISSUERS; k++) ftsub_add_issuer("n", 'T', k, std::to_wstring(k).c_str(), 0);
  EXPECT_EQ(0, ftsub_add_issuer("m", 'T', 0, L"m", 0));
  EXPECT_EQ(XL_TOPIC_ISSUERS, ftsub_unique(FT_KIADO));
}

TEST_F(FtSubDialogs, PickerRowsGiveDatabases) {
  int dt11 = xl_dbase_no2dt(11);
  ASSERT_GE(dt11, 0);
  dtlist[0] = -1, dtlist[1] = dt_, dtlist[2] = -3, dtlist[3] = dt11, dtlist[4] = -1;
  dtlist_count = 4;
  struct Case {
    int row, want;
  } cases[] = {{-1, -1}, {0, -1}, {1, dt_}, {2, -3}, {3, -1}, {4, -1}};
  for (const Case& c : cases) EXPECT_EQ(c.want, ftsub_picked(c.row)) << c.row;

  struct Run {
    int button, result, subdbase;
  } runs[] = {{1, 1, dt_}, {2, 0, 77}};
  for (const Run& r : runs) {
    retstru_dlg_keres_fulltext.subdbase = 77;
    ASSERT_EQ(DLG_FT_DBASESEL,
              CreateDialogBox("SZUKITDLG_DBASESEL", fgv_keres_fulltext_dbaseselect, 0, DLG_FT_DBASESEL));
    SetODLBParams(DLG_FT_DBASESEL, 200, dbaseopensepa, dtlist_count, dbaseopenfgv);
    Script s;
    s.then([&] { ODLB_SetSelIndex(DLG_FT_DBASESEL, 200, 1); })
        .then([&] { click(button(DLG_FT_DBASESEL, r.button)); })
        .start();
    EXPECT_EQ(r.result, app_exec_dialog(DLG_FT_DBASESEL));
    EXPECT_EQ(r.subdbase, retstru_dlg_keres_fulltext.subdbase);
  }
}

// Add with the issuer kind chosen opens the issuer sub-dialog; its entry
// shows in the condition list as a heading and one row.
TEST_F(FtSubDialogs, FullTextDialogOpensTheIssuerSubDialog) {
  int rows = -1;
  bool sub = false;
  Script s;
  s.then([&] {
     LB_SetSelIndex(1009, 203, FT_KIADO);
     click(button(1009, 1));  // runs the sub-dialog inside this step
   })
      .then([&] {
        sub = dlg_find(DLG_FT_KIADO) != nullptr;
        int r[] = {2};
        ODLB_SetSelIndexes(DLG_FT_KIADO, 200, r, 1, 1);
        click(button(DLG_FT_KIADO, 1));
      })
      .then([&] {
        rows = fulltext_beallitstru_getcount();
        click(button(1009, 2));
      })
      .start();
  EXPECT_EQ(0, app_run_dialog("SZUKITDLG", fgv_keres_fulltext1db, 1009));
  EXPECT_TRUE(sub);
  EXPECT_EQ(2, rows);
  ASSERT_EQ(1, (int)topic().kibszam);
  EXPECT_EQ(L"Hat\u00e1rozatok", wide(topic().kibszoveg[0]));
  EXPECT_EQ(dt_, (int)topic().kibdb[0]);
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

// A double click on a kind in the condition kinds acts as Add: the issuer
// row opens the issuer sub-dialog.
TEST_F(FtSubDialogs, DoubleClickOnAKindActsAsAdd) {
  bool sub = false;
  Script s;
  s.then([&] {
     LB_SetSelIndex(1009, 203, FT_KIADO);
     DialogData_tag* d = dlg_find(1009);
     Widget list = nullptr;
     for (int i = 0; d && i < d->nlists; i++)
       if (d->lists[i].id == 203) list = d->lists[i].w;
     ASSERT_NE(nullptr, list);
     Position x = 0, y = 0;
     Dimension w = 0, h = 0;
     ASSERT_TRUE(XmListPosToBounds(list, FT_KIADO + 1, &x, &y, &w, &h));
     XSync(XtDisplay(list), False);
     gui::PointerLock lock;
     // The second press at once: a pause of ours on a loaded machine could
     // part the double click into two single ones.
     gui::sh("xdotool mousemove --window " + std::to_string(XtWindow(list)) + " " +
             std::to_string(x + 5) + " " + std::to_string(y + h / 2) +
             " click --repeat 2 --delay 0 1");
   })
      .when([&] { return dlg_find(DLG_FT_KIADO) != nullptr; },
            "the kind's dialog opened by the double click",
            [&] {
              sub = dlg_find(DLG_FT_KIADO) != nullptr;
              if (sub) click(button(DLG_FT_KIADO, 2));
            })
      .then([&] { click(button(1009, 2)); })
      .start();
  EXPECT_EQ(0, app_run_dialog("SZUKITDLG", fgv_keres_fulltext1db, 1009));
  EXPECT_TRUE(sub);
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

std::string combo_text(int dlg) {
  char buf[300] = "";
  CBB_GetText(dlg, 230, buf, nullptr, sizeof buf);
  return buf;
}
std::string prefix_shown(int dlg) {
  char buf[64] = "";
  ST_GetText(dlg, 210, buf, sizeof buf);
  return buf;
}
unsigned long key(int code, int k) { return ((unsigned long)code << 16) | (unsigned)k; }

// The drawing widget of owner-drawn list `id` of dialog `dlg`.
Widget odlb_draw(int dlg, int id) {
  DialogData_tag* d = dlg_find(dlg);
  for (int i = 0; d && i < DLG_MAX_ODLISTS; i++)
    if (d->odlists[i].id == id && d->odlists[i].draw) return d->odlists[i].draw;
  return nullptr;
}

// A key sent through the server to w; once a round trip has brought its
// events in, the X events (not the script's timers) are run until cond
// holds or none is left; whether it held.
bool key_until(Widget w, KeySym sym, const std::function<bool()>& cond, unsigned state = 0) {
  gui::send_key(XtWindow(w), sym, state);
  XSync(XtDisplay(w), False);
  for (int i = 0; i < 200 && !cond(); i++) {
    if (!(XtAppPending(GlobalAppContext) & XtIMXEvent)) {
      XSync(XtDisplay(w), False);
      if (!(XtAppPending(GlobalAppContext) & XtIMXEvent)) break;
    }
    XtAppProcessEvent(GlobalAppContext, XtIMXEvent);
  }
  return cond();
}

// Keys typed on the words sub-dialog's dictionary: a letter jumps to the
// first word it begins, a letter no word continues with moves nothing, a
// cursor key clears the prefix, Enter takes the word into the words field.
TEST_F(FtSubDialogs, WordsDialogTakesKeysOnTheDictionary) {
  const int W = 1091;
  ASSERT_EQ(0, xl_szotartszo_open(dt_));
  kerestipus = 2;
  keresflag = 0;
  bool jumped = false, cleared = false, taken = false;
  int kept = -1;
  std::string p1, p2;
  ASSERT_EQ(W, CreateDialogBox("SZUKITDLG_SZAVAK", fgv_keres_fulltext_szavak_szoveg, 0, W));
  SetODLBParams(W, 200, szotarsepa, 3, szotarfgv);
  Script s;
  s.then([&] {
     Widget list = odlb_draw(W, 200);
     ASSERT_NE(nullptr, list);
     // Keys go where the keyboard focus is, as the user's would.
     CT_SetFocus(W, 200);
     ODLB_SetSelIndex(W, 200, 0);
     jumped = key_until(list, XK_h, [&] { return ODLB_GetSelIndex(W, 200) == 1; });
     p1 = prefix_shown(W);
     key_until(list, XK_z, [] { return false; });
     kept = ODLB_GetSelIndex(W, 200);
     p2 = prefix_shown(W);
     cleared = key_until(list, XK_Up, [&] { return prefix_shown(W).empty(); });
     taken = key_until(list, XK_Return, [&] {
       wchar_t w[300] = {0};
       CBB_GetText(W, 230, nullptr, w, 299);
       return std::wstring(w) == L"ad\u00f3";
     });
   })
      .then([&] { click(button(W, 2)); })
      .start();
  EXPECT_EQ(0, app_exec_dialog(W));
  EXPECT_TRUE(jumped) << "\"h\" jumps to \"hitel\"";
  EXPECT_EQ("h", p1);
  EXPECT_EQ(1, kept) << "no word begins with \"hz\"";
  EXPECT_EQ("h", p2);
  EXPECT_TRUE(cleared) << "a cursor key clears the prefix";
  EXPECT_TRUE(taken) << "Enter takes the word";
}

// A dictionary of the record kind (type 30, start table filled as the format
// gives it): an accented capital typed on the list with the Hungarian
// keyboard layout (Shift and the key of ";" gives É) finds the words it
// begins, through the start table.
TEST_F(FtSubDialogs, AccentedCapitalJumpsInARecordDictionary) {
  const int W = 1091;
  xtfix::RecordDictionary d;
  for (const char* w : {"ablak", "alma", "élet", "érték", "szerv"}) d.words.push_back(xtfix::to_cwi2(w));
  d.start_size = 9220;
  d.start_filled = true;
  std::string err;
  ASSERT_TRUE(xtfix::write_record_dictionary(d, inst_->db().dir, "01tszo", &err)) << err;
  dbaset[dt_]->type = 30;
  ASSERT_EQ(0, xl_szotartszo_open(dt_));
  ASSERT_EQ(5, xl_szotar_count());
  kerestipus = 2;
  keresflag = 0;
  bool jumped = false;
  int row = -1, keyboard = GlobalKeyboard;
  ASSERT_EQ(W, CreateDialogBox("SZUKITDLG_SZAVAK", fgv_keres_fulltext_szavak_szoveg, 0, W));
  SetODLBParams(W, 200, szotarsepa, 3, szotarfgv);
  Script s;
  s.then([&] {
     Widget list = odlb_draw(W, 200);
     ASSERT_NE(nullptr, list);
     CT_SetFocus(W, 200);
     ODLB_SetSelIndex(W, 200, 0);
     GlobalKeyboard = 1;
     jumped = key_until(list, XK_colon, [&] { return ODLB_GetSelIndex(W, 200) == 2; }, ShiftMask);
     GlobalKeyboard = keyboard;
     row = ODLB_GetSelIndex(W, 200);
   })
      .then([&] { click(button(W, 2)); })
      .start();
  EXPECT_EQ(0, app_exec_dialog(W));
  EXPECT_TRUE(jumped) << "\"É\" jumps to \"élet\", row " << row;
}

// The words sub-dialog: a typed prefix jumps in the dictionary (a prefix no
// word has keeps its last letter off; a cursor key clears it), the width
// button hides and shows the dictionary, Enter on the dictionary takes the
// word, and the accepted words come back as the history's newest entry
// the next time.
TEST_F(FtSubDialogs, WordsDialogJumpsByPrefixTogglesWidthAndKeepsHistory) {
  const int W = 1091;
  ASSERT_EQ(0, xl_szotartszo_open(dt_));
  ASSERT_EQ(3, xl_szotar_count());
  kerestipus = 2;
  keresflag = 0;
  int jumped = -1, kept = -1, w_narrow = 0, w_wide = 0;
  std::string p1, p2, p3, taken;
  ASSERT_EQ(W, CreateDialogBox("SZUKITDLG_SZAVAK", fgv_keres_fulltext_szavak_szoveg, 0, W));
  SetODLBParams(W, 200, szotarsepa, 3, szotarfgv);
  Script s;
  s.then([&] {
     ODLB_SetSelIndex(W, 200, 0);
     fgv_keres_fulltext_szavak_szoveg(DLG_MSG_COMMAND, 200, key(DLG_N_CHAR, 'h'));
     jumped = ODLB_GetSelIndex(W, 200);
     p1 = prefix_shown(W);
     fgv_keres_fulltext_szavak_szoveg(DLG_MSG_COMMAND, 200, key(DLG_N_CHAR, 'z'));
     kept = ODLB_GetSelIndex(W, 200);
     p2 = prefix_shown(W);
     fgv_keres_fulltext_szavak_szoveg(DLG_MSG_COMMAND, 200, key(DLG_N_VKEY, 40));
     p3 = prefix_shown(W);
     int x, y, h;
     fgv_keres_fulltext_szavak_szoveg(DLG_MSG_COMMAND, 999, 0);
     GetDlgPos(W, &x, &y, &w_narrow, &h);
     fgv_keres_fulltext_szavak_szoveg(DLG_MSG_COMMAND, 999, 0);
     GetDlgPos(W, &x, &y, &w_wide, &h);
     fgv_keres_fulltext_szavak_szoveg(DLG_MSG_COMMAND, 200, key(DLG_N_VKEY, 13));
     taken = combo_text(W);
   })
      .then([&] { click(button(W, 1)); })
      .start();
  EXPECT_EQ(1, app_exec_dialog(W));
  EXPECT_EQ(1, jumped) << "\"h\" jumps to \"hitel\"";
  EXPECT_EQ("h", p1);
  EXPECT_EQ(1, kept) << "no word begins with \"hz\"";
  EXPECT_EQ("h", p2);
  EXPECT_EQ("", p3) << "a cursor key clears the prefix";
  EXPECT_EQ(203, w_narrow);
  EXPECT_EQ(323, w_wide);
  EXPECT_EQ("hitel", taken);
  ASSERT_EQ(1, (int)topic().teljesszam);

  // The next run offers the accepted words as the history's newest entry.
  std::string newest;
  ASSERT_EQ(W, CreateDialogBox("SZUKITDLG_SZAVAK", fgv_keres_fulltext_szavak_szoveg, 0, W));
  SetODLBParams(W, 200, szotarsepa, 3, szotarfgv);
  Script s2;
  s2.then([&] {
      char buf[300] = "";
      CBB_GetItemData(W, 230, 0, buf, nullptr, sizeof buf);
      newest = buf;
    })
      .then([&] { click(button(W, 2)); })
      .start();
  EXPECT_EQ(0, app_exec_dialog(W));
  EXPECT_EQ("hitel", newest);
}

// Enter on a condition of the full-text dialog edits it: the words
// sub-dialog opens on that entry.
TEST_F(FtSubDialogs, EnterOnAConditionEditsIt) {
  bool sub = false;
  Script s;
  s.then([&] {
     // The dialog starts from the title index's topic: the condition is
     // added once it is up.
     ftsub_add_area(L"hitel", dt_);
     ODLB_ReFill(1009, 204, fulltext_beallitstru_getcount());
     ODLB_SetSelIndex(1009, 204, 1);
     fgv_keres_fulltext1db(DLG_MSG_COMMAND, 204, key(DLG_N_VKEY, 13));
   })
      .then([&] {
        sub = dlg_find(DLG_FT_JOGTER) != nullptr;
        if (sub) click(button(DLG_FT_JOGTER, 2));
      })
      .then([&] { click(button(1009, 2)); })
      .start();
  EXPECT_EQ(0, app_run_dialog("SZUKITDLG", fgv_keres_fulltext1db, 1009));
  EXPECT_TRUE(sub);
}

}  // namespace
}  // namespace dlgtest
