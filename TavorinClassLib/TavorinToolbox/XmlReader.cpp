// Class library, XML reader: the one-pass scanner that builds a tree of
// Node<XMLTag> from XML text or an XML file, finding each element's end tag
// by searching the text. Every search stays inside the range being read, and
// nesting is bounded, so broken or hostile input fails cleanly. Relies on
// XmlTree.h, XmlEntity.h and CIOTextFile (IOFile.h).
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "TavorinClassLib/TavorinToolbox/IOFile.h"
#include "TavorinClassLib/TavorinToolbox/XmlHelper.h"

XMLHelper::XMLHelper(XMLEntity* entities, bool convert, char* emptyTags)
    : m_entities(entities ? entities : &defent), m_convert(convert), m_emptyTags(emptyTags) {}

int XMLHelper::CreateNode(Node<XMLTag>*& out, const char* name, const char* attributes, bool element, bool empty,
                          bool closed) {
  out = new Node<XMLTag>(XMLTag(name, attributes, element, empty, closed));
  return 0;
}

Node<XMLTag>* XMLHelper::CreateNode(const char* name, const char* attributes, bool element, bool empty,
                                    bool closed) {
  return new Node<XMLTag>(XMLTag(name, attributes, element, empty, closed));
}

// Sets the caller's pointer to null after the delete, so the freed tree can't be reached through
// it. A null node is accepted, since deleting null does nothing.
int XMLHelper::DestroyNode(Node<XMLTag>*& node) {
  delete node;
  node = nullptr;
  return 0;
}

// The terminating zero counts as white too, so a loop that skips white space must test for the end
// of the text itself. The cast on 0xA0 matters where char is signed: without it the comparison
// could never be true.
bool XMLHelper::IsXMLWhite(char c) {
  return c == ' ' || c == (char)0xA0 || c == '\r' || c == '\n' || c == '\t' || c == 0;
}

// Compacts the text in place; the write position never passes the read position. Blanks and tabs
// stay: "a\r\n b" becomes "a b" and 3 is returned.
int XMLHelper::RemoveWSpaces(char* text) {
  if (!text) return 0;
  char* out = text;
  for (char* p = text; *p; p++)
    if (*p != '\r' && *p != '\n') *out++ = *p;
  *out = 0;
  return (int)(out - text);
}

// Takes the text between the angle brackets, with or without the leading "<". For br a="1"/ the
// name is br, the attributes are a="1" and closed is true. Null is treated as an empty text and
// gives an empty name, which Build rejects.
int XMLHelper::XMLTag_Cut(const char* tagText, CStringA& name, CStringA& attributes, bool* closed) {
  const char* t = tagText ? tagText : "";
  size_t len = strlen(t);
  size_t i = t[0] == '<' ? 1 : 0;
  while (i < len && IsXMLWhite(t[i])) i++;
  size_t nameBegin = i;
  while (i < len && !IsXMLWhite(t[i])) i++;
  size_t nameEnd = i;
  // A slash can stick to the name only when the name runs to the end of the text: "br/" gives
  // "br", while in "br /" the name has already stopped at the blank.
  if (nameEnd == len && nameEnd > nameBegin && t[nameEnd - 1] == '/') nameEnd--;
  name.assign(t + nameBegin, nameEnd - nameBegin);
  size_t a = i;
  while (a < len && IsXMLWhite(t[a])) a++;
  size_t b = len;
  while (b > a && (IsXMLWhite(t[b - 1]) || t[b - 1] == '/')) b--;
  attributes.assign(t + a, b - a);
  if (closed) *closed = len > 0 && t[len - 1] == '/';
  return 0;
}

bool XMLHelper::IsEmptyTag(const CStringA& name) const {
  if (!m_emptyTags) return false;
  // The list holds zero-terminated names one after another and ends with an empty one, as in
  // "br\0hr\0\0". Without that second zero the walk would run past the list.
  for (const char* e = m_emptyTags; *e; e += strlen(e) + 1)
    if (strcasecmp(e, name.c_str()) == 0) return true;
  return false;
}

namespace {

bool is_blank_text(const char* p, const char* q) {
  for (; p < q; p++)
    if (*p != ' ' && *p != '\r' && *p != '\n' && *p != (char)0xA0 && *p != '\t') return false;
  return true;
}

// White space that may stand around the name of an end tag.
bool is_tag_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// First occurrence of needle[0..n) wholly inside [p, end), or null.
char* find_in(char* p, char* end, const char* needle, size_t n) {
  while (p < end && (size_t)(end - p) >= n) {
    // The count covers only the starts where the whole needle still fits: with 10 bytes left and n
    // = 4 there are 7 of them. That keeps the memcmp below inside the range.
    char* q = static_cast<char*>(memchr(p, needle[0], (size_t)(end - p) - n + 1));
    if (!q) return nullptr;
    if (memcmp(q, needle, n) == 0) return q;
    p = q + 1;
  }
  return nullptr;
}

// "<prefix:" at p, wholly before end.
bool prefixed_tag_at(const char* p, const char* end, const char* prefix, int plen) {
  // The length test comes first because the last byte read is p[1 + plen]; a two-letter prefix
  // needs at least 4 bytes.
  return end - p > plen + 1 && p[0] == '<' && memcmp(p + 1, prefix, (size_t)plen) == 0 && p[1 + plen] == ':';
}

}  // namespace

// A null node asks for a new root; a node that is already set receives the parsed content as
// children. Returns the end of the text on success and null on bad arguments or broken markup. A
// negative prefixLength means that the prefix is measured here.
const char* XMLHelper::BuildTagTree(Node<XMLTag>*& node, char* begin, char* end, const char* prefix,
                                    bool skipWhite, int prefixLength) {
  if (!begin || !end || end < begin) return nullptr;
  // A zero ends the text wherever it stands.
  end = begin + strnlen(begin, (size_t)(end - begin));
  if (prefix && !*prefix) prefix = nullptr;
  int plen = prefix ? (prefixLength < 0 ? (int)strlen(prefix) : prefixLength) : 0;
  if (prefix && (plen <= 0 || plen > (int)strlen(prefix))) return nullptr;
  return Build(node, begin, end, prefix, plen, skipWhite, 0);
}

const char* XMLHelper::Build(Node<XMLTag>*& node, char* begin, char* end, const char* prefix, int plen,
                             bool skipWhite, int depth) {
  // Each nested element costs one recursive call, so this limit bounds the stack. The null travels
  // up through all the outer calls.
  if (depth > XML_MAX_DEPTH) return nullptr;
  // Fixed before the loop, because node is set at the first element. Testing node later would make
  // a second top-level element a child of the first.
  const bool top = node == nullptr;
  Node<XMLTag>* current = node;
  char* p = begin;
  while (p < end) {
    if (!current && *p != '<') {  // nothing before the first element counts
      p++;
      continue;
    }
    bool tag = *p == '<' && (!prefix || prefixed_tag_at(p, end, prefix, plen));
    if (!tag) {
      char* q = end;
      if (!prefix) {
        if (char* lt = static_cast<char*>(memchr(p, '<', (size_t)(end - p)))) q = lt;
      } else {
        if (!current) return nullptr;
        // With a prefix, markup that doesn't carry it stays part of the text: for prefix "x",
        // a<b>c</b><x:d> gives the text a<b>c</b> and then the element.
        for (char* s = p; s < end; s++)
          if (*s == '<' && (prefixed_tag_at(s, end, prefix, plen) ||
                            (s + 1 < end && s[1] == '/' && prefixed_tag_at(s + 1, end, prefix, plen)))) {
            q = s;
            break;
          }
      }
      if (!(skipWhite && is_blank_text(p, q))) {
        CStringA text(std::string(p, (size_t)(q - p)));
        // Entities are decoded only after the text has been cut out, so a "<" that comes from an
        // entity can't start a tag.
        if (m_convert) {
          CStringA decoded;
          m_entities->ConvertToAnsi(text.c_str(), decoded, "");
          text = decoded;
        }
        current->AddChild(XMLTag(text.c_str(), "", false, false, false));
      }
      p = q;
      continue;
    }

    if (p + 1 < end && p[1] == '!') {  // comment, declaration, CDATA: skipped whole
      int open = 0;
      char* q = p + 2;
      for (; q < end; q++) {
        // Counts nested brackets, so that a declaration holding others is skipped as one: in
        // <!DOCTYPE a [<!ELEMENT b (c)>]> the inner pair takes open to 1 and back to 0, and the
        // last ">" ends the skip.
        if (*q == '<') {
          open++;
        } else if (*q == '>') {
          if (open == 0) break;
          open--;
        }
      }
      if (q >= end) return nullptr;
      p = q + 1;
      continue;
    }

    char* gt = p + 1 < end ? static_cast<char*>(memchr(p + 1, '>', (size_t)(end - p - 1))) : nullptr;
    if (!gt) return nullptr;
    if (p[1] == '?') {  // declaration, processing instruction
      p = gt + 1;
      continue;
    }
    CStringA tagText(std::string(p + 1, (size_t)(gt - p - 1)));
    CStringA fullName, attributes;
    bool closed = false;
    XMLTag_Cut(tagText.c_str(), fullName, attributes, &closed);
    if (fullName.empty()) return nullptr;
    // The stored name loses the prefix ("x:item" becomes "item"), while fullName keeps it for the
    // end tag search below.
    CStringA name = prefix ? CStringA(fullName.substr((size_t)plen + 1)) : fullName;
    bool empty = closed || IsEmptyTag(name);
    XMLTag data(name.c_str(), attributes.c_str(), true, empty, closed);

    Node<XMLTag>* element;
    if (top) {
      // A later top-level element replaces the root: one per document.
      delete node;
      node = new Node<XMLTag>(data);
      element = node;
      current = node;
    } else {
      element = current->AddChild(data);
    }
    if (empty) {
      p = gt + 1;
      continue;
    }

    // The matching end tag: same-name start tags inside raise the depth.
    char* content = gt + 1;
    const size_t n = fullName.size();
    int level = 1;
    char* endLt = nullptr;
    // For <a>1<a>2</a></a> the level goes from 1 to 2 at the inner start tag, to 1 at the first
    // end tag and to 0 at the last, which is the match.
    for (char* q = content;;) {
      char* occ = find_in(q, end, fullName.c_str(), n);
      if (!occ) return nullptr;
      char* after = occ + n;
      // The character behind must end the name, so "item" isn't found in "items". What stands in
      // front then tells a start tag from an end tag, and anything else is ignored.
      if (after < end && (is_tag_space(*after) || *after == '>')) {
        char* b = occ - 1;
        if (b >= content && *b == '<') {
          char* g = static_cast<char*>(memchr(after, '>', (size_t)(end - after)));
          // A start tag closed by "/>" has no end tag of its own, so it must not raise the level.
          if (!(g && g[-1] == '/')) level++;
        } else {
          char* s = b;
          while (s >= content && is_tag_space(*s)) s--;
          if (s >= content && *s == '/') {
            s--;
            while (s >= content && is_tag_space(*s)) s--;
            if (s >= content && *s == '<' && --level == 0) {
              endLt = s;
              break;
            }
          }
        }
      }
      q = occ + 1;
    }
    // Passing a node that is set makes the nested call add to this element. Its range stops at
    // endLt, so it doesn't see the end tag.
    Node<XMLTag>* inner = element;
    if (!Build(inner, content, endLt, prefix, plen, skipWhite, depth + 1)) return nullptr;
    // Behind the end tag when it is written exactly "</name>".
    p = endLt + n + 3;
  }
  return end;
}

// Changes the caller's text, as line breaks are removed in place. A null or empty text returns
// before root is touched; otherwise the old tree is freed first, so root must be null or an owned
// tree. The result can be 0 with root still null, for instance when the text holds no "<", so
// callers test root as well.
int XMLHelper::XMLToTree(char* text, Node<XMLTag>*& root, const char* prefix, bool skipWhite) {
  if (!text || !*text) return -1;
  DestroyNode(root);
  int len = RemoveWSpaces(text);
  BuildTagTree(root, text, text + len, prefix, skipWhite, -1);
  return 0;
}

int XMLHelper::XMLFileToTree(CIOTextFile& file, unsigned length, Node<XMLTag>*& root, const char* prefix,
                             bool skipWhite) {
  try {
    long pos = file.Tell();
    long size = file.Size();
    if (pos < 0 || size < 0 || size <= pos) return -1;
    // A character takes at least one byte, so the bytes left bound the text.
    long avail = size - pos;
    if (avail >= std::numeric_limits<int>::max()) return -1;
    // Zero means the rest of the file, and a larger length is cut to it: at position 100 of 500
    // bytes, a length of 1000 reads 400. The check above keeps n + 1 within an int.
    long n = length == 0 || (long)length > avail ? avail : (long)length;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[(size_t)n + 1]);
    if (!buf) return -1;
    int got = file.ReadTextA(buf.get(), (int)n);
    if (got <= 0) return -1;
    buf[got] = 0;
    return XMLToTree(buf.get(), root, prefix, skipWhite);
  } catch (char* e) {
    // The handler owns the thrown text and must free it before turning the failure into -1.
    delete[] e;
  } catch (wchar_t* e) {
    delete[] e;
  } catch (std::bad_alloc&) {
  }
  return -1;
}

int XMLHelper::XMLFileToTree(const char* path, Node<XMLTag>*& root, const char* prefix, bool skipWhite,
                             int encoding) {
  if (!path || !*path) return -1;
  CIOTextFile file;
  try {
    if (file.Open(path, "rb") != 0) return -1;
    if (encoding)
      file.SetEncoding(encoding);
    else
      file.ReadBOM();
  } catch (char* e) {
    delete[] e;
    return -1;
  } catch (wchar_t* e) {
    delete[] e;
    return -1;
  }
  return XMLFileToTree(file, 0, root, prefix, skipWhite);
}
