// Benchmarks of title indexes of 10,000 and 100,000 titles: opening one (the
// working files made, the titles counted) and closing it; narrowing the
// open index by a year range (every title's record read and tested, the
// visibility file rewritten); and narrowing it by a word of the titles
// (through the database's main-title word index, as the fixture writer's
// sample indexes give it). The narrowings run in one loop with their floor: one memmem
// scan of the title file that counts the lines holding the word, the least
// any look at every title line costs; both must find the same titles.
#include <benchmark/benchmark.h>

#include <string.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/paired.h"
#include "engine/xl_catalog.h"
#include "engine/xl_codepage.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_topic.h"
#include "tests/fixture/fixture_big.h"
#include "tests/fixture/fixture_sample_index.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

// Database 1 holds 100,000 titles, database 2 10,000.
const int kSizes[] = {100000, 10000};
// In every fifth title (see big_title).
const wchar_t kWord[] = L"adóról";

struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  std::string titles[2];  // the title files' bytes
  std::string word;       // kWord as the title file writes it
  std::string why;
  bool ok = false;
  Env() {
    xtfix::Installation in;
    for (int k = 0; k < 2; k++) in.databases.push_back(xtfix::big_title_database(k + 1, kSizes[k]));
    inst = std::make_unique<xtopen::Installed>(in);
    if (inst->ok() && !xtfix::write_sample_indexes(inst->written(), &why)) return;
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    // The files as a user has them, written long before: the word index
    // checks the start table of a file written in the last seconds again
    // on every query, which only a fixture just made would pay.
    std::error_code ec;
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& e : std::filesystem::recursive_directory_iterator(inst->dir().path(), ec))
      if (e.is_regular_file(ec)) std::filesystem::last_write_time(e.path(), long_ago, ec);
    for (int k = 0; k < 2; k++) {
      titles[k] = xttest::file_text(inst->db(k).title_file);
      if (titles[k].empty()) {
        why = "no title file";
        return;
      }
    }
    int wide[32] = {0};
    for (int i = 0; kWord[i]; i++) wide[i] = (int)kWord[i];
    char text[64];
    xl_convert_unicode2ansi(wide, text, 0);
    xl_convert_ansi2cwi(text);
    word = text;
    ok = true;
  }
};

Env& env() {
  static Env e;
  return e;
}

int which(const benchmark::State& state) { return state.range(0) == kSizes[0] ? 0 : 1; }

void BM_TitleIndexOpenClose(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  for (auto _ : state) {
    int slot = xl_cimmut_open(xl_dbase_no2dt(1 + which(state)), 0);
    if (slot < 0) {
      state.SkipWithError("the title index did not open");
      return;
    }
    xl_cimmut_close(slot);
  }
}
BENCHMARK(BM_TitleIndexOpenClose)->Arg(kSizes[1])->Arg(kSizes[0])->Unit(benchmark::kMillisecond);

// The floor: occurrences of the word in the title file, which holds it at
// most once a line, so that they count the lines holding it.
long memmem_lines(const std::string& t, const std::string& w) {
  const char* p = t.data();
  const char* end = p + t.size();
  long lines = 0;
  while (const char* hit = (const char*)memmem(p, (size_t)(end - p), w.data(), w.size())) {
    lines++;
    p = hit + w.size();
  }
  return lines;
}

// Narrows the open index `slot` by the topic `fill` writes; the number of
// titles kept, -1 when the narrowing fails (it gives the hits of its last
// search, 0 without one).
template <class Fill>
long narrow(int slot, beallitstru* topic, Fill fill) {
  xl_topic_torol(topic);
  fill(topic);
  if (xl_cimmut_topic(slot, topic, -1, 0, 0, 0, nullptr) < 0) return -1;
  return xl_list_rec(slot)->visiblecount;
}

template <class Fill>
void narrow_bench(benchmark::State& state, Fill fill, long want) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const int k = which(state);
  int slot = xl_cimmut_open(xl_dbase_no2dt(1 + k), 0);
  if (slot < 0) {
    state.SkipWithError("the title index did not open");
    return;
  }
  std::unique_ptr<beallitstru> topic(new beallitstru);
  const std::string& t = env().titles[k];
  const std::string& w = env().word;
  const long lines = memmem_lines(t, w);
  if (want < 0) want = lines;
  Paired pair;
  for (auto _ : state) {
    if (!pair.step(state, [&] { return narrow(slot, topic.get(), fill) == want; },
                   [&] { return memmem_lines(t, w) == lines; }))
      break;
  }
  xl_cimmut_close(slot);
  pair.report(state);
  state.counters["kept"] = (double)want;
}

// Every title kept; the floor scans for the word all the same.
void BM_TitleIndexNarrowByYears(benchmark::State& state) {
  narrow_bench(
      state,
      [](beallitstru* t) {
        t->evszam = 1;
        t->evtol[0] = 0;
        t->evig[0] = 9999;
      },
      state.range(0));
}
BENCHMARK(BM_TitleIndexNarrowByYears)->Arg(kSizes[1])->Arg(kSizes[0])->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TitleIndexNarrowByWord(benchmark::State& state) {
  narrow_bench(
      state,
      [](beallitstru* t) {
        t->focimszam = 1;
        memcpy(t->focim[0], kWord, sizeof kWord);
        t->focimmode[0] = 3;
      },
      -1);
}
BENCHMARK(BM_TitleIndexNarrowByWord)->Arg(kSizes[1])->Arg(kSizes[0])->UseManualTime()->Unit(benchmark::kMillisecond);

// The bare scan: one memmem over the title file for a word it does not
// hold, which finds nothing and so gives no answer to check.
void BM_MemmemScanFloor(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const std::string& t = env().titles[which(state)];
  for (auto _ : state) {
    const void* hit = memmem(t.data(), t.size(), "nincsilyenszo", 13);
    benchmark::DoNotOptimize(hit);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.size());
}
BENCHMARK(BM_MemmemScanFloor)->Arg(kSizes[1])->Arg(kSizes[0])->Unit(benchmark::kMillisecond);

}  // namespace
