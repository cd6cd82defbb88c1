#!/usr/bin/env bash
# The desktop program for real: starts the shell demo in its own Xvfb server at a scale of 2,
# clicks and types into it with xdotool, dumps the X screen with xwd and reads the pixels back
# with xwd-probe, to find what the demo should have drawn at the scaled place. Also: a resized
# window keeps whole-factor scaling, centred, and a click in its border hits nothing; a second
# copy exits 0 and brings the first to the front; SIGTERM and Alt+F4 end the program in order;
# a wrong screen size is refused with nothing created, and a close signal ends the program while
# the refusal waits; with no runtime folder the one-copy rule holds through the private folder
# under /tmp.
# Usage: xvfb_test.sh DEMO XWD-PROBE      (exit 77: the X tools are not installed)
set -u
demo=$1
probe=$2
for tool in Xvfb xdotool xwd xlogo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (./scripts/deps.sh)"; exit 77; }
done

. "$(dirname "$0")/../support/waits.sh"

work=$(mktemp -d)
chmod 700 "$work"
pids=()
xvfb_pid=
cleanup() {
  stop_processes "${pids[@]}"
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  # KEEP=DIR keeps the screen dumps and the programs' output there, for a look after a failure.
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# -noreset: with its last client gone the server would reset, and a program starting meanwhile
# would find no display (SDL then falls back to a driver that shows nothing).
xvfb_start "$work" -screen 0 1280x1024x24 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER

# pixel SX SY: the colour on the X screen, RRGGBB.
pixel() { xwd -root -silent >"$work/shot.xwd" && "$probe" "$work/shot.xwd" "$1" "$2"; }
# expect_at SX SY RRGGBB WHAT: waits (up to 20 s) for the colour to show.
pixel_is() { got=$(pixel "$1" "$2") && [ "$got" = "$3" ]; }
pixel_is_not() { got=$(pixel "$1" "$2") && [ "$got" != "$3" ]; }
expect_at() {
  got=
  wait_for 20 "$4 ($3 at $1,$2)" pixel_is "$1" "$2" "$3" || fail "$4: expected $3 at $1,$2, found $got"
}
# The screen point of device pixel (x, y), given the window's place, the scale and the border.
sx() { echo $((WX + OX + SCALE * $1)); }
sy() { echo $((WY + OY + SCALE * $2)); }
# A click in the middle of device pixel (x, y).
tap() { xdotool mousemove "$(( $(sx "$1" 0) + SCALE / 2 ))" "$(( $(sy 0 "$2") + SCALE / 2 ))" click 1; }
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  WX=$X; WY=$Y; WW=$WIDTH; WH=$HEIGHT
}

menu_bg=203060; new_game=30A040; dimmed=505050; table_card_room=105060; mark=FFE000
after_f1=601050; after_f2=101070; after_f3=705000; after_f4=005050; about_rim=C9953E

start_demo() {
  "$demo" "$@" >>"$work/demo.log" 2>&1 &
  demo_pid=$!
  pids+=("$demo_pid")
  wait_window 30 Quendal || fail "no window appeared: $(cat "$work/demo.log")"
  wid=$WINDOW_ID
}
# wait_exit PID WHAT: its exit code, or fails after 20 s.
wait_exit() {
  wait_process_end "$1" 20 "the program to end after $2" || fail "process $1 did not end after $2"
  return "$EXIT_STATUS"
}

# --- 1. At a scale of 2 the window is 480 x 640 and shows the menu there.
start_demo --scale 2 --data-dir "$work/data"
geometry
SCALE=2; OX=0; OY=0
[ "$WW" = 480 ] && [ "$WH" = 640 ] || fail "window is ${WW}x${WH}, not 480x640"
expect_at "$(sx 120 0)" "$(sy 0 60)" $menu_bg "menu background"
expect_at "$(sx 25 0)" "$(sy 0 100)" $new_game "New game band"
expect_at "$(sx 25 0)" "$(sy 0 150)" $dimmed "Continue, dimmed without a game"

# --- 2. A click on New game (code 141) switches to the table at venue 1.
tap 120 100
expect_at "$(sx 120 0)" "$(sy 0 60)" $table_card_room "table after New game"

# --- 3. A tap on the table is marked by a 7 x 7 square centred on it: exactly device pixels
# 97 to 103, so screen pixels 2*97 to 2*104-1 from the window's corner.
tap 100 200
expect_at "$(sx 100 0)" "$(sy 0 200)" $mark "mark under the tap"
for edge in "97 $mark" "96 $table_card_room" "103 $mark" "104 $table_card_room"; do
  set -- $edge
  [ "$(pixel "$(sx "$1" 0)" "$(sy 0 200)")" = "$2" ] || fail "left half of column $1 of the mark"
  [ "$(pixel "$(( $(sx "$1" 0) + 1 ))" "$(sy 0 200)")" = "$2" ] || fail "right half of column $1"
done
[ "$(pixel "$(sx 100 0)" "$(sy 0 197)")" = $mark ] || fail "top row of the mark"
[ "$(pixel "$(sx 100 0)" "$(( $(sy 0 197) - 1 ))")" = $table_card_room ] || fail "above the mark"

# --- 4. Resized to 600 x 700 the picture stays at 2x, centred (border 60 and 30); a click in
# the border hits nothing (not even the nearest edge pixel); a click inside lands exactly.
xdotool windowsize "$wid" 600 700
resized() { geometry; [ "$WW" = 600 ] && [ "$WH" = 700 ]; }
wait_for 20 "the window to take 600 x 700" resized || fail "the window was not resized: ${WW}x$WH"
OX=60; OY=30
expect_at "$(sx 0 0)" "$(sy 0 0)" $table_card_room "device corner after resizing"
expect_at $((WX + 59)) $((WY + 29)) 000000 "border after resizing"
xdotool mousemove $((WX + 30)) "$(sy 0 135)" click 1
tap 50 50
expect_at "$(sx 50 0)" "$(sy 0 50)" $mark "mark after resizing"
[ "$(pixel "$(sx 0 0)" "$(sy 0 135)")" = $table_card_room ] || fail "a click in the border hit the edge"

# --- 5. F1 to F4 are the hardware keys 193 to 196, each its own: the table takes each key's
# colour; F1 last.
xdotool mousemove "$(sx 120 0)" "$(sy 0 160)"
xdotool windowfocus --sync "$wid"
for press in "F2 $after_f2" "F3 $after_f3" "F4 $after_f4" "F1 $after_f1"; do
  set -- $press
  xdotool key "$1"
  expect_at "$(sx 120 0)" "$(sy 0 60)" "$2" "table after $1"
done

# --- 6. Alt+/ opens the About box, centred; Escape closes it.
xdotool key alt+slash
expect_at "$(sx 26 0)" "$(sy 0 118)" $about_rim "About box's gold rim"
xdotool key Escape
expect_at "$(sx 26 0)" "$(sy 0 118)" $after_f1 "table after the About box"

# --- 7. Covered by another window, the first copy comes to the front when a second starts;
# the second exits 0 without a window of its own.
xlogo -geometry "600x700+$WX+$WY" >/dev/null 2>&1 &
xlogo_pid=$!
pids+=("$xlogo_pid")
wait_for 20 "xlogo to cover the window" pixel_is_not "$(sx 120 0)" "$(sy 0 60)" $after_f1 ||
  fail "xlogo did not cover the window"
timeout "$(wait_bound 30)" "$demo" >>"$work/demo.log" 2>&1
code=$?
[ $code = 0 ] || fail "the second copy exited with $code"
expect_at "$(sx 120 0)" "$(sy 0 60)" $after_f1 "first copy back in front"
[ "$(xdotool search --name '^Quendal$' | wc -l)" = 1 ] || fail "more than one Quendal window"
kill -TERM "$xlogo_pid"
wait "$xlogo_pid" 2>/dev/null

# --- 8. SIGTERM ends the program in order: the table screen is deleted (it writes its note).
kill -TERM "$demo_pid"
wait_exit "$demo_pid" SIGTERM
code=$?
[ $code = 0 ] || fail "exit code $code after SIGTERM"
grep -q "closed in order after 2 taps" "$work/data/shell-demo-closed.txt" 2>/dev/null ||
  fail "no orderly end after SIGTERM"
# The other signals that would end it without a word end it in order too, as SIGTERM does.
for signal in HUP INT USR1 USR2 ALRM XCPU; do
  rm -f "$work/data/shell-demo-closed.txt"
  start_demo --scale 2 --data-dir "$work/data"
  kill -"$signal" "$demo_pid"
  wait_exit "$demo_pid" "SIG$signal"
  code=$?
  [ $code = 0 ] || fail "exit code $code after SIG$signal"
  [ -f "$work/data/shell-demo-closed.txt" ] || fail "no orderly end after SIG$signal"
done

# --- 9. Alt+F4 ends it at once, in order too.
rm -f "$work/data/shell-demo-closed.txt"
start_demo --scale 2 --data-dir "$work/data"
geometry
xdotool mousemove $((WX + 100)) $((WY + 100))
xdotool windowfocus --sync "$wid"
xdotool key alt+F4
wait_exit "$demo_pid" Alt+F4
code=$?
[ $code = 0 ] || fail "exit code $code after Alt+F4"
[ -f "$work/data/shell-demo-closed.txt" ] || fail "no orderly end after Alt+F4"

# --- 10. A device screen of another size is refused with the message box; Enter closes it and
# the program exits 0 having created nothing (no data folder, no window of its own).
"$demo" --screen 320x240 --data-dir "$work/refused" >>"$work/demo.log" 2>&1 &
refused_pid=$!
pids+=("$refused_pid")
# The box's title is a UTF-8 property that xdotool cannot match by name: it is the only window
# on the screen (the root window aside).
root=$(xdotool search --maxdepth 0 --class '' | head -1)
box_shown() { box=$(xdotool search --onlyvisible --class '' 2>/dev/null | grep -vx "$root" | head -1); [ -n "$box" ]; }
box_gone() { ! box_shown; }
# The box, or the refused program gone without one (no point waiting then).
box_or_end() { box_shown || wait_gone "$refused_pid"; }
expect_box() {
  wait_for 30 "the refusal message box$1" box_or_end && box_shown ||
    fail "no refusal message box$1: $(tail -n 3 "$work/demo.log")"
}
expect_box ""
[ -z "$(xdotool search --name '^Quendal$' 2>/dev/null)" ] || fail "a window was created"
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
wait_exit "$refused_pid" "Enter in the refusal box"
code=$?
[ $code = 0 ] || fail "exit code $code after the refusal"
[ ! -e "$work/refused" ] || fail "the refused program created its data folder"

# --- 11. While the refusal box waits there is nothing to store: SIGTERM, SIGINT and SIGHUP end
# the program at once, as the signal does (exit status 128 + its number).
for signal in TERM:143 INT:130 HUP:129; do
  name=${signal%%:*}
  "$demo" --screen 320x240 --data-dir "$work/refused" >>"$work/demo.log" 2>&1 &
  refused_pid=$!
  pids+=("$refused_pid")
  expect_box " before SIG$name"
  kill -"$name" "$refused_pid"
  wait_exit "$refused_pid" "SIG$name"
  code=$?
  [ $code = "${signal##*:}" ] || fail "exit status $code after SIG$name in the refusal box"
  wait_for 20 "the refusal box to go after SIG$name" box_gone ||
    fail "the refusal box stayed on the screen after SIG$name"
done

# --- 12. XDG_RUNTIME_DIR names a file: the lock goes to this user's private folder under /tmp,
# and a second copy still finds the first there and exits 0 without a window of its own.
fallback=/tmp/quendal-$(id -u)
touch "$work/not-a-folder"
export XDG_RUNTIME_DIR=$work/not-a-folder
"$demo" --scale 2 --data-dir "$work/data" >>"$work/demo.log" 2>&1 &
demo_pid=$!
pids+=("$demo_pid")
window_or_end() { wait_window_found Quendal || wait_gone "$demo_pid"; }
wait_for 30 "the first copy's window (no runtime folder)" window_or_end ||
  fail "no window appeared: $(tail -n 3 "$work/demo.log")"
if wait_gone "$demo_pid" && [ -S "$fallback/quendal.sock" ]; then
  # Another copy of this user's (a game, or this test run beside us) holds the shared folder.
  echo "NOTE: case 12 not run: another copy listens in $fallback"
else
  wait_gone "$demo_pid" && fail "the first copy ended: $(tail -n 3 "$work/demo.log")"
  timeout "$(wait_bound 30)" "$demo" --data-dir "$work/data" >>"$work/demo.log" 2>&1
  code=$?
  [ $code = 0 ] || fail "with no runtime folder the second copy exited with $code"
  wait_gone "$demo_pid" && fail "the first copy ended when the second started"
  [ "$(xdotool search --name '^Quendal$' | wc -l)" = 1 ] || fail "more than one Quendal window"
  kill -TERM "$demo_pid"
  wait_exit "$demo_pid" "SIGTERM (no runtime folder)"
  code=$?
  [ $code = 0 ] || fail "exit code $code after SIGTERM (no runtime folder)"
fi

wait_report
echo "PASS"
