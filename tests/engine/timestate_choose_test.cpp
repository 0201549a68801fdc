// Tests of choosing the time state in force: the last match wins, fallbacks
// for days outside every state and for "the latest", the EU-accession marker
// between 2004-05-01 and 2004-05-02, the change count, database 73, the
// no-date day, comment lines and broken files. Time-state files are written
// with the online update's line formatter, as the first pass writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dbtext/xl_dates.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "engine/dbtext/makedbase_dates.h"
#include "tests/support/engine_env.h"

namespace {

// These values share the 16-bit range with real day words made by D, so a window bound can be a
// date or a reserved marker and both are compared as plain unsigned numbers.
const unsigned NOEND = XL_DAY_NODATE, EU = XL_DAY_EU, GAZ = XL_DAY_TOGAZETTE;
unsigned D(int y, int m, int d) { return xl_DateToWord(y, m, d, 0); }

// Both days belong to the window: the gap rows below expect a state to be in force on its own last
// day. Two states may therefore share a day, and the later line then wins.
struct State {
  unsigned from, to;
};

struct Case {
  const char* what;
  std::vector<State> states;
  unsigned day;
  // For 0xFFFF and 0xFFF2 the rows expect index 0 together with the window of the last state, so
  // index and window need not point at the same line of the file.
  int index;          // chosen state index
  unsigned from, to;  // window
  // 0xFFF1 stands for no next state; the fallback rows expect it too, although another state may
  // start after the day asked for.
  unsigned next;      // next-state day
  // Held as double, so the unsigned days in the table need an explicit cast: a brace initialiser
  // refuses the narrowing of a non-constant integer. Day words are small enough for the comparison
  // to stay exact. 0xFFF2 stands for no previous state.
  double prev;        // previous from-day
  int changes;
  // The default lets a row leave the number out; only the last row sets it, to 73.
  int dbno = 5;
};

// The fixture fakes one list on one database without opening a text: SetUp fills the list record,
// write_states supplies the time-state file it names, and xl_hatalyos_time then reads that file
// and writes its choice back into the same record.
class ChooseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.ok);
    xtenv::use_write_dir(tmp);
    // The catalogue is filled from index 1, and the list's dbase field holds that index, not the
    // database number 5.
    dbaset[1]->no = 5;
    dbaset[1]->type = 60;
    dbasecount = 1;
    l = xl_list_rec(0);
    ASSERT_NE(l, nullptr);
    l->dbase = 1;
    l->kind = XL_LIST_TEXT;
    l->hastimes = 1;
    // Only the bare name goes into the record. The file itself is written to the kuka folder below
    // the write directory, where the engine looks for its work files.
    snprintf(l->work[XL_WF_TIMES], XL_WORKNAMELEN, "idok.txt");
  }
  // The extra text is put in front of the states, so comment lines come first and would shift
  // every expected index if they were counted as states.
  void write_states(const std::vector<State>& s, const std::string& extra = "") {
    std::string text = extra;
    for (const State& st : s) {
      char line[XL_KIVESZDATE_LEN];
      xl_makedbase_kiveszdate(60, dbaset[1]->no, st.from, st.to, line, D(2005, 1, 1), 1);
      text += line;
    }
    xtenv::write_file(tmp / "kuka/idok.txt", text);
  }
  // Declared before the engine, so it is destroyed after it and the write directory outlives the
  // engine that uses it.
  xttest::TempDir tmp;
  xtenv::Engine env;
  // Points into the engine's own list table; the fixture must not free it.
  liststru* l = nullptr;
};

TEST_F(ChooseTest, StateInForce) {
  const std::vector<State> two = {{D(2000, 1, 1), D(2004, 5, 1)}, {D(2004, 5, 1), D(2010, 1, 1)}};
  // The EU marker closes one state and opens the next. It behaves like a point between two days:
  // 2004-05-01 still falls in the first state, 2004-05-02 already in the second.
  const std::vector<State> eu = {{D(2003, 1, 1), EU}, {EU, NOEND}};
  const std::vector<State> three = {{D(2000, 1, 1), D(2003, 1, 1)}, {D(2003, 1, 1), EU}, {EU, NOEND}};
  // Two states with a gap between them: no later state starts on either's
  // last day.
  const std::vector<State> gap = {{D(2000, 1, 1), D(2004, 4, 30)}, {D(2004, 6, 1), D(2006, 12, 31)}};
  // When no state matches, the first one is shown but prev is the from-day of the last one. For
  // 2011-01-01 on "two", the window is 2000-01-01 to 2004-05-01 and prev is 2004-05-01. Database
  // 73 also shows the first state but expects no previous day.
  const Case cases[] = {
      {"shared boundary: the last match wins", two, D(2004, 5, 1), 1, D(2004, 5, 1), D(2010, 1, 1),
       0xFFF1, (double)D(2000, 1, 1), 1},
      {"inside the first", two, D(2001, 6, 1), 0, D(2000, 1, 1), D(2004, 5, 1), D(2004, 5, 1),
       0xFFF2, 1},
      {"after every state: the first", two, D(2011, 1, 1), 0, D(2000, 1, 1), D(2004, 5, 1), 0xFFF1,
       (double)D(2004, 5, 1), 1},
      {"before every state: the first", two, D(1990, 1, 1), 0, D(2000, 1, 1), D(2004, 5, 1), 0xFFF1,
       (double)D(2004, 5, 1), 1},
      {"the latest", two, 0xFFFF, 0, D(2004, 5, 1), D(2010, 1, 1), 0xFFF1, (double)D(2004, 5, 1), 1},
      {"open day: the newest", two, 0xFFF2, 0, D(2004, 5, 1), D(2010, 1, 1), 0xFFF1,
       (double)D(2004, 5, 1), 1},
      {"the second in force on its own last day", gap, D(2006, 12, 31), 1, D(2004, 6, 1),
       D(2006, 12, 31), 0xFFF1, (double)D(2000, 1, 1), 1},
      {"the first in force on its own last day", gap, D(2004, 4, 30), 0, D(2000, 1, 1),
       D(2004, 4, 30), D(2004, 6, 1), 0xFFF2, 1},
      {"a day between the two: the first as fallback", gap, D(2004, 5, 15), 0, D(2000, 1, 1),
       D(2004, 4, 30), 0xFFF1, (double)D(2004, 6, 1), 1},
      {"EU marker not yet on 2004-05-01", eu, D(2004, 5, 1), 0, D(2003, 1, 1), EU, EU, 0xFFF2, 1},
      {"EU marker in force on 2004-05-02", eu, D(2004, 5, 2), 1, EU, NOEND, 0xFFF1,
       (double)D(2003, 1, 1), 1},
      {"three states count two changes", three, D(2002, 1, 1), 0, D(2000, 1, 1), D(2003, 1, 1),
       D(2003, 1, 1), 0xFFF2, 2},
      {"one state counts one change", {{D(2000, 1, 1), NOEND}}, D(2002, 1, 1), 0, D(2000, 1, 1),
       NOEND, 0xFFF1, 0xFFF2, 1},
      {"a gazette line is no change", {{GAZ, D(2000, 1, 1)}, {D(2000, 1, 1), NOEND}},
       D(2002, 1, 1), 1, D(2000, 1, 1), NOEND, 0xFFF1, (double)GAZ, 1},
      {"no-date day takes the first no-date state",
       {{XL_DAY_NODATE_BEFORE, D(2000, 1, 1)}, {D(2000, 1, 1), NOEND}}, XL_DAY_NODATE_BEFORE, 0,
       XL_DAY_NODATE_BEFORE, D(2000, 1, 1), D(2000, 1, 1), 0xFFF2, 1},
      {"database 73: always the first", two, D(2008, 1, 1), 0, D(2000, 1, 1), D(2004, 5, 1), 0xFFF1,
       0xFFF2, 1, 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before write_states, which passes this number to the line formatter, and before
    // the choice, which depends on it for database 73.
    dbaset[1]->no = c.dbno;
    write_states(c.states, "# megjegyzes\r\n; masik\r\n");
    // All rows reuse the same list record, so each call has to overwrite everything the row before
    // left there. A failure here ends the whole test, not just the row.
    ASSERT_EQ(xl_hatalyos_time(0, c.day), 0);
    EXPECT_EQ(l->stateindex, c.index);
    EXPECT_EQ(l->fromday, c.from);
    EXPECT_EQ(l->today, c.to);
    EXPECT_EQ(l->nextday, c.next);
    EXPECT_EQ(l->prevday, c.prev);
    EXPECT_EQ(l->changecount, c.changes);
    EXPECT_EQ(l->shownfrom, c.from);
    EXPECT_EQ(xl_lastchangeday, c.from);
    EXPECT_EQ(xl_list_get_idogepcount(0), c.index);
    EXPECT_EQ(xl_list_get_valtozascount(0), c.changes);
    EXPECT_GT(strlen(l->statelabel), 0u);
    EXPECT_LE(strlen(l->statelabel), 40u);
  }
}

TEST_F(ChooseTest, BrokenOrMissingFiles) {
  // The second field is not a hexadecimal day, so the call fails and leaves the record at index 0,
  // no changes and no next state instead of a half-read choice.
  xtenv::write_file(tmp / "kuka/idok.txt", " 5b20 zzzz\r\n");
  EXPECT_EQ(xl_hatalyos_time(0, D(2001, 1, 1)), -1);
  EXPECT_EQ(l->stateindex, 0);
  EXPECT_EQ(l->changecount, 0);
  EXPECT_EQ(l->nextday, 0xFFF1u);
  ::remove((tmp / "kuka/idok.txt").c_str());
  EXPECT_EQ(xl_hatalyos_time(0, D(2001, 1, 1)), -1);
  // The first slot number past the table is refused before any list record is used.
  EXPECT_EQ(xl_hatalyos_time(XL_LISTMAX_HARD, D(2001, 1, 1)), -1);
  // A text without a time-state file keeps the open window.
  l->work[XL_WF_TIMES][0] = 0;
  // An empty file name counts as success, even with hastimes still set; a name whose file is
  // missing is an error, as above.
  ASSERT_EQ(xl_hatalyos_time(0, D(2001, 1, 1)), 0);
  EXPECT_EQ(l->fromday, 0xFFF2u);
  EXPECT_EQ(l->today, 0xFFF2u);
}

TEST_F(ChooseTest, GettersOfAnInvalidListGiveTheirFallbacks) {
  const int bad = XL_LISTMAX_HARD + 3;
  EXPECT_EQ(xl_list_get_ido1(bad), 0xFFFFu);
  EXPECT_EQ(xl_list_get_ido2(bad), 0xFFFFu);
  EXPECT_EQ(xl_list_get_idogepcount(bad), -1);
  EXPECT_EQ(xl_list_get_valtozascount(bad), -1);
  EXPECT_EQ(xl_text_isidogep(bad), -1);
  EXPECT_STREQ(xl_list_get_date(bad), "");
  EXPECT_STREQ(xl_list_get_dbase(bad), "");
  EXPECT_STREQ(xl_list_get_title(bad), "");
  EXPECT_STREQ(xl_text_textname(bad), "");
  EXPECT_EQ(xl_text_iskzl(bad), -1);
  EXPECT_EQ(xl_text_lancolasiname(bad, 0), -1);
  EXPECT_EQ(xl_cimmut_paraisverdanis(bad, "x"), -1);
  // Room for two captions and the three characters of " - ". The buffer starts non-empty, so an
  // empty result must come from the call.
  char out[2 * XL_CAPTIONLEN + 3] = "x";
  EXPECT_STREQ(xl_list_get_tabtitle(bad, out, nullptr, nullptr), "");
}

TEST_F(ChooseTest, ListFieldsAndNames) {
  // Spaces are dropped inside the date as well as at its ends; a longer text is cut to 40
  // characters, as the 60 sevens below show.
  ASSERT_EQ(xl_list_set_date(0, " 2005. 03. 01. "), 0);
  EXPECT_STREQ(xl_list_get_date(0), "2005.03.01.");
  std::string longdate(60, '7');
  ASSERT_EQ(xl_list_set_date(0, longdate.c_str()), 0);
  EXPECT_EQ(strlen(xl_list_get_date(0)), 40u);

  ASSERT_EQ(xl_text_setdate(0, D(2000, 1, 1), D(2003, 1, 1), 0), 0);
  // Setting a window by hand is not a choice of state, so the last change day goes back to the
  // open value.
  EXPECT_EQ(xl_lastchangeday, 0xFFF2u);
  EXPECT_EQ(xl_list_get_ido1(0), D(2000, 1, 1));
  EXPECT_EQ(xl_list_get_ido2(0), D(2003, 1, 1));

  snprintf(l->tabtitle1, XL_CAPTIONLEN, "JELOL");
  char out[2 * XL_CAPTIONLEN + 3], a[XL_CAPTIONLEN], b[XL_CAPTIONLEN];
  // With the second caption still empty, the separator must not appear.
  EXPECT_STREQ(xl_list_get_tabtitle(0, out, a, b), "JELOL");
  snprintf(l->tabtitle2, XL_CAPTIONLEN, "2005. evi I.");
  EXPECT_STREQ(xl_list_get_tabtitle(0, out, a, b), "JELOL - 2005. evi I.");
  EXPECT_STREQ(b, "2005. evi I.");

  snprintf(l->textname, XL_PATHMAX, "a05t0001.tv");
  EXPECT_STREQ(xl_text_textname(0), "A05T0001.TV");

  // The verdict compares the file name in the title line with the textname set above. In database
  // 77 the name matches exactly or with one E added, but not with an X; in database 5 even the
  // exact name gives 0.
  struct V {
    int dbno;
    const char* line;
    int result;
  } verd[] = {{77, "0 8 30 0 # A05T0001.TV cim", 1}, {77, "0 8 30 0 # A05T0001.TVE cim", 1},
              {77, "0 8 30 0 # A05T0001.TVX cim", 0}, {5, "0 8 30 0 # A05T0001.TV cim", 0}};
  for (const V& v : verd) {
    SCOPED_TRACE(v.line);
    dbaset[1]->no = v.dbno;
    EXPECT_EQ(xl_cimmut_paraisverdanis(0, v.line), v.result);
  }

  // The count comes from the file's size at 18 bytes a record: 126 zero bytes give 7. A missing
  // file counts as 0.
  xtenv::write_file(tmp / "comment.idx", std::string(18 * 7, '\0'));
  EXPECT_EQ(xl_get_commentcount((tmp / "comment.idx").c_str()), 7);
  EXPECT_EQ(xl_get_commentcount((tmp / "nincs.idx").c_str()), 0);
}

}  // namespace
