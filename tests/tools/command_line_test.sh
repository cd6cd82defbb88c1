#!/usr/bin/env bash
# Every program as a player or a script would start it with odd options and odd paths: each case
# must end with its own message and exit code, never hang, never abort (exit 134), never write
# where it was not asked to.
# Usage: command_line_test.sh SIM SHELL_DEMO GAME GFX_SCREENSHOTS PLATFORM_DEMO
set -u
sim=$1
demo=$2
game=$3
shots=$4
pdemo=$5
. "$(dirname "$0")/../support/waits.sh"

work=$(mktemp -d)
# Others may look in (the permission cases run as another user when we are root).
chmod 755 "$work"
cleanup() {
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect CODE TEXT COMMAND...: runs the command (20 s at most, times the wait factor) and checks
# its exit code and that its output (standard output and error together) holds TEXT.
expect() {
  local code=$1 text=$2
  shift 2
  local out got bound
  bound=$(wait_bound 20)
  out=$(timeout "$bound" "$@" 2>&1 </dev/null)
  got=$?
  if [ "$got" = 124 ]; then
    fail "$* did not end (still running after $bound s)"
  elif [ "$got" != "$code" ]; then
    fail "$* ended with $got, not $code: $out"
  elif [[ "$out" != *"$text"* ]]; then
    fail "$* did not say '$text': $out"
  fi
}

# The permission cases run as another user when we are root (root ignores permission bits).
as_user=()
permission_cases=1
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null 2>&1; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  else
    echo "SKIP (permission cases): running as root and setpriv is not installed"
    permission_cases=0
  fi
fi

printf 'close\n' >"$work/close.txt"
chmod 644 "$work/close.txt"

# --- Help everywhere: exit 0, a usage text, nothing made.
(cd "$work" && expect 0 "Usage: quendal-sim" "$sim" --help)
(cd "$work" && expect 0 "Usage: quendal-shell-demo" "$demo" --help)
(cd "$work" && expect 0 "Usage: quendal" "$game" --help)
(cd "$work" && expect 0 "Usage: gfx-screenshots" "$shots" --help)
(cd "$work" && expect 0 "Usage: platform-demo" "$pdemo" --help)
[ ! -e "$work/--help" ] || fail "gfx-screenshots took --help for a folder"

# --- Options without their value, and empty names.
expect 2 "--data-dir: a value is missing" "$demo" --headless --data-dir
expect 2 "--data-dir: a value is missing" "$game" --headless --data-dir
expect 2 "--data-dir: a value is missing" "$sim" --data-dir
expect 2 "--data-dir: the folder name is empty" "$sim" --data-dir ''
expect 2 "--data-dir: the folder name is empty" "$demo" --headless --data-dir ''
expect 2 "--data-dir: the folder name is empty" "$game" --headless --data-dir=
root_before=$(ls -A / | sort | md5sum)
expect 2 "gfx-screenshots: the folder name is empty" "$shots" ''
[ "$(ls -A / | sort | md5sum)" = "$root_before" ] || fail "gfx-screenshots '' wrote into /"
expect 2 "gfx-screenshots: unknown option '--bogus'" "$shots" --bogus
expect 2 "platform-demo: --headless needs --script FILE" "$pdemo" --headless

# --- Scripts: endless, a folder.
expect 2 "script '/dev/zero' is larger than 4 MB" "$demo" --headless --script /dev/zero
expect 2 "script '$work' is a folder" "$demo" --headless --script "$work"

# --- Data folders the system refuses.
long="$work/$(printf 'a%.0s' $(seq 300))"
expect 2 "is too long" "$sim" --data-dir "$long"
expect 2 "is too long" "$demo" --headless --script "$work/close.txt" --data-dir "$long"
ln -s loop "$work/loop"
expect 2 "'$work/loop/data' is a loop of symbolic links" "$sim" --data-dir "$work/loop/data"
expect 2 "'$work/loop' is a loop of symbolic links" "$demo" --headless --data-dir "$work/loop"
touch "$work/file"
expect 2 "'$work/file' is not a folder" "$sim" --data-dir "$work/file"
expect 2 "a part of '$work/file/data' is not a folder" "$sim" --data-dir "$work/file/data"

# --- What is echoed of an argument is escaped and cut; every message names its program.
expect 2 "unknown option '--bogus\\x1B[2J\\x0A'" "$game" --headless $'--bogus\e[2J\n'
expect 2 "quendal: unknown option '--bogus'" "$game" --headless --bogus
expect 2 "got '\\x1B]0;title\\x07'" "$sim" --venue $'\e]0;title\a'
expect 2 "got '$(printf '9%.0s' $(seq 60))...'" "$sim" --seed "$(printf '9%.0s' $(seq 200))"

if [ "$permission_cases" = 1 ]; then
  mkdir -m 000 "$work/locked"
  expect 2 "the folder '$work/locked/data' cannot be created: permission denied" \
    "${as_user[@]}" "$sim" --data-dir "$work/locked/data"
  expect 2 "no permission to use the folder '$work/locked/data'" \
    "${as_user[@]}" "$demo" --headless --script "$work/close.txt" --data-dir "$work/locked/data"
  expect 2 "no permission to read and write in the folder '$work/locked'" \
    "${as_user[@]}" "$sim" --data-dir "$work/locked"
  # A read-only data folder: refused before anything is played.
  mkdir -m 555 "$work/readonly"
  expect 2 "no permission to read and write in the folder '$work/readonly'" \
    "${as_user[@]}" "$sim" --data-dir "$work/readonly"
  expect 2 "no permission to read and write in the folder '$work/readonly'" \
    "${as_user[@]}" "$game" --headless --script "$work/close.txt" --data-dir "$work/readonly"
  # A data folder that cannot be made is refused at start with the reason, whether it would be
  # made now or when first written, and nothing is made.
  expect 2 "the folder '$work/readonly/sub' cannot be created: permission denied" \
    "${as_user[@]}" "$sim" --data-dir "$work/readonly/sub"
  expect 2 "the folder '$work/readonly/sub' cannot be created: permission denied" \
    "${as_user[@]}" "$game" --headless --script "$work/close.txt" --data-dir "$work/readonly/sub"
  [ ! -e "$work/readonly/sub" ] || fail "a refused data folder was made"
  # The usual folders, when the home folder cannot take them: said at the end, with the reason.
  expect 3 "the folder '$work/readonly/.config/quendal' cannot be created: permission denied" \
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/readonly" \
    "${as_user[@]}" "$game" --headless --script "$work/close.txt"
fi

# --- Odd save files: reported, exit 3, never replaced behind the player's back.
mkdir -p "$work/fifo"
mkfifo "$work/fifo/Quendal.sav"
expect 3 "'$work/fifo/Quendal.sav' is not a regular file" "$sim" --data-dir "$work/fifo"
expect 3 "'$work/fifo/Quendal.sav' is not a regular file" \
  "$demo" --headless --script "$work/close.txt" --data-dir "$work/fifo"
[ -p "$work/fifo/Quendal.sav" ] || fail "the named pipe was replaced"

mkdir -p "$work/folder/Quendal.sav"
expect 3 "'$work/folder/Quendal.sav' is a folder" "$sim" --data-dir "$work/folder"

mkdir -p "$work/ro"
expect 0 "summary:" "$sim" --data-dir "$work/ro"
cp "$work/ro/Quendal.sav" "$work/ro-before.sav"
chmod 444 "$work/ro/Quendal.sav"
expect 3 "the file '$work/ro/Quendal.sav' is read-only" "$sim" --data-dir "$work/ro"
cmp -s "$work/ro/Quendal.sav" "$work/ro-before.sav" || fail "the read-only save was overwritten"

# --- A save the loader refuses and settings that cannot be read: kept aside, byte for byte,
# said, and new ones stored in their place.
mkdir -p "$work/refused"
printf 'kept' >"$work/refused/Quendal.sav"
expect 0 "it was kept as '$work/refused/Quendal.sav.refused-" "$sim" --data-dir "$work/refused"
[ "$(cat "$work/refused"/Quendal.sav.refused-*)" = kept ] || fail "the refused save was not kept"
[ "$(stat -c %s "$work/refused/Quendal.sav")" -gt 4 ] || fail "no new game in the refused one's place"

mkdir -p "$work/big"
head -c 1100000 /dev/zero | tr '\0' ';' >"$work/big/settings.reg"
expect 0 "could not be read ('$work/big/settings.reg' is larger than 1024 KB); it was kept as" \
  "$sim" --data-dir "$work/big"
[ "$(stat -c %s "$work/big"/settings.reg.refused-*)" = 1100000 ] || fail "the unreadable settings were not kept"
[ "$(stat -c %s "$work/big/settings.reg")" -lt 1100000 ] || fail "no new settings in their place"
[ -s "$work/big/Quendal.sav" ] || fail "the game was not saved beside the refused settings"

# --- A linked save: written through to its target, the link stays.
mkdir -p "$work/linked" "$work/real"
ln -s ../real/game.sav "$work/linked/Quendal.sav"
expect 0 "summary:" "$sim" --data-dir "$work/linked"
[ -L "$work/linked/Quendal.sav" ] || fail "the link to the save was replaced"
[ -s "$work/real/game.sav" ] || fail "the link's target was not written"

# --- No display: said, with the way to run headless; exit 1; nothing made.
for program in "$demo" "$game"; do
  expect 1 "no display to open a window on" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" --data-dir "$work/nodisplay"
  expect 1 "--headless" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" --data-dir "$work/nodisplay"
  expect 1 "shows nothing" \
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$program"
done
[ ! -e "$work/nodisplay" ] || fail "a program with no display made its data folder"

if [ "$failures" != 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASS"
