#!/usr/bin/env bash
# The game's figures as a player sees them, measured on this machine:
#   - start to the first mapped window and the first drawn frame (needs a timing probe: pass
#     FIRSTFRAME=/path/to/a-program that prints "map_ms=... frame_ms=..." for a command it starts);
#   - resident memory and idle processor use at the table, waiting for the player (Xvfb, xdotool);
#   - simulated hands per second for each venue (quendal-sim).
# With --compare, the same desktop figures of PokerTH, a popular open-source hold'em game, are
# taken in the same run: its Debian package is installed for the measurement and purged after
# (exactly the packages that install brought in), so the machine is left as it was. The script
# ends only the processes it started, by their ids.
# Usage: scripts/figures.sh [--compare]   (after a build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$PWD/build/quendal
sim=$PWD/build/quendal-sim
probe=$PWD/build/xwd-probe
[ -x "$game" ] && [ -x "$sim" ] && [ -x "$probe" ] ||
  { echo "figures.sh: build the game and its tests first (./test.sh)" >&2; exit 2; }
. tests/support/waits.sh
compare=false
[ "${1:-}" = --compare ] && compare=true

work=$(mktemp -d)
xvfb_pid=
# The programs this script started (itself, or through the first-frame probe) and has not
# ended yet, by id.
started=()
# The packages an install for --compare would bring in, and those already on the machine then.
to_install=()
installed_before=
installed() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 2>/dev/null | awk '$1 == "ii" {print $2}'
}
cleanup() {
  [ ${#started[@]} -gt 0 ] && stop_processes "${started[@]}"
  [ -n "$xvfb_pid" ] && stop_processes "$xvfb_pid"
  if [ ${#to_install[@]} -gt 0 ]; then
    # Of those, the ones that were not there before and are now: ours to take away again.
    local LC_ALL=C ours
    mapfile -t ours < <(comm -13 <(sort <<<"$installed_before") \
      <(printf '%s\n' "${to_install[@]}" | sort) | comm -12 - <(installed | sort))
    [ ${#ours[@]} = 0 ] || apt-get remove -y --purge "${ours[@]}" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
xvfb_start "$work" -screen 0 1280x1024x24 -br -nolisten tcp -noreset ||
  { echo "figures.sh: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Resident memory (kB) and processor ticks over 10 s of a running program.
settle() {
  local pid=$1 a b
  a=$(ticks "$pid")
  sleep 10
  b=$(ticks "$pid")
  echo "rss_kb=$(awk '/VmRSS/{print $2}' "/proc/$pid/status") idle_ticks_10s=$((b - a)) (ticks of 1/$(getconf CLK_TCK) s)"
}

# The probe leaves the program it timed running and names it ("pid=N map_ms=... frame_ms=...").
first_frames() {
  [ -n "${FIRSTFRAME:-}" ] || { echo "  first frame: FIRSTFRAME not given"; return 0; }
  local line timed
  for _ in 1 2 3; do
    line=$(HOME=$work XDG_DATA_HOME=$work XDG_CONFIG_HOME=$work "$FIRSTFRAME" 20 "$@" 2>/dev/null |
      grep -m 1 '^pid=[0-9]* ' || true)
    timed=$(sed -n 's/^pid=\([0-9]*\) .*/\1/p' <<<"$line")
    [ -n "$timed" ] || { echo "  first frame: the probe named no program"; continue; }
    echo "  ${line#pid=* }"
    started=("$timed")
    sleep 1
    stop_processes "$timed"
    wait_for 20 "$1 to end" wait_gone "$timed" >&2 || true
    started=()
  done
}

echo "== Quendal"
first_frames "$game" --data-dir "$work/q"
"$game" --data-dir "$work/q" >/dev/null 2>&1 &
pid=$!
started=("$pid")
wait_window 30 Quendal >&2 || { echo "figures.sh: the game's window did not appear" >&2; exit 1; }
geometry=$(xdotool getwindowgeometry "$WINDOW_ID" | tr -d ' ')
position=$(sed -n 's/^Position:\([0-9]*,[0-9]*\).*/\1/p' <<<"$geometry")
x=${position%,*}
y=${position#*,}
scale=$(($(sed -n 's/^Geometry:\([0-9]*\)x.*/\1/p' <<<"$geometry") / 240))
# The focused looks of the menus and buttons are blue.
focused_at() {
  local c
  xwd -root -silent >"$work/shot.xwd" &&
    c=$("$probe" "$work/shot.xwd" $((x + $1 * scale + scale / 2)) $((y + $2 * scale + scale / 2))) &&
    [ $((16#${c:4:2} - 16#${c:0:2})) -ge 60 ] && [ $((16#${c:4:2} - 16#${c:2:2})) -ge 20 ]
}
not_focused_at() { ! focused_at "$@"; }
# New Game, then Local Bar (once the venue panel shows it focused); the first hand deals itself
# and stops at the player's turn, where the Menu button loses its focus.
wait_for 20 "the main menu" focused_at 40 131 >&2 || exit 1
xdotool mousemove $((x + 120 * scale)) $((y + 140 * scale)) click 1
wait_for 20 "the venue panel" focused_at 30 80 >&2 || exit 1
xdotool mousemove $((x + 120 * scale)) $((y + 87 * scale)) click 1
wait_for 20 "the table" focused_at 20 290 >&2 || exit 1
wait_for 120 "the player's turn" not_focused_at 20 290 >&2 || exit 1
echo "  at the table, scale $scale, waiting for the player: $(settle "$pid")"
kill "$pid"
wait "$pid" 2>/dev/null || true
started=()

echo "== quendal-sim (200 matches, seed 1)"
for venue in 0 1 2 3; do
  echo "  venue $venue: $("$sim" --venue "$venue" --matches 200 --seed 1 | tail -1)"
done

if $compare; then
  echo "== PokerTH"
  if ! command -v /usr/games/pokerth >/dev/null; then
    installed_before=$(installed)
    mapfile -t to_install < <(apt-get install -s --no-install-recommends pokerth 2>/dev/null |
      awk '$1 == "Inst" {print $2}')
    apt-get install -y --no-install-recommends pokerth >/dev/null 2>&1
  fi
  # Its main window follows a smaller first one.
  FF_NAME=PokerTH first_frames /usr/games/pokerth
  HOME=$work /usr/games/pokerth >/dev/null 2>&1 &
  pid=$!
  started=("$pid")
  sleep 8
  echo "  at its start window: $(settle "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  started=()
fi
