// GUI tests of the law-text window under X (the display in $DISPLAY, else a
// private Xvfb; input through XSendEvent and xdotool): xtavorin /S on the
// sample installation, a title chosen with Down and opened with Return. On
// screenshots of the text area: text in its rows, the pool decree's fee
// table with its frame lines, the annex pictures in their own colours
// (screenshots kept in the build directory). The text with three time
// states opens in its newest state, and a state chosen from the menu
// puts its date into the status line and, compared, into the comparison
// window's title; with one paragraph selected, from either state, only
// that paragraph is compared; Next and Prior page through the long
// law; a double click reports the paragraph and character under the
// pointer. A text in force from the closing day brings no "not yet in
// force" box. The program is run by tests/support/program.h.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace {

using xttest::Image;

using Area = xttest::LogArea;
using xttest::parse_area;

// Days from 1945-01-01, the engine's day numbers.
unsigned day_number(int y, int m, int d) {
  auto civil = [](int y, int m, int d) {
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
  };
  return (unsigned)(civil(y, m, d) - civil(1945, 1, 1));
}

class GuiLawText : public xttest::ProgramTest {
 protected:
  // Starts /S and opens the title on row `row` of database 1's title
  // index; the text area of its window (window 0 when it failed).
  Area open_row(int row) { return open_title_row(row, &frame_, &slot_, &paras_); }
  // A screenshot of the screen once the text area shows foreground (the
  // frame raised first: another window may cover it on a shared display).
  Image shot(const Area& a, const std::string& keep) {
    return screenshot_until(frame_, keep, [&](const Image& img) {
      return img.foreground(a.x, a.y, a.w, a.h / 4) > 500;
    });
  }
  // Screen rows of the area that hold a horizontal run of at least `len`
  // pixels other than the area's background, away from its right edge.
  std::vector<int> long_runs(const Image& img, const Area& a, int len) {
    std::uint32_t bg = img.background(a.x, a.y, a.w, a.h);
    std::vector<int> rows;
    for (int y = a.y; y < a.y + a.h; y++)
      if (img.longest_run(y, a.x, a.w - 30, bg) >= len) rows.push_back(y);
    return rows;
  }

  // Szöveg > "Időállapotok összehasonlítása" on the open law, "Igen" to
  // choosing another state, and the oldest state (the picker's top row)
  // taken with a double click.
  void compare_with_first_state() {
    ASSERT_NO_FATAL_FAILURE(ask_for_comparison());
    take_first_state();
  }

  // Szöveg > "Időállapotok összehasonlítása" on the open law and "Igen" to
  // choosing another state: the picker is shown.
  void ask_for_comparison() {
    size_t before = log().size();
    // Szöveg, its fourth item (the item's letter s would reach the menu
    // bar's Súgó instead).
    ASSERT_TRUE(xttest::menu_until(
        dpy_,
        [&] {
          raise(frame_);
          send_key(frame_, XK_z, Mod1Mask);
        },
        [&] { xttest::output_of("xdotool key --delay 100 Down Down Down Return"); },
        [&] { xttest::output_of("xdotool key Escape Escape"); },
        [&] { return !logged("273 1033", before).empty(); }, "the comparison from the Szöveg menu",
        [&] { return quiet(); }))
        << log_text();
    Window box = find("Hasonl.*s");
    ASSERT_NE(box, 0u) << log_text() << output();
    // The box's default button, Igen, with the pointer over the box (the
    // keyboard follows the pointer on a display without a window manager).
    ASSERT_TRUE(resend_until_gone(
        box,
        [&] {
          int x = 0, y = 0;
          raise(box);
          screen_pos(box, &x, &y);
          xttest::output_of("xdotool mousemove " + std::to_string(x + 20) + " " +
                            std::to_string(y + 20) + " key Return");
        },
        "the question answered with Igen"));
  }

  // Box `pattern` answered with its default button (Return, the pointer
  // over the box).
  void answer_default(const std::string& pattern, const std::string& what) {
    Window box = find(pattern);
    ASSERT_NE(box, 0u) << what << "\n" << log_text() << output();
    ASSERT_TRUE(resend_until_gone(
        box,
        [&] {
          int x = 0, y = 0;
          raise(box);
          screen_pos(box, &x, &y);
          xttest::output_of("xdotool mousemove " + std::to_string(x + 20) + " " +
                            std::to_string(y + 20) + " key Return");
        },
        what));
  }

  // Paragraph `para` of the open law text selected as a user does it: the
  // caret taken down to it with Down, then Shift+Down, which selects the
  // caret's paragraph and goes on to the next. Each key is sent once the
  // program is quiet, and again only when it is quiet without having
  // answered (the key was lost); the caret is where its last report says.
  void select_paragraph(const Area& a, int para) {
    const std::string caret = "jogszab 1036 " + std::to_string(4000 + slot_) + " ";
    auto caret_now = [&] {
      EXPECT_TRUE(xttest::poll_until([&] { return quiet(); }, "the program quiet"));
      std::vector<std::string> l = log();
      for (size_t i = l.size(); i-- > 0;)
        if (l[i].rfind(caret, 0) == 0) return atoi(l[i].c_str() + caret.size());
      return 0;
    };
    auto key = [&](unsigned state) {
      size_t before = log().size();
      EXPECT_TRUE(xttest::resend_until([&] { send_key(a.window, XK_Down, state); },
                                       [&] { return !logged(caret, before).empty(); },
                                       "the caret's report of a Down", [&] { return quiet(); }))
          << log_text();
    };
    // A paragraph may take several rows; the text is far shorter than this.
    int at = caret_now();
    for (int keys = 0; at < para && keys < 100; keys++) {
      key(0);
      at = caret_now();
    }
    ASSERT_EQ(at, para) << log_text();
    key(ShiftMask);
    ASSERT_EQ(caret_now(), para + 1) << log_text();
  }

  // The comparison texts in the installation's write directory.
  std::vector<std::string> comparison_texts() {
    std::vector<std::string> out;
    std::string dir = inst_.root() + "kuka";
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string text = xttest::file_text(dir + "/" + e->d_name);
        if (text.find("@V~@G") != std::string::npos) out.push_back(text);
      }
      closedir(d);
    }
    return out;
  }

  // "Időgép" shown: a double click on the first state (the list's top row)
  // takes it.
  void take_first_state() {
    Window states = find("Id.*g.*p");
    ASSERT_NE(states, 0u) << log_text() << output();
    ASSERT_TRUE(xttest::poll_until([&] { return shown(states) && quiet(); }, "the time states"));
    XWindowAttributes wa = {};
    XGetWindowAttributes(dpy_, states, &wa);
    ASSERT_TRUE(resend_until_gone(
        states, [&] { click(states, wa.width * 30 / 100, wa.height * 12 / 100, 2); },
        "the first time state taken with a double click"));
  }

  // The law text set to its first state through the time machine's menu
  // item; `from` is where the log is read from.
  void show_first_state(size_t from) {
    ASSERT_TRUE(menu_key_until(frame_, XK_z, XK_i, "273 1043", from)) << log_text();
    ASSERT_NO_FATAL_FAILURE(take_first_state());
    ASSERT_FALSE(wait_line_from("statusbar 1 2010.VII.1.", from).empty()) << log_text();
    ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the first state shown"));
  }
  // The program stopped and its comparison results removed, so that the
  // next start finds only its own comparison.
  void stop_and_forget_comparisons() {
    stop();
    unlink(logpath_.c_str());
    std::string dir = inst_.root() + "kuka";
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string f = dir + "/" + e->d_name;
        if (xttest::file_text(f).find("@V~@G") != std::string::npos) unlink(f.c_str());
      }
      closedir(d);
    }
  }

  Window frame_ = 0;
  int slot_ = -1, paras_ = 0;
};

TEST_F(GuiLawText, TextRowsCarryText) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  EXPECT_GT(a.w, 300);
  EXPECT_GT(a.h, 300);
  Image img = shot(a, "text");
  ASSERT_TRUE(img.ok());
  // The first quarter of the window holds the headings and the first
  // paragraphs; the bottom quarter lies below the short text.
  EXPECT_GT(img.foreground(a.x, a.y, a.w, a.h / 4), 1500);
  EXPECT_EQ(img.foreground(a.x, a.y + a.h * 3 / 4, a.w - 30, a.h / 4 - 20), 0);
}

TEST_F(GuiLawText, PoolDecreeShowsItsFeeTableWithFrameLines) {
  Area a = open_row(16);
  ASSERT_NE(a.window, 0u) << log_text();
  // The table is drawn after the text above it: shots until its frame
  // lines are there (or the last shot, which the checks below show).
  Image img = screenshot_until(frame_, "table", [&](const Image& i) {
    return i.foreground(a.x, a.y, a.w, a.h / 4) > 500 && long_runs(i, a, 100).size() >= 5;
  });
  ASSERT_TRUE(img.ok());
  // Each cell is framed: rows of the table area have runs of frame pixels
  // at least as wide as the narrowest column (1600 tenths of a point, well
  // over 100 pixels) that no row of text has (a link's underline above the
  // table may). Four rows of cells give at least five such lines; the last
  // one, the bottom of the table, crosses three columns side by side.
  std::vector<int> rows = long_runs(img, a, 100);
  EXPECT_GE(rows.size(), 5u) << "frame lines of the table";
  if (!rows.empty()) {
    std::uint32_t bg = img.background(a.x, a.y, a.w, a.h);
    int y = rows.back();
    int runs = 0, run = 0;
    for (int x = a.x; x < a.x + a.w - 30; x++) {
      run = img.at(x, y) != bg ? run + 1 : 0;
      if (run == 100) runs++;
    }
    EXPECT_EQ(runs, 3) << "three framed columns on the table's bottom line";
  }
}

// The annex pictures of two decrees: an 8-bit picture of three colours in
// diagonal bands, drawn at its own size.
struct PictureCase {
  int row;
  int width, height;
  std::vector<std::uint32_t> colours;
};

TEST_F(GuiLawText, AnnexPicturesShowInTheirColours) {
  const std::vector<PictureCase> cases = {
      {15, 96, 64, {0x8040FF, 0x80FF48, 0xFF4048}},
      {18, 64, 48, {0x8040FF, 0x80FF70, 0xFF4070}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.row);
    stop();
    xttest::write_file(logpath_, "");
    Area a = open_row(c.row);
    ASSERT_NE(a.window, 0u) << log_text();
    // The picture may be drawn after the text: shots are taken until every
    // band shows (or the bound passes and the counts below say what is missing).
    Image img = screenshot_until(frame_, "picture" + std::to_string(c.row), [&](const Image& i) {
      for (std::uint32_t colour : c.colours)
        if (i.count(colour, a.x, a.y, a.w, a.h) != (long)c.width * c.height / 3) return false;
      return true;
    });
    ASSERT_TRUE(img.ok());
    // Each band colour covers a third of the picture.
    for (std::uint32_t colour : c.colours)
      EXPECT_EQ(img.count(colour, a.x, a.y, a.w, a.h), (long)c.width * c.height / 3)
          << std::hex << colour;
  }
}

TEST_F(GuiLawText, TextWithThreeTimeStatesOpensInItsNewestState) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  // The database has no closing date: the newest of the three states, from
  // 15 March 2012 with no end.
  char want[64];
  snprintf(want, sizeof want, "textstate %d 2 %x fff1", slot_, day_number(2012, 3, 15));
  EXPECT_TRUE(log_has(want)) << log_text();
  // Opened from the title index, not for a chosen day: the status line
  // shows the database's date for the text.
  EXPECT_TRUE(log_has("statusbar 1 2010. december 1."));
  // The short text fits the window: Next and Prior leave the caret on the
  // first paragraph (a repaint may still report it there) and the window
  // goes on answering. Two Downs sent after them are handled after them:
  // once the second one's answer is in, every report of the two pages is
  // too, and the caret went 0, 1, 2 and never back.
  std::string caret = "jogszab 1036 " + std::to_string(4000 + slot_) + " ";
  size_t before = log().size();
  for (KeySym k : {XK_Next, XK_Prior, XK_Down, XK_Down}) send_key(a.window, k);
  ASSERT_FALSE(wait_line_from(caret + "2", before).empty()) << log_text();
  std::vector<std::string> l = log();
  long last = 0;
  for (size_t i = before; i < l.size() && last < 2; i++)
    if (l[i].rfind(caret, 0) == 0) {
      long at = atol(l[i].c_str() + caret.size());
      EXPECT_TRUE(at == last || at == last + 1) << l[i] << "\n" << log_text();
      last = at;
    }
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

// The closing date against the day from which a text is in force (the
// second day of its "9" field): a text in force from the closing day itself
// was in force when the disc was closed, and only one in force from a later
// day brings the "A lemez zárásakor még nem hatályos." box. The first law is
// in force from 1 July 2010 and, closed on either day, opens in its first
// time state: the time-state dialog comes after the box would, so it shown
// with no box before it is the answer.
TEST_F(GuiLawText, NotYetInForceBoxOnlyWhenInForceAfterTheClosingDay) {
  const unsigned in_force = day_number(2010, 7, 1);
  const struct {
    unsigned close;
    bool box;
  } cases[] = {{in_force, false}, {in_force - 1, true}};
  const std::string ini = inst_.root() + "database.ini", plain = xttest::file_text(ini);
  const std::string section = "DATABASENO = 1\r\n";
  ASSERT_NE(plain.find(section), std::string::npos);
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box ? "closed the day before" : "closed on the day");
    char closedat[32];
    snprintf(closedat, sizeof closedat, "CLOSEDAT = %x\r\n", c.close);
    std::string text = plain;
    text.insert(plain.find(section) + section.size(), closedat);
    ASSERT_TRUE(xttest::write_file(ini, text));
    // A run of its own: its own caption and log.
    title_ += " " + std::to_string(++run);
    ASSERT_TRUE(inst_.set_title(title_));
    unlink(logpath_.c_str());
    Area a = open_row(0);
    ASSERT_NE(a.window, 0u) << log_text();
    Window box = 0, states = 0;
    ASSERT_TRUE(xttest::poll_until(
        [&] {
          box = transient_named("Figyelem", frame_);
          states = transient_named("Id.*g.*p", frame_);
          return box != 0 || states != 0;
        },
        "a box or the time-state dialog"))
        << log_text();
    EXPECT_EQ(box != 0, c.box) << log_text();
    EXPECT_EQ(states != 0, !c.box);
    stop();
  }
}

// A state chosen with "Szöveg" > "Időállapot választása...": the status
// line shows that state's date, no longer the database's closing date.
TEST_F(GuiLawText, ChosenTimeStateShowsItsDateInTheStatusLine) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  ASSERT_TRUE(log_has("statusbar 1 2010. december 1.")) << log_text();
  size_t before = log().size();
  ASSERT_TRUE(menu_key_until(frame_, XK_z, XK_i, "273 1043", before)) << log_text();
  ASSERT_NO_FATAL_FAILURE(take_first_state());
  // The reloaded text shows the first state's date text (its label, blanks
  // gone) in field 1.
  std::string line;
  bool changed = xttest::poll_until(
      [&] {
        std::vector<std::string> l = log();
        for (size_t i = before; i < l.size(); i++)
          if (l[i].rfind("statusbar 1 ", 0) == 0 && l[i] != "statusbar 1 2010. december 1.") {
            line = l[i];
            return true;
          }
        return false;
      },
      "another date in the status line");
  ASSERT_TRUE(changed) << log_text();
  EXPECT_EQ(line, "statusbar 1 2010.VII.1.-2010.XII.31.") << log_text();
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

// "Időállapotok összehasonlítása" with no other state of the text open:
// "Igen" to choosing one, the first state taken in the picker; the
// comparison window's title carries that state's date.
TEST_F(GuiLawText, ComparisonTitleCarriesTheChosenTimeStatesDate) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  size_t before = log().size();
  ASSERT_NO_FATAL_FAILURE(compare_with_first_state());
  std::string caption = wait_line_from("caption ", before);
  ASSERT_FALSE(caption.empty()) << log_text();
  EXPECT_NE(caption.find("2010.VII.1."), std::string::npos) << caption;
  EXPECT_EQ(wait_exit(100), -1) << "the program still runs";
}

// The marks of a comparison text's words: the run of text after each
// "@V~@G<mark>~" field, up to the next field.
std::vector<std::string> marked_runs(const std::string& text, int mark) {
  std::vector<std::string> runs;
  const std::string field = "@V~@G" + std::to_string(mark) + "~";
  for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + 1)) {
    size_t from = at + field.size();
    runs.push_back(text.substr(from, text.find('@', from) - from));
  }
  return runs;
}
bool in_a_run(const std::vector<std::string>& runs, const std::string& word) {
  for (const std::string& r : runs)
    if (r.find(word) != std::string::npos) return true;
  return false;
}

// The two orders a comparison of two states can be started in.
struct Start {
  const char* name;
  bool from_older;
} const starts[] = {{"from the newer state", false}, {"from the older state", true}};

// Started from the older state: the law set to its first state ("évente
// kétszer ellenőrzi"), then compared with the newest ("negyedévente
// ellenőrzi, ... és évente beszámol"), which the picker offers as the
// second copy's state, after "Régebbi időállapotot az újabbhoz
// hasonlítjuk" is answered Igen. The older state's words are the struck
// ones (128), the newer's the inserted ones (64), as when the comparison
// is started from the newer state.
TEST_F(GuiLawText, ComparisonFromTheOlderStateMarksTheOlderWordsDeleted) {
  for (const Start& st : starts) {
    SCOPED_TRACE(st.name);
    Area a = open_row(0);
    ASSERT_NE(a.window, 0u) << log_text();
    size_t before = log().size();
    if (st.from_older) {
      ASSERT_NO_FATAL_FAILURE(show_first_state(before));
      before = log().size();
      ASSERT_NO_FATAL_FAILURE(ask_for_comparison());
      // The picker comes with the copy's own state, the newest, chosen.
      ASSERT_NO_FATAL_FAILURE(answer_default("Id.*g.*p", "the newest state taken"));
      ASSERT_NO_FATAL_FAILURE(answer_default("Figyelem", "the older-with-newer question"));
    } else {
      ASSERT_NO_FATAL_FAILURE(compare_with_first_state());
    }
    ASSERT_FALSE(wait_line_from("done 1033", before).empty()) << log_text();
    std::vector<std::string> texts = comparison_texts();
    ASSERT_EQ(texts.size(), 1u) << log_text();
    std::vector<std::string> deleted = marked_runs(texts[0], 128),
                             inserted = marked_runs(texts[0], 64);
    // "kétszer" and "beszámol" in the texts' own code page.
    EXPECT_TRUE(in_a_run(deleted, "tszer")) << texts[0];
    EXPECT_FALSE(in_a_run(inserted, "tszer")) << texts[0];
    EXPECT_TRUE(in_a_run(inserted, "besz")) << texts[0];
    EXPECT_FALSE(in_a_run(deleted, "besz")) << texts[0];
    stop_and_forget_comparisons();
  }
}

// The comparison's paragraphs: the lines of its text between the empty
// first line and the closing "@N~" of each run.
std::vector<std::string> compared_paragraphs(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line != "@N~") out.push_back(line);
    at = end + 2;
  }
  return out;
}

// One paragraph selected in the text the comparison starts from, in
// either order of the two states: "Csak a kijelölt sorokat akarja
// hasonlítani?" is asked (after "Régebbi időállapotot az újabbhoz
// hasonlítjuk" when the older state is the active one) and Igen compares
// that paragraph alone ("2. §", the one that changed), marked by meaning:
// the older words deleted, the newer ones inserted.
TEST_F(GuiLawText, OnlyTheSelectedParagraphIsComparedFromEitherState) {
  // "2. § A fenntartó a kertet ..." in every state of the law.
  const int kChanged = 10;
  for (const Start& st : starts) {
    SCOPED_TRACE(st.name);
    Area a = open_row(0);
    ASSERT_NE(a.window, 0u) << log_text();
    size_t before = log().size();
    if (st.from_older) {
      ASSERT_NO_FATAL_FAILURE(show_first_state(before));
    }
    ASSERT_NO_FATAL_FAILURE(select_paragraph(a, kChanged));
    before = log().size();
    ASSERT_NO_FATAL_FAILURE(ask_for_comparison());
    if (st.from_older) {
      // The picker comes with the copy's own state, the newest, chosen.
      ASSERT_NO_FATAL_FAILURE(answer_default("Id.*g.*p", "the newest state taken"));
      ASSERT_NO_FATAL_FAILURE(answer_default("Figyelem", "the older-with-newer question"));
    } else {
      ASSERT_NO_FATAL_FAILURE(take_first_state());
    }
    ASSERT_NO_FATAL_FAILURE(answer_default("Figyelem", "the selected-paragraphs question"));
    ASSERT_FALSE(wait_line_from("done 1033", before).empty()) << log_text();
    std::vector<std::string> texts = comparison_texts();
    ASSERT_EQ(texts.size(), 1u) << log_text();
    std::vector<std::string> paras = compared_paragraphs(texts[0]);
    ASSERT_EQ(paras.size(), 1u) << texts[0];
    // "kétszer" and "beszámol" in the texts' own code page.
    EXPECT_TRUE(in_a_run(marked_runs(paras[0], 128), "tszer")) << paras[0];
    EXPECT_TRUE(in_a_run(marked_runs(paras[0], 64), "besz")) << paras[0];
    EXPECT_FALSE(in_a_run(marked_runs(paras[0], 64), "tszer")) << paras[0];
    stop_and_forget_comparisons();
  }
}

// The comparison window is laid out at its final size before it is shown:
// by the command's end it has been painted once, whole, and shows the
// comparison text down to its bottom rows. (The law text below it was
// restored from maximised to its placement meanwhile; moved before it was
// resized, it stretched the frame's view and the frame's scroll bars
// exposed the new window's edges, a second full paint.)
TEST_F(GuiLawText, ComparisonWindowIsPaintedOnceWhole) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  size_t before = log().size();
  ASSERT_NO_FATAL_FAILURE(compare_with_first_state());
  ASSERT_FALSE(wait_line_from("done 1033", before).empty()) << log_text();
  std::string window = wait_line_from("window ", before);
  ASSERT_FALSE(window.empty()) << log_text();
  int handle = 0, slot = 0;
  ASSERT_EQ(sscanf(window.c_str(), "window %d %d", &handle, &slot), 2) << window;
  std::string h = std::to_string(handle);
  Area c = parse_area(wait_line_from("textarea " + h + " ", before), "textarea");
  ASSERT_NE(c.window, 0u) << log_text();
  ASSERT_TRUE(xttest::poll_until([&] { return quiet(); }, "the comparison shown"));
  Image img = shot(c, "comparison");
  ASSERT_TRUE(img.ok());
  EXPECT_GT(img.foreground(c.x, c.y, c.w, c.h / 4), 1500) << "the comparison's first rows";
  // Its paints are reported as it closes (Ctrl+F4: it is the active child).
  size_t shut = log().size();
  ASSERT_TRUE(key_until(frame_, XK_F4, ControlMask, "comparal 1028 " + h + " 0")) << log_text();
  EXPECT_EQ(wait_line_from("paints " + h + " ", shut), "paints " + h + " 1 0") << log_text();
}

TEST_F(GuiLawText, NextAndPriorPageThroughTheLongLaw) {
  Area a = open_row(22);
  ASSERT_NE(a.window, 0u) << log_text();
  EXPECT_EQ(paras_, 3000);
  std::string caret = "jogszab 1036 " + std::to_string(4000 + slot_) + " ";
  // The window reports its caret at paragraph 0 once it is up; a key sent
  // before that report would read it as the key's answer.
  ASSERT_FALSE(wait_line(caret + "0").empty()) << log_text();
  // Every key below moves the caret, so its answer is the first report
  // that differs from the last one.
  long at = 0;
  auto page = [&](KeySym key) {
    size_t before = log().size();
    send_key(a.window, key);
    long v = wait_number_change(caret, at, xttest::kGuiWaitMs, before);
    if (v >= 0) at = v;
    return (int)v;
  };
  int first = page(XK_Next);
  EXPECT_GT(first, 0) << log_text();
  int second = page(XK_Next);
  EXPECT_GT(second, first);
  EXPECT_EQ(page(XK_Prior), first);
  EXPECT_EQ(page(XK_Prior), 0);
  Image img = shot(a, "longlaw");
  ASSERT_TRUE(img.ok());
  EXPECT_GT(img.foreground(a.x, a.y, a.w, a.h / 2), 5000) << "the first page again";
}

// A law text closed (Ctrl+F4) and the title opened again: the new window
// shows its text in the closed one's kept drawing area, and the window
// manager's close ends the program cleanly with that child kept.
TEST_F(GuiLawText, ClosedTextWindowIsTakenAgainAndTheProgramEndsWithOneKept) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  Area list = parse_area(wait_line("listarea "), "listarea");
  ASSERT_NE(list.window, 0u) << log_text();
  std::string handle = std::to_string(4000 + slot_);
  ASSERT_TRUE(key_until(frame_, XK_F4, ControlMask, "273 1073")) << log_text();
  ASSERT_TRUE(log_has("jogszab 1028 " + handle + " 0")) << log_text();
  size_t before = log().size();
  send_key(list.window, XK_Return);
  ASSERT_FALSE(wait_line_from("opentext " + std::to_string(list.handle) + " 0 ", before).empty())
      << log_text();
  Area again = parse_area(wait_line_from("textarea ", before), "textarea");
  ASSERT_NE(again.window, 0u) << log_text();
  EXPECT_EQ(again.window, a.window) << "the closed window's drawing area taken again";
  Image img = shot(again, "again");
  ASSERT_TRUE(img.ok());
  EXPECT_GT(img.foreground(again.x, again.y, again.w, again.h / 4), 1500);
  ASSERT_TRUE(key_until(frame_, XK_F4, ControlMask, "273 1073")) << log_text();
  send_delete(frame_);
  EXPECT_EQ(wait_end(), 0) << output();
}

TEST_F(GuiLawText, DoubleClickReportsParagraphAndCharacter) {
  Area a = open_row(0);
  ASSERT_NE(a.window, 0u) << log_text();
  Image img = shot(a, "click");
  ASSERT_TRUE(img.ok());
  // The headings above are centred; the first row with text near the left
  // margin is the first row of paragraph 4 ("1. § (1) ...").
  std::uint32_t bg = img.background(a.x, a.y, a.w, a.h);
  int top = -1, bottom = -1;
  for (int y = a.y; y < a.y + a.h / 2 && bottom < 0; y++) {
    bool ink = img.longest_run(y, a.x + 15, 60, bg) > 0;
    if (ink && top < 0) top = y;
    if (!ink && top >= 0) bottom = y;
  }
  ASSERT_GT(top, 0) << "a left-aligned row";
  int y = (top + bottom) / 2;
  std::string clicked = "click " + std::to_string(4000 + slot_) + " ";
  // Two double clicks on that row: the same paragraph, the character
  // further right having the higher index.
  auto dbl = [&](int x) {
    size_t before = log().size();
    std::string l;
    xttest::resend_until(
        [&] {
          raise(frame_);
          click(0, x, y, 2);
        },
        [&] { return !(l = logged(clicked, before)).empty(); },
        "the click's line after a double click at x " + std::to_string(x),
        [&] { return quiet(); });
    int para = -1, index = -1;
    sscanf(l.c_str() + (l.empty() ? 0 : clicked.size()), "%d %d", &para, &index);
    return std::make_pair(para, index);
  };
  std::pair<int, int> left = dbl(a.x + 60);
  std::pair<int, int> right = dbl(a.x + 300);
  EXPECT_EQ(left.first, 4) << log_text();
  EXPECT_EQ(right.first, 4);
  EXPECT_GE(left.second, 0);
  EXPECT_GT(right.second, left.second + 20) << "about 240 pixels further on";
}

}  // namespace
