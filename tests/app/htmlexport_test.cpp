// HTML export of law texts and title indexes from a fixture database, in
// process without a window: the paragraph conversion (styles, headings,
// footnote references, table cells, anchors, indents, entities, the
// ISO-8859-2 bytes), the pages of a text (notes left out, tables opened,
// restarted and closed, footnotes at the end), one page per time state with
// the state the text showed kept, the index page of the selected lines, and
// failures that leave no page and no path.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/htmlexport.h"
#include "app/htmlexport_file.h"
#include "engine/xl_access.h"
#include "engine/xl_open.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "tests/support/files.h"
#include "tests/support/textenv.h"

namespace {

using xtfix::day;
using xtfix::to_cwi2;

std::string read(const std::string& path) { return xttest::file_text(path); }
bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
// Steps on by one character after each hit, not by the length of `what`, so overlapping
// occurrences would count separately. The tags searched for here cannot overlap themselves.
int count_of(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

// ---------------------------------------------------------------------------
// Paragraph conversion

struct ParaCase {
  // Becomes part of the test's name through the generator at the end of the list, so two cases
  // must not differ only in punctuation.
  const char* name;
  const char* markup;  // UTF-8, converted to CWI-2
  const char* html;    // expected HTML (ISO-8859-2 bytes)
  // Expected paragraph style, reported beside the HTML and not inside it: '3' where the markup
  // sets nothing, '2' for centred text (a heading or @M2), '0' for @M0.
  char style;
};

class HtmlPara : public testing::TestWithParam<ParaCase> {};

// The converter keeps its table and footnote state in globals that outlive a call, so each case
// clears them first. Without that, a case could start inside a table left open by an earlier one,
// or number its first footnote reference other than 1, and the result would depend on the order of
// the tests.
TEST_P(HtmlPara, Converts) {
  const ParaCase& c = GetParam();
  is_table = 0;
  last_num_cell[0] = 0;
  akt_foot = 0;
  is_tab = 0;
  std::string html;
  char style = 0;
  std::string markup = to_cwi2(c.markup);
  // The return value is the length of the HTML produced, which is checked against the string
  // itself; the style comes back through the third argument.
  int n = Do_html_from_bori(markup.c_str(), &html, &style);
  EXPECT_EQ(html, c.html);
  EXPECT_EQ(n, (int)html.size());
  EXPECT_EQ(style, c.style);
}

// The number after @G is a set of bits: 4 bold, 2 italic, 1 underline. In "@G4~a@G6~b" bold is
// already on when 6 arrives, so only <I> is added. Cell widths are scaled differently for the two
// table forms: an old @L cell of 1000 gives 80 and one of 2000 gives 161, while a new @v cell of
// 500 already gives 80. Literals are split after \x01 and \x7f because a following b or c would be
// read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlPara,
    testing::Values(
        ParaCase{"entities", "a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;", '3'},
        ParaCase{"hungarian letters", "őűŐŰáé", "\xF5\xFB\xD5\xDB\xE1\xE9", '3'},
        ParaCase{"section sign and dash", "§ x", "&#167; x", '3'},
        ParaCase{"control bytes become blanks", "a\x01" "b\x7f" "c\td", "a b c\td", '3'},
        ParaCase{"line ends dropped", "a\r\nb", "ab", '3'},
        ParaCase{"heading", "@A1~Cím", "<!-- H1 -->C\xEDm", '2'},
        ParaCase{"heading level cannot end the comment", "@A->~x", "<!-- H? -->x", '2'},
        ParaCase{"bold then close", "@G4~v@G0~n", "<B>v</B>n", '3'},
        ParaCase{"all styles closed at the end", "@G7~x", "<U><I><B>x</B></I></U>", '3'},
        ParaCase{"style not opened twice", "@G4~a@G6~b", "<B>a<I>b</B></I>", '3'},
        ParaCase{"footnote reference", "x@B1. jegyzet @G2~d~y",
                 "x<a name=pos1></a><a href=\"#lbj1\"><sup>1</sup></a>y", '3'},
        ParaCase{"link fields skipped, text kept", "@CA10T0001.TV~hivatkozás@D~",
                 "hivatkoz\xE1s", '3'},
        ParaCase{"line break", "a@F0~b@F~c@F1~d", "a<br>b<br>cd", '3'},
        ParaCase{"alignment", "@M0~jobbra", "jobbra", '0'},
        ParaCase{"anchor escaped", "@Rx\"y~t", "<A NAME=\"x&quot;y\"></A>t", '3'},
        ParaCase{"indent", "@Z3~beljebb", "<dl><dt><dd>beljebb", '3'},
        ParaCase{"italic style paragraph", "@Z98~dőlt", "<I>d\xF5lt</I>", '3'},
        ParaCase{"unknown and picture fields skipped", "@Pabra.bm~@#Y337~kép", "k\xE9p", '3'},
        ParaCase{"old table cells", "@L1000,0,15~a@L2000,2,0~b",
                 "<table border cellspacing=0 cellpadding=0>\r\n<tr><td align=left width=80>a"
                 "<td align=right width=161>b",
                 '3'},
        ParaCase{"new table cells", "@u0,2,0~@M2~@v500,0,0~a@m620,0,0~b",
                 "<table border cellspacing=0 cellpadding=0>\r\n<tr><td align=center width=80>a"
                 "<td align=center width=100>b",
                 '2'}),
    [](const testing::TestParamInfo<ParaCase>& i) {
      // googletest accepts only letters, digits and underscores in a parameter name, so "style not
      // opened twice" becomes "style_not_opened_twice".
      std::string n = i.param.name;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // hold.
      for (char& c : n)
        if (!isalnum((unsigned char)c)) c = '_';
      return n;
    });

// Notes are appended to the global footnote array and counted in num_foot, so the count has to be
// zero beforehand. The tilde closing a nested field must not end the note: in "@B1. első @G2~x~"
// the first tilde belongs to @G2 and the second closes the note, which leaves "1. első @G2~x". A
// note with no closing tilde returns -1.
TEST(HtmlFootnotes, CollectedWithNestedFields) {
  num_foot = 0;
  std::string m = to_cwi2("a@B1. első @G2~x~ b@B2. második~");
  EXPECT_EQ(Get_foot_from_bori(m.c_str()), 0);
  ASSERT_EQ(num_foot, 2);
  EXPECT_EQ(std::string(footnote[0]), to_cwi2("1. első @G2~x"));
  EXPECT_EQ(std::string(footnote[1]), to_cwi2("2. második"));
  EXPECT_EQ(Get_foot_from_bori("x@Bopen"), -1);
  // The collected strings are heap blocks that the caller frees. The count is reset afterwards so
  // that no later user of the array reaches a freed pointer.
  for (int i = 0; i < num_foot; i++) free(footnote[i]);
  num_foot = 0;
}

// ---------------------------------------------------------------------------
// Pages from a fixture database

xtfix::Document law_text() {
  // Each paragraph feeds a check in LawTextPage. The first two @L rows have two cells each and the
  // third has three, which is what forces a second table; the plain paragraph after them forces
  // that table to close. The title and extra text hold characters that HTML must escape, and the
  // index page test relies on them.
  xtfix::Document d;
  d.file_name = "A10T0001.TV";
  d.title = "2010. évi I. törvény <próba>";
  d.extra = "a \"jegyzetekről\" & ő";
  d.kind = 1;
  d.paragraphs = {
      {"@A1~2010. évi I. törvény"},
      {"@M2~A jegyzetekről & <táblákról>"},
      {"Első bekezdés@B1. lábjegyzet @G4~ő~ vége."},
      {"@L1000,0,15~első@L2000,2,0~második"},
      {"@L1000,0,15~harmadik@L2000,2,0~negyedik"},
      {"@L500,1,0~x@L500,3,0~y@L500,4,0~z"},
      {"Normál bekezdés ű@B2. második jegyzet~."},
      {"@T~ Felhasználói megjegyzés"},
      {"Kép: @Wabra1.bm~ vége"},
      {"Hivatkozás: @CA10T0002.TV~a másik törvény@D~."},
  };
  return d;
}

// A short text without dates, footnotes or tables, used where only the file name or the selection
// matters. The link in the first text points to its file name.
xtfix::Document second_text() {
  xtfix::Document d;
  d.file_name = "A10T0002.TV";
  d.title = "2010. évi II. törvény";
  d.extra = "a másikról";
  d.kind = 1;
  d.paragraphs = {{"@A1~II. törvény"}, {"Egyetlen bekezdés."}};
  return d;
}

// The date ranges adjoin, each ending on the day the next begins, so they cut time into exactly
// three states. The two undated paragraphs set no boundary of their own.
xtfix::Document dated_text() {
  xtfix::Document d;
  d.file_name = "A10T0003.TV";
  d.title = "2010. évi III. törvény";
  d.extra = "időállapotokkal";
  d.kind = 1;
  d.paragraphs = {
      {"@A1~III. törvény"},
      {"Állandó bekezdés."},
      {"Első állapot", day(2005, 1, 1), day(2008, 1, 1)},
      {"Második állapot", day(2008, 1, 1), day(2010, 1, 1)},
      {"Harmadik állapot", day(2010, 1, 1), xtfix::kDayNoEnd},
  };
  return d;
}

xtfix::Database laws() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  db.areas.push_back({1, 0, "TV", "Törvény", "Törvények"});
  db.documents = {law_text(), second_text(), dated_text()};
  return db;
}

// googletest builds a new fixture object for each test, so every test has its own database
// environment and its own empty output directory. That lets tests count the files in the directory
// or expect it to be empty.
class HtmlPages : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.ok) << env.error;
    // The trailing slash is needed because the tests, like the paths the export returns, join
    // directory and file name without adding one.
    out = env.tmp.path() + "/out/";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
  }
  // Uses EXPECT because ASSERT can only return from a void function; after a failed open the test
  // therefore carries on with a negative slot.
  int open(int i) {
    int slot = env.open(0, i);
    EXPECT_GE(slot, 0);
    return slot;
  }
  xtenv::TextEnv env{xtenv::one_db(laws())};
  std::string out;
  // Starts non-empty so that an empty string after a failed export shows that the export cleared
  // it.
  char path[8192] = "x";
};

TEST_F(HtmlPages, LawTextPage) {
  int slot = open(0);
  ASSERT_EQ(export_html(slot, &out[0], (char*)"", path, sizeof path), 0);
  std::string file = out + "A10T0001.TV.html";
  EXPECT_EQ(std::string(path), file);
  std::string page = read(file);
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.find("<html><head><title></title>\r\n<META HTTP-EQUIV=\"Content-Type\" "
                      "CONTENT=\"text/html; charset=iso-8859-2\">\r\n</head><body>\r\n"),
            0u);
  // The b is written as \x62 because a hex escape takes in every hex digit that follows, and \xE1b
  // would be read as one oversized character. The same spelling is used in later expectations.
  EXPECT_NE(page.find("<p align=center>A jegyzetekr\xF5l &amp; &lt;t\xE1\x62l\xE1kr\xF3l&gt;\r\n"),
            std::string::npos)
      << page;
  // One table of two rows, a new one when the columns change, closed before
  // the normal paragraph.
  EXPECT_EQ(count_of(page, "<table border"), 2);
  EXPECT_EQ(count_of(page, "</table>\r\n"), 2);
  // Start of the second table. The closing tag searched from here must come before the normal
  // paragraph, and the last cell of the second row must lie before it, which shows that rows with
  // equal columns share a table.
  size_t t2 = page.find("<table border", page.find("<table border") + 1);
  size_t normal = page.find("Norm\xE1l");
  EXPECT_LT(page.find("</table>\r\n", t2), normal);
  EXPECT_LT(page.find("negyedik"), t2);
  EXPECT_EQ(page.find("Felhaszn"), std::string::npos) << "a user note stays out";
  EXPECT_NE(page.find("a m\xE1sik t\xF6rv\xE9ny."), std::string::npos) << "links are plain text";
  // Footnotes at the end, numbered, linking back.
  size_t notes = page.find("<hr>\r\n<dl compact>\r\n<I>\r\n");
  ASSERT_NE(notes, std::string::npos);
  EXPECT_NE(page.find("<a href=\"#lbj1\"><sup>1</sup></a>"), std::string::npos);
  EXPECT_NE(page.find("<dt><a href=\"#pos1\">1</a><a name=lbj1></a><dd> 1. l\xE1\x62jegyzet "
                      "<B>\xF5</B>\r\n",
                      notes),
            std::string::npos)
      << page.substr(notes);
  EXPECT_NE(page.find("<dt><a href=\"#pos2\">2</a><a name=lbj2></a><dd> 2. m\xE1sodik jegyzet\r\n",
                      notes),
            std::string::npos);
  // 27 is the length of the expected ending: 7 for the list, 6 for the italics and 14 for body and
  // html.
  EXPECT_EQ(page.compare(page.size() - 27, 27, "</dl>\r\n</I>\r\n</body></html>"), 0);
  // Nothing but ISO-8859-2 text: no byte of the C1 range, no line feed
  // without its carriage return.
  for (size_t i = 0; i < page.size(); i++) {
    // Without the conversion, bytes from 0x80 up would be negative where char is signed, and the
    // range check would never match.
    unsigned char b = (unsigned char)page[i];
    EXPECT_FALSE(b >= 0x80 && b < 0xA0) << "byte " << (int)b << " at " << i;
    if (b == '\n') {
      EXPECT_EQ(page[i - 1], '\r');
    }
  }
}

// One export call writes a page for each state. The state on show gets the plain file name and the
// others carry their index, so with state 1 shown the files are .0.html, .html and .2.html, and
// there is no .1.html. The export must also put the text back as it was, which is why the
// paragraph count is noted beforehand.
TEST_F(HtmlPages, EveryTimeStateHasAPageAndTheShownStateStays) {
  int slot = open(2);
  const auto& doc = env.doc(0, 2);
  ASSERT_EQ(doc.states.size(), 3u);
  // The text shows its second state.
  ASSERT_EQ(xl_text_setdate(slot, doc.states[1].from, doc.states[1].to, 1), 0);
  ASSERT_EQ(xl_text_reopen(slot), 0);
  ASSERT_EQ(xl_list_get_idogepcount(slot), 1);
  long paras = xl_text_paracount(slot);

  ASSERT_EQ(export_html(slot, &out[0], (char*)"", path, sizeof path), 0);
  EXPECT_EQ(std::string(path), out + "A10T0003.TV.html");
  std::string p0 = read(out + "A10T0003.TV.0.html");
  std::string p1 = read(out + "A10T0003.TV.html");
  std::string p2 = read(out + "A10T0003.TV.2.html");
  ASSERT_FALSE(p0.empty());
  ASSERT_FALSE(p1.empty());
  ASSERT_FALSE(p2.empty());
  EXPECT_FALSE(exists(out + "A10T0003.TV.1.html"));
  EXPECT_NE(p0.find("Els\xF5 \xE1llapot"), std::string::npos);
  EXPECT_EQ(p0.find("M\xE1sodik \xE1llapot"), std::string::npos);
  EXPECT_NE(p1.find("M\xE1sodik \xE1llapot"), std::string::npos);
  EXPECT_NE(p2.find("Harmadik \xE1llapot"), std::string::npos);
  // Each page links the two others, not itself.
  EXPECT_NE(p0.find("<a href=\"A10T0003.TV.html\">"), std::string::npos);
  EXPECT_NE(p0.find("<a href=\"A10T0003.TV.2.html\">"), std::string::npos);
  EXPECT_EQ(p0.find("<a href=\"A10T0003.TV.0.html\">"), std::string::npos);
  EXPECT_NE(p1.find("<a href=\"A10T0003.TV.0.html\">"), std::string::npos);
  EXPECT_NE(p1.find("<a href=\"A10T0003.TV.2.html\">"), std::string::npos);
  EXPECT_EQ(p1.find("<a href=\"A10T0003.TV.html\">"), std::string::npos);
  EXPECT_NE(p1.find("<b>A sz\xF6veg id\xF5\xE1llapota:</b>"), std::string::npos);
  EXPECT_NE(p1.find("Id\xF5\xE1llapot v\xE1lt\xE1s:"), std::string::npos);
  // The text shows what it showed before.
  EXPECT_EQ(xl_list_get_idogepcount(slot), 1);
  EXPECT_EQ(xl_list_get_ido1(slot), doc.states[1].from);
  EXPECT_EQ(xl_text_paracount(slot), paras);
}

// The directory is named but not created, so opening a page in it fails. The dated text is tried
// as well because its export has several states to go through and must restore the shown one on
// the failing path too.
TEST_F(HtmlPages, UnwritableDirectoryGivesNoPathAndNoPage) {
  int slot = open(0);
  std::string missing = out + "nincs/";
  EXPECT_EQ(export_html(slot, &missing[0], (char*)"", path, sizeof path), 1);
  EXPECT_STREQ(path, "");
  int dated = open(2);
  unsigned from = xl_list_get_ido1(dated);
  int state = xl_list_get_idogepcount(dated);
  EXPECT_EQ(export_html(dated, &missing[0], (char*)"", path, sizeof path), 1);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(xl_list_get_idogepcount(dated), state) << "a failed export keeps the shown state";
  EXPECT_EQ(xl_list_get_ido1(dated), from);
}

TEST_F(HtmlPages, FailedWriteKeepsTheOldPage) {
  int slot = open(0);
  ASSERT_EQ(export_html(slot, &out[0], (char*)"", path, sizeof path), 0);
  std::string before = read(out + "A10T0001.TV.html");
  // The page must be longer than the limit set below, or the second export could succeed and prove
  // nothing.
  ASSERT_GT(before.size(), 200u);
  // Writes beyond 100 bytes fail (as on a full disk).
  struct rlimit old, small = {100, 100};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Only the soft limit is lowered. An unprivileged process cannot raise its hard limit again, so
  // lowering that would keep the restore below from working.
  small.rlim_max = old.rlim_max;
  // By default this signal ends the process when a write passes the limit; ignored, it lets the
  // write fail with an error that the export can report.
  void (*oldsig)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // No check stands between setting and restoring the limit, since an early return would leave it
  // in force for the rest of the process. The result is kept in r and tested afterwards.
  int r = export_html(slot, &out[0], (char*)"new title", path, sizeof path);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldsig);
  EXPECT_EQ(r, 1);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(read(out + "A10T0001.TV.html"), before);
  EXPECT_EQ(xttest::list_dir(out).size(), 1u) << "no temporary left";
}

// With two entries the valid states are 0 and 1, so -1 and 2 probe just outside both ends. A
// missing list is refused even for state 0. The refusal is -1, distinct from the 1 of a failed
// write, and comes before any file is made.
TEST_F(HtmlPages, StateOutsideTheListIsRefused) {
  int slot = open(2);
  tagHtmlIdoallapot states[2] = {{"a", 1, 2}, {"b", 2, 3}};
  for (int state : {-1, 2})
    EXPECT_EQ(export_html_1state(slot, &out[0], 2, 0, state, states, (char*)"", path, sizeof path),
              -1)
        << state;
  EXPECT_EQ(export_html_1state(slot, &out[0], 2, 0, 0, nullptr, (char*)"", path, sizeof path), -1);
  EXPECT_TRUE(xttest::list_dir(out).empty());
}

// A buffer of 10 takes 9 characters and the terminator. The export still returns 0, so a caller
// cannot tell from the result that the path was cut.
TEST_F(HtmlPages, PathIsCutToTheBuffer) {
  int slot = open(1);
  char small[10];
  ASSERT_EQ(export_html(slot, &out[0], (char*)"", small, sizeof small), 0);
  EXPECT_EQ(std::string(small), (out + "A10T0002.TV.html").substr(0, 9));
}

// Exporting a title index writes the index page and also a page for each selected text, whose
// title is built from the text's title and extra text. The returned path is that of the index
// page.
TEST_F(HtmlPages, IndexPageOfSelectedLines) {
  int list = xl_cimmut_open(env.dbase(1), 0);
  ASSERT_GE(list, 0);
  ASSERT_GE(xl_cimmut_paraseleset(list, 0, 1), 0);
  xl_cimmut_paraseleset(list, 1, 1);
  ASSERT_EQ(export_cimmut_html(list, &out[0], path, sizeof path), 0);
  EXPECT_EQ(std::string(path), out + "index_kodrix.html");
  std::string index = read(path);
  EXPECT_EQ(index.find("<html><head><title>Tavorin Kodrix - C\xEDmmutat\xF3</title>\r\n"), 0u);
  EXPECT_NE(index.find("<table align=\"center\" border=\"1\" cols=\"2\">"), std::string::npos);
  EXPECT_NE(index.find("<a href=\"A10T0001.TV.html\">"), std::string::npos);
  EXPECT_NE(index.find("<a href=\"A10T0002.TV.html\">"), std::string::npos);
  EXPECT_EQ(index.find("A10T0003"), std::string::npos) << "only selected lines";
  EXPECT_NE(index.find("&lt;pr\xF3\x62\x61&gt;"), std::string::npos) << index;
  EXPECT_NE(index.find("&quot;jegyzetekr\xF5l&quot; &amp; \xF5"), std::string::npos);
  // 22 is the length of the expected ending, 8 for the table and 7 each for body and html.
  EXPECT_EQ(index.compare(index.size() - 22, 22, "</table></body></html>"), 0);
  std::string page = read(out + "A10T0001.TV.html");
  EXPECT_NE(page.find("<title>Tavorin Kodrix - "), std::string::npos);
  EXPECT_NE(page.find("&lt;pr\xF3\x62\x61&gt; - a &quot;jegyzetekr\xF5l&quot;"), std::string::npos)
      << "the title is escaped";
  EXPECT_TRUE(exists(out + "A10T0002.TV.html"));
  EXPECT_FALSE(exists(out + "A10T0003.TV.html"));
}

// Here a result of 1 with an empty path does not mean that nothing was written: the index page
// exists, with an empty table.
TEST_F(HtmlPages, IndexWithoutSelectionStartsNothing) {
  int list = xl_cimmut_open(env.dbase(1), 0);
  ASSERT_GE(list, 0);
  EXPECT_EQ(export_cimmut_html(list, &out[0], path, sizeof path), 1);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(read(out + "index_kodrix.html"), std::string(
      "<html><head><title>Tavorin Kodrix - C\xEDmmutat\xF3</title>\r\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-2\">\r\n"
      "</head><body>\r\n<table align=\"center\" border=\"1\" cols=\"2\"></table></body></html>"));
}

// The name is used both as a file name in the output directory and inside a quoted link.
// Separators and dot names are refused for the first use, quotes and angle brackets would break
// the second, and an empty name or a control character is refused too.
TEST(HtmlNames, FileNamesThatWouldLeaveTheDirectoryAreRefused) {
  struct {
    const char* name;
    bool ok;
  } cases[] = {{"A10T0001.TV", true}, {"", false},       {".", false},
               {"..", false},         {"../x", false},   {"a/b", false},
               {"a\"b", false},       {"a<b", false},    {"a\x01", false}};
  for (auto& c : cases) EXPECT_EQ(export_name_ok(c.name), c.ok) << c.name;
}

}  // namespace
