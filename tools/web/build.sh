#!/usr/bin/env bash
# Builds the game for the browser into build-web/: the libraries (deps.sh,
# once), the game with Emscripten (build-web/game), the resources at the scale
# a phone needs (build-web/res-web: kg_webres from the desktop build halves the
# large pictures, pngquant packs their colours), and the site to serve
# (build-web/site: the page, kestrelgate.js/.wasm, the service worker, the
# manifest and icons, and the resource packs).
# The resources are the desktop build's (build/res, made by tools/setup.sh).
# Usage: tools/web/build.sh [BUILD_WEB_DIR]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web="$(realpath -m "${1:-$top/build-web}")"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${KG_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# How long each part took, for a build log.
phase_start=$SECONDS
took() {
  echo "web: $1 ($((SECONDS - phase_start)) s)" >&2
  phase_start=$SECONDS
}

"$top/tools/web/deps.sh" "$web"
took "libraries ready"
emcmake cmake -S "$top" -B "$web/game" -DCMAKE_BUILD_TYPE=Release -DKG_BUILD_TESTS=OFF -DKG_BUILD_BENCH=OFF \
  -DKG_PREBUILT_RES="$top/build/res" -DKG_WEB_DEPS="$web/deps/prefix" >/dev/null
cmake --build "$web/game" -j"$jobs" --target kestrelgate >&2
took "game built"

# ---- the resources for the browser, made again only when the desktop's change
res="$web/res-web"
stamp="$top/build/res/.resgen.stamp"
webres="$top/build/tools/web/webres/kg_webres"
if [ ! -f "$res/.made" ] || [ "$stamp" -nt "$res/.made" ] || [ "$webres" -nt "$res/.made" ]; then
  echo "web: resources at half size for the browser" >&2
  "$webres" --res "$top/build/res" --out "$res/res" --scale 0.5 --jobs "$jobs"
  # 256 colours a picture (with alpha), kept only where it is smaller and
  # close enough to the picture.
  find "$res/res" -name '*.png' -print0 |
    xargs -0 -n 40 -P "$jobs" pngquant --force --ext .png --quality 65-95 --speed 8 --skip-if-larger || true
  touch "$res/.made"
  took "resources made"
fi

# ---- what the first screens open: a new player's first launch, and a
# returning player's launch into the town (the desktop build, traced)
first="$web/first-resources.txt"
if [ ! -f "$first" ] || [ "$top/build/kestrelgate" -nt "$first" ] || [ "$stamp" -nt "$first" ]; then
  trace_dir="$(mktemp -d)"
  KESTRELGATE_RESOURCE_TRACE="$first.new" "$top/build/kestrelgate" --headless --seed 1 \
    --clock "2026-12-22 12:00:00" --data-dir "$trace_dir/new" --seconds 12 >/dev/null 2>&1
  KESTRELGATE_RESOURCE_TRACE="$first.new" "$top/build/kestrelgate" --headless --seed 1 \
    --clock "2026-12-22 12:00:00" --data-dir "$trace_dir/new" --setting GAME_TUTORIAL=true \
    --setting MAIN_TUTORIAL=true --seconds 8 >/dev/null 2>&1
  rm -rf "$trace_dir"
  mv "$first.new" "$first"
fi

# ---- the site --------------------------------------------------------------------
site="$web/site"
rm -rf "$site.new" && mkdir -p "$site.new"
cp "$web/game/kestrelgate.js" "$web/game/kestrelgate.wasm" "$web/game/kestrelgate.worker.js" "$site.new/"
cp "$top/web/index.html" "$top/web/page.js" "$top/web/manifest.webmanifest" "$res/icon-192.png" \
  "$res/icon-512.png" "$site.new/"
node "$top/tools/web/bundle.mjs" "$res/res" "$site.new" "$first"
# The offline copy's version: this build's game and resources.
build_id="$(cat "$site.new/kestrelgate.wasm" "$site.new/kestrelgate.js" "$site.new/res/index.json" "$top/web/page.js" |
  sha256sum | cut -c1-12)"
sed "s/@BUILD@/$build_id/" "$top/web/sw.js" >"$site.new/sw.js"
rm -rf "$site" && mv "$site.new" "$site"
took "site put together"
echo "web: built $site" >&2
