#!/usr/bin/env bash
# Steadiness of the test run: runs ./test.sh's ctest stages (build/, build-release/ and
# build-asan/, as ./test.sh left them) N times on two cores (taskset -c 0,1) with busy loops on
# the same cores beside them, as a loaded 2-core CI machine would, and prints every test that
# ever failed, with the runs it failed in, and the slowest wait each test reached (its waits on
# windows, pixels and processes; see tests/support/waits.sh).
# Usage: scripts/soak-tests.sh [N] [--hogs K]   (N runs, 5 unless told; K busy loops, 1 unless told)
# Build first: ./test.sh (or its build stages). The logs stay in build-logs/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=5
hogs=1
while [ $# -gt 0 ]; do
  case $1 in
    --hogs) hogs=${2:?--hogs needs a number}; shift 2 ;;
    -h | --help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) [[ $1 =~ ^[1-9][0-9]*$ ]] || { echo "soak-tests.sh: not a number of runs: $1" >&2; exit 2; }
       runs=$1; shift ;;
  esac
done
[[ $hogs =~ ^[0-9]+$ ]] || { echo "soak-tests.sh: not a number of busy loops: $hogs" >&2; exit 2; }
command -v taskset >/dev/null || { echo "soak-tests.sh: taskset (util-linux) is missing" >&2; exit 2; }
builds=(build build-release build-asan)
for b in "${builds[@]}"; do
  [ -f "$b/CTestTestfile.cmake" ] || { echo "soak-tests.sh: $b/ is not built: run ./test.sh first" >&2; exit 2; }
done

logs=build-logs/soak
rm -rf "$logs"
mkdir -p "$logs"
hog_pids=()
stop_hogs() {
  [ ${#hog_pids[@]} -gt 0 ] && kill "${hog_pids[@]}" 2>/dev/null
  hog_pids=()
  return 0
}
trap stop_hogs EXIT
for ((i = 0; i < hogs; ++i)); do
  taskset -c 0,1 bash -c 'while :; do :; done' &
  hog_pids+=($!)
done

failed=0
start=$SECONDS
for ((run = 1; run <= runs; ++run)); do
  for b in "${builds[@]}"; do
    log=$logs/run$run-$b.log
    env=(QUENDAL_WAIT_LOG="$PWD/$logs/waits.txt")
    [ "$b" = build-asan ] &&
      env+=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
    t0=$SECONDS
    if env "${env[@]}" taskset -c 0,1 ctest --test-dir "$b" --output-on-failure -j2 >"$log" 2>&1; then
      result=passed
    else
      result=FAILED
      failed=1
      # ctest lists the failed tests as "N:name".
      sed "s/^[0-9]*:/$b run $run: /" "$b/Testing/Temporary/LastTestsFailed.log" >>"$logs/failures.txt"
    fi
    echo "run $run $b: $result in $((SECONDS - t0)) s ($(grep -o '[0-9]* tests failed out of [0-9]*' "$log" || echo 'no summary'))"
  done
done
stop_hogs
echo "$runs runs in $((SECONDS - start)) s, $hogs busy loop(s) on cores 0 and 1"

echo "Tests that failed:"
if [ -s "$logs/failures.txt" ]; then
  sed 's/^[^:]*: //' "$logs/failures.txt" | sort | uniq -c | sort -rn | sed 's/^/  /'
  sed 's/^/  /' "$logs/failures.txt"
else
  echo "  none"
fi
echo "Slowest wait per test (seconds, what was waited for):"
if [ -s "$logs/waits.txt" ]; then
  sort -k1,1 -k2,2nr "$logs/waits.txt" | awk '$1 != last { last = $1; print "  " $0 }'
else
  echo "  none recorded"
fi
exit $failed
