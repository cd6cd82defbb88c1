#!/usr/bin/env bash
# A screen smaller than the device screen (an Xvfb server of 200 x 240) is refused: the sentence
# on standard error and in a message box, no window of the game, no data folder; Enter closes the
# box and the program ends with exit code 1. The one-copy lock goes with it: the next start is
# refused the same way, not taken for a second copy.
# Usage: small_screen_xvfb_test.sh QUENDAL      (exit 77: the X tools are not installed)
set -u
game=$1
for tool in Xvfb xdotool; do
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
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

xvfb_start "$work" -screen 0 200x240x24 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# The box's title is a UTF-8 property that xdotool cannot match by name: it is the only window
# on the screen (the root window aside).
root=$(xdotool search --maxdepth 0 --class '' | head -1)
box_shown() { box=$(xdotool search --onlyvisible --class '' 2>/dev/null | grep -vx "$root" | head -1); [ -n "$box" ]; }
sentence="The screen is too small: Quendal needs 240 x 320 pixels, this one has 200 x 240."
for start in first second; do
  : >"$work/game.log"
  "$game" --data-dir "$work/data" >"$work/game.log" 2>&1 &
  game_pid=$!
  pids=("$game_pid")
  box_or_end() { box_shown || wait_gone "$game_pid"; }
  wait_for 30 "the refusal box at the $start start" box_or_end && box_shown ||
    fail "no refusal box at the $start start: $(cat "$work/game.log")"
  grep -qxF "$game: $sentence" "$work/game.log" ||
    fail "the $start start did not say it on standard error: $(cat "$work/game.log")"
  [ -z "$(xdotool search --name '^Quendal$' 2>/dev/null)" ] || fail "a window of the game was made"
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  wait_process_end "$game_pid" 20 "the game to end after Enter in the box" ||
    fail "the game did not end after Enter in the box"
  [ "$EXIT_STATUS" = 1 ] || fail "exit code $EXIT_STATUS after the refusal, not 1: $(cat "$work/game.log")"
  [ ! -e "$work/data" ] || fail "the refused program made its data folder"
  [ "$(wc -l <"$work/game.log")" = 1 ] || fail "more was said than the refusal: $(cat "$work/game.log")"
done
pids=()
wait_report
echo "PASS: a screen of 200 x 240 is refused with a box, on standard error and exit code 1"
