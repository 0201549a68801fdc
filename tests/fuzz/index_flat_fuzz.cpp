// Fuzz target of the flat index readers: any bytes as a date, numeric or
// property index file (header line and body), searched with a few
// conditions. Refusals are exceptions or -1; ASan catches any read past a
// buffer. Relies on FlatIndexReaders.h and the fuzz work directory.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "SearchEngine/IndexReader/FlatIndexReaders.h"
#include "tests/support/fuzz_workdir.h"

namespace {

template <typename Reader>
void run(Reader* r, const std::string& dir, const char* name, int docs, const wchar_t* cond) {
  try {
    if (r->Init(dir.c_str(), name, docs, nullptr, nullptr) < 0) return;
    TvkProgressControl progress;
    r->StartSearch(cond, &progress);
    ASearchHits* h = r->GetResult();
    for (int i = 0; i < h->GetLength(); i++) (void)(*h)[i];
    r->ReleaseResult();
  } catch (const TvkException&) {
  } catch (char* text) {
    delete[] text;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& dir = xttest::fuzz_workdir("index_flat_fuzz_");
  if (dir.empty()) return 0;
  int pick = data[0] % 6;
  static const char* names[] = {"f.xido", "f.xnum", "f.xbit"};
  std::string path = dir + names[pick % 3];
  if (!xttest::put_input(path, data + 1, size - 1)) return 0;
  int docs = 1 + (data[0] >> 3) * 37;
  if (pick % 3 == 0) {
    TvkDateIndexReader r;
    run(&r, dir, "f", docs, pick < 3 ? L"20050101x20051231|xido|20050301" : L"20050101|xido|20040101-20060101");
  } else if (pick % 3 == 1) {
    TvkNumericIndexReader r;
    run(&r, dir, "f", docs, pick < 3 ? L"-5x5|xnum|20050301" : L"7xInfinity|xnum|00000000");
  } else {
    TvkPropertyIndexReader r;
    try {
      r.SetNumofProperty(pick < 3 ? 200 : (data[0] & 8 ? 300 : 70000));
    } catch (const TvkException&) {
      return 0;
    }
    run(&r, dir, "f", docs, L"3,7,-1|xbit|x");
  }
  return 0;
}
