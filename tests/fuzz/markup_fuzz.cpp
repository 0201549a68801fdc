// Fuzz target: database paragraph text through the markup field removers,
// the optimisers and the markup-to-wide conversion. Texts come from database
// files, so any byte string must be handled without a crash.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/xl_codepage.h"
#include "engine/dbtext/makedbase_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 60000) return 0;
  std::vector<char> text(size + 1);
  std::memcpy(text.data(), data, size);
  text[size] = 0;

  std::vector<char> a(text);
  xl_makedbase_killbori(a.data(), "@G");
  std::vector<char> b(text);
  xl_makedbase_killboriall(b.data());

  // The optimisers work in place inside a buffer of their stated limit. The
  // buffers are kept between inputs (fresh ones cost more than the work),
  // and cleared so that no byte of an earlier input remains.
  static char c[64000];
  std::memset(c, 0, sizeof c);
  std::memcpy(c, text.data(), size + 1);
  xl_makedbase_optimizebori(c);
  static char d[256000];
  std::memset(d, 0, sizeof d);
  std::memcpy(d, text.data(), size + 1);
  xl_makedbase_optimizeborikonv(d);

  std::vector<int> wide(size + 2);
  xl_convert_bori2unicode(text.data(), wide.data());
  xl_makedbase_wkillboriall(wide.data());
  return 0;
}
