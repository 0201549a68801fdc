// Tests of the fixture writer's ranking weights file "hitrates.inix": the
// class library's settings store reads back every weight and threshold, and
// an entry without a threshold placed before a thresholded one hides it, as
// the store's attribute lookup does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/XmlSettings.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/fixture/fixture_index.h"
#include "tests/support/tempdir.h"

namespace {

// Writes the default weights once, then looks up each row of the table twice, with Get for the
// value and GetAttribute for the threshold. The rows repeat the fixture's default numbers, so a
// change to those defaults has to be made here too.
TEST(HitratesFixture, SettingsStoreReadsTheWeights) {
  xttest::TempDir dir("ix_hr_");
  std::string err;
  ASSERT_TRUE(xtfix::write_index_file(dir.path(), "hitrates.inix",
                                      xtfix::ft_hitrates_inix(xtfix::ft_default_weights()), &err));
  TvkXML xml;
  xml.Init(dir.file("hitrates.inix").c_str(), "TalalatSulyozas", "EgyediParameterek", "TalalatHelyeSzerint",
           nullptr);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    const char* threshold;  // null: none read
  } cases[] = {
      {"EgyediParameterek", "SzotavolsagKuszob", "40", "3"},
      {"EgyediParameterek", "TalalatszamKuszob", "30", "10"},
      {"EgyediParameterek", "HivatkozasszamKuszob", "20", "3"},
      {"EgyediParameterek", "Targyszosuly", "30", nullptr},
      {"TalalatHelyeSzerint", "Focim", "50", nullptr},
      {"TalalatHelyeSzerint", "Alcim", "20", nullptr},
      {"TalalatHelyeSzerint", "Labjegyzet", "5", nullptr},
      {"TalalatHelyeSzerint", "Szoveg", "10", nullptr},
  };
  for (const Case& c : cases) {
    CStringA name, value;
    // Reset comes before both lookups, so that no row depends on the state an earlier lookup left
    // in the store.
    xml.Reset();
    // A missing entry ends the test, since the comparisons below would have no value to look at.
    ASSERT_EQ(1, xml.Get(c.section, name, value, c.key)) << c.key;
    EXPECT_EQ(std::string(c.value), std::string(value.c_str())) << c.key;
    CStringA threshold;
    xml.Reset();
    int got = xml.GetAttribute(c.section, c.key, "Kuszob", threshold);
    // A row with a null threshold must give 0: Targyszosuly may not pick up the 3 of
    // HivatkozasszamKuszob.
    if (c.threshold) {
      EXPECT_EQ(1, got) << c.key;
      EXPECT_EQ(std::string(c.threshold), std::string(threshold.c_str())) << c.key;
    } else {
      EXPECT_EQ(0, got) << c.key;
    }
  }
}

TEST(HitratesFixture, KeywordWeightBeforeReferenceHidesItsThreshold) {
  xttest::TempDir dir("ix_hr_");
  // The last field is the threshold, with -1 for none. The order of the two entries is what is
  // tested, so keep Targyszosuly first.
  std::vector<xtfix::FtWeightEntry> w = {
      {"EgyediParameterek", "Targyszosuly", "30", -1},
      {"EgyediParameterek", "HivatkozasszamKuszob", "20", 3},
  };
  std::string err;
  ASSERT_TRUE(xtfix::write_index_file(dir.path(), "hitrates.inix", xtfix::ft_hitrates_inix(w), &err));
  TvkXML xml;
  xml.Init(dir.file("hitrates.inix").c_str(), "TalalatSulyozas", "EgyediParameterek", "TalalatHelyeSzerint",
           nullptr);
  CStringA threshold;
  // The result is 0 although the entry was written with threshold 3.
  EXPECT_EQ(0, xml.GetAttribute("EgyediParameterek", "HivatkozasszamKuszob", "Kuszob", threshold));
}

}  // namespace
