// Class library, XML reader, writer and navigation: XMLHelper turns XML text
// or files into a tree of Node<XMLTag> and back, and reads and changes the
// texts, attributes and descendants of nodes; XMLIterator walks a tree depth
// first or over one node's children. The reader is a tolerant one-pass
// scanner for the XML this system writes: no DTD, only the entities of its
// table, comments, declarations and processing instructions skipped.
// Relies on XmlTree.h, XmlEntity.h, CStringA and the text files (IOFile.h).
#ifndef TAVORINTOOLBOX_XMLHELPER_H
#define TAVORINTOOLBOX_XMLHELPER_H

#include "TavorinClassLib/CommonFiles/Strings.h"
#include "TavorinClassLib/TavorinToolbox/XmlEntity.h"
#include "TavorinClassLib/TavorinToolbox/XmlTree.h"

class CIOFile;
class CIOTextFile;

// Elements nested deeper than this below the node a read starts at make the
// read fail (hostile input must not exhaust the stack).
enum { XML_MAX_DEPTH = 256 };

class XMLIterator {
 public:
  enum DataType { TEXT = 0, START = 1, END = 2, FINISHED = 3 };

  XMLIterator();
  XMLIterator(Node<XMLTag>* start, bool mode);
  // Begins a walk at start (its own start and end events included); 0.
  int Init(Node<XMLTag>* start, bool mode);

  // Next event of the depth-first walk: a text (0), an element's start (1)
  // or end (2), then once the end of the walk (3). With stayInside the walk
  // ends after the start node's end, else after the root's. -1 when the
  // walk had already ended.
  int XMLIterate(Node<XMLTag>*& node, DataType& kind, bool stayInside);
  // Next direct child of the start node (kind 1 element, 0 text); with a
  // name only elements of exactly that name. None left: kind 3, result 0
  // (-1 with a name). A walk that had ended: -1, kind untouched.
  int XMLIterateChildren(Node<XMLTag>*& child, DataType& kind, const char* name);
  // XMLIterate inside the start node, leaving out (exclusion mode) or
  // keeping only (mode clear) the subtrees of elements named `name`; with
  // the mode clear and flag set only those elements' inner start and end
  // events. The end of the walk is always reported.
  int XMLIterateExclude(Node<XMLTag>*& node, DataType& kind, const char* name, bool flag);
  // On the way down, skips the children of the last reported element: its
  // end comes next; 0.
  int XMLIterateSkip();
  int SetContParams(Node<XMLTag>* current, Node<XMLTag>* last, bool down, int position);
  // Position = the current node's index among its parent's children.
  void FindPos();

  Node<XMLTag>* Start() const { return m_start; }
  Node<XMLTag>* Last() const { return m_last; }

 private:
  Node<XMLTag>* m_start;
  Node<XMLTag>* m_current;
  Node<XMLTag>* m_last;
  int m_position;  // -1 once the walk has ended
  bool m_down;
  bool m_mode;
  int m_depth;
};

class XMLHelper {
 public:
  // entities null: the default table `defent`. emptyTags: names each
  // zero-terminated, ended by an empty name (or null); elements of these
  // names (case ignored) are read as empty. The caller keeps both alive.
  XMLHelper(XMLEntity* entities = nullptr, bool convert = true, char* emptyTags = nullptr);

  // ---- tree building (reader)

  int CreateNode(Node<XMLTag>*& out, const char* name, const char* attributes, bool element, bool empty,
                 bool closed);
  Node<XMLTag>* CreateNode(const char* name, const char* attributes, bool element, bool empty, bool closed);
  int DestroyNode(Node<XMLTag>*& node);  // deletes the subtree; node becomes null; 0

  // Deletes any tree in root, removes every CR and LF from text in place and
  // reads it into root (the first top-level element). -1 for an empty or
  // null text, else 0 whatever the read found: judge the tree by its content.
  int XMLToTree(char* text, Node<XMLTag>*& root, const char* prefix, bool skipWhite);
  // Reads a whole file (encoding by its byte-order mark when encoding is 0)
  // and calls XMLToTree. -1 when it cannot be opened or read, memory runs
  // short or it is empty; else 0.
  int XMLFileToTree(const char* path, Node<XMLTag>*& root, const char* prefix, bool skipWhite, int encoding);
  // length characters from the file's position (0: up to the end).
  int XMLFileToTree(CIOTextFile& file, unsigned length, Node<XMLTag>*& root, const char* prefix,
                    bool skipWhite);

  // Reads [begin, end) into node (null: the first element read becomes the
  // root and is stored in node). The text must not hold a zero before end.
  // end on success, null on failure; what was read before a failure stays.
  // prefixLength -1: the prefix's own length.
  const char* BuildTagTree(Node<XMLTag>*& node, char* begin, char* end, const char* prefix, bool skipWhite,
                           int prefixLength);

  static int RemoveWSpaces(char* text);  // removes CR and LF in place; new length
  // Splits a tag text ("name attributes", optionally with "<" before and
  // "/" at the end) into name and attribute text; closed = ends with "/". 0.
  static int XMLTag_Cut(const char* tagText, CStringA& name, CStringA& attributes, bool* closed);
  static bool IsXMLWhite(char c);  // space, 0xA0, CR, LF, TAB and the zero

  // ---- writer

  // out = header (or empty) and the formatted tree; indent is the depth of
  // node (negative: no line breaks at all). 0.
  int TreeToString(Node<XMLTag>* node, CStringA& out, const char* prefix, const char* header, int indent);
  // The same bytes straight into an opened file; -1 when a write failed.
  int TreeToFile(Node<XMLTag>* node, CIOFile& file, const char* prefix, const char* header, int indent);
  // TreeToFile when direct, else one Puts of the TreeToString text; -1 when
  // a write failed.
  int TreeToXMLFile(Node<XMLTag>* node, CIOTextFile& file, const char* prefix, const char* header, int indent,
                    bool direct);
  // Writes the file whole or not at all: a temporary file beside it is
  // written (with the encoding's byte-order mark when encoding is not 0),
  // checked, synced and renamed over it (a link is followed; a device or
  // pipe is never replaced). -1 (the old file untouched) when any step
  // fails, else 0.
  int TreeToXMLFile(Node<XMLTag>* node, const char* path, const char* prefix, const char* header, int indent,
                    int encoding, bool direct);

  // ---- content and attributes

  // out = the node's direct text children joined (of its first child
  // element named child, when given: empty when there is none). 0.
  int GetTagContent(Node<XMLTag>* node, CStringA& out, const char* child);
  // All texts of the subtree in order; with a name, without the texts inside
  // elements of that name, or (only) just those. 0.
  int GetTagAllContent(Node<XMLTag>* node, CStringA& out, const char* name, bool only);
  // Replaces the content of the node (or of its first child element named
  // child: -1 when none) by text read as XML. 0, or -1 when the read failed
  // (the part read so far stays).
  int SetTagContent(Node<XMLTag>* node, const char* text, const char* child);

  // value = the attribute of the node (or of its first child element named
  // child); -1 when the target or the attribute is missing (the number forms
  // then leave value untouched).
  int GetTagAttribute(Node<XMLTag>* node, const char* name, CStringA& value, const char* child);
  int GetTagAttribute(Node<XMLTag>* node, const char* name, int& value, const char* child);
  int GetTagAttribute(Node<XMLTag>* node, const char* name, double& value, const char* child);
  // Sets, adds, or (empty or null value) removes the attribute; -1 when the
  // target is missing or the attribute text cannot hold the value.
  int SetTagAttribute(Node<XMLTag>* node, const char* name, const char* value, const char* child);
  int SetTagAttribute(Node<XMLTag>* node, const char* name, int value, const char* child);
  int SetTagAttribute(Node<XMLTag>* node, const char* name, const char* format, int value, const char* child);
  int SetTagAttribute(Node<XMLTag>* node, const char* name, const char* format, double value,
                      const char* child);

  // Attribute texts such as `Name="k" dno='5' x=7`. Get: the value as
  // written (no entities decoded), -1 when missing. Set: a changed attribute
  // keeps its place, a new one is appended, an empty value removes it; -1
  // when the text is malformed or the value holds both kinds of quotes.
  static int XMLGetAttr(const CStringA& attributes, const char* name, CStringA& value);
  static int XMLSetAttr(CStringA& attributes, const char* name, const char* value);
  // The attribute starting at position (which moves behind it); -1 when
  // there is no "=" or no closing quote.
  static int XMLGetNextAttr(const CStringA& attributes, int& position, CStringA& name, CStringA& value);

  // ---- descendants

  // First element named name in document order within node's subtree (node
  // included); with again and found set, the walk starts at found. 0 or -1.
  int XMLFindTag(Node<XMLTag>* node, Node<XMLTag>*& found, const char* name, bool again);
  // With a name: direct child elements of that name; without: direct
  // children before the first text child. 0.
  int XMLCountTag(Node<XMLTag>* node, int& count, const char* name);
  // Siblings before node (with filter only those of its name, or of the
  // names listed in names). 0.
  int XMLGetChildPos(Node<XMLTag>* node, int& count, bool filter, const char* names);
  int XMLHasDescendant(Node<XMLTag>* node, const char* name);  // 1 or 0
  int XMLHas_Child(Node<XMLTag>* node, const char* name);      // 1 or 0
  // Path of element names separated by "/", each step to the first direct
  // child element of that name; empty path: node itself. 0 or -1.
  int GetDescendant(Node<XMLTag>* node, Node<XMLTag>*& found, const char* path);
  int GetDescendantContent(Node<XMLTag>* node, CStringA& out, const char* path);
  // 0 when the walk from node reaches target within n start or text events.
  int CheckCount(Node<XMLTag>* node, int n, Node<XMLTag>* target);
  // First direct child whose attribute name equals value exactly; 0 or -1.
  int ChildWithAttrValue(Node<XMLTag>* node, Node<XMLTag>*& found, const char* name, const char* value);
  // Element names from the root down to node (a text: its parent), each
  // followed by separator. 0.
  int GetPath(Node<XMLTag>* node, CStringA& out, const char* separator);

 private:
  const char* Build(Node<XMLTag>*& node, char* begin, char* end, const char* prefix, int prefixLength,
                    bool skipWhite, int depth);
  bool IsEmptyTag(const CStringA& name) const;
  Node<XMLTag>* Target(Node<XMLTag>* node, const char* child);
  template <class Sink>
  void WriteNode(Node<XMLTag>* node, Sink& sink, const char* prefix, int indent);

  XMLEntity* m_entities;
  bool m_convert;
  char* m_emptyTags;
};

#endif
