#!/bin/sh
# Packs the build as a Debian package (cpack) and has lintian check it: no error and no
# warning. Skipped (77) where lintian is not installed.
#   check-package.sh BUILD_DIR
set -eu
build=$1
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$(ls "$tmp"/*.deb | head -n 1)
lintian --fail-on error,warning --info "$deb" || { echo "FAIL: lintian finds errors or warnings" >&2; exit 1; }
echo "lintian finds no error or warning in $(basename "$deb")"
