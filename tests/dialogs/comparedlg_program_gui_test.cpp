// GUI test of the comparison wizard in the whole program (the display in
// $DISPLAY, else a private Xvfb): xtavorin /S opens database 1's title
// index; Címmutató > Címmutatók összehasonlítása starts the wizard (command
// 10202, which opens page 1 through command 10204); Return takes page 1 on
// to page 2 (10205) and Escape on page 2 ends the wizard without another
// page; the wizard walked to its end with the result in a new window; and
// the targets that show or keep the result run one after another, in two
// orders, each giving the computed titles. Checked through the test log and
// the pages' windows, and what was kept through the engine once the
// program has ended.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "dialogs/topictree.h"
#include "engine/xl_access.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_lookup.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "search/xl_topiclist.h"
#include "tests/support/program.h"

namespace {

// The engine started in this process on an installation the program has
// left (its write directory kuka/), ended with the object.
class EngineOn {
 public:
  explicit EngineOn(const std::string& root) {
    xl_constructor();
    std::string work = root + "kuka/";
    ok_ = xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"),
                       const_cast<char*>(root.c_str()), const_cast<char*>(work.c_str()),
                       0) == XL_START_OK;
  }
  ~EngineOn() { xl_end(); }
  EngineOn(const EngineOn&) = delete;
  EngineOn& operator=(const EngineOn&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// The text names of the visible titles of a title list, in order.
std::vector<std::string> names_of(int list) {
  std::vector<std::string> out;
  for (long v = 0; v < xl_cimmut_paracount(list); v++) {
    char name[XL_FNAMELEN + 1] = "";
    xl_cimmut_textname(list, v, name);
    out.push_back(name);
  }
  return out;
}

// A new title list of database 1 with the saved topic titled `title` loaded
// alone; its names, or none when there is no such topic.
std::vector<std::string> saved_topic(const std::string& title, bool* found) {
  *found = false;
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  if (list < 0) return {};
  std::string file;
  if (xl_topic_open(list, 0) > 0)
    for (int i = 0; i < xl_topic_count(); i++) {
      topicstru t;
      if (xl_topic_data(i, &t) == 0 && title == t.title) file = t.file;
    }
  xl_topic_close();
  std::vector<std::string> out;
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s", file.c_str());
  if (!file.empty() && xl_cimmut_load(list, path, 1) == 0) {
    *found = true;
    out = names_of(list);
  }
  xl_cimmut_close(list);
  return out;
}

class GuiCompareWizard : public xttest::ProgramTest {
 protected:
  // This program's page n of the wizard (transient for its frame; other
  // tests' programs on the display may show the same caption).
  // 0 when it is not shown.
  Window page(int n) {
    // The caption is ISO-8859-2 on the screen: ".*" stands for the accents.
    std::string pattern = "C.*mmutat.*sszehasonl.*" + std::to_string(n) + "/5.";
    Window w = transient_named(pattern, frame_);
    return w && shown(w) ? w : 0;
  }
  // Waits for page n; 0, with a failure, when it does not show.
  Window find_page(int n) {
    Window w = 0;
    xttest::poll_until([&] { return (w = page(n)) != 0; },
                       "page " + std::to_string(n) + " of the wizard");
    return w;
  }
  // A key through the X server to the focused control of dialog w, again
  // until the log holds `line` (or, with an empty line, until w is gone).
  // A key is sent again only once the program is quiet (resend_until).
  bool key_to_dialog(Window w, const std::string& key, const std::string& line, size_t from) {
    return xttest::resend_until(
        [&] {
          raise(w);
          xttest::output_of("xdotool windowfocus --sync " + std::to_string(w) + " key " + key);
        },
        [&] { return line.empty() ? !shown(w) : !wait_line(line, 1, from).empty(); },
        "key " + key + (line.empty() ? " closing the page" : " logging '" + line + "'"),
        [&] { return quiet(); });
  }
  // Címmutató (Alt+C) and the item of mnemonic `item` (through the server:
  // the open menu has grabbed the keyboard) until the log holds `line`
  // after line `from`.
  bool title_menu(const char* item, const std::string& line, size_t from) {
    return xttest::menu_until(
        dpy_,
        [&] {
          raise(frame_);
          send_key(frame_, XK_c, Mod1Mask);
        },
        [&] { xttest::output_of(std::string("xdotool key ") + item); },
        [&] { send_key(frame_, XK_Escape); },
        [&] { return !wait_line(line, 1, from).empty(); }, "the command of '" + line + "'",
        [&] { return quiet(); });
  }
  // Clicks the point (x, y) of page w's template (280 x 150 units) until
  // the log holds `line` after line `from`.
  bool click_until(Window w, int x, int y, const std::string& line, size_t from) {
    return xttest::resend_until(
        [&] {
          if (!shown(w)) return;
          raise(w);
          click_units(w, x, y, 280, 150);
        },
        [&] { return !wait_line(line, 1, from).empty(); }, "a click logging '" + line + "'",
        [&] { return quiet(); });
  }
  // The text of a "rowtext" line of the title index `handle`, row `row`,
  // after line `from`; "" when there is none.
  std::string row_text(int handle, int row, size_t from) {
    std::string prefix = "rowtext " + std::to_string(handle) + " " + std::to_string(row) + " ";
    std::string line = logged(prefix, from);
    return line.empty() ? "" : line.substr(prefix.size());
  }
  // A radio button of page w (at x, y of its template) and the page's
  // Next or Finish, until the page is gone.
  void choose_and_go_on(Window w, int x, int y) {
    ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the page settled"));
    raise(w);
    click_units(w, x, y, 280, 150);
    ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the choice taken"));
    ASSERT_TRUE(resend_until_gone(w, [&] {
      raise(w);
      click_units(w, 105, 136, 280, 150);
    }, "the page left with Tovább or Befejezés")) << log_text();
  }
  // Dialog `pattern` of this program, waited for until it is shown and
  // the program quiet.
  Window dialog(const std::string& pattern) {
    Window d = 0;
    EXPECT_TRUE(xttest::poll_until(
        [&] { return (d = transient_named(pattern, frame_)) != 0 && shown(d); }, pattern));
    EXPECT_TRUE(xttest::poll_until([&] { return quiet(); }, pattern + " settled"));
    return d;
  }
  // Clicks the point (x, y) of dialog d's template (w x h units) once the
  // program is quiet.
  void click_in(Window d, int x, int y, int w, int h) {
    ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the dialog settled"));
    raise(d);
    click_units(d, x, y, w, h);
    ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the click taken"));
  }

  Window frame_ = 0;
};

TEST_F(GuiCompareWizard, MenuStartsTheWizardAndItsPagesFollowEachOther) {
  start({"/S"});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  ASSERT_FALSE(wait_line("cimmut_open ").empty()) << log_text();

  // Címmutató (Alt+C) > Címmutatók ö&sszehasonlítása.
  size_t before = log().size();
  // The open menu has grabbed the keyboard: the item's key goes through
  // the server, once the menu is up (the program quiet).
  bool started = xttest::menu_until(
      dpy_,
      [&] {
        raise(frame_);
        send_key(frame_, XK_c, Mod1Mask);
      },
      [&] { xttest::output_of("xdotool key s"); }, [&] { send_key(frame_, XK_Escape); },
      [&] { return !wait_line("273 10202", 1, before).empty(); }, "the wizard's command 10202",
      [&] { return quiet(); });
  ASSERT_TRUE(started) << log_text();
  EXPECT_FALSE(wait_line("273 10204", 3000, before).empty()) << log_text();
  Window page1 = find_page(1);
  ASSERT_NE(page1, 0u) << log_text();

  // Return presses Next, the default button: page 1 goes, page 2 comes.
  ASSERT_TRUE(key_to_dialog(page1, "Return", "273 10205", before)) << log_text();
  Window page2 = find_page(2);
  ASSERT_NE(page2, 0u) << log_text();
  EXPECT_TRUE(xttest::poll_until([&] { return !shown(page1); }, "page 1 gone under page 2"))
      << "page 1 stays open under page 2";

  // Escape is Cancel: the wizard ends, no other page is opened.
  ASSERT_TRUE(key_to_dialog(page2, "Escape", "", before));
  // Whatever the Escape set going has been done once the program is quiet.
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the program quiet after Escape"));
  EXPECT_TRUE(wait_line("273 10206", 1, before).empty()) << log_text();
  int firsts = 0;
  std::vector<std::string> lines = log();
  for (size_t i = before; i < lines.size(); i++) firsts += lines[i] == "273 10204";
  EXPECT_EQ(1, firsts) << log_text();
  EXPECT_EQ(page(1), 0u);
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

// The wizard to its end with the result in a new window. Rows 0 and 2 of
// database 1's title index are saved as a topic first (Sor kijelölése on
// each, then Kijelölt sorok mentése with the name typed). The wizard keeps
// the current title index as the first operand, takes the saved topic as
// the second (its picker over page 3 confirmed with Return), the preset
// operation (the titles in both) and, on the last page, "Új címmutató
// ablak": a new title-index window shows those two titles, and the first
// window stays.
TEST_F(GuiCompareWizard, ResultGoesToANewWindow) {
  start({"/S"});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  const int h = list.handle;
  const std::string hs = std::to_string(h);
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the start done"));
  const std::string first = row_text(h, 0, 0), third = row_text(h, 2, 0);
  ASSERT_FALSE(first.empty() || third.empty()) << log_text();

  // Címmutató (Alt+C) > Sor kijelölése (k) on rows 0 and 2.
  size_t from = log().size();
  ASSERT_TRUE(title_menu("k", "273 1025", from)) << log_text();
  ASSERT_TRUE(key_until(list.window, XK_Down, 0, "cimmutato 1027 " + hs + " 1")) << log_text();
  ASSERT_TRUE(key_until(list.window, XK_Down, 0, "cimmutato 1027 " + hs + " 2")) << log_text();
  from = log().size();
  ASSERT_TRUE(title_menu("k", "273 1025", from)) << log_text();
  // Kijelölt sorok mentése (j): the name typed, Return saves.
  from = log().size();
  ASSERT_TRUE(title_menu("j", "273 1021", from)) << log_text();
  Window save = 0;
  ASSERT_TRUE(xttest::poll_until(
      [&] { return (save = transient_named("Sz.*k.*t.*s ment.*se", frame_)) != 0 && shown(save); },
      "the save dialog"));
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the save dialog settled"));
  xttest::output_of("xdotool windowfocus --sync " + std::to_string(save) +
                    " type --delay 30 Kedvenc");
  ASSERT_TRUE(key_to_dialog(save, "Return", "", from));
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the topic saved"));

  // The wizard: page 1 and page 2 go on with Return (the current title
  // index is the preset first operand).
  from = log().size();
  ASSERT_TRUE(title_menu("s", "273 10202", from)) << log_text();
  Window page1 = find_page(1);
  ASSERT_NE(page1, 0u) << log_text();
  ASSERT_TRUE(key_to_dialog(page1, "Return", "273 10205", from)) << log_text();
  Window page2 = find_page(2);
  ASSERT_NE(page2, 0u) << log_text();
  // "Tovább >" (101 at 74,127, 62 x 18 units).
  ASSERT_TRUE(click_until(page2, 105, 136, "273 10206", from)) << log_text();
  Window page3 = find_page(3);
  ASSERT_NE(page3, 0u) << log_text();
  // "Az adatbázis mentett szűkítése" (1114 at 15,44, 250 x 14): the saved
  // topics over page 3; Return on the list takes the first, "Kedvenc".
  Window picker = 0;
  ASSERT_TRUE(xttest::resend_until(
      [&] {
        raise(page3);
        click_units(page3, 40, 51, 280, 150);
      },
      [&] { return (picker = window_named("Sz.*k.*t.*s bet.*lt.*se")) != 0 && shown(picker); },
      "the saved topics over page 3", [&] { return quiet(); }));
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the saved topics settled"));
  ASSERT_TRUE(key_to_dialog(picker, "Return", "", from));
  ASSERT_TRUE(click_until(page3, 105, 136, "273 10207", from)) << log_text();
  Window page4 = find_page(4);
  ASSERT_NE(page4, 0u) << log_text();
  ASSERT_TRUE(click_until(page4, 105, 136, "273 10208", from)) << log_text();
  Window page5 = find_page(5);
  ASSERT_NE(page5, 0u) << log_text();
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "page 5 settled"));
  // "Új címmutató ablak" (1113 at 15,22), then "Befejezés" (101).
  raise(page5);
  click_units(page5, 40, 29, 280, 150);
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the target chosen"));
  size_t finish = log().size();
  ASSERT_TRUE(resend_until_gone(page5, [&] {
    raise(page5);
    click_units(page5, 105, 136, 280, 150);
  }, "page 5 finished")) << log_text();

  std::string made = wait_line_from("window ", finish);
  int nh = 0, slot = -1;
  ASSERT_EQ(sscanf(made.c_str(), "window %d %d", &nh, &slot), 2) << log_text();
  EXPECT_NE(nh, h);
  std::string a, b;
  ASSERT_TRUE(xttest::poll_until(
      [&] { return !(a = row_text(nh, 0, finish)).empty() && !(b = row_text(nh, 1, finish)).empty(); },
      "the new window's rows"))
      << log_text();
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, third);
  EXPECT_EQ(row_text(nh, 2, finish), "") << "a third row in the new window";
  EXPECT_FALSE(wait_line("statusbar 1 " + xttest::iso("Sorok száma: 2"), 1, finish).empty())
      << log_text();
  EXPECT_EQ(wait_line("cimmutato 1028 " + hs, 1, finish), "") << "the first window closed";
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}


// The three targets that keep or show the result, one after another in one
// program and in another order in a second one: database 1's title index
// (23 titles), the saved topic "kertek" (rows 0 and 2) and "csak a
// címmutatóban szereplő címek" give the 21 other titles every time: in the
// new window (its row count and first rows), in each saved topic made (read
// back through the engine) and in each topic of the topic tree (imported
// through the engine).
TEST_F(GuiCompareWizard, EveryTargetGetsTheComputedResultInAnyOrder) {
  enum Target { kWindow, kTopic, kTree };
  const std::vector<std::vector<Target>> sessions = {{kWindow, kTopic, kTree},
                                                     {kTree, kTopic, kWindow, kTree}};
  std::vector<std::string> topics;  // saved topics made, in order
  int trees = 0;                    // topics of the tree made
  std::vector<std::vector<std::string>> windows;  // each new window's first rows
  std::vector<std::string> counts;                // and its row count
  for (size_t session = 0; session < sessions.size(); session++) {
    SCOPED_TRACE("session " + std::to_string(session + 1));
    stop();
    xttest::write_file(logpath_, "");
    start({"/S"});
    frame_ = find_frame();
    ASSERT_NE(frame_, 0u) << output();
    xttest::LogArea list = xttest::parse_area(wait_line("listarea "), "listarea");
    ASSERT_NE(list.window, 0u) << log_text();
    const std::string hs = std::to_string(list.handle);
    ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the start done"));
    size_t from = log().size();
    if (session == 0) {
      // "kertek": rows 0 and 2 selected (Sor kijelölése), then Kijelölt
      // sorok mentése with the name typed.
      ASSERT_TRUE(title_menu("k", "273 1025", from)) << log_text();
      ASSERT_TRUE(key_until(list.window, XK_Down, 0, "cimmutato 1027 " + hs + " 1")) << log_text();
      ASSERT_TRUE(key_until(list.window, XK_Down, 0, "cimmutato 1027 " + hs + " 2")) << log_text();
      from = log().size();
      ASSERT_TRUE(title_menu("k", "273 1025", from)) << log_text();
      from = log().size();
      ASSERT_TRUE(title_menu("j", "273 1021", from)) << log_text();
      Window save = dialog("Sz.*k.*t.*s ment.*se");
      ASSERT_NE(save, 0u);
      xttest::output_of("xdotool windowfocus --sync " + std::to_string(save) +
                        " type --delay 30 kertek");
      ASSERT_TRUE(key_to_dialog(save, "Return", "", from));
      ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the topic saved"));
    }
    for (Target target : sessions[session]) {
      SCOPED_TRACE("target " + std::to_string((int)target));
      from = log().size();
      // The title index is the active window again.
      raise(frame_);
      click(list.window, 100, 5);
      ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the title index active"));
      ASSERT_TRUE(title_menu("s", "273 10202", from)) << log_text();
      Window page1 = find_page(1);
      ASSERT_NE(page1, 0u) << log_text();
      ASSERT_TRUE(key_to_dialog(page1, "Return", "273 10205", from)) << log_text();
      Window page2 = find_page(2);
      ASSERT_NE(page2, 0u) << log_text();
      ASSERT_TRUE(click_until(page2, 105, 136, "273 10206", from)) << log_text();
      Window page3 = find_page(3);
      ASSERT_NE(page3, 0u) << log_text();
      // The saved topics over page 3, newest first and a day's topics by
      // name from the last: "kertek" is the last row below the results
      // ("osszes..."), whatever day they were saved on. Down as often as
      // there are topics (more stay on the last row), then Return.
      Window picker = 0;
      ASSERT_TRUE(xttest::resend_until(
          [&] {
            raise(page3);
            click_units(page3, 40, 51, 280, 150);
          },
          [&] { return (picker = window_named("Sz.*k.*t.*s bet.*lt.*se")) != 0 && shown(picker); },
          "the saved topics over page 3", [&] { return quiet(); }));
      ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the saved topics settled"));
      std::string keys;
      for (size_t k = 0; k <= topics.size(); k++) keys += "Down ";
      ASSERT_TRUE(key_to_dialog(picker, keys + "Return", "", from));
      ASSERT_TRUE(click_until(page3, 105, 136, "273 10207", from)) << log_text();
      // "Különbség: csak a címmutatóban szereplő címek" (1115 at 15,56).
      Window page4 = find_page(4);
      ASSERT_NE(page4, 0u) << log_text();
      ASSERT_NO_FATAL_FAILURE(choose_and_go_on(page4, 40, 63));
      Window page5 = find_page(5);
      ASSERT_NE(page5, 0u) << log_text();
      // "Új címmutató ablak" (1113 at 15,22), "Mentés új szűkítésként"
      // (1115 at 15,66), "Mentés a szűkítések fájába" (1112 at 15,88).
      const int y = target == kWindow ? 29 : target == kTopic ? 73 : 95;
      size_t finish = log().size();
      ASSERT_NO_FATAL_FAILURE(choose_and_go_on(page5, 40, y));
      if (target == kWindow) {
        std::string made = wait_line_from("window ", finish);
        int nh = 0, slot = -1;
        ASSERT_EQ(sscanf(made.c_str(), "window %d %d", &nh, &slot), 2) << log_text();
        ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the new window shown"));
        std::vector<std::string> rows;
        for (int r = 0; r < 8; r++) rows.push_back(row_text(nh, r, finish));
        windows.push_back(rows);
        // The row count the status line shows last: the new window's, the
        // active one.
        std::string count;
        std::vector<std::string> l = log();
        for (size_t i = finish; i < l.size(); i++)
          if (l[i].rfind("statusbar 1 " + xttest::iso("Sorok száma: "), 0) == 0) count = l[i];
        counts.push_back(count);
        // Closed again: the next run starts from the title index.
        ASSERT_TRUE(key_until(frame_, XK_F4, ControlMask, "cimmutato 1028 " + std::to_string(nh) + " 0"))
            << log_text();
      } else if (target == kTopic) {
        std::string name = "osszes" + std::to_string(topics.size() + 1);
        Window save = dialog("Sz.*k.*t.*s ment.*se");
        ASSERT_NE(save, 0u) << log_text();
        xttest::output_of("xdotool windowfocus --sync " + std::to_string(save) +
                          " type --delay 30 " + name);
        ASSERT_TRUE(key_to_dialog(save, "Return", "", finish));
        topics.push_back(name);
      } else {
        // A new folder, a new topic in it, Rendben (270 x 230 units).
        Window tree = dialog("Sz.*k.*t.*s ment.*se a f.*ba");
        ASSERT_NE(tree, 0u) << log_text();
        ASSERT_NO_FATAL_FAILURE(click_in(tree, 47, 176, 270, 230));
        ASSERT_NO_FATAL_FAILURE(click_in(tree, 135, 176, 270, 230));
        ASSERT_TRUE(resend_until_gone(tree, [&] {
          raise(tree);
          click_units(tree, 40, 216, 270, 230);
        }, "the tree saved")) << log_text();
        trees++;
      }
      ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the target done"));
    }
  }
  stop();

  // What every target kept, read through the engine.
  EngineOn engine(inst_.root());
  ASSERT_TRUE(engine.ok());
  int whole = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(whole, 0);
  std::vector<std::string> all = names_of(whole);
  ASSERT_EQ(all.size(), 23u);
  std::vector<std::string> want, first_rows;
  for (size_t r = 0; r < all.size(); r++)
    if (r != 0 && r != 2) {
      want.push_back(all[r]);
      // As the window's rows are logged: in the display's code page.
      char shown[400];
      apptext_display(xl_cimmut_str(whole, (long)r), shown, sizeof shown);
      std::string row = shown;
      std::replace_if(row.begin(), row.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
      if (first_rows.size() < 8) first_rows.push_back(row);
    }
  xl_cimmut_close(whole);
  bool found = false;
  std::vector<std::string> kertek = saved_topic("kertek", &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(kertek, (std::vector<std::string>{all[0], all[2]}));

  ASSERT_EQ(windows.size(), 2u);
  for (size_t w = 0; w < windows.size(); w++) {
    SCOPED_TRACE("new window " + std::to_string(w + 1));
    EXPECT_EQ(windows[w], first_rows);
    EXPECT_EQ(counts[w], "statusbar 1 " + xttest::iso("Sorok száma: 21"));
  }
  ASSERT_EQ(topics.size(), 2u);
  for (const std::string& t : topics) {
    SCOPED_TRACE("saved topic " + t);
    EXPECT_EQ(saved_topic(t, &found), want);
    EXPECT_TRUE(found);
  }
  TopicTree tree;
  ASSERT_EQ(0, topictree_read((inst_.root() + "kuka/szukites.mn1").c_str(), tree));
  int seen = 0;
  for (int n : tree.walk()) {
    const TopicTreeItem* it = tree.item(n);
    if (it->folder) continue;
    SCOPED_TRACE("tree topic " + it->file);
    seen++;
    std::string path = inst_.root() + "kuka/" + it->file;
    std::vector<char> p(path.begin(), path.end());
    p.resize(XL_PATHMAX + 1, 0);
    int imported = xl_cimmut_import(p.data(), 1);
    ASSERT_GE(imported, 0) << path;
    EXPECT_EQ(names_of(imported), want);
    xl_cimmut_close(imported);
  }
  EXPECT_EQ(seen, trees);
}

}  // namespace
