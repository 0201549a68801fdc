// Tests of the XML tree and entity tables: the growth steps of cmIArray,
// removal keeping the array null-terminated, node children and indexes,
// tag equality; entity sets, table files, decoding failures, bounded buffer
// forms and the positions between encoded and decoded texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/XmlEntity.h"
#include "TavorinClassLib/TavorinToolbox/XmlTree.h"
#include "tests/support/files.h"
#include "tests/support/tempdir.h"

namespace {

TEST(classlib_XmlTree, SmallArrayGrowsByTwo) {
  cmIArray<int> small(1);
  EXPECT_EQ(0, small.Add(new int(1)));
  // Growth comes before the array is full: from 1 the first Add goes to 3, and the second fits
  // without growing.
  EXPECT_EQ(3, small.GetCapacity());
  EXPECT_EQ(1, small.Add(new int(2)));
  EXPECT_EQ(2, small.GetCount());
  // Capacity must be strictly greater than the count, as one slot is kept for the null that ends
  // the array.
  EXPECT_GT(small.GetCapacity(), small.GetCount());
}

TEST(classlib_XmlTree, ArrayCapacityFollowsTheTable) {
  // Up to 109 each step is one and a half times the last, rounded down: 15 gives 22 and 33 gives
  // 49. From there it doubles to 218 and 436. The 300 elements added below need the last step.
  const int expected[] = {10, 15, 22, 33, 49, 73, 109, 218, 436};
  cmIArray<int> a(10, 10);
  std::vector<int> seen{a.GetCapacity()};
  for (int i = 0; i < 300; i++) {
    a.Add(new int(i));
    // Records a capacity just when it changes, so the list holds the steps and not one value per
    // Add.
    if (a.GetCapacity() != seen.back()) seen.push_back(a.GetCapacity());
    EXPECT_GT(a.GetCapacity(), a.GetCount());
  }
  EXPECT_EQ(std::vector<int>(std::begin(expected), std::end(expected)), seen);
}

TEST(classlib_XmlTree, RemoveShiftsAndKeepsNullTermination) {
  cmIArray<int> a(10);
  for (int i = 0; i < 4; i++) a.Add(new int(i));
  int* kept = a[1];
  // With false the element is taken out but not freed, so the caller owns it and deletes it here.
  EXPECT_EQ(1, a.Remove(1, false));
  delete kept;
  EXPECT_EQ(3, a.GetCount());
  EXPECT_EQ(2, *a[1]);
  // Index 3 equals the count after the removal, so this reads the closing null and not an element.
  EXPECT_EQ(nullptr, a.GetAt(3));
  EXPECT_EQ(0, a.Remove(3, true));   // out of range: nothing
  EXPECT_EQ(0, a.Remove(-1, true));
  EXPECT_EQ(1, a.Remove(2, true));
  EXPECT_EQ(2, a.GetCount());
  a.Clear();
  EXPECT_EQ(0, a.GetCount());
}

TEST(classlib_XmlTree, NodeChildrenAndIndexes) {
  Node<XMLTag> root(XMLTag("R", "a=\"1\""));
  EXPECT_EQ(nullptr, root.GetChild(0));
  EXPECT_EQ(0, root.RemoveChild(0));
  Node<XMLTag>* a = root.AddChild(XMLTag("A"));
  // The false makes this a text node, the kind that has no tag of its own.
  Node<XMLTag>* t = root.AddChild(XMLTag("text", nullptr, false));
  a->AddChild(XMLTag("deep"));
  EXPECT_EQ(&root, a->GetParent());
  EXPECT_EQ(1, root.GetChildIdx(t));
  // The index search covers direct children; a grandchild gives -1.
  EXPECT_EQ(-1, root.GetChildIdx(a->GetChild(0)));
  // Index -1 means the node itself, 0 and up its children, and an index past the last child gives
  // null.
  EXPECT_EQ("R", std::string(root[-1]->name));
  EXPECT_EQ("text", std::string(root[1]->name));
  EXPECT_EQ(nullptr, root[2]);
  EXPECT_EQ(0, root.RemoveChild(2));
  // The pointer a is invalid from here on. t keeps its address and moves from index 1 to 0.
  EXPECT_EQ(1, root.RemoveChild(0));  // A with its subtree
  EXPECT_EQ(t, root.GetChild(0));
  EXPECT_EQ(1, root.RemoveChildren());
  EXPECT_EQ(0, root.GetChildCount());
}

TEST(classlib_XmlTree, TagsCompareByKindAndName) {
  // Attributes and the further flags differ here and the tags still count as equal, so equality
  // must not be used to detect a changed attribute.
  EXPECT_TRUE(XMLTag("A", "x=1") == XMLTag("A", "y=2", true, true, true));
  EXPECT_FALSE(XMLTag("A") == XMLTag("A", nullptr, false));
  EXPECT_FALSE(XMLTag("A") == XMLTag("B"));
  XMLTag nulls(nullptr, nullptr);
  EXPECT_TRUE(nulls.name.empty() && nulls.attributes.empty());
}

TEST(classlib_XmlEntityTable, DefaultTableBothWays) {
  struct Case {
    const char* encoded;
    int result;
    const char* decoded;
  };
  // -1 does not mean that nothing was decoded. An unknown entity is left out and the rest still
  // follows, while a bare & stops the work and loses the run since the last entity.
  const Case cases[] = {
      {"a&lt;b&gt;c&amp;d&apos;e&quot;", 0, "a<b>c&d'e\""},
      {"no entities", 0, "no entities"},
      {"a&nbsp;b", -1, "ab"},
      {"a & b", -1, ""},
      {"x&amp;y & z", -1, "x&"},
      {"&amp", -1, ""},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    // The old text must be gone after failures too, so a caller cannot mistake it for a result.
    CStringA out = "old";
    // The cast picks the form that takes a set name; a plain nullptr would also fit the one that
    // takes a CStringA pointer.
    EXPECT_EQ(c.result, defent.ConvertToAnsi(c.encoded, out, (const char*)nullptr));
    EXPECT_EQ(c.decoded, std::string(out));
  }
  CStringA out;
  EXPECT_EQ(0, defent.ConvertToXmlText("<a>&'\"\r\n", out, ""));
  EXPECT_EQ("&lt;a&gt;&amp;&apos;&quot;\n", std::string(out));
  EXPECT_EQ(-1, defent.ConvertToXmlText("x", out, "nosuchset"));
  EXPECT_EQ(-1, defent.ConvertToAnsi("x", out, "nosuchset"));
}

TEST(classlib_XmlEntityTable, BufferFormsNeverOverrun) {
  // Six bytes hold five characters and the zero. &lt;a just fits, but &lt;ab needs seven bytes,
  // and the buffer is then left as an empty string instead of a cut one.
  char buf[6];
  EXPECT_EQ(0, defent.ConvertToXmlText("<a", buf, sizeof buf, nullptr));
  EXPECT_STREQ("&lt;a", buf);
  EXPECT_EQ(-1, defent.ConvertToXmlText("<ab", buf, sizeof buf, nullptr));
  EXPECT_STREQ("", buf);
  EXPECT_EQ(0, defent.ConvertToAnsi("&lt;abcd", buf, sizeof buf, nullptr));
  EXPECT_STREQ("<abcd", buf);
  EXPECT_EQ(-1, defent.ConvertToAnsi("abcdef", buf, sizeof buf, nullptr));
  char one[4];
  char* cursor = one;
  // The single-character form writes at the cursor and moves it on. Where the entity does not fit
  // the cursor stays put, and a CR is accepted without writing anything.
  EXPECT_EQ(0, defent.ConvertToXmlText((unsigned char)'x', &cursor, one + sizeof one, nullptr));
  EXPECT_EQ(-1, defent.ConvertToXmlText((unsigned char)'&', &cursor, one + sizeof one, nullptr));  // 5 bytes
  EXPECT_EQ(one + 1, cursor);
  EXPECT_EQ(0, defent.ConvertToXmlText((unsigned char)'\r', &cursor, one + sizeof one, nullptr));
  EXPECT_EQ(one + 1, cursor);
}

TEST(classlib_XmlEntityTable, TableFileSetsAndDirections) {
  xttest::TempDir dir("cl2_xmlentity_");
  std::string path = dir / "table.txt";
  // A line gives a character or its hex code, the entity in quotes and an optional direction: 1 is
  // for decoding, 2 for encoding, and 0 or none for both.
  ASSERT_TRUE(xttest::write_file(path,
                                 "# comment\n"
                                 "0xF5 \"&otilde;\"\n"
                                 "a \"&aa;\" 1\n"
                                 "b \"&bb;\" 2\n"
                                 "c\t\"&cc;\"\t0\r\n"
                                 "d \"&dd;\" 7\n"            // unknown direction: skipped
                                 "ee \"&ee;\"\n"             // two characters: skipped
                                 "0x100 \"&big;\"\n"         // beyond a byte: skipped
                                 "0x00 \"&nul;\"\n"          // zero byte: skipped
                                 "f \"unclosed\n" +
                                     std::string(2000, 'x') + " \"&long;\"\n"));
  XMLEntity e;
  EXPECT_EQ(-1, e.Add((dir / "absent").c_str(), "s"));
  EXPECT_EQ(0, e.Select("s"));
  EXPECT_EQ(0, e.Add(path.c_str(), "s"));
  EXPECT_FALSE(e.KeepCR());
  CStringA out;
  EXPECT_EQ(0, e.ConvertToAnsi("&otilde;&aa;&cc;", out, "s"));
  // The literal is split because a and c are hex digits and would otherwise be read as part of the
  // \xF5 escape.
  EXPECT_EQ("\xF5" "ac", std::string(out));
  EXPECT_EQ(-1, e.ConvertToAnsi("&bb;", out, "s"));  // write only
  EXPECT_EQ(0, e.ConvertToXmlText("\xF5" "abc", out, "s"));
  // a stays as it is, because &aa; is for decoding alone, while b is written as &bb; although that
  // entity cannot be read back.
  EXPECT_EQ("&otilde;a&bb;&cc;", std::string(out));
  for (const char* bad : {"&dd;", "&ee;", "&big;", "&nul;", "&long;"}) EXPECT_EQ(-1, e.ConvertToAnsi(bad, out, "s")) << bad;
  CStringA found;
  // Given a place for the set's name instead of a name, the call finds the set itself and reports
  // it.
  EXPECT_EQ(0, e.ConvertToAnsi("&aa;", out, &found));
  EXPECT_EQ("s", std::string(found));
  EXPECT_EQ(-1, e.ConvertToAnsi("&zz;", out, &found));
  std::vector<CStringA> all;
  // The write-only &bb; is not among the three. &aa; comes first although &otilde; stands before
  // it in the file, so the list is not in file order.
  EXPECT_EQ(3, e.GetAllEntities(all));
  EXPECT_EQ("&aa;$s$a", std::string(all[0]));
  EXPECT_EQ(1, e.Select("s"));
  EXPECT_EQ(0, e.AddEntity('\n', "&nl;"));
  // An entity for LF switches this on, and from then on a CR is written out instead of being
  // dropped.
  EXPECT_TRUE(e.KeepCR());
  EXPECT_EQ(0, e.ConvertToXmlText("a\r\n", out, nullptr));
  EXPECT_EQ("a\r&nl;", std::string(out));
}

TEST(classlib_XmlEntityTable, PositionsBetweenEncodedAndDecoded) {
  // Ten characters: &lt; takes 1 to 4, b is at 5, &x; takes 6 to 8 and c is at 9.
  CStringA text = "a&lt;b&x;c";
  int n = 0;
  EXPECT_EQ(0, defent.GetXMLLength(text, n, false, nullptr));
  EXPECT_EQ(5, n);  // a < b &x; c
  EXPECT_EQ(0, defent.GetXMLLength(text, n, true, nullptr));
  EXPECT_EQ(7, n);  // &x; is not in the table: its three characters count
  // n goes in as a decoded position and comes back as an encoded one: a, < and b come before
  // position 3, so it maps to 6, where &x; starts.
  n = 3;
  EXPECT_EQ(0, defent.GetXMLPos(text, n, false, nullptr));
  EXPECT_EQ(6, n);
  // The decoded text has five units, so position 6 lies beyond it.
  n = 6;
  EXPECT_EQ(-1, defent.GetXMLPos(text, n, false, nullptr));
  EXPECT_EQ(0, defent.GetAnsiPos(text, 6, n));
  EXPECT_EQ(3, n);
  EXPECT_EQ(-1, defent.GetAnsiPos(text, 11, n));
  CStringA broken = "a&b";
  // An & without its closing semicolon makes the length undefined, so the call fails instead of
  // counting it as a character.
  EXPECT_EQ(-1, defent.GetXMLLength(broken, n, false, nullptr));
}

}  // namespace
