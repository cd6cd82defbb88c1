#!/usr/bin/env bash
# Every program's usage lists exactly what it accepts: each option its --help names is taken
# (never "unknown"), a wrong option is said with the usage and exit code 2, -- ends the options,
# and the manual page describes the game's options, no more and no fewer.
# Usage: usage_test.sh MANUAL-PAGE PROGRAM...
set -u
manual=$1
shift
. "$(dirname "$0")/../support/waits.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
bound=$(wait_bound 20)

# The long names in a usage text's option lines ("  --name VALUE", "  -h, --help").
names_in_usage() {
  sed -nE 's/^  (-[a-zA-Z], )?--([a-z0-9-]+).*/\2/p'
}

for program in "$@"; do
  name=$(basename "$program")
  usage=$(timeout "$bound" "$program" --help </dev/null)
  [ $? = 0 ] || fail "$name --help did not end with 0"
  [[ "$usage" == "Usage: $name "* ]] || fail "$name --help does not start with its usage line"
  options=$(printf '%s\n' "$usage" | names_in_usage)
  printf '%s\n' "$options" | grep -qx help || fail "$name: no --help in its usage"
  for option in $options; do
    # With a value or without, the option is the program's; the unknown one after it makes
    # sure nothing runs.
    out=$(timeout "$bound" "$program" "--$option=" --no-such-option </dev/null 2>&1)
    code=$?
    [ "$code" = 2 ] || fail "$name --$option= --no-such-option ended with $code, not 2: $out"
    [[ "$out" != *"unknown option '--$option'"* ]] || fail "$name lists --$option but refuses it"
    [[ "$out" == *"Usage: $name "* ]] || fail "$name: no usage after a wrong option: $out"
  done
  # After --, neither is an option: no help, no unknown option (each program then refuses the
  # operands in its own way).
  out=$(timeout "$bound" "$program" -- --help --no-such-option </dev/null 2>&1)
  code=$?
  [ "$code" != 0 ] && [[ "$out" != *"unknown option"* ]] ||
    fail "$name: -- does not end the options (exit $code): $out"
  if [ "$name" = quendal ]; then
    listed=$(printf '%s\n' "$options" | sort)
    described=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$manual" |
      sed -nE 's/^\.B[IR]* (\\-[a-z] ", " )?\\-\\-([a-z0-9\\-]+).*/\2/p' | sed 's/\\//g' | sort -u)
    [ "$listed" = "$described" ] ||
      fail "the manual page's options ($(echo $described)) are not quendal's ($(echo $listed))"
  fi
done

if [ "$failures" != 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASS"
