// Tests of text layout with the fixed-width stand-in font (size 12: 6 pixels
// a character, ascent 9, descent 3): where rows break, justification,
// placement by alignment, titles, notes, the changed-paragraph mark, margin
// icons beside the text or on a row of their own, the row ring and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/views/layout_testutil.h"

namespace {

// One call of GetRowSizes: the text and the width, and the values it must hand back for the first
// row.
struct BreakCase {
  const char* name;
  const char* text;
  int width;
  int shift;            // state shift at the row's start
  const char* next;     // the rest after the row
  // textwidth leaves out the blank at which the row breaks, while spaces counts it: "aa bb " gives
  // 30 and 2.
  int height, textwidth, baseline, spaces;
  // last is 1 when nothing of the text remains, hard is 1 when an @F code ended the row. Both are
  // set when the code stands at the very end.
  char last, hard;
};

// In 50 pixels "aa bb cccc" needs 60, so the row goes back to the latest blank. A first word wider
// than the row is taken whole, and its textwidth is reported as 0. A gap counts like a character
// of 30: 12 + 30 = 42 does not fit in 40, so the row ends in front of the code.
TEST(LayoutGetRowSizes, BreaksTable) {
  const std::vector<BreakCase> cases = {
      {"break at the latest blank", "aa bb cccc", 50, 0, "cccc", 12, 30, 9, 2, 0, 0},
      {"all fits: last row", "aa bb", 100, 0, "", 12, 30, 9, 1, 1, 0},
      {"first word too wide", "abcdefghij kl", 30, 0, "kl", 12, 0, 9, 1, 0, 0},
      {"only word too wide", "abcdefghij", 30, 0, "", 12, 0, 9, 0, 1, 0},
      {"line break", "ab@F~cd", 100, 0, "cd", 12, 12, 9, 0, 0, 1},
      {"line break at the end", "ab @F~", 100, 0, "", 12, 18, 9, 1, 1, 1},
      {"F with argument does not break", "ab@F1~cd", 100, 0, "", 12, 24, 9, 0, 1, 0},
      {"line break that does not fit", "aa bbbbbb@F~c", 40, 0, "bbbbbb@F~c", 12, 12, 9, 1, 0, 0},
      {"footnote mark is a star", "ab@B x~ cd", 100, 0, "", 12, 36, 9, 1, 1, 0},
      {"gap is 30 pixels", "ab@W~cd", 100, 0, "", 12, 54, 9, 0, 1, 0},
      {"gap that does not fit ends before it", "ab@W~cd", 40, 0, "@W~cd", 12, 12, 9, 0, 0, 0},
      {"lone @ is a character", "a@b c", 100, 0, "", 12, 30, 9, 1, 1, 0},
      {"raised text grows the ascent", "ab @#J30~cd", 100, 0, "", 15, 30, 12, 1, 1, 0},
      {"lowered text deepens the descent", "ab @J1~cd", 100, 0, "", 15, 30, 9, 1, 1, 0},
      {"lowered start moves the baseline", "ab", 100, -5, "", 17, 12, 14, 0, 1, 0},
      {"code point", "ab@#Y8222~cd", 100, 0, "", 12, 30, 9, 0, 1, 0},
      {"symbol code point", "ab@YSymbol,97~cd", 100, 0, "", 12, 30, 9, 0, 1, 0},
      {"skipped field takes no room", "ab@#H150~cd", 100, 0, "", 12, 24, 9, 0, 1, 0},
      {"empty text", "", 100, 0, "", 12, 0, 9, 0, 1, 0},
      {"negative width", "ab cd", -5, 0, "cd", 12, 0, 9, 1, 0, 0},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    xtlay::View view;
    view.set(c.text);
    tag_CStor st;
    InitSData(&st, &view.v, &scanres);
    // The shift has to be in the state before SetSData makes it current. A start lowered by 5
    // gives a baseline of 9 + 5 = 14 and a height of 17.
    st.shift = c.shift;
    SetSData(&st, 1);
    // Start values that no case expects, so an output that was not written fails the check.
    int h = -1, tw = -1, base = -1, sp = -1;
    char last = 9, hard = 9;
    // The result points into view.text, so the text must stay unchanged while it is used.
    char* next = GetRowSizes(&view.text[0], c.width, &h, &tw, &base, &sp, &last, &hard);
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next, c.next);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(tw, c.textwidth);
    EXPECT_EQ(base, c.baseline);
    EXPECT_EQ(sp, c.spaces);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(hard, c.hard);
  }
}

// Measuring runs past the @G2 code before it finds that "cc" does not fit. The state must then go
// back to that of the break, or the next row would start with flags it has not reached yet.
TEST(LayoutGetRowSizes, NextRowStartsWithTheStateAtTheBreak) {
  xtlay::View view;
  view.set("aa @G4~bb @G2~cc dd");
  tag_CStor st;
  InitSData(&st, &view.v, &scanres);
  SetSData(&st, 1);
  int h, tw, base, sp;
  char last, hard;
  // "aa bb cc" is 48 pixels: the row ends after "bb ", in bold.
  char* next = GetRowSizes(&view.text[0], 40, &h, &tw, &base, &sp, &last, &hard);
  EXPECT_STREQ(next, "@G2~cc dd");
  EXPECT_EQ(stor.flags, 4);
}

// AddSpace is the spare width per blank rounded up, and AddSpaceMod is what the rounding adds too
// much: 12 over 5 gives 3, and 5 * 3 - 12 = 3. With no spare width or no blanks nothing is spread,
// and there is no division by zero.
TEST(LayoutJustify, SpreadTable) {
  struct Case {
    int extra, spaces, add, mod, padding;
  } cases[] = {{20, 2, 10, 0, 1}, {12, 5, 3, 3, 1}, {3, 4, 1, 1, 1}, {0, 3, 0, 0, 0}, {7, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    set_justify(c.extra, c.spaces);
    EXPECT_EQ(AddSpace, c.add) << c.extra << "/" << c.spaces;
    EXPECT_EQ(AddSpaceMod, c.mod);
    EXPECT_EQ(Padding, c.padding);
    // The number of blanks is stored also when Padding is 0.
    EXPECT_EQ(Delimiters, c.spaces);
  }
}

// Expected row. clipwidth is -1 for a row that fits; a row with text width 0 gets the width of its
// area.
struct RowWant {
  const char* text;
  int x, height, baseline, justextra, justspaces, clipwidth;
};

// A paragraph, the window's width and side strip, and the rows it must give.
struct ParaCase {
  const char* name;
  const char* text;
  int width, strip;
  std::vector<RowWant> rows;
};

// Margin and indent codes of 25 are 10 pixels, 15 is 6, and the strip of 4 applies on both sides.
// "abc" is 18 wide, so on the left it starts at 4 + 10 = 14, on the right at 200 - 4 - 6 - 18 =
// 172, and centred at 14 + (176 - 18) / 2 = 93. The last row and a row ended by @F are not spread.
TEST(LayoutProcessText, RowsTable) {
  const std::vector<ParaCase> cases = {
      {"justified: two words and 20 to spare", "aa bb cccc", 50, 0,
       {{"aa bb ", 0, 12, 9, 20, 2, -1}, {"cccc", 0, 12, 9, 0, 0, -1}}},
      {"justified: 5 spaces and 12 to spare", "a b c d e ffff", 66, 0,
       {{"a b c d e ", 0, 12, 9, 12, 5, -1}, {"ffff", 0, 12, 9, 0, 0, -1}}},
      {"a row filled exactly is not spread", "a b c d e ffff", 30, 0,
       {{"a b c ", 0, 12, 9, 0, 0, -1}, {"d e ", 0, 12, 9, 12, 2, -1}, {"ffff", 0, 12, 9, 0, 0, -1}}},
      {"line break row is not spread", "aa bb@F~cc dd", 100, 0,
       {{"aa bb@F~", 0, 12, 9, 0, 0, -1}, {"cc dd", 0, 12, 9, 0, 0, -1}}},
      {"word wider than the row", "abcdefghijkl mn", 30, 0,
       {{"abcdefghijkl ", 0, 12, 9, 0, 0, 30}, {"mn", 0, 12, 9, 0, 0, -1}}},
      {"right", "@l25~@t15~@M0~abc", 200, 4, {{"@l25~@t15~@M0~abc", 172, 12, 9, 0, 0, -1}}},
      {"left", "@l25~@t15~@M1~abc", 200, 4, {{"@l25~@t15~@M1~abc", 14, 12, 9, 0, 0, -1}}},
      {"left with indent", "@l25~@i25~@M1~abc", 200, 4, {{"@l25~@i25~@M1~abc", 24, 12, 9, 0, 0, -1}}},
      {"centred", "@l25~@t15~@M2~abc", 200, 4, {{"@l25~@t15~@M2~abc", 93, 12, 9, 0, 0, -1}}},
      {"centred ignores the indent", "@l25~@t15~@i25~@M2~abc", 200, 4,
       {{"@l25~@t15~@i25~@M2~abc", 93, 12, 9, 0, 0, -1}}},
      {"unknown alignment sits left", "@l25~@t15~@M7~abc", 200, 4, {{"@l25~@t15~@M7~abc", 14, 12, 9, 0, 0, -1}}},
      {"indent only on the first row", "@i25~aa bb cc", 30, 0,
       {{"@i25~aa ", 10, 12, 9, 8, 1, -1}, {"bb cc", 0, 12, 9, 0, 0, -1}}},
      {"hanging indent widens the first row", "@l50~@i-25~aa bb cc", 50, 0,
       {{"@l50~@i-25~aa bb ", 10, 12, 9, 10, 2, -1}, {"cc", 20, 12, 9, 0, 0, -1}}},
      {"too wide right-aligned row sits at the margin", "@t25~@M0~abcdefghij", 50, 0,
       {{"@t25~@M0~abcdefghij", 0, 12, 9, 0, 0, 40}}},
      {"empty paragraph is one row", "", 100, 0, {{"", 0, 12, 9, 0, 0, 100}}},
  };
  for (const ParaCase& c : cases) {
    SCOPED_TRACE(c.name);
    // This window kind makes no queries for icons or marks, so the rows show the text layout
    // alone.
    xtlay::View view(c.width, HK_LBJ);
    view.v.stripwidth = c.strip;
    int n = 0;
    int h = view.text_rows(c.text, 3, &n);
    std::vector<tagSorKezdet> rows = view.rows_of(3);
    // Guards the index into c.rows in the loop.
    ASSERT_EQ(rows.size(), c.rows.size());
    EXPECT_EQ(n, static_cast<int>(rows.size()));
    int sum = 0;
    for (size_t i = 0; i < rows.size(); i++) {
      SCOPED_TRACE(i);
      const RowWant& w = c.rows[i];
      EXPECT_EQ(rows[i].rowno, static_cast<int>(i));
      EXPECT_EQ(view.row_text(rows[i]), w.text);
      EXPECT_EQ(rows[i].x, w.x);
      EXPECT_EQ(rows[i].height, w.height);
      EXPECT_EQ(rows[i].baseline, w.baseline);
      EXPECT_EQ(rows[i].justextra, w.justextra);
      EXPECT_EQ(rows[i].justspaces, w.justspaces);
      EXPECT_EQ(rows[i].clipwidth, w.clipwidth);
      EXPECT_EQ(rows[i].kind, 0);
      sum += rows[i].height;
    }
    // The returned height must equal the sum of the stored rows, so that a caller can place the
    // next paragraph by it.
    EXPECT_EQ(h, sum);
  }
}

// The title's level sets size, weight and alignment: "Cim" at level 1 is 21 wide and starts at
// (300 - 21) / 2 = 139 after rounding down. The space before is 24 unless a @b code gives its own.
// A note overrides the codes that follow it.
TEST(LayoutProcessText, TitlesAndNotes) {
  struct Case {
    const char* text;
    int x, height, baseline, before, flags, size, note;
    const char* font;
  } cases[] = {
      // Level 1: 14 pixels bold (7 a character), centred in 300.
      {"@A1~Cim", 139, 14, 11, 24, 4, 14, 0, "times"},
      {"@A2~Cim", 141, 12, 9, 24, 0, 12, 0, "times"},
      {"@b100~@A1~Cim", 139, 14, 11, 10, 4, 14, 0, "times"},
      // A note: margins of 30, italic Times 9 (5 a character), alignment
      // codes after it have no effect.
      {"@T~@M0~abc", 30, 9, 7, 0, 2, 9, 1, "times"},
      {"@T~@G4~@fCourier~abc", 30, 9, 7, 0, 2, 9, 1, "times"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    xtlay::View view(300, HK_JOGSZAB);
    // Sets the window's own font, which titles then show in their stored state.
    std::strcpy(view.v.fontname, "times");
    view.text_rows(c.text, 2);
    std::vector<tagSorKezdet> rows = view.rows_of(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].x, c.x);
    EXPECT_EQ(rows[0].height, c.height);
    EXPECT_EQ(rows[0].baseline, c.baseline);
    EXPECT_EQ(rows[0].before, c.before);
    EXPECT_EQ(rows[0].stateflags, c.flags);
    EXPECT_EQ(rows[0].statesize, c.size);
    EXPECT_EQ(rows[0].note, c.note);
    EXPECT_STREQ(rows[0].statefont, c.font);
    // The state at the end stays the note's.
    if (c.note) {
      // Checks the running state as well as the stored row, since @G4 in the note's text must not
      // have changed it.
      EXPECT_EQ(stor.flags, 2);
    }
  }
}

// The width of 100 less two margins of 30 leaves 40, exactly the width of "aa bb cc", so "dd" goes
// to the second row.
TEST(LayoutProcessText, NoteIsJustifiedBetweenMarginsOf30) {
  xtlay::View view(100, HK_JOGSZAB);
  view.text_rows("@T~@M1~aa bb cc dd", 2);  // 40 pixels of text area, 5 a character
  std::vector<tagSorKezdet> rows = view.rows_of(2);
  ASSERT_EQ(rows.size(), 2u);
  // The note's margins are put into the scan result itself.
  EXPECT_EQ(scanres.left, 30);
  EXPECT_EQ(scanres.right, 30);
  EXPECT_EQ(view.row_text(rows[0]), "@T~@M1~aa bb cc ");
  EXPECT_EQ(rows[0].justextra, 40 - 40 + 0);  // "aa bb cc" is 40: nothing to spread
  EXPECT_EQ(rows[1].x, 30);
}

// A paragraph with the icons the host reports for it, and the rows that must follow.
struct IconCase {
  const char* name;
  const char* text;
  int width;
  long para;
  std::vector<std::pair<int, int>> answers;   // icon index, answer
  // keywords switches icon 0, and flags the document icons of paragraph 0.
  int keywords, flags;
  // Rows: text, x, height, baseline, iconx, clipwidth, icons shown (as a bit set)
  struct Row {
    const char* text;
    int x, height, baseline, iconx, clipwidth;
    unsigned long icons;
  };
  // An icon row of its own is listed with the text "<icons>" and has baseline 0.
  std::vector<Row> rows;
};

// An icon takes 16 pixels and makes the row 20 high; the extra 8 go above the text, so the
// baseline moves from 9 to 17. Text and icons are aligned as one block: "abcd" with one icon is 40
// wide and starts at (300 - 40) / 2 = 130. If the block does not fit, the icons get a row below,
// at 40 - 16 = 24 for right alignment. An exact fit still counts: 12 + 16 = 28.
TEST(LayoutProcessText, MarginIconsTable) {
  const std::vector<IconCase> cases = {
      {"comment icon follows a left row", "@M1~abc", 300, 4, {{1, 1}}, 1, 1,
       {{"@M1~abc", 0, 20, 17, 18, -1, 1ul << 1}}},
      {"right row moves left for its icons", "@M0~abc", 300, 4, {{1, 1}}, 1, 1,
       {{"@M0~abc", 266, 20, 17, 284, -1, 1ul << 1}}},
      {"centred row moves half", "@M2~abcd", 300, 4, {{10, 1}}, 1, 1,
       {{"@M2~abcd", 130, 20, 17, 154, -1, 1ul << 10}}},
      {"no room beside a right row: own row at the margin", "@M0~abcde", 40, 4, {{1, 1}}, 1, 1,
       {{"@M0~abcde", 10, 12, 9, -1, -1, 0}, {"<icons>", 24, 20, 0, 24, -1, 1ul << 1}}},
      {"own centred icon row", "@M2~abcde", 40, 4, {{1, 1}}, 1, 1,
       {{"@M2~abcde", 5, 12, 9, -1, -1, 0}, {"<icons>", 12, 20, 0, 12, -1, 1ul << 1}}},
      {"icons wider than the area are clipped", "@M1~ab", 30, 4, {{1, 1}, {10, 1}, {12, 1}}, 1, 1,
       {{"@M1~ab", 0, 12, 9, -1, -1, 0},
        {"<icons>", 0, 20, 0, 0, 30, (1ul << 1) | (1ul << 10) | (1ul << 12)}}},
      {"icons only on the last row", "@M1~aa bb", 28, 4, {{1, 1}}, 1, 1,
       {{"@M1~aa ", 0, 12, 9, -1, -1, 0}, {"bb", 0, 20, 17, 12, -1, 1ul << 1}}},
      {"keywords switch off", "@M1~abc", 300, 4, {{0, 1}}, 0, 1, {{"@M1~abc", 0, 12, 9, -1, -1, 0}}},
      {"keywords switch on", "@M1~abc", 300, 4, {{0, 1}}, 1, 1,
       {{"@M1~abc", 0, 20, 17, 18, -1, 1ul << 0}}},
      {"document icon not on paragraph 1", "@M1~abc", 300, 1, {{2, 1}}, 1, 1,
       {{"@M1~abc", 0, 12, 9, -1, -1, 0}}},
      {"document icon on paragraph 0", "@M1~abc", 300, 0, {{2, 1}, {11, 1}}, 1, 1,
       {{"@M1~abc", 0, 20, 17, 18, -1, (1ul << 2) | (1ul << 11)}}},
      {"flag icons off", "@M1~abc", 300, 0, {{2, 1}}, 1, 0, {{"@M1~abc", 0, 12, 9, -1, -1, 0}}},
      {"row of width 0 never carries icons", "@M1~abcdefgh", 30, 4, {{1, 1}}, 1, 1,
       {{"@M1~abcdefgh", 0, 12, 9, -1, 30, 0}, {"<icons>", 0, 20, 0, 0, -1, 1ul << 1}}},
  };
  for (const IconCase& c : cases) {
    SCOPED_TRACE(c.name);
    xtlay::View view(c.width, HK_JOGSZAB);
    view.v.showkeywords = c.keywords;
    view.v.showflags = c.flags;
    for (auto& a : c.answers) view.host.icon_answer[a.first] = a.second;
    view.text_rows(c.text, c.para);
    std::vector<tagSorKezdet> rows = view.rows_of(c.para);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(view.row_text(rows[i]), c.rows[i].text);
      EXPECT_EQ(rows[i].x, c.rows[i].x);
      EXPECT_EQ(rows[i].height, c.rows[i].height);
      EXPECT_EQ(rows[i].baseline, c.rows[i].baseline);
      EXPECT_EQ(rows[i].iconx, c.rows[i].iconx);
      EXPECT_EQ(rows[i].clipwidth, c.rows[i].clipwidth);
      // Folds the flags into one number, so an icon shown by mistake fails as surely as one left
      // out.
      unsigned long bits = 0;
      for (int k = 0; k < TEXT_ICONS; k++)
        if (rows[i].icons[k]) bits |= 1ul << k;
      EXPECT_EQ(bits, c.rows[i].icons);
    }
  }
}

// If the host answers -1 to a query, the paragraph must leave no trace: no row, no drawing, and a
// row count of 0.
TEST(LayoutProcessText, FailedQueryLaysOutNothing) {
  // 1 and 2 are icon numbers that fail; -1 picks the query for the change mark instead.
  for (int which : {1, 2, -1}) {
    xtlay::View view(300, HK_JOGSZAB);
    if (which >= 0) view.host.icon_answer[which] = -1;
    else view.host.modified_answer = -1;
    view.set("@M1~abc");
    view.fresh_ring();
    // Starts at 7 to show that the count is reset also on failure.
    int n = 7;
    EXPECT_EQ(process_text(0, 1, 0, 400, 1, 1, 0, &n), -1) << which;
    EXPECT_EQ(n, 0);
    // The tail still stands on the slot before index 0 in ring order, so no row was stored.
    EXPECT_EQ(view.v.rowtail, TEXT_RINGSIZE - 1);
    EXPECT_TRUE(view.host.log.empty());
  }
  // Kind 5 and 6 windows ask nothing.
  xtlay::View view(300, HK_LBJ);
  view.host.icon_answer[1] = -1;
  view.host.modified_answer = -1;
  EXPECT_EQ(view.text_rows("abc", 0), 12);
}

// The mark height of 20 raises the row from 12, and the 8 pixels go above the text, so the
// baseline is 17.
TEST(LayoutProcessText, ChangedParagraphMark) {
  xtlay::View view(300, HK_JOGSZAB);
  view.v.stripwidth = 10;
  view.v.markheight = 20;
  view.v.hoffset = 5;
  view.host.modified_answer = 1;
  view.set("@M1~aa bb");
  view.fresh_ring();
  int n;
  process_text(3, 1, 7, 400, 1, 1, 0, &n);
  std::vector<tagSorKezdet> rows = view.rows_of(3);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].modified, 1);
  EXPECT_EQ(rows[0].height, 20);
  EXPECT_EQ(rows[0].baseline, 17);
  // The stored x does not include the horizontal scroll; the offset of 5 is taken off only when
  // drawing.
  EXPECT_EQ(rows[0].x, 10);
  // Scrolled by 5, the mark lies at -5 and the text area at 10 - 5 = 5, with 300 less two strips
  // of 10 to fill. The text is drawn at the baseline, 7 + 17 = 24. The fill leaves out the strip
  // and so does not erase the mark.
  std::vector<std::string> want = {"mark -5,7", "fill 5,7,280,20", "row 5,24"};
  EXPECT_EQ(view.host.log, want);

  // With the switch off, the same answer from the host leaves no mark.
  xtlay::View off(300, HK_JOGSZAB);
  off.v.showmodified = 0;
  off.host.modified_answer = 1;
  off.text_rows("abc", 3);
  EXPECT_EQ(off.rows_of(3)[0].modified, 0);
}

// The first word is 72 wide in a window of 60, so its row is drawn inside a clip area, which is
// reset before the next row. "ab" and two icons need 12 + 32 = 44 and share the second row, with
// the icons at 12 and 28.
TEST(LayoutProcessText, DrawingIconsAndClippedRows) {
  xtlay::View view(60, HK_JOGSZAB);
  view.host.icon_answer[1] = 1;
  view.host.icon_answer[12] = 1;
  view.set("@M1~abcdefghijkl ab");
  view.fresh_ring();
  int n;
  process_text(1, 1, 0, 400, 1, 1, 0, &n);
  std::vector<std::string> want = {
      "fill 0,0,60,12", "clip 0,0,60,12", "row 0,9", "clip 0,0,0,0",
      "fill 0,12,60,20", "icon 1,12,12", "icon 12,28,12", "row 0,29"};
  EXPECT_EQ(view.host.log, want);
}

// One word fits per row. Rows start at 0, 12, 24 and 36, and with a window of 30 the first three
// are drawn. The other rows are still stored and counted in the height, as a caller needs the
// whole paragraph.
TEST(LayoutProcessText, DrawingStopsBelowTheWindowButRowsAreStored) {
  xtlay::View view(12, HK_LBJ);
  view.set("ab ab ab ab ab ab ab ab ab ab");
  view.fresh_ring();
  int n;
  int h = process_text(1, 1, 0, 30, 1, 1, 0, &n);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(h, 120);
  EXPECT_EQ(view.host.calls("row").size(), 3u);
  EXPECT_EQ(view.rows_of(1).size(), 10u);
  EXPECT_EQ(view.v.rowtail, 9);
}

// Position -1 sends the rows to the spare array SOROK instead of the ring. The count still runs to
// 60, so a caller can tell that not all rows were kept.
TEST(LayoutRing, SpareRowsKeepFiftyAndCountAll) {
  xtlay::View view(12, HK_LBJ);
  std::string t;
  for (int i = 0; i < 60; i++) t += "ab ";
  view.set(t);
  int n;
  process_text(4, 0, 0, 400, 1, 0, -1, &n);
  EXPECT_EQ(n, 60);
  EXPECT_EQ(SOROK[49].rowno, 49);
  EXPECT_EQ(SOROK[49].para, 4);
  EXPECT_EQ(view.v.rowhead, -1);  // the ring was not touched
}

// Slots 6 to 9 are free, four for six rows. Without force the layout stores four, sets ringstate
// to 1 and leaves the head alone. With force it frees the whole of paragraph 0, ten rows and not
// just the two it needs, because a paragraph must not stay in the ring without its start.
TEST(LayoutRing, FullRingStopsOrDropsWholeParagraphsFromTheHead) {
  for (int force : {0, 1}) {
    SCOPED_TRACE(force);
    xtlay::View view(12, HK_LBJ);
    // Rows 10..399 and 0..5 are taken: paragraph 0 in 10..19, 1 after.
    for (int i = 0; i < TEXT_RINGSIZE; i++) view.ring[i].para = (i >= 10 && i < 20) ? 0 : 1;
    view.v.rowhead = 10;
    view.v.rowtail = 5;
    // Not 1, so the 1 expected below can only come from the call.
    view.v.ringstate = 2;
    view.set("ab ab ab ab ab ab");  // six rows
    int n;
    process_text(7, 0, 0, 400, 1, force, 6, &n);
    // The count is six in both runs, however many rows were stored.
    EXPECT_EQ(n, 6);
    if (!force) {
      EXPECT_EQ(view.v.ringstate, 1);
      EXPECT_EQ(view.v.rowtail, 9);
      EXPECT_EQ(view.v.rowhead, 10);
      EXPECT_EQ(view.ring[10].para, 0);
    } else {
      EXPECT_EQ(view.v.rowhead, 20);
      EXPECT_EQ(view.v.rowtail, 11);
      for (int i = 6; i <= 11; i++) EXPECT_EQ(view.ring[i].para, 7) << i;
      EXPECT_EQ(view.ring[11].rowno, 5);
    }
  }
}

// The four rows go to slots 398, 399, 0 and 1, so the tail ends up below the position it started
// from.
TEST(LayoutRing, WrapsAtTheEndOfTheRing) {
  xtlay::View view(12, HK_LBJ);
  for (int i = 0; i < TEXT_RINGSIZE; i++) view.ring[i].para = 1;
  view.v.rowhead = 100;
  view.v.rowtail = 397;
  view.v.ringstate = 2;
  view.set("ab ab ab ab");
  int n;
  process_text(2, 0, 0, 400, 1, 0, 398, &n);
  EXPECT_EQ(view.v.rowtail, 1);
  EXPECT_EQ(view.ring[399].rowno, 1);
  EXPECT_EQ(view.ring[0].rowno, 2);
  EXPECT_EQ(view.ring[1].para, 2);
}

// Here force is on, but the paragraph at the head is the one being stored. Making room would drop
// its own beginning, so storing stops after 400 rows while counting goes on to 450.
TEST(LayoutRing, AParagraphLongerThanTheRingStopsAtItsOwnFirstRow) {
  xtlay::View view(12, HK_LBJ);
  std::string t;
  for (int i = 0; i < 450; i++) t += "ab ";
  view.set(t);
  view.fresh_ring();
  int n;
  process_text(0, 0, 0, 400, 1, 1, 0, &n);
  EXPECT_EQ(n, 450);
  EXPECT_EQ(view.v.rowhead, 0);
  EXPECT_EQ(view.v.rowtail, 399);
  EXPECT_EQ(view.ring[0].rowno, 0);
  EXPECT_EQ(view.ring[399].rowno, 399);
}

}  // namespace

namespace {

// The window's drawing walks each row's fields again; whatever state that
// leaves, the following rows are laid out as without drawing.
TEST(LayoutProcessText, DrawingDoesNotDisturbTheFollowingRows) {
  // Stands for a drawing routine that changes the global state: it records the row and then
  // overwrites the running style and the spreading values.
  struct Scribbler : xtlay::FakeHost {
    void row(const tagSorKezdet& r, int x, int y) override {
      xtlay::FakeHost::row(r, x, y);
      // Starts from a copy of the current state, so only the fields set below are changed.
      tag_CStor st = stor;
      st.size = 30;
      st.flags = 4;
      st.shift = 9;
      SetSData(&st, 1);
      set_justify(99, 1);
    }
  };
  // The codes change flags and shift in the middle of the text, so a state not restored after
  // drawing would alter the rows that follow.
  const std::string text = "aa @G4~bb cc @#J20~dd ee ff gg hh ii @G0~jj kk";
  xtlay::View plain(40, HK_LBJ);
  plain.text_rows(text, 1);
  std::vector<tagSorKezdet> want = plain.rows_of(1);

  xtlay::View drawn(40, HK_LBJ);
  Scribbler host;
  // The view's own fake host is replaced, so the drawing is recorded in this one.
  drawn.v.host = &host;
  drawn.set(text);
  drawn.fresh_ring();
  int n;
  process_text(1, 1, 0, 400, 1, 1, 0, &n);
  std::vector<tagSorKezdet> got = drawn.rows_of(1);
  ASSERT_EQ(got.size(), want.size());
  // With too few rows there would be little after the first drawing to compare.
  ASSERT_GT(got.size(), 3u);
  for (size_t i = 0; i < got.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].height, want[i].height);
    EXPECT_EQ(got[i].baseline, want[i].baseline);
    EXPECT_EQ(got[i].textstart, want[i].textstart);
    EXPECT_EQ(got[i].textend, want[i].textend);
    EXPECT_EQ(got[i].x, want[i].x);
    EXPECT_EQ(got[i].justextra, want[i].justextra);
    EXPECT_EQ(got[i].justspaces, want[i].justspaces);
    EXPECT_EQ(got[i].stateflags, want[i].stateflags);
    EXPECT_EQ(got[i].statesize, want[i].statesize);
    // The stored state is compared too, since each row is drawn from it later.
    EXPECT_EQ(got[i].stateshift, want[i].stateshift);
    EXPECT_STREQ(got[i].statefont, want[i].statefont);
  }
  // The rows fit in the window height of 400, so each stored one must also have been drawn.
  EXPECT_EQ(host.drawn.size(), got.size());
}

}  // namespace

namespace {

// Icons go with the last row, and a blank at the end must not hide which row that is. In the third
// case "aa bb" is 30 wide in 32, so the icon gets a row of its own.
TEST(LayoutProcessText, TextEndingInABlankStillGetsItsIcons) {
  struct Case {
    const char* text;
    int width;
    size_t rows;
  } cases[] = {{"@M1~abcdefghij ", 30, 2}, {"@M1~ab cd ", 300, 1}, {"@M3~aa bb ", 32, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    xtlay::View view(c.width, HK_JOGSZAB);
    view.host.icon_answer[1] = 1;
    view.text_rows(c.text, 2);
    std::vector<tagSorKezdet> rows = view.rows_of(2);
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_EQ(rows.back().icons[1], 1);
    // The third paragraph is justified and has 2 pixels to spare, but as a last row its text must
    // stay unspread.
    for (const tagSorKezdet& r : rows) EXPECT_EQ(r.justextra, 0);
  }
}

}  // namespace
