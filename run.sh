#!/usr/bin/env bash
# Builds the game when it is missing or older than its sources, then starts it. Arguments go to
# the game (./run.sh --help lists them). Tests and benchmarks are ./test.sh's business.
set -euo pipefail
cd "$(dirname "$0")"
game=build/quendal
log=build/run-build.log

# Nothing in the sources is newer than the game: start it at once.
up_to_date() {
  [ -x "$game" ] &&
    [ -z "$(find . \( -path ./build -o -path ./.git \) -prune -o -type f -newer "$game" -print -quit)" ]
}

if ! up_to_date; then
  tty=false
  [ -t 1 ] && tty=true
  printf 'Building Quendal…'
  $tty || printf '\n'
  ./scripts/deps.sh
  mkdir -p build
  : >"$log"
  if [ ! -f build/CMakeCache.txt ]; then
    if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >>"$log" 2>&1; then
      printf '\n'; cat "$log"; echo "run.sh: configuring the build failed (log: $log)" >&2; exit 1
    fi
  fi
  jobs=$(nproc 2>/dev/null || echo 2)
  # One line of progress: the build's own percentage, the details kept in the log.
  if ! cmake --build build -j"$jobs" --target quendal 2>&1 | tee -a "$log" |
    while IFS= read -r line; do
      if $tty && [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
        printf '\rBuilding Quendal… %s%%' "${BASH_REMATCH[1]}"
      fi
    done; then
    printf '\n'; tail -n 40 "$log"; echo "run.sh: the build failed (log: $log)" >&2; exit 1
  fi
  if $tty; then printf '\rBuilding Quendal… done\n'; else echo "Built."; fi
fi
exec "$game" "$@"
