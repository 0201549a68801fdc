// Fuzz target: paragraph texts of a database read by the section, point and
// subparagraph label readers of the index of all texts, and document file
// names (from title lines) turned into link tags. The first byte picks the
// output length. Every input must be handled without a crash, a read past
// the text or a write past an output.
#include <cstdint>
#include <cstring>
#include <vector>

#include "search/xl_indexall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 70000) return 0;
  int len = data[0] % 40;
  std::vector<char> text(data + 1, data + size);
  text.push_back(0);
  std::vector<char> a(len > 0 ? len : 1), b(len > 0 ? len : 1), p(len > 0 ? len : 1), s(len > 0 ? len : 1);
  xl_text_askpara(text.data(), a.data(), b.data(), len);
  xl_text_askpara(text.data(), a.data(), nullptr, len);
  xl_text_askpont(text.data(), p.data(), len);
  xl_text_askbekezdes(text.data(), s.data(), len);
  std::vector<char> tag(2 * text.size() + 8);
  FILENAME2KERHIV(text.data(), tag.data());
  return 0;
}
