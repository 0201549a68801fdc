// Test support: a commit held between its steps. A disabled test of the
// same program does the work in a child; strace counts its renames and
// links (or the calls of the kinds a test names, those it accepts) after a
// marker (an access() of a name no file has), then the child runs once
// more per such call, stopped (SIGSTOP through strace's fault injection,
// delivered as the call returns) just after that call. While it
// is held the caller does what it checks (starts a reader in another
// process, say) and lets it go on; the child then ends. Needs
// /usr/bin/strace (callers skip without it). Header-only.
#ifndef XT_TESTS_SUPPORT_HELD_STEPS_H
#define XT_TESTS_SUPPORT_HELD_STEPS_H

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/poll_wait.h"
#include "tests/support/process.h"

namespace xttest {

struct HeldSteps {
  // The disabled test that does the work ("Suite.DISABLED_Name").
  std::string child_filter;
  // The name the child passes to access() where the work begins.
  std::string marker;
  // A scratch directory for the trace and the child's output.
  std::string scratch;
  // The calls the child is held after, each at each of its calls.
  std::vector<std::string> kinds = {"link", "linkat", "rename", "renameat", "renameat2"};
  // When set, only the calls whose line in the trace it accepts (with the
  // paths of descriptors shown, strace -y: "getdents64(3</tmp/x/kuka>, ...").
  std::function<bool(const std::string& line)> only;

  // Runs the child once traced and once held after each call; prepare()
  // puts the files back before every run. held(step, resume) is called
  // while the child is stopped: resume() lets it go on (called here after
  // held returns, when held did not). The held runs whose child ended with
  // status 0 are counted into *finished. The number of held runs; -1 when
  // the traced run failed or never reached the marker, or a run was never
  // held (error says why).
  int run(const std::function<void()>& prepare,
          const std::function<void(const std::string& step, const std::function<void()>& resume)>& held,
          int* finished, std::string* error) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return fail(error, "no /proc/self/exe");
    self[n] = 0;
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    auto command = [&](const std::vector<std::string>& strace) {
      std::vector<std::string> args = {"/usr/bin/strace", "-qq"};
      args.insert(args.end(), strace.begin(), strace.end());
      args.insert(args.end(), {self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + child_filter});
      return args;
    };
    std::string traced = "access";
    for (const std::string& k : kinds) traced += "," + k;
    std::string log = scratch + "trace.log", out = scratch + "child.out";
    prepare();
    std::vector<std::string> trace = {"-o", log, "-e", "trace=" + traced};
    if (only) trace.insert(trace.begin(), "-y");
    int traced_rc = xttest::run(command(trace), out);
    if (traced_rc != 0)
      return fail(error, "the traced run failed (" + std::to_string(traced_rc) +
                             "): " + xttest::file_text(out));
    // Each call after the marker: its kind and its number among the calls
    // of that kind (strace counts each kind on its own).
    std::map<std::string, int> seen;
    std::vector<std::pair<std::string, int>> steps;
    std::vector<std::string> calls;
    bool begun = false;
    std::istringstream lines(xttest::file_text(log));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("access(\"" + marker + "\"", 0) == 0) begun = true;
      for (const std::string& k : kinds)
        if (line.rfind(k + "(", 0) == 0) {
          int number = ++seen[k];
          if (begun && (!only || only(line))) {
            steps.emplace_back(k, number);
            calls.push_back(line);
          }
        }
    }
    if (!begun) return fail(error, "the child never reached " + marker);
    int runs = 0;
    for (size_t s = 0; s < steps.size(); s++) {
      const std::string& kind = steps[s].first;
      std::string step = kind + " (call " + std::to_string(s + 1) + " of " +
                         std::to_string(steps.size()) + ")";
      if (only) step += ": " + calls[s];
      prepare();
      std::string heldlog = scratch + "held.log";
      unlink(heldlog.c_str());
      pid_t tracer = xttest::spawn(
          command({"-o", heldlog, "-e", "trace=" + kind, "-e",
                   "inject=" + kind + ":signal=STOP:when=" + std::to_string(steps[s].second)}),
          out);
      if (tracer < 0) return fail(error, "strace could not be started");
      pid_t child = 0;
      int status = 0;
      bool ended = false;
      // Held: strace has seen the child stop on the signal.
      xttest::poll_until(
          [&] {
            if (waitpid(tracer, &status, WNOHANG) == tracer) return ended = true;
            child = first_child(tracer);
            return child > 0 &&
                   xttest::file_text(heldlog).find("--- stopped by SIGSTOP ---") != std::string::npos;
          },
          "the child held after " + step);
      if (ended) return fail(error, "the child ended without being held after " + step);
      bool resumed = false;
      auto resume = [&] {
        if (!resumed && child > 0) kill(child, SIGCONT);
        resumed = true;
      };
      held(step, resume);
      resume();
      if (waitpid(tracer, &status, 0) != tracer) return fail(error, "the child was lost");
      runs++;
      if (finished && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++*finished;
    }
    return runs;
  }

 private:
  static int fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return -1;
  }
  static pid_t first_child(pid_t parent) {
    std::string p = std::to_string(parent);
    std::istringstream in(xttest::file_text("/proc/" + p + "/task/" + p + "/children"));
    pid_t c = 0;
    return in >> c ? c : 0;
  }
};

}  // namespace xttest

#endif
