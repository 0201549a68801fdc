// Test support for waits on what another process does (a line in its log,
// a file it writes, a window it maps): the condition is looked at again and
// again, never a fixed time slept. Every wait has one generous bound; a
// wait that ends there fails saying what it waited for (a gtest failure in
// a test, a line on standard error elsewhere, e.g. a benchmark). Input that
// may be lost is resent with resend_until. Header-only.
#ifndef XT_TESTS_SUPPORT_POLL_WAIT_H
#define XT_TESTS_SUPPORT_POLL_WAIT_H

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace xttest {

// Long enough for any condition on a machine loaded many times over; a
// wait that ends there is a failure, not a slow pass.
constexpr int kGuiWaitMs = 60000;

namespace detail {
// A test includes gtest before any X header (Xlib's macros clash with it).
inline void wait_failed(int ms, const std::string& what) {
#ifdef GOOGLETEST_INCLUDE_GTEST_GTEST_H_
  ADD_FAILURE() << "waited " << ms << " ms for " << what;
#else
  fprintf(stderr, "waited %d ms for %s\n", ms, what.c_str());
#endif
}

// Looks at cond until it holds or ms pass; whether it held.
inline bool poll(const std::function<bool()>& cond, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
}  // namespace detail

// Waits until cond holds; false, with a failure saying what was waited
// for, when it does not hold within bound_ms.
inline bool poll_until(const std::function<bool()>& cond, const std::string& what,
                       int bound_ms = kGuiWaitMs) {
  if (detail::poll(cond, bound_ms)) return true;
  detail::wait_failed(bound_ms, what);
  return false;
}

// Whether another process has nothing left to do: it sleeps and has used no
// processor time, and its progress (the size of its log, say) is the same,
// since a look at least 100 ms before. The `quiet` of resend_until for a
// program the test started; a key or click it has not answered by then was
// lost, not slow.
class Idle {
 public:
  bool operator()(pid_t pid, std::size_t progress) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t paren = stat.rfind(')');
    if (paren == std::string::npos) return false;
    char state = 0;
    unsigned long utime = 0, stime = 0;
    // Fields after the name: state, then eleven others before utime, stime.
    if (sscanf(stat.c_str() + paren + 1, " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
               &state, &utime, &stime) != 3)
      return false;
    Sample now{state, utime + stime, progress, std::chrono::steady_clock::now()};
    bool same = state == 'S' && last_.state == 'S' && now.cpu == last_.cpu &&
                now.progress == last_.progress;
    if (!same) last_ = now;
    return same && now.at - last_.at >= std::chrono::milliseconds(100);
  }

 private:
  struct Sample {
    char state = 0;
    unsigned long cpu = 0;
    std::size_t progress = 0;
    std::chrono::steady_clock::time_point at;
  } last_;
};

// Sends input until cond holds, for input the other side may drop (sent
// before its window takes it, a click landing while it still settles).
// Input resent only because the machine was slow to answer would be a
// second key or click, so a try waits twice as long as the one before
// (from first_ms on) and, when `quiet` is given, until quiet() says the
// other side has nothing left to do. False, with a failure saying what was
// waited for, when cond does not hold within bound_ms of the first send.
inline bool resend_until(const std::function<void()>& send, const std::function<bool()>& cond,
                         const std::string& what, const std::function<bool()>& quiet = nullptr,
                         int first_ms = 2000, int bound_ms = kGuiWaitMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  auto left = [&] {
    return (int)std::chrono::duration_cast<std::chrono::milliseconds>(
               end - std::chrono::steady_clock::now())
        .count();
  };
  for (int step = first_ms;; step *= 2) {
    send();
    if (detail::poll(cond, std::min(step, std::max(0, left())))) return true;
    if (quiet && detail::poll([&] { return cond() || quiet(); }, std::max(0, left())) && cond())
      return true;
    if (left() <= 0) break;
  }
  detail::wait_failed(bound_ms, what);
  return false;
}

}  // namespace xttest

#endif
