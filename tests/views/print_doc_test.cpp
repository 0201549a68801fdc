// Printing a law text and a title index of a fixture database to a
// PostScript file and to a print command, through window records that were
// never shown: the program's calls in the file, and (with ghostscript) the
// document run through the prolog: valid PostScript, page count, headers and
// footers, page ranges and parity, Hungarian letters by their ISO-8859-2
// glyph names. Relies on the engine, the fixture writer, the print modules
// and the prolog of resources/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "common/appdirs.h"
#include "common/funcreg.h"
#include "engine/platform/xl_appservices.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_records.h"
#include "engine/xl_click.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture.h"
#include "tests/support/files.h"
#include <unistd.h>
#include "tests/support/open_env.h"
#include "tests/support/option_records_kept.h"
#include "tests/support/tempdir.h"
#include "toolkit/options.h"
#include "views/listwin.h"
#include "views/print.h"
#include "views/printset.h"

namespace {

// Sends the print modules' temporary files into the test's own directory. The pointer handed out
// belongs to dir, so dir is set before the service is put in use and is not changed while a print
// may still hold the pointer.
class TmpServices : public XlHeadlessServices {
 public:
  const char* gettmpdir() override { return dir.c_str(); }
  std::string dir;
};

// Builds database 1 with four titles: one law whose paragraphs each bring in another print
// feature, and three short laws that only fill the title index. The law has six special paragraphs
// and `plain` filler ones, so 140 gives 146 in all, which is why the tests can ask for a count
// above 140.
xtfix::Database law_db(int plain) {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  // The picture is stored as kep1.bml while the paragraph below names kep1.bmp.
  // LawTextCallsInTheFile expects exactly one rimg call with pictures on and none with them off.
  db.pictures.push_back({"kep1.bml", xtfix::make_bmp(6, 4, 1), xtfix::PictureCodec::Deflate});
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2001, 'T', 1, "TV");
  d.title = "2001. évi I. törvény";
  d.extra = "a győző fűrészről";
  d.kind = 1;
  auto P = [&](const std::string& s) { d.paragraphs.push_back(xtfix::Paragraph{s}); };
  P("@A1~Első fejezet");
  // Parentheses, a backslash, accented letters, a footnote and two kinds of styled words share
  // this paragraph. The exact strings searched for in LawTextCallsInTheFile come from it, so a
  // changed word here needs the same change there.
  P("@M3~A győző fűrésze (zárójelben) és \\ jel, lábjegyzettel@Bláb szöveg~ és "
    "@G4~félkövér@G0~ meg @G2~dőlt@G0~ szavakkal.");
  P("@u0,3,10~@v1500,0,3333~első cella@v1500,0,3333~második cella@v1500,0,3333~harmadik");
  P("@Pkep1.bmp~");
  P("@A2~Második fejezet");
  // Five paragraphs come before these, so k + 6 is the paragraph's own one-based place: k = 0
  // reads "6.", and with 140 of them the last reads "145.". Their number also has to fill the four
  // pages the page range test needs.
  for (int k = 0; k < plain; k++)
    P("@M1~" + std::to_string(k + 6) + ". bekezdés: egyszerű sor, néhány szóval, hogy a lap megteljen.");
  P("@N%~");
  db.documents.push_back(d);
  for (int k = 2; k <= 4; k++) {
    xtfix::Document t;
    t.file_name = xtfix::make_file_name(2001, 'T', k, "TV");
    t.title = std::to_string(k) + ". törvény a fűrészről";
    t.extra = "kivonat " + std::to_string(k);
    t.kind = 1;
    // Of the four documents only this one gets a validity period, and TitleIndex expects exactly
    // one row written as "true cimrow".
    if (k == 3) {
      t.valid_from = xtfix::day(2005, 1, 1);
      t.valid_to = xtfix::kDayNoEnd;
    }
    t.paragraphs.push_back({"Első bekezdés"});
    db.documents.push_back(t);
  }
  return db;
}

// The shell's `command -v` ends with 0 only when it finds gs. The tests use this to leave out the
// ghostscript checks, not to fail, on a machine without it.
bool have_gs() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

// Returns what the command writes to standard output. The exit status is dropped, and a pipe that
// could not be opened gives the same empty string as a silent command, so callers who want the
// error text add 2>&1 to the command themselves.
std::string run_output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// Runs the file through ghostscript: exit status, pages and the text it shows.
struct GsRun {
  // The raw result of std::system, not a decoded exit code; the tests only compare it with 0. The
  // -1 stands until a run has been made.
  int status = -1;
  int pages = 0;
  std::string text;
  std::string errors;
};

// Runs the document twice, because one output device gives the text and another the page count.
// The status and the errors come from the text run alone. File names are simply joined to dir, so
// dir must end with a slash.
GsRun ghostscript(const std::string& ps, const std::string& dir) {
  GsRun r;
  std::string log = dir + "gs.log";
  r.status = std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=" + dir +
                          "gs.txt '" + ps + "' >" + log + " 2>&1")
                             .c_str());
  r.text = xttest::file_text(dir + "gs.txt");
  r.errors = xttest::file_text(log);
  // The bbox device reports one %%BoundingBox line per page on standard error, hence the 2>&1
  // before the pipe. The anchored pattern leaves out the %%HiResBoundingBox lines, which would
  // otherwise double the count.
  std::string bbox =
      run_output("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + ps + "' 2>&1 | grep -c '^%%BoundingBox'");
  r.pages = std::atoi(bbox.c_str());
  return r;
}

// The prolog's encoding: the ASCII hyphen and the soft hyphen print as
// hyphens (PostScript's ISOLatin1Encoding has /minus on 0x2D), and the
// Hungarian letters have their Latin-2 glyphs.
TEST(PrintProlog, EncodingOfHyphensAndHungarianLetters) {
  std::string prolog = std::string(XT_SOURCE_DIR) + "/resources/prolog.ps";
  // For each code, `L2Enc exch get` looks up the glyph name and `==` prints it with its slash on a
  // line of its own. 16#F5, for example, must give /ohungarumlaut. The prolog is run first because
  // it defines TVdict, where L2Enc is found.
  std::string out = run_output("gs -q -dNODISPLAY -dBATCH -dNOPAUSE -dSAFER '" + prolog +
                               "' -c 'TVdict begin [16#2D 16#AD 16#F5 16#FB 16#D5 16#DB] "
                               "{ L2Enc exch get == } forall end' 2>&1");
  if (out.find("command not found") != std::string::npos || out.empty())
    GTEST_SKIP() << "no ghostscript";
  EXPECT_EQ(out, "/hyphen\n/hyphen\n/ohungarumlaut\n/uhungarumlaut\n/Ohungarumlaut\n"
                 "/Uhungarumlaut\n");
}

// The page header's title: kept when it fits, else shortened at a word
// boundary with "..." and never longer than the room.
TEST(PrintHeader, TitleShortenedAtAWordBoundary) {
  // The room counts bytes and includes the three dots. The second title has 46 bytes; cut after
  // its sixth word it has 36, and 39 with the dots, within 40. "abcdefghij klmnopqrst" is 21
  // bytes, one too many for 20, so it falls back to the blank. The single long word has no blank
  // to fall back to and keeps 17 letters, which with the dots fill the 20 exactly.
  const struct {
    const char* title;
    size_t room;
    const char* shown;
  } cases[] = {
      {"2010. \x82vi XLIII. t\x94rv\x82ny", 40, "2010. \x82vi XLIII. t\x94rv\x82ny"},
      {"2010. \x82vi XLIII. t\x94rv\x82ny a k\x94z\x94ss\x82gi kertekr\x93l", 40,
       "2010. \x82vi XLIII. t\x94rv\x82ny a k\x94z\x94ss\x82gi..."},
      {"abcdefghij klmnopqrst", 20, "abcdefghij..."},
      {"abcdefghijklmnopqrstuvwxyz", 20, "abcdefghijklmnopq..."},  // one long word
      {"", 40, ""},
  };
  for (const auto& c : cases) {
    std::string got = print_header_title(c.title, c.room);
    EXPECT_EQ(got, c.shown) << c.title;
    EXPECT_LE(got.size(), c.room);
  }
}

// Gives each test an opened installation, a source directory with the files printing needs, and
// output to a file on A4. The window records the tests print are filled in by hand from list
// handles, so no display is involved.
class PrintDoc : public ::testing::Test {
 protected:
  std::optional<ScopedService<XlAppServices>> use_services_;
  void SetUp() override {
    xtfix::Installation in;
    in.databases.push_back(law_db(140));
    inst = std::make_unique<xtopen::Installed>(in);
    ASSERT_TRUE(inst->ok()) << inst->error();
    ASSERT_EQ(0, inst->start());
    services.dir = tmp.slashed();
    use_services_.emplace(xl_app_services, services);
    src = src_dir.slashed();
    // The print modules look for prolog.ps and the pictures in this global directory;
    // MissingFilesOfTheInstallation shows that a print fails when one of them is gone. It is set
    // before the files are written and emptied again in TearDown.
    std::snprintf(srcdir, sizeof srcdir, "%s", src.c_str());
    std::string prolog = xttest::file_text(std::string(XT_SOURCE_DIR) + "/resources/prolog.ps");
    ASSERT_FALSE(prolog.empty());
    ASSERT_TRUE(xttest::write_file(src + "prolog.ps", prolog));
    ASSERT_TRUE(xttest::write_file(src + "clock1.bmp", xtfix::make_bmp(8, 8, 2)));
    ASSERT_TRUE(xttest::write_file(src + "modify.bmp", xtfix::make_bmp8(4, 6, 3)));
    // This registry entry names the picture of the changed-paragraph mark. With an empty name the
    // law text prints without the mark; with a name whose file is missing the print fails.
    std::snprintf(FuncReg.icons[3], sizeof FuncReg.icons[3], "modify.bmp");
    FuncReg.dvd = 0;
    color_init();
    settings(0, 1, 1);
    InitPrinting();  // no settings file: the file "tavorin.ps" on A4
    ASSERT_EQ(0, PrintMode);
    // The default file name lands in the directory the services give as temporary, so this path is
    // right only while services.dir and tmp agree.
    out = tmp.slashed() + "tavorin.ps";
  }
  void TearDown() override {
    // use_services_ is declared before services and would be destroyed after it. Resetting it here
    // ends the replacement while the object it refers to still exists.
    use_services_.reset();
    srcdir[0] = 0;
  }
  // The records of a frame the process set up before are put back (the
  // test's own are freed).
  xttest::OptionRecordsKept records;
  // Only the three switches vary; the other values stay fixed because tests compare against them,
  // such as the user name "tester" in the footer and the margins in the bounding box. The paper is
  // applied again after each change of the settings.
  void settings(int contents, int pictures, int footnotes) {
    SetGlobalPrinterSettings("tester", 0, contents, pictures, footnotes, 1, 1, 0, 0, 1, 20, 20, 20, 30, 0,
                             100);
    printset_apply_paper();
  }
  // Opens the first law in a free list slot and describes it as a law text window. The checks here
  // are EXPECT and not ASSERT because an ASSERT cannot be used in a function that returns a value;
  // a failed open therefore shows up again in the caller's checks.
  tagListWinData text_window() {
    int slot = xl_list_freemt();
    const xtfix::ExpectedDocument& d = inst->written().databases[0].documents[0];
    EXPECT_GE(xl_list_open(-1, slot, 1, d.title_line.c_str(), xl_dbase_no2dt(1), 0, 0, 1), 0);
    tagListWinData w;
    // Clears the whole record, since a local one starts with indeterminate fields and only three
    // are filled in below.
    std::memset(&w, 0, sizeof w);
    w.kind = HK_JOGSZAB;
    w.mt = slot;
    w.count = (int)xl_text_paracount(slot);
    return w;
  }
  tagListWinData title_window() {
    int cim = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    EXPECT_GE(cim, 0);
    tagListWinData w;
    std::memset(&w, 0, sizeof w);
    w.kind = HK_CIMMUTATO;
    w.mt = cim;
    w.count = (int)xl_cimmut_paracount(cim);
    return w;
  }
  // Moves on by one character after a match, so overlapping matches count too. A pattern also
  // matches inside a longer call: " para\n" counts "true para\n" as well.
  static int count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
    return n;
  }

  std::unique_ptr<xtopen::Installed> inst;
  TmpServices services;
  xttest::TempDir tmp{"xtprintdoc_"};
  xttest::TempDir src_dir{"xtprintsrc_"};
  std::string src, out;
};

TEST_F(PrintDoc, LawTextCallsInTheFile) {
  settings(1, 1, 1);
  tagListWinData w = text_window();
  ASSERT_GT(w.count, 140);
  // The contents work file has a name of its own: a link planted under the
  // old fixed name is left alone, and nothing stays behind after the job.
  ASSERT_TRUE(xttest::write_file(services.dir + "victim", "keep"));
  ASSERT_EQ(0, symlink((services.dir + "victim").c_str(), (services.dir + "tmp.tj").c_str()));
  // The arguments after the window are 1 for the whole text or 2 for the selection, the parity of
  // the pages, the first and last page, and the number given to the first page. -1 for both pages
  // means no range, which the file shows as SPN 1 and EPN 32000.
  ASSERT_EQ(0, jogwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  EXPECT_EQ("keep", xttest::file_text(services.dir + "victim"));
  // The planted link is the one .tj name allowed to remain. The length is tested before the
  // compare because size() - 3 would wrap round for a shorter name and make compare throw.
  for (const std::string& name : xttest::list_dir(services.dir))
    EXPECT_TRUE(name == "tmp.tj" || name.size() < 3 || name.compare(name.size() - 3, 3, ".tj") != 0) << name;
  std::string ps = xttest::file_text(out);
  // The box is in points and agrees with A4 less 20 mm on three sides and 30 mm at the bottom. 20
  // mm is 56.7 points and 30 mm is 85.04, cut to 56 and 85; the far edges at 190 mm and 277 mm are
  // 538.6 and 785.2, cut to 538 and 785.
  EXPECT_EQ(0u, ps.find("%!PS-Adobe-3.0\n%%BoundingBox: 56 85 538 785\n"));
  EXPECT_NE(std::string::npos, ps.find("%%EndComments\n%%BeginProlog"));
  EXPECT_NE(std::string::npos, ps.find("/SPN 1 def\n/EPN 32000 def\n"));
  EXPECT_NE(std::string::npos, ps.find("/HDB (JOG - 2001. \\351vi I. t\\366rv\\351ny"));
  EXPECT_NE(std::string::npos, ps.find("/UN (tester) def\n"));
  EXPECT_NE(std::string::npos, ps.find("\n/Imod exch def\nbeginpg\n"));
  // Hungarian letters and the delimiters as octal escapes.
  EXPECT_NE(std::string::npos, ps.find("(gy\\365z\\365)"));
  // Letters appear by their ISO-8859-2 code in octal: ű is 0xFB, written \373, and é is 0xE9,
  // written \351.
  EXPECT_NE(std::string::npos, ps.find("(f\\373r\\351sze)"));
  EXPECT_NE(std::string::npos, ps.find("(\\050z\\341r\\363jelben\\051)"));
  EXPECT_NE(std::string::npos, ps.find("(\\134)"));
  // The footnote before its paragraph, the mark inside it.
  EXPECT_NE(std::string::npos, ps.find("{5 g0} {5 g2} (l\\341b){} (sz\\366veg){} \n\n6 array astore\n LJT\n"));
  EXPECT_NE(std::string::npos, ps.find("(l\\341bjegyzettel){LJ} "));
  EXPECT_NE(std::string::npos, ps.find("{9 g1} (f\\351lk\\366v\\351r)"));
  EXPECT_EQ(1, count(ps, " ptbl\n"));
  EXPECT_EQ(1, count(ps, " 72 72 rimg\n"));
  EXPECT_EQ(1, count(ps, "JZ\n"));
  // Titles go to the contents.
  EXPECT_EQ(2, count(ps, "true para\n"));
  EXPECT_NE(std::string::npos, ps.find("TJS\n(Els\\365){} (fejezet){} \n4 array astore\n 1 TJD\n"));
  EXPECT_NE(std::string::npos, ps.find(" 2 TJD\nendpg\n%%EOF\n"));
  // The searched text is 12 characters long, so finding it at size - 12 proves that the file ends
  // with it.
  EXPECT_EQ(ps.size() - 13, ps.rfind("endpg\n%%EOF\n") - 1);

  // Without contents, pictures and footnotes.
  settings(0, 0, 0);
  ASSERT_EQ(0, jogwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  ps = xttest::file_text(out);
  EXPECT_EQ(0, count(ps, "true para\n"));
  EXPECT_EQ(0, count(ps, "TJS\n"));
  EXPECT_EQ(0, count(ps, "rimg\n"));
  EXPECT_EQ(0, count(ps, "LJT\n"));
  EXPECT_EQ(0, count(ps, "{LJ}"));

  // Selected paragraphs only.
  ASSERT_EQ(0, xl_text_paraseleall(w.mt, 0));
  ASSERT_GE(xl_text_paraseleset(w.mt, 1, 1), 0);
  ASSERT_EQ(0, jogwin_Nyomtat(&w, 2, 1, -1, -1, 1));
  ps = xttest::file_text(out);
  EXPECT_EQ(1, count(ps, " para\n"));
  EXPECT_EQ(0, count(ps, " ptbl\n"));
}

TEST_F(PrintDoc, LawTextThroughGhostscript) {
  if (!have_gs()) GTEST_SKIP() << "ghostscript (gs) is not installed";
  settings(1, 1, 1);
  tagListWinData w = text_window();
  ASSERT_EQ(0, jogwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  GsRun all = ghostscript(out, tmp.slashed());
  ASSERT_EQ(0, all.status) << all.errors;
  // The ranges below name pages up to 4, so a shorter document would leave their label checks
  // without meaning.
  ASSERT_GE(all.pages, 4);
  // ő and ű come out by their glyph names, not as ô and û.
  EXPECT_NE(std::string::npos, all.text.find("győző")) << all.text.substr(0, 2000);
  EXPECT_NE(std::string::npos, all.text.find("fűrésze"));
  EXPECT_NE(std::string::npos, all.text.find("(zárójelben)"));
  EXPECT_NE(std::string::npos, all.text.find("harmadik"));
  // Header and footer on every page.
  EXPECT_EQ(all.pages, count(all.text, "TavoRIN Kodrix"));
  EXPECT_EQ(all.pages, count(all.text, "Lezárva:"));
  EXPECT_EQ(all.pages, count(all.text, "tester"));
  EXPECT_EQ(all.pages, count(all.text, "JOG"));

  // from and to count the pages of the document, while startnum shifts only the printed numbers:
  // page 2 of a document numbered from 10 shows 10 + 2 - 1 = 11. Parity is 1 for all pages, 2 for
  // even and 3 for odd printed numbers.
  struct Range {
    const char* what;
    int parity, from, to, startnum;
    int pages;            // -1: all pages
    const char* labels;   // page numbers that must be shown, in order
    const char* absent;   // one that must not
  } ranges[] = {
      {"pages 2 to 3", 1, 2, 3, 1, 2, "2 3", "4"},
      {"one page numbered from 10", 1, 2, 2, 10, 1, "11", "10"},
      {"no range: 0 to 0", 1, 0, 0, 1, -1, "1 2", ""},
      {"even page numbers only", 2, -1, -1, 1, -2, "2 4", "3"},
      {"odd page numbers only", 3, -1, -1, 1, -3, "1 3", "2"},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(0, jogwin_Nyomtat(&w, 1, r.parity, r.from, r.to, r.startnum));
    GsRun g = ghostscript(out, tmp.slashed());
    ASSERT_EQ(0, g.status) << g.errors;
    // -2 and -3 stand for the even and the odd half of the full document. With five pages that is
    // 2 and 3, so the odd half is rounded up.
    int want = r.pages == -1 ? all.pages : r.pages == -2 ? all.pages / 2 : r.pages == -3 ? (all.pages + 1) / 2 : r.pages;
    EXPECT_EQ(want, g.pages);
    std::string labels;
    // Collects the page number from each footer in document order. The gaps are matched as any run
    // of white space because the text device sets the spacing by position on the page.
    std::regex footer("TavoRIN Kodrix\\s+(\\d+)\\s+tester");
    for (std::sregex_iterator it(g.text.begin(), g.text.end(), footer), end; it != end; ++it)
      labels += (labels.empty() ? "" : " ") + (*it)[1].str();
    EXPECT_EQ(0u, labels.find(r.labels)) << labels;
    if (*r.absent) {
      // Both sides are wrapped in blanks so that a label is compared whole: an absent "2" must not
      // be found inside "12".
      EXPECT_EQ(std::string::npos, (" " + labels + " ").find(std::string(" ") + r.absent + " ")) << labels;
    }
  }
}

TEST_F(PrintDoc, TitleIndex) {
  tagListWinData w = title_window();
  ASSERT_EQ(4, w.count);
  ASSERT_EQ(0, listwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  std::string ps = xttest::file_text(out);
  EXPECT_NE(std::string::npos, ps.find("\n/Iora exch def\n\nbeginpg\n"));
  EXPECT_EQ(4, count(ps, " cimrow\n"));
  EXPECT_EQ(1, count(ps, "\ntrue cimrow\n"));
  EXPECT_NE(std::string::npos, ps.find("(f\\373r\\351szr\\365l){} "));
  EXPECT_EQ(ps.size() - std::strlen("\nendpg\n%%EOF\n"), ps.rfind("\nendpg\n%%EOF\n"));
  if (have_gs()) {
    GsRun g = ghostscript(out, tmp.slashed());
    EXPECT_EQ(0, g.status) << g.errors;
    EXPECT_EQ(1, g.pages);
    EXPECT_NE(std::string::npos, g.text.find("fűrészről"));
    EXPECT_NE(std::string::npos, g.text.find("kivonat"));
  }

  // The selection with nothing marked: header, clock, and an empty body.
  ASSERT_EQ(0, xl_cimmut_paraseleall(w.mt, 0));
  ASSERT_EQ(0, listwin_Nyomtat(&w, 2, 1, -1, -1, 1));
  ps = xttest::file_text(out);
  EXPECT_EQ(0, count(ps, " cimrow\n"));
  EXPECT_EQ(ps.size() - std::strlen("\n/Iora exch def\n\nbeginpg\n\nendpg\n%%EOF\n"),
            ps.rfind("\n/Iora exch def\n\nbeginpg\n\nendpg\n%%EOF\n"));
  ASSERT_EQ(0, xl_cimmut_paraseleset(w.mt, 2, 1));
  ASSERT_EQ(0, listwin_Nyomtat(&w, 2, 1, -1, -1, 1));
  EXPECT_EQ(1, count(xttest::file_text(out), " cimrow\n"));
  if (have_gs()) {
    EXPECT_EQ(0, ghostscript(out, tmp.slashed()).status);
  }

  // A row that cannot be fetched ends the printing.
  w.count = 6;
  EXPECT_EQ(1, listwin_Nyomtat(&w, 1, 1, -1, -1, 1));
}

TEST_F(PrintDoc, SideLists) {
  tagListWinData text = text_window();
  struct Case {
    const char* what;
    int kind;
    long rows;
    const char* call;
    const char* piece;  // a row text as it must appear
  } cases[] = {
      {"subtitles", HK_ALCIM, xl_text_alcimcount(text.mt), " cfrow\n", "(fejezet)"},
      {"footnote list", HK_LBJLST, xl_text_lbjcount(text.mt), "\nllrow\n", "(sz\\366veg)"},
  };
  // Each side list is printed from the same open text slot; only the kind and the row count of the
  // copied record differ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.rows, 0);
    tagListWinData w = text;
    w.kind = c.kind;
    w.count = (int)c.rows;
    ASSERT_EQ(0, listwin_Nyomtat(&w, 1, 1, -1, -1, 1));
    std::string ps = xttest::file_text(out);
    EXPECT_EQ(c.rows, count(ps, c.call));
    EXPECT_NE(std::string::npos, ps.find(c.piece));
    EXPECT_EQ(std::string::npos, ps.find("/Iora exch def"));  // the clock is for title indexes
    if (have_gs()) {
      GsRun g = ghostscript(out, tmp.slashed());
      EXPECT_EQ(0, g.status) << g.errors;
    }
    // A row past the list cannot be fetched.
    w.count++;
    EXPECT_EQ(1, listwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  }
  // Other kinds are not lists.
  EXPECT_EQ(1, listwin_Nyomtat(&text, 1, 1, -1, -1, 1));
  tagListWinData pict = text;
  pict.kind = HK_WMF;
  EXPECT_EQ(1, jogwin_Nyomtat(&pict, 1, 1, -1, -1, 1));
}

TEST_F(PrintDoc, MissingFilesOfTheInstallation) {
  struct Case {
    const char* what;
    const char* file;  // removed from the source directory
    bool law;          // law text, else title index
  } cases[] = {
      {"prolog of a law text", "prolog.ps", true},
      {"prolog of a title index", "prolog.ps", false},
      {"changed-paragraph mark", "modify.bmp", true},
      {"clock picture", "clock1.bmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The contents are kept and written back after the print, so each case starts with just one
    // file missing.
    std::string keep = xttest::file_text(src + c.file);
    ASSERT_EQ(0, std::remove((src + c.file).c_str()));
    tagListWinData w = c.law ? text_window() : title_window();
    EXPECT_EQ(1, c.law ? jogwin_Nyomtat(&w, 1, 1, -1, -1, 1) : listwin_Nyomtat(&w, 1, 1, -1, -1, 1));
    ASSERT_TRUE(xttest::write_file(src + c.file, keep));
  }
  // A registry naming no changed-paragraph picture prints without the mark.
  {
    char keep[sizeof FuncReg.icons[3]];
    std::memcpy(keep, FuncReg.icons[3], sizeof keep);
    FuncReg.icons[3][0] = 0;
    tagListWinData w = text_window();
    EXPECT_EQ(0, jogwin_Nyomtat(&w, 1, 1, -1, -1, 1));
    EXPECT_EQ(std::string::npos, xttest::file_text(out).find("/Imod exch def"));
    std::memcpy(FuncReg.icons[3], keep, sizeof keep);
  }
  // The disc edition's clock.
  FuncReg.dvd = 1;
  tagListWinData w = title_window();
  // Fails because the disc edition asks for dvdclock1.bmp, which SetUp does not install; the same
  // call succeeds once the file is there.
  EXPECT_EQ(1, listwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  ASSERT_TRUE(xttest::write_file(src + "dvdclock1.bmp", xtfix::make_bmp(8, 8, 2)));
  EXPECT_EQ(0, listwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  FuncReg.dvd = 0;
}

TEST_F(PrintDoc, PrintCommands) {
  // An ASSERT in here leaves only the lambda, not the test. The execute bit is needed because the
  // scripts are started by their own path.
  auto script = [&](const std::string& name, const std::string& body) {
    ASSERT_TRUE(xttest::write_file(tmp / name, body));
    ASSERT_EQ(0, chmod((tmp / name).c_str(), 0755));
  };
  script("copy.sh", "#!/bin/sh\ncat > \"$1\"\n");
  // Reads all its input before failing, so the print can fail only by the exit status and not by a
  // pipe closed early.
  script("fail.sh", "#!/bin/sh\ncat > /dev/null\nexit 1\n");
  tagListWinData w = text_window();
  ASSERT_EQ(0, jogwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  // The printing to a file is the reference: the copy made through the command must match it byte
  // for byte.
  const std::string file = xttest::file_text(out);
  struct Case {
    const char* what;
    std::string command;
    int want;
  } cases[] = {
      {"a command that copies its input", tmp / "copy.sh" + " " + tmp / "copied.ps", 0},
      {"a command that fails", tmp / "fail.sh", 1},
      {"a command that ends at once", "false", 1},
      {"a command that is not there", tmp / "nothere", 1},
      {"no command", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In mode 1 printfilename holds a command line, not a file name. Both are put back after the
    // loop, as they are globals that outlive the test.
    PrintMode = 1;
    std::snprintf(printfilename, sizeof printfilename, "%s", c.command.c_str());
    EXPECT_EQ(c.want, jogwin_Nyomtat(&w, 1, 1, -1, -1, 1));
  }
  EXPECT_EQ(file, xttest::file_text(tmp / "copied.ps"));
  PrintMode = 0;
  std::snprintf(printfilename, sizeof printfilename, "tavorin.ps");
}

}  // namespace
