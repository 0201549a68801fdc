// Benchmarks of the title index of 100,000 titles: opening it (the working
// files made, the titles counted) and closing it, and narrowing the open
// index by a year range (every title's record read and tested, the
// visibility file rewritten), beside the floor of one memmem scan of the
// title file for a word that is not in it (the least any look at every title
// costs).
#include <benchmark/benchmark.h>

#include <string.h>

#include <memory>
#include <string>

#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "search/xl_topic.h"
#include "tests/fixture/fixture_big.h"
#include "tests/support/files.h"
#include "tests/support/open_env.h"

namespace {

const int kTitles = 100000;

struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  std::string titles;  // the title file's bytes
  std::string why;
  bool ok = false;
  Env() {
    xtfix::Installation in;
    in.databases.push_back(xtfix::big_title_database(1, kTitles));
    inst = std::make_unique<xtopen::Installed>(in);
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    titles = xttest::file_text(inst->db().title_file);
    ok = !titles.empty();
    if (!ok) why = "no title file";
  }
};

Env& env() {
  static Env e;
  return e;
}

void BM_TitleIndexOpenClose(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  for (auto _ : state) {
    int slot = xl_cimmut_open(xl_dbase_no2dt(1), 0);
    if (slot < 0) {
      state.SkipWithError("the title index did not open");
      return;
    }
    xl_cimmut_close(slot);
  }
}
BENCHMARK(BM_TitleIndexOpenClose)->Unit(benchmark::kMillisecond);

void BM_TitleIndexNarrowByYears(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  int slot = xl_cimmut_open(xl_dbase_no2dt(1), 0);
  if (slot < 0) {
    state.SkipWithError("the title index did not open");
    return;
  }
  std::unique_ptr<beallitstru> topic(new beallitstru);
  long kept = 0;
  for (auto _ : state) {
    xl_topic_torol(topic.get());
    topic->evszam = 1;
    topic->evtol[0] = 0;
    topic->evig[0] = 9999;
    if (xl_cimmut_topic(slot, topic.get(), -1, 0, 0, 0, nullptr) != 0) {
      state.SkipWithError("the narrowing failed");
      break;
    }
    kept = xl_list_rec(slot)->visiblecount;
  }
  xl_cimmut_close(slot);
  state.counters["kept"] = (double)kept;
}
BENCHMARK(BM_TitleIndexNarrowByYears)->Unit(benchmark::kMillisecond);

void BM_MemmemScanFloor(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const std::string& t = env().titles;
  for (auto _ : state) {
    const void* hit = memmem(t.data(), t.size(), "nincsilyenszo", 13);
    benchmark::DoNotOptimize(hit);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.size());
}
BENCHMARK(BM_MemmemScanFloor)->Unit(benchmark::kMillisecond);

}  // namespace
