#!/usr/bin/env bash
# The window's class is the desktop file's id, so a desktop matches the window to its launcher
# (the icon in the task bar, the name in the window list).
# Usage: wm_class_xvfb_test.sh QUENDAL      (exit 77: the X tools are not installed)
set -u
game=$1
app_id=io.github.quendal.Quendal
. "$(dirname "$0")/../support/x_session.sh"
x_session Xvfb xdotool xprop

xvfb_start "$work" -screen 0 1280x1024x24 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS
export SDL_AUDIODRIVER=dummy

"$game" --scale 1 --data-dir "$work/data" >>"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
wait_window 30 Quendal || fail "no window appeared: $(cat "$work/game.log")"
class=$(xprop -id "$WINDOW_ID" WM_CLASS) || fail "xprop could not read the window's WM_CLASS"
expected="WM_CLASS(STRING) = \"$app_id\", \"$app_id\""
[ "$class" = "$expected" ] || fail "the window's class is '$class', not '$expected'"

# A close request ends it in order.
kill -TERM "$game_pid"
wait_process_end "$game_pid" 20 "the game to end after SIGTERM" || fail "the game did not end"
[ "$EXIT_STATUS" = 0 ] || fail "the game ended with $EXIT_STATUS: $(cat "$work/game.log")"
pids=()
wait_report
echo "PASS: the window's class is $app_id"
