// Class library, XML navigation: the tree walker XMLIterator and the
// XMLHelper operations that read and change a node's texts, attributes
// (kept as the start tag's attribute text) and descendants. Relies on
// XmlTree.h and the reader (XmlReader.cpp) for new content.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/XmlHelper.h"

// ---------------------------------------------------------------- iterator

XMLIterator::XMLIterator()
    : m_start(nullptr), m_current(nullptr), m_last(nullptr), m_position(0), m_down(true), m_mode(false),
      m_depth(0) {}

XMLIterator::XMLIterator(Node<XMLTag>* start, bool mode) : XMLIterator() { Init(start, mode); }

int XMLIterator::Init(Node<XMLTag>* start, bool mode) {
  // A null start is allowed: XMLIterate then reports the end of the walk on its first call.
  // Resetting m_position also revives an iterator whose walk had ended.
  m_start = m_current = m_last = start;
  m_position = 0;
  m_down = true;
  m_mode = mode;
  m_depth = 0;
  return 0;
}

// The start node, mode and depth stay as Init set them, so a walk moved elsewhere still ends at
// the original start node. A position of -1 would mark the walk as ended.
int XMLIterator::SetContParams(Node<XMLTag>* current, Node<XMLTag>* last, bool down, int position) {
  m_current = current;
  m_last = last;
  m_down = down;
  m_position = position;
  return 0;
}

void XMLIterator::FindPos() {
  Node<XMLTag>* parent = m_current ? m_current->GetParent() : nullptr;
  int i = parent ? parent->GetChildIdx(m_current) : 0;
  // A node without a parent, or one not found there, gets 0, because -1 is reserved for a finished
  // walk.
  m_position = i < 0 ? 0 : i;
}

// m_current and m_down describe the event to be reported next: each call reports it and then
// prepares the following one. For <a>x<b/></a> the calls give start a, text x, start b, end b, end
// a, finished, and after that -1. Since the next node is already held between calls, a caller that
// deletes nodes must leave that one alive.
int XMLIterator::XMLIterate(Node<XMLTag>*& node, DataType& kind, bool stayInside) {
  if (m_position == -1) return -1;
  if (!m_current) {
    kind = FINISHED;
    // From here on every call returns -1 until Init or SetContParams sets a new position; node
    // keeps its earlier value.
    m_position = -1;
    return 0;
  }
  Node<XMLTag>* c = m_current;
  node = c;
  m_last = c;
  const bool element = c->GetData()->element;
  kind = !element ? TEXT : m_down ? START : END;

  // The sibling after c, keeping the position as c's index among its siblings.
  auto next_sibling = [this](Node<XMLTag>* n) -> Node<XMLTag>* {
    Node<XMLTag>* parent = n->GetParent();
    if (!parent) return nullptr;
    // m_position serves as a shortcut that spares a search through the siblings. It is checked
    // first, because a position given to SetContParams need not match the node.
    int i = parent->GetChild(m_position) == n ? m_position : parent->GetChildIdx(n);
    Node<XMLTag>* s = parent->GetChild(i + 1);
    if (s) m_position = i + 1;
    return s;
  };
  // Going back to the parent means its end is due, hence the cleared m_down. The parent's own
  // index was not kept on the way down, so FindPos has to work it out again.
  auto climb = [this](Node<XMLTag>* n) {
    m_current = n->GetParent();
    m_down = false;
    FindPos();
  };

  // The order of these branches matters: children first, then the element's own end, then the test
  // for the end of the walk, and only then the siblings. Testing siblings earlier would let a walk
  // with stayInside leave the start node.
  if (m_down && c->GetChildCount() > 0) {
    m_current = c->GetChild(0);
    m_position = 0;
  } else if (m_down && element) {
    m_down = false;  // its end comes next
  } else if (stayInside ? c == m_start : !c->GetParent()) {
    m_current = nullptr;
  } else if (Node<XMLTag>* s = next_sibling(c)) {
    m_current = s;
    m_down = true;
  } else {
    climb(c);
  }
  return 0;
}

int XMLIterator::XMLIterateChildren(Node<XMLTag>*& child, DataType& kind, const char* name) {
  if (m_position == -1) return -1;
  for (;;) {
    // Here m_position is the index of the next child to look at, while XMLIterate keeps the index
    // of the current node in it. One iterator should therefore not mix the two kinds of walk
    // without an Init between them.
    Node<XMLTag>* c = m_start ? m_start->GetChild(m_position) : nullptr;
    if (!c) {
      kind = FINISHED;
      m_position = -1;
      // Running out of children with a name gives -1 at once, without one, 0 with kind FINISHED. A
      // loop has to test both to end in either case.
      return name ? -1 : 0;
    }
    m_position++;
    XMLTag* tag = c->GetData();
    // A text node keeps its characters in name, so the element test stops a text that happens to
    // read like the wanted name from matching.
    if (name && (!tag->element || tag->name != name)) continue;
    child = c;
    m_last = c;
    kind = tag->element ? START : TEXT;
    return 0;
  }
}

int XMLIterator::XMLIterateExclude(Node<XMLTag>*& node, DataType& kind, const char* name, bool flag) {
  for (;;) {
    Node<XMLTag>* n = nullptr;
    int r = XMLIterate(n, kind, true);
    if (r != 0) return r;
    if (kind == FINISHED) return 0;
    node = n;
    bool named = name && kind != TEXT && n->GetData()->name == name;
    // m_depth counts the open elements of that name, so nesting is handled: in <b>x<b>y</b>z</b>
    // it goes 1, 2, 1, and z still belongs to the outer one.
    if (named && kind == START) m_depth++;
    if (named && kind == END) m_depth--;
    bool report;
    if (m_mode)
      report = m_depth == 0;
    else if (!flag)
      report = m_depth > 0;
    else
      report = named && m_depth > 0;
    if (report) return 0;
  }
}

int XMLIterator::XMLIterateSkip() {
  // Call this directly after a start event. m_down is also set after an end event that is followed
  // by a sibling, and the same end would then be reported twice. An element without children has
  // m_down already cleared and needs nothing.
  if (m_down && m_last && m_last->GetData()->element) {
    m_current = m_last;
    m_down = false;
    // The position still refers to the first child, so it must be set back to the element's own
    // index.
    FindPos();
  }
  return 0;
}

// ---------------------------------------------------------------- content

Node<XMLTag>* XMLHelper::Target(Node<XMLTag>* node, const char* child) {
  // Without a child name the node itself is the target; a null node comes back as null, which the
  // callers test for.
  if (!node || !child) return node;
  for (int i = 0, n = node->GetChildCount(); i < n; i++) {
    Node<XMLTag>* c = node->GetChild(i);
    if (c->GetData()->element && c->GetData()->name == child) return c;
  }
  return nullptr;
}

int XMLHelper::GetTagContent(Node<XMLTag>* node, CStringA& out, const char* child) {
  out.clear();
  Node<XMLTag>* t = Target(node, child);
  // A missing target is not an error here: the caller gets 0 and an empty text.
  // GetDescendantContent is the form that tells the two apart.
  if (!t) return 0;
  for (int i = 0, n = t->GetChildCount(); i < n; i++) {
    XMLTag* tag = t->GetChild(i)->GetData();
    // For a text node, name holds the text itself.
    if (!tag->element) out += tag->name;
  }
  return 0;
}

int XMLHelper::GetTagAllContent(Node<XMLTag>* node, CStringA& out, const char* name, bool only) {
  out.clear();
  if (!node) return 0;
  // The iterator's mode is exclusion unless only is set. With the name "b", <a>x<b>y</b>z</a>
  // gives "xz", or "y" with only. Without a name the plain walk collects every text and only has
  // no effect.
  XMLIterator it(node, !only);
  Node<XMLTag>* n = nullptr;
  XMLIterator::DataType kind;
  for (;;) {
    int r = name ? it.XMLIterateExclude(n, kind, name, false) : it.XMLIterate(n, kind, true);
    if (r != 0 || kind == XMLIterator::FINISHED) break;
    if (kind == XMLIterator::TEXT) out += n->GetData()->name;
  }
  return 0;
}

int XMLHelper::SetTagContent(Node<XMLTag>* node, const char* text, const char* child) {
  Node<XMLTag>* t = Target(node, child);
  if (!t) return -1;
  // The old content goes before the new text is read, so a failed read does not bring it back.
  t->RemoveChildren();
  if (!text || !*text) return 0;
  // The reader takes a writable buffer, so it works on a copy. The end passed to it is the place
  // of the terminating zero: for a text of 2 characters the buffer has 3 and the end is at index
  // 2.
  std::vector<char> buf(text, text + strlen(text) + 1);
  // BuildTagTree takes the node pointer by reference, so it gets a separate variable and t stays
  // valid for the lines after the call.
  Node<XMLTag>* into = t;
  const char* r = BuildTagTree(into, buf.data(), buf.data() + buf.size() - 1, nullptr, false, -1);
  // An element that now holds content is written with its end tag.
  if (t->GetChildCount() > 0) t->GetData()->empty = t->GetData()->closed = false;
  return r ? 0 : -1;
}

// ---------------------------------------------------------------- attributes

namespace {

bool attr_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Decimal text: leading blanks and a sign, digits up to the first other
// character, 0 without digits; kept within int.
int to_int(const char* s) {
  while (*s == ' ' || *s == '\t') s++;
  errno = 0;
  long v = strtol(s, nullptr, 10);
  // strtol itself stops at the limits of long, so even a number too large for long ends up here.
  // "99999999999" gives 2147483647.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return (int)v;
}

}  // namespace

int XMLHelper::XMLGetAttr(const CStringA& attributes, const char* name, CStringA& value) {
  if (!name || !*name) return -1;
  const char* t = attributes.c_str();
  const size_t len = attributes.size(), nl = strlen(name);
  // A match counts only at the start of the text or after a blank, and only when "=" follows.
  // Looking for "no" in dno='5' no=7, the hit at 1 is refused because of the "d" before it; the
  // one at 8 is taken and gives "7".
  for (size_t from = 0;;) {
    size_t pos = attributes.find(name, from);
    if (pos == std::string::npos) return -1;
    if (pos > 0 && !attr_white(t[pos - 1])) {
      from = pos + 1;
      continue;
    }
    size_t i = pos + nl;
    if (i >= len) return -1;
    while (i < len && attr_white(t[i])) i++;
    if (i >= len) return -1;
    if (t[i] != '=') {
      from = i;
      continue;
    }
    i++;
    while (i < len && attr_white(t[i])) i++;
    if (i >= len) return -1;
    if (t[i] == '"' || t[i] == '\'') {
      size_t e = attributes.find(t[i], i + 1);
      // Without a closing quote the value is the rest of the text; XMLSetAttr refuses such a text
      // instead.
      if (e == std::string::npos) e = len;
      value = attributes.substr(i + 1, e - i - 1);
    } else {
      size_t e = i;
      while (e < len && !attr_white(t[e])) e++;
      value = attributes.substr(i, e - i);
    }
    return 0;
  }
}

int XMLHelper::XMLSetAttr(CStringA& attributes, const char* name, const char* value) {
  if (!name || !*name) return -1;
  const char* v = value ? value : "";
  // A value is quoted with a mark it does not hold, or it would end early.
  char mark;
  if (!strchr(v, '"'))
    mark = '"';
  else if (!strchr(v, '\''))
    mark = '\'';
  else if (*v)
    return -1;
  else
    mark = '"';

  const char* t = attributes.c_str();
  const size_t len = attributes.size(), nl = strlen(name);
  size_t pos = std::string::npos;
  for (size_t from = 0;;) {
    size_t p = attributes.find(name, from);
    if (p == std::string::npos) break;
    if (p == 0 || attr_white(t[p - 1])) {
      // A name that ends the text has no "=" and so no value to replace.
      if (p + nl == len) return -1;
      if (attr_white(t[p + nl]) || t[p + nl] == '=') {
        pos = p;
        break;
      }
    }
    from = p + 1;
  }
  std::string before, after;
  if (pos != std::string::npos) {
    size_t b = pos;
    while (b > 0 && attr_white(t[b - 1])) b--;
    // Blanks are trimmed at the end of the part before the attribute and at the start of the part
    // after it, so that exactly one space can be put between them below.
    before = attributes.substr(0, b);
    size_t i = attributes.find('=', pos + nl);
    if (i == std::string::npos) return -1;
    i++;
    while (i < len && attr_white(t[i])) i++;
    if (i >= len) return -1;
    if (t[i] == '"' || t[i] == '\'') {
      size_t e = attributes.find(t[i], i + 1);
      if (e == std::string::npos) return -1;
      i = e + 1;
    } else {
      while (i < len && !attr_white(t[i])) i++;
    }
    while (i < len && attr_white(t[i])) i++;
    after = attributes.substr(i);
  } else {
    // With no such attribute, a new one goes to the end, and an empty value leaves the text as it
    // is.
    before = attributes;
  }
  std::string result = before;
  // Setting b to 9 in a="1" b="2" c="3" joins a="1", the new b="9" and c="3"; an empty value
  // leaves a="1" c="3".
  if (*v) {
    if (!result.empty()) result += ' ';
    result += name;
    result += '=';
    result += mark;
    result += v;
    result += mark;
    if (!after.empty()) result += ' ' + after;
  } else {
    if (!result.empty() && !after.empty()) result += ' ';
    result += after;
  }
  // The text is not touched before this line, so each return of -1 leaves it unchanged, and name
  // or value may point into it.
  attributes = result;
  return 0;
}

// Start with position 0 and call until the result is -1. For a="1" b=2 the position moves to 5 and
// then to 9, the length of the text, where no further "=" is found. A failing call changes none of
// the output arguments.
int XMLHelper::XMLGetNextAttr(const CStringA& attributes, int& position, CStringA& name, CStringA& value) {
  const size_t len = attributes.size();
  if (position < 0 || (size_t)position > len) return -1;
  size_t eq = attributes.find('=', (size_t)position);
  if (eq == std::string::npos) return -1;
  size_t a = (size_t)position, b = eq;
  while (a < b && attr_white(attributes[a])) a++;
  while (b > a && attr_white(attributes[b - 1])) b--;
  size_t i = eq + 1;
  while (i < len && attr_white(attributes[i])) i++;
  if (i < len && attributes[i] == '"') {
    size_t e = attributes.find('"', i + 1);
    if (e == std::string::npos) return -1;
    name = attributes.substr(a, b - a);
    value = attributes.substr(i + 1, e - i - 1);
    position = (int)(e + 1);
  } else {
    size_t e = i;
    while (e < len && attributes[e] != ' ') e++;
    name = attributes.substr(a, b - a);
    value = attributes.substr(i, e - i);
    position = (int)e;
  }
  return 0;
}

int XMLHelper::GetTagAttribute(Node<XMLTag>* node, const char* name, CStringA& value, const char* child) {
  value.clear();
  Node<XMLTag>* t = Target(node, child);
  if (!t) return -1;
  return XMLGetAttr(t->GetData()->attributes, name, value);
}

int XMLHelper::GetTagAttribute(Node<XMLTag>* node, const char* name, int& value, const char* child) {
  CStringA text;
  // A missing attribute leaves value alone, so a caller can preset a default. An attribute that is
  // present but holds no number gives 0.
  if (GetTagAttribute(node, name, text, child) != 0) return -1;
  value = to_int(text.c_str());
  return 0;
}

int XMLHelper::GetTagAttribute(Node<XMLTag>* node, const char* name, double& value, const char* child) {
  CStringA text;
  if (GetTagAttribute(node, name, text, child) != 0) return -1;
  // strtod expects the decimal point of the current C locale.
  value = strtod(text.c_str(), nullptr);
  return 0;
}

// The other forms format their number and end up here, so they share its results.
int XMLHelper::SetTagAttribute(Node<XMLTag>* node, const char* name, const char* value, const char* child) {
  Node<XMLTag>* t = Target(node, child);
  if (!t) return -1;
  return XMLSetAttr(t->GetData()->attributes, name, value);
}

int XMLHelper::SetTagAttribute(Node<XMLTag>* node, const char* name, int value, const char* child) {
  return SetTagAttribute(node, name, "%d", value, child);
}

int XMLHelper::SetTagAttribute(Node<XMLTag>* node, const char* name, const char* format, int value,
                               const char* child) {
  CStringA text;
  // The format must take exactly one int. If it yields an empty text, the attribute is removed.
  text.Format(format ? format : "%d", value);
  return SetTagAttribute(node, name, text.c_str(), child);
}

int XMLHelper::SetTagAttribute(Node<XMLTag>* node, const char* name, const char* format, double value,
                               const char* child) {
  CStringA text;
  // The default "%g" keeps six significant digits: 1234567.0 is stored as 1.23457e+06. Pass a
  // format where more are needed.
  text.Format(format ? format : "%g", value);
  return SetTagAttribute(node, name, text.c_str(), child);
}

// ---------------------------------------------------------------- descendants

int XMLHelper::XMLFindTag(Node<XMLTag>* node, Node<XMLTag>*& found, const char* name, bool again) {
  if (!node || !name) return -1;
  XMLIterator it(node, false);
  if (again && found) {
    // Without this climb a found node from elsewhere would start a walk through elements outside
    // node's subtree.
    Node<XMLTag>* up = found;
    while (up && up != node) up = up->GetParent();
    if (!up) return -1;  // not inside node's subtree
    // The next event is found's own start, so a found node that bears the name is returned again.
    // FindPos must come second, as it reads the current node set here and replaces the 0 by its
    // real index.
    it.SetContParams(found, found, true, 0);
    it.FindPos();
  }
  Node<XMLTag>* n = nullptr;
  XMLIterator::DataType kind;
  while (it.XMLIterate(n, kind, true) == 0 && kind != XMLIterator::FINISHED)
    if (kind == XMLIterator::START && n->GetData()->name == name) {
      found = n;
      return 0;
    }
  return -1;
}

int XMLHelper::XMLCountTag(Node<XMLTag>* node, int& count, const char* name) {
  count = 0;
  for (int i = 0, n = node ? node->GetChildCount() : 0; i < n; i++) {
    XMLTag* tag = node->GetChild(i)->GetData();
    if (name) {
      if (tag->element && tag->name == name) count++;
    } else {
      // In <a><b/><c/>x<d/></a> the count without a name is 2, because the text x ends it; with
      // the name "d" it is 1.
      if (!tag->element) break;
      count++;
    }
  }
  return 0;
}

int XMLHelper::XMLGetChildPos(Node<XMLTag>* node, int& count, bool filter, const char* names) {
  count = 0;
  Node<XMLTag>* parent = node ? node->GetParent() : nullptr;
  if (!parent) return 0;
  for (int i = 0, n = parent->GetChildCount(); i < n; i++) {
    Node<XMLTag>* s = parent->GetChild(i);
    if (s == node) break;
    if (!filter) {
      count++;
    } else if (names) {
      if (!s->GetData()->element) continue;
      // names is a run of zero-terminated names closed by an empty one, such as "b\0c\0" in C
      // notation. The break below keeps a name listed twice from counting a sibling twice.
      for (const char* e = names; *e; e += strlen(e) + 1)
        if (s->GetData()->name == e) {
          count++;
          break;
        }
    } else if (*s->GetData() == *node->GetData()) {
      count++;
    }
  }
  return 0;
}

int XMLHelper::XMLHasDescendant(Node<XMLTag>* node, const char* name) {
  Node<XMLTag>* found = nullptr;
  // The search includes node itself, so a node of that name gives 1 without having such a
  // descendant.
  return XMLFindTag(node, found, name, false) == 0 ? 1 : 0;
}

int XMLHelper::XMLHas_Child(Node<XMLTag>* node, const char* name) {
  if (!name) return 0;
  for (int i = 0, n = node ? node->GetChildCount() : 0; i < n; i++)
    if (node->GetChild(i)->GetData()->name == name) return 1;
  return 0;
}

int XMLHelper::GetDescendant(Node<XMLTag>* node, Node<XMLTag>*& found, const char* path) {
  if (!node) return -1;
  Node<XMLTag>* cur = node;
  const char* p = path ? path : "";
  while (*p) {
    const char* slash = strchr(p, '/');
    size_t n = slash ? (size_t)(slash - p) : strlen(p);
    // Empty steps are passed over, so "/a//b/" leads to the same node as "a/b". found is set only
    // when the whole path exists.
    if (n > 0) {
      cur = Target(cur, std::string(p, n).c_str());
      if (!cur) return -1;
    }
    p += n;
    if (*p == '/') p++;
  }
  found = cur;
  return 0;
}

int XMLHelper::GetDescendantContent(Node<XMLTag>* node, CStringA& out, const char* path) {
  Node<XMLTag>* found = nullptr;
  if (GetDescendant(node, found, path) != 0) {
    // GetTagContent, which would clear out, is not reached on this path.
    out.clear();
    return -1;
  }
  return GetTagContent(found, out, nullptr);
}

int XMLHelper::CheckCount(Node<XMLTag>* node, int n, Node<XMLTag>* target) {
  if (!node) return -1;
  XMLIterator it(node, false);
  Node<XMLTag>* e = nullptr;
  XMLIterator::DataType kind;
  int passed = 0;
  // node itself is the first event counted. In <a><b>x</b></a> the text x is the third, so n must
  // be at least 3 to reach it from a; end events are passed over without counting.
  while (passed < n && it.XMLIterate(e, kind, true) == 0 && kind != XMLIterator::FINISHED) {
    if (kind == XMLIterator::END) continue;
    if (e == target) return 0;
    passed++;
  }
  return -1;
}

int XMLHelper::ChildWithAttrValue(Node<XMLTag>* node, Node<XMLTag>*& found, const char* name,
                                  const char* value) {
  for (int i = 0, n = node ? node->GetChildCount() : 0; i < n; i++) {
    Node<XMLTag>* c = node->GetChild(i);
    CStringA v;
    // A null value is compared as an empty text, so it matches an attribute that is present but
    // empty, not a missing one.
    if (XMLGetAttr(c->GetData()->attributes, name, v) == 0 && v == (value ? value : "")) {
      found = c;
      return 0;
    }
  }
  return -1;
}

int XMLHelper::GetPath(Node<XMLTag>* node, CStringA& out, const char* separator) {
  out.clear();
  if (node && !node->GetData()->element) node = node->GetParent();
  std::vector<Node<XMLTag>*> chain;
  // The chain is gathered from the node upwards and read backwards below. For the text x in
  // <a><b>x</b></a> and "/" the result is "a/b/". It begins with the root's own name, whereas
  // GetDescendant looks among the children of its node, so the text cannot be passed to it
  // unchanged with the root.
  for (; node; node = node->GetParent()) chain.push_back(node);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out += (*it)->GetData()->name;
    out += separator ? separator : "";
  }
  return 0;
}
