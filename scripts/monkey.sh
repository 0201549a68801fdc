#!/usr/bin/env bash
# monkey.sh [SECONDS [SEED]]: a monkey run. The program of an AddressSanitizer
# and UndefinedBehaviorSanitizer build (BUILD, default build/, configured
# with -DXT_SANITIZE=ON) runs on a fresh sample installation under a private
# Xvfb with mwm as window manager and gets random real key presses (typed
# through the X server with xdotool, as a user types), clicks and menu keys
# for SECONDS (default 600). The seed (default random) and every action go to
# the log, so a failure is reproduced with the same seed. At the end the
# program is closed as a user closes it. The run fails on a crash, a
# sanitizer report, a program that stops answering through the X server, a
# program that ended without being asked or did not end when asked, or
# settings not written. A program that ended as it was asked to (the exit
# command 1009 or a close request in its test log, status 0, no sanitizer
# report: the input found a road to the exit, a menu mnemonic say) is no
# failure: it is started again and the run goes on. scripts/test.sh runs it
# with fixed seeds after the tests. XT_MONKEY_STOP_AFTER=N stops the program
# (SIGSTOP) after N actions: a planted hang, which the run must fail on.
# XT_MONKEY_FIRST_KEYS="KEY ..." types those keys (xdotool's names) first,
# one action each: a road planted to check how the run takes where it
# leads.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-600}
seed=${2:-$(( (RANDOM << 15) | RANDOM ))}
build=${BUILD:-build}
RANDOM=$seed
work=$(mktemp -d /tmp/xtmonkeyXXXXXX)
log=$work/monkey.log
say() { echo "$(date +%T) $*" | tee -a "$log"; }
say "seed $seed, $secs s, build $build, files in $work"

xvfb_pid= wm_pid= prog_pid=
. scripts/xdisplay.sh
cleanup() {
  # A stopped program ends only once it runs again.
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null && kill -CONT "$prog_pid" 2>/dev/null
  stop_wm say
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
trap cleanup EXIT
start_display "$work"

bash scripts/sample.sh "$build" "$work/sample"
inst=$work/sample
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export XT_TESTLOG=$work/testlog

start_program() {
  # The test log's lines from here on are this program's.
  log_from=0
  [ -f "$XT_TESTLOG" ] && log_from=$(wc -l <"$XT_TESTLOG")
  prog_args=("$@")
  (cd "$inst" && exec ./xtavorin "$@" >>"$work/program.out" 2>&1) &
  prog_pid=$!
  say "started pid $prog_pid with $*"
  # The frame is up once the program's window exists (bounded wait).
  for _ in $(seq 600); do
    frame=$(xdotool search --onlyvisible --class XTavorin 2>/dev/null | head -n 1 || true)
    [ -n "$frame" ] && return 0
    kill -0 "$prog_pid" 2>/dev/null || break
    sleep 0.1
  done
  say "FAIL: no window of the program appeared"
  exit 1
}

# The exit the program was asked for since its start: "1009" for the exit
# command (whatever road chose it), "close" for a close request (the
# window manager's Close, and every road to the end passes it); empty for
# none.
asked_exit() {
  local lines
  lines=$(tail -n +"$((log_from + 1))" "$XT_TESTLOG" 2>/dev/null || true)
  if grep -qx "273 1009" <<<"$lines"; then echo 1009
  elif grep -qx "1053 0" <<<"$lines"; then echo close
  fi
}
check_alive() {
  if ! kill -0 "$prog_pid" 2>/dev/null; then
    wait "$prog_pid" && rc=0 || rc=$?
    local asked
    asked=$(asked_exit)
    if [ "$rc" -eq 0 ] && [ -n "$asked" ] &&
       ! grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "$work/program.out"; then
      say "the program ended as asked ($asked), status 0: started again"
      exits=$((exits + 1))
      start_program "${prog_args[@]}"
      return 0
    fi
    say "FAIL: the program ended by itself (status $rc${asked:+, after an exit asked: $asked})"
    tail -n 40 "$work/program.out" | tee -a "$log"
    exit 1
  fi
  if grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "$work/program.out"; then
    say "FAIL: sanitizer report"
    exit 1
  fi
}

# Whether the program still answers: a question through the X server that
# only its own event loop answers (tests/support/xtping.cpp), within a
# minute. A program busy but answering is not hung, however loaded the
# machine (what the processor gives it is no measure); one that answers
# nothing for a minute (a loop, a wait for ever) is.
answer_bound=60
ping=$build/tests/xtping
[ -x "$ping" ] || { say "FAIL: $ping is not built"; exit 1; }
asks_program() {
  ASAN_OPTIONS=detect_leaks=0 timeout $((answer_bound + 30)) "$ping" "$frame" "$answer_bound" \
    >/dev/null 2>>"$log"
}
check_answers() {
  asks_program && return 0
  check_alive
  # A display held by the window manager's grab answers no one: freed, the
  # program is asked once more.
  unblock_display
  asks_program && return 0
  check_alive
  say "FAIL: the program did not answer through the X server within ${answer_bound} s (hang?)"
  exit 1
}

keys=(Up Down Left Right Prior Next Home End Return Escape Tab shift+Tab space BackSpace Delete
      F1 F2 F3 F5 F6 F7 F8 F9 F10 F11 F12 ctrl+o ctrl+t ctrl+f ctrl+p ctrl+n ctrl+g ctrl+s
      ctrl+Tab ctrl+F6 alt+f alt+s alt+k alt+n alt+a alt+b alt+e alt+t alt+o alt+j
      a b k o s t 1 2 0 Insert ctrl+c ctrl+a shift+Down shift+Up)
# Keys that end the program are kept for the end of the run.
exits=0
start_program /S
read -r -a first_keys <<<"${XT_MONKEY_FIRST_KEYS:-}"
end=$((SECONDS + secs))
actions=0
# A window manager in an outline move or resize grabs the server and waits
# for pointer input, which xdotool, itself a client, cannot send then: the
# display no longer answers anyone. It is started again once; a display that
# still does not answer within a minute fails the run (the program holds it).
display_answers() { timeout "$1" xdotool getmouselocation >/dev/null 2>&1; }
unblock_display() {
  display_answers 10 && return 0
  say "the display does not answer (the window manager's grab?): mwm started again"
  stop_wm say
  mwm >/dev/null 2>&1 &
  wm_pid=$!
  display_answers 60 && return 0
  say "FAIL: the display does not answer"
  exit 1
}
stop_after=${XT_MONKEY_STOP_AFTER:-}
asked=0
while [ $SECONDS -lt $end ]; do
  check_alive
  unblock_display
  # Asked every few seconds: a hang shows within the bound all the same,
  # and the input goes on at a user's pace.
  if [ $((SECONDS - asked)) -ge 5 ]; then
    check_answers
    asked=$SECONDS
  fi
  if [ -n "$stop_after" ] && [ "$actions" -eq "$stop_after" ]; then
    say "planted hang: the program is stopped (SIGSTOP)"
    kill -STOP "$prog_pid"
  fi
  # The title of the window with the keyboard focus (mwm has no active-window
  # property), so the log tells which dialog got the input; xdotool's search
  # for it can loop when the focus is on no window of a client.
  win=$(timeout 2 xdotool getwindowfocus getwindowname 2>/dev/null || echo "?")
  if [ "$actions" -lt "${#first_keys[@]}" ]; then
    # The planted road starts in the frame.
    [ "$actions" -eq 0 ] && { timeout 10 xdotool windowactivate --sync "$frame" 2>/dev/null || true; }
    k=${first_keys[$actions]}
    say "planted key $k into '$win'"
    timeout 10 xdotool key "$k" 2>/dev/null || true
    actions=$((actions + 1))
    sleep 0.3
    continue
  fi
  case $((RANDOM % 10)) in
    0|1)
      x=$((RANDOM % 1200 + 20)); y=$((RANDOM % 950 + 20)); b=$((RANDOM % 3 == 0 ? 3 : 1))
      n=$((RANDOM % 4 == 0 ? 2 : 1))
      say "click $b x$n at $x $y"
      timeout 10 xdotool mousemove "$x" "$y" click --repeat "$n" "$b" 2>/dev/null || true ;;
    2)
      text=$(printf '%s' "adó törvény 2010 kert" | cut -d' ' -f$((RANDOM % 4 + 1)))
      say "type '$text' into '$win'"
      timeout 10 xdotool type --delay 20 "$text" 2>/dev/null || true ;;
    *)
      k=${keys[$((RANDOM % ${#keys[@]}))]}
      say "key $k into '$win'"
      timeout 10 xdotool key "$k" 2>/dev/null || true ;;
  esac
  actions=$((actions + 1))
  # A step of input at a user's pace.
  sleep 0.$((RANDOM % 3 + 1))
done
check_alive
check_answers
say "$actions actions; closing the program"
# Open dialogs are closed first, then the frame as the window manager closes it.
# Every call to the display is bounded, so a display that stops answering
# now fails the run instead of holding it.
unblock_display
for _ in 1 2 3 4 5; do timeout 10 xdotool key Escape 2>/dev/null || true; sleep 0.2; done
timeout 10 xdotool windowactivate --sync "$frame" 2>/dev/null || true
timeout 10 xdotool key alt+F4 2>/dev/null || true
for _ in $(seq 600); do
  kill -0 "$prog_pid" 2>/dev/null || break
  # A question on closing (save?) is answered with its default button.
  timeout 10 xdotool key Return 2>/dev/null || true
  sleep 0.1
done
if kill -0 "$prog_pid" 2>/dev/null; then
  say "FAIL: the program did not end when closed"
  exit 1
fi
wait "$prog_pid" && rc=0 || rc=$?
prog_pid=
check_file() { [ -s "$1" ] || { say "FAIL: $1 missing after the close"; exit 1; }; }
if grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "$work/program.out"; then
  say "FAIL: sanitizer report"
  exit 1
fi
check_file "$inst/wintrel2.ini"
asked_note=
[ "$exits" -gt 0 ] && asked_note=", $exits exits as asked"
say "PASS: $actions actions in $secs s, status $rc, seed $seed$asked_note"
