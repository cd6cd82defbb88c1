#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then:
#   build/          every test, warnings as errors (RelWithDebInfo, no benchmarks)
#   build-release/  the plain Release build a packager makes (warnings shown, not fatal), with
#                   the benchmarks; the tests run there too, optimised as the program ships
#   build-asan/     every test again under AddressSanitizer and UndefinedBehaviorSanitizer,
#                   built with clang (so both compilers see the code)
#   build-fuzz/     the saved game's loader and the settings parser under libFuzzer (clang, the
#                   sanitizers on), QUENDAL_FUZZ_SECONDS (60) each, from inputs made from real play
#   build-web/      the browser version (scripts/web.sh), tested in Debian's Chromium driven by
#                   playwright-core (tests/web/browser_test.js) against build/'s native program
# The figures of the long checks (the monkey's events, the save fault cells, the fuzzers'
# executions) are printed at the end.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
times=()
stage_start=$SECONDS
stage_name=
figures=()
# Lines a test printed as "[figures] ..." in the last ctest run of a build folder.
collect_figures() {
  local line
  while IFS= read -r line; do figures+=("$1: ${line#\[figures\] }"); done < <(
    grep -h '^\[figures\] ' "$1/Testing/Temporary/LastTest.log" 2>/dev/null || true)
}
stage() {
  [ -n "$stage_name" ] && times+=("$(printf '%-34s %4d s' "$stage_name" $((SECONDS - stage_start)))")
  stage_name=$1
  stage_start=$SECONDS
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}

stage "install what is missing"
./scripts/deps.sh web

stage "format (clang-format)"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
else
  find engine ai progress platform resources gfx ui app tools tests bench \
    \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | xargs -0 clang-format --dry-run --Werror
fi

stage "build (warnings as errors)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDAL_WERROR=ON \
  -DQUENDAL_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$jobs"
stage "tests"
ctest --test-dir build --output-on-failure -j"$jobs"
collect_figures build

stage "Release build with benchmarks"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$jobs"
stage "tests (Release)"
ctest --test-dir build-release --output-on-failure -j"$jobs"
collect_figures build-release

stage "sanitizer build (clang)"
# A folder set up by another compiler starts afresh (CMake cannot switch compilers in place).
if [ -f build-asan/CMakeCache.txt ] &&
  ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' build-asan/CMakeCache.txt; then
  rm -rf build-asan
fi
# Warnings are errors in the first build; here clang shows its own without stopping the run.
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUENDAL_SANITIZE=ON \
  -DQUENDAL_CORE_ONLY=OFF -DQUENDAL_WERROR=OFF >/dev/null
cmake --build build-asan -j"$jobs"
stage "tests (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
collect_figures build-asan

stage "fuzz build (clang, libFuzzer)"
if [ -f build-fuzz/CMakeCache.txt ] &&
  ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' build-fuzz/CMakeCache.txt; then
  rm -rf build-fuzz
fi
# Only the core is fuzzed: the rest of the program is not built here.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDAL_FUZZ=ON \
  -DQUENDAL_CORE_ONLY=ON -DQUENDAL_BENCHMARKS=OFF -DQUENDAL_WERROR=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target quendal-fuzz-save quendal-fuzz-settings \
  quendal-fuzz-corpus
stage "fuzzing"
fuzz_log=$(mktemp)
./scripts/fuzz.sh build-fuzz "${QUENDAL_FUZZ_SECONDS:-60}" | tee "$fuzz_log"
while IFS= read -r line; do figures+=("build-fuzz: $line"); done < <(grep -E '^fuzz ' "$fuzz_log")
rm -f "$fuzz_log"

stage "web build and browser tests"
./scripts/web.sh >/dev/null
# The tests' driver from npm, as pinned in its lock file; it uses the system Chromium.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
web_log=$(mktemp)
node tests/web/browser_test.js build-web build/quendal | tee "$web_log"
while IFS= read -r line; do figures+=("build-web: ${line#\[figures\] }"); done < <(
  grep '^\[figures\] ' "$web_log")
rm -f "$web_log"

stage ""
printf '%s\n' "${times[@]}"
echo "Figures:"
printf '  %s\n' "${figures[@]}"
echo "All tests passed."
