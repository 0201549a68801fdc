// Benchmarks of opening the 3,000-paragraph law in the engine (the list
// opened with its work files and visible tables, then closed; and the open
// alone), timed per open, in memory and through a file, beside the floor in the same binary: reading the text's store record
// and its six streams, inflating them, deciphering the text and splitting it
// into lines with memchr, all in memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/open_floor.h"

#include "engine/xl_catalog.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_long.h"
#include "tests/support/open_env.h"

namespace {

const int kParas = 3000;

struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  std::string why;
  bool ok = false;
  Env() {
    xtfix::Installation in;
    in.databases.push_back(xtfix::long_database(1, kParas));
    inst = std::make_unique<xtopen::Installed>(in);
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    ok = true;
  }
};

Env& env() {
  static Env e;
  return e;
}

// One open of the text in a free slot, and its close; the close is timed
// only with `close_timed`. Range(0): the memory bound (0: every text goes
// through a file first, the road of texts above the bound).
void open_close(benchmark::State& state, bool close_timed) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const std::string& line = env().inst->db().documents[0].title_line;
  long old = xl_text_setmembound(state.range(0));
  for (auto _ : state) {
    int slot = xl_list_freemt();
    if (slot < 0 || xl_list_open(-1, slot, 1, line.c_str(), xl_dbase_no2dt(1), 0, 0, 1) < 0) {
      state.SkipWithError("the text did not open");
      break;
    }
    if (!close_timed) state.PauseTiming();
    xl_text_close(slot);
    if (!close_timed) state.ResumeTiming();
  }
  xl_text_setmembound(old);
}

void BM_EngineOpenText(benchmark::State& state) { open_close(state, true); }
void BM_EngineOpenOnly(benchmark::State& state) { open_close(state, false); }
BENCHMARK(BM_EngineOpenText)->Arg(XL_TEXT_MEMBOUND)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOpenOnly)->Arg(XL_TEXT_MEMBOUND)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor: what any reader of the store must do to have the lines.
void BM_OpenFloor(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const xtfix::ExpectedDatabase& db = env().inst->db();
  long lines = 0;
  for (auto _ : state) {
    lines = openfloor::open_text(db.pointer_file, db.data_file, db.documents[0].store_index);
    if (lines < 0) {
      state.SkipWithError("the store record did not read");
      return;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = (double)lines;
}
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);

}  // namespace
