#!/usr/bin/env bash
# memory_cycles.sh [KIND...]: how the program's memory grows over a long
# session. The program of build BUILD (default build/; a Release or
# RelWithDebInfo build without sanitizers, which distort the figures) runs
# /S on a fresh sample installation (scripts/sample.sh --picture-link: the
# sample whose first law also links a picture) under a private Xvfb with mwm
# as window manager. For each KIND a program of its own opens and closes one
# dialog or window CYCLES times (default 500) as a user does, through the X
# server with xdotool: a dialog with its menu keys (Alt+menu, item) and
# Escape (Return when Escape does not close it), the law text window with
# Return on the title index (its note box taken with Return) and Ablak >
# Ablak bezárása, the windows shown beside a law text (its subtitles,
# footnote list and subject keywords, a law with all three opened once
# before the cycles) with their Szöveg menu items, the comparison of that
# law's state with its first one, a centre window (the hit list of the
# related documents) and a second title index (the database-open dialog's
# Return), each closed with Ablak > Ablak bezárása. The single footnote and
# the picture window open with a double click in that law's text, on its
# first section's footnote mark and on the definition link whose one entry
# is a picture; the place is found once per program by clicking along the
# rows of the paragraph that holds it (the test log's "caretpara" and
# "click" lines answer each press) until the window shows, and each is
# closed with Ablak > Ablak bezárása.
# After cycle 25 and after the last one it prints the process's resident set
# (VmRSS) and its anonymous part (RssAnon, the heap and what the libraries
# allocated) in KB, the growth between the two, the same for the median of
# the ten readings up to each point (taken after each cycle's close; the
# median, as one reading may catch the heap before the allocator gave a
# page back or just after, and a single reading either way moves it
# little), and the mean time of a cycle around each point (a figure to
# compare, not a limit). KIND is a dialog's command id from the main menu,
# "text", "subtitles", "footnotes", "keywords", "compare", "centre",
# "titles", "footnote" or "picture"; with none, every kind below.
# XT_MEMORY_PREFIX, when set, is put before the program's command (say
# "heaptrack" to see where the memory goes; the figures are then the
# wrapper's). Waits end on the test log's lines or a mapped window, never on
# a fixed time. Prints one line per kind:
#   <kind> rss25 <KB> rss<N> <KB> grew <KB> med25 <KB> med<N> <KB> grew <KB>
#     anon25 <KB> anon<N> <KB> grew <KB> med25 <KB> med<N> <KB> grew <KB>
#     ms25 <ms> ms<N> <ms>
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cycles=${CYCLES:-500}
first=25
# The dialogs the main menu offers over the sample's title index: opening a
# database, printing, the option dialogs, finding text and the full-text
# search.
all_kinds=(1013 1000 1060 1061 1062 1064 1065 1056 1052 text subtitles footnotes keywords compare
  centre titles footnote picture)
# The windows beside a law text: the Szöveg menu's command that opens each
# and the first digits of its handles (the handle is the kind's base plus
# the list's slot).
declare -A side_command=([subtitles]=1030 [footnotes]=1031 [keywords]=1032)
declare -A side_handle=([subtitles]=41 [footnotes]=43 [keywords]=44)
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=("${all_kinds[@]}")
[ -x "$build/program/xtavorin" ] || { echo "$build/program/xtavorin is not built" >&2; exit 1; }
work=$(mktemp -d /tmp/xtmemoryXXXXXX)
xvfb_pid= wm_pid= prog_pid=
. scripts/xdisplay.sh
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null && wait "$prog_pid" 2>/dev/null
  stop_wm
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/program.out" ] && tail -n 20 "$work/program.out" >&2; exit 1; }

start_display "$work"
bash scripts/sample.sh "$build" "$work/sample" --picture-link >/dev/null

log=$work/testlog
# Polls `cond` (a command) every 20 ms for at most `secs` seconds.
until_true() {
  local secs=$1; shift
  local tries=$((secs * 50))
  while [ $tries -gt 0 ]; do
    "$@" && return 0
    kill -0 "$prog_pid" 2>/dev/null || fail "the program ended"
    sleep 0.02
    tries=$((tries - 1))
  done
  return 1
}
lines() { grep -c -- "^$1" "$log" 2>/dev/null || true; }
more_lines() { [ "$(lines "$1")" -gt "$2" ]; }
shown_windows() { xdotool search --onlyvisible --class XTavorin 2>/dev/null | wc -l; }
more_windows() { [ "$(shown_windows)" -gt "$1" ]; }

# The keys of command `id` in the Hungarian main menu: the mnemonics of
# its menu-bar entry and its own, lower case, as xdotool names them.
menu_keys() {
  awk -v id="$1" '
    /^menu / { inside = ($0 == "menu HUNMENU"); next }
    !inside { next }
    /^end/ { exit }
    {
      q1 = index($0, "\""); if (!q1) next
      rest = substr($0, q1 + 1); q2 = index(rest, "\""); text = substr(rest, 1, q2 - 1)
      if (q1 == 3) { top = text; next }
      if (q1 == 5 && substr(rest, q2 + 1) + 0 == id) {
        print mn(top), mn(text); exit
      }
    }
    function mn(t,  a) { a = index(t, "&"); return a ? tolower(substr(t, a + 1, 1)) : "" }
  ' resources/menus/hu.txt
}

start_program() {
  rm -f "$log"
  (cd "$work/sample" && XT_TESTLOG=$log exec ${XT_MEMORY_PREFIX:-} ./xtavorin /S >"$work/program.out" 2>&1) &
  prog_pid=$!
  until_true 120 grep -qs "^painted" "$log" || fail "the program did not start"
  until_true 60 grep -qs "^listarea " "$log" || fail "no title index"
  frame=$(xdotool search --onlyvisible --class XTavorin | head -n 1)
  base=$(shown_windows)
}
stop_program() {
  kill "$prog_pid" 2>/dev/null || true
  wait "$prog_pid" 2>/dev/null || true
  prog_pid=
}
focus_frame() { xdotool windowfocus --sync "$frame" 2>/dev/null || true; }

# Chooses command `id` of menu keys `keys` until `cond...` holds.
menu_pick() {
  local id=$1 keys=$2 try posts
  shift 2
  for try in 1 2 3 4 5; do
    posts=$(lines "menupost ")
    focus_frame
    xdotool keydown Alt_L key "${keys% *}" keyup Alt_L
    # The item's key once its menu is posted.
    until_true 20 more_lines "menupost " "$posts" && xdotool key "${keys#* }"
    until_true 20 "$@" && return 0
    xdotool key Escape Escape
  done
  return 1
}

# One open and close of dialog `id` whose menu keys are `$keys`.
dialog_cycle() {
  local id=$1 done0
  done0=$(lines "done $id")
  menu_pick "$id" "$keys" more_windows "$base" || fail "command $id showed no dialog"
  # The dialog takes the keyboard once it is mapped; Escape is its Cancel.
  local k
  for k in Escape Escape Return Return; do
    xdotool key --clearmodifiers "$k"
    until_true 5 more_lines "done $id" "$done0" && break
  done
  more_lines "done $id" "$done0" || fail "the dialog of $id did not close"
  until_true 30 eval '! more_windows "$base"' || fail "a window of $id stayed"
}

# Opens the law text of the title index's current row.
text_open() {
  local open0
  open0=$(lines "textarea ")
  focus_frame
  xdotool key Return
  # The law's note box, when it shows, is taken with Return.
  local tries=3000
  until more_lines "textarea " "$open0" && ! more_windows "$base"; do
    more_windows "$base" && xdotool key Return
    kill -0 "$prog_pid" 2>/dev/null || fail "the program ended"
    tries=$((tries - 1))
    [ $tries -gt 0 ] || fail "Return opened no law text"
    sleep 0.02
  done
}

# Closes the active window with Ablak > Ablak bezárása.
close_active() {
  local close0
  close0=$(lines "done 1073")
  menu_pick 1073 "$(menu_keys 1073)" more_lines "done 1073" "$close0"
}

# One open and close of the law text of the title index's current row.
text_cycle() {
  text_open
  close_active || fail "closing the window closed no law text"
}

# 0 when command `id` ended after `done0` of its ends and a window whose
# handle starts with `prefix` was made after `made0` of them.
opened() { more_lines "done $1" "$2" && more_lines "window $3" "$4"; }

# One open and close of side window `kind` of the open law text. Each open
# makes the window anew: a window that was not closed would only be shown.
side_cycle() {
  local id=${side_command[$1]} prefix=${side_handle[$1]} done0 made0
  done0=$(lines "done $id")
  made0=$(lines "window $prefix")
  menu_pick "$id" "$(menu_keys "$id")" opened "$id" "$done0" "$prefix" "$made0" ||
    fail "command $id opened no $1 window"
  close_active || fail "closing the window closed no $1 window"
}

# The first shown window whose name matches `re`; none: status 1.
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
# Sends `key` to the shown window named like `re` until it goes.
answer() {
  local re=$1 key=$2 w k
  for k in 1 2 3 4 5; do
    w=$(named "$re") || return 0
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key --clearmodifiers $key
    until_true 5 eval '! named "$re" >/dev/null' && return 0
  done
  return 1
}

# One open and close of the comparison of the law text's state with its
# first one: Szöveg > Időállapotok összehasonlítása, Igen (Return) to
# choosing a state, the time states' top row taken with Return. The state
# opened for it goes again once the comparison is shown, so each cycle asks.
compare_cycle() {
  local done0 made0
  done0=$(lines "done 1033")
  made0=$(lines "window 45")
  menu_pick 1033 "$(menu_keys 1033)" named "^Hasonl" >/dev/null || fail "command 1033 asked nothing"
  answer "^Hasonl" Return || fail "the question of 1033 stayed"
  until_true 30 named "^Id.*g.*p$" >/dev/null || fail "no time states to choose from"
  answer "^Id.*g.*p$" "ctrl+Home Return" || fail "the time states stayed"
  until_true 60 opened 1033 "$done0" 45 "$made0" || fail "command 1033 showed no comparison"
  close_active || fail "closing the window closed no comparison"
}

# One open and close of a centre window: the hit list of the documents
# related to the title index's current law over every database (Keresés >
# Kapcsolatok (teljes)..., its dialog taken with Return).
centre_cycle() {
  local done0 made0
  done0=$(lines "done 10594")
  made0=$(lines "window 30")
  menu_pick 10594 "$(menu_keys 10594)" named "^Kapcsol.*dokumentumok$" >/dev/null ||
    fail "command 10594 showed no dialog"
  answer "^Kapcsol.*dokumentumok$" Return || fail "the relations dialog stayed"
  until_true 60 opened 10594 "$done0" 30 "$made0" || fail "command 10594 showed no hit list"
  close_active || fail "closing the window closed no hit list"
}

# One open and close of a second title index: the database-open dialog
# taken with Return opens the database chosen in it.
titles_cycle() {
  local done0 made0 k
  done0=$(lines "done 1013")
  made0=$(lines "window 20")
  menu_pick 1013 "$(menu_keys 1013)" more_windows "$base" || fail "command 1013 showed no dialog"
  for k in 1 2 3 4 5; do
    xdotool key --clearmodifiers Return
    until_true 10 opened 1013 "$done0" 20 "$made0" && break
  done
  opened 1013 "$done0" 20 "$made0" || fail "the database-open dialog opened no title index"
  until_true 30 eval '! more_windows "$base"' || fail "the database-open dialog stayed"
  close_active || fail "closing the window closed no title index"
}

# The windows a double click in the first law's text opens: the single
# footnote (its first section's footnote mark) and the picture window (the
# definition link the sample's --picture-link puts after that subsection),
# with the paragraph that holds the mark and the first digits of the
# window's handles.
declare -A spot_para=([footnote]=4 [picture]=5)
declare -A spot_handle=([footnote]=42 [picture]=46)
spot_x= spot_y=

# Press lines of the law text: a press on a row logs its paragraph
# ("caretpara"), a double click on a character its "click" line instead.
presses() { echo $(($(lines "caretpara $1 ") + $(lines "click $1 "))); }
more_presses() { [ "$(presses "$1")" -ge "$2" ]; }

# A double click at x y in law text `handle`; 0 when a window of `prefix`
# was made by it. Every press is answered before the next one.
probe() {
  local handle=$1 x=$2 y=$3 prefix=$4 made0 pressed0
  made0=$(lines "window $prefix")
  pressed0=$(presses "$handle")
  xdotool mousemove "$x" "$y" click --repeat 2 1
  until_true 20 eval 'more_presses "$handle" $((pressed0 + 2)) || more_lines "window $prefix" "$made0"' ||
    fail "a double click at $x $y was not answered"
  more_lines "window $prefix" "$made0"
}

# Finds the place of kind `kind`'s mark in the open law text once: single
# presses down the text area (five pixels apart, so no two make a double
# click) tell the rows of its paragraph; double clicks along those rows,
# the last row first and from the right, until the kind's window is made.
# Sets spot_x, spot_y; the window found is closed again.
find_spot() {
  local kind=$1 para=${spot_para[$1]} prefix=${spot_handle[$1]} area handle ax ay aw ah
  area=$(grep "^textarea 40" "$log" | tail -n 1)
  read -r _ handle _ ax ay aw ah _ <<<"$area"
  [ -n "$ah" ] || fail "no text area of the law"
  local y x pressed0 got rows=()
  for ((y = ay + 2; y < ay + ah; y += 5)); do
    pressed0=$(presses "$handle")
    focus_frame
    xdotool mousemove "$((ax + aw - 4))" "$y" click 1
    until_true 20 more_presses "$handle" $((pressed0 + 1)) || fail "a press at $y was not answered"
    got=$(grep -E "^(caretpara|click) $handle " "$log" | tail -n 1 | cut -d' ' -f3)
    [ "$got" -lt "$para" ] && continue
    [ "$got" -gt "$para" ] && break
    rows+=("$y")
  done
  [ ${#rows[@]} -gt 0 ] || fail "no row of paragraph $para in the law text"
  local k
  for ((k = ${#rows[@]} - 1; k >= 0; k--)); do
    y=${rows[$k]}
    for ((x = ax + aw - 4; x > ax; x -= 5)); do
      if probe "$handle" "$x" "$y" "$prefix"; then
        spot_x=$x spot_y=$y
        close_active || fail "closing the window closed no $kind window"
        return 0
      fi
    done
  done
  fail "no place in paragraph $para opened a $kind window"
}

# One open and close of the window a double click on the found place
# opens, closed with Ablak > Ablak bezárása.
spot_cycle() {
  local prefix=${spot_handle[$1]} made0 try
  made0=$(lines "window $prefix")
  for try in 1 2 3; do
    focus_frame
    xdotool mousemove "$spot_x" "$spot_y" click --repeat 2 1
    until_true 20 more_lines "window $prefix" "$made0" && break
  done
  more_lines "window $prefix" "$made0" || fail "the double click opened no $1 window"
  close_active || fail "closing the window closed no $1 window"
}

mem() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$prog_pid/status"; }
# The median of the numbers given (of an even count, the lower middle one's
# and the upper's mean, rounded down).
median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print int((v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2) }'
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

for kind in "${kinds[@]}"; do
  case $kind in
    text | subtitles | footnotes | keywords | compare | centre | titles | footnote | picture) ;;
    *)
      keys=$(menu_keys "$kind")
      case $keys in ?" "?) ;; *) fail "command $kind has no menu keys" ;; esac
      ;;
  esac
  start_program
  # The side windows and the comparison are those of the title index's
  # first law, which has subtitles, footnotes, subject keywords and three
  # time states.
  case $kind in subtitles | footnotes | keywords | compare | footnote | picture) text_open ;; esac
  case $kind in footnote | picture) find_spot "$kind" ;; esac
  declare -A rss anon ms
  rss_near=([$first]= [$cycles]=) anon_near=([$first]= [$cycles]=)
  t0=$(now_ms)
  for ((i = 1; i <= cycles; i++)); do
    case $kind in
      text) text_cycle ;;
      titles) titles_cycle ;;
      compare) compare_cycle ;;
      centre) centre_cycle ;;
      subtitles | footnotes | keywords) side_cycle "$kind" ;;
      footnote | picture) spot_cycle "$kind" ;;
      *) dialog_cycle "$kind" ;;
    esac
    # The mean time of the ten cycles up to each point.
    if [ $i -eq $((first - 10)) ] || [ $i -eq $((cycles - 10)) ]; then t0=$(now_ms); fi
    # The readings of the ten cycles up to each point, for their median.
    for point in "$first" "$cycles"; do
      if [ $i -gt $((point - 10)) ] && [ $i -le "$point" ]; then
        rss_near[$point]+=" $(mem VmRSS)"
        anon_near[$point]+=" $(mem RssAnon)"
      fi
    done
    if [ $i -eq $first ] || [ $i -eq "$cycles" ]; then
      rss[$i]=$(mem VmRSS)
      anon[$i]=$(mem RssAnon)
      ms[$i]=$((($(now_ms) - t0) / 10))
    fi
  done
  rmed1=$(median ${rss_near[$first]}) rmed2=$(median ${rss_near[$cycles]})
  amed1=$(median ${anon_near[$first]}) amed2=$(median ${anon_near[$cycles]})
  echo "$kind rss$first ${rss[$first]} rss$cycles ${rss[$cycles]}" \
    "grew $((rss[$cycles] - rss[$first])) med$first $rmed1 med$cycles $rmed2 grew $((rmed2 - rmed1))" \
    "anon$first ${anon[$first]} anon$cycles ${anon[$cycles]} grew $((anon[$cycles] - anon[$first]))" \
    "med$first $amed1 med$cycles $amed2 grew $((amed2 - amed1))" \
    "ms$first ${ms[$first]} ms$cycles ${ms[$cycles]}"
  stop_program
done
