#!/usr/bin/env bash
# The game's figures as a player sees them, measured on this machine:
#   - start to the first mapped window and the first drawn frame (needs a timing probe: pass
#     FIRSTFRAME=/path/to/a-program that prints "map_ms=... frame_ms=..." for a command it starts);
#   - resident memory and idle processor use at the table, waiting for the player (Xvfb, xdotool);
#   - simulated hands per second for each venue (quendal-sim).
# With --compare, the same desktop figures of PokerTH, a popular open-source hold'em game, are
# taken in the same run: its Debian package is installed for the measurement and purged after,
# so the machine is left as it was.
# Usage: scripts/figures.sh [--compare]   (after a build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$PWD/build/quendal
sim=$PWD/build/quendal-sim
[ -x "$game" ] && [ -x "$sim" ] || { echo "figures.sh: build the game first (./run.sh or ./test.sh)" >&2; exit 2; }
compare=false
[ "${1:-}" = --compare ] && compare=true

work=$(mktemp -d)
display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1280x1024x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
installed_here=false
cleanup() {
  pkill -P $$ >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  if $installed_here; then
    apt-get remove -y --purge pokerth pokerth-data >/dev/null 2>&1 || true
    apt-get autoremove -y --purge >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1
export DISPLAY=$display

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Resident memory (kB) and processor ticks over 10 s of a running program.
settle() {
  local pid=$1 a b
  a=$(ticks "$pid")
  sleep 10
  b=$(ticks "$pid")
  echo "rss_kb=$(awk '/VmRSS/{print $2}' "/proc/$pid/status") idle_ticks_10s=$((b - a)) (ticks of 1/$(getconf CLK_TCK) s)"
}

first_frames() {
  [ -n "${FIRSTFRAME:-}" ] || { echo "  first frame: FIRSTFRAME not given"; return 0; }
  for _ in 1 2 3; do
    HOME=$work XDG_DATA_HOME=$work XDG_CONFIG_HOME=$work "$FIRSTFRAME" 20 "$@" 2>/dev/null |
      sed -n "s/^pid=[0-9]* /  /p"
    sleep 1
    pkill -f "$1" || true
    sleep 1
  done
}

echo "== Quendal"
first_frames "$game" --data-dir "$work/q"
"$game" --data-dir "$work/q" >/dev/null 2>&1 &
pid=$!
sleep 1.5
geometry=$(xdotool search --name Quendal getwindowgeometry | tr -d ' ')
position=$(sed -n 's/^Position:\([0-9]*,[0-9]*\).*/\1/p' <<<"$geometry")
x=${position%,*}
y=${position#*,}
scale=$(($(sed -n 's/^Geometry:\([0-9]*\)x.*/\1/p' <<<"$geometry") / 240))
# New Game, then Local Bar; the first hand deals itself and stops at the player's turn.
xdotool mousemove $((x + 120 * scale)) $((y + 140 * scale)) click 1
sleep 0.8
xdotool mousemove $((x + 120 * scale)) $((y + 87 * scale)) click 1
sleep 12
echo "  at the table, scale $scale, waiting for the player: $(settle "$pid")"
kill "$pid"
wait "$pid" 2>/dev/null || true

echo "== quendal-sim (200 matches, seed 1)"
for venue in 0 1 2 3; do
  echo "  venue $venue: $("$sim" --venue "$venue" --matches 200 --seed 1 | tail -1)"
done

if $compare; then
  echo "== PokerTH"
  if ! command -v /usr/games/pokerth >/dev/null; then
    apt-get install -y --no-install-recommends pokerth >/dev/null 2>&1
    installed_here=true
  fi
  # Its main window follows a smaller first one.
  FF_NAME=PokerTH first_frames /usr/games/pokerth
  HOME=$work /usr/games/pokerth >/dev/null 2>&1 &
  pid=$!
  sleep 8
  echo "  at its start window: $(settle "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
fi
