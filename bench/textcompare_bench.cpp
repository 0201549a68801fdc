// Benchmarks of the comparison text of two time states of one law: 300,
// 3,000 and 30,000 paragraphs with no, every second, or every paragraph new
// in the newer state (the rest changed by one word), written by
// xl_text_compare into its file as the comparison command does. In the same
// loop, as the reference, the fetch of the same paragraphs of both states
// alone.
// The growth series (every second paragraph new, 30,000 to 300,000
// paragraphs) shows whether the comparison stays linear in the paragraphs,
// in time and in memory: the peak of the heap memory the comparison holds
// beyond what was allocated before it is reported beside each, counted by
// this program's own malloc, which forwards to the C library's, with the
// CPU time per paragraph and the page faults of a comparison.
// Then the word matching inside one paragraph of 300, 3,000 and 30,000 words
// with ten words changed, both directions as the comparison makes them, with
// the search through every pair of equal words (tests/support/
// compare_pairs.h) as the reference.
#include <benchmark/benchmark.h>

#include <errno.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/xl_access.h"
#include "engine/xl_compare.h"
#include "engine/xl_markup.h"
#include "engine/xl_open.h"
#include "engine/xl_state.h"
#include "engine/xl_textcompare.h"
#include "engine/xl_timestate.h"
#include "search/xl_lists.h"
#include "tests/support/compare_pairs.h"
#include "tests/support/open_env.h"

// The heap in use and its peak, in bytes, through every allocation of the
// program (operator new goes through malloc).
namespace heap {
size_t in_use = 0, peak = 0;
inline void* took(void* p) {
  if (p) {
    in_use += malloc_usable_size(p);
    if (in_use > peak) peak = in_use;
  }
  return p;
}
inline void giving(void* p) {
  if (p) in_use -= malloc_usable_size(p);
}
}  // namespace heap

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
void* malloc(size_t n) { return heap::took(__libc_malloc(n)); }
void* calloc(size_t n, size_t m) { return heap::took(__libc_calloc(n, m)); }
void free(void* p) {
  heap::giving(p);
  __libc_free(p);
}
void* memalign(size_t a, size_t n) { return heap::took(__libc_memalign(a, n)); }
void* aligned_alloc(size_t a, size_t n) { return heap::took(__libc_memalign(a, n)); }
int posix_memalign(void** p, size_t a, size_t n) {
  void* q = heap::took(__libc_memalign(a, n));
  if (!q) return ENOMEM;
  *p = q;
  return 0;
}
void* realloc(void* p, size_t n) {
  const size_t before = p ? malloc_usable_size(p) : 0;
  void* q = __libc_realloc(p, n);
  if (q || n == 0) heap::in_use -= before;
  return q ? heap::took(q) : q;
}
}

namespace {

std::string words(int k) {
  return std::to_string(k) + ". § A bekezdés szövege, amely a törvény hatálya alá tartozó "
                             "személyek kötelezettségeit és jogait állapítja meg, a szerv";
}

std::string chain(int k) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "@1%x~", k + 1);
  return buf;
}

// A law of `paras` paragraphs in its newer state; every paragraph whose
// number modulo 100 is below `new_pct` is new there, every other one exists
// in both states with one word changed.
xtfix::Database law(int paras, int new_pct) {
  const std::uint16_t d0 = xtfix::day(2005, 1, 1), d1 = xtfix::day(2008, 1, 1);
  xtfix::Database db = xtfix::one_law({});
  xtfix::Document& d = db.documents[0];
  // Repealed in the newer state, so that there are two states even when
  // every other paragraph is new.
  d.paragraphs.push_back({"@1fffffff~Hatályon kívül helyezett bekezdés.", d0, d1});
  for (int k = 0; k < paras; k++) {
    if (k % 100 < new_pct) {
      d.paragraphs.push_back({chain(k) + words(k) + " új", d1, xtfix::kDayNoEnd});
    } else {
      d.paragraphs.push_back({chain(k) + words(k) + " régi", d0, d1});
      d.paragraphs.push_back({chain(k) + words(k) + " mai", d1, xtfix::kDayNoEnd});
    }
  }
  return db;
}

// The roads of a text: through files (a memory bound of 0: every work file
// on disk), as the engine goes (its memory bound for texts and work files:
// files past 16 MiB), and in memory whatever its size (a bound of 1 GiB).
enum Road { kFiles = 0, kEngine = 1, kMemory = 2 };

// One installation per (paragraphs, share, road) with both states open.
struct Env {
  std::unique_ptr<xtopen::Installed> inst;
  int newer = -1, older = -1;
  std::string why;
  bool ok = false;
  long old_bound = -1;

  Env(int paras, int new_pct, int road) {
    if (road == kFiles) old_bound = xl_text_setmembound(0);
    if (road == kMemory) old_bound = xl_text_setmembound(1L << 30);
    xtfix::Installation in;
    in.databases.push_back(law(paras, new_pct));
    inst = std::make_unique<xtopen::Installed>(in);
    if (!inst->ok() || inst->start() != 0) {
      why = "fixture installation failed: " + inst->error();
      return;
    }
    newer = xl_list_freemt();
    if (newer < 0 || xl_list_open(-1, newer, 1, inst->db().documents[0].title_line.c_str(),
                                  xl_dbase_no2dt(1), 0, 0, 1) < 0) {
      why = "the text did not open";
      return;
    }
    older = xl_text_openreference(newer, inst->db().documents[0].file_name.c_str());
    if (older < 0) {
      why = "the older state did not open";
      return;
    }
    idostru t;
    if (xl_time_open(older) < 2 || xl_time_data(0, &t) != 0) {
      xl_time_close();
      why = "the text has no two states";
      return;
    }
    xl_time_close();
    if (xl_text_setdate(older, t.from, t.to, 0) != 0 || xl_text_reopen(older) != 0) {
      why = "the older state did not open";
      return;
    }
    ok = true;
  }
  ~Env() {
    if (older >= 0) xl_text_close(older);
    if (newer >= 0) xl_text_close(newer);
    if (old_bound >= 0) xl_text_setmembound(old_bound);
  }
};

Env& env(int paras, int new_pct, int road) {
  static std::tuple<int, int, int> key{-1, -1, -1};
  static std::unique_ptr<Env> e;
  if (!e || key != std::make_tuple(paras, new_pct, road)) {
    e.reset();  // one engine at a time
    e = std::make_unique<Env>(paras, new_pct, road);
    key = {paras, new_pct, road};
  }
  return *e;
}

// Wall and CPU milliseconds of one call and the page faults it took.
struct Took {
  double ms = 0, cpu_ms = 0, faults = 0;
};

long minor_faults() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

double cpu_now_ms() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

template <typename F>
Took timed(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = cpu_now_ms();
  const long f0 = minor_faults();
  f();
  Took t;
  t.cpu_ms = cpu_now_ms() - c0;
  t.faults = (double)(minor_faults() - f0);
  t.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return t;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The reference: the markup of every paragraph of both states that is not
// an include, fetched as the comparison fetches them. The paragraphs of the
// newer state so read.
long fetch_both_states(const Env& e) {
  size_t n = 0;
  long newer_paras = 0;
  for (int slot : {e.older, e.newer}) {
    long count = xl_text_paracount(slot);
    for (long p = 0; p < count; p++) {
      if (xl_text_paraisinclude(slot, p) > 0) continue;
      const char* m = xl_text_para(slot, p);
      n += m ? std::char_traits<char>::length(m) : 0;
      if (slot == e.newer) newer_paras++;
    }
  }
  benchmark::DoNotOptimize(n);
  return newer_paras;
}

// Lines of the comparison file (each ends with CR LF).
long lines_of(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return -1;
  long n = 0;
  for (int c; (c = std::fgetc(f)) != EOF;) n += c == '\n';
  std::fclose(f);
  return n;
}

// The comparison of the whole newer state and, in the same loop before it,
// the reference. The benchmark's time is the comparison's; the counters give
// the first comparison after the states were opened apart from the later
// ones, the reference, their ratio and the heap peak. Every comparison's
// file must hold a line for every paragraph the reference read in the
// newer state, the leading empty line and the closing mark.
void BM_TextCompare(benchmark::State& state) {
  Env& e = env((int)state.range(0), (int)state.range(1), (int)state.range(2));
  if (!e.ok) {
    state.SkipWithError(e.why.c_str());
    return;
  }
  long count = xl_text_paracount(e.newer);
  size_t added = 0;
  std::vector<double> warm, warm_cpu, warm_faults, ref, ref_cpu;
  Took first;
  bool is_first = true;
  for (auto _ : state) {
    long newer_paras = 0;
    const Took r = timed([&] { newer_paras = fetch_both_states(e); });
    ref.push_back(r.ms);
    ref_cpu.push_back(r.cpu_ms);
    const size_t before = heap::in_use;
    heap::peak = before;
    char file[4096] = "";
    int rc = 0;
    const Took c = timed([&] { rc = xl_text_compare(e.older, e.newer, file, 0, count, 1, 0); });
    state.SetIterationTime(c.ms / 1e3);
    added = std::max(added, heap::peak - before);
    if (is_first) {
      first = c;
      is_first = false;
    } else {
      warm.push_back(c.ms);
      warm_cpu.push_back(c.cpu_ms);
      warm_faults.push_back(c.faults);
    }
    const long lines = lines_of(file);
    std::remove(file);
    if (rc != 0) {
      state.SkipWithError("the comparison failed");
      return;
    }
    if (lines != newer_paras + 2) {
      state.SkipWithError("the comparison's lines differ from the paragraphs read");
      return;
    }
  }
  state.counters["paras"] = (double)count;
  state.counters["heap_peak_MB"] = (double)added / (1024.0 * 1024.0);
  state.counters["first_ms"] = first.ms;
  state.counters["first_cpu_ms"] = first.cpu_ms;
  state.counters["warm_ms"] = median(warm);
  state.counters["warm_cpu_ms"] = median(warm_cpu);
  state.counters["warm_faults"] = median(warm_faults);
  if (count > 0) state.counters["cpu_us_per_para"] = median(warm_cpu) * 1e3 / (double)count;
  state.counters["ref_ms"] = median(ref);
  state.counters["ref_cpu_ms"] = median(ref_cpu);
  if (median(ref_cpu) > 0) state.counters["cpu_ratio"] = median(warm_cpu) / median(ref_cpu);
}
// Arguments: paragraphs, the share new (percent), the road (Road).
BENCHMARK(BM_TextCompare)
    ->ArgsProduct({{300, 3000}, {0, 50, 100}, {kEngine}})
    ->Args({30000, 50, kEngine})
    ->Args({30000, 50, kFiles})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The growth series: 30,000 (above) to 300,000 paragraphs, every second
// new. The texts of 100,000 paragraphs and more are past the memory bound;
// 300,000 also in memory, which tells the road's cost from the size's.
BENCHMARK(BM_TextCompare)
    ->Args({100000, 50, kEngine})
    ->Args({300000, 50, kEngine})
    ->Args({300000, 50, kMemory})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A paragraph of law-like words (frequent short ones and a tail of rarer
// ones, commas and stops) and its newer form with ten words changed at even
// distances.
std::pair<std::string, std::string> paragraph_pair(int words) {
  static const char* const kCommon[] = {"a", "az", "és", "vagy", "nem", "ha", "is", "egy"};
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, 99), tail(0, 2999), common(0, 7);
  std::string older;
  for (int i = 0; i < words; i++) {
    older += pick(rng) < 30 ? std::string(kCommon[common(rng)]) : "szo" + std::to_string(tail(rng));
    int p = pick(rng);
    older += p < 8 ? ", " : p < 12 ? ". " : " ";
  }
  std::string newer = older;
  for (int k = 10; k >= 1; k--) {
    size_t at = newer.find(' ', newer.size() * (size_t)k / 11);
    size_t end = newer.find(' ', at + 1);
    if (at != std::string::npos && end != std::string::npos)
      newer.replace(at + 1, end - at - 1, "módosított");
  }
  return {older, newer};
}

template <int (*match)(char*, const char*, int, int, long*)>
void word_match(benchmark::State& state) {
  auto texts = paragraph_pair((int)state.range(0));
  const std::string& older = texts.first;
  const std::string& newer = texts.second;
  int rc = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string a = older, b = newer;
    state.ResumeTiming();
    long work = 0;
    rc = match(&a[0], newer.c_str(), (int)a.size(), (int)newer.size(), &work);
    rc |= match(&b[0], older.c_str(), (int)b.size(), (int)older.size(), &work);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["gave_up"] = rc != 0;
}

void BM_WordMatch_Runs(benchmark::State& state) { word_match<cmp>(state); }
BENCHMARK(BM_WordMatch_Runs)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Reference: every pair of equal words examined.
void BM_WordMatch_Pairs(benchmark::State& state) { word_match<pairs::cmp>(state); }
BENCHMARK(BM_WordMatch_Pairs)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
