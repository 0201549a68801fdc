// Tests of the gazette information of a text: the issues of every
// publication whose index names the text, one line each, cut where the
// output is full, a missing issue file as a failure, and the text name
// taken from the active window. Files come from the fixture writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/messages.h"
#include "dialogs/kzlinfodlg.h"
#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_kzlinfo.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/support/open_env.h"

namespace {

// Database 1 with two publications: issues 2010/12 (texts 1 and 2) and
// 2011/3/B (text 2) of the first, 2009/7 (text 2) of the second.
struct Gazettes {
  xtopen::Installed inst{make()};
  int list = -1;
  static xtfix::Installation make() {
    xtfix::Installation i;
    i.databases.push_back(xtopen::laws_db(3));
    return i;
  }
  bool write(bool second_files = true) {
    std::string dir = inst.db().dir, err;
    const std::string l1 = "A10T0001.TV,1,0", l2 = "A10T0002.TV,2,1";
    bool ok = inst.ok() &&
              xtfix::write_list_file(dir + "01kiado.dat", {"5 Magyar Közlöny", "6 Határozatok Tára"}, &err) &&
              xtfix::write_list_file(dir + xtfix::gazette_begin_name(1, 1),
                                     {"2010,12,0,2,2010.03.01.",
                                      "2011,3/B," + std::to_string(l1.size() + 2) + ",1,2011.01.20."},
                                     &err) &&
              xtfix::write_list_file(dir + xtfix::gazette_index_name(1, 1), {l1, l2}, &err);
    if (ok && second_files)
      ok = xtfix::write_list_file(dir + xtfix::gazette_begin_name(1, 2), {"2009,7,0,1,2009.07.07."}, &err) &&
           xtfix::write_list_file(dir + xtfix::gazette_index_name(1, 2), {l2}, &err);
    if (!ok || inst.start() != 0) return false;
    list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    return list >= 0;
  }
  ~Gazettes() {
    if (list >= 0) xl_list_close(list);
  }
};

std::string info(int list, const char* name, int length = 4000) {
  std::string out((size_t)length + 8, '\0');
  int n = xl_text_kzlinfo(list, name, &out[0], length);
  return std::to_string(n) + ":" + out.c_str();
}

TEST(KzlInfo, IssuesThatPublishTheText) {
  Gazettes g;
  ASSERT_TRUE(g.write()) << g.inst.error();
  const std::string mk = xtfix::to_cwi2("Magyar Közlöny"), ht = xtfix::to_cwi2("Határozatok Tára");
  const std::string first = mk + " 2010/12 2010.03.01. \r\n";
  struct Case {
    const char* name;
    std::string want;
  } cases[] = {
      {"A10T0001.TV", "1:" + first},
      {" a10t0001.tv ", "1:" + first},  // compared in upper case, blanks aside
      {"A10T0002.TV", "3:" + mk + " 2010/12 2010.03.01. \r\n" + mk + " 2011/3/B 2011.01.20. \r\n" + ht +
                          " 2009/7 2009.07.07. \r\n"},
      {"A10T0003.TV", "0:"},
      {"A10T000", "0:"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, info(g.list, c.name)) << c.name;
  // Lines stop where the next would not fit into the length less 2.
  EXPECT_EQ("1:" + first, info(g.list, "A10T0002.TV", (int)first.size() + 2));
  EXPECT_EQ("0:", info(g.list, "A10T0002.TV", (int)first.size() + 1));
  // The list is current again afterwards only when it was before.
  EXPECT_EQ(-1, xl_text_kzlinfo(-1, "A10T0001.TV", nullptr, 10));
}

TEST(KzlInfo, MissingIssueFileFails) {
  Gazettes g;
  ASSERT_TRUE(g.write(false)) << g.inst.error();
  // The first publication's lines are kept; the second's files are missing.
  std::string got = info(g.list, "A10T0001.TV");
  EXPECT_EQ("-1:" + xtfix::to_cwi2("Magyar Közlöny") + " 2010/12 2010.03.01. \r\n", got);
}

TEST(KzlInfo, DamagedBeginFileFails) {
  Gazettes g;
  ASSERT_TRUE(g.write()) << g.inst.error();
  std::string err;
  // An offset past the index file's end.
  ASSERT_TRUE(xtfix::write_list_file(g.inst.db().dir + xtfix::gazette_begin_name(1, 2),
                                     {"2009,7,99999,1,2009.07.07.", "garbage"}, &err));
  EXPECT_EQ(-1, xl_text_kzlinfo(g.list, "A10T0002.TV", &std::string(500, '\0')[0], 500));
}

TEST(KzlInfo, TextNameOnlyForTitleIndexesAndLawTexts) {
  char name[64] = "x";
  int slot = 7;
  EXPECT_FALSE(kzlinfo_textname(-1, name, sizeof name, &slot));
  EXPECT_STREQ("", name);
  EXPECT_EQ(-1, slot);
  EXPECT_FALSE(kzlinfo_textname(mt_to_handle(1, HK_CENTER), name, sizeof name, &slot));
  EXPECT_FALSE(kzlinfo_textname(mt_to_handle(1, HK_WMF), name, sizeof name, &slot));
}

}  // namespace
