#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample installation into
# ./sample (scripts/sample.sh: the databases only when they are missing or
# out of date; the settings and the write directory of the last run are
# kept), puts the program directory's files (xtavorin, xtavorin.rg,
# source/def.mnu, source/def.rs) beside its database.ini, and starts the
# program there. Extra arguments go to the program (for instance /S to open
# database 1 at start, /TEST for the self-test without windows).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  # The program is a window on an X display; there is nothing to show without one.
  echo "No X display (DISPLAY is empty): start an X server or Xvfb, set DISPLAY, and run this again." >&2
  exit 1
fi
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXT_TESTS=OFF -DXT_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
bash scripts/sample.sh build sample
cd sample && exec ./xtavorin "$@"
