#!/usr/bin/env bash
# Fuzzes the saved game's loader and the settings parser for a bounded time, both at once, from
# inputs made afresh from real play (nothing is kept between runs). A crash, a sanitizer report, a
# hang (an input that runs longer than the timeout) or a broken invariant fails the run and says
# how to replay the input; at the end each fuzzer's figures are printed.
# Usage: scripts/fuzz.sh BUILD-DIR [SECONDS-PER-FUZZER]
#   BUILD-DIR was configured with CC=clang CXX=clang++ -DQUENDAL_FUZZ=ON and has the targets
#   quendal-fuzz-save, quendal-fuzz-settings and quendal-fuzz-corpus built.
set -uo pipefail
build=${1:?usage: scripts/fuzz.sh BUILD-DIR [SECONDS-PER-FUZZER]}
seconds=${2:-60}
# One input may take this long (the save's play-on runs in milliseconds).
timeout_s=${QUENDAL_FUZZ_TIMEOUT:-20}
fuzzers=(save settings)

run=$build/fuzz-run
rm -rf "$run"
mkdir -p "$run/artifacts"
"$build/quendal-fuzz-corpus" "$run/corpus" || { echo "FAIL: the starting inputs could not be made"; exit 1; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# The test run's fuzzing is repeatable (the same mutations in the same order every time); long
# runs by hand pass QUENDAL_FUZZ_SEED=0 for a fresh seed each run.
seed=${QUENDAL_FUZZ_SEED:-1}
pids=()
for f in "${fuzzers[@]}"; do
  "$build/quendal-fuzz-$f" -seed="$seed" -max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$run/artifacts/$f-" "$run/corpus/$f" \
    >"$run/$f.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
  f=${fuzzers[$i]}
  wait "${pids[$i]}"
  rc=$?
  if [ "$rc" -ne 0 ]; then
    failed=1
    echo "FAIL: quendal-fuzz-$f ended with code $rc; the end of $run/$f.log:"
    tail -n 60 "$run/$f.log"
    unit=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$run/$f.log" | tail -1)
    if [ -n "$unit" ]; then
      echo "Replay: $build/quendal-fuzz-$f $unit   (any build's quendal-fuzz-$f runs it too)"
    fi
  fi
done

# Figures: executions, executions per second, inputs kept, coverage (features), peak memory.
for f in "${fuzzers[@]}"; do
  log=$run/$f.log
  figure() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/\1 edges, \2 features, \3 inputs kept/p' \
    <<<"$done_line")
  printf 'fuzz %-8s %s executions in %s s, %s exec/s, %s, peak %s MB\n' "$f:" \
    "$(figure number_of_executed_units)" "$seconds" "$(figure average_exec_per_sec)" \
    "${cov:-no coverage line}" "$(figure peak_rss_mb)"
done
exit $failed
