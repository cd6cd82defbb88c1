#!/usr/bin/env bash
# For changes that must not change what the game does: takes a snapshot of what a build puts
# out, and compares two snapshots byte for byte.
#
#   scripts/same-output.sh snapshot BUILD DIR   the simulator's traces, hand histories and saves
#                                               for 4 venues x 4 human policies x 3 seeds, and
#                                               the picture programs' pictures, into DIR
#   scripts/same-output.sh compare DIR1 DIR2    exit 0 when they are the same
#
# The hand ids and dates of the hand histories and the simulator's timing come from the wall
# clock; they are masked before the comparison, everything else is compared as it is.
set -uo pipefail

snapshot() {
  local build=$1 out=$2
  rm -rf "$out" && mkdir -p "$out"
  for venue in 0 1 2 3; do
    for human in call fold allin ai; do
      for seed in 1 7 12345; do
        local d="$out/sim-v$venue-$human-s$seed"
        mkdir -p "$d/data"
        HOME="$d/home" "$build/quendal-sim" --venue "$venue" --human "$human" --seed "$seed" \
          --matches 2 --trace --data-dir "$d/data" --hand-history "$d/hands.txt" \
          >"$d/trace.txt" 2>"$d/stderr.txt"
        echo "exit $?" >>"$d/trace.txt"
      done
    done
  done
  for shots in quendal-table-shots quendal-menu-shots; do
    [ -x "$build/$shots" ] || continue
    mkdir -p "$out/$shots"
    HOME="$out/home" "$build/$shots" "$out/$shots" >"$out/$shots.txt" 2>&1
  done
  rm -rf "$out/home" "$out"/sim-*/home
  echo "snapshot: $(find "$out" -type f | wc -l) files in $out"
}

masked() {
  sed -E -e 's/Hand #[0-9]+/Hand #N/' -e 's/[0-9]{4}\/[0-9]{2}\/[0-9]{2} [0-9:]{8} UTC/DATE/' \
    -e 's/hands in [0-9.]+ s, [0-9]+ hands per second/hands in T/' "$1"
}

compare() {
  local a=$1 b=$2 differ=0 files=0 f
  while IFS= read -r f; do
    files=$((files + 1))
    if [ ! -f "$b/$f" ]; then
      echo "only in $a: $f"; differ=1
    elif [[ $f == */hands.txt || $f == */trace.txt ]]; then
      cmp -s <(masked "$a/$f") <(masked "$b/$f") || { echo "differs: $f"; differ=1; }
    else
      cmp -s "$a/$f" "$b/$f" || { echo "differs: $f"; differ=1; }
    fi
  done < <(cd "$a" && find . -type f | sort)
  while IFS= read -r f; do
    [ -f "$a/$f" ] || { echo "only in $b: $f"; differ=1; }
  done < <(cd "$b" && find . -type f | sort)
  echo "compare: $files files, $([ $differ = 0 ] && echo same || echo DIFFERENT)"
  return $differ
}

case "${1:-}" in
  snapshot) [ $# = 3 ] && snapshot "$2" "$3" ;;
  compare) [ $# = 3 ] && compare "$2" "$3" ;;
  *) sed -n '2,11p' "$0"; exit 2 ;;
esac
