#!/usr/bin/env bash
# "raises X to Y" with X the chips by which Y tops the highest bet before it, in every hand of
# fixed-seed simulated play at every venue and with every way the player decides: at least
# HANDS written hands each (matches are added until there are).
# Usage: raise_increments_test.sh SIM HANDS
set -u
sim=$1
hands=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One venue and way of deciding: "WRITTEN MATCHES RAISES WRONG" into its result file.
check_one() {
  local venue=$1 human=$2 out=$3 matches=8 written wrong seen
  while :; do
    "$sim" --venue "$venue" --human "$human" --matches "$matches" --seed 2025 \
      --hand-history "$out.txt" >/dev/null || { echo "simulator-failed $?" >"$out"; return; }
    written=$(grep -c ' Hand #' "$out.txt")
    [ "$written" -ge "$hands" ] && break
    rm -f "$out.txt"
    # The player's hands grow with the matches: aim a tenth past the count.
    matches=$((matches * hands * 11 / 10 / (written > 0 ? written : 1) + 1))
  done
  # Each seat's chips in on the street; a raise is checked against the highest of them.
  read -r wrong seen < <(awk '
    / Hand #/ || /^\*\*\* (FLOP|TURN|RIVER)/ { delete inStreet }
    function amount(text) { match(text, /[0-9]+/); return substr(text, RSTART, RLENGTH) + 0 }
    {
      colon = index($0, ": ")
      if (colon == 0) next
      who = substr($0, 1, colon - 1); what = substr($0, colon + 2)
      if (what ~ /^(posts (small|big) blind|calls) [0-9]/) inStreet[who] += amount(what)
      else if (what ~ /^bets [0-9]/) inStreet[who] = amount(what)
      else if (what ~ /^raises [0-9]+ to [0-9]+/) {
        split(what, w, " "); by = w[2] + 0; to = w[4] + 0
        highest = 0
        for (s in inStreet) if (inStreet[s] > highest) highest = inStreet[s]
        if (by != to - highest) { wrong++; if (wrong <= 5) print "wrong: " $0 > "/dev/stderr" }
        inStreet[who] = to; raises++
      }
    }
    END { print wrong + 0, raises + 0 }' "$out.txt")
  rm -f "$out.txt"
  echo "$written $matches $seen $wrong" >"$out"
}

# The venues side by side, each going through the four ways of deciding.
for venue in 0 1 2 3; do
  (for human in call fold allin ai; do check_one "$venue" "$human" "$work/$venue-$human"; done) &
done
wait

failures=0
total=0
raises=0
for venue in 0 1 2 3; do
  for human in call fold allin ai; do
    read -r written matches seen wrong <"$work/$venue-$human"
    if [ "$written" = simulator-failed ]; then
      echo "FAIL: venue $venue, $human: the simulator ended with $matches"
      failures=$((failures + 1))
      continue
    fi
    echo "venue $venue, $human: $written hands ($matches matches), $seen raises, $wrong wrong"
    total=$((total + written))
    raises=$((raises + seen))
    [ "$wrong" = 0 ] || failures=$((failures + 1))
    [ "$seen" -gt 0 ] || { echo "FAIL: venue $venue, $human: no raise to check"; failures=$((failures + 1)); }
  done
done
echo "[figures] raise increments: $total hands, $raises raises, $failures combinations wrong"
exit $((failures > 0))
