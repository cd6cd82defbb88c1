#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing, and
# upgrades nothing else that it does not have to. Says in one line what it installs; the package
# manager's own output goes to build-logs/deps.log (its tail is shown when it fails).
#
#   scripts/deps.sh        what the desktop build and its tests need
#   scripts/deps.sh web    that, and the web build's and its browser tests' packages
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(
  # the build (Xlib: the SDL backend's lost connection, the full-screen test's window manager)
  g++ make cmake pkg-config
  libsdl2-dev libx11-dev libpng-dev
  # the resource compiler only (the program needs none of them when it runs): the pictures with
  # librsvg and cairo, the text glyphs with FreeType, both from the pinned DejaVu fonts
  librsvg2-dev libcairo2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # the tests and the benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the sanitizer and fuzzing stages are built with clang, which needs its run-time libraries
  # (the sanitizers and libFuzzer: libclang-rt-dev brings both)
  clang libclang-rt-dev
  # the format check
  clang-format
  # the desktop program under Xvfb: xwd and xlogo are in x11-apps, xprop in x11-utils; SDL's
  # message box draws with the X server's core fonts
  xvfb xdotool x11-apps x11-utils xfonts-base
  # F11 under a window manager that frames windows but grants no full screen
  twm
  # the desktop program on native Wayland: weston's X11 back end runs the compositor as a window
  # of Xvfb, where xwd sees its output and xdotool's clicks reach the Wayland client; SDL draws
  # a window there through OpenGL ES, which Mesa's software rasteriser gives without a GPU
  weston libegl-mesa0 libgl1-mesa-dri
  # the install and the Debian package: cpack's dependency lookup (dpkg-shlibdeps), the checkers
  # of the package, the launcher and the metainfo; hardening-check (devscripts) for the
  # program's hardening flags
  dpkg-dev lintian desktop-file-utils appstream devscripts
)
if [ "${1:-}" = web ]; then
  packages+=(
    # the web build: Debian's emscripten (its system libraries come built; no ports are used)
    # and the browser the tests drive (playwright-core, from npm, with this Chromium)
    emscripten chromium
  )
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The hand history test reads the history with a parser from the npm registry (its own npm ci
# installs it into the build folder), and the web build's browser tests are driven by
# playwright-core from it: node and npm, unless a node package that brings npm is there already.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "error: missing packages (${missing[*]}) and no root rights to install them" >&2
    exit 1
  fi
fi
mkdir -p build-logs
log=build-logs/deps.log
echo "Installing ${missing[*]} (the package manager's output: $log)"
export DEBIAN_FRONTEND=noninteractive
apt_install() {
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends --no-upgrade "${missing[@]}"
}
{
  echo "== $(date '+%F %T') installing: ${missing[*]}"
  # The package lists the machine has are tried first: refreshing them is only worth its time
  # (and the newer versions it may pull in) when they are missing or out of date.
  apt_install || { "${sudo_cmd[@]}" apt-get update && apt_install; }
} >>"$log" 2>&1 || {
  echo "error: the packages could not be installed; the end of $log:" >&2
  tail -n 25 "$log" >&2
  exit 1
}
