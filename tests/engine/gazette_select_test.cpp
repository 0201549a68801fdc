// Tests of the title-index selections by gazette issue: the begin and index
// files of a publication (written by the fixture writer) select the titles
// of the issues whose label covers or equals the wanted one; out-of-range
// title numbers, bad offsets and counts, and missing files; the old form by
// the issue code of the title records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_gazette.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/support/open_env.h"

namespace {

const int kDocs = 20;

// Installation of database 1 (type 60) with an open title list.
struct GazetteEnv {
  xtopen::Installed inst;
  int cim = -1;
  explicit GazetteEnv(int type = 60) : inst(install(type)) {
    if (!inst.ok()) return;
    if (type != 60) {
      xtfix::Database db = xtopen::laws_db(kDocs);
      db.type = type;
      std::string error;
      if (!xtfix::write_title_index(db, inst.db().dir, nullptr, &error)) return;
      xtenv::write_file(inst.db().dir + xtfix::dates_name(1, type), xtfix::to_cwi2(db.date_text) + "\r\n");
    }
    if (inst.start() != 0) return;
    cim = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  }
  static xtfix::Installation install(int) {
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(kDocs));
    return i;
  }
  std::string dir() const { return inst.db().dir; }
  // Titles set in the list's bit file.
  std::vector<long> selected() const {
    std::string bits = xtopen::slurp(std::string(WRITEPATH) + xl_list_rec(cim)->work[XL_WF_BIT]);
    std::vector<long> t;
    for (size_t k = 0; k < bits.size() * 8; k++)
      if (static_cast<unsigned char>(bits[k / 8]) & (1u << (k % 8))) t.push_back(static_cast<long>(k));
    return t;
  }
};

std::vector<xtfix::GazetteIssue> issues() {
  return {
      {2009, "12", "2009.03.01.", {0, 1}},
      {2010, "5", "2010.01.15.", {2, 3, 4}},
      {2010, "10-15", "2010.02.01.", {5}},
      {2010, "12/A", "2010.03.01.", {6, 7}},
      {2010, "12/B", "2010.03.02.", {8}},
      {2010, "12", "2010.03.03.", {9, 3}},
  };
}

TEST(GazetteSelect, RangeRuleAndExactLabels) {
  struct Case {
    const char* name;
    bool exact;
    int year;
    const char* text;
    int rc;
    std::vector<long> titles;
  };
  const std::vector<Case> cases = {
      {"number covered by a single label, a range and suffixed labels", false, 2010, "12", 0,
       {3, 5, 6, 7, 8, 9}},
      {"number with suffix: only that suffix", false, 2010, "12/A", 0, {6, 7}},
      {"range inside a range label", false, 2010, "11-14", 0, {5}},
      {"range not covered", false, 2010, "9-14", 0, {}},
      {"number 0: every issue of the year", false, 2010, "0", 0, {2, 3, 4, 5, 6, 7, 8, 9}},
      {"year 0: every year", false, 0, "12", 0, {0, 1, 3, 5, 6, 7, 8, 9}},
      {"a '-' that is no range fails", false, 2010, "12-", -1, {}},
      {"exact label", true, 2010, "12/B", 0, {8}},
      {"exact label does not cover", true, 2010, "11-14", 0, {}},
      {"exact empty label: every issue of the year", true, 2009, "", 0, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GazetteEnv env;
    ASSERT_GE(env.cim, 0) << env.inst.error();
    std::string error;
    ASSERT_TRUE(xtfix::write_gazette(env.dir(), 1, 3, issues(), &error)) << error;
    long count = -5;
    int rc = c.exact ? xl_cimmut_kiadvany_146_XX(env.cim, 2, c.year, c.text, 1000, &count)
                     : xl_cimmut_kiadvany_34_145(env.cim, 2, c.year, c.text, 1000, &count);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(env.selected(), c.titles);
    if (rc == 0) {
      EXPECT_EQ(count, static_cast<long>(c.titles.size()));
    }
  }
}

// Damaged issue files: the selection fails (or skips what is not a title)
// and the bit file never holds titles the list does not have.
TEST(GazetteSelect, DamagedIssueFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> begin;   // begin lines; "@" stands for the whole default file
    std::vector<long> index;          // title numbers of the index file
    int rc;
    std::vector<long> titles;
  };
  const std::vector<Case> cases = {
      {"titles beyond the list and negative ones are ignored",
       {xtfix::gazette_begin_line(2010, "1", 0, 4, "d")}, {3, kDocs, 999999, -4}, 0, {3}},
      {"offset beyond the index file fails",
       {xtfix::gazette_begin_line(2010, "1", 100000, 1, "d")}, {3}, -1, {}},
      {"count beyond the index file fails",
       {xtfix::gazette_begin_line(2010, "1", 0, 5, "d")}, {3, 4}, -1, {}},
      {"negative count fails", {"2010,1,0,-3,d"}, {3}, -1, {}},
      {"negative offset fails", {"2010,1,-20,1,d"}, {3}, -1, {}},
      {"begin line that does not parse fails", {"2010,1,0,1,d", "garbage"}, {3}, -1, {}},
      {"unparsable index lines are skipped", {xtfix::gazette_begin_line(2010, "1", 0, 2, "d")},
       {-99, 4}, 0, {4}},
      {"lines longer than 64 bytes are read whole",
       {xtfix::gazette_begin_line(2010, "1", 0, 2, std::string(120, 'd'))}, {3, -98}, 0, {3, 4}},
      {"issue of another year is not read", {xtfix::gazette_begin_line(2011, "1", 100000, 1, "d")},
       {3}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GazetteEnv env;
    ASSERT_GE(env.cim, 0) << env.inst.error();
    std::string begin, index;
    for (const std::string& b : c.begin) begin += b + "\r\n";
    for (long t : c.index) {
      // -99: a line that is no index line; -98: title 4 after a long name.
      if (t == -99)
        index += "nonsense\r\n";
      else if (t == -98)
        index += std::string(100, 'N') + ".TV,5,4\r\n";
      else
        index += xtfix::gazette_index_line(t) + "\r\n";
    }
    xtenv::write_file(env.dir() + xtfix::gazette_begin_name(1, 1), begin);
    xtenv::write_file(env.dir() + xtfix::gazette_index_name(1, 1), index);
    long count = -5;
    EXPECT_EQ(xl_cimmut_kiadvany_34_145(env.cim, 0, 2010, "1", 0, &count), c.rc);
    EXPECT_EQ(env.selected(), c.titles);
    // The list still works after a failure.
    EXPECT_EQ(xl_list_select2(env.cim), 0);
  }
}

TEST(GazetteSelect, MissingFilesAndBadListsFail) {
  GazetteEnv env;
  ASSERT_GE(env.cim, 0) << env.inst.error();
  std::string error;
  ASSERT_TRUE(xtfix::write_gazette(env.dir(), 1, 1, issues(), &error)) << error;
  long count = 0;
  // The selection before holds every title; a failure leaves none.
  EXPECT_EQ(env.selected().size(), static_cast<size_t>(kDocs));
  EXPECT_EQ(xl_cimmut_kiadvany_34_145(env.cim, 7, 2010, "12", 0, &count), -1);
  EXPECT_TRUE(env.selected().empty());
  ::remove((env.dir() + xtfix::gazette_index_name(1, 1)).c_str());
  EXPECT_EQ(xl_cimmut_kiadvany_146_XX(env.cim, 0, 2010, "12", 0, &count), -1);
  EXPECT_EQ(xl_cimmut_kiadvany_34_145(-1, 0, 2010, "12", 0, &count), -1);
  EXPECT_EQ(xl_cimmut_kiadvany_34_145(60, 0, 2010, "12", 0, &count), -1);
  ASSERT_TRUE(xtfix::write_gazette(env.dir(), 1, 1, issues(), &error)) << error;
  EXPECT_EQ(xl_cimmut_kiadvany_34_145(env.cim, 0, 2010, "12", 0, &count), 0);
  EXPECT_EQ(count, 6);
}

// Database type 30: the issue code is the publication number of the records
// (the fixture writes 1000 + title number).
TEST(GazetteSelect, OldFormByIssueCode) {
  struct Case {
    const char* name;
    long code;
    const char* recfile;
    long count;
    int rc;
    std::vector<long> titles;
  };
  const std::vector<Case> cases = {
      {"one title", 1003, "01cimmut", kDocs, 0, {3}},
      {"no title has the code", 5, "01cimmut", kDocs, 0, {}},
      {"count beyond the file is cut to its records", 1019, "01cimmut", 100000, 0, {19}},
      {"count below the title stops there", 1019, "01cimmut", 10, 0, {}},
      {"missing record file", 1003, "nincs", kDocs, -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GazetteEnv env(30);
    ASSERT_GE(env.cim, 0) << env.inst.error();
    long count = -5;
    EXPECT_EQ(xl_cimmut_kiadvany_00_33(env.cim, c.code, c.recfile, c.count, &count), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(env.selected(), c.titles);
      EXPECT_EQ(count, static_cast<long>(c.titles.size()));
    }
  }
}

// An issue of an old database (type 30) shown as a topic: the combined code
// of kind 0, issue 10 and year 1903 is 1003, which title 3 carries; where the
// database has the issue files, they say which titles the issue holds.
TEST(GazetteSelect, OldDatabaseTopicTakesTheIssueFilesFirst) {
  struct Case {
    const char* name;
    bool issue_files;
    std::vector<long> titles;
  };
  const Case cases[] = {
      {"issue files", true, {5, 6}},
      {"no issue files: the combined code", false, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GazetteEnv env(30);
    ASSERT_GE(env.cim, 0) << env.inst.error();
    std::string error;
    if (c.issue_files) {
      ASSERT_TRUE(xtfix::write_gazette(env.dir(), 1, 1, {{1903, "10", "1903.05.01.", {5, 6}}}, &error))
          << error;
    }
    ASSERT_EQ(xl_cimmut_kiadvanytopic(env.cim, 0, 1903, "10", ""), env.cim);
    EXPECT_EQ(env.selected(), c.titles);
    EXPECT_EQ(xl_list_rec(env.cim)->visiblecount, static_cast<long>(c.titles.size()));
  }
}

TEST(GazetteSelect, LinePieces) {
  int year;
  long offset, count, title, from, to;
  char label[64], suffix[64];
  ASSERT_EQ(xl_kzl_begline(" 2010, 12/A, 40, 3, 2010.03.01.", &year, label, &offset, &count), 0);
  EXPECT_EQ(year, 2010);
  EXPECT_STREQ(label, "12/A");
  EXPECT_EQ(offset, 40);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(xl_kzl_begline("2010,12", &year, label, &offset, &count), -1);
  std::string longlabel = "2010," + std::string(200, 'x') + ",0,1,d";
  ASSERT_EQ(xl_kzl_begline(longlabel.c_str(), &year, label, &offset, &count), -1);
  EXPECT_EQ(xl_kzl_idxline(" A10T0001.TV, 1f, 30", &title), 0);
  EXPECT_EQ(title, 30);
  EXPECT_EQ(xl_kzl_idxline("A10T0001.TV", &title), -1);
  ASSERT_EQ(xl_kzl_issue("10-15", &from, &to, suffix), 0);
  EXPECT_EQ(from, 10);
  EXPECT_EQ(to, 15);
  ASSERT_EQ(xl_kzl_issue("7/B", &from, &to, suffix), 0);
  EXPECT_EQ(from, 7);
  EXPECT_STREQ(suffix, "B");
  EXPECT_EQ(xl_kzl_issue("a-b", &from, &to, suffix), -1);
}

}  // namespace
