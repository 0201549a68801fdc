#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors) with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test (GUI tests each on a private Xvfb),
# runs the monkey with fixed seeds, then builds the fuzz targets with clang
# and runs each one briefly.
#
# Options (environment): XT_HOG=1 runs the GUI tests while twice as many
# busy processes as cores keep the machine loaded; XT_GUI_RUNS=N runs the GUI suite N times, each run on its
# own (every run must pass); XT_GUI_ONLY=1 skips the other tests and the
# fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each phase's time, printed as it ends and again at the end of the run
# (also when a phase fails).
phases=()
phase_start=$SECONDS
phase_done() {
  local line
  line=$(printf '%-22s %6ds  (load %s)' "$1:" $((SECONDS - phase_start)) \
    "$(cut -d' ' -f1-3 /proc/loadavg)")
  phases+=("$line")
  echo "phase $line"
  phase_start=$SECONDS
}
phase_summary() {
  [ ${#phases[@]} -eq 0 ] && return
  echo "phase times:"
  printf '  %s\n' "${phases[@]}"
}

bash scripts/install-deps.sh
phase_done "install"
jobs=$(nproc)
# The sanitizer build and the fuzz build need a few gigabytes; say what there is.
df -h . /tmp 2>/dev/null || true

xvfb_pid=
hogs=()
cleanup() {
  phase_summary
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for p in "${hogs[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  # -displayfd picks a free display number and tells it to us.
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp -noreset 7>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r dispno <"$fifo"; rm -f "$fifo"
  export DISPLAY=":$dispno"
fi

# The benchmarks are built and run in a release build of their own
# (docs/benchmarks.md); no test runs them, so this build leaves them out.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DXT_SANITIZE=ON -DXT_WERROR=ON \
  -DXT_BENCH=OFF >/dev/null
phase_start=$SECONDS
cmake --build build-test -j "$jobs"
echo "built in ${SECONDS}s"
phase_done "build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ -z "${XT_GUI_ONLY:-}" ]; then
  ctest --test-dir build-test -j "$jobs" -LE GUI --output-on-failure --timeout 600
  phase_done "tests (not GUI)"
fi
# Tests that drive windows read back pixels: without DISPLAY each test starts
# an X server of its own, so they run side by side and no window covers
# another's. They wait on conditions, so a failing test gets no second run;
# the hog loads the machine to show that none is needed.
if [ -n "${XT_HOG:-}" ]; then
  for _ in $(seq $((2 * jobs))); do
    (while :; do :; done) &
    hogs+=($!)
  done
  echo "running the GUI tests beside ${#hogs[@]} busy processes"
fi
for run in $(seq "${XT_GUI_RUNS:-1}"); do
  start=$SECONDS
  env -u DISPLAY ctest --test-dir build-test -j "$jobs" -L GUI --output-on-failure --timeout 600
  echo "GUI run $run passed in $((SECONDS - start))s"
  phase_done "GUI tests, run $run"
done
for p in "${hogs[@]}"; do kill "$p" 2>/dev/null || true; done
hogs=()
echo "tests done at ${SECONDS}s"
[ -n "${XT_GUI_ONLY:-}" ] && { echo "finished in ${SECONDS}s"; exit 0; }

# The monkey (scripts/monkey.sh) on the sanitizer build, a minute for each
# of a few fixed seeds: a crash, a sanitizer report, a program that stops
# answering through the X server fails the run. Each run is bounded, so a
# monkey that itself stalls fails too. Its log is shown when it fails.
# Every run has an X server and a work folder of its own, so the runs (the
# planted ones below too) go side by side and are judged once all ended.
monkey_run() {  # secs seed out: the run's output in out, its status in out.rc
  local secs=$1 seed=$2 out=$3 rc=0
  BUILD=build-test timeout $((secs + 600)) bash scripts/monkey.sh "$secs" "$seed" >"$out" 2>&1 || rc=$?
  echo "$rc" >"$out.rc"
}
# A run's status; its verdict lines shown (unless quiet), and all it said
# when it failed. Sets monkey_log and monkey_out to its files.
monkey_result() {
  local out=$1 quiet=${2:-} rc
  rc=$(cat "$out.rc")
  monkey_log=$(sed -n 's/.*files in \(.*\)$/\1/p' "$out" | head -n 1)/monkey.log
  monkey_out=$(dirname "$monkey_log")/program.out
  if [ -z "$quiet" ]; then
    grep -E "PASS:|FAIL:|STALL:" "$out" || true
    [ "$rc" -ne 0 ] && { cat "$out"; tail -n 60 "$monkey_out" 2>/dev/null || true; }
  fi
  return "$rc"
}
monkeys=$(mktemp -d)
runs=()
for seed in 4711 20240 31337; do
  monkey_run 60 "$seed" "$monkeys/seed$seed" &
  runs+=($!)
done
# A crash planted in the program (XT_PLANT_CRASH: its first command crashes)
# must fail a monkey run, or the runs above prove nothing; so must a hang
# (the program stopped after a few actions: it answers nothing through the
# X server, nor uses the processor).
XT_PLANT_CRASH=1 monkey_run 60 4711 "$monkeys/crash" &
runs+=($!)
XT_MONKEY_STOP_AFTER=10 monkey_run 60 4711 "$monkeys/hang" &
runs+=($!)
# A road to an exit the program is meant to make must not fail a run:
# Fájl > Kilépés through the posted menu's mnemonics (F10, Alt+E, Down, k),
# which ends a program started with /S at once, is typed first; the
# program is started again and the run goes on.
XT_MONKEY_FIRST_KEYS="F10 alt+e Down k" monkey_run 60 70117 "$monkeys/exit" &
runs+=($!)
for p in "${runs[@]}"; do wait "$p"; done
for seed in 4711 20240 31337; do
  monkey_result "$monkeys/seed$seed"
done
if monkey_result "$monkeys/crash" quiet; then
  echo "FAILED: the monkey passed a run in which the program crashed"
  exit 1
fi
if ! grep -q "FAIL: the program ended by itself\|FAIL: sanitizer report" "$monkey_log" ||
   ! grep -q "ERROR: AddressSanitizer\|runtime error:" "$monkey_out"; then
  echo "FAILED: the monkey's run with the planted crash failed for another reason:"
  cat "$monkey_log"
  exit 1
fi
echo "the monkey caught the planted crash: $(grep 'FAIL:' "$monkey_log" | head -n 1)"
if monkey_result "$monkeys/hang" quiet; then
  echo "FAILED: the monkey passed a run in which the program hung"
  exit 1
fi
if ! grep -q "FAIL: the program did not answer through the X server" "$monkey_log"; then
  echo "FAILED: the monkey's run with the planted hang failed for another reason:"
  cat "$monkey_log"
  exit 1
fi
echo "the monkey caught the planted hang: $(grep 'FAIL:' "$monkey_log" | head -n 1)"
if ! monkey_result "$monkeys/exit" quiet; then
  echo "FAILED: the monkey failed a run for the exit command it typed:"
  cat "$monkeys/exit"
  exit 1
fi
if ! grep -q "the program ended as asked (1009)" "$monkey_log"; then
  echo "FAILED: the monkey's run with the planted exit did not reach the exit:"
  cat "$monkey_log"
  exit 1
fi
echo "the monkey took the planted exit as asked: $(grep 'PASS:' "$monkey_log" | head -n 1)"
rm -rf "$monkeys"
echo "monkey done at ${SECONDS}s"
phase_done "monkey"

if command -v clang++ >/dev/null; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXT_FUZZ=ON -DXT_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build-fuzz -j "$jobs"
  phase_done "fuzz build"
  # Each target runs briefly from the seeds the fixture writer wrote at build
  # time (build-fuzz/seeds/), the inputs kept under tests/fuzz/corpus/ and
  # what it kept earlier, nproc of them at once;
  # scripts/fuzz.sh TARGET MINUTES runs one longer.
  fuzz_one() {
    local f=$1 name log kept=()
    name=$(basename "$f")
    # Inputs that once crashed a reader are replayed first.
    [ -d "tests/fuzz/corpus/$name" ] && kept=("tests/fuzz/corpus/$name")
    log="build-fuzz/$name.log"
    mkdir -p "build-fuzz/corpus/$name" "build-fuzz/seeds/$name" "build-fuzz/artifacts/$name"
    if ! "$f" -max_total_time="${XT_FUZZ_SECONDS:-10}" -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/artifacts/$name/" \
        "build-fuzz/corpus/$name" "build-fuzz/seeds/$name" "${kept[@]}" >"$log" 2>&1; then
      echo "FAILED: $name"; cat "$log"; return 1
    fi
    echo "$name: $(grep -E '^#[0-9]+' "$log" | tail -n 1)"
  }
  export -f fuzz_one
  ls build-fuzz/tests/fuzz/*_fuzz | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
  phase_done "fuzz runs"
fi
echo "finished in ${SECONDS}s"
