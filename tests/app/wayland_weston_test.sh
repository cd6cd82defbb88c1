#!/usr/bin/env bash
# The game on native Wayland: weston runs on its X11 back end as a window of an Xvfb server, the
# game is started with SDL_VIDEODRIVER=wayland (and no DISPLAY), and the compositor's output is
# dumped with xwd. The headless program draws the same screens first (the main menu, the venue
# panel after a tap on New Game); each must appear in the output, every pixel a 2 x 2 square
# (--scale 2), wherever weston placed the window. A tap on New Game (xdotool's click on weston's
# X window reaches the Wayland client as a pointer event) opens the venue panel, Escape (a key)
# closes it again, Alt+F4 ends the game with exit code 0. Before that, a start that cannot draw in
# its window ends with an error instead of running unseen.
# Usage: wayland_weston_test.sh QUENDAL SCREEN-FIND SHOTS-DIR
#   (exit 77: weston or the X tools are not installed). The dumps, as PNG files, go to SHOTS-DIR.
set -u
game=$1
find=$2
shots=$3
. "$(dirname "$0")/../support/x_session.sh"
x_session Xvfb xdotool xwd weston

# --- 1. The screens as the headless program draws them (the same fresh data folder).
cat >"$work/script.txt" <<EOF
shot $work/menu.png
tap 120 138
wait 3000
shot $work/venue.png
EOF
"$game" --headless --script "$work/script.txt" --data-dir "$work/headless-data" >"$work/headless.log" 2>&1 ||
  fail "the headless program failed: $(cat "$work/headless.log")"

# --- 2. Weston on Xvfb.
xvfb_start "$work" -screen 0 1024x800x24 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=quendal-test
# No idle time: weston would fade its output to black after five minutes of no input.
weston --backend=x11-backend.so --use-pixman --width=800 --height=760 --no-config \
  --idle-time=0 --socket=$socket --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston_pid=$!
pids+=("$weston_pid")
# Its X window is found by its class: it has a name only as _NET_WM_NAME, which xdotool 3.2016
# does not read.
weston_ready() {
  [ -S "$XDG_RUNTIME_DIR/$socket" ] || return 1
  output=$(xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null | head -1)
  [ -n "$output" ]
}
output=
wait_for 30 "weston's socket and its output window" weston_ready ||
  fail "weston did not start: $(tail -n 20 "$work/weston.log" "$work/weston.out")"
xdotool windowfocus --sync "$output" 2>/dev/null

# --- 3. A window SDL cannot draw in (no framebuffer of its own on Wayland, and none through a
# renderer either): said, and the program ends with an error, leaving the lock to the next.
env -u DISPLAY WAYLAND_DISPLAY=$socket SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
  SDL_FRAMEBUFFER_ACCELERATION=0 "$game" --scale 2 --data-dir "$work/data" >"$work/no-surface.log" 2>&1 &
no_surface_pid=$!
pids+=("$no_surface_pid")
wait_process_end "$no_surface_pid" 30 "the game without a window surface to end" ||
  fail "the game without a window surface still runs: $(cat "$work/no-surface.log")"
[ "$EXIT_STATUS" = 1 ] || fail "without a window surface the game ended with $EXIT_STATUS, not 1"
grep -q "cannot draw in the window" "$work/no-surface.log" ||
  fail "without a window surface the game did not say why: $(cat "$work/no-surface.log")"

# --- 4. The game on Wayland only: no X display to fall back on.
env -u DISPLAY WAYLAND_DISPLAY=$socket SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
  "$game" --scale 2 --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")

mkdir -p "$shots"
rm -f "$shots"/*-not-found.png
# Weston draws the pointer over the window: it is kept on the empty middle of weston's panel,
# which no window covers.
park_pointer() { xdotool mousemove --window "$output" 400 10; }
park_pointer
# shows NAME: the headless screen NAME.png is in weston's output now (its place in at).
shows() {
  xwd -id "$output" -silent >"$work/$1.xwd" 2>/dev/null || return 1
  at=$("$find" "$work/$1.xwd" "$work/$1.png" 2 2>/dev/null)
}
# expect NAME WHAT: waits (up to 30 s) for it; the dump in which it was found is kept as a PNG.
expect() {
  at=
  if ! wait_for 30 "$2 in weston's output" shows "$1"; then
    "$find" "$work/$1.xwd" "$work/$1.png" 2 "$shots/$1-not-found.png" >/dev/null 2>&1
    kill -0 "$game_pid" 2>/dev/null || fail "$2: the game ended: $(cat "$work/game.log")"
    fail "$2: not in weston's output (dump: $shots/$1-not-found.png; the game said: $(cat "$work/game.log"))"
  fi
  "$find" "$work/$1.xwd" "$work/$1.png" 2 "$shots/$1.png" >/dev/null
}
expect menu "the main menu"
read -r mx my <<<"$at"
echo "the main menu at $mx,$my of weston's output: $shots/menu.png"

# --- 5. A tap on New Game (device pixel 120, 138) opens the venue panel.
# The click only once weston has taken the pointer there: its arrow drawn over the menu.
# Under load weston now and then missed a motion; each look moves the pointer again, by a pixel
# to and fro, so that every try is a real motion inside the button. A click that weston still
# did not take (the menu unchanged, the pointer parked again) is made again: on the menu it can
# only be the tap on New Game.
moves=0
pointer_over_menu() {
  moves=$((moves + 1))
  xdotool mousemove --window "$output" $((mx + 2 * 120 + 1 + moves % 2)) $((my + 2 * 138 + 1))
  ! shows menu
}
for try in 1 2 3; do
  wait_for 20 "weston's pointer over the menu" pointer_over_menu || continue
  xdotool click 1
  park_pointer
  wait_for 10 "the venue panel after a tap on New Game" shows venue && break
  shows menu || break
done
expect venue "the venue panel after a tap on New Game"
echo "the venue panel: $shots/venue.png"

# --- 6. Escape, a key, closes it: the menu again, at the same place.
# Keys through the X server's own input (XTEST) to weston's window, which has had the X focus
# since weston started (a key right after the focus moved was now and then lost on the way).
xdotool key Escape
expect menu "the main menu after Escape"
[ "$at" = "$mx $my" ] || fail "the window moved from $mx,$my to $at"

# --- 7. Alt+F4 ends the game in order.
xdotool key alt+F4
wait_process_end "$game_pid" 20 "the game to end after Alt+F4" ||
  fail "the game did not end after Alt+F4: $(cat "$work/game.log")"
[ "$EXIT_STATUS" = 0 ] || fail "the game ended with $EXIT_STATUS: $(cat "$work/game.log")"
pids=("$weston_pid")

wait_report
echo "PASS: the game on Wayland shows its screens and takes a tap and keys"
