// Whole-program GUI tests that the sample installation lets a user try the
// features that need data of their own: xtavorin on a copy of the sample
// (tests/support/program.h), each feature reached through the menus with
// keys and clicks through the X server, its effect checked.
// - The own database 80: Ctrl+O and the database dialog open it, and the
//   HTML and XML export items of the Szöveg menu write the open text's page
//   and file into the write directory.
// - Database 1's gazette issues: "Közlöny szerint" narrows the title index
//   to the laws of the issue the dialog offers first (the newest).
// - Database 1's subject keywords: the keyword window of a law lists its
//   keyword with the paragraph-level entry (seen through the window's text
//   export), and the keyword dialog opens the law of a chosen keyword.
// - Database 1's time-machine calendar: "Időgép naptár" is enabled on its
//   title index and greyed on database 2's, which has none.
// - The start message of the sample's registry shows at a plain start, and
//   its document notice when the first law opens.
// - The print options' pages and first page go to a law text's print, not
//   to its keyword window's.
// - The menus follow the active window: a posted menu greys what the
//   window cannot do, shows the title index's states again once a law text
//   opened over it has closed, and a greyed item's accelerator does
//   nothing.
// - The EU regulation of database 50 and its translation in database 53:
//   the regulation shows the translation icon, and a double click on it
//   opens the translation's text.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "tests/support/dialog_list.h"
#include "tests/support/menu_keys.h"
#include "tests/support/program.h"

namespace {

using xttest::iso;
using xttest::output_of;
using xttest::poll_until;
using xttest::resend_until;

using Item = xttest::PostedItem;
using xttest::parse_menupost;

class SampleFeatures : public xttest::ProgramTest {
 protected:
  // Starts /S and waits for database 1's title index of 23 rows.
  void start_index() {
    start({"/S"});
    frame_ = find_frame();
    ASSERT_NE(frame_, 0u) << output();
    list_ = xttest::parse_area(wait_line("listarea "), "listarea");
    ASSERT_NE(list_.window, 0u) << log_text();
    ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 23"))) << log_text();
  }
  // Runs command `id` from the main menu with its menu-file mnemonics.
  bool menu_command(int id) {
    KeySym menu = NoSymbol, item = NoSymbol;
    if (!xttest::menu_keys(id, &menu, &item)) {
      ADD_FAILURE() << "command " << id << " has no mnemonics in the menu file";
      return false;
    }
    return menu_key_until(frame_, menu, item, "273 " + std::to_string(id), log().size());
  }
  // The items of the menu Alt+`menu` posts (the last post after it was
  // asked for); the menu is taken down again.
  std::vector<Item> posted(KeySym menu) {
    std::vector<Item> items;
    resend_until(
        [&] {
          size_t from = log().size();
          raise(frame_);
          send_key(frame_, menu, Mod1Mask);
          items = parse_menupost(wait_line("menupost ", 3000, from));
        },
        [&] { return !items.empty(); }, "the menu posted", [&] { return quiet(); });
    send_key(frame_, XK_Escape);
    poll_until([&] { return xttest::popups(dpy_).empty() || quiet(); }, "the menu down");
    return items;
  }
  // Chooses command `id`, an item without a mnemonic, from the menu
  // Alt+`menu` posts, with a click on it.
  bool menu_click(KeySym menu, int id) {
    return menu_click_until(frame_, menu, id, "273 " + std::to_string(id), log().size());
  }
  // The dialog or box named `name` that belongs to the frame, shown and
  // settled; 0 with a failure.
  Window dialog(const std::string& name) {
    Window dlg = 0;
    poll_until([&] { return (dlg = transient_named(name, frame_)) != 0; },
               "a window '" + name + "' of the frame");
    if (!dlg || !poll_until([&] { return shown(dlg) && quiet(); }, "'" + name + "' settled"))
      return 0;
    raise(dlg);
    return dlg;
  }
  // Keys through the X server to the focused control of window w.
  void keys_to(Window w, const std::string& keys) {
    output_of("xdotool windowfocus --sync " + std::to_string(w) + " key --delay 60 " + keys);
  }
  // Opens row `row` of the title index in area `list` with Down and Return;
  // the law text's slot, -1 when it did not open.
  int open_row(const xttest::LogArea& list, int row) {
    std::string h = "cimmutato 1027 " + std::to_string(list.handle) + " ";
    for (int r = 1; r <= row; r++)
      if (!key_until(list.window, XK_Down, 0, h + std::to_string(r))) return -1;
    if (!key_until(list.window, XK_Return, 0,
                   "cimmutato 1025 " + std::to_string(list.handle) + " " + std::to_string(row)))
      return -1;
    int hd = 0, r = 0, slot = -1, n = 0;
    std::string opened = wait_line("opentext " + std::to_string(list.handle) + " " +
                                   std::to_string(row) + " ");
    if (sscanf(opened.c_str(), "opentext %d %d %d %d", &hd, &r, &slot, &n) != 4) return -1;
    if (xttest::parse_area(wait_line("textarea " + std::to_string(4000 + slot) + " "), "textarea")
            .window == 0)
      return -1;
    return slot;
  }
  // The texts of the rows the title index of `handle` drew after log line
  // `from`, by row.
  std::map<long, std::string> rows_of(int handle, size_t from) {
    std::map<long, std::string> rows;
    std::vector<std::string> l = log();
    const std::string prefix = "rowtext " + std::to_string(handle) + " ";
    for (size_t i = from; i < l.size(); i++) {
      if (l[i].rfind(prefix, 0) != 0) continue;
      char* end = nullptr;
      long row = strtol(l[i].c_str() + prefix.size(), &end, 10);
      rows[row] = *end ? std::string(end + 1) : "";
    }
    return rows;
  }
  std::string kuka(const std::string& name) { return inst_.root() + "kuka/" + name; }
  // Ctrl+O, then the keys to the database dialog's list, one after the
  // other once the program is done with the one before, until a title index
  // opens; its area (window 0 when none opened).
  xttest::LogArea open_database(const std::vector<KeySym>& keys) {
    if (!key_until(frame_, XK_o, ControlMask, "273 1013")) return {};
    Window dlg = dialog("Adatb.*megnyit.*");
    if (!dlg) return {};
    size_t from = log().size();
    bool opened = resend_until(
        [&] {
          if (!shown(dlg)) return;
          Window list = xttest::dialog_list_window(dpy_, dlg);
          for (KeySym k : keys) {
            send_key(list ? list : dlg, k);
            poll_until([&] { return quiet(); }, "the program quiet after a key");
          }
        },
        [&] { return !logged("cimmut_open ", from).empty(); }, "a title index opened",
        [&] { return quiet(); });
    if (!opened) return {};
    return xttest::parse_area(wait_line_from("listarea ", from), "listarea");
  }
  // Prints the active window with the print dialog's "Rendben" to the
  // write directory's tavorin.ps (with `pages`, "Oldalakat" chosen first);
  // its text once it is whole.
  std::string print_active(bool pages = false) {
    // The PostScript prolog, which the installation copies do not carry.
    xttest::write_file(inst_.root() + "source/prolog.ps",
                       xttest::file_text(std::string(XT_SOURCE_DIR) + "/resources/prolog.ps"));
    if (!key_until(frame_, XK_p, ControlMask, "273 1000")) return "";
    Window dlg = dialog("Nyomtat[^ ]*s");
    if (!dlg) return "";
    if (pages) {
      // "Oldalakat" (radio 253 at 10,43, 130 x 12).
      size_t from = log().size();
      resend_until(
          [&] {
            raise(dlg);
            click_units(dlg, 30, 49, 300, 225);
          },
          [&] { return !logged("253", from).empty() || quiet(); }, "the pages chosen");
    }
    // "Rendben" (button 1 at 5,200, 90 x 18 of 300 x 225).
    resend_until_gone(dlg, [&] {
      raise(dlg);
      click_units(dlg, 50, 209, 300, 225);
    }, "the print dialog after a click on Rendben");
    std::string ps;
    poll_until([&] { return (ps = xttest::file_text(kuka("tavorin.ps"))).find("%%EOF") != std::string::npos; },
               "the window printed");
    return ps;
  }

  Window frame_ = 0;
  xttest::LogArea list_;
};

// The own database opens from the database dialog (its last row, below the
// sample's databases and the editions that are not installed), and its
// first text, the amended garden rule, exports as an HTML page and an XML
// file with the text of the state it shows.
TEST_F(SampleFeatures, OwnDatabaseExportsHtmlAndXml) {
  ASSERT_NO_FATAL_FAILURE(start_index());
  std::vector<KeySym> to_last(16, XK_Down);
  to_last.push_back(XK_Return);
  xttest::LogArea own = open_database(to_last);
  ASSERT_NE(own.window, 0u) << log_text();
  ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 3"))) << log_text();
  ASSERT_GE(open_row(own, 0), 0) << log_text();

  ASSERT_TRUE(menu_click(XK_z, 1003)) << log_text();
  const std::string page = kuka("A10S0001.SZ.html");
  ASSERT_TRUE(poll_until([&] { return xttest::file_text(page).find("</html>") != std::string::npos; },
                         "the HTML page written"))
      << log_text();
  std::string html = xttest::file_text(page);
  EXPECT_NE(html.find("charset=iso-8859-2"), std::string::npos) << html;
  EXPECT_NE(html.find(iso("évente egyszer közös munkanapon")), std::string::npos)
      << "the page of the newest state\n" << html;
  // The other time state has a page of its own.
  EXPECT_NE(xttest::file_text(kuka("A10S0001.SZ.0.html")).find(iso("maguk gondozzák.")),
            std::string::npos);

  ASSERT_TRUE(menu_click(XK_z, 1004)) << log_text();
  const std::string xml = kuka("A10S0001.SZ.xml");
  ASSERT_TRUE(poll_until([&] { return xttest::file_text(xml).find("</body>") != std::string::npos; },
                         "the XML file written"))
      << log_text();
  std::string x = xttest::file_text(xml);
  EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>", 0), 0u) << x;
  EXPECT_NE(x.find(iso("évente egyszer közös munkanapon")), std::string::npos) << x;
  EXPECT_NE(x.find("<comment comment_id=\"1\">"), std::string::npos) << x;
}

// The gazette dialog takes the year and number of an issue (2010/50);
// accepting them opens a title index of that issue's two laws.
TEST_F(SampleFeatures, GazetteIssueNarrowsToItsLaws) {
  ASSERT_NO_FATAL_FAILURE(start_index());
  ASSERT_TRUE(menu_click(XK_k, 1053)) << log_text();
  Window dlg = dialog("K.*zl.*");
  ASSERT_NE(dlg, 0u) << log_text();
  // The year and the number of the issue typed into their fields
  // ("Évszám" at 5,47 and "Szám" at 60,47, 14 high, of 289 x 130 units).
  for (const auto& [x, typed] : {std::make_pair(30, "2010"), std::make_pair(90, "50")}) {
    click_units(dlg, x, 54, 289, 130);
    output_of(std::string("xdotool type --delay 60 ") + typed);
    ASSERT_TRUE(poll_until([&] { return quiet(); }, "the typing taken"));
  }
  size_t from = log().size();
  ASSERT_TRUE(resend_until_gone(dlg, [&] { keys_to(dlg, "Return"); }, "the gazette dialog accepted"))
      << log_text();
  ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 2"))) << log_text();
  std::string opened = wait_line_from("listarea ", from);
  xttest::LogArea issue = xttest::parse_area(opened, "listarea");
  ASSERT_NE(issue.window, 0u) << log_text();
  std::map<long, std::string> rows;
  ASSERT_TRUE(poll_until([&] { return (rows = rows_of(issue.handle, from)).size() == 2; },
                         "the two rows drawn"))
      << log_text();
  EXPECT_NE(rows[0].find(iso("2010. évi XLIII. törvény")), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find(iso("212/2010. (VII. 1.) Korm. rendelet")), std::string::npos) << rows[1];
}

// The first law's keyword window lists its keyword and the keyword's
// paragraph-level entry; the window's print shows both rows.
TEST_F(SampleFeatures, KeywordWindowListsTheLawsKeyword) {
  ASSERT_NO_FATAL_FAILURE(start_index());
  ASSERT_GE(open_row(list_, 0), 0) << log_text();
  size_t from = log().size();
  ASSERT_TRUE(menu_command(1032)) << log_text();
  ASSERT_FALSE(wait_line_from("window ", from).empty()) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the keyword window settled"));
  std::string ps = print_active();
  EXPECT_NE(ps.find("KERTEK"), std::string::npos) << ps.substr(0, 6000);
  EXPECT_NE(ps.find("lybal"), std::string::npos) << "hatálybalépés\n" << ps.substr(0, 6000);
  EXPECT_EQ(ps.find("USZOD"), std::string::npos) << "another law's keyword";
}

// In the keyword dialog a typed letter goes to the first keyword with it
// ("PIACOK ÉS VÁSÁROK"); Return on it opens its first law, the market law,
// at the keyword's paragraph.
TEST_F(SampleFeatures, KeywordDialogOpensTheKeywordsLaw) {
  ASSERT_NO_FATAL_FAILURE(start_index());
  ASSERT_TRUE(menu_command(1055)) << log_text();
  Window dlg = dialog("T.*rgysza.*");
  ASSERT_NE(dlg, 0u) << log_text();
  size_t from = log().size();
  keys_to(dlg, "p");
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the letter taken"));
  ASSERT_TRUE(resend_until_gone(dlg, [&] { keys_to(dlg, "Return"); }, "the keyword dialog accepted"))
      << log_text();
  std::string caption = wait_line_from("caption ", from);
  EXPECT_NE(caption.find(iso("2004. évi XXXI. törvény")), std::string::npos)
      << caption << "\n" << log_text();
  EXPECT_FALSE(wait_line_from("gotoline ", from).empty()) << log_text();
}

// Database 1 has a time-machine calendar, database 2 none: the calendar
// item of the Szöveg menu follows.
TEST_F(SampleFeatures, CalendarItemFollowsTheDatabasesCalendar) {
  ASSERT_NO_FATAL_FAILURE(start_index());
  auto calendar_on = [&]() {
    for (const Item& it : posted(XK_z))
      if (it.command == 10299) return it.on ? 1 : 0;
    return -1;
  };
  EXPECT_EQ(calendar_on(), 1) << log_text();
  ASSERT_NE(open_database({XK_Down, XK_Return}).window, 0u) << log_text();
  ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 8"))) << log_text();
  EXPECT_EQ(calendar_on(), 0) << log_text();
}

// The items' states of a window change come to the widgets only when a
// menu is posted; what the user sees must be the window's states all the
// same, and an accelerator must follow them from the start.
TEST_F(SampleFeatures, MenusFollowTheActiveWindow) {
  ASSERT_NO_FATAL_FAILURE(start_index());
  // Commands of the title index alone (save and load a topic) and of a law
  // text alone (its headings; a bookmark), each in its menu of the bar.
  const std::vector<int> index_only = {1020, 1022}, text_only = {1030, 1040};
  std::vector<KeySym> menus;
  for (int id : {1020, 1022, 1030, 1040}) {
    KeySym menu = NoSymbol, item = NoSymbol;
    ASSERT_TRUE(xttest::menu_keys(id, &menu, &item)) << id;
    if (std::find(menus.begin(), menus.end(), menu) == menus.end()) menus.push_back(menu);
  }
  // command -> enabled, over the menus above as they post now.
  auto states = [&]() {
    std::map<int, bool> on;
    for (KeySym m : menus)
      for (const Item& it : posted(m))
        if (it.command != -1) on[it.command] = it.on;
    return on;
  };
  const std::map<int, bool> at_start = states();
  for (int id : index_only) EXPECT_TRUE(at_start.count(id) && at_start.at(id)) << id;
  for (int id : text_only) EXPECT_TRUE(at_start.count(id) && !at_start.at(id)) << id;

  const int slot = open_row(list_, 1);
  ASSERT_GE(slot, 0) << log_text();
  const std::map<int, bool> on_text = states();
  for (int id : index_only) EXPECT_TRUE(on_text.count(id) && !on_text.at(id)) << id;
  for (int id : text_only) EXPECT_TRUE(on_text.count(id) && on_text.at(id)) << id;
  // Ctrl+L (load a topic) is greyed on the law text; Ctrl+F4 (close the
  // window), sent after it, is not: its command coming alone shows the
  // first did nothing.
  size_t from = log().size();
  const std::string text = std::to_string(4000 + slot);
  raise(frame_);
  send_key(frame_, XK_l, ControlMask);
  ASSERT_TRUE(key_until(frame_, XK_F4, ControlMask, "jogszab 1028 " + text + " 0"))
      << log_text();
  EXPECT_EQ(logged("273 1022", from, true), "") << log_text();
  ASSERT_TRUE(poll_until(
      [&] { return !logged("cimmutato 1026 " + std::to_string(list_.handle) + " ", from).empty(); },
      "the title index active again"))
      << log_text();
  EXPECT_EQ(states(), at_start) << log_text();
  // Back on the index Ctrl+C is greyed and Ctrl+A (select every row) is not.
  from = log().size();
  raise(frame_);
  send_key(frame_, XK_c, ControlMask);
  send_key(frame_, XK_a, ControlMask);
  ASSERT_TRUE(poll_until([&] { return !logged("273 1026", from, true).empty(); }, "Ctrl+A selected"))
      << log_text();
  EXPECT_EQ(logged("273 1012", from, true), "") << log_text();
}

// Items the program adds and removes at run time (a favourite in Ablak >
// Kedvencek, the window menu's entry of each window) are found by their
// commands whatever came and went before them: each entry activates its
// own window, the favourite's removal takes its own item, and the menu
// refresh gives the law text its states after all of it.
TEST_F(SampleFeatures, RunTimeItemsKeepTheirCommandsAsOthersComeAndGo) {
  ASSERT_NO_FATAL_FAILURE(start_index());
  const int a = open_row(list_, 1);
  ASSERT_GE(a, 0) << log_text();
  // The Kedvencek cascade of the Ablak menu (Alt+A, V), then `pick`
  // (xdotool key names; none: the cascade is only read), until `done`; the
  // items of its last post.
  auto in_favourites = [&](const std::string& pick, const std::function<bool(size_t)>& done) {
    size_t from = log().size();
    std::vector<Item> items;
    bool ok = xttest::menu_until(
        dpy_,
        [&] {
          from = log().size();
          raise(frame_);
          send_key(frame_, XK_a, Mod1Mask);
        },
        [&] { output_of("xdotool key --delay 80 v " + pick); },
        [&] { output_of("xdotool key Escape Escape Escape"); }, [&] { return done(from); },
        "the favourites' cascade", [&] { return quiet(); });
    for (const std::string& l : log())
      if (l.rfind("menupost ", 0) == 0) {
        std::vector<Item> post = parse_menupost(l);
        for (const Item& it : post)
          if (it.command == 1200) items = post;
      }
    output_of("xdotool key Escape Escape Escape");
    poll_until([&] { return xttest::popups(dpy_).empty() || quiet(); }, "the menu down");
    EXPECT_TRUE(ok) << log_text();
    return items;
  };
  auto has = [](const std::vector<Item>& items, long command) {
    for (const Item& it : items)
      if (it.command == command) return true;
    return false;
  };
  // Whether a menu holding `command` posted after log line `from`.
  auto posted_with = [&](long command, size_t from) {
    std::vector<std::string> l = log();
    for (size_t i = from; i < l.size(); i++)
      if (l[i].rfind("menupost ", 0) == 0 && has(parse_menupost(l[i]), command)) return true;
    return false;
  };
  // "Kedvencekhez ad" on text A: its favourite, item 1212, comes after A's
  // window entry.
  in_favourites("a", [&](size_t from) { return !logged("273 1200", from, true).empty(); });
  // The title index again by its own window entry, and text B from row 2:
  // the window entries are taken down and put up again after the favourite.
  size_t from = log().size();
  ASSERT_TRUE(menu_click(XK_a, 2000 + list_.handle)) << log_text();
  ASSERT_FALSE(wait_line_from("cimmutato 1026 " + std::to_string(list_.handle) + " ", from).empty())
      << log_text();
  const std::string moved = "cimmutato 1027 " + std::to_string(list_.handle) + " ";
  ASSERT_TRUE(key_until(list_.window, XK_Down, 0, moved + "2")) << log_text();
  from = log().size();
  ASSERT_TRUE(key_until(list_.window, XK_Return, 0,
                        "cimmutato 1025 " + std::to_string(list_.handle) + " 2"))
      << log_text();
  int hd = 0, row = 0, b = -1, n = 0;
  ASSERT_EQ(sscanf(wait_line_from("opentext " + std::to_string(list_.handle) + " 2 ", from).c_str(),
                   "opentext %d %d %d %d", &hd, &row, &b, &n),
            4)
      << log_text();
  ASSERT_FALSE(wait_line_from("textarea " + std::to_string(4000 + b) + " ", from).empty())
      << log_text();
  std::vector<Item> favourites =
      in_favourites("", [&](size_t f) { return posted_with(1200, f); });
  EXPECT_TRUE(has(favourites, 1212)) << log_text();

  // Text A again by its window entry; "Kedvencekhez ad" now removes its
  // favourite, and only that item goes.
  from = log().size();
  ASSERT_TRUE(menu_click(XK_a, 6000 + a)) << log_text();
  ASSERT_FALSE(wait_line_from("jogszab 1026 " + std::to_string(4000 + a) + " ", from).empty())
      << log_text();
  in_favourites("a", [&](size_t f) { return !logged("273 1200", f, true).empty(); });
  favourites = in_favourites("", [&](size_t f) { return posted_with(1200, f); });
  EXPECT_TRUE(has(favourites, 1200)) << log_text();
  EXPECT_FALSE(has(favourites, 1212)) << log_text();
  std::vector<Item> window_menu = posted(XK_a);
  for (long entry : {2000L + list_.handle, 6000L + a, 6000L + b})
    EXPECT_TRUE(has(window_menu, entry)) << entry << "\n" << log_text();

  // The refresh for text A: its own items enabled, the title index's greyed.
  std::map<int, bool> on;
  for (KeySym m : {XK_c, XK_z})
    for (const Item& it : posted(m))
      if (it.command != -1) on[(int)it.command] = it.on;
  for (int id : {1030, 1040}) EXPECT_TRUE(on.count(id) && on[id]) << id << "\n" << log_text();
  for (int id : {1020, 1022}) EXPECT_TRUE(on.count(id) && !on[id]) << id << "\n" << log_text();

  // Closing A takes its entry alone.
  from = log().size();
  raise(frame_);
  ASSERT_TRUE(key_until(frame_, XK_F4, ControlMask, "jogszab 1028 " + std::to_string(4000 + a) + " 0"))
      << log_text();
  window_menu = posted(XK_a);
  EXPECT_FALSE(has(window_menu, 6000 + a)) << log_text();
  EXPECT_TRUE(has(window_menu, 6000 + b)) << log_text();
  EXPECT_TRUE(has(window_menu, 2000 + list_.handle)) << log_text();
}

// The sample's registry (mksample --start-message, as scripts/sample.sh
// makes it) shows its start message at a plain start, in the "Figyelem"
// dialog with its "Tovább" button; Tovább with "show again" ticked keeps
// the message for the next start.
TEST_F(SampleFeatures, StartMessageShowsAtAPlainStart) {
  ASSERT_EQ(xtinst::run("'" + xtinst::binary_dir() + "/tools/mksample' --start-message '" +
                        inst_.registry() + "'"),
            0);
  const std::string before = xttest::file_text(inst_.registry());
  start({});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  Window msg = dialog("Figyelem");
  ASSERT_NE(msg, 0u) << log_text() << output();
  ASSERT_TRUE(resend_until_gone(msg, [&] { keys_to(msg, "Return"); }, "the start message closed"))
      << log_text();
  EXPECT_EQ(xttest::file_text(inst_.registry()), before);
}

// Unticking "show again" and pressing Tovább, both with the pointer, keeps
// the message from the next start: the registry then differs from the one
// installed in the start-message flags alone. The tool tips the toolbar
// shows converted stay as they were stored.
TEST_F(SampleFeatures, StartMessageUntickedChangesOnlyItsFlagsInTheRegistry) {
  ASSERT_EQ(xtinst::run("'" + xtinst::binary_dir() + "/tools/mksample' --start-message '" +
                        inst_.registry() + "'"),
            0);
  const std::string before = xttest::file_text(inst_.registry());
  ASSERT_GT(before.size(), 77u);
  ASSERT_NE(before[76] | before[77], 0);
  start({});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  Window msg = dialog("Figyelem");
  ASSERT_NE(msg, 0u) << log_text() << output();
  // The dialog is 320 x 180 units; the check box lies at 5,125 (170 x 15),
  // Tovább at 5,145 (80 x 20).
  click_units(msg, 12, 132, 320, 180);
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the check box answered"));
  ASSERT_TRUE(resend_until_gone(msg, [&] { click_units(msg, 45, 155, 320, 180); }, "Tovább pressed"))
      << log_text();
  std::string after;
  ASSERT_TRUE(poll_until(
      [&] {
        after = xttest::file_text(inst_.registry());
        return after.size() > 77 && after[76] == 0 && after[77] == 0;
      },
      "the start-message flags cleared in the registry"))
      << log_text();
  ASSERT_EQ(after.size(), before.size());
  std::string want = before;
  want[76] = want[77] = 0;
  size_t differ = 0;
  for (size_t i = 0; i < want.size(); i++)
    if (after[i] != want[i]) differ++;
  EXPECT_EQ(differ, 0u) << "bytes that differ from the installed registry beyond the flags";
  stop();
}

// The sample's registry carries a document notice on the first law: opening
// it from the title index shows the notice in a "Figyelem" box.
TEST_F(SampleFeatures, DocumentNoticeShowsWhenTheFirstLawOpens) {
  ASSERT_EQ(xtinst::run("'" + xtinst::binary_dir() + "/tools/mksample' --start-message '" +
                        inst_.registry() + "'"),
            0);
  ASSERT_NO_FATAL_FAILURE(start_index());
  // The start message may come first; it is closed.
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the start settled"));
  if (Window msg = transient_named("Figyelem", frame_)) {
    ASSERT_TRUE(resend_until_gone(msg, [&] { keys_to(msg, "Return"); }, "the start message closed"));
  }
  size_t before = log().size();
  ASSERT_TRUE(key_until(list_.window, XK_Return, 0,
                        "cimmutato 1025 " + std::to_string(list_.handle) + " 0"))
      << log_text();
  Window notice = dialog("Figyelem");
  ASSERT_NE(notice, 0u) << log_text() << output();
  ASSERT_TRUE(resend_until_gone(notice, [&] { keys_to(notice, "Return"); }, "the notice closed"));
  EXPECT_FALSE(wait_line_from("opentext ", before).empty()) << log_text();
}

// Downs in the database dialog from its first database to database 50:
// databases 2 and 3, the heading of the supplements and database 50.
constexpr int kEuRow = 4;

// The French-flag margin icon, the mark of a text translated in database 53:
// its blue third (0x0030A0, 4 x 12 pixels in the program's own picture) in
// the rectangle. Its middle, or false when it is not shown.
bool find_translation_icon(const xttest::Image& img, const xttest::LogArea& a, int* x, int* y) {
  const std::uint32_t blue = 0x0030A0;
  for (int j = a.y; j < a.y + a.h; j++)
    for (int i = a.x; i < a.x + a.w; i++)
      if (img.at(i, j) == blue && img.count(blue, i, j, 4, 12) == 48 &&
          img.at(i + 4, j) == 0xFFFFFF) {
        *x = i + 6;
        *y = j + 6;
        return true;
      }
  return false;
}

// The regulation of database 50 has a translation of the same name in
// database 53: its first paragraph shows the translation icon, and a double
// click on the icon opens the translation in a law-text window of its own,
// whose caption names database 53 (its short name) and the text.
TEST_F(SampleFeatures, TranslationIconOpensTheTranslation) {
  ASSERT_NO_FATAL_FAILURE(start_index());
  std::vector<KeySym> to_eu(kEuRow, XK_Down);
  to_eu.push_back(XK_Return);
  xttest::LogArea eu = open_database(to_eu);
  ASSERT_NE(eu.window, 0u) << log_text();
  ASSERT_TRUE(log_has("statusbar 1 " + iso("Sorok száma: 1"))) << log_text();
  size_t before = log().size();
  int slot = open_row(eu, 0);
  ASSERT_GE(slot, 0) << log_text();
  const std::string source = std::to_string(4000 + slot);
  EXPECT_FALSE(
      wait_line_from("caption " + source + " " + iso("EU jogszabályok - 1107/2009/EK rendelet"),
                     before)
          .empty())
      << log_text();
  xttest::LogArea text = xttest::parse_area(wait_line("textarea " + source + " "), "textarea");
  ASSERT_NE(text.window, 0u) << log_text();

  int x = 0, y = 0;
  xttest::Image img = screenshot_until(frame_, "translation-icon", [&](const xttest::Image& i) {
    return find_translation_icon(i, text, &x, &y);
  });
  ASSERT_TRUE(find_translation_icon(img, text, &x, &y)) << "the translation icon shown";

  before = log().size();
  std::string opened;
  ASSERT_TRUE(resend_until(
      [&] {
        raise(frame_);
        click(0, x, y, 2);
      },
      [&] { return !(opened = wait_line("window 40", 0, before)).empty(); },
      "the translation's window after a double click on the icon", [&] { return quiet(); }))
      << log_text();
  EXPECT_FALSE(wait_line_from("click " + source + " 0 " + std::to_string(0xFFED), before).empty())
      << log_text();
  int target = 0, tslot = -1;
  ASSERT_EQ(2, sscanf(opened.c_str(), "window %d %d", &target, &tslot)) << opened;
  EXPECT_NE(target, 4000 + slot);
  EXPECT_FALSE(wait_line_from("caption " + std::to_string(target) + " " +
                                  iso("EU fordítás - 1107/2009/EK rendelet"),
                              before)
                   .empty())
      << log_text();
}

// The print options' pages and first page go to a law text's print; a side
// list beside it prints every page from page 1 whatever the options say.
TEST_F(SampleFeatures, PrintOptionsPagesGoToTextsNotToSideLists) {
  const std::string ini = inst_.root() + "wintrel2.ini";
  ASSERT_TRUE(xttest::write_file(ini, xttest::file_text(ini) + "[Nyomtatas]\nTol=2\nIg=3\nStart=7\n"));
  ASSERT_NO_FATAL_FAILURE(start_index());
  ASSERT_GE(open_row(list_, 0), 0) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the law text settled"));
  std::string ps = print_active(true);
  EXPECT_NE(ps.find("/PN 6 def\n/SPN 2 def\n/EPN 3 def\n"), std::string::npos) << ps.substr(0, 3000);

  std::remove(kuka("tavorin.ps").c_str());
  size_t from = log().size();
  ASSERT_TRUE(menu_command(1032)) << log_text();
  ASSERT_FALSE(wait_line_from("window ", from).empty()) << log_text();
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the keyword window settled"));
  ps = print_active();
  EXPECT_NE(ps.find("KERTEK"), std::string::npos) << ps.substr(0, 6000);
  EXPECT_NE(ps.find("/PN 0 def\n/SPN 1 def\n/EPN 32000 def\n"), std::string::npos)
      << ps.substr(0, 3000);
}

}  // namespace
