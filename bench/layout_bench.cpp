// Benchmark of the text windows' layout: the paragraphs of a 3,000-paragraph
// law, fetched from the engine in display markup and laid out into rows,
// against the engine's fetch of the same paragraphs alone (the engine's
// share of the step, not a floor of the layout: no floor of laying text out
// is measured here), and the layout of texts fetched before. Each layout
// runs with the real faces the window measures with (Xft, argument 1; needs
// an X display, else it is skipped) and with the fixed-width stand-in the
// tests use (argument 0), which measures nothing of a face and only shows
// the layout's own share. Relies on the fixture writer, the engine and
// views/layout.h.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xl_markup.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_long.h"
#include "tests/support/textenv.h"
#include "common/messages.h"
#include "views/layout.h"
#include "views/metrics.h"
#include "views/metrics_xft.h"

// Xlib and the font libraries keep caches they never free (the real faces'
// display stays open); they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11.so\nleak:libxcb.so\nleak:libfontconfig.so\nleak:libXft.so\n"
         "leak:libfreetype.so\n";
}

namespace {

constexpr int kParagraphs = 3000;

// One fixture installation and opened text for all benchmarks.
struct LongText {
  LongText() : env(xtenv::one_db(xtfix::long_database(1, kParagraphs))) {
    if (env.ok) slot = env.open(0, 0);
    if (slot >= 0) count = xl_list_rec(slot)->paracount;
  }
  xtenv::TextEnv env;
  int slot = -1;
  long count = 0;
};

LongText& text() {
  static LongText t;
  return t;
}

// The real faces' metrics on the display in $DISPLAY, opened once; null
// without a display or Xft.
TextMetrics* real_faces() {
  static TextMetrics* m = [] {
    Display* d = getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    return d ? static_cast<TextMetrics*>(XftMetrics::of(d)) : nullptr;
  }();
  return m;
}

// A law-text window 600 pixels wide whose host answers every question with
// "no" (no icons, no changes, placeholder pictures), measuring with the
// real faces (real) or the fixed-width stand-in.
struct TextWindow {
  FixedMetrics metrics;
  TextHost host;
  tagTextView v;
  std::vector<tagSorKezdet> ring;
  explicit TextWindow(bool real) : ring(TEXT_RINGSIZE) {
    std::memset(&v, 0, sizeof v);
    v.paraicons = 1;
    v.width = 600;
    v.height = 800;
    v.zoom = 100;
    std::strcpy(v.fontname, "times");
    v.showpictures = v.showmodified = v.showkeywords = v.showflags = 1;
    v.screenpx = 1024;
    v.screenmm = 270;
    v.stripwidth = 16;
    v.markheight = 16;
    v.srcdir = "/nonexistent/";
    v.rows = ring.data();
    v.metrics = real ? real_faces() : &metrics;
    v.host = &host;
  }
  // Lays out one paragraph into an emptied ring; the rows laid out.
  int layout(long para, const char* t) {
    LWIN = &v;
    v.text = t;
    v.attrs = nullptr;
    v.rowhead = 0;
    v.rowtail = TEXT_RINGSIZE - 1;
    v.ringstate = 0;
    init_scanres(&scanres);
    scan_para(&scanres, const_cast<char*>(t));
    int rows = 1;
    switch (scanres.kind) {
      case PARA_TEXT: process_text(para, 0, 0, v.height, 1, 1, 0, &rows); break;
      case PARA_PICT: process_pict(para, 0, 0, 1, 0); break;
      case PARA_ZARO: process_zaro(para, 0, 0, 1, 0); break;
      default: process_table(scanres.kind, para, 0, 0, 1, 0); break;
    }
    return rows;
  }
};

void BM_EngineFetch(benchmark::State& state) {
  LongText& t = text();
  if (t.slot < 0) {
    state.SkipWithError("fixture text not opened");
    return;
  }
  std::string buf;
  for (auto _ : state) {
    size_t bytes = 0;
    for (long p = 0; p < t.count; p++) {
      char* s = xl_text_para(t.slot, p);
      buf.assign(s ? s : "");
      bytes += buf.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * t.count);
  state.counters["paragraphs"] = static_cast<double>(t.count);
}
BENCHMARK(BM_EngineFetch)->Unit(benchmark::kMillisecond);

void BM_FetchAndLayout(benchmark::State& state) {
  LongText& t = text();
  if (t.slot < 0) {
    state.SkipWithError("fixture text not opened");
    return;
  }
  const bool real = state.range(0) != 0;
  if (real && !real_faces()) {
    state.SkipWithError("the real faces need an X display with Xft ($DISPLAY)");
    return;
  }
  state.SetLabel(real ? "real faces" : "fixed-width stand-in");
  TextWindow w(real);
  std::string buf;
  for (auto _ : state) {
    long rows = 0;
    for (long p = 0; p < t.count; p++) {
      char* s = xl_text_para(t.slot, p);
      buf.assign(s ? s : "");
      rows += w.layout(p, buf.c_str());
    }
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * t.count);
  state.counters["paragraphs"] = static_cast<double>(t.count);
}
BENCHMARK(BM_FetchAndLayout)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LayoutOnly(benchmark::State& state) {
  LongText& t = text();
  if (t.slot < 0) {
    state.SkipWithError("fixture text not opened");
    return;
  }
  std::vector<std::string> texts;
  for (long p = 0; p < t.count; p++) {
    char* s = xl_text_para(t.slot, p);
    texts.push_back(s ? s : "");
  }
  const bool real = state.range(0) != 0;
  if (real && !real_faces()) {
    state.SkipWithError("the real faces need an X display with Xft ($DISPLAY)");
    return;
  }
  state.SetLabel(real ? "real faces" : "fixed-width stand-in");
  TextWindow w(real);
  for (auto _ : state) {
    long rows = 0;
    for (long p = 0; p < t.count; p++) rows += w.layout(p, texts[p].c_str());
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * t.count);
}
BENCHMARK(BM_LayoutOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
