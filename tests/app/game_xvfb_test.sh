#!/usr/bin/env bash
# The game itself for real: starts build/quendal in its own Xvfb server at a scale of 2 and plays
# it with xdotool like a player: the options (sound off, the fastest speed), New Game, Local Bar,
# an action at the first turn, Deal for the next hand. The X screen is dumped with xwd and read
# back with xwd-probe at the scaled places. Alt+F4 in the middle of a hand leaves the saved game,
# and the next start offers Continue Game, which shows the same cards again.
# Usage: game_xvfb_test.sh QUENDAL XWD-PROBE      (exit 77: the X tools are not installed)
set -u
game=$1
probe=$2
. "$(dirname "$0")/../support/x_session.sh"
x_session Xvfb xdotool xwd

# -noreset: the server would reset when the game closes (its last client) and refuse xwd meanwhile.
xvfb_start "$work" -screen 0 1280x1024x24 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_RUNTIME_DIR=$work/run
# Quick fold: the hands the human folds out of end in a moment, so the waits for Deal do not
# hang on the opponents' pace (the options panel sets the speed below).
mkdir -p "$work/data"
printf '[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n"quickFold"=dword:00000001\n' >"$work/data/settings.reg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER

SCALE=2
# The screen point of device pixel (x, y): the window's corner plus SCALE times the pixel, in the
# middle of its SCALE x SCALE block.
sx() { echo $((WX + SCALE * $1 + SCALE / 2)); }
sy() { echo $((WY + SCALE * $1 + SCALE / 2)); }
dump() { xwd -root -silent >"$work/shot.xwd"; }
# pixels X Y [X Y ...] (device pixels): their colours on the X screen, RRGGBB, one a line.
pixels() {
  local args=()
  while [ $# -ge 2 ]; do args+=("$(sx "$1")" "$(sy "$2")"); shift 2; done
  dump && "$probe" "$work/shot.xwd" "${args[@]}"
}
# The focused looks of the game's buttons and menu items are blue; everything around them (the
# same buttons unfocused, the felt, the wood, the cards) is not.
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
# expect X Y focused|unfocused WHAT [SECONDS]: waits (20 s unless told) for device pixel (x, y)
# to show a focused look, or not.
expect() {
  got=
  wait_for "${5:-20}" "$4 ($3 at $1,$2)" looks "$1" "$2" "$3" ||
    fail "$4: expected a$([ "$3" = unfocused ] && echo "n") $3 look at device pixel $1,$2, found $got"
}
tap() { xdotool mousemove "$(sx "$1")" "$(sy "$2")" click 1; }
start_game() {
  "$game" --scale $SCALE --data-dir "$work/data" >>"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  wait_window 30 Quendal || fail "no window appeared: $(cat "$work/game.log")"
  wid=$WINDOW_ID
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  WX=$X; WY=$Y
  [ "$WIDTH" = 480 ] && [ "$HEIGHT" = 640 ] || fail "window is ${WIDTH}x${HEIGHT}, not 480x640"
}
# wait_exit PID WHAT: its exit code, or fails after 20 s.
wait_exit() {
  wait_process_end "$1" 20 "the game to end after $2" || fail "the game did not end after $2"
  return "$EXIT_STATUS"
}

# Places (device pixels) that show a focused look or not: the menu's items, Local Bar on the venue
# panel, and at the table the Menu button and the first two action buttons (Deal or Fold, Check
# or Call).
new_game=(40 131); continue_game=(40 100); local_bar=(30 80)
menu_button=(20 290); button1=(8 306)

# Seat 0's two cards: a grid over the corners where their ranks and suits are written.
cards=()
for x in $(seq 89 2 101) $(seq 121 2 133); do
  for y in $(seq 192 2 218); do cards+=("$x" "$y"); done
done

# --- 1. The first start: the main menu at scale 2, no game to continue.
start_game
expect "${new_game[@]}" focused "New Game focused on the first start"
expect "${continue_game[@]}" unfocused "Continue Game dimmed without a game"

# --- 2. Options: sound off, speed 4, OK. The menu is back, as it was.
# The panel takes taps once it has unrolled, when its buttons are drawn: the sound row's focused
# look, on On or on Off.
options_ready() { looks 84 119 focused || looks 150 119 focused; }
tap 120 175
wait_for 20 "the options panel unrolled" options_ready || fail "the options panel did not open"
tap 144 126
tap 157 187
tap 82 229
expect "${new_game[@]}" focused "the menu after the options"

# --- 3. New Game opens the venue panel; Local Bar starts the game at the table.
tap 120 138
expect "${local_bar[@]}" focused "Local Bar focused on the venue panel"
tap 120 85
expect "${menu_button[@]}" focused "the table, its Menu button focused while the hand runs"

# --- 4. The human's first turn (Menu loses its focus, Check or Call takes it) and an action:
# Fold. Should the hand end before the human's turn, Deal comes first: it starts the next hand.
acted=
for _ in $(seq 10); do
  expect "${menu_button[@]}" unfocused "the human to act, or Deal" 90
  if is_blue "$(pixels "${button1[@]}")"; then
    tap 25 306   # Deal
    expect "${menu_button[@]}" focused "the next hand after Deal"
    continue
  fi
  tap 25 306     # Fold
  acted=1
  break
done
[ -n "$acted" ] || fail "the human never had a turn"
expect "${menu_button[@]}" focused "the buttons taken away after Fold"

# --- 5. The hand goes on without the human to its end; Deal starts the next one.
expect "${button1[@]}" focused "Deal at the end of the hand" 120
tap 25 306
expect "${menu_button[@]}" focused "the next hand after Deal"
# Until the human's turn in that hand (or the hand's end): the flow waits, the cards are dealt.
expect "${menu_button[@]}" unfocused "the human to act in the second hand" 120
before=$(pixels "${cards[@]}")
echo "seat 0's cards before closing: $(echo "$before" | sort | uniq -c | tr -s ' \n' ' ')"

# --- 6. Alt+F4 ends the program at once and the game is saved.
xdotool mousemove "$(sx 120)" "$(sy 160)"
xdotool windowfocus --sync "$wid"
xdotool key alt+F4
wait_exit "$game_pid" Alt+F4
code=$?
[ $code = 0 ] || fail "exit code $code after Alt+F4"
[ -s "$work/data/Quendal.sav" ] || fail "no saved game after Alt+F4"

# --- 7. The next start offers Continue Game, focused; it shows the same cards.
start_game
expect "${continue_game[@]}" focused "Continue Game focused with a saved game"
tap 120 100
expect "${menu_button[@]}" unfocused "the table continued at the human's turn"
after=$(pixels "${cards[@]}")
[ "$before" = "$after" ] || fail "the continued game shows other cards: $(echo $before) / $(echo $after)"
xdotool windowfocus --sync "$wid"
xdotool key alt+F4
wait_exit "$game_pid" "the last Alt+F4" || fail "exit code $? at the end"

wait_report
echo "PASS"
