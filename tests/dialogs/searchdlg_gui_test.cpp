// GUI tests of the search dialogs built from the program's own template
// file (def.rs): find a text, find a paragraph, online search. Each runs
// through app_run_dialog under the test display; the user's input is typed
// with xdotool, OK and Cancel are clicked, and the result record and the
// settings store are checked afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "online/update.h"
#include "common/dlgbox.h"
#include "common/funcreg.h"
#include "common/inifile.h"
#include "common/resource.h"
#include "dialogs/searchdlg.h"
#include "engine/platform/xl_appservices.h"
#include "engine/platform/xl_mem.h"
#include "tests/toolkit/dialog_gui_env.h"
#include "toolkit/dlgctrl.h"

namespace dlgtest {
namespace {

// A test queues its input in a Script and then calls app_run_dialog, which returns once the dialog
// has closed. Whatever concerns the widgets is therefore noted in local variables by the script's
// steps and checked after the run.
class SearchDialogs : public DialogGui {
 protected:
  void SetUp() override {
    DialogGui::SetUp();
    // rfn is a global that names the template file, so the old value is kept here and put back in
    // TearDown. The settings are emptied on both sides of a test, since a search word left by one
    // test would show up in the next one's history.
    snprintf(saved_, sizeof saved_, "%s", rfn);
    snprintf(rfn, sizeof rfn, "%s/program/source/def.rs", XT_BINARY_DIR);
    clear_settings();
  }
  void TearDown() override {
    DialogGui::TearDown();
    snprintf(rfn, sizeof rfn, "%s", saved_);
    clear_settings();
  }
  static void clear_settings() {
    // The comma keeps the freeing and the nulling together as the loop's one statement. The count
    // is reset last because the loop runs up to it.
    for (int i = 0; i < inicount; i++) io_free(ini[i]), ini[i] = nullptr;
    inicount = 0;
  }
  // A missing key reads as "", the same as an empty value, so the tests check for an unwritten key
  // by comparing with "".
  static std::string setting(const char* section, const char* key) {
    char v[256] = "";
    ReadIniFile(section, key, "", v, sizeof v);
    return v;
  }
  static DialogData_tag* dialog(int id) { return dlg_find(id); }
  // Gives null both when the dialog isn't open and when it has no such id; the test of d in the
  // loop condition covers the first case. The three finders below work the same way.
  static Widget button(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nbuttons; i++)
      if (d->buttons[i].id == id) return d->buttons[i].w;
    return nullptr;
  }
  static Widget combo_text(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->ncombos; i++)
      if (d->combos[i].id == id) return d->combos[i].text;
    return nullptr;
  }
  static Widget edit(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nedits; i++)
      if (d->edits[i].id == id) return d->edits[i].w;
    return nullptr;
  }
  static Widget radio(int dlg, int id) {
    DialogData_tag* d = dlg_find(dlg);
    for (int i = 0; d && i < d->nradios; i++)
      if (d->radios[i].id == id) return d->radios[i].w;
    return nullptr;
  }
  // A null widget counts as not sensitive, so the result of a finder can be passed in unchecked.
  static bool sensitive(Widget w) { return w && XtIsSensitive(w); }
  static std::vector<std::string> combo_items(int dlg, int id) {
    std::vector<std::string> out;
    char b[256];
    // The number of items isn't asked for: reading goes on until an index gives no positive
    // result.
    for (int i = 0; CBB_GetItemData(dlg, id, i, b, nullptr, sizeof b) > 0; i++) out.push_back(b);
    return out;
  }
  // Empties the combo's field, then types text (ASCII) as the user does.
  static void retype(int dlg, int id, const std::string& text) {
    Widget t = combo_text(dlg, id);
    // On failure this leaves only retype, not the test or the script that called it.
    ASSERT_NE(nullptr, t);
    // Typing would add to what the field already shows, such as the text taken from the record, so
    // it is emptied first. With an empty text nothing is typed and the field stays blank.
    CBB_SetText(dlg, id, "", nullptr);
    if (!text.empty()) type_text_seen(t, text);
  }
  char saved_[RESNAME_LEN] = "";
};

TEST_F(SearchDialogs, TemplatesArePresent) {
  // The other dialog tests depend on these three names being found in the file set by SetUp.
  for (const char* name : {"FINDDLG", "FINDPARADLG", "ONLINESEARCH"})
    EXPECT_EQ(1, app_has_template(name)) << name;
}

// ---- FINDDLG ----

struct FindCase {
  const char* what;
  const wchar_t* entered;  // put into the field before OK
  // Return value of app_run_dialog: 1 when the text is accepted, 0 when OK closes the dialog
  // without a search.
  int result;
  // Text in the record afterwards. It is written even when the result is 0.
  const wchar_t* text;
};

TEST_F(SearchDialogs, FindTextOkChecksTheText) {
  // One blank is refused but two are accepted, and both stay in the record as entered. The 40
  // digits come back as their first 31.
  const FindCase cases[] = {
      {"a word", L"adó", 1, L"adó"},
      {"empty", L"", 0, L""},
      {"one blank", L" ", 0, L" "},
      {"two blanks", L"  ", 1, L"  "},
      {"two words", L"adó bevallás", 1, L"adó bevallás"},
      {"cut to 31", L"0123456789012345678901234567890123456789", 1,
       L"0123456789012345678901234567890"},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.what);
    memset(&retstru_dlg_keres_szoveg, 0, sizeof retstru_dlg_keres_szoveg);
    // An old text that no case expects, so a record left untouched would fail, the "empty" case
    // included.
    wcscpy(retstru_dlg_keres_szoveg.text, L"régi");
    Script s;
    s.then([&] {
       // The wide-character argument is used because words such as "adó" aren't ASCII; retype is
       // for ASCII only.
       CBB_SetText(1013, 230, nullptr, c.entered);
       click(button(1013, 1));
     }).start();
    EXPECT_EQ(c.result, app_run_dialog("FINDDLG", fgv_keres_szoveg, 1013));
    EXPECT_EQ(std::wstring(c.text), std::wstring(retstru_dlg_keres_szoveg.text));
  }
}

TEST_F(SearchDialogs, FindTextRadiosAndWordGroup) {
  memset(&retstru_dlg_keres_szoveg, 0, sizeof retstru_dlg_keres_szoveg);
  wcscpy(retstru_dlg_keres_szoveg.text, L"adó");
  retstru_dlg_keres_szoveg.scope = 1;  // no window, nothing selected: not kept
  retstru_dlg_keres_szoveg.fromstart = 1;
  retstru_dlg_keres_szoveg.wordmode = 1;
  // Noted while the dialog is open. Each starts at the value a script that never ran would leave.
  bool started = false, grouped = false, after_blank = false, word2 = false;
  bool sel_disabled = false, all_checked = false, from_start = false, from_enabled = false;
  Script s;
  s.then([&] {
     started = true;
     sel_disabled = !sensitive(radio(1013, 252));
     // The record asked for scope 1, but its button is disabled, so the choice falls back to
     // button 251.
     all_checked = RB_GetCheck(1013, 301, 251) == 1;
     from_start = RB_GetCheck(1013, 302, 254) == 1;
     from_enabled = sensitive(radio(1013, 253)) && sensitive(radio(1013, 254));
     grouped = sensitive(radio(1013, 255));  // one word: the word modes are off
     word2 = RB_GetCheck(1013, 303, 256) == 1;
   })
      .then([&] { retype(1013, 230, "ado tv"); })
      .then([&] {
        // The blank in "ado tv" makes it two words, which switches the word mode buttons on. This
        // is read in a step of its own, after the typing.
        after_blank = sensitive(radio(1013, 255)) && sensitive(radio(1013, 256));
        click(radio(1013, 253));
      })
      .then([&] { click(button(1013, 1)); })
      .start();
  EXPECT_EQ(1, app_run_dialog("FINDDLG", fgv_keres_szoveg, 1013));
  // Without this, EXPECT_FALSE(grouped) would also pass if the script had never run.
  ASSERT_TRUE(started);
  EXPECT_TRUE(sel_disabled);
  EXPECT_TRUE(all_checked);
  EXPECT_TRUE(from_start);
  EXPECT_TRUE(from_enabled);
  EXPECT_FALSE(grouped);
  EXPECT_TRUE(word2);
  EXPECT_TRUE(after_blank);
  // Scope 0 is the fallback noted above; fromstart went from 1 to 0 through the click on button
  // 253.
  EXPECT_EQ(0, retstru_dlg_keres_szoveg.scope);
  EXPECT_EQ(0, retstru_dlg_keres_szoveg.fromstart);
  // The word mode survives having been disabled at the start: button 256 was checked from the
  // record and nobody changed it.
  EXPECT_EQ(1, retstru_dlg_keres_szoveg.wordmode);
  EXPECT_EQ(std::wstring(L"ado tv"), std::wstring(retstru_dlg_keres_szoveg.text));
  EXPECT_EQ("ado tv", setting("Keres", "szo01"));
}

TEST_F(SearchDialogs, FindTextCancelKeepsTheRecord) {
  memset(&retstru_dlg_keres_szoveg, 0, sizeof retstru_dlg_keres_szoveg);
  wcscpy(retstru_dlg_keres_szoveg.text, L"marad");
  Script s;
  s.then([&] { retype(1013, 230, "mas"); }).then([&] { click(button(1013, 2)); }).start();
  EXPECT_EQ(0, app_run_dialog("FINDDLG", fgv_keres_szoveg, 1013));
  EXPECT_EQ(std::wstring(L"marad"), std::wstring(retstru_dlg_keres_szoveg.text));
  // A cancelled text must not reach the history either.
  EXPECT_EQ("", setting("Keres", "szo01"));
}

// ---- The search-word history (ONLINESEARCH uses "Keres" as FINDDLG) ----

TEST_F(SearchDialogs, HistoryListsNonEmptyKeysAndShiftsOnANewText) {
  WriteIniFile("Keres", "szo01", "egy");
  WriteIniFile("Keres", "szo02", "ketto");
  // The gap checks that reading doesn't stop at the first missing key: "negy" must still be
  // listed.
  WriteIniFile("Keres", "szo04", "negy");  // szo03 missing
  std::vector<std::string> shown;
  memset(&retstru_dlg_keres_online, 0, sizeof retstru_dlg_keres_online);
  Script s;
  s.then([&] {
     shown = combo_items(1007, 230);
     retype(1007, 230, "uj");
   })
      .then([&] { click(button(1007, 1)); })
      .start();
  EXPECT_EQ(1, app_run_dialog("ONLINESEARCH", fgv_keres_online, 1007));
  EXPECT_EQ((std::vector<std::string>{"egy", "ketto", "negy"}), shown);
  // The new text goes first and the listed ones follow without the gap: "egy" moves from 01 to 02
  // and "ketto" from 02 to 03, while "negy" stays at 04 because the empty 03 took up the shift.
  EXPECT_EQ("uj", setting("Keres", "szo01"));
  EXPECT_EQ("egy", setting("Keres", "szo02"));
  EXPECT_EQ("ketto", setting("Keres", "szo03"));
  EXPECT_EQ("negy", setting("Keres", "szo04"));
  EXPECT_EQ("", setting("Keres", "szo05"));
}

TEST_F(SearchDialogs, HistoryUnchangedForAKnownText) {
  WriteIniFile("Keres", "szo01", "egy");
  WriteIniFile("Keres", "szo02", "ketto");
  memset(&retstru_dlg_keres_online, 0, sizeof retstru_dlg_keres_online);
  Script s;
  s.then([&] { retype(1007, 230, "ketto"); }).then([&] { click(button(1007, 1)); }).start();
  EXPECT_EQ(1, app_run_dialog("ONLINESEARCH", fgv_keres_online, 1007));
  // A text already in the history isn't moved to the front: "ketto" is searched again and stays
  // second.
  EXPECT_EQ("egy", setting("Keres", "szo01"));
  EXPECT_EQ("ketto", setting("Keres", "szo02"));
  EXPECT_EQ("", setting("Keres", "szo03"));
}

// ---- ONLINESEARCH ----

struct OnlineCase {
  const char* what;
  const char* typed;
  int result;
  // The words as they go out, each blank turned into %20.
  const char* query;
  // The words as typed, which the dialog shows when it is next opened.
  const char* last;
  bool refused;  // told that the words are too long; the dialog stays, then Cancel
};

// The boxes the dialog shows, noted and answered OK.
class NotedBoxes : public XlHeadlessServices {
 public:
  // Answers at once, so no real box waits for a click while the script is running.
  int HMessageBox(void*, const char*, const char* text, int) override {
    texts.push_back(text);
    return HMB_IDOK;
  }
  std::vector<std::string> texts;
};

TEST_F(SearchDialogs, OnlineQueryEncodesBlanks) {
  std::string long_words;
  // Each of the 40 blanks grows from one character to three: 40 + 40 * 3 = 160. The string must
  // outlive the table below, which keeps pointers into it.
  for (int i = 0; i < 40; i++) long_words += "a ";  // 80 typed, 160 encoded
  // A single blank is turned down before encoding, so the query holds " " and not "%20". The
  // overlong text leaves the query empty but is still kept in last, although the dialog ends with
  // Cancel.
  const OnlineCase cases[] = {
      {"two words", "ado torveny", 1, "ado%20torveny", "ado torveny", false},
      {"three words", "a b c", 1, "a%20b%20c", "a b c", false},
      {"one blank", " ", 0, " ", " ", false},
      {"empty", "", 0, "", "", false},
      {"too long once encoded", long_words.c_str(), 0, "", long_words.c_str(), true},
  };
  for (const OnlineCase& c : cases) {
    SCOPED_TRACE(c.what);
    memset(&retstru_dlg_keres_online, 0, sizeof retstru_dlg_keres_online);
    clear_settings();
    NotedBoxes boxes;
    // Puts boxes in place of the program's services for this case only. It is declared after boxes
    // and so is undone before boxes is destroyed.
    ScopedService<XlAppServices> use_boxes(xl_app_services, boxes);
    bool stayed = false;
    Script s;
    s.then([&] {
       CBB_SetText(1007, 230, c.typed, nullptr);
       click(button(1007, 1));
     });
    // Only a refused text needs a second step, as in the other cases OK has already closed the
    // dialog. Without the Cancel here app_run_dialog would not return.
    if (c.refused) s.then([&] {
      stayed = dialog(1007) != nullptr;
      click(button(1007, 2));
    });
    s.start();
    EXPECT_EQ(c.result, app_run_dialog("ONLINESEARCH", fgv_keres_online, 1007));
    EXPECT_STREQ(c.query, retstru_dlg_keres_online.query);
    EXPECT_STREQ(c.last, retstru_dlg_keres_online.last);
    EXPECT_EQ(stayed, c.refused);
    EXPECT_EQ(boxes.texts.size(), c.refused ? 1u : 0u) << testing::PrintToString(boxes.texts);
    if (c.refused && !boxes.texts.empty()) {
      // Position 0 means the message begins with this sentence; more text may follow it.
      EXPECT_EQ(0u, boxes.texts[0].find("Az online keresés kérése túl hosszú."));
    }
    // Only words that go out are kept in the history.
    EXPECT_EQ(setting("Keres", "szo01"), c.result == 1 ? c.typed : "");
  }
}

TEST_F(SearchDialogs, OnlineStartsWithTheLastWords) {
  memset(&retstru_dlg_keres_online, 0, sizeof retstru_dlg_keres_online);
  snprintf(retstru_dlg_keres_online.last, sizeof retstru_dlg_keres_online.last, "munka jog");
  char shown[128] = "";
  Script s;
  s.then([&] {
     // Read before Cancel, while the field still exists.
     CBB_GetText(1007, 230, shown, nullptr, sizeof shown);
     click(button(1007, 2));
   }).start();
  EXPECT_EQ(0, app_run_dialog("ONLINESEARCH", fgv_keres_online, 1007));
  EXPECT_STREQ("munka jog", shown);
  EXPECT_STREQ("munka jog", retstru_dlg_keres_online.last);
}

// ---- FINDPARADLG ----

TEST_F(SearchDialogs, FindParagraphWithoutALawText) {
  memset(&retstru_dlg_keres_para, 0, sizeof retstru_dlg_keres_para);
  bool combo_off = false, label_off = false;
  Script s;
  s.then([&] {
     DialogData_tag* d = dialog(1014);
     Widget label = nullptr;
     for (int i = 0; d && i < d->nstatics; i++)
       if (d->statics[i].id == 218) label = d->statics[i].column;
     // Either the text field or the first combo's own widget being disabled is enough.
     combo_off = !sensitive(combo_text(1014, 230)) || !XtIsSensitive(d->combos[0].w);
     label_off = label && !XtIsSensitive(label);
     type_text(edit(1014, 220), "12/A");
   })
      .then([&] { click(button(1014, 1)); })
      .start();
  EXPECT_EQ(1, app_run_dialog("FINDPARADLG", fgv_keres_para, 1014));
  EXPECT_TRUE(combo_off);
  EXPECT_TRUE(label_off);
  // The record gets a blank before the number, though only "12/A" was typed.
  EXPECT_STREQ(" 12/A", retstru_dlg_keres_para.text);
}

TEST_F(SearchDialogs, FindParagraphCancel) {
  // Stands for an earlier search; the typed "5" must not replace it.
  snprintf(retstru_dlg_keres_para.text, sizeof retstru_dlg_keres_para.text, "x 1");
  Script s;
  s.then([&] { type_text(edit(1014, 220), "5"); }).then([&] { click(button(1014, 2)); }).start();
  EXPECT_EQ(0, app_run_dialog("FINDPARADLG", fgv_keres_para, 1014));
  EXPECT_STREQ("x 1", retstru_dlg_keres_para.text);
}

TEST(SearchDialogHelpers, CollapseBlanks) {
  struct {
    const char* in;
    // Blanks at either end are reduced to one, not removed: "  a   b  " becomes " a b ".
    const char* out;
  } cases[] = {{"a  b", "a b"}, {"  a   b  ", " a b "}, {"", ""}, {"ab", "ab"}, {"a b", "a b"}};
  for (auto& c : cases) {
    char b[32];
    // The function changes its argument in place, so it gets a writable copy and not the literal.
    snprintf(b, sizeof b, "%s", c.in);
    torolduplaspace(b);
    EXPECT_STREQ(c.out, b) << c.in;
  }
}

}  // namespace
}  // namespace dlgtest
