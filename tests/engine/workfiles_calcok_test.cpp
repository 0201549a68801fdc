// Tests of the visibility rule of the second pass: the date test with its
// reserved days and the EU-accession marker, the three include modes, the
// switches of every include kind and the companion databases they need.
#include <gtest/gtest.h>

#include "engine/dbtext/xl_dates.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_workfiles.h"
#include "tests/support/engine_env.h"

namespace {

const unsigned OPEN = XL_DAY_OPEN, NOEND = XL_DAY_NODATE, EU = XL_DAY_EU;
// These calls run while the program's globals are set up, before any fixture starts the engine, so
// the date conversion must not depend on a running engine.
const unsigned D2000 = xl_DateToWord(2000, 1, 1, 0), D2003 = xl_DateToWord(2003, 1, 1, 0);
const unsigned MAY1 = xl_DateToWord(2004, 5, 1, 0), MAY2 = xl_DateToWord(2004, 5, 2, 0);

// F and G are the window asked for, pf and pt the days of the paragraph. A paragraph is visible
// when the window lies wholly inside its own days, not when the two merely overlap.
struct DateCase {
  const char* what;
  unsigned F, G, pf, pt;
  int visible;
};

// Calls the rule directly with made-up days and flags; no text is opened. The results depend on
// the global switches and the catalogue, so those are the state each test has to set up.
class CalcokTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.ok);
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
    // Mode 1 is the starting point: an include then needs only its own switch, with no opened
    // marker.
    xl_switch[XL_SW_ALLINCLUDE] = 1;
  }
  void TearDown() override {
    // Clears the switches again so that tests outside this fixture in the same process do not
    // inherit them.
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
  }
  // The paragraph has no days and so passes the date test, which leaves the result to the flags
  // and switches alone. The opened markers are taken by value, so whatever the rule writes there
  // is lost after the call.
  int ok(unsigned flags, unsigned inclno = 0, unsigned opened = 0, int current = 1) {
    return xl_trdl_calcok(D2003, NOEND, OPEN, OPEN, inclno, current, flags, &opened);
  }
  xtenv::Engine env;
};

TEST_F(CalcokTest, DateTest) {
  // With a paragraph valid from 2000 to 2003, the window 2000 to 2003 passes and 2000 to the EU
  // marker fails, as it ends later. Against the marker, 2004-05-01 counts as earlier and
  // 2004-05-02 as later, both for from-days and for to-days.
  const DateCase cases[] = {
      {"no days pass any window", D2003, EU, OPEN, OPEN, 1},
      {"open window shows dated paragraphs", OPEN, OPEN, D2000, D2003, 1},
      {"enclosed window", D2000, D2003, D2000, D2003, 1},
      {"window ends after the paragraph", D2000, EU, D2000, D2003, 0},
      {"window starts before the paragraph", D2000, D2003, D2003, NOEND, 0},
      {"same real day never visible", OPEN, OPEN, D2003, D2003, 0},
      {"gazette day of a paragraph never", OPEN, OPEN, XL_DAY_GAZETTE, NOEND, 0},
      {"gazette window, gazette paragraph", XL_DAY_TOGAZETTE, NOEND, XL_DAY_TOGAZETTE,
       XL_DAY_TOGAZETTE, 1},
      {"gazette window, dated paragraph", XL_DAY_TOGAZETTE, NOEND, D2000, NOEND, 0},
      {"before-1945 from-day counts as 0", D2000, D2003, XL_DAY_NODATE_BEFORE, D2003, 1},
      {"EU marker from-day: not on 2004-05-01", MAY1, NOEND, EU, NOEND, 0},
      {"EU marker from-day: on 2004-05-02", MAY2, NOEND, EU, NOEND, 1},
      {"EU marker to-day: 2004-05-01 still in force", D2003, MAY1, D2003, EU, 1},
      {"EU marker to-day: 2004-05-02 not", D2003, MAY2, D2003, EU, 0},
      {"EU window on EU paragraph", EU, NOEND, EU, NOEND, 1},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at zero for every row, so no marker opened by one row can influence the next.
    unsigned opened = 0;
    EXPECT_EQ(xl_trdl_calcok(c.F, c.G, c.pf, c.pt, 0, 1, 0, &opened), c.visible);
  }
}

// The default catalogue of the fixture has no companion databases, so rows that need database 30,
// 32 or 44 expect the paragraph to be hidden even with the switch on.
struct SwitchCase {
  const char* what;
  int mode;
  // The value matters as well as the switch: for kind 2, value 1 shows sub 1 (both flag bits) and
  // value 2 is needed for sub 2 (INC2B alone).
  int sw;          // switch set to value (-1 none)
  int value;
  unsigned flags;
  unsigned inclno;
  unsigned opened;
  int current;
  int visible;
};

TEST_F(CalcokTest, IncludeModesAndSwitches) {
  // In mode 2 an include also needs the marker of its own kind opened: kind 1 is shown with J1 but
  // not with J3. Bit 15 of the include number is no part of the year: 2005 | 0x8000 is 0x87D5 and
  // still reads as 2005.
  const SwitchCase cases[] = {
      {"plain paragraph, mode 0", 0, -1, 0, XL_PF_HEADING, 0, 0, 1, 1},
      {"include hidden in mode 0", 0, XL_SW_BH, 1, XL_PF_INC1, 2005, 0, 1, 0},
      {"marker hidden in mode 0", 0, -1, 0, XL_PF_MARK_J1, 0, 0, 1, 0},
      {"marker hidden in mode 1", 1, -1, 0, XL_PF_MARK_J1, 0, 0, 1, 0},
      {"marker shown in mode 2", 2, -1, 0, XL_PF_MARK_J1, 0, 0, 1, 1},
      {"kind 1 needs its switch", 1, -1, 0, XL_PF_INC1, 2005, 0, 1, 0},
      {"kind 1 with switch", 1, XL_SW_BH, 1, XL_PF_INC1, 2005, 0, 1, 1},
      {"kind 1 include number masks bit 15", 1, XL_SW_BH, 1, XL_PF_INC1, 2005 | 0x8000, 0, 1, 1},
      {"mode 2: kind 1 closed marker", 2, XL_SW_BH, 1, XL_PF_INC1, 2005, 0, 1, 0},
      {"mode 2: kind 1 opened marker", 2, XL_SW_BH, 1, XL_PF_INC1, 2005, XL_PF_MARK_J1, 1, 1},
      {"mode 2: other marker opened", 2, XL_SW_BH, 1, XL_PF_INC1, 2005, XL_PF_MARK_J3, 1, 0},
      {"court decision needs switch", 1, -1, 0, XL_PF_BIRHAT, 0, 0, 1, 0},
      {"court decision with switch", 1, XL_SW_BIRHAT, 1, XL_PF_BIRHAT, 0, 0, 1, 1},
      {"court decision not current", 1, XL_SW_BIRHAT, 1, XL_PF_BIRHAT, 0, 0, 0, 0},
      {"kind 2 sub 1 with switch 1", 1, XL_SW_APEH, 1, XL_PF_INC2A | XL_PF_INC2B, 0, 0, 1, 1},
      {"kind 2 sub 2 needs switch 2", 1, XL_SW_APEH, 1, XL_PF_INC2B, 0, 0, 1, 0},
      {"kind 2 sub 2 with switch 2", 1, XL_SW_APEH, 2, XL_PF_INC2B, 0, 0, 1, 1},
      {"mode 2 kind 2 sub 2, switch 1", 2, XL_SW_APEH, 1, XL_PF_INC2B, 0, XL_PF_MARK_J2, 1, 0},
      {"kind 3", 1, XL_SW_VERSENY, 1, XL_PF_INC3, 0, 0, 1, 1},
      {"kind 4 off", 1, XL_SW_VERSENY, 1, XL_PF_INC4, 0, 0, 1, 0},
      {"kind 5 number 30 needs database 30", 1, XL_SW_SZAMVITEL, 1, XL_PF_INC5A | XL_PF_INC5B, 30, 0,
       1, 0},
      {"kind 5 other number", 1, XL_SW_SZAMVITEL, 1, XL_PF_INC5A | XL_PF_INC5B, 7, 0, 1, 1},
      {"kind 6 number 32 needs database 32", 2, XL_SW_KOMMENTAR, 1, XL_PF_INC6, 32, XL_PF_MARK_J6, 1,
       0},
      {"kind 6 marker of a missing database", 2, -1, 0, XL_PF_MARK_J6, 44, 0, 1, 0},
      {"kind 7", 1, XL_SW_KOMMENTAR, 1, XL_PF_INC7, 0, 0, 1, 1},
      {"kind 9 justification", 1, XL_SW_INDOKOLAS, 1, XL_PF_INC9, 0, 0, 1, 1},
      {"kind 8 justification off", 1, -1, 0, XL_PF_INC8, 0, 0, 1, 0},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the row before switched on; otherwise a row that expects a missing switch could
    // pass the rule by accident.
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
    xl_switch[XL_SW_ALLINCLUDE] = c.mode;
    // Rows without a switch carry -1, which must not be used as an index.
    if (c.sw >= 0) xl_switch[c.sw] = c.value;
    EXPECT_EQ(ok(c.flags, c.inclno, c.opened, c.current), c.visible);
  }
}

TEST_F(CalcokTest, IncludeYearWindows) {
  // A zero bound is no limit, so from 2000 with no end admits 2030. Both ends are inclusive: 2000
  // to 2005 admits 2005 and refuses 2006.
  struct Y {
    int from, to;
    unsigned year;
    int visible;
  } cases[] = {{0, 0, 1999, 1}, {2000, 0, 1999, 0}, {2000, 0, 2030, 1},
               {2000, 2005, 2005, 1}, {2000, 2005, 2006, 0}};
  for (const Y& c : cases) {
    SCOPED_TRACE(c.year);
    xl_text_showbhinclude(1, c.from, c.to);
    EXPECT_EQ(ok(XL_PF_INC1, c.year), c.visible);
    // Switched off before the second kind is tried, so INC11 can only be visible through its own
    // switch and year window.
    xl_text_showbhinclude(0, 0, 0);
    xl_text_showebhinclude(1, c.from, c.to);
    EXPECT_EQ(ok(XL_PF_INC11, c.year), c.visible);
    xl_text_showebhinclude(0, 0, 0);
  }
}

TEST_F(CalcokTest, CompanionDatabasesInTheCatalogue) {
  // Databases 30 and 32 installed: their includes need only the switch.
  dbaset[1]->no = 30;
  // The rule looks for the database number in the catalogue, so any index below or at dbasecount
  // will do, and the count has to be raised with the entries.
  dbaset[2]->no = 32;
  dbasecount = 2;
  xl_switch[XL_SW_SZAMVITEL] = 1;
  xl_switch[XL_SW_KOMMENTAR] = 1;
  EXPECT_EQ(ok(XL_PF_INC5A, 30), 1);
  EXPECT_EQ(ok(XL_PF_INC6, 32), 1);
  xl_switch[XL_SW_ALLINCLUDE] = 2;
  // The marker of kind 6 follows the same need: with database 32 present it is shown in mode 2,
  // unlike the marker for the absent 44 above.
  EXPECT_EQ(ok(XL_PF_MARK_J6, 32), 1);
}

// Each entry is a paragraph and a keyword, and occurrences are counted from 0. Keyword 12 stands
// in paragraphs 3, 7 and 9, so occurrence 2 gives 9 and occurrence 3 gives 0, the same answer as
// for a keyword that is not there.
TEST(SearchTszo, NthOccurrenceOfAKeyword) {
  const xl_tszocc t[] = {{3, 12}, {5, 13}, {7, 12}, {9, 12}};
  EXPECT_EQ(xl_trdl_searchtszo(t, 4, 12, 0), 3);
  EXPECT_EQ(xl_trdl_searchtszo(t, 4, 12, 2), 9);
  EXPECT_EQ(xl_trdl_searchtszo(t, 4, 12, 3), 0);
  EXPECT_EQ(xl_trdl_searchtszo(t, 4, 13, 0), 5);
  EXPECT_EQ(xl_trdl_searchtszo(t, 4, 99, 0), 0);
}

}  // namespace
