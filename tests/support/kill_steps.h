// Test support: a save killed (SIGKILL) at every file step. A disabled test
// of the same program does the save in a child; strace counts its file
// calls after a marker (an access() of a name no file has), then the child
// runs once more per call, killed at that call by strace's fault
// injection. After each kill the caller's check looks at what was left.
// Needs /usr/bin/strace (callers skip without it). Header-only.
#ifndef XT_TESTS_SUPPORT_KILL_STEPS_H
#define XT_TESTS_SUPPORT_KILL_STEPS_H

#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/process.h"

namespace xttest {

struct KillSteps {
  // The disabled test that does the save ("Suite.DISABLED_Name").
  std::string child_filter;
  // The name the child passes to access() where the save begins.
  std::string marker;
  // A scratch directory for the trace and the child's output.
  std::string scratch;
  // File calls the save is killed at, each kind at each of its calls.
  std::vector<std::string> kinds = {"openat", "fsync", "rename", "unlink"};

  // Runs the child once traced and once killed at each step; prepare()
  // puts the files back before every run, check(step) is called after every
  // killed run. The kills that ended the child; -1 when the traced run
  // failed or never reached the marker (error says why).
  int run(const std::function<void()>& prepare, const std::function<void(const std::string&)>& check,
          std::string* error) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return fail(error, "no /proc/self/exe");
    self[n] = 0;
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    auto child = [&](const std::vector<std::string>& strace) {
      prepare();
      std::vector<std::string> args = {"/usr/bin/strace", "-qq"};
      args.insert(args.end(), strace.begin(), strace.end());
      args.insert(args.end(), {self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + child_filter});
      return xttest::run(args, scratch + "child.out");
    };
    std::string traced = "access";
    for (const std::string& k : kinds) traced += "," + k;
    std::string log = scratch + "trace.log";
    if (child({"-o", log, "-e", "trace=" + traced}) != 0)
      return fail(error, "the traced save failed: " + xttest::file_text(scratch + "child.out"));
    std::map<std::string, int> before, during;
    bool begun = false;
    std::istringstream lines(xttest::file_text(log));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("access(\"" + marker + "\"", 0) == 0) begun = true;
      for (const std::string& k : kinds)
        if (line.rfind(k + "(", 0) == 0) (begun ? during : before)[k]++;
    }
    if (!begun) return fail(error, "the child never reached " + marker);
    int killed = 0;
    for (const std::string& k : kinds)
      for (int step = 1; step <= during[k]; step++) {
        std::string when = std::to_string(before[k] + step);
        int rc = child({"-o", "/dev/null", "-e", "inject=" + k + ":signal=KILL:when=" + when});
        killed += rc == -1;
        check(k + " " + std::to_string(step) + " of " + std::to_string(during[k]));
      }
    return killed;
  }

 private:
  static int fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return -1;
  }
};

}  // namespace xttest

#endif
