#!/usr/bin/env bash
# Builds the libraries the browser build of the game links (SDL2, SDL2_image
# with PNG, SDL2_ttf with FreeType, SDL2_mixer with WAV, SQLite, zlib, libpng)
# with Emscripten, from Debian's own source packages, into a cache that later
# builds reuse: build-web/deps/prefix (include/, lib/). The sources come from
# `apt-get source` through a private list of deb-src entries for the archive
# apt already uses (the machine's apt setup is left alone); nothing else is
# downloaded. A second run with the same sources and build files does nothing.
# Usage: tools/web/deps.sh [BUILD_WEB_DIR]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web="$(realpath -m "${1:-$top/build-web}")"
deps="$web/deps"
prefix="$deps/prefix"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${KG_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# The source packages, by name, and the folder each unpacks to.
packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 zlib libpng1.6 freetype)

# What the cache was built from: the build files and the versions apt offers.
recipe="$(cat "$top/tools/web/deps.sh" "$top/tools/web/deps/CMakeLists.txt" | sha256sum | cut -c1-16)"
if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$recipe" ]; then
  exit 0
fi
echo "web deps: building SDL2, SDL2_image (PNG), SDL2_ttf (FreeType), SDL2_mixer (WAV), SQLite, zlib," \
  "libpng with Emscripten into $prefix" >&2

# ---- the sources, from Debian's archive ------------------------------------
apt_dir="$deps/apt"
src="$deps/src"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$src"
if [ ! -f "$src/.fetched" ]; then
  # The same archive and suites as the machine's own deb entries, as deb-src.
  list="$apt_dir/sources.list"
  : >"$list"
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    case "$f" in
      *.sources)
        # deb822: URIs and Suites of each Types: deb stanza.
        awk -v key="$keyring" '
          function flush() { if (deb && uris != "" && suites != "") {
              n = split(uris, u, " "); m = split(suites, s, " ");
              for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
                printf "deb-src [signed-by=%s] %s %s main\n", key, u[i], s[j] }
            deb = 0; uris = ""; suites = "" }
          /^[[:space:]]*$/ { flush(); next }
          /^Types:/ { deb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/) }
          /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
          /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
          END { flush() }' "$f" >>"$list"
        ;;
      *)
        grep -E '^[[:space:]]*deb[[:space:]]' "$f" | grep -E 'debian' |
          sed -E 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?/deb-src [signed-by='"${keyring//\//\\/}"'] /' |
          awk '{print $1, $2, $3, $4, "main"}' >>"$list" || true
        ;;
    esac
  done
  # Only Debian's own archive (its main section) is used.
  grep -E 'debian' "$list" | sort -u >"$list.tmp" && mv "$list.tmp" "$list"
  if [ ! -s "$list" ]; then
    echo "web deps: no Debian archive found in apt's sources" >&2
    exit 1
  fi
  apt_opts=(-o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts="$apt_dir/sources.list.d" -o Dir::State::Lists="$apt_dir/lists"
    -o APT::Get::List-Cleanup=0 -o Debug::NoDropPrivs=1 -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" update -qq >&2
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get "${apt_opts[@]}" source --download-only -qq "${packages[@]}" >&2)
  (cd "$src" && for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)
  touch "$src/.fetched"
fi
dir_of() { find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1; }
sdl2="$(dir_of libsdl2)"
sqlite="$(dir_of sqlite3)"

# ---- SQLite's amalgamation, made by its own build tools (run natively) -----
amalg="$deps/sqlite-amalgamation"
if [ ! -f "$amalg/sqlite3.c" ]; then
  rm -rf "$amalg" && mkdir -p "$amalg"
  (cd "$amalg" && "$sqlite/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null 2>&1)
fi

# ---- the libraries -----------------------------------------------------------
emcmake cmake -S "$top/tools/web/deps" -B "$deps/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL2_SRC="$sdl2" -DSDL2_IMAGE_SRC="$(dir_of libsdl2-image)" -DSDL2_TTF_SRC="$(dir_of libsdl2-ttf)" \
  -DSDL2_MIXER_SRC="$(dir_of libsdl2-mixer)" -DSQLITE_AMALGAMATION="$amalg" -DZLIB_SRC="$(dir_of zlib)" \
  -DPNG_SRC="$(dir_of libpng1.6)" -DFREETYPE_SRC="$(dir_of freetype)" >/dev/null
cmake --build "$deps/build" -j"$jobs" >&2
rm -rf "$prefix"
cmake --install "$deps/build" >/dev/null
echo "$recipe" >"$prefix/.built"
