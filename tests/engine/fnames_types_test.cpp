// Tests of the database file names by database number, format generation,
// second title file, language, disc kind and program type.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_state.h"
#include "tests/support/engine_env.h"

using xtenv::Engine;

namespace {

struct Db {
  int no, type;
  int upgtype;  // 0: no second title file
  int online = 0;
};

// A catalogue with exactly this database at index 0.
void set_db(const Db& d) {
  // dbasecount acts as the last valid index, not as a number of entries: with 0, index 0 works,
  // while index 1 is refused in the tests below.
  dbasecount = 0;
  dbasestru* r = dbaset[0];
  r->no = d.no;
  r->type = d.type;
  r->upg = d.upgtype ? 1 : 0;
  // The second title file has a database number 20 higher, so 1 gives 21 and 3 gives 23 in the
  // expected names. Without one, upgno repeats the database's own number.
  r->upgno = d.upgtype ? d.no + 20 : d.no;
  r->upgtype = d.upgtype;
  r->online = d.online;
}

using Namer = std::function<std::string()>;

// Copies the name at once, because the namers write into the shared buf and the next call
// overwrites it. The pointer must not be null.
std::string s(char* p) { return std::string(p); }

// One row of the ByDatabase table. name is a callable, not a finished string, because it has to
// run after the test has set up the row's database and language.
struct Case {
  const char* what;
  Db db;
  int language;
  Namer name;
  const char* want;
};

char buf[64];

}  // namespace

TEST(FileNames, ByDatabase) {
  // The databases stand for different naming rules: 7 is an ordinary one, 1 has a second title
  // file, 62 has names that follow the language, 5 shows dates, abbreviations and centre names
  // that do not follow it, and 0 has no number prefix.
  const Db d7{7, 80, 0}, d1{1, 150, 150}, d62{62, 80, 0}, d5{5, 80, 0}, d0{0, 60, 0};
  // The prefix is the database number with at least two digits: 7 gives 07, 125 stays 125, and 0
  // gives none. Gazette names add the issue in the same way, so issue 5 of database 7 is
  // 0705kzl.beg; with a second title file its number leads instead, as in 2105kz4.beg for database
  // 1. The 27 in 27cimmut.mn1 has to come from 7 + 20, since set_db leaves upgno at 7 for this
  // database.
  const Case cases[] = {
      // Database 7 of type 80 without a second title file.
      {"title records", d7, 1, [] { return s(xl_dbase_cimmutext(0, buf)); }, ".lq1"},
      {"dates", d7, 1, [] { return s(xl_dbase_datumname(0, buf, xl_language)); }, "07datum.dat"},
      {"data stem", d7, 1, [] { return s(xl_dbase_dataname(0, 1, buf)); }, "07data"},
      {"data stem, which 2", d7, 1, [] { return s(xl_dbase_dataname(0, 2, buf)); }, "07data"},
      {"centre", d7, 1, [] { return s(xl_dbase_centername(0, buf)); }, "07center.mn1"},
      {"renumbering", d7, 1, [] { return s(xl_dbase_cserename(0, 1, buf)); }, "07cimmut.cs1"},
      {"title stem", d7, 1, [] { return s(xl_dbase_cimmutname(0, 1, buf)); }, "07cimmut"},
      {"selection list", d7, 1, [] { return s(xl_dbase_szklst(0, buf)); }, "07cimmut.lst"},
      {"full-text index", d7, 1, [] { return s(xl_dbase_teljesname(0, 1, buf)); }, "07teljes"},
      {"keywords", d7, 1, [] { return s(xl_dbase_tszoname(0, 1, buf)); }, "07tszo"},
      {"subtitles", d7, 1, [] { return s(xl_dbase_alcimname(0, 1, buf)); }, "07alcim"},
      {"main titles", d7, 1, [] { return s(xl_dbase_focimname(0, 1, buf)); }, "07focim"},
      {"cross references", d7, 1, [] { return s(xl_dbase_kerhivname(0, 1, buf)); }, "07kerhiv"},
      {"keyword tree", d7, 1, [] { return s(xl_dbase_mutatoname(0, buf)); }, "07mutato"},
      {"versions", d7, 1, [] { return s(xl_dbase_versionname(0, buf)); }, "07versio.dat"},
      {"online state", d7, 1, [] { return s(xl_dbase_cdvername(0, buf)); }, "07datum.ver"},
      {"calendar", d7, 1, [] { return s(xl_dbase_naptarname(0, buf)); }, "07naptar.dat"},
      {"areas of law", d7, 1, [] { return s(xl_dbase_jogtername(0, buf)); }, "07jogter"},
      {"areas extension", d7, 1, [] { return s(xl_dbase_jogterext(0, buf)); }, ".dat"},
      {"abbreviations", d7, 1, [] { return s(xl_dbase_rovidname(0, buf)); }, "07rovid.dat"},
      {"abbreviations 2", d7, 1, [] { return s(xl_dbase_rovid2name(0, buf)); }, "07rovid2.dat"},
      {"publications", d7, 1, [] { return s(xl_dbase_kiadvanyname(0, buf)); }, "07kiado.dat"},
      {"gazette begin", d7, 1, [] { return s(xl_dbase_kiadvanyszamname(0, 5, buf)); }, "0705kzl.beg"},
      {"gazette selection", d7, 1, [] { return s(xl_dbase_kzlszbegname(0, 12, buf)); }, "0712kzl.beg"},
      {"gazette index", d7, 1, [] { return s(xl_dbase_kzlszidxname(0, 5, buf)); }, "0705kzl.idx"},
      {"search help", d7, 1, [] { return s(xl_dbase_kerestxtname(0, buf)); }, "07keres.txt"},
      {"screen pictures", d7, 1, [] { return s(xl_dbase_pictscrname(0, buf)); }, "pictbml"},
      {"print pictures", d7, 1, [] { return s(xl_dbase_pictpriname(0, buf)); }, "pictbmh"},
      {"include 1", d7, 1, [] { return s(xl_dbase_bhinclname(0, buf)); }, "0701.inc"},
      {"include 11", d7, 1, [] { return s(xl_dbase_ebhinclname(0, buf)); }, "0711.inc"},
      {"include 2", d7, 1, [] { return s(xl_dbase_apehinclname(0, buf)); }, "0702.inc"},
      {"include 3", d7, 1, [] { return s(xl_dbase_versenyinclname(0, buf)); }, "0703.inc"},
      {"include 4", d7, 1, [] { return s(xl_dbase_abinclname(0, buf)); }, "0704.inc"},
      {"include 5", d7, 1, [] { return s(xl_dbase_szamvitelinclname(0, buf)); }, "0705.inc"},
      {"include 6", d7, 1, [] { return s(xl_dbase_kommentarinclname(0, buf)); }, "0706.inc"},
      {"saved selections", d7, 1, [] { return s(xl_dbase_szkext(0, buf)); }, ".s07"},
      {"vertical selections", d7, 1, [] { return s(xl_dbase_vertikalszkext(0, buf)); }, ".v07"},
      {"user selections", d7, 1, [] { return s(xl_dbase_userszkext(0, buf)); }, ".z07"},
      {"comments", d7, 1, [] { return s(xl_dbase_commentname(0, buf)); }, "comment"},
      {"title file", d7, 1, [] { return s(xl_dbase_cimmutfile(0, 1, buf)); }, "07cimmut.mn1"},
      {"supplementary data", d7, 1, [] { return s(xl_dbase_kiegdataname(0, buf)); }, "07data4.dat"},
      {"second title file", d7, 1, [] { return s(xl_dbase_upgcimmutfile(0, buf)); }, "27cimmut.mn1"},
      {"information", d7, 2, [] { return s(xl_dbase_infoname(7, buf)); }, "07info.da2"},
      {"by number", d7, 1, [] { return s(xl_dbase_numbername(7, "cimmut.lq1", buf)); }, "07cimmut.lq1"},
      {"by number, no slot", d7, 1, [] { return s(xl_dbase_numbername(-1, "cimmut.mn1", buf)); }, "-1cimmut.mn1"},
      {"full selection", d7, 1, [] { return s(xl_dbase_fullselname(7, buf)); }, "00000001.s07"},

      // Database 1 of type 150 with a second title file of type 150.
      {"title records", d1, 1, [] { return s(xl_dbase_cimmutext(0, buf)); }, ".uqd"},
      {"renumbering 1", d1, 1, [] { return s(xl_dbase_cserename(0, 1, buf)); }, "01cimmut.csd"},
      {"renumbering 2", d1, 1, [] { return s(xl_dbase_cserename(0, 2, buf)); }, "21cimmut.csd"},
      {"gazette begin", d1, 1, [] { return s(xl_dbase_kiadvanyszamname(0, 5, buf)); }, "2105kz4.beg"},
      {"gazette index", d1, 1, [] { return s(xl_dbase_kzlszidxname(0, 5, buf)); }, "2105kz4.idx"},
      {"data stem 2", d1, 1, [] { return s(xl_dbase_dataname(0, 2, buf)); }, "21data"},
      {"title stem 2", d1, 1, [] { return s(xl_dbase_cimmutname(0, 2, buf)); }, "21cimmut"},
      {"areas extension", d1, 1, [] { return s(xl_dbase_jogterext(0, buf)); }, ".upg"},
      {"publications", d1, 1, [] { return s(xl_dbase_kiadvanyname(0, buf)); }, "21kiado.dat"},

      // Qor database 62 in German and database 5 in German.
      {"qor dates", d62, 3, [] { return s(xl_dbase_datumname(0, buf, xl_language)); }, "62datum.da3"},
      {"qor dates English", d62, 2, [] { return s(xl_dbase_datumname(0, buf, 2)); }, "62datum.da2"},
      {"qor abbreviations", d62, 3, [] { return s(xl_dbase_rovidname(0, buf)); }, "62rovid.da3"},
      {"qor centre", d62, 3, [] { return s(xl_dbase_centername(0, buf)); }, "62center.mn3"},
      {"qor areas extension", d62, 2, [] { return s(xl_dbase_jogterext(0, buf)); }, ".da2"},
      {"qor search help", d62, 2, [] { return s(xl_dbase_kerestxtname(0, buf)); }, "62keres.tx2"},
      {"dates German", d5, 3, [] { return s(xl_dbase_datumname(0, buf, xl_language)); }, "05datum.dat"},
      {"abbreviations German", d5, 3, [] { return s(xl_dbase_rovidname(0, buf)); }, "05rovid.dat"},
      {"centre German", d5, 3, [] { return s(xl_dbase_centername(0, buf)); }, "05center.mn1"},
      {"tips German", d5, 3, [] { return s(xl_dbase_tippname(buf, const_cast<char*>("tipp"))); },
       "tipp.da3"},
      {"EU centre English", Db{49, 80, 0}, 2, [] { return s(xl_dbase_centername(0, buf)); },
       "49center.mn2"},

      // The disc-only database 0.
      {"data stem", d0, 1, [] { return s(xl_dbase_dataname(0, 1, buf)); }, "data"},
      {"title stem", d0, 1, [] { return s(xl_dbase_cimmutname(0, 1, buf)); }, "cimmut"},
      {"keyword stem", d0, 1, [] { return s(xl_dbase_tszoname(0, 1, buf)); }, "targyszo"},
      {"full text", d0, 1, [] { return s(xl_dbase_teljesname(0, 1, buf)); }, "teljes"},
      {"subtitles", d0, 1, [] { return s(xl_dbase_alcimname(0, 1, buf)); }, "alcim"},
      {"cross references", d0, 1, [] { return s(xl_dbase_kerhivname(0, 1, buf)); }, "kerhiv"},
      {"areas", d0, 1, [] { return s(xl_dbase_jogtername(0, buf)); }, "jogter"},
      {"selection extension", d0, 1, [] { return s(xl_dbase_szkext(0, buf)); }, ".szk"},
      {"screen pictures", d0, 1, [] { return s(xl_dbase_pictscrname(0, buf)); }, ""},
      {"print pictures", d0, 1, [] { return s(xl_dbase_pictpriname(0, buf)); }, ""},
      {"three digits", Db{125, 80, 0}, 1, [] { return s(xl_dbase_dataname(0, 1, buf)); }, "125data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " of database " + std::to_string(c.db.no));
    // Each row gets a new Engine, made before set_db and the language assignment, which both write
    // to the engine's global state.
    Engine e;
    set_db(c.db);
    // Has to come before c.name(): some lambdas read xl_language when they run, and namers such as
    // xl_dbase_centername depend on it without taking it as an argument.
    xl_language = c.language;
    // A leftover that no row expects, so a namer that leaves buf alone is caught, also where the
    // expected name is empty.
    strcpy(buf, "junk");
    EXPECT_EQ(c.name(), c.want);
  }
}

TEST(FileNames, ByGeneration) {
  struct GenCase {
    int type, upgtype;
    // The first two letters follow type, while the last character follows upgtype when there is a
    // second title file: 140 with 122 gives .uqg, 140 with 134 gives .uqb. Without one it is 1, as
    // in .uq1 for 135.
    const char* records;   // title record extension
    // The ending follows upgtype as well, although the prefix stays 03: 134 gives .csb, 147 .csc,
    // 160 .csd and 161 .cse, while 110 and 122 keep .cs1.
    const char* renumber;  // renumbering name (which = 1)
    // A second title file can change two things: the prefix becomes 23, and from upgtype 123 on
    // kzl turns into kz2 to kz5. With 110 or 122 the prefix alone changes.
    const char* gazette;   // gazette begin file of issue 3
    // Grows in two steps: datum for type 9, 03datum for 12 and 13, 03datum.dat from 17 on.
    const char* dates;
    const char* focim;
    const char* rovid;
    // Types up to 18 use the numbered 03pict for screen and print alike, 27 to 163 the unnumbered
    // pictbml and pictbmh, and 164 the numbered 03pict and 03pictbml.
    const char* pictscr;
    const char* pictpri;
  };
  // Neighbouring values pin the steps between generations: types 12 and 13 for the main titles, 17
  // and 18 for .sr1 to .gl1, 27 and 28 for .gl1 to .fj1, 163 and 164 for the pictures, and upgtype
  // 122 and 123 for the final g to b.
  const GenCase cases[] = {
      {9, 0, ".sr1", "03cimmut.cs1", "0303kzl.beg", "datum", "", "rovid.dat", "03pict", "03pict"},
      {12, 0, ".sr1", "03cimmut.cs1", "0303kzl.beg", "03datum", "", "rovid.dat", "03pict", "03pict"},
      {13, 0, ".sr1", "03cimmut.cs1", "0303kzl.beg", "03datum", "03focim", "rovid.dat", "03pict",
       "03pict"},
      {17, 0, ".sr1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "rovid.dat", "03pict",
       "03pict"},
      {18, 0, ".gl1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "rovid.dat", "03pict",
       "03pict"},
      {27, 0, ".gl1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "rovid.dat", "pictbml",
       "pictbmh"},
      {28, 0, ".fj1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "rovid.dat", "pictbml",
       "pictbmh"},
      {38, 0, ".fj1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {43, 0, ".lq1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {104, 0, ".lw1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {109, 0, ".up1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {120, 110, ".upg", "03cimmut.cs1", "2303kzl.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {130, 123, ".upb", "03cimmut.csb", "2303kz2.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {135, 0, ".uq1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {140, 122, ".uqg", "03cimmut.cs1", "2303kzl.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {140, 134, ".uqb", "03cimmut.csb", "2303kz2.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {145, 147, ".uqc", "03cimmut.csc", "2303kz3.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {160, 160, ".uqd", "03cimmut.csd", "2303kz4.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {163, 161, ".uqe", "03cimmut.cse", "2303kz5.beg", "03datum.dat", "03focim", "03rovid.dat",
       "pictbml", "pictbmh"},
      {164, 0, ".uq1", "03cimmut.cs1", "0303kzl.beg", "03datum.dat", "03focim", "03rovid.dat",
       "03pict", "03pictbml"},
  };
  for (const GenCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + "/" + std::to_string(c.upgtype));
    Engine e;
    set_db(Db{3, c.type, c.upgtype});
    EXPECT_STREQ(xl_dbase_cimmutext(0, buf), c.records);
    EXPECT_STREQ(xl_dbase_cserename(0, 1, buf), c.renumber);
    EXPECT_STREQ(xl_dbase_kiadvanyszamname(0, 3, buf), c.gazette);
    EXPECT_STREQ(xl_dbase_datumname(0, buf, 1), c.dates);
    EXPECT_STREQ(xl_dbase_focimname(0, 1, buf), c.focim);
    EXPECT_STREQ(xl_dbase_rovidname(0, buf), c.rovid);
    EXPECT_STREQ(xl_dbase_pictscrname(0, buf), c.pictscr);
    EXPECT_STREQ(xl_dbase_pictpriname(0, buf), c.pictpri);
  }
}

TEST(FileNames, OnlinePictures) {
  Engine e;
  // Type 100 lies among the types that get pictbml and pictbmh offline (27 to 163 in the table
  // above). The last value, online = 1, is what brings back the numbered name, the same for screen
  // and print.
  set_db(Db{16, 100, 0, 1});
  EXPECT_STREQ(xl_dbase_pictscrname(0, buf), "16pict");
  EXPECT_STREQ(xl_dbase_pictpriname(0, buf), "16pict");
}

TEST(FileNames, CombinedAreasOfLawByEdition) {
  struct Case {
    int prgtype, dvd;
    const char* want;
  };
  // The row with 102 also has dvd = 1 but does not get the dvd name, so the program type outranks
  // the disc kind. For type 100 the disc kind picks between dvdjogterek and jogterek.
  const Case cases[] = {{102, 1, "jogtereh"}, {100, 1, "dvdjogterek"}, {100, 0, "jogterek"}};
  for (const Case& c : cases) {
    Engine e;
    set_db(Db{1, 80, 0});
    xl_prgtype = c.prgtype;
    xl_isdvd = c.dvd;
    EXPECT_STREQ(xl_dbase_jogterekname(0, buf), c.want);
  }
}

// The full-text index lies in the index directory for the database's own
// texts and in the title directory for the second title file's.
TEST(FileNames, FullTextIndexPaths) {
  Engine e;
  set_db(Db{7, 80, 0});
  // The record stores bare pointers to these arrays, so they have to outlive its use.
  char idx[] = "/i/", cim[] = "/c/";
  dbaset[0]->idxdir = idx;
  dbaset[0]->cimdir = cim;
  char path[XL_PATHMAX + 1];
  std::string teljes1 = xl_dbase_teljesname(0, 1, buf), teljes2 = xl_dbase_teljesname(0, 2, buf);
  EXPECT_TRUE(xl_dbase_teljespath(0, 1, ".idx", path));
  EXPECT_EQ(std::string(path), "/i/" + teljes1 + ".idx");
  EXPECT_TRUE(xl_dbase_teljespath(0, 2, ".xidx", path));
  EXPECT_EQ(std::string(path), "/c/" + teljes2 + ".xidx");
  // The extension alone fills XL_PATHMAX, so the directory and stem cannot fit. The result is
  // false with an empty path, not a cut one that could name another file.
  std::string long_ext(XL_PATHMAX, 'x');
  EXPECT_FALSE(xl_dbase_teljespath(0, 1, long_ext.c_str(), path));
  EXPECT_STREQ(path, "");
  // The cross references' word index lies in the index directory too.
  EXPECT_TRUE(xl_dbase_kerhivindexpath(0, path));
  EXPECT_EQ(std::string(path), "/i/" + std::string(xl_dbase_kerhivname(0, 1, buf)) + ".xidx");
  std::string long_dir(XL_PATHMAX, 'd');
  dbaset[0]->idxdir = &long_dir[0];
  EXPECT_FALSE(xl_dbase_kerhivindexpath(0, path));
  EXPECT_STREQ(path, "");
  EXPECT_FALSE(xl_dbase_kerhivindexpath(1, path));
  // The locals these fields point to die before e does, as locals are destroyed in reverse order,
  // so the pointers are cleared while the arrays still exist.
  dbaset[0]->idxdir = nullptr;
  dbaset[0]->cimdir = nullptr;
}

TEST(FileNames, InvalidIndexAndSlot) {
  Engine e;
  set_db(Db{7, 80, 0});
  const int bad[] = {-1, 1, 300};
  for (int i : bad) {
    SCOPED_TRACE(i);
    strcpy(buf, "junk");
    EXPECT_STREQ(xl_dbase_dataname(i, 1, buf), "");
    strcpy(buf, "junk");
    EXPECT_STREQ(xl_dbase_cimmutext(i, buf), "");
    EXPECT_STREQ(xl_dbase_datumname(i, buf, 1), "");
    EXPECT_STREQ(xl_dbase_jogterekname(i, buf), "");
    EXPECT_STREQ(xl_dbase_kzlszidxname(i, 1, buf), "");
    EXPECT_STREQ(xl_dbase_kerhivfilename(i, 0, buf), "");
  }
  // The second argument is the catalogue index and the third picks the file: 2 gives the .2dt
  // name, the same as kerhivdatname below, and 3 is past the range and gives an empty name.
  EXPECT_STREQ(xl_dbase_kerhivfilename(0, 2, buf), "07kerhiv.2dt");
  char path[XL_PATHMAX + 1] = "junk";
  EXPECT_FALSE(xl_dbase_teljespath(1, 1, ".idx", path));
  EXPECT_STREQ(path, "");
  EXPECT_FALSE(xl_dbase_teljespath(-1, 2, ".xidx", path));
  EXPECT_STREQ(xl_dbase_kerhivfilename(0, 3, buf), "");
  // -1 is accepted here, unlike in the other namers of this test, and gives the same plain name as
  // valid index 0 does. 5 is refused.
  EXPECT_STREQ(xl_dbase_commentname(-1, buf), "comment");
  EXPECT_STREQ(xl_dbase_commentname(5, buf), "");

  // By slot: the list's database; an invalid slot gives the empty text.
  xl_list_rec(4)->dbase = 0;
  // Goes through two lookups: slot 4 holds catalogue index 0, and that entry is database 7, hence
  // the 07.
  EXPECT_STREQ(xl_dbase_kerhivptrname(4, buf), "07kerhiv.2pt");
  EXPECT_STREQ(xl_dbase_kerhivparname(4, buf), "07kerhiv.2pr");
  EXPECT_STREQ(xl_dbase_kerhivdatname(4, buf), "07kerhiv.2dt");
  strcpy(buf, "junk");
  // For an invalid slot the result is an empty text outside buf, and buf keeps its old content. A
  // caller must therefore use the returned pointer, not the buffer it passed in.
  char* r = xl_dbase_kerhivptrname(-1, buf);
  EXPECT_STREQ(r, "");
  EXPECT_NE(r, buf);
  EXPECT_STREQ(buf, "junk");
  // Here the slot is valid but its catalogue index 9 does not exist, so the second lookup is the
  // one that fails.
  xl_list_rec(5)->dbase = 9;
  EXPECT_STREQ(xl_dbase_kerhivdatname(5, buf), "");
}
