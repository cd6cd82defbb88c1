#!/usr/bin/env bash
# The game built as a packager builds it, on a machine without GoogleTest and Google Benchmark:
# BUILD_TESTING and QUENDAL_BENCHMARKS off, and CMake kept from finding either library, as if
# neither were installed. The whole project configures, the program alone builds (only what it
# needs, so within a couple of minutes), nothing it was compiled or linked with is theirs (their
# headers are still on this machine, so a stray include would otherwise go unseen), and it runs.
# Usage: bare_build_test.sh SOURCE-DIR GENERATOR BUILD-TYPE C-COMPILER CXX-COMPILER VERSION-TEXT
set -u
src=$1
generator=$2
build_type=$3
cc=$4
cxx=$5
version_text=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
build=$work/build

cmake -S "$src" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE="$build_type" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DBUILD_TESTING=OFF -DQUENDAL_BENCHMARKS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DGTest_DIR="$work/none" -Dbenchmark_DIR="$work/none" >"$work/configure.log" 2>&1 ||
  fail "configuring without the test libraries: $(grep -A 8 'CMake Error' "$work/configure.log" ||
    tail -n 30 "$work/configure.log")"
cmake --build "$build" --target quendal -j4 >"$work/build.log" 2>&1 ||
  fail "building quendal without the test libraries: $(
    grep -m 5 -A 3 -E '\berror\b' "$work/build.log" || tail -n 30 "$work/build.log")"

# The compiler's own lists of the headers it read, and the link lines.
theirs='/(gtest|gmock|benchmark)/|lib(gtest|gmock|benchmark)[_.]|-l(gtest|gmock|benchmark)\b'
used=$(find "$build" \( -name '*.d' -o -name compiler_depend.make -o -name link.txt \
  -o -name flags.make \) -print0 | xargs -0 grep -l -E "$theirs")
[ -z "$used" ] || fail "built with the test libraries: $used"

out=$("$build/quendal" --version 2>&1) || fail "quendal --version failed: $out"
[ "$out" = "$version_text" ] || fail "quendal --version says '$out', not '$version_text'"
echo "PASS"
