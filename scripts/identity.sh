#!/usr/bin/env bash
# Byte identity of what the program shows and stores, for a change that must not change
# behaviour (a refactoring): collect everything once before the change and once after, and
# compare the two folders.
#
#   scripts/identity.sh collect BUILD OUT    writes into OUT (made afresh):
#     shots/     every screenshot the picture programs and the pixel tests write (gfx-screenshots,
#                quendal-table-shots, quendal-menu-shots, the panel and About box tests with
#                QUENDAL_PANEL_SHOTS) and those of the game run headless through a scripted
#                sweep of its screens (menu, options, venues, table, panels)
#     sim/       the simulator's trace, hand history, saved game and settings for the four
#                venues (the tournament is venue 3) x four human policies x three seeds
#     saves/     the saved game, settings and hand history of the scripted game, stopped at
#                several points
#   scripts/identity.sh compare OLD NEW      "identical" (exit 0), or the files that differ or
#                                            exist on one side only, with a count (exit 1)
#
# Use: build the commit before the change, `collect build /tmp/before`; build the change,
# `collect build /tmp/after`; `compare /tmp/before /tmp/after` must say identical. The wall
# clock appears in two places only, and is taken out there: the hand histories' dates and hand
# numbers (numbered from the session's start time) and the simulator's hands per second. A
# picture program or test that is not built is left out (said on standard error), so compare
# both sides from builds of the same kind.
set -euo pipefail

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
  exit 2
}

# The hand history without the wall clock and the run's random start: dates, and hand numbers
# as the hand's place in its file.
normalise_history() {
  [ -f "$1" ] || return 0
  awk '{
    gsub(/[0-9][0-9][0-9][0-9]\/[0-9][0-9]\/[0-9][0-9] [0-9]?[0-9]:[0-9][0-9]:[0-9][0-9]/, "DATE")
    if (match($0, /Hand #[0-9]+/)) {
      $0 = substr($0, 1, RSTART + 5) (++hands) substr($0, RSTART + RLENGTH)
    }
    print
  }' "$1" >"$1.tmp" && mv "$1.tmp" "$1"
}

# The scripted game: the menu, the options, the venues, a match at the Local Bar played with the
# hardware keys (F2 calls or checks, F1 deals), the statistics, the menu and Continue Game, quick
# fold, the About box. Shots go to $shots; the script stops after `points` of its parts.
game_script() {
  local shots=$1 points=$2 part=0
  next() { part=$((part + 1)); [ "$part" -le "$points" ]; }
  echo "wait 500"
  echo "shot $shots/menu.png"
  if next; then
    echo "tap 120 175"; echo "wait 1500"; echo "shot $shots/options.png"
    echo "tap 144 126"; echo "tap 157 187"; echo "wait 200"; echo "shot $shots/options-set.png"
    echo "tap 82 229"; echo "wait 1500"; echo "shot $shots/menu-after-options.png"
  fi
  if next; then
    echo "tap 120 138"; echo "wait 1500"; echo "shot $shots/venues.png"
    echo "key 40"; echo "wait 200"; echo "shot $shots/venues-down.png"; echo "key 38"
    echo "tap 120 85"; echo "wait 300"; echo "shot $shots/table-start.png"
  fi
  if next; then
    local i
    for i in $(seq 1 60); do
      echo "key 194"; echo "wait 700"; echo "key 193"; echo "wait 700"
      [ $((i % 6)) = 0 ] && echo "shot $shots/table-$i.png"
    done
  fi
  if next; then
    # The statistics (Escape closes them), the menu and Continue Game.
    echo "tap 217 290"; echo "wait 1500"; echo "shot $shots/stats.png"
    echo "key 27"; echo "wait 500"; echo "shot $shots/stats-closed.png"
    echo "tap 20 290"; echo "wait 1500"; echo "shot $shots/menu-from-table.png"
    echo "tap 40 100"; echo "wait 1500"; echo "shot $shots/table-continued.png"
    echo "key 81"; echo "wait 200"; echo "shot $shots/quick-fold.png"
    for i in $(seq 1 40); do echo "key 194"; echo "wait 500"; echo "key 193"; echo "wait 500"; done
    echo "shot $shots/table-quick.png"
  fi
  if next; then
    echo "key alt+191"; echo "wait 500"; echo "shot $shots/about.png"; echo "key 27"
    echo "wait 300"; echo "shot $shots/about-closed.png"
  fi
  echo "close"
}

collect() {
  local build=$1 out=$2
  [ -d "$build" ] || { echo "identity.sh: no build folder '$build'" >&2; exit 2; }
  build=$(cd "$build" && pwd)
  rm -rf "$out"
  mkdir -p "$out/shots" "$out/sim" "$out/saves"
  out=$(cd "$out" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # The pixel tests and the programs read no player's files but these.
  export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
  mkdir -p "$HOME"
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

  # --- The picture programs and the tests that write pictures.
  local program
  for program in gfx-screenshots:gfx quendal-table-shots:table quendal-menu-shots:menu; do
    local path=$build/${program%%:*} name=${program##*:}
    if [ -x "$path" ]; then
      "$path" "$out/shots/$name" >/dev/null
    else
      echo "identity.sh: $path is not built: left out" >&2
    fi
  done
  local tests
  for tests in ui_tests:panels app_tests:about; do
    local path=$build/${tests%%:*} name=${tests##*:}
    local filter='*'
    [ "$name" = about ] && filter='AboutPicture.*'
    if [ -x "$path" ]; then
      QUENDAL_PANEL_SHOTS=$out/shots/$name "$path" --gtest_filter="$filter" >"$work/$name.log" 2>&1 ||
        { echo "identity.sh: $path failed:"; tail -20 "$work/$name.log"; exit 1; } >&2
    else
      echo "identity.sh: $path is not built: left out" >&2
    fi
  done

  # --- The game itself, headless: the whole sweep with its shots, then the files as they are
  # stored when the program is closed after each part of it.
  local game=$build/quendal points
  mkdir -p "$out/shots/game"
  for points in 0 1 2 3 4 5; do
    local data=$work/game-$points shots=/dev/null
    mkdir -p "$data"
    [ "$points" = 5 ] && shots=$out/shots/game
    # A shot to /dev/null would fail: the shorter runs write theirs to a scratch folder.
    [ "$shots" = /dev/null ] && { shots=$work/shots-$points; mkdir -p "$shots"; }
    game_script "$shots" "$points" >"$work/script-$points.txt"
    "$game" --headless --script "$work/script-$points.txt" --data-dir "$data" \
      --hand-history "$data/history.txt" >"$work/game-$points.log" 2>&1 ||
      { echo "identity.sh: the game failed on part $points:"; cat "$work/game-$points.log"; exit 1; } >&2
    mkdir -p "$out/saves/point-$points"
    local file
    for file in "$data"/*; do cp "$file" "$out/saves/point-$points/"; done
    normalise_history "$out/saves/point-$points/history.txt"
  done

  # --- The simulator: every venue, policy and seed.
  local sim=$build/quendal-sim venue policy seed
  for venue in 0 1 2 3; do
    for policy in call fold allin ai; do
      for seed in 1 2 3; do
        local name=venue$venue-$policy-seed$seed data=$work/sim-$venue-$policy-$seed
        mkdir -p "$data"
        "$sim" --venue "$venue" --human "$policy" --seed "$seed" --trace --data-dir "$data" \
          --hand-history "$out/sim/$name.history" >"$out/sim/$name.trace" 2>&1 ||
          { echo "identity.sh: quendal-sim failed for $name:"; tail "$out/sim/$name.trace"; exit 1; } >&2
        sed -i -E 's/ hands in [0-9.]+ s, [0-9]+ hands per second,/ hands,/' "$out/sim/$name.trace"
        normalise_history "$out/sim/$name.history"
        cp "$data/Quendal.sav" "$out/sim/$name.sav"
        cp "$data/settings.reg" "$out/sim/$name.reg"
      done
    done
  done
  summary "$out"
}

# Counts of the files of each kind in a collected folder.
summary() {
  local out=$1
  echo "collected in $out:"
  echo "  $(find "$out/shots" -name '*.png' | wc -l) screenshots ($(for d in "$out"/shots/*/; do
    printf '%s %s, ' "$(basename "$d")" "$(find "$d" -name '*.png' | wc -l)"; done | sed 's/, $//'))"
  echo "  $(find "$out/sim" -name '*.trace' | wc -l) simulator traces, $(find "$out/sim" -name '*.history' | wc -l) hand histories, $(find "$out/sim" -name '*.sav' -o -name '*.reg' | grep -c .) saves and settings"
  echo "  $(find "$out/saves" -type f | wc -l) files stored by the scripted game at $(find "$out/saves" -mindepth 1 -type d | wc -l) points"
}

compare() {
  local old=$1 new=$2
  [ -d "$old" ] && [ -d "$new" ] || { echo "identity.sh: compare needs two folders" >&2; exit 2; }
  local differ=0 files=0 rel
  while IFS= read -r rel; do
    files=$((files + 1))
    if [ ! -f "$old/$rel" ]; then
      echo "only in $new: $rel"; differ=$((differ + 1))
    elif [ ! -f "$new/$rel" ]; then
      echo "only in $old: $rel"; differ=$((differ + 1))
    elif ! cmp -s "$old/$rel" "$new/$rel"; then
      echo "differs: $rel"; differ=$((differ + 1))
    fi
  done < <( (cd "$old" && find . -type f; cd "$new" && find . -type f) | sed 's|^\./||' | sort -u)
  if [ "$differ" = 0 ]; then
    echo "identical: $files files"
    return 0
  fi
  echo "$differ of $files files differ"
  return 1
}

case "${1:-}" in
  collect) [ $# = 3 ] || usage; collect "$2" "$3" ;;
  compare) [ $# = 3 ] || usage; compare "$2" "$3" ;;
  summary) [ $# = 2 ] || usage; summary "$2" ;;
  *) usage ;;
esac
