# xdisplay.sh: sourced by the scripts that run the program on a private
# display (scripts/monkey.sh, scripts/memory_cycles.sh). Sets and uses
# xvfb_pid and wm_pid.

# start_display DIR: an Xvfb (its display number read through a fifo made
# in DIR) with mwm as window manager; DISPLAY names it.
start_display() {
  local fifo=$1/display.fifo
  mkfifo "$fifo"
  Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp 7>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r dispno <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$dispno"
  mwm >/dev/null 2>&1 &
  wm_pid=$!
}

# stop_wm [SAY]: ends the window manager. mwm can deadlock in its own
# SIGTERM handler while it still holds a server grab, and then neither ends
# nor lets the display answer: after five seconds it is killed hard, and
# command SAY, when given, reports the stall.
stop_wm() {
  [ -n "$wm_pid" ] || return 0
  kill "$wm_pid" 2>/dev/null || true
  local tenths=50
  while [ "$tenths" -gt 0 ] && kill -0 "$wm_pid" 2>/dev/null; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  if kill -0 "$wm_pid" 2>/dev/null; then
    [ -z "${1:-}" ] || "$1" "STALL: the window manager (pid $wm_pid) did not end within 5 s of SIGTERM: SIGKILL"
    kill -KILL "$wm_pid" 2>/dev/null || true
  fi
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=
}
