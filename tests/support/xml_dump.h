// Test support: a one-line picture of an XML tree of the class library, so
// a table of cases can state the tree it expects: an element is its name,
// {attribute text} when it has one, "/" when empty, then its children in
// parentheses separated by blanks; a text is in double quotes. Header-only;
// relies on TavorinClassLib/TavorinToolbox/XmlTree.h.
#ifndef XT_TESTS_SUPPORT_XML_DUMP_H
#define XT_TESTS_SUPPORT_XML_DUMP_H

#include <string>

#include "TavorinClassLib/TavorinToolbox/XmlTree.h"

namespace xttest {

inline std::string xml_dump(Node<XMLTag>* node) {
  if (!node) return "<null>";
  XMLTag* t = node->GetData();
  if (!t->element) return "\"" + std::string(t->name) + "\"";
  std::string s = t->name;
  if (!t->attributes.empty()) s += "{" + std::string(t->attributes) + "}";
  if (t->empty) s += "/";
  if (node->GetChildCount() > 0) {
    s += "(";
    for (int i = 0; i < node->GetChildCount(); i++) s += (i ? " " : "") + xml_dump(node->GetChild(i));
    s += ")";
  }
  return s;
}

}  // namespace xttest

#endif
