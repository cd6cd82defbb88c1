#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: exactly the expected files in their freedesktop
# places with the right modes, the launcher and the metainfo accepted by their validators, the
# icons at their sizes with alpha. Then the installed program itself, in its own Xvfb server:
# Instructions in its menu hands the installed help page (found through the prefix, nothing
# being beside the program) to the desktop's opener, here a stand-in on PATH; and the prefix
# holds the same files after the run, so nothing was written beside the program.
# Usage: install_test.sh BUILD-DIR      (exit 77: a validator or the X tools are not installed)
set -u
build=$1
for tool in desktop-file-validate appstreamcli Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (./scripts/deps.sh)"; exit 77; }
done

. "$(dirname "$0")/../support/waits.sh"

work=$(mktemp -d)
chmod 700 "$work"
game_pid=
xvfb_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"

id=io.github.quendal.Quendal
sizes="16 24 32 48 64 128 256"
expected=(
  "755 bin/quendal"
  "644 share/applications/$id.desktop"
  "644 share/doc/quendal/copyright"
  "644 share/icons/hicolor/scalable/apps/$id.svg"
  "644 share/man/man6/quendal.6.gz"
  "644 share/metainfo/$id.metainfo.xml"
  "644 share/quendal/qndl_hlp_home.html"
)
for s in $sizes; do expected+=("644 share/icons/hicolor/${s}x$s/apps/$id.png"); done
layout() { (cd "$prefix" && find . -type f -printf '%m %P\n' | sort); }
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(layout)
[ "$got" = "$want" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$want") <(echo "$got"))"
bad_dirs=$(cd "$prefix" && find . -type d ! -perm 755)
[ -z "$bad_dirs" ] || fail "folders not 755: $bad_dirs"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the launcher names another icon"
grep -qx 'Categories=Game;CardGame;' "$prefix/share/applications/$id.desktop" || fail "categories"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo launches another desktop file"
gzip -t "$prefix/share/man/man6/quendal.6.gz" || fail "the manual page is not a gzip file"
zcat "$prefix/share/man/man6/quendal.6.gz" | grep -q '^\.TH QUENDAL 6' || fail "not the manual page"
# `apropos poker` searches the line under NAME.
name_line=$(zcat "$prefix/share/man/man6/quendal.6.gz" | sed -n '/^\.SH NAME/{n;p;q}')
grep -q '^quendal \\- .*\bpoker\b' <<<"$name_line" ||
  fail "apropos poker would not find '$name_line'"

# Each PNG: its header's width and height, and colour type 6 (RGB with alpha: round icons).
for s in $sizes; do
  png=$prefix/share/icons/hicolor/${s}x$s/apps/$id.png
  header=$(od -An -tx1 -j12 -N14 "$png" | tr -d ' \n')
  [ "${header:0:8}" = 49484452 ] || fail "$png is not a PNG"
  [ $((16#${header:8:8})) = "$s" ] && [ $((16#${header:16:8})) = "$s" ] ||
    fail "$png is not $s x $s"
  [ "${header:26:2}" = 06 ] || fail "$png has no alpha"
done

out=$("$prefix/bin/quendal" --version) || fail "the installed program's --version failed"
[ "$out" = "Quendal 1.0" ] || fail "--version says '$out'"

# The installed program under X: Instructions opens the help page from the prefix.
xvfb_start "$work" -screen 0 1024x768x24 -nolisten tcp -noreset ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER
mkdir "$work/opener"
cat >"$work/opener/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$work/opened"
EOF
chmod 755 "$work/opener/xdg-open"
PATH=$work/opener:$PATH "$prefix/bin/quendal" --scale 2 --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!
wait_window 30 Quendal || fail "no window appeared: $(cat "$work/game.log")"
wid=$WINDOW_ID
eval "$(xdotool getwindowgeometry --shell "$wid")"
# Instructions, the fifth item of the main menu (device pixel 120, 240 at a scale of 2). The menu
# may take a moment to take its first click: tap until the opener is called (a tap a second, so
# that a slow opener is not called twice).
tap_instructions() {
  xdotool mousemove $((X + 240)) $((Y + 480)) click 1
  wait_for 1 "the opener after a tap" wait_file_nonempty "$work/opened" >/dev/null
}
wait_for 30 "Instructions to call the opener" tap_instructions || fail "Instructions opened nothing"
[ "$(head -1 "$work/opened")" = "$prefix/share/quendal/qndl_hlp_home.html" ] ||
  fail "Instructions opened '$(head -1 "$work/opened")'"
kill -TERM "$game_pid"
wait_process_end "$game_pid" 20 "the program to end after SIGTERM" ||
  fail "the program did not end after SIGTERM"
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after SIGTERM: $(cat "$work/game.log")"
game_pid=
[ "$(layout)" = "$want" ] || fail "the program wrote into its prefix:
$(diff <(echo "$want") <(layout))"
[ -f "$work/data/settings.reg" ] || fail "the settings were not written into the data folder"

wait_report
echo "PASS"
