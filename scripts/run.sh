#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample installation into
# ./sample and starts the program on it. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXT_TESTS=OFF -DXT_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
rm -rf sample
build/tools/mksample sample
if [ -x build/app/xtavorin ] && [ -n "${DISPLAY:-}" ]; then
  cd sample/program && exec ./xtavorin "$@"
fi
# Until the window program can start, show what the engine reads.
exec build/tools/xtdump sample "$@"
