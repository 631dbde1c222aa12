#!/usr/bin/env bash
# Makes the Debian package of a built tree: installs the tree with CMake's
# install rules into a staging folder as /usr, writes the control files (the
# packages of the runtime libraries computed by dpkg-shlibdeps, the
# maintainer from packaging/changelog) and builds
# BUILD_DIR/kestrelgate_VERSION_ARCH.deb with dpkg-deb. Prints its path.
# Usage: packaging/build-deb.sh BUILD_DIR
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:?usage: packaging/build-deb.sh BUILD_DIR}" && pwd)"
umask 022

control_in="$build/packaging/control"
[ -f "$control_in" ] || { echo "build-deb: $build is not a configured build with packaging" >&2; exit 1; }
version="$(sed -n 's/^Version: //p' "$control_in")"
arch="$(dpkg --print-architecture)"
maintainer="$(dpkg-parsechangelog -l "$top/packaging/changelog" -S Maintainer)"
out="$build/kestrelgate_${version}_${arch}.deb"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/src/debian/kestrelgate"
DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >/dev/null

# dpkg-shlibdeps runs in a source tree that names the package, on a tree
# that has its control folder.
mkdir -p "$work/src/debian" "$stage/DEBIAN"
printf 'Source: kestrelgate\n\nPackage: kestrelgate\nArchitecture: any\n' >"$work/src/debian/control"
depends="$(cd "$work/src" && dpkg-shlibdeps -O -edebian/kestrelgate/usr/games/kestrelgate | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "build-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
size="$(du -sk --apparent-size "$stage/usr" | cut -f1)"

sed -e "s|\${Architecture}|$arch|" -e "s|\${Maintainer}|$maintainer|" -e "s|\${Installed-Size}|$size|" \
  -e "s|\${shlibs:Depends}|$depends|" "$control_in" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

# gzip: xz makes the package a third smaller (the pictures' PNG streams
# repeat far apart) but takes seven times as long, in every ./test.
rm -f "$out"
dpkg-deb --root-owner-group -Zgzip -z9 --build "$stage" "$out" >/dev/null
echo "$out"
