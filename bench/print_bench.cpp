// Speed of the printer's encoder: a long paragraph with fields into a text
// array (both the direct and the indexed form), a table row, and a picture
// into hexadecimal image data. Relies on views/pstext.h and the fixture's
// BMP writer. These have no reference: absolute figures only, no floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tests/fixture/fixture.h"
#include "views/pstext.h"

namespace {

std::string paragraph(int words) {
  std::string s = "@M3~";
  for (int i = 0; i < words; i++) {
    s += i % 17 == 5 ? "@G4~f\xe9lk\xf6v\xe9r@G0~ " : "sz\xf6veg(" + std::to_string(i) + ") ";
    if (i % 40 == 39) s += "@Bl\xe1" "bjegyzet~ ";
  }
  return s;
}

void BM_TextArray(benchmark::State& state) {
  std::string text = paragraph((int)state.range(0));
  PsTextState st;
  st.fontpercent = 100;
  st.footnotes = 1;
  std::string out;
  for (auto _ : state) {
    ps_reset_state(&st);
    out.clear();
    put_PSarray(&out, text.c_str(), PS_PARA_STRMAX, &st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_TextArray)->Arg(50)->Arg(2000);

void BM_TableRow(benchmark::State& state) {
  std::string row = "@u0,40,10~@M1~";
  for (int i = 0; i < 30; i++) row += "@v300,0,3333~cella " + std::to_string(i);
  tagScanResults sr;
  PSscan_para(&sr, row.c_str());
  PsTextState st;
  std::string out;
  for (auto _ : state) {
    ps_reset_state(&st);
    out.clear();
    print_table_ps(&out, row.c_str(), sr, &st);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TableRow);

void BM_Picture(benchmark::State& state) {
  char path[] = "/tmp/xtprintbenchXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  std::string bmp = xtfix::make_bmp(400, 300, 1);
  FILE* f = fdopen(fd, "wb");
  fwrite(bmp.data(), 1, bmp.size(), f);
  fclose(f);
  std::string out;
  for (auto _ : state) {
    out.clear();
    long w = 0, h = 0;
    ps_bmp_pixels(path, &out, &w, &h);
    benchmark::DoNotOptimize(out.data());
  }
  std::remove(path);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bmp.size());
}
BENCHMARK(BM_Picture);

}  // namespace
