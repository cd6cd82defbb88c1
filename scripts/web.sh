#!/usr/bin/env bash
# Builds the browser version into build-web/: index.html, quendal.js and quendal.wasm, the help
# page, the web app manifest, its icons and the service worker; serve that folder with any static
# server (python3 -m http.server -d build-web). Installs what is missing first (scripts/deps.sh
# web). The intermediate builds stay apart:
#   build-web/host/    a native build of the resource compiler, whose generated sources (the
#                      pictures and sounds, and the text glyphs, as data) the browser build
#                      compiles
#   build-web/cmake/   the emscripten build, also of the tests' program (quendal-test)
#   build-web/test/    the tests' page (not part of the site: the service worker never lists it)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
./scripts/deps.sh web

out=build-web
# Debian's emcc runs its tools with node and needs Debian's node modules (acorn), also when
# another node comes first on PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

echo "== web: the resource compiler (native, $out/host)"
cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DQUENDAL_BENCHMARKS=OFF >/dev/null
cmake --build "$out/host" -j"$jobs" --target quendal_resources_data quendal_glyphs_data \
  rescomp >/dev/null

echo "== web: the program (emscripten, $out/cmake)"
# emscripten's toolchain file, as emcmake would pass it (without emcmake's echo of the command).
toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
cmake -S . -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQUENDAL_HOST_RESOURCES_DIR="$PWD/$out/host/resources" >/dev/null
cmake --build "$out/cmake" -j"$jobs"

echo "== web: the site ($out)"
web=platform/web
rm -rf "$out/icons" "$out/test"
mkdir -p "$out/icons" "$out/test"
for f in quendal.js quendal.wasm; do cp "$out/cmake/$f" "$out/$f"; done
cp resources/qndl_hlp_home.html "$out/"
cp "$web/manifest.webmanifest" "$out/"
sed -e 's/@PROGRAM@/quendal/' -e 's/@NO_WORKER@/false/' "$web/index.html" >"$out/index.html"
"$out/host/tools/rescomp/rescomp" --icons resources/art/101-icon.svg "$out/icons" 192 512 >/dev/null
mv "$out/icons/192x192.png" "$out/icons/icon-192.png"
mv "$out/icons/512x512.png" "$out/icons/icon-512.png"
# The worker's list: every file of the site; its version changes with any of their bytes.
files=(index.html quendal.js quendal.wasm qndl_hlp_home.html manifest.webmanifest
  icons/icon-192.png icons/icon-512.png)
version=$(cd "$out" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"./",'; printf '"%s",' "${files[@]}")
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[${list%,}]|" "$web/sw.js" >"$out/sw.js"

# The tests' page: the tests' program, no worker (each test starts from an empty browser).
for f in quendal-test.js quendal-test.wasm; do cp "$out/cmake/$f" "$out/test/$f"; done
sed -e 's/@PROGRAM@/quendal-test/' -e 's/@NO_WORKER@/true/' -e 's#href="manifest#href="../manifest#' \
  -e 's#href="icons/#href="../icons/#g' "$web/index.html" >"$out/test/index.html"
echo "Built $out/ (serve it with: python3 -m http.server -d $out)"
