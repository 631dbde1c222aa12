#!/usr/bin/env bash
# Checks the Debian package of a built tree without installing it, so that it
# runs as any user (./test runs each step as a test):
#   build     makes the package (packaging/build-deb.sh) and unpacks it
#   contents  every file where a Debian game keeps it, the resources those of
#             the build tree, the icon at each size, root owns everything
#   depends   each library the game links names its package in Depends
#   lintian   no lintian error
#   metadata  the desktop entry and the AppStream metadata validate and
#             agree with the package
#   manual    the manual page renders without a warning, names every
#             option of --help and holds every word of their text
#   run       the unpacked game finds its resources, draws what the build
#             tree's game draws, keeps its save in the data directory (the
#             XDG one by default) and writes nothing into its own tree
# Usage: packaging/check-package.sh STEP BUILD_DIR
set -euo pipefail
step="${1:?usage: check-package.sh STEP BUILD_DIR}"
build="$(cd "${2:?usage: check-package.sh STEP BUILD_DIR}" && pwd)"
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check="$build/package-check"
root="$check/root"

fail() {
  echo "package $step: $*" >&2
  exit 1
}
package_file() {
  local debs=("$build"/kestrelgate_*_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $build (run the build step)"
  echo "${debs[0]}"
}
field() { dpkg-deb -f "$(package_file)" "$1"; }
# A PNG's width and height, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}'; }

case "$step" in
build)
  rm -f "$build"/kestrelgate_*_*.deb
  deb="$("$top/packaging/build-deb.sh" "$build")"
  rm -rf "$check"
  mkdir -p "$root"
  dpkg-deb -x "$deb" "$root"
  dpkg-deb -c "$deb" >"$check/listing"
  echo "package build: $deb ($(du -h "$deb" | cut -f1))"
  ;;

contents)
  deb="$(package_file)"
  [ "$(basename "$deb")" = "kestrelgate_$(field Version)_$(dpkg --print-architecture).deb" ] ||
    fail "$(basename "$deb") is not named after its version and architecture"
  # Owners, and nothing outside the places a Debian game uses.
  awk '$2 != "root/root" {print "not owned by root: " $6}' "$check/listing" | grep . && fail "wrong owners"
  awk '$1 !~ /^d/ {print $6}' "$check/listing" |
    grep -v -E '^\./usr/(games/kestrelgate|share/(games/kestrelgate|applications|metainfo|icons/hicolor|man/man6|doc/kestrelgate)/)' &&
    fail "files outside the game's places"
  grep -q -E '^-rwxr-xr-x root/root .* \./usr/games/kestrelgate$' "$check/listing" || fail "no executable /usr/games/kestrelgate"
  for f in usr/share/applications/kestrelgate.desktop usr/share/metainfo/io.github.kestrelgate.Kestrelgate.metainfo.xml \
    usr/share/man/man6/kestrelgate.6.gz usr/share/doc/kestrelgate/copyright usr/share/doc/kestrelgate/changelog.gz \
    usr/share/doc/kestrelgate/CREDITS.md; do
    [ -f "$root/$f" ] || fail "no /$f"
  done
  # The resources are the build tree's, every one, and nothing else.
  diff <(cd "$build/res/" && find . -type f ! -name .resgen.stamp | LC_ALL=C sort) \
    <(cd "$root/usr/share/games/kestrelgate" && find . -type f | LC_ALL=C sort) >"$check/res.diff" ||
    fail "the installed resources differ from the build tree's: $(head -5 "$check/res.diff")"
  cmp -s "$build/res/fonts/bold.otf" "$root/usr/share/games/kestrelgate/fonts/bold.otf" || fail "fonts/bold.otf differs"
  for n in 16 22 24 32 48 64 128 256 512; do
    icon="$root/usr/share/icons/hicolor/${n}x${n}/apps/kestrelgate.png"
    [ -f "$icon" ] || fail "no ${n}x${n} icon"
    [ "$(png_size "$icon")" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $(png_size "$icon")"
  done
  readelf -S "$root/usr/games/kestrelgate" | grep -q '\.symtab' && fail "the binary is not stripped"
  echo "package contents: ok ($(wc -l <"$check/listing") entries)"
  ;;

depends)
  depends="$(field Depends)"
  # Each library the game links (its NEEDED entries), found as the system
  # finds it, and the package that ships it.
  game="$root/usr/games/kestrelgate"
  libraries="$(ldd "$game")"
  for soname in $(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    lib="$(awk -v n="$soname" '$1 == n && $2 == "=>" {print $3}' <<<"$libraries")"
    [ -n "$lib" ] || fail "the system has no $soname"
    real="$(readlink -f "$lib")"
    # With merged /usr a library is known to dpkg under /lib or /usr/lib.
    owner=""
    for path in "$real" "${real#/usr}" "/usr$real"; do
      owner="$(dpkg -S "$path" 2>/dev/null | sed -n '1s/:.*//p')" && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "no package ships $real"
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$owner" ||
      fail "Depends lacks $owner (for $soname): $depends"
  done
  echo "package depends: ok ($depends)"
  ;;

lintian)
  lintian --fail-on error --no-tag-display-limit "$(package_file)" >"$check/lintian.log" 2>&1 || {
    cat "$check/lintian.log" >&2
    fail "lintian found errors"
  }
  grep -E '^[EW]: ' "$check/lintian.log" || true
  echo "package lintian: no errors"
  ;;

metadata)
  desktop="$root/usr/share/applications/kestrelgate.desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  grep -q '^Categories=Game;CardGame;$' "$desktop" || fail "the desktop entry's categories"
  exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
  [ -x "$root/usr/games/$(basename "$exec_name")" ] || fail "the desktop entry starts $exec_name, which is not the game"
  icon="$(sed -n 's/^Icon=//p' "$desktop")"
  [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no icon named $icon"
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
  metainfo="$root/usr/share/metainfo/io.github.kestrelgate.Kestrelgate.metainfo.xml"
  version="$(field Version)"
  grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "the AppStream release is not $version"
  grep -q "<launchable type=\"desktop-id\">kestrelgate.desktop</launchable>" "$metainfo" || fail "AppStream launchable"
  zcat "$root/usr/share/doc/kestrelgate/changelog.gz" >"$check/changelog"
  [ "$(dpkg-parsechangelog -l "$check/changelog" -S Version)" = "$version" ] || fail "the changelog's newest entry is not $version"
  echo "package metadata: ok"
  ;;

manual)
  page="$root/usr/share/man/man6/kestrelgate.6.gz"
  warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$check/manual.txt")"
  [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
  grep -q '^NAME' "$check/manual.txt" || fail "the manual page did not render"
  # The page's options are those of --help, every one.
  options="$("$root/usr/games/kestrelgate" --help | sed -n 's/^    \(--[a-z-]*\).*/\1/p')"
  [ -n "$options" ] || fail "--help lists no options"
  for option in $options; do
    grep -q -- "^       $option" "$check/manual.txt" || fail "the manual page lacks $option"
  done
  # Every word of the options' text stands in the page (rendered wide, so
  # that no word is hyphenated): no line of --help is left out.
  MANWIDTH=1000 man -l "$page" 2>/dev/null | tr -s ' \t\n' '   ' >"$check/manual-flat.txt"
  missing="$("$root/usr/games/kestrelgate" --help | sed '1,/^$/d' | tr -s ' \t' '\n\n' | sort -u |
    while read -r word; do
      [ -z "$word" ] || grep -qF -- "$word" "$check/manual-flat.txt" || echo "$word"
    done)"
  [ -z "$missing" ] || fail "the manual page lacks words of --help: $(tr '\n' ' ' <<<"$missing" | cut -c1-300)"
  echo "package manual: ok ($(wc -w <<<"$options") options)"
  ;;

run)
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  touch "$work/before"
  game=("--headless" "--seconds" "3")
  "$root/usr/games/kestrelgate" "${game[@]}" --data-dir "$work/unpacked" --screenshot "$work/unpacked.png" \
    >"$work/unpacked.log" 2>&1 || fail "the unpacked game failed: $(tail -3 "$work/unpacked.log")"
  "$build/kestrelgate" "${game[@]}" --data-dir "$work/built" --screenshot "$work/built.png" \
    >"$work/built.log" 2>&1 || fail "the build tree's game failed: $(tail -3 "$work/built.log")"
  grep 'not found or unreadable' "$work/unpacked.log" && fail "the unpacked game misses resources"
  grep -q 'Loading Successed' "$work/unpacked.log" || fail "the unpacked game loaded no pictures"
  cmp "$work/unpacked.png" "$work/built.png" || fail "the unpacked game's picture differs from the build tree's"
  [ -f "$work/unpacked/db.sqltie" ] || fail "no save in the data directory"
  # Without --data-dir the save goes into the XDG data directory.
  XDG_DATA_HOME="$work/xdg" "$root/usr/games/kestrelgate" --headless --seconds 1 >"$work/xdg.log" 2>&1 ||
    fail "the unpacked game failed without --data-dir: $(tail -3 "$work/xdg.log")"
  [ -f "$work/xdg/kestrelgate/db.sqltie" ] || fail "no save in \$XDG_DATA_HOME/kestrelgate"
  written="$(find "$root" -newer "$work/before" -print -o -cnewer "$work/before" -print | head -5)"
  [ -z "$written" ] || fail "the game wrote into its own tree: $written"
  echo "package run: ok (the unpacked game's picture is the build tree's)"
  ;;

*)
  fail "unknown step (build, contents, depends, lintian, metadata, manual, run)"
  ;;
esac
