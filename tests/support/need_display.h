// Test support: what a GUI test does when it cannot have what it draws on
// (no X display and no Xvfb, or a display without the Xft road). On a
// developer's machine it skips; in CI (CI set in the environment) it fails,
// so that a CI run without an X server can never pass. Header-only; relies
// on gtest.
#ifndef XT_TESTS_SUPPORT_NEED_DISPLAY_H
#define XT_TESTS_SUPPORT_NEED_DISPLAY_H

#include <gtest/gtest.h>

#include <cstdlib>

// Ends the test (or its set-up) saying why.
#define XT_NO_DISPLAY(why)                                          \
  do {                                                              \
    const char* xt_ci_ = std::getenv("CI");                         \
    if (xt_ci_ && *xt_ci_) FAIL() << (why) << " (required in CI)"; \
    GTEST_SKIP() << (why);                                          \
  } while (0)

#endif
