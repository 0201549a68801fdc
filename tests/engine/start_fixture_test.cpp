// End-to-end start of an installation written by the fixture writer: the
// full product reads its database.ini, completes the catalogue from the
// databases' own files and makes a database current.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/xl_catalog.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/support/engine_env.h"

using xttest::TempDir;

namespace {

// Builds two databases that hold the same single document and differ in what the assertions look
// at: a refers to numbers 1 and 7 and writes no closing date, while b carries one.
xtfix::Installation installation(const std::string& root) {
  xtfix::Installation inst;
  inst.root = root;
  xtfix::Database a;
  a.number = 1;
  a.name = "Hatályos jogszabályok";
  a.short_name = "Hjt";
  a.type = 60;
  a.dir = "db/01/";
  a.references = {1, 7};
  xtfix::Database b;
  b.number = 7;
  b.name = "Határozatok";
  b.short_name = "Hat";
  b.type = 73;
  b.dir = "db/07/";
  b.write_close_date = true;
  b.close_date = xtfix::day(2009, 6, 30);
  b.date_text = "2009. június 30.";
  // Iterates over pointers so that a and b themselves receive the document. It has to run before
  // the list below copies them into inst.
  for (xtfix::Database* d : {&a, &b}) {
    xtfix::Document doc;
    doc.file_name = xtfix::make_file_name(2005, 'T', 43, "TV");
    doc.title = "2005. évi XLIII. törvény";
    doc.paragraphs = {{"Első bekezdés."}, {"Második bekezdés."}};
    d->documents = {doc};
  }
  inst.databases = {a, b};
  return inst;
}

}  // namespace

TEST(StartFixture, FullProductOverAWrittenInstallation) {
  struct Case {
    int dvd;
    int placeholders;
  };
  // A start with dvd 0 adds five placeholder entries to the two real databases, giving a count of
  // 7; with dvd 1 the count stays 2.
  const Case cases[] = {{0, 5}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dvd);
    TempDir t;
    xtfix::Written w;
    std::string error;
    ASSERT_TRUE(xtfix::write_installation(installation(t.slashed()), &w, &error)) << error;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(t.slashed().c_str()), 0);
    xl_constructor();
    std::string root = w.root;
    int r = xl_begin_ini(100, 166, 0, const_cast<char*>("database.ini"), const_cast<char*>(root.c_str()),
                         const_cast<char*>(root.c_str()), c.dvd);
    // The old directory comes back before r is checked, because a failed ASSERT returns at once
    // and would leave the process inside the temporary directory.
    ASSERT_EQ(chdir(old), 0);
    ASSERT_EQ(r, 0);

    EXPECT_EQ(xl_dbase_count(), 2 + c.placeholders);
    // Translates a database number into its table index: number 7 sits at index 1.
    int i1 = xl_dbase_no2dt(1), i7 = xl_dbase_no2dt(7);
    ASSERT_EQ(i1, 0);
    ASSERT_EQ(i7, 1);
    EXPECT_EQ(xtfix::cwi2_to_utf8(xl_dbase_name(i1)), "Hatályos jogszabályok");
    EXPECT_STREQ(xl_dbase_shortname(i7), "Hat");
    EXPECT_EQ(xl_dbase_type(i1), 60);
    EXPECT_EQ(xl_dbase_type(i7), 73);
    EXPECT_EQ(std::string(xl_dbase_cimdir(i1)), w.databases[0].dir);
    EXPECT_EQ(xl_dbase_iscdrom(i1), 0);
    EXPECT_EQ(xtfix::cwi2_to_utf8(dbaset[i7]->date), "2009. június 30.");
    char yymm[8];
    EXPECT_STREQ(xl_dbase_cddate(i7, yymm), "0906");
    EXPECT_EQ(std::string(WRITEPATH), w.write_dir);
    EXPECT_TRUE(xtenv::exists(w.write_dir + "comment/comment.idx"));

    // The list's database: references and closing dates (none: open).
    xl_list_rec(0)->dbase = i1;
    xl_list_rec(1)->dbase = i7;
    // The argument is a row of the list, not a table index. Row 0 has no closing date and yields
    // 0xFFF2.
    EXPECT_EQ(xl_dbase_closedate(0), 0xFFF2u);
    EXPECT_EQ(xl_dbase_closedate(1), xtfix::day(2009, 6, 30));
    EXPECT_EQ(xl_dbase_referencecount(0), 2);
    // References come back as table indexes: the second reference of row 0 is number 7, returned
    // as index 1.
    EXPECT_EQ(xl_dbase_reference(0, 1), i7);

    // Each database can become current.
    ASSERT_EQ(xl_object_init(i7), 0);
    EXPECT_EQ(xl_DT, i7);
    ASSERT_EQ(xl_object_init(i1), 0);
    EXPECT_EQ(xl_DT, i1);
    // Must come before the next pass, which calls xl_constructor again.
    xl_end();
  }
}
