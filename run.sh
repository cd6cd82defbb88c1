#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
if [ -x build/quendal ]; then
  exec build/quendal "$@"
fi
echo "The game itself is not built yet (its table screen and menu come next). What there is to run:"
describe() { [ -x "$1" ] && printf '  %-28s %s\n' "$1" "$2"; return 0; }
describe build/quendal-shell-demo "the desktop shell with stand-in screens (--scale N, --screen WxH)"
describe build/quendal-sim "headless match simulator (--venue 0-3 --matches N --seed S --trace)"
describe build/platform-demo "the platform layer's demo (--headless --script FILE)"
describe build/gfx-screenshots "writes screenshots of the graphics toolkit into a folder"
for p in build/*_tests build/*_bench; do case "$p" in *_tests) describe "$p" "tests" ;; *) describe "$p" "benchmarks (Google Benchmark)" ;; esac; done
exit 0
