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
echo "The game itself is not built yet. What there is to run:"
for p in build/quendal-sim build/*_tests build/*_bench; do
  [ -x "$p" ] && echo "  $p"
done
exit 0
