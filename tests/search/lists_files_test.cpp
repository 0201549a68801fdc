// Tests of the line-indexed list files and the small list families: the
// line index (comments, empty lines, the 6,000-entry limit), areas of law,
// tips, abbreviations, publications and gazette issues, printers, search
// texts, the installed-database list and the comment list, on files written
// by the fixture writer. Relies on tests/support/open_env.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/xl_io.h"
#include "engine/xl_open.h"
#include "search/xl_lists.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/support/open_env.h"

namespace {

using xtfix::to_cwi2;

// Gives n lines made of the stem and a running number from 0, so numbered(7000, "sor ") runs from
// "sor 0" to "sor 6999". That is 1,000 more than the line index takes.
std::vector<std::string> numbered(int n, const std::string& stem) {
  std::vector<std::string> v;
  for (int i = 0; i < n; i++) v.push_back(stem + std::to_string(i));
  return v;
}

TEST(LineIndex, CountsEntriesAndSkipsCommentsAndEmptyLines) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;
    std::string first;
  };
  // Ten lines in all: minus two starting with "#" and one empty leaves the seven entries the first
  // case expects. The list opens with a comment on purpose, so entry 0 has to be "egy" and not the
  // file's first line.
  std::vector<std::string> seven = {"#megjegyzés", "egy", "kettő", "", "#más", "három", "négy", "öt",
                                    "hat", "hét"};
  // Each case gives raw file bytes, the number of entries expected and the text of entry 0. Both
  // line ends are covered, "\r\n" and a bare "\n", and so is a last line with no end, which still
  // counts: "x\r\ny" gives 2.
  std::vector<Case> cases = {
      {"ten lines, two comments, one empty", xtfix::list_text(seven), 7, to_cwi2("egy")},
      {"empty file", "", 0, ""},
      {"bare LF line ends", "a\nb\n#c\nd", 3, "a"},
      {"7,000 lines", xtfix::list_text(numbered(7000, "sor ")), 6000, "sor 0"},
      {"last line without end", "x\r\ny", 2, "x"},
  };
  xttest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir / "list.dat";
    xtenv::write_file(path, c.bytes);
    IO_FILE* f = io_fopen(path.c_str(), "rb", 0);
    ASSERT_NE(f, nullptr);
    // One element more than the index may fill, all set to -7, which no file offset can be. The
    // extra element shows whether the 7,000-line case writes beyond the limit.
    std::vector<int> offsets(XL_LISTMAX + 1, -7);
    EXPECT_EQ(xl_normal_indexeles(f, offsets.data(), 256), c.count);
    EXPECT_EQ(offsets[XL_LISTMAX], -7);  // nothing written past the 6,000th
    char buf[300];
    // The empty file has no entry 0, so there is nothing to read back.
    if (c.count > 0) {
      ASSERT_EQ(xl_fgetsmunka(f, offsets.data(), 0, buf, sizeof buf), 0);
      std::string got = buf;
      // Cuts a line end off if the buffer holds one. Without one, find_first_of gives npos and the
      // whole text is compared.
      EXPECT_EQ(got.substr(0, got.find_first_of("\r\n")), c.first);
    }
    io_fclose(f);
  }
}

TEST(LineIndex, ReadingWithoutFileOrArrayFails) {
  // The buffer starts as "x", so the empty string checked below proves that the failing read
  // cleared it.
  char buf[16] = "x";
  int offsets[1] = {0};
  EXPECT_EQ(xl_fgetsmunka(nullptr, offsets, 0, buf, sizeof buf), -1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(xl_normal_indexeles(nullptr, offsets, 256), -1);
}

// Adds two areas to those of laws_db(2); they become rows 2 and 3 of the list of areas. The second
// number of an area shows in the indentation: KR with 1 is listed behind four blanks, MR with 0
// behind one.
xtfix::Database small_db(int number, int type = 60) {
  xtfix::Database db = xtopen::laws_db(2);
  db.number = number;
  db.type = type;
  db.name = "Adatbázis " + std::to_string(number);
  db.areas.push_back({2, 1, "KR", "Kormányrendelet", "Kormányrendeletek, alterület"});
  db.areas.push_back({3, 0, "MR", "Miniszteri", "Miniszteri rendeletek"});
  return db;
}

struct Env {
  // The installation has to be complete before inst is constructed from it, so a static function
  // builds it inside the initializer. Tests check ok() first, then write any extra files, and call
  // start() last.
  explicit Env(std::vector<xtfix::Database> dbs) : inst(make(std::move(dbs))) {}
  static xtfix::Installation make(std::vector<xtfix::Database> dbs) {
    xtfix::Installation i;
    i.databases = std::move(dbs);
    return i;
  }
  xtopen::Installed inst;
};

TEST(AreasOfLaw, RowsFieldsAndIndentation) {
  Env e({small_db(1)});
  ASSERT_TRUE(e.inst.ok()) << e.inst.error();
  ASSERT_EQ(e.inst.start(), 0);
  int d = xl_dbase_no2dt(1);
  // The open takes the catalogue index, not the database number, and returns the number of rows,
  // the same value xl_jogter_count() gives until the close.
  ASSERT_EQ(xl_jogter_openfgv(d), 4);
  ASSERT_EQ(xl_jogter_count(), 4);
  struct Row {
    int i;
    std::string shown, ext;
    char kind;
  };
  // Row 1 is not checked. In the rows listed, the kind is the first letter of the extension: 'T'
  // for TV, 'K' for KR, 'M' for MR.
  std::vector<Row> rows = {
      {0, " " + to_cwi2("Törvények"), "TV", 'T'},
      {2, "    " + to_cwi2("Kormányrendeletek, alterület"), "KR", 'K'},
      {3, " " + to_cwi2("Miniszteri rendeletek"), "MR", 'M'},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.i);
    char out[300];
    EXPECT_EQ(std::string(xl_jogter_str(r.i, out, sizeof out)), r.shown);
    jogterstru rec;
    ASSERT_EQ(xl_jogter_data(r.i, &rec), 0);
    EXPECT_EQ(rec.ext, r.ext);
    EXPECT_EQ(rec.kind, r.kind);
    // The record's name is the displayed text without its leading blanks, so the expected value is
    // derived from the shown column: four blanks go in row 2, one in the others.
    EXPECT_EQ(std::string(rec.name), r.shown.substr(r.shown.find_first_not_of(' ')));
    EXPECT_EQ(rec.index, r.i);
  }
  char out[8] = "x";
  EXPECT_STREQ(xl_jogter_str(4, out, sizeof out), "");  // past the end
  EXPECT_STREQ(xl_jogter_str(-1, out, sizeof out), "");
  jogterstru rec;
  EXPECT_EQ(xl_jogter_data(4, &rec), -1);
  xl_jogter_close();
  EXPECT_EQ(xl_jogter_count(), 0);
  EXPECT_EQ(xl_jogter_openfgv(-5), -1);
}

TEST(SmallLists, FamiliesReadTheirFiles) {
  Env e({small_db(1)});
  ASSERT_TRUE(e.inst.ok()) << e.inst.error();
  std::string dbdir = e.inst.db().dir, prog = e.inst.written().root;
  std::string err;
  ASSERT_TRUE(xtfix::write_list_file(prog + "tipp.dat", {"Első tipp", "#rejtett", "Második tipp"}, &err));
  ASSERT_TRUE(xtfix::write_list_file(dbdir + "01rovid.dat",
                                     {"A10T0001.TV Ptk. – Polgári törvénykönyv", "A10K0002.KR Kr."}, &err));
  ASSERT_TRUE(xtfix::write_list_file(dbdir + "01kiado.dat", {"5 Magyar Közlöny", "1 7 Hivatalos Értesítő"}, &err));
  ASSERT_TRUE(xtfix::write_list_file(prog + "dvdkiado.dat", {"3 Közös"}, &err));
  ASSERT_TRUE(xtfix::write_list_file(prog + "PRINTER.DAT", {"PS1 Lézer nyomtató;lp -d ps1;x", "PS2 Másik"}, &err));
  // The comment line holds a "FOCIM=" of its own, so a reader that failed to skip it could take
  // the wrong title. The TELJES line has blanks around its "=" and must still be recognised.
  ASSERT_TRUE(xtfix::write_list_file(dbdir + "01keres.txt", {"; megjegyzés FOCIM=x;y", "FOCIM=1;Címszavak",
                                                             "TELJES = a ;Szöveg szavai"}, &err));
  // The last record goes back to 2009 after the one of 2010. This separates file order from date
  // order, and runs of equal years from distinct years.
  std::vector<xtfix::GazetteIssue> issues = {{2009, "1", "2009.01.02.", {}}, {2009, "2", "2009.01.05.", {}},
                                             {2010, "1", "2010.01.04.", {}}, {2009, "3", "2009.12.30.", {}}};
  ASSERT_TRUE(xtfix::write_gazette(dbdir, 1, 1, issues, &err)) << err;
  ASSERT_EQ(e.inst.start(), 0);
  int list = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(list, 0);
  char out[600];

  // Tips: "tipp" has no language file, the ".dat" one is taken.
  ASSERT_EQ(xl_tipp_open(0, const_cast<char*>("tipp")), 2);
  EXPECT_EQ(std::string(xl_tipp_str(1, out, sizeof out)), to_cwi2("Második tipp"));
  // A length of 5 leaves room for four bytes and the terminator, so "Első tipp" is cut to "Első",
  // one byte per letter in this code page.
  EXPECT_EQ(std::string(xl_tipp_str(0, out, 5)), to_cwi2("Első").substr(0, 4));
  xl_tipp_close();

  // Abbreviations (type 60: the database's own file).
  ASSERT_EQ(xl_rovid_open(list, 0), 2);
  // The display drops the file name that starts the line and puts one blank before the rest; the
  // file name is available through xl_rovid_data below.
  EXPECT_EQ(std::string(xl_rovid_str(0, out, sizeof out)), " " + to_cwi2("Ptk. – Polgári törvénykönyv"));
  rovidstru rv;
  ASSERT_EQ(xl_rovid_data(0, &rv), 0);
  EXPECT_STREQ(rv.fname, "A10T0001.TV");
  EXPECT_EQ(rv.year, 2010);
  EXPECT_EQ(rv.number, 1);
  EXPECT_STREQ(rv.ext, "TV");
  EXPECT_EQ(rv.kind, 'T');
  xl_rovid_close();
  // The second file is missing: the first is taken; a missing file is empty.
  EXPECT_EQ(xl_rovid_open(list, 1), 2);
  xl_rovid_close();

  // Publications: a two-field line takes the list's database number.
  ASSERT_EQ(xl_kiadvany_open(list), 2);
  kiadvanystru kv;
  ASSERT_EQ(xl_kiadvany_data(0, &kv), 0);
  EXPECT_EQ(kv.pubno, 5);
  EXPECT_EQ(kv.dbno, 1);
  // A line with two leading numbers has the database first and the publication second: "1 7 ..."
  // gives dbno 1 and pubno 7.
  ASSERT_EQ(xl_kiadvany_data(1, &kv), 0);
  EXPECT_EQ(kv.dbno, 1);
  EXPECT_EQ(kv.pubno, 7);
  EXPECT_EQ(std::string(xl_kiadvany_str(1, out, sizeof out)), " " + to_cwi2("Hivatalos Értesítő"));
  xl_kiadvany_close();
  // With no list, the single line of dvdkiado.dat is read. It names no database, so dbno depends
  // on the earlier open for a list; this step must stay after that one.
  ASSERT_EQ(xl_kiadvany_open(-1), 1);
  ASSERT_EQ(xl_kiadvany_data(0, &kv), 0);
  EXPECT_EQ(kv.dbno, 1);  // kept from the last open for a list
  xl_kiadvany_close();

  // Issues newest first; years one per run; issues of one year.
  ASSERT_EQ(xl_kiadvanyszam_open(list, 0), 4);
  EXPECT_STREQ(xl_kiadvanyszam_str(0, out, sizeof out), " 3/2009 2009.12.30.");
  EXPECT_STREQ(xl_kiadvanyszam_str(3, out, sizeof out), " 1/2009 2009.01.02.");
  xl_kiadvanyszam_close();
  // Neighbouring issues of one year are merged, so the four issues give three entries. 2009
  // appears twice because 2010 stands between its runs.
  ASSERT_EQ(xl_kiadvanyevszam_open(list, 0), 3);  // 2009, 2010, 2009
  std::vector<std::string> years;
  for (int i = 0; i < 3; i++) years.push_back(xl_kiadvanyevszam_str(i, out, sizeof out));
  EXPECT_EQ(years, (std::vector<std::string>{"2009", "2010", "2009"}));
  xl_kiadvanyevszam_close();
  // Choosing by year gathers both runs of 2009: three of the four issues, again with the last one
  // written first.
  ASSERT_EQ(xl_kiadvanysorszam_open(list, 0, 2009), 3);
  kiadvanyszamstru ks;
  ASSERT_EQ(xl_kiadvanysorszam_data(0, &ks), 0);
  EXPECT_STREQ(ks.label, "3");
  EXPECT_STREQ(ks.date, "2009.12.30.");
  xl_kiadvanysorszam_close();
  EXPECT_EQ(xl_kiadvanyszam_open(list, 5), -1);  // no such begin file

  // Printers.
  ASSERT_EQ(xl_printer_open(), 2);
  EXPECT_EQ(std::string(xl_printer_str(0, out, sizeof out)), " " + to_cwi2("Lézer nyomtató"));
  printerstru pr;
  ASSERT_EQ(xl_printer_data(0, &pr), 0);
  EXPECT_STREQ(pr.word, "PS1");
  // The value is what stands between the first and the second ";", so the final "x" is left out.
  // "PS2 Másik" has no ";" and gets an empty value.
  EXPECT_STREQ(pr.value, "lp -d ps1");
  ASSERT_EQ(xl_printer_data(1, &pr), 0);
  EXPECT_STREQ(pr.value, "");
  xl_printer_close();

  // Search-field titles: comments skipped, the text after the first ';'.
  ASSERT_EQ(xl_kerestxt_open(list), 0);
  EXPECT_EQ(std::string(xl_kerestxt_focimtitle()), to_cwi2("Címszavak"));
  EXPECT_EQ(std::string(xl_kerestxt_teljestitle()), to_cwi2("Szöveg szavai"));
  // No line of the file sets this title, so the built-in text is expected.
  EXPECT_EQ(std::string(xl_kerestxt_evszamtitle()), to_cwi2("Kibocsátás éve"));
  xl_kerestxt_close();
  xl_list_close(list);
}

TEST(SmallLists, TimeStatesOfAText) {
  xtfix::Database db = small_db(1);
  Env e({db});
  ASSERT_TRUE(e.inst.ok()) << e.inst.error();
  ASSERT_EQ(e.inst.start(), 0);
  liststru probe{};
  (void)probe;
  int titles = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  ASSERT_GE(titles, 0);
  // A text list with a time-state file of our own lines in the write directory.
  int text = xl_list_freemt();
  ASSERT_GE(text, 0);
  liststru* l = xl_list_rec(titles);
  ASSERT_NE(l, nullptr);
  std::string work = "ido$list.tim";
  std::string err;
  ASSERT_TRUE(xtfix::write_list_file(e.inst.written().write_dir + work,
                                     {"2EE0 3000 2008.01.01 - 2009.12.31", "3000 FFF1 2010.01.01-től"}, &err));
  // Only the bare file name goes into the list's record, while the file itself lies in the write
  // directory. xl_time_open finds it through the slot passed to it.
  snprintf(l->work[XL_WF_TIMES], XL_WORKNAMELEN, "%s", work.c_str());
  ASSERT_EQ(xl_time_open(titles), 2);
  idostru t;
  ASSERT_EQ(xl_time_data(0, &t), 0);
  EXPECT_EQ(t.from, 0x2EE0u);
  EXPECT_EQ(t.to, 0x3000u);
  // The first part keeps the blank before the dash; the second starts after the dash and its
  // blank.
  EXPECT_STREQ(t.first, "2008.01.01 ");
  EXPECT_STREQ(t.second, "2009.12.31");
  ASSERT_EQ(xl_time_data(1, &t), 0);
  EXPECT_STREQ(t.second, "");  // no " - "
  // Past the end the call returns -1 but still writes the record, with 0xFFF2 as its start.
  ASSERT_EQ(xl_time_data(2, &t), -1);
  EXPECT_EQ(t.from, 0xFFF2u);
  xl_time_close();
  // Takes the test's own file name out of the record before the list is closed.
  l->work[XL_WF_TIMES][0] = 0;
  xl_list_close(titles);
}

TEST(DatabaseList, HeadingsByOriginClass) {
  struct Case {
    const char* what;
    std::vector<int> numbers;
    std::vector<bool> select;
    std::vector<int> codes;  // -n headings, else database number
  };
  // With one origin class there are no headings. Adding 85 brings -1 before the main collection
  // and -4 before the own database, and a heading stays as long as one database under it can be
  // chosen.
  std::vector<Case> cases = {
      {"main collection only", {1, 2}, {true, true}, {1, 2}},
      {"own database after", {1, 2, 85}, {true, true, true}, {-1, 1, 2, -4, 85}},
      {"not selectable is left out", {1, 2, 85}, {true, false, true}, {-1, 1, -4, 85}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<xtfix::Database> dbs;
    for (size_t k = 0; k < c.numbers.size(); k++) {
      xtfix::Database db = small_db(c.numbers[k]);
      db.select = c.select[k];
      dbs.push_back(db);
    }
    Env e(dbs);
    ASSERT_TRUE(e.inst.ok()) << e.inst.error();
    ASSERT_EQ(e.inst.start(), 0);
    // Only the databases of the case count; the edition's own entries are
    // taken out of the choice.
    for (int i = 0; i < DBASEMAX; i++) {
      // Entries that fail the check are passed over before dbaset[i] is used. The loop only clears
      // the choice and never sets it, so a database the case marks false stays out.
      if (xl_dbase_checkdbasecount(i) != 0) continue;
      bool ours = false;
      for (int n : c.numbers) ours = ours || xl_dbase_dt2no(i) == n;
      if (!ours) dbaset[i]->select = 0;
    }
    int got = xl_dbasestr_open();
    ASSERT_EQ(got, (int)c.codes.size());
    for (size_t k = 0; k < c.codes.size(); k++) {
      char text[64];
      int code = 99;
      xl_dbasestr_str((int)k, text, sizeof text, &code);
      if (c.codes[k] < 0) {
        EXPECT_EQ(code, c.codes[k]);
      } else {
        ASSERT_GE(code, 0);
        // A code of 0 or more is a catalogue index, so it is turned back into a database number
        // before the comparison.
        EXPECT_EQ(xl_dbase_dt2no(code), c.codes[k]);
        EXPECT_EQ(std::string(text), "    " + std::string(xl_dbase_name(code)).substr(0, 32));
      }
    }
    char text[64] = "x";
    int code = 99;
    // An index outside the list empties the text but leaves the code as it was, so callers cannot
    // tell from the code alone that there was no entry.
    xl_dbasestr_str(-1, text, sizeof text, &code);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(code, 99);
    xl_dbasestr_str((int)c.codes.size(), text, sizeof text, &code);
    EXPECT_STREQ(text, "");
    xl_dbasestr_close();
  }
}

TEST(CommentList, RecordsAndDamagedFiles) {
  Env e({small_db(1)});
  ASSERT_TRUE(e.inst.ok()) << e.inst.error();
  std::string err;
  ASSERT_TRUE(xtfix::write_comments(e.inst.written().write_dir,
                                    {{1, "A10T0001.TV", 17, "Első megjegyzés"}, {2, "A10T0002.TV", 5, "Más"}}, &err));
  ASSERT_EQ(e.inst.start(), 0);
  ASSERT_EQ(xl_comment_open(), 2);
  commentliststru rec;
  // Database 2 is not installed here, yet its comment is listed and read like the other.
  ASSERT_EQ(xl_comment_data(1, &rec), 0);
  EXPECT_EQ(rec.idx.dbno, 2);
  EXPECT_STREQ(rec.idx.name, "A10T0002.TV");
  EXPECT_EQ(rec.idx.paraid, 5);
  EXPECT_EQ(std::string(rec.text), to_cwi2("Más"));
  EXPECT_EQ(xl_comment_data(2, &rec), -1);
  EXPECT_EQ(xl_comment_data(-1, &rec), -1);
  // A data file shorter than the index: the record outside it fails.
  std::string dat = e.inst.written().write_dir + "comment/comment.dat";
  // Keeps 1,124 bytes while the list is open: record 0 still lies inside the file and record 1
  // does not. Its failure shows that the size is checked at each read, not just at the open.
  xtenv::write_file(dat, xttest::file_text(dat).substr(0, 1024 + 100));
  EXPECT_EQ(xl_comment_data(0, &rec), 0);
  EXPECT_EQ(xl_comment_data(1, &rec), -1);
  xl_comment_close();
}

}  // namespace
