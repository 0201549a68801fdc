// Benchmarks of opening a 3,000-paragraph law in the engine (the list
// opened with its work files and visible tables, then closed; and the open
// alone), timed per open, in memory and through a file, beside the floor in
// the same binary (bench/open_floor.h): reading the text's store record and
// its text stream, inflating it, deciphering the text and splitting it into
// lines with memchr, all in memory. Two laws (Range(0)): 0 the long
// law of the fixture, 1 the law the text-window benchmark opens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/open_floor.h"
#include "tests/support/open_env.h"

namespace {

struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  std::string why;
  bool ok = false;
  Env() {
    xtfix::Installation in;
    in.databases.push_back(openfloor::long_law(1));
    in.databases.push_back(openfloor::window_law(2));
    inst = std::make_unique<xtopen::Installed>(in);
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    ok = true;
  }
};

// The law of Range(0), or null (the case skipped) without the installation.
const xtfix::ExpectedDatabase* law(benchmark::State& state) {
  static Env e;
  if (!e.ok) {
    state.SkipWithError(e.why.c_str());
    return nullptr;
  }
  return &e.inst->db((std::size_t)state.range(0));
}

// Range(1): the memory bound (0: every text goes through a file first, and
// the text file and the passes' work files are files).
void BM_EngineOpenText(benchmark::State& state) {
  if (const xtfix::ExpectedDatabase* db = law(state))
    openfloor::engine_open(state, *db, state.range(1), true);
}
void BM_EngineOpenOnly(benchmark::State& state) {
  if (const xtfix::ExpectedDatabase* db = law(state))
    openfloor::engine_open(state, *db, state.range(1), false);
}
BENCHMARK(BM_EngineOpenText)
    ->ArgsProduct({{0, 1}, {XL_TEXT_MEMBOUND, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOpenOnly)
    ->ArgsProduct({{0, 1}, {XL_TEXT_MEMBOUND, 0}})
    ->Unit(benchmark::kMillisecond);

// The floor: what any reader of the store must do to have the lines.
void BM_OpenFloor(benchmark::State& state) {
  if (const xtfix::ExpectedDatabase* db = law(state)) openfloor::floor(state, *db);
}
BENCHMARK(BM_OpenFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
