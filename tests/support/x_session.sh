# The set-up the tests share that run the program under an X server of their own. Sourced; then
#   x_session TOOL...   skips the test (exit 77) unless every tool is installed, makes the
#                       private work folder $work, and ends the processes in $pids and the server
#                       in $xvfb_pid (see xvfb_start) when the test ends, however it ends
#   fail WORDS          says why the test failed and ends it
# KEEP=DIR keeps a copy of the work folder (screen dumps, logs, settings) for a look after a
# failure. A test may define cleanup or fail again after sourcing this, to do more.
. "$(dirname "${BASH_SOURCE[0]}")/waits.sh"

x_session() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (./scripts/deps.sh)"; exit 77; }
  done
  work=$(mktemp -d)
  chmod 700 "$work"
  pids=()
  xvfb_pid=
  trap cleanup EXIT
}

cleanup() {
  stop_processes "${pids[@]}"
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}

fail() { echo "FAIL: $*"; exit 1; }
