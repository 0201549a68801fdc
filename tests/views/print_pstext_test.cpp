// The PostScript encoder of printing without a display or an engine: string
// escapes and limits, the text arrays with their control procedures, the
// paragraph codes in printer units, table rows, BMP pictures and the
// document header. Relies on views/pstext.h and views/print.h.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixture/fixture.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "toolkit/options.h"
#include "views/print.h"
#include "views/pstext.h"

namespace {

// Runs psconv_str into a fresh string. The default limit of 300 is far above the length of the
// escape cases, so those test the escapes alone; the two cut cases pass a small limit of their
// own.
std::string str(const char* text, int limit = 300) {
  std::string out;
  psconv_str(&out, text, limit);
  return out;
}

// An escape counts with its full four characters against the limit. With limit 6, "(ab" has three
// characters and \341 would bring it to seven, so the letter is left out whole and the closing
// parenthesis follows.
TEST(PrintPsString, EscapesAndLimits) {
  struct Case {
    const char* what;
    const char* text;
    int limit;
    const char* want;
  } cases[] = {
      {"plain", "abc", 300, "(abc)"},
      {"parentheses and backslash", "a(b)c\\", 300, "(a\\050b\\051c\\134)"},
      {"the other delimiters", "<>[]{}/%", 300, "(\\074\\076\\133\\135\\173\\175\\057\\045)"},
      {"ISO-8859-2 letters as octal", "\xe1\xf5\xfb", 300, "(\\341\\365\\373)"},
      {"control bytes", "a\tb\n", 300, "(a\\011b\\012)"},
      {"empty", "", 300, "()"},
      // "(" and three characters make four: the fourth would reach the limit.
      {"cut before the limit", "abcdef", 5, "(abc)"},
      {"an escape that does not fit is dropped whole", "ab\xe1", 6, "(ab)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.want, str(c.text, c.limit));
  }
}

// Builds the state of an ordinary paragraph. The settings are filled in first and ps_reset_state()
// comes last; font percent, footnote switch and note flag have to survive that reset, since the
// cases below depend on them.
PsTextState plain(int fontpercent = 100, int footnotes = 1) {
  PsTextState st;
  st.fontpercent = fontpercent;
  st.footnotes = footnotes;
  st.note = 0;
  ps_reset_state(&st);
  return st;
}

// Takes the state by value, so what put_PSarray changes in it is lost on return and the caller's
// state stays as it was. A test that wants the state carried over has to call put_PSarray itself.
std::string array(const std::string& text, PsTextState st) {
  std::string out;
  put_PSarray(&out, text.c_str(), PS_PARA_STRMAX, &st);
  return out;
}

TEST(PrintPsArray, WordsGapsAndControlProcedures) {
  // A word gives two elements, its string and a gap procedure, and the number before "array" is
  // the total: two words make 4. The unscaled size is 9, so 80 percent gives 7. Style 4 adds 1 to
  // the font number and style 2 adds 2, while Courier starts from 4 and Helvetica from 8; Courier
  // with style 6 is therefore 4 + 1 + 2, written as g7. Style 1 leaves the font number alone and
  // switches the underline with u1 and u0.
  struct Case {
    const char* what;
    const char* text;
    int fontpercent;
    int footnotes;
    int note;
    const char* want;
  } cases[] = {
      {"words with their gaps", "  alma  korte", 100, 1, 0, "(alma){} (korte){} \n4 array astore\n"},
      {"empty text", "", 100, 1, 0, "(){} \n2 array astore\n"},
      {"plain style at the start writes nothing", "@G0~alma", 100, 1, 0, "(alma){} \n2 array astore\n"},
      {"bold inside a word splits it", "al@G4~ma", 100, 1, 0, "(al){9 g1} (ma){} \n4 array astore\n"},
      {"size and underline", "@H12~@G1~x", 100, 1, 0, "{12 g0} {12 g0 u1 pop} (x){} \n4 array astore\n"},
      {"underline ends", "@G1~a @G0~b", 100, 1, 0,
       "{9 g0 u1 pop} (a){} {9 g0 u0 pop} (b){} \n\n6 array astore\n"},
      {"font percent scales the size", "@G2~x", 80, 1, 0, "{7 g2} (x){} \n3 array astore\n"},
      {"courier bold italic", "@fCourier New~@G6~x", 100, 1, 0, "{9 g4} {9 g7} (x){} \n4 array astore\n"},
      {"helvetica", "@fHelvetica~x", 100, 1, 0, "{9 g8} (x){} \n3 array astore\n"},
      {"print size in tenths", "@#H105~x", 100, 1, 0, "{11 g0} (x){} \n3 array astore\n"},
      {"shift", "@J2~x", 100, 1, 0, "{6 JN} (x){} \n3 array astore\n"},
      {"shift in tenths of a point, out of range ignored", "@#J200~a @#J-50~b", 100, 1, 0,
       "(a){} {-3 JN} (b){} \n5 array astore\n"},
      {"forced line break", "a @F~ b", 100, 1, 0, "(a){} {ST} {} (b){} \n\n6 array astore\n"},
      {"a line break field with an argument is skipped", "a @F1~ b", 100, 1, 0,
       "(a){} (b){} \n4 array astore\n"},
      {"footnote mark when footnotes print", "a@Bnote~", 100, 1, 0, "(a){LJ} (){} \n4 array astore\n"},
      {"no footnote mark otherwise", "a@Bnote~", 100, 0, 0, "(a)(){} \n3 array astore\n"},
      {"changed-paragraph mark", "@%m~a", 100, 1, 0, "{Pm} (a){} \n3 array astore\n"},
      {"link and colour change nothing", "@C~a@D~ @g~b@h~", 100, 1, 0, "(a)(){} (b)(){} \n\n6 array astore\n"},
      {"a note ignores style, size and family", "@G4~@H20~@fCourier~@#H100~a", 100, 1, 1,
       "(a){} \n2 array astore\n"},
      {"nested field skipped whole", "@G4@X1~~a", 100, 1, 0, "{9 g1} (a){} \n3 array astore\n"},
      {"escapes inside words", "(a)", 100, 1, 0, "(\\050a\\051){} \n2 array astore\n"},
      {"a damaged huge size is bounded", "@H2222222222222~x", 114, 1, 0,
       "{1000000 g0} (x){} \n3 array astore\n"},
      {"a damaged huge print size is bounded", "@#H99999999999999999999~x", 100, 1, 0,
       "{1000000 g0} (x){} \n3 array astore\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PsTextState st = plain(c.fontpercent, c.footnotes);
    // The note flag goes in after plain() has already reset the state once, so the state is reset
    // again to start the array from fresh values with the flag in place.
    st.note = c.note;
    ps_reset_state(&st);
    EXPECT_EQ(c.want, array(c.text, st));
  }
}

TEST(PrintPsArray, LineFeedEverySixElements) {
  // The break falls after the sixth element, here after the third word. An array of exactly six
  // elements therefore ends with two line feeds, one from the count and one before the closing
  // line, as several cases above expect.
  EXPECT_EQ("(a){} (b){} (c){} \n(d){} \n8 array astore\n", array("a b c d", plain()));
}

// Gives n different words with single spaces between them and none at the ends: words(3) is "w0 w1
// w2". Each word makes two elements, so the element count is 2 * n.
std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += (i ? " w" : "w") + std::to_string(i);
  return s;
}

TEST(PrintPsArray, IndexedFormFromTwoHundredCountedElements) {
  // 99 words count 198 elements, 100 words 200.
  std::string direct = array(words(99), plain());
  // No word of the test data contains "dup ", so finding that text can only mean the indexed form
  // was chosen.
  EXPECT_EQ(std::string::npos, direct.find("dup "));
  EXPECT_NE(std::string::npos, direct.find("\n198 array astore\n"));
  EXPECT_EQ(198, ps_count_elements(words(99).c_str()));
  std::string indexed = array(words(100), plain());
  // Position 0 is required, not just a match: the indexed form has to open with the array's size
  // and fill it from index 0, a string at the even index and its gap at the odd one.
  EXPECT_EQ(0u, indexed.find("\n200 array\ndup 0 (w0) put dup 1 {} put dup 2 (w1) put dup 3 {} put \n"));
  // The last of 100 words sits at 198 and its gap at 199, the highest index of a 200 element
  // array.
  EXPECT_NE(std::string::npos, indexed.find("dup 199 {} put \n"));
  // astore takes its elements from the operand stack, where they all have to lie at once; the
  // indexed form stores them one by one with put and has no use for it.
  EXPECT_EQ(std::string::npos, indexed.find("astore"));
  // Fields count 2 (a line break 3) even when they write nothing: slots stay null.
  std::string fields;
  for (int i = 0; i < 66; i++) fields += "@C~@F~";
  // One pair counts 2 + 3 elements, so 66 pairs give 330. This is the size the array must be
  // declared with, though @C~ writes nothing and the line break moves straight to index 0.
  EXPECT_EQ(66 * 5, ps_count_elements(fields.c_str()));
  std::string out = array(fields, plain());
  EXPECT_EQ(0u, out.find("\n330 array\ndup 0 {ST} put dup 1 {} put "));
}

// The style code is written as a procedure just when it changes the state. The second call finds
// style 4 already set and writes the word alone; after the reset the same text writes {9 g1}
// again. A caller that starts a new context has to reset, or the font setting will be absent from
// its array.
TEST(PrintPsArray, StateCarriesAcrossCallsUntilReset) {
  PsTextState st = plain();
  std::string out;
  put_PSarray(&out, "@G4~a", PS_PARA_STRMAX, &st);
  // Cleared so that the comparison covers the second call alone.
  out.clear();
  put_PSarray(&out, "@G4~b", PS_PARA_STRMAX, &st);
  EXPECT_EQ("(b){} \n2 array astore\n", out);
  ps_reset_state(&st);
  out.clear();
  put_PSarray(&out, "@G4~b", PS_PARA_STRMAX, &st);
  EXPECT_EQ("{9 g1} (b){} \n3 array astore\n", out);
}

TEST(PrintPsScan, ParagraphCodesInPrinterUnits) {
  struct Case {
    const char* what;
    const char* text;
    // The three values after indent are pictstart, pictend and tablestart. For "@b10~@Pkep.bmp~"
    // the file name starts at index 7 and its closing ~ is at 14, so the end is exclusive. For a
    // table the start is the index of the @ itself, 4 behind "@G4~".
    tagScanResults want;  // kind left right before after level align note indent
  } cases[] = {
      {"plain text", "alma", {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
      {"margins in tenths of a point", "@l100~@t50~@i35~x", {0, 283, 141, 0, 0, 0, 3, 0, 99, 0, 0, 0}},
      {"spacing as given", "@b120~@a60~x", {0, 0, 0, 120, 60, 0, 3, 0, 0, 0, 0, 0}},
      {"title centres", "@A2~Cim", {0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0}},
      {"alignment 4 is 3", "@M4~x", {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
      {"alignment after the title wins", "@A1~@M1~x", {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
      {"note stops reading", "@T~@M1~x", {0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0, 0}},
      {"picture", "@b10~@Pkep.bmp~", {1, 0, 0, 10, 0, 0, 3, 0, 0, 7, 14, 0}},
      {"table @L", "@G4~@L100,1,0~a", {2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4}},
      {"table @u", "@u0,2,0~@v100,0,0~a", {3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
      {"closing line", "@N%~", {4, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
      {"other @N skipped", "@N1~x", {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No value is set here, so PSscan_para has to fill in each field compared below, also for text
    // without any codes, where the alignment comes out as 3.
    tagScanResults sr;
    PSscan_para(&sr, c.text);
    EXPECT_EQ(c.want.kind, sr.kind);
    EXPECT_EQ(c.want.left, sr.left);
    EXPECT_EQ(c.want.right, sr.right);
    EXPECT_EQ(c.want.before, sr.before);
    EXPECT_EQ(c.want.after, sr.after);
    EXPECT_EQ(c.want.level, sr.level);
    EXPECT_EQ(c.want.align, sr.align);
    EXPECT_EQ(c.want.note, sr.note);
    EXPECT_EQ(c.want.indent, sr.indent);
    // Compared for a picture alone; the zeros in the other rows are fillers and promise nothing
    // about these fields.
    if (c.want.kind == PARA_PICT) {
      EXPECT_EQ(c.want.pictstart, sr.pictstart);
      EXPECT_EQ(c.want.pictend, sr.pictend);
    }
    // The table start is likewise checked for the two table kinds alone.
    if (c.want.kind == PARA_TABLE_L || c.want.kind == PARA_TABLE_U) {
      EXPECT_EQ(c.want.tablestart, sr.tablestart);
    }
  }
  // 100 tenths of a millimetre are 10 mm or 28.35 points. Both conversions drop the fraction: 28
  // points here, 283 tenths of a point on the next line.
  EXPECT_EQ(28, tmm_to_point(100));
  EXPECT_EQ(283, tmm_to_tp(100));
  // Damaged markup sizes are bounded, not overflowed.
  EXPECT_EQ(2147483647, tmm_to_tp(2147483647));
  // The smallest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  EXPECT_EQ(-2147483647 - 1, tmm_to_tp(-2147483647 - 1));
}

TEST(PrintPsTable, RowsOfBothForms) {
  // A cell is written as [left right attributes alignment 0], and its right edge is left + scaled
  // width + 3. For @L2000 that is 0 + 2000/20 + 3 = 103, and the next cell starts there: 103 + 50
  // + 3 = 156. With @u the width is divided by 10 and a gap of 40/10 = 4 comes between cells, so
  // the second starts at 107. Huge widths are held at 1000000 before the division, hence 50003 and
  // 100003.
  struct Case {
    const char* what;
    const char* text;
    int fontpercent;
    // The two forms report trouble differently: an @L row whose first cell is malformed writes
    // nothing and still returns 0, while an @u row that cannot be read returns 1.
    int result;
    const char* want;
  } cases[] = {
      {"@L cells: width w/20, alignment and decimal attributes",
       "@L2000,1,15~alma@L1000,3,2~korte", 100, 0,
       "(alma){} \n2 array astore\n(korte){} \n2 array astore\n"
       "[0 103 85 1 0][103 156 4 2 0] 2 false 2 0 0 ptbl\n"},
      {"@L alignment 2 is right, other values justify", "@L400,2,0~a@L400,9,0~b", 100, 0,
       "(a){} \n2 array astore\n(b){} \n2 array astore\n[0 23 0 0 0][23 46 0 3 0] 2 false 2 0 0 ptbl\n"},
      {"@L codes before the table only change the state", "@G4~@b100~@L400,1,0~a", 100, 0,
       "(a){} \n2 array astore\n[0 23 0 1 0] 1 false 2 0 10 ptbl\n"},
      {"@L first cell malformed writes nothing", "@L400,1~a", 100, 0, ""},
      {"@L a malformed later cell ends the cells", "@L400,1,0~a@L5~b", 100, 0,
       "(a){} \n2 array astore\n[0 23 0 1 0] 1 false 2 0 0 ptbl\n"},
      {"@u: width w/10, gap, row alignment, hexadecimal attributes",
       "@u0,5,40~@M1~@v1000,0,1203~a@m500,0,zz~b", 100, 0,
       "(a){} \n2 array astore\n(b){} \n2 array astore\n"
       " [0 103 201 1 0] [107 160 0 1 0] 2 false 2 0 0 ptbl\n"},
      {"@u font percent scales widths and gap", "@u0,5,200~@v1000,0,0~a", 50, 0,
       "(a){} \n2 array astore\n [0 53 0 3 0] 1 false 2 0 0 ptbl\n"},
      {"@u fewer cells than the limit", "@u0,1,0~@v100,0,0~a@v100,0,0~b", 100, 0,
       "(a){} \n2 array astore\n [0 13 0 3 0] 1 false 2 0 0 ptbl\n"},
      {"@u row code without commas", "@u0~@v100,0,0~a", 100, 1, ""},
      {"@u alignment without ~", "@u0,1,0~@M1", 100, 1, ""},
      {"@u without a cell", "@u0,1,0~abc", 100, 1, ""},
      {"@L a damaged huge width is bounded", "@L99999999999999999999,1,0~a", 100, 0,
       "(a){} \n2 array astore\n[0 50003 0 1 0] 1 false 2 0 0 ptbl\n"},
      {"@u damaged huge widths and gap are bounded",
       "@u0,1,99999999999999999999~@v99999999999999999999,0,0~a", 100, 0,
       "(a){} \n2 array astore\n [0 100003 0 3 0] 1 false 2 0 0 ptbl\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagScanResults sr;
    // The scan has to be of the same text that is printed, as print_table_ps gets its kind and its
    // table start as an index into that text.
    PSscan_para(&sr, c.text);
    PsTextState st = plain(c.fontpercent);
    std::string out;
    EXPECT_EQ(c.result, print_table_ps(&out, c.text, sr, &st));
    EXPECT_EQ(c.want, out);
  }
}

// A BMP with the given header values and pixel rows.
std::string bmp(int bpp, int32_t w, int32_t h, const std::vector<uint32_t>& palette,
                const std::string& pixels, uint32_t compression = 0, uint16_t planes = 1) {
  // BMP numbers are stored low byte first, so both lambdas write the bytes by shifting and give
  // the same file whatever the byte order of the machine.
  auto u16 = [](std::string* s, uint16_t v) { s->push_back((char)(v & 0xFF)); s->push_back((char)(v >> 8)); };
  auto u32 = [](std::string* s, uint32_t v) {
    for (int i = 0; i < 4; i++) s->push_back((char)((v >> (8 * i)) & 0xFF));
  };
  std::string s = "BM";
  // The pixels follow a 14 byte file header, a 40 byte info header and four bytes for each palette
  // colour.
  uint32_t offset = 54 + (uint32_t)palette.size() * 4;
  u32(&s, offset + (uint32_t)pixels.size());
  u16(&s, 0);
  u16(&s, 0);
  u32(&s, offset);
  u32(&s, 40);
  u32(&s, (uint32_t)w);
  // The cast keeps the bit pattern of a negative height, which the top-down case needs.
  u32(&s, (uint32_t)h);
  u16(&s, planes);
  u16(&s, (uint16_t)bpp);
  u32(&s, compression);
  u32(&s, (uint32_t)pixels.size());
  // 2835 pixels per metre is about 72 per inch, for both directions.
  u32(&s, 2835);
  u32(&s, 2835);
  // The number of colours used. With an empty palette this is 0, which in a BMP of 8 bits or less
  // stands for the full number the depth allows.
  u32(&s, (uint32_t)palette.size());
  u32(&s, 0);
  // A colour is given as 0xRRGGBB; written low byte first it becomes blue, green, red and a zero,
  // the order of a BMP palette.
  for (uint32_t p : palette) u32(&s, p);
  // The pixels are appended unchanged, so the caller supplies the padding to four bytes per row,
  // or leaves out rows to make a damaged file.
  return s + pixels;
}

TEST(PrintPsPicture, BmpFormsAndFailures) {
  xttest::TempDir dir("xtprintbmp_");
  // Two pixels take 6 bytes, and two zeros pad the row to 8. The explicit lengths are needed
  // because a plain C string would end at the first zero byte.
  std::string p24 = std::string("\x10\x20\x30\x40\x50\x60", 6) + std::string(2, '\0');
  struct Case {
    const char* what;
    std::string file;
    const char* want;  // null: the file is refused
  } cases[] = {
      {"24 bits: blue, green, red bytes", bmp(24, 2, 1, {}, p24), "302010 605040 "},
      {"8 bits through the palette", bmp(8, 3, 1, {0x112233, 0xAABBCC}, std::string("\x01\x00\x01\x00", 4)),
       "aabbcc 112233 aabbcc "},
      {"4 bits, high nibble first", bmp(4, 3, 1, {0x000001, 0x000002}, std::string("\x01\x10\x00\x00", 4)),
       "000001 000002 000002 "},
      {"1 bit, high bit first, rows in file order", bmp(1, 2, 2, {0x000000, 0xFFFFFF},
                                                        std::string("\x80\0\0\0\x40\0\0\0", 8)),
       "ffffff 000000 000000 ffffff "},
      {"colours used 0 means all, and the palette is missing", bmp(1, 1, 1, {}, std::string(4, '\0')), nullptr},
      {"compressed", bmp(24, 1, 1, {}, std::string(4, '\0'), 1), nullptr},
      {"two planes", bmp(24, 1, 1, {}, std::string(4, '\0'), 0, 2), nullptr},
      {"16 bits", bmp(16, 1, 1, {}, std::string(4, '\0')), nullptr},
      {"more colours than the depth allows", bmp(1, 1, 1, {0, 0, 0}, std::string(4, '\0')), nullptr},
      {"rows missing", bmp(24, 2, 3, {}, std::string(8, '\0')), nullptr},
      {"zero width", bmp(24, 0, 1, {}, std::string(4, '\0')), nullptr},
      {"top-down height", bmp(24, 1, -1, {}, std::string(4, '\0')), nullptr},
      {"not a BMP", "GIF89a" + std::string(60, '\0'), nullptr},
      {"truncated header", "BM\0\0", nullptr},
  };
  // In the 4 bit case the bytes 01 10 hold the nibbles 0, 1, 1 and an unused 0, giving colours 0,
  // 1, 1. In the 1 bit case 0x80 gives pixels 1, 0 and 0x40 gives 0, 1. The padding must not
  // appear in the output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir / "p.bmp";
    ASSERT_TRUE(xttest::write_file(path, c.file));
    std::string out;
    long w = 0, h = 0;
    int r = ps_bmp_pixels(path.c_str(), &out, &w, &h);
    if (c.want) {
      EXPECT_EQ(0, r);
      EXPECT_EQ(c.want, out);
    } else {
      EXPECT_EQ(1, r);
      // A refused file must leave the output empty, also when the fault is found late, as with
      // missing rows.
      EXPECT_EQ("", out);
    }
  }
  std::string out;
  EXPECT_EQ(1, BmpToPS_str(&out, (dir / "missing.bmp").c_str(), "Iora"));
  EXPECT_EQ("", out);
}

TEST(PrintPsPicture, DictionaryAndRowWrappers) {
  xttest::TempDir dir("xtprintbmp_");
  std::string path = dir / "p.bmp";
  ASSERT_TRUE(xttest::write_file(path, xtfix::make_bmp(10, 2, 0)));
  std::string dict;
  ASSERT_EQ(0, BmpToPS_str(&dict, path.c_str(), "Iora"));
  // 10 by 2 pixels of three bytes are 60 bytes, the length of the string that readhexstring fills.
  // The operator also leaves a boolean on the stack, which the "pop" checked on the next line
  // removes before "def".
  EXPECT_EQ(0u, dict.find("3 dict begin\n/w 10 def\n/h 2 def\n/imgstr currentfile 60 string readhexstring\n"));
  EXPECT_NE(std::string::npos, dict.find("\npop def currentdict end\n/Iora exch def\n"));
  // Nine pixels to a line.
  size_t first = dict.find("readhexstring\n") + 14;
  // A pixel takes six digits and a space, so a full line is 63 characters before its line feed.
  EXPECT_EQ(9 * 7, (int)(dict.find('\n', first) - first));
  std::string row;
  ASSERT_EQ(0, PrintBmp_str(&row, path.c_str(), 1, 2, 3, 4));
  // The four numbers of the call come first in their own order, followed by the picture's width
  // and height in pixels.
  EXPECT_EQ(0u, row.find("1 2 3 4 10 2 72 72 rimg\n"));
  EXPECT_EQ('\n', row.back());
}

TEST(PrintPsHeader, PageAndHeaderDefinitions) {
  xttest::TempDir dir("xtprinthdr_");
  ASSERT_TRUE(xttest::write_file(dir / "prolog.ps", "%PROLOG\n"));
  // All fields start at zero, so the ones not set below have a known value in the header. Lengths
  // are in tenths of a millimetre.
  tag_PrinterSettingsStr ps = {};
  ps.left = 200;
  ps.right = 200;
  ps.header = 200;
  ps.footer = 300;
  ps.binding = 100;
  ps.pagewidth = 2100;
  ps.pageheight = 2970;
  ps.fontsize = 80;
  PrintHeaderInfo info;
  // The caption goes into the %%Title comment as it is, whereas the texts below become PostScript
  // strings and have their parentheses and high bytes escaped.
  info.caption = "Cím (x)";
  info.prolog = dir / "prolog.ps";
  info.zar = "Lez\xe1rva: 2024.01.01.";
  info.hty = "Hat\xe1ly: (x)";
  info.hdb = "JOG - t\xf5rv\xe9ny ";
  info.log = "TavoRIN Kodrix";
  info.un = "\xfb";
  std::string out;
  ASSERT_EQ(0, make_header(&out, info, ps, 2, 3, 7, 5));
  // The box follows from the settings: left 200 gives 56 points, bottom 300 gives 85, right (2100
  // - 200) gives 538 and top (2970 - 200) gives 785, fractions dropped. Binding 100 gives KOT 28.
  // Font size 80 percent of 9 is 7.2. PN is one below the start number 5.
  EXPECT_EQ(
      "%!PS-Adobe-3.0\n%%BoundingBox: 56 85 538 785\n"
      "%%Creator: DALMIRO,TavoRIN Kodrix\n%%DocumentData: Clean7Bit\n%%Orientation: Portrait\n"
      "%%Title: Cím (x)\n%%EndComments\n%PROLOG\n"
      "/PN 4 def\n/SPN 3 def\n/EPN 7 def\n"
      "/LEF0 56 def\n/RIG0 538 def\n/TOP0 785 def\n/BOT0 85 def\n/KOT 28 def\n"
      "/ZAR (Lez\\341rva: 2024.01.01.) def\n/HTY (Hat\\341ly: \\050x\\051) def\n"
      "/HDB (JOG - t\\365rv\\351ny ) def\n/LOG (TavoRIN Kodrix) def\n/UN (\\373) def\n"
      "/HS   7.2 def\n/OD 2 def\n/LS 0 def\n/DFS   7.2 def\n/CM 5 def\n/BSZ 3 def\n"
      "/BG [1.000000 1.000000 1.000000] def\n/FG [0.000000 0.000000 0.000000] def\n"
      "/RD currentdict def\n/HOFFS 5 def\n/LLOF DFS 2 div def\n"
      "/XEND 0 def\n/TJMAX 300 def\n/TJARR TJMAX array def\n/TJIDX 0 def\n"
      "/LJMAX 40 def\n/LJARR LJMAX array def\n/LJIDX 0 def\n/LJIDX2 0 def\n"
      "/LJHD 10 def\n/LJNW 20 def\n/LJST 0 def\n",
      out);
  // A from and to of 0 or -1 select pages 1 to 32000. A start number from 1 to 32000 gives PN one
  // less, while 0 and 32001 fall outside and give PN 0.
  struct Range {
    int from, to, startnum;
    const char* want;
  } ranges[] = {
      {0, 0, 0, "/PN 0 def\n/SPN 1 def\n/EPN 32000 def\n"},
      {-1, -1, 1, "/PN 0 def\n/SPN 1 def\n/EPN 32000 def\n"},
      {2, 2, 32000, "/PN 31999 def\n/SPN 2 def\n/EPN 2 def\n"},
      {2, 2, 32001, "/PN 0 def\n/SPN 2 def\n/EPN 2 def\n"},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.want);
    out.clear();
    ASSERT_EQ(0, make_header(&out, info, ps, 0, r.from, r.to, r.startnum));
    EXPECT_NE(std::string::npos, out.find(r.want));
  }
  info.prolog = dir / "missing.ps";
  out.clear();
  // The prolog is part of the header, so a prolog file that cannot be read makes the whole call
  // fail.
  EXPECT_EQ(1, make_header(&out, info, ps, 0, -1, -1, 1));
}

}  // namespace
