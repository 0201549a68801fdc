// Fuzz target of the class library's wildcard matcher: search words with
// wild characters come from the user. The input is split at its first zero
// byte into pattern and word (bytes read as the library's narrow page, so
// Hungarian letters and every wild character occur). Checks that matching
// ends, answers the same twice, and that a word always matches itself once
// its wild characters are escaped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TavorinClassLib/CommonFiles/CodePage.h"
#include "TavorinClassLib/CommonFiles/StringMatch.h"

namespace {

std::wstring widen(const uint8_t* data, size_t size) {
  std::wstring out;
  for (size_t i = 0; i < size && data[i]; ++i) out += static_cast<wchar_t>(_Win12502Uni[data[i]]);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  size_t split = 0;
  while (split < size && data[split]) ++split;
  std::wstring pattern = widen(data, split);
  std::wstring word = split < size ? widen(data + split + 1, size - split - 1) : std::wstring();

  TavorinStringMatchW m(pattern.c_str());
  bool first = m.IsMatching(word.c_str());
  if (m.IsMatching(word.c_str()) != first) __builtin_trap();

  std::wstring escaped;
  for (wchar_t c : word) {
    if (TavorinStringMatchW::IsWild(c)) escaped += L'\\';
    escaped += c;
  }
  TavorinStringMatchW self(escaped.c_str());
  if (!self.IsMatching(word.c_str())) __builtin_trap();

  std::string narrowPattern(reinterpret_cast<const char*>(data), split);
  std::string narrowWord =
      split < size ? std::string(reinterpret_cast<const char*>(data + split + 1), size - split - 1) : std::string();
  TavorinStringMatchA a(narrowPattern.c_str());
  (void)a.IsMatching(narrowWord.c_str());  // up to the word's own first zero
  return 0;
}
