#!/usr/bin/env bash
# Installs the package of a built tree with apt-get as a player would, runs
# the installed game beside the build tree's (as root and as an ordinary
# user), checks the manual page and the desktop entry, then removes the
# package and checks that nothing of it is left. It needs root and a machine
# where the game may be installed and removed: .ci/run runs it on CI's.
# Usage: packaging/install-test.sh BUILD_DIR (after ./test, which makes the package)
set -euo pipefail
build="$(cd "${1:?usage: packaging/install-test.sh BUILD_DIR}" && pwd)"

fail() {
  echo "install test: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (apt-get install)"
debs=("$build"/kestrelgate_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $build"
deb="${debs[0]}"
dpkg-query -W -f='${Status}' kestrelgate 2>/dev/null | grep -q installed &&
  fail "kestrelgate is installed already; this test installs and removes it, so it leaves that one alone"

work="$(mktemp -d)"
installed=0
cleanup() {
  [ "$installed" -eq 1 ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kestrelgate >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
files="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}')"

installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get install: $(tail -5 "$work/apt.log")"
dpkg-query -W -f='${Status}' kestrelgate | grep -q 'install ok installed' || fail "the package is not installed"
touch "$work/before"

game=(--headless --seconds 3)
/usr/games/kestrelgate "${game[@]}" --data-dir "$work/installed" --screenshot "$work/installed.png" \
  >"$work/installed.log" 2>&1 || fail "the installed game failed: $(tail -3 "$work/installed.log")"
"$build/kestrelgate" "${game[@]}" --data-dir "$work/built" --screenshot "$work/built.png" \
  >"$work/built.log" 2>&1 || fail "the build tree's game failed: $(tail -3 "$work/built.log")"
grep 'not found or unreadable' "$work/installed.log" && fail "the installed game misses resources"
cmp "$work/installed.png" "$work/built.png" || fail "the installed game's picture differs from the build tree's"

# A player is no root: the save goes into their XDG data directory.
mkdir "$work/player"
chown nobody "$work/player"
chmod 755 "$work"
setpriv --reuid=nobody --regid=nogroup --clear-groups env -u XDG_DATA_HOME HOME="$work/player" \
  /usr/games/kestrelgate --headless --seconds 1 >"$work/player.log" 2>&1 ||
  fail "the installed game failed for a user: $(tail -3 "$work/player.log")"
[ -f "$work/player/.local/share/kestrelgate/db.sqltie" ] || fail "no save in the user's ~/.local/share/kestrelgate"

# Nothing of the package changed, nothing was added to its folders.
changed="$(dpkg --verify kestrelgate 2>&1)" || true
[ -z "$changed" ] || fail "the installed files changed: $changed"
written="$(find /usr/games/kestrelgate /usr/share/games/kestrelgate -newer "$work/before" -print | head -5)"
[ -z "$written" ] || fail "the game wrote into /usr: $written"

man -w kestrelgate | grep -q '/usr/share/man/man6/kestrelgate.6' || fail "man kestrelgate finds no page"
MANPAGER=cat MANWIDTH=80 man kestrelgate 2>/dev/null | grep -q -- '--headless' || fail "man kestrelgate shows no options"
desktop-file-validate /usr/share/applications/kestrelgate.desktop || fail "the installed desktop entry"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kestrelgate >"$work/apt.log" 2>&1 ||
  fail "apt-get purge: $(tail -5 "$work/apt.log")"
installed=0
dpkg-query -W -f='${Status}' kestrelgate 2>/dev/null | grep -q 'installed' && fail "the package is still installed"
left=""
while read -r f; do
  if [ -e "$f" ] || [ -L "$f" ]; then left+=" $f"; fi
done <<<"$files"
for dir in /usr/share/games/kestrelgate /usr/share/doc/kestrelgate; do
  if [ -e "$dir" ]; then left+=" $dir"; fi
done
[ -z "$left" ] || fail "left behind after removal:$left"
echo "install test: installed, ran as the build tree does, removed without a trace ($(wc -l <<<"$files") files)"
