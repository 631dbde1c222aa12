#!/usr/bin/env bash
# Shared by ./run, ./test and ./bench: installs what a fresh Debian 12 machine
# lacks, then configures and builds in Release into build/: the targets
# named with --target (./run: the game alone), or everything (the tests, the
# benchmarks, the package's files) when none is named.
# Usage: tools/setup.sh [BUILD_DIR [--target NAME]... [extra cmake args...]]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
shift || true
targets=()
while [ $# -ge 2 ] && [ "$1" = "--target" ]; do
  targets+=("$2")
  shift 2
done

packages=(build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev sqlite3 zlib1g-dev libgtest-dev libgmock-dev
  libcairo2-dev librsvg2-dev fonts-nanum fonts-dejavu-core clang-format xvfb
  lintian desktop-file-utils appstream man-db)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >&2
fi

# Icon data for the resource generator comes from the npm registry.
if [ -f "$top/tools/resgen/package.json" ] && [ ! -d "$top/tools/resgen/node_modules" ]; then
  (cd "$top/tools/resgen" && npm ci --no-audit --no-fund --silent >&2)
fi

# KG_JOBS caps the build's parallel jobs (default: one a core).
jobs="${KG_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$build" -j"$jobs" --target "${targets[@]}" >&2
else
  cmake --build "$build" -j"$jobs" >&2
fi
