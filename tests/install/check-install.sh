#!/bin/sh
# Installs the build into a DESTDIR and checks what a desktop needs: the launcher, the
# programs and modules, a menu entry desktop-file-validate accepts, an icon in each
# hicolor size, the settings and the seed; then starts the installed launcher as the
# menu would (no service named) and sees it start the stand-in with its data in the
# user's data folder and the program reach its first frame.
#   check-install.sh BUILD_DIR PREFIX BINDIR LIBEXECDIR DATADIR
set -eu
build=$1 prefix=$2 bindir=$3 libexecdir=$4 datadir=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" >"$tmp/install.log" || { cat "$tmp/install.log" >&2; fail "cmake --install"; }
root="$tmp/root$prefix"
for f in "$bindir/yunduoli" "$libexecdir/yunduoli/yunduoli" "$libexecdir/yunduoli/yunduoli-server" \
         "$libexecdir/yunduoli/yd_web_engine.so" "$libexecdir/yunduoli/yd_keyring.so" \
         "$libexecdir/yunduoli/yd_media.so" "$libexecdir/yunduoli/yd_qrcode.so" "$libexecdir/yunduoli/yd_cipher.so" \
         "$datadir/yunduoli/yunduoli.ini" "$datadir/yunduoli/seed/account" \
         "$datadir/applications/yunduoli.desktop" "$datadir/icons/hicolor/scalable/apps/yunduoli.svg"; do
  [ -e "$root/$f" ] || fail "not installed: $f"
done
[ -x "$root/$bindir/yunduoli" ] || fail "the launcher is not executable"
desktop-file-validate "$root/$datadir/applications/yunduoli.desktop" || fail "the menu entry is not valid"
grep -qx 'Exec=yunduoli' "$root/$datadir/applications/yunduoli.desktop" || fail "the menu entry does not start the launcher"
for n in 16 22 24 32 48 64 128 256; do
  png="$root/$datadir/icons/hicolor/${n}x${n}/apps/yunduoli.png"
  [ -s "$png" ] || fail "no ${n}x${n} icon"
  # PNG signature, then the IHDR's width and height as 32-bit big-endian numbers.
  head -c 8 "$png" | od -An -tx1 | tr -d ' \n' | grep -qx '89504e470d0a1a0a' || fail "${n}x${n} icon is no PNG"
  set -- $(dd if="$png" bs=1 skip=16 count=8 2>/dev/null | od -An -tu1)
  w=$(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 )) h=$(( ($5 << 24) + ($6 << 16) + ($7 << 8) + $8 ))
  [ "$w $h" = "$n $n" ] || fail "${n}x${n} icon measures ${w}x$h"
done

# Started as the menu starts it, with only a home of its own, in which this version's
# guide counts as seen (as after a first run), so the tab bar's first frame ends it.
home="$tmp/home"
mkdir -p "$home/data/yunduoli/yunduoli"
version=$(sed -n 's/^shortVersion *= *//p' "$root/$datadir/yunduoli/yunduoli.ini" | head -n 1)
[ -n "$version" ] || fail "the installed settings name no version"
printf '[General]\nNewFeatureVersionKey=%s\n' "$version" >"$home/data/yunduoli/yunduoli/userdefaults.ini"
launch() {
  env -u YUNDUOLI_SERVER -u YUNDUOLI_SETTINGS -u YUNDUOLI_DATA_DIR -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    QT_QPA_PLATFORM=offscreen YUNDUOLI_FIRST_FRAME_PROBE=1 QTWEBENGINE_DISABLE_SANDBOX=1 \
    timeout "$1" "$root/$bindir/yunduoli" 2>>"$tmp/program.log"
}
out=$(launch 120) || { cat "$tmp/program.log" >&2; fail "the installed program did not end well"; }
[ -s "$home/data/yunduoli/server/yunduoli-server.sqlite" ] || fail "the stand-in kept no data in the user's data folder"
echo "$out" | grep -q '^first-frame ' || { cat "$tmp/program.log" >&2; fail "the installed program showed no first frame"; }
pgrep -f "$home/data/yunduoli/server" >/dev/null && fail "the stand-in outlived the program"
echo "installed, valid, and started against a local stand-in"
