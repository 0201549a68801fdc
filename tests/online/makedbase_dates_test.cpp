// Tests of the time-state date helpers (distinct days, their order with the
// special markers, the interval label lines in three languages) and of the
// legal-area list lookup.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/dbtext/xl_dates.h"
#include "engine/dbtext/makedbase_dates.h"
#include "tests/support/files.h"

namespace {

// Tables of 16-bit day numbers go through the engine's date functions and file names go through
// its list lookup, and each result is compared exactly. The date functions work on memory the
// caller owns: a day list is an array with a separate count, and a label line goes into the
// caller's buffer. The lookup tests depend on state held by the engine: a test writes a list file,
// loads it and asks for names, and the fixture closes the list afterwards. Values such as 0xFFF0
// or 56613 are special markers and not calendar days.
typedef std::vector<unsigned short> Days;

// One time state, given by its from-day and to-day, is added to the list in before. New days are
// appended, from-day first, so after is compared with its order.
struct AddCase {
  const char* what;
  Days before;
  unsigned from, to;
  Days after;
};

TEST(MakedbaseDates, AddTimeStateDays) {
  // The 0xFFF2 rows show that one unset side drops the whole state, even when the other side is a
  // real day. Equal sides add nothing either, except 0xFFF4 with itself, which is stored once.
  const AddCase cases[] = {
      {"ordinary state adds both days", {}, 100, 200, {100, 200}},
      {"days already present are not repeated", {200, 50}, 100, 200, {200, 50, 100}},
      {"both present", {100, 200}, 200, 100, {100, 200}},
      {"no start to no end adds nothing", {}, 0xFFF0, 0xFFF1, {}},
      {"from equal to adds nothing", {7}, 100, 100, {7}},
      {"gazette to gazette adds it once", {}, 0xFFF4, 0xFFF4, {0xFFF4}},
      {"gazette state", {0xFFF4}, 0xFFF4, 21670, {0xFFF4, 21670}},
      {"unset from-day", {}, 0xFFF2, 100, {}},
      {"unset to-day", {}, 100, 0xFFF2, {}},
      {"no start with a real end", {}, 0xFFF0, 300, {0xFFF0, 300}},
      {"markers are ordinary days here", {}, 56613, 56977, {56613, 56977}},
  };
  for (const AddCase& c : cases) {
    Days list = c.before;
    // The function appends in place, so the vector must really have the 255 slots that the call
    // promises; count tells how many are in use. With {200, 50} and the state 100 to 200 it goes
    // from 2 to 3, and the later resize cuts off the unused zeros.
    list.resize(255);
    int count = (int)c.before.size();
    EXPECT_EQ(0, xl_makedbase_elteszdate(list.data(), &count, 255, c.from, c.to)) << c.what;
    list.resize(count);
    EXPECT_EQ(c.after, list) << c.what;
  }
}

TEST(MakedbaseDates, AddBeyondCapacityFailsWithoutWritingPastTheList) {
  // Capacity 3 inside a larger guarded array.
  unsigned short buf[6] = {0, 0, 0, 0xBEEF, 0xBEEF, 0xBEEF};
  int count = 0;
  EXPECT_EQ(0, xl_makedbase_elteszdate(buf, &count, 3, 1, 2));
  // Day 3 takes the last slot before day 4 finds none, so a failed call can still have added its
  // from-day.
  EXPECT_EQ(-1, xl_makedbase_elteszdate(buf, &count, 3, 3, 4));
  EXPECT_EQ(3, count);
  EXPECT_EQ(0xBEEF, buf[3]);
  // A state whose days are both present still fits.
  EXPECT_EQ(0, xl_makedbase_elteszdate(buf, &count, 3, 1, 3));
  // The engine's capacity: 255 distinct days, the 256th fails.
  Days big(256, 0xBEEF);
  count = 0;
  int r = 0;
  // The pairs run from 0, 1 to 252, 253 and give 254 distinct days. Joining the results with OR
  // keeps a single failure visible after the loop.
  for (unsigned d = 0; d < 127; d++) r |= xl_makedbase_elteszdate(big.data(), &count, 255, 2 * d, 2 * d + 1);
  EXPECT_EQ(0, r);
  EXPECT_EQ(254, count);
  // 1000 becomes the 255th day and 1001 fails, so the guard value at index 255 must survive.
  EXPECT_EQ(-1, xl_makedbase_elteszdate(big.data(), &count, 255, 1000, 1001));
  EXPECT_EQ(255, count);
  EXPECT_EQ(0xBEEF, big[255]);
}

TEST(MakedbaseDates, SortOrderPutsMarkersInPlace) {
  struct Case { Days in, out; };
  // A plain numeric sort would fail here: 56613 belongs between 21670 and 21671 although its
  // number is larger than both. 0xFFF4 goes before 0xFFF0, which goes before the real days, and
  // 0xFFF1 comes last.
  const Case cases[] = {
      {{21671, 56613, 21670, 0xFFF0, 0xFFF4}, {0xFFF4, 0xFFF0, 21670, 56613, 21671}},
      {{0xFFF1, 56977, 56248, 100, 0xFFF0}, {0xFFF0, 100, 56248, 56977, 0xFFF1}},
      {{56613, 21669, 30000}, {21669, 56613, 30000}},
      {{0xFFF4}, {0xFFF4}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    Days d = c.in;
    // For the empty row the pointer may be null; with count 0 the call must still return 0.
    EXPECT_EQ(0, xl_makedbase_keverdate(d.data(), (int)d.size()));
    EXPECT_EQ(c.out, d);
  }
}

// A sort may ask for a pair in either order, and contradicting answers could leave the list
// wrongly ordered. Only signs are compared, not the size of the result.
TEST(MakedbaseDates, CompareIsAConsistentOrder) {
  const unsigned short days[] = {0, 1, 21670, 21671, 56248, 56613, 56977,
                                 0xFFEF, 0xFFF0, 0xFFF1, 0xFFF4};
  for (unsigned short a : days) {
    EXPECT_EQ(0, xl_makedbase_cmpint(&a, &a));
    for (unsigned short b : days) {
      int ab = xl_makedbase_cmpint(&a, &b), ba = xl_makedbase_cmpint(&b, &a);
      EXPECT_EQ(ab < 0, ba > 0) << a << " " << b;
    }
  }
}

// The expected line holds both days in hexadecimal, the label and the line end. In the rows,
// language 1 is Hungarian, 2 English and 3 German; letters outside ASCII are single bytes such as
// \xA0.
struct LabelCase {
  const char* what;
  int dbtype, dbno;
  unsigned from, to, gazette;
  int language;
  const char* line;
};

TEST(MakedbaseDates, IntervalLabels) {
  // The to-day is the first day after the interval, so its date is printed one day earlier: 21670
  // (0x54a6) to 21671 (0x54a7) reads 2004.V.1. on both sides. Marker 56613 reads as indefinite for
  // type 50 with database 3, but as EU membership for type 128 or database 16.
  const LabelCase cases[] = {
      // Ordinary databases.
      {"dates of from and of the day before to", 50, 3, 21670, 21671, 0, 1,
       " 54a6 54a7 2004.V.1. - 2004.V.1.\r\n"},
      {"longer interval", 50, 3, 20088, 21670, 0, 2, " 4e78 54a6 2000.I.1. - 2004.IV.30.\r\n"},
      {"no start, no end", 50, 3, 0xFFF0, 0xFFF1, 0, 1, " fff0 fff1 -\r\n"},
      {"no start", 50, 3, 0xFFF0, 21671, 0, 3, " fff0 54a7 - 2004.V.1.\r\n"},
      {"up to Nice", 50, 3, 21670, 56248, 0, 2, " 54a6 dbb8 2004.V.1. - Up to Treaty of Nice\r\n"},
      {"from Nice", 50, 3, 56248, 56613, 0, 3, " dbb8 dd25 Ab Vertrag von Nizza -\r\n"},
      {"EU marker reads indefinite", 50, 3, 21670, 56613, 0, 1,
       " 54a6 dd25 2004.V.1. - hat\xA0rozatlan\r\n"},
      {"from EU marker", 50, 3, 56613, 56977, 0, 2, " dd25 de91 indefinite -\r\n"},
      {"open end", 50, 3, 21670, 0xFFF1, 0, 1, " 54a6 fff1 2004.V.1. -\r\n"},
      {"gazette state", 50, 3, 0xFFF4, 21670, 21670, 1,
       " fff4 54a6 k\x94zl\x94ny\xA0llapot (2004.V.1.)\r\n"},
      {"unknown language is Hungarian", 50, 3, 21670, 56248, 0, 9,
       " 54a6 dbb8 2004.V.1. - Nizz\xA0ig\r\n"},
      // Type 128 and above, and database 16: the EU-membership words.
      {"up to EU membership", 128, 3, 21671, 56613, 0, 1,
       " 54a7 dd25 2004.V.2. - EU-csatlakoz\xA0sig\r\n"},
      {"from EU membership", 46, 16, 56613, 56977, 0, 2,
       " dd25 de91 From EU membership - indefinite\r\n"},
      {"from Nice to open", 200, 1, 56248, 0xFFF1, 0, 3, " dbb8 fff1 Ab Vertrag von Nizza - \r\n"},
      {"no start", 128, 1, 0xFFF0, 21670, 0, 1, " fff0 54a6  - 2004.IV.30.\r\n"},
      {"from EU in Hungarian", 128, 1, 56613, 0xFFF1, 0, 1, " dd25 fff1 EU-csatlakoz\xA0st\xA2l - \r\n"},
      {"gazette day without a year", 128, 1, 0xFFF4, 21670, 0xFFF2, 2, " fff4 54a6 Gazette status\r\n"},
      {"gazette day with a date", 46, 16, 0xFFF4, 21670, 21670, 3,
       " fff4 54a6 Gesetzblattzustand (2004.V.1.)\r\n"},
  };
  for (const LabelCase& c : cases) {
    char out[XL_KIVESZDATE_LEN];
    EXPECT_EQ(0, xl_makedbase_kiveszdate(c.dbtype, c.dbno, c.from, c.to, out, c.gazette, c.language))
        << c.what;
    EXPECT_STREQ(c.line, out) << c.what;
  }
}

TEST(MakedbaseDates, EveryLabelLineFitsAndReadsBack) {
  const unsigned days[] = {0, 21670, 0xFFEF, 56248, 56613, 56977, 0xFFF0, 0xFFF1, 0xFFF2, 0xFFF4};
  const int types[][2] = {{50, 3}, {128, 3}, {46, 16}};
  // This makes 5 * 3 * 10 * 10 = 1500 lines, including pairs that are no real interval, such as
  // 0xFFF1 to 0.
  for (int lang = 0; lang <= 4; lang++)
    for (const auto& t : types)
      for (unsigned f : days)
        for (unsigned to : days) {
          char out[XL_KIVESZDATE_LEN + 16];
          // The filler is not zero, so strlen stops only where the function wrote an end. The 16
          // spare bytes let a slightly overlong line show up by its length instead of damaging the
          // stack.
          memset(out, 'Z', sizeof out);
          xl_makedbase_kiveszdate(t[0], t[1], f, to, out, 0xFFEF, lang);
          size_t n = strlen(out);
          ASSERT_LT(n, (size_t)XL_KIVESZDATE_LEN);
          EXPECT_EQ(std::string("\r\n"), std::string(out + n - 2));
          unsigned rf, rt;
          char label[128];
          // The engine reads the lines back with " %X %X %[^\r\n]".
          int fields = sscanf(out, " %X %X %127[^\r\n]", &rf, &rt, label);
          EXPECT_GE(fields, 3) << out;
          EXPECT_EQ(f, rf);
          EXPECT_EQ(to, rt);
        }
}

// The engine keeps a loaded list after the call returns, so TearDown releases it; otherwise one
// test's entries could answer the next test's names. A fatal failure in SetUp makes GoogleTest
// skip the test body.
class JogterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.ok());
    dir_ = tmp_.path();
  }
  void TearDown() override { xl_makedbase_close_jogter(nullptr); }
  std::string write(const std::string& name, const std::string& body) {
    std::string path = tmp_ / name;
    xttest::write_file(path, body);
    return path;
  }
  xttest::TempDir tmp_{"xtjogter"};
  std::string dir_;
};

TEST_F(JogterTest, CodesOfFileNames) {
  // Blank lines and lines starting with # or ; get no number, so the entries count from 0 to 3. A
  // name is matched by its extension and fourth character, ignoring case: 998E0001.KR gives KR and
  // E, entry 2. A fourth character that is no kind letter falls to the entry with 0.
  std::string path = write("jogter.lst",
                           "# legal areas\r\n"
                           "\r\n"
                           "; comment\r\n"
                           "01 TV T T\x94rv\x82ny\r\n"
                           "02 tv 0 egy\x82" "b\r\n"
                           "03 KR E Korm\xA0nyrendelet\r\n"
                           "04 ABCDE F t\xA3l hossz\xA3\r\n");
  ASSERT_EQ(0, xl_makedbase_init_jogter(path.c_str()));
  struct Case { const char* name; int no, found; };
  const Case cases[] = {
      {"998T0012.TV", 0, 0},
      {"998t0012.tv", 0, 0},
      {"998X0012.TV", 1, 1},     // X is no kind letter
      {"99870012.TV", 1, 1},     // neither is a digit
      {"998E0001.KR", 2, 2},
      {"998D0001.ABC", 3, 3},    // a five-character code is cut to four
      {"998Q0001.ZZ", 5, -1},    // not listed: count + 1
      {"dir/998T0012.TV", 0, 0},
      {"", 5, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.no, xl_makedbase_filename_to_no(c.name)) << c.name;
    EXPECT_EQ(c.found, xl_makedbase_search_jogter(c.name)) << c.name;
  }
}

TEST_F(JogterTest, EmptyMissingAndBadLists) {
  std::string empty = write("empty.lst", "# nothing\r\n");
  ASSERT_EQ(0, xl_makedbase_init_jogter(empty.c_str()));
  // With no entries loaded, count + 1 is 1, the answer for a name that is not listed.
  EXPECT_EQ(1, xl_makedbase_filename_to_no("998T0012.TV"));
  EXPECT_EQ(-21, xl_makedbase_init_jogter((dir_ + "/missing.lst").c_str()));
  EXPECT_EQ(1, xl_makedbase_filename_to_no("998T0012.TV"));
  // The first line alone would make 998T0012.TV entry 0, so the 1 expected below shows that the
  // failure on the second line also drops what was already read.
  std::string bad = write("bad.lst", "01 TV T\r\nNOBLANK\r\n");
  EXPECT_EQ(-11, xl_makedbase_init_jogter(bad.c_str()));
  EXPECT_EQ(1, xl_makedbase_filename_to_no("998T0012.TV"));  // list released
  EXPECT_EQ(0, xl_makedbase_close_jogter("unused"));
}

TEST_F(JogterTest, OverlongLineIsOneLineAndListStopsAt1024) {
  // The first line has 403 characters. Read in pieces, it would upset the numbering, and KR E
  // would not be entry 1.
  std::string body = "01 " + std::string(400, 'Q') + "\r\n02 KR E\r\n";
  std::string path = write("long.lst", body);
  ASSERT_EQ(0, xl_makedbase_init_jogter(path.c_str()));
  EXPECT_EQ(1, xl_makedbase_search_jogter("998E0001.KR"));
  body.clear();
  // Entry i has the code of three letters and "T"; the file name
  // "998T0001.<letters>" gives exactly that code.
  auto letters = [](int i) {
    // The letters are the base-26 digits of i, lowest first, so codes are distinct below 17576: 0
    // gives AAA, 1023 gives JNB and 1024 gives KNB.
    std::string l;
    l += (char)('A' + i % 26);
    l += (char)('A' + (i / 26) % 26);
    l += (char)('A' + i / 676);
    return l;
  };
  for (int i = 0; i < 1100; i++) body += std::to_string(i) + " " + letters(i) + " T\r\n";
  path = write("many.lst", body);
  // Loading succeeds although the file has 1100 entries; those from index 1024 on are left out.
  ASSERT_EQ(0, xl_makedbase_init_jogter(path.c_str()));
  EXPECT_EQ(0, xl_makedbase_search_jogter(("998T0001." + letters(0)).c_str()));
  EXPECT_EQ(1023, xl_makedbase_search_jogter(("998T0001." + letters(1023)).c_str()));
  EXPECT_EQ(-1, xl_makedbase_search_jogter(("998T0001." + letters(1024)).c_str()));
  EXPECT_EQ(1025, xl_makedbase_filename_to_no(("998T0001." + letters(1024)).c_str()));
}

}  // namespace
