// Tests of the check an XPM file passes before libXpm reads it (no display):
// the values line found where libXpm finds it (XPM3 C form, XPM2, comments),
// pictures like the program's accepted, and refused: values that are no
// numbers, huge values, and counts of colours or pixels the file cannot hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/xpmcheck.h"

namespace {

// Runs the check over the bytes of `file` and returns its reason for refusal, where an empty
// string means accepted. The length goes along with the pointer, so the empty file is a case like
// the others. `v` receives the values read; callers interested only in the reason leave it null.
std::string check(const std::string& file, TkXpmValues* v = nullptr) {
  return tk_xpm_check(reinterpret_cast<const unsigned char*>(file.data()), file.size(), v);
}

// An XPM3 file of the given values line and body lines.
std::string xpm3(const std::string& values, const std::vector<std::string>& lines) {
  // Nothing here compares the values with the body, so a test can announce any size over the same
  // few lines.
  std::string t = "/* XPM */\nstatic char *kep[] = {\n\"" + values + "\"";
  // The separator goes before each line, not after it, so the last string is followed directly by
  // the closing brace.
  for (const std::string& l : lines) t += ",\n\"" + l + "\"";
  return t + "};\n";
}

// Fits the values "4 2 2 1": two colour lines, then two rows of four pixels at one character each.
// Most refused cases keep this body and spoil only the values.
const std::vector<std::string> kBody = {"a c #000000", "b c None", "abab", "baba"};

TEST(XpmCheck, PicturesAccepted) {
  struct Case {
    const char* name;
    std::string file;
    TkXpmValues want;
  };
  std::vector<std::string> icon = {"aa c #FFFFFF", "bb c red"};
  // A row is 16 pixels of two characters, hence 32 characters; even rows are all "bb", odd rows
  // all "aa".
  for (int y = 0; y < 16; y++) icon.push_back(std::string(32, y % 2 ? 'a' : 'b'));
  // The program's own no-picture image, as a file.
  std::vector<std::string> nincs;
  // Entry 0 is the values line and is passed separately below. Entries 1 to 34 are the 2 colour
  // lines and the 32 rows of a 32 by 32 picture.
  for (int i = 1; i < 35; i++) nincs.push_back(nincskep_xpm[i]);
  // Quoted numbers inside comments are decoys: taking the first quoted string would give 999999 or
  // 9 as the width. The long comment case has no colour or pixel lines at all and still passes, so
  // acceptance does not mean that the body is complete.
  const Case cases[] = {
      {"two colours", xpm3("4 2 2 1", kBody), {4, 2, 2, 1}},
      {"icon, two characters a pixel", xpm3("16 16 2 2", icon), {16, 16, 2, 2}},
      {"built-in picture", xpm3(nincskep_xpm[0], nincs), {32, 32, 2, 1}},
      {"hotspot and extensions", xpm3("4 2 2 1 0 0 XPMEXT", kBody), {4, 2, 2, 1}},
      {"comments before and in the array",
       "/* XPM */\n/* \"999999 1 1 1\" */ static char *k[] = {\n/* values */ \"4 2 2 1\",\n"
       "\"a c #000000\",/* */\"b c None\",\n\"abab\",\n\"baba\"};\n",
       {4, 2, 2, 1}},
      // libXpm skips a comment whole, however long.
      {"long comment before the values",
       "/* XPM */\nstatic char *k[] = {\n/*" + std::string(9000, 'x') + "\"9 9 9 9\" */\"4 2 2 1\"};\n",
       {4, 2, 2, 1}},
      {"XPM2", "! XPM2\n! comment \"9 9 9 9\"\n4 2 2 1\na c #000000\nb c None\nabab\nbaba\n", {4, 2, 2, 1}},
      {"XPM2 C", "! XPM2 C\n\"4 2 2 1\",\n\"a c #000000\",\n\"b c None\",\n\"abab\",\n\"baba\"\n",
       {4, 2, 2, 1}},
  };
  for (const Case& c : cases) {
    TkXpmValues v;
    EXPECT_EQ("", check(c.file, &v)) << c.name;
    EXPECT_EQ(c.want.width, v.width) << c.name;
    EXPECT_EQ(c.want.height, v.height) << c.name;
    EXPECT_EQ(c.want.ncolors, v.ncolors) << c.name;
    EXPECT_EQ(c.want.cpp, v.cpp) << c.name;
  }
}

TEST(XpmCheck, PicturesRefused) {
  // About 1.1e99, far beyond the 20 digits a 64-bit number can have, so it cannot be converted
  // without overflow.
  const std::string many(100, '1');
  struct Case {
    const char* name;
    std::string file;
    const char* why;
  };
  // Eight characters per pixel get as far as the pixel count, while 0 and 9 are refused for
  // themselves. In the 64-bit case width times height is about 1e22, above the 1.8e19 limit, so a
  // wrapped product could pass for a small one.
  const Case cases[] = {
      {"chars per pixel of many digits", xpm3("1 1 2 " + many, kBody), "characters per pixel out of range"},
      {"width of many digits", xpm3(many + " 2 2 1", kBody), "more pixels than the file holds"},
      {"height of many digits", xpm3("4 " + many + " 2 1", kBody), "more pixels than the file holds"},
      {"colours of many digits", xpm3("4 2 " + many + " 1", kBody), "more colours than the file holds"},
      // libXpm's unsigned int wraps this to 1.
      {"chars per pixel past 32 bits", xpm3("4 2 2 4294967297", kBody), "characters per pixel out of range"},
      {"no characters per pixel", xpm3("4 2 2 0", kBody), "characters per pixel out of range"},
      {"nine characters per pixel", xpm3("4 2 2 9", kBody), "characters per pixel out of range"},
      {"no colours", xpm3("4 2 0 1", kBody), "an empty picture"},
      {"no width", xpm3("0 2 2 1", kBody), "an empty picture"},
      {"colours the file cannot hold", xpm3("1 1 100000 1", kBody), "more colours than the file holds"},
      {"pixels the file cannot hold", xpm3("1000 1000 2 1", kBody), "more pixels than the file holds"},
      {"product past 64 bits", xpm3("99999999999 99999999999 2 8", kBody), "more pixels than the file holds"},
      {"a letter in a value", xpm3("4 2 x 1", kBody), "no values line of four numbers"},
      {"a negative value", xpm3("4 2 -2 1", kBody), "no values line of four numbers"},
      {"three values", xpm3("4 2 2", kBody), "no values line of four numbers"},
      {"values in a comment only",
       "/* XPM */\n/* \"4 2 2 1\" */ static char *k[] = {\n\"4 2 2 " + many + "\"};\n",
       "characters per pixel out of range"},
      {"values in an unclosed comment", "/* XPM */\nstatic char *k[] = {\n/* \"4 2 2 1\"};\n",
       "no values line of four numbers"},
      {"no values string", "/* XPM */\nstatic char *k[] = {};\n", "no values line of four numbers"},
      {"XPM2 with a huge line", "! XPM2\n1 1 2 " + many + "\na c #000000\n", "characters per pixel out of range"},
      {"XPM1", "#define kep_format 1\n#define kep_width 4\n", "XPM1 pictures are not read"},
      {"unknown XPM2 kind", "! XPM2 Pascal\n", "unknown XPM2 kind"},
      {"not XPM", "GIF89a", "not an XPM picture"},
      {"empty file", "", "not an XPM picture"},
  };
  // Compares the whole text of the reason, so a picture refused on other grounds than the case
  // intends fails too.
  for (const Case& c : cases) EXPECT_EQ(c.why, check(c.file)) << c.name;
}

}  // namespace
