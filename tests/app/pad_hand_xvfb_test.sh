#!/usr/bin/env bash
# A whole hand played from a game pad alone, in the game's real window in an Xvfb server of its
# own: quendal-pad-hand plugs a virtual pad into the game it runs and presses it (see
# pad_hand.cpp), from the main menu through a hand the human acts in to the next hand, then
# Start and Exit. Looked at from outside afterwards: the program ended well, the hand history
# holds a finished hand in which "You" checked, called or folded, the dump of the next hand's
# table shows it running, and the saved game is that next hand.
# Usage: pad_hand_xvfb_test.sh QUENDAL-PAD-HAND XWD-PROBE SAVE-PROBE   (exit 77: no Xvfb or xwd)
set -u
program=$1
probe=$2
save_probe=$3
for tool in Xvfb xwd; do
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
  # KEEP=DIR keeps the table's dump, the hand history and the program's output there.
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the program's output:"
  cat "$work/game.log"
  exit 1
}

xvfb_start "$work" -screen 0 1280x1024x24 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The fastest speed, and quick fold for the hands the human is out of.
mkdir -p "$work/data"
{
  printf '[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n'
  printf '"gameSpeed"=dword:00000003\n"quickFold"=dword:00000001\n'
} >"$work/data/settings.reg"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER
# No other pad than the program's own (SDL reads these too).
unset SDL_JOYSTICK_DEVICE SDL_GAMECONTROLLERCONFIG

SCALE=2
: >"$work/game.log"
"$program" "$work/table.xwd" --scale $SCALE --data-dir "$work/data" \
  --hand-history "$work/hands.txt" >>"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
# The program paces itself on the window; this bounds the whole hand.
wait_process_end "$game_pid" 300 "the hand played from the pad and the game ended" ||
  fail "the program did not end"
code=$EXIT_STATUS
cat "$work/game.log"
[ "$code" = 0 ] || fail "exit code $code"

# --- The hand history: a finished hand in which You checked, called or folded.
[ -s "$work/hands.txt" ] || fail "no hand history"
# The hands one by one (each begins with its header line); the first You acted in.
hand=$(awk '/ Hand #/ { n++ } { print > ("'"$work"'/hand." n) }' "$work/hands.txt"
  for f in "$work"/hand.*; do
    if grep -Eq '^You: (checks|calls|folds)' "$f"; then echo "$f"; break; fi
  done)
[ -n "$hand" ] ||
  fail "no hand in the history in which You checked, called or folded: $(cat "$work/hands.txt")"
grep -q '^\*\*\* SUMMARY \*\*\*' "$hand" ||
  fail "the hand You acted in has no summary: $(cat "$hand")"
echo "You in the hand history: $(grep -E '^You: ' "$hand" | tr '\n' ';')"

# --- The next hand's table, as dumped at the human's first turn in it (or its end): the Menu
# button not focused, the action row's Deal, Check or Call, or All In focused.
[ -s "$work/table.xwd" ] || fail "no dump of the table"
is_blue() {
  local r=$((16#${1:0:2})) g=$((16#${1:2:2})) b=$((16#${1:4:2}))
  [ $((b - r)) -ge 60 ] && [ $((b - g)) -ge 20 ]
}
at() { echo $((SCALE * $1 + SCALE / 2)); }
looks=$("$probe" "$work/table.xwd" "$(at 20)" "$(at 290)" "$(at 8)" "$(at 306)" "$(at 60)" \
  "$(at 306)" "$(at 197)" "$(at 306)") || fail "the table's dump cannot be read"
read -r menu deal call all_in <<<"$(echo $looks)"
! is_blue "$menu" || fail "the table's dump: the Menu button focused ($menu)"
is_blue "$deal" || is_blue "$call" || is_blue "$all_in" ||
  fail "the table's dump: nothing focused in the action row ($deal $call $all_in)"

# --- Exit saved the game: the next hand, at the human's turn (numbered after the hands in the
# history), or at its end when it ended before the human's turn (in the history itself).
[ -s "$work/data/Quendal.sav" ] || fail "no saved game after Exit"
"$save_probe" "$work/data/Quendal.sav" >"$work/saved.txt" 2>&1 ||
  fail "the saved game does not load: $(cat "$work/saved.txt")"
head -1 "$work/saved.txt"
saved_hand=$(sed -n 's/^hand \([0-9]*\),.*/\1/p' "$work/saved.txt")
played=$(grep -c ' Hand #' "$work/hands.txt")
if is_blue "$deal"; then expected=$played; else expected=$((played + 1)); fi
[ "$saved_hand" = "$expected" ] ||
  fail "the saved game is at hand $saved_hand, after $played hands in the history"

wait_report
echo "PASS"
