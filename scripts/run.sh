#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample installation into
# ./sample, puts the program directory's files (xtavorin, xtavorin.rg,
# source/def.mnu, source/def.rs) beside its database.ini, and starts the
# program there. Extra arguments go to the program (for instance /S to open
# database 1 at start, /TEST for the self-test without windows).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXT_TESTS=OFF -DXT_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
rm -rf sample
build/tools/mksample sample
# The installation directory is the program directory: the program reads
# database.ini, its registry and its resources from the directory it lies in.
cp -r build/program/. sample/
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
