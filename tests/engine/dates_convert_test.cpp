// Tests of the engine's day numbers and dates: date <-> day number with the
// reserved results and the u16 limit, leap years, month names and Roman
// numbers, and reading typed Arabic or Roman numbers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/dbtext/xl_dates.h"

namespace {

struct DateCase {
  int year, month, day, openflag;
  unsigned expected;
};

TEST(DatesConvert, DateToWordTable) {
  const DateCase cases[] = {
      {1945, 1, 1, 0, 0},
      {1945, 1, 2, 0, 1},
      {1945, 12, 31, 0, 364},
      {1946, 1, 1, 0, 365},
      {2000, 1, 1, 0, 20088},
      {2000, 2, 29, 0, 20147},        // 2000 is a leap year (divisible by 400)
      {2004, 5, 1, 0, 21670},
      {2099, 1, 1, 0, 56248},
      {2100, 1, 1, 0, 56613},
      {2100, 12, 31, 0, 56977},
      {2124, 5, 21, 0, 0xFFEF},       // last real day
      // The limits: no date past the u16 range wraps or lands on a reserved value.
      {2124, 5, 22, 0, 0xFFFF},
      {2124, 12, 31, 0, 0xFFFF},
      {2125, 1, 1, 0, 0xFFFF},
      {2200, 6, 15, 0, 0xFFFF},
      {1945 + 180, 3, 1, 0, 0xFFFF},  // would wrap to a small day modulo 65,536
      {INT_MAX, 1, 1, 0, 0xFFFF},
      // Invalid month or day.
      {2000, 2, 30, 0, 0xFFFF},
      {2100, 2, 29, 0, 0xFFFF},       // 2100 is no leap year
      {1996, 2, 29, 0, 18686},
      {1997, 2, 29, 0, 0xFFFF},
      {2000, 0, 1, 0, 0xFFFF},
      {2000, 13, 1, 0, 0xFFFF},
      {2000, 1, 0, 0, 0xFFFF},
      {2000, 4, 31, 0, 0xFFFF},
      {2000, 1, -3, 0, 0xFFFF},
      // Years before 1945 and no year; the year is tested before the month.
      {1944, 12, 31, 0, 0xFFF0},
      {1900, 99, 99, 1, 0xFFF0},
      {-5, 1, 1, 0, 0xFFF0},
      {0, 0, 0, 0, 0xFFF1},
      {0, 0, 0, 1, 0xFFF0},
      {0, 5, 40, 0, 0xFFF1},
  };
  for (const DateCase& c : cases)
    EXPECT_EQ(c.expected, xl_DateToWord(c.year, c.month, c.day, c.openflag))
        << c.year << "-" << c.month << "-" << c.day << " open " << c.openflag;
}

TEST(DatesConvert, EveryRealDayRoundTripsAndFollowsTheCalendar) {
  int py = 1944, pm = 12, pd = 31;
  for (unsigned n = 0; n <= 0xFFEF; n++) {
    int y = -1, m = -1, d = -1;
    ASSERT_EQ(0, xl_WordToDate(n, &y, &m, &d)) << n;
    ASSERT_EQ(n, xl_DateToWord(y, m, d, 0)) << n;
    // The next day of the previous date: same month +1, or the first of the next.
    bool next_in_month = y == py && m == pm && d == pd + 1;
    bool next_month = d == 1 && ((y == py && m == pm + 1) || (y == py + 1 && m == 1 && pm == 12));
    ASSERT_TRUE(next_in_month || next_month) << n << ": " << y << "-" << m << "-" << d;
    py = y, pm = m, pd = d;
  }
  EXPECT_EQ(2124, py);
  EXPECT_EQ(5, pm);
  EXPECT_EQ(21, pd);
}

TEST(DatesConvert, WordToDateReservedValues) {
  struct Case { unsigned day; int result; };
  const Case cases[] = {{0xFFF0, 0}, {0xFFF1, 0}, {0xFFF2, 1}, {0xFFF3, 1},
                        {0xFFF4, 1}, {0xFFFE, 1}, {0xFFFF, 1}, {0x10000, 1},
                        {0xFFFFFFFFu, 1}};
  for (const Case& c : cases) {
    int y = 7, m = 7, d = 7;
    EXPECT_EQ(c.result, xl_WordToDate(c.day, &y, &m, &d)) << std::hex << c.day;
    EXPECT_EQ(0, y);
    EXPECT_EQ(0, m);
    EXPECT_EQ(0, d);
  }
  int y, m, d;
  ASSERT_EQ(0, xl_WordToDate(56613, &y, &m, &d));
  EXPECT_EQ(2100, y);
  EXPECT_EQ(1, m);
  EXPECT_EQ(1, d);
  EXPECT_EQ(0, xl_WordToDate(100, nullptr, nullptr, nullptr));  // null outputs skipped
}

TEST(DatesConvert, LeapYears) {
  struct Case { int year, leap; };
  const Case cases[] = {{1945, 0}, {1948, 1}, {1900, 0}, {2000, 1},
                        {2004, 1}, {2100, 0}, {2400, 1}, {2023, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.leap, IsLeapYear(c.year)) << c.year;
}

TEST(DatesConvert, MonthNamesInThreeLanguagesAndCwi2) {
  struct Case { int month, language; const char* name; };
  const Case cases[] = {
      {1, 1, "janu\xA0r"},   {3, 1, "m\xA0rcius"},   {4, 1, "\xA0prilis"},
      {6, 1, "j\xA3nius"},   {10, 1, "okt\xA2\x62\x65r"}, {12, 1, "december"},
      {5, 0, "m\xA0jus"},    {5, 9, "m\xA0jus"},     // other languages: Hungarian
      {1, 2, "January"},     {9, 2, "September"},
      {3, 3, "M\x84rz"},     {5, 3, "Mai"},          {12, 3, "Dezember"},
      {0, 1, ""},            {13, 1, ""},            {13, 2, ""},  {-1, 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.name, xl_MonthName(c.month, c.language)) << c.month << "/" << c.language;
}

TEST(DatesConvert, RomanMonthNumbers) {
  const char* roman[] = {"", "I", "II", "III", "IV", "V", "VI",
                         "VII", "VIII", "IX", "X", "XI", "XII", ""};
  for (int m = 0; m <= 13; m++) EXPECT_STREQ(roman[m], xl_MonthNum(m)) << m;
  EXPECT_STREQ("", xl_MonthNum(-7));
}

TEST(DatesConvert, RomanDigitsAndValues) {
  for (int ch = 0; ch < 256; ch++)
    EXPECT_EQ(strchr("CDILMVX", ch) && ch ? 1 : 0, romai(ch)) << ch;
  struct Case { const char* text; int value; };
  const Case cases[] = {{"XIV", 14}, {"MCMXC", 1990}, {"IV", 4}, {"IX", 9},
                        {"XII", 12}, {"MMXXIV", 2024}, {"", 0},
                        {"X?I", 11},  // a non-digit counts 0
                        {"iv", 0}};   // lower case is no Roman digit
  for (const Case& c : cases) {
    std::string s = c.text;
    EXPECT_EQ(c.value, romai_arab(&s[0])) << c.text;
  }
}

TEST(DatesConvert, LeadingNumberOfATypedText) {
  struct Case { const char* text; int value; const char* after; };
  const Case cases[] = {
      {"2003/4", 2003, "2003/4"},
      {"xiv.", 14, "XIV."},                 // upper-cased in place
      {"abc", 0, "ABC"},
      {"", 0, ""},
      {"cd", 400, "CD"},
      {"70000", 4464, "70000"},             // modulo 65,536
      {"012345678901234567890", 0, "012345678901234567890"},  // 21 characters
      {"mmmmmmmmmmmmmmmmmmmm", 20000, "MMMMMMMMMMMMMMMMMMMM"},
      {"v. fejezet", 5, "V. FEJEZET"},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    int v = xl_milyen_szam(&s[0]);
    if (c.after) {
      EXPECT_EQ(c.value, v) << c.text;
      EXPECT_EQ(std::string(c.after), s.c_str()) << c.text;
    }
  }
  // Twenty nines: the value is taken modulo 65,536 digit by digit.
  std::string nines(20, '9');
  unsigned long long exact = 0;
  for (int i = 0; i < 20; i++) exact = (exact * 10 + 9) % 65536;
  EXPECT_EQ((int)exact, xl_milyen_szam(&nines[0]));
}

}  // namespace
