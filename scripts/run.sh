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
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXT_TESTS=OFF -DXT_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
bash scripts/sample.sh build sample
if [ -x sample/xtavorin ] && [ -n "${DISPLAY:-}" ]; then
  cd sample && exec ./xtavorin "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is empty): start an X server or Xvfb, then run" >&2
  echo "  cd sample && ./xtavorin" >&2
fi
if [ -x build/tools/xtdump ]; then
  exec build/tools/xtdump sample "$@"
fi
exit 1
