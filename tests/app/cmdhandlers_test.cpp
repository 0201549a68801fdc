// Tests of the command handlers on the sample installation, with the window
// calls of the engine windows and of the handlers recorded: selections of
// title-index lines and paragraphs, clearing them with the search word, the
// side windows of a law text (a text without them gives a message only, an
// open one is activated and not moved), the time machine, bookmarks, the
// comparison of two time states (the question, the time-state dialog and its
// cancel, the older-against-newer question; a comparison has no side windows
// and no text name), printing and export by window
// kind, the title-index comparison wizard's result, opening a text by name
// and the calendar command.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/appoptions.h"
#include "app/cmdhandlers.h"
#include "common/engresult.h"
#include "common/bookmark.h"
#include "common/funcreg.h"
#include "dialogs/dlgresults.h"
#include "dialogs/kzlinfodlg.h"
#include "engine/xl_access.h"
#include "engine/xl_click.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_catalog.h"
#include "engine/xl_log.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "search/xl_findnext.h"
#include "search/xl_hitmatch.h"
#include "search/xl_lists.h"
#include "search/xl_topiclist.h"
#include "tests/app/app_doubles.h"
#include "tests/app/engwin_test_util.h"
#include "tests/support/app_double.h"
#include "tests/support/files.h"

namespace {

using ewtest::Env;
using ewtest::open_db;
using ewtest::rec;

using apptest::box;
using apptest::checks;
using apptest::win;

// Env is not a member here: a test that needs the sample installation creates its own, while this
// fixture empties the recorders and the bookmark list, both of which outlive a single test.
class CmdHandlers : public ::testing::Test {
 protected:
  // Also called by hand from tests that loop over whole scenarios, at the top of an iteration, so
  // it has to bring the recorders and the bookmarks back to empty however often it runs.
  void SetUp() override {
    doubles_.clear();
    initbookmark();
  }
  // Bookmarks are keyed by window handle and kept outside the fixture. Emptying them here keeps a
  // later test that gets the same handle from starting with an old mark.
  void TearDown() override {
    initbookmark();
  }
  apptest::Doubles doubles_;
};

// The law-text window of text `name` opened from title index `ti`.
int open_text(int ti, const char* name) {
  // The title index is read through its slot, but the window is opened through its handle, so both
  // forms are needed. The rows are walked from 0 and the first name that matches, ignoring case,
  // is opened; -1 means no row had that name.
  int slot = handle_to_mt(ti);
  long n = xl_cimmut_paracount(slot);
  for (long row = 0; row < n; row++) {
    char buf[64] = "";
    xl_cimmut_textname(slot, row, buf);
    if (strcasecmp(buf, name) == 0) return winproc_open_row(ti, row);
  }
  return -1;
}

// The time states of an open text: count, and the chosen one's record.
int states(int slot) {
  // Opening the time-state list yields the number of states. The list is closed again before
  // returning, so the handler under test does not find it open.
  int n = xl_time_open(slot);
  xl_time_close();
  return n;
}
// Builds the record the time-state dialog leaves after a choice: the index k and the two limits of
// that state. Index 0 is an older state than the one the sample law opens in, which the comparison
// tests depend on.
tag_retstru_dlg_idogep_szovegvaltozas state(int slot, int k) {
  idostru t;
  xl_time_open(slot);
  xl_time_data(k, &t);
  xl_time_close();
  return {k, (int)t.from, (int)t.to};
}

// A plain file opened as a text in a law-text window: no subtitles,
// footnotes or keywords.
int open_plain(const std::string& dir) {
  // The file goes under the sample installation's own directory, so it needs no title index or
  // database row. It holds two plain lines, which is enough for a window but gives the side-window
  // handlers nothing to list.
  std::string path = dir + "kuka/plain.txt";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return -1;
  fputs("Első sor\r\nMásodik sor\r\n", f);
  fclose(f);
  int slot = xl_text_openfile(-1, path.c_str(), 1, "plain");
  if (slot < 0) return -1;
  // The window's handle is worked out from the slot and the kind, not returned by the call, which
  // is why the same expression is used again for the result.
  if (EngineCreateJogszabWindow(slot, mt_to_handle(slot, HK_JOGSZAB), -1, "test", 1, 1, 1) < 0)
    return -1;
  return mt_to_handle(slot, HK_JOGSZAB);
}

// Counts from the recorder's map of windows, so it tells how many of a kind exist now, whereas the
// size of the created list tells how many were made in all.
int windows_of_kind(int kind) {
  int n = 0;
  for (auto& [h, w] : rec().windows)
    if (w.kind == kind) n++;
  return n;
}

const char kLaw3[] = "A10T0043.TV";  // three time states, subtitles and footnotes

// The third law of database 1, opened, active, and the answers that compare
// it with its first time state: the law's handle (-1 if it did not open).
int law_to_compare() {
  int law = open_text(open_db(1), kLaw3);
  if (law == -1) return -1;
  // Everything the comparison handler will ask is prepared before it runs: 11 is the yes to the
  // question, 1 accepts the dialog, and the dialog's result record already holds state 0. The law
  // itself is open in its newest state, so newer is compared with older and no second question
  // comes.
  rec().active = law;
  box().answers = {11};
  box().dialog_answer = 1;
  retstru_dlg_idogep_szovegvaltozas = state(handle_to_mt(law), 0);
  return law;
}

// ---- Selections ----

TEST_F(CmdHandlers, TogglingALineTwiceLeavesItUnselected) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  struct Case {
    const char* name;
    int handle;
    int (*toggle)();
    int (*selected)(int, long);
  };
  // The two toggles differ just in the kind of list they act on, so one body serves both; each row
  // pairs a handler with the engine call that reads back the selection of its kind.
  const Case cases[] = {
      {"title-index line", ti, fgv_idm_cimmutato_aktsele, xl_cimmut_parasele},
      {"paragraph", law, fgv_idm_szoveg_aktsele, xl_text_parasele},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win().refreshes.clear();
    rec().active = c.handle;
    win().current = 2;
    int slot = handle_to_mt(c.handle);
    ASSERT_EQ(0, c.selected(slot, 2));
    EXPECT_EQ(0, c.toggle());
    EXPECT_NE(0, c.selected(slot, 2));
    EXPECT_EQ(0, c.toggle());
    EXPECT_EQ(0, c.selected(slot, 2));
    EXPECT_EQ(0, c.selected(slot, 1)) << "only the current line";
    // One refresh for each toggle, both for the active window: the selection changes in the
    // engine's list, and the window must be redrawn to show it.
    EXPECT_EQ((std::vector<int>{c.handle, c.handle}), win().refreshes);
  }
  EXPECT_TRUE(checks().empty());
}

TEST_F(CmdHandlers, SelectAllThenClearLeavesNothingSelectedAndNoSearchWord) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  struct Case {
    const char* name;
    int handle;
    int (*all)();
    long (*count)(int);
    int (*selecount)(int);
  };
  const Case cases[] = {
      {"title index", ti, fgv_idm_cimmutato_fullsele, xl_cimmut_paracount, xl_cimmut_selecount},
      {"law text", law, fgv_idm_szoveg_fullsele, xl_text_paracount, xl_text_selecount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int slot = handle_to_mt(c.handle);
    rec().active = c.handle;
    // Room for three words with one filled in; the initializer leaves the other two empty. The
    // word is set first so that the clearing command has both a selection and a search word to
    // remove.
    wchar_t words[3][XL_HITWORDLEN] = {L"kert"};
    ASSERT_EQ(0, xl_find_setword(slot, words));
    ASSERT_NE(0, xl_find_issearchword(slot));
    EXPECT_EQ(0, c.all());
    // The selected count is compared with the list's own length, so the check holds whatever the
    // size of the sample data.
    EXPECT_EQ(c.count(slot), c.selecount(slot));
    EXPECT_EQ(0, fgv_idm_tavorin_killsele());
    EXPECT_EQ(0, c.selecount(slot));
    EXPECT_EQ(0, xl_find_issearchword(slot));
  }
  // Other kinds are left alone.
  rec().active = -1;
  // Refreshes gathered in the loop are dropped first, so the empty list below speaks for the one
  // call made with no active window.
  win().refreshes.clear();
  EXPECT_EQ(0, fgv_idm_tavorin_killsele());
  EXPECT_TRUE(win().refreshes.empty());
}

// ---- Side windows ----

struct SideCase {
  const char* name;
  int (*handler)();
  int kind;
  const char* empty;  // the message for a text without any
};
// Shared by two tests: for a plain text each handler must show its message, while for a comparison
// window the same handlers must stay silent.
const SideCase kSides[] = {
    {"subtitles", fgv_idm_szoveg_alcimek, HK_ALCIM, "A szöveg nem tartalmaz alcímeket."},
    {"footnotes", fgv_idm_szoveg_labjegyzetek, HK_LBJLST,
     "A szöveg nem tartalmaz lábjegyzeteket."},
    {"keywords", fgv_idm_szoveg_targyszavak, HK_TARGYSZO, "A szöveg nem tartalmaz tárgyszavakat."},
};

TEST_F(CmdHandlers, SideWindowOfATextWithoutAnyIsAMessageOnly) {
  Env env;
  ASSERT_TRUE(env.ok());
  int plain = open_plain(env.root());
  ASSERT_NE(plain, -1);
  for (const SideCase& c : kSides) {
    SCOPED_TRACE(c.name);
    box().boxes.clear();
    rec().active = plain;
    // The count of windows made so far is compared after the call. This catches a window that was
    // created and closed again, which a look at the open windows would miss.
    size_t made = rec().created.size();
    EXPECT_EQ(0, c.handler());
    ASSERT_EQ(1u, box().boxes.size());
    EXPECT_EQ("Figyelem", box().boxes[0].title);
    EXPECT_EQ(c.empty, box().boxes[0].text);
    EXPECT_EQ(1, box().boxes[0].type);
    EXPECT_EQ(made, rec().created.size()) << "no window";
    EXPECT_EQ(plain, rec().active);
  }
}

TEST_F(CmdHandlers, SideWindowOpensAtTheCurrentLineAndIsActivatedWhenOpen) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  int slot = handle_to_mt(law);
  long para = xl_text_alcimpara(slot, 1);  // the paragraph of the second subtitle
  // The paragraph must lie beyond the start of the text, otherwise a window opened at its first
  // row could not be told from one positioned by the current line.
  ASSERT_GT(para, 0);
  struct Case {
    int (*handler)();
    int kind;
    const char* tag;
    long row;  // where the new window goes; -1 not moved
  };
  // The expected rows are asked from the engine for the same paragraph instead of being written
  // down. A negative answer means there is no row to go to, and then the new window must stay
  // unmoved.
  const Case cases[] = {
      {fgv_idm_szoveg_alcimek, HK_ALCIM, "", xl_text_paraalcim(slot, para)},
      {fgv_idm_szoveg_labjegyzetek, HK_LBJLST, "fgv_idm_szoveg_labjegyzetek",
       xl_text_paralbj(slot, para)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    win().gotos.clear();
    rec().active = law;
    win().current = para;
    EXPECT_EQ(0, c.handler());
    // A side window's handle comes from the text's slot and the window kind, so a text has one
    // handle per kind. This lets the handler find an open one, and lets the test know the handle
    // in advance.
    int side = mt_to_handle(slot, c.kind);
    ASSERT_EQ(1, windows_of_kind(c.kind));
    EXPECT_EQ(side, rec().active);
    EXPECT_STREQ(c.tag, engwin_tag(side));
    if (c.row >= 0) {
      ASSERT_EQ(1u, win().gotos.size());
      EXPECT_EQ(side, win().gotos[0].first);
      EXPECT_EQ(c.row, win().gotos[0].second);
    } else {
      EXPECT_TRUE(win().gotos.empty());
    }
    // Asked again from the text: the open window comes forward, unmoved.
    win().gotos.clear();
    rec().active = law;
    // The current line is changed before asking again. If the handler positioned the open window
    // once more, a goto would be recorded and the checks below would fail.
    win().current = 0;
    size_t made = rec().created.size();
    EXPECT_EQ(0, c.handler());
    EXPECT_EQ(side, rec().active);
    EXPECT_EQ(made, rec().created.size());
    EXPECT_TRUE(win().gotos.empty());
  }
  EXPECT_TRUE(box().boxes.empty());
}

// ---- Changed paragraphs ----

TEST_F(CmdHandlers, NextChangedParagraphMovesTheTextUnderTheAbortBox) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  int slot = handle_to_mt(law);
  long count = xl_text_paracount(slot);
  struct Case {
    const char* title;
    int (*handler)();
    long (*find)(int, long, long, int, int);
    long from;  // current line
  };
  // The second row starts on the last paragraph: the search then begins at count, where nothing is
  // left to look through, so the failure path is exercised too.
  const Case cases[] = {
      {"Változott bekezdés keresése", fgv_idm_szoveg_valtozas, xl_find_nextmodify, 0},
      {"Változott bekezdés keresése", fgv_idm_szoveg_valtozas, xl_find_nextmodify, count - 1},
      {"Változo bekezdés keresése", fgv_idm_szoveg_valtozo, xl_find_nextketkez, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " from " + std::to_string(c.from));
    win().gotos.clear();
    box().aborts.clear();
    checks().clear();
    ewtest::rec().modes.clear();
    rec().active = law;
    win().current = c.from;
    // The expected paragraph comes from the same engine search the command stands for, started one
    // after the current line and ending at count. The handler must then return 0 and move the
    // window, or return -1 and show one box.
    long want = c.find(slot, c.from + 1, count, 0, 0);
    EXPECT_EQ(want >= 0 ? 0 : -1, c.handler());
    EXPECT_EQ(std::vector<std::string>{c.title}, box().aborts);
    // The mode is switched to 0 for the search and back to 1 afterwards, whether or not a
    // paragraph was found; a missing second entry would mean the program was left in the search's
    // mode.
    EXPECT_EQ(std::vector<int>({0, 1}), ewtest::rec().modes);
    if (want >= 0) {
      EXPECT_EQ((std::vector<std::pair<int, long>>{{law, want}}), win().gotos);
      EXPECT_TRUE(checks().empty());
    } else {
      EXPECT_TRUE(win().gotos.empty());
      EXPECT_EQ(1u, checks().size());
    }
  }
}

// The sample's law of three time states opens in its newest state; of its
// paragraphs only the second section (paragraph 10: two heading lines, a
// chapter, a heading, four of section 1, a chapter and a heading before it)
// changed in it. The search starts after the current line: started on the
// changed paragraph it finds no other and leaves the window where it is.
TEST_F(CmdHandlers, NextChangedParagraphIsLookedForAfterTheCurrentLine) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  const long kChanged = 10;
  struct Case {
    long from;   // current line
    long found;  // where the window goes; -1 stays, with the box
  } cases[] = {{0, kChanged}, {kChanged - 1, kChanged}, {kChanged, -1}, {kChanged + 1, -1}};
  // From 9 the search begins at 10 and finds the change; from 10 it begins at 11 and finds none,
  // so the handler returns -1, the window stays and one box is shown.
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from));
    win().gotos.clear();
    checks().clear();
    rec().active = law;
    win().current = c.from;
    EXPECT_EQ(c.found >= 0 ? 0 : -1, fgv_idm_szoveg_valtozas());
    if (c.found >= 0) {
      EXPECT_EQ((std::vector<std::pair<int, long>>{{law, c.found}}), win().gotos);
      EXPECT_TRUE(checks().empty());
    } else {
      EXPECT_TRUE(win().gotos.empty());
      EXPECT_EQ(1u, checks().size());
    }
  }
}

// ---- Time machine ----

TEST_F(CmdHandlers, TimeMachineReopensTheTextAtTheSameParagraph) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  int slot = handle_to_mt(law);
  // The test relies on the sample law having several states: with a single one, choosing state 0
  // would change nothing and the checks below would prove little.
  ASSERT_EQ(3, states(slot));
  rec().active = law;
  win().current = 1;
  EXPECT_EQ(0, fgv_idm_szoveg_alcimek());
  int side = mt_to_handle(slot, HK_ALCIM);
  ASSERT_TRUE(rec().windows.count(side));
  // The position is remembered by the paragraph's chain name, because paragraph numbers may shift
  // between two states of a text. The same name is looked up again after the reload.
  long chain = xl_text_lancolasiname(slot, 1);
  addbookmark(law, 1);
  // A mark under a handle that is not this text's. It must survive, which shows that the time
  // machine removes marks by window and does not empty the whole list.
  addbookmark(4999, 3);

  // Asked from the side window: the text's own window is used.
  rec().active = side;
  win().gotos.clear();
  retstru_dlg_idogep_szovegvaltozas = state(slot, 0);
  EXPECT_EQ(0, fgv_idm_idogep_szovegvaltozas());
  // The text now stands at state 0, the index put in the dialog's record, though it was opened at
  // the newest one.
  EXPECT_EQ(0, xl_list_get_idogepcount(slot));
  // Both windows show the same slot, so both must be reloaded once the text has changed under
  // them, the text first and its subtitles after it.
  EXPECT_EQ((std::vector<int>{law, side}), win().reloads);
  EXPECT_EQ(1, getbookmarkcount()) << "the text's bookmarks go, others stay";
  EXPECT_EQ(0, isbookmark(law, 1));
  ASSERT_EQ(1u, box().aborts.size());
  EXPECT_EQ("Szövegpozíció visszaállítása", box().aborts[0]);
  EXPECT_EQ(1, box().abort_ends);
  ASSERT_EQ(1u, win().gotos.size());
  EXPECT_EQ(law, win().gotos[0].first);
  // The paragraph reached is compared by chain name, not with the number 1 it had before, since
  // the number may differ in the older state.
  EXPECT_EQ(chain, xl_text_lancolasiname(slot, win().gotos[0].second));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{HK_JOGSZAB, slot}}), ewtest::rec().menus);
  EXPECT_TRUE(checks().empty());
}

// ---- Bookmarks ----

TEST_F(CmdHandlers, BookmarkTogglesAndTheNewestIsReached) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  rec().active = law;
  win().current = 4;
  EXPECT_EQ(0, fgv_idm_szoveg_bookmark());
  EXPECT_EQ(1, isbookmark(law, 4));
  EXPECT_EQ(0, fgv_idm_szoveg_bookmark());
  EXPECT_EQ(0, isbookmark(law, 4));
  EXPECT_EQ(0, getbookmarkcount());
  // Setting and removing a mark each refresh the window and go back to the same line, so two
  // toggles leave two entries of either kind.
  EXPECT_EQ((std::vector<int>{law, law}), win().refreshes);
  EXPECT_EQ((std::vector<std::pair<int, long>>{{law, 4}, {law, 4}}), win().gotos);

  // Not a law text: nothing.
  rec().active = ti;
  // With the title index active the command still answers 0, so the return value alone does not
  // say whether a mark was set; the count does.
  EXPECT_EQ(0, fgv_idm_szoveg_bookmark());
  EXPECT_EQ(0, getbookmarkcount());

  // No bookmarks: the newest leads nowhere.
  win().gotos.clear();
  EXPECT_EQ(0, fgv_idm_szoveg_lastbookmark());
  EXPECT_TRUE(win().gotos.empty());

  // The marks are added as 7 and then 2, so newest and furthest down differ. The command must go
  // to 2, which shows that it follows the order of adding and not the order of the paragraphs.
  addbookmark(law, 7);
  addbookmark(law, 2);
  EXPECT_EQ(0, fgv_idm_szoveg_lastbookmark());
  EXPECT_EQ(law, rec().active);
  EXPECT_EQ((std::vector<std::pair<int, long>>{{law, 2}}), win().gotos);
  // The command also leaves the mark it followed in the bookmark dialog's record, the same record
  // the command for choosing among all bookmarks reads below.
  EXPECT_EQ(law, retstru_dlg_szoveg_allbookmark.handle);
  EXPECT_EQ(2, retstru_dlg_szoveg_allbookmark.para);

  // A record naming a window that went away is not followed.
  win().gotos.clear();
  // The handle is well formed, built from a slot and the law-text kind, but no window was opened
  // for it. The handler has to look for the window before it moves anything.
  retstru_dlg_szoveg_allbookmark = {mt_to_handle(40, HK_JOGSZAB), 1};
  EXPECT_EQ(0, fgv_idm_szoveg_allbookmark());
  EXPECT_TRUE(win().gotos.empty());
}

// ---- Comparison of time states ----

TEST_F(CmdHandlers, ComparingWithoutAnotherStateOffersTheDialogAndCancelLeavesNothing) {
  struct Case {
    const char* name;
    int answer;         // to the "Hasonlítás" question
    int dialog;         // the time-state dialog's answer
    int result;
    bool dialog_shown;
  };
  const Case cases[] = {
      {"no to the question", 12, 0, -1, false},
      {"back from the question", 14, 0, -1, false},
      {"dialog cancelled", 11, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row is a whole scenario with its own installation, so the recorders are emptied by
    // hand; the fixture does this once per test, not once per row.
    SetUp();
    Env env;
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    int law = open_text(ti, kLaw3);
    ASSERT_NE(law, -1);
    rec().active = law;
    // Taken after the law is open, so the later count must match exactly: whatever copy of the
    // text the command opens while asking has to be closed again when the user backs out.
    int lists = Env::lists();
    box().answers = {c.answer};
    box().dialog_answer = c.dialog;
    // Refusing the question and cancelling the dialog give different results: answers 12 and 14
    // return -1 before any dialog, while a cancelled dialog returns 0.
    EXPECT_EQ(c.result, fgv_idm_szoveg_comparal());
    ASSERT_EQ(1u, box().boxes.size());
    EXPECT_EQ("Hasonlítás", box().boxes[0].title);
    EXPECT_EQ(2, box().boxes[0].type);
    EXPECT_EQ(c.dialog_shown ? std::vector<std::string>{"TIMEINTDLG"} : std::vector<std::string>{},
              box().dialogs);
    EXPECT_EQ(lists, Env::lists()) << "no engine list left open";
    EXPECT_EQ(0, windows_of_kind(HK_COMPARAL));
  }
}

TEST_F(CmdHandlers, ComparingWithAChosenStateOpensAComparisonWindow) {
  Env env;
  ASSERT_TRUE(env.ok());
  int law = law_to_compare();
  ASSERT_NE(law, -1);
  int lists = Env::lists();
  EXPECT_EQ(0, fgv_idm_szoveg_comparal());
  EXPECT_EQ(1u, box().boxes.size()) << "only the first question";
  ASSERT_EQ(1, windows_of_kind(HK_COMPARAL));
  // A new comparison becomes the active window, so its handle is taken from there; the kind check
  // that follows confirms it is not still the law's.
  int cmp = rec().active;
  EXPECT_EQ(HK_COMPARAL, handle_to_tipus(cmp));
  EXPECT_STREQ("fgv_idm_szoveg_comparal", engwin_tag(cmp));
  EXPECT_EQ(lists + 1, Env::lists()) << "the second copy is closed, the result stays";
  EXPECT_GT(xl_text_paracount(handle_to_mt(cmp)), 0);
  EXPECT_EQ(std::vector<int>({0, 1}), ewtest::rec().modes) << "progress mode and back";
  EXPECT_TRUE(checks().empty());
}

// The comparison is shown as a law text, but its text opens no side
// windows and has no file name the gazette information could ask for.
TEST_F(CmdHandlers, AComparisonOpensNoSideWindowsAndNamesNoText) {
  Env env;
  ASSERT_TRUE(env.ok());
  int law = law_to_compare();
  ASSERT_NE(law, -1);
  int slot = handle_to_mt(law);
  ASSERT_EQ(0, fgv_idm_szoveg_comparal());
  int cmp = rec().active;
  ASSERT_EQ(HK_COMPARAL, handle_to_tipus(cmp));
  for (const SideCase& c : kSides) {
    SCOPED_TRACE(c.name);
    box().boxes.clear();
    size_t made = rec().created.size();
    rec().active = cmp;
    EXPECT_EQ(0, c.handler());
    EXPECT_EQ(made, rec().created.size()) << "no window";
    EXPECT_TRUE(box().boxes.empty());
    EXPECT_EQ(cmp, rec().active);
  }
  // The buffer starts as \"x\" so that the empty string expected below proves the refusal cleared
  // it and did not just leave it untouched.
  char name[256] = "x";
  int named = -1;
  EXPECT_FALSE(kzlinfo_textname(cmp, name, sizeof name, &named));
  EXPECT_STREQ("", name);
  ASSERT_TRUE(kzlinfo_textname(law, name, sizeof name, &named));
  EXPECT_STREQ(xl_text_textname(slot), name);
  // For a law text the slot comes back through the last argument as well; it started as -1, so a
  // match shows that the call filled it in.
  EXPECT_EQ(slot, named);
}

TEST_F(CmdHandlers, ComparingAnOlderStateWithANewerAsksFirst) {
  struct Case {
    const char* name;
    int answer;  // to the older-against-newer question
    bool compared;
  };
  const Case cases[] = {{"no", 12, false}, {"yes", 11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Env env;
    ASSERT_TRUE(env.ok());
    int ti = open_db(1);
    int older = open_text(ti, kLaw3);
    ASSERT_NE(older, -1);
    int a = handle_to_mt(older);
    tag_retstru_dlg_idogep_szovegvaltozas s0 = state(a, 0);
    // The first copy is moved to state 0 by setting its dates and then reopening it. A second
    // copy, opened next, stays at the newest state, which gives the two open states the handler
    // has to choose between.
    ASSERT_EQ(0, xl_text_setdate(a, s0.from, s0.to, 0));
    ASSERT_EQ(0, xl_text_reopen(a));
    // The newest state in a second window of the same text.
    int b = xl_text_openreference(a, kLaw3);
    ASSERT_GE(b, 0);
    ASSERT_GE(EngineCreateJogszabWindow(b, mt_to_handle(b, HK_JOGSZAB), -1, "t", 1, 1, 1), 0);
    // A lower state index means an older state here. The question under test depends on this
    // order, so it is made sure of before the command runs.
    ASSERT_LT(xl_list_get_idogepcount(a), xl_list_get_idogepcount(b));
    rec().active = older;
    int lists = Env::lists();
    // A no leaves the number of open lists unchanged. A yes adds exactly one, the result, since
    // the other state belongs to its own window and must not be closed as a temporary copy would
    // be.
    box().answers = {c.answer};
    fgv_idm_szoveg_comparal();
    ASSERT_GE(box().boxes.size(), 1u);
    EXPECT_EQ("Régebbi időállapotot az újabbhoz hasonlítjuk. Folytatjuk?", box().boxes[0].text);
    EXPECT_TRUE(box().dialogs.empty()) << "the open state is used";
    EXPECT_EQ(c.compared ? 1 : 0, windows_of_kind(HK_COMPARAL));
    EXPECT_EQ(lists + (c.compared ? 1 : 0), Env::lists()) << "the open state stays open";
  }
}

TEST_F(CmdHandlers, ComparisonTextMarksTheChangedParagraph) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  int newer = handle_to_mt(law);
  // A second copy of the same text in its own slot, with no window over it, so nothing else closes
  // it; the test does so at the end.
  int older = xl_text_openreference(newer, kLaw3);
  ASSERT_GE(older, 0);
  tag_retstru_dlg_idogep_szovegvaltozas s0 = state(older, 0);
  ASSERT_EQ(0, xl_text_setdate(older, s0.from, s0.to, 0));
  ASSERT_EQ(0, xl_text_reopen(older));
  long count = xl_text_paracount(newer);
  // Reads the file in binary, in pieces of up to 4096 bytes, so the carriage returns the checks
  // below look for arrive unchanged.
  auto read = [](const char* path) {
    std::string out;
    if (FILE* f = fopen(path, "rb")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
      fclose(f);
    }
    return out;
  };
  struct Case {
    const char* name;
    int all;
    long selected;  // paragraph selected first, -1 none
    bool marks;     // the text holds change marks
    bool lines;     // it holds paragraphs at all
  };
  // With nothing selected the result is just the empty first line, two bytes long. With the first
  // paragraph selected there is text but no mark, as that paragraph is the same in both states.
  const Case cases[] = {
      {"every paragraph", 1, -1, true, true},
      {"only selected, none selected", 0, -1, false, false},
      {"only the first paragraph", 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The selection stays with the text between cases, so it is cleared first; otherwise a row
    // could compare paragraphs that an earlier one had selected.
    xl_text_paraseleall(newer, 0);
    if (c.selected >= 0) xl_text_paraseleset(newer, c.selected, 1);
    char file[4096] = "";
    ASSERT_EQ(0, xl_text_compare(older, newer, file, 0, count, c.all, 0));
    std::string text = read(file);
    // The comparison writes its result to a file and hands back the path; once the content has
    // been read the file is of no more use and the caller removes it.
    remove(file);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ("\r\n", text.substr(0, 2)) << "an empty first line";
    bool marks = text.find("@V~@G64~") != std::string::npos ||
                 text.find("@V~@G128~") != std::string::npos;
    EXPECT_EQ(c.marks, marks);
    EXPECT_EQ(c.lines, text.size() > 2);
    if (c.lines) {
      // The last five bytes are the closing code and the line end, so a run of formatting opened
      // for a paragraph does not carry on past the end of the text.
      EXPECT_EQ("@N~\r\n", text.substr(text.size() - 5)) << "the run is closed";
    }
  }
  xl_text_close(older);
}

// ---- Printing ----

TEST_F(CmdHandlers, PrintingPassesThePagesByWindowKind) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  rec().active = law;
  ASSERT_EQ(0, fgv_idm_szoveg_alcimek());
  int side = rec().active;
  struct Case {
    const char* name;
    int handle;
    int pages, from, to, start, parity;  // the options
    apptest::Print want;                          // handle filled in below
  };
  // The limits 3 and 5 are set in the options throughout but go through in the page-range row
  // alone; elsewhere -1 and -1 stand for no limits. The parity option arrives one higher, so 0, 1
  // and 2 become 1, 2 and 3.
  const Case cases[] = {
      {"title index, all pages", ti, 0, 3, 5, 7, 0, {0, 1, 1, 1, -1, -1, 7, 0}},
      {"law text, selection", law, 1, 3, 5, 2, 1, {0, 2, 2, 1, -1, -1, 2, 0}},
      {"law text, page range", law, 2, 3, 5, 9, 2, {0, 1, 3, 1, 3, 5, 9, 0}},
      {"subtitles always print every page", side, 2, 3, 5, 9, 1, {0, 1, 2, 1, -1, -1, -1, 0}},
  };
  opcionyomtatas_checkoldalszam = 1;
  opcionyomtatas_preview = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win().prints.clear();
    rec().active = c.handle;
    opcionyomtatas_oldalak = c.pages;
    opcionyomtatas_from = c.from;
    opcionyomtatas_to = c.to;
    opcionyomtatas_start = c.start;
    opcionyomtatas_parosparatlan = c.parity;
    EXPECT_EQ(0, fgv_idm_tavorin_nyomtat());
    ASSERT_EQ(1u, win().prints.size());
    const apptest::Print& p = win().prints[0];
    EXPECT_EQ(c.handle, p.handle);
    EXPECT_EQ(c.want.range, p.range);
    EXPECT_EQ(c.want.parity, p.parity);
    EXPECT_EQ(c.want.check, p.check);
    EXPECT_EQ(c.want.from, p.from);
    EXPECT_EQ(c.want.to, p.to);
    if (handle_to_tipus(c.handle) != HK_ALCIM) {
      EXPECT_EQ(c.want.startnum, p.startnum);
    }
  }
}

// ---- Export ----

// The export asks about the marked lines only where some are marked, and
// with the log switch on notes what went: the title index's lines, or the
// law text's or comparison's paragraphs with the text's file name.
TEST_F(CmdHandlers, ExportAsksOnlyWhenLinesAreSelected) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  int law = open_text(ti, kLaw3);
  ASSERT_NE(law, -1);
  rec().active = law;
  ASSERT_EQ(0, fgv_idm_szoveg_alcimek());
  int side = rec().active;
  rec().active = law;
  box().answers = {11};
  box().dialog_answer = 1;
  retstru_dlg_idogep_szovegvaltozas = state(handle_to_mt(law), 0);
  ASSERT_EQ(0, fgv_idm_szoveg_comparal());
  int cmp = rec().active;
  ASSERT_EQ(HK_COMPARAL, handle_to_tipus(cmp));
  // The name may be null, and a string cannot be built from null, so an empty one stands in. The
  // same text is then expected in the log lines of the comparison rows.
  const char* named = xl_text_textname(handle_to_mt(cmp));
  std::string cmp_name = named ? named : "";
  struct Case {
    const char* name;
    int handle;
    bool select;  // a line is selected first
    int answer;
    int result;
    int mode;  // 0: no export
    const char* question;
    const char* logged;  // the usage log's line, without the database number; null: none
    std::string text;    // the file name it names
  };
  const char* lines = "Csak a kijelölt sorokat akarja exportálni?";
  const char* paras = "Csak a kijelölt bekezdéseket akarja exportálni?";
  // Mode 1 exports everything and mode 2 the marked lines. Answers 11 and 10, the default button,
  // give 2, and 12 gives 1; 14 returns -1 with neither an export nor a log line. Subtitles are
  // exported without a question and leave no log line.
  const Case cases[] = {
      {"title index without selection", ti, false, 0, 0, 1, nullptr, "CIMMUT_EXPORT_ALL", ""},
      {"title index, selection: yes", ti, true, 11, 0, 2, lines, "CIMMUT_EXPORT_SELECTED", ""},
      {"title index, selection: no", ti, true, 12, 0, 1, lines, "CIMMUT_EXPORT_ALL", ""},
      {"title index, selection: back", ti, true, 14, -1, 0, lines, nullptr, ""},
      {"law text without selection", law, false, 0, 0, 1, nullptr, "JOGSZAB_EXPORT_ALL", kLaw3},
      {"law text, selection: default button", law, true, 10, 0, 2, paras,
       "JOGSZAB_EXPORT_SELECTED", kLaw3},
      {"comparison without selection", cmp, false, 0, 0, 1, nullptr, "JOGSZAB_EXPORT_ALL",
       cmp_name},
      {"comparison, selection: yes", cmp, true, 11, 0, 2, paras, "JOGSZAB_EXPORT_SELECTED",
       cmp_name},
      {"comparison, selection: no", cmp, true, 12, 0, 1, paras, "JOGSZAB_EXPORT_ALL", cmp_name},
      {"subtitles", side, false, 0, 0, 1, nullptr, nullptr, ""},
  };
  // The engine's services with the edition's usage log switch, as the
  // program's own.
  struct Logging : XlHeadlessServices {
    // Reads the switch at the time of the call, so setting FuncReg.logswitch after the service is
    // installed still takes effect.
    short funcreg_usagelog() override { return FuncReg.logswitch; }
  } logging;
  // Declared after the service object it points to, so it is destroyed first and the engine does
  // not keep a pointer to an object that is gone.
  ScopedService<XlAppServices> use_logging(xl_app_services, logging);
  FuncReg.logswitch = 1;
  std::string log = std::string(gettmpdir()) + "wintrel.log";
  char dno[16];
  snprintf(dno, sizeof dno, "%d", xl_dbase_no(handle_to_mt(ti)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box().boxes.clear();
    win().clips.clear();
    // The old log is removed before a new one is opened, so the whole file can be compared with
    // the single line this row should write.
    remove(log.c_str());
    openlogfile();
    int slot = handle_to_mt(c.handle);
    if (handle_to_tipus(c.handle) == HK_CIMMUTATO) {
      xl_cimmut_paraseleall(slot, 0);
      if (c.select) xl_cimmut_paraseleset(slot, 1, 1);
    } else if (handle_to_tipus(c.handle) == HK_JOGSZAB || handle_to_tipus(c.handle) == HK_COMPARAL) {
      xl_text_paraseleall(slot, 0);
      if (c.select) xl_text_paraseleset(slot, 1, 1);
    }
    rec().active = c.handle;
    box().answers = {c.answer};
    EXPECT_EQ(c.result, fgv_idm_tavorin_export());
    // The log is closed before it is read back, so that what was written is in the file by the
    // time of the comparison.
    closelogfile();
    if (c.question) {
      ASSERT_EQ(1u, box().boxes.size());
      EXPECT_EQ(c.question, box().boxes[0].text);
      EXPECT_EQ(4, box().boxes[0].type);
    } else {
      EXPECT_TRUE(box().boxes.empty());
    }
    if (c.mode) {
      EXPECT_EQ((std::vector<std::pair<int, int>>{{c.handle, c.mode}}), win().clips);
    } else {
      EXPECT_TRUE(win().clips.empty());
    }
    // For the law text without a selection and database number 1 this gives
    // wnd;;JOGSZAB_EXPORT_ALL;1;A10T0043.TV;;;;; and a line end. A title index has no file name,
    // so that field stays empty but its separators remain.
    std::string want = c.logged ? "wnd;;" + std::string(c.logged) + ";" + dno + ";" + c.text +
                                      ";;;;;\r\n"
                                : "";
    EXPECT_EQ(want, xttest::file_text(log));
  }
  FuncReg.logswitch = 0;
}

// ---- Title-index commands ----

TEST_F(CmdHandlers, ComparisonWizardCombinesASavedTopicWithTheTitleIndex) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  int slot = handle_to_mt(ti);
  long all = xl_cimmut_paracount(slot);
  // The index must hold clearly more than the two titles of the topic, or a result of two lines
  // would not show that the lists were combined.
  ASSERT_GT(all, 3);
  // A saved topic of the first two lines.
  xl_cimmut_paraseleall(slot, 0);
  xl_cimmut_paraseleset(slot, 0, 1);
  xl_cimmut_paraseleset(slot, 1, 1);
  char title[XL_SZKTITLE] = "ketto";
  char name[XL_PATHMAX + 1] = "";
  ASSERT_EQ(0, xl_cimmut_save(slot, title, 1, name, 1));
  ASSERT_EQ(1, xl_topic_open(slot, 0));
  topicstru entry;
  ASSERT_EQ(0, xl_topic_data(0, &entry));
  std::string file = entry.file;
  xl_topic_close();
  // The marks served to save the topic. They are cleared so that the two titles of the result must
  // come from the topic file and not from a selection.
  xl_cimmut_paraseleall(slot, 0);

  tag_retstru_dlg_cimmutato_compare& c = retstru_dlg_cimmutato_compare;
  // Zeroing the record drops what an earlier test left in it and sets the target to 0, so the
  // result goes into the title index already open and not into a new window.
  memset(&c, 0, sizeof c);
  c.kind1 = 3;
  c.mt1 = slot;
  c.kind2 = 2;
  c.mt2 = -1;
  snprintf(c.path2, sizeof c.path2, "%s", file.c_str());
  // The first side is the open title index and the second the saved topic. Titles in both are
  // kept, and as the topic came from this index, its two lines are the whole result.
  c.operation = 2;  // both
  rec().active = ti;
  EXPECT_EQ(0, fgv_idm_cimmutato_compare());
  EXPECT_EQ(2, xl_cimmut_paracount(slot));
  EXPECT_EQ((std::vector<int>{ti}), win().reloads);
  EXPECT_TRUE(box().boxes.empty());
  EXPECT_EQ(0, xl_topic_count()) << "the topic list is closed";
}

// A result meant for a new window whose saved topic cannot be read (gone
// since it was picked): the failure is told, no window or list is left, and
// the title index keeps every title.
TEST_F(CmdHandlers, ComparisonToANewWindowWithAnUnreadableTopicFails) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  int slot = handle_to_mt(ti);
  long all = xl_cimmut_paracount(slot);
  xl_cimmut_paraseleset(slot, 0, 1);
  char title[XL_SZKTITLE] = "egy";
  char name[XL_PATHMAX + 1] = "";
  ASSERT_EQ(0, xl_cimmut_save(slot, title, 1, name, 1));
  ASSERT_EQ(1, xl_topic_open(slot, 0));
  topicstru entry;
  ASSERT_EQ(0, xl_topic_data(0, &entry));
  std::string file = entry.file;
  xl_topic_close();
  xl_cimmut_paraseleall(slot, 0);
  // The picked topic went (another program deleted it) before Finish; the
  // database still has a saved topic.
  std::string gone = file.substr(0, file.rfind('.')) + "x" + file.substr(file.rfind('.'));
  // Counts the slots in use, taken as those with a database number above zero. The same count is
  // made after the failure, since the command may open a list for the new window before it finds
  // the topic unreadable.
  int lists = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) lists += xl_list_get_dbaseno(s) > 0;

  tag_retstru_dlg_cimmutato_compare& c = retstru_dlg_cimmutato_compare;
  memset(&c, 0, sizeof c);
  c.kind1 = 3;
  c.mt1 = slot;
  c.kind2 = 2;
  c.mt2 = -1;
  snprintf(c.path2, sizeof c.path2, "%s", gone.c_str());
  c.operation = 1;
  c.target = 1;  // a new window
  rec().active = ti;
  size_t made = rec().created.size();
  box().boxes.clear();
  // The handler returns 0 even though the comparison failed, so the message box is what tells the
  // failure and the return value cannot be used to detect it.
  EXPECT_EQ(0, fgv_idm_cimmutato_compare());
  ASSERT_EQ(1u, box().boxes.size());
  EXPECT_EQ("A hasonlítás sikertelen", box().boxes[0].text);
  EXPECT_EQ(made, rec().created.size()) << "no window";
  int after = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) after += xl_list_get_dbaseno(s) > 0;
  EXPECT_EQ(lists, after) << "a list left open";
  // The failed comparison must not have cut down the index it started from: its length is as
  // before and no reload was asked for.
  EXPECT_EQ(all, xl_cimmut_paracount(slot));
  EXPECT_TRUE(win().reloads.empty());
}

TEST_F(CmdHandlers, ComparisonWizardPairsWithoutACombination) {
  struct Case {
    int k1, k2;
    bool message;
  };
  // Some pairs bring the message and others pass in silence, among them kinds outside 1 to 3; none
  // of these reloads a window. The pair 3 and 2 is missing here because the two tests before this
  // one run it with real lists.
  const Case cases[] = {{1, 1, true},  {1, 2, true},  {1, 3, true},  {2, 1, true},
                        {2, 2, true},  {3, 1, true},  {3, 3, false}, {0, 0, false},
                        {0, 3, false}, {4, 1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.k1) + "," + std::to_string(k.k2));
    box().boxes.clear();
    memset(&retstru_dlg_cimmutato_compare, 0, sizeof retstru_dlg_cimmutato_compare);
    retstru_dlg_cimmutato_compare.kind1 = k.k1;
    retstru_dlg_cimmutato_compare.kind2 = k.k2;
    retstru_dlg_cimmutato_compare.operation = 1;
    EXPECT_EQ(0, fgv_idm_cimmutato_compare());
    if (k.message) {
      ASSERT_EQ(1u, box().boxes.size());
      EXPECT_EQ("Kamikam!", box().boxes[0].title);
      EXPECT_EQ("Cimmutato hasonlitas!!!!!", box().boxes[0].text);
    } else {
      EXPECT_TRUE(box().boxes.empty());
    }
    EXPECT_TRUE(win().reloads.empty());
  }
}

TEST_F(CmdHandlers, ZoomedTitleMovesTheTitleIndex) {
  Env env;
  ASSERT_TRUE(env.ok());
  int ti = open_db(1);
  ASSERT_NE(ti, -1);
  rec().active = ti;
  // The title dialog leaves the row it picked in this record; the command only has to move the
  // active title index to it, so a plain number is enough here.
  retstru_dlg_cimmutato_szovegcim = 5;
  EXPECT_EQ(0, fgv_idm_cimmutato_szovegcim());
  EXPECT_EQ((std::vector<std::pair<int, long>>{{ti, 5}}), win().gotos);
  EXPECT_EQ(0, fgv_idm_cimmutato_topicload());
  EXPECT_EQ((std::vector<int>{ti}), win().reloads);
}

// ---- Other handlers ----

TEST_F(CmdHandlers, TextOpenedByNameLeavesNoTitleIndexOpen) {
  struct Case {
    const char* name;
    int dno;
    const char* file;
    int result;
    bool window;
  };
  const Case cases[] = {
      {"present", 1, kLaw3, 0, true},
      {"missing text", 1, "A99T0999.TV", -1, false},
      {"missing database", 77, kLaw3, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Env env;
    ASSERT_TRUE(env.ok());
    // A failure may be reported by the handler's own check or by one inside the engine, and the
    // two are recorded in different places. Their sum must be one, so the user is told once and
    // not twice.
    AppDouble services;  // the engine's own checks show their box here
    EXPECT_EQ(c.result, fgv_idm_appl_fileopen(c.dno, const_cast<char*>(c.file)));
    EXPECT_EQ(c.window ? 1 : 0, windows_of_kind(HK_JOGSZAB));
    // One list remains on success, the text itself, which means the title index opened to find the
    // name has been closed. On failure none may remain.
    EXPECT_EQ(c.window ? 1 : 0, Env::lists());
    if (c.window) {
      EXPECT_STREQ("fgv_idm_appl_fileopen", engwin_tag(rec().active));
    }
    EXPECT_EQ(c.window ? 0u : 1u, checks().size() + services.calls.size());
  }
}

TEST_F(CmdHandlers, CalendarRunsTheTopicCommandOnlyForItsEdition) {
  const struct {
    int progtype;
    std::vector<unsigned> commands;
  } cases[] = {{119, {1022}}, {100, {}}};
  short saved = FuncReg.progtype;
  // No installation is needed here, so the recorders that Env would otherwise bring are installed
  // by hand and have to be removed by hand at the end.
  ewtest::install_recorders();
  for (const auto& c : cases) {
    ewtest::rec().commands.clear();
    FuncReg.progtype = c.progtype;
    EXPECT_EQ(0, fgv_idm_idogep_naptar());
    // Program type 119 sends the one command 1022 and type 100 sends none, yet the handler returns
    // 0 for both, so the recorded commands are what tells the two apart.
    EXPECT_EQ(c.commands, ewtest::rec().commands);
  }
  ewtest::remove_recorders();
  // The program type is shared by the whole process, so it is put back for later tests. The checks
  // in the loop do not leave the function when they fail, so this line is still reached.
  FuncReg.progtype = saved;
}

}  // namespace
