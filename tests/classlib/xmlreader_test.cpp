// Tests of the XML reader: elements, attributes, texts, entities, skipped
// comments and declarations, white space, prefixes, empty-tag lists, broken
// and truncated input (a clear failure, never a read past the text), deep
// nesting, and files in every encoding their byte-order mark names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/XmlHelper.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"
#include "tests/support/xml_dump.h"

namespace {

// The tree text is compact: name, attributes in braces, children in parentheses, texts in quotes.
// A closed element ends in a slash, as in A{x="1"}/, while a bare R is an element that got no
// children and was not marked closed. <null> stands for no root at all.
struct Parsed {
  int result;
  std::string tree;
};

Parsed parse(const std::string& xml, bool convert = true, bool skipWhite = false, const char* prefix = nullptr,
             char* emptyTags = nullptr) {
  // The helper outlives the tree, which is dumped and then destroyed through it, so Parsed holds
  // plain strings and no pointer into the tree.
  XMLHelper h(nullptr, convert, emptyTags);
  // XMLToTree takes a writable buffer and no length, so the text is copied and closed with a zero
  // byte that marks its end.
  std::vector<char> buf(xml.begin(), xml.end());
  buf.push_back(0);
  Node<XMLTag>* root = nullptr;
  int r = h.XMLToTree(buf.data(), root, prefix, skipWhite);
  Parsed p{r, xttest::xml_dump(root)};
  h.DestroyNode(root);
  return p;
}

TEST(classlib_XmlReader, BuildsTheTree) {
  struct Case {
    const char* what;
    const char* xml;
    const char* tree;
  };
  // In the two rows on '</A >' and '</R >' the end tag is recognised at its name and reading goes
  // on at the '>', which becomes a text of the enclosing element or of the root. The same-name
  // rows check that the search for an end tag counts nested elements but not closed ones: in
  // <R><R/><R a="1" />y</R> neither inner R uses up the final </R>.
  const Case cases[] = {
      {"elements, attributes, text", "<R><A x=\"1\"/><B>t</B></R>", "R(A{x=\"1\"}/ B(\"t\"))"},
      {"text before the root and the declaration skipped", "junk<?xml version=\"1.0\"?><R>a</R>", "R(\"a\")"},
      {"comment inside an element skipped whole", "<R>x<!-- a <b> c -->y</R>", "R(\"x\" \"y\")"},
      {"doctype skipped", "<!DOCTYPE R [<!ENTITY e \"v\">]><R/>", "R/"},
      {"CDATA section skipped with its content", "<R>a<![CDATA[<b>]]>c</R>", "R(\"a\" \"c\")"},
      {"processing instruction inside", "<R><?pi data?>t</R>", "R(\"t\")"},
      {"same-name nesting finds the outer end", "<R><R>x</R></R>", "R(R(\"x\"))"},
      {"same-name sibling closed inside", "<R><R/><R a=\"1\" />y</R>", "R(R/ R{a=\"1\"}/ \"y\")"},
      {"blank text between elements kept", "<R><A/> <B/></R>", "R(A/ \" \" B/)"},
      {"attribute text kept as written", "<R  Name='a b'  dno=5 />", "R{Name='a b'  dno=5}/"},
      {"name ending in slash", "<R/>", "R/"},
      {"child end tag '</A >' resumes at '>'", "<R><A>t</A ></R>", "R(A(\"t\") \">\")"},
      {"end tag written '</R >' resumes at '>'", "<R>t</R >", "R(\"t\" \">\")"},
      {"CR and LF removed before reading", "<R>\r\n<A>a\nb</A>\r\n</R>", "R(A(\"ab\"))"},
      {"text after the root's end goes to the root", "<R>a</R>tail", "R(\"a\" \"tail\")"},
      {"a later top-level element replaces the root", "<R>a</R><S>b</S>", "S(\"b\")"},
      {"tab and 0xA0 separate the name", "<R\tx=\"1\"><A\xA0y=\"2\"/></R>", "R{x=\"1\"}(A{y=\"2\"}/)"},
      {"a name inside text is not an end tag", "<R>R R> /R</R>", "R(\"R R> /R\")"},
      {"end tag with blanks around the slash", "<R><A>t< / A></R>", "R(A(\"t\") \"A>\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Parsed p = parse(c.xml);
    // A result of 0 does not prove a complete read, since broken input gives it too, so the tree
    // comparison is the real check.
    EXPECT_EQ(0, p.result);
    EXPECT_EQ(c.tree, p.tree);
  }
}

TEST(classlib_XmlReader, DecodesEntitiesOnlyWhenConverting) {
  struct Case {
    const char* xml;
    bool convert;
    const char* tree;
  };
  // An unknown entity such as &nbsp; is dropped and the text goes on, but an & that starts no
  // entity ends the decoding. What was decoded up to the last good entity stays and the run after
  // it is lost: x&amp;y & z gives x& without the y. Numeric references are not decoded either.
  const Case cases[] = {
      {"<R>a&lt;b&amp;c</R>", true, "R(\"a<b&c\")"},
      {"<R>a&lt;b&amp;c</R>", false, "R(\"a&lt;b&amp;c\")"},
      {"<R>&quot;&apos;&gt;</R>", true, "R(\"\"'>\")"},
      {"<R>a&nbsp;b</R>", true, "R(\"ab\")"},
      {"<R>a & b</R>", true, "R(\"\")"},
      {"<R>x&amp;y & z</R>", true, "R(\"x&\")"},
      {"<R>&#65;</R>", true, "R(\"\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(c.tree, parse(c.xml, c.convert).tree);
  }
}

TEST(classlib_XmlReader, SkipWhiteDropsBlankTextsOnly) {
  // Blank here includes tab and 0xA0. The three blank runs give no nodes, while in the next check
  // " x " keeps its outer blanks, because a text is dropped whole or not touched.
  EXPECT_EQ("R(A/ B/)", parse("<R> <A/> \t\xA0<B/> </R>", true, true).tree);
  EXPECT_EQ("R(\" x \")", parse("<R> x </R>", true, true).tree);
}

TEST(classlib_XmlReader, PrefixSelectsTagsAndIsCutFromNames) {
  struct Case {
    const char* xml;
    const char* tree;
  };
  // With prefix p a tag counts as markup when its name starts with p:, and the tree shows the name
  // without it. Other tags are left in the text as written, so <b>u</b> becomes one text node and
  // not an element with a child.
  const Case cases[] = {
      {"<p:R><p:A x=\"1\">t</p:A><b>u</b></p:R>", "R(A{x=\"1\"}(\"t\") \"<b>u</b>\")"},
      {"<p:R><p:R/>v</p:R>", "R(R/ \"v\")"},
      {"<?xml?><p:R/>", "<null>"},  // text before the first element in prefix mode: failure
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(c.tree, parse(c.xml, true, false, "p").tree);
  }
}

TEST(classlib_XmlReader, EmptyTagListReadsThoseElementsWithoutEndTag) {
  // The list is a row of zero-terminated names closed by an empty one. The literal's own
  // terminator adds the last zero, giving br, IMG and the end. IMG also matches the img in the
  // text, so case does not count.
  char empties[] = "br\0IMG\0";
  EXPECT_EQ("R(\"a\" br/ \"b\" img{src=x}/)", parse("<R>a<br>b<img src=x></R>", true, false, nullptr, empties).tree);
}

// Broken input: the parse stops with what it had read, XMLToTree still
// reports 0, and nothing is read beyond the text (ASan watches).
TEST(classlib_XmlReader, BrokenInputFailsCleanly) {
  struct Case {
    const char* what;
    const char* xml;
    const char* tree;
  };
  // An element enters the tree before its end tag is looked for, so a missing end leaves the bare
  // element without its content: <R><A>t</R> gives R(A) and the t is lost. The search for a
  // child's end stops at the parent's end, which is why the </A> after </R> does not help. A tag
  // cut off before its > adds no element. A stray </R> at the top is taken as an element named /R.
  const Case cases[] = {
      {"no end tag", "<R><A>t</R>", "R(A)"},
      {"root without end tag", "<R>t", "R"},
      {"tag without >", "<R><A", "R"},
      {"truncated start tag", "<R x=\"1", "<null>"},
      {"unbalanced comment", "<R><!-- <x> -- </R>", "R"},
      {"truncated comment", "<R><!--", "R"},
      {"truncated end tag", "<R>t</R", "R"},
      {"end tag split by the text end", "<R>t</", "R"},
      {"lone <", "<", "<null>"},
      {"empty name", "<>x</>", "<null>"},
      {"blank name", "< >", "<null>"},
      {"stray end tag at the top", "</R>", "/R"},
      {"child end tag beyond the parent's end", "<R><A></R></A>", "R(A)"},
      {"elements before the failure stay", "<R><A/><B>x</R>", "R(A/ B)"},
      {"only text", "plain", "<null>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Parsed p = parse(c.xml);
    EXPECT_EQ(0, p.result);
    EXPECT_EQ(c.tree, p.tree);
  }
  // Empty text is the one input here that returns -1; for the rows above a caller has to look at
  // the tree to notice a failure.
  EXPECT_EQ(-1, parse("").result);
}

TEST(classlib_XmlReader, BuildTagTreeReportsFailureAndStaysInItsRange) {
  XMLHelper h;
  // The range ends inside the end tag: the rest of the buffer must not count.
  char text[] = "<R>t</R>";
  Node<XMLTag>* root = nullptr;
  // Six characters are <R>t</, so the end tag has no name within the range. Null reports the
  // failure that XMLToTree would hide behind its 0.
  EXPECT_EQ(nullptr, h.BuildTagTree(root, text, text + 6, nullptr, false, -1));
  // A failed call can still leave an unfinished element behind, as the rows on missing end tags
  // show, so the tree is destroyed before the next build.
  h.DestroyNode(root);
  // On success the return value is the place where reading stopped, here the end of the range.
  EXPECT_EQ(text + 8, h.BuildTagTree(root, text, text + 8, nullptr, false, -1));
  EXPECT_EQ("R(\"t\")", xttest::xml_dump(root));
  h.DestroyNode(root);
  // A zero inside the range ends the text.
  char zero[] = "<R/>\0<S/>";
  // The range has nine characters and includes the inner zero and <S/>. Had reading gone past the
  // zero, S would have replaced R as the later top-level element.
  EXPECT_NE(nullptr, h.BuildTagTree(root, zero, zero + sizeof zero - 1, nullptr, false, -1));
  EXPECT_EQ("R/", xttest::xml_dump(root));
  h.DestroyNode(root);
}

TEST(classlib_XmlReader, DeepNestingIsBoundedNotAStackOverflow) {
  // The limit itself must still pass. The larger depths are judged by the comparison with
  // XML_MAX_DEPTH below, so the test follows a change of that constant.
  for (int depth : {10, (int)XML_MAX_DEPTH, (int)XML_MAX_DEPTH + 2, 5000}) {
    SCOPED_TRACE(depth);
    std::string xml;
    for (int i = 0; i < depth; i++) xml += "<a>";
    xml += "x";
    for (int i = 0; i < depth; i++) xml += "</a>";
    XMLHelper h;
    std::vector<char> buf(xml.begin(), xml.end());
    buf.push_back(0);
    Node<XMLTag>* root = nullptr;
    Node<XMLTag>* into = nullptr;
    const char* r = h.BuildTagTree(into, buf.data(), buf.data() + xml.size(), nullptr, false, -1);
    root = into;
    if (depth <= XML_MAX_DEPTH) {
      EXPECT_NE(nullptr, r);
      Node<XMLTag>* n = root;
      int levels = 0;
      // The walk goes down the first children and ends at the text x, whose element flag is false,
      // so levels counts the <a> elements alone.
      while (n && n->GetData()->element) {
        levels++;
        n = n->GetChild(0);
      }
      EXPECT_EQ(depth, levels);
    } else {
      EXPECT_EQ(nullptr, r);
    }
    // Runs after success and failure alike, since a refused build may have made part of the tree.
    h.DestroyNode(root);
  }
}

TEST(classlib_XmlReader, UnclosedNestingFailsWithoutRecursingDeep) {
  std::string xml;
  for (int i = 0; i < 50000; i++) xml += "<a>";
  // The outermost <a> has no end tag, so the read stops there and the tree is a single a without
  // children; the other 49999 start tags are not turned into nodes.
  Parsed p = parse(xml);
  EXPECT_EQ(0, p.result);
  EXPECT_EQ("a", p.tree);
}

TEST(classlib_XmlReader, TagCutSplitsNameAttributesAndClosedFlag) {
  struct Case {
    const char* tag;
    const char* name;
    const char* attributes;
    bool closed;
  };
  // The input is the inside of a tag, and a leading < with blanks is skipped. A slash means closed
  // when it stands at the very end: A/ b keeps it in the name. Several final slashes are cut
  // together, so x=y// leaves x=y.
  const Case cases[] = {
      {"A x=\"1\"", "A", "x=\"1\"", false},
      {"A/", "A", "", true},
      {"A x=\"1\" /", "A", "x=\"1\"", true},
      {"<  A  ", "A", "", false},
      {"A/ b", "A/", "b", false},
      {"", "", "", false},
      {"A x=y//", "A", "x=y", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    CStringA name, attributes;
    // Starts as the opposite of the expected value, so a call that left the flag alone would fail
    // the check.
    bool closed = !c.closed;
    EXPECT_EQ(0, XMLHelper::XMLTag_Cut(c.tag, name, attributes, &closed));
    EXPECT_EQ(c.name, std::string(name));
    EXPECT_EQ(c.attributes, std::string(attributes));
    EXPECT_EQ(c.closed, closed);
  }
}

TEST(classlib_XmlReader, WhiteSpaceHelpers) {
  char text[] = "a\r\nb\nc\r";
  // Four characters are removed, two CR and two LF, so the 3 is not their number; it equals the
  // length of abc, the text left in place.
  EXPECT_EQ(3, XMLHelper::RemoveWSpaces(text));
  EXPECT_STREQ("abc", text);
  // The casts keep 0xA0 the same char value the helper receives, also where char is signed. Zero
  // counts as white space too, so a loop that skips white space needs its own end check.
  for (char c : {' ', '\t', '\r', '\n', (char)0xA0, '\0'}) EXPECT_TRUE(XMLHelper::IsXMLWhite(c)) << (int)c;
  for (char c : {'a', '/', '>', (char)0xA1}) EXPECT_FALSE(XMLHelper::IsXMLWhite(c)) << (int)c;
}

class classlib_XmlFileReader : public ::testing::Test {
 protected:
  xttest::TempDir dir_{"cl2_xmlreader_"};
  // Built from dir_, which therefore has to stay declared before it: members are initialised in
  // the order of declaration.
  std::string path_ = dir_ / "in.xml";
};

TEST_F(classlib_XmlFileReader, ReadsEveryEncodingByItsMark) {
  // "<R>ő</R>": ő is F5 in the library's narrow page, U+0151 in Unicode.
  struct Case {
    const char* what;
    std::string bytes;
    int encoding;
  };
  // The wide texts contain zero bytes, so their lengths are given: a two-byte mark and eight
  // characters of two bytes make 18, a four-byte mark and eight of four make 36. Both marks begin
  // with FF FE, so the UTF-32 row also checks that it is not taken for UTF-16. The last row needs
  // its encoding named, because without a mark the same bytes would be read as 8-bit.
  const Case cases[] = {
      {"no mark: 8-bit", "<R>\xF5</R>", 0},
      {"UTF-8", "\xEF\xBB\xBF<R>\xC5\x91</R>", 0},
      {"UTF-16 LE", std::string("\xFF\xFE<\0R\0>\0\x51\x01<\0/\0R\0>\0", 18), 0},
      {"UTF-32 LE", std::string("\xFF\xFE\0\0<\0\0\0R\0\0\0>\0\0\0\x51\x01\0\0<\0\0\0/\0\0\0R\0\0\0>\0\0\0", 36), 0},
      {"UTF-8 given, no mark", "<R>\xC5\x91</R>", IOENC_UTF8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(xttest::write_file(path_, c.bytes));
    XMLHelper h;
    Node<XMLTag>* root = nullptr;
    EXPECT_EQ(0, h.XMLFileToTree(path_.c_str(), root, nullptr, false, c.encoding));
    EXPECT_EQ("R(\"\xF5\")", xttest::xml_dump(root));
    h.DestroyNode(root);
  }
}

TEST_F(classlib_XmlFileReader, FailsForMissingEmptyAndMarkOnlyFiles) {
  XMLHelper h;
  Node<XMLTag>* root = nullptr;
  EXPECT_EQ(-1, h.XMLFileToTree((dir_ / "absent.xml").c_str(), root, nullptr, false, 0));
  EXPECT_EQ(-1, h.XMLFileToTree(dir_.path().c_str(), root, nullptr, false, 0));  // a directory
  EXPECT_EQ(-1, h.XMLFileToTree(nullptr, root, nullptr, false, 0));
  // A file holding just a mark has no text after it and fails like an empty one.
  for (const char* bytes : {"", "\xEF\xBB\xBF"}) {
    ASSERT_TRUE(xttest::write_file(path_, bytes));
    EXPECT_EQ(-1, h.XMLFileToTree(path_.c_str(), root, nullptr, false, 0));
  }
  EXPECT_EQ(nullptr, root);
}

TEST_F(classlib_XmlFileReader, FileObjectVariantReadsFromItsPosition) {
  ASSERT_TRUE(xttest::write_file(path_, "skip<R>a</R><S>b</S>"));
  CIOTextFile f;
  ASSERT_EQ(0, f.OpenA(path_.c_str(), "rb"));
  // Skips the four bytes of "skip"; the next eight are exactly <R>a</R>, so the first read leaves
  // the file standing at <S>.
  f.Seek(4, SEEK_SET);
  XMLHelper h;
  Node<XMLTag>* root = nullptr;
  EXPECT_EQ(0, h.XMLFileToTree(f, 8, root, nullptr, false));
  EXPECT_EQ("R(\"a\")", xttest::xml_dump(root));
  // The root still holds the first tree when it is passed in again, and afterwards it shows S
  // alone.
  EXPECT_EQ(0, h.XMLFileToTree(f, 1000000, root, nullptr, false));  // more than is left: up to the end
  EXPECT_EQ("S(\"b\")", xttest::xml_dump(root));
  EXPECT_EQ(-1, h.XMLFileToTree(f, 0, root, nullptr, false));  // nothing left
  h.DestroyNode(root);
}

}  // namespace
