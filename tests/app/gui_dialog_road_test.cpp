// Whole-program GUI tests of commands and dialogs as a user reaches them:
// xtavorin /S on the sample installation (tests/support/program.h), its
// title index of 23 titles, five of them "Korm. rendelet", just opened with
// no row marked (the engine then counts every visible row as selected).
// Menu items are picked with the mnemonics the menu file gives them; the
// rest are accelerators, keys and clicks through the X server.
// - Text export and printing of that index write every title without
//   asking about a selection.
// - The print settings show the second output mode's radio button whole,
//   and a click on its indicator chooses it.
// - Find text (Ctrl+F) finds two words apart and in any order by default
//   ("Bárhol"), and a click on the set button of a radio group ("Az
//   aktuális sortól") leaves it set.
// - Return on a condition of the full-text search dialog edits it and adds
//   nothing.
// - Cancel in the list of all notes says nothing.
// - An imported topic's title index is titled with the topic's name.
// - A note whose record lies after a free one (left by older versions) is
//   edited in its own record through the note dialog, and its delete leaves
//   no record of it: the old text does not come back.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/apptext.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/menu_keys.h"
#include "tests/support/program.h"

namespace {

using xttest::output_of;
using xttest::poll_until;
using xttest::resend_until;
using xttest::iso;

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

class GuiDialogRoad : public xttest::ProgramTest {
 protected:
  // Starts /S and waits for its title index of 23 rows.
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
  // Whether a window named `name` shows after a dialog has ended: the
  // program pauses 200 ms after every dialog, idle, before it goes on, so
  // the look lasts well beyond that (as for a log line that must not come).
  bool comes(const std::string& name) {
    Window w = find(name, 3000);
    return w && shown(w);
  }
  // Waits for the program to have nothing left to do.
  bool settled(const std::string& what) {
    return poll_until([&] { return quiet(); }, "the program quiet " + what);
  }
  // Ctrl+F, the words (if any) typed into the find dialog (230 x 150 units), then
  // `before_ok` on the dialog, then Return; the dialog is gone afterwards.
  void find_text(const std::string& words, const std::function<void(Window)>& before_ok) {
    ASSERT_TRUE(key_until(frame_, XK_f, ControlMask, "273 1056")) << log_text();
    Window dlg = find("Keres[^ ]*s");
    ASSERT_NE(dlg, 0u) << log_text() << output();
    ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the find dialog shown"));
    // The field keeps the text of the last search.
    if (!words.empty())
      output_of("xdotool windowfocus --sync " + std::to_string(dlg) + " type --delay 30 '" +
                words + "'");
    if (before_ok) before_ok(dlg);
    ASSERT_TRUE(resend_until_gone(dlg, [&] { send_key(dlg, XK_Return); },
                                  "the find dialog closed by Return"));
  }
  // The row of the title index the find command moved to after log line
  // `from`; -1, with a failure, when it moved nowhere.
  long found_row(size_t from) {
    std::string prefix = "gotoline " + std::to_string(list_.handle) + " ";
    std::string line = wait_line_from(prefix, from);
    return line.empty() ? -1 : atol(line.c_str() + prefix.size());
  }

  Window frame_ = 0;
  xttest::LogArea list_;
};

// Export of a title index without a marked row: every title, no question
// about a selection. The export itself asks whether to append.
TEST_F(GuiDialogRoad, ExportOfAFreshTitleIndexWritesEveryTitle) {
  start_index();
  ASSERT_TRUE(menu_command(1001)) << log_text();
  Window exp = 0, asked = 0;
  ASSERT_TRUE(poll_until(
      [&] {
        exp = window_named("Export be.*");
        asked = transient_named("Figyelem", frame_);
        return exp || asked;
      },
      "a question of the export"));
  ASSERT_EQ(asked, 0u) << "asked about marked rows while none is marked";
  ASSERT_TRUE(poll_until([&] { return shown(exp) && quiet(); }, "the append question shown"));
  ASSERT_TRUE(resend_until_gone(exp, [&] { send_key(exp, XK_Return); },
                                "the append question answered"));
  const std::string file = inst_.root() + "kuka/tavorin.exp";
  EXPECT_TRUE(poll_until(
      [&] { return occurrences(xttest::file_text(file), "Korm. rendelet") == 5; },
      "the five decrees in " + file))
      << xttest::file_text(file);
}

// Printing a title index without a marked row prints every title: the
// dialog's scope starts on "Mindent".
TEST_F(GuiDialogRoad, PrintOfAFreshTitleIndexPrintsEveryTitle) {
  // The PostScript prolog, which the installation copies do not carry.
  ASSERT_TRUE(xttest::write_file(
      inst_.root() + "source/prolog.ps",
      xttest::file_text(std::string(XT_SOURCE_DIR) + "/resources/prolog.ps")));
  start_index();
  ASSERT_TRUE(key_until(frame_, XK_p, ControlMask, "273 1000")) << log_text();
  Window dlg = find("Nyomtat[^ ]*s");
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the print dialog shown"));
  // "Rendben" (button 1 at 5,200, 90 x 18 of 300 x 225).
  ASSERT_TRUE(resend_until_gone(dlg, [&] {
    raise(dlg);
    click_units(dlg, 50, 209, 300, 225);
  }, "the print dialog after a click on Rendben"));
  // Printing goes to a file of the temporary directory.
  const std::string file = inst_.root() + "kuka/tavorin.ps";
  EXPECT_TRUE(poll_until([&] { return occurrences(xttest::file_text(file), "Korm.") == 5; },
                         "the five decrees in " + file))
      << xttest::file_text(file).substr(0, 4000);
}

// An installation without its clock picture cannot print a title index:
// the print dialog's "Rendben" (OK) ends with a status line that names the
// missing picture, in the language of the settings, and no file is left.
TEST_F(GuiDialogRoad, PrintingWithoutTheClockPictureNamesThePicture) {
  ASSERT_TRUE(xttest::write_file(
      inst_.root() + "source/prolog.ps",
      xttest::file_text(std::string(XT_SOURCE_DIR) + "/resources/prolog.ps")));
  const std::string clock = inst_.root() + "source/clock1.bmp";
  ASSERT_EQ(0, std::remove(clock.c_str()));
  const struct {
    int value;  // the settings' Nyelv
    const char *dialog, *status;
  } languages[] = {
      {0, "Nyomtat[^ ]*s", "A nyomtatás sikertelen: a(z) %s kép hiányzik vagy hibás."},
      {1, "Print", "Printing failed: the picture %s is missing or damaged."},
      {2, "Drucken", "Drucken fehlgeschlagen: Das Bild %s fehlt oder ist fehlerhaft."},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE("language " + std::to_string(l.value));
    ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini",
                                   "[Rendszer]\r\nTipp=0\r\nNyelv=" + std::to_string(l.value) + "\r\n"));
    unlink(logpath_.c_str());
    start({"/S"});
    frame_ = find_frame();
    ASSERT_NE(frame_, 0u) << output();
    ASSERT_NE(xttest::parse_area(wait_line("listarea "), "listarea").window, 0u) << log_text();
    ASSERT_TRUE(key_until(frame_, XK_p, ControlMask, "273 1000")) << log_text();
    Window dlg = find(l.dialog);
    ASSERT_NE(dlg, 0u) << log_text() << output();
    ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the print dialog shown"));
    const size_t from = log().size();
    // "Rendben" (button 1 at 5,200, 90 x 18 of 300 x 225).
    ASSERT_TRUE(resend_until_gone(dlg, [&] {
      raise(dlg);
      click_units(dlg, 50, 209, 300, 225);
    }, "the print dialog after a click on its OK"));
    char status[1024];
    snprintf(status, sizeof status, l.status, clock.c_str());
    EXPECT_EQ(wait_line_from("statusheld ", from), "statusheld " + iso(status)) << log_text();
    EXPECT_FALSE(std::filesystem::exists(inst_.root() + "kuka/tavorin.ps"));
    stop();
  }
}

// The print settings, reached from the print dialog's "Nyomtató..." button:
// the second output mode ("Nyomtatási parancssornak irányított kimenet",
// radio button 112 at 130,52, 140 x 15 of 300 x 160) shows its indicator at
// the start of its box and its label whole before the box's end, and a
// click on its indicator chooses it, which OK saves in the settings file.
TEST_F(GuiDialogRoad, PrintSettingsCommandModeShowsWholeAndIsChosenByItsIndicator) {
  start_index();
  ASSERT_TRUE(menu_command(1000)) << log_text();
  Window print = find("Nyomtat[^ ]*s");
  ASSERT_NE(print, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(print) && quiet(); }, "the print dialog shown"));
  // "Nyomtató..." (button 111 at 5,140, 70 x 16 of 300 x 225).
  Window set = 0;
  ASSERT_TRUE(resend_until(
      [&] {
        raise(print);
        click_units(print, 40, 148, 300, 225);
      },
      [&] { return (set = window_named("PostScript nyomtat.* be.*")) != 0; },
      "the print settings after a click on Nyomtató...", [&] { return quiet(); }));
  ASSERT_TRUE(poll_until([&] { return shown(set) && quiet(); }, "the print settings shown"));

  XWindowAttributes a = {};
  XGetWindowAttributes(dpy_, set, &a);
  int sx0 = 0, sy0 = 0;
  screen_pos(set, &sx0, &sy0);
  const double ux = a.width / 300.0, uy = a.height / 160.0;
  // The window on top at the place of radio button 112's indicator, on the
  // screen: it must be that button's, as wide as its box.
  const int ix = (int)(136 * ux), iy = (int)(60 * uy);
  Window top = set;
  for (Window child = set; child != None;) {
    int cx = 0, cy = 0;
    top = child;
    XTranslateCoordinates(dpy_, set, top, ix, iy, &cx, &cy, &child);
  }
  XWindowAttributes b = {};
  XGetWindowAttributes(dpy_, top, &b);
  int x0 = 0, y0 = 0;
  screen_pos(top, &x0, &y0);
  const int x1 = x0 + b.width, y1 = y0 + b.height;
  EXPECT_LE(std::abs(x0 - (sx0 + (int)(130 * ux))), (int)(2 * ux))
      << "the window over radio button 112's indicator begins at " << (x0 - sx0) / ux
      << " units: another control covers it";
  EXPECT_GE(x1, sx0 + (int)(268 * ux))
      << "radio button 112 ends at " << (x1 - sx0) / ux << " units";
  // Its indicator and its label's letters are what differs from its
  // background: the indicator at its start, the label ending with room
  // before its end (a label cut off runs to the edge).
  auto drawn = [&](const xttest::Image& img, int* first, int* last) {
    std::uint32_t bg = img.background(x0, y0, x1 - x0, y1 - y0);
    *first = -1, *last = -1;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++)
        if (img.at(x, y) != bg) {
          if (*first < 0 || x < *first) *first = x;
          *last = std::max(*last, x);
        }
    return *first >= 0;
  };
  int first = -1, last = -1;
  xttest::Image img = screenshot_until(set, "psmodes", [&](const xttest::Image& i) {
    return drawn(i, &first, &last);
  });
  ASSERT_TRUE(drawn(img, &first, &last)) << "nothing drawn in radio button 112";
  EXPECT_LT(first - x0, (int)(8 * ux)) << "no indicator at the start of radio button 112";
  EXPECT_LT(last, x1 - (int)(3 * ux)) << "radio button 112's label runs to its end: cut off";

  // A click on the indicator, then OK ("&Rendben" 101 at 80,130, 70 x 14),
  // which writes the settings file of the temporary directory: the output
  // kind first (int32, 1: the print command).
  const std::string file = inst_.root() + "kuka/.psprint.ini";
  ASSERT_TRUE(xttest::file_text(file).empty()) << file << " before OK";
  raise(set);
  click(set, ix, iy);
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the click on the indicator handled"));
  ASSERT_TRUE(resend_until_gone(set, [&] {
    raise(set);
    click_units(set, 115, 137, 300, 160);
  }, "the print settings after a click on Rendben"));
  ASSERT_TRUE(poll_until([&] { return xttest::file_text(file).size() == 220718; },
                         "the print settings saved in " + file));
  std::string saved = xttest::file_text(file);
  EXPECT_EQ(std::string("\x01\x00\x00\x00", 4), saved.substr(0, 4))
      << "the output kind saved: the click on radio button 112's indicator did not choose it";
}

// A law printed from its window: the footnote under a paragraph comes out
// smaller than the text but readable (ghostscript shows the sizes).
TEST_F(GuiDialogRoad, PrintedFootnotesAreReadable) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "ghostscript (gs) is not installed";
  ASSERT_TRUE(xttest::write_file(
      inst_.root() + "source/prolog.ps",
      xttest::file_text(std::string(XT_SOURCE_DIR) + "/resources/prolog.ps")));
  int slot = -1;
  xttest::LogArea text = open_title_row(0, &frame_, &slot);
  ASSERT_NE(text.window, 0u) << log_text();
  ASSERT_TRUE(key_until(frame_, XK_p, ControlMask, "273 1000")) << log_text();
  Window dlg = find("Nyomtat[^ ]*s");
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the print dialog shown"));
  ASSERT_TRUE(resend_until_gone(dlg, [&] {
    raise(dlg);
    click_units(dlg, 50, 209, 300, 225);
  }, "the print dialog after a click on Rendben"));
  const std::string file = inst_.root() + "kuka/tavorin.ps";
  ASSERT_TRUE(poll_until([&] { return xttest::file_text(file).find("%%EOF") != std::string::npos; },
                         "the law printed to " + file));
  // txtwrite's XML: <span ... size="5.0000"> and one <char ... c="x"/> per
  // letter; the size of the first span whose letters hold `word`.
  const std::string xml = inst_.root() + "kuka/sizes.xml";
  ASSERT_EQ(0, std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -dTextFormat=0 -sOutputFile='" +
                            xml + "' '" + file + "' >/dev/null 2>&1").c_str()));
  const std::string spans = xttest::file_text(xml);
  auto size_of = [&](const std::string& word) {
    for (size_t at = spans.find("<span "); at != std::string::npos; at = spans.find("<span ", at + 1)) {
      size_t sz = spans.find("size=\"", at), end = spans.find("</span>", at);
      if (sz == std::string::npos || end == std::string::npos) break;
      std::string letters;
      for (size_t c = spans.find(" c=\"", at); c != std::string::npos && c < end; c = spans.find(" c=\"", c + 1))
        letters += spans.substr(c + 4, spans.find('"', c + 4) - (c + 4));
      if (letters.find(word) != std::string::npos) return std::atof(spans.c_str() + sz + 6);
    }
    return 0.0;
  };
  // "1. § (1) E jogszabály hatálya ... terjed ki.@B1 A hatály részletes
  // szabályait külön jogszabály állapítja meg.~"
  double body = size_of("terjed"), note = size_of("meg.");
  // The body at the settings' font percentage of nine points; the footnote
  // at no less than eight ninths of it (it came out at about half).
  ASSERT_GT(body, 5.0) << spans.substr(0, 3000);
  EXPECT_GE(note, body * 8 / 9 - 0.05) << body;
  EXPECT_LT(note, body);
}

// "Szűkítés importálása" of a topic file: the new title index is titled
// with the topic's name, which the file's third head line gives.
TEST_F(GuiDialogRoad, ImportedTopicsWindowCarriesTheTopicsName) {
  const std::string file = inst_.root() + "kuka/sajat.tvk";
  ASSERT_TRUE(xttest::write_file(file, "# topic=1\r\n# 1\r\n# Sajat tema\r\nNOSUCH.TV\r\n"));
  start_index();
  size_t before = log().size();
  ASSERT_TRUE(menu_command(103)) << log_text();
  Window dlg = find("Sz.*s import.*");
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the import dialog shown"));
  output_of("xdotool windowfocus --sync " + std::to_string(dlg) + " type --delay 30 '" + file +
            "'");
  ASSERT_TRUE(poll_until([&] { return quiet(); }, "the path typed"));
  ASSERT_TRUE(resend_until_gone(dlg, [&] { send_key(dlg, XK_Return); },
                                "the import dialog closed by Return"));
  std::string caption;
  ASSERT_TRUE(poll_until(
      [&] {
        std::vector<std::string> l = log();
        for (size_t i = before; i < l.size(); i++)
          if (l[i].rfind("caption ", 0) == 0) caption = l[i];
        return !caption.empty();
      },
      "the imported topic's window"))
      << log_text();
  std::string want = " " + iso("Jogszabályok - Címmutató: Sajat tema");
  ASSERT_GE(caption.size(), want.size()) << caption;
  EXPECT_EQ(caption.substr(caption.size() - want.size()), want) << caption;
}

// The find dialog's default word mode finds words standing apart and in
// another order than typed: "rendelet Korm" finds the first decree.
TEST_F(GuiDialogRoad, FindTextFindsTheWordsAnywhereByDefault) {
  start_index();
  size_t before = log().size();
  find_text("rendelet Korm", nullptr);
  long row = found_row(before);
  ASSERT_GE(row, 0) << log_text();
  EXPECT_FALSE(wait_line_from("cimmutato 1027 " + std::to_string(list_.handle) + " " +
                                  std::to_string(row),
                              before)
                   .empty())
      << "the title index on the found row\n" << log_text();
}

// A click on the set button of a radio group leaves it set: "Az aktuális
// sortól" (253, set by default) clicked, the search goes on from the
// current row instead of starting again from the first.
TEST_F(GuiDialogRoad, ClickOnTheSetRadioButtonLeavesItSet) {
  start_index();
  size_t before = log().size();
  find_text("rendelet Korm", nullptr);
  long first = found_row(before);
  ASSERT_GE(first, 0) << log_text();
  std::string h = "cimmutato 1027 " + std::to_string(list_.handle) + " ";
  ASSERT_TRUE(key_until(list_.window, XK_Down, 0, h + std::to_string(first + 1))) << log_text();
  before = log().size();
  find_text("", [&](Window dlg) {
    // "Az aktuális sortól" at 125,49, 95 x 12 of 230 x 150.
    raise(dlg);
    click_units(dlg, 150, 55, 230, 150);
    settled("after the click on the set radio button");
  });
  long next = found_row(before);
  EXPECT_GT(next, first) << "searched from the current row on\n" << log_text();
}

// Return on a condition of the full-text search dialog edits it; the
// dialog's default button ("Hozzáad") does not get the key too. The kind
// chosen for adding is the year range, so an add shows its own dialog.
TEST_F(GuiDialogRoad, ReturnOnAConditionEditsItAndAddsNothing) {
  start_index();
  ASSERT_TRUE(key_until(frame_, XK_t, ControlMask, "273 1052")) << log_text();
  Window dlg = find("Keres[^ ]*s");
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the search dialog shown"));
  const std::string words_name = "Keres[^ ]*s szavakra", years_name = "[^ ]*vsz[^ ]*m";
  // A main-title condition: "Hozzáad" (button 1 at 5,110, 58 x 18 of
  // 330 x 220), the word, Return.
  Window words = open_words_dialog(dlg);
  ASSERT_NE(words, 0u) << log_text() << output();
  output_of("xdotool windowfocus --sync " + std::to_string(words) + " type --delay 30 rendelet");
  send_key(words, XK_Return);
  ASSERT_TRUE(poll_until([&] { return !shown(words); }, "the words dialog closed by Return"));
  ASSERT_TRUE(settled("with the condition added"));
  // The fourth kind (year ranges) in list 203 (at 5,17, 120 x 90): its
  // first row clicked, then three rows down.
  raise(dlg);
  click_units(dlg, 60, 21, 330, 220);
  ASSERT_TRUE(settled("after the click on the kinds"));
  output_of("xdotool key --delay 80 Down Down Down");
  ASSERT_TRUE(settled("after the kind chosen"));
  // The condition's heading row in list 204 (at 135,17, 190 x 135) clicked,
  // then Return through the X server, with the pointer on a corner of the
  // dialog that the editing dialog leaves free: the search dialog keeps the
  // keyboard while the edit runs.
  raise(dlg);
  click_units(dlg, 230, 21, 330, 220);
  ASSERT_TRUE(settled("after the click on the condition"));
  Window edit = 0, years = 0;
  int dx = 0, dy = 0;
  screen_pos(dlg, &dx, &dy);
  output_of("xdotool mousemove " + std::to_string(dx + 8) + " " + std::to_string(dy + 8));
  ASSERT_TRUE(resend_until([&] { output_of("xdotool key Return"); },
                           [&] {
                             edit = window_named(words_name);
                             years = window_named(years_name);
                             return edit || years;
                           },
                           "a dialog after Return on the condition", [&] { return quiet(); }))
      << log_text();
  ASSERT_EQ(years, 0u) << "a year range to add before the edit";
  ASSERT_TRUE(poll_until([&] { return shown(edit) && quiet(); }, "the editing dialog shown"));
  // "Mégsem" (button 2 at 70,208, 60 x 18 of 323 x 230).
  ASSERT_TRUE(resend_until_gone(edit, [&] {
    raise(edit);
    click_units(edit, 100, 217, 323, 230);
  }, "the editing dialog after a click on Mégsem"));
  EXPECT_FALSE(comes(years_name)) << "a year range to add after the edit";
  EXPECT_TRUE(shown(dlg)) << "the search dialog stays";
}

// Cancel in the list of all notes is no failure: no message follows.
TEST_F(GuiDialogRoad, CancelInTheNotesListSaysNothing) {
  start_index();
  ASSERT_TRUE(menu_command(1039)) << log_text();
  Window dlg = find("Megjegyz[^ ]*sek");
  ASSERT_NE(dlg, 0u) << log_text() << output();
  ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the notes list shown"));
  // "Mégsem" (button 2 at 115,167, 70 x 18 of 300 x 190).
  ASSERT_TRUE(resend_until_gone(dlg, [&] {
    raise(dlg);
    click_units(dlg, 150, 176, 300, 190);
  }, "the notes list after a click on Mégsem"));
  ASSERT_TRUE(settled("after the cancel"));
  EXPECT_FALSE(comes("Figyelem")) << "a message after the cancel";
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

// In German, a dialog is titled with the words of the menu item that opens
// it: "Eingrenzung speichern..." opens "Eingrenzung speichern", "Alle
// Notizen..." opens "Notizen", "Notiz..." on a paragraph opens "Notiz zum
// Absatz". Items are picked with the pointer where the German menu posts
// them (the menu file's command ids).
TEST_F(GuiDialogRoad, GermanDialogsUseTheWordsOfTheirMenuItems) {
  ASSERT_TRUE(xttest::write_file(inst_.root() + "wintrel2.ini", "[Rendszer]\r\nTipp=0\r\nNyelv=2\r\n"));
  // Opens command `id` from the menu of Alt+`menu`; its dialog must be
  // titled `title` (whole), and goes with Escape.
  auto titled = [&](KeySym menu, int id, const std::string& title) {
    ASSERT_TRUE(menu_click_until(frame_, menu, id, "273 " + std::to_string(id), log().size()))
        << log_text();
    Window dlg = find(title);
    ASSERT_NE(dlg, 0u) << "a dialog titled " << title << "\n" << log_text();
    ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the dialog shown"));
    ASSERT_TRUE(resend_until_gone(dlg, [&] { send_key(dlg, XK_Escape); }, "the dialog closed by Escape"));
  };
  start({"/S"});
  frame_ = find_frame();
  ASSERT_NE(frame_, 0u) << output();
  list_ = xttest::parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list_.window, 0u) << log_text();
  ASSERT_NO_FATAL_FAILURE(titled(XK_t, 1020, "Eingrenzung speichern"));
  ASSERT_NO_FATAL_FAILURE(titled(XK_x, 1039, "Notizen"));
  stop();
  unlink(logpath_.c_str());
  int slot = -1;
  xttest::LogArea text = open_title_row(0, &frame_, &slot);
  ASSERT_NE(text.window, 0u) << log_text() << output();
  // The caret to the fifth paragraph, which has a number to hang a note on.
  ASSERT_TRUE(key_until(text.window, XK_Down, 0, "jogszab 1036 " + std::to_string(4000 + slot) + " 5"))
      << log_text();
  ASSERT_NO_FATAL_FAILURE(titled(XK_x, 1038, "Notiz zum Absatz"));
}

// The note dialog of a paragraph of the first law: the first start
// saves a note, whose record gives the paragraph's key; the files are then
// written anew with a free record before that one, as older versions could
// leave them, and a second start edits the note and deletes it.
TEST_F(GuiDialogRoad, NoteAfterAFreeRecordIsEditedAndDeletedInItsOwnRecord) {
  const std::string dir = inst_.root() + "kuka/comment/";
  const std::string idx = dir + "comment.idx", dat = dir + "comment.dat";
  // "Mentés" (button 1 at 5,147) and "Törlés" (button 115 at 69,147), each
  // 58 x 18 of 260 x 170.
  auto note = [&](const char* typed, int button_x) {
    Window frame = 0;
    int slot = -1;
    xttest::LogArea text = open_title_row(0, &frame, &slot);
    ASSERT_NE(text.window, 0u) << log_text() << output();
    frame_ = frame;
    // The caret to the fifth paragraph, in the first section: the law's
    // title and headings have no technical number to hang a note on.
    const std::string caret = "jogszab 1036 " + std::to_string(4000 + slot) + " ";
    ASSERT_TRUE(key_until(text.window, XK_Down, 0, caret + "5")) << log_text();
    ASSERT_TRUE(menu_command(1038)) << log_text();
    Window dlg = find("Megjegyz.*bekezd.*");
    ASSERT_NE(dlg, 0u) << log_text() << output();
    ASSERT_TRUE(poll_until([&] { return shown(dlg) && quiet(); }, "the note dialog shown"));
    if (typed)
      output_of("xdotool windowfocus --sync " + std::to_string(dlg) + " type --delay 30 '" +
                typed + "'");
    ASSERT_TRUE(resend_until_gone(dlg, [&] {
      raise(dlg);
      click_units(dlg, button_x, 156, 260, 170);
    }, "the note dialog after a click on its button"));
    ASSERT_TRUE(settled("after the note dialog"));
    stop();
    unlink(logpath_.c_str());  // the next start's lines only
  };
  ASSERT_NO_FATAL_FAILURE(note("elso", 34));
  std::string first = xttest::file_text(idx);
  ASSERT_EQ(first.size(), 18u) << "one note saved";
  xtfix::CommentRecord own;
  own.dbno = (unsigned char)first[0];
  own.name = std::string(first.c_str() + 1);
  const unsigned char* id = (const unsigned char*)first.data() + 14;  // little-endian
  own.paraid = (std::int32_t)(id[0] | id[1] << 8 | id[2] << 16 | (std::uint32_t)id[3] << 24);
  own.text = "regi";
  const xtfix::CommentRecord free_rec{0xFF, "", 0, ""};
  std::string error;
  ASSERT_TRUE(xtfix::write_comments(dir, {free_rec, own}, &error)) << error;

  // The edit: typed into the field that shows the old text.
  ASSERT_NO_FATAL_FAILURE(note("uj", 34));
  std::string index = xttest::file_text(idx), data = xttest::file_text(dat);
  ASSERT_EQ(index, xtfix::comment_index_bytes({free_rec, own})) << "the own record replaced";
  ASSERT_EQ(data.size(), 2048u);
  EXPECT_EQ(std::string(data.c_str()), "") << "the free record stays free";
  std::string edited(data.c_str() + 1024);
  EXPECT_NE(edited.find("uj"), std::string::npos) << edited;
  EXPECT_NE(edited.find("regi"), std::string::npos) << edited;

  // The delete button: no record of the paragraph stays.
  ASSERT_NO_FATAL_FAILURE(note(nullptr, 98));
  EXPECT_EQ(xttest::file_text(idx), xtfix::comment_index_bytes({free_rec}));
  EXPECT_EQ(xttest::file_text(dat), xtfix::comment_data_bytes({free_rec}));
}

}  // namespace
