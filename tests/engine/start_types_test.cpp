// Tests of start-up by program type: the program-type table (configuration
// file, minimum numbers, additional files), the work-directory file, the
// disc's configuration file, the full product's chain with its placeholders
// and DVD files, and the results 0, 1 and -1.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include "engine/platform/xl_io.h"
#include "engine/xl_catalog.h"
#include "engine/xl_start.h"
#include "engine/xl_state.h"
#include "tests/support/engine_env.h"

using xtenv::Db;
using xttest::TempDir;

namespace {

// A constructed engine, ended (whatever the start gave) when it goes. The
// test runs in its temporary directory: a start without PROGDIR makes its
// write directory relative to the current one.
struct Fresh {
  // The directory change comes before xl_constructor so that everything the engine does runs
  // inside t. If getcwd fails, old becomes an empty string, which tells the destructor that there
  // is nothing to go back to.
  explicit Fresh(const TempDir& t) {
    if (!getcwd(old, sizeof old)) old[0] = 0;
    if (chdir(t.path().c_str()) != 0) ADD_FAILURE() << "chdir";
    xl_constructor();
  }
  // Ends the engine first and leaves the directory afterwards. Tests declare Fresh after their
  // TempDir, so this runs before the TempDir is destroyed. A test may already have called xl_end
  // itself, so a second call has to be harmless.
  ~Fresh() {
    xl_end();
    if (old[0] && chdir(old) != 0) ADD_FAILURE() << "chdir back";
  }
  char old[4096];
};

// Configuration lines of one database whose files are in root + "db/NN/".
std::vector<std::string> entry(const TempDir& t, int n, std::vector<std::string> more = {}) {
  // For n = 5 this gives "DATABASENO = 5" and a CIMDIR ending in "db/5/", without zero padding.
  // The lines in more follow, so they belong to the same database entry.
  std::vector<std::string> l = {"DATABASENO = " + std::to_string(n),
                                "CIMDIR = " + t / ("db/" + std::to_string(n) + "/")};
  l.insert(l.end(), more.begin(), more.end());
  return l;
}

// Writes to the directory that entry() names for the same number, so the two path expressions must
// stay in step. Calling one without the other gives a database that is installed but not
// configured, or the reverse.
void db_files(const TempDir& t, int n, int type = 60) {
  Db d;
  d.number = n;
  d.type = type;
  xtenv::write_db(t / ("db/" + std::to_string(n) + "/"), d);
}

// Joins line lists with the left operand first. The order matters to the tests: it decides which
// database gets the lower index and which entries stand behind an own database.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A configuration file of the installation: the program directory first.
std::string cfg(const TempDir& t, const std::vector<std::string>& lines) {
  // The vector type is spelled out because a bare braced list cannot be an operand of +.
  return xtenv::crlf(std::vector<std::string>{"PROGDIR = " + t.slashed()} + lines);
}

// Starts the engine with defaults that suit most tests. Note that maxtik is last here but second
// in xl_begin_ini. The ini argument does not choose the file for every type: several tests leave
// it at "database.ini" and expect type 102 to read qor.ini.
int begin(int type, const TempDir& prog, const std::string& work, const char* ini = "database.ini",
          int dvd = 0, int maxtik = 166) {
  std::string p = prog.slashed();
  return xl_begin_ini(type, maxtik, 0, const_cast<char*>(ini), const_cast<char*>(p.c_str()),
                      const_cast<char*>(work.c_str()), dvd);
}

}  // namespace

TEST(StartTypes, UnknownProgramTypeTouchesNothing) {
  // 99 and 122 lie directly outside the range 100 to 121, whose types are started elsewhere in
  // these tests.
  const int types[] = {99, 122, 0, -100};
  for (int type : types) {
    SCOPED_TRACE(type);
    TempDir t;
    Fresh f(t);
    // Marker values that differ from the arguments of the start, 120 and the type. A start that
    // stored either one before rejecting the type would change them.
    MAX_TIK = 150;
    xl_prgtype = 100;
    EXPECT_EQ(begin(type, t, t.slashed(), "database.ini", 0, 120), -1);
    EXPECT_EQ(MAX_TIK, 150);
    EXPECT_EQ(xl_prgtype, 100);
    EXPECT_EQ(xl_list, nullptr);
  }
}

TEST(StartTypes, ProgramTypeTable) {
  struct Case {
    int type;
    const char* file;
    int number;     // a database at the program directory's minimum
    int additional;
    bool tmpdelete;
  };
  const Case cases[] = {
      {101, "verdanis.ini", 1, 0, true},    {102, "qor.ini", 1, 0, false},
      {103, "fenrocd.ini", 1, 0, false},    {105, "ostrek.ini", 1, 0, false},
      {106, "pelmcd.ini", 1, 0, false},     {107, "durva.ini", 1, 0, false},
      {108, "sorka.ini", 1, 0, false},      {109, "virlo.ini", 1, 0, false},
      {110, "talmcd.ini", 34, 0, false},    {111, "gravi.ini", 100, 0, false},
      {112, "nerbi.ini", 1, 0, false},      {113, "dusma.ini", 1, 0, false},
      {114, "prame.ini", 76, 0, false},     {115, "lusvi.ini", 27, 0, false},
      {116, "kelmocd.ini", 1, 0, false},    {117, "mukelmocd.ini", 1, 0, false},
      {118, "senvi.ini", 1, 0, false},      {119, "tobra.ini", 73, 1, false},
      {120, "database.own", 80, 1, false},  {121, "mine.ini", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TempDir t;
    Fresh f(t);
    db_files(t, c.number);
    // An entry below the minimum (not an own number, which would end the
    // file); none for minimum 1.
    int below = c.number == 100 ? 50 : c.number - 1;
    // Writes files for the lower number too, so a missing installation cannot be why it is left
    // out. Minimum 80 gives 79 and 100 gives 50. Minimum 1 gives 0, so number 26 is written
    // instead, which no configuration line mentions.
    db_files(t, below > 0 ? below : 26);
    std::vector<std::string> lines = entry(t, c.number);
    // The low entry goes first. If it were kept, the count would be 2 and the expected database
    // would no longer be at index 0.
    if (c.number > 1) lines = entry(t, below) + lines;
    xtenv::write_file(t / c.file, cfg(t, lines));
    xtenv::write_file(t / "kuka/12345678.$$$", "leftover");
    ASSERT_EQ(begin(c.type, t, t.slashed(), c.file), 0);
    EXPECT_EQ(xl_prgtype, c.type);
    EXPECT_EQ(xl_dbase_count(), 1);
    int i = xl_dbase_no2dt(c.number);
    ASSERT_EQ(i, 0);
    EXPECT_EQ(dbaset[i]->additional, c.additional);
    // Type 101 is the one row with tmpdelete set, so its start must remove the leftover and the
    // other rows must keep it.
    EXPECT_EQ(xtenv::exists(t / "kuka/12345678.$$$"), !c.tmpdelete);
    EXPECT_EQ(std::string(WRITEPATH), t / "kuka\\");
  }
}

TEST(StartTypes, WorkDirectoryFile) {
  struct Case {
    const char* name;
    int type;
    const char* file;
    bool same_dirs;
    std::vector<int> prog, work;  // numbers in each file
    std::vector<int> kept;
  };
  // The expected numbers are in table order. In the second case the work file lists 5 and 70 and
  // only 70 stays, although 1 is accepted from the program directory. For type 104 the order is 42
  // from halvi.ini, 5 from ostrek.ini, then 4 from the work directory.
  const Case cases[] = {
      {"same directories: read once", 108, "sorka.ini", true, {1, 2}, {}, {1, 2}},
      {"work directory: its own minimum", 108, "sorka.ini", false, {1}, {5, 70}, {1, 70}},
      {"type 104 reads ostrek.ini too", 104, "halvi.ini", false, {42}, {4}, {42, 5, 4}},
      {"types 119: work file not additional", 119, "tobra.ini", false, {73}, {74}, {73, 74}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Fresh f(t);
    // With equal directories no second file is written, and 1 and 2 must each appear once.
    std::string work = c.same_dirs ? t.slashed() : t / "work/";
    std::vector<std::string> p, w;
    for (int n : c.prog) {
      db_files(t, n);
      p = p + entry(t, n);
    }
    for (int n : c.work) {
      db_files(t, n);
      w = w + entry(t, n);
    }
    xtenv::write_file(t / c.file, cfg(t, p));
    if (!c.same_dirs) xtenv::write_file(work + c.file, cfg(t, w));
    if (c.type == 104) {
      db_files(t, 5);
      xtenv::write_file(t / "ostrek.ini", cfg(t, entry(t, 5)));
    }
    // The ini argument stays "database.ini", which does not exist here; the file is found through
    // the program type.
    ASSERT_EQ(begin(c.type, t, work), 0);
    ASSERT_EQ(xl_dbase_count(), static_cast<int>(c.kept.size()));
    for (size_t k = 0; k < c.kept.size(); k++) EXPECT_EQ(xl_dbase_dt2no(static_cast<int>(k)), c.kept[k]);
    // Both databases come from a file called tobra.ini, but the additional mark depends on the
    // directory: 73 from the program directory has it, 74 from the work directory does not.
    if (c.type == 119) {
      EXPECT_EQ(dbaset[0]->additional, 1);
      EXPECT_EQ(dbaset[1]->additional, 0);
      EXPECT_EQ(dbaset[1]->cdrom, 0);  // forced, then cleared: no disc directory
    }
  }
}

TEST(StartTypes, ResultOneWhenNothingUsable) {
  struct Case {
    const char* name;
    int type;
    const char* file;
    // A plain function pointer, which lambdas without captures convert to. The lines are made per
    // case because their paths contain that case's temporary directory.
    std::vector<std::string> (*lines)(const TempDir&);
    int maxtik;
  };
  const Case cases[] = {
      {"tobra.ini nowhere", 119, "none.ini", [](const TempDir&) { return std::vector<std::string>(); },
       166},
      {"only an online database", 102, "qor.ini",
       [](const TempDir& t) { return entry(t, 1, {"ONLINE = YES"}); }, 166},
      {"type 104 without database 42", 104, "halvi.ini", [](const TempDir& t) { return entry(t, 1); },
       166},
      {"a database newer than the engine", 102, "qor.ini", [](const TempDir& t) { return entry(t, 1); },
       50},
      {"every database dropped", 102, "qor.ini", [](const TempDir& t) { return entry(t, 9); }, 166},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Fresh f(t);
    // Databases 1 and 42 are installed in each case, so result 1 must come from the configuration
    // or from maxtik. Number 9 has no files, which is why its entry is dropped.
    db_files(t, 1);
    db_files(t, 42);
    xtenv::write_file(t / c.file, cfg(t, c.lines(t)));
    // The case with maxtik 50 uses an ordinary entry for database 1; the lower limit alone turns
    // the start into result 1.
    EXPECT_EQ(begin(c.type, t, t.slashed(), "database.ini", 0, c.maxtik), 1);
  }
}

TEST(StartTypes, UnreadableConfigurationFileFails) {
  TempDir t;
  Fresh f(t);
  db_files(t, 1);
  xtenv::write_file(t / "qor.ini", cfg(t, entry(t, 1)));
  // The file exists, but opening it is made to fail with EACCES. This must give -1, unlike a file
  // that is simply absent, which can end in result 1.
  io_fault_set(IO_OP_OPEN, -1, EACCES);
  EXPECT_EQ(begin(102, t, t.slashed()), -1);
  io_fault_clear();
  // The second start follows xl_end without another xl_constructor, so xl_end must leave the
  // engine ready to begin again.
  xl_end();
  EXPECT_EQ(begin(102, t, t.slashed()), 0);  // ended, then started again
}

TEST(StartTypes, DiscConfiguration) {
  TempDir t;
  Fresh f(t);
  // The database on the disc and installed with the same title file.
  db_files(t, 1);
  Db d;
  d.number = 1;
  xtenv::write_db(t / "cd/Adat01/", d);
  xtenv::write_file(t / "qor.ini", cfg(t, std::vector<std::string>{"CDDRIVE = " + t / "cd/"} + entry(t, 1, {"CDROM = YES"})));
  // The disc's CIMDIR has no drive. It is joined to CDDRIVE, so "\Adat01" becomes "cd/Adat01\"
  // below the temporary directory.
  xtenv::write_file(t / "cd/qor.ini", cfg(t, {"DATABASENO = 1", "CIMDIR = \\Adat01"}));
  ASSERT_EQ(begin(102, t, t.slashed()), 0);
  EXPECT_EQ(std::string(CDDRIVE), t / "cd/");
  EXPECT_EQ(std::string(CDPATH), t / "cd/torvtar\\");  // the disc has no database.ini
  int i = xl_dbase_no2dt(1);
  ASSERT_GE(i, 0);
  EXPECT_EQ(std::string(xl_dbase_cddir(i)), t / "cd/Adat01\\");
  EXPECT_EQ(xl_dbase_iscdrom(i), 1);
  EXPECT_EQ(std::string(xl_dbase_cimdir(i)), t / "db/1/");  // same size: installed copy
}

TEST(StartTypes, NoDiscReadsNothingFromTheCurrentDirectory) {
  TempDir t;
  Fresh f(t);
  db_files(t, 1);
  xtenv::write_file(t / "qor.ini", cfg(t, entry(t, 1)));
  // Decoys for both file names a start might look for. With no drive configured, a disc path built
  // from the empty CDDRIVE would be a bare file name and would open these.
  xtenv::write_file(t / "cwd/database.ini", cfg(t, {"DATABASENO = 1", "CIMDIR = \\stolen"}));
  xtenv::write_file(t / "cwd/qor.ini", cfg(t, {"DATABASENO = 1", "CIMDIR = \\stolen"}));
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // Replaces the directory that Fresh chose, and is undone before r is checked so that a failure
  // does not leave the process in cwd.
  ASSERT_EQ(chdir((t / "cwd").c_str()), 0);
  int r = begin(102, t, t.slashed());
  ASSERT_EQ(chdir(old), 0);
  ASSERT_EQ(r, 0);
  EXPECT_STREQ(CDDRIVE, "");
  EXPECT_STREQ(xl_dbase_cddir(0), "");
  EXPECT_EQ(xl_dbase_count(), 1);  // no disc-only database either
}

TEST(StartFull, CompanionEditionsOnCdAndDvd) {
  struct Case {
    const char* name;
    int dvd;
    bool quib, dvdquib;
    bool placeholder;
    bool db30;
  };
  // With dvd 0 a missing quibcd.ini is answered by a placeholder; with dvd 1 dvdquibcd.ini is read
  // instead, and if that is missing too, nothing is added.
  const Case cases[] = {
      {"CD without quibcd.ini: placeholder", 0, false, false, true, false},
      {"CD with quibcd.ini", 0, true, false, false, true},
      {"DVD without quibcd.ini: dvdquibcd.ini", 1, false, true, false, true},
      {"DVD with neither", 1, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    Fresh f(t);
    db_files(t, 1);
    // Number 30 is installed in every case, so whether it appears depends on a companion file
    // listing it.
    db_files(t, 30);
    xtenv::write_file(t / "database.ini", cfg(t, entry(t, 1)));
    if (c.quib) xtenv::write_file(t / "quibcd.ini", cfg(t, entry(t, 30)));
    if (c.dvdquib) xtenv::write_file(t / "dvdquibcd.ini", cfg(t, entry(t, 30)));
    // The other companions are installed, so only the tax edition is missing.
    for (const char* other : {"morlacd.ini", "fenrocd.ini", "qor.ini", "gravi.ini"})
      xtenv::write_file(t / other, "");
    ASSERT_EQ(begin(100, t, t.slashed(), "database.ini", c.dvd), 0);
    EXPECT_EQ(xl_isdvd, c.dvd);
    // Placeholders are entered under number 55. The other four companion files exist, though
    // empty, so a hit here can only be the quibcd.ini one.
    int p = xl_dbase_no2dt(55);
    EXPECT_EQ(p >= 0, c.placeholder);
    if (p >= 0) {
      // Compared as the engine's own bytes, without conversion to UTF-8.
      EXPECT_STREQ(dbaset[p]->date, "Nincs telep\xA1tve");
      EXPECT_STREQ(xl_dbase_name(p), XL_NAME_QUIB);
      EXPECT_EQ(xl_dbase_ismissingdbase(p), 1);
    }
    int i30 = xl_dbase_no2dt(30);
    EXPECT_EQ(i30 >= 0, c.db30);
    if (i30 >= 0) {
      EXPECT_EQ(dbaset[i30]->additional, 1);
    }
  }
}

TEST(StartFull, EveryMissingCompanionGetsAPlaceholderOnCd) {
  TempDir t;
  Fresh f(t);
  db_files(t, 1);
  xtenv::write_file(t / "database.ini", cfg(t, entry(t, 1)));
  ASSERT_EQ(begin(100, t, t.slashed()), 0);
  std::vector<std::string> names;
  // All placeholders share number 55, so a lookup by number could return just one of them. Walking
  // every slot collects all five and also checks their order.
  for (int i = 0; i < DBASEMAX; i++)
    if (xl_dbase_dt2no(i) == 55) names.push_back(xl_dbase_name(i));
  const std::vector<std::string> want = {XL_NAME_QUIB, XL_NAME_MORLA, XL_NAME_FENRO, XL_NAME_QOR,
                                         XL_NAME_GRAVI};
  EXPECT_EQ(names, want);
}

TEST(StartFull, DvdMainFile) {
  TempDir t;
  Fresh f(t);
  db_files(t, 1);
  xtenv::write_file(t / "dvddatabase.ini", cfg(t, entry(t, 1)));
  ASSERT_EQ(begin(100, t, t.slashed(), "database.ini", 1), 0);
  // Only dvddatabase.ini exists and its database is loaded, yet DATABASEINI still names
  // database.ini.
  EXPECT_EQ(std::string(DATABASEINI), t / "database.ini");
  EXPECT_EQ(xl_dbase_no2dt(1), 0);
}

TEST(StartFull, OwnDatabasesFromTheSecondRead) {
  TempDir t;
  Fresh f(t);
  // Number 2 has files as well, so its absence later is due to its place in the configuration.
  for (int n : {1, 2, 85, 90}) db_files(t, n);
  xtenv::write_file(t / "database.ini",
                    cfg(t, entry(t, 1) + entry(t, 85) + entry(t, 2) + entry(t, 90)));
  // The entries stand in the order 1, 85, 2, 90. The normal read takes 1 and stops at 85, the
  // first own number; the second read takes 85 and 90 and passes over 2.
  ASSERT_EQ(begin(100, t, t.slashed()), 0);
  EXPECT_GE(xl_dbase_no2dt(1), 0);
  EXPECT_EQ(xl_dbase_no2dt(2), -1);  // after the own database: not read
  int i85 = xl_dbase_no2dt(85);
  int i90 = xl_dbase_no2dt(90);
  ASSERT_GE(i85, 0);
  ASSERT_GE(i90, 0);
  EXPECT_EQ(dbaset[i85]->own, 1);
  EXPECT_EQ(xl_dbase_creator(i85), 4);
  EXPECT_EQ(xl_dbase_isSdbase(), 1);
}

TEST(StartFull, MainFileGivenAsPathAndWorkDirectoryFile) {
  TempDir t;
  Fresh f(t);
  db_files(t, 1);
  db_files(t, 7);
  xtenv::write_file(t / "etc/my.ini", cfg(t, entry(t, 1)));
  xtenv::write_file(t / "work/my.ini", cfg(t, entry(t, 7)));
  std::string main = t / "etc/my.ini";
  std::string p = t.slashed(), w = t / "work/";
  ASSERT_EQ(xl_begin_ini(100, 166, 0, const_cast<char*>(main.c_str()), const_cast<char*>(p.c_str()),
                         const_cast<char*>(w.c_str()), 0),
            0);
  // A main file given with a directory is used exactly as written, not looked up below the program
  // directory.
  EXPECT_EQ(std::string(DATABASEINI), main);
  EXPECT_GE(xl_dbase_no2dt(1), 0);

  // A bare name: the work directory's copy is read as well.
  xl_end();
  // The bare name is now resolved in the program directory, so the file must exist there. Database
  // 7 is listed in the work directory's copy alone, which proves that this copy was read.
  xtenv::write_file(t / "my.ini", cfg(t, entry(t, 1)));
  ASSERT_EQ(xl_begin_ini(100, 166, 0, const_cast<char*>("my.ini"), const_cast<char*>(p.c_str()),
                         const_cast<char*>(w.c_str()), 0),
            0);
  EXPECT_GE(xl_dbase_no2dt(1), 0);
  EXPECT_GE(xl_dbase_no2dt(7), 0);
}

TEST(StartFull, KeepsDatabase66AndRemovesLeftovers) {
  TempDir t;
  Fresh f(t);
  db_files(t, 5);
  db_files(t, 66);
  // Number 66 is configured without database 1, a combination that type 103 drops but the full
  // product must keep.
  xtenv::write_file(t / "database.ini", cfg(t, entry(t, 5) + entry(t, 66)));
  xtenv::write_file(t / "kuka/00001111.$$$", "x");
  ASSERT_EQ(begin(100, t, t.slashed()), 0);
  EXPECT_GE(xl_dbase_no2dt(66), 0);
  EXPECT_FALSE(xtenv::exists(t / "kuka/00001111.$$$"));
}

TEST(StartTypes, Database66WithoutDatabase1ByType) {
  struct Case {
    int type;
    const char* file;
    bool kept;
  };
  const Case cases[] = {{102, "qor.ini", true}, {101, "verdanis.ini", true}, {103, "fenrocd.ini", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TempDir t;
    Fresh f(t);
    db_files(t, 5);
    db_files(t, 66);
    xtenv::write_file(t / c.file, cfg(t, entry(t, 5) + entry(t, 66)));
    // Database 5 is usable for all three types, so the start returns 0 even where 66 is dropped.
    ASSERT_EQ(begin(c.type, t, t.slashed()), 0);
    EXPECT_EQ(xl_dbase_no2dt(66) >= 0, c.kept);
  }
}
