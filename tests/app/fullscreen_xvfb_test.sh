#!/usr/bin/env bash
# F11 for real: the game in its own 1280 x 1024 Xvfb server at a scale of 2 (a 480 x 640
# window). F11 makes the window cover the screen with the device screen at the largest whole
# factor that fits (3: 720 x 960, centred at 280, 32), every device pixel a 3 x 3 square, black
# around it; the second F11 gives the window back at its size and place, showing what it showed.
# The choice is kept in the settings store: a game ended in full screen starts in full screen,
# and F11 then gives the window of the scale. Full screen is the window manager's to grant:
# xvfb-wm stands in for the desktop's. Where nobody grants it (no manager at all, or twm, which
# frames windows but has no full screen) F11 changes nothing and is not stored.
# Usage: fullscreen_xvfb_test.sh QUENDAL XWD-PROBE XVFB-WM   (exit 77: the X tools are not installed)
set -u
game=$1
probe=$2
wm=$3
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (./scripts/deps.sh)"; exit 77; }
done

. "$(dirname "$0")/../support/waits.sh"

work=$(mktemp -d)
chmod 700 "$work"
pids=()
xvfb_pid=
cleanup() {
  stop_processes "${pids[@]}"
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  # KEEP=DIR keeps the screen dumps, the settings and the game's output there.
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

xvfb_start "$work" -screen 0 1280x1024x24 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
"$wm" >"$work/wm.log" 2>&1 &
pids+=($!)
wm_ready() { grep -q ready "$work/wm.log"; }
wait_for 20 "the window manager to say it is ready" wm_ready ||
  fail "the window manager did not start: $(cat "$work/wm.log")"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER

settings=$work/data/settings.reg
start_game() {
  "$game" --scale 2 --data-dir "$work/data" >>"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  wait_window 30 Quendal || fail "no window appeared: $(cat "$work/game.log")"
  wid=$WINDOW_ID
}
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "${WIDTH}x$HEIGHT+$X+$Y"
}
# expect_geometry WxH+X+Y WHAT: waits (up to 20 s) for the window to take it.
geometry_is() { got=$(geometry) && [ "$got" = "$1" ]; }
expect_geometry() {
  got=
  wait_for 20 "$2 ($1)" geometry_is "$1" || fail "$2: the window is $got, not $1"
}
key() {
  xdotool mousemove 640 512
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key "$1"
}
# wait_exit PID WHAT: its exit code, or fails after 20 s.
wait_exit() {
  wait_process_end "$1" 20 "the game to end after $2" || fail "the game did not end after $2"
  return "$EXIT_STATUS"
}

# Device pixels looked at: a grid over the main menu (its edges included), and the middle of each
# one's square on the X screen at a scale S with the device screen's corner at (OX, OY).
grid=()
for x in 0 7 40 90 120 181 239; do
  for y in 0 13 60 100 131 175 212 240 300 319; do grid+=("$x" "$y"); done
done
# shot S OX OY: the grid's colours, one a line.
shot() {
  local s=$1 ox=$2 oy=$3 args=() i
  for ((i = 0; i < ${#grid[@]}; i += 2)); do
    args+=($((ox + s * grid[i] + s / 2)) $((oy + s * grid[i + 1] + s / 2)))
  done
  xwd -root -silent >"$work/shot.xwd" && "$probe" "$work/shot.xwd" "${args[@]}"
}
# expect_shot S OX OY WHAT: waits (up to 20 s) for the screen to show the windowed picture there.
shot_is_windowed() { got=$(shot "$1" "$2" "$3") && [ "$got" = "$windowed" ]; }
expect_shot() {
  got=
  wait_for 20 "$4 (the window's picture at scale $1)" shot_is_windowed "$1" "$2" "$3" && return 0
  fail "$4: the picture at scale $1 from $2,$3 is not the window's: $(diff <(echo "$windowed") <(echo "$got") | head -5)"
}
# The full screen picture: each device pixel of the grid a 3 x 3 square of one colour, and
# black all round the 720 x 960 device screen at (280, 32).
check_full_screen() {
  local args=() x y dx dy i
  for ((i = 0; i < ${#grid[@]}; i += 2)); do
    for dx in 0 1 2; do
      for dy in 0 1 2; do args+=($((280 + 3 * grid[i] + dx)) $((32 + 3 * grid[i + 1] + dy))); done
    done
  done
  xwd -root -silent >"$work/shot.xwd"
  local colours
  colours=$("$probe" "$work/shot.xwd" "${args[@]}") || fail "xwd-probe"
  for ((i = 0; i < ${#grid[@]} / 2; ++i)); do
    [ "$(sed -n "$((9 * i + 1)),$((9 * i + 9))p" <<<"$colours" | sort -u | wc -l)" = 1 ] ||
      fail "$1: device pixel ${grid[2 * i]},${grid[2 * i + 1]} is not a square of one colour"
  done
  local border
  border=$("$probe" "$work/shot.xwd" 0 0 279 32 279 991 1000 32 1000 991 280 31 999 31 280 992 999 992 1279 1023 640 0 640 1023 | sort -u)
  [ "$border" = 000000 ] || fail "$1: the border is not all black: $(echo $border)"
}

# --- 1. The first start: a window at the scale, showing the main menu.
start_game
expect_geometry 480x640+400+192 "the first window"
# The menu is drawn once the grid shows its colours and two dumps in a row agree.
windowed=
menu_drawn() {
  local now
  now=$(shot 2 400 192) || return 1
  [ "$(sort -u <<<"$now" | wc -l)" -ge 4 ] && [ "$now" = "$windowed" ] && return 0
  windowed=$now
  return 1
}
wait_for 20 "the main menu drawn" menu_drawn || fail "the main menu is not drawn: $(echo $windowed)"

# --- 2. F11: the whole screen, the picture at 3x, centred on black.
key F11
expect_geometry 1280x1024+0+0 "full screen"
expect_shot 3 280 32 "full screen"
check_full_screen "full screen"
stored() { grep -q "^\"fullScreen\"=dword:0000000$1" "$settings" 2>/dev/null; }
wait_for 20 "full screen in the settings store" stored 1 || fail "full screen is not in the settings store"

# --- 3. F11 again: the window as it was, the same picture (F11 never reached the menu).
key F11
expect_geometry 480x640+400+192 "back to the window"
expect_shot 2 400 192 "back to the window"
wait_for 20 "the window in the settings store" stored 0 || fail "the window is not in the settings store"

# --- 4. Left in full screen, the game's end keeps it (the game stores its settings then too).
key F11
expect_geometry 1280x1024+0+0 "full screen again"
key alt+F4
wait_exit "$game_pid" "Alt+F4 in full screen" || fail "exit code $? after Alt+F4 in full screen"
grep -q '^"fullScreen"=dword:00000001' "$settings" || fail "full screen lost at the end: $(cat "$settings")"
grep -q '^"gameSpeed"=' "$settings" || fail "the game's own settings are missing"

# --- 5. The next start opens in full screen; F11 gives the window of the scale.
start_game
expect_geometry 1280x1024+0+0 "the start in full screen"
expect_shot 3 280 32 "the start in full screen"
check_full_screen "the start in full screen"
key F11
expect_geometry 480x640+400+192 "the window after a start in full screen"
expect_shot 2 400 192 "the window after a start in full screen"
key alt+F4
wait_exit "$game_pid" Alt+F4 || fail "exit code $? after Alt+F4"

# --- 6. Left as a window, it starts as one.
start_game
expect_geometry 480x640+400+192 "the start as a window"
key alt+F4
wait_exit "$game_pid" "the last Alt+F4" || fail "exit code $? at the end"

# F11 where nobody grants full screen changes nothing: not the window's place, size or pixels,
# and not the settings. Whether F11 was handled is seen from keys sent after it: Down moves the
# menu's focus (the picture changes), Up moves it back (the picture is the old one again).
window_dump() { xwd -id "$wid" -silent >"$work/$1.xwd"; }
dump_is() { window_dump now && cmp -s "$work/now.xwd" "$work/$1.xwd"; }
dump_is_not() { ! dump_is "$1"; }
# f11_changes_nothing WHAT GEOMETRY [PRESSES]: F11 (once unless told), Down, Up: the same window.
f11_changes_nothing() {
  local i sum
  sum=$(md5sum <"$settings")
  wait_for 20 "$1: the menu drawn" menu_drawn_in_dump || fail "$1: the menu is not drawn"
  for ((i = 0; i < ${3:-1}; ++i)); do key F11; done
  key Down
  wait_for 20 "$1: the menu's focus moved by Down after F11" dump_is_not before ||
    fail "$1: Down after F11 changed nothing"
  key Up
  wait_for 20 "$1: the same picture after F11, Down and Up" dump_is before ||
    fail "$1: the window's picture changed"
  got=$(geometry)
  [ "$got" = "$2" ] || fail "$1: the window is $got, not $2"
  [ "$(md5sum <"$settings")" = "$sum" ] || fail "$1: the settings changed: $(cat "$settings")"
}
# The menu is drawn once two dumps in a row agree and show more than one colour.
menu_drawn_in_dump() {
  window_dump before && cmp -s "$work/before.xwd" "$work/last.xwd" && return 0
  cp "$work/before.xwd" "$work/last.xwd"
  return 1
}

# --- 7. No window manager at all (the last one ended: its marks on the root window are stale).
stop_processes "${pids[0]}"
start_game
expect_geometry 480x640+400+192 "the start without a window manager"
rm -f "$work/last.xwd"
f11_changes_nothing "F11 without a window manager" 480x640+400+192
key alt+F4
wait_exit "$game_pid" "Alt+F4 without a window manager" || fail "exit code $? without a window manager"
stored 0 || fail "full screen is stored after F11 without a window manager: $(cat "$settings")"
start_game
expect_geometry 480x640+400+192 "the next start without a window manager"
key alt+F4
wait_exit "$game_pid" "the next Alt+F4 without a window manager" || fail "exit code $?"

# --- 8. A manager that frames windows but has no full screen (twm): F11 twice leaves the window
# exactly where it was (moving it back by its own idea of the place misplaced it by the frame).
if command -v twm >/dev/null 2>&1; then
  twm >"$work/twm.log" 2>&1 &
  pids+=($!)
  start_game
  # Framed, the window's place is read on the screen (xdotool reads it from inside the frame).
  geometry() { xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF} END {print w "x" h "+" x "+" y}'; }
  framed() { [ "$(xwininfo -id "$wid" -tree | awk '/Parent window id/ {print $4}')" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ]; }
  wait_for 20 "twm to frame the window" framed || fail "twm did not frame the window"
  framed_at=$(geometry)
  rm -f "$work/last.xwd"
  f11_changes_nothing "F11 twice under twm" "$framed_at" 2
  key alt+F4
  wait_exit "$game_pid" "Alt+F4 under twm" || fail "exit code $? under twm"
else
  echo "twm is not installed: the framed window manager's part is left out (./scripts/deps.sh)"
fi

wait_report
echo "PASS"
