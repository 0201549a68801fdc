// Fuzz target of the XML reader: any bytes as XML text, read with and
// without entity conversion, white-space skipping and a prefix, then walked,
// searched and written back; and as a file whose encoding follows its
// byte-order mark. Relies on XMLHelper; ASan catches reads past the text.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "TavorinClassLib/TavorinToolbox/XmlHelper.h"
#include "tests/support/fuzz_workdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static char empties[] = "br\0img\0";
  for (int pass = 0; pass < 4; pass++) {
    XMLHelper h(nullptr, pass != 1, pass == 2 ? empties : nullptr);
    // Exactly the input's bytes, so a read past them is caught.
    std::vector<char> buf(data, data + size);
    buf.push_back(0);
    Node<XMLTag>* root = nullptr;
    h.XMLToTree(buf.data(), root, pass == 3 ? "p" : nullptr, pass == 2);
    if (!root) continue;
    XMLIterator it(root, false);
    Node<XMLTag>* n = nullptr;
    XMLIterator::DataType kind;
    for (int guard = 0; guard < 100000; guard++) {
      if (it.XMLIterate(n, kind, true) != 0 || kind == XMLIterator::FINISHED) break;
      CStringA v;
      h.GetTagAttribute(n, "Name", v, nullptr);
      CStringA a = n->GetData()->attributes;
      h.XMLSetAttr(a, "Name", "x y");
    }
    CStringA out, all;
    h.GetTagAllContent(root, all, "a", false);
    h.TreeToString(root, out, nullptr, "<?xml?>", 0);
    Node<XMLTag>* found = nullptr;
    h.XMLFindTag(root, found, "a", false);
    h.DestroyNode(root);
  }
  const std::string& dir = xttest::fuzz_workdir("cl2_xml_fuzz_");
  if (dir.empty()) return 0;
  std::string path = dir + "in.xml";
  if (!xttest::put_input(path, data, size)) return 0;
  XMLHelper h;
  Node<XMLTag>* root = nullptr;
  h.XMLFileToTree(path.c_str(), root, nullptr, false, 0);
  h.DestroyNode(root);
  return 0;
}
