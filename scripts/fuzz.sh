#!/usr/bin/env bash
# scripts/fuzz.sh TARGET MINUTES: builds one libFuzzer target (clang, in
# build-fuzz/) with its starting corpus and runs it for MINUTES minutes.
# It starts from build-fuzz/seeds/TARGET (written by the fixture writer at
# build time) and from what earlier runs kept in build-fuzz/corpus/TARGET,
# where new inputs go, and replays the inputs kept under
# tests/fuzz/corpus/TARGET (ones that once crashed a reader). A crash input lands in build-fuzz/artifacts/TARGET/;
# rerun it with: build-fuzz/tests/fuzz/TARGET <file>.
#   scripts/fuzz.sh --list         names the targets
#   XT_FUZZ_JOBS=N                 runs N fuzzing processes side by side
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz

configure() {
  if [ ! -f "$build/build.ninja" ]; then
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXT_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
  fi
}

if [ "${1:-}" = "--list" ]; then
  for f in tests/fuzz/*_fuzz.cpp; do basename "$f" .cpp; done
  exit 0
fi
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh TARGET MINUTES   (scripts/fuzz.sh --list names the targets)" >&2
  exit 2
fi
target=${1%.cpp}
target=${target##*/}
minutes=$2
if [ ! -f "tests/fuzz/$target.cpp" ]; then
  echo "no fuzz target $target (scripts/fuzz.sh --list names them)" >&2
  exit 2
fi

configure
ninja -C "$build" -j "${XT_BUILD_JOBS:-4}" "$target" fuzz_seeds
corpus="$build/corpus/$target"
seeds="$build/seeds/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts" "$seeds"
jobs=${XT_FUZZ_JOBS:-1}
echo "fuzzing $target for $minutes min from $seeds and $corpus"
args=(-max_total_time=$((minutes * 60)) -rss_limit_mb=2048 -print_final_stats=1
      -artifact_prefix="$artifacts/")
if [ "$jobs" -gt 1 ]; then
  args+=(-jobs="$jobs" -workers="$jobs")
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
kept=()
[ -d "tests/fuzz/corpus/$target" ] && kept=("tests/fuzz/corpus/$target")
exec "$build/tests/fuzz/$target" "${args[@]}" "$corpus" "$seeds" "${kept[@]}"
