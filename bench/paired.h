// Benchmark support: a measured road and its reference run back to back in
// every iteration of one loop (their order swapped each time, so neither
// always finds the caches the other warmed), each timed on its own by the
// thread's CPU clock and the wall clock. The loop's manual time is the
// measured road's wall time; the counters give both roads' CPU and wall
// times per iteration and the CPU ratio, which is the figure to compare on
// a loaded machine. Header-only; relies on Google Benchmark.
#ifndef XT_BENCH_PAIRED_H
#define XT_BENCH_PAIRED_H

#include <benchmark/benchmark.h>
#include <time.h>

class Paired {
 public:
  // Runs road() and ref() once each, in alternating order. Either returns
  // false for a wrong answer; the loop then stops with an error.
  template <class Road, class Ref>
  bool step(benchmark::State& state, Road road, Ref ref) {
    bool ok;
    if (n_++ % 2 == 0) {
      ok = timed(road, &road_) && timed(ref, &ref_);
    } else {
      ok = timed(ref, &ref_) && timed(road, &road_);
    }
    if (!ok) {
      state.SkipWithError("wrong answer");
      return false;
    }
    state.SetIterationTime(last_road_wall_);
    return true;
  }
  // Sets the counters cpu_ms, ref_cpu_ms, ref_ms (wall) and ratio (CPU).
  void report(benchmark::State& state) const {
    if (n_ == 0) return;
    double n = (double)n_;
    state.counters["cpu_ms"] = road_.cpu * 1e3 / n;
    state.counters["ref_cpu_ms"] = ref_.cpu * 1e3 / n;
    state.counters["ref_ms"] = ref_.wall * 1e3 / n;
    state.counters["ratio"] = ref_.cpu > 0 ? road_.cpu / ref_.cpu : 0;
  }

 private:
  struct Sum {
    double cpu = 0, wall = 0;
  };
  static double now(clockid_t c) {
    struct timespec t;
    clock_gettime(c, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
  }
  template <class F>
  bool timed(F f, Sum* s) {
    double w0 = now(CLOCK_MONOTONIC), c0 = now(CLOCK_THREAD_CPUTIME_ID);
    bool ok = f();
    double c1 = now(CLOCK_THREAD_CPUTIME_ID), w1 = now(CLOCK_MONOTONIC);
    s->cpu += c1 - c0;
    s->wall += w1 - w0;
    if (s == &road_) last_road_wall_ = w1 - w0;
    return ok;
  }
  Sum road_, ref_;
  double last_road_wall_ = 0;
  long n_ = 0;
};

#endif
