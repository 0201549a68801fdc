// Benchmarks of a title list read again after another copy's load, on
// online databases of 100,000 and 200,000 titles (their title files copied
// for the list, as for every online database): reading the list again
// (xl_cimmut_refresh) with every tenth title marked, whole (argument 0) or
// narrowed by one title taken out (1, where every title's name is read
// again); and the check whether the stored files changed
// (xl_cimmut_changed) after a load of the very same titles, which compares
// the list's copies with them, with the resident size of the process
// and of its heap before and after its first run and after the warm runs. The reference of
// both, in the same loop (bench/paired.h): the first reading of the same
// list, its open and close; answers checked: the rows and the marks of the
// list read again, and the open's rows; the check must find no change.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "bench/paired.h"
#include "engine/xl_access.h"
#include "engine/xl_catalog.h"
#include "engine/xl_fnames.h"
#include "engine/xl_open.h"
#include "engine/xl_records.h"
#include "engine/xl_select.h"
#include "engine/xl_state.h"
#include "tests/fixture/fixture_big.h"
#include "tests/support/open_env.h"

namespace {

// Database 16 holds 100,000 titles, database 17 200,000.
const int kSizes[] = {100000, 200000};

struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  std::string why;
  bool ok = false;
  Env() {
    xtfix::Installation in;
    in.databases.push_back(xtopen::laws_db(0));
    for (int k = 0; k < 2; k++) {
      xtfix::Database d = xtfix::big_title_database(16 + k, kSizes[k]);
      d.online = true;
      in.databases.push_back(d);
    }
    inst = std::make_unique<xtopen::Installed>(in);
    int started = inst->ok() ? inst->start() : -1;
    if (started != 0) {
      why = "fixture installation failed: " + inst->error() + " start " + std::to_string(started);
      return;
    }
    ok = true;
  }
};

Env& env() {
  static Env e;
  return e;
}

int which(const benchmark::State& state) { return state.range(0) == kSizes[0] ? 0 : 1; }
int dbase_of(int k) { return xl_dbase_no2dt(16 + k); }

// Resident size of the process in MB.
double rss_mb() {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmRSS: %lf kB", &kb) == 1) break;
  fclose(f);
  return kb / 1024;
}

// Memory the process's heap holds from the system, in MB: what a run
// keeps though it freed it.
double heap_mb() {
  struct mallinfo2 m = mallinfo2();
  return (double)(m.arena + m.hblkhd) / (1024 * 1024);
}

// The reference: the list's first reading, its open and close; true when
// it read every title.
bool first_reading(int k) {
  int slot = xl_cimmut_open(dbase_of(k), 0);
  if (slot < 0) return false;
  bool ok = xl_cimmut_paracount(slot) == kSizes[k];
  xl_cimmut_close(slot);
  return ok;
}

// The marked titles of the list: the bits of its selection file.
long marks_of(int slot) {
  const liststru* l = xl_list_rec(slot);
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s%s", WRITEPATH, l->work[XL_WF_SELE]);
  std::string bits((size_t)NUM_BYTE, '\0');
  if (!xl_bitfile_read(path, (unsigned char*)&bits[0])) return -1;
  return xl_bits_count((unsigned char*)&bits[0]);
}

// An open list of database k with every tenth title marked (and, narrowed,
// title 5 taken out).
int marked_list(int k, bool narrowed) {
  int slot = xl_cimmut_open(dbase_of(k), 0);
  if (slot < 0) return -1;
  if (narrowed) {
    xl_cimmut_paraseleset(slot, 5, 1);
    if (xl_cimmut_delete(slot) != 0) return -1;
  }
  char path[XL_PATHMAX + 1];
  snprintf(path, sizeof path, "%s%s", WRITEPATH, xl_list_rec(slot)->work[XL_WF_SELE]);
  std::string bits((size_t)NUM_BYTE, '\0');
  for (long t = 0; t < kSizes[k]; t += 10) bits[(size_t)(t / 8)] |= (char)(1 << (t % 8));
  if (xl_list_select2(-1) != 0 || !xl_bitfile_write(path, (unsigned char*)&bits[0])) return -1;
  xl_list_rec(slot)->selecount = kSizes[k] / 10;
  return xl_list_select2(slot) == 0 ? slot : -1;
}

void BM_TitleListReadAgain(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const int k = which(state);
  const bool narrowed = state.range(1) != 0;
  int slot = marked_list(k, narrowed);
  if (slot < 0) {
    state.SkipWithError("the marked list could not be made");
    return;
  }
  const long rows = kSizes[k] - (narrowed ? 1 : 0), marks = kSizes[k] / 10;
  Paired pair;
  for (auto _ : state) {
    if (!pair.step(state,
                   [&] {
                     return xl_cimmut_refresh(slot) == 0 && xl_cimmut_paracount(slot) == rows &&
                            marks_of(slot) == marks;
                   },
                   [&] { return first_reading(k); }))
      break;
  }
  xl_cimmut_close(slot);
  pair.report(state);
  state.counters["rows"] = (double)rows;
}
BENCHMARK(BM_TitleListReadAgain)
    ->Args({kSizes[0], 0})
    ->Args({kSizes[1], 0})
    ->Args({kSizes[0], 1})
    ->Args({kSizes[1], 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Another copy's load of the very same titles: the stored files written
// anew (new stamps, the same bytes).
bool same_load(int k) {
  char name[64], ext[32];
  const std::string dir = xl_dbase_cimdir(dbase_of(k));
  xl_dbase_cimmutname(dbase_of(k), 1, name);
  xl_dbase_cimmutext(dbase_of(k), ext);
  for (const std::string& path : {dir + name + ".mn1", dir + name + ext}) {
    struct timespec t[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    if (utimensat(AT_FDCWD, path.c_str(), t, 0) != 0) return false;
  }
  return true;
}

void BM_TitleListChangedCheck(benchmark::State& state) {
  if (!env().ok) {
    state.SkipWithError(env().why.c_str());
    return;
  }
  const int k = which(state);
  int slot = xl_cimmut_open(dbase_of(k), 0);
  if (slot < 0 || !same_load(k)) {
    state.SkipWithError("the list could not be opened");
    return;
  }
  // The first check of the session apart: its time and what it leaves.
  const double before = rss_mb(), heap_before = heap_mb();
  double c0 = (double)clock();
  if (xl_cimmut_changed(slot) != 0) {
    state.SkipWithError("the same titles taken for a change");
    return;
  }
  state.counters["first_cpu_ms"] = ((double)clock() - c0) * 1e3 / CLOCKS_PER_SEC;
  const double after_first = rss_mb(), heap_first = heap_mb();
  Paired pair;
  for (auto _ : state) {
    if (!pair.step(state, [&] { return same_load(k) && xl_cimmut_changed(slot) == 0; },
                   [&] { return first_reading(k); }))
      break;
  }
  xl_cimmut_close(slot);
  pair.report(state);
  state.counters["rss_before_mb"] = before;
  state.counters["rss_first_mb"] = after_first;
  state.counters["rss_warm_mb"] = rss_mb();
  state.counters["heap_before_mb"] = heap_before;
  state.counters["heap_first_mb"] = heap_first;
  state.counters["heap_warm_mb"] = heap_mb();
}
BENCHMARK(BM_TitleListChangedCheck)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
