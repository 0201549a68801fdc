// Benchmark support: the time of each step of a benchmark loop, kept so
// that the tail (p99) can be reported beside Google Benchmark's mean.
// Header-only; relies on Google Benchmark's counters.
#ifndef XT_BENCH_STEP_TIMES_H
#define XT_BENCH_STEP_TIMES_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class StepTimes {
 public:
  void start() { t0_ = std::chrono::steady_clock::now(); }
  void stop() {
    auto d = std::chrono::steady_clock::now() - t0_;
    us_.push_back(std::chrono::duration<double, std::micro>(d).count());
  }
  // Sets the counters p50_us and p99_us (nothing without steps).
  void report(benchmark::State& state) {
    if (us_.empty()) return;
    std::sort(us_.begin(), us_.end());
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
  }

 private:
  double at(double q) const {
    size_t i = static_cast<size_t>(q * static_cast<double>(us_.size() - 1) + 0.5);
    return us_[std::min(i, us_.size() - 1)];
  }
  std::chrono::steady_clock::time_point t0_;
  std::vector<double> us_;
};

#endif
