#!/bin/bash
# Instructions of the start to the first paint, the program beside the bare
# Motif window (bench/bare_window.cpp), counted by callgrind and taken in
# turns: each run under callgrind until its log says "painted", its counts
# dumped there (callgrind_control), then ended. Instruction counts hold on
# a loaded machine where times do not.
#   bench/start_instructions.sh BUILD_DIR [ROUNDS]
# BUILD_DIR is a Release build with the benchmarks (bare_window, xtavorin,
# mksample); DISPLAY names the X server (with a window manager, as users
# have one). Prints one line per run and the medians.
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-3}
src=$(cd "$(dirname "$0")/.." && pwd)
: "${DISPLAY:?needs an X display}"
work=$(mktemp -d /tmp/xtstartcg.XXXXXX)
trap 'rm -rf "$work"' EXIT
bash "$src/scripts/sample.sh" "$build" "$work/sample" >/dev/null 2>&1

# run NAME LOGVAR COMMAND...: the instructions of COMMAND up to "painted".
run() {
  local name=$1 logvar=$2
  shift 2
  local log=$work/$name.log out=$work/$name.cg
  rm -f "$log" "$out"*
  (cd "$work/sample" && exec env "$logvar=$log" valgrind --tool=callgrind \
      --callgrind-out-file="$out" "$@" >/dev/null 2>&1) &
  local shell=$!
  local waited=0
  until grep -qx painted "$log" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    if [ $waited -gt 3000 ]; then
      echo "$name: no first paint" >&2
      return 1
    fi
  done
  local pid=$shell  # the subshell became valgrind
  callgrind_control -d "$pid" >/dev/null 2>&1
  kill -TERM "$pid" 2>/dev/null || true
  wait "$shell" 2>/dev/null || true
  # The first dump is the one taken at the first paint.
  local first
  first=$(ls "$out".*1 2>/dev/null | head -1)
  awk '/^summary:/ { print $2 }' "$first"
}

prog=()
bare=()
for r in $(seq "$rounds"); do
  p=$(run program XT_TESTLOG "$work/sample/xtavorin" /R)
  b=$(run bare XT_BENCH_BARE "$build/bench/bare_window")
  echo "round $r: program $p, bare $b, load $(cut -d' ' -f1-3 /proc/loadavg)"
  prog+=("$p")
  bare+=("$b")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
mp=$(median "${prog[@]}")
mb=$(median "${bare[@]}")
awk -v p="$mp" -v b="$mb" 'BEGIN { printf "median: program %.1f M, bare %.1f M, ratio %.2f\n", p / 1e6, b / 1e6, p / b }'
