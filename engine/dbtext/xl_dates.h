// Day numbers and dates of the document engine: conversions between the
// u16 day numbers of the databases (days from 1945-01-01) and calendar dates,
// month names in the three interface languages, Roman month numbers, and
// reading Arabic or Roman numbers typed into dialogs. Relies on the platform
// layer's CWI-2 case mapping.
#pragma once

// Reserved day numbers (the top sixteen values are no days).
enum {
  XL_DAY_NODATE_BEFORE = 0xFFF0, // no date: before 1945, or an empty open year
  XL_DAY_NODATE = 0xFFF1,      // no date: an empty year
  XL_DAY_OPEN = 0xFFF2,        // open end
  XL_DAY_GAZETTE = 0xFFF3,     // gazette state of a paragraph
  XL_DAY_TOGAZETTE = 0xFFF4,   // switch to the gazette version of a text
  XL_DAY_INVALID = 0xFFFF,     // invalid date
  XL_DAY_LAST = 0xFFEF,        // last real day, 2124-05-21
  XL_DAY_NICE = 56248,         // 2099-01-01, marker of the Treaty of Nice
  XL_DAY_EU = 56613,           // 2100-01-01, marker of EU membership
  XL_DAY_EU_AFTER = 21670,     // 2004-05-01: the EU marker orders just after it
  XL_DAY_INDEFINITE = 56977    // 2100-12-31, indefinite
};

// Day number of a date. Year 0 gives 0xFFF0 (openflag set) or 0xFFF1; years
// before 1945 give 0xFFF0; an invalid month or day, and any date after the
// last real day (2124-05-21), give 0xFFFF. Never returns another reserved value.
unsigned xl_DateToWord(int year, int month, int day, int openflag);

// Calendar date of a day number. 0 on success; 0xFFF0 and 0xFFF1 give 0-0-0
// and 0; every other value from 0xFFF0 up gives 0-0-0 and 1. Null outputs
// are skipped.
int xl_WordToDate(unsigned daynumber, int* year, int* month, int* day);

// 1 for a Gregorian leap year, else 0.
int IsLeapYear(int year);

// Month name in CWI-2: language 2 English, 3 German, any other Hungarian;
// the empty text for a month outside 1..12. Static text, never null.
const char* xl_MonthName(int month, int language);

// Roman month number "I".."XII"; the empty text outside 1..12.
const char* xl_MonthNum(int month);

// The number a typed text begins with, Arabic or Roman, modulo 65,536; 0 when
// there is none or the text is longer than 20 characters. Upper-cases the
// text in place (texts longer than 20 characters are left alone).
int xl_milyen_szam(char* text);

// 1 when ch is one of the upper-case Roman digits C D I L M V X, else 0.
int romai(int ch);

// Value of a Roman numeral read right to left (a digit smaller than the
// largest seen so far is subtracted); other characters count 0.
int romai_arab(char* text);
