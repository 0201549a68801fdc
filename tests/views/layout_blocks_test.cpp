// Tests of the layout of pictures, tables in both forms and closing lines
// with the fixed-width stand-in font (size 10 in tables: 5 pixels a
// character, ascent 8, descent 2): picture files and the placeholder,
// centring and cutting, cell widths, gaps, columns, alignments, borders,
// malformed table codes and narrow windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/views/layout_testutil.h"

namespace {

// One picture paragraph with what the fake host offers (files and bitmaps) and what must come out:
// the files touched, the stored row and the drawing.
struct PictCase {
  const char* name;
  const char* text;
  int width;
  int show;
  std::vector<std::pair<std::string, std::string>> files;   // name -> unpacked path
  // Path and size of the bitmaps the fake loader knows; a path not listed here fails to load.
  std::vector<std::pair<std::string, std::pair<int, int>>> bitmaps;
  const char* loaded;      // path handed to the loader
  const char* unlinked;    // "" none
  // Expected row: clipwidth is the picture's width after cutting to the area, and height is at
  // least 10 even where the drawn picture is lower.
  int x, clipwidth, height;
  const char* drawn;       // picture call, "" none
};

// Lays out one picture per case and checks the file handling, the ring row and the drawing call
// together.
TEST(LayoutPicture, PicturesTable) {
  // A picture is centred in the area: 100 wide in 300 starts at (300 - 100) / 2 = 100, and the
  // placeholder of 32 at 134. A width of 500 is cut to 300 and starts at 0. With a left margin
  // code of 1000, which is 400 pixels, no width remains, so the row keeps its 10 pixels of height
  // and nothing is drawn.
  const std::vector<PictCase> cases = {
      {"centred", "@Pkep.bmp~", 300, 1, {{"kep.bmp", "/w/KEP1.BMP"}}, {{"/w/KEP1.BMP", {100, 50}}},
       "/w/KEP1.BMP", "/w/KEP1.BMP", 100, 100, 50, "100,0,100,50"},
      {"wider than the area is cut", "@Pkep.bmp~", 300, 1, {{"kep.bmp", "/w/a.bmp"}},
       {{"/w/a.bmp", {500, 30}}}, "/w/a.bmp", "/w/a.bmp", 0, 300, 30, "0,0,300,30"},
      {"low picture is 10 high", "@q kep.bmp ~", 300, 1, {{"kep.bmp", "/w/a.bmp"}},
       {{"/w/a.bmp", {20, 4}}}, "/w/a.bmp", "/w/a.bmp", 140, 20, 10, "140,0,20,4"},
      {"WMF shows the placeholder", "@Pabra.WMF~", 300, 1, {{"abra.WMF", "/w/abra.WMF"}},
       {{"/res/nincskep.bmp", {32, 16}}}, "/res/nincskep.bmp", "", 134, 32, 16, "134,0,32,16"},
      {"unpacked wmf is deleted", "@Pabra.pic~", 300, 1, {{"abra.pic", "/w/abra.wmf"}},
       {{"/res/nincskep.bmp", {32, 16}}}, "/res/nincskep.bmp", "/w/abra.wmf", 134, 32, 16,
       "134,0,32,16"},
      {"pictures switched off", "@Pkep.bmp~", 300, 0, {{"kep.bmp", "/w/a.bmp"}},
       {{"/res/nincskep.bmp", {32, 16}}}, "/res/nincskep.bmp", "", 134, 32, 16, "134,0,32,16"},
      {"not found", "@Pnincs.bmp~", 300, 1, {}, {{"/res/nincskep.bmp", {32, 16}}},
       "/res/nincskep.bmp", "", 134, 32, 16, "134,0,32,16"},
      {"unloadable: empty row of 10", "@Pkep.bmp~", 300, 1, {{"kep.bmp", "/w/a.bmp"}}, {},
       "/w/a.bmp", "/w/a.bmp", 150, 0, 10, ""},
      {"back-slashes become slashes, case kept", "@Pkep.bmp~", 300, 1,
       {{"kep.bmp", "C:\\Tmp\\KEP.bmp"}}, {{"C:/Tmp/KEP.bmp", {10, 10}}}, "C:/Tmp/KEP.bmp",
       "C:/Tmp/KEP.bmp", 145, 10, 10, "145,0,10,10"},
      {"margins leave no room", "@l1000~@Pkep.bmp~", 300, 1, {{"kep.bmp", "/w/a.bmp"}},
       {{"/w/a.bmp", {10, 10}}}, "/w/a.bmp", "/w/a.bmp", 400, 0, 10, ""},
  };
  for (const PictCase& c : cases) {
    SCOPED_TRACE(c.name);
    xtlay::View view(c.width, HK_JOGSZAB);
    view.v.showpictures = c.show;
    // The fake's files and bitmaps have to be in place before process_pict, which asks for them.
    for (auto& f : c.files) view.host.pictures[f.first] = f.second;
    for (auto& b : c.bitmaps) view.host.bitmaps[b.first] = b.second;
    view.set(c.text);
    // process_pict works from the global scan result that set() filled, so another kind would make
    // the checks below meaningless.
    ASSERT_EQ(scanres.kind, PARA_PICT);
    view.fresh_ring();
    int h = process_pict(3, 1, 0, 1, 0);
    EXPECT_EQ(h, c.height);
    // One load per picture, also on failure: the unloadable case tries its own file and does not
    // go on to the placeholder.
    ASSERT_EQ(view.host.loaded.size(), 1u);
    EXPECT_EQ(view.host.loaded[0], c.loaded);
    // The unpacked file is deleted after use, also when it could not be loaded or was replaced by
    // the placeholder for its wmf ending. The placeholder itself must never be in this list.
    if (c.unlinked[0]) {
      ASSERT_EQ(view.host.unlinked.size(), 1u);
      EXPECT_EQ(view.host.unlinked[0], c.unlinked);
    } else {
      EXPECT_TRUE(view.host.unlinked.empty());
    }
    const tagSorKezdet& r = view.ring[0];
    EXPECT_EQ(r.kind, PARA_PICT);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.clipwidth, c.clipwidth);
    EXPECT_EQ(r.height, c.height);
    // The row points at the picture name inside the text, as the scan found it.
    EXPECT_EQ(r.textstart, scanres.pictstart);
    EXPECT_EQ(r.textend, scanres.pictend);
    std::vector<std::string> pics = view.host.calls("picture");
    if (c.drawn[0]) {
      ASSERT_EQ(pics.size(), 1u);
      EXPECT_EQ(pics[0], c.drawn);
    } else {
      EXPECT_TRUE(pics.empty());
    }
  }
}

// Checks what else shares a picture's row: the change mark and the document icons, with the
// drawing order.
TEST(LayoutPicture, MarkAndDocumentIcons) {
  xtlay::View view(300, HK_JOGSZAB);
  view.v.markheight = 60;
  view.host.modified_answer = 1;
  view.host.icon_answer[1] = 1;   // not a document icon: not on pictures
  view.host.icon_answer[3] = 1;
  view.host.pictures["k.bmp"] = "/w/k.bmp";
  view.host.bitmaps["/w/k.bmp"] = {100, 50};
  view.set("@Pk.bmp~");
  view.fresh_ring();
  // The picture is 50 high, so the mark height of 60 decides the row's height.
  EXPECT_EQ(process_pict(0, 1, 5, 1, 0), 60);
  const tagSorKezdet& r = view.ring[0];
  EXPECT_EQ(r.modified, 1);
  // The icons start at the picture's right edge: 100 + 100.
  EXPECT_EQ(r.iconx, 200);
  EXPECT_EQ(r.icons[3], 1);
  EXPECT_EQ(r.icons[1], 0);
  // The background fill has to come first, or it would wipe out the mark, the picture and the
  // icon.
  std::vector<std::string> want = {"fill 0,5,300,60", "mark 0,5", "picture 100,5,100,50",
                                   "icon 3,200,5"};
  EXPECT_EQ(view.host.log, want);
}

// Lays out a table paragraph; returns the stored row.
tagSorKezdet table(xtlay::View& view, const std::string& text, int draw = 1) {
  // set() scans the text and leaves the table form in scanres.kind, which is passed on below. The
  // layout also fills the global column arrays, so a caller must read those before it lays out
  // another table.
  view.set(text);
  view.fresh_ring();
  // The return value is 0 for a table; its height is in the stored row. EXPECT is used because
  // ASSERT cannot stand in a function that returns a value.
  EXPECT_EQ(process_table(scanres.kind, 1, draw, 0, 1, 0), 0);
  return view.ring[0];
}

// In this form a width of 500 is 50 pixels at zoom 100, plus 3 that do not scale, so a column is
// 53 wide and at zoom 200 it is 103. The text area starts 2 pixels inside the column:
// right-aligned "ab", 10 wide, starts at 2 + 50 - 10 = 42, and centred at 2 + 20 = 22. Cells
// beyond the column count in the @u code are dropped.
TEST(LayoutTable, UFormColumnsGapAndCount) {
  struct Case {
    const char* name;
    const char* text;
    int width, zoom;
    std::vector<int> edges;     // left and right edge per column
    int cols, gap, align;
    std::vector<std::string> rows;  // where cell texts are drawn
  } cases[] = {
      {"three of five cells", "@u0,3,100~@M1~@v500,0,3333~a@m-500,0,0~b@m500,0,0~c@m500,0,0~d@m500,0,0~e",
       400, 100, {0, 53, 63, 116, 126, 179}, 3, 10, 1, {"2,9", "65,9", "128,9"}},
      {"zoom scales widths and gap", "@u0,2,100~@v500,0,0~a@m500,0,0~b", 400, 200,
       {0, 103, 123, 226}, 2, 20, 3, {"2,16", "125,16"}},
      {"right-aligned cells", "@u0,2,0~@M0~@v500,0,0~ab@m500,0,0~c", 400, 100, {0, 53, 53, 106}, 2,
       0, 0, {"42,9", "100,9"}},
      {"centred cells", "@u0,1,0~@M2~@v500,0,0~ab", 400, 100, {0, 53}, 1, 0, 2, {"22,9"}},
      {"narrow window stops at a column starting beyond it", "@u0,9,0~@v1000,0,0~a@m1000,0,0~b@m1000,0,0~c",
       150, 100, {0, 103, 103, 206}, 9, 0, 3, {"2,9", "105,9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xtlay::View view(c.width, HK_JOGSZAB);
    // Zoom has to be set before the layout, which scales the widths and the gap by it.
    view.v.zoom = c.zoom;
    tagSorKezdet r = table(view, c.text);
    EXPECT_EQ(r.kind, PARA_TABLE_U);
    EXPECT_EQ(r.tablecols, c.cols);
    EXPECT_EQ(r.colspace, c.gap);
    EXPECT_EQ(r.cellalign, c.align);
    // The row's text starts at the first cell code, after the @u code and the alignment code.
    EXPECT_EQ(r.textstart, static_cast<int>(view.text.find("@v")));
    // Two entries per column here, left and right, so a gap of 10 shows as 53 followed by 63.
    for (size_t i = 0; i < c.edges.size(); i++) EXPECT_EQ(oszlopok[i], c.edges[i]) << i;
    EXPECT_EQ(view.host.calls("row"), c.rows);
  }
}

// Here oszlopok has one left edge per column: 0, then 0 + 53, then 53 + 103 = 156. The alignment
// numbers differ from those of the @M code: 2 puts "de" on the right, at 53 + 2 + 100 - 10 = 145,
// and 3 centres "ab", at 156 + 2 + 20 = 178.
TEST(LayoutTable, LFormWidthsAlignmentsAndBorders) {
  xtlay::View view(400, HK_JOGSZAB);
  // 1000 twips are 50 pixels, 2000 are 100.
  tagSorKezdet r = table(view, "@L1000,0,15~abc@L2000,2,0~de@L1000,3,5~ab");
  EXPECT_EQ(r.kind, PARA_TABLE_L);
  // The stored count is the maximum, not the three cells present, because this form names no
  // column count.
  EXPECT_EQ(r.tablecols, TEXT_MAXCOLS);
  EXPECT_EQ(r.textstart, 0);
  EXPECT_EQ(oszlopok[0], 0);
  EXPECT_EQ(oszlopok[1], 53);
  EXPECT_EQ(oszlopok[2], 156);
  EXPECT_EQ(oszlopattr[0], 15);
  std::vector<std::string> rows = {"2,9", "145,9", "178,9"};
  EXPECT_EQ(view.host.calls("row"), rows);
  // Height: one row of 10, so 11, stored as 12; borders from the first
  // cell (all four) and the third (top and bottom).
  EXPECT_EQ(r.height, 12);
  // The order is top, bottom, left, right within a cell. The second cell has border value 0 and
  // adds no line.
  std::vector<std::string> lines = {"0,0,53,0", "0,11,53,11", "0,0,0,11", "53,0,53,11",
                                    "156,0,209,0", "156,11,209,11"};
  EXPECT_EQ(view.host.calls("line"), lines);
}

// The tallest cell sets the height of the table, and shorter cells must be filled down to it so
// that no old pixels stay.
TEST(LayoutTable, CellHeightsAndFills) {
  xtlay::View view(400, HK_JOGSZAB);
  // A cell of 10 pixels holds one word a row: three rows of 10.
  tagSorKezdet r = table(view, "@L200,0,0~aa bb cc@L1000,0,0~x");
  EXPECT_EQ(oszlopheight[0], 30);
  EXPECT_EQ(oszlopheight[1], 10);
  // 30 for the three rows plus 2.
  EXPECT_EQ(r.height, 32);
  std::vector<std::string> fills = view.host.calls("fill");
  // Below the short cell the rest of the height is filled.
  ASSERT_FALSE(fills.empty());
  // The second column starts at 10 + 3 = 13. Its one row ends at 1 + 10 = 11, and 30 - 10 = 20
  // pixels remain to be cleared.
  EXPECT_EQ(fills.back(), "13,11,53,20");
}

// A table code that lacks arguments, cells or its closing sign must still leave a row in the ring,
// so that the paragraph has a place there.
TEST(LayoutTable, MalformedCodesGiveAnEmptyRowOf10) {
  const char* cases[] = {"@u0~@v100,0,0~a", "@u0,3~@v100,0,0~a", "@u0,3,0~", "@u0,3,0~no cells",
                         "@u0,3,0"};
  for (const char* t : cases) {
    xtlay::View view(400, HK_JOGSZAB);
    view.set(t);
    // The kind and the start are forced, so the table code is parsed by process_table whatever the
    // scan made of the damaged text.
    scanres.kind = PARA_TABLE_U;
    scanres.tablestart = 0;
    view.fresh_ring();
    EXPECT_EQ(process_table(PARA_TABLE_U, 1, 1, 0, 1, 0), 0);
    EXPECT_EQ(view.ring[0].height, 10) << t;
    EXPECT_TRUE(view.host.calls("row").empty()) << t;
  }
}

// The number of lines drawn shows how the border field was read: 3000 gives one line and 0303 two.
// One bad character, nine digits or a missing field drops the borders but not the cell.
TEST(LayoutTable, BordersNotWhollyHexadecimalAreNone) {
  struct Case {
    const char* text;
    size_t lines;
  } cases[] = {{"@u0,1,0~@v100,0,3000~a", 1}, {"@u0,1,0~@v100,0,zz~a", 0},
               {"@u0,1,0~@v100,0,123456789~a", 0}, {"@u0,1,0~@v100,0,0303~a", 2},
               {"@u0,1,0~@v100,0~a", 0}};
  for (const Case& c : cases) {
    xtlay::View view(400, HK_JOGSZAB);
    table(view, c.text);
    EXPECT_EQ(view.host.calls("line").size(), c.lines) << c.text;
  }
}

// Codes ahead of the first cell belong to the state stored with the row. The mark and the icons
// can each raise the height, with one pixel added: 25 gives 26, and the icon height of 20 gives
// 21.
TEST(LayoutTable, StateBeforeTheTableAndMarkIconsHeight) {
  xtlay::View view(400, HK_JOGSZAB);
  view.v.markheight = 25;
  view.host.modified_answer = 1;
  view.host.icon_answer[4] = 1;
  tagSorKezdet r = table(view, "@G4~@M1~@L1000,0,0~a");
  EXPECT_EQ(r.stateflags, 4);
  EXPECT_EQ(r.statesize, 10);
  EXPECT_EQ(r.height, 26);
  EXPECT_EQ(r.iconx, -1);  // not paragraph 0: no document icons
  xtlay::View first(400, HK_JOGSZAB);
  first.host.icon_answer[4] = 1;
  first.set("@L1000,0,0~a");
  first.fresh_ring();
  // Paragraph 0 with drawing off: the icon place and the height come from the layout alone. The
  // icons start at 53, the right edge of the single column.
  process_table(scanres.kind, 0, 0, 0, 1, 0);
  EXPECT_EQ(first.ring[0].iconx, 53);
  EXPECT_EQ(first.ring[0].height, 21);
}

// The line is 50 long and centred between the margins. With 40 on the left and 24 on the right of
// 200, 136 remain, so it starts at 40 + (136 - 50) / 2 = 83. A narrower area shortens it to 30,
// and margins wider than the window give height 0 and no line.
TEST(LayoutClosingLine, Table) {
  struct Case {
    const char* text;
    int width;
    int ret, height, x, len;
    size_t lines;
  } cases[] = {
      {"@N%~", 200, 40, 40, 75, 50, 1},
      {"@N%~", 30, 40, 40, 0, 30, 1},
      {"@l100~@t60~@N%~", 200, 40, 40, 83, 50, 1},
      {"@l400~@t200~@N%~", 200, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    xtlay::View view(c.width, HK_JOGSZAB);
    view.set(c.text);
    ASSERT_EQ(scanres.kind, PARA_ZARO);
    view.fresh_ring();
    EXPECT_EQ(process_zaro(2, 1, 0, 1, 0), c.ret);
    EXPECT_EQ(view.ring[0].height, c.height);
    EXPECT_EQ(view.ring[0].x, c.x);
    EXPECT_EQ(view.ring[0].clipwidth, c.len);
    EXPECT_EQ(view.host.calls("line").size(), c.lines);
    if (c.lines) {
      // The line runs at y 20, the middle of the 40 pixels of the row.
      EXPECT_EQ(view.host.calls("line")[0], std::to_string(c.x) + ",20," + std::to_string(c.x + c.len) + ",20");
    }
  }
}

}  // namespace

namespace {

// Damaged or hostile markup from a database: every kind lays out, ends, and
// keeps its rows inside the ring and the text.
TEST(LayoutDamagedMarkup, EveryKindEndsWithinTheText) {
  // 301 cell codes in a row, to run past the column arrays if their limit were not kept.
  std::string many_cells = "@L100,0,15~";
  for (int i = 0; i < 300; i++) many_cells += "x@L100,0,15~";
  // Nested marks of which just one is closed.
  std::string deep = "@B";
  for (int i = 0; i < 200; i++) deep += "@B";
  deep += "x~";
  // Covers codes without end or argument, numbers too large for an int, negative sizes, very long
  // texts without and with blanks, and bytes above 127, which are negative where char is signed.
  const std::string cases[] = {
      "@", "~", "@~", "@@@@~", "@A", "@A99999999999999999999~x", "@M-7~abc def", "@i-100000~abc",
      "@l99999999~@t99999999~abc", "@Bunclosed @G4~", "@F~@F~@F~", "@W~@W~@W~@W~@W~@W~@W~@W~",
      "@#J-120~@J1~@J2~x", "@Y~", "@Y,~", "@#Y-5~", "@#Y99999999999~", "@P~", "@q@G1~~",
      "@Pa@b~", "@L~", "@L,,~", "@L-2147483648,9,-1~a", "@u~", "@u,,~", "@u0,-5,-100~@v1~a",
      "@u0,3,5~@M~@vX,Y,Z~a", "@w0,200000,0~@v100,0,FFFFFFFF~a@m100,0,0~b", many_cells, deep,
      "@N%", "@N%~@N%~", "@T~@T~@T~", std::string(3000, 'a'), std::string(3000, ' '),
      "\xF1\xF1@G4~\xFF\x80 x"};
  for (const std::string& t : cases) {
    SCOPED_TRACE(t.substr(0, 60));
    // Width 0 leaves no area, and at 7 less than one character of 6 pixels fits beside the strip
    // of 5.
    for (int width : {0, 7, 300}) {
      xtlay::View view(width, HK_JOGSZAB);
      view.v.stripwidth = 5;
      view.host.modified_answer = 1;
      view.host.icon_answer[1] = 1;
      view.host.icon_answer[3] = 1;
      view.host.pictures["a"] = "/w/a";
      // Far larger than the widths used, so that the picture has to be cut.
      view.host.bitmaps["/w/a"] = {5000, 5000};
      view.set(t);
      view.fresh_ring();
      int rows = 0;
      // Dispatches on what the scan made of the text, not on what the case seems to be; both table
      // forms go to the default.
      switch (scanres.kind) {
        case PARA_TEXT: process_text(0, 1, 0, 400, 1, 1, 0, &rows); break;
        case PARA_PICT: process_pict(0, 1, 0, 1, 0); break;
        case PARA_ZARO: process_zaro(0, 1, 0, 1, 0); break;
        default: process_table(scanres.kind, 0, 1, 0, 1, 0); break;
      }
      // Must hold before the loop below may index the ring.
      ASSERT_GE(view.v.rowtail, 0);
      ASSERT_LT(view.v.rowtail, TEXT_RINGSIZE);
      for (int i = 0; i <= view.v.rowtail; i++) {
        // Only the upper bound is checked, so a negative offset passes, as on a row without text.
        EXPECT_LE(view.ring[i].textstart, static_cast<int>(t.size()));
        EXPECT_LE(view.ring[i].textend, static_cast<int>(t.size()));
        EXPECT_GE(view.ring[i].height, 0);
      }
    }
  }
}

}  // namespace
