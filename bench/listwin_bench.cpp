// Benchmark of the title-index window over a 100,000-title index written by
// the fixture writer, under X: the time from creating the window to its
// first painted page, and one Down-key step that scrolls the page by a row.
// Beside them in the same binary, the engine's plain fetch of the same rows
// (the title texts of one page, of one new row): the engine's share of the
// step, not its floor. The window's steps end with their paint done by the
// server, the fetch draws nothing, and no paint floor is measured here, so
// their quotient is no ratio to a floor. Without a display ($DISPLAY empty)
// the window benchmarks skip with a message.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/step_times.h"
#include "tests/fixture/fixture_big.h"
#include "tests/views/listwin_gui_env.h"
#include "engine/xl_access.h"

// Motif and Xlib keep caches they never free; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXpm.so\nleak:libxcb.so\n";
}

namespace {

const int kTitles = 100000;

struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  int slot = -1;
  std::string error;
};

// The installation and its title index, written and opened once.
Env& env() {
  static Env e;
  if (!e.inst && e.error.empty()) {
    xtfix::Installation in;
    in.databases.push_back(xtfix::big_title_database(1, kTitles));
    e.inst = std::make_unique<xtopen::Installed>(in);
    if (!e.inst->ok()) {
      e.error = "fixture: " + e.inst->error();
    } else if (e.inst->start() != 0) {
      e.error = "engine start failed";
    } else {
      e.slot = xl_cimmut_open(lwenv::first_dbase(), 0);
      if (e.slot < 0) e.error = "title index did not open";
    }
  }
  return e;
}

bool ready(benchmark::State& state, bool gui) {
  Env& e = env();
  if (!e.error.empty()) {
    state.SkipWithError(e.error.c_str());
    return false;
  }
  std::string why;
  if (gui && !lwenv::start_gui(&why)) {
    state.SkipWithError(("skipped: " + why + " (set DISPLAY to an X server, e.g. Xvfb)").c_str());
    return false;
  }
  if (gui) lwenv::focus_frame(true);
  return true;
}

// Rows of one page: what the window showed in the first-paint benchmark,
// else 40.
int& page_rows() {
  static int rows = 40;
  return rows;
}

void BM_WindowFirstPaint(benchmark::State& state) {
  if (!ready(state, true)) return;
  int slot = env().slot;
  for (auto _ : state) {
    int id = lwenv::open_title_window(slot, "bench");
    if (id < 0) {
      state.SkipWithError("the window did not come up");
      break;
    }
    XSync(GlobalDisplay, False);
    state.PauseTiming();
    page_rows() = get_child(id)->visible;
    lwenv::close_all();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EngineFetchFirstPage(benchmark::State& state) {
  if (!ready(state, false)) return;
  int slot = env().slot;
  for (auto _ : state) {
    for (int k = 0; k < page_rows(); k++) {
      char* title = nullptr;
      char* extra = nullptr;
      int style = 0, dated = 0;
      benchmark::DoNotOptimize(xl_cimmut_text(slot, k, &title, &extra, &style, &dated));
      benchmark::DoNotOptimize(xl_cimmut_iseuchng(slot, k));
      benchmark::DoNotOptimize(xl_cimmut_iskzlcd(slot, k));
      benchmark::DoNotOptimize(xl_cimmut_parasele(slot, k));
    }
  }
}
BENCHMARK(BM_EngineFetchFirstPage)->Unit(benchmark::kMicrosecond);

void BM_WindowDownKeyScrollStep(benchmark::State& state) {
  if (!ready(state, true)) return;
  int id = lwenv::open_title_window(env().slot, "bench");
  tagListWinData* w = id < 0 ? nullptr : get_child(id);
  if (!w) {
    state.SkipWithError("the window did not come up");
    return;
  }
  M_gotoline(id, w->visible - 1);
  StepTimes steps;
  for (auto _ : state) {
    if (w->current >= w->count - 1) {
      state.PauseTiming();
      M_gotoline(id, 0);
      M_gotoline(id, w->visible - 1);
      state.ResumeTiming();
    }
    steps.start();
    listwin_DownKey(w, 0);
    XSync(GlobalDisplay, False);
    steps.stop();
  }
  steps.report(state);
  state.counters["first"] = w->first;
  lwenv::close_all();
}
BENCHMARK(BM_WindowDownKeyScrollStep)->Unit(benchmark::kMicrosecond);

void BM_EngineFetchOneRow(benchmark::State& state) {
  if (!ready(state, false)) return;
  int slot = env().slot;
  int k = page_rows();
  for (auto _ : state) {
    char* title = nullptr;
    char* extra = nullptr;
    int style = 0, dated = 0;
    benchmark::DoNotOptimize(xl_cimmut_text(slot, k, &title, &extra, &style, &dated));
    benchmark::DoNotOptimize(xl_cimmut_iseuchng(slot, k));
    benchmark::DoNotOptimize(xl_cimmut_iskzlcd(slot, k));
    benchmark::DoNotOptimize(xl_cimmut_parasele(slot, k));
    if (++k >= kTitles) k = 0;
  }
}
BENCHMARK(BM_EngineFetchOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace
