# Waiting on things outside a test's virtual time (a window mapped, a pixel changed, a process
# ended, a file written, a server ready), for the shell tests and scripts that source it.
#
# Every wait polls the thing itself and gives up only after a bound of its own times
# QUENDAL_TEST_TIME_FACTOR (1 unless set; the sanitizer build sets more, a loaded machine may want
# more still). A wait that gives up says what it waited for and how long. With QUENDAL_WAIT_LOG
# set, every wait that was met appends "<test> <seconds> <what>" to that file, so a soak run can
# tell how close each test came to its bounds.

wait_factor=${QUENDAL_TEST_TIME_FACTOR:-1}
[[ $wait_factor =~ ^[1-9][0-9]*$ ]] || wait_factor=1
wait_test=${QUENDAL_WAIT_TEST:-$(basename "$0" .sh)}
wait_slowest_ms=0
wait_slowest_what=

# Microseconds since the epoch, from bash's own clock (no process per poll).
wait_now_us() {
  local t=${EPOCHREALTIME/./}
  echo $((10#$t))
}

# wait_bound SECONDS: the bound scaled by the factor.
wait_bound() { echo $(($1 * wait_factor)); }

# wait_for SECONDS WHAT COMMAND [ARGS...]: runs COMMAND until it succeeds, every 0.05 s, for at
# most SECONDS x the factor. Answers 0 when it succeeded; otherwise prints what it gave up on
# and answers 1 (the caller adds what it saw and fails).
wait_for() {
  local base_s=$1 bound_s=$(($1 * wait_factor)) what=$2
  shift 2
  local start now elapsed_ms
  start=$(wait_now_us)
  while :; do
    if "$@"; then
      now=$(wait_now_us)
      elapsed_ms=$(((now - start) / 1000))
      wait_note "$elapsed_ms" "$what"
      return 0
    fi
    now=$(wait_now_us)
    if [ $((now - start)) -ge $((bound_s * 1000000)) ]; then
      printf 'gave up waiting for %s after %d.%01d s (bound %d s x factor %d)\n' "$what" \
        $(((now - start) / 1000000)) $((((now - start) / 100000) % 10)) "$base_s" "$wait_factor"
      return 1
    fi
    sleep 0.05
  done
}

# wait_note MILLISECONDS WHAT: books a wait that was met.
wait_note() {
  if [ "$1" -gt "$wait_slowest_ms" ]; then
    wait_slowest_ms=$1
    wait_slowest_what=$2
  fi
  [ -n "${QUENDAL_WAIT_LOG:-}" ] &&
    printf '%s %d.%03d %s\n' "$wait_test" $(($1 / 1000)) $(($1 % 1000)) "$2" >>"$QUENDAL_WAIT_LOG"
  return 0
}

# wait_report: one line with the slowest wait of the run (for the test's log).
wait_report() {
  [ -n "$wait_slowest_what" ] &&
    printf 'slowest wait: %d.%03d s for %s (factor %d)\n' $((wait_slowest_ms / 1000)) \
      $((wait_slowest_ms % 1000)) "$wait_slowest_what" "$wait_factor"
  return 0
}

# wait_process_end PID SECONDS WHAT: waits for the child PID to end and sets EXIT_STATUS to its
# exit status; answers 1 (having said so) when it still runs after the bound.
wait_process_end() {
  local pid=$1
  wait_for "$2" "$3" wait_gone "$pid" || return 1
  wait "$pid"
  EXIT_STATUS=$?
  return 0
}
# (bash reaps its children as they end, so a child that ended is gone for kill -0.)
wait_gone() { ! kill -0 "$1" 2>/dev/null; }
wait_file_nonempty() { [ -s "$1" ]; }

# stop_processes PID...: SIGTERM, each given a moment to end, then SIGKILL for those left.
stop_processes() {
  local p
  for p in "$@"; do kill -TERM "$p" 2>/dev/null; done
  for p in "$@"; do
    wait_for 5 "process $p to end after SIGTERM" wait_gone "$p" >/dev/null ||
      kill -KILL "$p" 2>/dev/null
  done
  return 0
}

# xvfb_start DIR [XVFB-ARGS...]: an X server of our own on a display number it picks itself among
# the free ones (-displayfd); sets xvfb_pid and DISPLAY. Its output goes to DIR/xvfb.log.
xvfb_start() {
  local dir=$1
  shift
  rm -f "$dir/display"
  Xvfb -displayfd 3 "$@" 3>"$dir/display" >>"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 20 "Xvfb to write its display number" wait_file_nonempty "$dir/display" || return 1
  export DISPLAY=:$(head -1 "$dir/display")
}

# wait_window SECONDS NAME: the id of the first visible window whose name is exactly NAME, in
# WINDOW_ID; answers 1 (having said so) when none is mapped within the bound.
wait_window() {
  WINDOW_ID=
  wait_for "$1" "a visible window named '$2'" wait_window_found "$2"
}
wait_window_found() {
  WINDOW_ID=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$WINDOW_ID" ]
}
