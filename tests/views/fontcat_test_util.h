// Helpers of the font-catalogue tests: a private temporary directory and an
// X display (the one in $DISPLAY, or an Xvfb of our own). Header-only;
// relies on tests/support/tempdir.h and tests/support/xserver.h.
#ifndef XT_TESTS_VIEWS_FONTCAT_TEST_UTIL_H
#define XT_TESTS_VIEWS_FONTCAT_TEST_UTIL_H

#include "tests/support/tempdir.h"
#include "tests/support/xserver.h"

using FontTempDir = xttest::TempDir;

// The display to test on: $DISPLAY when set, otherwise an Xvfb started here
// and ended with this object.
using TestDisplay = xttest::TestDisplay;

#endif
