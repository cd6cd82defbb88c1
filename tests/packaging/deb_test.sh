#!/usr/bin/env bash
# The Debian package from start to end: cpack builds it, xz-compressed, its dependencies are the
# ones dpkg-shlibdeps found (SDL2 and the rest; no font library, no font package), lintian finds
# no error in it, apt-get installs it, the installed program passes hardening-check and its
# `--version` answers, and apt-get removes it leaving none of its files behind. The machine is
# left as it was: the package is removed on every way out, and the test refuses to run where
# installing it would bring in other packages or replace a quendal already installed.
# Usage: deb_test.sh BUILD-DIR CPACK      (exit 77: no root rights, or a tool is not installed)
set -u
build=$1
cpack=$2
skip() { echo "SKIP: $*"; exit 77; }
for tool in dpkg-shlibdeps lintian apt-get dpkg-deb ar hardening-check; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (./scripts/deps.sh)"
done
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "installing the package needs root rights (or sudo without a password)"
  as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' quendal 2>/dev/null | grep -q 'install ok installed'; then
  skip "a quendal package is installed on this machine already; the test would replace it"
fi

work=$(mktemp -d)
installed=
cleanup() {
  if [ -n "$installed" ]; then
    "${as_root[@]}" apt-get remove -y -o DPkg::Lock::Timeout=300 quendal >>"$work/apt.log" 2>&1 ||
      "${as_root[@]}" dpkg --purge quendal >>"$work/apt.log" 2>&1
  fi
  [ -n "${KEEP:-}" ] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 30 "$work/cpack.log")"
debs=("$work"/out/quendal_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: $(ls "$work/out")"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
members=$(ar t "$deb")
grep -qx data.tar.xz <<<"$members" || fail "the files are not xz-compressed: $(echo $members)"

# Dependencies found in the program's libraries, not written by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for want in libsdl2-2.0-0 libc6; do
  grep -q "\b$want\b" <<<"$depends" || fail "Depends lacks $want"
done
# The text comes from glyphs made at build time: no font library, no font package.
for unwanted in libfreetype6 libfontconfig1 fontconfig fonts-dejavu-core; do
  grep -q "\b$unwanted\b" <<<"$depends" && fail "Depends names $unwanted"
done

lintian --tag-display-limit 0 --display-info "$deb" >"$work/lintian.log" 2>&1
echo "lintian: $(grep -c '^E:' "$work/lintian.log") errors, $(grep -c '^W:' "$work/lintian.log") warnings, $(grep -c '^I:' "$work/lintian.log") notes"
sed 's/^/  /' "$work/lintian.log"
grep -q '^E:' "$work/lintian.log" && fail "lintian reports errors"

# Installing must bring nothing else onto the machine: what apt would do, first.
apt-get install -s --no-install-recommends "$deb" >"$work/simulate.log" 2>&1 ||
  fail "apt-get cannot install the package: $(tail -n 20 "$work/simulate.log")"
others=$(grep '^Inst ' "$work/simulate.log" | grep -v '^Inst quendal ')
[ -z "$others" ] || skip "installing the package would also install: $others"

installed=1
"${as_root[@]}" apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb" \
  >"$work/apt.log" 2>&1 || fail "apt-get install: $(tail -n 20 "$work/apt.log")"
files=$(dpkg-query -L quendal | while read -r f; do [ -f "$f" ] && echo "$f"; done)
echo "installed $(echo "$files" | wc -l) files"
# Debian keeps games in /usr/games.
out=$(/usr/games/quendal --version) || fail "the installed quendal --version failed"
[ "$out" = "Quendal 1.0" ] || fail "--version says '$out'"
# The flags a Debian package is built with. Control flow protection is left out: it needs every
# object linked, the C library's start files too, built for it, and Debian 12's are not.
hardening-check --nocfprotection /usr/games/quendal >"$work/hardening.log" 2>&1
hardening_status=$?
sed 's/^/  /' "$work/hardening.log"
[ "$hardening_status" = 0 ] || fail "hardening-check finds the program unhardened"
for f in /usr/games/quendal /usr/share/doc/quendal/copyright /usr/share/doc/quendal/changelog.Debian.gz \
  /usr/share/man/man6/quendal.6.gz /usr/share/quendal/qndl_hlp_home.html \
  /usr/share/applications/io.github.quendal.Quendal.desktop; do
  grep -qx "$f" <<<"$files" || fail "$f is not in the package"
done

"${as_root[@]}" apt-get remove -y -o DPkg::Lock::Timeout=300 quendal >>"$work/apt.log" 2>&1 ||
  fail "apt-get remove: $(tail -n 20 "$work/apt.log")"
installed=
status=$(dpkg-query -W -f='${Status}' quendal 2>/dev/null)
[ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] ||
  fail "after the removal dpkg still knows the package: $status"
left=$(while read -r f; do [ -e "$f" ] && echo "$f"; done <<<"$files")
[ -z "$left" ] || fail "files left after the removal: $left"
for d in /usr/share/quendal /usr/share/doc/quendal; do
  [ ! -e "$d" ] || fail "$d is left after the removal"
done

echo "PASS"
