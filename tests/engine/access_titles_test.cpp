// Accessors of title lists: the title and extra text of a line, its status
// class (by document kind and generation, and by the stored version on
// online databases), its dates flag, the EU-change flag, the gazette part,
// the selection bits; the title-index helpers (record count, version entry,
// look-up by name, refresh after the files changed); the sort comparators.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_click.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_links.h"
#include "tests/support/open_env.h"

namespace {

// Checks what the engine reads out of title lists, from installations written to disk for each
// test. The usual path is to fill an Installation, let Installed write it, change files if the
// case needs it, call start(), and open the title list of database 1, whose rows follow the order
// of the documents. Tests of online databases compare the version in a title line with the one in
// the version file, or rewrite the index under an open list. The sort comparators at the end need
// no installation and are called directly.
xtfix::Document titled(const std::string& name, int kind, int generation, const std::string& extra) {
  xtfix::Document d;
  d.file_name = name;
  d.title = "Cim " + name;
  d.extra = extra;
  d.kind = kind;
  d.generation = generation;
  d.paragraphs.push_back({"@0a~Szoveg"});
  return d;
}

TEST(TitleText, StatusClassesTitlesAndFlags) {
  struct Case {
    const char* what;
    int kind, generation;
    std::uint16_t from, to;
    int flags;
    const char* extra;
    int status, dated, euchng;
  } cases[] = {
      {"kind 0", 0, 30, xtfix::kDayOpen, xtfix::kDayOpen, 0, "kiv", 1, 0, 0},
      {"generation 3", 2, 3, xtfix::kDayOpen, xtfix::kDayOpen, 1, "", 1, 0, 1},
      {"kind 6", 6, 30, 100, 200, 0, "kiv", 2, 1, 0},
      {"kind 9 of a newer generation", 9, 115, 100, xtfix::kDayNoEnd, 0, "kiv", 4, 1, 0},
      {"kind 9 of generation 114", 9, 114, 100, xtfix::kDayOpen, 0, "kiv", 3, 0, 0},
      {"kind 10 of generation 143", 10, 143, 100, 200, 3, "kiv", 5, 1, 1},
      {"kind 10 of generation 142", 10, 142, 100, 200, 0, "kiv", 3, 1, 0},
      {"kind 2", 2, 30, 100, 200, 0, "kiv", 3, 1, 0},
  };
  xtfix::Database db = xtfix::click_db();
  xtfix::Installation inst;
  inst.databases.push_back(db);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  // The title index again with the generations the store cannot hold.
  db.documents.clear();
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
    char name[32];
    // Documents are named by case, A05T0001.TV for the first, and row k of the list is then case
    // k.
    snprintf(name, sizeof name, "A05T%04zu.TV", k + 1);
    xtfix::Document d = titled(name, cases[k].kind, cases[k].generation, cases[k].extra);
    d.valid_from = cases[k].from;
    d.valid_to = cases[k].to;
    d.flags = cases[k].flags;
    db.documents.push_back(d);
  }
  std::string error;
  // The new index must be on disk before start(), so that the list opened below shows these eight
  // titles and not those the installation was written with.
  ASSERT_TRUE(xtfix::write_title_index(db, in.db().dir, nullptr, &error)) << error;
  ASSERT_EQ(in.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.what);
    char *title = nullptr, *extra = nullptr;
    int status = -1, dated = -1;
    ASSERT_EQ(xl_cimmut_text(list, (long)k, &title, &extra, &status, &dated), 0);
    EXPECT_EQ(std::string(title), "Cim " + db.documents[k].file_name);
    if (c.extra[0])
      EXPECT_STREQ(extra, c.extra);
    else
      EXPECT_EQ(extra, nullptr);  // no "|": no extra text
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(dated, c.dated);
    EXPECT_EQ(xl_cimmut_iseuchng(list, (long)k), c.euchng);
    EXPECT_EQ(xl_cimmut_iskzlcd(list, (long)k), 0);
  }
  char* title = nullptr;
  // The outputs are optional, as the null pointers show. Row 99 is past the eight titles, and all
  // three accessors answer -1 for it.
  EXPECT_EQ(xl_cimmut_text(list, 99, &title, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(xl_cimmut_iseuchng(list, 99), -1);
  EXPECT_EQ(xl_cimmut_iskzlcd(list, 99), -1);
}

TEST(TitleText, OnlineDatabasesCompareTheStoredVersion) {
  struct Case {
    const char* what;
    const char* ident;    // eighth field: the line's version
    std::uint32_t stored; // version file entry
    int status;
  } cases[] = {
      {"up to date", "", 4, 1},
      {"newer online", "5", 4, 3},
      {"not stored locally", "5", 0, 2},
  };
  xtfix::Database db = xtfix::click_db();
  db.online = true;
  db.documents.resize(3);
  for (size_t k = 0; k < 3; k++) {
    db.documents[k].identifier = cases[k].ident;
    db.documents[k].version = cases[k].stored;
  }
  xtopen::Installed in([&] {
    xtfix::Installation inst;
    inst.databases.push_back(db);
    // A start needs one database that is not only online.
    inst.databases.push_back(xtfix::companion_db(8, {"A10T0001.TV"}));
    return inst;
  }());
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  for (size_t k = 0; k < 3; k++) {
    SCOPED_TRACE(cases[k].what);
    int status = -1;
    ASSERT_EQ(xl_cimmut_text(list, (long)k, nullptr, nullptr, &status, nullptr), 0);
    EXPECT_EQ(status, cases[k].status);
  }
}

TEST(TitleHelpers, SelectionVersionsCountsAndLookups) {
  xtfix::Installation inst;
  inst.databases.push_back(xtfix::click_db(1, 2));
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);
  int d = xl_dbase_no2dt(1);
  int list = xl_cimmut_open(d, 0);
  ASSERT_GE(list, 0);
  // The selection is kept per title. Setting it on a row that does not exist still returns 0, so
  // only reading it back, which gives -1, tells that the row is missing.
  EXPECT_EQ(xl_cimmut_parasele(list, 2), 0);
  EXPECT_EQ(xl_cimmut_paraseleset(list, 2, 1), 0);
  EXPECT_EQ(xl_cimmut_parasele(list, 2), 1);
  EXPECT_EQ(xl_cimmut_paraseleset(list, 2, 0), 0);
  EXPECT_EQ(xl_cimmut_parasele(list, 2), 0);
  EXPECT_EQ(xl_cimmut_paraseleset(list, 999, 1), 0);  // no such title
  EXPECT_EQ(xl_cimmut_parasele(list, 999), -1);

  // Counts the records of the index file: the three titles of the plain fixture and the two more
  // asked for above. A file that cannot be opened gives -1, not 0.
  EXPECT_EQ(xl_cimmut_xlstdb(d, in.db().record_file.c_str()), 5);
  EXPECT_EQ(xl_cimmut_xlstdb(d, (in.db().dir + "nincs.lq1").c_str()), -1);
  char vname[64];
  // The version file lies in the database's directory under a name derived from the database. An
  // entry number past its end and a missing file both give -1, so they cannot be told apart from
  // the result.
  std::string version = in.db().dir + xl_dbase_versionname(d, vname);
  EXPECT_EQ(xl_version_getptr(version.c_str(), 1), 1);  // the fixture's default version
  EXPECT_EQ(xl_version_getptr(version.c_str(), 100000), -1);
  EXPECT_EQ(xl_version_getptr("/nincs/ilyen.dat", 0), -1);

  // The look-up gives the row counted from 0, so the third title is row 2.
  EXPECT_EQ(xl_cimmut_kerhivpara(list, "A10T0003.TV"), 2);
  EXPECT_EQ(xl_cimmut_kerhivpara(list, "A10T0404.TV"), -1);
  // The name is given in small letters and still found: this look-up ignores case.
  EXPECT_EQ(xl_text_iscimmut(list, "a10t0004.tv"), 1);
  EXPECT_EQ(xl_text_iscimmut(list, "A10T0404.TV"), 0);
  EXPECT_EQ(xl_list_get_mt(), list);
  EXPECT_EQ(xl_text_iscimmut(-1, "A10T0004.TV"), -1);
  EXPECT_EQ(xl_text_isinonlinekerhiv("A10T0001.TV"), -1);  // no database 16
  // A database that is neither online nor user-made is never refreshed.
  EXPECT_EQ(xl_cimmut_reload(list), 0);
  // The reload result has three values: -1 for a bad slot, 0 for nothing done and 1 for a
  // refreshed list.
  EXPECT_EQ(xl_cimmut_reload(-1), -1);
}

TEST(TitleHelpers, ReloadCopiesChangedFilesOfAnOnlineDatabase) {
  xtfix::Database db = xtfix::click_db();
  db.online = true;
  xtfix::Installation inst;
  inst.databases.push_back(db);
  inst.databases.push_back(xtfix::companion_db(8, {"A10T0001.TV"}));
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  EXPECT_EQ(xl_cimmut_paracount(list), 3);
  EXPECT_EQ(xl_cimmut_reload(list), 0);  // nothing changed
  // The online update adds two titles.
  xtfix::Database more = xtfix::click_db(1, 2);
  more.online = true;
  std::string error;
  // The index is rewritten while the list is open, as an update would do it. The next reload must
  // notice, return 1 and show the five titles in the same slot; the one after it finds no further
  // change and returns 0.
  ASSERT_TRUE(xtfix::write_title_index(more, in.db().dir, nullptr, &error)) << error;
  EXPECT_EQ(xl_cimmut_reload(list), 1);
  EXPECT_EQ(xl_cimmut_paracount(list), 5);
  EXPECT_EQ(xl_cimmut_reload(list), 0);
}

TEST(TitleHelpers, OnlineCopyOfDatabaseSixteen) {
  xtfix::Installation inst;
  inst.databases.push_back(xtfix::click_db());
  xtfix::Database d16 = xtfix::companion_db(16, {"A10T0001.TV", "A10T0002.TV"});
  d16.documents[0].version = 1;   // the line says 1: current
  d16.documents[1].identifier = "7";  // the line says 7, the file 1
  inst.databases.push_back(d16);
  xtopen::Installed in(inst);
  ASSERT_TRUE(in.ok()) << in.error();
  ASSERT_EQ(in.start(), 0);
  // The answer is 1 only when the title is in database 16 and its stored version is current. A
  // title with an older stored version and a title that is not there both give 0.
  EXPECT_EQ(xl_text_isinonlinekerhiv("A10T0001.TV"), 1);
  EXPECT_EQ(xl_text_isinonlinekerhiv("A10T0002.TV"), 0);
  EXPECT_EQ(xl_text_isinonlinekerhiv("A10T0404.TV"), 0);
}

TEST(Comparators, SystemUserAndConvertOrders) {
  struct Sys {
    const char* a;
    const char* b;
    int sign;
  } sys[] = {
      {"abc 2", "abd 1", -1},
      {"b x", "a y", 1},
      {"same 1", "same 2", 0},
      {"", "a", 0},  // either without a word: equal
  };
  for (const Sys& s : sys) {
    int r = xl_topic_csinal_systemsort(s.a, s.b);
    // Reduces the result to -1, 0 or 1, since a comparator promises a sign and not a size.
    EXPECT_EQ((r > 0) - (r < 0), s.sign) << s.a << " / " << s.b;
  }
  struct User {
    const char* a;
    const char* b;
    int sign;
  } user[] = {
      {"x@Alma@2", "x@Alma@1", 1},            // by key first
      {"x@\xA0rok@1", "x@Bab@1", -1},          // á sorts with a, before b
      {"x@\x94r\x94m@1", "x@Ok@1", 1},         // ö after o
      {"x@Ok@1", "x@Ok@1", 0},
      {"no form", "x@Ok@1", 0},
      {"x@nev tul hosszu nev tul hosszu nev tul hosszu@1", "x@a@1", 0},
  };
  for (const User& u : user) {
    int r = xl_topic_csinal_usersort(u.a, u.b);
    EXPECT_EQ((r > 0) - (r < 0), u.sign) << u.a << " / " << u.b;
  }
  std::vector<xl_convertentry> v = {{2005, 10, 3}, {2004, 10, 3}, {2004, 9, 7}, {2004, 10, 1}};
  // Orders by year, then number, then row, all as numbers: 2004/9 comes before 2004/10 although
  // its row 7 is the highest.
  qsort(v.data(), v.size(), sizeof v[0], xl_cimmut_convertsort);
  long want[][3] = {{2004, 9, 7}, {2004, 10, 1}, {2004, 10, 3}, {2005, 10, 3}};
  for (size_t k = 0; k < v.size(); k++) {
    EXPECT_EQ(v[k].year, want[k][0]);
    EXPECT_EQ(v[k].number, want[k][1]);
    EXPECT_EQ(v[k].row, want[k][2]);
  }
}

}  // namespace
