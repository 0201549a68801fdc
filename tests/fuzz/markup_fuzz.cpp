// Fuzz target: database paragraph text through the markup field removers,
// the optimisers and the markup-to-wide conversion. Texts come from database
// files, so any byte string must be handled without a crash.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/xl_codepage.h"
#include "online/makedbase_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 60000) return 0;
  std::vector<char> text(size + 1);
  std::memcpy(text.data(), data, size);
  text[size] = 0;

  std::vector<char> a(text);
  xl_makedbase_killbori(a.data(), "@G");
  std::vector<char> b(text);
  xl_makedbase_killboriall(b.data());

  // The optimisers work in place inside a buffer of their stated limit.
  std::vector<char> c(64000, 0);
  std::memcpy(c.data(), text.data(), size + 1);
  xl_makedbase_optimizebori(c.data());
  std::vector<char> d(256000, 0);
  std::memcpy(d.data(), text.data(), size + 1);
  xl_makedbase_optimizeborikonv(d.data());

  std::vector<int> wide(size + 2);
  xl_convert_bori2unicode(text.data(), wide.data());
  xl_makedbase_wkillboriall(wide.data());
  return 0;
}
