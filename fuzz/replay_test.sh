#!/usr/bin/env bash
# The fuzz targets on their starting inputs, without libFuzzer: every save made from real play
# loads, round-trips and plays on whole, and every settings file reads and stores back the same.
# Usage: replay_test.sh CORPUS-MAKER SAVE-TARGET SETTINGS-TARGET
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" "$work"
"$2" "$work/save"
"$3" "$work/settings"
