#!/usr/bin/env bash
# The hand history read by an independent parser from the npm registry (hhp, pinned in
# hand_history_parsers/package-lock.json), every hand checked against what the core played:
# quendal-sim plays fixed-seed matches at every venue with each header, writing the history and
# its trace, and hand_history_parsers/check.js compares the two.
# Usage: hand_history_parsers_test.sh SIM BUILD_DIR
# The packages are installed once into BUILD_DIR/npm/hand_history_parsers with npm ci, from the
# cache in BUILD_DIR/npm/cache when they are there (no network needed then).
set -euo pipefail
sim=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

modules=$build/npm/hand_history_parsers
if ! cmp -s "$here/hand_history_parsers/package-lock.json" "$modules/package-lock.json" ||
  [ ! -d "$modules/node_modules/hhp" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/hand_history_parsers/package.json" "$here/hand_history_parsers/package-lock.json" \
    "$modules/"
  (cd "$modules" && npm ci --prefer-offline --no-audit --no-fund --ignore-scripts \
    --cache "$build/npm/cache" >npm.log 2>&1) || {
    echo "FAIL: npm ci could not install the parsers:"
    tail -n 20 "$modules/npm.log"
    exit 1
  }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# venue, how the player decides, matches: between them walks, folds to a raise, one and
# several side pots, split pots and heads-up play.
runs=(
  "0 call 6" "0 fold 6" "1 allin 8" "1 ai 4" "2 call 4" "2 allin 8" "3 ai 2" "3 fold 2"
)
args=()
n=0
for run in "${runs[@]}"; do
  read -r venue human matches <<<"$run"
  n=$((n + 1))
  for header in quendal known-site; do
    "$sim" --venue "$venue" --human "$human" --matches "$matches" --seed $((40 + n)) --trace \
      --hand-history "$work/$n-$header.txt" --hand-history-header "$header" >"$work/$n-$header.trace"
  done
  # The header changes nothing the game does.
  if ! diff <(grep -v '^summary:' "$work/$n-quendal.trace") \
    <(grep -v '^summary:' "$work/$n-known-site.trace") >/dev/null; then
    echo "FAIL: venue $venue, $human: the games differ with the header"
    exit 1
  fi
  args+=("$work/$n-quendal.txt" "$work/$n-known-site.txt" "$work/$n-quendal.trace")
done
NODE_PATH=$modules/node_modules node "$here/hand_history_parsers/check.js" "${args[@]}"
