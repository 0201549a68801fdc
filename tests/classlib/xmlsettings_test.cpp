// Tests of the XML settings store: the exact bytes of a written ".inix"
// file, reading back (values with markup characters, section lookup,
// entry cursors, keys by prefix), changes (Add, Del, Set, attributes),
// Clean and Release, every failure of Init and Clean, and saving: a failed
// save keeps the old file and reports it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "TavorinClassLib/CommonFiles/TvkException.h"
#include "TavorinClassLib/TavorinToolbox/XmlSettings.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

// Mark and declaration start each saved file, and no line break follows them. Tests that compare
// whole files put this in front of their expected text.
const std::string kHead = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF8\"?>";

class classlib_InixTest : public ::testing::Test {
 protected:
  xttest::TempDir dir_{"cl2_inix_"};
  // Names a file that does not exist until a test writes or flushes it, so a first Init makes a
  // new store instead of loading one. It uses dir_, which must be declared first.
  std::string path_ = dir_ / "s.inix";

  // Entries of a section read with the cursor, "name=value;" each, until 0.
  static std::string walk(TvkInix& s, const char* section) {
    std::string out;
    CStringA n, v;
    // Without a key, Get hands out the entry at the section's cursor and moves on. The 0 at the
    // end also rewinds, so a second walk sees the same entries. The bound of 50 keeps a cursor
    // that does not end from hanging the test.
    for (int i = 0; i < 50 && s.Get(section, n, v) == 1; i++) out += std::string(n) + "=" + std::string(v) + ";";
    return out;
  }
};

TEST_F(classlib_InixTest, NewStoreFlushesTheExactLayout) {
  TvkInix s;
  // The root name comes first, then the section names, closed by nullptr.
  s.Init(path_.c_str(), "R", "A", "B", nullptr);
  EXPECT_TRUE(xttest::list_dir(dir_.path()).empty());  // nothing written by Init
  EXPECT_EQ(1, s.Flush());
  // A start tag goes on a new line, indented by one blank per level, but an end tag follows its
  // content directly. An empty section therefore stays on one line, and a value gets no added
  // white space.
  EXPECT_EQ(kHead + "<R>\r\n <A></A>\r\n <B></B></R>", xttest::file_text(path_));
  EXPECT_TRUE(s.Add("A", "Parameter", "k", "v"));
  EXPECT_EQ(1, s.Flush());
  EXPECT_EQ(kHead + "<R>\r\n <A>\r\n  <Parameter Name=\"k\">v</Parameter></A>\r\n <B></B></R>", xttest::file_text(path_));
}

TEST_F(classlib_InixTest, ValuesRoundTrip) {
  struct Case {
    const char* value;
    const char* back;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a<b>&\"c'", "a<b>&\"c'"},
      {"\xF5\xFB\xD5\xDB", "\xF5\xFB\xD5\xDB"},
      {"line\r\nbreak", "linebreak"},  // CR dropped on writing, LF on reading
      {"  blanks  ", "  blanks  "},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Without this the next Init would load the file of the previous case, and the lookup of k
    // could find the old value.
    remove(path_.c_str());
    {
      // The writing store is gone before the second one is made, so the value compared below must
      // have come through the file.
      TvkInix s;
      s.Init(path_.c_str(), "R", "A", "");
      s.Add("A", "Parameter", "k", c.value);
      ASSERT_EQ(1, s.Flush());
    }
    TvkInix s;
    s.Init(path_.c_str(), "R", "A", nullptr);
    // v starts with a text of its own, so Get has to overwrite it for the comparison to hold.
    CStringA n, v = "old";
    EXPECT_EQ(1, s.Get("A", n, v, "k"));
    EXPECT_EQ(c.back, std::string(v));
  }
}

TEST_F(classlib_InixTest, KeysBeginNamesAndCursorsCycle) {
  TvkInix s;
  s.Init(path_.c_str(), "R", "A", "B", nullptr);
  s.Add("A", "Parameter", "SzotavolsagKuszob", "1");
  s.Add("A", "Parameter", "Szo", "2");
  s.Add("A", "Parameter", "Szo", "3");
  CStringA n, v;
  // A key matches the beginning of a name and the first match in order wins. Szo therefore finds
  // SzotavolsagKuszob, which was added earlier, and not the entry named exactly Szo.
  EXPECT_EQ(1, s.Get("A", n, v, "Szo"));
  EXPECT_EQ("SzotavolsagKuszob=1", std::string(n) + "=" + std::string(v));
  EXPECT_EQ(1, s.Get("A", n, v, "Szo\0"));
  EXPECT_EQ(0, s.Get("A", n, v, "Nincs"));
  EXPECT_EQ(0, s.Get("Z", n, v, "Szo"));
  EXPECT_EQ("SzotavolsagKuszob=1;Szo=2;Szo=3;", walk(s, "A"));
  EXPECT_EQ("SzotavolsagKuszob=1;Szo=2;Szo=3;", walk(s, "A"));  // 0 rewound the cursor
  EXPECT_EQ("", walk(s, "B"));

  // Del takes exact names only, and the first of two.
  EXPECT_EQ(0, s.Del("A", "Sz"));
  // The entry with value 2 goes and the one with 3 stays, as the walk below shows. Unlike Get, Del
  // refuses the mere beginning Sz.
  EXPECT_EQ(1, s.Del("A", "Szo"));
  EXPECT_EQ(0, s.Del("Z", "Szo"));
  s.Reset();
  EXPECT_EQ("SzotavolsagKuszob=1;Szo=3;", walk(s, "A"));

  XMLIterator* cursor = nullptr;
  // The second argument is an output for the section's cursor: set when the section is found, left
  // null when it is not.
  EXPECT_EQ("A", std::string(s.GetNode("A", &cursor)->GetData()->name));
  EXPECT_NE(nullptr, cursor);
  cursor = nullptr;
  EXPECT_EQ(nullptr, s.GetNode("Z", &cursor));
  EXPECT_EQ(nullptr, cursor);
  EXPECT_EQ(nullptr, s.GetNode(nullptr, nullptr));
  // Add does not create a section; it has to be among those named to Init or Clean.
  EXPECT_FALSE(s.Add("Z", "Parameter", "k", "v"));
}

TEST_F(classlib_InixTest, EntryWithoutNameStopsKeyedLookups) {
  ASSERT_TRUE(xttest::write_file(path_, "<R><A><P>x</P><P Name=\"k\">v</P></A><B><P Name=\"k\">w</P></B></R>"));
  TvkInix s;
  s.Init(path_.c_str(), "Other", "A", "B", nullptr);  // the root's name is not compared
  CStringA n, v;
  // The search for k meets the entry without a Name first and gives up with 0, although k follows
  // it. Section B shows that the stop concerns just the section with such an entry.
  EXPECT_EQ(0, s.Get("A", n, v, "k"));
  EXPECT_EQ(1, s.Get("A", n, v));  // the cursor stands after the nameless entry
  EXPECT_EQ("v", std::string(v));
  EXPECT_EQ(1, s.Get("B", n, v, "k"));
  EXPECT_EQ("w", std::string(v));
}

TEST_F(classlib_InixTest, SectionsBindToTheFirstElementOfTheirName) {
  ASSERT_TRUE(xttest::write_file(path_, "<R><X><S><P Name=\"k\">deep</P></S></X><S><P Name=\"k\">top</P></S></R>"));
  TvkInix s;
  s.Init(path_.c_str(), "R", "S", nullptr);
  CStringA n, v;
  // The search for a section goes down into X before it reaches the next child of the root, so the
  // nested S is found ahead of the one directly under R.
  EXPECT_EQ(1, s.Get("S", n, v, "k"));
  EXPECT_EQ("deep", std::string(v));
}

// The layout of a file read is not written again in front of the new
// one: a file saved again and again keeps its size.
TEST_F(classlib_InixTest, RereadFileIsSavedAgainUnchanged) {
  {
    TvkInix s;
    s.Init(path_.c_str(), "R", "A", nullptr);
    s.Add("A", "Parameter", "k", "v");
    ASSERT_EQ(1, s.Flush());
  }
  const std::string first = xttest::file_text(path_);
  EXPECT_EQ(kHead + "<R>\r\n <A>\r\n  <Parameter Name=\"k\">v</Parameter></A></R>", first);
  // Reading removes CR and LF but not the blanks of the indentation. If those stayed as texts,
  // each save would write them next to the new indentation and the file would grow.
  for (int run = 0; run < 3; run++) {
    TvkInix s;
    s.Init(path_.c_str(), "R", "A", nullptr);
    ASSERT_EQ(1, s.Flush());
    // The save before the loop was the first, so the message counts from 2.
    EXPECT_EQ(first, xttest::file_text(path_)) << "save " << run + 2;
  }
  TvkInix s;
  s.Init(path_.c_str(), "R", "A", nullptr);
  CStringA n, v;
  EXPECT_EQ(1, s.Get("A", n, v, "k"));
  EXPECT_EQ("v", std::string(v));
}

TEST_F(classlib_InixTest, SetReadsXmlContent) {
  TvkInix s;
  s.Init(path_.c_str(), "R", "A", nullptr);
  s.Add("A", "Parameter", "k", "old");
  // Set reads its value as XML, while Add takes plain text. The content becomes the text x&, an
  // element b and the text z, and Get joins the entry's own texts without the y inside b. A caller
  // with a plain value must escape its markup first.
  EXPECT_EQ(1, s.Set("A", "k", "x&amp;<b>y</b>z"));
  CStringA n, v;
  s.Get("A", n, v, "k");
  EXPECT_EQ("x&z", std::string(v));
  EXPECT_EQ(0, s.Set("A", "missing", "v"));
  EXPECT_EQ(0, s.Set("Z", "k", "v"));
  // Content that does not parse is refused with the same 0 as a missing entry or section.
  EXPECT_EQ(0, s.Set("A", "k", "<open>"));
}

TEST_F(classlib_InixTest, AttributesOfEntries) {
  TvkXML s;
  s.Init(path_.c_str(), "R", "A", nullptr);
  s.Add("A", "Parameter", "first", "1");
  s.Add("A", "Parameter", "second", "2");
  EXPECT_EQ(1, s.SetAttribute("A", "first", "dno", "005"));
  EXPECT_EQ(1, s.SetAttribute("A", "first", "x", "a b"));
  // A second value for dno replaces the first in its place, so dno="7" still stands before x in
  // the saved tag.
  EXPECT_EQ(1, s.SetAttribute("A", "first", "dno", "7"));
  EXPECT_EQ(0, s.SetAttribute("A", "missing", "dno", "1"));
  EXPECT_EQ(0, s.SetAttribute("Z", "first", "dno", "1"));
  EXPECT_EQ(0, s.SetAttribute("A", "first", "y", "a>b"));   // would end the tag in the file
  EXPECT_EQ(0, s.SetAttribute("A", "first", "y", "'\""));   // no mark left to quote with
  // A blank separates attributes inside a tag, so a name containing one could not be read back as
  // one name.
  EXPECT_EQ(0, s.SetAttribute("A", "first", "bad name", "1"));
  ASSERT_EQ(1, s.Flush());
  EXPECT_NE(std::string::npos,
            xttest::file_text(path_).find("<Parameter Name=\"first\" dno=\"7\" x=\"a b\">1</Parameter>"));

  TvkXML r;
  r.Init(path_.c_str(), "R", "A", nullptr);
  CStringA v;
  EXPECT_EQ(1, r.GetAttribute("A", "first", "x", v));
  EXPECT_EQ("a b", std::string(v));
  // "first" has dno, so the search reaches "second", which lacks it.
  EXPECT_EQ(0, r.GetAttribute("A", "second", "dno", v));
  EXPECT_EQ(1, r.SetAttribute("A", "first", "dno", ""));  // removed
  EXPECT_EQ(0, r.GetAttribute("A", "first", "dno", v));
  EXPECT_EQ(1, r.SetAttribute("A", "second", "dno", "9"));
  // Now "first" lacks dno and stands before "second": the lookup fails.
  EXPECT_EQ(0, r.GetAttribute("A", "second", "dno", v));
}

TEST_F(classlib_InixTest, NamesAreCutAndCheckedForTheFile) {
  TvkInix s;
  s.Init(path_.c_str(), "R", "A", nullptr);
  std::string longName(300, 'n');
  // Add accepts the 300 characters and gives no sign of the cut; the reload below finds 248 of
  // them. Names that differ only beyond that length would come back equal.
  EXPECT_TRUE(s.Add("A", "Parameter", longName.c_str(), "v"));
  // A name with one kind of quotation mark can be enclosed in the other kind. The name with both
  // kinds, further down, is refused.
  EXPECT_TRUE(s.Add("A", "Parameter", "say \"hi\"", "q"));
  EXPECT_TRUE(s.Add("A", "Parameter", "", "empty name"));
  EXPECT_FALSE(s.Add("A", "Parameter", "a>b", "v"));
  EXPECT_FALSE(s.Add("A", "Parameter", "'\"", "v"));
  EXPECT_FALSE(s.Add("A", nullptr, "k", "v"));
  ASSERT_EQ(1, s.Flush());
  TvkInix r;
  r.Init(path_.c_str(), "R", "A", nullptr);
  // The three accepted entries come back in the order they were added, and the refused calls have
  // left nothing in the file.
  EXPECT_EQ(std::string(248, 'n') + "=v;say \"hi\"=q;=empty name;", walk(r, "A"));
}

TEST_F(classlib_InixTest, InitAndCleanFailures) {
  struct Case {
    const char* what;
    std::string file;  // "-": no file
    const char* root;
    const char* section;
    int line;
    const char* message;
  };
  // The number tells apart failures that share a message: missing sections give 64 for a new store
  // and 94 for a file already there. The truncated file reports a missing section because R has no
  // end tag, so the reader leaves R without children and A is not found.
  const Case cases[] = {
      {"new, no root", "-", "", "A", 39, "ERROR : Missing entity name for XML formatted (.inix) ini file !"},
      {"new, null root", "-", nullptr, "A", 39, "ERROR : Missing entity name for XML formatted (.inix) ini file !"},
      {"new, no sections", "-", "R", nullptr, 64, "ERROR : Missing sections for XML formatted (.inix) ini file !"},
      {"empty file", "", "R", "A", 73, "ERROR: Specidfied file is NOT formatted as an INIX file!"},
      {"mark only", "\xEF\xBB\xBF", "R", "A", 73, "ERROR: Specidfied file is NOT formatted as an INIX file!"},
      {"section missing", "<R><B/></R>", "R", "A", 85, "ERROR: Specidfied file is wrong formatted section is missing!"},
      {"truncated file", "<R><A><P Name=\"k\">v", "R", "A", 85,
       "ERROR: Specidfied file is wrong formatted section is missing!"},
      {"present, no sections", "<R/>", "R", "", 94, "ERROR : Missing sections for XML formatted (.inix) ini file !"},
      {"no root element", "just text", "R", "A", 100, "ERROR: Unknown !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file left by an earlier case would turn a row meant for a new store into a load.
    remove(path_.c_str());
    if (c.file != "-") {
      ASSERT_TRUE(xttest::write_file(path_, c.file));
    }
    TvkInix s;
    try {
      s.Init(path_.c_str(), c.root, c.section, nullptr);
      ADD_FAILURE() << "no exception";
    } catch (TvkException& e) {
      EXPECT_EQ(-1, e.code());
      // Messages are compared character by character, so a change of wording in the store has to
      // be made in the table too.
      EXPECT_STREQ(c.message, e.what());
      EXPECT_STREQ("tvkinix", e.who());
      EXPECT_EQ(std::to_string(c.line), e.where());
    }
  }
  remove(path_.c_str());
  TvkInix s;
  s.Init(path_.c_str(), "R", "A", nullptr);
  s.Add("A", "Parameter", "k", "v");
  // The first round lacks the root name and the second the sections; the two numbers show that
  // each check was reached.
  for (int which = 0; which < 2; which++) {
    try {
      if (which == 0)
        s.Clean("", "A", nullptr);
      else
        s.Clean("R", "", nullptr);
      ADD_FAILURE() << "no exception";
    } catch (TvkException& e) {
      EXPECT_EQ(which == 0 ? "160" : "185", std::string(e.where()));
    }
  }
  CStringA n, v;
  EXPECT_EQ(1, s.Get("A", n, v, "k"));  // a refused Clean keeps the tree
}

TEST_F(classlib_InixTest, CleanReleaseAndFlushTargets) {
  TvkInix s;
  // Flush has three results: 1 for a finished save, 0 when there is no path, and -1 when there is
  // no tree or the writing fails.
  EXPECT_EQ(0, s.Flush());  // unbound: empty path
  s.Init(path_.c_str(), "R", "A", nullptr);
  s.Add("A", "Parameter", "k", "v");
  ASSERT_EQ(1, s.Flush());
  // Clean swaps the tree for an empty one with new names but keeps the path, so the next Flush
  // replaces the file and the entry k is gone.
  s.Clean("N", "X", "Y", "");
  EXPECT_EQ(std::string(s.Path()), path_);
  ASSERT_EQ(1, s.Flush());
  EXPECT_EQ(kHead + "<N>\r\n <X></X>\r\n <Y></Y></N>", xttest::file_text(path_));
  std::string other = dir_ / "other.inix";
  EXPECT_EQ(1, s.Flush(other.c_str()));
  EXPECT_EQ(xttest::file_text(path_), xttest::file_text(other));
  s.Release();
  EXPECT_EQ(-1, s.Flush());  // no tree: the file is not emptied
  EXPECT_EQ(kHead + "<N>\r\n <X></X>\r\n <Y></Y></N>", xttest::file_text(path_));
  EXPECT_FALSE(s.Add("X", "Parameter", "k", "v"));
  s.Init(path_.c_str(), "N", "Y", nullptr);  // reload after release
  EXPECT_NE(nullptr, s.GetNode("Y", nullptr));
  // The file still contains Y, yet GetNode does not find it: a store knows the sections named in
  // its latest Init, not whatever the file holds.
  s.Init(path_.c_str(), "N", "X", nullptr);  // Init on a bound store releases first
  EXPECT_EQ(nullptr, s.GetNode("Y", nullptr));
}

TEST_F(classlib_InixTest, FailedSaveKeepsTheOldFile) {
  TvkInix s;
  s.Init(path_.c_str(), "R", "A", nullptr);
  s.Add("A", "Parameter", "k", "v");
  ASSERT_EQ(1, s.Flush());
  const std::string saved = xttest::file_text(path_);
  // The value is far larger than the limit set below, while the file saved before is well under
  // it.
  s.Add("A", "Parameter", "big", std::string(100000, 'x').c_str());
  // By default this signal ends the process when a write passes the size limit. Ignored, it lets
  // the write fail with an error that Flush can report.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
  struct rlimit small = old;
  // The soft limit alone is lowered; the hard limit stays, so the process may raise the soft one
  // again.
  small.rlim_cur = 1000;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  int r = s.Flush();
  // Restored before any check, because the limit holds for the whole process and would also hit
  // later writes to files.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(-1, r);
  EXPECT_EQ(saved, xttest::file_text(path_));
  // One entry in the directory means the failed save left no partial file beside the old one.
  EXPECT_EQ(1u, xttest::list_dir(dir_.path()).size());
  EXPECT_EQ(-1, s.Flush((dir_ / "no/dir.inix").c_str()));
  // Later the save succeeds and the reload sees the change.
  ASSERT_EQ(1, s.Flush());
  TvkInix back;
  back.Init(path_.c_str(), "R", "A", nullptr);
  CStringA n, v;
  EXPECT_EQ(1, back.Get("A", n, v, "big"));
  EXPECT_EQ(100000u, v.size());
}

}  // namespace
