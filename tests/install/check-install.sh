#!/bin/sh
# Installs the build into a DESTDIR and checks what a desktop needs: the launcher, the
# programs and modules, a menu entry desktop-file-validate accepts, an icon in each
# hicolor size, the settings and the seed; then starts the installed launcher as the
# menu would (no service named) and sees it start the stand-in with its data in the
# user's data folder (closed to others) and the program reach its first frame; a second
# start while it runs starts no second program or stand-in.
#   check-install.sh BUILD_DIR PREFIX BINDIR LIBEXECDIR DATADIR
set -eu
build=$1 prefix=$2 bindir=$3 libexecdir=$4 datadir=$5
tmp=$(mktemp -d)
first=""
# A launcher left running by a failed check ends with it (its program, then itself).
trap 'set +e; [ -z "$first" ] || { pkill -P "$first"; kill "$first"; wait "$first"; } 2>/dev/null; rm -rf "$tmp"' EXIT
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
# An earlier version left the stand-in's folder and log (with its SMS codes) open to others.
server="$home/data/yunduoli/server"
mkdir -p "$server" && chmod 755 "$server"
echo "an older log" >"$server/server.log" && chmod 644 "$server/server.log"
mkdir -m 700 "$tmp/run"
# The launcher as the menu starts it; "probe" ends the program at its first frame.
run_launcher() {
  probe=$1; shift
  env -u YUNDUOLI_SERVER -u YUNDUOLI_SETTINGS -u YUNDUOLI_DATA_DIR -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
    ${probe:+YUNDUOLI_FIRST_FRAME_PROBE=1} "$@" "$root/$bindir/yunduoli" 2>>"$tmp/program.log"
}
stand_ins() { pgrep -f "yunduoli-server.*$server" | wc -l; }
out=$(run_launcher probe timeout 120) || { cat "$tmp/program.log" >&2; fail "the installed program did not end well"; }
[ -s "$server/yunduoli-server.sqlite" ] || fail "the stand-in kept no data in the user's data folder"
echo "$out" | grep -q '^first-frame ' || { cat "$tmp/program.log" >&2; fail "the installed program showed no first frame"; }
[ "$(stand_ins)" -eq 0 ] || fail "the stand-in outlived the program"
[ "$(stat -c %a "$server")" = 700 ] || fail "the stand-in's folder is open to others"
open=$(find "$server" -perm /077 | head -n 1)
[ -z "$open" ] || fail "open to others: $open"
grep -q 'listening on' "$server/server.log" || fail "the stand-in's log was not kept"

# Started again while the program runs: the running program takes it at once, and no
# second stand-in starts; a program of another data folder runs beside it.
run_launcher "" >/dev/null &
first=$!
for _ in $(seq 1 300); do
  ls "$tmp/run"/yunduoli-events-* >/dev/null 2>&1 && break
  sleep 0.1
done
ls "$tmp/run"/yunduoli-events-* >/dev/null 2>&1 || { cat "$tmp/program.log" >&2; fail "the program made no event socket"; }
run_launcher "" timeout 30 || fail "the second start did not end well"
kill -0 "$first" 2>/dev/null || fail "the first program ended at the second start"
[ "$(stand_ins)" -eq 1 ] || fail "a second stand-in started"
mkdir -p "$tmp/second/data"
cp "$home/data/yunduoli/yunduoli/userdefaults.ini" "$tmp/second/data/"
out=$(run_launcher probe timeout 120 env YUNDUOLI_DATA_DIR="$tmp/second") || { cat "$tmp/program.log" >&2; fail "a second data folder's program did not run"; }
echo "$out" | grep -q '^first-frame ' || fail "a second data folder's program showed no first frame"
[ "$(stand_ins)" -eq 1 ] || fail "a second data folder started a second stand-in"
descendants() { for child in $(pgrep -P "$1"); do echo "$child"; descendants "$child"; done; }
program=$(for p in $(descendants "$first"); do
  [ "$(readlink "/proc/$p/exe")" = "$(readlink -f "$root/$libexecdir/yunduoli/yunduoli")" ] && echo "$p"
done | head -n 1)
[ -n "$program" ] || fail "the first launcher's program is not found"
kill "$program"
wait "$first" 2>/dev/null || true
first=""
[ "$(stand_ins)" -eq 0 ] || fail "the stand-in outlived the programs"
echo "installed, valid, and started against a local stand-in"
