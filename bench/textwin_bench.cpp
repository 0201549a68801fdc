// Benchmarks of the law-text window on a 3,000-paragraph text: opening a
// window until its first paint, a full repaint, one page step (the Next
// key), and beside them the engine's fetch of the same paragraphs alone
// (the paragraphs the first paint showed, and all of them). Needs an X
// display ($DISPLAY); without one every benchmark is skipped with a message.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/step_times.h"
#include "engine/xl_attrib.h"
#include "engine/xl_open.h"
#include "tests/views/listwin_gui_env.h"
#include "toolkit/options.h"
#include "views/layout.h"
#include "views/textdraw.h"
#include "views/textwin.h"

// Motif and Xlib keep caches they never free; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXpm.so\nleak:libxcb.so\n"
         "leak:libfontconfig.so\nleak:libXft.so\n";
}

namespace {

const int kParas = 3000;

xtfix::Database big_law() {
  xtfix::Database db;
  db.number = 1;
  db.name = "Jogszabályok";
  db.short_name = "JOG";
  db.type = 60;
  xtfix::Document d;
  d.file_name = xtfix::make_file_name(2001, 'T', 1, "TV");
  d.title = "2001. évi I. törvény";
  d.kind = 1;
  for (int k = 0; k < kParas; k++) {
    std::string s = (k % 40 == 0) ? "@A2~" + std::to_string(k / 40 + 1) + ". fejezet"
                                   : "@M3~" + std::to_string(k) +
                                         ". § A bekezdés szövege, benne @G4~kiemelés@G0~ és "
                                         "lábjegyzet@Bmegjegyzés~, hogy a sor törjön és a "
                                         "sorkizárás is dolgozzon a szélesebb ablakban.";
    d.paragraphs.push_back(xtfix::Paragraph{s});
  }
  d.paragraphs.push_back(xtfix::Paragraph{"@N%~"});
  db.documents.push_back(d);
  return db;
}

// The frame, the engine and the open text, once per run.
struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  int slot = -1;
  std::string why;
  bool ok = false;

  Env() {
    const char* d = getenv("DISPLAY");
    if (!d || !*d) {
      why = "no DISPLAY: the law-text window benchmarks need an X server";
      return;
    }
    if (!lwenv::start_gui(&why)) return;
    const long colors[10] = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x00FFFF,
                             0x000000, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0x008000};
    SetGlobalJogszabColor(colors, 100, 1, "helvetica");
    SetGlobalJogszabStyle(1, 1, 1, 0, 1);
    xtfix::Installation in;
    in.databases.push_back(big_law());
    inst = std::make_unique<xtopen::Installed>(in);
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    slot = xl_list_freemt();
    if (slot < 0 || xl_list_open(-1, slot, 1, inst->db().documents[0].title_line.c_str(),
                                 xl_dbase_no2dt(1), 0, 0, 1) < 0) {
      why = "the text did not open";
      return;
    }
    ok = true;
  }
};

Env& env() {
  static Env e;
  return e;
}

// Opens a window and pumps until its first paint; its id or -1.
int open_window() {
  Env& e = env();
  int id = 3000 + e.slot;
  lwenv::owner_log().clear();
  CreateListWindow(id, e.slot, const_cast<char*>("Benchmark"), lwenv::owner, nullptr,
                   LWKIND_JOGSZAB);
  tagListWinData* w = get_child(id);
  if (!w) return -1;
  lwenv::pump_until([&] { return w->active && lwenv::count(1037) > 0 && w->rowhead >= 0; }, 10000);
  XSync(GlobalDisplay, False);
  return w->rowhead >= 0 ? id : -1;
}

void close_window(int id) {
  M_DestroyWindow(id);
  lwenv::pump_until([&] { return get_child(id) == nullptr; }, 5000);
}

// Paragraphs in a window's ring after its first paint.
int painted_paras(tagListWinData* w) {
  tagTextView* v = &jogwin_data(w)->view;
  if (v->rowhead < 0) return 0;
  return v->rows[v->rowtail].para - v->rows[v->rowhead].para + 1;
}

void BM_OpenToFirstPaint(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  for (auto _ : state) {
    int id = open_window();
    if (id < 0) {
      state.SkipWithError("window did not paint");
      return;
    }
    state.PauseTiming();
    close_window(id);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  int id = open_window();
  if (id < 0) {
    state.SkipWithError("window did not paint");
    return;
  }
  tagListWinData* w = get_child(id);
  for (auto _ : state) {
    jogwin_ReDraw(w, 0, 0, 0, 0, 1);
    XSync(GlobalDisplay, False);
  }
  close_window(id);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_NextKeyStep(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  int id = open_window();
  if (id < 0) {
    state.SkipWithError("window did not paint");
    return;
  }
  tagListWinData* w = get_child(id);
  StepTimes steps;
  for (auto _ : state) {
    steps.start();
    if (lap_Fel(w, 0) != 0) {
      state.PauseTiming();
      jogwin_GotoLine(w, 0);
      XSync(GlobalDisplay, False);
      state.ResumeTiming();
      continue;
    }
    XSync(GlobalDisplay, False);
    steps.stop();
  }
  steps.report(state);
  close_window(id);
}
BENCHMARK(BM_NextKeyStep)->Unit(benchmark::kMicrosecond);

// The engine alone: the paragraphs one first paint shows, fetched with
// their attributes as the window fetches them.
void BM_EngineFetchOfFirstPaint(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  int id = open_window();
  if (id < 0) {
    state.SkipWithError("window did not paint");
    return;
  }
  int n = painted_paras(get_child(id));
  close_window(id);
  for (auto _ : state) {
    for (int p = 0; p < n; p++) {
      char* clr = nullptr;
      paraszinstru sz;
      benchmark::DoNotOptimize(xl_text_color(env().slot, 0, p, &clr, &sz));
    }
  }
  state.counters["paragraphs"] = n;
}
BENCHMARK(BM_EngineFetchOfFirstPaint)->Unit(benchmark::kMicrosecond);

void BM_EngineFetchAll(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  for (auto _ : state) {
    for (int p = 0; p < kParas; p++) {
      char* clr = nullptr;
      paraszinstru sz;
      benchmark::DoNotOptimize(xl_text_color(env().slot, 0, p, &clr, &sz));
    }
  }
}
BENCHMARK(BM_EngineFetchAll)->Unit(benchmark::kMillisecond);

}  // namespace
