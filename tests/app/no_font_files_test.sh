#!/usr/bin/env bash
# The game draws its text from glyphs rendered at build time: it needs no font file and no font
# library when it runs.
#   no_font_files_test.sh --links QUENDAL   the program links neither FreeType nor fontconfig
#   no_font_files_test.sh --hidden QUENDAL [SHIM]  a headless game with the fonts folder hidden
#       (a tmpfs over /usr/share/fonts in a private mount namespace, fontconfig pointed nowhere)
#       takes the same screenshots, byte for byte, as with it. Where no namespace may be made (a
#       container), SHIM, a preloaded library that makes every font file unopenable, hides them.
# Exit 77: the check cannot be made here (no ldd; neither a namespace nor a shim).
set -u
mode=$1
game=$(realpath "$2") || exit 1
. "$(dirname "$0")/../support/waits.sh"
fail() { echo "FAIL: $*"; exit 1; }

if [ "$mode" = --links ]; then
  command -v ldd >/dev/null 2>&1 || { echo "SKIP: ldd is not installed"; exit 77; }
  libs=$(ldd "$game") || fail "ldd $game: $libs"
  echo "$libs" | sed 's/^/  /'
  font_libs=$(grep -Ei 'freetype|fontconfig' <<<"$libs")
  [ -z "$font_libs" ] || fail "the program links a font library: $font_libs"
  exit 0
fi
[ "$mode" = --hidden ] || fail "unknown mode '$mode'"

fonts=/usr/share/fonts
font_file=$fonts/truetype/dejavu/DejaVuSans.ttf
# A private mount namespace: as a user through a user namespace of its own (-r), as root
# directly; a container may allow neither.
hide=()
for try in "unshare -rm" "unshare -m"; do
  if $try sh -c "mount -t tmpfs tmpfs $fonts" 2>/dev/null; then
    read -ra hide <<<"$try"
    break
  fi
done
shim=${3:+$(realpath "$3")}
if [ ${#hide[@]} -eq 0 ]; then
  [ -n "$shim" ] && [ -f "$shim" ] ||
    { echo "SKIP: no private mount namespace may be made here, and no shim"; exit 77; }
  # The shim must really hide the file it stands for.
  if [ -e "$font_file" ] && LD_PRELOAD=$shim head -c 1 "$font_file" >/dev/null 2>&1; then
    fail "the shim $shim leaves $font_file readable"
  fi
  hide=(env "LD_PRELOAD=$shim")
fi

work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}
trap cleanup EXIT

# The menu, the venue panel, the table through a fold and the next hands (labels, messages,
# amounts in both fonts), the menu over a game in progress, the About box, the statistics.
cat >"$work/script.txt" <<'EOF'
shot menu.png
key alt+191
wait 500
shot about.png
key 13
wait 500
tap 120 138
wait 500
shot venues.png
tap 120 85
wait 3000
shot table-1.png
tap 25 306
wait 3000
shot table-2.png
tap 60 306
wait 3000
shot table-3.png
tap 25 306
wait 5000
shot table-4.png
tap 25 306
wait 8000
shot table-5.png
tap 20 290
wait 1000
shot menu-in-game.png
tap 120 210
wait 1000
shot statistics.png
close
EOF

# play DIR [HIDE...]: the headless game plays the script in DIR with a fresh data folder.
play() {
  local dir=$work/$1
  shift
  mkdir -p "$dir/data"
  (cd "$dir" && timeout "$(wait_bound 60)" "$@" sh -c '
      if [ -n "$HIDE_FONTS" ] && [ -z "${LD_PRELOAD:-}" ]; then
        mount -t tmpfs tmpfs "$HIDE_FONTS" || exit 90
        [ ! -e "$FONT_FILE" ] || exit 91
      fi
      if [ -n "$HIDE_FONTS" ]; then
        export FONTCONFIG_FILE=/nonexistent FONTCONFIG_PATH=/nonexistent
      fi
      exec "$GAME" --headless --data-dir data --script "$SCRIPT"' >"$dir/out.log" 2>&1)
}
export GAME=$game SCRIPT=$work/script.txt FONT_FILE=$font_file
[ -e "$font_file" ] || echo "note: $font_file is not here at all"
HIDE_FONTS= play with || fail "the game with the fonts: exit $?: $(cat "$work/with/out.log")"
HIDE_FONTS=$fonts play without "${hide[@]}"
status=$?
[ "$status" = 90 ] && fail "the fonts folder could not be hidden"
[ "$status" = 91 ] && fail "$font_file is still there with the folder hidden"
[ "$status" = 0 ] || fail "the game without the fonts: exit $status: $(cat "$work/without/out.log")"

shots=$(cd "$work/with" && ls ./*.png 2>/dev/null | wc -l)
[ "$shots" = 10 ] || fail "the game took $shots screenshots, not 10"
for shot in "$work"/with/*.png; do
  name=$(basename "$shot")
  cmp -s "$shot" "$work/without/$name" || fail "$name differs with the fonts folder hidden"
done
echo "$shots screenshots byte for byte the same with $fonts hidden (${hide[*]})"
