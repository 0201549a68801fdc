// The dispatcher's window commands, in process on the test display with real
// windows: related titles marked (10595), the quick view opened and closed
// (1029), counts (1201), the text name (12011), the referred texts (10593),
// the text's copy to the export file (1012),
// the index of all hits (1017), the portal list (1013) and the opening of
// every centre line (1007); each also with a window it has nothing to do
// for. Message boxes print their title and text (self-test mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/appoptions.h"
#include "app/dispatch.h"
#include "app/engwin.h"
#include "app/startup.h"
#include "common/appdirs.h"
#include "common/funcreg.h"
#include "common/messages.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_codepage.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "search/xl_hitmatch.h"
#include "search/xl_topic.h"
#include "search/xl_topicrec.h"
#include "tests/app/index_words.h"
#include "tests/app/kept_windows.h"
#include "tests/app/menurefresh_test_util.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_words.h"
#include "tests/support/files.h"
#include "tests/support/gui_wait.h"
#include "tests/support/need_display.h"
#include "tests/support/open_env.h"
#include "tests/toolkit/gui_support.h"
#include "views/forward.h"
#include "views/listwin.h"

namespace {

using apptest::at;
using apptest::index_titles;
using apptest::link_word;

// Expected texts are written here in UTF-8 and converted to the CWI-2 code page, because the
// strings the tests read back from the engine and the boxes are compared with them byte for byte.
std::string cwi(const std::string& utf8) { return xtfix::to_cwi2(utf8); }

// Each test opens windows over a small installation, sends a command number through run() to the
// dispatcher and checks the windows, engine lists or printed box texts it leaves. Commands act on
// the active child, so the window meant has to be active first. A window that a command made, and
// not open_index() or open_text(), is pushed onto windows_ by the test, so that it is kept track
// of like the others.
class DispatchMore : public testing::Test, protected apptest::KeptWindows {
 protected:
  // The order matters: the database's documents must be complete before Installed writes them out,
  // and the word index needs the directory Installed made, yet has to be there before start() runs
  // the engine. A failed ASSERT leaves SetUp at once, and gtest then skips the test's body but
  // still runs TearDown.
  void SetUp() override {
    if (!gui::Display::get().ok()) XT_NO_DISPLAY("no X display and no Xvfb");
    mrtest::build_frame("app_windowcmds_gui_test");
    xtfix::Installation inst;
    xtfix::Database db = xtopen::laws_db(4);
    // The first law refers to the second.
    db.documents[0].paragraphs.push_back({"Lásd @D#A10T0002.TV#~ is."});
    inst.databases.push_back(db);
    in_.reset(new xtopen::Installed(inst));
    ASSERT_TRUE(in_->ok()) << in_->error();
    // Cross references: the second and fourth laws refer to the first, the
    // first to the third.
    xtfix::WordIndex34 ix;
    // at() takes positions counted from 0, so at(1) and at(3) are the second and fourth laws. The
    // words name A10T0001.TV and A10T0003.TV as targets, rows 0 and 2 of a title index.
    // A10T0002.TV has no entry, although the first law's added paragraph links to it; tests tell
    // the two sources apart by this.
    ix.words.push_back({link_word("A10T0001.TV", "5"), {at(1), at(3)}});
    ix.words.push_back({link_word("A10T0003.TV", "1"), {at(0)}});
    std::string err;
    ASSERT_TRUE(xtfix::write_words34(ix, in_->db(0).dir, "01kerhiv", &err)) << err;
    ASSERT_EQ(in_->start(), 0);
    FuncReg.progtype = 100;
    FuncReg.opendno = -1;
    argv_test = 1;  // boxes print instead of waiting
    // -1 stands for no quick view; the tests read this global to learn whether the command opened
    // or closed one.
    quickview_handle = -1;
    snprintf(saved_progdir_, sizeof saved_progdir_, "%s", progdir);
  }
  // The quick view is made by the command and is not in windows_, so it is destroyed on its own
  // before the kept windows. The engine goes last, since the windows show lists that it holds. The
  // globals are set back because all tests of the program share one process.
  void TearDown() override {
    if (quickview_handle != -1) MyDestroyWindow(quickview_handle);
    close_kept();
    quickview_handle = -1;
    argv_test = 0;
    extraflag = 0;
    opciorendszer_language = 0;
    FuncReg.portalstem[0] = 0;
    snprintf(progdir, sizeof progdir, "%s", saved_progdir_);
    in_.reset();
  }

  // Runs a command; its answer, and what the boxes printed into *printed.
  long run(unsigned id, std::string* printed = nullptr) {
    // The capture lasts until the events have settled, so that a box printed by work the command
    // left to the event loop is caught as well. Gtest allows one capture of stdout at a time, so
    // run() must not be called inside another.
    testing::internal::CaptureStdout();
    long r = fgv_wintrel(273, id, 0);
    xttest::settle();
    std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return r;
  }
  // The active child once activation, which goes through the event loop at
  // the machine's pace, has come to `want` (bounded: then the last one).
  static int active_becoming(int want) {
    xttest::pump_until([&] { return GetActiveChild() == want; },
                       "window " + std::to_string(want) + " to become active");
    return GetActiveChild();
  }
  // Handles of every window of `kind` that exists.
  static std::vector<int> windows_of(int kind) {
    std::vector<int> out;
    // A window's handle follows from its list slot and its kind, so going through all slots finds
    // every window of a kind. The result is in slot order, not in order of opening: the last
    // element need not be the newest window.
    for (int slot = 0; slot < xl_list_get_listmax(); slot++) {
      int h = mt_to_handle(slot, kind);
      if (h > 0 && IsCreated(h)) out.push_back(h);
    }
    return out;
  }
  // The box text of counts for the given open texts.
  static void count(int slot, long* chars, long* paras) {
    // Adds to *chars and *paras without clearing them, so the caller sets both to 0 first and can
    // sum several texts. All paragraphs count towards the characters, but two are taken off the
    // number of paragraphs: a text of 5 adds 3, and one of 2 or fewer adds 0.
    long n = xl_text_paracount(slot);
    for (long p = 0; p < n; p++) *chars += (long)strlen(xl_text_str(slot, p));
    *paras += n > 2 ? n - 2 : 0;
  }
  // The stem and the program directory together lead the portal command to these files; the
  // language picks the ending, so language 0 reads portal.mn1 and language 1 portal.mn2. TearDown
  // puts progdir back. A failed ASSERT here leaves only this helper, not the test that called it.
  void write_portal(const std::string& name, const std::vector<std::string>& lines) {
    std::string err;
    ASSERT_TRUE(xtfix::write_centre_file(portal_dir_ / name, lines, &err)) << err;
    snprintf(progdir, sizeof progdir, "%s", portal_dir_.slashed().c_str());
    snprintf(FuncReg.portalstem, sizeof FuncReg.portalstem, "%s", "portal");
  }

  std::unique_ptr<xtopen::Installed> in_;
  xttest::TempDir portal_dir_;
  char saved_progdir_[APPDIR_LEN] = "";
};

TEST_F(DispatchMore, RelatedTitlesAreMarked) {
  auto marks = [](int slot) {
    std::vector<int> v;
    for (long r = 0; r < xl_cimmut_paracount(slot); r++) v.push_back(xl_cimmut_parasele(slot, r));
    return v;
  };
  // A law text active: a title index behind it keeps its marks as they are.
  int first = open_index();
  ASSERT_GT(first, 0);
  int other = open_text(1);
  ASSERT_GT(other, 0);
  // Activation comes through the event loop, so without this wait the command could still find the
  // title index active and mark its rows.
  ASSERT_EQ(active_becoming(other), other);
  EXPECT_EQ(run(10595), 1);
  EXPECT_EQ(marks(handle_to_mt(first)), (std::vector<int>{0, 0, 0, 0}));

  int h = open_index();
  ASSERT_GT(h, 0);
  ASSERT_EQ(active_becoming(h), h);
  EXPECT_EQ(run(10595), 1);
  // Rows 0 and 2 are the targets named in the word index written by SetUp. Row 1 stays 0 although
  // the first law's text links to it, so the marks come from the index and not from the texts.
  EXPECT_EQ(marks(handle_to_mt(h)), (std::vector<int>{1, 0, 1, 0}))
      << "titles whose laws others refer to";
}

TEST_F(DispatchMore, QuickViewOpensAndCloses) {
  int h = open_index();
  ASSERT_GT(h, 0);
  // Rows count from 0, so row 1 is the second title, A10T0002.TV. A row other than the first shows
  // that the command takes the current row.
  st_cimmut_gotoline(h, 1);
  xttest::settle();
  EXPECT_EQ(run(1029), 1);
  ASSERT_NE(quickview_handle, -1);
  int qv = quickview_handle;
  EXPECT_TRUE(IsCreated(qv));
  EXPECT_EQ(handle_to_tipus(qv), HK_JOGSZAB);
  EXPECT_STREQ(xl_text_textname(handle_to_mt(qv)), "A10T0002.TV") << "the current title's text";
  char caption[512] = "";
  GetChildCaption(qv, caption, sizeof caption);
  EXPECT_EQ(std::string(caption).find("El"), 0u) << caption;
  EXPECT_TRUE(mrtest::checked(1029));
  EXPECT_TRUE(IsCreated(h)) << "the title index stays";

  // Again: closed.
  SetActiveChild(h);
  // The command works as a switch: with a quick view open, the same number closes it, sets the
  // handle to -1 and takes the check off the menu item.
  xttest::settle();
  EXPECT_EQ(run(1029), 1);
  EXPECT_EQ(quickview_handle, -1);
  EXPECT_FALSE(IsCreated(qv));
  EXPECT_FALSE(mrtest::checked(1029));
}

// The quick view closed by its command inside the handling of an event (as
// from the menu): the window goes when the handling is over, its text at
// once; then its close is heard (its window-menu entry goes), no list is
// left open, and its kept child serves the next law text.
TEST_F(DispatchMore, QuickViewClosedInAnEventGoesWhenTheEventIsOver) {
  // Counts the engine's slots in use. A slot may have no record at all, so the pointer is tested
  // before its kind is read.
  auto lists = [] {
    int n = 0;
    for (int s = 0; s < xl_list_get_listmax(); s++)
      n += xl_list_rec(s) && xl_list_rec(s)->kind != XL_LIST_FREE;
    return n;
  };
  int h = open_index();
  ASSERT_GT(h, 0);
  int before = lists();
  EXPECT_EQ(run(1029), 1);
  int qv = quickview_handle;
  ASSERT_NE(qv, -1);
  ASSERT_NE(mrtest::item(qv + 2000), nullptr) << "its window-menu entry";
  // The X window of the drawing area is noted while the quick view lives. Later only the id is
  // compared: the same id under the next law text means that the child was kept and not made anew.
  Window area = XtWindow(get_child(qv)->mdichild->draw);
  SetActiveChild(h);
  xttest::settle();

  bool created_inside = false;
  // Whether the window exists has to be noted inside the handler, because by the time
  // run_inside_event() returns and the events settle, the window is gone and the delay could no
  // longer be seen.
  ASSERT_TRUE(xttest::run_inside_event(
      [&] {
        fgv_wintrel(273, 1029, 0);
        created_inside = IsCreated(qv);
      },
      "the event's handling"));
  xttest::settle();
  EXPECT_TRUE(created_inside) << "the window went inside the event's handling";
  EXPECT_FALSE(IsCreated(qv));
  EXPECT_EQ(quickview_handle, -1);
  EXPECT_FALSE(mrtest::checked(1029));
  EXPECT_EQ(mrtest::item(qv + 2000), nullptr) << "the window's close was not heard";
  EXPECT_EQ(lists(), before) << "the quick view's text is still open";

  int t = open_text(1);
  ASSERT_GT(t, 0);
  EXPECT_EQ(XtWindow(get_child(t)->mdichild->draw), area) << "the kept child serves the next text";
}

TEST_F(DispatchMore, QuickViewOfANarrowedTitleIndexShowsTheFirstHit) {
  int h = open_index();
  ASSERT_GT(h, 0);
  std::unique_ptr<beallitstru> topic(new beallitstru);
  // The record is cleared before its fields are filled; done afterwards, it would wipe the word.
  // The copy takes sizeof word, which includes the closing zero: 9 wide characters for the 8
  // letters.
  xl_topic_torol(topic.get());
  static const wchar_t word[] = L"harmadik";
  memcpy(topic->teljes[0], word, sizeof word);
  topic->teljesszam = 1;
  topic->teljesmode[0] = 3;
  ASSERT_EQ(xl_find_settopic(handle_to_mt(h), topic.get()), 0);
  EXPECT_EQ(run(1029), 1);
  ASSERT_NE(quickview_handle, -1);
  int text = handle_to_mt(quickview_handle);
  EXPECT_EQ(xl_find_istopic(text), 1) << "the title index's topic goes to the text";
  int current = -1;
  st_jogszab_kerdezaktiv(quickview_handle, &current);
  ASSERT_GE(current, 0);
  // The topic's word is in lower case and the paragraph begins with a capital, so the hit is found
  // regardless of case.
  EXPECT_EQ(std::string(xl_text_str(text, current)), cwi("Harmadik bekezdés"));
}

// The quick view follows the title index's current row: each row's text
// replaces the last one in the same window, with the index's topic and its
// first hit; the old texts are closed.
TEST_F(DispatchMore, QuickViewFollowsTheTitleIndexRow) {
  int h = open_index();
  ASSERT_GT(h, 0);
  std::unique_ptr<beallitstru> topic(new beallitstru);
  xl_topic_torol(topic.get());
  static const wchar_t word[] = L"harmadik";
  memcpy(topic->teljes[0], word, sizeof word);
  topic->teljesszam = 1;
  topic->teljesmode[0] = 3;
  ASSERT_EQ(xl_find_settopic(handle_to_mt(h), topic.get()), 0);
  EXPECT_EQ(run(1029), 1);
  ASSERT_NE(quickview_handle, -1);
  // Counted with the quick view already open, so an equal count after each row means that every
  // text opened was matched by one closed.
  int lists = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++)
    if (xl_list_rec(s) && xl_list_rec(s)->kind != XL_LIST_FREE) lists++;
  const char* const names[] = {"A10T0001.TV", "A10T0002.TV", "A10T0003.TV", "A10T0002.TV"};
  // Going back to row 1 shows that a text closed when the row moved on can be opened again.
  for (int row : {1, 2, 1}) {
    SCOPED_TRACE(row);
    SetActiveChild(h);
    xttest::settle();
    st_cimmut_gotoline(h, row);
    xttest::settle();
    ASSERT_NE(quickview_handle, -1);
    ASSERT_TRUE(IsCreated(quickview_handle));
    // The handle and slot are read afresh in each round, since a handle is tied to the slot of its
    // list and the new text may lie in another one.
    int text = handle_to_mt(quickview_handle);
    EXPECT_STREQ(xl_text_textname(text), names[row]);
    char caption[512] = "";
    GetChildCaption(quickview_handle, caption, sizeof caption);
    EXPECT_EQ(std::string(caption).find("El"), 0u) << caption;
    EXPECT_EQ(xl_find_istopic(text), 1) << "the index's topic goes with the row";
    int current = -1;
    st_jogszab_kerdezaktiv(quickview_handle, &current);
    ASSERT_GE(current, 0);
    EXPECT_EQ(std::string(xl_text_str(text, current)), cwi("Harmadik bekezdés"));
    EXPECT_EQ(windows_of(HK_JOGSZAB).size(), 1u) << "one quick view";
    int now = 0;
    for (int s = 0; s < xl_list_get_listmax(); s++)
      if (xl_list_rec(s) && xl_list_rec(s)->kind != XL_LIST_FREE) now++;
    EXPECT_EQ(now, lists) << "the old text is closed";
  }
  EXPECT_EQ(active_becoming(h), h) << "the title index keeps the focus";
}

TEST_F(DispatchMore, QuickViewNeedsATitleIndex) {
  ASSERT_GT(open_text(0), 0);
  // The law text just opened is itself of this kind, so the number before and after is compared
  // instead of expecting none.
  size_t texts = windows_of(HK_JOGSZAB).size();
  EXPECT_EQ(run(1029), 1);
  EXPECT_EQ(quickview_handle, -1);
  EXPECT_EQ(windows_of(HK_JOGSZAB).size(), texts);
}

TEST_F(DispatchMore, CountsOfALawTextAndOfATitleIndex) {
  int t = open_text(2);
  ASSERT_GT(t, 0);
  long chars = 0, paras = 0;
  count(handle_to_mt(t), &chars, &paras);
  ASSERT_GT(chars, 0);
  char want[256];
  // Only the sentence goes through cwi(); the box's title is expected in UTF-8 as written here.
  // The finished string then serves as the format for the two numbers.
  snprintf(want, sizeof want, ("Információ " + cwi("A szöveg %ld karaktert és %ld bekezdést tartalmaz.\r\n")).c_str(),
           chars, paras);
  std::string out;
  EXPECT_EQ(run(1201, &out), 1);
  EXPECT_EQ(out, want);

  int h = open_index();
  ASSERT_GT(h, 0);
  int slot = handle_to_mt(h);
  chars = paras = 0;
  for (long r = 0; r < xl_cimmut_paracount(slot); r++) {
    // Each title's text is opened in the engine without a window, counted and closed at once, so
    // the expected sums cover the whole index and leave no list behind. The sums were set to 0
    // above because count() only adds.
    int text = xl_text_opencimmut(slot, r, 0, 0);
    ASSERT_GE(text, 0);
    count(text, &chars, &paras);
    xl_text_close(text);
  }
  snprintf(want, sizeof want,
           ("Információ " + cwi("A szövegek %ld karaktert és %ld bekezdést tartalmaznak.\r\n")).c_str(), chars,
           paras);
  EXPECT_EQ(run(1201, &out), 1);
  EXPECT_EQ(out, want);
  EXPECT_TRUE(windows_of(HK_JOGSZAB).size() == 1) << "the texts counted are closed again";
}

TEST_F(DispatchMore, CountsWithoutADocumentWindow) {
  std::string out;
  EXPECT_EQ(run(1201, &out), 1);
  EXPECT_EQ(out, "");
}

TEST_F(DispatchMore, TextNameOfTheActiveLawText) {
  struct Case {
    const char* what;
    bool text;
    std::string printed;
  } cases[] = {
      {"a law text", true, "Kerhiv A10T0003.TV\r\n"},
      {"a title index", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The law text of the first case is still open when the title index becomes active in the
    // second, so the empty output shows that the command looks at the active window and not for
    // just any law text.
    ASSERT_GT(c.text ? open_text(2) : open_index(), 0);
    std::string out;
    EXPECT_EQ(run(12011, &out), 1);
    EXPECT_EQ(out, c.printed);
  }
}

TEST_F(DispatchMore, ReferredTextsOpenAsATitleIndex) {
  ASSERT_GT(open_text(0), 0);
  size_t before = windows_of(HK_CIMMUTATO).size();
  EXPECT_EQ(run(10593), 1);
  std::vector<int> made = windows_of(HK_CIMMUTATO);
  ASSERT_EQ(made.size(), before + 1);
  int h = made.back();
  windows_.push_back(h);
  EXPECT_STREQ(engwin_tag(h), "fgv_idm_keres_kapcsolatok");
  // Only A10T0002.TV, the link in the paragraph SetUp added, is expected. A10T0003.TV is tied to
  // the first law by the word index alone and is absent, so this command reads the links in the
  // text.
  EXPECT_EQ(index_titles(handle_to_mt(h)), (std::vector<std::string>{"A10T0002.TV"}));
}

TEST_F(DispatchMore, ReferredTextsOfATextWithoutReferences) {
  // Row 1 is the second law, which got no link paragraph; only the first law has one.
  ASSERT_GT(open_text(1), 0);
  int lists = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) lists += xl_list_rec(s) && xl_list_rec(s)->kind;
  std::string out;
  long r = run(10593, &out);
  EXPECT_TRUE(windows_of(HK_CIMMUTATO).empty());
  int after = 0;
  for (int s = 0; s < xl_list_get_listmax(); s++) after += xl_list_rec(s) && xl_list_rec(s)->kind;
  EXPECT_EQ(after, lists) << "no list is left open";
  EXPECT_EQ(r, 1);
  EXPECT_EQ(out, "Figyelem A szöveg nem tartalmaz hivatkozásokat!\r\n");
}

TEST_F(DispatchMore, ReferredTextsNeedALawText) {
  ASSERT_GT(open_index(), 0);
  // Without a law text this command answers 0, unlike the others tested here, which answer 1 even
  // when they have nothing to do.
  EXPECT_EQ(run(10593), 0);
  EXPECT_EQ(windows_of(HK_CIMMUTATO).size(), 1u);
}

TEST_F(DispatchMore, IndexOfAllHitsOfANarrowedTitleIndex) {
  int h = open_index();
  ASSERT_GT(h, 0);
  int slot = handle_to_mt(h);
  std::unique_ptr<beallitstru> topic(new beallitstru);
  xl_topic_torol(topic.get());
  topic->teljesszam = 1;
  topic->teljesmode[0] = 3;
  // The record is packed: its wide texts are copied byte by byte.
  static const wchar_t word[] = L"harmadik";
  memcpy(topic->teljes[0], word, sizeof word);
  ASSERT_EQ(xl_find_settopic(slot, topic.get()), 0);

  // Without the engine's extra flag nothing happens.
  EXPECT_EQ(run(1017), 1);
  EXPECT_TRUE(windows_of(HK_JOGSZAB).empty());

  extraflag = 1;
  EXPECT_EQ(run(1017), 1);
  std::vector<int> made = windows_of(HK_JOGSZAB);
  ASSERT_EQ(made.size(), 1u);
  windows_.push_back(made[0]);
  EXPECT_STREQ(engwin_tag(made[0]), "IDM_EXTRAFUNC");
  int text = handle_to_mt(made[0]);
  std::string all;
  // The line break after each paragraph keeps the search from matching across the border of two
  // paragraphs.
  for (long p = 0; p < xl_text_paracount(text); p++) all += std::string(xl_text_str(text, p)) + "\n";
  EXPECT_NE(all.find(cwi("Harmadik bekezdés")), std::string::npos) << all;
}

TEST_F(DispatchMore, IndexOfAllHitsNeedsATitleIndex) {
  // The flag is set so that the missing title index is the one reason left for nothing to open.
  // The single law text counted below is the one the test opened.
  extraflag = 1;
  ASSERT_GT(open_text(0), 0);
  EXPECT_EQ(run(1017), 1);
  EXPECT_EQ(windows_of(HK_JOGSZAB).size(), 1u);
}

TEST_F(DispatchMore, PortalListOpensOnceByLanguage) {
  write_portal("portal.mn1", {"1 FEJLEC # Magyar", "1.1 CIMMUTATO 1, 01cimmut.mn1 # Jog"});
  write_portal("portal.mn2", {"1 FEJLEC # English"});
  struct Case {
    int language;
    const char* first;
  } cases[] = {{0, "Magyar"}, {1, "English"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    opciorendszer_language = c.language;
    EXPECT_EQ(run(1013), 1);
    std::vector<int> centres = windows_of(HK_CENTER);
    // The window of the first round stays open, so one centre window is expected for language 0
    // and two for language 1.
    ASSERT_EQ(centres.size(), (size_t)c.language + 1);
    int h = centres.back();
    // The new window is the one not yet in windows_; its place in the slot order would not tell it
    // from the earlier one.
    for (int w : centres)
      if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) h = w;
    windows_.push_back(h);
    EXPECT_STREQ(engwin_tag(h), "dbaseopen");
    EXPECT_NE(std::string(xl_center_str(handle_to_mt(h), 0)).find(c.first), std::string::npos);

    // Again, with another window active: the same window comes forward.
    int other = open_index();
    ASSERT_GT(other, 0);
    EXPECT_EQ(run(1013), 1);
    EXPECT_EQ(windows_of(HK_CENTER).size(), (size_t)c.language + 1);
    EXPECT_EQ(active_becoming(h), h);
  }
}

TEST_F(DispatchMore, PortalListThatIsMissing) {
  write_portal("portal.mn1", {"1 FEJLEC # Magyar"});
  // Language 2 looks for portal.mn3. That portal.mn1 exists shows that no other language's list is
  // opened in its place.
  opciorendszer_language = 2;  // no "portal.mn3"
  EXPECT_EQ(run(1013), 1);
  EXPECT_TRUE(windows_of(HK_CENTER).empty());
}

TEST_F(DispatchMore, EveryCentreLineOpens) {
  write_portal("portal.mn1",
               {"1 FEJLEC # A", "1.1 FEJLEC # B", "1.1.1 FEJLEC # C", "1.1.1.1 FEJLEC # D", "2 FEJLEC # E"});
  EXPECT_EQ(run(1013), 1);
  std::vector<int> centres = windows_of(HK_CENTER);
  ASSERT_EQ(centres.size(), 1u);
  int h = centres[0];
  windows_.push_back(h);
  int slot = handle_to_mt(h);
  // The lines of the first two levels, A, B and E, make 3; C and D, on the third and fourth
  // levels, show only after the command, which gives 5.
  ASSERT_EQ(xl_center_paracount(slot), 3) << "two levels start visible";

  // A title index active: nothing to open.
  int other = open_index();
  ASSERT_GT(other, 0);
  EXPECT_EQ(run(1007), 1);
  EXPECT_EQ(xl_center_paracount(slot), 3);

  SetActiveChild(h);
  xttest::settle();
  EXPECT_EQ(run(1007), 1);
  EXPECT_EQ(xl_center_paracount(slot), 5) << "every heading below the current line is open";
  std::vector<std::string> shown;
  for (long r = 0; r < xl_center_paracount(slot); r++) shown.push_back(xl_center_str(slot, r));
  EXPECT_EQ(shown.front().find('A') != std::string::npos, true);
  EXPECT_EQ(active_becoming(h), h);
  EXPECT_TRUE(IsCreated(other)) << "only windows the opening made are closed";
}

TEST_F(DispatchMore, CopyExportsTheMarkedParagraphsOfTheActiveLawText) {
  const std::string file = std::string(gettmpdir()) + "tavorin.exp";
  // A file left by an earlier run would make the check for no export fail, so it is removed before
  // the first command.
  std::remove(file.c_str());
  // A title index active: nothing is copied.
  ASSERT_GT(open_index(), 0);
  EXPECT_EQ(run(1012), 1);
  std::string out;
  EXPECT_FALSE(xttest::read_file(file, &out)) << "no export for a title index";

  int t = open_text(2);
  ASSERT_GT(t, 0);
  ASSERT_EQ(active_becoming(t), t);
  int slot = handle_to_mt(t);
  long marked = -1;
  for (long p = 0; p < xl_text_paracount(slot); p++)
    if (std::string(xl_text_str(slot, p)).find("Harmadik") != std::string::npos) marked = p;
  ASSERT_GE(marked, 0);
  xl_text_paraseleset(slot, marked, 1);
  EXPECT_EQ(run(1012), 1);
  ASSERT_TRUE(xttest::read_file(file, &out)) << "the law text's copy writes the export file";
  // One line break means one exported paragraph: only the marked one was written, not the whole
  // text.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("Harmadik"), std::string::npos) << out;
  std::remove(file.c_str());
}

}  // namespace
