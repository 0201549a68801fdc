// Tests of the database self-test on fixture installations: a sound
// database prints nothing; a damaged text store prints one line per failed
// document attempt; a missing title index prints its message once; a centre
// database whose centre list cannot be opened gets the application's box
// and the centre message; the test of all databases visits each installed
// one. Standard output is captured; boxes go to the test double.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_catalog.h"
#include "engine/xl_log.h"
#include "engine/xl_records.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/support/app_double.h"
#include "tests/support/centre_list.h"
#include "tests/support/open_env.h"

namespace {

std::string attempts(int number) {
  std::string s;
  for (int k = 0; k < 10; k++)
    s += "hiba a " + std::to_string(number) + " adatbazis cimmutato " + std::to_string(k) +
         " sor megnyitasakor\r\n";
  return s;
}

enum class Damage { None, TruncatedStore, NoTitleIndex, CentreFile };

void damage(const xtfix::ExpectedDatabase& db, Damage d) {
  switch (d) {
    case Damage::None:
      break;
    case Damage::TruncatedStore:
      ASSERT_EQ(truncate(db.data_file.c_str(), 3), 0);
      break;
    case Damage::NoTitleIndex:
      // The catalogue keeps the database (its title text is there); the
      // title index cannot be opened without its records.
      ASSERT_EQ(::remove(db.record_file.c_str()), 0);
      break;
    case Damage::CentreFile:
      // A directory in the centre file's place: it is there, but cannot be read.
      ASSERT_EQ(mkdir((db.dir + xtfix::nn(db.number) + "center.mn1").c_str(), 0755), 0);
      break;
  }
}

TEST(SelfTest, OutputPerDamage) {
  struct Case {
    const char* name;
    Damage damage;
    int number;           // argument of Teszteljunk
    int rc;
    std::string out;
    int boxes;            // application boxes shown
  };
  const std::vector<Case> cases = {
      {"sound database", Damage::None, 1, 0, "", 0},
      {"truncated text store", Damage::TruncatedStore, 1, 0, attempts(1), 0},
      {"no title index", Damage::NoTitleIndex, 1, 0, "hiba a 1 adatbazis cimmutato megnyitasakor\r\n", 0},
      // The read error is asked about once, then the open fails.
      {"centre list that cannot be opened", Damage::CentreFile, 1, 0,
       "hiba a 1 adatbazis center megnyitasakor\r\n", 2},
      {"unknown database number", Damage::None, 77, -1, "", 0},
      {"every database, one damaged", Damage::TruncatedStore, -1, 0, attempts(1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xtfix::Installation inst;
    inst.databases.push_back(xtopen::laws_db(12));
    xtfix::Database other = xtopen::laws_db(5);
    other.number = 2;
    other.name = "Rendeletek";
    other.short_name = "REN";
    inst.databases.push_back(other);
    xtopen::Installed in(inst);
    ASSERT_TRUE(in.ok()) << in.error();
    damage(in.db(0), c.damage);
    ASSERT_EQ(in.start(), 0);
    AppDouble app;
    testing::internal::CaptureStdout();
    int rc = Teszteljunk(c.number);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(static_cast<int>(app.calls.size()), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(app.count_caption("Figyelem"), 1);
    }
    // Every list the test opened is closed again.
    for (int s = 0; s < xl_list_get_listmax(); s++) EXPECT_EQ(xl_list_rec(s)->kind, XL_LIST_FREE) << s;
  }
}

TEST(SelfTest, CentreTestOfNoListEndsAtOnce) {
  EXPECT_EQ(CenterTest(-1), 0);
}

// A centre list made by hand (centre file, paragraph work file, every line
// visible): the walk visits each visible line and returns the line count;
// the heading's collapse hides its sub-line, so two lines remain.
TEST(SelfTest, CentreTestWalksEveryVisibleLine) {
  xtfix::Installation inst;
  inst.databases.push_back(xtopen::laws_db(3));
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);
  const std::vector<std::string> lines = {"1 FEJLEC # Fejezet", "1.1 SZOVEG 1, A10T0001.TV # Szoveg",
                                          "2 PROGRAM x # Program"};
  int slot = xtenv::centre_list(xl_dbase_no2dt(1), in.db().dir, lines, "selftest");
  ASSERT_GE(slot, 0);
  AppDouble app;
  testing::internal::CaptureStdout();
  EXPECT_EQ(CenterTest(slot), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  xl_list_close(slot);
}

}  // namespace
