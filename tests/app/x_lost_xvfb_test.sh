#!/usr/bin/env bash
# The X server going away under the game: build/quendal in its own Xvfb server, New Game, Local
# Bar, a hand played to its end (Fold at the human's turn), Deal, and at the human's turn in the
# next hand the server is killed. The program must end by itself, having stored the game as it
# was at that moment (not only the autosave of the hand before): the save loads with the human to
# act in that hand, every chip accounted for, and plays on; a new start offers Continue Game and
# continues it at the same turn.
# Usage: x_lost_xvfb_test.sh QUENDAL XWD-PROBE SAVE-PROBE      (exit 77: no X tools)
set -u
game=$1
probe=$2
save_probe=$3
. "$(dirname "$0")/../support/x_session.sh"
x_session Xvfb xdotool xwd
# The game may hang on the lost server: its processes are killed outright.
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}
fail() { echo "FAIL: $*"; [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"; exit 1; }

start_xvfb() {
  xvfb_start "$work" -screen 0 1280x1024x24 -nolisten tcp -noreset ||
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}
export XDG_RUNTIME_DIR=$work/run
# The fastest speed, and quick fold: the hands the human folds out of end in a moment, so the
# waits for the human's turn do not hang on the opponents' pace.
mkdir -p "$work/data"
printf '[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n"gameSpeed"=dword:00000003\n"quickFold"=dword:00000001\n' >"$work/data/settings.reg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER

SCALE=2
sx() { echo $((WX + SCALE * $1 + SCALE / 2)); }
sy() { echo $((WY + SCALE * $1 + SCALE / 2)); }
pixels() {
  local args=()
  while [ $# -ge 2 ]; do args+=("$(sx "$1")" "$(sy "$2")"); shift 2; done
  xwd -root -silent >"$work/shot.xwd" && "$probe" "$work/shot.xwd" "${args[@]}"
}
# The focused looks of the game's buttons and menu items are blue; nothing around them is.
is_blue() {
  local r=$((16#${1:0:2})) g=$((16#${1:2:2})) b=$((16#${1:4:2}))
  [ $((b - r)) -ge 60 ] && [ $((b - g)) -ge 20 ]
}
# looks X Y focused|unfocused: whether device pixel (x, y) shows that look now (the colour in got).
looks() {
  got=$(pixels "$1" "$2")
  [ -n "$got" ] || return 1
  if is_blue "$got"; then [ "$3" = focused ]; else [ "$3" = unfocused ]; fi
}
# expect X Y focused|unfocused WHAT [SECONDS]: waits (20 s unless told) for the look.
expect() {
  got=
  wait_for "${5:-20}" "$4 ($3 at $1,$2)" looks "$1" "$2" "$3" && return 0
  fail "$4: expected a$([ "$3" = unfocused ] && echo "n") $3 look at device pixel $1,$2, found $got"
}
tap() { xdotool mousemove "$(sx "$1")" "$(sy "$2")" click 1; }
start_game() {
  if [ "${1:-}" = closed-stderr ]; then
    # Standard error a pipe whose reader is gone by the time the display goes: every message
    # the program writes then fails (EPIPE), and none may end it before the game is stored.
    rm -f "$work/stderr"
    mkfifo "$work/stderr"
    exec 9<>"$work/stderr"
    "$game" --scale $SCALE --data-dir "$work/data" >>"$work/game.log" 2>"$work/stderr" 9<&- &
  else
    "$game" --scale $SCALE --data-dir "$work/data" >>"$work/game.log" 2>&1 &
  fi
  game_pid=$!
  pids+=("$game_pid")
  wait_window 30 Quendal || fail "no window appeared"
  wid=$WINDOW_ID
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  WX=$X; WY=$Y
}
new_game=(40 131); continue_game=(40 100); local_bar=(30 80); menu_button=(20 290); button1=(8 306)

# --- 1. New Game, Local Bar: the table.
start_xvfb
start_game closed-stderr
exec 9<&-
expect "${new_game[@]}" focused "New Game focused on the first start"
tap 120 138
expect "${local_bar[@]}" focused "Local Bar focused on the venue panel"
tap 120 85
expect "${menu_button[@]}" focused "the table, its Menu button focused while the hand runs"

# --- 2. Fold at the human's turns and Deal after each hand, until the human's turn in a hand
# that Deal started. Menu loses its focus to Deal (then button 1 is blue) or to Check or Call.
row_focused() {
  local colour
  for colour in $(pixels "${button1[@]}" 60 306 150 306 195 306); do
    is_blue "$colour" && return 0
  done
  return 1
}
dealt=
for _ in $(seq 20); do
  expect "${menu_button[@]}" unfocused "the human to act, or Deal" 120
  # Menu's focus goes a moment before the row's is drawn: read the row once one of its buttons
  # shows the focused look (Deal, or at the human's turn Check or Call, or All In alone).
  wait_for 20 "a focused look in the row of actions" row_focused ||
    fail "Menu lost its focus, but no action button took it"
  if is_blue "$(pixels "${button1[@]}")"; then
    tap 25 306   # Deal
    dealt=1
    expect "${menu_button[@]}" focused "the next hand after Deal"
    continue
  fi
  [ -n "$dealt" ] && break
  tap 25 306     # Fold
  expect "${menu_button[@]}" focused "the buttons taken away after Fold"
done
[ -n "$dealt" ] || fail "no hand was dealt with Deal"
[ -s "$work/data/Quendal.sav" ] || fail "no autosave at the end of the first hand"
"$save_probe" "$work/data/Quendal.sav" >"$work/autosaved.txt" 2>&1 ||
  fail "the autosave does not load: $(cat "$work/autosaved.txt")"

# --- 3. The X server goes away at the human's turn: the program ends by itself.
kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
wait_process_end "$game_pid" 30 "the program to end after the X server went away" ||
  fail "the program still runs $(wait_bound 30) s after the X server went away"
code=$EXIT_STATUS
echo "the program ended with exit code $code after the X server went away"
[ "$code" -ne 0 ] || fail "exit code 0 after losing the display"
[ "$code" -ne 141 ] || fail "ended by SIGPIPE (exit code 141) writing to its closed standard error"

# --- 4. The save holds the hand as it was at the kill: the human to act in a later hand than the
# autosave's, every chip there, and it plays on.
"$save_probe" "$work/data/Quendal.sav" >"$work/saved.txt" 2>&1 ||
  fail "the save left does not load or play on: $(cat "$work/saved.txt")"
cat "$work/saved.txt"
line=$(head -1 "$work/saved.txt")
[[ $line =~ ^hand\ ([0-9]+),\ flow\ state\ 3,\ human\ to\ act\ 1,\ active\ 1,\ chips\ ([0-9]+)\ of\ ([0-9]+)$ ]] ||
  fail "the save is not the human's turn in a match: $line"
hand=${BASH_REMATCH[1]}
[ "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ] || fail "chips missing: $line"
autosaved_hand=$(sed -n 's/^hand \([0-9]*\),.*/\1/p' "$work/autosaved.txt")
[ "$hand" -gt "$autosaved_hand" ] ||
  fail "the save is the autosave of hand $autosaved_hand, not hand $hand at the kill"

# --- 5. A new start continues that hand at the human's turn.
start_xvfb
start_game
expect "${continue_game[@]}" focused "Continue Game focused after the lost display"
tap 120 100
expect "${menu_button[@]}" unfocused "the table continued at the human's turn"
xdotool windowfocus --sync "$wid"
xdotool key alt+F4
wait_process_end "$game_pid" 20 "the game to end after Alt+F4" || fail "the game did not end after Alt+F4"
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS at the end"
"$save_probe" "$work/data/Quendal.sav" >/dev/null 2>&1 || fail "the last save does not load"
wait_report
echo "PASS"
