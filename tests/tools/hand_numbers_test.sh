#!/usr/bin/env bash
# Two simulator runs started together, with the same seed, share no hand number: trackers take
# a number seen twice for the same hand. Each file's numbers increase, and a third run appending
# to the first file goes on past its last number.
# Usage: hand_numbers_test.sh SIM
set -u
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
numbers() { sed -n 's/^\(\xEF\xBB\xBF\)\{0,1\}[A-Za-z]* Hand #\([0-9]*\): .*/\2/p' "$1"; }

"$sim" --venue 0 --human ai --matches 5 --seed 7 --hand-history "$work/a.txt" >/dev/null &
first=$!
"$sim" --venue 0 --human ai --matches 5 --seed 7 --hand-history "$work/b.txt" >/dev/null &
second=$!
wait "$first" || fail "the first run ended with $?"
wait "$second" || fail "the second run ended with $?"
numbers "$work/a.txt" >"$work/a.numbers"
numbers "$work/b.txt" >"$work/b.numbers"
count=$(wc -l <"$work/a.numbers")
[ "$count" -gt 50 ] || fail "only $count hands were written"
[ "$count" = "$(wc -l <"$work/b.numbers")" ] || fail "the same seed wrote another count of hands"
cmp -s <(sed 1d "$work/a.txt" | grep -v ' Hand #') <(sed 1d "$work/b.txt" | grep -v ' Hand #') ||
  fail "the same seed played other hands"
shared=$(sort "$work/a.numbers" "$work/b.numbers" | uniq -d | wc -l)
[ "$shared" = 0 ] || fail "the two runs share $shared hand numbers"

"$sim" --venue 1 --human ai --matches 1 --seed 7 --hand-history "$work/a.txt" >/dev/null ||
  fail "the appending run ended with $?"
for f in a b; do
  numbers "$work/$f.txt" >"$work/$f.numbers"
  sort -c -n -u "$work/$f.numbers" 2>/dev/null || fail "$f: the numbers do not increase through the file"
  # 18 digits, from 10^17, below 2^63 (9223372036854775808).
  if grep -qv '^[1-8][0-9]\{17\}$' "$work/$f.numbers"; then
    fail "$f: a number outside [10^17, 9 * 10^17): $(grep -v '^[1-8][0-9]\{17\}$' "$work/$f.numbers" | head -1)"
  fi
done
[ "$(wc -l <"$work/a.numbers")" -gt "$count" ] || fail "the appending run wrote no hand"
echo "[figures] hand numbers: two runs of $count hands each, $shared numbers shared"
[ "$failures" = 0 ] && echo "hand numbers: all passed"
exit $((failures > 0))
