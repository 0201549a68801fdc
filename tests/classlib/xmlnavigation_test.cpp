// Tests of XML navigation: the depth-first walk and its variants (inside a
// node, over children, skipping, excluding), text content, attribute texts
// read and changed, and descendants found by name, path and attribute; a
// missing node, child or attribute gives the stated failure result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/XmlHelper.h"
#include "tests/support/xml_dump.h"

namespace {

// A tree read from XML text (no conversion of entities unless asked).
class Tree {
 public:
  explicit Tree(const std::string& xml) {
    // The parser gets a writable, zero-terminated copy. It dies with the constructor while the
    // tree lives on, so the nodes cannot depend on it.
    std::vector<char> buf(xml.begin(), xml.end());
    buf.push_back(0);
    h.XMLToTree(buf.data(), root, nullptr, false);
  }
  // Tree owns all nodes under root, so tests must neither delete them nor copy a Tree, which would
  // destroy the same root twice.
  ~Tree() { h.DestroyNode(root); }
  Node<XMLTag>* Find(const char* name) {
    Node<XMLTag>* n = nullptr;
    // XMLFindTag reports by its result, so a failed search is turned into a null pointer here
    // whatever n holds.
    return h.XMLFindTag(root, n, name, false) == 0 ? n : nullptr;
  }
  XMLHelper h;
  Node<XMLTag>* root = nullptr;
};

// The events of a walk as "name:kind" words.
std::string walk(XMLIterator& it, bool stayInside, int limit = 100) {
  std::string s;
  Node<XMLTag>* n = nullptr;
  XMLIterator::DataType kind;
  // The limit turns a walk that never finishes into a wrong string instead of a hang.
  for (int i = 0; i < limit; i++) {
    if (it.XMLIterate(n, kind, stayInside) != 0) return s + "-1";
    // At FINISHED the node is not touched. In the other events the number is the kind: 1 for an
    // element's start, 2 for its end, 0 for a text, whose name is the text itself.
    s += kind == XMLIterator::FINISHED ? std::string("end ") : std::string(n->GetData()->name) + ":" + std::to_string(kind) + " ";
    if (kind == XMLIterator::FINISHED) break;
  }
  return s;
}

TEST(classlib_XmlIterator, DepthFirstWalk) {
  Tree t("<R><A>t</A><B/></R>");
  XMLIterator it(t.root, false);
  // The empty element B still gives both a start and an end.
  EXPECT_EQ("R:1 A:1 t:0 A:2 B:1 B:2 R:2 end ", walk(it, false));
  Node<XMLTag>* n = nullptr;
  XMLIterator::DataType kind = XMLIterator::TEXT;
  // The end is told once as an event with result 0; asking again gives -1.
  EXPECT_EQ(-1, it.XMLIterate(n, kind, false));

  struct Case {
    const char* from;
    bool stayInside;
    const char* events;
  };
  // Without stayInside the walk leaves the starting node: from A it goes on to the sibling B and
  // then to R's end, though R's start was never reported.
  const Case cases[] = {
      {"A", true, "A:1 t:0 A:2 end "},
      {"A", false, "A:1 t:0 A:2 B:1 B:2 R:2 end "},
      {"B", true, "B:1 B:2 end "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.stayInside ? " inside" : ""));
    XMLIterator from(t.Find(c.from), false);
    EXPECT_EQ(c.events, walk(from, c.stayInside));
  }
  XMLIterator text(t.Find("A")->GetChild(0), false);
  EXPECT_EQ("t:0 end ", walk(text, true));
  // An iterator without a node finishes at once, and does so as an event, not as a failure.
  XMLIterator none;
  EXPECT_EQ("end ", walk(none, true));
}

TEST(classlib_XmlIterator, ChildrenByName) {
  Tree t("<R><A/>x<B/><B>y</B></R>");
  struct Case {
    const char* name;
    const char* children;
    // The end of the children is reported in two ways: result 0 when all are asked for, -1 when a
    // name is given. FINISHED is set in both.
    int lastResult;
  };
  const Case cases[] = {{nullptr, "A:1 x:0 B:1 B:1 ", 0}, {"B", "B:1 B:1 ", -1}, {"Z", "", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "all");
    XMLIterator it(t.root, false);
    std::string s;
    Node<XMLTag>* n = nullptr;
    XMLIterator::DataType kind = XMLIterator::TEXT;
    int r;
    // Both result and kind are tested because of these two endings. Each child comes once, as a
    // start or a text, and its own content is not entered.
    while ((r = it.XMLIterateChildren(n, kind, c.name)) == 0 && kind != XMLIterator::FINISHED)
      s += std::string(n->GetData()->name) + ":" + std::to_string(kind) + " ";
    EXPECT_EQ(c.children, s);
    EXPECT_EQ(c.lastResult, r);
    EXPECT_EQ(XMLIterator::FINISHED, kind);
    kind = XMLIterator::TEXT;
    EXPECT_EQ(-1, it.XMLIterateChildren(n, kind, c.name));
    EXPECT_EQ(XMLIterator::TEXT, kind);  // untouched once ended
  }
}

TEST(classlib_XmlIterator, SkipAndExclude) {
  Tree t("<R><X>a<X>b</X></X>c<Y>d</Y></R>");
  XMLIterator skip(t.root, false);
  Node<XMLTag>* n = nullptr;
  XMLIterator::DataType kind;
  skip.XMLIterate(n, kind, true);  // R start
  skip.XMLIterate(n, kind, true);  // X start
  // Called after X's start, this passes over "a", the inner X and "b", so the next event is the
  // outer X's end.
  skip.XMLIterateSkip();
  EXPECT_EQ("X:2 c:0 Y:1 d:0 Y:2 R:2 end ", walk(skip, true));

  struct Case {
    bool mode;
    bool flag;
    const char* events;
  };
  // With mode true the content of X is left out, yet its end still comes, as X:2 without an X:1.
  // With mode false only X and its content come, and the two nested starts get a single end, so
  // starts and ends cannot be paired. The flag then drops the texts.
  const Case cases[] = {
      {true, false, "R:1 X:2 c:0 Y:1 d:0 Y:2 R:2 end "},
      {false, false, "X:1 a:0 X:1 b:0 X:2 end "},
      {false, true, "X:1 X:1 X:2 end "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 2 + c.flag);
    XMLIterator it(t.root, c.mode);
    std::string s;
    while (it.XMLIterateExclude(n, kind, "X", c.flag) == 0) {
      s += kind == XMLIterator::FINISHED ? std::string("end ")
                                          : std::string(n->GetData()->name) + ":" + std::to_string(kind) + " ";
      if (kind == XMLIterator::FINISHED) break;
    }
    EXPECT_EQ(c.events, s);
  }
  CStringA out;
  // A null name collects the texts at every depth. With "X", false leaves out those under X and
  // true takes only those; each call replaces the earlier content of out.
  t.h.GetTagAllContent(t.root, out, nullptr, false);
  EXPECT_EQ("abcd", std::string(out));
  t.h.GetTagAllContent(t.root, out, "X", false);
  EXPECT_EQ("cd", std::string(out));
  t.h.GetTagAllContent(t.root, out, "X", true);
  EXPECT_EQ("ab", std::string(out));
}

TEST(classlib_XmlContent, TextsOfNodesAndChildren) {
  Tree t("<R>a<X>b</X>c<X>e</X></R>");
  struct Case {
    const char* child;
    const char* content;
  };
  // Without a child name only the node's own texts are joined, "a" and "c". With one, the first
  // such child counts, so "e" is not returned. A missing child is no failure: the result is 0 and
  // the old text is cleared.
  const Case cases[] = {{nullptr, "ac"}, {"X", "b"}, {"Missing", ""}};
  for (const auto& c : cases) {
    CStringA out = "old";
    EXPECT_EQ(0, t.h.GetTagContent(t.root, out, c.child));
    EXPECT_EQ(c.content, std::string(out)) << (c.child ? c.child : "");
  }
  CStringA out = "old";
  EXPECT_EQ(0, t.h.GetTagContent(nullptr, out, nullptr));
  EXPECT_EQ("", std::string(out));
}

TEST(classlib_XmlContent, SetTagContentReadsXml) {
  struct Case {
    const char* text;
    const char* child;
    int result;
    const char* tree;
  };
  // The two failures differ in what they leave behind. A missing child leaves the tree as it was,
  // while broken XML has already replaced the old content and the part read before the fault
  // stays, here "ok" and B.
  const Case cases[] = {
      {"v&amp;<B>w</B>", nullptr, 0, "R(\"v&\" B(\"w\"))"},
      {"", nullptr, 0, "R"},
      {"new", "A", 0, "R(A(\"new\"))"},
      {"x", "Missing", -1, "R(A/(\"old\"))"},
      {"ok<B>broken", nullptr, -1, "R(\"ok\" B)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Tree t("<R><A/></R>");
    // A gets an old text so that the rows can show whether it was replaced or kept. The tree is
    // built anew for each row since the call changes it.
    t.root->GetChild(0)->AddChild(XMLTag("old", nullptr, false));
    EXPECT_EQ(c.result, t.h.SetTagContent(t.root, c.text, c.child));
    EXPECT_EQ(c.tree, xttest::xml_dump(t.root));
  }
  // A closed element that gets content is written with its end tag.
  Tree t("<R><A/></R>");
  t.h.SetTagContent(t.root, "v", "A");
  CStringA out;
  t.h.TreeToString(t.root, out, nullptr, nullptr, -1);
  EXPECT_EQ("<R><A>v</A></R>", std::string(out));
}

TEST(classlib_XmlAttributes, GetReadsQuotedAndBareValues) {
  struct Case {
    const char* attributes;
    const char* name;
    int result;
    const char* value;
  };
  // The name must match as a whole, so xName is passed over. An unclosed value runs to the end of
  // the text, and entities are returned as written. An empty value in quotes is found, whereas
  // "Name=" with nothing after it is not.
  const Case cases[] = {
      {"Name=\"a b\" dno='5' x=7", "Name", 0, "a b"},
      {"Name=\"a b\" dno='5' x=7", "dno", 0, "5"},
      {"Name=\"a b\" dno='5' x=7", "x", 0, "7"},
      {"xName=\"1\" Name=\"2\"", "Name", 0, "2"},
      {"Name = \"sp\"", "Name", 0, "sp"},
      {"Name=\"unclosed", "Name", 0, "unclosed"},
      {"Name=&amp;", "Name", 0, "&amp;"},
      {"Name=\"\"", "Name", 0, ""},
      {"Other=\"1\"", "Name", -1, ""},
      {"Name", "Name", -1, ""},
      {"Name=", "Name", -1, ""},
      {"Name x=1", "Name", -1, ""},
      {"", "Name", -1, ""},
      {"a=1", "", -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.attributes) + " / " + c.name);
    CStringA value;
    EXPECT_EQ(c.result, XMLHelper::XMLGetAttr(c.attributes, c.name, value));
    EXPECT_EQ(c.value, std::string(value));
  }
}

TEST(classlib_XmlAttributes, SetChangesAddsAndRemoves) {
  struct Case {
    const char* before;
    const char* name;
    const char* value;
    int result;
    const char* after;
  };
  // An empty or null value removes the attribute along with its separating space, and removing one
  // that is missing succeeds. New values are put in double marks, or in single marks if they
  // contain a double one. With both kinds inside no mark is left to use, so the call fails and the
  // text stays unchanged.
  const Case cases[] = {
      {"Name=\"k\"", "dno", "005", 0, "Name=\"k\" dno=\"005\""},
      {"Name=\"k\" dno=\"005\"", "dno", "7", 0, "Name=\"k\" dno=\"7\""},
      {"Name=\"k\" dno=\"7\"", "Name", "", 0, "dno=\"7\""},
      {"Name=\"k\" dno=\"7\"", "Name", nullptr, 0, "dno=\"7\""},
      {"a=1 b=2 c=3", "b", "x y", 0, "a=1 b=\"x y\" c=3"},
      {"a=1 b=2 c=3", "b", "", 0, "a=1 c=3"},
      {"a=1", "missing", "", 0, "a=1"},
      {"", "a", "1", 0, "a=\"1\""},
      {"x=1", "a", "a \"b\"", 0, "x=1 a='a \"b\"'"},
      {"x=1", "a", "a\"b", 0, "x=1 a='a\"b'"},          // a bare double quote: single marks
      {"x=1", "a", "a \"b' c", -1, "x=1"},
      {"x=1", "a", "\"'", -1, "x=1"},
      {"x=1 a", "a", "v", -1, "x=1 a"},                // the name at the very end
      {"a=\"open", "a", "v", -1, "a=\"open"},           // old value without its closing mark
      {"xa=1", "a", "2", 0, "xa=1 a=\"2\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " / " + c.name);
    CStringA text = c.before;
    EXPECT_EQ(c.result, XMLHelper::XMLSetAttr(text, c.name, c.value));
    EXPECT_EQ(c.after, std::string(text));
  }
}

TEST(classlib_XmlAttributes, NextAttributeWalk) {
  CStringA text = " a = \"1 2\" b=3 c";
  // The position belongs to the caller: it starts at 0 and each successful call moves it past one
  // attribute.
  int pos = 0;
  CStringA name, value;
  std::string seen;
  while (XMLHelper::XMLGetNextAttr(text, pos, name, value) == 0) seen += std::string(name) + "=" + std::string(value) + ";";
  // The bare "c" has no value and stops the walk with the same -1 as a plain end, so a caller
  // cannot tell the two apart.
  EXPECT_EQ("a=1 2;b=3;", seen);
  pos = 0;
  CStringA open = "a=\"x";
  EXPECT_EQ(-1, XMLHelper::XMLGetNextAttr(open, pos, name, value));
  // A position beyond the text must fail too, not read outside it.
  pos = 99;
  EXPECT_EQ(-1, XMLHelper::XMLGetNextAttr(open, pos, name, value));
}

TEST(classlib_XmlAttributes, TypedTagAttributes) {
  Tree t("<R n=\"12x\" m=\" -7\" none=\"abc\" d=\"2.5e1\"><C k=\"v\"/></R>");
  struct IntCase {
    const char* name;
    int result;
    int value;
  };
  // Only the leading number is converted, so "12x" gives 12 and "abc" gives 0, both with success.
  // A missing attribute leaves the variable alone, which the 99 makes visible.
  const IntCase ints[] = {{"n", 0, 12}, {"m", 0, -7}, {"none", 0, 0}, {"missing", -1, 99}};
  for (const auto& c : ints) {
    int v = 99;
    EXPECT_EQ(c.result, t.h.GetTagAttribute(t.root, c.name, v, nullptr)) << c.name;
    EXPECT_EQ(c.value, v) << c.name;
  }
  double d = 1.0;
  EXPECT_EQ(0, t.h.GetTagAttribute(t.root, "d", d, nullptr));
  EXPECT_DOUBLE_EQ(25.0, d);
  d = 1.0;
  EXPECT_EQ(-1, t.h.GetTagAttribute(t.root, "missing", d, nullptr));
  EXPECT_DOUBLE_EQ(1.0, d);
  CStringA s = "old";
  EXPECT_EQ(0, t.h.GetTagAttribute(t.root, "k", s, "C"));
  EXPECT_EQ("v", std::string(s));
  // Unlike the numeric forms, the string form clears its output on failure.
  EXPECT_EQ(-1, t.h.GetTagAttribute(t.root, "k", s, "NoChild"));
  EXPECT_EQ("", std::string(s));

  EXPECT_EQ(0, t.h.SetTagAttribute(t.root, "i", 42, "C"));
  EXPECT_EQ(0, t.h.SetTagAttribute(t.root, "f", "%05d", 42, "C"));
  EXPECT_EQ(0, t.h.SetTagAttribute(t.root, "g", "%.2f", 0.5, "C"));
  EXPECT_EQ(-1, t.h.SetTagAttribute(t.root, "i", 1, "NoChild"));
  // New attributes are appended in the order they were set. The failed call with 1 has left i at
  // 42.
  EXPECT_EQ("k=\"v\" i=\"42\" f=\"00042\" g=\"0.50\"", std::string(t.Find("C")->GetData()->attributes));
}

TEST(classlib_XmlDescendants, FindCountPathAndPosition) {
  Tree t("<A><B><C>x</C></B><B><C id=\"2\">y</C></B>t<D/><B/></A>");
  Node<XMLTag>* n = nullptr;
  // The search includes the node it starts from, so the root can be its own match.
  EXPECT_EQ(0, t.h.XMLFindTag(t.root, n, "A", false));
  EXPECT_EQ(t.root, n);
  EXPECT_EQ(0, t.h.XMLFindTag(t.root, n, "C", false));
  Node<XMLTag>* first = n;
  EXPECT_EQ(0, t.h.XMLFindTag(t.root, n, "C", true));  // again from a match finds it again
  EXPECT_EQ(first, n);
  // This node belongs to no tree, so a search continued from it cannot find its place and fails.
  // The test owns it and deletes it itself.
  Node<XMLTag>* other = new Node<XMLTag>(XMLTag("C"));
  n = other;
  EXPECT_EQ(-1, t.h.XMLFindTag(t.root, n, "C", true));  // not inside the subtree
  delete other;
  EXPECT_EQ(-1, t.h.XMLFindTag(t.root, n, "Z", false));

  // The root's children are B, B, the text "t", D and B. A name counts all three B's; a null name
  // counts only up to the first text.
  int count = -1;
  t.h.XMLCountTag(t.root, count, "B");
  EXPECT_EQ(3, count);
  t.h.XMLCountTag(t.root, count, nullptr);
  EXPECT_EQ(2, count);  // before the text child

  Node<XMLTag>* lastB = t.root->GetChild(4);
  t.h.XMLGetChildPos(lastB, count, false, nullptr);
  EXPECT_EQ(4, count);
  // With true and no names, only earlier siblings of the same name are counted: the two B's before
  // this one.
  t.h.XMLGetChildPos(lastB, count, true, nullptr);
  EXPECT_EQ(2, count);
  // The list holds names that each end in a zero, closed by an empty one. Of the names D and C
  // only D stands before the last B, so the position is 1.
  char names[] = "D\0C\0";
  t.h.XMLGetChildPos(lastB, count, true, names);
  EXPECT_EQ(1, count);
  t.h.XMLGetChildPos(t.root, count, false, nullptr);
  EXPECT_EQ(0, count);

  EXPECT_EQ(1, t.h.XMLHasDescendant(t.root, "C"));
  EXPECT_EQ(0, t.h.XMLHasDescendant(t.root, "Z"));
  // A text child is found by its text, as that is its name. C is a grandchild, so it counts as a
  // descendant but not as a child.
  EXPECT_EQ(1, t.h.XMLHas_Child(t.root, "t"));
  EXPECT_EQ(1, t.h.XMLHas_Child(t.root, "D"));
  EXPECT_EQ(0, t.h.XMLHas_Child(t.root, "C"));

  struct PathCase {
    const char* path;
    int result;
    const char* content;
  };
  // Each step takes the first match, so "B/C" gives "x" and not "y". Empty steps are ignored, and
  // an empty path means the node itself. An existing but empty D succeeds, while a missing Z
  // fails; the output is cleared in both.
  const PathCase paths[] = {{"B/C", 0, "x"}, {"", 0, "t"}, {"B/Z", -1, ""}, {"D", 0, ""}, {"B//C/", 0, "x"}};
  for (const auto& c : paths) {
    CStringA out = "old";
    EXPECT_EQ(c.result, t.h.GetDescendantContent(t.root, out, c.path)) << c.path;
    EXPECT_EQ(c.content, std::string(out)) << c.path;
  }

  EXPECT_EQ(0, t.h.ChildWithAttrValue(t.root->GetChild(1), n, "id", "2"));
  EXPECT_EQ("C", std::string(n->GetData()->name));
  EXPECT_EQ(-1, t.h.ChildWithAttrValue(t.root->GetChild(1), n, "id", "3"));

  CStringA path;
  // The path names the elements above the text node, each followed by the separator, and not the
  // text itself.
  EXPECT_EQ(0, t.h.GetPath(first->GetChild(0), path, "/"));
  EXPECT_EQ("A/B/C/", std::string(path));

  EXPECT_EQ(0, t.h.CheckCount(t.root, 3, first));   // A, B, C: the third event
  EXPECT_EQ(-1, t.h.CheckCount(t.root, 2, first));
  EXPECT_EQ(-1, t.h.CheckCount(t.root, 100, nullptr));  // never reached
}

}  // namespace
