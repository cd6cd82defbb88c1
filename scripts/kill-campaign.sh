#!/usr/bin/env bash
# Kills the game at random moments and asks the next start what is left: the saved game must
# load, the records (entered, won) must never go back, and no more than the hand in progress may
# be lost (the save is never behind the last hand the hand history wrote but one).
# Usage: scripts/kill-campaign.sh [RANDOM-KILLS] [KILLS-AT-THE-END]   (200 200 unless told)
# Needs build/quendal and build/save-probe (./test.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
game=${QUENDAL_GAME:-$PWD/build/quendal}
probe=${SAVE_PROBE:-$PWD/build/save-probe}
[ -x "$game" ] && [ -x "$probe" ] || { echo "kill-campaign.sh: build the game and its tests first" >&2; exit 2; }
random_kills=${1:-200}
end_kills=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
history=$work/hands.txt

# Continue (or a new Local Bar match when none is in progress), then hands played by calling
# (F2) and dealing (F1), and the window closed.
play=$work/play.txt
{
  for _ in $(seq 30); do printf 'key 194\nwait 20000\nkey 193\nwait 20000\n'; done
  printf 'close\n'
} >"$play.tail"

unloadable=0 backwards=0 lost=0 runs=0
last_entered="0 0 0 0" last_won="0 0 0 0"
# ge "a b c d" "e f g h": each of the first at least the second's.
ge() {
  local a=($1) b=($2) i
  for i in 0 1 2 3; do [ "${a[$i]}" -ge "${b[$i]}" ] || return 1; done
}
check() {
  runs=$((runs + 1))
  [ -e "$data/Quendal.sav" ] || return 0
  local out
  if ! out=$("$probe" "$data/Quendal.sav" 2>&1); then
    unloadable=$((unloadable + 1))
    echo "run $runs: the save does not load: $(head -1 <<<"$out")"
    # The next start keeps it aside and begins anew: so does the campaign.
    return 0
  fi
  local hand entered won
  hand=$(sed -n 's/^hand \([0-9]*\),.*/\1/p' <<<"$out")
  entered=$(sed -n 's/^records entered \([0-9 ]*\) won .*/\1/p' <<<"$out")
  won=$(sed -n 's/^records entered .* won \([0-9 ]*\)$/\1/p' <<<"$out")
  if ! ge "$entered" "$last_entered" || ! ge "$won" "$last_won"; then
    backwards=$((backwards + 1))
    echo "run $runs: records went back: entered $entered (was $last_entered), won $won (was $last_won)"
  fi
  last_entered=$entered last_won=$won
  # The hand history's last hand of the match in the save: the save may be one hand behind.
  local written
  written=$(grep -c '^Quendal Hand\|^[A-Za-z]* Hand #' "$history" 2>/dev/null || true)
  if [ -n "$hand" ] && [ -s "$work/match-start" ]; then
    local first
    first=$(cat "$work/match-start")
    if [ $((written - first + 1)) -gt $((hand + 1)) ]; then
      lost=$((lost + 1))
      echo "run $runs: the save holds hand $hand, the history $((written - first + 1)) hands of the match"
    fi
  fi
  grep -q 'active 1' <<<"$out" || rm -f "$work/match-start"
}
one_run() {  # one_run DELAY-SECONDS
  local active=0
  [ -e "$data/Quendal.sav" ] && "$probe" "$data/Quendal.sav" 2>/dev/null | grep -q 'active 1' && active=1
  if [ "$active" = 1 ]; then
    printf 'key 13\nwait 300\n' >"$play"
  else
    printf 'key 13\nwait 300\nkey 13\nwait 300\n' >"$play"
    # The hands of this match start after those the history holds now.
    grep -c '^Quendal Hand\|^[A-Za-z]* Hand #' "$history" 2>/dev/null >"$work/match-start" || echo 0 >"$work/match-start"
    echo $(( $(cat "$work/match-start") + 1 )) >"$work/match-start"
  fi
  cat "$play.tail" >>"$play"
  "$game" --headless --script "$play" --data-dir "$data" --hand-history "$history" >/dev/null 2>&1 &
  local pid=$!
  # Killed after the delay, unless it ended by itself before.
  (sleep "$1" && kill -KILL "$pid" 2>/dev/null) &
  local killer=$!
  wait "$pid" 2>/dev/null || true
  kill "$killer" 2>/dev/null || true
  wait "$killer" 2>/dev/null || true
  check
}

# How long a whole run takes, for the kills around its end.
start=$(date +%s%N)
one_run 600
whole_ms=$((($(date +%s%N) - start) / 1000000))
echo "a whole run: $whole_ms ms"
for _ in $(seq "$random_kills"); do
  one_run "$(awk -v r=$RANDOM -v w="$whole_ms" 'BEGIN { printf "%.4f", r / 32768 * w / 1000 }')"
done
for _ in $(seq "$end_kills"); do
  # The last tenth of a run: the last hands, the close and the final store.
  one_run "$(awk -v r=$RANDOM -v w="$whole_ms" 'BEGIN { printf "%.4f", (0.9 + r / 32768 * 0.2) * w / 1000 }')"
done
echo "$runs runs ($random_kills killed at random, $end_kills around the end): $unloadable unloadable saves, $backwards records gone back, $lost losses of more than one hand"
[ $unloadable = 0 ] && [ $backwards = 0 ] && [ $lost = 0 ]
