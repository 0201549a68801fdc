// GUI tests of the older full-text search dialog (OLD_SZUKITDLG) built from
// the program's template file under Xvfb, on a fixture database with three
// issuers and a subject-keyword dictionary: the start shows the current
// topic in both forms of every section, the lists keep their one-line twins
// in step, a typed letter jumps, emptying a twin unmarks its list; a search
// stores the topic, the options and the word history, and the stored topic
// narrows the fixture title index; a centre list locks the new-window box.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/cmdhandlers.h"
#include "common/dlgbox.h"
#include "app/engwin.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/resource.h"
#include "dialogs/fulltext.h"
#include "dialogs/oldszukit.h"
#include "dialogs/rowprov.h"
#include "engine/platform/xl_mem.h"
#include "engine/xl_access.h"
#include "engine/xl_lookup.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_hitmatch.h"
#include "search/xl_lists.h"
#include "search/xl_szotar.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "tests/fixture/fixture_words.h"
#include "tests/app/app_doubles.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"
#include "toolkit/dlgodlb.h"

namespace dlgtest {
namespace {

const int D = DLG_OLDSZUKIT;

struct Law {
  int year;
  const char* ext;  // issuer: TV row 0, KR row 1, OV row 2
};
const Law kLaws[] = {{1995, "TV"}, {1998, "KR"}, {2001, "TV"}, {2004, "KR"},
                     {2004, "TV"}, {2007, "OV"}, {2010, "KR"}, {2010, "TV"}};

xtfix::Installation installation() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  db.areas.push_back({2, 0, "KR", "Kormányrendelet", "Rendeletek"});
  db.areas.push_back({3, 0, "OV", "Országgyűlési", "Határozatok"});
  for (int k = 0; k < 8; k++) {
    xtfix::Document d;
    d.file_name = xtfix::make_file_name(kLaws[k].year, kLaws[k].ext[0], k + 1, kLaws[k].ext);
    d.title = "Jogszabály " + std::to_string(k) + " ";
    d.paragraphs.push_back({"Szöveg " + std::to_string(k)});
    db.documents.push_back(d);
  }
  xtfix::Installation i;
  i.databases.push_back(db);
  return i;
}

int g_active = -1;

class OldSzukitDialog : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    if (IsSkipped()) return;
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    saved_option_ = opciorendszer_szukitesujablakba;
    clear_settings();
    inst_.reset(new xtopen::Installed(installation()));
    ASSERT_TRUE(inst_->ok()) << inst_->error();
    xtfix::WordIndex34 ix;
    xtfix::WordOcc o;
    ix.words.push_back({xtfix::to_cwi2("adó"), {o}});
    ix.words.push_back({xtfix::to_cwi2("hitel"), {o}});
    ix.words.push_back({xtfix::to_cwi2("törvény"), {o}});
    std::string err;
    ASSERT_TRUE(xtfix::write_words34(ix, inst_->db().dir, "01tszo", &err)) << err;
    ASSERT_EQ(0, inst_->start());
    list_ = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    ASSERT_GE(list_, 0);
    g_active = mt_to_handle(list_, HK_CIMMUTATO);
    memset(&retstru_dlg_keres_fulltext, 0, sizeof retstru_dlg_keres_fulltext);
  }
  void TearDown() override {
    DialogGui::TearDown();
    if (IsSkipped() && !inst_) return;
    xl_szotar_close();
    xl_jogter_close();
    if (list_ >= 0) xl_list_close(list_);
    inst_.reset();
    snprintf(rfn, sizeof rfn, "%s", saved_);
    opciorendszer_szukitesujablakba = saved_option_;
    clear_settings();
  }
  static void clear_settings() {
    for (int i = 0; i < inicount; i++) io_free(ini[i]), ini[i] = nullptr;
    inicount = 0;
  }
  static std::string setting(const char* key) {
    char v[256] = "";
    ReadIniFile("RegiKeres", key, "", v, sizeof v);
    return v;
  }
  // Creates the dialog as the search command does: the issuer list and the
  // keyword dictionary open, the two marked lists set up.
  void create() {
    int issuers = xl_jogter_open(list_);
    ASSERT_EQ(3, issuers);
    ASSERT_EQ(0, xl_szotartszo_open(xl_dbase_no2dt(1)));
    ASSERT_EQ(3, xl_szotar_count());
    ASSERT_EQ(D, CreateDialogBox("OLD_SZUKITDLG", fgv_keres_oldfulltext, 0, D));
    oldszukit_set_rows(3, 3);
    SetODLBParams(D, 413, jogtersepa, 3, kibocsatofgv);
    SetODLBParams(D, 414, jogtersepa, 3, jogterfgv);
  }
  static Widget button(int id) {
    DialogData_tag* d = dlg_find(D);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  static Widget check(int id) {
    DialogData_tag* d = dlg_find(D);
    for (int i = 0; d && i < d->nchecks; i++)
      if (d->checks[i].id == id) return d->checks[i].w;
    return nullptr;
  }
  static std::string edit(int id) {
    char b[2048] = "";
    ET_GetText(D, id, b, nullptr, sizeof b);
    return b;
  }
  static std::string combo(int id) {
    char b[2048] = "";
    CBB_GetText(D, id, b, nullptr, sizeof b);
    return b;
  }
  static std::vector<std::string> items(int id) {
    std::vector<std::string> out;
    char b[256];
    for (int i = 0; CBB_GetItemData(D, id, i, b, nullptr, sizeof b) > 0; i++) out.push_back(b);
    return out;
  }
  // A notification as the control sends it.
  static void notify(int id, unsigned code, unsigned low = 0) {
    fgv_keres_oldfulltext(DLG_MSG_COMMAND, (unsigned)id, ((unsigned long)code << 16) | low);
  }
  std::unique_ptr<xtopen::Installed> inst_;
  int list_ = -1;
  char saved_[RESNAME_LEN] = "";
  apptest::ActiveIs<ToolkitFrame> frame_{g_active};
  ScopedService<AppFrame> use_frame_{app_frame, frame_};
  int saved_option_ = 0;
};

std::wstring wide(const void* field) {
  wchar_t copy[XL_TOPIC_WIDE];
  xl_topic_wide_get(field, copy);
  return copy;
}

TEST_F(OldSzukitDialog, TwinsJumpAndSearchStoreTopicAndHistory) {
  opciorendszer_szukitesujablakba = 1;
  WriteIniFile("RegiKeres", "szo01", "r\x82gi");
  WriteIniFile("RegiKeres", "szo03", "harmadik");  // szo02 is empty
  create();
  struct {
    std::vector<std::string> choices, history;
    int choice = -1, jumped = -1, marked_after_empty = -1;
    bool newwindow = false, search2 = false;
    std::string years_twin, issuer_twin, keyword_twin, subtitle_from_history;
  } seen;
  Script s;
  s.when([] { return lists_drawn(D); }, "the dialog's lists on the screen", [] {})
      .then([&] {
     seen.choices = items(421);
     seen.choice = CBB_GetSelIndex(D, 421);
     seen.history = items(401);
     seen.newwindow = CB_GetCheck(D, 241) == 1;
     seen.search2 = XtIsSensitive(button(104));
     // Edits report their changes; the twin follows.
     ET_SetText(D, 415, "2010 - 2001\r\n1990", nullptr);
     notify(415, DLG_N_CHANGE);
     seen.years_twin = combo(405);
     // A history entry chosen in the subtitle combo becomes the field's lines.
     CBB_SetSelIndex(D, 402, 1);
     notify(402, DLG_N_SELCHANGE);
     seen.subtitle_from_history = edit(412);
     ET_SetText(D, 412, "szerz\x93" "d\x82s\r\nhitel", nullptr);
     notify(412, DLG_N_CHANGE);
     CBB_SetSelIndex(D, 421, 5);  // "szavak 3 távolságra"
     CBB_SetSelIndex(D, 420, 1);
     // "h" from the first row jumps to "Határozatok"; marks stay as they are.
     notify(413, DLG_N_CHAR, 'h');
     seen.jumped = ODLB_GetSelIndex(D, 413);
     int rows[] = {0};
     ODLB_SetSelIndexes(D, 413, rows, 1, 1);
     notify(413, DLG_N_SELCHANGE);
     seen.issuer_twin = combo(403);
     // Emptying the twin unmarks every row.
     CBB_SetText(D, 403, "", nullptr);
     notify(403, DLG_N_CHANGE);
     seen.marked_after_empty = ODLB_GetSelItemCount(D, 413);
     ODLB_SetSelIndexes(D, 413, rows, 1, 1);
     int keywords[] = {0, 2};
     ODLB_SetSelIndexes(D, 414, keywords, 2, 1);
     notify(414, DLG_N_SELCHANGE);
     seen.keyword_twin = combo(404);
     CB_SetCheck(D, 241, 0);
   })
      .then([&] { click(button(1)); })
      .start();
  EXPECT_EQ(1, app_exec_dialog(D));

  ASSERT_EQ(8u, seen.choices.size());
  EXPECT_EQ("egy bekezd\x82sen bel\x81l", seen.choices[0]);
  EXPECT_EQ("szavak 5 t\xA0vols\xA0gra", seen.choices[7]);
  EXPECT_EQ(0, seen.choice);
  EXPECT_EQ((std::vector<std::string>{"r\x82gi", "harmadik"}), seen.history);
  EXPECT_TRUE(seen.newwindow);
  EXPECT_TRUE(seen.search2);
  EXPECT_EQ("2010 - 2001;1990", seen.years_twin);
  EXPECT_EQ("harmadik", seen.subtitle_from_history);
  EXPECT_EQ(2, seen.jumped);
  EXPECT_EQ(" T\x94rv\x82nyek", seen.issuer_twin);
  EXPECT_EQ(0, seen.marked_after_empty);
  EXPECT_EQ("ad\xA2;t\x94rv\x82ny", seen.keyword_twin);

  const tag_retstru_dlg_keres_fulltext& r = retstru_dlg_keres_fulltext;
  EXPECT_EQ(0, r.scope);
  EXPECT_EQ(0, r.newwindow);
  EXPECT_EQ(0, opciorendszer_szukitesujablakba);
  const beallitstru& t = r.topic;
  EXPECT_EQ(0, (int)t.focimszam);
  ASSERT_EQ(2, (int)t.alcimszam);
  EXPECT_EQ(L"szerz\u0151d\u00e9s", wide(t.alcim[0]));
  EXPECT_EQ(2, (int)t.alcimmode[0]);  // the subtitle choice, whatever 420 shows
  EXPECT_EQ(3, (int)t.alcimdist[0]);
  ASSERT_EQ(2, (int)t.evszam);
  EXPECT_EQ(2001, (int)t.evtol[0]);
  EXPECT_EQ(2010, (int)t.evig[0]);
  EXPECT_EQ(1990, (int)t.evtol[1]);
  EXPECT_EQ(1990, (int)t.evig[1]);
  ASSERT_EQ(1, (int)t.kibszam);
  EXPECT_STREQ(xtfix::to_cwi2("Törvények").c_str(), t.kibnev[0][0]);
  EXPECT_EQ('T', t.kibtipus[0][0]);
  EXPECT_EQ(L" T\u00f6rv\u00e9nyek", wide(t.kibszoveg[0]));
  ASSERT_EQ(2, (int)t.tszoszam);
  EXPECT_EQ(L"t\u00f6rv\u00e9ny", wide(t.tszo[1]));
  // The new subtitle text went to the top of the history.
  EXPECT_EQ("szerz\x93" "d\x82s;hitel", setting("szo01"));
  EXPECT_EQ("r\x82gi", setting("szo02"));
  EXPECT_EQ("harmadik", setting("szo03"));
  EXPECT_EQ("", setting("szo04"));
}

// A search through the dialog narrows the fixture title index: years and an
// issuer, then the same with the negation box.
TEST_F(OldSzukitDialog, StoredTopicNarrowsTheTitleIndex) {
  struct Case {
    int negate;
    std::vector<long> visible;  // title numbers
  } cases[] = {{0, {2, 4, 7}}, {1, {0, 1, 3, 5, 6}}};
  for (const Case& c : cases) {
    create();
    Script s;
    s.when([] { return lists_drawn(D); }, "the dialog's lists on the screen", [] {})
        .then([&] {
       ET_SetText(D, 415, "2001-2010", nullptr);
       int rows[] = {0};
       ODLB_SetSelIndexes(D, 413, rows, 1, 1);
       CB_SetCheck(D, 242, c.negate);
     })
        .then([&] { click(button(1)); })
        .start();
    ASSERT_EQ(1, app_exec_dialog(D));
    xl_jogter_close();
    xl_szotar_close();
    EXPECT_EQ(c.negate, retstru_dlg_keres_fulltext.negate);
    std::unique_ptr<beallitstru> t(new beallitstru);
    memcpy(t.get(), &retstru_dlg_keres_fulltext.topic, sizeof *t);
    ASSERT_EQ(0, xl_cimmut_topic(list_, t.get(), -1, c.negate, 0, 0, nullptr));
    std::vector<long> got;
    for (long v = 0; v < xl_cimmut_paracount(list_); v++) {
      int year = 0, kind = 0, order = 0;
      long number = 0;
      char ext[8];
      xl_cimmut_nummer(list_, v, &year, &number, ext, &kind, &order);
      got.push_back(number - 1);
    }
    EXPECT_EQ(c.visible, got) << c.negate;
    xl_cimmut_oldnotopic(list_);
  }
}

// The start shows the list's topic: words one per line, the distance choice
// of the last subtitle word, years, marked issuers; a centre list locks the
// new-window box and the second search button. Cancel ends with 0.
TEST_F(OldSzukitDialog, StartShowsTheTopicCentreListLocks) {
  std::unique_ptr<beallitstru> topic(new beallitstru);
  xl_topic_torol(topic.get());
  wchar_t w[XL_TOPIC_WIDE] = L"ad\u00f3";
  memcpy(topic->focim[0], w, sizeof w);
  topic->focimszam = 1;
  wchar_t a[XL_TOPIC_WIDE] = L"hitel";
  memcpy(topic->alcim[0], a, sizeof a);
  memcpy(topic->alcim[1], w, sizeof w);
  topic->alcimmode[1] = 2;
  topic->alcimdist[1] = 4;
  topic->alcimszam = 2;
  topic->evtol[0] = 2001, topic->evig[0] = 2001;
  topic->evtol[1] = 1990, topic->evig[1] = 1995;
  topic->evszam = 2;
  wchar_t issuer[XL_TOPIC_WIDE] = L" Rendeletek";
  memcpy(topic->kibszoveg[0], issuer, sizeof issuer);
  topic->kibszam = 1;
  ASSERT_EQ(0, xl_find_settopic(list_, topic.get()));

  struct Case {
    int kind;
    bool newwindow, locked;
  } cases[] = {{HK_CIMMUTATO, false, false}, {HK_CENTER, true, true}};
  for (const Case& c : cases) {
    opciorendszer_szukitesujablakba = 0;
    g_active = mt_to_handle(list_, c.kind);
    create();
    std::string main, sub, years, issuers;
    int choice = -1, current = -1, marked = -1;
    bool checked = false, box = true, search2 = true;
    Script s;
    s.when([] { return lists_drawn(D); }, "the dialog's lists on the screen", [] {})
        .then([&] {
       main = edit(411);
       sub = edit(412);
       choice = CBB_GetSelIndex(D, 421);
       years = edit(415);
       issuers = combo(403);
       current = ODLB_GetSelIndex(D, 413);
       marked = ODLB_GetSelItemCount(D, 413);
       checked = CB_GetCheck(D, 241) == 1;
       box = XtIsSensitive(check(241));
       search2 = XtIsSensitive(button(104));
       click(button(2));
     }).start();
    EXPECT_EQ(0, app_exec_dialog(D)) << c.kind;
    xl_jogter_close();
    xl_szotar_close();
    EXPECT_EQ("ad\xA2", main);
    EXPECT_EQ("hitel\r\nad\xA2", sub);
    EXPECT_EQ(6, choice);  // type 2 at distance 4
    EXPECT_EQ("2001\r\n1990-1995", years);
    EXPECT_EQ(" Rendeletek", issuers);
    EXPECT_EQ(1, current);
    EXPECT_EQ(1, marked);
    EXPECT_EQ(c.newwindow, checked) << c.kind;
    EXPECT_EQ(!c.locked, box) << c.kind;
    EXPECT_EQ(!c.locked, search2) << c.kind;
  }
}

// The search command: it opens the issuer list and the keyword dictionary
// for the active title index, runs the dialog and, on the search button,
// narrows that title index in place; both lists are closed afterwards.
TEST_F(OldSzukitDialog, CommandRunsTheSearchOnTheActiveTitleIndex) {
  opciorendszer_szukitesujablakba = 0;
  // The title index's reload and the boxes noted; its menus left alone.
  struct Quiet : apptest::ActiveIs<ToolkitFrame> {
    using ActiveIs::ActiveIs;
    void menus(int, int) override {}
  } quiet{g_active};
  apptest::Doubles doubles;
  ScopedService<AppFrame> use_quiet(app_frame, quiet);
  Script s;
  s.when([] { return lists_drawn(D); }, "the dialog's lists on the screen", [] {})
      .then([&] {
     ET_SetText(D, 415, "2001-2010", nullptr);
     int rows[] = {0};
     ODLB_SetSelIndexes(D, 413, rows, 1, 1);
   })
      .then([&] { click(button(1)); })
      .start();
  EXPECT_EQ(1, oldszukit_command());
  EXPECT_EQ(1u, doubles.windows.reloads.size());
  EXPECT_TRUE(doubles.boxes.boxes.empty());
  EXPECT_EQ(3, xl_cimmut_paracount(list_));  // 2001, 2004 and 2010 laws of "Törvények"
  EXPECT_EQ(-1, xl_szotar_count());          // the dictionary was closed
  EXPECT_FALSE(IsDlgCreated(D));
}

}  // namespace
}  // namespace dlgtest
