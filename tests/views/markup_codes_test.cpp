// Tests of markup rendering: the paragraph codes (kind, margins, spacing,
// alignment, titles, notes), the character state at a paragraph's start,
// the character fields and what they report, the state made current, and
// nested fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/views/layout_testutil.h"

namespace {

// Feeds short marked-up strings to the markup functions and compares whole results, so a field
// that must do nothing is checked as strictly as one that acts. scan_para turns the codes at a
// paragraph's start into tagScanResults, InitSData makes a tag_CStor from these, SetSData makes
// that the current state and chooses its font, and DoControl then changes the state one field at a
// time. scanres, stor and curfont are shared between tests, so a test that reads them sets them
// first, through init_scanres or start_plain.
struct ScanCase {
  const char* name;
  const char* text;
  int ret;
  tagScanResults want;  // kind, left, right, before, after, level, align, note, indent, ps, pe, ts
};

// Lengths are cut toward zero: @i-36~ is -14.4 pixels and gives -14. Spacing counts ten units a
// pixel, so @a120~ gives 12. The oversized number stops at 2147483647 before the division, which
// leaves 214748364. pictstart and pictend enclose the file name, with pictend at the closing
// tilde, while tablestart is the offset of the table field's @ sign.
TEST(MarkupScanPara, ParagraphCodesTable) {
  // The stand-in screen has 4 pixels a millimetre: 10 tenths of a mm = 4 px.
  const std::vector<ScanCase> cases = {
      {"plain", "just text", 0, {0, 0, 0, 0, 0, 0, 3, 0, 0, -7, -7, -7}},
      {"title level 2", "@A2~Cim", 0, {0, 0, 0, 24, 24, 2, 2, 0, 0, -7, -7, -7}},
      {"space before kept ahead of title", "@b100~@A1~Cim", 0, {0, 0, 0, 10, 24, 1, 2, 0, 0, -7, -7, -7}},
      {"level 0 is no title", "@A0~x", 0, {0, 0, 0, 0, 0, 0, 3, 0, 0, -7, -7, -7}},
      {"alignment after title", "@A1~@M1~Cim", 0, {0, 0, 0, 24, 24, 1, 1, 0, 0, -7, -7, -7}},
      {"note stops reading", "@T~@M1~@l100~x", 1, {0, 0, 0, 0, 0, 0, 3, 1, 0, -7, -7, -7}},
      {"margins and indent", "@l100~@t50~@i-36~x", 0, {0, 40, 20, 0, 0, 0, 3, 0, -14, -7, -7, -7}},
      {"spacing", "@a120~@b60~x", 0, {0, 0, 0, 6, 12, 0, 3, 0, 0, -7, -7, -7}},
      {"picture", "@Pkep.bmp~", 1, {1, 0, 0, 0, 0, 0, 3, 0, 0, 2, 9, -7}},
      {"picture q", "@M1~@q a.bml ~rest", 1, {1, 0, 0, 0, 0, 0, 1, 0, 0, 6, 13, -7}},
      {"table L", "@M1~@L100,0,15~cell@M2~", 1, {2, 0, 0, 0, 0, 0, 1, 0, 0, -7, -7, 4}},
      {"table u", "@u0,3,10~@v1,0,0~a", 1, {3, 0, 0, 0, 0, 0, 3, 0, 0, -7, -7, 0}},
      {"table w", "@b20~@w0,2,0~", 1, {3, 0, 0, 2, 0, 0, 3, 0, 0, -7, -7, 5}},
      {"closing line", "@N%~", 1, {4, 0, 0, 0, 0, 0, 3, 0, 0, -7, -7, -7}},
      {"other N skipped", "@Nx~@M2~t", 0, {0, 0, 0, 0, 0, 0, 2, 0, 0, -7, -7, -7}},
      {"nested field ends the number", "@A1@G2~~x", 0, {0, 0, 0, 24, 24, 1, 2, 0, 0, -7, -7, -7}},
      {"no tilde: plain text", "@M2 no field", 0, {0, 0, 0, 0, 0, 0, 3, 0, 0, -7, -7, -7}},
      {"footnote skipped whole", "@Bsee @M1~~@M2~", 0, {0, 0, 0, 0, 0, 0, 2, 0, 0, -7, -7, -7}},
      {"codes after the kind unread", "@L1,0,0~@M1~", 1, {2, 0, 0, 0, 0, 0, 3, 0, 0, -7, -7, 0}},
      {"huge number clamps", "@a99999999999999~", 0, {0, 0, 0, 0, 214748364, 0, 3, 0, 0, -7, -7, -7}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed although the loop never names it: the unit conversions take no view argument and work
    // from the screen size of the view set up here.
    xtlay::View view;
    // These three are set before init_scanres, which leaves them alone. A -7 in the result
    // therefore shows that scan_para did not write the offset.
    scanres.pictstart = scanres.pictend = scanres.tablestart = -7;
    init_scanres(&scanres);
    std::string t = c.text;
    int r = scan_para(&scanres, &t[0]);
    // Only zero or non-zero counts. The non-zero rows are the notes, pictures, tables and closing
    // lines, where scanning stops and later codes stay unread.
    EXPECT_EQ(r != 0, c.ret != 0);
    // Walks the structure as a row of twelve ints beginning at kind. The names below and the
    // values in the table must follow the order of its members, so a member added or moved there
    // means changing both.
    const int* got = &scanres.kind;
    const int* want = &c.want.kind;
    const char* names[] = {"kind", "left", "right", "before", "after", "level",
                           "align", "note", "indent", "pictstart", "pictend", "tablestart"};
    for (int i = 0; i < 12; i++) EXPECT_EQ(got[i], want[i]) << names[i];
  }
}

// A caller that needs fresh offsets has to set them itself, since init_scanres resets only the
// other results; the default alignment is 3.
TEST(MarkupScanPara, InitKeepsPictureAndTableOffsets) {
  tagScanResults sr;
  sr.pictstart = 5;
  sr.pictend = 9;
  sr.tablestart = 11;
  sr.note = 1;
  sr.align = 0;
  init_scanres(&sr);
  EXPECT_EQ(sr.pictstart, 5);
  EXPECT_EQ(sr.pictend, 9);
  EXPECT_EQ(sr.tablestart, 11);
  EXPECT_EQ(sr.note, 0);
  EXPECT_EQ(sr.align, 3);
}

// A level 1 title is bold (flags 4) at size 14, but level 2 looks like plain text. The last row
// shows that a note wins over a title: flags 2, size 9 and Times in place of the window's
// Helvetica.
TEST(MarkupState, ParagraphStartStateTable) {
  struct Case {
    int kind, level, note;
    int flags, size;
    const char* font;
  } cases[] = {
      {0, 0, 0, 0, 12, "Helvetica"}, {0, 1, 0, 4, 14, "Helvetica"}, {0, 2, 0, 0, 12, "Helvetica"},
      {2, 0, 0, 0, 10, "Helvetica"}, {3, 0, 0, 0, 10, "Helvetica"}, {1, 0, 0, 0, 9, "Helvetica"},
      {4, 0, 0, 0, 9, "Helvetica"},  {0, 1, 1, 2, 9, "Times"},
  };
  xtlay::View view;
  std::strcpy(view.v.fontname, "Helvetica");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.level << "/" << c.note);
    tagScanResults sr;
    init_scanres(&sr);
    sr.kind = c.kind;
    sr.level = c.level;
    sr.note = c.note;
    tag_CStor st;
    // Filled with a non-zero pattern so that a member InitSData forgets to write cannot pass as 0.
    std::memset(&st, 0x55, sizeof st);
    InitSData(&st, &view.v, &sr);
    EXPECT_EQ(st.flags, c.flags);
    EXPECT_EQ(st.size, c.size);
    EXPECT_STREQ(st.font, c.font);
    EXPECT_EQ(st.shift, 0);
    EXPECT_EQ(st.link, 0);
    EXPECT_EQ(st.colour, 0);
    EXPECT_EQ(st.hit, 0);
  }
}

// Starts a size-12 Times paragraph state (ascent 9, descent 3).
void start_plain(xtlay::View& view, int note = 0) {
  // Must come before the note is stored, because init_scanres clears it.
  init_scanres(&scanres);
  scanres.note = note;
  tag_CStor st;
  InitSData(&st, &view.v, &scanres);
  // The 1 makes SetSData choose the font even when the state looks unchanged, so nothing from an
  // earlier test or table row remains in use.
  SetSData(&st, 1);
}

// The members from flags to font are the state expected in stor; those from changed to cpfont are
// what DoControl reports. A codepoint of -1 with an empty cpfont means that the field gave no
// character.
struct FieldCase {
  const char* name;
  const char* text;      // the field first, then what follows it
  int note;
  int flags, size, shift, link, colour;
  const char* font;
  char changed, footmark, linebreak, gap;
  int codepoint;
  const char* cpfont;
  const char* rest;      // the text after the field
};

// Fields inside a skipped field have no effect: the @G4~ within @k1,@G4~2~ leaves flags at 0.
// Shifts are in pixels with up as positive, so @J1~ gives -3. changed stays 0 for @C~ although
// link becomes 1, and for @J7~ because the shift was 0 already.
TEST(MarkupDoControl, CharacterFieldsTable) {
  const std::vector<FieldCase> cases = {
      {"bold", "@G4~x", 0, 4, 12, 0, 0, 0, "times", 1, 0, 0, 0, -1, "", "x"},
      {"bold ignored in a note", "@G4~x", 1, 2, 9, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"family", "@fCourier New~x", 0, 0, 12, 0, 0, 0, "courier new", 1, 0, 0, 0, -1, "", "x"},
      {"family ignored in a note", "@fCourier~x", 1, 2, 9, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"lowered", "@J1~x", 0, 0, 12, -3, 0, 0, "times", 1, 0, 0, 0, -1, "", "x"},
      {"raised", "@J2~x", 0, 0, 12, 4, 0, 0, "times", 1, 0, 0, 0, -1, "", "x"},
      {"other J back to the baseline", "@J7~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"shift -50", "@#J-50~x", 0, 0, 12, -5, 0, 0, "times", 1, 0, 0, 0, -1, "", "x"},
      {"shift 200 ignored", "@#J200~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"link on", "@C~x", 0, 0, 12, 0, 1, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"colour off", "@h1,2~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"footnote mark", "@Bnote @G2~ text~x", 0, 0, 12, 0, 0, 0, "times", 0, 1, 0, 0, -1, "", "x"},
      {"line break", "@F~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 1, 0, -1, "", "x"},
      {"F with argument", "@F1~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"gap", "@W~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 1, -1, "", "x"},
      {"code point", "@#Y8222~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, 8222, "", "x"},
      {"symbol", "@YSymbol,97~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, 97, "Symbol", "x"},
      {"Y without comma", "@YSymbol~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"print size skipped", "@#H150~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"unknown skipped whole", "@k1,@G4~2~x", 0, 0, 12, 0, 0, 0, "times", 0, 0, 0, 0, -1, "", "x"},
      {"unclosed nested runs to the end", "@Ba @G2~", 0, 0, 12, 0, 0, 0, "times", 0, 1, 0, 0, -1, "", ""},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    xtlay::View view;
    view.set(c.text);
    scanres.note = c.note;
    // The state starts afresh for every row; otherwise the bold of the first row would carry over
    // into the next ones.
    start_plain(view, c.note);
    // Each output starts with a value no row expects, so DoControl has to write all of them,
    // including the zeros, the -1 and the empty font name.
    char changed = 9, footmark = 9, linebreak = 9, gap = 9, font[40];
    int cp = -9;
    std::strcpy(font, "junk");
    char* rest = DoControl(const_cast<char*>(view.text.c_str()), &changed, &footmark, &linebreak,
                           &gap, &cp, font);
    EXPECT_EQ(stor.flags, c.flags);
    EXPECT_EQ(stor.size, c.size);
    EXPECT_EQ(stor.shift, c.shift);
    EXPECT_EQ(stor.link, c.link);
    EXPECT_EQ(stor.colour, c.colour);
    EXPECT_STREQ(stor.font, c.font);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(footmark, c.footmark);
    EXPECT_EQ(linebreak, c.linebreak);
    EXPECT_EQ(gap, c.gap);
    EXPECT_EQ(cp, c.codepoint);
    EXPECT_STREQ(font, c.cpfont);
    EXPECT_STREQ(rest, c.rest);
  }
}

TEST(MarkupDoControl, ColourFollowsTheAttributeByteAtTheField) {
  xtlay::View view;
  std::string text = "ab@g~cd@g~ef";
  std::string attrs(text.size() + 1, '\0');
  // Offset 2 is the @ of the first field. The second field, at offset 7, has a zero attribute
  // byte, so the same code @g~ turns the colour on and then off again.
  attrs[2] = ATTR_COLOUR;
  view.set(text, attrs);
  start_plain(view);
  // Null is allowed for every output, for a caller that only wants the state changed and the
  // position after the field.
  char* p = DoControl(&view.text[2], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(stor.colour, 1);
  EXPECT_STREQ(p, "cd@g~ef");
  DoControl(&view.text[7], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(stor.colour, 0);
}

// Names that merely contain Times are replaced by the window's family, but plain Times is kept.
// Notes depend on this, since InitSData gives them Times whatever the window uses.
TEST(MarkupSetSData, TimesFamiliesBecomeTheWindowsAndFontsAreChosenOnlyOnChange) {
  xtlay::View view;
  std::strcpy(view.v.fontname, "helvetica");
  start_plain(view);
  struct Case {
    const char* family;
    const char* want;
  } cases[] = {{"DalmiTimes Bold", "helvetica"}, {"Times New Roman", "helvetica"},
               {"Courier", "courier"}, {"Times", "times"}};
  for (const Case& c : cases) {
    tag_CStor st = stor;
    std::strcpy(st.font, c.family);
    SetSData(&st, 0);
    EXPECT_STREQ(stor.font, c.want) << c.family;
    EXPECT_STREQ(static_cast<const FixedFont*>(curfont)->family, c.want);
  }
  // Read after the loop, so that the font choices made there do not count.
  int before = view.metrics.selects();
  tag_CStor same = stor;
  SetSData(&same, 0);
  EXPECT_EQ(view.metrics.selects(), before);
  SetSData(&same, 1);
  EXPECT_EQ(view.metrics.selects(), before + 1);
}

TEST(MarkupSetSData, LinkAndColourReachTheGraphicsValues) {
  struct GcHost : xtlay::FakeHost {
    std::vector<std::pair<int, int>> gcs;
    void gc(int link, int colour) override { gcs.push_back({link, colour}); }
  };
  xtlay::View view;
  GcHost host;
  view.v.host = &host;
  start_plain(view);
  // Drops what start_plain caused, because its forced SetSData may load graphics values as well.
  host.gcs.clear();
  tag_CStor st = stor;
  st.link = 1;
  SetSData(&st, 0);
  SetSData(&st, 0);  // unchanged: no reload
  st.colour = 1;
  SetSData(&st, 0);
  st.link = st.colour = 0;
  SetSData(&st, 0);
  // Four calls but three entries: the repeated state adds none, and switching link and colour off
  // together adds a single one.
  std::vector<std::pair<int, int>> want = {{1, 0}, {1, 1}, {0, 0}};
  EXPECT_EQ(host.gcs, want);
}

// Every @ opens a level and every tilde closes one; the rest begins after the tilde that closes
// the first @. In @Ba @Cb~ the only tilde closes the inner field, so the end of the text is
// returned.
TEST(MarkupFields, EndOfNestedFields) {
  struct Case {
    const char* text;
    const char* rest;
  } cases[] = {
      {"@G1~abc", "abc"},           {"@Ba @Cb~ @Dc~ d~e", "e"}, {"@Ba @Cb~", ""},
      {"@~x", "x"},                  {"@B@B@B~~~z", "z"},
  };
  for (const Case& c : cases) {
    std::string t = c.text;
    EXPECT_STREQ(EndEmbeddedControls(&t[0]), c.rest) << c.text;
  }
}

TEST(MarkupFields, CharacterClassesAndCodePoints) {
  EXPECT_TRUE(IsControl('@'));
  // The closing zero counts as a control character, so a search for the end of plain text also
  // stops at the end of the string.
  EXPECT_TRUE(IsControl(0));
  EXPECT_FALSE(IsControl('a'));
  EXPECT_TRUE(IsDelimiter(' '));
  EXPECT_FALSE(IsDelimiter('@'));
  EXPECT_TRUE(IsBreak('@'));
  EXPECT_TRUE(IsBreak(' '));
  EXPECT_TRUE(IsControlString("@G1~"));
  EXPECT_TRUE(IsControlString("@ then later ~"));
  EXPECT_FALSE(IsControlString("@G1"));
  EXPECT_FALSE(IsControlString("G1~"));
  EXPECT_EQ(codepoint_char(65), 'A');
  // The cast matters where char is signed: the byte 0xF5 is then -11 and would not equal the int
  // 245.
  EXPECT_EQ(codepoint_char(0xF5), static_cast<char>(0xF5));
  EXPECT_EQ(codepoint_char(8221), '"');
  EXPECT_EQ(codepoint_char(8222), '"');
  EXPECT_EQ(codepoint_char(8364), '_');
}

TEST(MarkupUnits, Conversions) {
  xtlay::View view;
  view.v.screenpx = 1024;
  view.v.screenmm = 270;
  // 102400 / 2700 is 37.9 and is cut to 37; the negative length below, -13.65, is cut toward zero
  // to -13.
  EXPECT_EQ(tmm_to_pixel(100), 37);  // 100 x 1024 / 2700
  EXPECT_EQ(tmm_to_pixel(-36), -13);
  EXPECT_EQ(tp_to_pixel(245), 24);
  EXPECT_EQ(twips_to_pixel(1000), 50);
  EXPECT_EQ(p_to_pixel(7), 7);
}

}  // namespace
