// Tests of time states on texts opened from a fixture installation: the
// display paragraphs of one law for different days (the EU-accession marker
// included), the dates and validity texts of the details dialogs, force and
// change marking, and the gazette-state line of the time-state list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/dbtext/xl_dates.h"
#include "engine/xl_markup.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "engine/xl_switch.h"
#include "engine/xl_timestate.h"
#include "engine/xl_workfiles.h"
#include "tests/fixture/fixture_texts2.h"
#include "tests/support/textenv.h"

namespace {

unsigned D(int y, int m, int d) { return xl_DateToWord(y, m, d, 0); }

// Display form of every visible paragraph of a list.
std::vector<std::string> paragraphs(int slot) {
  // A null paragraph is kept as a visible placeholder, because building a std::string from a null
  // pointer is undefined and skipping it would hide the gap from the size check.
  std::vector<std::string> out;
  for (long v = 0; v < xl_list_rec(slot)->paracount; v++) {
    char* t = xl_text_para(slot, v);
    out.push_back(t ? t : "<null>");
  }
  return out;
}

bool has(const std::vector<std::string>& ps, const std::string& part) {
  for (const std::string& p : ps)
    if (p.find(part) != std::string::npos) return true;
  return false;
}

// Each test starts with the law already open in slot, every switch off and one fixture database
// installed. Tests that change the day or the paragraph count work on that list record and have to
// refresh it themselves.
class TimeTextTest : public ::testing::Test {
 protected:
  TimeTextTest() : env(xtenv::one_db(xtfix::markup_database(1))) {}
  void SetUp() override {
    ASSERT_TRUE(env.ok) << env.error;
    // The switches are global and decide which paragraphs are visible, so they are cleared before
    // the text is opened.
    for (int i = 0; i < XL_SW_COUNT; i++) xl_switch[i] = 0;
    slot = env.open(0, xtfix::kMarkupLaw);
    ASSERT_GE(slot, 0);
  }
  // Expected texts are written in this source's encoding while the engine returns CWI-2 bytes, so
  // accented literals must pass through here before any comparison.
  std::string cwi(const std::string& s) { return xtfix::to_cwi2(s); }
  xtenv::TextEnv env;
  int slot = -1;
};

TEST_F(TimeTextTest, DisplayParagraphsDifferByDay) {
  const xtfix::ExpectedDocument& e = env.doc(0, xtfix::kMarkupLaw);
  // The rows step over both boundaries of the law. The two neighbouring days in May 2004 give
  // different states, 1 and 2, because the boundary between them is the EU marker.
  struct Day {
    unsigned day;
    const char* shown;  // the version of the paragraph in force
    int state;
  } days[] = {
      {D(2001, 6, 1), "első változat", 0},
      {D(2004, 5, 1), "második változat", 1},
      {D(2004, 5, 2), "harmadik változat", 2},
      {D(2009, 1, 1), "harmadik változat", 2},
  };
  const char* versions[] = {"első változat", "második változat", "harmadik változat"};
  for (const Day& d : days) {
    SCOPED_TRACE(d.shown);
    // Choosing the day only sets the state and window of the list; the reopen after it rebuilds
    // the visible paragraphs. Reading them between the two calls would show the previous day's
    // text.
    ASSERT_EQ(xl_hatalyos_time(slot, d.day), 0);
    ASSERT_EQ(xl_text_reopen(slot), 0);
    EXPECT_EQ(xl_list_get_idogepcount(slot), d.state);
    EXPECT_EQ(xl_list_get_ido1(slot), e.states[d.state].from);
    EXPECT_EQ(xl_list_get_ido2(slot), e.states[d.state].to);
    std::vector<std::string> ps = paragraphs(slot);
    // Mode 0 hides the court decision, the marker and the include.
    EXPECT_EQ((int)ps.size(), e.states[d.state].visible - 3);
    // Checks all three versions, so a row fails both when the right one is missing and when
    // another one is still shown beside it.
    for (const char* v : versions)
      EXPECT_EQ(has(ps, cwi(v)), std::string(v) == d.shown) << v;
    EXPECT_TRUE(has(ps, cwi("I. Fejezet")));
    EXPECT_EQ(ps.back(), "@2fff2fff2~@N%~");
  }
  // Still the count of the whole text after the last row: three states give two changes, whichever
  // of them is shown.
  EXPECT_EQ(xl_list_get_valtozascount(slot), 2);
  EXPECT_EQ(xl_text_isidogep(slot), 1);
}

TEST_F(TimeTextTest, TheTextOpensInTheStateOfTheClosingDate) {
  const xtfix::ExpectedDocument& e = env.doc(0, xtfix::kMarkupLaw);
  // Nothing is chosen here, so these values come from opening the text in SetUp alone.
  EXPECT_EQ(xl_list_get_idogepcount(slot), e.opened_state);
  EXPECT_EQ(xl_list_get_ido1(slot), e.display_from);
  EXPECT_EQ(xl_list_get_ido2(slot), e.display_to);
}

TEST_F(TimeTextTest, DatesNoteAndValidityTexts) {
  char d[5][64], note[64];
  // Five dates, then the note, each in a buffer of the 64 bytes given as the last argument. A date
  // the text does not have comes back as "---".
  ASSERT_EQ(xl_text_info(slot, d[0], d[1], d[2], d[3], d[4], note, 64), 0);
  EXPECT_STREQ(d[0], cwi("2005.március.1.").c_str());
  EXPECT_STREQ(d[1], cwi("2005.április.1.").c_str());
  EXPECT_STREQ(d[2], "---");
  EXPECT_STREQ(d[3], cwi("2005.május.1.").c_str());
  EXPECT_STREQ(d[4], "---");
  EXPECT_STREQ(note, cwi(xtfix::kMarkupNote).c_str());

  // Validity of every version in the open window (all versions visible).
  long c[5];
  // 0xFFF2 on both sides is the open window, which lets dated paragraphs of every period through.
  ASSERT_EQ(xl_trdl_create_para(slot, &c[0], &c[1], &c[2], &c[3], &c[4], 0xFFF2, 0xFFF2, 0), 0);
  // Only the paragraph index was rebuilt, not the whole text, so the new count must be put into
  // the record by hand. Otherwise the calls below would be checked against the count of the
  // opening state.
  xl_list_rec(slot)->paracount = c[0];
  // The last day is printed inclusively: version 1 ends on 31 December 2002 and version 2 starts
  // the day after. The EU marker has no calendar day to print, so it appears as "határozatlan", as
  // the end of version 2 and the start of version 3.
  struct V {
    long para;  // visible index (mode 0 hides paragraphs 8, 9 and 10)
    const char* from;
    const char* to;
  } vs[] = {
      {xtfix::kLawVersion1 - 3, "2000.január.1.", "2002.december.31."},
      {xtfix::kLawVersion2 - 3, "2003.január.1.", "határozatlan"},
      {xtfix::kLawVersion3 - 3, "határozatlan", "---"},
      {xtfix::kLawTitle, "---", "---"},
  };
  for (const V& v : vs) {
    SCOPED_TRACE(v.para);
    char from[64], to[64];
    ASSERT_EQ(xl_text_parainfo(slot, v.para, from, to, 64), 0);
    EXPECT_STREQ(from, cwi(v.from).c_str());
    EXPECT_STREQ(to, cwi(v.to).c_str());
  }
  char from[64], to[64];
  // An index past the visible paragraphs is refused with -1.
  EXPECT_EQ(xl_text_parainfo(slot, c[0] + 5, from, to, 64), -1);
}

TEST_F(TimeTextTest, ForceAndChangeMarking) {
  EXPECT_EQ(xl_text_ishataly(slot), 1) << "in force from 2005-04-01, closing day 2010";
  EXPECT_EQ(xl_text_kiveszkellkez(slot), 1);
  EXPECT_EQ(xl_text_iskellkez(slot), 1);
  EXPECT_EQ(xl_text_iskzl(slot), 0);
  // A text without time states: in force, changes not marked.
  int plain = env.open(0, xtfix::kChunkText);
  // The second text is opened beside the first, so its answers must come from its own list record.
  ASSERT_GE(plain, 0);
  EXPECT_EQ(xl_text_isidogep(plain), 0);
  EXPECT_EQ(xl_text_ishataly(plain), 1);
  EXPECT_EQ(xl_text_kiveszkellkez(plain), 0);
  char d[5][64], note[64];
  // This text has no details to show, which the call reports as -1 and not as a set of empty
  // dates.
  EXPECT_EQ(xl_text_info(plain, d[0], d[1], d[2], d[3], d[4], note, 64), -1);
}

// A law with a gazette version in database 1, and database 3 as the gazette
// database that may or may not list it.
xtfix::Installation gazette_installation(const std::string& name, bool listed, bool with3) {
  // Builds the law with two paragraphs, one valid only on the gazette day and one from 2000 on.
  // Database 3 is added only when asked for, and holds either a document with the same file name
  // or an unrelated one.
  xtfix::Installation inst;
  xtfix::Database db = xtfix::markup_database(1);
  xtfix::Document d;
  d.file_name = name;
  d.title = "Kozlonyallapotos";
  d.valid_from = xtfix::day(2000, 1, 1);
  d.valid_to = xtfix::kDayNoEnd;
  d.paragraphs = {
      xtfix::Paragraph{"Kozlonyben", xtfix::kDayGazette, xtfix::kDayGazette},
      xtfix::Paragraph{"Hatalyos", xtfix::day(2000, 1, 1), xtfix::kDayNoEnd},
  };
  // Replaces the documents that came with the markup database, so the law is document 0 and the
  // only one there.
  db.documents = {d};
  inst.databases.push_back(db);
  if (with3) {
    xtfix::Database kz;
    kz.number = 3;
    kz.name = "Kozlony";
    kz.short_name = "KOZL";
    xtfix::Document g;
    g.file_name = listed ? name : "A99T9999.TV";
    g.title = "Kozlony szam";
    g.paragraphs = {xtfix::Paragraph{"szoveg", xtfix::kDayOpen, xtfix::kDayOpen}};
    kz.documents = {g};
    inst.databases.push_back(kz);
  }
  return inst;
}

TEST(TimeGazette, GazetteStateLineOfTheTimeStateList) {
  // A gazette state adds a line to the list but no change: the listed law has two lines and still
  // one change, the unlisted one has one line and the same count.
  struct Case {
    const char* what;
    const char* name;
    bool listed;
    bool with3;
    int open_ok;
    int changes;
    int states;  // lines of the time-state list
  } cases[] = {
      {"listed in the gazette database", "A05T0007.TV", true, true, 1, 1, 2},
      {"not listed", "A05T0007.TV", false, true, 1, 1, 1},
      {"an .APE text never", "A05T0007.APE", true, true, 1, 1, 1},
      {"gazette database missing", "A05T0007.TV", true, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, because the installed databases differ; it is torn down at the end
    // of the row, also when the row leaves early.
    xtenv::TextEnv env(gazette_installation(c.name, c.listed, c.with3));
    ASSERT_TRUE(env.ok) << env.error;
    int slot = env.open(0, 0);
    if (!c.open_ok) {
      // Without database 3 the law does not open at all, so there is no slot and no list file to
      // look at.
      EXPECT_EQ(slot, -2);
      continue;
    }
    ASSERT_GE(slot, 0);
    EXPECT_EQ(xl_list_get_valtozascount(slot), c.changes);
    // The list record holds the bare name and WRITEPATH already ends with its separator, so the
    // two are simply joined.
    std::string times = std::string(WRITEPATH) + xl_list_rec(slot)->work[XL_WF_TIMES];
    IO_FILE* f = io_fopen(times.c_str(), "rb", 0);
    ASSERT_NE(f, nullptr);
    int lines = 0;
    bool gazette = false;
    char buf[256];
    while (io_fgets(buf, sizeof buf, f)) {
      lines++;
      // Compares the first field with its spaces on both sides, so fff4 as a line's to-day does
      // not count. The flag is collected over all lines, wherever the gazette line stands.
      gazette |= strncmp(buf, " fff4 ", 6) == 0;
    }
    io_fclose(f);
    EXPECT_EQ(lines, c.states);
    // Ties the two results together: the second line must be the gazette line and not a repeated
    // state.
    EXPECT_EQ(gazette, c.states == 2);
  }
}

}  // namespace
