// Tests of the XML writer: layout by depth, prefixes, headers, escaping of
// texts (and attribute texts written as they are), round trips through the
// reader, the file forms in their encodings, and files replaced whole: a
// failed write keeps the old file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/XmlHelper.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "tests/support/xml_dump.h"

namespace {

// R(A{x="1"}("v") B/ "t&<") built by hand.
Node<XMLTag>* sample() {
  // AddChild answers the new child's node, so the chained call hangs the text v under A, while
  // calls on r itself add siblings in writing order.
  Node<XMLTag>* r = new Node<XMLTag>(XMLTag("R"));
  r->AddChild(XMLTag("A", "x=\"1\""))->AddChild(XMLTag("v", nullptr, false));
  // The last flag makes B close itself as <B/>; with that flag off, an empty tag is written as an
  // open one, as the br case below shows. A text node is a tag whose third argument is false.
  r->AddChild(XMLTag("B", "", true, true, true));
  r->AddChild(XMLTag("t&<", nullptr, false));
  return r;
}

// Runs one tree through the writer with one setting changed at a time, so a wrong string points at
// the setting named in the trace.
TEST(classlib_XmlWriter, LayoutByIndentPrefixAndHeader) {
  struct Case {
    const char* what;
    // Blanks before the root's start tag; each level down adds one. With 1 the root gets "\r\n"
    // and one blank, its children "\r\n" and two. With 0 the root itself gets no break, and below
    // 0 there are none at all.
    int indent;
    const char* prefix;
    const char* header;
    bool convert;
    const char* text;
  };
  // Breaks come only before start tags of elements. Texts and end tags follow directly, which is
  // why t&amp;&lt;</R> stands right behind <B/> in every layout.
  const Case cases[] = {
      {"indent 0", 0, nullptr, nullptr, true,
       "<R>\r\n <A x=\"1\">v</A>\r\n <B/>t&amp;&lt;</R>"},
      {"indent 1 breaks before the root too", 1, nullptr, nullptr, true,
       "\r\n <R>\r\n  <A x=\"1\">v</A>\r\n  <B/>t&amp;&lt;</R>"},
      {"negative indent: no breaks anywhere", -1, nullptr, nullptr, true, "<R><A x=\"1\">v</A><B/>t&amp;&lt;</R>"},
      {"prefix on start and end tags", -1, "p", nullptr, true,
       "<p:R><p:A x=\"1\">v</p:A><p:B/>t&amp;&lt;</p:R>"},
      {"header first", -1, nullptr, "<?xml?>", true, "<?xml?><R><A x=\"1\">v</A><B/>t&amp;&lt;</R>"},
      {"convert off writes texts as they are", -1, nullptr, nullptr, false, "<R><A x=\"1\">v</A><B/>t&<</R>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Node<XMLTag>* r = sample();
    XMLHelper h(nullptr, c.convert, nullptr);
    // The string starts filled, so the comparison also proves that TreeToString replaces the old
    // content and does not append to it.
    CStringA out = "old";
    EXPECT_EQ(0, h.TreeToString(r, out, c.prefix, c.header, c.indent));
    EXPECT_EQ(c.text, std::string(out));
    h.DestroyNode(r);
  }
}

TEST(classlib_XmlWriter, EdgesOfSingleNodes) {
  struct Case {
    const char* what;
    XMLTag tag;
    const char* text;
  };
  // Each case is a lone node without children. Only texts are encoded and lose their CR; the
  // attribute text goes out byte for byte, so whoever builds a tag must encode it beforehand.
  const Case cases[] = {
      {"empty attribute text: no blank", XMLTag("E", ""), "<E></E>"},
      {"empty but not closed: no end tag", XMLTag("br", "", true, true, false), "<br>"},
      {"text with CR loses it", XMLTag("a\r\nb", "", false), "a\nb"},
      {"attribute text never encoded", XMLTag("E", "v=\"a&b\""), "<E v=\"a&b\"></E>"},
      {"all five entities", XMLTag("<>&'\"", "", false), "&lt;&gt;&amp;&apos;&quot;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XMLHelper h;
    Node<XMLTag>* n = new Node<XMLTag>(c.tag);
    CStringA out;
    h.TreeToString(n, out, nullptr, nullptr, 0);
    EXPECT_EQ(c.text, std::string(out));
    delete n;
  }
}

TEST(classlib_XmlWriter, RoundTripKeepsTreeAndTexts) {
  // The last text already looks like an entity. Its & must be written as &amp;amp; or the reader
  // would give back a bare & and the two dumps would differ.
  const char* texts[] = {"plain", "a<b>&c", "'quoted' \"double\"", "\xF5\xFB high bytes", "&amp; literal"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    XMLHelper h;
    Node<XMLTag>* r = new Node<XMLTag>(XMLTag("R", "k=\"1\""));
    r->AddChild(XMLTag("V"))->AddChild(XMLTag(t, nullptr, false));
    CStringA out;
    // Indent -1 adds no breaks, so the string holds nothing but the tree's own tags and texts.
    h.TreeToString(r, out, nullptr, nullptr, -1);
    // The reader takes a writable char pointer and no length, so the text is copied into a buffer
    // of its own and ended with a zero.
    std::vector<char> buf(out.begin(), out.end());
    buf.push_back(0);
    Node<XMLTag>* back = nullptr;
    ASSERT_EQ(0, h.XMLToTree(buf.data(), back, nullptr, false));
    EXPECT_EQ(xttest::xml_dump(r), xttest::xml_dump(back));
    h.DestroyNode(r);
    h.DestroyNode(back);
  }
}

class classlib_XmlFileWriter : public ::testing::Test {
 protected:
  // Must stay declared before path_, whose initializer uses it: members are built in the order of
  // declaration.
  xttest::TempDir dir_{"cl2_xmlwriter_"};
  std::string path_ = dir_ / "out.xml";
};

TEST_F(classlib_XmlFileWriter, WritesEachEncodingWithItsMark) {
  struct Case {
    int encoding;
    std::string bytes;
  };
  // Byte F5 is U+0151 in ISO-8859-2, hence C5 91 in UTF-8 and 51 01 in UTF-16 with the low byte
  // first. Encoding 0 writes the byte unchanged and puts no mark. The UTF-16 string needs its
  // length, 28, because it contains zero bytes: 2 for the mark, 6 for <R>, 2 for the letter, 10
  // for &amp; and 8 for </R>.
  const Case cases[] = {
      {0, "<R>\xF5&amp;</R>"},
      {IOENC_UTF8, "\xEF\xBB\xBF<R>\xC5\x91&amp;</R>"},
      {IOENC_UTF16, std::string("\xFF\xFE<\0R\0>\0\x51\x01&\0a\0m\0p\0;\0<\0/\0R\0>\0", 28)},
  };
  for (const auto& c : cases) {
    for (bool direct : {false, true}) {
      SCOPED_TRACE(c.encoding * 10 + direct);
      XMLHelper h;
      Node<XMLTag>* r = new Node<XMLTag>(XMLTag("R"));
      r->AddChild(XMLTag("\xF5&", nullptr, false));
      if (!(direct && c.encoding == IOENC_UTF16)) {  // the direct form writes bytes one by one
        EXPECT_EQ(0, h.TreeToXMLFile(r, path_.c_str(), nullptr, nullptr, 0, c.encoding, direct));
        EXPECT_EQ(c.bytes, xttest::file_text(path_));
        Node<XMLTag>* back = nullptr;
        // The reading call has the same arguments for every encoding, and each file must give the
        // single byte F5 again.
        EXPECT_EQ(0, h.XMLFileToTree(path_.c_str(), back, nullptr, false, 0));
        EXPECT_EQ("R(\"\xF5&\")", xttest::xml_dump(back));
        h.DestroyNode(back);
      }
      h.DestroyNode(r);
    }
  }
}

TEST_F(classlib_XmlFileWriter, ReplacesWholeAndKeepsModeAndBackslashPath) {
  ASSERT_TRUE(xttest::write_file(path_, "old"));
  // A mode that a newly created file would not get under the usual umask, so finding it afterwards
  // shows it was carried over from the old file.
  ASSERT_EQ(0, chmod(path_.c_str(), 0640));
  XMLHelper h;
  Node<XMLTag>* r = new Node<XMLTag>(XMLTag("R"));
  std::string back = path_;
  // The writer has to accept the path with backslashes and still reach the same file.
  for (char& c : back)
    if (c == '/') c = '\\';
  EXPECT_EQ(0, h.TreeToXMLFile(r, back.c_str(), nullptr, nullptr, 0, 0, false));
  EXPECT_EQ("<R></R>", xttest::file_text(path_));
  struct stat st;
  ASSERT_EQ(0, stat(path_.c_str(), &st));
  // The mask drops the file type bits, leaving the permissions with the set-id and sticky bits.
  EXPECT_EQ(0640u, st.st_mode & 07777);
  EXPECT_EQ(std::vector<std::string>{"out.xml"}, xttest::list_dir(dir_.path()));  // no temporary left
  h.DestroyNode(r);
}

TEST_F(classlib_XmlFileWriter, FailedWriteKeepsTheOldFile) {
  XMLHelper h;
  Node<XMLTag>* r = new Node<XMLTag>(XMLTag("R"));
  ASSERT_TRUE(xttest::write_file(path_, "old"));
  // A folder that cannot take the temporary file.
  std::string locked = dir_ / "locked";
  ASSERT_EQ(0, mkdir(locked.c_str(), 0755));
  std::string inLocked = locked + "/f.xml";
  ASSERT_TRUE(xttest::write_file(inLocked, "old"));
  // Without write permission on the folder no new file can be made in it, though f.xml itself
  // stays writable. The old text therefore also shows that the writer does not fall back to
  // writing in place.
  ASSERT_EQ(0, chmod(locked.c_str(), 0555));
  if (access(locked.c_str(), W_OK) != 0) {  // not when running as root
    EXPECT_EQ(-1, h.TreeToXMLFile(r, inLocked.c_str(), nullptr, nullptr, 0, 0, false));
    EXPECT_EQ("old", xttest::file_text(inLocked));
  }
  // Given back so that the folder's content can be deleted when the temporary directory is cleaned
  // up.
  chmod(locked.c_str(), 0755);
  // A write that fails on the way (file size limit): nothing is renamed.
  {
    Node<XMLTag>* big = new Node<XMLTag>(XMLTag("R"));
    big->AddChild(XMLTag(std::string(100000, 'x').c_str(), nullptr, false));
    // By default this signal ends the process; ignored, the write over the limit fails with an
    // error that the writer can report.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    // This r is the call's result and hides the node r until the block ends. The limit covers the
    // whole process, so it is lifted before the result is checked.
    int r = h.TreeToXMLFile(big, path_.c_str(), nullptr, nullptr, 0, 0, false);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(-1, r);
    h.DestroyNode(big);
  }
  // A pipe (any file that is not a regular one) is never replaced.
  std::string fifo = dir_ / "fifo";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
  // Opening a pipe for writing normally waits for a reader, and none exists here, so the call must
  // refuse by file type to return at all.
  EXPECT_EQ(-1, h.TreeToXMLFile(r, fifo.c_str(), nullptr, nullptr, 0, 0, false));
  struct stat st;
  ASSERT_EQ(0, lstat(fifo.c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // Missing folder and empty path.
  EXPECT_EQ(-1, h.TreeToXMLFile(r, (dir_ / "no/such.xml").c_str(), nullptr, nullptr, 0, 0, false));
  EXPECT_EQ(-1, h.TreeToXMLFile(r, "", nullptr, nullptr, 0, 0, false));
  EXPECT_EQ("old", xttest::file_text(path_));
  EXPECT_EQ(3u, xttest::list_dir(dir_.path()).size());  // out.xml, locked, fifo: no temporary left
  h.DestroyNode(r);
}

TEST_F(classlib_XmlFileWriter, LinkIsFollowedAndKept) {
  ASSERT_TRUE(xttest::write_file(path_, "old"));
  std::string link = dir_ / "link.xml";
  // The target is relative and is resolved from the link's own folder, so it means path_.
  ASSERT_EQ(0, symlink("out.xml", link.c_str()));
  XMLHelper h;
  Node<XMLTag>* r = new Node<XMLTag>(XMLTag("R"));
  EXPECT_EQ(0, h.TreeToXMLFile(r, link.c_str(), nullptr, nullptr, 0, 0, false));
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report the regular file even if the
  // link had survived.
  ASSERT_EQ(0, lstat(link.c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ("<R></R>", xttest::file_text(path_));
  h.DestroyNode(r);
}

TEST_F(classlib_XmlFileWriter, OpenedFileFormsReportWriteErrors) {
  XMLHelper h;
  Node<XMLTag>* r = sample();
  CIOTextFile f;
  ASSERT_EQ(0, f.OpenA(path_.c_str(), "wb"));
  EXPECT_EQ(0, h.TreeToFile(r, f, nullptr, "<?h?>", 0));
  // Closing flushes the stream, without which the file could still lack its end when it is read
  // below.
  f.Close();
  CStringA s;
  h.TreeToString(r, s, nullptr, "<?h?>", 0);
  EXPECT_EQ(std::string(s), xttest::file_text(path_));
  // On Linux every write to this device fails for lack of space, while opening it succeeds.
  if (access("/dev/full", W_OK) == 0) {
    // More than the stream buffers, so a write fails on the way.
    r->AddChild(XMLTag(std::string(100000, 'x').c_str(), nullptr, false));
    for (bool direct : {false, true}) {
      CIOTextFile full;
      ASSERT_EQ(0, full.OpenA("/dev/full", "wb"));
      EXPECT_EQ(-1, h.TreeToXMLFile(r, full, nullptr, nullptr, 0, direct));
    }
  }
  h.DestroyNode(r);
}

}  // namespace
