// Fuzz target of the class library's code pages and strings over arbitrary
// bytes (database texts, index words and file contents reach them from
// outside): conversions in every direction, collation, case mapping and the
// tokenising and editing operations that walk the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/Strings.h"

namespace {

template <class List>
void freeList(List* list) {
  if (!list) return;
  for (auto* s : *list) delete s;
  delete list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text(bytes.c_str());  // up to the first zero

  // Narrow <-> Unicode <-> narrow keeps every byte except the documented aliases.
  std::vector<wchar_t> wide(text.size() + 1);
  TvkConvWin12502Unicode(wide.data(), text.c_str(), -1);
  std::vector<char> back(text.size() + 1, 'x');
  char* end = TvkConvUnicode2Win1250(back.data(), wide.data(), -1);
  if (!end || end != back.data() + text.size()) __builtin_trap();

  std::string cwi = text;
  TvkConvWin12502Cwi(&cwi[0]);
  TvkConvCwi2Win1250(&cwi[0]);

  int half = static_cast<int>(text.size() / 2);
  (void)TvkStringCompareA(text.c_str(), text.c_str() + half, half);
  (void)TvkStringCompareW(wide.data(), wide.data() + half, -1);
  if (TvkStringCompareW(wide.data(), wide.data(), -1) != 0) __builtin_trap();

  CStringA a(bytes);
  CStringW w(text.c_str());
  CStringA narrowed(w.c_str());
  a.MakeLower();
  w.MakeUpper();
  freeList(a.Tokens(", ;"));
  freeList(w.Tokens(L" "));
  CStringA quoted(bytes);
  freeList(quoted.Tokens(" ,", '"'));
  int pos = 0;
  for (int i = 0; i < 64; ++i) {
    CStringA t = a.Tokenize(" ,", pos);
    if (t.empty()) break;
  }
  CStringA r(bytes);
  r.Replace("a", "aa");
  r.TrimLeft();
  r.TrimRight();
  if (!bytes.empty()) {
    int p = data[0] % (static_cast<int>(bytes.size()) + 2);
    try {
      (void)r.Mid(p, data[size - 1] - 128);
      r.Delete(p, 3);
      r.Insert(p, "x");
    } catch (const std::out_of_range&) {
    }
  }
  return 0;
}
