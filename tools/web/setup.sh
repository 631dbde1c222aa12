#!/usr/bin/env bash
# What the browser build, its tests and its benchmark need on a Debian 12
# machine, installed when missing: Emscripten, the tools that unpack Debian's
# source packages and make SQLite's amalgamation (dpkg-dev, tcl), pngquant for the
# pictures, sqlite3 for the tests' look at saves, Chromium for
# the tests, and the driver of that Chromium from the npm registry
# (playwright-core, which downloads no browser of its own).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

packages=(emscripten dpkg-dev tcl pngquant sqlite3 chromium nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node that is not Debian's own serves as well (Emscripten is told where
# Debian's JavaScript modules are).
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  missing=("${missing[@]/nodejs/}")
  missing=("${missing[@]/npm/}")
fi
read -r -a missing <<<"${missing[*]}"
if [ ${#missing[@]} -gt 0 ]; then
  echo "web setup: installing ${missing[*]}" >&2
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >&2
fi
if [ ! -d "$top/tools/web/node_modules/playwright-core" ]; then
  (cd "$top/tools/web" && npm ci --no-audit --no-fund --silent >&2)
fi
