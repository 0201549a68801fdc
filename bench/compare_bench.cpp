// Benchmarks of the paragraph comparison: the word-marked comparison of
// paragraphs from a hundred to ten thousand words with one change, with every
// word rewritten, and with one word repeated throughout (where the work bound
// ends the matching), against the plain whole-paragraph treatment (equality
// check and whole marks) as reference; and the engine's indexed matching
// step against the slow obvious matching on short texts.
// Relies on the engine's comparison and tests/support/compare_naive.h.
#include <benchmark/benchmark.h>

#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "engine/xl_compare.h"
#include "tests/support/compare_naive.h"

namespace {

// Law-like text: a few very frequent short words, a long tail of rarer ones,
// commas and full stops followed by a blank.
std::string law_text(int words, unsigned seed) {
  static const char* const kCommon[] = {"a", "az", "\x82s", "vagy", "nem", "ha", "is", "egy"};
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(0, 99), tail(0, 2999), common(0, 7);
  std::string s;
  for (int i = 0; i < words; i++) {
    int p = pick(rng);
    if (p < 30)
      s += kCommon[common(rng)];
    else
      s += "szo" + std::to_string(tail(rng));
    p = pick(rng);
    s += p < 8 ? ", " : p < 12 ? ". " : " ";
  }
  return s;
}

std::string one_word_changed(const std::string& text) {
  std::string s = text;
  size_t mid = s.find(' ', s.size() / 2);
  if (mid == std::string::npos) return s + " uj";
  return s.insert(mid + 1, "beszurt ");
}

void run_paracomparal(benchmark::State& state, const std::string& older, const std::string& newer) {
  std::vector<char> out(XL_PARACOMPARAL_RESULTSIZE);
  for (auto _ : state) {
    int rc = xl_paracomparal(older.c_str(), newer.c_str(), out.data(), (int)out.size());
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(older.size() + newer.size()));
  state.counters["whole"] = strstr(out.data(), "@G132~") ? 1 : 0;
}

void BM_ParaComparal_OneChange(benchmark::State& state) {
  std::string older = law_text((int)state.range(0), 1);
  run_paracomparal(state, older, one_word_changed(older));
}
BENCHMARK(BM_ParaComparal_OneChange)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Ten words inserted at even distances.
void BM_ParaComparal_TenChanges(benchmark::State& state) {
  std::string older = law_text((int)state.range(0), 1);
  std::string newer = older;
  for (int k = 10; k >= 1; k--) {
    size_t at = newer.find(' ', newer.size() * (size_t)k / 11);
    if (at != std::string::npos) newer.insert(at + 1, "beszurt ");
  }
  run_paracomparal(state, older, newer);
}
BENCHMARK(BM_ParaComparal_TenChanges)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ParaComparal_Rewritten(benchmark::State& state) {
  run_paracomparal(state, law_text((int)state.range(0), 1), law_text((int)state.range(0), 2));
}
BENCHMARK(BM_ParaComparal_Rewritten)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 64,000 bytes of one repeated word on each side: the worst case, cut off by
// the work bound and shown with whole-paragraph marks.
void BM_ParaComparal_RepeatedWord(benchmark::State& state) {
  std::string older;
  for (int i = 0; i < (int)state.range(0); i++) older += "a ";
  std::string newer = older;
  newer[older.size() / 2 & ~(size_t)1] = 'b';
  run_paracomparal(state, older, newer);
}
BENCHMARK(BM_ParaComparal_RepeatedWord)->Arg(1000)->Arg(32000)->Unit(benchmark::kMillisecond);

// Reference: what a comparison without word marks costs, the equality check
// of the stripped texts and the whole-paragraph marks of both.
void BM_WholeParagraphReference(benchmark::State& state) {
  std::string older = law_text((int)state.range(0), 1);
  std::string newer = one_word_changed(older);
  std::vector<char> out(XL_PARACOMPARAL_RESULTSIZE);
  for (auto _ : state) {
    std::string a = older, b = newer;
    killbori(&a[0]);
    killbori(&b[0]);
    bool equal = strcmp(a.c_str(), b.c_str()) == 0;
    benchmark::DoNotOptimize(equal);
    xl_paracomparal_delete(older.c_str(), out.data(), (int)out.size());
    xl_paracomparal_insert(newer.c_str(), out.data(), (int)out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(older.size() + newer.size()));
}
BENCHMARK(BM_WholeParagraphReference)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The matching step alone on short texts: indexed (engine) and obvious.
void BM_Match_Indexed(benchmark::State& state) {
  std::string older = law_text((int)state.range(0), 3), newer = law_text((int)state.range(0), 4);
  for (auto _ : state) {
    std::string s = older;
    cmp(&s[0], newer.c_str(), (int)s.size(), (int)newer.size());
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_Match_Indexed)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_Match_Naive(benchmark::State& state) {
  std::string older = law_text((int)state.range(0), 3), newer = law_text((int)state.range(0), 4);
  for (auto _ : state) {
    std::string s = older;
    naive::cmp(&s[0], newer.c_str(), (int)s.size(), (int)newer.size());
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_Match_Naive)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
