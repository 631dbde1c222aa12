#!/usr/bin/env bash
# Builds the game for the browser into build-web/: the libraries (deps.sh,
# once), the game with Emscripten (build-web/game), and the site to serve
# (build-web/site: the page, kestrelgate.js/.wasm and the resource packs).
# The resources are the desktop build's (build/res, made by tools/setup.sh).
# Usage: tools/web/build.sh [BUILD_WEB_DIR]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web="${1:-$top/build-web}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${KG_JOBS:-$(nproc 2>/dev/null || echo 2)}"

"$top/tools/web/deps.sh" "$web"
emcmake cmake -S "$top" -B "$web/game" -DCMAKE_BUILD_TYPE=Release -DKG_BUILD_TESTS=OFF -DKG_BUILD_BENCH=OFF \
  -DKG_PREBUILT_RES="$top/build/res" -DKG_WEB_DEPS="$web/deps/prefix" >/dev/null
cmake --build "$web/game" -j"$jobs" --target kestrelgate >&2

site="$web/site"
mkdir -p "$site"
cp "$web/game/kestrelgate.js" "$web/game/kestrelgate.wasm" "$web/game/kestrelgate.worker.js" "$site/"
cp "$top/web/index.html" "$top/web/page.js" "$site/"
node "$top/tools/web/bundle.mjs" "$top/build/res" "$site"
echo "web: built $site" >&2
