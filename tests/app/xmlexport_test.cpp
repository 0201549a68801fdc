// XML export of law texts from a fixture database, in process without a
// window: the markup stripper and the string insertion, the document's
// lines (title, subtitle, paragraphs, table rows, footnote comments, the
// time-state dates), well-formedness and the declared encoding checked by
// parsing the file back with xmllint, escaping of markup characters and
// control bytes, and failures that leave no file and no path.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/xmlexport.h"
#include "engine/xl_state.h"
#include "engine/xl_timestate.h"
#include "tests/support/files.h"
#include "tests/support/textenv.h"

namespace {

using xtfix::day;
using xtfix::to_cwi2;

std::string read(const std::string& path) { return xttest::file_text(path); }

// Runs a command; its standard output and exit status.
std::string run(const std::string& cmd, int* status) {
  // Collects standard output only, so callers that want error text in the result append "2>&1" to
  // the command. The status is the raw value from pclose, not a plain exit code; 0 still means
  // success, which is the one value the callers look for.
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *status = pclose(p);
  return out;
}

// The shell reports a missing program through a nonzero status, so an absent xmllint gives false
// here, not a failure. Tests that need it skip their parsing part.
bool have_xmllint() {
  int st;
  run("xmllint --version >/dev/null 2>&1", &st);
  return st == 0;
}

// ---------------------------------------------------------------------------
// Pieces

TEST(XmlPieces, KillQQC) {
  // In the third row "@B" opens a field that contains the complete mark "@G2~". The first "~"
  // after "y" closes the "@B" field, so "note y" disappears and the next "~" stays as text. The
  // column marks "@L...~" and "@m...~" each leave one tab, which separates table cells.
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"a@G4~b@G0~c", "abc"},
      {"x@Bnote @G2~y~~z", "x~z"},  // the second "~" closes nothing
      {"@L100,0~a@m200~b", "\ta\tb"},
      {"a~b", "a~b"},            // a stray end mark is text
      {"a@Bopen", "a"},          // an unclosed field runs to the end
      {"", ""},
  };
  for (auto& c : cases) {
    // KillQQC takes a writable buffer, so each literal is copied with its closing zero (the + 1).
    std::vector<char> buf(c.in, c.in + strlen(c.in) + 1);
    EXPECT_STREQ(KillQQC(buf.data()), c.out) << c.in;
  }
}

TEST(XmlPieces, InsertStr) {
  // The three insertions build on one another in the same buffer, so each position counts in the
  // text as it stands then. After "XY" and "<" the text has 9 characters, and position 9 therefore
  // appends. The array must have room for the added characters.
  char buf[32] = "abcdef";
  EXPECT_STREQ(InsertStr(buf, "XY", 2), "abXYcdef");
  EXPECT_STREQ(InsertStr(buf, "<", 0), "<abXYcdef");
  EXPECT_STREQ(InsertStr(buf, ">", 9), "<abXYcdef>");
}

TEST(XmlPieces, EscapeAndEncoding) {
  // The control byte row is written as separate literals because a hex escape takes every hex
  // digit that follows: "\x01b" would be one character. Control bytes and 0x7F become spaces,
  // while the tab is kept.
  struct {
    const char* in;  // UTF-8, stored as CWI-2
    const char* out;
  } cases[] = {
      {"a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
      {"őűŐŰáé", "\xF5\xFB\xD5\xDB\xE1\xE9"},
      {"§ 1", "\xA7 1"},
      {"a\x01" "b\x1f" "c\x7f" "d\te", "a b c d\te"},
  };
  for (auto& c : cases) EXPECT_EQ(xml_escape_cwi(to_cwi2(c.in).c_str()), c.out) << c.in;
}

// ---------------------------------------------------------------------------
// Documents from a fixture database

xtfix::Document law_text() {
  xtfix::Document d;
  d.file_name = "A10T0001.TV";
  d.title = "2010. évi I. törvény";
  d.extra = "a jegyzetekről";
  d.kind = 1;
  // The order matters: the export leaves out the first paragraph, takes the second as the title
  // and the third as the subtitle, and the remaining five become para elements with txt_id 2 to 6.
  d.paragraphs = {
      {"@A1~2010. évi I. törvény"},
      {"@M2~A <jegyzetekről> & \"táblákról\""},
      {"Alcím ű@B1. alcím jegyzete~"},
      {"Első bekezdés@B1. lábjegyzet @G4~ő~ közepe@B2. második <jegyzet>~ vége."},
      {"@L1000,0,15~első cella@L2000,2,0~második cella"},
      {"@u0,2,0~@M2~@v500,0,0~új a@m620,0,0~új b"},
      {"Vezérlő\x01" "bájt és §"},
      {"Kép: @Wabra1.bm~ és @CA10T0002.TV~hivatkozás@D~."},
  };
  return d;
}

xtfix::Document short_text() {
  xtfix::Document d;
  d.file_name = "A10T0002.TV";
  d.title = "2010. évi II. törvény";
  d.kind = 1;
  d.paragraphs = {{"@A1~II. törvény"}, {"Egyetlen <bekezdés>."}};
  return d;
}

xtfix::Document dated_text() {
  xtfix::Document d;
  d.file_name = "A10T0003.TV";
  d.title = "2010. évi III. törvény";
  d.kind = 1;
  // The two states meet on 1 January 2008, where the first ends and the second begins without an
  // end. The first two paragraphs carry no dates.
  d.paragraphs = {
      {"@A1~III. törvény"},
      {"Cím"},
      {"Első állapot", day(2005, 1, 1), day(2008, 1, 1)},
      {"Második állapot", day(2008, 1, 1), xtfix::kDayNoEnd},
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
  // The tests open documents by their place in this list: 0 is the long text, 1 the two-paragraph
  // one, 2 the dated one. Append new documents at the end to keep these numbers valid.
  db.documents = {law_text(), short_text(), dated_text()};
  return db;
}

class XmlDocs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(env.ok) << env.error;
    out = env.tmp.path() + "/out";  // no separator: the export adds it
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
  }
  int open(int i) {
    int slot = env.open(0, i);
    // EXPECT is used because an ASSERT can only return from a void function, and this one must
    // hand back the slot.
    EXPECT_GE(slot, 0);
    return slot;
  }
  xtenv::TextEnv env{xtenv::one_db(laws())};
  std::string out;
  // Starts non-empty so that a failed export must clear it; otherwise the checks for an empty path
  // would pass without any work done.
  char path[8192] = "x";
};

TEST_F(XmlDocs, LawTextIsWellFormedAndDeclaresItsBytes) {
  int slot = open(0);
  ASSERT_EQ(export_xml(slot, &out[0], nullptr, path, sizeof path), 0);
  std::string file = out + "/A10T0001.TV.xml";
  EXPECT_EQ(std::string(path), file);
  std::string doc = read(file);
  std::vector<std::string> lines;
  for (size_t at = 0; at < doc.size();) {
    size_t e = doc.find("\r\n", at);
    ASSERT_NE(e, std::string::npos) << "every line ends in CR LF";
    lines.push_back(doc.substr(at, e - at));
    at = e + 2;
  }
  // Thirteen lines: four opening ones, title, subtitle, five paragraphs and two closing ones.
  ASSERT_EQ(lines.size(), 13u) << doc;
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>");
  EXPECT_EQ(lines[1], "<!DOCTYPE body SYSTEM \"law.dtd\" [ ]>");
  EXPECT_EQ(lines[2], "<body>");
  EXPECT_EQ(lines[3], "<law>");
  // The letter b is written as \x62 here because a plain b after \xE1 would be read as part of the
  // hex escape.
  EXPECT_EQ(lines[4], "<title>A &lt;jegyzetekr\xF5l&gt; &amp; &quot;t\xE1\x62l\xE1kr\xF3l&quot;</title>");
  EXPECT_EQ(lines[5],
            "<subtitle><txt txt_id=\"1\">Alc\xEDm \xFB</txt><comment comment_id=\"1\">"
            " 1. alc\xEDm jegyzete </comment></subtitle>");
  // Both footnotes are taken out of the sentence, leaving its three pieces joined in one txt.
  // Their comments follow after it in order, not at the places where the notes stood.
  EXPECT_EQ(lines[6].find("<para><txt txt_id=\"2\">Els\xF5 bekezd\xE9s k\xF6zepe v\xE9ge.</txt>"), 0u)
      << lines[6];
  EXPECT_NE(lines[6].find("</txt><comment comment_id=\"1\">"), std::string::npos);
  EXPECT_NE(lines[6].find("<comment comment_id=\"1\"> 1. l\xE1\x62jegyzet \xF5 </comment><comment "
                          "comment_id=\"1\"> 2. m\xE1sodik &lt;jegyzet&gt; </comment></para>"),
            std::string::npos)
      << lines[6];
  EXPECT_EQ(lines[6].find("@"), std::string::npos) << "no markup in the comments";
  EXPECT_EQ(lines[7], "<para><txt txt_id=\"3\"><tr><td>els\xF5 cella</td><td>m\xE1sodik cella</td></tr></txt></para>");
  EXPECT_EQ(lines[8], "<para><txt txt_id=\"4\"><tr><td>\xFAj a</td><td>\xFAj b</td></tr></txt></para>");
  EXPECT_EQ(lines[9], "<para><txt txt_id=\"5\">Vez\xE9rl\xF5 b\xE1jt \xE9s \xA7</txt></para>");
  // The picture mark goes with its file name, leaving the two spaces that surrounded it. The link
  // loses its target but keeps its text.
  EXPECT_EQ(lines[10], "<para><txt txt_id=\"6\">K\xE9p:  \xE9s hivatkoz\xE1s.</txt></para>");
  EXPECT_EQ(lines[11], "</law>");
  EXPECT_EQ(lines[12], "</body>");
  EXPECT_EQ(doc.find("comment_id=\"2\""), std::string::npos) << "every comment has id 1";

  // The byte checks above have already run at this point, so a machine without xmllint skips only
  // the parsing.
  if (!have_xmllint()) GTEST_SKIP() << "xmllint is not installed";
  int st;
  // Without --valid this checks well-formedness, not conformity to the DTD. Output in UTF-8 lets
  // the result be compared with the literals of this source.
  std::string utf8 = run("xmllint --nonet --encode UTF-8 '" + file + "' 2>&1", &st);
  ASSERT_EQ(st, 0) << utf8;
  EXPECT_NE(utf8.find("Alcím ű"), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("<tr><td>első cella</td><td>második cella</td></tr>"), std::string::npos);
  EXPECT_NE(utf8.find("Vezérlő bájt és §"), std::string::npos);
  EXPECT_NE(utf8.find("A &lt;jegyzetekről&gt; &amp; \"táblákról\""), std::string::npos);
}

TEST_F(XmlDocs, TwoParagraphsGiveATitleOnly) {
  int slot = open(1);
  ASSERT_EQ(export_xml(slot, &out[0], nullptr, path, sizeof path), 0);
  EXPECT_EQ(read(path), "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>\r\n"
                        "<!DOCTYPE body SYSTEM \"law.dtd\" [ ]>\r\n"
                        "<body>\r\n<law>\r\n<title>Egyetlen &lt;bekezd\xE9s&gt;.</title>\r\n"
                        "</law>\r\n</body>\r\n");
}

TEST_F(XmlDocs, TimeStateDates) {
  int slot = open(2);
  ASSERT_EQ(export_xml(slot, &out[0], nullptr, path, sizeof path), 0);
  std::string doc = read(path);
  size_t s = doc.find("<body>\r\n<start_date>");
  ASSERT_NE(s, std::string::npos) << doc;
  size_t e = doc.find("</start_date>\r\n<end_date>", s);
  ASSERT_NE(e, std::string::npos);
  // 20 is the length of "<body>", CR LF and "<start_date>"; the 25 below is that of
  // "</start_date>", CR LF and "<end_date>".
  std::string start = doc.substr(s + 20, e - s - 20);
  size_t ee = doc.find("</end_date>\r\n<law>", e);
  ASSERT_NE(ee, std::string::npos);
  std::string end = doc.substr(e + 25, ee - e - 25);
  EXPECT_NE(start, end) << "a label of two dates joined by a dash";
  // The start is in 2008, so the dates are those of the second state, not of the one from 2005.
  EXPECT_EQ(start.find("2008"), 0u) << start;
  EXPECT_EQ(start.find('-'), std::string::npos);
  EXPECT_EQ(end.find('-'), std::string::npos);
  EXPECT_NE(doc.find("M\xE1sodik \xE1llapot"), std::string::npos);
  if (!have_xmllint()) GTEST_SKIP() << "xmllint is not installed";
  int st;
  std::string msg = run("xmllint --nonet --noout '" + std::string(path) + "' 2>&1", &st);
  EXPECT_EQ(st, 0) << msg;
}

TEST_F(XmlDocs, UnwritableTargetGivesNoPath) {
  int slot = open(1);
  std::string missing = out + "/nincs";
  EXPECT_EQ(export_xml(slot, &missing[0], nullptr, path, sizeof path), -1);
  EXPECT_STREQ(path, "");
  EXPECT_TRUE(xttest::list_dir(out).empty());
}

TEST_F(XmlDocs, FailedWriteKeepsTheOldFile) {
  int slot = open(0);
  ASSERT_EQ(export_xml(slot, &out[0], nullptr, path, sizeof path), 0);
  std::string before = read(path);
  // Makes sure the file is larger than the 100-byte limit set below, so that writing it again must
  // fail.
  ASSERT_GT(before.size(), 200u);
  struct rlimit old, small = {100, 100};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard limit
  // again, and the restore would fail.
  small.rlim_max = old.rlim_max;
  // By default exceeding the limit raises a signal that ends the process; with it ignored, the
  // write returns an error the export can handle.
  void (*oldsig)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit is restored, since the limit applies to
  // any file this process writes, including a test report.
  int r = export_xml(slot, &out[0], nullptr, path, sizeof path);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldsig);
  EXPECT_EQ(r, -1);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(read(out + "/A10T0001.TV.xml"), before);
  EXPECT_EQ(xttest::list_dir(out).size(), 1u) << "no temporary left";
}

}  // namespace
