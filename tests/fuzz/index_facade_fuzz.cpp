// Fuzz target of the index-set facade and the rated search object: any
// bytes as a condition string (two bytes per character) analysed by the
// facade and turned into the prefix pass's condition, or as the weights
// file "hitrates.inix" read by the rated object. Refusals are exceptions or
// -1; ASan catches any read past a buffer. Relies on TavorinIndex.h,
// TavorinRatedKodrixIndex.h and the fuzz work directory.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "SearchEngine/IndexReader/TavorinIndex.h"
#include "SearchEngine/IndexReader/TavorinRatedKodrixIndex.h"
#include "tests/support/fuzz_workdir.h"

namespace {

class Rated : public TavorinRatedKodrixIndex {
 public:
  char* GetTextName(long, char*) override { return nullptr; }
};

void conditions(const std::string& dir, const uint8_t* data, size_t size) {
  std::wstring cond;
  for (size_t i = 0; i + 1 < size; i += 2) {
    wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    cond += c ? c : L' ';
  }
  try {
    TavorinIndex ix(dir.c_str(), 7, nullptr, nullptr, nullptr, "07teljes");
    if (ix.CanStartSearch(cond.c_str(), nullptr)) ix.AnalyzeCond();
    (void)ix.GetPropertyCount();
    ASearchHits* out = nullptr;
    ix.GetResult(&out, "07teljes", static_cast<TvkProgressControl*>(nullptr), cond.c_str());
  } catch (const TvkException&) {
  } catch (char* text) {
    delete[] text;
  }
  (void)TavorinRatedKodrixIndex::PrefixCondition(cond.c_str(), 255);
}

void weights(const std::string& dir, const uint8_t* data, size_t size) {
  if (!xttest::put_input(dir + "hitrates.inix", data, size)) return;
  try {
    Rated r;
    r.Init(dir.c_str(), 9, nullptr);
    const SByteHitParamStru* w = r.GetWeights();
    if (w && w->posRates)
      for (const RatePosStru& p : *w->posRates) (void)p.weight;
  } catch (const TvkException&) {
  } catch (char* text) {
    delete[] text;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& dir = xttest::fuzz_workdir("index_facade_fuzz_");
  if (dir.empty()) return 0;
  if (data[0] & 1)
    weights(dir, data + 1, size - 1);
  else
    conditions(dir, data + 1, size - 1);
  return 0;
}
