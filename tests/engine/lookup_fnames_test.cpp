// Document file names: building and parsing (year parts of 1001-1999 and
// 2000-2010, kind letters below 10,000, five-digit numbers from 10,000, the
// KOR extensions) and the issuer code of an extension. No engine start is
// needed: these are plain conversions.
#include <gtest/gtest.h>

#include <string>

#include "engine/xl_codepage.h"
#include "engine/xl_lookup.h"
#include "engine/xl_state.h"

namespace {

// The stem has eight characters: three for the year, then a kind letter and four digits, or five
// digits with no letter. Year 1998 gives "998" and 2005 gives "A05"; a year outside both ranges
// gives "000". With KOR, number 2500 turns the last extension letter into 2, while 4000 leaves KOR
// as it is.
TEST(FileNames, BuildTable) {
  struct Case {
    int year;
    long number;
    const char* ext;
    int kind;
    const char* want;
  } cases[] = {
      {1001, 5, "tv", 'T', "001T0005.TV"},
      {1998, 12, "ABC", 'K', "998K0012.ABC"},
      {1999, 1, "TV", 'T', "999T0001.TV"},
      {1000, 1, "TV", 'T', "000T0001.TV"},     // no year
      {2000, 7, "TV", 'T', "A00T0007.TV"},
      {2005, 12, "ABC", 'K', "A05K0012.ABC"},
      {2010, 43, "TV", 'T', "A10T0043.TV"},
      {2011, 43, "TV", 'T', "000T0043.TV"},     // no year
      {2005, 9999, "TV", 'T', "A05T9999.TV"},   // last four-digit number keeps its letter
      {2005, 10000, "TV", 'T', "A0510000.TV"},  // five digits, no letter
      {2005, 99999, "TV", 'T', "A0599999.TV"},
      {2005, 100000, "TV", 'T', "A05T0000.TV"}, // too large: written as 0
      {2005, 2500, "KOR", 'K', "A05K2500.KO2"},
      {2005, 3999, "kor", 'K', "A05K3999.KO3"},
      {2005, 4000, "KOR", 'K', "A05K4000.KOR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // The extension needs a writable copy because the builder upper-cases it in place, and the
    // table holds string literals.
    char ext[8], out[XL_FNAMELEN];
    snprintf(ext, sizeof ext, "%s", c.ext);
    EXPECT_STREQ(xl_nummer2fname(c.year, c.number, ext, c.kind, out), c.want);
  }
}

TEST(FileNames, ExtensionIsUpperCasedInPlace) {
  char ext[] = "tv";
  char out[XL_FNAMELEN];
  xl_nummer2fname(2001, 1, ext, 'T', out);
  EXPECT_STREQ(ext, "TV");
}

TEST(FileNames, ParseTable) {
  struct Case {
    const char* name;
    int year;
    long number;
    const char* ext;
    int kind;
  } cases[] = {
      {"A05K0012.ABC", 2005, 12, "ABC", 'K'},
      {"998K0012.ABC", 1998, 12, "ABC", 'K'},
      {"001T0005.TV", 1001, 5, "TV", 'T'},
      {"a10t0043.tv", 2010, 43, "TV", 'T'},
      {"000T0043.TV", 0, 43, "TV", 'T'},      // no year gives 0
      {"A0510000.TV", 2005, 10000, "TV", '0'},
      {"99912345.GK", 1999, 12345, "GK", '0'},
      {"A00T0007", 2000, 7, "", 'T'},          // no extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start values match no expected result, so an output the parser leaves unset makes the
    // case fail.
    int year = -5, kind = -5, order = -5;
    long number = -5;
    char ext[XL_EXTLEN] = "?";
    EXPECT_EQ(xl_fname2nummer(c.name, &year, &number, ext, &kind, &order), 0);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(number, c.number);
    EXPECT_STREQ(ext, c.ext);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(order, -1);  // no current database: no issuer row
  }
}

// The years run past both ends of the valid range. Those outside it are written as "000", so they
// come back as 0 and the original year is lost.
TEST(FileNames, EveryYearRoundTrips) {
  for (int year = 990; year <= 2020; year++) {
    // 9999 and 10000 lie on either side of the change from kind letter to fifth digit.
    for (long number : {1L, 9999L, 10000L, 54321L}) {
      char ext[] = "TV", out[XL_FNAMELEN];
      xl_nummer2fname(year, number, ext, 'T', out);
      int y = -1, kind = 0;
      long n = -1;
      xl_fname2nummer(out, &y, &n, nullptr, &kind, nullptr);
      int want = (year >= 1001 && year <= 2010) ? year : 0;
      ASSERT_EQ(y, want) << out;
      ASSERT_EQ(n, number) << out;
      // For five-digit numbers the kind comes back as the character '0', not the value zero.
      ASSERT_EQ(kind, number < 10000 ? 'T' : '0') << out;
    }
  }
}

TEST(FileNames, LinkCodesAreDecodedFromTheirFourthCharacter) {
  char name[] = "A05K0012.ABC", code[32];
  xl_fname2kerhiv(name, code);
  // Three characters go in front so that the code starts at the fourth, where the parser begins
  // decoding.
  std::string link = std::string("1A ") + code;  // link codes hold a lower-case w
  // Checks that the sample really contains the w; without it the parse below would not cover this
  // form.
  ASSERT_NE(link.find('w'), std::string::npos);
  int year = 0, kind = 0;
  long number = 0;
  char ext[XL_EXTLEN];
  EXPECT_EQ(xl_fname2nummer(link.c_str(), &year, &number, ext, &kind, nullptr), 0);
  EXPECT_EQ(year, 2005);
  EXPECT_EQ(number, 12);
  EXPECT_STREQ(ext, "ABC");
  EXPECT_EQ(kind, 'K');
}

// Each output can be left out by passing null, and a null name also returns 0.
TEST(FileNames, NullOutputsAreAllowed) {
  EXPECT_EQ(xl_fname2nummer("A05K0012.ABC", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(xl_fname2nummer(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

// Letters count from A as 0 and are weighted 1225, 35 and 1, so ABC gives 0 + 35 + 2 = 37. Case
// and a trailing space make no difference, and 0 is a valid code, that of AAA.
TEST(FileNames, IssuerCodes) {
  struct Case {
    const char* ext;
    unsigned want;
  } cases[] = {
      {"AAA", 0},
      {"ABC", 37},
      {"abc", 37},
      {"TV", (84 - 65) * 1225u + (86 - 65) * 35u},
      {"TV ", (84 - 65) * 1225u + (86 - 65) * 35u},
      {"ZZZ", 25 * 1225u + 25 * 35u + 25u},
  };
  for (const Case& c : cases) EXPECT_EQ(xl_ext2kibo(c.ext), c.want) << c.ext;
}

}  // namespace
