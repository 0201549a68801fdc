// Day numbers and dates of the document engine (see xl_dates.h). Plain
// arithmetic over the Gregorian calendar from 1945-01-01; no state. Typed
// numbers are upper-cased with the platform layer's CWI-2 case mapping.
#include "engine/dbtext/xl_dates.h"

#include <string.h>

#include "engine/platform/xl_string.h"

namespace {

// Turns calendar dates into counts of days from 1945-01-01, which is day 0, and back. Both
// directions step over whole years and then whole months with the same two length helpers, so a
// real day converts there and back unchanged. The reader of typed numbers takes leading digits
// itself and hands a leading run of Roman digits to the right-to-left evaluator. The month tables
// have an empty entry at 0 so that month numbers index them directly.
const char* const kMonthHu[13] = {
    "", "janu\xA0r", "febru\xA0r", "m\xA0rcius", "\xA0prilis", "m\xA0jus",
    "j\xA3nius", "j\xA3lius", "augusztus", "szeptember", "okt\xA2\x62\x65r",
    "november", "december"};
const char* const kMonthEn[13] = {
    "", "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December"};
const char* const kMonthDe[13] = {
    "", "Januar", "Februar", "M\x84rz", "April", "Mai", "Juni", "Juli",
    "August", "September", "Oktober", "November", "Dezember"};
const char* const kRoman[13] = {"", "I", "II", "III", "IV", "V", "VI",
                                "VII", "VIII", "IX", "X", "XI", "XII"};
const int kMonthLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// month must be 1..12, since it indexes the table unchecked; xl_DateToWord tests it before the
// first call.
int month_length(int year, int month) {
  return month == 2 && IsLeapYear(year) ? 29 : kMonthLen[month - 1];
}

int year_length(int year) { return IsLeapYear(year) ? 366 : 365; }

int roman_value(int ch) {
  switch (ch) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
  }
  return 0;
}

}  // namespace

int IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

unsigned xl_DateToWord(int year, int month, int day, int openflag) {
  if (year == 0) return openflag ? XL_DAY_NODATE_BEFORE : XL_DAY_NODATE;
  // Years are judged before month and day, so month 13 of 1944 still gives 0xFFF0, not 0xFFFF.
  if (year <= 1944) return XL_DAY_NODATE_BEFORE;
  if (month < 1 || month > 12 || day < 1 || day > month_length(year, month))
    return XL_DAY_INVALID;
  // Stop counting as soon as the last real day is passed: a date the u16
  // cannot hold is invalid, never a wrapped or reserved number.
  long days = 0;
  for (int y = 1945; y < year; y++) {
    days += year_length(y);
    if (days > XL_DAY_LAST) return XL_DAY_INVALID;
  }
  // For 1945-03-01 this adds 31 and 28 and the day adds 0, giving day 59.
  for (int m = 1; m < month; m++) days += month_length(year, m);
  days += day - 1;
  if (days > XL_DAY_LAST) return XL_DAY_INVALID;
  return (unsigned)days;
}

int xl_WordToDate(unsigned daynumber, int* year, int* month, int* day) {
  int y = 0, m = 0, d = 0, result = 0;
  if (daynumber >= XL_DAY_NODATE_BEFORE) {
    result = daynumber == XL_DAY_NODATE_BEFORE || daynumber == XL_DAY_NODATE ? 0 : 1;
  } else {
    // Day 59 is less than 365, so the year stays 1945; taking off 31 and 28 leaves 0, the first of
    // March. A rest equal to a length already belongs to the next year or month, hence the >= in
    // both loops.
    long rest = daynumber;
    y = 1945;
    while (rest >= year_length(y)) rest -= year_length(y++);
    m = 1;
    while (rest >= month_length(y, m)) rest -= month_length(y, m++);
    d = (int)rest + 1;
  }
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = d;
  return result;
}

const char* xl_MonthName(int month, int language) {
  if (month < 1 || month > 12) return "";
  if (language == 2) return kMonthEn[month];
  if (language == 3) return kMonthDe[month];
  return kMonthHu[month];
}

const char* xl_MonthNum(int month) {
  if (month < 1 || month > 12) return "";
  return kRoman[month];
}

int romai(int ch) { return roman_value(ch) ? 1 : 0; }

int romai_arab(char* text) {
  if (!text) return 0;
  long value = 0;
  int largest = 1;
  for (size_t i = strlen(text); i-- > 0;) {
    int v = roman_value((unsigned char)text[i]);
    // The comparison is with the largest digit so far, not the neighbour: XIV gives 5 - 1 + 10 =
    // 14, and IIX gives 8. Other characters are worth 0, below the starting 1, so they change
    // nothing.
    if (v < largest) {
      value -= v;
    } else {
      value += v;
      largest = v;
    }
  }
  return (int)value;
}

int xl_milyen_szam(char* text) {
  if (!text || strlen(text) > 20) return 0;
  strupr(text);
  if (*text >= '0' && *text <= '9') {
    long n = 0;
    // Reducing at each digit keeps n from overflowing on 20 digits; 65537 gives 1.
    for (const char* p = text; *p >= '0' && *p <= '9'; p++)
      n = (n * 10 + (*p - '0')) % 65536;
    return (int)n;
  }
  char run[21];
  size_t len = 0;
  while (len < 20 && romai((unsigned char)text[len])) {
    run[len] = text[len];
    len++;
  }
  run[len] = 0;
  if (len == 0) return 0;
  int v = romai_arab(run) % 65536;
  // Small digits before a larger one can make the value negative: IIIIIIV is 5 - 6 = -1, returned
  // as 65535.
  return v < 0 ? v + 65536 : v;
}
